#include "Widgets/StatusBarSpectroWidget.h"

#include "EventLoop.h"
#include "Imported/HueMeasureUiShared/Meter.h"
#include "Imported/UiExtrasShared/BusyIndicator.h"
#include "Preferences/SpectroPreferences.h"
#include "Widgets/ActionSource.h"
#include "Widgets/LayoutHelpers.h"
#include "Widgets/PopupMenu.h"
#include "Widgets/Style.h"

#include <QAction>
#include <QApplication>
#include <QImage>
#include <QLabel>
#include <QMetaMethod>
#include <QStackedLayout>
#include <QTest>
#include <QTimer>
#include <gtest/gtest.h>

#include <map>

namespace {

using Meter = Measure::Meter;

class TestActions : public ActionSource
{
public:
    TestActions()
    {
        m_actions[12] = new QAction(QStringLiteral("RECONNECT"), &m_owner);
        m_actions[13] = new QAction(QStringLiteral("CALIBRATE"), &m_owner);
    }
    QAction* action(int id) const override
    {
        const auto found = m_actions.find(id);
        return found == m_actions.end() ? nullptr : found->second;
    }

private:
    QObject m_owner;
    std::map<int, QAction*> m_actions;
};

// What a popup showed before it was closed again.
struct PopupSeen
{
    bool shown = false;
    QStringList entries;
    bool conditionMenuEnabled = false;
};

class StatusBarSpectro : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // Marks every looked-up text, so that the tests see what was translated.
        setTranslator([](const std::string& key) { return QStringLiteral("t:") + QString::fromStdString(key); });
        m_dummyBefore = SpectroPreferences::instance()->useDummySpectro();
    }
    void TearDown() override
    {
        SpectroPreferences::instance()->setUseDummySpectro(m_dummyBefore);
        setTranslator(TranslatorFunction());
        Measure::finalize();
    }

    static Meter& meter() { return *Meter::instance(); }

    // Connects the simulated instrument of a type (0: none) at once.
    static void connectInstrument(int type, bool dummyPreference)
    {
        SpectroPreferences::instance()->setUseDummySpectro(dummyPreference);
        meter().setDummy(type);
        meter().reconnect(true);
    }

    static bool showsBusyIndicator(StatusBarSpectroWidget& widget)
    {
        auto* stack = widget.layout()->findChild<QStackedLayout*>();
        return stack && stack->currentWidget() == widget.busyIndicator();
    }

    // Runs the action and closes whatever popup it opened, noting its entries.
    template <class Action>
    static PopupSeen closingPopups(Action action)
    {
        PopupSeen seen;
        QTimer closer;
        closer.setInterval(10);
        QObject::connect(&closer, &QTimer::timeout, [&seen] {
            if (auto* popup = qobject_cast<QMenu*>(QApplication::activePopupWidget())) {
                seen.shown = true;
                for (QAction* entry : popup->actions()) {
                    seen.entries << (entry->isSeparator() ? QStringLiteral("-") : entry->text());
                    if (entry->menu())
                        seen.conditionMenuEnabled = entry->menu()->isEnabled();
                }
                popup->close();
            }
        });
        closer.start();
        action();
        processEventsFor(50);
        return seen;
    }

private:
    bool m_dummyBefore = false;
};

TEST_F(StatusBarSpectro, ConstructedShowsConnectingWithTheGrayLed)
{
    StatusBarSpectroWidget widget;
    EXPECT_EQ(widget.parent(), nullptr);
    EXPECT_EQ(widget.sizePolicy().horizontalPolicy(), QSizePolicy::Maximum);
    EXPECT_EQ(widget.sizePolicy().verticalPolicy(), QSizePolicy::Maximum);
    EXPECT_EQ(widget.textLabel()->text(), QStringLiteral("t:CONNECTING SPECTROPHOTOMETER"));
    EXPECT_EQ(widget.ledPicture(), QStringLiteral(":/LedGray.png"));
    EXPECT_FALSE(widget.ledLabel()->pixmap().isNull()) << "the picture is compiled in";
    EXPECT_FALSE(widget.ledLabel()->hasScaledContents());
    EXPECT_TRUE(widget.toolTip().isEmpty());
    EXPECT_FALSE(widget.busyIndicator()->isRunning());
    EXPECT_EQ(widget.popupMenu(), nullptr);
    EXPECT_FALSE(showsBusyIndicator(widget));
}

TEST_F(StatusBarSpectro, ShowsEachInstrumentStateWithItsTexts)
{
    const QString settingsHint = QStringLiteral("t:SPECTROPHOTOMETER SETTINGS CAN BE CHANGED IN THE PREFERENCES.");
    // clang-format off
    const struct {
        const char* name; int type; bool dummy; int condition;
        const char* led; QString text; QString toolTip;
    } cases[] = {
        {"no instrument", 0, false, Meter::M0, ":/LedGray.png",
         QStringLiteral("t:NO SPECTROPHOTOMETER CONNECTED"), settingsHint},
        {"no instrument although simulation is asked", 0, true, Meter::M0, ":/LedGray.png",
         QStringLiteral("t:NO SPECTROPHOTOMETER CONNECTED"), settingsHint},
        {"real instrument", Meter::Table, false, Meter::M2, ":/LedGreen.png",
         QStringLiteral("t:TABLE SPECTROPHOTOMETERt: (M2 (UV cut))"), settingsHint},
        {"simulated instrument", Meter::Strip, true, Meter::M1, ":/LedGreen.png",
         QStringLiteral("t:STRIP SPECTROPHOTOMETERt: (M1 (D50))t: (DUMMY MODE)"),
         QStringLiteral("t:THE APPLICATION WILL SIMULATE MEASUREMENTS. SPECTROPHOTOMETER SETTINGS CAN BE CHANGED IN "
                        "THE PREFERENCES.")},
    };
    // clang-format on
    TestActions actions;
    for (const auto& c : cases) {
        meter().setPreferredMeasurementCondition(c.condition);
        connectInstrument(c.type, c.dummy);
        StatusBarSpectroWidget widget;
        widget.initialize(&actions);
        EXPECT_EQ(widget.ledPicture(), QString::fromLatin1(c.led)) << c.name;
        EXPECT_EQ(widget.textLabel()->text(), c.text) << c.name;
        EXPECT_EQ(widget.toolTip(), c.toolTip) << c.name;
        EXPECT_FALSE(showsBusyIndicator(widget)) << c.name;
    }
}

TEST_F(StatusBarSpectro, LedPixelsAreGrayWithoutAndGreenWithAnInstrument)
{
    TestActions actions;
    StatusBarSpectroWidget widget;
    widget.initialize(&actions);
    widget.show();
    const auto centre = [&widget] {
        QLabel* led = widget.ledLabel();
        const QImage image = led->grab().toImage();
        return QColor(image.pixel(image.width() / 2, image.height() / 2));
    };
    const QColor gray = centre();
    EXPECT_LE(std::abs(gray.red() - gray.green()), 24);
    EXPECT_LE(std::abs(gray.green() - gray.blue()), 24);

    connectInstrument(Meter::Handheld, true);
    const QColor green = centre();
    EXPECT_GT(green.green(), green.red() + 40);
    EXPECT_GT(green.green(), green.blue() + 40);
}

TEST_F(StatusBarSpectro, BusyWhileConnectingThenStateOnceFinished)
{
    SpectroPreferences::instance()->setUseDummySpectro(true);
    meter().setDummy(Meter::Table);
    meter().setSimulatedConnectionTime(30);
    meter().reconnect(false);
    ASSERT_TRUE(meter().connecting());

    TestActions actions;
    StatusBarSpectroWidget widget;
    widget.initialize(&actions);
    EXPECT_TRUE(showsBusyIndicator(widget)) << "initialised during an attempt";
    EXPECT_TRUE(widget.busyIndicator()->isRunning());
    EXPECT_EQ(widget.textLabel()->text(), QStringLiteral("t:CONNECTING SPECTROPHOTOMETER"));

    ASSERT_TRUE(waitUntil([] { return !meter().connecting(); }));
    EXPECT_FALSE(showsBusyIndicator(widget));
    EXPECT_FALSE(widget.busyIndicator()->isRunning());
    EXPECT_EQ(widget.ledPicture(), QStringLiteral(":/LedGreen.png"));
    EXPECT_TRUE(widget.textLabel()->text().startsWith(QStringLiteral("t:TABLE SPECTROPHOTOMETER")));

    // The reconnect action of the widget runs a new attempt through the same states.
    const int before = meter().reconnectCount();
    widget.reconnectSpectrophotometer();
    EXPECT_EQ(meter().reconnectCount(), before + 1);
    EXPECT_TRUE(widget.busyIndicator()->isRunning());
    EXPECT_EQ(widget.textLabel()->text(), QStringLiteral("t:CONNECTING SPECTROPHOTOMETER"));
    // A state change during the attempt re-reads the state but leaves the busy sign.
    Q_EMIT meter().stateChanged();
    EXPECT_TRUE(widget.busyIndicator()->isRunning());
    EXPECT_EQ(widget.textLabel()->text(), QStringLiteral("t:NO SPECTROPHOTOMETER CONNECTED"));
    ASSERT_TRUE(waitUntil([&widget] { return !widget.busyIndicator()->isRunning(); }));
    EXPECT_EQ(widget.ledPicture(), QStringLiteral(":/LedGreen.png"));
}

// Opens the meter's protected question "is anyone connected to this signal?".
struct MeterListeners : Meter
{
    using QObject::receivers;
};

TEST_F(StatusBarSpectro, NotificationsEndWithTheWidget)
{
    TestActions actions;
    // Each signal the widget follows, as Qt names it for receivers().
    const QByteArray signalNames[] = {
        QByteArray("2") + QMetaMethod::fromSignal(&Meter::connectionStarted).methodSignature(),
        QByteArray("2") + QMetaMethod::fromSignal(&Meter::connectionFinished).methodSignature(),
        QByteArray("2") + QMetaMethod::fromSignal(&Meter::stateChanged).methodSignature(),
    };
    const auto listeners = [&signalNames] {
        int count = 0;
        for (const QByteArray& name : signalNames)
            count += (meter().*&MeterListeners::receivers)(name.constData());
        return count;
    };
    const int before = listeners();
    {
        StatusBarSpectroWidget widget;
        widget.initialize(&actions);
        const int listening = listeners();
        EXPECT_EQ(listening, before + 3);
        widget.initialize(&actions); // once only
        EXPECT_EQ(listeners(), listening);
    }
    EXPECT_EQ(listeners(), before);
    connectInstrument(Meter::Strip, true); // reaches no destroyed widget
    Q_EMIT meter().stateChanged();
}

TEST_F(StatusBarSpectro, RightClickOnTheLedOpensTheMenuAndNothingElseDoes)
{
    TestActions actions;
    StatusBarSpectroWidget widget;
    widget.initialize(&actions);
    widget.show();

    const PopupSeen onLed =
        closingPopups([&widget] { QTest::mouseClick(widget.ledLabel(), Qt::RightButton, {}, QPoint(4, 4)); });
    EXPECT_TRUE(onLed.shown);
    EXPECT_EQ(onLed.entries, (QStringList{QStringLiteral("RECONNECT"), QStringLiteral("CALIBRATE"), QStringLiteral("-"),
                                          QStringLiteral("t:MEASUREMENT CONDITION")}));
    EXPECT_FALSE(onLed.conditionMenuEnabled) << "no instrument";

    const PopupSeen onText =
        closingPopups([&widget] { QTest::mouseClick(widget.textLabel(), Qt::RightButton, {}, QPoint(4, 4)); });
    EXPECT_FALSE(onText.shown);
    const PopupSeen leftOnLed =
        closingPopups([&widget] { QTest::mouseClick(widget.ledLabel(), Qt::LeftButton, {}, QPoint(4, 4)); });
    EXPECT_FALSE(leftOnLed.shown);
}

TEST_F(StatusBarSpectro, MenuWithoutRegisteredActionsStillOffersTheConditions)
{
    struct NoActions : ActionSource
    {
        QAction* action(int) const override { return nullptr; }
    } none;
    StatusBarSpectroWidget widget;
    widget.initialize(&none);
    ASSERT_NE(widget.popupMenu(), nullptr);
    const QList<QAction*> entries = widget.popupMenu()->actions();
    ASSERT_EQ(entries.size(), 2);
    EXPECT_TRUE(entries[0]->isSeparator());
    EXPECT_EQ(entries[1]->menu(), widget.measurementConditionMenu());
}

TEST_F(StatusBarSpectro, ConditionMenuListsTheInstrumentsConditionsInOrderWithTheCurrentChecked)
{
    // clang-format off
    const struct { int type; bool measuring; QStringList entries; int checked; } cases[] = {
        {0,              false, {}, -1},
        {Meter::Inline,  false, {"M0 (no filter)", "M1 (D50)"}, 1},
        {Meter::Handheld, false, {"M0 (no filter)", "M1 (D50)", "M2 (UV cut)"}, 1},
        {Meter::Table,   false, {"M0 (no filter)", "M1 (D50)", "M2 (UV cut)", "M3 (polarised)"}, 1},
        {Meter::Table,   true,  {}, -1},
    };
    // clang-format on
    meter().setPreferredMeasurementCondition(Meter::M1);
    for (const auto& c : cases) {
        connectInstrument(c.type, true);
        meter().setMeasuring(c.measuring);
        MeasurementConditionMenu menu(QStringLiteral("CONDITIONS"), nullptr);
        menu.rebuild();
        QStringList texts;
        int checked = -1, checkedCount = 0;
        for (QAction* entry : menu.actions()) {
            EXPECT_TRUE(entry->isCheckable());
            if (entry->isChecked()) {
                checked = int(texts.size());
                ++checkedCount;
            }
            texts << entry->text();
        }
        EXPECT_EQ(texts, c.entries) << c.type;
        EXPECT_EQ(checked, c.checked) << c.type;
        EXPECT_LE(checkedCount, 1);
        EXPECT_EQ(menu.isEnabled(), !c.entries.isEmpty()) << c.type;
        // A refresh replaces the entries instead of adding to them.
        menu.rebuild();
        EXPECT_EQ(menu.actions().size(), c.entries.size());
        meter().setMeasuring(false);
    }
}

TEST_F(StatusBarSpectro, ChoosingAConditionAsksTheGuardAndSkipsTheCurrentOne)
{
    connectInstrument(Meter::Strip, false);
    TestActions actions;
    StatusBarSpectroWidget widget;
    widget.initialize(&actions);
    int changes = 0;
    QObject::connect(&meter(), &Meter::stateChanged, [&changes] { ++changes; });
    int guardAsked = 0;
    bool allow = false;
    MeasurementConditionMenu* menu = widget.measurementConditionMenu();
    menu->setChangeGuard([&] {
        ++guardAsked;
        return allow;
    });
    const auto choose = [menu](int index) {
        menu->rebuild();
        menu->actions().at(index)->trigger();
    };

    choose(0); // the current condition
    EXPECT_EQ(guardAsked, 0);
    EXPECT_EQ(changes, 0);
    choose(2); // refused by the guard
    EXPECT_EQ(guardAsked, 1);
    EXPECT_EQ(changes, 0);
    EXPECT_EQ(meter().getMeasurementCondition(), Meter::M0);

    allow = true;
    choose(2);
    EXPECT_EQ(guardAsked, 2);
    EXPECT_EQ(changes, 1);
    EXPECT_EQ(meter().getMeasurementCondition(), Meter::M2);
    EXPECT_EQ(widget.textLabel()->text(), QStringLiteral("t:STRIP SPECTROPHOTOMETERt: (M2 (UV cut))"))
        << "the text follows the meter";

    menu->setChangeGuard(boost::function<bool()>());
    choose(3);
    EXPECT_EQ(meter().getMeasurementCondition(), Meter::M3) << "no guard, no question";
}

} // namespace
