// Geometry of every instrument class against the published size tables and
// worked examples: patch and gap sizes, frames, margins, page-size ranges,
// usable area and the minimum chart width.
#include <gtest/gtest.h>

#include <array>
#include <memory>
#include <stdexcept>
#include <string>

#include "RirAreviLib/core/ColorCtrlErrors.h"
#include "RirAreviLib/layout/instruments/Canon.h"
#include "RirAreviLib/layout/instruments/Dtp20.h"
#include "RirAreviLib/layout/instruments/Dtp41.h"
#include "RirAreviLib/layout/instruments/Dtp45.h"
#include "RirAreviLib/layout/instruments/Dtp70.h"
#include "RirAreviLib/layout/instruments/Epson.h"
#include "RirAreviLib/layout/instruments/EpsonILS30.h"
#include "RirAreviLib/layout/instruments/EyeOne.h"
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

namespace {

// Every instrument owned through its base's unique_ptr from the start:
// make_unique would compile a unique_ptr of its own for each of the 147
// classes and writers.
template <template <class> class Instrument, class W>
std::unique_ptr<MeasureInstrument<W>> owned()
{
    // The object is destroyed through the base pointer, so MeasureInstrument must have a virtual
    // destructor.
    return std::unique_ptr<MeasureInstrument<W>>(new Instrument<W>(""));
}

// Turns the class name in a table row into an instrument for the chosen writer. A new instrument
// class needs a branch here before a row can name it. Names are compared whole, so Epson does not
// catch EpsonILS30.
template <class W>
std::unique_ptr<MeasureInstrument<W>> make(const std::string& cls)
{
    if (cls == "Canon")
        return owned<Canon, W>();
    if (cls == "Dtp20")
        return owned<Dtp20, W>();
    if (cls == "Dtp41")
        return owned<Dtp41, W>();
    if (cls == "Dtp45")
        return owned<Dtp45, W>();
    if (cls == "Dtp70")
        return owned<Dtp70, W>();
    if (cls == "Epson")
        return owned<Epson, W>();
    if (cls == "EpsonILS30")
        return owned<EpsonILS30, W>();
    if (cls == "EyeOne")
        return owned<EyeOne, W>();
    if (cls == "EyeOneRev1")
        return owned<EyeOneRev1, W>();
    if (cls == "EyeOnePro2")
        return owned<EyeOnePro2, W>();
    if (cls == "EyeOneV")
        return owned<EyeOneV, W>();
    if (cls == "HpZ")
        return owned<HpZ, W>();
    if (cls == "ICColor")
        return owned<ICColor, W>();
    if (cls == "ISis")
        return owned<ISis, W>();
    if (cls == "Io")
        return owned<Io, W>();
    if (cls == "KM_FDx")
        return owned<KM_FDx, W>();
    if (cls == "SpectroLFP_R")
        return owned<SpectroLFP_R, W>();
    if (cls == "SpectroPad")
        return owned<SpectroPad, W>();
    if (cls == "SpectroScan")
        return owned<SpectroScan, W>();
    if (cls == "SpyderPrint")
        return owned<SpyderPrint, W>();
    if (cls == "WarmUpPage")
        return owned<WarmUpPage, W>();
    // A misspelt name in a table makes the test fail with that name, where a null pointer would
    // crash at the first call.
    throw std::invalid_argument(cls);
}

using Eight = std::array<double, 8>;
using Four = std::array<double, 4>;

// The pointer must lead to at least eight values, as nothing here can check its length. The small
// tolerance absorbs rounding in sums of decimal fractions.
void expectEight(const double* got, const Eight& want, const std::string& what)
{
    for (int i = 0; i < 8; ++i)
        EXPECT_NEAR(got[i], want[i], 1e-9) << what << " value " << i;
}
// Fixes the order top, left, bottom, right, which the margin and frame tables below rely on. A row
// typed in another order would be compared with the wrong sides.
Four four(const MarginInfo& m) { return {m.top, m.left, m.bottom, m.right}; }
Four four(const BorderSizeInfo& b) { return {b.top, b.left, b.bottom, b.right}; }
void expectFour(const Four& got, const Four& want, const std::string& what)
{
    for (int i = 0; i < 4; ++i)
        EXPECT_NEAR(got[i], want[i], 1e-9) << what << " value " << i;
}

// One row per instrument class. The values come in pairs, height before width, so an index of 0 is
// the first height and 1 the first width.
struct SizeCase
{
    const char* cls;
    Eight patch;
    Eight gap; // for a default chart
};

// The gaps hold for parameters left at their defaults. Quality mode, randomised patches and zebra
// mode change single values and are tested separately.
const SizeCase kSizes[] = {
    {"Canon", {11, 7.2, 11, 7.2, 11, 7.2, 11, 7.2}, {0, 0, 0, 0, 0, 0, 0, 0}},
    {"Dtp20", {12, 6.5, 50, 13, 10, 10, 13, 10}, {0, 0, 20, 20, 0.1, 0, 2, 2}},
    {"Dtp41", {13, 8, 50, 50, 13, 10, 13, 10}, {0, 1.5, 50, 5, 0.1, 2, 2, 2}},
    {"Dtp45", {13, 8, 50, 50, 13, 10, 13, 10}, {0, 1.5, 50, 5, 0.1, 2, 2, 2}},
    {"Dtp70", {6, 6, 50, 50, 8, 8, 15, 15}, {0, 0, 50, 50, 0, 0, 2, 2}},
    {"Epson", {15, 7, 15, 7, 15, 7, 15, 7}, {0, 0, 0, 0, 0, 0, 0, 0}},
    {"EpsonILS30", {15, 7, 15, 7, 15, 7, 15, 7}, {0, 0, 0, 0, 0, 0, 0, 0}},
    {"EyeOne", {8, 8, 50, 50, 10, 10, 10, 15}, {0.4, 0.6, 2, 3, 0.4, 1.6, 2, 3}},
    {"EyeOneRev1", {8, 8, 50, 50, 10, 10, 10, 15}, {0.4, 1.2, 50, 2, 0.4, 1.8, 2, 3}},
    {"EyeOnePro2", {8, 8, 50, 50, 10, 10, 10, 15}, {0.4, 1.4, 2, 2, 0.4, 1.4, 2, 2}},
    {"EyeOneV", {10, 15, 50, 50, 15, 15, 10, 15}, {1, 2, 2, 3, 1, 2, 2, 3}},
    {"HpZ", {15, 15, 15, 15, 15, 15, 15, 15}, {0, 0, 0, 0, 0, 0, 0, 0}},
    {"ICColor", {8, 7, 12, 12, 10, 10, 12, 12}, {0, 0, 0, 0, 0, 0, 0, 0}},
    {"ISis", {6, 6, 20, 20, 8, 8, 10, 10}, {0, 0, 0, 0, 0, 0, 0, 0}},
    {"Io", {7.5, 8, 20, 20, 7.5, 8, 12, 12}, {0, 1, 2, 2, 0.5, 1, 2, 2}},
    {"KM_FDx", {8, 10, 50, 50, 9, 11, 10, 15}, {0.4, 1.6, 50, 10, 0.4, 1.6, 2, 3}},
    {"SpectroLFP_R", {10, 10, 50, 50, 10, 10, 12, 12}, {0, 0, 50, 50, 0, 0, 0, 0}},
    {"SpectroPad", {10, 12, 50, 50, 12, 12, 12, 15}, {0.4, 1, 1, 2, 0.4, 1, 1, 2}},
    {"SpectroScan", {6, 6, 50, 50, 8, 8, 10, 10}, {0, 0, 50, 50, 0.5, 0.5, 2, 2}},
    {"SpyderPrint", {12, 20, 50, 50, 12, 20, 12, 20}, {1, 2, 2, 3, 1, 2, 1, 2}},
    {"WarmUpPage", {10, 10, 10, 10, 10, 10, 10, 10}, {0, 0, 0, 0, 0, 0, 0, 0}},
};

// The writer appears in no parameter, so callers have to name it explicitly.
template <class W>
void checkSizesFor()
{
    for (const auto& c : kSizes) {
        // A new instrument and new parameters for each row keep state stored by one call from
        // reaching the next row.
        auto inst = make<W>(c.cls);
        ChartParams params;
        expectEight(inst->getPatchSizeInfo().v, c.patch, std::string(c.cls) + " patch");
        expectEight(inst->getGapSizeInfo(params).v, c.gap, std::string(c.cls) + " gap");
    }
}

// The writer must not influence geometry, so the same table is run for each of them. The calls
// also make the compiler build each listed class with each writer named here.
TEST(InstrumentGeometry, PatchAndGapSizeTablesForEveryWriter)
{
    checkSizesFor<WriteCMYK>();
    checkSizesFor<WriteCMYKO>();
    checkSizesFor<WriteCMYKOG>();
    checkSizesFor<WriteCMYKRGB>();
    checkSizesFor<WriteLAB>();
    checkSizesFor<WriteRGB>();
    checkSizesFor<WriteSpotColor>();
}

TEST(InstrumentGeometry, SizesThatDependOnTheChart)
{
    // SpectroLFP_R's first size follows the instrument's patch count.
    SpectroLFP_R<WriteCMYK> lfp("");
    // The size steps down exactly at 50 and at 100: 49 still gives 10 mm, 50 gives 8 mm and 100
    // gives 6 mm. Height and width stay equal.
    for (auto [count, size] : {std::pair{0, 10.0}, {49, 10.0}, {50, 8.0}, {99, 8.0}, {100, 6.0}}) {
        lfp.paddedColorCount = count;
        EXPECT_EQ(lfp.getPatchSizeInfo().v[0], size) << count;
        EXPECT_EQ(lfp.getPatchSizeInfo().v[1], size) << count;
    }
    // EyeOnePro2's fourth patch size follows the instrument's zebra mode.
    EyeOnePro2<WriteCMYK> pro2("");
    // Patch sizes read the mode from the instrument, whereas the gap sizes further down read it
    // from the chart parameters. The two have to be set separately.
    pro2.zebraRulerMode = 1;
    expectEight(pro2.getPatchSizeInfo().v, {8, 8, 50, 50, 10, 10, 10, 12}, "Pro2 zebra 1");
    pro2.zebraRulerMode = 2;
    // Mode 2 brings back the 15 mm of the standard table, so the 12 mm belong to mode 1.
    EXPECT_EQ(pro2.getPatchSizeInfo().v[7], 15);

    // Mode 3 raises the first gap height; randomised patches drop the first gap width.
    ChartParams mode3;
    mode3.qualityMode = 3;
    for (const char* cls : {"EyeOne", "EyeOneRev1", "EyeOnePro2", "KM_FDx"}) {
        auto inst = make<WriteCMYK>(cls);
        ChartParams plain;
        Eight want;
        // Taking the instrument's own default gaps as the base shows that mode 3 changes the first
        // value and leaves the other seven alone.
        const GapSizeInfo base = inst->getGapSizeInfo(plain);
        std::copy(base.v, base.v + 8, want.begin());
        want[0] = 0.5;
        expectEight(inst->getGapSizeInfo(mode3).v, want, std::string(cls) + " mode 3");
    }
    ChartParams mode4;
    mode4.qualityMode = 4;
    // Mode 4 gives the same gaps as the default row for this class, so the change is tied to mode
    // 3 and not to higher modes in general.
    expectEight(make<WriteCMYK>("EyeOne")->getGapSizeInfo(mode4).v, {0.4, 0.6, 2, 3, 0.4, 1.6, 2, 3}, "mode 4");
    ChartParams randomized;
    randomized.randomizedPatches = true;
    // The second value drops from 0.6 to 0, while the 1.6 of the later pair stays.
    expectEight(make<WriteCMYK>("EyeOne")->getGapSizeInfo(randomized).v, {0.4, 0, 2, 3, 0.4, 1.6, 2, 3}, "EyeOne rnd");
    expectEight(make<WriteCMYK>("KM_FDx")->getGapSizeInfo(randomized).v, {0.4, 0, 50, 10, 0.4, 1.6, 2, 3}, "KM rnd");
    ChartParams zebra;
    zebra.zebraRulerMode = 1;
    // The instrument itself is still in mode 2 from above, so the altered last pair, 1.0 and 1.8,
    // comes from the chart parameters.
    expectEight(pro2.getGapSizeInfo(zebra).v, {0.4, 1.4, 2, 2, 0.4, 1.4, 1.0, 1.8}, "Pro2 gap zebra");
    ChartParams flag4;
    // This flag is separate from the quality mode, which keeps its default here. It raises the
    // last four gaps to 3 mm.
    flag4.qualityModeFourFlag = true;
    expectEight(lfp.getGapSizeInfo(flag4).v, {0, 0, 50, 50, 3, 3, 3, 3}, "LFP mode-4 flag");
}

// The patch and gap widths are inputs. Zero stands for a chart that sets neither.
struct FrameCase
{
    const char* cls;
    double patchWidth, gapWidth;
    Four frame;
};

TEST(InstrumentGeometry, FrameWidths)
{
    // The EyeOne frame is at least 10 mm and follows wider patches: 12 gives 12, while 6 on the
    // EyeOneRev1 still gives 10. EyeOneV adds the gap twice, so 20 and 1 give 22. For Dtp20 the
    // right side is patch plus gap, 12 + 2 = 14.
    const FrameCase cases[] = {
        // clang-format off
      {"Canon", 0, 0, {0, 0, 0, 0}},        {"Dtp41", 0, 0, {0, 0, 0, 0}},        {"Dtp45", 12, 2, {0, 0, 0, 0}},
      {"Epson", 0, 0, {0, 0, 0, 0}},        {"EpsonILS30", 0, 0, {0, 0, 0, 0}},   {"HpZ", 0, 0, {0, 0, 0, 0}},
      {"Io", 0, 0, {0, 0, 0, 0}},           {"SpectroPad", 0, 0, {0, 0, 0, 0}},   {"SpectroScan", 0, 0, {0, 0, 0, 0}},
      {"SpyderPrint", 0, 0, {0, 0, 0, 0}},  {"EyeOne", 0, 0, {0, 10, 0, 10}},     {"EyeOneRev1", 0, 0, {0, 10, 0, 10}},
      {"EyeOne", 12, 0, {0, 12, 0, 12}},    {"EyeOneRev1", 6, 0, {0, 10, 0, 10}}, {"EyeOnePro2", 0, 0, {0, 10, 0, 10}},
      {"Dtp70", 0, 0, {0, 8, 0, 8}},        {"EyeOneV", 0, 0, {0, 17, 0, 17}},    {"EyeOneV", 20, 1, {0, 22, 0, 22}},
        // clang-format on
        {"KM_FDx", 0, 0, {0, 12.6, 0, 12.6}},
        {"WarmUpPage", 0, 0, {0, 10, 0, 10}},
        {"ICColor", 0, 0, {6.5, 0, 8.5, 0}},
        {"ISis", 0, 0, {12, 10, 0, 10}},
        {"SpectroLFP_R", 0, 0, {6, 6, 0, 0}},
        {"Dtp20", 0, 0, {10.1, 30, 0, 0}},
        {"Dtp20", 12, 2, {10.1, 50, 0, 14}},
    };
    for (const auto& c : cases) {
        auto inst = make<WriteRGB>(c.cls);
        ChartParams params;
        params.patchSizeX = c.patchWidth;
        params.gapSizeX = c.gapWidth;
        // The frame is compared in the order top, left, bottom, right, so for most rows the sides
        // are the second and fourth values.
        expectFour(four(inst->getBorderSizeInfo(params)), c.frame, std::string(c.cls) + " frame");
    }
}

TEST(InstrumentGeometry, FrameStateAndOptions)
{
    Dtp20<WriteCMYK> dtp20("");
    ChartParams defaults;
    // Called for its side effect: besides returning the frame it stores the strip lead and tail in
    // the instrument.
    dtp20.getBorderSizeInfo(defaults);
    // The lead is patch plus gap minus 1 and the tail patch plus gap minus 3. With both at zero
    // that leaves -1 and -3, so negative values are valid here.
    EXPECT_NEAR(dtp20.stripLead, -1, 1e-12);
    EXPECT_NEAR(dtp20.stripTail, -3, 1e-12);
    ChartParams chart;
    chart.patchSizeX = 12;
    chart.gapSizeX = 2;
    // The second call on the same object replaces the stored values: 12 + 2 - 1 = 13 and 12 + 2 -
    // 3 = 11.
    dtp20.getBorderSizeInfo(chart);
    EXPECT_NEAR(dtp20.stripLead, 13, 1e-12);
    EXPECT_NEAR(dtp20.stripTail, 11, 1e-12);

    EyeOnePro2<WriteCMYK> pro2("");
    ChartParams zebra;
    zebra.zebraRulerMode = 1;
    // A wide patch shows that zebra mode removes the frame whatever the patch width.
    zebra.patchSizeX = 30;
    expectFour(four(pro2.getBorderSizeInfo(zebra)), {0, 0, 0, 0}, "Pro2 zebra");

    ISis<WriteCMYK> isis("");
    ChartParams variant;
    // The full-page setting widens the left side from 10 to 15 and leaves the others as they were.
    variant.fullPage = true;
    expectFour(four(isis.getBorderSizeInfo(variant)), {12, 15, 0, 10}, "ISis variant");
}

// The four inputs are the parameters that this table varies. The three results are each listed as
// top, left, bottom, right.
struct MarginCase
{
    const char* cls;
    int32_t qualityMode;
    int32_t patchCount;
    int32_t instrumentId;
    bool fullPage;
    Four minimum, maximum, defaults;
};

TEST(InstrumentGeometry, MarginTables)
{
    // Pairs of rows mark where a value switches. SpectroScan lowers its minimum bottom margin from
    // 20 to 15 once the count passes 1000, but its default stays 22. ISis with id 37 needs 43 at
    // the bottom where id 26 needs 30. Mode 3 lowers the EyeOne minimum to 0, 8, 0, 6.5 and leaves
    // the defaults alone.
    const MarginCase cases[] = {
        {"Canon", 0, 0, 46, false, {0, 0, 36, 41.4}, {107, 0, 36, 41.4}, {107, 0, 36, 41.4}},
        {"Dtp20", 0, 0, 16, false, {10, 33, 15, 33}, {50, 50, 50, 50}, {10, 33, 15, 33}},
        {"Dtp41", 0, 0, 2, false, {0.5, 38, 15, 30}, {50, 127, 50, 60}, {1, 40, 15, 40}},
        {"Dtp45", 0, 0, 19, false, {0.5, 42, 6, 30}, {50, 127, 50, 60}, {1, 40, 6, 40}},
        {"Dtp70", 0, 0, 17, false, {32, 7.5, 30, 7.5}, {70, 50, 70, 50}, {32, 8.5, 30, 8.5}},
        {"Epson", 0, 0, 45, false, {37, 0, 30, 71.2}, {37, 0, 30, 71.2}, {37, 0, 30, 71.2}},
        {"EpsonILS30", 0, 0, 47, false, {37, 0, 30, 64.2}, {37, 0, 30, 64.2}, {37, 0, 30, 64.2}},
        {"EyeOne", 0, 0, 0, false, {24, 25, 25, 15}, {50, 15, 50, 35}, {24, 25, 25, 15}},
        {"EyeOne", 3, 0, 0, false, {0, 8, 0, 6.5}, {50, 15, 50, 35}, {24, 25, 25, 15}},
        {"EyeOnePro2", 0, 0, 21, false, {8, 25, 25, 15}, {50, 45, 50, 45}, {10, 25, 25, 15}},
        {"EyeOnePro2", 3, 0, 21, false, {0, 8, 0, 6.5}, {50, 45, 50, 45}, {10, 25, 25, 15}},
        {"EyeOneRev1", 0, 0, 11, false, {8, 25, 25, 15}, {50, 15, 50, 35}, {10, 25, 25, 15}},
        {"EyeOneRev1", 2, 0, 11, false, {8, 25, 25, 15}, {50, 45, 50, 15}, {10, 25, 25, 15}},
        {"EyeOneRev1", 3, 0, 11, false, {0, 8, 0, 6.5}, {50, 15, 50, 35}, {10, 25, 25, 15}},
        {"EyeOneV", 0, 0, 20, false, {5, 15, 13, 20}, {50, 15, 50, 45}, {5, 15, 13, 35}},
        {"HpZ", 0, 0, 40, false, {0.4, 5, 42, 53.3}, {0.4, 5, 42, 53.3}, {0.4, 5, 42, 53.3}},
        {"ICColor", 0, 0, 14, false, {60, 5, 60, 5}, {80, 5, 80, 5}, {60, 5, 60, 5}},
        {"ISis", 0, 0, 26, false, {32, 3, 30, 3}, {80, 50, 100, 50}, {40, 10, 30, 10}},
        {"ISis", 0, 0, 37, false, {32, 3, 43, 3}, {80, 50, 100, 50}, {40, 10, 43, 10}},
        {"Io", 0, 1500, 23, false, {5, 7, 22, 6}, {50, 50, 50, 50}, {5, 7, 22, 6}},
        {"Io", 0, 1501, 23, false, {5, 7, 18, 6}, {50, 50, 50, 50}, {5, 7, 18, 6}},
        {"KM_FDx", 0, 0, 35, false, {8, 26, 20, 20}, {50, 26, 50, 20}, {12, 26, 20, 20}},
        {"KM_FDx", 3, 0, 35, false, {0, 8, 0, 6.5}, {50, 26, 50, 20}, {12, 26, 20, 20}},
        {"SpectroLFP_R", 0, 0, 28, false, {10, 47, 26, 20}, {50, 55, 50, 50}, {10, 47, 26, 20}},
        {"SpectroLFP_R", 0, 0, 28, true, {10, 10, 15, 7}, {50, 55, 50, 50}, {10, 10, 15, 7}},
        {"SpectroPad", 0, 0, 34, false, {7, 60, 25, 60}, {50, 60, 25, 60}, {7, 60, 25, 60}},
        {"SpectroScan", 0, 1000, 5, false, {5, 6, 20, 6}, {50, 50, 50, 50}, {5, 6, 22, 6}},
        {"SpectroScan", 0, 1001, 5, false, {5, 6, 15, 6}, {50, 50, 50, 50}, {5, 6, 22, 6}},
        {"SpyderPrint", 0, 0, 36, false, {8, 26, 20, 15}, {50, 26, 50, 15}, {12, 26, 20, 15}},
        {"WarmUpPage", 0, 0, 3, false, {0, 0, 0, 0}, {0, 0, 0, 0}, {0, 0, 0, 0}},
    };
    for (const auto& c : cases) {
        auto inst = make<WriteCMYKOG>(c.cls);
        ChartParams params;
        params.qualityMode = c.qualityMode;
        params.patchCount = c.patchCount;
        // The id is passed in the parameters and is not implied by the class, which is how two
        // ISis rows can differ.
        params.instrumentId = c.instrumentId;
        params.fullPage = c.fullPage;
        MarginInfo minimum, maximum, defaults;
        minimum.top = maximum.top = defaults.top = 999; // every value is written
        // The results come back through three references of one type, so swapping two arguments
        // would compile. Their order is minimum, maximum, default.
        inst->getMarginInfo(minimum, maximum, defaults, params);
        const std::string what = std::string(c.cls) + " mode " + std::to_string(c.qualityMode);
        expectFour(four(minimum), c.minimum, what + " minimum");
        expectFour(four(maximum), c.maximum, what + " maximum");
        expectFour(four(defaults), c.defaults, what + " default");
    }
}

// Page and range values are given height before width, the reverse of the usual way to name a page
// size.
struct PageCase
{
    const char* cls;
    double pageHeight, pageWidth;
    int32_t qualityMode;
    bool fullPage;
    bool isisXl;
    int32_t patchCount;
    Four range; // smallest h, w; largest h, w
};

TEST(InstrumentGeometry, PageSizeRanges)
{
    // The smallest size has to hold margins, gaps and one patch. For Dtp41 the height is 0.5 + 15
    // + 13 = 28.5 and the width 38 + 30 + 8 + 2 * 1.5 = 79. For Epson a page 1117.6 wide carries
    // two strips and doubles the largest height from 1568 to 3136, while a width of 0 carries none
    // and gives 0.
    const PageCase cases[] = {
        {"Dtp41", 0, 0, 0, false, false, 0, {28.5, 79, 110, 300}},
        {"Dtp45", 0, 0, 0, false, false, 0, {19.5, 83, 110, 300}},
        {"Canon", 0, 0, 0, false, false, 0, {47, 48.6, 870, 517.6}},
        {"HpZ", 0, 0, 0, false, false, 0, {57.4, 73.3, 3643.4, 959.3}},
        {"Epson", 0, 300, 0, false, false, 0, {82, 78.2, 1568, 300}},
        {"Epson", 0, 610, 0, false, false, 0, {82, 78.2, 1568, 422.2}},
        {"Epson", 0, 1117.6, 0, false, false, 0, {82, 78.2, 3136, 422.2}},
        {"Epson", 0, 0, 0, false, false, 0, {82, 78.2, 0, 422.2}},
        {"EyeOneRev1", 0, 0, 0, false, false, 0, {41.8, 70.4, 420, 280}},
        {"Dtp20", 0, 0, 0, false, false, 0, {24, 195, 265, 305}},
        {"ICColor", 0, 0, 0, false, false, 0, {120, 50, 850, 127}},
        {"ISis", 0, 0, 0, false, false, 0, {120, 50, 550, 220}},
        {"ISis", 0, 0, 0, false, true, 0, {120, 50, 550, 320}},
        {"WarmUpPage", 210, 297, 0, true, false, 0, {210, 297, 297, 210}},
        {"WarmUpPage", 210, 297, 0, false, false, 0, {210, 297, 210, 297}},
        {"WarmUpPage", 0, 0, 0, false, false, 0, {0, 0, 0, 0}},
    };
    for (const auto& c : cases) {
        // The Epson call stores a strip count in the instrument, so each row starts with a new
        // one.
        auto inst = make<WriteSpotColor>(c.cls);
        ChartParams params;
        params.pageHeight = c.pageHeight;
        params.pageWidth = c.pageWidth;
        params.qualityMode = c.qualityMode;
        params.fullPage = c.fullPage;
        params.isisXlFormat = c.isisXl;
        params.patchCount = c.patchCount;
        const PageSizeInfo info = inst->getPageSizeInfo(params);
        const std::string what =
            std::string(c.cls) + " page " + std::to_string(c.pageHeight) + "x" + std::to_string(c.pageWidth);
        // The largest pair is expected twice, in values 2 and 3 and again in 4 and 5. The last two
        // values are zero.
        expectEight(info.v, {c.range[0], c.range[1], c.range[2], c.range[3], c.range[2], c.range[3], 0, 0}, what);
    }
}

TEST(InstrumentGeometry, PageSizeRangesThatFollowThePage)
{
    ChartParams square;
    // Equal sides sit exactly on the boundary between tall and wide, so a one-millimetre change in
    // the cases below reveals which way a tie goes.
    square.pageHeight = square.pageWidth = 300;
    for (const char* cls : {"EyeOne", "EyeOneRev1", "EyeOnePro2", "KM_FDx", "SpyderPrint"}) {
        ChartParams mode3 = square;
        mode3.qualityMode = 3;
        // In mode 3 the smallest and largest sizes coincide, so these classes allow one size, 52
        // by 85, whatever the page.
        expectEight(make<WriteCMYK>(cls)->getPageSizeInfo(mode3).v, {52, 85, 52, 85, 52, 85, 0, 0}, cls);
    }
    const PageSizeInfo eyeOneV = make<WriteCMYK>("EyeOneV")->getPageSizeInfo(square);
    // A square page counts as not tall and gets 260 by 330. One millimetre more height switches
    // the largest height to 330.
    EXPECT_EQ(eyeOneV.v[2], 260);
    EXPECT_EQ(eyeOneV.v[3], 330);
    ChartParams tall = square;
    tall.pageHeight = 301;
    EXPECT_EQ(make<WriteCMYK>("EyeOneV")->getPageSizeInfo(tall).v[2], 330);
    const PageSizeInfo io = make<WriteCMYK>("Io")->getPageSizeInfo(square);
    EXPECT_EQ(io.v[2], 320);
    EXPECT_EQ(io.v[3], 230);
    ChartParams wide = square;
    wide.pageWidth = 301;
    EXPECT_EQ(make<WriteCMYK>("Io")->getPageSizeInfo(wide).v[3], 331);
    ChartParams variant = square;
    variant.fullPage = true;
    const PageSizeInfo km = make<WriteCMYK>("KM_FDx")->getPageSizeInfo(variant);
    EXPECT_EQ(km.v[2], 260);
    EXPECT_EQ(km.v[3], 360);
    // The full-page setting limits the height to 297, where the same page without it allows 360.
    EXPECT_EQ(make<WriteCMYK>("SpyderPrint")->getPageSizeInfo(variant).v[2], 297);
    EXPECT_EQ(make<WriteCMYK>("SpyderPrint")->getPageSizeInfo(square).v[2], 360);

    // SpectroLFP_R: the largest width grows with the patch count (k = 10).
    SpectroLFP_R<WriteCMYK> lfp("");
    ChartParams chart;
    chart.pageHeight = chart.pageWidth = 1000;
    // Read before the count is varied, as the base to which the expected widening is added.
    const double smallestWidth = lfp.getPageSizeInfo(chart).v[1];
    // Frame 6, left margin 47, one patch of 10 and right margin 20 make 83.
    EXPECT_NEAR(smallestWidth, 6 + 47 + 10 + 20, 1e-9);
    EXPECT_EQ(lfp.getPageSizeInfo(chart).v[0], 60); // raised to 60
    EXPECT_EQ(lfp.getPageSizeInfo(chart).v[2], 210);
    // Up to 15 the widening is (n + 1) * 10, so 15 gives 160. From 16 on it is n * 10 / 1.5, and
    // at 30 it is 120, which equals 300 / 2.5. The boundary counts are listed because the width
    // drops there instead of growing on. None of these rows reaches the cap of 297.
    for (auto [n, widening] : {std::pair{0, 10.0}, {15, 160.0}, {16, 160 / 1.5}, {29, 290 / 1.5}, {30, 120.0}}) {
        chart.patchCount = n;
        EXPECT_NEAR(lfp.getPageSizeInfo(chart).v[3], std::min(smallestWidth + widening, 297.0), 1e-9) << n;
    }
    chart.patchCount = 1;
    // The page is now taller than wide, which raises the largest height from 210 to 297. The
    // widening for one patch is (1 + 1) * 10 = 20.
    chart.pageWidth = 100;
    EXPECT_EQ(lfp.getPageSizeInfo(chart).v[2], 297);
    EXPECT_NEAR(lfp.getPageSizeInfo(chart).v[3], smallestWidth + 20, 1e-9);
}

TEST(InstrumentGeometry, EpsonPageRangeStoresTheStripCount)
{
    Epson<WriteCMYK> epson("");
    ChartParams params;
    params.pageWidth = 1117.6;
    // Called for the strip count that it leaves in the instrument; the returned range is covered
    // by the table above.
    epson.getPageSizeInfo(params);
    EXPECT_EQ(epson.rowCount, 2);
    params.pageWidth = 0;
    epson.getPageSizeInfo(params);
    // A width of 0 has to overwrite the 2 from the previous call, or a stale count would carry
    // over to the next chart.
    EXPECT_EQ(epson.rowCount, 0);
    // A page beyond any integer count is refused, never converted.
    params.pageWidth = 1e300;
    // The width is finite but far above what an integer can hold, so the check has to come before
    // the conversion.
    EXPECT_THROW(epson.getPageSizeInfo(params), eColorCtrlErrors);
}

TEST(InstrumentGeometry, UsableArea)
{
    struct Case
    {
        const char* cls;
        int32_t id;
        double pageH, pageW;
        Four margins;
        double height, width;
    };
    // The size is first limited to the largest page, then margins and frame are taken off. Canon
    // goes from 900 to 890 and is cut to 870 before the 36 comes off. Two Dtp41 rows show that the
    // id decides about the 10 mm: id 2 keeps 100, id 40 gives 90. ISis also loses its frame, 12 in
    // height and 20 in width.
    const Case cases[] = {
        // 10 mm come off the page for the inline instruments before the limit.
        {"HpZ", 40, 300, 500, {1, 2, 3, 4}, 290 - 4, 490 - 6},
        {"Canon", 46, 900, 600, {0, 0, 36, 41.4}, 870 - 36, 517.6 - 41.4},
        {"Dtp41", 2, 100, 400, {1, 40, 15, 40}, 100 - 16, 300 - 80},
        {"Dtp41", 40, 100, 200, {0, 0, 0, 0}, 90, 190},
        {"ISis", 26, 297, 210, {40, 10, 30, 10}, 297 - 12 - 70, 210 - 20 - 20},
        {"WarmUpPage", 3, 50, 40, {0, 0, 0, 0}, 50, 40 - 20},
    };
    for (const auto& c : cases) {
        auto inst = make<WriteLAB>(c.cls);
        ChartParams params;
        params.instrumentId = c.id;
        params.pageHeight = c.pageH;
        params.pageWidth = c.pageW;
        // The margins follow the order top, left, bottom, right used throughout these tables.
        params.marginTop = c.margins[0];
        params.marginLeft = c.margins[1];
        params.marginBottom = c.margins[2];
        params.marginRight = c.margins[3];
        const UsableArea area = inst->getUsableArea(params);
        EXPECT_NEAR(area.height, c.height, 1e-9) << c.cls << " " << c.id;
        EXPECT_NEAR(area.width, c.width, 1e-9) << c.cls << " " << c.id;
    }
}

TEST(InstrumentGeometry, MinimumChartWidth)
{
    WarmUpPage<WriteCMYK> inst("");
    ChartParams params;
    params.pageHeight = 210;
    params.pageWidth = 297;
    params.extraWidth = 500; // has no effect
    params.extraHeight = 7;
    // Each page starts with its height and width. Both widths are below the minimum of 29, yet
    // just the first page is widened.
    params.pages = {{100, 25, 2, 3}, {100, 20, 2, 3}};
    inst.computePositions(params);
    EXPECT_EQ(params.pages[0].chartWidth, 29);
    EXPECT_EQ(params.pages[0].chartHeight, 100);
    EXPECT_EQ(params.pages[1].chartWidth, 20);
    // Keeps the width from before the widening. The output width below is this 25 and not the
    // widened 29.
    EXPECT_EQ(params.originalChartWidth, 25);
    EXPECT_EQ(params.originalChartHeight, -1);
    // The 500 and 7 set above are overwritten with -1, so values supplied by a caller do not
    // survive the call.
    EXPECT_EQ(params.extraWidth, -1);
    EXPECT_EQ(params.extraHeight, -1);
    EXPECT_EQ(params.outputHeight, 100);
    EXPECT_EQ(params.outputWidth, 25);

    // A page of exactly 29 needs no widening. The stored original width then goes back to -1,
    // which also clears the 25 left by the first call.
    params.pages = {{80, 29, 1, 1}};
    inst.computePositions(params);
    EXPECT_EQ(params.pages[0].chartWidth, 29);
    EXPECT_EQ(params.originalChartWidth, -1);

    // With the full-page setting the output takes the page size, 210 by 297, and not the chart's
    // 80 by 40.
    params.fullPage = true;
    params.pages = {{80, 40, 1, 1}};
    inst.computePositions(params);
    EXPECT_EQ(params.outputHeight, 210);
    EXPECT_EQ(params.outputWidth, 297);

    params.pages.clear();
    // Cleared so that the last check can tell a fresh write from the 210 of the previous call.
    params.outputHeight = 0;
    EXPECT_THROW(inst.computePositions(params), std::out_of_range);
    // The output size is written before the page list is accessed, so the parameters are already
    // changed when the exception for an empty list arrives. A caller that catches it must not
    // expect them to be untouched.
    EXPECT_EQ(params.outputHeight, 210);
}

} // namespace
