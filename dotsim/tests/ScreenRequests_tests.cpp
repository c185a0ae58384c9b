// Screen requests beyond the classic ones: sampled, threshold-matrix and
// dot-shape (Vortel) screens, the beam list, technologies, yellow moiré,
// the resource databases read from the screen folder, information and dump.
#include "dotsim/ScreenSelection.h"
#include "dotsim/ScreenTechnology.h"

#include "Imported/CommonDefsShared/LogicalNames.h"

#include "ScreenFixtures.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <sys/stat.h>
#include <vector>

namespace {

using screentest::ResourceTopics;

// A round spot function sampled over one cell: distance from the centre.
std::vector<uint16_t> roundSpot(int n)
{
    // Holds n * n values row by row; the index is y * n + x, as the sampled request reads them
    // with its two counts of 8 or 16.
    std::vector<uint16_t> m(size_t(n * n));
    for (int y = 0; y < n; ++y)
        for (int x = 0; x < n; ++x) {
            // Measures from pixel centres, so no sample falls on the middle itself. For n = 8 the
            // corner has dx = dy = -3.5 and gives 1000 * 24.5 = 24500; the four middle pixels give
            // 500.
            const double dx = x + 0.5 - n / 2.0, dy = y + 0.5 - n / 2.0;
            // The clamp matters for n = 16, where the corner would be 1000 * 112.5 = 112500 and
            // would wrap in 16 bits, turning the farthest pixels into early ones.
            m[size_t(y * n + x)] = uint16_t(std::min(65535.0, 1000 * (dx * dx + dy * dy)));
        }
    return m;
}

// Puts two kinds of screen file behind dot "c": row 15 names an ISB file and row 45 a CSB file.
// Tests pick the file kind through the angle they ask for, so changing a row here changes which
// path they take.
class ScreenRequests : public screentest::ScreenFolderTest
{
protected:
    ScreenRequests() : ScreenFolderTest("requests") {}
    void SetUp() override
    {
        // The base set-up comes first, because the files written below go into its folder.
        ScreenFolderTest::SetUp();
        // The same tile as a CSB file, which the technologies can treat.
        const std::vector<unsigned char> tile = screentest::dotTile(16, 200);
        // A fatal failure in SetUp makes the test framework skip the test body, so no test runs on
        // a half-filled folder.
        ASSERT_EQ(write_csb_file((folder_ + "/c45.csb").c_str(), screentest::csbHeader(16, 200), tile.data()), 0);
        ASSERT_TRUE(resource("scr2400c.res", "150 c45C.isb 0 0 0", "150 c45.csb 0 0 0"));
    }
    // Rows 15 and 45 with one ruling each.
    bool resource(const std::string& file, const std::string& at15, const std::string& at45)
    {
        // In each "lin_" topic, "num" gives the number of entries and the keys "1", "2" and so on
        // hold them. An entry is a ruling, a file name and three numbers, optionally followed by
        // beam counts. The modulo of 90 folds larger angles back onto the rows.
        const ResourceTopics topics = {{"angles", {{"modulo", "90"}, {"ang", "15 45"}}},
                                       {"lin_15", {{"num", "1"}, {"1", at15}}},
                                       {"lin_45", {{"num", "1"}, {"1", at45}}}};
        return screentest::writeResource(folder_ + "/" + file, topics);
    }
    // Gives an instance that is ready for requests; the caller ends it with scrsel_delete. Options
    // are set after this call and before the request they should act on.
    scrsel_instance* open()
    {
        scrsel_instance* inst = scrsel_init();
        // EXPECT is used because the ASSERT macros return without a value and cannot stand in a
        // function that returns a pointer.
        EXPECT_NE(inst, nullptr);
        // Asks for 255 levels, gamma value 0 (no dot gain), no global compensation file, a cache
        // limit of 0 and, with the last 1, the normal rather than the accurate load.
        EXPECT_EQ(scrsel_params(inst, 255, 0, nullptr, 0, 0, 1), 0);
        return inst;
    }
    // Ends the capture as well as returning its text, so each call needs its own CaptureStdout
    // before it. Only one capture can be active at a time.
    static std::string captured() { return ::testing::internal::GetCapturedStdout(); }
    static bool has(const std::string& out, const std::string& text) { return out.find(text) != std::string::npos; }
};

} // namespace

TEST_F(ScreenRequests, SampledRequestLimitsTheRulingAndSharesEqualMatrices)
{
    scrsel_instance* inst = open();
    std::vector<uint16_t> spot = roundSpot(8);
    ::testing::internal::CaptureStdout();
    // Asks for 200 lpi on purpose: the request is lowered to 150, and the fields checked below
    // hold the lowered value.
    screen_descr* a = scrsel_get_sampled_screen(inst, 600, 200, 45, 0, 8, 8, spot.data(), "", "", "", "");
    std::string out = captured();
    ASSERT_NE(a, nullptr) << out;
    EXPECT_TRUE(has(out, "Lin 200.00 at 600 ppi --> changed to lin 150.00")) << out;
    // 150 lpi at 600 dpi and 45 degrees: cell vector (3, 3), a 6-pixel tile of two cells.
    EXPECT_TRUE(has(out, "Sampled screens: a=0, b=6, m=0, n=2")) << out;
    // The requested ruling is stored after the limit was applied. That is why a later request for
    // 150 can match this descriptor although 200 was asked for here.
    EXPECT_DOUBLE_EQ(a->requestedRuling, 150);
    EXPECT_NEAR(a->screenRuling, 150, 1e-9);
    // The 6 by 6 tile has 36 pixels, which is two cells of 3 * 3 + 3 * 3 = 18 pixels each.
    EXPECT_EQ(a->NCHAINS, 6);
    EXPECT_EQ(a->CHAINLEN, 6);
    EXPECT_STREQ(a->dotName, "def");
    // The block type tells the kinds of screen apart: 2 for sampled here, while the other tests
    // expect 1 for classic and 8 for Vortel.
    int type = 0;
    ASSERT_EQ(scrsel_descr_block_info(inst, a, nullptr, nullptr, nullptr, nullptr, &type, nullptr), 0);
    EXPECT_EQ(type, 2);
    // The same values in another buffer (the first one gone) share the block.
    std::vector<uint16_t> again = roundSpot(8);
    // Overwrites the first buffer so that a match with the second one must come from values the
    // library kept itself. A comparison through the caller's old pointer would see zeros and fail.
    spot.assign(spot.size(), 0);
    ::testing::internal::CaptureStdout();
    // Uses the shorter overload, without the trailing names. It must lead to the same descriptor
    // as the longer one with empty names.
    screen_descr* b = scrsel_get_sampled_screen(inst, 600, 150, 45, 0, 8, 8, again.data(), "");
    out = captured();
    EXPECT_EQ(b, a);
    EXPECT_TRUE(has(out, "Sampled screens: reused existing screen block")) << out;
    // Two successful requests count as two references, although both returned the same pointer.
    EXPECT_EQ(a->REFCOUNT, 2);
    // Another matrix is another screen.
    again[0] = 1;
    // One changed value out of 64 (24500 becomes 1) is enough to make a new screen, so the
    // comparison has to cover the values and not just the matrix size.
    screen_descr* c = scrsel_get_sampled_screen(inst, 600, 150, 45, 0, 8, 8, again.data(), "");
    ASSERT_NE(c, nullptr);
    EXPECT_NE(c, a);
    EXPECT_EQ(dotsim::blockCount(), 2);
    // Deleting the instance also releases what it still has selected; none of the three requests
    // was unselected before.
    EXPECT_EQ(scrsel_delete(inst), 0);
    EXPECT_EQ(dotsim::blockCount(), 0);
}

TEST_F(ScreenRequests, SampledScreenSpreadsItsThresholdsEvenly)
{
    scrsel_instance* inst = open();
    const std::vector<uint16_t> spot = roundSpot(16);
    // At 1200 dpi and 100 lpi a cell is 12 pixels wide, and 15 degrees does not line up with the
    // pixel grid, so this is a harder case for even thresholds than 45 degrees.
    screen_descr* d = scrsel_get_sampled_screen(inst, 1200, 100, 15, 0, 16, 16, spot.data(), "");
    ASSERT_NE(d, nullptr);
    // The loops below index chainData by pixel, which holds only with one byte a pixel; hence the
    // fatal check.
    ASSERT_EQ(d->bytesPerPixel, 1);
    const size_t n = size_t(d->NCHAINS) * size_t(d->CHAINLEN);
    // The data must be exactly one tile, since the shares below are taken over its full length.
    ASSERT_EQ(size_t(d->SCRDATLEN), n);
    // The share of pixels on at every level follows the level.
    for (int level : {32, 64, 128, 192, 250}) {
        // A pixel is on when its threshold is not above the level, so the count can only grow from
        // one level to the next.
        size_t on = 0;
        for (size_t i = 0; i < n; ++i)
            on += d->chainData[i] <= level ? 1 : 0;
        // At level 128, for example, the expected share is 128 / 255 = 0.502, and 0.482 to 0.522
        // passes. The tolerance leaves room for thresholds that a finite tile cannot place
        // exactly.
        EXPECT_NEAR(double(on) / double(n), double(level) / 255.0, 0.02) << level;
    }
    EXPECT_EQ(scrsel_delete(inst), 0);
}

TEST_F(ScreenRequests, SupercellLimitFailsLargeScreens)
{
    scrsel_instance* inst = open();
    // Must be set before the request. The same request without this option gives a 6-pixel tile,
    // which a limit of 3 does not admit.
    EXPECT_EQ(scrsel_set_option(inst, "scrsel_maxsupercell", "3"), 1);
    const std::vector<uint16_t> spot = roundSpot(8);
    ::testing::internal::CaptureStdout();
    EXPECT_EQ(scrsel_get_sampled_screen(inst, 600, 150, 45, 0, 8, 8, spot.data(), ""), nullptr);
    const std::string out = captured();
    // The expected text stops before the line number, so the check does not depend on where the
    // message is raised.
    EXPECT_TRUE(has(out, "Sampled screen error 3 (File Qrnscrsel line")) << out;
    // A refused request must not leave a block behind.
    EXPECT_EQ(dotsim::blockCount(), 0);
    EXPECT_EQ(scrsel_delete(inst), 0);
}

TEST_F(ScreenRequests, ThresholdMatrixTilesItsValues)
{
    scrsel_instance* inst = open();
    // Four thresholds a row, four rows; no step values.
    std::vector<uint16_t> matrix = {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16};
    ::testing::internal::CaptureStdout();
    // Both step values are 0, so the 4 by 4 matrix repeats straight across and down and is itself
    // the tile.
    screen_descr* d = scrsel_get_threshold_screen(inst, 0, 0, 4, 4, matrix.data(), "");
    std::string out = captured();
    ASSERT_NE(d, nullptr) << out;
    EXPECT_TRUE(has(out, "Threshold screen: xCount 4, yCount 4 xStep 0, yStep 0")) << out;
    EXPECT_TRUE(has(out, "Threshold screens: a=0, b=4, m=0, n=1")) << out;
    // There is no dot shape behind a matrix, so a fixed name takes its place, as "def" does for
    // sampled screens. With no ruling asked for either, the ruling stays 0.
    EXPECT_STREQ(d->dotName, "99");
    EXPECT_DOUBLE_EQ(d->screenRuling, 0);
    // Index 5 is row 1, column 1 of the tile (1 * 4 + 1), which must hold matrix[5] = 6. As all 16
    // thresholds differ, a shifted or turned tile would show here.
    EXPECT_EQ(d->chainData[5], 6);
    ::testing::internal::CaptureStdout();
    // The overload with three more names must find the screen made by the shorter one when those
    // names are empty.
    EXPECT_EQ(scrsel_get_threshold_screen(inst, 0, 0, 4, 4, matrix.data(), "", "", "", ""), d);
    out = captured();
    EXPECT_TRUE(has(out, "Threshold screens: reused existing screen block")) << out;
    ::testing::internal::CaptureStdout();
    // A count of 0 gives no tile to repeat, so the request is refused with a message instead of a
    // descriptor.
    EXPECT_EQ(scrsel_get_threshold_screen(inst, 0, 0, 0, 4, matrix.data(), ""), nullptr);
    out = captured();
    EXPECT_TRUE(has(out, "Threshold matrix error 1")) << out;
    // The bitmap is asked for after scrsel_load, which also has to work for a screen that comes
    // from no file.
    ASSERT_EQ(scrsel_load(inst), 0);
    EXPECT_NE(scrsel_descr_bitmap(inst, d), nullptr);
    EXPECT_EQ(scrsel_delete(inst), 0);
}

TEST_F(ScreenRequests, VortelScreenFromTheDotShape)
{
    scrsel_instance* inst = open();
    ::testing::internal::CaptureStdout();
    // The first number after the dot is the bps value. With 2 the request ends in a message and a
    // null pointer.
    EXPECT_EQ(scrsel_zqdot_vortel(inst, "E", 2, 2400, 150, 45, 0, 0, 0, "", "", "", 0), nullptr);
    std::string out = captured();
    EXPECT_TRUE(has(out, "Software error: scrsel_zqdot_vortel does not support bps values different from 1")) << out;
    ::testing::internal::CaptureStdout();
    // The dot is given in upper case here and in lower case below. Both must reach the same block,
    // whose key is kept as "e".
    screen_descr* d = scrsel_zqdot_vortel(inst, "E", 1, 2400, 150, 45, 0, 0, 0, "", "", "", 0);
    out = captured();
    ASSERT_NE(d, nullptr) << out;
    EXPECT_TRUE(has(out, "Vortel bgdot screens: a=")) << out;
    // Technology 2 is the one that technologyName calls "Vortel"; 4, expected further down, is
    // "VortelXM".
    EXPECT_EQ(d->technology.technology, 2);
    const char* key = nullptr;
    int type = 0;
    ASSERT_EQ(scrsel_descr_block_info(inst, d, &key, nullptr, nullptr, nullptr, &type, nullptr), 0);
    EXPECT_EQ(type, 8);
    EXPECT_STREQ(key, "e");
    ::testing::internal::CaptureStdout();
    EXPECT_EQ(scrsel_zqdot_vortel(inst, "e", 1, 2400, 150, 45, 0, 0, 0, "", "", "", 0), d);
    out = captured();
    EXPECT_TRUE(has(out, "Vortel screens: reused existing screen block")) << out;
    // With Quellan the request asks for VortelXM: another screen.
    EXPECT_EQ(scrsel_set_option(inst, "scrsel_quellan", "1"), 1);
    screen_descr* xm = scrsel_zqdot_vortel(inst, "e", 1, 2400, 150, 45, 0, 0, 0, "", "", "", 0);
    ASSERT_NE(xm, nullptr);
    EXPECT_NE(xm, d);
    EXPECT_EQ(xm->technology.technology, 4);
    EXPECT_EQ(scrsel_delete(inst), 0);
}

TEST_F(ScreenRequests, YellowMoireStepsShiftTheVortelRuling)
{
    // For the 100 lpi asked for below, step 1 gives 107, step 2 gives 115, step -1 gives 93, step
    // -2 gives 85 and step 0 leaves 100.
    struct Case
    {
        const char* steps;
        double factor;
    } cases[] = {{"1", 1.07}, {"2", 1.15}, {"-1", 0.93}, {"-2", 0.85}, {"0", 1.0}};
    for (const Case& c : cases) {
        // A new instance for each case keeps the options and screens of one case out of the next.
        scrsel_instance* inst = open();
        scrsel_set_option(inst, "scrsel_ymoire", "1");
        scrsel_set_option(inst, "scrsel_ymsteps", c.steps);
        // The colour and its kind together mark process yellow; "Process" with a capital must
        // count as well.
        screen_descr* y = scrsel_zqdot_vortel(inst, "e", 1, 2400, 100, 45, 0, 0, 0, "", "", "", "yellow", "Process", 0);
        screen_descr* k = scrsel_zqdot_vortel(inst, "e", 1, 2400, 100, 45, 0, 0, 0, "", "", "", "black", "process", 0);
        ASSERT_NE(y, nullptr) << c.steps;
        ASSERT_NE(k, nullptr) << c.steps;
        EXPECT_NEAR(y->screenRuling, 100 * c.factor, 1e-9) << c.steps;
        // The black request runs under the same options and must keep its ruling, which shows that
        // the shift depends on the colour.
        EXPECT_DOUBLE_EQ(k->screenRuling, 100) << c.steps;
        EXPECT_EQ(scrsel_delete(inst), 0);
    }
}

TEST_F(ScreenRequests, ProcessYellowWithMoireModeTwoUsesTheYellowDot)
{
    // The yellow dot's database carries the suffix "_def" in its name. Without this file the
    // request for the yellow dot would have no rows to read.
    ASSERT_TRUE(resource("scr2400ys_def.res", "150 c45C.isb 0 0 0", "150 c45C.isb 0 0 0"));
    scrsel_instance* inst = open();
    scrsel_set_option(inst, "scrsel_ymoire", "2");
    // Dot "c" is asked for, but the block key shows that "ys" replaced it.
    screen_descr* y = scrsel_get_classic_screen(inst, "c", 1, 2400, 150, 45, 0, 0, 0, "", "", "", "Yellow", "process");
    ASSERT_NE(y, nullptr);
    const char* key = nullptr;
    ASSERT_EQ(scrsel_descr_block_info(inst, y, &key, nullptr, nullptr, nullptr, nullptr, nullptr), 0);
    EXPECT_STREQ(key, "ys");
    // Not process yellow: the dot's own resource.
    screen_descr* c = scrsel_get_classic_screen(inst, "c", 1, 2400, 150, 45, 0, 0, 0, "", "", "", "cyan", "process");
    ASSERT_NE(c, nullptr);
    ASSERT_EQ(scrsel_descr_block_info(inst, c, &key, nullptr, nullptr, nullptr, nullptr, nullptr), 0);
    EXPECT_STREQ(key, "c");
    EXPECT_EQ(scrsel_delete(inst), 0);
}

TEST_F(ScreenRequests, BeamListKeepsTheCountsEveryScreenAllows)
{
    // The numbers after the first three of an entry are beam counts. Row 15 allows 16 and 8, row
    // 45 allows 4, 8 and 16, and row 45 of dot "k" lists none.
    ASSERT_TRUE(resource("scr2400e.res", "150 c45C.isb 0 0 0 16 8", "150 c45C.isb 0 0 0 4 8 16"));
    ASSERT_TRUE(resource("scr2400k.res", "150 c45C.isb 0 0 0 4", "150 c45C.isb 0 0 0"));
    scrsel_instance* inst = open();
    EXPECT_EQ(scrsel_beamselect_getbeams(inst), 0); // nothing selected
    // The order of the two requests matters: the one at 15 degrees comes last and is therefore the
    // newest node.
    ASSERT_NE(scrsel_get_classic_screen(inst, "e", 1, 2400, 150, 45, 0, 0, 0, "", ""), nullptr);
    ASSERT_NE(scrsel_get_classic_screen(inst, "e", 1, 2400, 150, 15, 0, 0, 0, "", ""), nullptr);
    // Newest node 16, 8 against 4, 8, 16: 16 is allowed by both.
    EXPECT_EQ(scrsel_beamselect_getbeams(inst), 16);
    EXPECT_EQ(scrsel_beamselect_getbeams(inst), 0); // the list was emptied
    // Reading the beams emptied the list, so the screens have to be requested again before the
    // next query.
    ASSERT_NE(scrsel_get_classic_screen(inst, "e", 1, 2400, 150, 15, 0, 0, 0, "", ""), nullptr);
    ASSERT_NE(scrsel_get_classic_screen(inst, "k", 1, 2400, 150, 15, 0, 0, 0, "", ""), nullptr);
    ASSERT_NE(scrsel_get_classic_screen(inst, "k", 1, 2400, 150, 45, 0, 0, 0, "", ""), nullptr); // no beams
    EXPECT_EQ(scrsel_beamselect_getbeams(inst), 0); // 4 against 16, 8: none in common
    EXPECT_EQ(scrsel_delete(inst), 0);
}

TEST_F(ScreenRequests, QuellanOnAnIsbScreenFallsBackToClassic)
{
    scrsel_instance* inst = open();
    // Option names are accepted in upper case too.
    EXPECT_EQ(scrsel_set_option(inst, "SCRSEL_QUELLAN", "1"), 1);
    ::testing::internal::CaptureStdout();
    // Angle 15 leads to the ISB file. The same request at 45 degrees would find the CSB file,
    // which the technology can treat.
    screen_descr* d = scrsel_get_classic_screen(inst, "c", 1, 2400, 150, 15, 0, 0, 0, "", "");
    const std::string out = captured();
    ASSERT_NE(d, nullptr);
    const std::string fallback = "QuellanXM does not work for this dotshape, falling back on the Brenmoor Classic "
                                 "Screens (dot = c, angle = 15)";
    // The fallback must be reported exactly once, so the second search starts one character after
    // the first hit and has to fail.
    const size_t first = out.find(fallback);
    EXPECT_NE(first, std::string::npos) << out;
    EXPECT_EQ(out.find(fallback, first + 1), std::string::npos) << out;
    // Falling back means that the descriptor carries technology 0, and its smallest highlight dot
    // stays 1.
    EXPECT_EQ(d->technology.technology, 0);
    EXPECT_EQ(d->technology.minDotHighlight, 1);
    EXPECT_EQ(scrsel_delete(inst), 0);
}

TEST_F(ScreenRequests, TechnologiesTreatNewCsbBlocksAndKeepThemApart)
{
    scrsel_instance* inst = open();
    // Selected before the options are set, so it stands for the untreated screen with otherwise
    // equal arguments.
    screen_descr* plain = scrsel_get_classic_screen(inst, "c", 1, 2400, 150, 45, 0, 0, 0, "", "");
    ASSERT_NE(plain, nullptr);
    scrsel_set_option(inst, "scrsel_quellan", "1");
    scrsel_set_option(inst, "scrsel_mindot_highlight", "3");
    scrsel_set_option(inst, "scrsel_swinglelpi", "175.5");
    ::testing::internal::CaptureStdout();
    // Angle 45 is the row with the CSB file. Dot, ruling and angle equal those of the plain
    // screen, so a lookup that ignored the technology would wrongly hand back the plain block.
    screen_descr* treated = scrsel_get_classic_screen(inst, "c", 1, 2400, 150, 45, 0, 0, 0, "", "");
    const std::string out = captured();
    ASSERT_NE(treated, nullptr) << out;
    EXPECT_NE(treated, plain);
    EXPECT_EQ(dotsim::blockCount(), 2); // other technology, other block
    EXPECT_TRUE(has(out, "SsbRumbo: screen data passed through unchanged")) << out;
    EXPECT_TRUE(has(out, "SsbSwingle: screen data passed through unchanged")) << out;
    // Technology 1 is "QuellanXM"; the ruling of 175.5 checks that the option text is read as a
    // real number and not cut to 175.
    EXPECT_EQ(treated->technology.technology, 1);
    EXPECT_DOUBLE_EQ(treated->technology.swingleRuling, 175.5);
    EXPECT_EQ(scrsel_delete(inst), 0);
}

TEST(ScreenTechnology, ComparisonNamesTheFirstDifference)
{
    // Each case changes a default parameter set and names the code expected for it; 0 means equal.
    // A ruling difference of 0.00005 still counts as equal, one of 0.001 does not. The last case
    // changes two fields and expects 3 rather than 21, so the shape is compared before the
    // technology.
    struct Case
    {
        // A plain function pointer is enough because none of the lambdas captures anything.
        void (*change)(technology_params&);
        int code;
    } cases[] = {
        // clang-format off
        {[](technology_params& t) { t.swingleRuling += 0.00005; }, 0},
        {[](technology_params& t) { t.swingleRuling += 0.001; }, 1},
        {[](technology_params& t) { t.swingleAngle = 7; }, 2},
        {[](technology_params& t) { t.swingleShape = 3; }, 3},
        {[](technology_params& t) { t.minDotHighlight = 2; }, 10},
        {[](technology_params& t) { t.minDotShadow = 2; }, 11},
        {[](technology_params& t) { t.rumboProgressiveHighlight = 1; }, 12},
        {[](technology_params& t) { t.rumboProgressiveShadow = 1; }, 13},
        {[](technology_params& t) { t.rumboDistHighlight = 0.5; }, 14},
        {[](technology_params& t) { t.rumboDistShadow = 0.5; }, 15},
        {[](technology_params& t) { t.rumboScaffoldHighlight = 1; }, 16},
        {[](technology_params& t) { t.rumboScaffoldShadow = 1; }, 17},
        {[](technology_params& t) { t.technology = 3; }, 21},
        {[](technology_params& t) { t.technology = 3; t.swingleShape = 1; }, 3},
        // clang-format on
    };
    for (const Case& c : cases) {
        // Both sets are new in every round, so they differ in nothing but the change of this case.
        technology_params a, b;
        c.change(b);
        EXPECT_EQ(dotsim::compareTechnology(a, b), c.code);
    }
    EXPECT_STREQ(dotsim::technologyName(1), "QuellanXM");
    EXPECT_STREQ(dotsim::technologyName(2), "Vortel");
    EXPECT_STREQ(dotsim::technologyName(3), "Seamless");
    EXPECT_STREQ(dotsim::technologyName(4), "VortelXM");
}

TEST_F(ScreenRequests, ResourceDatabasesAreReadFromTheScreenFolder)
{
    // A .re2 file wins over the .res file of the same name.
    ASSERT_TRUE(resource("scr2400m.re2", "120 c45C.isb 0 0 0", "120 c45C.isb 0 0 0"));
    // The two files differ in their ruling, so the 120 read back below tells which of them was
    // used.
    ASSERT_TRUE(resource("scr2400m.res", "150 c45C.isb 0 0 0", "150 c45C.isb 0 0 0"));
    // Only the 4000 form: rulings scale by 2400 / 4000.
    ASSERT_TRUE(resource("scr4000o.res", "200 c45C.isb 0 0 0", "200 c45C.isb 0 0 0"));
    // The last topic name has no closing bracket, so the file exists but cannot be parsed. This is
    // a different failure from a missing file.
    ASSERT_TRUE(screentest::writeFile(folder_ + "/scr2400x.res", {'#', 'R', 'D', 'B', ' ', '1', '\n', '[', 'a'}));
    scrsel_instance* inst = open();
    screen_descr* m = scrsel_get_classic_screen(inst, "m", 1, 2400, 150, 45, 0, 0, 0, "", "");
    ASSERT_NE(m, nullptr);
    EXPECT_DOUBLE_EQ(m->screenRuling, 120);
    screen_descr* o = scrsel_get_classic_screen(inst, "o", 1, 2400, 150, 45, 0, 0, 0, "", "");
    ASSERT_NE(o, nullptr);
    // 200 * 2400 / 4000 = 120, the file's ruling brought to the requested resolution.
    EXPECT_DOUBLE_EQ(o->screenRuling, 120);
    ::testing::internal::CaptureStdout();
    // A damaged database ends the request with a null pointer, and the message gives the full
    // path.
    EXPECT_EQ(scrsel_get_classic_screen(inst, "x", 1, 2400, 150, 45, 0, 0, 0, "", ""), nullptr);
    const std::string out = captured();
    EXPECT_TRUE(has(out, "Screen database error: Open " + folder_ + "/scr2400x.res gave 1")) << out;
    EXPECT_EQ(scrsel_delete(inst), 0);
}

TEST_F(ScreenRequests, DescriptorInformationAndTables)
{
    ASSERT_TRUE(screentest::writeFile(folder_ + "/dotnames.rdb",
                                      screentest::bytes("#RDB 1\n[_internal_]\n[dotnames]\nc = Classic round\n")));
    scrsel_instance* inst = open();
    // Asks for a ruling and an angle that the table does not have. The nearest entry is 150 at 45
    // degrees, so the requested and the chosen values can be told apart below.
    screen_descr* d = scrsel_get_classic_screen(inst, "C", 1, 2400, 140, 50, 0, 0, 0, "", "", "", "cyan", "process");
    screen_descr* e = scrsel_zqdot_vortel(inst, "e", 1, 2400, 150, 45, 0, 0, 0, "", "", "", 0);
    ASSERT_NE(d, nullptr);
    ASSERT_NE(e, nullptr);
    dotsim::ScreenDescrInfo info;
    // The last argument asks for the display name. With true the caller receives an allocated
    // string and must free it; with false the pointer is set to null.
    ASSERT_EQ(scrsel_descr_info(inst, d, &info, true), 0);
    EXPECT_STREQ(info.dot, "c");
    EXPECT_STREQ(info.key, "c");
    EXPECT_DOUBLE_EQ(info.requestedRuling, 140);
    EXPECT_DOUBLE_EQ(info.screenRuling, 150);
    // The descriptor keeps the angle that was asked for, while tableAngle names the row it was
    // served from.
    EXPECT_DOUBLE_EQ(info.angle, 50);
    EXPECT_DOUBLE_EQ(info.tableAngle, 45);
    EXPECT_EQ(info.type, 1);
    // Selecting a screen does not load it: no scrsel_load has run yet.
    EXPECT_EQ(info.loadCount, 0);
    ASSERT_NE(info.displayName, nullptr);
    EXPECT_STREQ(info.displayName, "Classic round");
    // Has to happen before info is used again, because the next call overwrites the pointer.
    std::free(info.displayName);
    EXPECT_EQ(info.dgcFile, nullptr);
    EXPECT_STREQ(info.pressAsked, "");
    EXPECT_STREQ(info.plateCT, "");
    // Without a table entry the display name is the block key.
    ASSERT_EQ(scrsel_descr_info(inst, e, &info, true), 0);
    EXPECT_STREQ(info.displayName, "e");
    std::free(info.displayName);
    ASSERT_EQ(scrsel_descr_info(inst, e, &info, false), 0);
    EXPECT_EQ(info.displayName, nullptr);
    int count = 0;
    const int* ints = nullptr;
    const double* reals = nullptr;
    ASSERT_EQ(scrsel_descr_gamma_tables_lw(inst, d, &count, &ints, &reals), 0); // falls back to CT
    // One entry for each of the levels 0 to 255.
    EXPECT_EQ(count, 256);
    EXPECT_EQ(ints, scrsel_descr_intensity_map_ct(inst, d));
    ASSERT_NE(reals, nullptr);
    // A descriptor that was never selected through the instance must be refused, even though its
    // pointer is valid.
    screen_descr stranger;
    EXPECT_EQ(scrsel_descr_info(inst, &stranger, &info, false), -1);
    EXPECT_EQ(scrsel_delete(inst), 0);
}

TEST_F(ScreenRequests, DumpListsDescriptorsAndBlocks)
{
    scrsel_instance* inst = open();
    ASSERT_NE(scrsel_get_classic_screen(inst, "c", 1, 2400, 150, 45, 0, 0, 0, "", ""), nullptr);
    ::testing::internal::CaptureStdout();
    EXPECT_EQ(scrsel_dump(inst), 0);
    const std::string out = captured();
    // Texts with an address stop after "0x", because the address changes from run to run.
    // ISBFORMAT=0 fits the CSB file in row 45.
    for (const char* line :
         {"-------------------------", "SCREEN_DESCR 0 AT 0x", "SCREEN_DESCR : A=0 B=16 N=1 M=0",
          "PRESS COMPENSATION ASKED=", "PLATE DGC FOR LW IN DESCRIPTOR=", "NUMLONGCHAIN=0", "REFCOUNT=1",
          "  List of blocks", "SCREEN_BLOCK 0 AT 0x", "ISBFORMAT=0 ISBASYM=0 ROTATED=0", " CSBHEADER DATA: FLAGS=0"})
        EXPECT_TRUE(has(out, line)) << line << "\n" << out;
    EXPECT_EQ(scrsel_dump(nullptr), -1);
    EXPECT_EQ(scrsel_delete(inst), 0);
}

TEST_F(ScreenRequests, GeneratedScreensModelTheirDensityFromTheirOwnDots)
{
    scrsel_instance* inst = open();
    const std::vector<uint16_t> spot = roundSpot(16);
    // 37 is odd, so (i * 37) % 64 runs through 0 to 63 once each in mixed order. Scaled by 255 /
    // 64 and raised by 1 this gives 64 different thresholds from 1 to 252; i = 1, for example,
    // gives 148.
    std::vector<uint16_t> matrix(64);
    for (size_t i = 0; i < matrix.size(); ++i)
        matrix[i] = uint16_t(1 + (i * 37) % 64 * 255 / 64);
    screen_descr* sampled = scrsel_get_sampled_screen(inst, 1200, 100, 15, 0, 16, 16, spot.data(), "");
    screen_descr* threshold = scrsel_get_threshold_screen(inst, 0, 0, 8, 8, matrix.data(), "");
    for (screen_descr* d : {sampled, threshold}) {
        ASSERT_NE(d, nullptr);
        EXPECT_EQ(d->GAMTYPE, 3);
        // One density for each level from 0 to MAXLEV, both included.
        ASSERT_EQ(d->densities.size(), size_t(d->MAXLEV) + 1);
        // Gamma value 0: no dot gain, so every step at which pixels turn on
        // prints with the share of the tile its dot covers (the steps between
        // are interpolated to keep the curve growing, and so is the run up to
        // the full tile).
        const size_t n = size_t(d->NCHAINS) * size_t(d->CHAINLEN);
        int checked = 0;
        for (int k = 1; k <= d->MAXLEV; ++k) {
            size_t on = 0, now = 0;
            for (size_t i = 0; i < n; ++i) {
                // "on" counts the pixels printed at level k and "now" those that turn on at
                // exactly k.
                on += d->chainData[i] <= k ? 1 : 0;
                now += d->chainData[i] == k ? 1 : 0;
            }
            // Skips the levels the rule above does not cover: those where no pixel turns on, and
            // those where the whole tile is already on.
            if (now == 0 || on == n)
                continue;
            ++checked;
            // For the threshold matrix, level 1 turns on one pixel of 64, so the density is 255 /
            // 64 = 3.98.
            EXPECT_NEAR(d->densities[size_t(k)], 255.0 * double(on) / double(n), 1e-9) << k;
        }
        // Keeps the test from passing because nearly every level was skipped. The matrix has 64
        // steps, and the last one fills the tile, which leaves 63 at most.
        EXPECT_GE(checked, 60);
    }
    EXPECT_EQ(scrsel_delete(inst), 0);
}

TEST_F(ScreenRequests, PressCurvesOfTheCompensationRulesAreHonoured)
{
    // Two files in a chain: the rule names a curve file for "ct", and that file describes a press
    // curve by family and midpoint instead of listing points. The rule has no colour or dot
    // condition, so it fits a request that gives neither colour.
    ASSERT_TRUE(screentest::writeFile(folder_ + "/pressrules.scrdgc",
                                      screentest::bytes("#RDB 1\n[_internal_]\n[rule1]\nct = tvi\n")));
    ASSERT_TRUE(screentest::writeFile(
        folder_ + "/tvi.scrdgc", screentest::bytes("#RDB 1\n[_internal_]\n[presscurve]\nfamily = E\nmidpoint = 65\n")));
    scrsel_instance* inst = open();
    screen_descr* plain = scrsel_get_classic_screen(inst, "c", 1, 2400, 150, 45, 0, 0, 0, "", "");
    screen_descr* pressed = scrsel_get_classic_screen(inst, "c", 1, 2400, 150, 45, 0, 0, 0, "", "pressrules");
    ASSERT_NE(plain, nullptr);
    ASSERT_NE(pressed, nullptr);
    // The descriptor keeps the name of the curve that the rule led to, not the name of the rule
    // file.
    EXPECT_EQ(pressed->pressCT, "tvi");
    const int* a = scrsel_descr_intensity_map_ct(inst, plain);
    const int* b = scrsel_descr_intensity_map_ct(inst, pressed);
    ASSERT_NE(a, nullptr);
    ASSERT_NE(b, nullptr);
    // Copies both maps into vectors so that their 256 values are compared; comparing the pointers
    // would tell nothing about the curves.
    EXPECT_NE(std::vector<int>(a, a + 256), std::vector<int>(b, b + 256));
    EXPECT_EQ(scrsel_delete(inst), 0);
}

TEST_F(ScreenRequests, NoGammaThresholdLeavesThresholdScreensToTheirCompensationAlone)
{
    // A matrix whose pixels all turn on by level 16: it prints far darker
    // than its levels, so its density curve reshapes the map.
    auto matrix = [](uint16_t first) {
        std::vector<uint16_t> m(64);
        // With first = 1 the thresholds run from 1 to 16, each on four of the 64 pixels. Half the
        // tile is then on at level 8.
        for (size_t i = 0; i < m.size(); ++i)
            m[i] = uint16_t(first + i % 16);
        return m;
    };
    std::vector<int> identity(256);
    for (int i = 0; i <= 255; ++i)
        identity[size_t(i)] = i;
    // The unset flag and "0" must behave alike, and "1" alone switches the density curve off.
    struct Case
    {
        const char* flag;
        uint16_t first; // a matrix of its own, so that no descriptor is shared
        bool identityMap;
    } cases[] = {{nullptr, 1, false}, {"0", 2, false}, {"1", 3, true}};
    for (const Case& c : cases) {
        // Set before the instance is opened, so it holds for the set-up and the request alike; a
        // null value clears the name for the first case.
        deflognam("NO_GAMMA_THRESHOLD", c.flag);
        scrsel_instance* inst = open();
        const std::vector<uint16_t> m = matrix(c.first);
        screen_descr* threshold = scrsel_get_threshold_screen(inst, 0, 0, 8, 8, m.data(), "");
        ASSERT_NE(threshold, nullptr);
        // Fatal, because entry 128 is read below.
        ASSERT_EQ(threshold->intensityMapCT.size(), 256u);
        const char* flag = c.flag ? c.flag : "-";
        // With no compensation and no density curve, nothing is left to change the map. Otherwise
        // level 128 must fall below 64, since this tile is already full near level 16.
        if (c.identityMap)
            EXPECT_EQ(threshold->intensityMapCT, identity) << flag;
        else
            EXPECT_LT(threshold->intensityMapCT[128], 64) << flag;
        EXPECT_EQ(scrsel_delete(inst), 0);
    }
    // A classic screen takes its density curve whatever the flag says.
    scrsel_instance* gained = scrsel_init();
    ASSERT_NE(gained, nullptr);
    ASSERT_EQ(scrsel_params(gained, 255, 400, nullptr, 0, 0, 1), 0);
    screen_descr* classic = scrsel_get_classic_screen(gained, "c", 1, 2400, 150, 45, 0, 0, 0, "", "");
    ASSERT_NE(classic, nullptr);
    EXPECT_NE(classic->intensityMapCT, identity);
    EXPECT_EQ(scrsel_delete(gained), 0);
    // Clears the name so that the setting does not reach the tests that run later.
    deflognam("NO_GAMMA_THRESHOLD", nullptr);
}
