// Keyword-database dates: clock, validity, stored and displayed text.
#include "Keywords/DateTime.h"

#include <boost/format.hpp>

#include <ctime>
#include <iomanip>
#include <sstream>
#include <stdexcept>
#include <tuple>

namespace Keywords {

namespace {

DateTime fromTm(const std::tm& t)
{
    return DateTime(static_cast<std::uint32_t>(t.tm_year + 1900), static_cast<std::uint32_t>(t.tm_mon + 1),
                    static_cast<std::uint32_t>(t.tm_mday),
                    static_cast<std::uint32_t>(t.tm_hour * 3600 + t.tm_min * 60 + t.tm_sec));
}

bool isLeapYear(std::uint32_t y) { return (y % 4 == 0 && y % 100 != 0) || y % 400 == 0; }

} // namespace

namespace {

DateTime now(std::tm* (*convert)(const std::time_t*, std::tm*), const char* failure)
{
    const std::time_t clock = std::time(nullptr);
    std::tm t{};
    if (!convert(&clock, &t))
        throw std::runtime_error(failure);
    return fromTm(t);
}

} // namespace

DateTime DateTime::nowLocal() { return now(localtime_r, "could not convert calendar time to local time"); }

DateTime DateTime::nowUniversal() { return now(gmtime_r, "could not convert calendar time to UTC time"); }

bool DateTime::isValid() const
{
    if (m_isNull)
        return false;
    // Checked on the full values: a year cut to 16 bits could pass as another.
    if (m_year < 1400 || m_year > 10000 || m_month < 1 || m_month > 12 || m_day < 1)
        return false;
    static const std::uint32_t lengths[12] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    std::uint32_t length = lengths[m_month - 1];
    if (m_month == 2 && isLeapYear(m_year))
        length = 29;
    return m_day <= length && m_secondsOfDay <= 86400;
}

std::string DateTime::toStorageString() const
{
    if (m_isNull)
        return std::string();
    std::ostringstream out;
    out << std::setfill('0') << std::setw(4) << m_year << ' ' << std::setw(2) << m_month << ' ' << std::setw(2) << m_day
        << ' ' << m_secondsOfDay;
    return out.str();
}

DateTime DateTime::fromStorageString(const std::string& text, bool* failed)
{
    if (failed)
        *failed = false;
    if (text.empty())
        return DateTime();
    std::istringstream in(text);
    std::uint32_t fields[4] = {0, 0, 0, 0};
    for (auto& field : fields) {
        std::uint32_t value = 0;
        if (!(in >> value))
            break;
        field = value;
    }
    return DateTime(fields[0], fields[1], fields[2], fields[3]);
}

std::string DateTime::toDisplayString(int withSeconds) const
{
    if (m_isNull)
        return std::string();
    try {
        if (withSeconds == 0)
            return (boost::format("%s/%02i/%02i %02i:%02i") % m_day % m_month % (m_year % 100) % hours() % minutes())
                .str();
        if (withSeconds == 1)
            return (boost::format("%s/%02i/%02i %02i:%02i:%02i") % m_day % m_month % (m_year % 100) % hours()
                    % minutes() % seconds())
                .str();
    } catch (const std::exception&) {
    }
    return std::string();
}

bool operator==(const DateTime& a, const DateTime& b)
{
    if (a.m_isNull || b.m_isNull)
        return a.m_isNull == b.m_isNull;
    return a.m_year == b.m_year && a.m_month == b.m_month && a.m_day == b.m_day;
}

bool operator<(const DateTime& a, const DateTime& b)
{
    if (b.m_isNull)
        return false;
    if (a.m_isNull)
        return true;
    return std::tie(a.m_year, a.m_month, a.m_day, a.m_secondsOfDay)
           < std::tie(b.m_year, b.m_month, b.m_day, b.m_secondsOfDay);
}

} // namespace Keywords
