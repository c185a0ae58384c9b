// The measure wizard: choose an overprint chart the connected instrument
// can measure, measure it page by page, check the measurements and save
// them as CGATS (mode 0) or hand them back as a named measurement (mode 1).
#pragma once

#include "Layouts/MWChooseLayoutPage.h"
#include "Layouts/MWMeasurementResultsPage.h"
#include "Layouts/MWSaveDataPage.h"
#include "Layouts/MeasureRun.h"
#include "Layouts/MeasureWizardModel.h"
#include "Widgets/WizardHistory.h"

#include <boost/shared_ptr.hpp>
#include <boost/signals2/connection.hpp>

#include <string>

class MeasureChartWizardPages;
class ProfileModel;
class TCgats;
class WizardStepGroup;

namespace Measure {
class Model;
}

class MeasureWizard : public WizardWithHistory, public MeasureRun
{
public:
    MeasureWizard(QWidget* parent, const boost::shared_ptr<MeasureWizardModel>& model);
    ~MeasureWizard() override;

    boost::shared_ptr<MeasureWizardModel> model() const { return m_model; }
    MWChooseLayoutPage* chooseLayoutPage() const { return m_chooseLayoutPage; }
    MWSaveDataPage* saveDataPage() const { return m_saveDataPage; }
    MWMeasurementResultsPage* measurementResultsPage() const { return m_resultsPage; }
    MeasureChartWizardPages* measurePages() const { return m_measurePages; }

    WizardWithHistory* dialog() override { return this; }
    QString saveInstructionsText() override;

    void cancelWizard() override;
    virtual void updateWindowTitle();
    // Loads the chosen chart and sets its measure pages up; the chart's
    // model, null when it cannot be read.
    boost::shared_ptr<Measure::Model> onChartSelected(const std::string& layoutName);

protected:
    void showEvent(QShowEvent* event) override;

private:
    void addChartPages(const boost::shared_ptr<TCgats>& dummyMeasurements);
    // The simulated instrument reads when the user measures a page, not when
    // the chart was chosen: a chart printed in between reads as printed.
    void retakeDummyMeasurements();

    boost::shared_ptr<MeasureWizardModel> m_model;
    MeasureChartWizardPages* m_measurePages = nullptr;
    WizardStepGroups m_steps;
    boost::shared_ptr<WizardStepGroup> m_measureGroup;
    MWChooseLayoutPage* m_chooseLayoutPage = nullptr;
    MWSaveDataPage* m_saveDataPage = nullptr;
    MWMeasurementResultsPage* m_resultsPage = nullptr;
    // The temporary profile of the chosen chart, which its dummy
    // measurements are made with.
    boost::shared_ptr<ProfileModel> m_chartProfile;
    boost::signals2::scoped_connection m_measuringConnection;
};
