// Loading a layout's measurement chart from the measurement library's
// layout and the chart library's geometry.
#include "Controller/LayoutChart.h"

#include "AppServices/LogStreams.h"
#include "Imported/HueChartShared/ChartObject.h"
#include "Imported/HueChartShared/MeasureChartGeometry.h"
#include "Imported/HueKernelShared/Cgats.h"

#include <boost/make_shared.hpp>

#include <algorithm>
#include <memory>
#include <ostream>

boost::shared_ptr<LayoutChart> loadLayoutChart(const std::string& layoutName)
{
    const char* name = layoutName.c_str();
    if (!TCMS_LayoutExists(name))
        return boost::shared_ptr<LayoutChart>();
    auto holder = boost::make_shared<LayoutChart>();
    holder->layoutName = layoutName;
    holder->guiName = TCMS_LayoutGetGUIName(name);
    const char* spectro = TCMS_LayoutGetSpectrophotometer(name);
    holder->spectrophotometer = spectro ? spectro : "";
    holder->inkSet = TCMS_LayoutGetInkSet(name);
    holder->patchCount = std::max(0, TCMS_LayoutGetNrSamples(name));
    holder->pages = TCMS_LayoutGetPatternList(name);

    // A chart the overprint-chart dialog saved records the grid and the
    // patch size it was laid out with: its page is the one the dialog made
    // for them (the instrument's own patches may not fit that grid).
    const std::unique_ptr<TCgats> cgats = TCMS_LayoutGetCgats(name);
    if (cgats && cgats->GetNrOfRows() > 0 && cgats->GetNrOfCols() > 0 && cgats->GetPatchWidth() > 0.0
        && cgats->GetPatchHeight() > 0.0) {
        double height = 0.0, width = 0.0;
        if (TCMS_MeasureChartGetDimensionsFromGrid(holder->spectrophotometer.c_str(), cgats->GetNrOfRows(),
                                                   cgats->GetNrOfCols(), cgats->GetPatchWidth(),
                                                   cgats->GetPatchHeight(), 0, 0, -1.0, height, width)
            == TCMS_CHART_OK)
            holder->chart.reset(TCMS_ChartNew(width, height), TCMS_ChartKill);
        else
            logErrorStream() << "Could not make the measurement chart of layout " << layoutName << ": "
                             << TCMS_MeasureChartGetLastErrorText() << '\n';
        return holder;
    }

    // The chart page must hold the largest page: the rows of its first
    // pattern group one below the other, as wide as the widest of them.
    int rows = 0;
    int columns = 0;
    for (const auto& page : holder->pages) {
        if (page.empty())
            continue;
        int pageRows = 0;
        for (const TLayoutPattern& pattern : page.front()) {
            pageRows += pattern.rows;
            columns = std::max(columns, pattern.columns);
        }
        rows = std::max(rows, pageRows);
    }
    if (TChart* chart = TCMS_MeasureChartNew(holder->spectrophotometer.c_str(), rows, columns, 1, 0, -1.0))
        holder->chart.reset(chart, TCMS_ChartKill);
    else
        logErrorStream() << "Could not make the measurement chart of layout " << layoutName << ": "
                         << TCMS_MeasureChartGetLastErrorText() << '\n';
    return holder;
}

boost::shared_ptr<TChart> layoutChartProvider(const std::string& layoutName)
{
    const boost::shared_ptr<LayoutChart> holder = loadLayoutChart(layoutName);
    return holder ? holder->chart : boost::shared_ptr<TChart>();
}
