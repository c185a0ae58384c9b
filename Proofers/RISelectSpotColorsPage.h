// The refine-inks form of the inks page: the spot colours to refine, each
// with its refinement entry, and which of them the proofer cannot reach.
// Keeps its choices in the run's data and task record, and restores them
// when a recorded run is replayed.
#pragma once

#include "WizardParts/SelectInksPage.h"

class ProgressQObject;
class RIRun;

class RISelectSpotColorsPage : public SelectInksPage
{
public:
    explicit RISelectSpotColorsPage(RIRun* run);

    void initializePage() override;
    bool validatePage() override;
    void storeInRecord() override;
    bool autoAdvanceOnResume() override;
    void onShown() override {}
    void customizeInkSelector(ColorObjectsSelectorDialog* dialog) override;

private:
    RIRun* m_run;
};

// The inks whose refinement entry reports them out of gamut, in order;
// reports progress after each ink.
SelectInksPage::InkList findOutOfGamutInks(RIRun* run, SelectInksPage::InkList inks, ProgressQObject* progress);
