// The local proof service: installed version from the product markers and
// starting and stopping the stand-in proof server as a service.
#include "VynTestSupport.h"

#include "Imported/Platform/PlatformState.h"
#include "Imported/Platform/ServiceControl.h"

#include <gtest/gtest.h>

#include <filesystem>

namespace fs = std::filesystem;
using platform::RegistryView;

namespace {

const std::string k160 = "5A7C1E20-3B94-4F6D-8E21-16000C0FFEE1";
const std::string k141 = "5A7C1E20-3B94-4F6D-8E21-14010C0FFEE1";
const std::string k120 = "5A7C1E20-3B94-4F6D-8E21-12000C0FFEE1";
const std::string k70 = "5A7C1E20-3B94-4F6D-8E21-07000C0FFEE1";

class LocalService : public ::testing::Test
{
protected:
    void SetUp() override
    {
        vyntest::prepareEnvironment();
        clear();
    }
    void TearDown() override
    {
        if (auto m = platform::ServiceManager::open())
            m->stop("Vantrel Proof Server");
        clear();
        std::error_code ec;
        fs::remove_all(platform::stateRoot() / "services", ec);
        fs::remove_all(serverRoot, ec);
    }
    static void clear()
    {
        for (const auto& c : {k160, k141, k120, k70})
            for (auto v : {RegistryView::Bits32, RegistryView::Bits64})
                platform::unregisterProduct(v, c);
    }
    void defineProofServerService()
    {
        fs::create_directories(platform::stateRoot() / "services");
        auto m = platform::ServiceManager::open();
        ASSERT_TRUE(m);
        serverRoot = vyntest::tempDir("service-root");
        ASSERT_TRUE(
            m->define("Vantrel Proof Server", {std::string(ZQ_BIN_DIR) + "/proofsimd",
                                               {"--root", serverRoot.string(), "--port", "0", "--no-persist"}}));
    }
    fs::path serverRoot;
};

TEST_F(LocalService, NewestInstalledVersionWinsInEitherRegistryView)
{
    char version[16] = "stale";
    EXPECT_EQ(VynConnect_IsLocalProofServerInstalled(version), 0);
    EXPECT_STREQ(version, "");
    ASSERT_TRUE(platform::registerProduct(RegistryView::Bits32, k120));
    ASSERT_TRUE(platform::registerProduct(RegistryView::Bits64, k141));
    EXPECT_EQ(VynConnect_IsLocalProofServerInstalled(version), 1);
    EXPECT_STREQ(version, "14.1") << "a code only in the 64-bit view counts";
    EXPECT_EQ(VynConnect_IsLocalProofServerInstalled(nullptr), 1);
}

TEST_F(LocalService, HostBuildDoesNotKnowVersion16)
{
    ASSERT_TRUE(platform::registerProduct(RegistryView::Bits32, k160));
    char version[16] = "";
    EXPECT_EQ(VynConnect_IsLocalProofServerInstalled(version), 1);
    EXPECT_STREQ(version, "16.0");
    auto& host = vyntest::hostBuild();
    EXPECT_EQ(host.VynConnect_IsLocalProofServerInstalled(version), 0);
    fs::create_directories(platform::stateRoot() / "services");
    EXPECT_EQ(host.VynConnect_StartLocalProofService(), -200);
    EXPECT_EQ(host.VynConnect_StopLocalProofService(), -200);
}

TEST_F(LocalService, WithoutAServiceManagerBothAnswerMinus100)
{
    EXPECT_EQ(VynConnect_StartLocalProofService(), -100);
    EXPECT_EQ(VynConnect_StopLocalProofService(), -100);
    ASSERT_TRUE(platform::registerProduct(RegistryView::Bits32, k141));
    EXPECT_EQ(VynConnect_StartLocalProofService(), -100);
    EXPECT_EQ(VynConnect_StopLocalProofService(), -100);
}

TEST_F(LocalService, VersionsWithoutServiceOrInstallation)
{
    fs::create_directories(platform::stateRoot() / "services");
    EXPECT_EQ(VynConnect_StartLocalProofService(), -200);
    EXPECT_EQ(VynConnect_StopLocalProofService(), -200);
    ASSERT_TRUE(platform::registerProduct(RegistryView::Bits32, k70));
    EXPECT_EQ(VynConnect_StartLocalProofService(), -201);
    EXPECT_EQ(VynConnect_StopLocalProofService(), -200);
    // Installed with a service name, but no service defined.
    ASSERT_TRUE(platform::registerProduct(RegistryView::Bits32, k141));
    EXPECT_EQ(VynConnect_StartLocalProofService(), -1060);
    // The stop control then goes to no service.
    EXPECT_EQ(VynConnect_StopLocalProofService(), -6);
}

TEST_F(LocalService, StartsAndStopsTheProofServerOnce)
{
    ASSERT_TRUE(platform::registerProduct(RegistryView::Bits64, k141));
    defineProofServerService();
    ASSERT_EQ(VynConnect_StartLocalProofService(), 1);
    auto m = platform::ServiceManager::open();
    EXPECT_TRUE(m->running("Vantrel Proof Server"));
    EXPECT_EQ(VynConnect_StartLocalProofService(), 2) << "already running";
    EXPECT_EQ(VynConnect_StopLocalProofService(), 1);
    EXPECT_FALSE(m->running("Vantrel Proof Server"));
    EXPECT_EQ(VynConnect_StopLocalProofService(), 2) << "not running";
}

} // namespace
