/*
 * Checks the strict UTF-8 and UTF-16 conversions and the Windows-1252 path against a running XML
 * library. Each test starts the library and stops it again through the fixture. Strings made with
 * a null manager come from the library's default one, so the tests release them before they end.
 */
#include "Imported/XmlParseUtils/XmlParseUtils.h"

#include <xercesc/util/PlatformUtils.hpp>
#include <xercesc/util/XMLString.hpp>

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>

namespace {

// The default memory manager is there only between Initialize and Terminate, so tests that convert
// into XMLCh strings need this fixture.
class XmlParseUtilsTest : public ::testing::Test
{
protected:
    void SetUp() override { xercesc::XMLPlatformUtils::Initialize(); }
    void TearDown() override { xercesc::XMLPlatformUtils::Terminate(); }
};

std::string roundTrip(const std::string& text)
{
    XMLCh* wide = XMLFromUtf8String(text, nullptr);
    std::string back = XMLToUtf8String(wide, nullptr);
    xercesc::XMLString::release(&wide);
    return back;
}

TEST_F(XmlParseUtilsTest, KeepsEveryPlaneOfUnicodeThroughARoundTrip)
{
    // Characters of one to four UTF-8 bytes, and the empty text.
    for (const std::string text : {"", "plain", "Gr\xC3\xBCn", "\xE2\x82\xAC 5", "\xF0\x9F\x8E\xA8 colour"})
        EXPECT_EQ(roundTrip(text), text);
}

TEST_F(XmlParseUtilsTest, EncodesSupplementaryCharactersAsSurrogatePairs)
{
    XMLCh* wide = XMLFromUtf8String("\xF0\x9F\x8E\xA8", nullptr);
    EXPECT_EQ(wide[0], 0xD83C);
    EXPECT_EQ(wide[1], 0xDFA8);
    EXPECT_EQ(wide[2], 0);
    xercesc::XMLString::release(&wide);
}

TEST_F(XmlParseUtilsTest, RefusesMalformedUtf8)
{
    // clang-format off
    const std::string bad[] = {
        "\xFF",             // never a lead byte
        "\xC3",             // cut short
        "\xC0\xAF",         // overlong slash
        "\xED\xA0\x80",     // a surrogate
        "a\x80",            // stray continuation
        "\xF4\x90\x80\x80", // beyond U+10FFFF
    };
    // clang-format on
    for (const auto& text : bad)
        EXPECT_THROW(XMLFromUtf8String(text, nullptr), std::runtime_error) << text.size();
}

TEST_F(XmlParseUtilsTest, RefusesAnUnpairedSurrogateOnTheWayOut)
{
    // D800 is followed by 'b', which is no low surrogate.
    const XMLCh lone[] = {u'a', 0xD800, u'b', 0};
    EXPECT_THROW(XMLToUtf8String(lone, nullptr), std::runtime_error);
}

TEST_F(XmlParseUtilsTest, ReadsOldTextsThroughWindows1252)
{
    // U+00FC and U+20AC are in the page and come back as UTF-8. U+0411 is not and becomes '?'.
    const XMLCh text[] = {u'G', u'r', 0x00FC, u'n', u' ', 0x20AC, u' ', 0x0411, 0};
    EXPECT_EQ(XMLToCp1252AsUtf8(text), "Gr\xC3\xBCn \xE2\x82\xAC ?");
    // D0 91 is U+0411 again, now on the way in. The 'x' shows that only that character is
    // replaced.
    XMLCh* wide = XMLFromCp1252OfUtf8("\xD0\x91x", nullptr);
    EXPECT_EQ(wide[0], u'?');
    EXPECT_EQ(wide[1], u'x');
    xercesc::XMLString::release(&wide);
}

} // namespace
