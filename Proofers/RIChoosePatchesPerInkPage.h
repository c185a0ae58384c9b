// The refine-inks form of the chart-size page: patches per ink and whether
// the chart fills its page.
// Keeps its choices in the run's data and task record, and restores them
// when a recorded run is replayed.
#pragma once

#include "WizardParts/SelectNumPatchesPerInkPage.h"

class RIRun;

class RIChoosePatchesPerInkPage : public SelectNumPatchesPerInkPage
{
public:
    explicit RIChoosePatchesPerInkPage(RIRun* run);

    void initializePage() override;
    bool validatePage() override;
    void storeInRecord() override;
    bool autoAdvanceOnResume() override;
    void onShown() override;
    boost::shared_ptr<PrintDeviceInfo> printDevice() override;
    int inkCount() override;
    void fillPageChanged(bool fill) override;

private:
    RIRun* m_run;
};
