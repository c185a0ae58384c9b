// Version registration: the renderer's list of the libraries it is built
// with, handed to the host's version-registry library when that is present.
#pragma once

#include <cstdint>

namespace dotsim {

// One library of the version list; records are linked before any
// registration runs.
struct VersionRecord
{
    const char* name; // upper case
    int32_t kind;     // always 2
    int32_t build;
    const char* header; // the library's version header
    const char* stamp;  // build date "/" time of day
    const VersionRecord* next;
};

// Head of the renderer's version list (FDX, STREAMBASE, INTAKE).
const VersionRecord* versionList();

// Loads the registry library (a bare name is looked for beside the renderer
// first, then on the normal search path) and, when it exports
// "SBS_VersionRegister", registers the version list with it. The handle to
// release with releaseVersionRegistry, or null when the library is absent
// (nothing is registered then).
void* registerVersions(const char* library);
void releaseVersionRegistry(void* handle);

} // namespace dotsim
