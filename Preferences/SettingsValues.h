// Helpers of the settings groups (private to this folder): strings live in
// memory as UTF-8 and in the store as QString; each group has one loaded
// process-wide object.
#pragma once

#include <QSettings>
#include <QString>

#include <string>

namespace preferences_detail {

inline std::string storedString(const QSettings& s, const char* key, const char* fallback = "")
{
    return s.value(key, QString::fromUtf8(fallback)).toString().toUtf8().toStdString();
}

inline QString toStored(const std::string& v) { return QString::fromUtf8(v.data(), qsizetype(v.size())); }

// The group's process-wide object, created and loaded on first use; it lives
// until program exit and callers never delete it.
template <class Group>
Group* loadedInstance()
{
    static Group* const object = [] {
        static Group group;
        group.load();
        return &group;
    }();
    return object;
}

} // namespace preferences_detail
