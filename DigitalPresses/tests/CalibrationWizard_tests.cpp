/*
 * Drives the press calibration wizard, the dialog that starts it and the explorer action that
 * opens the dialog, and checks what a quit saves, a resume restores and a print puts into the
 * press's hot folder. Three fixtures build on each other: the first stubs the instrument check and
 * the measurement condition, the second adds the measure library and layout files on disk, the
 * third prints page selections. Charts must lie on disk before the wizard enters its chart page,
 * because that page loads the chart which later pages print and measure. Message boxes block the
 * call that opens them, so whatever answers them has to exist before that call. State passes
 * between the steps through the wizard's data object, the unfinished-work model and the files in
 * the hot folder.
 */
#include "DigitalPresses/CheckMeasurementsPage.h"
#include "DigitalPresses/DPCPrintOverprintChartPage.h"
#include "DigitalPresses/DPCSelectOverprintChartPage.h"
#include "Imported/HueMeasureUiShared/MeasureView.h"
#include "AppServices/TextLookup.h"
#include "DigitalPresses/SelectProfileNamePage.h"
#include "DigitalPresses/DPCWizardData.h"
#include "DigitalPresses/DigitalPressCalibrateWizard.h"
#include "DigitalPresses/DigitalPressChooseProfileDialog.h"
#include "DigitalPresses/DigitalPressesExplorerController.h"
#include "DigitalPresses/tests/PressSessionFixture.h"
#include "Widgets/tests/EventLoop.h"
#include "WizardParts/tests/KeyPresses.h"
#include "WizardParts/tests/SimplePrintByKeys.h"

#include "Controller/ActionIds.h"
#include "Controller/Actions.h"
#include "Controller/Application.h"
#include "Controller/LibraryController.h"
#include "Controller/WindowController.h"
#include "Controller/tests/MessageBoxAnswerer.h"
#include "DigitalPresses/ModuleInitialisers.h"
#include "Preferences/ProofServerPreferences.h"
#include "View/ColorObjectItem.h"
#include "View/ColorObjectListView.h"
#include "View/LibrarySectionLists.h"
#include "View/MainWindow.h"
#include "AppServices/LoggingFolder.h"
#include "AppServices/Progress.h"
#include "Imported/HueChartShared/InkBookChart.h"
#include "Imported/HueChartShared/MergedPdf.h"
#include "Imported/HueKernelShared/Cgats.h"
#include "Imported/HueCoreShared/InkSets.h"
#include "Imported/PrintWorld/ChartSheets.h"
#include "Imported/PrintWorld/PrintWorld.h"
#include "Imported/HueMeasureShared/Layouts.h"
#include "Imported/HueMeasureShared/MeasureLibrary.h"
#include "Imported/HueMeasureUiShared/Meter.h"
#include "IncompleteWork/IncompleteProfileRecord.h"
#include "IncompleteWork/IncompleteWorkModel.h"
#include "IncompleteWork/RefineSpotColorsRecord.h"
#include "Models/DigitalPressCalibrationModel.h"
#include "Models/DigitalPressModel.h"
#include "Models/LibrarySelectionModels.h"
#include "Models/InlineMeasurementSession.h"
#include "Models/PrintingPreferences.h"
#include "View/KeywordsListEdit.h"
#include "View/TranslatedTexts.h"
#include "Widgets/WarningWidget.h"
#include "Widgets/WizardSteps.h"
#include "WizardParts/MeasureChartWizardPages.h"
#include "WizardParts/SimplePrintImplementation.h"

#include <QAbstractButton>
#include <QApplication>
#include <QLabel>
#include <QPushButton>
#include <QAction>
#include <QSettings>
#include <QComboBox>
#include <QCheckBox>
#include <QLineEdit>
#include <QMessageBox>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstring>
#include <thread>

#include "AppServices/tests/WriteFailures.h"
#include <QPlainTextEdit>
#include <QRadioButton>
#include <QTimer>
#include <sstream>
#include <fstream>
#include <set>
#include <QRegularExpression>

#include <gtest/gtest.h>

namespace {

using namespace PressSessionsTest;

// Base fixture for one configuration of the press "WS-1", chosen by its cms number. GoogleTest
// builds a new object for each test, so the stub values below start from their defaults every
// time.
class CalibrationWizardTest : public SessionTest
{
protected:
    void SetUp() override
    {
        SessionTest::SetUp();
        // The check is program-wide while this lambda points into the fixture, so it has to be
        // taken out again in TearDown. It reads spectroReady when it is called, which lets a test
        // change the answer after SetUp.
        setCalibrationSpectroCheck([this](QWidget*) {
            ++spectroChecks;
            return spectroReady;
        });
    }
    void TearDown() override
    {
        // Cleared before the base class tears down: the lambda holds this fixture's address, and a
        // later call would reach a destroyed object.
        setCalibrationSpectroCheck({});
        SessionTest::TearDown();
    }
    // Builds a wizard with its pages but does not start it; a test calls restart() or show() to
    // get a current page. An unfinished calibration already stored for the same configuration is
    // noticed here, so the order of storing a record and calling this decides whether the run
    // counts as a resume.
    std::unique_ptr<DigitalPressCalibrateWizard> makeWizard(int cms = 1, bool inlineMeasurement = false)
    {
        auto wizard =
            std::make_unique<DigitalPressCalibrateWizard>(nullptr, configuration("WS-1", cms), inlineMeasurement);
        // Has to come before the pages are set up: with a stored record the condition is compared
        // with the recorded one before this helper returns, and the box it may open is then seen
        // by the caller's answerer.
        wizard->setMeasurementConditionSource([this] { return condition; });
        wizard->setUpCalibratePages();
        return wizard;
    }
    // Asks the model afresh on every call and gives null when nothing is stored. Tests compare the
    // returned pointer with an earlier one to tell a replaced record from a kept one.
    boost::shared_ptr<IncompleteProfileRecord> savedRecord(int cms = 1)
    {
        return incompleteWorkModel()->findIncompleteProfileRecord(configuration("WS-1", cms));
    }
    // Flattens the side panel into one line per group, so a single list comparison covers groups,
    // steps and their order. The group "FINISH" with two steps becomes "FINISH: CREATE COLOR
    // STRATEGIES, SUMMARY".
    static QStringList stepTitles(const DigitalPressCalibrateWizard& wizard)
    {
        QStringList titles;
        for (const auto& group : wizard.stepGroups()) {
            QStringList steps;
            for (int i = 0; i < group->stepCount(); ++i)
                steps << group->stepAt(i)->title();
            titles << group->title() + ": " + steps.join(", ");
        }
        return titles;
    }

    // The configuration's tasks: its profile and refine-spot-colours records.
    std::vector<IncompleteWorkRecordPtr> tasksOf(int cms) const { return tasksOfConfiguration("WS-1", cms); }
    // An earlier task of the configuration measured inline, of either kind,
    // whose press measurement is the session's.
    IncompleteWorkRecordPtr storeInlineTask(bool profileTask, int cms, const PressInlineMeasurementSessionPtr& session)
    {
        // Held by the base pointer, because the two kinds of task are different record classes
        // that the model stores alike. Callers later compare this very pointer with what the model
        // returns.
        IncompleteWorkRecordPtr task;
        if (profileTask) {
            auto record = boost::make_shared<IncompleteProfileRecord>(-1, 1, Keywords::DateTime(2026, 5, 6, 0));
            record->digitalPressId = "WS-1";
            record->cmsId = cms;
            record->usingInlineSpectro = true;
            // The session key is the link between task and press: the waiting state and the cancel
            // order are both found through it, not through the session object.
            record->inlineSessionId = session->sessionKey();
            task = record;
        } else {
            auto record = boost::make_shared<AutomaticRefineSpotColorsRecord>(-1, 3, Keywords::DateTime(2026, 5, 6, 0));
            record->DigitalPressId = "WS-1";
            record->CmsId = cms;
            record->UseInlineSpectro = true;
            record->InlineSessionId = session->sessionKey();
            task = record;
        }
        // The model supplies the folder and file name and calls back for the writing. The callback
        // sees just the base type, so it picks the writer by the record's real class.
        incompleteWorkModel()->replaceRecord(
            {}, task, [](const IncompleteWorkRecordPtr& r, const std::string& folder, const std::string& file) {
                if (boost::dynamic_pointer_cast<IncompleteProfileRecord>(r))
                    writeIncompleteProfileRecordFiles(r, folder, file, {});
                else
                    writeRefineSpotColorsRecordFiles(r, folder, file, {}, {});
            });
        return task;
    }
    bool cancelOrderSent(const PressInlineMeasurementSessionPtr& session) const
    {
        // A cancel reaches the press as a file named after the session key in the hot folder's
        // json folder. As the key is part of the name, an order for another session does not count
        // here.
        return fs::exists(fs::path(m_hot) / "json" / (session->sessionKey() + ".terminate.xml"));
    }

    // Counts calls of the stubbed check, so a test can tell that the instrument was asked for and
    // how often.
    int spectroChecks = 0;
    // What the stubbed check answers; false stands for an instrument that is not ready.
    bool spectroReady = true;
    // The number behind the M in the condition's name: 1 is told to the user as M1 and 2 as M2.
    // Wizards read it through a lambda, so a change also reaches one that is already built.
    int condition = 1;
};

// The defaults matter because a quit writes these values into the record. The page numbers tie the
// pages together: measure pages begin at id 2 and take 101 ids, so the page after them is 2 + 101
// = 103, the check page.
TEST_F(CalibrationWizardTest, FreshDataHasTheDefaultsAndItsOwnPrintingPreferences)
{
    const auto wizard = makeWizard(2);
    const auto data = wizard->data();
    EXPECT_TRUE(data->createStrategies());
    EXPECT_EQ(data->chartLength(), -1.0);
    for (const bool flag : {data->profileNameChanged(), data->inlineMeasurement(), data->largeChart(),
                            data->simulateInline(), data->addWhiteInk()})
        EXPECT_FALSE(flag);
    EXPECT_TRUE(data->strategies().empty());
    EXPECT_TRUE(data->profileKeywords().empty());
    EXPECT_TRUE(data->profileName().empty());
    EXPECT_FALSE(data->inlineSession());
    EXPECT_FALSE(data->resumedRecord());
    EXPECT_EQ(data->inkSetNumber(), 3);
    EXPECT_EQ(data->standardInkSetNumber(), TIDB_StandardizeInkSetNumber(3));
    EXPECT_EQ(data->wizard(), wizard.get());
    ASSERT_TRUE(data->configuration());
    EXPECT_EQ(data->configuration()->inkSet(), 3);
    EXPECT_EQ(data->sampleCount(), 0);
    EXPECT_EQ(data->pageCount(), 0);
    const auto params = data->measurePagesParams();
    EXPECT_EQ(params->firstPageId(), 2);
    EXPECT_EQ(params->pageIdRange(), 101);
    EXPECT_EQ(params->nextPageId(), 103);

    const int rotation = configuration("WS-1", 2)->printingPreferences().rotate();
    // Adding 1 modulo 4 gives a different rotation from any start, 3 turning into 0 for instance.
    // Were the preferences shared with the configuration, the next check would see the changed
    // value.
    data->printingPreferences()->setFromPress(false, false, false, (rotation + 1) % 4, 0);
    EXPECT_EQ(configuration("WS-1", 2)->printingPreferences().rotate(), rotation);
}

// A hand-held run saves the pages up to and including the current one, counted from id 2 and
// capped at the chart's page count: id 3 of three pages gives 0 and 1, id 4 gives 0 to 2, and id
// 102 still gives 0 to 2. Ids 0 and 1 come before any measuring and save none. An inline run gives
// page 0 whatever the page or count, while a hand-held chart of no pages gives an empty list.
TEST_F(CalibrationWizardTest, ChoosesTheMeasuredPagesThatQuittingSaves)
{
    // clang-format off
    const struct { bool inlineMeasurement; int pageId; int pages; std::vector<int> saved; } cases[] = {
        {true,    0, 5, {0}},
        {true,  104, 0, {0}},
        {false,   0, 3, {}},
        {false,   1, 3, {}},
        {false,   2, 3, {0}},
        {false,   3, 3, {0, 1}},
        {false,   4, 3, {0, 1, 2}},
        {false, 102, 3, {0, 1, 2}},
        {false, 103, 3, {0, 1, 2}},
        {false, 105, 3, {0, 1, 2}},
        {false, 105, 0, {}},
    };
    // clang-format on
    for (const auto& c : cases)
        EXPECT_EQ(savedMeasurementPages(c.inlineMeasurement, c.pageId, c.pages), c.saved)
            << c.inlineMeasurement << " " << c.pageId << " " << c.pages;
}

// Pages are looked up by fixed ids because saved records hold those ids. A renumbered page would
// make a stored calibration resume in the wrong place, so ids and classes are checked as pairs.
TEST_F(CalibrationWizardTest, ShowsItsPagesInTheirSideGroupsAndTitle)
{
    const auto handHeld = makeWizard();
    EXPECT_EQ(handHeld->windowTitle(), "MEASURE PROFILE");
    EXPECT_EQ(handHeld->defaultSize(), QSize(1024, 768));
    EXPECT_EQ(handHeld->secondSize(), QSize(800, 728));
    EXPECT_EQ(stepTitles(*handHeld), QStringList({"GET STARTED: SELECT OVERPRINT CHART, PRINT OVERPRINT CHART",
                                                  "MEASURE PROFILE: CHECK MEASUREMENTS, SELECT PROFILE NAME",
                                                  "FINISH: CREATE COLOR STRATEGIES, SUMMARY"}));
    // The measure pages add their step to the group the parameters hold.
    EXPECT_EQ(handHeld->data()->measurePagesParams()->stepGroup(), handHeld->stepGroups()[1]);
    // clang-format off
    const struct { int id; const char* className; } pages[] = {
        {0, "DPCSelectOverprintChartPage"}, {1, "DPCPrintOverprintChartPage"},
        {103, "CheckMeasurementsPage"}, {104, "SelectProfileNamePage"},
        {105, "CreateStrategyPage"}, {106, "DPCSummaryPage"},
    };
    // clang-format on
    for (const auto& p : pages) {
        QWizardPage* page = handHeld->page(p.id);
        // Stops the test for a missing page before typeid dereferences the pointer, which would
        // throw on null.
        ASSERT_TRUE(page) << p.id;
        // typeid gives the dynamic class behind the QWizardPage pointer. The text of name()
        // depends on the compiler and may hold more than the class name, hence the search for a
        // part of it in place of an equality.
        EXPECT_EQ(std::string(typeid(*page).name()).find(p.className) != std::string::npos, true) << p.id;
    }
    EXPECT_TRUE(handHeld->testOption(QWizard::NoBackButtonOnLastPage));

    const auto inlineWizard = makeWizard(1, true);
    EXPECT_EQ(inlineWizard->windowTitle(), "MEASURE PROFILE USING INLINE SPECTROPHOTOMETER");
    EXPECT_TRUE(inlineWizard->data()->inlineMeasurement());
    // The inline side panel never lists the measure step.
    EXPECT_NE(inlineWizard->data()->measurePagesParams()->stepGroup(), inlineWizard->stepGroups()[1]);
}

TEST_F(CalibrationWizardTest, TheChartPageNamesTheWizardsButtons)
{
    const auto wizard = makeWizard();
    // Enters the start page, id 0, and runs its initialisation; the button names are read only
    // after that.
    wizard->restart();
    ASSERT_EQ(wizard->currentId(), 0);
    // clang-format off
    const struct { int button; const char* name; } names[] = {
        {QWizard::BackButton, "BACK BUTTON"}, {QWizard::NextButton, "NEXT BUTTON"},
        {QWizard::FinishButton, "DONE BUTTON"}, {WizardWithHistory::customButtonId(0), "SHOW/HIDE STEPS BUTTON"},
    };
    // clang-format on
    for (const auto& n : names)
        EXPECT_EQ(wizard->button(QWizard::WizardButton(n.button))->objectName(), n.name) << n.button;
}

// Custom button 1 is the quit-later button, custom button 0 the one that shows or hides the steps.
// Its visibility is set by hand first and then by a page change, which overrides the hand-set
// value.
TEST_F(CalibrationWizardTest, QuitLaterButtonFollowsTheSummaryPage)
{
    const auto wizard = makeWizard();
    wizard->setQuitLaterButtonVisible(true);
    QAbstractButton* quit = wizard->button(QWizard::WizardButton(WizardWithHistory::customButtonId(1)));
    EXPECT_EQ(quit->objectName(), "QUIT NOW AND CONTINUE LATER");
    EXPECT_EQ(quit->text(), "QUIT NOW AND CONTINUE LATER");
    // isHidden() tells the button's own flag. isVisible() would be false in both states here,
    // since the wizard itself is never shown.
    EXPECT_FALSE(quit->isHidden());
    wizard->setQuitLaterButtonVisible(false);
    EXPECT_TRUE(quit->isHidden());
    // Each current page other than the summary shows it again.
    wizard->restart();
    EXPECT_FALSE(quit->isHidden());
}

TEST_F(CalibrationWizardTest, CancelAsksAndKeepsTheWizardOnNo)
{
    const auto wizard = makeWizard();
    wizard->show();
    {
        // The inner scope ends this answerer before the next one with the opposite answer is made,
        // and keeps its list of texts to this one reject().
        MessageBoxAnswerer answerer(QMessageBox::No);
        wizard->reject();
        ASSERT_EQ(answerer.texts().size(), 1);
        EXPECT_EQ(answerer.texts()[0], "THE PROFILE WILL NOT BE SAVED. ARE YOU SURE YOU WANT TO EXIT THE WIZARD?");
    }
    EXPECT_TRUE(wizard->isVisible());
    {
        MessageBoxAnswerer answerer(QMessageBox::Yes);
        wizard->reject();
    }
    EXPECT_FALSE(wizard->isVisible());
    EXPECT_EQ(wizard->result(), QDialog::Rejected);
}

// Follows two sessions through the data object. Replacing the first leaves it Waiting because a
// stored record names its key; dropping the second, which no record names, sets it to
// CancelledByUser.
TEST_F(CalibrationWizardTest, SessionReplacementEndsOnlySessionsNotKeptBySavedTask)
{
    const auto wizard = makeWizard();
    const auto data = wizard->data();
    const auto first = waitingSession();
    inlineMeasurementSessionSignal().addSession(first, m_reply);
    data->setInlineSession(first);
    // Setting the same session again must not count as a replacement, or the session in use would
    // be ended; the lookup that follows shows it still registered.
    data->setInlineSession(first);
    EXPECT_TRUE(inlineMeasurementSessionSignal().findSession(first->sessionKey()));

    // A session the saved calibration waits for keeps running.
    auto record = boost::make_shared<IncompleteProfileRecord>(-1, 0, Keywords::DateTime(2026, 5, 6, 0));
    record->digitalPressId = "WS-1";
    record->cmsId = 1;
    record->usingInlineSpectro = true;
    record->inlineSessionId = first->sessionKey();
    // From here on the model holds a record with the first session's key. Storing it after the
    // replacement below would be too late to protect the session.
    incompleteWorkModel()->storeIncompleteProfileRecord(configuration("WS-1", 1), record, {});
    const auto second = waitingSession();
    inlineMeasurementSessionSignal().addSession(second, m_reply);
    data->setInlineSession(second);
    EXPECT_TRUE(inlineMeasurementSessionSignal().findSession(first->sessionKey()));
    data->setInlineSession({});
    // Ending a session that waits for the press cancels it.
    EXPECT_EQ(second->state(), InlineMeasurementSessionModel::CancelledByUser);
    EXPECT_EQ(first->state(), InlineMeasurementSessionModel::Waiting);
    EXPECT_FALSE(data->inlineSession());
}

// The decision compares page ids: resuming goes on while the saved page lies beyond the current
// one. Saved 0 against current 0 stops, saved 104 against current 0 goes on, and without a record
// there is nothing to continue.
TEST_F(CalibrationWizardTest, ResumeDecisionComparesWithTheSavedPage)
{
    const auto wizard = makeWizard();
    const auto data = wizard->data();
    wizard->restart();
    ASSERT_EQ(wizard->currentId(), 0);
    EXPECT_FALSE(data->shouldContinueResume());

    auto record = boost::make_shared<IncompleteProfileRecord>(-1, 0, Keywords::DateTime(2026, 5, 6, 0));
    record->digitalPressId = "WS-1";
    record->cmsId = 1;
    record->pageId = 0;
    incompleteWorkModel()->storeIncompleteProfileRecord(configuration("WS-1", 1), record, {});
    EXPECT_FALSE(data->shouldContinueResume());
    ASSERT_TRUE(data->resumedRecord());
    // Nothing in the test hands the record to the data object; it was found through the model.
    // Changing the page through the returned pointer changes the record that the next decision
    // reads.
    data->resumedRecord()->pageId = 104;
    EXPECT_TRUE(data->shouldContinueResume());
}

TEST_F(CalibrationWizardTest, QuitLaterSavesTheRunAndResumesFromTheRecord)
{
    auto wizard = makeWizard(3);
    // A quit records the id of the current page, and a wizard that was never started has none.
    // After this the current page is 0, which the record shows later.
    wizard->restart();
    wizard->data()->setProfileName("Matte press", true);
    wizard->data()->setProfileKeywords({"press", "matte"});
    wizard->data()->setProfileDescription("made on Monday");
    wizard->data()->setStrategies({{"Matte strategy", 2}});
    wizard->data()->setAddWhiteInk(true);
    wizard->data()->setLargeChart(true);
    // Shown so that the later check for an invisible wizard proves that the quit closed it.
    wizard->show();
    {
        MessageBoxAnswerer answerer(QMessageBox::Yes);
        wizard->quitLater();
        ASSERT_EQ(answerer.texts().size(), 1);
        EXPECT_EQ(answerer.texts()[0], "THIS WILL SAVE YOUR WORK AND CLOSE THE WIZARD.\n\nYOU WILL BE GIVEN AN OPTION "
                                       "TO RESUME YOUR WORK NEXT TIME YOU OPEN THE WIZARD. DO YOU WANT TO CONTINUE?");
    }
    EXPECT_FALSE(wizard->isVisible());
    const auto record = savedRecord(3);
    ASSERT_TRUE(record);
    EXPECT_EQ(record->pageId, 0);
    EXPECT_EQ(record->profileName, "Matte press");
    // The record holds keywords as a sorted set, so the order in which they were entered, "press"
    // before "matte", is not kept.
    EXPECT_EQ(record->profileKeywords, (std::set<std::string>{"matte", "press"}));
    EXPECT_EQ(record->profileDescription, "made on Monday");
    EXPECT_EQ(record->strategies, (IncompleteProfileRecord::Strategies{{"Matte strategy", 2}}));
    EXPECT_TRUE(record->addWhiteInkToStrategy);
    EXPECT_TRUE(record->chartSize);
    EXPECT_TRUE(record->createStrategy);
    EXPECT_FALSE(record->usingInlineSpectro);
    // No chart was measured in this run, so the record is complete with zero measurement files; a
    // resume must cope with such a record.
    EXPECT_EQ(record->numMeasurementFiles, 0u);
    EXPECT_EQ(record->measurementCondition, 1);
    EXPECT_EQ(record->strategyInkSet, 3);
    ASSERT_TRUE(record->digitalPressPreferences);

    // Resuming with the instrument in another condition warns once.
    condition = 2;
    // The warning opens inside makeWizard, so the answerer has to be there first. The stored
    // record says condition 1 and the source now says 2, which is the difference the text reports.
    MessageBoxAnswerer answerer(QMessageBox::Ok);
    auto resumed = makeWizard(3);
    ASSERT_EQ(answerer.texts().size(), 1);
    EXPECT_EQ(answerer.texts()[0], "THE MEASUREMENT CONDITION OF THE ATTATCHED SPECTROPHOTOMETER IS CURRENTLY M2 WHILE "
                                   "IT WAS M1 DURING THE RECORDING OF THE SESSION THAT IS BEING RESTORED.");
}

// The unfinished-task folder takes no file: the user is told which folder
// and why the calibration was not saved, and the wizard stays open.
TEST_F(CalibrationWizardTest, QuitLaterIntoAFolderThatTakesNoFileSaysWhichFolderAndWhy)
{
    auto wizard = makeWizard(3);
    wizard->restart();
    wizard->show();
    // The folder is made in advance because only an existing folder can be turned read-only. The
    // calibration goes into a folder below this one, which is why the expected message has a slash
    // after this path.
    const fs::path tasks = m_dir / "tasks" / "w" / "iwr";
    fs::create_directories(tasks);
    MessageBoxAnswerer answerer(QMessageBox::Yes);
    int error = 0;
    {
        // Lives just for the inner block; its end makes the folder writable again, which the
        // second quit relies on. errorNumber is the system error a write meets there, and zero
        // means the folder could not be protected, so the test skips.
        const ReadOnlyFolder readOnly(tasks.string());
        error = readOnly.errorNumber;
        if (error == 0)
            GTEST_SKIP() << "no folder can be made read-only here";
        wizard->quitLater();
    }
    // The first box is the quit question, answered with Yes, and the second is the failure. The
    // expected end of that text is built with strerror from the error met, so it does not depend
    // on one platform's wording.
    ASSERT_EQ(answerer.texts().size(), 2);
    const QString told = answerer.texts()[1];
    EXPECT_TRUE(told.startsWith("COULD NOT SAVE THE UNFINISHED CALIBRATION. THE FOLDER "
                                + QString::fromStdString(tasks.string()) + "/"))
        << told.toStdString();
    EXPECT_TRUE(told.endsWith(QString(" CANNOT BE WRITTEN (") + std::strerror(error) + ").")) << told.toStdString();
    EXPECT_TRUE(wizard->isVisible());
    EXPECT_FALSE(savedRecord(3));

    // With a folder that takes files, the same quit saves the calibration.
    wizard->quitLater();
    EXPECT_FALSE(wizard->isVisible());
    EXPECT_TRUE(savedRecord(3));
}

TEST_F(CalibrationWizardTest, QuittingOnTheNamePageKeepsWhatWasTyped)
{
    const auto wizard = makeWizard(3);
    wizard->restart();
    // Moves the start page to the name page, so that restart() lands there without passing the
    // chart and measure pages or needing their input.
    wizard->setStartId(DigitalPressCalibrateWizard::SelectProfileNamePageId);
    wizard->restart();
    ASSERT_EQ(wizard->currentId(), 104);
    auto* page = dynamic_cast<SelectProfileNamePage*>(wizard->currentPage());
    ASSERT_TRUE(page);
    // The texts go straight into the edits and neither Next nor validatePage() follows. The data
    // object has not taken them over, so the quit has to read them from the page itself.
    page->nameEdit()->setText("Typed but not confirmed");
    page->descriptionEdit()->setPlainText("typed notes");
    wizard->show();
    MessageBoxAnswerer answerer(QMessageBox::Yes);
    wizard->quitLater();
    const auto record = savedRecord(3);
    ASSERT_TRUE(record);
    EXPECT_EQ(record->pageId, 104);
    EXPECT_EQ(record->profileName, "Typed but not confirmed");
    EXPECT_EQ(record->profileDescription, "typed notes");
}

TEST_F(CalibrationWizardTest, FinishingRemovesTheSavedCalibration)
{
    auto record = boost::make_shared<IncompleteProfileRecord>(-1, 1, Keywords::DateTime(2026, 5, 6, 0));
    record->digitalPressId = "WS-1";
    record->cmsId = 1;
    incompleteWorkModel()->storeIncompleteProfileRecord(configuration("WS-1", 1), record, {});
    const auto wizard = makeWizard();
    // Showing a QWizard without a current page restarts it, so the wizard stands on the chart page
    // from here on.
    wizard->show();
    // The chart page refuses without a chart: nothing is removed.
    wizard->done(QDialog::Accepted);
    EXPECT_TRUE(savedRecord());
    EXPECT_TRUE(wizard->isVisible());
    // The check page lets the wizard finish without a chart, which the chart page refused. That
    // way the same done(Accepted) call is seen both refused and carried out.
    wizard->setStartId(DigitalPressCalibrateWizard::CheckMeasurementsPageId);
    wizard->restart();
    wizard->done(QDialog::Accepted);
    EXPECT_FALSE(savedRecord());
    EXPECT_FALSE(wizard->isVisible());
    EXPECT_EQ(wizard->result(), QDialog::Accepted);
}

// Saved and current page are compared on two pages each: equal ids stop the replay there, and a
// later saved id lets it go on. The inputs are restored in either case, so the name page shows
// them also when the replay stops on it.
TEST_F(CalibrationWizardTest, ResumedPagesRestoreTheirInputsAndStopOnTheSavedPage)
{
    const auto wizard = makeWizard(3);
    auto record = boost::make_shared<IncompleteProfileRecord>(-1, 1, Keywords::DateTime(2026, 5, 6, 0));
    record->profileName = "Saved name";
    record->profileKeywords = {"k1", "k2"};
    record->profileDescription = "saved notes";
    wizard->data()->setResumedRecord(record);
    // clang-format off
    const struct { int current; int saved; bool goesOn; } cases[] = {
        {103, 103, false}, {103, 104, true}, {104, 104, false}, {104, 106, true},
    };
    // clang-format on
    for (const auto& c : cases) {
        // The wizard's data holds the same record object, so the new page id takes effect without
        // handing the record over again.
        record->pageId = c.saved;
        wizard->setStartId(c.current);
        wizard->restart();
        ASSERT_EQ(wizard->currentId(), c.current);
        auto* page = dynamic_cast<WizardWithHistoryPage*>(wizard->currentPage());
        ASSERT_TRUE(page);
        EXPECT_EQ(page->autoAdvanceOnResume(), c.goesOn) << c.current << " " << c.saved;
    }
    auto* name = dynamic_cast<SelectProfileNamePage*>(wizard->page(104));
    EXPECT_EQ(name->nameEdit()->text(), "Saved name");
    EXPECT_EQ(name->descriptionEdit()->toPlainText(), "saved notes");
    std::set<std::string> keywords;
    name->keywordsEdit()->keywords(keywords);
    EXPECT_EQ(keywords, record->profileKeywords);
}

TEST_F(CalibrationWizardTest, DeclinedQuitSavesNothing)
{
    const auto wizard = makeWizard();
    wizard->restart();
    wizard->show();
    MessageBoxAnswerer answerer(QMessageBox::No);
    wizard->quitLater();
    EXPECT_TRUE(wizard->isVisible());
    EXPECT_FALSE(savedRecord());
}

// The configuration's earlier task still waits for the press: quitting asks
// whether it goes. No keeps it, saves nothing and leaves the wizard open;
// yes stores the new calibration as the configuration's only task, and only
// then is the press told to cancel the earlier measurement.
TEST_F(CalibrationWizardTest, AQuitAsksWhetherTheEarlierTasksRunningMeasurementGoesAndCancelsItOnceSaved)
{
    // clang-format off
    const struct { const char* name; bool profileTask; int cms; } cases[] = {
        {"an unfinished profile measured inline", true,  1},
        {"an automatic refine task",              false, 2},
    };
    // clang-format on
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Built and started before the earlier task is stored, so this is no resumed run. A
        // resumed one would replace the task without a question. The two cases use different cms
        // numbers, so neither meets tasks left by the other.
        const auto wizard = makeWizard(c.cms);
        wizard->restart();
        wizard->show();
        const auto session = waitingSession(c.cms);
        const auto earlier = storeInlineTask(c.profileTask, c.cms, session);
        // Makes sure that the press still owes this session a result before the quit is tried;
        // without a registered session there would be no measurement to ask about.
        ASSERT_EQ(inlineMeasurementSessionSignal().findSession(session->sessionKey()), session);
        {
            // The answers are used in order: Yes to the quit question, then No to the one about
            // the running measurement. Both boxes appear before anything is written.
            MessageBoxAnswerer answerer({QMessageBox::Yes, QMessageBox::No});
            wizard->quitLater();
            ASSERT_EQ(answerer.texts().size(), 2);
            EXPECT_TRUE(answerer.texts()[1].contains("WAITING FOR MEASUREMENTS FROM THE PRESS."))
                << answerer.texts()[1].toStdString();
            EXPECT_TRUE(answerer.texts()[1].contains("A CANCEL ORDER WILL BE SENT TO THE DFE."));
            EXPECT_TRUE(answerer.texts()[1].endsWith("DO YOU WANT TO CONTINUE?"));
        }
        EXPECT_TRUE(wizard->isVisible());
        EXPECT_EQ(tasksOf(c.cms), std::vector<IncompleteWorkRecordPtr>{earlier});
        EXPECT_FALSE(cancelOrderSent(session));
        EXPECT_EQ(session->state(), InlineMeasurementSessionModel::Waiting);
        {
            // The save itself asks the same before it writes anything.
            MessageBoxAnswerer answerer(QMessageBox::No);
            // Called directly, the save skips the quit question, so a single box is expected. The
            // false result lets the caller keep the wizard open.
            EXPECT_FALSE(wizard->saveUnfinishedCalibration());
            ASSERT_EQ(answerer.texts().size(), 1);
            EXPECT_TRUE(answerer.texts()[0].contains("WAITING FOR MEASUREMENTS FROM THE PRESS."));
        }
        EXPECT_TRUE(wizard->isVisible());
        EXPECT_EQ(tasksOf(c.cms), std::vector<IncompleteWorkRecordPtr>{earlier});
        EXPECT_FALSE(cancelOrderSent(session));

        {
            // One answer given alone serves both boxes of this quit.
            MessageBoxAnswerer answerer(QMessageBox::Yes);
            wizard->quitLater();
            EXPECT_EQ(answerer.texts().size(), 2);
        }
        EXPECT_FALSE(wizard->isVisible());
        const auto tasks = tasksOf(c.cms);
        ASSERT_EQ(tasks.size(), 1u);
        // The earlier task was replaced and not updated in place. In the refine case its successor
        // is even of another class: a profile record takes the place of the refine record.
        EXPECT_NE(tasks[0], earlier);
        EXPECT_EQ(tasks[0], savedRecord(c.cms));
        // The order file may exist only now that the new task is stored. Sent earlier, a failed
        // save would leave the old task listed while its measurement was already cancelled.
        EXPECT_TRUE(cancelOrderSent(session));
    }
}

// The user agrees that the earlier task goes, but the calibration cannot be
// stored: the earlier task stays listed with its measurement on the press
// (no cancel order), the user is told why, and the wizard stays open.
TEST_F(CalibrationWizardTest, AQuitThatCannotBeSavedKeepsTheEarlierTaskAndSendsNoCancelOrder)
{
    const auto wizard = makeWizard();
    wizard->restart();
    wizard->show();
    const auto session = waitingSession();
    const auto earlier = storeInlineTask(true, 1, session);
    MessageBoxAnswerer answerer(QMessageBox::Yes);
    int error = 0;
    {
        // Protects the folder that holds the task folders, not the earlier task's own folder, so
        // no new task folder can be made beside it.
        const ReadOnlyFolder readOnly(fs::path(earlier->folder()).parent_path().string());
        error = readOnly.errorNumber;
        if (error == 0)
            GTEST_SKIP() << "no folder can be made read-only here";
        wizard->quitLater();
    }
    // The quit question, the one on the running measurement, the failure.
    ASSERT_EQ(answerer.texts().size(), 3);
    EXPECT_TRUE(answerer.texts()[1].contains("WAITING FOR MEASUREMENTS FROM THE PRESS."));
    EXPECT_TRUE(answerer.texts()[2].startsWith("COULD NOT SAVE THE UNFINISHED CALIBRATION."));
    EXPECT_TRUE(answerer.texts()[2].endsWith(QString(" CANNOT BE WRITTEN (") + std::strerror(error) + ")."))
        << answerer.texts()[2].toStdString();
    EXPECT_TRUE(wizard->isVisible());
    // Pointer equality shows that the model still holds the old record and did not swap in the new
    // one before the write failed. The file check below shows the same for the disk.
    EXPECT_EQ(savedRecord(), earlier);
    EXPECT_EQ(tasksOf(1).size(), 1u);
    EXPECT_TRUE(fs::exists(fs::path(earlier->folder()) / "record.xml"));
    EXPECT_FALSE(cancelOrderSent(session));
    EXPECT_EQ(inlineMeasurementSessionSignal().findSession(session->sessionKey()), session);
    EXPECT_TRUE(savedRecord()->isInlineSessionWaiting());

    // Saved at last, the earlier task and its measurement go.
    wizard->quitLater();
    EXPECT_FALSE(wizard->isVisible());
    ASSERT_EQ(tasksOf(1).size(), 1u);
    EXPECT_NE(savedRecord(), earlier);
    EXPECT_TRUE(cancelOrderSent(session));
}

// An inline calibration whose session is the earlier task's own (quit again
// after it was saved): that session is neither questioned nor cancelled,
// and the new task keeps it.
TEST_F(CalibrationWizardTest, AnInlineQuitKeepsTheSessionItSharesWithTheEarlierTask)
{
    const auto wizard = makeWizard(1, true);
    wizard->restart();
    wizard->show();
    const auto session = waitingSession();
    const std::string key = session->sessionKey();
    const auto earlier = storeInlineTask(true, 1, session);
    // The wizard and the earlier task now share one session key. The quit has to compare keys to
    // see that replacing the task does not abandon the measurement.
    wizard->data()->setInlineSession(session);
    {
        MessageBoxAnswerer answerer(QMessageBox::Yes);
        wizard->quitLater();
        // A single box: the wait is told within the quit question itself, and no second question
        // follows about a measurement that would be lost.
        ASSERT_EQ(answerer.texts().size(), 1);
        EXPECT_TRUE(answerer.texts()[0].contains("THIS TASK IS CURRENTLY WAITING FOR MEASUREMENTS FROM THE PRESS."));
    }
    EXPECT_FALSE(wizard->isVisible());
    const auto record = savedRecord();
    ASSERT_TRUE(record);
    EXPECT_NE(record, earlier);
    EXPECT_EQ(tasksOf(1).size(), 1u);
    EXPECT_EQ(record->inlineSessionId, key);
    EXPECT_TRUE(incompleteWorkModel()->findInlineMeasurementSessionRecord(key, true));
    EXPECT_FALSE(cancelOrderSent(session));
    // The stored task still names this session, so letting go of it here does not cancel it.
    wizard->data()->setInlineSession(nullptr);
}

// An inline calibration's quit question tells of the press's measurement
// while the session has no reply yet; the saved task keeps the session's key
// unless the user cancelled the session.
TEST_F(CalibrationWizardTest, AnInlineQuitTellsOfTheWaitUntilThePressRepliesAndKeepsTheSessionKey)
{
    // Expected texts are built from one common start, so the cases differ only in the paragraph
    // about the wait. States 0 and 1 show that paragraph, 2 to 6 do not; state 5 is the one whose
    // key is left out of the record.
    const QString intro = "THIS WILL SAVE YOUR WORK AND CLOSE THE WIZARD.\n\nYOU WILL BE GIVEN AN OPTION TO RESUME "
                          "YOUR WORK NEXT TIME YOU OPEN THE WIZARD.";
    const QString waiting = intro
                            + "\n\nTHIS TASK IS CURRENTLY WAITING FOR MEASUREMENTS FROM THE PRESS. THE BADGE ON THE "
                              "PRESS CONFIGURATION WILL SHOW A 'WAITING' ICON UNTIL THE MEASUREMENTS ARRIVE.\n\nDO "
                              "YOU WANT TO CONTINUE?";
    const QString plain = intro + " DO YOU WANT TO CONTINUE?";
    // clang-format off
    const struct { int state; bool waits; bool keepsKey; } cases[] = {
        {0, true, true}, {1, true, true}, {2, false, true}, {3, false, true},
        {4, false, true}, {5, false, false}, {6, false, true},
    };
    // clang-format on
    for (const auto& c : cases) {
        SCOPED_TRACE(c.state);
        const auto wizard = makeWizard(1, true);
        wizard->restart();
        wizard->show();
        const auto session = waitingSession();
        // The state is set before the wizard gets the session, so the quit sees it exactly as the
        // table gives it.
        session->model()->setState(c.state);
        wizard->data()->setInlineSession(session);
        {
            MessageBoxAnswerer answerer(QMessageBox::Yes);
            wizard->quitLater();
            ASSERT_EQ(answerer.texts().size(), 1);
            EXPECT_EQ(answerer.texts()[0], c.waits ? waiting : plain);
            // No is the default button, so a Return pressed without reading does not close the
            // wizard.
            EXPECT_EQ(answerer.defaultButtons().at(0), QMessageBox::No);
        }
        EXPECT_FALSE(wizard->isVisible());
        const auto record = savedRecord();
        ASSERT_TRUE(record);
        EXPECT_TRUE(record->usingInlineSpectro);
        EXPECT_EQ(record->inlineSessionId, c.keepsKey ? session->sessionKey() : std::string());
        wizard->data()->setInlineSession(nullptr);
        // Leaves the next round without a stored task. Otherwise its wizard would find this one,
        // and boxes beyond the quit question could upset the count.
        incompleteWorkModel()->removeIncompleteProfileRecord(configuration("WS-1", 1));
    }
}

// A resumed calibration replaces its configuration's task without asking
// about it; a measurement the press still owes that task is cancelled once
// the new task is stored.
TEST_F(CalibrationWizardTest, AResumedQuitAsksNothingOfTheEarlierTaskAndCancelsItsMeasurementOnceSaved)
{
    // Session and task exist before the wizard is built, the reverse of the tests in which the
    // quit asks about the earlier task.
    const auto session = waitingSession();
    const auto earlier = storeInlineTask(true, 1, session);
    const auto wizard = makeWizard(1, true);
    wizard->data()->setResumedRecord(savedRecord());
    wizard->data()->setInlineMeasurement(true);
    QStringList boxes;
    bool quit = false;
    QTimer poll;
    // execResuming runs its own event loop and returns only when the wizard closes, so the test
    // has to act from inside that loop. This timer handler first clears any modal box and touches
    // the wizard only when none is open.
    QObject::connect(&poll, &QTimer::timeout, [&] {
        // Boxes are noted and answered one per tick. Yes is taken where it exists, else the first
        // button, so a plain notice cannot stall the run.
        if (auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget())) {
            boxes << box->text();
            (box->button(QMessageBox::Yes) ? box->button(QMessageBox::Yes) : box->buttons().value(0))->click();
            return;
        }
        // Waits until the replay is over and the wizard shows. The quit flag makes the rest run
        // once, though the timer keeps firing.
        if (quit || wizard->isResuming() || !wizard->isVisible())
            return;
        quit = true;
        // A run that did not resume, or that stands on another page, is closed at once so that the
        // loop ends. The test then fails on the missing quit question and does not hang.
        if (!wizard->wasResumed() || wizard->currentId() != DigitalPressCalibrateWizard::SelectChartPage)
            return wizard->done(QDialog::Rejected);
        // Posted as an event of its own so that this handler returns first. quitLater blocks in
        // its box, and the timer must be free to fire again to answer that box.
        QTimer::singleShot(0, wizard.get(), [&] { wizard->quitLater(); });
    });
    poll.start(20);
    // Saved on the chart page: the replay stops there at once.
    wizard->execResuming(DigitalPressCalibrateWizard::SelectChartPage, QString(), QString());
    poll.stop();
    ASSERT_TRUE(quit);
    // Of all boxes seen, exactly one is the quit question. The next two filters look for wording
    // about deleting a task, which would mean that the resumed run asked about the task it came
    // from.
    EXPECT_EQ(boxes.filter("THIS WILL SAVE YOUR WORK AND CLOSE THE WIZARD.").size(), 1)
        << boxes.join('\n').toStdString();
    EXPECT_EQ(boxes.filter("WILL BE DELETED").size(), 0) << boxes.join('\n').toStdString();
    EXPECT_EQ(boxes.filter("THIS WILL DELETE").size(), 0) << boxes.join('\n').toStdString();
    const auto tasks = tasksOf(1);
    ASSERT_EQ(tasks.size(), 1u);
    EXPECT_NE(tasks[0], earlier);
    EXPECT_TRUE(cancelOrderSent(session));
}

TEST_F(CalibrationWizardTest, HandHeldWizardNeedsAReadyInstrument)
{
    spectroReady = false;
    // The start gives up with -1 after a single check, before any wizard runs; a running one would
    // block this call.
    EXPECT_EQ(startCalibrationWizard(nullptr, configuration("WS-1", 1), false), -1);
    EXPECT_EQ(spectroChecks, 1);
}

// Proposal, keywords and changed flag come from the same page object. The order of the steps
// matters, because the last check expects the name stored by the final case of the loop.
TEST_F(CalibrationWizardTest, NamePageProposesAUniqueNameAndKeywords)
{
    const auto wizard = makeWizard(1);
    auto* page = dynamic_cast<SelectProfileNamePage*>(wizard->page(104));
    ASSERT_TRUE(page);
    EXPECT_EQ(page->title(), "SELECT PROFILE NAME (TITLE)");
    EXPECT_EQ(page->nameEdit()->objectName(), "ProfileNameEdit");
    EXPECT_EQ(page->descriptionEdit()->objectName(), "DESCRIPTION EDIT");
    EXPECT_EQ(page->keywordsEdit()->objectName(), "KEYWORDS EDIT");
    EXPECT_EQ(page->addKeywordsCheckBox()->objectName(), "ADD KEYWORDS");
    const std::string proposed = page->proposedName();
    // Substrate and ink set joined by a bare comma.
    EXPECT_EQ(proposed, "Gloss Coated,CMYK");
    EXPECT_EQ(page->nameEdit()->text().toStdString(), proposed);
    std::set<std::string> keywords;
    page->keywordsEdit()->keywords(keywords);
    // Keywords come from the texts that describe the configuration, each as an entry of its own,
    // whereas the proposed name joins just two of them.
    EXPECT_EQ(keywords.count("Gloss Coated"), 1u);
    EXPECT_EQ(keywords.count("HDI Rainbow"), 1u);
    EXPECT_EQ(keywords.count("Std"), 1u);

    // Keeping the proposal is no change; a case change is one.
    // clang-format off
    const struct { QString typed; bool changed; } cases[] = {
        {QString::fromStdString(proposed), false},
        {QString::fromStdString(proposed).toLower(), true},
        {QStringLiteral("My press profile"), true},
    };
    // clang-format on
    for (const auto& c : cases) {
        // The changed flag comes from an exact comparison with the proposal: "gloss coated,cmyk"
        // against "Gloss Coated,CMYK" counts as changed. The typed text becomes the profile name
        // either way.
        page->nameEdit()->setText(c.typed);
        ASSERT_TRUE(page->validatePage()) << c.typed.toStdString();
        EXPECT_EQ(wizard->data()->profileName(), c.typed.toStdString());
        EXPECT_EQ(wizard->data()->profileNameChanged(), c.changed) << c.typed.toStdString();
    }

    // Unchecking stores no keywords; checking again brings the text back.
    page->descriptionEdit()->setPlainText("notes");
    // Unchecking disables the edit but leaves its text in place. That is why the stored set is
    // empty while the keywords can return later.
    page->addKeywordsCheckBox()->setChecked(false);
    EXPECT_FALSE(page->keywordsEdit()->isEnabled());
    ASSERT_TRUE(page->validatePage());
    EXPECT_TRUE(wizard->data()->profileKeywords().empty());
    EXPECT_EQ(wizard->data()->profileDescription(), "notes");
    page->addKeywordsCheckBox()->setChecked(true);
    page->keywordsEdit()->keywords(keywords);
    EXPECT_EQ(keywords.count("Gloss Coated"), 1u);

    // A refused name keeps the page and stores nothing.
    MessageBoxAnswerer answerer(QMessageBox::Ok);
    page->nameEdit()->setText(" leading blank");
    // The refusal must come before the data is written: the name in the data is still the one from
    // the loop, not the text with the leading blank.
    EXPECT_FALSE(page->validatePage());
    EXPECT_EQ(answerer.texts().size(), 1);
    EXPECT_EQ(wizard->data()->profileName(), "My press profile");
}

TEST_F(CalibrationWizardTest, ProposedNameWithoutSubstrateUsesTheDefault)
{
    // A configuration without a substrate gets a fixed placeholder in its place, so the name still
    // has both parts around the comma.
    const std::string name = proposedProfileName(configuration("WS-1", 2));
    EXPECT_EQ(name, "<DEFAULT>,CMYK + ORANGE");
    // No ink type, so no keyword for it; equal texts collapse.
    const auto keywords = proposedProfileKeywords(configuration("WS-1", 2));
    const auto c = configuration("WS-1", 2);
    // The expected set is built from the configuration's own display texts and so follows their
    // wording. Being a set, it also drops a text that occurs twice, just as the proposal does.
    std::set<std::string> expected{c->press()->name(), c->inkSetName(), c->substrateDisplayName(),
                                   c->screeningDisplayName()};
    EXPECT_EQ(keywords, expected);
    EXPECT_EQ(proposedProfileKeywords(configuration("WS-1", 1)).count(configuration("WS-1", 1)->inkTypeDisplayName()),
              1u);
}

// Takes off the folder and only the last extension, so "name.with.dots.it8" keeps its inner dots.
// A name without an extension stays whole, and an empty path gives an empty name.
TEST_F(CalibrationWizardTest, ChartFilesNameTheirLayouts)
{
    // clang-format off
    const std::pair<const char*, const char*> cases[] = {
        {"/cms/layouts/chart_a.it8", "chart_a"}, {"chart_b.it8", "chart_b"},
        {"/x/name.with.dots.it8", "name.with.dots"}, {"/x/plain", "plain"}, {"", ""},
    };
    // clang-format on
    for (const auto& [path, layout] : cases)
        EXPECT_EQ(layoutNameOfChart(path), layout) << path;
}

// The two modes part after the print page: hand-held goes from 1 to 2, the first measure page,
// while inline goes from 1 straight to 103, since the press measures the chart. From 103 on both
// follow the same path.
TEST_F(CalibrationWizardTest, PagesLeadToTheirFixedNextPages)
{
    const auto handHeld = makeWizard();
    const auto inlineWizard = makeWizard(1, true);
    // clang-format off
    const struct { DigitalPressCalibrateWizard* wizard; int id; int next; } cases[] = {
        {handHeld.get(), 0, 1}, {handHeld.get(), 1, 2}, {handHeld.get(), 103, 104}, {handHeld.get(), 104, 105},
        {handHeld.get(), 105, 106}, {inlineWizard.get(), 105, 106},
        {inlineWizard.get(), 0, 1}, {inlineWizard.get(), 1, 103}, {inlineWizard.get(), 103, 104},
    };
    // clang-format on
    for (const auto& c : cases)
        EXPECT_EQ(c.wizard->page(c.id)->nextId(), c.next) << c.id;
}

TEST_F(CalibrationWizardTest, SetProfileDialogResumesOrCreatesTheProfile)
{
    std::vector<std::pair<int, bool>> started;
    // Notes the call and returns without running a wizard, which would block accept(). The cms
    // number and the mode are all that the checks need.
    const auto starter = [&](QWidget*, const boost::shared_ptr<DigitalPressCalibrationModel>& c, bool inlineMode) {
        started.emplace_back(c->cmsId(), inlineMode);
        return 0;
    };
    {
        DigitalPressChooseProfileDialog dialog(nullptr, configuration("WS-1", 1));
        // Set before accept(), which calls it. The dialog that is never accepted further down does
        // without a starter.
        dialog.setWizardStarter(starter);
        dialog.setUp();
        EXPECT_EQ(dialog.objectName(), "SET PROFILE");
        EXPECT_FALSE(dialog.findChild<QRadioButton*>("RESUME UNFINISHED PROFILE"));
        dialog.accept();
    }
    ASSERT_EQ(started.size(), 1u);
    EXPECT_EQ(started[0], std::make_pair(1, false));

    auto record = boost::make_shared<IncompleteProfileRecord>(-1, 0, Keywords::DateTime(2026, 5, 6, 0));
    record->digitalPressId = "WS-1";
    record->cmsId = 1;
    record->pageId = 104;
    incompleteWorkModel()->storeIncompleteProfileRecord(configuration("WS-1", 1), record, {});
    {
        // A record of an older version cannot be resumed.
        DigitalPressChooseProfileDialog dialog(nullptr, configuration("WS-1", 1));
        dialog.setUp();
        EXPECT_FALSE(dialog.findChild<QRadioButton*>("RESUME UNFINISHED PROFILE"));
    }
    // The same task again with just the second constructor argument raised from 0 to 1, which is
    // what makes it resumable. It replaces the older record of this configuration.
    record = boost::make_shared<IncompleteProfileRecord>(-1, 1, Keywords::DateTime(2026, 5, 6, 0));
    record->digitalPressId = "WS-1";
    record->cmsId = 1;
    record->pageId = 104;
    incompleteWorkModel()->storeIncompleteProfileRecord(configuration("WS-1", 1), record, {});
    {
        DigitalPressChooseProfileDialog dialog(nullptr, configuration("WS-1", 1));
        dialog.setWizardStarter(starter);
        dialog.setUp();
        auto* resume = dialog.findChild<QRadioButton*>("RESUME UNFINISHED PROFILE");
        ASSERT_TRUE(resume);
        // The resume choice is preselected, so accepting the dialog unchanged continues the saved
        // work.
        EXPECT_TRUE(resume->isChecked());
        dialog.accept();
    }
    ASSERT_EQ(started.size(), 2u);
    // Starting a resume leaves the record in place. It goes when the calibration is finished or
    // stored anew, so a run that is broken off can be resumed again.
    EXPECT_TRUE(savedRecord());
}

// Adds real charts: layout files in a folder of the test's own, their PDF pages, and the measure
// library that reads them. Tests write layouts first and build the wizard after.
class CalibrationChartTest : public CalibrationWizardTest
{
protected:
    void SetUp() override
    {
        CalibrationWizardTest::SetUp();
        // A fatal assertion in SetUp keeps the test body from running, so no test works with a
        // library that did not start.
        ASSERT_EQ(TCMS_MeasureInit(m_library), 0);
        m_layouts = m_dir / "cms" / "layouts";
        fs::create_directories(m_layouts);
        fs::create_directories(m_dir / "pdf");
    }
    void TearDown() override
    {
        // Ended before the base class clears up, in the reverse order of SetUp, so the library is
        // closed while the rest of the fixture still stands.
        TCMS_MeasureEnd();
        CalibrationWizardTest::TearDown();
    }
    // A changeable layout of ink set 2 with its chart and PDF pages.
    void addLayout(const std::string& name, const std::string& gui, const std::string& spectro, bool large,
                   const std::vector<std::string>& pdfs)
    {
        // Writes the settings as "key = value" lines. The gui text is the name offered to the
        // user, spectro decides for which instrument the chart is offered, and highres makes it a
        // large chart.
        std::ofstream settings(m_layouts / (name + ".layout"));
        settings << "gui = " << gui << "\nspectro = " << spectro << "\ninkset = " << TIDB_StandardizeInkSetNumber(2)
                 << "\nhighres = " << (large ? 1 : 0) << "\nreadonly = 0\npdffolder = " << (m_dir / "pdf").string()
                 << "\n";
        for (const std::string& pdf : pdfs) {
            // Every listed PDF gets a single page that carries its own file name as text. Tests
            // that need several pages in a file write over it afterwards, so they must do that
            // after this call.
            settings << "pdf = " << pdf << "\n";
            std::ofstream(m_dir / "pdf" / pdf, std::ios::binary) << onePagePdf(pdf);
        }
        // Three patches, which is where the sample count of 3 comes from. The copy overwrites an
        // existing chart, so a test may add a layout of the same name again with other PDFs.
        chart({{0, 0, 0, 0}, {100, 0, 0, 0}, {0, 100, 0, 0}});
        fs::copy_file(m_dir / "chart.txt", m_layouts / (name + ".it8"), fs::copy_options::overwrite_existing);
    }
    static std::string readText(const fs::path& path)
    {
        // Binary mode keeps the bytes as they are, which matters for PDF content and for comparing
        // a file with what was written to it.
        std::ifstream in(path, std::ios::binary);
        std::stringstream text;
        text << in.rdbuf();
        return text.str();
    }
    static std::vector<std::string> entries(QComboBox* box)
    {
        std::vector<std::string> out;
        for (int i = 0; i < box->count(); ++i)
            out.push_back(box->itemText(i).toStdString());
        return out;
    }
    std::vector<std::string> handedOver() const
    {
        std::vector<std::string> files;
        // Searches below the hot folder too, as the PDFs land in a subfolder. The iterator throws
        // when the hot folder is missing, so a test that empties it also creates it again.
        for (const auto& entry : fs::recursive_directory_iterator(m_hot))
            if (entry.path().extension() == ".pdf")
                files.push_back(entry.path().filename().string());
        // Directory order is not defined; sorting lets tests compare the names by position.
        std::sort(files.begin(), files.end());
        return files;
    }

    // The texts of the page's warnings that show.
    static QString shownWarnings(QWidget& page)
    {
        // Empty when nothing is warned about, and several warnings are joined with a bar, so one
        // search covers them all.
        QStringList texts;
        // The warning widget is no QObject class of its own.
        for (auto* child : page.findChildren<QWidget*>())
            if (auto* warning = dynamic_cast<WarningWidget*>(child); warning && warning->hasWarning())
                texts << warning->label()->text();
        return texts.join(" | ");
    }

    // Set in SetUp. Tests with several cases empty it, or remove a layout, so that the chart page
    // has just the current case's chart to choose.
    fs::path m_layouts;
};

TEST_F(CalibrationChartTest, OffersTheChartsOfTheInkSetAndInstrument)
{
    const std::string meter = Measure::Meter::instance()->meterName();
    addLayout("normal_a", "Chart A", meter, false, {});
    addLayout("large_b", "Chart B", meter, true, {});
    addLayout("generic_c", "Chart C", "Generic", false, {});
    // Matches ink set, instrument and size like the first chart, so only its gui text can keep it
    // off the list. The test would show if that filter were lost.
    addLayout("excluded", DPCSelectOverprintChartPage::kExcludedChart, meter, false, {});
    // clang-format off
    const struct { bool inlineMeasurement; std::vector<std::string> normal, large; } cases[] = {
        {false, {"Chart A"}, {"Chart B"}},
        {true,  {"Chart C"}, {}},
    };
    // clang-format on
    for (const auto& c : cases) {
        // The mode picks the instrument and so the charts: hand-held asks for the connected meter
        // and finds A as normal and B as large, while inline asks for "Generic" and finds C alone.
        const auto wizard = makeWizard(2, c.inlineMeasurement);
        auto* page = dynamic_cast<DPCSelectOverprintChartPage*>(wizard->page(0));
        ASSERT_TRUE(page);
        EXPECT_EQ(page->instrumentName(), c.inlineMeasurement ? "Generic" : meter);
        EXPECT_EQ(page->preview()->size(), QSize(240, 160));
        EXPECT_EQ(page->preview()->isHidden(), c.inlineMeasurement) << "no preview of a chart read inline";
        EXPECT_EQ(page->mainCharts(SelectProfileLayoutPage::NormalChartSize), c.normal);
        EXPECT_EQ(page->mainCharts(SelectProfileLayoutPage::LargeChartSize), c.large);
    }
}

TEST_F(CalibrationChartTest, ChoosingAChartLoadsItsMeasurePages)
{
    const std::string meter = Measure::Meter::instance()->meterName();
    addLayout("large_b", "Chart B", meter, true, {"b1.pdf"});
    const auto wizard = makeWizard(2);
    wizard->restart();
    auto* page = dynamic_cast<DPCSelectOverprintChartPage*>(wizard->page(0));
    ASSERT_TRUE(page);
    // Only a LARGE chart: that size is chosen on entry.
    EXPECT_EQ(entries(page->chartSelector()), std::vector<std::string>({"Chart B"}));
    EXPECT_TRUE(wizard->data()->largeChart());
    const auto data = wizard->data();
    // Entering the page has chosen the chart and loaded its measure model without a click. The
    // print and measure pages depend on that, and validatePage() lets the wizard go on because of
    // it.
    ASSERT_TRUE(data->measureModel());
    EXPECT_EQ(data->chartPath(), (m_layouts / "large_b.it8").string());
    EXPECT_EQ(data->chosenChartPath(), data->chartPath());
    EXPECT_EQ(data->sampleCount(), 3);
    EXPECT_TRUE(page->validatePage());
}

// A sheet refused as blank paper is no measurement of the chart: quitting
// saves the pages that hold the printed chart and leaves out the one that
// reads as bare paper, so the resumed run measures it afresh.
TEST_F(CalibrationChartTest, AQuitLeavesOutAPageRefusedAsBlankPaper)
{
    const std::string meter = Measure::Meter::instance()->meterName();
    addLayout("normal_a", "Chart A", meter, false, {});
    // Used both for the bare sheet and for one patch of the printed one. A printed chart may hold
    // an unprinted patch, so a single paper reading must not make the whole page count as blank.
    const printworld::Lab paper = printworld::blankPaper();
    // clang-format off
    const struct { const char* what; std::vector<printworld::Lab> read; blanksheet::Verdict verdict; unsigned files; } cases[] = {
        {"bare paper",      {paper, paper, paper},                                 blanksheet::Verdict::Refused, 0},
        {"printed chart",   {paper, {55.0, -37.0, -50.0}, {48.0, 74.0, -3.0}},     blanksheet::Verdict::Taken,   1},
    };
    // clang-format on
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const auto wizard = makeWizard(2);
        wizard->restart();
        wizard->show();
        // Two steps from the chart page: id 0 to 1, the print page, and 1 to 2, the first measure
        // page. The loaded chart is what lets the first step pass.
        wizard->next();
        wizard->next();
        ASSERT_EQ(wizard->currentId(), int(DigitalPressCalibrateWizard::FirstMeasurePage));
        const auto model = wizard->data()->measureModel();
        ASSERT_TRUE(model);
        // Builds a measurement file in CGATS form by hand, so the readings reach the model without
        // an instrument. Its set count of 3 has to match the three patches of the layout's chart.
        std::string text = "CGATS.17\nNUMBER_OF_FIELDS 4\nBEGIN_DATA_FORMAT\nSAMPLE_ID\tLAB_L\tLAB_A\tLAB_B\n"
                           "END_DATA_FORMAT\nNUMBER_OF_SETS 3\nBEGIN_DATA\n";
        for (std::size_t i = 0; i < c.read.size(); ++i)
            text += std::to_string(i + 1) + "\t" + std::to_string(c.read[i].L) + "\t" + std::to_string(c.read[i].a)
                    + "\t" + std::to_string(c.read[i].b) + "\n";
        int missing = -1;
        // Loads the readings as page 0 and gives back how many patches were not found. Zero there
        // shows that the sample names, counted from 1, match the chart.
        ASSERT_TRUE(model->loadPageMeasurementsFromCgats(TCgats::FromText(text + "END_DATA\n"), 0, missing, ""));
        ASSERT_EQ(missing, 0);
        // Checked before quitting, so a wrong input shows here and is not mistaken for a mistake
        // in saving.
        ASSERT_EQ(pageSheetVerdict(model, 0), c.verdict);
        MessageBoxAnswerer answerer(QMessageBox::Yes);
        wizard->quitLater();
        EXPECT_FALSE(wizard->isVisible());
        const auto record = savedRecord(2);
        ASSERT_TRUE(record);
        EXPECT_EQ(record->pageId, int(DigitalPressCalibrateWizard::FirstMeasurePage));
        // Both cases save a record on the same page; only the number of measurement files differs.
        // A refused page therefore costs the user that page and not the whole calibration.
        EXPECT_EQ(record->numMeasurementFiles, c.files);
        // Removed so that the second case starts without a stored task and its wizard is not taken
        // for a resume.
        incompleteWorkModel()->removeIncompleteProfileRecord(configuration("WS-1", 2));
    }
}

// The press is handed the length of the chart's printed page: the second
// side of its first PDF file, the first when the output is turned a quarter.
TEST_F(CalibrationChartTest, ChartLengthIsThatOfTheFirstPdfPage)
{
    const std::string meter = Measure::Meter::instance()->meterName();
    // PDF sizes are in points of 1/72 inch and the length is in millimetres: 300 points are about
    // 105.83 mm and 400 points about 141.11 mm. Rotation 1 swaps the sides, so the length becomes
    // the width; rotation 2 is a half turn and leaves the height.
    const double width = 300 * 25.4 / 72, height = 400 * 25.4 / 72;
    // clang-format off
    const struct { std::vector<std::string> pdfs; int rotate; double length; } cases[] = {
        {{"p1.pdf", "p2.pdf"}, 0, height},
        {{"p1.pdf"},           1, width},
        {{"p1.pdf"},           2, height},
        {{},                   0, 0.0},
    };
    // clang-format on
    for (const auto& c : cases) {
        addLayout("normal_a", "Chart A", meter, false, c.pdfs);
        const auto wizard = makeWizard(2);
        // Set before restart(), because the chart page works the length out as it is entered. A
        // chart without PDFs gives 0, not the -1 of data that has seen no chart.
        wizard->data()->printingPreferences()->setFromPress(false, false, false, c.rotate, 0);
        wizard->restart();
        EXPECT_NEAR(wizard->data()->chartLength(), c.length, 1e-6) << c.pdfs.size() << " " << c.rotate;
    }
}

TEST_F(CalibrationChartTest, ResumeSelectsTheSavedChartOrStopsWhenItIsGone)
{
    const std::string meter = Measure::Meter::instance()->meterName();
    addLayout("normal_a", "Chart A", meter, false, {});
    addLayout("large_b", "Chart B", meter, true, {});
    const auto wizard = makeWizard(2);
    wizard->restart();
    auto* page = dynamic_cast<DPCSelectOverprintChartPage*>(wizard->page(0));
    ASSERT_TRUE(page);
    auto record = boost::make_shared<IncompleteProfileRecord>(-1, 1, Keywords::DateTime(2026, 5, 6, 0));
    record->pageId = 103;
    record->chartName = (m_layouts / "large_b.it8").string();
    record->chartSize = true;
    wizard->data()->setResumedRecord(record);
    // Deciding about the resume also does the work: it selects the saved chart, large size
    // included, and loads its path. Saved page 103 lies beyond page 0, so the replay may go on.
    EXPECT_TRUE(page->autoAdvanceOnResume());
    EXPECT_EQ(page->chartSelector()->currentText(), "Chart B");
    EXPECT_EQ(wizard->data()->chartPath(), record->chartName);

    record->chartName = (m_layouts / "gone.it8").string();
    // The saved page is still a later one, yet the replay stops, since later pages cannot work
    // without the chart. The message names the layout without folder and extension, "gone" for
    // gone.it8.
    EXPECT_FALSE(page->autoAdvanceOnResume());
    EXPECT_EQ(page->errorMessage(), "CHART IS NOT AVAILABLE: 'gone'");
}

// A calibration quit on the measure page of a chart of the strip instrument
// and resumed with a table instrument connected: the resume finds that
// chart, stops on the page it was quit on, and quitting again keeps the
// strip instrument in the record.
TEST_F(CalibrationChartTest, AResumedCalibrationMeasuresTheChartOfTheInstrumentItRecorded)
{
    const std::string strip = Measure::Meter::meterName(Measure::Meter::Strip);
    addLayout("strip_a", "Chart A", strip, false, {"a1.pdf"});
    // A second chart for the connected instrument. A resume that went by the connected instrument
    // would find this one and miss the recorded chart.
    addLayout("table_b", "Chart B", Measure::Meter::meterName(Measure::Meter::Table), false, {"b1.pdf"});
    // Scope guard for the simulated instrument. The destructor puts the setting back even when an
    // assertion leaves the test early, so later tests do not meet a table instrument.
    struct Connected
    {
        explicit Connected(int type)
        {
            Measure::Meter::instance()->setDummy(type);
            // The new type takes effect with a reconnect, so both the constructor and the
            // destructor reconnect after setting it.
            Measure::Meter::instance()->reconnect(true);
        }
        ~Connected()
        {
            Measure::Meter::instance()->setDummy(0);
            Measure::Meter::instance()->reconnect(true);
        }
    } table(Measure::Meter::Table);
    ASSERT_EQ(Measure::Meter::instance()->meterType(), int(Measure::Meter::Table));
    auto saved = boost::make_shared<IncompleteProfileRecord>(-1, 1, Keywords::DateTime(2026, 5, 6, 0));
    saved->digitalPressId = "WS-1";
    saved->cmsId = 2;
    saved->pageId = DigitalPressCalibrateWizard::FirstMeasurePage;
    saved->chartName = (m_layouts / "strip_a.it8").string();
    saved->spectroName = strip;
    saved->strategyInkSet = 2;
    incompleteWorkModel()->storeIncompleteProfileRecord(configuration("WS-1", 2), saved, {});

    const auto wizard = makeWizard(2);
    wizard->data()->setResumedRecord(savedRecord(2));
    int landed = -1;
    std::string chart;
    QStringList boxes;
    QTimer poll;
    // Works from inside execResuming's event loop. Questions that offer to continue get Yes, any
    // other box is dismissed, and all texts are kept so that a failure can show them.
    QObject::connect(&poll, &QTimer::timeout, [&] {
        if (auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget())) {
            boxes << box->text();
            if (box->text().contains("DO YOU WANT TO CONTINUE?") && box->button(QMessageBox::Yes))
                box->button(QMessageBox::Yes)->click();
            else
                box->reject();
            return;
        }
        // The landing page is taken once, after the replay has ended. During the replay the
        // current page is still changing and would give a wrong answer.
        if (landed >= 0 || wizard->isResuming() || !wizard->isVisible())
            return;
        landed = wizard->currentId();
        chart = wizard->data()->chartPath();
        // On the expected page the run is quit from an event of its own, leaving the timer free to
        // answer the quit question. Elsewhere the wizard is closed, so the test cannot hang.
        if (landed == DigitalPressCalibrateWizard::FirstMeasurePage)
            QTimer::singleShot(0, wizard.get(), [&] { wizard->quitLater(); });
        else
            wizard->done(QDialog::Rejected);
    });
    poll.start(20);
    wizard->execResuming(saved->pageId, QString(), QString());
    poll.stop();
    EXPECT_EQ(landed, int(DigitalPressCalibrateWizard::FirstMeasurePage)) << boxes.join('\n').toStdString();
    EXPECT_EQ(chart, saved->chartName);
    EXPECT_EQ(boxes.filter("CHART IS NOT AVAILABLE").size(), 0) << boxes.join('\n').toStdString();
    const auto record = savedRecord(2);
    ASSERT_TRUE(record);
    EXPECT_EQ(record->chartName, saved->chartName);
    // The table instrument was connected when this record was written. Taking its name would make
    // the next resume look for the chart under the wrong instrument.
    EXPECT_EQ(record->spectroName, strip);
}

TEST_F(CalibrationChartTest, PrintHandsCopiesOfTheSelectedPagesToTheHotFolder)
{
    const std::string meter = Measure::Meter::instance()->meterName();
    addLayout("chart_p", "Chart P", meter, false, {"p1.pdf", "p2.pdf"});
    const auto wizard = makeWizard(2);
    wizard->restart();
    auto* print = dynamic_cast<DPCPrintOverprintChartPage*>(wizard->page(1));
    ASSERT_TRUE(print);
    ASSERT_FALSE(wizard->data()->chartPath().empty());
    // Mode 1 prints the chosen pages and mode 0 all of them. The numbers count from 0 while the
    // text counts from 1, so {1} and "2" both mean the second page.
    wizard->data()->printingPreferences()->setMode(1);
    wizard->data()->printingPreferences()->setValues({1}, "2");
    ASSERT_TRUE(print->printChart(nullptr));
    const auto first = handedOver();
    ASSERT_EQ(first.size(), 1u);
    // The layout keeps its own files.
    EXPECT_TRUE(fs::exists(m_dir / "pdf" / "p1.pdf"));
    EXPECT_TRUE(fs::exists(m_dir / "pdf" / "p2.pdf"));

    std::string error;
    // Emptied between the two prints, so that the count below holds only the second print's files.
    fs::remove_all(m_hot);
    fs::create_directories(m_hot);
    wizard->data()->printingPreferences()->setMode(0);
    wizard->data()->printingPreferences()->setValues({}, "");
    print->print(nullptr, error);
    EXPECT_EQ(error, "");
    // All pages go as one file.
    EXPECT_EQ(handedOver().size(), 1u);
}

// By keys alone, after Next onto it from the chart's page: the print page
// opens on its print button, not on Next; Space hands the chart to the
// press, a Return pressed meanwhile neither goes on nor prints again, and
// once it went, Return goes on.
TEST_F(CalibrationChartTest, ByKeysThePrintPageOpensOnItsPrintButtonAndReturnGoesOnOnceItPrinted)
{
    const std::string meter = Measure::Meter::instance()->meterName();
    addLayout("chart_k", "Chart K", meter, false, {"k1.pdf"});
    const auto wizard = makeWizard(2);
    wizard->show();
    // Qt gives the keyboard focus only within an active window; without this the key presses would
    // reach no widget.
    QApplication::setActiveWindow(wizard.get());
    wizard->restart();
    // Lets the pending show, activation and focus events run, since a page settles its focus after
    // it is entered. The same wait follows each page change below.
    processEventsFor(30);
    ASSERT_EQ(wizard->currentId(), 0);
    wizard->button(QWizard::NextButton)->setFocus(Qt::OtherFocusReason);
    KeyPresses::pressKeyIn(*wizard, Qt::Key_Return);
    processEventsFor(30);
    ASSERT_EQ(wizard->currentId(), 1);
    auto* print = dynamic_cast<DPCPrintOverprintChartPage*>(wizard->page(1));
    ASSERT_TRUE(print);
    auto* widget = dynamic_cast<SimplePrintWidget*>(print->printWidget());
    ASSERT_TRUE(widget);
    ASSERT_EQ(KeyPresses::keyboardOf(*wizard), widget->printButton());

    // Holds the real print while the keys are pressed: Space starts it and Return comes while it
    // is still sending. The lambda passes the work on to the page, so a real hand-over takes
    // place.
    const KeyPresses::PrintByKeys keys = KeyPresses::spaceThenReturnWhileSending(
        *wizard, *widget, *print->printOnlyImplementation(),
        [&](Progress* progress, std::string& error) { print->print(progress, error); });
    EXPECT_TRUE(keys.busyMeanwhile);
    // Return during the sending must not start a second print. The single file in the hot folder
    // shows the same from the press's side.
    EXPECT_EQ(keys.prints(), 1);
    EXPECT_EQ(handedOver().size(), 1u);
    EXPECT_EQ(wizard->currentId(), 1);
    // When the print is done the focus moves from the print button to Next. That is why the Return
    // that follows goes on and does not print again.
    EXPECT_EQ(KeyPresses::keyboardOf(*wizard), wizard->button(QWizard::NextButton));
    KeyPresses::pressKeyIn(*wizard, Qt::Key_Return);
    processEventsFor(30);
    EXPECT_EQ(wizard->currentId(), print->nextId());
    EXPECT_EQ(keys.prints(), 1);
}

// A print of all pages merges the chart's files into one, "profiling_chart",
// and moves that into the hot folder, the layout keeping its own files; a
// chart of several files goes with one page a sheet for that job only, a
// chart of one file as it is; the press prints the merged chart.
TEST_F(CalibrationChartTest, APrintOfAllPagesSendsTheChartMergedIntoOneFile)
{
    const std::string meter = Measure::Meter::instance()->meterName();
    // The merged file's name gets a date and a time after a blank, so the test matches the form
    // and not a fixed name.
    const QRegularExpression merged("^profiling_chart \\d{4}-\\d\\d-\\d\\d_\\d\\d-\\d\\d-\\d\\d\\.pdf$");
    // clang-format off
    const struct { const char* what; std::vector<std::string> pdfs; const char* sheetLayout; } cases[] = {
        {"a chart of one file",    {"m1.pdf"},                     "enabled=\"0\" first=\"0\" second=\"0\""},
        {"a chart of three files", {"m1.pdf", "m2.pdf", "m3.pdf"}, "enabled=\"1\" first=\"0\" second=\"0\""},
    };
    // clang-format on
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // Both cases use the same layout name, so the folders are emptied to keep the first case's
        // files from being chosen or counted in the second.
        fs::remove_all(m_layouts);
        fs::create_directories(m_layouts);
        fs::remove_all(m_hot);
        fs::create_directories(m_hot);
        addLayout("chart_m", "Chart M", meter, false, c.pdfs);
        const auto wizard = makeWizard(2);
        wizard->restart();
        auto* print = dynamic_cast<DPCPrintOverprintChartPage*>(wizard->page(1));
        ASSERT_TRUE(print);
        const auto prefs = wizard->data()->printingPreferences();
        prefs->setMode(0);
        prefs->setValues({}, "");
        std::string error;
        print->print(nullptr, error);
        EXPECT_EQ(error, "");
        const auto files = handedOver();
        ASSERT_EQ(files.size(), 1u);
        EXPECT_TRUE(merged.match(QString::fromStdString(files[0])).hasMatch()) << files[0];
        const fs::path sent = fs::path(m_hot) / "pdf" / files[0];
        // Has the qpdf tool read the merged file; exit code 0 means it found no errors. The quotes
        // are needed because the file name contains a blank.
        EXPECT_EQ(std::system(("qpdf --check '" + sent.string() + "' >/dev/null 2>&1").c_str()), 0);
        int pages = 0;
        double width = 0.0, height = 0.0;
        ASSERT_EQ(TCMS_ChartFileGetSize(sent.string().c_str(), &pages, &width, &height), 0);
        // Each source file has one page, so three files must give three pages. A merge that
        // dropped a file would show here.
        EXPECT_EQ(pages, int(c.pdfs.size()));
        // The job ticket lies beside the PDF under the same base name. The extension is changed on
        // a copy of the path, so sent itself keeps pointing to the PDF.
        const std::string ticket = readText(fs::path(sent).replace_extension(".xml"));
        EXPECT_NE(ticket.find("<StepAndRepeat " + std::string(c.sheetLayout)), std::string::npos) << ticket;
        EXPECT_NE(ticket.find("name=\"chart_m\""), std::string::npos) << ticket;
        // The sheet layout was this job's alone.
        EXPECT_FALSE(prefs->offsets());
        // The layout keeps its files; the merged file was moved, not copied.
        for (const auto& pdf : c.pdfs)
            EXPECT_TRUE(fs::exists(m_dir / "pdf" / pdf)) << pdf;
        EXPECT_FALSE(fs::exists(fs::path(programTempFolder()) / "profiling_chart.pdf"));
        // The press printed the chart: its reference went beside the file.
        EXPECT_TRUE(fs::exists(fs::path(sent).replace_extension(".it8")));
        EXPECT_TRUE(printworld::World().latestSheet("chart_m"));
    }
}

// Other instances of the program merge their charts in the same temporary
// folder: a print hands over its own merge, leaves another's file there as
// it was, and leaves nothing of its own behind.
TEST_F(CalibrationChartTest, APrintHandsOverItsOwnMergeAndLeavesAnotherInstancesAlone)
{
    const std::string meter = Measure::Meter::instance()->meterName();
    addLayout("chart_o", "Chart O", meter, false, {"o1.pdf", "o2.pdf"});
    const fs::path temporary = programTempFolder();
    ASSERT_FALSE(temporary.empty());
    const fs::path others = temporary / "profiling_chart.pdf";
    const std::string theirs = "the merge of another instance, not yet handed over";
    // Plants a file under the plain merge name, as a second running instance would leave it. The
    // text is no PDF, so sending this file by mistake would fail the page count below.
    std::ofstream(others, std::ios::binary | std::ios::trunc) << theirs;
    const auto namesIn = [](const fs::path& folder) {
        std::set<std::string> names;
        for (const fs::directory_entry& e : fs::directory_iterator(folder))
            names.insert(e.path().filename().string());
        return names;
    };
    // Compared with the listing after the print, this covers both sides: nothing of this print is
    // left behind and nothing that was there is removed.
    const std::set<std::string> before = namesIn(temporary);
    const auto wizard = makeWizard(2);
    wizard->restart();
    auto* print = dynamic_cast<DPCPrintOverprintChartPage*>(wizard->page(1));
    ASSERT_TRUE(print);
    wizard->data()->printingPreferences()->setMode(0);
    wizard->data()->printingPreferences()->setValues({}, "");
    std::string error;
    print->print(nullptr, error);
    EXPECT_EQ(error, "");
    const auto files = handedOver();
    ASSERT_EQ(files.size(), 1u);
    int pages = 0;
    double width = 0.0, height = 0.0;
    ASSERT_EQ(TCMS_ChartFileGetSize((fs::path(m_hot) / "pdf" / files[0]).string().c_str(), &pages, &width, &height), 0);
    EXPECT_EQ(pages, 2);
    EXPECT_EQ(readText(others), theirs);
    EXPECT_EQ(namesIn(temporary), before);
    EXPECT_TRUE(printworld::World().latestSheet("chart_o"));
    fs::remove(others);
}

// Files that cannot be merged send nothing: the chart is told as not handed
// over, and the sheet layout stays as it was.
TEST_F(CalibrationChartTest, AChartWhoseFilesCannotBeMergedSendsNothing)
{
    const std::string meter = Measure::Meter::instance()->meterName();
    addLayout("chart_x", "Chart X", meter, false, {"x1.pdf", "x2.pdf"});
    // Written after the layout, so it replaces a valid page. The first file stays a good PDF,
    // which shows that one bad file is enough to stop the whole hand-over.
    std::ofstream(m_dir / "pdf" / "x2.pdf", std::ios::trunc) << "no PDF file";
    const auto wizard = makeWizard(2);
    wizard->restart();
    auto* print = dynamic_cast<DPCPrintOverprintChartPage*>(wizard->page(1));
    ASSERT_TRUE(print);
    Progress progress;
    std::string error;
    print->print(&progress, error);
    // A failed merge is told through the error text and not by an exception, unlike a missing hot
    // folder. The progress still reaches 100, so a display that waits for the end is released.
    EXPECT_EQ(error, localizeKey("FILES ALREADY EXIST IN THE HOTFOLDER"));
    EXPECT_EQ(progress.value(), 100);
    EXPECT_TRUE(handedOver().empty());
    EXPECT_FALSE(wizard->data()->printingPreferences()->offsets());
}

// A copy the hand-over cannot make is told in its own words, then with the
// folder and what to do.
TEST_F(CalibrationChartTest, AFailedCopyIsToldInItsOwnWordsThenWithTheFolder)
{
    const std::string meter = Measure::Meter::instance()->meterName();
    addLayout("chart_c", "Chart C", meter, false, {"c1.pdf"});
    const auto wizard = makeWizard(2);
    wizard->restart();
    auto* print = dynamic_cast<DPCPrintOverprintChartPage*>(wizard->page(1));
    ASSERT_TRUE(print);
    fs::remove_all(fs::path(m_hot) / "pdf");
    // A plain file takes the name of the subfolder the PDFs go into, so that folder can neither be
    // used nor made. The hot folder itself exists, which sets this case apart from an unreachable
    // one.
    std::ofstream(fs::path(m_hot) / "pdf") << "in the way";
    std::string error;
    try {
        print->print(nullptr, error);
        // Reached only when the print did not throw; without it the test would pass silently in
        // that case.
        ADD_FAILURE() << "the chart went into a folder that cannot be made";
    } catch (const std::runtime_error& e) {
        EXPECT_EQ(std::string(e.what()),
                  "Error copying file. "
                      + localizeReplace1("THE CHART COULD NOT BE PUT INTO THE HOT FOLDER %1 OF THE PRESS.",
                                         {"%1", fs::path(m_hot).string()}, std::string()));
    }
}

// A hot folder the press's front end does not serve is named to the user.
TEST_F(CalibrationChartTest, APrintToAHotFolderThatIsNotThereSaysWhichFolder)
{
    const std::string meter = Measure::Meter::instance()->meterName();
    addLayout("chart_p", "Chart P", meter, false, {"p1.pdf"});
    const auto wizard = makeWizard(2);
    wizard->restart();
    auto* print = dynamic_cast<DPCPrintOverprintChartPage*>(wizard->page(1));
    ASSERT_TRUE(print);
    // The whole hot folder goes, and the print must refuse and not create it: a folder that nobody
    // reads would swallow the chart without a word.
    fs::remove_all(m_hot);
    std::string error;
    try {
        print->print(nullptr, error);
        ADD_FAILURE() << "printed into a hot folder that is not there";
    } catch (const std::runtime_error& e) {
        EXPECT_EQ(std::string(e.what()), "Hotfolder does not exist. "
                                             + localizeReplace1("THE HOT FOLDER %1 OF THE PRESS CANNOT BE REACHED.",
                                                                {"%1", fs::path(m_hot).string()}, std::string()));
    }
}

// A chart whose print file the layout does not record, or records but is
// gone, is told on the print page before any print, and its print sends
// nothing and says why; a chart with its file prints as before.
TEST_F(CalibrationChartTest, AChartWithoutItsPrintFileIsToldBeforeThePrint)
{
    const std::string meter = Measure::Meter::instance()->meterName();
    // clang-format off
    const struct { const char* what; std::vector<std::string> pdfs; bool removeFile; bool printable; } cases[] = {
        {"no print file recorded",         {},         false, false},
        {"the recorded print file is gone", {"n1.pdf"}, true,  false},
        {"one of two print files is gone",  {"n1.pdf", "n2.pdf"}, true, false},
        {"its print file is there",         {"n1.pdf"}, false, true},
    };
    // clang-format on
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        fs::remove_all(m_layouts);
        fs::create_directories(m_layouts);
        fs::remove_all(m_hot);
        fs::create_directories(m_hot);
        addLayout("chart_n", "Chart N", meter, false, c.pdfs);
        // Removes the last file, so in the case with two files the first is still there. A chart
        // counts as printable only with all of its files.
        if (c.removeFile)
            fs::remove(m_dir / "pdf" / c.pdfs.back());
        const auto wizard = makeWizard(2);
        wizard->restart();
        auto* print = dynamic_cast<DPCPrintOverprintChartPage*>(wizard->page(1));
        ASSERT_TRUE(print);
        // Called directly, as the wizard is still on the chart page. This runs the page's check of
        // the print files, which sets the warning and disables the print widget.
        print->initializePage();
        const std::string told =
            localizeReplace1("THE OVERPRINT CHART '%1' HAS NO PRINT FILE.", {"%1", "Chart N"}, std::string());
        EXPECT_EQ(print->hasWarning(), !c.printable);
        EXPECT_EQ(shownWarnings(*print).contains(QString::fromStdString(told)), !c.printable)
            << shownWarnings(*print).toStdString();
        ASSERT_TRUE(print->printWidget());
        EXPECT_EQ(print->printWidget()->isEnabled(), c.printable);

        std::string error;
        if (c.printable) {
            print->print(nullptr, error);
            EXPECT_EQ(error, "");
            EXPECT_EQ(handedOver().size(), 1u);
            continue;
        }
        try {
            print->print(nullptr, error);
            ADD_FAILURE() << "a chart without its print file printed";
        } catch (const std::runtime_error& e) {
            // The print repeats the check for itself and gives the same text as the warning, so a
            // caller that ignores the disabled widget still sends nothing.
            EXPECT_EQ(std::string(e.what()), told);
        }
        EXPECT_TRUE(handedOver().empty());
    }
}

// A page selection that holds no page of the chart sends nothing, and the
// print says so in place of the chart having gone to the press; a selection
// of its last page sends that page.
TEST_F(CalibrationChartTest, APageSelectionWithoutAPageOfTheChartSendsNothingAndSaysSo)
{
    const std::string meter = Measure::Meter::instance()->meterName();
    addLayout("chart_p", "Chart P", meter, false, {"p1.pdf", "p2.pdf"});
    const auto wizard = makeWizard(2);
    wizard->restart();
    auto* print = dynamic_cast<DPCPrintOverprintChartPage*>(wizard->page(1));
    ASSERT_TRUE(print);
    print->initializePage();
    const QString nothing = QString::fromStdString(localizeReplace1(
        "NO PAGE CHOSEN IN THE PRINT SETTINGS IS A PAGE OF THE CHART '%1'.", {"%1", "Chart P"}, std::string()));
    // clang-format off
    const struct { std::vector<std::int32_t> pages; std::vector<std::string> sent; bool told; } cases[] = {
        {{2},     {},         true},
        {{5, 7},  {},         true},
        {{1},     {"p2 "},    false},
        {{2, 1},  {"p2 "},    false},
    };
    // clang-format on
    for (const auto& c : cases) {
        SCOPED_TRACE(::testing::PrintToString(c.pages));
        fs::remove_all(m_hot);
        fs::create_directories(m_hot);
        wizard->data()->printingPreferences()->setMode(1);
        wizard->data()->printingPreferences()->setValues(c.pages, "");
        // Printed as the user prints: the page's print button.
        auto* widget = dynamic_cast<SimplePrintWidget*>(print->printWidget());
        ASSERT_TRUE(widget);
        widget->printButton()->click();
        // The click returns before the print is over, so the test keeps events running until the
        // widget is idle. Reading the text sooner would show the state during the print.
        waitUntil([&] { return !widget->busy(); }, 60000);
        const QString shown = widget->warningWidget()->label()->text();
        EXPECT_EQ(widget->warningWidget()->hasWarning(), c.told) << shown.toStdString();
        EXPECT_EQ(shown == nothing, c.told) << shown.toStdString();
        EXPECT_EQ(shown == translateToQString("THE CHART WENT TO THE PRESS."), !c.told) << shown.toStdString();
        const auto files = handedOver();
        // A fatal check, because the loop below uses the same index for both lists.
        ASSERT_EQ(files.size(), c.sent.size()) << ::testing::PrintToString(files);
        for (std::size_t i = 0; i < files.size(); ++i)
            EXPECT_EQ(files[i].rfind(c.sent[i], 0), 0u) << files[i];
    }
}

// Pages chosen in the print settings and what goes to the press: the files
// handed over (by the start of their names) and the sheets they carry.
struct PagesSentCase
{
    // Counted from 0 across the whole chart; the order given does not matter to the checks.
    std::vector<std::int32_t> pages;
    // Starts of the file names in sorted order, since they are compared with the sorted list of
    // files found. The closing blank in each ends the name proper before what follows it.
    std::vector<std::string> sent;
    // The sheets that must be found. Any other text of the chart must be absent, so a wrong page
    // is noticed as well as a missing one.
    std::vector<std::string> texts;
};

// The chart's print files, each merged from one-page sheets of the texts.
void writeChartFiles(const fs::path& folder, const fs::path& sheetFolder,
                     const std::vector<std::pair<std::string, std::vector<std::string>>>& files)
{
    for (const auto& [file, texts] : files) {
        std::vector<std::string> sheets;
        for (const std::string& text : texts) {
            // The single sheets go into their own folder, so the chart's PDF folder gets no files
            // besides the chart's.
            sheets.push_back((sheetFolder / (text + ".pdf")).string());
            std::ofstream(sheets.back(), std::ios::binary) << onePagePdf(text);
        }
        // The file stream above is closed by then, so the merge reads finished sheets. A fatal
        // assertion leaves only this function, which is why it has to return void; the calling
        // test goes on.
        ASSERT_EQ(TCMS_ChartMakeMergedPdf((folder / file).c_str(), sheets, nullptr), 0) << file;
    }
}

// Shares one checking routine between charts whose pages are spread over their files in different
// ways. The layout has to be complete on disk before the routine runs, as it builds its own
// wizard.
class CalibrationPagesSentTest : public CalibrationChartTest
{
protected:
    // Prints each case's pages with the print button and checks the files
    // handed over, one page each, and the sheets they carry among all.
    void expectPagesSent(const std::string& chartTitle, const std::vector<PagesSentCase>& cases,
                         const std::vector<std::string>& allTexts, const std::vector<std::string>& chartFiles)
    {
        // One wizard serves all cases; mode and pages are set anew and the hot folder is emptied
        // each time, so no case sees the one before it.
        const auto wizard = makeWizard(2);
        wizard->restart();
        auto* print = dynamic_cast<DPCPrintOverprintChartPage*>(wizard->page(1));
        ASSERT_TRUE(print);
        print->initializePage();
        const QString nothing = QString::fromStdString(localizeReplace1(
            "NO PAGE CHOSEN IN THE PRINT SETTINGS IS A PAGE OF THE CHART '%1'.", {"%1", chartTitle}, std::string()));
        for (const auto& c : cases) {
            SCOPED_TRACE(::testing::PrintToString(c.pages));
            fs::remove_all(m_hot);
            fs::create_directories(m_hot);
            wizard->data()->printingPreferences()->setMode(1);
            wizard->data()->printingPreferences()->setValues(c.pages, "");
            auto* widget = dynamic_cast<SimplePrintWidget*>(print->printWidget());
            ASSERT_TRUE(widget);
            widget->printButton()->click();
            waitUntil([&] { return !widget->busy(); }, 60000);
            const QString shown = widget->warningWidget()->label()->text();
            EXPECT_EQ(shown == nothing, c.sent.empty()) << shown.toStdString();
            EXPECT_EQ(shown == translateToQString("THE CHART WENT TO THE PRESS."), !c.sent.empty())
                << shown.toStdString();
            const auto files = handedOver();
            ASSERT_EQ(files.size(), c.sent.size()) << ::testing::PrintToString(files);
            std::string texts;
            for (std::size_t i = 0; i < files.size(); ++i) {
                EXPECT_EQ(files[i].rfind(c.sent[i], 0), 0u) << files[i];
                // The list holds bare names, so the file is looked up again to get its path. The
                // contents of all files are joined, and the search for sheets runs over the whole
                // hand-over.
                for (const auto& entry : fs::recursive_directory_iterator(m_hot))
                    if (entry.path().filename() == files[i]) {
                        int pages = 0;
                        double width = 0.0, height = 0.0;
                        ASSERT_EQ(TCMS_ChartFileGetSize(entry.path().c_str(), &pages, &width, &height), 0);
                        EXPECT_EQ(pages, 1) << files[i];
                        texts += readText(entry.path());
                    }
            }
            for (const std::string& text : allTexts) {
                const bool chosen = std::find(c.texts.begin(), c.texts.end(), text) != c.texts.end();
                // A PDF writes a text string in parentheses, so the search for "(sheet-one)" finds
                // the complete text and no part of a longer one. It expects a hit for chosen
                // sheets and none for the others.
                EXPECT_EQ(texts.find("(" + text + ")") != std::string::npos, chosen) << text;
            }
            for (const std::string& file : chartFiles)
                EXPECT_TRUE(fs::exists(m_dir / "pdf" / file)) << file;
        }
    }
};

// A chart of one file of several pages: the page chosen is the page that
// goes to the press, cut from the chart's file; the layout keeps its file.
TEST_F(CalibrationPagesSentTest, APageChosenOfAChartFileOfSeveralPagesIsThePageSent)
{
    const std::string meter = Measure::Meter::instance()->meterName();
    addLayout("chart_3", "Chart Three", meter, false, {"three.pdf"});
    // Follows addLayout on purpose: that call wrote a one-page three.pdf, and this one puts the
    // merged file of three pages in its place.
    writeChartFiles(m_dir / "pdf", m_dir, {{"three.pdf", {"sheet-one", "sheet-two", "sheet-three"}}});
    // clang-format off
    expectPagesSent("Chart Three", {
        {{1},    {"three (page 2) "},                      {"sheet-two"}},
        {{0},    {"three (page 1) "},                      {"sheet-one"}},
        {{2, 0}, {"three (page 1) ", "three (page 3) "},   {"sheet-one", "sheet-three"}},
        {{3},    {},                                       {}},
    }, {"sheet-one", "sheet-two", "sheet-three"}, {"three.pdf"});
    // clang-format on
}

// A chart of several files of several pages each: the chart's pages run on
// from one file to the next, and a page chosen is cut from the file that
// holds it at its place there.
TEST_F(CalibrationPagesSentTest, APageChosenOfAChartOfSeveralMultiPageFilesIsCutFromItsFile)
{
    // The page number in a sent file's name counts through the whole chart, from 1. Page index 3
    // lies past the two pages of first.pdf, so it is index 3 - 2 = 1 of second.pdf, "second-two",
    // and is named "second (page 4) ".
    const std::string meter = Measure::Meter::instance()->meterName();
    addLayout("chart_5", "Chart Five", meter, false, {"first.pdf", "second.pdf"});
    writeChartFiles(
        m_dir / "pdf", m_dir,
        {{"first.pdf", {"first-one", "first-two"}}, {"second.pdf", {"second-one", "second-two", "second-three"}}});
    // clang-format off
    expectPagesSent("Chart Five", {
        {{0},       {"first (page 1) "},                        {"first-one"}},
        {{1},       {"first (page 2) "},                        {"first-two"}},
        {{2},       {"second (page 3) "},                       {"second-one"}},
        {{3, 1},    {"first (page 2) ", "second (page 4) "},    {"first-two", "second-two"}},
        {{4},       {"second (page 5) "},                       {"second-three"}},
        {{5},       {},                                         {}},
    }, {"first-one", "first-two", "second-one", "second-two", "second-three"}, {"first.pdf", "second.pdf"});
    // clang-format on
}

// A page chosen goes with the reference of that page beside it: the press
// prints that page's patches alone, the print world records the sheet of
// that page, and measuring the page reads it; the other pages read as they
// were printed before. So for a chart of one file of several pages (the page
// cut from it) and for a chart of a file a page.
TEST_F(CalibrationChartTest, APageChosenIsPrintedAsThatPagesSheetAndMeasuredFromIt)
{
    const std::string meter = Measure::Meter::instance()->meterName();
    // Six patches, two a page.
    const std::string reference =
        "CGATS.17\nKEYWORD \"PATCHES_PER_PAGE\"\nPATCHES_PER_PAGE 2\nNUMBER_OF_FIELDS 5\nNUMBER_OF_SETS 6\n"
        "BEGIN_DATA_FORMAT\nSAMPLE_ID\tCMYK_C\tCMYK_M\tCMYK_Y\tCMYK_K\nEND_DATA_FORMAT\n"
        "BEGIN_DATA\n1\t0\t0\t0\t0\n2\t100\t0\t0\t0\n3\t0\t100\t0\t0\n4\t0\t0\t100\t0\n"
        "5\t0\t0\t0\t100\n6\t50\t50\t0\t0\nEND_DATA\n";
    // clang-format off
    const struct { const char* layout; const char* gui; std::vector<std::string> pdfs; const char* sent; } cases[] = {
        {"chart_3", "Chart Three", {"three.pdf"},                   "three (page 2) "},
        {"chart_f", "Chart Files", {"f1.pdf", "f2.pdf", "f3.pdf"}, "f2 "},
    };
    // clang-format on
    for (const auto& c : cases) {
        SCOPED_TRACE(c.layout);
        addLayout(c.layout, c.gui, meter, false, c.pdfs);
        // Only the chart with a single file needs its PDF rebuilt with three pages; the other
        // already has one page per file. The reference divides the six patches alike for both: 1
        // and 2, 3 and 4, 5 and 6.
        if (c.pdfs.size() == 1) {
            std::vector<std::string> sheets;
            for (const char* text : {"sheet-one", "sheet-two", "sheet-three"}) {
                sheets.push_back((m_dir / (std::string(text) + ".pdf")).string());
                std::ofstream(sheets.back(), std::ios::binary) << onePagePdf(text);
            }
            ASSERT_EQ(TCMS_ChartMakeMergedPdf((m_dir / "pdf" / c.pdfs[0]).c_str(), sheets, nullptr), 0);
        }
        // Replaces the three-patch chart that addLayout wrote. It has to happen before the wizard
        // enters its chart page, which reads this file.
        std::ofstream(m_layouts / (std::string(c.layout) + ".it8"), std::ios::trunc) << reference;
        const auto wizard = makeWizard(2);
        wizard->restart();
        auto* print = dynamic_cast<DPCPrintOverprintChartPage*>(wizard->page(1));
        ASSERT_TRUE(print);
        ASSERT_EQ(wizard->data()->chartPath().find(c.layout) != std::string::npos, true) << wizard->data()->chartPath();
        fs::remove_all(m_hot);
        fs::create_directories(m_hot);
        const auto prefs = wizard->data()->printingPreferences();

        // The whole chart first, then page 2 alone.
        prefs->setMode(0);
        prefs->setValues({}, "");
        ASSERT_TRUE(print->printChart(nullptr));
        prefs->setMode(1);
        prefs->setValues({1}, "2");
        ASSERT_TRUE(print->printChart(nullptr));
        const auto files = handedOver();
        // The hot folder is not emptied between the two prints, so both hand-overs are there: the
        // merged chart and the single page.
        ASSERT_EQ(files.size(), 2u) << ::testing::PrintToString(files);
        EXPECT_EQ(
            std::count_if(files.begin(), files.end(), [&](const std::string& f) { return f.rfind(c.sent, 0) == 0; }), 1)
            << ::testing::PrintToString(files);
        // Beside the page, the reference of that page.
        std::string besidePage;
        for (const auto& entry : fs::recursive_directory_iterator(m_hot))
            if (entry.path().extension() == ".it8" && entry.path().filename().string().rfind(c.sent, 0) == 0)
                besidePage = readText(entry.path());
        // Reads the reference back the way the press side does. Its page is counted from 1, so
        // page index 1 of the print settings appears as page 2, with the patches 3 and 4 alone.
        const auto table = printworld::readChart(besidePage, "page.it8", nullptr);
        ASSERT_TRUE(table) << besidePage;
        EXPECT_EQ(table->id, c.layout);
        EXPECT_EQ(table->page, 2);
        EXPECT_EQ(table->samples, (std::vector<std::string>{"3", "4"}));

        // Created after both prints, so it lists both sheets in printing order. Page 0 marks the
        // sheet of the whole chart with its six patches.
        printworld::World world;
        const auto sheets = world.sheets(c.layout);
        ASSERT_EQ(sheets.size(), 2u);
        EXPECT_EQ(sheets[0].page, 0);
        EXPECT_EQ(sheets[0].samples.size(), 6u);
        EXPECT_EQ(sheets[1].page, 2);
        EXPECT_EQ(sheets[1].samples, (std::vector<std::string>{"3", "4"}));
        // The instrument reads page 2 from its own sheet, the others from the
        // whole chart's.
        printworld::ChartReader reader(world, c.layout);
        // Patches 3 and 4 were printed twice and must come from the later sheet, the other four
        // from the first. The tiny limit asks for the same reading from the right sheet, not just
        // a similar colour.
        for (const char* sample : {"1", "2", "3", "4", "5", "6"}) {
            const bool onPage = std::string(sample) == "3" || std::string(sample) == "4";
            const printworld::PrintedSheet& from = onPage ? sheets[1] : sheets[0];
            EXPECT_LT(printworld::deltaE76(reader.read(sample), world.measure(from, sample)), 1e-9) << sample;
        }
        // Patch 3 is full magenta, so it must lie far from bare paper. Without this, a reader that
        // gave paper for everything could pass the comparison above.
        EXPECT_GT(printworld::deltaE76(reader.read("3"), printworld::blankPaper()), 20.0);
        // Takes this chart out of the choice, so the next case's wizard finds only its own layout.
        fs::remove(m_layouts / (std::string(c.layout) + ".layout"));
    }
}

TEST_F(CalibrationWizardTest, SetProfileActionOfTheExplorerOpensTheDialog)
{
    // The option belongs to the whole program, so it is kept here and put back at the end of the
    // test.
    const int savedOption = ProofServerPreferences::instance()->option();
    ProofServerPreferences::instance()->setOption(ProofServerPreferences::None);
    ASSERT_TRUE(__ZQ_INITIALIZATION_FUNCTION_Chromaplan_DigitalPresses__());
    QSettings().clear();
    WindowController* window = Application::instance()->createWindow();
    auto* explorer = dynamic_cast<DigitalPressesExplorerController*>(
        window->libraryController()->sectionExplorer(DigitalPressesSection));
    ASSERT_NE(explorer, nullptr);
    explorer->showView(ViewType::GroupedList);
    // Calls model() as the table view's own base does, to get the model the table shows. Selecting
    // needs indexes of exactly that model.
    const QAbstractItemModel* shown = explorer->groupedListView()->QTableView::model();
    QModelIndex target;
    // Compares the object behind a row with the configuration, so the search does not depend on
    // the row's text or place. Rows without an object simply do not match.
    const auto isTarget = [this](const QModelIndex& index) {
        const auto object = index.data(ColorObjectItemRole).value<ColorObjectItemPtr>();
        return object && object->colorObject() == configuration("WS-1", 1);
    };
    // The list is grouped, so the configuration may be a top row or a child of one; both levels
    // are searched.
    for (int row = 0; row < shown->rowCount() && !target.isValid(); ++row) {
        const QModelIndex index = shown->index(row, 0);
        if (isTarget(index))
            target = index;
        for (int child = 0; child < shown->rowCount(index); ++child)
            if (isTarget(shown->index(child, 0, index)))
                target = shown->index(child, 0, index);
    }
    ASSERT_TRUE(target.isValid());
    explorer->groupedListView()->selectionModel()->select(target, QItemSelectionModel::ClearAndSelect
                                                                      | QItemSelectionModel::Rows);
    // The action's enabled state follows the selection, so it is brought up to date before it is
    // checked and triggered.
    window->updateActions();
    QAction* setProfile = window->actions()->action(ActionId::SetProfile);
    ASSERT_TRUE(setProfile);
    ASSERT_TRUE(setProfile->isEnabled());
    setProfile->trigger();
    // trigger() has already returned while the dialog stays open, so it can be found as a child of
    // the main window and closed from here.
    auto* dialog = window->mainWindow()->findChild<DigitalPressChooseProfileDialog*>();
    ASSERT_TRUE(dialog);
    EXPECT_EQ(dialog->objectName(), "SET PROFILE");
    EXPECT_TRUE(dialog->isVisible());
    dialog->reject();

    Application* app = Application::instance();
    window->mainWindow()->close();
    // The window leaves the application's count through later events. Waiting for zero keeps the
    // option from being restored while the window is still being closed.
    waitUntil([app] { return app->windowCount() == 0; });
    ProofServerPreferences::instance()->setOption(savedOption);
}

} // namespace
