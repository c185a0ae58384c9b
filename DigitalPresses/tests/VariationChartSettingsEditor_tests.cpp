#include "DigitalPresses/VariationChartSettingsEditor.h"

#include "DigitalPresses/InkVariationControl.h"

#include "WizardParts/tests/RefinementFixture.h"

#include "Models/PrintDeviceInfo.h"
#include "Models/VariationChartSettings.h"
#include "View/TranslatedTexts.h"
#include "Widgets/ColorValueWidget.h"
#include "Widgets/WarningWidget.h"

#include <boost/make_shared.hpp>

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>

#include <gtest/gtest.h>

namespace {

TEST(DefaultInkVariation, FourStepsShiftedTowardTheRoom)
{
    // clang-format off
    const struct { double v; int up, down; } cases[] = {
        {50.0,  2, 2},
        {1.0,   3, 1},
        {100.0, 0, 4},
        {0.0,   4, 0},
        {99.0,  1, 3},
        {3.0,   2, 2},
    };
    // clang-format on
    for (const auto& c : cases) {
        const InkVariationSettings axis = defaultInkVariationSettings(1, 5, c.v);
        EXPECT_EQ(axis.ChannelIndex, 5);
        EXPECT_DOUBLE_EQ(axis.StartAtPercent, c.v);
        EXPECT_DOUBLE_EQ(axis.StepPercent, 2.0);
        EXPECT_EQ(axis.NumStepsUp, c.up) << c.v;
        EXPECT_EQ(axis.NumStepsDown, c.down) << c.v;
    }
}

// A wizard whose press accepts values over 100 % or not.
class PressWizardModel : public InksRefinementWizardModel
{
public:
    bool doubleStrike = false;
    boost::shared_ptr<PrintDeviceInfo> printDeviceInfo() override
    {
        return makeDummyPrintDeviceInfo(330.0, 480.0, doubleStrike);
    }
};

class VariationEditorTest : public RefinementTest::RefinementModelTest
{
protected:
    void SetUp() override
    {
        RefinementTest::RefinementModelTest::SetUp();
        strategy = findStrategyByName("Switched Off");
        ASSERT_TRUE(strategy);
        wizard.setStrategy(strategy, false, nullptr, nullptr, nullptr);
        const auto outputs = strategy->outputInks();
        for (std::size_t i = 0; i < outputs.size(); ++i)
            (strategy->inksForMC().count(outputs[i]) ? mc : free).push_back(int(i));
        ASSERT_EQ(mc.size(), 1u);
        ASSERT_GE(free.size(), 4u);
    }
    // A conversion whose previous values are the given ones on the free
    // channels, in order, 0 elsewhere.
    boost::shared_ptr<InkRefinementModel> conversion(const std::vector<double>& onFree)
    {
        std::vector<double> values(strategy->outputInks().size(), 0.0);
        for (std::size_t k = 0; k < onFree.size(); ++k)
            values[std::size_t(free[k])] = onFree[k];
        auto made = boost::make_shared<InkRefinementModel>(&wizard, ink("Deep Red"), 0);
        made->solidModel()->setCurrentValues(ColorValues{values, false});
        made->solidModel()->applyCurrentValues(RefineSolidModel::NoOption, ColorValues{});
        return made;
    }

    PressWizardModel wizard;
    StrategyModelPtr strategy;
    std::vector<int> mc, free;
};

TEST_F(VariationEditorTest, ProposesAxesFromThePreviousValues)
{
    // clang-format off
    const struct {
        std::vector<double> values;
        int numInks;
        std::vector<int> axes; // free-channel positions
        std::vector<std::pair<int, int>> steps; // up, down
    } cases[] = {
        {{1.0, 0.0, 0.0},      1, {0},    {{0, 4}}},
        {{0.0, 0.3, 0.6},      2, {1, 2}, {{2, 2}, {2, 2}}},
        {{0.2, 0.3, 0.4, 0.5}, 3, {0, 1, 2}, {{2, 2}, {2, 2}, {2, 2}}},
    };
    // clang-format on
    for (const auto& c : cases) {
        VariationChartSettingsEditor editor(nullptr);
        int changes = 0;
        editor.changed.connect([&] { ++changes; });
        editor.setItem(conversion(c.values));
        EXPECT_EQ(changes, 1) << "only the end of setItem tells the page";
        const VariationChartSettings settings = editor.settings();
        EXPECT_EQ(settings.NumInks, c.numInks);
        EXPECT_EQ(editor.numInks(), c.numInks);
        for (std::size_t k = 0; k < c.axes.size(); ++k) {
            const auto& axis = settings.axis(int(k) + 1);
            EXPECT_EQ(axis.ChannelIndex, free[std::size_t(c.axes[k])]) << k;
            EXPECT_EQ(axis.NumStepsUp, c.steps[k].first) << k;
            EXPECT_EQ(axis.NumStepsDown, c.steps[k].second) << k;
            EXPECT_NEAR(axis.StartAtPercent, c.values[std::size_t(c.axes[k])] * 100.0, 0.05);
        }
        for (int k = c.numInks + 1; k <= 3; ++k)
            EXPECT_FALSE(editor.axis(k)->isActive()) << k;
        // The multicolour channel's row is hidden.
        ASSERT_TRUE(editor.valuesWidget());
        EXPECT_TRUE(editor.valuesWidget()->valueLabels()[std::size_t(mc[0])]->isHidden());
    }
}

TEST_F(VariationEditorTest, OffersDoubleStrikeOnlyOnPressesThatPrintIt)
{
    // clang-format off
    const struct { bool pressAccepts; bool shown; bool checked; const char* warning; } cases[] = {
        {true,  true,  true,  nullptr},
        {false, false, false, "VALUES OVER 100% USED"},
    };
    // clang-format on
    for (const auto& c : cases) {
        wizard.doubleStrike = c.pressAccepts;
        VariationChartSettingsEditor editor(nullptr);
        editor.setItem(conversion({1.05, 0.2}));
        EXPECT_EQ(!editor.doubleStrikeBox()->isHidden(), c.shown);
        EXPECT_EQ(editor.doubleStrikeBox()->isChecked(), c.checked);
        EXPECT_EQ(editor.model()->allowsDoubleStrike(), c.checked);
        EXPECT_EQ(editor.settings().AllowDoubleStrike, c.checked);
        EXPECT_EQ(editor.warning()->label()->text(), c.warning ? translateToQString(c.warning) : QString());
    }
    // A used multicolour channel wins over double strike.
    wizard.doubleStrike = false;
    VariationChartSettingsEditor editor(nullptr);
    auto spot = conversion({1.05});
    auto values = spot->solidModel()->values(1).values;
    values[std::size_t(mc[0])] = 0.2;
    spot->solidModel()->setCurrentValues(ColorValues{values, false});
    spot->solidModel()->applyCurrentValues(RefineSolidModel::NoOption, ColorValues{});
    editor.setItem(spot);
    EXPECT_EQ(editor.warning()->label()->text(), translateToQString("VALUES DO NOT MATCH INK SET"));
}

TEST_F(VariationEditorTest, AxesFollowTheChannelsOfThePreviousOnes)
{
    VariationChartSettingsEditor editor(nullptr);
    editor.setItem(conversion({0.0, 0.3, 0.6}));
    ASSERT_EQ(editor.numInks(), 2);
    EXPECT_TRUE(editor.axis(3)->selector()->isEnabled());
    EXPECT_TRUE(editor.alignmentRow()->isHidden());
    int changes = 0;
    editor.changed.connect([&] { ++changes; });

    // A third channel shows the alignment row instead of the bottom line.
    editor.axis(3)->selector()->populate(true);
    editor.axis(3)->selector()->setCurrentIndex(1);
    EXPECT_EQ(editor.numInks(), 3);
    EXPECT_FALSE(editor.alignmentRow()->isHidden());
    EXPECT_TRUE(editor.bottomSeparator()->isHidden());
    EXPECT_FALSE(editor.axis(2)->isNoneAllowed());
    EXPECT_GT(changes, 0);

    // Back to two, then clearing axis 2 leaves one axis.
    editor.axis(3)->selector()->setCurrentIndex(0);
    EXPECT_EQ(editor.numInks(), 2);
    EXPECT_TRUE(editor.axis(2)->isNoneAllowed());
    editor.axis(2)->selector()->setCurrentIndex(0);
    EXPECT_EQ(editor.axis(2)->selector()->channel(), -1);
    EXPECT_FALSE(editor.axis(3)->selector()->isEnabled());
    EXPECT_EQ(editor.axis(3)->selector()->count(), 1);
    EXPECT_TRUE(editor.axis(2)->stepRows().front()->isHidden());
    EXPECT_EQ(editor.settings().NumInks, 1);

    editor.alignmentBox()->setCurrentIndex(1);
    EXPECT_TRUE(editor.model()->isVertical());
    EXPECT_EQ(editor.settings().GridAlignment, 1);
}

TEST_F(VariationEditorTest, StoredSettingsReplaceTheDefaults)
{
    VariationChartSettingsEditor editor(nullptr);
    editor.setItem(conversion({0.5, 0.5}));
    VariationChartSettings stored;
    stored.NumInks = 1;
    stored.PatchSize = 2;
    stored.GridAlignment = 7; // not a valid alignment: the box keeps its entry
    stored.Ink1Settings.ChannelIndex = free[1];
    stored.Ink1Settings.StepPercent = 1.0;
    stored.Ink1Settings.NumStepsUp = 3;
    stored.Ink1Settings.NumStepsDown = 0;
    editor.setSettings(stored);
    const VariationChartSettings settings = editor.settings();
    EXPECT_EQ(settings.NumInks, 1);
    EXPECT_EQ(settings.PatchSize, 2);
    EXPECT_EQ(settings.GridAlignment, 0);
    EXPECT_EQ(settings.Ink1Settings.ChannelIndex, free[1]);
    EXPECT_DOUBLE_EQ(settings.Ink1Settings.StepPercent, 1.0);
    EXPECT_EQ(settings.Ink1Settings.NumStepsUp, 3);
    EXPECT_EQ(settings.Ink1Settings.NumStepsDown, 0);
    EXPECT_FALSE(editor.axis(2)->isActive());

    // Without a conversion the values widget goes and the rest stays.
    editor.setItem(nullptr);
    EXPECT_FALSE(editor.valuesWidget());
    EXPECT_EQ(editor.settings().PatchSize, 2);
}

} // namespace
