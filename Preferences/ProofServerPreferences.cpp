// Loading and saving the proof-server choice.
#include "Preferences/ProofServerPreferences.h"

#include <QSettings>

ProofServerPreferences* ProofServerPreferences::instance()
{
    static ProofServerPreferences* object = [] {
        static ProofServerPreferences p;
        p.load();
        return &p;
    }();
    return object;
}

void ProofServerPreferences::load()
{
    QSettings s;
    m_option = s.value("ProofServerOption", 0).toInt();
    m_remoteServer = s.value("ProofServerName", QString()).toString().toUtf8().toStdString();
}

void ProofServerPreferences::save() const
{
    QSettings s;
    s.setValue("ProofServerOption", m_option);
    s.setValue("ProofServerName", QString::fromUtf8(m_remoteServer.c_str()));
}
