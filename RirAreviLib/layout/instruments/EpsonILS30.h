#pragma once
// The EpsonILS30 instrument class: its members and geometry over every colour
// writer; its page drawing and initialisation are in the pages and init
// layers. Lengths are millimetres; size records are (height, width) pairs.
#include <cstdint>
#include <string>
#include <vector>

#include "RirAreviLib/layout/instruments/EpsonStripLayout.h"

template <class W>
class EpsonILS30 : public EpsonStripLayout<W>
{
public:
    explicit EpsonILS30(const std::string& name) : EpsonStripLayout<W>(name, true) {}
    double fixedPatchHeight = 15.0; // row pitch

    // Rows close up to 12 mm while the strip area stays below 233 mm.
    double chartHeightForStrips(int32_t strips)
    {
        const double n = static_cast<double>(static_cast<uint32_t>(strips));
        const double h = n * 12.0 + 37.0;
        if (h < 233.0) {
            fixedPatchHeight = 12.0;
            return h;
        }
        return n * 15.0 + 37.0;
    }
    void initChartParams(ChartParams& params) override;
};

// Instantiated once per colour writer, in EpsonILS30.cpp.
#define RIRAREVI_DECLARE_EPSONILS30(W) extern template class EpsonILS30<W>;
RIRAREVI_FOR_EACH_WRITER(RIRAREVI_DECLARE_EPSONILS30)
#undef RIRAREVI_DECLARE_EPSONILS30
