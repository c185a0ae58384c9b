// Loading and saving the ink-library service connection ("PLConnect",
// "PLAccountName", "PLPassword" scrambled, "PLServer", "PLProductId").
#include "Preferences/PantoneLivePreferences.h"
#include "Preferences/PasswordScrambler.h"
#include "Preferences/SettingsFileAccess.h"
#include "Preferences/SettingsValues.h"

using namespace preferences_detail;

PantoneLivePreferences* PantoneLivePreferences::instance() { return loadedInstance<PantoneLivePreferences>(); }

void PantoneLivePreferences::load()
{
    QSettings s;
    m_connect = s.value("PLConnect", false).toBool();
    m_server = storedString(s, "PLServer");
    m_accountName = storedString(s, "PLAccountName");
    m_password = unscramblePassword(storedString(s, "PLPassword"));
    m_productId = storedString(s, "PLProductId");
}

void PantoneLivePreferences::save() const
{
    QSettings s;
    s.setValue("PLConnect", m_connect);
    s.setValue("PLServer", toStored(m_server));
    s.setValue("PLAccountName", toStored(m_accountName));
    s.setValue("PLProductId", toStored(m_productId));
    writeScrambledPassword(s, "PLPassword", m_password);
}
