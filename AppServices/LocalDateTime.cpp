// Local calendar arithmetic, file times and profile-date reading.
#include "AppServices/LocalDateTime.h"

#include "AppServices/LogStreams.h"
#include "Imported/WideFileShared/WideFile.h"

#include <charconv>
#include <cstdio>
#include <ctime>
#include <ostream>
#include <stdexcept>
#include <tuple>

namespace {

// Turns epoch seconds into local calendar records, compares and shifts those records, and reads
// profile dates from text. Conversions from epoch seconds go through localtime_r, so results
// follow the process's time zone, while a record itself carries no zone. The clock reader and the
// file-stamp reader both end in localDateTimeFromTime, which leaves its output untouched when the
// conversion fails. Equality and ordering share one tuple that runs from year down to second, so
// the two agree.
std::tuple<int, int, int, int, int, int> fields(const LocalDateTime& t)
{
    return {t.year, t.month, t.day, t.hour, t.minute, t.second};
}

void fromTm(const std::tm& tm, LocalDateTime& out)
{
    // tm counts years from 1900 and months from 0: tm_year 114 with tm_mon 2 becomes March 2014.
    out = LocalDateTime(tm.tm_year + 1900, tm.tm_mon + 1, tm.tm_mday, tm.tm_hour, tm.tm_min, tm.tm_sec);
}

// A whole decimal number, no spaces or signs; throws on anything else.
int number(const std::string& text, std::size_t from, std::size_t count)
{
    if (from + count > text.size())
        throw std::out_of_range("profile date field outside the text");
    const char* b = text.data() + from;
    int v = 0;
    const auto r = std::from_chars(b, b + count, v);
    // from_chars stops at the first non-digit without an error, so "7-" would read as 7; requiring
    // the end pointer refuses it, and the sign test refuses "-7".
    if (r.ec != std::errc() || r.ptr != b + count || *b == '-' || *b == '+')
        throw std::invalid_argument("bad cast");
    return v;
}

} // namespace

bool LocalDateTime::isZero() const
{
    return year == 0 && month == 0 && day == 0 && hour == 0 && minute == 0 && second == 0;
}

bool LocalDateTime::isUnset() const
{
    // Month and day may be 0 or 1, so this accepts the all-zero record and also the 0-1-1 record
    // parseProfileDate gives; isZero accepts just the first.
    return year == 0 && hour == 0 && minute == 0 && second == 0 && month <= 1 && day <= 1;
}

bool LocalDateTime::operator==(const LocalDateTime& o) const { return fields(*this) == fields(o); }

bool LocalDateTime::operator<(const LocalDateTime& o) const { return fields(*this) < fields(o); }

void LocalDateTime::minusSeconds(int seconds)
{
    std::tm tm{};
    tm.tm_year = year - 1900;
    tm.tm_mon = month - 1;
    tm.tm_mday = day;
    tm.tm_hour = hour;
    tm.tm_min = minute;
    tm.tm_sec = second;
    // -1 leaves it to mktime to decide whether daylight saving applies on that date; a fixed 0
    // would shift summer times by an hour.
    tm.tm_isdst = -1;
    std::time_t t = std::mktime(&tm);
    // Working on the epoch count carries the borrow through every field: 1 March 2014 00:00:10
    // less 20 seconds gives 28 February 23:59:50.
    t -= seconds;
    std::tm back{};
    if (localtime_r(&t, &back))
        fromTm(back, *this);
}

bool getLocalDateTime(LocalDateTime& out)
{
    // The fine clock, not time(): time() reads the coarse clock, which can lag
    // behind the time stamp of a file written a moment ago.
    timespec ts{};
    if (::clock_gettime(CLOCK_REALTIME, &ts) != 0)
        return false;
    const std::time_t t = static_cast<std::time_t>(ts.tv_sec);
    std::tm tm{};
    // localDateTimeFromTime has no result to report failure with, so the conversion is tried here
    // first.
    if (!localtime_r(&t, &tm))
        return false;
    localDateTimeFromTime(static_cast<std::int64_t>(ts.tv_sec), out);
    return true;
}

void localDateTimeFromTime(std::int64_t time, LocalDateTime& out)
{
    const std::time_t t = static_cast<std::time_t>(time);
    std::tm tm{};
    if (!localtime_r(&t, &tm))
        return;
    char buffer[256];
    std::strftime(buffer, sizeof buffer, "%Y %m %d %H %M %S", &tm);
    int y = 0, mo = 0, d = 0, h = 0, mi = 0, s = 0;
    // %d reads "08" as decimal 8, where %i would take the leading zero as octal.
    if (std::sscanf(buffer, "%d %d %d %d %d %d", &y, &mo, &d, &h, &mi, &s) == 6)
        out = LocalDateTime(y, mo, d, h, mi, s);
}

bool fileTimes(const std::string& path, LocalDateTime& created, LocalDateTime& modified)
{
    stat_time_size_utf8 st;
    if (stat_time32_size32_utf8(path.c_str(), &st) != 0)
        return false;
    localDateTimeFromTime(st.changeTime, created);
    localDateTimeFromTime(st.modificationTime, modified);
    return true;
}

std::uint8_t monthFromAbbreviation(const std::string& text)
{
    static const char* const names[] = {"JAN", "FEB", "MAR", "APR", "MAY", "JUN",
                                        "JUL", "AUG", "SEP", "OCT", "NOV", "DEC"};
    if (text.size() != 3)
        return 255;
    std::string upper = text;
    // Folds ASCII letters by hand, so the match does not depend on the locale.
    for (char& c : upper)
        if (c >= 'a' && c <= 'z')
            c = static_cast<char>(c - 'a' + 'A');
    for (int i = 0; i < 12; ++i)
        if (upper == names[i])
            return static_cast<std::uint8_t>(i + 1);
    return 255;
}

LocalDateTime parseProfileDate(const std::string& text)
{
    const LocalDateTime unset(0, 1, 1, 0, 0, 0);
    if (text.empty())
        return unset;
    try {
        const std::size_t L = text.size();
        // The furthest field starts 21 characters before the end; a shorter text would make the
        // unsigned L - 21 wrap around.
        if (L < 21)
            throw std::out_of_range("profile date text too short");
        LocalDateTime r;
        r.second = number(text, L - 2, 2);
        r.minute = number(text, L - 5, 2);
        r.hour = number(text, L - 8, 2);
        r.day = text[L - 21] == ' ' ? number(text, L - 20, 1) : number(text, L - 21, 2);
        r.month = monthFromAbbreviation(text.substr(L - 18, 3));
        const int y = number(text, L - 14, 2);
        // Two-digit years turn at 50: 49 gives 2049 and 50 gives 1950.
        r.year = y < 50 ? 2000 + y : 1900 + y;
        return r;
    } catch (const std::exception& e) {
        // A profile with an unreadable date must not end the program.
        logErrorStream() << "Unreadable profile date \"" << text << "\": " << e.what() << '\n';
        return unset;
    }
}

std::string currentTimeStamp()
{
    LocalDateTime now;
    if (!getLocalDateTime(now)) {
        logErrorStream() << "Couldn't get local date and time" << '\n';
        return std::string();
    }
    char buffer[64];
    const int n = std::snprintf(buffer, sizeof buffer, "%02i-%02i-%02i_%02i-%02i-%02i", now.year, now.month, now.day,
                                now.hour, now.minute, now.second);
    // snprintf returns the length it needed, so 64 or more means the stamp was cut short.
    if (n <= 0 || static_cast<std::size_t>(n) >= sizeof buffer) {
        logErrorStream() << "Error formatting time stamp" << '\n';
        return std::string();
    }
    return buffer;
}
