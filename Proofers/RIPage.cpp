/*
 * Gives the refine-inks wizard's own pages access to their run, and ends a run on the summary
 * page. The summary reads the outcome counts and the strategy update from the run's data, so both
 * must be set before it is shown. It then accepts the dialog, records that the summary was
 * reached, deletes the crash marker and removes the proofer's unfinished task. Failures in these
 * last steps are reported or logged and do not stop the page.
 */
#include "Proofers/RIPage.h"

#include "Proofers/RIData.h"
#include "Proofers/RIRun.h"
#include "Proofers/RefineInksTasks.h"

#include "AppServices/LogStreams.h"
#include "IncompleteWork/IncompleteWorkModel.h"
#include "IncompleteWork/RefineInksRecord.h"
#include "IncompleteWork/RefineInksRecorder.h"
#include "Models/ProoferModel.h"
#include "View/TranslatedTexts.h"
#include "Widgets/WarningWidget.h"

#include <QLabel>
#include <QMessageBox>
#include <QVBoxLayout>

namespace {

void warnRecordFailure(RIRun* run, const std::exception& e)
{
    run->reportRecordFailure(e, "FAILED TO WRITE RECORD: %1");
}

} // namespace

RIPage::RIPage(RIRun* run) : WizardWithHistoryPage(nullptr), m_run(run) {}

boost::shared_ptr<RIData> RIPage::data() const { return m_run->data(); }

void RIPage::setFinishButtonVisible(bool visible, const QString& text) { m_run->setFinishButtonVisible(visible, text); }

QAbstractButton* RIPage::finishButton() const { return m_run->finishButton(); }

RISummaryPage::RISummaryPage(RIRun* run) : RIPage(run)
{
    setTitle(translateToQString("SUMMARY"));
    // In a QWizard a next id of -1 marks the last page.
    setNextId(-1);
    m_congratulation = new QLabel(this);
    m_congratulation->setWordWrap(true);
    m_strategy = new QLabel(this);
    m_strategy->setWordWrap(true);
    m_warning = new WarningWidget(this);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(m_congratulation);
    layout->addSpacing(16);
    layout->addWidget(m_strategy);
    layout->addWidget(m_warning);
    layout->addStretch(1);
}

// Catches its own failures, so a record that cannot be written does not reach the handler in
// initializePage, which would wipe the summary's texts. A run without a recorder stores nothing.
void RISummaryPage::storeInRecord()
{
    auto recorder = run()->recorder();
    if (!recorder)
        return;
    try {
        recorder->record()->PageId = RIRun::recordPageOf(RIRun::SummaryPageId);
        recorder->writeRecordFile();
    } catch (const std::exception& e) {
        warnRecordFailure(run(), e);
    }
}

void RISummaryPage::initializePage()
{
    try {
        // Only a run that brought every ink on target is congratulated.
        const int onTarget = data()->inksOnTarget(), refined = data()->inksRefined();
        // With 3 of 5 inks on target the counts are shown; with 5 of 5 the congratulation is.
        if (onTarget < refined)
            m_congratulation->setText(translateReplacingToQString(
                "THE REFINEMENT HAS FINISHED WITH %1 OF %2 INKS ON TARGET.", {"%1", std::to_string(onTarget)},
                {"%2", std::to_string(refined)}, std::string()));
        else
            m_congratulation->setText(translateToQString("CONGRATULATIONS! YOUR INKS HAVE BEEN REFINED SUCCESSFULLY!"));
        // The result page writes the strategy before this page: the label
        // says what that did, and only a strategy not written yet is one
        // that will be updated.
        const RIData::StrategyUpdate update = data()->strategyUpdate();
        const char* key = update == RIData::StrategyUpdate::Written ? "THE COLOR STRATEGY '%s' HAS BEEN UPDATED."
                          : update == RIData::StrategyUpdate::Failed
                              ? "THERE WAS AN ERROR UPDATING THE COLOR STRATEGY '%s'."
                          : run()->selectProoferMode() ? "THE COLOR STRATEGY '%s' WILL BE UPDATED."
                                                       : "THE COLOR STRATEGY '%s' HAS BEEN UPDATED.";
        m_strategy->setText(translateReplacingToQString(key, {"%s", data()->name()}, std::string()));
        m_warning->setWarning(QString());
        // Accepted before the record is written, so trouble with the task files does not change
        // the result of a finished run.
        run()->dialog()->setResult(QDialog::Accepted);
        storeInRecord();
        // The marker has a handler of its own: a failure here is told as a record failure and
        // leaves the summary text standing, whereas the outer handler would replace it with a
        // strategy error.
        try {
            if (auto recorder = run()->recorder())
                recorder->deleteCrashMarker();
        } catch (const std::exception& e) {
            warnRecordFailure(run(), e);
        }
    } catch (const std::exception& e) {
        m_congratulation->clear();
        m_strategy->clear();
        m_warning->setWarning(
            translateReplacingToQString("ERROR UPDATING COLOR STRATEGY (%1)", {"%1", e.what()}, std::string()));
    }
    // Runs after either outcome above, since it stands outside the first try block. The record is
    // looked up by the proofer, so without a proofer or a model there is nothing to remove. A
    // failure only goes to the log, as the user's work is already done.
    try {
        auto proofer = data()->proofer();
        if (IncompleteWorkModel* model = incompleteWorkModel(); model && proofer)
            model->removeRefineInksRecord(prooferLookup(proofer));
    } catch (const std::exception&) {
        logErrorStream() << "Failed to remove refine inks record" << '\n';
    }
}
