#pragma once
// Corrections that two strip-reading instruments apply to the common chart
// parameter initialisation: the strip lengths one of them reads, and the
// patch widths the other measures.
#include "RirAreviLib/layout/instruments/Dtp20.h"
#include "RirAreviLib/layout/instruments/Dtp70.h"

// Sets every page to the shortest strip length the instrument reads that
// holds page 0's columns (90, 209 or 217 mm, else the largest page), and
// centres the patches between equal side margins. A record without page 0
// is refused with std::out_of_range.
template <class W>
void fitDtp70StripLength(Dtp70<W>& instrument, ChartParams& params);

// Moves the patch width down to the nearest width the instrument measures
// and, when it changed, sets every page to the chart width of page 0's
// columns. A record without page 0 is then refused with std::out_of_range.
template <class W>
void snapDtp20PatchWidth(Dtp20<W>& instrument, ChartParams& params);
