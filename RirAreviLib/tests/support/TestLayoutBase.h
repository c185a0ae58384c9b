#pragma once
// The base of the tests' own layouts: each gives only the operations its test
// drives, and any other the code under test reaches fails loudly with the
// operation's name, as a standard exception.
#include <stdexcept>
#include <string>
#include <vector>

#include "RirAreviLib/layout/MeasureInstrument.h"

template <class W>
class TestLayoutBase : public MeasureInstrument<W>
{
public:
    using Color = typename W::Color;
    using MeasureInstrument<W>::MeasureInstrument;

    void writePage(ChartParams&, std::vector<Color>&, int32_t) override { unused("writePage"); }
    BorderSizeInfo getBorderSizeInfo(ChartParams&) override { unused("getBorderSizeInfo"); }
    PageSizeInfo getPageSizeInfo(ChartParams&) override { unused("getPageSizeInfo"); }
    PatchSizeInfo getPatchSizeInfo() override { unused("getPatchSizeInfo"); }
    GapSizeInfo getGapSizeInfo(ChartParams&) override { unused("getGapSizeInfo"); }
    void getMarginInfo(MarginInfo&, MarginInfo&, MarginInfo&, ChartParams&) override { unused("getMarginInfo"); }

private:
    [[noreturn]] static void unused(const char* operation)
    {
        throw std::logic_error(std::string(operation) + ": not given by this test layout");
    }
};
