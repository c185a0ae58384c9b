// The common chart writer: takes the reference colours of the chart, fills them up
// to whole rows or pages, rearranges them for neighbour contrast when asked,
// has the instrument's page writer draw every page and finally writes the
// chart reference file when the record asks for it.
#include <filesystem>
#include <stdexcept>
#include <string>
#include <vector>

#include "RirAreviLib/core/ChartFileNames.h"
#include "RirAreviLib/writers/ChartReferenceFile.h"
#include "RirAreviLib/layout/InstrumentNames.h"
#include "RirAreviLib/layout/MeasureInstrument.h"
#include "RirAreviLib/cgats/ChartReference.h"
#include "RirAreviLib/cgats/WriterReferenceColors.h"

namespace {

int32_t channelCountOf(const SpotColor& first) { return first.count; }
template <class Color>
int32_t channelCountOf(const Color&)
{
    return -1;
}

// Whether writing `candidate` would replace the file `reference`.
bool isSameFile(const std::string& candidate, const std::string& reference)
{
    namespace fs = std::filesystem;
    std::error_code ec;
    if (fs::exists(candidate, ec) && fs::exists(reference, ec))
        return fs::equivalent(candidate, reference, ec);
    const fs::path a = fs::weakly_canonical(fs::absolute(candidate, ec), ec);
    const fs::path b = fs::weakly_canonical(fs::absolute(reference, ec), ec);
    return !ec && a == b;
}

} // namespace

template <class W>
void MeasureInstrument<W>::writeChart(ChartParams& params)
{
    const std::string chartName = params.chartName;
    if (params.pages.empty()) {
        traceMessage("MeasureInstrument/writeChart: %s", 0, 0, GetColorCtrlErrorText(eEmptyPageVector));
        return;
    }
    if (chartName.empty())
        throw eInvalidChartName;

    // Every value but 1 gives one vector document (ChartDocument makes one
    // for each of them), so only 1 is drawn page by page.
    const bool pageByPage = params.outputMode == 1;
    std::vector<std::string> pageNames(params.pages.size());
    for (std::size_t p = 0; p < pageNames.size(); ++p)
        pageNames[p] = pageByPage ? chartPageFileName(chartName, static_cast<int>(p)) : (p == 0 ? chartName : "");

    // The reference file of the chart must never replace the reference it is
    // made from: refuse before anything is written.
    const std::string referenceFileName = chartNameStem(chartName) + ".it8";
    if (params.writeReferenceFile && isSameFile(referenceFileName, params.refDataName))
        throw eChartNameIsReference;

    const std::shared_ptr<const ChartReference> chartRef = chartReference(params);
    const IT8Data& reference = chartRef->data();
    std::vector<Color> colors = chartRef->colors<W>();
    const std::string& headerText = chartRef->header();

    if (params.instrumentId > 0) {
        const PageLayout& first = params.pages.front();
        const int64_t unit = params.autoLayout ? static_cast<int64_t>(first.rows) * first.columns : first.columns;
        // Without a fill unit the list could never be filled up.
        if (unit <= 0)
            throw eDivisionByZero;
        const bool zebra = params.instrumentId == IdQM90 && params.zebraRulerMode == 1;
        while (static_cast<int64_t>(colors.size()) % unit != 0) {
            colors.push_back(whiteColor<W>());
            if (zebra && static_cast<int64_t>(colors.size()) % unit != 0)
                colors.push_back(greyColor<W>());
        }
    }
    std::vector<int32_t> patchOrder(colors.size());
    for (std::size_t i = 0; i < patchOrder.size(); ++i)
        patchOrder[i] = static_cast<int32_t>(i);

    if (colors.empty())
        throw std::out_of_range("writeChart: the reference holds no colours");
    params.pageCount = static_cast<int32_t>(params.pages.size());
    const int32_t spotChannels = channelCountOf(colors.front());
    params.spotChannelCount = spotChannels > 0 ? spotChannels : W::kChannels;
    params.outputWidth = params.pages.front().chartWidth;
    params.outputHeight = params.pages.front().chartHeight;
    if (pageByPage)
        params.chartName = pageNames.front();

    // Names of the channels after the fourth of a spot chart.
    const int32_t channels = params.spotChannelCount;
    const std::vector<std::string>& names = reference.processColorNames;
    if (params.colorMode > 103 && channels > 4 && names.size() > 4 && !names[4].empty()) {
        params.colorantNames.clear();
        for (int32_t k = 5; k <= channels; ++k) {
            const std::size_t at = static_cast<std::size_t>(k - 1);
            params.colorantNames.push_back(at < names.size() && !names[at].empty()
                                               ? names[at]
                                               : std::to_string(channels) + "CLR_" + std::to_string(k));
        }
    }
    if (const char* display = instrumentDisplayName(params.instrumentId))
        params.instrumentName = display;

    if (params.randomizedPatches && !params.useRandomizedReference)
        raiseNeighbourContrast(params.pages.front().columns, colors, patchOrder, params.patchCount);
    chartIds.clear();

    if (!pageByPage) {
        writePage(params, colors, -1);
    } else {
        std::size_t next = 0;
        for (std::size_t p = 0; p < pageNames.size() && p < params.pages.size(); ++p) {
            const PageLayout& layout = params.pages[p];
            const int64_t places = static_cast<int64_t>(std::max(layout.rows, 0)) * std::max(layout.columns, 0);
            const std::size_t end = std::min(colors.size(), next + static_cast<std::size_t>(places));
            std::vector<Color> pageColors(colors.begin() + static_cast<std::ptrdiff_t>(next),
                                          colors.begin() + static_cast<std::ptrdiff_t>(end));
            next = end;
            params.chartName = pageNames[p];
            writePage(params, pageColors, static_cast<int32_t>(p));
        }
    }

    int32_t strips = 0;
    for (const PageLayout& layout : params.pages)
        strips += layout.rows;
    if (!params.writeReferenceFile)
        return;
    ChartReferenceSource source;
    source.params = &params;
    source.reference = &reference;
    source.headerText = headerText;
    source.patchOrder = &patchOrder;
    source.stripCount = strips;
    source.chartIds = &chartIds;
    source.originalNumberOfSets = colorCount;
    source.sortedPositions = &referenceOrder;
    writeChartReferenceFile(referenceFileName, source);
}

#define RIRAREVI_INSTANTIATE_CHART_WRITER(W) template void MeasureInstrument<W>::writeChart(ChartParams&);
RIRAREVI_FOR_EACH_WRITER(RIRAREVI_INSTANTIATE_CHART_WRITER)
