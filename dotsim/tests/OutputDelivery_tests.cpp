// Delivery of finished output files: page suffixes and unique names,
// copies and the move out of the cold folder, printer shares, and FTP
// upload to a peer on the loopback interface.
#include "dotsim/OutputDelivery.h"
#include "dotsim/OutputJob.h"

#include "OutputFixtures.h"

#include "Imported/CommonDefsShared/LogicalNames.h"
#include "Peers/FtpPeer/FtpPeer.h"

#include <algorithm>
#include <arpa/inet.h>
#include <cerrno>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <fstream>
#include <iterator>
#include <netinet/in.h>
#include <string>
#include <sys/socket.h>
#include <unistd.h>
#include <vector>

namespace {

namespace fs = std::filesystem;
using outputtest::LineRecorder;
using outputtest::ScratchFolder;

std::string contents(const fs::path& p)
{
    std::ifstream in(p, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

class Delivery : public ::testing::Test
{
protected:
    void SetUp() override
    {
        fs::create_directories(scratch.path() / "out" / "cold");
        std::memset(&job, 0, sizeof job);
        module = (scratch.path() / "out" / "cold" / "proof.tif").string();
        final = (scratch.path() / "out" / "proof.tif").string();
        job.outputFile = module.data();
        job.finalOutputName = final.data();
        job.outputKind = 2;
        job.toFile = 1;
        job.copyLimit = 1;
        std::ofstream(module) << "pixels";
    }
    fs::path out(const char* name) const { return scratch.path() / "out" / name; }

    ScratchFolder scratch;
    OutputJob job;
    std::string module, final;
};

} // namespace

TEST(PageRangeName, SuffixesTheRenderedPages)
{
    ScratchFolder scratch;
    const std::string dir = scratch.path().string() + "/";
    struct Case
    {
        const char* name;
        int page;
        std::vector<int> pages;
        bool duplex;
        int count;
        const char* expected;
    } cases[] = {
        {"proof.tif", 2, {2}, false, 1, "proof_3.tif"},
        {"proof.tif", 0, {0, 1, 2, 3}, false, 4, "proof_1-4.tif"},
        {"proof.tif", 0, {0, 1}, true, 1, "proof_1-2.tif"},
        {"proof_c001.tif", 1, {1}, false, 1, "proof_2.tif"}, // the unique number goes first
        {"sheet", 0, {0}, false, 1, "sheet_1.tif"},
    };
    for (const Case& c : cases) {
        char named[256] = "";
        ASSERT_EQ(dotsim::pageRangeOutputName((dir + c.name).c_str(), c.page, c.pages, named, c.duplex, "tif", c.count),
                  1)
            << c.name;
        EXPECT_EQ(std::string(named), dir + c.expected) << c.name;
    }
    // A taken name gets the next unique number.
    std::ofstream(dir + "proof_3.tif") << "taken";
    char named[256] = "";
    ASSERT_EQ(dotsim::pageRangeOutputName((dir + "proof.tif").c_str(), 2, {2}, named, false, "tif", 1), 1);
    EXPECT_EQ(std::string(named), dir + "proof_3_c001.tif");
}

TEST_F(Delivery, CopiesThenMovesEachUnderItsOwnNameAndReportsThem)
{
    dotsim::DeliveryJob request;
    request.copies = 3;
    request.pageNumbers = {0};
    LineRecorder lines;
    ASSERT_EQ(dotsim::postProcessOutput(&job, request, 0), 0);
    for (const char* name : {"proof.tif", "proof_c001.tif", "proof_c002.tif"}) {
        EXPECT_EQ(contents(out(name)), "pixels") << name;
        EXPECT_TRUE(lines.saw(out(name).string())) << name;
    }
    EXPECT_FALSE(fs::exists(module));
    EXPECT_TRUE(fs::is_directory(out("cold"))); // the cold folder stays
}

TEST_F(Delivery, ModuleMadeTheCopiesSoTheFileGoesOnce)
{
    job.copyLimit = 100000;
    dotsim::DeliveryJob request;
    request.copies = 3;
    request.pageNumbers = {0};
    ASSERT_EQ(dotsim::postProcessOutput(&job, request, 0), 0);
    EXPECT_TRUE(fs::exists(out("proof.tif")));
    EXPECT_FALSE(fs::exists(out("proof_c001.tif")));
}

TEST_F(Delivery, PagesAfterTheFirstCarryTheirNumber)
{
    dotsim::DeliveryJob request;
    request.pageNumbers = {2};
    ASSERT_EQ(dotsim::postProcessOutput(&job, request, 0), 0);
    EXPECT_EQ(contents(out("proof_3.tif")), "pixels");
}

TEST_F(Delivery, TakesOnlyTheModulesOwnFile)
{
    fs::remove(module);
    // Another job's file in the same cold folder, which a pattern would match.
    std::ofstream(out("cold") / "proof_c001.tif") << "another job";
    LineRecorder lines;
    EXPECT_EQ(dotsim::postProcessOutput(&job, dotsim::DeliveryJob{}, 0), -1);
    EXPECT_TRUE(lines.saw("Error while copying output file in post process"));
    EXPECT_EQ(contents(out("cold") / "proof_c001.tif"), "another job");
}

TEST_F(Delivery, CyanKeepsItsNameWhileUniqueNumbersGo)
{
    std::ofstream(out("proof_cyan.tif")) << "old";
    ASSERT_EQ(dotsim::deliverOutputFile(module.c_str(), out("proof_cyan.tif").c_str(), 1), 0);
    EXPECT_EQ(contents(out("proof_cyan_c001.tif")), "pixels");
    std::ofstream(module) << "again";
    ASSERT_EQ(dotsim::deliverOutputFile(module.c_str(), out("proof_c007.tif").c_str(), 1), 0);
    EXPECT_EQ(contents(out("proof.tif")), "again");
}

TEST_F(Delivery, PrinterSharesTakeTheFileOncePerDelivery)
{
    const fs::path registry = scratch.path() / "printers.ini";
    std::ofstream(registry) << "[Shared]\nshare = PROOF1\nserver = \\\\host\n[Private]\nshare =\n";
    ::setenv("ZQ_PRINTER_REGISTRY", registry.c_str(), 1);
    ::setenv("ZQ_PRINTER_SPOOL", (scratch.path() / "spool").c_str(), 1);
    job.toFile = 0;
    job.outputKind = 4;
    const std::string psFile = (scratch.path() / "out" / "cold" / "proof.ps").string();
    fs::rename(module, psFile);
    std::string psName = psFile;
    job.outputFile = psName.data();
    {
        std::strcpy(job.deviceName, "Private");
        LineRecorder lines;
        EXPECT_EQ(dotsim::postProcessOutput(&job, dotsim::DeliveryJob{}, 0), -1);
        EXPECT_TRUE(lines.saw("The printer Private has no sharename, proofing to this printer will not be succesful"));
        EXPECT_TRUE(lines.saw("Share this printer before you try again"));
        EXPECT_TRUE(fs::exists(psFile)); // stays where it is
    }
    std::strcpy(job.deviceName, "Shared");
    dotsim::DeliveryJob request;
    request.copies = 2;
    ::testing::internal::CaptureStdout();
    ASSERT_EQ(dotsim::postProcessOutput(&job, request, 0), 0);
    ::testing::internal::GetCapturedStdout();
    const fs::path queue = scratch.path() / "spool" / "__host_PROOF1";
    ASSERT_TRUE(fs::is_directory(queue));
    EXPECT_EQ(std::distance(fs::directory_iterator(queue), fs::directory_iterator()), 2);
    EXPECT_FALSE(fs::exists(psFile));
    ::unsetenv("ZQ_PRINTER_REGISTRY");
    ::unsetenv("ZQ_PRINTER_SPOOL");
}

TEST_F(Delivery, FtpUploadsEachDeliveryWithTheCredentialsInMemory)
{
    fs::create_directories(scratch.path() / "server" / "incoming");
    FtpPeer peer({(scratch.path() / "server").string(), "proofer", "pa55word"});
    ASSERT_NE(peer.port(), 0);
    job.outputTo = OUTPUT_TO_FTP;
    std::snprintf(job.ftpServer, sizeof job.ftpServer, "127.0.0.1:%d", peer.port());
    std::strcpy(job.ftpPath, "incoming");
    std::strcpy(job.ftpLogin, "proofer");
    std::strcpy(job.ftpPassword, "pa55word");
    dotsim::DeliveryJob request;
    request.copies = 2;
    deflognam("ZQ_TESSALIN_DEBUG", "1");
    LineRecorder lines;
    const int rc = dotsim::postProcessOutput(&job, request, 0);
    deflognam("ZQ_TESSALIN_DEBUG", nullptr);
    ASSERT_EQ(rc, 0);
    for (const char* name : {"proof_c001.tif", "proof_c002.tif"})
        EXPECT_EQ(contents(scratch.path() / "server" / "incoming" / name), "pixels") << name;
    EXPECT_FALSE(fs::exists(module));
    EXPECT_TRUE(lines.saw("Password : * * *"));
    for (const std::string& line : lines.lines())
        EXPECT_EQ(line.find("pa55word"), std::string::npos) << line;
    // The FTP information of the first delivery, line by line and in order.
    const std::string server = job.ftpServer;
    const std::vector<std::string> information = {
        "FTP Information: \n",
        "open connection to server : " + server + "\n",
        "Login name: proofer \n",
        "Password : * * *\n",
        "FTP file proof_c001.tif to server\n",
        "Local path :" + (scratch.path() / "out" / "cold").string() + " \n",
        "Output path on server :incoming \n",
    };
    auto line = lines.lines().begin();
    for (const std::string& text : information) {
        line = std::find_if(line, lines.lines().end(), [&text](const std::string& l) {
            return l.size() >= text.size() && l.compare(l.size() - text.size(), text.size(), text) == 0;
        });
        ASSERT_NE(line, lines.lines().end()) << text;
        ++line;
    }
    bool user = false, pass = false;
    for (const std::string& c : peer.commands()) {
        user = user || c == "USER proofer";
        pass = pass || c == "PASS ***";
    }
    EXPECT_TRUE(user);
    EXPECT_TRUE(pass);
    // No script file is left anywhere near the output.
    for (const auto& e : fs::recursive_directory_iterator(scratch.path()))
        EXPECT_EQ(e.path().filename().string().find("FTP"), std::string::npos) << e.path();
}

TEST_F(Delivery, FailedOrUnsafeUploadsAreReportedAndKeepTheFile)
{
    fs::create_directories(scratch.path() / "server");
    FtpPeer peer({(scratch.path() / "server").string(), "proofer", "right"});
    ASSERT_NE(peer.port(), 0);
    job.outputTo = OUTPUT_TO_FTP;
    std::snprintf(job.ftpServer, sizeof job.ftpServer, "127.0.0.1:%d", peer.port());
    std::strcpy(job.ftpLogin, "proofer");
    struct Case
    {
        const char* password;
        const char* path;
        const char* login;
    } cases[] = {
        {"wrong", "", "proofer"},             // refused login
        {"right", "missing", "proofer"},      // no such folder
        {"right", "", "proofer\r\nDELE x"},   // a line break in the login
        {"right\nSITE x", "", "proofer"},     // in the password
        {"right", "in\r\ncoming", "proofer"}, // in the path
    };
    for (const Case& c : cases) {
        std::strcpy(job.ftpPassword, c.password);
        std::strcpy(job.ftpPath, c.path);
        std::strcpy(job.ftpLogin, c.login);
        const size_t before = peer.commands().size();
        LineRecorder lines;
        EXPECT_EQ(dotsim::postProcessOutput(&job, dotsim::DeliveryJob{}, 0), -1) << c.login << c.path;
        EXPECT_TRUE(lines.saw("Error while uploading")) << c.login << c.path;
        EXPECT_TRUE(fs::exists(module)) << c.login << c.path;
        if (std::strpbrk(c.login, "\r\n") || std::strpbrk(c.password, "\r\n") || std::strpbrk(c.path, "\r\n")) {
            EXPECT_EQ(peer.commands().size(), before) << "no connection for " << c.login << c.path;
        }
    }
    std::strcpy(job.ftpServer, "host/../x");
    std::strcpy(job.ftpLogin, "proofer");
    std::strcpy(job.ftpPath, "");
    EXPECT_EQ(dotsim::postProcessOutput(&job, dotsim::DeliveryJob{}, 0), -1);
}

// A timed-out upload is put down to the overall limit when it ended at that
// limit, also when the transfer library's clock ended it a little early.
TEST(FtpLimits, ATimeOutAtTheOverallLimitIsTheOverallTime)
{
    using std::chrono::milliseconds;
    const struct
    {
        long overall;
        milliseconds elapsed;
        bool overallTime;
    } cases[] = {
        {2, milliseconds(2000), true},  {2, milliseconds(1999), true}, {2, milliseconds(1901), true},
        {2, milliseconds(1899), false}, {2, milliseconds(2500), true}, {3, milliseconds(1000), false},
        {3, milliseconds(2950), true},
    };
    for (const auto& c : cases) {
        dotsim::FtpLimits limits;
        limits.stall = 1;
        limits.overall = c.overall;
        EXPECT_EQ(dotsim::ranOutOfOverallTime(c.elapsed, limits), c.overallTime)
            << c.elapsed.count() << " ms of " << c.overall << " s";
    }
}

TEST(FtpLimits, DefaultsAndLogicalNames)
{
    struct Case
    {
        const char* stall;
        const char* overall;
        long expectedStall, expectedOverall;
    };
    // clang-format off
    const Case cases[] = {
        {nullptr, nullptr, 60,  3600},
        {"5",     "120",   5,   120},
        {"0",     "-3",    60,  3600}, // no limit is not a limit
        {"abc",   "",      60,  3600},
        {"7s",    "86400", 60,  86400},
    };
    // clang-format on
    for (const Case& c : cases) {
        deflognam("ZQ_TESSALIN_FTP_STALL_SECONDS", c.stall);
        deflognam("ZQ_TESSALIN_FTP_TIMEOUT_SECONDS", c.overall);
        const dotsim::FtpLimits limits = dotsim::ftpLimits();
        EXPECT_EQ(limits.stall, c.expectedStall) << (c.stall ? c.stall : "unset");
        EXPECT_EQ(limits.overall, c.expectedOverall) << (c.overall ? c.overall : "unset");
    }
    deflognam("ZQ_TESSALIN_FTP_STALL_SECONDS", nullptr);
    deflognam("ZQ_TESSALIN_FTP_TIMEOUT_SECONDS", nullptr);
}

TEST_F(Delivery, StalledUploadFailsInTimeAndKeepsTheFile)
{
    // More than the socket buffers of the connection hold.
    {
        std::ofstream big(module, std::ios::binary | std::ios::trunc);
        const std::string block(1 << 20, 'p');
        for (int i = 0; i < 4; ++i)
            big << block;
    }
    fs::create_directories(scratch.path() / "server");
    FtpPeer::Options options{(scratch.path() / "server").string(), "proofer", "right"};
    options.stallUploads = true;
    FtpPeer peer(options);
    ASSERT_NE(peer.port(), 0);
    job.outputTo = OUTPUT_TO_FTP;
    std::snprintf(job.ftpServer, sizeof job.ftpServer, "127.0.0.1:%d", peer.port());
    std::strcpy(job.ftpLogin, "proofer");
    std::strcpy(job.ftpPassword, "right");
    struct Case
    {
        const char* stall;
        const char* overall;
        const char* reason;
    } cases[] = {
        {"1", nullptr, "the server took no data for 1 seconds"},
        {nullptr, "2", "the upload did not end within 2 seconds"},
    };
    for (const Case& c : cases) {
        deflognam("ZQ_TESSALIN_FTP_STALL_SECONDS", c.stall);
        deflognam("ZQ_TESSALIN_FTP_TIMEOUT_SECONDS", c.overall);
        LineRecorder lines;
        const auto start = std::chrono::steady_clock::now();
        EXPECT_EQ(dotsim::postProcessOutput(&job, dotsim::DeliveryJob{}, 0), -1) << c.reason;
        // The reason tells which limit ended the upload; the time is only
        // shown with a failure.
        const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        std::string seen;
        for (const auto& line : lines.lines())
            seen += line;
        EXPECT_TRUE(lines.saw("Error while uploading proof_c001.tif to the FTP address 127.0.0.1:"
                              + std::to_string(peer.port()) + ": " + c.reason))
            << c.reason << " after " << seconds << " s; the lines:\n"
            << seen;
        EXPECT_EQ(fs::file_size(module), 4u << 20) << c.reason;
    }
    deflognam("ZQ_TESSALIN_FTP_STALL_SECONDS", nullptr);
    deflognam("ZQ_TESSALIN_FTP_TIMEOUT_SECONDS", nullptr);
}

TEST_F(Delivery, SeparationFilesAreEachDeliveredOrReportedInPlace)
{
    // Single-separation TIFF output: one file per output colour.
    OutputInk inks[2] = {};
    std::strcpy(inks[0].name, "Cyan");
    std::strcpy(inks[0].group, "Process");
    std::strcpy(inks[1].name, "Black");
    std::strcpy(inks[1].group, "Process");
    job.outputKind = 3;
    job.dimlightMode = 1;
    job.colourCount = 2;
    job.outputInks = inks;
    fs::remove(module);
    for (const char* name : {"proof_Cyan.tif", "proof_Black.tif"})
        std::ofstream(out("cold") / name) << name;
    dotsim::DeliveryJob request;
    request.pageNumbers = {0};
    LineRecorder lines;
    // From another folder each one is moved under its own name.
    ASSERT_EQ(dotsim::postProcessOutput(&job, request, 0), 0);
    for (const char* name : {"proof_Cyan.tif", "proof_Black.tif"}) {
        EXPECT_EQ(contents(out(name)), name);
        EXPECT_FALSE(fs::exists(out("cold") / name));
        EXPECT_TRUE(lines.saw(out(name).string())) << name;
    }
    // Written where they belong, they stay as they are and are reported.
    module = out("proof.tif").string();
    job.outputFile = module.data();
    LineRecorder inPlace;
    ASSERT_EQ(dotsim::postProcessOutput(&job, request, 0), 0);
    for (const char* name : {"proof_Cyan.tif", "proof_Black.tif"})
        EXPECT_TRUE(inPlace.saw(out(name).string())) << name;
    EXPECT_FALSE(fs::exists(out("proof_Cyan_c001.tif")));
    // A missing separation file fails the delivery.
    fs::remove(out("proof_Black.tif"));
    EXPECT_EQ(dotsim::postProcessOutput(&job, request, 0), -1);
    job.outputInks = nullptr;
}

namespace {

int connectToPeer(int port, int receiveBuffer)
{
    const int fd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (receiveBuffer > 0)
        ::setsockopt(fd, SOL_SOCKET, SO_RCVBUF, &receiveBuffer, sizeof receiveBuffer);
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_port = htons(uint16_t(port));
    a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    if (::connect(fd, reinterpret_cast<sockaddr*>(&a), sizeof a) != 0) {
        ::close(fd);
        return -1;
    }
    return fd;
}

} // namespace

// The peer serves one session at a time: a client that sends commands and
// never reads the replies must not hold it for ever, or every later
// delivery to it would wait without end.
TEST(FtpPeerSessions, AClientThatReadsNoRepliesLetsTheNextOneIn)
{
    ScratchFolder scratch;
    FtpPeer peer({(scratch.path() / "server").string(), "proofer", "right"});
    ASSERT_NE(peer.port(), 0);
    const int greedy = connectToPeer(peer.port(), 4096);
    ASSERT_GE(greedy, 0);
    ::fcntl(greedy, F_SETFL, ::fcntl(greedy, F_GETFL) | O_NONBLOCK);
    // Commands until neither side's buffers take more: the peer's replies
    // are then stuck in front of its next read.
    const std::string noop = "NOOP\r\n";
    int refusedInARow = 0;
    for (int i = 0; i < 2000000 && refusedInARow < 200; ++i) {
        if (::send(greedy, noop.data(), noop.size(), MSG_NOSIGNAL) < 0) {
            ++refusedInARow;
            ::usleep(1000);
        } else {
            refusedInARow = 0;
        }
    }
    EXPECT_EQ(refusedInARow, 200) << "the peer read every command";
    const int next = connectToPeer(peer.port(), 0);
    ASSERT_GE(next, 0);
    // Far beyond the peer's limit on a client that takes nothing.
    const timeval wait{120, 0};
    ::setsockopt(next, SOL_SOCKET, SO_RCVTIMEO, &wait, sizeof wait);
    char greeting[64] = {};
    const ssize_t n = ::recv(next, greeting, sizeof greeting - 1, 0);
    EXPECT_GT(n, 0) << "the next client was not served: " << std::strerror(errno);
    EXPECT_EQ(std::string(greeting).rfind("220 ", 0), 0u) << greeting;
    ::close(next);
    ::close(greedy);
}
