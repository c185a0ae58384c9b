// The measuring-instrument control: one instance per process, created by the
// start-up on its worker thread and used from the GUI thread afterwards.
#include "Controller/SpectroControl.h"

#include "AppServices/LogStreams.h"
#include "Imported/HueMeasureUiShared/Meter.h"
#include "Preferences/SpectroPreferences.h"

#include <boost/shared_ptr.hpp>

#include <exception>
#include <mutex>
#include <ostream>

namespace {

std::mutex g_instanceMutex;
boost::shared_ptr<SpectroControl> g_instance;

// The simulated instrument stands in for the preferred type, or for a table
// instrument when none is preferred.
int simulatedType(const Measure::Meter& meter)
{
    const int preferred = meter.preferredMeter();
    return preferred != 0 ? preferred : static_cast<int>(Measure::Meter::Table);
}

bool hasDummy(const Measure::Meter& meter) { return meter.getDummy() != 0; }

void switchDummy(Measure::Meter& meter, bool on) { meter.setDummy(on ? simulatedType(meter) : 0); }

// Returns whether the preferred type changed.
bool applyPreferredType(Measure::Meter& meter, const SpectroPreferences& preferences, int type)
{
    if (type == meter.preferredMeter())
        return false;
    meter.setPreferredMeter(type);
    if (preferences.useDummySpectro())
        meter.setDummy(simulatedType(meter));
    return true;
}

} // namespace

SpectroControl::SpectroControl()
{
    SpectroPreferences& preferences = *SpectroPreferences::instance();
    Measure::Meter& meter = *Measure::Meter::instance();

    const bool dummy = preferences.useDummySpectro();
    if (dummy != hasDummy(meter))
        switchDummy(meter, dummy);
    preferences.setUseDummySpectro(dummy);

    const int type = preferences.preferredSpectro();
    applyPreferredType(meter, preferences, type);
    preferences.setPreferredSpectro(type);

    const int condition = preferences.measurementMode();
    preferences.setMeasurementMode(condition);
    meter.setPreferredMeasurementCondition(condition);
    // Synchronising never reconnects: the start-up connects once it is done.
    preferences.save();
}

SpectroControl::~SpectroControl() = default;

bool SpectroControl::create()
{
    std::lock_guard<std::mutex> lock(g_instanceMutex);
    if (!g_instance) {
        try {
            g_instance.reset(new SpectroControl);
        } catch (const std::exception& e) {
            logErrorStream() << "SpectroControl::create(): " << e.what() << '\n';
        }
    }
    return static_cast<bool>(g_instance);
}

void SpectroControl::destroy()
{
    boost::shared_ptr<SpectroControl> released;
    std::lock_guard<std::mutex> lock(g_instanceMutex);
    released.swap(g_instance);
}

SpectroControl* SpectroControl::instance()
{
    {
        std::lock_guard<std::mutex> lock(g_instanceMutex);
        if (g_instance)
            return g_instance.get();
    }
    logErrorStream() << "SpectroControl::instance(), not initialized" << '\n';
    return nullptr;
}

bool SpectroControl::setUseDummySpectro(bool on, bool reconnect)
{
    SpectroPreferences& preferences = *SpectroPreferences::instance();
    Measure::Meter& meter = *Measure::Meter::instance();
    const bool changed = on != hasDummy(meter);
    if (changed)
        switchDummy(meter, on);
    preferences.setUseDummySpectro(on);
    preferences.save();
    if (reconnect && changed)
        meter.reconnect(false);
    return true;
}

bool SpectroControl::setPreferredSpectro(int type, bool reconnect)
{
    SpectroPreferences& preferences = *SpectroPreferences::instance();
    Measure::Meter& meter = *Measure::Meter::instance();
    const bool changed = applyPreferredType(meter, preferences, type);
    preferences.setPreferredSpectro(type);
    preferences.save();
    if (reconnect && changed)
        meter.reconnect(false);
    return true;
}

bool SpectroControl::setMeasurementCondition(int condition)
{
    SpectroPreferences& preferences = *SpectroPreferences::instance();
    preferences.setMeasurementMode(condition);
    preferences.save();
    Measure::Meter& meter = *Measure::Meter::instance();
    meter.setPreferredMeasurementCondition(condition);
    // A connected instrument changes at once when it has the condition.
    meter.setMeasurementCondition(Measure::Meter::MeasurementCondition(condition));
    return true;
}
