// Helpers of the settings groups (private to this folder): strings live in
// memory as UTF-8 and in the store as QString; each group has one loaded
// process-wide object.
#pragma once

#include "Imported/FaultJournal/ErrorLogger.h"

#include <QLocale>
#include <QSettings>
#include <QString>
#include <QVariant>

#include <algorithm>
#include <cmath>
#include <mutex>
#include <ostream>
#include <string>
#include <vector>

namespace preferences_detail {

inline std::string storedString(const QSettings& s, const char* key, const char* fallback = "")
{
    return s.value(key, QString::fromUtf8(fallback)).toString().toUtf8().toStdString();
}

// A stored value that did not read as its key expects, and the fallback used
// in its place: the next save keeps the stored text unless the value changed.
struct UnreadValue
{
    QString file;
    QString key;
    QVariant stored;
    double fallback;
};

struct UnreadValues
{
    std::mutex mutex;
    std::vector<UnreadValue> values;

    void forget(const QString& file, const QString& key)
    {
        values.erase(std::remove_if(values.begin(), values.end(),
                                    [&](const UnreadValue& v) { return v.file == file && v.key == key; }),
                     values.end());
    }
};

inline UnreadValues& unreadValues()
{
    static UnreadValues v;
    return v;
}

// After a save: a key whose stored text did not read, and whose value is
// still the fallback used for it, gets its stored text back, so pressing OK
// never rewrites a value the user did not change.
inline void keepUnreadValues(QSettings& s)
{
    UnreadValues& u = unreadValues();
    std::lock_guard<std::mutex> lock(u.mutex);
    const QString file = s.fileName();
    std::vector<UnreadValue> kept;
    for (const UnreadValue& v : u.values) {
        if (v.file != file) {
            kept.push_back(v);
            continue;
        }
        // Another group's key, or one this save did not write, still holds
        // the stored text.
        const QVariant now = s.value(v.key);
        if (now == v.stored) {
            kept.push_back(v);
            continue;
        }
        bool ok = false;
        const double number = now.toDouble(&ok);
        if (ok && number == v.fallback) {
            s.setValue(v.key, v.stored);
            kept.push_back(v);
        }
    }
    u.values = std::move(kept);
}

// A number of the store, written in the C form as every file of the program
// is. A value that is no such number ("2,5", a word) is told in the log with
// its key and file, and the fallback is used: never a 0 of its own.
inline double storedNumber(const QSettings& s, const char* key, double fallback, bool whole)
{
    const QVariant value = s.value(key);
    {
        UnreadValues& u = unreadValues();
        std::lock_guard<std::mutex> lock(u.mutex);
        u.forget(s.fileName(), QString::fromLatin1(key));
    }
    if (!value.isValid())
        return fallback;
    const int type = value.typeId();
    if (type == QMetaType::Double || type == QMetaType::Int || type == QMetaType::LongLong || type == QMetaType::UInt)
        return value.toDouble();
    QLocale c = QLocale::c();
    c.setNumberOptions(QLocale::OmitGroupSeparator | QLocale::RejectGroupSeparator);
    const QString text = value.toString().trimmed();
    bool ok = false;
    const double number = whole ? double(c.toInt(text, &ok)) : c.toDouble(text, &ok);
    if (ok && std::isfinite(number))
        return number;
    FaultJournal::ErrorLogger::instance().errorStream()
        << "The stored value of " << key << " in " << s.fileName().toStdString() << " is no "
        << (whole ? "whole number" : "number") << ": '" << text.toStdString() << "'; " << fallback
        << " is used instead.\n";
    {
        UnreadValues& u = unreadValues();
        std::lock_guard<std::mutex> lock(u.mutex);
        u.values.push_back({s.fileName(), QString::fromLatin1(key), value, fallback});
    }
    return fallback;
}

inline double storedDouble(const QSettings& s, const char* key, double fallback)
{
    return storedNumber(s, key, fallback, false);
}

inline int storedInt(const QSettings& s, const char* key, int fallback)
{
    return int(storedNumber(s, key, fallback, true));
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
