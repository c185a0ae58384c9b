// Platform stand-in: product markers, service definitions, and that stop
// never touches a process that is not the service's own.
#include "Imported/Platform/PlatformState.h"
#include "Imported/Platform/ServiceControl.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <random>
#include <chrono>
#include <signal.h>
#include <thread>
#include <unistd.h>

namespace fs = std::filesystem;
using namespace platform;

namespace {

class Platform : public ::testing::Test
{
protected:
    void SetUp() override
    {
        std::random_device rd;
        root = fs::temp_directory_path() / ("platform-test-" + std::to_string(rd()));
        fs::create_directories(root);
        setenv("ZQ_PLATFORM_ROOT", root.c_str(), 1);
    }
    void TearDown() override
    {
        std::error_code ec;
        fs::remove_all(root, ec);
        unsetenv("ZQ_PLATFORM_ROOT");
    }
    fs::path root;
};

TEST_F(Platform, ProductMarkersPerViewAndCodeChecks)
{
    EXPECT_FALSE(uninstallKeyExists(RegistryView::Bits32, "ABCD-1234"));
    ASSERT_TRUE(registerProduct(RegistryView::Bits64, "ABCD-1234"));
    EXPECT_FALSE(uninstallKeyExists(RegistryView::Bits32, "ABCD-1234"));
    EXPECT_TRUE(uninstallKeyExists(RegistryView::Bits64, "ABCD-1234"));
    EXPECT_TRUE(fs::exists(root / "registry/uninstall64/{ABCD-1234}"));
    for (const char* bad : {"", "../x", "AB/CD", "{ABCD}"}) {
        EXPECT_FALSE(registerProduct(RegistryView::Bits32, bad)) << bad;
        EXPECT_FALSE(uninstallKeyExists(RegistryView::Bits32, bad)) << bad;
    }
    EXPECT_TRUE(unregisterProduct(RegistryView::Bits64, "ABCD-1234"));
    EXPECT_FALSE(uninstallKeyExists(RegistryView::Bits64, "ABCD-1234"));
}

TEST_F(Platform, ManagerNeedsItsFolderAndDefinitionsAreChecked)
{
    EXPECT_FALSE(ServiceManager::open());
    fs::create_directories(root / "services");
    auto m = ServiceManager::open();
    ASSERT_TRUE(m);
    EXPECT_FALSE(m->define("x", {"relative/program", {}}));
    EXPECT_FALSE(m->define("a/b", {"/bin/sleep", {}}));
    EXPECT_FALSE(m->define("x", {"/bin/sleep", {"two\nlines"}}));
    EXPECT_EQ(m->start("missing"), kErrorServiceDoesNotExist);
    EXPECT_EQ(m->stop("missing"), kErrorServiceDoesNotExist);
    ASSERT_TRUE(m->define("nothere", {"/nonexistent/program", {}}));
    EXPECT_EQ(m->start("nothere"), kErrorFileNotFound);
}

TEST_F(Platform, ArgumentsReachTheProgramUnchangedWithoutAShell)
{
    fs::create_directories(root / "services");
    auto m = ServiceManager::open();
    ASSERT_TRUE(m);
    fs::path marker = root / "made-by-shell";
    // A shell would run the substitution and create the marker.
    ASSERT_TRUE(m->define("sleeper", {"/bin/sleep", {"30", "$(touch " + marker.string() + ")"}}));
    int r = m->start("sleeper");
    // sleep refuses the second argument and ends at once: the start reports it.
    EXPECT_EQ(r, kErrorServiceRequestTimeout);
    EXPECT_FALSE(fs::exists(marker));
}

TEST_F(Platform, StopEndsOnlyTheServicesOwnProcess)
{
    fs::create_directories(root / "services");
    auto m = ServiceManager::open();
    ASSERT_TRUE(m);
    ASSERT_TRUE(m->define("sleeper", {"/bin/sleep", {"30"}}));
    ASSERT_EQ(m->start("sleeper"), kServiceOk);
    EXPECT_TRUE(m->running("sleeper"));
    EXPECT_EQ(m->start("sleeper"), kErrorServiceAlreadyRunning);
    EXPECT_EQ(m->stop("sleeper"), kServiceOk);
    EXPECT_FALSE(m->running("sleeper"));
    EXPECT_EQ(m->stop("sleeper"), kErrorServiceNotActive);

    // A pid file that names another program (this test) is not obeyed.
    std::ofstream(root / "services/sleeper.pid") << getpid() << "\n";
    EXPECT_FALSE(m->running("sleeper"));
    EXPECT_EQ(m->stop("sleeper"), kErrorServiceNotActive);
    EXPECT_FALSE(fs::exists(root / "services/sleeper.pid"));
    std::ofstream(root / "services/sleeper.pid") << "garbage\n";
    EXPECT_EQ(m->stop("sleeper"), kErrorServiceNotActive);
}

TEST_F(Platform, StopIsPendingWhileTheServiceIgnoresIt)
{
    fs::create_directories(root / "services");
    auto m = ServiceManager::open();
    ASSERT_TRUE(m);
    ASSERT_TRUE(m->define("stubborn", {"/bin/sh", {"-c", "trap '' TERM; while :; do sleep 0.1; done"}}));
    ASSERT_EQ(m->start("stubborn"), kServiceOk);
    EXPECT_FALSE(m->stopPending("stubborn"));
    int result = -1;
    std::thread stopper([&] { result = m->stop("stubborn"); });
    bool pending = false;
    for (int i = 0; i < 6000 && !pending; ++i) {
        pending = m->stopPending("stubborn");
        if (!pending)
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    EXPECT_TRUE(pending);
    int pid = 0;
    std::ifstream(root / "services/stubborn.pid") >> pid;
    ASSERT_GT(pid, 0);
    kill(pid, SIGKILL);
    stopper.join();
    EXPECT_EQ(result, kServiceOk);
    EXPECT_FALSE(m->stopPending("stubborn"));
}

} // namespace
