#include "Imported/HueKernelShared/IllegalCharacters.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

const char kSet[] = "%/\\:*?<>|\"";

std::string encode(const std::string& text)
{
    std::vector<char> buffer(text.size() * 3 + 1);
    EXPECT_EQ(TCMS_EncodeIllegalCharacters(text.c_str(), buffer.data(), buffer.size(), kSet), 0);
    return buffer.data();
}

std::string decode(const std::string& text)
{
    std::vector<char> buffer(text.size() + 1);
    EXPECT_EQ(TCMS_DecodeIllegalCharacters(text.c_str(), buffer.data(), buffer.size()), 0);
    return buffer.data();
}

TEST(IllegalCharacters, EncodesEachCharacterOfTheSetAndDecodesBack)
{
    const std::pair<std::string, std::string> cases[] = {
        {"plain", "plain"},
        {"a/b", "a%2Fb"},
        {"100%", "100%25"},
        {"C:\\x*?", "C%3A%5Cx%2A%3F"},
        {"<\"|\">", "%3C%22%7C%22%3E"},
        {"caf\xC3\xA9", "caf\xC3\xA9"},
    };
    for (const auto& [plain, encoded] : cases) {
        EXPECT_EQ(encode(plain), encoded);
        EXPECT_EQ(decode(encoded), plain);
    }
}

TEST(IllegalCharacters, RefusesTooSmallBuffersAndKeepsLoneEscapes)
{
    char small[4];
    EXPECT_EQ(TCMS_EncodeIllegalCharacters("a/b", small, sizeof small, kSet), -1);
    EXPECT_STREQ(small, "");
    EXPECT_EQ(TCMS_DecodeIllegalCharacters("abcd", small, sizeof small), -1);
    EXPECT_EQ(decode("%4"), "%4");
    EXPECT_EQ(decode("%zz%41"), "%zzA");
}

} // namespace
