#include "Common/Args.h"

uLong args() { return crc32(0, nullptr, 0); }
