// The refine-inks form of the strategy page: the strategy whose inks are
// refined, with the notes on mapped and excluded inks.
// Keeps its choices in the run's data and task record, and restores them
// when a recorded run is replayed.
#pragma once

#include "WizardParts/SelectStrategyPage.h"

class RIRun;

class RISelectStrategyAndInkSetPage : public SelectStrategyPage
{
public:
    explicit RISelectStrategyAndInkSetPage(RIRun* run);
    ~RISelectStrategyAndInkSetPage() override;

    void initializePage() override;
    bool validatePage() override;
    void storeInRecord() override;
    bool autoAdvanceOnResume() override;
    void onShown() override {}
    boost::shared_ptr<ColorObjectModel> currentStrategy() const;

private:
    RIRun* m_run;
    boost::shared_ptr<ColorObjectModel> m_previousStrategy;
};
