// The check-and-recalibrate summary: a check alone, a linearization alone,
// or a recalibration.
#include "Proofers/CRSummaryPage.h"

#include "Proofers/CRWizardData.h"
#include "Proofers/ProoferRecalibrationSession.h"

#include "View/TranslatedTexts.h"

#include <QLabel>
#include <QStringList>
#include <QVBoxLayout>

// Shows on the wizard's last page what the run came to. The constructor sets the text for a
// successful recalibration, and initializePage replaces it when the recorded cycles, the
// relinearization and the session tell another outcome. Reports that could not be written are
// added below the chosen text.
CRSummaryPage::CRSummaryPage(CRWizardData* data)
    : CRWizardPage(data),
      m_text(new QLabel(translateToQString("CONGRATULATIONS! YOUR PROOFER HAS BEEN RECALIBRATED SUCCESSFULLY!")))
{
    setTitle(translateToQString("CHECK AND RECALIBRATE COMPLETE"));
    m_text->setObjectName(QStringLiteral("SUMMARY TEXT"));
    m_text->setWordWrap(true);
    auto* layout = new QVBoxLayout(this);
    // The label was made without a parent; adding it to the page's layout makes the page its
    // owner.
    layout->addWidget(m_text);
}

CRSummaryPage::~CRSummaryPage() = default;

void CRSummaryPage::initializePage()
{
    CRWizardPage::initializePage();
    const CRWizardData* data = wizardData();
    if (!data)
        return;
    // The first check counts as a cycle. So 1 without relinearization is a check alone and 0 with
    // one is a linearization alone. Any other pair, such as 1 with relinearization, keeps the
    // constructor's text unless a recalibration missed its tolerances.
    const auto cycles = data->cycleStatistics.size();
    const bool relinearized = bool(data->relinearizationMeasureParams());
    if (cycles == 1 && !relinearized) {
        setTitle(translateToQString("CHECK COMPLETE"));
        m_text->setText(translateToQString("CHECK COMPLETED. NO RECALIBRATION PERFORMED."));
    } else if (cycles == 0 && relinearized) {
        setTitle(translateToQString("LINEARIZATION COMPLETE"));
        m_text->setText(data->mode() == CRWizardData::CreateLinearizationMode
                            ? QStringLiteral("Linearization completed.")
                            : translateToQString("LINEARIZATION COMPLETED. NO RECALIBRATION PERFORMED."));
    } else if (const auto session = data->recalibration();
               cycles > 1 && session && !outOfToleranceOutcome(*session).empty()) {
        // Saved on the user's Finish although its last cycle missed a
        // threshold: no success to congratulate on.
        m_text->setText(translateToQString("THE RECALIBRATION WAS SAVED, BUT IT FAILED ON ONE OR MORE THRESHOLDS."));
    }
    // What the run could not keep is told where it ends.
    if (const auto session = boost::dynamic_pointer_cast<ProoferRecalibrationSession>(data->recalibration())) {
        // Collected after the outcome text is chosen, so the problems are appended to it and do
        // not replace it. Two failed reports give two lines below one blank line.
        QStringList unwritten;
        for (const std::string& problem : session->reportProblems())
            unwritten << translateReplacingToQString("A REPORT OF THE RUN COULD NOT BE WRITTEN: %1", {"%1", problem},
                                                     std::string());
        if (!unwritten.isEmpty())
            m_text->setText(m_text->text() + QStringLiteral("\n\n") + unwritten.join(QLatin1Char('\n')));
    }
}
