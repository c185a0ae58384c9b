// The exported createChart, compiled once per deliverable: with C linkage for
// the host build and with C++ linkage for the desktop build.
#include <exception>
#include <string>

#include "RirAreviLib/frontend/ChartFileMove.h"
#include "RirAreviLib/core/ChartFileNames.h"
#include "RirAreviLib/frontend/ChartSession.h"
#include "RirAreviLib/VynChartInterface.h"

VYNCHART_EXTERN_BEGIN

VYNCHART_API int createChart(IdMeasureInstrument instrument, const char* outputPath, const char* referencePath,
                             double widthMm, double heightMm, int, int* rows, int* columns, int*, ColorMode colorMode)
{
    if (!outputPath || !referencePath || !*outputPath)
        return 0;
    try {
        ChartSession session;
        if (!session.selectInstrument(instrument, "", colorMode))
            return 0;
        session.setQualityMode(0);
        session.setPageWidth(widthMm);
        session.setPageHeight(heightMm);
        session.setReferenceData(referencePath);
        session.setOutputMode(1);
        const int r = session.initChartParams();
        // Pages are written in a private staging folder and moved into place
        // only when the whole chart was written; the folder goes in every case.
        ChartStaging staging(outputPath);
        if (!staging.ok())
            return 0;
        const std::string& chartName = staging.chartName();
        session.setChartName(chartName);
        session.setRandomizedPatches(false);
        session.applyParams();
        if (r != 0)
            return 0;
        // A page that could not be written fails the chart, even when an
        // earlier page stands complete.
        if (session.writeChart() != 0)
            return 0;
        // The chart writer names its first page from the chart name.
        if (!staging.publish(chartPageFileName(chartName, 0)))
            return 0;
        if (rows)
            *rows = session.rowsOfFirstPage();
        if (columns)
            *columns = session.columnsOfFirstPage();
        return 1;
    } catch (...) {
        // Nothing may cross the library boundary; the session released itself.
        return 0;
    }
}

VYNCHART_EXTERN_END
