#include "Imported/CommonDefsShared/LogicalNames.h"

#include <gtest/gtest.h>

#include <cstdlib>

TEST(LogicalNames, OverlayWinsOverEnvironmentAndNeverTouchesIt)
{
    ::setenv("CDS_TEST_NAME", "from-env", 1);
    char buf[64];
    EXPECT_EQ(lognam("CDS_TEST_NAME", buf, sizeof buf), 8);
    EXPECT_STREQ(buf, "from-env");
    deflognam("CDS_TEST_NAME", "mine");
    EXPECT_EQ(lognam("CDS_TEST_NAME", buf, sizeof buf), 4);
    EXPECT_STREQ(buf, "mine");
    EXPECT_STREQ(std::getenv("CDS_TEST_NAME"), "from-env");
    deflognam("CDS_TEST_NAME", nullptr);
    EXPECT_EQ(lognam("CDS_TEST_NAME", buf, sizeof buf), 0);
    EXPECT_FALSE(lognamDefined("CDS_TEST_NAME"));
    ::unsetenv("CDS_TEST_NAME");
}

TEST(LogicalNames, CutsLongValuesToTheCapacity)
{
    deflognam("CDS_TEST_LONG", "abcdefgh");
    char buf[4];
    EXPECT_EQ(lognam("CDS_TEST_LONG", buf, sizeof buf), 3);
    EXPECT_STREQ(buf, "abc");
    deflognam("CDS_TEST_LONG", nullptr);
}

TEST(LogicalNames, ConvertsNumbersLikeTheHost)
{
    struct Case
    {
        const char* text;
        int i;
        double d;
    };
    const Case cases[] = {{"42", 42, 42.0}, {"  -7x", -7, -7.0}, {"", 0, 0.0}, {"1.5", 1, 1.5}, {"abc", 0, 0.0}};
    for (const Case& c : cases) {
        EXPECT_EQ(convai(c.text), c.i) << c.text;
        EXPECT_DOUBLE_EQ(convad(c.text), c.d) << c.text;
    }
}

TEST(LogicalNames, FindsKeywordsWithoutRegardToCaseAndNothingWithoutAList)
{
    const KeywordEntry entries[] = {{"Res", "600"}, {"OUTDIR", nullptr}};
    const KeywordList list{entries, 2};
    ASSERT_NE(findkeyword("res", &list, 16), nullptr);
    EXPECT_STREQ(findkeyword("res", &list, 16)->value, "600");
    EXPECT_EQ(findkeyword("other", &list, 16), nullptr);
    EXPECT_EQ(findkeyword("res", nullptr, 16), nullptr);
}
