#include "Imported/Platform/DataProtection.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sys/stat.h>

namespace fs = std::filesystem;
using platform::UnprotectResult;

namespace {

class DataProtection : public ::testing::Test
{
protected:
    void SetUp() override
    {
        root = fs::temp_directory_path() / ("dp-test-" + std::to_string(::getpid()));
        fs::remove_all(root);
        ::setenv("ZQ_PLATFORM_ROOT", root.c_str(), 1);
    }
    void TearDown() override
    {
        ::unsetenv("ZQ_PLATFORM_ROOT");
        fs::remove_all(root);
    }
    fs::path root;
};

} // namespace

TEST_F(DataProtection, RoundTripsThroughAKeyFileMadeOnceWithOwnerOnlyMode)
{
    const auto first = platform::protectSecret("s3cret pass");
    ASSERT_TRUE(first);
    EXPECT_EQ(first->find("s3cret"), std::string::npos);
    const fs::path key = root / "dataprotection" / "machine.key";
    struct stat st
    {};
    ASSERT_EQ(::stat(key.c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0600u);
    EXPECT_EQ(st.st_size, 32);
    const auto keyTime = fs::last_write_time(key);

    const auto second = platform::protectSecret("s3cret pass");
    ASSERT_TRUE(second);
    EXPECT_NE(*first, *second); // fresh nonce each time
    EXPECT_EQ(fs::last_write_time(key), keyTime);

    std::string secret;
    EXPECT_EQ(platform::unprotectSecret(*first, secret), UnprotectResult::Secret);
    EXPECT_EQ(secret, "s3cret pass");
    const auto empty = platform::protectSecret("");
    ASSERT_TRUE(empty);
    EXPECT_EQ(platform::unprotectSecret(*empty, secret), UnprotectResult::Secret);
    EXPECT_EQ(secret, "");
}

TEST_F(DataProtection, AnotherMachinesKeyFailsAndClearTextPassesThrough)
{
    const auto stored = platform::protectSecret("pw");
    ASSERT_TRUE(stored);
    // Another machine: another key file.
    fs::remove(root / "dataprotection" / "machine.key");
    std::string secret = "untouched";
    EXPECT_EQ(platform::unprotectSecret(*stored, secret), UnprotectResult::Failed);
    EXPECT_EQ(secret, "untouched");

    const char* clear[] = {"plain password", "abcd", "QUJD", ""};
    for (const char* text : clear) {
        EXPECT_EQ(platform::unprotectSecret(text, secret), UnprotectResult::NotTagged) << text;
        EXPECT_EQ(secret, text);
    }
}

TEST_F(DataProtection, TamperedValuesFail)
{
    const auto stored = platform::protectSecret("pw");
    ASSERT_TRUE(stored);
    auto blob = *platform::base64Decode(*stored);
    blob[blob.size() - 1] ^= 1;
    std::string secret;
    EXPECT_EQ(platform::unprotectSecret(platform::base64Encode(blob), secret), UnprotectResult::Failed);
    blob = *platform::base64Decode(*stored);
    blob[4] = 2; // unknown version
    EXPECT_EQ(platform::unprotectSecret(platform::base64Encode(blob), secret), UnprotectResult::Failed);
}

TEST(Base64, EncodesAndDecodesTable)
{
    struct Case
    {
        const char* plain;
        const char* coded;
    } cases[] = {
        {"", ""}, {"f", "Zg=="}, {"fo", "Zm8="}, {"foo", "Zm9v"}, {"foob", "Zm9vYg=="},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(platform::base64Encode(c.plain), c.coded);
        if (*c.coded) {
            EXPECT_EQ(platform::base64Decode(c.coded), std::string(c.plain));
        }
    }
    EXPECT_FALSE(platform::base64Decode("abc"));
    EXPECT_FALSE(platform::base64Decode("ab c"));
}
