/*
 * Checks the table of functions through which parameters are read and messages posted. A lookup
 * goes through an optional keyword list and the logical names of the process, and returns 1 when
 * found and 0 when not. The table is one shared object, so each test fills it anew and removes the
 * names it defined.
 */
#include "dotsim/ParameterServices.h"

#include "dotsim/Feedback.h"

#include "Imported/CommonDefsShared/LogicalNames.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {
// Global because onLine is a plain function and ignores its context pointer; a test clears it
// before use.
std::vector<std::string> gLines;
void onLine(void*, const char* line) { gLines.emplace_back(line); }
} // namespace

TEST(ParameterServices, LooksNamesUpInLowerCaseAfterTheKeywords)
{
    const KeywordEntry entries[] = {{"dpi_v", "720"}};
    const KeywordList list{entries, 1};
    ParameterServices* p = dotsim::fillParameterServices(&list);
    ASSERT_EQ(p, dotsim::parameterServices());
    deflognam("res", "1200");
    int i = 0;
    EXPECT_EQ(p->getIntParameter("RES", &i), 1);
    EXPECT_EQ(i, 1200);
    EXPECT_EQ(p->getIntParameter("DPI_V", &i), 1);
    EXPECT_EQ(i, 720);
    double d = 0;
    EXPECT_EQ(p->getDoubleParameter("Res", &d), 1);
    EXPECT_DOUBLE_EQ(d, 1200.0);
    deflognam("res", nullptr);
    // A lookup that finds nothing must leave the caller's value alone, so a default can be stored
    // beforehand.
    i = -5;
    EXPECT_EQ(p->getIntParameter("res", &i), 0);
    EXPECT_EQ(i, -5);
    // The keyword list is local to this test while the table is shared, so the list is taken out
    // before it goes.
    dotsim::fillParameterServices(nullptr);
}

TEST(ParameterServices, EmptyIsNotFoundAndZeroIsNoPointer)
{
    ParameterServices* p = dotsim::fillParameterServices(nullptr);
    deflognam("empty_name", "");
    deflognam("zero_name", "0");
    int i = 9;
    double d = 9;
    intptr_t ptr = 9;
    char s[256];
    EXPECT_EQ(p->getIntParameter("empty_name", &i), 0);
    EXPECT_EQ(p->getStringParameter("empty_name", s), 0);
    EXPECT_EQ(p->getIntParameter("zero_name", &i), 1);
    EXPECT_EQ(i, 0);
    EXPECT_EQ(p->getDoubleParameter("zero_name", &d), 1);
    EXPECT_EQ(d, 0.0);
    // "0" is a valid number for the int and double lookups, but as a pointer it counts as not
    // found.
    EXPECT_EQ(p->getPointerParameter("zero_name", &ptr), 0);
    deflognam("ptr_name", "140737488355328"); // above 32 bits
    EXPECT_EQ(p->getPointerParameter("ptr_name", &ptr), 1);
    EXPECT_EQ(ptr, intptr_t(140737488355328LL));
    for (const char* n : {"empty_name", "zero_name", "ptr_name"})
        deflognam(n, nullptr);
}

TEST(ParameterServices, CutsStringsToTheirCapacity)
{
    ParameterServices* p = dotsim::fillParameterServices(nullptr);
    deflognam("long_name", std::string(300, 'x').c_str());
    // getStringParameter is given no size: of 300 characters 255 arrive, plus the terminator, so
    // the buffer must hold 256. With a size of 5, four characters remain. A cut value still counts
    // as found.
    char s[256];
    EXPECT_EQ(p->getStringParameter("long_name", s), 1);
    EXPECT_EQ(std::string(s), std::string(255, 'x'));
    char small[5];
    EXPECT_EQ(p->getStringParameterN("long_name", small, 5), 1);
    EXPECT_STREQ(small, "xxxx");
    deflognam("long_name", nullptr);
}

TEST(ParameterServices, PostsMessagesAsFeedbackTypes)
{
    ParameterServices* p = dotsim::fillParameterServices(nullptr);
    FeedbackContext ctx{2, nullptr, onLine, nullptr, nullptr, nullptr, nullptr};
    TESSALINFEEDBACK_Init(&ctx);
    gLines.clear();
    // Types 0 and 6 lie outside the known range and log nothing, so seven calls give five lines.
    for (unsigned t = 0; t <= 6; ++t)
        p->postMessage(t, "m%u", t);
    const std::vector<std::string> expected = {"TS_KERNEL_ERR  m1", "TS_KERNEL_WAR  m2", "TS_KERNEL_INFO m3",
                                               "TS_KERNEL_STAT m4", "TS_KERNEL_FEEDBACK m5"};
    EXPECT_EQ(gLines, expected);
    // ctx is local, so the feedback must let go of it before the test returns.
    TESSALINFEEDBACK_Init(nullptr);
}
