/*
 * Starts a shell script in the simulator's place and checks through /proc that it runs on its own
 * and in the given folder. The script reports through files, so the test waits for those before it
 * looks at the process. The other tests cover a program that cannot be started and the callback
 * that closes the simulator's window.
 */
#include "Controller/PressSimulatorWindow.h"

#include "AppServices/tests/EventLoop.h"
#include "AppServices/tests/TestSupport.h"
#include "cmake/testmain/ZqScratchFolders.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>

#include <csignal>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>
#include <string>
#include <sys/types.h>
#include <unistd.h>

namespace {

struct ProcessState
{
    char state = 0; // 0 when the process is gone
    pid_t parent = -1;
};

ProcessState stateOf(pid_t pid)
{
    std::ifstream stat("/proc/" + std::to_string(pid) + "/stat");
    std::string text((std::istreambuf_iterator<char>(stat)), std::istreambuf_iterator<char>());
    // The program name stands in parentheses and may itself hold spaces or a ')', so reading goes
    // on after the last one: "7 (a) b) S 1" leaves " S 1", state S and parent 1.
    const std::size_t close = text.rfind(')');
    ProcessState result;
    // No such process means no file and an empty text, which gives state 0 and parent -1.
    if (close == std::string::npos)
        return result;
    std::istringstream rest(text.substr(close + 1));
    rest >> result.state >> result.parent;
    return result;
}

// Running, not ended (an ended process that nobody reaped stays a zombie).
bool running(pid_t pid)
{
    const char state = stateOf(pid).state;
    return state != 0 && state != 'Z' && state != 'X';
}

std::string readText(const std::filesystem::path& path)
{
    std::ifstream in(path);
    std::string text;
    std::getline(in, text);
    return text;
}

} // namespace

// The simulator is the user's program once started: not a child this program
// waits for or ends, running in the folder it was given.
TEST(PressSimulatorProgram, StartsDetachedInTheGivenFolder)
{
    const std::filesystem::path dir = zq_test_scratch::MakeFolder("press-simulator-start-");
    const std::filesystem::path work = dir / "work";
    std::filesystem::create_directories(work);
    const std::filesystem::path program = dir / "simulator";
    // Each file is written under another name and moved into place, so it is complete once it
    // exists. where comes before pid, so waiting for pid covers both; exec keeps the process id
    // that $$ wrote.
    std::ofstream(program) << "#!/bin/sh\npwd > where.tmp && mv where.tmp where\necho $$ > pid.tmp && mv pid.tmp pid\n"
                              "exec sleep 600\n";
    std::filesystem::permissions(program, std::filesystem::perms::owner_all);

    ScopedRecordingLogger logger;
    ASSERT_TRUE(
        startPressSimulatorProgram(QString::fromStdString(program.string()), QString::fromStdString(work.string())));
    EXPECT_TRUE(logger.log.errors.empty());
    ASSERT_TRUE(waitUntil([&] { return std::filesystem::exists(work / "pid"); }));
    const pid_t pid = pid_t(std::stol(readText(work / "pid")));
    // kill() with 0 or a negative number would signal whole process groups.
    ASSERT_GT(pid, 0);
    EXPECT_EQ(std::filesystem::canonical(readText(work / "where")), std::filesystem::canonical(work));
    EXPECT_TRUE(running(pid));
    EXPECT_NE(stateOf(pid).parent, ::getpid()) << "detached: not a child of this program";
    ASSERT_EQ(::kill(pid, SIGTERM), 0);
    EXPECT_TRUE(waitUntil([&] { return !running(pid); }));
    std::filesystem::remove_all(dir);
}

TEST(PressSimulatorProgram, AProgramThatDoesNotStartIsLogged)
{
    ScopedRecordingLogger logger;
    const QString missing = QDir::temp().filePath(QStringLiteral("no-such-press-simulator"));
    EXPECT_FALSE(startPressSimulatorProgram(missing, QDir::tempPath()));
    ASSERT_EQ(logger.log.errors.size(), 1u);
    const std::string line = logger.log.errors.front();
    // rfind from position 0 tests for a prefix; the reason in parentheses is left open.
    EXPECT_EQ(line.rfind("The press simulator could not be started: " + missing.toStdString() + " (", 0), 0u) << line;
}

TEST(PressSimulatorWindow, ClosingRunsTheRegisteredCloserAndWithoutOneDoesNothing)
{
    int closed = 0;
    setPressSimulatorWindowCloser([&closed] { ++closed; });
    closePressSimulatorWindow();
    closePressSimulatorWindow();
    EXPECT_EQ(closed, 2);
    // The closer refers to a local counter, so it is taken out before the test ends.
    setPressSimulatorWindowCloser({});
    closePressSimulatorWindow();
    EXPECT_EQ(closed, 2);
}
