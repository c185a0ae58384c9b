#include "DigitalPresses/RSCRefineManuallyPage.h"

#include "DigitalPresses/RSCRun.h"
#include "DigitalPresses/ManualRefineSpotConversionWidget.h"
#include "DigitalPresses/RSCRefineSpotColorsModel.h"
#include "DigitalPresses/RSCSpotConversionsSummaryWidget.h"

#include "AppServices/SignalForwarding.h"
#include "IncompleteWork/RefineSpotColorsRecord.h"
#include "Models/InkModel.h"
#include "View/TranslatedTexts.h"
#include "Widgets/ScopedConnection.h"
#include "WizardParts/InkRefinementModel.h"
#include "WizardParts/InksRefinement.h"

#include <boost/make_shared.hpp>

#include <QAbstractButton>
#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

namespace {

constexpr int kPageHeaderSpacing = 40;

} // namespace

RSCRefineManuallyPage::RSCRefineManuallyPage(RSCRun* run) : RSCPage(run)
{
    setObjectName(QStringLiteral("RSCRefineManuallyPage"));
    m_instructionLabel = new QLabel(
        translateReplacingToQString("TO REFINE A SPOT COLOR MANUALLY, CLICK A VALUE IN THE ROW '%1' AND CHANGE IT.",
                                    {"%1", translateToQString("NEW VALUES").toStdString()}, std::string()),
        this);
    m_instructionLabel->setWordWrap(true);
    m_summary = new RSCSpotConversionsSummaryWidget(this);
    m_conversionWidget = new ManualRefineSpotConversionWidget(m_summary);
    m_summary->setConversionWidget(m_conversionWidget);
    auto* row = new QHBoxLayout;
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(kPageHeaderSpacing);
    row->addWidget(m_summary);
    row->addStretch();
    m_nextCycleLabel = new QLabel(this);
    m_nextCycleLabel->setObjectName(QStringLiteral("NEXT CYCLE"));
    m_finishLabel =
        new QLabel(translateReplacingToQString("TO FINALIZE REFINING OF THE SPOT COLORS CLICK %1.",
                                               {"%1", translateToQString("FINISH").toStdString()}, std::string()),
                   this);
    m_finishLabel->setObjectName(QStringLiteral("FINISH"));
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(m_instructionLabel);
    layout->addSpacing(8);
    layout->addLayout(row);
    layout->addSpacing(16);
    layout->addStretch();
    layout->addWidget(m_nextCycleLabel);
    layout->addWidget(m_finishLabel);
}

RSCRefineManuallyPage::~RSCRefineManuallyPage() { m_finishConnection.reset(); }

void RSCRefineManuallyPage::initializePage()
{
    RSCRefineSpotColorsModel* data = model();
    setNextId(RSCRun::SelectRefiningMethodPageId);
    m_nextCycleLabel->setText(translateReplacingToQString(
        "TO START ANOTHER REFINING CYCLE CLICK %1.",
        {"%1", wizardButtonName(wizard(), QWizard::NextButton).toStdString()}, std::string()));
    setTitle(makeTitle(data->cycle() + 1, translateToQString("REFINE MANUALLY"), QString()));
    // The user prints and judges a swatch of the values on the press now.
    data->pressJoinsPrintWorld();
    std::vector<boost::shared_ptr<InkRefinementModel>> items;
    for (const auto& ink : data->cycleSpotColors())
        if (const auto entry = data->inkData(ink))
            items.push_back(entry);
    m_summary->setSpotConversions(items);
    showFinishButton(true, QString());
    m_finishConnection.reset();
    if (QAbstractButton* finish = finishButton())
        m_finishConnection = boost::make_shared<ScopedConnection>(
            sigfwd::connect(finish, &QAbstractButton::clicked, [this] { onFinishClicked(); }));
}

void RSCRefineManuallyPage::endEditing()
{
    // Moving the current index commits and closes an open cell editor.
    m_conversionWidget->listView()->setCurrentIndex(QModelIndex());
}

void RSCRefineManuallyPage::onFinishClicked()
{
    endEditing();
    setNextId(RSCRun::SummaryPageId);
    wizard()->next();
}

bool RSCRefineManuallyPage::validatePage()
{
    showFinishButton(false, QString());
    m_finishConnection.reset();
    RSCRefineSpotColorsModel* data = model();
    data->setCycle(data->cycle() + 1);
    data->setResumeRecord(nullptr);
    endEditing();
    data->commitNewValues(data->cycleSpotColors(), 0);
    return true;
}

void RSCRefineManuallyPage::cleanupPage()
{
    showFinishButton(false, QString());
    m_finishConnection.reset();
    RSCPage::cleanupPage();
}

void RSCRefineManuallyPage::onShown() { run()->showQuitLaterButton(true, RSCRun::NoQuitLaterStage, QString()); }

bool RSCRefineManuallyPage::autoAdvanceOnResume()
{
    RSCRefineSpotColorsModel* data = model();
    const auto record = data->resumeRecord();
    if (!record || record->type() != IncompleteWorkRecord::ManualRefineSpotColorsRecord)
        return true;
    for (const auto& entry : record->SpotColors) {
        const auto manual = boost::dynamic_pointer_cast<ManualRefineSpotColorRecord>(entry);
        const auto ink = manual ? findInk(manual->InkBookName, manual->InkName) : nullptr;
        const auto item = ink ? data->inkData(ink) : nullptr;
        if (!item || !item->solidModel() || manual->CurrentValues.empty())
            continue;
        item->solidModel()->setCurrentValues(ColorValues{manual->CurrentValues, false});
    }
    data->setResumeRecord(nullptr);
    return false;
}
