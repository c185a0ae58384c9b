#include "VynTestSupport.h"

#include "cmake/testmain/ZqScratchFolders.h"

#include <cstdlib>
#include <dlfcn.h>
#include <fstream>
#include <stdexcept>

namespace fs = std::filesystem;

namespace vyntest {

namespace {
constexpr const char* kUser = "vyn-test";
constexpr const char* kDigest = "8899aabbccddeeff0011223344556677";
} // namespace

fs::path tempDir(const std::string& tag) { return zq_test_scratch::MakeFolder("vyn-" + tag + "-"); }

void prepareEnvironment()
{
    static bool done = [] {
        setenv("KRN_LOGIN_USER", kUser, 1);
        setenv("KRN_LOGIN_DIGEST", kDigest, 1);
        setenv("PROOFSIM_LOGIN_USER", kUser, 1);
        setenv("PROOFSIM_LOGIN_DIGEST", kDigest, 1);
        unsetenv("KRN_LOGIN_FILE");
        unsetenv("KRN_COMPANEL_LIBRARY");
        unsetenv("VYNCONNECT_KRN_LIBRARY");
        unsetenv("ZQ_TESSALIN_PROOFHUB");
        setenv("ZQ_PLATFORM_ROOT", tempDir("platform").c_str(), 1);
        return true;
    }();
    (void)done;
}

Server::Server(bool manualJobs)
{
    prepareEnvironment();
    root = tempDir("server");
    proofsim::ServerConfig c;
    c.root = root;
    c.loginUser = kUser;
    c.loginDigest = kDigest;
    c.manualJobs = manualJobs;
    c.stepDelay = std::chrono::milliseconds(1);
    c.persist = false;
    sim = std::make_unique<proofsim::ProofServer>(c);
    sim->start();
    sim->seedFile(fs::path(ZQ_TEST_DATA_DIR) / "store.tsv");
}

Server::~Server()
{
    sim->stop();
    sim.reset();
    std::error_code ec;
    fs::remove_all(root, ec);
}

std::string Server::printFile(const std::string& base) const
{
    fs::path p = root / base;
    std::ofstream(p) << "II*";
    return p.string();
}

Api::Api(const std::string& lib) : library(lib)
{
    prepareEnvironment();
    void* h = dlopen((std::string(ZQ_BIN_DIR) + "/" + lib).c_str(), RTLD_NOW | RTLD_LOCAL | RTLD_NODELETE);
    if (!h)
        throw std::runtime_error(dlerror());
#define VYN_API_LOOKUP(f)                                                                                              \
    f = reinterpret_cast<decltype(f)>(dlsym(h, #f));                                                                   \
    if (!f)                                                                                                            \
        throw std::runtime_error(lib + " does not export " #f);
    VYN_API_FUNCTIONS(VYN_API_LOOKUP)
#undef VYN_API_LOOKUP
}

static void* openBuild(const std::string& lib)
{
    prepareEnvironment();
    void* h = dlopen((std::string(ZQ_BIN_DIR) + "/" + lib).c_str(), RTLD_NOW | RTLD_LOCAL | RTLD_NODELETE);
    if (!h)
        throw std::runtime_error(dlerror());
    return h;
}

void* exportOf(const std::string& lib, const char* name)
{
    void* f = dlsym(openBuild(lib), name);
    if (!f)
        throw std::runtime_error(lib + " does not export " + name);
    return f;
}

bool hasExport(const std::string& lib, const char* name) { return dlsym(openBuild(lib), name) != nullptr; }

Api& desktopBuild()
{
    static Api api("libVynConnectShared.so");
    return api;
}

Api& hostBuild()
{
    static Api api("libvynconnect.so");
    return api;
}

} // namespace vyntest
