/*
 * Checks how IncompleteWorkModel stores, finds, replaces and removes the unfinished tasks of a
 * calibration, in memory and in the folders below w/iwr. The fixture opens a model on a temporary
 * folder and offers builders for charts and for the manual, automatic and profile records. These
 * records carry their own press id and CMS id, and the lookups compare those with the ids of a
 * calibration. Tests that must prove what reached the disk open a second model on the same folder
 * and read from that one. The last test uses the global model instead and resets it at the end.
 */
#include "IncompleteWork/IncompleteProfileRecord.h"
#include "IncompleteWork/IncompleteWorkModel.h"
#include "IncompleteWork/InlineMeasurementSessionRecord.h"
#include "IncompleteWork/RefineSpotColorsRecord.h"
#include "IncompleteWork/tests/TestHelpers.h"

#include "AppServices/tests/TestSupport.h"
#include "Imported/HueCoreShared/TintRefinement.h"
#include "Imported/HueKernelShared/Cgats.h"
#include "Models/DigitalPressCalibrationModel.h"
#include "Models/DigitalPressModel.h"

#include <boost/make_shared.hpp>
#include <gtest/gtest.h>

#include <fstream>

namespace fs = std::filesystem;

namespace {

class RecordLookupsTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // The "w" folder has to be there before the model is initialised, since its records live
        // in w/iwr below the path it is given.
        fs::create_directories(temp.path / "w");
        model = std::make_unique<IncompleteWorkModel>(temp.path.string());
        ASSERT_TRUE(model->initialize(nullptr));
    }
    fs::path kind(const std::string& name) const { return temp.path / "w" / "iwr" / name; }
    // A chart with n patches, so that charts can be told apart.
    boost::shared_ptr<TCgats> chart(int n)
    {
        // For n = 2 the text declares NUMBER_OF_SETS 2 and holds the rows "1 50" and "2 50", so
        // GetNrPatches() gives back the n that the chart was made with.
        std::string text = "CGATS.17\nNUMBER_OF_FIELDS 2\nBEGIN_DATA_FORMAT\nSAMPLE_ID LAB_L\nEND_DATA_FORMAT\n"
                           "NUMBER_OF_SETS "
                           + std::to_string(n) + "\nBEGIN_DATA\n";
        for (int i = 1; i <= n; ++i)
            text += std::to_string(i) + " 50\n";
        text += "END_DATA\n";
        // The count is part of the name, so charts of different sizes do not overwrite each
        // other's source; a second chart of the same size rewrites the same file.
        const fs::path source = temp.path / ("source" + std::to_string(n) + ".cgats");
        std::ofstream(source, std::ios::binary) << text;
        return boost::make_shared<TCgats>(source.string().c_str());
    }
    // The ids are parameters, not taken from the fixture's calibration, so a test can store a
    // record whose ids differ from those of the calibration it is stored under.
    boost::shared_ptr<RefineSpotColorsRecord> manual(const std::string& press, int cms)
    {
        return boost::make_shared<ManualRefineSpotColorsRecord>(
            "S", 0, "P", press, cms, std::vector<boost::shared_ptr<ManualRefineSpotColorRecord>>{}, 0);
    }
    boost::shared_ptr<AutomaticRefineSpotColorsRecord> automatic(const std::string& press, int cms)
    {
        return boost::make_shared<AutomaticRefineSpotColorsRecord>(
            "S", 0, "P", press, cms, std::vector<boost::shared_ptr<AutomaticRefineSpotColorRecord>>{}, 0, nullptr, 1,
            "dummy", 4, 1.0, 0.5, -1, false, false, "");
    }
    boost::shared_ptr<IncompleteProfileRecord> profile(const std::string& press, int cms)
    {
        return boost::make_shared<IncompleteProfileRecord>("P", "dummy", 0, 0u, press, cms, 1, "C", false,
                                                           std::set<std::string>{}, "", false,
                                                           IncompleteProfileRecord::Strategies{}, -1);
    }
    ScopedRecordingLogger logger;
    TempFolder temp;
    // Declared after the temporary folder, so the model is destroyed before the folder object is.
    std::unique_ptr<IncompleteWorkModel> model;
    // Must stay above the calibration: members are initialised in order of declaration, and the
    // calibration's initialiser takes this pointer.
    boost::shared_ptr<DigitalPressModel> press = boost::make_shared<DigitalPressModel>("press-7");
    boost::shared_ptr<DigitalPressCalibrationModel> calibration =
        boost::make_shared<DigitalPressCalibrationModel>(press.get(), "press-7", 12);
};

TEST_F(RecordLookupsTest, KeepsOneUnfinishedTaskPerCalibrationAcrossBothKinds)
{
    // Same press with another CMS id: the two calibrations differ in that id alone, so this one
    // shows that replacing a task does not touch its neighbour.
    auto other = boost::make_shared<DigitalPressCalibrationModel>(press.get(), "press-7", 13);
    model->storeIncompleteProfileRecord(calibration, profile("press-7", 12), {chart(1)});
    model->storeRefineSpotColorsRecord(other, manual("press-7", 13));
    ASSERT_TRUE(model->findIncompleteProfileRecord(calibration));
    EXPECT_FALSE(model->findRefineSpotColorsRecord(calibration));
    EXPECT_TRUE(model->findCalibrationRecord(calibration));

    // A refine-spot-colours task replaces the profile measurement.
    model->storeRefineSpotColorsRecord(calibration, manual("press-7", 12));
    EXPECT_FALSE(model->findIncompleteProfileRecord(calibration));
    ASSERT_TRUE(model->findRefineSpotColorsRecord(calibration));
    // Each kind numbers its folders by itself. The profile measurement had profiles1/0 and the
    // other calibration's task took rsc3/0, so the replacement lands in rsc3/1 while profiles1/0
    // is gone.
    EXPECT_FALSE(fs::exists(kind("profiles1") / "0"));
    EXPECT_TRUE(fs::exists(kind("rsc3") / "1" / "record.xml"));

    // And a profile measurement replaces it again.
    model->storeIncompleteProfileRecord(calibration, profile("press-7", 12), {});
    EXPECT_FALSE(model->findRefineSpotColorsRecord(calibration));
    EXPECT_TRUE(model->findIncompleteProfileRecord(calibration));
    EXPECT_TRUE(model->findRefineSpotColorsRecord(other)) << "another calibration keeps its task";
    // One task for each of the two calibrations: three replacements or additions later, nothing
    // has piled up.
    EXPECT_EQ(model->records().size(), 2u);

    // An empty calibration pointer is a valid question with the answer "nothing", not an error.
    EXPECT_FALSE(model->findRefineSpotColorsRecord({}));
    EXPECT_FALSE(model->findIncompleteProfileRecord({}));
    EXPECT_TRUE(model->incompleteProfileCharts({}).empty());
}

TEST_F(RecordLookupsTest, MatchesByPressIdAndCmsIdExactly)
{
    // The record says "Press-7" and the calibration "press-7". The record is stored all the same,
    // but the lookup goes by the ids in the record and tells upper from lower case, so it cannot
    // be found. The second record has the right press and the wrong CMS id, 99 instead of 12.
    model->storeRefineSpotColorsRecord(calibration, manual("Press-7", 12));
    model->storeRefineSpotColorsRecord(boost::make_shared<DigitalPressCalibrationModel>(press.get(), "press-7", 99),
                                       manual("press-7", 99));
    EXPECT_FALSE(model->findRefineSpotColorsRecord(calibration));
    // Removing reports false when no record matched, and both stored records are still there
    // afterwards.
    EXPECT_FALSE(model->removeRefineSpotColorsRecord(calibration));
    EXPECT_FALSE(model->removeIncompleteProfileRecord(calibration));
    EXPECT_EQ(model->records().size(), 2u);
    // A calibration whose press is gone is known by its own press id.
    auto orphan = boost::make_shared<DigitalPressCalibrationModel>(nullptr, "press-7", 99);
    EXPECT_TRUE(model->findRefineSpotColorsRecord(orphan));
    EXPECT_TRUE(model->removeRefineSpotColorsRecord(orphan));
    EXPECT_EQ(model->records().size(), 1u);
}

TEST_F(RecordLookupsTest, StoresAnAutomaticTaskWithItsSideFilesAndReadsThemBack)
{
    TSpotColorRefinement refinement{"Warm Red", {50}, {1.5}, {}};
    auto first = boost::make_shared<TSpotColorRefinement>(refinement);
    auto second = boost::make_shared<TSpotColorRefinement>(refinement);
    auto record = automatic("press-7", 12);
    // The outer list holds iterations and the inner ones their charts, so chart(3) is the first
    // chart of iteration 1 and becomes Iteration1/chart0.cgats. Numbering starts again at 0 in
    // each iteration.
    model->storeAutomaticRefineSpotColorsRecord(calibration, record, {first, second},
                                                {{chart(1), chart(2)}, {chart(3)}});
    const fs::path folder = kind("rsc3") / "0";
    for (const char* file : {"0.txt", "1.txt", "Iteration0/chart0.cgats", "Iteration0/chart1.cgats",
                             "Iteration1/chart0.cgats", "record.xml"})
        EXPECT_TRUE(fs::exists(folder / file)) << file;
    // Storing also fills in the caller's record: the file names are entered there, relative to the
    // record's folder or to the iteration's folder.
    EXPECT_EQ(record->SpotColorRefinementFileNames, (std::vector<std::string>{"0.txt", "1.txt"}));
    EXPECT_EQ(record->IterationCgatsFileNames,
              (std::vector<std::vector<std::string>>{{"chart0.cgats", "chart1.cgats"}, {"chart0.cgats"}}));

    // A second model on the same path knows only what it reads from disk, so the checks below
    // cannot be met by the objects still held in memory.
    IncompleteWorkModel next(temp.path.string());
    ASSERT_TRUE(next.initialize(nullptr));
    auto back =
        boost::dynamic_pointer_cast<AutomaticRefineSpotColorsRecord>(next.findRefineSpotColorsRecord(calibration));
    ASSERT_TRUE(back);
    EXPECT_EQ(back->folder(), folder.string());
    // Asking with 5, more than were stored, yields the two refinements there are.
    EXPECT_EQ(back->loadSpotColorRefinements(5, nullptr).size(), 2u);
    const auto charts = back->loadIterationCgats(0, nullptr);
    ASSERT_EQ(charts.size(), 2u);
    // Two patches identify chart(2), so the order within the iteration has been kept.
    EXPECT_EQ(charts[1]->GetNrPatches(), 2);
}

TEST_F(RecordLookupsTest, StoresAManualTaskWithItsDocumentOnly)
{
    model->storeRefineSpotColorsRecord(calibration, manual("press-7", 12));
    std::vector<std::string> files;
    for (const auto& entry : fs::directory_iterator(kind("rsc3") / "0"))
        files.push_back(entry.path().filename().string());
    // The exact list is compared, so an empty iteration folder or any other stray entry would fail
    // the test too.
    EXPECT_EQ(files, std::vector<std::string>{"record.xml"});
}

TEST_F(RecordLookupsTest, ReadsTheMeasuredChartsBackInTheOrderTheyWereStored)
{
    std::vector<boost::shared_ptr<TCgats>> charts;
    // Twelve charts take the numbering into two digits. Sorted as text, chart10 would come before
    // chart2, so reading them in the order of their names would be caught by the patch counts
    // below.
    for (int n = 1; n <= 12; ++n)
        charts.push_back(chart(n));
    auto record = profile("press-7", 12);
    model->storeIncompleteProfileRecord(calibration, record, charts);
    EXPECT_EQ(record->numMeasurementFiles, 12u);
    IncompleteWorkModel next(temp.path.string());
    ASSERT_TRUE(next.initialize(nullptr));
    const auto back = next.incompleteProfileCharts(calibration);
    ASSERT_EQ(back.size(), 12u);
    for (int i = 0; i < 12; ++i)
        EXPECT_EQ(back[std::size_t(i)]->GetNrPatches(), i + 1) << "chart" << i;

    // A stale chart left in the folder is not taken for one of the record's.
    std::ofstream(kind("profiles1") / "0" / "chart12.cgats") << kChart;
    // The record counts 12 charts, numbered 0 to 11. The extra chart12 lies just past that range,
    // so the count in the record decides what is read, not the content of the folder.
    EXPECT_EQ(next.incompleteProfileCharts(calibration).size(), 12u);
}

TEST_F(RecordLookupsTest, StoresAProfileMeasurementWithoutCharts)
{
    auto record = profile("press-7", 12);
    // A count left over from earlier use must not survive: storing sets it from the charts given,
    // here none.
    record->numMeasurementFiles = 5;
    model->storeIncompleteProfileRecord(calibration, record, {});
    EXPECT_EQ(record->numMeasurementFiles, 0u);
    EXPECT_TRUE(listFilesWithExtension((kind("profiles1") / "0").string(), ".cgats").empty());
    EXPECT_TRUE(model->incompleteProfileCharts(calibration).empty());
    EXPECT_TRUE(model->removeIncompleteProfileRecord(calibration));
    // The folder of the whole kind goes with its last record, not just the record's own numbered
    // folder.
    EXPECT_FALSE(fs::exists(kind("profiles1")));
}

TEST_F(RecordLookupsTest, KeepsThePreviousTaskWhenAChartCannotBeWritten)
{
    model->storeRefineSpotColorsRecord(calibration, manual("press-7", 12));
    // Made from a path with no file, so this chart cannot be written. It comes second, which means
    // that the store fails after chart(1) has had its turn.
    const auto bad = boost::make_shared<TCgats>((temp.path / "missing.cgats").string().c_str());
    EXPECT_THROW(model->storeIncompleteProfileRecord(calibration, profile("press-7", 12), {chart(1), bad}),
                 std::runtime_error);
    // The earlier task may be dropped only once the new one is completely written. After the
    // failure it is still found, and the half-made profiles1/0 has been cleared away.
    EXPECT_TRUE(model->findRefineSpotColorsRecord(calibration));
    EXPECT_FALSE(model->findIncompleteProfileRecord(calibration));
    EXPECT_FALSE(fs::exists(kind("profiles1") / "0"));
}

TEST_F(RecordLookupsTest, RemovingAnAutomaticTaskDropsItsClosedSessionsRecord)
{
    ASSERT_TRUE(initIncompleteWorkModel(temp.path.string(), nullptr));
    IncompleteWorkModel& global = *incompleteWorkModel();
    auto session = boost::make_shared<InlineMeasurementSessionRecord>(-1, 0, Keywords::DateTime());
    session->sessionId = "88";
    global.storeInlineMeasurementSessionRecord("88", session);
    auto record = automatic("press-7", 12);
    // These two fields tie the task to session "88", and removing the task follows them to the
    // session's record.
    record->UseInlineSpectro = true;
    record->InlineSessionId = "88";
    global.storeRefineSpotColorsRecord(calibration, record);
    EXPECT_TRUE(global.removeRefineSpotColorsRecord(calibration));
    EXPECT_FALSE(global.findInlineMeasurementSessionRecord("88", true));
    // The global model outlives the fixture, so it is reset here and does not reach the next test
    // with a path of this one.
    resetIncompleteWorkModel();
}

} // namespace
