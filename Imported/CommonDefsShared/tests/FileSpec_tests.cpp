#include "Imported/CommonDefsShared/FileSpec.h"
#include "Imported/CommonDefsShared/LogicalNames.h"

#include <gtest/gtest.h>

#include <cstdlib>

TEST(FileSpec, SplitsEitherSeparator)
{
    struct Case
    {
        const char* spec;
        const char* fields;
        const char* expected;
    } cases[] = {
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

TEST(LogicalNames, TextFormsReadTheOverlayBeforeTheEnvironment)
{
    ::setenv("ZQ_LOGNAM_TEXT_TEST", "from env", 1);
    std::string value;
    EXPECT_TRUE(lognam("ZQ_LOGNAM_TEXT_TEST", value));
    EXPECT_EQ(value, "from env");
    deflognam("ZQ_LOGNAM_TEXT_TEST", "");
    EXPECT_TRUE(lognam("ZQ_LOGNAM_TEXT_TEST", value));
    EXPECT_EQ(value, "");
    deflognam("ZQ_LOGNAM_TEXT_TEST", nullptr);
    EXPECT_FALSE(lognam("ZQ_LOGNAM_TEXT_TEST", value));
    EXPECT_EQ(lognamOr("ZQ_LOGNAM_TEXT_TEST"), "");
    EXPECT_STREQ(std::getenv("ZQ_LOGNAM_TEXT_TEST"), "from env");
    ::unsetenv("ZQ_LOGNAM_TEXT_TEST");
}
