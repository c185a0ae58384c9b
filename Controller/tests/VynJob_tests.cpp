// Proof jobs: the status table, the progress ranges, the registry, and
// whole jobs against the simulated proof server: printed, cancelled, timed
// out by the watchdog (with time made to pass at once) and refused.
#include "Models/VynJob.h"

#include "ProofingTestSupport.h"

#include "AppServices/Progress.h"
#include "AppServices/TextLookup.h"
#include "Controller/VynConnectControl.h"
#include "Controller/VynWorkflow.h"
#include "Models/VynConnectionModel.h"
#include "vynconnect/VynConnect.h"

#include <QCoreApplication>
#include <boost/signals2/connection.hpp>

#include <atomic>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <unistd.h>
#include <sys/wait.h>
#include <csignal>
#include <condition_variable>
#include <filesystem>
#include <fcntl.h>
#include <fstream>
#include <mutex>
#include <thread>

namespace {

using namespace ProofingTest;

std::string localized(const char* key) { return localize(key, ""); }

// Feeds status reports as the connection library would.
void report(VynJob& job, int code, const char* text = "status text") { job.reportStatus(code, text); }

struct StatusCase
{
    const char* what;
    bool extendedFeedback;
    bool acceptPreview;
    std::vector<int> codes; // after a first report that ends nothing, which is ignored
    int state;
    const char* message; // null: the status text of the last code
    bool errorLine;
};

// A job whose extended feedback is set as the inline set-up sets it; no
// server is needed for the table.
boost::shared_ptr<VynJob> tableJob(bool extended, bool acceptPreview)
{
    boost::shared_ptr<VynJob> job(new VynJob(7, "127.0.0.1:1"));
    job->setAcceptPreview(acceptPreview);
    if (extended)
        job->setupInlineMeasurement("/nonexistent/reference.it8");
    return job;
}

class VynJobTest : public LoggedTest
{
protected:
    void TearDown() override
    {
        EXPECT_TRUE(VynJob::waitForThreads(std::chrono::seconds(60)));
        VynJob::setSleeper({});
        VynJob::setWatchdogPeriod(std::chrono::seconds(1));
        VynJob::setConnectionCheck({});
        VynConnectControl::destroy();
        QCoreApplication::processEvents();
        LoggedTest::TearDown();
    }
};

TEST_F(VynJobTest, StatusReportsBecomeStates)
{
    const std::string cancelled = localized("PROOFING WAS CANCELLED BY THE USER.");
    // clang-format off
    const StatusCase cases[] = {
        {"first report only logged",   false, false, {},          1, "",        false},
        {"processed",                  false, false, {33},        3, nullptr,   false},
        {"printed without feedback",   false, false, {49},        4, nullptr,   false},
        {"printed waits for verify",   true,  false, {49},        1, "",        false},
        {"verified",                   true,  false, {49, 211},   4, nullptr,   false},
        {"verification failed",        true,  false, {212},       4, nullptr,   false},
        {"preview accepted",           false, true,  {193},       2, nullptr,   false},
        {"preview skipped accepted",   false, true,  {195},       2, nullptr,   false},
        {"preview not accepted",       false, false, {193},       1, "",        false},
        {"cancelled on server",        false, false, {81},        8, cancelled.c_str(), false},
        {"unknown state",              false, false, {0},         5, "",        true},
        {"invalid",                    false, false, {1},         5, "",        true},
        {"type not supported",         false, false, {65},        5, "",        true},
        {"has errors",                 false, false, {80},        5, "",        true},
        {"to be deleted",              false, false, {256},       5, "",        true},
        {"in the trash",               false, false, {257},       5, "",        true},
        {"cancelled by user there",    false, false, {4096},      5, "",        true},
        {"other codes ignored",        false, false, {64, 128},   1, "",        false},
        {"final state stays",          false, false, {211, 81},   4, nullptr,   false},
        {"processed then printed",     false, false, {33, 49},    4, nullptr,   false},
        {"accepted preview stays",     false, true,  {195, 33, 80}, 2, "text of 195", false},
    };
    // clang-format on
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const std::string errorLine =
            "VynConnectModel - Proofing thread for job 7 on 127.0.0.1:1 terminated with error.\n";
        auto errorLines = [&] {
            const auto e = log->errors();
            return std::count(e.begin(), e.end(), errorLine);
        };
        const auto errorsBefore = errorLines();
        auto job = tableJob(c.extendedFeedback, c.acceptPreview);
        report(*job, 64, "first"); // a step, ignored as the first report
        EXPECT_EQ(job->state(), 1);
        std::string last;
        for (int code : c.codes) {
            last = "text of " + std::to_string(code);
            report(*job, code, last.c_str());
        }
        EXPECT_EQ(job->state(), c.state);
        if (c.message)
            EXPECT_EQ(job->message(), c.message);
        else if (c.state == 4 && c.codes.size() > 1 && c.codes.back() == 81)
            EXPECT_EQ(job->message(), "text of 211");
        else
            EXPECT_EQ(job->message(), last);
        EXPECT_EQ(errorLines() - errorsBefore, c.errorLine ? 1 : 0);
        EXPECT_EQ(job->succeeded(), c.state == 4 || (c.state == 2 && c.acceptPreview));
    }
    EXPECT_TRUE(log->hasInfo("VynConnectModel - Ignoring first log message!\n"));
    EXPECT_TRUE(log->hasInfo("VynConnectModel - 64: first\n"));
    EXPECT_TRUE(log->hasInfo("VynConnectModel - Job 7 on 127.0.0.1:1 printed - thread can be terminated.\n"));
}

// A job's first status report is ignored when it ends nothing (the start's
// 0, a job not yet classified, a step); when it is the job's end it is
// taken as any later report is, so the end is not left to the silent-server
// check two minutes later.
TEST_F(VynJobTest, TheFirstReportIsIgnoredUnlessItIsTheJobsEnd)
{
    const std::string cancelled = localized("PROOFING WAS CANCELLED BY THE USER.");
    // clang-format off
    const struct { int code; bool extendedFeedback; bool acceptPreview; int state; const char* message; } cases[] = {
        {0,    false, false, 1, ""},
        {1,    false, false, 1, ""},
        {32,   false, false, 1, ""},
        {33,   false, false, 1, ""},
        {64,   false, false, 1, ""},
        {128,  false, false, 1, ""},
        {208,  true,  false, 1, ""},
        {49,   false, false, 4, "text of 49"},
        {49,   true,  false, 1, ""},          // the verification report follows
        {211,  true,  false, 4, "text of 211"},
        {212,  true,  false, 4, "text of 212"},
        {193,  false, true,  2, "text of 193"},
        {195,  false, true,  2, "text of 195"},
        {193,  false, false, 1, ""},          // a preview that is no end here
        {81,   false, false, 8, cancelled.c_str()},
        {65,   false, false, 5, ""},
        {80,   false, false, 5, ""},
        {256,  false, false, 5, ""},
        {257,  false, false, 5, ""},
        {4096, false, false, 5, ""},
    };
    // clang-format on
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.code) + (c.extendedFeedback ? " with feedback" : "")
                     + (c.acceptPreview ? " accepting a preview" : ""));
        const std::size_t before = log->infos().size();
        auto job = tableJob(c.extendedFeedback, c.acceptPreview);
        const std::string text = "text of " + std::to_string(c.code);
        report(*job, c.code, text.c_str());
        EXPECT_EQ(job->state(), c.state);
        EXPECT_EQ(job->message(), c.message);
        const std::vector<std::string> infos = log->infos();
        ASSERT_GE(infos.size(), before + 3);
        EXPECT_EQ(infos[before + 1], "VynConnectModel - " + std::to_string(c.code) + ": " + text + "\n");
        const bool ends = c.code != 0 && c.code != 1 && c.code != 32 && c.code != 33 && c.code != 64 && c.code != 128
                          && c.code != 208;
        EXPECT_EQ(infos[before + 2], ends ? "VynConnectModel - First log message is the job's end: taken.\n"
                                          : "VynConnectModel - Ignoring first log message!\n");
        // Whatever the first was, the next report is taken.
        report(*job, 211, "second");
        if (c.state == 1)
            EXPECT_EQ(job->state(), 4);
    }
}

TEST_F(VynJobTest, ACancelEndsAJobUnlessItIsFinal)
{
    auto job = tableJob(false, false);
    job->onCancel();
    EXPECT_EQ(job->state(), 7);
    EXPECT_EQ(job->message(), localized("PROOFING WAS CANCELLED BY THE USER."));
    report(*job, 211);
    report(*job, 211);
    EXPECT_EQ(job->state(), 7); // reports change nothing in a final state

    auto printed = tableJob(false, false);
    report(*printed, 0);
    report(*printed, 211, "printed");
    printed->onCancel();
    EXPECT_EQ(printed->state(), 4);
    EXPECT_EQ(printed->message(), "printed");
}

TEST_F(VynJobTest, ProgressReportsFillTheProcessingAndPrintingRanges)
{
    Progress parent;
    parent.setValue(40);
    std::vector<std::string> texts;
    boost::signals2::scoped_connection c = parent.connectTextSet([&](const std::string& t) { texts.push_back(t); });

    auto job = tableJob(false, false);
    job->attachProgress(&parent);
    job->reportProgress(50, false);
    EXPECT_DOUBLE_EQ(parent.value(), 55.0); // processing covers 40 to 70
    job->reportProgress(101, false);
    job->reportProgress(-1, false);
    EXPECT_DOUBLE_EQ(parent.value(), 55.0);
    job->reportProgress(50, true);
    EXPECT_DOUBLE_EQ(parent.value(), 85.0); // printing covers 70 to 100
    EXPECT_EQ(texts, (std::vector<std::string>{localized("PROCESSING..."), localized("PRINTING...")}));
    job->detachProgress();
    job->reportProgress(100, true); // detached: nothing happens
    EXPECT_DOUBLE_EQ(parent.value(), 85.0);

    // With an accepted preview the processing takes the whole range, and
    // nothing counts once previewed.
    Progress second;
    second.setValue(40);
    texts.clear();
    boost::signals2::scoped_connection c2 = second.connectTextSet([&](const std::string& t) { texts.push_back(t); });
    auto previewed = tableJob(false, true);
    previewed->setPage(3);
    previewed->attachProgress(&second);
    previewed->reportProgress(50, false);
    EXPECT_DOUBLE_EQ(second.value(), 70.0);
    previewed->reportProgress(50, true); // no printing range
    EXPECT_EQ(texts, std::vector<std::string>{localizeReplace1("PROCESSING PAGE %1...", {"%1", "3"}, "")});
    report(*previewed, 0);
    report(*previewed, 193);
    previewed->reportProgress(90, false);
    EXPECT_DOUBLE_EQ(second.value(), 70.0);

    // The progress's cancel reaches the job; a preview is not final.
    second.cancel();
    EXPECT_EQ(previewed->state(), 7);
    auto running = tableJob(false, false);
    Progress third;
    running->attachProgress(&third);
    third.cancel();
    EXPECT_EQ(running->state(), 7);
}

TEST_F(VynJobTest, CallbacksFindTheirJobInTheRegistry)
{
    auto connection = VynConnectionModelPtr();
    boost::shared_ptr<VynWorkflow> workflow(new VynWorkflow(connection, "no such workflow"));
    boost::shared_ptr<VynJob> job = VynConnectModel::instance().createJob(workflow, 41);
    ASSERT_TRUE(job);
    EXPECT_EQ(VynConnectModel::instance().findJob(41, ""), job);
    // A live job that is not closed keeps its id.
    EXPECT_FALSE(VynConnectModel::instance().createJob(workflow, 41));

    int code = 33;
    char text[] = "processed";
    char server[] = "";
    onJobStatus(41, &code, text, server);
    onJobStatus(41, &code, text, server);
    EXPECT_EQ(job->state(), 3);

    char other[] = "elsewhere";
    onJobStatus(41, &code, text, other);
    EXPECT_TRUE(log->hasError("VynConnectModel - Log callback: no handle for job 41 on elsewhere\n"));
    onJobProgress(42, nullptr, 10, server);
    EXPECT_TRUE(log->hasError("VynConnectModel - Progress callback: no handle for job 42\n"));

    // The registry never keeps a job alive.
    job.reset();
    EXPECT_FALSE(VynConnectModel::instance().findJob(41, ""));
    EXPECT_TRUE(VynConnectModel::instance().createJob(workflow, 41));
}

// Whole jobs on the simulated server, which runs them only when told.
class ServerJobTest : public VynJobTest
{
protected:
    void SetUp() override
    {
        VynJobTest::SetUp();
        server = std::make_unique<ProofServerPeer>(0, true);
        ASSERT_TRUE(VynConnectControl::create(server->name()));
        workflow = VynConnectControl::makeTemporaryWorkflow(VynConnectionModel::instance(), "Sim Proofer 24",
                                                            DeviceWorkflowSettings());
        ASSERT_TRUE(workflow);
        chart = (server->root() / "chart.tif").string();
        std::ofstream(chart, std::ios::binary) << "II*\0 a small file the server takes for a TIFF";
    }
    void TearDown() override
    {
        job.reset();
        workflow.reset();
        VynJobTest::TearDown();
        server.reset();
    }
    // A job for a copy of the chart, started with its progress.
    void start(Progress& progress, bool acceptPreview = false)
    {
        prepare(progress, acceptPreview);
        VynJob::startThreads(job);
    }
    // The same job, its threads not yet started.
    void prepare(Progress& progress, bool acceptPreview = false)
    {
        copy = chart + ".job" + std::to_string(++copies) + ".tif";
        std::filesystem::copy_file(chart, copy, std::filesystem::copy_options::overwrite_existing);
        const int id = workflow->createJob(copy, 1, false, 0, 0.0);
        ASSERT_GE(id, 0);
        job = VynConnectModel::instance().createJob(workflow, id);
        ASSERT_TRUE(job);
        job->setAcceptPreview(acceptPreview);
        job->setChartFile(copy);
        job->attachProgress(&progress);
        m_finished = job->connectFinished([this] { ++finishedCount; });
    }
    // Processes the GUI thread's events until the end was announced, then a
    // while longer to see whether it comes twice.
    void waitForEnd()
    {
        for (int i = 0; i < 1200 && finishedCount == 0; ++i) {
            QCoreApplication::processEvents();
            std::this_thread::sleep_for(std::chrono::milliseconds(50));
        }
        ASSERT_TRUE(VynJob::waitForThreads(std::chrono::seconds(60)));
        for (int i = 0; i < 5; ++i) {
            QCoreApplication::processEvents();
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
        }
    }
    // The server has turned the job's notifications on.
    bool notificationsOn() const
    {
        const std::string line = "notify.enable 3 " + std::to_string(job->jobId());
        for (int k = 0; k < 2400; ++k) {
            for (const std::string& l : server->sim().journal())
                if (l.rfind(line, 0) == 0)
                    return true;
            std::this_thread::sleep_for(std::chrono::milliseconds(25));
        }
        return false;
    }

    // Steps the job on the server until its caller is told it finished.
    bool stepUntilFinished()
    {
        for (int step = 0; step < 40 && finishedCount == 0; ++step) {
            if (!server->sim().stepJob(job->jobId()))
                return false;
            for (int i = 0; i < 20 && finishedCount == 0; ++i) {
                QCoreApplication::processEvents();
                std::this_thread::sleep_for(std::chrono::milliseconds(5));
            }
        }
        return true;
    }

    std::unique_ptr<ProofServerPeer> server;
    boost::shared_ptr<VynWorkflow> workflow;
    boost::shared_ptr<VynJob> job;
    std::string chart;
    std::string copy;
    int copies = 0;
    int finishedCount = 0;

private:
    boost::signals2::scoped_connection m_finished;
};

TEST_F(ServerJobTest, APrintedJobEndsOnceAndCleansUp)
{
    Progress progress;
    start(progress);
    ASSERT_TRUE(notificationsOn());
    ASSERT_TRUE(server->sim().runJobToEnd(job->jobId()));
    waitForEnd();
    EXPECT_EQ(finishedCount, 1);
    EXPECT_EQ(job->state(), 4) << job->message();
    EXPECT_TRUE(job->succeeded());
    EXPECT_DOUBLE_EQ(progress.value(), 100.0);
    // The job's own copy is gone, the caller's chart stays, the ticket too.
    EXPECT_FALSE(std::filesystem::exists(copy));
    EXPECT_TRUE(std::filesystem::exists(chart));
    EXPECT_TRUE(job->isClosed());
    EXPECT_FALSE(server->sim().ticketExists(3, job->jobId()));
}

// The watchdog's wait between its looks, made longer than any wait of the
// tests, so that a job's threads can only go before it when the job's end
// wakes them.
void lengthenTheWatchdogsWait() { VynJob::setWatchdogPeriod(std::chrono::minutes(10)); }

// The program's end waits for the job threads (at most a few seconds) and
// a job's end wakes them: right after a print that wait is short.
TEST_F(ServerJobTest, TheThreadsOfAnEndedJobGoAtOnce)
{
    lengthenTheWatchdogsWait();
    Progress progress;
    start(progress);
    ASSERT_TRUE(notificationsOn());
    ASSERT_TRUE(server->sim().runJobToEnd(job->jobId()));
    for (int i = 0; i < 12000 && finishedCount == 0; ++i) {
        QCoreApplication::processEvents();
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    ASSERT_EQ(finishedCount, 1);
    ASSERT_TRUE(VynJob::waitForThreads(std::chrono::seconds(60))) << "the job threads outlived the printed job";
    EXPECT_EQ(job->state(), 4);

    // A cancel while the watchdog waits.
    Progress second;
    start(second);
    ASSERT_TRUE(notificationsOn());
    second.cancel();
    ASSERT_TRUE(VynJob::waitForThreads(std::chrono::seconds(60))) << "the job threads outlived the cancelled job";
    EXPECT_EQ(job->state(), 7);
}

// An accepted preview ends the job for its caller while the server goes on
// to print the job's copy: the threads follow it to that end, clean up and
// go, and the job stays ended at its preview.
TEST_F(ServerJobTest, AJobEndedAtItsAcceptedPreviewIsFollowedToThePrintAndCleanedUp)
{
    lengthenTheWatchdogsWait();
    Progress progress;
    start(progress, true);
    ASSERT_TRUE(notificationsOn());
    ASSERT_TRUE(stepUntilFinished());
    ASSERT_EQ(finishedCount, 1);
    EXPECT_EQ(job->state(), 2);
    EXPECT_TRUE(job->succeeded());
    // The server still prints from the copy and its ticket.
    EXPECT_TRUE(std::filesystem::exists(copy));
    EXPECT_TRUE(server->sim().ticketExists(3, job->jobId()));

    ASSERT_TRUE(server->sim().runJobToEnd(job->jobId()));
    ASSERT_TRUE(VynJob::waitForThreads(std::chrono::seconds(60))) << "the job threads outlived the job's print";
    QCoreApplication::processEvents();
    EXPECT_EQ(finishedCount, 1);
    EXPECT_EQ(job->state(), 2);
    EXPECT_TRUE(job->succeeded());
    EXPECT_FALSE(std::filesystem::exists(copy));
    EXPECT_FALSE(server->sim().ticketExists(3, job->jobId()));
    EXPECT_TRUE(job->isClosed());
    EXPECT_TRUE(log->hasInfo("VynConnectModel - Job " + std::to_string(job->jobId()) + " on " + server->name()
                             + " ended on the server with status 49 after its accepted preview.\n"));
    // A cancel after that end changes nothing.
    progress.cancel();
    EXPECT_EQ(job->state(), 2);
}

// The program's end lets go of a job its caller is done with while the
// server has not printed it yet: the threads go at once, and the server
// still prints it from its ticket and copy. A job still under way is kept.
TEST_F(ServerJobTest, TheProgramsEndLetsGoOfAJobTheServerStillPrints)
{
    lengthenTheWatchdogsWait();
    Progress running;
    start(running);
    ASSERT_TRUE(notificationsOn());
    const boost::shared_ptr<VynJob> underWay = job;
    Progress progress;
    start(progress, true);
    ASSERT_TRUE(notificationsOn());
    ASSERT_TRUE(stepUntilFinished());
    ASSERT_EQ(finishedCount, 1);
    ASSERT_EQ(job->state(), 2);

    VynConnectModel::instance().letGoOfJobs();
    // The job under way keeps its two threads; the previewed one's are gone.
    EXPECT_FALSE(VynJob::waitForThreads(std::chrono::milliseconds(300)));
    EXPECT_EQ(underWay->state(), 1);
    underWay->onCancel();
    ASSERT_TRUE(VynJob::waitForThreads(std::chrono::seconds(60))) << "the job threads outlived the cancelled job";
    EXPECT_EQ(job->state(), 2);
    EXPECT_TRUE(job->succeeded());
    EXPECT_FALSE(job->isClosed());
    EXPECT_TRUE(std::filesystem::exists(copy));
    EXPECT_TRUE(server->sim().ticketExists(3, job->jobId()));
    EXPECT_TRUE(log->hasInfo("VynJob - Job " + std::to_string(job->jobId()) + " on " + server->name()
                             + ": let go while the server still prints it.\n"));
    // The server prints it all the same; the job changes no more.
    ASSERT_TRUE(server->sim().runJobToEnd(job->jobId()));
    EXPECT_EQ(job->state(), 2);
    QCoreApplication::processEvents();
    EXPECT_EQ(finishedCount, 1);
}

TEST_F(ServerJobTest, CancellingThroughTheProgressAbortsTheJobOnTheServer)
{
    Progress progress;
    start(progress);
    ASSERT_TRUE(notificationsOn());
    progress.cancel();
    waitForEnd();
    EXPECT_EQ(finishedCount, 1);
    EXPECT_EQ(job->state(), 7);
    EXPECT_EQ(job->message(), localized("PROOFING WAS CANCELLED BY THE USER."));
    bool aborted = false;
    for (const auto& line : server->sim().journal())
        aborted = aborted || line.find("remote.job.abort") != std::string::npos;
    EXPECT_TRUE(aborted);
    EXPECT_FALSE(server->sim().ticketExists(3, job->jobId()));
}

// A cancel that comes before the proof thread waits for the job's states
// (here before the thread starts; in use while it submits the job) still
// aborts the job on the server, once, and its end is told once.
TEST_F(ServerJobTest, ACancelBeforeTheProofThreadWaitsStillAbortsTheJobOnTheServer)
{
    Progress progress;
    prepare(progress);
    progress.cancel();
    EXPECT_EQ(job->state(), 7);
    VynJob::startThreads(job);
    waitForEnd();
    EXPECT_EQ(finishedCount, 1);
    EXPECT_EQ(job->state(), 7);
    EXPECT_EQ(job->message(), localized("PROOFING WAS CANCELLED BY THE USER."));
    int aborts = 0;
    for (const auto& line : server->sim().journal())
        aborts += line.find("remote.job.abort") != std::string::npos;
    EXPECT_EQ(aborts, 1);
    EXPECT_FALSE(server->sim().ticketExists(3, job->jobId()));
    EXPECT_FALSE(log->hasError("VynJob - Job " + std::to_string(job->jobId()) + " on " + server->name()
                               + ": finished without receiving event.\n"));
}

TEST_F(ServerJobTest, TheWatchdogTimesOutASilentJobOnALostConnection)
{
    // Time passes at once; the connection answers twice, then not.
    VynJob::setSleeper([](std::chrono::milliseconds) { std::this_thread::yield(); });
    std::atomic<int> checks{0};
    VynJob::setConnectionCheck([&](const std::string&) { return ++checks <= 2; });
    Progress progress;
    start(progress);
    waitForEnd();
    EXPECT_EQ(finishedCount, 1);
    EXPECT_EQ(job->state(), 6);
    EXPECT_EQ(job->message(),
              localizeReplace1("THE CONNECTION TO THE PROOF SERVER %1 WAS LOST.", {"%1", server->name()}, ""));
    EXPECT_EQ(checks.load(), 3); // checked again after each further silence
    size_t validations = 0;
    for (const auto& line : log->infos())
        validations += line.find(": validating connection.") != std::string::npos;
    EXPECT_EQ(validations, 3u);
    EXPECT_TRUE(log->hasError("VynConnectModel - job " + std::to_string(job->jobId()) + " on " + server->name()
                              + ": Calling time-out.\n"));
    // A timed-out job keeps its ticket.
    EXPECT_TRUE(server->sim().ticketExists(3, job->jobId()));
    EXPECT_FALSE(job->isClosed());
}

// Watchdog seconds that pass at once up to a count and then stand still
// until released, with the connection checks counted; shared with the
// watchdog thread, which may still be in a second when the test ends.
struct HeldSilence
{
    explicit HeldSilence(int seconds) : until(seconds) {}
    void install(const std::shared_ptr<HeldSilence>& self)
    {
        VynJob::setSleeper([self](std::chrono::milliseconds d) {
            if (d != std::chrono::milliseconds(1000))
                return;
            std::unique_lock<std::mutex> lock(self->lock);
            if (self->seconds < self->until) {
                ++self->seconds;
                self->changed.notify_all();
                return;
            }
            self->changed.wait(lock, [&self] { return self->released; });
        });
        VynJob::setConnectionCheck([self](const std::string&) {
            ++self->checks;
            return true;
        });
    }
    // Whether the count was reached before the job ended (within a minute).
    bool reached(const VynJob& job)
    {
        std::unique_lock<std::mutex> lock(this->lock);
        for (int i = 0; i < 1200 && seconds < until && job.state() < 4; ++i)
            changed.wait_for(lock, std::chrono::milliseconds(50));
        return seconds == until;
    }
    void release()
    {
        std::lock_guard<std::mutex> g(lock);
        released = true;
        changed.notify_all();
    }

    const int until;
    std::mutex lock;
    std::condition_variable changed;
    int seconds = 0;
    bool released = false;
    std::atomic<int> checks{0};
};

// A server that answers may print a long job: a job it stays silent about
// through several periods of 121 seconds goes on, its connection checked
// every eleventh silent second, and ends as the server or the user ends it.
TEST_F(ServerJobTest, ASilentJobOnALiveConnectionGoesOnUntilTheServerOrTheUserEndsIt)
{
    const std::string cancelled = localized("PROOFING WAS CANCELLED BY THE USER.");
    const struct
    {
        const char* what;
        bool userCancels;
        int state;
    } cases[] = {{"the server prints it", false, 4}, {"the user cancels it", true, 7}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        finishedCount = 0;
        const int silentSeconds = 3 * 121 + 5;
        auto silence = std::make_shared<HeldSilence>(silentSeconds);
        silence->install(silence);
        Progress progress;
        start(progress);
        ASSERT_TRUE(notificationsOn());
        const bool reached = silence->reached(*job);
        if (!reached)
            silence->release();
        ASSERT_TRUE(reached);
        QCoreApplication::processEvents();
        EXPECT_EQ(job->state(), 1) << job->message();
        EXPECT_EQ(finishedCount, 0);
        EXPECT_EQ(silence->checks.load(), silentSeconds / 11);
        EXPECT_FALSE(log->hasError("VynConnectModel - job " + std::to_string(job->jobId()) + " on " + server->name()
                                   + ": Calling time-out.\n"));

        if (c.userCancels)
            progress.cancel();
        else
            EXPECT_TRUE(server->sim().runJobToEnd(job->jobId()));
        for (int i = 0; i < 1200 && job->state() < 4; ++i)
            std::this_thread::sleep_for(std::chrono::milliseconds(50));
        silence->release();
        waitForEnd();
        EXPECT_EQ(finishedCount, 1);
        EXPECT_EQ(job->state(), c.state) << job->message();
        EXPECT_EQ(job->succeeded(), !c.userCancels);
        if (c.userCancels) {
            EXPECT_EQ(job->message(), cancelled);
            bool aborted = false;
            for (const auto& line : server->sim().journal())
                aborted = aborted || line.find("remote.job.abort") != std::string::npos;
            EXPECT_TRUE(aborted);
        }
        EXPECT_FALSE(server->sim().ticketExists(3, job->jobId()));
        VynJob::setSleeper({});
        VynJob::setConnectionCheck({});
    }
}

// A job is timed out, with the time-out's own text, where its connection is
// gone when it has been silent for 121 seconds (or a further 121); found
// gone at one of the quick checks between, it ends as a lost connection.
TEST_F(ServerJobTest, ASilentJobWhoseConnectionIsGoneAtItsTimeOutCheckTimesOut)
{
    const std::string timeOut = localized("TIME-OUT WHILE WAITING FOR FEEDBACK FROM THE VANTREL PROOF SERVER.");
    const std::string lost =
        localizeReplace1("THE CONNECTION TO THE PROOF SERVER %1 WAS LOST.", {"%1", server->name()}, "");
    // clang-format off
    const struct { const char* what; int goneAtCheck; int seconds; const std::string& message; } cases[] = {
        {"gone at the first time-out check",  11, 121, timeOut},
        {"gone at the second time-out check", 22, 242, timeOut},
        {"gone at the quick check after it",  12, 132, lost},
    };
    // clang-format on
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        finishedCount = 0;
        auto seconds = std::make_shared<std::atomic<int>>(0);
        VynJob::setSleeper([seconds](std::chrono::milliseconds d) {
            if (d == std::chrono::milliseconds(1000))
                ++*seconds;
            std::this_thread::yield();
        });
        auto checks = std::make_shared<std::atomic<int>>(0);
        VynJob::setConnectionCheck([checks, gone = c.goneAtCheck](const std::string&) { return ++*checks < gone; });
        Progress progress;
        start(progress);
        waitForEnd();
        EXPECT_EQ(finishedCount, 1);
        EXPECT_EQ(job->state(), 6);
        EXPECT_EQ(job->message(), c.message);
        EXPECT_EQ(seconds->load(), c.seconds);
        EXPECT_EQ(checks->load(), c.goneAtCheck);
        EXPECT_TRUE(log->hasError("VynConnectModel - job " + std::to_string(job->jobId()) + " on " + server->name()
                                  + ": Calling time-out.\n"));
        // A timed-out job keeps its ticket.
        EXPECT_TRUE(server->sim().ticketExists(3, job->jobId()));
        EXPECT_FALSE(job->isClosed());
    }
}

// The watchdog's quick look is the connection library's own check, which
// asks the server: a job on a server that was ended is told so at its first
// look, after ten silent seconds.
TEST_F(ServerJobTest, AJobOnAServerThatWentAwayIsToldAtTheFirstLook)
{
    // The watchdog's seconds pass at once, but only from the server's end on.
    auto seconds = std::make_shared<std::atomic<int>>(0);
    auto ended = std::make_shared<std::atomic<bool>>(false);
    VynJob::setSleeper([seconds, ended](std::chrono::milliseconds d) {
        while (!*ended)
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        if (d == std::chrono::milliseconds(1000))
            ++*seconds;
        std::this_thread::yield();
    });
    // Released on every way out of the test too, so a failed step does not
    // leave the job's threads sleeping.
    const struct Release
    {
        std::shared_ptr<std::atomic<bool>> flag;
        ~Release() { *flag = true; }
    } release{ended};
    Progress progress;
    start(progress);
    ASSERT_TRUE(notificationsOn());
    const std::string name = server->name();
    server->stop();
    *ended = true;
    waitForEnd();
    EXPECT_EQ(finishedCount, 1);
    EXPECT_EQ(job->state(), 6);
    EXPECT_EQ(job->message(), localizeReplace1("THE CONNECTION TO THE PROOF SERVER %1 WAS LOST.", {"%1", name}, ""));
    EXPECT_EQ(seconds->load(), 11);
    EXPECT_TRUE(log->hasInfo("VynConnectModel - job " + std::to_string(job->jobId()) + " on " + name
                             + ": validating connection.\n"));
}

TEST_F(ServerJobTest, AJobWhoseEndWasNeverReportedTakesTheServersStatus)
{
    // Reports that never arrive: the job's callbacks are turned off before
    // the server runs it. The watchdog's seconds pass quickly, but only once
    // the server has run the job, as beside a server that prints within its
    // two minutes however slowly this machine runs the test; the connection
    // answers.
    auto ran = std::make_shared<std::atomic<bool>>(false);
    VynJob::setSleeper([ran](std::chrono::milliseconds) {
        while (!*ran)
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    });
    // Released on every way out of the test too, so a failed step does not
    // leave the job's threads sleeping.
    const struct Release
    {
        std::shared_ptr<std::atomic<bool>> flag;
        ~Release() { *flag = true; }
    } release{ran};
    Progress progress;
    start(progress);
    ASSERT_TRUE(notificationsOn());
    VynConnect_resetCallBacks(job->jobId(), server->name().c_str());
    ASSERT_TRUE(server->sim().runJobToEnd(job->jobId()));
    *ran = true;
    waitForEnd();
    EXPECT_EQ(finishedCount, 1);
    EXPECT_EQ(job->state(), 4);
    EXPECT_TRUE(log->hasInfo("VynConnectModel - job " + std::to_string(job->jobId()) + " on " + server->name()
                             + ": status 49 on the server without a report.\n"));
    // Found by the look of each second before any report came, not at the
    // connection check after two silent minutes.
    for (const auto& line : log->infos())
        EXPECT_EQ(line.find(": validating connection."), std::string::npos) << line;
}

// Watchdog seconds that wait for a go before the first one, then pass at
// once up to a count and stand still there until released.
struct GatedSeconds
{
    explicit GatedSeconds(int holdAt) : holdAt(holdAt) {}
    void install(const std::shared_ptr<GatedSeconds>& self)
    {
        VynJob::setSleeper([self](std::chrono::milliseconds d) {
            if (d != std::chrono::milliseconds(1000))
                return;
            std::unique_lock<std::mutex> lock(self->lock);
            self->changed.wait(lock, [&self] { return self->open; });
            if (self->seconds == self->holdAt)
                self->changed.wait(lock, [&self] { return self->released; });
            ++self->seconds;
            self->changed.notify_all();
        });
    }
    void go()
    {
        std::lock_guard<std::mutex> g(lock);
        open = true;
        changed.notify_all();
    }
    bool held()
    {
        std::unique_lock<std::mutex> lock(this->lock);
        return changed.wait_for(lock, std::chrono::seconds(60), [this] { return seconds == holdAt; });
    }
    void release()
    {
        std::lock_guard<std::mutex> g(lock);
        open = released = true;
        changed.notify_all();
    }
    const int holdAt;
    std::mutex lock;
    std::condition_variable changed;
    int seconds = 0;
    bool open = false;
    bool released = false;
};

// A job the server fails is told so by the report that brings the failure,
// whether that is the job's first status report or a later one: the race
// between the server's failure and its first report is decided here both
// ways. The watchdog's seconds never pass until the end has been told, so
// neither its look at the job's status nor a connection check can be what
// ended the job.
TEST_F(ServerJobTest, AFailureIsToldByTheReportThatBringsItFirstOrLater)
{
    // clang-format off
    const struct { const char* what; bool firstReport; } cases[] = {
        {"the failure is the job's first report", true},
        {"the failure follows the job's first report", false},
    };
    // clang-format on
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        finishedCount = 0;
        auto seconds = std::make_shared<GatedSeconds>(0);
        seconds->install(seconds);
        std::atomic<int> checks{0};
        VynJob::setConnectionCheck([&checks](const std::string&) {
            ++checks;
            return true;
        });
        // Released on every way out, so a failed step leaves no thread
        // sleeping.
        const struct Release
        {
            std::shared_ptr<GatedSeconds> seconds;
            ~Release() { seconds->release(); }
        } release{seconds};
        const std::size_t linesBefore = log->infos().size();
        Progress progress;
        start(progress);
        ASSERT_TRUE(notificationsOn());
        const std::string id = std::to_string(job->jobId());
        auto logged = [&](const std::string& line) {
            const std::vector<std::string> infos = log->infos();
            return std::find(infos.begin() + static_cast<std::ptrdiff_t>(linesBefore), infos.end(), line)
                   != infos.end();
        };
        auto seen = [&](const std::string& line) {
            for (int i = 0; i < 2400 && !logged(line); ++i)
                std::this_thread::sleep_for(std::chrono::milliseconds(25));
            return logged(line);
        };
        std::string reason;
        if (c.firstReport) {
            std::filesystem::remove(copy); // an input the server cannot read
            ASSERT_TRUE(server->sim().stepJob(job->jobId()));
            reason = "Input file '" + copy + "' cannot be read";
        } else {
            // The job is recognised (its first report, ignored) and fails
            // later, when its input is gone at its output.
            ASSERT_TRUE(server->sim().stepJob(job->jobId()));
            ASSERT_TRUE(seen("VynConnectModel - Ignoring first log message!\n"));
            std::filesystem::remove(copy);
            ASSERT_TRUE(server->sim().runJobToEnd(job->jobId()));
            reason = "Output failed: '" + std::filesystem::weakly_canonical(copy).string()
                     + "' cannot be read: " + std::strerror(ENOENT);
        }
        for (int i = 0; i < 1200 && finishedCount == 0; ++i) {
            QCoreApplication::processEvents();
            std::this_thread::sleep_for(std::chrono::milliseconds(50));
        }
        EXPECT_EQ(finishedCount, 1);
        EXPECT_EQ(job->state(), 5) << job->message();
        EXPECT_EQ(job->message(), reason);
        EXPECT_TRUE(seen("VynConnectModel - 80: job has errors\n"));
        EXPECT_EQ(logged("VynConnectModel - First log message is the job's end: taken.\n"), c.firstReport);
        EXPECT_EQ(logged("VynConnectModel - Ignoring first log message!\n"), !c.firstReport);
        // Told before a single watchdog second passed.
        {
            std::lock_guard<std::mutex> g(seconds->lock);
            EXPECT_EQ(seconds->seconds, 0);
        }
        EXPECT_EQ(checks.load(), 0);
        seconds->release();
        ASSERT_TRUE(VynJob::waitForThreads(std::chrono::seconds(60)));
        QCoreApplication::processEvents();
        EXPECT_EQ(finishedCount, 1) << "told once";
        const std::string fromThePoll =
            "VynConnectModel - job " + id + " on " + server->name() + ": status 80 on the server without a report.\n";
        EXPECT_FALSE(logged(fromThePoll));
        job.reset();
    }
}

// While the server is silent about a job, its progress says that it waits
// and for which server; once the server is heard again, the step's own text
// is back.
TEST_F(ServerJobTest, ASilentJobsProgressSaysItWaitsForTheProofServer)
{
    Progress parent;
    std::vector<std::string> texts;
    std::mutex textsLock;
    boost::signals2::scoped_connection c = parent.connectTextSet([&](const std::string& t) {
        std::lock_guard<std::mutex> g(textsLock);
        texts.push_back(t);
    });
    auto silence = std::make_shared<HeldSilence>(5);
    silence->install(silence);
    start(parent);
    ASSERT_TRUE(notificationsOn());
    const bool reached = silence->reached(*job);
    if (!reached)
        silence->release();
    ASSERT_TRUE(reached);
    // The watchdog shows the text right after its fifth silent second.
    const std::string waiting = localized("PROCESSING...") + " (waiting for the proof server " + server->name() + ")";
    bool shown = false;
    for (int i = 0; i < 2400 && !shown; ++i) {
        {
            std::lock_guard<std::mutex> g(textsLock);
            shown = !texts.empty() && texts.back() == waiting;
        }
        if (!shown)
            std::this_thread::sleep_for(std::chrono::milliseconds(25));
    }
    EXPECT_TRUE(shown);
    EXPECT_EQ(job->state(), 1);
    // From here on the watchdog's seconds are real ones again.
    VynJob::setSleeper({});
    silence->release();
    ASSERT_TRUE(server->sim().runJobToEnd(job->jobId()));
    waitForEnd();
    EXPECT_EQ(job->state(), 4);
    std::lock_guard<std::mutex> g(textsLock);
    ASSERT_FALSE(texts.empty());
    EXPECT_EQ(texts.back(), localized("PRINTING..."));
    EXPECT_EQ(std::count(texts.begin(), texts.end(), waiting), 1);
}

// A server stopped before the job's first report: each look at the job's
// status waits out the client's reply time-out, and those seconds count as
// silent ones, so the quick look at the connection comes after about ten
// seconds of silence, not after ten such waits.
TEST_F(VynJobTest, TheLooksAtAStoppedServerCountTheSecondsTheyWait)
{
    prepareEnvironment();
    StoppableServer server;
    ASSERT_FALSE(server.name.empty());
    setenv("COMPANEL_TIMEOUT_MS", "1000", 1);
    struct Unset
    {
        ~Unset() { unsetenv("COMPANEL_TIMEOUT_MS"); }
    } unset;
    ASSERT_TRUE(VynConnectControl::create(server.name));
    auto workflow = VynConnectControl::makeTemporaryWorkflow(VynConnectionModel::instance(), "Sim Proofer 24",
                                                             DeviceWorkflowSettings());
    ASSERT_TRUE(workflow);
    const std::string chart = (server.root / "chart.tif").string();
    std::ofstream(chart, std::ios::binary) << "II*\0 a small file the server takes for a TIFF";
    const int id = workflow->createJob(chart, 1, false, 0, 0.0);
    ASSERT_GE(id, 0);
    auto job = VynConnectModel::instance().createJob(workflow, id);
    ASSERT_TRUE(job);
    Progress progress;
    job->attachProgress(&progress);
    std::atomic<int> finished{0};
    boost::signals2::scoped_connection c = job->connectFinished([&finished] { ++finished; });
    // The watchdog's own seconds pass at once, once the server is stopped.
    auto seconds = std::make_shared<std::atomic<int>>(0);
    auto stopped = std::make_shared<std::atomic<bool>>(false);
    VynJob::setSleeper([seconds, stopped](std::chrono::milliseconds d) {
        while (!*stopped)
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        if (d == std::chrono::milliseconds(1000))
            ++*seconds;
    });
    // Released on every way out of the test too, so a failed step does not
    // leave the job's threads sleeping.
    const struct Release
    {
        std::shared_ptr<std::atomic<bool>> flag;
        ~Release() { *flag = true; }
    } release{stopped};
    VynJob::startThreads(job);
    // Submitted: the job is on the server, started, and reports nothing.
    bool submitted = false;
    for (int i = 0; i < 2400 && !submitted; ++i) {
        submitted = log->hasInfo("VynWorkflow - Starting proof thread for job " + std::to_string(id) + " on "
                                 + server.name + "\n")
                    && VynConnect_connectionIsValid(server.name.c_str())
                    && VynConnect_getJobState(id, server.name.c_str()) == 0 && job->state() == 1;
        if (!submitted)
            std::this_thread::sleep_for(std::chrono::milliseconds(25));
    }
    ASSERT_TRUE(submitted);
    // Stopped once waitpid says so: kill only queues the signal.
    int status = 0;
    kill(server.pid, SIGSTOP);
    waitpid(server.pid, &status, WUNTRACED);
    *stopped = true;
    for (int i = 0; i < 2400 && finished == 0; ++i) {
        QCoreApplication::processEvents();
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    EXPECT_EQ(finished.load(), 1);
    EXPECT_EQ(job->state(), 6);
    EXPECT_EQ(job->message(),
              localizeReplace1("THE CONNECTION TO THE PROOF SERVER %1 WAS LOST.", {"%1", server.name}, ""));
    // Each look waited a second or more: the quick look came within fewer
    // than the eleven watchdog seconds it takes when no look waits.
    EXPECT_LT(seconds->load(), 11);
    EXPECT_GE(seconds->load(), 1);
    job->detachProgress();
    job.reset();
    workflow.reset();
    kill(server.pid, SIGCONT);
}

TEST_F(ServerJobTest, ARefusedSubmissionFailsTheJobOnce)
{
    boost::shared_ptr<VynJob> refused = VynConnectModel::instance().createJob(workflow, 987654);
    ASSERT_TRUE(refused);
    int ends = 0;
    boost::signals2::scoped_connection c = refused->connectFinished([&] { ++ends; });
    Progress progress;
    refused->attachProgress(&progress);
    VynJob::startThreads(refused);
    for (int i = 0; i < 2400 && ends == 0; ++i) {
        QCoreApplication::processEvents();
        std::this_thread::sleep_for(std::chrono::milliseconds(25));
    }
    ASSERT_TRUE(VynJob::waitForThreads(std::chrono::seconds(30)));
    QCoreApplication::processEvents();
    EXPECT_EQ(ends, 1);
    EXPECT_EQ(refused->state(), 5);
    // The log keeps the job's own words; the user reads which server refused.
    const std::string text = "Job 987654 on " + server->name() + ": error submitting job.\n";
    EXPECT_EQ(refused->message(),
              localizeReplace1("THE PROOF SERVER %1 DID NOT ACCEPT THE PRINT JOB.", {"%1", server->name()}, ""));
    EXPECT_TRUE(log->hasError("VynJob - " + text));
    EXPECT_TRUE(refused->isClosed());
}

} // namespace

namespace {

// The id of a closed job whose threads still hold it is given again once
// they let go, after one-second waits, and after ten waits in any case.
TEST_F(ServerJobTest, TheIdOfAClosedJobIsReusedAfterAtMostTenSecondsOfWaiting)
{
    struct Case
    {
        int jobId;
        int releasedAfter; // waits until the old job's last holder lets go; 0: never
        int waits;
    };
    // clang-format off
    const Case cases[] = {
        {987601, 1, 1},
        {987602, 4, 4},
        {987603, 10, 10},
        {987604, 0, 10},
    };
    // clang-format on
    for (const Case& c : cases) {
        // A refused submission closes the job; the test stands for its threads.
        boost::shared_ptr<VynJob> old = VynConnectModel::instance().createJob(workflow, c.jobId);
        ASSERT_TRUE(old);
        VynJob::startThreads(old);
        ASSERT_TRUE(VynJob::waitForThreads(std::chrono::seconds(30)));
        QCoreApplication::processEvents();
        ASSERT_TRUE(old->isClosed()) << c.jobId;
        ASSERT_EQ(VynConnectModel::instance().findJob(c.jobId, server->name()), old);
        VynJob* const oldAddress = old.get();

        std::vector<std::chrono::milliseconds> slept;
        VynJob::setSleeper([&](std::chrono::milliseconds d) {
            slept.push_back(d);
            if (int(slept.size()) == c.releasedAfter)
                old.reset();
        });
        boost::shared_ptr<VynJob> reused = VynConnectModel::instance().createJob(workflow, c.jobId);
        VynJob::setSleeper({});
        ASSERT_TRUE(reused) << c.jobId;
        EXPECT_EQ(slept, std::vector<std::chrono::milliseconds>(size_t(c.waits), std::chrono::milliseconds(1000)))
            << c.jobId;
        EXPECT_FALSE(reused->isClosed());
        EXPECT_EQ(reused->jobId(), c.jobId);
        EXPECT_EQ(VynConnectModel::instance().findJob(c.jobId, server->name()), reused);
        if (old) // never let go: the new job replaces the old one's entry
            EXPECT_NE(reused.get(), oldAddress);
    }
}

} // namespace
