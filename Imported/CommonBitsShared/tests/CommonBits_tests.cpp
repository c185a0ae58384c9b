/*
 * Exercises error reporting, white space normalisation and case-blind comparison. The error test
 * collects callback texts in a global vector, so it empties that first and removes its callback
 * before it ends.
 */
#include "Imported/CommonBitsShared/CommonBits.h"

#include <gtest/gtest.h>

#include <string>
#include <thread>
#include <vector>

namespace {

std::vector<std::string> g_received;
void receive(const char* text) { g_received.emplace_back(text); }

TEST(CommonBits, ErrorsReachTheCallbackAndStayAsLastErrorPerThread)
{
    g_received.clear();
    error_clear();
    EXPECT_EQ(error_get(), nullptr);
    error_set("before");
    EXPECT_TRUE(g_received.empty());
    error_hand_set_callback(&receive);
    error_set("first");
    EXPECT_STREQ(error_get(), "first");
    // A new thread starts with its own empty state, so "first" must not be visible there.
    std::thread([] { EXPECT_EQ(error_get(), nullptr); }).join();
    error_hand_set_callback(nullptr);
    error_set("after");
    EXPECT_EQ(g_received, std::vector<std::string>{"first"});
    error_clear();
}

TEST(CommonBits, NormalisesWhiteSpace)
{
    const std::pair<std::string, std::string> cases[] = {
        {"", ""}, {"   ", ""}, {"a", "a"}, {"  a  b\t\tc \n", "a b c"}, {"x y", "x y"}};
    for (const auto& [in, expected] : cases) {
        // normstr_wc writes into its argument, so each case works on a copy.
        std::string buffer = in;
        EXPECT_EQ(std::string(normstr_wc(buffer.data())), expected) << '"' << in << '"';
    }
}

TEST(CommonBits, ComparesWithoutRegardToCase)
{
    EXPECT_EQ(strcmp_ci("Proofer.ICC", "proofer.icc"), 0);
    // Folded, this is 'a' against 'b', 97 - 98 = -1; the raw bytes, 97 against 66, would order the
    // other way.
    EXPECT_LT(strcmp_ci("a", "B"), 0);
    EXPECT_GT(strcmp_ci("ab", "A"), 0);
    EXPECT_NE(strcmp_ci("\xC3\xA9", "\xC3\x89"), 0); // only ASCII letters fold
    EXPECT_EQ(strncmp_ci("PANTONE 123", "pantone", 7), 0);
    EXPECT_NE(strncmp_ci("PANTONE 123", "pantonf", 7), 0);
    // The limit exceeds both lengths, so the shared terminator must end the comparison.
    EXPECT_EQ(strncmp_ci("ab", "AB", 10), 0);
    // The third step compares 'c' with the terminator, giving a positive result.
    EXPECT_GT(strncmp_ci("abc", "AB", 10), 0);
    EXPECT_EQ(strncmp_ci("x", "y", 0), 0);
}

} // namespace
