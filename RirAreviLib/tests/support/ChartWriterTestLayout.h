#pragma once
// A layout that uses the common chart writer but records, instead of
// drawing, every page it is asked for; and small reference files.
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "RirAreviLib/layout/MeasureInstrument.h"
#include "RirAreviLib/tests/support/TestLayoutBase.h"
#include "RirAreviLib/tests/support/ChartDataTestFiles.h"

struct RecordedPage
{
    std::string chartName;
    int32_t index;
    std::size_t colourCount;
    std::vector<int32_t> firstChannel; // C (or L, R) of each colour
};

template <class W>
class RecordingWriterLayout : public TestLayoutBase<W>
{
public:
    using Color = typename W::Color;
    RecordingWriterLayout() : TestLayoutBase<W>("recording") {}

    void writePage(ChartParams& params, std::vector<Color>& colours, int32_t index) override
    {
        RecordedPage page{params.chartName, index, colours.size(), {}};
        for (const Color& c : colours)
            page.firstChannel.push_back(firstChannelOf(c));
        pages.push_back(page);
        seenPageCount.push_back(params.pageCount);
        for (const std::string& id : idsPerPage)
            this->chartIds.push_back(id);
    }
    void raiseNeighbourContrast(int32_t stripLength, std::vector<Color>& colours, std::vector<int32_t>& order,
                                int32_t count) override
    {
        contrastCalls.push_back({stripLength, static_cast<int32_t>(colours.size()), count});
        if (reverseForContrast) {
            std::reverse(colours.begin(), colours.end());
            std::reverse(order.begin(), order.end());
        } else {
            MeasureInstrument<W>::raiseNeighbourContrast(stripLength, colours, order, count);
        }
    }

    static int32_t firstChannelOf(const CMYKColor& c) { return c.C; }
    static int32_t firstChannelOf(const CMYKOColor& c) { return c.C; }
    static int32_t firstChannelOf(const CMYKOGColor& c) { return c.C; }
    static int32_t firstChannelOf(const CMYKRGBColor& c) { return c.C; }
    static int32_t firstChannelOf(const SpotColor& c) { return c.channels.empty() ? c.C : c.channels[0]; }
    static int32_t firstChannelOf(const LabColor& c) { return c.L; }
    static int32_t firstChannelOf(const RGBColor& c) { return c.R; }

    std::vector<RecordedPage> pages;
    std::vector<int32_t> seenPageCount;
    std::vector<std::vector<int32_t>> contrastCalls;
    std::vector<std::string> idsPerPage; // pushed into chartIds by every page, as iSis does
    bool reverseForContrast = false;
};

// A CMYK reference of n sets; set i (from 1) has C = i, so the C byte of a
// reference colour names its set (fill white has C = 0).
inline std::string cmykReference(const chartdata_test::TempFolder& folder, int n, const std::string& name = "ref.txt")
{
    std::string text = "CGATS.17\nBEGIN_DATA_FORMAT\nSAMPLE_ID CMYK_C CMYK_M CMYK_Y CMYK_K\nEND_DATA_FORMAT\n";
    text += "NUMBER_OF_SETS " + std::to_string(n) + "\nBEGIN_DATA\n";
    // Per cent values: byte i needs i * 100 / 255 per cent.
    for (int i = 1; i <= n; ++i) {
        char cell[32];
        std::snprintf(cell, sizeof cell, "%.4f", i * 100.0 / 255.0);
        text += std::to_string(i) + " " + cell + " 0 0 0\n";
    }
    return folder.write(name, text + "END_DATA\n");
}

// Bytes of a file as they are on disk (empty when it cannot be read).
inline std::string slurp(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}
