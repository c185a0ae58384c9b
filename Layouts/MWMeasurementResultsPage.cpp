#include "Layouts/MWMeasurementResultsPage.h"

#include "Layouts/MeasureRun.h"
#include "Layouts/MeasureWizardModel.h"

#include "Models/ProfileModel.h"
#include "Preferences/GeneralPreferences.h"
#include "View/TranslatedTexts.h"
#include "WizardParts/MeasureChartWizardPages.h"

#include "Imported/HueCoreShared/ProcessProfiles.h"
#include "Imported/HueKernelShared/Cgats.h"
#include "Imported/HueMeasureShared/Layouts.h"
#include "Imported/HueMeasureUiShared/MeasureModel.h"
#include "Imported/HueMeasureUiShared/Meter.h"

#include <QMessageBox>

#include <boost/make_shared.hpp>

#include <cstdio>
#include <ostream>
#include <sstream>

// ---- check page -------------------------------------------------------------

MWMeasurementResultsPage::MWMeasurementResultsPage(MeasureRun* run, const boost::shared_ptr<MeasureWizardModel>& model)
    : CheckProfileMeasurementsPage(model->inks(), 0, run->dialog()), m_run(run), m_model(model)
{
    setTitle(translateToQString("CHECK MEASUREMENTS"));
    setNextId(MeasureRun::SaveDataPageId);
}

boost::shared_ptr<Measure::Model> MWMeasurementResultsPage::measuredModel()
{
    return m_model->measureParams() ? m_model->measureParams()->model() : boost::shared_ptr<Measure::Model>();
}

std::string MWMeasurementResultsPage::chartName() { return std::string(); }

bool MWMeasurementResultsPage::validatePage()
{
    if (const boost::shared_ptr<TCgats> measured = exportMeasuredChart(measuredModel())) {
        m_model->setMeasurements(measured);
        return true;
    }
    if (!isResuming())
        QMessageBox::warning(this, translateToQString("MESSAGE"), translateToQString("FAILED TO SAVE CGATS"),
                             QMessageBox::Ok);
    return false;
}
