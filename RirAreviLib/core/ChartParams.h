#pragma once
// The chart parameter record: everything that describes one chart while it is
// made. Plain data with deep copies; the copy, move and destruction are
// generated once, in ChartParams.cpp, since nearly every unit copies it.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

struct PageLayout
{
    double chartHeight = 0; // mm
    double chartWidth = 0;  // mm
    int32_t columns = 0;
    int32_t rows = 0;
    bool operator==(const PageLayout&) const = default;
};

class ChartReference;

struct ChartParams
{
    ChartParams() = default;
    explicit ChartParams(int32_t mode) : colorMode(mode) {}
    ChartParams(const ChartParams&);
    ChartParams(ChartParams&&) noexcept;
    ChartParams& operator=(const ChartParams&);
    ChartParams& operator=(ChartParams&&) noexcept;
    ~ChartParams();

    double pageHeight = 0;
    double pageWidth = 0;
    double marginTop = 0;
    double marginLeft = 0;
    double marginBottom = 0;
    double marginRight = 0;
    double patchSizeY = 0;
    double patchSizeX = 0;
    double gapSizeY = 0;
    double gapSizeX = 0;
    int32_t qualityMode = 0;
    int32_t colorMode = 0;
    int32_t patchCount = 0;
    int32_t singlePageLayout = 0;
    int32_t singlePageColumns = 0;
    int32_t previewRequested = 0;
    bool overwriteReferenceFile = true;
    bool randomizedPatches = false;
    bool writeReferenceFile = false;
    bool lowRes = false;
    int32_t zebraRulerMode = 0;
    bool isisXlFormat = false;
    int32_t apertureSize = -1;
    void* previewData = nullptr; // borrowed: the caller's preview buffer
    bool autoLayout = false;
    bool fullPage = false;
    int32_t instrumentId = 0;
    int32_t outputMode = 0;
    int32_t auxOption = 0;
    std::string chartId;
    std::string instrumentName;
    std::string extraText2;
    std::string chartName;
    std::string refDataName;
    // refDataName as the front end read it, shared by the copies of the
    // record so that no stage reads the file again (see chartReference).
    std::shared_ptr<const ChartReference> reference;
    std::string extraText3;
    std::string extraText4;
    std::string extraText5;
    std::string extraText6;
    std::string extraText7;
    double originalChartWidth = 0;
    double originalChartHeight = 0;
    double extraHeight = 0;
    double extraWidth = 0;
    double sheetHeight = 0;
    double sheetWidth = 0;
    int32_t pageCount = 0;
    int32_t spotChannelCount = 0;
    double outputWidth = 0;
    double outputHeight = 0;
    bool extraFlag = false;
    int32_t uvCutMode = 0;
    std::vector<PageLayout> pages;
    std::vector<std::string> headerLines;
    int32_t auxId = -1;
    bool qualityModeFourFlag = false;
    int32_t printerId = -1;
    bool useRandomizedReference = false; // match against the sorted reference chart
    std::vector<int64_t> extraValues;
    std::vector<std::string> colorantNames;
    int32_t auxValue = 0;
    // Path of the sorted reference chart that useRandomizedReference matches against.
    std::string sortedRefDataName;
};
