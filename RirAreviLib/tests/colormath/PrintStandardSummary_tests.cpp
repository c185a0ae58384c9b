/*
 * Runs GetWholeSummary on small synthetic charts whose differences are known in advance, then
 * tests the control sets, the grey patch search and the grading on their own. Chart collects
 * patches in parallel vectors, and build() points a record at them, so patches must be added
 * before build() is called. The call writes its results back into that record and the chart's
 * vectors. Result slots that were not computed hold -1, and comments that speak of slots count
 * from 1 while the arrays count from 0. A colour list the call allocates is freed by the test.
 */
#include "RirAreviLib/colormath/ColorConversion.h"
#include "RirAreviLib/colormath/PrintStandardSets.h"
#include "RirAreviLib/VynChartColorMath.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <vector>

using namespace RirAreviLib::printstandard;

namespace {

// A measured chart: CMYK given in per cent (stored as p x 2.55), reference
// and measured Lab; measured XYZ is derived from the measured Lab.
struct Chart
{
    // The lists run in parallel: index i is the same patch in each of them, and the patch indexes
    // in the results refer to it.
    std::vector<ColorQuadruple> cmyk;
    std::vector<LabRecord> reference, measured;
    std::vector<ColorTriplex> measuredXYZ;
    std::vector<double> dE, dH, dT;
    // Holds raw pointers into the vectors above. A copied Chart therefore still points at the
    // storage of its source until build() is called on the copy.
    tagMeasuredDataRecord record{};

    void add(double c, double m, double y, double k, LabRecord ref, LabRecord meas)
    {
        cmyk.push_back({c * 2.55, m * 2.55, y * 2.55, k * 2.55});
        reference.push_back(ref);
        measured.push_back(meas);
        // Without measured spectra the summary recomputes the measured Lab from these XYZ, so both
        // must describe the same colour or the intended difference would be lost.
        measuredXYZ.push_back(RirAreviLib::colormath::xyzFromLab(meas, 0));
    }
    // Builds a patch whose measurement differs from the reference in lightness alone, so under
    // formula 1 its colour difference is the size of dL.
    void add(double c, double m, double y, double k, double dL = 0.0)
    {
        // Any smooth rule would do, as only differences matter. Solid cyan gives L = 90 - 20 = 70,
        // a = -25 and b = 0, and paper gives 90, 0, 0.
        const LabRecord ref{90.0 - (c + m + y + k) / 5.0, (m - c) / 4.0, (y - m) / 4.0};
        add(c, m, y, k, ref, {ref.L + dL, ref.a, ref.b});
    }
    // The returned reference is to the chart's own record, so the chart has to outlive it, and a
    // second build() resets what the first reference shows.
    tagMeasuredDataRecord& build(int formula = 1)
    {
        const std::size_t n = cmyk.size();
        // -7 is neither a valid difference nor the -1 of an open slot, so an entry that was not
        // written can be recognised.
        dE.assign(n, -7);
        dH.assign(n, -7);
        dT.assign(n, -7);
        // Clears old results and every pointer. referenceXYZ, deltaT, measuredSpectra and rgb stay
        // null, so a test that needs them must set them after build().
        record = {};
        record.count = int(n);
        record.referenceLab = reference.data();
        record.measuredXYZ = measuredXYZ.data();
        record.measuredLab = measured.data();
        record.cmyk = cmyk.data();
        record.deltaEFormula = formula;
        record.deltaE = dE.data();
        record.deltaH = dH.data();
        for (double& t : record.tolerances)
            t = 2.0;
        for (auto& s : record.checkSwitches)
            s = 1;
        return record;
    }
};

// The set's entries are per cents, which add() scales to 255. Reference and measurement are equal;
// a set of size 0 adds nothing.
void addSet(Chart& chart, ControlSet set)
{
    for (int i = 0; i < set.size; ++i)
        chart.add(set.entries[i].c, set.entries[i].m, set.entries[i].y, set.entries[i].k);
}

// Contains every patch group the perfect-measurement test looks at. Paper is added last because
// that test expects the last paper patch to be the one reported.
Chart fullChart()
{
    Chart chart;
    addSet(chart, sequence226());
    addSet(chart, set269());
    addSet(chart, graySet(2));
    addSet(chart, graySet(4));
    chart.add(0, 0, 0, 0); // paper, last in the list
    return chart;
}

TEST(PrintStandardSummary, ControlSetsHaveTheirDocumentedShape)
{
    EXPECT_EQ(set269().size, 269);
    EXPECT_EQ(sequence226().size, 226);
    const PercentCMYK& last = set269().entries[268];
    EXPECT_EQ(last.c, 100);
    EXPECT_EQ(last.y, 100);
    EXPECT_EQ(last.k, 80);
    const PercentCMYK& eighth = sequence226().entries[7];
    EXPECT_EQ(eighth.c, 10);
    for (int i = 223; i < 226; ++i)
        EXPECT_EQ(sequence226().entries[i].c + sequence226().entries[i].k, 0);
    // Compares addresses, not contents: numbers 0 and 1 give the very same table.
    EXPECT_EQ(graySet(1).entries, graySet(0).entries);
    EXPECT_EQ(graySet(3).size, 7);
    // A number without a set yields size 0, so loops over it do nothing.
    EXPECT_EQ(graySet(6).size, 0);
}

TEST(PrintStandardSummary, PerfectMeasurementPassesEveryComputedCheck)
{
    Chart chart = fullChart();
    tagMeasuredDataRecord& r = chart.build(4);
    ASSERT_EQ(GetWholeSummary(&r), 0);
    // The list holds slot numbers, hence s - 1 as the index. Slots left out here are not expected
    // to be zero.
    for (int s : {1, 2, 3, 4, 5, 6, 7, 8, 21, 22, 27, 28, 29, 30, 31, 32, 33, 34, 35, 36})
        EXPECT_NEAR(r.results[s - 1], 0.0, 1e-5) << "slot " << s;
    // The RGB list made from CMYK finds the RGB primaries among the overprints.
    EXPECT_NEAR(r.results[23], 0.0, 1e-5);
    // Flags 0 to 12 are covered. Flag 13 belongs to the tone value check, for which this chart
    // supplies neither reference XYZ nor deltaT.
    for (int check = 0; check <= 12; ++check)
        EXPECT_EQ(r.passFlags[check], 1) << check;
    EXPECT_EQ(r.verdict, 1);
    EXPECT_EQ(r.resultPatches[4], int(chart.cmyk.size()) - 1); // paper: the last one
    EXPECT_GT(r.resultPatches[20], 0);                         // red-overprint tints found
    // An allocated RGB list is left to the caller.
    ASSERT_NE(r.rgb, nullptr);
    EXPECT_EQ(r.rgb[0].R, 255);
    std::free(r.rgb);
}

// Measured spectra give the measured XYZ and leave the measured Lab as the
// caller gave it; without spectra the Lab follows the XYZ.
TEST(PrintStandardSummary, MeasuredLabFollowsTheXYZOnlyWithoutMeasuredSpectra)
{
    Chart chart;
    chart.add(0, 0, 0, 0);
    tagMeasuredDataRecord& r = chart.build();
    const LabRecord given{50.0, 10.0, -10.0};
    // Overwrites an element in place after build(), which leaves the record's pointer valid. The
    // new Lab deliberately disagrees with the XYZ, so it shows which of the two the call trusts.
    chart.measured[0] = given;
    std::vector<SpectRecord> spectra(1);
    spectra[0].start = 380;
    spectra[0].step = 10;
    spectra[0].count = 36;
    for (double& v : spectra[0].values)
        v = 1.0;
    r.measuredSpectra = spectra.data();
    ASSERT_EQ(GetWholeSummary(&r), 0);
    // Must come before the next build(), which clears the record and with it the only pointer to
    // this list.
    std::free(r.rgb);
    EXPECT_NEAR(chart.measuredXYZ[0].Y, 100.0, 1e-6) << "the XYZ come from the spectrum";
    EXPECT_EQ(chart.measured[0].L, given.L);
    EXPECT_EQ(chart.measured[0].a, given.a);
    EXPECT_EQ(chart.measured[0].b, given.b);

    // This is the same record as r, now with measuredSpectra back at null. The XYZ written by the
    // first call are still in the chart, so the Lab should now become those of a perfect white.
    tagMeasuredDataRecord& without = chart.build();
    chart.measured[0] = given;
    ASSERT_EQ(GetWholeSummary(&without), 0);
    std::free(without.rgb);
    EXPECT_NEAR(chart.measured[0].L, 100.0, 1e-6) << "the Lab come from the XYZ";
}

// Missing XYZ and a null record both give -1, missing Lab gives -2.
TEST(PrintStandardSummary, RequiresMeasuredXYZAndLab)
{
    Chart chart = fullChart();
    tagMeasuredDataRecord& r = chart.build();
    r.measuredXYZ = nullptr;
    EXPECT_EQ(GetWholeSummary(&r), -1);
    r.measuredXYZ = chart.measuredXYZ.data();
    r.measuredLab = nullptr;
    EXPECT_EQ(GetWholeSummary(&r), -2);
    std::free(r.rgb);
    EXPECT_EQ(GetWholeSummary(nullptr), -1);
}

// The same solid appears twice with differences of 1 and 5. Trying both orders shows that the
// larger one wins, not simply the first or the last match.
TEST(PrintStandardSummary, LargestSolidDifferenceDecidesInEitherOrder)
{
    for (bool largeFirst : {false, true}) {
        Chart chart;
        chart.add(0, 0, 0, 0);
        chart.add(100, 0, 0, 0, largeFirst ? 5.0 : 1.0);
        chart.add(100, 0, 0, 0, largeFirst ? 1.0 : 5.0);
        tagMeasuredDataRecord& r = chart.build(1);
        r.rgb = nullptr;
        ASSERT_EQ(GetWholeSummary(&r), 0);
        EXPECT_NEAR(r.results[0], 5.0, 1e-9);
        EXPECT_EQ(r.resultPatches[0], largeFirst ? 1 : 2);
        // 5.0 exceeds the tolerance of 2.0 set by build(), so this check fails and takes the
        // verdict with it.
        EXPECT_EQ(r.passFlags[6], 0);
        EXPECT_EQ(r.verdict, 0);
        EXPECT_NEAR(r.results[7], 5.0 * 0.25, 1e-9); // slot 8: solids above 0 x 0.25
        std::free(r.rgb);

        // The copied record still holds pointers from the first run; build() replaces them before
        // the call.
        Chart again = chart;
        tagMeasuredDataRecord& off = again.build(1);
        // A check that is switched off keeps its flag at 0 but no longer counts in the verdict.
        // The 5.0 patch fails three checks, so all three must be off before the verdict becomes 1.
        off.checkSwitches[6] = 0;
        off.checkSwitches[1] = 0; // largest dE of all patches
        off.checkSwitches[3] = 0; // 95th percentile: the 5.0 patch
        ASSERT_EQ(GetWholeSummary(&off), 0);
        EXPECT_EQ(off.passFlags[6], 0);
        EXPECT_EQ(off.verdict, 1);
        std::free(off.rgb);
    }
}

// Tone values are measured relative to paper, so a chart without a paper patch cannot have any,
// even though reference XYZ and deltaT are supplied.
TEST(PrintStandardSummary, WithoutPaperTheToneValueCheckStaysOut)
{
    Chart chart;
    chart.add(100, 0, 0, 0);
    chart.add(50, 0, 0, 0, 1.0);
    std::vector<ColorTriplex> referenceXYZ;
    for (const LabRecord& lab : chart.reference)
        referenceXYZ.push_back(RirAreviLib::colormath::xyzFromLab(lab, 0));
    tagMeasuredDataRecord& r = chart.build(1);
    r.referenceXYZ = referenceXYZ.data();
    r.deltaT = chart.dT.data();
    ASSERT_EQ(GetWholeSummary(&r), 0);
    EXPECT_EQ(r.results[4], -1.0);  // slot 5: no paper
    EXPECT_EQ(r.results[19], -1.0); // slot 20 follows
    EXPECT_EQ(r.passFlags[13], 0);
    // The entry is written as 0 and does not keep the -7 from build().
    EXPECT_EQ(chart.dT[1], 0.0); // no paper: no tone value
    std::free(r.rgb);
}

// Patch 2 is the cyan tint and patch 4 the magenta tint. Only their measured XYZ are changed, and
// the paper and solids stay equal to the reference.
TEST(PrintStandardSummary, ToneValueSlotsKeepTheSignedLargestMagnitude)
{
    Chart chart;
    chart.add(0, 0, 0, 0);
    chart.add(100, 0, 0, 0);
    chart.add(50, 0, 0, 0);
    chart.add(0, 100, 0, 0);
    chart.add(0, 50, 0, 0);
    std::vector<ColorTriplex> referenceXYZ;
    for (const LabRecord& lab : chart.reference)
        referenceXYZ.push_back(RirAreviLib::colormath::xyzFromLab(lab, 0));
    // The measured magenta tint is darker (more ink), the cyan tint lighter.
    chart.measuredXYZ[2].X += 3.0;
    // Less reflected light means a higher tone value, so lowering Y makes magenta positive, while
    // the raised X makes cyan negative.
    chart.measuredXYZ[4].Y -= 6.0;
    tagMeasuredDataRecord& r = chart.build(1);
    r.referenceXYZ = referenceXYZ.data();
    r.deltaT = chart.dT.data();
    ASSERT_EQ(GetWholeSummary(&r), 0);
    EXPECT_LT(r.results[15], 0.0); // cyan: negative
    EXPECT_GT(r.results[16], 0.0); // magenta: positive
    EXPECT_EQ(r.results[17], 0.0); // no yellow tints: starts from 0
    // The overall slot takes the value with the larger magnitude and keeps its sign; it does not
    // store the magnitude.
    EXPECT_EQ(r.results[19], std::fabs(r.results[15]) > std::fabs(r.results[16]) ? r.results[15] : r.results[16]);
    // The magenta tint is patch 4. Its value is in results[16], its patch one index lower.
    EXPECT_EQ(r.resultPatches[15], 4);
    std::free(r.rgb);
}

TEST(PrintStandardSummary, IncompleteSetsLeaveTheirSlotsOpen)
{
    Chart chart;
    const ControlSet set = set269();
    // Stops one entry early. The filler patch added afterwards brings the chart back to 269
    // patches, so the right number of patches alone must not complete the set.
    for (int i = 0; i < set.size - 1; ++i)
        chart.add(set.entries[i].c, set.entries[i].m, set.entries[i].y, set.entries[i].k);
    chart.add(1, 1, 1, 1); // the last entry is missing
    tagMeasuredDataRecord& r = chart.build();
    ASSERT_EQ(GetWholeSummary(&r), 0);
    EXPECT_EQ(r.results[21], -1.0); // slot 22
    EXPECT_EQ(r.results[35], -1.0); // slot 36: sequence not walked through
    EXPECT_EQ(r.passFlags[2], 0);
    std::free(r.rgb);
}

TEST(PrintStandardSummary, NinetyFifthPercentileAndMeans)
{
    Chart chart;
    // Patch i - 1 gets difference i, so the sorted order equals the list order. Three per cent
    // magenta keeps the patches out of the groups for solids and paper.
    for (int i = 1; i <= 20; ++i)
        chart.add(0, 3, 0, 0, double(i)); // not a solid, not paper
    tagMeasuredDataRecord& r = chart.build(1);
    ASSERT_EQ(GetWholeSummary(&r), 0);
    EXPECT_NEAR(r.results[20], 19.0, 1e-9); // position round(0.95 x 20) = 19
    // The 19th smallest difference belongs to patch index 18.
    EXPECT_EQ(r.resultPatches[19], 18);
    // (1 + 2 + ... + 20) / 20 = 210 / 20 = 10.5.
    EXPECT_NEAR(r.results[5], 10.5, 1e-9); // mean
    EXPECT_NEAR(r.results[6], 20.0, 1e-9); // largest
    EXPECT_EQ(r.resultPatches[5], 19);
    EXPECT_EQ(r.results[34], 0.0); // no solid, paper or overprint: starts from 0
    std::free(r.rgb);
}

TEST(PrintStandardSummary, RedOverprintTintsAndGreyBalance)
{
    Chart chart;
    // Equal magenta and yellow make red overprint tints. The measurement is off by 3 in a and 4 in
    // b, which gives sqrt(9 + 16) = 5 for each of them.
    for (double v : {10.0, 20.0, 40.0, 60.0, 80.0, 100.0})
        chart.add(0, v, v, 0, {50, 40, 30}, {50, 43, 34}); // dab = 5
    addSet(chart, graySet(2));
    chart.add(0, 0, 0, 0);
    tagMeasuredDataRecord& r = chart.build(1);
    ASSERT_EQ(GetWholeSummary(&r), 0);
    // This entry is a count, the six tints added above. The next one is a patch index, here the
    // first patch of the chart.
    EXPECT_EQ(r.resultPatches[20], 6);
    EXPECT_EQ(r.resultPatches[21], 0);
    EXPECT_NEAR(r.results[22], 5.0, 1e-6); // slot 23
    EXPECT_NEAR(r.results[26], 0.0, 1e-6); // slot 27
    // Only checks that the slot was computed, since -1 would mean it stayed open.
    EXPECT_NE(r.results[28], -1.0);        // slot 29
    std::free(r.rgb);
}

TEST(PrintStandardSummary, RGBListBecomesCMYK)
{
    Chart chart;
    chart.add(0, 0, 0, 0);
    chart.add(0, 0, 0, 0, 2.0);
    chart.add(0, 0, 0, 0, 3.0);
    std::vector<tagRGBRecord> rgb = {{255, 255, 255}, {255, 0, 0}, {0, 0, 255}};
    tagMeasuredDataRecord& r = chart.build(1);
    // With no CMYK list the call has to derive one from the RGB values, so the paper patches
    // stored in the chart's own CMYK vector play no part.
    r.cmyk = nullptr;
    r.rgb = rgb.data();
    ASSERT_EQ(GetWholeSummary(&r), 0);
    ASSERT_NE(r.cmyk, nullptr);
    EXPECT_EQ(r.cmyk[0].K, 0.0);
    // Red becomes full magenta on the 255 scale of the chart lists.
    EXPECT_EQ(r.cmyk[1].M, 255.0);
    EXPECT_NEAR(r.results[23], 2.0, 1e-9); // RGB red
    EXPECT_NEAR(r.results[25], 3.0, 1e-9); // RGB blue
    EXPECT_EQ(r.results[24], -1.0);        // no green
    EXPECT_EQ(r.resultPatches[71], 1);
    // Only the CMYK list was allocated by the call; the RGB list belongs to the vector.
    std::free(r.cmyk);
}

TEST(PrintStandardSummary, EmptyChartComputesNothing)
{
    Chart chart;
    tagMeasuredDataRecord& r = chart.build(1);
    // An empty vector may give a null pointer, which would be refused with -1. Any non-null
    // address gets past that check, and with a count of 0 it must not be read.
    r.measuredXYZ = chart.measuredXYZ.data() ? chart.measuredXYZ.data() : reinterpret_cast<ColorTriplex*>(&r);
    r.measuredLab = reinterpret_cast<LabRecord*>(&r);
    ASSERT_EQ(GetWholeSummary(&r), 0);
    for (double v : r.results)
        EXPECT_EQ(v, -1.0);
    // Nothing was computed, so nothing counts against the chart and the verdict stays 1.
    EXPECT_EQ(r.verdict, 1);
    // A negative count is treated like an empty chart, and no RGB list is allocated.
    r.count = -5;
    ASSERT_EQ(GetWholeSummary(&r), 0);
    EXPECT_EQ(r.rgb, nullptr);
}

TEST(PrintStandardSummary, GrayColorPatchesInListOrder)
{
    std::vector<ColorQuadruple> cmyk;
    const ControlSet a = graySet(0);
    // A patch outside the set at index 0 moves the first possible match to index 1. The set itself
    // follows in reverse, so the output shows list order and not set order.
    cmyk.push_back({1, 1, 1, 1});
    for (int i = a.size - 1; i >= 0; --i)
        cmyk.push_back({a.entries[i].c * 2.55, a.entries[i].m * 2.55, a.entries[i].y * 2.55, a.entries[i].k * 2.55});
    std::vector<uint16_t> out(8, 0xFFFF);
    // With room for three the search stops at three, returns that number and leaves the fourth
    // element at 0xFFFF.
    EXPECT_EQ(GetGrayColorPatches(int(cmyk.size()), cmyk.data(), 3, 0, out.data()), 3.0);
    EXPECT_EQ(out[0], 1);
    EXPECT_EQ(out[1], 2);
    EXPECT_EQ(out[2], 3);
    EXPECT_EQ(out[3], 0xFFFF);
    EXPECT_EQ(GetGrayColorPatches(int(cmyk.size()), cmyk.data(), 8, 1, out.data()), 6.0);
    EXPECT_EQ(GetGrayColorPatches(int(cmyk.size()), cmyk.data(), 8, 2, out.data()), 0.0);
    EXPECT_EQ(GetGrayColorPatches(int(cmyk.size()), cmyk.data(), 8, 9, out.data()), 0.0);
    EXPECT_EQ(GetGrayColorPatches(-1, cmyk.data(), 8, 0, out.data()), 0.0);
    EXPECT_EQ(GetGrayColorPatches(int(cmyk.size()), nullptr, 8, 0, out.data()), 0.0);
    // Within 0.1 per cent, and the same entry may match again.
    std::vector<ColorQuadruple> black = {{0, 0, 0, 255}, {0, 0, 0, 254.8}, {0, 0, 0, 254.0}};
    // 254.8 / 2.55 is about 99.92 per cent and matches black, 254.0 / 2.55 is about 99.61 and does
    // not, which leaves two matches.
    EXPECT_EQ(GetGrayColorPatches(3, black.data(), 8, 4, out.data()), 2.0);
}

TEST(PrintStandardSummary, PSDResultGradesAgainstThreeThresholds)
{
    const double t[3] = {1, 2, 3};
    const struct
    {
        double value;
        int grade;
    } cases[] = {{0.5, 1}, {1.0, 1}, {2.0, 2}, {2.5, 3}, {3.0, 3}, {3.5, 0}};
    // A threshold belongs to its own grade: 2.0 gets grade 2 and 2.5 already grade 3. Above the
    // last threshold the grade is 0, as it is for a null threshold list.
    for (const auto& c : cases)
        EXPECT_EQ(GetPSDResult(c.value, t), c.grade) << c.value;
    EXPECT_EQ(GetPSDResult(1.0, nullptr), 0);
}

} // namespace
