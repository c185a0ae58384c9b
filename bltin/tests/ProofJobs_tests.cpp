// Proof jobs from host scripts, end to end: the host stand-in calls the
// built-ins, the built-ins drive the stand-in proof server, and the
// outcome and feedback come back as statements of the host.
#include "BltinTestSupport.h"

#include "Imported/plugkit/Plugkit.h"
#include "vynconnect/tests/VynTestSupport.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <thread>

using namespace bltintest;
namespace fs = std::filesystem;

namespace {

// A bound on waits for a state, only there to end a hung test; a busy
// machine stretches the job's ticks well past their nominal length.
constexpr int kWait = 120000;

class ProofJobs : public ::testing::Test
{
protected:
    void SetUp() override
    {
        server.sim->setManualJobs(true);
        plugkit::clearExecutedStatements();
        ASSERT_EQ(host().call("VynConnect_init", {str(name()), num(1)}), num(1));
    }
    void TearDown() override
    {
        if (HasFailure())
            for (const std::string& s : plugkit::executedStatements())
                std::cout << "  statement: " << s << "\n";
        host().call("VynConnect_end", {str(name())});
    }

    plugkit::Host& host() { return connectionHost(); }
    std::string name() const { return server.name(); }

    // Starts a proof and waits until the proof thread has registered for the
    // job's notifications, so that stepping the job is seen from its start.
    long startProof(const std::string& file, std::vector<Value> extra = {})
    {
        std::vector<Value> args = {str(name()), str("Proof Semimatte"), str(file), num(4), num(0)};
        args.insert(args.end(), extra.begin(), extra.end());
        Value r = host().call("VynConnect_makeProof", args);
        EXPECT_EQ(r.kind, Value::Int) << r;
        if (r.kind == Value::Int) {
            EXPECT_TRUE(waitForRegistration(r.i));
        }
        return r.i;
    }
    // The server notes the request and turns the notifications on under one
    // lock, and the client sets the job's callbacks before it asks, so a
    // noted request is one whose notifications reach the proof thread.
    bool waitForRegistration(long job)
    {
        const std::string line = "notify.enable 3 " + std::to_string(job) + " ";
        return pollFor([&] {
            for (const std::string& l : server.sim->journal())
                if (l.rfind(line, 0) == 0)
                    return true;
            return false;
        });
    }
    // The proof thread's last acts: the closing line, then freeing its
    // record once the time-out watch let go.
    bool waitForClose(long job)
    {
        const std::string j = "Job " + std::to_string(job) + " on " + name();
        return plugkit::waitForStatement(j + ": closing proof thread.", kWait)
               && plugkit::waitForStatement("MDBG - Deleted handle for " + j + ".", kWait);
    }
    // Polls for a state; the bound only guards against a hang.
    template <typename F>
    static bool pollFor(F done)
    {
        const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(kWait);
        while (!done()) {
            if (std::chrono::steady_clock::now() > end)
                return false;
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        }
        return true;
    }
    // Threads of the plug-in's jobs (proof, watch, posting), by their names.
    static int jobThreadCount()
    {
        int n = 0;
        for (const auto& task : fs::directory_iterator("/proc/self/task")) {
            std::ifstream comm(task.path() / "comm");
            std::string name;
            if (std::getline(comm, name) && name.rfind("bltin-", 0) == 0)
                ++n;
        }
        return n;
    }
    static bool waitForNoJobThread()
    {
        return pollFor([] { return jobThreadCount() == 0; });
    }
    void setStatus(long job, int status)
    {
        server.sim->write(3, int32_t(job), "Job/Identification/Status", -1, proofsim::WireValue::ofInt(status));
    }

    vyntest::Server server{true};
};

} // namespace

TEST_F(ProofJobs, HostScriptProofsFileOnWorkflowAndReceivesFeedbackAndFinish)
{
    std::string file = server.printFile("delete-me.tif");
    long job = startProof(file, {num(2), num(1)});
    ASSERT_GT(job, 0);
    auto rotation = server.sim->read(3, int32_t(job), "Edit/RotationMode", 2);
    ASSERT_TRUE(rotation);
    EXPECT_EQ(rotation->i, 1) << "the workflow's rotation goes onto the job";
    ASSERT_TRUE(server.sim->runJobToEnd(int32_t(job), 1000));
    ASSERT_TRUE(plugkit::waitForStatement("VexaOut_Dialog:LogFinish()", kWait));
    ASSERT_TRUE(waitForClose(job));

    for (const std::string& s : plugkit::executedStatements())
        EXPECT_TRUE(plugkit::parseStatement(s)) << "malformed statement: " << s;
    std::vector<std::string> lines;
    for (const auto& c : callsOf("Appl:ProofFeedBack"))
        lines.push_back(c.args.at(0));
    const std::string s = name();
    auto has = [&](const std::string& line) { return std::find(lines.begin(), lines.end(), line) != lines.end(); };
    EXPECT_TRUE(has("TS_KERNEL_INFO Creating new job ticket...\n"));
    EXPECT_TRUE(has("TS_KERNEL_INFO Job " + std::to_string(job) + " created on " + s + ".\n"));
    EXPECT_TRUE(has("TS_KERNEL_INFO Starting proof thread for job " + std::to_string(job) + " on " + s + "...\n"));
    EXPECT_TRUE(
        has("TS_KERNEL_INFO Job " + std::to_string(job) + " on " + s + " printed - thread can be terminated.\n"));
    EXPECT_TRUE(has("TS_KERNEL_INFO Job " + std::to_string(job) + " on " + s + ": closing proof thread.\n"));
    std::vector<std::string> progress;
    for (const auto& c : callsOf("Appl:UpdateProgress"))
        progress.push_back(c.args.at(0));
    ASSERT_GE(progress.size(), 3u);
    EXPECT_EQ(progress.front(), "0");
    EXPECT_EQ(progress.back(), "100");
    EXPECT_EQ(callsOf("VexaOut_Dialog:LogFinish").size(), 1u) << "only the first outcome is posted";
    EXPECT_TRUE(callsOf("VexaOut_Dialog:LogError").empty());
    EXPECT_FALSE(server.sim->ticketExists(3, int32_t(job))) << "the ticket of a finished job is deleted";
    EXPECT_FALSE(fs::exists(file)) << "the input file goes with the job";
}

TEST_F(ProofJobs, ScriptCancelsRunningJobAndReceivesLogCancel)
{
    std::string file = server.printFile();
    long job = startProof(file);
    ASSERT_GT(job, 0);
    EXPECT_EQ(host().call("VynConnect_cancelProof", {str(name()), num(job)}), Value::nil());
    ASSERT_TRUE(plugkit::waitForStatement("VexaOut_Dialog:LogCancel()", kWait));
    ASSERT_TRUE(waitForClose(job));
    EXPECT_FALSE(server.sim->jobRunning(int32_t(job)));
    EXPECT_TRUE(fs::exists(file)) << "deleteFile was not asked for";
    // Unknown jobs and finished ones change nothing.
    EXPECT_EQ(host().call("VynConnect_cancelProof", {str(name()), num(job)}), Value::nil());
    EXPECT_EQ(host().call("VynConnect_cancelProof", {str("elsewhere"), num(12345)}), Value::nil());
}

TEST_F(ProofJobs, ServerErrorTextReachesTheScriptAsOneQuotedLiteral)
{
    long job = startProof(server.printFile(), {num(1)});
    ASSERT_GT(job, 0);
    const std::string hostile = "paper \"jam\") os:exit(\"\\\nnext";
    server.sim->write(3, int32_t(job), "Process/ErrorMessage", -1, proofsim::WireValue::ofString(hostile));
    setStatus(job, 64); // the first status of a job is only logged
    setStatus(job, 33);
    ASSERT_TRUE(plugkit::waitForStatement("VexaOut_Dialog:LogError(", kWait));
    ASSERT_TRUE(waitForClose(job));
    auto errors = callsOf("VexaOut_Dialog:LogError");
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_EQ(errors[0].args, std::vector<std::string>{"paper 'jam') os:exit('\\\nnext"});
    for (const std::string& s : plugkit::executedStatements())
        EXPECT_TRUE(plugkit::parseStatement(s)) << "malformed statement: " << s;
    EXPECT_FALSE(server.sim->ticketExists(3, int32_t(job)));
}

TEST_F(ProofJobs, ProcessedJobWithEmptyErrorTextGoesOnToFinish)
{
    long job = startProof(server.printFile());
    ASSERT_GT(job, 0);
    server.sim->write(3, int32_t(job), "Process/ErrorMessage", -1, proofsim::WireValue::ofString(""));
    setStatus(job, 64);
    setStatus(job, 33);
    setStatus(job, 49);
    ASSERT_TRUE(plugkit::waitForStatement("VexaOut_Dialog:LogFinish()", kWait));
    ASSERT_TRUE(waitForClose(job));
    EXPECT_TRUE(callsOf("VexaOut_Dialog:LogError").empty());
}

TEST_F(ProofJobs, FailedStatusesPostLogErrorAndAbortPostsLogCancel)
{
    struct Case
    {
        int status;
        const char* function;
    };
    const Case cases[] = {
        {65, "VexaOut_Dialog:LogError"}, {81, "VexaOut_Dialog:LogCancel"}, {4096, "VexaOut_Dialog:LogError"}};
    for (const Case& c : cases) {
        plugkit::clearExecutedStatements();
        long job = startProof(server.printFile());
        ASSERT_GT(job, 0);
        setStatus(job, 64);
        setStatus(job, c.status);
        ASSERT_TRUE(waitForClose(job)) << c.status;
        EXPECT_EQ(callsOf(c.function).size(), 1u) << c.status;
        EXPECT_EQ(callsOf("VexaOut_Dialog:LogFinish").size(), 0u) << c.status;
    }
}

TEST_F(ProofJobs, RefusalsBeforeTheProofThreadAnswerWithTheirReason)
{
    const std::string s = name();
    EXPECT_EQ(host().call("VynConnect_makeProof", {str(s), str("Proof Semimatte"), str("f"), num(3), num(0)}),
              str("Invalid application ID"));
    EXPECT_TRUE(server.sim->ticketIds(3).empty()) << "no job for a wrong application";
    EXPECT_EQ(
        host().call("VynConnect_makeProof", {str("127.0.0.1:1"), str("Proof Semimatte"), str("f"), num(4), num(0)}),
        str("Lost connection to Proof Server on 127.0.0.1:1"));
    Value missing = host().call("VynConnect_makeProof", {str(s), str("no such workflow"), str("f"), num(4), num(0)});
    ASSERT_EQ(missing.kind, Value::Int);
    EXPECT_LT(missing.i, 0) << "a job that could not be created answers its negative id";
    EXPECT_EQ(host().call("VynConnect_makeProof",
                          {str(s), str("Proof Semimatte"), str(std::string(300, 'p')), num(4), num(0), num(1), num(1)}),
              str("Server name or file path longer than 255 characters."));
    EXPECT_TRUE(server.sim->ticketIds(3).empty());
}

TEST_F(ProofJobs, LostConnectionTimesOutKeepsTicketAndLeavesNoThreadBehind)
{
    std::string file = server.printFile("timed-out.tif");
    long job = startProof(file, {num(1), num(1)});
    ASSERT_GT(job, 0);
    EXPECT_GT(jobThreadCount(), 0) << "the proof thread and its watch run";
    // The server goes away without a word for the job, and the host gives
    // the connection up: the watch finds it invalid after its quiet ticks.
    server.sim->stop();
    host().call("VynConnect_end", {str(name())});
    ASSERT_TRUE(plugkit::waitForStatement("Time-out while waiting for feedback", kWait));
    ASSERT_TRUE(waitForClose(job));
    EXPECT_TRUE(waitForNoJobThread()) << "no thread of the job outlives it";
    auto errors = callsOf("VexaOut_Dialog:LogError");
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_EQ(errors[0].args.at(0), "Time-out while waiting for feedback from the Tressel Proof Server.\n");
    EXPECT_TRUE(server.sim->ticketExists(3, int32_t(job))) << "a timed-out job keeps its ticket";
    EXPECT_FALSE(fs::exists(file)) << "the input file goes with any final state";
}

TEST_F(ProofJobs, SecondProofOfAWatchedJobIdIsRefusedUntilTheFirstIsClosed)
{
    long job = startProof(server.printFile());
    ASSERT_GT(job, 0);
    // The job's ticket goes on the server, which then hands its id out again
    // while the first proof still watches it.
    ASSERT_EQ(vyntest::hostBuild().VynConnect_deleteJob(int(job), name().c_str()), 1);
    server.sim->forceNextId(3, int32_t(job));
    Value second = host().call("VynConnect_makeProof",
                               {str(name()), str("Proof Semimatte"), str(server.printFile("b.tif")), num(4), num(0)});
    EXPECT_EQ(second, str("Could not obtain job handle for job " + std::to_string(job) + ": handle still in use."));
    EXPECT_TRUE(server.sim->ticketExists(3, int32_t(job))) << "the job made for the refused proof stays";
    EXPECT_TRUE(callsOf("VexaOut_Dialog:LogCancel").empty()) << "a refusal posts nothing";

    // The first proof's ticket is gone from the server, so its watch may end
    // it on that (an error) before the cancel comes: either way it closes.
    EXPECT_EQ(host().call("VynConnect_cancelProof", {str(name()), num(job)}), Value::nil());
    ASSERT_TRUE(waitForClose(job));
    ASSERT_TRUE(waitForNoJobThread());
    EXPECT_EQ(callsOf("VexaOut_Dialog:LogCancel").size() + callsOf("VexaOut_Dialog:LogError").size(), 1u)
        << "the first proof ends once";
    // Once the record is free, the same id is watched again.
    plugkit::clearExecutedStatements();
    server.sim->forceNextId(3, int32_t(job));
    EXPECT_EQ(startProof(server.printFile("c.tif")), job);
    EXPECT_EQ(host().call("VynConnect_cancelProof", {str(name()), num(job)}), Value::nil());
    ASSERT_TRUE(plugkit::waitForStatement("VexaOut_Dialog:LogCancel()", kWait));
    ASSERT_TRUE(waitForClose(job));
    EXPECT_TRUE(waitForNoJobThread());
}

// At exit, after the plug-in's own clean-up (registered before the plug-in
// is loaded, so it runs after it): the job watched at exit must have had its
// record freed by its proof thread, or the process ends with code 4.
std::atomic<long> gJobWatchedAtExit{0};
const bool kExitCheckRegistered = [] {
    std::atexit([] {
        long job = gJobWatchedAtExit.load();
        if (job <= 0)
            return;
        const std::string freed = "MDBG - Deleted handle for Job " + std::to_string(job) + " on ";
        for (const std::string& s : plugkit::executedStatements())
            if (s.find(freed) != std::string::npos)
                return;
        std::_Exit(4);
    });
    return true;
}();

TEST_F(ProofJobs, ProcessExitJoinsTheProofThreadOfAJobStillWatched)
{
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    // The process ends while the proof thread waits on its job: the plug-in
    // ends and joins it on the way out, before anything it uses is gone.
    EXPECT_EXIT(
        {
            long job = startProof(server.printFile());
            if (job <= 0 || jobThreadCount() == 0)
                std::_Exit(3);
            gJobWatchedAtExit = job;
            std::exit(0);
        },
        ::testing::ExitedWithCode(0), "");
}
