// Loading and saving the proof-server choice. Older stores name the server
// in the single key "ProofServer" (empty meaning this computer); it is read
// while the newer keys are absent and left in place.
#include "Preferences/ProofServerPreferences.h"
#include "Preferences/SettingsValues.h"

using namespace preferences_detail;

ProofServerPreferences* ProofServerPreferences::instance() { return loadedInstance<ProofServerPreferences>(); }

void ProofServerPreferences::load()
{
    QSettings s;
    if (s.contains("ProofServerOption")) {
        m_option = preferences_detail::storedInt(s, "ProofServerOption", int(Local));
        m_remoteServer = storedString(s, "RemoteProofServer");
        return;
    }
    m_remoteServer = storedString(s, "ProofServer");
    m_option = m_remoteServer.empty() ? Local : Remote;
}

void ProofServerPreferences::save() const
{
    QSettings s;
    s.setValue("ProofServerOption", m_option);
    s.setValue("RemoteProofServer", toStored(m_remoteServer));
    preferences_detail::keepUnreadValues(s);
}
