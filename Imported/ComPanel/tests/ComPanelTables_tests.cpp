// The exported table of libComPanel.so as a caller loads it.
#include "Imported/ComPanel/ComPanel.h"

#include <gtest/gtest.h>

#include <cstring>
#include <dlfcn.h>

namespace {
// Returns null when the library or its entry point is absent. RTLD_NODELETE keeps the library
// mapped, so the function pointer stays usable although the handle is dropped here.
ComGetInterfaceFn loadEntry()
{
    void* lib = dlopen((std::string(ZQ_BIN_DIR) + "/libComPanel.so").c_str(), RTLD_NOW | RTLD_NODELETE);
    if (!lib)
        return nullptr;
    return reinterpret_cast<ComGetInterfaceFn>(dlsym(lib, "ComGetInterface"));
}
} // namespace

TEST(ComPanelTables, FillsTheInterfaceOnlyWhenTheCallersTableIsLargeEnough)
{
    auto get = loadEntry();
    ASSERT_NE(get, nullptr);
    ComPanelInterface t{};
    // One byte short of the full table: the call must return 0 and leave the pointers null, not
    // fill in part of them.
    t.size = sizeof t - 1;
    EXPECT_EQ(get(&t), 0);
    EXPECT_EQ(t.login, nullptr);
    t.size = sizeof t;
    EXPECT_EQ(get(&t), static_cast<int>(sizeof t));
    for (void* entry : {reinterpret_cast<void*>(t.ComInit), reinterpret_cast<void*>(t.login),
                        reinterpret_cast<void*>(t.logout), reinterpret_cast<void*>(t.exit),
                        reinterpret_cast<void*>(t.remoteOperation), reinterpret_cast<void*>(t.ticketAccess),
                        reinterpret_cast<void*>(t.putFile), reinterpret_cast<void*>(t.getFile)})
        EXPECT_NE(entry, nullptr);
    EXPECT_EQ(get(nullptr), 0);
}

TEST(ComPanelTables, InitChecksTheBlockAndLoginFailsWithoutAServer)
{
    auto get = loadEntry();
    ASSERT_NE(get, nullptr);
    ComPanelInterface t{};
    t.size = sizeof t;
    get(&t);
    ComPanelLoginBlock b{};
    // The zeroed block still has size 0, which ComInit must refuse; setting the size alone makes
    // the same block pass.
    EXPECT_NE(t.ComInit(&b), 0);
    b.size = COMPANEL_LOGIN_BLOCK_SIZE;
    EXPECT_EQ(t.ComInit(&b), 0);
    // Relies on nothing listening on loopback port 1, so the login fails with a negative result,
    // which must also show in loginType.
    std::strcpy(b.serverName, "127.0.0.1:1");
    b.port = COMPANEL_DEFAULT_PORT;
    EXPECT_LT(t.login(&b), 0);
    EXPECT_LT(b.loginType, 0);
    t.exit(&b); // nothing to end; must not fail
    // No login handed out ticket 12345, so the lookup must give null and the calls below a nonzero
    // result.
    EXPECT_EQ(t.ticketAccess(12345), nullptr);
    ComPanelRemoteBlock r{};
    EXPECT_NE(t.remoteOperation(12345, "remote.system.isalive", sizeof r, &r), 0);
    EXPECT_NE(t.getFile(12345, "/tmp/x", "$(BACKUP)/x"), 0);
}
