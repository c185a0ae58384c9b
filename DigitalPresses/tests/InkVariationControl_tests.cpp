/*
 * Checks how a variation chart is set up for up to three ink axes, from the step arithmetic up to
 * the complete control. The popups and the control share one settings model, which holds the
 * refined item, the channel of each axis and whether double strike is allowed. A change in the
 * model therefore reaches the widgets, and a channel chosen for one axis disappears from the
 * selectors of the others. The later tests take their channels from a real strategy, whose
 * multicolour channel must not be offered.
 */
#include "DigitalPresses/InkVariationControl.h"

#include "WizardParts/tests/RefinementFixture.h"

#include "Models/VariationChartSettings.h"
#include "View/TranslatedTexts.h"
#include "Widgets/RevertingLineEdit.h"

#include <boost/make_shared.hpp>

#include <QGridLayout>
#include <QLabel>

#include <gtest/gtest.h>

namespace {

// A count includes the entry for zero steps and is capped at 11, and a last step that overshoots
// the limit still counts. From 99 % by 2 % the first step passes 100 %, so the entries are 0 and 1
// and the count is 2. Double strike moves the limit to 200 %, more than ten steps fit, and the cap
// of 11 applies.
TEST(VariationSteps, CountTheStepsThatFitUpAndDown)
{
    // clang-format off
    const struct { int channel; int stepIndex; double start; bool doubleStrike; int up, down; } cases[] = {
        {-1, 3,  50.0,  false, 11, 11}, // no channel: 0 to 10 both ways
        {0,  3,  50.0,  false, 11, 11}, // 50 % by 2 %
        {0,  3,  99.0,  false, 2,  11}, // 99 % by 2 %: one step up
        {0,  3,  99.0,  true,  11, 11}, // double strike allows 200 %
        {0,  0,  100.0, false, 1,  11}, // 100 % by 0.5 %: no step up
        {0,  0,  100.0, true,  11, 11},
        {0,  9,  0.0,   false, 11, 1},  // 0 %: no step down
        {0,  9,  12.0,  false, 11, 4},  // 12 % by 5 %: the last step reaches below 0
        {0,  1,  98.0,  false, 3,  11}, // exactly two steps of 1 % fit up
    };
    // clang-format on
    for (const auto& c : cases) {
        // The step index stands for a percentage of index times 0.5 plus 0.5, so index 3 means 2 %
        // and index 9 means 5 %.
        const auto counts = variationStepCounts(c.channel, c.stepIndex, c.start, c.doubleStrike);
        EXPECT_EQ(counts.up, c.up) << c.start << " step " << c.stepIndex << " ds " << c.doubleStrike;
        EXPECT_EQ(counts.down, c.down) << c.start << " step " << c.stepIndex << " ds " << c.doubleStrike;
    }
}

TEST(NumStepsPopup, RefillsKeepingTheIndexWithinTheEntries)
{
    VariationChartSettingsModel model;
    NumStepsPopup box(nullptr, &model, 1);
    EXPECT_EQ(box.direction(), 1);
    // Eleven entries are 0 to 10 steps, so the index of an entry equals its number of steps. Only
    // the entry for one step has a singular text.
    box.setNumSteps(11);
    ASSERT_EQ(box.count(), 11);
    EXPECT_EQ(box.itemText(1), translateToQString("1 STEP"));
    EXPECT_EQ(box.itemText(0), translateToQString("%i STEPS").replace("%i", "0"));
    EXPECT_EQ(box.itemText(10), translateToQString("%i STEPS").replace("%i", "10"));
    box.setCurrentIndex(7);
    box.setNumSteps(3);
    // Index 7 no longer exists among three entries, so the last one, 2, is taken. Growing the list
    // again does not bring the 7 back.
    EXPECT_EQ(box.currentIndex(), 2);
    box.setNumSteps(11);
    EXPECT_EQ(box.currentIndex(), 2);
    box.setNumSteps(0);
    // Zero is accepted and leaves an empty popup without even the entry for no steps.
    EXPECT_EQ(box.count(), 0);
}

TEST(VariationChartSettingsModel, SignalsItemsAndDoubleStrikeChangesOnly)
{
    VariationChartSettingsModel model;
    std::vector<bool> seen;
    model.doubleStrikeChanged.connect([&](bool allow) { seen.push_back(allow); });
    for (bool allow : {false, true, true, false})
        model.setAllowDoubleStrike(allow);
    // Four calls, two signals: the first false equals the initial state and the second true
    // repeats the first, so both stay silent.
    EXPECT_EQ(seen, (std::vector<bool>{true, false}));
    int items = 0;
    model.itemChanged.connect([&](const auto&) { ++items; });
    model.setItem(nullptr);
    // Setting a null item is announced too, so listeners have to expect having no item.
    EXPECT_EQ(items, 1);
    // clang-format off
    const struct { int axis; int channel; int stored; } cases[] = {
        {1, 4, 4}, {2, 0, 0}, {3, -1, -1}, {0, 5, -1}, {4, 5, -1},
    };
    // clang-format on
    for (const auto& c : cases) {
        // Valid axes are 1 to 3. Writing to axis 0 or 4 is ignored, and reading them gives -1, the
        // same value as an axis without a channel.
        model.setChannel(c.axis, c.channel);
        EXPECT_EQ(model.channel(c.axis), c.stored) << c.axis;
    }
}

// Provides a strategy with its output inks, the index of the multicolour channel, and a spot
// colour with known values as the item of the settings model.
class InkVariationTest : public RefinementTest::RefinementModelTest
{
protected:
    void SetUp() override
    {
        RefinementTest::RefinementModelTest::SetUp();
        strategy = findStrategyByName("Switched Off");
        ASSERT_TRUE(strategy);
        wizard.setStrategy(strategy, false, nullptr, nullptr, nullptr);
        outputs = strategy->outputInks();
        // The inks do not come with a marked multicolour channel, so its index is found by
        // comparing them with the strategy's own set. It stays -1 when none matches, which the
        // assertion below catches.
        for (std::size_t i = 0; i < outputs.size(); ++i)
            if (strategy->inksForMC().count(outputs[i]))
                mc = int(i);
        ASSERT_GE(mc, 0);
        // Four outputs leave three selectable channels beside the multicolour one, so a channel
        // remains when two are taken by other axes.
        ASSERT_GE(outputs.size(), 4u);
        spot = boost::make_shared<InkRefinementModel>(&wizard, ink("Deep Red"), 0);
        std::vector<double> values(outputs.size(), 0.0);
        // The values rise by 0.1 per channel, so a value read from the wrong channel is noticed:
        // channel 1 has 0.2 and channel 2 has 0.3.
        for (std::size_t i = 0; i < values.size(); ++i)
            values[i] = 0.1 * double(i + 1);
        spot->solidModel()->setCurrentValues(ColorValues{values, false});
        model.setItem(spot);
    }
    // The output channels a popup offers, in order.
    static std::vector<int> offered(const ChannelSelectorPopup& popup)
    {
        // A popup reports only the channel of its current entry, so each entry is made current in
        // turn and the old index is restored afterwards. Signals are blocked meanwhile, and
        // unblocked only after restoring, so that listeners do not take this for a user's choice.
        std::vector<int> out;
        auto& editable = const_cast<ChannelSelectorPopup&>(popup);
        const int current = editable.currentIndex();
        for (int i = 0; i < popup.count(); ++i) {
            editable.blockSignals(true);
            editable.setCurrentIndex(i);
            out.push_back(editable.channel());
        }
        editable.setCurrentIndex(current);
        editable.blockSignals(false);
        return out;
    }
    // The expected content of a selector in ascending order: everything except the multicolour
    // channel and the channels named by the caller.
    std::vector<int> outputChannelsBut(std::set<int> skipped) const
    {
        std::vector<int> out;
        for (int i = 0; i < int(outputs.size()); ++i)
            if (i != mc && !skipped.count(i))
                out.push_back(i);
        return out;
    }

    // Declared before the spot colour, which keeps its address. Members are destroyed in reverse
    // order, so the wizard model goes last.
    RefinementTest::TestWizardModel wizard;
    StrategyModelPtr strategy;
    std::vector<InkModelPtr> outputs;
    int mc = -1;
    boost::shared_ptr<InkRefinementModel> spot;
    VariationChartSettingsModel model;
};

TEST_F(InkVariationTest, SelectorOffersChannelsOutsideMulticolourAndOtherAxes)
{
    // Before it is filled, a selector holds just the entry for no channel, which reads as -1.
    ChannelSelectorPopup popup(nullptr, &model, 2);
    ASSERT_EQ(popup.count(), 1);
    EXPECT_EQ(popup.itemText(0), translateToQString("<NONE>"));
    EXPECT_EQ(popup.channel(), -1);
    std::vector<int> selected;
    popup.channelSelected.connect([&](int c) { selected.push_back(c); });

    const int first = outputChannelsBut({}).front();
    const int second = outputChannelsBut({}).at(1);
    model.setChannel(1, first);
    // Filled without the entry for no channel. The channel held by axis 1 is missing, and the
    // first remaining one becomes current and is signalled.
    popup.populate(false);
    auto expected = outputChannelsBut({first});
    EXPECT_EQ(offered(popup), expected);
    EXPECT_EQ(popup.itemText(0).toStdString(), outputs[std::size_t(expected.front())]->name());
    // The first entry became current, replacing "<NONE>".
    EXPECT_EQ(selected, (std::vector<int>{expected.front()}));
    EXPECT_EQ(popup.channel(), expected.front());

    // Another axis takes the channel: refilling drops it and moves on.
    popup.selectChannel(second);
    selected.clear();
    model.setChannel(3, second);
    // This time the entry for no channel is wanted, so -1 leads the expected list. The selected
    // channel now belongs to axis 3, and the selection falls back to that first entry with a
    // single signal.
    popup.populate(true);
    expected = outputChannelsBut({first, second});
    expected.insert(expected.begin(), -1);
    EXPECT_EQ(offered(popup), expected);
    EXPECT_EQ(selected, (std::vector<int>{-1}));

    // Selecting a channel it does not offer leaves the selection alone.
    popup.selectChannel(expected.back());
    // The multicolour channel is not in the list, so the request is ignored instead of clearing
    // the selection.
    popup.selectChannel(mc);
    EXPECT_EQ(popup.channel(), expected.back());

    selected.clear();
    popup.reset();
    EXPECT_EQ(popup.count(), 1);
    EXPECT_EQ(selected, (std::vector<int>{-1}));
    popup.reset();
    EXPECT_EQ(selected.size(), 1u) << "a popup that only shows <NONE> emits nothing";
}

TEST_F(InkVariationTest, ControlIsBuiltWithNamedWidgetsAndHiddenRows)
{
    InkVariationControl control(nullptr, &model, 2);
    EXPECT_EQ(control.selector()->objectName().toStdString(), "INK 2, INK COMBOBOX");
    EXPECT_EQ(control.startAtBox()->objectName().toStdString(), "INK 2, START AT SPINBOX");
    EXPECT_EQ(control.stepBox()->objectName().toStdString(), "INK 2, STEP COMBOBOX");
    EXPECT_EQ(control.upBox()->objectName().toStdString(), "INK 2, UP COMBOBOX");
    EXPECT_EQ(control.downBox()->objectName().toStdString(), "INK 2, DOWN COMBOBOX");
    ASSERT_EQ(control.stepBox()->count(), 10);
    EXPECT_EQ(control.stepBox()->itemText(0).toStdString(), "0.5 %");
    EXPECT_EQ(control.stepBox()->itemText(9).toStdString(), "5.0 %");
    EXPECT_DOUBLE_EQ(control.startAtBox()->maximum(), 100.0);
    EXPECT_DOUBLE_EQ(control.startAtBox()->singleStep(), 0.5);
    // The rows exist from the start but stay hidden until the axis is active.
    EXPECT_EQ(control.stepRows().size(), 7u);
    for (QWidget* row : control.stepRows())
        EXPECT_TRUE(row->isHidden());
    EXPECT_TRUE(control.startAtBox()->isHidden());
    auto* grid = qobject_cast<QGridLayout*>(control.layout());
    ASSERT_TRUE(grid);
    EXPECT_EQ(grid->verticalSpacing(), 0);
    EXPECT_EQ(grid->contentsMargins(), QMargins(6, 6, 8, 8));
    EXPECT_EQ(control.upBox()->count(), 11);

    model.setAllowDoubleStrike(true);
    // Raising the limit in the model is enough; the control listens and adjusts its own range.
    EXPECT_DOUBLE_EQ(control.startAtBox()->maximum(), 200.0);
}

TEST_F(InkVariationTest, SettingsRoundTripWithTheConversionsStartValue)
{
    InkVariationControl control(nullptr, &model, 1);
    const int channel = outputChannelsBut({}).at(1);
    // clang-format off
    const struct { double stepPercent; int stepIndex; } cases[] = {
        {7.5, 9}, // beyond the last entry: 5.0 %
        {0.4, 0}, // truncates to 0.5 %
        {2.0, 3},
    };
    // clang-format on
    for (const auto& c : cases) {
        // All three cases reuse one control, so nothing from the previous settings may remain. The
        // step is matched to the list from 0.5 % to 5.0 %: 7.5 ends at index 9 and is written back
        // as 5.0, while 0.4 ends at index 0 and is written back as 0.5.
        VariationChartSettings settings;
        settings.Ink1Settings.ChannelIndex = channel;
        // Deliberately unlike the item's value for this channel, so the check below can tell which
        // of the two was written.
        settings.Ink1Settings.StartAtPercent = 77.0;
        settings.Ink1Settings.StepPercent = c.stepPercent;
        settings.Ink1Settings.NumStepsUp = 2;
        settings.Ink1Settings.NumStepsDown = 1;
        control.setSettings(settings, true);
        EXPECT_TRUE(control.isActive());
        EXPECT_FALSE(control.stepRows().front()->isHidden());
        EXPECT_EQ(control.stepBox()->currentIndex(), c.stepIndex) << c.stepPercent;
        EXPECT_EQ(model.channel(1), channel);

        VariationChartSettings written;
        control.writeTo(written);
        EXPECT_EQ(written.Ink1Settings.ChannelIndex, channel);
        // The start value is the conversion's new value, not the stored one.
        EXPECT_NEAR(written.Ink1Settings.StartAtPercent,
                    spot->solidModel()->values(2).values[std::size_t(channel)] * 100.0, 1e-9);
        EXPECT_DOUBLE_EQ(written.Ink1Settings.StepPercent, c.stepIndex * 0.5 + 0.5);
        EXPECT_EQ(written.Ink1Settings.NumStepsUp, 2);
        EXPECT_EQ(written.Ink1Settings.NumStepsDown, 1);
    }

    // An active axis without a channel takes channel 0 when the selector offers it.
    VariationChartSettings none;
    none.Ink1Settings.ChannelIndex = -1;
    control.setSettings(none, true);
    // When the multicolour channel is itself channel 0, the selector does not offer it and there
    // is nothing to check.
    if (mc != 0)
        EXPECT_EQ(control.selector()->channel(), 0);
    // Deactivating hides the rows again, after the same control has been active.
    control.setSettings(none, false);
    EXPECT_FALSE(control.isActive());
    EXPECT_TRUE(control.stepRows().front()->isHidden());
}

TEST_F(InkVariationTest, ChoosingAChannelTakesItsValueAndSignals)
{
    InkVariationControl control(nullptr, &model, 3);
    int changes = 0;
    std::vector<int> channels;
    control.changed.connect([&] { ++changes; });
    control.channelChanged.connect([&](int c) { channels.push_back(c); });
    // The selector has to be filled first, because selecting a channel it does not offer has no
    // effect.
    control.selector()->populate(true);
    const int channel = outputChannelsBut({}).back();
    control.selector()->selectChannel(channel);
    EXPECT_EQ(channels.back(), channel);
    EXPECT_EQ(model.channel(3), channel);
    EXPECT_GT(changes, 0);
    // The tolerance of 0.05 allows the box to round the percentage to one decimal.
    EXPECT_NEAR(control.startAtBox()->value(), spot->solidModel()->values(2).values[std::size_t(channel)] * 100.0,
                0.05);

    // A new value of the conversion reaches the control with the next item.
    auto values = spot->solidModel()->values(2).values;
    values[std::size_t(channel)] = 0.995;
    spot->solidModel()->setCurrentValues(ColorValues{values, false});
    // It is the same object as before, yet setting it again makes the control read the changed
    // value: 0.995 becomes 99.5 %.
    model.setItem(spot);
    EXPECT_NEAR(control.startAtBox()->value(), 99.5, 0.05);
    // Index 3 is 2 %. From 99.5 % the first step already passes 100 %, which leaves the entries 0
    // and 1. With double strike the limit is 200 %, and the popup is refilled up to its cap of 11.
    control.stepBox()->setCurrentIndex(3);
    EXPECT_EQ(control.upBox()->count(), 2);
    model.setAllowDoubleStrike(true);
    EXPECT_EQ(control.upBox()->count(), 11);
}

} // namespace
