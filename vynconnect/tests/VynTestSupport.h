// Test support: a simulated proof server seeded with a small store, the
// login setting both sides read, and the two builds of the connection
// library loaded as their callers load them.
#pragma once

#include "Peers/ProofServer/ProofServer.h"
#include "vynconnect/VynConnect.h"

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

namespace vyntest {

std::filesystem::path tempDir(const std::string& tag);

// Login setting in the environment, a fresh platform root, no local check.
void prepareEnvironment();

struct Server
{
    explicit Server(bool manualJobs = false);
    ~Server();
    std::filesystem::path root;
    std::unique_ptr<proofsim::ProofServer> sim;
    std::string name() const { return sim->serverName(); }
    // A readable print file under the server root.
    std::string printFile(const std::string& base = "chart.tif") const;
};

// clang-format off
#define VYN_API_FUNCTIONS(X) \
    X(VynConnect_init) \
    X(VynConnect_end) \
    X(VynConnect_initWithCheck) \
    X(VynConnect_connectionIsValid) \
    X(VynConnect_reset) \
    X(VynConnect_checkConnection) \
    X(VynConnect_getNbrOfConnections) \
    X(VynConnect_getVantrelVersion) \
    X(VynConnect_IsLocalProofServerInstalled) \
    X(VynConnect_StartLocalProofService) \
    X(VynConnect_StopLocalProofService) \
    X(VynConnect_getWorkflowID) \
    X(VynConnect_getOutputDeviceID) \
    X(test) \
    X(VynConnect_createJob) \
    X(VynConnect_proofJobWithExtendedFeedback) \
    X(VynConnect_getJobState) \
    X(VynConnect_getJobCanceled) \
    X(VynConnect_getJobError) \
    X(VynConnect_cancelJob) \
    X(VynConnect_deleteJob) \
    X(VynConnect_setJobToBoVerified) \
    X(VynConnect_setJobControlStrip) \
    X(VynConnect_setJobToleranceValues) \
    X(VynConnect_getJobMeasuredValues) \
    X(VynConnect_getJobMeasuredValuesLAB) \
    X(VynConnect_setJobNbrCopies) \
    X(VynConnect_getResolution) \
    X(VynConnect_resetFeedback) \
    X(VynConnect_getNbrOutputDevices) \
    X(VynConnect_getOutputDeviceAttributes) \
    X(VynConnect_getVynOption_NbrInkTypes) \
    X(VynConnect_setMediaset)
// clang-format on

// The exports of one build, looked up by name in its own library.
struct Api
{
    explicit Api(const std::string& library);
    std::string library;
#define VYN_API_MEMBER(f) decltype(&::f) f = nullptr;
    VYN_API_FUNCTIONS(VYN_API_MEMBER)
#undef VYN_API_MEMBER
};

// Any export of a build by name (exports that only one build has); throws
// when the library does not export it.
void* exportOf(const std::string& library, const char* name);
template <class F>
F exportAs(const std::string& library, const char* name)
{
    return reinterpret_cast<F>(exportOf(library, name));
}
// True when the library exports the name.
bool hasExport(const std::string& library, const char* name);

// Both builds, loaded once per process.
Api& desktopBuild();
Api& hostBuild();

} // namespace vyntest
