/*
 * Checks how ink amounts are turned into the amounts of another process, mostly by holding the
 * result against a second way to compute it: Little CMS itself, a converter of another form, or
 * the same strategy on one thread. Inks fetched from the database are the channels, in list order;
 * from them a process with a profile is made, or a strategy is set up, which has to happen before
 * it converts its first line. Inks, processes and strategies are raw pointers that the tests free
 * themselves, the inks last. Further cases cover the counting of equal pixels, the lookup of
 * names, and the export of a strategy with its progress calls.
 */
#include "Imported/HueCoreShared/ColourStrategies.h"
#include "Imported/HueCoreShared/ArchiveTypes.h"
#include "Imported/HueCoreShared/Packages.h"
#include "Imported/HueCoreShared/InkModel.h"
#include "Imported/HueCoreShared/ProcessProfiles.h"
#include "Imported/HueCoreShared/Private/LineConverter.h"
#include "Imported/HueCoreShared/Private/PlanarRuns.h"

#include <gtest/gtest.h>
#include <lcms2.h>
#include <lcms2_plugin.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <string>
#include <random>
#include <thread>
#include <vector>

namespace {

// Fetches the inks in the order of the names, and that order becomes the order of the channels.
// Each is a separate pointer that the caller has to release, which kill does for the whole list.
std::vector<TInk*> processInks(std::initializer_list<const char*> names)
{
    std::vector<TInk*> inks;
    for (const char* n : names)
        inks.push_back(TIDB_GetInk("process", n));
    return inks;
}

// Cyan, magenta, yellow, black is the channel order of a CMYK pixel in Little CMS, so planes built
// from this list can be compared by index.
const char* const kProcessInks[4] = {"cyan", "magenta", "yellow", "black"};

// Releases the inks but leaves their pointers in the list, so nothing may use the list afterwards.
// An ink that is in two lists may be released through one of them only.
void kill(std::vector<TInk*>& inks)
{
    for (TInk* i : inks)
        TInk_Kill(i);
}

} // namespace

TEST(InkModel, MixesPaperAndSolidsPlausibly)
{
    auto inks = processInks({"cyan", "black"});
    double lab[3];
    // Amounts run from 0 for bare paper to 1 for a solid, in the order of the inks above, so {0,
    // 1} is black alone.
    double none[2] = {0, 0}, black[2] = {0, 1};
    huecore::mixInks(inks.data(), none, 2, lab);
    EXPECT_GT(lab[0], 90.0);
    huecore::mixInks(inks.data(), black, 2, lab);
    // The lightness of solid black is checked within 1.5 of 16, and paper just by a lower limit of
    // 90.
    EXPECT_NEAR(lab[0], 16.0, 1.5);
    kill(inks);
}

TEST(InkModel, MakesDesignerInksFromSimulationValues)
{
    // Runs the other way round from the amounts of the mixing test: 1 is no ink, so 0.8 means 1 -
    // 0.8 = 20 percent cyan and the other three inks are absent.
    double cmyk[4] = {0.8, 1, 1, 1}; // 20 % cyan as the offset process writes it
    char name[128];
    TInk* ink = TIDB_GetColorInk("Crom_offs", cmyk, 0, 0, "Light", name);
    ASSERT_NE(ink, nullptr);
    EXPECT_STREQ(name, "Light");
    // A 20 percent tint of cyan is still light, hence L above 80, and leans to blue, hence a
    // negative b.
    EXPECT_GT(ink->lab[0], 80.0);
    EXPECT_LT(ink->lab[2], 0.0);
    TInk_Kill(ink);
    // An unknown process gives null and no default ink. The name buffer may be null, as it also is
    // for the calibrator inks further down.
    EXPECT_EQ(TIDB_GetColorInk("unknown", cmyk, 0, 0, "x", nullptr), nullptr);
}

TEST(ColourStrategies, PlanarLinesMatchLittleCmsOnInterleavedPixels)
{
    auto inks = processInks({"cyan", "magenta", "yellow", "black"});
    TColTransf* s = TCMS_ColTransfDBNewCopy("preview");
    ASSERT_NE(s, nullptr);
    // An odd width leaves single pixels over at the end of the line if the work is done in blocks,
    // so the end of a line is covered as well.
    const int w = 257;
    ASSERT_EQ(TCMS_ColTransfInitConvertExt(s, inks.data(), nullptr, 4, 1, 0, 255, 1, 0, 255, 0, w, 0, "", "", "",
                                           nullptr, nullptr),
              0);
    // With a fixed seed mt19937 gives the same numbers on every run, so a failure can be repeated.
    std::mt19937 rng(7);
    // Separate buffers (scratch path) and one block (direct path).
    std::vector<std::vector<unsigned char>> sep(4, std::vector<unsigned char>(w));
    std::vector<unsigned char> block(4 * w), outBlock(4 * w);
    std::vector<std::vector<unsigned char>> outSep(4, std::vector<unsigned char>(w));
    for (int c = 0; c < 4; ++c)
        for (int x = 0; x < w; ++x)
            block[size_t(c * w + x)] = sep[size_t(c)][size_t(x)] = (unsigned char)(rng() & 0xFF);
    // The first pair of pointer sets leads to four separate vectors, the second into one block
    // where plane c starts at c * w. Both hold the same input bytes.
    unsigned char *in1[4], *out1[4], *in2[4], *out2[4];
    for (int c = 0; c < 4; ++c) {
        in1[c] = sep[size_t(c)].data();
        out1[c] = outSep[size_t(c)].data();
        in2[c] = &block[size_t(c * w)];
        out2[c] = &outBlock[size_t(c * w)];
    }
    ASSERT_EQ(TCMS_ColTransfConvert(s, in1, out1, 0), 0);
    ASSERT_EQ(TCMS_ColTransfConvert(s, in2, out2, 0), 0);

    // Builds the reference by hand: the same four inks as the source and crom_offs as the
    // destination, which is also the destination the preview strategy names in its export. Another
    // destination here would compare two different conversions.
    TProc* src = TCMS_ProcNew(inks.data(), 4, -1, nullptr, nullptr, 0, 0);
    TProc* dst = TCMS_ProcDBNew("crom_offs");
    ASSERT_NE(src, nullptr);
    ASSERT_NE(dst, nullptr);
    cmsHTRANSFORM t = cmsCreateTransform(TCMS_ProcGetProfile(src), TYPE_CMYK_8, TCMS_ProcGetProfile(dst), TYPE_CMYK_8,
                                         INTENT_RELATIVE_COLORIMETRIC, 0);
    ASSERT_NE(t, nullptr);
    std::vector<unsigned char> pix(4 * w), ref(4 * w);
    // Turns the planes into pixels: byte c of pixel x goes to 4 * x + c, and the results are read
    // back by the same index.
    for (int x = 0; x < w; ++x)
        for (int c = 0; c < 4; ++c)
            pix[size_t(4 * x + c)] = sep[size_t(c)][size_t(x)];
    cmsDoTransform(t, pix.data(), ref.data(), w);
    for (int x = 0; x < w; ++x)
        for (int c = 0; c < 4; ++c) {
            // One step of 255 is allowed against the interleaved reference, while the two buffer
            // layouts of the strategy must agree to the byte: how the planes lie in memory may not
            // change a result.
            EXPECT_NEAR(outSep[size_t(c)][size_t(x)], ref[size_t(4 * x + c)], 1) << x << "/" << c;
            EXPECT_EQ(outSep[size_t(c)][size_t(x)], outBlock[size_t(c * w + x)]);
        }
    cmsDeleteTransform(t);
    TCMS_ProcKill(src);
    TCMS_ProcKill(dst);
    TCMS_ColTransfKill(s);
    kill(inks);
}

// Returns a tag's bytes as stored in the profile, without parsing them. The first call, with no
// buffer, just asks for the size; a tag that is absent has size 0 and gives an empty string.
std::string rawTag(cmsHPROFILE h, cmsTagSignature tag)
{
    const cmsUInt32Number size = cmsReadRawTag(h, tag, nullptr, 0);
    std::string bytes(size, '\0');
    if (size)
        cmsReadRawTag(h, tag, bytes.data(), size);
    return bytes;
}

TEST(ColourStrategies, ProcessesOfTheSameInksHaveTheSameTablesAndOtherInksTheirOwn)
{
    // Inks no other case makes a process of, so the first process samples
    // its tables; the second of the same inks is made after it.
    const double first[3] = {0.13, 0.71, 0.37}, second[3] = {0.81, 0.22, 0.64};
    std::vector<TInk*> inks = {TIDB_GetColorInk("calibrator", first, 0, 0, "First", nullptr),
                               TIDB_GetColorInk("calibrator", second, 0, 0, "Second", nullptr),
                               TIDB_GetInk("process", "black")};
    for (TInk* ink : inks)
        ASSERT_NE(ink, nullptr);
    // Holds the same ink pointers with the first two exchanged. It owns nothing of its own, so the
    // inks are released once, through the first list.
    std::vector<TInk*> swapped = {inks[1], inks[0], inks[2]};
    TProc* made[3] = {TCMS_ProcNew(inks.data(), 3, -1, nullptr, nullptr, 0, 0),
                      TCMS_ProcNew(inks.data(), 3, -1, nullptr, nullptr, 0, 0),
                      TCMS_ProcNew(swapped.data(), 3, -1, nullptr, nullptr, 0, 0)};
    for (TProc* p : made)
        ASSERT_NE(p, nullptr);
    for (cmsTagSignature tag : {cmsSigAToB0Tag, cmsSigBToA0Tag}) {
        // Adds the tag's name to any failure in this pass, since both passes run the same checks.
        SCOPED_TRACE(tag == cmsSigAToB0Tag ? "AToB0" : "BToA0");
        const std::string once = rawTag(TCMS_ProcGetProfile(made[0]), tag);
        // Asks for more than 17 * 17 * 17 * 3 * 2 = 29478 bytes. Without this two absent tags
        // would both be empty strings and pass as equal.
        EXPECT_GT(once.size(), 17u * 17u * 17u * 3u * 2u);
        EXPECT_EQ(rawTag(TCMS_ProcGetProfile(made[1]), tag), once);
        // The order of the inks counts, not just which ones there are: the first channel is
        // another colour here, so tables shared by an unordered set of inks would be wrong.
        EXPECT_NE(rawTag(TCMS_ProcGetProfile(made[2]), tag), once);
    }
    // Each keeps its own name.
    EXPECT_STRNE(TCMS_ProcGetName(made[0]), TCMS_ProcGetName(made[1]));
    for (TProc* p : made)
        TCMS_ProcKill(p);
    kill(inks);
}

TEST(ColourStrategies, PlanarTransformGivesLittleCmsOwnBytes)
{
    // The line converter's planar transform runs a worker of its own: every
    // byte must be the one Little CMS's own worker makes of the same planes,
    // and the one its cached interleaved transform makes of the same pixels,
    // over several lines in one call, with gaps between planes and lines.
    struct Case
    {
        // The length of this list is the number of source channels; the destination brings its own
        // number, so the cases pair different counts of input and output.
        std::vector<const char*> inks;
        const char* destination;
    };
    const Case cases[] = {
        {{"cyan", "magenta", "yellow", "black"}, "crom_offs"},
        {{"cyan", "magenta", "yellow", "black", "orange", "green"}, "cmykog"},
        {{"cyan", "magenta", "yellow", "black", "orange", "green", "violet"}, "crom_offs"},
        {{"cyan", "magenta", "yellow", "black", "orange"}, "crom_offs"}, // counts taken at run time
    };
    // Planes lie 618 bytes apart on input and 616 on output for 613 pixels. A worker that steps by
    // the width instead of the stride it is given reads or writes in the wrong place.
    const cmsUInt32Number w = 613, lines = 3, planeIn = w + 5, planeOut = w + 3;
    for (const Case& c : cases) {
        const int n = int(c.inks.size());
        std::vector<TInk*> inks;
        for (const char* name : c.inks)
            inks.push_back(TIDB_GetInk("process", name));
        TProc* src = TCMS_ProcNew(inks.data(), n, -1, nullptr, nullptr, 0, 0);
        TProc* dst = TCMS_ProcDBNew(c.destination);
        ASSERT_NE(src, nullptr) << n;
        ASSERT_NE(dst, nullptr) << n;
        cmsHPROFILE sp = TCMS_ProcGetProfile(src), dp = TCMS_ProcGetProfile(dst);
        const int m = TCMS_ProcGetChannels(dst);
        // Takes the channel count from the profile, with one byte for each channel and no floating
        // point. PLANAR_SH(1) is added below where planes are wanted; without it the same format
        // means interleaved pixels.
        const cmsUInt32Number inFormat = cmsFormatterForColorspaceOfProfile(sp, 1, FALSE);
        const cmsUInt32Number outFormat = cmsFormatterForColorspaceOfProfile(dp, 1, FALSE);
        ASSERT_EQ(int(T_CHANNELS(inFormat)), n);
        cmsHTRANSFORM ours = huecore::createPlanarTransform(sp, inFormat | PLANAR_SH(1), dp, outFormat | PLANAR_SH(1),
                                                            INTENT_RELATIVE_COLORIMETRIC);
        // Little CMS's planar transform is made with its pixel cache off, the interleaved one
        // below with flags 0, which leaves the cache on. Both have to give the same bytes as the
        // first transform.
        cmsHTRANSFORM own = cmsCreateTransform(sp, inFormat | PLANAR_SH(1), dp, outFormat | PLANAR_SH(1),
                                               INTENT_RELATIVE_COLORIMETRIC, cmsFLAGS_NOCACHE);
        cmsHTRANSFORM chunky = cmsCreateTransform(sp, inFormat, dp, outFormat, INTENT_RELATIVE_COLORIMETRIC, 0);
        ASSERT_NE(ours, nullptr) << n;
        ASSERT_NE(own, nullptr) << n;
        ASSERT_NE(chunky, nullptr) << n;
        // Only the line converter's transform gets the worker, which keeps
        // its evaluation as the transform's user data.
        EXPECT_NE(_cmsGetTransformUserData(static_cast<_cmstransform_struct*>(ours)), nullptr) << n;
        EXPECT_EQ(_cmsGetTransformUserData(static_cast<_cmstransform_struct*>(own)), nullptr) << n;

        // A line is all its planes and a few bytes more: for four inks 4 * 618 + 7 = 2479 on
        // input, and for four output channels 4 * 616 + 11 = 2475.
        const size_t lineIn = size_t(planeIn) * size_t(n) + 7, lineOut = size_t(planeOut) * size_t(m) + 11;
        std::vector<unsigned char> in(lineIn * lines), pixels(size_t(w) * size_t(n) * lines);
        std::mt19937 rng{unsigned(n)};
        // Writes every random byte twice, once into its plane and once into its pixel, so that all
        // three transforms get the same picture in their own layout.
        for (cmsUInt32Number y = 0; y < lines; ++y)
            for (cmsUInt32Number x = 0; x < w; ++x)
                for (int k = 0; k < n; ++k) {
                    // The first pixels are paper and every ink solid.
                    const unsigned char v = x == 0 ? 0 : x == 1 ? 255 : (unsigned char)(rng() & 0xFF);
                    in[y * lineIn + size_t(k) * planeIn + x] = v;
                    pixels[(size_t(y) * w + x) * size_t(n) + size_t(k)] = v;
                }
        // Both planar outputs start as zeros. That makes the count of zero bytes below meaningful:
        // once the pixels agree, a value other than zero written into a gap would lower the count
        // on one side.
        std::vector<unsigned char> outOurs(lineOut * lines, 0), outOwn(lineOut * lines, 0),
            outChunky(size_t(w) * size_t(m) * lines);
        cmsDoTransformLineStride(ours, in.data(), outOurs.data(), w, lines, cmsUInt32Number(lineIn),
                                 cmsUInt32Number(lineOut), planeIn, planeOut);
        cmsDoTransformLineStride(own, in.data(), outOwn.data(), w, lines, cmsUInt32Number(lineIn),
                                 cmsUInt32Number(lineOut), planeIn, planeOut);
        cmsDoTransform(chunky, pixels.data(), outChunky.data(), w * lines);
        // Differences are counted and reported once. A check for each byte could print thousands
        // of lines for a single wrong table.
        int fromOwn = 0, fromChunky = 0;
        for (cmsUInt32Number y = 0; y < lines; ++y)
            for (cmsUInt32Number x = 0; x < w; ++x)
                for (int k = 0; k < m; ++k) {
                    const size_t at = y * lineOut + size_t(k) * planeOut + x;
                    fromOwn += outOurs[at] != outOwn[at];
                    fromChunky += outOurs[at] != outChunky[(size_t(y) * w + x) * size_t(m) + size_t(k)];
                }
        EXPECT_EQ(fromOwn, 0) << n << " inks: bytes unlike Little CMS's planar worker";
        EXPECT_EQ(fromChunky, 0) << n << " inks: bytes unlike Little CMS's interleaved transform";
        // Nothing is written into the gaps between planes and lines.
        EXPECT_EQ(std::count(outOurs.begin(), outOurs.end(), 0), std::count(outOwn.begin(), outOwn.end(), 0)) << n;
        cmsDeleteTransform(ours);
        cmsDeleteTransform(own);
        cmsDeleteTransform(chunky);
        TCMS_ProcKill(src);
        TCMS_ProcKill(dst);
        kill(inks);
    }
}

// A converter made for one form makes that form's bytes, the ones a
// converter of both forms makes, and refuses the other form: through a
// profile and through the ink model of more inks than a profile takes.
TEST(ColourStrategies, ConverterOfOneFormConvertsAsOneOfBothAndRefusesTheOther)
{
    // Four inks go through a profile. Seventeen exceed the 16 channels Little CMS can handle, so
    // those go through the ink model; here they are yellow and cyan in turn, each fetched as an
    // ink of its own.
    for (const int n : {4, 17}) {
        std::vector<TInk*> inks;
        for (int i = 0; i < n; ++i)
            inks.push_back(TIDB_GetInk("process", n == 4 ? kProcessInks[i] : i % 2 ? "cyan" : "yellow"));
        TProc* src = TCMS_ProcNew(inks.data(), n, -1, nullptr, nullptr, 0, 0);
        TProc* dst = TCMS_ProcDBNew("crom_offs");
        ASSERT_NE(src, nullptr) << n;
        ASSERT_NE(dst, nullptr) << n;
        using huecore::LineConverter;
        // Without the last argument the converter is made for both forms, and its bytes are the
        // measure for the two that follow.
        const auto both = LineConverter::create(huecore::processOf(src), huecore::processOf(dst),
                                                INTENT_RELATIVE_COLORIMETRIC, false, nullptr);
        const auto lines = LineConverter::create(huecore::processOf(src), huecore::processOf(dst),
                                                 INTENT_RELATIVE_COLORIMETRIC, false, nullptr, LineConverter::Lines);
        const auto pixels =
            LineConverter::create(huecore::processOf(src), huecore::processOf(dst), INTENT_RELATIVE_COLORIMETRIC, false,
                                  nullptr, LineConverter::Interleaved);
        ASSERT_TRUE(both && lines && pixels) << n;

        const size_t w = 97;
        std::mt19937 rng{unsigned(n)};
        std::vector<unsigned char> planes(w * size_t(n)), chunky(w * size_t(n));
        // The same byte goes into plane k at x and into pixel x at k, so lines and pixels describe
        // one picture.
        for (size_t x = 0; x < w; ++x)
            for (size_t k = 0; k < size_t(n); ++k)
                chunky[x * size_t(n) + k] = planes[k * w + x] = (unsigned char)(rng() & 0xFF);
        std::vector<unsigned char*> in(static_cast<size_t>(n));
        for (size_t k = 0; k < size_t(n); ++k)
            in[k] = &planes[k * w];
        // Converts the planes into four planes of a new buffer that starts as zeros. Whether the
        // converter took the job is reported through done, so a refusal can be told from a result
        // that happens to be zero.
        auto linesOf = [&](const LineConverter& c, bool* done) {
            std::vector<unsigned char> out(4 * w, 0);
            unsigned char* o[4] = {&out[0], &out[w], &out[2 * w], &out[3 * w]};
            *done = c.convertLines(in.data(), o, w);
            return out;
        };
        auto pixelsOf = [&](const LineConverter& c, bool* done) {
            std::vector<unsigned char> out(4 * w, 0);
            *done = c.convertInterleaved(chunky.data(), out.data(), w);
            return out;
        };
        // One flag serves all calls, so it has to be checked before the next call overwrites it.
        bool done = false;
        const std::vector<unsigned char> bothLines = linesOf(*both, &done);
        ASSERT_TRUE(done) << n;
        const std::vector<unsigned char> bothPixels = pixelsOf(*both, &done);
        ASSERT_TRUE(done) << n;
        EXPECT_EQ(linesOf(*lines, &done), bothLines) << n;
        EXPECT_TRUE(done) << n;
        EXPECT_EQ(pixelsOf(*pixels, &done), bothPixels) << n;
        EXPECT_TRUE(done) << n;
        // The bytes are dropped here, as the answer alone matters: a converter made for one form
        // has to say false to the other.
        pixelsOf(*lines, &done);
        EXPECT_FALSE(done) << n << " inks: a converter of lines converted pixels";
        linesOf(*pixels, &done);
        EXPECT_FALSE(done) << n << " inks: a converter of pixels converted lines";
        // The converters live until the end of the loop body, so they are destroyed after the
        // processes and inks they were made from. Their destruction must not reach into either.
        TCMS_ProcKill(src);
        TCMS_ProcKill(dst);
        kill(inks);
    }
}

TEST(ColourStrategies, ConvertsMoreInksThanAProfileTakesThroughTheInkModel)
{
    std::vector<TInk*> inks;
    for (int i = 0; i < 17; ++i)
        inks.push_back(TIDB_GetInk("process", i % 2 ? "cyan" : "yellow"));
    TColTransf* s = TCMS_ColTransfDBNewCopy("preview");
    ASSERT_EQ(TCMS_ColTransfInitConvertExt(s, inks.data(), nullptr, 17, 17, 0, 255, 4, 0, 255, 1, 2, 0, "", "", "",
                                           nullptr, nullptr),
              0);
    // Two pixels of 17 input bytes, 34 in all, and of 4 output bytes, 8 in all. The first pixel
    // stays 0, and the loop sets bytes 17 to 33, which makes the second one solid in every ink.
    std::vector<unsigned char> in(34, 0), out(8, 0);
    for (int c = 0; c < 17; ++c)
        in[size_t(17 + c)] = 255;
    ASSERT_EQ(TCMS_ColTransfConvertAligned(s, in.data(), out.data(), 0), 0);
    // The bytes are added up as int, so the sum can reach 4 * 255 = 1020 without wrapping. The two
    // limits leave room for the model's exact mix and just tell paper from heavy ink.
    EXPECT_LT(out[0] + out[1] + out[2] + out[3], 20);  // paper
    EXPECT_GT(out[4] + out[5] + out[6] + out[7], 200); // heavy ink
    TCMS_ColTransfKill(s);
    kill(inks);
}

TEST(ColourStrategies, OneStrategyConvertsLinesOnSeveralThreadsAtOnce)
{
    // Render threads convert their bands through one strategy at the same
    // time: every line must come out as it does on one thread, on each path
    // (lines in one block, separate lines through the scratch copy, flat
    // lines as runs, more inks than a profile takes through the ink model).
    struct Case
    {
        const char* name;
        int inks;
        bool separate;
        bool flat;
    };
    // The flags choose how the test data is built: separate gives each plane its own buffer, flat
    // fills the planes with stretches of one value. No case turns on flat in one block.
    const Case cases[] = {{"block", 4, false, false},
                          {"separate", 4, true, false},
                          {"flat", 4, true, true},
                          {"ink model", 17, true, false}};
    const int w = 301, linesPerThread = 60, threads = 4;
    for (const Case& c : cases) {
        std::vector<TInk*> inks;
        for (int i = 0; i < c.inks; ++i)
            inks.push_back(TIDB_GetInk("process", kProcessInks[i % 4]));
        TColTransf* s = TCMS_ColTransfDBNewCopy("preview");
        ASSERT_NE(s, nullptr);
        // The strategy is set up once, before any thread starts. The threads then do nothing but
        // convert with it, so whatever a conversion needs to write must not be shared between
        // calls.
        ASSERT_EQ(TCMS_ColTransfInitConvertExt(s, inks.data(), nullptr, c.inks, 1, 0, 255, 1, 0, 255, 0, w, 0, "", "",
                                               "", nullptr, nullptr),
                  0)
            << c.name << ": " << TCMS_ColTransfGetError(s);
        const int m = TCMS_ColTransfGetNumberOfOutputInks(s);
        ASSERT_EQ(m, 4) << c.name;
        // One line: its input planes and its output planes, each plane on
        // its own or all in one block.
        struct Line
        {
            std::vector<std::vector<unsigned char>> in, out;
            // Point into the vectors above. Moving a Line keeps them valid, because a moved vector
            // keeps its buffer; a copy would still point into the buffers of the original. The
            // lines are therefore built in place or moved, and just their out data is copied.
            std::vector<unsigned char*> inPointers, outPointers;
        };
        // Builds one line from its number: the seed makes its content differ from the others and
        // the same on every run.
        auto makeLine = [&](int seed) {
            Line l;
            std::mt19937 rng{unsigned(seed)};
            const size_t stride = c.separate ? size_t(w) : size_t(w) * size_t(c.inks);
            l.in.assign(c.separate ? size_t(c.inks) : 1, std::vector<unsigned char>(stride));
            l.out.assign(c.separate ? size_t(m) : 1,
                         std::vector<unsigned char>(c.separate ? size_t(w) : size_t(w * m)));
            for (int k = 0; k < c.inks; ++k) {
                unsigned char* plane = c.separate ? l.in[size_t(k)].data() : l.in[0].data() + size_t(k) * size_t(w);
                // In the flat case x / 37 is constant for 37 pixels and changes at the same x in
                // all planes, so whole pixels repeat: 301 pixels make 9 stretches, the last of 5
                // pixels. Otherwise the bytes are random.
                for (int x = 0; x < w; ++x)
                    plane[x] = (unsigned char)(c.flat ? (x / 37 * 29 + k * 53 + seed) & 0xFF : rng() & 0xFF);
                l.inPointers.push_back(plane);
            }
            for (int k = 0; k < m; ++k)
                l.outPointers.push_back(c.separate ? l.out[size_t(k)].data() : l.out[0].data() + size_t(k) * size_t(w));
            return l;
        };
        std::vector<Line> lines;
        for (int i = 0; i < threads * linesPerThread; ++i)
            lines.push_back(makeLine(i));
        std::vector<std::vector<std::vector<unsigned char>>> expected;
        // Converts all 240 lines on this thread first and keeps the results. The outputs are then
        // set to zero, so a line that a thread leaves out cannot pass with the bytes of this run.
        for (Line& l : lines) {
            ASSERT_EQ(TCMS_ColTransfConvert(s, l.inPointers.data(), l.outPointers.data(), 0), 0) << c.name;
            expected.push_back(l.out);
            for (auto& plane : l.out)
                std::fill(plane.begin(), plane.end(), 0);
        }
        // Each thread adds to a counter of its own, so no lock is needed, and the checks run on
        // the main thread after the join.
        std::vector<int> failures(threads, 0);
        std::vector<std::thread> workers;
        // The thread's number is captured by value, since the loop changes t while the threads
        // run. Everything else is shared by reference.
        for (int t = 0; t < threads; ++t)
            workers.emplace_back([&, t] {
                // Thread t takes the lines t, t + 4, t + 8 and so on. No line belongs to two
                // threads, yet neighbouring lines tend to be converted at the same time.
                for (int i = t; i < int(lines.size()); i += threads)
                    failures[size_t(t)] += TCMS_ColTransfConvert(s, lines[size_t(i)].inPointers.data(),
                                                                 lines[size_t(i)].outPointers.data(), 0)
                                           != 0;
            });
        // The joins have to come before the counters and outputs are read, and before the strategy
        // and its inks are released.
        for (std::thread& t : workers)
            t.join();
        for (int t = 0; t < threads; ++t)
            EXPECT_EQ(failures[size_t(t)], 0) << c.name;
        for (size_t i = 0; i < lines.size(); ++i)
            ASSERT_EQ(lines[i].out, expected[i])
                << c.name << ": line " << i << " differs from the one-thread conversion";
        TCMS_ColTransfKill(s);
        kill(inks);
    }
}

TEST(ColourStrategies, LinesWithOnePixelInSixteenRepeatedConvertAsRuns)
{
    // A line of the page's width spans many of the counter's blocks: a line
    // of one colour must take the runs, and the threshold holds at its edge.
    struct Case
    {
        const char* name;
        size_t repeats; // pixels equal to their left neighbour in every plane
        bool runs;
    };
    // One sixteenth of 4960 is exactly 310, so the table can test the limit itself: 310 repeats
    // take the runs, 309 do not.
    const size_t w = 4960;
    const Case cases[] = {{"every pixel repeats", w - 1, true},
                          {"exactly one in sixteen", w / 16, true},
                          {"one fewer", w / 16 - 1, false},
                          {"no repeats", 0, false}};
    for (const Case& c : cases) {
        std::vector<std::vector<unsigned char>> planes(4, std::vector<unsigned char>(w));
        // Pixel x repeats its neighbour for the first `repeats` odd x;
        // every other pixel differs from its left one in every plane.
        unsigned char v = 0;
        size_t left = c.repeats;
        for (size_t x = 0; x < w; ++x) {
            // For the full case every pixel after the first repeats; otherwise the odd positions
            // do until none are left. With 310 repeats those are 1, 3, up to 619. Position 0 has
            // no left neighbour and cannot repeat.
            const bool repeat = x > 0 && left > 0 && (c.repeats == w - 1 || x % 2 == 1);
            if (repeat)
                --left;
            else
                ++v;
            // Adding k gives each plane other values, but all planes change at the same pixel. The
            // byte wraps after 255, and neighbours still differ by one step, so no repeat arises
            // by accident.
            for (size_t k = 0; k < planes.size(); ++k)
                planes[k][x] = (unsigned char)(v + k);
        }
        // Proves that the pattern has as many repeats as the table says. Between every pixel and
        // none there are 2480 odd positions, so a new case with more repeats than that would stop
        // here.
        ASSERT_EQ(left, 0u) << c.name;
        const unsigned char* in[4] = {planes[0].data(), planes[1].data(), planes[2].data(), planes[3].data()};
        huecore::PlanarRuns runs;
        EXPECT_EQ(runs.collect(in, 4, w), c.runs) << c.name;
        // Each pixel that does not repeat starts a run: 4960 - 4959 = 1 for a line of one colour,
        // 4960 - 310 = 4650 at the limit. The count is checked only where the runs are taken.
        if (c.runs)
            EXPECT_EQ(runs.count(), w - c.repeats) << c.name;
    }
}

TEST(ColourStrategies, RefusesAnInputProcessOfAnotherChannelCount)
{
    auto inks = processInks({"cyan", "magenta"});
    // Names crom_offs, a process of four inks, as the source, while the call below brings two
    // inks.
    TColTransf* s = TCMS_ColtransfNewSrcDst("Qrnu", "crom_offs", "crom_offs", 1, 0, 3, 1, 0);
    ASSERT_NE(s, nullptr);
    EXPECT_NE(TCMS_ColTransfInitConvertExt(s, inks.data(), nullptr, 2, 1, 0, 255, 1, 0, 255, 0, 8, 0, "", "", "",
                                           nullptr, nullptr),
              0);
    // A failed setup has to leave a reason in the strategy. The strategy still exists after the
    // failure and has to be freed like any other.
    EXPECT_STRNE(TCMS_ColTransfGetError(s), "");
    TCMS_ColTransfKill(s);
    kill(inks);
}

TEST(ColourStrategies, KnowsIntentNames)
{
    // The lookup takes the constant's name as well as a plain name, and gives -1 for a name it
    // does not know.
    EXPECT_EQ(TCMS_MatchName2MatchId("TCMS_ICC_RELA_MATCH"), 3);
    EXPECT_EQ(TCMS_MatchName2MatchId("Perceptual"), 1);
    EXPECT_EQ(TCMS_MatchName2MatchId("bogus"), -1);
}

TEST(InkModel, ShortNamesLeadBackToTheirInks)
{
    struct Case
    {
        // The group decides what a short name means, and its case does not matter: C is cyan in
        // process but stays C in pms1000c. A short name without an entry comes back unchanged, as
        // does one with no group at all.
        const char* group;
        const char* shortName;
        const char* name;
    } cases[] = {{"process", "C", "cyan"}, {"Process", "k", "black"}, {"pantone", "RB", "Reflex Blue"},
                 {"process", "Z", "Z"},    {"pms1000c", "C", "C"},    {nullptr, "K", "K"}};
    for (const Case& c : cases) {
        char out[128];
        // The answer is the length of the name written to out, for instance 11 for Reflex Blue.
        EXPECT_EQ(TIDB_Shrt2Cn(c.group, c.shortName, out, sizeof out), int(std::strlen(c.name))) << c.shortName;
        EXPECT_STREQ(out, c.name) << c.shortName;
        char back[16];
        // Goes back just for names that were really translated. The comparison ignores case,
        // because the k of the table stands for the same ink as K.
        if (std::strcmp(c.name, c.shortName) != 0) {
            TIDB_Cn2Shrt(c.group, out, back, sizeof back);
            EXPECT_STRCASEEQ(back, c.shortName);
        }
    }
}
namespace {

// Records each value and answers 1 to stop the export, but only for a list that began with a
// negative number. Started empty, the list begins with 0 and the export runs through. Started with
// -1, the call with 0 passes, and the call with 50 finds the mark in front and stops.
int recordProgress(void* context, float value)
{
    auto* seen = static_cast<std::vector<float>*>(context);
    seen->push_back(value);
    return seen->size() >= 2 && value >= 50.0f && seen->front() < 0.0f ? 1 : 0;
}

TEST(ColourStrategies, ExportsAStrategyFileReportingProgress)
{
    TColTransf* strategy = TCMS_ColTransfDBNewCopy("preview");
    ASSERT_NE(strategy, nullptr);
    const std::string path = ::testing::TempDir() + "export-test.fp";
    std::vector<float> seen;
    EXPECT_EQ(TCMS_ColTransfExport(strategy, path.c_str(), &seen, recordProgress), 0);
    EXPECT_EQ(seen, (std::vector<float>{0.0f, 50.0f, 100.0f}));
    // A package of the classic kind whose strategy entry names its profiles.
    EXPECT_EQ(TCMSDB_GetArchiveType(path.c_str()), TCMS::ArchiveClassicStrategy);
    int kind = 0;
    std::string name;
    // Receives the package's entries as pairs of name and text; the export has to produce exactly
    // one, named strategy.
    std::vector<std::pair<std::string, std::string>> entries;
    char error[1024] = {};
    ASSERT_EQ(TCMSDB_ReadPackage(path.c_str(), &kind, name, entries, error), 0) << error;
    EXPECT_EQ(name, "preview");
    ASSERT_EQ(entries.size(), 1u);
    EXPECT_EQ(entries[0].first, "strategy");
    EXPECT_NE(entries[0].second.find("destination=crom_offs\n"), std::string::npos) << entries[0].second;

    // A progress function that answers 1 stops the export: no file.
    std::vector<float> stop{-1.0f};
    const std::string stopped = ::testing::TempDir() + "export-stopped.fp";
    // A stop by the progress function is -2, apart from the -1 below for a null strategy or a path
    // that cannot be written, so a caller can tell a cancel from a failure.
    EXPECT_EQ(TCMS_ColTransfExport(strategy, stopped.c_str(), &stop, recordProgress), -2);
    // The stop comes at 50, after the export has begun, and still no file may remain under the
    // target name.
    EXPECT_FALSE(std::ifstream(stopped).good());
    EXPECT_EQ(TCMS_ColTransfExport(nullptr, path.c_str(), nullptr, nullptr), -1);
    EXPECT_EQ(TCMS_ColTransfExport(strategy, "/no/such/folder/x.fp", nullptr, nullptr), -1);
    TCMS_ColTransfKill(strategy);
    std::remove(path.c_str());
}

} // namespace

TEST(ColourStrategies, IntentIdsHaveTheirConstantNames)
{
    // Runs every id through its name and back, so the two lookups have to agree. The ids next to
    // the range, 0 and 5, have no name and give null.
    for (int id = 1; id <= 4; ++id)
        EXPECT_EQ(TCMS_MatchName2MatchId(TCMS_MatchId2MatchName(id)), id);
    EXPECT_STREQ(TCMS_MatchId2MatchName(3), "TCMS_ICC_RELA_MATCH");
    EXPECT_EQ(TCMS_MatchId2MatchName(0), nullptr);
    EXPECT_EQ(TCMS_MatchId2MatchName(5), nullptr);
}

TEST(ColourStrategies, NamedProcessesGiveTheirInkNames)
{
    char names[8][120], groups[8][128];
    // Starts at -1, a value the call does not leave behind, so both the 4 and the later 0 are
    // known to come from the call.
    int count = -1;
    ASSERT_EQ(TCMSDB_ProcNameInfo("crom_offs", &count, names, groups, 8), 0);
    ASSERT_EQ(count, 4);
    EXPECT_STRCASEEQ(names[0], "cyan");
    EXPECT_STRCASEEQ(groups[3], "process");
    // An unknown process also sets the count to 0, so the names of the earlier call, still in the
    // arrays, are not taken for its own.
    EXPECT_EQ(TCMSDB_ProcNameInfo("no such process", &count, names, groups, 8), -1);
    EXPECT_EQ(count, 0);
}
