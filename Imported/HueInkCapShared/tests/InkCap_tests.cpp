// Named ink limitations: reading and clipping.
#include "Imported/HueInkCapShared/InkCap.h"

#include "Imported/CommonDefsShared/LogicalNames.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <random>
#include <string>

namespace fs = std::filesystem;

namespace {

// The log callback receives nothing but the text, so messages are gathered in this file-wide
// string; SetUp empties it before registering collect, and a test therefore sees its own errors
// alone.
std::string g_errors;
void collect(const char* text)
{
    g_errors += text;
    g_errors += '\n';
}

class InkCap : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // The random suffix gives the fixture a folder of its own, which TearDown can remove
        // whole.
        std::random_device rd;
        dir = fs::temp_directory_path() / ("inkcap-" + std::to_string(rd()));
        fs::create_directories(dir);
        deflognam("ZQ_DATA_INKLIMIT", dir.c_str());
        // A total of 260 percent of one ink is 2.6 * 255 = 663 in the 0..255 range the tests
        // convert with.
        std::ofstream(dir / "t260.inklimit") << "# four inks\ninkset = 3\ninksetnumbering = 2\ntotal = 260\n";
        g_errors.clear();
        TCMSIL_SetLogCallBacks(nullptr, collect);
    }
    void TearDown() override
    {
        TCMSIL_SetLogCallBacks(nullptr, nullptr);
        deflognam("ZQ_DATA_INKLIMIT", nullptr);
        fs::remove_all(dir);
    }
    fs::path dir;
};

} // namespace

TEST_F(InkCap, ClipsTheTotalInkOfAPixelButNotTheWhiteInk)
{
    TCMSIL_InkLimit* limit = TCMSIL_InkLimitDBNew("t260");
    ASSERT_NE(limit, nullptr);
    EXPECT_EQ(TCMSIL_InkLimitGetInkSetNumber(limit), 3);
    // The set-up order matters: InitConvert and SetInkCount come before Convert, which refuses a
    // limit that has not been initialised.
    ASSERT_EQ(TCMSIL_InkLimitInitConvert(limit, 0, 255, 0, 255, 3, 3), 0);
    ASSERT_EQ(TCMSIL_InkLimitSetInkCount(limit, 4), 0);
    // Pixels: full C+M+Y (765 > 663), under the cap, full with white.
    unsigned char c[3] = {255, 100, 255}, m[3] = {255, 100, 255}, y[3] = {255, 100, 100}, w[3] = {255, 255, 255};
    unsigned char* lines[4] = {c, m, y, w};
    ASSERT_EQ(TCMSIL_InkLimitConvert(limit, lines, 3), 0);
    EXPECT_EQ(c[0], 221); // 255 * 663 / 765
    EXPECT_EQ(m[0], 221);
    EXPECT_EQ(y[0], 221);
    // 100 + 100 + 100 = 300 lies under 663, so the pixel is left as it is.
    EXPECT_EQ(c[1], 100);
    // Counting white would give 865 and scale this 255 down to 195.
    EXPECT_EQ(c[2], 255); // 610 stays: white does not count
    EXPECT_EQ(w[0], 255);
    TCMSIL_InkLimitKill(limit);
}

TEST_F(InkCap, RefusesBadNamesAndFiles)
{
    std::ofstream(dir / "nototal.inklimit") << "inkset = 3\n";
    std::ofstream(dir / "text.inklimit") << "inkset = three\ntotal = 200\n";
    for (const char* name : {"missing", "nototal", "text", "../t260", "", "."})
        EXPECT_EQ(TCMSIL_InkLimitDBNew(name), nullptr) << name;
    EXPECT_NE(g_errors.find("cannot read"), std::string::npos);
    EXPECT_EQ(TCMSIL_InkLimitConvert(nullptr, nullptr, 1), 1);
    TCMSIL_InkLimit* limit = TCMSIL_InkLimitDBNew("t260");
    // The line pointer is null on purpose: the call has to answer 1 before it touches a pixel.
    unsigned char* none[1] = {nullptr};
    EXPECT_EQ(TCMSIL_InkLimitConvert(limit, none, 1), 1); // not initialised
    EXPECT_EQ(TCMSIL_InkLimitInitConvert(limit, 0, 100, 0, 255, 3, -1), 1);
    TCMSIL_InkLimitKill(limit);
}

// A limitation saved before the files named their numbering keeps the set it
// stored: its 2 was CMYK + orange, its 15 CMYK + orange + green + violet.
TEST_F(InkCap, ReadsTheInkSetOfAnEarlierFileAsTheSetItStored)
{
    // clang-format off
    const struct { const char* text; int inkSet; } cases[] = {
        {"inkset = 2\ntotal = 300\n", 3},
        {"inkset = 15\ntotal = 300\n", 18},
        {"inkset = 0\ntotal = 300\n", 0},
        {"inkset = 2\ninksetnumbering = 2\ntotal = 300\n", 2},
        {"total = 300\ninksetnumbering = 2\ninkset = 18\n", 18},
    };
    // clang-format on
    int n = 0;
    for (const auto& c : cases) {
        const std::string name = "earlier" + std::to_string(n++);
        // Each case gets a file of its own name, so no case reads the text of another.
        std::ofstream(dir / (name + ".inklimit")) << c.text;
        TCMSIL_InkLimit* limit = TCMSIL_InkLimitDBNew(name.c_str());
        ASSERT_NE(limit, nullptr) << c.text;
        EXPECT_EQ(TCMSIL_InkLimitGetInkSetNumber(limit), c.inkSet) << c.text;
        TCMSIL_InkLimitKill(limit);
    }
}
