// Tolerances of the check-and-recalibrate wizards, kept and copied whole:
// the colour-difference formula, the relinearization limits, the five
// switch-and-limit pairs and the inline run's cycle limit.
#pragma once

struct CAndRTolerances
{
    int differenceFunction = 0;
    double relinearizationDeltaH = 4.0;
    double relinearizationDeltaE = 4.0;
    bool useAverageDE = true;
    double averageDE = 2.0;
    bool useMaximumDE = true;
    double maximumDE = 4.0;
    bool useSubstrateDE = true;
    double substrateDE = 1.0;
    bool usePrimariesDE = true;
    double primariesDE = 2.0;
    bool useGreyDE = true;
    double greyDE = 2.0;
    int maxNrInlineCycli = 3;

    bool operator==(const CAndRTolerances&) const = default;
};
