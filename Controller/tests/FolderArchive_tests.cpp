/*
 * Packs and unpacks zip archives in a temporary folder and checks the results from outside the
 * code under test. What the packer writes is listed by a Python script, and what the unpacker
 * reads is mostly archives made by that same script, so a mistake shared by packer and unpacker
 * can't cancel out. File contents travel from the script as hex text in tab-separated lines, which
 * become a map by entry name. The refusal tests also look at what is left on disk, inside and
 * outside the target folder.
 */
#include "Controller/FolderArchive.h"

#include "AppServices/TextUtilities.h"
#include "Imported/WideFileShared/WideFile.h"

#include "Controller/tests/CommandOutput.h"

#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <sstream>

namespace fs = std::filesystem;

namespace {

// ZQ_TEST_DATA_DIR must be set before the tests run, because a std::string can't be built from the
// null pointer getenv returns for an unset variable.
std::string dataScript() { return std::string(std::getenv("ZQ_TEST_DATA_DIR")) + "/archives.py"; }

void writeFile(const fs::path& path, const std::string& text)
{
    // An ofstream doesn't create missing folders, so they are made first. The temporary stream on
    // the next line closes at the end of its statement, so the file is complete on return.
    fs::create_directories(path.parent_path());
    std::ofstream(path, std::ios::binary) << text;
}

std::string readFile(const fs::path& path)
{
    // A missing file reads as an empty string, so tests that must tell missing from empty ask
    // fs::exists instead.
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

std::string hex(const std::string& bytes)
{
    static const char digits[] = "0123456789abcdef";
    std::string out;
    // Through a signed char, byte 0xff would be -1 and c >> 4 a negative index. Unsigned, it gives
    // 15 and 15, hence "ff".
    for (unsigned char c : bytes)
        out += std::string{digits[c >> 4], digits[c & 15]};
    return out;
}

struct Entry
{
    // All fields stay text as the script prints them; data is in hex, so zero bytes, tabs and line
    // ends can't break a line.
    std::string method, date, extra, comment, data;
};

// The archive as Python's zipfile reads it, by entry name.
std::map<std::string, Entry> readWithPython(const std::string& archive)
{
    std::map<std::string, Entry> entries;
    std::istringstream lines(commandOutput("python3 '" + dataScript() + "' list '" + archive + "'"));
    std::string line;
    while (std::getline(lines, line)) {
        std::vector<std::string> f;
        std::stringstream parts(line);
        std::string field;
        while (std::getline(parts, field, '\t'))
            f.push_back(field);
        // getline yields no last field after a trailing tab, so an entry with empty data arrives
        // as six fields. The seventh is put back here; without it, empty files would be missing
        // from the map.
        if (f.size() == 6)
            f.push_back("");
        // Lines of another shape are dropped, and f[5] is not kept. Of two entries with one name
        // the later wins, so the map's size counts distinct names.
        if (f.size() == 7)
            entries[f[0]] = {f[1], f[2], f[3], f[4], f[6]};
    }
    return entries;
}

std::vector<std::string> filesBelow(const fs::path& folder)
{
    std::vector<std::string> names;
    // The iterator throws if the folder doesn't exist, so callers need it present even when they
    // expect an empty list. It doesn't descend into linked folders.
    for (const auto& e : fs::recursive_directory_iterator(folder))
        names.push_back(fs::relative(e.path(), folder).string() + (e.is_directory() ? "/" : ""));
    std::sort(names.begin(), names.end());
    return names;
}

class FolderArchiveTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // A fatal failure in SetUp makes googletest skip the test body, so no test works without
        // its own folder.
        ASSERT_TRUE(m_dir.isValid());
        m_root = m_dir.path().toStdString();
    }
    fs::path at(const char* name) const { return m_root / name; }
    // The archives Python writes for the unpacking tests.
    void makeArchives()
    {
        // Both folders must exist afterwards whatever the script writes, since tests list
        // "outside" to show that nothing landed there.
        fs::create_directories(at("made"));
        fs::create_directories(at("outside"));
        commandOutput("python3 '" + dataScript() + "' make '" + at("made").string() + "' '" + at("outside").string()
                      + "'");
    }

    QTemporaryDir m_dir;
    fs::path m_root;
};

} // namespace

TEST_F(FolderArchiveTest, ListsFilesWithNamesRelativeToTheFolderOrItsParent)
{
    writeFile(at("rec/a.txt"), "a");
    writeFile(at("rec/colour.data/b.txt"), "b");
    fs::create_directories(at("rec/empty"));
    for (bool include : {false, true}) {
        for (const char* suffix : {"", "/"}) {
            // The stale elements show that both lists are cleared first: with them kept, the sizes
            // would be 3 instead of 2.
            std::vector<std::u16string> files{u"stale"}, names{u"stale"};
            listFilesRecursively(utf8ToUtf16(at("rec").string() + suffix), files, names, include);
            std::vector<std::string> got;
            for (const auto& n : names)
                got.push_back(WideFile::UnicodeToUtf8(n));
            std::sort(got.begin(), got.end());
            const std::vector<std::string> expected =
                include ? std::vector<std::string>{"rec/a.txt", "rec/colour.data/b.txt"}
                        : std::vector<std::string>{"a.txt", "colour.data/b.txt"};
            EXPECT_EQ(got, expected) << include << suffix;
            EXPECT_EQ(files.size(), 2u);
        }
    }
}

TEST_F(FolderArchiveTest, PackedFolderReadsBackInPythonWithBackslashNames)
{
    writeFile(at("rec/a.txt"), "alpha");
    // The length is given because the text starts with a zero byte; built from the bare literal,
    // the string would be empty.
    writeFile(at("rec/colour.data/b.bin"), std::string("\0\1\2\xff", 4));
    writeFile(at("rec/empty.txt"), "");
    writeFile(at("rec/d\xc3\xa9j\xc3\xa0/c.txt"), std::string(100000, 'x'));
    // An empty folder gets no entry of its own: the four files make up the whole expected map.
    fs::create_directories(at("rec/nothing-inside"));
    ASSERT_TRUE(zipFolder(at("rec").string(), at("rec.zip").string(), true));

    const auto entries = readWithPython(at("rec.zip").string());
    const std::map<std::string, std::string> expected = {
        {"rec\\a.txt", "alpha"},
        {"rec\\colour.data\\b.bin", std::string("\0\1\2\xff", 4)},
        {"rec\\empty.txt", ""},
        {"rec\\d\xc3\xa9j\xc3\xa0\\c.txt", std::string(100000, 'x')},
    };
    ASSERT_EQ(entries.size(), expected.size());
    for (const auto& [name, data] : expected) {
        ASSERT_TRUE(entries.count(name)) << name;
        const Entry& e = entries.at(name);
        // Method 8 is deflate in the zip format, and it is expected even for the empty file.
        EXPECT_EQ(e.method, "8") << name;
        EXPECT_EQ(e.extra, "0") << name;
        EXPECT_EQ(e.comment, "0") << name;
        EXPECT_EQ(e.data, hex(data)) << name;
    }

    // And back: the same files, folder names whole.
    ASSERT_TRUE(unzipArchive(at("rec.zip").string(), at("out").string()));
    EXPECT_EQ(readFile(at("out/rec/a.txt")), "alpha");
    EXPECT_EQ(readFile(at("out/rec/colour.data/b.bin")), std::string("\0\1\2\xff", 4));
    EXPECT_EQ(readFile(at("out/rec/d\xc3\xa9j\xc3\xa0/c.txt")), std::string(100000, 'x'));
    // The archive holds an entry for the empty file, yet unpacking creates no file for it.
    EXPECT_FALSE(fs::exists(at("out/rec/empty.txt")));
    EXPECT_TRUE(fs::is_directory(at("out/rec")));
}

TEST_F(FolderArchiveTest, EmptyFolderGivesAnArchiveWithoutEntries)
{
    fs::create_directories(at("nothing"));
    ASSERT_TRUE(zipFolder(at("nothing").string(), at("nothing.zip").string(), false));
    EXPECT_TRUE(readWithPython(at("nothing.zip").string()).empty());
    // Unpacking an archive without entries reports failure.
    EXPECT_FALSE(unzipArchive(at("nothing.zip").string(), at("out").string()));
}

TEST_F(FolderArchiveTest, PackingReplacesAnExistingArchiveAndFailsOnAnUnwritablePlace)
{
    writeFile(at("rec/a.txt"), "a");
    writeFile(at("rec.zip"), std::string(5000, 'z'));
    ASSERT_TRUE(zipFolder(at("rec").string(), at("rec.zip").string(), false));
    EXPECT_EQ(readWithPython(at("rec.zip").string()).size(), 1u);
    // The folder for the archive must already exist; packing doesn't create it.
    EXPECT_FALSE(zipFolder(at("rec").string(), at("missing/rec.zip").string(), false));
}

TEST_F(FolderArchiveTest, PacksAFileOrAFolderAndLeavesNoHalfArchive)
{
    writeFile(at("log/integrity.log"), "found");
    writeFile(at("log/deep/book.res"), "copy");
    writeFile(at("single.log"), "one file");
    writeFile(at("kept.zip"), "old");

    ASSERT_TRUE(zipPath(at("single.log").string(), at("single.zip").string()));
    const auto single = readWithPython(at("single.zip").string());
    ASSERT_EQ(single.size(), 1u);
    // A single file is stored under its bare name, while a folder's entries below begin with the
    // folder's own name.
    EXPECT_EQ(single.begin()->first, "single.log");
    EXPECT_EQ(single.begin()->second.data, hex("one file"));

    ASSERT_TRUE(zipPath(at("log").string(), at("log.zip").string()));
    const auto folder = readWithPython(at("log.zip").string());
    EXPECT_EQ(folder.size(), 2u);
    EXPECT_TRUE(folder.count("log\\integrity.log"));
    EXPECT_TRUE(folder.count("log\\deep\\book.res"));

    // Nothing to pack, or nowhere to write: the old archive stays, no
    // temporary file is left.
    EXPECT_FALSE(zipPath(at("absent").string(), at("kept.zip").string()));
    EXPECT_FALSE(zipPath(at("single.log").string(), at("missing/kept.zip").string()));
    EXPECT_EQ(readFile(at("kept.zip")), "old");
    // This looks at the top folder, where the archives were written, for names with the mark of a
    // temporary file.
    for (const auto& entry : fs::directory_iterator(at("")))
        EXPECT_EQ(entry.path().filename().string().find(".part-"), std::string::npos) << entry.path();
}

TEST_F(FolderArchiveTest, UnpacksBothSeparatorsAndReplacesEarlierFiles)
{
    makeArchives();
    // The second round unpacks over the first one's result, with one file altered, and must end in
    // the same state.
    for (int round = 0; round < 2; ++round) {
        if (round == 1)
            writeFile(at("out/a/b.txt"), "changed since");
        ASSERT_TRUE(unzipArchive(at("made/mixed.zip").string(), at("out").string())) << round;
        // The folders e/ and f/ hold nothing, so folders without files are created too.
        EXPECT_EQ(filesBelow(at("out")),
                  (std::vector<std::string>{"a/", "a/b.txt", "c/", "c/d.txt", "e/", "f/", "g/", "g/h/", "g/h/i.txt"}));
        EXPECT_EQ(readFile(at("out/a/b.txt")), "slash");
        EXPECT_EQ(readFile(at("out/c/d.txt")), "backslash");
        EXPECT_EQ(readFile(at("out/g/h/i.txt")), "deep");
    }
}

TEST_F(FolderArchiveTest, BadArchivesFailAndLeaveNothingBehind)
{
    makeArchives();
    struct Case
    {
        const char* archive;
        std::vector<std::string> left; // what the unpacking may leave
    };
    // In the first two cases ok.txt stays although the call fails: a failure doesn't undo entries
    // already unpacked. The other cases must leave an empty folder.
    const Case cases[] = {
        {"slip.zip", {"ok.txt"}}, {"absolute.zip", {"ok.txt"}}, {"drive.zip", {}},   {"crc.zip", {}}, {"liar.zip", {}},
        {"empty.zip", {}},        {"garbage.zip", {}},          {"no-such.zip", {}},
    };
    for (const Case& c : cases) {
        const fs::path out = at("out") / c.archive;
        fs::create_directories(out);
        EXPECT_FALSE(unzipArchive(at("made").string() + "/" + c.archive, out.string())) << c.archive;
        EXPECT_EQ(filesBelow(out), c.left) << c.archive;
    }
    EXPECT_TRUE(filesBelow(at("outside")).empty());
    // With out/slip.zip as target, out/evil2.txt lies one level above it and evil.txt two levels
    // above.
    EXPECT_FALSE(fs::exists(at("evil.txt")));
    EXPECT_FALSE(fs::exists(at("out/evil2.txt")));
}

TEST_F(FolderArchiveTest, InflationBeyondTheLimitsIsRefused)
{
    makeArchives();
    UnzipLimits small;
    // The limit is 1,048,576 bytes against 8,388,608 unpacked. Each of the two limits is lowered
    // alone, so each must refuse the archive by itself.
    small.maxEntryBytes = 1 << 20;
    EXPECT_FALSE(unzipArchive(at("made/bomb.zip").string(), at("out").string(), small));
    // Nothing in this test creates "out", and filesBelow throws on a missing folder, so the
    // refused call is expected to have made it.
    EXPECT_TRUE(filesBelow(at("out")).empty());
    UnzipLimits total;
    total.maxTotalBytes = 1 << 20;
    EXPECT_FALSE(unzipArchive(at("made/bomb.zip").string(), at("out").string(), total));
    EXPECT_TRUE(filesBelow(at("out")).empty());
    ASSERT_TRUE(unzipArchive(at("made/bomb.zip").string(), at("out").string()));
    EXPECT_EQ(fs::file_size(at("out/zeros.bin")), 8u << 20);
}

TEST_F(FolderArchiveTest, NeverWritesThroughALinkOutOfTheTarget)
{
    writeFile(at("src/link/x.txt"), "x");
    ASSERT_TRUE(zipFolder(at("src").string(), at("src.zip").string(), false));
    fs::create_directories(at("outside"));
    fs::create_directories(at("out"));
    // The archive's entry link/x.txt now leads through this link, so a plain write would end up as
    // outside/x.txt.
    fs::create_directory_symlink(at("outside"), at("out/link"));
    EXPECT_FALSE(unzipArchive(at("src.zip").string(), at("out").string()));
    EXPECT_TRUE(filesBelow(at("outside")).empty());
}
