// Paper linearisations, quality settings and refinements of printers.
#include "VynTestSupport.h"

#include "vynconnect/QualitySettings.h"

#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <string>

namespace {

using proofsim::WireValue;
// Tests how paper linearisation files tie printers, models and quality settings together, using a
// simulated server seeded with devices and linearisations. A printer ticket names the file in use;
// files are matched by their last path part, and the match leads to a linearisation and to the
// settings of the printer's model. Making or applying a setting copies values between these
// tickets, and a refinement remembers which file it was made for. The tests write and read tickets
// directly and call the exported functions in between. Many of them build on the state left by
// their own earlier steps, so the order within a test matters.
constexpr int kPrn = 7;
// There is one such ticket per model, and position n of its keys together makes up setting n. This
// type number is unrelated to printer id 11, which is used with kPrn below.
constexpr int kQuality = 11;

class Linearisation : public ::testing::Test
{
protected:
    // The tickets are seeded before the library connects. The returned server name is what the
    // exports use to find this connection again.
    void SetUp() override
    {
        const std::filesystem::path data(ZQ_TEST_DATA_DIR);
        server.sim->seedFile(data / "devices.tsv");
        server.sim->seedFile(data / "linearisation.tsv");
        s = server.name();
        ASSERT_EQ(VynConnect_init(s.c_str(), 0), 1);
    }
    void TearDown() override { VynConnect_end(s.c_str()); }
    // Returns "<unset>" for a key without a text value, which keeps it apart from a stored empty
    // text. Some tests depend on that difference.
    std::string text(int type, int id, const char* key, int pos = 0) const
    {
        auto v = server.sim->read(type, id, key, 4, pos);
        return v ? v->s : "<unset>";
    }
    // Reads kind 3 only. A value stored as an integer has to be read with kind 2 instead, as the
    // feed adjustment of the second new setting is.
    double number(int type, int id, const char* key, int pos = 0) const
    {
        auto v = server.sim->read(type, id, key, 3, pos);
        return v ? v->d : -1e9;
    }
    vyntest::Server server;
    std::string s;
};

// Needs no server, since the function under test just compares two texts. Slash and backslash both
// end a folder part, so "D:\Profiles\x\Gloss.qlf" and "$(PAPER)/y/GLOSS.qlf" are compared as
// "Gloss.qlf" and "GLOSS.qlf" and match.
TEST(LinearisationFileNames, SameFileNameComparesLastPartWithoutCase)
{
    struct Case
    {
        const char* a;
        const char* b;
        bool same;
    } cases[] = {
        {"a/b/Matte.QLF", "matte.qlf", true},
        {"D:\\Profiles\\x\\Gloss.qlf", "$(PAPER)/y/GLOSS.qlf", true},
        {"matte.qlf", "matte.qlf", true},
        {"a/matte.qlf", "a/gloss.qlf", false},
        {"a/", "b/", true}, // only empty texts never match, empty name parts do
        {"", "", false},
        {nullptr, "matte.qlf", false},
        {"matte.qlf", nullptr, false},
    };
    // Null goes to the function as it is and must give false; it is replaced in the message alone,
    // because a null text must not be streamed.
    for (const auto& c : cases)
        EXPECT_EQ(vyn::sameFileName(c.a, c.b), c.same) << (c.a ? c.a : "null") << " / " << (c.b ? c.b : "null");
}

TEST_F(Linearisation, PaperTokenResolvesInsideThePaperProfilesFolder)
{
    // Ticket type 0 with id 0 holds the folder that stands in for the token.
    // "$(PAPER)/Inkworks/matte.qlf" becomes "D:\Profiles\Inkworks\matte.qlf": the token is
    // replaced and the slashes turn into backslashes.
    server.sim->write(0, 0, "System/Folders/PaperProfiles", -1, WireValue::ofString("D:\\Profiles"));
    server.sim->write(kPrn, 11, "Output/Prn/Linearization/TvrPath", -1,
                      WireValue::ofString("$(PAPER)/Inkworks/matte.qlf"));
    char out[256] = "junk";
    ASSERT_EQ(VynConnect_getVynOption_QlfFile_onOutputDevice("Wide Left", out, sizeof out, s.c_str()), 1);
    EXPECT_STREQ(out, "D:\\Profiles\\Inkworks\\matte.qlf");
    // The workflow route must give the same path as the device route, since both names lead to
    // printer 11.
    ASSERT_EQ(VynConnect_getVynOption_QlfFile("Wide Semimatte", out, sizeof out, s.c_str()), 1);
    EXPECT_STREQ(out, "D:\\Profiles\\Inkworks\\matte.qlf");
    // Too long for the caller's buffer: nothing copied, still found.
    std::strcpy(out, "junk");
    // The resolved path has 30 characters and the stated size is 10. The return value alone does
    // not tell a caller that the path was dropped; the empty text does.
    ASSERT_EQ(VynConnect_getVynOption_QlfFile_onOutputDevice("Wide Left", out, 10, s.c_str()), 1);
    EXPECT_STREQ(out, "");
    // The token in other case is still the token; other paths pass unchanged.
    server.sim->write(kPrn, 11, "Output/Prn/Linearization/TvrPath", -1, WireValue::ofString("$(paper)\\a/b.qlf"));
    // Backslash and slash are mixed in the stored path, and both come out as backslashes once the
    // token is resolved.
    ASSERT_EQ(VynConnect_getVynOption_QlfFile_onOutputDevice("Wide Left", out, sizeof out, s.c_str()), 1);
    EXPECT_STREQ(out, "D:\\Profiles\\a\\b.qlf");
    server.sim->write(kPrn, 11, "Output/Prn/Linearization/TvrPath", -1, WireValue::ofString("/qlf/x/a.qlf"));
    // Without the token the path is not rewritten at all, so its forward slashes stay.
    ASSERT_EQ(VynConnect_getVynOption_QlfFile_onOutputDevice("Wide Left", out, sizeof out, s.c_str()), 1);
    EXPECT_STREQ(out, "/qlf/x/a.qlf");
    // A printer without a linearisation file.
    EXPECT_EQ(VynConnect_getVynOption_QlfFile_onOutputDevice("Desk Right", out, sizeof out, s.c_str()), 0);
}

TEST_F(Linearisation, FindsPaperLinearisationsByModelAndFileName)
{
    // The match looks at the last path part without regard to capitals, so a file in an unrelated
    // folder still counts as existing. An empty name or a server that is not connected gives 0.
    EXPECT_EQ(VynConnect_QlfExists("semimatte.QLF", s.c_str()), 1);
    EXPECT_EQ(VynConnect_QlfExists("/elsewhere/matte.qlf", s.c_str()), 1);
    EXPECT_EQ(VynConnect_QlfExists("unknown.qlf", s.c_str()), 0);
    EXPECT_EQ(VynConnect_QlfExists("", s.c_str()), 0);
    EXPECT_EQ(VynConnect_QlfExists("matte.qlf", "127.0.0.1:1"), 0);

    // Both the model and the file must belong to the same linearisation. "Semimatte.qlf" exists,
    // but not for "Lumora Desk 13", so that pair gives 0.
    struct Case
    {
        const char* model;
        const char* file;
        int match;
    } cases[] = {
        {"Inkworks Pro 44", "Semimatte.qlf", 1},
        {"INKWORKS PRO 44", "glossy_og.qlf", 1}, // second model of a shared linearisation
        {"Lumora Desk 13", "Glossy_OG.qlf", 1},
        {"Lumora Desk 13", "Semimatte.qlf", 0},
        {"Inkworks Pro 44", "matte.qlf", 0},
        {"No Such Model", "matte.qlf", 0},
        {"", "matte.qlf", 0},
        {"Lumora Desk 13", "", 0},
    };
    for (const auto& c : cases)
        EXPECT_EQ(VynConnect_modelAndQlfMatch(c.model, c.file, s.c_str()), c.match) << c.model << " " << c.file;

    // From here the internal functions are called directly on a connection slot, because they
    // return ticket ids that the exports above reduce to 1 or 0.
    vyn::SlotUse slot = vyn::useSlot(s.c_str(), 0, true);
    EXPECT_EQ(vyn::modelByName(slot, "lumora desk 13"), 202);
    // An empty name gives 0 and an unknown one -1, so the two cases can be told apart. "Lumora" is
    // unknown because the beginning of a name is not enough.
    EXPECT_EQ(vyn::modelByName(slot, ""), 0);
    EXPECT_EQ(vyn::modelByName(slot, "Lumora"), -1);
    EXPECT_EQ(vyn::paperLinearisationFor(slot, 201, "x/Glossy_OG.qlf"), 2);
    // A model of -1 lifts the restriction to one model: "matte.qlf" is then found as linearisation
    // 3, although model 201 has none by that name.
    EXPECT_EQ(vyn::paperLinearisationFor(slot, -1, "matte.qlf"), 3);
    EXPECT_EQ(vyn::paperLinearisationFor(slot, 201, "matte.qlf"), -1);
}

TEST_F(Linearisation, QualitySettingsOfAModel)
{
    // The columns exists and matches differ on purpose. "Semimatte 1440" exists for its model but
    // uses another file than "Glossy_OG.qlf", so it gives 1 and 0. Model names ignore capitals and
    // setting names do not.
    struct Case
    {
        const char* model;
        const char* setting;
        const char* file;
        int exists;
        int matches;
    } cases[] = {
        {"inkworks pro 44", "Glossy 2880", "glossy_og.qlf", 1, 1}, // model in any case
        {"Inkworks Pro 44", "glossy 2880", "glossy_og.qlf", 0, 0}, // setting name exactly
        {"Inkworks Pro 44", "Semimatte 1440", "Glossy_OG.qlf", 1, 0},
        {"Inkworks Pro 44", "Matte Extended", "a\\b\\MATTE_7.qlf", 1, 1},
        {"Lumora Desk 13", "Desk Matte", "matte.qlf", 1, 1},
        {"Lumora Desk 13", "Semimatte 1440", "Semimatte.qlf", 0, 0},
        {"No Such Model", "Desk Matte", "matte.qlf", 0, 0},
        {"", "Desk Matte", "matte.qlf", 0, 0},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(VynConnect_qualityOutputSettingExists(c.model, c.setting, s.c_str()), c.exists)
            << c.model << " / " << c.setting;
        EXPECT_EQ(VynConnect_qualityOutputSettingAndQlfMatch(c.model, c.setting, c.file, s.c_str()), c.matches)
            << c.model << " / " << c.setting;
    }

    // The function takes no buffer size, so the caller has to provide enough room for the longest
    // name.
    char out[2048] = "junk";
    ASSERT_EQ(VynConnect_FindQualityOutputSetting_forQlf("INKWORKS PRO 44", out, "shared/glossy_og.QLF", s.c_str()), 1);
    EXPECT_STREQ(out, "Glossy 2880");
    EXPECT_EQ(VynConnect_FindQualityOutputSetting_forQlf("Inkworks Pro 44", out, "matte.qlf", s.c_str()), 0);
    // A search without a result empties the output, so the name from the previous call does not
    // linger.
    EXPECT_STREQ(out, "");
    EXPECT_EQ(VynConnect_FindQualityOutputSetting_forQlf("", out, "matte.qlf", s.c_str()), 0);
    // The output buffer is required here, and null makes the search fail.
    EXPECT_EQ(VynConnect_FindQualityOutputSetting_forQlf("Inkworks Pro 44", nullptr, "matte.qlf", s.c_str()), 0);
}

// The new setting combines a name with values copied from linearisation 1: file, paper profile,
// paper name, feed adjustment, mode and resolutions. They all have to land at the same position,
// because readers take one position as one setting.
TEST_F(Linearisation, MakingAQualitySettingAppendsIt)
{
    // Three settings held: the new one goes to position 3.
    ASSERT_EQ(VynConnect_makeQualityOutputSetting(201, 1, "Semimatte Copy", s.c_str()), 1);
    EXPECT_EQ(text(kQuality, 201, "Output/Quality/Name", 3), "Semimatte Copy");
    EXPECT_EQ(text(kQuality, 201, "Output/Prn/Linearization/TvrPath", 3), "$(PAPER)/Inkworks/Semimatte.qlf");
    EXPECT_EQ(text(kQuality, 201, "CMM/PaperProfile", 3), "Inkworks_Semimatte_1440.icc");
    EXPECT_EQ(text(kQuality, 201, "CMM/PaperName", 3), "Proofing Semimatte");
    EXPECT_DOUBLE_EQ(number(kQuality, 201, "Output/Prn/Media/Spec/FeedAdjust", 3), 0.15);
    EXPECT_EQ(text(kQuality, 201, "Output/Quality/Mode", 3), "1440x720 Quality");
    EXPECT_EQ(text(kQuality, 201, "Output/Prn/Printer/OutputColorModeName", 3), "CMYK");
    // The resolutions agree with the mode text "1440x720 Quality": 1440 for both X keys and 720
    // for both Y keys.
    for (const char* key : {"Output/Input/RipResolutionX", "Output/CPSIResolutionX"})
        EXPECT_DOUBLE_EQ(number(kQuality, 201, key, 3), 1440) << key;
    for (const char* key : {"Output/Input/RipResolutionY", "Output/CPSIResolutionY"})
        EXPECT_DOUBLE_EQ(number(kQuality, 201, key, 3), 720) << key;
    // Appending must not disturb the settings already held, so position 0 is read again.
    EXPECT_EQ(text(kQuality, 201, "Output/Quality/Name", 0), "Semimatte 1440");

    // A linearisation without a paper profile and with an integer feed
    // adjustment, made through the model's name.
    ASSERT_EQ(VynConnect_makeQualitySetting_forDeviceModel("lumora desk 13", "Desk Gloss", "glossy_og.qlf", s.c_str()),
              1);
    EXPECT_EQ(text(kQuality, 202, "Output/Quality/Name", 1), "Desk Gloss");
    // The missing profile is written as an empty text, not left out; otherwise text() would return
    // "<unset>".
    EXPECT_EQ(text(kQuality, 202, "CMM/PaperProfile", 1), "");
    // Read with kind 2 because the copy keeps the integer kind of the source, while the first
    // setting's 0.15 was a double.
    auto feed = server.sim->read(kQuality, 202, "Output/Prn/Media/Spec/FeedAdjust", 2, 1);
    ASSERT_TRUE(feed);
    EXPECT_EQ(feed->i, 2);

    // The file exists, but no linearisation has it for this model, so there is nothing to copy
    // from. An unknown model, an empty setting name and a model id of -1 fail as well.
    EXPECT_EQ(VynConnect_makeQualitySetting_forDeviceModel("Lumora Desk 13", "X", "semimatte.qlf", s.c_str()), 0);
    EXPECT_EQ(VynConnect_makeQualitySetting_forDeviceModel("No Such", "X", "matte.qlf", s.c_str()), 0);
    EXPECT_EQ(VynConnect_makeQualitySetting_forDeviceModel("Lumora Desk 13", "", "matte.qlf", s.c_str()), 0);
    EXPECT_EQ(VynConnect_makeQualityOutputSetting(-1, 1, "X", s.c_str()), 0);
    // A linearisation ticket that lacks a key stops the copy with a failure.
    EXPECT_EQ(VynConnect_makeQualityOutputSetting(201, 77, "Broken", s.c_str()), 0);
}

TEST_F(Linearisation, QualitySettingOfAnOutputDevice)
{
    char out[512] = "junk";
    // A device on which no setting was chosen is a success with an empty text. A result of 0 is
    // what an unknown device gives.
    ASSERT_EQ(VynConnect_getQualitySetting_onOutputDevice("Wide Left", out, s.c_str()), 1);
    EXPECT_STREQ(out, "");
    // Choosing a setting does more than store its name: the linearisation file and the resolutions
    // are copied to the printer ticket, which the checks below read directly.
    ASSERT_EQ(VynConnect_setQualitySetting_onOutputDevice("Wide Left", "Glossy 2880", s.c_str()), 1);
    ASSERT_EQ(VynConnect_getQualitySetting_onOutputDevice("Wide Left", out, s.c_str()), 1);
    EXPECT_STREQ(out, "Glossy 2880");
    EXPECT_EQ(text(kPrn, 11, "Output/Prn/Linearization/TvrPath"), "$(PAPER)/Shared/Glossy_OG.qlf");
    EXPECT_DOUBLE_EQ(number(kPrn, 11, "Output/Input/RipResolutionX"), 2880);
    EXPECT_DOUBLE_EQ(number(kPrn, 11, "Output/Input/RipResolutionY"), 1440);

    // The setting name is matched with its capitals, as in the lookup by model.
    EXPECT_EQ(VynConnect_setQualitySetting_onOutputDevice("Wide Left", "glossy 2880", s.c_str()), 0);
    EXPECT_EQ(VynConnect_setQualitySetting_onOutputDevice("Wide Left", "", s.c_str()), 0);
    EXPECT_EQ(VynConnect_setQualitySetting_onOutputDevice("No Such", "Glossy 2880", s.c_str()), 0);
    // A setting whose file no linearisation of the model has.
    EXPECT_EQ(VynConnect_setQualitySetting_onOutputDevice("Wide Left", "Matte Extended", s.c_str()), 0);
    EXPECT_EQ(VynConnect_getQualitySetting_onOutputDevice("No Such", out, s.c_str()), 0);
}

// State 1 means that the refinement can be used with the file now on the printer, or that there is
// none; state 0 means that it does not fit. The steps share printer 11, so each one starts from
// the file and the refinement left by the step before.
TEST_F(Linearisation, RefinementStateFollowsTheLinearisationInUse)
{
    int state = -1;
    ASSERT_EQ(VynConnect_getRefinementState("Wide Semimatte", &state, s.c_str()), 1);
    EXPECT_EQ(state, 1); // no refinement

    ASSERT_EQ(VynConnect_setRefinement("Wide Semimatte", "Semimatte refined 1", s.c_str()), 1);
    EXPECT_EQ(text(kPrn, 11, "Output/Prn/Config/Refinement"), "Semimatte refined 1");
    // Along with the name, the call records the linearisation file in use at that moment. The
    // later state checks compare this record with the current file.
    EXPECT_EQ(text(kPrn, 11, "Output/Prn/Config/RefinementQlf"), "/qlf/Inkworks/semimatte.qlf");
    char out[512] = "";
    ASSERT_EQ(VynConnect_getRefinement("Wide Semimatte", out, s.c_str()), 1);
    EXPECT_STREQ(out, "Semimatte refined 1");
    ASSERT_EQ(VynConnect_getRefinementState("Wide Semimatte", &state, s.c_str()), 1);
    EXPECT_EQ(state, 1);

    // Another linearisation put in use: the refinement no longer fits it.
    server.sim->write(kPrn, 11, "Output/Prn/Linearization/TvrPath", -1, WireValue::ofString("/qlf/other.qlf"));
    ASSERT_EQ(VynConnect_getRefinementState("Wide Semimatte", &state, s.c_str()), 1);
    EXPECT_EQ(state, 0);

    // Setting a refinement again records the new file, which brings the state back from 0 to 1. It
    // is set through the device and checked through the workflow of the same printer.
    ASSERT_EQ(VynConnect_setRefinement_onOutputDevice("Wide Left", "Other refined", s.c_str()), 1);
    ASSERT_EQ(VynConnect_getRefinement_onOutputDevice("Wide Left", out, s.c_str()), 1);
    EXPECT_STREQ(out, "Other refined");
    EXPECT_EQ(text(kPrn, 11, "Output/Prn/Config/RefinementQlf"), "/qlf/other.qlf");
    ASSERT_EQ(VynConnect_getRefinementState("Wide Semimatte", &state, s.c_str()), 1);
    EXPECT_EQ(state, 1);

    // A linearisation inside the paper-profiles folder: the refinement records
    // the resolved path and still matches the file in use.
    server.sim->write(kPrn, 11, "Output/Prn/Linearization/TvrPath", -1,
                      WireValue::ofString("$(PAPER)/Inkworks/Semimatte.qlf"));
    ASSERT_EQ(VynConnect_setRefinement("Wide Semimatte", "Paper refined", s.c_str()), 1);
    // The record has backslashes where the printer's own path has slashes. Comparing the two texts
    // as stored would report a mismatch, so the state check has to allow for the resolved form.
    EXPECT_EQ(text(kPrn, 11, "Output/Prn/Config/RefinementQlf"), "$(PAPER)\\Inkworks\\Semimatte.qlf");
    ASSERT_EQ(VynConnect_getRefinementState("Wide Semimatte", &state, s.c_str()), 1);
    EXPECT_EQ(state, 1);
    server.sim->write(kPrn, 11, "Output/Prn/Linearization/TvrPath", -1,
                      WireValue::ofString("$(PAPER)/Inkworks/Other.qlf"));
    ASSERT_EQ(VynConnect_getRefinementState("Wide Semimatte", &state, s.c_str()), 1);
    EXPECT_EQ(state, 0);

    // A refinement without the file it was made from is not trusted.
    server.sim->write(kPrn, 12, "Output/Prn/Config/Refinement", -1, WireValue::ofString("Desk refined"));
    ASSERT_EQ(VynConnect_getRefinementState("Desk Plain", &state, s.c_str()), 1);
    EXPECT_EQ(state, 0);
    // Both recorded but no linearisation in use: no state at all.
    server.sim->write(kPrn, 12, "Output/Prn/Config/RefinementQlf", -1, WireValue::ofString("a.qlf"));
    state = -1;
    EXPECT_EQ(VynConnect_getRefinementState("Desk Plain", &state, s.c_str()), 0);
    // A printer without a linearisation file cannot record a refinement.
    EXPECT_EQ(VynConnect_setRefinement("Desk Plain", "x", s.c_str()), 0);
    EXPECT_EQ(VynConnect_getRefinementState("No Such", &state, s.c_str()), 0);
}

// Covers the rules for writing the file name and the points where the two builds differ. The
// journal is searched first, because a refused call must not even attempt a write.
TEST_F(Linearisation, SettingTheLinearisationFileInBothBuilds)
{
    // One character is not a file name: nothing is written.
    server.sim->clearJournal();
    EXPECT_EQ(VynConnect_setVynOption_QlfFile("Wide Semimatte", "x", s.c_str()), 0);
    for (const auto& line : server.sim->journal())
        EXPECT_EQ(line.find("TvrPath"), std::string::npos) << line;
    ASSERT_EQ(VynConnect_setVynOption_QlfFile("Wide Semimatte", "$(PAPER)/Inkworks/Semimatte.qlf", s.c_str()), 1);
    // The token is stored as given; it is resolved when the path is read, not when it is written.
    EXPECT_EQ(text(kPrn, 11, "Output/Prn/Linearization/TvrPath"), "$(PAPER)/Inkworks/Semimatte.qlf");

    // A printer whose model cannot be read: the desktop build refuses, the
    // host build writes.
    server.sim->write(kPrn, 12, "Output/Prn/Printer/Model", -1, WireValue::ofString("not a number"));
    auto& host = vyntest::hostBuild();
    auto& desk = vyntest::desktopBuild();
    using SetQlf = int (*)(const char*, const char*, const char*);
    auto hostSet = vyntest::exportAs<SetQlf>(host.library, "VynConnect_setVynOption_QlfFile");
    auto deskSet = vyntest::exportAs<SetQlf>(desk.library, "VynConnect_setVynOption_QlfFile");
    // Both loaded builds need their own connection, since the fixture connected through the
    // directly called functions. They are ended separately at the bottom.
    ASSERT_EQ(host.VynConnect_init(s.c_str(), 0), 1);
    ASSERT_EQ(desk.VynConnect_init(s.c_str(), 0), 1);
    // The desktop build has to go first: the key must still be unset after its refusal, and the
    // host call then fills it.
    EXPECT_EQ(deskSet("Desk Plain", "desk.qlf", s.c_str()), 0);
    EXPECT_EQ(text(kPrn, 12, "Output/Prn/Linearization/TvrPath"), "<unset>");
    EXPECT_EQ(hostSet("Desk Plain", "desk.qlf", s.c_str()), 1);
    EXPECT_EQ(text(kPrn, 12, "Output/Prn/Linearization/TvrPath"), "desk.qlf");
    // The host build is more lenient about the model, but it keeps the rule that one character is
    // not a file name.
    EXPECT_EQ(hostSet("Desk Plain", "d", s.c_str()), 0);

    // The device variant exists in the host build only and takes any file.
    EXPECT_FALSE(vyntest::hasExport(desk.library, "VynConnect_setVynOption_QlfFile_onOutputDevice"));
    auto hostSetDevice = vyntest::exportAs<SetQlf>(host.library, "VynConnect_setVynOption_QlfFile_onOutputDevice");
    // An empty name is accepted here and stored as an empty text, where the workflow variant
    // refuses even a single character. Null and an unknown device still fail.
    EXPECT_EQ(hostSetDevice("Desk Right", "", s.c_str()), 1);
    EXPECT_EQ(text(kPrn, 12, "Output/Prn/Linearization/TvrPath"), "");
    EXPECT_EQ(hostSetDevice("Desk Right", nullptr, s.c_str()), 0);
    EXPECT_EQ(hostSetDevice("No Such", "a.qlf", s.c_str()), 0);
    host.VynConnect_end(s.c_str());
    desk.VynConnect_end(s.c_str());
}

} // namespace
