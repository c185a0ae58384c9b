#pragma once
// The Epson instrument class: its members and geometry over every colour
// writer; its page drawing and initialisation are in the pages and init
// layers. Lengths are millimetres; size records are (height, width) pairs.
#include <cstdint>
#include <string>
#include <vector>

#include "RirAreviLib/layout/instruments/EpsonStripLayout.h"

template <class W>
class Epson : public EpsonStripLayout<W>
{
public:
    explicit Epson(const std::string& name) : EpsonStripLayout<W>(name, false) {}
    double chartHeightForStrips(int32_t strips) const
    {
        return static_cast<double>(static_cast<uint32_t>(strips)) * 15.0 + 37.0;
    }
    void initChartParams(ChartParams& params) override;
};

// Instantiated once per colour writer, in Epson.cpp.
#define RIRAREVI_DECLARE_EPSON(W) extern template class Epson<W>;
RIRAREVI_FOR_EACH_WRITER(RIRAREVI_DECLARE_EPSON)
#undef RIRAREVI_DECLARE_EPSON
