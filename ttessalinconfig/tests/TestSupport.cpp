/*
 * Gives each test its own folder tree, logical names and environment, and takes them away again
 * afterwards. SetUp builds the tree and points the library at it; startServer then adds a running
 * proof server and redirects the configuration name to it. Teardown runs the other way: library,
 * server, then names and folders. Logical names, environment and library state belong to the whole
 * process, so whatever a test leaves set would reach the next one.
 */
#include "ttessalinconfig/tests/TestSupport.h"

#include "Imported/CommonDefsShared/LogicalNames.h"
#include "Peers/ProofServer/ProofServer.h"
#include "ttessalinconfig/ConfigLibrary.h"

#include <cstdlib>
#include <fstream>
#include <sstream>
#include <unistd.h>

namespace ttctest {

// Binary mode keeps line ends as they are, so tests can compare exact bytes. A file that cannot be
// opened reads as an empty text.
std::string slurp(const fs::path& path)
{
    std::ifstream in(path, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

void spit(const fs::path& path, const std::string& text)
{
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out << text;
}

fs::path dataDir() { return ZQ_TEST_DATA_DIR; }

void ConfigTest::SetUp()
{
    const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
    // Process number, suite and test name make the folder unique, so test programs running side by
    // side do not share one.
    const fs::path root = fs::temp_directory_path()
                          / ("ttc-" + std::to_string(::getpid()) + "-" + info->test_suite_name() + "-" + info->name());
    // An earlier process with the same number may have left its folder behind.
    fs::remove_all(root);
    dir = root / "config";
    scratch = root / "scratch";
    fs::create_directories(dir);
    fs::create_directories(scratch);
    deflognam("COMPUTERNAME", "TESTHOST");
    deflognam("ZQ_TESSALIN_TMP", (root / "tmp").c_str());
    deflognam("ZQ_DATA_TESSALIN", dir.c_str());
    deflognam("ZQ_TESSALIN_CONFIGURATION", "");
    deflognam("ZQ_Tessalin_Config_File", "");
    deflognam("ZQ_VEXARIPINDIGO_CONFIGURATION", "");
    deflognam("ZQ_DATA_DGC", "");
    deflognam("ZQ_SERVER", "");
    // No login setting: connections to a proof server fail at once.
    for (const char* n : {"KRN_LOGIN_USER", "KRN_LOGIN_DIGEST", "KRN_LOGIN_FILE"})
        ::unsetenv(n);
    ::setenv("ZQ_PLATFORM_ROOT", (root / "platform").c_str(), 1);
    ::setenv("ZQ_PRINTER_REGISTRY", (root / "printers.ini").c_str(), 1);
}

void ConfigTest::TearDown()
{
    // The library keeps one state per process, so it is put back by hand, whatever the test did
    // with it.
    auto& s = ttc::state();
    s.initCount = 0;
    s.list.reset();
    s.serverName.reset();
    // The list also covers names SetUp does not define, ZQ_DFE_PROOFNODE and TMP, in case a test
    // did.
    for (const char* n :
         {"COMPUTERNAME", "ZQ_TESSALIN_TMP", "ZQ_DATA_TESSALIN", "ZQ_TESSALIN_CONFIGURATION", "ZQ_Tessalin_Config_File",
          "ZQ_VEXARIPINDIGO_CONFIGURATION", "ZQ_DATA_DGC", "ZQ_SERVER", "ZQ_DFE_PROOFNODE", "TMP"})
        deflognam(n, nullptr);
    ::unsetenv("ZQ_PLATFORM_ROOT");
    ::unsetenv("ZQ_PRINTER_REGISTRY");
    fs::remove_all(dir.parent_path());
}

namespace {

// The server and the library's environment both take the login from these constants, so the two
// sides agree.
constexpr const char* kUser = "ttc-test";
constexpr const char* kDigest = "00112233445566778899aabbccddeeff";

} // namespace

// Needs the folders from SetUp, and must run before the library is started, which reads the names
// set here.
void ProofServerTest::startServer(const fs::path& store)
{
    ::setenv("KRN_LOGIN_USER", kUser, 1);
    ::setenv("KRN_LOGIN_DIGEST", kDigest, 1);
    proofsim::ServerConfig c;
    c.root = scratch / "server";
    fs::create_directories(c.root);
    c.loginUser = kUser;
    c.loginDigest = kDigest;
    c.persist = false;
    server = std::make_unique<proofsim::ProofServer>(c);
    server->start();
    server->seedFile(store);
    // The proof-server host comes from the configuration folder's name.
    deflognam("ZQ_TESSALIN_CONFIGURATION", ("\\\\" + server->serverName() + "\\configs").c_str());
    // The folder name now points at the server, so the local file is given by its full path.
    deflognam("ZQ_Tessalin_Config_File", (dir / "VEXAConfig.cfg").c_str());
}

void ProofServerTest::TearDown()
{
    // Init calls are counted, so End is called until the count is 0. This comes before the server
    // stops, so the library closes while the server still runs.
    while (ttc::state().initCount > 0)
        TTESSALIN_Config_End();
    if (server)
        server->stop();
    server.reset();
    ::unsetenv("KRN_LOGIN_USER");
    ::unsetenv("KRN_LOGIN_DIGEST");
    // This comes last because it deletes the folder that holds the server's root.
    ConfigTest::TearDown();
}

// Either array may be null. The texts go before the arrays that point to them.
void freeInks(int count, char** names, char** books)
{
    for (int i = 0; i < count; ++i) {
        std::free(names ? names[i] : nullptr);
        std::free(books ? books[i] : nullptr);
    }
    std::free(names);
    std::free(books);
}

// The path must stay the one SetUp puts in ZQ_PRINTER_REGISTRY.
void ConfigTest::printers(const std::string& ini) { spit(dir.parent_path() / "printers.ini", ini); }

} // namespace ttctest
