#pragma once
// The colour argument of the page-output library's drawing entries: eight
// doubles, one per output channel, ink percentages (0 no ink, 100 full) for
// the CMYK-based writers, intensity percentages for RGB, L*, a*, b* for Lab.
struct PageColorBlock
{
    double v[8] = {0, 0, 0, 0, 0, 0, 0, 0};
};
