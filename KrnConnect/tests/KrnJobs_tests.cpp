// Job tickets through the exported table, and one job from creation to the
// end on the simulated server with its notifications.
#include "KrnTestSupport.h"

#include <gtest/gtest.h>

#include <chrono>
#include <condition_variable>
#include <fstream>
#include <mutex>
#include <thread>

namespace fs = std::filesystem;
using namespace krntest;
using proofsim::WireValue;

namespace {

struct JobTest : ::testing::Test
{
    Server s{true};
    Connection c{s.name()};
    KrnInterface& k = krn();
    // The server reads job files of its own root only.
    fs::path inputs = s.sim->root() / "inputs";
    int32_t printer = 0, workflow = 0;

    void SetUp() override
    {
        ASSERT_EQ(c.result, KRN_OK);
        fs::create_directories(inputs);
        printer = s.sim->createTicket(7);
        s.sim->write(7, printer, "Output/Prn/Printer/Model", -1, WireValue::ofString("Sim Proofer"));
        s.sim->write(7, printer, "Output/Prn/Printer/OnlineState", -1, WireValue::ofInt(1));
        workflow = s.sim->createTicket(2);
        s.sim->write(2, workflow, "Workflow/Name", -1, WireValue::ofString("Proof"));
        s.sim->write(2, workflow, "Workflow/ConnectedPrinter/ID", -1, WireValue::ofInt(printer));
        s.sim->write(2, workflow, "Edit/Mirror", 0, WireValue::ofInt(0));
        s.sim->write(2, workflow, "Edit/Mirror", 1, WireValue::ofInt(1));
        std::ofstream(inputs / "chart page1.tif") << "II*";
    }
    void TearDown() override { fs::remove_all(inputs); }

    std::vector<std::string> multiWriteKeys(int32_t job)
    {
        std::vector<std::string> keys;
        std::string prefix = "ticket.setmulti 3 " + std::to_string(job) + " ";
        for (const auto& line : s.sim->journal())
            if (line.rfind(prefix, 0) == 0)
                keys.push_back(line.substr(prefix.size()));
        return keys;
    }
};

} // namespace

TEST_F(JobTest, CreatesAJobInAWorkflowWithItsKeysInOrder)
{
    s.sim->write(1, 0, "User/Name", -1, WireValue::ofString("proof"));
    s.sim->seed("#next\t3\t42\n");
    s.sim->clearJournal();
    int32_t job = -1;
    ASSERT_EQ(k.CreateJobInWorkflow(c.h, "C:\\jobs\\chart page1.tif", workflow, &job), KRN_OK);
    EXPECT_EQ(job, 42);
    auto keys = multiWriteKeys(job);
    std::vector<std::string> head(keys.begin(), keys.begin() + 6);
    EXPECT_EQ(head, (std::vector<std::string>{"Input/Filename", "Job/Identification/TicketCreationTime",
                                              "Workflow/PreviewType", "Output/Preview/Filename",
                                              "Job/Identification/Status", "Job/Identification/WorkflowID"}));
    auto at = [&](const std::string& k) { return std::find(keys.begin(), keys.end(), k) - keys.begin(); };
    EXPECT_LT(at("Workflow/Name"), at("Output/Prn/Printer/Model"));   // workflow, then its printer
    EXPECT_LT(at("Output/Prn/Printer/Model"), at("System/ServerUp")); // then the system ticket
    EXPECT_LT(at("System/ServerUp"), at("Job/Identification/UserID"));
    EXPECT_EQ(keys.back(), "User/Name");                               // the user ticket last
    EXPECT_EQ(std::count(keys.begin(), keys.end(), "Edit/Mirror"), 2); // both array elements

    EXPECT_EQ(s.sim->read(3, job, "Output/Preview/Filename", 4)->s, "chart page1_42_%04d.jpg");
    EXPECT_EQ(s.sim->read(3, job, "Job/Identification/WorkflowID", 2)->i, workflow);
    EXPECT_EQ(s.sim->read(3, job, "Edit/Mirror", 2, 1)->i, 1);
    EXPECT_EQ(s.sim->read(3, job, "Job/Identification/Status", 2)->i, 1);
    EXPECT_EQ(s.sim->read(3, job, "Input/Filename", 4)->s, "C:\\jobs\\chart page1.tif");
}

TEST_F(JobTest, PreviewNamesFollowTheFileName)
{
    struct Case
    {
        const char* path;
        const char* expected; // before "_<id>_%04d.jpg"
    } cases[] = {
        {"C:\\jobs\\chart page1.tif", "chart page1"},
        {"/data/jobs/strip.tiff", "strip."},
        {"chart.tif", "chart.tif"},
        {"C:\\jobs\\a.b", "a.b"},
    };
    for (const auto& c2 : cases) {
        int32_t job = -1;
        ASSERT_EQ(k.CreateJobInWorkflow(c.h, c2.path, workflow, &job), KRN_OK);
        EXPECT_EQ(s.sim->read(3, job, "Output/Preview/Filename", 4)->s,
                  std::string(c2.expected) + "_" + std::to_string(job) + "_%04d.jpg")
            << c2.path;
    }
}

TEST_F(JobTest, UnknownWorkflowIsRefused)
{
    int32_t job = 5;
    EXPECT_EQ(k.CreateJobInWorkflow(c.h, "x.tif", 999, &job), KRN_ERR_WORKFLOW_OPEN);
}

TEST_F(JobTest, CreatesAJobWithoutAWorkflowAndItsOwnPrinter)
{
    s.sim->write(1, 0, "CMM/Active", -1, WireValue::ofInt(5)); // a copied user key wins
    int32_t job = -1, prn = -1;
    ASSERT_EQ(k.CreateJob(c.h, "/jobs/a.tif", &job, &prn), KRN_OK);
    EXPECT_GT(prn, 0);
    EXPECT_EQ(s.sim->read(3, job, "Workflow/DeleteOutputFiles", 2)->i, 1);
    EXPECT_EQ(s.sim->read(3, job, "Input/PageCount", 2)->i, 1);
    EXPECT_EQ(s.sim->read(3, job, "CMM/Active", 2)->i, 5);
    EXPECT_EQ(s.sim->read(3, job, "Output/Prn/Printer/OnlineState", 2)->i, 1);
    EXPECT_EQ(s.sim->read(3, job, "Workflow/ConnectedPrinter/ID", 2)->i, prn);
}

TEST_F(JobTest, RetriesNewTicketTenTimes)
{
    // The job tickets the server was asked for since the journal was cleared.
    auto jobTicketRequests = [&] {
        int n = 0;
        for (const auto& line : s.sim->journal())
            n += line.rfind("ticket.new 3 ", 0) == 0 ? 1 : 0;
        return n;
    };
    s.sim->refuseNewTicket(9);
    s.sim->clearJournal();
    int32_t job = -1;
    EXPECT_EQ(k.CreateJobInWorkflow(c.h, "a.tif", workflow, &job), KRN_OK);
    EXPECT_GE(job, 1);
    EXPECT_EQ(jobTicketRequests(), 10);

    s.sim->refuseNewTicket(10);
    s.sim->clearJournal();
    auto t0 = std::chrono::steady_clock::now();
    EXPECT_EQ(k.CreateJobInWorkflow(c.h, "a.tif", workflow, &job), KRN_ERR_JOB_CREATE);
    auto took = std::chrono::steady_clock::now() - t0;
    EXPECT_EQ(job, KRN_ERR_JOB_CREATE);
    EXPECT_EQ(jobTicketRequests(), 10);
    // Nine pauses between the ten tries.
    EXPECT_GT(took, std::chrono::milliseconds(800));
}

TEST_F(JobTest, PrintJobStartsTheJobAndReportsALostConnection)
{
    int32_t job = -1;
    ASSERT_EQ(k.CreateJobInWorkflow(c.h, (inputs / "chart page1.tif").c_str(), workflow, &job), KRN_OK);
    EXPECT_EQ(k.PrintJob(c.h, job), KRN_OK);
    EXPECT_EQ(s.sim->read(3, job, "Job/FromVantrel", 2)->i, 1);
    EXPECT_TRUE(s.sim->jobRunning(job));
    EXPECT_EQ(k.PrintJob(c.h, 9999), KRN_ERR_WRITE);

    s.sim->announceServerDown();
    int32_t v;
    for (int i = 0; i < 12000 && k.GetIntParameter(c.h, 0, 0, "System/ServerUp", &v, 0) != KRN_ERR_CONNECTION_LOST; ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    EXPECT_EQ(k.PrintJob(c.h, job), KRN_ERR_CONNECTION_LOST);
}

TEST_F(JobTest, AbortsRunningJobs)
{
    int32_t job = -1;
    ASSERT_EQ(k.CreateJobInWorkflow(c.h, (inputs / "chart page1.tif").c_str(), workflow, &job), KRN_OK);
    ASSERT_EQ(k.PrintJob(c.h, job), KRN_OK);
    s.sim->stepJob(job);
    EXPECT_EQ(k.AbortJob(c.h, job), KRN_OK);
    EXPECT_EQ(s.sim->read(3, job, "Job/Identification/Status", 2)->i, 81);
    EXPECT_EQ(s.sim->read(3, job, "Job/Identification/Cancelled", 2)->i, 1);
    EXPECT_EQ(k.AbortJob(c.h, 4242), KRN_ERR_ABORT);
}

namespace {
std::mutex g_m;
std::condition_variable g_cv;
std::vector<std::string> g_seen;
int collect(KrnConnection*, int32_t, int32_t id, const char* key, int32_t kind, const void* value)
{
    std::lock_guard<std::mutex> lk(g_m);
    g_seen.push_back(std::to_string(id) + " " + key + " "
                     + (kind == 2 ? std::to_string(*static_cast<const int32_t*>(value)) : std::string("?")));
    g_cv.notify_all();
    return 0;
}
bool waitSeen(const std::string& line, int ms = 60000)
{
    std::unique_lock<std::mutex> lk(g_m);
    return g_cv.wait_for(lk, std::chrono::milliseconds(ms),
                         [&] { return std::find(g_seen.begin(), g_seen.end(), line) != g_seen.end(); });
}
} // namespace

TEST_F(JobTest, DeletesNestedJobsThroughTheirParent)
{
    int32_t parent = -1, child = -1;
    ASSERT_EQ(k.CreateJobInWorkflow(c.h, "p.tif", workflow, &parent), KRN_OK);
    ASSERT_EQ(k.CreateJobInWorkflow(c.h, "c.tif", workflow, &child), KRN_OK);
    ASSERT_EQ(k.SetIntParameter(c.h, 3, child, "General/ParentID", parent), KRN_OK);
    {
        std::lock_guard<std::mutex> lk(g_m);
        g_seen.clear();
    }
    ASSERT_EQ(k.RegisterStatusCallback(c.h, child, collect), KRN_OK);
    s.sim->clearJournal();
    EXPECT_EQ(k.DeleteJob(c.h, child), KRN_OK);
    bool nested = false;
    for (const auto& line : s.sim->journal())
        nested = nested || line == "remote 0 0 remote.nesting.job.delete";
    EXPECT_TRUE(nested);
    EXPECT_FALSE(s.sim->ticketExists(3, child));
    EXPECT_TRUE(s.sim->ticketExists(3, parent));
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
    std::lock_guard<std::mutex> lk(g_m);
    EXPECT_TRUE(g_seen.empty()) << "the deleted job's callback is no longer called";
    EXPECT_EQ(k.DeleteJob(c.h, child), KRN_ERR_DELETE);
}

TEST(KrnJobRoad, RunsAJobFromCreationToTheEndWithItsNotifications)
{
    Server s{false}; // the server's runner advances the job on its own
    Connection c{s.name()};
    ASSERT_EQ(c.result, KRN_OK);
    KrnInterface& k = krn();
    fs::path inputs = s.sim->root() / "road";
    fs::create_directories(inputs);
    std::ofstream(inputs / "chart.tif") << "II*";
    int32_t printer = s.sim->createTicket(7);
    s.sim->write(7, printer, "Output/Prn/Printer/Model", -1, WireValue::ofString("Road Proofer"));
    int32_t workflow = 0;
    ASSERT_EQ(k.CreateTicket(c.h, 2, &workflow), KRN_OK);
    ASSERT_EQ(k.SetIntParameter(c.h, 2, workflow, "Workflow/ConnectedPrinter/ID", printer), KRN_OK);
    ASSERT_EQ(k.SetIntParameter(c.h, 2, workflow, "Workflow/Verify/Active", 1), KRN_OK);

    int32_t job = -1;
    ASSERT_EQ(k.CreateJobInWorkflow(c.h, (inputs / "chart.tif").c_str(), workflow, &job), KRN_OK);
    ASSERT_EQ(k.SetIntParameter(c.h, 3, job, "Remote/Measurement/Reference/Numpatches", 8), KRN_OK);
    {
        std::lock_guard<std::mutex> lk(g_m);
        g_seen.clear();
    }
    ASSERT_EQ(k.RegisterStatusCallback(c.h, job, collect), KRN_OK);
    ASSERT_EQ(k.PrintJob(c.h, job), KRN_OK);
    std::string id = std::to_string(job);
    ASSERT_TRUE(waitSeen(id + " Job/Identification/Status 211")) << "verification reported";

    std::vector<std::string> statuses;
    {
        std::lock_guard<std::mutex> lk(g_m);
        for (const auto& l : g_seen)
            if (l.find("Job/Identification/Status") != std::string::npos)
                statuses.push_back(l.substr(l.rfind(' ') + 1));
        EXPECT_NE(std::find(g_seen.begin(), g_seen.end(), id + " Output/Progress/Percent 100"), g_seen.end());
        EXPECT_NE(std::find(g_seen.begin(), g_seen.end(), id + " Print/Progress/Percent 100"), g_seen.end());
    }
    EXPECT_EQ(statuses, (std::vector<std::string>{"0", "64", "32", "195", "33", "48", "49", "208", "211"}));

    double l = 0;
    EXPECT_EQ(k.GetDoubleParameter(c.h, 3, job, "Remote/Measurement/LabValues/LValues", &l, 7), KRN_OK);
    EXPECT_GT(l, 0.0);
    EXPECT_EQ(k.GetDoubleParameter(c.h, 3, job, "Remote/Measurement/LabValues/LValues", &l, 8), KRN_ERR_NOT_SET);

    ASSERT_EQ(k.DeleteJob(c.h, job), KRN_OK);
    EXPECT_FALSE(s.sim->ticketExists(3, job));
    EXPECT_FALSE(fs::exists(s.sim->root() / "output" / "Road Proofer" / (id + "_chart.tif")));
    fs::remove_all(inputs);
}
