#include "Keywords/DateTime.h"
#include "Keywords/Errors.h"
#include "Keywords/Exception.h"
#include "Keywords/KeyPathCodec.h"
#include "Keywords/ObjectMetaData.h"
#include "Keywords/SearchCriteria.h"

#include "TestSupport.h"

#include <gtest/gtest.h>

using namespace Keywords;

TEST(KeyPathCodec, EncodesAndDecodesTheStoredForms)
{
    struct Case
    {
        ObjectKeyPath path;
        std::string text;
    };
    const Case cases[] = {
        {{"Inks", "My#1"}, "Inks^0My^2#1"}, {{"a^b"}, "a^1b"},  {{"x"}, "x"},
        {{"2013", "#^"}, "#2#0#1#3^0^2^1"}, {{"", "x"}, "^0x"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(encodeKeyPath(c.path), c.text);
        EXPECT_EQ(decodeKeyPath(c.text), c.path) << c.text;
    }
    EXPECT_EQ(encodeKeyPath({}), "");
    EXPECT_EQ(encodeKeyPath({""}), "");
    EXPECT_EQ(decodeKeyPath(""), ObjectKeyPath({""}));
    // Escapes followed by other bytes vanish, a trailing escape is dropped.
    EXPECT_EQ(decodeKeyPath("a^9b#xc^"), ObjectKeyPath({"abc"}));
}

TEST(ObjectKey, OrdersByClassPathThenObjectPathCaseSensitively)
{
    const ObjectKey a({"Ink"}, {"Book", "red"});
    const ObjectKey b({"Ink"}, {"Book", "Red"});
    const ObjectKey prefix({"Ink"}, {"Book"});
    const ObjectKey otherClass({"Ink", "Sub"}, {"A"});
    EXPECT_NE(a, b);
    EXPECT_TRUE(b < a); // 'R' < 'r'
    EXPECT_TRUE(prefix < a);
    EXPECT_TRUE(a < otherClass); // class path decides first
    EXPECT_FALSE(a < ObjectKey({"Ink"}, {"Book", "red"}));
    EXPECT_EQ(a.name(), "red");
    EXPECT_TRUE(ObjectKey().isEmpty());
}

TEST(ObjectKeyPath, AnswersEmptyTextsOutsideThePath)
{
    const ObjectKeyPath empty;
    EXPECT_EQ(empty.firstElement(), "");
    EXPECT_EQ(empty.lastElement(), "");
    const ObjectKeyPath path{"a", "b"};
    EXPECT_EQ(path.firstElement(), "a");
    EXPECT_EQ(path.lastElement(), "b");
    EXPECT_EQ(path.elementAt(1), "b");
    EXPECT_EQ(path.elementAt(2), "");
}

TEST(DateTime, StoresAndParsesTheFileTextForm)
{
    struct Case
    {
        DateTime date;
        std::string text;
    };
    const Case cases[] = {
        {DateTime(2013, 4, 5, 45296), "2013 04 05 45296"},
        {DateTime(2013, 4, 5, 9), "2013 04 05 9"},
        {DateTime(99, 1, 2, 3), "0099 01 02 3"},
        {DateTime(12345, 11, 30, 0), "12345 11 30 0"},
        {DateTime(), ""},
    };
    for (const auto& c : cases)
        EXPECT_EQ(c.date.toStorageString(), c.text);
    const DateTime parsed = DateTime::fromStorageString("2013 4 5 7");
    EXPECT_FALSE(parsed.isNull());
    EXPECT_EQ(parsed.year(), 2013u);
    EXPECT_EQ(parsed.month(), 4u);
    EXPECT_EQ(parsed.day(), 5u);
    EXPECT_EQ(parsed.secondsOfDay(), 7u);
    EXPECT_EQ(parsed.toStorageString(), "2013 04 05 7");
    EXPECT_TRUE(DateTime::fromStorageString("").isNull());
    bool failed = true;
    const DateTime partial = DateTime::fromStorageString("2013 x", &failed);
    EXPECT_FALSE(failed);
    EXPECT_FALSE(partial.isNull());
    EXPECT_EQ(partial.year(), 2013u);
    EXPECT_EQ(partial.month(), 0u);
}

TEST(DateTime, ChecksGregorianDatesAndSeconds)
{
    struct Case
    {
        DateTime date;
        bool valid;
    };
    const Case cases[] = {
        {DateTime(2013, 2, 29, 0), false},        {DateTime(2012, 2, 29, 0), true},
        {DateTime(2000, 2, 29, 0), true},         {DateTime(1900, 2, 29, 0), false},
        {DateTime(2013, 1, 1, 86400), true},      {DateTime(2013, 1, 1, 86401), false},
        {DateTime(1399, 12, 31, 0), false},       {DateTime(1400, 1, 1, 0), true},
        {DateTime(10000, 1, 1, 0), true},         {DateTime(10001, 1, 1, 0), false},
        {DateTime(2013, 4, 31, 0), false},        {DateTime(2013, 13, 1, 0), false},
        {DateTime(2013, 1, 0, 0), false},         {DateTime(), false},
        {DateTime(65536 + 2013, 1, 1, 0), false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(c.date.isValid(), c.valid) << c.date.toStorageString();
}

TEST(DateTime, ComparesDaysForEqualityAndTimesForOrder)
{
    const DateTime nine(2013, 4, 5, 9 * 3600), ten(2013, 4, 5, 10 * 3600), null;
    EXPECT_TRUE(nine == ten);
    EXPECT_TRUE(nine < ten);
    EXPECT_FALSE(ten > nine);
    EXPECT_TRUE(ten >= nine);
    EXPECT_TRUE(nine <= ten);
    EXPECT_TRUE(null == DateTime());
    EXPECT_TRUE(null < nine);
    EXPECT_FALSE(nine < null);
    EXPECT_TRUE(nine > null);
    EXPECT_TRUE(DateTime(2012, 12, 31, 0) < DateTime(2013, 1, 1, 0));
}

TEST(DateTime, DisplaysDayFirstWithTwoDigitYear)
{
    const DateTime d(2013, 4, 5, 12 * 3600 + 34 * 60 + 56);
    EXPECT_EQ(d.toDisplayString(0), "5/04/13 12:34");
    EXPECT_EQ(d.toDisplayString(1), "5/04/13 12:34:56");
    EXPECT_EQ(d.toDisplayString(2), "");
    EXPECT_EQ(DateTime().toDisplayString(0), "");
    EXPECT_EQ(d.hours(), 12u);
    EXPECT_EQ(d.minutes(), 34u);
    EXPECT_EQ(d.seconds(), 56u);
}

TEST(DateTime, NowIsAValidDate)
{
    EXPECT_TRUE(DateTime::nowLocal().isValid());
    EXPECT_TRUE(DateTime::nowUniversal().isValid());
}

TEST(DateRange, IsEmptyOnlyWithBothEndsOpen)
{
    DateRange r;
    EXPECT_TRUE(r.isEmpty());
    r.setTo(DateTime(2013, 1, 1, 0));
    EXPECT_FALSE(r.isEmpty());
    EXPECT_NE(r, DateRange());
    r.clear();
    EXPECT_EQ(r, DateRange());
}

TEST(ObjectMetaData, AddsAndRemovesNamesOnce)
{
    ObjectMetaData m;
    EXPECT_TRUE(m.addKeyword("red"));
    EXPECT_FALSE(m.addKeyword("red"));
    EXPECT_TRUE(m.hasKeyword("red"));
    EXPECT_FALSE(m.removeKeyword("blue"));
    EXPECT_TRUE(m.removeKeyword("red"));
    EXPECT_TRUE(m.addCollection("Proofing"));
    EXPECT_FALSE(m.addCollection("Proofing"));
    EXPECT_TRUE(m.removeCollection("Proofing"));
    m.setDescription("d");
    ObjectMetaData other;
    EXPECT_NE(m, other);
    m.clear();
    EXPECT_EQ(m, other);
}

TEST(SearchCriteria, CountsAnOpenDateRangeAsContent)
{
    SearchCriteria c;
    EXPECT_TRUE(c.isEmpty());
    c.addCreationDateRange(DateRange());
    EXPECT_FALSE(c.isEmpty());
    SearchCriteria d;
    d.addCreationDateRange(DateRange());
    EXPECT_EQ(c, d);
    d.addKeyword("k");
    EXPECT_NE(c, d);
}

TEST(LikePattern, EscapesAndUnescapesDollarPercentUnderscore)
{
    KeywordsTest::RecordedLog log;
    EXPECT_EQ(escapeLikePattern("50%_a$"), "50$%$_a$$");
    EXPECT_EQ(unescapeLikePattern("50$%$_a$$"), "50%_a$");
    EXPECT_TRUE(log.lines.errors.empty());
    EXPECT_EQ(unescapeLikePattern("a$b"), "ab");
    ASSERT_EQ(log.lines.errors.size(), 1u);
    EXPECT_EQ(log.lines.errors[0], "Invalid character after escape($) character in string: a$b\n");
    EXPECT_EQ(unescapeLikePattern("ab$"), "ab");
    ASSERT_EQ(log.lines.errors.size(), 2u);
    EXPECT_EQ(log.lines.errors[1], "No character forllowing escape character($) in string: ab$\n");
    EXPECT_EQ(escapeLikePatterns({"a%", "b"}), (std::vector<std::string>{"a$%", "b"}));
    EXPECT_EQ(unescapeLikePatterns({"a$%", "b"}), (std::vector<std::string>{"a%", "b"}));
}

TEST(LikePattern, FindsUnescapedWildcards)
{
    const std::pair<const char*, bool> cases[] = {
        {"re%", true}, {"%", true}, {"_x", true}, {"50$%", false}, {"a$_", false}, {"$$%", false}, {"plain", false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(hasUnescapedWildcard(c.first), c.second) << c.first;
}

TEST(Errors, CarryTheKeyAndAreCaughtAsKeywordsError)
{
    const ObjectKey key({"Ink"}, {"A"});
    try {
        throw Error_KeyDoesntExist() << Info_ObjectKey(key);
    } catch (const Error_KeywordsError& e) {
        ASSERT_NE(errorKey(e), nullptr);
        EXPECT_EQ(*errorKey(e), key);
    }
    EXPECT_THROW(throw Error_CursorOutOfBounds(), Error_KeywordsError);
    EXPECT_THROW(throw Error_KeyAlreadyExists(), std::exception);
    const Exceptions::Exception plain("PROFILE IS REFERENCED");
    EXPECT_STREQ(plain.what(), "PROFILE IS REFERENCED");
}
