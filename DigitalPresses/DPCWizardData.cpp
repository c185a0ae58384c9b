// The calibration wizard's shared data and the base of its pages.
#include "DigitalPresses/DPCWizardData.h"

#include "DigitalPresses/InlineMeasurementSessions.h"

#include "Imported/FaultJournal/ErrorLogger.h"
#include "Imported/HueCoreShared/InkSets.h"
#include "Imported/HueMeasureUiShared/MeasureModel.h"
#include "IncompleteWork/IncompleteProfileRecord.h"
#include "IncompleteWork/IncompleteWorkModel.h"
#include "Models/DigitalPressCalibrationModel.h"
#include "Models/PrintingPreferences.h"
#include "Widgets/LockFile.h"
#include "WizardParts/InlineMeasurementSession.h"
#include "WizardParts/MeasureChartWizardPages.h"

#include <boost/make_shared.hpp>

#include <exception>

void finishInlineSession(const boost::shared_ptr<InlineMeasurementSessionControl>& session)
{
    if (!session)
        return;
    try {
        if (const auto press = boost::dynamic_pointer_cast<PressInlineMeasurementSession>(session))
            press->close();
        else
            session->sendTermination();
    } catch (const std::exception& error) {
        FaultJournal::ErrorLogger::instance().writeError(std::string(error.what()) + "\n");
    }
}

DPCWizardData::DPCWizardData(WizardWithHistory* wizard,
                             const boost::shared_ptr<DigitalPressCalibrationModel>& configuration,
                             const boost::shared_ptr<MeasureChartWizardPagesParams>& measurePagesParams)
{
    setWizard(wizard);
    setConfiguration(configuration);
    setMeasurePagesParams(measurePagesParams);
    setPrintingPreferences(configuration ? boost::make_shared<PrintingPreferences>(configuration->printingPreferences())
                                         : boost::make_shared<PrintingPreferences>());
    setInkSetNumber(configuration ? configuration->inkSet() : -1);
    setStandardInkSetNumber(TIDB_StandardizeInkSetNumber(inkSetNumber()));
}

DPCWizardData::~DPCWizardData() = default;

boost::shared_ptr<Measure::Model> DPCWizardData::measureModel() const
{
    return m_measurePagesParams ? m_measurePagesParams->model() : boost::shared_ptr<Measure::Model>();
}

std::string DPCWizardData::chartPath() const
{
    return m_measurePagesParams ? m_measurePagesParams->chartPath() : std::string();
}

int DPCWizardData::sampleCount() const
{
    const auto model = measureModel();
    return model ? int(model->nrSamples()) : 0;
}

int DPCWizardData::pageCount() const
{
    const auto model = measureModel();
    return model ? int(model->nrPages(2)) : 0;
}

void DPCWizardData::setProfileName(const std::string& name, bool changed)
{
    m_profileName = name;
    m_profileNameChanged = changed;
}

boost::shared_ptr<IncompleteProfileRecord> DPCWizardData::savedRecord() const
{
    IncompleteWorkModel* store = incompleteWorkModel();
    if (!store || !m_configuration)
        return {};
    return store->findIncompleteProfileRecord(m_configuration);
}

void DPCWizardData::setInlineSession(const boost::shared_ptr<InlineMeasurementSessionControl>& session)
{
    if (m_inlineSession && m_inlineSession != session) {
        // The saved calibration resumes its own session later.
        const auto saved = savedRecord();
        if (!saved || saved->inlineSessionId != m_inlineSession->sessionKey())
            finishInlineSession(m_inlineSession);
    }
    m_inlineSession = session;
}

bool DPCWizardData::shouldContinueResume()
{
    if (!m_resumedRecord)
        m_resumedRecord = savedRecord();
    if (!m_resumedRecord || !m_wizard)
        return false;
    return m_wizard->currentId() < m_resumedRecord->pageId;
}

DPCWizardPage::DPCWizardPage(const DPCWizardDataPtr& data)
    : WizardWithHistoryPage(data ? data->wizard() : nullptr), m_data(data)
{}

DPCWizardPage::~DPCWizardPage() = default;

bool DPCWizardPage::autoAdvanceOnResume() { return m_data && m_data->shouldContinueResume(); }
