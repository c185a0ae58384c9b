/*
 * Builds grid charts, in which up to three channels vary in steps around base values, and packs
 * finished charts onto merged pages. The first two axes span the grid and the third gives one
 * chart per step. A grid chart holds its title band and label space inside its own patch
 * positions, which is what the merge looks at when it places titles. Merged pages are new charts
 * with copied patches, so the input charts stay unchanged. Only the record of the last grid call
 * is shared between calls, and a mutex guards it.
 */
#include "Imported/HueChartShared/GridChart.h"

#include "Imported/CommonBitsShared/CommonBits.h"
#include "Imported/HueChartShared/ChartData.h"

#include <algorithm>
#include <cmath>
#include <mutex>
#include <set>

namespace {

constexpr double kTitleBand = 8.0;
constexpr double kMergeMargin = 10.0;
constexpr double kMergeGap = 5.0;
constexpr int kMaxSteps = 100;
// Lets through values and lengths that miss their limit only by floating-point rounding, such as a
// sum of steps ending just below 0.
constexpr double kTolerance = 1e-9;

std::mutex lastCallMutex;
TGridChartCall lastCall;

std::vector<std::shared_ptr<TChart>> fail(const char* reason)
{
    error_set(reason);
    return {};
}

// The values an axis takes, lowest ink first; empty for an axis that does
// not vary.
std::vector<double> axisValues(double base, int down, int up, double step, bool doubleStrike)
{
    std::vector<double> values;
    const double lowest = doubleStrike ? -1.0 : 0.0;
    // Since 1 is no ink, negative s raises the value and lightens the patch. Base 0.5, two steps
    // down, three up and a step of 0.25 give 1.0, 0.75, 0.5, 0.25 and 0.0; the sixth value, -0.25,
    // is dropped unless the channel allows a double strike.
    for (int s = -down; s <= up; ++s) {
        const double v = base - s * step;
        if (v >= lowest - kTolerance && v <= 1.0 + kTolerance)
            values.push_back(std::clamp(v, lowest, 1.0));
    }
    return values;
}

} // namespace

// Records the arguments, checks them, works out the values of each axis, checks that the grid fits
// the page, and only then builds charts. A refused call gives an empty list with the reason set
// through error_set.
std::vector<std::shared_ptr<TChart>>
TCMS_GridChartCreate(const char* fileName, const char* logoFileName, int numChannels, const char* const* inkNames,
                     const char* const* inkBookNames, const char* inkMask, int numDoubleStrike,
                     const int* doubleStrikeChannels, const void*, double patchLength, double labelLength,
                     double pageWidth, double pageHeight, double marginLeft, double marginTop, double marginRight,
                     double marginBottom, const char* inkName, int numAxes, const int* axisChannels,
                     const double* values, const int* stepsUp, const int* stepsDown, const double* stepFractions,
                     int vertical, const void*, int labelTextSize, const char* font, const char* title)
{
    TGridChartCall call;
    call.fileName = fileName ? fileName : "";
    call.logoFileName = logoFileName ? logoFileName : "";
    call.numChannels = numChannels;
    // Null names become empty strings, so entry i still belongs to channel i.
    for (int i = 0; i < numChannels && inkNames && inkBookNames; ++i) {
        call.inkNames.push_back(inkNames[i] ? inkNames[i] : "");
        call.inkBookNames.push_back(inkBookNames[i] ? inkBookNames[i] : "");
    }
    call.hasInkMask = inkMask != nullptr;
    call.inkMask = inkMask ? inkMask : "";
    for (int i = 0; i < numDoubleStrike && doubleStrikeChannels; ++i)
        call.doubleStrikeChannels.push_back(doubleStrikeChannels[i]);
    call.patchLength = patchLength;
    call.labelLength = labelLength;
    call.pageWidth = pageWidth;
    call.pageHeight = pageHeight;
    call.margins[0] = marginLeft;
    call.margins[1] = marginTop;
    call.margins[2] = marginRight;
    call.margins[3] = marginBottom;
    call.inkName = inkName ? inkName : "";
    call.numAxes = numAxes;
    // Three entries are read from each array whatever numAxes says, so the arrays must be at least
    // that long.
    for (int k = 0; k < 3; ++k) {
        call.axisChannels[k] = axisChannels ? axisChannels[k] : -1;
        call.stepsUp[k] = stepsUp ? stepsUp[k] : 0;
        call.stepsDown[k] = stepsDown ? stepsDown[k] : 0;
        call.stepFractions[k] = stepFractions ? stepFractions[k] : 0.0;
    }
    if (values && numChannels > 0)
        call.values.assign(values, values + numChannels);
    call.vertical = vertical;
    call.labelTextSize = labelTextSize;
    call.font = font ? font : "";
    call.title = title ? title : "";
    {
        // The record is stored before the checks, so it also shows calls that are refused. The
        // inner block releases the lock before the real work starts.
        std::lock_guard<std::mutex> lock(lastCallMutex);
        lastCall = call;
    }

    if (numChannels <= 0 || !inkNames || !inkBookNames || !values || !axisChannels || !stepsUp || !stepsDown
        || !stepFractions)
        return fail("grid chart: missing channels or axes");
    if (numDoubleStrike < 0 || (numDoubleStrike > 0 && !doubleStrikeChannels))
        return fail("grid chart: bad double-strike channels");
    for (double length :
         {patchLength, labelLength, pageWidth, pageHeight, marginLeft, marginTop, marginRight, marginBottom})
        if (!std::isfinite(length) || length < 0.0)
            return fail("grid chart: bad length");
    if (!(patchLength > 0.0))
        return fail("grid chart: patch size not positive");
    // Base values may be negative down to -1 for any channel; the double-strike list matters only
    // for how far the steps of an axis may go.
    for (double v : call.values)
        if (!std::isfinite(v) || v < -1.0 || v > 1.0)
            return fail("grid chart: value out of range");
    const std::set<int> doubleStrike(call.doubleStrikeChannels.begin(), call.doubleStrikeChannels.end());

    // The varied values of each axis; a fixed axis has its one value.
    std::vector<double> steps[3];
    int channelOf[3] = {-1, -1, -1};
    for (int k = 0; k < 3; ++k) {
        const int c = call.axisChannels[k];
        // An axis beyond numAxes, or one that names no existing channel, is no error: it keeps -1
        // and stays fixed.
        if (k >= numAxes || c < 0 || c >= numChannels)
            continue;
        if (call.stepsUp[k] < 0 || call.stepsDown[k] < 0 || call.stepsUp[k] > kMaxSteps || call.stepsDown[k] > kMaxSteps
            || !std::isfinite(call.stepFractions[k]) || call.stepFractions[k] < 0.0)
            return fail("grid chart: bad steps");
        channelOf[k] = c;
        steps[k] = axisValues(call.values[std::size_t(c)], call.stepsDown[k], call.stepsUp[k], call.stepFractions[k],
                              doubleStrike.count(c) > 0);
        // Happens when every step falls outside the range, for example when a channel without
        // double strike has a base of -0.5 and takes no steps towards lighter values.
        if (steps[k].empty())
            return fail("grid chart: no step of an axis lies in range");
    }
    // A fixed axis counts as one step, so the loops below still run once for it.
    auto stepsOf = [&](int k) { return channelOf[k] < 0 ? std::size_t(1) : steps[k].size(); };
    const std::size_t along = stepsOf(0);
    const std::size_t across = stepsOf(1);
    // The first axis normally runs across the page; vertical set to 1 turns it down the page and
    // swaps the numbers of columns and rows.
    const std::size_t columns = vertical == 1 ? across : along;
    const std::size_t rows = vertical == 1 ? along : across;
    // With labels of 10, patches of 8, five columns and three rows, the grid is 10 + 40 = 50 wide
    // and 8 + 10 + 24 = 42 high.
    const double width = labelLength + double(columns) * patchLength;
    const double height = kTitleBand + labelLength + double(rows) * patchLength;
    if (width > pageWidth - marginLeft - marginRight + kTolerance
        || height > pageHeight - marginTop - marginBottom + kTolerance)
        return fail("grid chart: the grid does not fit the page");

    std::vector<std::shared_ptr<TChart>> charts;
    for (std::size_t g = 0; g < stepsOf(2); ++g) {
        auto chart = std::make_shared<TChart>();
        chart->width = width;
        chart->height = height;
        chart->patchWidth = patchLength;
        chart->patchHeight = patchLength;
        // No margin of its own, because the band and label space are already part of each patch
        // position.
        chart->margin = 0.0;
        chart->channels = numChannels;
        chart->pages = 1;
        chart->title = call.title;
        chart->inkNames = call.inkNames;
        for (std::size_t a = 0; a < along; ++a)
            for (std::size_t b = 0; b < across; ++b) {
                TChartPatch patch;
                // Starts from the base values and replaces those of the varied channels. If two
                // axes name the same channel, the later axis decides.
                patch.values = call.values;
                if (channelOf[0] >= 0)
                    patch.values[std::size_t(channelOf[0])] = steps[0][a];
                if (channelOf[1] >= 0)
                    patch.values[std::size_t(channelOf[1])] = steps[1][b];
                if (channelOf[2] >= 0)
                    patch.values[std::size_t(channelOf[2])] = steps[2][g];
                const std::size_t column = vertical == 1 ? b : a;
                const std::size_t row = vertical == 1 ? a : b;
                patch.x = labelLength + double(column) * patchLength;
                patch.y = kTitleBand + labelLength + double(row) * patchLength;
                chart->patches.push_back(std::move(patch));
            }
        charts.push_back(std::move(chart));
    }
    return charts;
}

// Returns a copy made under the lock, so a later grid call cannot change it in the caller's hands.
TGridChartCall TCMS_GridChartLastCall()
{
    std::lock_guard<std::mutex> lock(lastCallMutex);
    return lastCall;
}

// Places charts from left to right in rows and opens a new page when the next row has no room. An
// unusable page size gives an empty list, and no error text is set.
std::vector<std::shared_ptr<TChart>>
TCMS_MergedChartNew(const std::vector<std::vector<std::shared_ptr<TChart>>>& charts, const std::string& name,
                    double pageWidth, double pageHeight)
{
    std::vector<std::shared_ptr<TChart>> pages;
    if (!std::isfinite(pageWidth) || !std::isfinite(pageHeight) || pageWidth <= 0.0 || pageHeight <= 0.0)
        return pages;
    const double right = pageWidth - kMergeMargin;
    // The writer puts a title band above the patches of every page.
    const double bottom = pageHeight - kMergeMargin - kTitleBand;
    double x = kMergeMargin;
    double y = kMergeMargin;
    double rowHeight = 0.0;
    std::shared_ptr<TChart> page;
    // Opens a page and puts the cursor back at its top-left corner. The page goes into the result
    // at once, so dropping the local pointer later does not lose it.
    auto newPage = [&](double width, double height) {
        page = std::make_shared<TChart>();
        page->width = width;
        page->height = height;
        page->pages = 1;
        pages.push_back(page);
        x = kMergeMargin;
        y = kMergeMargin;
        rowHeight = 0.0;
    };
    // The lists follow on from each other; a new list starts neither a new row nor a new page.
    for (const auto& list : charts)
        for (const auto& chart : list) {
            if (!chart)
                continue;
            // A 210 by 297 page leaves 190 by 269 for charts. One that is 250 wide gets a page of
            // its own, 270 wide.
            const bool tooLarge = chart->width > right - kMergeMargin || chart->height > bottom - kMergeMargin;
            if (tooLarge) {
                newPage(std::max(pageWidth, chart->width + 2 * kMergeMargin),
                        std::max(pageHeight, chart->height + 2 * kMergeMargin + kTitleBand));
            } else {
                // The row is wrapped before the height is checked, because the new y decides
                // whether the chart still fits on this page.
                if (page && x + chart->width > right) {
                    x = kMergeMargin;
                    y += rowHeight + kMergeGap;
                    rowHeight = 0.0;
                }
                if (!page || page->width != pageWidth || y + chart->height > bottom)
                    newPage(pageWidth, pageHeight);
            }
            page->channels = std::max(page->channels, chart->channels);
            // Ink names come from the first chart on the page that has some.
            if (page->inkNames.empty())
                page->inkNames = chart->inkNames;
            if (page->patchWidth <= 0.0) {
                page->patchWidth = chart->patchWidth;
                page->patchHeight = chart->patchHeight;
            }
            // Patches are placed from the page's corner: the page's own origin
            // is 0 and its title band is above the first chart.
            // A chart's title goes into the band a grid chart keeps above its
            // patches; a chart without one has it in the band above the row.
            if (!chart->title.empty()) {
                double top = chart->height;
                for (const auto& patch : chart->patches)
                    top = std::min(top, patch.y);
                // A grid chart's patches start at 8 or lower, so its title goes into its own band.
                // A chart whose patches start at 0 gets its title 8 higher, which for the first
                // row is the band the writer keeps above the patches.
                const double band = top >= kTitleBand - kTolerance ? 0.0 : kTitleBand;
                // The cursor counts from the page's corner but the writer adds the margin itself,
                // so it is taken off: the first chart, at x 10, is stored at 0.
                page->labels.push_back({x - kMergeMargin, y - kMergeMargin - band, chart->width, chart->title});
            }
            for (const auto& patch : chart->patches) {
                TChartPatch placed = patch;
                // The merged chart has one page, so a patch must not keep the page number it had
                // in its source chart.
                placed.page = 0;
                placed.x += x - kMergeMargin;
                placed.y += y - kMergeMargin;
                page->patches.push_back(std::move(placed));
            }
            x += chart->width + kMergeGap;
            rowHeight = std::max(rowHeight, chart->height);
            // With no current page the next chart has to open one, so nothing is placed beside an
            // oversized chart.
            if (tooLarge)
                page.reset();
        }
    // Names are given last, since a number is added only when there turn out to be several pages:
    // "name - 1" and "name - 2", but plain "name" for one.
    for (std::size_t i = 0; i < pages.size(); ++i) {
        pages[i]->margin = kMergeMargin;
        pages[i]->fileName = pages.size() > 1 ? name + " - " + std::to_string(i + 1) : name;
    }
    return pages;
}

std::vector<std::shared_ptr<TChart>> TCMS_MergedChartNew(const std::vector<std::shared_ptr<TChart>>& charts,
                                                         const std::string& name, double pageWidth, double pageHeight)
{
    return TCMS_MergedChartNew(std::vector<std::vector<std::shared_ptr<TChart>>>{charts}, name, pageWidth, pageHeight);
}
