// The measure wizard's chart page: the layouts of the ink set that the
// connected instrument can measure, by section when the caller offers them.
#pragma once

#include "WizardParts/SelectProfileLayoutPage.h"

#include <boost/shared_ptr.hpp>

#include <string>
#include <vector>

class MeasureRun;
class MeasureWizardModel;

class MWChooseLayoutPage : public SelectProfileLayoutPage
{
public:
    MWChooseLayoutPage(MeasureRun* run, const boost::shared_ptr<MeasureWizardModel>& model);

    void initializePage() override;
    std::vector<std::string> mainCharts(ChartSize size) override;
    std::vector<std::string> preferredCharts(ChartSize size) override;
    std::vector<std::string> extraCharts(ChartSize size) override;
    std::vector<TCMS::InkSetInk> inkSetInks() override;
    int inkSet() override;
    std::vector<std::string> sections() override;
    void onSectionChanged(int index, const std::string& name) override;
    std::string pdfNameSuffix() override;

private:
    MeasureRun* m_run;
    boost::shared_ptr<MeasureWizardModel> m_model;
};
