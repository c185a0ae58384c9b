// The spectrophotometer pane: what it shows for the stored instrument
// preferences, the simulated-instrument lock, and what accepting applies
// and stores.
#include "Controller/SpectroPreferencesPane.h"
#include "Controller/SpectroControl.h"

#include "PaneTestSupport.h"
#include "ProofingTestSupport.h"

#include "AppServices/TextLookup.h"
#include "Imported/HueMeasureUiShared/Meter.h"
#include "Preferences/SpectroPreferences.h"
#include "View/TranslatedTexts.h"

#include <QCheckBox>
#include <QLabel>
#include <QComboBox>
#include <QRadioButton>
#include <QSettings>

namespace {

using namespace ProofingTest;

QString meterText(int type) { return QString::fromStdString(localizeKey(Measure::Meter::meterName(type))); }

class SpectroPaneTest : public LoggedTest
{
protected:
    void SetUp() override
    {
        LoggedTest::SetUp();
        SpectroControl::destroy();
        Measure::finalize();
        prefs() = SpectroPreferences();
        prefs().save();
        ASSERT_TRUE(SpectroControl::create());
    }
    void TearDown() override
    {
        dialog.reset();
        SpectroControl::destroy();
        Measure::finalize();
        prefs() = SpectroPreferences();
        prefs().save();
        LoggedTest::TearDown();
    }
    static SpectroPreferences& prefs() { return *SpectroPreferences::instance(); }
    void open() { pane = openPaneInNewDialog<SpectroPreferencesPane>(dialog); }
    template <class T>
    T* child(const char* name)
    {
        return namedChild<T>(pane, name);
    }
    QComboBox* preferred() { return child<QComboBox>("PREFERRED SPECTRO COMBOBOX"); }
    QComboBox* condition() { return child<QComboBox>("PREFERRED MEASUEMENT MODE COMBOBOX"); }

    std::unique_ptr<PreferencesDialog> dialog;
    SpectroPreferencesPane* pane = nullptr;
};

TEST_F(SpectroPaneTest, OffersNoneAndTheAvailableInstrumentsAndFourConditions)
{
    open();
    ASSERT_EQ(preferred()->count(), 3);
    EXPECT_EQ(preferred()->itemText(0), translateToQString("<NONE>"));
    EXPECT_EQ(preferred()->itemText(1), meterText(Measure::Meter::Strip));
    EXPECT_EQ(preferred()->itemText(2), meterText(Measure::Meter::Table));
    ASSERT_EQ(condition()->count(), 4);
    EXPECT_EQ(condition()->itemText(2).toStdString(), Measure::Meter::getMeasureConditionGUIName(Measure::Meter::M2));
    EXPECT_TRUE(pane->selectPreferred(meterText(Measure::Meter::Strip)));
    EXPECT_FALSE(pane->selectPreferred("no such instrument"));
    EXPECT_EQ(preferred()->currentIndex(), 1);
}

TEST_F(SpectroPaneTest, SimulatedInstrumentLocksTheTypeItStandsFor)
{
    // clang-format off
    const struct { int stored; int shown; } cases[] = {
        {Measure::Meter::Strip,   Measure::Meter::Strip},
        {Measure::Meter::Table,   Measure::Meter::Table},
        // With none preferred the simulated instrument is a table one.
        {Measure::Meter::NoMeter, Measure::Meter::Table},
        // A type the list does not offer: the simulated one the pane stores.
        {Measure::Meter::Inline,  Measure::Meter::Table},
    };
    // clang-format on
    for (const auto& c : cases) {
        prefs().setUseDummySpectro(true);
        prefs().setPreferredSpectro(c.stored);
        open();
        EXPECT_EQ(preferred()->currentText().toStdString(), meterText(c.shown).toStdString()) << c.stored;
        EXPECT_FALSE(preferred()->isEnabled());
        child<QCheckBox>("USE DUMMY SPECTRO")->setChecked(false);
        EXPECT_TRUE(preferred()->isEnabled());
        EXPECT_EQ(preferred()->currentText().toStdString(), meterText(c.shown).toStdString()) << c.stored;
        dialog->reject();
    }
}

// Every row of the list, chosen with the simulated instrument off and then
// with it ticked again: what the pane stores is what the next start, which
// reads the stored preferences afresh, connects or simulates.
TEST_F(SpectroPaneTest, TheInstrumentChosenInThePaneIsTheOneTheNextStartUses)
{
    open();
    QStringList rows;
    for (int i = 0; i < preferred()->count(); ++i)
        rows << preferred()->itemText(i);
    dialog->reject();
    const QString none = translateToQString("<NONE>");
    ASSERT_EQ(rows, (QStringList{none, meterText(Measure::Meter::Strip), meterText(Measure::Meter::Table)}));
    // clang-format off
    const struct { QString row; bool simulated; int shown; int stored; } cases[] = {
        {none,                              false, Measure::Meter::NoMeter, Measure::Meter::NoMeter},
        {none,                              true,  Measure::Meter::Table,   Measure::Meter::Table},
        {meterText(Measure::Meter::Strip),  false, Measure::Meter::Strip,   Measure::Meter::Strip},
        {meterText(Measure::Meter::Strip),  true,  Measure::Meter::Strip,   Measure::Meter::Strip},
        {meterText(Measure::Meter::Table),  false, Measure::Meter::Table,   Measure::Meter::Table},
        {meterText(Measure::Meter::Table),  true,  Measure::Meter::Table,   Measure::Meter::Table},
    };
    // clang-format on
    for (const auto& c : cases) {
        const std::string label = c.row.toStdString() + (c.simulated ? ", simulated" : "");
        for (const bool before : {false, true}) {
            prefs().setUseDummySpectro(before);
            prefs().setPreferredSpectro(Measure::Meter::Table);
            prefs().save();
            open();
            QCheckBox* dummy = child<QCheckBox>("USE DUMMY SPECTRO");
            dummy->setChecked(false);
            ASSERT_TRUE(pane->selectPreferred(c.row)) << label;
            dummy->setChecked(c.simulated);
            EXPECT_EQ(preferred()->currentText().toStdString(), (c.shown ? meterText(c.shown) : none).toStdString())
                << label;
            dialog->accept();
            EXPECT_EQ(QSettings().value("PreferredSpectro").toInt(), c.stored) << label;
            EXPECT_EQ(QSettings().value("UseDummySpectro").toBool(), c.simulated) << label;

            // The next start: the preferences as stored, a fresh meter.
            SpectroControl::destroy();
            Measure::finalize();
            prefs() = SpectroPreferences();
            prefs().load();
            ASSERT_TRUE(SpectroControl::create());
            const Measure::Meter& meter = *Measure::Meter::instance();
            EXPECT_EQ(meter.preferredMeter(), c.stored) << label;
            EXPECT_EQ(meter.getDummy(), c.simulated ? c.shown : 0) << label;
        }
    }
}

TEST_F(SpectroPaneTest, LoadShowsAndSaveStoresThePolicyModeAndSwitches)
{
    // clang-format off
    const struct { int policy; const char* checked; int mode; int shownMode; int storedPolicy; } cases[] = {
        {1, "ALWAYS USE INLINE SPECTROPHOTOMETER",  2,  2, 1},
        {2, "NEVER USE INLINE SPECTROPHOTOMETER",   1,  1, 2},
        {7, "ASK ME EVERY TIME I START THE WIZARD", -1, 0, 0},
    };
    // clang-format on
    for (const auto& c : cases) {
        prefs().setInlinePolicy(c.policy);
        prefs().setMeasurementMode(c.mode);
        prefs().setShowSpmSimulatorTag(true);
        open();
        EXPECT_TRUE(child<QRadioButton>(c.checked)->isChecked()) << c.policy;
        EXPECT_EQ(condition()->currentIndex(), c.shownMode) << c.policy;
        // No digital press measures inline here: the question stays hidden.
        EXPECT_TRUE(child<QRadioButton>(c.checked)->parentWidget()->isHidden());
        dialog->accept();
        EXPECT_EQ(QSettings().value("InlinePolicy").toInt(), c.storedPolicy) << c.policy;
        EXPECT_EQ(QSettings().value("MeasurementMode").toInt(), c.shownMode) << c.policy;
        EXPECT_TRUE(QSettings().value("ShowSPMSimulatorTag").toBool());
    }
}

TEST_F(SpectroPaneTest, AcceptingAppliesTheInstrumentAndReconnectsOnlyOnChange)
{
    open();
    const int before = Measure::Meter::instance()->reconnectCount();
    dialog->accept();
    EXPECT_EQ(Measure::Meter::instance()->reconnectCount(), before);

    open();
    pane->selectPreferred(meterText(Measure::Meter::Strip));
    dialog->accept();
    EXPECT_EQ(prefs().preferredSpectro(), Measure::Meter::Strip);
    EXPECT_EQ(QSettings().value("PreferredSpectro").toInt(), Measure::Meter::Strip);
    EXPECT_EQ(Measure::Meter::instance()->preferredMeter(), Measure::Meter::Strip);
    EXPECT_GT(Measure::Meter::instance()->reconnectCount(), before);

    open();
    child<QCheckBox>("USE DUMMY SPECTRO")->setChecked(true);
    dialog->reject();
    EXPECT_FALSE(prefs().useDummySpectro());
    EXPECT_EQ(Measure::Meter::instance()->getDummy(), 0);
}

} // namespace

namespace {

// The simulated instrument unticked and accepted stays unticked in the
// settings file and at the next opening; when the run's settings file
// chooses it, the pane shows it chosen, takes no other choice and says why.
TEST_F(SpectroPaneTest, TheSimulatedInstrumentIsWhatTheUserSetOrThePaneSaysWhyNot)
{
    prefs().setUseDummySpectro(true);
    prefs().save();
    open();
    auto* dummy = child<QCheckBox>("USE DUMMY SPECTRO");
    auto* reason = child<QLabel>("DUMMY SPECTRO CHOSEN BY THE RUN");
    ASSERT_TRUE(dummy);
    ASSERT_TRUE(reason);
    EXPECT_TRUE(dummy->isEnabled());
    EXPECT_TRUE(reason->isHidden());
    dummy->setChecked(false);
    dialog->accept();
    EXPECT_FALSE(QSettings().value("UseDummySpectro").toBool());
    prefs().load();
    EXPECT_FALSE(prefs().useDummySpectro());
    open();
    EXPECT_FALSE(child<QCheckBox>("USE DUMMY SPECTRO")->isChecked());
    dialog.reset();

    prefs().chooseDummySpectroForRun(true, 0);
    open();
    dummy = child<QCheckBox>("USE DUMMY SPECTRO");
    reason = child<QLabel>("DUMMY SPECTRO CHOSEN BY THE RUN");
    EXPECT_TRUE(dummy->isChecked());
    EXPECT_FALSE(dummy->isEnabled());
    EXPECT_FALSE(reason->isHidden());
    EXPECT_EQ(reason->text(), translateToQString("THE RUN'S SETTINGS FILE CHOOSES THE SIMULATED SPECTROPHOTOMETER."));
}

// Whatever the run's settings file chose for the simulated instrument, the
// box shows what the run uses and takes no other choice, the line says what
// the file chose, and accepting stores the user's own choice, not the run's.
TEST_F(SpectroPaneTest, TheRunsChoiceOfTheSimulatedInstrumentIsShownAndTheUsersOwnIsKept)
{
    const QString table = meterText(Measure::Meter::Table);
    // clang-format off
    const struct { const char* label; bool runChooses; bool simulated; int named; QString note; } cases[] = {
        {"left to the user", false, false, 0, QString()},
        {"dummy",            true,  true,  0,
         translateToQString("THE RUN'S SETTINGS FILE CHOOSES THE SIMULATED SPECTROPHOTOMETER.")},
        {"an instrument",    true,  false, Measure::Meter::Table,
         translateToQString("THE RUN'S SETTINGS FILE CHOOSES THE %1.").arg(table)},
        {"none it knows",    true,  false, 0,
         translateToQString("THE RUN'S SETTINGS FILE DOES NOT CHOOSE THE SIMULATED SPECTROPHOTOMETER.")},
    };
    // clang-format on
    for (const auto& c : cases) {
        for (const bool users : {false, true}) {
            const std::string label = std::string(c.label) + (users ? ", the user's on" : ", the user's off");
            SpectroControl::destroy();
            Measure::finalize();
            prefs() = SpectroPreferences();
            prefs().setUseDummySpectro(users);
            prefs().save();
            if (c.runChooses)
                prefs().chooseDummySpectroForRun(c.simulated, c.named);
            ASSERT_TRUE(SpectroControl::create());
            const bool runs = c.runChooses ? c.simulated : users;
            EXPECT_EQ(QSettings().value("UseDummySpectro").toBool(), users) << label;
            EXPECT_EQ(Measure::Meter::instance()->getDummy() != 0, runs) << label;

            open();
            auto* dummy = child<QCheckBox>("USE DUMMY SPECTRO");
            auto* reason = child<QLabel>("DUMMY SPECTRO CHOSEN BY THE RUN");
            EXPECT_EQ(dummy->isChecked(), runs) << label;
            EXPECT_EQ(dummy->isEnabled(), !c.runChooses) << label;
            EXPECT_EQ(reason->isHidden(), !c.runChooses) << label;
            EXPECT_EQ(reason->text(), c.note) << label;
            dialog->accept();
            EXPECT_EQ(QSettings().value("UseDummySpectro").toBool(), users) << label;
            EXPECT_EQ(Measure::Meter::instance()->getDummy() != 0, runs) << label;
            EXPECT_EQ(prefs().useDummySpectro(), runs) << label;
        }
    }
    // The instrument is named as the list names it.
    EXPECT_TRUE(cases[2].note.contains(table)) << cases[2].note.toStdString();
}

} // namespace
