/*
 * Checks how a line of comma-separated text turns into a set of keywords and back, and that
 * filling the field from a set leaves nothing to undo.
 */
#include "View/KeywordsListEdit.h"

#include <gtest/gtest.h>

#include <set>
#include <string>

namespace {

using Names = std::set<std::string>;

TEST(KeywordsListEdit, ReadsTheTypedListAsASortedSet)
{
    // clang-format off
    const struct { const char* text; Names keywords; } cases[] = {
        {"",                      {}},
        {"red",                   {"red"}},
        {"red, blue",             {"blue", "red"}},
        {"red,blue",              {"blue", "red"}},
        {"red, red",              {"red"}},
        {"b, a, B, A",            {"A", "B", "a", "b"}},
        {"  spaced   out ,x",     {"spaced out", "x"}},
        {"unknown to the database", {"unknown to the database"}},
    };
    // clang-format on
    KeywordsListEdit edit;
    for (const auto& c : cases) {
        edit.setText(QString::fromUtf8(c.text));
        // The stale entry proves that keywords() replaces the content of the caller's set rather
        // than adding to it; empty text must leave the set empty.
        Names out{"stale"};
        edit.keywords(out);
        EXPECT_EQ(out, c.keywords) << c.text;
    }
}

TEST(KeywordsListEdit, ShowsASetJoinedWithCommaAndBlank)
{
    KeywordsListEdit edit;
    edit.setKeywords({"red", "Blue", "caf\xC3\xA9"});
    // The names come out in byte order, so the capital B stands before c and r.
    EXPECT_EQ(edit.text(), QString::fromUtf8("Blue, caf\xC3\xA9, red"));
    Names back;
    edit.keywords(back);
    EXPECT_EQ(back, (Names{"Blue", "caf\xC3\xA9", "red"}));
    edit.setKeywords({});
    EXPECT_TRUE(edit.text().isEmpty());
}

TEST(KeywordsListEdit, SettingKeywordsClearsTheUndoHistory)
{
    KeywordsListEdit edit;
    // insert() counts as an edit and leaves an undo step, which QLineEdit's setText() would not.
    edit.insert(QStringLiteral("typed"));
    EXPECT_TRUE(edit.isUndoAvailable());
    edit.setKeywords({"a"});
    EXPECT_FALSE(edit.isUndoAvailable());
}

} // namespace
