// The program over the library.
#include "Lib/Lib.h"
