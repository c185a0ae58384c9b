/*
 * Drives the refine-inks wizard page by page as a user would and checks what it shows, records and
 * writes into the strategy. RIWizardTest supplies a fake device connection and a logging folder,
 * MeasuringSetUp a simulated instrument and PrintedProofer the printed paper, while timers answer
 * the modal boxes that would otherwise block a test. Several tests leave a run, load its record
 * from the run folder and resume it in a second wizard. RIProoferPageOnAServerTest repeats the
 * proofer steps against a simulated proof server, also while that server is stopped.
 */
#include "Proofers/RIWizard.h"
#include "Widgets/WizardHistory.h"

#include "AppServices/OffGuiThread.h"
#include "Proofers/RIData.h"
#include "Proofers/RIPageSupport.h"
#include "Proofers/RIPage.h"
#include "Proofers/RIChoosePatchesPerInkPage.h"
#include "Proofers/RISelectOutOfGamutColorsPage.h"
#include "Proofers/RISelectProoferPage.h"
#include "Proofers/RISelectSpotColorsPage.h"
#include "Proofers/RISelectStrategyAndInkSetPage.h"
#include "Proofers/RIPrintTargetPage.h"
#include "WizardParts/ChartInstance.h"
#include "Proofers/RefineInksTasks.h"
#include "Proofers/tests/FakeRIRun.h"
#include "WizardParts/tests/MeasurePagesTestSupport.h"
#include "WizardParts/tests/KeyPresses.h"
#include "WizardParts/tests/RefinementFixture.h"
#include "Controller/tests/ProofingTestSupport.h"
#include "WizardParts/ProoferColumns.h"

#include "AppServices/LoggingFolder.h"
#include "AppServices/tests/EventLoop.h"
#include "AppServices/tests/WriteFailures.h"
#include "IncompleteWork/IncompleteWorkModel.h"
#include "IncompleteWork/RefineInksRecord.h"
#include "IncompleteWork/RefineInksRecorder.h"
#include "Models/ColorObjectDatabaseModel.h"
#include "View/TranslatedTexts.h"
#include "Imported/HueKernelShared/Cgats.h"
#include "Imported/HueMeasureShared/LayoutStore.h"
#include "Imported/HueMeasureUiShared/Meter.h"
#include "Imported/HueMeasureUiShared/MeasureController.h"
#include "Imported/PrintWorld/ChartSheets.h"
#include "Proofers/RefineInksResults.h"
#include "Models/ProoferModel.h"
#include "Models/VynDeviceSettings.h"
#include "Models/StrategyModel.h"
#include "Widgets/ListQtModel.h"
#include "WizardParts/ChartPreviewWidget.h"
#include "WizardParts/FeedBackPrintImplementation.h"
#include "WizardParts/InksRefinement.h"
#include "WizardParts/MeasureChartWizardPages.h"
#include "Widgets/WarningWidget.h"

#include <boost/make_shared.hpp>

#include <QAbstractButton>
#include <QApplication>
#include <QCheckBox>
#include <QLabel>
#include <QMessageBox>
#include <QPushButton>
#include <QMimeData>
#include <QPointer>
#include <QTimer>
#include <QUrl>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <thread>
#include <cstring>
#include <filesystem>
#include <sstream>
#include <fstream>

namespace {

namespace fs = std::filesystem;
using RefinementTest::DeviceConnection;

// Presses the button of the next modal box whose text is given, or the
// default button when the text is empty.
void answerNextBox(const QString& buttonText)
{
    // The timer is delivered only when an event loop runs, so this has to be called before the
    // code that opens the box; the box's own loop then fires it. One call answers at most one box,
    // and nothing happens if no message box is modal at that moment.
    QTimer::singleShot(0, [buttonText] {
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        if (!box)
            return;
        // Texts are compared exactly, including the ampersand of the keyboard shortcut, so the
        // standard buttons have to be asked for as "&Yes" and "&No".
        for (QAbstractButton* b : box->buttons())
            if (buttonText.isEmpty() ? b == static_cast<QAbstractButton*>(box->defaultButton())
                                     : b->text() == buttonText) {
                b->click();
                // The click already closes the box; going on would also reach the reject() below.
                return;
            }
        // No button carries the text. The box is closed all the same, because one left open would
        // keep the test waiting in its event loop.
        box->reject();
    });
}

// Makes a record with only its page code set; a test adds the strategy, proofer and inks it needs.
// The number is the record's own code and not a wizard page id: the strategy page is 2 here but 1
// in the wizard.
boost::shared_ptr<RefineInksRecord> newRecord(int pageId)
{
    auto record = boost::make_shared<RefineInksRecord>(-1, 0, Keywords::DateTime());
    record->PageId = pageId;
    return record;
}

// The transparent prefix takes the same room as the visible one, so the second line starts under
// the title's text and not under the word ITERATION. With an empty second line no markup is added
// and the title stays plain text.
TEST(RefineInksTitles, IterationTitleRepeatsThePrefixInvisiblyOnASecondLine)
{
    // clang-format off
    const struct { int n; const char* title; const char* second; const char* expected; } cases[] = {
        {2, "X", "", "ITERATION 2: X"},
        {11, "PROOF TEST CHART", "", "ITERATION 11: PROOF TEST CHART"},
        {1, "A", "B", "ITERATION 1: A<br><font color=\"transparent\">ITERATION 1: </font>B"},
    };
    // clang-format on
    for (const auto& c : cases)
        EXPECT_EQ(iterationTitle(c.n, QString::fromLatin1(c.title), QString::fromLatin1(c.second)).toStdString(),
                  c.expected);
}

// Each wizard page stores the task record's own code for it, which record
// files of earlier runs hold: the codes written as numbers.
TEST(RefineInksPages, EachPageStoresTheRecordCodeOfItsStage)
{
    // clang-format off
    const struct { int pageId; int stored; } cases[] = {
        {RIWizard::SelectProoferPageId,  1},
        {RIWizard::SelectStrategyPageId, 2},
        {RIWizard::SelectInksPageId,     0},
        {RIWizard::OutOfGamutPageId,     3},
        {RIWizard::ChartSizePageId,      4},
        {RIWizard::PrintPageId,          5},
        {RIWizard::FirstMeasurePageId,   6},
        {RIWizard::FirstMeasurePageId + RIWizard::MeasurePageIdRange - 1, 6},
        {RIWizard::ResultPageId,         7},
        {RIWizard::SummaryPageId,        8},
        {-1,                             -1},
        {RIWizard::SummaryPageId + 1,    -1},
    };
    // clang-format on
    for (const auto& c : cases)
        EXPECT_EQ(RIWizard::recordPageOf(c.pageId), c.stored) << c.pageId;
}

// The page ids in this table are record codes, not wizard page ids. Both -1, the code of a record
// whose run has not stored a page yet, and 9, one past the last code, give zero steps.
TEST(RefineInksResume, StepCountFollowsTheStageAndTheRecordedIterations)
{
    // clang-format off
    const struct { int pageId; int tintFiles; std::vector<int> pages; int steps; } cases[] = {
        {-1, 0, {}, 0},
        {0, 0, {}, 1}, {1, 0, {}, 1}, {2, 0, {}, 2}, {3, 0, {}, 3}, {4, 0, {}, 4},
        {5, 0, {}, 5},
        {6, 2, {3, 3}, 39},
        {7, 2, {3, 3}, 38},
        {8, 2, {3, 3}, 39},
        {9, 2, {3, 3}, 0},
    };
    // clang-format on
    for (const auto& c : cases) {
        auto record = newRecord(c.pageId);
        // The same file name is repeated because only the length of the lists counts here. Two
        // refinement files and two iterations of three pages give 39 steps for code 6 and 38 for
        // code 7.
        record->TintRefinementFileNames.assign(std::size_t(c.tintFiles), "x.txt");
        for (int n : c.pages)
            record->IterationCgatsFileNames.push_back(std::vector<std::string>(std::size_t(n), "p.cgats"));
        EXPECT_EQ(RefineInks::resumeStepCount(record), c.steps) << c.pageId;
    }
    // Without a record there is nothing to replay. A record left at the chart size has steps of
    // its own, but none that belong to an iteration.
    EXPECT_EQ(RefineInks::resumeStepCount(nullptr), 0);
    EXPECT_EQ(iterationResumeSteps(newRecord(4)), 0);
}

// The layout folder and the simulated instrument of a test, and with a
// drift the simulated proofer it reads; all undone when the test ends,
// however it ends.
class MeasuringSetUp
{
public:
    // Tests declare this object before their wizard, so the wizard is destroyed first, while the
    // instrument and the layout folder are still the ones set here.
    MeasuringSetUp(const fs::path& dir, int meter, bool simulatedProofer)
    {
        fs::create_directories(dir / "layouts");
        huemeasure::setLayoutFolder((dir / "layouts").string());
        if (simulatedProofer) {
            Measure::setDummyProoferProfile((dir / "cms" / "profiles" / "Proof Paper.icc").string());
            Measure::setDummyProoferDrift(7, 1.0);
        }
        Measure::Meter::instance()->setDummy(meter);
        // The chosen instrument is followed by a reconnect here, in the destructor and wherever a
        // test changes it, so that the meter in use is the one just set.
        Measure::Meter::instance()->reconnect(true);
    }
    ~MeasuringSetUp()
    {
        // The meter, the simulated proofer and the layout folder are settings of the whole
        // process. Whatever stayed set here would still hold in the next test.
        Measure::Meter::instance()->setDummy(0);
        Measure::Meter::instance()->reconnect(true);
        Measure::setDummyProoferDrift(0, 0.0);
        Measure::setDummyProoferProfile(std::string());
        huemeasure::setLayoutFolder(std::string());
    }
};

// Fixture for the wizard tests. It adds to the refinement fixture a logging folder, where the
// wizards keep their run folders, and a fake device connection that provides the proofer the tests
// use.
class RIWizardTest : public RefinementTest::RefinementModelTest
{
protected:
    void SetUp() override
    {
        RefinementModelTest::SetUp();
        setLoggingFolder((m_dir / "logging").string());
        fs::create_directories(m_dir / "logging");
        m_connection = boost::make_shared<DeviceConnection>();
        VynConnectionModel::setInstance(m_connection);
        // The proofers come from the connection, so the list is filled again only after the fake
        // one has been installed. The look-up in proofer() depends on this order.
        colorObjectDatabaseModel()->proofers()->fillChildren(nullptr);
    }
    void TearDown() override
    {
        // Undoes SetUp() in reverse: the process-wide connection is taken away before the base
        // fixture clears what lies beneath it.
        VynConnectionModel::setInstance(nullptr);
        RefinementModelTest::TearDown();
    }
    boost::shared_ptr<ProoferModel> proofer() const { return findProoferByIds(0, 0); }
    // Flattens the groups and their steps into one list. A group title is added as it is and its
    // steps follow, indented by two blanks, so a single comparison covers the titles, their order
    // and their grouping.
    static QStringList stepTitles(const RIWizard& wizard)
    {
        QStringList titles;
        for (const auto& group : wizard.steps()) {
            titles << group->title();
            for (int i = 0; i < group->stepCount(); ++i)
                titles << QStringLiteral("  ") + group->stepAt(i)->title();
        }
        return titles;
    }
    static std::vector<int> pageIdsOf(const RIWizard& wizard)
    {
        std::vector<int> ids;
        for (int id : wizard.pageIds())
            ids.push_back(id);
        return ids;
    }
    // From the strategy page with "Offset to Proof" and two inks, none
    // ticked out of gamut, to the print page of the first iteration.
    void driveToPrintPage(RIWizard& wizard, int patchesPerInk)
    {
        // The wizard has to be shown already, and in the mode without a proofer page, so that the
        // strategy page is the current one. The casts below rely on the wizard standing on the
        // expected page.
        dynamic_cast<RISelectStrategyAndInkSetPage*>(wizard.currentPage())
            ->setStrategy(findStrategyByName("Offset to Proof"), true);
        wizard.next();
        dynamic_cast<RISelectSpotColorsPage*>(wizard.currentPage())->setInks({ink("Deep Red"), ink("Leaf")}, true);
        wizard.next();
        // The out-of-gamut page is left out when none of the chosen inks lies outside the gamut,
        // so the route can have one page more or less. Both routes meet on the chart-size page.
        if (wizard.currentId() == int(RIWizard::OutOfGamutPageId))
            wizard.next(); // none ticked: every ink is refined
        // A failed ASSERT returns from this helper only and not from the test that called it. That
        // is why several callers assert the print page again afterwards.
        ASSERT_EQ(wizard.currentId(), int(RIWizard::ChartSizePageId));
        dynamic_cast<RIChoosePatchesPerInkPage*>(wizard.currentPage())->setPatchCount(patchesPerInk);
        wizard.next();
    }
    boost::shared_ptr<DeviceConnection> m_connection;
};

TEST_F(RIWizardTest, FirstPageAndStepsFollowTheMode)
{
    // clang-format off
    const struct { bool selectProofer; std::vector<int> ids; const char* firstStep; } cases[] = {
        {true, {0, 2, 3, 4, 5, 107, 108}, "  SELECT PROOFER"},
        {false, {1, 2, 3, 4, 5, 107, 108}, "  SELECT A COLOR STRATEGY"},
    };
    // clang-format on
    for (const auto& c : cases) {
        // The mode decides what is known at the start: with selectProofer the strategy is given
        // and the proofer chosen, otherwise the proofer is given and the strategy chosen. Only the
        // first page differs, id 0 or 1; the ids 2, 3, 4, 5, 107 and 108 follow in both modes. The
        // ids from 6 to 106 belong to measure pages, which a wizard just made does not have yet.
        RIWizard wizard(nullptr, c.selectProofer ? nullptr : proofer(),
                        c.selectProofer ? findStrategyByName("Offset to Proof") : nullptr, {}, nullptr, c.selectProofer,
                        "");
        EXPECT_EQ(pageIdsOf(wizard), c.ids);
        const QStringList expected = {"GET STARTED",        QString::fromLatin1(c.firstStep),
                                      "  SELECT INKS",      "  SELECT OUT OF GAMUT SPOT COLORS",
                                      "ITERATIONS",         "  SELECT CHART SIZE",
                                      "  PROOF TEST CHART", "FINISH",
                                      "  SUMMARY"};
        EXPECT_EQ(stepTitles(wizard), expected);
        EXPECT_EQ(wizard.windowTitle(), QStringLiteral("REFINE INKS"));
        EXPECT_TRUE(wizard.prooferPreferences());
        ASSERT_TRUE(wizard.isRecording());
        // Both files are there as soon as the wizard has been constructed, before it is shown. The
        // marker goes away again when the user cancels the run or the summary is reached; the
        // record stays.
        EXPECT_TRUE(fs::exists(fs::path(wizard.recorder()->runFolder()) / "crash-marker"));
        EXPECT_TRUE(fs::exists(fs::path(wizard.recorder()->runFolder()) / "record.xml"));
    }
}

TEST_F(RIWizardTest, WorksWithTheRunsTolerancesAndLeavesThePreferencesAlone)
{
    const WizardRunSettings preferred = WizardRunSettings::fromPreferences();
    WizardRunSettings run = preferred;
    run.riOutOfGamutDeltaE = preferred.riOutOfGamutDeltaE + 2.5;
    run.riOnTargetDeltaE = preferred.riOnTargetDeltaE + 0.5;
    // Each value is derived from the preference so that it is sure to differ from it; a fixed
    // number might happen to be equal and prove nothing. Here a preferred 1 becomes 2 and any
    // other value becomes 1.
    run.tolerances.differenceFunction = preferred.tolerances.differenceFunction == 1 ? 2 : 1;
    run.differenceFunction = preferred.differenceFunction == 3 ? 4 : 3;
    RIWizard wizard(nullptr, proofer(), nullptr, {}, nullptr, false, "", run);
    EXPECT_EQ(wizard.data()->differenceFunction(), run.differenceFunction);
    EXPECT_EQ(wizard.data()->outOfGamutThreshold(), run.riOutOfGamutDeltaE);
    EXPECT_EQ(wizard.data()->secondDeltaELimit(), run.riOnTargetDeltaE);
    EXPECT_EQ(wizard.runSettings().tolerances, run.tolerances);
    // The preferences are read a second time after the wizard was made with other values, which
    // shows that making it did not store the run's values as the user's own.
    const WizardRunSettings now = WizardRunSettings::fromPreferences();
    EXPECT_EQ(now.riOutOfGamutDeltaE, preferred.riOutOfGamutDeltaE);
    EXPECT_EQ(now.riOnTargetDeltaE, preferred.riOnTargetDeltaE);
    EXPECT_EQ(now.differenceFunction, preferred.differenceFunction);
    // A wizard the program opens itself works with the preferences.
    RIWizard own(nullptr, proofer(), nullptr, {}, nullptr, false, "");
    EXPECT_EQ(own.data()->outOfGamutThreshold(), preferred.riOutOfGamutDeltaE);
    EXPECT_EQ(own.data()->differenceFunction(), preferred.differenceFunction);
}

TEST_F(RIWizardTest, DefaultAndSecondSizes)
{
    RIWizard wizard(nullptr, proofer(), nullptr, {}, nullptr, false, "");
    // The chart-size page, made after the wizard's own 1300 x 900, asks for
    // the smaller default size.
    EXPECT_EQ(wizard.defaultSize(), QSize(1024, 768));
    EXPECT_EQ(wizard.secondSize(), QSize(800, 600));
}

TEST_F(RIWizardTest, NewRecordNamesTheProoferAndStrategy)
{
    RIWizard wizard(nullptr, proofer(), findStrategyByName("Offset to Proof"), {}, nullptr, false, "Shown Name");
    // The record is loaded from disk and not taken from the recorder, so this also proves that it
    // was written. Its page code is still -1 because no page has stored one yet.
    auto record = loadRefineInksRecordFolder(wizard.recorder()->runFolder());
    ASSERT_TRUE(record);
    EXPECT_EQ(record->StrategyName, "Offset to Proof");
    EXPECT_EQ(record->ProoferName, "Proofer One");
    EXPECT_EQ(record->StationId, 0);
    EXPECT_EQ(record->CmsId, 0);
    EXPECT_EQ(record->PageId, -1);
    EXPECT_EQ(wizard.data()->name(), "Shown Name");
}

TEST_F(RIWizardTest, MeasurePagesShowTheQuitLaterButtonOnly)
{
    RIWizard wizard(nullptr, proofer(), nullptr, {}, nullptr, false, "");
    // clang-format off
    const struct { int id; bool shown; } cases[] = {{5, false}, {6, true}, {106, true}, {107, false}, {108, false}};
    // clang-format on
    wizard.show();
    for (const auto& c : cases) {
        // The handler is called directly, since no measure pages exist in this wizard. The ids
        // test both edges of the range: 6 and 106 are its first and last, 5 and 107 the neighbours
        // just outside. The button counts as visible only while the wizard itself is on the
        // screen, hence the show() before the loop.
        wizard.onCurrentIdChanged(c.id);
        EXPECT_EQ(wizard.quitLaterButton()->isVisible(), c.shown) << c.id;
    }
    // The loop ended on the summary's id, where the button is hidden, so the wizard is put back on
    // a measure page first. While the pages are busy the button stays in its place but cannot be
    // pressed.
    wizard.onCurrentIdChanged(6);
    wizard.onMeasurePagesBusy(true);
    EXPECT_FALSE(wizard.quitLaterButton()->isEnabled());
    wizard.onMeasurePagesBusy(false);
    EXPECT_TRUE(wizard.quitLaterButton()->isEnabled());
    wizard.setFinishButtonVisible(true, QString());
    EXPECT_EQ(wizard.finishButton()->text(), QStringLiteral("FINISH"));
    wizard.hide();
}

TEST_F(RIWizardTest, MeasurePageTextsCarryTheIteration)
{
    RIWizard wizard(nullptr, proofer(), findStrategyByName("Offset to Proof"), {}, nullptr, false, "");
    // The data counts iterations from 0 and the texts count from 1: iteration 2 is shown as
    // ITERATION 3 and gives the measurement name its suffix _it3.
    wizard.data()->setIteration(2);
    EXPECT_EQ(wizard.measurePageTitle(1, 4).toStdString(), "ITERATION 3: MEASURE PAGE 1 OF 4");
    EXPECT_EQ(wizard.measurePageInstruction(2, 4, "NEXT").toStdString(),
              "PLACE PAGE 2 OF THE 'REFINE INKS, ITERATION 3' CHART ON THE MEASUREMENT TABLE AND CLICK NEXT.");
    EXPECT_EQ(wizard.measurementName().toStdString(), "Offset to Proof_it3");
}

TEST_F(RIWizardTest, CancelAsksAndOnYesRemovesTheCrashMarker)
{
    RIWizard wizard(nullptr, proofer(), nullptr, {}, nullptr, false, "");
    const fs::path marker = fs::path(wizard.recorder()->runFolder()) / "crash-marker";
    wizard.show();
    // The answer is queued before reject() is called, because reject() does not come back until
    // its question has been answered.
    answerNextBox("&No");
    wizard.reject();
    EXPECT_TRUE(wizard.isVisible());
    EXPECT_TRUE(fs::exists(marker));
    answerNextBox("&Yes");
    wizard.reject();
    EXPECT_FALSE(wizard.isVisible());
    EXPECT_FALSE(fs::exists(marker));
    EXPECT_EQ(wizard.result(), int(QDialog::Rejected));
}

// A wizard that goes on as the resumed run of a stored task leaves no run
// folder of its own behind: the resumed run records into one folder, so
// each resume adds one folder, not two.
TEST_F(RIWizardTest, ARestartIntoAResumedRunLeavesOneRunFolder)
{
    const fs::path logging = RefineInksRecorder::refineInksLoggingFolder();
    const auto folders = [&] {
        std::size_t n = 0;
        // With an error code in place of exceptions, a folder that does not exist yet simply
        // counts as zero.
        std::error_code ec;
        for (fs::directory_iterator it(logging, ec), end; !ec && it != end; it.increment(ec))
            n += it->is_directory() ? 1 : 0;
        return n;
    };
    // Counted before the first wizard exists. Its folder is made and removed again within the
    // test, so the final count of before + 1 leaves room for the resumed run's folder alone.
    const std::size_t before = folders();
    RIWizard wizard(nullptr, proofer(), nullptr, {}, nullptr, false, "");
    // Kept in a variable now, as the folder is expected to be gone once restartWithRecord() has
    // run.
    const fs::path first = wizard.recorder()->runFolder();
    ASSERT_TRUE(fs::exists(first));
    auto record = boost::make_shared<RefineInksRecord>(-1, 0, Keywords::DateTime());
    wizard.restartWithRecord(record);
    EXPECT_TRUE(wizard.wantsRestart());
    EXPECT_FALSE(fs::exists(first));
    RIWizard resumed(nullptr, record, lookUpRecordProofer(*record), false);
    ASSERT_TRUE(resumed.isRecording());
    EXPECT_TRUE(fs::exists(resumed.recorder()->runFolder()));
    EXPECT_EQ(folders(), before + 1);
}

// The logging folder as the settings file names it, relative to the folder
// the program started in: five resumes, each of a run that starts as a new
// session and goes on as the stored task, leave one folder each, the
// session each new start made gone again.
TEST_F(RIWizardTest, RepeatedResumesUnderARelativeLoggingFolderLeaveOneFolderEach)
{
    // The current folder belongs to the whole process. BackTo restores it even when an ASSERT
    // leaves the test early, and uses the overload with an error code so that its destructor
    // cannot throw.
    const fs::path started = fs::current_path();
    struct BackTo
    {
        fs::path folder;
        ~BackTo()
        {
            std::error_code ec;
            fs::current_path(folder, ec);
        }
    } backTo{started};
    fs::current_path(m_dir);
    fs::create_directories("relative/logs");
    setLoggingFolder("relative/logs");
    // The folders are counted under the absolute path, so the count does not depend on how the
    // wizard resolves the relative name it was given.
    const fs::path logging = m_dir / "relative" / "logs" / "refine-inks";
    const auto folders = [&] {
        std::vector<fs::path> found;
        std::error_code ec;
        for (fs::directory_iterator it(logging, ec), end; !ec && it != end; it.increment(ec))
            if (it->is_directory())
                found.push_back(it->path());
        return found;
    };
    auto record = boost::make_shared<RefineInksRecord>(-1, 0, Keywords::DateTime());
    std::vector<fs::path> kept;
    for (int resume = 1; resume <= 5; ++resume) {
        SCOPED_TRACE(resume);
        RIWizard wizard(nullptr, proofer(), nullptr, {}, nullptr, false, "");
        ASSERT_TRUE(wizard.isRecording());
        // The run folder may be as relative as the logging folder it lies in, so it is made
        // absolute while the current folder is still m_dir.
        const fs::path first = fs::absolute(wizard.recorder()->runFolder());
        ASSERT_TRUE(fs::exists(first));
        wizard.restartWithRecord(record);
        EXPECT_FALSE(fs::exists(first)) << "the new start's own session is gone";
        RIWizard resumed(nullptr, record, lookUpRecordProofer(*record), false);
        ASSERT_TRUE(resumed.isRecording());
        kept.push_back(fs::absolute(resumed.recorder()->runFolder()));
        // After the third resume there must be exactly three folders: each round adds the new
        // start's folder, removes it again and adds the resumed run's.
        EXPECT_EQ(folders().size(), std::size_t(resume));
    }
    // Checked after the last round, so that a later resume which removed an earlier run's folder
    // would be noticed even though the counts were right at the time.
    for (const fs::path& folder : kept)
        EXPECT_TRUE(fs::exists(folder)) << folder;
}

TEST_F(RIWizardTest, RestoringTheRecordedFolderChangesNothing)
{
    RIWizard wizard(nullptr, proofer(), nullptr, {}, nullptr, false, "");
    QString shown;
    QTimer::singleShot(0, [&shown] {
        if (auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget())) {
            shown = box->text();
            box->accept();
        }
    });
    // The slash at the end makes this path differ, as text, from the folder being recorded. The
    // wizard still has to see that both are the same folder.
    wizard.restoreFromFolder(wizard.recorder()->runFolder() + "/");
    EXPECT_EQ(shown, QStringLiteral("THIS SESSION IS CURRENTLY BEING RECORDED."));
    EXPECT_FALSE(wizard.wantsRestart());
}

TEST_F(RIWizardTest, DroppedFilesLeadToTheFolderHoldingTheRecord)
{
    const fs::path task = m_dir / "tasks" / "2026-01-01_10-00-00";
    fs::create_directories(task / "Iteration0");
    // What the file contains does not matter for this search; its presence marks the folder as a
    // task.
    std::ofstream((task / "record.xml").string()) << "<x/>";
    std::ofstream((task / "Iteration0" / "chart0.cgats").string()) << "";
    std::ofstream((task / "Iteration0" / "chart1.cgats").string()) << "";
    fs::create_directories(m_dir / "elsewhere");
    std::ofstream((m_dir / "elsewhere" / "a.txt").string()) << "";
    auto urls = [](const std::vector<fs::path>& files) {
        QMimeData data;
        QList<QUrl> list;
        for (const auto& f : files)
            list << QUrl::fromLocalFile(QString::fromStdString(f.string()));
        data.setUrls(list);
        return taskFolderFromMimeData(&data);
    };
    // The sheets lie one level below the record and lead up to its folder, the record leads to the
    // folder it is in, and the folder leads to itself. Where no record is found the answer is an
    // empty string, as it is for an empty list.
    EXPECT_EQ(urls({task / "Iteration0" / "chart0.cgats", task / "Iteration0" / "chart1.cgats"}), task.string());
    EXPECT_EQ(urls({task / "record.xml"}), task.string());
    EXPECT_EQ(urls({task}), task.string());
    EXPECT_EQ(urls({m_dir / "elsewhere" / "a.txt"}), "");
    EXPECT_EQ(urls({}), "");
    // A null pointer is accepted and treated like a drop without files.
    EXPECT_EQ(taskFolderFromMimeData(nullptr), "");
}

TEST_F(RIWizardTest, ValidationComparesTheRecordWithTheColourSettings)
{
    auto strategy = findStrategyByName("Offset to Proof");
    ASSERT_TRUE(strategy);
    // The Lab values are taken from the strategy itself, so the record starts out in agreement
    // with it and each row of the table spoils one thing.
    auto deepRed = ink("Deep Red");
    double lab[3] = {0, 0, 0};
    ASSERT_TRUE(strategy->referenceLab(deepRed, lab));
    struct Case
    {
        const char* name;
        std::function<void(RefineInksRecord&)> change;
        const char* error;
    };
    // The limit is 0.5 for each Lab number, with 0.5 itself allowed, and it holds in both
    // directions: adding 0.5 to the second number passes, taking 0.5001 from the third fails. A
    // station that does not exist is an error only if the record names a proofer; without a name
    // the record passes.
    const std::vector<Case> cases = {
        {"valid", [](RefineInksRecord&) {}, ""},
        {"0.5 passes", [](RefineInksRecord& r) { r.Inks[0]->SpotLabValues[1] += 0.5; }, ""},
        {"0.5001 fails", [](RefineInksRecord& r) { r.Inks[0]->SpotLabValues[2] -= 0.5001; },
         "INK 'Deep Red' IN BOOK 'Spot' HAS LAB VALUES THAT DO NOT MATCH THE RECORD."},
        {"missing ink", [](RefineInksRecord& r) { r.Inks[0]->InkName = "Gone"; }, "COULD NOT FIND INK: Spot Gone"},
        {"missing strategy", [](RefineInksRecord& r) { r.StrategyName = "Gone"; },
         "COULD NOT FIND COLOR STRATEGY: Gone"},
        {"ink set", [](RefineInksRecord& r) { r.StrategyInkSet += 1; },
         "THE COLOR STRATEGY HAS A DIFFERENT INKSET TO THE RECORD"},
        {"proofer gone",
         [](RefineInksRecord& r) {
             r.ProoferName = "Old";
             r.StationId = 9;
         },
         "COULD NOT FIND PROOFER: Old"},
        {"proofer without name", [](RefineInksRecord& r) { r.StationId = 9; }, ""},
        {"profile", [](RefineInksRecord& r) { r.ProfileName = "Nothing"; }, "COULD NOT FIND PROFILE: Nothing"},
    };
    for (const auto& c : cases) {
        // Each row changes a fresh record, so no change carries over into the next row.
        auto record = newRecord(2);
        record->StrategyName = "Offset to Proof";
        record->StrategyInkSet = strategy->inkSetNumber();
        record->Inks.push_back(
            boost::make_shared<RefineInkRecord>("Spot", "Deep Red", std::array<double, 3>{lab[0], lab[1], lab[2]}, 0));
        c.change(*record);
        std::string error;
        // The message stays empty when nothing is thrown, which is what the rows that pass expect.
        // Another kind of exception is not caught here and fails the test.
        try {
            validateRefineInksRecord(record);
        } catch (const std::runtime_error& e) {
            error = e.what();
        }
        EXPECT_EQ(error, c.error) << c.name;
    }
    EXPECT_THROW(validateRefineInksRecord(nullptr), std::runtime_error);
}

TEST_F(RIWizardTest, StrategyFilterNeedsAWritableStrategyOnTheProofersProfile)
{
    // clang-format off
    const struct { const char* strategy; bool forProofer; } cases[] = {
        {"Offset to Proof", true},
        {"No Profile", false},
        {"Gone", false},
    };
    // clang-format on
    for (const auto& c : cases)
        EXPECT_EQ(isStrategyForProofer(findStrategyByName(c.strategy), proofer()), c.forProofer) << c.strategy;
    // Without a proofer the answer is false and not an error, just as it is for a strategy name
    // that does not exist.
    EXPECT_FALSE(isStrategyForProofer(findStrategyByName("Offset to Proof"), nullptr));
}

TEST_F(RIWizardTest, DrivesFromStrategyThroughInksToTheChartSize)
{
    RIWizard wizard(nullptr, proofer(), nullptr, {}, nullptr, false, "");
    wizard.show();
    ASSERT_EQ(wizard.currentId(), int(RIWizard::SelectStrategyPageId));
    auto* strategyPage = dynamic_cast<RISelectStrategyAndInkSetPage*>(wizard.currentPage());
    ASSERT_TRUE(strategyPage);
    ASSERT_TRUE(strategyPage->setStrategy(findStrategyByName("Offset to Proof"), true));
    wizard.next();
    ASSERT_EQ(wizard.currentId(), int(RIWizard::SelectInksPageId));
    // Code 2 is the strategy page, the one just left: that page stored its code while the wizard
    // was moving on, although the inks page is the one now shown.
    EXPECT_EQ(wizard.recorder()->record()->PageId, 2);
    EXPECT_EQ(wizard.recorder()->record()->StrategyName, "Offset to Proof");

    auto* inksPage = dynamic_cast<RISelectSpotColorsPage*>(wizard.currentPage());
    ASSERT_TRUE(inksPage);
    EXPECT_TRUE(wizard.findChild<QAbstractButton*>("NEXT BUTTON"));
    inksPage->setInks({ink("Deep Red"), ink("Leaf")}, true);
    wizard.next();
    auto record = loadRefineInksRecordFolder(wizard.recorder()->runFolder());
    ASSERT_TRUE(record);
    ASSERT_EQ(record->Inks.size(), 2u);
    EXPECT_EQ(record->Inks[0]->InkName, "Deep Red");
    EXPECT_EQ(wizard.data()->selectedInks().size(), 2u);
    EXPECT_EQ(wizard.data()->inkDataMap().size(), 2u);
    // Whether the next page appears depends on the profile and the inks. The test follows either
    // route, but the route has to agree with spotColors().
    const bool anyOutOfGamut = !wizard.data()->spotColors().empty();
    EXPECT_EQ(wizard.currentId(), anyOutOfGamut ? int(RIWizard::OutOfGamutPageId) : int(RIWizard::ChartSizePageId));
    if (anyOutOfGamut) {
        auto* gamutPage = dynamic_cast<RISelectOutOfGamutColorsPage*>(wizard.currentPage());
        ASSERT_TRUE(gamutPage);
        // When this route is taken, ticking each colour must not shrink the chart: the size page
        // still has to count both inks.
        gamutPage->setAllChecked(true);
        wizard.next();
    }
    ASSERT_EQ(wizard.currentId(), int(RIWizard::ChartSizePageId));
    auto* sizePage = dynamic_cast<RIChoosePatchesPerInkPage*>(wizard.currentPage());
    ASSERT_TRUE(sizePage);
    EXPECT_EQ(sizePage->title().toStdString(), "ITERATION 1: PROOF TEST CHART");
    EXPECT_EQ(sizePage->inkCount(), 2);
    // The page offers quitting once its change has settled.
    waitUntil([&] { return wizard.quitLaterButton()->isVisible(); }, 60000);
    EXPECT_TRUE(wizard.quitLaterButton()->isVisible());
    sizePage->setPatchCount(12);
    sizePage->fillPageBox()->setChecked(false);
    // The page is validated directly and not through next(), so the wizard stays where it is and
    // both settings of the box can be stored one after the other.
    EXPECT_TRUE(sizePage->validatePage());
    EXPECT_EQ(wizard.data()->patchesPerInk(), 12);
    EXPECT_FALSE(wizard.data()->fillPage());
    EXPECT_EQ(wizard.recorder()->record()->PageId, 4);
    EXPECT_EQ(wizard.recorder()->record()->NumPatchesPerInk, 12);
    EXPECT_FALSE(wizard.recorder()->record()->FillPage);
    sizePage->fillPageBox()->setChecked(true);
    EXPECT_TRUE(sizePage->validatePage());
    EXPECT_TRUE(wizard.recorder()->record()->FillPage);
    wizard.hide();
}

TEST_F(RIWizardTest, ChartSizeLeadsToTheTestChartWithItsMeasurementLayoutAndRecord)
{
    const MeasuringSetUp measuring(m_dir, Measure::Meter::Strip, false);
    RIWizard wizard(nullptr, proofer(), nullptr, {}, nullptr, false, "");
    wizard.show();
    driveToPrintPage(wizard, 4);

    ASSERT_EQ(wizard.currentId(), int(RIWizard::PrintPageId));
    auto* page = dynamic_cast<RIPrintTargetPage*>(wizard.currentPage());
    ASSERT_TRUE(page);
    EXPECT_EQ(page->title().toStdString(), "ITERATION 1: PROOF TEST CHART");
    auto refinement = wizard.data()->refinement();
    ASSERT_TRUE(refinement);
    // Gathers the text of the labels on the page. It is used only as a failure message, because a
    // page that could not make its chart gives the reason in a label.
    auto pageWarning = [page] {
        QStringList texts;
        for (auto* label : page->findChildren<QLabel*>())
            texts << label->text();
        return texts.join(QStringLiteral(" | ")).toStdString();
    };
    ASSERT_TRUE(page->chart()) << pageWarning();
    EXPECT_EQ(page->chart()->name(), "Refine Inks Iteration Chart");
    EXPECT_EQ(page->chart()->description().title, "REFINE INKS, ITERATION 1");
    ASSERT_TRUE(refinement->chart());
    // The page's chart is made from the refinement's own, so both must have the same number of
    // patches.
    EXPECT_EQ(page->chart()->cgats()->GetNrSamples(0), refinement->chart()->patchCount());
    EXPECT_TRUE(wizard.data()->chartModel());
    EXPECT_EQ(page->preview()->model(), wizard.data()->chartModel());
    // The test proofer reports no media: the chart is laid out on the
    // default page and not compared with a size nobody knows.
    EXPECT_FALSE(page->preview()->sizeLabel()->text().isEmpty());
    EXPECT_FALSE(page->preview()->warningWidget()->hasWarning());
    // The code is now that of the page on the screen: the print page enters it into the recorder's
    // record on arrival, unlike the pages before it, which do so when they are left.
    EXPECT_EQ(wizard.recorder()->record()->PageId, 5);
    // One refinement file exists before anything has been measured: the starting state, 0.txt.
    // Each measured iteration adds another, so there are two after the first result and three
    // after the second.
    ASSERT_EQ(wizard.recorder()->record()->TintRefinementFileNames.size(), 1u);
    EXPECT_TRUE(fs::exists(fs::path(wizard.recorder()->runFolder()) / "0.txt"));

    wizard.hide();
}

// The test chart is made in the strategy's inks: the measure pages take
// what the strategy's profile says of its patches, for inks no ink book
// knows.
TEST_F(RIWizardTest, TheMeasurePagesPredictTheChartByTheStrategysProfile)
{
    const MeasuringSetUp measuring(m_dir, Measure::Meter::Strip, false);
    RIWizard wizard(nullptr, proofer(), nullptr, {}, nullptr, false, "");
    wizard.show();
    driveToPrintPage(wizard, 4);
    ASSERT_EQ(wizard.currentId(), int(RIWizard::PrintPageId));
    const auto params = wizard.data()->measureParams();
    // The measurement settings and their model already exist on the print page, before a measure
    // page has been opened.
    ASSERT_TRUE(params && params->model());
    const auto strategy = boost::dynamic_pointer_cast<StrategyModel>(wizard.data()->strategy());
    ASSERT_TRUE(strategy);
    EXPECT_TRUE(predictsAsProfile(params->patchPrediction(), strategy->effectiveProfile()));
    wizard.hide();
}

// By keys alone, Return on the chart-size page onto the test chart's print
// page: it opens on "Proof test chart"; Space sends the chart and the button
// turns into the print's cancel; a Return pressed then does not cancel it,
// and once sent the keyboard is on Next.
TEST_F(RIWizardTest, ByKeysThePrintPageOpensOnItsButtonAndTheKeyThatPrintedNeverCancels)
{
    const MeasuringSetUp measuring(m_dir, Measure::Meter::Strip, false);
    RIWizard wizard(nullptr, proofer(), nullptr, {}, nullptr, false, "");
    wizard.show();
    // Only the active window has the keyboard focus, so the wizard is made active here and not
    // left to the window system.
    QApplication::setActiveWindow(&wizard);
    dynamic_cast<RISelectStrategyAndInkSetPage*>(wizard.currentPage())
        ->setStrategy(findStrategyByName("Offset to Proof"), true);
    wizard.next();
    dynamic_cast<RISelectSpotColorsPage*>(wizard.currentPage())->setInks({ink("Deep Red"), ink("Leaf")}, true);
    wizard.next();
    if (wizard.currentId() == int(RIWizard::OutOfGamutPageId))
        wizard.next();
    ASSERT_EQ(wizard.currentId(), int(RIWizard::ChartSizePageId));
    dynamic_cast<RIChoosePatchesPerInkPage*>(wizard.currentPage())->setPatchCount(4);
    // The focus is put on Next so that it is the Return key which turns the page. The short wait
    // after it lets the new page settle its own focus before it is checked.
    wizard.button(QWizard::NextButton)->setFocus(Qt::OtherFocusReason);
    KeyPresses::pressKeyIn(wizard, Qt::Key_Return);
    processEventsWaiting(30);
    ASSERT_EQ(wizard.currentId(), int(RIWizard::PrintPageId));
    auto* page = dynamic_cast<RIPrintTargetPage*>(wizard.currentPage());
    ASSERT_TRUE(page && page->chart());
    auto* widget = dynamic_cast<FeedBackPrintWidget*>(page->printWidget());
    ASSERT_TRUE(widget);
    QPushButton* button = widget->feedBackWidget()->button();
    EXPECT_EQ(button->text(), QStringLiteral("PROOF TEST CHART"));
    EXPECT_EQ(KeyPresses::keyboardOf(wizard), button);
    // The rest holds whatever the page opened on.
    button->setFocus(Qt::OtherFocusReason);
    const auto feedback = boost::dynamic_pointer_cast<FeedBackPrintImplementation>(page->implementation());
    ASSERT_TRUE(feedback);
    // The print function below waits for a flag that a timer of the GUI thread sets, so it has to
    // run on another thread. The two flags are atomic because both threads use them.
    std::atomic<bool> keyed{false};
    std::atomic<bool> cancelled{false};
    feedback->setPrintFunction(
        [&](Progress* progress, std::string&) {
            // Keeps the print going until Return has been pressed, so that the key really arrives
            // while the button reads CANCEL. A cancel ends the loop too; without that a wrongly
            // accepted key would leave the loop dependent on the timer alone.
            while (!keyed && !progress->isCancelled())
                std::this_thread::sleep_for(std::chrono::milliseconds(5));
            cancelled = progress->isCancelled();
        },
        true);
    QString buttonMeanwhile;
    // Queued before Space is pressed. It fires in the events that go on during the print, notes
    // the button's text at that time and presses the key that must not cancel.
    QTimer::singleShot(0, [&] {
        buttonMeanwhile = button->text();
        KeyPresses::pressKeyIn(wizard, Qt::Key_Return);
        keyed = true;
    });
    // The checks that follow do not wait for anything, so this key press must come back only after
    // the print has ended.
    KeyPresses::pressKey(button, Qt::Key_Space);
    EXPECT_EQ(buttonMeanwhile, QStringLiteral("CANCEL"));
    EXPECT_FALSE(cancelled);
    EXPECT_EQ(widget->feedBackWidget()->statusLabel()->text(), QStringLiteral("CHART SUCCESSFULLY SENT TO PROOFER."));
    EXPECT_EQ(wizard.currentId(), int(RIWizard::PrintPageId));
    // The print's end moves the keyboard on, so the next Return would turn the page and not print
    // a second time.
    EXPECT_EQ(KeyPresses::keyboardOf(wizard), wizard.button(QWizard::NextButton));
    wizard.hide();
}

TEST_F(RIWizardTest, PrintWithoutHotFolderReportsTheFailureAndUnlocksTheWizard)
{
    const MeasuringSetUp measuring(m_dir, Measure::Meter::Strip, false);
    RIWizard wizard(nullptr, proofer(), nullptr, {}, nullptr, false, "");
    wizard.show();
    driveToPrintPage(wizard, 4);
    ASSERT_EQ(wizard.currentId(), int(RIWizard::PrintPageId));
    auto* page = dynamic_cast<RIPrintTargetPage*>(wizard.currentPage());
    ASSERT_TRUE(page && page->chart());
    // The button is found by its text, which is also what shows later that it has changed back
    // from cancelling to printing.
    QPushButton* printButton = nullptr;
    for (auto* button : page->findChildren<QPushButton*>())
        if (button->text() == QStringLiteral("PROOF TEST CHART"))
            printButton = button;
    ASSERT_TRUE(printButton);

    // The failure comes back as a message box; answer it from a poll so
    // that a box opened late is still found.
    QString message;
    QTimer poll;
    QObject::connect(&poll, &QTimer::timeout, [&] {
        if (auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget())) {
            message = box->text();
            box->accept();
            poll.stop();
        }
    });
    poll.start(20);
    printButton->click();
    // Stops the poll in case no box ever opened, as the timer would otherwise go on into the
    // checks.
    poll.stop();
    EXPECT_EQ(message, QStringLiteral("Could not get mounted hot folder"));
    // The wizard is usable again and the print can be tried once more.
    EXPECT_TRUE(wizard.button(QWizard::BackButton)->isEnabled());
    EXPECT_EQ(printButton->text(), QStringLiteral("PROOF TEST CHART"));
    EXPECT_TRUE(printButton->isEnabled());
    wizard.hide();
}

// Presses the given button of every message box that opens while the
// wizard runs; counts the boxes by their text.
class BoxAnswerer
{
public:
    explicit BoxAnswerer(QMessageBox::StandardButton answer)
    {
        // A repeating timer is needed because the boxes open at times the test cannot know, inside
        // event loops of their own in which the timer goes on ticking. A box that lacks the wanted
        // button is rejected, so no box is left to block the wizard. The text is noted before the
        // box is closed.
        QObject::connect(&m_poll, &QTimer::timeout, [this, answer] {
            if (auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget())) {
                texts << box->text();
                if (QAbstractButton* button = box->button(answer))
                    button->click();
                else
                    box->reject();
            }
        });
        m_poll.start(20);
    }
    QStringList texts;

private:
    QTimer m_poll;
};

// Gives back whether the condition came true in time; the limit is 20 seconds unless the caller
// names another.
bool waitFor(const std::function<bool()>& done, int ms = 20000) { return waitUntil(done, ms); }

// Waits for the wizard's page of the id while the user starts the simulated
// instrument on each chart page that waits for it.
// The proofer of the print world and the proof server's part: the chart
// the print page made goes onto the proofer's paper.
class PrintedProofer
{
public:
    PrintedProofer(const fs::path& dir, const std::string& profile, double drift) : m_dir(dir)
    {
        fs::create_directories(dir / "printed");
        // The print world lives in a folder that is set for the whole process. The World objects
        // made later, in print() and in closestReachable(), are new objects that find the device
        // stored here through that folder.
        printworld::setFolder((dir / "world").string());
        printworld::DeviceSpec spec;
        // print() and closestReachable() address the device by this name, so the three have to
        // agree.
        spec.name = "Proofer One";
        spec.profile = (dir / "cms" / "profiles" / (profile + ".icc")).string();
        spec.seed = 7;
        spec.drift = drift;
        printworld::World world;
        EXPECT_TRUE(world.setDevice(spec));
    }
    // Takes the folder away again, so that a later test does not print into this test's world.
    ~PrintedProofer() { printworld::setFolder(std::string()); }
    // The chart's values go through transform first when one is given: a
    // printing system whose own pipeline is not the one the chart was made for.
    void print(RIWizard& wizard, printworld::InkTransform transform = nullptr)
    {
        // The chart is taken from the current page, so this has to be called while the wizard is
        // still on the print page, before next().
        auto* page = dynamic_cast<RIPrintTargetPage*>(wizard.currentPage());
        ASSERT_TRUE(page && page->chart());
        std::string error;
        // The running number gives each sheet a file of its own, "chart 1" and then "chart 2", so
        // a second iteration does not write over the first one's file.
        const auto files =
            page->chart()->write((m_dir / "printed").string(), "chart " + std::to_string(++m_count), &error);
        ASSERT_FALSE(files.empty()) << error;
        printworld::World world;
        // The chart is read back from the written file, as a proof server would receive it. What
        // is printed is therefore what write() stored and not the object the page holds.
        const auto chart = printworld::readChartFile(files.front(), &error);
        ASSERT_TRUE(chart) << error;
        ASSERT_TRUE(printworld::printChart(world, "Proofer One", *chart, &error, transform)) << error;
    }

private:
    fs::path m_dir;
    int m_count = 0;
};

bool measureUntil(const QWizard& wizard, int id)
{
    // The start is pressed again at each poll and not once: a chart may have several pages that
    // each wait for a start, and the wizard may not be ready for the first. The result is false if
    // the page has not come up within the waiting time.
    return waitFor([&] {
        Measure::Meter::instance()->pressSimulatedStart();
        return wizard.currentId() == id;
    });
}

TEST_F(RIWizardTest, IteratesOverMeasuredChartsAndWritesTheResultIntoTheStrategy)
{
    const MeasuringSetUp measuring(m_dir, Measure::Meter::Table, true);
    const std::string tasks = (m_dir / "tasks").string();
    fs::create_directories(m_dir / "tasks" / "w");
    // The summary page also deals with the proofer's unfinished task, so the tests that reach it
    // set up a task model beforehand.
    ASSERT_TRUE(initIncompleteWorkModel(tasks, nullptr));
    {
        auto strategy = findStrategyByName("Offset to Proof");
        RIWizard wizard(nullptr, proofer(), nullptr, {}, nullptr, false, "");
        wizard.show();
        driveToPrintPage(wizard, 4);
        ASSERT_EQ(wizard.currentId(), int(RIWizard::PrintPageId));
        // Each box is answered with No, among them the question about saving a report on the way
        // to the summary. Unanswered, it would stop the run there.
        BoxAnswerer boxes(QMessageBox::No);
        PrintedProofer printer(m_dir, "Proof Paper", 1.0);
        std::vector<double> averages;
        for (int iteration = 0; iteration < 2; ++iteration) {
            printer.print(wizard);
            wizard.next();
            ASSERT_TRUE(measureUntil(wizard, int(RIWizard::ResultPageId))) << wizard.currentId();
            auto* page = dynamic_cast<RIResultPage*>(wizard.currentPage());
            ASSERT_TRUE(page);
            EXPECT_EQ(page->title().toStdString(),
                      "ITERATION " + std::to_string(iteration + 1) + ": RESULT OF MEASURING TEST CHART");
            EXPECT_FALSE(page->warning()->hasWarning()) << page->warning()->label()->text().toStdString();
            auto refinement = wizard.data()->refinement();
            ASSERT_TRUE(refinement);
            EXPECT_EQ(refinement->iterationCount(), unsigned(iteration + 1));
            // The cast selects the model() of Qt's own view class. One row for each of the two
            // inks is expected.
            EXPECT_EQ(static_cast<QAbstractItemView*>(page->listWidget()->view())->model()->rowCount(), 2);
            // Patch, name, book, gamut, one delta E per iteration, state.
            EXPECT_EQ(page->listWidget()->model()->columnCount(), 5 + iteration + 1);
            EXPECT_EQ(page->findChild<QLabel*>("TOTAL NUMBER OF SPOT COLORS VALUE")->text(), QStringLiteral("2"));
            EXPECT_EQ(page->findChild<QLabel*>("PREVIOUS MEASURED DELTA E VALUE")->isVisibleTo(page), iteration > 0);
            averages.push_back(wizard.data()->iterationDeltaE(iteration));
            EXPECT_EQ(wizard.recorder()->record()->PageId, 7);
            EXPECT_TRUE(waitFor([&] { return wizard.quitLaterButton()->isVisible(); }, 60000));
            EXPECT_TRUE(fs::exists(fs::path(wizard.recorder()->runFolder()) / "report.txt"));
            // Two files after the first result and three after the second, as the starting state
            // is stored too.
            EXPECT_EQ(wizard.recorder()->record()->TintRefinementFileNames.size(), std::size_t(iteration + 2));
            if (iteration == 0) {
                // If the first chart already brought the inks as far as they go there is no second
                // iteration, and the checks after the loop hold for one average as well.
                if (page->isCycleDone())
                    break;
                EXPECT_TRUE(wizard.finishButton()->isVisible());
                wizard.next();
                ASSERT_EQ(wizard.currentId(), int(RIWizard::PrintPageId));
                EXPECT_EQ(wizard.currentPage()->title().toStdString(), "ITERATION 2: PROOF TEST CHART");
                EXPECT_EQ(wizard.data()->iteration(), 1);
            }
        }
        ASSERT_FALSE(averages.empty());
        // The run must not end worse than it began. The tiny allowance only covers rounding when
        // the two are equal.
        EXPECT_LE(averages.back(), averages.front() + 1e-9);
        // Finishing the run drops the refinement from the data, as is checked further down. This
        // pointer keeps it alive, and the copied values and inks are compared with the strategy
        // afterwards.
        auto refinement = wizard.data()->refinement();
        ASSERT_TRUE(refinement);
        std::vector<std::vector<double>> refined;
        std::vector<boost::shared_ptr<InkModel>> inks;
        for (int i = 0; i < refinement->entryCount(); ++i) {
            refined.push_back(refinement->entry(i).refinedValues.values);
            inks.push_back(refinement->entry(i).ink);
        }
        auto* page = dynamic_cast<RIResultPage*>(wizard.currentPage());
        // A finished cycle goes on with Next; one that could still improve is ended with the
        // finish button. Both have to lead to the summary.
        if (page->isCycleDone())
            wizard.next();
        else
            wizard.finishButton()->click();
        int onTarget = 0;
        for (int i = 0; i < refinement->entryCount(); ++i)
            onTarget += refinement->entry(i).state == OnTarget;
        ASSERT_EQ(wizard.currentId(), int(RIWizard::SummaryPageId));
        EXPECT_TRUE(boxes.texts.contains(QStringLiteral("DO YOU WANT TO SAVE A REPORT?")));
        // The summary knows how the run left the inks.
        EXPECT_EQ(wizard.data()->inksRefined(), refinement->entryCount());
        EXPECT_EQ(wizard.data()->inksOnTarget(), onTarget);
        EXPECT_FALSE(boxes.texts.contains(QStringLiteral("THERE WAS AN ERROR UPDATING THE COLOR STRATEGY")));
        EXPECT_FALSE(wizard.data()->refinement());
        EXPECT_EQ(wizard.data()->iteration(), 0);
        EXPECT_EQ(wizard.result(), int(QDialog::Accepted));
        EXPECT_EQ(loadRefineInksRecordFolder(wizard.recorder()->runFolder())->PageId, 8);
        // Every refined ink went into the strategy: as an ink modification or
        // as an exception holding the refined values.
        const auto modified = strategy->inkModificationInks();
        for (std::size_t i = 0; i < inks.size(); ++i) {
            // The inks are compared with isSameObject() and not by pointer, because the strategy
            // may hold another model object for the same ink.
            const bool asModification = std::any_of(modified.begin(), modified.end(), [&](const auto& other) {
                return other && other->isSameObject(*inks[i]);
            });
            const int exception = strategy->exceptionInkIndex(inks[i]);
            EXPECT_TRUE(asModification || exception >= 0) << i;
            if (!asModification && exception >= 0) {
                // The buffer has room for each output ink of the strategy, while the loop compares
                // only the channels the refinement has a value for.
                std::vector<double> values(strategy->outputInks().size(), 0.0);
                ASSERT_TRUE(strategy->exceptionValues(exception, values.data(), nullptr));
                for (std::size_t c = 0; c < refined[i].size(); ++c)
                    EXPECT_NEAR(values[c], refined[i][c], 1e-6) << i << " " << c;
            }
        }
        wizard.hide();
    }
    // Called after the block has ended, so the wizard is already destroyed when the task model
    // goes.
    resetIncompleteWorkModel();
}

// The closest the proofer in the print world comes to a target now: a
// pattern search over its channels from the given ink values (percent).
double closestReachable(const InksRefinement& refinement, const std::vector<double>& target, std::vector<double> values)
{
    printworld::World world;
    // Uses the refinement's own colour difference, so the result can be set directly against the
    // delta E values of the run.
    auto distance = [&](const std::vector<double>& v) {
        const printworld::Lab lab = world.predict("Proofer One", v);
        const double measured[3] = {lab.L, lab.a, lab.b};
        return refinement.deltaE(target.data(), measured);
    };
    double best = distance(values);
    // Goes from coarse to fine. Each step size is used again and again until no channel gains from
    // it, and only then comes the next smaller one, so the last step of 0.2 percent limits the
    // precision. With step 25 a channel at 40 is tried at 15 and at 65. The search follows
    // improvements from its starting point, so it should begin near the solution.
    for (double step : {25.0, 12.0, 6.0, 3.0, 1.5, 0.75, 0.4, 0.2}) {
        for (bool improved = true; improved;) {
            improved = false;
            for (std::size_t c = 0; c < values.size(); ++c)
                for (double sign : {-1.0, 1.0}) {
                    std::vector<double> tried = values;
                    // Ink amounts stay between 0 and 100 percent: a channel at 90 is tried at 100
                    // and not at 115.
                    tried[c] = std::clamp(tried[c] + sign * step, 0.0, 100.0);
                    const double d = distance(tried);
                    // The gain must be larger than rounding noise, otherwise two nearly equal
                    // points could keep the loop going for ever. A better point is taken at once,
                    // and the next trial starts from it.
                    if (d < best - 1e-9) {
                        best = d, values = tried, improved = true;
                    }
                }
        }
    }
    return best;
}

// What a refinement run on a drifted proofer gives: the average delta E of
// each iteration and, per ink, the delta E of each measurement, its state
// after each iteration and the closest the proofer comes to its target.
struct InkRun
{
    std::string name;
    // One number for each measured iteration. The states below and the run's averages use the same
    // index.
    std::vector<double> deltaE;
    std::vector<int> states;
    // Worked out anew after each iteration, so what remains is the figure of the last one.
    double reachable = 0.0;
};
// Filled by refineOnPrintedProofer(), judged by expectConverged() and turned into text by
// describe() for the failure messages.
struct RefinementRun
{
    std::vector<double> averages;
    std::vector<InkRun> inks;
};

// Runs the refine-inks wizard through its pages on the proofer of the
// print world: each iteration's chart is printed (the test plays the proof
// server) and measured by the simulated instrument, until the wizard says
// the cycle is done or after six iterations.
void refineOnPrintedProofer(RIWizard& wizard, PrintedProofer& printer, const StrategyModelPtr& strategy,
                            const std::vector<InkModelPtr>& inks, RefinementRun& run)
{
    // The run is an output parameter because ASSERT needs a function that returns nothing. If one
    // fails here, the caller goes on with what has been gathered so far, and too few averages then
    // fail in expectConverged().
    wizard.show();
    dynamic_cast<RISelectStrategyAndInkSetPage*>(wizard.currentPage())->setStrategy(strategy, true);
    wizard.next();
    dynamic_cast<RISelectSpotColorsPage*>(wizard.currentPage())->setInks(inks, true);
    wizard.next();
    if (wizard.currentId() == int(RIWizard::OutOfGamutPageId))
        wizard.next(); // none ticked: every ink is refined
    ASSERT_EQ(wizard.currentId(), int(RIWizard::ChartSizePageId));
    auto* size = dynamic_cast<RIChoosePatchesPerInkPage*>(wizard.currentPage());
    // Four patches of each ink, not a filled page.
    size->fillPageBox()->setChecked(false);
    size->setPatchCount(4);
    wizard.next();
    BoxAnswerer boxes(QMessageBox::No);
    // The limit of six keeps a cycle that never settles from running for ever; normally the result
    // page ends the loop earlier.
    for (int iteration = 0; iteration < 6; ++iteration) {
        ASSERT_EQ(wizard.currentId(), int(RIWizard::PrintPageId));
        printer.print(wizard);
        wizard.next();
        ASSERT_TRUE(measureUntil(wizard, int(RIWizard::ResultPageId))) << wizard.currentId();
        const auto refinement = wizard.data()->refinement();
        ASSERT_TRUE(refinement);
        run.averages.push_back(wizard.data()->iterationDeltaE(iteration));
        // From the second iteration on the size is already right and the figures gathered so far
        // stay. Entries and figures are matched by index, so the refinement must keep its inks in
        // the same order throughout.
        run.inks.resize(std::size_t(refinement->entryCount()));
        for (int i = 0; i < refinement->entryCount(); ++i) {
            const InkRefinementEntry& e = refinement->entry(i);
            InkRun& ink = run.inks[std::size_t(i)];
            ink.name = e.ink->inkName();
            ink.deltaE.push_back(refinement->deltaE(e.targetLab.values.data(), e.lastLab.values.data()));
            ink.states.push_back(e.state);
            std::vector<double> percent;
            // The refinement holds ink amounts as fractions while the print world expects percent:
            // 0.35 becomes 35.
            for (double v : e.refinedValues.values)
                percent.push_back(v * 100.0);
            // The search starts at the values just refined, which should already be close to the
            // best the proofer can do for this ink.
            ink.reachable = closestReachable(*refinement, e.targetLab.values, percent);
        }
        if (dynamic_cast<RIResultPage*>(wizard.currentPage())->isCycleDone())
            break;
        // Leads to the print page of the next iteration, which the top of the loop asserts.
        wizard.next();
    }
    wizard.hide();
}

// The figures of a run, for the failure messages.
std::string describe(const RefinementRun& run)
{
    std::ostringstream out;
    // Gives a text such as "averages 4 1.5; Leaf (closest 0.2): 4/0 0.9/1", in which each pair is
    // a delta E and the state after that measurement. Reading both lists with one index is
    // possible because they are filled together.
    out << "averages";
    for (double a : run.averages)
        out << ' ' << a;
    for (const auto& ink : run.inks) {
        out << "; " << ink.name << " (closest " << ink.reachable << "):";
        for (std::size_t i = 0; i < ink.deltaE.size(); ++i)
            out << ' ' << ink.deltaE[i] << '/' << ink.states[i];
    }
    return out.str();
}

// Average delta E falls with every iteration that improved an ink (a round
// that found nothing better keeps it); inks the proofer can print reach the
// target within four iterations, the others end where nothing improves,
// near the closest the proofer comes to them.
void expectConverged(const RefinementRun& run, double inGamutStartsAbove, bool withOutOfGamut)
{
    const std::string figures = describe(run);
    // The first and last average are compared below, and convergence cannot be judged from a
    // single measurement.
    ASSERT_GE(run.averages.size(), 2u) << figures;
    for (std::size_t i = 1; i < run.averages.size(); ++i) {
        // One ink whose delta E fell since the previous iteration is enough to demand a lower
        // average. The loop starts at 1, so there is always a previous value to compare with.
        const bool improved = std::any_of(run.inks.begin(), run.inks.end(), [i](const InkRun& ink) {
            return i < ink.deltaE.size() && ink.deltaE[i] < ink.deltaE[i - 1] - 1e-9;
        });
        if (improved)
            EXPECT_LT(run.averages[i], run.averages[i - 1]) << i << ": " << figures;
        else
            EXPECT_LE(run.averages[i], run.averages[i - 1] + 1e-9) << i << ": " << figures;
    }
    // Falling a little is not enough: a run that starts at an average of 5.0 has to end below 3.5.
    EXPECT_LT(run.averages.back(), 0.7 * run.averages.front()) << figures;
    int inGamut = 0, outOfGamut = 0;
    for (const auto& ink : run.inks) {
        ASSERT_FALSE(ink.states.empty());
        // An ink counts as printable if the proofer can come closer to it than a delta E of 1.0.
        // The two kinds of ink are then held to different rules.
        if (ink.reachable < 1.0) {
            ++inGamut;
            // A printable ink has to start clearly off its target. One that was right from the
            // beginning would say nothing about the refinement.
            EXPECT_GT(ink.deltaE.front(), inGamutStartsAbove) << ink.name << ": " << figures;
            const auto onTarget = std::find(ink.states.begin(), ink.states.end(), int(OnTarget));
            ASSERT_NE(onTarget, ink.states.end()) << ink.name << ": " << figures;
            // The distance from the start of the list plus one is the iteration in which the
            // target was first reached: found at index 2 it was the third, and the fourth is the
            // latest allowed.
            EXPECT_LE(onTarget - ink.states.begin() + 1, 4) << ink.name << ": " << figures;
        } else {
            ++outOfGamut;
            EXPECT_EQ(ink.states.back(), int(CouldNotImproveFurther)) << ink.name << ": " << figures;
            // The best of its measurements counts here, not the last one, since a late round may
            // have tried something worse.
            EXPECT_LT(*std::min_element(ink.deltaE.begin(), ink.deltaE.end()), ink.reachable + 1.0)
                << ink.name << ": " << figures;
        }
    }
    EXPECT_GT(inGamut, 0) << figures;
    // The caller states whether an unprintable ink is expected. If a changed profile or drift
    // moved an ink across the limit, the test would otherwise go on without covering that case.
    EXPECT_EQ(outOfGamut > 0, withOutOfGamut) << figures;
}

TEST_F(RIWizardTest, RefiningOnADriftedCmykProoferConverges)
{
    const MeasuringSetUp measuring(m_dir, Measure::Meter::Table, false);
    write("CMYK Proof", "type=1\nsource=Offset CMYK\ndestination=Offset CMYK\n");
    // The connection's profile has to match the strategy's destination. Both it and the strategy
    // file are in place before the two lists are filled again below, as the lists pick up the
    // changes only then.
    m_connection->profile = "Offset CMYK";
    colorObjectDatabaseModel()->strategies()->fillChildren(nullptr);
    colorObjectDatabaseModel()->proofers()->fillChildren(nullptr);
    // The same profile as the strategy's destination, but drifted: the drift is then what
    // separates the printed colours from the ones the strategy expects, and what the refinement
    // has to make up for.
    PrintedProofer printer(m_dir, "Offset CMYK", 1.5);
    const auto strategy = findStrategyByName("CMYK Proof");
    ASSERT_TRUE(strategy);
    RIWizard wizard(nullptr, proofer(), nullptr, {}, nullptr, false, "");
    RefinementRun run;
    // Deep red lies outside what the drifted proofer can print.
    refineOnPrintedProofer(wizard, printer, strategy, {ink("Deep Red"), ink("Graded Grey")}, run);
    expectConverged(run, 2.0, true);
}

// Pipelines that are not the proofer's: one made for another channel order,
// one made for a proofer that lays down twice the ink.
std::vector<double> channelsRotated(const std::vector<double>& percent, void*)
{
    // Each value moves one place forward and the first goes to the end: {10, 20, 30, 40} becomes
    // {20, 30, 40, 10}. An empty list is returned as it is, because there would be no second
    // element to rotate to.
    std::vector<double> out = percent;
    if (!out.empty())
        std::rotate(out.begin(), out.begin() + 1, out.end());
    return out;
}
// Lays down half of each channel, so {80, 40} becomes {40, 20}. The unnamed pointer is there
// because the print function expects this signature.
std::vector<double> inkHalved(const std::vector<double>& percent, void*)
{
    std::vector<double> out = percent;
    for (double& v : out)
        v *= 0.5;
    return out;
}

TEST_F(RIWizardTest, AChartPrintedThroughTheWrongStrategyShowsInItsFirstResult)
{
    const MeasuringSetUp measuring(m_dir, Measure::Meter::Table, false);
    write("CMYK Proof", "type=1\nsource=Offset CMYK\ndestination=Offset CMYK\n");
    m_connection->profile = "Offset CMYK";
    colorObjectDatabaseModel()->strategies()->fillChildren(nullptr);
    colorObjectDatabaseModel()->proofers()->fillChildren(nullptr);
    PrintedProofer printer(m_dir, "Offset CMYK", 1.5);
    const auto strategy = findStrategyByName("CMYK Proof");
    ASSERT_TRUE(strategy);
    // The first result of a run whose chart went through the pipeline given:
    // the grey's delta E and how many inks the wizard calls on target.
    auto firstResult = [&](printworld::InkTransform transform) {
        // Each call makes a wizard of its own, so the runs share the printed world and the
        // strategy but not a refinement.
        RIWizard wizard(nullptr, proofer(), nullptr, {}, nullptr, false, "");
        wizard.show();
        dynamic_cast<RISelectStrategyAndInkSetPage*>(wizard.currentPage())->setStrategy(strategy, true);
        wizard.next();
        dynamic_cast<RISelectSpotColorsPage*>(wizard.currentPage())->setInks({ink("Graded Grey")}, true);
        wizard.next();
        if (wizard.currentId() == int(RIWizard::OutOfGamutPageId))
            wizard.next();
        auto* size = dynamic_cast<RIChoosePatchesPerInkPage*>(wizard.currentPage());
        // ASSERT cannot be used in a function that returns a value, so the failure is noted and a
        // pair of -1 returned. The caller recognises the negative delta E.
        EXPECT_TRUE(size);
        if (!size)
            return std::make_pair(-1.0, -1);
        size->fillPageBox()->setChecked(false);
        size->setPatchCount(4);
        wizard.next();
        BoxAnswerer boxes(QMessageBox::No);
        EXPECT_EQ(wizard.currentId(), int(RIWizard::PrintPageId));
        printer.print(wizard, transform);
        wizard.next();
        EXPECT_TRUE(measureUntil(wizard, int(RIWizard::ResultPageId)));
        const auto refinement = wizard.data()->refinement();
        EXPECT_TRUE(refinement && refinement->entryCount() == 1);
        // Stays negative if there is no refinement with exactly one ink, which makes the
        // comparisons after the loop fail as well.
        double deltaE = -1.0;
        if (refinement && refinement->entryCount() == 1) {
            const InkRefinementEntry& e = refinement->entry(0);
            deltaE = refinement->deltaE(e.targetLab.values.data(), e.lastLab.values.data());
        }
        const int onTarget = wizard.data()->inksOnTarget();
        wizard.hide();
        return std::make_pair(deltaE, onTarget);
    };
    // The correctly printed chart comes first and sets the measure for the wrong ones. Its own
    // delta E is not zero either, because the proofer has drifted.
    const auto [right, rightOnTarget] = firstResult(nullptr);
    ASSERT_GE(right, 0.0);
    // clang-format off
    const struct { const char* fault; printworld::InkTransform transform; double atLeast; } cases[] = {
        {"channels rotated", &channelsRotated, 8.0},
        {"half the ink",     &inkHalved,       8.0},
    };
    // clang-format on
    for (const auto& c : cases) {
        const auto [wrong, onTarget] = firstResult(c.transform);
        std::printf("refine inks printed with %s: grey dE %.2f (right strategy %.2f)\n", c.fault, wrong, right);
        EXPECT_GT(wrong, c.atLeast) << c.fault;
        // A fixed minimum alone could be met by the drift. With 4.0 for the right strategy the
        // wrong one has to exceed 9.0, not just 8.0.
        EXPECT_GT(wrong, right + 5.0) << c.fault;
        EXPECT_EQ(onTarget, 0) << c.fault;
    }
}

TEST_F(RIWizardTest, RefiningOnADriftedExtendedGamutProoferConverges)
{
    const MeasuringSetUp measuring(m_dir, Measure::Meter::Table, false);
    PrintedProofer printer(m_dir, "Proof Paper", 1.5);
    RIWizard wizard(nullptr, proofer(), nullptr, {}, nullptr, false, "");
    RefinementRun run;
    // Orange and green reach deep red: every ink is printable here.
    refineOnPrintedProofer(wizard, printer, findStrategyByName("Offset to Proof"),
                           {ink("Deep Red"), ink("Graded Grey")}, run);
    expectConverged(run, 2.0, false);
}

TEST_F(RIWizardTest, RunLeftOnTheSecondResultPageResumesThereWithTheSameRefinement)
{
    const MeasuringSetUp measuring(m_dir, Measure::Meter::Table, true);
    PrintedProofer printer(m_dir, "Proof Paper", 1.0);
    std::string runFolder;
    std::vector<std::vector<double>> refinedBefore;
    // The print world's identity of each iteration's chart.
    std::vector<std::string> chartIds;
    {
        RIWizard wizard(nullptr, proofer(), nullptr, {}, nullptr, false, "");
        wizard.show();
        driveToPrintPage(wizard, 4);
        BoxAnswerer boxes(QMessageBox::No);
        for (int iteration = 0; iteration < 2; ++iteration) {
            printer.print(wizard);
            // The chart's identity is read after printing and before next(), while the print page
            // is still the current one.
            chartIds.push_back(dynamic_cast<RIPrintTargetPage*>(wizard.currentPage())->chart()->chartId());
            wizard.next();
            ASSERT_TRUE(measureUntil(wizard, int(RIWizard::ResultPageId)));
            if (iteration == 0) {
                // The test needs a second iteration, so a cycle that ended after the first chart
                // stops it here.
                ASSERT_FALSE(dynamic_cast<RIResultPage*>(wizard.currentPage())->isCycleDone());
                wizard.next();
                ASSERT_EQ(wizard.currentId(), int(RIWizard::PrintPageId));
            }
        }
        // Copied as plain numbers, because the wizard that owns the refinement is gone by the time
        // the resumed one is checked.
        for (int i = 0; i < wizard.data()->refinement()->entryCount(); ++i)
            refinedBefore.push_back(wizard.data()->refinement()->entry(i).refinedValues.values);
        runFolder = wizard.recorder()->runFolder();
        // done() closes the wizard without the question that reject() asks, and the run folder
        // with its record stays behind to be resumed.
        wizard.done(QDialog::Rejected);
    }
    auto record = loadRefineInksRecordFolder(runFolder);
    ASSERT_TRUE(record);
    EXPECT_EQ(record->PageId, 7);
    // The starting state and one file for each of the two measured iterations.
    ASSERT_EQ(record->TintRefinementFileNames.size(), 3u);
    ASSERT_EQ(record->IterationCgatsFileNames.size(), 2u);
    // The record names the charts the sheets were printed from.
    EXPECT_EQ(record->IterationChartIds, chartIds);
    EXPECT_NE(chartIds[0], chartIds[1]);

    RIWizard resumed(nullptr, record, lookUpRecordProofer(*record), false);
    int landed = -1;
    QTimer poll;
    // execResuming() comes back only after the wizard has been closed, so the checks have to run
    // inside this timer, which also closes the wizard. Boxes are dealt with first, because the
    // wizard cannot go on beneath one.
    QObject::connect(&poll, &QTimer::timeout, [&] {
        if (auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget())) {
            box->reject();
            return;
        }
        // Until the replay is over the current page keeps changing, so the landing page is read
        // only when the wizard has stopped resuming and is visible.
        if (!resumed.isResuming() && resumed.isVisible()) {
            landed = resumed.currentId();
            // The replayed print page made the chart the sheet was printed
            // from again, not a new one.
            if (auto* print = dynamic_cast<RIPrintTargetPage*>(resumed.page(RIWizard::PrintPageId)))
                EXPECT_EQ(print->chart() ? print->chart()->chartId() : std::string(), chartIds[1]);
            if (landed == int(RIWizard::ResultPageId)) {
                auto refinement = resumed.data()->refinement();
                EXPECT_EQ(resumed.data()->iteration(), 1);
                ASSERT_TRUE(refinement);
                ASSERT_EQ(std::size_t(refinement->entryCount()), refinedBefore.size());
                // The numbers have to be equal and not just close: storing the run and replaying
                // it may not lose any precision.
                for (int i = 0; i < refinement->entryCount(); ++i)
                    EXPECT_EQ(refinement->entry(i).refinedValues.values, refinedBefore[std::size_t(i)]) << i;
            }
            resumed.done(QDialog::Rejected);
        }
    });
    poll.start(50);
    resumed.execResuming(RefineInks::resumeStepCount(record), QString(), QString());
    poll.stop();
    EXPECT_EQ(landed, int(RIWizard::ResultPageId));
}

// A run's stored measurements of its second iteration damaged by hand (a
// decimal comma written into a cell): the resume stops at that iteration's
// print page with the reader's reason, its file and line, measures nothing
// in place of the chart, and says that the way on is to print that
// iteration again; that road leads to the iteration's result.
TEST_F(RIWizardTest, ADamagedStoredChartStopsTheResumeWithItsFileAndLineAndIsPrintedAgain)
{
    const MeasuringSetUp measuring(m_dir, Measure::Meter::Table, true);
    PrintedProofer printer(m_dir, "Proof Paper", 1.0);
    std::string runFolder;
    {
        RIWizard wizard(nullptr, proofer(), nullptr, {}, nullptr, false, "");
        wizard.show();
        driveToPrintPage(wizard, 4);
        BoxAnswerer boxes(QMessageBox::No);
        for (int iteration = 0; iteration < 2; ++iteration) {
            printer.print(wizard);
            wizard.next();
            ASSERT_TRUE(measureUntil(wizard, int(RIWizard::ResultPageId)));
            if (iteration == 0) {
                wizard.next();
                ASSERT_EQ(wizard.currentId(), int(RIWizard::PrintPageId));
            }
        }
        runFolder = wizard.recorder()->runFolder();
        wizard.done(QDialog::Rejected);
    }
    auto record = loadRefineInksRecordFolder(runFolder);
    ASSERT_TRUE(record);
    ASSERT_EQ(record->IterationCgatsFileNames.size(), 2u);
    // Iteration folders and sheets are counted from 0, so this is the first sheet of the second
    // iteration.
    const std::string damagedPath = runFolder + "/Iteration1/chart0.cgats";
    std::string text;
    {
        std::ifstream in(damagedPath, std::ios::binary);
        text.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    }
    // The line breaks on both sides find the start of the measured values and not the
    // BEGIN_DATA_FORMAT line before it. Searching from there leaves numbers in the header alone.
    const std::size_t data = text.find("\nBEGIN_DATA\n");
    ASSERT_NE(data, std::string::npos);
    const std::size_t point = text.find('.', data);
    ASSERT_NE(point, std::string::npos);
    text[point] = ',';
    const int line = int(std::count(text.begin(), text.begin() + std::ptrdiff_t(point), '\n')) + 1;
    // The temporary stream is closed at the end of this statement, so the file is complete before
    // the resumed wizard reads it.
    std::ofstream(damagedPath, std::ios::binary | std::ios::trunc) << text;

    RIWizard resumed(nullptr, record, lookUpRecordProofer(*record), false);
    int landed = -1;
    int iteration = -1;
    std::string warning;
    bool nextEnabled = false;
    int resultReached = -1;
    // Separates the two halves of the timer below: first the checks on the page where the resume
    // stopped, once, and then, on later ticks, measuring the chart that was printed again.
    bool printed = false;
    QTimer poll;
    QObject::connect(&poll, &QTimer::timeout, [&] {
        if (auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget())) {
            box->reject();
            return;
        }
        if (!printed && !resumed.isResuming() && resumed.isVisible()) {
            landed = resumed.currentId();
            iteration = resumed.data()->iteration();
            // The warning is looked for among the labels of the page by the file's extension, and
            // its exact wording is checked after the wizard has closed.
            if (auto* page = resumed.currentPage())
                for (const QLabel* label : page->findChildren<QLabel*>())
                    if (label->text().contains(QStringLiteral("cgats")))
                        warning = label->text().toStdString();
            nextEnabled = resumed.button(QWizard::NextButton)->isEnabled();
            printed = true;
            // On any other page there is no chart to print. The wizard is closed at once, because
            // execResuming() would otherwise keep running.
            if (landed != int(RIWizard::PrintPageId)) {
                resumed.done(QDialog::Rejected);
                return;
            }
            // The way on: this iteration's chart printed again, then measured.
            printer.print(resumed);
            resumed.next();
            return;
        }
        if (printed) {
            // Pressed on each tick until the result page is there, for the same reason as in
            // measureUntil().
            Measure::Meter::instance()->pressSimulatedStart();
            if (resumed.currentId() == int(RIWizard::ResultPageId)) {
                resultReached = resumed.data()->iteration();
                resumed.done(QDialog::Rejected);
            }
        }
    });
    poll.start(50);
    resumed.execResuming(RefineInks::resumeStepCount(record), QString(), QString());
    poll.stop();
    EXPECT_EQ(landed, int(RIWizard::PrintPageId));
    EXPECT_EQ(iteration, 1);
    // The message joins the file, the line and the start of the reader's own reason, so this shows
    // that the reason reaches the page unshortened.
    EXPECT_NE(
        warning.find("Could not load cgats file: " + damagedPath + " line " + std::to_string(line) + ": the value '"),
        std::string::npos)
        << warning;
    EXPECT_NE(warning.find("has a decimal comma"), std::string::npos) << warning;
    // The expected text is built with the program's translation and the wizard's own name for its
    // Next button, so the instruction must name the buttons as the user sees them.
    EXPECT_NE(
        warning.find(translateReplacingToQString(
                         "TO GO ON, PRINT THE CHART OF THIS ITERATION AGAIN: CLICK %1, THEN CLICK %2 TO MEASURE IT.",
                         {"%1", translateToQString("PROOF TEST CHART").toStdString()},
                         {"%2", wizardButtonName(&resumed, QWizard::NextButton).toStdString()}, std::string())
                         .toStdString()),
        std::string::npos)
        << warning;
    EXPECT_TRUE(nextEnabled);
    EXPECT_EQ(resultReached, 1) << "the iteration printed again is measured and refined";
}

// A run whose stored refinement cannot be read: the resume stops at the
// print page with the reason, and Next is not offered, as there is no chart
// to go on with.
TEST_F(RIWizardTest, AnUnreadableStoredRefinementStopsTheResumeWithNextDisabled)
{
    const MeasuringSetUp measuring(m_dir, Measure::Meter::Table, true);
    PrintedProofer printer(m_dir, "Proof Paper", 1.0);
    std::string runFolder;
    {
        RIWizard wizard(nullptr, proofer(), nullptr, {}, nullptr, false, "");
        wizard.show();
        driveToPrintPage(wizard, 4);
        BoxAnswerer boxes(QMessageBox::No);
        printer.print(wizard);
        wizard.next();
        ASSERT_TRUE(measureUntil(wizard, int(RIWizard::ResultPageId)));
        runFolder = wizard.recorder()->runFolder();
        wizard.done(QDialog::Rejected);
    }
    auto record = loadRefineInksRecordFolder(runFolder);
    ASSERT_TRUE(record);
    ASSERT_FALSE(record->TintRefinementFileNames.empty());
    // The first file is the starting state that the replay needs before any measurement, so the
    // resume cannot get past the print page. The temporary stream closes the file before the
    // wizard is made.
    std::ofstream(runFolder + "/" + record->TintRefinementFileNames[0], std::ios::binary | std::ios::trunc)
        << "not a refinement";

    RIWizard resumed(nullptr, record, lookUpRecordProofer(*record), false);
    int landed = -1;
    // Starts as true, so the later check fails if the timer never got to read the button.
    bool nextEnabled = true;
    bool heldBack = false;
    std::string warning;
    QTimer poll;
    QObject::connect(&poll, &QTimer::timeout, [&] {
        if (auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget())) {
            box->reject();
            return;
        }
        if (!resumed.isResuming() && resumed.isVisible()) {
            landed = resumed.currentId();
            nextEnabled = resumed.button(QWizard::NextButton)->isEnabled();
            // Replacing the placeholder with nothing leaves the fixed beginning of the message.
            // The warning is recognised by that, whatever reason follows.
            if (auto* page = resumed.currentPage())
                for (const QLabel* label : page->findChildren<QLabel*>())
                    if (label->text().startsWith(translateReplacingToQString("FAILED TO RESTORE REFINEMENT OBJECT: %1",
                                                                             {"%1", ""}, std::string())))
                        warning = label->text().toStdString();
            // A disabled button alone does not hold the wizard, so the page itself is asked as
            // well and must refuse to be left.
            heldBack = !resumed.validateCurrentPage();
            resumed.done(QDialog::Rejected);
        }
    });
    poll.start(50);
    resumed.execResuming(RefineInks::resumeStepCount(record), QString(), QString());
    poll.stop();
    EXPECT_EQ(landed, int(RIWizard::PrintPageId));
    EXPECT_FALSE(warning.empty());
    EXPECT_FALSE(nextEnabled) << "Next is not offered where it leads nowhere";
    EXPECT_TRUE(heldBack);
}

// The layout keywords of a chart's header (rows, columns, pages, patch size,
// paging), one a line.
std::string layoutKeywords(const std::string& cgatsText)
{
    // Only the header counts, since the data below it may contain similar words. If the format
    // section is missing the whole text is searched.
    std::istringstream lines(cgatsText.substr(0, cgatsText.find("BEGIN_DATA_FORMAT")));
    std::string out;
    // rfind() with position 0 asks only whether the line begins with the word. LAYOUT_ stands for
    // a whole family of keywords, while the blank after the other two keeps longer words with the
    // same beginning out.
    for (std::string line; std::getline(lines, line);)
        if (line.rfind("LAYOUT_", 0) == 0 || line.rfind("PATCHES_PER_PAGE ", 0) == 0
            || line.rfind("NUMBER_OF_COLS ", 0) == 0)
            out += line + "\n";
    return out;
}

// A run quit on the measure page of a chart printed for one instrument type
// and resumed with another one connected, or none: the resumed chart is the
// printed one laid out as it was printed, its measuring reads that sheet,
// and the run's record goes on naming the instrument it was printed for.
TEST_F(RIWizardTest, AResumedChartKeepsTheLayoutOfTheInstrumentItWasPrintedFor)
{
    const MeasuringSetUp measuring(m_dir, Measure::Meter::Strip, true);
    PrintedProofer printer(m_dir, "Proof Paper", 1.0);
    const std::string strip = Measure::Meter::meterName(Measure::Meter::Strip);
    std::string runFolder, chartId, chartLayout;
    double printedWidth = 0.0, printedHeight = 0.0;
    int printedPages = 0;
    {
        RIWizard wizard(nullptr, proofer(), nullptr, {}, nullptr, false, "");
        wizard.show();
        driveToPrintPage(wizard, 4);
        ASSERT_EQ(wizard.currentId(), int(RIWizard::PrintPageId));
        printer.print(wizard);
        const auto chart = dynamic_cast<RIPrintTargetPage*>(wizard.currentPage())->chart();
        chartId = chart->chartId();
        // The identity, layout keywords, size and page count of the printed chart are all taken
        // before the first wizard closes. Together they are what each resumed chart is compared
        // with.
        chartLayout = layoutKeywords(chart->cgats()->GetText());
        ASSERT_TRUE(chart->getSize(printedWidth, printedHeight));
        wizard.next();
        ASSERT_EQ(wizard.currentId(), int(RIWizard::FirstMeasurePageId));
        printedPages = wizard.data()->measureParams()->model()->nrPages(2);
        runFolder = wizard.recorder()->runFolder();
        wizard.done(QDialog::Rejected);
    }
    ASSERT_GT(printedPages, 0);
    ASSERT_NE(chartLayout.find("LAYOUT_ROWS"), std::string::npos) << chartLayout;
    // The sheet as the print world holds it. The readings of the resumed run are checked against
    // this and not against another chart made later.
    const auto sheet = printworld::World().latestSheet(chartId);
    ASSERT_TRUE(sheet);

    // clang-format off
    const struct { int connected; bool measured; } cases[] = {
        {Measure::Meter::Table,    true},
        {Measure::Meter::Handheld, false},
        {Measure::Meter::NoMeter,  false},
    };
    // clang-format on
    for (const auto& c : cases) {
        SCOPED_TRACE(c.connected);
        // Loaded again in each round, so a change the previous resumed run made to its record
        // object does not reach this one.
        auto record = loadRefineInksRecordFolder(runFolder);
        ASSERT_TRUE(record);
        EXPECT_EQ(record->SpectroName, strip);
        ASSERT_EQ(record->IterationChartIds, std::vector<std::string>{chartId});
        Measure::Meter::instance()->setDummy(c.connected);
        Measure::Meter::instance()->reconnect(true);
        // Makes sure the instrument really has changed; if it had stayed the strip reader, the
        // layout would agree without proving anything.
        ASSERT_EQ(Measure::Meter::instance()->meterType(), c.connected);

        RIWizard resumed(nullptr, record, lookUpRecordProofer(*record), false);
        int landed = -1, readings = 0, resultId = -1;
        bool laidOut = false;
        QStringList boxes, misread;
        QTimer poll;
        QObject::connect(&poll, &QTimer::timeout, [&] {
            if (auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget())) {
                boxes << box->text();
                box->reject();
                return;
            }
            if (resumed.isResuming() || !resumed.isVisible())
                return;
            // The first tick after the replay compares the chart and its layout. Later ticks skip
            // this part and only carry the measuring on.
            if (landed < 0) {
                landed = resumed.currentId();
                // The wizard is on a measure page by now, but the print page it passed through
                // still holds the chart that was made again.
                const auto* print = dynamic_cast<RIPrintTargetPage*>(resumed.page(RIWizard::PrintPageId));
                const auto chart = print ? print->chart() : nullptr;
                double width = 0.0, height = 0.0;
                laidOut = chart && chart->getSize(width, height);
                EXPECT_EQ(chart ? chart->chartId() : std::string(), chartId);
                EXPECT_EQ(chart ? chart->description().meterType : -1, int(Measure::Meter::Strip));
                EXPECT_EQ(chart ? layoutKeywords(chart->cgats()->GetText()) : std::string(), chartLayout);
                EXPECT_EQ(width, printedWidth);
                EXPECT_EQ(height, printedHeight);
                const auto model = resumed.data()->measureParams()->model();
                EXPECT_EQ(model ? model->nrPages(2) : -1, printedPages);
                EXPECT_EQ(resumed.recorder()->record()->SpectroName, strip);
            }
            // The round with the table instrument goes on to the result page, one start for each
            // tick. The other two rounds end here, once the layout has been compared.
            if (c.measured && resumed.currentId() != int(RIWizard::ResultPageId)) {
                Measure::Meter::instance()->pressSimulatedStart();
                return;
            }
            resultId = resumed.currentId();
            // The model is looked at only in the round that measures, since in the others there
            // are no readings to compare.
            if (const auto model = c.measured ? resumed.data()->measureParams()->model() : nullptr) {
                printworld::World world;
                for (int page = 0; page < model->nrPages(2); ++page)
                    for (Measure::Sample* sample : model->pageIterator(2, page)) {
                        const double* lab = sample->measurement(4)->measurement();
                        const printworld::Lab printed = world.measure(*sheet, sample->id());
                        ++readings;
                        // The reading must equal the print world's value for the same patch of the
                        // same sheet. If the chart had been laid out differently, patches would be
                        // read in each other's place and appear in this list.
                        if (!lab || lab[0] != printed.L || lab[1] != printed.a || lab[2] != printed.b)
                            misread << QString::fromStdString(sample->id());
                    }
            }
            resumed.done(QDialog::Rejected);
        });
        poll.start(50);
        resumed.execResuming(RefineInks::resumeStepCount(record), QString(), QString());
        poll.stop();
        EXPECT_TRUE(boxes.isEmpty()) << boxes.join('\n').toStdString();
        EXPECT_EQ(landed, int(RIWizard::FirstMeasurePageId));
        EXPECT_TRUE(laidOut);
        if (c.measured) {
            EXPECT_EQ(resultId, int(RIWizard::ResultPageId));
            // Proves that no patch was left out: comparing the readings alone would also pass if
            // there were none.
            EXPECT_EQ(readings, int(sheet->samples.size()));
            EXPECT_TRUE(misread.isEmpty()) << misread.join(' ').toStdString();
        }
    }
}

TEST_F(RIWizardTest, ResumedRecordReplaysToThePageItWasLeftOn)
{
    auto strategy = findStrategyByName("Offset to Proof");
    double lab[3] = {0, 0, 0};
    ASSERT_TRUE(strategy->referenceLab(ink("Deep Red"), lab));
    // clang-format off
    const struct { int pageId; int landsOn; } cases[] = {
        {2, RIWizard::SelectStrategyPageId},
        {0, RIWizard::SelectInksPageId},
        {4, RIWizard::ChartSizePageId},
    };
    // clang-format on
    for (const auto& c : cases) {
        // The number is a record code. The replay runs up to the page with that code and stops on
        // it, so code 2 ends on the strategy page and not on the one after it.
        auto record = newRecord(c.pageId);
        record->StrategyName = "Offset to Proof";
        record->StrategyInkSet = strategy->inkSetNumber();
        record->ProoferName = "Proofer One";
        record->StationId = 0;
        record->CmsId = 0;
        // The patch count and the fill choice are looked at in the chart-size round, the only one
        // of the three that gets as far as the page using them.
        record->NumPatchesPerInk = 7;
        record->FillPage = false;
        record->Inks.push_back(
            boost::make_shared<RefineInkRecord>("Spot", "Deep Red", std::array<double, 3>{lab[0], lab[1], lab[2]}, 0));
        RIWizard wizard(nullptr, record, lookUpRecordProofer(*record), false);
        int landed = -1;
        QTimer poll;
        QObject::connect(&poll, &QTimer::timeout, [&] {
            if (!wizard.isResuming() && wizard.isVisible()) {
                landed = wizard.currentId();
                wizard.done(QDialog::Rejected);
            }
        });
        poll.start(50);
        wizard.execResuming(RefineInks::resumeStepCount(record), QString(), QString());
        EXPECT_EQ(landed, c.landsOn) << c.pageId;
        if (c.pageId == 4) {
            EXPECT_EQ(
                dynamic_cast<RIChoosePatchesPerInkPage*>(wizard.page(RIWizard::ChartSizePageId))->numPatchesPerInk(),
                7);
            // The resumed run keeps the recorded fill choice.
            EXPECT_FALSE(wizard.data()->fillPage());
            // The strategy is found again by its name and must be the same model object, not a
            // copy.
            EXPECT_EQ(wizard.data()->strategy(), strategy);
        }
    }
}

TEST_F(RIWizardTest, ProoferPageStoresTheProoferAndTheStrategyOfTheRun)
{
    RIWizard wizard(nullptr, nullptr, findStrategyByName("Offset to Proof"), {}, nullptr, true, "Shown Name");
    wizard.show();
    auto* page = dynamic_cast<RISelectProoferPage*>(wizard.currentPage());
    ASSERT_TRUE(page);
    EXPECT_EQ(page->matchingCheckBox()->text().toStdString(),
              "ONLY ALLOW PROOFERS WITH A DESTINATION PROFILE THAT MATCHES THE STRATEGY Shown Name.");
    // No proofer is selected yet, and this is already reported as missing set-up data. After the
    // selection the text changes to the age of the set-up.
    EXPECT_EQ(page->setupWarning().toStdString(), "ERROR GETTING SETUP DATA FOR THIS PROOFER");
    ASSERT_TRUE(page->selectProofer(proofer(), true));
    // The fixture's device registry holds no set-up of the last two weeks.
    EXPECT_EQ(page->setupWarning().toStdString(),
              "SELECTED DEVICE HAS NOT BEEN SUCCESSFULLY SET UP IN THE LAST TWO WEEKS.");
    EXPECT_TRUE(page->olderThanTwoWeeks());
    EXPECT_TRUE(page->hasWarnings());
    // The old set-up makes Next ask first. CANCEL keeps the wizard on the page, CONTINUE lets it
    // go on in spite of the warning.
    answerNextBox("CANCEL");
    wizard.next();
    EXPECT_EQ(wizard.currentId(), int(RIWizard::SelectProoferPageId));
    answerNextBox("CONTINUE");
    wizard.next();
    EXPECT_EQ(wizard.currentId(), int(RIWizard::SelectInksPageId));
    EXPECT_EQ(wizard.data()->proofer(), proofer());
    // Two names are kept in the record: StrategyName is the name of the strategy itself, and
    // OriginalStrategyName the name the wizard was opened with for display. The page code 1 is the
    // proofer page's.
    auto record = loadRefineInksRecordFolder(wizard.recorder()->runFolder());
    ASSERT_TRUE(record);
    // clang-format off
    const struct { std::string actual; const char* expected; } fields[] = {
        {std::to_string(record->PageId), "1"},
        {record->ProoferName, "Proofer One"},
        {record->StrategyName, "Offset to Proof"},
        {record->OriginalStrategyName, "Shown Name"},
        {std::to_string(record->StationId) + "/" + std::to_string(record->CmsId), "0/0"},
    };
    // clang-format on
    for (const auto& f : fields)
        EXPECT_EQ(f.actual, f.expected);
    EXPECT_EQ(record->StrategyInkSet, findStrategyByName("Offset to Proof")->inkSetNumber());
    wizard.hide();
}

// Answers every message box that opens, noting its text, the window it
// stands on and whether that window was on the screen.
class ToldBoxes
{
public:
    struct Box
    {
        QString text;
        QWidget* window;
        // Noted while the box is open, since the wizard may be hidden again when the test looks at
        // the list.
        bool windowShown;
    };
    ToldBoxes()
    {
        QObject::connect(&m_poll, &QTimer::timeout, [this] {
            if (auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget())) {
                // The top-level window is used because a box may be opened on a page or another
                // widget inside the wizard. It is null for a box without a parent.
                QWidget* window = box->parentWidget() ? box->parentWidget()->window() : nullptr;
                // Stored before accept(), which closes the box and lets the code that opened it
                // continue.
                boxes.push_back({box->text(), window, window && window->isVisible()});
                box->accept();
            }
        });
        m_poll.start(10);
    }
    std::vector<Box> boxes;

private:
    QTimer m_poll;
};

// The run's folder takes no file from the first page on: every page fails
// to write the record, and the user is told once, on the wizard, which
// folder, why, and that the run can no longer be resumed; a second cause is
// told once more. A folder that takes files again is written without a word.
TEST_F(RIWizardTest, ARunFolderThatTakesNoFileIsToldOnTheWizardOncePerCause)
{
    RIWizard wizard(nullptr, proofer(), nullptr, {}, nullptr, false, "");
    ASSERT_TRUE(wizard.isRecording());
    const std::string folder = wizard.recorder()->runFolder();
    // Builds the full message for a system error number, so one helper serves both causes the test
    // provokes.
    const auto told = [&folder](int error) {
        return QString::fromStdString("FAILED TO WRITE RECORD THE FOLDER " + folder + " CANNOT BE WRITTEN ("
                                      + std::strerror(error)
                                      + "). THE REFINEMENT GOES ON, BUT THE RUN CAN NO LONGER BE RESUMED LATER.");
    };
    ToldBoxes boxes;
    int error = 0;
    wizard.show();
    {
        const ReadOnlyFolder readOnly(folder);
        // Copied out because the read-only object lives only to the end of the block, after which
        // the folder can be written again. Zero means that the folder could not be made read-only
        // here, and the test is skipped.
        error = readOnly.errorNumber;
        if (error == 0)
            GTEST_SKIP() << "no folder can be made read-only here";
        // The strategy, inks and chart-size pages each write the record.
        driveToPrintPage(wizard, 4);
        ASSERT_EQ(wizard.currentId(), int(RIWizard::PrintPageId));
    }
    // Three pages tried to write and failed, but all for the same cause, so there is one box.
    ASSERT_EQ(boxes.boxes.size(), 1u);
    EXPECT_EQ(boxes.boxes[0].text, told(error));
    EXPECT_EQ(boxes.boxes[0].window, &wizard);
    EXPECT_TRUE(boxes.boxes[0].windowShown);
    EXPECT_EQ(wizard.toldRecordFailures(), QStringList{told(error)});

    // The folder takes files again: the record is written, nothing is told.
    wizard.back();
    wizard.next();
    EXPECT_EQ(boxes.boxes.size(), 1u);
    EXPECT_EQ(loadRefineInksRecordFolder(folder)->PageId, RefineInksRecord::ChartSizePage);

    // A full disk is another cause, told once more.
    FullDisk disk(folder);
    if (!disk.available())
        GTEST_SKIP() << "no small file system can be mounted here";
    ASSERT_TRUE(disk.fill());
    // Going back and forth twice makes the full disk fail more than once. The count still rises by
    // just one, from 1 to 2.
    wizard.back();
    wizard.next();
    wizard.back();
    wizard.next();
    ASSERT_EQ(boxes.boxes.size(), 2u);
    EXPECT_EQ(boxes.boxes[1].text, told(ENOSPC));
    EXPECT_EQ(boxes.boxes[1].window, &wizard);
    wizard.hide();
}

// What the user asks for is told whenever it fails, even when its cause was
// told before for the run's own writes: each "SAVE AND QUIT" into a folder
// that takes no file says so and the wizard stays open; leaving the run
// says so too, and the wizard closes.
TEST_F(RIWizardTest, ASaveAndQuitThatFailsIsToldEachTimeAfterTheRunsOwnFailure)
{
    RIWizard wizard(nullptr, proofer(), nullptr, {}, nullptr, false, "");
    ASSERT_TRUE(wizard.isRecording());
    const std::string folder = wizard.recorder()->runFolder();
    QStringList warnings;
    int questions = 0;
    QTimer poll;
    QObject::connect(&poll, &QTimer::timeout, [&] {
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        if (!box)
            return;
        // Sorts the boxes by their buttons: one that offers SAVE AND QUIT or Yes is a question and
        // is agreed to, any other is a warning and is noted with its text.
        for (QAbstractButton* b : box->buttons())
            if (b->text() == "SAVE AND QUIT" || b->text() == "&Yes") {
                ++questions;
                b->click();
                return;
            }
        warnings << box->text();
        box->accept();
    });
    poll.start(10);
    wizard.show();
    {
        const ReadOnlyFolder readOnly(folder);
        if (readOnly.errorNumber == 0)
            GTEST_SKIP() << "no folder can be made read-only here";
        driveToPrintPage(wizard, 4);
        ASSERT_EQ(wizard.currentId(), int(RIWizard::PrintPageId));
        // The one warning for the run's own writes, told while the pages were being filled in. The
        // counts below start from it.
        ASSERT_EQ(warnings.size(), 1) << warnings.join('\n').toStdString();
        const QString told = warnings[0];
        for (int attempt = 1; attempt <= 2; ++attempt) {
            // Each attempt adds one question and one warning, although the cause was already
            // known: two warnings after the first attempt, three after the second. The wizard
            // stays open, as nothing has been saved.
            wizard.saveAndQuit();
            EXPECT_EQ(questions, attempt);
            ASSERT_EQ(warnings.size(), 1 + attempt) << attempt << ": " << warnings.join('\n').toStdString();
            EXPECT_TRUE(warnings.back().startsWith("FAILED TO WRITE RECORD ")) << warnings.back().toStdString();
            EXPECT_TRUE(wizard.isVisible()) << attempt;
        }
        // Leaving the run without saving: told, and the wizard closes.
        wizard.reject();
        // Two attempts to save and one leaving make three questions. With the first warning of the
        // run that gives four warnings.
        EXPECT_EQ(questions, 3);
        ASSERT_EQ(warnings.size(), 4) << warnings.join('\n').toStdString();
        EXPECT_TRUE(warnings.back().startsWith("FAILED TO WRITE RECORD ")) << warnings.back().toStdString();
        EXPECT_FALSE(wizard.isVisible());
        EXPECT_EQ(told, warnings[0]);
    }
    poll.stop();
}

// A run whose folder cannot be made is not started: the user is told which
// folder cannot be written and why.
TEST_F(RIWizardTest, ARunWhoseFolderCannotBeMadeSaysWhichFolderAndWhy)
{
    const fs::path logging = m_dir / "logging" / "refine-inks";
    // The folder for the runs is made beforehand so that it can be made read-only. What fails is
    // then making a run's folder inside it.
    fs::create_directories(logging);
    ToldBoxes boxes;
    int error = 0;
    // Starts as true, so the check below holds only if the wizard was made and reported that it is
    // not recording.
    bool recording = true;
    {
        const ReadOnlyFolder readOnly(logging.string());
        error = readOnly.errorNumber;
        if (error == 0)
            GTEST_SKIP() << "no folder can be made read-only here";
        RIWizard wizard(nullptr, proofer(), nullptr, {}, nullptr, false, "");
        // Copied because the wizard ends with the block. Its constructor opens the box, which is
        // why the object that answers boxes has to exist before it.
        recording = wizard.isRecording();
    }
    EXPECT_FALSE(recording);
    ASSERT_EQ(boxes.boxes.size(), 1u);
    EXPECT_EQ(boxes.boxes[0].text,
              QString::fromStdString("COULD NOT CREATE TASK RECORDER: THE FOLDER " + logging.string()
                                     + " CANNOT BE WRITTEN (" + std::strerror(error) + ")."));
}

// The first page of a run that starts from a proofer keeps the strategy in
// the run's folder as it is set up, before the wizard is on the screen: its
// failure is told on the wizard once the wizard is shown.
TEST_F(RIWizardTest, AFailureBeforeTheWizardIsShownIsToldOnItOnceItIs)
{
    RIWizard wizard(nullptr, nullptr, findStrategyByName("Offset to Proof"), {}, nullptr, true, "Shown Name");
    ASSERT_TRUE(wizard.isRecording());
    const std::string folder = wizard.recorder()->runFolder();
    // The wizard has already been made at this point but not shown, so the box can be counted from
    // the moment the wizard appears.
    ToldBoxes boxes;
    int error = 0;
    {
        const ReadOnlyFolder readOnly(folder);
        error = readOnly.errorNumber;
        if (error == 0)
            GTEST_SKIP() << "no folder can be made read-only here";
        wizard.show();
        // Waits inside the block, as the folder has to stay read-only until the failure has come
        // up and been told.
        ASSERT_TRUE(waitFor([&] { return !boxes.boxes.empty(); }, 60000));
    }
    ASSERT_EQ(boxes.boxes.size(), 1u);
    EXPECT_EQ(boxes.boxes[0].text, QString::fromStdString("FAILED TO WRITE RECORD: THE FOLDER " + folder
                                                          + " CANNOT BE WRITTEN (" + std::strerror(error)
                                                          + "). THE REFINEMENT GOES ON, BUT THE RUN CAN NO LONGER BE "
                                                            "RESUMED LATER."));
    EXPECT_EQ(boxes.boxes[0].window, &wizard);
    EXPECT_TRUE(boxes.boxes[0].windowShown);
    wizard.hide();
}

TEST_F(RIWizardTest, RecordProoferIsConfirmedOrKeptByTheUser)
{
    // The ink set of the proofer at station 0 is the reference; one more than it makes a record
    // that no longer fits.
    const int inkSet = proofer()->inkSetNumber();
    // clang-format off
    const struct { const char* name; int station; int recordInkSet; const char* answer; bool accepted; } cases[] = {
        {"", 9, inkSet, nullptr, true},                    // no proofer recorded
        {"Proofer One", 0, inkSet, nullptr, true},         // same proofer
        {"proofer one", 0, inkSet, nullptr, true},         // case does not matter
        {"Old Name", 0, inkSet, "CONTINUE", true},         // renamed, kept
        {"Proofer One", 0, inkSet + 1, "CONTINUE", true},  // other ink set, kept
    };
    // clang-format on
    for (const auto& c : cases) {
        auto record = newRecord(2);
        record->ProoferName = c.name;
        record->StationId = c.station;
        record->CmsId = 0;
        record->StrategyInkSet = c.recordInkSet;
        QString asked;
        // A row without an answer expects no question and sets no timer. The timer has to be set
        // before confirmRecordProofer() is called, because that call waits for the user.
        if (c.answer)
            QTimer::singleShot(0, [&asked, c] {
                if (auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget())) {
                    asked = box->text();
                    for (QAbstractButton* b : box->buttons())
                        if (b->text() == QString::fromLatin1(c.answer))
                            b->click();
                }
            });
        // A difference in the name or in the ink set leads to the question, and CONTINUE accepts
        // the proofer as it is. A record without a proofer name passes even with a station that
        // does not exist.
        EXPECT_EQ(confirmRecordProofer(nullptr, record), c.accepted) << c.name;
        EXPECT_EQ(asked.endsWith(QStringLiteral("DO YOU WANT TO SELECT A DIFFERENT PROOFER?")), c.answer != nullptr)
            << c.name;
        // Keeping the proofer leaves the recorded name alone, also when the proofer has a
        // different name now.
        EXPECT_EQ(record->ProoferName, c.name);
    }
}

TEST_F(RIWizardTest, SinglePatchChartIsRefusedUnlessThePageIsFilled)
{
    auto data = boost::make_shared<RIData>(proofer());
    data->setStrategy(findStrategyByName("Offset to Proof"), true, nullptr, nullptr, nullptr);
    data->setRequestedInks({ink("Deep Red")});
    // Stands in for the wizard, so the page can be tested alone, with data the test fills in
    // directly.
    FakeRIRun run(data);
    // Not deleted here: setPage() hands the page over to the dialog.
    auto* sizePage = new RIChoosePatchesPerInkPage(&run);
    run.dialog()->setPage(RIRun::ChartSizePageId, sizePage);
    // clang-format off
    const struct { int patches; bool fill; bool accepted; } cases[] = {
        {1, false, false}, {1, true, true}, {2, false, true},
    };
    // clang-format on
    for (const auto& c : cases) {
        sizePage->setPatchCount(c.patches);
        // The fill choice is set on the data and not on the page's box. It decides over a single
        // patch: refused if the page is not filled, accepted if it is, while two patches pass
        // without it.
        data->setFillPage(c.fill);
        // Only the refusal opens a box, so only then is an answer queued; it presses the default
        // button.
        if (!c.accepted)
            answerNextBox("");
        EXPECT_EQ(sizePage->validatePage(), c.accepted) << c.patches << c.fill;
    }
}

TEST_F(RIWizardTest, SummaryCongratulatesOnlyWhenEveryInkIsOnTarget)
{
    // clang-format off
    const struct { int onTarget; int refined; const char* text; } cases[] = {
        {2, 2, "CONGRATULATIONS! YOUR INKS HAVE BEEN REFINED SUCCESSFULLY!"},
        {0, 0, "CONGRATULATIONS! YOUR INKS HAVE BEEN REFINED SUCCESSFULLY!"},
        {0, 2, "THE REFINEMENT HAS FINISHED WITH 0 OF 2 INKS ON TARGET."},
        {3, 4, "THE REFINEMENT HAS FINISHED WITH 3 OF 4 INKS ON TARGET."},
    };
    // clang-format on
    const std::string tasks = (m_dir / "tasks").string();
    fs::create_directories(m_dir / "tasks" / "w");
    ASSERT_TRUE(initIncompleteWorkModel(tasks, nullptr));
    for (const auto& c : cases) {
        RIWizard wizard(nullptr, proofer(), findStrategyByName("Offset to Proof"), {}, nullptr, false, "Run Name");
        wizard.data()->setProofer(proofer());
        wizard.data()->setOutcome(c.onTarget, c.refined);
        auto* summary = dynamic_cast<RISummaryPage*>(wizard.page(RIWizard::SummaryPageId));
        ASSERT_TRUE(summary);
        // Called directly, so the wizard need not be driven through a whole run: the page fills
        // its labels from the data at this point. With 0 of 0 inks nothing has missed its target,
        // and the text congratulates as it does for 2 of 2.
        summary->initializePage();
        EXPECT_EQ(summary->congratulationLabel()->text().toStdString(), c.text) << c.onTarget << "/" << c.refined;
        EXPECT_EQ(summary->strategyLabel()->text().toStdString(), "THE COLOR STRATEGY 'Run Name' HAS BEEN UPDATED.");
    }
    resetIncompleteWorkModel();
}

// Leaving the wizard says what became of the refinements: nothing saved
// before the strategy is written, the strategy named once it is; and a run
// left after the strategy was written ends as the finished run does. The
// summary says the same of the strategy in either mode.
TEST_F(RIWizardTest, LeavingSaysWhetherTheRefinementsWereSavedAndEndsAsTheRunDid)
{
    // clang-format off
    const struct { bool selectProofer; bool written; const char* question; const char* summary; int result; } cases[] = {
        {true, false, "NO REFINEMENTS WILL BE SAVED. ARE YOU SURE YOU WANT TO EXIT THE WIZARD?",
         "THE COLOR STRATEGY 'Run Name' WILL BE UPDATED.", QDialog::Rejected},
        {true, true, "THE REFINEMENTS HAVE BEEN SAVED IN THE COLOR STRATEGY 'Run Name'. DO YOU WANT TO EXIT THE WIZARD?",
         "THE COLOR STRATEGY 'Run Name' HAS BEEN UPDATED.", QDialog::Accepted},
        {false, true, "THE REFINEMENTS HAVE BEEN SAVED IN THE COLOR STRATEGY 'Run Name'. DO YOU WANT TO EXIT THE WIZARD?",
         "THE COLOR STRATEGY 'Run Name' HAS BEEN UPDATED.", QDialog::Accepted},
    };
    // clang-format on
    const std::string tasks = (m_dir / "tasks").string();
    fs::create_directories(m_dir / "tasks" / "w");
    ASSERT_TRUE(initIncompleteWorkModel(tasks, nullptr));
    for (const auto& c : cases) {
        RIWizard wizard(nullptr, proofer(), findStrategyByName("Offset to Proof"), {}, nullptr, c.selectProofer,
                        "Run Name");
        wizard.data()->setProofer(proofer());
        // Updating the strategy is enough for the run to count as written, even though no ink was
        // refined.
        if (c.written)
            ASSERT_TRUE(wizard.data()->updateStrategy());
        auto* summary = dynamic_cast<RISummaryPage*>(wizard.page(RIWizard::SummaryPageId));
        ASSERT_TRUE(summary);
        summary->initializePage();
        EXPECT_EQ(summary->strategyLabel()->text().toStdString(), c.summary) << c.selectProofer << c.written;
        wizard.show();
        BoxAnswerer yes(QMessageBox::Yes);
        wizard.reject();
        // Closing is waited for because reject() asks a question first, and the timer of the
        // answering object presses Yes.
        ASSERT_TRUE(waitFor([&] { return !wizard.isVisible(); }))
            << c.selectProofer << c.written << " " << yes.texts.join('|').toStdString();
        EXPECT_EQ(yes.texts, QStringList{QString(c.question)}) << c.selectProofer << c.written;
        // Leaving goes through reject() in each row, yet a run whose strategy was written ends as
        // Accepted, so the caller treats it as finished.
        EXPECT_EQ(wizard.result(), c.result) << c.selectProofer << c.written;
    }
    resetIncompleteWorkModel();
}

TEST_F(RIWizardTest, SummaryAcceptsTheRunAndRemovesItsUnfinishedTask)
{
    // clang-format off
    const struct { bool selectProofer; const char* strategyText; } cases[] = {
        {false, "THE COLOR STRATEGY 'Run Name' HAS BEEN UPDATED."},
        {true, "THE COLOR STRATEGY 'Run Name' WILL BE UPDATED."},
    };
    // clang-format on
    const std::string tasks = (m_dir / "tasks").string();
    fs::create_directories(m_dir / "tasks" / "w");
    ASSERT_TRUE(initIncompleteWorkModel(tasks, nullptr));
    for (const auto& c : cases) {
        RIWizard wizard(nullptr, proofer(), findStrategyByName("Offset to Proof"), {}, nullptr, c.selectProofer,
                        "Run Name");
        wizard.data()->setProofer(proofer());
        auto p = proofer();
        // The look-up asks for the ids through functions. Each holds its own copy of the pointer,
        // so the proofer lives as long as the look-up does.
        const ProoferLookup lookup{[p] { return p->stationId(); }, [p] { return p->deviceId(); }};
        incompleteWorkModel()->storeRefineInksRecord(
            lookup, boost::make_shared<RefineInksRecord>(wizard.recorder()->record()), {}, {});
        // Makes sure the task is there to begin with; otherwise its absence at the end would prove
        // nothing.
        ASSERT_TRUE(incompleteWorkModel()->findRefineInksRecord(lookup));
        auto* summary = dynamic_cast<RISummaryPage*>(wizard.page(RIWizard::SummaryPageId));
        ASSERT_TRUE(summary);
        // The cast turns the wizard into the run interface the page knows it by, so both sides of
        // the comparison have the same type.
        EXPECT_EQ(summary->run(), static_cast<RIRun*>(&wizard));
        EXPECT_EQ(summary->data(), wizard.data());
        wizard.data()->setOutcome(2, 2);
        summary->initializePage();
        EXPECT_EQ(summary->congratulationLabel()->text(),
                  QStringLiteral("CONGRATULATIONS! YOUR INKS HAVE BEEN REFINED SUCCESSFULLY!"));
        EXPECT_EQ(summary->strategyLabel()->text().toStdString(), c.strategyText);
        EXPECT_EQ(wizard.result(), int(QDialog::Accepted));
        EXPECT_EQ(loadRefineInksRecordFolder(wizard.recorder()->runFolder())->PageId, 8);
        // Reaching the summary ends the run properly: the marker goes, the record stays with its
        // last page code, and the proofer's unfinished task is removed.
        EXPECT_FALSE(fs::exists(fs::path(wizard.recorder()->runFolder()) / "crash-marker"));
        EXPECT_FALSE(incompleteWorkModel()->findRefineInksRecord(lookup));
    }
    resetIncompleteWorkModel();
}

} // namespace

namespace {

// The proofer page on the proof server's own proofers: the connection of the
// program reads them from the server, and the page lists them.
class RIProoferPageOnAServerTest : public RIWizardTest
{
protected:
    // Replaces the fake connection of the base fixture with one to the given server and reads its
    // proofers. The list is filled after the connection has been installed, as in SetUp().
    void useServer(const std::string& server)
    {
        m_server = VynConnectionModel::create(server, true, nullptr);
        VynConnectionModel::setInstance(m_server);
        colorObjectDatabaseModel()->proofers()->fillChildren(nullptr);
    }
    // The same through a connection that counts the reads taken into it:
    // one read in place on the GUI thread is taken at once, a read in the
    // background only when the GUI thread's events go on.
    struct CountingConnection : VynConnectionModel
    {
        explicit CountingConnection(const std::string& server)
            : VynConnectionModel(server, boost::make_shared<VynDeviceSettingsInterface>(server))
        {}
        void takeRead(VynDeviceSettingsRead read) override
        {
            ++taken;
            // The read is counted and then passed on. Without this call the list would never
            // receive what was read.
            VynConnectionModel::takeRead(std::move(read));
        }
        int taken = 0;
    };
    boost::shared_ptr<CountingConnection> useCountingServer(const std::string& server)
    {
        auto counting = boost::make_shared<CountingConnection>(server);
        m_server = counting;
        // This connection is made by hand and not through create(), so its first read is started
        // here.
        counting->refresh(nullptr);
        VynConnectionModel::setInstance(m_server);
        colorObjectDatabaseModel()->proofers()->fillChildren(nullptr);
        // The list's read runs on a worker: let it end and be taken.
        EXPECT_TRUE(waitForOffGuiWork(std::chrono::seconds(60)));
        // The worker's result reaches the connection as an event of the GUI thread. Delivering it
        // now keeps this first read out of the counts that a test starts later.
        QCoreApplication::sendPostedEvents();
        return counting;
    }
    void TearDown() override
    {
        VynConnectionModel::setInstance(nullptr);
        // Filled again while no connection is set and before the connection object is let go, so
        // the shared list does not go on with proofers of a server that is about to end.
        colorObjectDatabaseModel()->proofers()->fillChildren(nullptr);
        m_server.reset();
        RIWizardTest::TearDown();
    }
    // The row of the page's list that shows the proofer.
    static QModelIndex rowOf(RISelectProoferPage& page, const std::string& name)
    {
        // The base class's model() is named explicitly, so the rows are those of the model Qt
        // itself shows. It may be null, in which case no row is found and the index returned is
        // invalid.
        const QAbstractItemModel* model = page.proofersView()->QTableView::model();
        for (int row = 0; model && row < model->rowCount(); ++row) {
            const QModelIndex index = model->index(row, 0);
            const auto proofer = boost::dynamic_pointer_cast<ProoferModel>(colorObjectModelFromIndex(index));
            if (proofer && proofer->prooferName() == name)
                return index;
        }
        return QModelIndex();
    }
    // Selects the proofer's row as a click does.
    static void select(RISelectProoferPage& page, const std::string& name)
    {
        // Selecting by row goes through the view's selection model, so the page reacts as it would
        // to the user and not to a call of its own.
        const QModelIndex row = rowOf(page, name);
        ASSERT_TRUE(row.isValid()) << name;
        page.proofersView()->selectionModel()->select(row,
                                                      QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
    }
    static QStringList warningsOf(const RISelectProoferPage& page)
    {
        QStringList texts;
        // The page has three places for warnings; only those in use are collected, in their order
        // on the page.
        for (int i = 0; i < 3; ++i)
            if (page.warning(i)->hasWarning())
                texts << page.warning(i)->label()->text();
        return texts;
    }

    VynConnectionModelPtr m_server;
};

// Opening the page and changing its selection ask the proof server nothing
// (each proofer's state is the last read one, as the list shows it); Next
// asks the server for the chosen proofer's state.
TEST_F(RIProoferPageOnAServerTest, OpeningThePageAndSelectingAProoferAskTheServerNothingAndNextAsksIt)
{
    ProofingTest::ProofServerPeer server;
    useServer(server.name());
    // The loop below moves between two different proofers, so the server has to offer at least
    // that many.
    ASSERT_GE(m_server->outputDeviceNames().size(), 2u);
    server.sim().clearJournal();
    RIWizard wizard(nullptr, nullptr, findStrategyByName("Offset to Proof"), {}, nullptr, true, "Shown Name");
    wizard.show();
    auto* page = dynamic_cast<RISelectProoferPage*>(wizard.currentPage());
    ASSERT_TRUE(page);
    // The list's own read, which runs on a worker, is no question of the
    // page's: it is let end and listed before the page's requests count.
    ASSERT_TRUE(waitForOffGuiWork(std::chrono::seconds(60)));
    QCoreApplication::sendPostedEvents();
    // From here on the journal belongs to the page alone: requests made while the list was being
    // read are removed.
    server.sim().clearJournal();
    // "Sim Proofer 24" prints another ink set than the strategy's: its row
    // is shown but cannot be chosen.
    for (const std::string name : {"Sim Proofer 6", "Sim Proofer 24", "Sim Proofer 6"}) {
        // Going to the second proofer and back again changes the selection each time, so the page
        // has to work out its warnings anew on each round.
        select(*page, name);
        EXPECT_FALSE(
            warningsOf(*page).contains(translateToQString("THE SELECTED PROOFER IS DISABLED ON THE PROOF SERVER")))
            << name;
    }
    page->proofersView()->selectionModel()->clearSelection();
    ASSERT_TRUE(page->selectProofer(findProoferByName("Sim Proofer 6"), true));
    const auto chosen = boost::dynamic_pointer_cast<ProoferModel>(page->selectedProofer());
    ASSERT_TRUE(chosen);
    EXPECT_EQ(chosen->prooferName(), "Sim Proofer 6");
    // Copied before Next is pressed, because Next is expected to ask the server and would fill the
    // journal.
    const std::vector<std::string> asked = server.sim().journal();
    EXPECT_TRUE(asked.empty()) << asked.size() << " requests, the first " << asked.front();
    // Next first asks about the proofer's set-up, and CONTINUE lets the wizard go on.
    answerNextBox("CONTINUE");
    wizard.next();
    EXPECT_FALSE(server.sim().journal().empty()) << "Next went on without asking the server";
    EXPECT_EQ(wizard.currentId(), int(RIWizard::SelectInksPageId)) << warningsOf(*page).join(" | ").toStdString();
    wizard.hide();
}

// The proof server stops answering (SIGSTOP) before Next: while Next asks
// it for the chosen proofer's state the window's events go on (the timer
// ticks), and once the client gives the silent server up the proofer is
// refused as disabled and the wizard stays. When the selection moves while
// Next waits, the answer is for a proofer no longer chosen: it is dropped,
// the page tells the chosen proofer's state and stays.
TEST_F(RIProoferPageOnAServerTest,
       NextOnAStoppedServerKeepsTheWindowsEventsGoingAndTakesTheAnswerOnlyForTheChosenProofer)
{
    ProofingTest::prepareEnvironment();
    ProofingTest::StoppableServer server;
    ASSERT_FALSE(server.name.empty());
    const ProofingTest::ShortReplyBoundWhileStopped bound(server.pid);
    useServer(server.name);
    RIWizard wizard(nullptr, nullptr, findStrategyByName("Offset to Proof"), {}, nullptr, true, "Shown Name");
    wizard.show();
    auto* page = dynamic_cast<RISelectProoferPage*>(wizard.currentPage());
    ASSERT_TRUE(page);
    int status = 0;
    kill(server.pid, SIGSTOP);
    // The signal is delivered in its own time. Waiting with WUNTRACED returns once the process has
    // actually stopped, so no request can still be answered.
    waitpid(server.pid, &status, WUNTRACED);

    int ticks = 0;
    std::function<void()> onTick;
    QTimer timer;
    timer.setInterval(10);
    QObject::connect(&timer, &QTimer::timeout, [&] {
        ++ticks;
        // The function is taken out before it is called, so it runs once even if the timer ticks
        // again while it is at work.
        if (onTick)
            std::exchange(onTick, nullptr)();
    });
    timer.start();
    const QString disabled = translateToQString("THE SELECTED PROOFER IS DISABLED ON THE PROOF SERVER");
    // The chosen proofer stays chosen: the answer (none, so disabled) is
    // taken.
    select(*page, "Sim Proofer 6");
    EXPECT_FALSE(warningsOf(*page).contains(disabled));
    // Next comes back only when the server has been given up. Ticks counted between here and its
    // return show that events were handled in the meantime.
    const int before = ticks;
    wizard.next();
    EXPECT_GT(ticks - before, 0) << "the window's events stood still while the stopped server was asked";
    EXPECT_EQ(wizard.currentId(), int(RIWizard::SelectProoferPageId));
    // The whole list is compared, so the disabled proofer must be the page's only warning.
    EXPECT_EQ(warningsOf(*page), QStringList{disabled});
    EXPECT_FALSE(wizard.button(QWizard::NextButton)->isEnabled());

    // The selection moves while Next waits (the user's choice undone): the
    // answer is dropped, and the page tells what it tells of no choice.
    page->proofersView()->selectionModel()->clearSelection();
    // Choosing the proofer again goes back to its last known state, which allows Next. Without
    // that the second attempt could not be made.
    select(*page, "Sim Proofer 6");
    ASSERT_TRUE(wizard.button(QWizard::NextButton)->isEnabled());
    bool moved = false;
    // Set just before next(), so the next tick of the timer, which comes while Next is waiting,
    // takes the selection away.
    onTick = [&] {
        page->proofersView()->selectionModel()->clearSelection();
        moved = true;
    };
    wizard.next();
    // Proves that the selection really changed during the wait and the test did not merely check
    // an ordinary refusal.
    EXPECT_TRUE(moved);
    EXPECT_EQ(wizard.currentId(), int(RIWizard::SelectProoferPageId));
    EXPECT_FALSE(page->selectedProofer());
    // The late answer would have said that the proofer is disabled. It must not show now that no
    // proofer is chosen.
    EXPECT_FALSE(warningsOf(*page).contains(disabled)) << warningsOf(*page).join(" | ").toStdString();
    EXPECT_FALSE(wizard.button(QWizard::NextButton)->isEnabled());
    wizard.hide();
}

// A task record of the proofer's run, resumed on the page of the record's
// code (RefineInksRecord::Page).
boost::shared_ptr<RefineInksRecord> recordOfProofer(const ProoferModelPtr& proofer, int page)
{
    auto record = boost::make_shared<RefineInksRecord>(-1, 0, Keywords::DateTime());
    record->PageId = page;
    record->ProoferName = proofer->prooferName();
    record->StationId = proofer->stationId();
    // What the record calls CmsId is the proofer's device id. Together with the station id and the
    // name it lets the look-up find the proofer again.
    record->CmsId = proofer->deviceId();
    record->StrategyInkSet = proofer->inkSetNumber();
    return record;
}

// The refine-inks wizard shown on the screen, if any.
RIWizard* shownRefineInksWizard()
{
    // The wizards of these tests are made inside the functions that open them, so the test has no
    // pointer to them and looks through the application's windows. Hidden wizards are passed over.
    for (QWidget* window : QApplication::topLevelWidgets())
        if (auto* wizard = dynamic_cast<RIWizard*>(window); wizard && wizard->isVisible())
            return wizard;
    return nullptr;
}

// A run is resumed while the proof server is stopped and its proofers were
// not read since: the action that opens the run looks the record's proofer
// up with the window's events going (the timer ticks, and lets the server
// go on), and the wizard opens on the proofer found once it answers; the
// user then closes it. When the window the run opens on is closed during
// the look-up, before the server answers, no wizard opens.
TEST_F(RIProoferPageOnAServerTest, AResumedRunsProoferNotReadYetIsLookedUpWithTheEventsGoingBeforeTheWizardOpens)
{
    ProofingTest::prepareEnvironment();
    for (const bool closedBeforeTheAnswer : {false, true}) {
        SCOPED_TRACE(closedBeforeTheAnswer ? "window closed, then the answer" : "answer, then the wizard closed");
        ProofingTest::StoppableServer server;
        ASSERT_FALSE(server.name.empty());
        const ProofingTest::ShortReplyBoundWhileStopped bound(server.pid);
        useServer(server.name);
        // Looked up while the server still answers, because the record needs the proofer's ids.
        const ProoferModelPtr listed = findProoferByName("Sim Proofer 6");
        ASSERT_TRUE(listed);
        const auto record = recordOfProofer(listed, RefineInksRecord::SelectStrategyPage);
        auto* window = new QWidget;
        // Becomes null by itself when the window is deleted. The timer may delete it in the middle
        // of the look-up, and the deletion at the end of the round then does nothing.
        const QPointer<QWidget> parent(window);
        // Forgets the proofers that were read, so the look-up has to turn to the server, which is
        // stopped next.
        colorObjectDatabaseModel()->proofers()->unloadChildren();
        int status = 0;
        kill(server.pid, SIGSTOP);
        waitpid(server.pid, &status, WUNTRACED);

        int ticks = 0;
        int answeredAt = -1;
        int openedAt = -1;
        ProoferModelPtr opened;
        QStringList told;
        QTimer timer;
        timer.setInterval(10);
        // One timer plays the user and the server. A box is dismissed first; then an open wizard
        // is noted and closed; and if there is neither, the look-up is still waiting, so the
        // server is allowed to go on, once.
        QObject::connect(&timer, &QTimer::timeout, [&] {
            ++ticks;
            if (auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget())) {
                told << box->text();
                box->done(QMessageBox::Ok);
            } else if (RIWizard* wizard = shownRefineInksWizard()) {
                // A wizard that is still replaying its record is left alone until it has come to
                // rest.
                if (openedAt < 0 && !wizard->isResuming()) {
                    openedAt = ticks;
                    opened = wizard->data()->proofer();
                    wizard->done(QDialog::Rejected);
                }
            } else if (answeredAt < 0) {
                // The window goes before the server is started again, so the answer always arrives
                // after it was closed.
                if (closedBeforeTheAnswer)
                    delete parent.data();
                kill(server.pid, SIGCONT);
                answeredAt = ticks;
            }
        });
        timer.start();
        // Both rounds give the same result: a run whose window is gone ends like one the user has
        // left.
        EXPECT_EQ(resumeRefineInksWizard(window, record), int(QDialog::Rejected));
        timer.stop();
        // The number is set by the timer. It could not have been set if the look-up had held up
        // the event loop, as the server only continues from there.
        EXPECT_GT(answeredAt, 0) << "the window's events stood still while the stopped server was asked";
        if (closedBeforeTheAnswer) {
            EXPECT_FALSE(parent);
            EXPECT_EQ(openedAt, -1) << "a wizard opened on a window that was closed";
        } else {
            // The wizard may appear only after the server has answered, since before that its
            // proofer is not known.
            EXPECT_GT(openedAt, answeredAt);
            ASSERT_TRUE(opened) << "the record's proofer was not found; told: " << told.join(" | ").toStdString();
            EXPECT_EQ(opened->prooferName(), "Sim Proofer 6");
        }
        delete parent.data();
        resetIncompleteWorkModel();
    }
}

// A run restarts on a task record (the user resumed it from the proofer
// page) while the proof server is stopped and the proofers were unloaded:
// the runner looks the record's proofer up with the window's events going
// (the timer lets the server go on) and opens the resumed wizard on it.
// When the window the run opened on is closed during that look-up, before
// the server answers, the run ends there and no wizard opens.
TEST_F(RIProoferPageOnAServerTest, ARunRestartedOnARecordLooksItsProoferUpWithTheEventsGoingBeforeTheWizardOpens)
{
    ProofingTest::prepareEnvironment();
    for (const bool closedBeforeTheAnswer : {false, true}) {
        SCOPED_TRACE(closedBeforeTheAnswer ? "window closed, then the answer" : "answer, then the wizard closed");
        ProofingTest::StoppableServer server;
        ASSERT_FALSE(server.name.empty());
        const ProofingTest::ShortReplyBoundWhileStopped bound(server.pid);
        useServer(server.name);
        const ProoferModelPtr listed = findProoferByName("Sim Proofer 6");
        ASSERT_TRUE(listed);
        const auto record = recordOfProofer(listed, RefineInksRecord::SelectProoferPage);
        record->StrategyName = "Offset to Proof";
        auto* window = new QWidget;
        const QPointer<QWidget> parent(window);

        // Keeps the timer's place in the story. 0 waits for the first wizard, 1 for it to
        // disappear after the restart, 2 for the resumed wizard, and 3 means that it has been seen
        // and closed.
        int phase = 0;
        int ticks = 0;
        int answeredAt = -1;
        int openedAt = -1;
        QString chosen;
        QStringList told;
        QTimer timer;
        timer.setInterval(10);
        QObject::connect(&timer, &QTimer::timeout, [&] {
            ++ticks;
            if (auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget())) {
                told << box->text();
                box->done(QMessageBox::Ok);
                return;
            }
            RIWizard* wizard = shownRefineInksWizard();
            // While the resumed wizard replays its record its page is not final yet, so nothing is
            // read from it.
            if (wizard && wizard->isResuming())
                return;
            if (phase == 0 && wizard) {
                int status = 0;
                // The server is stopped only now, because the first wizard was opened with its
                // answers. The proofers are unloaded before the restart, so the runner cannot find
                // the proofer without asking.
                kill(server.pid, SIGSTOP);
                waitpid(server.pid, &status, WUNTRACED);
                colorObjectDatabaseModel()->proofers()->unloadChildren();
                // Ends the first wizard and leaves the record with it; the function that opened it
                // then looks the proofer up and makes the second one.
                wizard->restartWithRecord(record);
                phase = 1;
            } else if (phase == 1 && !wizard) {
                if (closedBeforeTheAnswer)
                    delete parent.data();
                kill(server.pid, SIGCONT);
                // The first wizard is gone and the second not yet there, so the look-up is under
                // way. This tick itself shows that events still run.
                answeredAt = ticks;
                phase = 2;
            } else if (phase >= 1 && wizard) {
                openedAt = ticks;
                // The proofer is read from the page's selection and not from the data, which shows
                // that the resumed page has it chosen for the user.
                if (auto* page = dynamic_cast<RISelectProoferPage*>(wizard->currentPage()))
                    if (const auto proofer = boost::dynamic_pointer_cast<ProoferModel>(page->selectedProofer()))
                        chosen = QString::fromStdString(proofer->prooferName());
                phase = 3;
                wizard->done(QDialog::Rejected);
            }
        });
        timer.start();
        boost::shared_ptr<ColorObjectModel> finalStrategy;
        // One call covers both wizards. It returns only when the second has been closed, or when
        // the run ends because its window is gone.
        EXPECT_EQ(runRefineInksWizardForStrategy(window, findStrategyByName("Offset to Proof"), nullptr, "Shown Name",
                                                 WizardRunSettings::fromPreferences(), &finalStrategy),
                  int(QDialog::Rejected));
        timer.stop();
        EXPECT_GT(answeredAt, 0) << "the window's events stood still while the stopped server was asked";
        if (closedBeforeTheAnswer) {
            EXPECT_FALSE(parent);
            EXPECT_EQ(openedAt, -1) << "a wizard opened on a window that was closed";
        } else {
            EXPECT_GT(openedAt, answeredAt);
            EXPECT_EQ(chosen, "Sim Proofer 6") << told.join(" | ").toStdString();
        }
        // Holds in both rounds: the caller gets a strategy back even if the second wizard never
        // opened.
        EXPECT_TRUE(finalStrategy) << "the strategy the last wizard ended with";
        delete parent.data();
        resetIncompleteWorkModel();
    }
}

// The making of a resumed run's wizard asks the proof server nothing even
// when the proofers were not read since: the proofer is the one the
// opening action found. In the select-proofer mode the page's list asks
// for the proofers as any list does, answered from the last read while a
// read goes on in the background; no read is taken in place.
TEST_F(RIProoferPageOnAServerTest, MakingAResumedRunsWizardAsksTheServerNothing)
{
    ProofingTest::ProofServerPeer server;
    const auto counting = useCountingServer(server.name());
    const ProoferModelPtr listed = findProoferByName("Sim Proofer 6");
    ASSERT_TRUE(listed);
    for (const bool selectProofer : {false, true}) {
        SCOPED_TRACE(selectProofer ? "select-proofer mode" : "strategy mode");
        const auto record = recordOfProofer(listed, selectProofer ? RefineInksRecord::SelectProoferPage
                                                                  : RefineInksRecord::SelectStrategyPage);
        // The proofers are forgotten and the counters cleared just before the wizard is made, so
        // whatever is counted was caused by making it.
        colorObjectDatabaseModel()->proofers()->unloadChildren();
        server.sim().clearJournal();
        counting->taken = 0;
        {
            RIWizard wizard(nullptr, record, listed, selectProofer);
            EXPECT_EQ(counting->taken, 0) << "the wizard's making read the proofers in place";
            EXPECT_EQ(wizard.data()->proofer(), listed);
            // Both pointers are the very object that was handed in, so the wizard did not look for
            // the proofer again.
            EXPECT_EQ(wizard.resumedProofer(), listed);
        }
        const std::vector<std::string> asked = server.sim().journal();
        // Checked in the strategy mode only. In the other mode the page's list may have started
        // its background read by now, and its requests would be in the journal.
        if (!selectProofer)
            EXPECT_TRUE(asked.empty()) << asked.size() << " requests, the first " << asked.front();
        // Lets a background read of this round end before the next one begins, where it would
        // otherwise be counted.
        EXPECT_TRUE(waitForOffGuiWork(std::chrono::seconds(60)));
        QCoreApplication::sendPostedEvents();
        resetIncompleteWorkModel();
    }
}

// A resumed record whose proofer the opening action did not find: the
// proofer page says "COULD NOT FIND PROOFER: <the record's name>" as the
// resume stops on it, and its resume step asks the proof server nothing.
TEST_F(RIProoferPageOnAServerTest, AResumedRecordWhoseProoferIsGoneTellsItOnThePageWithoutAskingTheServer)
{
    ProofingTest::ProofServerPeer server;
    const auto counting = useCountingServer(server.name());
    const ProoferModelPtr listed = findProoferByName("Sim Proofer 6");
    ASSERT_TRUE(listed);
    auto record = recordOfProofer(listed, RefineInksRecord::SelectProoferPage);
    // Name, station and device are all changed, so none of them leads back to the proofer that
    // exists.
    record->ProoferName = "Gone Proofer";
    record->StationId = 9;
    record->CmsId = 99;
    // Starts as true, so the check shows that the look-up itself set it to false: the proofer is
    // missing, and the program is not closing.
    bool exiting = true;
    EXPECT_FALSE(lookUpRecordProofer(*record, &exiting));
    EXPECT_FALSE(exiting);
    const QString gone = "COULD NOT FIND PROOFER: Gone Proofer";
    {
        // As the user meets it: the resume stops on the page with its word.
        RIWizard wizard(nullptr, record, nullptr, true);
        QStringList told;
        int stoppedOn = -1;
        QTimer timer;
        timer.setInterval(10);
        QObject::connect(&timer, &QTimer::timeout, [&] {
            // The box is noted and closed first, as the resume does not come to rest while it is
            // open. The next tick without a box then finds the page the wizard stopped on.
            if (auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget())) {
                told << box->text();
                box->done(QMessageBox::Ok);
            } else if (!wizard.isResuming() && wizard.isVisible()) {
                stoppedOn = wizard.currentId();
                wizard.done(QDialog::Rejected);
            }
        });
        timer.start();
        wizard.execResuming(RefineInks::resumeStepCount(record), QString(), QString());
        EXPECT_TRUE(told.contains(gone)) << told.join(" | ").toStdString();
        EXPECT_EQ(stoppedOn, int(RIWizard::SelectProoferPageId));
    }
    // Reads started by the first wizard are finished here, so they cannot be counted against the
    // second.
    ASSERT_TRUE(waitForOffGuiWork(std::chrono::seconds(60)));
    QCoreApplication::sendPostedEvents();
    // A second wizard that is never shown: its page is asked for the resume step directly, which
    // separates that step's requests from those of opening the wizard.
    RIWizard wizard(nullptr, record, nullptr, true);
    auto* page = dynamic_cast<RISelectProoferPage*>(wizard.page(RIWizard::SelectProoferPageId));
    ASSERT_TRUE(page);
    colorObjectDatabaseModel()->proofers()->unloadChildren();
    // Unloading the proofers and clearing the count come after the wizard has been made, so only
    // the step itself is measured.
    counting->taken = 0;
    // False means that the replay does not move on from this page, so the user stays where another
    // proofer can be chosen.
    EXPECT_FALSE(page->autoAdvanceOnResume());
    EXPECT_EQ(page->errorMessage(), gone);
    EXPECT_EQ(counting->taken, 0) << "the page's resume step read the proofers in place";
    EXPECT_TRUE(waitForOffGuiWork(std::chrono::seconds(60)));
    QCoreApplication::sendPostedEvents();
    resetIncompleteWorkModel();
}

} // namespace
