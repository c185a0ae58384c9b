// dlopen of the page libraries, own folder first.
#include "RirAreviLib/documents/PageLibrary.h"

#include <dlfcn.h>

#include <atomic>
#include <cstring>

namespace {
// Resolves a page library to its function table and keeps the library loaded as long as the
// PageLibrary object lives. The process-wide override is read first at each construction, then
// dlopen is tried; any failure leaves the table null for the caller to test.
std::atomic<const PageLibraryOverride*> gOverride{nullptr};
}

void setPageLibraryOverride(const PageLibraryOverride* override) { gOverride = override; }

std::string chartLibraryFolder()
{
    Dl_info info{};
    // The address looked up is this function's own, so dli_fname names the binary that contains
    // it.
    if (dladdr(reinterpret_cast<void*>(&chartLibraryFolder), &info) == 0 || !info.dli_fname)
        return {};
    std::string path = info.dli_fname;
    const auto slash = path.rfind('/');
    // "/opt/app/libA.so" gives "/opt/app/"; a bare file name gives an empty string, and only the
    // search path is tried.
    return slash == std::string::npos ? std::string() : path.substr(0, slash + 1);
}

PageLibrary::PageLibrary(const char* name, const char* entry)
{
    if (const PageLibraryOverride* o = gOverride.load()) {
        table_ = std::strcmp(name, "RasterPages") == 0 ? static_cast<const void*>(o->raster)
                                                       : static_cast<const void*>(o->vector);
        // handle_ stays null here, so the destructor closes nothing.
        return;
    }
    const std::string file = std::string("lib") + name + ".so";
    const std::string folder = chartLibraryFolder();
    if (!folder.empty())
        handle_ = dlopen((folder + file).c_str(), RTLD_NOW | RTLD_LOCAL);
    if (!handle_)
        handle_ = dlopen(file.c_str(), RTLD_NOW | RTLD_LOCAL);
    if (!handle_)
        return;
    // Each entry is called through its own type: a call through another
    // function type is undefined.
    void* symbol = dlsym(handle_, entry);
    if (!symbol)
        return;
    if (std::strcmp(name, "RasterPages") == 0)
        table_ = reinterpret_cast<const DbgInterface* (*)()>(symbol)();
    else
        table_ = reinterpret_cast<const PDFInterface* (*)()>(symbol)();
}

PageLibrary::~PageLibrary()
{
    // The table comes from the loaded library, so it must not be used after this.
    if (handle_)
        dlclose(handle_);
}
