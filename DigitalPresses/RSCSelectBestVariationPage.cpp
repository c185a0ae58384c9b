#include "DigitalPresses/RSCSelectBestVariationPage.h"

#include "AppServices/SignalForwarding.h"
#include "DigitalPresses/RSCRun.h"
#include "DigitalPresses/RSCRefineSpotColorsModel.h"
#include "DigitalPresses/RSCVariationsChart.h"
#include "DigitalPresses/RSCVariationsView.h"
#include "IncompleteWork/RefineSpotColorsPage.h"
#include "IncompleteWork/RefineSpotColorsRecord.h"
#include "Models/DigitalPressCalibrationModel.h"
#include "Models/InkModel.h"
#include "View/ChartView.h"
#include "View/TranslatedTexts.h"
#include "View/ViewHelpers.h"
#include "View/WidgetFactories.h"
#include "Widgets/LineFrame.h"
#include "Widgets/ScopedConnection.h"
#include "WizardParts/InkRefinementModel.h"
#include "WizardParts/InksRefinement.h"

#include <boost/make_shared.hpp>
#include <boost/pointer_cast.hpp>

#include <QHBoxLayout>
#include <QLabel>
#include <QSpinBox>
#include <QStackedLayout>
#include <QTimer>
#include <QVBoxLayout>

#include <algorithm>

namespace {

constexpr int kNextVariationPageId = SelectBestVariationPageId;
constexpr int kQuitLaterStage = 2;
constexpr int kUpdateDelayMs = 500;
constexpr int kVisualRecordType = IncompleteWorkRecord::VisualRefineSpotColorsRecord;

} // namespace

std::vector<double> variationValuesForOutputs(const std::vector<double>& clicked, const std::vector<int>& chartChannels,
                                              std::size_t outputCount)
{
    std::vector<double> values(outputCount, 0.0);
    for (std::size_t i = 0; i < clicked.size() && i < chartChannels.size(); ++i) {
        const int c = chartChannels[i];
        if (c >= 0 && std::size_t(c) < outputCount)
            values[std::size_t(c)] = clicked[i];
    }
    return values;
}

std::vector<double> chartChannelValues(const std::vector<double>& values, const std::vector<int>& chartChannels)
{
    std::vector<double> out;
    for (int c : chartChannels)
        if (c >= 0 && std::size_t(c) < values.size())
            out.push_back(values[std::size_t(c)]);
    return out;
}

std::vector<double> clampToOne(std::vector<double> values)
{
    for (double& v : values)
        v = std::min(v, 1.0);
    return values;
}

RSCSelectBestVariationPage::RSCSelectBestVariationPage(RSCRun* run, int fixedNextId, int fixedIndex)
    : RSCPage(run), m_fixedNextId(fixedNextId), m_fixedIndex(fixedIndex)
{
    setNextId(fixedNextId < 0 ? kNextVariationPageId : fixedNextId);

    m_questionLabel = new QLabel(this);
    m_questionLabel->setWordWrap(true);
    auto* frame = new LineFrame(this);
    m_stack = new QStackedLayout(frame);
    m_stack->setContentsMargins(0, 0, 0, 0);
    m_view = new VariationsView(frame, VariationsView::SelectionTool | VariationsView::PanTool
                                           | VariationsView::ZoomInTool | VariationsView::ZoomOutTool);
    m_view->setObjectName(QStringLiteral("CHART PREVIEW"));
    m_progressLabel = new QLabel(frame);
    m_progressLabel->setAlignment(Qt::AlignCenter);
    m_stack->addWidget(m_view);
    m_stack->addWidget(m_progressLabel);
    m_spinBox = newSpinBox(QStringLiteral("PRINT PAGE SPINBOX"), this);
    m_spinBox->setMinimum(1);
    auto* pageLabel = new QLabel(translateToQString("CHART PAGE: "), this);
    m_pageCountLabel = new QLabel(this);
    applyDefaultFontSize(pageLabel);
    applyDefaultFontSize(m_pageCountLabel);
    m_instructionLabel = new QLabel(this);
    m_instructionLabel->setWordWrap(true);
    m_timer = new QTimer(this);
    m_timer->setSingleShot(true);

    auto* pageRow = new QHBoxLayout;
    pageRow->addStretch();
    pageRow->addWidget(pageLabel);
    pageRow->addWidget(m_spinBox);
    pageRow->addWidget(m_pageCountLabel);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(m_questionLabel);
    layout->addSpacing(6);
    layout->addLayout(pageRow);
    layout->addWidget(frame, 1);
    layout->addSpacing(24);
    layout->addWidget(m_instructionLabel);
    m_view->chartView()->setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    m_view->chartView()->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);

    m_view->chartView()->setHighlightEnabled(true);
    m_connections.push_back(boost::make_shared<ScopedConnection>(m_view->chartView()->patchClicked.connect(
        [this](std::vector<double> values) { onVariationSelected(std::move(values)); })));
    m_connections.push_back(makeScopedQtConnection(
        sigfwd::connect(m_spinBox, &QSpinBox::valueChanged, [this](int page) { onPageNumberChanged(page); })));
    m_connections.push_back(
        makeScopedQtConnection(sigfwd::connect(m_timer, &QTimer::timeout, [this] { updatePreview(); })));
}

RSCSelectBestVariationPage::~RSCSelectBestVariationPage() = default;

void RSCSelectBestVariationPage::initializePage()
{
    m_chart.reset();
    RSCRefineSpotColorsModel* data = model();
    showInstruction();
    setTitle(makeTitle(data->cycle() + 1, translateToQString("REFINE VISUALLY BY PRINTING A NUMBER OF VARIATIONS"),
                       QString()));
    const int count = int(data->cycleSpotColors().size());
    if (isDynamic())
        setNextId(data->currentSpotColorIndex() < count - 1 ? kNextVariationPageId
                                                            : RSCRun::RefineVisuallySummaryPageId);
    const auto spot = data->currentSpotColor();
    if (!spot)
        return;
    m_questionLabel->setText(
        translateReplacingToQString("WHICH OF THE SPOT COLOR VARIATIONS OF '%s' IS THE BEST MATCH?",
                                    Placeholder("%s", spot->name()), std::string())
        + QLatin1Char(' ')
        + translateToQString("YOU CAN MOVE THE MOUSE POINTER OVER A PATCH TO SEE THE CHANNEL VALUES."));
    const auto item = data->inkData(spot);
    if (!item || !item->solidModel())
        return;
    const auto press = data->pressConfiguration();
    const auto [width, height] = press ? press->printDimensions() : std::pair<double, double>(0.0, 0.0);
    m_view->chartView()->setRefinementModels({item->solidModel()});
    m_chart = boost::make_shared<VariationChart>(item, width, height);
    const int pages = int(m_chart->shownPages().size());
    m_spinBox->blockSignals(true);
    m_spinBox->setMaximum(std::max(pages, 1));
    m_spinBox->blockSignals(false);
    m_spinBox->setEnabled(pages > 1);
    m_pageCountLabel->setText(QStringLiteral("   ") + translateToQString("OF %1").arg(pages));
    highlightConversion();
    setSpinBoxPage(item->solidModel()->bestVariation());
    if (!wizard()->isResuming())
        updatePreview();
}

void RSCSelectBestVariationPage::showInstruction()
{
    // A variation is chosen on paper: without the cycle's chart printed
    // there is nothing to choose from, and the page says how to print it.
    if (!model()->variationsPrinted()) {
        m_instructionLabel->setText(translateReplacingToQString(
            "THE VARIATIONS CHART OF THIS CYCLE WAS NOT PRINTED, SO NO VARIATION CAN BE CHOSEN FROM IT. TO PRINT IT, "
            "CLICK %1 UNTIL THE CHART IS SHOWN, THEN CLICK %2.",
            {"%1", wizardButtonName(wizard(), QWizard::BackButton).toStdString()},
            {"%2", translateToQString("PRINT VARIATIONS CHARTS").toStdString()}, std::string()));
        m_instructionLabel->setStyleSheet(QStringLiteral("QLabel { color : red; }"));
        return;
    }
    m_instructionLabel->setStyleSheet(QString());
    m_instructionLabel->setText(translateToQString("SELECT THE BEST MATCHING SPOT COLOR VARIATION AND CLICK %1.")
                                    .arg(wizardButtonName(wizard(), QWizard::NextButton)));
}

void RSCSelectBestVariationPage::setSpinBoxPage(int page)
{
    if (page != m_spinBox->value() && page >= m_spinBox->minimum() && page <= m_spinBox->maximum())
        m_spinBox->setValue(page);
}

void RSCSelectBestVariationPage::highlightConversion()
{
    const auto spot = model()->currentSpotColor();
    const auto item = spot ? model()->inkData(spot) : nullptr;
    if (!item || !item->solidModel())
        return;
    const auto solid = item->solidModel();
    const std::vector<int> channels = solid->freeChannels();
    ChartView* view = m_view->chartView();
    const auto& previous = solid->values(1).values;
    const auto& current = solid->values(2).values;
    // The new values' patch wins when both are on the chart.
    bool found = view->highlightPatch(chartChannelValues(previous, channels));
    found = view->highlightPatch(chartChannelValues(current, channels)) || found;
    if (!found && !view->highlightPatch(chartChannelValues(clampToOne(previous), channels)))
        view->highlightPatch(chartChannelValues(clampToOne(current), channels));
}

void RSCSelectBestVariationPage::onShown()
{
    if (!isDynamic())
        model()->setCurrentSpotColorIndex(m_fixedIndex);
    run()->showQuitLaterButton(true, kQuitLaterStage, QString());
    if (!m_timer->isActive() && m_stack->currentWidget() != m_view)
        updatePreview();
}

void RSCSelectBestVariationPage::onPageNumberChanged(int page)
{
    const auto spot = model()->currentSpotColor();
    if (const auto item = spot ? model()->inkData(spot) : nullptr)
        if (item->solidModel())
            item->solidModel()->setBestVariation(page);
    m_progressLabel->setText(translateToQString("UPDATING..."));
    m_stack->setCurrentWidget(m_progressLabel);
    m_timer->start(kUpdateDelayMs);
}

void RSCSelectBestVariationPage::updatePreview()
{
    if (wizard()->currentPage() != this)
        return;
    m_timer->stop();
    m_progressLabel->setText(translateToQString("UPDATING..."));
    m_stack->setCurrentWidget(m_progressLabel);
    if (m_chart) {
        m_chart->writePage(m_view->chartView(), unsigned(m_spinBox->value() - 1));
        highlightConversion();
    }
    m_stack->setCurrentWidget(m_view);
}

void RSCSelectBestVariationPage::onVariationSelected(std::vector<double> values)
{
    if (!model()->variationsPrinted())
        return;
    const auto spot = model()->currentSpotColor();
    const auto item = spot ? model()->inkData(spot) : nullptr;
    if (!item || !item->solidModel())
        return;
    const auto solid = item->solidModel();
    solid->setCurrentValues(
        ColorValues{variationValuesForOutputs(values, solid->freeChannels(), solid->values(1).values.size()), false});
}

bool RSCSelectBestVariationPage::validatePage()
{
    RSCRefineSpotColorsModel* data = model();
    if (!data->variationsPrinted()) {
        showInstruction();
        return false;
    }
    if (!isDynamic())
        data->setCurrentSpotColorIndex(m_fixedIndex + 1);
    else if (data->currentSpotColorIndex() < int(data->cycleSpotColors().size()) - 1)
        data->setCurrentSpotColorIndex(data->currentSpotColorIndex() + 1);
    return true;
}

bool RSCSelectBestVariationPage::autoAdvanceOnResume()
{
    RSCRefineSpotColorsModel* data = model();
    const auto record = data->resumeRecord();
    if (!record || record->type() != kVisualRecordType)
        return false;
    const int index = data->currentSpotColorIndex();
    if (index < 0 || int(record->SpotColors.size()) <= index) {
        setErrorMessage(translateToQString("WRONG NUMBER OF SPOT COLORS FOUND"));
        return false;
    }
    const auto entry = boost::dynamic_pointer_cast<VisualRefineSpotColorRecord>(record->SpotColors[std::size_t(index)]);
    if (!entry) {
        setErrorMessage(translateToQString("WRONG NUMBER OF SPOT COLORS FOUND"));
        return false;
    }
    setSpinBoxPage(entry->SelectPreviewPageIndex);
    updatePreview();
    if (const auto ink = findInk(entry->InkBookName, entry->InkName))
        if (const auto item = data->inkData(ink))
            if (item->solidModel() && !entry->SelectedValues.empty() && data->variationsPrinted())
                item->solidModel()->setCurrentValues(ColorValues{entry->SelectedValues, false});
    if (const auto item = data->inkData(data->currentSpotColor()))
        if (item->solidModel())
            m_view->chartView()->highlightPatch(
                chartChannelValues(entry->SelectedValues, item->solidModel()->freeChannels()));
    return !(record->PageId == kQuitLaterStage && record->CurrentSpotColorIndex == index);
}

bool RSCSelectBestVariationPage::continueResumeOnSamePage() { return isDynamic(); }
