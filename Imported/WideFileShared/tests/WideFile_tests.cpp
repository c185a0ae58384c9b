/*
 * Checks the conversions between UTF-8 and UTF-16, the file helpers that take UTF-8 names, and the
 * replacing of a file in one step. The tests that write to disk work in a temporary folder named
 * after the process id, which they clear first and remove at the end. What a write left behind is
 * read back with slurp, and the folder is then listed to show that no temporary stayed. Where a
 * test needs another process it forks, and the child reports by its exit status, 0 meaning that it
 * went as expected.
 */
#include "Imported/WideFileShared/WideFile.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <csignal>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>
#include <iterator>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace {

// One text in both encodings, so that a single row checks both directions.
struct Utf8Case
{
    std::string utf8;
    std::u16string utf16;
};

TEST(WideFile, ConvertsBetweenUtf8AndUtf16BothWays)
{
    // The rows cover UTF-8 lengths of one to four bytes. The last, U+1F600, takes two UTF-16
    // units, D83D DE00.
    const Utf8Case cases[] = {
        {"", u""},
        {"abc", u"abc"},
        {"\xC3\xA9", u"\u00E9"},
        {"\xE2\x82\xAC", u"\u20AC"},
        {"\xF0\x9F\x98\x80", u"\U0001F600"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(WideFile::Utf8ToUnicode(c.utf8), c.utf16) << c.utf8;
        EXPECT_EQ(WideFile::UnicodeToUtf8(c.utf16), c.utf8) << c.utf8;
    }
}

TEST(WideFile, ReplacesMalformedSequencesInsteadOfFailing)
{
    // Lone continuation byte, truncated sequence, overlong form, encoded surrogate.
    EXPECT_EQ(WideFile::Utf8ToUnicode("a\x80z"), u"a\uFFFDz");
    // A bad sequence gives one U+FFFD for each of its bytes here: two for the cut E2 82, two for
    // C0 AF, three for ED A0 80.
    EXPECT_EQ(WideFile::Utf8ToUnicode("a\xE2\x82"), u"a\uFFFD\uFFFD");
    EXPECT_EQ(WideFile::Utf8ToUnicode("\xC0\xAF"), u"\uFFFD\uFFFD");
    EXPECT_EQ(WideFile::Utf8ToUnicode("\xED\xA0\x80"), u"\uFFFD\uFFFD\uFFFD");
    // The closing 0 ends the text. D800 is followed by 'y' and not by a low surrogate, so it comes
    // out as EF BF BD, the UTF-8 form of U+FFFD.
    const char16_t lone[] = {u'x', 0xD800, u'y', 0};
    EXPECT_EQ(WideFile::UnicodeToUtf8(lone), "x\xEF\xBF\xBDy");
}

TEST(WideFile, ReadsEnvironmentAndMakesAndExaminesFolders)
{
    ::setenv("WIDEFILE_TEST_VARIABLE", "v\xC3\xA9", 1);
    std::string value;
    EXPECT_TRUE(getenv_utf8("WIDEFILE_TEST_VARIABLE", value));
    EXPECT_EQ(value, "v\xC3\xA9");
    ::unsetenv("WIDEFILE_TEST_VARIABLE");
    EXPECT_FALSE(getenv_utf8("WIDEFILE_TEST_VARIABLE", value));

    const auto dir = std::filesystem::temp_directory_path() / ("widefile-" + std::to_string(::getpid()));
    // Process ids are used again, so a folder left by an earlier run could carry this name and
    // make the first mkdir fail.
    std::filesystem::remove_all(dir);
    EXPECT_EQ(mkdir_utf8(dir.c_str()), 0);
    // A folder that already exists is an error, not a success.
    EXPECT_EQ(mkdir_utf8(dir.c_str()), -1);
    // Parents are not created: "a" is missing, so "a/b" fails.
    EXPECT_EQ(mkdir_utf8((dir / "a" / "b").c_str()), -1);
    {
        // The stream is a temporary that closes at the end of this statement, so the five bytes
        // are in the file before its size is asked for.
        std::ofstream(dir / "f.txt") << "12345";
    }
    stat_time_size_utf8 st;
    ASSERT_EQ(stat_time32_size32_utf8((dir / "f.txt").c_str(), &st), 0);
    EXPECT_EQ(st.size, 5);
    EXPECT_FALSE(st.isDirectory);
    EXPECT_GT(st.modificationTime, 0);
    EXPECT_EQ(stat_time32_size32_utf8((dir / "missing").c_str(), &st), -1);
    std::filesystem::remove_all(dir);
}

// Gives the whole file as bytes, or an empty string when it cannot be opened. The concurrent test
// relies on that: a moment without the file would count as a torn read.
std::string slurp(const std::filesystem::path& path)
{
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

TEST(WideFile, ReplacesAFileWholeOrNotAtAll)
{
    const auto dir = std::filesystem::temp_directory_path() / ("widefile-atomic-" + std::to_string(::getpid()));
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir / "sub");
    const auto file = dir / "f.txt";
    EXPECT_EQ(write_file_atomically_utf8(file.c_str(), "old"), 0);
    EXPECT_EQ(write_file_atomically_utf8(file.c_str(), "new bytes"), 0);
    EXPECT_EQ(slurp(file), "new bytes");
    // A folder at the name is not replaced: the call fails and the folder stays.
    EXPECT_EQ(write_file_atomically_utf8((dir / "sub").c_str(), "x"), -1);
    EXPECT_TRUE(std::filesystem::is_directory(dir / "sub"));
    EXPECT_EQ(write_file_atomically_utf8("/dev/full", "x"), -1);
    EXPECT_EQ(write_file_atomically_utf8((dir / "missing" / "f").c_str(), "x"), -1);

    // A disk that fills up during the write: the file size limit makes
    // write() fail part-way, as a full disk would.
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    // The limit is set in a child because it holds for a whole process, and a lowered hard limit
    // cannot normally be raised again. The child leaves with _exit, so it runs none of the
    // parent's exit handlers and does not flush its copied output buffers.
    if (child == 0) {
        // Going over the file size limit raises SIGXFSZ, which ends the process by default. With
        // the signal ignored, write() returns an error instead.
        std::signal(SIGXFSZ, SIG_IGN);
        // Four bytes fit and the text has 25, so the write fails after it has begun.
        rlimit limit{4, 4};
        ::setrlimit(RLIMIT_FSIZE, &limit);
        ::_exit(write_file_atomically_utf8(file.c_str(), "much more than four bytes") == -1 ? 0 : 1);
    }
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
    EXPECT_EQ(slurp(file), "new bytes");
    // Only the file and the folder made above may be left, so the failed writes must have removed
    // their temporaries.
    for (const auto& entry : std::filesystem::directory_iterator(dir))
        EXPECT_TRUE(entry.path().filename() == "f.txt" || entry.path().filename() == "sub") << entry.path();
    std::filesystem::remove_all(dir);
}

// Two child processes replace one file 150 times each, one with 64 KiB of 'a' and one with 'b',
// while the parent keeps reading it. Each read must show one fill throughout.
TEST(WideFile, ConcurrentWritersOfOneFileEachReplaceItWhole)
{
    const auto dir = std::filesystem::temp_directory_path() / ("widefile-writers-" + std::to_string(::getpid()));
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir);
    const auto file = dir / "shared.txt";
    constexpr std::size_t kSize = 64 * 1024;
    constexpr int kRounds = 150;
    // The file has to exist before the first read, since slurp would give an empty string and that
    // counts as torn.
    ASSERT_EQ(write_file_atomically_utf8(file.c_str(), std::string(kSize, 'a')), 0);
    std::vector<pid_t> writers;
    for (const char fill : {'a', 'b'}) {
        const pid_t pid = ::fork();
        ASSERT_GE(pid, 0);
        if (pid == 0) {
            const std::string bytes(kSize, fill);
            int failed = 0;
            for (int r = 0; r < kRounds; ++r)
                failed += write_file_atomically_utf8(file.c_str(), bytes) != 0;
            ::_exit(failed == 0 ? 0 : 1);
        }
        writers.push_back(pid);
    }
    int torn = 0, reads = 0;
    // Reads go on until a pass finds both writers ended, and that pass still reads once, so there
    // is at least one read. WNOHANG with si_pid still 0 means the child is running. WNOWAIT leaves
    // an ended child to be collected, which the waitpid below needs to get its status.
    for (bool running = true; running;) {
        running = false;
        for (const pid_t pid : writers) {
            siginfo_t info{};
            running =
                (::waitid(P_PID, static_cast<id_t>(pid), &info, WEXITED | WNOHANG | WNOWAIT) == 0 && info.si_pid == 0)
                || running;
        }
        const std::string text = slurp(file);
        ++reads;
        if (text != std::string(kSize, 'a') && text != std::string(kSize, 'b'))
            ++torn;
    }
    for (const pid_t pid : writers) {
        int status = 0;
        ASSERT_EQ(::waitpid(pid, &status, 0), pid);
        EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "a write failed";
    }
    EXPECT_EQ(torn, 0) << "of " << reads << " reads";
    std::vector<std::string> left;
    for (const auto& entry : std::filesystem::directory_iterator(dir))
        left.push_back(entry.path().filename().string());
    // The exact list shows that neither writer left a temporary beside the file.
    EXPECT_EQ(left, std::vector<std::string>{"shared.txt"});
    std::filesystem::remove_all(dir);
}

// A temporary's name is a non-empty file name followed by ".tmp", or by ".tmp-" and exactly twelve
// lower-case hexadecimal digits. The refused rows each break one part: nothing before the suffix,
// 11 or 13 digits, a capital, or the letter g.
TEST(WideFile, KnowsTheNamesOfItsTemporaries)
{
    // Its own and those of earlier versions, which used "<file>.tmp".
    const struct
    {
        const char* name;
        bool temporary;
    } cases[] = {
        {"record.xml.tmp-0123456789ab", true},
        {"a.tmp-ffffffffffff", true},
        {"record.xml.tmp", true},
        {"record.xml", false},
        {".tmp-0123456789ab", false},
        {".tmp", false},
        {"a.tmp-0123456789a", false},
        {"a.tmp-0123456789abc", false},
        {"a.tmp-0123456789AB", false},
        {"a.tmp-0123456789ag", false},
        {"a.tmpx", false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(is_temporary_file_name_utf8(c.name), c.temporary) << c.name;
}

} // namespace

TEST(WideFile, ValidatesUtf8AndConvertsTheLocalCodePage)
{
    struct Case
    {
        const char* text;
        bool valid;
    };
    // clang-format off
    const Case cases[] = {
        {"plain", true}, {"caf\xC3\xA9", true}, {"\xF0\x9F\x98\x80", true}, {"", true},
        {"caf\xE9", false}, {"\xC0\xAF", false}, {"\xED\xA0\x80", false}, {"\xE2\x82", false},
    };
    // clang-format on
    for (const Case& c : cases)
        EXPECT_EQ(IsValidUTF8String(c.text), c.valid) << c.text;
    // Null is not valid text, while the empty string above is.
    EXPECT_FALSE(IsValidUTF8String(nullptr));
    char out[16];
    // Byte E9 becomes C3 A9 and byte 80 becomes the euro sign, E2 82 AC. The result takes 9 bytes
    // and a terminator, which fit in 16.
    ASSERT_EQ(LocalEncodingToUTF8("caf\xE9 \x80", out, sizeof out), 0);
    EXPECT_STREQ(out, "caf\xC3\xA9 \xE2\x82\xAC");
    // Windows-1252 assigns no character to 81, so the conversion fails rather than putting
    // something in its place.
    EXPECT_EQ(LocalEncodingToUTF8("\x81", out, sizeof out), -1);
    // The text has 17 characters and the buffer 4 bytes: too small a buffer is an error, not a
    // shortened result.
    EXPECT_EQ(LocalEncodingToUTF8("too long for four", out, 4), -1);
}
