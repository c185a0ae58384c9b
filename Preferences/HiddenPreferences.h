// The one switch no dialog shows: it is changed by editing the settings store.
#pragma once

class HiddenPreferences
{
public:
    static HiddenPreferences* instance();
    void load();
    void save() const;

    // "EnableDevelopmentTools".
    bool enableDevelopmentTools() const { return m_enableDevelopmentTools; }
    void setEnableDevelopmentTools(bool v) { m_enableDevelopmentTools = v; }

    bool operator==(const HiddenPreferences&) const = default;

private:
    bool m_enableDevelopmentTools = false;
};
