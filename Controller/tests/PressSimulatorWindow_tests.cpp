#include "Controller/PressSimulatorWindow.h"

#include <gtest/gtest.h>

#include <QDir>

#include <cerrno>
#include <csignal>
#include <sys/types.h>

namespace {

// True while a process of that id exists (a reaped child no longer does).
bool processExists(qint64 pid) { return ::kill(static_cast<pid_t>(pid), 0) == 0 || errno == EPERM; }

const QString kLongRunner = QStringLiteral("/bin/sleep");

} // namespace

TEST(PressSimulatorWindow, RunsOneProgramAndEndsItWhenClosed)
{
    PressSimulatorWindow window;
    ASSERT_TRUE(window.show(kLongRunner, {QStringLiteral("600")}, QDir::tempPath()));
    const qint64 pid = window.processId();
    ASSERT_GT(pid, 0);
    EXPECT_TRUE(processExists(pid));
    // A second start while it runs keeps the one program.
    EXPECT_TRUE(window.show(kLongRunner, {QStringLiteral("600")}, QDir::tempPath()));
    EXPECT_EQ(window.processId(), pid);

    window.close();
    EXPECT_FALSE(window.isRunning());
    EXPECT_FALSE(processExists(pid));
    // Closed for good: it is not made again.
    EXPECT_FALSE(window.show(kLongRunner, {QStringLiteral("600")}, QDir::tempPath()));
    EXPECT_EQ(window.processId(), 0);
}

TEST(PressSimulatorWindow, AMissingProgramIsReportedAndNothingRuns)
{
    PressSimulatorWindow window;
    EXPECT_FALSE(window.show(QDir::temp().filePath(QStringLiteral("no-such-press-simulator")), {}, QDir::tempPath()));
    EXPECT_FALSE(window.isRunning());
    EXPECT_FALSE(window.isClosed());
}

TEST(PressSimulatorWindow, DestroyingTheWindowEndsItsProgram)
{
    qint64 pid = 0;
    {
        PressSimulatorWindow window;
        ASSERT_TRUE(window.show(kLongRunner, {QStringLiteral("600")}, QDir::tempPath()));
        pid = window.processId();
    }
    EXPECT_FALSE(processExists(pid));
}
