// Loading and saving the ink-library service connection ("PLConnect",
// "PLAccountName", "PLServer", "PLProductId").
#include "Preferences/PantoneLivePreferences.h"

#include <QSettings>

namespace {

std::string text(const QSettings& s, const char* key)
{
    return s.value(key, QString()).toString().toUtf8().toStdString();
}

} // namespace

PantoneLivePreferences* PantoneLivePreferences::instance()
{
    static PantoneLivePreferences* object = [] {
        static PantoneLivePreferences p;
        p.load();
        return &p;
    }();
    return object;
}

void PantoneLivePreferences::load()
{
    QSettings s;
    m_connect = s.value("PLConnect", false).toBool();
    m_server = text(s, "PLServer");
    m_accountName = text(s, "PLAccountName");
    m_productId = text(s, "PLProductId");
}

void PantoneLivePreferences::save() const
{
    QSettings s;
    s.setValue("PLConnect", m_connect);
    s.setValue("PLServer", QString::fromUtf8(m_server.c_str()));
    s.setValue("PLAccountName", QString::fromUtf8(m_accountName.c_str()));
    s.setValue("PLProductId", QString::fromUtf8(m_productId.c_str()));
}
