// Press curves: evaluation, the least-squares fit and curve-set files.
#include "Imported/TandemaCalcShared/PressCurves.h"

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <random>

using namespace TandemaCalculator;
namespace fs = std::filesystem;

namespace {

// Puts the curve's value first and the tint second, the reverse of how Evaluate is called, because
// the fits below take their points in that order. A curve with midpoint 62 over the full range
// gives (0.62, 0.5, 0.0) as its middle point.
std::vector<CCurvePoint> pointsOf(const TDCALC_CTandemaCurve& curve)
{
    std::vector<CCurvePoint> points;
    for (int i = 0; i <= 20; ++i)
        points.emplace_back(curve.Evaluate(i / 20.0), i / 20.0, 0.0);
    return points;
}

} // namespace

TEST(PressCurve, MidpointFiftyIsTheStraightLineAndMidpointGivesTheValueAtHalf)
{
    // No parameters are set yet, so this pins the starting state: a new curve returns its input
    // unchanged.
    TDCALC_CTandemaCurve curve(nullptr);
    EXPECT_NEAR(curve.Evaluate(0.3), 0.3, 1e-12);
    // The midpoint is a whole percentage, while minimum and maximum are fractions of one. With 65
    // over the full range, the input 0.5 has to give 0.65.
    ASSERT_TRUE(curve.SetTandemaParameters('E', 65, 0.0, 1.0));
    EXPECT_NEAR(curve.Evaluate(0.5), 0.65, 1e-12);
    EXPECT_NEAR(curve.Evaluate(1.0), 1.0, 1e-12);
    // Three refusals: a family other than E, a midpoint of 0, and a minimum above the maximum.
    EXPECT_FALSE(curve.SetTandemaParameters('F', 50, 0.0, 1.0));
    EXPECT_FALSE(curve.SetTandemaParameters('E', 0, 0.0, 1.0));
    EXPECT_FALSE(curve.SetTandemaParameters('E', 50, 0.8, 0.2));
}

TEST(PressCurve, FitRecoversTheParametersOfKnownCurves)
{
    struct Case
    {
        int midpoint;
        double minimum, maximum;
    };
    // The cases are the straight line, a curve bent upwards, one bent downwards in a narrowed
    // range, and a strong bend in a narrowed range. The narrowed ones show that both ends are
    // fitted along with the midpoint.
    for (const Case& c : {Case{50, 0.0, 1.0}, Case{62, 0.0, 1.0}, Case{41, 0.03, 0.9}, Case{73, 0.1, 0.95}}) {
        TDCALC_CTandemaCurve source(nullptr);
        ASSERT_TRUE(source.SetTandemaParameters('E', c.midpoint, c.minimum, c.maximum));
        TDCALC_CTandemaCurve fitted(nullptr);
        // Starts at a value outside the tolerance checked below, so a fit that never wrote the
        // residual would fail.
        double residual = -1;
        ASSERT_EQ(fitted.FitTandemaCurveToPoints(pointsOf(source), 2, residual), 0);
        EXPECT_EQ(fitted.GetTDFamily(), 'E');
        EXPECT_EQ(fitted.GetTDMidpoint(), c.midpoint);
        EXPECT_NEAR(fitted.GetTDMinimum(), c.minimum, 1e-9);
        EXPECT_NEAR(fitted.GetTDMaximum(), c.maximum, 1e-9);
        EXPECT_NEAR(residual, 0.0, 1e-9);
    }
}

TEST(PressCurve, FitKeepsAdvancedValuesOnlyInTheAdvancedMode)
{
    TDCALC_CTandemaCurve source(nullptr);
    source.SetTandemaParameters('E', 55, 0.0, 1.0);
    TDCALC_CTandemaCurve fitted(nullptr);
    double residual = 0, a = 0, c = 0;
    int b = 0, d = 0;
    // Set before any fit, so that the fit in mode 12 has advanced values to keep.
    ASSERT_TRUE(fitted.SetTDAdvancedParameters(0.0, 10, 1.0, 90));
    ASSERT_EQ(fitted.FitTandemaCurveToPoints(pointsOf(source), 12, residual), 0);
    ASSERT_TRUE(fitted.GetTDAdvancedParameters(a, b, c, d));
    EXPECT_EQ(b, 10);
    EXPECT_EQ(d, 90);
    // The same object is fitted again on purpose. Mode 2 has to drop the values that mode 12 has
    // just kept, and the getter then returns false.
    ASSERT_EQ(fitted.FitTandemaCurveToPoints(pointsOf(source), 2, residual), 0);
    EXPECT_FALSE(fitted.GetTDAdvancedParameters(a, b, c, d));
}

TEST(PressCurve, FitRefusesOtherModesTooFewPointsAndValuesOutsideTheScale)
{
    TDCALC_CTandemaCurve curve(nullptr);
    double residual = 0;
    // These two points are refused in mode 3 and accepted in mode 2 at the end, so the mode alone
    // decides the first refusal. They also show that two points are enough, while one is not.
    const std::vector<CCurvePoint> two = {CCurvePoint(0, 0), CCurvePoint(1, 1)};
    EXPECT_NE(curve.FitTandemaCurveToPoints(two, 3, residual), 0);
    EXPECT_NE(curve.FitTandemaCurveToPoints({CCurvePoint(0.5, 0.5)}, 2, residual), 0);
    // Coordinates are fractions of one, so points given in percent are turned down instead of
    // being scaled.
    EXPECT_NE(curve.FitTandemaCurveToPoints({CCurvePoint(0, 0), CCurvePoint(50, 100)}, 2, residual), 0);
    EXPECT_EQ(curve.FitTandemaCurveToPoints(two, 2, residual), 0);
}

TEST(PressCurveSet, SavedSetReadsBackWithItsStrategyAndSetup)
{
    std::random_device rd;
    // The random number in the folder name keeps runs at the same time from sharing files.
    const fs::path dir = fs::temp_directory_path() / ("tdmset-" + std::to_string(rd()));
    fs::create_directories(dir / "res");
    fs::create_directories(dir / "sets");
    {
        // The enclosing block closes the stream, so the whole template is on disk before
        // FillFromTemplate reads it. The CMY points are deliberately out of order, with 0.5:0.6
        // last.
        std::ofstream t(dir / "res" / "template.tdmset");
        t << "[set]\nauthor = a\n[ink process|cyan]\ncurve = E 55 0 1\n[setup]\nname = Aim\nflag = 1\n"
             "[group CMY]\ninks = process|cyan;process|magenta\nmetric = 1\ncurvetype = 2\ncurvename = G7\n"
             "points = 0:0 1:1 0.5:0.6\n[group Other Inks]\ninks = |Other Inks\nmetric = 2\npoints = 0:0 1:1\n";
    }
    CErrorHandler handler(0);
    TDCALC_CTDCurveSet set(handler);
    set.SetFilePaths((dir / "res").c_str(), (dir / "sets").c_str(), "", "", "");
    EXPECT_LT(set.LoadByName("missing"), 0);
    ASSERT_EQ(set.FillFromTemplate("template.tdmset", 0), 0);
    EXPECT_EQ(set.GetKindCode(), 2);
    ASSERT_NE(set.GetActiveSetup(), nullptr);
    const TDCALC_CDesiredCurveGroup* group = set.GetActiveSetup()->GetGroup("CMY");
    ASSERT_NE(group, nullptr);
    // Halfway between 0:0 and 0.5:0.6 lies 0.3. Taking the points in file order would join 0:0 to
    // 1:1 and give 0.25.
    EXPECT_NEAR(group->ValueAt(0.25), 0.3, 1e-12);
    // An ink written with nothing before the bar has to compare equal to the special value for all
    // other inks.
    EXPECT_EQ(set.GetActiveSetup()->GetGroup("Other Inks")->inks.front(), TDCALC_CInk::OtherInks());
    TDCALC_CTandemaStrategy strategy = set.GetStrategy();
    ASSERT_TRUE(strategy.HasInk(TDCALC_CInk("process", "cyan", "cyan")));
    EXPECT_EQ(strategy.GetTandemaCurve(TDCALC_CInk("process", "cyan", "cyan")).GetTDMidpoint(), 55);
    // Orange is not in the template, so finding it after reloading proves that the set's present
    // content was saved.
    ASSERT_EQ(set.AddInk(TDCALC_CInk("process", "orange", "orange")), 0);
    ASSERT_EQ(set.SaveCurveSet("Press", 1, 1, 0), 0);
    EXPECT_NE(set.SaveCurveSet("../out", 1, 1, 0), 0);

    // A second object with the same folders holds nothing of the first, so what it reports comes
    // from the saved file. Its kind is 1, where the set filled from the template had 2.
    TDCALC_CTDCurveSet again(handler);
    again.SetFilePaths((dir / "res").c_str(), (dir / "sets").c_str(), "", "", "");
    ASSERT_EQ(again.LoadCurveSet("Press.tdmset"), 0);
    EXPECT_EQ(again.GetKindCode(), 1);
    EXPECT_TRUE(again.GetStrategy().HasInk(TDCALC_CInk("process", "orange", "orange")));
    std::vector<std::string> names;
    again.GetActiveSetup()->GetGroupNames(names);
    EXPECT_EQ(names, (std::vector<std::string>{"CMY", "Other Inks"}));
    std::string filter, folder;
    // The vector still holds the two group names, so the listing has to replace its content. It
    // gives set names without the file extension.
    again.GetListOfTDCurveSets(names, filter, folder);
    EXPECT_EQ(names, std::vector<std::string>{"Press"});
    fs::remove_all(dir);
}

namespace {

// A set filled from a template with a pressed strategy and two groups.
class CalculatorTest : public ::testing::Test
{
protected:
    // Prepares the folders, the template and the paths but does not fill the set, so a test can
    // look at the empty state first and then call FillFromTemplate itself.
    void SetUp() override
    {
        std::random_device rd;
        dir = fs::temp_directory_path() / ("tdcalc-" + std::to_string(rd()));
        fs::create_directories(dir / "res");
        fs::create_directories(dir / "sets");
        // The stream is a temporary, so it is closed at the end of this statement and the template
        // is complete before a test reads it.
        std::ofstream(dir / "res" / "template.tdmset")
            << "[ink process|cyan]\ncurve = E 62 0 1\n[ink process|black]\ncurve = E 50 0 1\n[setup]\nname = Aim\n"
               "flag = 1\n[group CMY]\ninks = process|cyan\nmetric = 1\npoints = 0:0 0.5:0.6 1:1\n"
               "[group K]\ninks = process|black\nmetric = 0\npoints = 0:0.1 1:0.9\n";
        set.SetFilePaths((dir / "res").c_str(), (dir / "sets").c_str(), "", "", "");
    }
    void TearDown() override { fs::remove_all(dir); }

    fs::path dir;
    // Has to stay declared above the set, whose constructor takes it. Members are destroyed in
    // reverse order, so the handler also outlives the set.
    CErrorHandler handler{0};
    TDCALC_CTDCurveSet set{handler};
};

} // namespace

TEST_F(CalculatorTest, ASetHasItsKindTwoCalculatorOnlyOnceItHoldsContent)
{
    EXPECT_EQ(set.GetCalculator(2, 0), nullptr) << "nothing loaded";
    EXPECT_NE(set.EndCalculation(0, 0), 0);
    ASSERT_EQ(set.FillFromTemplate("template.tdmset", 0), 0);
    TDCALC_CTDCalculator* calculator = set.GetCalculator(2, 0);
    ASSERT_NE(calculator, nullptr);
    EXPECT_EQ(calculator->GetKind(), 2);
    // Asking again gives the same object, so pointers from separate calls share one state. Another
    // kind or another second argument gives null.
    EXPECT_EQ(set.GetCalculator(2, 0), calculator);
    EXPECT_EQ(set.GetCalculator(1, 0), nullptr);
    EXPECT_EQ(set.GetCalculator(2, 1), nullptr);
    EXPECT_EQ(calculator->GetStatus(), (std::vector<int>{1, 2, 0}));
    // Nothing has been calculated yet, so there is nothing to keep and a first argument of 1 is
    // refused. Ending with 0 is accepted.
    EXPECT_NE(set.EndCalculation(1, 0), 0);
    EXPECT_EQ(set.EndCalculation(0, 0), 0);
}

TEST_F(CalculatorTest, DesiredCurvesComeAtTheSamplePointsOfTheirGroup)
{
    ASSERT_EQ(set.FillFromTemplate("template.tdmset", 0), 0);
    TDCALC_CTDCalculator* calculator = set.GetCalculator(2, 0);
    ASSERT_NE(calculator, nullptr);
    std::vector<CCurvePoint> points;
    EXPECT_NE(calculator->GetCurvePoints("CMY", points), 0) << "no sample points yet";
    EXPECT_NE(calculator->SetSamplePoints("Missing", {CCurvePoint(0.5)}), 0);
    // The tints lie at a corner and between corners. For 0.25 the value is halfway from 0 to 0.6,
    // so 0.3; for 0.75 it is halfway from 0.6 to 1, so 0.8.
    ASSERT_EQ(calculator->SetSamplePoints("CMY", {CCurvePoint(0.0), CCurvePoint(0.25), CCurvePoint(0.75)}), 0);
    ASSERT_EQ(calculator->GetCurvePoints("CMY", points), 0);
    // clang-format off
    const struct { double tint, value; } expected[] = {{0.0, 0.0}, {0.25, 0.3}, {0.75, 0.8}};
    // clang-format on
    ASSERT_EQ(points.size(), std::size(expected));
    for (size_t i = 0; i < points.size(); ++i) {
        EXPECT_DOUBLE_EQ(points[i].x, expected[i].tint);
        EXPECT_NEAR(points[i].y, expected[i].value, 1e-12);
    }
    // Single points can be read without sample points, which were never set for K.
    EXPECT_NEAR(calculator->GetPointAt("K", 0.0).y, 0.1, 1e-12);
    EXPECT_NEAR(calculator->GetPointAt("K", 1.0).y, 0.9, 1e-12);
    EXPECT_EQ(set.EndCalculation(0, 0), 0);
    EXPECT_NE(calculator->GetCurvePoints("CMY", points), 0) << "the end of the work drops the sample points";
}

TEST_F(CalculatorTest, SynchronisationResultsAreReadAfterTheyAreKept)
{
    ASSERT_EQ(set.FillFromTemplate("template.tdmset", 0), 0);
    TDCALC_CTDCalculator* calculator = set.GetCalculator(2, 0);
    ASSERT_NE(calculator, nullptr);
    std::string error;
    std::vector<std::string> outputs;
    // The first call fails on the data kind and the second on its empty last list, so the third
    // differs from them just where it must.
    EXPECT_NE(calculator->RegisterData({"Press"}, {2}, {"x"}, 0, error, outputs), 0);
    EXPECT_EQ(error, "unknown data kind 2");
    EXPECT_NE(calculator->RegisterData({"Press"}, {3}, {}, 0, error, outputs), 0);
    ASSERT_EQ(calculator->RegisterData({"Press"}, {3}, {"synchronized_data"}, 0, error, outputs), 0);
    EXPECT_EQ(outputs, std::vector<std::string>{"synchronized_data"});
    ASSERT_EQ(calculator->RegisteredData().size(), 1u);
    EXPECT_EQ(calculator->RegisteredData().front().first, "Press");

    TDCALC_CTandemaStrategy linear = set.GetStrategy();
    linear.SetAllTDCurvesLinear();
    // The straight-line strategy goes to the calculator as the aim. The press curves it is
    // compared with are read from the set further down.
    calculator->SetStrategy(linear);
    EXPECT_NE(calculator->Calculate(TDCALC_CTDCalcOptions(eGreyBalanceAimGray, 1)), 0);
    ASSERT_EQ(calculator->Calculate(TDCALC_CTDCalcOptions(eGreyBalanceAimGray, 0)), 0);
    const TDCALC_CInk cyan("process", "cyan", "cyan");
    TDCALC_CTDCalcResults results;
    EXPECT_FALSE(calculator->GetResults(cyan, results)) << "not kept yet";
    // A first argument of 1 keeps the results, which makes them readable, and also clears the
    // registered data. The third status number then changes from 0 to 1.
    ASSERT_EQ(set.EndCalculation(1, 1), 0);
    EXPECT_EQ(set.LastGreyBalanceAim(), 2);
    EXPECT_TRUE(calculator->RegisteredData().empty());
    ASSERT_TRUE(calculator->GetResults(cyan, results));
    ASSERT_EQ(results.GetPoints().size(), 51u);
    // The press printing the compensation gives the linear aim.
    const TDCALC_CTandemaCurve press = set.GetStrategy().GetTandemaCurve(cyan);
    // In a result, x is the tint to send and y the value wanted on the sheet, so putting x through
    // the press curve has to return y.
    for (const CCurvePoint& point : results.GetPoints())
        EXPECT_NEAR(press.Evaluate(point.x), point.y, 1e-9);
    EXPECT_FALSE(calculator->GetResults(TDCALC_CInk("process", "magenta", "magenta"), results));
    EXPECT_EQ(calculator->GetStatus()[2], 1);
    // Ending once more with 0 throws away the results kept before.
    ASSERT_EQ(set.EndCalculation(0, 0), 0);
    EXPECT_FALSE(calculator->GetResults(cyan, results));
}
