/*
 * Packs folders and files into zip archives and unpacks them again inside a fresh temporary
 * folder, checking both the results and the refusals. Python's zipfile reads the packed archives
 * back, so packing is not judged by the project's own unpacking alone. Archives to unpack come
 * from three sources: the packing functions, a Python script run by the fixture, and minizip for
 * entries whose stated size or checksum must differ from their data. Refusal tests then compare
 * what is on disk with what was there before, and several compare the reason text too. Python 3
 * and the script's folder, named by an environment variable, must be available.
 */
#include "AppServices/FolderArchive.h"
#include "cmake/testmain/ZqNotFiles.h"

#include "AppServices/TextUtilities.h"
#include "Imported/WideFileShared/WideFile.h"

#include "AppServices/tests/CommandOutput.h"
#include "Imported/WideFileShared/tests/PipeSwapper.h"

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

#include <minizip/zip.h>
#include <zlib.h>

namespace fs = std::filesystem;

namespace {

// ZQ_TEST_DATA_DIR has to be set before the tests run, since a std::string cannot be built from
// the null pointer getenv gives for an unset variable.
std::string dataScript() { return std::string(std::getenv("ZQ_TEST_DATA_DIR")) + "/archives.py"; }

// Makes the missing parent folders first, so a test can name a deep path at once; an existing file
// is replaced. The path needs a parent part, as every path from the fixture's at() has.
void writeFile(const fs::path& path, const std::string& text)
{
    fs::create_directories(path.parent_path());
    std::ofstream(path, std::ios::binary) << text;
}

std::string readFile(const fs::path& path)
{
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

// Two lower-case digits per byte, the form in which the script lists entry data: the bytes 0, 1,
// 2, 255 become "000102ff".
std::string hex(const std::string& bytes)
{
    static const char digits[] = "0123456789abcdef";
    std::string out;
    // The bytes are taken as unsigned, because a negative char shifted right would index before
    // the digit table.
    for (unsigned char c : bytes)
        out += std::string{digits[c >> 4], digits[c & 15]};
    return out;
}

// One entry as text straight from the script's listing: nothing is converted to a number, so tests
// compare with "8" or "0", and data stays in hex.
struct Entry
{
    std::string method, date, extra, comment, data;
};

// The archive as Python's zipfile reads it, by entry name.
std::map<std::string, Entry> readWithPython(const std::string& archive)
{
    std::map<std::string, Entry> entries;
    // The paths stand between single quotes for the shell, so they must not contain one
    // themselves. A script that exits with an error fails the test inside commandOutput.
    std::istringstream lines(commandOutput("python3 '" + dataScript() + "' list '" + archive + "'"));
    std::string line;
    while (std::getline(lines, line)) {
        std::vector<std::string> f;
        std::stringstream parts(line);
        std::string field;
        while (std::getline(parts, field, '\t'))
            f.push_back(field);
        // getline gives no last field when a line ends with a tab, so an entry without data
        // arrives with six fields; the empty seventh is put back here.
        if (f.size() == 6)
            f.push_back("");
        // The sixth field, f[5], is not kept. Lines with any other number of fields are passed
        // over, and a name listed twice keeps its last entry, so tests compare the map's size as
        // well.
        if (f.size() == 7)
            entries[f[0]] = {f[1], f[2], f[3], f[4], f[6]};
    }
    return entries;
}

// Empty as well for a folder that is not there.
std::vector<std::string> filesBelow(const fs::path& folder)
{
    std::vector<std::string> names;
    std::error_code ec;
    // With an error code the iterator of a missing folder starts at its end instead of throwing.
    // Folders get a trailing "/", which tells an empty folder from a file in the expected lists.
    for (const auto& e : fs::recursive_directory_iterator(folder, ec))
        names.push_back(fs::relative(e.path(), folder).string() + (e.is_directory() ? "/" : ""));
    // Directory order is unspecified; sorted by bytes, a folder comes just before its content:
    // "a/", "a/b.txt".
    std::sort(names.begin(), names.end());
    return names;
}

// One entry of an archive made with minizip. Raw entries carry deflated
// bytes made beforehand, with the size and checksum they state.
struct ZipEntry
{
    std::string name;
    std::string data;
    bool raw = false;
    // Used for raw entries only; for the others minizip works out size and checksum from the data.
    uint64_t statedSize = 0;
    uLong statedCrc = 0;
};

// Raw deflate of the given number of zero bytes, and their checksum.
ZipEntry deflatedZeros(const std::string& name, uint64_t size)
{
    // crc32 with a null buffer returns the starting value of the checksum, which the loop carries
    // on block by block.
    ZipEntry entry{name, {}, true, size, crc32(0L, Z_NULL, 0)};
    z_stream z{};
    // Negative window bits make zlib write bare deflate data without its own header and trailer,
    // as a zip entry holds it.
    EXPECT_EQ(deflateInit2(&z, Z_BEST_COMPRESSION, Z_DEFLATED, -MAX_WBITS, 8, Z_DEFAULT_STRATEGY), Z_OK);
    // One block of 1 MiB is fed again and again, so 60 MiB of input never has to be in memory at
    // once.
    const std::string zeros(1 << 20, '\0');
    std::string out(1 << 16, '\0');
    for (uint64_t left = size;;) {
        const uInt chunk = uInt(std::min<uint64_t>(left, zeros.size()));
        entry.statedCrc = crc32(entry.statedCrc, reinterpret_cast<const Bytef*>(zeros.data()), chunk);
        left -= chunk;
        z.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(zeros.data()));
        z.avail_in = chunk;
        // The last block must go in with Z_FINISH, or the stream would have no end. For 3 MiB,
        // left goes 2, 1, 0 MiB and the third block finishes; 5000 bytes finish with the first.
        const int flush = left == 0 ? Z_FINISH : Z_NO_FLUSH;
        int status = Z_OK;
        // A full output buffer may mean that more is waiting, so deflate is called again with the
        // buffer emptied. The last block also has to reach Z_STREAM_END. The input pointer is not
        // reset here, since zlib moves it on itself.
        do {
            z.next_out = reinterpret_cast<Bytef*>(out.data());
            z.avail_out = uInt(out.size());
            status = deflate(&z, flush);
            entry.data.append(out.data(), out.size() - z.avail_out);
        } while (z.avail_out == 0 || (flush == Z_FINISH && status != Z_STREAM_END));
        if (left == 0)
            break;
    }
    deflateEnd(&z);
    return entry;
}

// Returns void because the ASSERT macros need it. A failing ASSERT leaves this function only, and
// the calling test goes on.
void writeZip(const fs::path& path, const std::vector<ZipEntry>& entries)
{
    zipFile zip = zipOpen64(path.c_str(), APPEND_STATUS_CREATE);
    ASSERT_NE(zip, nullptr);
    for (const ZipEntry& e : entries) {
        zip_fileinfo info{};
        // The last two arguments are raw and zip64: raw makes minizip store the bytes unchanged,
        // and zip64 leaves room for a stated size of 4 GiB, one more than a 32-bit field can hold.
        ASSERT_EQ(zipOpenNewFileInZip2_64(zip, e.name.c_str(), &info, nullptr, 0, nullptr, 0, nullptr, Z_DEFLATED,
                                          Z_DEFAULT_COMPRESSION, e.raw ? 1 : 0, 1),
                  ZIP_OK)
            << e.name;
        if (!e.data.empty())
            ASSERT_EQ(zipWriteInFileInZip(zip, e.data.data(), unsigned(e.data.size())), ZIP_OK) << e.name;
        // A raw entry is closed with the size and checksum it is told, without a check against the
        // data. That is how an archive comes to state something untrue.
        if (e.raw)
            ASSERT_EQ(zipCloseFileInZipRaw64(zip, e.statedSize, e.statedCrc), ZIP_OK) << e.name;
        else
            ASSERT_EQ(zipCloseFileInZip(zip), ZIP_OK) << e.name;
    }
    ASSERT_EQ(zipClose(zip, nullptr), ZIP_OK);
}

// Names differ and each file holds one byte, so such an archive can break the limit on entries but
// not those on size or on repeated names.
std::vector<ZipEntry> manyEntries(int count)
{
    std::vector<ZipEntry> entries;
    for (int i = 0; i < count; ++i)
        entries.push_back({"f" + std::to_string(i) + ".txt", "x"});
    return entries;
}

// Gives each test its own folder, which QTemporaryDir deletes along with its content when the
// fixture goes.
class FolderArchiveTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_dir.isValid());
        m_root = m_dir.path().toStdString();
    }
    // The name must be relative, as an absolute one would replace the root in the join. An empty
    // name gives the root itself.
    fs::path at(const char* name) const { return m_root / name; }
    // The archives Python writes for the unpacking tests.
    void makeArchives()
    {
        fs::create_directories(at("made"));
        fs::create_directories(at("outside"));
        commandOutput("python3 '" + dataScript() + "' make '" + at("made").string() + "' '" + at("outside").string()
                      + "'");
    }

    QTemporaryDir m_dir;
    fs::path m_root;
};

} // namespace

// Runs all four combinations of the include flag and a trailing slash; the slash must not change
// the names. The empty folder must not appear in either list.
TEST_F(FolderArchiveTest, ListsFilesWithNamesRelativeToTheFolderOrItsParent)
{
    writeFile(at("rec/a.txt"), "a");
    writeFile(at("rec/colour.data/b.txt"), "b");
    fs::create_directories(at("rec/empty"));
    for (bool include : {false, true}) {
        for (const char* suffix : {"", "/"}) {
            // Both lists start with an entry, which must be gone afterwards: listing replaces
            // their content rather than adding to it.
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

// The links point to a file and a folder that do exist, so only their being links can keep them
// out of the list.
TEST_F(FolderArchiveTest, ListsRegularFilesOnlyAndFollowsNoLink)
{
    writeFile(at("rec/a.txt"), "alpha");
    writeFile(at("outside/secret.txt"), "secret");
    fs::create_symlink(at("outside/secret.txt"), at("rec/link.txt"));
    fs::create_directory_symlink(at("outside"), at("rec/linked-folder"));
    std::vector<std::u16string> files, names;
    listFilesRecursively(utf8ToUtf16(at("rec").string()), files, names, false);
    ASSERT_EQ(names.size(), 1u);
    EXPECT_EQ(WideFile::UnicodeToUtf8(names[0]), "a.txt");
}

// A round trip with binary data, an empty file, a non-ASCII folder name and a folder without
// files. With the last argument of zipFolder true, entry names start with the packed folder's own
// name.
TEST_F(FolderArchiveTest, PackedFolderReadsBackInPythonWithBackslashNames)
{
    writeFile(at("rec/a.txt"), "alpha");
    // The length is given because the text starts with a zero byte; without it the string would
    // end there and be empty.
    writeFile(at("rec/colour.data/b.bin"), std::string("\0\1\2\xff", 4));
    writeFile(at("rec/empty.txt"), "");
    writeFile(at("rec/d\xc3\xa9j\xc3\xa0/c.txt"), std::string(100000, 'x'));
    fs::create_directories(at("rec/nothing-inside"));
    ASSERT_TRUE(zipFolder(at("rec").string(), at("rec.zip").string(), true));

    const auto entries = readWithPython(at("rec.zip").string());
    const std::map<std::string, std::string> expected = {
        {"rec\\a.txt", "alpha"},
        {"rec\\colour.data\\b.bin", std::string("\0\1\2\xff", 4)},
        {"rec\\empty.txt", ""},
        {"rec\\d\xc3\xa9j\xc3\xa0\\c.txt", std::string(100000, 'x')},
    };
    // Equal sizes together with the lookups below prove that nothing else was packed, such as an
    // entry for the folder without files.
    ASSERT_EQ(entries.size(), expected.size());
    for (const auto& [name, data] : expected) {
        ASSERT_TRUE(entries.count(name)) << name;
        const Entry& e = entries.at(name);
        // 8 is the zip method number of deflate; even the empty file is expected to carry it.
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
    // An empty file does not survive the round trip: the archive lists it, but unpacking makes no
    // file for it.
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
    // The folder "missing" does not exist, and packing does not make it.
    EXPECT_FALSE(zipFolder(at("rec").string(), at("missing/rec.zip").string(), false));
}

// A single file is stored under its bare name, while the names from a folder start with the
// folder's name, as in "log\deep\book.res".
TEST_F(FolderArchiveTest, PacksAFileOrAFolderAndLeavesNoHalfArchive)
{
    writeFile(at("log/integrity.log"), "found");
    writeFile(at("log/deep/book.res"), "copy");
    writeFile(at("single.log"), "one file");
    writeFile(at("kept.zip"), "old");

    ASSERT_TRUE(zipPath(at("single.log").string(), at("single.zip").string()));
    const auto single = readWithPython(at("single.zip").string());
    ASSERT_EQ(single.size(), 1u);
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
    // Looks at the test's top folder only, where all the archives that could be written were put.
    for (const auto& entry : fs::directory_iterator(at("")))
        EXPECT_EQ(entry.path().filename().string().find(".part-"), std::string::npos) << entry.path();
}

// The second round unpacks over the files of the first, one of them changed in between, and must
// end in the same state. The folders "e/" and "f/" stay although they hold nothing.
TEST_F(FolderArchiveTest, UnpacksBothSeparatorsAndReplacesEarlierFiles)
{
    makeArchives();
    for (int round = 0; round < 2; ++round) {
        if (round == 1)
            writeFile(at("out/a/b.txt"), "changed since");
        ASSERT_TRUE(unzipArchive(at("made/mixed.zip").string(), at("out").string())) << round;
        EXPECT_EQ(filesBelow(at("out")),
                  (std::vector<std::string>{"a/", "a/b.txt", "c/", "c/d.txt", "e/", "f/", "g/", "g/h/", "g/h/i.txt"}));
        EXPECT_EQ(readFile(at("out/a/b.txt")), "slash");
        EXPECT_EQ(readFile(at("out/c/d.txt")), "backslash");
        EXPECT_EQ(readFile(at("out/g/h/i.txt")), "deep");
    }
}

// Each archive gets its own target folder, made beforehand, so a leftover can be traced to the
// archive that caused it.
TEST_F(FolderArchiveTest, BadArchivesFailAndLeaveNothingBehind)
{
    makeArchives();
    struct Case
    {
        const char* archive;
        std::vector<std::string> left; // what the unpacking leaves
    };
    const Case cases[] = {
        {"slip.zip", {}}, {"absolute.zip", {}}, {"drive.zip", {}},   {"crc.zip", {}},
        {"liar.zip", {}}, {"empty.zip", {}},    {"garbage.zip", {}}, {"no-such.zip", {}},
    };
    for (const Case& c : cases) {
        const fs::path out = at("out") / c.archive;
        fs::create_directories(out);
        EXPECT_FALSE(unzipArchive(at("made").string() + "/" + c.archive, out.string())) << c.archive;
        EXPECT_EQ(filesBelow(out), c.left) << c.archive;
    }
    EXPECT_TRUE(filesBelow(at("outside")).empty());
    // Each target is out/<archive>, so these two places lie two levels and one level above it,
    // where names with parent steps could lead.
    EXPECT_FALSE(fs::exists(at("evil.txt")));
    EXPECT_FALSE(fs::exists(at("out/evil2.txt")));
}

// The one entry unpacks to 8 MiB. Each limit in turn is lowered to 1 MiB while the other keeps its
// default, so either has to refuse by itself. The unpacking with default limits comes last,
// because the earlier checks need an empty target, and shows that the archive itself is sound.
TEST_F(FolderArchiveTest, InflationBeyondTheLimitsIsRefused)
{
    makeArchives();
    UnzipLimits small;
    small.maxEntryBytes = 1 << 20;
    EXPECT_FALSE(unzipArchive(at("made/bomb.zip").string(), at("out").string(), small));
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
    // Packed without the folder's own name, so the entry starts with "link" and meets the link of
    // that name in the target.
    ASSERT_TRUE(zipFolder(at("src").string(), at("src.zip").string(), false));
    fs::create_directories(at("outside"));
    fs::create_directories(at("out"));
    fs::create_directory_symlink(at("outside"), at("out/link"));
    EXPECT_FALSE(unzipArchive(at("src.zip").string(), at("out").string()));
    EXPECT_TRUE(filesBelow(at("outside")).empty());
}

// The byte limits are 67108864 and 268435456. The refusal messages in the next test spell out the
// same numbers, so a changed default has to be changed there too.
TEST_F(FolderArchiveTest, DefaultLimitsHoldWhatTheProgramPacks)
{
    const UnzipLimits limits;
    EXPECT_EQ(limits.maxEntries, 1024u);
    EXPECT_EQ(limits.maxEntryBytes, uint64_t(64) << 20);
    EXPECT_EQ(limits.maxTotalBytes, uint64_t(256) << 20);
}

// Archives that state or hold more than the limits, or that name one place
// twice, are refused before anything is written, with the reason; an
// earlier file in the folder stays as it was.
TEST_F(FolderArchiveTest, OversizedCrowdedAndDuplicatedArchivesAreRefusedWithTheReason)
{
    // 60 MiB stays below the 64 MiB allowed for one entry. Four of them make 240 MiB and still
    // fit; the fifth brings 300 MiB, over the 256 MiB in total, so only the total limit can refuse
    // them.
    const ZipEntry sixtyMiB = deflatedZeros("part.bin", uint64_t(60) << 20);
    // Takes the entry by value, so the costly deflated data is made once and copied under each
    // name.
    auto named = [](ZipEntry e, const std::string& name) {
        e.name = name;
        return e;
    };
    ZipEntry fourGiB = named(sixtyMiB, "zeros.bin");
    // Only the stated size grows; the data still unpacks to 60 MiB, within the limit. The refusal
    // thus has to come from what the entry states. The cast comes before the shift because 4 << 30
    // does not fit an int.
    fourGiB.statedSize = uint64_t(4) << 30;
    const std::string z = at("made").string() + "/";
    // clang-format off
    const struct { const char* archive; std::vector<ZipEntry> entries; std::string reason; } cases[] = {
        {"bomb.zip", {fourGiB}, "the entry \"zeros.bin\" unpacks to more than 67108864 bytes"},
        {"total.zip", {named(sixtyMiB, "1.bin"), named(sixtyMiB, "2.bin"), named(sixtyMiB, "3.bin"),
                       named(sixtyMiB, "4.bin"), named(sixtyMiB, "5.bin")},
         "unpacks to more than 268435456 bytes"},
        {"crowd.zip", manyEntries(20000), "holds 20000 entries, more than the 1024 allowed"},
        {"twice.zip", {{"a/b.txt", "one"}, {"a/b.txt", "two"}}, "the entry \"a/b.txt\" is there twice"},
        {"separators.zip", {{"a/b.txt", "one"}, {"a\\b.txt", "two"}}, "the entry \"a\\b.txt\" is there twice"},
        {"dots.zip", {{"a/b.txt", "one"}, {"a/./b.txt", "two"}}, "the entry \"a/./b.txt\" is there twice"},
        {"file-then-folder.zip", {{"a", "file"}, {"a/b.txt", "two"}}, "the entry \"a/b.txt\" is there twice"},
        {"folder-then-file.zip", {{"a/b.txt", "one"}, {"a", "file"}}, "the entry \"a\" is there twice"},
        {"slip-later.zip", {{"ok.txt", "fine"}, {"..\\evil.txt", "x"}}, "the entry \"..\\evil.txt\" would land outside "},
    };
    // clang-format on
    fs::create_directories(at("made"));
    for (const auto& c : cases) {
        writeZip(z + c.archive, c.entries);
        const fs::path out = at("out") / c.archive;
        // Several of the archives hold a/b.txt themselves, so an entry written before the refusal
        // would show as changed content.
        writeFile(out / "a/b.txt", "earlier");
        std::string reason;
        EXPECT_FALSE(unzipArchive(z + c.archive, out.string(), UnzipLimits(), &reason)) << c.archive;
        // Searching backwards from position 0 can match only at the start: the reason has to begin
        // with the archive's path.
        EXPECT_EQ(reason.rfind(z + c.archive, 0), 0u) << reason;
        EXPECT_NE(reason.find(c.reason), std::string::npos) << reason;
        EXPECT_EQ(filesBelow(out), (std::vector<std::string>{"a/", "a/b.txt"})) << c.archive;
        EXPECT_EQ(readFile(out / "a/b.txt"), "earlier") << c.archive;
    }
    EXPECT_FALSE(fs::exists(at("evil.txt")));
}

// Each limit is met exactly and then passed by one: 10 and 11 entries, 100 and 101 bytes in an
// entry, 100 + 100 + 50 = 250 and 251 bytes in total.
TEST_F(FolderArchiveTest, LimitsAreExactAndAFolderMayBeNamedTwice)
{
    fs::create_directories(at("made"));
    UnzipLimits ten;
    ten.maxEntries = 10;
    ten.maxEntryBytes = 100;
    ten.maxTotalBytes = 250;
    writeZip(at("made/ten.zip"), manyEntries(10));
    writeZip(at("made/eleven.zip"), manyEntries(11));
    writeZip(at("made/sizes.zip"),
             {{"a.bin", std::string(100, 'a')}, {"b.bin", std::string(100, 'b')}, {"c.bin", std::string(50, 'c')}});
    writeZip(at("made/entry.zip"), {{"a.bin", std::string(101, 'a')}});
    writeZip(at("made/total.zip"),
             {{"a.bin", std::string(100, 'a')}, {"b.bin", std::string(100, 'b')}, {"c.bin", std::string(51, 'c')}});
    // "f/" and "f\" name the same folder. Unlike a file, a folder may come again, even after a
    // file has been put into it.
    writeZip(at("made/folders.zip"), {{"f/", ""}, {"f/x.txt", "x"}, {"f\\", ""}, {"f/y.txt", "y"}});
    EXPECT_TRUE(unzipArchive(at("made/ten.zip").string(), at("ten").string(), ten));
    EXPECT_EQ(filesBelow(at("ten")).size(), 10u);
    EXPECT_FALSE(unzipArchive(at("made/eleven.zip").string(), at("eleven").string(), ten));
    EXPECT_TRUE(unzipArchive(at("made/sizes.zip").string(), at("sizes").string(), ten));
    EXPECT_EQ(readFile(at("sizes/c.bin")), std::string(50, 'c'));
    EXPECT_FALSE(unzipArchive(at("made/entry.zip").string(), at("entry").string(), ten));
    EXPECT_FALSE(unzipArchive(at("made/total.zip").string(), at("total").string(), ten));
    EXPECT_TRUE(unzipArchive(at("made/folders.zip").string(), at("folders").string()));
    EXPECT_EQ(filesBelow(at("folders")), (std::vector<std::string>{"f/", "f/x.txt", "f/y.txt"}));
    // A refused archive leaves not even the folder it would have made.
    for (const char* folder : {"eleven", "entry", "total"})
        EXPECT_FALSE(fs::exists(at(folder))) << folder;
}

// An entry that fails while it is unpacked (a bad checksum, more data than
// it states) undoes every entry unpacked before it.
TEST_F(FolderArchiveTest, AnEntryFailingLateLeavesNothingOfTheArchive)
{
    fs::create_directories(at("made"));
    ZipEntry badChecksum = deflatedZeros("deep/c.bin", 5000);
    // Flipping one bit gives a checksum that differs from the right one whatever that is.
    badChecksum.statedCrc ^= 1;
    // Both the 1000 bytes stated and the 3 MiB held are within the default limits, so the size
    // limits do not refuse this entry and the mismatch shows only on unpacking.
    ZipEntry liar = deflatedZeros("deep/d.bin", 3u << 20);
    liar.statedSize = 1000;
    const struct
    {
        const char* archive;
        ZipEntry last;
    } cases[] = {{"crc.zip", badChecksum}, {"liar.zip", liar}};
    for (const auto& c : cases) {
        // The faulty entry comes last, after one that replaces an earlier file and one that makes
        // a new folder. Undoing therefore means restoring the old content as well as removing
        // "new/" and "deep/".
        writeZip(at("made") / c.archive, {{"a/b.txt", "replaced"}, {"new/n.txt", "new"}, c.last});
        const fs::path out = at("out") / c.archive;
        writeFile(out / "a/b.txt", "earlier");
        std::string reason;
        EXPECT_FALSE(unzipArchive((at("made") / c.archive).string(), out.string(), UnzipLimits(), &reason))
            << c.archive;
        EXPECT_NE(reason.find("the entry \"" + c.last.name + "\" is damaged"), std::string::npos) << reason;
        EXPECT_EQ(filesBelow(out), (std::vector<std::string>{"a/", "a/b.txt"})) << c.archive;
        EXPECT_EQ(readFile(out / "a/b.txt"), "earlier") << c.archive;
    }
}

// An archive named by the user: a pipe, a folder or a device there is
// refused at once, by name and why, and nothing is unpacked; a link to an
// archive is unpacked as the archive.
TEST_F(FolderArchiveTest, AnArchiveThatIsNoRegularFileIsRefusedAtOnce)
{
    fs::create_directories(at("rec"));
    std::ofstream(at("rec/a.txt")) << "alpha";
    ASSERT_TRUE(zipFolder(at("rec").string(), at("rec.zip").string(), true));
    fs::create_symlink(at("rec.zip"), at("link.zip"));
    fs::create_directories(at("not"));
    // Puts success and failure into one string, so the guarded runs below can hand back the whole
    // outcome as text.
    const auto unpack = [&](const fs::path& archive) {
        std::string error;
        return unzipArchive(archive.string(), at("out").string(), UnzipLimits(), &error) ? std::string("unpacked")
                                                                                         : error;
    };
    // Runs before the link is unpacked, since each round checks that out/rec is not there and the
    // link's unpacking makes it.
    for (const auto& r : zq_test_scratch::ReadEachNotAFile(at("not"), unpack)) {
        SCOPED_TRACE(r.what);
        EXPECT_TRUE(r.run.ended) << "the archive was waited on";
        EXPECT_EQ(r.run.said, "'" + r.path.string() + "' is not a regular file");
        EXPECT_FALSE(fs::exists(at("out/rec")));
    }
    const auto linked = zq_test_scratch::RunGuarded([&] { return unpack(at("link.zip")); });
    EXPECT_TRUE(linked.ended);
    EXPECT_EQ(linked.said, "unpacked");
    EXPECT_EQ(readFile(at("out/rec/a.txt")), "alpha");
}

// An archive whose name a hostile folder keeps swapping for a pipe: each
// unpacking unpacks the archive whole or refuses the pipe as not a regular
// file, and none waits on the pipe or reads it as a damaged archive.
TEST_F(FolderArchiveTest, AnArchiveSwappedForAPipeIsUnpackedWholeOrRefusedAsNotARegularFile)
{
    fs::create_directories(at("rec"));
    std::ofstream(at("rec/a.txt")) << "alpha";
    ASSERT_TRUE(zipFolder(at("rec").string(), at("rec.zip").string(), true));
    const std::string archive = at("rec.zip").string();
    PipeSwapper swapper(archive);
    ASSERT_TRUE(swapper.ready());
    swapper.awaitFirstSwap();
    for (int i = 0; i < 500; ++i) {
        std::string error;
        // Clears the result of the attempt before, so the file read below can only come from this
        // one.
        fs::remove_all(at("out"));
        // Which outcome an attempt meets depends on timing, so both are accepted and neither is
        // counted. Any other error text, such as one about a damaged archive, fails the test.
        if (unzipArchive(archive, at("out").string(), UnzipLimits(), &error))
            EXPECT_EQ(readFile(at("out/rec/a.txt")), "alpha") << "attempt " << i;
        else
            EXPECT_EQ(error, "'" + archive + "' is not a regular file") << "attempt " << i;
    }
}
