// Loading and saving the colour-settings and instrument groups.
#include "Preferences/ColorSettingsPreferences.h"
#include "Preferences/SpectroPreferences.h"

#include "Imported/FaultJournal/ErrorLogger.h"

#include <QSettings>

#include <ostream>

namespace {

const char* const kGrayAimNames[] = {"Tone", "Both", "Gray"};

std::string str(const QSettings& s, const char* key, const char* fallback)
{
    return s.value(key, QString::fromUtf8(fallback)).toString().toUtf8().toStdString();
}

int grayAimFromName(const QString& name)
{
    for (int i = 0; i < 3; ++i)
        if (name == QLatin1String(kGrayAimNames[i]))
            return i;
    if (name != QLatin1String("Unknown") && !name.isEmpty())
        FaultJournal::ErrorLogger::instance().errorStream()
            << "Unrecognised ToneAndGraySetting string: " << name.toStdString() << '\n';
    return -1;
}

} // namespace

std::shared_ptr<ColorSettingsPreferences> ColorSettingsPreferences::instance()
{
    static std::shared_ptr<ColorSettingsPreferences> object;
    if (!object) {
        object = std::make_shared<ColorSettingsPreferences>();
        object->load();
    }
    return object;
}

void ColorSettingsPreferences::load()
{
    QSettings s;
    m_source = s.value("ColorSettingsSource", 0).toInt();
    m_remoteMachine = str(s, "ColorSettingsRemoteMachine", "");
    m_cmsFolderPath = str(s, "ColorSettingsCMSFolderPath", "");
    m_dgcFolderPath = str(s, "ColorSettingsDGCFolderPath", "");
    m_monitorProfile = str(s, "MonitorProfile", "calibrator");
    m_differenceFunction = s.value("DifferenceFunction", 0).toInt();
    m_measurementMode = s.value("MeasurementMode", 0).toInt();
    m_densityFunction = s.value("DensityFunction", 0).toInt();
    m_grayAim = grayAimFromName(s.value("GrayAim", "Unknown").toString());
    m_smoothFactor = s.value("SmoothFactor", 3).toInt();
}

void ColorSettingsPreferences::save() const
{
    QSettings s;
    auto q = [](const std::string& v) { return QString::fromUtf8(v.c_str()); };
    s.setValue("ColorSettingsSource", m_source);
    s.setValue("ColorSettingsRemoteMachine", q(m_remoteMachine));
    s.setValue("ColorSettingsCMSFolderPath", q(m_cmsFolderPath));
    s.setValue("ColorSettingsDGCFolderPath", q(m_dgcFolderPath));
    s.setValue("MonitorProfile", q(m_monitorProfile));
    s.setValue("DifferenceFunction", m_differenceFunction);
    s.setValue("MeasurementMode", m_measurementMode);
    s.setValue("DensityFunction", m_densityFunction);
    s.setValue("GrayAim", m_grayAim >= 0 && m_grayAim < 3 ? kGrayAimNames[m_grayAim] : "Unknown");
    s.setValue("SmoothFactor", m_smoothFactor);
}

SpectroPreferences* SpectroPreferences::instance()
{
    static SpectroPreferences* object = [] {
        static SpectroPreferences p;
        p.load();
        return &p;
    }();
    return object;
}

void SpectroPreferences::load()
{
    QSettings s;
    m_useDummySpectro = s.value("UseDummySpectro", false).toBool();
    m_preferredSpectro = s.value("PreferredSpectro", 0).toInt();
    m_inlinePolicy = s.value("InlinePolicy", 0).toInt();
    m_showSpmSimulatorTag = s.value("ShowSPMSimulatorTag", false).toBool();
    m_measurementMode = s.value("MeasurementMode", 0).toInt();
}

void SpectroPreferences::save() const
{
    QSettings s;
    s.setValue("UseDummySpectro", m_useDummySpectro);
    s.setValue("PreferredSpectro", m_preferredSpectro);
    s.setValue("InlinePolicy", m_inlinePolicy);
    s.setValue("ShowSPMSimulatorTag", m_showSpmSimulatorTag);
    s.setValue("MeasurementMode", m_measurementMode);
}
