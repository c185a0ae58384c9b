// Reads of files named by a user: regular files only, bounded, never
// waiting on a pipe.
#include "Imported/WideFileShared/RegularFile.h"

#include "cmake/testmain/ZqNotFiles.h"
#include "cmake/testmain/ZqScratchFolders.h"

#include <gtest/gtest.h>

#include <fstream>
#include <unistd.h>

namespace {

namespace fs = std::filesystem;
using WideFile::FileLinks;
using WideFile::RegularFileRead;

// The switch has no default, so a compiler that warns about unhandled enumerators can point here
// when RegularFileRead gains one. These names end up in the text that readEach builds and allSay
// expects.
std::string resultName(RegularFileRead r)
{
    switch (r) {
    case RegularFileRead::Ok: return "ok";
    case RegularFileRead::Missing: return "missing";
    case RegularFileRead::NotRegular: return "not regular";
    case RegularFileRead::TooLarge: return "too large";
    case RegularFileRead::Failed: return "failed";
    }
    // Reached only for a value that is none of the enumerators above.
    return "?";
}

// Each way in, run where a hang cannot stop the test: what it gave, its
// reason and, for a read, the bytes.
std::string readEach(const fs::path& path, std::uint64_t limit, FileLinks links)
{
    std::string out, reason, bytes;
    // The read happens inside this expression, yet reason and bytes still show what it left:
    // operator+ takes them by reference and copies them only once the inner call has returned.
    out += "read " + resultName(WideFile::ReadRegularFile(path, limit, bytes, reason, links)) + " " + reason + " ["
           + bytes + "]\n";
    // Starts as Failed, so an open that left it unset would not pass for a success.
    RegularFileRead opened = RegularFileRead::Failed;
    const int fd = WideFile::OpenRegularFile(path, limit, opened, reason, links);
    // The word "fd" appears only when a descriptor came back, so the text differs if the result is
    // ok without a descriptor, or a refusal with one.
    out += "open " + resultName(opened) + " " + reason + (fd >= 0 ? " fd" : "") + "\n";
    if (fd >= 0)
        ::close(fd);
    // CheckRegularFile is given no link choice here, so it is asked only in the cases that follow
    // links.
    if (links == FileLinks::Follow)
        out += "check " + resultName(WideFile::CheckRegularFile(path, limit, reason)) + " " + reason + "\n";
    return out;
}

// Builds the text readEach gives when the ways in agree, so the two layouts must change together.
// allSay("ok", "", "twelve bytes") starts with "read ok  [twelve bytes]", with two spaces because
// the reason between them is empty. Pass check as false for cases that refuse links, since
// readEach then writes no "check" line.
std::string allSay(const std::string& result, const std::string& reason, const std::string& bytes, bool check = true)
{
    std::string out = "read " + result + " " + reason + " [" + bytes + "]\nopen " + result + " " + reason
                      + (result == "ok" ? " fd" : "") + "\n";
    if (check)
        out += "check " + result + " " + reason + "\n";
    return out;
}

TEST(RegularFile, ReadsARegularFileOrALinkToOneAndRefusesAnythingElseAtOnce)
{
    const fs::path dir = zq_test_scratch::MakeFolder("regular-file-");
    std::ofstream(dir / "twelve") << "twelve bytes";
    std::ofstream(dir / "empty");
    fs::create_symlink(dir / "twelve", dir / "link");
    fs::create_symlink(dir / "gone", dir / "dangling");
    struct Case
    {
        std::string what;
        fs::path path;
        std::uint64_t limit;
        FileLinks links;
        std::string expected;
    };
    // The limit is inclusive: "twelve bytes" is 12 bytes long, so 12 reads it and 11 refuses it
    // with no bytes given. A path that goes below a file counts as missing, with the system's own
    // reason "Not a directory".
    std::vector<Case> cases = {
        {"a file", dir / "twelve", 12, FileLinks::Follow, allSay("ok", "", "twelve bytes")},
        {"a file one byte over", dir / "twelve", 11, FileLinks::Follow,
         allSay("too large", "is larger than 11 bytes", "")},
        {"an empty file", dir / "empty", 0, FileLinks::Follow, allSay("ok", "", "")},
        {"a link to a file", dir / "link", 12, FileLinks::Follow, allSay("ok", "", "twelve bytes")},
        {"a link where links are refused", dir / "link", 12, FileLinks::Refuse,
         allSay("not regular", "is a symbolic link", "", false)},
        {"a file where links are refused", dir / "twelve", 12, FileLinks::Refuse,
         allSay("ok", "", "twelve bytes", false)},
        {"no file", dir / "absent", 12, FileLinks::Follow, allSay("missing", "No such file or directory", "")},
        {"a link to no file", dir / "dangling", 12, FileLinks::Follow,
         allSay("missing", "No such file or directory", "")},
        {"below a file", dir / "twelve" / "x", 12, FileLinks::Follow, allSay("missing", "Not a directory", "")},
    };
    for (const auto& n : zq_test_scratch::NotFiles()) {
        const fs::path at = dir / n.what;
        n.place(at);
        // The limit of 1 << 20 leaves the size out of it: the refusal has to come from the kind of
        // thing found there.
        cases.push_back({n.what, at, 1 << 20, FileLinks::Follow, allSay("not regular", "is not a regular file", "")});
        // The same thing reached through a link must be refused too, so following a link may not
        // skip the look at what it leads to.
        fs::create_symlink(at, dir / (std::string("link to ") + n.what));
        cases.push_back({std::string("a link to ") + n.what, dir / (std::string("link to ") + n.what), 1 << 20,
                         FileLinks::Follow, allSay("not regular", "is not a regular file", "")});
    }
    // The device itself, not a link to it.
    cases.push_back({"/dev/zero", "/dev/zero", 1 << 20, FileLinks::Refuse,
                     allSay("not regular", "is not a regular file", "", false)});
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // The lambda's text comes back as run.said. Whether the run ended is checked apart from
        // that text, so a reader that waits is told from one that gives a wrong answer.
        const zq_test_scratch::GuardedRun run =
            zq_test_scratch::RunGuarded([&] { return readEach(c.path, c.limit, c.links); });
        EXPECT_TRUE(run.ended) << "the reader waited";
        EXPECT_EQ(run.said, c.expected);
    }
}

TEST(RegularFile, AFileAtItsBoundIsReadWholeAndOneByteMoreIsRefused)
{
    const fs::path dir = zq_test_scratch::MakeFolder("regular-file-");
    const std::string bytes(200000, 'b'); // more than one read's block
    std::ofstream(dir / "large", std::ios::binary) << bytes;
    std::string got, reason;
    EXPECT_EQ(WideFile::ReadRegularFile(dir / "large", bytes.size(), got, reason), RegularFileRead::Ok) << reason;
    EXPECT_EQ(got, bytes);
    // One byte under the size, 199999 against 200000, turns the same file from Ok to TooLarge.
    EXPECT_EQ(WideFile::ReadRegularFile(dir / "large", bytes.size() - 1, got, reason), RegularFileRead::TooLarge);
    EXPECT_EQ(reason, "is larger than 199999 bytes");
    // got still held the 200000 bytes of the first read, so this shows that a refused read empties
    // the caller's string.
    EXPECT_EQ(got, "");
}

TEST(RegularFile, TellsTheNameAndWhy)
{
    // Reasons for NotRegular and TooLarge are worded to follow the name directly. Those for
    // Missing and Failed are system messages, so "cannot be read: " goes in between.
    EXPECT_EQ(WideFile::RegularFileProblem("/a/b", RegularFileRead::NotRegular, "is not a regular file"),
              "'/a/b' is not a regular file");
    EXPECT_EQ(WideFile::RegularFileProblem("/a/b", RegularFileRead::TooLarge, "is larger than 9 bytes"),
              "'/a/b' is larger than 9 bytes");
    EXPECT_EQ(WideFile::RegularFileProblem("/a/b", RegularFileRead::Missing, "No such file or directory"),
              "'/a/b' cannot be read: No such file or directory");
    EXPECT_EQ(WideFile::RegularFileProblem("/a/b", RegularFileRead::Failed, "Permission denied"),
              "'/a/b' cannot be read: Permission denied");
}

} // namespace
