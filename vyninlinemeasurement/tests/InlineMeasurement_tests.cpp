// The host build of the inline measurement against the simulated proof
// server: identification, the measured Lab values, status texts, cancel,
// the bounded wait and the released connection.
#include "InlineTestSupport.h"

#include "vynconnect/VynConnect.h"
#include "vyninlinemeasurement/InlineMeasurementFiles.h"
#include "vyninlinemeasurement/VynInlineMeasurement.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <future>
#include <string>
#include <thread>

namespace {

using inlinetest::Server;

TEST(InlineMeasurementFiles, NamesOfTheReferenceChartAndTheJob)
{
    EXPECT_EQ(kInlineReferenceChartFileName, "inline-measurement-reference.it8");
    EXPECT_EQ(kInlineJobFileName, "inline-measurement-job.pdf");
}

char* c(const std::string& s) { return const_cast<char*>(s.c_str()); }

void freeLab(double** lab, int n)
{
    if (!lab)
        return;
    for (int i = 0; i < n; ++i)
        delete[] lab[i];
    delete[] lab;
}

const std::vector<std::array<double, 4>> kPatches = {
    {0, 0, 0, 0}, {100, 0, 0, 0}, {0, 100, 0, 0}, {0, 0, 100, 0}, {0, 0, 0, 100}, {40, 30, 30, 0},
};

struct IdentificationCase
{
    const char* device;
    int expected;
};

TEST(InlineIdentification, TellsTheSpectroProoferApartByItsExactName)
{
    // clang-format off
    const IdentificationCase cases[] = {
        {"SpectroProofer", -1},
        {"spectroproofer", 45},
        {"SpectroProofer ", 45},
        {"", 45},
        {"HP Z Inline", 45},
    };
    // clang-format on
    for (const auto& k : cases)
        EXPECT_EQ(GetInlineDeviceIdentification(c(k.device)), k.expected) << k.device;
    EXPECT_EQ(GetInlineDeviceIdentification(nullptr), 45);
}

std::atomic<int> gOutput{0}, gPrint{0};
void onOutput(int, void*, int, char*) { ++gOutput; }
void onPrint(int, void*, int, char*) { ++gPrint; }

TEST(InlineMeasurement, ReturnsTheMeasuredLabOfEveryStripPatch)
{
    // The job is started before its callbacks are registered, so it is held
    // until the server has their request: progress sent earlier is lost.
    Server server(true);
    const std::string it8 = server.writeFile("strips/six.it8", inlinetest::cmykStrip(kPatches));
    const std::string job = server.writeFile("jobs/chart.pdf", "%PDF-1.4\n");
    double** lab = nullptr;
    int jobId = -1;
    gOutput = gPrint = 0;
    auto run = std::async(std::launch::async, [&] {
        return inlineMeasurementWithFeedback(c(server.name()), c("Inline Epson"), c(it8), c(job), &jobId, &lab,
                                             onOutput, onPrint);
    });
    const int32_t started = inlinetest::waitForNotifications(*server.sim);
    ASSERT_GE(started, 1);
    ASSERT_TRUE(server.sim->runJobToEnd(started, 1000));
    ASSERT_EQ(run.get(), 1);
    ASSERT_NE(lab, nullptr);
    EXPECT_GE(jobId, 1);
    // Paper is light, each solid far from it; the black solid darkest of all.
    EXPECT_GT(lab[0][0], 85.0);
    for (int i = 1; i < 5; ++i)
        EXPECT_GT(std::hypot(lab[i][0] - lab[0][0], std::hypot(lab[i][1] - lab[0][1], lab[i][2] - lab[0][2])), 30.0)
            << i;
    EXPECT_LT(lab[4][0], 30.0);
    EXPECT_GT(gOutput.load(), 0);
    EXPECT_GT(gPrint.load(), 0);
    EXPECT_STREQ(getLastInlineMeasurementStatus(jobId), "job verification successed  (set by verifier)");
    // The finished job is deleted on the server and the connection released.
    EXPECT_FALSE(server.sim->ticketExists(3, jobId));
    EXPECT_EQ(VynConnect_connectionIsValid(server.name().c_str()), false);
    freeLab(lab, int(kPatches.size()));
}

TEST(InlineMeasurement, JobCarriesFifteenTolerancesOfOneHundredAndAFailedVerificationStillReadsLab)
{
    Server server(true);
    const std::string it8 = server.writeFile("strips/six.it8", inlinetest::cmykStrip(kPatches));
    const std::string job = server.writeFile("jobs/chart.pdf", "%PDF-1.4\n");
    double** lab = nullptr;
    int jobId = -1;
    auto run = std::async(std::launch::async, [&] {
        return inlineMeasurementWithFeedback(c(server.name()), c("Inline Epson"), c(it8), c(job), &jobId, &lab, nullptr,
                                             nullptr);
    });
    const int32_t started = inlinetest::waitForNotifications(*server.sim);
    ASSERT_GE(started, 1);
    // The 15 tolerances of the job, every one 100; the positions past them unused.
    for (int32_t pos = 0; pos <= 20; ++pos) {
        const auto preset = server.sim->read(3, started, "Remote/Measurement/Values/Preset", 3, pos);
        ASSERT_TRUE(preset) << pos;
        EXPECT_EQ(preset->d, pos < 15 ? 100.0 : -1.0) << pos;
    }
    // A tolerance no print can meet: the verifier reports the failure (212).
    ASSERT_TRUE(
        server.sim->write(3, started, "Remote/Measurement/Values/Preset", 0, proofsim::WireValue::ofDouble(0.0)));
    ASSERT_TRUE(server.sim->runJobToEnd(started, 1000));
    // A failed verification is a finished one: the Lab values are read.
    ASSERT_EQ(run.get(), 1);
    ASSERT_NE(lab, nullptr);
    EXPECT_GT(lab[0][0], 85.0);
    EXPECT_LT(lab[4][0], 30.0);
    EXPECT_STREQ(getLastInlineMeasurementStatus(jobId), "job's verification failed (set by verifier)");
    EXPECT_FALSE(server.sim->ticketExists(3, jobId));
    freeLab(lab, int(kPatches.size()));
}

TEST(InlineMeasurement, UnknownWorkflowFailsAndReleasesItsConnection)
{
    Server server;
    const std::string it8 = server.writeFile("strips/six.it8", inlinetest::cmykStrip(kPatches));
    const std::string job = server.writeFile("jobs/chart.pdf", "%PDF-1.4\n");
    double** lab = reinterpret_cast<double**>(0x1);
    int jobId = -7;
    EXPECT_EQ(inlineMeasurementWithFeedback(c(server.name()), c("No Such Workflow"), c(it8), c(job), &jobId, &lab,
                                            nullptr, nullptr),
              0);
    EXPECT_EQ(lab, nullptr);
    EXPECT_EQ(jobId, -7);
    EXPECT_EQ(VynConnect_connectionIsValid(server.name().c_str()), false);
}

TEST(InlineMeasurement, RefusesAStripPathLongerThanItsBuffer)
{
    Server server;
    const std::string it8 = server.writeFile("strips/six.it8", inlinetest::cmykStrip(kPatches));
    std::string longInput = (server.root / std::string(600, 'x')).string() + ".pdf";
    double** lab = nullptr;
    EXPECT_EQ(inlineMeasurement(c(server.name()), c("Inline Epson"), c(it8), c(longInput), &lab), 0);
    EXPECT_TRUE(server.sim->ticketIds(3).empty()) << "no job was made";
}

TEST(InlineMeasurement, AbortedJobEndsWithItsErrorText)
{
    Server server;
    const std::string it8 = server.writeFile("strips/six.it8", inlinetest::cmykStrip(kPatches));
    // An input file that the server cannot read aborts the job (80).
    const std::string missing = (server.root / "jobs/missing.pdf").string();
    double** lab = nullptr;
    int jobId = -1;
    EXPECT_EQ(inlineMeasurementWithFeedback(c(server.name()), c("Inline Epson"), c(it8), c(missing), &jobId, &lab,
                                            nullptr, nullptr),
              0);
    EXPECT_EQ(lab, nullptr);
    ASSERT_GE(jobId, 1);
    EXPECT_NE(std::strstr(getLastInlineMeasurementStatus(jobId), "cannot be read"), nullptr)
        << getLastInlineMeasurementStatus(jobId);
    EXPECT_EQ(VynConnect_connectionIsValid(server.name().c_str()), false);
}

TEST(InlineMeasurement, GivesUpAfterItsDeadlineInsteadOfPollingForever)
{
    Server server(true); // jobs advance only when stepped: this one never does
    setenv("VYNIM_INLINE_TIMEOUT", "1", 1);
    const std::string it8 = server.writeFile("strips/six.it8", inlinetest::cmykStrip(kPatches));
    const std::string job = server.writeFile("jobs/chart.pdf", "%PDF-1.4\n");
    double** lab = nullptr;
    int jobId = -1;
    EXPECT_EQ(inlineMeasurementWithFeedback(c(server.name()), c("Inline Epson"), c(it8), c(job), &jobId, &lab, nullptr,
                                            nullptr),
              0);
    setenv("VYNIM_INLINE_TIMEOUT", inlinetest::kMeasurementTimeout, 1);
    // The deadline of one second set above, not the tests' minute.
    EXPECT_STREQ(getLastInlineMeasurementStatus(jobId), "no measurement from the proof server within 1 seconds");
    EXPECT_EQ(VynConnect_connectionIsValid(server.name().c_str()), false);
}

TEST(InlineMeasurement, CancelEndsARunningMeasurementAndDeletesTheJob)
{
    Server server(true);
    const std::string it8 = server.writeFile("strips/six.it8", inlinetest::cmykStrip(kPatches));
    const std::string job = server.writeFile("jobs/chart.pdf", "%PDF-1.4\n");
    std::atomic<int> jobId{-1};
    int slot = -1;
    auto run = std::async(std::launch::async, [&] {
        double** lab = nullptr;
        int r = inlineMeasurementWithFeedback(c(server.name()), c("Inline Epson"), c(it8), c(job), &slot, &lab, nullptr,
                                              nullptr);
        return r;
    });
    for (int i = 0; i < 6000 && server.sim->ticketIds(3).empty(); ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    ASSERT_EQ(server.sim->ticketIds(3).size(), 1u);
    jobId = server.sim->ticketIds(3)[0];
    // The session exists once the job is started: cancel refuses until then.
    bool cancelled = false;
    for (int i = 0; i < 6000 && !(cancelled = inlineMeasurementCancel(c(server.name()), jobId, true)); ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    ASSERT_TRUE(cancelled);
    EXPECT_EQ(run.get(), 0);
    EXPECT_STREQ(getLastInlineMeasurementStatus(jobId), "job is aborted");
    EXPECT_FALSE(server.sim->ticketExists(3, jobId));
}

// The cancel is the user's (a dialog's Cancel on the window's thread): it
// returns at once, and the running measurement sends the delete on its own
// connection, here to a server that holds the reply. The reply bound is
// long, so only a cancel that does not wait for the server can return
// before the server goes.
TEST(InlineMeasurement, ACancelReturnsWhileTheServerHoldsTheDeletesReplyAndTheMeasurementSendsIt)
{
    Server server(true);
    const char* bound = std::getenv("COMPANEL_TIMEOUT_MS");
    const std::string previousBound = bound ? bound : "";
    setenv("COMPANEL_TIMEOUT_MS", "600000", 1);
    const std::string it8 = server.writeFile("strips/six.it8", inlinetest::cmykStrip(kPatches));
    const std::string job = server.writeFile("jobs/chart.pdf", "%PDF-1.4\n");
    int slot = -1;
    auto run = std::async(std::launch::async, [&] {
        double** lab = nullptr;
        return inlineMeasurementWithFeedback(c(server.name()), c("Inline Epson"), c(it8), c(job), &slot, &lab, nullptr,
                                             nullptr);
    });
    // The job's session is there once its notifications are turned on.
    const int jobId = inlinetest::waitForNotifications(*server.sim);
    ASSERT_GE(jobId, 1);
    server.sim->silenceRemote("remote.job.delete", true);
    auto cancel =
        std::async(std::launch::async, [&] { return inlineMeasurementCancel(c(server.name()), jobId, true); });
    // A limit for a failing run only: a cancel that waits for the reply
    // waits for the bound of ten minutes.
    const bool returned = cancel.wait_for(std::chrono::seconds(30)) == std::future_status::ready;
    EXPECT_TRUE(returned) << "the cancel waited for the proof server's reply";
    bool deleteAsked = false;
    const auto asked = [&] {
        for (const std::string& line : server.sim->journal())
            if (line.find("remote.job.delete") != std::string::npos)
                return true;
        return false;
    };
    for (int i = 0; i < 6000 && !(deleteAsked = asked()); ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    EXPECT_TRUE(deleteAsked) << "the measurement did not send the cancel's delete";
    EXPECT_NE(run.wait_for(std::chrono::seconds(0)), std::future_status::ready)
        << "the measurement ended before the server answered its delete";
    // The server goes: the held request fails, and both calls end.
    server.sim->stop();
    EXPECT_EQ(cancel.get(), 1);
    EXPECT_EQ(run.get(), 0);
    EXPECT_STREQ(getLastInlineMeasurementStatus(jobId), "job is aborted");
    if (previousBound.empty())
        unsetenv("COMPANEL_TIMEOUT_MS");
    else
        setenv("COMPANEL_TIMEOUT_MS", previousBound.c_str(), 1);
}

TEST(InlineMeasurement, CancelOfAJobWithoutSessionAsksNothing)
{
    Server server;
    server.sim->clearJournal();
    EXPECT_EQ(inlineMeasurementCancel(c(server.name()), 4242, true), 0);
    EXPECT_EQ(inlineMeasurementCancel(c(server.name()), 4242, false), 0);
    EXPECT_TRUE(server.sim->journal().empty());
    EXPECT_STREQ(getLastInlineMeasurementStatus(4243), "");
}

} // namespace
