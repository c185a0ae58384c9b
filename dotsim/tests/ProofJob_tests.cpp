// The proof job from its ticket: separations and their order, colour
// management modes, linear optimisation and the output colour check.
#include "dotsim/ProofJob.h"

#include "OutputFixtures.h"

#include "Imported/CommonDefsShared/LogicalNames.h"
#include "Imported/HueCoreShared/CallControl.h"
#include "Imported/tessalinticket/TessalinTicket.h"

#include <cstring>
#include <memory>

namespace {

using outputtest::LineRecorder;
using Ticket = std::unique_ptr<TessalinTicket, void (*)(TessalinTicket*)>;

// The deleter travels with the pointer, so a ticket is deleted even when an ASSERT leaves the test
// early.
Ticket newTicket()
{
    Ticket t(TESSALINTICKET_New_Ticket(), TESSALINTICKET_Delete_Ticket);
    TESSALINTICKET_Set_Config_Option(t.get(), "Proof", "out");
    return t;
}

OutputInk ink(const char* name, const char* group)
{
    // Zeroed first, so the fields not set here are 0; snprintf cuts a text that is too long and
    // still terminates it.
    OutputInk i{};
    std::snprintf(i.name, sizeof i.name, "%s", name);
    std::snprintf(i.group, sizeof i.group, "%s", group);
    return i;
}

// The order matters: Black comes last, so that a test can take the first three as a set without
// black.
std::vector<OutputInk> processInks()
{
    return {ink("Cyan", "Process"), ink("Magenta", "Process"), ink("Yellow", "Process"), ink("Black", "Process")};
}

dotsim::PageColour colour(const char* name, const char* group) { return dotsim::PageColour{name, group, {0, 0}}; }

// Output settings of four colours with that proofer profile.
OutputJob fourColours(const char* prooferProfile)
{
    // outputInks stays null although colourCount is 4. A profile of "none" or "cmykog" lets a test
    // see whether the default profile or the proofer's own was taken.
    OutputJob s;
    std::memset(&s, 0, sizeof s);
    s.colourCount = 4;
    std::snprintf(s.prooferProfile, sizeof s.prooferProfile, "%s", prooferProfile);
    return s;
}

} // namespace

TEST(ProofJob, OutputTypeTextsHaveTheirCodes)
{
    // The codes are the numbers that outputKind carries in the filled settings. Case does not
    // matter, and a text that is not known, such as "Fax", gives 0.
    struct Case
    {
        const char* text;
        int code;
    };
    // clang-format off
    const Case cases[] = {
        {"RTL file", 1}, {"Tiff (Screened)", 2}, {"tiff (unscreened)", 3}, {"PS (Screened)", 4},
        {"PS (Unscreened)", 5}, {"PCL file", 7}, {"Windows Printer", 8}, {"HP Indigo", 9},
        {"PDF (Screened)", 10}, {"PDF (Unscreened)", 11}, {"E Printer", 12}, {"Fax", 0},
    };
    // clang-format on
    for (const Case& c : cases)
        EXPECT_EQ(dotsim::outputTypeCode(c.text), c.code) << c.text;
}

// The separations are added as black, spot, cyan, spot. Reordering puts cyan, magenta, yellow and
// black into slots 0 to 3 and the spot colours after them in the order of the ticket.
TEST(ProofJob, ProcessSeparationsTakeTheirFixedSlots)
{
    const Ticket t = newTicket();
    TESSALINTICKET_Add_Sep_To_Ticket(t.get(), 0, "k.tif", "process", "Black");
    TESSALINTICKET_Add_Sep_To_Ticket(t.get(), 0, "s.tif", "designer", "Spot 1");
    TESSALINTICKET_Add_Sep_To_Ticket(t.get(), 0, "c.tif", "PROCESS", "cyan");
    TESSALINTICKET_Add_Sep_To_Ticket(t.get(), 0, "p.tif", "PANTONE", "Warm Red");
    dotsim::ProofJob job;
    ASSERT_EQ(dotsim::readSeparations(t.get(), 0, &job.separations, &job.inks), 0);
    // The PANTONE group has been replaced by this name when reading is done, before any
    // reordering.
    EXPECT_EQ(job.separations[3].group, "pms1000c");
    ASSERT_EQ(dotsim::reorderSeparations(&job), 0);
    // Magenta and yellow are not in the ticket. Their slots are filled with entries that have an
    // ink name and an empty file, so four separations become six.
    const char* files[] = {"c.tif", "", "", "k.tif", "s.tif", "p.tif"};
    const char* names[] = {"cyan", "magenta", "yellow", "Black", "Spot 1", "Warm Red"};
    ASSERT_EQ(job.separations.size(), 6u);
    ASSERT_EQ(job.separationCount, 6);
    for (size_t i = 0; i < 6; ++i) {
        EXPECT_EQ(job.separations[i].file, files[i]) << i;
        EXPECT_STRCASEEQ(job.separations[i].ink.c_str(), names[i]) << i;
        // inks has to be moved together with separations, as both are read by the same index.
        EXPECT_STRCASEEQ(job.inks[i].name, names[i]) << i;
    }
    dotsim::releaseProofJob(&job);
}

TEST(ProofJob, InkCompatibilityDecidesLinearOptimisation)
{
    const std::vector<OutputInk> config = processInks();
    const std::vector<dotsim::PageColour> cmyk = {colour("cyan", "process"), colour("Black", "Process")};
    const std::vector<dotsim::PageColour> spot = {colour("Gold", "designer")};
    const std::vector<dotsim::PageColour> black = {colour("Black", "Process")};
    // Mode 0 asks whether the separations are among the configured inks: cyan and black are, Gold
    // is not. Modes 1 and 2 also depend on the name, where "preview" and "crom_offs" pass. Mode 4
    // and the monochrome flag let black alone through, and mode 7 passes nothing here.
    struct Case
    {
        int mode, type, mono;
        const std::vector<dotsim::PageColour>* seps;
        const char* name;
        bool expected;
    };
    // clang-format off
    const Case cases[] = {
        {0, 3, 0, &cmyk, "", true},          {0, 3, 0, &spot, "", false},
        {1, 3, 0, &cmyk, "preview", true},   {1, 3, 0, &cmyk, "mystrategy", false},
        {2, 3, 0, &cmyk, "crom_offs", true}, {2, 3, 0, &cmyk, "other", false},
        {4, 3, 0, &black, "", true},         {4, 3, 0, &cmyk, "", false},
        {0, 3, 1, &black, "", true},         {0, 3, 1, &cmyk, "", false},
        {7, 3, 0, &cmyk, "", false},
    };
    // clang-format on
    for (const Case& c : cases)
        EXPECT_EQ(dotsim::inksCompatible(c.mode, c.type, c.mono, config, *c.seps, c.name), c.expected)
            << c.mode << " " << c.name;
    // A black separation prints on a three-ink Windows printer.
    const std::vector<OutputInk> cmy(config.begin(), config.begin() + 3);
    // Type 8 is the code of "Windows Printer". The same inks and separation under type 3 fail, so
    // the exception hangs on the type alone.
    EXPECT_TRUE(dotsim::inksCompatible(0, 8, 0, cmy, black, ""));
    EXPECT_FALSE(dotsim::inksCompatible(0, 3, 0, cmy, black, ""));
}

TEST(ProofJob, LogicalNameZeroTurnsLinearOptimisationOff)
{
    const Ticket t = newTicket();
    TESSALINTICKET_Add_Sep_To_Ticket(t.get(), 0, "c.tif", "Process", "Cyan");
    dotsim::ConfigurationOutput config;
    config.typeCode = 3;
    config.inks = processInks();
    OutputJob s;
    std::memset(&s, 0, sizeof s);
    // Starts as false, so the true expected after the first call must have been written by it.
    bool on = false;
    ASSERT_EQ(dotsim::decideLinearOptimisation(t.get(), config, s, &on), 0);
    EXPECT_TRUE(on);
    // The ticket and configuration are those of the call before, so a different answer can come
    // only from this name.
    deflognam("ZQ_TESSALIN_USELINEAROPTIMIZATION", "0");
    ASSERT_EQ(dotsim::decideLinearOptimisation(t.get(), config, s, &on), 0);
    deflognam("ZQ_TESSALIN_USELINEAROPTIMIZATION", nullptr);
    EXPECT_FALSE(on);
    // A refinement asks for the colour set-up too.
    TESSALINTICKET_Set_Refinement(t.get(), "refined");
    ASSERT_EQ(dotsim::decideLinearOptimisation(t.get(), config, s, &on), 0);
    EXPECT_FALSE(on);
}

TEST(ProofJob, LinearStrategyUsesTheDefaultProfileWithItsMarker)
{
    const Ticket t = newTicket();
    TESSALINTICKET_Set_CMS_Mode(t.get(), TESSALIN_CMS_COLORSTRATEGY);
    TESSALINTICKET_Set_Color_Strategy(t.get(), "Linear");
    TESSALINTICKET_Add_Sep_To_Ticket(t.get(), 0, "c.tif", "Process", "Cyan");
    OutputJob s = fourColours("none");
    dotsim::ProofJob job;
    dotsim::initProofJob(&job);
    ASSERT_EQ(dotsim::readGeneralJobSettings(t.get(), &job, &s), 0);
    // The strategy "Linear" is turned into mode 2 with a profile pair; the linear flag keeps the
    // fact that it came from a strategy. The default profile stands on both sides, as the proofer
    // profile is "none".
    EXPECT_EQ(job.output.cc.mode, 2);
    EXPECT_TRUE(job.output.linear);
    EXPECT_STREQ(job.output.cc.inputProfileName, "crom_offs");
    EXPECT_STREQ(job.output.cc.outputProfileName, "crom_offs");
    EXPECT_STREQ(job.output.cc.renderingIntentName, "TCMS_ICC_RELA_MATCH");
    // 10 is the mode of an intermediate stage without colour management, which is what a ticket
    // that sets none gets.
    EXPECT_EQ(job.intermediate.cc.mode, 10);
    EXPECT_EQ(job.algorithm, TESSALIN_ALGORITHM_ACCURATE);
    EXPECT_DOUBLE_EQ(job.scale1, 100.0);
    // Released before initProofJob sets the same job up again for the second half, so that no text
    // of the first reading is lost or carried over.
    dotsim::releaseProofJob(&job);

    // A profile named NONE is the device's default.
    TESSALINTICKET_Set_CMS_Mode(t.get(), TESSALIN_CMS_PROFILE);
    TESSALINTICKET_Set_Process_Info(t.get(), "NONE", "NONE", "perceptual", 1);
    dotsim::initProofJob(&job);
    ASSERT_EQ(dotsim::readGeneralJobSettings(t.get(), &job, &s), 0);
    EXPECT_STREQ(job.output.cc.inputProfileName, "crom_offs");
    EXPECT_STREQ(job.output.cc.outputProfileName, "crom_offs");
    EXPECT_EQ(job.output.flag, 1);
    dotsim::releaseProofJob(&job);
}

TEST(ProofJob, OutputColourCheckComparesTheJobsOfARender)
{
    LineRecorder lines;
    OutputJob s;
    std::memset(&s, 0, sizeof s);
    // One list of page colours per job; they are empty, so the number of colours comes from the
    // destination profiles.
    const std::vector<std::vector<dotsim::PageColour>> pages(2);
    const std::vector<dotsim::ColourCheckJob> same = {{2, "crom_offs"}, {2, "crom_offs"}};
    // On success the check also fills in the settings: the colour count goes from 0 to the 4 of
    // the profile, and outputInks receives the list of names.
    ASSERT_EQ(dotsim::checkOutputColourSpaces(same, &s, pages), 0);
    ASSERT_EQ(s.colourCount, 4);
    EXPECT_STRCASEEQ(s.outputInks[0].name, "cyan");
    // crom_offs has 4 output colours and cmykog 6, so one render cannot serve both jobs. The
    // message lists the jobs with their counts.
    const std::vector<dotsim::ColourCheckJob> differ = {{2, "crom_offs"}, {2, "cmykog"}};
    EXPECT_EQ(dotsim::checkOutputColourSpaces(differ, &s, pages), -1);
    EXPECT_TRUE(lines.saw("The number of output colors in destination profiles are not equal\n job 0 : crom_offs : 4 , "
                          "job 1 : cmykog : 6\n"));
    // These settings never go through releaseOutputJob, so the test frees the ink list itself.
    std::free(s.outputInks);
}

TEST(ProofJob, MergedJobsIntermediateStageGoesThroughTheDevicesColours)
{
    // ticketMode, strategy and monochrome go in; the rest is expected. Null for strategyName means
    // that no name is set. Null for input means that no profile is expected by name, though the
    // linear rows are checked for having none.
    struct Case
    {
        int ticketMode;
        const char* strategy;
        int monochrome;
        int mode;
        const char* strategyName;
        const char* input;
        const char* output;
    };
    // clang-format off
    const Case cases[] = {
        // A preview or linear strategy: the device's default profile, not
        // the proofer profile of the configuration.
        {TESSALIN_INTERMEDIATE_CMS_COLORSTRATEGY, "preview", 0, 12, "preview", "crom_offs", "crom_offs"},
        {TESSALIN_INTERMEDIATE_CMS_COLORSTRATEGY, "Linear",  0, 12, "Linear",  "crom_offs", "crom_offs"},
        // Another strategy stays itself.
        {TESSALIN_INTERMEDIATE_CMS_COLORSTRATEGY, "house",   0, 11, "house",   nullptr,     nullptr},
        // A process link (grey scale) becomes the linear strategy.
        {TESSALIN_INTERMEDIATE_CMS_GREYSCALE,     "",        0, 11, "linear",  nullptr,     nullptr},
        // Monochrome: no stage becomes the process link, so linear too.
        {TESSALIN_INTERMEDIATE_CMS_NOCMS,         "",        1, 11, "linear",  nullptr,     nullptr},
        {TESSALIN_INTERMEDIATE_CMS_NOCMS,         "",        0, 10, nullptr,   nullptr,     nullptr},
    };
    // clang-format on
    auto text = [](const char* s) { return std::string(s ? s : "(none)"); };
    for (const Case& c : cases) {
        const Ticket t = newTicket();
        TESSALINTICKET_Set_Intermediate_CMS_Mode(t.get(), c.ticketMode);
        if (*c.strategy)
            TESSALINTICKET_Set_Intermediate_Color_Strategy(t.get(), c.strategy);
        TESSALINTICKET_Add_Sep_To_Ticket(t.get(), 0, "c.tif", "Process", "Cyan");
        // The proofer profile differs from the default on purpose: if it were taken for the
        // preview rows, cmykog would appear in place of crom_offs.
        OutputJob s = fourColours("cmykog");
        dotsim::ConfigurationOutput config;
        config.monochrome = c.monochrome;
        dotsim::ProofJob job;
        dotsim::initProofJob(&job);
        ASSERT_EQ(dotsim::readGeneralJobSettings(t.get(), &job, &s), 0);
        // Works on what readGeneralJobSettings has put into the intermediate stage, so it has to
        // come after it.
        dotsim::mergedIntermediateStage(&job, config, s);
        const dotsim::CmsRecord& r = job.intermediate;
        const std::string at = std::to_string(c.ticketMode) + " " + c.strategy + " " + std::to_string(c.monochrome);
        EXPECT_EQ(r.cc.mode, c.mode) << at;
        // The record holds the mode twice, and the change must reach both places.
        EXPECT_EQ(r.ticketMode, c.mode) << at;
        EXPECT_EQ(text(r.cc.strategyName), text(c.strategyName)) << at;
        if (c.input) {
            EXPECT_EQ(text(r.cc.inputProfileName), c.input) << at;
            EXPECT_EQ(text(r.cc.outputProfileName), c.output) << at;
        } else if (c.mode == 11 && text(c.strategyName) == "linear") {
            EXPECT_EQ(r.cc.inputProfileName, nullptr) << at;
            EXPECT_EQ(r.cc.outputProfileName, nullptr) << at;
        }
        dotsim::releaseProofJob(&job);
    }
}

TEST(ProofJob, AFaultOpeningTheDestinationProfileIsReportedAndFailsTheCheck)
{
    const std::vector<std::vector<dotsim::PageColour>> pages(1);
    const std::vector<dotsim::ColourCheckJob> jobs = {{2, "crom_offs"}};
    // The fault is thrown once without and once with a text. The logged line is the same both
    // times, so the text of the fault does not get into it.
    for (const char* text : {static_cast<const char*>(nullptr), "a fault with a text"}) {
        LineRecorder lines;
        OutputJob s;
        std::memset(&s, 0, sizeof s);
        // With 1 the named library call throws from now on, and with 0 it works again.
        TCMS_ThrowCall("TCMSDB_ProcGetNrs", 1, text);
        EXPECT_EQ(dotsim::checkOutputColourSpaces(jobs, &s, pages), -1);
        // Switched off before the ASSERT below, since leaving the test early would otherwise keep
        // the fault alive for other tests.
        TCMS_ThrowCall("TCMSDB_ProcGetNrs", 0);
        ASSERT_FALSE(lines.lines().empty());
        EXPECT_EQ(lines.lines().back(),
                  "TS_KERNEL_ERR  An unknown exception occured during opening profile crom_offs\n");
        EXPECT_FALSE(lines.saw("Could not open profile"));
        // outputInks may still be null after a failed check; free accepts that.
        std::free(s.outputInks);
    }
    // Without the fault the same check passes.
    OutputJob s;
    std::memset(&s, 0, sizeof s);
    EXPECT_EQ(dotsim::checkOutputColourSpaces(jobs, &s, pages), 0);
    EXPECT_EQ(s.colourCount, 4);
    std::free(s.outputInks);
}

TEST(ProofJob, FaultsOfTheIntermediateStrategyAreReportedAndFailTheSetUp)
{
    // The two calls belong to successive steps of the set-up. Since one fault is armed at a time,
    // the second row shows that the first step has passed.
    struct Case
    {
        const char* call;
        const char* line;
    } cases[] = {
        {"TCMS_ColTransfInitOutputSpace",
         "An unknown exception occured while initializing Outputcolorspace(TCMS_ColTransfInitOutputSpace) for "
         "intermediate color strategy : preview \n"},
        {"TCMS_ColTransfGetNumberOfOutputInks",
         "An unknown exception occured while getting the names of the output inks \n"},
    };
    for (const Case& c : cases) {
        dotsim::ProofJob job;
        dotsim::initProofJob(&job);
        // The job is built by hand and not read from a ticket: one page, one ink and a strategy as
        // intermediate stage, which is mode 11.
        job.pageCount = 1;
        job.inks.resize(1);
        dotsim::setInkSpecNames(job.inks[0], "Process", "Cyan");
        job.intermediate.cc.mode = 11;
        // A heap copy and not the literal, because the name becomes part of a job that is handed
        // to releaseProofJob.
        job.intermediate.cc.strategyName = strdup("preview");
        OutputJob s = fourColours("none");
        LineRecorder lines;
        TCMS_ThrowCall(c.call, 1);
        EXPECT_EQ(dotsim::setUpDoubleColourManagement(&job, 4, &s), -1) << c.call;
        TCMS_ThrowCall(c.call, 0);
        EXPECT_TRUE(lines.saw(std::string("TS_KERNEL_ERR  ") + c.line)) << c.call;
        // After a failure no half-built list of colours may stay behind in the stage.
        EXPECT_TRUE(job.intermediate.outputColours.empty()) << c.call;
        dotsim::releaseProofJob(&job);
    }
}

TEST(ProofJob, ScalesOfNoSizeAreTakenAsTheWholeSize)
{
    // A scale of 0 or below would make an image of no lines (or divide by
    // zero in the page geometry): it reads as 100 %; the smallest scale
    // above it is kept.
    struct Case
    {
        // Each direction is judged by itself: 50 with 0 gives 50 and 100. The value 0.01 stays, so
        // the limit is zero and not some small percentage.
        double x, y, scale1, scale2;
    } cases[] = {{0, -5, 100, 100}, {0.01, 250, 0.01, 250}, {50, 0, 50, 100}};
    for (const Case& c : cases) {
        const Ticket t = newTicket();
        TESSALINTICKET_Add_Sep_To_Ticket(t.get(), 0, "c.tif", "Process", "Cyan");
        // The ticket accepts a scale of 0 or -5 without complaint; it is the reading of the ticket
        // that replaces it.
        ASSERT_EQ(TESSALINTICKET_Set_Job_Options(t.get(), TESSALIN_ALGORITHM_ACCURATE, c.x, c.y, 0, 0), 0);
        OutputJob s = fourColours("none");
        dotsim::ProofJob job;
        dotsim::initProofJob(&job);
        ASSERT_EQ(dotsim::readGeneralJobSettings(t.get(), &job, &s), 0);
        EXPECT_DOUBLE_EQ(job.scale1, c.scale1) << c.x;
        EXPECT_DOUBLE_EQ(job.scale2, c.scale2) << c.y;
        dotsim::releaseProofJob(&job);
    }
}

TEST(ProofJob, AProfileTicketWithoutIntentLeavesTheIntentToTheSetUp)
{
    const Ticket t = newTicket();
    TESSALINTICKET_Set_CMS_Mode(t.get(), TESSALIN_CMS_PROFILE);
    TESSALINTICKET_Set_Process_Info(t.get(), "crom_offs", "crom_offs", "", 0);
    TESSALINTICKET_Add_Sep_To_Ticket(t.get(), 0, "c.tif", "Process", "Cyan");
    OutputJob s = fourColours("none");
    dotsim::ProofJob job;
    dotsim::initProofJob(&job);
    ASSERT_EQ(dotsim::readGeneralJobSettings(t.get(), &job, &s), 0);
    // The missing intent has to arrive as an empty text and not as null, and not be filled with a
    // default the way the linear strategy gets TCMS_ICC_RELA_MATCH.
    ASSERT_NE(job.output.cc.renderingIntentName, nullptr);
    EXPECT_STREQ(job.output.cc.renderingIntentName, "");
    dotsim::releaseProofJob(&job);
}
