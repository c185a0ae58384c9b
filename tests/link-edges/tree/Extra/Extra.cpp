#include "Extra/Extra.h"

int extra() { return 2; }
