#include "Proofers/RefineInksResults.h"

#include "Proofers/RIData.h"
#include "Proofers/RIPageSupport.h"
#include "Proofers/RIRun.h"

#include "IncompleteWork/RefineInksRecord.h"
#include "IncompleteWork/RefineInksRecorder.h"
#include "View/TranslatedTexts.h"

#include <QMessageBox>

#include <ostream>
#include <stdexcept>

// ---- RIResultPage ------------------------------------------------------------------

RIResultPage::RIResultPage(RIRun* run)
    : InksIterationResultPage(run->data().get(), nullptr, run->runSettings().differenceFunction), m_run(run)
{}

void RIResultPage::initializePage()
{
    InksIterationResultPage::initializePage();
    setTitle(
        iterationTitle(wizardData()->iteration() + 1, translateToQString("RESULT OF MEASURING TEST CHART"), QString()));
    setSubTitle(QString());
    storeInRecord();
}

void RIResultPage::onShown()
{
    InksIterationResultPage::onShown();
    m_run->setQuitLaterButtonVisible(true, QString());
}

void RIResultPage::setCustomButton(bool visible, const QString& text) { m_run->setFinishButtonVisible(visible, text); }

QAbstractButton* RIResultPage::customButton() { return m_run->finishButton(); }

void RIResultPage::measuredSamples(int patchCount, std::vector<double>& samples)
{
    chartMeasurements(patchCount, samples);
}

bool RIResultPage::generateRefinements(int patchCount)
{
    const auto record = m_run->resumedRecord();
    const int next = wizardData()->iteration() + 1;
    if ((m_run->dialog()->isResuming() || m_run->dialog()->justResumed()) && record
        && std::size_t(next) < record->TintRefinementFileNames.size())
        return applyStoredRefinement(patchCount, [&] { return record->loadTintRefinement(next, nullptr); });
    return InksIterationResultPage::generateRefinements(patchCount);
}

bool RIResultPage::validatePage()
{
    // Taken before the base regenerates, which may change the ink states.
    const bool done = isCycleDone();
    if (!InksIterationResultPage::validatePage())
        return false;
    if (!done) {
        setNextId(RIRun::PrintPageId);
        return true;
    }
    auto data = m_run->data();
    if (!data->updateStrategy())
        QMessageBox::warning(this, translateToQString("MESSAGE"),
                             translateToQString("THERE WAS AN ERROR UPDATING THE COLOR STRATEGY"), QMessageBox::Ok);
    int onTarget = 0, refined = 0;
    if (const auto refinement = data->refinement())
        for (; refined < refinement->entryCount(); ++refined)
            onTarget += refinement->entry(refined).state == OnTarget;
    data->setOutcome(onTarget, refined);
    data->chartChanged(std::string());
    data->setRefinement(nullptr);
    data->setIteration(0);
    setNextId(RIRun::SummaryPageId);
    return true;
}

void RIResultPage::storeInRecord()
{
    const auto recorder = m_run->recorder();
    if (!recorder)
        return;
    try {
        recorder->record()->PageId = RIRun::recordPageOf(RIRun::ResultPageId);
        if (const auto refinement = this->refinement()) {
            const auto tints = refinement->tintRefinements();
            const std::size_t next = std::size_t(wizardData()->iteration() + 1);
            if (next >= tints.size())
                throw std::runtime_error("Index out of range");
            recorder->writeTintRefinement(int(next), tints[next]);
            recorder->writeReport([refinement](std::ostream& out) { refinement->writeReport(out); });
        }
        recorder->writeRecordFile();
    } catch (const std::exception& e) {
        m_run->reportRecordFailure(e, "FAILED TO WRITE RECORD %1");
    }
}

bool RIResultPage::autoAdvanceOnResume()
{
    const auto record = m_run->resumedRecord();
    if (!record)
        return false;
    return std::size_t(wizardData()->iteration() + 2) < record->TintRefinementFileNames.size()
           || record->PageId != RIRun::recordPageOf(RIRun::ResultPageId);
}
