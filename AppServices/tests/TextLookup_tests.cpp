/*
 * Checks text lookup and placeholder replacement against small string tables written to a
 * temporary folder. The fixture registers that folder as the one package, so lookups find these
 * tables and nothing installed. The expectations fix the order of the domains, the fallback to the
 * key itself and the messages logged when a replacement cannot be made.
 */
#include "AppServices/TextLookup.h"
#include "Imported/KestrixShared/Kestrix.h"
#include "TestSupport.h"

#include <gtest/gtest.h>

#include <fstream>

namespace {

class FolderPackage : public Kestrix::Packages::Package
{
public:
    // Widens the path byte by byte, which is right for ASCII paths only.
    explicit FolderPackage(const std::string& f) : m_folder(std::u16string(f.begin(), f.end())) {}
    Kestrix::FileSpec GetFolder() const override { return m_folder; }

private:
    Kestrix::FileSpec m_folder;
};

class TextLookupTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        std::filesystem::create_directories(dir.path / "Localization/en");
        // Each line holds a key, a tab and its text. SELF is translated to itself, which the
        // lookup treats like a missing entry.
        std::ofstream(dir.path / "Localization/en/Chromaplan.strings")
            << "KNOWN\tKnown text\nSELF\tSELF\nBOTH\tFrom the first domain\n";
        std::ofstream(dir.path / "Localization/en/Chromaplan_New.strings")
            << "SELF\tFrom the second domain\nNEW ONLY\tNew text\nBOTH\tnever\n";
        std::ofstream(dir.path / "Localization/en/Other.strings") << "OTHER\tOther text\n";
        ::setenv("LC_ALL", "en_US.UTF-8", 1);
        // Clearing first leaves the test folder as the only package, whatever was registered
        // before.
        Kestrix::Packages::GetInstance().Clear();
        Kestrix::Packages::GetInstance().PushPackage(new FolderPackage(dir.str()));
    }
    // Runs while the folder still exists, as the fixture's members are destroyed after it.
    void TearDown() override { Kestrix::Packages::GetInstance().Clear(); }
    TempFolder dir;
};

// A lookup that yields the key itself is tried again in Chromaplan_New, and the key is returned if
// that fails too. SELF therefore gets its text from the second domain, while BOTH stops at the
// first. KNOWN asked for in Other stays KNOWN, because the first program domain is not part of the
// retry.
TEST_F(TextLookupTest, LooksUpInTheProgramDomainThenTheSecondDomain)
{
    const struct
    {
        std::string key, domain, expected;
    } cases[] = {
        {"", "", ""},
        {"KNOWN", "", "Known text"},
        {"BOTH", "", "From the first domain"},
        {"SELF", "", "From the second domain"},
        {"NEW ONLY", "", "New text"},
        {"UNKNOWN KEY", "", "UNKNOWN KEY"},
        {"OTHER", "Other", "Other text"},
        {"NEW ONLY", "Other", "New text"}, // the retry is always the second program domain
        {"KNOWN", "Other", "KNOWN"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(localize(c.key, c.domain), c.expected) << c.key << " / " << c.domain;
    EXPECT_EQ(localizeKey("KNOWN"), "Known text");
}

TEST_F(TextLookupTest, ReplacesFirstOccurrencesAndLogsMissingPlaceholders)
{
    ScopedRecordingLogger logger;
    std::string twice = "%1 and %1";
    locReplace(twice, {"%1", "x"});
    // Only the first occurrence is replaced; the second stays in the text.
    EXPECT_EQ(twice, "x and %1");

    std::string none = "no placeholder";
    locReplace(none, {"%2", "y"});
    EXPECT_EQ(none, "no placeholder");
    ASSERT_EQ(logger.log.errors.size(), 1u);
    EXPECT_EQ(logger.log.errors[0], "key not found in locReplace(): %2\n");

    // The tables have no such key, so the key itself serves as the text to fill in.
    EXPECT_EQ(localizeReplace2("MEASURE PAGE %1 OF %2", {"%1", "3"}, {"%2", "7"}, ""), "MEASURE PAGE 3 OF 7");
    // Replacements work on the result so far: %1 becomes %2, which the second pair then turns into
    // x.
    EXPECT_EQ(localizeReplace2("%1", {"%1", "%2"}, {"%2", "x"}, ""), "x");
    // %9 does not occur, so it adds an error while the pairs after it are still applied. %2 stays,
    // as no pair names it.
    EXPECT_EQ(localizeReplace3("%1%2%3", {"%1", "a"}, {"%9", "?"}, {"%3", "c"}, ""), "a%2c");
    EXPECT_EQ(localizeReplace4("%4%3%2%1", {"%1", "1"}, {"%2", "2"}, {"%3", "3"}, {"%4", "4"}, ""), "4321");
    EXPECT_EQ(localizeReplace1("KNOWN %1", {"%1", "v"}, ""), "KNOWN v");
    // One error comes from the direct call above and one from %9.
    EXPECT_EQ(logger.log.errors.size(), 2u);
}

TEST_F(TextLookupTest, MakesPlaceholderPairsFromValues)
{
    ScopedRecordingLogger logger;
    // The largest 32-bit unsigned value would come out as -1 if it were converted as a signed int.
    EXPECT_EQ(locReplace<unsigned int>("%1", 4294967295u), Placeholder("%1", "4294967295"));
    EXPECT_EQ(locReplace<int>("%2", -12), Placeholder("%2", "-12"));
    EXPECT_EQ(locReplace<const char*>("%1", "Chart A"), Placeholder("%1", "Chart A"));
    EXPECT_EQ(locReplace<std::string>("%3", std::string("b")), Placeholder("%3", "b"));
    EXPECT_TRUE(logger.log.errors.empty());
    // No text to make: the value stays empty and the failure is logged.
    EXPECT_EQ(locReplace<const char*>("%1", nullptr), Placeholder("%1", ""));
    ASSERT_EQ(logger.log.errors.size(), 1u);
    EXPECT_EQ(logger.log.errors[0], "lexical_cast failed in locReplace()\n");
}

} // namespace
