// Where the colour-settings folders come from, the monitor profile and the
// default colour-difference and density formulas.
#pragma once

#include <string>

class ColorSettingsPreferences
{
public:
    // The shared object, loaded from the store on first use.
    static ColorSettingsPreferences* instance();
    static std::string defaultMonitorProfile() { return "calibrator"; }
    void load();
    void save() const;

    int source() const { return m_source; }
    void setSource(int v) { m_source = v; }
    std::string remoteMachine() const { return m_remoteMachine; }
    void setRemoteMachine(std::string v) { m_remoteMachine = std::move(v); }
    std::string cmsFolderPath() const { return m_cmsFolderPath; }
    void setCmsFolderPath(std::string v) { m_cmsFolderPath = std::move(v); }
    std::string dgcFolderPath() const { return m_dgcFolderPath; }
    void setDgcFolderPath(std::string v) { m_dgcFolderPath = std::move(v); }
    std::string monitorProfile() const { return m_monitorProfile; }
    void setMonitorProfile(std::string v) { m_monitorProfile = std::move(v); }
    int differenceFunction() const { return m_differenceFunction; }
    void setDifferenceFunction(int v) { m_differenceFunction = v; }
    // Loaded with the group but written only by the instrument group, which
    // shares the key "MeasurementMode".
    int measurementMode() const { return m_measurementMode; }
    void setMeasurementMode(int v) { m_measurementMode = v; }
    int densityFunction() const { return m_densityFunction; }
    void setDensityFunction(int v) { m_densityFunction = v; }
    // -1 no choice made, 0 tone, 1 both, 2 grey; stored by name ("Unknown",
    // "Tone", "Both", "Gray"). An absent key loads -1: the extended-gamut
    // wizard then chooses by the profile.
    int grayAim() const { return m_grayAim; }
    void setGrayAim(int v) { m_grayAim = v; }
    int smoothFactor() const { return m_smoothFactor; }
    void setSmoothFactor(int v) { m_smoothFactor = v; }

    bool operator==(const ColorSettingsPreferences&) const = default;

private:
    int m_source = 0;
    std::string m_remoteMachine;
    std::string m_cmsFolderPath;
    std::string m_dgcFolderPath;
    std::string m_monitorProfile = "calibrator";
    int m_differenceFunction = 0;
    int m_measurementMode = 0;
    int m_densityFunction = 0;
    int m_grayAim = 2;
    int m_smoothFactor = 3;
};
