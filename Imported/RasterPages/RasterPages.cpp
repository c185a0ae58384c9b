// TIFF writer table on libtiff: open a file with its image tags, write rows in
// order, set the image description, close. Pixel bytes are stored as given:
// C, M, Y, K as ink amounts and the extra inks complemented, as the charts'
// readers expect them.
#include <tiffio.h>

#include <cstdarg>
#include <cstdint>
#include <new>

#include "Imported/RasterPages/DbgInterface.h"

#define RASTERPAGES_API __attribute__((visibility("default")))

namespace {

struct Page
{
    TIFF* tif = nullptr;
    int width = 0;
    int height = 0;
    int bytesPerRow = 0;
    uint32_t nextRow = 0;
};

// Per-file handlers: a writer that a host embeds must not print, and must not
// leave process-wide libtiff handlers pointing into a library that may be
// unloaded. Failures show only as results.
int quietHandler(TIFF*, void*, const char*, const char*, va_list) { return 1; }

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
    return page;
}

int writeRow(void* handle, const unsigned char* row, int byteCount)
{
    auto* page = static_cast<Page*>(handle);
    if (!page || !row || byteCount != page->bytesPerRow || page->nextRow >= static_cast<uint32_t>(page->height))
        return -1;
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
    const bool flushed = TIFFFlush(page->tif) == 1;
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
