#pragma once
// Run-time loading of the page libraries by name: libX.so from the folder of
// this library first, then the normal search path. A test can install its own
// tables (or declare a library missing) through PageLibraryOverride.
#include <string>

struct DbgInterface;
struct PDFInterface;

class PageLibrary
{
public:
    // Loads lib<name>.so and looks up entry; both may fail (table() is null).
    PageLibrary(const char* name, const char* entry);
    ~PageLibrary();
    PageLibrary(const PageLibrary&) = delete;
    PageLibrary& operator=(const PageLibrary&) = delete;

    const void* table() const { return table_; }

private:
    void* handle_ = nullptr;
    const void* table_ = nullptr;
};

// Test seam, process-wide: when set, replaces loading.
struct PageLibraryOverride
{
    const DbgInterface* raster = nullptr; // table for "RasterPages", null: missing
    const PDFInterface* vector = nullptr; // table for "VectorPages", null: missing
};
void setPageLibraryOverride(const PageLibraryOverride* override);

// The folder holding this library (with a trailing '/'), empty if unknown.
std::string chartLibraryFolder();
