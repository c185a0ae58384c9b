// The first two pages of the refine-spot-colours wizard: the spot colours to
// refine for the press configuration, and the colour strategy whose
// spot-colour conversions are refined.
#pragma once

#include "WizardParts/SelectInksPage.h"
#include "WizardParts/SelectStrategyPage.h"

#include <boost/shared_ptr.hpp>

class ColorObjectModel;
class DigitalPressCalibrationModel;
class RSCRun;

// A writable digital strategy whose ink set lies in the configuration's and
// whose profile is the configuration's own (not the standard EPM profile).
bool isStrategyUsableForConfiguration(const boost::shared_ptr<ColorObjectModel>& model,
                                      const boost::shared_ptr<DigitalPressCalibrationModel>& configuration);

class RSCSelectSpotColorsPage : public SelectInksPage
{
public:
    explicit RSCSelectSpotColorsPage(RSCRun* run);

    void initializePage() override;
    bool validatePage() override;
    bool autoAdvanceOnResume() override;
    void customizeInkSelector(ColorObjectsSelectorDialog* dialog) override;

private:
    RSCRun* m_run;
};

class RSCSelectStrategyAndInkSetPage : public SelectStrategyPage
{
public:
    explicit RSCSelectStrategyAndInkSetPage(RSCRun* run);

    void initializePage() override;
    bool validatePage() override;
    bool autoAdvanceOnResume() override;
    bool strategyChanged() override;
    void createStrategy() override;

private:
    RSCRun* m_run;
};
