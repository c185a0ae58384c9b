// Making a layout's measurement chart through the chart library.
#include "WizardParts/MeasurementChart.h"

#include "AppServices/LogStreams.h"

#include "Imported/HueChartShared/ChartObject.h"
#include "Imported/HueChartShared/MeasureChartGeometry.h"
#include "Imported/HueKernelShared/Cgats.h"
#include "Imported/HueMeasureUiShared/Meter.h"

#include <ostream>

// Turns a layout CGATS into a chart object of the chart library, going from grid and patch size
// through the optional page fit to the ink values of each sample. The layout is only read, and
// everything taken from its patches comes from index 0. Failures are logged and come back as a
// null pointer, so callers test the result.
boost::shared_ptr<TChart> createMeasurementChart(const TCgats& layout, int meterType,
                                                 const boost::shared_ptr<MeasurementChartPage>& page,
                                                 const boost::shared_ptr<ProfileModel>&,
                                                 const std::vector<TCMS::InkSetInk>&, const std::string& text,
                                                 const std::string& title, const std::string&, int withGaps,
                                                 bool fitToPage, char)
{
    const std::string meterName = Measure::Meter::meterName(meterType);
    // Not const, as fitting to the page replaces both counts; otherwise the layout's own grid goes
    // to the library unchanged.
    int rows = layout.GetNrOfRows();
    int columns = layout.GetNrOfCols();
    const double patchWidth = layout.GetPatchWidth();
    const double patchHeight = layout.GetPatchHeight();
    logInfoStream() << "Creating measurement chart \"" << title << "\" for " << meterName << ": " << rows << " x "
                    << columns << " patches of " << patchWidth << " x " << patchHeight << " mm\n";
    if (!layout.IsValid() || layout.GetNrSamples(0) == 0) {
        logErrorStream() << "Cannot create a measurement chart without patches\n";
        return boost::shared_ptr<TChart>();
    }
    if (fitToPage) {
        // A null page is allowed and falls back to the struct's defaults, 1000 x 1000 mm.
        const MeasurementChartPage size = page ? *page : MeasurementChartPage();
        TCMS_MeasureChartGetMaximumNrRowsAndColumns(meterName.c_str(), size.width, size.height, patchWidth, patchHeight,
                                                    withGaps, 0, -1.0, rows, columns);
        logInfoStream() << "Rows and columns for the page: " << rows << " x " << columns << '\n';
    }
    const int channels = layout.GetNrProcessColors(0);
    std::vector<std::vector<double>> values;
    for (int sample = 0; sample < layout.GetNrSamples(0); ++sample) {
        // The buffer needs its full size before GetCoordinates writes through the raw pointer. A
        // negative count becomes 0 here, since -1 cast to size_t would ask for an enormous vector.
        std::vector<double> percent(std::size_t(channels > 0 ? channels : 0));
        layout.GetCoordinates(0, sample, percent.data());
        values.push_back(std::move(percent));
    }
    // Title "Chart" with text "A" gives "Chart A"; an empty text adds no trailing space.
    const std::string chartTitle = text.empty() ? title : title + " " + text;
    TChart* chart = TCMS_MeasureChartNewWithPatches(meterName.c_str(), rows, columns, patchWidth, patchHeight, withGaps,
                                                    0, -1.0, values, chartTitle.c_str());
    if (!chart) {
        logErrorStream() << "Could not create measurement chart: " << TCMS_MeasureChartGetLastErrorText() << '\n';
        return boost::shared_ptr<TChart>();
    }
    logInfoStream() << "Measurement chart created\n";
    // The library's own kill function is the deleter, so the last owner to let go releases the
    // chart through it and not through delete.
    return boost::shared_ptr<TChart>(chart, TCMS_ChartKill);
}
