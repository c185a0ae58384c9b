// The recently-used registry and its 7-day expiry.
#include "Models/RecentlyUsedRegistry.h"

#include "Models/ColorObjectModel.h"

#include <boost/date_time/gregorian/gregorian.hpp>

RecentlyUsedRegistry& RecentlyUsedRegistry::instance()
{
    static RecentlyUsedRegistry registry;
    return registry;
}

void RecentlyUsedRegistry::setClock(const Clock& clock) { m_clock = clock; }

Keywords::DateTime RecentlyUsedRegistry::now() const { return m_clock ? m_clock() : Keywords::DateTime::nowLocal(); }

void RecentlyUsedRegistry::markUsed(const Keywords::ObjectKey& key)
{
    const Keywords::DateTime time = now();
    const auto found = m_entries.find(key);
    if (found != m_entries.end()) {
        found->second = time;
        return;
    }
    m_entries.emplace(key, time);
    changed();
}

bool RecentlyUsedRegistry::isRecentlyUsed(const Keywords::ObjectKey& key) const
{
    const auto found = m_entries.find(key);
    return found != m_entries.end() && !isRecentUseExpired(found->second);
}

namespace {

// The calendar day of a date, or nothing when it is none: the day, month
// and year ranges the keyword database accepts, and the month's length.
bool calendarDay(const Keywords::DateTime& date, boost::gregorian::date& out)
{
    if (date.day() < 1 || date.day() > 31 || date.month() < 1 || date.month() > 12 || date.year() < 1400
        || date.year() > 10000)
        return false;
    // Boost's calendar ends in 9999; a use dated later is in the future.
    const unsigned year = date.year() > 9999 ? 9999 : date.year();
    if (date.day() > boost::gregorian::gregorian_calendar::end_of_month_day(year, date.month()))
        return false;
    out = boost::gregorian::date(static_cast<unsigned short>(year), static_cast<unsigned short>(date.month()),
                                 static_cast<unsigned short>(date.day()));
    return true;
}

} // namespace

bool isRecentUseExpired(const Keywords::DateTime& date)
{
    boost::gregorian::date used, today;
    if (!calendarDay(date, used))
        return true;
    if (!calendarDay(RecentlyUsedRegistry::instance().now(), today))
        return true;
    return (today - used).days() > 7;
}

void ColorObjectModel::markRecentlyUsed() const
{
    if (doIsRecentlyUsable())
        RecentlyUsedRegistry::instance().markUsed(key());
}

bool ColorObjectModel::isRecentlyUsed() const
{
    return doIsRecentlyUsable() && RecentlyUsedRegistry::instance().isRecentlyUsed(key());
}

bool isRecentlyUsedModel(const boost::shared_ptr<const ColorObjectModel>& model)
{
    return model && model->isRecentlyUsed();
}
