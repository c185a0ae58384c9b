// Loading and saving the workflow-server log-on ("TkServer", "TkUserName").
#include "Preferences/TaskaraPreferences.h"

#include <QSettings>

TaskaraPreferences* TaskaraPreferences::instance()
{
    static TaskaraPreferences* object = [] {
        static TaskaraPreferences p;
        p.load();
        return &p;
    }();
    return object;
}

void TaskaraPreferences::load()
{
    QSettings s;
    m_server = s.value("TkServer", QString()).toString().toUtf8().toStdString();
    m_userName = s.value("TkUserName", QString()).toString().toUtf8().toStdString();
}

void TaskaraPreferences::save() const
{
    QSettings s;
    s.setValue("TkServer", QString::fromUtf8(m_server.c_str()));
    s.setValue("TkUserName", QString::fromUtf8(m_userName.c_str()));
}
