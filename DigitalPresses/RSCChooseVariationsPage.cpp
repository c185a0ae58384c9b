#include "DigitalPresses/RSCChooseVariationsPage.h"

#include "DigitalPresses/RSCRun.h"
#include "DigitalPresses/RSCRefineSpotColorsModel.h"
#include "DigitalPresses/RSCVariationsChart.h"
#include "DigitalPresses/RSCVariationsView.h"
#include "DigitalPresses/VariationChartSettingsEditor.h"

#include "AppServices/SignalForwarding.h"
#include "IncompleteWork/RefineSpotColorsPage.h"
#include "IncompleteWork/RefineSpotColorsRecord.h"
#include "Models/DigitalPressCalibrationModel.h"
#include "Models/InkModel.h"
#include "Models/PrintingPreferences.h"
#include "Models/VariationChartSettings.h"
#include "View/ChartView.h"
#include "View/LengthUnit.h"
#include "View/TranslatedTexts.h"
#include "View/ViewHelpers.h"
#include "View/WidgetFactories.h"
#include "Widgets/Labels.h"
#include "Widgets/LineFrame.h"
#include "Widgets/ScopedConnection.h"
#include "WizardParts/InkRefinementModel.h"
#include "WizardParts/InksRefinement.h"

#include <boost/make_shared.hpp>

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPixmap>
#include <QScrollArea>
#include <QSpinBox>
#include <QStackedLayout>
#include <QTimer>
#include <QVBoxLayout>

namespace {

constexpr int kLoopPageId = ChooseVariationsPageId;
constexpr int kPrintVariationsPageId = PrintVariationsPageId;
constexpr int kQuitLaterStage = 0;
constexpr int kUpdateDelayMs = 500;

QLabel* withBottomMargin(QLabel* label)
{
    label->setContentsMargins(0, 0, 0, 2);
    return label;
}

std::pair<double, double> pressSheet(RSCRefineSpotColorsModel* data)
{
    const auto configuration = data ? data->pressConfiguration() : nullptr;
    return configuration ? configuration->printDimensions() : std::pair<double, double>(0.0, 0.0);
}

} // namespace

RSCChartSizeCheck showVariationPageSize(QLabel* sizeLabel, double pageWidth, double pageHeight, bool quarterTurn,
                                        double pressWidth, double pressHeight, QString* pressTip)
{
    const RSCChartSizeCheck check = checkChartSize(pageWidth, pageHeight, quarterTurn, pressWidth, pressHeight);
    const LengthFormatter formatter(LengthMillimeters, 0);
    sizeLabel->setText(
        translateReplacingToQString("CHART SIZE: %1 x %2", {"%1", formatter.formatNumber(check.width).toStdString()},
                                    {"%2", formatter.formatWithUnit(check.height).toStdString()}, std::string()));
    sizeLabel->setStyleSheet(check.tooLarge ? QStringLiteral("QLabel { color : red; }")
                                            : QStringLiteral("QLabel { color : black; }"));
    if (pressTip)
        *pressTip = translateReplacingToQString(
            "PRESS DIMENSIONS: %1 X %2.", {"%1", formatter.formatNumber(pressWidth).toStdString()},
            {"%2", formatter.formatWithUnit(pressHeight).toStdString()}, std::string());
    return check;
}

RSCChooseVariationsPage::RSCChooseVariationsPage(RSCRun* run, int fixedNextId, int fixedIndex)
    : RSCPage(run), m_fixedNextId(fixedNextId), m_fixedIndex(fixedIndex)
{
    setObjectName(QStringLiteral("RSCChooseVariationsPage"));
    setNextId(fixedNextId < 0 ? kLoopPageId : fixedNextId);

    // An ink's name is shown as it is, never as markup.
    m_heading = withBottomMargin(new QLabel(this));
    m_heading->setTextFormat(Qt::PlainText);
    m_editor = new VariationChartSettingsEditor(this);
    auto* scroll = new QScrollArea(this);
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setWidgetResizable(true);
    scroll->setWidget(m_editor);
    m_previewLabel = withBottomMargin(new QLabel(translateToQString("PREVIEW"), this));
    m_warningIcon = new QLabel(this);
    m_warningIcon->setPixmap(QPixmap(QStringLiteral(":/WarningIcon.png")));
    m_tooLarge = new QLabel(translateToQString("CHART DIMENSIONS ARE TOO LARGE FOR THIS PRESS"), this);
    m_tooLarge->setStyleSheet(QStringLiteral("QLabel { color : red; }"));
    m_sizeLabel = withBottomMargin(new QLabel(this));
    auto* pageLabel = new QLabel(translateToQString("CHART PAGE: "), this);
    m_spinBox = newSpinBox(QStringLiteral("VARIATIONS PAGE SPINBOX"), this);
    m_spinBox->setMinimum(1);
    m_pageCount = new QLabel(this);

    m_preview = new QWidget(this);
    auto* previewLayout = new QVBoxLayout(m_preview);
    previewLayout->setContentsMargins(4, 4, 4, 4);
    previewLayout->setSpacing(0);
    auto* hint = new ElidingLabel(translateToQString("HOVER THE POINTER OVER A PATCH TO SEE INK VALUES"), m_preview);
    previewLayout->addWidget(hint);
    previewLayout->addSpacing(4);
    m_view = new VariationsView(m_preview,
                                VariationsView::PanTool | VariationsView::ZoomInTool | VariationsView::ZoomOutTool);
    m_view->setObjectName(QStringLiteral("CHART PREVIEW"));
    m_view->chartView()->setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    m_view->chartView()->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    previewLayout->addWidget(m_view, 1);
    m_status = new QLabel(this);
    m_status->setAlignment(Qt::AlignCenter);

    auto* grid = new QGridLayout;
    grid->setContentsMargins(0, 0, 0, 0);
    grid->setSpacing(0);
    auto* headingRow = new QHBoxLayout;
    headingRow->setContentsMargins(0, 0, 8, 0);
    headingRow->addWidget(m_heading);
    grid->addLayout(headingRow, 0, 0);
    auto* editorFrame = new LineFrame(this);
    editorFrame->setRightLine(false);
    auto* editorLayout = new QVBoxLayout(editorFrame);
    editorLayout->setContentsMargins(0, 0, 0, 0);
    editorLayout->addWidget(scroll);
    grid->addWidget(editorFrame, 1, 0);
    auto* previewRow = new QHBoxLayout;
    previewRow->setContentsMargins(8, 0, 8, 0);
    previewRow->addWidget(m_previewLabel);
    previewRow->addStretch();
    previewRow->addWidget(m_warningIcon);
    previewRow->addSpacing(4);
    previewRow->addWidget(m_tooLarge);
    previewRow->addStretch();
    previewRow->addWidget(m_sizeLabel);
    previewRow->addStretch();
    previewRow->addWidget(pageLabel);
    previewRow->addWidget(m_spinBox);
    previewRow->addWidget(m_pageCount);
    grid->addLayout(previewRow, 0, 1);
    auto* previewFrame = new LineFrame(this);
    m_stack = new QStackedLayout(previewFrame);
    m_stack->addWidget(m_preview);
    m_stack->addWidget(m_status);
    grid->addWidget(previewFrame, 1, 1);
    grid->setColumnStretch(1, 1);
    grid->setRowStretch(1, 1);

    m_instruction = new QLabel(this);
    m_instruction->setWordWrap(true);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(grid, 1);
    layout->addSpacing(24);
    layout->addWidget(m_instruction);

    for (QWidget* label :
         std::initializer_list<QWidget*>{m_heading, m_previewLabel, m_sizeLabel, pageLabel, m_pageCount, hint})
        applyDefaultFontSize(label);
    m_warningIcon->hide();
    m_tooLarge->hide();

    m_timer = new QTimer(this);
    m_timer->setSingleShot(true);
    m_connections.push_back(
        makeScopedQtConnection(sigfwd::connect(m_timer, &QTimer::timeout, [this] { updateChart(); })));
    m_connections.push_back(makeScopedConnection(m_editor->changed.connect([this] { scheduleUpdate(-1); })));
    m_connections.push_back(makeScopedQtConnection(
        sigfwd::connect(m_spinBox, &QSpinBox::valueChanged, [this](int value) { onPreviewPageChanged(value); })));
}

RSCChooseVariationsPage::~RSCChooseVariationsPage() { m_connections.clear(); }

void RSCChooseVariationsPage::initializePage()
{
    RSCRefineSpotColorsModel* data = model();
    m_instruction->setText(translateReplacingToQString(
        "CHOOSE THE INK PATCHES TO BE INCLUDED IN THE VARIATIONS CHART AND CLICK %1.",
        {"%1", wizardButtonName(wizard(), QWizard::NextButton).toStdString()}, std::string()));
    setTitle(makeTitle(data->cycle() + 1, translateToQString("REFINE VISUALLY BY PRINTING A NUMBER OF VARIATIONS"),
                       QString()));
    const auto spot = data->currentSpotColor();
    const auto item = spot ? data->inkData(spot) : nullptr;
    if (spot) {
        m_editor->setItem(item);
        if (item && item->solidModel() && item->solidModel()->variationSettings())
            m_editor->setSettings(*item->solidModel()->variationSettings());
        m_heading->setText(
            translateReplacingToQString("VARIATIONS CHART FOR '%s':", {"%s", spot->name()}, std::string()));
    }
    if (isLoopMode())
        setNextId(data->currentSpotColorIndex() < int(data->cycleSpotColors().size()) - 1 ? kLoopPageId
                                                                                          : kPrintVariationsPageId);
    if (item && item->solidModel()) {
        m_view->chartView()->setRefinementModels({item->solidModel()});
        m_requestedPreviewPage = item->solidModel()->variationsChoice();
    }
    if (!wizard()->isResuming())
        updateChart();
}

void RSCChooseVariationsPage::showStatus(const char* key)
{
    m_status->setText(translateToQString(key));
    m_stack->setCurrentWidget(m_status);
}

void RSCChooseVariationsPage::scheduleUpdate(int page)
{
    if (m_updating)
        return;
    showStatus("UPDATING...");
    m_requestedPreviewPage = page;
    m_timer->start(kUpdateDelayMs);
}

void RSCChooseVariationsPage::onPreviewPageChanged(int value)
{
    const auto spot = model()->currentSpotColor();
    if (const auto item = spot ? model()->inkData(spot) : nullptr)
        if (item->solidModel())
            item->solidModel()->setVariationsChoice(value);
    scheduleUpdate(value);
}

void RSCChooseVariationsPage::updateChart()
{
    if (wizard()->currentPage() != this)
        return;
    m_timer->stop();
    m_updating = true;
    showStatus("UPDATING...");
    RSCRefineSpotColorsModel* data = model();
    const auto spot = data->currentSpotColor();
    const auto item = spot ? data->inkData(spot) : nullptr;
    const auto settings = boost::make_shared<VariationChartSettings>(m_editor->settings());
    const auto [sheetWidth, sheetHeight] = pressSheet(data);
    if (item && item->solidModel())
        item->solidModel()->setVariationSettings(settings);
    m_chart.reset();
    m_chart = boost::make_shared<VariationChart>(item, sheetWidth, sheetHeight);
    const int pages = int(m_chart->shownPages().size());
    if (pages == 0)
        showStatus("ERROR GENERATING GRID CHARTS");
    else
        m_stack->setCurrentWidget(m_preview);
    m_spinBox->setMaximum(std::max(pages, 1));
    m_spinBox->setEnabled(pages > 1);
    if (m_requestedPreviewPage >= m_spinBox->minimum() && m_requestedPreviewPage <= m_spinBox->maximum())
        m_spinBox->setValue(m_requestedPreviewPage);
    m_pageCount->setText(QStringLiteral("   ")
                         + translateReplacingToQString("OF %1", {"%1", std::to_string(pages)}, std::string()));
    m_chart->writePage(m_view->chartView(), unsigned(m_spinBox->value() - 1));
    if (pages > 0)
        m_stack->setCurrentWidget(m_preview);

    const unsigned index = m_requestedPreviewPage > 0 ? unsigned(m_requestedPreviewPage - 1) : 0u;
    const auto preferences = run()->printingPreferences();
    QString pressTip;
    const RSCChartSizeCheck check =
        showVariationPageSize(m_sizeLabel, m_chart->pageWidth(index), m_chart->pageHeight(index),
                              preferences && preferences->rotationSwapsSides(), sheetWidth, sheetHeight, &pressTip);
    m_tooLarge->setVisible(check.tooLarge);
    m_warningIcon->setVisible(check.tooLarge);
    m_previewLabel->setVisible(!check.tooLarge);
    m_tooLarge->setToolTip(pressTip);
    m_sizeLabel->setToolTip(pressTip);
    m_updating = false;
}

bool RSCChooseVariationsPage::validatePage()
{
    if (m_chart && m_chart->shownPages().empty())
        return false;
    RSCRefineSpotColorsModel* data = model();
    if (isLoopMode()) {
        if (data->currentSpotColorIndex() < int(data->cycleSpotColors().size()) - 1)
            data->setCurrentSpotColorIndex(data->currentSpotColorIndex() + 1);
        return true;
    }
    data->setCurrentSpotColorIndex(m_fixedIndex + 1);
    return true;
}

void RSCChooseVariationsPage::onShown()
{
    if (!isLoopMode())
        model()->setCurrentSpotColorIndex(m_fixedIndex);
    run()->showQuitLaterButton(true, kQuitLaterStage, QString());
    if (!m_timer->isActive() && m_stack->currentWidget() != m_preview)
        updateChart();
}

bool RSCChooseVariationsPage::continueResumeOnSamePage() { return isLoopMode(); }

bool RSCChooseVariationsPage::autoAdvanceOnResume()
{
    RSCRefineSpotColorsModel* data = model();
    const auto record = data->resumeRecord();
    if (!record || record->type() != IncompleteWorkRecord::VisualRefineSpotColorsRecord)
        return false;
    const int index = data->currentSpotColorIndex();
    if (index < 0 || index >= int(record->SpotColors.size()))
        return false;
    const auto entry = boost::dynamic_pointer_cast<VisualRefineSpotColorRecord>(record->SpotColors[std::size_t(index)]);
    if (!entry)
        return false;
    m_editor->setSettings(entry->VariationChartSettings);
    const int page = entry->ChoosePreviewPageIndex;
    if (page != m_spinBox->value() && page >= m_spinBox->minimum() && page <= m_spinBox->maximum())
        m_spinBox->setValue(page);
    updateChart();
    return !(record->PageId == 0 && record->CurrentSpotColorIndex == index);
}
