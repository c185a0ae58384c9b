/*
 * Drives the spectrophotometer actions and the button widget that offers them against the
 * simulated instrument, and checks which of CALIBRATE, RECONNECT and STOP are enabled and what
 * each does. The tests act on the one shared meter, whose notifications set the actions. Where a
 * dialog or menu opens, a timer started beforehand watches it and clicks or closes it from the
 * event loop. The fixture restores the preferences and finalizes the meter after each test, so a
 * test connects its own instrument before it needs one.
 */
#include "View/SpectroActions.h"

#include "Imported/HueMeasureUiShared/MeasureController.h"
#include "SpectroTestSupport.h"
#include "Widgets/PopupMenu.h"
#include "Widgets/StatusBarSpectroWidget.h"

#include <QAction>
#include <QMenu>
#include <QToolButton>
#include <gtest/gtest.h>

#include <boost/make_shared.hpp>

#include <vector>

namespace {

using namespace spectrotest;
using M = Measure::Meter;

using SpectroActions = SpectroTest;

// CALIBRATE, RECONNECT, STOP enabled, in the order of the notification table.
struct States
{
    bool calibrate, reconnect, stop;
    // Compares all three flags, so a test that expects one change also proves that the other two
    // actions stayed as they were.
    bool operator==(const States&) const = default;
};

// Takes the flags from the actions themselves, so it sees what a user would see, whether a
// notification or a test's own setEnabled() set them.
States statesOf(const SpectroActionsObject& o)
{
    // The order must match the members of States: three bools swapped here would still compile and
    // mix up the actions in each comparison.
    return {o.calibrateAction()->isEnabled(), o.reconnectAction()->isEnabled(), o.stopAction()->isEnabled()};
}

// Lets a failed EXPECT_EQ print the flags in words. It has to stay in the namespace of States,
// where GoogleTest finds it by argument-dependent lookup.
std::ostream& operator<<(std::ostream& out, const States& s)
{
    return out << "calibrate " << s.calibrate << " reconnect " << s.reconnect << " stop " << s.stop;
}

// Turns a menu into a list that can be compared in one step, order included; a separator becomes
// "-", so its place is checked too.
QStringList entriesOf(const QMenu* menu)
{
    QStringList entries;
    for (QAction* a : menu->actions())
        entries << (a->isSeparator() ? QStringLiteral("-") : a->text());
    return entries;
}

// Builds a new object in each of three instrument states. No notification comes after
// construction, so the flags can only stem from what the constructor read from the meter.
TEST_F(SpectroActions, ActionsHaveTheirTextsAndFollowTheInstrumentAtConstruction)
{
    {
        SpectroActionsObject idle(nullptr, false, nullptr);
        EXPECT_EQ(idle.reconnectAction()->text(), QStringLiteral("RECONNECT SPECTROPHOTOMETER"));
        EXPECT_EQ(idle.calibrateAction()->text(), QStringLiteral("CALIBRATE SPECTROPHOTOMETER"));
        EXPECT_EQ(idle.stopAction()->text(), QStringLiteral("STOP SPECTROPHOTOMETER"));
        EXPECT_EQ(idle.reconnectAction()->parent(), &idle);
        EXPECT_FALSE(idle.calibrateOnReconnect());
        // The parentheses around States{...} are needed: without them the preprocessor would split
        // the macro's arguments at the commas in the braces.
        EXPECT_EQ(statesOf(idle), (States{false, true, false})) << "nothing connected";
    }
    connectInstrument(M::Table);
    {
        SpectroActionsObject connected(nullptr, false, nullptr);
        EXPECT_EQ(statesOf(connected), (States{true, true, false}));
    }
    meter().setListenForMeasurement(true);
    SpectroActionsObject listening(nullptr, false, nullptr);
    EXPECT_EQ(statesOf(listening), (States{false, false, true}));
}

// Follows one object through a connection, a calibration, a measurement, listening and a failed
// connection. Each step starts from the state the one before it left, so the order of the steps
// matters.
TEST_F(SpectroActions, NotificationsSetTheActionsAsTheTableSays)
{
    SpectroActionsObject actions(nullptr, false, nullptr);
    std::vector<bool> changes;
    // Records the argument of each signal. The connection is declared after the vector and the
    // object, so it is cut before either of them is destroyed.
    boost::signals2::scoped_connection c = actions.actionsChanged.connect([&](bool all) { changes.push_back(all); });

    meter().setDummy(M::Table);
    // The delay leaves a time between start and finish in which the connecting state can be seen;
    // reconnect(false) returns while the connection is still under way.
    meter().setSimulatedConnectionTime(30);
    meter().reconnect(false);
    EXPECT_EQ(statesOf(actions), (States{false, false, false})) << "connection started";
    EXPECT_TRUE(actions.allActionsDisabled());
    // back() on an empty vector is undefined, so the test ends here if no signal came.
    ASSERT_FALSE(changes.empty());
    EXPECT_TRUE(changes.back());
    ASSERT_TRUE(waitUntil([] { return meter().connected(); }));
    EXPECT_EQ(statesOf(actions), (States{true, true, false})) << "connection finished";
    EXPECT_FALSE(changes.back());

    meter().setSimulatedConnectionTime(0);
    meter().calibrate();
    EXPECT_EQ(statesOf(actions), (States{false, false, true})) << "calibration started";
    meter().cancelCalibration();
    EXPECT_EQ(statesOf(actions), (States{true, true, false})) << "calibration finished, failed or not";

    meter().setMeasuring(true);
    EXPECT_EQ(statesOf(actions), (States{false, false, true})) << "measurement started";
    meter().setMeasuring(false);
    EXPECT_EQ(statesOf(actions), (States{true, true, false})) << "measurement finished";

    meter().setListenForMeasurement(true);
    EXPECT_EQ(statesOf(actions), (States{false, false, true})) << "listening";
    meter().setListenForMeasurement(false);
    EXPECT_EQ(statesOf(actions), (States{true, true, false})) << "not listening";

    // With no simulated instrument set the connection fails. RECONNECT must come back on so that
    // the user can try again.
    meter().setDummy(0);
    meter().reconnect(true);
    EXPECT_EQ(statesOf(actions), (States{false, true, false})) << "a failed connection: CALIBRATE stays off";
}

// STOP ends one thing per call: a calibration, else a measurement, else listening. With measuring
// and listening both on, the first STOP ends the measurement and the second the listening.
TEST_F(SpectroActions, StopEndsWhatTheInstrumentDoes)
{
    connectInstrument(M::Table);
    auto controller = boost::make_shared<Measure::Controller>();
    SpectroActionsObject actions(nullptr, true, controller);

    meter().calibrate();
    actions.stopAction()->trigger();
    EXPECT_FALSE(meter().calibrating()) << "STOP cancels the calibration";

    // The controller is activated before the measurement starts, as it is the controller through
    // which STOP ends it.
    controller->activate();
    meter().setListenForMeasurement(true);
    meter().setMeasuring(true);
    actions.stopAction()->trigger();
    EXPECT_FALSE(meter().measuring()) << "the page's controller stops the measurement";
    EXPECT_TRUE(meter().listeningForMeasurement()) << "only the measurement, first case that applies";
    actions.onStop();
    EXPECT_FALSE(meter().listeningForMeasurement());

    SpectroActionsObject withoutController(nullptr, true, nullptr);
    meter().setMeasuring(true);
    withoutController.onStop();
    EXPECT_TRUE(meter().measuring()) << "without a controller a measurement is not stopped";
}

// With false as the second argument the object sets its actions' states but leaves their triggers
// unconnected.
TEST_F(SpectroActions, ActionsRunTheirOperationsOnlyWhenConnected)
{
    connectInstrument(M::Table);
    SpectroActionsObject unconnected(nullptr, false, nullptr);
    // A running calibration enables STOP. Were it disabled, QAction would ignore trigger() and the
    // test would pass without proving anything.
    meter().calibrate();
    unconnected.stopAction()->trigger();
    EXPECT_TRUE(meter().calibrating()) << "the owner connects the actions itself";
    meter().cancelCalibration();
}

TEST_F(SpectroActions, ReconnectPausesThePagesMeasuringForTheDialog)
{
    connectInstrument(M::Table);
    auto controller = boost::make_shared<Measure::Controller>();
    controller->activate();
    QWidget page;
    // The page is the parent and deletes the object, hence the plain new. The dialog is expected
    // to have the same page as its parent.
    auto* actions = new SpectroActionsObject(&page, true, controller);
    int sawInactive = 0;
    DialogDriver driver([&](DetectSpectroDialog& d, DialogDriver&) {
        // Runs at each tick of the driver while the dialog is visible, so the count depends on
        // timing; the test asks only that it is above zero.
        if (!controller->active())
            ++sawInactive;
        EXPECT_EQ(d.parentWidget(), &page);
        DialogDriver::click(d, "OK");
    });
    actions->reconnectAction()->trigger();
    EXPECT_GT(sawInactive, 0);
    EXPECT_TRUE(controller->active()) << "activated again";
    // connectInstrument() made the first connection, the dialog the second.
    EXPECT_EQ(meter().reconnectCount(), 2);
    EXPECT_EQ(driver.title, QStringLiteral("CONNECT SPECTROPHOTOMETER"));
}

// Reconnects with calibration asked for, then calibrates alone. The step clicks NEXT while it is
// shown and otherwise tries OK, which carries the dialog through its pages to the end.
TEST_F(SpectroActions, ReconnectAlsoCalibratesWhenAsked)
{
    connectInstrument(M::Table);
    SpectroActionsObject actions(nullptr, true, nullptr);
    actions.setCalibrateOnReconnect(true);
    DialogDriver driver([](DetectSpectroDialog& d, DialogDriver&) {
        if (!DialogDriver::click(d, "NEXT"))
            DialogDriver::click(d, "OK");
    });
    actions.reconnectAction()->trigger();
    EXPECT_TRUE(meter().calibrated());
    EXPECT_EQ(driver.labels.back(), QStringLiteral("TABLE SPECTROPHOTOMETER CALIBRATED"));

    // The first driver still runs, so both step this dialog. That does no harm: click() posts its
    // click and looks again whether the button is shown, so one queued for a button since hidden
    // does nothing.
    DialogDriver again([](DetectSpectroDialog& d, DialogDriver&) {
        if (!DialogDriver::click(d, "NEXT"))
            DialogDriver::click(d, "OK");
    });
    actions.calibrateAction()->trigger();
    EXPECT_EQ(again.title, QStringLiteral("CALIBRATE SPECTROPHOTOMETER"));
    EXPECT_EQ(meter().reconnectCount(), 2) << "CALIBRATE on a connected instrument does not reconnect";
}

// The mask is a sum of bits: 1 puts RECONNECT in the menu, 4 CALIBRATE and 8 STOP, while 2 adds no
// entry but makes a reconnect calibrate too. So 13 = 8 + 4 + 1 shows all three without calibrating
// on reconnect, and 15 shows the same entries with it. The separator appears only when an action
// stands above it; the condition menu is the last entry for each mask.
TEST_F(SpectroActions, MaskChoosesTheMenuEntries)
{
    SpectroActionsWidget widget(nullptr, false, nullptr);
    EXPECT_EQ(widget.actionMask(), 13);
    EXPECT_EQ(widget.buttonAt(0)->width(), 40);
    EXPECT_FALSE(widget.buttonAt(0)->icon().isNull()) << "the picture is compiled in";
    EXPECT_EQ(widget.conditionMenu()->title(), QStringLiteral("MEASUREMENT CONDITION"));
    EXPECT_EQ(widget.conditionMenu()->parent(), nullptr);
    const QString r = QStringLiteral("RECONNECT SPECTROPHOTOMETER");
    const QString c = QStringLiteral("CALIBRATE SPECTROPHOTOMETER");
    const QString s = QStringLiteral("STOP SPECTROPHOTOMETER");
    const QString m = QStringLiteral("MEASUREMENT CONDITION");
    const QString sep = QStringLiteral("-");
    // clang-format off
    const struct { int mask; QStringList entries; bool calibrateOnReconnect; } cases[] = {
        {13, {r, c, s, sep, m}, false},
        {9,  {r, s, sep, m},    false},
        {15, {r, c, s, sep, m}, true},
        {5,  {r, c, sep, m},    false},
        {4,  {c, sep, m},       false},
        {8,  {s, sep, m},       false},
        {2,  {m},               true},
        {0,  {m},               false},
    };
    // clang-format on
    EXPECT_EQ(entriesOf(widget.popupMenu()), cases[0].entries) << "as constructed";
    // One widget takes all masks in turn, so entries left over from the mask before would show up
    // as a mismatch.
    for (const auto& k : cases) {
        widget.setActionMask(k.mask);
        EXPECT_EQ(widget.actionMask(), k.mask);
        EXPECT_EQ(entriesOf(widget.popupMenu()), k.entries) << k.mask;
        EXPECT_EQ(widget.actionsObject()->calibrateOnReconnect(), k.calibrateOnReconnect) << k.mask;
        EXPECT_EQ(widget.popupMenu()->actions().back()->menu(), widget.conditionMenu()) << k.mask;
    }
}

// The widget is enabled when at least one action is both in its menu and enabled. Mask 9 = 8 + 1
// lacks CALIBRATE, so CALIBRATE alone leaves it disabled; masks 2 and 0 hold no action, so it is
// disabled even with all three on.
TEST_F(SpectroActions, WidgetIsEnabledWhenAnActionOfItsMaskIs)
{
    SpectroActionsWidget widget(nullptr, false, nullptr);
    SpectroActionsObject& actions = *widget.actionsObject();
    // clang-format off
    const struct { int mask; States states; bool enabled; } cases[] = {
        {13, {false, false, false}, false},
        {13, {false, false, true},  true},
        {9,  {true,  false, false}, false}, // CALIBRATE is not in the menu
        {9,  {false, true,  false}, true},
        {4,  {true,  false, false}, true},
        {2,  {true,  true,  true},  false},
        {0,  {true,  true,  true},  false},
    };
    // clang-format on
    for (const auto& k : cases) {
        widget.setActionMask(k.mask);
        actions.calibrateAction()->setEnabled(k.states.calibrate);
        actions.reconnectAction()->setEnabled(k.states.reconnect);
        actions.stopAction()->setEnabled(k.states.stop);
        EXPECT_EQ(widget.isEnabled(), k.enabled) << k.mask << " " << k.states;
    }

    // The last case left all three actions enabled, so mask 13 enables the widget again, and the
    // check below sees it change.
    widget.setActionMask(13);
    meter().setDummy(M::Table);
    // A silent instrument does not answer, so the connection stays pending while the state is
    // checked.
    meter().setSimulatedSilence(true);
    meter().reconnect(false);
    EXPECT_FALSE(widget.isEnabled()) << "disabled while the instrument connects";
    EXPECT_TRUE(actions.allActionsDisabled());
}

// Reads both menus while the popup is open, then triggers a condition with a guard that refuses
// the change.
TEST_F(SpectroActions, ButtonOpensTheMenuWithTheInstrumentsConditions)
{
    connectInstrument(M::Handheld);
    SpectroActionsWidget widget(nullptr, true, nullptr);
    int guardAsked = 0;
    widget.setConditionChangeGuard([&guardAsked] {
        ++guardAsked;
        return false;
    });
    widget.show();
    QStringList shown;
    QStringList conditions;
    QTimer closer;
    closer.setInterval(10);
    // The entries are noted before close(), as the popup can be found only while it is open. The
    // timer must run before the click, which may not return until the menu closes.
    QObject::connect(&closer, &QTimer::timeout, [&] {
        if (auto* popup = qobject_cast<QMenu*>(QApplication::activePopupWidget())) {
            shown = entriesOf(popup);
            conditions = entriesOf(widget.conditionMenu());
            popup->close();
        }
    });
    closer.start();
    widget.buttonAt(0)->click();
    processEventsFor(30);
    // The default mask 13 gives three actions, the separator and the condition menu.
    EXPECT_EQ(shown.size(), 5);
    EXPECT_EQ(conditions, (QStringList{QStringLiteral("M0 (no filter)"), QStringLiteral("M1 (D50)"),
                                       QStringLiteral("M2 (UV cut)")}));
    EXPECT_TRUE(widget.conditionMenu()->isEnabled());

    // Entry 1 is M1, while the fixture set M0, so a change that slipped past the guard would be
    // seen.
    widget.conditionMenu()->actions().at(1)->trigger();
    EXPECT_EQ(guardAsked, 1);
    EXPECT_EQ(meter().getMeasurementCondition(), M::M0) << "the guard kept the condition";
}

} // namespace
