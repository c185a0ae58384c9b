#pragma once
// Constant spectral data: illuminants, colour-matching functions and density
// filters. A table's samples run from start to end nm at equal intervals; a
// looked-up value is divided by the table's divisor.

namespace RirAreviLib::spectral {

struct SpectralTable
{
    int count;
    double start;
    double end;
    double divisor;
    const double* values;
};

struct ObserverTables
{
    SpectralTable x, y, z;
};

// Three filters (red, green, blue: cyan, magenta and yellow density) of 36
// values at 380 to 730 nm in 10 nm steps. Logarithmic tables hold log10
// spectral products (weight 10^value inside the pass band, none where the
// table is 0); the others hold linear weights.
struct DensityFilters
{
    double filter[3][36];
    bool logarithmic;
};

// Illuminant 0..11 (2 is the caller's own and not available here: nullptr).
const SpectralTable* illuminantTable(unsigned index);
// Observer 0..7 (1, 2 and above 7: nullptr).
const ObserverTables* observerTables(unsigned index);
// Density type 0..6, nullptr otherwise.
const DensityFilters* densityFilters(int type);
// V(lambda) at 380 to 730 nm in 10 nm steps.
const double* visualWeights();

} // namespace RirAreviLib::spectral
