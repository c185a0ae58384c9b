#include "Imported/BaseKitCoreLayer/BaseKitCore.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>

TEST(BaseKitCore, EncodesUtf16AndRefusesUnpairedSurrogates)
{
    struct Case
    {
        std::u16string text;
        bool ok;
        std::string utf8;
    };
    const Case cases[] = {
        {u"", true, ""},
        {u"Abc", true, "Abc"},
        {u"\u00e9\u20ac", true, "\xc3\xa9\xe2\x82\xac"},
        {u"\U0001F600", true, "\xf0\x9f\x98\x80"},
        {std::u16string(1, char16_t(0xD800)), false, "kept"},
        {std::u16string{u'a', char16_t(0xDC00)}, false, "kept"},
    };
    for (const Case& c : cases) {
        std::string out = "kept";
        EXPECT_EQ(BaseKit::EncodeUTF8(c.text, out), c.ok);
        EXPECT_EQ(out, c.utf8);
    }
}

TEST(BaseKitCore, SpecialFolderMinusTwoIsTheCacheFolder)
{
    char pattern[] = "/tmp/basekit-cache-XXXXXX";
    ASSERT_NE(::mkdtemp(pattern), nullptr);
    const std::filesystem::path base = pattern;
    ::setenv("XDG_CACHE_HOME", base.c_str(), 1);
    EXPECT_EQ(BaseKit::GetSpecialFolder(-2), (base / "Chromaplan").string());
    EXPECT_TRUE(std::filesystem::is_directory(base / "Chromaplan"));
    EXPECT_EQ(BaseKit::GetSpecialFolder(-1), "");
    std::filesystem::remove_all(base);
}
