// Rendering of a raster chart page: white rows, edge marks, then the span
// loop over the graphic list; each row goes to the TIFF writer as soon as it
// is painted, so the page is never held whole.
#include "RirAreviLib/documents/TiffDocument.h"

#include <algorithm>
#include <cstdarg>
#include <cstdio>
#include <cstring>
#include <new>
#include <stdexcept>

#include "RirAreviLib/core/ColorCtrlErrors.h"
#include "RirAreviLib/core/InstrumentKinds.h"
#include "Imported/RasterPages/DbgInterface.h"
#include "RirAreviLib/documents/PageLibrary.h"
#include "RirAreviLib/documents/SpanRows.h"

namespace {
// Rows longer than this cannot be handed to the writer (its byte count is an
// int) and are refused as unallocatable.
constexpr uint64_t kMaxRowBytes = 1u << 30;

} // namespace

// A missing library does not throw here; table_ is then null and openTiff reports it. No file is
// touched until openTiff, which must succeed before writeTiff can write the page.
TiffPage::TiffPage(int32_t channels, const std::string& fileName, uint32_t width, uint32_t height,
                   int32_t photometricHint)
    : channels_(channels), fileName_(fileName), width_(width), height_(height),
      library_(std::make_unique<PageLibrary>("RasterPages", "GetDbgInterface")),
      table_(static_cast<const DbgInterface*>(library_->table())), photometricHint_(photometricHint)
{}

TiffPage::~TiffPage()
{
    for (auto*& g : graphics_) {
        delete g;
        g = nullptr;
    }
    // Still open: the page was never written, so the file holds no page.
    discardFile();
}

// Gives true when there is nothing to close or the table has no close entry; otherwise only a
// result of 1 counts as success. file_ is cleared even on failure, so a handle is never closed
// twice.
bool TiffPage::closeFile()
{
    bool closed = true;
    if (table_ && file_ && table_->close)
        closed = table_->close(file_) == 1;
    file_ = nullptr;
    return closed;
}

// Closes before removing the file. Once closeFile has run, file_ is null and this does nothing,
// which is why the destructor leaves a finished page in place.
void TiffPage::discardFile()
{
    if (!file_)
        return;
    closeFile();
    std::remove(fileName_.c_str());
}

void TiffPage::openTiff()
{
    if (!table_ || !table_->open)
        throw eLoadLibraryFailed;
    // Accepts 1 and 3 to 8 channels. The upper limit also matches the eight-byte pixel buffers
    // used when painting.
    if (channels_ < 1 || channels_ == 2 || channels_ > 8)
        throw std::runtime_error("Unsupported colorspace");
    const int bpp = channels_ * 8;
    // The hint is passed on only if it is 8 and the page has three channels; any other combination
    // sends -1.
    const int photometric = (bpp == 24 && photometricHint_ == 8) ? 8 : -1;
    void* h = table_->open(fileName_.c_str(), static_cast<int>(width_), static_cast<int>(height_), 254.0f, 254.0f, bpp,
                           5, photometric);
    if (!h)
        throw eInitTiffHeaderFailed;
    // Set only after success, so a failed open leaves nothing for discardFile to close or remove.
    file_ = h;
}

// Takes ownership at once: if push_back throws, owned deletes the object. It is released only when
// the list holds it.
void TiffPage::append(GraphicShape* object)
{
    std::unique_ptr<GraphicShape> owned(object);
    graphics_.push_back(owned.get());
    owned.release();
}

template <class W>
TiffDocument<W>::TiffDocument(int32_t channels, const std::string& fileName, uint32_t width, uint32_t height,
                              int32_t photometricHint)
    : TiffPage(channels, fileName, width, height, photometricHint)
{}

template <class W>
TiffDocument<W>::~TiffDocument() = default;

template <class W>
void TiffDocument<W>::colourBytes(const GraphicShape& object, uint8_t* px) const
{
    // The cast relies on every listed object having been made for the same W, as the add methods
    // do. px needs room for channels() bytes.
    static_cast<const GraphicObject<W>&>(object).getColor().channelBytes(channels(), px);
}

template <class W>
void TiffDocument<W>::addRect(const ChartPoint& origin, uint32_t width, uint32_t height, const Color& colour)
{
    // An empty shape is not listed at all, so it cannot widen the bounds that writeRows computes
    // or become the last listed object, whose answer steers the row step.
    if (width == 0 || height == 0)
        return;
    append(new RirAreviLib::Rect<W>(origin, width, height, colour));
}

template <class W>
void TiffDocument<W>::addCircle(const ChartPoint& centre, uint32_t radius, const Color& colour)
{
    if (radius == 0)
        return;
    append(new Circle<W>(centre, radius, colour));
}

template <class W>
void TiffDocument<W>::addNumber(const ChartPoint& origin, uint32_t height, uint32_t value, const Color& colour)
{
    // Height 60 gives c = 15 and moves the number down by (60 - 30) / 2 - 6 = 9; from height 80 on
    // c stays at 20, so height 100 gives 24. For small heights the shift is negative and the
    // unsigned sum wraps to the right row: height 8 at y 100 gives 96.
    const uint32_t c = std::min<uint32_t>(height / 4, 20);
    const ChartPoint pos(origin.x, static_cast<int32_t>(static_cast<uint32_t>(origin.y) + (height - 2 * c) / 2 - 6));
    append(new Number<W>(pos, c, value, colour));
}

template <class W>
void TiffDocument<W>::addPolygon(const std::vector<ChartPoint>& points, const Color& colour)
{
    if (points.empty())
        return;
    append(new Polygone<W>(points, colour));
}

template <class W>
void TiffDocument<W>::addDiamond(const ChartPoint& o, uint32_t width, uint32_t height, const Color& colour)
{
    if (width == 0 || height == 0)
        return;
    const uint32_t x = static_cast<uint32_t>(o.x), y = static_cast<uint32_t>(o.y);
    // The origin is the left corner at mid-height, not the top left of the box. Width 20 and
    // height 10 at (100, 50) give (100, 50), (109, 44), (119, 50) and (109, 54).
    const uint32_t w2 = width / 2, h2 = height / 2;
    auto pt = [](uint32_t px, uint32_t py) { return ChartPoint(static_cast<int32_t>(px), static_cast<int32_t>(py)); };
    append(new Polygone<W>({pt(x, y), pt(x + w2 - 1, y - h2 - 1), pt(x + width - 1, y), pt(x + w2 - 1, y + h2 - 1)},
                           colour));
}

// Only the three directions the layouts use have a shape; any other angle
// would make a head of three points at the origin, which is left out.
template <class W>
void TiffDocument<W>::addArrow(const ChartPoint& tip, uint32_t headWidth, uint32_t length, uint32_t angle,
                               const Color& colour)
{
    if (angle > 180 || (angle != 0 && angle != 90 && angle != 180))
        return;
    const uint32_t X = static_cast<uint32_t>(tip.x), Y = static_cast<uint32_t>(tip.y);
    // Head length, half head width, quarter head width and shaft length. Length 30 and headWidth
    // 12 give t = 10, h = 6, q = 3 and s = 22; the shaft is h thick and starts q off the axis,
    // which centres it.
    const uint32_t t = length / 3, h = headWidth / 2, q = headWidth / 4, s = 3 * length / 4;
    auto pt = [](uint32_t px, uint32_t py) { return ChartPoint(static_cast<int32_t>(px), static_cast<int32_t>(py)); };
    std::vector<ChartPoint> head;
    ChartPoint shaftOrigin;
    uint32_t shaftW = 0, shaftH = 0;
    if (angle == 0) {
        head = {pt(X, Y), pt(X - t, Y + h), pt(X - t, Y - h)};
        // Here the shaft has the full length and lies left of the head: with the numbers above it
        // starts at X - 40 and meets the head at X - 10. The other two directions start it at the
        // head's base and use s.
        shaftOrigin = pt(X - t - length, Y - q);
        shaftW = length;
        shaftH = h;
    } else if (angle == 90) {
        head = {pt(X, Y), pt(X + h, Y + t), pt(X - h, Y + t)};
        shaftOrigin = pt(X - q, Y + t);
        shaftW = h;
        shaftH = s;
    } else {
        head = {pt(X, Y), pt(X + t, Y + h), pt(X + t, Y - h)};
        shaftOrigin = pt(X + t, Y - q);
        shaftW = s;
        shaftH = h;
    }
    auto arrow = std::make_unique<ComplexGraphicObject<W>>(colour);
    // A very small arrow loses its shaft, for example headWidth 1 gives h = 0, and keeps only its
    // head.
    if (shaftW != 0 && shaftH != 0)
        arrow->append(new RirAreviLib::Rect<W>(shaftOrigin, shaftW, shaftH, colour));
    arrow->append(new Polygone<W>(head, colour));
    // Must follow the last part and precede the row walk, which relies on the object's box.
    arrow->updateBounds();
    append(arrow.release());
}

void TiffPage::fillSpanBytes(uint8_t* row, uint32_t c0, int64_t n, const uint8_t* px) const
{
    // A span that does not fit is dropped whole, not clipped: at width 100, start 95 with n = 10
    // paints nothing. The sum is made in 64 bits so that it cannot wrap past the test.
    if (n <= 0 || static_cast<uint64_t>(c0) + static_cast<uint64_t>(n) > width_)
        return;
    const std::size_t k = static_cast<std::size_t>(channels_);
    uint8_t* p = row + static_cast<std::size_t>(c0) * k;
    // One pixel, then the painted part copied onto the rest, doubling: a
    // few block copies instead of one per pixel.
    const std::size_t total = static_cast<std::size_t>(n) * k;
    std::memcpy(p, px, k);
    // Three channels and n = 5 make 15 bytes: one pixel of 3, then copies of 3, 6 and the
    // remaining 3. A copy never exceeds what is already painted, so source and target do not
    // overlap.
    for (std::size_t done = k; done < total; done *= 2)
        std::memcpy(p + done, p, std::min(done, total - done));
}

template <class W>
void TiffDocument<W>::fillSpan(uint8_t* row, uint32_t c0, int64_t n, const Color& colour) const
{
    // The same test as in fillSpanBytes, made first so that no colour is converted for a span that
    // would be dropped.
    if (n <= 0 || static_cast<uint64_t>(c0) + static_cast<uint64_t>(n) > width())
        return;
    uint8_t px[8];
    colour.channelBytes(channels(), px);
    fillSpanBytes(row, c0, n, px);
}

template <class W>
void TiffDocument<W>::writeTiff(int32_t instrumentId)
{
    // Only an open page paints, and an open page has one to eight channels.
    uint8_t black[8] = {}, white[8] = {};
    if (isOpen()) {
        blackColor<W>().channelBytes(channels(), black);
        whiteColor<W>().channelBytes(channels(), white);
    }
    // Called even when no file is open: writeRows then reports the error.
    writeRows(instrumentId, black, white);
}

// Consumes the object list as it goes: objects finished during the walk are deleted, so a second
// call would not paint the same page.
void TiffPage::writeRows(int32_t instrumentId, const uint8_t* black, const uint8_t* white)
{
    const uint64_t rowBytes = static_cast<uint64_t>(width_) * static_cast<uint64_t>(channels_ < 0 ? 0 : channels_);
    std::vector<uint8_t> row;
    try {
        // Thrown into the handler below, so an oversized row and a failed allocation end alike:
        // file discarded, eCannotAllocateRaster raised.
        if (rowBytes > kMaxRowBytes)
            throw std::bad_alloc();
        row.assign(static_cast<std::size_t>(rowBytes), 0);
    } catch (const std::exception&) {
        discardFile();
        throw eCannotAllocateRaster;
    }
    if (!file_)
        throw eCannotOpenFile;

    uint32_t minX = 0, maxX = 0, minY = 0, maxY = 0;
    const bool anyObject = !graphics_.empty();
    if (anyObject) {
        minX = graphics_[0]->x0();
        maxX = graphics_[0]->x1();
        minY = graphics_[0]->y0();
        maxY = graphics_[0]->y1();
        // The union of all boxes limits the walk: rows outside it stay white apart from marks, and
        // each walked row runs from minX to maxX.
        for (const auto* g : graphics_) {
            minX = std::min(minX, g->x0());
            maxX = std::max(maxX, g->x1());
            minY = std::min(minY, g->y0());
            maxY = std::max(maxY, g->y1());
        }
    }
    const bool marks = !isPrinterInstrument(instrumentId);

    std::vector<uint8_t> whiteRow(row.size());
    fillSpanBytes(whiteRow.data(), 0, width_, white);
    const int64_t h = height_, w = width_;
    // The row walk deletes the objects it is done with; on every way out the
    // list loses their slots.
    std::vector<GraphicShape*> shapes(graphics_.begin(), graphics_.end());
    struct DropFinished
    {
        std::vector<GraphicShape*>& graphics;
        const std::vector<GraphicShape*>& shapes;
        ~DropFinished()
        {
            for (std::size_t i = 0; i < shapes.size(); ++i)
                if (!shapes[i])
                    graphics[i] = nullptr;
            std::erase(graphics, nullptr);
        }
    } dropFinished{graphics_, shapes};
    SpanRows spans(shapes, maxX);
    // What the last walked row painted, for the rows that repeat it: a
    // patch's rows are the same down to its last.
    struct Painted
    {
        uint32_t x, run;
        uint8_t px[8];
    };
    std::vector<Painted> painted;
    bool walked = false;
    const SpanRows::Paint paint = [&](uint64_t x, uint32_t run, const GraphicShape& g) {
        Painted p{static_cast<uint32_t>(x), run, {}};
        colourBytes(g, p.px);
        fillSpanBytes(row.data(), p.x, run, p.px);
        // Recorded in painting order, so replaying the list gives the same overlaps.
        painted.push_back(p);
    };
    for (int64_t y = 0; y < h; ++y) {
        std::memcpy(row.data(), whiteRow.data(), row.size());
        bool objectsOnRow = anyObject;
        if (marks) {
            // Ten rows with marks, ten without: rows 0 to 9, 20 to 29 and so on. Objects are
            // painted later and can cover these side marks.
            if (y % 20 < 10) {
                fillSpanBytes(row.data(), 0, 2, black);
                if (w >= 2)
                    fillSpanBytes(row.data(), static_cast<uint32_t>(w - 2), 2, black);
            }
            // The first two and last two rows, 0, 1, 98 and 99 for h = 100, carry dashes and no
            // objects. The walk skips them, and startRow catches up on objects that began there.
            if (y < 2 || y > h - 3) {
                for (int64_t x = 0; x < w - 10; x += 20)
                    fillSpanBytes(row.data(), static_cast<uint32_t>(x), 10, black);
                objectsOnRow = false;
            }
        }
        // walked ensures that painted holds a real row before it is replayed.
        if (objectsOnRow && y >= minY && y <= maxY && walked && spans.repeatsLastRow(static_cast<uint32_t>(y))) {
            for (const Painted& p : painted)
                fillSpanBytes(row.data(), p.x, p.run, p.px);
        } else if (objectsOnRow && y >= minY && y <= maxY) {
            painted.clear();
            walked = true;
            spans.startRow(static_cast<uint32_t>(y));
            bool firstPosition = true;
            // x has 64 bits, so the loop ends even if maxX is the largest 32-bit value.
            for (uint64_t x = minX; x <= maxX;) {
                uint32_t len = maxX;
                const bool inside = firstPosition ? spans.firstPosition(x, len, paint) : spans.position(x, len, paint);
                firstPosition = false;
                // An inside run is stepped over in full, an outside one less one column, matching
                // how SpanRows counts them. The minimum step of 1 keeps the loop moving.
                if (inside)
                    x += len == 0 ? 1 : len;
                else
                    x += len <= 1 ? 1 : len - 1;
            }
        }
        // A row that did not reach the file (a full disk, say) fails the page.
        if (table_->writeRow(file_, row.data(), static_cast<int>(row.size())) != 1) {
            discardFile();
            throw eCannotOpenFile;
        }
    }
    if (!closeFile()) {
        // closeFile has already cleared file_, so discardFile would do nothing; the file is
        // removed directly.
        std::remove(fileName_.c_str());
        throw eCannotOpenFile;
    }
}

// buffer must have room for width times height colours, row by row. The object list is only read,
// but objects already finished by writeTiff are no longer in it.
template <class W>
void TiffDocument<W>::renderPreview(Color* buffer) const
{
    if (!buffer)
        return;
    const uint64_t w = width(), h = height();
    const uint64_t total = w * h;
    const Color paper{};
    for (uint64_t i = 0; i < total; ++i)
        buffer[i] = paper;
    // List order decides overlaps: a later object overwrites an earlier one.
    for (const GraphicShape* shape : graphics_) {
        const auto* g = static_cast<const GraphicObject<W>*>(shape);
        const Color c = g->getColor();
        for (uint64_t y = g->y0(); y <= g->y1() && y < h; ++y) {
            for (uint64_t x = g->x0(); x <= g->x1() && x < w;) {
                bool inside = false, done = false;
                uint32_t run = g->x1();
                g->spanAt(ChartPoint(static_cast<int32_t>(static_cast<uint32_t>(x)),
                                     static_cast<int32_t>(static_cast<uint32_t>(y))),
                          inside, done, run);
                if (inside) {
                    for (uint64_t k = 0; k < run && x + k < w; ++k)
                        buffer[y * w + x + k] = c;
                    x += static_cast<uint64_t>(run) + 1;
                } else {
                    ++x;
                }
            }
        }
    }
    // The marks come after the objects here and so lie on top of them, and they are drawn whatever
    // the instrument.
    const Color black = blackColor<W>();
    for (uint64_t y = 0; y < h; ++y) {
        if (y < 2 || y + 4 > h) {
            // Written as x + 10 < w because w - 10 would wrap on a narrow page; it also keeps each
            // dash inside the row.
            for (uint64_t x = 0; x + 10 < w; x += 20)
                for (uint64_t k = 0; k < 10; ++k)
                    buffer[y * w + x + k] = black;
        } else if (y % 20 < 10) {
            // On a page under three columns wide w - 3 wraps to a huge value, which the cx < w
            // test rejects.
            const uint64_t cols[4] = {0, 1, w - 3, w - 2};
            for (uint64_t cx : cols)
                if (cx < w)
                    buffer[y * w + cx] = black;
        }
    }
}

// Works only between openTiff and the end of writeTiff, while file_ is set, and for tag 270 alone;
// anything else returns -1. The variable arguments go on as a va_list, so their types must be what
// the library expects for the tag.
int TiffPage::setTiffTag(int tag, ...)
{
    if (!table_ || !table_->setTag || !file_ || tag != 270)
        return -1;
    va_list args;
    va_start(args, tag);
    const int r = table_->setTag(file_, tag, args);
    va_end(args);
    return r;
}

// As the template bodies are in this source file, every writer used elsewhere must be in this
// list, or linking fails.
#define RIRAREVI_INSTANTIATE_TIFFDOC(W) template class TiffDocument<W>;
RIRAREVI_FOR_EACH_WRITER(RIRAREVI_INSTANTIATE_TIFFDOC)
