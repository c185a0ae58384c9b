#include "Imported/HueMeasureUiShared/Meter.h"

#include "Imported/HueMeasureUiShared/GuardedCalls.h"

#include <QCoreApplication>
#include <QThread>
#include <QTimer>

#include <cctype>
#include <mutex>
#include <strings.h>

namespace Measure {

namespace {

const char* const kMeterNames[Meter::kMeterTypeCount] = {
    "", "HANDHELD SPECTROPHOTOMETER", "STRIP SPECTROPHOTOMETER", "TABLE SPECTROPHOTOMETER", "INLINE SPECTROPHOTOMETER",
};

const char* const kConditionNames[] = {"M0 (no filter)", "M1 (D50)", "M2 (UV cut)", "M3 (polarised)"};

bool validType(int type) { return type > 0 && type < Meter::kMeterTypeCount; }
bool validCondition(int condition) { return condition >= Meter::M0 && condition <= Meter::M3; }

struct MeterState
{
    int dummy = 0;
    int preferred = 0;
    int condition = 0; // preferred
    int current = 0;   // of the connected instrument
    int connected = 0;
    bool connecting = false;
    bool measuring = false;
    unsigned attempt = 0;
    int connectionTimeMs = 0;
    int reconnects = 0;
    bool calibrating = false;
    bool calibrated = false;
    bool awaitingReference = false;
    unsigned calibration = 0;
    bool listening = false;
    bool silent = false;
    std::string referenceError;
};

// The library's own messages: catalogue keys, which the programs look up.
const char* const kNoInstrumentFound = "NO SPECTROPHOTOMETER FOUND";
const char* const kNotConnected = "NO SPECTROPHOTOMETER CONNECTED";
const char* const kBusy = "THE SPECTROPHOTOMETER IS BUSY";
const char* const kCalibrationCancelled = "CALIBRATION CANCELLED";

std::mutex g_mutex;
Meter* g_meter = nullptr;
MeterState g_state;
bool g_initialized = false;
// The colour library the library was started on, kept until finalize.
std::shared_ptr<TCMSLibrary> g_library;

// The condition a new connection starts with: the preferred one when the
// instrument has it, else its first.
int startingCondition(int type, int preferred)
{
    const std::set<Meter::MeasurementCondition> supported = Meter::supportedMeasurementConditions(type);
    if (supported.empty() || supported.count(Meter::MeasurementCondition(preferred)))
        return preferred;
    return *supported.begin();
}

} // namespace

Meter* Meter::instance()
{
    std::lock_guard<std::mutex> lock(g_mutex);
    if (!g_meter) {
        g_meter = new Meter;
        g_state = MeterState{};
        // Its notifications belong to the GUI thread, wherever it was asked
        // for first.
        if (QCoreApplication* app = QCoreApplication::instance())
            if (app->thread() != QThread::currentThread())
                g_meter->moveToThread(app->thread());
    }
    return g_meter;
}

int Meter::meterType(const std::string& name) const
{
    if (name.empty())
        return 0;
    for (int type = 1; type < kMeterTypeCount; ++type)
        if (::strcasecmp(name.c_str(), kMeterNames[type]) == 0)
            return type;
    return 0;
}

std::string Meter::meterName(int type) { return validType(type) ? kMeterNames[type] : ""; }

int Meter::meterType() const
{
    std::lock_guard<std::mutex> lock(g_mutex);
    return g_state.connected;
}

std::string Meter::meterName() const { return meterName(meterType()); }

std::string Meter::geometryName() const { return connected() ? "45/0" : std::string(); }

std::vector<double> Meter::waveLengths() const
{
    std::vector<double> waves;
    if (connected())
        for (int nm = 380; nm <= 730; nm += 10)
            waves.push_back(nm);
    return waves;
}

bool Meter::connecting() const
{
    std::lock_guard<std::mutex> lock(g_mutex);
    return g_state.connecting;
}

bool Meter::connected() const
{
    std::lock_guard<std::mutex> lock(g_mutex);
    return g_state.connected != 0;
}

bool Meter::measuring() const
{
    std::lock_guard<std::mutex> lock(g_mutex);
    return g_state.measuring;
}

bool Meter::calibrating() const
{
    std::lock_guard<std::mutex> lock(g_mutex);
    return g_state.calibrating;
}

bool Meter::calibrated() const
{
    std::lock_guard<std::mutex> lock(g_mutex);
    return g_state.connected != 0 && g_state.calibrated;
}

bool Meter::listeningForMeasurement() const
{
    std::lock_guard<std::mutex> lock(g_mutex);
    return g_state.listening;
}

int Meter::getDummy() const
{
    std::lock_guard<std::mutex> lock(g_mutex);
    return g_state.dummy;
}

void Meter::setDummy(int type)
{
    std::lock_guard<std::mutex> lock(g_mutex);
    g_state.dummy = validType(type) ? type : 0;
}

int Meter::preferredMeter() const
{
    std::lock_guard<std::mutex> lock(g_mutex);
    return g_state.preferred;
}

void Meter::setPreferredMeter(int type)
{
    std::lock_guard<std::mutex> lock(g_mutex);
    g_state.preferred = validType(type) ? type : 0;
}

int Meter::preferredMeasurementCondition() const
{
    std::lock_guard<std::mutex> lock(g_mutex);
    return g_state.condition;
}

void Meter::setPreferredMeasurementCondition(int condition)
{
    std::lock_guard<std::mutex> lock(g_mutex);
    g_state.condition = validCondition(condition) ? condition : M0;
}

Meter::MeasurementCondition Meter::getMeasurementCondition() const
{
    std::lock_guard<std::mutex> lock(g_mutex);
    return MeasurementCondition(g_state.connected != 0 ? g_state.current : g_state.condition);
}

void Meter::setMeasurementCondition(MeasurementCondition condition)
{
    {
        std::lock_guard<std::mutex> lock(g_mutex);
        if (g_state.connected == 0 || g_state.measuring || g_state.current == condition
            || !supportedMeasurementConditions(g_state.connected).count(condition))
            return;
        g_state.current = condition;
    }
    Q_EMIT stateChanged();
}

std::set<Meter::MeasurementCondition> Meter::getSupportedMeasurementConditions() const
{
    return supportedMeasurementConditions(meterType());
}

std::set<Meter::MeasurementCondition> Meter::supportedMeasurementConditions(int type)
{
    switch (type) {
    case Handheld: return {M0, M1, M2};
    case Strip:
    case Table: return {M0, M1, M2, M3};
    case Inline: return {M0, M1};
    default: return {};
    }
}

std::string Meter::getMeasureConditionGUIName(MeasurementCondition condition)
{
    return validCondition(condition) ? kConditionNames[condition] : "";
}

int Meter::getMeasurementConditionFromGuiName(const std::string& name)
{
    for (int condition = M0; condition <= M3; ++condition) {
        const std::string full = kConditionNames[condition];
        const std::string token = full.substr(0, 2);
        const bool tokenOnly =
            name.size() == 2 && std::toupper(static_cast<unsigned char>(name[0])) == token[0] && name[1] == token[1];
        if (name == full || tokenOnly)
            return condition;
    }
    return -1;
}

std::string Meter::getMeasureConditionGUIName() const { return getMeasureConditionGUIName(getMeasurementCondition()); }

int Meter::reconnect(bool wait) { return startConnection(wait, false); }

int Meter::connect(bool wait) { return startConnection(wait, true); }

int Meter::startConnection(bool wait, bool keepConnection)
{
    unsigned attempt = 0;
    int delay = 0;
    bool silent = false;
    bool endedCalibration = false;
    bool endedListening = false;
    {
        std::unique_lock<std::mutex> lock(g_mutex);
        if (keepConnection && g_state.connecting)
            return 0;
        if (keepConnection && g_state.connected != 0) {
            lock.unlock();
            Q_EMIT connectionFinished(true, std::string());
            return meterType();
        }
        if (!keepConnection)
            ++g_state.reconnects;
        endedCalibration = g_state.calibrating;
        endedListening = g_state.listening;
        g_state.connected = 0;
        g_state.measuring = false;
        g_state.listening = false;
        g_state.calibrating = false;
        g_state.calibrated = false;
        g_state.awaitingReference = false;
        ++g_state.calibration;
        g_state.connecting = true;
        attempt = ++g_state.attempt;
        delay = g_state.connectionTimeMs;
        silent = g_state.silent;
    }
    if (endedCalibration)
        Q_EMIT calibrationFinished(false, kCalibrationCancelled);
    if (endedListening)
        Q_EMIT listeningChanged(false);
    Q_EMIT connectionStarted();
    if (silent)
        return 0;
    if (wait || delay <= 0)
        finishConnection(attempt);
    else
        huemeasure::singleShotGuarded(delay, this, [this, attempt] { finishConnection(attempt); });
    return meterType();
}

void Meter::finishConnection(unsigned attempt)
{
    bool success = false;
    {
        std::lock_guard<std::mutex> lock(g_mutex);
        // A later attempt has taken over, or finalize() started afresh.
        if (attempt != g_state.attempt || !g_state.connecting)
            return;
        g_state.connecting = false;
        // Only the simulated instrument can answer; hardware is not driven here.
        g_state.connected = g_state.dummy;
        g_state.current = startingCondition(g_state.connected, g_state.condition);
        success = g_state.connected != 0;
    }
    Q_EMIT connectionFinished(success, success ? std::string() : std::string(kNoInstrumentFound));
}

void Meter::calibrate()
{
    unsigned calibration = 0;
    const char* refusal = nullptr;
    bool silent = false;
    int delay = 0;
    {
        std::lock_guard<std::mutex> lock(g_mutex);
        if (g_state.connected == 0 || g_state.connecting)
            refusal = kNotConnected;
        else if (g_state.measuring || g_state.calibrating)
            refusal = kBusy;
        else {
            g_state.calibrating = true;
            g_state.calibrated = false;
            g_state.awaitingReference = false;
            calibration = ++g_state.calibration;
            silent = g_state.silent;
            delay = g_state.connectionTimeMs;
        }
    }
    if (refusal) {
        Q_EMIT calibrationFinished(false, refusal);
        return;
    }
    Q_EMIT calibrationStarted();
    // The instrument's own preparation takes as long as a connection would.
    if (!silent)
        huemeasure::singleShotGuarded(delay, this, [this, calibration] { askForReference(calibration); });
}

void Meter::askForReference(unsigned calibration)
{
    std::string error;
    {
        std::lock_guard<std::mutex> lock(g_mutex);
        if (calibration != g_state.calibration || !g_state.calibrating)
            return;
        g_state.awaitingReference = true;
        error.swap(g_state.referenceError);
    }
    Q_EMIT calibrationReferenceRequested(error);
}

void Meter::continueCalibration()
{
    unsigned calibration = 0;
    int delay = 0;
    {
        std::lock_guard<std::mutex> lock(g_mutex);
        if (!g_state.calibrating || !g_state.awaitingReference)
            return;
        g_state.awaitingReference = false;
        calibration = g_state.calibration;
        delay = g_state.connectionTimeMs;
        if (g_state.silent)
            return;
    }
    huemeasure::singleShotGuarded(delay, this, [this, calibration] { finishCalibration(calibration); });
}

void Meter::finishCalibration(unsigned calibration)
{
    {
        std::lock_guard<std::mutex> lock(g_mutex);
        if (calibration != g_state.calibration || !g_state.calibrating)
            return;
        g_state.calibrating = false;
        g_state.calibrated = true;
    }
    Q_EMIT calibrationFinished(true, std::string());
}

void Meter::cancelCalibration()
{
    {
        std::lock_guard<std::mutex> lock(g_mutex);
        if (!g_state.calibrating)
            return;
        g_state.calibrating = false;
        g_state.calibrated = false;
        g_state.awaitingReference = false;
        ++g_state.calibration;
    }
    Q_EMIT calibrationFinished(false, kCalibrationCancelled);
}

void Meter::setSimulatedReferenceError(const std::string& error)
{
    std::lock_guard<std::mutex> lock(g_mutex);
    g_state.referenceError = error;
}

void Meter::setSimulatedSilence(bool silent)
{
    std::lock_guard<std::mutex> lock(g_mutex);
    g_state.silent = silent;
}

int Meter::reconnectCount() const
{
    std::lock_guard<std::mutex> lock(g_mutex);
    return g_state.reconnects;
}

void Meter::setSimulatedConnectionTime(int ms)
{
    std::lock_guard<std::mutex> lock(g_mutex);
    g_state.connectionTimeMs = ms > 0 ? ms : 0;
}

void Meter::setMeasuring(bool on)
{
    {
        std::lock_guard<std::mutex> lock(g_mutex);
        if (g_state.measuring == on || (on && g_state.connected == 0))
            return;
        g_state.measuring = on;
    }
    if (on)
        Q_EMIT measurementStarted();
    else
        Q_EMIT measurementFinished();
    Q_EMIT stateChanged();
}

void Meter::setListenForMeasurement(bool on)
{
    {
        std::lock_guard<std::mutex> lock(g_mutex);
        if (g_state.listening == on || (on && g_state.connected == 0))
            return;
        g_state.listening = on;
    }
    Q_EMIT listeningChanged(on);
}

int Meter::meterClass() const
{
    // clang-format off
    static const int kClasses[kMeterTypeCount] = {NoMeterClass, HandheldClass, StripClass, TableClass, InlineClass};
    // clang-format on
    std::lock_guard<std::mutex> lock(g_mutex);
    return validType(g_state.connected) ? kClasses[g_state.connected] : NoMeterClass;
}

bool Meter::takeSimulatedMeasurement(const Measurement& measurement, const std::string& name)
{
    {
        std::lock_guard<std::mutex> lock(g_mutex);
        if (!g_state.listening || g_state.connected == 0 || g_state.dummy == 0 || g_state.measuring
            || measurement.empty())
            return false;
    }
    Q_EMIT measurementTaken(measurement, name);
    return true;
}

bool Meter::pressSimulatedStart()
{
    {
        std::lock_guard<std::mutex> lock(g_mutex);
        if (!g_state.listening || g_state.connected == 0 || g_state.dummy == 0 || g_state.measuring)
            return false;
    }
    Q_EMIT simulatedStartPressed();
    return true;
}

bool initialize(const std::shared_ptr<TCMSLibrary>& library)
{
    Meter::instance();
    std::lock_guard<std::mutex> lock(g_mutex);
    g_initialized = true;
    g_library = library;
    return true;
}

std::shared_ptr<TCMSLibrary> library()
{
    std::lock_guard<std::mutex> lock(g_mutex);
    return g_library;
}

bool isInitialized()
{
    std::lock_guard<std::mutex> lock(g_mutex);
    return g_initialized;
}

void finalize()
{
    Meter* meter = nullptr;
    {
        std::lock_guard<std::mutex> lock(g_mutex);
        meter = g_meter;
        g_meter = nullptr;
        g_state = MeterState{};
        g_initialized = false;
        g_library.reset();
    }
    // Outside the lock: receivers of its destroyed() signal may ask the
    // library again.
    delete meter;
}

} // namespace Measure
