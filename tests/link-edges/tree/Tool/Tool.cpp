#include "Mid/Mid.h"

int main() { return mid().size(); }
