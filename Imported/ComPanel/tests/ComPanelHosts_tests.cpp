// The hosts file of COMPANEL_HOSTS as a login reads it: only a regular file
// of bounded size and lines, anything else refused at once with its reason.
#include "Imported/ComPanel/ComPanel.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <cstring>
#include <dlfcn.h>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <future>
#include <string>
#include <sys/stat.h>
#include <unistd.h>

namespace {

namespace fs = std::filesystem;

ComPanelInterface loadInterface()
{
    ComPanelInterface t{};
    void* lib = dlopen((std::string(ZQ_BIN_DIR) + "/libComPanel.so").c_str(), RTLD_NOW | RTLD_NODELETE);
    if (!lib)
        return t;
    auto get = reinterpret_cast<ComGetInterfaceFn>(dlsym(lib, "ComGetInterface"));
    t.size = sizeof t;
    if (!get || get(&t) != static_cast<int>(sizeof t))
        t.login = nullptr;
    return t;
}

int logIn(const ComPanelInterface& api, const char* server)
{
    ComPanelLoginBlock block{};
    block.size = COMPANEL_LOGIN_BLOCK_SIZE;
    std::strcpy(block.userName, "proofer");
    std::strcpy(block.serverName, server);
    block.port = COMPANEL_DEFAULT_PORT;
    return api.login(&block);
}

// A pipe planted as the hosts file would hold an unbounded read; so would
// a device. Neither may stall the login, and a file too large or with a
// line too long is refused, not read.
TEST(ComPanelHosts, OnlyARegularFileOfBoundedSizeAndLinesIsRead)
{
    const ComPanelInterface api = loadInterface();
    ASSERT_NE(api.login, nullptr);
    const fs::path dir = fs::temp_directory_path() / ("companel-hosts-" + std::to_string(::getpid()));
    fs::remove_all(dir);
    fs::create_directories(dir / "folder");
    ASSERT_EQ(::mkfifo((dir / "fifo").c_str(), 0600), 0);
    {
        std::ofstream large(dir / "large");
        large << "demo-proof-server 127.0.0.1 1\n" << std::string((1 << 20) + 1, '#') << '\n';
        std::ofstream longLine(dir / "long-line");
        longLine << "# hosts\n" << std::string(1025, 'x') << "\ndemo-proof-server 127.0.0.1 1\n";
        std::ofstream badPort(dir / "bad-port");
        badPort << "other 127.0.0.1 2\ndemo-proof-server 127.0.0.1 70000\n";
    }
    // clang-format off
    const struct { const char* what; fs::path file; std::string message; } cases[] = {
        {"a pipe", dir / "fifo", "'" + (dir / "fifo").string() + "' is not a regular file"},
        {"a device", "/dev/zero", "'/dev/zero' is not a regular file"},
        {"a folder", dir / "folder", "'" + (dir / "folder").string() + "' is not a regular file"},
        {"too large", dir / "large", "'" + (dir / "large").string() + "' is larger than 1048576 bytes"},
        {"a long line", dir / "long-line", "line 2 of '" + (dir / "long-line").string() + "' is longer than 1024 bytes"},
        {"a bad port", dir / "bad-port", "bad port on line 2 of '" + (dir / "bad-port").string() + "'"},
    };
    // clang-format on
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        ::setenv("COMPANEL_HOSTS", c.file.c_str(), 1);
        testing::internal::CaptureStderr();
        auto login = std::async(std::launch::async, [&] { return logIn(api, "demo-proof-server"); });
        if (login.wait_for(std::chrono::seconds(60)) != std::future_status::ready) {
            // Frees a reader stuck on the pipe, so the test ends.
            const int writer = ::open(c.file.c_str(), O_WRONLY | O_NONBLOCK);
            if (writer >= 0)
                ::close(writer);
            ADD_FAILURE() << "the login waited on the hosts file";
        }
        EXPECT_LT(login.get(), 0);
        const std::string said = testing::internal::GetCapturedStderr();
        EXPECT_EQ(said, "ComPanel: hosts file: " + c.message + "\n");
    }
    ::unsetenv("COMPANEL_HOSTS");
    fs::remove_all(dir);
}

// A hosts file that does not exist maps nothing, as before: the name is the
// address, and a name that is no loopback address is refused quietly.
TEST(ComPanelHosts, AMissingHostsFileMapsNothing)
{
    const ComPanelInterface api = loadInterface();
    ASSERT_NE(api.login, nullptr);
    ::setenv("COMPANEL_HOSTS", "/nonexistent/companel.hosts", 1);
    testing::internal::CaptureStderr();
    EXPECT_LT(logIn(api, "demo-proof-server"), 0);
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
    ::unsetenv("COMPANEL_HOSTS");
}

} // namespace
