// Chart geometry of the program's instrument types, asked of the chart
// library by instrument name with the trailing arguments the program always
// passes: with gaps, no reserved rows, the instrument's own margin.
#include "WizardParts/ChartGeometry.h"

#include "AppServices/TextLookup.h"
#include "Imported/HueChartShared/MeasureChartGeometry.h"
#include "Imported/HueMeasureUiShared/Meter.h"

#include <algorithm>

namespace {

constexpr int kWithGaps = 1;
constexpr int kReservedRows = 0;
constexpr double kInstrumentMargin = -1.0;

std::pair<int, int> rowsAndColumns(int meterType, double pageWidth, double pageHeight, double patchWidth,
                                   double patchHeight, bool optimum)
{
    const std::string name = Measure::Meter::meterName(meterType);
    int rows = 0;
    int columns = 0;
    if (optimum)
        TCMS_MeasureChartGetOptimumNrRowsAndColumns(name.c_str(), pageWidth, pageHeight, patchWidth, patchHeight,
                                                    kWithGaps, kReservedRows, kInstrumentMargin, rows, columns);
    else
        TCMS_MeasureChartGetMaximumNrRowsAndColumns(name.c_str(), pageWidth, pageHeight, patchWidth, patchHeight,
                                                    kWithGaps, kReservedRows, kInstrumentMargin, rows, columns);
    // The library zeroes both on failure; never hand on a negative count.
    return {std::max(rows, 0), std::max(columns, 0)};
}

int divideRoundingUp(int count, int by) { return (count + by - 1) / by; }

} // namespace

MeterPatchDimensions::MeterPatchDimensions(int meterType)
{
    TCMS_MeasureChartGetDefaultPatchDimensions(Measure::Meter::meterName(meterType).c_str(), m_minimumWidth,
                                               m_minimumHeight, m_defaultWidth, m_defaultHeight);
}

MeasureChartLayout::MeasureChartLayout(int meterType, int patchCount, double pageWidth, double pageHeight, bool optimum,
                                       double requestedPatchWidth, double requestedPatchHeight)
    : m_meterType(meterType),
      // A negative count would lay out negative columns; it holds no patches.
      m_patchCount(std::max(patchCount, 0)), m_pageWidth(pageWidth), m_pageHeight(pageHeight)
{
    const MeterPatchDimensions dimensions(meterType);
    m_defaultPatchWidth = dimensions.defaultPatchWidth();
    m_defaultPatchHeight = dimensions.defaultPatchHeight();
    m_patchWidth =
        dimensions.minimumPatchWidth() > requestedPatchWidth ? dimensions.minimumPatchWidth() : requestedPatchWidth;
    m_patchHeight =
        dimensions.minimumPatchHeight() > requestedPatchHeight ? dimensions.minimumPatchHeight() : requestedPatchHeight;

    const auto [rows, columns] = rowsAndColumns(meterType, pageWidth, pageHeight, m_patchWidth, m_patchHeight, optimum);
    const long long capacity = static_cast<long long>(rows) * columns;
    if (m_patchCount >= capacity) {
        m_rows = rows;
        m_columns = columns;
    } else {
        // Fewer patches than a page holds: as many columns as needed, and
        // only the rows those patches fill (capacity > 0, so columns > 0).
        m_columns = std::min(columns, m_patchCount);
        m_rows = divideRoundingUp(m_patchCount, columns);
    }
    m_pages = capacity >= 1 ? static_cast<int>((m_patchCount + capacity - 1) / capacity) : 0;
}

std::vector<std::string> availableMeterNames()
{
    static const std::vector<int> types = {Measure::Meter::Strip, Measure::Meter::Table};
    std::vector<std::string> names;
    for (int type : types) {
        const std::string name = Measure::Meter::meterName(type);
        if (!name.empty())
            names.push_back(localizeKey(name));
    }
    return names;
}

std::string meterNameForDisplayName(const std::string& text)
{
    for (int type = 0; type <= 4; ++type) {
        const std::string name = Measure::Meter::meterName(type);
        if (localizeKey(name) == text)
            return name;
    }
    return std::string();
}

std::pair<double, double> chartPageSize(double width, double height)
{
    // A proofer whose server knows no media prints on a sheet of its own
    // size; the chart stays within a standard page.
    constexpr double kDefaultWidth = 210.0;
    constexpr double kDefaultHeight = 297.0;
    return {width > 0.0 ? width : kDefaultWidth, height > 0.0 ? height : kDefaultHeight};
}

unsigned patchesPerChartPage(int meterType, double pageWidth, double pageHeight, bool optimum)
{
    const MeterPatchDimensions dimensions(meterType);
    const auto [rows, columns] = rowsAndColumns(meterType, pageWidth, pageHeight, dimensions.minimumPatchWidth(),
                                                dimensions.minimumPatchHeight(), optimum);
    return static_cast<unsigned>(rows) * static_cast<unsigned>(columns);
}

int chartPagesPerSheet(int meterType, double sheetWidth, double sheetHeight)
{
    const MeterPatchDimensions dimensions(meterType);
    return TCMS_MeasureChartGetOptimumPagesPerSheet(
        Measure::Meter::meterName(meterType).c_str(), sheetWidth, sheetHeight, dimensions.minimumPatchWidth(),
        dimensions.minimumPatchHeight(), kWithGaps, kReservedRows, kInstrumentMargin);
}

int maximumChartColumns(int meterType, double width, double patchWidth)
{
    const MeterPatchDimensions dimensions(meterType);
    const double used = patchWidth > 0.0 ? patchWidth : dimensions.minimumPatchWidth();
    return rowsAndColumns(meterType, width, 1000.0, used, dimensions.minimumPatchHeight(), false).second;
}
