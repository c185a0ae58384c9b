/*
 * Reads CMYK patches from a text file, fits them into fixed-size grid pages and draws them through
 * ChartDocument. initChartParams has to run first, because it fills both the colour list and the
 * page list that writeChart and writePage walk in step. writeChart then hands writePage either one
 * page's colours at a time or the whole list. Calls are counted in one process-wide log behind a
 * mutex, and the same log carries the switches that make initChartParams throw.
 */
#pragma once
// A test-only instrument that lays reference colours out in a plain grid, so
// the whole createChart road runs before the real instrument layouts exist.
// Its reference file holds one patch per line: C M Y K in percent.
#include <cmath>
#include <fstream>
#include <mutex>
#include <sstream>
#include <string>
#include <vector>

#include "RirAreviLib/documents/ChartDocument.h"
#include "RirAreviLib/core/ChartFileNames.h"
#include "RirAreviLib/core/ColorCtrlErrors.h"
#include "RirAreviLib/layout/MeasureInstrument.h"
#include "RirAreviLib/tests/support/TestLayoutBase.h"

struct TestInstrumentLog
{
    int initCalls = 0;
    int setCalls = 0;
    int writeCalls = 0;
    bool lastRandomizedPrevious = false;
    bool lastRandomizedCurrent = false;
    std::vector<std::string> pageNames;
    int destroyed = 0;
    int throwCode = 0;       // thrown by initChartParams when non-zero
    bool throwOther = false; // a non-library exception from initChartParams
};

inline TestInstrumentLog& testInstrumentLog()
{
    static TestInstrumentLog log;
    return log;
}

// Charts may be made on several threads at once.
inline std::mutex& testInstrumentLogMutex()
{
    static std::mutex m;
    return m;
}
// Holds the log's mutex for the whole statement. The mutex is not recursive, so the statement must
// not use TEST_LOG itself. Several actions are joined with semicolons, since a bare comma would
// split the macro argument.
#define TEST_LOG(statement)                                                                                            \
    do {                                                                                                               \
        std::lock_guard<std::mutex> lock_(testInstrumentLogMutex());                                                   \
        statement;                                                                                                     \
    } while (0)

template <class W>
class TestInstrument : public TestLayoutBase<W>
{
public:
    using Color = typename W::Color;
    // In millimetres; patches repeat every kPatch + kGap = 7 mm.
    static constexpr double kMargin = 5, kPatch = 6, kGap = 1;

    using TestLayoutBase<W>::TestLayoutBase;
    ~TestInstrument() override { TEST_LOG(++testInstrumentLog().destroyed); }

    void initChartParams(ChartParams& p) override
    {
        int throwCode = 0;
        bool throwOther = false;
        // The switches are copied out under the lock and tested after it is released. When both
        // are set, throwCode wins.
        TEST_LOG(++testInstrumentLog().initCalls; throwCode = testInstrumentLog().throwCode;
                 throwOther = testInstrumentLog().throwOther);
        if (throwCode)
            throw static_cast<eColorCtrlErrors>(throwCode);
        if (throwOther)
            throw std::runtime_error("broken");
        // Without a reference file the record and the colours stay as they are, but the call has
        // been counted and the requested exceptions have had their chance.
        if (p.refDataName.empty())
            return;
        std::ifstream in(p.refDataName);
        if (!in)
            throw eCannotOpenData;
        // A second call on the same object replaces the colours instead of appending to them.
        colours_.clear();
        std::string line;
        while (std::getline(in, line)) {
            std::istringstream s(line);
            double c, m, y, k;
            // Lines that do not start with four numbers, blank ones included, are skipped;
            // anything after the fourth number is ignored.
            if (!(s >> c >> m >> y >> k))
                continue;
            // Percent to byte, rounded to nearest: 10 gives floor(25.5 + 0.5) = 26 and 100 gives
            // 255. Values have to lie within 0 to 100, as nothing clamps them.
            auto b = [](double v) { return static_cast<uint8_t>(std::floor(v * 255 / 100 + 0.5)); };
            colours_.push_back(W::Color::fromChartColor(ChartColor(b(c), b(m), b(y), b(k))));
        }
        p.patchCount = static_cast<int32_t>(colours_.size());
        p.marginTop = p.marginLeft = p.marginBottom = p.marginRight = kMargin;
        p.patchSizeX = p.patchSizeY = kPatch;
        p.gapSizeX = p.gapSizeY = kGap;
        const double usableW = p.pageWidth - 2 * kMargin, usableH = p.pageHeight - 2 * kMargin;
        if (usableW <= 0 || usableH <= 0)
            throw eInvalidPageSize;
        // n patches need only n - 1 gaps, hence the extra gap before dividing. A 210 x 297 page
        // gives 201 / 7 = 28 columns and 288 / 7 = 41 rows. The minimum of 1 also keeps the row
        // calculation below from dividing by zero.
        const int cols = std::max(1, static_cast<int>((usableW + kGap) / (kPatch + kGap)));
        const int rowsPerPage = std::max(1, static_cast<int>((usableH + kGap) / (kPatch + kGap)));
        p.pages.clear();
        for (int left = p.patchCount; left > 0;) {
            // Rounded up, so a partly filled row counts. With 28 columns and 41 rows, 1200 patches
            // fill a page of 1148 and leave 52, which need (52 + 27) / 28 = 2 rows.
            const int rows = std::min(rowsPerPage, (left + cols - 1) / cols);
            p.pages.push_back({rows * (kPatch + kGap), cols * (kPatch + kGap), cols, rows});
            // Subtracts whole rows, so the last page may take this below zero (52 - 56 = -4),
            // which ends the loop.
            left -= rows * cols;
        }
        // Reached when the file opened but gave no colour.
        if (p.pages.empty())
            throw eEmptyPageVector;
    }

    // Only notes the two randomized flags; neither record is changed, so no refit happens here.
    void setChartParams(ChartParams& previous, ChartParams& current) override
    {
        TEST_LOG(++testInstrumentLog().setCalls;
                 testInstrumentLog().lastRandomizedPrevious = previous.randomizedPatches;
                 testInstrumentLog().lastRandomizedCurrent = current.randomizedPatches);
    }

    void writeChart(ChartParams& p) override
    {
        TEST_LOG(++testInstrumentLog().writeCalls);
        // Mode 1 makes one document per page, each under its own file name; any other mode makes a
        // single document of all pages, asked for with index -1.
        if (p.outputMode == 1) {
            const std::string name = p.chartName;
            size_t first = 0;
            for (size_t page = 0; page < p.pages.size(); ++page) {
                const size_t n = static_cast<size_t>(p.pages[page].rows * p.pages[page].columns);
                // Both ends are clamped because a last page can have more cells than colours left,
                // such as 56 cells for 52 colours.
                std::vector<Color> colours(colours_.begin() + static_cast<long>(std::min(first, colours_.size())),
                                           colours_.begin() + static_cast<long>(std::min(first + n, colours_.size())));
                first += n;
                // writePage builds its document from this record, so the page's name has to be in
                // place before the call. The chart's own name is put back after the loop.
                p.chartName = chartPageFileName(name, static_cast<int>(page));
                TEST_LOG(testInstrumentLog().pageNames.push_back(p.chartName));
                writePage(p, colours, static_cast<int32_t>(page));
            }
            p.chartName = name;
        } else {
            writePage(p, colours_, -1);
        }
    }

    // A negative pageIndex draws every page from the full colour list. Otherwise only that page is
    // drawn, and colours must hold just its patches, since reading starts at the first element.
    void writePage(ChartParams& p, std::vector<Color>& colours, int32_t pageIndex) override
    {
        const uint32_t w = static_cast<uint32_t>(p.pageWidth * 10), h = static_cast<uint32_t>(p.pageHeight * 10);
        ChartDocument<W> doc(p, W::kChannels, w, h);
        const size_t pages = pageIndex < 0 ? p.pages.size() : 1;
        size_t next = 0;
        for (size_t pg = 0; pg < pages; ++pg) {
            const PageLayout& layout = p.pages[pageIndex < 0 ? pg : static_cast<size_t>(pageIndex)];
            doc.newPage(w, h, 1);
            for (int r = 0; r < layout.rows; ++r) {
                // Millimetres to tenths: row 2 starts at (5 + 2 * 7) * 10 = 190.
                const uint32_t y = static_cast<uint32_t>((kMargin + r * (kPatch + kGap)) * 10);
                doc.drawNumber(ChartPoint(10, static_cast<int32_t>(y)), static_cast<uint32_t>(kPatch * 10),
                               static_cast<uint32_t>(r + 1), blackColor<W>());
                // next runs on across rows and pages, so patches follow file order. It stops at
                // the last colour, which may leave the final row short.
                for (int c = 0; c < layout.columns && next < colours.size(); ++c, ++next) {
                    const uint32_t x = static_cast<uint32_t>((kMargin + c * (kPatch + kGap)) * 10);
                    doc.fillRect(ChartPoint(static_cast<int32_t>(x), static_cast<int32_t>(y)),
                                 static_cast<uint32_t>(kPatch * 10), static_cast<uint32_t>(kPatch * 10), colours[next]);
                }
            }
            doc.setDescription("test chart");
            // pg counts pages within this document, so a page drawn by index is previewed as 0.
            if (p.previewRequested)
                doc.writePreview(static_cast<int32_t>(pg));
        }
        doc.saveDocument();
    }

private:
    std::vector<Color> colours_;
};

// The writer passed to the lambda serves only for its type. The result is a plain new object that
// nothing here keeps, so the caller has to delete it; it stays null if the lambda is not run.
inline ChartInstrument* makeTestInstrument(int32_t, const char* name, int32_t colorMode)
{
    ChartInstrument* made = nullptr;
    withWriterForMode(colorMode, [&](auto w) { made = new TestInstrument<decltype(w)>(name); });
    return made;
}
