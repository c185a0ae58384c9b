// A refine-spot-colours wizard over the press fixture: press configuration
// WS-1 with the "Offset to Proof" strategy and its pages set up, and the
// ways the page tests give it spot colours.
#pragma once

#include "DigitalPresses/DigitalPressRefineSpotColorsWizard.h"
#include "DigitalPresses/RSCRefineSpotColorsModel.h"
#include "DigitalPresses/tests/PressSessionFixture.h"

#include "Models/InkModel.h"
#include "Models/StrategyModel.h"
#include "Models/StrategiesModel.h"
#include "Models/VariationChartSettings.h"
#include "WizardParts/InkRefinementModel.h"
#include "WizardParts/InksRefinement.h"

#include <boost/make_shared.hpp>

#include <memory>
#include <vector>

namespace PressSessionsTest {

class RefineWizardTest : public SessionTest
{
protected:
    void TearDown() override
    {
        wizard.reset();
        SessionTest::TearDown();
    }
    // The wizard for configuration cms of WS-1, started with the inks.
    void makeWizard(int cms = 1, const std::vector<boost::shared_ptr<InkModel>>& inks = {})
    {
        strategy = findStrategyByName("Offset to Proof");
        ASSERT_TRUE(strategy);
        wizard =
            std::make_unique<DigitalPressRefineSpotColorsWizard>(nullptr, configuration("WS-1", cms), strategy, inks);
        wizard->setUpRefineSpotColorsPages();
        data = wizard->wizardData();
    }
    // The wizard of configuration 2 started with Deep Red and Leaf, which
    // the strategy then has no exceptions for.
    void makeWizardForTwoSpotColors()
    {
        strategy = findStrategyByName("Offset to Proof");
        ASSERT_TRUE(strategy);
        inks = {findInk("Spot", "Deep Red"), findInk("Spot", "Leaf")};
        ASSERT_TRUE(inks[0] && inks[1]);
        for (const auto& ink : inks)
            if (const int index = strategy->exceptionInkIndex(ink); index >= 0)
                strategy->removeException(index);
        makeWizard(2, inks);
    }
    // Variation chart settings over axes inks: the first by 10, the second
    // by 20 per step, steps steps each way.
    static boost::shared_ptr<VariationChartSettings> variationSettings(int axes, int steps)
    {
        auto settings = boost::make_shared<VariationChartSettings>();
        settings->NumInks = axes;
        settings->Ink1Settings = {0, 10.0, 1.0, steps, steps};
        settings->Ink2Settings = {1, 20.0, 1.0, steps, steps};
        return settings;
    }
    // The cycle's spot colours, of the "Spot" book; each gets an entry at
    // 10, 20, 30 and 40 % with two-axis variation settings of the steps
    // unless withEntries is false.
    void chooseCycleSpotColors(const std::vector<const char*>& names, int steps, bool withEntries = true)
    {
        InksRefinementWizardModel::InkList chosen;
        for (const char* name : names) {
            const auto ink = findInk("Spot", name);
            ASSERT_TRUE(ink) << name;
            if (withEntries) {
                auto item =
                    boost::make_shared<InkRefinementModel>(data.get(), ink, std::vector<double>{0.1, 0.2, 0.3, 0.4});
                item->solidModel()->setVariationSettings(variationSettings(2, steps));
                data->setInkData(ink, item);
            }
            chosen.push_back(ink);
        }
        data->setCycleSpotColors(chosen);
    }

    StrategyModelPtr strategy;
    std::vector<boost::shared_ptr<InkModel>> inks;
    std::unique_ptr<DigitalPressRefineSpotColorsWizard> wizard;
    boost::shared_ptr<RSCRefineSpotColorsModel> data;
};

} // namespace PressSessionsTest
