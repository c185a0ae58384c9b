// The refine-inks wizard's own result page, on the iteration result page
// the refining wizards share.
#pragma once

#include "WizardParts/InksIterationResults.h"

#include <QString>

#include <vector>

class QAbstractButton;
class RIRun;

// The refine-inks wizard's page after the measure pages of an iteration.
class RIResultPage : public InksIterationResultPage
{
public:
    explicit RIResultPage(RIRun* run);

    void initializePage() override;
    bool validatePage() override;
    void storeInRecord() override;
    bool autoAdvanceOnResume() override;
    void onShown() override;

    void setCustomButton(bool visible, const QString& text) override;
    QAbstractButton* customButton() override;
    bool generateRefinements(int patchCount) override;
    // Always the measured chart: the measure pages read the simulated
    // instrument themselves when it is chosen.
    void measuredSamples(int patchCount, std::vector<double>& samples) override;

private:
    RIRun* m_run;
};
