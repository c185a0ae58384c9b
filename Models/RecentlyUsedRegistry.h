// The process-wide record of recently used colour objects: each key with
// the local time of its last use. A use counts as recent for 7 days; expired
// entries stay in memory and are dropped when the preferences write the list.
#pragma once

#include "Keywords/DateTime.h"
#include "Keywords/ObjectKey.h"
#include "AppServices/Signals.h"

#include <boost/noncopyable.hpp>

#include <functional>
#include <map>
#include <mutex>

class RecentlyUsedRegistry : boost::noncopyable
{
public:
    using Entries = std::map<Keywords::ObjectKey, Keywords::DateTime>;
    // The current local time; replaceable so that expiry can be tested.
    using Clock = std::function<Keywords::DateTime()>;

    // Fires when a key is used for the first time, not on later uses.
    boost::signals2::signal<void()> changed;

    static RecentlyUsedRegistry& instance();

    void markUsed(const Keywords::ObjectKey& key);
    bool isRecentlyUsed(const Keywords::ObjectKey& key) const;
    // For the preferences, which read the list back into it and write it.
    Entries& entries() { return m_entries; }

    void setClock(const Clock& clock);
    Keywords::DateTime now() const;

private:
    RecentlyUsedRegistry() = default;

    Entries m_entries;
    Clock m_clock;
};

// True when the date is no calendar date or lies more than 7 days before
// today (of the registry's clock); the time of day plays no part.
bool isRecentUseExpired(const Keywords::DateTime& date);
