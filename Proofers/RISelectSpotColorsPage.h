// The refine-inks form of the inks page: the spot colours to refine, each
// with its refinement entry, and which of them the proofer cannot reach.
// Keeps its choices in the run's data and task record, and restores them
// when a recorded run is replayed.
#pragma once

#include "WizardParts/SelectInksPage.h"

class ProgressQObject;
class RIWizard;

class RISelectSpotColorsPage : public SelectInksPage
{
public:
    explicit RISelectSpotColorsPage(RIWizard* wizard);

    void initializePage() override;
    bool validatePage() override;
    void storeInRecord() override;
    bool autoAdvanceOnResume() override;
    void onShown() override {}
    void customizeInkSelector(ColorObjectsSelectorDialog* dialog) override;

private:
    RIWizard* m_wizard;
};

// The inks whose refinement entry reports them out of gamut, in order;
// reports progress after each ink.
SelectInksPage::InkList findOutOfGamutInks(RIWizard* wizard, SelectInksPage::InkList inks, ProgressQObject* progress);
