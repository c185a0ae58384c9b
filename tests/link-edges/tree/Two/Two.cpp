#include "Common/Args.h"

uLong two() { return args() + 1; }
