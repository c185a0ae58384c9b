/*
 * Runs the dialog that connects and calibrates a spectrophotometer, against a simulated
 * instrument. Most tests prepare the instrument and the preferences, set up a DialogDriver and
 * then call ensureSpectroReady(), which returns when its modal dialog has closed. While the dialog
 * is open the driver records its labels, buttons and warnings and calls the test's handler
 * repeatedly, so a handler that must act once keeps a flag or a counter. The handler also has to
 * see to it that a dialog that does not close by itself gets closed, or the call would not return.
 */
#include "View/DetectSpectroDialog.h"

#include "AppServices/ErrorLogger.h"
#include "AppServices/LogStreams.h"
#include "AppServices/LoggingFolder.h"
#include "AppServices/tests/TestSupport.h"
#include "Widgets/Style.h"

#include "SpectroTestSupport.h"
#include "View/SpectroActions.h"
#include "Widgets/PopupMenu.h"

#include <QAction>
#include <QDialogButtonBox>
#include <QElapsedTimer>
#include <QKeyEvent>
#include <QTest>
#include <QToolButton>
#include <gtest/gtest.h>

#include <fstream>
#include <set>
#include <sstream>

namespace {

using namespace spectrotest;
using M = Measure::Meter;

using DetectSpectro = SpectroTest;

const QString kConnecting = QStringLiteral("CONNECTING SPECTROPHOTOMETER, PLEASE WAIT...");
const QString kTableConnected = QStringLiteral("SPECTROPHOTOMETER CONNECTED: TABLE SPECTROPHOTOMETER");
// Follows the prefix of the failed step, whether that was connecting or calibrating.
const QString kNoAnswer = QStringLiteral("THE SPECTROPHOTOMETER DID NOT ANSWER.");

TEST_F(DetectSpectro, BuildsItsControlsHiddenWithTheirRolesAndTexts)
{
    // clang-format off
    const struct { int mode; QString title; } titles[] = {
        {0, QStringLiteral("CONNECT SPECTROPHOTOMETER")},
        {1, QStringLiteral("CALIBRATE SPECTROPHOTOMETER")},
        {2, QStringLiteral("CONNECT SPECTROPHOTOMETER")},
        {3, QString()},
    };
    // clang-format on
    for (const auto& t : titles) {
        // Modes 0 and 2 both begin by connecting and share a title, mode 1 calibrates, and an
        // unknown mode gets no title.
        DetectSpectroDialog dialog(nullptr, t.mode, false, false);
        EXPECT_EQ(dialog.windowTitle(), t.title) << t.mode;
        EXPECT_EQ(dialog.windowModality(), Qt::ApplicationModal);
        EXPECT_TRUE(dialog.isModal());
        EXPECT_EQ(dialog.minimumHeight(), 140);
        EXPECT_EQ(dialog.minimumWidth(), 450);
        const Qt::WindowFlags flags = dialog.windowFlags();
        for (Qt::WindowType flag : {Qt::Dialog, Qt::WindowTitleHint, Qt::WindowSystemMenuHint, Qt::CustomizeWindowHint})
            EXPECT_TRUE(flags.testFlag(flag)) << flag;
        // Qt adds its usual title bar buttons unless CustomizeWindowHint is set, so that flag is
        // what keeps the close button away.
        EXPECT_FALSE(flags.testFlag(Qt::WindowCloseButtonHint));
    }

    DetectSpectroDialog dialog(nullptr, 0, false, false);
    EXPECT_EQ(DialogDriver::label(dialog), kConnecting);
    EXPECT_TRUE(dialog.findChild<QLabel*>(QStringLiteral("MESSAGE"))->wordWrap());
    auto* box = dialog.findChild<QDialogButtonBox*>();
    ASSERT_NE(box, nullptr);
    // clang-format off
    const struct { const char* name; QDialogButtonBox::ButtonRole role; } buttons[] = {
        {"OK", QDialogButtonBox::AcceptRole},     {"CANCEL", QDialogButtonBox::RejectRole},
        {"RETRY", QDialogButtonBox::ActionRole},  {"NEXT", QDialogButtonBox::ActionRole},
    };
    // clang-format on
    for (const auto& b : buttons) {
        QPushButton* button = DialogDriver::button(dialog, b.name);
        ASSERT_NE(button, nullptr) << b.name;
        EXPECT_EQ(button->text(), QString::fromLatin1(b.name));
        EXPECT_EQ(box->buttonRole(button), b.role) << b.name;
        // Every button starts hidden; each step then shows the ones that apply to it.
        EXPECT_TRUE(button->isHidden()) << b.name;
    }
    auto* actions = dialog.findChild<SpectroActionsWidget*>();
    ASSERT_NE(actions, nullptr);
    EXPECT_EQ(actions->actionMask(), 9);
    EXPECT_FALSE(actions->actionsObject()->calibrateOnReconnect());
}

TEST_F(DetectSpectro, ReadyInstrumentAnswersAtOnceWithoutDialog)
{
    connectInstrument(M::Table);
    DialogDriver driver;
    // After the parent come the mode, whether the run is forced and whether to reconnect.
    EXPECT_TRUE(ensureSpectroReady(nullptr, 0, 0, 0));
    EXPECT_TRUE(ensureSpectroReady(nullptr, 0, 0, 1)) << "reconnect alone does not force a run";
    // Modes 1 and 2 also ask for a calibrated instrument, so they can answer at once only from
    // here on.
    calibrateInstrument();
    EXPECT_TRUE(ensureSpectroReady(nullptr, 1, 0, 0));
    EXPECT_TRUE(ensureSpectroReady(nullptr, 2, 0, 0));
    // Leaves time for a dialog that might open late.
    processEventsFor(30);
    EXPECT_FALSE(driver.sawDialog);
    // This one is the test's own connection; none of the four calls added another.
    EXPECT_EQ(meter().reconnectCount(), 1);
}

TEST_F(DetectSpectro, ConnectsShowsTheInstrumentForHalfASecondAndClosesItself)
{
    // The instrument is there to be found but not yet connected, which is what makes the dialog
    // open.
    meter().setDummy(M::Table);
    DialogDriver driver;
    QElapsedTimer timer;
    timer.start();
    EXPECT_TRUE(ensureSpectroReady(nullptr, 0, 0, 0));
    // A little under the half second, since timers may fire slightly early.
    EXPECT_GE(timer.elapsed(), 450);
    EXPECT_TRUE(meter().connected());
    EXPECT_EQ(driver.title, QStringLiteral("CONNECT SPECTROPHOTOMETER"));
    ASSERT_FALSE(driver.labels.isEmpty());
    EXPECT_EQ(driver.labels.back(), kTableConnected);
    EXPECT_EQ(driver.buttonsWithLabel.back(), QStringList{QStringLiteral("OK")});
    EXPECT_EQ(meter().reconnectCount(), 0) << "a plain connect, not a reconnection";
    EXPECT_EQ(DialogDriver::dialog(), nullptr);
}

TEST_F(DetectSpectro, FailedConnectionOffersRetryWhichCanSucceed)
{
    int retries = 0;
    DialogDriver driver([&retries](DetectSpectroDialog& d, DialogDriver&) {
        // The counter keeps later calls of the handler from clicking again while the new attempt
        // runs.
        if (retries == 0 && DialogDriver::shownButtons(d).contains(QStringLiteral("RETRY"))) {
            // Has to come before the click, because the click starts the next search.
            meter().setDummy(M::Strip); // the user plugs the instrument in
            DialogDriver::click(d, "RETRY");
            ++retries;
        }
    });
    EXPECT_TRUE(ensureSpectroReady(nullptr, 0, 0, 0));
    ASSERT_GE(driver.labels.size(), 1);
    EXPECT_EQ(driver.labels.first(), QStringLiteral("SPECTROPHOTOMETER CONNECTION FAILED: NO SPECTROPHOTOMETER FOUND"));
    EXPECT_EQ(driver.buttonsWithLabel.first(), (QStringList{QStringLiteral("CANCEL"), QStringLiteral("RETRY")}));
    EXPECT_EQ(retries, 1);
    EXPECT_TRUE(meter().connected());
}

TEST_F(DetectSpectro, CancelReportsTheInstrumentsActualState)
{
    // There is no instrument here, so after the cancel the answer is false.
    DialogDriver driver([](DetectSpectroDialog& d, DialogDriver&) { DialogDriver::click(d, "CANCEL"); });
    EXPECT_FALSE(ensureSpectroReady(nullptr, 0, 0, 0));
    EXPECT_TRUE(driver.sawDialog);
    EXPECT_EQ(DialogDriver::dialog(), nullptr);

    connectInstrument(M::Table);
    DialogDriver closer([](DetectSpectroDialog& d, DialogDriver&) {
        // Waits until OK is the one button shown, that is, until the connection has succeeded. The
        // reject is posted, so it runs after the handler has returned, and it is dropped if the
        // dialog goes first.
        if (DialogDriver::shownButtons(d) == QStringList{QStringLiteral("OK")})
            QTimer::singleShot(0, &d, [&d] { d.reject(); }); // the window's close
    });
    EXPECT_FALSE(ensureSpectroReady(nullptr, 0, 1, 1)) << "forced: the dialog waits for OK; closed";
    EXPECT_TRUE(meter().connected());
}

TEST_F(DetectSpectro, ForcedRunOnAConnectedInstrumentAlwaysOffersOk)
{
    connectInstrument(M::Table);
    // OK can be clicked on every call: click() reports whether there was a button to press, and
    // the dialog closes with the first real one.
    DialogDriver driver([](DetectSpectroDialog& d, DialogDriver&) { DialogDriver::click(d, "OK"); });
    EXPECT_FALSE(ensureSpectroReady(nullptr, 0, 1, 0)) << "a forced call answers false";
    EXPECT_EQ(driver.buttonsWithLabel.back(), QStringList{QStringLiteral("OK")});
    EXPECT_EQ(driver.labels.back(), kTableConnected);
    EXPECT_EQ(meter().reconnectCount(), 1) << "not connected again";
}

TEST_F(DetectSpectro, CalibratesAConnectedInstrumentWithoutConnectingAgain)
{
    connectInstrument(M::Table);
    meter().setSimulatedConnectionTime(60); // long enough to see each step
    bool nextClicked = false;
    DialogDriver driver([&nextClicked](DetectSpectroDialog& d, DialogDriver&) {
        // NEXT appears when the reference is to be measured. The flag is set only once a click has
        // gone through.
        if (!nextClicked && DialogDriver::click(d, "NEXT"))
            nextClicked = true;
    });
    EXPECT_TRUE(ensureSpectroReady(nullptr, 1, 0, 0));
    EXPECT_EQ(meter().reconnectCount(), 1) << "only the test's own connection";
    EXPECT_TRUE(meter().calibrated());
    EXPECT_EQ(driver.title, QStringLiteral("CALIBRATE SPECTROPHOTOMETER"));
    const QStringList expected = {
        QStringLiteral("CALIBRATING TABLE SPECTROPHOTOMETER, PLEASE WAIT..."),
        QStringLiteral("MEASURE REFERENCE AND CLICK NEXT."),
        QStringLiteral("CALIBRATING..."),
        QStringLiteral("TABLE SPECTROPHOTOMETER CALIBRATED"),
    };
    // The driver may record a label more than once. Without the repeats, what remains is the order
    // of the steps.
    QStringList seen = driver.labels;
    seen.removeDuplicates();
    EXPECT_EQ(seen, expected);
    EXPECT_EQ(driver.buttonsWithLabel.back(), QStringList{QStringLiteral("OK")});
}

TEST_F(DetectSpectro, ModeTwoConnectsFirstThenCalibrates)
{
    meter().setDummy(M::Handheld);
    DialogDriver driver([](DetectSpectroDialog& d, DialogDriver&) { DialogDriver::click(d, "NEXT"); });
    EXPECT_TRUE(ensureSpectroReady(nullptr, 2, 0, 1));
    // The test did not connect the instrument itself, so this one was made by the dialog.
    EXPECT_EQ(meter().reconnectCount(), 1) << "reconnect asked";
    EXPECT_TRUE(meter().calibrated());
    EXPECT_TRUE(driver.labels.contains(QStringLiteral("HANDHELD SPECTROPHOTOMETER CALIBRATED")));
}

TEST_F(DetectSpectro, ForcedCalibrationWaitsForOkAndAnswersFalse)
{
    connectInstrument(M::Table);
    calibrateInstrument();
    QElapsedTimer calibratedSince;
    DialogDriver driver([&calibratedSince](DetectSpectroDialog& d, DialogDriver&) {
        DialogDriver::click(d, "NEXT");
        if (DialogDriver::label(d) == QStringLiteral("TABLE SPECTROPHOTOMETER CALIBRATED")) {
            // The first sight of the result starts the clock, and OK is pressed after more than
            // 800 ms. A dialog that closed by itself after half a second would be gone before
            // that, and the elapsed time checked below would fall short.
            if (!calibratedSince.isValid())
                calibratedSince.start();
            else if (calibratedSince.elapsed() > 800)
                DialogDriver::click(d, "OK");
        }
    });
    // False although the calibration succeeded and OK was pressed, as for a forced connection.
    EXPECT_FALSE(ensureSpectroReady(nullptr, 1, 1, 0));
    EXPECT_TRUE(calibratedSince.isValid());
    EXPECT_GT(calibratedSince.elapsed(), 800) << "no self-acceptance after a forced run";
    EXPECT_TRUE(meter().calibrated());
}

TEST_F(DetectSpectro, ReferenceErrorCancelsTheCalibrationAndIsShownInsteadOfTheCancellation)
{
    connectInstrument(M::Table);
    meter().setSimulatedReferenceError("WHITE TILE DIRTY");
    DialogDriver driver([](DetectSpectroDialog& d, DialogDriver&) {
        // RETRY appears once the step has failed, so the cancel comes after the failure text has
        // been shown and recorded.
        if (DialogDriver::shownButtons(d).contains(QStringLiteral("RETRY")))
            DialogDriver::click(d, "CANCEL");
    });
    EXPECT_FALSE(ensureSpectroReady(nullptr, 1, 0, 0));
    EXPECT_EQ(driver.labels.back(), QStringLiteral("TABLE SPECTROPHOTOMETER CALIBRATION FAILED: WHITE TILE DIRTY"));
    EXPECT_EQ(driver.buttonsWithLabel.back(), (QStringList{QStringLiteral("CANCEL"), QStringLiteral("RETRY")}));
    EXPECT_FALSE(meter().calibrating());
}

TEST_F(DetectSpectro, RetryAfterAFailedCalibrationCalibratesAgain)
{
    connectInstrument(M::Table);
    // The error is not taken back later in this test, yet the second attempt is expected to
    // succeed.
    meter().setSimulatedReferenceError("LAMP FAILURE");
    int retries = 0;
    DialogDriver driver([&retries](DetectSpectroDialog& d, DialogDriver&) {
        // The order of the branches matters: RETRY is pressed once, after that NEXT whenever it is
        // offered, and OK only when there is no NEXT to press.
        if (retries == 0 && DialogDriver::click(d, "RETRY"))
            ++retries;
        else if (!DialogDriver::click(d, "NEXT") && retries == 1)
            DialogDriver::click(d, "OK"); // the failure's modal loop ends with OK
    });
    EXPECT_TRUE(ensureSpectroReady(nullptr, 1, 0, 0));
    EXPECT_EQ(retries, 1);
    EXPECT_TRUE(meter().calibrated());
}

TEST_F(DetectSpectro, UnsupportedPreferredConditionIsReportedAndTheInstrumentKeepsItsOwn)
{
    // clang-format off
    const struct { bool dummyPreference; QStringList warnings; QStringList buttons; } cases[] = {
        {false,
         {QStringLiteral("MESSAGE|ERROR SETTING MEASUREMENT CONDITION: \n THE SPECTROPHOTOMETER DOES NOT SUPPORT "
                         "M3 (polarised) AND CURRENTLY USES M0 (no filter).")},
         {QStringLiteral("CANCEL"), QStringLiteral("RETRY")}},
        {true, {}, {QStringLiteral("CANCEL")}},
    };
    // clang-format on
    for (const auto& c : cases) {
        // Preferences and the instrument's own condition are set before the call, because the
        // connection applies them.
        SpectroPreferences::instance()->setUseDummySpectro(c.dummyPreference);
        SpectroPreferences::instance()->setMeasurementMode(M::M3);
        meter().setPreferredMeasurementCondition(M::M0);
        // M3 is preferred but not available, so the instrument must stay at M0. With a real
        // instrument preferred, this brings a warning and a RETRY button; with the dummy
        // preferred, neither.
        meter().setDummy(M::Inline); // M0 and M1 only
        DialogDriver driver;
        QElapsedTimer timer;
        timer.start();
        // The handler is empty: the dialog has to close by itself although the condition could not
        // be set.
        EXPECT_TRUE(ensureSpectroReady(nullptr, 0, 0, 1)) << "the connection counts all the same";
        EXPECT_GE(timer.elapsed(), 450) << "closed by itself";
        EXPECT_EQ(driver.warnings, c.warnings) << c.dummyPreference;
        EXPECT_EQ(driver.labels.back(), QStringLiteral("SPECTROPHOTOMETER CONNECTED: INLINE SPECTROPHOTOMETER"));
        EXPECT_EQ(driver.buttonsWithLabel.back(), c.buttons) << c.dummyPreference;
        EXPECT_EQ(meter().getMeasurementCondition(), M::M0);
        // Ends the connection. A connected instrument would answer at once in the next round, and
        // no dialog would open.
        Measure::finalize();
    }
}

TEST_F(DetectSpectro, SupportedPreferredConditionIsSetOnConnection)
{
    // The strip instrument supports this condition, so it is set without a warning.
    SpectroPreferences::instance()->setMeasurementMode(M::M2);
    meter().setDummy(M::Strip);
    DialogDriver driver;
    EXPECT_TRUE(ensureSpectroReady(nullptr, 0, 0, 0));
    EXPECT_EQ(meter().getMeasurementCondition(), M::M2);
    EXPECT_TRUE(driver.warnings.isEmpty());
}

TEST_F(DetectSpectro, SilentInstrumentEndsTheWaitWithRetryAndCancel)
{
    // In milliseconds, and short so that the failure comes quickly.
    DetectSpectroDialog::setAnswerTimeout(300);
    meter().setDummy(M::Table);
    meter().setSimulatedSilence(true);
    int retries = 0;
    QStringList beforeRetry;
    DialogDriver driver([&](DetectSpectroDialog& d, DialogDriver& self) {
        if (retries == 0 && DialogDriver::shownButtons(d).contains(QStringLiteral("RETRY"))) {
            // Copied before the click, since the driver goes on adding labels during the second
            // attempt. The last one at this moment is the failure.
            beforeRetry = self.labels;
            // The instrument has to answer again before RETRY is clicked, or the new attempt would
            // time out as well.
            meter().setSimulatedSilence(false); // the instrument is plugged in again
            DialogDriver::click(d, "RETRY");
            ++retries;
        }
    });
    // A step that waited for ever would never return here.
    EXPECT_TRUE(ensureSpectroReady(nullptr, 0, 0, 0)) << "a retry starts a new attempt";
    ASSERT_FALSE(beforeRetry.isEmpty());
    EXPECT_EQ(beforeRetry.back(), QStringLiteral("SPECTROPHOTOMETER CONNECTION FAILED: ") + kNoAnswer);
    // The buttons of the failure are still there at the end, where a connection at the first
    // attempt shows OK.
    EXPECT_EQ(driver.buttonsWithLabel.back(), (QStringList{QStringLiteral("CANCEL"), QStringLiteral("RETRY")}));
    EXPECT_TRUE(meter().connected());
    EXPECT_EQ(meter().reconnectCount(), 1) << "the retry reconnected although the dialog connects plainly";
}

TEST_F(DetectSpectro, SilentCalibrationIsCancelledAfterTheTimeOut)
{
    // Connecting needs an answer, so the instrument falls silent only after it.
    connectInstrument(M::Table);
    DetectSpectroDialog::setAnswerTimeout(300);
    meter().setSimulatedSilence(true);
    DialogDriver driver([](DetectSpectroDialog& d, DialogDriver&) {
        if (DialogDriver::shownButtons(d).contains(QStringLiteral("RETRY")))
            DialogDriver::click(d, "CANCEL");
    });
    EXPECT_FALSE(ensureSpectroReady(nullptr, 1, 0, 0));
    EXPECT_EQ(driver.labels.back(), QStringLiteral("TABLE SPECTROPHOTOMETER CALIBRATION FAILED: ") + kNoAnswer);
    EXPECT_FALSE(meter().calibrating()) << "the instrument is not left calibrating";
}

TEST_F(DetectSpectro, TimeOutDoesNotRunWhileTheUserMeasuresTheReference)
{
    connectInstrument(M::Table);
    // The handler leaves NEXT waiting for more than 600 ms, three times this limit. If the clock
    // ran during the user's step, the text for a missing answer would be among the labels.
    DetectSpectroDialog::setAnswerTimeout(200);
    QElapsedTimer asked;
    DialogDriver driver([&asked](DetectSpectroDialog& d, DialogDriver&) {
        if (!DialogDriver::shownButtons(d).contains(QStringLiteral("NEXT")))
            return;
        if (!asked.isValid())
            asked.start();
        else if (asked.elapsed() > 600)
            DialogDriver::click(d, "NEXT");
    });
    EXPECT_TRUE(ensureSpectroReady(nullptr, 1, 0, 0));
    EXPECT_GT(asked.elapsed(), 600);
    EXPECT_FALSE(driver.labels.join(QLatin1Char('\n')).contains(kNoAnswer));
}

TEST_F(DetectSpectro, ClosingTheDialogEndsAWaitingStep)
{
    // An answer time-out far beyond the bound below.
    DetectSpectroDialog::setAnswerTimeout(120000);
    meter().setDummy(M::Table);
    meter().setSimulatedSilence(true);
    DialogDriver driver([](DetectSpectroDialog& d, DialogDriver&) {
        // Sent straight to the dialog, so it does not matter which widget has the focus or whether
        // the window is active.
        QKeyEvent escape(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
        QCoreApplication::sendEvent(&d, &escape);
    });
    QElapsedTimer timer;
    timer.start();
    EXPECT_FALSE(ensureSpectroReady(nullptr, 0, 0, 0));
    // The bound is half of the 120000 ms set above, so passing it would mean that the wait was not
    // ended by the key.
    EXPECT_LT(timer.elapsed(), 60000) << "the answer time-out was not needed";
    EXPECT_EQ(DialogDriver::dialog(), nullptr);

    // While calibrating too: the calibration is cancelled.
    meter().setSimulatedSilence(false);
    // The silence is lifted for this connection alone and set again for the calibration.
    connectInstrument(M::Table);
    meter().setSimulatedSilence(true);
    EXPECT_FALSE(ensureSpectroReady(nullptr, 1, 0, 0));
    EXPECT_FALSE(meter().calibrating());
}

TEST_F(DetectSpectro, UnknownModesAreNeverReady)
{
    connectInstrument(M::Table);
    calibrateInstrument();
    // The last value has its top bit set and would be negative as a 32-bit int, so a check for
    // small modes must not let it through. The instrument is connected and calibrated, so the mode
    // alone is the reason for the refusal.
    for (unsigned mode : {3u, 7u, 0x80000000u}) {
        DialogDriver driver([](DetectSpectroDialog& d, DialogDriver&) { DialogDriver::click(d, "CANCEL"); });
        EXPECT_FALSE(ensureSpectroReady(nullptr, mode, 0, 0)) << mode;
    }
}

TEST_F(DetectSpectro, ReconnectOfTheDialogsOwnActionsConnectsAgain)
{
    int reconnects = 0;
    // The first connection fails for want of an instrument. The handler then provides one and uses
    // the action of the dialog's own instrument button in place of RETRY.
    DialogDriver driver([&reconnects](DetectSpectroDialog& d, DialogDriver&) {
        if (reconnects == 0 && DialogDriver::shownButtons(d).contains(QStringLiteral("RETRY"))) {
            meter().setDummy(M::Table);
            auto* actions = d.findChild<SpectroActionsWidget*>();
            // Counted before the action is posted, so the next call of the handler cannot post it
            // twice.
            ++reconnects;
            // Posted, so the reconnection starts from the event loop and not from inside the
            // driver's handler.
            QTimer::singleShot(0, actions->actionsObject()->reconnectAction(), &QAction::trigger);
        } else if (reconnects == 1 && DialogDriver::shownButtons(d) == QStringList{QStringLiteral("OK")}) {
            DialogDriver::click(d, "OK");
        }
    });
    EXPECT_TRUE(ensureSpectroReady(nullptr, 0, 0, 0));
    // Only the action counts as a reconnection; the failed first attempt does not.
    EXPECT_EQ(meter().reconnectCount(), 1);
}

} // namespace

namespace {

// The dialog made the active window, as a window manager makes a new one.
void activate(QWidget& window)
{
    // This request goes to the window system, which may delay or ignore it. The next call sets
    // Qt's own idea of the active window at once, which keyboard focus depends on.
    window.activateWindow();
    QApplication::setActiveWindow(&window);
}

// A file that cannot be opened gives an empty text, so a search in it simply fails.
std::string readFile(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

// What a grab shows of a widget: its pixels, to compare two looks.
QImage looks(QWidget* widget) { return widget->grab().toImage(); }

// Keyboard alone, as on Qt's own dialogs: at the reference step Next is the
// default button and has the focus, Tab goes round every control and the
// focused one looks focused (the instrument's button too, whose base style
// marks nothing), and Return presses Next.
TEST_F(DetectSpectro, TheCalibrationIsPassedByKeyboardAlone)
{
    // Kept to be put back at the end, as the sheet belongs to the whole application and would
    // change the look for later tests.
    const QString sheet = qApp->styleSheet();
    qApp->setStyleSheet(applicationStyleSheet());
    connectInstrument(M::Table);
    bool seen = false;
    QString focusAtTheReference = "no focus";
    bool nextIsDefault = false;
    bool returnPressedNext = false;
    // Compared, never followed: the dialog is gone when they are read.
    std::set<QWidget*> reachedByTab;
    QWidget* instrumentButton = nullptr;
    bool instrumentFocusDrawn = false;
    bool tabCameRoundToNext = false;
    DialogDriver driver([&](DetectSpectroDialog& d, DialogDriver&) {
        QPushButton* next = DialogDriver::button(d, "NEXT");
        // Acts once, at the first sight of NEXT, which is the reference step.
        if (seen || !next || next->isHidden())
            return;
        seen = true;
        activate(d);
        if (QWidget* focus = QApplication::focusWidget())
            focusAtTheReference = focus->objectName();
        nextIsDefault = next->isDefault();
        for (QToolButton* b : d.findChildren<QToolButton*>())
            if (b->isVisible())
                instrumentButton = b;
        // Taken before any Tab is sent, to have the look without the focus for comparison.
        const QImage unfocused = instrumentButton ? looks(instrumentButton) : QImage();
        for (int i = 0; i < 4; ++i) {
            // Keys go to the widget with the focus, as from a real keyboard, or to the dialog if
            // none has it.
            QTest::keyClick(QApplication::focusWidget() ? QApplication::focusWidget() : &d, Qt::Key_Tab);
            reachedByTab.insert(QApplication::focusWidget());
            tabCameRoundToNext = tabCameRoundToNext || QApplication::focusWidget() == next;
            if (instrumentButton && QApplication::focusWidget() == instrumentButton)
                instrumentFocusDrawn = looks(instrumentButton) != unfocused;
        }
        // Round again to Next, then Return.
        while (QApplication::focusWidget() != next && reachedByTab.count(next) != 0 && !next->isHidden())
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        // Posted, so that Return is handled by the dialog's event loop after this handler has
        // ended. The flag it writes is a local of the test, which is still waiting for the dialog
        // at that time.
        QTimer::singleShot(0, &d, [&d, next, &returnPressedNext] {
            QTest::keyClick(QApplication::focusWidget() ? QApplication::focusWidget() : &d, Qt::Key_Return);
            // Next hides itself as it goes on; one that stayed is clicked, so
            // that the run ends and tells.
            returnPressedNext = next->isHidden();
            if (!returnPressedNext)
                next->click();
        });
    });
    EXPECT_TRUE(ensureSpectroReady(nullptr, 1, 0, 0));
    EXPECT_TRUE(returnPressedNext);
    // Restored before the first ASSERT, which would leave the test at once if it failed.
    qApp->setStyleSheet(sheet);
    ASSERT_TRUE(seen);
    EXPECT_TRUE(meter().calibrated());
    EXPECT_TRUE(nextIsDefault);
    EXPECT_EQ(focusAtTheReference, "NEXT");
    ASSERT_NE(instrumentButton, nullptr);
    EXPECT_EQ(reachedByTab.count(instrumentButton), 1u);
    EXPECT_TRUE(tabCameRoundToNext);
    EXPECT_TRUE(instrumentFocusDrawn) << "the instrument's button looks the same with the focus";
}

// Escape at the reference step ends the calibration as Cancel does, and the
// log says that the user ended it.
TEST_F(DetectSpectro, EscapeEndsTheCalibrationAndTheLogSaysTheUserEndedIt)
{
    TempFolder dir;
    // Set before the logger is created, so that its log goes into the temporary folder.
    setLoggingFolder(dir.str());
    auto* logger = new ErrorLogger;
    FaultJournal::ErrorLogger::install(logger);
    connectInstrument(M::Table);
    bool pressed = false;
    DialogDriver driver([&](DetectSpectroDialog& d, DialogDriver&) {
        QPushButton* next = DialogDriver::button(d, "NEXT");
        if (pressed || !next || next->isHidden())
            return;
        pressed = true;
        activate(d);
        // If the key does not close the dialog, the reject does, so a failure shows up in the
        // checks below and the test does not hang.
        QTimer::singleShot(0, &d, [&d] {
            QTest::keyClick(QApplication::focusWidget() ? QApplication::focusWidget() : &d, Qt::Key_Escape);
            if (d.isVisible())
                d.reject();
        });
    });
    EXPECT_FALSE(ensureSpectroReady(nullptr, 1, 0, 0));
    EXPECT_TRUE(pressed);
    EXPECT_FALSE(meter().calibrated());
    // The path is asked of the logger, so the log is read while the logger is still installed.
    EXPECT_NE(readFile(logger->logFilePath()).find("CALIBRATE SPECTROPHOTOMETER: ended by the user"), std::string::npos)
        << readFile(logger->logFilePath());
    FaultJournal::ErrorLogger::install(nullptr);
    LoggingFolderSetting::reset();
}

} // namespace

namespace {

// The application's exit asked while the dialog waits on a silent
// instrument, connecting or calibrating: the wait ends as at a close, with
// no word that the instrument did not answer and nothing left calibrating.
TEST_F(DetectSpectro, AnExitAskedWhileWaitingOnTheInstrumentEndsTheStepAsAClose)
{
    struct Case
    {
        int mode;
        QString waiting;
    };
    for (const Case& c :
         {Case{0, kConnecting}, Case{1, QStringLiteral("CALIBRATING TABLE SPECTROPHOTOMETER, PLEASE WAIT...")}}) {
        SCOPED_TRACE(c.mode);
        // The second round needs an answering instrument to connect to, and the round before left
        // it silent.
        meter().setSimulatedSilence(false);
        if (c.mode == 1)
            connectInstrument(M::Table);
        else
            meter().setDummy(M::Table);
        meter().setSimulatedSilence(true);
        // Far shorter than a run of this suite, far longer than the step.
        DetectSpectroDialog::setAnswerTimeout(3000);
        // Starts as true, so the false expected below has to come from run().
        bool ran = true;
        QString label;
        QStringList buttons;
        // The dialog must run inside the event loop started by exec() below, since that is the
        // loop the exit is asked of.
        QTimer::singleShot(0, qApp, [&] {
            DialogDriver driver([](DetectSpectroDialog&, DialogDriver&) { QCoreApplication::exit(9); });
            // Built here and not through ensureSpectroReady(), so that its label and buttons can
            // still be read after run() has returned.
            DetectSpectroDialog dialog(nullptr, c.mode, false, false);
            ran = dialog.run();
            label = DialogDriver::label(dialog);
            buttons = DialogDriver::shownButtons(dialog);
        });
        // The value 9 is the one passed to exit(), which shows that the request got through the
        // dialog's inner loop to the outer one.
        EXPECT_EQ(QCoreApplication::exec(), 9);
        EXPECT_FALSE(ran);
        EXPECT_EQ(label, c.waiting) << "the step went on as for an instrument that did not answer";
        // A step that had failed would show CANCEL and RETRY.
        EXPECT_TRUE(buttons.isEmpty());
        EXPECT_FALSE(meter().calibrating());
    }
}

} // namespace
