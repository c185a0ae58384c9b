#pragma once
// Unit conversions of the page writers: positions are tenths of a millimetre
// (254 per inch); device-control lines count dots at a given resolution.
#include <cmath>
#include <cstdint>

inline int32_t toDots(int32_t length, int32_t resolution)
{
    return static_cast<int32_t>(std::trunc(static_cast<double>(length) * resolution / 254.0 + 0.5));
}
