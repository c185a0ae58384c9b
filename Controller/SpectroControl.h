// Keeps the measuring-instrument singleton of the measurement library in
// step with the stored instrument preferences: the simulated instrument,
// the preferred instrument type and the measurement condition. Changing one
// through the control changes the preference and the meter together. A
// condition chosen on the connected instrument (the status bar's menu) is
// that connection's own: the stored preference stays what the user set in
// the preferences.
#pragma once

class SpectroControl
{
public:
    // Makes the one instance when there is none, which brings the meter in
    // line with the preferences; true when the instance exists.
    static bool create();
    static void destroy();
    // Null, with a line on the error stream, before create().
    static SpectroControl* instance();

    // Both always return true; the meter reconnects only when asked and
    // when the setting really changed.
    bool setUseDummySpectro(bool on, bool reconnect);
    bool setPreferredSpectro(int type, bool reconnect);
    bool setMeasurementCondition(int condition);

    ~SpectroControl();
    SpectroControl(const SpectroControl&) = delete;
    SpectroControl& operator=(const SpectroControl&) = delete;

private:
    SpectroControl();
};
