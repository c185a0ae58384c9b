// The refine-inks form of the out-of-gamut page: which of the unreachable
// spot colours are refined anyway.
// Keeps its choices in the run's data and task record, and restores them
// when a recorded run is replayed.
#pragma once

#include "WizardParts/SelectOutOfGamutColorsPage.h"

class RIRun;

class RISelectOutOfGamutColorsPage : public SelectOutOfGamutColorsPage
{
public:
    explicit RISelectOutOfGamutColorsPage(RIRun* run);

    void initializePage() override;
    bool validatePage() override;
    void storeInRecord() override;
    bool autoAdvanceOnResume() override;
    void onShown() override;
    void storeCheckedColors(const std::vector<boost::shared_ptr<InkModel>>& inks) override;
    void setItemChecked(const boost::shared_ptr<ItemModel>& item, bool checked) override;

private:
    RIRun* m_run;
};
