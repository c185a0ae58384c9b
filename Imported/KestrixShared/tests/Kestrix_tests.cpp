#include "Imported/KestrixShared/Kestrix.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <sys/stat.h>
#include <unistd.h>

namespace fs = std::filesystem;

namespace {

class FolderPackage : public Kestrix::Packages::Package
{
public:
    explicit FolderPackage(std::u16string f) : m_folder(std::move(f)) {}
    Kestrix::FileSpec GetFolder() const override { return Kestrix::FileSpec(m_folder); }

private:
    std::u16string m_folder;
};

std::u16string u16(const std::string& s) { return std::u16string(s.begin(), s.end()); }

class KestrixTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        dir = fs::temp_directory_path() / ("kestrix-" + std::to_string(::getpid()));
        fs::remove_all(dir);
        fs::create_directories(dir);
        Kestrix::Packages::GetInstance().Clear();
    }
    void TearDown() override
    {
        Kestrix::Packages::GetInstance().Clear();
        ::unsetenv("LC_ALL");
        fs::remove_all(dir);
    }
    fs::path dir;
};

TEST_F(KestrixTest, LooksKeysUpInThePackagesCataloguesAndFallsBackToTheKey)
{
    EXPECT_EQ(Kestrix::Localization::GetString("HELLO", "Test", ""), u"HELLO");
    Kestrix::Packages::GetInstance().PushPackage(new FolderPackage(u16(ZQ_TEST_DATA_DIR "/pkg")));
    ::setenv("LC_ALL", "en_GB.UTF-8", 1);
    Kestrix::Localization::Reload();
    EXPECT_EQ(Kestrix::Localization::GetString("HELLO", "Test", ""), u"Hello, world.");
    EXPECT_EQ(Kestrix::Localization::GetString("TWO LINES", "Test", ""), u"first\nsecond");
    // A key with a line break is written escaped, on one line of the file.
    EXPECT_EQ(Kestrix::Localization::GetString("FIRST LINE\nSECOND LINE", "Test", ""), u"A key on two lines");
    EXPECT_EQ(Kestrix::Localization::GetString("UNKNOWN KEY", "Test", ""), u"UNKNOWN KEY");
    // A backslash that ends the line stays; an escaped one is one backslash.
    EXPECT_EQ(Kestrix::Localization::GetString("TRAILING", "Test", ""), u"ends with \\");
    EXPECT_EQ(Kestrix::Localization::GetString("ESCAPED", "Test", ""), u"a\\b\tc");
    EXPECT_EQ(Kestrix::Localization::GetString("HELLO", "OtherDomain", ""), u"HELLO");

    // Another language first, English for what it lacks.
    ::setenv("LC_ALL", "de_DE.UTF-8", 1);
    Kestrix::Localization::Reload();
    EXPECT_EQ(Kestrix::Localization::GetString("HELLO", "Test", ""), u"Hallo, Welt.");
    EXPECT_EQ(Kestrix::Localization::GetString("TWO LINES", "Test", ""), u"first\nsecond");
}

TEST_F(KestrixTest, FileSpecificationsAddressEntriesOfExistingFoldersOnly)
{
    Kestrix::FileSpec folder(u16(dir.string()));
    EXPECT_TRUE(folder.IsFolder());
    Kestrix::FileSpec entry = folder;
    EXPECT_TRUE(entry.ToEntry(u"Resources", false));
    EXPECT_EQ(entry.Path(), u16((dir / "Resources").string()));
    EXPECT_FALSE(entry.ToEntry(u"below", false)); // Resources does not exist
    Kestrix::FileSpec made = folder;
    EXPECT_TRUE(made.ToEntry(u"made", true));
    EXPECT_TRUE(made.IsFolder());

    char16_t small[4];
    EXPECT_FALSE(folder.GetFullPath(small, 4));
    char16_t big[4096];
    ASSERT_TRUE(folder.GetFullPath(big, 4096));
    EXPECT_EQ(std::u16string(big), folder.Path());
    EXPECT_FALSE(Kestrix::FileSpec().GetFullPath(big, 4096));
}

TEST_F(KestrixTest, CreatesOwnerOnlyFilesAndAppendsWrites)
{
    Kestrix::FileSpec file(u16(dir.string()));
    ASSERT_TRUE(file.ToFile(u"log.txt"));
    ASSERT_TRUE(Kestrix::FileSpecFunctions::CreateFile(file, Kestrix::FourCharCode("TEXT")));
    EXPECT_FALSE(Kestrix::FileSpecFunctions::CreateFile(file, Kestrix::FourCharCode("TEXT")));
    struct stat st
    {};
    ASSERT_EQ(::stat((dir / "log.txt").c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0600u);
    for (int run = 0; run < 2; ++run) {
        Kestrix::FileIO io(file);
        EXPECT_FALSE(io.IsOpen());
        ASSERT_TRUE(io.Open(3, 17, 0));
        EXPECT_TRUE(io.Write("ab\n", 3));
    }
    EXPECT_EQ(fs::file_size(dir / "log.txt"), 6u);
    Kestrix::FileSpec missingFolder(u16((dir / "nope").string()));
    EXPECT_FALSE(missingFolder.ToFile(u"x"));
    EXPECT_FALSE(missingFolder.IsValid());
}

TEST_F(KestrixTest, FindsTheApplicationAndDocumentsFolders)
{
    Kestrix::FileSpec app;
    ASSERT_TRUE(Kestrix::FileSupport::GetApplicationFolder(app));
    EXPECT_TRUE(app.IsFolder());
    Kestrix::FileSupport::OverrideApplicationFolder(std::u16string());
    EXPECT_FALSE(Kestrix::FileSupport::GetApplicationFolder(app));
    Kestrix::FileSupport::OverrideApplicationFolder(std::nullopt);

    ::setenv("XDG_DOCUMENTS_DIR", (dir / "docs").c_str(), 1);
    Kestrix::FileSpec docs;
    ASSERT_TRUE(Kestrix::FileSupport::GetPredefinedFolder(Kestrix::FourCharCode("docs"), true, docs));
    EXPECT_TRUE(docs.IsFolder());
    ::unsetenv("XDG_DOCUMENTS_DIR");
    EXPECT_FALSE(Kestrix::FileSupport::GetPredefinedFolder(Kestrix::FourCharCode("temp"), true, docs));
}

TEST_F(KestrixTest, WritesIso8601TimeAndConvertsUtf16)
{
    char buffer[2048];
    ASSERT_TRUE(Kestrix::ISO8601Support::CurrentTime(buffer, sizeof buffer));
    // Shape "YYYY-MM-DDThh:mm:ss.mmm+hh:mm": 'd' is a digit, other characters literal.
    const std::string shape = "dddd-dd-ddTdd:dd:dd.ddd+dd:dd";
    const std::string got = buffer;
    ASSERT_EQ(got.size(), shape.size()) << got;
    for (std::size_t i = 0; i < shape.size(); ++i) {
        if (shape[i] == 'd')
            EXPECT_TRUE(got[i] >= '0' && got[i] <= '9') << got;
        else if (shape[i] == '+')
            EXPECT_TRUE(got[i] == '+' || got[i] == '-') << got;
        else
            EXPECT_EQ(got[i], shape[i]) << got;
    }
    EXPECT_FALSE(Kestrix::ISO8601Support::CurrentTime(buffer, 10));

    const char16_t text[] = u"caf\u00E9";
    EXPECT_EQ(Kestrix::Uni16CharGetLength(text), 4u);
    char out[16];
    EXPECT_EQ(Kestrix::Uni16CharToUTF8(text, out, sizeof out), 5u);
    EXPECT_STREQ(out, "caf\xC3\xA9");
    char cut[5];
    EXPECT_EQ(Kestrix::Uni16CharToUTF8(text, cut, sizeof cut), 3u); // never half a character
}

} // namespace
