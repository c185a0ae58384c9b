#pragma once
// The TIFF writer table that the raster page library returns from its entry
// GetDbgInterface. Entries are fixed by index; the chart generator calls 1
// (open), 2 (write row), 3 (close) and 15 (set tag). Row writes and the close
// answer 1 when the bytes reached the file, so a full disk fails the page.
#include <cstdarg>

extern "C" {
typedef void* (*DbgOpenFn)(const char* name, int width, int height, float xres, float yres, int bitsPerPixel,
                           int compression, int photometric);
typedef int (*DbgWriteRowFn)(void* handle, const unsigned char* row, int byteCount);
typedef int (*DbgCloseFn)(void* handle);
typedef int (*DbgSetTagFn)(void* handle, int tag, va_list args);
typedef void (*DbgUnusedFn)(void);

struct DbgInterface
{
    DbgUnusedFn entry0;
    DbgOpenFn open;         // 1: handle, or null on failure
    DbgWriteRowFn writeRow; // 2: next row of the open file
    DbgCloseFn close;       // 3: 1 when the whole image was written
    DbgUnusedFn entries4to14[11];
    DbgSetTagFn setTag; // 15: only 270 (ImageDescription, one text)
};

typedef const DbgInterface* (*GetDbgInterfaceFn)(void);
}
