#include "dotsim/ScreenFiles.h"

#include "dotsim/Feedback.h"

#include "ScreenFixtures.h"

#include <gtest/gtest.h>

#include <dirent.h>
#include <string>
#include <vector>

namespace {

std::string temp(const char* name)
{
    return ::testing::TempDir() + name;
}

} // namespace

TEST(ScreenFiles, ReadsIsbHeaderIntoTheScreenHeader)
{
    auto tile = screentest::dotTile(8, 200);
    std::string path = temp("dot8C.isb");
    ASSERT_TRUE(screentest::writeFile(path, screentest::isbBytes(tile, 8, 200, 3, 5)));
    screen_block b;
    ASSERT_EQ(dotsim::readScreenFile(b, path.c_str(), 1, 0), 0);
    const ScreenHeader& h = b.header;
    EXPECT_EQ(b.isb, 1);
    EXPECT_EQ(b.asymmetric, 0); // name ends in C
    EXPECT_EQ(b.rotated, 0);
    struct Case { const char* field; int32_t got; int32_t want; };
    const Case cases[] = {{"A", h.A, 0}, {"B", h.B, 8}, {"N", h.N, 1}, {"NC", h.NC, 8}, {"CL", h.CL, 8},
                          {"MAXLEVEL", h.MAXLEVEL, 200}, {"GAMPIX", h.GAMPIX, 64}, {"NOMLIN", h.NOMLIN, 1250},
                          {"VSH", h.VSH, 3}, {"HSH", h.HSH, 5}, {"RVSH", h.RVSH, 5}, {"V9SH", h.V9SH, 5},
                          {"H9SH", h.H9SH, 5}, {"RV9SH", h.RV9SH, 3}, {"VHD", h.VHD, 4}, {"HHD", h.HHD, 4},
                          {"RVHD", h.RVHD, -4}, {"REVSTEP", h.REVSTEP, 8}, {"ZMODSC", h.ZMODSC, 1},
                          {"SCRDATLEN", h.SCRDATLEN, 64}};
    for (const Case& c : cases)
        EXPECT_EQ(c.got, c.want) << c.field;
    // With A = 0 chain k is row k of the matrix.
    ASSERT_EQ(b.SCRDATLEN, 64);
    for (int i = 0; i < 64; ++i)
        EXPECT_EQ(b.chainData[i], tile[size_t(i)]);
    dotsim::releaseScreenBlock(b);
}

TEST(ScreenFiles, WalksChainsOfAShiftedMatrix)
{
    // NROWS 3, NCOLS 2 (A = 1): one chain of 6 pixels through the matrix.
    const unsigned char m[6] = {1, 2, 3, 4, 5, 6};
    unsigned char out[6];
    ASSERT_TRUE(dotsim::walkIsbChains(m, 3, 2, 1, 6, out));
    const unsigned char expected[6] = {1, 2, 3, 4, 5, 6};
    // Row 0 -> row 1 (0 + A) -> row 2 -> back to row 0 at column B - A.
    EXPECT_EQ(std::vector<unsigned char>(out, out + 6), std::vector<unsigned char>(expected, expected + 6));
    EXPECT_FALSE(dotsim::walkIsbChains(m, 3, 2, 2, 6, out)); // would leave the matrix
}

TEST(ScreenFiles, AsymmetricIsbScreensAreRotatedOnRequest)
{
    auto tile = screentest::dotTile(4, 200);
    std::string path = temp("dot4x.isb");
    ASSERT_TRUE(screentest::writeFile(path, screentest::isbBytes(tile, 4, 200)));
    screen_block plain, turned;
    ASSERT_EQ(dotsim::readScreenFile(plain, path.c_str(), 0, 0), 0);
    ASSERT_EQ(dotsim::readScreenFile(turned, path.c_str(), 1, 0), 0);
    EXPECT_EQ(plain.asymmetric, 1);
    EXPECT_EQ(turned.rotated, 1);
    // A square tile turned: the values of pixel s of the chains in reverse order.
    std::vector<unsigned char> expected(16);
    dotsim::rotateChains(plain.header, plain.chainData, 1, expected.data());
    EXPECT_EQ(std::vector<unsigned char>(turned.chainData, turned.chainData + 16), expected);
    EXPECT_EQ(turned.chainData[0], plain.chainData[3 * 4 + 0]);
    dotsim::releaseScreenBlock(plain);
    dotsim::releaseScreenBlock(turned);
}

TEST(ScreenFiles, ReadsCsbThresholdFiles)
{
    auto tile = screentest::dotTile(8, 255);
    ScreenHeader h = screentest::csbHeader(8, 255);
    std::string path = temp("dot8.csb");
    ASSERT_EQ(write_csb_file(path.c_str(), h, tile.data()), 0);
    screen_block b;
    ASSERT_EQ(dotsim::readScreenFile(b, path.c_str(), 0, 0), 0);
    EXPECT_EQ(b.isb, 0);
    EXPECT_EQ(b.header.MAXLEVEL, 255);
    EXPECT_EQ(std::vector<unsigned char>(b.chainData, b.chainData + 64), tile);
    dotsim::releaseScreenBlock(b);
}

TEST(ScreenFiles, RefusesEveryBadFileWithAMessage)
{
    DIR* dir = opendir(ZQ_TEST_DATA_DIR "/bad");
    ASSERT_NE(dir, nullptr);
    int files = 0;
    while (dirent* e = readdir(dir)) {
        std::string name = e->d_name;
        if (name == "." || name == "..")
            continue;
        ++files;
        std::string path = std::string(ZQ_TEST_DATA_DIR "/bad/") + name;
        screen_block b;
        ::testing::internal::CaptureStdout();
        EXPECT_EQ(dotsim::readScreenFile(b, path.c_str(), 1, 0), -1) << name;
        std::string out = ::testing::internal::GetCapturedStdout();
        EXPECT_NE(out.find("Screen file"), std::string::npos) << name << ": " << out;
        EXPECT_EQ(b.chainData, nullptr) << name;
        dotsim::releaseScreenBlock(b);
    }
    closedir(dir);
    EXPECT_GE(files, 6);
}

TEST(ScreenFiles, IsbWithTooManyLevelsIsRefused)
{
    auto tile = screentest::dotTile(4, 200);
    std::string path = temp("levels201C.isb");
    ASSERT_TRUE(screentest::writeFile(path, screentest::isbBytes(tile, 4, 201)));
    screen_block b;
    ::testing::internal::CaptureStdout();
    EXPECT_EQ(dotsim::readScreenFile(b, path.c_str(), 0, 0), -1);
    EXPECT_NE(::testing::internal::GetCapturedStdout().find("illegal number of levels (File Qrnscrsel line"),
              std::string::npos);
}

TEST(ScreenResources, ChoosesTheAngleRow)
{
    const std::vector<int> angles = {15, 45, 75};
    struct Case { double angle; int row; };
    const Case cases[] = {{100, 0}, {84, 2}, {30, 0}, {31, 1}, {45, 1}, {61, 2}, {-80, 0}};
    for (const Case& c : cases)
        EXPECT_EQ(dotsim::angleRow(angles, 90, c.angle, false), c.row) << c.angle;
    EXPECT_EQ(dotsim::angleRow(angles, 90, 84, true), 2);
    EXPECT_EQ(dotsim::angleRow({45}, 90, 10, false), 0);
}

TEST(ScreenResources, ChoosesTheRuling)
{
    const std::vector<double> rulings = {100, 120, 150};
    struct Case { double requested; int index; };
    const Case cases[] = {{110, 0}, {111, 1}, {400, 2}, {50, 0}, {135, 1}, {136, 2}};
    for (const Case& c : cases)
        EXPECT_EQ(dotsim::rulingIndex(rulings, c.requested), c.index) << c.requested;
}
