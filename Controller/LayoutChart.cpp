// Loading a layout's measurement chart from the measurement library's
// layout and the chart library's geometry.
#include "Controller/LayoutChart.h"

#include "AppServices/LogStreams.h"
#include "Imported/HueChartShared/ChartObject.h"
#include "Imported/HueChartShared/MeasureChartGeometry.h"

#include <boost/make_shared.hpp>

#include <algorithm>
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
