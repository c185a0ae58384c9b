/*
 * Checks a folder watcher that scans its folders at an interval and reports ready, removed and
 * changed files, and folders it cannot scan. start() takes a first inventory in the calling
 * thread; later changes are found by polling. Notifications are queued for the GUI thread, so they
 * arrive while a test processes events. Most tests steer the completeness verdict through
 * Readiness, collect notifications as lines in a Recorder, and compare those lines. The last tests
 * ask fileReadiness() itself about a file that another process holds open.
 */
#include "AppServices/tests/EventLoop.h"
#include "AppServices/tests/TestSupport.h"
#include "View/HotFolder.h"

#include <QCoreApplication>
#include <QThread>
#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <map>
#include <mutex>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

// Milliseconds between scans, short enough that waiting 5 * kPoll, a tenth of a second, leaves
// time for several of them.
constexpr unsigned kPoll = 20;

void processFor(int ms) { processEventsFor(ms); }

// The limit is an upper bound for a busy machine; a wait whose condition comes true ends before
// it.
bool processUntil(const std::function<bool()>& done, int ms = 60000) { return waitUntil(done, ms); }

void writeFile(const std::string& path, const std::string& content)
{
    // The stream is a temporary, so the file is flushed and closed by the time this returns. A
    // scan running meanwhile can still meet it empty, which putFile() avoids.
    std::ofstream(path, std::ios::binary | std::ios::trunc) << content;
}

void setModified(const std::string& path, time_t seconds, long nanoseconds)
{
    // The first entry is the access time, the second the modification time; both are set so that
    // neither depends on the clock.
    const timespec times[2] = {{seconds, nanoseconds}, {seconds, nanoseconds}};
    ASSERT_EQ(::utimensat(AT_FDCWD, path.c_str(), times, 0), 0);
}

// The completeness verdict per file name, Ready unless set otherwise.
class Readiness
{
public:
    void set(const std::string& name, FileReadiness readiness)
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_verdicts[name] = readiness;
    }
    void setAll(FileReadiness readiness)
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_default = readiness;
        // Verdicts set earlier for single names go too, so the new default holds for every file
        // until set() is called again.
        m_verdicts.clear();
    }
    int calls() const { return m_calls; }
    HotFolderSet::ReadinessCheck check()
    {
        // Keeps a pointer to this object, which must outlive the set that calls it. Verdicts are
        // looked up by bare file name, so files of the same name in two folders share one.
        return [this](const std::string& path) {
            ++m_calls;
            // Scans may ask from another thread while a test changes the verdicts, so both sides
            // take the lock.
            std::lock_guard<std::mutex> lock(m_mutex);
            const auto it = m_verdicts.find(fs::path(path).filename().string());
            return it == m_verdicts.end() ? m_default : it->second;
        };
    }

private:
    std::mutex m_mutex;
    std::map<std::string, FileReadiness> m_verdicts;
    FileReadiness m_default = FileReadiness::Ready;
    std::atomic<int> m_calls{0};
};

// Every notification as one line; folders are written as "F".
struct Recorder
{
    // The slots point to this object and are not disconnected with it, so no events may be
    // processed once it is gone while the set still lives.
    explicit Recorder(HotFolderSet& set, std::string folder) : folder(std::move(folder))
    {
        set.fileReady.connect([this](const std::string& f, const std::string& file) { add("ready", f, file); });
        set.fileRemoved.connect([this](const std::string& f, const std::string& file) { add("removed", f, file); });
        set.folderChanged.connect([this](const std::string& f) { add("changed", f, ""); });
        set.folderMissing.connect([this](const std::string& f, const std::string& m) { add("missing", f, m); });
        set.folderError.connect([this](const std::string& f, const std::string& m) { add("error", f, m); });
    }
    void add(const std::string& what, const std::string& f, const std::string& detail)
    {
        // Only remembered here and checked by the test, since the events are to be recorded
        // whichever thread they come from.
        if (QThread::currentThread() != QCoreApplication::instance()->thread())
            offGuiThread = true;
        // Gives "ready F a.pdf", or just "changed F" when there is no detail. Any folder other
        // than the expected one appears with its full path, so a wrong one stands out in a
        // comparison.
        events.push_back(what + " " + (f == folder ? "F" : f) + (detail.empty() ? "" : " " + detail));
    }
    int count(const std::string& event) const { return int(std::count(events.begin(), events.end(), event)); }
    bool has(const std::string& event) const { return count(event) > 0; }
    bool waitFor(const std::string& event, int ms = 60000)
    {
        // Looks at everything recorded so far, so an event that has already come ends the wait at
        // once. To wait for a repeat, compare count() instead.
        return processUntil([&] { return has(event); }, ms);
    }

    std::string folder;
    std::vector<std::string> events;
    bool offGuiThread = false;
};

class HotFolderTest : public ::testing::Test
{
protected:
    std::string file(const std::string& name) const { return dir.str(name); }
    // Puts a file into the hot folder in one step, as a writer that renames
    // a finished file does, so that no scan sees it half made.
    void putFile(const std::string& name, const std::string& content, time_t seconds = 0, long nanoseconds = 0)
    {
        const std::string made = staging.str(name);
        writeFile(made, content);
        // Zero seconds means to keep the time of writing. A given time is set before the move, so
        // that no scan sees the file with another one.
        if (seconds != 0)
            setModified(made, seconds, nanoseconds);
        // Replaces a file of the same name in one step. Both folders must lie on the same file
        // system, or the rename throws.
        fs::rename(made, dir.path / name);
    }

    TempFolder dir;
    TempFolder staging;
    // As a member it outlives the set a test creates on its stack, which the function returned by
    // check() relies on.
    Readiness readiness;
};

// A link to a file is that file for the folder's readers; a link to a
// folder or to nothing is no file.
TEST_F(HotFolderTest, AnnouncingStartAnnouncesReadyFilesAndLinksToFilesButNoSubFolders)
{
    writeFile(file("b.pdf"), "b");
    writeFile(file("a.pdf"), "a");
    fs::create_directory(dir.path / "sub");
    writeFile(file("sub/c.pdf"), "c");
    fs::create_symlink(dir.path / "a.pdf", dir.path / "link.pdf");
    fs::create_symlink(dir.path / "sub", dir.path / "folder-link");
    fs::create_symlink(dir.path / "gone.pdf", dir.path / "dangling.pdf");
    HotFolderSet set(kPoll, HotFolderSet::NotifyReadyFiles, readiness.check());
    Recorder rec(set, dir.str());
    EXPECT_TRUE(set.addFolder(dir.str()));
    EXPECT_TRUE(set.start(false));
    // The first inventory ran here, but its notifications wait for the GUI thread.
    EXPECT_TRUE(rec.events.empty());
    processFor(5 * kPoll);
    // In the listing's order, which the file system chooses.
    std::vector<std::string> events = rec.events;
    std::sort(events.begin(), events.end());
    // The link is announced under its own name beside its target. The file in the sub-folder, the
    // link to that folder and the dangling link are all left out.
    EXPECT_EQ(events, (std::vector<std::string>{"ready F a.pdf", "ready F b.pdf", "ready F link.pdf"}));
    EXPECT_FALSE(rec.offGuiThread);
}

TEST_F(HotFolderTest, QuietStartRecordsSilentlyAndLaterChangesAreAnnounced)
{
    writeFile(file("a.pdf"), "1234");
    // The time is pinned so that the rewrites below differ from it by 100 nanoseconds alone, or by
    // one byte of size alone. A comparison in whole seconds would miss the first.
    setModified(file("a.pdf"), 1700000000, 100);
    HotFolderSet set(kPoll, HotFolderSet::NotifyReadyFiles, readiness.check());
    Recorder rec(set, dir.str());
    set.addFolder(dir.str());
    EXPECT_TRUE(set.start(true));
    processFor(5 * kPoll);
    EXPECT_TRUE(rec.events.empty());

    putFile("new.pdf", "n");
    ASSERT_TRUE(rec.waitFor("ready F new.pdf"));

    // Rewritten within the same second, with the same size.
    putFile("a.pdf", "5678", 1700000000, 200);
    ASSERT_TRUE(rec.waitFor("ready F a.pdf"));

    // Another size at the very same time.
    putFile("a.pdf", "56789", 1700000000, 200);
    // Waits for the second notice by its count, as has() is already true from the first.
    ASSERT_TRUE(processUntil([&] { return rec.count("ready F a.pdf") == 2; }));
    processFor(5 * kPoll);
    EXPECT_EQ(rec.count("ready F a.pdf"), 2);
    EXPECT_EQ(rec.count("ready F new.pdf"), 1);
}

TEST_F(HotFolderTest, AFileInUseIsAnnouncedOnceWhenItIsCompleteEvenIfItIsNotTouchedAgain)
{
    // Set before the set starts, so that the first inventory already finds the file in use.
    readiness.set("job.pdf", FileReadiness::InUse);
    writeFile(file("job.pdf"), "job");
    HotFolderSet set(kPoll, HotFolderSet::NotifyReadyFiles, readiness.check());
    Recorder rec(set, dir.str());
    set.addFolder(dir.str());
    set.start(false);
    processFor(6 * kPoll);
    EXPECT_TRUE(rec.events.empty());
    readiness.set("job.pdf", FileReadiness::Ready);
    ASSERT_TRUE(rec.waitFor("ready F job.pdf"));
    processFor(5 * kPoll);
    EXPECT_EQ(rec.events, (std::vector<std::string>{"ready F job.pdf"}));
}

TEST_F(HotFolderTest, WithoutAVerdictAFileIsAnnouncedOnceItStayedTheSameForAPoll)
{
    readiness.setAll(FileReadiness::Unknown);
    writeFile(file("job.pdf"), "job");
    // A long interval keeps the first look and the next poll apart: at 100 ms the file has been
    // seen once, and at about 300 ms it is found unchanged and announced.
    HotFolderSet set(300, HotFolderSet::NotifyReadyFiles, readiness.check());
    Recorder rec(set, dir.str());
    set.addFolder(dir.str());
    set.start(false);
    processFor(100);
    EXPECT_TRUE(rec.events.empty());
    ASSERT_TRUE(rec.waitFor("ready F job.pdf"));
    // Longer than one interval, so at least one more poll has the chance to announce the file
    // again.
    processFor(400);
    EXPECT_EQ(rec.count("ready F job.pdf"), 1);
}

TEST_F(HotFolderTest, RemovedFilesAreReportedButNotThoseOfAMissingFolder)
{
    writeFile(file("a.pdf"), "a");
    writeFile(file("b.pdf"), "b");
    HotFolderSet set(kPoll, HotFolderSet::NotifyReadyFiles | HotFolderSet::NotifyRemovedFiles, readiness.check());
    Recorder rec(set, dir.str());
    set.addFolder(dir.str());
    // The quiet start records both files as known; without that, their removal could not be
    // noticed.
    set.start(true);
    fs::remove(dir.path / "a.pdf");
    ASSERT_TRUE(rec.waitFor("removed F a.pdf"));

    // Gone in one step, as a removed or renamed folder is for the watcher.
    fs::rename(dir.path, staging.path / "gone");
    const std::string missing = "missing F Hot folder does not exist or is not a directory: " + dir.str();
    ASSERT_TRUE(processUntil([&] { return rec.count(missing) >= 2; })); // at every scan
    EXPECT_FALSE(rec.has("removed F b.pdf"));
    // A missing folder stays on the list and goes on being scanned, which is how its return is
    // noticed.
    EXPECT_EQ(set.folders(), std::set<std::string>{dir.str()});

    // Back with the very same file: nothing changed for the watcher.
    fs::rename(staging.path / "gone", dir.path);
    // What was known of b.pdf has survived the absence. Had it been dropped, the file would now be
    // announced as new.
    processFor(6 * kPoll);
    EXPECT_FALSE(rec.has("ready F b.pdf"));
    EXPECT_FALSE(rec.has("removed F b.pdf"));
}

TEST_F(HotFolderTest, APathThatIsAFileIsReportedMissingWhateverTheMode)
{
    writeFile(file("plain"), "x");
    // With mode 0 no file or change notices are asked for, yet a missing folder is still reported.
    HotFolderSet set(kPoll, 0, readiness.check());
    Recorder rec(set, file("plain"));
    set.addFolder(file("plain"));
    set.start(false);
    ASSERT_TRUE(rec.waitFor("missing F Hot folder does not exist or is not a directory: " + file("plain")));
}

// A folder whose status cannot be read for another cause than its absence
// (here a loop of links) is an error of the scan: told with what failed, the
// folder and the system's reason, at every scan, whatever the mode.
TEST_F(HotFolderTest, AFolderWhoseStatusCannotBeReadIsToldWithTheFolderAndTheReason)
{
    const std::string loop = file("loop");
    // The link points to itself, so following it fails with ELOOP and not with the error for a
    // path that does not exist.
    fs::create_symlink(loop, loop);
    HotFolderSet set(kPoll, 0, readiness.check());
    Recorder rec(set, loop);
    set.addFolder(loop);
    set.start(false);
    const std::string error = "error F Cannot read the hot folder " + loop + ": " + std::strerror(ELOOP);
    ASSERT_TRUE(processUntil([&] { return rec.count(error) >= 2; }));
    EXPECT_FALSE(rec.has("missing F Hot folder does not exist or is not a directory: " + loop));
}

TEST_F(HotFolderTest, FolderChangedAloneComesOncePerScanWithoutFileNotices)
{
    writeFile(file("old.pdf"), "o");
    HotFolderSet set(kPoll, HotFolderSet::NotifyFolderChanged, readiness.check());
    Recorder rec(set, dir.str());
    set.addFolder(dir.str());
    set.start(true);
    // Both complete at the same scan.
    readiness.setAll(FileReadiness::InUse);
    // Written in place and without putFile(): the verdict is already InUse, so a scan that meets
    // the file half written announces nothing.
    writeFile(file("one.pdf"), "1");
    writeFile(file("two.pdf"), "2");
    processFor(4 * kPoll);
    // Files that are still in use do not count as a change of the folder; the notice waits until
    // they are complete.
    EXPECT_TRUE(rec.events.empty());
    readiness.setAll(FileReadiness::Ready);
    ASSERT_TRUE(rec.waitFor("changed F"));
    processFor(5 * kPoll);
    // Two files became ready but the notice came once: it is given per scan, not per file.
    EXPECT_EQ(rec.events, std::vector<std::string>{"changed F"});

    fs::remove(dir.path / "old.pdf");
    ASSERT_TRUE(processUntil([&] { return rec.count("changed F") == 2; }));
    processFor(5 * kPoll);
    EXPECT_EQ(rec.events, (std::vector<std::string>{"changed F", "changed F"}));
}

TEST_F(HotFolderTest, AFolderAddedToARunningSetIsAnnouncedAtTheNextPoll)
{
    TempFolder other;
    writeFile(other.str("x.pdf"), "x");
    HotFolderSet set(kPoll, HotFolderSet::NotifyReadyFiles | HotFolderSet::NotifyRemovedFiles, readiness.check());
    Recorder rec(set, other.str());
    // Started with no folder at all; the folders added below are taken up while it runs.
    set.start(false);
    EXPECT_TRUE(set.addFolder(other.str()));
    // A folder already listed is refused with false and stays listed once.
    EXPECT_FALSE(set.addFolder(other.str()));
    EXPECT_TRUE(set.addFolder(dir.str()));
    EXPECT_EQ(set.folders(), (std::set<std::string>{dir.str(), other.str()}));
    ASSERT_TRUE(rec.waitFor("ready F x.pdf"));

    EXPECT_TRUE(set.removeFolder(other.str()));
    EXPECT_FALSE(set.removeFolder(other.str()));
    fs::remove(other.path / "x.pdf");
    processFor(5 * kPoll);
    // The deletion brought no "removed" notice: a folder taken off the list is no longer compared
    // with what was known of it.
    EXPECT_EQ(rec.events, std::vector<std::string>{"ready F x.pdf"});
    EXPECT_EQ(set.folders(), std::set<std::string>{dir.str()});
}

TEST_F(HotFolderTest, StopKeepsOrForgetsWhatWasKnown)
{
    writeFile(file("a.pdf"), "a");
    HotFolderSet set(kPoll, HotFolderSet::NotifyReadyFiles, readiness.check());
    Recorder rec(set, dir.str());
    set.addFolder(dir.str());
    EXPECT_FALSE(set.isRunning());
    // Stopping a set that does not run, like starting one that does, changes nothing and returns
    // false.
    EXPECT_FALSE(set.stop(false));
    EXPECT_TRUE(set.start(false));
    EXPECT_FALSE(set.start(false));
    EXPECT_TRUE(set.isRunning());
    ASSERT_TRUE(rec.waitFor("ready F a.pdf"));

    EXPECT_TRUE(set.stop(false));
    EXPECT_FALSE(set.isRunning());
    putFile("b.pdf", "b");
    processFor(5 * kPoll);
    EXPECT_FALSE(rec.has("ready F b.pdf"));
    // Only what changed while stopped is announced.
    set.start(false);
    ASSERT_TRUE(rec.waitFor("ready F b.pdf"));
    // The record of a.pdf was kept by stop(false), so the announcing start finds it unchanged and
    // passes it over.
    EXPECT_EQ(rec.count("ready F a.pdf"), 1);

    EXPECT_TRUE(set.stop(true));
    // stop(true) forgets the folders as well as their files, so they would have to be added again
    // before another start.
    EXPECT_TRUE(set.folders().empty());
}

TEST_F(HotFolderTest, ChangingTheIntervalOfARunningSetRescansAtOnce)
{
    HotFolderSet set(10000, HotFolderSet::NotifyReadyFiles, readiness.check());
    Recorder rec(set, dir.str());
    set.addFolder(dir.str());
    set.setPollInterval(20000);
    EXPECT_EQ(set.pollInterval(), 20000u);
    EXPECT_FALSE(set.isRunning());
    // The folder is still empty at this inventory, so a.pdf, written next, can be found only by a
    // further scan, and the interval is now 20 seconds.
    set.start(true);
    writeFile(file("a.pdf"), "a");
    set.setPollInterval(15000);
    EXPECT_EQ(set.pollInterval(), 15000u);
    EXPECT_TRUE(set.isRunning());
    // Long before the next poll.
    ASSERT_TRUE(rec.waitFor("ready F a.pdf"));
}

TEST_F(HotFolderTest, NotificationsQueuedBeforeDestructionAreDropped)
{
    writeFile(file("a.pdf"), "a");
    auto set = std::make_unique<HotFolderSet>(kPoll, HotFolderSet::NotifyReadyFiles, readiness.check());
    Recorder rec(*set, dir.str());
    set->addFolder(dir.str());
    set->start(false);
    // No events have been processed since start(), so the notice for a.pdf is still queued. The
    // Recorder outlives the set and would record it if it were delivered.
    set.reset();
    processFor(5 * kPoll);
    EXPECT_TRUE(rec.events.empty());
}

TEST_F(HotFolderTest, StopWaitsForTheScanInProgressAndCutsItShort)
{
    std::atomic<int> checks{0};
    std::atomic<bool> checking{false};
    // The two atomics are declared before the set and so outlive it, as the check refers to them
    // from the scan.
    HotFolderSet set(kPoll, HotFolderSet::NotifyReadyFiles, [&](const std::string&) {
        ++checks;
        checking = true;
        // Makes a pass over the five files take about 750 ms, so that stop() falls into the middle
        // of it.
        std::this_thread::sleep_for(std::chrono::milliseconds(150));
        checking = false;
        return FileReadiness::Ready;
    });
    Recorder rec(set, dir.str());
    set.addFolder(dir.str());
    set.start(true);
    for (int i = 0; i < 5; ++i)
        putFile("f" + std::to_string(i), "x");
    ASSERT_TRUE(processUntil([&] { return checks.load() > 0; }));
    EXPECT_TRUE(set.stop(false));
    // stop() has returned with no check under way, so the one it interrupted was allowed to
    // finish.
    EXPECT_FALSE(checking.load());
    // Fewer than five checks show that the scan ended between two files and did not work through
    // the rest.
    EXPECT_LT(checks.load(), 5);
    // Files the cut scan did not reach are announced by the next start.
    set.start(false);
    for (int i = 0; i < 5; ++i)
        EXPECT_TRUE(rec.waitFor("ready F f" + std::to_string(i)));
    set.stop(false);
    processFor(20);
    // One event for each file: the one checked before the stop is not announced a second time.
    EXPECT_EQ(rec.events.size(), 5u);
}

TEST_F(HotFolderTest, AFailingFileIsReportedAndTheListingGoesOn)
{
    writeFile(file("a.pdf"), "a");
    writeFile(file("b.pdf"), "b");
    // The exception does not end the scan. Its text becomes the message of a folder error, "error
    // F cannot test a.pdf", and b.pdf is still announced.
    HotFolderSet set(kPoll, HotFolderSet::NotifyReadyFiles, [](const std::string& path) {
        if (fs::path(path).filename() == "a.pdf")
            throw std::runtime_error("cannot test a.pdf");
        return FileReadiness::Ready;
    });
    Recorder rec(set, dir.str());
    set.addFolder(dir.str());
    set.start(false);
    ASSERT_TRUE(rec.waitFor("ready F b.pdf"));
    EXPECT_EQ(rec.events[0], "error F cannot test a.pdf");
}

// A known file that cannot be handled at one scan is still there: it is not
// reported removed, and once it can be handled again it is announced once,
// as changed, not as a removed file come back.
TEST_F(HotFolderTest, AKnownFileThatFailsForAScanIsNotReportedRemoved)
{
    writeFile(file("a.pdf"), "a");
    // Switched by the test while scans are running, hence atomic.
    std::atomic<bool> failing{false};
    HotFolderSet set(kPoll, HotFolderSet::NotifyReadyFiles | HotFolderSet::NotifyRemovedFiles,
                     [&failing](const std::string& path) {
                         if (failing && fs::path(path).filename() == "a.pdf")
                             throw std::runtime_error("cannot test a.pdf");
                         return FileReadiness::Ready;
                     });
    Recorder rec(set, dir.str());
    set.addFolder(dir.str());
    set.start(true);
    failing = true;
    // A new size and time make the known file look changed, so it has to be checked again and the
    // check fails.
    putFile("a.pdf", "changed", 1000000000, 5);
    // Two errors show that the file is tried again at the next scan and not given up after the
    // first failure.
    ASSERT_TRUE(processUntil([&] { return rec.count("error F cannot test a.pdf") >= 2; }));
    EXPECT_FALSE(rec.has("removed F a.pdf"));
    failing = false;
    ASSERT_TRUE(rec.waitFor("ready F a.pdf"));
    processFor(6 * kPoll);
    EXPECT_EQ(rec.count("ready F a.pdf"), 1);
    EXPECT_FALSE(rec.has("removed F a.pdf"));
    set.stop(false);
}

TEST_F(HotFolderTest, HotFolderPassesOnItsNotificationsWithoutTheFolder)
{
    writeFile(file("a.pdf"), "a");
    HotFolder hot(dir.str(), kPoll, 7, readiness.check());
    std::vector<std::string> events;
    hot.fileReady.connect([&](const std::string& name) { events.push_back("ready " + name); });
    hot.fileRemoved.connect([&](const std::string& name) { events.push_back("removed " + name); });
    hot.changed.connect([&] { events.push_back("changed"); });
    hot.folderMissing.connect([&](const std::string& message) { events.push_back("missing " + message); });
    EXPECT_EQ(hot.folder(), dir.str());
    EXPECT_EQ(hot.pollInterval(), kPoll);
    EXPECT_FALSE(hot.isRunning());
    EXPECT_TRUE(hot.start(false));
    EXPECT_TRUE(hot.isRunning());
    ASSERT_TRUE(processUntil([&] { return events.size() >= 2; }));
    // The notice about the file comes before the one about the folder's change from the same scan.
    // The signals carry the name alone, as a HotFolder has just one folder.
    EXPECT_EQ(events, (std::vector<std::string>{"ready a.pdf", "changed"}));
    fs::remove(dir.path / "a.pdf");
    ASSERT_TRUE(processUntil([&] { return events.size() >= 4; }));
    EXPECT_EQ(events[2], "removed a.pdf");
    EXPECT_EQ(events[3], "changed");
    // a.pdf is gone already, so the folder is empty and its loss brings just the message about the
    // folder.
    fs::remove_all(dir.path);
    ASSERT_TRUE(processUntil([&] { return events.size() >= 5; }));
    EXPECT_EQ(events[4], "missing Hot folder does not exist or is not a directory: " + dir.str());
    EXPECT_TRUE(hot.stop(false));
}

TEST(FileReadiness, AFileOpenInAnotherProcessIsInUseUntilClosedAlsoThroughALink)
{
    TempFolder dir;
    const std::string path = dir.str("job.pdf");
    writeFile(path, "job");
    // Unknown for a closed file means that no verdict can be had on this file system, and the rest
    // would have nothing to check.
    if (fileReadiness(path) == FileReadiness::Unknown)
        GTEST_SKIP() << "no file leases on " << dir.str();
    EXPECT_EQ(fileReadiness(path), FileReadiness::Ready);

    // Created before the fork so that both processes hold its ends; closing the parent's write end
    // later is the signal for the child to let go.
    int pipeFds[2];
    ASSERT_EQ(::pipe(pipeFds), 0);
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        // Holds the file open for writing until the pipe closes.
        const int fd = ::open(path.c_str(), O_WRONLY);
        // The child closes its own copy of the write end, or its read below would never see the
        // end of the pipe.
        char c;
        ::close(pipeFds[1]);
        // Blocks until the parent closes its end and then returns 0. The result is kept only to
        // satisfy the call.
        [[maybe_unused]] const ssize_t n = ::read(pipeFds[0], &c, 1);
        ::close(fd);
        ::_exit(0);
    }
    ::close(pipeFds[0]);
    // The child opens the file in its own time; the bound is far beyond any
    // busy machine.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::minutes(2);
    // Until the child has opened the file the verdict is still Ready, so a single look after the
    // fork could come too early.
    while (fileReadiness(path) != FileReadiness::InUse && std::chrono::steady_clock::now() < deadline)
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    EXPECT_EQ(fileReadiness(path), FileReadiness::InUse) << "gave up after two minutes of waiting for the writer";
    // Through a link the file is told the same.
    const std::string link = dir.str("job-link.pdf");
    fs::create_symlink(path, link);
    EXPECT_EQ(fileReadiness(link), FileReadiness::InUse);
    ::close(pipeFds[1]);
    // The pipe is closed before this wait, or both processes would wait for each other. Once the
    // child has ended its descriptor is surely closed, so the checks below need no polling.
    int status = 0;
    ::waitpid(child, &status, 0);
    EXPECT_EQ(fileReadiness(path), FileReadiness::Ready);
    EXPECT_EQ(fileReadiness(link), FileReadiness::Ready);
}

TEST(FileReadiness, AMissingFileIsNotReady)
{
    TempFolder dir;
    // Any verdict but Ready will do, so the test does not tie the function to one answer for a
    // missing file.
    EXPECT_NE(fileReadiness(dir.str("none")), FileReadiness::Ready);
}

} // namespace
