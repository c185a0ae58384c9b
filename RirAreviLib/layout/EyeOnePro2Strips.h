#pragma once
// Geometry of the strips of an EyeOnePro2 chart: where a strip's number
// goes and the elements of its body, left to right, in 0.1 mm. No drawing
// and no colours here; the page writer resolves each element's colour.
#include <cstddef>
#include <cstdint>
#include <vector>

#include "RirAreviLib/core/ChartParams.h"

struct EyeOnePro2Form
{
    bool lowResolution = false;
    bool zebra = false;      // zebra bars instead of border patches
    int32_t orientation = 0; // 3: narrow number column
    int32_t patchWidth = 0;  // PW
    int32_t patchHeight = 0; // PH
    int32_t gapX = 0;        // GX
    int32_t marginLeft = 0;  // L
    int32_t frameLeft = 0;   // F
    int32_t chartWidth = 0;  // W0
    int32_t pageWidth = 0;   // PGW: W0, or the page width for full-page output
};

// Pages one writePage call draws, [first, end) of the layouts: every page
// in the PDF modes (0, 2); otherwise one, the page's own layout for a TIFF
// page index that names a layout, else the first.
struct PageRange
{
    std::size_t first = 0;
    std::size_t end = 0;
};
PageRange pagesToDraw(int32_t outputMode, int32_t pageIndex, std::size_t layoutCount);

// Number of the first strip drawn: strips count on from page to page.
int64_t firstStripNumber(const std::vector<PageLayout>& layouts, std::size_t firstPage);

struct StripNumberPlacement
{
    int32_t x = 0;          // xn
    uint32_t boxHeight = 0; // B
    int32_t bodyStart = 0;  // x of the first body element
};

// Placement of the number of a strip of a page with `columns` patches per strip.
StripNumberPlacement placeStripNumber(const EyeOnePro2Form& form, int32_t columns);

struct StripElement
{
    enum Kind {
        Patch,
        BlackPatch,
        YellowPatch,
        BlackBar,
        WhiteBar,
        Separator
    };
    Kind kind;
    int32_t x;
    int32_t width;
    int32_t column; // Patch and Separator: the column they belong to; else -1
    // Patches of every kind carry the document's fill flag; bars do not.
    bool isPatch() const { return kind == Patch || kind == BlackPatch || kind == YellowPatch; }
};

// Body of one strip of `columns` patches from startX. Spaces are not
// elements: they only move the next element.
std::vector<StripElement> stripBody(const EyeOnePro2Form& form, int32_t startX, int32_t columns);
