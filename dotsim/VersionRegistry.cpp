// Version registration with the host's version-registry library; the
// renderer registers once, when it is loaded.
#include "dotsim/VersionRegistry.h"

#include "ZQTypes/zq_tdynamicobject.h"
#include "ZQTypes/zq_tstring.h"

#include <dlfcn.h>

#include <string>

namespace dotsim {

namespace {

#define DOTSIM_BUILD_STAMP __DATE__ "/" __TIME__

// clang-format off
constinit const VersionRecord kIntake{"INTAKE", 2, 1, "intake/intake_version.h", DOTSIM_BUILD_STAMP, nullptr};
constinit const VersionRecord kStreambase{"STREAMBASE", 2, 1, "streambase/streambase_version.h", DOTSIM_BUILD_STAMP,
                                          &kIntake};
constinit const VersionRecord kFdx{"FDX", 2, 1, "fdx/fdx_version.h", DOTSIM_BUILD_STAMP, &kStreambase};
// clang-format on

using Register = int (*)(const VersionRecord*);

// Releases the load-time registration's library when the renderer unloads.
struct LoadTimeRegistration
{
    void* handle = registerVersions("SBS_VER");
    ~LoadTimeRegistration() { releaseVersionRegistry(handle); }
};
LoadTimeRegistration gRegistration;

} // namespace

const VersionRecord* versionList() { return &kFdx; }

void* registerVersions(const char* library)
{
    if (!library || !*library)
        return nullptr;
    const std::string path = ZQ_TDynamicObject::ResolveName(ZQ_TString(library)).ToUTF8();
    void* handle = dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);
    if (!handle)
        return nullptr;
    // The printing and sorting entries are looked up as the registry
    // expects of its clients, but only registration is used.
    auto reg = reinterpret_cast<Register>(dlsym(handle, "SBS_VersionRegister"));
    (void)dlsym(handle, "SBS_VersionPrint");
    (void)dlsym(handle, "SBS_VersionSorted");
    if (reg)
        reg(versionList());
    return handle;
}

void releaseVersionRegistry(void* handle)
{
    if (handle)
        dlclose(handle);
}

} // namespace dotsim
