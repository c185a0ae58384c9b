// Loading and saving the workflow-server log-on ("TkServer", "TkUserName",
// "TkPassword" scrambled).
#include "Preferences/TaskaraPreferences.h"
#include "Preferences/PasswordScrambler.h"
#include "Preferences/SettingsFileAccess.h"
#include "Preferences/SettingsValues.h"

using namespace preferences_detail;

TaskaraPreferences* TaskaraPreferences::instance() { return loadedInstance<TaskaraPreferences>(); }

void TaskaraPreferences::load()
{
    QSettings s;
    m_server = storedString(s, "TkServer");
    m_userName = storedString(s, "TkUserName");
    m_password = unscramblePassword(storedString(s, "TkPassword"));
}

void TaskaraPreferences::save() const
{
    QSettings s;
    s.setValue("TkServer", toStored(m_server));
    s.setValue("TkUserName", toStored(m_userName));
    writeScrambledPassword(s, "TkPassword", m_password);
}
