// The measurement editor's tone-curve and paper-white changes on charts
// whose XYZ is an exact affine function of the device values, so that the
// expected measurements can be worked out by hand.
#include "Imported/HueToolsShared/ProcEditor.h"

#include "Imported/HueKernelShared/Cgats.h"
#include "Imported/HueKernelShared/LabSpace.h"
#include "Imported/HueKernelShared/Measurement.h"
#include "Imported/ToneCurveShared/ToneCurve.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <limits>
#include <memory>
#include <string>
#include <vector>

#include <unistd.h>

namespace {

// The D50 white with Y scaled to 1, used both as the chart's perfect paper and as the Lab
// reference, so that unscaled paper comes out as Lab 100/0/0.
const double kD50[3] = {0.9642, 1.0, 0.8249};

// The press of the chart: XYZ falls linearly with cyan and magenta.
std::array<double, 3> pressXyz(double c, double m, double paperScale = 1.0)
{
    // With both inks full the factors are still 0.2, 0.1 and 0.65, so XYZ stays positive over the
    // whole grid. The paper scale multiplies all three values alike, which darkens the paper but
    // keeps it neutral: 0.9 gives about L* 96.
    return {paperScale * kD50[0] * (1 - 0.7 * c - 0.1 * m), paperScale * (1 - 0.3 * c - 0.6 * m),
            paperScale * kD50[2] * (1 - 0.2 * c - 0.15 * m)};
}

std::array<double, 3> labOf(const std::array<double, 3>& xyz)
{
    std::array<double, 3> lab{};
    TLabSpace(kD50).XYZToLab(xyz.data(), lab.data());
    return lab;
}

// A 5 x 5 grid of cyan and magenta tints (yellow and black 0), paper first.
TCgats gridChart(double paperScale = 1.0)
{
    std::string text = "CGATS.17\nNUMBER_OF_FIELDS 8\nBEGIN_DATA_FORMAT\nSAMPLE_ID CMYK_C CMYK_M CMYK_Y CMYK_K LAB_L "
                       "LAB_A LAB_B\nEND_DATA_FORMAT\nNUMBER_OF_SETS 25\nBEGIN_DATA\n";
    int id = 1;
    // Magenta is the outer loop and cyan the inner one. sampleOf relies on this order, and the 25
    // rows must match the NUMBER_OF_SETS written above.
    for (int mi = 0; mi < 5; ++mi)
        for (int ci = 0; ci < 5; ++ci) {
            const double c = ci * 0.25, m = mi * 0.25;
            const auto lab = labOf(pressXyz(c, m, paperScale));
            char line[160];
            // Six decimals keep the rounding of the chart's Lab values far below the tolerances of
            // 1e-3 and 2e-3 used in the comparisons.
            std::snprintf(line, sizeof line, "%d %g %g 0 0 %.6f %.6f %.6f\n", id++, c * 100, m * 100, lab[0], lab[1],
                          lab[2]);
            text += line;
        }
    return TCgats::FromText(text + "END_DATA\n");
}

// The 0-based index of a grid patch, while the SAMPLE_ID in the text starts at 1. Cyan 0.5 with
// magenta 0.25 is 1 * 5 + 2 = 7. Both tints must be quarters from 0 to 1: cyan 1.25 would silently
// land in the next magenta row.
int sampleOf(double c, double m) { return int(std::lround(m * 4)) * 5 + int(std::lround(c * 4)); }

// Gives each test a curve context on a folder of its own and owns the curves made through curve().
// Tests pass the raw pointers to an editor and must not close them, since TearDown closes each one
// and then the context that the closing calls need.
class ProcEditorCurves : public ::testing::Test
{
protected:
    void SetUp() override
    {
        m_root = std::filesystem::temp_directory_path() / ("proc-editor-" + std::to_string(::getpid()));
        std::filesystem::remove_all(m_root);
        std::filesystem::create_directories(m_root);
        m_context = CCurveInitByRootDir(m_root.c_str());
        ASSERT_TRUE(m_context);
    }
    void TearDown() override
    {
        for (CCurveResource* curve : m_curves)
            CCurveResourceClose(m_context, curve);
        CCurveExit(m_context);
        std::filesystem::remove_all(m_root);
    }
    CCurveResource* curve(const std::vector<double>& in, const std::vector<double>& out)
    {
        // The name comes from the number of curves made so far (c0, c1, ...), so each curve has to
        // be recorded in m_curves before the next is made.
        CCurveResource* made = CCurveDGCNew(m_context, ("c" + std::to_string(m_curves.size())).c_str());
        // An EXPECT, because the ASSERT macros return without a value and cannot be used in a
        // function that returns one.
        EXPECT_TRUE(made);
        m_curves.push_back(made);
        // Empty lists leave the curve without points, which the refusal test needs. The count is
        // taken from the inputs alone, so both lists must have the same length.
        if (!in.empty())
            EXPECT_EQ(CCurveDGCAddMeasuredValues(m_context, made, int(in.size()), in.data(), out.data(), 0), 0);
        return made;
    }
    // The position in the list is the channel: 0 cyan, 1 magenta, 2 yellow, 3 black. A null entry
    // leaves its channel as it is.
    static std::vector<TProcEditor::CurveSet> oneSet(const std::vector<CCurveResource*>& curves)
    {
        TProcEditor::CurveSet set;
        set.curves = curves;
        return {set};
    }

    std::filesystem::path m_root;
    CCurveContext* m_context = nullptr;
    std::vector<CCurveResource*> m_curves;
};

TEST_F(ProcEditorCurves, MeasurementsFollowTheCurvedDeviceValues)
{
    // The two segments have slopes 0.8 and 1.2: a cyan of 0.75 becomes 0.4 + 1.2 * 0.25 = 0.7. The
    // functions in the table below repeat these curves by hand.
    CCurveResource* cyan = curve({0, 50, 100}, {0, 40, 100});
    CCurveResource* magenta = curve({0, 100}, {0, 80});
    const struct
    {
        const char* what;
        std::vector<CCurveResource*> curves;
        double (*cyanOut)(double);
        double (*magentaOut)(double);
    } cases[] = {
        {"cyan only",
         {cyan},
         [](double c) { return c <= 0.5 ? 0.8 * c : 0.4 + 1.2 * (c - 0.5); },
         [](double m) { return m; }},
        {"cyan and magenta",
         {cyan, magenta},
         [](double c) { return c <= 0.5 ? 0.8 * c : 0.4 + 1.2 * (c - 0.5); },
         [](double m) { return 0.8 * m; }},
        {"magenta only, cyan kept", {nullptr, magenta}, [](double c) { return c; }, [](double m) { return 0.8 * m; }},
    };
    for (const auto& k : cases) {
        // A new editor for each case, since ApplyCurves changes the measurements the editor holds
        // and the curves would otherwise add up.
        TProcEditor editor(gridChart(), nullptr);
        ASSERT_EQ(editor.GetErrorCode(), 0);
        ASSERT_EQ(editor.ApplyCurves(oneSet(k.curves)), 0) << k.what;
        EXPECT_EQ(editor.GetErrorCode(), 0);
        const auto result = editor.GetCgats(nullptr);
        ASSERT_TRUE(result);
        ASSERT_EQ(result->GetNrSamples(0), 25);
        for (int mi = 0; mi < 5; ++mi)
            for (int ci = 0; ci < 5; ++ci) {
                const double c = ci * 0.25, m = mi * 0.25;
                const int sample = sampleOf(c, m);
                double device[4], lab[3];
                ASSERT_EQ(result->GetCoordinates(0, sample, device), 0);
                // The device values stay; the measurement moves.
                EXPECT_NEAR(device[0], c * 100, 1e-6);
                EXPECT_NEAR(device[1], m * 100, 1e-6);
                ASSERT_EQ(result->GetLab(0, sample, lab), 0);
                // The patch must now measure what the press gives at the curved tints. With both
                // curves, cyan 0.75 and magenta 0.5 print as 0.7 and 0.4, so Y is 1 - 0.21 - 0.24
                // = 0.55.
                const auto expected = labOf(pressXyz(k.cyanOut(c), k.magentaOut(m)));
                for (int i = 0; i < 3; ++i)
                    EXPECT_NEAR(lab[i], expected[size_t(i)], 2e-3) << k.what << " c " << c << " m " << m;
            }
    }
}

TEST_F(ProcEditorCurves, LinearCurvesKeepEveryMeasurement)
{
    CCurveResource* linear = curve({0, 100}, {0, 100});
    TProcEditor editor(gridChart(), nullptr);
    ASSERT_EQ(editor.ApplyCurves(oneSet({linear, linear, linear, linear})), 0);
    const auto result = editor.GetCgats(nullptr);
    // The reference is a chart built anew, so it cannot share a change made inside the editor.
    const TCgats original = gridChart();
    for (int s = 0; s < 25; ++s) {
        double before[3], after[3];
        ASSERT_EQ(original.GetLab(0, s, before), 0);
        ASSERT_EQ(result->GetLab(0, s, after), 0);
        for (int i = 0; i < 3; ++i)
            EXPECT_NEAR(after[i], before[i], 1e-3);
    }
}

TEST_F(ProcEditorCurves, RefusesWhatItCannotApplyAndKeepsTheData)
{
    CCurveResource* good = curve({0, 100}, {0, 50});
    // Placed after a usable curve in the last case, so that an editor which applied curves one by
    // one before checking them all would be caught.
    CCurveResource* empty = curve({}, {});
    const struct
    {
        const char* what;
        std::vector<TProcEditor::CurveSet> sets;
    } cases[] = {
        {"no curve set", {}},
        {"more curves than channels", oneSet({good, good, good, good, good})},
        {"a curve without points", oneSet({good, empty})},
    };
    for (const auto& k : cases) {
        TProcEditor editor(gridChart(), nullptr);
        EXPECT_EQ(editor.ApplyCurves(k.sets), TProcEditor::BadCurves) << k.what;
        EXPECT_EQ(editor.GetErrorCode(), TProcEditor::BadCurves);
        EXPECT_FALSE(editor.GetError(TProcEditor::BadCurves).empty());
        double lab[3], before[3];
        // Sample 24 has full cyan and magenta, where a wrongly applied curve shows plainly:
        // halving its cyan alone would raise L* from about 38 to 57.
        ASSERT_EQ(editor.GetCgats(nullptr)->GetLab(0, 24, lab), 0);
        ASSERT_EQ(gridChart().GetLab(0, 24, before), 0);
        EXPECT_NEAR(lab[0], before[0], 1e-3) << k.what;
    }
    // A well-formed chart with no samples. The curve and the white passed below are acceptable
    // ones, so the refusals can come only from the lack of measurements.
    TProcEditor nothing(TCgats::FromText("CGATS.17\nNUMBER_OF_FIELDS 1\nBEGIN_DATA_FORMAT\nSAMPLE_ID\n"
                                         "END_DATA_FORMAT\nNUMBER_OF_SETS 0\nBEGIN_DATA\nEND_DATA\n"),
                        nullptr);
    EXPECT_EQ(nothing.GetErrorCode(), TProcEditor::NoMeasurements);
    EXPECT_EQ(nothing.ApplyCurves(oneSet({good})), TProcEditor::NoMeasurements);
    const double white[3] = {95, 0, 0};
    EXPECT_EQ(nothing.ChangeWhitePoint(white), TProcEditor::NoMeasurements);
}

TEST(ProcEditorWhitePoint, ScalesEveryMeasurementToTheNewPaper)
{
    // Paper at 0.9 of the perfect white; the new paper is a warm white.
    TProcEditor editor(gridChart(0.9), nullptr);
    const double newPaper[3] = {97.0, 1.5, 4.0};
    ASSERT_EQ(editor.ChangeWhitePoint(newPaper), 0);
    const auto result = editor.GetCgats(nullptr);
    double paper[3];
    ASSERT_EQ(result->GetLab(0, 0, paper), 0);
    for (int i = 0; i < 3; ++i)
        EXPECT_NEAR(paper[i], newPaper[i], 1e-3);
    double newWhite[3];
    TLabSpace(kD50).LabToXYZ(newPaper, newWhite);
    const auto oldWhite = pressXyz(0, 0, 0.9);
    for (const auto& cm : std::vector<std::array<double, 2>>{{0.5, 0.25}, {1, 1}, {0.25, 0.75}}) {
        auto xyz = pressXyz(cm[0], cm[1], 0.9);
        // X, Y and Z are each scaled by new paper over old paper. For Y, L* 97 is about 0.924, and
        // over 0.9 that is a factor of about 1.027 for every patch.
        for (int i = 0; i < 3; ++i)
            xyz[size_t(i)] *= newWhite[i] / oldWhite[size_t(i)];
        const auto expected = labOf(xyz);
        double lab[3];
        ASSERT_EQ(result->GetLab(0, sampleOf(cm[0], cm[1]), lab), 0);
        for (int i = 0; i < 3; ++i)
            EXPECT_NEAR(lab[i], expected[size_t(i)], 1e-3);
    }
}

TEST(ProcEditorWhitePoint, RefusesAPaperThatIsNoColour)
{
    const double nan = std::numeric_limits<double>::quiet_NaN();
    // A negative lightness, a value that is no number, and a b* so large that Z turns negative:
    // the cube-root term for Z is 66 / 116 - 400 / 200, about -1.43.
    const std::array<double, 3> bad[] = {{-20, 0, 0}, {nan, 0, 0}, {50, 0, 400}};
    for (const auto& lab : bad) {
        TProcEditor editor(gridChart(), nullptr);
        EXPECT_EQ(editor.ChangeWhitePoint(lab.data()), TProcEditor::BadWhitePoint) << lab[0] << " " << lab[2];
        double paper[3];
        ASSERT_EQ(editor.GetCgats(nullptr)->GetLab(0, 0, paper), 0);
        EXPECT_NEAR(paper[0], 100.0, 1e-3);
    }
}

TEST(ProcEditorRepair, TakesTheBadPatchInTheColourLibrarysEncoding)
{
    // Device values arrive as 1 - v / 100: the patch itself is left out and
    // its nearest tints, a quarter of full ink away, weigh 1 / 0.25^2.
    const std::array<double, 2> patches[] = {{0, 0}, {0.25, 0}, {0.5, 0.75}};
    TProcEditor editor(gridChart(), nullptr);
    for (const auto& cm : patches) {
        // Full ink is 0 and no ink is 1 here: cyan 0.5 with magenta 0.75 is passed as 0.5, 0.25,
        // 1, 1.
        const std::vector<double> encoded = {1 - cm[0], 1 - cm[1], 1.0, 1.0};
        std::vector<double> weights, used;
        // The call returns a raw pointer that the caller owns, so it goes straight into a
        // unique_ptr.
        const std::unique_ptr<TOneMeasurement> repaired(editor.InterpolateBadMeasurement(encoded, weights, used));
        ASSERT_TRUE(repaired) << cm[0] << " " << cm[1];
        // The 25 patches less the one being repaired. The two lists run in parallel: used holds
        // sample indices as doubles, weights the weight at the same place.
        ASSERT_EQ(used.size(), 24u) << cm[0] << " " << cm[1];
        EXPECT_EQ(std::count(used.begin(), used.end(), double(sampleOf(cm[0], cm[1]))), 0);
        // The next cyan tint in the same row, sample 18 for the patch 0.5/0.75. The patches stop
        // at cyan 0.5, so this neighbour exists for each of them.
        const auto neighbour = std::find(used.begin(), used.end(), double(sampleOf(cm[0] + 0.25, cm[1])));
        ASSERT_NE(neighbour, used.end());
        EXPECT_NEAR(weights[std::size_t(neighbour - used.begin())], 16.0, 1e-9);
    }
}

} // namespace

TEST(ProcEditorCgats, KeepsTheChartsOwnKeywords)
{
    std::string text = gridChart().GetText();
    // The keywords go in right after the first line, ahead of the data format. The set count given
    // here has to agree with the 25 rows.
    text.insert(text.find('\n') + 1, "INK_SET 3\nINK_SET_NUMBERING 2\nNUMBER_OF_SETS 25\n");
    const TCgats chart = TCgats::FromText(text);
    ASSERT_TRUE(chart.IsValid());
    // Checks the chart before the editor sees it, so that a failure further down points at the
    // editor and not at the parsing.
    ASSERT_EQ(chart.GetInkSetNumber(), 3);
    TProcEditor editor(chart, nullptr);
    // The cast gives both list entries the same type; a bare nullptr beside a pointer would leave
    // the loop's list type undeducible. The keywords must survive both without a layout and with
    // the chart as its own layout.
    for (const TCgats* layout : {static_cast<const TCgats*>(nullptr), &chart}) {
        const auto result = editor.GetCgats(layout);
        ASSERT_TRUE(result);
        EXPECT_EQ(result->GetInkSetNumber(), 3);
        EXPECT_EQ(result->GetNrSamples(0), 25);
    }
}
