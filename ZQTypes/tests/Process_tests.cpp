// Processes: command-line building and splitting, program names, and real
// child processes started, waited for, killed and attached.
#include "ZQTypes/zq_exceptions.h"
#include "ZQTypes/zq_tlist.h"
#include "ZQTypes/zq_tprocess.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

namespace {

// Turns plain strings into the list of string values that the process calls take.
ZQ_TList Args(const std::vector<std::string>& args)
{
    ZQ_TList list;
    for (const std::string& a : args)
        list.Append(ZQ_TAny(ZQ_TString(a.c_str())));
    return list;
}

// Returns the whole file. A file that cannot be opened gives an empty string, so a child that
// wrote nothing shows up as a mismatch in the caller.
std::string Read(const std::string& path)
{
    std::ifstream in(path);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

TEST(Process, BuildsCommandLinesThatSplitBack)
{
    ZQ_TList two = Args({"a b", "c"});
    // The blank forces quotes around the first argument, while the backslashes of the program path
    // stay single because no quote follows them.
    EXPECT_STREQ(ZQ_TProcess::BuildCommandLine(ZQ_TString("C:\\tools\\run.exe"), &two).ToUTF8(),
                 "C:\\tools\\run.exe \"a b\" c");
    ZQ_TList quoted = Args({"x\"y"});
    // Without a blank no surrounding quotes are needed; the inner quote gets a backslash.
    EXPECT_STREQ(ZQ_TProcess::BuildCommandLine(ZQ_TString("p"), &quoted).ToUTF8(), "p x\\\"y");
    EXPECT_STREQ(ZQ_TProcess::BuildCommandLine(ZQ_TString("p"), nullptr).ToUTF8(), "p");

    // Each entry strains one rule. An empty argument needs a pair of quotes to exist at all, and a
    // trailing backslash inside quotes must be doubled or it would escape the closing quote.
    const std::vector<std::string> tricky = {"a b",     "",          "tab\there",         "trail\\", "trail space\\",
                                             "q\"uote", "back\\\"q", "\\\\server\\share", "plain"};
    ZQ_TList list = Args(tricky);
    const ZQ_TString line = ZQ_TProcess::BuildCommandLine(ZQ_TString("prog"), &list);
    std::vector<std::string> expected = {"prog"};
    expected.insert(expected.end(), tricky.begin(), tricky.end());
    EXPECT_EQ(ZQ_TProcess::SplitCommandLine(line.ToUTF8()), expected) << line.ToUTF8();
}

TEST(Process, SplitsLikeTheOtherPlatformsRunTime)
{
    using V = std::vector<std::string>;
    // Backslashes matter just before a quote: an even number gives half as many and the quote
    // works as a delimiter, an odd number gives half, rounded down, and a literal quote. So four
    // before a quote become two, and three become one plus the quote. A doubled quote inside
    // quotes yields one quote and the argument goes on.
    struct Case
    {
        const char* line;
        V args;
    } cases[] = {
        {"p \"a b c\" d e", {"p", "a b c", "d", "e"}},
        {"p \"ab\\\"c\" \"\\\\\" d", {"p", "ab\"c", "\\", "d"}},
        {"p a\\\\\\b d\"e f\"g h", {"p", "a\\\\\\b", "de fg", "h"}},
        {"p a\\\\\\\"b c d", {"p", "a\\\"b", "c", "d"}},
        {"p a\\\\\\\\\"b c\" d e", {"p", "a\\\\b c", "d", "e"}},
        {"\"C:\\Program Files\\x.exe\" \t one", {"C:\\Program Files\\x.exe", "one"}},
        {"p \"a \"\" b\"", {"p", "a \" b"}},
        {"p \"\"", {"p", ""}},
        {"   ", {}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(ZQ_TProcess::SplitCommandLine(c.line), c.args) << c.line;
}

TEST(Process, ProgramNames)
{
    // The directory goes, with either kind of slash, and so do .exe, .bat and .com in any case.
    // Other endings stay, as does a name that consists of nothing but the ending.
    struct Case
    {
        const char* path;
        const char* name;
    } cases[] = {
        {"C:\\dir\\Tool.EXE", "Tool"}, {"tool.txt", "tool.txt"}, {".exe", ".exe"},
        {"a/b\\c.bat", "c"},           {"/usr/bin/x.com", "x"},  {"plain", "plain"},
    };
    for (const Case& c : cases)
        EXPECT_STREQ(ZQ_TProcess::ProgramName(ZQ_TString(c.path)).ToUTF8(), c.name) << c.path;
}

TEST(Process, RunsAProgramAndReadsItsExitCode)
{
    ZQ_TList args = Args({"-c", "exit 7"});
    ZQ_TProcess p(ZQ_TString("sh"), &args);
    // Must come before the exit code is read: a process still running also reports 0, which looks
    // like success.
    p.Wait();
    EXPECT_FALSE(p.IsRunning());
    EXPECT_EQ(p.GetExitCode(), 7);
    ZQ_TProcess t("true");
    t.Wait();
    EXPECT_EQ(t.GetExitCode(), 0);
    EXPECT_NE(t.GetProcessId().ToUInt32(), 0u);
}

TEST(Process, HandsArgumentsOverUnchanged)
{
    const std::string out = testing::TempDir() + "zq_process_args.txt";
    // For sh -c the first word after the script is $0, so the output path goes there and "$@"
    // begins with "a b". printf repeats its format for each argument, which makes an empty one
    // visible as [].
    ZQ_TList args = Args({"-c", "printf '[%s]' \"$@\" > \"$0\"", out, "a b", "", "x\"y", "$HOME;*"});
    ZQ_TProcess p(ZQ_TString("sh"), &args);
    p.Wait();
    // The last argument arrives unexpanded, so no extra shell stood between the caller and sh.
    EXPECT_EQ(Read(out), "[a b][][x\"y][$HOME;*]");
    unlink(out.c_str());

    // The same through a command line.
    const std::string line = "sh -c \"printf '[%s]' \\\"$@\\\" > \\\"$0\\\"\" " + out + " \"a b\" x\\\"y";
    // Splitting the line has to undo the escapes inside the quoted script before sh sees it.
    ZQ_TProcess q(line.c_str());
    q.Wait();
    EXPECT_EQ(Read(out), "[a b][x\"y]");
    unlink(out.c_str());
}

// Started by CTest, a test writes its scratch files in its own build tree,
// where another checkout testing at the same time cannot reach them.
TEST(TestScratch, LiesInTheBuildTreeTheTestsRunFrom)
{
    if (!std::getenv("ZQ_BIN_DIR"))
        GTEST_SKIP() << "started by hand";
    const std::string scratch = testing::TempDir();
    // The slash at the end keeps a sibling directory whose name merely starts the same from
    // matching.
    const std::string tree = std::filesystem::path(std::getenv("ZQ_BIN_DIR")).parent_path().string() + "/";
    // Searching backwards from index 0 can match at the start only, so this is a prefix test.
    EXPECT_EQ(scratch.rfind(tree, 0), 0u) << scratch << " is not under " << tree;
    EXPECT_TRUE(std::filesystem::is_directory(scratch)) << scratch;
}

TEST(Process, ChildrenGetOnlyTheStandardDescriptors)
{
    const int fd = open("/dev/null", O_RDONLY); // inheritable on purpose
    // 0 to 2 are the standard descriptors, which the child is meant to have; the test needs one
    // beyond them.
    ASSERT_GE(fd, 3);
    // The shell looks for the number among its own descriptors and ends with 1 when it finds it.
    const std::string script = "test -e /proc/self/fd/" + std::to_string(fd) + " && exit 1; exit 0";
    ZQ_TList args = Args({"-c", script});
    ZQ_TProcess p(ZQ_TString("sh"), &args);
    p.Wait();
    EXPECT_EQ(p.GetExitCode(), 0);
    close(fd);
}

TEST(Process, KillEndsTheProcessWithExitCodeOne)
{
    ZQ_TProcess p("sleep 30");
    EXPECT_TRUE(p.IsRunning());
    EXPECT_EQ(p.GetExitCode(), 0);
    // Kill returns the process, so the wait can be chained; the state and the exit code are
    // checked after it has ended.
    p.Kill().Wait();
    EXPECT_FALSE(p.IsRunning());
    EXPECT_EQ(p.GetExitCode(), 1);
}

TEST(Process, StartOnABoundObjectRaisesAndLeavesTheFirst)
{
    ZQ_TProcess p("sleep 30");
    const uint32_t pid = p.GetProcessId().ToUInt32();
    try {
        p.Start("true");
        FAIL();
    } catch (const ZQ_EProcessAlreadyBound& e) {
        // The line identifies the raise point, and the exception carries the command line that was
        // refused.
        EXPECT_EQ(e.GetLine(), 151);
        EXPECT_STREQ(static_cast<const ZQ_TString*>(e.GetData().Cast("ZQ_TString"))->ToUTF8(), "true");
    }
    EXPECT_EQ(p.GetProcessId().ToUInt32(), pid);
    EXPECT_TRUE(p.IsRunning());
    // Without this the first child would go on sleeping after the test.
    p.Kill().Wait();
}

TEST(Process, UnboundAndFailedLaunches)
{
    ZQ_TProcess p;
    // Pairs each call on an unbound process with the line its exception must carry.
    struct Case
    {
        int line;
        void (*call)(ZQ_TProcess&);
    } cases[] = {
        {158, [](ZQ_TProcess& x) { x.Wait(); }},         {165, [](ZQ_TProcess& x) { x.Kill(); }},
        {172, [](ZQ_TProcess& x) { x.IsRunning(); }},    {178, [](ZQ_TProcess& x) { x.GetExitCode(); }},
        {184, [](ZQ_TProcess& x) { x.GetProcessId(); }},
    };
    for (const Case& c : cases) {
        try {
            c.call(p);
            // Records the failure and goes on with the next case, where FAIL would leave the test.
            ADD_FAILURE() << c.line;
        } catch (const ZQ_EProcessNotBound& e) {
            EXPECT_EQ(e.GetLine(), c.line);
        }
    }
    try {
        p.Start("no-such-program-zq-4711 --flag");
        FAIL();
    } catch (const ZQ_ECouldNotCreateProcess& e) {
        EXPECT_EQ(e.GetLine(), 596);
        // The data holds the full command line with its arguments, not just the program name.
        EXPECT_STREQ(static_cast<const ZQ_TString*>(e.GetData().Cast("ZQ_TString"))->ToUTF8(),
                     "no-such-program-zq-4711 --flag");
    }
    // A failed start leaves the object unbound, so it can be started again, as the next call does.
    EXPECT_FALSE(p.IsBound());
    EXPECT_THROW(p.Start(""), ZQ_ECouldNotCreateProcess);
}

TEST(Process, AttachWatchesAnotherProcess)
{
    ZQ_TProcess child("sleep 30");
    std::unique_ptr<ZQ_TProcess> attached(ZQ_TProcess::Attach(child.GetProcessId()));
    EXPECT_TRUE(attached->IsRunning());
    child.Kill();
    // The attached object notices the end by itself, before the starting object has waited.
    attached->Wait();
    EXPECT_FALSE(attached->IsRunning());
    // The attached object reports 0 for the killed process, while an object that started its
    // process reports 1 after Kill.
    EXPECT_EQ(attached->GetExitCode(), 0);
    child.Wait();

    // An id that names no process: not running, and waiting returns.
    std::unique_ptr<ZQ_TProcess> missing(ZQ_TProcess::Attach(ZQ_TAny(uint32_t(0x3FFFFFF0))));
    // The id is above the largest process id Linux hands out, so no real process can have it.
    EXPECT_FALSE(missing->IsRunning());
    missing->Wait();
}

TEST(Process, CurrentProcessIsUsAndRefusesToWaitForUs)
{
    ZQ_TProcess* me = ZQ_TProcess::CurrentProcess();
    // Repeated calls give the same object, so callers share it and must not delete it.
    EXPECT_EQ(me, ZQ_TProcess::CurrentProcess());
    EXPECT_EQ(me->GetProcessId().ToUInt32(), uint32_t(getpid()));
    EXPECT_TRUE(me->IsRunning());
    // Waiting for ourselves could never finish, so it raises at once.
    EXPECT_THROW(me->Wait(), ZQ_EProcessException);
    EXPECT_TRUE(me->IsRunning());
}

TEST(ProcessDeathTest, KillingTheCurrentProcessEndsItWithExitCodeOne)
{
    // This style runs the binary anew for the death test instead of continuing in a forked copy,
    // which matters once threads exist.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    // The kill happens in a child process. It must be a regular exit with code 1; death by a
    // signal would not match.
    EXPECT_EXIT(ZQ_TProcess::CurrentProcess()->Kill(), ::testing::ExitedWithCode(1), "");
}

} // namespace
