// The press calibration wizard's check of the measured chart, on the shared
// check page.
#pragma once

#include "DigitalPresses/DPCWizardData.h"
#include "WizardParts/CheckProfileMeasurementsPage.h"

#include <string>

class CheckMeasurementsPage : public CheckProfileMeasurementsPage
{
public:
    explicit CheckMeasurementsPage(const DPCWizardDataPtr& data);
    ~CheckMeasurementsPage() override;

    boost::shared_ptr<Measure::Model> measuredModel() override;
    std::string chartName() override;
    bool validatePage() override;
    int nextId() const override;
    bool autoAdvanceOnResume() override;

private:
    DPCWizardDataPtr m_data;
};
