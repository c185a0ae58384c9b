#include "AppServices/LocalDateTime.h"
#include "TestSupport.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <ctime>
#include <fstream>

namespace {

TEST(LocalDateTime, MovesBackThroughTheLocalCalendar)
{
    const struct
    {
        LocalDateTime start;
        int seconds;
        LocalDateTime expected;
    } cases[] = {
        {{2014, 3, 7, 9, 5, 41}, 1209600, {2014, 2, 21, 9, 5, 41}},
        {{2014, 3, 1, 0, 0, 0}, 1, {2014, 2, 28, 23, 59, 59}},
        {{2016, 3, 1, 0, 0, 0}, 86400, {2016, 2, 29, 0, 0, 0}},
    };
    for (const auto& c : cases) {
        LocalDateTime t = c.start;
        t.minusSeconds(c.seconds);
        EXPECT_TRUE(t == c.expected) << t.year << '-' << t.month << '-' << t.day << ' ' << t.hour;
    }
}

TEST(LocalDateTime, RecognisesUnsetAndComparesFieldByField)
{
    EXPECT_TRUE(LocalDateTime(0, 1, 1, 0, 0, 0).isUnset());
    EXPECT_TRUE(LocalDateTime().isUnset());
    EXPECT_TRUE(LocalDateTime().isZero());
    EXPECT_FALSE(LocalDateTime(0, 1, 1, 0, 0, 1).isUnset());
    EXPECT_FALSE(LocalDateTime(0, 1, 1, 0, 0, 0).isZero());
    EXPECT_TRUE(LocalDateTime(2014, 1, 1, 0, 0, 1) < LocalDateTime(2014, 1, 1, 0, 0, 2));
    EXPECT_TRUE(LocalDateTime(2013, 12, 31, 23, 59, 59) < LocalDateTime(2014, 1, 1, 0, 0, 0));
    EXPECT_FALSE(LocalDateTime(2015, 1, 1, 0, 0, 0) < LocalDateTime(2014, 12, 31, 23, 59, 59));
}

TEST(LocalDateTime, ReadsProfileDatesByPositionFromTheEnd)
{
    const struct
    {
        std::string text;
        LocalDateTime expected;
    } cases[] = {
        {"", {0, 1, 1, 0, 0, 0}},
        {"07 Mar 14 at 09:05:41", {2014, 3, 7, 9, 5, 41}},
        {"Fri  7 MAR 14 at 09:05:41", {2014, 3, 7, 9, 5, 41}},
        {"31 dec 49 at 23:59:58", {2049, 12, 31, 23, 59, 58}},
        {"01 Jan 50 at 00:00:00", {1950, 1, 1, 0, 0, 0}},
        {"01 Foo 99 at 12:00:00", {1999, 255, 1, 12, 0, 0}},
    };
    for (const auto& c : cases) {
        const LocalDateTime t = parseProfileDate(c.text);
        EXPECT_TRUE(t == c.expected) << c.text << " -> " << t.year << '-' << t.month << '-' << t.day;
    }
    EXPECT_EQ(monthFromAbbreviation("jUn"), 6);
    EXPECT_EQ(monthFromAbbreviation("June"), 255);
}

TEST(LocalDateTime, UnreadableProfileDatesGiveTheUnsetRecordAndAnErrorLine)
{
    ScopedRecordingLogger logger;
    for (const std::string bad : {"short", "xx Mar 14 at 09:05:41", "07 Mar 14 at 09:05:4x", "07 Mar -4 at 09:05:41"}) {
        EXPECT_TRUE(parseProfileDate(bad).isUnset()) << bad;
    }
    EXPECT_EQ(logger.log.errors.size(), 4u);
}

TEST(LocalDateTime, FormatsTimeStampsAndFileTimes)
{
    const std::string stamp = currentTimeStamp();
    ASSERT_EQ(stamp.size(), 19u) << stamp;
    int y, mo, d, h, mi, s;
    ASSERT_EQ(std::sscanf(stamp.c_str(), "%4d-%2d-%2d_%2d-%2d-%2d", &y, &mo, &d, &h, &mi, &s), 6);
    EXPECT_GE(y, 2024);

    ::setenv("TZ", "UTC", 1);
    ::tzset();
    LocalDateTime t;
    localDateTimeFromTime(1394183141, t); // 2014-03-07 09:05:41 UTC
    EXPECT_TRUE(t == LocalDateTime(2014, 3, 7, 9, 5, 41));
    ::unsetenv("TZ");
    ::tzset();

    TempFolder dir;
    std::ofstream(dir.path / "f") << "x";
    LocalDateTime created(1, 1, 1, 1, 1, 1), modified = created;
    EXPECT_FALSE(fileTimes(dir.str("missing"), created, modified));
    EXPECT_TRUE(created == LocalDateTime(1, 1, 1, 1, 1, 1));
    ASSERT_TRUE(fileTimes(dir.str("f"), created, modified));
    LocalDateTime now;
    ASSERT_TRUE(getLocalDateTime(now));
    EXPECT_EQ(modified.year, now.year);
    EXPECT_FALSE(now < modified);
}

} // namespace
