/*
 * Drives the compare-inks control through its sessions, each with an id, a window action and a
 * widget that lists inks in pairs. Inks and measurements enter through the control, the session or
 * the widget, and the tests read the result back from the pair model as a flat list of names. The
 * control, the meter and the spectro preferences are shared instances, so the fixture or the test
 * that changes them puts them back. Closed windows are deleted later through posted events, which
 * the tests deliver themselves before looking at the outcome.
 */
#include "InkBooks/InksCompareControl.h"
#include "InkBooks/InksCompareListView.h"
#include "InkBooks/InksCompareModels.h"
#include "InkBooks/InksCompareWidget.h"

#include "Imported/HueMeasureUiShared/Meter.h"
#include "Models/ColorObjectDatabaseModel.h"
#include "Models/InkModel.h"
#include "Models/tests/ColourSettingsFixture.h"
#include "Preferences/SpectroPreferences.h"
#include "View/MeasureSampleDialog.h"
#include "View/tests/EnglishTexts.h"
#include "View/tests/ShownWhole.h"
#include "View/TranslatedTexts.h"
#include "View/tests/ModalScript.h"
#include "Widgets/DeltaEFormulaComboBox.h"
#include "Widgets/PopupMenu.h"
#include "Widgets/tests/EventLoop.h"

#include <QAction>
#include <QApplication>
#include <QItemSelectionModel>
#include <QKeyEvent>
#include <QPushButton>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <optional>
#include <string>

namespace {

class CompareControlTest : public ModelsTest::ColourSettingsTest
{
protected:
    void SetUp() override
    {
        ColourSettingsTest::SetUp();
        ColorLibraryContext::instance().setLabToRgbLink(ModelsTest::displayLink(m_library, "sRGB"));
        ASSERT_TRUE(createColorObjectDatabaseModel(true));
        control = InksCompareControl::instance();
        ASSERT_TRUE(control);
    }
    // The order matters: the control goes first and its pending deletions are delivered, so its
    // windows are gone before the meter is finalised and the base fixture takes down what they
    // relied on.
    void TearDown() override
    {
        InksCompareControl::destroyInstance();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        Measure::finalize();
        ColourSettingsTest::TearDown();
    }
    // Closing leaves the deletion of the window to a posted event. Delivering it here means that
    // sessionIds() and widget() can be checked straight after the call.
    static void closeAndSettle(const InksCompareSessionPtr& session)
    {
        session->close();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
    static Measure::Measurement measurement(double l, double a, double b)
    {
        Measure::Measurement m;
        const double lab[3] = {l, a, b};
        m.set(lab);
        return m;
    }
    // Gives two entries for each pair, first item then second, with "-" for an empty one. A window
    // holding just Leaf and Sky Blue reads Leaf, Sky Blue, -, -, because an empty pair follows the
    // filled one.
    static std::vector<std::string> names(InksCompareWidget* widget)
    {
        std::vector<std::string> out;
        const auto model = widget->pairModel();
        for (int i = 0; i < model->size(); ++i)
            for (int s = 0; s < 2; ++s) {
                const auto item = model->pair(i)->item(s);
                out.push_back(item->hasInk ? item->displayName().toStdString() : "-");
            }
        return out;
    }
    // The names must be inks of the book Spot, since the lookup results are passed on without a
    // check.
    static std::vector<boost::shared_ptr<ColorObjectModel>> inks(std::initializer_list<const char*> names)
    {
        std::vector<boost::shared_ptr<ColorObjectModel>> out;
        for (const char* n : names)
            out.push_back(findInk("Spot", n));
        return out;
    }
    // Not owned here: it points to the shared instance and is valid from SetUp() until TearDown()
    // destroys that instance.
    InksCompareControl* control = nullptr;
};

using Names = std::vector<std::string>;

TEST_F(CompareControlTest, NumbersSessionsFromZeroAndReusesOnlyWhenAllAreClosed)
{
    EXPECT_EQ(control->newWindowAction()->text(), QStringLiteral("NEW WINDOW"));
    EXPECT_EQ(control->closeAllAction()->text(), QStringLiteral("CLOSE ALL"));
    EXPECT_EQ(control->loadAction()->text(), QStringLiteral("LOAD..."));
    // Enabled even before the first session. It is disabled further down, once all sessions have
    // been closed.
    EXPECT_TRUE(control->closeAllAction()->isEnabled());
    int changes = 0;
    boost::signals2::scoped_connection c = control->sessionsChanged.connect([&] { ++changes; });

    const auto first = control->newSession();
    EXPECT_EQ(first->id(), 0);
    ASSERT_TRUE(first->widget());
    // The object name uses the id, counted from 0, while the title and the action text show the id
    // plus one: session 0 is COMPARE INKS (1).
    EXPECT_EQ(first->widget()->objectName(), QStringLiteral("COMPARE INKS WINDOW 0"));
    EXPECT_EQ(first->widget()->windowTitle(), QStringLiteral("COMPARE INKS (1)"));
    EXPECT_EQ(first->windowAction()->text(), QStringLiteral("COMPARE INKS (1)"));
    EXPECT_EQ(first->widget()->size(), QSize(400, 500)); // 350 wide asked, 400 the minimum
    const auto second = control->newSession();
    const auto third = control->newSession();
    EXPECT_EQ(changes, 3);
    closeAndSettle(second);
    EXPECT_EQ(control->sessionIds(), (std::vector<int>{0, 2}));
    // Closing session 1 leaves a gap that is not filled: with 0 and 2 still open the next id is 3,
    // which makes three window actions.
    EXPECT_EQ(control->newSession()->id(), 3);
    EXPECT_EQ(control->windowActions().size(), 3u);

    control->closeAllAction()->trigger();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(control->sessionIds().empty());
    EXPECT_FALSE(control->closeAllAction()->isEnabled());
    // The shared pointer keeps the session object alive after closing, but its widget() is now
    // null. With no session left, numbering starts again at 0.
    EXPECT_FALSE(first->widget());
    EXPECT_EQ(control->newSession()->id(), 0);
    EXPECT_TRUE(control->closeAllAction()->isEnabled());
}

// An unknown id gives null and a log entry, whereas -1 asks for the session with the lowest id and
// opens one if there is none.
TEST_F(CompareControlTest, UnknownSessionIsLoggedAndNegativeIdGivesTheLowest)
{
    EXPECT_FALSE(control->getSession(4));
    EXPECT_TRUE(logged("InksCompareControl::getSession(), session 4 not found"));
    // No session yet: one is opened.
    const auto made = control->getSession(-1);
    ASSERT_TRUE(made);
    EXPECT_EQ(made->id(), 0);
    control->newSession();
    // Sessions 0 and 1 are open, so -1 gives session 0 again. Asking for it does not make it
    // active: the active id is still -1, which stands for none.
    EXPECT_EQ(control->getSession(-1), made);
    EXPECT_EQ(control->activeSessionId(), -1);
}

TEST_F(CompareControlTest, MeasurementGoesToTheLowestSessionWhenNoneIsActive)
{
    control->newSession();
    control->newSession();
    const auto two = control->newSession();
    // Closing 0 and 1 makes 2 the lowest open id, so the check cannot pass by simply looking for
    // session 0.
    closeAndSettle(control->getSession(0));
    closeAndSettle(control->getSession(1));
    const auto five = control->newSession(); // id 3
    control->onMeterMeasurement(measurement(50, 20, -15), "sample");
    // The reading fills the first cell, and a new empty pair follows it, so two entries become
    // four. The other window keeps its single empty pair.
    EXPECT_EQ(names(two->widget()), (Names{"UNTITLED MEASUREMENT", "-", "-", "-"}));
    EXPECT_EQ(names(five->widget()), (Names{"-", "-"}));
    EXPECT_TRUE(two->widget()->pairModel()->pair(0)->firstItem()->isMeasured);

    // The checked window action names the active session.
    five->windowAction()->setChecked(true);
    EXPECT_EQ(control->activeSessionId(), five->id());
    control->onMeterMeasurement(measurement(40, 0, 0), "sample");
    EXPECT_EQ(names(five->widget()), (Names{"UNTITLED MEASUREMENT", "-", "-", "-"}));
}

// Covers three states in turn: no instrument, a ready meter that someone else is listening to, and
// a ready meter that is free. The session is closed between them, so each state is met by a first
// session.
TEST_F(CompareControlTest, ListensWhileSessionsExistOnlyWhenTheMeterIsReady)
{
    Measure::Meter* meter = Measure::Meter::instance();
    control->newSession();
    EXPECT_FALSE(control->isListening()); // no instrument
    closeAndSettle(control->getSession(0));

    // The meter becomes ready in steps that finish while events are processed: connect, start the
    // calibration, continue it. Each step waits for the state before it, since a call made too
    // early would not find the meter where it needs to be.
    meter->setDummy(1);
    meter->reconnect(true);
    ASSERT_TRUE(waitUntil([&] { return meter->connected(); }));
    meter->calibrate();
    ASSERT_TRUE(waitUntil([&] { return meter->calibrating(); }));
    processEventsFor(20);
    meter->continueCalibration();
    ASSERT_TRUE(waitUntil([&] { return meter->calibrated(); }));

    // Someone else listens: the control leaves the meter alone.
    meter->setListenForMeasurement(true);
    const auto session = control->newSession();
    EXPECT_FALSE(control->isListening());
    closeAndSettle(session);
    // The control did not switch listening on here, so closing its session must not switch it off
    // for the other listener.
    EXPECT_TRUE(meter->listeningForMeasurement());
    meter->setListenForMeasurement(false);

    const auto own = control->newSession();
    EXPECT_TRUE(control->isListening());
    EXPECT_TRUE(meter->listeningForMeasurement());
    ASSERT_TRUE(meter->takeSimulatedMeasurement(measurement(60, 10, 10), "taken"));
    // The simulated reading reaches the window through events, so these must run before the names
    // are read.
    processEventsFor(20);
    EXPECT_EQ(names(own->widget()), (Names{"UNTITLED MEASUREMENT", "-", "-", "-"}));
    closeAndSettle(own);
    EXPECT_FALSE(control->isListening());
    // This time the control started the listening itself, so closing its last session has to end
    // it.
    EXPECT_FALSE(meter->listeningForMeasurement());
}

TEST_F(CompareControlTest, MeasurementsAreNumberedWhileTheirNamesAreShown)
{
    const auto session = control->newSession();
    InksCompareWidget* widget = session->widget();
    for (int i = 0; i < 3; ++i)
        widget->onMeasurement(measurement(50 + i, 0, 0), "");
    // The first name carries no number and the count starts with (2) on the second. Each reading
    // takes the first item of a new pair, so three readings and the empty pair at the end make
    // four pairs.
    EXPECT_EQ(names(widget), (Names{"UNTITLED MEASUREMENT", "-", "UNTITLED MEASUREMENT (2)", "-",
                                    "UNTITLED MEASUREMENT (3)", "-", "-", "-"}));
    // An empty measurement changes nothing.
    widget->onMeasurement(Measure::Measurement(), "");
    EXPECT_EQ(widget->pairModel()->size(), 4);
}

TEST_F(CompareControlTest, AddedInksAreSelectedAndClearingRemovesEmptiedPairs)
{
    const auto session = control->newSession();
    InksCompareWidget* widget = session->widget();
    EXPECT_EQ(names(widget), (Names{"-", "-"}));
    session->addInks(inks({"Leaf", "Sky Blue"}));
    session->addInks(inks({"Deep Red", "Screen Green", "Graded Grey"}));
    // Two inks added together share a pair, while three added together get a pair each with an
    // empty second item. With the empty pair at the end that makes five pairs, or ten rows.
    EXPECT_EQ(names(widget),
              (Names{"Leaf", "Sky Blue", "Deep Red", "-", "Screen Green", "-", "Graded Grey", "-", "-", "-"}));
    QItemSelectionModel* selection = widget->listView()->selectionModel();
    // The last call added three pairs, and both rows of each are selected, empty items included: 3
    // times 2 is 6. Row numbers are twice the pair index plus the item, so pair 1 starts at row 2.
    EXPECT_EQ(selection->selectedIndexes().size(), 6); // rows 2 to 7
    EXPECT_TRUE(selection->isSelected(widget->listView()->QListView::model()->index(2, 0)));

    // The two items of the first pair: the pair goes.
    const QAbstractItemModel* rows = widget->listView()->QListView::model();
    selection->select(QItemSelection(rows->index(0, 0), rows->index(1, 0)), QItemSelectionModel::ClearAndSelect);
    widget->command(InksCompareWidget::ClearSelectedInks)->trigger();
    EXPECT_EQ(names(widget), (Names{"Deep Red", "-", "Screen Green", "-", "Graded Grey", "-", "-", "-"}));

    // The Delete key does the same; one item of a pair leaves the pair.
    selection->select(rows->index(0, 0), QItemSelectionModel::ClearAndSelect);
    QKeyEvent del(QEvent::KeyPress, Qt::Key_Delete, Qt::NoModifier);
    QApplication::sendEvent(widget, &del);
    // Deep Red had an empty partner, so clearing that one row left nothing in the pair and the
    // pair went too.
    EXPECT_EQ(names(widget), (Names{"Screen Green", "-", "Graded Grey", "-", "-", "-"}));

    widget->command(InksCompareWidget::ClearAllInks)->trigger();
    // Clearing everything still leaves one empty pair, the same state as a new window.
    EXPECT_EQ(names(widget), (Names{"-", "-"}));
}

TEST_F(CompareControlTest, MenuOffersItemCommandsOnlyForOneFilledItem)
{
    const auto session = control->newSession();
    InksCompareWidget* widget = session->widget();
    session->addInks(inks({"Leaf"}));
    // Refills the menu for the current selection on each call and writes separators as "|", so
    // that grouping is compared along with the texts.
    auto texts = [&] {
        widget->fillActionsMenu();
        QStringList out;
        for (QAction* a : widget->actionsMenu()->actions())
            out << (a->isSeparator() ? QStringLiteral("|") : a->text());
        return out;
    };
    const QStringList common = {"ADD INK", "ADD LAB INK", "ADD NEW MEASUREMENT", "CLEAR ALL INKS", "|"};
    const QStringList tail = {"CLEAR SELECTED INKS", "|",         "SAVE...", "LOAD...",         "|",
                              "NEW WINDOW",          "CLOSE ALL", "|",       "COMPARE INKS (1)"};
    const QAbstractItemModel* rows = widget->listView()->QListView::model();
    widget->listView()->selectionModel()->select(rows->index(0, 0), QItemSelectionModel::ClearAndSelect);
    const QStringList itemCommands = {"REPLACE INK", "REPLACE INK WITH MEASUREMENT", "RENAME INK"};
    EXPECT_EQ(texts(), common + itemCommands + tail);
    // Row 1 is the empty second item of Leaf's pair. The three item commands disappear, while
    // CLEAR SELECTED INKS stays in the menu.
    widget->listView()->selectionModel()->select(rows->index(1, 0), QItemSelectionModel::ClearAndSelect);
    EXPECT_EQ(texts(), common + tail);
}

TEST_F(CompareControlTest, FormulaChangeReachesEveryPairWithoutChangingItems)
{
    const auto session = control->newSession();
    InksCompareWidget* widget = session->widget();
    session->addInks(inks({"Leaf", "Sky Blue"}));
    // Read before the change for comparison. The test relies on the window starting with a formula
    // other than 2 and on two inks whose difference depends on the formula.
    const double before = widget->pairModel()->pair(0)->deltaE();
    widget->formulaComboBox()->setCurrentFormula(2);
    EXPECT_EQ(*widget->pairModel()->formula(), 2);
    EXPECT_NE(widget->pairModel()->pair(0)->deltaE(), before);
    EXPECT_EQ(names(widget), (Names{"Leaf", "Sky Blue", "-", "-"}));
}

TEST_F(CompareControlTest, WindowDeletedWithoutCloseIsForgotten)
{
    const auto session = control->newSession();
    // Deleting the widget directly skips close() and the posted deletion, so the control must have
    // dropped the session by the next line. The session object lives on without a window.
    delete session->widget();
    EXPECT_TRUE(control->sessionIds().empty());
    EXPECT_FALSE(session->widget());
    session->addInks(inks({"Leaf"})); // no window: nothing happens
}

// A sample to compare is nothing the simulated proofer or press printed:
// ADD NEW MEASUREMENT and REPLACE INK WITH MEASUREMENT read blank paper
// into the cell, beside a book ink or not, never the dialog's reference.
// The dialog shows the reading whole, in the user's English.
TEST_F(CompareControlTest, MeasuringIntoACellReadsPaper)
{
    const TextLayout::EnglishTexts english(ZQ_SOURCE_DIR "/../ChromacoreAssistant/Resources");
    // The preference is shared by the whole process, so the old value is kept and put back at the
    // end.
    const bool savedDummy = SpectroPreferences::instance()->useDummySpectro();
    SpectroPreferences::instance()->setUseDummySpectro(true);
    // Replaced by a check that always agrees, so the dialog opens without a connected instrument.
    // An empty function is set again at the end.
    MeasureSampleDialog::setSpectroReadyCheck([](QWidget*, int, bool) { return true; });
    // A print world of the test's own, in which nothing was printed.
    std::filesystem::create_directories(m_dir / "world");
    const char* savedWorld = std::getenv("ZQ_PRINT_WORLD");
    // The value is copied because setenv() may invalidate the pointer from getenv(). Afterwards
    // the pointer only tells whether the variable was set, so that an unset one is unset again
    // rather than left empty.
    const std::string restoreWorld = savedWorld ? savedWorld : "";
    ::setenv("ZQ_PRINT_WORLD", (m_dir / "world").c_str(), 1);

    struct Case
    {
        const char* bookInk; // the ink first in the window, or none
        bool replace;
        const char* title;
    };
    const Case cases[] = {
        {"Deep Red", false, "ADD NEW MEASUREMENT"},
        {"Deep Red", true, "REPLACE INK WITH MEASUREMENT"},
        {nullptr, false, "ADD NEW MEASUREMENT"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.title);
        const auto session = control->newSession();
        InksCompareWidget* widget = session->widget();
        if (c.bookInk)
            session->addInks(inks({c.bookInk}));
        const QAbstractItemModel* rows = widget->listView()->QListView::model();
        QItemSelectionModel* selection = widget->listView()->selectionModel();
        // The book ink takes row 0, so the reading goes into row 1, its partner in the same pair.
        // Without a book ink the first cell is used.
        const int row = c.bookInk ? 1 : 0;
        selection->select(rows->index(row, 0), QItemSelectionModel::ClearAndSelect);
        if (c.replace) {
            // Something to replace: a measurement first.
            ModalScript first({{isModal<MeasureSampleDialog>(), [](QWidget* w) {
                                    auto* dialog = static_cast<MeasureSampleDialog*>(w);
                                    dialog->simulateButton()->click();
                                    dialog->okButton()->click();
                                }}});
            widget->onAddNewMeasurement();
            ASSERT_TRUE(first.done());
            // The row is selected again so that the replace command acts on the cell just
            // measured, whatever adding the reading did to the selection.
            selection->select(rows->index(row, 0), QItemSelectionModel::ClearAndSelect);
        }
        QString title;
        // These are filled while the dialog is open and checked after it has closed, so a failing
        // check cannot leave a modal dialog waiting.
        bool offered = false;
        QStringList notShownWhole;
        ModalScript script({{isModal<MeasureSampleDialog>(), [&](QWidget* w) {
                                 auto* dialog = static_cast<MeasureSampleDialog*>(w);
                                 title = dialog->windowTitle();
                                 offered = dialog->simulateButton() && dialog->simulateButton()->isEnabled();
                                 if (offered)
                                     dialog->simulateButton()->click();
                                 QCoreApplication::processEvents();
                                 notShownWhole = ShownWhole::faultsOf(dialog);
                                 // The dialog is closed either way. If OK is not available it is
                                 // rejected, and the checks after the call report the failure.
                                 if (dialog->okButton()->isEnabled())
                                     dialog->okButton()->click();
                                 else
                                     dialog->reject();
                             }}});
        if (c.replace)
            widget->onReplaceInkWithMeasurement();
        else
            widget->onAddNewMeasurement();
        ASSERT_TRUE(script.done());
        EXPECT_EQ(title, translateToQString(c.title));
        EXPECT_TRUE(notShownWhole.isEmpty()) << notShownWhole.join("; ").toStdString();
        EXPECT_TRUE(offered);
        // The list row serves as the item index too, because only pair 0 is used: rows 0 and 1 are
        // its two items.
        const auto item = widget->pairModel()->pair(0)->item(row);
        ASSERT_TRUE(item->hasInk);
        EXPECT_TRUE(item->isMeasured);
        // A sample nothing printed or held reads as blank paper, L 95 a 0
        // b -2, not as the dialog's reference.
        EXPECT_NEAR(item->lab[0], 95.0, 0.5);
        EXPECT_NEAR(item->lab[1], 0.0, 0.5);
        EXPECT_NEAR(item->lab[2], -2.0, 0.5);
        // Deleting the widget makes the control forget the session, so the next case starts with
        // no window open.
        delete widget;
    }

    MeasureSampleDialog::setSpectroReadyCheck(MeasureSampleDialog::SpectroReadyCheck());
    SpectroPreferences::instance()->setUseDummySpectro(savedDummy);
    if (savedWorld)
        ::setenv("ZQ_PRINT_WORLD", restoreWorld.c_str(), 1);
    else
        ::unsetenv("ZQ_PRINT_WORLD");
}

} // namespace
