#include "Imported/CommonDefsShared/FileSpec.h"
#include "Imported/CommonDefsShared/LogicalNames.h"

#include <gtest/gtest.h>

#include <cstdlib>

TEST(LogicalNames, ProcessDefinitionHidesEnvironmentWithoutChangingIt)
{
    ::setenv("ZQ_LOGNAM_TEST", "from env", 1);
    char buf[6];
    EXPECT_EQ(lognam("ZQ_LOGNAM_TEST", buf, sizeof buf), 8);
    EXPECT_STREQ(buf, "from ");
    ASSERT_EQ(deflognam("ZQ_LOGNAM_TEST", "secret"), 0);
    EXPECT_EQ(lognamOr("ZQ_LOGNAM_TEST"), "secret");
    EXPECT_STREQ(std::getenv("ZQ_LOGNAM_TEST"), "from env");
    undeflognam("ZQ_LOGNAM_TEST");
    EXPECT_EQ(lognamOr("ZQ_LOGNAM_TEST"), "from env");
    ::unsetenv("ZQ_LOGNAM_TEST");
    EXPECT_EQ(lognam("ZQ_LOGNAM_TEST", buf, sizeof buf), -1);
    EXPECT_STREQ(buf, "");
    EXPECT_EQ(deflognam(nullptr, "x"), -1);
}

TEST(FileSpec, SplitsEitherSeparator)
{
    struct Case { const char* spec; const char* fields; const char* expected; } cases[] = {
        {"/cfg/VEXAConfig.cfg", "nod dev dir", "/cfg"},
        {"C:\\cfg\\x.ppd", "dir", "C:\\cfg"},
        {"/x.cfg", "dir", "/"},
        {"plain.cfg", "nod dev dir", ""},
        {"/a/b.c/name.ext", "nam typ", "name.ext"},
        {"/a/b.c/name", "typ", ""},
    };
    for (const auto& c : cases)
        EXPECT_EQ(fparse(c.spec, c.fields), c.expected) << c.spec;
    EXPECT_EQ(fileNamePart("a\\b/c.ppd"), "c.ppd");
    EXPECT_TRUE(ffspec("/"));
    EXPECT_FALSE(ffspec("/no/such/file/here"));
    EXPECT_EQ(fdelete("/no/such/file/here"), 0);
}
