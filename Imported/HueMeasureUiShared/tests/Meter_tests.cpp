#include "Imported/HueMeasureUiShared/Meter.h"

#include <gtest/gtest.h>

#include <thread>
#include <vector>

namespace {

struct MeterTest : ::testing::Test
{
    void TearDown() override { Measure::finalize(); }
};

TEST_F(MeterTest, NamesAndTypesRoundTripWithoutRegardToCase)
{
    Measure::Meter* meter = Measure::Meter::instance();
    for (int type = 1; type < Measure::Meter::kMeterTypeCount; ++type) {
        const std::string name = Measure::Meter::meterName(type);
        ASSERT_FALSE(name.empty());
        EXPECT_EQ(meter->meterType(name), type);
        std::string lower = name;
        for (char& c : lower)
            c = char(std::tolower(static_cast<unsigned char>(c)));
        EXPECT_EQ(meter->meterType(lower), type);
    }
    for (const char* unknown : {"", "dummy", "NO SUCH INSTRUMENT", "HANDHELD"})
        EXPECT_EQ(meter->meterType(unknown), 0) << unknown;
    for (int type : {0, -1, 5, 100})
        EXPECT_EQ(Measure::Meter::meterName(type), "") << type;
}

TEST_F(MeterTest, OnlyTheSimulatedInstrumentConnects)
{
    Measure::Meter* meter = Measure::Meter::instance();
    EXPECT_EQ(meter->reconnect(false), 0);
    EXPECT_EQ(meter->meterType(), 0);
    meter->setDummy(3);
    EXPECT_EQ(meter->meterType(), 0) << "a new type takes effect on reconnection";
    EXPECT_EQ(meter->reconnect(false), 3);
    EXPECT_EQ(meter->meterName(), Measure::Meter::meterName(3));
    meter->setDummy(9);
    EXPECT_EQ(meter->getDummy(), 0);
    EXPECT_EQ(meter->reconnectCount(), 2);
}

TEST_F(MeterTest, PreferencesAreBoundedAndConditionHasADisplayName)
{
    Measure::Meter* meter = Measure::Meter::instance();
    meter->setPreferredMeter(2);
    EXPECT_EQ(meter->preferredMeter(), 2);
    meter->setPreferredMeter(7);
    EXPECT_EQ(meter->preferredMeter(), 0);
    meter->setPreferredMeasurementCondition(2);
    EXPECT_EQ(meter->getMeasureConditionGUIName(), "M2 (UV cut)");
    meter->setPreferredMeasurementCondition(-4);
    EXPECT_EQ(meter->preferredMeasurementCondition(), 0);
}

TEST_F(MeterTest, FinalizeEndsTheLibraryAndForgetsTheMeter)
{
    Measure::finalize(); // harmless before a start
    EXPECT_FALSE(Measure::isInitialized());
    EXPECT_TRUE(Measure::initialize(nullptr));
    EXPECT_TRUE(Measure::isInitialized());
    Measure::Meter::instance()->setDummy(1);
    Measure::finalize();
    EXPECT_FALSE(Measure::isInitialized());
    EXPECT_EQ(Measure::Meter::instance()->getDummy(), 0);
}

TEST_F(MeterTest, InstanceIsOnePerProcessAcrossThreads)
{
    std::vector<Measure::Meter*> seen(8);
    std::vector<std::thread> threads;
    for (size_t i = 0; i < seen.size(); ++i)
        threads.emplace_back([&seen, i] { seen[i] = Measure::Meter::instance(); });
    for (auto& t : threads)
        t.join();
    for (auto* m : seen)
        EXPECT_EQ(m, seen[0]);
}

} // namespace
