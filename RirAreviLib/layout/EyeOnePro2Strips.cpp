// Number placement and strip bodies of the EyeOnePro2 page layout.
#include "RirAreviLib/layout/EyeOnePro2Strips.h"

#include <climits>
#include <cstdint>

#include "RirAreviLib/core/ColorCtrlErrors.h"

namespace {
// The range tests see the value as unsigned, so a negative x is "too large".
bool outside(int32_t x, uint32_t low, uint32_t high)
{
    const uint32_t u = static_cast<uint32_t>(x);
    return u < low || u > high;
}

// A position that leaves the page coordinates is no chart.
int32_t position(int64_t x)
{
    if (x < INT32_MIN || x > INT32_MAX)
        throw eInvalidPageSize;
    return static_cast<int32_t>(x);
}

// Lays elements from left to right behind a running x. The cursor is 64 bits wide so that sums
// cannot wrap before position() checks them; spaces move it without leaving an element.
class BodyBuilder
{
public:
    explicit BodyBuilder(int32_t x) : x_(x) {}
    void add(StripElement::Kind kind, int32_t width, int32_t column = -1)
    {
        elements_.push_back({kind, position(x_), width, column});
        x_ += width;
    }
    void space(int32_t width) { x_ += width; }
    std::vector<StripElement> take()
    {
        // Called only for its check: the right end of the strip must fit the coordinates too, not
        // just the start of each element.
        position(x_);
        return std::move(elements_);
    }

private:
    int64_t x_;
    std::vector<StripElement> elements_;
};
} // namespace

// The result is a half-open range: mode 1 with page 2 of 5 gives {2, 3}, while an index outside
// the list falls back to the first page.
PageRange pagesToDraw(int32_t outputMode, int32_t pageIndex, std::size_t layoutCount)
{
    if (outputMode == 0 || outputMode == 2)
        return {0, layoutCount};
    const bool ownLayout = outputMode == 1 && pageIndex >= 0 && static_cast<std::size_t>(pageIndex) < layoutCount;
    const std::size_t first = ownLayout ? static_cast<std::size_t>(pageIndex) : 0;
    return {first, first + 1};
}

// Numbering runs on across pages: with 20 rows on each of the first two pages, the third starts at
// 41.
int64_t firstStripNumber(const std::vector<PageLayout>& layouts, std::size_t firstPage)
{
    int64_t n = 1;
    for (std::size_t p = 0; p < firstPage && p < layouts.size(); ++p)
        n += layouts[p].rows;
    return n;
}

StripNumberPlacement placeStripNumber(const EyeOnePro2Form& f, int32_t columns)
{
    StripNumberPlacement p;
    if (f.lowResolution) {
        p.x = position(int64_t{f.marginLeft} + f.frameLeft - f.gapX - f.patchWidth - 200);
        p.boxHeight = static_cast<uint32_t>(f.patchHeight / 2);
        p.bodyStart = position(int64_t{p.x} + 250);
    } else if (f.orientation == 3) {
        p.x = position(int64_t{f.marginLeft} + f.frameLeft - f.gapX - f.patchWidth - 90);
        if (outside(p.x, 10, 50))
            p.x = 15;
        p.boxHeight = static_cast<uint32_t>(f.patchHeight / 3);
        p.bodyStart = p.x + 9;
    } else {
        // Half the width the columns leave free decides the distance e. With chart width 2000,
        // page width 2400, left margin 500, gap 20, patch 80 and 15 columns, spare is 250, e is
        // 200, the number stands at 100 and the body starts at 300.
        const int64_t spare = (int64_t{f.chartWidth} - (int64_t{f.gapX} + f.patchWidth) * columns) / 2;
        const int32_t e = spare > 200 ? 200 : 150;
        p.x = position(int64_t{f.marginLeft} - (int64_t{f.pageWidth} - f.chartWidth) / 2 - e);
        // Replacing x moves the body as well, since bodyStart is measured from the number.
        if (outside(p.x, 10, 500))
            p.x = 10;
        p.boxHeight = static_cast<uint32_t>(f.patchHeight / 2);
        p.bodyStart = p.x + e;
    }
    return p;
}

std::vector<StripElement> stripBody(const EyeOnePro2Form& f, int32_t startX, int32_t columns)
{
    using K = StripElement::Kind;
    // H is rounded down, so for an odd gap two halves are one unit short of GX.
    const int32_t PW = f.patchWidth, GX = f.gapX, H = f.gapX / 2;
    BodyBuilder b(startX);
    if (f.lowResolution && !f.zebra) {
        // Patches GX apart; every gap but the one after the black patch holds a
        // separator.
        b.add(K::BlackPatch, PW);
        b.space(GX);
        for (int32_t c = 0; c < columns; ++c) {
            b.add(K::Patch, PW, c);
            // The last patch gets a separator too, which parts it from the yellow patch.
            b.add(K::Separator, GX, c);
        }
        b.add(K::YellowPatch, PW);
    } else if (f.lowResolution) {
        // Two columns give black, patch, white, black, patch, black: each patch has a black bar on
        // both sides, with white only between neighbours.
        b.add(K::BlackBar, H);
        for (int32_t c = 0; c < columns; ++c) {
            if (c > 0) {
                b.add(K::WhiteBar, H);
                b.add(K::BlackBar, H);
            }
            b.add(K::Patch, PW, c);
        }
        b.add(K::BlackBar, H);
    } else {
        if (!f.zebra)
            b.add(K::BlackPatch, PW);
        // Each patch follows a half-gap space and a black bar, and the same pair closes the row.
        // With patch 80, gap 20 and two columns the strip is 380 long, or 220 with zebra, which
        // omits both end patches.
        for (int32_t c = 0; c < columns; ++c) {
            b.space(H);
            b.add(K::BlackBar, H);
            b.add(K::Patch, PW, c);
        }
        b.space(H);
        b.add(K::BlackBar, H);
        if (!f.zebra)
            b.add(K::YellowPatch, PW);
    }
    return b.take();
}
