#pragma once
// The Dtp45 instrument class: its members and geometry over every colour
// writer; its page drawing and initialisation are in the pages and init
// layers. Lengths are millimetres; size records are (height, width) pairs.
#include <cstdint>
#include <string>
#include <vector>

#include "RirAreviLib/layout/instruments/Dtp41.h"
#include "RirAreviLib/layout/instruments/InstrumentDetail.h"

template <class W>
class Dtp45 : public Dtp41<W>
{
public:
    using Dtp41<W>::Dtp41;
    void getMarginInfo(MarginInfo& minimum, MarginInfo& maximum, MarginInfo& defaults, ChartParams&) override
    {
        instrument_detail::setMargins(minimum, 0.5, 42, 6, 30);
        instrument_detail::setMargins(maximum, 50, 127, 50, 60);
        instrument_detail::setMargins(defaults, 1, 40, 6, 40);
    }
};

// Instantiated once per colour writer, in Dtp45.cpp.
#define RIRAREVI_DECLARE_DTP45(W) extern template class Dtp45<W>;
RIRAREVI_FOR_EACH_WRITER(RIRAREVI_DECLARE_DTP45)
#undef RIRAREVI_DECLARE_DTP45
