// The local proof service: which version of the proof server is installed
// on this machine, and starting and stopping its service. The host build
// (VYN_HOST_BUILD) does not know version 16.0.
#include "vynconnect/ConnectionSlots.h"
#include "vynconnect/ExportGuard.h"
#include "vynconnect/VynConnect.h"

#include "Imported/Platform/PlatformState.h"
#include "Imported/Platform/ServiceControl.h"

#include <cstring>

using namespace vyn;

namespace {

struct InstalledVersion
{
    const char* productCode;
    const char* version;
    const char* service; // nullptr: the version runs without a service
};

constexpr InstalledVersion kVersions[] = {
#ifndef VYN_HOST_BUILD
    {"5A7C1E20-3B94-4F6D-8E21-16000C0FFEE1", "16.0", "Vantrel Proof Server"},
#endif
    {"5A7C1E20-3B94-4F6D-8E21-14010C0FFEE1", "14.1", "Vantrel Proof Server"},
    {"5A7C1E20-3B94-4F6D-8E21-14000C0FFEE1", "14.0", "Vantrel Proof Server"},
    {"5A7C1E20-3B94-4F6D-8E21-12120C0FFEE1", "12.1.2", "Vantrel Proof Server"},
    {"5A7C1E20-3B94-4F6D-8E21-12010C0FFEE1", "12.1", "Vantrel Proof Server"},
    {"5A7C1E20-3B94-4F6D-8E21-12000C0FFEE1", "12.0", "Vantrel Proof Server"},
    {"5A7C1E20-3B94-4F6D-8E21-10010C0FFEE1", "10.1", "Tressel Proof Server"},
    {"5A7C1E20-3B94-4F6D-8E21-100A0C0FFEE1", "10.0.x", "Tressel Proof Server"},
    {"5A7C1E20-3B94-4F6D-8E21-07000C0FFEE1", "7.0", nullptr},
};

// The system's error for a call on a handle that was never opened.
constexpr int kErrorInvalidHandle = 6;

bool isProofServerProductInstalled(const char* code)
{
    return platform::uninstallKeyExists(platform::RegistryView::Bits32, code)
           || platform::uninstallKeyExists(platform::RegistryView::Bits64, code);
}

const InstalledVersion* installedVersion()
{
    for (const auto& v : kVersions)
        if (isProofServerProductInstalled(v.productCode))
            return &v;
    return nullptr;
}

} // namespace

extern "C" {

int VynConnect_IsLocalProofServerInstalled(char* version)
{
    return guarded("VynConnect_IsLocalProofServerInstalled", 0, [&] {
        if (version)
            version[0] = '\0';
        const InstalledVersion* v = installedVersion();
        if (!v)
            return 0;
        if (version)
            std::strcpy(version, v->version);
        return 1;
    });
}

void VynConnect_SetAllowConnectionToOldLocalProofServer(bool allow)
{
    guardedVoid("VynConnect_SetAllowConnectionToOldLocalProofServer", [&] { setAllowOldLocalProofServer(allow); });
}

int VynConnect_StartLocalProofService()
{
    return guarded("VynConnect_StartLocalProofService", -100, [&] {
        std::lock_guard<std::mutex> lock(slotMutex());
        auto manager = platform::ServiceManager::open();
        if (!manager)
            return -100;
        const InstalledVersion* v = installedVersion();
        if (!v)
            return -200;
        if (!v->service)
            return -201;
        int error = manager->start(v->service);
        if (error == platform::kServiceOk)
            return 1;
        if (error == platform::kErrorServiceAlreadyRunning)
            return 2;
        return -error;
    });
}

int VynConnect_StopLocalProofService()
{
    return guarded("VynConnect_StopLocalProofService", -100, [&] {
        std::lock_guard<std::mutex> lock(slotMutex());
        auto manager = platform::ServiceManager::open();
        if (!manager)
            return -100;
        const InstalledVersion* v = installedVersion();
        if (!v || !v->service)
            return -200;
        // A service that cannot be opened gets its stop control sent to no
        // service: the system's invalid-handle error.
        if (!manager->definition(v->service))
            return -kErrorInvalidHandle;
        int error = manager->stop(v->service);
        if (error == platform::kServiceOk || error == platform::kErrorShutdownInProgress)
            return 1;
        if (error == platform::kErrorServiceNotActive)
            return 2;
        return -error;
    });
}

} // extern "C"
