/*
 * Follows a RefineInksRecorder through the life of a run: the constructor makes a dated run folder
 * with a crash marker and record.xml, later calls add side files and enter their names in the
 * record, and the run ends by being discarded, by losing its marker or by being handed to the
 * incomplete work model. The fixture directs the logging folder into a temporary one and fixes the
 * clock, so folder names are known beforehand. Tests that hand a run over must first initialise
 * the global model on a folder that contains "w". The last tests make folders read-only to check
 * what a failed write reports and that the same recorder can go on afterwards.
 */
#include "IncompleteWork/RefineInksRecorder.h"
#include "IncompleteWork/tests/TestHelpers.h"

#include "AppServices/LoggingFolder.h"
#include "AppServices/Progress.h"
#include "AppServices/tests/TestSupport.h"
#include "AppServices/tests/WriteFailures.h"
#include "IncompleteWork/RecordWriteError.h"
#include "Imported/HueCoreShared/TintRefinement.h"
#include "Imported/HueCoreShared/ColourStrategies.h"
#include "Imported/HueKernelShared/Cgats.h"
#include "Models/StrategyModel.h"

#include <boost/make_shared.hpp>
#include <gtest/gtest.h>

#include <cstdio>
#include <functional>
#include <fstream>
#include <iterator>

namespace fs = std::filesystem;

namespace {

// A proofer is looked up through two functions, the station id first and the CMS id second.
// Capturing by value keeps them usable after this function has returned.
ProoferLookup proofer(int station, int cms)
{
    return {[station] { return station; }, [cms] { return cms; }};
}

class RefineInksRecorderTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        setLoggingFolder(temp.path.string());
        // Only the expected path; the folder itself is left for the recorder to make.
        logging = temp.path / "refine-inks";
    }
    // Both settings are global. Resetting them here, not at the end of a test, also covers tests
    // that stop early at a failed ASSERT.
    void TearDown() override
    {
        resetIncompleteWorkModel();
        LoggingFolderSetting::reset();
    }
    static RefineInksRecordPtr newRecord()
    {
        auto record = boost::make_shared<RefineInksRecord>(-1, 0, Keywords::DateTime());
        // Station 2 and CMS 9 are the ids that proofer(2, 9) answers with, so a stored run can be
        // found again under that proofer.
        record->StationId = 2;
        record->CmsId = 9;
        record->StrategyName = "preview";
        return record;
    }
    // A clock that always gives the same text, which becomes the name of the run folder.
    static RefineInksRecorder::Clock at(const std::string& stamp)
    {
        return [stamp] { return stamp; };
    }
    boost::shared_ptr<TCgats> chart()
    {
        // Lies beside the logging folder and not in a run folder, so making a chart does not
        // disturb checks on the content of a run.
        std::ofstream(temp.path / "source.cgats", std::ios::binary) << kChart;
        return boost::make_shared<TCgats>((temp.path / "source.cgats").string().c_str());
    }
    ScopedRecordingLogger logger;
    TempFolder temp;
    fs::path logging;
};

TEST_F(RefineInksRecorderTest, MakesARunFolderWithMarkerAndRecord)
{
    auto record = newRecord();
    RefineInksRecorder recorder(record, at("2026-12-17_13-05-09"));
    const fs::path run = logging / "2026-12-17_13-05-09";
    EXPECT_EQ(recorder.runFolder(), run.string());
    // The constructor sets the folder of the caller's own record, so side files can be loaded
    // through the record straight away.
    EXPECT_EQ(record->folder(), run.string());
    EXPECT_TRUE(fs::exists(run / "crash-marker"));
    // The marker says all it has to by being there; it has no content.
    EXPECT_EQ(fs::file_size(run / "crash-marker"), 0u);
    EXPECT_EQ(loadRefineInksRecord((run / "record.xml").string())->StrategyName, "preview");
    EXPECT_EQ(RefineInksRecorder::refineInksLoggingFolder(), logging.string());
    // The braces are needed: with round brackets the statement would declare a function, and
    // nothing would be constructed or thrown.
    EXPECT_EQ(messageOf([] { RefineInksRecorder recorder{RefineInksRecordPtr()}; }), "No record specified");
}

TEST_F(RefineInksRecorderTest, ADiscardedRunLeavesNoFolderAndOthersStay)
{
    RefineInksRecorder kept(newRecord(), at("2026-12-17_13-05-09"));
    RefineInksRecorder discarded(newRecord(), at("2026-12-17_13-05-10"));
    // Copied before discarding, because runFolder() is empty afterwards and the path could no
    // longer be checked.
    const fs::path run = discarded.runFolder();
    ASSERT_TRUE(fs::exists(run / "record.xml"));
    discarded.discardRunFolder();
    EXPECT_FALSE(fs::exists(run));
    EXPECT_TRUE(discarded.runFolder().empty());
    EXPECT_TRUE(fs::exists(fs::path(kept.runFolder()) / "record.xml"));
    discarded.discardRunFolder(); // nothing left to discard
    // Counting the folders shows that the kept run is the only one left.
    std::size_t folders = 0;
    for (const auto& entry : fs::directory_iterator(logging))
        folders += entry.is_directory() ? 1 : 0;
    EXPECT_EQ(folders, 1u);
}

TEST_F(RefineInksRecorderTest, NumbersRunsStartedInTheSameSecond)
{
    RefineInksRecorder first(newRecord(), at("2026-12-17_13-05-09"));
    RefineInksRecorder second(newRecord(), at("2026-12-17_13-05-09"));
    RefineInksRecorder third(newRecord(), at("2026-12-17_13-05-09"));
    // The first run keeps the plain stamp and the count starts with 2 for the second, so runs from
    // the same second do not write into each other's folders.
    EXPECT_EQ(fs::path(second.runFolder()).filename(), "2026-12-17_13-05-09_(2)");
    EXPECT_EQ(fs::path(third.runFolder()).filename(), "2026-12-17_13-05-09_(3)");
}

// The limit includes the new run. With 99 before, it makes 100 and nothing goes; with 100, one has
// to go; with 150, 51 go and the 99 left make 100 with the new one.
TEST_F(RefineInksRecorderTest, KeepsAtMostAHundredRunFolders)
{
    // clang-format off
    const struct { int before; int removed; } cases[] = {{99, 0}, {100, 1}, {150, 51}};
    // clang-format on
    for (const auto& c : cases) {
        // Starts each case from an empty folder, or runs left by the case before would be counted.
        fs::remove_all(logging);
        fs::create_directories(logging);
        for (int i = 0; i < c.before; ++i) {
            char name[32];
            // Splits i into minutes and seconds, so that the stamps are valid and sort by age: 0
            // gives 00-00, the oldest, and 99 gives 01-39.
            std::snprintf(name, sizeof name, "2020-01-01_00-%02d-%02d", i / 60, i % 60);
            fs::create_directory(logging / name);
        }
        // A file and a folder whose names are no run stamps must be neither counted nor removed.
        std::ofstream(logging / "notes.txt") << "not a run";
        fs::create_directory(logging / "keep-me");
        RefineInksRecorder recorder(newRecord(), at("2026-12-17_13-05-09"));
        int runs = 0;
        for (const auto& e : fs::directory_iterator(logging))
            runs += e.is_directory() && isRunFolderName(e.path().filename().string());
        // The expected number is 100 in all three cases, for example 150 - 51 + 1.
        EXPECT_EQ(runs, c.before - c.removed + 1) << c.before;
        // The oldest run must be gone as soon as anything was removed, which shows the order of
        // pruning and not just the number.
        EXPECT_EQ(fs::exists(logging / "2020-01-01_00-00-00"), c.removed == 0) << c.before;
        EXPECT_TRUE(fs::exists(logging / "notes.txt"));
        EXPECT_TRUE(fs::exists(logging / "keep-me"));
    }
}

TEST_F(RefineInksRecorderTest, PrunesNeitherThroughLinksNorOutsideItsFolder)
{
    fs::create_directories(logging);
    fs::create_directories(temp.path / "elsewhere" / "inside");
    // The link has the oldest stamp of all, and the 120 runs below force a pruning, so it would be
    // the first to go if it counted as a run folder. Neither the link nor what it points to may be
    // removed.
    fs::create_directory_symlink(temp.path / "elsewhere", logging / "2000-01-01_00-00-00");
    for (int i = 0; i < 120; ++i) {
        char name[32];
        std::snprintf(name, sizeof name, "2020-01-01_00-%02d-%02d", i / 60, i % 60);
        fs::create_directory(logging / name);
    }
    RefineInksRecorder recorder(newRecord(), at("2026-12-17_13-05-09"));
    EXPECT_TRUE(fs::exists(temp.path / "elsewhere" / "inside"));
    EXPECT_TRUE(fs::is_symlink(logging / "2000-01-01_00-00-00"));
    // A number in brackets after the stamp still makes a run name, as given to runs of the same
    // second; letters in the brackets do not.
    EXPECT_TRUE(isRunFolderName("2026-12-17_13-05-09_(12)"));
    EXPECT_FALSE(isRunFolderName("2026-12-17_13-05-09_(x)"));
    EXPECT_FALSE(isRunFolderName(".."));
}

TEST_F(RefineInksRecorderTest, EntersSideFilesAtTheirPositions)
{
    auto record = newRecord();
    RefineInksRecorder recorder(record, at("2026-12-17_13-05-09"));
    auto refinement = boost::make_shared<TTintRefinement>(TTintRefinement{"ink", {50}, {1}, {}});
    recorder.writeTintRefinement(2, refinement);
    // Writing at position 2 first fills 0 and 1 with empty names, so an entry's place in the list
    // always equals the index it was written under.
    EXPECT_EQ(record->TintRefinementFileNames, (std::vector<std::string>{"", "", "2.txt"}));
    recorder.saveIterationCgats(1, 3, chart());
    // The same filling happens on both levels: iteration 0 gets an empty list, and iteration 1
    // gets three empty names before chart3.
    EXPECT_EQ(record->IterationCgatsFileNames,
              (std::vector<std::vector<std::string>>{{}, {"", "", "", "chart3.cgats"}}));
    EXPECT_TRUE(fs::exists(fs::path(recorder.runFolder()) / "Iteration1" / "chart3.cgats"));
    recorder.saveIterationCgats(1, 3, chart());
    // Saving the same chart again replaces it in its place instead of adding a fifth name.
    EXPECT_EQ(record->IterationCgatsFileNames[1].size(), 4u);

    EXPECT_EQ(messageOf([&] { recorder.saveIterationCgats(0, 0, {}); }), "No cgats specified");
    // A chart made from a path with no file is there but in error, which is refused with a
    // different message than a missing chart.
    auto broken = boost::make_shared<TCgats>((temp.path / "none").string().c_str());
    EXPECT_EQ(messageOf([&] { recorder.saveIterationCgats(0, 0, broken); }), "Cgats error");
    EXPECT_EQ(messageOf([&] { recorder.writeTintRefinement(0, {}); }), "Failed to write tint refinement file");
    // The refused write at position 0 leaves the list as long as it was.
    EXPECT_EQ(record->TintRefinementFileNames.size(), 3u);
}

TEST_F(RefineInksRecorderTest, ExportsTheStrategyUnderItsBaseName)
{
    RefineInksRecorder recorder(newRecord(), at("2026-12-17_13-05-09"));
    auto strategy = boost::make_shared<StrategyModel>(
        Keywords::ObjectKey(Keywords::ObjectKeyPath(std::vector<std::string>{"ColorStrategy", "Proof"}),
                            Keywords::ObjectKeyPath(std::vector<std::string>{"preview"})),
        1);
    // Without an open strategy the export fails, under the strategy's own
    // name when no base name is given.
    strategy->releaseHandle();
    ASSERT_EQ(strategy->handle(), nullptr);
    EXPECT_EQ(messageOf([&] { recorder.exportStrategy(strategy, "", nullptr); }), "Failed to export strategy file");
    // From here on the strategy is open, so the exports below can fail only for the reason each of
    // them tests.
    strategy->setHandle(TCMS_ColTransfDBNewCopy("preview"));
    ASSERT_NE(strategy->handle(), nullptr);
    Progress progress;
    recorder.exportStrategy(strategy, "preview", &progress);
    EXPECT_TRUE(fs::exists(fs::path(recorder.runFolder()) / "preview.fp"));
    // A finished export leaves the progress at its end. The next call passes no progress at all,
    // which is allowed.
    EXPECT_EQ(progress.value(), 100);
    recorder.exportStrategy(strategy, "Original", nullptr);
    EXPECT_TRUE(fs::exists(fs::path(recorder.runFolder()) / "Original.fp"));
    // Cancelling is reported through the same exception as a failed export, so a caller has to ask
    // the progress to tell the two apart.
    progress.cancel();
    EXPECT_EQ(messageOf([&] { recorder.exportStrategy(strategy, "Stopped", &progress); }),
              "Failed to export strategy file");
    // The base name becomes a file name in the run folder, so a name that leads out of that folder
    // is refused.
    EXPECT_EQ(messageOf([&] { recorder.exportStrategy(strategy, "../escape", nullptr); }),
              "Unsafe file name in record: ../escape");
    EXPECT_EQ(messageOf([&] { recorder.exportStrategy({}, "", nullptr); }), "Unsafe file name in record: ");
}

TEST_F(RefineInksRecorderTest, WritesTheReportItIsGiven)
{
    RefineInksRecorder recorder(newRecord(), at("2026-12-17_13-05-09"));
    recorder.writeReport([](std::ostream& out) { out << "Warm Red\tBook A\t3.1\t0.9\n"; });
    EXPECT_EQ(slurp(fs::path(recorder.runFolder()) / "report.txt"), "Warm Red\tBook A\t3.1\t0.9\n");
    // An exception from the function that writes the report reaches the caller with its own
    // message.
    EXPECT_EQ(messageOf([&] { recorder.writeReport([](std::ostream&) { throw std::runtime_error("Bad stream"); }); }),
              "Bad stream");
}

TEST_F(RefineInksRecorderTest, RemovesTheCrashMarkerOnce)
{
    RefineInksRecorder recorder(newRecord(), at("2026-12-17_13-05-09"));
    // Calling it again, or after the marker has vanished by other means, must do nothing. The
    // later calls have no check of their own: an exception would fail the test.
    recorder.deleteCrashMarker();
    EXPECT_FALSE(fs::exists(fs::path(recorder.runFolder()) / "crash-marker"));
    recorder.deleteCrashMarker();
    RefineInksRecorder other(newRecord(), at("2026-12-17_13-05-10"));
    fs::remove(fs::path(other.runFolder()) / "crash-marker");
    other.deleteCrashMarker();
}

TEST_F(RefineInksRecorderTest, HandsARunLeftForLaterToTheModelWhichFindsItAtTheNextStart)
{
    fs::create_directories(temp.path / "cms" / "w");
    const std::string cms = (temp.path / "cms").string();
    ASSERT_TRUE(initIncompleteWorkModel(cms, nullptr));
    auto record = newRecord();
    RefineInksRecorder recorder(record, at("2026-12-17_13-05-09"));
    // The record lists one refinement and two charts, and each of them has its file, which handing
    // the run over requires.
    recorder.writeTintRefinement(0, boost::make_shared<TTintRefinement>(TTintRefinement{"ink", {50}, {1}, {}}));
    recorder.saveIterationCgats(0, 0, chart());
    recorder.saveIterationCgats(0, 1, chart());
    recorder.storeAsIncompleteWork(proofer(2, 9));
    // The marker goes once the run has been stored, as the run then no longer counts as broken
    // off.
    EXPECT_FALSE(fs::exists(fs::path(recorder.runFolder()) / "crash-marker"));
    // The record now points to the folder of the unfinished task. The run folder remains as it
    // was, with its own record.xml, so the files are copied and not moved.
    EXPECT_EQ(record->folder(), cms + "/w/iwr/refine-inks/0");
    EXPECT_TRUE(fs::exists(fs::path(record->folder()) / "Iteration0" / "chart1.cgats"));
    EXPECT_TRUE(fs::exists(fs::path(recorder.runFolder()) / "record.xml"));

    // Dropping the global model and making a new one on the same path stands for the next start of
    // the program: whatever is found below was read from disk.
    resetIncompleteWorkModel();
    ASSERT_TRUE(initIncompleteWorkModel(cms, nullptr));
    auto found = incompleteWorkModel()->findRefineInksRecord(proofer(2, 9));
    ASSERT_TRUE(found);
    EXPECT_TRUE(found->isResumable());
    EXPECT_EQ(found->loadIterationCgats(0, nullptr).size(), 2u);
    EXPECT_EQ(found->loadTintRefinement(0, nullptr)->inkName, "ink");
}

TEST_F(RefineInksRecorderTest, KeepsTheMarkerWhenTheRunCannotBeStored)
{
    fs::create_directories(temp.path / "cms" / "w");
    ASSERT_TRUE(initIncompleteWorkModel((temp.path / "cms").string(), nullptr));
    auto record = newRecord();
    RefineInksRecorder recorder(record, at("2026-12-17_13-05-09"));
    // Writing only position 1 leaves an empty name at 0. Handing over loads every refinement, so
    // it fails at that gap.
    recorder.writeTintRefinement(1, boost::make_shared<TTintRefinement>(TTintRefinement{"ink", {50}, {1}, {}}));
    EXPECT_EQ(messageOf([&] { recorder.storeAsIncompleteWork(proofer(2, 9)); }),
              "Failed to load spot color refinement file");
    // Storing comes before deleting the marker. If it were the other way round, a failed hand-over
    // would leave a run with neither a marker nor a stored task.
    EXPECT_TRUE(fs::exists(fs::path(recorder.runFolder()) / "crash-marker"));
    EXPECT_TRUE(incompleteWorkModel()->records().empty());
}

// Every file the recorder writes into a run folder that takes no file: the
// failure names the run's folder and carries the system's reason, with the
// text it has always had; once the folder takes files again, each is written.
TEST_F(RefineInksRecorderTest, AFolderThatTakesNoFileIsNamedWithTheReasonByEveryWrite)
{
    auto record = newRecord();
    RefineInksRecorder recorder(record, at("2026-12-17_13-05-09"));
    auto strategy = boost::make_shared<StrategyModel>(
        Keywords::ObjectKey(Keywords::ObjectKeyPath(std::vector<std::string>{"ColorStrategy", "Proof"}),
                            Keywords::ObjectKeyPath(std::vector<std::string>{"preview"})),
        1);
    strategy->setHandle(TCMS_ColTransfDBNewCopy("preview"));
    const auto tint = boost::make_shared<TTintRefinement>(TTintRefinement{"ink", {50}, {1}, {}});
    const auto cgats = chart();
    // clang-format off
    const struct { const char* what; std::function<void()> write; } writes[] = {
        {"Could not open file for write: ",      [&] { recorder.writeRecordFile(); }},
        {"Failed to export strategy file",      [&] { recorder.exportStrategy(strategy, "preview", nullptr); }},
        {"Failed to write tint refinement file", [&] { recorder.writeTintRefinement(0, tint); }},
        {"Could not create folder for cgats",   [&] { recorder.saveIterationCgats(0, 0, cgats); }},
        {"Could not open report file for write", [&] { recorder.writeReport([](std::ostream& out) { out << "x"; }); }},
        {"Failed to delete crash marker",        [&] { recorder.deleteCrashMarker(); }},
    };
    // clang-format on
    {
        // The folder is read-only only within this block; when the object goes out of scope the
        // folder takes files again. An errorNumber of 0 means that writes are not refused here,
        // and the test is skipped.
        const ReadOnlyFolder readOnly(recorder.runFolder());
        if (readOnly.errorNumber == 0)
            GTEST_SKIP() << "no folder can be made read-only here";
        for (const auto& w : writes) {
            SCOPED_TRACE(w.what);
            try {
                w.write();
                // Reached only if the write did not throw. Without it a write that wrongly
                // succeeded would pass unnoticed.
                ADD_FAILURE() << "written";
            } catch (const RecordWriteError& error) {
                // Compares only the beginning, since the file and the system's reason follow the
                // fixed words.
                EXPECT_EQ(std::string(error.what()).rfind(w.what, 0), 0u) << error.what();
                EXPECT_EQ(error.folder(), recorder.runFolder());
                EXPECT_EQ(error.systemError(), readOnly.errorNumber);
                EXPECT_FALSE(error.file().empty());
            }
        }
    }
    // The same calls on the same recorder: a failed write must not leave it in a state that blocks
    // the next attempt.
    for (const auto& w : writes) {
        SCOPED_TRACE(w.what);
        EXPECT_NO_THROW(w.write());
    }
    // The first attempt to delete the marker failed and left it in place, so it was the second one
    // that removed it.
    EXPECT_FALSE(fs::exists(fs::path(recorder.runFolder()) / "crash-marker"));
}

// A run left for later whose unfinished-task folder takes no file: the
// failure names that folder, not the record's own that was made and removed.
TEST_F(RefineInksRecorderTest, ARunThatCannotBeLeftForLaterNamesTheTaskFolder)
{
    // The folder for this kind of task is made beforehand so that it can be turned read-only;
    // otherwise it would not exist until the first task is stored.
    fs::create_directories(temp.path / "cms" / "w" / "iwr" / "refine-inks");
    const std::string kind = (temp.path / "cms" / "w" / "iwr" / "refine-inks").string();
    ASSERT_TRUE(initIncompleteWorkModel((temp.path / "cms").string(), nullptr));
    RefineInksRecorder recorder(newRecord(), at("2026-12-17_13-05-09"));
    {
        const ReadOnlyFolder readOnly(kind);
        if (readOnly.errorNumber == 0)
            GTEST_SKIP() << "no folder can be made read-only here";
        try {
            recorder.storeAsIncompleteWork(proofer(2, 9));
            ADD_FAILURE() << "stored";
        } catch (const RecordWriteError& error) {
            // The expected folder is refine-inks itself, not the numbered folder below it, because
            // that is the one which refuses the new entry and which a user can do something about.
            EXPECT_EQ(error.folder(), kind);
            EXPECT_EQ(error.systemError(), readOnly.errorNumber);
        }
    }
    // After the failure the run still has its marker and the model holds no half-stored record, so
    // the second attempt below starts afresh and stores exactly one.
    EXPECT_TRUE(fs::exists(fs::path(recorder.runFolder()) / "crash-marker"));
    EXPECT_TRUE(incompleteWorkModel()->records().empty());
    recorder.storeAsIncompleteWork(proofer(2, 9));
    EXPECT_EQ(incompleteWorkModel()->records().size(), 1u);
}

} // namespace
