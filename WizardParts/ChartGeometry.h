// Measurement-chart geometry for an instrument type: its patch dimensions,
// how many patches fit a page, how many pages a sheet, and the layout of a
// chart of so many patches. The figures come from the chart library, which
// is asked with the instrument's name; sizes are in millimetres.
#pragma once

#include <string>
#include <utility>
#include <vector>

// The four patch dimensions of an instrument type; all 0 when the chart
// library does not know the type.
class MeterPatchDimensions
{
public:
    MeterPatchDimensions() = default;
    explicit MeterPatchDimensions(int meterType);

    double minimumPatchWidth() const { return m_minimumWidth; }
    double minimumPatchHeight() const { return m_minimumHeight; }
    double defaultPatchWidth() const { return m_defaultWidth; }
    double defaultPatchHeight() const { return m_defaultHeight; }

private:
    double m_minimumWidth = 0.0;
    double m_minimumHeight = 0.0;
    double m_defaultWidth = 0.0;
    double m_defaultHeight = 0.0;
};

// Rows, columns and pages of a chart of patchCount patches for an instrument
// type on pages of the given size. A requested patch size below the
// instrument's minimum (0 included) is raised to the minimum.
class MeasureChartLayout
{
public:
    MeasureChartLayout(int meterType, int patchCount, double pageWidth, double pageHeight, bool optimum,
                       double requestedPatchWidth, double requestedPatchHeight);

    int meterType() const { return m_meterType; }
    int patchCount() const { return m_patchCount; }
    double pageWidth() const { return m_pageWidth; }
    double pageHeight() const { return m_pageHeight; }
    double defaultPatchWidth() const { return m_defaultPatchWidth; }
    double defaultPatchHeight() const { return m_defaultPatchHeight; }
    double patchWidth() const { return m_patchWidth; }
    double patchHeight() const { return m_patchHeight; }
    int columns() const { return m_columns; }
    int rows() const { return m_rows; }
    int pages() const { return m_pages; }

private:
    int m_meterType;
    int m_patchCount;
    double m_pageWidth;
    double m_pageHeight;
    double m_defaultPatchWidth;
    double m_defaultPatchHeight;
    double m_patchWidth;
    double m_patchHeight;
    int m_columns = 0;
    int m_rows = 0;
    int m_pages = 0;
};

// The translated names of the instrument types a user may choose.
std::vector<std::string> availableMeterNames();
// The untranslated name of the type whose translated name is text; empty
// when none is.
std::string meterNameForDisplayName(const std::string& text);
// The page a chart is laid out on for a device of the given printable size
// (millimetres): a side the device does not report (0 or less) is the
// default page's side.
std::pair<double, double> chartPageSize(double width, double height);
// Patches (rows x columns) of the minimum patch size that fit one page.
unsigned patchesPerChartPage(int meterType, double pageWidth, double pageHeight, bool optimum);
int chartPagesPerSheet(int meterType, double sheetWidth, double sheetHeight);
// Columns of patchWidth (the minimum when not above 0) across width.
int maximumChartColumns(int meterType, double width, double patchWidth);
