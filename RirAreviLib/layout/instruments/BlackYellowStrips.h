#pragma once
// The BlackYellowStrips instrument class: its members and geometry over every colour
// writer; its page drawing and initialisation are in the pages and init
// layers. Lengths are millimetres; size records are (height, width) pairs.
#include <cstdint>
#include <string>
#include <vector>

#include "RirAreviLib/layout/MeasureInstrument.h"

// Strips of the black-backed instruments start on black and end on yellow.
template <class W>
class BlackYellowStrips : public MeasureInstrument<W>
{
public:
    using Color = typename W::Color;
    using MeasureInstrument<W>::MeasureInstrument;
    Color getStripStartColor(int32_t, int32_t) override { return blackColor<W>(); }
    Color getStripEndColor(int32_t, int32_t) override { return yellowColor<W>(); }
};

// Instantiated once per colour writer, in BlackYellowStrips.cpp.
#define RIRAREVI_DECLARE_BLACKYELLOWSTRIPS(W) extern template class BlackYellowStrips<W>;
RIRAREVI_FOR_EACH_WRITER(RIRAREVI_DECLARE_BLACKYELLOWSTRIPS)
#undef RIRAREVI_DECLARE_BLACKYELLOWSTRIPS
