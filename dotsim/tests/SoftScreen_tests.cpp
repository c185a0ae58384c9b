#include "dotsim/SoftScreen.h"

#include "dotsim/ScreenDownload.h"
#include "dotsim/ParameterServices.h"
#include "dotsim/ScreenFiles.h"

#include "ScreenFixtures.h"

#include <gtest/gtest.h>

#include <cmath>
#include <algorithm>
#include <random>
#include <string>
#include <vector>

namespace {

// A loaded square screen (A = 0): line y uses chain (y + VSHIFT) mod n from
// column HSHIFT, so the plain tile compare is an exact oracle.
struct LoadedScreen
{
    std::vector<unsigned char> tile;
    screen_block block;
    screen_descr d;
    int n;
    LoadedScreen(int size, int maxLevel, int vsh = 0, int hsh = 0) : n(size)
    {
        tile = screentest::dotTile(size, maxLevel);
        std::string path = screentest::tempPath("soft" + std::to_string(size) + "C.isb");
        EXPECT_TRUE(screentest::writeFile(path, screentest::isbBytes(tile, size, maxLevel, vsh, hsh)));
        EXPECT_EQ(dotsim::readScreenFile(block, path.c_str(), 0, 0), 0);
        dotsim::describeFromBlock(d, block, 0, 0);
        EXPECT_EQ(dotsim::screenLoadThreshold(d, 255, nullptr, 0, 0, 0), 1);
    }
    ~LoadedScreen()
    {
        dotsim::releaseBitTables(d);
        dotsim::releaseScreenBlock(block);
    }
    bool expected(int x, int y, int value) const
    {
        const long t = std::lround(double(d.MAXLEV) * value / 255);
        const int row = ((y + d.VSHIFT) % n + n) % n;
        const int col = ((x + d.HSHIFT) % n + n) % n;
        return t >= tile[size_t(row * n + col)];
    }
};

bool bit(const std::vector<uint32_t>& words, int x) { return (words[size_t(x >> 5)] >> (x & 31)) & 1u; }

} // namespace

TEST(SoftScreen, FlatPatchesReproduceTheirCoverage)
{
    LoadedScreen s(16, 200);
    dotsim::SoftScreen ss;
    ss.setup(1, nullptr);
    const int width = 1024, lines = 64;
    std::vector<uint32_t> words(width / 32);
    std::vector<unsigned char> data(width);
    for (int value : {0, 13, 64, 128, 191, 242, 255}) {
        std::fill(data.begin(), data.end(), (unsigned char)value);
        long on = 0;
        for (int y = 0; y < lines; ++y) {
            dotsim::OutputLine line{words.data(), 1};
            ss.lineStart(&line, y, width);
            dotsim::Span span;
            span.descr = &s.d;
            span.source.data = data.data();
            span.source.count = width;
            ss.screenSpan(span, 0, width);
            for (int x = 0; x < width; ++x) {
                on += bit(words, x);
                ASSERT_EQ(bit(words, x), s.expected(x, y, value)) << value << " " << x << " " << y;
            }
        }
        const double coverage = double(on) / (double(width) * lines);
        EXPECT_NEAR(coverage, value / 255.0, 0.01) << value;
    }
}

TEST(SoftScreen, FastAndSimpleWalkersAgreeOnRandomSpans)
{
    LoadedScreen s(12, 200, 5, 7);
    std::mt19937 rng(42);
    const int width = 700;
    std::vector<uint32_t> fast(width / 32 + 2), simple(width / 32 + 2);
    for (int trial = 0; trial < 300; ++trial) {
        dotsim::SpanSource src;
        std::vector<unsigned char> data(size_t(1 + rng() % 200));
        const int runLength = 1 + int(rng() % 4);
        for (size_t i = 0; i < data.size(); ++i)
            data[i] = (unsigned char)((i / size_t(runLength)) * 37 + rng() % 2);
        src.data = data.data();
        src.count = int(data.size());
        src.num = 1 + int(rng() % 7);
        src.den = trial % 4 == 0 ? src.num : 1 + int(rng() % 9); // every fourth at device resolution
        src.start = int(rng() % 50);
        const int maxEnd = std::min(width, src.start + int(data.size()) * src.den / src.num);
        if (maxEnd <= src.start + 1)
            continue;
        const int x = src.start + int(rng() % unsigned(maxEnd - src.start - 1));
        const int count = 1 + int(rng() % unsigned(maxEnd - x));
        const int y = int(rng() % 40);
        dotsim::Lcg16 start{0};
        for (int pass = 0; pass < 2; ++pass) {
            std::vector<uint32_t>& words = pass ? simple : fast;
            std::fill(words.begin(), words.end(), 0xA5A5A5A5u);
            dotsim::SoftScreen ss;
            ss.setup(1, nullptr);
            ss.setDebugFlags(pass); // bit 0 forces the simple walker
            dotsim::OutputLine line{words.data(), 0};
            ss.lineStart(&line, y, 0);
            dotsim::Span span;
            span.descr = &s.d;
            span.source = src;
            // Both walkers from the same generator state.
            if (pass == 0)
                start = dotsim::softScreenRandom();
            else
                dotsim::softScreenRandom() = start;
            ss.screenSpan(span, x, count);
        }
        ASSERT_EQ(fast, simple) << "trial " << trial;
        // Every device pixel shows the level of its own source pixel.
        for (int p = x; p < x + count; ++p) {
            long c = ((2L * (p - src.start) + 1) * src.num) / (2L * src.den);
            c = std::min<long>(c, src.count - 1);
            ASSERT_EQ(bit(fast, p), s.expected(p, y, data[size_t(c)])) << trial << " " << p;
        }
        // Bits outside the span are kept.
        if (x > 0) {
            EXPECT_EQ(bit(fast, x - 1), bool((0xA5A5A5A5u >> ((x - 1) & 31)) & 1u));
        }
    }
}

// Spans that begin in the line's first word, where a run of equal values
// from the first source pixel is taken together before the walk: whatever
// the scale, every device pixel shows the level of its own source pixel.
TEST(SoftScreen, ImageSpansBeginningInTheFirstWordPaintEachPixelsOwnLevel)
{
    LoadedScreen s(12, 200, 5, 7);
    struct Case
    {
        int num, den, start, x, count;
        int run;   // source pixels of one value
        int first; // source pixels of the first value
    } cases[] = {
        {1, 1, 0, 0, 200, 1, 40},     {1, 1, 0, 0, 200, 3, 5},      {1, 1, 0, 7, 100, 2, 20},  {1, 1, 3, 3, 90, 4, 31},
        {1, 1, 0, 1, 60, 1, 1},       {2, 5, 0, 0, 200, 2, 9},      {2, 5, 4, 6, 150, 1, 3},   {3, 7, 0, 2, 220, 3, 12},
        {5, 3, 0, 0, 100, 2, 30},     {5, 3, 1, 4, 90, 1, 50},      {7, 2, 0, 0, 60, 5, 7},    {1, 4, 0, 0, 160, 1, 6},
        {1, 4, 2, 2, 150, 2, 8},      {4, 9, 0, 5, 200, 1, 2},      {9, 4, 10, 12, 60, 3, 40}, {1, 33, 0, 0, 300, 1, 2},
        {300, 720, 0, 0, 300, 2, 14}, {720, 300, 0, 0, 200, 4, 80}, {1, 2, 0, 31, 60, 1, 10},  {1, 1, 0, 31, 40, 1, 3},
        {3, 2, 0, 30, 50, 2, 20},
    };
    const int width = 400;
    for (const Case& c : cases) {
        std::vector<unsigned char> data(400);
        for (size_t i = 0; i < data.size(); ++i)
            data[i] = i < size_t(c.first) ? 90 : (unsigned char)(((i - size_t(c.first)) / size_t(c.run)) * 41 % 256);
        dotsim::SpanSource src;
        src.data = data.data();
        src.count = int(data.size());
        src.num = c.num;
        src.den = c.den;
        src.start = c.start;
        for (int simple = 0; simple < 2; ++simple) {
            std::vector<uint32_t> words(width / 32 + 2, 0x5A5A5A5Au);
            dotsim::SoftScreen ss;
            ss.setup(1, nullptr);
            ss.setDebugFlags(simple);
            dotsim::OutputLine line{words.data(), 0};
            ss.lineStart(&line, 4, 0);
            dotsim::Span span;
            span.descr = &s.d;
            span.source = src;
            ss.screenSpan(span, c.x, c.count);
            for (int p = c.x; p < c.x + c.count; ++p) {
                long k = ((2L * (p - c.start) + 1) * c.num) / (2L * c.den);
                k = std::min<long>(k, src.count - 1);
                ASSERT_EQ(bit(words, p), s.expected(p, 4, data[size_t(k)]))
                    << c.num << "/" << c.den << " from " << c.x << " pixel " << p << " simple " << simple;
            }
            for (int p = 0; p < int(words.size()) * 32; ++p)
                if (p < c.x || p >= c.x + c.count)
                    ASSERT_EQ(bit(words, p), bool((0x5A5A5A5Au >> (p & 31)) & 1u)) << "outside the span: " << p;
        }
    }
}

TEST(SoftScreen, ConstantSpansFollowTheEmptyAndSolidRules)
{
    LoadedScreen s(8, 200);
    const int width = 64;
    std::vector<uint32_t> words(2);
    auto paint = [&](screen_descr* d, int value, int keepEmpty, int nosolid) {
        std::fill(words.begin(), words.end(), 0u);
        s.d.NOSOLID = nosolid;
        dotsim::SoftScreen ss;
        ss.setup(1, nullptr);
        ss.setKeepEmpty(keepEmpty);
        dotsim::OutputLine line{words.data(), 0};
        ss.lineStart(&line, 3, width);
        dotsim::Span span;
        span.descr = d;
        span.source.value = value;
        ss.screenSpan(span, 0, width);
        int on = 0;
        for (int x = 0; x < width; ++x)
            on += bit(words, x);
        return on;
    };
    EXPECT_EQ(paint(&s.d, 0, 1, 0), 0);
    EXPECT_EQ(paint(&s.d, 0, 0, 0), 0); // screened with level 0: nothing on
    EXPECT_EQ(paint(&s.d, 255, 1, 0), 64);
    EXPECT_EQ(paint(nullptr, 40, 1, 0), 64); // no descriptor: solid
    int expected = 0;
    for (int x = 0; x < width; ++x)
        expected += s.expected(x, 3, 128);
    EXPECT_EQ(paint(&s.d, 128, 1, 0), expected);
    EXPECT_GT(expected, 0);
    EXPECT_LT(expected, 64);
    // Level 255 screened instead of solid: the tile's pixels above the top step stay off.
    EXPECT_EQ(paint(&s.d, 255, 1, 1), 64);
}

TEST(SoftScreen, OnePixelSpanCopiesItsSourceLevel)
{
    LoadedScreen s(8, 200);
    std::vector<uint32_t> words(2, 0);
    dotsim::SoftScreen ss;
    ss.setup(1, nullptr);
    dotsim::OutputLine line{words.data(), 0};
    ss.lineStart(&line, 0, 64);
    std::vector<unsigned char> data(64, 255);
    dotsim::Span span;
    span.descr = &s.d;
    span.source.data = data.data();
    span.source.count = 64;
    ss.screenSpan(span, 10, 1);
    for (int x = 0; x < 64; ++x)
        EXPECT_EQ(bit(words, x), x == 10);
}

TEST(SoftScreen, RendersWordsLeastSignificantBitFirst)
{
    char out[33];
    dotsim::wordToBits(0x80000005u, out);
    EXPECT_STREQ(out, "10100000000000000000000000000001");
}

namespace {

// Parameters of a 100 x 100 pixel page whose width shrinks to half at the bottom.
int distortionInt(const char*, int*) { return 0; }

int distortionReal(const char* name, double* value)
{
    const std::string n = name;
    if (n == "HorizontalDistortion")
        *value = 0.5;
    else if (n == "TopDistortion")
        *value = 1.0;
    else if (n == "res")
        *value = 1000;
    else if (n == "rsx" || n == "rsy")
        *value = 100;
    else
        return 0;
    return 1;
}

} // namespace

TEST(SoftScreen, HorizontalDistortionScalesImageSpansTowardsTheBottom)
{
    LoadedScreen s(16, 200);
    ParameterServices params{};
    params.getIntParameter = distortionInt;
    params.getDoubleParameter = distortionReal;
    dotsim::SoftScreen ss;
    ss.setup(1, &params);
    // 100 source pixels, solid up to 60, empty beyond; screened over 25..75.
    std::vector<unsigned char> data(100, 0);
    std::fill(data.begin(), data.begin() + 60, 255);
    dotsim::Span span;
    span.descr = &s.d;
    span.source.data = data.data();
    span.source.count = 100;
    struct Case
    {
        int y;
        int lastOn; // the last device pixel of the span that is on
    } cases[] = {
        {0, 59},   // top: scale 1, the source as it is
        {100, 54}, // bottom: half the width around the middle, so 60 lands at 55
    };
    for (const Case& c : cases) {
        std::vector<uint32_t> words(4, 0);
        dotsim::OutputLine line{words.data(), 0};
        ss.lineStart(&line, c.y, 128);
        ss.screenSpan(span, 25, 50);
        for (int x = 25; x < 75; ++x)
            EXPECT_EQ(bit(words, x), x <= c.lastOn) << "y " << c.y << " x " << x;
    }
    // Spans from the source's first device pixel or later leave the
    // caller's record as it is.
    EXPECT_EQ(span.source.start, 0);
    EXPECT_EQ(span.source.first, 0);
}

TEST(SoftScreen, DistortedSpanPaintedFromLeftOfItsSourceMovesTheCallersStart)
{
    LoadedScreen s(16, 200);
    ParameterServices params{};
    params.getIntParameter = distortionInt;
    params.getDoubleParameter = distortionReal;
    dotsim::SoftScreen ss;
    ss.setup(1, &params);
    std::vector<unsigned char> data(100, 255);
    dotsim::Span span;
    span.descr = &s.d;
    span.source.data = data.data();
    span.source.count = 100;
    std::vector<uint32_t> words(4, 0);
    dotsim::OutputLine line{words.data(), 0};
    // At the bottom the source's first pixel lands at device 25.
    ss.lineStart(&line, 100, 128);
    ss.screenSpan(span, 25, 10);
    EXPECT_EQ(span.source.start, 0);
    ss.screenSpan(span, 10, 50);
    EXPECT_EQ(span.source.start, 10 - 25);
    EXPECT_EQ(span.source.first, 0);
    EXPECT_EQ(span.source.count, 100);
    // The moved start -15 lands at device 18 on this line: still right of
    // 10, so it moves again.
    ss.screenSpan(span, 10, 50);
    EXPECT_EQ(span.source.start, -15 + 10 - 18);
    // At the top nothing is distorted: a piece from the first pixel on
    // keeps it.
    ss.lineStart(&line, 0, 128);
    ss.screenSpan(span, 0, 50);
    EXPECT_EQ(span.source.start, -23);
}

TEST(SoftScreen, TablesOfFewerBitsThanTheLineAreNeverReadPastTheirEnd)
{
    // A one-bit screen for an eight-bit line: the line's pixels span eight
    // times the bits of the table's chains.
    LoadedScreen s(16, 200);
    dotsim::SoftScreen ss;
    ss.setup(8, nullptr);
    const int width = 2000;
    std::vector<uint32_t> words(width * 8 / 32 + 1, 0);
    std::vector<unsigned char> line(width, 100);
    ::testing::internal::CaptureStdout();
    for (int y = 0; y < 32; ++y) {
        dotsim::OutputLine out{words.data(), 0};
        ss.lineStart(&out, y, width);
        dotsim::Span span;
        span.descr = &s.d;
        span.source.data = line.data();
        span.source.count = width;
        ss.screenSpan(span, 0, width);
    }
    const std::string printed = ::testing::internal::GetCapturedStdout();
    EXPECT_NE(printed.find("Expose error 6 SOFTSCREEN: bps mismatch: scrbps 1 - bps 8"), std::string::npos) << printed;
    EXPECT_TRUE(std::all_of(words.begin(), words.end(), [](uint32_t w) { return w == 0; }));
}
