// A version-registry library for the tests: remembers what was registered.
#include "dotsim/VersionRegistry.h"

#define STUB_EXPORT extern "C" __attribute__((visibility("default")))

namespace {
// Points into the list the caller registered. The stub neither copies nor frees it, so the records
// must outlive later calls to SbsVerStub_head().
const dotsim::VersionRecord* gHead = nullptr;
int gCalls = 0;
} // namespace

STUB_EXPORT int SBS_VersionRegister(const dotsim::VersionRecord* head)
{
    // A repeated registration replaces the head, while the counter adds up.
    gHead = head;
    ++gCalls;
    return 0;
}

STUB_EXPORT int SBS_VersionPrint() { return 0; }
STUB_EXPORT int SBS_VersionSorted() { return 0; }

STUB_EXPORT const dotsim::VersionRecord* SbsVerStub_head() { return gHead; }
STUB_EXPORT int SbsVerStub_calls() { return gCalls; }
