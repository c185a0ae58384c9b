#include "ModelTestSupport.h"

#include "Models/KeywordsManager.h"

#include <gtest/gtest.h>

using namespace ModelsTest;

TEST(KeywordsManager, AnswersMinusOneWhileTheDatabaseIsClosed)
{
    KeywordsTest::RecordedLog log;
    KeywordsManager& m = KeywordsManager::instance();
    std::set<std::string> names{"kept"};
    bool flag = true;
    struct Case
    {
        std::function<int()> call;
        std::string prefix;
    };
    const Case cases[] = {
        {[&] { return m.listKeywords(names); }, "Error getting keywords: "},
        {[&] { return m.addKeyword("k"); }, "Error adding keyword 'k': "},
        {[&] { return m.deleteKeyword("k"); }, "Error deleting keyword 'k': "},
        {[&] { return m.renameKeyword("k", "l"); }, "Error renaming keyword 'k': "},
        {[&] { return m.isKeywordUsed("k", flag); }, "Error checking if keyword has mapping 'k': "},
        {[&] { return m.keywordExists("k", flag); }, "Error checking if keyword exists 'k': "},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(c.call(), -1);
        ASSERT_FALSE(log.lines.errors.empty());
        EXPECT_EQ(log.lines.errors.back(), c.prefix + "KeywordsDatabase is not initialized\n");
    }
    EXPECT_EQ(names, std::set<std::string>{"kept"});
    EXPECT_TRUE(flag);
}

TEST(KeywordsManager, AddsDeletesAndRenamesKeywords)
{
    OpenBridge bridge;
    KeywordsTest::RecordedLog log;
    KeywordsManager& m = KeywordsManager::instance();
    int deleted = 0, renamed = 0;
    boost::signals2::scoped_connection c1 = m.keywordDeleted.connect([&] { ++deleted; });
    boost::signals2::scoped_connection c2 = m.keywordRenamed.connect([&] { ++renamed; });
    std::set<std::string> names{"stale"};
    EXPECT_EQ(m.listKeywords(names), 0);
    EXPECT_TRUE(names.empty());
    EXPECT_EQ(m.addKeyword("red"), 0);
    EXPECT_EQ(m.addKeyword("red"), 1);
    EXPECT_EQ(log.lines.infos.back(), "Trying to add keyword that already exists 'red'\n");
    EXPECT_EQ(m.addKeyword("blue"), 0);
    EXPECT_EQ(m.renameKeyword("red", "blue"), -1);
    bool exists = false;
    EXPECT_EQ(m.keywordExists("red", exists), 0);
    EXPECT_TRUE(exists);
    EXPECT_EQ(m.renameKeyword("missing", "x"), 2);
    EXPECT_EQ(log.lines.infos.back(), "Trying to rename keyword that doesn't exist:'missing'\n");
    EXPECT_EQ(m.renameKeyword("red", "crimson"), 0);
    EXPECT_EQ(renamed, 1);
    EXPECT_EQ(m.deleteKeyword("gone"), 2);
    EXPECT_EQ(log.lines.infos.back(), "Trying to delete keyword that doesn't exist:'gone'\n");
    EXPECT_EQ(deleted, 0);
    EXPECT_EQ(m.deleteKeyword("crimson"), 0);
    EXPECT_EQ(deleted, 1);
    bool used = true;
    EXPECT_EQ(m.isKeywordUsed("blue", used), 0);
    EXPECT_FALSE(used);
    EXPECT_EQ(m.listKeywords(names), 0);
    EXPECT_EQ(names, std::set<std::string>{"blue"});
}

TEST(KeywordsManager, LogsOneQuestionMarkPerUtf16UnitOutsideAscii)
{
    OpenBridge bridge;
    KeywordsTest::RecordedLog log;
    KeywordsManager& m = KeywordsManager::instance();
    ASSERT_EQ(m.addKeyword("caf\xC3\xA9"), 0);
    EXPECT_EQ(m.addKeyword("caf\xC3\xA9"), 1);
    EXPECT_EQ(log.lines.infos.back(), "Trying to add keyword that already exists 'caf?'\n");
    ASSERT_EQ(m.addKeyword("a\xF0\x9F\x99\x82"), 0); // one code point, two UTF-16 units
    EXPECT_EQ(m.addKeyword("a\xF0\x9F\x99\x82"), 1);
    EXPECT_EQ(log.lines.infos.back(), "Trying to add keyword that already exists 'a?"
                                      "?'\n");
}
