/*
 * Drives the wizard pages that measure a chart, one wizard page to a chart page, against a
 * simulated instrument, and checks the rules for blank sheets on their own. A typical test writes
 * a small CGATS chart to a temporary folder, builds a MeasureWizard, calls setup(), shows the
 * wizard and presses Next. The page then waits until startInstrument() presses the instrument's
 * start, and the readings land in the model that the params hold. The instrument and the print
 * world are shared by the process, so the fixture sets them before a test and resets them after
 * it.
 */
#include "WizardParts/MeasureChartWizardPages.h"

#include "WizardParts/MeasurePageWizardPage.h"

#include "AppServices/LoggingFolder.h"
#include "AppServices/PostToGuiThread.h"
#include "Preferences/SpectroPreferences.h"
#include "View/ProgressDialog.h"
#include "View/SpectroActions.h"
#include "Widgets/StatusBarSpectroWidget.h"
#include "Imported/HueCoreShared/InkModel.h"
#include "Imported/HueCoreShared/ProcessProfiles.h"
#include "Imported/HueKernelShared/Cgats.h"
#include "Imported/HueMeasureUiShared/MeasureController.h"
#include "Imported/HueMeasureUiShared/MeasureModel.h"
#include "Imported/HueMeasureUiShared/MeasureView.h"
#include "Imported/HueMeasureUiShared/Meter.h"
#include "Imported/PrintWorld/ChartSheets.h"
#include "Imported/PrintWorld/PrintWorld.h"
#include "Widgets/WizardHistory.h"
#include "Widgets/WizardSteps.h"
#include "Widgets/tests/EventLoop.h"
#include "Models/ProfileModel.h"
#include "WizardParts/BlankSheetCheck.h"

#include <QAbstractButton>
#include <QAction>
#include <QApplication>
#include <QMessageBox>
#include <QPushButton>
#include <QTimer>
#include <QToolButton>
#include <QWizard>
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QTemporaryDir>

#include <boost/make_shared.hpp>

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <atomic>
#include <chrono>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <functional>
#include <optional>
#include <stdexcept>
#include <thread>
#include <vector>

namespace {

// A CMYK chart of the given patches, perPage to a page.
std::string writeChart(const QTemporaryDir& dir, int patches, int perPage, const char* name = "chart.it8",
                       int columns = 3)
{
    // PATCHES_PER_PAGE and NUMBER_OF_COLS are not among the standard CGATS keywords, so each is
    // declared with KEYWORD before it is used. The page count follows from the first: 8 patches at
    // 3 to a page give pages of 3, 3 and 2.
    std::string text =
        "CGATS.17\nORIGINATOR \"test\"\nKEYWORD \"PATCHES_PER_PAGE\"\nPATCHES_PER_PAGE " + std::to_string(perPage)
        + "\nKEYWORD \"NUMBER_OF_COLS\"\nNUMBER_OF_COLS " + std::to_string(columns) + "\nNUMBER_OF_SETS "
        + std::to_string(patches)
        + "\nBEGIN_DATA_FORMAT\nSAMPLE_ID\tCMYK_C\tCMYK_M\tCMYK_Y\tCMYK_K\nEND_DATA_FORMAT\nBEGIN_DATA\n";
    // Cyan steps by 7 and magenta by 13, both modulo 100, so the first page of three holds 0/0,
    // 7/13 and 14/26. The blank sheet tests need this spread: a page whose ink amounts differ by
    // less than kDifferentInk (12) is not refused.
    for (int i = 0; i < patches; ++i)
        text += std::to_string(i + 1) + "\t" + std::to_string(i * 7 % 100) + "\t" + std::to_string(i * 13 % 100)
                + "\t0\t0\n";
    text += "END_DATA\n";
    const std::string path = dir.filePath(name).toStdString();
    QFile file(QString::fromStdString(path));
    file.open(QIODevice::WriteOnly);
    // The file is closed, and its buffer written out, when the QFile goes out of scope, which is
    // before the caller reads the returned path.
    file.write(text.data(), qint64(text.size()));
    return path;
}

// The measure pages take ids from kFirst upwards, so chart page 3 has id 12. kNext is the page
// after the last of them and lies far enough above to leave room for the largest chart here.
constexpr int kFirst = 10;
constexpr int kNext = 200;

// An empty page that marks where the wizard arrives after the last measure page.
class EndPage : public WizardWithHistoryPage
{};

// The controller's state while the simulated instrument waits for its start.
constexpr int kWaiting = 1;

// The user starts the simulated instrument on the page it waits for.
bool startInstrument(const boost::shared_ptr<Measure::Controller>& controller)
{
    // The start is pressed only after the controller is seen waiting. The result is false when the
    // wait runs out or the press is not taken, so callers assert it before they wait for readings.
    return waitUntil([&] { return controller->state() == kWaiting; })
           && Measure::Meter::instance()->pressSimulatedStart();
}

// A wizard with a start page, an end page and the measure pages that setup() puts between them,
// and the list of steps that goes with it. The constructor does not call setup(), so a test can
// still set callbacks, limits or saved measurements first. An empty chart path leaves the params
// without a chart.
struct MeasureWizard
{
    explicit MeasureWizard(const std::string& chart, int initialSteps = 0)
    {
        group = boost::make_shared<WizardStepGroup>("MEASURE");
        // The steps BEFORE and AFTER frame the place of the measure steps, so a comparison of all
        // titles also shows that setup() touches neither neighbour.
        group->addStep(boost::make_shared<WizardStep>("BEFORE"));
        for (int i = 0; i < initialSteps; ++i)
            group->addStep(boost::make_shared<WizardStep>("PLACEHOLDER"));
        group->addStep(boost::make_shared<WizardStep>("AFTER"));
        params = boost::make_shared<MeasureChartWizardPagesParams>(kFirst, 101, kNext, group, 1, 3, false);
        // The params are told how many placeholder steps stand between the two, so that setup()
        // can replace them with the real ones.
        params->setInitialStepCount(initialSteps);
        start = new WizardWithHistoryPage;
        start->setNextId(kFirst);
        // setPage() makes the wizard the parent of the page, and so its owner; start is a plain
        // pointer that must not be deleted here.
        wizard.setPage(1, start);
        wizard.setPage(kNext, new EndPage);
        pages = std::make_unique<MeasureChartWizardPages>(&wizard, params);
        if (!chart.empty())
            params->loadChart(chart, &wizard, std::string());
    }

    MeasurePageWizardPage* page(int number) const
    {
        // The number counts from 1, so page(2) looks up id 11. An id that the wizard does not have
        // gives a null pointer, which the cast passes on.
        return dynamic_cast<MeasurePageWizardPage*>(wizard.page(kFirst + number - 1));
    }

    std::vector<QString> stepTitles() const
    {
        std::vector<QString> titles;
        for (int i = 0; i < group->stepCount(); ++i)
            titles.push_back(group->stepAt(i)->title());
        return titles;
    }

    // Members are destroyed in reverse order: pages, which was given a pointer to the wizard, goes
    // first and the wizard last. Keep the wizard declared above pages.
    WizardWithHistory wizard;
    boost::shared_ptr<WizardStepGroup> group;
    boost::shared_ptr<MeasureChartWizardPagesParams> params;
    WizardWithHistoryPage* start = nullptr;
    std::unique_ptr<MeasureChartWizardPages> pages;
};

class MeasurePagesTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(dir.isValid());
        // A simulated instrument with a measuring table takes the meter's place. Tests that want
        // no instrument, or one of another type, call setDummy() again themselves.
        Measure::Meter::instance()->setDummy(Measure::Meter::Table);
        setLoggingFolder(dir.filePath("logging").toStdString());
        // The print world lies in the test's own folder, so a sheet printed in one test is not
        // found by the next, and a test that prints nothing reads blank paper.
        printworld::setFolder(dir.filePath("world").toStdString());
    }
    void TearDown() override
    {
        // The meter is one instance for the whole process. Without the reset the simulated
        // instrument would stay in place for tests run later, among them some that do not use this
        // fixture.
        Measure::Meter::instance()->setDummy(0);
        Measure::Meter::instance()->reconnect(true);
        printworld::setFolder(std::string());
    }

    // gtest builds a new fixture for each test, so each starts with an empty folder, which is
    // removed along with the object.
    QTemporaryDir dir;
};

TEST_F(MeasurePagesTest, LoadChartKeepsPathAndModelOnlyForAReadableChart)
{
    const std::string chart = writeChart(dir, 8, 3);
    MeasureWizard w(chart);
    EXPECT_EQ(w.params->chartPath(), chart);
    EXPECT_EQ(w.params->numPages(), 3);
    EXPECT_EQ(w.params->numSamples(), 8);
    const std::string stamp = w.params->timeStamp();
    // The stamp depends on the clock, so only its length is compared with that of a sample.
    EXPECT_EQ(stamp.size(), std::string("2026-12-18_00-59-59").size());

    // A chart that cannot be read also drops the one loaded before it: path, model and page count
    // all go back to empty, so no caller goes on with the old chart under a new name.
    w.params->loadChart(dir.filePath("missing.it8").toStdString(), &w.wizard, std::string());
    EXPECT_TRUE(w.params->chartPath().empty());
    EXPECT_FALSE(w.params->model());
    EXPECT_EQ(w.params->numPages(), 0);

    // An empty path clears the chart in the same way, yet there is still a time stamp afterwards.
    w.params->loadChart(std::string(), &w.wizard, std::string());
    EXPECT_TRUE(w.params->chartPath().empty());
    EXPECT_FALSE(w.params->timeStamp().empty());
}

TEST_F(MeasurePagesTest, OneStepPerPageUpToTheLimitAndOneSharedStepAbove)
{
    struct Case
    {
        int patches;
        std::vector<QString> titles;
    };
    // At 3 patches to a page these are 1, 3 and 4 pages. A single page gets a title without a
    // number, three pages get a step each, and the fourth page makes them all share one.
    const Case cases[] = {
        {3, {"BEFORE", "MEASURE CHART", "AFTER"}},
        {9, {"BEFORE", "MEASURE PAGE 1", "MEASURE PAGE 2", "MEASURE PAGE 3", "AFTER"}},
        {12, {"BEFORE", "MEASURE PAGE 1 OF 4", "AFTER"}},
    };
    for (const Case& c : cases) {
        MeasureWizard w(writeChart(dir, c.patches, 3));
        w.pages->setup(nullptr);
        EXPECT_EQ(w.stepTitles(), c.titles) << c.patches;
        // Adding 2 before dividing by 3 rounds up: 12 patches give 14 / 3 = 4 pages, and 3 patches
        // give 5 / 3 = 1.
        EXPECT_EQ(w.pages->imp()->numPages(), (c.patches + 2) / 3);
        for (int p = 1; p <= w.pages->imp()->numPages(); ++p)
            ASSERT_NE(w.page(p), nullptr);
    }
}

TEST_F(MeasurePagesTest, TheSharedStepIsRetitledWithTheCurrentPage)
{
    MeasureWizard w(writeChart(dir, 12, 3));
    w.pages->setup(nullptr);
    MCWPImp* imp = w.pages->imp();
    // Pages that share a step all lead to the same object, so asking for page 3 returns the step
    // that still shows page 1, where the wizard begins.
    EXPECT_EQ(imp->stepForPage(3)->title(), "MEASURE PAGE 1 OF 4");
    EXPECT_EQ(imp->stepForPage(3)->pageCount(), 4);
    // The handler is called directly with the id of page 3 (10 + 2 = 12). The wizard itself is
    // neither shown nor moved, so the title can change only through this call.
    imp->onCurrentIdChanged(kFirst + 2);
    EXPECT_EQ(imp->currentPageNumber(), 3);
    EXPECT_EQ(imp->stepForPage(1)->title(), "MEASURE PAGE 3");
    // pageIdAt() counts from 0, so index 3 is the fourth page, id 13.
    EXPECT_EQ(imp->stepForPage(1)->pageIdAt(3), kFirst + 3);

    MeasureWizard separate(writeChart(dir, 9, 3, "nine.it8"));
    separate.pages->setup(nullptr);
    EXPECT_EQ(separate.pages->imp()->stepForPage(2)->title(), "MEASURE PAGE 2");
    // A step of its own holds a single page, so index 0 of the second page's step is id 11.
    EXPECT_EQ(separate.pages->imp()->stepForPage(2)->pageIdAt(0), kFirst + 1);
}

TEST_F(MeasurePagesTest, SetupTwiceLeavesOneSetOfPagesAndDropsThePlaceholder)
{
    // The 1 puts one PLACEHOLDER step between BEFORE and AFTER, and it must be gone after setup().
    MeasureWizard w(writeChart(dir, 6, 3), 1);
    w.pages->setup(nullptr);
    w.pages->setup(nullptr);
    EXPECT_EQ(w.stepTitles(), (std::vector<QString>{"BEFORE", "MEASURE PAGE 1", "MEASURE PAGE 2", "AFTER"}));
    // QWizard returns the ids in ascending order, so the list can be compared as it is. A page
    // left over from the first setup() would show here as an extra id.
    EXPECT_EQ(w.wizard.pageIds(), (QList<int>{1, kFirst, kFirst + 1, kNext}));

    // Going to a smaller chart checks the removal: two patches fill one page, so id 11 and its
    // step have to go, and the step that stays takes the title for a single page.
    w.params->loadChart(writeChart(dir, 2, 3, "small.it8"), &w.wizard, std::string());
    w.pages->setup(nullptr);
    EXPECT_EQ(w.wizard.pageIds(), (QList<int>{1, kFirst, kNext}));
    EXPECT_EQ(w.stepTitles(), (std::vector<QString>{"BEFORE", "MEASURE CHART", "AFTER"}));
}

TEST_F(MeasurePagesTest, TitlesInstructionsAndNextIdsFollowTheChart)
{
    const std::string chart = writeChart(dir, 6, 3);
    MeasureWizard w(chart);
    w.pages->setup(nullptr);
    MCWPImp* imp = w.pages->imp();
    EXPECT_EQ(imp->pageTitle(2), QString("MEASURE PAGE 2 OF CHART '%1'").arg(QString::fromStdString(chart)));
    // The caller passes the button's name, and it is put into the sentence unchanged; the wizard
    // tests therefore ask wizardButtonName() for it and do not write it out.
    EXPECT_EQ(imp->pageInstruction(2, "Next"), "PLACE PAGE 2 ON TABLE AND CLICK Next.");
    // Each page leads to the next id, and the last one leaves the measure pages for kNext.
    EXPECT_EQ(w.page(1)->nextId(), kFirst + 1);
    EXPECT_EQ(w.page(2)->nextId(), kNext);

    // The callbacks replace the built-in texts. They are set after setup() and still take effect,
    // because the texts are asked for at each call and not stored when the pages are built.
    w.pages->setPageCallback([](int page, int pages) { return QString("%1/%2").arg(page).arg(pages); });
    w.pages->setInstructionCallback([](int page, int, QString next) { return QString::number(page) + next; });
    EXPECT_EQ(imp->pageTitle(1), "1/2");
    EXPECT_EQ(imp->pageInstruction(1, "N"), "1N");

    // With one page, both the title and the instruction leave the page number out.
    MeasureWizard single(writeChart(dir, 2, 3, "one.it8"));
    single.pages->setup(nullptr);
    EXPECT_EQ(single.pages->imp()->pageTitle(1),
              QString("MEASURE CHART '%1'").arg(QString::fromStdString(single.params->chartPath())));
    EXPECT_EQ(single.pages->imp()->pageInstruction(1, "Next"), "PLACE CHART ON TABLE AND CLICK Next.");
}

TEST(MeasureBusyDialog, ShowsOnlyAfterTheDelayAndPassesResultsAndExceptionsOn)
{
    auto model = boost::make_shared<Measure::Model>();
    boost::shared_ptr<ProgressDialog> dialog;
    // The work ends long before the delay of 1000 ms, so the dialog is created and labelled but
    // not shown. The pointer argument hands it out so that the test can look at it.
    EXPECT_EQ(runWithBusyDialog(
                  nullptr, "T", "LOADING", [&] { return model; }, &dialog, 1000),
              model);
    ASSERT_TRUE(dialog);
    EXPECT_FALSE(dialog->isVisible());
    EXPECT_EQ(dialog->labelText(), "LOADING");

    // The work takes 400 ms against a delay of 50 ms, a margin wide enough for the dialog to
    // appear even on a slow machine.
    auto slow = [&] {
        std::this_thread::sleep_for(std::chrono::milliseconds(400));
        return model;
    };
    EXPECT_EQ(runWithBusyDialog(nullptr, "T", "LOADING", slow, &dialog, 50), model);
    // The dialog is still on view after the call has returned, while the test holds its pointer.
    EXPECT_TRUE(dialog->isVisible());
    EXPECT_EQ(dialog->windowModality(), Qt::ApplicationModal);
    // Lets go of the test's reference, so the dialog does not stay up during the next case.
    dialog.reset();

    // An exception thrown by the work reaches the caller with its type kept. This call also shows
    // that the dialog pointer may be null.
    auto failing = []() -> boost::shared_ptr<Measure::Model> { throw std::runtime_error("unreadable"); };
    EXPECT_THROW(runWithBusyDialog(nullptr, QString(), QString(), failing, nullptr, 1000), std::runtime_error);
}

// A chart read that waits for a call it posts to the GUI thread: the busy
// dialog's events run it. Counted in 1-ms steps, never timed.
std::function<boost::shared_ptr<Measure::Model>()>
readWaitingForPostedCall(const boost::shared_ptr<Measure::Model>& model, std::function<void()> posted, bool& ended)
{
    // The model and the posted function are copied into the returned function, but ended is held
    // by reference, so the caller's variable has to outlive the read.
    return [model, posted, &ended] {
        // Set by the call on the GUI thread and watched by the loop below on the reading thread,
        // hence atomic.
        std::atomic<bool> ran{false};
        runOnGuiThread(
            [posted, &ran] {
                posted();
                ran = true;
            },
            false);
        // At most 60000 steps of 1 ms: a posted call that is not run ends the loop with ended
        // still false, so the test fails at a check and does not hang.
        for (int i = 0; i < 60000 && !ran; ++i)
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        ended = ran.load();
        return model;
    };
}

// The application's exit asked while the busy dialog waits ends its wait
// once the read has ended (nothing left half done), the caller is told, and
// the chart read for a run that is ending is not taken; a later load goes on.
TEST(MeasureBusyDialog, AnExitAskedDuringTheWaitEndsItOnceTheReadHasEndedAndTheChartIsNotTaken)
{
    QTemporaryDir dir;
    const std::string chart = writeChart(dir, 4, 2, "exit.it8");
    auto model = Measure::Model::newFromLayout(chart, std::string());
    ASSERT_TRUE(model && !model->loadError());
    // Each flag starts at the opposite of the value expected at the end, so one that is not
    // written fails its check: loaded starts as true and has to become false.
    bool readEnded = false, busyExit = false, loaded = true, loadEnded = false;
    boost::shared_ptr<Measure::Model> returned;
    // The empty path leaves the params without a model, so the later checks can tell whether
    // loadChartWith() took one.
    MeasureWizard w("");
    // QCoreApplication::exit() acts only on a running event loop. The wait is therefore queued
    // here and started from inside exec(), as it would be in the running application.
    QTimer::singleShot(0, qApp, [&] {
        returned = runWithBusyDialog(nullptr, "T", "LOADING",
                                     readWaitingForPostedCall(
                                         model, [] { QCoreApplication::exit(3); }, readEnded),
                                     nullptr, 0, &busyExit);
    });
    // exec() returns the code given to exit(), so the 3 shows that a request made inside the busy
    // dialog's wait also ended the loop around it.
    EXPECT_EQ(QCoreApplication::exec(), 3);
    // The same course through loadChartWith(), with another exit code so that the two runs cannot
    // be confused.
    QTimer::singleShot(0, qApp, [&] {
        loaded = w.params->loadChartWith(chart, &w.wizard,
                                         readWaitingForPostedCall(
                                             model, [] { QCoreApplication::exit(4); }, loadEnded),
                                         0);
    });
    EXPECT_EQ(QCoreApplication::exec(), 4);
    EXPECT_TRUE(readEnded) << "the wait ended before its read";
    // runWithBusyDialog() still returns what it has read. Turning it down is left to the caller,
    // who learns of the exit through the last argument; loadChartWith() is such a caller.
    EXPECT_EQ(returned, model);
    EXPECT_TRUE(busyExit) << "the caller was not told of the exit";
    EXPECT_TRUE(loadEnded);
    EXPECT_FALSE(loaded) << "the load did not tell of the exit";
    EXPECT_FALSE(w.params->model()) << "a chart read during the exit was taken";
    EXPECT_EQ(w.params->chartPath(), "");

    // A wait whose events run without an exit goes on to take the chart.
    bool otherRan = false, ended = false, exitTold = true;
    // No exec() surrounds this call: the wait runs the posted call by itself, which is what lets
    // the read end.
    EXPECT_EQ(runWithBusyDialog(nullptr, "T", "LOADING",
                                readWaitingForPostedCall(
                                    model, [&] { otherRan = true; }, ended),
                                nullptr, 0, &exitTold),
              model);
    EXPECT_TRUE(otherRan && ended);
    EXPECT_FALSE(exitTold);
    ended = false;
    // The wizard that turned the chart down during the exit takes it now, so the refusal leaves
    // nothing behind that blocks a later load.
    EXPECT_TRUE(w.params->loadChartWith(chart, &w.wizard,
                                        readWaitingForPostedCall(
                                            model, [] {}, ended),
                                        0));
    EXPECT_TRUE(ended);
    EXPECT_EQ(w.params->model(), model);
    EXPECT_EQ(w.params->chartPath(), chart);
}

// Separators, colons, wildcards and control characters each become an underscore, and so does a
// leading dot. In the second case the first dot is replaced, the second stays, and the backslash
// after it becomes an underscore.
TEST(MeasureFileNames, ChartPathsBecomeOneSafeFileNameComponent)
{
    // clang-format off
    const std::pair<std::string, std::string> cases[] = {
        {"/home/u/charts/a.it8",  "_home_u_charts_a.it8"},
        {"..\\x:y*z?",            "_._x_y_z_"},
        {".hidden",               "_hidden"},
        {"tab\there\nline",       "tab_here_line"},
        {"plain",                 "plain"},
    };
    // clang-format on
    for (const auto& [in, out] : cases)
        EXPECT_EQ(fileNameComponent(in), out) << in;
    // The length is limited to 200 bytes.
    EXPECT_EQ(fileNameComponent(std::string(300, 'a')).size(), 200u);
    // 199 letters and one accented letter of two UTF-8 bytes make 201 bytes. A cut at 200 would
    // leave half a character, so the whole letter is dropped and 199 bytes remain.
    const std::string accents = std::string(199, 'a') + "\xc3\xa9";
    EXPECT_EQ(fileNameComponent(accents).size(), 199u);
}

TEST_F(MeasurePagesTest, EachPageWaitsForTheInstrumentThenReadsAdvancesSavesAndSignalsStartAndEndOnce)
{
    MeasureWizard w(writeChart(dir, 6, 3));
    // Records each signal in order, so that a doubled or missing start or end shows in the final
    // comparison.
    std::vector<bool> changes;
    w.pages->measuringChanged.connect([&](bool on) { changes.push_back(on); });
    std::vector<int> measuredPages;
    // The callback counts pages from 0, while the titles and page() count from 1.
    w.pages->setPageMeasuredCallback(
        [&](int index, boost::shared_ptr<Measure::Model>) { measuredPages.push_back(index); });
    int lastPageCalls = 0;
    w.pages->setLastPageCallback([&] { ++lastPageCalls; });
    w.pages->setup(nullptr);
    w.wizard.show();
    // The simulated instrument may measure a small page faster than a
    // polling test looks, so the pages are recorded as the wizard shows them.
    std::vector<int> visited;
    std::vector<std::vector<bool>> changesOnEntry;
    // Connected before next(), so the arrival on the first page is recorded too. The changes are
    // copied at each arrival, which shows afterwards what had been signalled by then.
    QObject::connect(&w.wizard, &QWizard::currentIdChanged, [&](int id) {
        visited.push_back(id);
        changesOnEntry.push_back(changes);
    });
    w.wizard.next();
    const auto controller = w.pages->imp()->controller();
    const QString next = wizardButtonName(&w.wizard, QWizard::NextButton);
    for (int page = 1; page <= 2; ++page) {
        // The page is shown, says what to do and waits however long the
        // event loop runs: nothing is read until the user starts.
        ASSERT_EQ(w.wizard.currentId(), kFirst + page - 1);
        processEventsFor(400);
        EXPECT_EQ(w.wizard.currentId(), kFirst + page - 1);
        EXPECT_EQ(controller->state(), kWaiting) << page;
        EXPECT_FALSE(pageHasMeasurements(w.params->model(), page - 1)) << page;
        EXPECT_EQ(w.page(page)->label()->text(),
                  QString("PLACE PAGE %1 ON TABLE AND CLICK %2.").arg(QString::number(page), next));
        // Next stays enabled while the instrument waits, because pressing it is another way to
        // start the measuring.
        EXPECT_TRUE(w.wizard.button(QWizard::NextButton)->isEnabled());
        ASSERT_TRUE(startInstrument(controller)) << page;
        // Nobody presses Next here: the wizard moves on by itself once the page is read. The wait
        // asks for any other page, so a fast run cannot be missed.
        ASSERT_TRUE(waitUntil([&] { return w.wizard.currentId() != kFirst + page - 1; })) << page;
        EXPECT_TRUE(pageFullyMeasured(w.params->model(), page - 1)) << page;
    }
    EXPECT_EQ(w.wizard.currentId(), kNext);
    EXPECT_EQ(visited, (std::vector<int>{kFirst, kFirst + 1, kNext}));
    // One copy for each of the three arrivals. The size is asserted because the copy at index 1 is
    // read next.
    ASSERT_EQ(changesOnEntry.size(), 3u);
    EXPECT_EQ(changesOnEntry[1], (std::vector<bool>{true, false})); // page 2 waits for its start
    EXPECT_TRUE(w.page(1)->measured());
    // The callback belongs to the end of the run and not to each page, so two pages give one call.
    EXPECT_EQ(lastPageCalls, 1);
    EXPECT_EQ(changes, (std::vector<bool>{true, false, true, false}));
    EXPECT_EQ(measuredPages, (std::vector<int>{0, 1}));

    // Every page went to the measurements folder under the time stamp.
    const QDir folder(QString::fromStdString(measurementsFolder()));
    // entryList() sorts by name by default, so the file of page 1 comes before that of page 2
    // under the same time stamp.
    const QStringList files = folder.entryList(QDir::Files);
    ASSERT_EQ(files.size(), 2);
    EXPECT_TRUE(files[0].startsWith(QString::fromStdString(w.params->timeStamp()) + "_"));
    EXPECT_TRUE(files[0].endsWith("_p1.txt"));
    EXPECT_FALSE(files[0].contains('/'));
}

// The test proofer of the print world, with the model's defaults.
constexpr const char* kTestProofer = "Test Proofer";

// Prints the chart as a user would between two visits to the measure page. The result is false
// when the device cannot be set up or the print fails; the error text is not passed on.
bool printOnTheTestProofer(const std::string& chart)
{
    // The world object ends with this function, so the sheet reaches the simulated instrument
    // through the print world's folder that the fixture set, not through this object.
    printworld::World world;
    printworld::DeviceSpec spec;
    spec.name = kTestProofer;
    std::string error;
    // The device is created only if the world does not have it yet, so a second call prints on the
    // same one.
    if (!world.hasDevice(kTestProofer) && !world.setDevice(spec, &error))
        return false;
    return bool(printworld::printChartFile(world, kTestProofer, chart, &error));
}

// A wizard that prints its chart before measuring it refuses a sheet that
// reads as bare paper: the page keeps its readings on view, says so, moves
// nowhere and hands nothing on; once the chart is printed, the next start
// measures the page afresh and goes on. A wizard that measures charts
// printed elsewhere takes the sheet as it reads.
TEST_F(MeasurePagesTest, ABlankSheetIsRefusedUntilThePrintedChartIsMeasured)
{
    const std::string chart = writeChart(dir, 6, 3, "unprinted.it8");
    MeasureWizard w(chart);
    // This switch makes the difference between the two wizards of this test: the same kind of
    // sheet is refused here and taken at the end.
    w.params->setRefusesBlankSheets(true);
    std::vector<int> measuredPages;
    w.pages->setPageMeasuredCallback(
        [&](int index, boost::shared_ptr<Measure::Model>) { measuredPages.push_back(index); });
    w.pages->setup(nullptr);
    w.wizard.show();
    w.wizard.next();
    const auto controller = w.pages->imp()->controller();
    ASSERT_TRUE(startInstrument(controller));
    // A complete set of readings is not enough: the controller may still be in state 2, the one it
    // has while measuring. Waiting for both lets the page finish its judgement before the checks.
    ASSERT_TRUE(waitUntil([&] { return pageFullyMeasured(w.params->model(), 0) && controller->state() != 2; }));
    // Runs further events so that a wrongly queued move to the next page would have happened by
    // now and would show in the checks.
    processEventsFor(300);
    EXPECT_EQ(w.wizard.currentId(), kFirst);
    EXPECT_FALSE(w.page(1)->measured());
    EXPECT_TRUE(measuredPages.empty());
    // The verdict judges the readings alone, while pageHoldsRefusedSheet() also takes the params'
    // setting into account.
    EXPECT_EQ(pageSheetVerdict(w.params->model(), 0), blanksheet::Verdict::Refused);
    EXPECT_TRUE(pageHoldsRefusedSheet(*w.params, 0));
    const QString next = wizardButtonName(&w.wizard, QWizard::NextButton);
    const QString back = wizardButtonName(&w.wizard, QWizard::BackButton);
    EXPECT_EQ(w.page(1)->label()->text(),
              QString("THE SHEET READS AS BLANK PAPER: THE CHART IS NOT PRINTED ON IT. TO PRINT THE CHART, CLICK %1. "
                      "TO MEASURE THE PRINTED CHART, PUT IT ON THE MEASUREMENT TABLE AND CLICK %2.")
                  .arg(back, next));
    // Both ways on stay open: back to print the chart, or Next to measure the sheet put on the
    // table.
    EXPECT_TRUE(w.wizard.button(QWizard::BackButton)->isEnabled());
    EXPECT_TRUE(w.wizard.button(QWizard::NextButton)->isEnabled());

    // Back to print: the pages before show the chart, not the paper read.
    w.wizard.back();
    EXPECT_NE(w.wizard.currentId(), kFirst);
    // Going back has removed the readings of the refused sheet from the model that the other pages
    // share.
    EXPECT_FALSE(pageHasMeasurements(w.params->model(), 0));
    ASSERT_TRUE(printOnTheTestProofer(chart));
    w.wizard.next();
    // Printing changes the sheet and not the model, so the page is entered empty and waits for its
    // start like a fresh one.
    EXPECT_FALSE(pageHasMeasurements(w.params->model(), 0));
    ASSERT_TRUE(startInstrument(controller));
    ASSERT_TRUE(waitUntil([&] { return w.wizard.currentId() == kFirst + 1; }));
    EXPECT_TRUE(w.page(1)->measured());
    EXPECT_EQ(pageSheetVerdict(w.params->model(), 0), blanksheet::Verdict::Taken);
    // One entry for two measurements: the blank reading was not handed on, the printed one was.
    EXPECT_EQ(measuredPages, (std::vector<int>{0}));

    // Without the refusal the blank sheet of the second page is taken.
    MeasureWizard elsewhere(writeChart(dir, 6, 3, "printed elsewhere.it8"));
    elsewhere.pages->setup(nullptr);
    elsewhere.wizard.show();
    elsewhere.wizard.next();
    ASSERT_TRUE(startInstrument(elsewhere.pages->imp()->controller()));
    ASSERT_TRUE(waitUntil([&] { return elsewhere.wizard.currentId() == kFirst + 1; }));
    EXPECT_EQ(pageSheetVerdict(elsewhere.params->model(), 0), blanksheet::Verdict::Refused);
    // The readings earn the same verdict as on the first wizard, but without the setting no sheet
    // is held back, and the page has already moved on.
    EXPECT_FALSE(pageHoldsRefusedSheet(*elsewhere.params, 0));
}

// A properly printed page of pale inks (solids about delta E 4.5 from the
// paper) reads as little apart as a few delta E, and is taken: the page
// measures and goes on.
TEST_F(MeasurePagesTest, APrintedPageOfPaleInksIsTaken)
{
    const std::string chart = dir.filePath("pale inks.it8").toStdString();
    {
        // Page 1 holds bare paper and cyan at 50 and 100; the magenta patches and the light cyan
        // lie on page 2. The test measures page 1 only.
        const std::string text = "CGATS.17\nORIGINATOR \"test\"\nKEYWORD \"PATCHES_PER_PAGE\"\nPATCHES_PER_PAGE 3\n"
                                 "KEYWORD \"NUMBER_OF_COLS\"\nNUMBER_OF_COLS 3\nNUMBER_OF_SETS 6\nBEGIN_DATA_FORMAT\n"
                                 "SAMPLE_ID\tCMYK_C\tCMYK_M\tCMYK_Y\tCMYK_K\nEND_DATA_FORMAT\nBEGIN_DATA\n"
                                 "1\t0\t0\t0\t0\n2\t50\t0\t0\t0\n3\t100\t0\t0\t0\n"
                                 "4\t0\t50\t0\t0\n5\t0\t100\t0\t0\n6\t25\t0\t0\t0\nEND_DATA\n";
        QFile file(QString::fromStdString(chart));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(text.data(), qint64(text.size()));
    }
    printworld::World world;
    printworld::DeviceSpec spec;
    spec.name = "Pale Ink Press";
    spec.paper = {95.0, 0.0, -2.0};
    // The solids stand in the order of the chart's columns. Cyan lies at L 90.5 against paper at
    // 95, a difference of 4.5, and the other three are closer still.
    spec.solids = {{90.5, 0.0, -2.0}, {91.0, 0.0, -2.0}, {94.5, 0.0, -1.0}, {94.0, 0.0, -2.0}};
    std::string error;
    // The device has to be known to the world before anything can be printed on it.
    ASSERT_TRUE(world.setDevice(spec, &error)) << error;
    ASSERT_TRUE(printworld::printChartFile(world, spec.name, chart, &error)) << error;

    MeasureWizard w(chart);
    w.params->setRefusesBlankSheets(true);
    std::vector<int> measuredPages;
    w.pages->setPageMeasuredCallback(
        [&](int index, boost::shared_ptr<Measure::Model>) { measuredPages.push_back(index); });
    w.pages->setup(nullptr);
    w.wizard.show();
    w.wizard.next();
    ASSERT_TRUE(startInstrument(w.pages->imp()->controller()));
    ASSERT_TRUE(waitUntil([&] { return w.wizard.currentId() == kFirst + 1; }));
    EXPECT_TRUE(w.page(1)->measured());
    EXPECT_EQ(measuredPages, (std::vector<int>{0}));
    // The readings lie within a few delta E of one another, as the old
    // check took for paper.
    double lightest = 0.0, darkest = 100.0;
    // lightest starts at 0 and darkest at 100, the opposite ends of the L scale, so the first
    // sample replaces both.
    for (Measure::Sample* sample : w.params->model()->pageIterator(2, 0)) {
        const double* lab = sample->measurement(4)->measurement();
        ASSERT_TRUE(lab);
        lightest = std::max(lightest, lab[0]);
        darkest = std::min(darkest, lab[0]);
    }
    // Paper at about 95 and solid cyan at about 90.5 make a spread near 4.5. The lower bound shows
    // that ink was read at all, the upper one that it is a pale ink.
    EXPECT_LT(lightest - darkest, 6.0);
    EXPECT_GT(lightest - darkest, 3.0);
}

// A one-page chart of three patches of a spot ink no ink book knows (its
// channel beside the process inks names no ink), at the given amounts.
std::string writeSpotChart(const QTemporaryDir& dir, const std::string& name, const std::array<double, 3>& amounts)
{
    // SPOT_1 is the fifth channel, after the four process inks. Those stay at 0 in each patch, so
    // the spot ink alone decides how the page is judged.
    std::string text = "CGATS.17\nORIGINATOR \"test\"\nKEYWORD \"PATCHES_PER_PAGE\"\nPATCHES_PER_PAGE 3\n"
                       "KEYWORD \"NUMBER_OF_COLS\"\nNUMBER_OF_COLS 3\nNUMBER_OF_SETS 3\nBEGIN_DATA_FORMAT\n"
                       "SAMPLE_ID\tCMYK_C\tCMYK_M\tCMYK_Y\tCMYK_K\tSPOT_1\nEND_DATA_FORMAT\nBEGIN_DATA\n";
    for (std::size_t i = 0; i < amounts.size(); ++i)
        text += std::to_string(i + 1) + "\t0\t0\t0\t0\t" + std::to_string(amounts[i]) + "\n";
    text += "END_DATA\n";
    const std::string path = dir.filePath(QString::fromStdString(name)).toStdString();
    QFile file(QString::fromStdString(path));
    file.open(QIODevice::WriteOnly);
    file.write(text.data(), qint64(text.size()));
    return path;
}

// The profile of a press with the process inks and a spot ink of the given
// solid, made from the inks by the colour library.
boost::shared_ptr<ProfileModel> spotInkProfile(const printworld::Lab& solid)
{
    TInk spot;
    // snprintf() is given the size of the field, so a name that is too long would be cut and still
    // end with a zero.
    std::snprintf(spot.group, sizeof spot.group, "%s", "press spots");
    std::snprintf(spot.name, sizeof spot.name, "%s", "spot");
    spot.lab[0] = solid.L;
    spot.lab[1] = solid.a;
    spot.lab[2] = solid.b;
    std::vector<TInk*> inks;
    // The four process inks come from the library's ink base, in the same order as the chart's
    // columns.
    for (const char* process : {"cyan", "magenta", "yellow", "black"})
        inks.push_back(TIDB_GetInk("process", process));
    // The spot ink goes last to match the chart, where SPOT_1 is the fifth column; in another
    // place the profile would predict from the wrong amounts.
    inks.push_back(&spot);
    char name[128] = {};
    TProc* handle = TCMS_ProcNew(inks.data(), int(inks.size()), -1, nullptr, name, int(sizeof name), 0);
    // Stops before the last entry: that one points at the local spot and must not be killed, while
    // the four before it came from TIDB_GetInk(). With five inks, i runs from 0 to 3.
    for (std::size_t i = 0; i + 1 < inks.size(); ++i)
        TInk_Kill(inks[i]);
    // Owned hands the handle over to the model. When the library makes no profile the result is a
    // null pointer, which the callers that need a profile check.
    return handle ? ProfileModel::fromHandle(handle, ProfileModel::Owned) : boost::shared_ptr<ProfileModel>();
}

// %1 is the Back button and %2 the Next button.
const QString kRefusedText = "THE SHEET READS AS BLANK PAPER: THE CHART IS NOT PRINTED ON IT. TO PRINT THE CHART, "
                             "CLICK %1. TO MEASURE THE PRINTED CHART, PUT IT ON THE MEASUREMENT TABLE AND CLICK %2.";
// The order differs from the text above: %1 is Next, %2 is Back and %3 is the play button.
// Swapping the arguments would still compile and give a wrong instruction.
const QString kUnforeseenText =
    "THE SHEET READS AS BLANK PAPER, AND NOTHING TELLS WHETHER THE CHART'S INKS WOULD SHOW ON IT. IF THE CHART IS "
    "PRINTED ON THE SHEET, CLICK %1 TO TAKE THE READINGS. TO PRINT THE CHART, CLICK %2. TO MEASURE THE PAGE AGAIN, "
    "CLICK %3.";

// Charts of a pale spot ink, a clear coat and an ink nothing predicts, each
// printed properly or not at all, measured on the page as the user meets it
// in a wizard that prints its chart first. The chart's own profile tells
// what no ink book does: a sheet the profile expects to show ink is refused,
// one it expects to read as paper is taken; where nothing predicts the ink,
// the page warns and Next takes the readings. A printed chart always goes on.
TEST_F(MeasurePagesTest, APrintedChartOfInksNoBookKnowsIsNeverADeadEnd)
{
    using V = blanksheet::Verdict;
    // Against paper at 95, 0, -2 the pale ink's solid lies 4.5 away and the clear coat's 0.4. The
    // limit kPredictedDifference, 2.5, falls between them, so the profile expects the first to
    // show and the second to read as paper.
    const printworld::Lab pale{90.5, 0.0, -2.0};
    const printworld::Lab clear{94.6, 0.0, -2.0};
    const std::array<double, 3> solidAndTints{0, 50, 100};
    // Up to 30 of 100, the pale ink would show about 0.3 x 4.5 = 1.35 if it mixes linearly. That
    // is under 2.5, so even a properly printed page reads as paper and has to be taken.
    const std::array<double, 3> lowTints{0, 15, 30};
    // clang-format off
    // The last column: the verdict without the profile, from the books
    // alone, Unforeseen where the readings are alike.
    const struct { const char* what; printworld::Lab solid; std::array<double, 3> amounts; bool printed; bool profiled; V verdict; V booksAlone; } cases[] = {
        {"pale spot ink printed",              pale,  solidAndTints, true,  true,  V::Taken,      V::Taken},
        {"pale spot ink printed at low tints", pale,  lowTints,      true,  true,  V::Taken,      V::Unforeseen},
        {"pale spot ink not printed",          pale,  solidAndTints, false, true,  V::Refused,    V::Unforeseen},
        {"clear coat printed",                 clear, solidAndTints, true,  true,  V::Taken,      V::Unforeseen},
        {"clear coat not printed",             clear, solidAndTints, false, true,  V::Taken,      V::Unforeseen},
        {"unpredicted ink printed",            clear, solidAndTints, true,  false, V::Unforeseen, V::Unforeseen},
        {"unpredicted ink not printed",        pale,  solidAndTints, false, false, V::Unforeseen, V::Unforeseen},
    };
    // clang-format on
    int n = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // Chart and press get a new number in each case, so a sheet printed for one case cannot be
        // read in the next.
        const std::string chart = writeSpotChart(dir, "spot chart " + std::to_string(++n) + ".it8", c.amounts);
        printworld::World world;
        printworld::DeviceSpec spec;
        spec.name = "Spot Press " + std::to_string(n);
        // The four process solids come first and the case's ink fifth, in the order of the chart's
        // columns.
        spec.solids = {{55, -37, -50}, {48, 74, -3}, {89, -5, 93}, {16, 0, 0}, c.solid};
        std::string error;
        ASSERT_TRUE(world.setDevice(spec, &error)) << error;
        // Without this step the instrument finds no print of the chart and reads bare paper.
        if (c.printed)
            ASSERT_TRUE(printworld::printChartFile(world, spec.name, chart, &error)) << error;

        MeasureWizard w(chart);
        w.params->setRefusesBlankSheets(true);
        boost::shared_ptr<ProfileModel> profile;
        if (c.profiled) {
            profile = spotInkProfile(c.solid);
            ASSERT_TRUE(profile);
            // The cases without a profile skip this, so the page has only the ink books to go by.
            w.params->setPatchPrediction(profilePatchPrediction(profile));
        }
        std::vector<int> measuredPages;
        w.pages->setPageMeasuredCallback(
            [&](int index, boost::shared_ptr<Measure::Model>) { measuredPages.push_back(index); });
        w.pages->setup(nullptr);
        w.wizard.show();
        w.wizard.next();
        const auto controller = w.pages->imp()->controller();
        ASSERT_TRUE(startInstrument(controller));
        MeasurePageWizardPage* page = w.page(1);
        const QString next = wizardButtonName(&w.wizard, QWizard::NextButton);
        const QString back = wizardButtonName(&w.wizard, QWizard::BackButton);
        const QString refused = kRefusedText.arg(back, next);
        const QString unforeseen = kUnforeseenText.arg(next, back, "THE PLAY BUTTON");
        // Waits for any of the three outcomes and not just for the expected one, so a wrong
        // verdict is reported by the checks below and does not end as a timeout.
        ASSERT_TRUE(waitUntil([&] {
            return w.wizard.currentId() == kNext || page->label()->text() == refused
                   || page->label()->text() == unforeseen;
        })) << page->label()->text().toStdString();
        // The same readings are judged twice, with the chart's profile and without it; the
        // difference between the two columns is what the profile adds.
        EXPECT_EQ(pageSheetVerdict(w.params->model(), 0, w.params->patchPrediction()), c.verdict);
        EXPECT_EQ(pageSheetVerdict(w.params->model(), 0), c.booksAlone);
        switch (c.verdict) {
        case V::Taken:
            EXPECT_EQ(w.wizard.currentId(), kNext) << page->label()->text().toStdString();
            EXPECT_EQ(measuredPages, (std::vector<int>{0}));
            break;
        case V::Refused:
            EXPECT_EQ(page->label()->text(), refused);
            EXPECT_EQ(w.wizard.currentId(), kFirst);
            EXPECT_TRUE(measuredPages.empty());
            // A refused sheet is still on the page, which is what makes the next start measure
            // afresh.
            EXPECT_TRUE(pageHoldsRefusedSheet(*w.params, 0));
            break;
        case V::Unforeseen: {
            // The warning, and a way on: Next takes the readings as read.
            EXPECT_EQ(page->label()->text(), unforeseen);
            EXPECT_EQ(w.wizard.currentId(), kFirst);
            // The readings are complete but have not been handed on: that waits for the user's
            // answer.
            EXPECT_TRUE(measuredPages.empty());
            // An unforeseen sheet is not a refused one, and this is what lets Next take it.
            EXPECT_FALSE(pageHoldsRefusedSheet(*w.params, 0));
            EXPECT_TRUE(page->offersUnforeseenSheet());
            EXPECT_TRUE(w.wizard.button(QWizard::NextButton)->isEnabled());
            EXPECT_TRUE(w.wizard.button(QWizard::BackButton)->isEnabled());
            auto* play = page->findChild<QToolButton*>("PLAY BUTTON");
            ASSERT_TRUE(play);
            EXPECT_TRUE(play->isEnabled());
            // Next has another meaning here than on an empty page, where it starts the instrument:
            // it accepts the readings, reports the page as measured and moves on.
            w.wizard.next();
            EXPECT_EQ(w.wizard.currentId(), kNext);
            EXPECT_TRUE(page->measured());
            EXPECT_EQ(measuredPages, (std::vector<int>{0}));
            EXPECT_TRUE(pageFullyMeasured(w.params->model(), 0));
            break;
        }
        }
    }
}

// On the warning of a sheet that nothing predicts, Back (to print the
// chart) and the play button each drop the readings, so that the page is
// measured afresh, as after a refused sheet; the warning then comes again.
TEST_F(MeasurePagesTest, BackOrPlayFromTheWarningOfAnUnforeseenSheetMeasuresThePageAfresh)
{
    // Nothing is printed and no prediction is set, so the sheet reads as paper and neither a book
    // nor a profile can tell what its ink would look like.
    const std::string chart = writeSpotChart(dir, "unforeseen.it8", {0, 50, 100});
    MeasureWizard w(chart);
    w.params->setRefusesBlankSheets(true);
    w.pages->setup(nullptr);
    w.wizard.show();
    w.wizard.next();
    const auto controller = w.pages->imp()->controller();
    MeasurePageWizardPage* page = w.page(1);
    // Both ways run in one wizard. Each round begins with startInstrument(), so the second also
    // shows that the first left the page waiting for a start.
    for (const bool throughBack : {true, false}) {
        SCOPED_TRACE(throughBack ? "back" : "play");
        ASSERT_TRUE(startInstrument(controller));
        ASSERT_TRUE(waitUntil([&] { return page->offersUnforeseenSheet(); })) << page->label()->text().toStdString();
        ASSERT_TRUE(pageHasMeasurements(w.params->model(), 0));
        if (throughBack) {
            w.wizard.back();
            EXPECT_NE(w.wizard.currentId(), kFirst);
            // The readings go when the page is left, so the page before does not show a chart made
            // of paper readings.
            EXPECT_FALSE(pageHasMeasurements(w.params->model(), 0));
            EXPECT_FALSE(page->offersUnforeseenSheet());
            // Enters the measure page again from the page before it, where the instrument then
            // waits for its start.
            w.wizard.next();
        } else {
            page->onPlayClicked();
            EXPECT_FALSE(page->offersUnforeseenSheet());
            // The play button drops the readings at once, before a new one arrives; the wizard
            // stays on the page.
            EXPECT_FALSE(pageHasMeasurements(w.params->model(), 0));
        }
        EXPECT_EQ(w.wizard.currentId(), kFirst);
    }
}

// A profile predicts a chart of as many channels as it has inks, in its
// order, and nothing for a chart of one channel more or less.
TEST(ProfilePatchPrediction, PredictsChartsInTheProfilesInksOnly)
{
    // A missing profile or strategy gives an empty function, which callers can test, not one that
    // returns no value at each call.
    EXPECT_FALSE(profilePatchPrediction(nullptr));
    EXPECT_FALSE(strategyPatchPrediction(nullptr));
    // An ink profile is no strategy, so the strategy's version has nothing to predict from.
    EXPECT_FALSE(strategyPatchPrediction(spotInkProfile({90.5, 0.0, -2.0})));
    const auto profile = spotInkProfile({90.5, 0.0, -2.0});
    ASSERT_TRUE(profile);
    const auto predict = profilePatchPrediction(profile);
    ASSERT_TRUE(predict);
    // clang-format off
    const struct { const char* what; std::vector<double> device; std::optional<blanksheet::Lab> lab; } cases[] = {
        {"paper",              {0, 0, 0, 0, 0},      blanksheet::Lab{95.0, 0.0, -2.0}},
        {"the spot ink solid", {0, 0, 0, 0, 100},    blanksheet::Lab{90.5, 0.0, -2.0}},
        {"beyond the solid",   {0, 0, 0, 0, 150},    blanksheet::Lab{90.5, 0.0, -2.0}},
        {"one channel less",   {0, 0, 0, 100},       std::nullopt},
        {"one channel more",   {0, 0, 0, 0, 100, 0}, std::nullopt},
        {"no channel",         {},                   std::nullopt},
    };
    // clang-format on
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // The amounts are in percent. 150 of the spot ink is predicted like 100, and a list with
        // one channel more or less than the profile's five gives no value.
        const std::optional<blanksheet::Lab> lab = predict(c.device);
        ASSERT_EQ(lab.has_value(), c.lab.has_value());
        // Compared only where there is a value. The profile computes its colours, so each
        // coordinate may be off by up to 1.0.
        if (lab)
            for (std::size_t k = 0; k < 3; ++k)
                EXPECT_NEAR((*lab)[k], (*c.lab)[k], 1.0) << k;
    }
    // A profile closed meanwhile predicts nothing.
    profile->releaseHandle();
    // The function was made while the profile was open, so it has to look at the profile at each
    // call and notice that its handle is gone.
    EXPECT_FALSE(predict({0, 0, 0, 0, 100}));
}

// A page reads as paper when its patches differ in ink but not in reading.
TEST(PageReadsAsBlankPaper, NeedsPatchesOfDifferentInkThatAllReadAlike)
{
    // clang-format off
    const struct { const char* what; std::vector<std::vector<double>> device; std::vector<std::array<double, 3>> labs; bool blank; } cases[] = {
        {"paper everywhere", {{0, 0, 0, 0}, {50, 0, 0, 0}, {0, 80, 0, 0}}, {{{95, 0, -2}}, {{95.3, 0.2, -2.1}}, {{94.8, -0.1, -1.9}}}, true},
        {"a printed chart", {{0, 0, 0, 0}, {50, 0, 0, 0}, {0, 80, 0, 0}}, {{{95, 0, -2}}, {{72, -20, -30}}, {{55, 60, -5}}}, false},
        {"one ink amount", {{40, 0, 0, 0}, {45, 0, 0, 0}, {50, 0, 0, 0}}, {{{95, 0, -2}}, {{95, 0, -2}}, {{95, 0, -2}}}, false},
        {"too few patches", {{0, 0, 0, 0}, {90, 0, 0, 0}}, {{{95, 0, -2}}, {{95, 0, -2}}}, false},
        {"a recipe's variations on paper", {{1.5, 18.3, 1.9, 14.5}, {17.5, 34.3, 17.9, 30.5}, {9.5, 26.3, 9.9, 22.5}}, {{{95, 0, -2}}, {{95.2, 0.1, -2.2}}, {{94.9, -0.1, -1.8}}}, true},
        {"a recipe's variations printed", {{1.5, 18.3, 1.9, 14.5}, {17.5, 34.3, 17.9, 30.5}, {9.5, 26.3, 9.9, 22.5}}, {{{84, 9, -1}}, {{63, 6, 1}}, {{73, 8, 0}}}, false},
        {"one patch off", {{0, 0, 0, 0}, {50, 0, 0, 0}, {0, 80, 0, 0}}, {{{95, 0, -2}}, {{95, 0, -2}}, {{90, 0, -2}}}, false},
        {"a printed pale ink", {{0, 0, 0, 0}, {0, 0, 0, 50}, {0, 0, 0, 100}}, {{{95, 0, -2}}, {{92.8, 0, -2}}, {{90.5, 0, -2}}}, false},
    };
    // clang-format on
    for (const auto& c : cases) {
        // This chart gives no PATCHES_PER_PAGE; the patches are expected on page 0 together, which
        // the count of samples below confirms.
        std::string text =
            "CGATS.17\nNUMBER_OF_SETS " + std::to_string(c.device.size())
            + "\nBEGIN_DATA_FORMAT\nSAMPLE_ID\tCMYK_C\tCMYK_M\tCMYK_Y\tCMYK_K\nEND_DATA_FORMAT\nBEGIN_DATA\n";
        for (std::size_t i = 0; i < c.device.size(); ++i) {
            text += std::to_string(i + 1);
            for (double v : c.device[i])
                text += "\t" + std::to_string(v);
            text += "\n";
        }
        text += "END_DATA\n";
        QTemporaryDir dir;
        QFile file(dir.filePath("chart.it8"));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(text.data(), qint64(text.size()));
        // Closed by hand because the model reads the file while the QFile object still exists;
        // unwritten data would be missing otherwise.
        file.close();
        const auto model = Measure::Model::newFromLayout(file.fileName().toStdString(), std::string());
        ASSERT_TRUE(model && !model->loadError()) << c.what;
        std::size_t k = 0;
        // Puts the case's colours into the samples as if they had been measured, in the page's
        // order, so no instrument is needed.
        for (Measure::Sample* sample : model->pageIterator(2, 0))
            sample->measurement(4)->set(c.labs[k++].data());
        // A sample without a colour, or a colour without a sample, would shift or weaken the case,
        // so the count has to match.
        ASSERT_EQ(k, c.labs.size()) << c.what;
        // Only Refused counts as blank. "One ink amount" runs from 40 to 50, a range of 10 and
        // under the 12 needed. In "one patch off" the mean L is 93.3 and the last patch lies 3.3
        // from it, beyond the limit of 1.
        EXPECT_EQ(pageSheetVerdict(model, 0) == blanksheet::Verdict::Refused, c.blank) << c.what;
    }
}

// The rule's limits, each met and missed by a little: readings alike within
// kSameReading of their mean, an ink's amounts differing by kDifferentInk,
// a known solid expecting kPredictedDifference over that range, and
// kFewestPatches. An ink no book knows and nothing predicts leaves the page
// to the user.
TEST(SheetVerdict, RefusesOnlyPagesExpectedToShowInkThatReadAsPaper)
{
    // The limits are pinned because the cases below are built around them: whoever changes a limit
    // has to move the cases that meet or just miss it.
    EXPECT_EQ(blanksheet::kSameReading, 1.0);
    EXPECT_EQ(blanksheet::kPredictedDifference, 2.5);
    EXPECT_EQ(blanksheet::kDifferentInk, 12.0);
    EXPECT_EQ(blanksheet::kFewestPatches, 3u);
    using Solid = std::optional<blanksheet::Lab>;
    using V = blanksheet::Verdict;
    // Three readings whose mean is about 95, 0, -2, each within 0.2 of it, as an instrument reads
    // the same paper several times.
    const std::vector<blanksheet::Lab> paperRead = {{95.1, 0, -2}, {94.9, 0.1, -2}, {95, -0.1, -2.1}};
    const Solid cyan = blanksheet::Lab{55, -37, -50};
    // Moves L alone, so the colour difference from paper at 95, 0, -2 equals the argument:
    // lighter(4.5) is L 90.5.
    auto lighter = [](double dE) { return Solid(blanksheet::Lab{95 - dE, 0, -2}); };
    // One inner list for each patch, with one amount for each channel; here a single ink at 0, 50
    // and 100.
    const std::vector<std::vector<double>> tints = {{0}, {50}, {100}};
    // clang-format off
    const struct { const char* what; std::vector<std::vector<double>> device; std::vector<blanksheet::Lab> labs; std::vector<Solid> solids; V verdict; } cases[] = {
        {"unprinted process ink",          tints, paperRead,                                  {cyan},          V::Refused},
        {"alike within the limit",         tints, {{94.1, 0, -2}, {95, 0, -2}, {95.9, 0, -2}}, {cyan},          V::Refused},
        {"apart beyond the limit",         tints, {{93.9, 0, -2}, {95, 0, -2}, {96.1, 0, -2}}, {cyan},          V::Taken},
        {"unprinted pale ink",             tints, paperRead,                                  {lighter(4.5)},  V::Refused},
        {"printed pale ink",               tints, {{95, 0, -2}, {92.8, 0, -2}, {90.5, 0, -2}}, {lighter(4.5)},  V::Taken},
        {"expected just apart",            tints, paperRead,                                  {lighter(2.6)},  V::Refused},
        {"expected to read as paper",      tints, paperRead,                                  {lighter(2.4)},  V::Taken},
        {"clear coat",                     tints, paperRead,                                  {lighter(0.5)},  V::Taken},
        {"pale ink at half its amount",    {{0}, {25}, {50}}, paperRead,                      {lighter(4.5)},  V::Taken},
        {"unknown ink varying enough",     {{0}, {6}, {12}}, paperRead,                       {std::nullopt},  V::Unforeseen},
        {"unknown ink varying too little", {{0}, {6}, {11}}, paperRead,                       {std::nullopt},  V::Taken},
        {"process ink varying too little", {{1}, {6}, {12}}, paperRead,                       {cyan},          V::Taken},
        {"process ink over black",         {{16.9, 75.3}, {20.9, 75.3}, {12.9, 75.3}}, {{79.1, 0.7, -1.4}, {79.1, 0.5, -1.8}, {79.5, 1.1, -1}}, {cyan, Solid(blanksheet::Lab{16, 0, 0})}, V::Taken},
        {"clear coat beside unknown ink",  {{0, 0}, {100, 0}, {0, 30}}, paperRead,            {lighter(0.5), std::nullopt}, V::Unforeseen},
        {"process ink beside unknown ink", {{0, 0}, {100, 0}, {0, 30}}, paperRead,            {cyan, std::nullopt},         V::Refused},
        {"too few patches",                {{0}, {100}}, {{95, 0, -2}, {95, 0, -2}},           {cyan},          V::Taken},
    };
    // clang-format on
    for (const auto& c : cases) {
        // The readings at the limit: 94.1 and 95.9 lie 0.9 from their mean of 95 and count as
        // alike, while 93.9 and 96.1 lie 1.1 from it and count as apart.
        std::vector<BlankSheetPatch> patches;
        for (std::size_t i = 0; i < c.device.size(); ++i)
            patches.push_back({c.device[i], c.labs[i]});
        // A known ink is expected to show its solid's difference times the range of its amounts:
        // 4.5 over half the range gives 2.25, under 2.5, so the page is taken. An unknown ink from
        // 0 to 12 leaves the question open, one from 0 to 11 does not. A process ink that must
        // show decides for Refused even beside an unknown one.
        EXPECT_EQ(sheetVerdict(patches, c.solids), c.verdict) << c.what;
    }
}

// Where no book gives an ink's solid, what the chart's profile says its
// patches print as tells: the patch with the most of the ink against the
// same patch with the least of it, each limit met and missed by a little.
TEST(SheetVerdict, TakesWhatTheChartsProfileSaysOfInksNoBookKnows)
{
    using V = blanksheet::Verdict;
    using Solid = std::optional<blanksheet::Lab>;
    const std::vector<blanksheet::Lab> paperRead = {{95.1, 0, -2}, {94.9, 0.1, -2}, {95, -0.1, -2.1}};
    // A profile of paper and one ink whose solid lies dE solid from the
    // paper, mixed linearly; an ink over black shows a tenth as much.
    auto profile = [](double solid) {
        return blanksheet::PatchPrediction([solid](const std::vector<double>& d) -> std::optional<blanksheet::Lab> {
            // The second channel, where there is one, is black. At 90 the factor is 1 - 0.9 x 0.9
            // = 0.19, so an ink with a solid of 10 shows only 1.9 there and is not expected to be
            // seen, though on paper it is.
            const double black = d.size() > 1 ? d[1] / 100.0 : 0.0;
            return blanksheet::Lab{95.0 - d[0] / 100.0 * solid * (1.0 - 0.9 * black) - 80.0 * black, 0, -2};
        });
    };
    // A function that exists but has no answer, unlike the empty {} in the case before it. Both
    // have to end as Unforeseen.
    const blanksheet::PatchPrediction cannotTell = [](const std::vector<double>&) {
        return std::optional<blanksheet::Lab>();
    };
    // The amounts run from 0 to 100, so the predicted difference is the profile's whole solid: 2.5
    // just meets the limit and is refused, 2.4 misses it and is taken.
    const std::vector<std::vector<double>> tints = {{0}, {50}, {100}};
    // clang-format off
    const struct { const char* what; std::vector<std::vector<double>> device; std::vector<blanksheet::Lab> labs; blanksheet::PatchPrediction predict; std::vector<Solid> solids; V verdict; } cases[] = {
        {"pale spot ink not printed",       tints, paperRead,                                  profile(4.5), {std::nullopt}, V::Refused},
        {"pale spot ink printed",           tints, {{95, 0, -2}, {92.8, 0, -2}, {90.5, 0, -2}}, profile(4.5), {std::nullopt}, V::Taken},
        {"predicted just apart",            tints, paperRead,                                  profile(2.5), {std::nullopt}, V::Refused},
        {"predicted to read as paper",      tints, paperRead,                                  profile(2.4), {std::nullopt}, V::Taken},
        {"clear coat",                      tints, paperRead,                                  profile(0.4), {std::nullopt}, V::Taken},
        {"pale spot ink at low amounts",    {{0}, {20}, {40}}, paperRead,                      profile(4.5), {std::nullopt}, V::Taken},
        {"pale spot ink over black",        {{0, 90}, {50, 90}, {100, 90}}, {{23, 0, -2}, {22.8, 0, -2}, {22.6, 0, -2}}, profile(10.0), {std::nullopt, std::nullopt}, V::Taken},
        {"the same ink on paper",           tints, paperRead,                                  profile(10.0), {std::nullopt}, V::Refused},
        {"nothing predicts the ink",        tints, paperRead,                                  {},           {std::nullopt}, V::Unforeseen},
        {"the profile cannot tell",         tints, paperRead,                                  cannotTell,   {std::nullopt}, V::Unforeseen},
        {"a book's solid before the profile", tints, paperRead,                                profile(0.4), {blanksheet::Lab{55, -37, -50}}, V::Refused},
    };
    // clang-format on
    for (const auto& c : cases) {
        std::vector<BlankSheetPatch> patches;
        for (std::size_t i = 0; i < c.device.size(); ++i)
            patches.push_back({c.device[i], c.labs[i]});
        // From 0 to 40 the ink of 4.5 is predicted to show 1.8, under the limit, so that page is
        // taken. In the last case the profile would expect paper, but the book knows the solid and
        // comes first, so the page is refused.
        EXPECT_EQ(sheetVerdict(patches, c.solids, c.predict), c.verdict) << c.what;
    }
}

// With the simulated instrument the page offers its start as a button,
// enabled only while the instrument waits for the page; Next starts it too,
// as the page's instruction says.
TEST_F(MeasurePagesTest, TheSimulatedInstrumentsStartButtonAndNextEachReadAWaitingPage)
{
    MeasureWizard w(writeChart(dir, 6, 3));
    w.pages->setAutoSaveMeasurements(false);
    // The preference matters while setup() builds the pages, so it is switched on just around that
    // call. It is shared by the process and would otherwise add the button in later tests.
    SpectroPreferences::instance()->setUseDummySpectro(true);
    w.pages->setup(nullptr);
    SpectroPreferences::instance()->setUseDummySpectro(false);
    w.wizard.show();
    ASSERT_NE(w.page(1)->simulateButton(), nullptr);
    EXPECT_EQ(w.page(1)->simulateButton()->text(), "SIMULATE MEASUREMENT");
    // The wizard is still on its start page and the instrument waits for nothing yet.
    EXPECT_FALSE(w.page(1)->simulateButton()->isEnabled());
    w.wizard.next();
    const auto controller = w.pages->imp()->controller();
    ASSERT_TRUE(waitUntil([&] { return controller->state() == kWaiting; }));
    EXPECT_TRUE(w.page(1)->simulateButton()->isVisible());
    EXPECT_TRUE(w.page(1)->simulateButton()->isEnabled());
    // The button follows the page the instrument waits for, so the second page's stays off while
    // the first is due.
    EXPECT_FALSE(w.page(2)->simulateButton()->isEnabled());
    w.page(1)->simulateButton()->click();
    ASSERT_TRUE(waitUntil([&] { return w.wizard.currentId() == kFirst + 1; }));
    EXPECT_TRUE(pageFullyMeasured(w.params->model(), 0));
    // The page has been read and left, so its button is off again.
    EXPECT_FALSE(w.page(1)->simulateButton()->isEnabled());
    // The second page waits; Next starts it and stays until it is read.
    ASSERT_TRUE(waitUntil([&] { return controller->state() == kWaiting; }));
    EXPECT_TRUE(w.page(2)->simulateButton()->isEnabled());
    w.wizard.next();
    // Next is turned down as a move and taken as a start: the page stays, and the controller is at
    // once in state 2.
    EXPECT_EQ(w.wizard.currentId(), kFirst + 1);
    EXPECT_EQ(controller->state(), 2);
    EXPECT_FALSE(w.page(2)->simulateButton()->isEnabled());
    // The move comes later, by itself, when the page has been read.
    ASSERT_TRUE(waitUntil([&] { return w.wizard.currentId() == kNext; }));
    EXPECT_TRUE(pageFullyMeasured(w.params->model(), 1));
}

TEST_F(MeasurePagesTest, NextOnAnUnmeasuredPageStartsMeasuringInsteadOfAdvancing)
{
    // Takes away the instrument that the fixture set up. The reconnection makes the meter notice
    // before the page is entered.
    Measure::Meter::instance()->setDummy(0);
    Measure::Meter::instance()->reconnect(true);
    MeasureWizard w(writeChart(dir, 3, 3));
    w.pages->setup(nullptr);
    w.wizard.show();
    w.wizard.next();
    MeasurePageWizardPage* page = w.page(1);
    EXPECT_EQ(page->lastMessage(), 0); // no instrument: the error report
    EXPECT_EQ(page->label()->text(), "NO SPECTROPHOTOMETER CONNECTED");
    // The instrument comes back without a call to reconnect() here, as when it is plugged in while
    // the page is open.
    Measure::Meter::instance()->setDummy(Measure::Meter::Table);
    // A false result from validatePage() is what keeps a QWizard on its page. Here the call also
    // starts the measuring, which the state and the label show.
    EXPECT_FALSE(page->validatePage());
    EXPECT_EQ(w.pages->imp()->controller()->state(), 2);
    EXPECT_EQ(page->label()->text(), "MEASURING PATCHES...");
    EXPECT_EQ(w.wizard.currentId(), kFirst);
}

TEST_F(MeasurePagesTest, SavedPageMeasurementsLoadBackIntoAnotherWizard)
{
    const std::string chart = writeChart(dir, 6, 3);
    MeasureWizard first(chart);
    // Automatic saving is off so that the measurements folder stays empty; the check after the
    // save by hand depends on it.
    first.pages->setAutoSaveMeasurements(false);
    first.pages->setup(nullptr);
    first.wizard.show();
    first.wizard.next();
    ASSERT_TRUE(startInstrument(first.pages->imp()->controller()));
    ASSERT_TRUE(waitUntil([&] { return first.page(1)->measured(); }));
    const QString file = dir.filePath("page1.txt");
    // The second argument tells that the user asked for the save, in which case a failure would be
    // shown in a message box.
    first.page(1)->savePageMeasurements(file, true);
    ASSERT_TRUE(QFile::exists(file));
    EXPECT_TRUE(QDir(QString::fromStdString(measurementsFolder())).entryList(QDir::Files).isEmpty());

    MeasureWizard second(chart);
    second.pages->setup(nullptr);
    // The second wizard is not shown and has no measuring under way: the file alone fills the
    // first page, and the second page stays empty.
    second.page(1)->loadMeasurementsFile(file);
    EXPECT_TRUE(pageFullyMeasured(second.params->model(), 0));
    EXPECT_FALSE(pageHasMeasurements(second.params->model(), 1));
    // Index 1 is the second patch of the page. The small tolerance allows for the rounding of
    // numbers written to a text file and read back.
    const double* a = first.params->model()->pageIterator(2, 0)[1]->measurement(4)->measurement();
    const double* b = second.params->model()->pageIterator(2, 0)[1]->measurement(4)->measurement();
    ASSERT_TRUE(a && b);
    EXPECT_NEAR(a[0], b[0], 1e-3);
    EXPECT_NEAR(a[2], b[2], 1e-3);

    // The page index counts from 0, so this empties the page that was just loaded.
    clearPageMeasurements(second.params->model(), 0);
    EXPECT_FALSE(pageHasMeasurements(second.params->model(), 0));
}

TEST_F(MeasurePagesTest, ResumeReplaysSavedPagesAndStopsWhereMeasuringGoesOn)
{
    // Nine patches make three pages: two are measured in full and the third in part, which covers
    // each state a page can be resumed in.
    const std::string chart = writeChart(dir, 9, 3);
    MeasureWizard source(chart);
    source.pages->setAutoSaveMeasurements(false);
    source.pages->setup(nullptr);
    source.wizard.show();
    source.wizard.next();
    for (int page = 0; page < 2; ++page) {
        // The start is pressed only when the wizard has arrived on the page, or it would go to the
        // page before.
        ASSERT_TRUE(waitUntil([&] { return source.wizard.currentId() == kFirst + page; })) << page;
        ASSERT_TRUE(startInstrument(source.pages->imp()->controller())) << page;
    }
    ASSERT_TRUE(waitUntil([&] { return source.wizard.currentId() >= kFirst + 2; }));
    ASSERT_TRUE(waitUntil([&] { return pageFullyMeasured(source.params->model(), 1); }));
    std::vector<boost::shared_ptr<TCgats>> saved;
    for (int page = 0; page < 2; ++page)
        saved.push_back(source.params->model()->saveMeasurementsToCgats(page, 4, false, std::string()));
    // The third page has one patch of three measured.
    source.pages->imp()->controller()->stop();
    // The controller was stopped first so that no reading arrives in between. The page is emptied
    // and one patch filled in, which leaves it neither empty nor full.
    clearPageMeasurements(source.params->model(), 2);
    source.params->model()->pageIterator(2, 2)[0]->measurement(4)->set(std::array<double, 3>{50, 0, 0}.data());
    saved.push_back(source.params->model()->saveMeasurementsToCgats(2, 4, false, std::string()));

    MeasureWizard w(chart);
    // The saved sets go by position, index 0 for page 1, and are given before setup(), which loads
    // them into the pages it builds.
    w.pages->setSavedMeasurements(saved);
    w.pages->setup(nullptr);
    EXPECT_TRUE(w.page(1)->autoAdvanceOnResume());
    EXPECT_TRUE(w.page(2)->autoAdvanceOnResume());
    // Only a full page is passed over. The third has one patch of three, so the resumed run stops
    // there with that reading kept.
    EXPECT_FALSE(w.page(3)->autoAdvanceOnResume());
    EXPECT_TRUE(w.page(3)->resumeHere());
    EXPECT_TRUE(pageHasMeasurements(w.params->model(), 2));
    EXPECT_FALSE(pageFullyMeasured(w.params->model(), 2));

    // Without saved sets no page is passed over. The first page then shows no error, while the
    // second reports that its measurements are missing.
    MeasureWizard none(chart);
    none.pages->setup(nullptr);
    EXPECT_FALSE(none.page(1)->autoAdvanceOnResume());
    EXPECT_TRUE(none.page(1)->errorMessage().isEmpty());
    EXPECT_FALSE(none.page(2)->autoAdvanceOnResume());
    EXPECT_EQ(none.page(2)->errorMessage(), "ERROR: COULD NOT FIND SAVED MEASUREMENTS");

    MeasureWizard incomplete(chart);
    incomplete.pages->setSavedMeasurements(saved);
    incomplete.pages->setup(nullptr);
    // Index 0 now holds the set of page 3, which does not belong to page 1. Passing the sets again
    // after setup() affects the pages already built, and page 1 loses its leave to advance.
    saved[0] = saved[2];
    incomplete.pages->setSavedMeasurements(saved);
    EXPECT_FALSE(incomplete.page(1)->autoAdvanceOnResume());
    EXPECT_EQ(incomplete.page(1)->errorMessage(), "ERROR LOADING SAVED MEASUREMENTS");
}

TEST_F(MeasurePagesTest, StatusLinesOfTheControllerReports)
{
    MeasureWizard w(writeChart(dir, 3, 3));
    w.pages->setup(nullptr);
    MeasurePageWizardPage* page = w.page(1);
    // The texts name the button as this wizard labels it, so the expected ones are built from the
    // same name.
    const QString next = wizardButtonName(&w.wizard, QWizard::NextButton);
    struct Case
    {
        int code;
        std::string text;
        QString label;
    };
    // clang-format off
    const Case cases[] = {
        {1,  "",         "POSITIONING..."},
        {4,  "",         QString("MEASURE FIRST REFERENCE POINT AND CLICK %1.").arg(next)},
        {5,  "",         QString("MEASURE SECOND REFERENCE POINT AND CLICK %1.").arg(next)},
        {6,  "",         QString("MEASURE THIRD REFERENCE POINT AND CLICK %1.").arg(next)},
        {8,  "",         "CONNECTING..."},
        {9,  "",         "CALIBRATING..."},
        {10, "White",    QString("White\nMEASURE REFERENCE AND CLICK %1.").arg(next)},
        {10, "",         QString("MEASURE REFERENCE AND CLICK %1.").arg(next)},
        {11, "",         "CANCELLING MEASUREMENT..."},
        {13, "",         "PAUSING MEASUREMENT..."},
        {14, "",         QString("CLICK PATCH FROM WHICH TO CONTINUE MEASURING AND CLICK %1.").arg(next)},
        {14, "LOW LIGHT", "LOW LIGHT"},
        {15, "as is",    "as is"},
        {42, "raw",      "raw"},
        {12, "",         QString("MEASUREMENT CANCELLED. TO START MEASURING THE PAGE AGAIN, CLICK %1.").arg(next)},
    };
    // clang-format on
    for (const Case& c : cases) {
        // The reports are given to the page directly, so no instrument has to produce them. Code
        // 14 shows its own text only when none comes with it, and codes 15 and 42 show what they
        // are given.
        page->showMessage(c.code, c.text);
        EXPECT_EQ(page->label()->text(), c.label) << c.code;
        EXPECT_EQ(page->lastMessage(), c.code);
    }
    // An error text is not lost when the next instruction arrives: it stays as the first line
    // above the text of code 7.
    page->showMessage(0, "METER ERROR");
    page->showMessage(7, "");
    EXPECT_EQ(page->label()->text(),
              "METER ERROR\nPUT THE METER ON THE HIGHLIGHTED ROW AND HOLD DOWN THE BUTTON. MOVE THE METER FROM LEFT "
              "TO RIGHT TO MEASURE THE ROW.");

    // Connected only here, so the reports sent above do not appear in the record.
    std::vector<bool> changes;
    w.pages->measuringChanged.connect([&](bool on) { changes.push_back(on); });
    // Two reports of measuring in a row signal one start. The end comes with code 16, and as no
    // patch has a reading the page is not counted as measured and offers a retry.
    page->showMessage(2, "");
    page->showMessage(2, "");
    page->showMessage(16, ""); // patches unmeasured: the retry text
    EXPECT_EQ(changes, (std::vector<bool>{true, false}));
    EXPECT_FALSE(page->measured());
    EXPECT_EQ(page->label()->text(), QString("THERE WAS AN ERROR MEASURING THE PAGE. TO RETRY, CLICK %1.").arg(next));
}

TEST_F(MeasurePagesTest, OnlyAnInstrumentWithAMeasuringTableIsOfferedToRetryByNext)
{
    // Class 4 is the instrument class (a measuring table), not the type
    // numbered 4 (inline).
    struct Case
    {
        int type;
        bool retry;
    };
    const Case cases[] = {
        {Measure::Meter::Handheld, false},
        {Measure::Meter::Strip, false},
        {Measure::Meter::Table, true},
        {Measure::Meter::Inline, false},
    };
    for (const Case& c : cases) {
        Measure::Meter& meter = *Measure::Meter::instance();
        meter.setDummy(c.type);
        // The meter learns the new type by connecting again, so the test waits for the connection
        // and checks the type before it relies on it.
        meter.reconnect(true);
        ASSERT_TRUE(waitUntil([&] { return meter.connected(); }));
        ASSERT_EQ(meter.meterType(), c.type);
        MeasureWizard w(writeChart(dir, 3, 3));
        w.pages->setup(nullptr);
        MeasurePageWizardPage* page = w.page(1);
        const QString next = wizardButtonName(&w.wizard, QWizard::NextButton);
        // The offer is added behind the report with a space, so for the other types the label is
        // the bare report.
        const QString retry = c.retry ? QString(" TO RETRY, CLICK %1.").arg(next) : QString();
        page->showMessage(0, "METER ERROR");
        EXPECT_EQ(page->label()->text(), "METER ERROR" + retry) << c.type;
        // Code 14 is checked as well as code 0, because both can carry a failure that the user may
        // want to retry.
        page->showMessage(14, "LOW LIGHT");
        EXPECT_EQ(page->label()->text(), "LOW LIGHT" + retry) << c.type;
    }
}

TEST_F(MeasurePagesTest, PlayAfterTheOfferToMeasureAgainClearsThePage)
{
    MeasureWizard w(writeChart(dir, 3, 3));
    w.pages->setAutoSaveMeasurements(false);
    w.pages->setup(nullptr);
    w.wizard.show();
    w.wizard.next();
    ASSERT_TRUE(startInstrument(w.pages->imp()->controller()));
    ASSERT_TRUE(waitUntil([&] { return w.wizard.currentId() == kNext; }));
    // The page was left as measured; coming back finds its readings in place and offers to measure
    // it again.
    w.wizard.back();
    MeasurePageWizardPage* page = w.page(1);
    ASSERT_EQ(w.wizard.currentId(), kFirst);
    EXPECT_TRUE(page->remeasureClears());
    EXPECT_TRUE(page->label()->text().startsWith("PAGE IS MEASURED. TO MEASURE THE PAGE AGAIN, CLICK THE PLAY BUTTON"));
    EXPECT_TRUE(w.wizard.button(QWizard::NextButton)->isEnabled());
    // The context menu's entries are brought up to date by this call, so it comes before each look
    // at them.
    page->updateContextActions();
    EXPECT_TRUE(page->saveAction()->isEnabled());

    // Neither entry while the instrument calibrates.
    Measure::Meter::instance()->calibrate();
    // Guards the checks below: if the calibration had not begun, they would test the ordinary
    // state.
    ASSERT_TRUE(Measure::Meter::instance()->calibrating());
    page->updateContextActions();
    EXPECT_FALSE(page->saveAction()->isEnabled());
    EXPECT_FALSE(page->loadAction()->isEnabled());
    Measure::Meter::instance()->cancelCalibration();
    ASSERT_FALSE(Measure::Meter::instance()->calibrating());
    page->updateContextActions();
    EXPECT_TRUE(page->saveAction()->isEnabled());

    // Because remeasureClears() holds, this drops the old readings and starts measuring at once;
    // the offer itself ends with it.
    page->onPlayClicked();
    EXPECT_FALSE(page->measured());
    EXPECT_FALSE(page->remeasureClears());
    EXPECT_EQ(w.pages->imp()->controller()->state(), 2);
    page->updateContextActions();
    // Neither saving nor loading is offered while the page is being measured.
    EXPECT_FALSE(page->saveAction()->isEnabled());
    EXPECT_FALSE(page->loadAction()->isEnabled());
}

TEST_F(MeasurePagesTest, LeavingTheMeasurePagesStopsABusyController)
{
    MeasureWizard w(writeChart(dir, 3, 3));
    w.pages->setup(nullptr);
    w.wizard.show();
    w.wizard.next();
    // Slow readings keep the controller busy until the checks are done; three patches might
    // otherwise be read before back() runs. The controller is stopped and started again with the
    // new interval in place.
    w.pages->imp()->controller()->setReadingInterval(1000);
    w.pages->imp()->controller()->stop();
    w.pages->imp()->controller()->start();
    ASSERT_EQ(w.pages->imp()->controller()->state(), 2);
    w.wizard.back();
    // Leaving does not drop a busy controller: it is in state 3, a restart is noted for later, and
    // no page is current, so a late report has no page to go to.
    EXPECT_TRUE(w.pages->imp()->restartPending());
    EXPECT_EQ(w.pages->imp()->controller()->state(), 3);
    EXPECT_EQ(w.pages->imp()->currentPage(), nullptr);
    // Entering again with Next clears the pending restart, and the page
    // waits for the instrument's start again.
    w.wizard.next();
    EXPECT_FALSE(w.pages->imp()->restartPending());
    EXPECT_EQ(w.pages->imp()->controller()->state(), kWaiting);
}

TEST_F(MeasurePagesTest, ConditionChangeOnAFreshFirstPageAsksNothing)
{
    MeasureWizard w(writeChart(dir, 3, 3));
    w.pages->setup(nullptr);
    // Nothing has been measured, so the answer is yes without a question. A message box would
    // block here, as nothing in this test would close it.
    EXPECT_TRUE(w.page(1)->confirmConditionChange());
}

TEST_F(MeasurePagesTest, DummyMeasurementsBeforeSetupAreIgnoredAndAfterItRead)
{
    MeasureWizard w(writeChart(dir, 3, 3));
    // One reading for the sample with id 2, which is the second patch of the page.
    const std::string text = "CGATS.17\nNUMBER_OF_FIELDS 4\nBEGIN_DATA_FORMAT\nSAMPLE_ID\tLAB_L\tLAB_A\tLAB_B\n"
                             "END_DATA_FORMAT\nNUMBER_OF_SETS 1\nBEGIN_DATA\n2\t11\t22\t33\nEND_DATA\n";
    auto fed = boost::make_shared<TCgats>(TCgats::FromText(text));
    w.pages->setDummyMeasurements(fed); // no controller yet
    w.pages->setup(nullptr);
    w.pages->setDummyMeasurements(fed);
    w.pages->setAutoSaveMeasurements(false);
    w.wizard.show();
    w.wizard.next();
    ASSERT_TRUE(startInstrument(w.pages->imp()->controller()));
    ASSERT_TRUE(waitUntil([&] { return w.page(1)->measured(); }));
    // Index 1 is the second patch, the one with SAMPLE_ID 2. Its LAB_A value of 22 comes back as
    // lab[1], which shows that the reading was taken from the text and not simulated.
    const double* lab = w.params->model()->pageIterator(2, 0)[1]->measurement(4)->measurement();
    ASSERT_NE(lab, nullptr);
    EXPECT_DOUBLE_EQ(lab[1], 22.0);
}

} // namespace

TEST_F(MeasurePagesTest, SpectroActionsSitAfterThePlayButtonAndAskBeforeAConditionChange)
{
    MeasureWizard w(writeChart(dir, 6, 3));
    w.pages->setup(nullptr);
    // The second page, since a fresh first page would change the condition without asking.
    MeasurePageWizardPage* page = w.page(2);
    ASSERT_NE(page, nullptr);
    ASSERT_NE(page->spectroActions(), nullptr);
    const auto named = page->findChildren<QToolButton*>("SPECTRO ACTIONS");
    ASSERT_EQ(named.size(), 1);
    EXPECT_EQ(named.front(), page->spectroActions()->buttonAt(0));
    const auto* play = page->findChild<QToolButton*>("PLAY BUTTON");
    ASSERT_NE(play, nullptr);
    // Both positions are converted to the page's coordinates, so the widgets can be compared
    // whatever their parents are. The + 1 allows an equal position.
    EXPECT_LT(play->mapTo(page, QPoint()).x(), page->spectroActions()->mapTo(page, QPoint()).x() + 1);

    Measure::Meter& meter = *Measure::Meter::instance();
    meter.reconnect(true);
    ASSERT_TRUE(waitUntil([&] { return meter.connected(); }));
    // Kept for the comparison after each answer and for putting the shared meter back at the end.
    const Measure::Meter::MeasurementCondition before = meter.getMeasurementCondition();
    MeasurementConditionMenu* menu = page->spectroActions()->conditionMenu();
    menu->rebuild();
    // Any condition other than the current one will do; the loop ends with the last unchecked
    // entry.
    QAction* other = nullptr;
    for (QAction* action : menu->actions())
        if (!action->isChecked())
            other = action;
    ASSERT_NE(other, nullptr);

    // A page other than a fresh first page always asks; No keeps the condition, Yes changes it.
    struct Case
    {
        QMessageBox::StandardButton answer;
        bool changed;
    };
    // No comes first and leaves the condition as it was, so the Yes that follows still starts from
    // the same one.
    for (const Case& c : {Case{QMessageBox::No, false}, Case{QMessageBox::Yes, true}}) {
        QString asked;
        QAbstractButton* preset = nullptr;
        QAbstractButton* no = nullptr;
        // trigger() does not return until the message box is closed, so the answer is queued
        // beforehand and runs in the box's own event loop.
        QTimer::singleShot(0, [&] {
            if (auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget())) {
                asked = box->text();
                preset = box->defaultButton();
                no = box->button(QMessageBox::No);
                box->button(c.answer)->click();
            }
        });
        other->trigger();
        EXPECT_TRUE(asked.startsWith("SOME PATCHES WERE ALREADY MEASURED") || asked.startsWith("Some patches"))
            << asked.toStdString();
        // Enter keeps the condition the patches were measured with.
        EXPECT_TRUE(no && preset == no);
        EXPECT_EQ(meter.getMeasurementCondition() != before, c.changed);
    }
    // The meter outlives this test, so the condition it had before is set again.
    meter.setMeasurementCondition(before);
}

TEST_F(MeasurePagesTest, PageFilesThatCannotBeReadOrWrittenAreReportedOnlyWhenTheUserAsked)
{
    const std::string chart = writeChart(dir, 6, 3);
    MeasureWizard w(chart);
    w.pages->setAutoSaveMeasurements(false);
    w.pages->setup(nullptr);
    w.wizard.show();
    w.wizard.next();
    ASSERT_TRUE(startInstrument(w.pages->imp()->controller()));
    ASSERT_TRUE(waitUntil([&] { return w.page(1)->measured(); }));
    MeasurePageWizardPage* page = w.page(1);

    // The folder does not exist, so writing fails for any user, which a file without write
    // permission would not guarantee.
    const QString unwritable = dir.filePath("missing-folder/page1.txt");
    const QString unreadable = dir.filePath("not-cgats.txt");
    {
        QFile file(unreadable);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write("not a chart\n");
    }
    // clang-format off
    const struct { const char* action; std::function<void()> run; QString title, text; } cases[] = {
        {"save by hand", [&] { page->savePageMeasurements(unwritable, true); }, "CHROMAPLAN",
         "ERROR SAVING CGATS FILE. THE FILE page1.txt COULD NOT BE WRITTEN IN THE FOLDER " + dir.filePath("missing-folder")
             + " (" + QString::fromLocal8Bit(std::strerror(ENOENT)) + ")."},
        {"save by hand where it can", [&] { page->savePageMeasurements(dir.filePath("page1.txt"), true); }, QString(),
         QString()},
        {"save silently", [&] { page->savePageMeasurements(unwritable, false); }, QString(), QString()},
        {"load", [&] { page->loadMeasurementsFile(unreadable); }, "MESSAGE",
         "ERROR LOADING CGATS FILE. PLEASE ENSURE THE FILE FORMAT IS VALID AND THAT IT CONTAINS SPECTRAL DATA."},
    };
    // clang-format on
    for (const auto& c : cases) {
        QString title, text;
        // Looks for a message box and closes it, or the call would not return. When none is open,
        // title and text stay empty, as the silent cases expect.
        QTimer::singleShot(0, [&] {
            if (auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget())) {
                title = box->windowTitle();
                text = box->text();
                box->close();
            }
        });
        c.run();
        // If run() opened no box, the timer has not fired yet. It has to fire here, while the two
        // strings it refers to still exist, and not during the next case.
        QCoreApplication::processEvents();
        EXPECT_EQ(title, c.title) << c.action;
        EXPECT_EQ(text, c.text) << c.action;
        EXPECT_FALSE(QFile::exists(unwritable)) << c.action;
    }
    EXPECT_TRUE(QFile::exists(dir.filePath("page1.txt")));
    // A file that could not be loaded leaves the page's measurements alone.
    EXPECT_TRUE(pageFullyMeasured(w.params->model(), 0));
}

namespace {

struct GrowCase
{
    // Also used as the chart's file name and by the check of whether the view fits.
    const char* name;
    int columns, perPage;
};

} // namespace

TEST_F(MeasurePagesTest, FirstPageGrowsTheWizardUpToItsDefaultSizeAndScalesWhatStillDoesNotFit)
{
    // The user's size lies between the other two, so the wizard has room to grow and a limit to
    // stop at.
    const QSize defaultSize(700, 520), secondSize(300, 240), userSize(460, 340);
    const GrowCase cases[] = {{"fits", 16, 128}, {"too large", 40, 800}};
    for (const GrowCase& c : cases) {
        SCOPED_TRACE(c.name);
        // Twice perPage patches make two pages, so the first is a full one.
        MeasureWizard w(writeChart(dir, c.perPage * 2, c.perPage, c.name, c.columns));
        w.wizard.setDefaultSize(defaultSize, 0);
        w.wizard.setSecondSize(secondSize);
        w.pages->setup(nullptr);
        w.wizard.show();
        // The sizes are taken only once the wizard is fully opaque, so they are not read while it
        // is still appearing.
        ASSERT_TRUE(waitUntil([&] { return w.wizard.windowOpacity() == 1.0; }));
        // resize() sets the size without the window frame, while the checks compare sizes with it,
        // so the frame's share is taken off first.
        const QSize extras = w.wizard.frameGeometry().size() - w.wizard.geometry().size();
        w.wizard.resize(userSize - extras);
        ASSERT_EQ(w.wizard.frameGeometry().size(), userSize);
        // Without an instrument the page reports an error and stays, so no measuring can move the
        // wizard on while sizes are compared.
        Measure::Meter::instance()->setDummy(0);
        w.wizard.next();
        ASSERT_EQ(w.wizard.currentId(), kFirst);
        MeasurePageWizardPage* page = w.page(1);
        const QSize preferred = page->view()->sizeHint();
        const QSize grown = w.wizard.frameGeometry().size();
        EXPECT_GT(grown.width(), userSize.width());
        EXPECT_GT(grown.height(), userSize.height());
        EXPECT_LE(grown.width(), defaultSize.width());
        EXPECT_LE(grown.height(), defaultSize.height());
        // The view fits when it is at least as large as it would like to be in both directions;
        // one direction too small is enough to need scaling.
        const bool fits = page->view()->width() >= preferred.width() && page->view()->height() >= preferred.height();
        EXPECT_EQ(fits, std::string(c.name) == "fits");
        EXPECT_EQ(page->view()->scalingMode(), fits ? 0 : 1);
        // A chart that has to be scaled must first have used all the room there is, in both
        // directions.
        if (!fits)
            EXPECT_EQ(grown, defaultSize);
        // The page change that follows keeps the grown size.
        ASSERT_TRUE(waitUntil([&] { return w.wizard.currentId() == kFirst && page->isVisible(); }));
        // Lets pending layout work run before the second look, so a late resize would show.
        QCoreApplication::processEvents();
        EXPECT_EQ(w.wizard.frameGeometry().size(), grown);
    }
}

TEST_F(MeasurePagesTest, FirstPageGrowsAWizardOfAnotherKindAsFarAsItAsks)
{
    auto group = boost::make_shared<WizardStepGroup>("MEASURE");
    auto params = boost::make_shared<MeasureChartWizardPagesParams>(kFirst, 101, kNext, group, 0, 3, false);
    // A plain QWizard has no default size of its own kind to limit the growth, unlike the wizard
    // of the test above.
    QWizard wizard;
    auto* start = new WizardWithHistoryPage;
    start->setNextId(kFirst);
    wizard.setPage(1, start);
    wizard.setPage(kNext, new EndPage);
    MeasureChartWizardPages pages(&wizard, params);
    // 40 columns and 800 patches to a page, the layout that was too large in the test above.
    params->loadChart(writeChart(dir, 1600, 800, "large.it8", 40), &wizard, std::string());
    pages.setup(nullptr);
    wizard.resize(460, 340);
    wizard.show();
    // As above, no instrument is present, so the page stays where it is.
    Measure::Meter::instance()->setDummy(0);
    wizard.next();
    ASSERT_EQ(wizard.currentId(), kFirst);
    auto* page = dynamic_cast<MeasurePageWizardPage*>(wizard.page(kFirst));
    ASSERT_TRUE(page);
    const QSize preferred = page->view()->sizeHint();
    EXPECT_GE(page->view()->width(), preferred.width());
    EXPECT_GE(page->view()->height(), preferred.height());
    // The same layout that had to be scaled above is shown unscaled here, because the window grew
    // as far as the view asked.
    EXPECT_EQ(page->view()->scalingMode(), 0);
}
