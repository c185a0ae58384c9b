// The measuring-instrument singleton and the measurement library's start and
// end. This build drives no instrument hardware: the meter knows the
// instrument types by name and can stand in for one with a simulated
// instrument, which is what the programs configure through it. The meter
// announces connection attempts, calibrations, measurements and changes of
// its state as Qt signals on the thread it belongs to (the GUI thread once
// an application exists).
#pragma once

#include "Imported/HueMeasureUiShared/Measurement.h"

#include <QObject>

#include <memory>
#include <set>
#include <string>
#include <vector>

struct TCMSLibrary;

namespace Measure {

class Meter : public QObject
{
    Q_OBJECT
public:
    // 0 is "none"; the others are the instrument families this library knows.
    enum MeterType {
        NoMeter = 0,
        Handheld = 1,
        Strip = 2,
        Table = 3,
        Inline = 4
    };
    enum MeasurementCondition : int {
        M0 = 0,
        M1 = 1,
        M2 = 2,
        M3 = 3
    };
    static constexpr int kMeterTypeCount = 5;
    // How the instrument is used: 4 is a table instrument that moves over a
    // sample lying on its table.
    enum MeterClass {
        NoMeterClass = 0,
        HandheldClass = 1,
        StripClass = 2,
        InlineClass = 3,
        TableClass = 4
    };

    // Made on first use; lives until finalize().
    static Meter* instance();

    // The type of an instrument name, compared without regard to case;
    // 0 when the name is unknown or empty.
    int meterType(const std::string& name) const;
    // The name of a type (a translation key); empty for 0 and unknown types.
    static std::string meterName(int type);
    // The connected instrument's type and name: the simulated type when one
    // is set, else none, since no hardware is driven here.
    int meterType() const;
    std::string meterName() const;

    // The measuring geometry ("45/0") and the wavelengths (nanometres) of
    // the connected instrument's spectra; empty while none is connected.
    std::string geometryName() const;
    std::vector<double> waveLengths() const;

    // A connection attempt is running; an instrument answers; a measurement
    // is running on it.
    bool connecting() const;
    bool connected() const;
    bool measuring() const;
    // A calibration runs; the connected instrument has been calibrated since
    // it connected.
    bool calibrating() const;
    bool calibrated() const;
    // The instrument waits for the user to take a measurement.
    bool listeningForMeasurement() const;
    // The class of the connected instrument; 0 while none is connected.
    int meterClass() const;
    // The simulated instrument's measure button: a listening simulated
    // instrument reports the measurement through measurementTaken. False
    // when nothing was reported.
    bool takeSimulatedMeasurement(const Measurement& measurement, const std::string& name);
    // The simulated instrument's own start (the button a hand-held
    // instrument is pressed with, a table's start key): a listening
    // simulated instrument announces it through simulatedStartPressed, and
    // the chart page waiting for it is read. False when nothing listens.
    bool pressSimulatedStart();

    // The type the simulated instrument takes; 0 switches it off.
    int getDummy() const;
    void setDummy(int type);
    int preferredMeter() const;
    void setPreferredMeter(int type);
    // The condition a connection starts with when the instrument has it.
    int preferredMeasurementCondition() const;
    void setPreferredMeasurementCondition(int condition);

    // The connected instrument's condition; the preferred one while none is
    // connected.
    MeasurementCondition getMeasurementCondition() const;
    // Changes the connected instrument's condition and announces it; ignored
    // while none is connected, during a measurement and for a condition the
    // instrument does not have.
    void setMeasurementCondition(MeasurementCondition condition);
    // The conditions of the connected instrument; empty while none is.
    std::set<MeasurementCondition> getSupportedMeasurementConditions() const;
    // The conditions an instrument family offers.
    static std::set<MeasurementCondition> supportedMeasurementConditions(int type);
    // Display names in UTF-8: of the current condition, and of any.
    std::string getMeasureConditionGUIName() const;
    static std::string getMeasureConditionGUIName(MeasurementCondition condition);
    // The condition of a display name, or of its leading "M0".."M3" alone
    // (any case), as stored with a profile; -1 for any other text.
    static int getMeasurementConditionFromGuiName(const std::string& name);

    // Drops the current connection and looks for the instrument again. The
    // attempt takes the simulated connection time; wait asks to block until
    // it is over. Returns the connected type, 0 while the attempt runs.
    int reconnect(bool wait);
    // Like reconnect, but a connected instrument stays connected and only
    // announces that the connection is there; a running attempt is left to
    // finish.
    int connect(bool wait);
    // How many times reconnect ran, for the programs' status displays.
    int reconnectCount() const;
    // How long a simulated connection attempt takes, in milliseconds; 0
    // (the default) ends it before reconnect returns.
    void setSimulatedConnectionTime(int ms);

    // Marks a measurement as running or ended; the measuring code of the
    // measurement library calls it around each reading.
    void setMeasuring(bool on);
    // Starts or ends waiting for the user's measurement; only a connected
    // instrument listens.
    void setListenForMeasurement(bool on);

    // Calibration: calibrate() asks for the reference measurement
    // (calibrationReferenceRequested with an empty error), continueCalibration()
    // reports that the user measured it, and calibrationFinished ends it.
    // Every calibrate() is answered by one calibrationFinished, at once when
    // no idle instrument is connected.
    void calibrate();
    void continueCalibration();
    // Ends a running calibration as failed.
    void cancelCalibration();
    // The error the simulated instrument reports with its next reference
    // request (empty: none).
    void setSimulatedReferenceError(const std::string& error);
    // A silent instrument stops answering: connection attempts and
    // calibrations it starts never finish.
    void setSimulatedSilence(bool silent);

Q_SIGNALS:
    void connectionStarted();
    void connectionFinished(bool success, std::string message);
    void stateChanged();
    void calibrationStarted();
    void calibrationReferenceRequested(std::string error);
    void calibrationFinished(bool success, std::string message);
    void measurementStarted();
    void measurementFinished();
    void listeningChanged(bool listening);
    void measurementTaken(Measure::Measurement measurement, std::string name);
    void simulatedStartPressed();

private:
    Meter() = default;
    int startConnection(bool wait, bool keepConnection);
    void finishConnection(unsigned attempt);
    void askForReference(unsigned calibration);
    void finishCalibration(unsigned calibration);
    friend void finalize();
};

// Starts the library on a colour-management library (which may be empty);
// true when it is ready.
bool initialize(const std::shared_ptr<TCMSLibrary>& library);
bool isInitialized();
// The colour library the library was started on (kept until finalize);
// empty when none was given.
std::shared_ptr<TCMSLibrary> library();
// Ends the library and releases the meter; harmless when never started.
void finalize();

} // namespace Measure
