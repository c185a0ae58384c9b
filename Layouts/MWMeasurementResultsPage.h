// The measure wizard's check of the measured chart, on the shared check page.
#pragma once

#include "WizardParts/CheckProfileMeasurementsPage.h"

#include <boost/shared_ptr.hpp>

#include <string>
#include <vector>

class MeasureRun;
class MeasureWizardModel;

class MWMeasurementResultsPage : public CheckProfileMeasurementsPage
{
public:
    MWMeasurementResultsPage(MeasureRun* run, const boost::shared_ptr<MeasureWizardModel>& model);

    boost::shared_ptr<Measure::Model> measuredModel() override;
    std::string chartName() override;
    bool validatePage() override;

private:
    MeasureRun* m_run;
    boost::shared_ptr<MeasureWizardModel> m_model;
};
