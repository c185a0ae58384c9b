#include "DigitalPresses/RSCRefineSpotColorsModel.h"

#include "DigitalPresses/tests/PressSessionFixture.h"
#include "DigitalPresses/tests/RefineTaskFixture.h"

#include "IncompleteWork/RefineSpotColorsRecord.h"
#include "Imported/HueKernelShared/Cgats.h"
#include "Models/InkModel.h"
#include "Models/PrintDeviceInfo.h"
#include "Models/StrategyModel.h"
#include "WizardParts/InkRefinementModel.h"
#include "WizardParts/InksRefinement.h"

#include <gtest/gtest.h>

namespace {

using namespace PressSessionsTest;

class RSCModelTest : public SessionTest
{
protected:
    static InkModelPtr spot(const std::string& name)
    {
        auto found = findInk("Spot", name);
        EXPECT_TRUE(found) << name;
        return found;
    }
    // A solid item of the ink whose new values are given.
    void addItem(RSCRefineSpotColorsModel& model, const InkModelPtr& ink, const std::vector<double>& values)
    {
        auto item = boost::make_shared<InkRefinementModel>(&model, ink, 0);
        item->solidModel()->setCurrentValues(ColorValues{values, false});
        model.setInkData(ink, item);
        model.selectedInks().push_back(ink);
    }
};

TEST_F(RSCModelTest, NewModelHasItsDefaults)
{
    RSCRefineSpotColorsModel model;
    EXPECT_FALSE(model.pressConfiguration());
    EXPECT_EQ(model.cycle(), 0);
    EXPECT_EQ(model.refiningMethod(), Manual);
    EXPECT_TRUE(model.cycleSpotColors().empty());
    EXPECT_EQ(model.currentSpotColorIndex(), 0);
    EXPECT_EQ(model.combinedPreviewPageIndex(), -1);
    EXPECT_EQ(model.startFlags(), 0);
    EXPECT_TRUE(model.printTargetOption());
    EXPECT_FALSE(model.resumeRecord());
    EXPECT_FALSE(model.useInlineSpectro());
    EXPECT_FALSE(model.useDummyMeasurementsForInline());
    EXPECT_FALSE(model.inlineSession());
    EXPECT_FALSE(model.inlineSessionLock());
    // clang-format off
    const struct { int value; int expected; } enums[] = {
        {Visual, 0}, {MeasureSample, 1}, {Automatic, 2}, {Manual, 3},
        {SpotColorsGiven, 1}, {StrategyGiven, 2}, {Resumed, 4},
    };
    // clang-format on
    for (const auto& e : enums)
        EXPECT_EQ(e.value, e.expected);
}

TEST_F(RSCModelTest, CurrentSpotColorIsEmptyOutsideTheList)
{
    RSCRefineSpotColorsModel model;
    model.setCurrentSpotColorIndex(0);
    EXPECT_FALSE(model.currentSpotColor());
    model.setCycleSpotColors({spot("Deep Red"), spot("Leaf")});
    // clang-format off
    const struct { int index; const char* ink; } cases[] = {
        {-1, nullptr}, {0, "Deep Red"}, {1, "Leaf"}, {2, nullptr},
    };
    // clang-format on
    for (const auto& c : cases) {
        model.setCurrentSpotColorIndex(c.index);
        const auto ink = model.currentSpotColor();
        if (c.ink)
            EXPECT_EQ(ink ? ink->inkName() : "", c.ink) << c.index;
        else
            EXPECT_FALSE(ink) << c.index;
    }
}

TEST_F(RSCModelTest, EmptyMeasurementListForgetsTheIteration)
{
    RSCRefineSpotColorsModel model;
    const auto sheet = boost::make_shared<TCgats>(TCgats::FromText(kMeasurements));
    model.setIterationMeasurements(2, {sheet});
    EXPECT_EQ(model.iterationMeasurements(2).size(), 1u);
    EXPECT_TRUE(model.iterationMeasurements(1).empty());
    model.setIterationMeasurements(2, {});
    EXPECT_TRUE(model.iterationMeasurements(2).empty());
}

TEST_F(RSCModelTest, ResumeRecordAddsTheResumedFlag)
{
    RSCRefineSpotColorsModel model;
    model.setStartFlags(StrategyGiven);
    model.setResumeRecord(nullptr);
    EXPECT_EQ(model.startFlags(), StrategyGiven | Resumed);
}

TEST_F(RSCModelTest, DeviceInfoComesFromTheConfiguration)
{
    RSCRefineSpotColorsModel model;
    model.setPressConfiguration(configuration("WS-1", 1));
    const auto info = model.printDeviceInfo();
    ASSERT_TRUE(info);
    const auto expected = makePrintDeviceInfo(configuration("WS-1", 1));
    EXPECT_EQ(info->printWidth(), expected->printWidth());
    EXPECT_EQ(info->printHeight(), expected->printHeight());
}

TEST_F(RSCModelTest, ReplacedSessionClosesUnlessASavedAutomaticTaskWaitsOnIt)
{
    // clang-format off
    const struct { const char* name; int task; bool sameKey; bool closed; } cases[] = {
        {"no task", 0, false, true},
        {"manual task", 1, false, true},
        {"automatic task of the session", 2, true, false},
        {"automatic task of another session", 2, false, true},
    };
    // clang-format on
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        incompleteWorkModel()->removeRefineSpotColorsRecord(configuration("WS-1", 1));
        RSCRefineSpotColorsModel model;
        model.setPressConfiguration(configuration("WS-1", 1));
        const auto old = waitingSession();
        if (c.task)
            RefineTaskTest::storeRefineTask(configuration("WS-1", 1),
                                            c.task == 2 ? (c.sameKey ? old->sessionKey() : "4000000000") : "");
        model.setInlineSession(old);
        // Setting the held session again ends nothing.
        model.setInlineSession(old);
        EXPECT_EQ(old->state(), InlineMeasurementSessionModel::Waiting);
        model.setInlineSession(nullptr);
        EXPECT_FALSE(model.inlineSession());
        EXPECT_EQ(old->state() == InlineMeasurementSessionModel::CancelledByUser, c.closed);
        inlineMeasurementSessionSignal().removeSession(old);
    }
}

TEST_F(RSCModelTest, AppliesOnlyConversionsWithAnOptionAndSavesTheStrategy)
{
    const auto strategy = findStrategyByName("Offset to Proof");
    ASSERT_TRUE(strategy);
    RSCRefineSpotColorsModel model;
    model.setStrategy(strategy, false, nullptr, nullptr, nullptr);
    addItem(model, spot("Deep Red"), {0.1, 0.2, 0.3, 0.4});
    addItem(model, spot("Leaf"), {0.5, 0.5, 0.5, 0.5});
    model.commitNewValues({spot("Deep Red")}, RefineSolidModel::AutomaticCycleOption);
    const auto deepRed = model.inkData(spot("Deep Red"))->solidModel();
    EXPECT_EQ(deepRed->conversionOption(), RefineSolidModel::AutomaticCycleOption);
    EXPECT_EQ(deepRed->values(1).values, (std::vector<double>{0.1, 0.2, 0.3, 0.4}));
    EXPECT_TRUE(deepRed->measuredLab().unset);
    EXPECT_FALSE(model.inkData(spot("Leaf"))->solidModel()->isModified());

    const auto file = m_dir / "cms" / "strategies" / "Offset to Proof.ini";
    fs::remove(file);
    model.applyRefinedConversions();
    EXPECT_TRUE(fs::exists(file));
    const int index = strategy->exceptionInkIndex(spot("Deep Red"));
    ASSERT_GE(index, 0);
    std::vector<double> values(std::size_t(strategy->exceptionValueCount()), -1.0);
    ASSERT_TRUE(strategy->exceptionValues(index, values.data(), nullptr));
    for (std::size_t i = 0; i < 4 && i < values.size(); ++i)
        EXPECT_NEAR(values[i], 0.1 * double(i + 1), 1e-6);
    EXPECT_LT(strategy->exceptionInkIndex(spot("Leaf")), 0);
}

TEST_F(RSCModelTest, AppliesNothingButStillSavesWithoutSelectedInks)
{
    const auto strategy = findStrategyByName("Offset to Proof");
    ASSERT_TRUE(strategy);
    RSCRefineSpotColorsModel model;
    model.setStrategy(strategy, false, nullptr, nullptr, nullptr);
    model.selectedInks().clear();
    const int before = strategy->numExceptions();
    const auto file = m_dir / "cms" / "strategies" / "Offset to Proof.ini";
    fs::remove(file);
    model.applyRefinedConversions();
    EXPECT_TRUE(fs::exists(file));
    EXPECT_EQ(strategy->numExceptions(), before);
}

} // namespace
