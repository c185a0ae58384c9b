#include "DigitalPresses/RSCRefineSpotColorsModel.h"

#include "DigitalPresses/InlineMeasurementSessions.h"

#include "AppServices/LogStreams.h"
#include "AppServices/ProcessHandles.h"
#include "IncompleteWork/IncompleteWorkModel.h"
#include "IncompleteWork/RefineSpotColorsRecord.h"
#include "Imported/HueDfeLinkShared/FrontEnd.h"
#include "Imported/HueKernelShared/Cgats.h"
#include "Models/DigitalPressCalibrationModel.h"
#include "Models/InkModel.h"
#include "Models/PrintDeviceInfo.h"
#include "Models/StrategyModel.h"
#include "Widgets/LockFile.h"
#include "WizardParts/InkRefinementModel.h"
#include "WizardParts/InksRefinement.h"

#include <exception>

RSCRefineSpotColorsModel::RSCRefineSpotColorsModel() = default;

RSCRefineSpotColorsModel::~RSCRefineSpotColorsModel() = default;

boost::shared_ptr<PrintDeviceInfo> RSCRefineSpotColorsModel::printDeviceInfo()
{
    return makePrintDeviceInfo(m_pressConfiguration);
}

bool RSCRefineSpotColorsModel::pressJoinsPrintWorld() const
{
    return m_pressConfiguration
           && CMSDFE_JoinPrintWorld(frontEndConnectionHandle(), m_pressConfiguration->pressId(),
                                    m_pressConfiguration->cmsId());
}

InksRefinementWizardModel::InkPtr RSCRefineSpotColorsModel::currentSpotColor() const
{
    if (m_currentSpotColorIndex < 0 || std::size_t(m_currentSpotColorIndex) >= m_cycleSpotColors.size())
        return {};
    return m_cycleSpotColors[std::size_t(m_currentSpotColorIndex)];
}

void RSCRefineSpotColorsModel::setResumeRecord(const boost::shared_ptr<RefineSpotColorsRecord>& record)
{
    m_resumeRecord = record;
    m_startFlags |= Resumed;
}

RSCRefineSpotColorsModel::CgatsList RSCRefineSpotColorsModel::iterationMeasurements(int iteration) const
{
    const auto found = m_iterationMeasurements.find(iteration);
    return found == m_iterationMeasurements.end() ? CgatsList() : found->second;
}

void RSCRefineSpotColorsModel::setIterationMeasurements(int iteration, const CgatsList& measurements)
{
    if (measurements.empty())
        m_iterationMeasurements.erase(iteration);
    else
        m_iterationMeasurements[iteration] = measurements;
}

namespace {

// A saved automatic task of the configuration that names the session
// resumes it later, so the session must survive.
bool savedTaskWaitsOn(const boost::shared_ptr<DigitalPressCalibrationModel>& configuration,
                      const PressInlineMeasurementSession& session)
{
    IncompleteWorkModel* store = incompleteWorkModel();
    if (!store || !configuration)
        return false;
    const auto record =
        boost::dynamic_pointer_cast<AutomaticRefineSpotColorsRecord>(store->findRefineSpotColorsRecord(configuration));
    return record && record->type() == IncompleteWorkRecord::AutomaticRefineSpotColorsRecord
           && record->InlineSessionId == session.sessionKey();
}

} // namespace

void RSCRefineSpotColorsModel::setInlineSession(const SessionPtr& session)
{
    if (m_inlineSession && m_inlineSession != session && !savedTaskWaitsOn(m_pressConfiguration, *m_inlineSession)) {
        try {
            m_inlineSession->close();
        } catch (const std::exception& e) {
            logErrorStream() << e.what() << "\n";
        }
    }
    m_inlineSession = session;
}

RSCRefineSpotColorsModel::InkList RSCRefineSpotColorsModel::applyRefinedConversions()
{
    const auto strategy = boost::dynamic_pointer_cast<StrategyModel>(this->strategy());
    InkList failed;
    if (!strategy)
        return failed;
    for (const auto& ink : selectedInks()) {
        const ItemPtr entry = inkData(ink);
        const auto solid = entry ? entry->solidModel() : nullptr;
        if (!solid || !solid->isModified())
            continue;
        std::vector<double> values = solid->values(1).values;
        const ColorValues lab = solid->measuredLab();
        const bool withLab = !lab.unset && lab.values.size() >= 3 && !values.empty();
        if (!values.empty()) {
            // The strategy reads one value per output ink.
            values.resize(std::max(values.size(), std::size_t(std::max(strategy->exceptionValueCount(), 0))), 0.0);
        }
        if (!strategy->setException(entry->ink(), values.empty() ? nullptr : values.data(),
                                    ExceptionType(solid->conversionOption()), withLab ? lab.values.data() : nullptr))
            failed.push_back(ink);
    }
    // A failed save reaches the caller: the run must not be reported as written.
    strategy->save(nullptr);
    return failed;
}

void RSCRefineSpotColorsModel::commitNewValues(const InkList& inks, int option)
{
    for (const auto& ink : inks) {
        const ItemPtr entry = inkData(ink);
        const auto solid = entry ? entry->solidModel() : nullptr;
        if (solid)
            solid->applyCurrentValues(option, ColorValues{{0.0, 0.0, 0.0}, true});
        m_checks[ink] = NotChecked;
    }
}

SpotColorCheck RSCRefineSpotColorsModel::spotColorCheck(const InkPtr& ink) const
{
    const auto found = m_checks.find(ink);
    return found == m_checks.end() ? NotChecked : found->second;
}
