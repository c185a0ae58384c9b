/*
 * Checks the helpers that turn keys, numbers and dates into display text. Expected numbers and
 * dates are built with the same system locale the helpers use, so the tests do not depend on the
 * machine's language settings.
 */
#include "AppServices/tests/TestSupport.h"
#include "View/TranslatedTexts.h"

#include "Keywords/DateTime.h"

#include <QDateTime>
#include <QLocale>
#include <gtest/gtest.h>

namespace {

TEST(TranslatedTexts, UntranslatedKeysComeBackAsQStrings)
{
    EXPECT_TRUE(translateToQString("").isEmpty());
    // The two bytes at the end are one character in UTF-8, so a byte-wise conversion would fail
    // here.
    EXPECT_EQ(translateToQString("NO SUCH KEY \xC3\xA9"), QString::fromUtf8("NO SUCH KEY \xC3\xA9"));
    ScopedRecordingLogger logger;
    EXPECT_EQ(translateReplacingToQString("MEASURE PAGE %1 OF %2", {"%1", "3"}, {"%2", "7"}, ""),
              QStringLiteral("MEASURE PAGE 3 OF 7"));
    // A pair replaces just the first match, so the second %1 stays.
    EXPECT_EQ(translateReplacingToQString("%1 %1", {"%1", "a"}, ""), QStringLiteral("a %1"));
    EXPECT_EQ(translateReplacingToQString("A %1", {"%9", "x"}, {"%1", "b"}, ""), QStringLiteral("A b"));
    // The missing %9 is logged, yet the next pair is still applied. Comparing the whole list also
    // proves that the replacements before it logged nothing.
    EXPECT_EQ(logger.log.errors, std::vector<std::string>{"key not found in locReplace(): %9\n"});
    EXPECT_EQ(translateReplacingToQString("%1%2%3", {"%1", "a"}, {"%2", "b"}, {"%3", "c"}, ""), QStringLiteral("abc"));
    EXPECT_EQ(translateReplacingToQString("%1%2%3%4", {"%1", "a"}, {"%2", "b"}, {"%3", "c"}, {"%4", "d"}, ""),
              QStringLiteral("abcd"));
}

TEST(TranslatedTexts, FormatsNumbersWithoutMinusZero)
{
    const QLocale l = QLocale::system();
    // Rounding -0.001 to two places would give a zero with a minus sign.
    EXPECT_EQ(formatDoubleText(-0.001, 2, 0), l.toString(0.0, 'f', 2));
    // With 1 as last argument the digits are cut, 1.239 to 1.23; with 0 they are rounded, to 1.24.
    EXPECT_EQ(formatDoubleText(1.239, 2, 1), l.toString(1.23, 'f', 2));
    EXPECT_EQ(formatDoubleText(1.239, 2, 0), l.toString(1.24, 'f', 2));
    EXPECT_EQ(formatDoubleText(-1.5, 1, 0), l.toString(-1.5, 'f', 1));
}

TEST(TranslatedTexts, FormatsDatesInTheSystemLocale)
{
    const QLocale l = QLocale::system();
    const QDateTime dt(QDate(2014, 3, 7), QTime(1, 2, 5));
    // The flag adds the time to the date, and the last argument picks the long format for 1 and
    // the short one for 0.
    EXPECT_EQ(formatDateTimeText(dt, true, 1), l.toString(dt, QLocale::LongFormat));
    EXPECT_EQ(formatDateTimeText(dt, false, 0), l.toString(dt.date(), QLocale::ShortFormat));
    EXPECT_EQ(formatDateTimeFields(2014, 3, 7, 1, 2, 5, true, 0), l.toString(dt, QLocale::ShortFormat));
}

TEST(TranslatedTexts, RecordDateSplitsTheSecondsOfTheDay)
{
    const QLocale l = QLocale::system();
    const QDateTime dt(QDate(2014, 3, 7), QTime(1, 2, 5));
    // 3725 seconds are 1 * 3600 + 2 * 60 + 5, so 1:02:05.
    const Keywords::DateTime record(2014, 3, 7, 3725);
    EXPECT_EQ(formatRecordDateTime(record, true, 1), l.toString(dt, QLocale::LongFormat));
    EXPECT_EQ(formatRecordDateTime(record, true, 0), l.toString(dt, QLocale::ShortFormat));
    EXPECT_EQ(formatRecordDateTime(record, false, 0), l.toString(dt.date(), QLocale::ShortFormat));
}

} // namespace
