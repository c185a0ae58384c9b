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

TEST_F(SpectroPaneTest, SimulatedInstrumentLocksTheTableType)
{
    prefs().setUseDummySpectro(true);
    prefs().setPreferredSpectro(Measure::Meter::Strip);
    open();
    EXPECT_EQ(preferred()->currentText(), meterText(Measure::Meter::Table));
    EXPECT_FALSE(preferred()->isEnabled());
    child<QCheckBox>("USE DUMMY SPECTRO")->setChecked(false);
    EXPECT_TRUE(preferred()->isEnabled());
    EXPECT_EQ(preferred()->currentText(), meterText(Measure::Meter::Table));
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
