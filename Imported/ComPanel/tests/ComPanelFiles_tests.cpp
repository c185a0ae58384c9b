// Whole-or-nothing writes with their temporary file kept in a folder of the
// writer's choosing: where the temporary is made, and that the file named is
// all that shows.
#include "Imported/ComPanel/ComPanelFiles.h"
#include "cmake/testmain/ZqScratchFolders.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <regex>
#include <string>
#include <sys/inotify.h>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace {

namespace fs = std::filesystem;

// The names created in a folder (not those moved in) since the watch began.
class Created
{
public:
    explicit Created(const fs::path& folder) : m_fd(::inotify_init1(IN_CLOEXEC | IN_NONBLOCK))
    {
        if (m_fd >= 0)
            m_ok = ::inotify_add_watch(m_fd, folder.c_str(), IN_CREATE) >= 0;
    }
    ~Created()
    {
        if (m_fd >= 0)
            ::close(m_fd);
    }
    bool ok() const { return m_ok; }
    std::vector<std::string> names()
    {
        alignas(inotify_event) char events[4096];
        for (ssize_t n; (n = ::read(m_fd, events, sizeof events)) > 0;)
            for (ssize_t at = 0; at < n;) {
                const auto* e = reinterpret_cast<const inotify_event*>(events + at);
                if (e->len)
                    m_names.emplace_back(e->name);
                at += ssize_t(sizeof(inotify_event) + e->len);
            }
        return m_names;
    }

private:
    int m_fd;
    bool m_ok = false;
    std::vector<std::string> m_names;
};

bool isTemporaryOf(const std::string& name, const std::string& target)
{
    return std::regex_match(name, std::regex("\\." + target + "\\.[0-9a-f]{16}\\.tmp"));
}

TEST(ComPanelFiles, AFileIsWrittenThroughATemporaryInTheFolderGiven)
{
    const fs::path dir = zq_test_scratch::MakeFolder("companel-files-");
    fs::create_directories(dir / "own");
    fs::create_directories(dir / "shared");
    std::ofstream(dir / "shared" / "notes.txt") << "old";
    Created inShared(dir / "shared"), inOwn(dir / "own");
    ASSERT_TRUE(inShared.ok() && inOwn.ok());
    std::string error;
    ASSERT_TRUE(companel::writeFileAtomically(dir / "shared" / "notes.txt", "new text", error, dir / "own")) << error;
    EXPECT_EQ(zq_test_scratch::FileText(dir / "shared" / "notes.txt"), "new text");
    EXPECT_EQ(inShared.names(), std::vector<std::string>()) << "nothing made beside the file";
    const std::vector<std::string> own = inOwn.names();
    ASSERT_EQ(own.size(), 1u);
    EXPECT_TRUE(isTemporaryOf(own[0], "notes\\.txt")) << own[0];
    EXPECT_TRUE(fs::is_empty(dir / "own")) << "the temporary is gone once renamed";

    // Without a folder, beside the file as before.
    Created beside(dir / "shared");
    ASSERT_TRUE(companel::writeFileAtomically(dir / "shared" / "notes.txt", "newer", error, fs::path())) << error;
    const std::vector<std::string> made = beside.names();
    ASSERT_EQ(made.size(), 1u);
    EXPECT_TRUE(isTemporaryOf(made[0], "notes\\.txt")) << made[0];
    EXPECT_EQ(zq_test_scratch::FileText(dir / "shared" / "notes.txt"), "newer");

    // A folder that cannot take the temporary leaves the file as it was.
    EXPECT_FALSE(companel::writeFileAtomically(dir / "shared" / "notes.txt", "lost", error, dir / "missing"));
    EXPECT_NE(error.find("cannot create '" + (dir / "missing").string() + "/.notes.txt."), std::string::npos) << error;
    EXPECT_EQ(zq_test_scratch::FileText(dir / "shared" / "notes.txt"), "newer");
}

// A rename cannot cross file systems: a target on another one than the
// folder (a share mounted in it) takes its temporary beside it.
TEST(ComPanelFiles, ATargetOnAnotherFileSystemTakesItsTemporaryBesideIt)
{
    const fs::path own = zq_test_scratch::MakeFolder("companel-files-own-");
    struct stat a = {}, b = {};
    if (::stat(own.c_str(), &a) != 0 || ::stat("/dev/shm", &b) != 0 || a.st_dev == b.st_dev)
        GTEST_SKIP() << "no second file system at /dev/shm";
    char pattern[] = "/dev/shm/companel-files-XXXXXX";
    ASSERT_NE(::mkdtemp(pattern), nullptr);
    const fs::path other = pattern;
    Created inOther(other), inOwn(own);
    ASSERT_TRUE(inOther.ok() && inOwn.ok());
    std::string error;
    const bool written = companel::writeFileAtomically(other / "x.icc", "profile", error, own);
    EXPECT_TRUE(written) << error;
    EXPECT_EQ(zq_test_scratch::FileText(other / "x.icc"), "profile");
    const std::vector<std::string> made = inOther.names();
    ASSERT_EQ(made.size(), 1u);
    EXPECT_TRUE(isTemporaryOf(made[0], "x\\.icc")) << made[0];
    EXPECT_EQ(inOwn.names().size(), 1u) << "tried in the folder first";
    EXPECT_TRUE(fs::is_empty(own));
    std::vector<std::string> left;
    for (const auto& e : fs::directory_iterator(other))
        left.push_back(e.path().filename().string());
    EXPECT_EQ(left, std::vector<std::string>{"x.icc"});
    fs::remove_all(other);
}

} // namespace
