// Drawing a chart through an abstract writer: the chart library walks the
// patches, texts and outlines of the pages asked for and hands each to the
// writer, which draws them wherever it likes (on screen, for example).
#pragma once

#include "Imported/HueCoreShared/Library.h"

#include <string>
#include <vector>

struct TChart;

namespace VEDEvive {

// Lengths in millimetres from the page's top-left corner; channel values
// 0 to 1 where 1 is no ink, a negative value a second layer (value + 1) over
// full ink. Each operation returns 0 when done.
class TChartWriterInterface
{
public:
    virtual ~TChartWriterInterface() = default;
    virtual int setupPage(int channels, double width, double height, double patchWidth, double patchHeight,
                          const char* fontFamily) = 0;
    virtual int beginPage() = 0;
    virtual int endPage() = 0;
    virtual int setOrigin(double x, double y) = 0;
    virtual int setPatchSize(double width, double height) = 0;
    virtual int drawPatch(const double* values, double x, double y) = 0;
    virtual int drawText(const char* text, int size, double x, double y, int orientation, int alignment,
                         bool inverse) = 0;
    // A line from (x1, y1) to (x2, y2) of the given width.
    virtual int drawLine(double x1, double y1, double x2, double y2, double width) = 0;
    virtual int drawPolygon(int count, const double* xs, const double* ys, bool filled, const double* values) = 0;
    // A bar code of the text in the given box.
    virtual int drawBarcode(const char* text, double x, double y, double width, double height) = 0;
    // An image file placed in the given box.
    virtual int drawImage(const char* path, double x, double y, double width, double height) = 0;
};

} // namespace VEDEvive

// A chart of patches read from an IT8/CGATS reference file whose data
// columns hold device values in per cent (fields "<space>_<channel>", for
// example cmyk_c ... cmyk_k), laid out row by row on pages of the given size.
// Null with a reason in TCMS_ChartGetLastErrorText for a file that cannot be
// read, a value that is not a number from 0 to 100, or sizes that leave no
// room for a patch.
TChart* TCMS_ChartNewFromIT8(const char* path, double pageWidth, double pageHeight, double patchWidth,
                             double patchHeight);
const char* TCMS_ChartGetLastErrorText();
int TCMS_ChartGetNrPages(const TChart* chart);
int TCMS_ChartGetNrChannels(const TChart* chart);
// The names of the files writing the chart gives, one per page in page
// order: the title (or "chart"), for several pages " - " and the page
// number, and ".pdf"; empty without a chart. For an ink-book chart, the
// files its last TCMS_ChartWrite wrote, in sheet order.
std::vector<std::string> TCMS_ChartGetFileList(const TChart* chart);

// Draws the pages (0-based) in the given order, every page for an empty
// list: per page beginPage,
// setupPage, setOrigin, setPatchSize, the patches, the page title, the frame
// around the patches, endPage. 0 when every page was drawn; -1 without a
// chart or writer, or for a page the chart does not have (nothing drawn).
int TCMS_ChartWriteToInterface(TChart* chart, VEDEvive::TChartWriterInterface* writer, const TCMSLibraryPtr& library,
                               const std::vector<int>& pages);
