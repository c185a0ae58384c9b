// Recording page tables for the tests.
#include "RirAreviLib/tests/support/RecordingPageTables.h"

#include <cstdarg>
#include <fstream>

#include "Imported/RasterPages/DbgInterface.h"
#include "Imported/VectorPages/PDFInterface.h"

// Replaces the page-output libraries with function tables that draw nothing and append each call's
// arguments to one recorder shared by the whole process. A test creates a ScopedPageTables, which
// empties the recorder and installs the tables, then runs page code and reads back what was
// recorded. Switches in the recorder make the raster functions fail on demand. The override ends
// with the scope, while the recorded calls stay until the next clear.
PageRecorder& recorder()
{
    static PageRecorder r;
    return r;
}

namespace {
// Only its address matters: it serves as the non-null handle of a successful open, and the other
// raster functions ignore it.
int gHandle;

void* rOpen(const char* name, int w, int h, float xr, float yr, int bpp, int comp, int photo)
{
    // The attempt is recorded before failOpen is looked at, so failed opens are counted too.
    recorder().opens.push_back({name, w, h, xr, yr, bpp, comp, photo});
    // Stands in for the file a writer makes, so moves and removals can be seen.
    if (recorder().touchOpenedFiles && !recorder().failOpen)
        std::ofstream(name) << "page";
    return recorder().failOpen ? nullptr : &gHandle;
}
int rWrite(void*, const unsigned char* row, int n)
{
    // The limit is compared with the rows stored so far: with 3, rows 0 to 2 are kept and the
    // fourth write fails. A refused row is not stored, so later writes fail as well.
    if (recorder().failWriteAtRow == static_cast<int>(recorder().rows.size()))
        return -1;
    recorder().rows.emplace_back(row, row + n);
    return 1;
}
int rClose(void*)
{
    ++recorder().closes;
    return recorder().failClose ? -1 : 1;
}
int rTag(void*, int tag, va_list args)
{
    // The argument is read only for tag 270, where it must be a C string; for other tags its type
    // is not known here.
    if (tag == 270)
        recorder().descriptions.push_back(va_arg(args, const char*));
    return 1;
}

void add(const char* entry, std::vector<double> numbers, const char* text = "", PageColorBlock b = {})
{
    // Null text becomes an empty string, since a std::string must not be built from a null
    // pointer.
    recorder().vectorCalls.push_back({entry, std::move(numbers), text ? text : "", b});
}
void vBegin(const PdfDocumentDescription* d)
{
    RecordedBegin& b = recorder().begunWith;
    // Each begin overwrites the previous description, so only the latest document's settings can
    // be checked.
    b = RecordedBegin{d->colorMode, d->pageWidth, d->pageHeight, d->chartName, {}};
    for (int32_t i = 0; i < d->colorantCount; ++i)
        b.colorantNames.emplace_back(d->colorantNames[i]);
    add("begin", {});
}
void vNewPage(double w, double h, int f) { add("newPage", {w, h, double(f)}); }
void vText(const char* s, double size, double x, double y, PageColorBlock b) { add("text", {size, x, y}, s, b); }
void vArrow(double a, double b, double c, double d, double e, double f, double g, PageColorBlock k)
{
    add("arrow", {a, b, c, d, e, f, g}, "", k);
}
void vCircle(double x, double y, double r, PageColorBlock b) { add("circle", {x, y, r}, "", b); }
void vLine(double a, double b, double c, double d, double w, int s, PageColorBlock k)
{
    add("line", {a, b, c, d, w, double(s)}, "", k);
}
void vDiamond(double x, double y, double w, double h, PageColorBlock b) { add("diamond", {x, y, w, h}, "", b); }
void vPolygon(const double* xs, const double* ys, int n, PageColorBlock b)
{
    // Points are stored flat after their count, as n, x0, y0, x1, y1; a triangle gives 7 numbers.
    std::vector<double> v{double(n)};
    for (int i = 0; i < n; ++i) {
        v.push_back(xs[i]);
        v.push_back(ys[i]);
    }
    add("polygon", v, "", b);
}
void vFill(double x, double y, double w, double h, PageColorBlock b, int mode, int flag)
{
    // Tests read these by position: 0 to 3 are the rectangle, 4 the mode and 5 the flag.
    add("fillRect", {x, y, w, h, double(mode), double(flag)}, "", b);
}
void vTextBox(const char* s, int n, double x, double y, double w, double h, int angle, PageColorBlock b)
{
    add("textBox", {double(n), x, y, w, h, double(angle)}, s, b);
}
void vSave(const char* n) { add("save", {}, n); }
void vJpeg(const char* n) { add("jpegPreview", {}, n); }
void vDesc(const char* n) { add("description", {}, n); }

const DbgInterface kRaster = [] {
    DbgInterface t{};
    t.open = rOpen;
    t.writeRow = rWrite;
    t.close = rClose;
    t.setTag = rTag;
    return t;
}();

const PDFInterface kVector = [] {
    PDFInterface t{};
    t.begin = vBegin;
    t.newPage = vNewPage;
    t.text = vText;
    t.arrow = vArrow;
    t.circle = vCircle;
    t.line = vLine;
    t.diamond = vDiamond;
    t.polygon = vPolygon;
    t.fillRect = vFill;
    t.textBox = vTextBox;
    t.save = vSave;
    t.jpegPreview = vJpeg;
    t.description = vDesc;
    return t;
}();
} // namespace

ScopedPageTables::ScopedPageTables(Kind kind)
{
    recorder().clear();
    // For the other kind the override is still installed, but without these tables, which page
    // code meets as a library that failed to load.
    if (kind == Recording) {
        override_.raster = &kRaster;
        override_.vector = &kVector;
    }
    setPageLibraryOverride(&override_);
}

// Resets to no override, not to an earlier one, so nested scopes do not restore each other.
ScopedPageTables::~ScopedPageTables() { setPageLibraryOverride(nullptr); }
