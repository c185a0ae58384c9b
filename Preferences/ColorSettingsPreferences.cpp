// Loading and saving the colour-settings group.
#include "Preferences/ColorSettingsPreferences.h"
#include "Preferences/SettingsValues.h"

#include "Imported/FaultJournal/ErrorLogger.h"

#include <ostream>

using namespace preferences_detail;

namespace {

// The names of the grey-aim type "ToneAndGraySetting", from -1 on.
const char* const kGrayAimNames[] = {"Unknown", "Tone", "Both", "Gray"};
const char* const kGrayAimTypeName = "ToneAndGraySetting";

int grayAimFromName(const QString& name)
{
    for (int i = 0; i < 4; ++i)
        if (name == QLatin1String(kGrayAimNames[i]))
            return i - 1;
    FaultJournal::ErrorLogger::instance().errorStream()
        << "Unrecognised " << kGrayAimTypeName << " string: " << name.toStdString() << '\n';
    return -1;
}

const char* grayAimName(int value)
{
    if (value >= -1 && value <= 2)
        return kGrayAimNames[value + 1];
    FaultJournal::ErrorLogger::instance().errorStream() << "Unrecognised " << kGrayAimTypeName << '\n';
    return kGrayAimNames[0];
}

} // namespace

ColorSettingsPreferences* ColorSettingsPreferences::instance() { return loadedInstance<ColorSettingsPreferences>(); }

void ColorSettingsPreferences::load()
{
    QSettings s;
    m_source = preferences_detail::storedInt(s, "ColorSettingsSource", 0);
    m_remoteMachine = storedString(s, "ColorSettingsRemoteMachine");
    m_cmsFolderPath = storedString(s, "ColorSettingsCMSFolderPath");
    m_dgcFolderPath = storedString(s, "ColorSettingsDGCFolderPath");
    m_monitorProfile = storedString(s, "MonitorProfile", "calibrator");
    m_differenceFunction = preferences_detail::storedInt(s, "DifferenceFunction", 0);
    m_measurementMode = preferences_detail::storedInt(s, "MeasurementMode", 0);
    m_densityFunction = preferences_detail::storedInt(s, "DensityFunction", 0);
    m_grayAim = grayAimFromName(s.value("GrayAim", kGrayAimNames[0]).toString());
    m_smoothFactor = preferences_detail::storedInt(s, "SmoothFactor", 3);
}

void ColorSettingsPreferences::save() const
{
    QSettings s;
    s.setValue("ColorSettingsSource", m_source);
    s.setValue("ColorSettingsRemoteMachine", toStored(m_remoteMachine));
    s.setValue("ColorSettingsCMSFolderPath", toStored(m_cmsFolderPath));
    s.setValue("ColorSettingsDGCFolderPath", toStored(m_dgcFolderPath));
    s.setValue("MonitorProfile", toStored(m_monitorProfile));
    s.setValue("DifferenceFunction", m_differenceFunction);
    // "MeasurementMode" belongs to the instrument group, which is the one
    // that changes it; writing this group's start-up copy back would undo
    // the instrument group's newer value.
    s.setValue("DensityFunction", m_densityFunction);
    s.setValue("GrayAim", grayAimName(m_grayAim));
    s.setValue("SmoothFactor", m_smoothFactor);
    preferences_detail::keepUnreadValues(s);
}
