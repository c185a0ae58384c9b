// The kernel library's spectral helpers: the table of density formulas a
// density reading can be computed by.
#pragma once

class TSpectrum
{
public:
    // The density formula names by formula number (0 to 3), followed by a
    // null entry. The table lives as long as the process.
    static const char* const* GetDensityList();
};
