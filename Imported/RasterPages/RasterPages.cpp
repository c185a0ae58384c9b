// TIFF writer table on libtiff: open a file with its image tags, write rows in
// order, set the image description, close. Pixel bytes are stored as given:
// C, M, Y, K as ink amounts and the extra inks complemented, as the charts'
// readers expect them.
//
// LZW pages are encoded on several threads: LZW codes each strip on its own,
// so runs of whole strips go through libtiff's own encoder in a TIFF in
// memory with the page's strip layout, and their bytes go into the file in
// strip order. The file is the one row-by-row writing makes, byte for byte.
#include <sched.h>
#include <tiffio.h>

#include <algorithm>
#include <chrono>
#include <cstdarg>
#include <cstdint>
#include <cstring>
#include <deque>
#include <future>
#include <new>
#include <utility>
#include <vector>

#include "Imported/RasterPages/DbgInterface.h"

#define RASTERPAGES_API __attribute__((visibility("default")))

namespace {

// The encoded strips of one run: the TIFF in memory that holds them and each
// strip's offset and byte count in it, in order; no strips when libtiff
// failed.
struct EncodedRun
{
    std::vector<unsigned char> file;
    std::vector<std::pair<uint64_t, uint64_t>> strips;
};

struct Page
{
    TIFF* tif = nullptr;
    int width = 0;
    int height = 0;
    int bytesPerRow = 0;
    uint32_t nextRow = 0;
    // LZW on several threads: the rows of the run being gathered (from
    // runStart, whole strips of rowsPerStrip rows), and the runs being
    // encoded, oldest first, with their first strip.
    bool threaded = false;
    uint16_t samples = 0;
    uint16_t photometric = 0;
    uint32_t rowsPerStrip = 0;
    uint32_t rowsPerRun = 0;
    uint32_t runStart = 0;
    std::vector<unsigned char> gathered;
    struct Encoding
    {
        uint32_t firstStrip;
        std::future<EncodedRun> strips;
    };
    std::deque<Encoding> encoding;
    size_t encoders = 1;
    bool failed = false; // a strip did not reach the file
};

// Per-file handlers: a writer that a host embeds must not print, and must not
// leave process-wide libtiff handlers pointing into a library that may be
// unloaded. Failures show only as results.
int quietHandler(TIFF*, void*, const char*, const char*, va_list) { return 1; }

// As many encoders as this process may run on at once, at most eight.
size_t encoderCount()
{
    cpu_set_t set;
    CPU_ZERO(&set);
    const int cpus = sched_getaffinity(0, sizeof set, &set) == 0 ? CPU_COUNT(&set) : 1;
    return std::clamp<size_t>(size_t(cpus), 1, 8);
}

// A TIFF in memory, written only.
struct MemoryFile
{
    std::vector<unsigned char> bytes;
    toff_t at = 0;
};

tsize_t memoryRead(thandle_t, tdata_t, tsize_t) { return 0; }
tsize_t memoryWrite(thandle_t h, tdata_t data, tsize_t n)
{
    auto* f = static_cast<MemoryFile*>(h);
    if (f->bytes.size() < f->at + toff_t(n))
        f->bytes.resize(size_t(f->at) + size_t(n));
    std::memcpy(f->bytes.data() + f->at, data, size_t(n));
    f->at += toff_t(n);
    return n;
}
toff_t memorySeek(thandle_t h, toff_t offset, int whence)
{
    auto* f = static_cast<MemoryFile*>(h);
    f->at = whence == SEEK_SET ? offset : whence == SEEK_CUR ? f->at + offset : f->bytes.size() + offset;
    return f->at;
}
int memoryClose(thandle_t) { return 0; }
toff_t memorySize(thandle_t h) { return static_cast<MemoryFile*>(h)->bytes.size(); }
int memoryMap(thandle_t, tdata_t*, toff_t*) { return 0; }
void memoryUnmap(thandle_t, tdata_t, toff_t) {}

// The LZW strips of rows rows of the page's layout, each coded on its own as
// the file's strips are.
EncodedRun encodeRun(std::vector<unsigned char> data, uint32_t rows, uint32_t width, uint16_t samples,
                     uint16_t photometric, uint32_t rowsPerStrip)
{
    MemoryFile file;
    // Room for the strips as they usually come out, so that the buffer
    // seldom grows while libtiff writes.
    file.bytes.reserve(data.size() / 2 + (64u << 10));
    TIFFOpenOptions* options = TIFFOpenOptionsAlloc();
    if (!options)
        return {};
    TIFFOpenOptionsSetErrorHandlerExtR(options, quietHandler, nullptr);
    TIFFOpenOptionsSetWarningHandlerExtR(options, quietHandler, nullptr);
    TIFF* m = TIFFClientOpenExt("run", "w", &file, memoryRead, memoryWrite, memorySeek, memoryClose, memorySize,
                                memoryMap, memoryUnmap, options);
    TIFFOpenOptionsFree(options);
    if (!m)
        return {};
    TIFFSetField(m, TIFFTAG_IMAGEWIDTH, width);
    TIFFSetField(m, TIFFTAG_IMAGELENGTH, rows);
    TIFFSetField(m, TIFFTAG_BITSPERSAMPLE, 8);
    TIFFSetField(m, TIFFTAG_SAMPLESPERPIXEL, samples);
    TIFFSetField(m, TIFFTAG_PLANARCONFIG, PLANARCONFIG_CONTIG);
    TIFFSetField(m, TIFFTAG_ROWSPERSTRIP, rowsPerStrip);
    TIFFSetField(m, TIFFTAG_COMPRESSION, COMPRESSION_LZW);
    TIFFSetField(m, TIFFTAG_PHOTOMETRIC, photometric);
    const size_t rowBytes = size_t(width) * samples;
    const uint32_t strips = (rows + rowsPerStrip - 1) / rowsPerStrip;
    bool ok = true;
    for (uint32_t s = 0; s < strips && ok; ++s) {
        const size_t first = size_t(s) * rowsPerStrip * rowBytes;
        const size_t size = std::min(data.size() - first, size_t(rowsPerStrip) * rowBytes);
        ok = TIFFWriteEncodedStrip(m, s, data.data() + first, tmsize_t(size)) >= 0;
    }
    uint64_t* offsets = nullptr;
    uint64_t* counts = nullptr;
    EncodedRun out;
    if (ok && TIFFGetField(m, TIFFTAG_STRIPOFFSETS, &offsets) && TIFFGetField(m, TIFFTAG_STRIPBYTECOUNTS, &counts)
        && offsets && counts) {
        for (uint32_t s = 0; s < strips; ++s) {
            if (offsets[s] + counts[s] > file.bytes.size()) {
                out.strips.clear();
                break;
            }
            out.strips.emplace_back(offsets[s], counts[s]);
        }
    }
    // Closing writes the directory after the strips, which stay in place.
    TIFFClose(m);
    out.file = std::move(file.bytes);
    return out;
}

// Writes the oldest run being encoded into the file, waiting for it.
bool writeOldestRun(Page& page)
{
    Page::Encoding e = std::move(page.encoding.front());
    page.encoding.pop_front();
    EncodedRun run;
    try {
        run = e.strips.get();
    } catch (...) {
        return false; // the worker ran out of memory
    }
    if (run.strips.empty())
        return false;
    for (size_t i = 0; i < run.strips.size(); ++i) {
        const auto [offset, count] = run.strips[i];
        if (TIFFWriteRawStrip(page.tif, e.firstStrip + uint32_t(i), run.file.data() + offset, tmsize_t(count))
            != tmsize_t(count))
            return false;
    }
    return true;
}

// Starts encoding the rows gathered so far; writes the finished runs at the
// front, and waits for the oldest while too many are under way.
void encodeGathered(Page& page)
{
    if (page.gathered.empty())
        return;
    const uint32_t rows = page.nextRow - page.runStart;
    page.encoding.push_back(
        Page::Encoding{page.runStart / page.rowsPerStrip,
                       std::async(std::launch::async, encodeRun, std::move(page.gathered), rows, uint32_t(page.width),
                                  page.samples, page.photometric, page.rowsPerStrip)});
    page.gathered = {};
    page.gathered.reserve(size_t(page.rowsPerRun) * size_t(page.bytesPerRow));
    page.runStart = page.nextRow;
    while (!page.encoding.empty()
           && (page.encoding.size() > 2 * page.encoders
               || page.encoding.front().strips.wait_for(std::chrono::seconds(0)) == std::future_status::ready))
        if (!writeOldestRun(page))
            page.failed = true;
}

void* openPage(const char* name, int width, int height, float xres, float yres, int bitsPerPixel, int compression,
               int photometric)
{
    if (!name || width <= 0 || height <= 0 || bitsPerPixel % 8 != 0)
        return nullptr;
    const int channels = bitsPerPixel / 8;
    if (channels < 1 || channels == 2 || channels > 8)
        return nullptr;
    TIFFOpenOptions* options = TIFFOpenOptionsAlloc();
    if (!options)
        return nullptr;
    TIFFOpenOptionsSetErrorHandlerExtR(options, quietHandler, nullptr);
    TIFFOpenOptionsSetWarningHandlerExtR(options, quietHandler, nullptr);
    TIFF* tif = TIFFOpenExt(name, "w", options);
    TIFFOpenOptionsFree(options);
    if (!tif)
        return nullptr;
    TIFFSetField(tif, TIFFTAG_IMAGEWIDTH, static_cast<uint32_t>(width));
    TIFFSetField(tif, TIFFTAG_IMAGELENGTH, static_cast<uint32_t>(height));
    TIFFSetField(tif, TIFFTAG_BITSPERSAMPLE, 8);
    TIFFSetField(tif, TIFFTAG_SAMPLESPERPIXEL, channels);
    TIFFSetField(tif, TIFFTAG_PLANARCONFIG, PLANARCONFIG_CONTIG);
    TIFFSetField(tif, TIFFTAG_COMPRESSION, compression == 5 ? COMPRESSION_LZW : COMPRESSION_NONE);
    TIFFSetField(tif, TIFFTAG_XRESOLUTION, xres);
    TIFFSetField(tif, TIFFTAG_YRESOLUTION, yres);
    TIFFSetField(tif, TIFFTAG_RESOLUTIONUNIT, RESUNIT_INCH);
    TIFFSetField(tif, TIFFTAG_ROWSPERSTRIP, TIFFDefaultStripSize(tif, 0));
    if (photometric == 8 && channels == 3) {
        TIFFSetField(tif, TIFFTAG_PHOTOMETRIC, PHOTOMETRIC_CIELAB);
    } else if (channels == 1) {
        // One spot ink: 0 is no ink, so white.
        TIFFSetField(tif, TIFFTAG_PHOTOMETRIC, PHOTOMETRIC_MINISWHITE);
    } else if (channels == 3) {
        TIFFSetField(tif, TIFFTAG_PHOTOMETRIC, PHOTOMETRIC_RGB);
    } else {
        TIFFSetField(tif, TIFFTAG_PHOTOMETRIC, PHOTOMETRIC_SEPARATED);
        if (channels == 4) {
            TIFFSetField(tif, TIFFTAG_INKSET, INKSET_CMYK);
        } else {
            TIFFSetField(tif, TIFFTAG_INKSET, INKSET_MULTIINK);
            TIFFSetField(tif, TIFFTAG_NUMBEROFINKS, channels);
        }
    }
    Page* page = new (std::nothrow) Page;
    if (!page) {
        TIFFClose(tif);
        return nullptr;
    }
    page->tif = tif;
    page->width = width;
    page->height = height;
    page->bytesPerRow = width * channels;
    page->encoders = compression == 5 ? encoderCount() : 1;
    if (page->encoders > 1) {
        uint32_t rowsPerStrip = 0;
        uint16_t photometricTag = 0;
        TIFFGetField(tif, TIFFTAG_ROWSPERSTRIP, &rowsPerStrip);
        TIFFGetField(tif, TIFFTAG_PHOTOMETRIC, &photometricTag);
        page->threaded = rowsPerStrip > 0;
        page->samples = uint16_t(channels);
        page->photometric = photometricTag;
        page->rowsPerStrip = std::min(rowsPerStrip, uint32_t(height));
        // Runs of about 1 MiB of rows, whole strips: a thread's start and
        // its TIFF in memory are paid some twenty times an A4 page.
        const uint32_t stripBytes = page->rowsPerStrip * uint32_t(page->bytesPerRow);
        page->rowsPerRun = page->rowsPerStrip * std::max<uint32_t>(1, (1u << 20) / std::max<uint32_t>(1, stripBytes));
        page->gathered.reserve(size_t(page->rowsPerRun) * size_t(page->bytesPerRow));
    }
    return page;
}

int writeRow(void* handle, const unsigned char* row, int byteCount)
{
    auto* page = static_cast<Page*>(handle);
    if (!page || !row || byteCount != page->bytesPerRow || page->nextRow >= static_cast<uint32_t>(page->height))
        return -1;
    if (page->threaded) {
        // Nothing may leave the table as an exception: a run that cannot
        // be kept or given a thread fails the page.
        try {
            page->gathered.insert(page->gathered.end(), row, row + byteCount);
            ++page->nextRow;
            if (page->nextRow - page->runStart == page->rowsPerRun)
                encodeGathered(*page);
        } catch (...) {
            page->failed = true;
        }
        return page->failed ? -1 : 1;
    }
    // libtiff takes a non-const buffer but does not change it when encoding.
    if (TIFFWriteScanline(page->tif, const_cast<unsigned char*>(row), page->nextRow, 0) < 0)
        return -1;
    ++page->nextRow;
    return 1;
}

// The close flushes what libtiff still buffers and reports whether that and
// every row reached the file; the handle is released either way.
int closePage(void* handle)
{
    auto* page = static_cast<Page*>(handle);
    if (!page)
        return -1;
    const bool complete = page->nextRow == static_cast<uint32_t>(page->height);
    if (page->threaded) {
        try {
            encodeGathered(*page);
        } catch (...) {
            page->failed = true;
        }
        while (!page->encoding.empty())
            if (!writeOldestRun(*page))
                page->failed = true;
    }
    const bool flushed = !page->failed && TIFFFlush(page->tif) == 1;
    TIFFClose(page->tif);
    delete page;
    return complete && flushed ? 1 : -1;
}

int setTag(void* handle, int tag, va_list args)
{
    auto* page = static_cast<Page*>(handle);
    // Only the description is passed through: any other tag would read
    // arguments of types this table cannot know.
    if (!page || tag != TIFFTAG_IMAGEDESCRIPTION)
        return -1;
    const char* text = va_arg(args, const char*);
    if (!text)
        return -1;
    return TIFFSetField(page->tif, TIFFTAG_IMAGEDESCRIPTION, text);
}

const DbgInterface kTable = [] {
    DbgInterface t{};
    t.open = openPage;
    t.writeRow = writeRow;
    t.close = closePage;
    t.setTag = setTag;
    return t;
}();

} // namespace

extern "C" RASTERPAGES_API const DbgInterface* GetDbgInterface() { return &kTable; }
