// The road of one proof job against the simulated server, in both builds,
// and the dispatcher's result codes seen through the trace.
#include "VynTestSupport.h"

#include "vynconnect/DllInterface.h"
#include "vynconnect/JobStatusText.h"

#include <gtest/gtest.h>

#include <chrono>
#include <condition_variable>
#include <cstring>
#include <map>
#include <mutex>
#include <thread>
#include <vector>

using vyntest::Api;

namespace {

// Collects what the callbacks report so that the test thread can check it. The callbacks are plain
// functions and their unused pointer is null, so they can only reach a global. They run on another
// thread, so every access, in the tests too, must hold m.
struct Feedback
{
    std::mutex m;
    std::condition_variable cv;
    std::vector<int> statuses;
    // Runs parallel to statuses: onStatus appends to both under one lock, so texts[i] belongs to
    // statuses[i].
    std::vector<std::string> texts;
    std::vector<int> outputPercent, printPercent;
    std::string server;
    std::thread::id thread;
    int jobId = -1;
};
Feedback g_fb;

// Does not signal cv, because only statuses are waited for. A test that checks percentages must
// first wait for a status or trace line that comes after them.
void onProgress(int job, void* unused, int percent, char* server)
{
    std::lock_guard<std::mutex> lock(g_fb.m);
    EXPECT_EQ(unused, nullptr);
    g_fb.jobId = job;
    g_fb.outputPercent.push_back(percent);
    g_fb.server = server;
}
void onPrintProgress(int, void*, int percent, char*)
{
    std::lock_guard<std::mutex> lock(g_fb.m);
    g_fb.printPercent.push_back(percent);
}
void onStatus(int job, void* value, char* text, char* server)
{
    std::lock_guard<std::mutex> lock(g_fb.m);
    g_fb.jobId = job;
    // The status arrives behind a void pointer to an int, unlike the percentages, which are passed
    // by value. Number and texts are copied here, so nothing recorded depends on the caller's
    // memory after the callback returns.
    g_fb.statuses.push_back(*static_cast<int*>(value));
    g_fb.texts.emplace_back(text);
    g_fb.server = server;
    g_fb.thread = std::this_thread::get_id();
    g_fb.cv.notify_all();
}

// Must run before a job is started. g_fb outlives each test, so a 211 left by the Desktop run
// would end the Host run's wait at once. The thread id is not cleared and means something only
// after a new status.
void resetFeedback()
{
    std::lock_guard<std::mutex> lock(g_fb.m);
    g_fb.statuses.clear();
    g_fb.texts.clear();
    g_fb.outputPercent.clear();
    g_fb.printPercent.clear();
    g_fb.server.clear();
    g_fb.jobId = -1;
}

// Returns true as soon as any recorded status is one of finals, and false after 30 seconds. It
// searches the whole history, so a status that came before the wait began, or was followed by
// others, still counts.
bool waitForStatus(std::initializer_list<int> finals)
{
    std::unique_lock<std::mutex> lock(g_fb.m);
    return g_fb.cv.wait_for(lock, std::chrono::seconds(30), [&] {
        for (int s : g_fb.statuses)
            for (int f : finals)
                if (s == f)
                    return true;
        return false;
    });
}

} // namespace

// The parameter is a function that returns the call table of one build, so each test body runs
// once for each build. The server is a member and therefore new for every test.
class Jobs : public ::testing::TestWithParam<Api& (*)()>
{
protected:
    // GetParam() yields the function pointer; the second pair of parentheses calls it.
    Api& api() { return GetParam()(); }
    vyntest::Server server;
};

TEST_P(Jobs, OneProofJobFromCreationToDeletion)
{
    const std::string s = server.name();
    server.sim->setManualJobs(true);
    ASSERT_EQ(api().VynConnect_init(s.c_str(), 1), 1);
    resetFeedback();
    // The workflow name is in lower case here and capitalised in the other tests. Both must find
    // the same workflow, so this also checks that case does not matter.
    int job = api().VynConnect_createJob("proof semimatte", server.printFile().c_str(), s.c_str());
    ASSERT_GE(job, 1);
    // Tickets of class 3 are the jobs. Asking the simulator directly shows that the job exists on
    // the server and not just in the client.
    EXPECT_TRUE(server.sim->ticketExists(3, job));

    ASSERT_EQ(api().VynConnect_setJobNbrCopies(job, 2, s.c_str()), 1);
    ASSERT_EQ(api().VynConnect_setJobToBoVerified(job, true, s.c_str()), 1);
    ASSERT_EQ(api().VynConnect_setJobControlStrip(job, "strip.pdf", 6, 1, s.c_str()), 1);
    double tolerances[15];
    // The same 50.0 is expected back as preset[0] once the job has been measured.
    for (int i = 0; i < 15; ++i)
        tolerances[i] = 50.0;
    ASSERT_EQ(api().VynConnect_setJobToleranceValues(job, tolerances, 15, s.c_str()), 1);

    auto caller = std::this_thread::get_id();
    ASSERT_EQ(api().VynConnect_proofJobWithExtendedFeedback(job, onProgress, onPrintProgress, onStatus, s.c_str()), 1);
    // The job starts before its callbacks are registered; stepping it from
    // here on lets the test see every status after the start.
    ASSERT_TRUE(server.sim->runJobToEnd(job, 1000));
    // 212, 80 and 65 are listed besides the hoped-for 211 so that a job that fails ends the wait
    // at once instead of after 30 seconds. Which of them came is decided by the checks below.
    ASSERT_TRUE(waitForStatus({211, 212, 80, 65})) << "the job did not end";
    {
        std::lock_guard<std::mutex> lock(g_fb.m);
        EXPECT_EQ(g_fb.jobId, job);
        EXPECT_EQ(g_fb.server, s);
        EXPECT_NE(g_fb.thread, caller) << "callbacks run on the notification thread";
        // Maps each status to its text and ignores the order. A status that never came is created
        // by the lookup with an empty text, so its comparison fails cleanly instead of reading
        // past the end.
        std::map<int, std::string> seen;
        for (size_t i = 0; i < g_fb.statuses.size(); ++i)
            seen[g_fb.statuses[i]] = g_fb.texts[i];
        EXPECT_EQ(seen[64], " job is recognized");
        EXPECT_EQ(seen[49], "job is printed");
        EXPECT_EQ(seen[211], "job verification successed\t(set by verifier)");
        ASSERT_FALSE(g_fb.outputPercent.empty());
        // Only the last percentage is fixed; the number and size of the steps before it are left
        // open.
        EXPECT_EQ(g_fb.outputPercent.back(), 100);
        ASSERT_FALSE(g_fb.printPercent.empty());
        EXPECT_EQ(g_fb.printPercent.back(), 100);
    }
    EXPECT_EQ(api().VynConnect_getJobState(job, s.c_str()), 211);
    // Three answers are possible: 0 for a job that was not cancelled, 1 for a cancelled one and -1
    // when there is no such job, as after the deletion below.
    EXPECT_EQ(api().VynConnect_getJobCanceled(job, s.c_str()), 0);

    double l[6], a[6], b[6];
    ASSERT_EQ(api().VynConnect_getJobMeasuredValuesLAB(job, l, a, b, 6, s.c_str()), 1);
    for (int i = 0; i < 6; ++i) {
        auto sl = server.sim->read(3, job, "Remote/Measurement/LabValues/LValues", 3, i);
        auto sb = server.sim->read(3, job, "Remote/Measurement/LabValues/BValues", 3, i);
        // Both reads must have found a value before they are dereferenced below.
        ASSERT_TRUE(sl && sb);
        EXPECT_DOUBLE_EQ(l[i], sl->d);
        EXPECT_DOUBLE_EQ(b[i], sb->d);
        // Equality alone would also hold if client and server both had zeros, so the range check
        // demands a real lightness, which lies between 0 and 100.
        EXPECT_GT(l[i], 0.0);
        EXPECT_LE(l[i], 100.0);
    }
    double measured[15], preset[15];
    bool approved[15];
    ASSERT_EQ(api().VynConnect_getJobMeasuredValues(job, measured, preset, approved, 15, s.c_str()), 1);
    EXPECT_DOUBLE_EQ(preset[0], 50.0);
    EXPECT_TRUE(approved[0]);

    EXPECT_EQ(api().VynConnect_deleteJob(job, s.c_str()), 1);
    EXPECT_FALSE(server.sim->ticketExists(3, job));
    EXPECT_EQ(api().VynConnect_getJobCanceled(job, s.c_str()), -1);
    api().VynConnect_resetFeedback(0, nullptr, nullptr, nullptr, s.c_str());
    api().VynConnect_end(s.c_str());
}

TEST_P(Jobs, CancelledJobReportsAbortAndItsError)
{
    const std::string s = server.name();
    // runJobToEnd is not called in this test, so the cancellation meets a job that has not run to
    // its end.
    server.sim->setManualJobs(true);
    ASSERT_EQ(api().VynConnect_init(s.c_str(), 1), 1);
    resetFeedback();
    int job = api().VynConnect_createJob("Proof Semimatte", server.printFile().c_str(), s.c_str());
    ASSERT_GE(job, 1);
    ASSERT_EQ(api().VynConnect_proofJobWithExtendedFeedback(job, onProgress, onPrintProgress, onStatus, s.c_str()), 1);
    EXPECT_EQ(api().VynConnect_cancelJob(job, s.c_str()), 1);
    // The return value of cancelJob only says that the request was accepted. The abort itself is
    // reported on the notification thread, so the state may be read only after 81 has arrived.
    ASSERT_TRUE(waitForStatus({81}));
    EXPECT_EQ(api().VynConnect_getJobState(job, s.c_str()), 81);
    EXPECT_EQ(api().VynConnect_getJobCanceled(job, s.c_str()), 1);

    // The initial text would show up in the comparison if a call returned 1 without writing the
    // buffer.
    char error[1024] = "unchanged";
    // The message is joined from the elements 0 and 1 with nothing put between them: the comma and
    // space in the result come from the first part.
    server.sim->write(3, job, "Print/ErrorMessage", 0, proofsim::WireValue::ofString("paper jam, "));
    server.sim->write(3, job, "Print/ErrorMessage", 1, proofsim::WireValue::ofString("tray 2"));
    ASSERT_EQ(api().VynConnect_getJobError(job, error, s.c_str()), 1);
    EXPECT_STREQ(error, "paper jam, tray 2");
    // Once Process/ErrorMessage holds a string, that string is the answer. The two print parts are
    // still stored but no longer show.
    server.sim->write(3, job, "Process/ErrorMessage", -1, proofsim::WireValue::ofString(""));
    ASSERT_EQ(api().VynConnect_getJobError(job, error, s.c_str()), 1);
    EXPECT_STREQ(error, "");
    // Messages of full length fill the 1024-byte buffer at most.
    std::string longText(511, 'e');
    // A number in place of the string makes getJobError fall back to the print parts, which the
    // next check needs.
    server.sim->write(3, job, "Process/ErrorMessage", -1, proofsim::WireValue::ofInt(0));
    server.sim->write(3, job, "Print/ErrorMessage", 0, proofsim::WireValue::ofString(longText));
    server.sim->write(3, job, "Print/ErrorMessage", 1, proofsim::WireValue::ofString(longText));
    ASSERT_EQ(api().VynConnect_getJobError(job, error, s.c_str()), 1);
    // Two parts of 511 characters give 1022, and the terminator makes it 1023 bytes of the 1024.
    EXPECT_EQ(std::strlen(error), 1022u);

    EXPECT_EQ(api().VynConnect_deleteJob(job, s.c_str()), 1);
    api().VynConnect_resetFeedback(0, nullptr, nullptr, nullptr, s.c_str());
    api().VynConnect_end(s.c_str());
}

// The value for failure differs by function: createJob and getJobCanceled return -1, the others
// here 0. For getJobState that 0 is also the state of a job that has not moved yet, so it does not
// prove an error by itself.
TEST_P(Jobs, UnknownWorkflowAndNegativeIdsFailBeforeAnyServerWork)
{
    const std::string s = server.name();
    ASSERT_EQ(api().VynConnect_init(s.c_str(), 1), 1);
    EXPECT_EQ(api().VynConnect_createJob("no such workflow", server.printFile().c_str(), s.c_str()), -1);
    EXPECT_EQ(api().VynConnect_createJob("Proof Semimatte", "x", nullptr), -1);
    EXPECT_EQ(api().VynConnect_getJobState(-1, s.c_str()), 0);
    EXPECT_EQ(api().VynConnect_getJobCanceled(-1, s.c_str()), -1);
    EXPECT_EQ(api().VynConnect_cancelJob(-1, s.c_str()), 0);
    EXPECT_EQ(api().VynConnect_deleteJob(-1, s.c_str()), 0);
    EXPECT_EQ(api().VynConnect_proofJobWithExtendedFeedback(-1, onProgress, nullptr, onStatus, s.c_str()), 0);
    // Checked after all the failing calls, so it also shows that a refused createJob leaves no
    // half-made ticket behind.
    EXPECT_TRUE(server.sim->ticketIds(3).empty());
    api().VynConnect_end(s.c_str());
}

// The suffix is chosen by position, so the order of the two builds and the names in the lambda
// must be changed together.
INSTANTIATE_TEST_SUITE_P(BothBuilds, Jobs, ::testing::Values(&vyntest::desktopBuild, &vyntest::hostBuild),
                         [](const auto& info) { return info.index == 0 ? "Desktop" : "Host"; });

// ---- the linked copy: status texts, dispatcher codes, first-set callbacks

TEST(JobStatusText, EveryKnownCodeHasItsTextByteForByte)
{
    // The texts are compared byte for byte. The leading space of 64, the tab in 211 and the
    // unusual spellings are part of what callers receive, so tidying them here makes the test
    // fail.
    struct Case
    {
        int code;
        const char* text;
    } cases[] = {
        {0, "unknown job state or unknow job format"},
        {1, "job is invalid or not classified"},
        {2, "reset job status (to force new recognition)"},
        {16, "standby"},
        {32, "job can be processed"},
        {33, "job is processed"},
        {34, "remote job (PDF file) can be processed"},
        {35, "remote job (PDF file) is processed"},
        {36, "process job again"},
        {37, "create a set of OneBitFiles based on Grainforge (SPT) file"},
        {38, "set of OneBitFiles based on Grainforge (SPT) file is created"},
        {39, "second step for Grainforge processing"},
        {48, "job is ready to print"},
        {49, "job is printed"},
        {50, "print job again"},
        {64, " job is recognized"},
        {65, "job type is not supported"},
        {80, "job has errors"},
        {81, "job is aborted"},
        {128, "job printing is pending"},
        {160, "send job to RemoteControl"},
        {176, "job can be analyzed"},
        {177, "job is analyzed"},
        {178, "nesting job is being analyzed"},
        {192, "job can be previewed"},
        {193, "job is previewed"},
        {194, "preview job again"},
        {195, "preview of job skipped"},
        {208, "job can be verified"},
        {209, "job is verified (set by server)"},
        {210, "job verification failed (set by server)"},
        {211, "job verification successed\t(set by verifier)"},
        {212, "job verification failed (set by verifier)"},
        {256, "jobs have to be deleted"},
        {257, "jobs are in the trash bin"},
        {512, "CPSI Jobs should be shown"},
        {4096, "job processing/printing was canceled by user"},
        {8192, "jobs are archieved"},
    };
    // Stops the build when a row is lost or added without adjusting the count.
    static_assert(std::size(cases) == 38);
    for (const auto& c : cases) {
        char buffer[512] = "stale";
        EXPECT_EQ(vyn::jobStatusText(c.code, buffer, sizeof buffer), 1) << c.code;
        EXPECT_EQ(std::string(buffer), std::string(c.text)) << c.code;
    }
}

TEST(JobStatusText, CodesOutsideTheTableHaveNoText)
{
    // Mostly direct neighbours of known codes and values inside the gaps: 15 lies just below 16,
    // and 66 just above 65. The dispatcher test below uses 300 as its unknown status.
    for (int code : {-1, 3, 15, 17, 63, 66, 82, 129, 213, 258, 300, 511, 513, 4095, 8193, 16384}) {
        char buffer[512] = "stale";
        EXPECT_EQ(vyn::jobStatusText(code, buffer, sizeof buffer), 0) << code;
        // A failing lookup still has to empty the buffer, so that a caller who ignores the result
        // does not show an old text.
        EXPECT_STREQ(buffer, "") << code;
    }
}

namespace {
std::mutex g_traceMutex;
std::vector<std::string> g_trace;
// Installed as the trace sink. It keeps only the lines that end a callback, since these carry the
// result code, and copies them because the pointer belongs to the caller.
void collectTrace(const char* line)
{
    // The lock is declared inside the if so that it covers just the append; the condition itself
    // is always true.
    if (std::strstr(line, "Ending callback"))
        if (std::lock_guard<std::mutex> lock(g_traceMutex); true)
            g_trace.emplace_back(line);
}
// Looks through all lines kept since the last clearTrace, 6000 times at intervals of 10 ms, so it
// gives up after about a minute. The lock is released during the sleep, otherwise the sink could
// not append.
bool waitForTrace(const std::string& text)
{
    for (int i = 0; i < 6000; ++i) {
        {
            std::lock_guard<std::mutex> lock(g_traceMutex);
            for (const auto& l : g_trace)
                if (l.find(text) != std::string::npos)
                    return true;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    return false;
}
void clearTrace()
{
    std::lock_guard<std::mutex> lock(g_traceMutex);
    g_trace.clear();
}

// Atomic because the callbacks count on the notification thread while the test polls.
std::atomic<int> g_oldStatusCalls{0}, g_newStatusCalls{0};
void oldStatus(int, void*, char*) { ++g_oldStatusCalls; }
void newStatus(int, void*, char*) { ++g_newStatusCalls; }
} // namespace

TEST(JobDispatch, ResultCodesOfTheDispatcherReachTheTrace)
{
    vyntest::Server server(true);
    const std::string s = server.name();
    ASSERT_EQ(VynConnect_init(s.c_str(), 1), 1);
    int job = VynConnect_createJob("Proof Semimatte", server.printFile().c_str(), s.c_str());
    ASSERT_GE(job, 1);
    resetFeedback();
    vyn::setTraceSinkForTests(&collectTrace);
    ASSERT_EQ(VynConnect_proofJobWithExtendedFeedback(job, onProgress, onPrintProgress, onStatus, s.c_str()), 1);

    // Drops the lines left by the start of the job. One clearing is enough for the four writes
    // below, because each of them waits for a different code.
    clearTrace();
    // 300 has no status text, so the dispatcher ends with -3333 and must not call onStatus, which
    // is checked below.
    server.sim->write(3, job, "Job/Identification/Status", -1, proofsim::WireValue::ofInt(300));
    EXPECT_TRUE(waitForTrace("Ending callback (status -3333)"));
    // The key is right but the value is a double where an int is expected, which gives -4444.
    server.sim->write(3, job, "Output/Progress/Percent", -1, proofsim::WireValue::ofDouble(5.0));
    EXPECT_TRUE(waitForTrace("Ending callback (status -4444)"));
    // Here the type is right, but this key is not one that is passed on to a callback, which gives
    // -5555.
    server.sim->write(3, job, "Process/Progress/Percent", -1, proofsim::WireValue::ofInt(5));
    EXPECT_TRUE(waitForTrace("Ending callback (status -5555)"));
    // The same key as in the -4444 case, now with an int. It ends with 0, and the 7 has to arrive
    // in onProgress.
    server.sim->write(3, job, "Output/Progress/Percent", -1, proofsim::WireValue::ofInt(7));
    EXPECT_TRUE(waitForTrace("Ending callback (status 0)"));
    {
        std::lock_guard<std::mutex> lock(g_fb.m);
        // Other statuses may have arrived since the start, so the list need not be empty; only 300
        // must be missing.
        EXPECT_TRUE(g_fb.statuses.empty()
                    || std::find(g_fb.statuses.begin(), g_fb.statuses.end(), 300) == g_fb.statuses.end());
        ASSERT_FALSE(g_fb.outputPercent.empty());
        EXPECT_EQ(g_fb.outputPercent.back(), 7);
    }
    // Null callbacks silence the job.
    ASSERT_EQ(VynConnect_resetFeedback(job, nullptr, nullptr, nullptr, s.c_str()), 1);
    clearTrace();
    // 32 is a known status, so the code cannot be -3333. The notification still passes through the
    // dispatcher, which finds no callback and ends with -2222.
    server.sim->write(3, job, "Job/Identification/Status", -1, proofsim::WireValue::ofInt(32));
    EXPECT_TRUE(waitForTrace("Ending callback (status -2222)"));
    // The sink is global and would otherwise go on collecting lines from later tests.
    vyn::setTraceSinkForTests(nullptr);

    EXPECT_EQ(VynConnect_resetCallBacks(job, s.c_str()), 1);
    EXPECT_EQ(VynConnect_deleteJobTicket(job, s.c_str()), 1);
    EXPECT_FALSE(server.sim->ticketExists(3, job));
    VynConnect_end(s.c_str());
}

// VynConnect_proofJob keeps one set of callbacks for the whole process, and the first call decides
// it. The extended variant keeps a set for each job instead, as the last test in this group shows.
TEST(JobDispatch, PlainProofJobKeepsTheFirstCallbacksItWasGiven)
{
    vyntest::Server server(true);
    const std::string s = server.name();
    ASSERT_EQ(VynConnect_init(s.c_str(), 1), 1);
    int first = VynConnect_createJob("Proof Semimatte", server.printFile().c_str(), s.c_str());
    int second = VynConnect_createJob("Proof Semimatte", server.printFile("b.tif").c_str(), s.c_str());
    ASSERT_GE(first, 1);
    ASSERT_GE(second, 1);
    ASSERT_EQ(VynConnect_proofJob(first, nullptr, &oldStatus, s.c_str()), 1);
    ASSERT_EQ(VynConnect_proofJob(second, nullptr, &newStatus, s.c_str()), 1);
    // The status belongs to the second job, which was started with newStatus, yet oldStatus has to
    // receive it.
    server.sim->write(3, second, "Job/Identification/Status", -1, proofsim::WireValue::ofInt(32));
    for (int i = 0; i < 6000 && g_oldStatusCalls == 0; ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    EXPECT_GE(g_oldStatusCalls.load(), 1);
    EXPECT_EQ(g_newStatusCalls.load(), 0);
    // An unknown workflow gives 0 here, whereas createJob reports it as -1.
    EXPECT_EQ(VynConnect_makeProof("no such workflow", server.printFile().c_str(), nullptr, nullptr, s.c_str()), 0);
    VynConnect_resetCallBacks(first, s.c_str());
    VynConnect_resetCallBacks(second, s.c_str());
    VynConnect_deleteJob(first, s.c_str());
    VynConnect_deleteJob(second, s.c_str());
    VynConnect_end(s.c_str());
}

namespace {
std::atomic<int> g_swapA{0}, g_swapB{0};
void swapProgressA(int, void*, int, char*) { ++g_swapA; }
void swapProgressB(int, void*, int, char*) { ++g_swapB; }
} // namespace

// Exchanging the callbacks while notifications arrive on the client
// library's thread: every notification reaches one of the two sets.
TEST(JobDispatch, CallbacksCanBeExchangedWhileAJobReports)
{
    // The final check needs an exact sum, so both counters must start from zero.
    g_swapA = g_swapB = 0;
    vyntest::Server server(true);
    const std::string s = server.name();
    ASSERT_EQ(VynConnect_init(s.c_str(), 1), 1);
    int job = VynConnect_createJob("Proof Semimatte", server.printFile().c_str(), s.c_str());
    ASSERT_GE(job, 1);
    ASSERT_EQ(VynConnect_proofJobWithExtendedFeedback(job, swapProgressA, swapProgressA, onStatus, s.c_str()), 1);
    std::atomic<bool> done{false};
    // From here to the join no ASSERT may be used: it would return from the test with the thread
    // still joinable, and destroying such a thread ends the process.
    std::thread writer([&] {
        // The remainder keeps the percentages between 0 and 100: 100 stays 100, 101 becomes 0 and
        // 199 becomes 98. Two writes in a row therefore never carry the same value.
        for (int i = 0; i < 200; ++i)
            server.sim->write(3, job, "Output/Progress/Percent", -1, proofsim::WireValue::ofInt(i % 101));
        done = true;
    });
    // Starts by replacing A with B, then alternates until the writer has finished. The print
    // callback becomes null, which does no harm because only output progress is written.
    for (int i = 0; !done; ++i)
        VynConnect_resetFeedback(job, i % 2 ? swapProgressA : swapProgressB, nullptr, onStatus, s.c_str());
    writer.join();
    // The writer being done does not mean that its last notifications have been delivered, so the
    // sum is given time to reach 200.
    for (int i = 0; i < 6000 && g_swapA + g_swapB < 200; ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    // A smaller sum would mean that a notification was lost during an exchange, a larger one that
    // it was delivered twice.
    EXPECT_EQ(g_swapA + g_swapB, 200);
    VynConnect_resetFeedback(job, nullptr, nullptr, nullptr, s.c_str());
    VynConnect_resetCallBacks(job, s.c_str());
    VynConnect_deleteJob(job, s.c_str());
    VynConnect_end(s.c_str());
}

namespace {
std::mutex g_twoMutex;
std::vector<std::pair<int, std::string>> g_twoStatuses; // job id, server
void twoStatus(int job, void*, char*, char* server)
{
    std::lock_guard<std::mutex> lock(g_twoMutex);
    g_twoStatuses.emplace_back(job, server);
}
} // namespace

// Jobs of two servers with the same id reach the callbacks with their own
// server's name only.
TEST(JobDispatch, EqualJobIdsOnTwoServersStayApart)
{
    vyntest::Server left(true), right(true);
    const std::string a = left.name(), b = right.name();
    ASSERT_EQ(VynConnect_init(a.c_str(), 1), 1);
    ASSERT_EQ(VynConnect_init(b.c_str(), 1), 1);
    // The left job is started without callbacks. twoStatus is only handed over with the right
    // server's job, and is still expected to receive the left job's statuses below, under the left
    // server's name.
    ASSERT_EQ(VynConnect_makeProofExt("Proof Semimatte", left.printFile().c_str(), nullptr, nullptr, a.c_str()), 1);
    ASSERT_EQ(VynConnect_makeProofWithExtendedFeedback("Proof Semimatte", right.printFile().c_str(), nullptr, nullptr,
                                                       twoStatus, b.c_str()),
              1);
    // The makeProof calls return only success, so the job ids have to be taken from the
    // simulators.
    auto leftJobs = left.sim->ticketIds(3), rightJobs = right.sim->ticketIds(3);
    ASSERT_EQ(leftJobs.size(), 1u);
    ASSERT_EQ(rightJobs.size(), 1u);
    // With different ids the test would prove nothing, since the id alone would tell the jobs
    // apart.
    ASSERT_EQ(leftJobs[0], rightJobs[0]) << "both servers number their first job alike";
    const int job = leftJobs[0];
    {
        std::lock_guard<std::mutex> lock(g_twoMutex);
        // Statuses from the starts may carry the right server's name and would break the checks
        // below, so only what follows is kept.
        g_twoStatuses.clear();
    }
    ASSERT_TRUE(left.sim->runJobToEnd(job, 1000));
    for (int i = 0; i < 6000; ++i) {
        {
            std::lock_guard<std::mutex> lock(g_twoMutex);
            if (!g_twoStatuses.empty() && g_twoStatuses.back().first == job)
                break;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    // Leaves time for stragglers: a status that wrongly names the other server might arrive after
    // the first correct one.
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
    {
        std::lock_guard<std::mutex> lock(g_twoMutex);
        ASSERT_FALSE(g_twoStatuses.empty());
        for (const auto& [id, server] : g_twoStatuses) {
            EXPECT_EQ(id, job);
            EXPECT_EQ(server, a);
        }
    }
    EXPECT_EQ(VynConnect_getJobState(job, b.c_str()), 0) << "the other server's job has not moved";
    VynConnect_resetFeedback(job, nullptr, nullptr, nullptr, a.c_str());
    VynConnect_resetCallBacks(job, a.c_str());
    VynConnect_resetCallBacks(job, b.c_str());
    VynConnect_deleteJob(job, a.c_str());
    VynConnect_deleteJob(job, b.c_str());
    VynConnect_end(a.c_str());
    VynConnect_end(b.c_str());
}

namespace {
std::mutex g_ownMutex;
std::vector<int> g_ownA, g_ownB; // job ids seen by each set
void ownStatusA(int job, void*, char*, char*)
{
    std::lock_guard<std::mutex> lock(g_ownMutex);
    g_ownA.push_back(job);
}
void ownStatusB(int job, void*, char*, char*)
{
    std::lock_guard<std::mutex> lock(g_ownMutex);
    g_ownB.push_back(job);
}
} // namespace

// A job started with its own callbacks keeps them when another job of the
// same process is started with other callbacks afterwards.
TEST(JobDispatch, AJobKeepsItsOwnCallbacksWhenAnotherJobStarts)
{
    {
        std::lock_guard<std::mutex> lock(g_ownMutex);
        g_ownA.clear();
        g_ownB.clear();
    }
    vyntest::Server server(true);
    const std::string s = server.name();
    ASSERT_EQ(VynConnect_init(s.c_str(), 1), 1);
    int first = VynConnect_createJob("Proof Semimatte", server.printFile().c_str(), s.c_str());
    int second = VynConnect_createJob("Proof Semimatte", server.printFile("b.tif").c_str(), s.c_str());
    ASSERT_GE(first, 1);
    ASSERT_GE(second, 1);
    ASSERT_EQ(VynConnect_proofJobWithExtendedFeedback(first, nullptr, nullptr, ownStatusA, s.c_str()), 1);
    ASSERT_EQ(VynConnect_proofJobWithExtendedFeedback(second, nullptr, nullptr, ownStatusB, s.c_str()), 1);
    // Only the first job is run to its end, so its notifications must be found in set A.
    ASSERT_TRUE(server.sim->runJobToEnd(first, 1000));
    for (int i = 0; i < 6000; ++i) {
        {
            std::lock_guard<std::mutex> lock(g_ownMutex);
            if (!g_ownA.empty())
                break;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    {
        // Released before the clean-up: a late callback waits for this lock
        // while ending the connection waits for the callback.
        std::lock_guard<std::mutex> lock(g_ownMutex);
        EXPECT_FALSE(g_ownA.empty());
        for (int job : g_ownA)
            EXPECT_EQ(job, first);
        // Set B may hold statuses of the second job, so it is not required to be empty; only the
        // first job's id is barred.
        for (int job : g_ownB)
            EXPECT_NE(job, first) << "the second job's callbacks took the first job's notification";
    }
    VynConnect_deleteJob(first, s.c_str());
    VynConnect_deleteJob(second, s.c_str());
    VynConnect_end(s.c_str());
}
