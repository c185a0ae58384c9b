/*
 * Covers the way from ink names to a ready colour conversion. The first tests check names and
 * profile choices; the others fill InkSpecs and mostly a ColorConversion and hand them to
 * setupStrategy, Get_Process_Link or readStrategyOutputInks, which report trouble by a return code
 * and by log lines. A feedback context of kind 2 collects those lines in gLines for comparison.
 * The names put into a ColorConversion are made with strdup and freed by the test after
 * releaseConversion, and InkSpecs are released separately.
 */
#include "dotsim/InkSetup.h"

#include "dotsim/ColorConversion.h"
#include "dotsim/Feedback.h"

#include "Imported/CommonDefsShared/LogicalNames.h"
#include "Imported/HueCoreShared/CallControl.h"
#include "Imported/HueCoreShared/ColourStrategies.h"
#include "Imported/HueCoreShared/InkModel.h"
#include "Imported/HueCoreShared/ProcessProfiles.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace {
// Shared by the tests and never emptied by the callback, so each test that reads it clears it
// first.
std::vector<std::string> gLines;
void onLine(void*, const char* line) { gLines.emplace_back(line); }
} // namespace

// A designer ink gets a leading D and its dot becomes an underscore; cyan has its one letter; an
// ink of a book takes its initials. An unknown process ink fails and leaves an empty name.
TEST(InkSetup, ShortNamesOfDesignerAndProcessInks)
{
    char out[64];
    EXPECT_EQ(dotsim::shortInkName("designer", "Warm.Red", out, sizeof out), 0);
    EXPECT_STREQ(out, "DWarm_Red");
    EXPECT_EQ(dotsim::shortInkName("process", "cyan", out, sizeof out), 0);
    EXPECT_STREQ(out, "C");
    EXPECT_EQ(dotsim::shortInkName("Pantone", "Warm Red", out, sizeof out), 0);
    EXPECT_STREQ(out, "WR");
    EXPECT_EQ(dotsim::shortInkName("process", "nosuch", out, sizeof out), -1);
    EXPECT_STREQ(out, "");
    // A short buffer is no failure: of DLongName the three characters that fit beside the
    // terminator are kept.
    EXPECT_EQ(dotsim::shortInkName("designer", "LongName", out, 4), 0);
    EXPECT_STREQ(out, "DLo");
}

// Code 2 has no default profile and 5 no preview strategy: both give an empty string and not null.
// For code 1 the grey flag makes no difference, for 3 and 4 it does.
TEST(InkSetup, DefaultProfilesAndPreviewNames)
{
    struct Case
    {
        int code;
        int grey;
        const char* name;
    };
    const Case cases[] = {{1, 0, "crom_offs_k"},
                          {1, 1, "crom_offs_k"},
                          {3, 1, "gray_cmy.icc"},
                          {3, 0, "hp20ps_best_hp_premium_photo"},
                          {4, 1, "crom_offs_k"},
                          {4, 0, "crom_offs"},
                          {2, 0, ""}};
    for (const Case& c : cases)
        EXPECT_STREQ(dotsim::defaultProfileName(c.code, c.grey), c.name) << c.code;
    EXPECT_STREQ(dotsim::previewStrategyName(3), "preview_cmy");
    EXPECT_STREQ(dotsim::previewStrategyName(4), "preview");
    EXPECT_STREQ(dotsim::previewStrategyName(6), "preview_cmykog");
    EXPECT_STREQ(dotsim::previewStrategyName(5), "");
    // The name NONE passes for 3 channels, while crom_offs is a four colour profile and so fits 4
    // but not 3.
    EXPECT_EQ(dotsim::profileChannelCheck(3, "NONE"), 1);
    EXPECT_EQ(dotsim::profileChannelCheck(4, "crom_offs"), 1);
    EXPECT_EQ(dotsim::profileChannelCheck(3, "crom_offs"), 0);
}

// Only the group is lower-cased, so process inks are found however it is written; the ink's own
// name keeps its capitals.
TEST(InkSetup, FindsProcessBlackAndLowerCasesGroups)
{
    std::vector<InkSpec> inks(3);
    dotsim::setInkSpecNames(inks[0], "PROCESS", "Cyan");
    dotsim::setInkSpecNames(inks[1], "process", "Black");
    dotsim::setInkSpecNames(inks[2], "Process", "Yellow");
    EXPECT_EQ(dotsim::indexOfProcessBlack(inks.data(), 3), 1);
    EXPECT_EQ(dotsim::allProcess(inks.data(), 3), 1);
    EXPECT_STREQ(inks[0].group, "process");
    dotsim::setInkSpecNames(inks[2], "designer", "Gold");
    EXPECT_EQ(dotsim::allProcess(inks.data(), 3), 0);
    InkSpec copy;
    ASSERT_EQ(dotsim::copyInkSpec(copy, inks[2]), 0);
    EXPECT_STREQ(copy.name, "Gold");
    // Compares the pointers: the copy has a string of its own, so both specs have to be released.
    EXPECT_NE(copy.name, inks[2].name);
    dotsim::releaseInkSpec(copy);
    for (InkSpec& i : inks)
        dotsim::releaseInkSpec(i);
}

// An ink the library lacks can stand on its simulation, given as CMYK or as RGB. Plain has neither
// at first, so the setup fails; despite its empty group it is reported as a designer ink.
TEST(InkSetup, DesignerInksComeFromTheirSimulationAndFailWithout)
{
    FeedbackContext ctx{2, nullptr, onLine, nullptr, nullptr, nullptr, nullptr};
    TESSALINFEEDBACK_Init(&ctx);
    std::vector<InkSpec> inks(2);
    dotsim::setInkSpecNames(inks[0], "designer", "Sky");
    dotsim::setCmykSimulation(inks[0], 0.2, 0, 0, 0);
    dotsim::setInkSpecNames(inks[1], "", "Plain");
    ColorConversion cc;
    // Mode 1 takes the strategy by its name; mode 2, used in other tests, makes one from the input
    // and output profiles.
    cc.mode = 1;
    cc.strategyName = strdup("preview");
    gLines.clear();
    EXPECT_EQ(dotsim::setupStrategy(cc, inks.data(), 2, 16, 0, 0, 0, nullptr), -1);
    EXPECT_EQ(gLines, (std::vector<std::string>{
                          "TS_KERNEL_ERR  The designer ink \"Plain\" can not be found in the CMS database\n",
                          "TS_KERNEL_ERR  There are no equivalent values specified\n"}));
    // A conversion whose setup failed is released just the same.
    dotsim::releaseConversion(cc);
    dotsim::setRgbSimulation(inks[1], 1, 0.5, 0);
    ColorConversion ok;
    ok.mode = 1;
    ok.strategyName = strdup("preview");
    EXPECT_EQ(dotsim::setupStrategy(ok, inks.data(), 2, 16, 0, 0, 0, nullptr), 0);
    // 20 % cyan is made as an offset ink of values 0.8, 1, 1, 1: a light blue.
    ASSERT_NE(ok.inputInks[0], nullptr);
    // lab[0] is the lightness, here above 80; a lab[2] below 0 is the blue side.
    EXPECT_GT(ok.inputInks[0]->lab[0], 80.0);
    EXPECT_LT(ok.inputInks[0]->lab[2], 0.0);
    dotsim::releaseConversion(ok);
    std::free(ok.strategyName);
    std::free(cc.strategyName);
    for (InkSpec& i : inks)
        dotsim::releaseInkSpec(i);
    TESSALINFEEDBACK_Init(nullptr);
}

// A wrong intent name is no failure: two warnings are logged and the link is made with the default
// intent.
TEST(InkSetup, UnknownIntentWarnsAndTakesRelative)
{
    FeedbackContext ctx{2, nullptr, onLine, nullptr, nullptr, nullptr, nullptr};
    TESSALINFEEDBACK_Init(&ctx);
    std::vector<InkSpec> inks(1);
    dotsim::setInkSpecNames(inks[0], "process", "black");
    ColorConversion cc;
    cc.renderingIntentName = strdup("sideways");
    gLines.clear();
    TProcLink* link = nullptr;
    EXPECT_EQ(dotsim::Get_Process_Link(&link, 4, 1, inks.data(), cc), 0);
    EXPECT_NE(link, nullptr);
    ASSERT_GE(gLines.size(), 2u);
    EXPECT_EQ(gLines[0], "TS_KERNEL_WAR  Error in \"Get_Process_Link\": invalid rendering intent \n\n");
    EXPECT_EQ(gLines[1],
              "TS_KERNEL_WAR  Program will progress with default rendering intent (TCMS_ICC_RELA_MATCH)\n\n");
    // The link came back to the caller. Placed in the conversion with mode 4, it goes with
    // releaseConversion.
    cc.processLink = link;
    cc.mode = 4;
    dotsim::releaseConversion(cc);
    std::free(cc.renderingIntentName);
    dotsim::releaseInkSpec(inks[0]);
    TESSALINFEEDBACK_Init(nullptr);
}

// The list has room for 8 and the strategy has 6 output inks; count tells how many entries were
// filled, whatever the number of inks passed in, here one.
TEST(InkSetup, ReadsTheOutputInksOfAStrategy)
{
    std::vector<InkSpec> inks(1);
    dotsim::setInkSpecNames(inks[0], "process", "cyan");
    OutputInk list[8];
    int count = 0;
    ASSERT_EQ(dotsim::readStrategyOutputInks("preview_cmykog", 1, inks.data(), list, 8, &count), 0);
    ASSERT_EQ(count, 6);
    EXPECT_STREQ(list[0].name, "cyan");
    EXPECT_STREQ(list[5].name, "green");
    EXPECT_EQ(dotsim::readStrategyOutputInks("nosuch", 1, inks.data(), list, 8, &count), -1);
    dotsim::releaseInkSpec(inks[0]);
}

// A limitation is tied to an ink set, so the files are written at run time: one with the number
// found for the strategy's profile, the other with that number plus one. The lookup directory is
// moved to a temporary one for the test.
TEST(InkSetup, InkLimitationClipsTheOutputAndMustMatchTheInkSet)
{
    FeedbackContext ctx{2, nullptr, onLine, nullptr, nullptr, nullptr, nullptr};
    TESSALINFEEDBACK_Init(&ctx);
    const std::string dir = ::testing::TempDir() + std::to_string(::getpid()) + "-inklimits";
    std::filesystem::create_directories(dir);
    deflognam("ZQ_DATA_INKLIMIT", dir.c_str());
    // The ink set of the strategy's destination profile.
    TColTransf* probe = TCMS_ColTransfDBNewCopy("preview");
    ASSERT_NE(probe, nullptr);
    char src[256] = "", dst[256] = "";
    TCMS_ColTransfGetSrcDstProfileNames(probe, src, dst, sizeof src);
    // A strategy without a destination name is looked up by its source name instead.
    const int inkSet = TCMSDB_ProcGetInkSetNumber(*dst ? dst : src);
    TCMS_ColTransfKill(probe);
    std::ofstream(dir + "/one.inklimit") << "inkset = " << inkSet << "\ntotal = 100\n";
    std::ofstream(dir + "/other.inklimit") << "inkset = " << inkSet + 1 << "\ntotal = 100\n";
    std::vector<InkSpec> inks(2);
    dotsim::setInkSpecNames(inks[0], "process", "cyan");
    dotsim::setInkSpecNames(inks[1], "process", "magenta");
    struct Case
    {
        const char* limit;
        int rc;
        const char* line;
    } cases[] = {
        {"other", -1, "TS_KERNEL_ERR  Error: ink set for limitation other doesn't match proofer ink set\n"},
        {"gone", -1, "TS_KERNEL_ERR  Error while initializing ink limitation gone\n"},
        {"one", 0, nullptr},
    };
    for (const Case& c : cases) {
        ColorConversion cc;
        cc.mode = 1;
        cc.strategyName = strdup("preview");
        cc.inkLimitationName = strdup(c.limit);
        gLines.clear();
        EXPECT_EQ(dotsim::setupStrategy(cc, inks.data(), 2, 16, 0, 0, 0, nullptr), c.rc) << c.limit;
        if (c.line) {
            // The line may be anywhere in the log, as others can come before or after it.
            EXPECT_NE(std::find(gLines.begin(), gLines.end(), c.line), gLines.end()) << c.limit;
        } else {
            ASSERT_NE(cc.inkLimitation, nullptr);
            // Full cyan and magenta: the output inks of a pixel add up to one ink at most.
            std::vector<unsigned char> in0(16, 255), in1(16, 255);
            std::vector<std::vector<unsigned char>> out(size_t(cc.m), std::vector<unsigned char>(16));
            unsigned char* ins[2] = {in0.data(), in1.data()};
            std::vector<unsigned char*> outs;
            for (auto& o : out)
                outs.push_back(o.data());
            ASSERT_EQ(TCMS_ColTransfConvert(cc.strategy, ins, outs.data(), 0), 0);
            for (int p = 0; p < 16; ++p) {
                int sum = 0;
                for (auto& o : out)
                    sum += o[size_t(p)];
                // The total of 100 is in percent of one full ink, which is 255 in a byte.
                EXPECT_LE(sum, 255) << p;
            }
        }
        dotsim::releaseConversion(cc);
        std::free(cc.strategyName);
        std::free(cc.inkLimitationName);
    }
    for (InkSpec& i : inks)
        dotsim::releaseInkSpec(i);
    // Put back so that later lookups do not go to the directory removed next.
    deflognam("ZQ_DATA_INKLIMIT", nullptr);
    std::filesystem::remove_all(dir);
    TESSALINFEEDBACK_Init(nullptr);
}

// The cases reach 64 and 65 on the output side m and on the ink side n. All of them must end at
// the same missing ink and not at the size.
TEST(InkSetup, ProcessLinkOrderArraysAreHadForAnyChannelCount)
{
    FeedbackContext ctx{2, nullptr, onLine, nullptr, nullptr, nullptr, nullptr};
    TESSALINFEEDBACK_Init(&ctx);
    std::vector<InkSpec> inks(65); // nameless: no ink the library has
    struct Case
    {
        int m, n;
    } cases[] = {{4, 65}, {65, 1}, {64, 64}};
    for (const Case& c : cases) {
        ColorConversion cc;
        TProcLink* link = nullptr;
        gLines.clear();
        EXPECT_EQ(dotsim::Get_Process_Link(&link, c.m, c.n, inks.data(), cc), -1) << c.m << "/" << c.n;
        EXPECT_EQ(link, nullptr);
        // The arrays are had: the inks are looked for, and the first is missing.
        EXPECT_EQ(gLines, (std::vector<std::string>{
                              "TS_KERNEL_ERR  The designer ink \"\" can not be found in the CMS database\n",
                              "TS_KERNEL_ERR  There are no equivalent values specified\n"}))
            << c.m << "/" << c.n;
    }
    TESSALINFEEDBACK_Init(nullptr);
}

TEST(InkSetup, BookInksTheLibraryLacksAreLeftOut)
{
    FeedbackContext ctx{2, nullptr, onLine, nullptr, nullptr, nullptr, nullptr};
    TESSALINFEEDBACK_Init(&ctx);
    std::vector<InkSpec> inks(4);
    dotsim::setInkSpecNames(inks[0], "process", "cyan");
    dotsim::setInkSpecNames(inks[1], "process", "magenta");
    dotsim::setInkSpecNames(inks[2], "process", "yellow");
    dotsim::setInkSpecNames(inks[3], "pms1000c", "No Such Book Ink");
    // A strategy between two profiles converts without the ink.
    ColorConversion profiled;
    profiled.mode = 2;
    profiled.inputProfileName = strdup("crom_offs");
    profiled.outputProfileName = strdup("crom_offs");
    gLines.clear();
    EXPECT_EQ(dotsim::setupStrategy(profiled, inks.data(), 4, 16, 0, 0, 0, nullptr), 0);
    ASSERT_NE(profiled.inputInks, nullptr);
    EXPECT_NE(profiled.inputInks[0], nullptr);
    // The missing ink keeps its place as a null entry, so the other indices still match the
    // separations.
    EXPECT_EQ(profiled.inputInks[3], nullptr);
    EXPECT_EQ(profiled.m, 4);
    // One made from the separations' inks cannot, and says so when it is made ready.
    ColorConversion fromInks;
    fromInks.mode = 1;
    fromInks.strategyName = strdup("linear");
    gLines.clear();
    EXPECT_EQ(dotsim::setupStrategy(fromInks, inks.data(), 4, 16, 0, 0, 0, nullptr), -1);
    ASSERT_FALSE(gLines.empty());
    // rfind with position 0 finds the text only at the very start, so what follows it in the line
    // is free.
    EXPECT_EQ(gLines.back().rfind("TS_KERNEL_ERR  \nError while initializing CMS for Colorstrategy : linear \n", 0), 0u)
        << gLines.back();
    // The output inks of a strategy: the book ink left out, an ink without a
    // book standing in as white.
    dotsim::setInkSpecNames(inks[2], "designer", "Spot");
    OutputInk list[8];
    int count = 0;
    ASSERT_EQ(dotsim::readStrategyOutputInks("linear", 4, inks.data(), list, 8, &count), 0);
    ASSERT_EQ(count, 3);
    EXPECT_STREQ(list[0].name, "cyan");
    EXPECT_STREQ(list[1].name, "magenta");
    EXPECT_STREQ(list[2].name, "Spot");
    for (ColorConversion* cc : {&profiled, &fromInks})
        dotsim::releaseConversion(*cc);
    std::free(profiled.inputProfileName);
    std::free(profiled.outputProfileName);
    std::free(fromInks.strategyName);
    for (InkSpec& i : inks)
        dotsim::releaseInkSpec(i);
    TESSALINFEEDBACK_Init(nullptr);
}

// Each row makes one numbered call of the colour library throw and checks that the step turns it
// into a logged error and -1, with no exception reaching the caller. The number picks between
// repeated calls: in FromOutputSpace the first TCMS_ProcNew belongs to the input process, the
// second to the output process.
TEST(InkSetup, LibraryFaultsAreLoggedWithTheStepsTextAndFail)
{
    FeedbackContext ctx{2, nullptr, onLine, nullptr, nullptr, nullptr, nullptr};
    TESSALINFEEDBACK_Init(&ctx);
    std::vector<InkSpec> inks(1), proofer(1);
    dotsim::setInkSpecNames(inks[0], "process", "cyan");
    dotsim::setInkSpecNames(proofer[0], "process", "cyan");
    enum Step {
        FromOutputSpace,
        Profiles,
        Strategy,
        ProcessLink,
        OutputInks
    };
    struct Case
    {
        Step step;
        const char* call;
        int n; // the call's number within the step
        const char* line;
    } cases[] = {
        {FromOutputSpace, "TIDB_GetInk", 1,
         "An unknown exception occured during creation of input process from the output color space  \n"},
        {FromOutputSpace, "TCMS_ProcNew", 1,
         "An unknown exception occured during creation of input process from the output color space  \n"},
        {FromOutputSpace, "TCMS_ProcNew", 2,
         "An unknown exception occured during creation of output process from the output color space  \n"},
        {FromOutputSpace, "TCMS_ColtransfNewSrcDst", 1,
         "An unknown exception occured during creation of color strategy from (On-the-fly created) Input: "},
        {Profiles, "TCMS_ColtransfNewSrcDst", 1,
         "An unknown exception occured during creation of color strategy from Input: crom_offs  and Output: "
         "crom_offs\n"},
        {Strategy, "TCMS_ColTransfDBNewCopy", 1,
         "An unknown exception occured during loading color strategy preview\n"},
        {Strategy, "TCMS_ColTransfGetSrcDstProfileNames", 1,
         "An unknown exception occured during initialization of Ink Limitation : house \n"},
        {Strategy, "TCMS_ColTransfInitConvertExt", 1,
         "An unknown exception occured during initializing CMS for Colorstrategy : preview \n"},
        {ProcessLink, "TCMS_ProcNew", 1, "An unknown exception occured during creation of ProcessLink \n"},
        {ProcessLink, "TCMS_ProcNew", 2, "An unknown exception occured during creation of ProcessLink \n"},
        {ProcessLink, "TCMS_ProcLinkNew", 1, "An unknown exception occured during creation of ProcessLink \n"},
        {OutputInks, "TCMS_ColTransfInitOutputSpace", 1,
         "An unknown exception occured during initializing and getting Outputcolorspace"
         "(TCMS_ColTransfInitOutputSpace) for strategy : preview_cmykog \n"},
    };
    // The rows run once with a fault that carries no text and once with one that does; the start
    // of the logged line must be the same.
    for (const char* text : {static_cast<const char*>(nullptr), "a fault with a text"}) {
        for (const Case& c : cases) {
            const std::string at = std::string(c.call) + " " + std::to_string(c.n) + (text ? " (text)" : "");
            ColorConversion cc;
            cc.mode = c.step == Profiles ? 2 : 1;
            cc.strategyName = strdup("preview");
            if (c.step == Profiles) {
                cc.inputProfileName = strdup("crom_offs");
                cc.outputProfileName = strdup("crom_offs");
            }
            // This fault is expected in the ink limitation step, which needs a limitation named to
            // be reached.
            if (c.call == std::string("TCMS_ColTransfGetSrcDstProfileNames"))
                cc.inkLimitationName = strdup("house");
            gLines.clear();
            TCMS_ThrowCall(c.call, c.n, text);
            int rc = 0;
            OutputInk list[8];
            // Starts at 5 so that the 0 checked later shows the function reset it.
            int count = 5;
            TProcLink* link = nullptr;
            switch (c.step) {
            // Only this step hands over proofer inks; the other setups pass null.
            case FromOutputSpace: rc = dotsim::setupStrategy(cc, inks.data(), 1, 16, 0, 1, 1, proofer.data()); break;
            case Profiles:
            case Strategy: rc = dotsim::setupStrategy(cc, inks.data(), 1, 16, 0, 0, 0, nullptr); break;
            case ProcessLink: rc = dotsim::Get_Process_Link(&link, 4, 1, inks.data(), cc); break;
            case OutputInks:
                rc = dotsim::readStrategyOutputInks("preview_cmykog", 1, inks.data(), list, 8, &count);
                EXPECT_EQ(count, 0) << at;
                break;
            }
            // Number 0 takes the fault back, so it cannot strike in the releases or in the next
            // row.
            TCMS_ThrowCall(c.call, 0);
            EXPECT_EQ(rc, -1) << at;
            EXPECT_EQ(link, nullptr) << at;
            ASSERT_FALSE(gLines.empty()) << at;
            const std::string expected = std::string("TS_KERNEL_ERR  ") + c.line;
            EXPECT_EQ(gLines.back().substr(0, expected.size()), expected) << at;
            dotsim::releaseConversion(cc);
            // Names a row did not set are null, which free accepts.
            for (char* t : {cc.strategyName, cc.inputProfileName, cc.outputProfileName, cc.inkLimitationName})
                std::free(t);
        }
    }
    dotsim::releaseInkSpec(inks[0]);
    dotsim::releaseInkSpec(proofer[0]);
    TESSALINFEEDBACK_Init(nullptr);
}

// The colour count m must fit the profile's channels. A mismatch of 4 and 6 fails in both
// directions, and the only smaller profile that passes is the grey one on four colours.
TEST(InkSetup, AProcessLinkNeverHasMoreChannelsThanTheOutputColours)
{
    FeedbackContext ctx{2, nullptr, onLine, nullptr, nullptr, nullptr, nullptr};
    TESSALINFEEDBACK_Init(&ctx);
    std::vector<InkSpec> inks(1);
    dotsim::setInkSpecNames(inks[0], "process", "black");
    struct Case
    {
        int m;
        const char* profile;
        bool made;
    } cases[] = {
        {4, "crom_offs", true}, {6, "cmykog", true},     {4, "crom_offs_k", true}, // a grey profile on four colours
        {4, "cmykog", false},   {6, "crom_offs", false},
    };
    for (const Case& c : cases) {
        ColorConversion cc;
        cc.outputProfileName = strdup(c.profile);
        TProcLink* link = nullptr;
        gLines.clear();
        EXPECT_EQ(dotsim::Get_Process_Link(&link, c.m, 1, inks.data(), cc), c.made ? 0 : -1) << c.m << " " << c.profile;
        EXPECT_EQ(link != nullptr, c.made) << c.m << " " << c.profile;
        if (!c.made)
            EXPECT_EQ(gLines.back(), "TS_KERNEL_ERR  Error in \"Get_Process_Link\": cannot get output process \n\n");
        // In a failed case link is null, and the conversion is released with mode 4 all the same.
        cc.processLink = link;
        cc.mode = 4;
        dotsim::releaseConversion(cc);
        std::free(cc.outputProfileName);
    }
    dotsim::releaseInkSpec(inks[0]);
    TESSALINFEEDBACK_Init(nullptr);
}
