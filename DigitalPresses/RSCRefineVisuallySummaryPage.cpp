#include "DigitalPresses/RSCRefineVisuallySummaryPage.h"

#include "DigitalPresses/RSCRun.h"
#include "DigitalPresses/RSCRefineSpotColorsModel.h"
#include "DigitalPresses/RSCSpotConversions.h"

#include "AppServices/SignalForwarding.h"
#include "Models/StrategyModel.h"
#include "View/ColorObjectListView.h"
#include "View/TranslatedTexts.h"
#include "View/ViewHelpers.h"
#include "Widgets/ScopedConnection.h"
#include "Widgets/Style.h"

#include <boost/make_shared.hpp>

#include <QAbstractButton>
#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

RSCRefineVisuallySummaryPage::RSCRefineVisuallySummaryPage(RSCRun* run) : RSCPage(run)
{
    m_cycleLabel = new QLabel(this);
    m_refinedValuesLabel = new QLabel(translateToQString("THE REFINED VALUES OF THE SPOT COLORS ARE:"), this);
    m_model = boost::make_shared<RSCSpotConversionListModel>(false, false);

    auto* container = new QWidget(this);
    m_listView = new ColorObjectListView(container);
    m_listView->setObjectName(QStringLiteral("SPOT CONVERSIONS LIST VIEW"));
    m_listView->setFrameStyle(1);
    m_listView->fitHeightToRows(8, 0);
    m_listView->setListModel(m_model);
    m_listView->setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    auto* note = new QLabel(
        translateReplacingToQString("THE VALUES INDICATED BY (%img) IN THE LIST HAVE BEEN CHANGED DURING THIS WIZARD.",
                                    {"%img", "<img src=':/SmallEditedIcon.png' />"}, std::string()),
        container);
    note->setWordWrap(true);
    applySmallFontSize(note);
    auto* box = new QVBoxLayout(container);
    box->setContentsMargins(0, 0, 0, 0);
    box->setSpacing(0);
    box->addWidget(m_listView);
    box->addWidget(note);

    m_anotherCycleLabel = new QLabel(this);
    m_finishLabel =
        new QLabel(translateReplacingToQString("TO FINALIZE REFINING OF THE SPOT COLORS CLICK %1.",
                                               {"%1", translateToQString("FINISH").toStdString()}, std::string()),
                   this);

    auto* row = new QHBoxLayout;
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(0);
    row->addSpacing(pageHeaderSpacing());
    row->addWidget(container);
    row->addStretch();
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(m_cycleLabel);
    layout->addSpacing(24);
    layout->addWidget(m_refinedValuesLabel);
    layout->addLayout(row);
    layout->addStretch();
    layout->addWidget(m_anotherCycleLabel);
    layout->addWidget(m_finishLabel);
}

RSCRefineVisuallySummaryPage::~RSCRefineVisuallySummaryPage() { m_finishConnection.reset(); }

void RSCRefineVisuallySummaryPage::initializePage()
{
    RSCRefineSpotColorsModel* data = model();
    if (!data)
        return;
    setNextId(RSCRun::SelectRefiningMethodPageId);
    m_anotherCycleLabel->setText(translateReplacingToQString(
        "TO START ANOTHER REFINING CYCLE CLICK %1.",
        {"%1", wizardButtonName(QWizardPage::wizard(), QWizard::NextButton).toStdString()}, std::string()));
    setTitle(makeTitle(data->cycle() + 1, translateToQString("REFINE VISUALLY BY PRINTING A NUMBER OF VARIATIONS"),
                       QString()));
    m_cycleLabel->setText(translateReplacingToQString("REFINING CYCLE %1 HAS BEEN COMPLETED.",
                                                      {"%1", std::to_string(data->cycle() + 1)}, std::string()));
    std::vector<ItemModelPtr> rows;
    for (const auto& ink : data->cycleSpotColors())
        if (const auto conversion = data->inkData(ink))
            rows.push_back(boost::make_shared<RSCSpotConversionItem>(conversion, RSCSpotConversionItem::New));
    const auto strategy = boost::dynamic_pointer_cast<StrategyModel>(data->strategy());
    m_listView->setUpdatesEnabled(false);
    m_model->clear();
    m_model->setColumns(strategy, strategy ? strategy->inksForMC() : std::set<boost::shared_ptr<InkModel>>());
    m_model->insertItems(0, rows);
    m_listView->fitWidthToColumns(0);
    m_listView->setUpdatesEnabled(true);

    showFinishButton(true, QString());
    m_finishConnection.reset();
    if (QAbstractButton* finish = finishButton())
        m_finishConnection =
            makeScopedQtConnection(sigfwd::connect(finish, &QAbstractButton::clicked, [this] { onFinishClicked(); }));
}

void RSCRefineVisuallySummaryPage::endFinish()
{
    showFinishButton(false, QString());
    m_finishConnection.reset();
}

void RSCRefineVisuallySummaryPage::onFinishClicked()
{
    setNextId(RSCRun::SummaryPageId);
    if (QWizard* w = QWizardPage::wizard())
        w->next();
}

bool RSCRefineVisuallySummaryPage::validatePage()
{
    endFinish();
    RSCRefineSpotColorsModel* data = model();
    if (!data)
        return true;
    data->setCycle(data->cycle() + 1);
    data->setResumeRecord(nullptr);
    data->commitNewValues(data->cycleSpotColors(), 0);
    // The user chose the values on the printed variations.
    for (const auto& ink : data->cycleSpotColors())
        data->setSpotColorCheck(ink, ChosenOnPrint);
    return true;
}

void RSCRefineVisuallySummaryPage::cleanupPage()
{
    endFinish();
    RSCPage::cleanupPage();
}

bool RSCRefineVisuallySummaryPage::autoAdvanceOnResume() { return true; }
