// The folder's tests, which a build without tests does not list: the header
// they include is public all the same.
#include "Mid/MidTool.h"

int main() { return midTool(nullptr); }
