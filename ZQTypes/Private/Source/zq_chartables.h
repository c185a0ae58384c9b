// Layout of the generated character tables.
#pragma once

#include <cstdint>

namespace zq_chartables {

struct PageTables
{
    uint8_t page;
    uint8_t flags[256];
    int16_t upper[256]; // difference to the upper-case form, modulo 65536
    int16_t lower[256]; // difference to the lower-case form, modulo 65536
};

inline constexpr int kPageCount = 5;
extern const PageTables kPages[kPageCount];

} // namespace zq_chartables
