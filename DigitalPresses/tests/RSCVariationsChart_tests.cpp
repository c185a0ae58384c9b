/*
 * Checks how a variation chart turns a spot colour's values and its axis settings into a call to
 * the grid chart library, and what the resulting chart draws. The fixture's use() prepares a
 * strategy, a spot colour and fresh settings; a test then edits the settings and builds a chart,
 * whose constructor makes the library call. TCMS_GridChartLastCall() returns the arguments of the
 * latest call, so it has to be read before another chart is built. Drawing is checked by passing a
 * writer to writePage(): one that merely counts, or a real ChartView whose scene is searched for
 * titles.
 */
#include "DigitalPresses/RSCVariationsChart.h"

#include "WizardParts/tests/RefinementFixture.h"

#include "Imported/HueChartShared/ChartWriter.h"
#include "Imported/HueChartShared/GridChart.h"
#include "Models/VariationChartSettings.h"
#include "View/ChartView.h"
#include "View/TranslatedTexts.h"

#include <QGraphicsScene>
#include <QGraphicsSimpleTextItem>

#include <boost/make_shared.hpp>

#include <gtest/gtest.h>

#include <filesystem>
#include <vector>

namespace {

// A chart writer that draws nothing and returns 0 from its calls. It counts the pages begun and
// the patches drawn, which is enough to tell how many steps a chart has.
class NullWriter : public VEDEvive::TChartWriterInterface
{
public:
    int pages = 0;
    int patches = 0;
    int setupPage(int, double, double, double, double, const char*) override { return 0; }
    // The comma operator counts first and then yields the 0 that is returned.
    int beginPage() override { return ++pages, 0; }
    int endPage() override { return 0; }
    int setOrigin(double, double) override { return 0; }
    int setPatchSize(double, double) override { return 0; }
    int drawPatch(const double*, double, double) override { return ++patches, 0; }
    int drawText(const char*, int, double, double, int, int, bool) override { return 0; }
    int drawLine(double, double, double, double, double) override { return 0; }
    int drawPolygon(int, const double*, const double*, bool, const double*) override { return 0; }
    int drawBarcode(const char*, double, double, double, double) override { return 0; }
    int drawImage(const char*, double, double, double, double) override { return 0; }
};

// Sizes 0 to 2 have a geometry, with labels half as long as the patches; a size outside that
// range, such as 3 or -1, gives zeros throughout. The lengths are whole numbers, which a double
// holds exactly, so they can be compared without a tolerance.
TEST(VariationPatchGeometry, FollowsThePatchSize)
{
    // clang-format off
    const struct { int size; double patch, label; int text; } cases[] = {
        {0, 6.0, 3.0, 2}, {1, 10.0, 5.0, 3}, {2, 20.0, 10.0, 6}, {3, 0.0, 0.0, 0}, {-1, 0.0, 0.0, 0},
    };
    // clang-format on
    for (const auto& c : cases) {
        const auto g = variationPatchGeometry(c.size);
        EXPECT_EQ(g.patchLength, c.patch) << c.size;
        EXPECT_EQ(g.labelLength, c.label) << c.size;
        EXPECT_EQ(g.labelTextSize, c.text) << c.size;
    }
}

// "Switched Off" separates with all its output inks but magenta, which it
// keeps for multicolour; the spot colour sits at 10 %, 20 %, ... per channel.
class VariationChartTest : public RefinementTest::RefinementModelTest
{
protected:
    void SetUp() override
    {
        RefinementTest::RefinementModelTest::SetUp();
        use("Switched Off");
    }
    // Starts over with the named strategy: it sets the strategy on the wizard model, finds its
    // outputs and builds a new spot colour with new settings. Settings made before a call are
    // therefore lost and have to be made again after it. Values are fractions, one per output ink;
    // if none are given they are 0.1, 0.2, 0.3 and so on.
    void use(const std::string& strategyName, std::vector<double> values = {})
    {
        strategy = findStrategyByName(strategyName);
        ASSERT_TRUE(strategy);
        wizard.setStrategy(strategy, false, nullptr, nullptr, nullptr);
        outputs = strategy->outputInks();
        // The index in outputs of the ink kept for multicolour, or -1 if there is none. With
        // several such inks the last one would win.
        mc = -1;
        for (std::size_t i = 0; i < outputs.size(); ++i)
            if (strategy->inksForMC().count(outputs[i]))
                mc = int(i);
        if (values.empty())
            for (std::size_t i = 0; i < outputs.size(); ++i)
                values.push_back(0.1 * double(i + 1));
        spot = boost::make_shared<InkRefinementModel>(&wizard, ink("Deep Red"), values);
        settings = boost::make_shared<VariationChartSettings>();
        // The fixture keeps its own pointer to these settings, so a test can change them after
        // use() and the next chart sees the change.
        spot->solidModel()->setVariationSettings(settings);
    }
    // A call nothing else makes, so that a later look tells whether the
    // chart asked the library at all.
    static void markLastCall()
    {
        const char* names[1] = {"marker"};
        const int axes[3] = {-1, -1, -1};
        const double values[1] = {1.0};
        const int steps[3] = {0, 0, 0};
        const double fractions[3] = {0, 0, 0};
        // The word marker comes back as the title of the recorded call, by which the test knows
        // that no later call was made.
        TCMS_GridChartCreate("", "", 1, names, names, nullptr, 0, nullptr, nullptr, 1, 1, 100, 100, 0, 0, 0, 0, "", 0,
                             axes, values, steps, steps, fractions, 0, nullptr, 0, "", "marker");
    }

    RefinementTest::TestWizardModel wizard;
    StrategyModelPtr strategy;
    std::vector<InkModelPtr> outputs;
    int mc = -1;
    boost::shared_ptr<InkRefinementModel> spot;
    boost::shared_ptr<VariationChartSettings> settings;
};

TEST_F(VariationChartTest, NoAxesAskNothingOfTheLibrary)
{
    markLastCall();
    // The settings are as use() made them, with no axis chosen, so the chart stays empty.
    VariationChart chart(spot, 320.0, 450.0);
    EXPECT_EQ(TCMS_GridChartLastCall().title, "marker");
    EXPECT_TRUE(chart.gridCharts.empty());
    EXPECT_TRUE(chart.pages.empty());
    EXPECT_TRUE(chart.outputFileNames.empty());
    EXPECT_FALSE(chart.usesGridCharts);
    // Asking for a page that does not exist gives a width of 0 instead of failing.
    EXPECT_EQ(chart.pageWidth(0), 0.0);
}

TEST_F(VariationChartTest, PassesTheChartChannelsStartValuesAndGeometry)
{
    // The expected numbers below rest on magenta being output 1. The chart leaves it out, so
    // outputs 0, 2 and 3 become chart channels 0, 1 and 2.
    ASSERT_EQ(mc, 1);
    ASSERT_GE(outputs.size(), 4u);
    settings->PatchSize = 1;
    settings->NumInks = 2;
    // The fields are the output index, the start in percent, the step in percent, the steps up and
    // the steps down. This axis starts output 0 at 40 % and goes two steps of 2 % up and one down,
    // which makes 36... no more than four patches counting the start.
    settings->Ink1Settings = {0, 40.0, 2.0, 2, 1};
    settings->Ink2Settings = {2, 30.0, 5.0, 1, 3};
    settings->Ink3Settings = {3, 90.0, 1.0, 4, 5}; // beyond NumInks: no start value
    settings->GridAlignment = 1;
    VariationChart chart(spot, 320.0, 450.0);

    const TGridChartCall call = TCMS_GridChartLastCall();
    EXPECT_EQ(call.fileName, "dummyFileName");
    EXPECT_EQ(call.logoFileName, "dummyLogoFileName");
    ASSERT_EQ(call.numChannels, int(outputs.size()) - 1);
    std::vector<std::string> inks;
    std::vector<double> values;
    for (std::size_t i = 0; i < outputs.size(); ++i)
        if (int(i) != mc) {
            inks.push_back(outputs[i]->inkName());
            // The library gets one minus the ink fraction: output 0 at 10 % would go as 0.9.
            // Output 3 at 40 % goes as 0.6, not as the 0.1 that the third axis's start of 90 %
            // would give.
            values.push_back(1.0 - 0.1 * double(i + 1));
        }
    values[0] = 1.0 - 0.40; // output 0, chart 0: axis 1's start
    values[1] = 1.0 - 0.30; // output 2, chart 1: axis 2's start
    EXPECT_EQ(call.inkNames, inks);
    // An assertion that stops the test, because the loop below indexes both vectors by the
    // expected size.
    ASSERT_EQ(call.values.size(), values.size());
    for (std::size_t i = 0; i < values.size(); ++i)
        EXPECT_NEAR(call.values[i], values[i], 1e-12) << i;
    // The strategy keeps magenta, the second of the six inks of its
    // profile, for multicolour: '-' there, '+' for the others.
    EXPECT_TRUE(call.hasInkMask);
    EXPECT_EQ(call.inkMask, "+-++++");
    EXPECT_EQ(call.axisChannels[0], 0);
    EXPECT_EQ(call.axisChannels[1], 1);
    // The third axis lies beyond NumInks, yet its channel, steps and step size are still passed.
    // Only numAxes, checked below, tells that two axes count.
    EXPECT_EQ(call.axisChannels[2], 2);
    EXPECT_EQ(call.stepsUp[0], 2);
    EXPECT_EQ(call.stepsDown[1], 3);
    EXPECT_EQ(call.stepsUp[2], 4);
    // Steps are set in percent and passed as fractions: 2.0 becomes 0.02.
    EXPECT_NEAR(call.stepFractions[0], 0.02, 1e-12);
    EXPECT_NEAR(call.stepFractions[1], 0.05, 1e-12);
    EXPECT_NEAR(call.stepFractions[2], 0.01, 1e-12);
    EXPECT_EQ(call.patchLength, 10.0);
    EXPECT_EQ(call.labelLength, 5.0);
    EXPECT_EQ(call.labelTextSize, 3);
    EXPECT_EQ(call.pageWidth, 320.0);
    EXPECT_EQ(call.pageHeight, 450.0);
    for (double m : call.margins)
        EXPECT_EQ(m, 10.0);
    EXPECT_EQ(call.inkName, "Deep Red");
    EXPECT_EQ(call.numAxes, 2);
    EXPECT_EQ(call.vertical, 1);
    // The largest value reached is 44 %, from 40 % and two steps of 2 %, so no channel passes 100
    // %.
    EXPECT_TRUE(call.doubleStrikeChannels.empty());
    EXPECT_EQ(call.title, translateToQString("VARIATIONS CHART FOR INK: %1").arg("Deep Red").toUtf8().toStdString());

    // 4 steps of axis 1 and 5 of axis 2 in one grid, on one page.
    ASSERT_EQ(chart.gridCharts.size(), 1u);
    ASSERT_EQ(chart.pages.size(), 1u);
    EXPECT_EQ(chart.shownPages().size(), 1u);
    EXPECT_EQ(chart.pageWidth(0), 320.0);
    EXPECT_EQ(chart.pageHeight(0), 450.0);
    EXPECT_EQ(chart.pageWidth(1), 0.0);
    NullWriter writer;
    chart.writePage(&writer, 0);
    EXPECT_EQ(writer.pages, 1);
    // Steps up, steps down and the start itself: 2 + 1 + 1 = 4 on axis 1 and 1 + 3 + 1 = 5 on axis
    // 2, so 20 patches.
    EXPECT_EQ(writer.patches, 4 * 5);
    // There is no second page, so nothing is begun and the count stays at 1.
    chart.writePage(&writer, 1);
    EXPECT_EQ(writer.pages, 1);
}

// A strategy that keeps no ink for multicolour passes no mask at all.
TEST_F(VariationChartTest, AStrategyWithoutInksForMulticolourPassesNoMask)
{
    use("Map Test");
    // The test would prove nothing if this strategy kept an ink for multicolour.
    ASSERT_TRUE(strategy->inksForMC().empty());
    settings->NumInks = 1;
    settings->Ink1Settings = {0, 40.0, 2.0, 2, 1};
    VariationChart chart(spot, 320.0, 450.0);
    const TGridChartCall call = TCMS_GridChartLastCall();
    EXPECT_EQ(call.logoFileName, "dummyLogoFileName");
    EXPECT_FALSE(call.hasInkMask);
    EXPECT_TRUE(call.inkMask.empty());
}

TEST_F(VariationChartTest, AnAxisOnAnInkForMulticolourDoesNotVary)
{
    settings->NumInks = 1;
    settings->Ink1Settings = {mc, 40.0, 2.0, 2, 1};
    VariationChart chart(spot, 320.0, 450.0);
    const TGridChartCall call = TCMS_GridChartLastCall();
    EXPECT_EQ(call.axisChannels[0], -1);
    // Output 0 keeps its own 10 %, so it goes as 0.9. The axis's start of 40 % goes nowhere,
    // because its ink has no channel in the chart.
    EXPECT_NEAR(call.values[0], 0.9, 1e-12);
    EXPECT_NEAR(call.values[1], 0.7, 1e-12); // output 2 at 30 %, untouched
}

TEST_F(VariationChartTest, DoubleStrikeChannelsGoAsChartIndices)
{
    // One value per output ink of the strategy that SetUp() chose; the outputs not set below stay
    // at 0.
    std::vector<double> values(strategy->outputInks().size(), 0.0);
    values[0] = 1.05; // printed twice whatever the settings say
    values[2] = 0.98; // two steps up of 2 % pass 100 %
    use("Switched Off", values);
    // The settings have to follow use(), which has just replaced them.
    settings->NumInks = 1;
    settings->Ink1Settings = {2, 98.0, 2.0, 2, 1};
    VariationChart plain(spot, 320.0, 450.0);
    EXPECT_EQ(TCMS_GridChartLastCall().doubleStrikeChannels, std::vector<int>{0});
    // A value above 100 % turns negative when taken from one: 1 - 1.05 = -0.05.
    EXPECT_NEAR(TCMS_GridChartLastCall().values[0], -0.05, 1e-12);
    settings->AllowDoubleStrike = true;
    VariationChart allowed(spot, 320.0, 450.0);
    // Output 2 now counts as well, since 0.98 + 2 * 0.02 = 1.02. It appears as 1, its chart
    // channel, because magenta at output 1 is left out.
    EXPECT_EQ(TCMS_GridChartLastCall().doubleStrikeChannels, (std::vector<int>{0, 1}));
    ASSERT_EQ(allowed.gridCharts.size(), 1u);
    // The third axis counts too, whatever the number of chart channels.
    values[3] = 0.99;
    use("Switched Off", values);
    settings->NumInks = 1;
    settings->AllowDoubleStrike = true;
    // Output 3 is chart channel 2 and reaches 0.99 + 3 * 0.01 = 1.02. Chart channel 1 is no longer
    // listed: output 2 is still at 98 %, but the axis that took it past 100 % went with the old
    // settings.
    settings->Ink3Settings = {3, 99.0, 1.0, 3, 1};
    VariationChart third(spot, 320.0, 450.0);
    EXPECT_EQ(TCMS_GridChartLastCall().doubleStrikeChannels, (std::vector<int>{0, 2}));
}

TEST_F(VariationChartTest, WithoutChartChannelsTheProcessInksStandIn)
{
    use("No Profile");
    settings->NumInks = 1;
    settings->Ink1Settings = {0, 40.0, 2.0, 2, 1};
    VariationChart chart(spot, 320.0, 450.0);
    const TGridChartCall call = TCMS_GridChartLastCall();
    // The strategy offers no chart channels, so the four process inks are passed, at 1.0, which by
    // the one-minus rule means no ink. The axis finds no channel among them and goes as -1.
    EXPECT_EQ(call.numChannels, 4);
    EXPECT_EQ(call.inkNames, (std::vector<std::string>{"cyan", "magenta", "yellow", "black"}));
    EXPECT_EQ(call.inkBookNames, std::vector<std::string>(4, "process"));
    EXPECT_EQ(call.values, std::vector<double>(4, 1.0));
    EXPECT_FALSE(call.hasInkMask);
    EXPECT_EQ(call.axisChannels[0], -1);
}

TEST_F(VariationChartTest, MergesTheChartsOfSeveralColoursForPrinting)
{
    settings->NumInks = 1;
    settings->Ink1Settings = {0, 40.0, 2.0, 2, 1};
    auto first = boost::make_shared<VariationChart>(spot, 320.0, 450.0);
    auto second = boost::make_shared<VariationChart>(spot, 320.0, 450.0);
    const std::string name = std::string(ZQ_BIN_DIR) + "/variations";
    VariationChart merged({first, second}, name, 320.0, 450.0);
    EXPECT_TRUE(merged.usesGridCharts);
    // The merged chart has no pages of its own: it keeps the two charts as parts and draws through
    // one grid chart.
    EXPECT_TRUE(merged.pages.empty());
    ASSERT_EQ(merged.gridCharts.size(), 1u);
    EXPECT_EQ(merged.outputFileNames, std::vector<std::string>{name + ".pdf"});
    EXPECT_EQ(merged.parts.size(), 2u);
    EXPECT_EQ(merged.pageHeight(0), 450.0);
    NullWriter writer;
    merged.writePage(&writer, 0);
    // Page 0 holds the patches of both colours, each with one axis of 2 + 1 + 1 = 4 steps.
    EXPECT_EQ(writer.patches, 2 * 4);

    // A file left from an earlier run would make the check below pass without write() doing
    // anything.
    std::filesystem::remove(name + ".pdf");
    merged.write();
    EXPECT_TRUE(std::filesystem::exists(name + ".pdf"));
}

// A third axis of five steps puts five grids side by side, each under its
// own title: on screen each title stays readable within its grid's width.
TEST_F(VariationChartTest, TheTitlesOfGridsSideBySideDoNotRunIntoEachOther)
{
    // Axes are put only on channels that can vary. An axis on the ink for multicolour would be
    // passed as -1 and add no steps.
    std::vector<int> free;
    for (int c : spot->solidModel()->freeChannels())
        if (c != mc)
            free.push_back(c);
    ASSERT_GE(free.size(), 3u);
    settings->NumInks = 3;
    settings->PatchSize = VariationChartSettings::Small;
    settings->Ink1Settings = {free[0], 40.0, 2.0, 2, 2};
    settings->Ink2Settings = {free[1], 40.0, 2.0, 2, 2};
    settings->Ink3Settings = {free[2], 40.0, 2.0, 2, 2};
    VariationChart chart(spot, 320.0, 450.0);
    // One grid per step of the third axis: two up, two down and the start.
    ASSERT_EQ(chart.gridCharts.size(), 5u);
    ChartView view;
    view.resize(800, 600);
    // The view is itself a chart writer, so the page is drawn into its scene, where the titles can
    // be found again.
    chart.writePage(&view, 0);
    const QString title = translateToQString("VARIATIONS CHART FOR INK: %1").arg("Deep Red");
    std::vector<QRectF> titles;
    for (QGraphicsItem* item : view.chartScene()->items())
        if (auto* text = dynamic_cast<QGraphicsSimpleTextItem*>(item); text && text->text() == title)
            titles.push_back(text->sceneBoundingRect());
    ASSERT_EQ(titles.size(), 5u);
    for (std::size_t i = 0; i < titles.size(); ++i) {
        EXPECT_GE(titles[i].height(), 6.0) << "too small to read";
        // Starting at i + 1 compares each pair once and does not compare a title with itself.
        for (std::size_t j = i + 1; j < titles.size(); ++j)
            EXPECT_FALSE(titles[i].intersects(titles[j])) << i << " and " << j;
    }
}

} // namespace
