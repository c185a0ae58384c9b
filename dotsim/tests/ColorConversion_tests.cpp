/*
 * Checks the conversion of ink separations into output channels by comparing its results with a
 * second route, with table entries or with Little CMS. A typical test names its inks, sets up a
 * conversion record with a strategy or a process link, and builds a table or allocates expanded
 * lines before it converts packed bits; byte lines need neither. The fixture's feedback callback
 * collects messages in one global list, which the error tests read after a refused call. Its two
 * records are released after each test.
 */
#include "dotsim/ColorConversion.h"

#include "dotsim/Feedback.h"
#include "dotsim/InkSetup.h"

#include "Imported/CommonDefsShared/LogicalNames.h"
#include "Imported/HueCoreShared/ColourStrategies.h"
#include "Imported/HueCoreShared/InkModel.h"
#include "Imported/HueCoreShared/ProcessProfiles.h"

#include <gtest/gtest.h>
#include <lcms2.h>

#include <cstring>
#include <random>
#include <string>
#include <vector>

namespace {

std::vector<std::string> gLines;
void onLine(void*, const char* line) { gLines.emplace_back(line); }

// Owns the names in its specs: the constructor has them set and the destructor releases each spec.
// The strategy setup receives a pointer into this vector, so the object is kept alive for the
// whole test.
struct Separations
{
    std::vector<InkSpec> inks;
    explicit Separations(std::initializer_list<const char*> names)
    {
        for (const char* n : names) {
            InkSpec s;
            dotsim::setInkSpecNames(s, "process", n);
            s.opacity = 0.0;
            inks.push_back(s);
        }
    }
    ~Separations()
    {
        for (InkSpec& s : inks)
            dotsim::releaseInkSpec(s);
    }
    int n() const { return int(inks.size()); }
};

// One block holds the lines back to back, with 16 spare bytes at the end, and each ScanLine points
// into it. The block must not be resized, and the lines of a copy would still point into the
// original. Bytes start at 0xEE and flags at 0, so a test can tell what a conversion wrote.
struct Lines
{
    std::vector<unsigned char> block;
    std::vector<ScanLine> lines;
    size_t stride;
    Lines(int count, size_t bytes) : block(size_t(count) * bytes + 16, 0xEE), stride(bytes)
    {
        for (int i = 0; i < count; ++i)
            lines.push_back(ScanLine{&block[size_t(i) * bytes], 0});
    }
    unsigned char at(int line, size_t x) const { return block[size_t(line) * stride + x]; }
};

class ColorConversionTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        FeedbackContext* none = nullptr;
        TESSALINFEEDBACK_Init(none);
        ctx_ = FeedbackContext{2, nullptr, onLine, nullptr, nullptr, nullptr, nullptr};
        TESSALINFEEDBACK_Init(&ctx_);
        gLines.clear();
    }
    void TearDown() override
    {
        // The context is a member and dies with the fixture, so feedback is detached from it
        // first.
        TESSALINFEEDBACK_Init(nullptr);
        for (ColorConversion* cc : {&a_, &b_}) {
            dotsim::releaseConversion(*cc);
            std::free(cc->strategyName);
        }
    }
    ColorConversion a_, b_;
    FeedbackContext ctx_;
};

// With sparse set, about a third of the bytes are made zero, so a line also has groups of eight
// pixels without ink. The fixed seed repeats the same input on every run.
void randomBits(Lines& l, int count, size_t bytes, unsigned seed, bool sparse)
{
    std::mt19937 rng(seed);
    for (int i = 0; i < count; ++i)
        for (size_t j = 0; j < bytes; ++j)
            l.block[size_t(i) * l.stride + j] = sparse && (rng() % 3 == 0) ? 0 : (unsigned char)(rng() & 0xFF);
}

} // namespace

TEST_F(ColorConversionTest, TableConversionEqualsExpandedConversion)
{
    Separations seps({"cyan", "magenta", "yellow", "black", "orange"});
    const size_t width = 203; // not a multiple of 8
    a_.mode = b_.mode = 1;
    a_.strategyName = strdup("preview");
    b_.strategyName = strdup("preview");
    // The records differ only in the argument after the width: 1 for the one that gets a table, 0
    // for the one that expands its bits.
    ASSERT_EQ(dotsim::setupStrategy(a_, seps.inks.data(), seps.n(), int(width), 1, 0, 0, nullptr), 0);
    ASSERT_EQ(dotsim::setupStrategy(b_, seps.inks.data(), seps.n(), int(width), 0, 0, 0, nullptr), 0);
    ASSERT_EQ(a_.m, 4);
    ASSERT_EQ(dotsim::buildConversionTable(a_), 0);
    EXPECT_EQ(a_.tableRows, 32u);
    ASSERT_EQ(dotsim::allocateExpandedLines(b_, width), 0);

    const size_t bytes = (width + 7) / 8;
    Lines in(5, bytes), outTable(4, width + 8), outExpanded(4, width + 8);
    randomBits(in, 5, bytes, 11, true);
    ASSERT_EQ(dotsim::convertTableLine(a_, in.lines.data(), outTable.lines.data(), width), 0);
    ASSERT_EQ(dotsim::convertExpandedLine(b_, in.lines.data(), outExpanded.lines.data(), width), 0);
    for (int c = 0; c < 4; ++c) {
        EXPECT_EQ(outTable.lines[size_t(c)].inked, 1);
        for (size_t x = 0; x < width; ++x)
            ASSERT_NEAR(outTable.at(c, x), outExpanded.at(c, x), 1) << c << "/" << x;
        // Nothing past the width is written.
        EXPECT_EQ(outTable.at(c, width), 0xEE);
    }
}

TEST_F(ColorConversionTest, TableRowsPutTheFirstInkInTheHighestBit)
{
    Separations seps({"cyan", "black"});
    a_.mode = 1;
    a_.strategyName = strdup("preview");
    ASSERT_EQ(dotsim::setupStrategy(a_, seps.inks.data(), 2, 16, 1, 0, 0, nullptr), 0);
    ASSERT_EQ(dotsim::buildConversionTable(a_), 0);
    ASSERT_EQ(a_.tableRows, 4u);
    Lines in(2, 1), out(4, 8);
    in.block[0] = 0x01; // cyan at pixel 0
    in.block[1] = 0x02; // black at pixel 1
    // Bit 0 of an input byte is pixel 0. Cyan, the first of two inks, is worth 2 in the row number
    // and black 1, so pixels 0 to 2 read rows 2, 1 and 0, each row being four bytes.
    ASSERT_EQ(dotsim::convertTableLine(a_, in.lines.data(), out.lines.data(), 3), 0);
    for (int c = 0; c < 4; ++c) {
        EXPECT_EQ(out.at(c, 0), a_.table[2 * 4 + c]);
        EXPECT_EQ(out.at(c, 1), a_.table[1 * 4 + c]);
        EXPECT_EQ(out.at(c, 2), a_.table[c]);
    }
    EXPECT_GT(a_.table[2 * 4 + 0], 200); // cyan row is mostly cyan
    EXPECT_LT(a_.table[0] + a_.table[1] + a_.table[2] + a_.table[3], 40);
}

TEST_F(ColorConversionTest, ByteConversionMatchesLittleCmsWithinOne)
{
    Separations seps({"cyan", "magenta", "yellow", "black"});
    const size_t width = 300;
    a_.mode = 1;
    a_.strategyName = strdup("preview_cmykog");
    ASSERT_EQ(dotsim::setupStrategy(a_, seps.inks.data(), 4, int(width), 0, 0, 0, nullptr), 0);
    ASSERT_EQ(a_.m, 6);

    TInk* inks[4];
    for (int i = 0; i < 4; ++i)
        inks[i] = TIDB_GetInk("process", seps.inks[size_t(i)].name);
    TProc* src = TCMS_ProcNew(inks, 4, -1, nullptr, nullptr, 0, 0);
    TProc* dst = TCMS_ProcDBNew("cmykog");
    // The reference runs the source and target profiles through Little CMS directly: four
    // interleaved bytes in, six out.
    cmsHTRANSFORM t =
        cmsCreateTransform(TCMS_ProcGetProfile(src), TYPE_CMYK_8, TCMS_ProcGetProfile(dst),
                           CHANNELS_SH(6) | BYTES_SH(1) | COLORSPACE_SH(PT_MCH6), INTENT_RELATIVE_COLORIMETRIC, 0);
    ASSERT_NE(t, nullptr);
    // Image-like pixels, and flat runs (converted once per run) of 1 to 40
    // pixels, some of them differing from their neighbour in one ink only.
    for (const bool runs : {false, true}) {
        Lines in(4, width), out(6, width);
        std::mt19937 rng(3);
        if (!runs) {
            for (auto& b : in.block)
                b = (unsigned char)(rng() & 0xFF);
        } else {
            size_t x = 0;
            while (x < width) {
                const size_t end = std::min(width, x + 1 + rng() % 40);
                // A value from 0 to 3 redraws just that ink and keeps the others from the pixel to
                // the left, so a run check that skipped an ink would show here. The first run has
                // no left neighbour and draws all four.
                const int only = int(rng() % 5); // 4: every ink changes
                for (int c = 0; c < 4; ++c) {
                    const unsigned char v =
                        (only == 4 || only == c || x == 0) ? (unsigned char)(rng() & 0xFF) : in.at(c, x - 1);
                    for (size_t p = x; p < end; ++p)
                        in.block[size_t(c) * in.stride + p] = v;
                }
                x = end;
            }
        }
        ASSERT_EQ(dotsim::convertByteLine(a_, in.lines.data(), out.lines.data(), width), 0);
        std::vector<unsigned char> px(4 * width), ref(6 * width);
        for (size_t x = 0; x < width; ++x)
            for (int c = 0; c < 4; ++c)
                px[4 * x + size_t(c)] = in.at(c, x);
        cmsDoTransform(t, px.data(), ref.data(), cmsUInt32Number(width));
        for (size_t x = 0; x < width; ++x)
            for (int c = 0; c < 6; ++c)
                ASSERT_NEAR(out.at(c, x), ref[6 * x + size_t(c)], 1) << runs << " " << x << "/" << c;
    }
    cmsDeleteTransform(t);
    TCMS_ProcKill(src);
    TCMS_ProcKill(dst);
    for (TInk* i : inks)
        TInk_Kill(i);
}

TEST_F(ColorConversionTest, PreviewOfEqualInkCountPassesBitsThrough)
{
    Separations seps({"cyan", "magenta", "yellow", "black"});
    a_.mode = 1;
    // No setup runs here: the counts and the name are set by hand, and equal counts with this name
    // are enough to turn each set bit into 255 without a table.
    a_.n = a_.m = 4;
    a_.strategyName = strdup("Preview");
    Lines in(4, 2), out(4, 16);
    in.block[0] = 0x81;
    ASSERT_EQ(dotsim::convertTableLine(a_, in.lines.data(), out.lines.data(), 10), 0);
    EXPECT_EQ(out.at(0, 0), 255);
    EXPECT_EQ(out.at(0, 1), 0);
    EXPECT_EQ(out.at(0, 7), 255);
    // The same with the six-ink preview name needs a table.
    std::free(a_.strategyName);
    a_.strategyName = strdup("preview_cmykog");
    EXPECT_EQ(dotsim::convertTableLine(a_, in.lines.data(), out.lines.data(), 10), -1);
    EXPECT_EQ(gLines.back(), "TS_KERNEL_ERR  Error : Color conversion table does not exists\n");
}

TEST_F(ColorConversionTest, RefusesTablesAboveTheCapWithEightMegabytesPerChannel)
{
    a_.mode = 1;
    // Mode 1 has no strategy yet, and mode 4 below has no link; both give -4, which keeps them
    // apart from the -1 of a table over the cap.
    EXPECT_EQ(dotsim::buildConversionTable(a_), -4);
    EXPECT_EQ(gLines.back(),
              "TS_KERNEL_ERR  Color Strategy not initialised before calculation color conversion table \n\n");
    b_.mode = 4;
    EXPECT_EQ(dotsim::buildConversionTable(b_), -4);

    Separations seps({"cyan", "magenta"});
    a_.strategyName = strdup("preview");
    ASSERT_EQ(dotsim::setupStrategy(a_, seps.inks.data(), 2, 8, 0, 0, 0, nullptr), 0);
    // 20 is above the default cap of 19, so building stops with -1. The size in the message goes
    // with a_.m, 8 for each: 32 at 4, 24 at 3.
    a_.n = 20; // as a job of twenty inks would ask
    EXPECT_EQ(dotsim::buildConversionTable(a_), -1);
    EXPECT_EQ(gLines.back(), "TS_KERNEL_ERR  Warning : color lookup table will take 32 Mb memory \n\n");
    a_.m = 3;
    EXPECT_EQ(dotsim::buildConversionTable(a_), -1);
    EXPECT_EQ(gLines.back(), "TS_KERNEL_ERR  Warning : color lookup table will take 24 Mb memory \n\n");
    a_.m = 4;
    a_.n = 2;

    deflognam("ZQ_TESSALIN_MAX_COLORS_COLORCONVERSION_TABLE", "0");
    EXPECT_EQ(dotsim::tableCap(), 0);
    EXPECT_EQ(dotsim::buildConversionTable(a_), -1);
    // tableCap reads the name afresh on each call. A value of 40 is cut to the limit, and removing
    // the name brings back 19, which also keeps the setting from later tests.
    deflognam("ZQ_TESSALIN_MAX_COLORS_COLORCONVERSION_TABLE", "40");
    EXPECT_EQ(dotsim::tableCap(), dotsim::kTableBitsLimit);
    deflognam("ZQ_TESSALIN_MAX_COLORS_COLORCONVERSION_TABLE", nullptr);
    EXPECT_EQ(dotsim::tableCap(), 19);
}

TEST_F(ColorConversionTest, ProcessLinkModeKeepsOnlyBlack)
{
    Separations seps({"cyan", "magenta", "black"});
    TProcLink* link = nullptr;
    ASSERT_EQ(dotsim::Get_Process_Link(&link, 4, 3, seps.inks.data(), a_), 0);
    a_.processLink = link;
    a_.mode = 4;
    a_.n = 3;
    a_.m = 4;
    ASSERT_EQ(dotsim::buildConversionTable(a_), 0);
    for (size_t r = 0; r < a_.tableRows; ++r)
        for (int c = 0; c < 3; ++c)
            EXPECT_EQ(a_.table[r * 4 + size_t(c)], 0);
    Lines in(3, 20), out(4, 20);
    // Every ink has the same strength, so a zero in the first three outputs comes from the link
    // and not from missing cyan or magenta.
    for (auto& b : in.block)
        b = 200;
    ASSERT_EQ(dotsim::convertByteLine(a_, in.lines.data(), out.lines.data(), 20), 0);
    for (size_t x = 0; x < 20; ++x) {
        EXPECT_EQ(out.at(0, x) + out.at(1, x) + out.at(2, x), 0);
        EXPECT_GT(out.at(3, x), 0);
    }
}

TEST(ExpandBits, SetsAByteForEverySetBitAndSkipsZeroBytes)
{
    const unsigned char bits[2] = {0x05, 0x00};
    unsigned char bytes[12];
    // The 7 tells written bytes from untouched ones: clear pixels must become 0, also those of the
    // zero byte, while the twelfth byte lies past the count of 11 and keeps its 7.
    std::memset(bytes, 7, sizeof bytes);
    dotsim::expandBits(bits, bytes, 11);
    const unsigned char expected[11] = {255, 0, 255, 0, 0, 0, 0, 0, 0, 0, 0};
    EXPECT_EQ(std::memcmp(bytes, expected, 11), 0);
    EXPECT_EQ(bytes[11], 7);
}

TEST(ColorConversion, ReleasingAStageFreesItsStrategyWhateverItsMode)
{
    // An intermediate stage (11 to 13) converts through a strategy too; a
    // leak of it fails this test under the leak checker.
    for (const int mode : {1, 11, 12, 13}) {
        ColorConversion cc{};
        cc.mode = mode;
        cc.strategy = TCMS_ColTransfDBNewCopy("linear");
        ASSERT_NE(cc.strategy, nullptr) << mode;
        EXPECT_EQ(dotsim::releaseConversion(cc), 0) << mode;
        EXPECT_EQ(cc.strategy, nullptr) << mode;
    }
}

TEST_F(ColorConversionTest, ExpandedConversionThroughALinkTellsItsFailure)
{
    Separations seps({"cyan", "magenta", "yellow", "black", "orange"});
    const size_t width = 21;
    TProcLink* link = nullptr;
    ASSERT_EQ(dotsim::Get_Process_Link(&link, 4, seps.n(), seps.inks.data(), a_), 0);
    a_.mode = 4;
    a_.processLink = link;
    a_.n = seps.n();
    a_.m = 4;
    ASSERT_EQ(dotsim::allocateExpandedLines(a_, width), 0);
    const size_t bytes = (width + 7) / 8;
    Lines in(5, bytes), out(4, width + 8);
    randomBits(in, 5, bytes, 3, false);
    // Clearing what the setup may have logged makes the check below speak of the conversion alone.
    gLines.clear();
    ASSERT_EQ(dotsim::convertExpandedLine(a_, in.lines.data(), out.lines.data(), width), 0);
    EXPECT_TRUE(gLines.empty());
    // A record whose link is gone converts nothing and says so.
    b_.mode = 4;
    b_.n = seps.n();
    b_.m = 4;
    ASSERT_EQ(dotsim::allocateExpandedLines(b_, width), 0);
    // b_ has the same mode, counts and input as a_ but no link, so the -1 and the single message
    // come from that.
    EXPECT_EQ(dotsim::convertExpandedLine(b_, in.lines.data(), out.lines.data(), width), -1);
    ASSERT_EQ(gLines.size(), 1u);
    EXPECT_EQ(gLines[0], "TS_KERNEL_ERR  Error while applying color conversion using the color strategy\n");
}
