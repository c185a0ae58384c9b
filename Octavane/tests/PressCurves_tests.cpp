// Press-curve fitting and press-curve sets through the wrapper.
#include "Octavane/PressCurveFitting.h"
#include "Octavane/TandemaWrapper.h"
#include "Octavane/tests/OctavaneFixture.h"

#include "AppServices/ProcessHandles.h"
#include "Imported/ToneCurveShared/ToneCurve.h"
#include "Models/CurveModel.h"
#include "Models/InkLookups.h"
#include "Models/InkModel.h"
#include "Models/ProfileModel.h"

#include <gtest/gtest.h>

#include <fstream>

#include <cmath>

namespace {

using OctavaneTest::OctavaneTest;

// Samples of the press curve E-midpoint on 0..1.
void pressCurvePoints(int midpoint, double minimum, double maximum, std::vector<double>& in, std::vector<double>& out)
{
    // The exponent is chosen so that 0.5 raised to it gives midpoint / 100. Midpoint 50 gives g =
    // 1, a straight line; midpoint 60 gives g of about 0.737, so input 0.5 comes out as 0.6 on a
    // 0..1 range. The midpoint has to lie strictly between 0 and 100: at 0 the logarithm is
    // infinite, and at 100 the exponent is 0 and the curve goes flat.
    const double g = std::log(midpoint / 100.0) / std::log(0.5);
    // Both lists are emptied first, so a caller may pass vectors that already hold samples.
    in.clear();
    out.clear();
    // Counting in whole numbers and dividing puts the last input at exactly 1.0; adding 0.1
    // repeatedly would drift. Both ends are included, which makes eleven samples.
    for (int i = 0; i <= 10; ++i) {
        in.push_back(i / 10.0);
        out.push_back(minimum + (maximum - minimum) * std::pow(i / 10.0, g));
    }
}

// A failed fit is more than the invalid flag: the remaining fields describe the straight curve E
// 50 0 1. The tests for refused input share this check, so a change to the failure value has to be
// made here.
void expectFailureValue(const TandemaCurveParameters& p)
{
    EXPECT_TRUE(p.invalid);
    EXPECT_EQ(p.family, 'E');
    EXPECT_EQ(p.midpoint, 50);
    EXPECT_DOUBLE_EQ(p.minimum, 0.0);
    EXPECT_DOUBLE_EQ(p.maximum, 1.0);
    EXPECT_FALSE(p.hasAdvancedParameters);
}

TEST(PressCurveFit, FindsTheParametersOfMeasuredPoints)
{
    struct Case
    {
        int midpoint;
        double minimum, maximum;
    };
    // clang-format off
    const Case cases[] = {{50, 0.0, 1.0}, {58, 0.0, 1.0}, {67, 0.02, 0.97}, {44, 0.0, 0.9}};
    // clang-format on
    for (const Case& c : cases) {
        // The samples are exact values of the curve the fit looks for, so the fit has to return
        // the very parameters they were made from. With {67, 0.02, 0.97} the middle sample is 0.02
        // + 0.95 * 0.67 = 0.6565, so a fit that read the midpoint straight off that sample,
        // without taking out the range, would miss 67.
        std::vector<double> in, out;
        pressCurvePoints(c.midpoint, c.minimum, c.maximum, in, out);
        const TandemaCurveParameters p = fitTandemaCurve(in, out, false);
        EXPECT_FALSE(p.invalid);
        EXPECT_EQ(p.family, 'E');
        // The midpoint is a whole number and must match exactly; the two range ends are doubles
        // and get a small tolerance.
        EXPECT_EQ(p.midpoint, c.midpoint);
        EXPECT_NEAR(p.minimum, c.minimum, 1e-6);
        EXPECT_NEAR(p.maximum, c.maximum, 1e-6);
        EXPECT_FALSE(p.hasAdvancedParameters);
    }
}

TEST(PressCurveFit, AdvancedFitReturnsTheAdvancedValues)
{
    std::vector<double> in, out;
    pressCurvePoints(60, 0.0, 1.0, in, out);
    const TandemaCurveParameters p = fitTandemaCurve(in, out, true);
    // A refused fit carries no advanced values, so the test stops here instead of reporting
    // several follow-on mismatches.
    ASSERT_FALSE(p.invalid);
    EXPECT_EQ(p.midpoint, 60);
    ASSERT_TRUE(p.hasAdvancedParameters);
    EXPECT_DOUBLE_EQ(p.advanced1, 0.0);
    EXPECT_EQ(p.advanced2, 10);
    EXPECT_DOUBLE_EQ(p.advanced3, 1.0);
    EXPECT_EQ(p.advanced4, 90);
}

TEST(PressCurveFit, GivesTheFailureValueForListsOfDifferentLengthOrValuesOffTheScale)
{
    // Five inputs against four outputs: there is no pairing for the last input.
    expectFailureValue(fitTandemaCurve({0, 0.25, 0.5, 0.75, 1}, {0, 0.3, 0.6, 1}, false));
    // These points are in percent, while the fit works on 0..1. Callers with percent tables have
    // to divide by 100 first.
    expectFailureValue(fitTandemaCurve({0, 50, 100}, {0, 60, 100}, false));
    // A single sample is refused too. Advanced values were asked for here, yet the failure value
    // still reports that it has none.
    expectFailureValue(fitTandemaCurve({0.5}, {0.5}, true));
}

TEST_F(OctavaneTest, ParametersOfACurveComeFromItsTableInPercent)
{
    CCurveResource* curve = CCurveDGCNew(curveLibraryHandle(), "measured");
    std::vector<double> in, out;
    pressCurvePoints(70, 0.0, 1.0, in, out);
    for (size_t i = 0; i < in.size(); ++i) {
        // The curve's table holds percent, so the 0..1 samples are scaled before they are added.
        in[i] *= 100.0;
        out[i] *= 100.0;
    }
    TandemaCurveParameters p;
    // A recognisable midpoint that differs from the 50 of the failure value: if the call below
    // fails as expected, finding 12 afterwards shows that the caller's struct was left alone.
    p.midpoint = 12;
    // The curve has been created but has no measured values yet, so there is nothing to fit. This
    // check has to come before the values are added.
    EXPECT_FALSE(tandemaParametersOfCurve(curve, &p, false));
    EXPECT_EQ(p.midpoint, 12);
    // Zero is the success result of this library call, unlike the bool results of the wrapper
    // functions around it.
    ASSERT_EQ(CCurveDGCAddMeasuredValues(curveLibraryHandle(), curve, int(in.size()), in.data(), out.data(), 0), 0);
    ASSERT_TRUE(tandemaParametersOfCurve(curve, &p, false));
    EXPECT_EQ(p.family, 'E');
    // Piecewise linear between eleven samples: the fit stays next to 70.
    EXPECT_NEAR(p.midpoint, 70, 1);
    EXPECT_FALSE(p.invalid);
    // The curve was created by this test through the library handle and is given back through the
    // same handle.
    CCurveResourceClose(curveLibraryHandle(), curve);
}

TEST(DesiredCurveMetrics, ConvertOutputsAsTheReferenceCurveStoresThem)
{
    // Each row is one conversion to percent. Metrics 1 and 3 scale a fraction by 100, so 0.5
    // becomes 50. Metric 2 is taken relative to the range: 30 in 0..60 becomes 50. Metric 0 maps
    // d0 to 0 and d1 to 100, and a value above d1, such as 2.0 against 1.6, stays at 100.
    struct Case
    {
        int metric;
        double value, d0, d1, expected;
    };
    // clang-format off
    const Case cases[] = {
        {1, 0.5, 0.0, 1.0, 50.0},
        {3, 0.25, 0.0, 1.0, 25.0},
        {2, 30.0, 0.0, 60.0, 50.0},
        {0, 0.1, 0.1, 1.6, 0.0},
        {0, 1.6, 0.1, 1.6, 100.0},
        {0, 2.0, 0.1, 1.6, 100.0},
    };
    // clang-format on
    for (const Case& c : cases)
        EXPECT_NEAR(desiredCurveOutput(c.metric, c.value, c.d0, c.d1), c.expected, 1e-9) << c.metric << ' ' << c.value;
    // These texts appear in brackets in the labels of the curve definitions, so changing one also
    // breaks the label checks further down.
    EXPECT_EQ(metricLabel(0), "density");
    EXPECT_EQ(metricLabel(1), "%DotArea");
    EXPECT_EQ(metricLabel(2), "DELTA E-P");
    EXPECT_EQ(metricLabel(3), "%DELTA E-SP");
    EXPECT_EQ(metricLabel(4), "");
}

TEST_F(OctavaneTest, UnknownMetricLeavesTheValueAndIsLogged)
{
    // The value comes back unscaled, 0.4 and not 40, so a caller cannot tell from the result alone
    // that the metric was unknown; the log entry is the sign of it.
    EXPECT_DOUBLE_EQ(desiredCurveOutput(7, 0.4, 0.0, 1.0), 0.4);
    // The message is looked up in exactly this spelling, so correcting the logged text means
    // changing this line with it.
    EXPECT_TRUE(logged("Unkown metric requested"));
}

TEST_F(OctavaneTest, WrapperOpensOrCreatesSetsAndReportsFailures)
{
    // The factory function turns a failed open into an empty pointer, whereas constructing the
    // wrapper directly throws.
    EXPECT_FALSE(makeTandemaWrapper("Missing"));
    try {
        // Mode 0 opens an existing set. ADD_FAILURE is reached only if the constructor does not
        // throw; the catch block then also pins the message, including the set name.
        TandemaWrapper wrapper("Missing", 0);
        ADD_FAILURE();
    } catch (const std::runtime_error& e) {
        EXPECT_STREQ(e.what(), "Failed to load existing curve set: Missing");
    }
    try {
        // Modes 0 and 1 are used elsewhere in this test; 4 is neither, and is refused with a
        // message that does not name the set.
        TandemaWrapper wrapper("X", 4);
        ADD_FAILURE();
    } catch (const std::runtime_error& e) {
        EXPECT_STREQ(e.what(), "Unrecognised mode");
    }
    const TandemaWrapperPtr scratch = makeNewTandemaWrapper("Tmp");
    ASSERT_TRUE(scratch);
    EXPECT_TRUE(scratch->hasActiveSetup());
    EXPECT_TRUE(scratch->curveSetStatusFlag());
    // A new set has an active setup at once but no file: the set file appears when saveAs is
    // called.
    EXPECT_FALSE(std::filesystem::exists(curveFolder() / "Tmp.tdmset"));

    // From here on the application folder points to a directory this test does not create, so
    // making a new set fails. The step comes last because the checks above need the usual folder.
    Kestrix::FileSupport::OverrideApplicationFolder((m_dir / "nowhere").u16string());
    EXPECT_FALSE(makeNewTandemaWrapper("Tmp"));
    try {
        // Mode 1 creates a set. The same failure that gave an empty pointer from the factory is an
        // exception here.
        TandemaWrapper wrapper("Fresh", 1);
        ADD_FAILURE();
    } catch (const std::runtime_error& e) {
        EXPECT_STREQ(e.what(), "Could not create new curve set: Fresh");
    }
}

TEST_F(OctavaneTest, SavedSetsAreListedAndTakeTheirNames)
{
    const TandemaWrapperPtr scratch = makeNewTandemaWrapper("Tmp");
    ASSERT_TRUE(scratch);
    // A free name is returned as it is. Once a set of that name is saved, a counter is appended,
    // and it moves on past suffixes that are taken: Press, then Press_(1), then Press_(2).
    EXPECT_EQ(makeUniqueCurveSetName("Press"), "Press");
    ASSERT_TRUE(scratch->saveAs("Press"));
    EXPECT_EQ(makeUniqueCurveSetName("Press"), "Press_(1)");
    ASSERT_TRUE(scratch->saveAs("Press_(1)"));
    EXPECT_EQ(makeUniqueCurveSetName("Press"), "Press_(2)");
    ASSERT_TRUE(scratch->saveAs(""));
    // Saving under other names does not rename the set; it still carries the name it was made
    // with.
    EXPECT_EQ(scratch->name(), "Tmp");
    // The whole list is compared, so both the order and the absence of further entries are fixed.
    EXPECT_EQ(listTandemaCurveSets(), (std::vector<std::string>{"Press", "Press_(1)", "Tmp"}));
    // A name that would lead out of the curve folder is refused.
    EXPECT_FALSE(scratch->saveAs("../escape"));
    // A file of that name outside the folder is no proof of a save.
    std::ofstream(curveFolder().parent_path() / "escape.tdmset") << "[set]\n";
    EXPECT_FALSE(scratch->saveAs("../escape"));
    // A backslash and an embedded null character are refused as well. The explicit length 5 keeps
    // the null and the x in the string; without it the name would end at "nul".
    for (const std::string& name : {std::string("a\\b"), std::string("nul\0x", 5)})
        EXPECT_FALSE(scratch->saveAs(name)) << name;

    const TandemaWrapperPtr opened = makeTandemaWrapper("Press");
    ASSERT_TRUE(opened);
    EXPECT_TRUE(opened->hasActiveSetup());
    // A saved set answers by its setup's flag.
    EXPECT_TRUE(opened->curveSetStatusFlag());
}

TEST_F(OctavaneTest, ASavedSetAnswersTheStatusByItsCalculator)
{
    // clang-format off
    const struct { const char* name; const char* setup; bool status; } table[] = {
        {"Flagged",   "[setup]\nname = Aim\nflag = 1\n[group K]\ninks = process|black\npoints = 0:0 1:1\n", true},
        {"Unflagged", "[setup]\nname = Aim\nflag = 0\n[group K]\ninks = process|black\npoints = 0:0 1:1\n", false},
        {"NoSetup",   "", false},
    };
    // clang-format on
    for (const auto& row : table) {
        // The set file is written by hand. The stream is a temporary that closes at the end of
        // this statement, so the text is on disk before the set is opened below.
        std::ofstream(curveFolder() / (std::string(row.name) + ".tdmset"))
            << "[set]\nauthor = a\n[ink process|black]\ncurve = E 50 0 1\n"
            << row.setup;
        const TandemaWrapperPtr opened = makeTandemaWrapper(row.name);
        ASSERT_TRUE(opened) << row.name;
        EXPECT_EQ(opened->curveSetStatusFlag(), row.status) << row.name;
        // Asking a second time shows that the first query did not change the answer.
        EXPECT_EQ(opened->curveSetStatusFlag(), row.status) << row.name << ", asked again";
    }
}

TEST_F(OctavaneTest, DefinitionsFollowTheSetupWithReferenceCurvesAndLabels)
{
    const TandemaWrapperPtr set = makeNewTandemaWrapper("Tmp");
    ASSERT_TRUE(set);
    TandemaWrapper::DefinitionPtr other;
    // The definitions for named inks are returned, while the one for the remaining inks comes back
    // through the reference argument. Both have to be looked at to see the whole setup.
    auto definitions = set->desiredCurveDefinitions(other);
    // The size is asserted, not just expected, because the code below indexes up to 3.
    ASSERT_EQ(definitions.size(), 4u);
    const char* inks[] = {"cyan", "magenta", "yellow", "black"};
    for (size_t i = 0; i < 4; ++i) {
        ASSERT_TRUE(definitions[i]->ink) << i;
        EXPECT_EQ(definitions[i]->ink->inkName(), inks[i]);
        EXPECT_EQ(definitions[i]->ink, findInk("process", inks[i]));
        ASSERT_TRUE(definitions[i]->curve);
    }
    // clang-format off
    struct Expected { size_t index; const char* label; int metric; };
    // One row per ink group: index 0 is cyan, index 3 is black. A label is the group's aim, two
    // spaces, and the metric's label in brackets.
    const Expected expected[] = {
        {0, "CMY aim  (%DotArea)", 1},
        {3, "GRACoL aim  (density)", 0},
    };
    // clang-format on
    for (const Expected& e : expected) {
        EXPECT_EQ(definitions[e.index]->label, e.label);
        EXPECT_EQ(definitions[e.index]->metric, e.metric);
    }
    ASSERT_TRUE(other && other->curve);
    // This definition serves whichever inks have no entry of their own, so it is tied to no ink.
    EXPECT_FALSE(other->ink);
    EXPECT_EQ(other->label, "Other aim  (DELTA E-P)");
    EXPECT_EQ(other->metric, 2);

    // The reference curves: unique names in the store, outputs converted.
    EXPECT_EQ(definitions[0]->curve->referenceName(), "tmp_OVX_DGC_");
    // The base name already ends in an underscore, hence the double underscore once a counter is
    // appended.
    EXPECT_EQ(definitions[1]->curve->referenceName(), "tmp_OVX_DGC__(1)");
    EXPECT_TRUE(std::filesystem::exists(curveFolder() / "refdgc" / "tmp_OVX_DGC__(1).dgc"));
    EXPECT_NEAR(definitions[0]->curve->valueAt(0.5), 0.62, 1e-9);
    const auto black = definitions[3]->curve;
    // Black is given in densities. After conversion its curve has to run from 0 to 1 and, as the
    // loop below checks, must not rise above 1 in between.
    EXPECT_NEAR(black->valueAt(0.0), 0.0, 1e-9);
    EXPECT_NEAR(black->valueAt(1.0), 1.0, 1e-9);
    for (int i = 0; i <= 20; ++i)
        EXPECT_LE(black->valueAt(i / 20.0), 1.0 + 1e-12);
    EXPECT_NEAR(other->curve->valueAt(0.5), 0.5, 1e-9);

    // The reference curves stay in the store when the definitions go, and
    // each call makes new names.
    const auto folder = curveFolder() / "refdgc";
    // Entries are counted by walking a fresh directory iterator to its end, so each call sees the
    // folder as it is at that moment.
    const auto stored = [&folder] {
        return std::distance(std::filesystem::directory_iterator(folder), std::filesystem::directory_iterator());
    };
    // Four inks plus the definition for other inks make five stored curves.
    EXPECT_EQ(stored(), 5);
    definitions.clear();
    other.reset();
    EXPECT_EQ(stored(), 5);
    for (const char* name : {"tmp_OVX_DGC_", "tmp_OVX_DGC__(1)", "tmp_OVX_DGC__(4)"})
        EXPECT_TRUE(std::filesystem::exists(folder / (std::string(name) + ".dgc"))) << name;
    definitions = set->desiredCurveDefinitions(other);
    ASSERT_EQ(definitions.size(), 4u);
    // The plain name and the counters 1 to 4 are still taken by the first call's files, so the
    // second call starts at 5 and brings the count to ten. Repeated calls therefore keep adding
    // files.
    EXPECT_EQ(definitions[0]->curve->referenceName(), "tmp_OVX_DGC__(5)");
    EXPECT_EQ(stored(), 10);
}

TEST_F(OctavaneTest, InksMapOntoTheirDefinitionOrOntoOtherInks)
{
    const TandemaWrapperPtr set = makeNewTandemaWrapper("Tmp");
    ASSERT_TRUE(set);
    // This ink set has seven inks: the first four have a definition in the set, and the last three
    // do not.
    const InkModelList inks = inksOfInkSet(18);
    ASSERT_EQ(inks.size(), 7u);
    // The map is keyed by the ink objects passed in. Inks without a definition are not left out
    // but share the one for other inks, so a lookup of any of these seven succeeds.
    const auto map = set->desiredCurvesOfInks(inks);
    ASSERT_EQ(map.size(), 7u);
    EXPECT_EQ(map.at(inks[0])->label, "CMY aim  (%DotArea)");
    EXPECT_EQ(map.at(inks[3])->label, "GRACoL aim  (density)");
    for (size_t i = 4; i < 7; ++i)
        EXPECT_EQ(map.at(inks[i])->label, "Other aim  (DELTA E-P)") << i;
}

TEST_F(OctavaneTest, CoverageWarnsAboutInksWithoutCounterpartOnEitherSide)
{
    const std::string extra = "SOME INKS IN THE PROFILE DO NOT HAVE AN EQUIVALENT IN THE CURVE SET. THE SETTINGS FOR "
                              "`OTHER INKS` WILL BE USED FOR THESE.";
    const std::string missing = "THE CURVE SET CONTAINS SETTINGS FOR INKS NOT PRESENT IN THE INK SET OF THE PROFILE. "
                                "THE SETTINGS FOR THESE INKS WILL NOT BE USED IN MAKING THE PROFILE.";
    const TandemaWrapperPtr set = makeNewTandemaWrapper("Tmp");
    ASSERT_TRUE(set);
    const InkModelList cmyk = inksOfInkSet(0);
    const InkModelList cmyko = inksOfInkSet(3);
    // Cyan, magenta and yellow plus the fifth ink of the other set: one ink too many and black
    // missing, which triggers both warnings at once.
    const InkModelList cmyo = {cmyk[0], cmyk[1], cmyk[2], cmyko[4]};
    EXPECT_EQ(set->checkInkCoverage(cmyk), "");
    EXPECT_EQ(set->checkInkCoverage(cmyko), extra);
    EXPECT_EQ(set->checkInkCoverage({cmyk[0], cmyk[1], cmyk[2]}), missing);
    // When both warnings apply they are joined by one line break, with the one about extra inks
    // first.
    EXPECT_EQ(set->checkInkCoverage(cmyo), extra + "\n" + missing);
}

TEST_F(OctavaneTest, StoredCurvesAreWrittenIntoTheSetWhenSaved)
{
    const TandemaWrapperPtr set = makeNewTandemaWrapper("Tmp");
    ASSERT_TRUE(set);
    const InkModelList inks = inksOfInkSet(3);
    // Only the midpoint is set; the expected line "E 60 0 1" shows that family, minimum and
    // maximum come from the struct's defaults.
    TandemaCurveParameters cyan;
    cyan.midpoint = 60;
    TandemaCurveParameters orange;
    orange.midpoint = 45;
    orange.maximum = 0.9;
    // The advanced values are written because this flag is set. Of the four, the second and fourth
    // are filled in here, which gives "0 12 0 88" in the file.
    orange.hasAdvancedParameters = true;
    orange.advanced2 = 12;
    orange.advanced4 = 88;
    ASSERT_TRUE(set->storeCurves({{inks[0], cyan}, {inks[4], orange}}));
    // Storing curves changes the set in memory; nothing reaches the disk before saveAs.
    EXPECT_FALSE(std::filesystem::exists(curveFolder() / "Tmp.tdmset"));
    ASSERT_TRUE(set->saveAs("Stored"));
    const std::string text = readFile(curveFolder() / "Stored.tdmset");
    // The searched text includes the line break after the last number, so a cyan line with
    // anything appended would not match.
    EXPECT_NE(text.find("[ink process|cyan]\ncurve = E 60 0 1\n"), std::string::npos) << text;
    EXPECT_NE(text.find("[ink process|orange]\ncurve = E 45 0 0.9"), std::string::npos) << text;
    EXPECT_NE(text.find("advanced = 0 12 0 88"), std::string::npos) << text;
    EXPECT_NE(text.find("author = CHROMAPLAN"), std::string::npos) << text;

    TandemaCurveParameters bad;
    // Midpoint 0 has no usable exponent, and storeCurves reports this by returning false.
    bad.midpoint = 0;
    EXPECT_FALSE(set->storeCurves({{inks[1], bad}}));
}

TEST_F(OctavaneTest, SynchronisedCurvesUndoTheFittedPressCurves)
{
    const TandemaWrapperPtr set = makeNewTandemaWrapper("Tmp");
    ASSERT_TRUE(set);
    const InkModelList inks = inksOfInkSet(3);
    // Measured ramps of a press with dot gain, fitted as the press curves.
    const int midpoints[] = {62, 60, 58, 66};
    std::vector<std::pair<InkModelPtr, TandemaCurveParameters>> fitted;
    for (int i = 0; i < 4; ++i) {
        std::vector<double> in, out;
        pressCurvePoints(midpoints[i], 0.0, 1.0, in, out);
        const TandemaCurveParameters p = fitTandemaCurve(in, out, false);
        ASSERT_FALSE(p.invalid);
        fitted.emplace_back(inks[size_t(i)], p);
    }
    // The set must hold the press curves before synchronize is called, since the compensation is
    // worked out from them.
    ASSERT_TRUE(set->storeCurves(fitted));

    // With -1 as the second argument no curves are made, even though press curves are stored.
    EXPECT_TRUE(set->synchronize(ProfileModelPtr(), -1, false).empty());
    // One curve per stored ink comes back, in the order in which they were stored; the loop below
    // relies on that when it pairs curves[i] with fitted[i]. The caller has to close each curve.
    const std::vector<CCurveResource*> curves = set->synchronize(ProfileModelPtr(), 0, true);
    ASSERT_EQ(curves.size(), 4u);
    std::vector<double> inputs;
    for (int x = 0; x <= 100; x += 5)
        inputs.push_back(x);
    for (size_t i = 0; i < curves.size(); ++i) {
        ASSERT_NE(curves[i], nullptr);
        std::vector<double> compensated(inputs.size());
        ASSERT_EQ(CCurveDGCGetDotGainTableAdvanced(curveLibraryHandle(), curves[i], int(inputs.size()), inputs.data(),
                                                   compensated.data()),
                  0);
        const TandemaCurveParameters& p = fitted[i].second;
        // The same exponent as in pressCurvePoints, now from the fitted midpoint, so the press can
        // be simulated.
        const double g = std::log(p.midpoint / 100.0) / std::log(0.5);
        // For midpoint 62, g is about 0.69. To print 50, the compensated value must be about 36.6,
        // because 0.366 to the power 0.69 is about 0.5. The check for less ink leaves out the
        // first and last inputs, as 0 and 100 are not lowered.
        for (size_t k = 0; k < inputs.size(); ++k) {
            // The press printing the compensated value gives the linear aim.
            const double printed = 100.0 * (p.minimum + (p.maximum - p.minimum) * std::pow(compensated[k] / 100.0, g));
            EXPECT_NEAR(printed, inputs[k], 0.5) << "ink " << i << " at " << inputs[k];
            if (k > 0)
                EXPECT_GE(compensated[k], compensated[k - 1]);
            if (k > 0 && k + 1 < inputs.size())
                EXPECT_LT(compensated[k], inputs[k]) << "a press with dot gain needs less ink";
        }
        CCurveResourceClose(curveLibraryHandle(), curves[i]);
    }
}

} // namespace

namespace {

// The curves a set of the template gives, at every tenth of the scale: the
// desired curves of its four process inks and of the other inks, then the
// synchronisation curves of a press with dot gain.
std::vector<double> curvesOfTheTemplate()
{
    std::vector<double> values;
    const TandemaWrapperPtr set = makeNewTandemaWrapper("Tmp");
    // On failure a short list is returned instead of a test failure being raised here; the caller
    // notices by the number of values.
    if (!set)
        return values;
    TandemaWrapper::DefinitionPtr other;
    const auto definitions = set->desiredCurveDefinitions(other);
    // A missing curve contributes -1, which lies outside 0..1, so it shows up as a mismatch while
    // the layout of eleven values per curve is kept.
    for (const auto& definition : definitions)
        for (int i = 0; i <= 10; ++i)
            values.push_back(definition->curve ? definition->curve->valueAt(i / 10.0) : -1.0);
    for (int i = 0; i <= 10; ++i)
        values.push_back(other && other->curve ? other->curve->valueAt(i / 10.0) : -1.0);
    const InkModelList inks = inksOfInkSet(3);
    const int midpoints[] = {62, 60, 58, 66};
    std::vector<std::pair<InkModelPtr, TandemaCurveParameters>> fitted;
    for (int i = 0; i < 4; ++i) {
        std::vector<double> in, out;
        pressCurvePoints(midpoints[i], 0.0, 1.0, in, out);
        fitted.emplace_back(inks[size_t(i)], fitTandemaCurve(in, out, false));
    }
    if (!set->storeCurves(fitted))
        return values;
    // The second argument is 1 here, where the test of the synchronised curves passes 0. The
    // curves are appended in percent, whereas the desired curves before them are on 0..1.
    for (CCurveResource* curve : set->synchronize(ProfileModelPtr(), 1, true)) {
        // The library writes its results through a raw pointer, so outputs needs its eleven places
        // beforehand, one for each input from 0 to 100 in steps of 10.
        std::vector<double> inputs, outputs(11);
        for (int x = 0; x <= 100; x += 10)
            inputs.push_back(x);
        CCurveDGCGetDotGainTableAdvanced(curveLibraryHandle(), curve, int(inputs.size()), inputs.data(),
                                         outputs.data());
        values.insert(values.end(), outputs.begin(), outputs.end());
        // The values have been copied into the result by now, so the curve can be closed.
        CCurveResourceClose(curveLibraryHandle(), curve);
    }
    return values;
}

// The table holds nine curves of eleven values: cyan, magenta, yellow, black and other inks, then
// four synchronisation curves. The first three run straight from 0 to 0.62 at the middle and
// straight on to 1, that is 0.124 and then 0.076 per tenth. A deliberate change to the template or
// to the curve calculation needs new numbers here.
TEST_F(OctavaneTest, TheTemplatesCurvesKeepTheirValues)
{
    // clang-format off
    const double expected[] = {
        0, 0.124, 0.248, 0.372, 0.496, 0.62, 0.696, 0.772, 0.848, 0.924, 1,
        0, 0.124, 0.248, 0.372, 0.496, 0.62, 0.696, 0.772, 0.848, 0.924, 1,
        0, 0.124, 0.248, 0.372, 0.496, 0.62, 0.696, 0.772, 0.848, 0.924, 1,
        0, 0.212388065628, 0.381093902875, 0.515101712763, 0.62154789983, 0.706101111697, 0.826613585245,
        0.902651815532, 0.950628695393, 0.980900060107, 1,
        0, 0.1, 0.2, 0.3, 0.4, 0.5, 0.6, 0.7, 0.8, 0.9, 1,
        0, 3.54821474521, 9.69394186612, 17.4514289692, 26.4844479975, 36.6023934764, 47.6783819627,
        59.6202360244, 72.3571479406, 85.8325650883, 100,
        0, 4.39627196456, 11.2604773882, 19.5208063256, 28.8422445271, 39.0416126512, 50,
        61.632692018, 73.8756484902, 86.6784135906, 100,
        0, 5.33990240603, 12.8998291686, 21.6099727298, 31.162665518, 41.3951404802, 52.2041294681,
        63.5173568111, 75.280975391, 87.4530816994, 100,
        0, 2.14702817495, 6.82345953528, 13.4200277064, 21.6856027195, 31.4653903032, 42.6501231261,
        55.1567155287, 68.9189058535, 83.8820588113, 100,
    };
    // clang-format on
    const std::vector<double> values = curvesOfTheTemplate();
    // This has to stop the test on a mismatch, because the loop indexes expected by the size of
    // values.
    ASSERT_EQ(values.size(), std::size(expected));
    // The message turns the flat index back into curve and tenth: index 60 is curve 5 at 5, the
    // cyan synchronisation curve at 50 percent, with 36.6 expected.
    for (size_t i = 0; i < values.size(); ++i)
        EXPECT_NEAR(values[i], expected[i], 1e-9) << "curve " << i / 11 << " at " << i % 11;
}

} // namespace
