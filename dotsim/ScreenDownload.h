// Screen download: the bit tables of a descriptor (for every chain and
// contone level the row of pixels that are on), from threshold chains or
// run-coded chains.
#pragma once

#include "dotsim/ScreenDescr.h"

#include <cstdint>

namespace dotsim {

// The 16-bit generator of the screening modules: s' = (s * 15821 + 999) mod 65536.
struct Lcg16
{
    uint32_t s;
    uint32_t next()
    {
        s = (s * 15821u + 999u) & 0xFFFFu;
        return s;
    }
};

// The download generator, seeded 2345 when the module is loaded and never
// reseeded: each job goes on from where the one before left it.
Lcg16& downloadRandom();
// The calling thread's soft-screening generator: the module's (seeded 6539
// at load, never reseeded), or the one a band worker bound with
// bindSoftScreenRandom (null unbinds).
Lcg16& softScreenRandom();
void bindSoftScreenRandom(Lcg16* generator);

// Bits a pixel takes in the bit tables for ZMODSCALE z.
int bitsPerPixel(int zmod);
// Largest bit table the download makes (bytes).
constexpr size_t kMaxBitmapBytes = size_t(1) << 30;

// Threshold load: levels n, optional real screen steps v[0..n] (switch must
// be 1 when given), dither mode. 1 on success, 0 on failure (logged).
int screenLoadThreshold(screen_descr& d, int levels, const double* steps, int stepSwitch, int dither, int debug);
// Run load of run-coded chains, optional flip values f[0..MAXLEV].
int screenLoadRuns(screen_descr& d, int levels, const int* flip, int debug);
void releaseBitTables(screen_descr& d);

} // namespace dotsim
