#include "DigitalPresses/RSCIterationResultPage.h"

#include "DigitalPresses/RSCPageSupport.h"
#include "DigitalPresses/RSCRun.h"
#include "DigitalPresses/RSCRefineSpotColorsModel.h"

#include "AppServices/LogStreams.h"
#include "Imported/HueMeasureUiShared/MeasureModel.h"
#include "Imported/PrintWorld/PrintWorld.h"
#include "IncompleteWork/RefineSpotColorsRecord.h"
#include "Preferences/ColorSettingsPreferences.h"
#include "View/TranslatedTexts.h"
#include "WizardParts/InksRefinement.h"
#include "WizardParts/MeasureChartWizardPages.h"

#include <QAbstractButton>

#include <exception>
#include <utility>
#include <vector>

namespace {

AutomaticRefineSpotColorsRecordPtr automaticRecord(const RSCRun* run)
{
    return boost::dynamic_pointer_cast<AutomaticRefineSpotColorsRecord>(run->wizardData()->resumeRecord());
}

} // namespace

RSCIterationResultPage::RSCIterationResultPage(RSCRun* run)
    : InksIterationResultPage(run->wizardData().get(), nullptr,
                              ColorSettingsPreferences::instance()->differenceFunction()),
      m_run(run)
{
    setObjectName(QStringLiteral("RSCIterationResultPage"));
    setAfterContinuingNote(
        run->wizardData()->useInlineSpectro()
            ? translateToQString("AFTER CONTINUING IT IS NOT POSSIBLE TO RETURN TO THE CHARTS FOR THIS ITERATION.")
            : translateToQString("AFTER CONTINUING IT IS NOT POSSIBLE TO RE-MEASURE THE CHARTS FOR THIS "
                                 "ITERATION."));
}

void RSCIterationResultPage::initializePage()
{
    InksIterationResultPage::initializePage();
    const auto data = m_run->wizardData();
    setTitle(cycleTitle(data->cycle() + 1,
                        translateReplacingToQString("REFINE AUTOMATICALLY, RESULT OF MEASURING TEST CHART ITERATION %1",
                                                    {"%1", std::to_string(data->iteration() + 1)}, std::string()),
                        QString()));
    RSCRefineSpotColorsModel::CgatsList measurements;
    const auto params = data->measureParams();
    const auto model = data->chartModel();
    for (int page = 0; params && model && page < params->numPages(); ++page)
        if (pageHasMeasurements(model, page))
            if (auto sheet = model->saveMeasurementsToCgats(page, 4, false, std::string()))
                measurements.push_back(sheet);
    data->setIterationMeasurements(data->iteration(), measurements);
}

bool RSCIterationResultPage::validatePage()
{
    // Taken before the base continues, which may change the ink states.
    const bool done = isCycleDone();
    const auto data = m_run->wizardData();
    std::vector<std::pair<boost::shared_ptr<InkModel>, int>> states;
    if (const auto refinement = data->refinement())
        for (int i = 0; i < refinement->entryCount(); ++i)
            states.emplace_back(refinement->entry(i).ink, refinement->entry(i).state);
    if (!InksIterationResultPage::validatePage())
        return false;
    if (!done) {
        setNextId(PrintTargetPageId);
        return true;
    }
    // The cycle's last chart measured each ink's values.
    for (const auto& [ink, state] : states)
        data->setSpotColorCheck(ink, state == OnTarget ? MeasuredOnTarget : MeasuredOffTarget);
    if (m_run->dialog()->isResuming()) {
        const auto record = automaticRecord(m_run);
        if (!record || int(record->SpotColorRefinementFileNames.size()) != data->iteration() + 1)
            return false;
    }
    data->textSignal(std::string());
    data->setRefinement(nullptr);
    data->setIteration(0);
    setNextId(RSCRun::SelectRefiningMethodPageId);
    data->setCycle(data->cycle() + 1);
    data->setResumeRecord(nullptr);
    return true;
}

bool RSCIterationResultPage::generateRefinements(int patchCount)
{
    const auto record = automaticRecord(m_run);
    const int next = m_run->wizardData()->iteration() + 1;
    if ((m_run->dialog()->isResuming() || m_run->dialog()->justResumed()) && record
        && std::size_t(next) < record->SpotColorRefinementFileNames.size())
        return applyStoredRefinement(patchCount, [&] { return record->loadSpotColorRefinement(next, nullptr); });
    return InksIterationResultPage::generateRefinements(patchCount);
}

void RSCIterationResultPage::measuredSamples(int patchCount, std::vector<double>& samples)
{
    // What the chart's sheet measured, also with the simulated instrument: in
    // a print world it reads the sheet the press printed (paper where none
    // was), so a chart that never reached the press is never refined as if
    // it had. Without one, real inline measurements are the chart's too;
    // otherwise the dummy instrument gives its simulated values.
    const auto data = m_run->wizardData();
    if (printworld::isSetUp() || (data->useInlineSpectro() && !data->useDummyMeasurementsForInline())) {
        chartMeasurements(patchCount, samples);
        return;
    }
    InksIterationResultPage::measuredSamples(patchCount, samples);
}

bool RSCIterationResultPage::regenerateOnContinue()
{
    if (InksIterationResultPage::regenerateOnContinue())
        return true;
    const auto record = automaticRecord(m_run);
    return m_run->dialog()->justResumed() && record && record->PageId == RSCRun::IterationResultStage
           && int(record->SpotColorRefinementFileNames.size()) >= m_run->wizardData()->iteration() + 2;
}

bool RSCIterationResultPage::autoAdvanceOnResume()
{
    const auto record = automaticRecord(m_run);
    if (!record)
        return true;
    return !(record->PageId == RSCRun::IterationResultStage
             && int(record->SpotColorRefinementFileNames.size()) <= m_run->wizardData()->iteration() + 2);
}

void RSCIterationResultPage::onShown()
{
    InksIterationResultPage::onShown();
    m_run->showQuitLaterButton(true, RSCRun::IterationResultStage, QString());
    if (QAbstractButton* back = m_run->dialog()->button(QWizard::BackButton))
        back->setEnabled(!m_run->isTaskFlagSet());
}

void RSCIterationResultPage::setCustomButton(bool visible, const QString& text)
{
    m_run->showFinishButton(visible, text);
}

QAbstractButton* RSCIterationResultPage::customButton() { return m_run->finishButton(); }
