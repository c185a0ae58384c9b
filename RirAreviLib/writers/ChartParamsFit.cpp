// Refit of a chart's page layouts after an edit of its geometry: how many
// columns and rows fit, how many pages the patches need and the chart size
// of every page. DTP20 snaps its patch width to the sizes it can read; DTP70
// gives every page one of its fixed chart widths and centres the patches.
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <stdexcept>

#include "RirAreviLib/layout/instruments/Dtp20.h"
#include "RirAreviLib/layout/instruments/Dtp70.h"

namespace {

// Patch sizes are cut down and chart sizes rounded up: 6.57 becomes 6.5 here and 6.6 below.
// Patches thus never outgrow the space they were counted for, and the chart is never smaller than
// its computed size.
double truncatedToTenth(double v) { return std::floor(v * 10) / 10; }
double roundedUpToTenth(double v) { return std::ceil(v * 10) / 10; }

// A count that must be a whole number of patches; a quotient that is not a
// finite positive number means not one patch fits.
int64_t patchesThatFit(double quotient)
{
    // Written as a negated range so that NaN, for which every comparison is false, is refused too.
    // 12.9 gives 12 patches, 0.97 is refused.
    if (!(quotient >= 1 && quotient < 2147483647.0))
        throw eInvalidPageSize;
    return static_cast<int64_t>(quotient);
}

// Exact comparison of gaps, patch sizes and margins only. A change of patchCount or autoLayout
// alone does not count as a new geometry and leads to no refit.
bool sameGeometry(const ChartParams& a, const ChartParams& b)
{
    return a.gapSizeY == b.gapSizeY && a.gapSizeX == b.gapSizeX && a.patchSizeY == b.patchSizeY
           && a.patchSizeX == b.patchSizeX && a.marginTop == b.marginTop && a.marginLeft == b.marginLeft
           && a.marginBottom == b.marginBottom && a.marginRight == b.marginRight;
}

int32_t toInt(int64_t v) { return static_cast<int32_t>(std::clamp<int64_t>(v, INT32_MIN, INT32_MAX)); }

// These values are exact in binary and survive the cut to tenths unchanged, which is why
// isDtp20Width can compare with ==.
constexpr double kDtp20Widths[5] = {6.5, 7.0, 10.0, 12.5, 13.0};

bool isDtp20Width(double w)
{
    return std::find(std::begin(kDtp20Widths), std::end(kDtp20Widths), w) != std::end(kDtp20Widths);
}

} // namespace

template <class W>
void MeasureInstrument<W>::setChartParams(ChartParams& previous, ChartParams& current)
{
    // Switching randomization may demand a wider gap. If the present gap already reaches the
    // minimum, the call ends here and the pages stay as they were.
    if (previous.randomizedPatches != current.randomizedPatches) {
        const double minimumGap = getGapSizeInfo(current).v[1];
        if (!(minimumGap > current.gapSizeX))
            return;
        current.gapSizeX = minimumGap;
    }
    if (sameGeometry(previous, current))
        return;

    const int64_t N = current.patchCount;
    const UsableArea area = getUsableArea(current);
    const double H = area.height, Wd = area.width;
    const double gapX = current.gapSizeX, gapY = current.gapSizeY;
    // Checked before the record is touched: no patch, or no room for one.
    if (N <= 0)
        throw std::runtime_error("setChartParams: the chart has no patches");
    // n patches need n sizes but only n - 1 gaps, hence the extra gap in the numerator. Width 100,
    // patch 9, gap 1: 101 / 10 gives 10 patches, which take 99.
    int64_t C = patchesThatFit((gapX + Wd) / (gapX + current.patchSizeX));
    int64_t R = patchesThatFit((H + gapY) / (current.patchSizeY + gapY));
    current.pages.resize(1);

    if (current.autoLayout) {
        // A smaller grid that leaves fewer empty places, on one page or else two.
        int64_t best = C * R, chosenC = C, chosenR = R;
        // Example: 20 patches with room for 6 by 5. 6 by 5 wastes 10, 6 by 4 wastes 4, 5 by 4
        // wastes none and is chosen; two pages are not tried, since best is below 18.
        for (int64_t pagesTried = 1; pagesTried <= 2; ++pagesTried) {
            if (pagesTried == 2 && best < 18)
                break;
            for (int64_t c = C; c >= 1; --c) {
                for (int64_t r = R; r >= 1; --r) {
                    const int64_t waste = pagesTried * c * r - N;
                    if (waste >= 0 && waste < best) {
                        best = waste;
                        // c / r is an integer division, so a grid passes with at least as many
                        // columns as rows, or with more than 5 columns. A grid that fails still
                        // lowers best, and later ones must beat it.
                        if (c / r > 0.8 || c > 5) {
                            chosenC = c;
                            chosenR = r;
                        }
                    }
                }
            }
        }
        C = chosenC;
        R = chosenR;
    }

    // Both factors are at least 1, so the division is defined. 100 patches at 48 a page give (100
    // + 47) / 48 = 3 pages.
    const int64_t perPage = std::min(N, C * R);
    const int64_t pageCount = (N + perPage - 1) / perPage;
    current.pages.resize(static_cast<std::size_t>(pageCount));

    current.patchSizeX = truncatedToTenth(current.patchSizeX);
    current.patchSizeY = truncatedToTenth(current.patchSizeY);
    // Cutting to tenths can leave nothing: a patch of 0.05 without a gap becomes 0, and the
    // division by the pitch below would fail.
    const double pitchX = gapX + current.patchSizeX;
    if (!(pitchX > 0))
        throw eInvalidPageSize;

    // F is the number of columns needed to hold a page's patches in R rows, G what the width
    // allows without the extra gap. At width 99, patch 9 and gap 1, G is 9.9 although 10 fit; a
    // full page makes F 10 and keeps the tenth column.
    const double F = std::ceil(static_cast<double>(perPage) / static_cast<double>(R));
    const double G = Wd / pitchX;
    int64_t C0 = static_cast<int64_t>(std::min(std::max(F, G), 2147483647.0));
    if (C0 >= N)
        C0 = N;
    if (C0 <= 0)
        throw eInvalidPageSize;

    if (current.autoLayout && N % C0 != 0) {
        if (N < C) {
            C0 = N;
        } else {
            // Looks for a column count that fills every row. 50 patches with room for 12 by 6 were
            // laid out as 10 by 5 above, yet G puts C0 back to 12; here k = 10 divides 50 and is
            // taken.
            const int64_t lowest = std::max<int64_t>(C / 2, static_cast<int64_t>(F));
            int64_t chosen = 0, smallest = INT64_MAX;
            for (int64_t k = C; k >= lowest && k >= 1; --k) {
                if (N % k == 0) {
                    chosen = k;
                    break;
                }
                // Empty places in the last row: 23 patches in 5 columns leave 2. On a tie the
                // wider grid stays, as k counts down.
                const int64_t shortfall = k - N % k;
                if (shortfall < smallest) {
                    smallest = shortfall;
                    chosen = k;
                }
            }
            if (chosen > 0)
                C0 = chosen;
        }
    }

    // Spreads the rows evenly over the pages: 100 patches in 8 columns on 3 pages need 4.17 rows
    // each, so 5.
    const int64_t rowsNeeded = static_cast<int64_t>(
        std::ceil(static_cast<double>(N) / static_cast<double>(C0) / static_cast<double>(pageCount)));
    const int64_t R0 = std::min(R, rowsNeeded);

    const BorderSizeInfo frame = getBorderSizeInfo(current);
    double width =
        frame.left + current.marginLeft + static_cast<double>(C0) * pitchX + gapX + current.marginRight + frame.right;
    double height = frame.top + current.marginTop + static_cast<double>(R0) * (gapY + current.patchSizeY)
                    + current.marginBottom + frame.bottom;
    const PageSizeInfo limits = getPageSizeInfo(current);
    // The limits hold minimum height, minimum width, maximum height and maximum width, in that
    // order.
    width = std::max(limits.v[1], std::min(width, limits.v[3]));
    height = std::max(limits.v[0], std::min(height, limits.v[2]));

    PageLayout& first = current.pages.front();
    first.columns = toInt(C0);
    first.rows = toInt(R0);
    first.chartWidth = roundedUpToTenth(width);
    first.chartHeight = roundedUpToTenth(height);
    computePositions(current);

    const PageLayout page0 = current.pages.front();
    for (std::size_t i = 1; i < current.pages.size(); ++i) {
        PageLayout& page = current.pages[i];
        page.chartHeight = page0.chartHeight;
        page.chartWidth = page0.chartWidth;
        page.columns = page0.columns;
        if (current.autoLayout) {
            page.rows = toInt(R0);
        } else {
            // Without autoLayout the last page is cut to what is left. In the example of 100
            // patches, page 1 still has 60 to place and gets 5 rows, page 2 has 20 and gets 3.
            const int64_t remaining = N - R0 * C0 * static_cast<int64_t>(i);
            const int64_t rows =
                static_cast<int64_t>(std::ceil(static_cast<double>(remaining) / static_cast<double>(C0)));
            page.rows = toInt(std::max<int64_t>(0, std::min(R0, rows)));
        }
    }
    current.singlePageLayout = 1;
    // The columns the width would allow, which may be more than the C0 in use.
    current.singlePageColumns = toInt(static_cast<int64_t>((gapX + Wd) / pitchX));
}

namespace {

// Page 0's chart width for its present columns, clamped to the instrument's
// page widths and copied to every page.
template <class W, class Layout>
void refitChartWidth(Layout& layout, ChartParams& current)
{
    // Columns, rows and heights stay as they are. The limits come from default parameters, not
    // from current, and a record without pages throws std::out_of_range.
    PageLayout& first = current.pages.at(0);
    const BorderSizeInfo frame = layout.getBorderSizeInfo(current);
    double width = frame.left + current.marginLeft + first.columns * (current.gapSizeX + current.patchSizeX)
                   + current.gapSizeX + current.marginRight + frame.right;
    ChartParams defaults;
    const PageSizeInfo limits = layout.getPageSizeInfo(defaults);
    width = roundedUpToTenth(std::max(limits.v[1], std::min(width, limits.v[3])));
    for (PageLayout& page : current.pages)
        page.chartWidth = width;
}

} // namespace

template <class W>
void Dtp20<W>::setChartParams(ChartParams& previous, ChartParams& current)
{
    // Snaps in the direction of the edit: from 7.0 up to 7.1 gives 10.0, from 10.0 down to 9.9
    // gives 7.0. A width raised above 13.0 finds no larger one and is brought down after the
    // common fit.
    if (!isDtp20Width(current.patchSizeX)) {
        const double x = current.patchSizeX;
        if (x > previous.patchSizeX) {
            for (double w : {7.0, 10.0, 12.5, 13.0})
                if (w > x) {
                    current.patchSizeX = w;
                    break;
                }
        } else if (x < previous.patchSizeX) {
            for (double w : {12.5, 10.0, 7.0, 6.5})
                if (w < x) {
                    current.patchSizeX = w;
                    break;
                }
        }
        refitChartWidth<W>(*this, current);
    }
    MeasureInstrument<W>::setChartParams(previous, current);
    if (isDtp20Width(current.patchSizeX))
        return;
    for (double w : {13.0, 12.5, 10.0, 7.0, 6.5})
        if (w < current.patchSizeX) {
            current.patchSizeX = w;
            break;
        }
    refitChartWidth<W>(*this, current);
}

template <class W>
void Dtp70<W>::setChartParams(ChartParams& previous, ChartParams& current)
{
    MeasureInstrument<W>::setChartParams(previous, current);
    ChartParams defaults;
    MarginInfo minimum, maximum, standard;
    this->getMarginInfo(minimum, maximum, standard, defaults);
    const BorderSizeInfo frame = this->getBorderSizeInfo(current);
    const double columns = current.pages.at(0).columns;
    const double pitch = current.patchSizeX + current.gapSizeX;
    // Uses the minimum margins, because the current ones are replaced below and would carry the
    // previous centring into the choice of width.
    const double w = frame.right + frame.left + minimum.left + columns * pitch + current.gapSizeX + minimum.right;
    double chartWidth;
    // The bounds are strict: 150 gives 211, but exactly 211 already moves on to 217.
    if (w < 90)
        chartWidth = 90;
    else if (w < 211)
        chartWidth = 211;
    else if (w < 217)
        chartWidth = 217;
    else
        chartWidth = this->getPageSizeInfo(defaults).v[3];
    // Two pitches beyond the patch columns are set aside before the rest is halved. Width 211, 17
    // columns, pitch 10, gap 0.5: 20.5 remains, half is 10.25, cut to 10.2 for each side.
    const double side = std::trunc((chartWidth - (columns + 2) * pitch - current.gapSizeX) * 0.5 * 10) / 10;
    current.marginLeft = side;
    current.marginRight = side;
    for (PageLayout& page : current.pages)
        page.chartWidth = chartWidth;
}

#define RIRAREVI_INSTANTIATE_CHART_FIT(W)                                                                              \
    template void MeasureInstrument<W>::setChartParams(ChartParams&, ChartParams&);                                    \
    template void Dtp20<W>::setChartParams(ChartParams&, ChartParams&);                                                \
    template void Dtp70<W>::setChartParams(ChartParams&, ChartParams&);
// The template bodies are in this source file, so other files can link only against the writer
// types instantiated here.
RIRAREVI_FOR_EACH_WRITER(RIRAREVI_INSTANTIATE_CHART_FIT)
