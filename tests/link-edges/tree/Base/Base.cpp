#include "Base/Base.h"

int base() { return 1; }
