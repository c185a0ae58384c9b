#include "AppServices/tests/TestSupport.h"
#include "Controller/SpectroControl.h"
#include "Imported/HueMeasureUiShared/Meter.h"
#include "Preferences/SpectroPreferences.h"

#include <QSettings>
#include <gtest/gtest.h>

namespace {

struct Preferred
{
    bool dummy;
    int type;
    int mode;
};

// Every test starts with no control, a fresh meter and the given
// preferences, in memory and in an empty settings store.
class SpectroControlTest : public ::testing::Test
{
protected:
    void SetUp() override { reset({false, 0, 0}); }
    void TearDown() override
    {
        SpectroControl::destroy();
        Measure::finalize();
        QSettings().clear();
    }

    void reset(const Preferred& p)
    {
        SpectroControl::destroy();
        Measure::finalize();
        QSettings().clear();
        SpectroPreferences& prefs = *SpectroPreferences::instance();
        prefs.setUseDummySpectro(p.dummy);
        prefs.setPreferredSpectro(p.type);
        prefs.setMeasurementMode(p.mode);
    }

    static Measure::Meter& meter() { return *Measure::Meter::instance(); }
    static SpectroPreferences& prefs() { return *SpectroPreferences::instance(); }
    static QVariant stored(const char* key) { return QSettings().value(key); }

    ScopedRecordingLogger logger;
};

TEST_F(SpectroControlTest, CreatingTheControlBringsTheMeterInLineWithThePreferences)
{
    const struct
    {
        const char* what;
        Preferred preferences;
        int meterDummyBefore, meterPreferredBefore;
        int dummy, preferred, condition;
    } cases[] = {
        {"simulated without a preferred type takes the table type", {true, 0, 0}, 0, 0, 3, 0, 0},
        {"simulated follows the preferred type", {true, 2, 1}, 0, 0, 2, 2, 1},
        {"a simulated meter is switched off", {false, 1, 3}, 3, 0, 0, 1, 3},
        {"simulated meter of an earlier type follows the new one", {true, 0, 2}, 4, 4, 3, 0, 2},
        {"nothing to change", {true, 2, 0}, 2, 2, 2, 2, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        reset(c.preferences);
        meter().setPreferredMeter(c.meterPreferredBefore);
        meter().setDummy(c.meterDummyBefore);
        const int reconnects = meter().reconnectCount();

        ASSERT_TRUE(SpectroControl::create());
        EXPECT_EQ(meter().getDummy(), c.dummy);
        EXPECT_EQ(meter().preferredMeter(), c.preferred);
        EXPECT_EQ(meter().preferredMeasurementCondition(), c.condition);
        EXPECT_EQ(meter().reconnectCount(), reconnects) << "synchronising never reconnects";
        // The preferences are written back into the settings store.
        EXPECT_EQ(stored("UseDummySpectro").toBool(), c.preferences.dummy);
        EXPECT_EQ(stored("PreferredSpectro").toInt(), c.preferences.type);
        EXPECT_EQ(stored("MeasurementMode").toInt(), c.preferences.mode);
    }
}

TEST_F(SpectroControlTest, ThereIsOneInstanceFromCreateUntilDestroy)
{
    EXPECT_EQ(SpectroControl::instance(), nullptr);
    ASSERT_EQ(logger.log.errors.size(), 1u);
    EXPECT_EQ(logger.log.errors[0], "SpectroControl::instance(), not initialized\n");

    ASSERT_TRUE(SpectroControl::create());
    SpectroControl* first = SpectroControl::instance();
    ASSERT_NE(first, nullptr);
    // A second create keeps the instance and does not synchronise again.
    prefs().setPreferredSpectro(2);
    EXPECT_TRUE(SpectroControl::create());
    EXPECT_EQ(SpectroControl::instance(), first);
    EXPECT_EQ(meter().preferredMeter(), 0);

    SpectroControl::destroy();
    EXPECT_EQ(SpectroControl::instance(), nullptr);
    EXPECT_EQ(logger.log.errors.size(), 2u);
    SpectroControl::destroy(); // harmless without an instance
}

TEST_F(SpectroControlTest, ChangingThePreferredTypeReconnectsOnlyWhenItChanged)
{
    const struct
    {
        const char* what;
        bool dummy;
        int before, type;
        bool reconnect;
        int dummyAfter, reconnects;
    } cases[] = {
        {"same type, reconnection asked", false, 2, 2, true, 0, 0},
        {"new type, reconnection asked", false, 2, 3, true, 0, 1},
        {"new type, no reconnection asked", false, 2, 1, false, 0, 0},
        {"simulated meter follows the new type", true, 2, 1, true, 1, 1},
        {"simulated meter without a type is a table", true, 2, 0, true, 3, 1},
        {"simulated meter, same type", true, 2, 2, true, 2, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        reset({c.dummy, c.before, 0});
        ASSERT_TRUE(SpectroControl::create());
        QSettings().remove("PreferredSpectro");
        const int reconnects = meter().reconnectCount();

        EXPECT_TRUE(SpectroControl::instance()->setPreferredSpectro(c.type, c.reconnect));
        EXPECT_EQ(meter().preferredMeter(), c.type);
        EXPECT_EQ(meter().getDummy(), c.dummyAfter);
        EXPECT_EQ(meter().reconnectCount() - reconnects, c.reconnects);
        EXPECT_EQ(prefs().preferredSpectro(), c.type);
        // Written again even when it did not change.
        ASSERT_TRUE(stored("PreferredSpectro").isValid());
        EXPECT_EQ(stored("PreferredSpectro").toInt(), c.type);
    }
}

TEST_F(SpectroControlTest, AnUnknownTypeKeepsTheSimulatedInstrumentOn)
{
    reset({true, 2, 0});
    ASSERT_TRUE(SpectroControl::create());
    EXPECT_TRUE(SpectroControl::instance()->setPreferredSpectro(17, false));
    // The meter knows no type 17 and prefers none; the simulated instrument
    // then stands in for a table instrument rather than switching off.
    EXPECT_EQ(meter().preferredMeter(), 0);
    EXPECT_EQ(meter().getDummy(), Measure::Meter::Table);
    EXPECT_EQ(prefs().preferredSpectro(), 17);
}

TEST_F(SpectroControlTest, SwitchingTheSimulatedInstrumentReconnectsOnlyWhenItChanged)
{
    const struct
    {
        const char* what;
        Preferred preferences;
        bool on, reconnect;
        int dummyAfter, reconnects;
    } cases[] = {
        {"on while already simulated", {true, 2, 0}, true, true, 2, 0},
        {"on, no type preferred", {false, 0, 0}, true, true, 3, 1},
        {"on takes the preferred type", {false, 1, 0}, true, true, 1, 1},
        {"on without reconnection", {false, 1, 0}, true, false, 1, 0},
        {"off", {true, 2, 0}, false, true, 0, 1},
        {"off while already off", {false, 2, 0}, false, true, 0, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        reset(c.preferences);
        ASSERT_TRUE(SpectroControl::create());
        const int reconnects = meter().reconnectCount();

        EXPECT_TRUE(SpectroControl::instance()->setUseDummySpectro(c.on, c.reconnect));
        EXPECT_EQ(meter().getDummy(), c.dummyAfter);
        EXPECT_EQ(meter().reconnectCount() - reconnects, c.reconnects);
        EXPECT_EQ(prefs().useDummySpectro(), c.on);
        EXPECT_EQ(stored("UseDummySpectro").toBool(), c.on);
        if (c.reconnects) {
            EXPECT_EQ(meter().meterType(), c.dummyAfter) << "the reconnected meter is the simulated one";
        }
    }
}

TEST_F(SpectroControlTest, TheMeasurementConditionGoesToThePreferenceAndTheMeter)
{
    ASSERT_TRUE(SpectroControl::create());
    EXPECT_TRUE(SpectroControl::instance()->setMeasurementCondition(Measure::Meter::M2));
    EXPECT_EQ(prefs().measurementMode(), 2);
    EXPECT_EQ(stored("MeasurementMode").toInt(), 2);
    EXPECT_EQ(meter().preferredMeasurementCondition(), 2);
    EXPECT_EQ(meter().reconnectCount(), 0);
}

TEST_F(SpectroControlTest, AConditionChosenOnTheInstrumentLeavesThePreferredCondition)
{
    reset({true, Measure::Meter::Handheld, Measure::Meter::M1});
    ASSERT_TRUE(SpectroControl::create());
    meter().reconnect(true);
    ASSERT_EQ(meter().getMeasurementCondition(), Measure::Meter::M1);

    // Chosen on the instrument (the status bar's menu): the instrument
    // measures with it, the preferred condition the user set stays.
    meter().setMeasurementCondition(Measure::Meter::M2);
    EXPECT_EQ(meter().getMeasurementCondition(), Measure::Meter::M2);
    EXPECT_EQ(prefs().measurementMode(), 1);
    EXPECT_EQ(stored("MeasurementMode").toInt(), 1);
    EXPECT_EQ(meter().preferredMeasurementCondition(), 1);
    // A new connection starts with the preferred condition again, as does the
    // next start of the program.
    meter().reconnect(true);
    EXPECT_EQ(meter().getMeasurementCondition(), Measure::Meter::M1);
    SpectroControl::destroy();
    ASSERT_TRUE(SpectroControl::create());
    EXPECT_EQ(meter().preferredMeasurementCondition(), 1);

    // Chosen in the preferences: the connected instrument changes too.
    EXPECT_TRUE(SpectroControl::instance()->setMeasurementCondition(Measure::Meter::M0));
    EXPECT_EQ(meter().getMeasurementCondition(), Measure::Meter::M0);
    // One the instrument does not have stays a preference only.
    EXPECT_TRUE(SpectroControl::instance()->setMeasurementCondition(Measure::Meter::M3));
    EXPECT_EQ(meter().getMeasurementCondition(), Measure::Meter::M0);
    EXPECT_EQ(prefs().measurementMode(), 3);
    EXPECT_EQ(stored("MeasurementMode").toInt(), 3);
}

} // namespace
