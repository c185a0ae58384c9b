/*
 * Drives the process-wide meter through its connection life with simulated instruments. A type
 * given to setDummy waits until reconnect, which picks the starting condition from the preferred
 * one and drops any measuring or listening state. The outcome is read both from the getters and
 * from counted Qt signals. With a connection time set, the end of an attempt needs a running event
 * loop; otherwise it comes within the reconnect call.
 */
#include "Imported/HueMeasureUiShared/Meter.h"

#include "Imported/HueKernelShared/Measurement.h"
#include "Imported/HueMeasureUiShared/tests/EventWait.h"

#include <QCoreApplication>
#include <gtest/gtest.h>

#include <string>
#include <thread>
#include <utility>
#include <vector>

namespace {

// The tests share one Meter, so a dummy type or preference left by one would reach the next.
// Finalizing after each test makes the following one start from the defaults, which several
// expectations rely on.
struct MeterTest : ::testing::Test
{
    void TearDown() override { Measure::finalize(); }
};

TEST_F(MeterTest, NamesAndTypesRoundTripWithoutRegardToCase)
{
    Measure::Meter* meter = Measure::Meter::instance();
    // Type 0 means no instrument and has an empty name, so the round trip begins at 1.
    for (int type = 1; type < Measure::Meter::kMeterTypeCount; ++type) {
        const std::string name = Measure::Meter::meterName(type);
        ASSERT_FALSE(name.empty());
        EXPECT_EQ(meter->meterType(name), type);
        std::string lower = name;
        for (char& c : lower)
            c = char(std::tolower(static_cast<unsigned char>(c)));
        EXPECT_EQ(meter->meterType(lower), type);
    }
    // Lookup goes by the meter's name, not by its enumerator: HANDHELD is the enumerator Handheld
    // in capitals and still gives 0.
    for (const char* unknown : {"", "dummy", "NO SUCH INSTRUMENT", "HANDHELD"})
        EXPECT_EQ(meter->meterType(unknown), 0) << unknown;
    // Type 5 counts as unknown here, so adding a fifth instrument means changing this list.
    for (int type : {0, -1, 5, 100})
        EXPECT_EQ(Measure::Meter::meterName(type), "") << type;
}

TEST_F(MeterTest, OnlyTheSimulatedInstrumentConnects)
{
    Measure::Meter* meter = Measure::Meter::instance();
    // An attempt with no type set finds nothing but still counts, which is why reconnectCount is 2
    // at the end of the test.
    EXPECT_EQ(meter->reconnect(false), 0);
    EXPECT_EQ(meter->meterType(), 0);
    meter->setDummy(3);
    EXPECT_EQ(meter->meterType(), 0) << "a new type takes effect on reconnection";
    EXPECT_EQ(meter->reconnect(false), 3);
    EXPECT_EQ(meter->meterName(), Measure::Meter::meterName(3));
    // A type out of range is stored as 0; it neither keeps the earlier 3 nor is cut to the highest
    // type.
    meter->setDummy(9);
    EXPECT_EQ(meter->getDummy(), 0);
    EXPECT_EQ(meter->reconnectCount(), 2);
}

TEST_F(MeterTest, PreferencesAreBoundedAndConditionHasADisplayName)
{
    Measure::Meter* meter = Measure::Meter::instance();
    meter->setPreferredMeter(2);
    EXPECT_EQ(meter->preferredMeter(), 2);
    // An unknown preference falls back to 0 instead of leaving the earlier 2 in place.
    meter->setPreferredMeter(7);
    EXPECT_EQ(meter->preferredMeter(), 0);
    meter->setPreferredMeasurementCondition(2);
    EXPECT_EQ(meter->getMeasureConditionGUIName(), "M2 (UV cut)") << "without an instrument, the preferred one";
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
    // The instance is fetched again after finalize instead of being kept from before, and the type
    // 1 set earlier is gone.
    EXPECT_EQ(Measure::Meter::instance()->getDummy(), 0);
}

TEST_F(MeterTest, InstanceIsOnePerProcessAcrossThreads)
{
    // The vector has its full size before a thread starts and each thread writes only its own
    // slot, so no lock is needed. The joins come before the slots are read.
    std::vector<Measure::Meter*> seen(8);
    std::vector<std::thread> threads;
    for (size_t i = 0; i < seen.size(); ++i)
        threads.emplace_back([&seen, i] { seen[i] = Measure::Meter::instance(); });
    for (auto& t : threads)
        t.join();
    for (auto* m : seen)
        EXPECT_EQ(m, seen[0]);
}

// Counts the three notifications.
struct Notifications
{
    // The lambdas capture this and are given no context object, so the counter must stay at its
    // address and outlive the signals it counts.
    explicit Notifications(Measure::Meter* meter)
    {
        QObject::connect(meter, &Measure::Meter::connectionStarted, [this] { ++started; });
        QObject::connect(meter, &Measure::Meter::connectionFinished, [this] { ++finished; });
        QObject::connect(meter, &Measure::Meter::stateChanged, [this] { ++changed; });
    }
    int started = 0;
    int finished = 0;
    int changed = 0;
};

TEST_F(MeterTest, InstantConnectionAnnouncesStartAndEndAndTakesThePreferredCondition)
{
    Measure::Meter* meter = Measure::Meter::instance();
    Notifications seen(meter);
    meter->setDummy(Measure::Meter::Strip);
    // The preference is set before reconnecting because the starting condition is chosen when the
    // connection is made.
    meter->setPreferredMeasurementCondition(Measure::Meter::M3);
    EXPECT_FALSE(meter->connected());
    EXPECT_TRUE(meter->getSupportedMeasurementConditions().empty());
    // No connection time is set, so the attempt ends inside this call and both signals have
    // arrived when it returns, without an event loop.
    EXPECT_EQ(meter->reconnect(false), Measure::Meter::Strip);
    EXPECT_EQ(seen.started, 1);
    EXPECT_EQ(seen.finished, 1);
    EXPECT_FALSE(meter->connecting());
    EXPECT_TRUE(meter->connected());
    EXPECT_EQ(meter->getMeasurementCondition(), Measure::Meter::M3);
    EXPECT_EQ(meter->getMeasureConditionGUIName(), "M3 (polarised)");
}

TEST_F(MeterTest, ConditionsByInstrumentFamily)
{
    using M = Measure::Meter;
    // clang-format off
    const struct { int type; std::set<M::MeasurementCondition> conditions; M::MeasurementCondition start; } cases[] = {
        {M::NoMeter,  {},                       M::M2},
        {M::Handheld, {M::M0, M::M1, M::M2},    M::M2},
        {M::Strip,    {M::M0, M::M1, M::M2, M::M3}, M::M2},
        {M::Table,    {M::M0, M::M1, M::M2, M::M3}, M::M2},
        {M::Inline,   {M::M0, M::M1},           M::M0}, // the preferred M2 is not there: the first
    };
    // clang-format on
    M* meter = M::instance();
    // One preference serves all rows, since reconnecting leaves it as it is. With no instrument
    // the getter reports this preference although the supported set is empty.
    meter->setPreferredMeasurementCondition(M::M2);
    for (const auto& c : cases) {
        EXPECT_EQ(M::supportedMeasurementConditions(c.type), c.conditions) << c.type;
        meter->setDummy(c.type);
        meter->reconnect(true);
        EXPECT_EQ(meter->getSupportedMeasurementConditions(), c.conditions) << c.type;
        EXPECT_EQ(meter->getMeasurementCondition(), c.start) << c.type;
    }
    EXPECT_EQ(M::getMeasureConditionGUIName(M::MeasurementCondition(7)), "");
    // A full display name or the bare code is accepted, the code in either case. A fragment such
    // as D50, or a known code with the wrong filter, gives -1, because 0 is already M0.
    const std::vector<std::pair<std::string, int>> fromNames = {
        {"M0 (no filter)", 0},
        {"M1 (D50)", 1},
        {"M2 (UV cut)", 2},
        {"M3 (polarised)", 3},
        {"M1", 1},
        {"m2", 2},
        {"", -1},
        {"M4", -1},
        {"M1 (D65)", -1},
        {"D50", -1},
    };
    for (const auto& [name, condition] : fromNames)
        EXPECT_EQ(M::getMeasurementConditionFromGuiName(name), condition) << name;
}

TEST_F(MeterTest, ConditionChangesOnlyOnAConnectedIdleInstrumentThatHasIt)
{
    using M = Measure::Meter;
    M* meter = M::instance();
    Notifications seen(meter);
    meter->setMeasurementCondition(M::M1);
    EXPECT_EQ(seen.changed, 0) << "no instrument";
    // Without an instrument the preferred condition is reported, which is M0 by default.
    EXPECT_EQ(meter->getMeasurementCondition(), M::M0);

    meter->setDummy(M::Inline);
    meter->reconnect(true);
    meter->setMeasurementCondition(M::M3);
    // The count is still 0 after a successful reconnect, so connecting does not emit stateChanged;
    // only the connection signals tell of it.
    EXPECT_EQ(seen.changed, 0) << "not offered by the instrument";
    meter->setMeasurementCondition(M::M1);
    EXPECT_EQ(seen.changed, 1);
    EXPECT_EQ(meter->getMeasurementCondition(), M::M1);
    meter->setMeasurementCondition(M::M1);
    EXPECT_EQ(seen.changed, 1) << "no change, no notification";
    EXPECT_EQ(meter->preferredMeasurementCondition(), M::M0) << "the preference is the caller's business";

    // Starting and ending a measurement each emit stateChanged, taking the count from 1 to 2 and
    // then to 3. The refused condition change between them adds nothing.
    meter->setMeasuring(true);
    EXPECT_TRUE(meter->measuring());
    EXPECT_EQ(seen.changed, 2);
    meter->setMeasurementCondition(M::M0);
    EXPECT_EQ(meter->getMeasurementCondition(), M::M1) << "not during a measurement";
    meter->setMeasuring(false);
    EXPECT_EQ(seen.changed, 3);
    // The measurement is left running on purpose, so that the reconnect has one to end.
    meter->setMeasuring(true);
    meter->reconnect(true);
    EXPECT_FALSE(meter->measuring()) << "a new connection ends the measurement";
}

TEST_F(MeterTest, TimedConnectionRunsUntilTheEventLoopEndsIt)
{
    int argc = 1;
    char name[] = "Meter_tests";
    char* argv[] = {name, nullptr};
    // The timed end is delivered by the event loop, which needs an application object. It refers
    // to argc and argv, so these are declared before it and outlive it.
    QCoreApplication app(argc, argv);
    Measure::Meter* meter = Measure::Meter::instance();
    Notifications seen(meter);
    meter->setDummy(Measure::Meter::Table);
    meter->setSimulatedConnectionTime(20);

    // The attempt is still pending, so the result is 0 although a type is set.
    EXPECT_EQ(meter->reconnect(false), 0);
    EXPECT_TRUE(meter->connecting());
    EXPECT_FALSE(meter->connected());
    EXPECT_EQ(seen.started, 1);
    EXPECT_EQ(seen.finished, 0);
    // A second attempt replaces the first: one end is announced.
    meter->reconnect(false);
    // The 5000 ms are only an upper limit; the wait returns as soon as the end is announced.
    MeasureTest::runEventsUntil([&] { return seen.finished != 0; }, 5000);
    // Waiting a further 100 ms, five times the connection time, gives the replaced first attempt
    // the chance to announce an end of its own, which would make the count 2.
    MeasureTest::runEventsFor(100);
    EXPECT_EQ(seen.started, 2);
    EXPECT_EQ(seen.finished, 1);
    EXPECT_FALSE(meter->connecting());
    EXPECT_EQ(meter->meterType(), Measure::Meter::Table);

    EXPECT_EQ(meter->reconnect(true), Measure::Meter::Table) << "waiting ends the attempt at once";
    EXPECT_EQ(seen.finished, 2);
    // The application is local and is gone before TearDown runs, so the meter is finalized here
    // while it still exists. The second call in TearDown does no harm.
    Measure::finalize();
}

} // namespace

TEST_F(MeterTest, OnlyAListeningSimulatedInstrumentReportsAMeasurement)
{
    auto* meter = Measure::Meter::instance();
    const double white[3] = {0.9642, 1.0, 0.8249};
    const Measure::Measurement sample(
        std::make_shared<TLABMeasurement>(50.0, 10.0, -20.0, white, TMeasGeom(0), 0, TObserver(0)), "");
    std::vector<std::string> names;
    // The slot runs within takeSimulatedMeasurement, so names can be compared without processing
    // events. It holds names by reference.
    QObject::connect(meter, &Measure::Meter::measurementTaken,
                     [&](const Measure::Measurement& m, const std::string& name) {
                         EXPECT_DOUBLE_EQ(m.lab().b(), -20.0);
                         names.push_back(name);
                     });
    meter->setListenForMeasurement(true);
    EXPECT_FALSE(meter->listeningForMeasurement()) << "nothing connected listens";
    EXPECT_EQ(meter->meterClass(), Measure::Meter::NoMeterClass);
    meter->setDummy(Measure::Meter::Table);
    meter->reconnect(true);
    EXPECT_EQ(meter->meterClass(), Measure::Meter::TableClass);
    // Being connected is not enough: listening has to be switched on after the connection, because
    // the request made before it was dropped.
    EXPECT_FALSE(meter->takeSimulatedMeasurement(sample, "early"));
    meter->setListenForMeasurement(true);
    EXPECT_TRUE(meter->listeningForMeasurement());
    EXPECT_FALSE(meter->takeSimulatedMeasurement(Measure::Measurement(), "empty"));
    EXPECT_TRUE(meter->takeSimulatedMeasurement(sample, "one"));
    meter->reconnect(true);
    EXPECT_FALSE(meter->listeningForMeasurement()) << "a new connection starts without listening";
    EXPECT_FALSE(meter->takeSimulatedMeasurement(sample, "after reconnect"));
    // Refused measurements must not emit the signal either, so early, empty and after reconnect
    // are absent.
    EXPECT_EQ(names, std::vector<std::string>{"one"});
    // clang-format off
    const std::pair<int, int> classes[] = {
        {Measure::Meter::Handheld, Measure::Meter::HandheldClass}, {Measure::Meter::Strip, Measure::Meter::StripClass},
        {Measure::Meter::Table, Measure::Meter::TableClass}, {Measure::Meter::Inline, Measure::Meter::InlineClass},
    };
    // clang-format on
    for (const auto& [type, meterClass] : classes) {
        meter->setDummy(type);
        meter->reconnect(true);
        EXPECT_EQ(meter->meterClass(), meterClass) << type;
    }
}
