#include "Imported/HueMeasureUiShared/Meter.h"

#include <mutex>
#include <strings.h>

namespace Measure {

namespace {

const char* const kMeterNames[Meter::kMeterTypeCount] = {
    "", "HANDHELD SPECTROPHOTOMETER", "STRIP SPECTROPHOTOMETER", "TABLE SPECTROPHOTOMETER", "INLINE SPECTROPHOTOMETER",
};

const char* const kConditionNames[] = {"M0 (no filter)", "M1 (D50)", "M2 (UV cut)", "M3 (polarised)"};

bool validType(int type) { return type > 0 && type < Meter::kMeterTypeCount; }

struct MeterState
{
    int dummy = 0;
    int preferred = 0;
    int condition = 0;
    int connected = 0;
    int reconnects = 0;
};

std::mutex g_mutex;
Meter* g_meter = nullptr;
MeterState g_state;
bool g_initialized = false;

} // namespace

Meter* Meter::instance()
{
    std::lock_guard<std::mutex> lock(g_mutex);
    if (!g_meter) {
        g_meter = new Meter;
        g_state = MeterState{};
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
    g_state.condition = condition >= M0 && condition <= M3 ? condition : M0;
}

std::string Meter::measureConditionGUIName(int condition)
{
    return condition >= M0 && condition <= M3 ? kConditionNames[condition] : "";
}

std::string Meter::getMeasureConditionGUIName() const
{
    return measureConditionGUIName(preferredMeasurementCondition());
}

int Meter::reconnect(bool)
{
    std::lock_guard<std::mutex> lock(g_mutex);
    ++g_state.reconnects;
    // Only the simulated instrument can answer; hardware is not driven here.
    g_state.connected = g_state.dummy;
    return g_state.connected;
}

int Meter::reconnectCount() const
{
    std::lock_guard<std::mutex> lock(g_mutex);
    return g_state.reconnects;
}

bool initialize(const std::shared_ptr<TCMSLibrary>&)
{
    Meter::instance();
    std::lock_guard<std::mutex> lock(g_mutex);
    g_initialized = true;
    return true;
}

bool isInitialized()
{
    std::lock_guard<std::mutex> lock(g_mutex);
    return g_initialized;
}

void finalize()
{
    std::lock_guard<std::mutex> lock(g_mutex);
    delete g_meter;
    g_meter = nullptr;
    g_state = MeterState{};
    g_initialized = false;
}

} // namespace Measure
