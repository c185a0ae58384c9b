// The work data of an extended-gamut profile: sections across ink-set and
// workflow changes, data sets and states, step results and their export,
// desired, compensation and averaged G7 curves, section queries.
#include "Octavane/OvInks.h"
#include "Octavane/OvWizardData.h"
#include "Octavane/OvnProfileState.h"
#include "Octavane/tests/OctavaneFixture.h"

#include "AppServices/LoggingFolder.h"
#include "AppServices/TextLookup.h"
#include "AppServices/tests/WriteFailures.h"
#include "Imported/HueKernelShared/Cgats.h"
#include "Models/CurveModel.h"
#include "Models/InkModel.h"
#include "Preferences/GeneralPreferences.h"

#include <boost/make_shared.hpp>
#include "Imported/HueCoreShared/ProcessProfiles.h"
#include "Models/ProfileModel.h"
#include <gtest/gtest.h>

#include <cstring>
#include <functional>

namespace {

using TCMS::InkSetInk;

// Library ink-set numbers of the stand-in (0 CMYK, 2 +O, 7 +OG, 15 +OGV).
constexpr int kCmyk = 0;
// Charts of this set are read as inks 0, 1, 2, 3 and 5, so the one extra section it brings is the
// orange one.
constexpr int kCmyko = 3;
constexpr int kCmykog = 10;
constexpr int kCmykogv = 18;

InkSetInk ink(int n) { return static_cast<InkSetInk>(n); }
TCMS::InkSet inkSet(int n) { return static_cast<TCMS::InkSet>(n); }

// Writes a small CGATS table as text and parses it. Patch i has the cyan value i * 10, so three
// patches hold 10, 20 and 30. There is one ink column whatever the ink set says. An ink set of -1
// or a patch count of 0 makes a chart from which the library makes no profile, which the failure
// tests rely on.
boost::shared_ptr<TCgats> chart(int inkSetNumber, int patches = 3)
{
    std::string text =
        "CGATS.17\nINK_SET " + std::to_string(inkSetNumber)
        + "\nINK_SET_NUMBERING 2\nNUMBER_OF_FIELDS 2\nBEGIN_DATA_FORMAT\nSAMPLE_ID CMYK_C\nEND_DATA_FORMAT\nNUMBER_OF_SETS "
        + std::to_string(patches) + "\nBEGIN_DATA\n";
    for (int i = 1; i <= patches; ++i)
        text += std::to_string(i) + " " + std::to_string(i * 10) + "\n";
    return boost::make_shared<TCgats>(TCgats::FromText(text + "END_DATA\n"));
}

// The chart is a CMYK one whichever section the data set is added to. That is enough for tests
// that look at names, used flags and states, but not for those that look at inks.
OvnDatasetPtr dataSet(const std::string& name, bool used = true, const std::string& folder = "/m")
{
    return boost::make_shared<OvnDatasetStruct>(-1, chart(kCmyk), name, folder, QDateTime(), "", used);
}

// A section record in memory.
class FakeRecord : public OvnSectionRecord
{
public:
    explicit FakeRecord(int page) : page(page) {}
    int sectionPage() const override { return page; }
    OvnSectionRecordPtr cloneSectionRecord() const override
    {
        // The empty pointer stands for a copy that could not be made; callers have to test the
        // result before they use it.
        if (failClone)
            return {};
        // The copy has its own lists of names and entries, so appending to it leaves this record
        // as it was. The charts and curves behind the pointers are shared by both.
        return boost::make_shared<FakeRecord>(*this);
    }
    bool appendMeasurement(const OvnMeasurementEntry& entry) override
    {
        // The two lists run in parallel: the same index means the same measurement in both.
        // Removal relies on this when the record was filled through this method.
        names.push_back(entry.name);
        entries.push_back(entry);
        return true;
    }
    bool removeMeasurement(const std::string& name) override
    {
        const auto it = std::find(names.begin(), names.end(), name);
        if (it == names.end())
            return false;
        // The entry goes first because its index is worked out from the iterator into the names,
        // which the next line invalidates. With "a" and "b" stored, removing "b" gives index 1 in
        // both lists.
        entries.erase(entries.begin() + (it - names.begin()));
        names.erase(it);
        return true;
    }
    std::vector<OvnMeasurementEntry> measurementEntries() const override
    {
        if (failRead)
            throw std::runtime_error("No cached value or load function");
        return entries;
    }
    bool stepResult(int step, boost::shared_ptr<TCgats>& cgats, std::string& date) const override
    {
        const auto it = steps.find(step);
        if (it == steps.end())
            return false;
        // The output arguments are written only when the step exists; for an unknown step the
        // caller's values stay as they were.
        cgats = it->second;
        // A text that cannot be read as a date, so a restore from this record has to take its
        // fallback.
        date = "not a date";
        return true;
    }
    bool compensationCurveMap(OvInkCurves& map) const override
    {
        // The map is replaced in either case; the return value only says whether it holds any
        // curve.
        map = curves;
        return !curves.empty();
    }
    int page;
    bool failClone = false;
    bool failRead = false;
    // Filled by appendMeasurement alone. A test that fills the entries directly can therefore see
    // from an empty list that nothing was written back to the record.
    std::vector<std::string> names;
    std::vector<OvnMeasurementEntry> entries;
    std::map<int, boost::shared_ptr<TCgats>> steps;
    OvInkCurves curves;
};

class WorkData : public OctavaneTest::OctavaneTest
{
protected:
    void SetUp() override
    {
        OctavaneTest::SetUp();
        // The preferences are one object for the whole process, so values left by an earlier test
        // would decide the workflow the work data starts with.
        GeneralPreferences::instance()->setOctavaneWorkflow(0);
        GeneralPreferences::instance()->setOctavaneCurveset("");
        std::filesystem::create_directories(m_dir / "logs");
        setLoggingFolder((m_dir / "logs").string());
        // Made last: it starts out with the preferred workflow and a scratch curve set, so the
        // preferences and the folders of the fixture have to be in place by now.
        data = boost::make_shared<OvWizardData>();
    }
    void TearDown() override
    {
        // Released before the base class closes the curve library and takes down its folders,
        // since the work data holds curves and profiles that belong to them.
        data.reset();
        // The logging folder is a global setting and would otherwise go on pointing into this
        // test's folder.
        setLoggingFolder("");
        OctavaneTest::TearDown();
    }

    // The ink set with its own inks.
    void useInkSet(int number, bool discard = false)
    {
        data->setInkSet(inkSet(number), inkModelsOfInkSet(number), discard, true);
    }
    std::vector<SectionID> kinds() const
    {
        // Keeps the order in which the work data holds its sections, so comparing the result
        // checks the order as well as the kinds.
        std::vector<SectionID> result;
        for (const auto& section : data->sections())
            result.push_back(section->kind);
        return result;
    }

    OvWizardDataPtr data;
};

TEST(OvnSectionKinds, NameChannelsAndExtraInkOfEveryKind)
{
    struct Case
    {
        SectionID kind;
        const char* name;
        int extra;
        // Listed by slot. ORANGE is {5, 1, 2, 3} with its extra ink in the first slot, GREEN is
        // {0, 6, 2, 3} with it in the second, VIOLET {0, 1, 8, 3} with it in the third.
        std::vector<int> channels;
    };
    // clang-format off
    const Case cases[] = {
        {SectionCMYK,   "CMYK",   -1, {0, 1, 2, 3}},
        {SectionRed,    "RED",     4, {4, 1, 2, 3}},
        {SectionOrange, "ORANGE",  5, {5, 1, 2, 3}},
        {SectionGreen,  "GREEN",   6, {0, 6, 2, 3}},
        {SectionBlue,   "BLUE",    7, {0, 1, 7, 3}},
        {SectionViolet, "VIOLET",  8, {0, 1, 8, 3}},
    };
    // clang-format on
    for (const Case& c : cases) {
        // Neither work data nor an ink object is given: name, channels and starting state follow
        // from the kind alone.
        const auto section = boost::make_shared<OvnSectionStruct>(nullptr, nullptr, c.kind);
        EXPECT_EQ(sectionKindName(section), c.name);
        EXPECT_EQ(int(sectionExtraChannel(section)), c.extra);
        std::vector<int> channels;
        for (InkSetInk i : section->channels)
            channels.push_back(int(i));
        EXPECT_EQ(channels, c.channels) << c.name;
        EXPECT_EQ(section->state, NoData);
    }
    // The end marker gives a section without channels. This differs from sectionInkSetInks, which
    // answers the same number, 6, with the four process inks.
    EXPECT_TRUE(boost::make_shared<OvnSectionStruct>(nullptr, nullptr, NrSectionIDs)->channels.empty());
}

TEST(OvnSectionKinds, PinTheStateTexts)
{
    // clang-format off
    const std::pair<int, const char*> texts[] = {
        {NoData, "NO DATA"},
        {WaitingForCmyk, "TO ALLOW SYNCHRONIZATION THE CMYK SECTION MUST BE PROCESSED FIRST"},
        {ReadyToProcess, "READY TO PROCESS"},
        {Processed, "PROCESSED"},
    };
    // clang-format on
    for (const auto& [state, text] : texts)
        EXPECT_STREQ(sectionStateText(state), text);
}

TEST_F(WorkData, SectionEqualityLooksAtCmykAndTheExtraInkObject)
{
    const OvInkList inks = inkModelsOfInkSet(kCmykog);
    // Stops the test here if the list is short, since the lines below index the fifth and the
    // sixth ink.
    ASSERT_EQ(inks.size(), 6u);
    // One CMYK section carries an ink object and the other has none, to show that the ink does not
    // count once both are CMYK.
    const OvnSectionStruct cmyk1(nullptr, nullptr, SectionCMYK), cmyk2(nullptr, inks[4], SectionCMYK);
    const OvnSectionStruct red1(nullptr, inks[4], SectionRed), red2(nullptr, inks[5], SectionRed);
    const OvnSectionStruct orange(nullptr, inks[4], SectionOrange);
    EXPECT_TRUE(cmyk1 == cmyk2);
    // Asked both ways round, because a comparison that looks at the kind of its left side only
    // would pass one of the two.
    EXPECT_FALSE(cmyk1 == red1);
    EXPECT_FALSE(red1 == cmyk1);
    EXPECT_FALSE(red1 == red2);
    // The kinds are not compared, only the ink object.
    EXPECT_TRUE(red1 == orange);
}

// The extra ink takes the place of the process ink it replaces; black is
// always fourth.
TEST_F(WorkData, EachSectionKindHasItsExtraInkAndItsFourInks)
{
    // clang-format off
    const struct { int kind; int extra; std::vector<int> inks; } cases[] = {
        {SectionCMYK,   -1, {0, 1, 2, 3}},
        {SectionRed,     4, {4, 1, 2, 3}},
        {SectionOrange,  5, {5, 1, 2, 3}},
        {SectionGreen,   6, {0, 6, 2, 3}},
        {SectionBlue,    7, {0, 1, 7, 3}},
        {SectionViolet,  8, {0, 1, 8, 3}},
        {6,             -1, {0, 1, 2, 3}},
        {-1,            -1, {0, 1, 2, 3}},
    };
    // clang-format on
    for (const auto& c : cases) {
        SCOPED_TRACE(c.kind);
        // Kinds outside the known ones, 6 and -1 here, give -1 for "no extra ink" and, further
        // down, the plain process inks rather than an empty list.
        EXPECT_EQ(sectionKindChannel(c.kind), c.extra);
        std::vector<int> inks;
        for (const TCMS::InkSetInk ink : sectionInkSetInks(c.kind))
            inks.push_back(int(ink));
        EXPECT_EQ(inks, c.inks);
        const auto models = defaultSectionInks(c.kind);
        // The loop below indexes four models, so a shorter list has to end the test here.
        ASSERT_EQ(models.size(), 4u);
        for (std::size_t i = 0; i < 4; ++i) {
            ASSERT_TRUE(models[i]);
            EXPECT_EQ(models[i]->bookName(), "process");
            EXPECT_EQ(models[i]->inkName(), octavaneInkName(c.inks[i]));
            EXPECT_FALSE(models[i]->inkName().empty());
        }
        // The numbers 6 and -1 name no section kind, so only the real kinds are compared with what
        // a section itself reports.
        if (c.kind >= SectionCMYK && c.kind <= SectionViolet) {
            const auto section = boost::make_shared<OvnSectionStruct>(nullptr, nullptr, SectionID(c.kind));
            EXPECT_EQ(int(sectionExtraChannel(section)), c.extra);
        }
    }
}

TEST(OvnSectionKinds, SortsSectionsByKindWithTheLaterOfAKind)
{
    const auto violet = boost::make_shared<OvnSectionStruct>(nullptr, nullptr, SectionViolet);
    const auto cmyk = boost::make_shared<OvnSectionStruct>(nullptr, nullptr, SectionCMYK);
    const auto green = boost::make_shared<OvnSectionStruct>(nullptr, nullptr, SectionGreen);
    const auto green2 = boost::make_shared<OvnSectionStruct>(nullptr, nullptr, SectionGreen);
    EXPECT_EQ(sortSectionsByKind({violet, cmyk, green}), (std::vector<OvnSectionPtr>{cmyk, green, violet}));
    // The result can be shorter than the input. Of two green sections the one given last replaces
    // the earlier one, so two go in and one comes out.
    EXPECT_EQ(sortSectionsByKind({green, green2}), std::vector<OvnSectionPtr>{green2});
}

TEST(OvnSectionKinds, UnfinishedRecordIsOnlyOneBetweenTheFirstAndLastPage)
{
    struct Case
    {
        int page;
        bool unfinished;
    };
    const Case cases[] = {{-1, false}, {0, true}, {1, true}, {2, true}, {3, false}};
    for (const Case& c : cases) {
        // A new section for each case, because the discard at the end may take the record away.
        OvnSectionStruct section(nullptr, nullptr, SectionCMYK);
        EXPECT_FALSE(section.unfinishedRecord());
        section.setRecord(boost::make_shared<FakeRecord>(c.page));
        EXPECT_EQ(bool(section.unfinishedRecord()), c.unfinished) << c.page;
        // The return value tells whether a record was dropped. For pages -1 and 3 it is false and
        // the record stays linked, for pages 0 to 2 it is true and the link is gone.
        EXPECT_EQ(section.discardUnfinishedRecord(), c.unfinished) << c.page;
        EXPECT_EQ(bool(section.record()), !c.unfinished) << c.page;
    }
}

// The library identifies the chart's inks; one ink it does not know leaves
// the data set without inks, not with the others.
TEST_F(WorkData, DataSetOfAChartWithAnUnknownInkHasNoInks)
{
    const std::string text = "CGATS.17\nINK_NAMES \"cyan,magenta,yellow,Bare Varnish\"\nNUMBER_OF_FIELDS 2\n"
                             "BEGIN_DATA_FORMAT\nSAMPLE_ID CMYK_C\nEND_DATA_FORMAT\nNUMBER_OF_SETS 1\nBEGIN_DATA\n"
                             "1 10\nEND_DATA\n";
    const auto unknown = boost::make_shared<OvnDatasetStruct>(-1, boost::make_shared<TCgats>(TCgats::FromText(text)),
                                                              "u.txt", "/m", QDateTime(), "", true);
    EXPECT_TRUE(unknown->cgatsInkIds.empty());
    EXPECT_TRUE(unknown->sectionInkIds.empty());
    // Patches are counted apart from the inks, so the single row still counts although the inks
    // were given up.
    EXPECT_EQ(unknown->sampleCount, 1);
}

// A data set made without a chart is an empty one: no samples, inks or
// wavelengths, and no profile can be made from it, which it says.
TEST_F(WorkData, ADataSetWithoutAChartIsEmptyAndMakesNoProfile)
{
    const auto none = boost::make_shared<OvnDatasetStruct>(5, boost::shared_ptr<TCgats>(), "n.txt", "/m", QDateTime(),
                                                           "Lost sheet", true);
    // The count is -1 and not 0, so code that adds up or divides by sample counts has to look for
    // it first.
    EXPECT_EQ(none->sampleCount, -1);
    EXPECT_TRUE(none->cgatsInkIds.empty());
    EXPECT_TRUE(none->sectionInkIds.empty());
    EXPECT_FALSE(none->hasWavelengths);
    // The failure comes back as false with a reason beside it. Nothing is thrown, even without a
    // chart.
    EXPECT_FALSE(none->createTemporaryProfile());
    EXPECT_FALSE(none->temporaryProfileProblem.empty());
    EXPECT_FALSE(none->temporaryProfile);
}

// Every ink but the four process inks is read as the section's extra ink,
// one the library could not place (Unknown, -1) too; without an extra ink
// the chart's inks stay as they are.
TEST(SectionInks, EveryInkButCyanMagentaYellowAndBlackBecomesTheExtraInk)
{
    // clang-format off
    const struct { std::vector<int> chart; int extra; std::vector<int> section; } cases[] = {
        {{0, 1, 2, 3, 4},  5,  {0, 1, 2, 3, 5}},
        {{0, 1, 2, 3, -1}, 5,  {0, 1, 2, 3, 5}},
        {{-1, 1, 2, 3},    6,  {6, 1, 2, 3}},
        {{0, 1, 2, 3, -1}, -1, {0, 1, 2, 3, -1}},
        {{0, 1, 2, 3, 8},  -1, {0, 1, 2, 3, 8}},
        {{},               5,  {}},
    };
    // clang-format on
    for (const auto& c : cases) {
        std::vector<InkSetInk> chart;
        for (int ink : c.chart)
            chart.push_back(static_cast<InkSetInk>(ink));
        std::vector<int> section;
        // Inks are replaced where they stand and the order is kept: {-1, 1, 2, 3} with extra ink 6
        // becomes {6, 1, 2, 3}, with the 6 in the first place.
        for (InkSetInk ink : sectionInksOfChart(chart, c.extra))
            section.push_back(int(ink));
        EXPECT_EQ(section, c.section) << "extra " << c.extra;
    }
}

TEST_F(WorkData, DataSetTakesNameDateInksAndSampleCount)
{
    const auto measured =
        boost::make_shared<OvnDatasetStruct>(5, chart(kCmyko, 4), "o.txt", "/m", QDateTime(), "", true);
    EXPECT_EQ(measured->displayName, "o.txt");
    EXPECT_TRUE(measured->creationDate.isValid());
    EXPECT_EQ(measured->sampleCount, 4);
    EXPECT_FALSE(measured->hasWavelengths);
    std::vector<int> cgats, section;
    for (InkSetInk i : measured->cgatsInkIds)
        cgats.push_back(int(i));
    for (InkSetInk i : measured->sectionInkIds)
        section.push_back(int(i));
    EXPECT_EQ(cgats, (std::vector<int>{0, 1, 2, 3, 5}));
    EXPECT_EQ(section, (std::vector<int>{0, 1, 2, 3, 5}));
    // The same kind of chart with extra ink 4 in place of 5. The chart's own list still ends in 5,
    // while the section's list ends in 4, so the two lists must not be used for one another.
    const auto asRed =
        boost::make_shared<OvnDatasetStruct>(4, chart(kCmyko), "o.txt", "/m", QDateTime(), "Shown", true);
    EXPECT_EQ(asRed->displayName, "Shown");
    EXPECT_EQ(int(asRed->sectionInkIds.back()), 4);
    EXPECT_EQ(int(asRed->cgatsInkIds.back()), 5);
    // Without a repaired chart the current one is the original object itself, not a copy of it.
    EXPECT_EQ(asRed->currentCgats(), asRed->originalCgats);
    const auto repaired = chart(kCmyko);
    asRed->setRepairedCgats(repaired);
    EXPECT_EQ(asRed->currentCgats(), repaired);
}

TEST_F(WorkData, TemporaryProfileIsMadeFromTheCurrentChartOrKept)
{
    const auto measured = boost::make_shared<OvnDatasetStruct>(5, chart(kCmyko), "o.txt", "/m", QDateTime(), "", true);
    EXPECT_FALSE(measured->temporaryProfile);
    ASSERT_TRUE(measured->createTemporaryProfile());
    // This second reference keeps the first profile alive when the data set moves on to another
    // one. That is why its name is still taken below and the next profile gets the suffix "_(2)".
    ProfileModelPtr first = measured->temporaryProfile;
    ASSERT_TRUE(first);
    EXPECT_EQ(first->profileName(), "_tmp_temp_profile");
    // Five channels, one for each ink of the chart: 0, 1, 2, 3 and 5.
    EXPECT_EQ(TCMS_ProcGetChannels(first->handle()), 5);

    // The repaired chart is the current one; the first name is taken.
    measured->setRepairedCgats(chart(kCmyk));
    ASSERT_TRUE(measured->createTemporaryProfile());
    ProfileModelPtr second = measured->temporaryProfile;
    ASSERT_TRUE(second);
    EXPECT_NE(second, first);
    EXPECT_EQ(second->profileName(), "_tmp_temp_profile_(2)");
    // Four channels show that the repaired CMYK chart was used and not the five-ink original.
    EXPECT_EQ(TCMS_ProcGetChannels(second->handle()), 4);

    // A chart the library refuses (no known ink set, or no patches) keeps
    // the profile made before.
    for (const auto& refused : {chart(-1), chart(kCmyk, 0)}) {
        // Both refused charts are tried on the same data set. The old profile therefore has to
        // survive two failures in a row.
        measured->setRepairedCgats(refused);
        EXPECT_FALSE(measured->createTemporaryProfile());
        EXPECT_EQ(measured->temporaryProfile, second);
    }

    // Releasing a temporary profile removes it from the database.
    first.reset();
    // The data set let go of this profile when the second was made, so the test's pointer was the
    // last one and the name is free at once.
    EXPECT_TRUE(isProfileNameFree("_tmp_temp_profile"));
    EXPECT_FALSE(isProfileNameFree("_tmp_temp_profile_(2)"));
    second.reset();
    // The data set still holds the second profile after the test's own pointer is gone; its name
    // becomes free only when both are released.
    measured->temporaryProfile.reset();
    EXPECT_TRUE(isProfileNameFree("_tmp_temp_profile_(2)"));
}

// A temporary profile that cannot be made is told with the data set and the
// library's reason: a chart the library refuses, and a full disk.
TEST_F(WorkData, ATemporaryProfileThatCannotBeMadeSaysWhichAndWhy)
{
    const auto measured =
        boost::make_shared<OvnDatasetStruct>(5, chart(-1), "o.txt", "/m", QDateTime(), "Press sheet 1", true);
    EXPECT_FALSE(measured->createTemporaryProfile());
    EXPECT_FALSE(measured->temporaryProfileProblem.empty());
    // The text is put together from the translated heading, the display name and the reason in
    // brackets, so it ends in ": Press sheet 1 (" followed by the reason and ")".
    EXPECT_EQ(measured->temporaryProfileFailureText(), localizeKey("ERROR IMPORTING TEMPORARY PROFILE")
                                                           + ": Press sheet 1 (" + measured->temporaryProfileProblem
                                                           + ")");
    measured->setRepairedCgats(chart(kCmyk, 0));
    EXPECT_FALSE(measured->createTemporaryProfile());
    EXPECT_EQ(measured->temporaryProfileProblem, "the chart holds no patches that can be read");

    // A chart that makes a profile clears the reason.
    measured->setRepairedCgats(chart(kCmyk));
    ASSERT_TRUE(measured->createTemporaryProfile());
    EXPECT_TRUE(measured->temporaryProfileProblem.empty());
    // Lets go of the good profile, so that the attempt on the full disk has to write a new one.
    measured->temporaryProfile.reset();

    const std::filesystem::path profiles = m_dir / "cms" / "profiles";
    // Covers the profile folder with a small file system. Where none can be mounted the test is
    // skipped, but the checks above have run by then.
    FullDisk disk(profiles.string());
    if (!disk.available())
        GTEST_SKIP() << "no small file system can be mounted here";
    ASSERT_TRUE(disk.fill());
    EXPECT_FALSE(measured->createTemporaryProfile());
    // The system's own text for a full disk is looked for as a part of the reason, which may hold
    // more around it.
    EXPECT_NE(measured->temporaryProfileProblem.find(std::strerror(ENOSPC)), std::string::npos)
        << measured->temporaryProfileProblem;
    EXPECT_NE(measured->temporaryProfileFailureText().find("Press sheet 1"), std::string::npos);
}

TEST_F(WorkData, StartsEmptyWithThePreferredWorkflowAndAScratchCurveSet)
{
    // Before any ink set is chosen the number is -1.
    EXPECT_EQ(int(data->inkSet()), -1);
    EXPECT_EQ(data->workflow(), 0);
    EXPECT_TRUE(data->sections().empty());
    // With no sections at all, "all processed" is true because nothing contradicts it, while the
    // CMYK question is false because there is no such section. A caller that wants to know whether
    // work was done must not rely on the first answer alone.
    EXPECT_TRUE(data->allSectionsProcessed());
    EXPECT_FALSE(data->isCmykSectionProcessed());
    ASSERT_TRUE(data->pressCurves());
    EXPECT_EQ(data->pressCurves()->name(), "Tmp");
    const auto view = data->measurementViewSettings();
    EXPECT_EQ(view->sectionScaling, -1.0);
    EXPECT_EQ(view->layoutScaling, -1.0);
    // The four scroll positions are checked through their sum: four times -1 makes -4.
    EXPECT_EQ(view->sectionHorizontalScroll + view->sectionVerticalScroll + view->layoutHorizontalScroll
                  + view->layoutVerticalScroll,
              -4);
}

TEST_F(WorkData, ResetFailsWithoutTheCurveSetTemplate)
{
    // Moved away only after the fixture has made the work data, so it is the reset and not the
    // construction that misses the template.
    Kestrix::FileSupport::OverrideApplicationFolder((m_dir / "nowhere").u16string());
    try {
        data->reset();
        ADD_FAILURE();
    } catch (const std::runtime_error& e) {
        EXPECT_STREQ(e.what(), "Failed to initialize Tandema");
    }
    // The old curve set is gone after the failed reset. Whoever catches the exception has to
    // expect an empty pointer here.
    EXPECT_FALSE(data->pressCurves());
}

TEST_F(WorkData, InkSetMakesOneSectionPerExtraInk)
{
    useInkSet(kCmykogv);
    // Seven inks, four of them process inks, leave three extra inks and so make four sections.
    EXPECT_EQ(kinds(), (std::vector<SectionID>{SectionCMYK, SectionOrange, SectionGreen, SectionViolet}));
    EXPECT_EQ(data->inks().size(), 7u);
    // The section and the ink list share one ink object. Later ink-set changes recognise a section
    // by that object.
    EXPECT_EQ(data->section(SectionGreen)->extraInk, data->inks()[5]);
    for (const auto& section : data->sections())
        EXPECT_EQ(section->owner, data.get());

    // An empty ink list: the CMYK section only, the set's own inks.
    data->setInkSet(inkSet(kCmyko), {}, true, false);
    EXPECT_EQ(kinds(), std::vector<SectionID>{SectionCMYK});
    // All five inks of the set are there, yet no orange section: the sections follow the ink list
    // that was passed in, which was empty.
    EXPECT_EQ(data->inks().size(), 5u);
}

TEST_F(WorkData, InkSetChangeKeepsMatchingSectionsAndDropsTheRest)
{
    useInkSet(kCmykogv);
    // A copy, since the work data's own list is replaced by the change below. Handing the same ink
    // objects back is what lets the orange and green sections be matched.
    const OvInkList inks = data->inks();
    const auto cmyk = data->section(SectionCMYK);
    const auto orange = data->section(SectionOrange);
    const auto violet = data->section(SectionViolet);
    ASSERT_TRUE(data->addDataSet(cmyk, dataSet("c")));
    data->setSynchronizedData(cmyk, dataSet("sync"));
    data->setAveragedData(cmyk, dataSet("avg"));

    // CMYKOG with the same ink objects: orange and green stay, violet goes.
    data->setInkSet(inkSet(kCmykog), OvInkList(inks.begin(), inks.begin() + 6), false, true);
    EXPECT_EQ(kinds(), (std::vector<SectionID>{SectionCMYK, SectionOrange, SectionGreen}));
    EXPECT_EQ(data->section(SectionCMYK), cmyk);
    EXPECT_EQ(data->section(SectionOrange), orange);
    EXPECT_EQ(data->dataSets(cmyk).size(), 1u);
    EXPECT_EQ(cmyk->state, ReadyToProcess);
    // Of the two step results stored above, only the synchronised one is dropped when the inks
    // change; the average stays with the section.
    EXPECT_FALSE(data->synchronizedData(cmyk));
    EXPECT_TRUE(data->averagedData(cmyk));
    // The test still holds the violet section, which no longer belongs to the work data. Asking
    // for its data sets gives an empty list and no error.
    EXPECT_FALSE(data->dataSets(violet).size());

    // The same ink set and ink objects again: nothing changes.
    const auto curves = data->desiredCurves();
    // Discarding is asked for here and still has no effect, because the comparison with the
    // current ink set and ink objects comes first.
    data->setInkSet(inkSet(kCmykog), data->inks(), true, true);
    EXPECT_EQ(data->section(SectionCMYK), cmyk);
    EXPECT_EQ(data->desiredCurves(), curves);

    // Discarding: every section is new.
    data->setInkSet(inkSet(kCmyko), {}, true, false);
    // This compares the objects. The section operator == would call any two CMYK sections equal
    // and so could not show that the section is new.
    EXPECT_NE(data->section(SectionCMYK), cmyk);
    EXPECT_FALSE(data->hasDataSets());
}

TEST_F(WorkData, DataSetsSetStatesByWorkflowAndCmyk)
{
    useInkSet(kCmyko);
    const auto cmyk = data->section(SectionCMYK);
    const auto orange = data->section(SectionOrange);
    // A section made outside is refused even though it compares equal to the real CMYK section, so
    // the lookup goes by object and not by operator ==.
    EXPECT_FALSE(
        data->addDataSet(boost::make_shared<OvnSectionStruct>(data.get(), nullptr, SectionCMYK), dataSet("x")));
    ASSERT_TRUE(data->addDataSet(orange, dataSet("o1")));
    // Under workflow 0 an extra section has to wait until CMYK is processed, even when it already
    // has data.
    EXPECT_EQ(orange->state, WaitingForCmyk);
    ASSERT_TRUE(data->addDataSet(cmyk, dataSet("c1")));
    EXPECT_EQ(cmyk->state, ReadyToProcess);
    EXPECT_TRUE(data->hasDataSets());

    // Workflow 0 -> 3 -> 0 while CMYK is not processed moves the extra section.
    data->setDesiredCurveWorkflow(3, "", false);
    // Workflow 3 does not need CMYK first, so the waiting section becomes ready without any change
    // to its data.
    EXPECT_EQ(orange->state, ReadyToProcess);
    data->setDesiredCurveWorkflow(0, "", false);
    EXPECT_EQ(orange->state, WaitingForCmyk);
    // With CMYK processed, the same change of workflow no longer moves the orange section, which
    // stays in the state it had.
    cmyk->state = Processed;
    data->setDesiredCurveWorkflow(3, "", false);
    EXPECT_EQ(orange->state, WaitingForCmyk);
    // A name change under workflow 3 is stored but is no change.
    data->setDesiredCurveWorkflow(3, "Press", true);
    EXPECT_EQ(data->curveSetName(), "Press");

    // Adding to a processed section keeps it processed.
    ASSERT_TRUE(data->addDataSet(cmyk, dataSet("c2")));
    EXPECT_EQ(cmyk->state, Processed);
    EXPECT_TRUE(data->isCmykSectionProcessed());
    ASSERT_TRUE(data->addDataSet(orange, dataSet("o2")));
    // Adding a data set works the state out anew. The section had been left waiting, but now that
    // CMYK is processed it becomes ready.
    EXPECT_EQ(orange->state, ReadyToProcess);
    EXPECT_FALSE(data->allSectionsProcessed());
    EXPECT_EQ(data->dataSetNames(orange), (std::set<std::string>{"o1", "o2"}));
}

TEST_F(WorkData, RemovingDataSetsUnprocessesEmptiesAndClearsRepairs)
{
    useInkSet(kCmyko);
    const auto cmyk = data->section(SectionCMYK);
    const auto orange = data->section(SectionOrange);
    const auto a = dataSet("a"), b = dataSet("b"), c = dataSet("c", false);
    for (const auto& d : {a, b, c})
        ASSERT_TRUE(data->addDataSet(cmyk, d));
    b->setRepairedCgats(chart(kCmyk));
    cmyk->state = Processed;
    // The states are set by hand, since no processing runs in this test. The orange section has no
    // data sets at all.
    orange->state = ReadyToProcess;
    data->setAveragedData(cmyk, dataSet("AVERAGE"));

    // An unused data set leaves the section processed.
    ASSERT_TRUE(data->removeDataSet(cmyk, c));
    EXPECT_EQ(cmyk->state, Processed);
    // The repaired chart of a remaining data set is cleared by any removal, even by one that
    // leaves the section processed. The next line sets it again so that the second removal is
    // tested for the same thing.
    EXPECT_FALSE(b->repairedCgats);
    b->setRepairedCgats(chart(kCmyk));
    // A used one un-processes it first.
    ASSERT_TRUE(data->removeDataSet(cmyk, a));
    // The section goes back to ready and not to "no data", because "b" is still there. The stored
    // average is dropped along with the processed state.
    EXPECT_EQ(cmyk->state, ReadyToProcess);
    EXPECT_FALSE(data->averagedData(cmyk));
    EXPECT_FALSE(b->repairedCgats);
    // The data set is already gone, so the second removal is refused.
    EXPECT_FALSE(data->removeDataSet(cmyk, a));
    ASSERT_TRUE(data->removeDataSet(cmyk, b));
    EXPECT_EQ(cmyk->state, NoData);
    EXPECT_FALSE(data->removeDataSet(cmyk, b));

    // Un-processing an extra-ink section waits for CMYK.
    ASSERT_TRUE(data->unprocessSection(orange));
    // The orange section was ready and has no data, yet it ends up waiting and not in "no data":
    // CMYK is not processed any more and the workflow is 0.
    EXPECT_EQ(orange->state, WaitingForCmyk);
    EXPECT_FALSE(data->unprocessSection(nullptr));
}

TEST_F(WorkData, LinkedRecordsAreClonedNeverChangedInPlace)
{
    useInkSet(kCmyk);
    const auto cmyk = data->section(SectionCMYK);
    const auto record = boost::make_shared<FakeRecord>(OvnSectionRecord::InspectAndAverage);
    cmyk->setRecord(record);
    const auto a = dataSet("a", false), b = dataSet("b", false);
    ASSERT_TRUE(data->addDataSet(cmyk, a));
    ASSERT_TRUE(data->addDataSet(cmyk, b));
    // The record handed in stays empty, so others who hold it see none of the changes made through
    // the section.
    EXPECT_TRUE(record->names.empty());
    // The link has to be read again after a change, because each change puts a new copy in its
    // place. A pointer kept from before shows the old content, as the checks after the removal do.
    auto linked = boost::dynamic_pointer_cast<FakeRecord>(cmyk->record());
    ASSERT_TRUE(linked);
    EXPECT_NE(linked, record);
    EXPECT_EQ(linked->names, (std::vector<std::string>{"a", "b"}));
    ASSERT_TRUE(data->removeDataSet(cmyk, a));
    EXPECT_EQ(linked->names, (std::vector<std::string>{"a", "b"}));
    EXPECT_EQ(boost::dynamic_pointer_cast<FakeRecord>(cmyk->record())->names, std::vector<std::string>{"b"});

    // A record that cannot be copied fails the change and stays linked.
    auto failing = boost::make_shared<FakeRecord>(OvnSectionRecord::Smooth);
    // From here on each attempt to copy the record gives an empty pointer.
    failing->failClone = true;
    cmyk->setRecord(failing);
    EXPECT_FALSE(data->addDataSet(cmyk, dataSet("c")));
    EXPECT_EQ(cmyk->record(), failing);
    EXPECT_FALSE(data->removeDataSet(cmyk, b));
    EXPECT_EQ(data->dataSets(cmyk).size(), 2u);
}

TEST_F(WorkData, CurveSetChangeUnprocessesSectionsInSynchronisation)
{
    useInkSet(kCmyko);
    const auto cmyk = data->section(SectionCMYK);
    const auto orange = data->section(SectionOrange);
    cmyk->state = Processed;
    cmyk->setRecord(boost::make_shared<FakeRecord>(OvnSectionRecord::Finished));
    orange->state = Processed;
    orange->setRecord(boost::make_shared<FakeRecord>(OvnSectionRecord::Smooth));
    // Both sections are in the processed state, but only CMYK is counted as synchronised. The
    // state alone does not decide it.
    EXPECT_EQ(data->sectionsInSynchronization(), std::vector<OvnSectionStruct*>{cmyk.get()});
    EXPECT_TRUE(data->hasProcessedSection());
    data->setDesiredCurveWorkflow(3, "", true);
    EXPECT_EQ(cmyk->state, ReadyToProcess);
    // Un-processing takes the linked record away too. The orange section, which was not in the
    // list above, keeps its state.
    EXPECT_FALSE(cmyk->record());
    EXPECT_EQ(orange->state, Processed);
    EXPECT_TRUE(data->sectionsInSynchronization().empty());
}

TEST_F(WorkData, FindsAddedFilesByFolderAndName)
{
    useInkSet(kCmyk);
    const auto cmyk = data->section(SectionCMYK);
    data->addDataSet(cmyk, dataSet("N.txt", true, "/data/F"));
    data->addDataSet(cmyk, dataSet("E.txt", true, ""));
    struct Case
    {
        const char* path;
        bool added, sameName;
    };
    // clang-format off
    const Case cases[] = {
        {"/data/F/N.txt", true,  false},
        {"/data/G/N.txt", false, true},
        {"/data/F/E.txt", false, false},
        {"/x/E.txt",      false, false},
    };
    // clang-format on
    for (const Case& c : cases) {
        // Starts as true so that a call which leaves the argument unwritten would be noticed in
        // the cases that expect false.
        bool sameName = true;
        // Only folder and name together count as added. /data/G/N.txt shares just the name with
        // /data/F/N.txt, so the answer is false and the second argument reports the match.
        EXPECT_EQ(data->isDataSetFileAdded(c.path, sameName), c.added) << c.path;
        EXPECT_EQ(sameName, c.sameName) << c.path;
    }
    // The folder ends in a slash here and the file must still be found, so joining folder and name
    // must not depend on it.
    data->addDataSet(cmyk, dataSet("T.txt", true, "/data/T/"));
    bool sameName = false;
    EXPECT_TRUE(data->isDataSetFileAdded("/data/T/T.txt", sameName));
}

TEST_F(WorkData, SectionInksPutTheExtraInkInPlaceOfTheProcessInkItReplaces)
{
    useInkSet(kCmykogv);
    // Indices 0 to 3 are the process inks, 4 is orange, 5 green and 6 violet. The violet section
    // therefore has 0, 1, 6 and 3, with the violet ink in the place of yellow.
    const OvInkList& inks = data->inks();
    EXPECT_EQ(data->sectionInks(data->section(SectionCMYK)), OvInkList(inks.begin(), inks.begin() + 4));
    EXPECT_EQ(data->sectionInks(data->section(SectionGreen)), (OvInkList{inks[0], inks[5], inks[2], inks[3]}));
    EXPECT_EQ(data->sectionInks(data->section(SectionOrange)), (OvInkList{inks[4], inks[1], inks[2], inks[3]}));
    EXPECT_EQ(data->sectionInks(data->section(SectionViolet)), (OvInkList{inks[0], inks[1], inks[6], inks[3]}));
}

TEST_F(WorkData, SectionForInksTestsContainmentOfStandardisedInks)
{
    useInkSet(kCmykogv);
    bool standardize = true;
    // The order of the inks does not matter: 3, 5, 1, 2 are the orange section's 5, 1, 2, 3. The
    // flag was set to true before, so the false below must have been written by the call.
    EXPECT_EQ(data->sectionForInks({ink(3), ink(5), ink(1), ink(2)}, &standardize), data->section(SectionOrange));
    EXPECT_FALSE(standardize);
    // Red stands for orange.
    EXPECT_EQ(data->sectionForInks({ink(4), ink(1)}, &standardize), data->section(SectionOrange));
    // The flag tells the caller that the match was found only after the inks were standardised:
    // ink 4 itself is in none of the sections of this set.
    EXPECT_TRUE(standardize);
    // Inks several sections hold, and no inks: the first section in kind order.
    EXPECT_EQ(data->sectionForInks({ink(1), ink(2), ink(3)}), data->section(SectionCMYK));
    EXPECT_EQ(data->sectionForInks({}), data->section(SectionCMYK));
    // Both inks belong to the ink set, but 5 is held by the orange section and 6 by the green one.
    // No single section holds the two, so the result is empty.
    EXPECT_FALSE(data->sectionForInks({ink(5), ink(6)}));
}

TEST_F(WorkData, StepResultsAreExportedWithOneTimeStampPerWorkData)
{
    useInkSet(kCmyko);
    const auto orange = data->section(SectionOrange);
    data->setAveragedData(orange, dataSet("AVERAGE"));
    // Read after the first export, then compared after the second to show that the stamp is kept
    // and not taken anew.
    const std::string stamp = data->exportTimeStamp();
    ASSERT_FALSE(stamp.empty());
    const auto folder = m_dir / "logs" / "octavane";
    EXPECT_TRUE(std::filesystem::exists(folder / ("ORANGE_AVERAGE_" + stamp + ".txt")));
    data->setSmoothedData(orange, dataSet("SMOOTH"));
    EXPECT_EQ(data->exportTimeStamp(), stamp);
    EXPECT_TRUE(std::filesystem::exists(folder / ("ORANGE_SMOOTH_" + stamp + ".txt")));
    // A name never leaves the folder.
    data->setSynchronizedData(orange, dataSet("../../escape"));
    // The slashes become underscores and the dots stay, so "../../escape" turns into
    // ".._.._escape" and is no longer a path.
    EXPECT_TRUE(std::filesystem::exists(folder / ("ORANGE_.._.._escape_" + stamp + ".txt")));
    // Clearing stores empty results and exports nothing.
    data->clearSection(orange);
    EXPECT_FALSE(data->averagedData(orange));
    // Three results were stored and three files are there, so the clearing that went before has
    // added none.
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(folder), std::filesystem::directory_iterator()), 3);
}

TEST_F(WorkData, ExportWithoutAFolderIsLogged)
{
    useInkSet(kCmyk);
    std::filesystem::remove_all(m_dir / "logs");
    // A plain file in the folder's place makes creating the subfolder fail for every user, which
    // taking away access rights would not do.
    std::ofstream(m_dir / "logs") << "a file where the folder should be";
    // A failed export does not throw, so storing a step result goes on working without a logging
    // folder and the log is the one place that tells of it.
    data->setAveragedData(data->section(SectionCMYK), dataSet("AVERAGE"));
    EXPECT_TRUE(logged("Could not create octavane folder: " + (m_dir / "logs" / "octavane").string()));
}

// ---- desired curves

std::map<int, int> typesOf(const OvDesiredCurves& curves)
{
    // Reduces the curves to ink number and type, so that a whole map can be compared in one line.
    std::map<int, int> types;
    for (const auto& [i, curve] : curves)
        types[int(i)] = curve->type;
    return types;
}

TEST_F(WorkData, DesiredCurvesFollowTheWorkflow)
{
    const OvInkList inks = inkModelsOfInkSet(kCmykog);
    // Under workflow 0 the four process inks get type 1 and the extra inks 5 and 6 get type 3;
    // under workflow 3 below, all six get type 4.
    const auto g7 = recalculateDesiredCurves(inkSet(kCmykog), inks, 0, "", nullptr);
    EXPECT_EQ(typesOf(g7), (std::map<int, int>{{0, 1}, {1, 1}, {2, 1}, {3, 1}, {5, 3}, {6, 3}}));
    const auto none = recalculateDesiredCurves(inkSet(kCmykog), inks, 3, "", nullptr);
    EXPECT_EQ(typesOf(none), (std::map<int, int>{{0, 4}, {1, 4}, {2, 4}, {3, 4}, {5, 4}, {6, 4}}));
    EXPECT_TRUE(recalculateDesiredCurves(inkSet(kCmykog), inks, 1, "", nullptr).empty());
    // Has to stand before the next call, which does log: up to here an empty result has come back
    // without a message.
    EXPECT_TRUE(m_errors.empty());
    EXPECT_TRUE(recalculateDesiredCurves(inkSet(kCmykog), inks, 1, "Nowhere", nullptr).empty());
    EXPECT_TRUE(logged("OvWizardData::recalculateDesiredCurves() : invalid curve name"));
    // A workflow number that is not known gives an empty map and a log entry, not an exception.
    EXPECT_TRUE(recalculateDesiredCurves(inkSet(kCmykog), inks, 7, "", nullptr).empty());
    EXPECT_TRUE(logged("OvWizardData::recalculateDesiredCurves() : invalid workflow"));
    EXPECT_EQ(desiredCurveTypeForInk(inks[4]), DesiredCurveG7);
    EXPECT_EQ(desiredCurveTypeForInk(nullptr), DesiredCurveLinearDeP);
}

TEST_F(WorkData, CurveSetWorkflowReusesCurrentObjectsAndTakesDefinitions)
{
    // The scratch set is saved under a name first, because this workflow looks its curve set up by
    // name.
    ASSERT_TRUE(data->pressCurves()->saveAs("Press"));
    useInkSet(kCmyko);
    const auto cyanBefore = data->desiredCurves().at(ink(0));
    const auto kept = boost::make_shared<CurveModel>("kept");
    // Puts a curve of its own on the shared object before the change, to see whether the change of
    // workflow keeps it.
    cyanBefore->curve = kept;
    data->setDesiredCurveWorkflow(2, "Press", true);
    const auto& curves = data->desiredCurves();
    ASSERT_EQ(curves.size(), 5u);
    // The object in the map is the same as before; its type and name are rewritten in place and
    // its own curve is left alone. Whoever holds the pointer sees the new values.
    EXPECT_EQ(curves.at(ink(0)), cyanBefore);
    EXPECT_EQ(cyanBefore->type, DesiredCurveExisting);
    EXPECT_EQ(cyanBefore->curve, kept);
    EXPECT_EQ(cyanBefore->name, "CMY aim  (%DotArea)");
    EXPECT_EQ(curves.at(ink(5))->name, "Other aim  (DELTA E-P)");
    EXPECT_EQ(data->referenceCurveMetric(ink(3)), 0);
    EXPECT_EQ(data->referenceCurveMetric(ink(5)), 2);
    // No curve of its own: the definition's reference curve.
    EXPECT_EQ(data->desiredCurveModel(ink(5)), curves.at(ink(5))->definition->curve);
    // A curve of its own goes before the one in the definition, which is used only when there is
    // none.
    EXPECT_EQ(data->desiredCurveModel(ink(0)), kept);
}

TEST_F(WorkData, SettingADesiredCurveChangesTheSharedObjectOnly)
{
    useInkSet(kCmyko);
    const auto curve = boost::make_shared<CurveModel>("mine");
    data->setDesiredCurve(ink(8), curve, 1);
    // Ink 8 is not in this ink set. The call passes without an error and does not add an entry for
    // it.
    EXPECT_FALSE(data->desiredCurves().count(ink(8)));
    // Taken before the call on purpose: the checks below read the new curve through this older
    // pointer and so show that the entry was changed and not replaced.
    const auto cyan = data->desiredCurves().at(ink(0));
    data->setDesiredCurve(ink(0), curve, 3);
    EXPECT_EQ(cyan->curve, curve);
    ASSERT_TRUE(cyan->definition);
    EXPECT_EQ(cyan->definition->metric, 3);
    EXPECT_TRUE(cyan->definition->label.empty());
    EXPECT_EQ(data->referenceCurveMetric(ink(0)), 3);
}

TEST_F(WorkData, ReferenceMetricDefaultsToTwo)
{
    useInkSet(kCmyk);
    EXPECT_EQ(data->referenceCurveMetric(ink(6)), 2);
    EXPECT_TRUE(m_errors.empty());
    // Ink 6 is not in the set and gets the default 2 in silence. Ink 1 has a desired curve but no
    // definition, which gives the same 2 with a log entry, so the check for an empty log has to
    // come between the two.
    EXPECT_EQ(data->referenceCurveMetric(ink(1)), 2);
    EXPECT_TRUE(logged("no reference curve definition found!"));
}

// A saved curve through the points (0,0), (50,at50), (100,100).
CurveModelPtr savedCurve(const std::filesystem::path& folder, const std::string& name, double at50)
{
    // The stream is a temporary and is closed at the end of this statement. The file is thus
    // complete before the model of the same name is made from it.
    std::ofstream(folder / (name + ".dgc"))
        << "#RDB 1\n[_internal_]\ntype = dgc\n[curve]\npoints = 0:0 50:" << at50 << " 100:100\n";
    return boost::make_shared<CurveModel>(name);
}

TEST_F(WorkData, G7CurveIsTheMeanOfTheSectionsCompensationCurves)
{
    useInkSet(kCmykogv);
    const auto cmyk = data->section(SectionCMYK);
    const auto orange = data->section(SectionOrange);
    const auto green = data->section(SectionGreen);
    // Before the first curve is stored the section has no map at all: the pointer is empty, so it
    // has to be tested before its size is asked for.
    EXPECT_FALSE(data->compensationCurves(cmyk));
    data->setCompensationCurve(cmyk, ink(5), savedCurve(curveFolder(), "a", 20));
    data->setCompensationCurve(orange, ink(5), savedCurve(curveFolder(), "b", 30));
    data->setCompensationCurve(green, ink(6), savedCurve(curveFolder(), "c", 80));
    ASSERT_TRUE(data->compensationCurves(cmyk));
    EXPECT_EQ(data->compensationCurves(cmyk)->size(), 1u);
    EXPECT_TRUE(data->compensationCurve(orange, ink(5)));
    EXPECT_FALSE(data->compensationCurve(orange, ink(6)));
    const auto mean = data->g7Curve(ink(5));
    ASSERT_TRUE(mean);
    // At 50 the two curves for ink 5 have 20 and 30, so their mean is 25; the curve with 80
    // belongs to ink 6 and stays out. The files are written in percent, while valueAt takes and
    // gives fractions, hence 0.25. Halfway along the first straight piece the value is half of
    // that, 0.125.
    EXPECT_NEAR(mean->valueAt(0.5), 0.25, 1e-9);
    EXPECT_NEAR(mean->valueAt(0.25), 0.125, 1e-9);
    EXPECT_EQ(mean->curveName(), "tmp_OVX_DGC_");
    // The mean 0, 25, 100 fits a press curve below the straight line.
    const std::string standard = data->curveText(ink(5), false);
    EXPECT_EQ(standard.substr(0, 4), "E - ");
    EXPECT_EQ(standard.substr(standard.size() - 5), " (G7)");
    // The number follows the four characters "E - ", and std::stoi stops at the blank behind it. A
    // straight line would give 50.
    EXPECT_LT(std::stoi(standard.substr(4)), 50);
    EXPECT_NE(data->curveText(ink(5), true).find(" (SHStart=10,SHSEnd=90) (G7)"), std::string::npos);
    EXPECT_EQ(data->curveText(ink(1), false), "");
    EXPECT_EQ(data->curveText(ink(1), true), "");
}

TEST_F(WorkData, G7TextsOfTheStraightLineAndOfAnInkWithoutCurves)
{
    useInkSet(kCmyk);
    const auto cmyk = data->section(SectionCMYK);
    // A curve with 50 at 50 is the straight line itself, which is the one case where the number in
    // the text can be told exactly.
    data->setCompensationCurve(cmyk, ink(0), savedCurve(curveFolder(), "line", 50));
    EXPECT_EQ(data->curveText(ink(0), false), "E - 50 (G7)");
    EXPECT_EQ(data->curveText(ink(0), true), "E - 50 (SHStart=10,SHSEnd=90) (G7)");
    // The texts are set by hand first, so that the recalculation has something to clear for an ink
    // without compensation curves.
    data->setCurveTexts(ink(2), {"s", "a"});
    data->recalculateG7Curve(ink(2));
    EXPECT_FALSE(data->g7Curve(ink(2)));
    EXPECT_EQ(data->curveText(ink(2), false), "");
    EXPECT_EQ(data->curveText(ink(2), true), "");
    // A curve that cannot be read is left out of the mean.
    data->setCompensationCurve(cmyk, ink(1), boost::make_shared<CurveModel>("absent"));
    // The unreadable curve was the only one for this ink. Nothing is left to average, and the
    // result is an empty pointer and not a straight line.
    EXPECT_FALSE(data->g7Curve(ink(1)));
}

// ---- profile-state snapshot

TEST_F(WorkData, SnapshotTellsWhichChangesTheEditorMustSee)
{
    useInkSet(kCmyko);
    const auto cmyk = data->section(SectionCMYK);
    const auto orange = data->section(SectionOrange);
    const auto a = dataSet("a"), b = dataSet("b", false);
    data->addDataSet(cmyk, a);
    data->addDataSet(cmyk, b);
    // The cases below change the very objects this snapshot was taken from, so it has to hold
    // copies of their values. If it shared them, each change would show up on both sides and never
    // be seen.
    const OvnProfileState before(data);
    ASSERT_EQ(before.sections().size(), 2u);
    EXPECT_EQ(before.sections()[0].kind, SectionCMYK);
    EXPECT_EQ(before.sections()[0].dataSets.size(), 2u);

    struct Case
    {
        const char* change;
        std::function<void()> apply, undo;
        // The answers of equals with its second argument false and true. With true, renaming an
        // unused data set is passed over, but adding an unused one or switching a used flag is
        // still a difference.
        bool equalAll, equalUsed;
    };
    // A record on the Smooth page counts as unfinished work, so linking it must be seen although
    // no data set and no state changes.
    auto record = boost::make_shared<FakeRecord>(OvnSectionRecord::Smooth);
    // clang-format off
    const std::vector<Case> cases = {
        {"nothing", [] {}, [] {}, true, true},
        {"used flag", [&] { b->used = true; }, [&] { b->used = false; }, false, false},
        {"unused renamed", [&] { b->name = "bb"; }, [&] { b->name = "b"; }, false, true},
        {"used renamed", [&] { a->name = "aa"; }, [&] { a->name = "a"; }, false, false},
        {"state", [&] { cmyk->state = Processed; }, [&] { cmyk->state = ReadyToProcess; }, false, false},
        {"unfinished work", [&] { orange->setRecord(record); }, [&] { orange->setRecord(nullptr); }, false, false},
        {"added", [&] { data->addDataSet(cmyk, dataSet("c", false)); },
                  [&] { data->removeDataSet(cmyk, data->dataSets(cmyk).back()); }, false, false},
    };
    // clang-format on
    for (const Case& c : cases) {
        c.apply();
        const OvnProfileState after(data);
        EXPECT_EQ(after.equals(before, false), c.equalAll) << c.change;
        EXPECT_EQ(after.equals(before, true), c.equalUsed) << c.change;
        EXPECT_EQ(after == before, c.equalAll) << c.change;
        EXPECT_EQ(after != before, !c.equalAll) << c.change;
        c.undo();
        // Each undo has to bring back the first state exactly; otherwise the next case would be
        // compared with leftovers of this one.
        EXPECT_TRUE(OvnProfileState(data) == before) << c.change;
    }
}

TEST_F(WorkData, SnapshotIgnoresTheOrderOfDataSets)
{
    useInkSet(kCmyk);
    const auto cmyk = data->section(SectionCMYK);
    const auto a = dataSet("a"), b = dataSet("b");
    data->addDataSet(cmyk, a);
    data->addDataSet(cmyk, b);
    const OvnProfileState before(data);
    data->removeDataSet(cmyk, a);
    // The data sets now stand as b, a, where the snapshot was taken with a, b.
    data->addDataSet(cmyk, a);
    EXPECT_TRUE(OvnProfileState(data).equals(before, false));
    // Discarding unfinished work is seen.
    cmyk->setRecord(boost::make_shared<FakeRecord>(OvnSectionRecord::InspectAndAverage));
    // Taken while the unfinished record is linked, so that the discard below is the only
    // difference between the two snapshots.
    const OvnProfileState withWork(data);
    cmyk->discardUnfinishedRecord();
    EXPECT_FALSE(OvnProfileState(data) == withWork);
    // Without work data the snapshot is empty, and no exception is thrown.
    EXPECT_TRUE(OvnProfileState(nullptr).sections().empty());
}

// ---- restore of sections from their records

TEST_F(WorkData, SectionRestoresMeasurementsStepResultsStateAndCurves)
{
    useInkSet(kCmyko);
    const auto orange = data->section(SectionOrange);
    const auto record = boost::make_shared<FakeRecord>(OvnSectionRecord::Finished);
    // Written with the current locale's short format, so the test gives the restore a date in the
    // form this machine uses. Only the day is compared below.
    const QString date = QLocale().toString(QDateTime(QDate(2024, 3, 5), QTime(14, 30)), QLocale::ShortFormat);
    for (const char* name : {"m1", "m2", "m3"})
        record->entries.push_back(
            OvnMeasurementEntry{chart(kCmyko), name, "/in", date.toStdString(), std::string(name) != "m2"});
    // Only the averaging step has a result; the smoothed data must therefore stay empty after the
    // restore.
    record->steps[OvnSectionRecord::AveragedStep] = chart(kCmyko);
    // The curve file is written before the restore, which has to read its points to work out the
    // averaged curve for ink 5.
    std::ofstream(curveFolder() / "comp.dgc") << "#RDB 1\n[_internal_]\n[curve]\npoints = 0:0 50:40 100:100\n";
    record->curves[ink(5)] = boost::make_shared<CurveModel>("comp");

    data->restoreSection(orange, record);
    const auto sets = data->dataSets(orange);
    ASSERT_EQ(sets.size(), 3u);
    EXPECT_EQ(sets[0]->name, "m1");
    EXPECT_EQ(sets[2]->name, "m3");
    EXPECT_FALSE(sets[1]->used);
    EXPECT_EQ(sets[0]->creationDate.date(), QDate(2024, 3, 5));
    // The data set is read with the section's own extra ink, which is 5 for orange.
    EXPECT_EQ(int(sets[0]->sectionInkIds.back()), 5);
    const auto averaged = data->averagedData(orange);
    ASSERT_TRUE(averaged);
    EXPECT_EQ(averaged->name, "AVERAGE");
    EXPECT_EQ(averaged->originalFolderPath, "-");
    EXPECT_TRUE(averaged->used);
    // The pages after a step read its result through its profile.
    ASSERT_TRUE(averaged->temporaryProfile);
    EXPECT_TRUE(averaged->temporaryProfile->handle());
    // An unreadable date becomes now.
    EXPECT_GE(averaged->creationDate.date().year(), 2025);
    EXPECT_FALSE(data->smoothedData(orange));
    // The Finished page is what makes the restored section processed; the state is not stored as
    // such in the record.
    EXPECT_EQ(orange->state, Processed);
    // The restore links the record itself and not a copy. Copies are made only when a measurement
    // is added or removed later.
    EXPECT_EQ(orange->record(), record);
    EXPECT_TRUE(data->compensationCurve(orange, ink(5)));
    // Restoring the compensation curves also works out the averaged curve, without a separate
    // call.
    EXPECT_TRUE(data->g7Curve(ink(5)));
    // The measurements are read from the record and not appended to it again, which would double
    // them on the next restore.
    EXPECT_TRUE(record->names.empty());
}

TEST_F(WorkData, SectionRestoreAndReloadReportFailures)
{
    useInkSet(kCmyk);
    const auto cmyk = data->section(SectionCMYK);
    try {
        // Without a record the restore throws, while the reload further down returns false and
        // leaves the section's data as it is.
        data->restoreSection(cmyk, nullptr);
        ADD_FAILURE();
    } catch (const std::runtime_error& e) {
        EXPECT_STREQ(e.what(), "invalid params");
    }
    data->addDataSet(cmyk, dataSet("kept"));
    EXPECT_FALSE(data->reloadSection(cmyk, nullptr));
    EXPECT_EQ(data->dataSets(cmyk).size(), 1u);

    const auto broken = boost::make_shared<FakeRecord>(OvnSectionRecord::Smooth);
    broken->failRead = true;
    EXPECT_FALSE(data->reloadSection(cmyk, broken));
    EXPECT_TRUE(logged("No cached value or load function"));
    // The read failed only after the section had been cleared, so "kept" is lost. A false from the
    // reload can thus mean untouched data, as with the missing record, or an emptied section, as
    // here.
    EXPECT_TRUE(data->dataSets(cmyk).empty());
    EXPECT_NE(cmyk->record(), broken);

    // A step result the colour library cannot make a profile of is refused.
    const auto noProfile = boost::make_shared<FakeRecord>(OvnSectionRecord::Smooth);
    // A chart without patches makes no temporary profile, and later pages need that profile. The
    // whole restore is therefore refused instead of keeping a step result without one.
    noProfile->steps[OvnSectionRecord::AveragedStep] = chart(kCmyk, 0);
    EXPECT_FALSE(data->reloadSection(cmyk, noProfile));
    EXPECT_TRUE(logged("Could not create temporary profile"));
    EXPECT_NE(cmyk->record(), noProfile);

    // The same section is used again after the failures, to show that a good record can still be
    // loaded into it.
    const auto good = boost::make_shared<FakeRecord>(OvnSectionRecord::InspectAndAverage);
    good->entries.push_back(OvnMeasurementEntry{chart(kCmyk), "again", "/in", "", true});
    EXPECT_TRUE(data->reloadSection(cmyk, good));
    EXPECT_EQ(data->dataSetNames(cmyk), std::set<std::string>{"again"});
    // The record is on an unfinished page, so the section comes back ready and not processed, with
    // its one measurement in place.
    EXPECT_EQ(cmyk->state, ReadyToProcess);
    EXPECT_EQ(cmyk->record(), good);
}

} // namespace
