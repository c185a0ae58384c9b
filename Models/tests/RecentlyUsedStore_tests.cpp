// The recently-used list in the settings store: the path text form, the
// "year month day" date, later entries replacing earlier ones, a store
// without the list, and entries older than a week left out when writing.
#include "Models/RecentlyUsedRegistry.h"
#include "Models/RecentlyUsedStore.h"

#include <QCoreApplication>
#include <QSettings>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <boost/signals2/connection.hpp>

#include <cstdint>
#include <vector>

namespace {

// The raw texts of one list entry as they lie in the settings. The pointers own nothing, so the
// tests fill them from string literals.
struct StoredEntry
{
    const char* classText;
    const char* itemText;
    const char* date;
};

// Gives each test its own INI folder. The registry is one object for the whole process, so it is
// emptied and its clock replaced at both ends; otherwise entries or the fixed date would reach the
// next test.
class RecentlyUsedStoreTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // A failed assertion here keeps the test body from running, so nothing is written when
        // there is no temporary folder.
        ASSERT_TRUE(m_dir.isValid());
        // A QSettings made without arguments finds its file from these names, the default format
        // and the path below, so all of them are set before the first one is made.
        QCoreApplication::setOrganizationName("Vantrel");
        QCoreApplication::setApplicationName("Chromaplan");
        QSettings::setDefaultFormat(QSettings::IniFormat);
        QSettings::setPath(QSettings::IniFormat, QSettings::UserScope, m_dir.path());
        RecentlyUsedRegistry::instance().entries().clear();
        // Today is fixed at 10 May 2026; the ages in the tests count back from it.
        RecentlyUsedRegistry::instance().setClock([] { return Keywords::DateTime(2026, 5, 10, 3600); });
    }
    void TearDown() override
    {
        RecentlyUsedRegistry::instance().entries().clear();
        RecentlyUsedRegistry::instance().setClock(RecentlyUsedRegistry::Clock());
    }
    // Writes the list straight through QSettings, not with saveRecentlyUsed(), so the reading
    // tests do not lean on the writer. No size is passed: QSettings takes it from the highest
    // index set, and an empty vector stores a size of 0.
    static void store(const std::vector<StoredEntry>& entries)
    {
        QSettings s;
        s.beginWriteArray("Used");
        for (int i = 0; i < int(entries.size()); ++i) {
            s.setArrayIndex(i);
            s.setValue("Class", QString::fromUtf8(entries[size_t(i)].classText));
            s.setValue("Item", QString::fromUtf8(entries[size_t(i)].itemText));
            s.setValue("Date", QString::fromUtf8(entries[size_t(i)].date));
        }
        s.endArray();
    }

private:
    QTemporaryDir m_dir;
};

using Path = Keywords::ObjectKeyPath;

// The cases show the text form: ^0 parts two levels of a path, ^1 stands for ^, ^2 for #, and #
// stands before a digit, so "Strategy^0#1" reads as "Strategy" and "1". An unknown ^9, a # with
// the letter after it and a ^ at the end vanish. A date that breaks off keeps the numbers read so
// far, and one that does not begin with a number gives 0 0 0.
TEST_F(RecentlyUsedStoreTest, ReadsEveryStoredEntryWithItsDay)
{
    struct Case
    {
        StoredEntry stored;
        Path classPath;
        Path objectPath;
        std::uint32_t year, month, day;
    };
    // clang-format off
    const Case cases[] = {
        {{"Profile",     "FOGRA#3#9",       "2026 5 9"},  {"Profile"},     {"FOGRA39"},      2026, 5, 9},
        {{"Strategy^0#1", "a^0b",           "2026 5 3"},  {"Strategy", "1"}, {"a", "b"},      2026, 5, 3},
        {{"Ink",         "x^2y^1z",         "2025 12 31"}, {"Ink"},        {"x#y^z"},        2025, 12, 31},
        {{"",            "dropped^9and#x^", "2026 5"},    {""},            {"droppedand"},   2026, 5, 0},
        {{"Layout",      "m\xC3\xBCller",   ""},          {"Layout"},      {"m\xC3\xBCller"}, 0, 0, 0},
        {{"Layout",      "bad date",        "x 5 1"},     {"Layout"},      {"bad date"},     0, 0, 0},
    };
    // clang-format on
    std::vector<StoredEntry> stored;
    for (const Case& c : cases)
        stored.push_back(c.stored);
    store(stored);

    int changes = 0;
    boost::signals2::scoped_connection watch = RecentlyUsedRegistry::instance().changed.connect([&] { ++changes; });
    // This entry is not in the store. Loading has to drop it, or the size compared below would be
    // one too high.
    RecentlyUsedRegistry::instance().entries()[Keywords::ObjectKey(Path{"Old"}, Path{"gone"})] =
        Keywords::DateTime(2026, 5, 10, 0);
    loadRecentlyUsed();
    EXPECT_EQ(changes, 0);

    const RecentlyUsedRegistry::Entries& entries = RecentlyUsedRegistry::instance().entries();
    ASSERT_EQ(entries.size(), std::size(cases));
    for (const Case& c : cases) {
        const auto found = entries.find(Keywords::ObjectKey(c.classPath, c.objectPath));
        ASSERT_NE(found, entries.end()) << c.stored.classText << " / " << c.stored.itemText;
        EXPECT_FALSE(found->second.isNull());
        EXPECT_EQ(found->second.year(), c.year) << c.stored.itemText;
        EXPECT_EQ(found->second.month(), c.month) << c.stored.itemText;
        EXPECT_EQ(found->second.day(), c.day) << c.stored.itemText;
        EXPECT_EQ(found->second.secondsOfDay(), 0u);
    }
    // Within the week counts, a day that is no date never does.
    EXPECT_TRUE(RecentlyUsedRegistry::instance().isRecentlyUsed(Keywords::ObjectKey(Path{"Profile"}, Path{"FOGRA39"})));
    // 3 May is exactly seven days before the fixed today and still counts.
    EXPECT_TRUE(
        RecentlyUsedRegistry::instance().isRecentlyUsed(Keywords::ObjectKey(Path{"Strategy", "1"}, Path{"a", "b"})));
    EXPECT_FALSE(RecentlyUsedRegistry::instance().isRecentlyUsed(Keywords::ObjectKey(Path{"Ink"}, Path{"x#y^z"})));
    EXPECT_FALSE(RecentlyUsedRegistry::instance().isRecentlyUsed(Keywords::ObjectKey(Path{""}, Path{"droppedand"})));
}

// P comes twice with Q in between, so three stored entries give two keys, and P ends with 5 April,
// not 2 January.
TEST_F(RecentlyUsedStoreTest, ALaterEntryOfTheSameKeyReplacesAnEarlierOne)
{
    store({{"Profile", "P", "2026 1 2"}, {"Profile", "Q", "2026 1 3"}, {"Profile", "P", "2026 4 5"}});
    loadRecentlyUsed();
    const auto& entries = RecentlyUsedRegistry::instance().entries();
    ASSERT_EQ(entries.size(), 2u);
    const auto p = entries.find(Keywords::ObjectKey(Path{"Profile"}, Path{"P"}));
    ASSERT_NE(p, entries.end());
    EXPECT_EQ(p->second.month(), 4u);
    EXPECT_EQ(p->second.day(), 5u);
}

// The entry put in first must not outlive a load that finds no array at all.
TEST_F(RecentlyUsedStoreTest, AStoreWithoutTheListLeavesTheRegistryEmpty)
{
    RecentlyUsedRegistry::instance().entries()[Keywords::ObjectKey(Path{"Profile"}, Path{"P"})] =
        Keywords::DateTime(2026, 5, 10, 0);
    loadRecentlyUsed();
    EXPECT_TRUE(RecentlyUsedRegistry::instance().entries().empty());
    // An empty list the same.
    store({});
    loadRecentlyUsed();
    EXPECT_TRUE(RecentlyUsedRegistry::instance().entries().empty());
}

TEST_F(RecentlyUsedStoreTest, WritesEntriesInKeyOrderAndDropsThoseOlderThanAWeek)
{
    // The clock says 2026-05-10.
    auto& entries = RecentlyUsedRegistry::instance().entries();
    // Whole days are compared: 3 May is seven days back and is kept, 2 May is eight and is left
    // out.
    entries[Keywords::ObjectKey(Path{"Profile"}, Path{"seven days"})] = Keywords::DateTime(2026, 5, 3, 7000);
    entries[Keywords::ObjectKey(Path{"Profile"}, Path{"eight days"})] = Keywords::DateTime(2026, 5, 2, 0);
    // Put in last but written first, since "Ink" sorts before "Profile".
    entries[Keywords::ObjectKey(Path{"Ink", "#^2"}, Path{"x#y^z", "b"})] = Keywords::DateTime(2026, 5, 10, 0);
    saveRecentlyUsed();

    QSettings s;
    ASSERT_EQ(s.beginReadArray("Used"), 2);
    s.setArrayIndex(0);
    // The second level "#^2" turns into ^2 for #, ^1 for ^ and #2 for the digit, after the ^0 that
    // parts the levels.
    EXPECT_EQ(s.value("Class").toString(), "Ink^0^2^1#2");
    EXPECT_EQ(s.value("Item").toString(), "x^2y^1z^0b");
    EXPECT_EQ(s.value("Date").toString(), "2026 5 10");
    s.setArrayIndex(1);
    EXPECT_EQ(s.value("Class").toString(), "Profile");
    EXPECT_EQ(s.value("Item").toString(), "seven days");
    EXPECT_EQ(s.value("Date").toString(), "2026 5 3");
    s.endArray();

    // What was written reads back as it was, but for the time of day.
    const RecentlyUsedRegistry::Entries before = entries;
    // entries refers to the registry's own map, so from here it shows the loaded state, while
    // before is a copy taken ahead of it.
    loadRecentlyUsed();
    ASSERT_EQ(entries.size(), 2u);
    EXPECT_EQ(entries.count(Keywords::ObjectKey(Path{"Ink", "#^2"}, Path{"x#y^z", "b"})), 1u);
    EXPECT_EQ(entries.at(Keywords::ObjectKey(Path{"Profile"}, Path{"seven days"})).day(), 3u);
    // Saving leaves the eight-day-old entry out of the file but not out of the registry, which
    // still held three.
    EXPECT_EQ(before.size(), 3u);
}

// The registry is empty while the store holds two entries. Saving has to write the size 0, or the
// old two would be read back.
TEST_F(RecentlyUsedStoreTest, WritingAnEmptyListShortensAnEarlierLongerOne)
{
    store({{"Profile", "P", "2026 5 9"}, {"Profile", "Q", "2026 5 9"}});
    saveRecentlyUsed();
    QSettings s;
    EXPECT_EQ(s.beginReadArray("Used"), 0);
    s.endArray();
    loadRecentlyUsed();
    EXPECT_TRUE(RecentlyUsedRegistry::instance().entries().empty());
}

} // namespace
