#pragma once
// Fixed control sets of the print-standard summary, in per cent C/M/Y/K.

namespace RirAreviLib::printstandard {

struct PercentCMYK
{
    double c, m, y, k;
};

struct ControlSet
{
    const PercentCMYK* entries;
    int size;
};

// Set index of GetGrayColorPatches: 0 and 1 grey set A, 2 grey set B, 3 grey
// set C, 4 the black tints, 5 the dark areas; any other: none.
ControlSet graySet(int index);

// The 269-patch set and the 226-patch sequence, whole per cent.
ControlSet set269();
ControlSet sequence226();

} // namespace RirAreviLib::printstandard
