// The result of one measured test-chart iteration of the automatic method:
// the shared iteration page with the cycle in its title, the iteration's
// measurements kept in the run data, measurements from the press's inline
// spectrophotometer, replay of a saved task iteration by iteration, and a
// new cycle once the refinement is done.
#pragma once

#include "WizardParts/InksIterationResults.h"

class RSCRun;

class RSCIterationResultPage : public InksIterationResultPage
{
public:
    explicit RSCIterationResultPage(RSCRun* run);

    void initializePage() override;
    bool validatePage() override;
    bool autoAdvanceOnResume() override;
    void onShown() override;

    void setCustomButton(bool visible, const QString& text) override;
    QAbstractButton* customButton() override;
    bool generateRefinements(int patchCount) override;
    void measuredSamples(int patchCount, std::vector<double>& samples) override;
    bool regenerateOnContinue() override;

private:
    RSCRun* m_run;
};
