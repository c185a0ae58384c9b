// Time and interval: arithmetic, normal form, texts, local and UTC fields
// under a fixed zone, and the packed form.
#include "TestPacking.h"

#include "ZQTypes/zq_exceptions.h"
#include "ZQTypes/zq_ttime.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <ctime>
#include <sstream>
#include <string>

namespace {

// Central European rules written out, so no zone database is needed.
class TimeInZone : public ::testing::Test
{
protected:
    // The old value is copied before setenv runs, because the pointer from getenv may not stay
    // valid after the environment changes.
    void SetUp() override
    {
        const char* old = std::getenv("TZ");
        m_had = old != nullptr;
        if (old)
            m_old = old;
        // In this notation the offset counts westwards, so -1 means one hour ahead of UTC. Summer
        // time runs from the last Sunday in March to the last Sunday in October, ending at 3
        // o'clock. The C library takes the change over with tzset.
        setenv("TZ", "CET-1CEST,M3.5.0,M10.5.0/3", 1);
        tzset();
    }
    // An unset variable is removed again instead of being set to an empty text, which is a
    // different state. Without this step the fixed zone would leak into later tests.
    void TearDown() override
    {
        if (m_had)
            setenv("TZ", m_old.c_str(), 1);
        else
            unsetenv("TZ");
        tzset();
    }

private:
    bool m_had = false;
    std::string m_old;
};

std::string Text(const ZQ_TString& s) { return s.ToUTF8(); }

TEST(Time, CarriesMicrosecondsIntoSeconds)
{
    // 999999 + 1 reaches a full second, so the microseconds go to 0 and the seconds to 11. The
    // subtraction below borrows in the same way.
    ZQ_TTime a = ZQ_TTime(10, 999999) + ZQ_TInterval(0, 1);
    EXPECT_EQ(a.GetSeconds(), 11u);
    EXPECT_EQ(a.Microseconds(), 0u);
    ZQ_TTime b = ZQ_TTime(10, 0) - ZQ_TInterval(0, 1);
    EXPECT_EQ(b.GetSeconds(), 9u);
    EXPECT_EQ(b.Microseconds(), 999999u);
    // The constructor carries as well: 2500000 microseconds are 2 seconds and 500000, which gives
    // 5 + 2 = 7.
    ZQ_TTime c(5, 2500000);
    EXPECT_EQ(c.GetSeconds(), 7u);
    EXPECT_EQ(c.Microseconds(), 500000u);
    ZQ_TTime d(100, 0);
    // 100 - 3.2 = 96.8. The microseconds of a time stay within 0 to 999999, so a negative part is
    // borrowed from the seconds.
    d += ZQ_TInterval(-3, -200000);
    EXPECT_EQ(d.GetSeconds(), 96u);
    EXPECT_EQ(d.Microseconds(), 800000u);
}

TEST(Time, DifferencesAreNormalisedIntervals)
{
    // 10.2 - 11.7 = -1.5. Unlike a time, an interval may be negative, and then both parts carry
    // the sign.
    ZQ_TInterval a = ZQ_TTime(10, 200000) - ZQ_TTime(11, 700000);
    EXPECT_EQ(a.Seconds(), -1);
    EXPECT_EQ(a.Microseconds(), -500000);
    // 10.7 - 11.2 = -0.5. The seconds are 0 and cannot hold a sign, so it lives in the
    // microseconds alone; the text form must still print the minus in front of the 0.
    ZQ_TInterval b = ZQ_TTime(10, 700000) - ZQ_TTime(11, 200000);
    EXPECT_EQ(b.Seconds(), 0);
    EXPECT_EQ(b.Microseconds(), -500000);
    EXPECT_EQ(Text(b.ToString()), "-0\":00.500000'");
    // The constructor from two times computes the first minus the second: 11 - 10 = 1.
    EXPECT_TRUE(ZQ_TInterval(ZQ_TTime(11, 0), ZQ_TTime(10, 0)) == ZQ_TInterval(1, 0));
}

TEST(Time, ComparesSecondsFirstAndKnowsNearTimes)
{
    EXPECT_TRUE(ZQ_TTime(5, 999999) < ZQ_TTime(6, 0));
    EXPECT_TRUE(ZQ_TTime(6, 0) > ZQ_TTime(5, 999999));
    EXPECT_TRUE(ZQ_TTime(6, 0) >= ZQ_TTime(6, 0));
    EXPECT_TRUE(ZQ_TTime(6, 0) <= ZQ_TTime(6, 1));
    EXPECT_TRUE(ZQ_TTime(6, 1) != ZQ_TTime(6, 0));
    // Compared without sign: the last representable second is the latest.
    EXPECT_TRUE(ZQ_TTime(int64_t(0xFFFFFFFFLL)) > ZQ_TTime(int64_t(0x7FFFFFFFLL)));
    // Near depends on the real distance and not on equal seconds: 5.9 and 6.1 are 0.2 apart and
    // near, while 5.0 and 6.1 are 1.1 apart and are not. A gap of 0.999999 still counts as near.
    EXPECT_TRUE(ZQ_TTime(5, 900000).IsNear(ZQ_TTime(6, 100000)));
    EXPECT_FALSE(ZQ_TTime(5, 0).IsNear(ZQ_TTime(6, 100000)));
    EXPECT_TRUE(ZQ_TTime(6, 0).IsNear(ZQ_TTime(6, 999999)));
    EXPECT_FALSE(ZQ_TTime(4, 0).IsNear(ZQ_TTime(6, 0)));
}

TEST(Time, NowComesFromTheSystemClock)
{
    // The clock is read before and after, so the check holds even if a second passes in between.
    const time_t before = time(nullptr);
    ZQ_TTime now;
    const time_t after = time(nullptr);
    EXPECT_GE(int64_t(now.GetSeconds()), int64_t(before));
    EXPECT_LE(int64_t(now.GetSeconds()), int64_t(after));
    EXPECT_LT(now.Microseconds(), 1000000u);
    // Read to the millisecond: the sub-second part is whole milliseconds.
    for (int i = 0; i < 20; ++i)
        EXPECT_EQ(ZQ_TTime().Microseconds() % 1000, 0u);
}

TEST_F(TimeInZone, NowIsRightInTheRepeatedHour)
{
    // 2023-10-29 00:30 UTC is 02:30 CEST, 01:30 UTC is 02:30 CET: the same
    // local fields twice. A time built from the clock does not go through them.
    const ZQ_TTime first(ZQ_TTime::UTC, 2023, 10, 29, 0, 30, 0, 0);
    const ZQ_TTime second(ZQ_TTime::UTC, 2023, 10, 29, 1, 30, 0, 0);
    EXPECT_EQ(first.Hour(), 2);
    EXPECT_EQ(second.Hour(), 2);
    // The local hours are equal, but the stored seconds are still one hour apart.
    EXPECT_EQ(second.GetSeconds() - first.GetSeconds(), 3600u);
    // Rebuilding from the seconds must keep the later of the two; local fields alone could not
    // tell them apart.
    EXPECT_EQ(ZQ_TTime(int64_t(second.GetSeconds())).GetSeconds(), second.GetSeconds());
}

TEST_F(TimeInZone, LocalAndUTCFields)
{
    // 2024-01-03 09:05:07 CET = 08:05:07 UTC, a Wednesday.
    ZQ_TTime t(2024, 1, 3, 9, 5, 7, 250);
    // The local fields are taken in the fixed zone: 09:05:07 is one hour ahead of UTC, so the
    // count is that of 08:05:07 UTC.
    EXPECT_EQ(t.GetSeconds(), 1704269107u);
    EXPECT_EQ(t.Day(), 3);
    EXPECT_EQ(t.Month(), 1);
    EXPECT_EQ(t.Year(), 2024);
    EXPECT_EQ(t.Hour(), 9);
    EXPECT_EQ(t.HourUTC(), 8);
    EXPECT_EQ(t.Minute(), 5);
    EXPECT_EQ(t.Second(), 7);
    EXPECT_EQ(t.Microseconds(), 250u);
    // Days count from 1 for Sunday, so Wednesday is 4, one more than tm_wday in the C library.
    EXPECT_EQ(t.WeekDay(), 4);
    EXPECT_EQ(ZQ_TTime(2024, 1, 7, 12, 0, 0, 0).WeekDay(), 1); // a Sunday
    // Day and month are written without padding, the time parts with two digits and the fraction
    // with six.
    EXPECT_EQ(Text(t.ToBodyText()), "3/1/2024 09:05:07.000250");
    EXPECT_EQ(Text(t.Format(ZQ_TString("%Y-%m-%d %H:%M"))), "2024-01-03 09:05");
    EXPECT_EQ(Text(t.FormatUTC(ZQ_TString("%H:%M:%S"))), "08:05:07");
    // Counted as seconds west of UTC, so a zone one hour to the east gives a negative number.
    EXPECT_EQ(ZQ_TTime::TimeZone(), -3600);
    EXPECT_TRUE(ZQ_TTime(ZQ_TTime::UTC, 2024, 1, 3, 8, 5, 7, 250) == t);
    std::tm fields{};
    // The C structure counts years from 1900 and months from 0, so 124 and 0 mean January 2024.
    fields.tm_year = 124;
    fields.tm_mon = 0;
    fields.tm_mday = 3;
    fields.tm_hour = 9;
    fields.tm_min = 5;
    fields.tm_sec = 7;
    // A negative value leaves it to the C library to find out whether summer time applies.
    fields.tm_isdst = -1;
    EXPECT_EQ(ZQ_TTime(fields).GetSeconds(), t.GetSeconds());
    // A pattern whose text does not fit gives the empty string.
    EXPECT_TRUE(t.Format(ZQ_TString(std::string(300, 'x').c_str())).IsEmpty());
}

TEST_F(TimeInZone, SettersNormaliseAsTheCLibraryDoes)
{
    ZQ_TTime t(2024, 5, 31, 12, 0, 0, 42);
    // Month 13 becomes January of the next year. The day stays 31 because January has that many,
    // and the microseconds are not touched.
    t.SetMonth(13);
    EXPECT_EQ(t.Year(), 2025);
    EXPECT_EQ(t.Month(), 1);
    EXPECT_EQ(t.Day(), 31);
    EXPECT_EQ(t.Microseconds(), 42u);
    // 32 January becomes 1 February.
    t.SetDay(32);
    EXPECT_EQ(t.Month(), 2);
    EXPECT_EQ(t.Day(), 1);
    // Hour 24 becomes hour 0 of the next day.
    t.SetHour(24);
    EXPECT_EQ(t.Day(), 2);
    EXPECT_EQ(t.Hour(), 0);
    t.SetYear(2030).SetMinute(59).SetSecond(58);
    EXPECT_EQ(t.Year(), 2030);
    EXPECT_EQ(t.Minute(), 59);
    EXPECT_EQ(t.Second(), 58);

    ZQ_TTime u(ZQ_TTime::UTC, 2024, 6, 1, 10, 0, 0, 0);
    // Each setter normalises at once, so every step must be a valid date for the chain to end up
    // as written; 1 June passes through 2 June and 2 July 2024 to 2 July 2025.
    u.SetHourUTC(23).SetDayUTC(2).SetMonthUTC(7).SetYearUTC(2025).SetMinuteUTC(1).SetSecondUTC(2);
    EXPECT_TRUE(u == ZQ_TTime(ZQ_TTime::UTC, 2025, 7, 2, 23, 1, 2, 0));
    EXPECT_EQ(u.Hour(), 1); // CEST, next day
    EXPECT_EQ(u.Day(), 3);
}

TEST_F(TimeInZone, RejectsTimesOutsideTheRange)
{
    // The expected number is the one the exception carries, which tells the checks apart: 175 for
    // local fields, 149 for UTC fields and 111 for a plain count of seconds.
    struct Case
    {
        int line;
        // The lambdas capture nothing, so they convert to plain function pointers.
        void (*make)();
    } cases[] = {
        {175, [] { ZQ_TTime(1969, 12, 31, 0, 0, 0, 0); }},
        {149, [] { ZQ_TTime(ZQ_TTime::UTC, 1969, 12, 31, 23, 59, 59, 0); }},
        {149, [] { ZQ_TTime(ZQ_TTime::UTC, 2106, 2, 7, 6, 28, 16, 0); }},
        {111, [] { ZQ_TTime(int64_t(-1)); }},
        {111, [] { ZQ_TTime(int64_t(0x100000000LL)); }},
    };
    for (const Case& c : cases) {
        try {
            c.make();
            // ADD_FAILURE records the error and lets the loop go on to the other cases, where FAIL
            // would leave the test.
            ADD_FAILURE() << "accepted, line " << c.line;
        } catch (const ZQ_EIllegalTime& e) {
            EXPECT_EQ(e.GetLine(), c.line);
        }
    }
    // The last second that fits into 32 unsigned bits; one second later, among the cases above, is
    // refused.
    EXPECT_EQ(ZQ_TTime(ZQ_TTime::UTC, 2106, 2, 7, 6, 28, 15, 0).GetSeconds(), 0xFFFFFFFFu);
    ZQ_TTime t(2024, 1, 3, 9, 5, 7, 0);
    const ZQ_TTime kept(t);
    EXPECT_THROW(t.SetYear(1960), ZQ_EIllegalTime);
    EXPECT_TRUE(t == kept); // a failing setter leaves the time as it was
    EXPECT_THROW(t.SetYearUTC(2200), ZQ_EIllegalTime);
    EXPECT_TRUE(t == kept);
}

TEST(Interval, NormalisesOnEveryChange)
{
    // The first two numbers go in and the last two are expected. The total is kept and both parts
    // get the same sign: -3 s and 200000 make -2.8, stored as -2 and -800000, and -1 s with
    // 1500000 makes 0.5.
    struct Case
    {
        int32_t s, u, es, eu;
    } cases[] = {
        {0, 2500000, 2, 500000},    {3, -200000, 2, 800000},  {-3, 200000, -2, -800000},
        {0, -1500000, -1, -500000}, {-1, 1500000, 0, 500000}, {0, -1, 0, -1},
    };
    for (const Case& c : cases) {
        ZQ_TInterval i(c.s, c.u);
        EXPECT_EQ(i.Seconds(), c.es) << c.s << " " << c.u;
        EXPECT_EQ(i.Microseconds(), c.eu) << c.s << " " << c.u;
    }
    // The setter carries into the seconds too: 1 + 1.5 = 2.5.
    EXPECT_TRUE(ZQ_TInterval(1, 0).SetMicroseconds(1500000) == ZQ_TInterval(2, 500000));
    ZQ_TInterval s(0, -300000);
    // -300000 does not go with positive seconds, so a full second is added to it: 1000000 - 300000
    // = 700000. The interval then stands for 5.7 and not 4.7.
    s.SetSeconds(5); // seconds stored as passed, the fraction flipped
    EXPECT_EQ(s.Seconds(), 5);
    EXPECT_EQ(s.Microseconds(), 700000);
    EXPECT_TRUE(ZQ_TInterval(1, 600000) + ZQ_TInterval(0, 600000) == ZQ_TInterval(2, 200000));
    EXPECT_TRUE(ZQ_TInterval(1, 0) - ZQ_TInterval(2, 500000) == ZQ_TInterval(-1, -500000));
    // Checks the order where one side has its sign only in the microseconds: -1 s is less than
    // -0.000001 s.
    EXPECT_TRUE(ZQ_TInterval(-1, 0) < ZQ_TInterval(0, -1));
    EXPECT_TRUE(ZQ_TInterval(-1, 0) < ZQ_TInterval(0, 0));
    EXPECT_TRUE((ZQ_TInterval(2, 0) + ZQ_TTime(10, 999999)) == ZQ_TTime(12, 999999));
}

TEST(Interval, Text)
{
    // The text is minutes, then seconds with two digits and six decimals: 65.5 is 1 minute and 5.5
    // seconds. Minutes are not carried into hours, so 3600 seconds print as 60.
    struct Case
    {
        int32_t s, u;
        const char* text;
    } cases[] = {
        {65, 500000, "1\":05.500000'"},
        {0, 0, "0\":00.000000'"},
        {-65, -500000, "-1\":05.500000'"},
        {3600, 1, "60\":00.000001'"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(Text(ZQ_TInterval(c.s, c.u).ToString()), c.text);
    std::ostringstream printed;
    ZQ_TInterval(65, 500000).Print(printed);
    EXPECT_EQ(printed.str(), "1\":05.500000'");
}

TEST(Interval, DoubleFormTruncatesToMicroseconds)
{
    // 65.5 and -1.5 are exact in binary, so these comparisons can be strict.
    EXPECT_TRUE(ZQ_TInterval::FromDouble(65.5) == ZQ_TInterval(65, 500000));
    EXPECT_TRUE(ZQ_TInterval::FromDouble(-1.5) == ZQ_TInterval(-1, -500000));
    const ZQ_TInterval i(12, 345678);
    const ZQ_TInterval back = ZQ_TInterval::FromDouble(i.ToDouble());
    // 12.345678 has no exact binary form, so truncation may lose one microsecond but must not add
    // one.
    EXPECT_LE((i - back).Microseconds(), 1);
    EXPECT_GE((i - back).Microseconds(), 0);
    // The number of seconds does not fit into 32 signed bits and must be refused, not wrapped.
    EXPECT_THROW(ZQ_TInterval::FromDouble(1e12), ZQ_EIllegalTime);
}

TEST(Time, PacksSecondsAndMicrosecondsUnsigned)
{
    // Has the top bit of 32 set, so any signed handling on the way would turn it into a negative
    // number.
    ZQ_TTime t(int64_t(0xF0000001LL));
    t.SetMicroseconds(7);
    TestPacking p;
    t.Pack(p);
    // Both numbers are written the same way: a leading byte 7, then four bytes with the highest
    // first.
    EXPECT_EQ(p.Bytes(), (std::vector<uint8_t>{7, 0xF0, 0, 0, 1, 7, 0, 0, 0, 7}));
    TestPacking q(p.Bytes());
    // Starts out different from t, so that equality afterwards can only come from Unpack.
    ZQ_TTime back(0, 0);
    back.Unpack(q);
    EXPECT_TRUE(back == t);
    EXPECT_TRUE(back.Equals(t));
    EXPECT_FALSE(back.Equals(ZQ_TInterval()));

    ZQ_TInterval i(-2, -5);
    TestPacking r;
    i.Pack(r);
    // The parts of an interval are signed: the leading byte is 3, and -2 and -5 appear in two's
    // complement as FFFFFFFE and FFFFFFFB.
    EXPECT_EQ(r.Bytes(), (std::vector<uint8_t>{3, 0xFF, 0xFF, 0xFF, 0xFE, 3, 0xFF, 0xFF, 0xFF, 0xFB}));
    TestPacking s(r.Bytes());
    ZQ_TInterval j;
    j.Unpack(s);
    EXPECT_TRUE(j == i);
    std::unique_ptr<ZQ_IPackable> clone(i.Clone());
    EXPECT_TRUE(clone->Equals(i));
}

} // namespace

#include "TextForm.h"

namespace {

TEST_F(TimeInZone, HumanReadableFormRoundTrips)
{
    const ZQ_TTime t(2024, 1, 3, 9, 5, 7, 250);
    const std::string text = TextOf(t);
    EXPECT_EQ(text, "ZQ_TTime { 3/1/2024 09:05:07.000250 }");
    // The object read from the text belongs to the caller, hence the unique_ptr.
    std::unique_ptr<ZQ_IHumanReadable> back(ObjectOf(text));
    auto* read = zq_cast<ZQ_TTime>(back.get());
    ASSERT_NE(read, nullptr);
    EXPECT_TRUE(*read == t);

    // Missing seconds are read as 0, and extra blanks or line breaks between the parts are
    // allowed. The fraction is rounded: .9999996 becomes 1000000 microseconds, which carries 7
    // seconds to 8.
    struct Case
    {
        const char* text;
        ZQ_TTime expected;
    } cases[] = {
        {"ZQ_TTime { 3/1/2024 09:05 }", ZQ_TTime(2024, 1, 3, 9, 5, 0, 0)},
        {"ZQ_TTime {  3/1/2024\n 09:05:07 }", ZQ_TTime(2024, 1, 3, 9, 5, 7, 0)},
        {"ZQ_TTime { 3/1/2024 09:05:07.9999996 }", ZQ_TTime(2024, 1, 3, 9, 5, 8, 0)},
    };
    for (const Case& c : cases) {
        std::unique_ptr<ZQ_IHumanReadable> o(ObjectOf(c.text));
        EXPECT_TRUE(*zq_cast<ZQ_TTime>(o.get()) == c.expected) << c.text;
    }
    // A date alone leaves the value the reader made.
    std::unique_ptr<ZQ_IHumanReadable> dateOnly(ObjectOf("ZQ_TTime { 3/1/2024 }"));
    // The resulting value does not come from the text, so only the type is checked.
    EXPECT_NE(zq_cast<ZQ_TTime>(dateOnly.get()), nullptr);
}

TEST_F(TimeInZone, HumanReadableSyntaxErrors)
{
    // Covers numbers out of range, wrong or missing separators and a missing day. Each must be a
    // syntax error and not be normalised as the setters would do.
    for (const char* bad :
         {"ZQ_TTime { 32/1/2024 09:05 }", "ZQ_TTime { 3/13/2024 09:05 }", "ZQ_TTime { 3/0/2024 09:05 }",
          "ZQ_TTime { 3-1-2024 09:05 }", "ZQ_TTime { 3/1/2024 24:05 }", "ZQ_TTime { 3/1/2024 09:60 }",
          "ZQ_TTime { 3/1/2024 0905 }", "ZQ_TTime { 3/1/2024 09:05:99 }", "ZQ_TTime { /1/2024 }"}) {
        // The unique_ptr frees the object should a bad text be accepted after all.
        EXPECT_THROW(std::unique_ptr<ZQ_IHumanReadable>(ObjectOf(bad)), ZQ_EHRSyntaxError) << bad;
    }
    // The syntax is correct, but the year lies before the first representable time, so the error
    // is the one for the range.
    EXPECT_THROW(std::unique_ptr<ZQ_IHumanReadable>(ObjectOf("ZQ_TTime { 1/1/1969 10:00 }")), ZQ_EIllegalTime);
}

TEST(Interval, HumanReadableFormIsANumber)
{
    const ZQ_TInterval i(65, 500000);
    const std::string text = TextOf(i);
    EXPECT_EQ(text, "ZQ_TInterval { 65.500000 }");
    std::unique_ptr<ZQ_IHumanReadable> back(ObjectOf(text));
    EXPECT_TRUE(*zq_cast<ZQ_TInterval>(back.get()) == i);
    // The sign applies to the whole number, so both parts come back negative.
    std::unique_ptr<ZQ_IHumanReadable> negative(ObjectOf("ZQ_TInterval { -1.25 }"));
    EXPECT_TRUE(*zq_cast<ZQ_TInterval>(negative.get()) == ZQ_TInterval(-1, -250000));
    // Reading truncates: what comes back is at most one microsecond smaller.
    const ZQ_TInterval odd(12, 345679);
    std::unique_ptr<ZQ_IHumanReadable> oddBack(ObjectOf(TextOf(odd)));
    // Original minus result, so a value that had grown on the way would show as a negative
    // difference.
    const ZQ_TInterval diff = odd - *zq_cast<ZQ_TInterval>(oddBack.get());
    EXPECT_EQ(diff.Seconds(), 0);
    EXPECT_GE(diff.Microseconds(), 0);
    EXPECT_LE(diff.Microseconds(), 1);
}

} // namespace
