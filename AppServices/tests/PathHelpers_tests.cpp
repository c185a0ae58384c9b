/*
 * Exercises path helpers in two layers: functions that work on the text of a path alone, and
 * functions that touch the file system, the environment or an external program. The text cases are
 * plain input and output pairs. The file system cases build their own state inside a temporary
 * folder, and later steps in a test reuse files that earlier steps made, so the order of the
 * statements matters. Failures are checked for what they leave behind as well as for their result.
 */
#include "AppServices/PathHelpers.h"
#include "TestSupport.h"
#include "WriteFailures.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <sys/stat.h>

namespace fs = std::filesystem;

namespace {

// Binary mode keeps the bytes as they are on disk, so comparisons see exactly what a copy wrote.
std::string readAll(const fs::path& p)
{
    std::ifstream in(p, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

TEST(PathText, JoinsAndSplitsPaths)
{
    EXPECT_EQ(appendPath("/data", "x"), "/data/x");
    EXPECT_EQ(appendPath("/data/", "x"), "/data/x");
    EXPECT_EQ(appendPath("C:\\data\\", "x"), "C:\\data\\x");
    // An empty folder adds no separator, so the result stays relative instead of becoming "/x".
    EXPECT_EQ(appendPath("", "x"), "x");
    EXPECT_EQ(withTrailingSeparator("/a"), "/a/");
    // A backslash already counts as a trailing separator, so no slash is added after it.
    EXPECT_EQ(withTrailingSeparator("/a\\"), "/a\\");
    EXPECT_EQ(withTrailingSeparator(""), "/");
    EXPECT_EQ(parentPath("/a/b.txt"), "/a");
    EXPECT_EQ(parentPath("b.txt"), "");
    std::string out;
    EXPECT_TRUE(fileNameOfPath("/a/b.txt", out));
    EXPECT_EQ(out, "b.txt");

    const struct
    {
        std::string name, extension, base;
    } names[] = {
        {"chart.tif", ".tif", "chart"},
        {"a.b/c", ".b/c", "a"}, // the last dot of the whole text
        {"noext", "", "noext"},
        {"caf\xC3\xA9.icc", ".icc", "caf\xC3\xA9"},
    };
    for (const auto& n : names) {
        EXPECT_EQ(extensionOf(n.name), n.extension);
        EXPECT_EQ(removeExtension(n.name), n.base);
        std::string b, e;
        // The split must agree with the two separate functions. Joining both halves with a bar
        // checks them in one comparison and shows where the cut fell, as in "chart|.tif".
        splitExtension(n.name, b, e);
        EXPECT_EQ(b + "|" + e, n.base + "|" + n.extension);
    }
    EXPECT_EQ(insertBeforeExtension("chart.tif", "_2"), "chart_2.tif");
    EXPECT_EQ(insertBeforeExtension("chart", "_2"), "chart_2");
    // A trailing separator makes no difference to the comparison, but the case of letters does.
    EXPECT_TRUE(samePath("/a/b", "/a/b/"));
    EXPECT_FALSE(samePath("/a/b", "/a/B"));
}

TEST(PathText, FindsTheCommonFolder)
{
    EXPECT_EQ(commonFolder({}), "");
    // The shared text is "/jobs/a", which stops inside both names, so the result is cut back to
    // "/jobs".
    EXPECT_EQ(commonFolder({"/jobs/a1.txt", "/jobs/a2.txt"}), "/jobs");
    EXPECT_EQ(commonFolder({"/jobs/x/a.txt", "/jobs/y/b.txt"}), "/jobs");
    // A single path is its own common prefix and comes back whole, file name included.
    EXPECT_EQ(commonFolder({"/jobs/a.txt"}), "/jobs/a.txt");
    // A prefix that ends inside a name falls back to its parent.
    EXPECT_EQ(commonFolder({"/jobs/a", "/jobs/a/b"}), "/jobs");
    // Here the shared text is "/jobs/a/". It ends at a separator, so the folder itself is kept.
    EXPECT_EQ(commonFolder({"/jobs/a/", "/jobs/a/b"}), "/jobs/a");
}

TEST(PathText, EncodesIllegalCharactersAndJudgesNames)
{
    // Outer spaces and the trailing dot are dropped rather than encoded. Each illegal character
    // inside becomes a percent sign and its hexadecimal code: "/" is 2F and ":" is 3A.
    EXPECT_EQ(encodeIllegalFileNameCharacters(" a/b:c. "), "a%2Fb%3Ac");
    // Trimming leaves nothing here, and a file name may not be empty, so an underscore stands in.
    EXPECT_EQ(encodeIllegalFileNameCharacters("..."), "_");
    EXPECT_EQ(decodeIllegalFileNameCharacters("a%2Fb%3Ac"), "a/b:c");
    EXPECT_TRUE(isLegalFileName("chart.tif", false));
    EXPECT_FALSE(isLegalFileName(" chart", false));
    EXPECT_FALSE(isLegalFileName("chart.", true));
    // The second argument decides whether percent escapes are accepted. An escape needs two
    // hexadecimal digits, so "a%4" fails even with true, and the flag excuses neither a bare "?"
    // nor a trailing dot.
    EXPECT_FALSE(isLegalFileName("a%41b", false));
    EXPECT_TRUE(isLegalFileName("a%41b", true));
    EXPECT_FALSE(isLegalFileName("a%4", true));
    EXPECT_FALSE(isLegalFileName("a?b", true));
    EXPECT_EQ(trimCharacters("xxaxx", "x"), "a");
    EXPECT_EQ(trimCharacters("xxx", "x"), "");
    EXPECT_EQ(trimFileName(" . "), "_");
}

TEST(PathFiles, CreatesCopiesMovesAndRemoves)
{
    TempFolder dir;
    EXPECT_TRUE(makeDirectories(dir.str("a/b/c")));
    EXPECT_TRUE(isExistingDirectory(dir.str("a/b/c")));
    // A tree that already exists counts as success, so callers need not check first.
    EXPECT_TRUE(makeDirectories(dir.str("a/b/c")));
    // The single-level call does not create the missing parent "x".
    EXPECT_FALSE(makeDirectory(dir.str("x/y")));
    EXPECT_TRUE(ensureDirectory(dir.str("a")));
    EXPECT_TRUE(createEmptyFile(dir.str("a/f.txt")));
    // An existing file is refused rather than emptied.
    EXPECT_FALSE(createEmptyFile(dir.str("a/f.txt")));
    EXPECT_TRUE(isExistingFile(dir.str("a/f.txt")));
    EXPECT_FALSE(isExistingFile(dir.str("a")));
    std::ofstream(dir.path / "src.txt") << "source";
    std::ofstream(dir.path / "dst.txt") << "target";
    EXPECT_FALSE(copyFile(dir.str("src.txt"), dir.str("dst.txt"), false));
    EXPECT_EQ(readAll(dir.path / "dst.txt"), "target");
    EXPECT_TRUE(copyFile(dir.str("src.txt"), dir.str("dst.txt"), true));
    EXPECT_EQ(readAll(dir.path / "dst.txt"), "source");
    EXPECT_TRUE(moveFile(dir.str("src.txt"), dir.str("moved.txt"), false));
    EXPECT_FALSE(isExistingFile(dir.str("src.txt")));
    // Removing something that is not there succeeds, because the wanted state already holds.
    EXPECT_TRUE(removePath(dir.str("missing")));
    EXPECT_FALSE(removePath(dir.str("a"))); // not empty
    EXPECT_TRUE(copyFolder(dir.str("a"), dir.str("copy"), false));
    EXPECT_TRUE(isExistingFile(dir.str("copy/f.txt")));
    EXPECT_TRUE(isExistingDirectory(dir.str("copy/b/c")));
    EXPECT_FALSE(copyFolder(dir.str("missing"), dir.str("copy2"), false));
    EXPECT_FALSE(copyFolder(dir.str("a"), dir.str("copy"), false)); // f.txt exists
    // The listing gives full paths and leaves out the subfolder "b", which was copied along with
    // f.txt.
    EXPECT_EQ(listFilesInFolder(dir.str("copy")), std::vector<std::string>{dir.str("copy/f.txt")});
    EXPECT_TRUE(listFilesInFolder(dir.str("missing")).empty());
    EXPECT_TRUE(removeFolderTree(dir.str("copy")));
    EXPECT_FALSE(isExistingDirectory(dir.str("copy")));

    ::chmod(dir.str("moved.txt").c_str(), 0400);
    // The file was made read-only for its owner just before, so the owner's write bit can only
    // come from this call.
    EXPECT_TRUE(clearFileAttributes(dir.str("moved.txt")));
    struct stat st
    {};
    ::stat(dir.str("moved.txt").c_str(), &st);
    EXPECT_TRUE(st.st_mode & S_IWUSR);
    EXPECT_FALSE(clearFileAttributes(dir.str("missing")));
}

TEST(PathFiles, ReadsOnlyARegularFileWithoutFollowingOrWaiting)
{
    TempFolder dir;
    std::ofstream(dir.path / "plain.txt") << "twelve bytes";
    // Nobody opens this pipe for writing, so a plain blocking open for reading would hang the test
    // instead of failing it.
    ASSERT_EQ(::mkfifo(dir.str("fifo").c_str(), 0600), 0);
    std::filesystem::create_symlink(dir.path / "plain.txt", dir.path / "link.txt");
    std::filesystem::create_directory(dir.path / "folder");
    // clang-format off
    const struct { const char* name; std::size_t limit; RegularFileRead result; const char* bytes; const char* error; } cases[] = {
        {"plain.txt", 12, RegularFileRead::Ok,         "twelve bytes", ""},
        {"plain.txt", 11, RegularFileRead::TooLarge,   "",             "is larger than 11 bytes"},
        {"absent",    99, RegularFileRead::Missing,    "",             "No such file or directory"},
        {"fifo",      99, RegularFileRead::NotRegular, "",             "is not a regular file"},
        {"link.txt",  99, RegularFileRead::NotRegular, "",             "is a symbolic link"},
        {"folder",    99, RegularFileRead::NotRegular, "",             "is not a regular file"},
        {"/dev/zero", 99, RegularFileRead::NotRegular, "",             "is not a regular file"},
    };
    // clang-format on
    for (const auto& c : cases) {
        // Names that start with a slash are used as they are; the others lie in the temporary
        // folder.
        const std::string path = c.name[0] == '/' ? std::string(c.name) : dir.str(c.name);
        // The output starts non-empty to show that a failed read clears it rather than leaving old
        // bytes for the caller.
        std::string bytes = "left over", error;
        EXPECT_EQ(readRegularFile(path, c.limit, bytes, error), c.result) << c.name;
        EXPECT_EQ(bytes, c.bytes) << c.name;
        EXPECT_EQ(error, c.error) << c.name;
        // The size limit plays no part in this check, so a file that is too large to read is still
        // a regular entry. A link is not, even though its target is.
        EXPECT_EQ(isRegularFileEntry(path), c.result == RegularFileRead::Ok || c.result == RegularFileRead::TooLarge)
            << c.name;
    }
}

TEST(PathFiles, MakeDirectoriesBelowAMissingRootCreatesNothing)
{
    // The path is relative to the working directory and its first folder is missing. The call must
    // fail without leaving that folder behind.
    EXPECT_FALSE(makeDirectories("relative-root-that-does-not-exist/x/y"));
    EXPECT_FALSE(isExistingDirectory("relative-root-that-does-not-exist"));
}

TEST(PathFiles, FindsFoldersForNewFiles)
{
    TempFolder dir;
    ::setenv("XDG_DOCUMENTS_DIR", dir.str("Documents").c_str(), 1);
    EXPECT_EQ(documentsFolder(), dir.str("Documents"));
    std::ofstream(dir.path / "job.pdf") << "%PDF";
    EXPECT_EQ(pathInFolderOf(dir.str("job.pdf"), "out.pdf"), dir.str("out.pdf"));
    // Given a folder instead of a file, the new name goes inside that folder, not beside it.
    EXPECT_EQ(pathInFolderOf(dir.str(), "out.pdf"), dir.str("out.pdf"));
    // The folder of this file does not exist, so the documents folder is used instead.
    EXPECT_EQ(pathInFolderOf("/nonexistent/job.pdf", "out.pdf"), dir.str("Documents/out.pdf"));
    ::unsetenv("XDG_DOCUMENTS_DIR");
}

TEST(PathShell, OpenWithPassesThePathAsOneArgumentAndSharesFailHonestly)
{
    std::string program;
    std::vector<std::string> args;
    // The launcher stores its arguments in the locals above, so it must be replaced before they go
    // out of scope.
    setProgramLauncher([&](const std::string& p, const std::vector<std::string>& a) {
        program = p;
        args = a;
        return true;
    });
    // Spaces, quotes and shell operators must arrive unchanged in one list element; a command line
    // built as text would split or expand them.
    const std::string hostile = "/tmp/a b; rm -rf ~ $(x) `y`.pdf";
    openWithDialog(hostile);
    EXPECT_EQ(program, "xdg-open");
    EXPECT_EQ(args, std::vector<std::string>{hostile});
    setProgramLauncher([](const std::string&, const std::vector<std::string>&) { return false; });

    // A failed conversion must leave the output argument alone.
    std::string out = "unchanged";
    EXPECT_FALSE(toUncPath("/tmp/x", out));
    EXPECT_EQ(out, "unchanged");
    EXPECT_FALSE(connectNetworkShare("\\\\server\\share", "user", "secret"));
}

// A copy that fails tells the system's reason: a full disk, a missing
// folder; a file is never copied onto itself, and a copy keeps its bytes and
// its permission bits.
TEST(PathFiles, CopyTellsTheReasonOfAFailureAndNeverCopiesAFileOntoItself)
{
    TempFolder dir;
    const std::string big(200 * 1024, 'x');
    std::ofstream(dir.path / "src.txt") << big;
    // The mode is 0640, which differs from the 0644 a new file gets under the common umask 022, so
    // a copy that ignored the bits would show.
    fs::permissions(dir.path / "src.txt", fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read);
    std::error_code error;
    EXPECT_TRUE(copyFile(dir.str("src.txt"), dir.str("copy.txt"), false, error));
    EXPECT_FALSE(error);
    EXPECT_EQ(readAll(dir.path / "copy.txt"), big);
    EXPECT_EQ(fs::status(dir.path / "copy.txt").permissions(), fs::status(dir.path / "src.txt").permissions());

    EXPECT_FALSE(copyFile(dir.str("src.txt"), dir.str("copy.txt"), false, error));
    EXPECT_EQ(error.value(), EEXIST);
    // Overwriting is allowed here and the copy is still refused, since opening the target for
    // writing would empty the source. The content check below confirms nothing was lost.
    EXPECT_FALSE(copyFile(dir.str("src.txt"), dir.str("src.txt"), true, error));
    EXPECT_EQ(error.value(), EEXIST);
    EXPECT_EQ(readAll(dir.path / "src.txt"), big);
    EXPECT_FALSE(copyFile(dir.str("src.txt"), dir.str("no/such/folder/copy.txt"), true, error));
    EXPECT_EQ(error.value(), ENOENT);
    // The missing source must be noticed before the target is touched; copy.txt keeps its bytes
    // although overwriting is allowed.
    EXPECT_FALSE(copyFile(dir.str("missing.txt"), dir.str("copy.txt"), true, error));
    EXPECT_EQ(error.value(), ENOENT);
    EXPECT_EQ(readAll(dir.path / "copy.txt"), big);

    fs::create_directories(dir.path / "full");
    // Declared after the temporary folder, so it is destroyed first, while the folder it uses
    // still exists.
    FullDisk disk(dir.str("full"));
    if (!disk.available())
        GTEST_SKIP() << "no small file system can be mounted here";
    ASSERT_TRUE(disk.fill());
    EXPECT_FALSE(copyFile(dir.str("src.txt"), dir.str("full/copy.txt"), true, error));
    EXPECT_EQ(error.value(), ENOSPC);
}

} // namespace
