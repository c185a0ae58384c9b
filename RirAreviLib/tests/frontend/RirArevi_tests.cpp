/*
 * Checks the chart functions from the factory up to the session that wraps them, and the reading
 * of reference files they depend on. A chart lives behind a handle: the factory fills it from an
 * identifier and a colour mode, the operations work through it, and destroying it sets it back to
 * null. Much of what is checked is who owns the object after an error, since some failures release
 * it and others leave it to the caller. Tests that need to observe calls swap in a test instrument
 * whose log is shared between tests, so they reset the log before relying on its counts.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <limits>
#include <sstream>
#include <type_traits>
#include <typeinfo>

#include "RirAreviLib/core/ColorCtrlErrors.h"
#include "RirAreviLib/cgats/IT8Data.h"
#include "RirAreviLib/frontend/ChartSession.h"
#include "RirAreviLib/layout/instruments/Canon.h"
#include "RirAreviLib/layout/instruments/Dtp20.h"
#include "RirAreviLib/layout/instruments/Dtp41.h"
#include "RirAreviLib/layout/instruments/Dtp45.h"
#include "RirAreviLib/layout/instruments/Dtp70.h"
#include "RirAreviLib/layout/instruments/Epson.h"
#include "RirAreviLib/layout/instruments/EpsonILS30.h"
#include "RirAreviLib/layout/instruments/EyeOnePro2.h"
#include "RirAreviLib/layout/instruments/EyeOneRev1.h"
#include "RirAreviLib/layout/instruments/EyeOneV.h"
#include "RirAreviLib/layout/instruments/HpZ.h"
#include "RirAreviLib/layout/instruments/ICColor.h"
#include "RirAreviLib/layout/instruments/ISis.h"
#include "RirAreviLib/layout/instruments/Io.h"
#include "RirAreviLib/layout/instruments/KM_FDx.h"
#include "RirAreviLib/layout/instruments/SpectroLFP_R.h"
#include "RirAreviLib/layout/instruments/SpectroPad.h"
#include "RirAreviLib/layout/instruments/SpectroScan.h"
#include "RirAreviLib/layout/instruments/SpyderPrint.h"
#include "RirAreviLib/layout/instruments/WarmUpPage.h"
#include "RirAreviLib/layout/InstrumentNames.h"
#include "RirAreviLib/frontend/RirArevi.h"
#include "RirAreviLib/tests/support/TestInstrument.h"

namespace {
// The handle starts as a non-null dummy, so the result depends on the factory having written to
// it. typeid on the dereferenced pointer gives the object's own class, so a class derived from
// C<W> does not count as a match. The answer is taken before the destroy call, which empties the
// handle.
template <template <class> class C, class W>
bool made(int id, int mode)
{
    ChartInstrument* chart = reinterpret_cast<ChartInstrument*>(1);
    CreateRirArevi(id, "", &chart, mode);
    const bool ok = chart && typeid(*chart) == typeid(C<W>);
    DestroyRirArevi(&chart, mode);
    return ok;
}
// Starting from a non-null dummy shows that the factory itself stores null for a refused pair; a
// handle that began as null would pass even if nothing were written.
bool none(int id, int mode)
{
    ChartInstrument* chart = reinterpret_cast<ChartInstrument*>(1);
    CreateRirArevi(id, "", &chart, mode);
    return chart == nullptr;
}

// Ties the override to a scope, so an ASSERT that leaves the test early still removes it. The
// destructor sets null rather than the override that was there before, so two of these must not be
// nested.
struct FactoryOverride
{
    explicit FactoryOverride(InstrumentFactoryOverride f) { setInstrumentFactoryOverride(f); }
    ~FactoryOverride() { setInstrumentFactoryOverride(nullptr); }
};
} // namespace

TEST(InstrumentFactory, IdentifierAndModeTable)
{
    // The inner parentheses keep the comma between the template arguments from splitting the
    // macro's argument. Several identifiers may share a class, as 11, 13 and 15 do, and several
    // modes a writer: 1, 6 and 7 all give WriteCMYKOG, 100 and 107 both WriteSpotColor.
    EXPECT_TRUE((made<EyeOneRev1, WriteCMYK>(11, 0)));
    EXPECT_TRUE((made<EyeOneRev1, WriteCMYK>(13, 0)));
    EXPECT_TRUE((made<EyeOneRev1, WriteCMYK>(15, 0)));
    EXPECT_TRUE((made<EyeOnePro2, WriteCMYK>(21, 0)));
    EXPECT_TRUE((made<EyeOnePro2, WriteCMYK>(22, 0)));
    EXPECT_TRUE((made<Dtp45, WriteCMYK>(19, 0)));
    EXPECT_TRUE((made<Dtp41, WriteCMYKOG>(2, 1)));
    EXPECT_TRUE((made<Dtp41, WriteCMYKOG>(2, 6)));
    EXPECT_TRUE((made<Dtp41, WriteCMYKOG>(2, 7)));
    EXPECT_TRUE((made<ISis, WriteCMYKRGB>(37, 2)));
    EXPECT_TRUE((made<Canon, WriteLAB>(46, 3)));
    EXPECT_TRUE((made<HpZ, WriteRGB>(40, 4)));
    EXPECT_TRUE((made<SpectroLFP_R, WriteCMYKO>(31, 5)));
    EXPECT_TRUE((made<Epson, WriteSpotColor>(45, 100)));
    EXPECT_TRUE((made<EpsonILS30, WriteSpotColor>(47, 107)));
    EXPECT_TRUE((made<Io, WriteCMYK>(23, 0)));
    EXPECT_TRUE((made<KM_FDx, WriteCMYK>(35, 0)));
    EXPECT_TRUE((made<SpyderPrint, WriteCMYK>(36, 0)));
    EXPECT_TRUE((made<SpectroPad, WriteCMYK>(34, 0)));
    EXPECT_TRUE((made<SpectroScan, WriteCMYK>(5, 0)));
    EXPECT_TRUE((made<ICColor, WriteCMYK>(14, 0)));
    EXPECT_TRUE((made<Dtp20, WriteCMYK>(16, 0)));
    EXPECT_TRUE((made<Dtp70, WriteCMYK>(17, 0)));
    EXPECT_TRUE((made<EyeOneV, WriteCMYK>(20, 0)));
    // Identifiers with no instrument class of their own here get the warm-up page in mode 0, while
    // mode 5 gives them nothing at all.
    for (int id : {29, 0, 1, 48, -1}) {
        EXPECT_TRUE((made<WarmUpPage, WriteCMYK>(id, 0))) << id;
        EXPECT_TRUE(none(id, 5)) << id;
    }
    // The mode is refused whatever the identifier: 8 lies just past the accepted 7, and 99 and 108
    // lie on either side of the accepted 100 and 107.
    for (int mode : {8, 99, 108, -1})
        for (int id : {2, 11, 29})
            EXPECT_TRUE(none(id, mode)) << id << "/" << mode;
}

TEST(InstrumentFactory, MembersAndStripColours)
{
    Epson<WriteCMYK> epson("x");
    EXPECT_EQ(epson.name, "x");
    EXPECT_EQ(epson.maxRows, 100);
    EXPECT_DOUBLE_EQ(epson.bandWidths[0], 34.7);
    EXPECT_TRUE(epson.rowLengths.empty());
    EpsonILS30<WriteCMYK> ils("");
    EXPECT_DOUBLE_EQ(ils.bandWidths[2], 3.5);
    EXPECT_DOUBLE_EQ(ils.fixedPatchHeight, 15.0);
    Dtp20<WriteCMYK> dtp20("");
    // The low byte carries the grey level and the top byte has to stay zero.
    EXPECT_EQ(dtp20.markGrey & 0xFF, 127);
    EXPECT_EQ(dtp20.markGrey >> 24, 0);
    EXPECT_TRUE(dtp20.chartIds.empty());
    EXPECT_TRUE(dtp20.referenceOrder.empty());
    EXPECT_EQ(dtp20.colorCount, 0);

    EyeOnePro2<WriteLAB> eye("");
    EXPECT_EQ(eye.getStripStartColor(5, 0).L, 0);
    EXPECT_EQ(eye.getStripEndColor(5, 0).b, 127);
    Io<WriteRGB> io("");
    EXPECT_EQ(io.getStripStartColor(5, 0).R, 255);
    Dtp70<WriteCMYK> dtp70("");
    // With 10 as the first argument, K goes from 0 at 5 to 255 at 15, and the end colour is back
    // at 0 at 25.
    EXPECT_EQ(dtp70.getStripStartColor(10, 5).K, 0);
    EXPECT_EQ(dtp70.getStripStartColor(10, 15).K, 255);
    EXPECT_EQ(dtp70.getStripEndColor(10, 25).K, 0);
    EXPECT_STREQ(instrumentDisplayName(13), "HaldenEye");
    EXPECT_STREQ(instrumentDisplayName(29), "SpectroLFP");
    // An identifier without a display name gives null, not an empty string, so callers have to
    // test for it before using the text.
    EXPECT_EQ(instrumentDisplayName(3), nullptr);
}

// The page drawing, the frame and the size and margin tables have no common
// body: an instrument class that leaves one out is not a class that can be
// made, for any writer.
TEST(InstrumentFactory, TheBaseLeavesEveryInstrumentItsOwnPageAndSizes)
{
// The macro ends in its own semicolon because the list macro expands it once per writer with
// nothing in between; #W puts the writer's name into the failure message.
#define RIRAREVI_EXPECT_ABSTRACT(W) EXPECT_TRUE(std::is_abstract_v<MeasureInstrument<W>>) << #W;
    RIRAREVI_FOR_EACH_WRITER(RIRAREVI_EXPECT_ABSTRACT)
#undef RIRAREVI_EXPECT_ABSTRACT
    EXPECT_FALSE(std::is_abstract_v<Dtp45<WriteCMYK>>) << "takes its page and sizes from Dtp41";
    EXPECT_FALSE(std::is_abstract_v<EyeOneRev1<WriteSpotColor>>) << "takes its page and sizes from EyeOne";
    EXPECT_FALSE(std::is_abstract_v<WarmUpPage<WriteLAB>>);
}

// Each operation has to notice the empty handle before it touches the instrument or the record.
TEST(RirArevi, EmptyHandleGivesInvalidHandle)
{
    ChartInstrument* chart = nullptr;
    ChartParams p;
    PageSizeInfo ps;
    PatchSizeInfo pt;
    GapSizeInfo gs;
    MarginInfo a, b, c;
    EXPECT_EQ(InitChartParams(&chart, p), eInvalidMeasurementHandle);
    EXPECT_EQ(SetChartParams(&chart, p, p), eInvalidMeasurementHandle);
    EXPECT_EQ(WriteChart(&chart, p), eInvalidMeasurementHandle);
    EXPECT_EQ(GetPreviewData(&chart, p, 0), eInvalidMeasurementHandle);
    EXPECT_EQ(GetPageSizeInfo(&chart, ps, p), eInvalidMeasurementHandle);
    EXPECT_EQ(GetPatchSizeInfo(&chart, pt, 0), eInvalidMeasurementHandle);
    EXPECT_EQ(GetGapSizeInfo(&chart, p, gs), eInvalidMeasurementHandle);
    EXPECT_EQ(GetMarginInfo(&chart, a, b, c, p), eInvalidMeasurementHandle);
    // The record is left as it was: InitChartParams() turns autoLayout on only once it has an
    // object to work with, as the failure test below shows.
    EXPECT_FALSE(p.autoLayout);
    EXPECT_EQ(p.previewRequested, 0);
    DestroyRirArevi(&chart, 0);
    EXPECT_EQ(chart, nullptr);
    // A null pointer to the handle is refused with the same code as a handle that holds null.
    EXPECT_EQ(InitChartParams(nullptr, p), eInvalidMeasurementHandle);
}

// An error code raised by the instrument comes back unchanged, while a failure of another kind is
// turned into the function's own eInvalidInitChartParams. Either way the object is released
// exactly once and the handle emptied, so the caller must not use or destroy it afterwards.
TEST(RirArevi, ErrorsDestroyTheObjectAndEmptyTheHandle)
{
    FactoryOverride f(makeTestInstrument);
    struct Case
    {
        int code;
        bool other;
        int expected;
    };
    const Case cases[] = {{eInvalidPageSize, false, eInvalidPageSize}, {0, true, eInvalidInitChartParams}};
    for (const auto& c : cases) {
        testInstrumentLog() = {};
        testInstrumentLog().throwCode = c.code;
        testInstrumentLog().throwOther = c.other;
        ChartInstrument* chart = nullptr;
        CreateRirArevi(2, "", &chart, 0);
        ASSERT_NE(chart, nullptr);
        ChartParams p;
        EXPECT_EQ(InitChartParams(&chart, p), c.expected);
        EXPECT_EQ(chart, nullptr);
        EXPECT_EQ(testInstrumentLog().destroyed, 1);
        // autoLayout is already on although the call failed, so it is set before the instrument
        // does its work.
        EXPECT_TRUE(p.autoLayout);
    }
    // Clears the throw settings, which would otherwise still be in the log when the next test uses
    // the instrument.
    testInstrumentLog() = {};
}

TEST(RirArevi, ModesOutsideTheTableCallNothing)
{
    FactoryOverride f(makeTestInstrument);
    testInstrumentLog() = {};
    ChartInstrument* chart = nullptr;
    CreateRirArevi(2, "", &chart, 0);
    for (int mode : {50, 200}) {
        ChartParams p(mode);
        // With a name set, WriteChart() can't stop at the missing name, so its 0 comes from the
        // unknown mode.
        p.chartName = "x";
        EXPECT_EQ(InitChartParams(&chart, p), 0);
        EXPECT_EQ(WriteChart(&chart, p), 0);
    }
    EXPECT_EQ(testInstrumentLog().initCalls, 0);
    EXPECT_NE(chart, nullptr);
    // A record naming another writer than the object's is refused, not cast.
    ChartParams lab(3);
    EXPECT_EQ(InitChartParams(&chart, lab), eInvalidMeasurementHandle);
    EXPECT_NE(chart, nullptr);
    // Destroying with an unknown mode still releases the object.
    DestroyRirArevi(&chart, 50);
    EXPECT_EQ(chart, nullptr);
    EXPECT_EQ(testInstrumentLog().destroyed, 1);
}

// A missing name is refused without giving up the chart, so the caller can set one and try again.
// The object therefore still has to be destroyed here.
TEST(RirArevi, WriteChartWithoutNameKeepsTheObject)
{
    FactoryOverride f(makeTestInstrument);
    ChartInstrument* chart = nullptr;
    CreateRirArevi(2, "", &chart, 0);
    ChartParams p;
    EXPECT_EQ(WriteChart(&chart, p), eInvalidChartName);
    EXPECT_NE(chart, nullptr);
    DestroyRirArevi(&chart, 0);
}

// The geometry questions go through to the instrument and keep the handle.
TEST(RirArevi, GeometryOperationsAnswerThroughTheHandle)
{
    ChartInstrument* chart = nullptr;
    ChartParams p;
    PatchSizeInfo pt;
    GapSizeInfo gs;
    PageSizeInfo ps;
    MarginInfo a, b, c;
    // No override is set, so the answers are those of the real class for identifier 2 with a
    // default record.
    CreateRirArevi(2, "", &chart, 0);
    ASSERT_NE(chart, nullptr);
    EXPECT_EQ(GetPatchSizeInfo(&chart, pt, 0), 0);
    EXPECT_EQ(pt.v[0], 13);
    EXPECT_EQ(pt.v[1], 8);
    EXPECT_EQ(GetGapSizeInfo(&chart, p, gs), 0);
    EXPECT_EQ(gs.v[1], 1.5);
    EXPECT_EQ(GetPageSizeInfo(&chart, ps, p), 0);
    EXPECT_EQ(ps.v[2], 110);
    EXPECT_EQ(ps.v[3], 300);
    EXPECT_EQ(GetMarginInfo(&chart, a, b, c, p), 0);
    // One call fills all three margin records; their left values differ, so a swapped pair would
    // show.
    EXPECT_EQ(a.left, 38);
    EXPECT_EQ(b.left, 127);
    EXPECT_EQ(c.left, 40);
    EXPECT_NE(chart, nullptr);
    DestroyRirArevi(&chart, 0);
}

// Each failure empties the handle, so a new chart is created before the next operation. The record
// p is kept throughout and carries its page and name into the later calls.
TEST(RirArevi, LayoutOperationFailuresGiveTheirCodesAndDropTheChart)
{
    ChartInstrument* chart = nullptr;
    ChartParams p;
    CreateRirArevi(2, "", &chart, 0);
    // Without a page layout the preview only traces; a page outside the
    // layout is the function's own code.
    EXPECT_EQ(GetPreviewData(&chart, p, 0), 0);
    EXPECT_NE(chart, nullptr);
    p.pages = {{1, 1, 1, 1}};
    EXPECT_EQ(GetPreviewData(&chart, p, 1), eInvalidGetPreviewData);
    // The request is noted in the record even though the preview then fails.
    EXPECT_EQ(p.previewRequested, 1);
    EXPECT_EQ(chart, nullptr);
    CreateRirArevi(2, "", &chart, 0);
    p.chartName = "x";
    // The common chart writer reads the reference first, and none is named.
    EXPECT_EQ(WriteChart(&chart, p), eCannotOpenData);
    EXPECT_EQ(chart, nullptr);
    CreateRirArevi(2, "", &chart, 0);
    // An unchanged record needs no new layout; an edit of a chart without
    // patches cannot be laid out.
    EXPECT_EQ(SetChartParams(&chart, p, p), 0);
    EXPECT_NE(chart, nullptr);
    // Only patchSizeX differs between the two records, and that one difference is enough to ask
    // for a new layout.
    ChartParams edited = p;
    edited.patchSizeX = 5;
    EXPECT_EQ(SetChartParams(&chart, p, edited), eInvalidSetChartParams);
    EXPECT_EQ(chart, nullptr);
}

TEST(RirArevi, ErrorTexts)
{
    EXPECT_STREQ(GetColorCtrlErrorText(-2376), "RirAreviLib: Invalid measurement handle");
    EXPECT_STREQ(GetColorCtrlErrorText(-199), "LoadLibrary failed");
    EXPECT_STREQ(GetColorCtrlErrorText(-185), "Invalid GetColorMode()");
    // An unknown code still gives a printable text instead of null.
    EXPECT_STREQ(GetColorCtrlErrorText(12345), "Unknown error");
    EXPECT_EQ(traceMessage("RirArevi/WriteChart: %s", 0, 0, "x"), 0);
}

TEST(ChartSession, UndoableSettersHandBothRecordsToTheInstrument)
{
    // Declared before the session, so the override outlasts it: locals are destroyed in reverse
    // order.
    FactoryOverride f(makeTestInstrument);
    testInstrumentLog() = {};
    ChartSession s;
    ASSERT_TRUE(s.selectInstrument(2, "", 0));
    EXPECT_EQ(s.current().instrumentId, 2);
    s.setReferenceData("ref.txt");
    // Written straight into the record, this adds no history entry and calls no instrument. It
    // makes the setter below a real change from true to false, which the log then shows as the
    // previous and the current value.
    s.current().randomizedPatches = true;
    s.setRandomizedPatches(false);
    EXPECT_EQ(testInstrumentLog().setCalls, 1);
    EXPECT_TRUE(testInstrumentLog().lastRandomizedPrevious);
    EXPECT_FALSE(testInstrumentLog().lastRandomizedCurrent);
    // One entry for the state before the change and one for the state after; the next undoable
    // setter adds a third.
    EXPECT_EQ(s.history.size(), 2u);
    EXPECT_EQ(s.setMarginTop(4), 0);
    EXPECT_EQ(s.history.size(), 3u);
    EXPECT_EQ(s.marginTop(), 4);
    EXPECT_FALSE(s.randomizedPatches());
    EXPECT_EQ(s.setGapSizeX(1.5), 0);
    EXPECT_EQ(s.gapSizeX(), 1.5);
    EXPECT_EQ(s.history.previous().gapSizeX, 0);
    EXPECT_EQ(s.current().refDataName, "ref.txt");
    EXPECT_EQ(s.setColumns(9), 0); // no pages: nothing set
    EXPECT_TRUE(s.current().pages.empty());
    // A page of height 50 with 3 columns and 4 rows: setting the columns to 9 must leave the
    // height and rows alone.
    s.current().pages = {{50, 60, 3, 4}};
    EXPECT_EQ(s.setColumns(9), 0);
    EXPECT_EQ(s.columnsOfFirstPage(), 9);
    EXPECT_EQ(s.rowsOfFirstPage(), 4);
    EXPECT_DOUBLE_EQ(s.firstPageHeight(), 50);
    s.current().pages.clear();
    EXPECT_EQ(s.rowsOfFirstPage(), 0);
    EXPECT_EQ(s.numberOfPages(), 0);
    s.setChartId("ID");
    // The chart id is not undoable: setting it cuts the history back to one entry, which keeps the
    // values reached so far, such as the top margin of 4.
    EXPECT_EQ(s.history.size(), 1u);
    EXPECT_EQ(s.current().chartId, "ID");
    EXPECT_EQ(s.current().marginTop, 4);
    // Selecting again destroys the first object and starts over.
    ASSERT_TRUE(s.selectInstrument(5, "", 4));
    EXPECT_EQ(testInstrumentLog().destroyed, 1);
    EXPECT_EQ(s.current().colorMode, 4);
    EXPECT_EQ(s.current().marginTop, 0);
}

TEST(ColorModes, DetectedFromTheDataFormat)
{
    const std::string dir = testing::TempDir();
    struct Case
    {
        const char* format;
        std::vector<int> flags;
    };
    // One format can raise several flags: four process inks with orange and green set 0 and 2, six
    // numbered inks 2 and 13. The last case shows that lower-case names match as well.
    const Case cases[] = {
        {"CMYK_C CMYK_M CMYK_Y CMYK_K", {0}},
        {"CMYK_C CMYK_M CMYK_Y CMYK_K ORANGE GREEN", {0, 2}},
        {"6CLR_1 6CLR_2 6CLR_3 6CLR_4 6CLR_5 6CLR_6", {2, 13}},
        {"7CLR_1 7CLR_2 7CLR_3 7CLR_4 7CLR_5 7CLR_6 7CLR_7", {5, 14}},
        {"LAB_L LAB_A LAB_B", {6}},
        {"rgb_r rgb_g rgb_b", {7}},
    };
    for (const auto& c : cases) {
        // The inner block closes the stream, so the file is complete on disk before it is read.
        // The same path is overwritten for each case.
        const std::string path = dir + "/modes.it8";
        {
            std::ofstream f(path);
            // One row of zeros, as wide as the format.
            std::string row;
            // Adds one zero for each name in the format: three names give "0 0 0". A row narrower
            // than its format would be an error of its own.
            std::istringstream names(c.format);
            for (std::string name; names >> name;)
                row += row.empty() ? "0" : " 0";
            f << "NUMBER_OF_SETS 1\nBEGIN_DATA_FORMAT\n"
              << c.format << "\nEND_DATA_FORMAT\nBEGIN_DATA\n"
              << row << "\nEND_DATA\n";
        }
        ColorModeSet set;
        ASSERT_EQ(GetColorModes(path, set), 0) << c.format;
        // Going through all 16 flags catches one that is set without being expected as well as one
        // that is missing.
        for (int i = 0; i < 16; ++i) {
            const bool want = std::find(c.flags.begin(), c.flags.end(), i) != c.flags.end();
            EXPECT_EQ(set.flags[i], want ? 1 : 0) << c.format << " flag " << i;
        }
    }
    ColorModeSet set;
    // All flags start at 1, so the zeros after the failed read show that GetColorModes() clears
    // the set even when it can't open the file.
    for (auto& f : set.flags)
        f = 1;
    EXPECT_EQ(GetColorModes(dir + "/missing.it8", set), eCannotOpenData);
    for (auto f : set.flags)
        EXPECT_EQ(f, 0);
}

TEST(ColorModes, BrokenReferenceFilesGiveTheReaderCodes)
{
    const std::string bad = std::string(ZQ_TEST_DATA_DIR) + "/bad/";
    struct Case
    {
        const char* file;
        int code;
    };
    const Case cases[] = {{"too_many_rows.it8", -2359},
                          {"short_row.it8", -2364},
                          {"no_data_format.it8", -2368},
                          {"no_begin_data.it8", -2367},
                          {"zero_sets.it8", -2369}};
    for (const auto& c : cases) {
        ColorModeSet set;
        // Set beforehand for the same reason: no flag from an earlier read may survive a file that
        // fails partway.
        set.flags[3] = 1;
        EXPECT_EQ(GetColorModes(bad + c.file, set), c.code) << c.file;
        EXPECT_EQ(set.flags[3], 0) << c.file;
    }
}

// Lower-case names, CR LF lines, and cells that are no plain number: the
// names are matched, "nan", "inf" and hex read as their leading digits (0),
// an exponent beyond the double range as the largest finite double, a
// decimal comma as a point.
TEST(ChartReference, ToleratesCaseLineEndsAndRejectsNonNumbers)
{
    IT8Data ref;
    ref.readFile((std::string(ZQ_TEST_DATA_DIR) + "/reference-crlf.it8").c_str());
    ASSERT_EQ(ref.numberOfSets, 3);
    // Rows and channels both count from 0, so the last of the three rows is 2.
    EXPECT_EQ(ref.getChannelValue(1, 0), 0);
    EXPECT_EQ(ref.getChannelValue(2, 0), 0);
    EXPECT_EQ(ref.getChannelValue(2, 1), 0);
    EXPECT_DOUBLE_EQ(ref.getChannelValue(2, 2), 50.5);
    EXPECT_EQ(ref.getChannelValue(2, 3), std::numeric_limits<double>::max());
    // The huge value in channel 3 ends at 255, so the conversion to a colour byte limits it
    // instead of letting it overflow.
    EXPECT_EQ(ref.getChartColor(2).K, 255);
    // Out-of-range requests give negative numbers here: -1 for row 3 of three rows, -2 for channel
    // 8. getChartColor() throws for the same missing row, so callers of the two need different
    // checks.
    EXPECT_EQ(ref.getChannelValue(3, 0), -1);
    EXPECT_EQ(ref.getChannelValue(0, 8), -2);
    EXPECT_EQ(ref.getChannelValue(0, 4), -255);
    // Percentages are scaled to 0 to 255 and rounded: 50.5 * 2.55 = 128.775, which gives 129 where
    // cutting off would give 128.
    EXPECT_EQ(ref.getChartColor(2).Y, 129);
    EXPECT_THROW(ref.getChartColor(3), eColorCtrlErrors);
}
