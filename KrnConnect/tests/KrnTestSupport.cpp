/*
 * Gives the tests a loaded ticket layer, a simulated server and connections between them. The
 * table is loaded once and shared, while each Server has its own temporary root and each
 * Connection its own handle. A Server must exist before a Connection is made to it, as its
 * constructor sets the login and starts the simulation.
 */
#include "KrnTestSupport.h"

#include "KrnConnect/KrnLog.h"

#include <cstdlib>
#include <ctime>
#include <dlfcn.h>
#include <fstream>
#include <random>
#include <sstream>
#include <stdexcept>

namespace fs = std::filesystem;

namespace krntest {

KrnInterface& krn()
{
    static KrnInterface* table = [] {
        // RTLD_NODELETE keeps the library mapped, so the table pointer stays valid for the whole
        // process. If this initialiser throws, the static stays unset and the next call tries
        // again.
        void* lib = dlopen((std::string(ZQ_BIN_DIR) + "/libKrnConnect.so").c_str(), RTLD_NOW | RTLD_NODELETE);
        if (!lib)
            throw std::runtime_error(dlerror());
        auto get = reinterpret_cast<KrnGetInterfaceFn>(dlsym(lib, "KrnGetInterface"));
        int version = 0;
        KrnInterface* t = get ? get(sizeof(KrnInterface), KRN_VERSION, &version) : nullptr;
        if (!t || version != KRN_VERSION)
            throw std::runtime_error("no ticket-layer table");
        return t;
    }();
    return *table;
}

void useLoginSetting(const char* user, const char* digest)
{
    setenv("KRN_LOGIN_USER", user, 1);
    setenv("KRN_LOGIN_DIGEST", digest, 1);
    unsetenv("KRN_LOGIN_FILE");
    unsetenv("KRN_COMPANEL_LIBRARY");
}

fs::path tempDir(const std::string& tag)
{
    std::random_device rd;
    fs::path p = fs::temp_directory_path() / ("krn-" + tag + "-" + std::to_string(rd()));
    fs::create_directories(p);
    return p;
}

Server::Server(bool manualJobs)
{
    useLoginSetting();
    root = tempDir("server");
    proofsim::ServerConfig c;
    c.root = root;
    c.loginUser = kUser;
    c.loginDigest = kDigest;
    c.manualJobs = manualJobs;
    c.stepDelay = std::chrono::milliseconds(2);
    sim = std::make_unique<proofsim::ProofServer>(c);
    sim->start();
}

Server::~Server()
{
    // The simulation must be stopped and destroyed before its root is deleted. The error_code
    // overload keeps a failed removal from throwing out of the destructor.
    sim->stop();
    sim.reset();
    std::error_code ec;
    fs::remove_all(root, ec);
}

Connection::Connection(const std::string& server, int32_t loginType)
{
    result = krn().ConnectEx(server.c_str(), loginType, &h);
}

Connection::~Connection()
{
    // A failed connect can leave the handle null, and then there is nothing to disconnect.
    if (h)
        krn().Disconnect(h);
}

std::string todaysLog()
{
    std::time_t t = std::time(nullptr);
    std::tm local{};
    localtime_r(&t, &local);
    // The function krn in this namespace does not hide the namespace, as lookup before :: ignores
    // functions.
    std::ifstream in(krn::buildLogFilePath(local));
    std::stringstream ss;
    ss << in.rdbuf();
    return ss.str();
}

} // namespace krntest
