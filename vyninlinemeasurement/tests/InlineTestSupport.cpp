#include "InlineTestSupport.h"

#include "Imported/PrintWorld/PrintWorld.h"
#include "cmake/testmain/ZqScratchFolders.h"

#include <cstdlib>
#include <fstream>
#include <sstream>
#include <thread>

namespace fs = std::filesystem;

namespace inlinetest {

namespace {
constexpr const char* kUser = "inline-test";
constexpr const char* kDigest = "00112233445566778899aabbccddeeff";
} // namespace

fs::path tempDir(const std::string& tag) { return zq_test_scratch::MakeFolder("inline-" + tag + "-"); }

void prepareEnvironment()
{
    static bool done = [] {
        setenv("KRN_LOGIN_USER", kUser, 1);
        setenv("KRN_LOGIN_DIGEST", kDigest, 1);
        unsetenv("KRN_LOGIN_FILE");
        unsetenv("KRN_COMPANEL_LIBRARY");
        unsetenv("VYNCONNECT_KRN_LIBRARY");
        unsetenv("ZQ_TESSALIN_PROOFHUB");
        setenv("CHECK_LOCAL_PROOF_SERVER", "0", 1);
        setenv("VYNIM_INLINE_TIMEOUT", kMeasurementTimeout, 1);
        // The stand-in server writes a job's error text with its end status,
        // so an aborted job need not wait the ten seconds a real one gets.
        setenv("VYNIM_ABORT_WAIT_MS", "500", 1);
        setenv("ZQ_PLATFORM_ROOT", tempDir("platform").c_str(), 1);
        return true;
    }();
    (void)done;
}

Server::Server(bool manualJobs, double toneDrift, uint32_t seed)
{
    prepareEnvironment();
    root = fs::canonical(tempDir("server"));
    proofsim::ServerConfig c;
    c.root = root;
    c.loginUser = kUser;
    c.loginDigest = kDigest;
    c.manualJobs = manualJobs;
    c.stepDelay = std::chrono::milliseconds(1);
    c.persist = false;
    c.seed = seed;
    c.toneDrift = toneDrift;
    // What the server prints goes to a print world of this test's own, so
    // that prints of other tests and earlier runs do not age its proofers.
    printworld::setFolder((root / "world").string());
    sim = std::make_unique<proofsim::ProofServer>(c);
    sim->start();
    sim->seedFile(fs::path(ZQ_SOURCE_DIR).parent_path() / "vyninlinemeasurement/tests/data/store.tsv");
    fs::create_directories(shareRoot());
    setenv("ZQ_SHARE_ROOT", shareRoot().c_str(), 1);
}

Server::~Server()
{
    sim->stop();
    sim.reset();
    printworld::setFolder(std::string());
    std::error_code ec;
    fs::remove_all(root, ec);
}

std::string Server::writeFile(const std::string& relative, const std::string& content) const
{
    fs::path p = root / relative;
    fs::create_directories(p.parent_path());
    std::ofstream(p, std::ios::binary) << content;
    return p.string();
}

int32_t waitForNotifications(const proofsim::ProofServer& sim)
{
    // The server notes the request and enables it under one lock, and the
    // client set the job's callbacks before it asked, so a noted request is
    // one whose notifications reach the job. The bound only ends a hung test.
    const std::string prefix = "notify.enable 3 ";
    const auto end = std::chrono::steady_clock::now() + std::chrono::minutes(2);
    while (std::chrono::steady_clock::now() < end) {
        for (const std::string& line : sim.journal())
            if (line.rfind(prefix, 0) == 0)
                return std::atoi(line.c_str() + prefix.size());
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    return -1;
}

std::string cmykStrip(const std::vector<std::array<double, 4>>& patches, int inkSet)
{
    std::ostringstream s;
    s << "CGATS.17\nINK_SET " << inkSet << "\nINK_SET_NUMBERING 2\nNUMBER_OF_FIELDS 5\nBEGIN_DATA_FORMAT\n"
      << "SAMPLE_ID CMYK_C CMYK_M CMYK_Y CMYK_K\nEND_DATA_FORMAT\nNUMBER_OF_SETS " << patches.size()
      << "\nBEGIN_DATA\n";
    for (size_t i = 0; i < patches.size(); ++i)
        s << i + 1 << ' ' << patches[i][0] << ' ' << patches[i][1] << ' ' << patches[i][2] << ' ' << patches[i][3]
          << "\n";
    s << "END_DATA\n";
    return s.str();
}

} // namespace inlinetest
