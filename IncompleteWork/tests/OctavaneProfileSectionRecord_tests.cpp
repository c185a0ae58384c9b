/*
 * Checks how a profile section record survives the trip to XML and to a folder of side files, and
 * how its measurement list is edited. The XML tests compare with golden text and need no record
 * folder, because the document says whether a chart is empty but does not hold the chart itself.
 * The folder tests save, load, clone and save again, following loaders that stay unread until
 * their value is asked for. The last tests edit the list by name, where a removal also has to keep
 * two inspect indexes in step.
 */
#include "IncompleteWork/OctavaneProfileSectionRecord.h"
#include "IncompleteWork/Serialization.h"
#include "IncompleteWork/tests/TestHelpers.h"

#include "AppServices/ProcessHandles.h"
#include "AppServices/tests/TestSupport.h"
#include "Imported/HueKernelShared/Cgats.h"
#include "Imported/ToneCurveShared/ToneCurve.h"
#include "Models/CurveModel.h"

#include <boost/make_shared.hpp>
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

namespace fs = std::filesystem;

namespace {

std::string golden(const std::string& name) { return slurp(std::string(ZQ_TEST_DATA_DIR) + "/" + name); }

// Writes to memory alone, so a loader can be flagged as non-empty here although no side file
// exists.
std::string bytesOf(const OctavaneProfileSectionRecordPtr& record)
{
    std::ostringstream out;
    saveObject(out, record, "OctavaneProfileSectionRecord");
    return out.str();
}

OctavaneProfileSectionRecordPtr fromBytes(const std::string& bytes)
{
    std::istringstream in(bytes);
    OctavaneProfileSectionRecordPtr record;
    loadObject(in, record, "OctavaneProfileSectionRecord");
    return record;
}

// Swaps the first match only. If from is absent, find returns npos and string::replace throws
// std::out_of_range, so a golden file that lost the expected text stops the test instead of
// passing with an unaltered document.
std::string replaced(std::string text, const std::string& from, const std::string& to)
{
    text.replace(text.find(from), from.size(), to);
    return text;
}

// The members of the golden file; loaders flagged, no values.
OctavaneProfileSectionRecordPtr fullRecord()
{
    auto record = boost::make_shared<OctavaneProfileSectionRecord>(2, 1, Keywords::DateTime(2014, 3, 7, 45296));
    record->sectionId = SectionOrange;
    record->page = OctavaneProfileSectionRecord::Synchronize;
    OctavaneMeasurementsRecord first;
    // Marks the chart as present without supplying one. The second data set keeps the default
    // empty flag, so the document covers both states.
    first.cgats->setEmpty(false);
    first.name = "first.cgats";
    // The ampersand has to be escaped when written and restored when read.
    first.originalFolderPath = "/charts/in & out";
    first.creationDate = "2014-03-07 12:34";
    first.used = true;
    OctavaneMeasurementsRecord second;
    second.name = "second.cgats";
    record->measurements = {first, second};
    record->inkSetInks = {static_cast<TCMS::InkSetInk>(5), static_cast<TCMS::InkSetInk>(3)};
    // Positions in measurements, here its first and second entry.
    record->inspectViewCgatsIndexes = {0, 1};
    record->inspectViewType = 1;
    record->inspectDifferenceFunction = 2;
    record->inspectHighlightValue = 2;
    record->inspectSelectedPatchIndex = 7;
    record->averagedCgats->setEmpty(false);
    record->smoothData = true;
    record->smoothingFactor = 5;
    // Differs from smoothingFactor, so mixing up the two members would show in the text.
    record->appliedSmoothingFactor = 2.5;
    record->smoothViewType = 1;
    record->smoothDifferenceFunction = 4;
    record->smoothHighlightValue = 5;
    record->smoothBeforeAfterChoice = 2;
    record->smoothSelectedPatchIndex = 3;
    record->smoothedCgats->setEmpty(false);
    record->useSynchronizedData = true;
    record->synchronizeViewType = 1;
    record->synchronizeDifferenceFunction = 1;
    record->synchronizeHighlightValue = 6;
    record->synchronizeBeforeAfterChoice = 1;
    record->synchronizeSelectedPatchIndex = 9;
    record->synchronizedCgats->setEmpty(false);
    record->grayBalanceOption = TandemaWrapper::Both;
    record->synchronizedDate = "2014-03-09";
    record->smoothedDate = "2014-03-08";
    record->averagedDate = "2014-03-07";
    record->compensationCurves->setEmpty(false);
    return record;
}

// Runs both directions, then writes the loaded record again. That last comparison catches a member
// that is read wrongly but has no check of its own.
TEST(OctavaneProfileSectionRecord, WritesTheGoldenDocumentAndReadsItBack)
{
    EXPECT_EQ(bytesOf(fullRecord()), golden("octavane-section-full.xml"));
    const auto back = fromBytes(golden("octavane-section-full.xml"));
    EXPECT_EQ(back->sectionId, SectionOrange);
    EXPECT_EQ(back->page, OctavaneProfileSectionRecord::Synchronize);
    ASSERT_EQ(back->measurements.size(), 2u);
    EXPECT_FALSE(back->measurements[0].cgats->isEmpty());
    EXPECT_TRUE(back->measurements[1].cgats->isEmpty());
    // The flag came back as non-empty, yet no chart is held: reading the document does not touch
    // the side files.
    EXPECT_FALSE(back->measurements[0].cgats->hasValue());
    EXPECT_EQ(back->measurements[0].originalFolderPath, "/charts/in & out");
    EXPECT_EQ(back->inkSetInks.size(), 2u);
    EXPECT_EQ(back->inspectViewCgatsIndexes, (std::pair<int, int>{0, 1}));
    EXPECT_EQ(back->synchronizeHighlightValue, 6);
    EXPECT_DOUBLE_EQ(back->appliedSmoothingFactor, 2.5);
    EXPECT_EQ(back->grayBalanceOption, TandemaWrapper::Both);
    EXPECT_EQ(back->averagedDate, "2014-03-07");
    EXPECT_FALSE(back->compensationCurves->isEmpty());
    EXPECT_EQ(bytesOf(back), golden("octavane-section-full.xml"));
}

// The tone and grey choice is a number in this document. 1 reads as Both, while 7 and a missing
// element both end up as Gray.
TEST(OctavaneProfileSectionRecord, ReadsAnOlderFileWithANumericToneAndGreyChoice)
{
    const std::string legacy = golden("octavane-section-legacy.xml");
    const auto record = fromBytes(legacy);
    EXPECT_EQ(record->grayBalanceOption, TandemaWrapper::Both);
    EXPECT_EQ(record->sectionId, NrSectionIDs);
    EXPECT_EQ(record->page, OctavaneProfileSectionRecord::NotStarted);
    EXPECT_TRUE(record->measurements.empty());
    EXPECT_TRUE(record->averagedDate.empty());
    EXPECT_EQ(record->versionNumber(), 0);
    EXPECT_TRUE(record->isResumable());
    // A number without a name would make every later save fail.
    EXPECT_EQ(fromBytes(replaced(legacy, ">1</grayBalanceOption>", ">7</grayBalanceOption>"))->grayBalanceOption,
              TandemaWrapper::Gray);
    // Cuts the whole line with its indentation and newline, so the element is absent rather than
    // empty.
    EXPECT_EQ(fromBytes(replaced(legacy, "    <grayBalanceOption>1</grayBalanceOption>\n", ""))->grayBalanceOption,
              TandemaWrapper::Gray);
    // The same 1 is refused in the current document, where the choice is stored by name, and the
    // error quotes the text that matched no name.
    const std::string current =
        replaced(golden("octavane-section-full.xml"), ">Both</grayBalanceOption>", ">1</grayBalanceOption>");
    EXPECT_EQ(messageOf([&] { fromBytes(current); }), "Unrecognised ToneAndGraySetting string: 1");
}

// A measurement's name becomes a file name below the record's folder, so a parent step, an empty
// name and either kind of slash are refused.
TEST(OctavaneProfileSectionRecord, RefusesMeasurementNamesThatLeaveTheFolder)
{
    for (const char* name : {"../x", "", "..", "a/b", "a\\\\b"}) {
        const std::string document = replaced(golden("octavane-section-full.xml"), "<Name>first.cgats</Name>",
                                              std::string("<Name>") + name + "</Name>");
        EXPECT_THROW(fromBytes(document), std::runtime_error) << name;
    }
    // Writing applies the check as well. A bad name set in memory fails at the save and does not
    // produce a document that could not be read back.
    auto record = fullRecord();
    record->measurements[0].name = "../x";
    EXPECT_THROW(bytesOf(record), std::runtime_error);
}

TEST(OctavaneProfileSectionRecord, AnswersItsKindQuestions)
{
    const auto record = makeOctavaneProfileSectionRecord();
    EXPECT_EQ(record->type(), 7);
    EXPECT_EQ(record->recordNumber(), -1);
    EXPECT_TRUE(record->creationDate().isNull());
    EXPECT_TRUE(record->isResumable());
    // Whether a record can be resumed depends on how it was constructed: 1, 1 and {} give false
    // where the factory's record gives true.
    EXPECT_FALSE(OctavaneProfileSectionRecord(1, 1, {}).isResumable());
    EXPECT_FALSE(record->usesObject({}));
    EXPECT_EQ(record->title(), "UNFINISHED PROCESS OCTAVANE PROFILE SECTION TASK.");
    EXPECT_EQ(record->grayBalanceOption, TandemaWrapper::Gray);
    EXPECT_EQ(record->smoothingFactor, 3);
    EXPECT_TRUE(record->averagedCgats->isEmpty());
}

// Gives a test a temporary folder holding a source chart and one curve file, and swaps the curve
// library handle for a context rooted in that folder.
class SectionRecordFiles : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // Has to come first, since the streams below do not create missing folders.
        fs::create_directories(temp.path / "curves");
        // The handle is reached by reference and outlives the fixture, so its old value is kept
        // for TearDown to put back.
        savedCurves = curveLibraryHandle();
        curveLibraryHandle() = CCurveInitByRootDir((temp.path / "curves").c_str());
        // The stream is a temporary that closes at the end of the statement, so the file is
        // complete before a test opens it.
        std::ofstream(temp.path / "source.cgats", std::ios::binary) << kChart;
        std::ofstream(temp.path / "curves" / "Orange.dgc")
            << "#RDB 1\n[_internal_]\n[curve]\npoints = 0:0 50:62 100:100\n";
    }
    void TearDown() override
    {
        // Exit comes before the handle is overwritten, because afterwards the context made in
        // SetUp could no longer be reached through it.
        CCurveExit(curveLibraryHandle());
        curveLibraryHandle() = savedCurves;
    }
    boost::shared_ptr<TCgats> chart() { return boost::make_shared<TCgats>((temp.path / "source.cgats").c_str()); }
    // Keyed by ink 5, the ink that recordWithData lists. Reading curves back goes by the record's
    // ink list, so the two have to agree.
    CompensationCurves curves()
    {
        CCurveResource* curve =
            CCurveDGCNewFromASCIIFile(curveLibraryHandle(), (temp.path / "curves" / "Orange.dgc").c_str(), 1, 46);
        return {{static_cast<TCMS::InkSetInk>(5), makeCurveModel(curve, CurveModel::Ordinary)}};
    }
    // create_directories accepts an existing folder, so a test can call this again to name a
    // folder it has already saved into.
    std::string folder(const char* name)
    {
        fs::create_directories(temp.path / name);
        return (temp.path / name).string();
    }
    OctavaneProfileSectionRecordPtr recordWithData()
    {
        auto record = makeOctavaneProfileSectionRecord();
        record->sectionId = SectionOrange;
        record->inkSetInks = {static_cast<TCMS::InkSetInk>(5)};
        record->measurements.emplace_back(chart(), "set1.cgats");
        // Ties the new entry to this record and its file name. A data set saved without this step
        // fails with "No save function".
        record->measurements.back().bind(*record, "set1.cgats");
        return record;
    }
    ScopedRecordingLogger logger;
    TempFolder temp;
    CCurveContext* savedCurves = nullptr;
};

// An empty loader leaves nothing on disk, not even its subfolder. The first save has a measurement
// only; the second adds averaged data and curves, and their folders appear.
TEST_F(SectionRecordFiles, StoresOnlyTheSideFilesOfItsNonEmptyValues)
{
    auto record = recordWithData();
    const std::string first = folder("first");
    saveOctavaneProfileSectionRecord(record, first);
    EXPECT_TRUE(fs::exists(temp.path / "first" / "record.xml"));
    EXPECT_TRUE(fs::exists(temp.path / "first" / "original-measurements" / "set1.cgats"));
    EXPECT_FALSE(fs::exists(temp.path / "first" / "processed-measurements"));
    EXPECT_FALSE(fs::exists(temp.path / "first" / "compensation-curves"));
    // Saving also makes the target the record's own folder.
    EXPECT_EQ(record->folder(), first);

    // Unlike an entry placed in measurements by hand, these setters need no separate bind call
    // before the save.
    record->setAveragedCgats(chart());
    record->setCompensationCurves(curves());
    const std::string second = folder("second");
    saveOctavaneProfileSectionRecord(record, second);
    EXPECT_TRUE(fs::exists(temp.path / "second" / "processed-measurements" / "averaged.cgats"));
    EXPECT_TRUE(fs::exists(temp.path / "second" / "compensation-curves" / "Orange.dgc"));
    EXPECT_TRUE(record->averagedCgats->hasValue());
}

TEST_F(SectionRecordFiles, CopiesSideFilesOfALoadedRecordWithoutReadingThem)
{
    auto record = recordWithData();
    record->setSmoothedCgats(chart());
    record->setCompensationCurves(curves());
    saveOctavaneProfileSectionRecord(record, folder("first"));

    auto loaded = loadOctavaneProfileSectionRecord(folder("first"));
    EXPECT_EQ(loaded->folder(), folder("first"));
    // No values are in memory at this point, so the bytes must come from the first folder. The
    // loop expects identical files, and the checks after it show that copying did not load the
    // values.
    saveOctavaneProfileSectionRecord(loaded, folder("second"));
    for (const char* file : {"original-measurements/set1.cgats", "processed-measurements/smoothed.cgats",
                             "compensation-curves/Orange.dgc"}) {
        EXPECT_EQ(slurp(temp.path / "second" / file), slurp(temp.path / "first" / file)) << file;
    }
    EXPECT_FALSE(loaded->smoothedCgats->hasValue());
    EXPECT_FALSE(loaded->compensationCurves->hasValue());
    EXPECT_FALSE(loaded->measurements[0].cgats->hasValue());

    // Values are read from the record's own folder when asked for.
    EXPECT_EQ(loaded->smoothedCgats->get()->GetNrPatches(), 1);
    const auto read = loaded->compensationCurves->get();
    ASSERT_EQ(read.size(), 1u);
    EXPECT_TRUE(read.begin()->second);
    // Averaged data was never set, so it has no file, and get throws instead of returning null.
    // rfind with position 0 tests only the start of the message.
    EXPECT_EQ(messageOf([&] { loaded->averagedCgats->get(); }).rfind("Error reading cgats file: ", 0), 0u);

    // Stored into its own folder, it reads and writes every value again.
    saveOctavaneProfileSectionRecord(loaded, loaded->folder());
    EXPECT_TRUE(loaded->smoothedCgats->hasValue());
    EXPECT_TRUE(loaded->compensationCurves->hasValue());
}

TEST_F(SectionRecordFiles, ReportsAMissingCurveFile)
{
    auto record = recordWithData();
    record->setCompensationCurves(curves());
    saveOctavaneProfileSectionRecord(record, folder("first"));
    fs::remove(temp.path / "first" / "compensation-curves" / "Orange.dgc");
    // Loading still succeeds with the curve file gone, because the file is opened only when get is
    // called.
    auto loaded = loadOctavaneProfileSectionRecord(folder("first"));
    EXPECT_EQ(messageOf([&] { loaded->compensationCurves->get(); }),
              "Error reading dgc ascii file: " + (temp.path / "first" / "compensation-curves" / "Orange.dgc").string());
    // Curves are looked up by listed ink. With an empty list nothing is opened, so the file that
    // just caused an error now gives an empty map, and the earlier failure does not stick.
    loaded->inkSetInks.clear();
    EXPECT_TRUE(loaded->compensationCurves->get().empty());
}

// A clone keeps the folder and the plain values but needs loaders of its own. With shared ones,
// the smoothed chart set on the copy would also appear in the original.
TEST_F(SectionRecordFiles, ClonesIntoIndependentLoaders)
{
    auto record = recordWithData();
    record->averagedDate = "d1";
    saveOctavaneProfileSectionRecord(record, folder("first"));
    const auto copy = record->clone();
    EXPECT_EQ(copy->folder(), record->folder());
    EXPECT_EQ(copy->averagedDate, "d1");
    EXPECT_EQ(copy->measurements.size(), 1u);
    EXPECT_NE(copy->measurements[0].cgats, record->measurements[0].cgats);
    copy->setSmoothedCgats(chart());
    EXPECT_TRUE(record->smoothedCgats->isEmpty());
    EXPECT_FALSE(record->smoothedCgats->hasValue());
    saveOctavaneProfileSectionRecord(copy, folder("copy"));
    // The copy can still deliver the measurement it took over, while the smoothed chart goes to
    // the copy's folder and leaves the first one as it was.
    EXPECT_TRUE(fs::exists(temp.path / "copy" / "original-measurements" / "set1.cgats"));
    EXPECT_TRUE(fs::exists(temp.path / "copy" / "processed-measurements" / "smoothed.cgats"));
    EXPECT_FALSE(fs::exists(temp.path / "first" / "processed-measurements"));
}

TEST_F(SectionRecordFiles, RefusesToStoreADataSetThatWasNeverBound)
{
    auto record = recordWithData();
    // Added straight to the vector and left unbound. The save reports this and does not drop the
    // data set silently.
    record->measurements.emplace_back(chart(), "unbound.cgats");
    EXPECT_EQ(messageOf([&] { saveOctavaneProfileSectionRecord(record, folder("first")); }), "No save function");
}

} // namespace

namespace {

// Removal goes by name, so the charts can be null. The indexes are set after the appends and are
// therefore exactly what the removal starts from.
OctavaneProfileSectionRecordPtr recordWith(const std::vector<std::string>& names, std::pair<int, int> indexes)
{
    auto record = makeOctavaneProfileSectionRecord();
    for (const std::string& name : names)
        EXPECT_TRUE(record->appendMeasurement(OvnMeasurementEntry{nullptr, name, "/in", "d", true}));
    record->inspectViewCgatsIndexes = indexes;
    return record;
}

std::vector<std::string> namesOf(const OctavaneProfileSectionRecordPtr& record)
{
    std::vector<std::string> names;
    for (const auto& m : record->measurements)
        names.push_back(m.name);
    return names;
}

TEST(OctavaneSectionRecordForWorkData, RemovesTheFirstEntryOfANameAndMovesTheInspectIndexes)
{
    // In the first case b sits at 1, so indexes 2 and 5 lie behind it and drop to 1 and 4. An
    // index of 0 stays 0 when entry 0 goes, and -1 stays -1. With a, x, a only the first a is
    // removed. Names must match in full: a does not remove ab, and a failed search changes
    // nothing.
    struct Case
    {
        std::vector<std::string> names;
        std::pair<int, int> indexes;
        std::string removed;
        bool found;
        std::vector<std::string> left;
        std::pair<int, int> after;
    };
    // clang-format off
    const Case cases[] = {
        {{"a", "b", "c", "d", "e", "f"}, {2, 5}, "b", true,  {"a", "c", "d", "e", "f"}, {1, 4}},
        {{"a", "b"},                     {0, 0}, "a", true,  {"b"},                     {0, 0}},
        {{"a", "x", "a"},                {-1, -1}, "a", true, {"x", "a"},               {-1, -1}},
        {{"a", "b"},                     {0, 1}, "z", false, {"a", "b"},                {0, 1}},
        {{"ab"},                         {0, 0}, "a", false, {"ab"},                    {0, 0}},
    };
    // clang-format on
    for (const Case& c : cases) {
        const auto record = recordWith(c.names, c.indexes);
        EXPECT_EQ(record->removeMeasurement(c.removed), c.found) << c.removed;
        EXPECT_EQ(namesOf(record), c.left) << c.removed;
        EXPECT_EQ(record->inspectViewCgatsIndexes, c.after) << c.removed;
    }
}

TEST(OctavaneSectionRecordForWorkData, AppendsEntriesBoundToSafeNamesAndClonesApart)
{
    auto record = makeOctavaneProfileSectionRecord();
    record->page = OctavaneProfileSectionRecord::Smooth;
    const auto cgats = boost::make_shared<TCgats>(TCgats::FromText("CGATS.17\nNUMBER_OF_FIELDS 1\n"
                                                                   "BEGIN_DATA_FORMAT\nSAMPLE_ID\nEND_DATA_FORMAT\n"
                                                                   "NUMBER_OF_SETS 1\nBEGIN_DATA\n1\nEND_DATA\n"));
    ASSERT_TRUE(record->appendMeasurement(OvnMeasurementEntry{cgats, "m.txt", "/in", "5/3/24 2:30 PM", false}));
    // A refused name returns false and leaves no partial entry, so the size stays at 1.
    EXPECT_FALSE(record->appendMeasurement(OvnMeasurementEntry{cgats, "../up.txt", "/in", "", true}));
    ASSERT_EQ(record->measurements.size(), 1u);
    const auto entries = record->measurementEntries();
    ASSERT_EQ(entries.size(), 1u);
    // Compares pointers: the entry hands out the same chart object, not a copy of it.
    EXPECT_EQ(entries[0].cgats, cgats);
    EXPECT_EQ(entries[0].creationDate, "5/3/24 2:30 PM");
    EXPECT_FALSE(entries[0].used);
    EXPECT_EQ(record->sectionPage(), OctavaneProfileSectionRecord::Smooth);

    const OvnSectionRecordPtr copy = record->cloneSectionRecord();
    ASSERT_TRUE(copy);
    // Both sides are compared as base pointers, since a base part need not share the address of
    // the whole object.
    EXPECT_NE(copy.get(), static_cast<OvnSectionRecord*>(record.get()));
    EXPECT_TRUE(copy->removeMeasurement("m.txt"));
    EXPECT_EQ(record->measurements.size(), 1u);

    boost::shared_ptr<TCgats> step;
    std::string date;
    // step and date are filled through references. While averaged data is empty the answer is
    // false, and the same call succeeds once the chart is set.
    EXPECT_FALSE(record->stepResult(OvnSectionRecord::AveragedStep, step, date));
    record->setAveragedCgats(cgats);
    record->averagedDate = "today";
    EXPECT_TRUE(record->stepResult(OvnSectionRecord::AveragedStep, step, date));
    EXPECT_EQ(step, cgats);
    EXPECT_EQ(date, "today");
    // 7 is answered with false rather than an exception, even though averaged data is present by
    // now.
    EXPECT_FALSE(record->stepResult(7, step, date));
    CompensationCurves curves;
    EXPECT_FALSE(record->compensationCurveMap(curves));
}

} // namespace
