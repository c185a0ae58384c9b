#include "ProofServerTestSupport.h"

#include "Imported/PrintWorld/PrintWorld.h"

#include <lcms2.h>

#include <cstring>
#include <dlfcn.h>
#include <random>
#include <stdexcept>

namespace fs = std::filesystem;

namespace proofsim::test {

fs::path makeTempDir(const std::string& tag)
{
    std::random_device rd;
    fs::path p = fs::temp_directory_path() / ("proofsim-" + tag + "-" + std::to_string(rd()));
    fs::create_directories(p);
    return p;
}

void writeTestProfile(const fs::path& file)
{
    fs::create_directories(file.parent_path());
    cmsHPROFILE profile = cmsCreate_sRGBProfile();
    const bool saved = profile && cmsSaveProfileToFile(profile, file.c_str());
    if (profile)
        cmsCloseProfile(profile);
    if (!saved)
        throw std::runtime_error("cannot write the test profile " + file.string());
}

ServerFixture::ServerFixture(bool manualJobs, const std::function<void(ServerConfig&)>& adjust)
{
    rootDir = makeTempDir("root");
    ServerConfig c;
    c.root = rootDir;
    c.loginUser = kUser;
    c.loginDigest = kDigest;
    c.manualJobs = manualJobs;
    c.stepDelay = std::chrono::milliseconds(2);
    if (adjust)
        adjust(c);
    // The server's sheets go to a print world of the test's own.
    printworld::setFolder((rootDir / "world").string());
    server = std::make_unique<ProofServer>(c);
    server->start();
}

ServerFixture::~ServerFixture()
{
    server->stop();
    server.reset();
    printworld::setFolder(std::string());
    std::error_code ec;
    fs::remove_all(rootDir, ec);
}

const ComPanelInterface& clientLibrary()
{
    static ComPanelInterface table = [] {
        std::string path = std::string(ZQ_BIN_DIR) + "/libComPanel.so";
        void* lib = dlopen(path.c_str(), RTLD_NOW | RTLD_NODELETE);
        if (!lib)
            throw std::runtime_error(dlerror());
        auto get = reinterpret_cast<ComGetInterfaceFn>(dlsym(lib, "ComGetInterface"));
        if (!get)
            throw std::runtime_error("no ComGetInterface");
        ComPanelInterface t{};
        t.size = sizeof t;
        if (get(&t) < static_cast<int>(sizeof t))
            throw std::runtime_error("short table");
        return t;
    }();
    return table;
}

ClientSession::ClientSession(const std::string& serverName, const char* user, const char* digest, int32_t loginType)
{
    const auto& lib = clientLibrary();
    block.size = COMPANEL_LOGIN_BLOCK_SIZE;
    lib.ComInit(&block);
    std::strncpy(block.userName, user, sizeof block.userName - 1);
    std::strncpy(block.passwordDigest, digest, sizeof block.passwordDigest - 1);
    std::strncpy(block.serverName, serverName.c_str(), sizeof block.serverName - 1);
    block.port = COMPANEL_DEFAULT_PORT;
    block.loginType = loginType;
    block.flags = 16;
    loginResult = lib.login(&block);
    if (loginResult >= 0 && block.loginType >= 0)
        access = lib.ticketAccess(block.session);
    else if (loginResult >= 0)
        loginResult = block.loginType;
}

ClientSession::~ClientSession()
{
    const auto& lib = clientLibrary();
    if (ok())
        lib.logout(block.session);
    lib.exit(&block);
}

} // namespace proofsim::test
