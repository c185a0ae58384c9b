// Loading and saving the hidden switch.
#include "Preferences/HiddenPreferences.h"
#include "Preferences/SettingsValues.h"

HiddenPreferences* HiddenPreferences::instance() { return preferences_detail::loadedInstance<HiddenPreferences>(); }

void HiddenPreferences::load()
{
    QSettings s;
    m_enableDevelopmentTools = s.value("EnableDevelopmentTools", false).toBool();
}

void HiddenPreferences::save() const
{
    QSettings s;
    s.setValue("EnableDevelopmentTools", m_enableDevelopmentTools);
}
