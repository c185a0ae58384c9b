#pragma once

#include <zlib.h>

uLong args();
