#include "Common/Args.h"

uLong one() { return args(); }
