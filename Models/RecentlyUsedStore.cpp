// The recently-used list in the settings store: read back at start-up,
// written when a context that used objects is left.
#include "Models/RecentlyUsedStore.h"

#include "Models/RecentlyUsedRegistry.h"

#include "Keywords/KeyPathCodec.h"

#include <QSettings>

#include <cstdint>
#include <sstream>
#include <string>

namespace {

std::string utf8(const QSettings& s, const char* key) { return s.value(key).toString().toUtf8().toStdString(); }

// Year, month and day from "y m d"; a missing or unreadable number reads as
// 0, which no calendar date has, so such an entry counts as expired.
Keywords::DateTime storedDate(const std::string& text)
{
    std::istringstream in(text);
    std::uint32_t parts[3] = {0, 0, 0};
    for (std::uint32_t& part : parts) {
        long long value = 0;
        if (!(in >> value))
            break;
        part = value > 0 && value <= 0xFFFFFFFFLL ? static_cast<std::uint32_t>(value) : 0;
    }
    return Keywords::DateTime(parts[0], parts[1], parts[2], 0);
}

} // namespace

void loadRecentlyUsed()
{
    QSettings s;
    RecentlyUsedRegistry::Entries& entries = RecentlyUsedRegistry::instance().entries();
    entries.clear();
    const int n = s.beginReadArray("Used");
    for (int i = 0; i < n; ++i) {
        s.setArrayIndex(i);
        const Keywords::ObjectKey key(Keywords::decodeKeyPath(utf8(s, "Class")),
                                      Keywords::decodeKeyPath(utf8(s, "Item")));
        entries[key] = storedDate(utf8(s, "Date"));
    }
    s.endArray();
}

void saveRecentlyUsed()
{
    QSettings s;
    s.beginWriteArray("Used");
    int index = 0;
    for (const auto& [key, date] : RecentlyUsedRegistry::instance().entries()) {
        if (isRecentUseExpired(date))
            continue;
        s.setArrayIndex(index++);
        s.setValue("Class", QString::fromStdString(Keywords::encodeKeyPath(key.classPath())));
        s.setValue("Item", QString::fromStdString(Keywords::encodeKeyPath(key.objectPath())));
        s.setValue("Date", QString::fromStdString(std::to_string(date.year()) + ' ' + std::to_string(date.month()) + ' '
                                                  + std::to_string(date.day())));
    }
    s.endArray();
}
