#include "Proofers/RefineInksResults.h"

#include <gtest/gtest.h>

namespace {

TEST(VerificationPages, FullPagesThenTheFewestRowsBelowTheColumnLimit)
{
    // clang-format off
    const struct { int entries, rows, columns; std::vector<std::vector<int>> pages; } cases[] = {
        // first, count, rows, columns per page
        {25, 4, 5, {{0, 20, 4, 5}, {20, 5, 2, 3}}},
        {10, 4, 10, {{0, 10, 2, 5}}},
        {3, 4, 5, {{0, 3, 1, 3}}},
        {20, 4, 5, {{0, 20, 4, 5}}},
        {0, 4, 5, {}},
    };
    // clang-format on
    for (const auto& c : cases) {
        const auto pages = verificationPages(c.entries, c.rows, c.columns);
        ASSERT_EQ(pages.size(), c.pages.size()) << c.entries;
        for (std::size_t i = 0; i < pages.size(); ++i)
            EXPECT_EQ((std::vector<int>{pages[i].first, pages[i].count, pages[i].rows, pages[i].columns}), c.pages[i])
                << c.entries << " page " << i;
    }
}

} // namespace
