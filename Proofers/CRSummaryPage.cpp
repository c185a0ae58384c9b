// The check-and-recalibrate summary: a check alone, a linearization alone,
// or a recalibration.
#include "Proofers/CRSummaryPage.h"

#include "Proofers/CRWizardData.h"

#include "View/TranslatedTexts.h"

#include <QLabel>
#include <QVBoxLayout>

CRSummaryPage::CRSummaryPage(CRWizardData* data)
    : CRWizardPage(data),
      m_text(new QLabel(translateToQString("CONGRATULATIONS! YOUR PROOFER HAS BEEN RECALIBRATED SUCCESSFULLY!")))
{
    setTitle(translateToQString("CHECK AND RECALIBRATE COMPLETE"));
    m_text->setObjectName(QStringLiteral("SUMMARY TEXT"));
    m_text->setWordWrap(true);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(m_text);
}

CRSummaryPage::~CRSummaryPage() = default;

void CRSummaryPage::initializePage()
{
    CRWizardPage::initializePage();
    const CRWizardData* data = wizardData();
    if (!data)
        return;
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
    }
}
