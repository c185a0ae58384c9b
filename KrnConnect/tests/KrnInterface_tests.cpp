#include "KrnTestSupport.h"

#include <gtest/gtest.h>

#include <cstring>
#include <csignal>
#include <exception>
#include <sys/wait.h>
#include <dlfcn.h>

namespace {
KrnGetInterfaceFn exported()
{
    void* lib = dlopen((std::string(ZQ_BIN_DIR) + "/libKrnConnect.so").c_str(), RTLD_NOW | RTLD_NODELETE);
    return lib ? reinterpret_cast<KrnGetInterfaceFn>(dlsym(lib, "KrnGetInterface")) : nullptr;
}
} // namespace

TEST(KrnInterface, HandshakeNeedsTheExactSizeAndVersionFiveOrLater)
{
    auto get = exported();
    ASSERT_NE(get, nullptr);
    const int size = static_cast<int>(sizeof(KrnInterface));
    struct Case
    {
        int size, version;
        bool table;
    } cases[] = {{size, 4, false}, {size - 1, 5, false}, {size + 1, 5, false},
                 {112, 5, false},  {size, 5, true},      {size, 9, true}};
    for (const auto& c : cases) {
        int v = 0;
        KrnInterface* t = get(c.size, c.version, &v);
        EXPECT_EQ(t != nullptr, c.table) << c.size << "/" << c.version;
        EXPECT_EQ(v, 5);
    }
    EXPECT_EQ(get(size, 5, nullptr) != nullptr, true);
}

TEST(KrnInterface, EveryCallGetsItsOwnTableWithTheSameEntries)
{
    auto get = exported();
    int v;
    KrnInterface* a = get(sizeof(KrnInterface), 5, &v);
    KrnInterface* b = get(sizeof(KrnInterface), 5, &v);
    ASSERT_NE(a, nullptr);
    ASSERT_NE(a, b);
    EXPECT_EQ(std::memcmp(a, b, sizeof *a), 0);
    auto* slots = reinterpret_cast<void**>(a);
    for (size_t i = 0; i < 28; ++i)
        EXPECT_NE(slots[i], nullptr) << "slot " << i;
}

TEST(KrnProcessHooks, SignalsSentByOthersStillEndTheProcess)
{
    ASSERT_NE(exported(), nullptr); // the library and its hooks are loaded
    // The process's previous handling (the default, or a sanitizer's report)
    // takes over after our line; either way the process does not go on.
    auto endedAbnormally = [](int status) { return !WIFEXITED(status) || WEXITSTATUS(status) != 0; };
    EXPECT_EXIT(::raise(SIGBUS), endedAbnormally, "KrnConnect.dll: caught unhandled exception");
}

TEST(KrnProcessHooks, UnhandledExceptionsLeaveATraceBeforeTheProcessEnds)
{
    ASSERT_NE(exported(), nullptr);
    EXPECT_DEATH(std::terminate(), "KrnConnect.dll: caught unhandled exception");
}
