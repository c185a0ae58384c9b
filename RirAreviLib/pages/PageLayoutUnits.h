#pragma once
// Small helpers of the page layouts: channel count of a page document,
// rounded tenths, and the one-line page description. The description is
// built as a growing string, so no number is ever cut short.
#include <cmath>
#include <cstdint>
#include <initializer_list>
#include <stdexcept>
#include <string>
#include <type_traits>
#include <vector>

#include "RirAreviLib/core/ChartParams.h"
#include "RirAreviLib/core/ColorCtrlErrors.h"
#include "RirAreviLib/core/ColorWriters.h"

// Channels of the page document: the writer's own count, or for spot
// colours the count carried by the first colour of the page.
template <class W>
int32_t pageChannelCount(const std::vector<typename W::Color>& colours)
{
    if constexpr (std::is_same_v<W, WriteSpotColor>) {
        return colours.empty() ? W::kChannels : colours.front().count;
    } else {
        return W::kChannels;
    }
}

// Millimetres to tenths, rounded half up; outside the integer range there is
// no page position.
inline int32_t roundedTenths(double mm)
{
    const double v = std::trunc(mm * 10 + 0.5);
    if (!(v > -2147483648.0 && v < 2147483647.0))
        throw eInvalidPageSize;
    return static_cast<int32_t>(v);
}

// A page length that cannot be negative; a negative value draws nothing.
inline uint32_t unitLength(int64_t v)
{
    if (v <= 0)
        return 0;
    if (v > 0x7fffffff)
        throw eInvalidPageSize;
    return static_cast<uint32_t>(v);
}

// The page description from its format ("ECH %d %d ..."): each %d takes the
// next number, written in full; no line end. The numbers must fill the
// format exactly.
inline std::string descriptionLine(const char* format, std::initializer_list<int64_t> numbers)
{
    std::string line;
    auto next = numbers.begin();
    for (const char* c = format; *c; ++c) {
        if (c[0] == '%' && c[1] == 'd') {
            if (next == numbers.end())
                throw eInvalidPageSize;
            line += std::to_string(*next++);
            ++c;
        } else {
            line += *c;
        }
    }
    if (next != numbers.end())
        throw eInvalidPageSize;
    return line;
}

// Places of every page layout of the chart.
inline int64_t chartCells(const std::vector<PageLayout>& pages)
{
    int64_t cells = 0;
    for (const PageLayout& layout : pages)
        if (layout.rows > 0 && layout.columns > 0)
            cells += static_cast<int64_t>(layout.rows) * layout.columns;
    return cells;
}

// Every place must have its colour before a document is begun, so a short
// list leaves nothing half written.
inline void requireColours(int64_t places, std::size_t colours, const char* layout)
{
    if (places > static_cast<int64_t>(colours))
        throw std::out_of_range(std::string(layout) + ": fewer colours than patches");
}

// A full-page chart is as large as the page: the first layout and the
// document size take the page size, and the caller keeps the change.
inline void takeFullPageSize(ChartParams& params)
{
    if (!params.fullPage)
        return;
    PageLayout& first = params.pages.at(0);
    first.chartWidth = params.pageWidth;
    first.chartHeight = params.pageHeight;
    params.outputWidth = params.pageWidth;
    params.outputHeight = params.pageHeight;
}
