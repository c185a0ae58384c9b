/*
 * Writes small ISB and CSB screens to temporary files, reads them with readScreenFile and checks
 * the header, the chain data or the refusal text printed to stdout. A read returns 0 on success
 * and -1 on refusal, and a refused block has no chain data. Blocks that were filled go back
 * through releaseScreenBlock, which also takes a refused one. The choice of angle row and ruling
 * and the rotation of run-coded chains are also tested directly, without a file.
 */
#include "dotsim/ScreenFiles.h"

#include "dotsim/Feedback.h"

#include "ScreenFixtures.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <dirent.h>
#include <string>
#include <vector>

namespace {

std::string temp(const char* name) { return screentest::tempPath(name); }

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
    struct Case
    {
        const char* field;
        int32_t got;
        int32_t want;
    };
    // VSH 3 and HSH 5 are chosen unequal so that a mix-up of the two shows: RVSH must come out as
    // 5 and RV9SH as 3. The half-tile values VHD and HHD are 8 / 2 = 4.
    const Case cases[] = {{"A", h.A, 0},
                          {"B", h.B, 8},
                          {"N", h.N, 1},
                          {"NC", h.NC, 8},
                          {"CL", h.CL, 8},
                          {"MAXLEVEL", h.MAXLEVEL, 200},
                          {"GAMPIX", h.GAMPIX, 64},
                          {"NOMLIN", h.NOMLIN, 1250},
                          {"VSH", h.VSH, 3},
                          {"HSH", h.HSH, 5},
                          {"RVSH", h.RVSH, 5},
                          {"V9SH", h.V9SH, 5},
                          {"H9SH", h.H9SH, 5},
                          {"RV9SH", h.RV9SH, 3},
                          {"VHD", h.VHD, 4},
                          {"HHD", h.HHD, 4},
                          {"RVHD", h.RVHD, -4},
                          {"REVSTEP", h.REVSTEP, 8},
                          {"ZMODSC", h.ZMODSC, 1},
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
    // The matrix is stored row by row, so a chain that takes both columns of rows 0, 1 and 2 in
    // turn gives the bytes in storage order.
    ASSERT_TRUE(dotsim::walkIsbChains(m, 3, 2, 1, 6, out));
    const unsigned char expected[6] = {1, 2, 3, 4, 5, 6};
    // Row 0 -> row 1 (0 + A) -> row 2 -> back to row 0 at column B - A.
    EXPECT_EQ(std::vector<unsigned char>(out, out + 6), std::vector<unsigned char>(expected, expected + 6));
    EXPECT_FALSE(dotsim::walkIsbChains(m, 3, 2, 2, 6, out)); // would leave the matrix
}

TEST(ScreenFiles, AsymmetricIsbScreensAreRotatedOnRequest)
{
    auto tile = screentest::dotTile(4, 200);
    // The name does not end in C, which makes the screen asymmetric; otherwise the rotate request
    // would have no effect.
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
    // The comparison with rotateChains shows that both paths agree; this one fixes the direction
    // of the turn. The first value comes from pixel 0 of the last chain, index 12 of 16.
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
        // The block starts out empty and must stay so: a refusal leaves no chain data behind, even
        // if it comes late in the read.
        EXPECT_EQ(dotsim::readScreenFile(b, path.c_str(), 1, 0), -1) << name;
        std::string out = ::testing::internal::GetCapturedStdout();
        EXPECT_NE(out.find("Screen file"), std::string::npos) << name << ": " << out;
        EXPECT_EQ(b.chainData, nullptr) << name;
        dotsim::releaseScreenBlock(b);
    }
    closedir(dir);
    // Without a lower bound an empty folder would pass, since the loop would check nothing.
    EXPECT_GE(files, 6);
}

TEST(ScreenFiles, IsbWithTooManyLevelsIsRefused)
{
    auto tile = screentest::dotTile(4, 200);
    std::string path = temp("levels201C.isb");
    // The tile still holds thresholds up to 200, so the level count in the header is the one thing
    // out of bounds. Other tests read the same kind of file with 200.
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
    struct Case
    {
        double angle;
        int row;
    };
    // Angles repeat every 90 degrees and the nearest row wins: 100 and -80 both become 10, next to
    // 15. 30 is as far from 15 as from 45 and takes the lower row, while 31 goes to 45. 61 is 16
    // away from 45 but 14 from 75, so row 2.
    const Case cases[] = {{100, 0}, {84, 2}, {30, 0}, {31, 1}, {45, 1}, {61, 2}, {-80, 0}};
    for (const Case& c : cases)
        EXPECT_EQ(dotsim::angleRow(angles, 90, c.angle, false), c.row) << c.angle;
    EXPECT_EQ(dotsim::angleRow(angles, 90, 84, true), 2);
    EXPECT_EQ(dotsim::angleRow({45}, 90, 10, false), 0);
}

TEST(ScreenResources, ChoosesTheRuling)
{
    const std::vector<double> rulings = {100, 120, 150};
    struct Case
    {
        double requested;
        int index;
    };
    // The nearest ruling wins and a tie goes to the lower one: 110 lies midway between 100 and 120
    // and gives index 0, 135 midway between 120 and 150 gives 1. Requests outside the list take
    // its first or last entry.
    const Case cases[] = {{110, 0}, {111, 1}, {400, 2}, {50, 0}, {135, 1}, {136, 2}};
    for (const Case& c : cases)
        EXPECT_EQ(dotsim::rulingIndex(rulings, c.requested), c.index) << c.requested;
}

namespace {

// Two chains of two run-coded pixels: chain 0 holds [3 7] and [5], chain 1
// an empty pixel and [2 4 9].
ScreenHeader runHeader(int bytesPerValue, int length)
{
    ScreenHeader h = screentest::csbHeader(2, 9);
    h.identification = kCsbRuns;
    h.flags = bytesPerValue == 2 ? 2 : 0;
    h.CHAINSTEP = 1;
    // length counts values, closing zeros included, but SCRDATLEN is in bytes: 9 values of two
    // bytes give 18.
    h.SCRDATLEN = length * bytesPerValue;
    return h;
}

std::vector<unsigned char> widened(const std::vector<unsigned char>& v, int bytesPerValue)
{
    std::vector<unsigned char> out;
    for (unsigned char c : v) {
        out.push_back(c);
        // Two-byte values are stored low byte first, so 9 becomes 9, 0.
        if (bytesPerValue == 2)
            out.push_back(0);
    }
    return out;
}

} // namespace

TEST(ScreenFiles, RotatesRunCodedChainsPixelByPixel)
{
    // The last run, 2 4 9, has no closing 0; the end of the data ends it. The rotated data closes
    // it, which is why 9 values become 10.
    const std::vector<unsigned char> runs = {3, 7, 0, 5, 0, 0, 2, 4, 9};
    // Rotated order: (chain 1, pixel 0), (0, 0), (1, 1), (0, 1); each run ends with a 0.
    const std::vector<unsigned char> expected = {0, 3, 7, 0, 2, 4, 9, 0, 5, 0};
    for (int bpv : {1, 2}) {
        const ScreenHeader h = runHeader(bpv, int(runs.size()));
        const auto data = widened(runs, bpv);
        unsigned char* out = nullptr;
        // The result is the length in bytes, not in values. The buffer is allocated by the call
        // and belongs to the caller, who releases it with free.
        const int length = SsbRotate(nullptr, &h, data.data(), &out);
        ASSERT_EQ(length, int(expected.size()) * bpv);
        EXPECT_EQ(std::vector<unsigned char>(out, out + length), widened(expected, bpv));
        std::free(out);
    }
    // Through the screen file of an asymmetric screen.
    ScreenHeader h = runHeader(1, int(runs.size()));
    // Bit 1 marks the screen asymmetric. It is or-ed in because flags also carries the value width
    // in bit 2.
    h.flags |= 1;
    const std::string path = temp("runs2.csb");
    ASSERT_EQ(write_csb_file(path.c_str(), h, runs.data()), 0);
    screen_block b;
    ASSERT_EQ(dotsim::readScreenFile(b, path.c_str(), 1, 0), 0);
    EXPECT_EQ(b.rotated, 1);
    // Rotation can change the length, so chainData must be walked by the SCRDATLEN of the block
    // and not by the 9 written to the file.
    EXPECT_EQ(b.SCRDATLEN, int(expected.size()));
    EXPECT_EQ(std::vector<unsigned char>(b.chainData, b.chainData + b.SCRDATLEN), expected);
    dotsim::releaseScreenBlock(b);
}

TEST(ScreenFiles, RunCodedDataShorterThanItsChainsIsNotRotated)
{
    // Two chains of two pixels need four runs and the data closes just one. The rotation must give
    // up with length 0 and no buffer, so there is nothing to free.
    const std::vector<unsigned char> runs = {3, 7, 0};
    const ScreenHeader h = runHeader(1, int(runs.size()));
    unsigned char* out = nullptr;
    EXPECT_EQ(SsbRotate(nullptr, &h, runs.data(), &out), 0);
    EXPECT_EQ(out, nullptr);
}

namespace {

// A 4 x 4 CSB threshold screen (a 272-byte file) with one header word changed.
struct HeaderCase
{
    const char* name;
    // A pointer to member lets the table name the word to change, and one loop serves all the
    // cases.
    int32_t ScreenHeader::*field;
    int32_t value;
    const char* refusal; // nullptr: the file is read
};

} // namespace

TEST(ScreenFiles, RefusesPlacementsAndOffsetsOutsideTheChains)
{
    // Most cases sit on the edge of a range. With a chain length of 4, REVSTEP may be 0 to 4 and
    // CHAINSTEP 0 to 3, so 4 is good for the first and refused for the second. Small negative
    // offsets such as HSH -3 are allowed. A data position past the end is refused when the data is
    // read, hence the different message.
    const HeaderCase cases[] = {
        {"revstep_before_table", &ScreenHeader::REVSTEP, -4096, "REVSTEP -4096 out of range"},
        {"revstep_negative", &ScreenHeader::REVSTEP, -1, "REVSTEP -1 out of range"},
        {"revstep_past_chain", &ScreenHeader::REVSTEP, 5, "REVSTEP 5 out of range"},
        {"revstep_chain_length", &ScreenHeader::REVSTEP, 4, nullptr},
        {"chainstep_negative", &ScreenHeader::CHAINSTEP, -1, "CHAINSTEP -1 out of range"},
        {"chainstep_chain_length", &ScreenHeader::CHAINSTEP, 4, "CHAINSTEP 4 out of range"},
        {"chainstep_last", &ScreenHeader::CHAINSTEP, 3, nullptr},
        {"vsh_lowest", &ScreenHeader::VSH, INT32_MIN, "VSH -2147483648 out of range"},
        {"rh9sh_highest", &ScreenHeader::RH9SH, INT32_MAX, "RH9SH 2147483647 out of range"},
        {"vhd_highest", &ScreenHeader::VHD, INT32_MAX, "VHD 2147483647 out of range"},
        {"rhhd_lowest", &ScreenHeader::RHHD, INT32_MIN, "RHHD -2147483648 out of range"},
        {"hsh_negative_small", &ScreenHeader::HSH, -3, nullptr},
        {"rvsh_beyond_chains", &ScreenHeader::RVSH, (1 << 24) + 1, "RVSH 16777217 out of range"},
        {"data_position_past_end", &ScreenHeader::dataPosition, 1 << 30, "read data failure"},
    };
    const auto tile = screentest::dotTile(4, 255);
    for (const HeaderCase& c : cases) {
        const ScreenHeader h = screentest::csbHeader(4, 255);
        const std::string path = temp((std::string(c.name) + ".csb").c_str());
        ASSERT_EQ(write_csb_file(path.c_str(), h, tile.data()), 0);
        // The writer places the data itself: change the word in the file.
        unsigned char bytes[256];
        FILE* f = std::fopen(path.c_str(), "r+b");
        ASSERT_NE(f, nullptr);
        ASSERT_EQ(std::fread(bytes, 1, 256, f), 256u);
        ScreenHeader written;
        decode_csbheader(bytes, &written);
        // The header is decoded from the file and not taken from h, so the words the writer filled
        // in, such as dataPosition, stay as they are.
        written.*c.field = c.value;
        encode_csbheader(written, bytes);
        // Switching from reading to writing on one stream needs a repositioning call in between.
        // It also takes the position back to 0, so the 256 header bytes are replaced in place and
        // the 16 thresholds behind them stay.
        std::rewind(f);
        ASSERT_EQ(std::fwrite(bytes, 1, 256, f), 256u);
        // Closing flushes the changed header; readScreenFile opens the file by name and must find
        // it there.
        ASSERT_EQ(std::fclose(f), 0);
        // A bad header must be refused, and a good one read, whether or not rotation is asked for.
        for (int rotate = 0; rotate < 2; ++rotate) {
            screen_block b;
            ::testing::internal::CaptureStdout();
            const int result = dotsim::readScreenFile(b, path.c_str(), rotate, 0);
            const std::string out = ::testing::internal::GetCapturedStdout();
            if (c.refusal) {
                EXPECT_EQ(result, -1) << c.name;
                EXPECT_NE(out.find("Screen file " + path + ": " + c.refusal), std::string::npos)
                    << c.name << ": " << out;
                EXPECT_EQ(b.chainData, nullptr) << c.name;
            } else {
                EXPECT_EQ(result, 0) << c.name << ": " << out;
            }
            dotsim::releaseScreenBlock(b);
        }
        // Removed after both passes have read it. If an ASSERT above returns early, the file goes
        // with the process folder.
        std::remove(path.c_str());
    }
}

TEST(ScreenFiles, RefusesIsbOffsetsOutsideTheChains)
{
    struct IsbCase
    {
        const char* name;
        int offset; // of the 32-bit word in the ISB header
        int32_t value;
        const char* refusal;
    };
    // Offsets 48, 52 and 60 are the words isbBytes fills with vsh, hsh and CHAINST. The refusals
    // use the names of the screen header, so CHAINST is reported as CHAINSTEP, with the same range
    // of 0 to 3 for a chain of 4.
    const IsbCase cases[] = {
        {"chainst_negative", 60, -1, "CHAINSTEP -1 out of range"},
        {"chainst_chain_length", 60, 4, "CHAINSTEP 4 out of range"},
        {"vsh_lowest", 48, INT32_MIN, "VSH -2147483648 out of range"},
        {"hsh_highest", 52, INT32_MAX, "HSH 2147483647 out of range"},
        {"vsh_inside", 48, 2, nullptr},
    };
    const auto tile = screentest::dotTile(4, 200);
    for (const IsbCase& c : cases) {
        auto bytes = screentest::isbBytes(tile, 4, 200);
        // An ISB file is built in memory here, so the word is changed before writing and no file
        // has to be patched.
        screentest::put32(bytes, c.offset, c.value);
        const std::string path = temp((std::string(c.name) + "C.isb").c_str());
        ASSERT_TRUE(screentest::writeFile(path, bytes));
        screen_block b;
        ::testing::internal::CaptureStdout();
        const int result = dotsim::readScreenFile(b, path.c_str(), 0, 0);
        const std::string out = ::testing::internal::GetCapturedStdout();
        if (c.refusal) {
            EXPECT_EQ(result, -1) << c.name;
            EXPECT_NE(out.find("Screen file " + path + ": " + c.refusal), std::string::npos) << c.name << ": " << out;
        } else {
            EXPECT_EQ(result, 0) << c.name << ": " << out;
        }
        dotsim::releaseScreenBlock(b);
        std::remove(path.c_str());
    }
}
