// The workflow catalogue: user workflows, classification, state and the
// attribute table.
#include "VynTestSupport.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

namespace {

struct Rows
{
    Rows(int n, int size) : size(size), block(static_cast<size_t>(n * size), '#'), base(block.data()) {}
    std::string at(int i) const { return std::string(block.data() + i * size); }
    int size;
    std::vector<char> block;
    char* base;
};

class Catalogue : public ::testing::Test
{
protected:
    void SetUp() override
    {
        const std::filesystem::path data(ZQ_TEST_DATA_DIR);
        server.sim->seedFile(data / "devices.tsv");
        server.sim->seedFile(data / "workflows.tsv");
        s = server.name();
        ASSERT_EQ(VynConnect_init(s.c_str(), 0), 1);
    }
    void TearDown() override { VynConnect_end(s.c_str()); }
    vyntest::Server server;
    std::string s;
};

TEST_F(Catalogue, UserAndAllWorkflows)
{
    EXPECT_EQ(VynConnect_getAllNbrWorkflows(s.c_str()), 10);
    EXPECT_EQ(VynConnect_getNbrWorkflows(s.c_str()), 4);
    Rows rows(10, 14);
    ASSERT_EQ(VynConnect_getWorkflowNames(&rows.base, rows.size, s.c_str()), 3);
    EXPECT_EQ(rows.at(0), "Plain Sheet");
    EXPECT_EQ(rows.at(1), "Managed Gloss");
    EXPECT_EQ(rows.at(2), "No Verify Key");
    Rows all(10, 64);
    ASSERT_EQ(VynConnect_getAllWorkflowNames(&all.base, all.size, s.c_str()), 10);
    EXPECT_EQ(all.at(5), "Gloss-VantrelInternal");
    // The bounded forms write no row past the caller's bound.
    Rows two(3, 64);
    ASSERT_EQ(VynConnect_getAllWorkflowNamesBounded(&two.base, two.size, 2, s.c_str()), 2);
    EXPECT_EQ(two.block[2 * 64], '#');
    Rows one(2, 64);
    ASSERT_EQ(VynConnect_getWorkflowNamesBounded(&one.base, one.size, 1, s.c_str()), 1);
    EXPECT_EQ(one.at(0), "Plain Sheet");
    EXPECT_EQ(one.block[64], '#');

    bool connected = true;
    ASSERT_EQ(VynConnect_getConnectedToFirstUser("Orphan Print", &connected, s.c_str()), 1);
    EXPECT_FALSE(connected);
    ASSERT_EQ(VynConnect_getConnectedToFirstUser("verified matte", &connected, s.c_str()), 1);
    EXPECT_TRUE(connected);
    EXPECT_EQ(VynConnect_getConnectedToFirstUser("No Such", &connected, s.c_str()), 0);

    EXPECT_EQ(VynConnect_isQvxConfiguration("plain SHEET", s.c_str()), 1);
    EXPECT_EQ(VynConnect_isQvxConfiguration("Plain", s.c_str()), 0);
    EXPECT_EQ(VynConnect_isQvxConfiguration(std::string(300, 'x').c_str(), s.c_str()), 0);
    EXPECT_EQ(VynConnect_getNbrWorkflows("127.0.0.1:1"), 0);
}

TEST_F(Catalogue, TypeAndState)
{
    struct Case
    {
        const char* workflow;
        int typeResult, type;
        int stateResult, state;
    } cases[] = {
        {"Plain Sheet", 1, 0, 1, 0},    {"Gloss-VantrelInternal", 1, 1, 1, 0},
        {"Managed Gloss", 1, 2, 1, 1}, // colour management before the missing printer; input and output stopped
        {"Verified Matte", 1, 4, 1, 2}, {"No Verify Key", 0, 0, 1, 0},
        {"Orphan Print", 1, 3, 0, 0},   {"Desk Plain", 1, 2, 0, 0},
        {"No Such", 0, 0, 0, 0},
    };
    for (const auto& c : cases) {
        int type = -1, state = -1;
        EXPECT_EQ(VynConnect_getWorkflowType(c.workflow, &type, s.c_str()), c.typeResult) << c.workflow;
        EXPECT_EQ(type, c.type) << c.workflow;
        EXPECT_EQ(VynConnect_getWorkflowState(c.workflow, &state, s.c_str()), c.stateResult) << c.workflow;
        EXPECT_EQ(state, c.state) << c.workflow;
    }
    server.sim->write(7, 11, "Output/Prn/Printer/OnlineState", -1, proofsim::WireValue::ofInt(0));
    int state = -1;
    ASSERT_EQ(VynConnect_getWorkflowState("Plain Sheet", &state, s.c_str()), 1);
    EXPECT_EQ(state, 3);

    int active = -1, usable = -1;
    ASSERT_EQ(VynConnect_checkCMS("Managed Gloss", &active, s.c_str()), 1);
    EXPECT_EQ(active, 1);
    EXPECT_EQ(VynConnect_checkCMS("Desk Plain", &active, s.c_str()), 0);
    struct Printer
    {
        const char* workflow;
        int usable;
    } printers[] = {{"Plain Sheet", 1}, {"Managed Gloss", 0}, {"Orphan Print", 0}};
    for (const auto& p : printers) {
        ASSERT_EQ(VynConnect_checkConnectedPrinters(p.workflow, &usable, s.c_str()), 1) << p.workflow;
        EXPECT_EQ(usable, p.usable) << p.workflow;
    }
}

TEST_F(Catalogue, AttributeTable)
{
    EXPECT_EQ(VynConnect_getNbrAttributes(s.c_str()), 14);
    EXPECT_EQ(VynConnect_getNbrAttributesUI(s.c_str()), 14);
    ASSERT_EQ(VynConnect_setSpeedFactor("Wide Semimatte", 7, s.c_str()), 1);
    server.sim->write(7, 11, "Output/Prn/Config/Refinement", -1, proofsim::WireValue::ofString("Semimatte fine"));
    // clang-format off
    const char* plain[] = {"Configuration", "OutputType",  "Output To",  "Manufacturer", "ProoferType",
                           "Resolution",    "ProoferResolution", "HalftoneMode", "LinearizationFile",
                           "PaperTray",     "Paper Format", "PaperWidth", "PaperHeight",  "Refinement"};
    const char* ui[] = {"Configuration:", "OutputType:",  "Output to:",  "Manufacturer:", "ProoferType:",
                        "Resolution:",    "ProoferResolution:", "HalftoneMode:", "LinearizationFile:",
                        "PaperTray:",     "Papersize:",   "Paper Width:", "Paper Height:", "Refinement:"};
    const char* values[] = {"Wide Semimatte", "E Printer",       "Device",     "Inkworks",
                            "Inkworks Pro 44", "1440",           "1440 x 720", "Error diffusion",
                            "/qlf/Inkworks/semimatte.qlf", "Roll", "A3",      "297",
                            "420",            "Semimatte fine"};
    // clang-format on
    for (bool withUi : {false, true}) {
        Rows n(14, 64), v(14, 64);
        auto get = withUi ? VynConnect_getAttributesUI : VynConnect_getAttributes;
        ASSERT_EQ(get("Wide Semimatte", &n.base, &v.base, 64, s.c_str()), 14);
        for (int i = 0; i < 14; ++i) {
            EXPECT_EQ(n.at(i), withUi ? ui[i] : plain[i]) << i;
            EXPECT_EQ(v.at(i), values[i]) << i;
        }
    }
    // Small rows: the linearisation path is cut, nothing is overrun.
    Rows n(14, 10), v(14, 10);
    ASSERT_EQ(VynConnect_getAttributes("Wide Semimatte", &n.base, &v.base, 10, s.c_str()), 14);
    EXPECT_EQ(v.at(8), "/qlf/Inkw");
    // A workflow without media: the three paper rows are empty.
    Rows n2(14, 64), v2(14, 64);
    ASSERT_EQ(VynConnect_getAttributes("Desk Plain", &n2.base, &v2.base, 64, s.c_str()), 14);
    EXPECT_EQ(v2.at(10), "");
    EXPECT_EQ(v2.at(11), "");
    EXPECT_EQ(v2.at(12), "");
    EXPECT_EQ(v2.at(3), "Lumora");
    EXPECT_EQ(VynConnect_getAttributes("No Such", &n2.base, &v2.base, 64, s.c_str()), 0);
}

} // namespace

TEST_F(Catalogue, BoundedListsWriteNoMoreRowsThanTheyAreGiven)
{
    struct Case
    {
        int (*list)(char**, int, int, const char*);
        int maxRows;
        int written;
        const char* first;
    };
    // clang-format off
    const Case cases[] = {
        {&VynConnect_getWorkflowNamesBounded, 0, 0, ""},
        {&VynConnect_getWorkflowNamesBounded, 2, 2, "Plain Sheet"},
        {&VynConnect_getWorkflowNamesBounded, 10, 4, "Plain Sheet"},
        {&VynConnect_getAllWorkflowNamesBounded, 1, 1, ""},
        {&VynConnect_getAllWorkflowNamesBounded, 4, 4, ""},
    };
    // clang-format on
    for (const Case& c : cases) {
        Rows rows(10, 64);
        ASSERT_EQ(c.list(&rows.base, rows.size, c.maxRows, s.c_str()), c.written) << c.maxRows;
        for (int k = c.written; k < 10; ++k)
            EXPECT_EQ(rows.block[size_t(k * rows.size)], '#') << "row " << k << " untouched";
        if (*c.first) {
            EXPECT_EQ(rows.at(0), c.first);
        }
    }
}
