// Time and interval arithmetic and their conversions through the C library.
#include "ZQTypes/zq_ttime.h"

#include "ZQTypes/zq_exceptions.h"
#include "ZQTypes/zq_ipacking.h"
#include "ZQTypes/zq_thumanreadablestream.h"
#include "ZQTypes/zq_iunpacking.h"
#include "ZQTypes/zq_packedclasses.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <mutex>
#include <ostream>

namespace {

// Passed to zq_raise as the place of an error, with a number beside it. Those numbers are plain
// literals at the call sites, so they do not follow when lines move.
const char kFile[] = "ZQTypes/Private/Source/zq_ttime";
constexpr int64_t kMillion = 1000000;

ZQ_TObject* CreateTime() { return new ZQ_TTime(); }
ZQ_TObject* CreateInterval() { return new ZQ_TInterval(); }

// ClassInfo hands this to Declare as the class's initializer; ZQ_TInterval hands over a null
// pointer in that position.
bool InitializeTime()
{
    zq_SetPackedClass(72, ZQ_TTime::ClassInfo());
    return true;
}

// localtime_r need not read the zone setting by itself, and the C library's timezone variable is
// set by tzset, so the code that works in local time calls this first. call_once makes threads
// that arrive together wait until the zone is loaded.
void LoadZone()
{
    static std::once_flag once;
    std::call_once(once, [] { tzset(); });
}

// The seconds of a C time value; times before 1970 and after the last second
// the 32-bit field holds are refused rather than wrapped.
uint32_t Checked(int64_t value, int line)
{
    // The check also catches a failed conversion, since mktime and timegm report failure as -1.
    // The last value let through is 4294967295, early in the year 2106.
    if (value < 0 || value > int64_t(UINT32_MAX))
        zq_raise<ZQ_EIllegalTime>(kFile, line);
    return uint32_t(value);
}

// The fields are taken by value because mktime writes its normalized fields back into the struct
// it is given.
int64_t FromLocal(std::tm fields)
{
    LoadZone();
    return int64_t(mktime(&fields));
}

// No range is checked here: mktime and timegm carry what is out of range, so day 31 of April
// becomes 1 May and month 0 becomes December of the year before.
std::tm Fields(uint16_t year, uint8_t month, uint8_t day, uint8_t hour, uint8_t minute, uint8_t second)
{
    std::tm t{};
    // The C library counts years from 1900 and months from 0: March 2024 is stored as 124 and 2.
    t.tm_year = int(year) - 1900;
    t.tm_mon = int(month) - 1;
    t.tm_mday = day;
    t.tm_hour = hour;
    t.tm_min = minute;
    t.tm_sec = second;
    // A negative flag leaves it to mktime to find out whether daylight saving applies at that
    // time; 0 would claim standard time.
    t.tm_isdst = -1;
    return t;
}

ZQ_TString Formatted(const char* pattern, const std::tm& fields)
{
    char buffer[256];
    const size_t n = std::strftime(buffer, sizeof(buffer), pattern, &fields);
    // strftime returns 0 when the text and its terminator do not fit into the 256 bytes, and the
    // buffer's contents are then unspecified, so they must not be read.
    if (n == 0)
        return ZQ_TString();
    return ZQ_TString(buffer);
}

// Carries whole seconds so that the microseconds stay from 0 to 999,999.
void Carry(int64_t& seconds, int64_t& micro)
{
    // 10 s and 1,500,000 become 11 s and 500,000.
    while (micro >= kMillion) {
        micro -= kMillion;
        ++seconds;
    }
    // 10 s and -200,000 become 9 s and 800,000: the fraction counts upwards from the second
    // before.
    while (micro < 0) {
        micro += kMillion;
        --seconds;
    }
}

} // namespace

// ---------------------------------------------------------------- ZQ_TTime

ZQ_TClassInfo* ZQ_TTime::ClassInfo()
{
    // Objects made through CreateTime start at the current time, because the default constructor
    // reads the clock.
    return ZQ_TClassInfo::Declare(
        false, "ZQ_TTime", sizeof(ZQ_TTime), ZQ_TObject::ClassInfo(), &CreateTime, &InitializeTime,
        {ZQ_IPackable::ClassInfo(), ZQ_IPrintable::ClassInfo(), ZQ_IHumanReadable::ClassInfo()});
}

// A cast by class name. A null name yields the class description instead of an object; otherwise
// this class is tried first and then its bases in turn, and the first one that answers wins.
void* ZQ_TTime::FindClass(const char* name)
{
    if (!name)
        return ClassInfo();
    // The pointer leaves as void*, so the caller must cast it back to ZQ_TTime and to no other
    // type, as Equals does; a base may lie at a different address.
    if (std::strcmp(name, "ZQ_TTime") == 0)
        return this;
    if (void* p = ZQ_TObject::FindClass(name))
        return p;
    if (void* p = ZQ_IPackable::FindClass(name))
        return p;
    if (void* p = ZQ_IPrintable::FindClass(name))
        return p;
    return ZQ_IHumanReadable::FindClass(name);
}

// The current time. A clock reading of 123,456,789 ns is stored as 123,000 microseconds.
ZQ_TTime::ZQ_TTime()
{
    LoadZone();
    timespec now{};
    clock_gettime(CLOCK_REALTIME, &now);
    m_seconds = uint32_t(now.tv_sec);
    // The clock is read to the millisecond, as file times are.
    m_microseconds = uint32_t(now.tv_nsec / 1000000) * 1000;
}

ZQ_TTime::ZQ_TTime(const ZQ_TTime& other)
    : ZQ_IInterface(other), ZQ_IPackable(other), ZQ_IPrintable(other), ZQ_IHumanReadable(other), ZQ_TObject(other),
      m_seconds(other.m_seconds), m_microseconds(other.m_microseconds)
{}

// The caller's tm_isdst reaches mktime as it is, so a negative value lets the library decide on
// daylight saving.
ZQ_TTime::ZQ_TTime(const std::tm& local) : m_seconds(Checked(FromLocal(local), 102)) {}

// Takes seconds since the start of 1970 in UTC; -1 and 4294967296 both raise ZQ_EIllegalTime.
ZQ_TTime::ZQ_TTime(const int64_t& value) : m_seconds(Checked(value, 111)) {}

// The calendar fields are local time. The microseconds are stored without a carry, so the caller
// keeps them below 1,000,000; the comparisons rely on that range.
ZQ_TTime::ZQ_TTime(uint16_t year, uint8_t month, uint8_t day, uint8_t hour, uint8_t minute, uint8_t second,
                   uint32_t microseconds)
    : m_seconds(Checked(FromLocal(Fields(year, month, day, hour, minute, second)), 175)), m_microseconds(microseconds)
{}

// UTC is the one zone value with a meaning of its own; with any other value the fields are read as
// local time.
ZQ_TTime::ZQ_TTime(int zone, uint16_t year, uint8_t month, uint8_t day, uint8_t hour, uint8_t minute, uint8_t second,
                   uint32_t microseconds)
    : m_microseconds(microseconds)
{
    std::tm fields = Fields(year, month, day, hour, minute, second);
    if (zone == UTC) {
        fields.tm_isdst = 0;
        m_seconds = Checked(int64_t(timegm(&fields)), 149);
    } else {
        m_seconds = Checked(FromLocal(fields), 149);
    }
}

// Here the microseconds may be a million or more: 5 and 2,500,000 become 7 and 500,000.
ZQ_TTime::ZQ_TTime(int32_t seconds, uint32_t microseconds)
{
    int64_t s = seconds;
    int64_t u = microseconds;
    Carry(s, u);
    m_seconds = uint32_t(s);
    m_microseconds = uint32_t(u);
}

ZQ_TTime& ZQ_TTime::operator=(const ZQ_TTime& other)
{
    m_seconds = other.m_seconds;
    m_microseconds = other.m_microseconds;
    return *this;
}

ZQ_TTime ZQ_TTime::operator-(const ZQ_TInterval& interval) const
{
    ZQ_TTime t(*this);
    return t -= interval;
}

// The unsigned difference, read as signed, is right in both directions while the times lie less
// than 2^31 seconds (about 68 years) apart. The two parts may differ in sign, and the interval's
// constructor evens that out: 10.2 s minus 8.7 s gives 2 and -500,000, which becomes 1 and
// 500,000.
ZQ_TInterval ZQ_TTime::operator-(const ZQ_TTime& other) const
{
    return ZQ_TInterval(int32_t(m_seconds - other.m_seconds), int32_t(m_microseconds) - int32_t(other.m_microseconds));
}

// Works in 64 bits so that the sums cannot overflow before the carry. A negative interval has
// negative microseconds too: 100 s 200,000 plus -1 s -500,000 gives 99 and -300,000, which Carry
// turns into 98 and 700,000. The seconds are then cut to 32 bits without a range check.
ZQ_TTime& ZQ_TTime::operator+=(const ZQ_TInterval& interval)
{
    int64_t s = int64_t(m_seconds) + interval.Seconds();
    int64_t u = int64_t(int32_t(m_microseconds)) + interval.Microseconds();
    Carry(s, u);
    m_seconds = uint32_t(s);
    m_microseconds = uint32_t(u);
    return *this;
}

// Mirrors operator+=, with Carry borrowing a second where the interval has the larger fraction:
// 100 s 200,000 minus 1 s 500,000 ends as 98 s 700,000.
ZQ_TTime& ZQ_TTime::operator-=(const ZQ_TInterval& interval)
{
    int64_t s = int64_t(m_seconds) - interval.Seconds();
    int64_t u = int64_t(int32_t(m_microseconds)) - interval.Microseconds();
    Carry(s, u);
    m_seconds = uint32_t(s);
    m_microseconds = uint32_t(u);
    return *this;
}

ZQ_TTime ZQ_TTime::operator+(const ZQ_TInterval& interval) const
{
    ZQ_TTime t(*this);
    return t += interval;
}

bool ZQ_TTime::operator==(const ZQ_TTime& o) const
{
    return m_seconds == o.m_seconds && m_microseconds == o.m_microseconds;
}
bool ZQ_TTime::operator!=(const ZQ_TTime& o) const { return !(*this == o); }
bool ZQ_TTime::operator<(const ZQ_TTime& o) const
{
    // Comparing the fraction only on equal seconds gives the right order because the microseconds
    // stay below one full second.
    return m_seconds != o.m_seconds ? m_seconds < o.m_seconds : m_microseconds < o.m_microseconds;
}
bool ZQ_TTime::operator>(const ZQ_TTime& o) const { return o < *this; }
bool ZQ_TTime::operator<=(const ZQ_TTime& o) const { return !(o < *this); }
bool ZQ_TTime::operator>=(const ZQ_TTime& o) const { return !(*this < o); }

// Tells whether two times are less than a second apart. 10.9 and 11.1 are near; 10.1 and 11.1 are
// exactly one second apart and are not.
bool ZQ_TTime::IsNear(const ZQ_TTime& other) const
{
    if (m_seconds == other.m_seconds)
        return true;
    // Taken in 64 bits because operator- wraps: the first and the last second of the range would
    // otherwise seem to be one second apart.
    const int64_t d = int64_t(m_seconds) - int64_t(other.m_seconds);
    if (d > 1 || d < -1)
        return false;
    // With seconds that differ by one, the normalized interval has zero whole seconds just when
    // the fractions bring the times closer than a second.
    return (*this - other).Seconds() == 0;
}

// localtime_r fills a struct of our own, so threads do not share the static buffer that localtime
// uses.
std::tm ZQ_TTime::LocalFields() const
{
    LoadZone();
    const time_t t = time_t(m_seconds);
    std::tm fields{};
    localtime_r(&t, &fields);
    return fields;
}

// No zone is involved, so LoadZone is not needed.
std::tm ZQ_TTime::UTCFields() const
{
    const time_t t = time_t(m_seconds);
    std::tm fields{};
    gmtime_r(&t, &fields);
    return fields;
}

// %x and %X follow the C locale and leave out the microseconds, so this text is for display;
// ToBodyText gives the form that ReadBody parses.
ZQ_TString ZQ_TTime::ToString() const { return Formatted("%x %X", LocalFields()); }
// The pattern is one for strftime, applied to local time; the result is empty if it does not fit
// Formatted's buffer.
ZQ_TString ZQ_TTime::Format(const ZQ_TString& pattern) const { return Formatted(pattern.ToUTF8(), LocalFields()); }
ZQ_TString ZQ_TTime::FormatUTC(const ZQ_TString& pattern) const { return Formatted(pattern.ToUTF8(), UTCFields()); }

// These getters each convert the whole time anew. A caller who needs several fields gets them from
// one conversion with LocalFields or UTCFields.
uint8_t ZQ_TTime::Day() const { return uint8_t(LocalFields().tm_mday); }
uint8_t ZQ_TTime::Month() const { return uint8_t(LocalFields().tm_mon + 1); }
uint16_t ZQ_TTime::Year() const { return uint16_t(LocalFields().tm_year + 1900); }
uint8_t ZQ_TTime::Hour() const { return uint8_t(LocalFields().tm_hour); }
uint8_t ZQ_TTime::Minute() const { return uint8_t(LocalFields().tm_min); }
uint8_t ZQ_TTime::Second() const { return uint8_t(LocalFields().tm_sec); }
// Days count from 1 for Sunday to 7 for Saturday, as tm_wday starts at 0 for Sunday.
uint8_t ZQ_TTime::WeekDay() const { return uint8_t(LocalFields().tm_wday + 1); }
uint8_t ZQ_TTime::DayUTC() const { return uint8_t(UTCFields().tm_mday); }
uint8_t ZQ_TTime::MonthUTC() const { return uint8_t(UTCFields().tm_mon + 1); }
uint16_t ZQ_TTime::YearUTC() const { return uint16_t(UTCFields().tm_year + 1900); }
uint8_t ZQ_TTime::HourUTC() const { return uint8_t(UTCFields().tm_hour); }
uint8_t ZQ_TTime::MinuteUTC() const { return uint8_t(UTCFields().tm_min); }
uint8_t ZQ_TTime::SecondUTC() const { return uint8_t(UTCFields().tm_sec); }
uint8_t ZQ_TTime::WeekDayUTC() const { return uint8_t(UTCFields().tm_wday + 1); }

// The daylight-saving flag of the old fields is kept, as the fields came
// from the same conversion.
void ZQ_TTime::SetLocal(std::tm fields, int line) { m_seconds = Checked(FromLocal(fields), line); }

// Counterpart of SetLocal. When Checked raises, the assignment is not reached and the old time
// stays.
void ZQ_TTime::SetUTC(std::tm fields, int line)
{
    fields.tm_isdst = 0;
    m_seconds = Checked(int64_t(timegm(&fields)), line);
}

// The setters split the time into fields, replace one and convert back, so a value out of range is
// carried: day 31 in April gives 1 May. The microseconds are left alone.
ZQ_TTime& ZQ_TTime::SetDay(uint8_t v)
{
    std::tm f = LocalFields();
    f.tm_mday = v;
    SetLocal(f, 365);
    return *this;
}
// The day is kept, so the order of calls matters: on 31 January, SetMonth(2) lands in early March.
// Setting the day first avoids that.
ZQ_TTime& ZQ_TTime::SetMonth(uint8_t v)
{
    std::tm f = LocalFields();
    f.tm_mon = int(v) - 1;
    SetLocal(f, 379);
    return *this;
}
// From 29 February 2024, the year 2023 gives 1 March 2023. A year such as 1960 raises
// ZQ_EIllegalTime.
ZQ_TTime& ZQ_TTime::SetYear(uint16_t v)
{
    std::tm f = LocalFields();
    f.tm_year = int(v) - 1900;
    SetLocal(f, 393);
    return *this;
}
ZQ_TTime& ZQ_TTime::SetHour(uint8_t v)
{
    std::tm f = LocalFields();
    f.tm_hour = v;
    SetLocal(f, 407);
    return *this;
}
ZQ_TTime& ZQ_TTime::SetMinute(uint8_t v)
{
    std::tm f = LocalFields();
    f.tm_min = v;
    SetLocal(f, 420);
    return *this;
}
ZQ_TTime& ZQ_TTime::SetSecond(uint8_t v)
{
    std::tm f = LocalFields();
    f.tm_sec = v;
    SetLocal(f, 433);
    return *this;
}
// Stored without a carry into the seconds; the caller keeps the value below 1,000,000.
ZQ_TTime& ZQ_TTime::SetMicroseconds(uint32_t v)
{
    m_microseconds = v;
    return *this;
}
// The UTC setters follow the same steps through UTCFields and timegm, so neither the local zone
// nor daylight saving affects the result.
ZQ_TTime& ZQ_TTime::SetDayUTC(uint8_t v)
{
    std::tm f = UTCFields();
    f.tm_mday = v;
    SetUTC(f, 499);
    return *this;
}
ZQ_TTime& ZQ_TTime::SetMonthUTC(uint8_t v)
{
    std::tm f = UTCFields();
    f.tm_mon = int(v) - 1;
    SetUTC(f, 512);
    return *this;
}
ZQ_TTime& ZQ_TTime::SetYearUTC(uint16_t v)
{
    std::tm f = UTCFields();
    f.tm_year = int(v) - 1900;
    SetUTC(f, 525);
    return *this;
}
// Hour 24 becomes 0:00 of the next day.
ZQ_TTime& ZQ_TTime::SetHourUTC(uint8_t v)
{
    std::tm f = UTCFields();
    f.tm_hour = v;
    SetUTC(f, 538);
    return *this;
}
ZQ_TTime& ZQ_TTime::SetMinuteUTC(uint8_t v)
{
    std::tm f = UTCFields();
    f.tm_min = v;
    SetUTC(f, 551);
    return *this;
}
ZQ_TTime& ZQ_TTime::SetSecondUTC(uint8_t v)
{
    std::tm f = UTCFields();
    f.tm_sec = v;
    SetUTC(f, 564);
    return *this;
}
// Same effect as SetMicroseconds, since the fraction of a second does not depend on the zone.
ZQ_TTime& ZQ_TTime::SetMicrosecondsUTC(uint32_t v)
{
    m_microseconds = v;
    return *this;
}

// Seconds west of UTC in standard time, so a zone one hour east of UTC gives -3600. Daylight
// saving is not included.
long ZQ_TTime::TimeZone()
{
    LoadZone();
    return timezone;
}

// The day comes first and the fraction always has six digits: 5/3/2024 07:08:09.000120. Without
// the leading zeros, 120 microseconds would be read back as 0.12 s. Date and clock are local time,
// as ReadBody expects.
ZQ_TString ZQ_TTime::ToBodyText() const
{
    const std::tm f = LocalFields();
    return ZQ_TString::Format("%d/%d/%d %02d:%02d:%02d.%06d", f.tm_mday, f.tm_mon + 1, f.tm_year + 1900, f.tm_hour,
                              f.tm_min, f.tm_sec, int(m_microseconds));
}

void ZQ_TTime::Pack(ZQ_IPacking& packing) const { packing.Pack(m_seconds).Pack(m_microseconds); }

// Must read the two fields in the order in which Pack writes them.
void ZQ_TTime::Unpack(ZQ_IUnpacking& unpacking) { unpacking.Unpack(m_seconds).Unpack(m_microseconds); }

bool ZQ_TTime::Equals(const ZQ_IPackable& other) const
{
    // Cast gives null for an object of another class, which then counts as unequal instead of
    // raising.
    const auto* t = static_cast<const ZQ_TTime*>(other.Cast("ZQ_TTime"));
    return t && *this == *t;
}

std::ostream& ZQ_TTime::Print(std::ostream& stream) const { return ToString().Print(stream); }

void ZQ_TTime::WriteBody(ZQ_THumanReadableStream& stream) const { stream.WriteText(ToBodyText().ToUTF8()); }

namespace {

// Digits as a number no larger than the limit, else a syntax error.
uint32_t ReadNumber(ZQ_THumanReadableStream& stream, uint32_t limit)
{
    stream.SkipWhiteSpace();
    const ZQ_TString digits = stream.ReadWhileNoCase(10, ZQ_TString("0123456789"));
    // strtoul returns 0 for empty text, so a missing number has to be caught before the
    // conversion.
    if (digits.IsEmpty())
        stream.RaiseSyntaxError();
    // On overflow strtoul returns the largest unsigned long, which the limit below then refuses.
    const unsigned long value = std::strtoul(digits.ToUTF8(), nullptr, 10);
    if (value > limit)
        stream.RaiseSyntaxError();
    return uint32_t(value);
}

// Skips no white space, while ReadNumber does: "5/ 3" is accepted and "5 /3" is a syntax error.
void ExpectByte(ZQ_THumanReadableStream& stream, char c)
{
    if (char(stream.Read()) != c)
        stream.RaiseSyntaxError();
}

} // namespace

// Parses the text of ToBodyText: day, month, year, then hour, minute and optional seconds.
// ReadNumber bounds the single fields; whether the day exists in its month is not checked, so 31/4
// is carried to 1 May.
bool ZQ_TTime::ReadBody(ZQ_THumanReadableStream& stream)
{
    const uint32_t day = ReadNumber(stream, 31);
    ExpectByte(stream, '/');
    const uint32_t month = ReadNumber(stream, 12);
    // Month 0 has to be refused here, because mktime would accept it as December of the year
    // before.
    if (month < 1)
        stream.RaiseSyntaxError();
    ExpectByte(stream, '/');
    const uint32_t year = ReadNumber(stream, 65535);
    stream.ReadWhile(ZQ_TString(" \t\n\r"));
    const char next = char(stream.Read());
    if (next == '}')
        return true;
    // This byte belongs to the hour, so it goes back before ReadNumber looks for digits.
    stream.UnreadByte(next);
    const uint32_t hour = ReadNumber(stream, 23);
    ExpectByte(stream, ':');
    const uint32_t minute = ReadNumber(stream, 59);
    double seconds = 0;
    // Without a second colon the seconds stay 0, and the byte just read is put back for whoever
    // reads next.
    const char colon = char(stream.Read());
    if (colon == ':')
        stream >> seconds;
    else
        stream.UnreadByte(colon);
    // Written as a negated range so that a NaN fails too. 60 and 61 pass, as in struct tm, and are
    // carried into the next minute.
    if (!(seconds >= 0 && seconds < 62))
        stream.RaiseSyntaxError();
    uint32_t second = uint32_t(std::floor(seconds));
    // Rounds to the nearest microsecond, because a decimal fraction such as 0.00012 has no exact
    // double and could come out just below 120.
    uint32_t micro = uint32_t(std::floor((seconds - second) * 1000000.0 + 0.5));
    // Rounding can reach a full second: 59.9999997 gives 1,000,000, hence second 60 with no
    // fraction, which mktime turns into the next minute.
    if (micro >= 1000000) {
        micro -= 1000000;
        ++second;
    }
    *this =
        ZQ_TTime(uint16_t(year), uint8_t(month), uint8_t(day), uint8_t(hour), uint8_t(minute), uint8_t(second), micro);
    return false;
}

// ---------------------------------------------------------------- ZQ_TInterval

ZQ_TClassInfo* ZQ_TInterval::ClassInfo()
{
    return ZQ_TClassInfo::Declare(
        false, "ZQ_TInterval", sizeof(ZQ_TInterval), ZQ_TObject::ClassInfo(), &CreateInterval, nullptr,
        {ZQ_IPackable::ClassInfo(), ZQ_IPrintable::ClassInfo(), ZQ_IHumanReadable::ClassInfo()});
}

void* ZQ_TInterval::FindClass(const char* name)
{
    if (!name)
        return ClassInfo();
    if (std::strcmp(name, "ZQ_TInterval") == 0)
        return this;
    if (void* p = ZQ_TObject::FindClass(name))
        return p;
    if (void* p = ZQ_IPackable::FindClass(name))
        return p;
    if (void* p = ZQ_IPrintable::FindClass(name))
        return p;
    return ZQ_IHumanReadable::FindClass(name);
}

ZQ_TInterval::ZQ_TInterval(const ZQ_TInterval& other)
    : ZQ_IInterface(other), ZQ_IPackable(other), ZQ_IPrintable(other), ZQ_IHumanReadable(other), ZQ_TObject(other),
      m_seconds(other.m_seconds), m_microseconds(other.m_microseconds)
{}

// Positive when the first time is the later one.
ZQ_TInterval::ZQ_TInterval(const ZQ_TTime& first, const ZQ_TTime& second) : ZQ_TInterval(first - second) {}

// Accepts parts of different sign and microseconds of any size; Normalize brings them into the one
// form that the rest of the class relies on.
ZQ_TInterval::ZQ_TInterval(int32_t seconds, int32_t microseconds) : m_seconds(seconds), m_microseconds(microseconds)
{
    Normalize();
}

void ZQ_TInterval::Normalize()
{
    // In 64 bits: the carry may pass the range of the seconds, which then
    // wrap as the 32-bit field does instead of overflowing.
    int64_t s = m_seconds;
    int64_t u = m_microseconds;
    // Division truncates toward zero and the remainder keeps the sign: -2,500,000 adds -2 to the
    // seconds and leaves -500,000.
    s += u / kMillion;
    u %= kMillion;
    // Both parts must have the same sign: 2 and -500,000 become 1 and 500,000, and -2 and 500,000
    // become -1 and -500,000. With zero seconds the microseconds alone carry the sign.
    if (s > 0 && u < 0) {
        --s;
        u += kMillion;
    } else if (s < 0 && u > 0) {
        ++s;
        u -= kMillion;
    }
    m_seconds = int32_t(uint32_t(uint64_t(s)));
    m_microseconds = int32_t(u);
}

ZQ_TInterval& ZQ_TInterval::operator=(const ZQ_TInterval& other)
{
    m_seconds = other.m_seconds;
    m_microseconds = other.m_microseconds;
    return *this;
}

// The seconds are added as unsigned numbers, since signed overflow is undefined. 1.7 s plus 0.6 s
// gives 1 and 1,300,000, carried to 2 and 300,000.
ZQ_TInterval& ZQ_TInterval::operator+=(const ZQ_TInterval& other)
{
    m_seconds = int32_t(uint32_t(m_seconds) + uint32_t(other.m_seconds));
    const int64_t u = int64_t(m_microseconds) + other.m_microseconds;
    m_seconds = int32_t(uint32_t(m_seconds) + uint32_t(int32_t(u / kMillion)));
    m_microseconds = int32_t(u % kMillion);
    // The carry alone can leave mixed signs: 2 s plus -0.5 s stands at 2 and -500,000 until this
    // makes it 1 and 500,000.
    Normalize();
    return *this;
}

ZQ_TInterval& ZQ_TInterval::operator-=(const ZQ_TInterval& other)
{
    m_seconds = int32_t(uint32_t(m_seconds) - uint32_t(other.m_seconds));
    const int64_t u = int64_t(m_microseconds) - other.m_microseconds;
    // The quotient is added here too, as u already holds the difference: 0.5 s minus -0.7 s gives
    // 1,200,000, so one second is added.
    m_seconds = int32_t(uint32_t(m_seconds) + uint32_t(int32_t(u / kMillion)));
    m_microseconds = int32_t(u % kMillion);
    Normalize();
    return *this;
}

ZQ_TTime ZQ_TInterval::operator+(const ZQ_TTime& time) const { return time + *this; }

ZQ_TInterval ZQ_TInterval::operator+(const ZQ_TInterval& other) const
{
    ZQ_TInterval i(*this);
    return i += other;
}

ZQ_TInterval ZQ_TInterval::operator-(const ZQ_TInterval& other) const
{
    ZQ_TInterval i(*this);
    return i -= other;
}

bool ZQ_TInterval::operator==(const ZQ_TInterval& o) const
{
    return m_seconds == o.m_seconds && m_microseconds == o.m_microseconds;
}
bool ZQ_TInterval::operator!=(const ZQ_TInterval& o) const { return !(*this == o); }
bool ZQ_TInterval::operator<(const ZQ_TInterval& o) const
{
    // Correct for negative lengths because both parts share the sign: -1.5 s is -1 and -500,000
    // and sorts before -1 and 0.
    return m_seconds != o.m_seconds ? m_seconds < o.m_seconds : m_microseconds < o.m_microseconds;
}
bool ZQ_TInterval::operator>(const ZQ_TInterval& o) const { return o < *this; }
bool ZQ_TInterval::operator<=(const ZQ_TInterval& o) const { return !(o < *this); }
bool ZQ_TInterval::operator>=(const ZQ_TInterval& o) const { return !(*this < o); }

ZQ_TString ZQ_TInterval::ToString() const
{
    // The sign is taken off and printed separately, because -0.5 s has zero minutes and seconds
    // and would lose it. -90.5 s prints as -1":30.500000'.
    const bool negative = m_seconds < 0 || (m_seconds == 0 && m_microseconds < 0);
    int64_t m = m_seconds / 60;
    int64_t r = m_seconds % 60;
    int64_t u = m_microseconds;
    if (negative) {
        m = -m;
        r = -r;
        u = -u;
    }
    char buffer[30];
    const int n = std::snprintf(buffer, sizeof(buffer), negative ? "-%lld\":%02lld.%06lld'" : "%lld\":%02lld.%06lld'",
                                static_cast<long long>(m), static_cast<long long>(r), static_cast<long long>(u));
    // Refuses truncated text. A normalized interval fits: the longest takes 21 characters.
    if (n < 0 || size_t(n) >= sizeof(buffer))
        zq_raise<ZQ_EStringFormatException>(kFile, 719);
    return ZQ_TString(buffer);
}

// Keeps the given seconds exactly and moves the fraction to their sign instead: -0.3 s set to 5
// seconds becomes 5.7 s, where Normalize would give 4.7 s.
ZQ_TInterval& ZQ_TInterval::SetSeconds(int32_t seconds)
{
    m_seconds = seconds;
    if (m_seconds > 0 && m_microseconds < 0)
        m_microseconds += int32_t(kMillion);
    else if (m_seconds < 0 && m_microseconds > 0)
        m_microseconds -= int32_t(kMillion);
    return *this;
}

// Whole seconds in the argument are carried: 2 s set to 1,500,000 becomes 3.5 s.
ZQ_TInterval& ZQ_TInterval::SetMicroseconds(int32_t microseconds)
{
    m_microseconds = microseconds;
    Normalize();
    return *this;
}

double ZQ_TInterval::ToDouble() const { return double(m_seconds) + double(m_microseconds) / 1000000.0; }

ZQ_TInterval ZQ_TInterval::FromDouble(double value)
{
    // Converting a double outside the int32_t range is undefined, so NaN, infinities and values
    // out of range have to be refused before the casts.
    if (!std::isfinite(value) || value >= 2147483648.0 || value < -2147483648.0)
        zq_raise<ZQ_EIllegalTime>(kFile, 700);
    // floor keeps the fraction positive: -1.25 splits into -2 and 750,000, which the constructor
    // normalizes to -1 and -250,000.
    const double seconds = std::floor(value);
    return ZQ_TInterval(int32_t(seconds), int32_t(std::floor((value - seconds) * 1000000.0)));
}

void ZQ_TInterval::Pack(ZQ_IPacking& packing) const { packing.Pack(m_seconds).Pack(m_microseconds); }

void ZQ_TInterval::Unpack(ZQ_IUnpacking& unpacking) { unpacking.Unpack(m_seconds).Unpack(m_microseconds); }

bool ZQ_TInterval::Equals(const ZQ_IPackable& other) const
{
    const auto* i = static_cast<const ZQ_TInterval*>(other.Cast("ZQ_TInterval"));
    return i && *this == *i;
}

std::ostream& ZQ_TInterval::Print(std::ostream& stream) const { return ToString().Print(stream); }

// The body is one signed number of seconds, which ReadBody turns back through FromDouble.
void ZQ_TInterval::WriteBody(ZQ_THumanReadableStream& stream) const { stream << ToDouble(); }

bool ZQ_TInterval::ReadBody(ZQ_THumanReadableStream& stream)
{
    double value = 0;
    stream >> value;
    *this = FromDouble(value);
    // Unlike ZQ_TTime::ReadBody on its '}' path, this has not consumed a closing brace.
    return false;
}
