#include "Imported/HueMeasureUiShared/MeasureController.h"
#include "Imported/HueMeasureUiShared/Meter.h"
#include "Imported/HueMeasureUiShared/tests/EventWait.h"

#include <QCoreApplication>
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace {

using M = Measure::Meter;

// The notifications in the order they came, as short texts.
struct Journal
{
    explicit Journal(M* meter)
    {
        QObject::connect(meter, &M::connectionStarted, [this] { lines.push_back("connection started"); });
        QObject::connect(meter, &M::connectionFinished, [this](bool ok, const std::string& message) {
            lines.push_back(std::string("connection finished ") + (ok ? "ok" : "failed") + " " + message);
        });
        QObject::connect(meter, &M::calibrationStarted, [this] { lines.push_back("calibration started"); });
        QObject::connect(meter, &M::calibrationReferenceRequested,
                         [this](const std::string& error) { lines.push_back("reference requested " + error); });
        QObject::connect(meter, &M::calibrationFinished, [this](bool ok, const std::string& message) {
            lines.push_back(std::string("calibration finished ") + (ok ? "ok" : "failed") + " " + message);
        });
        QObject::connect(meter, &M::measurementStarted, [this] { lines.push_back("measurement started"); });
        QObject::connect(meter, &M::measurementFinished, [this] { lines.push_back("measurement finished"); });
        QObject::connect(meter, &M::listeningChanged,
                         [this](bool on) { lines.push_back(on ? "listening" : "not listening"); });
    }
    std::vector<std::string> lines;
};

struct MeterCalibration : ::testing::Test
{
    MeterCalibration() : app(std::make_unique<QCoreApplication>(argc, argv)) {}
    ~MeterCalibration() override
    {
        Measure::finalize();
        app.reset();
    }

    // Runs the event loop until the journal has n lines or a second passed.
    static void runUntil(const Journal& journal, size_t n)
    {
        MeasureTest::runEventsUntil([&] { return journal.lines.size() >= n; }, 1000);
    }
    static void settle() { MeasureTest::runEventsFor(50); }

    M* connectedMeter()
    {
        M* meter = M::instance();
        meter->setDummy(M::Handheld);
        meter->reconnect(true);
        return meter;
    }

    int argc = 1;
    char name[16] = "Meter_tests";
    char* argv[2] = {name, nullptr};
    std::unique_ptr<QCoreApplication> app;
};

TEST_F(MeterCalibration, AsksForTheReferenceAndFinishesAfterTheUserMeasuredIt)
{
    M* meter = connectedMeter();
    Journal journal(meter);
    EXPECT_FALSE(meter->calibrated());
    meter->calibrate();
    EXPECT_TRUE(meter->calibrating());
    runUntil(journal, 2);
    meter->continueCalibration();
    runUntil(journal, 3);
    const std::vector<std::string> expected = {"calibration started", "reference requested ",
                                               "calibration finished ok "};
    EXPECT_EQ(journal.lines, expected);
    EXPECT_FALSE(meter->calibrating());
    EXPECT_TRUE(meter->calibrated());

    meter->reconnect(true);
    EXPECT_FALSE(meter->calibrated()) << "a new connection needs a new calibration";
}

TEST_F(MeterCalibration, EveryRefusedCalibrationIsAnsweredWithAFailure)
{
    M* meter = M::instance();
    Journal journal(meter);
    meter->calibrate();
    ASSERT_EQ(journal.lines, std::vector<std::string>{"calibration finished failed NO SPECTROPHOTOMETER CONNECTED"});

    connectedMeter();
    meter->setMeasuring(true);
    meter->calibrate();
    EXPECT_EQ(journal.lines.back(), "calibration finished failed THE SPECTROPHOTOMETER IS BUSY");
    EXPECT_FALSE(meter->calibrating());
}

TEST_F(MeterCalibration, CancelEndsTheCalibrationAsFailedOnceAndDropsItsLateSteps)
{
    M* meter = connectedMeter();
    Journal journal(meter);
    meter->calibrate();
    meter->cancelCalibration();
    meter->cancelCalibration();
    settle();
    const std::vector<std::string> expected = {"calibration started",
                                               "calibration finished failed CALIBRATION CANCELLED"};
    EXPECT_EQ(journal.lines, expected) << "the pending reference request is dropped";
    meter->continueCalibration();
    settle();
    EXPECT_EQ(journal.lines.size(), 2u);
    EXPECT_FALSE(meter->calibrated());
}

TEST_F(MeterCalibration, SimulatedReferenceErrorComesWithTheNextRequestOnly)
{
    M* meter = connectedMeter();
    Journal journal(meter);
    meter->setSimulatedReferenceError("WHITE TILE DIRTY");
    meter->calibrate();
    runUntil(journal, 2);
    EXPECT_EQ(journal.lines.back(), "reference requested WHITE TILE DIRTY");
    meter->cancelCalibration();
    meter->calibrate();
    runUntil(journal, 5);
    EXPECT_EQ(journal.lines.back(), "reference requested ");
}

TEST_F(MeterCalibration, SilentInstrumentNeverFinishesWhatItStarts)
{
    M* meter = M::instance();
    meter->setDummy(M::Table);
    Journal journal(meter);
    meter->setSimulatedSilence(true);
    meter->reconnect(false);
    meter->connect(false);
    settle();
    EXPECT_EQ(journal.lines, std::vector<std::string>{"connection started"});
    EXPECT_TRUE(meter->connecting());

    meter->setSimulatedSilence(false);
    meter->reconnect(true);
    meter->setSimulatedSilence(true);
    journal.lines.clear();
    meter->calibrate();
    settle();
    EXPECT_EQ(journal.lines, std::vector<std::string>{"calibration started"});
    meter->cancelCalibration();
    EXPECT_EQ(journal.lines.back(), "calibration finished failed CALIBRATION CANCELLED")
        << "cancelling needs no answer";
}

TEST_F(MeterCalibration, ConnectKeepsAConnectedInstrumentAndReconnectDropsIt)
{
    M* meter = M::instance();
    Journal journal(meter);
    meter->connect(false);
    EXPECT_EQ(journal.lines.back(), "connection finished failed NO SPECTROPHOTOMETER FOUND");
    meter->setDummy(M::Strip);
    meter->connect(false);
    EXPECT_EQ(journal.lines.back(), "connection finished ok ");
    const int reconnects = meter->reconnectCount();
    journal.lines.clear();
    meter->connect(false);
    EXPECT_EQ(journal.lines, std::vector<std::string>{"connection finished ok "}) << "no new attempt";
    EXPECT_EQ(meter->reconnectCount(), reconnects);

    meter->calibrate();
    runUntil(journal, 3);
    journal.lines.clear();
    meter->reconnect(false);
    const std::vector<std::string> expected = {"calibration finished failed CALIBRATION CANCELLED",
                                               "connection started", "connection finished ok "};
    EXPECT_EQ(journal.lines, expected);
}

TEST_F(MeterCalibration, ControllerStopsMeasurementsAndListeningWhenDeactivated)
{
    M* meter = connectedMeter();
    Journal journal(meter);
    {
        Measure::Controller controller;
        EXPECT_FALSE(controller.active());
        controller.activate();
        EXPECT_TRUE(controller.active());
        meter->setListenForMeasurement(true);
        meter->setMeasuring(true);
        controller.stop();
        EXPECT_TRUE(controller.active());
        controller.deactivate();
        EXPECT_FALSE(controller.active());
        EXPECT_FALSE(meter->listeningForMeasurement());
        controller.activate();
        meter->setListenForMeasurement(true);
    }
    const std::vector<std::string> expected = {"listening",     "measurement started", "measurement finished",
                                               "not listening", "listening",           "not listening"};
    EXPECT_EQ(journal.lines, expected) << "the instrument stops listening when the active controller goes";

    meter->reconnect(false);
    meter->setDummy(0);
    meter->reconnect(true);
    meter->setListenForMeasurement(true);
    EXPECT_FALSE(meter->listeningForMeasurement()) << "only a connected instrument listens";
}

} // namespace
