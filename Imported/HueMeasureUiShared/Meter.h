// The measuring-instrument singleton and the measurement library's start and
// end. This build drives no instrument hardware: the meter knows the
// instrument types by name and can stand in for one with a simulated
// instrument, which is what the programs configure through it.
#pragma once

#include <memory>
#include <string>

struct TCMSLibrary;

namespace Measure {

class Meter
{
public:
    // 0 is "none"; the others are the instrument families this library knows.
    enum MeterType {
        NoMeter = 0,
        Handheld = 1,
        Strip = 2,
        Table = 3,
        Inline = 4
    };
    enum MeasurementCondition {
        M0 = 0,
        M1 = 1,
        M2 = 2,
        M3 = 3
    };
    static constexpr int kMeterTypeCount = 5;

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

    // The type the simulated instrument takes; 0 switches it off.
    int getDummy() const;
    void setDummy(int type);
    int preferredMeter() const;
    void setPreferredMeter(int type);
    int preferredMeasurementCondition() const;
    void setPreferredMeasurementCondition(int condition);
    // Display name of the preferred measurement condition, in UTF-8.
    std::string getMeasureConditionGUIName() const;
    static std::string measureConditionGUIName(int condition);

    // Drops the current connection and looks for the instrument again;
    // wait asks to block until that is done. Returns the connected type.
    int reconnect(bool wait);
    // How many times reconnect ran, for the programs' status displays.
    int reconnectCount() const;

private:
    Meter() = default;
    friend void finalize();
};

// Starts the library on a colour-management library (which may be empty);
// true when it is ready.
bool initialize(const std::shared_ptr<TCMSLibrary>& library);
bool isInitialized();
// Ends the library and releases the meter; harmless when never started.
void finalize();

} // namespace Measure
