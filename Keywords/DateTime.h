// Dates of the keyword database: a calendar day with the seconds of that day,
// no time zone, and a range with open ends. The stored text form
// ("YYYY MM DD S", S unpadded) is what existing database files hold.
#pragma once

#include <cstdint>
#include <string>

namespace Keywords {

class DateTime
{
public:
    DateTime() = default;
    DateTime(std::uint32_t year, std::uint32_t month, std::uint32_t day, std::uint32_t secondsOfDay)
        : m_isNull(false), m_year(year), m_month(month), m_day(day), m_secondsOfDay(secondsOfDay)
    {}

    // Whole seconds of the current local or universal time; std::runtime_error
    // when the C run time cannot convert the clock.
    static DateTime nowLocal();
    static DateTime nowUniversal();

    void clear() { *this = DateTime(); }
    bool isNull() const { return m_isNull; }
    std::uint32_t year() const { return m_year; }
    std::uint32_t month() const { return m_month; }
    std::uint32_t day() const { return m_day; }
    std::uint32_t secondsOfDay() const { return m_secondsOfDay; }
    std::uint32_t hours() const { return m_secondsOfDay / 3600; }
    std::uint32_t minutes() const { return (m_secondsOfDay % 3600) / 60; }
    std::uint32_t seconds() const { return m_secondsOfDay % 60; }

    // A real Gregorian date in 1400..10000 and at most 86400 seconds.
    bool isValid() const;

    std::string toStorageString() const;
    // Never fails: unreadable numbers stay 0; failed, when given, is set false.
    static DateTime fromStorageString(const std::string& text, bool* failed = nullptr);
    // withSeconds 0: "d/mm/yy hh:mm"; 1: with ":ss"; anything else: empty.
    std::string toDisplayString(int withSeconds) const;

    // Equality compares the day only; order compares the time of day too.
    friend bool operator==(const DateTime& a, const DateTime& b);
    friend bool operator!=(const DateTime& a, const DateTime& b) { return !(a == b); }
    friend bool operator<(const DateTime& a, const DateTime& b);
    friend bool operator<=(const DateTime& a, const DateTime& b) { return a < b || a == b; }
    friend bool operator>(const DateTime& a, const DateTime& b) { return !(a < b) && !(a == b); }
    friend bool operator>=(const DateTime& a, const DateTime& b) { return !(a < b) || a == b; }

private:
    bool m_isNull = true;
    std::uint32_t m_year = 0;
    std::uint32_t m_month = 0;
    std::uint32_t m_day = 0;
    std::uint32_t m_secondsOfDay = 0;
};

class DateRange
{
public:
    DateRange() = default;
    DateRange(const DateTime& from, const DateTime& to) : m_from(from), m_to(to) {}

    const DateTime& from() const { return m_from; }
    const DateTime& to() const { return m_to; }
    void setFrom(const DateTime& from) { m_from = from; }
    void setTo(const DateTime& to) { m_to = to; }
    void clear()
    {
        m_from.clear();
        m_to.clear();
    }
    bool isEmpty() const { return m_from.isNull() && m_to.isNull(); }

    friend bool operator==(const DateRange& a, const DateRange& b) { return a.m_from == b.m_from && a.m_to == b.m_to; }
    friend bool operator!=(const DateRange& a, const DateRange& b) { return !(a == b); }

private:
    DateTime m_from;
    DateTime m_to;
};

} // namespace Keywords
