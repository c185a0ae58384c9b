// Ink sets from the output colour mode, the output colour space code, and
// white and clear ink in both builds.
#include "VynTestSupport.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

namespace {

using proofsim::WireValue;
// Drives the ink functions of the library against a simulated server whose tickets the tests write
// directly. A test stores a printer or model key, calls an exported function by workflow or output
// device name, and compares the answer. Printer 11 is reached as workflow "Wide Semimatte" and as
// device "Wide Left", printer 12 as "Desk Plain" and "Desk Right", so one write can be seen
// through both routes. The seed files must be loaded and the connection opened before a lookup can
// work, which the fixture does ahead of the test bodies.
constexpr int kPrn = 7;

// gtest constructs a new fixture object for each test, so the server member and its seeded tickets
// start over and a key written in one test does not have to be undone for the next.
class Inks : public ::testing::Test
{
protected:
    // Seeding comes before init so that the tickets are there when the library connects. If the
    // assertion fails, gtest skips the test body but still runs TearDown.
    void SetUp() override
    {
        const std::filesystem::path data(ZQ_TEST_DATA_DIR);
        server.sim->seedFile(data / "devices.tsv");
        server.sim->seedFile(data / "linearisation.tsv");
        s = server.name();
        ASSERT_EQ(VynConnect_init(s.c_str(), 0), 1);
    }
    void TearDown() override { VynConnect_end(s.c_str()); }
    // Position -1 is passed for keys that hold a single value. Keys that form a list, such as the
    // quality settings of a model, are written with a position from 0 upward instead.
    void setText(int printer, const char* key, const char* value)
    {
        server.sim->write(kPrn, printer, key, -1, WireValue::ofString(value));
    }
    void setInt(int printer, const char* key, int value)
    {
        server.sim->write(kPrn, printer, key, -1, WireValue::ofInt(value));
    }
    vyntest::Server server;
    // Kept as a member because the exports take a const char*; the pointer from c_str() stays
    // valid for the whole test as long as this string is not changed.
    std::string s;
};

TEST_F(Inks, InkSetFollowsTheOutputColourMode)
{
    // The mode is searched for as a case-sensitive part of the text: "Extended CMYKOG 8c" gives 6
    // inks and space 10, while "cmykog" falls back to 4 and 0. "CMYKOGV" also contains "CMYKOG",
    // so the longer name has to win for it to give 7. Empty and unlisted modes count as four inks.
    struct Case
    {
        const char* mode;
        int count;
        int space;
    } cases[] = {
        // clang-format off
        {"CMYK", 4, 0},      {"CMYKOG", 6, 10},           {"CMYKOGV", 7, 15}, {"CMYKRGB", 7, 15},
        {"cmykog", 4, 0},    {"Extended CMYKOG 8c", 6, 10}, {"", 4, 0},       {"RGB", 4, 0},
        // clang-format on
    };
    for (const auto& c : cases) {
        setText(12, "Output/Prn/Printer/OutputColorModeName", c.mode);
        // Starting from -1, a value no case expects, shows up a call that reports success without
        // filling its output.
        int count = -1, space = -1, deviceCount = -1;
        ASSERT_EQ(VynConnect_getNbrInks("Desk Plain", &count, s.c_str()), 1) << c.mode;
        // The device route must give the same count as the workflow route, since both names end at
        // printer 12.
        ASSERT_EQ(VynConnect_getOutputDeviceNbrInks("Desk Right", &deviceCount, s.c_str()), 1) << c.mode;
        ASSERT_EQ(VynConnect_getOutputSpace("Desk Plain", &space, s.c_str()), 1) << c.mode;
        EXPECT_EQ(count, c.count) << c.mode;
        EXPECT_EQ(deviceCount, c.count) << c.mode;
        EXPECT_EQ(space, c.space) << c.mode;
    }
    // 99 is none of the codes in the table above, and the call still reports success.
    EXPECT_EQ(VynConnect_setOutputSpace("Desk Plain", 99, s.c_str()), 1);
    int count = -1;
    // An unknown workflow and a null output pointer are both reported as 0.
    EXPECT_EQ(VynConnect_getNbrInks("No Such", &count, s.c_str()), 0);
    EXPECT_EQ(VynConnect_getNbrInks("Desk Plain", nullptr, s.c_str()), 0);
}

// The function hands back two parallel arrays, one name and one group per ink. The test reads them
// before making the next call and does not free them.
TEST_F(Inks, NamesAndGroupsOfEachInkSet)
{
    setText(12, "Output/Prn/Printer/OutputColorModeName", "CMYKOGV");
    int count = 0;
    const char** names = nullptr;
    const char** groups = nullptr;
    ASSERT_EQ(VynConnect_getNameAndGroupOfInks("Desk Plain", &count, &names, &groups, s.c_str()), 1);
    // This has to be an assertion that stops the test: the vectors below read count entries from
    // both arrays, so a wrong count could run past their end.
    ASSERT_EQ(count, 7);
    EXPECT_EQ(std::vector<std::string>(names, names + count),
              (std::vector<std::string>{"Cyan", "Magenta", "Yellow", "Black", "Red", "Green", "Blue"}));
    EXPECT_EQ(std::vector<std::string>(groups, groups + count),
              (std::vector<std::string>{"process", "process", "process", "process", "ZazuzirOdavez", "ZazuzirOdavez",
                                        "ZazuzirOdavez"}));
    setText(12, "Output/Prn/Printer/OutputColorModeName", "CMYKOG");
    // The extra inks depend on the set: after the four process inks, CMYKOG continues with Orange
    // and Green, whereas CMYKOGV above continued with Red, Green and Blue.
    ASSERT_EQ(VynConnect_getOutputDeviceNameAndGroupOfInks("Desk Right", &count, &names, &groups, s.c_str()), 1);
    ASSERT_EQ(count, 6);
    EXPECT_STREQ(names[4], "Orange");
    EXPECT_STREQ(names[5], "Green");
    EXPECT_STREQ(groups[3], "process");
    EXPECT_STREQ(groups[5], "ZazuzirOdavez");
    setText(12, "Output/Prn/Printer/OutputColorModeName", "CMYK");
    ASSERT_EQ(VynConnect_getNameAndGroupOfInks("Desk Plain", &count, &names, &groups, s.c_str()), 1);
    ASSERT_EQ(count, 4);
    EXPECT_STREQ(names[3], "Black");
    // Both array outputs are required; a valid groups pointer does not make up for a null names
    // pointer.
    EXPECT_EQ(VynConnect_getNameAndGroupOfInks("Desk Plain", &count, nullptr, &groups, s.c_str()), 0);
}

// With no colour mode on the printer, its linearisation file is looked up among the quality
// settings of its model, and the colour mode at the matching position decides. For
// "$(PAPER)/Shared/glossy_og.qlf" that is position 1 with CMYKOG, hence 6 inks. Folder and
// capitals play no part in the match.
TEST_F(Inks, WithoutAModeTheQualitySettingOfTheLinearisationDecides)
{
    struct Case
    {
        const char* path;
        int count;
    } cases[] = {
        {"/qlf/Inkworks/semimatte.qlf", 4},   // position 0: CMYK
        {"$(PAPER)/Shared/glossy_og.qlf", 6}, // position 1: CMYKOG
        {"$(PAPER)/Inkworks/Matte_7.qlf", 7}, // position 2: CMYKOGV
        {"/qlf/unknown.qlf", 4},              // no setting uses it
    };
    for (const auto& c : cases) {
        setText(11, "Output/Prn/Linearization/TvrPath", c.path);
        int count = -1;
        ASSERT_EQ(VynConnect_getOutputDeviceNbrInks("Wide Left", &count, s.c_str()), 1) << c.path;
        EXPECT_EQ(count, c.count) << c.path;
    }
    // Positions the server does not hold are passed over, not the end.
    server.sim->write(11, 201, "Output/Prn/Linearization/TvrPath", 5,
                      WireValue::ofString("$(PAPER)/Inkworks/Late_7.qlf"));
    // The file and the mode must sit at the same position: the file makes position 5 match, and
    // the mode found there gives the 7. Positions 3 and 4 stay unset, which makes the gap.
    server.sim->write(11, 201, "Output/Prn/Printer/OutputColorModeName", 5, WireValue::ofString("CMYKOGV"));
    setText(11, "Output/Prn/Linearization/TvrPath", "/qlf/Inkworks/Late_7.qlf");
    int late = -1;
    ASSERT_EQ(VynConnect_getOutputDeviceNbrInks("Wide Left", &late, s.c_str()), 1);
    EXPECT_EQ(late, 7);
    // Neither a mode nor a linearisation file: no ink set.
    int count = -1;
    // On this failure the output is left alone, so the caller still sees its own -1.
    EXPECT_EQ(VynConnect_getOutputDeviceNbrInks("Desk Right", &count, s.c_str()), 0);
    EXPECT_EQ(count, -1);
}

TEST_F(Inks, WhitePrintingModeInBothBuilds)
{
    using Desk = int (*)(const char*, VynConnect::WhitePrintingMode*, const char*);
    using Host = bool (*)(const char*, int*, const char*);
    // The two builds export the same name with different signatures, so the functions are fetched
    // from each loaded library and cast to their own pointer type instead of being called
    // directly.
    auto& deskApi = vyntest::desktopBuild();
    auto& hostApi = vyntest::hostBuild();
    auto desk = vyntest::exportAs<Desk>(deskApi.library, "VynConnect_getWhitePrintingMode");
    auto host = vyntest::exportAs<Host>(hostApi.library, "VynConnect_getWhitePrintingMode");
    EXPECT_FALSE(vyntest::hasExport(hostApi.library, "VynConnect_getWhitePrintingMode_onOutputDevice"));
    EXPECT_TRUE(vyntest::hasExport(deskApi.library, "VynConnect_getWhitePrintingMode_onOutputDevice"));
    // The fixture's init went through the directly called function. Both loaded builds are
    // connected through their own tables here and are ended the same way at the bottom.
    ASSERT_EQ(deskApi.VynConnect_init(s.c_str(), 0), 1);
    ASSERT_EQ(hostApi.VynConnect_init(s.c_str(), 0), 1);

    // The desktop build maps the stored number to an enumerator, with 5 and -1 both becoming
    // WhiteModeOther. The host build passes the stored number through unchanged, so it returns 5
    // and -1 as they are.
    struct Case
    {
        int stored;
        VynConnect::WhitePrintingMode desktop;
    } cases[] = {{0, VynConnect::WhiteMode0},
                 {1, VynConnect::WhiteMode1},
                 {2, VynConnect::WhiteMode2},
                 {5, VynConnect::WhiteModeOther},
                 {-1, VynConnect::WhiteModeOther}};
    for (const auto& c : cases) {
        setInt(11, "Output/Prn/Specific/White/Mode", c.stored);
        VynConnect::WhitePrintingMode mode = VynConnect::WhiteMode0;
        EXPECT_EQ(desk("Wide Semimatte", &mode, s.c_str()), 1) << c.stored;
        EXPECT_EQ(mode, c.desktop) << c.stored;
        // Set back so that the result of the workflow call cannot satisfy the check of the device
        // call.
        mode = VynConnect::WhiteMode0;
        EXPECT_EQ(VynConnect_getWhitePrintingMode_onOutputDevice("Wide Left", &mode, s.c_str()), 1);
        EXPECT_EQ(mode, c.desktop) << c.stored;
        int raw = -99;
        EXPECT_TRUE(host("Wide Semimatte", &raw, s.c_str())) << c.stored;
        EXPECT_EQ(raw, c.stored);
    }
    // The output pointer is optional in both builds: null still gives success when the white mode
    // exists.
    EXPECT_EQ(desk("Wide Semimatte", nullptr, s.c_str()), 1);
    EXPECT_TRUE(host("Wide Semimatte", nullptr, s.c_str()));

    // No server name: the desktop build presets "other", the host build
    // leaves the caller's value.
    VynConnect::WhitePrintingMode mode = VynConnect::WhiteMode1;
    EXPECT_EQ(desk("Wide Semimatte", &mode, nullptr), 0);
    EXPECT_EQ(mode, VynConnect::WhiteModeOther);
    int raw = 42;
    EXPECT_FALSE(host("Wide Semimatte", &raw, nullptr));
    EXPECT_EQ(raw, 42);
    // A printer without a white mode.
    mode = VynConnect::WhiteMode1;
    EXPECT_EQ(desk("Desk Plain", &mode, s.c_str()), 0);
    EXPECT_EQ(mode, VynConnect::WhiteModeOther);
    // raw still holds 42 from the call without a server name, so the 0 below must come from this
    // call even though it fails.
    EXPECT_FALSE(host("Desk Plain", &raw, s.c_str()));
    EXPECT_EQ(raw, 0); // preset once the slot was found
    deskApi.VynConnect_end(s.c_str());
    hostApi.VynConnect_end(s.c_str());
}

TEST_F(Inks, WhiteAndClearInkInUse)
{
    struct Key
    {
        const char* key;
        int value; // -1: not set
    };
    // What decides is which key is present for the requested number, not whether its value is
    // nonzero. Request 1 is in use with White/Mode stored as 0 and not in use with no key at all.
    // Request 2 is answered by White/OpacityMode, so a stored White/Mode of 2 does not help it.
    // Clear ink works alike: Emboss answers 2, Gloss 3 and Matte 7.
    struct Case
    {
        bool white;
        int requested;
        std::vector<Key> keys;
        bool used;
    } cases[] = {
        {true, 2, {{"Output/Prn/Specific/White/OpacityMode", 6}}, true},
        {true, 1, {{"Output/Prn/Specific/White/Mode", 0}}, true},
        {true, 2, {{"Output/Prn/Specific/White/Mode", 2}}, false},
        {true, 3, {{"Output/Prn/Specific/White/Mode", 3}}, true},
        {true, 1, {}, false},
        {false, 1, {{"Output/Prn/Specific/Clear/Mode", 0}}, true},
        {false, 2, {{"Output/Prn/Specific/Clear/Emboss/Mode", 4}}, true},
        {false, 3, {{"Output/Prn/Specific/Clear/Gloss/Mode", 5}}, true},
        {false, 7, {{"Output/Prn/Specific/Clear/Matte/Mode", 7}}, true},
        {false, 2, {{"Output/Prn/Specific/Clear/Matte/Mode", 2}}, false},
        {false, 3, {}, false},
    };
    int n = 0;
    for (const auto& c : cases) {
        // A fresh printer per case, connected to a fresh workflow.
        int printer = server.sim->createTicket(kPrn);
        // The running number gives every case its own device and workflow name, so a lookup by
        // name cannot land on the printer of an earlier case.
        std::string device = "Ink Case " + std::to_string(++n);
        setText(printer, "Output/Prn/Info/Manufacturer/PrnName", device.c_str());
        int wf = -1;
        std::string workflow = device + " workflow";
        ASSERT_EQ(VynConnect_makeWorkflow(workflow.c_str(), &wf, s.c_str()), 1);
        // The link is what lets a workflow name lead to the printer ticket; the ink keys are
        // written to the printer afterwards and are found through it.
        ASSERT_EQ(VynConnect_linkWorkflowWithOutputDevice(wf, printer, s.c_str()), 1);
        for (const auto& k : c.keys)
            setInt(printer, k.key, k.value);
        bool used = c.white ? VynConnect_getWhite_InkUsed(workflow.c_str(), c.requested, s.c_str())
                            : VynConnect_getClear_InkUsed(workflow.c_str(), c.requested, s.c_str());
        EXPECT_EQ(used, c.used) << device;
    }
    // These functions return only a bool, so an unknown workflow or a missing server name looks
    // the same as ink that is not in use.
    EXPECT_FALSE(VynConnect_getWhite_InkUsed("No Such", 1, s.c_str()));
    EXPECT_FALSE(VynConnect_getClear_InkUsed("Wide Semimatte", 1, nullptr));
}

TEST_F(Inks, InkSupportFollowsTheModelName)
{
    // "roland versauv lec-540" shows the two rules side by side: it counts for clear but not for
    // white. A trailing space defeats both, so neither check trims the name or accepts a mere
    // beginning.
    struct Case
    {
        const char* model;
        bool white;
        bool clear;
    };
    // Every white or clear model, and spellings that must not count: white
    // needs the exact name, clear takes it in any capitals.
    // clang-format off
    const Case cases[] = {
        {"Epson Stylus Pro WT7900/WT7910 (PX-W8000) CT", true,  false},
        {"EPSON Stylus Pro WT7900/WT7910 (PX-W8000) CT", true,  false},
        {"Epson Stylus Pro WT7900/WT7910 (PX-W8000) HT", true,  false},
        {"EPSON Stylus Pro WT7900/WT7910 (PX-W8000) HT", true,  false},
        {"Roland VersaUV LEC-540",                       true,  true},
        {"Roland VersaUV LEC-540 GlGl",                  true,  true},
        {"Roland VersaUV LEC-540 WW",                    true,  true},
        {"Roland VersaUV LEC-540 WW Stretchable",        true,  true},
        {"Roland VersaUV LEC-330",                       true,  true},
        {"Roland VersaUV LEC-330 GlGl",                  true,  true},
        {"Roland VersaUV LEC-330 WW",                    true,  true},
        {"Roland VersaUV LEC-330 WW Stretchable",        true,  true},
        {"roland versauv lec-540",                       false, true},
        {"ROLAND VERSAUV LEC-330 WW STRETCHABLE",        false, true},
        {"epson stylus pro WT7900/WT7910 (PX-W8000) CT", false, false},
        {"Epson Stylus Pro WT7900/WT7910 (PX-W8000)",    false, false},
        {"Roland VersaUV LEC-540 ",                      false, false},
        {"Lumora Desk 13",                               false, false},
    };
    // clang-format on
    for (const auto& c : cases) {
        // Ticket 202 is the model behind "Desk Plain". Its name is overwritten in each round, so
        // the answers have to follow the current name and not one read in an earlier round.
        server.sim->write(5, 202, "Output/Prn/Info/Manufacturer/PrnName", -1, WireValue::ofString(c.model));
        EXPECT_EQ(VynConnect_getWhiteInkSupportAvailable("Desk Plain", s.c_str()), c.white) << c.model;
        EXPECT_EQ(VynConnect_getClearInkSupportAvailable("Desk Plain", s.c_str()), c.clear) << c.model;
    }
    EXPECT_FALSE(VynConnect_getWhiteInkSupportAvailable("No Such", s.c_str()));
    // This server name was not connected by the test, and the answer is false instead of the last
    // known state.
    EXPECT_FALSE(VynConnect_getClearInkSupportAvailable("Desk Plain", "127.0.0.1:1"));
}

} // namespace
