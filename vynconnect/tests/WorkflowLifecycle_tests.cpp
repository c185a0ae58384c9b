// Workflows made for a device, made plain, cloned, linked, switched and
// deleted.
#include "VynTestSupport.h"

#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <string>

namespace {

using proofsim::WireValue;
constexpr int kWf = 2;
constexpr int kPrn = 7;

class Lifecycle : public ::testing::Test
{
protected:
    void SetUp() override
    {
        server.sim->seedFile(std::filesystem::path(ZQ_TEST_DATA_DIR) / "devices.tsv");
        s = server.name();
        ASSERT_EQ(VynConnect_init(s.c_str(), 0), 1);
    }
    void TearDown() override { VynConnect_end(s.c_str()); }
    int intKey(int type, int id, const char* key, int pos = 0) const
    {
        auto v = server.sim->read(type, id, key, 2, pos);
        return v ? v->i : -999;
    }
    std::string text(int type, int id, const char* key) const
    {
        auto v = server.sim->read(type, id, key, 4, 0);
        return v ? v->s : "<unset>";
    }
    int setsInJournal() const
    {
        int n = 0;
        for (const auto& line : server.sim->journal())
            n += line.rfind("ticket.set", 0) == 0 || line.rfind("ticket.create", 0) == 0;
        return n;
    }
    vyntest::Server server;
    std::string s;
};

TEST_F(Lifecycle, DeviceWorkflowTakesTheFirstFreeInternalName)
{
    int id = -1;
    ASSERT_EQ(VynConnect_makeWorkflow("Wide Left-VantrelInternal", &id, s.c_str()), 1);
    ASSERT_EQ(VynConnect_makeWorkflow("Wide Left  1-VantrelInternal", &id, s.c_str()), 1);
    char name[256] = "";
    ASSERT_EQ(VynConnect_makeWorkflowForDevice("Wide Left", name, s.c_str(), ""), 1);
    EXPECT_STREQ(name, "Wide Left  2-VantrelInternal");
    int made = VynConnect_getWorkflowID(name, s.c_str());
    ASSERT_GT(made, 0);

    struct Key
    {
        const char* key;
        int value;
    } keys[] = {{"Workflow/UseInRIPSeparations", 2},
                {"CMM/Active", 0},
                {"Workflow/Verify/Active", 0},
                // clang-format off
                {"Edit/RotationMode", 16},         {"Workflow/ConnectedPrinter/ID", 11},
                {"Workflow/ConnectedUser/ID", 1},  {"Workflow/InputState", 1},
                // clang-format on
                {"Workflow/OutputState", 1}};
    for (const auto& k : keys)
        EXPECT_EQ(intKey(kWf, made, k.key), k.value) << k.key;
    // Without workflow templates there is no id or position.
    EXPECT_FALSE(server.sim->read(kWf, made, "General/ID", 2));
    EXPECT_FALSE(server.sim->read(kWf, made, "General/Position", 2));
    // Internal: hidden from the user's list, type 1.
    int type = -1;
    ASSERT_EQ(VynConnect_getWorkflowType(name, &type, s.c_str()), 1);
    EXPECT_EQ(type, 1);

    ASSERT_EQ(VynConnect_makeWorkflowForDevice("Desk Right", name, s.c_str(), "_Chart"), 1);
    EXPECT_STREQ(name, "Desk Right-VantrelInternal_Chart");
    ASSERT_EQ(VynConnect_makeWorkflowForDevice("Desk Right", name, s.c_str(), nullptr), 1);
    EXPECT_STREQ(name, "Desk Right-VantrelInternal");
}

TEST_F(Lifecycle, DeviceWorkflowForAnUnknownDeviceStaysOnTheServer)
{
    char name[256] = "unchanged";
    EXPECT_EQ(VynConnect_makeWorkflowForDevice("No Such Device", name, s.c_str(), ""), 0);
    EXPECT_STREQ(name, "unchanged");
    EXPECT_EQ(VynConnect_isQvxConfiguration("No Such Device-VantrelInternal", s.c_str()), 1);
    // A name that does not fit its buffer is not made at all.
    std::string longDevice(250, 'd');
    int before = static_cast<int>(server.sim->ticketIds(kWf).size());
    EXPECT_EQ(VynConnect_makeWorkflowForDevice(longDevice.c_str(), name, s.c_str(), ""), 0);
    EXPECT_EQ(static_cast<int>(server.sim->ticketIds(kWf).size()), before);
    EXPECT_EQ(VynConnect_makeWorkflowForDevice("Wide Left", name, "127.0.0.1:1", ""), 0);
}

TEST_F(Lifecycle, TemplateGivesSettingsIdAndPosition)
{
    server.sim->seed("#ticket\t8\t4\n8\t4\tEdit/Mirror\t2\t0\t2\n8\t4\tOutput/CopyCount\t2\t0\t3\n"
                     "8\t4\tCMM/Active\t2\t0\t1\n");
    int id = -1;
    ASSERT_EQ(VynConnect_makeWorkflow("From Template", &id, s.c_str()), 1);
    EXPECT_EQ(intKey(kWf, id, "Edit/Mirror"), 2);
    EXPECT_EQ(intKey(kWf, id, "Output/CopyCount"), 3);
    EXPECT_EQ(intKey(kWf, id, "CMM/Active"), 0); // the workflow's own value wins
    EXPECT_EQ(intKey(kWf, id, "General/ID"), id);
    EXPECT_EQ(intKey(kWf, id, "General/Position"), static_cast<int>(server.sim->ticketIds(kWf).size()));
    EXPECT_EQ(text(kWf, id, "Workflow/Name"), "From Template");

    EXPECT_EQ(VynConnect_makeWorkflow(nullptr, &id, s.c_str()), 0);
    EXPECT_EQ(VynConnect_makeWorkflow("x", nullptr, s.c_str()), 0);
    EXPECT_EQ(VynConnect_makeWorkflow("Nowhere", &id, "127.0.0.1:1"), 0);
}

TEST_F(Lifecycle, CloneKeepsThePrinterOrLeavesNothing)
{
    int clone = -1;
    char name[512] = "";
    ASSERT_EQ(VynConnect_cloneWorkflow("wide semimatte", &clone, name, s.c_str()), 1);
    EXPECT_EQ(std::string(name), "wide semimatte-" + std::to_string(clone) + "-VantrelInternal");
    EXPECT_EQ(text(kWf, clone, "Workflow/Name"), name);
    EXPECT_EQ(intKey(kWf, clone, "Workflow/ConnectedPrinter/ID"), 11);
    EXPECT_EQ(VynConnect_getWorkflowID(name, s.c_str()), clone);

    // No connected printer: the clone is removed again.
    int bare = -1;
    ASSERT_EQ(VynConnect_makeWorkflow("Bare", &bare, s.c_str()), 1);
    auto before = server.sim->ticketIds(kWf);
    clone = -7;
    EXPECT_EQ(VynConnect_cloneWorkflow("Bare", &clone, name, s.c_str()), 0);
    EXPECT_EQ(clone, -7);
    EXPECT_EQ(server.sim->ticketIds(kWf), before);
    // A printer whose model does not read is no usable printer either.
    server.sim->write(kPrn, 12, "Output/Prn/Printer/Model", -1, WireValue::ofInt(-3));
    EXPECT_EQ(VynConnect_cloneWorkflow("Desk Plain", &clone, name, s.c_str()), 0);
    EXPECT_EQ(server.sim->ticketIds(kWf), before);
    EXPECT_EQ(VynConnect_cloneWorkflow("No Such", &clone, name, s.c_str()), 0);
    EXPECT_EQ(server.sim->ticketIds(kWf), before);
}

TEST_F(Lifecycle, ActivationWritesOnlyPositiveStates)
{
    int wf = VynConnect_getWorkflowID("Wide Semimatte", s.c_str());
    ASSERT_GT(wf, 0);
    server.sim->clearJournal();
    EXPECT_EQ(VynConnect_setActivated(wf, 0, 0, 0, s.c_str()), 1);
    EXPECT_EQ(setsInJournal(), 0);

    ASSERT_EQ(VynConnect_setActivated(wf, 1, 0, 0, s.c_str()), 1);
    EXPECT_EQ(intKey(kWf, wf, "Workflow/InputState"), 1);
    EXPECT_FALSE(server.sim->read(kWf, wf, "Workflow/OutputState", 2));
    ASSERT_EQ(VynConnect_setActivated(wf, 2, 3, 0, s.c_str()), 1);
    EXPECT_EQ(intKey(kWf, wf, "Workflow/InputState"), 2);
    EXPECT_EQ(intKey(kWf, wf, "Workflow/OutputState"), 3);
    ASSERT_EQ(VynConnect_setActivated(wf, -1, -1, 4, s.c_str()), 1);
    EXPECT_EQ(intKey(kPrn, 11, "Output/Prn/Printer/OnlineState"), 4);

    int bare = -1;
    ASSERT_EQ(VynConnect_makeWorkflow("Bare", &bare, s.c_str()), 1);
    EXPECT_EQ(VynConnect_setActivated(bare, 1, 1, 1, s.c_str()), 0); // no printer to put online
    EXPECT_EQ(VynConnect_setActivated(-1, 1, 1, 0, s.c_str()), 0);
    EXPECT_EQ(VynConnect_setActivated(9999, 1, 0, 0, s.c_str()), 0);
}

TEST_F(Lifecycle, LinksAndDeleteFlags)
{
    int wf = -1;
    ASSERT_EQ(VynConnect_makeWorkflow("Linked", &wf, s.c_str()), 1);
    ASSERT_EQ(VynConnect_linkWorkflowWithOutputDevice(wf, 12, s.c_str()), 1);
    ASSERT_EQ(VynConnect_linkWorkflowWithUser(wf, 1, s.c_str()), 1);
    EXPECT_EQ(intKey(kWf, wf, "Workflow/ConnectedPrinter/ID"), 12);
    bool connected = false;
    ASSERT_EQ(VynConnect_getConnectedToFirstUser("Linked", &connected, s.c_str()), 1);
    EXPECT_TRUE(connected);
    EXPECT_EQ(VynConnect_linkWorkflowWithOutputDevice(-1, 12, s.c_str()), 0);
    EXPECT_EQ(VynConnect_linkWorkflowWithOutputDevice(wf, -1, s.c_str()), 0);
    EXPECT_EQ(VynConnect_linkWorkflowWithUser(wf, -2, s.c_str()), 0);
    EXPECT_EQ(VynConnect_linkWorkflowWithUser(9999, 1, s.c_str()), 0);

    server.sim->clearJournal();
    ASSERT_EQ(VynConnect_setDeleteFilesAfterPrinting("Linked", s.c_str()), 1);
    std::vector<std::string> written;
    for (const auto& line : server.sim->journal())
        if (line.rfind("ticket.set", 0) == 0)
            written.push_back(line.substr(line.rfind(' ') + 1));
    EXPECT_EQ(written, (std::vector<std::string>{"Workflow/DeleteInputFiles", "Workflow/DeleteOutputFiles",
                                                 "Workflow/DeleteSourceFilesInHotfolders"}));
    for (const auto& key : written)
        EXPECT_EQ(intKey(kWf, wf, key.c_str()), 0) << key;
    EXPECT_EQ(VynConnect_setDeleteFilesAfterPrinting("No Such", s.c_str()), 0);
}

TEST_F(Lifecycle, DeletedWorkflowIsNotFoundAgain)
{
    int wf = -1;
    ASSERT_EQ(VynConnect_makeWorkflow("Short Lived", &wf, s.c_str()), 1);
    ASSERT_EQ(VynConnect_getWorkflowID("Short Lived", s.c_str()), wf); // now cached
    ASSERT_EQ(VynConnect_deleteWorkflow("short lived", s.c_str()), 1);
    EXPECT_FALSE(server.sim->ticketExists(kWf, wf));
    EXPECT_EQ(VynConnect_getWorkflowID("Short Lived", s.c_str()), -1);
    EXPECT_EQ(VynConnect_deleteWorkflow("Short Lived", s.c_str()), 0);
    // A new workflow of the same name is found under its own id.
    int again = -1;
    ASSERT_EQ(VynConnect_makeWorkflow("Short Lived", &again, s.c_str()), 1);
    EXPECT_EQ(VynConnect_getWorkflowID("Short Lived", s.c_str()), again);
}

} // namespace
