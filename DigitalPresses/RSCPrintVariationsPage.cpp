#include "DigitalPresses/RSCPrintVariationsPage.h"

#include "DigitalPresses/PressHotFolder.h"
#include "DigitalPresses/RSCPageSupport.h"
#include "DigitalPresses/RSCRun.h"
#include "DigitalPresses/RSCChooseVariationsPage.h"
#include "DigitalPresses/RSCRefineSpotColorsModel.h"
#include "DigitalPresses/RSCVariationsChart.h"
#include "DigitalPresses/RSCVariationsView.h"

#include "AppServices/LogStreams.h"
#include "AppServices/Progress.h"
#include "AppServices/SignalForwarding.h"
#include "AppServices/TextLookup.h"
#include "Controller/ColorSettingsControl.h"
#include "Imported/HueChartShared/InkBookChart.h"
#include "Imported/HueCoreShared/Library.h"
#include "IncompleteWork/RefineSpotColorsPage.h"
#include "IncompleteWork/RefineSpotColorsRecord.h"
#include "Models/DigitalPressCalibrationModel.h"
#include "Models/DigitalPressModel.h"
#include "Models/PrintingPreferences.h"
#include "View/ChartView.h"
#include "View/TranslatedTexts.h"
#include "View/WidgetFactories.h"
#include "View/DevicePreferencesWidget.h"
#include "Widgets/LineFrame.h"
#include "Widgets/ScopedConnection.h"
#include "WizardParts/InkRefinementModel.h"
#include "WizardParts/InksRefinement.h"
#include "WizardParts/SimplePrintImplementation.h"

#include <boost/make_shared.hpp>

#include <QAbstractButton>
#include <QHBoxLayout>
#include <QLabel>
#include <QPixmap>
#include <QSpinBox>
#include <QStackedLayout>
#include <QTimer>
#include <QVBoxLayout>

#include <filesystem>
#include <stdexcept>

namespace {

constexpr int kSelectBestVariationPageId = SelectBestVariationPageId;
constexpr int kQuitLaterStage = 1;
constexpr int kUpdateDelayMs = 500;
constexpr const char* kChartName = "Refine Spot Colors Variations Chart";

std::pair<double, double> pressSheet(RSCRun* run)
{
    const auto configuration = run->wizardData()->pressConfiguration();
    return configuration ? configuration->printDimensions() : std::pair<double, double>(0.0, 0.0);
}

} // namespace

std::string variationsChartOutputPath()
{
    ColorSettingsControl* control = ColorSettingsControl::instance();
    const TCMSLibraryPtr library = control ? control->cmsLibrary() : TCMSLibraryPtr();
    if (!library)
        return std::string();
    char buffer[256] = {0};
    static const char illegal[] = "$% ./\\*[]@?:|#<>\";";
    if (TCMS_GetPath(library, buffer, 256, "dfe", kChartName, "", "w", false, illegal) != 0)
        return std::string();
    return buffer;
}

RSCPrintVariationsPage::RSCPrintVariationsPage(RSCRun* run, int nextPageId) : PrintPage(nullptr), m_run(run)
{
    setObjectName(QStringLiteral("RSCPrintVariationsPage"));
    setNextId(nextPageId < 0 ? kSelectBestVariationPageId : nextPageId);

    auto* content = new QWidget(this);
    m_warningIcon = new QLabel(content);
    m_warningIcon->setPixmap(QPixmap(QStringLiteral(":/WarningIcon.png")));
    m_tooLarge = new QLabel(translateToQString("CHART DIMENSIONS ARE TOO LARGE FOR THIS PRESS"), content);
    m_tooLarge->setStyleSheet(QStringLiteral("QLabel { color : red; }"));
    m_sizeLabel = new QLabel(content);
    m_spinBox = newSpinBox(QStringLiteral("PRINT PAGE SPINBOX"), content);
    m_spinBox->setMinimum(1);
    m_sheetCount = new QLabel(content);
    auto* row = new QHBoxLayout;
    row->setContentsMargins(0, 0, 0, 0);
    row->addWidget(m_warningIcon);
    row->addSpacing(4);
    row->addWidget(m_tooLarge);
    row->addStretch();
    row->addWidget(m_sizeLabel);
    row->addStretch();
    row->addWidget(new QLabel(translateToQString("PRESS SHEET: "), content));
    row->addWidget(m_spinBox);
    row->addWidget(m_sheetCount);

    auto* frame = new LineFrame(content);
    m_stack = new QStackedLayout(frame);
    m_view =
        new VariationsView(frame, VariationsView::PanTool | VariationsView::ZoomInTool | VariationsView::ZoomOutTool);
    m_view->setObjectName(QStringLiteral("CHART PREVIEW"));
    m_view->chartView()->setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    m_view->chartView()->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    m_status = new QLabel(frame);
    m_status->setAlignment(Qt::AlignCenter);
    m_stack->addWidget(m_view);
    m_stack->addWidget(m_status);
    m_stack->setCurrentWidget(m_view);

    auto* layout = new QVBoxLayout(content);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addLayout(row);
    layout->addWidget(frame, 1);
    setContentWidget(content);
    m_warningIcon->hide();
    m_tooLarge->hide();

    m_print = boost::make_shared<SimplePrintImplementation>(1);
    m_print->setPrintText(translateToQString("PRINT VARIATIONS CHARTS"));
    m_print->setSuccessText(translateToQString("THE CHART WENT TO THE PRESS."));
    m_print->setLinkText(translateToQString("PRINT SETTINGS..."));
    m_print->setPrintFunction([this](Progress* progress, std::string& error) { printCharts(progress, error); }, 1, 1);
    setImplementation(m_print);
    m_connections.push_back(makeScopedConnection(m_print->settingsRequested.connect([this] { onPrintSettings(); })));

    m_timer = new QTimer(this);
    m_timer->setSingleShot(true);
    m_connections.push_back(
        makeScopedQtConnection(sigfwd::connect(m_timer, &QTimer::timeout, [this] { updatePreview(); })));
    m_connections.push_back(makeScopedQtConnection(
        sigfwd::connect(m_spinBox, &QSpinBox::valueChanged, [this](int value) { onPressSheetChanged(value); })));
}

RSCPrintVariationsPage::~RSCPrintVariationsPage() { m_connections.clear(); }

void RSCPrintVariationsPage::initializePage()
{
    QWizardPage::initializePage();
    RSCRefineSpotColorsModel& data = *m_run->wizardData();
    setBottomText(translateReplacingToQString(
        "CLICK %1 AND CLICK %2.", {"%1", translateToQString("PRINT VARIATIONS CHARTS").toStdString()},
        {"%2", wizardButtonName(m_run->dialog(), QWizard::NextButton).toStdString()}, std::string()));
    setTitle(cycleTitle(data.cycle() + 1, translateToQString("REFINE VISUALLY BY PRINTING A NUMBER OF VARIATIONS"),
                        QString()));
    m_combined.reset();
    // The chart is made anew from the settings as they are now: what went
    // to the press before is not this chart.
    data.setVariationsPrinted(false);
    const auto [sheetWidth, sheetHeight] = pressSheet(m_run);
    std::vector<boost::shared_ptr<VariationChart>> charts;
    std::vector<boost::shared_ptr<ChartRefinementItem>> items;
    for (const auto& ink : data.cycleSpotColors()) {
        const auto item = data.inkData(ink);
        if (!item)
            continue;
        charts.push_back(boost::make_shared<VariationChart>(item, sheetWidth, sheetHeight));
        if (item->solidModel())
            items.push_back(item->solidModel());
    }
    if (charts.empty())
        return;
    m_view->chartView()->setRefinementModels(items);
    m_combined = boost::make_shared<VariationChart>(charts, variationsChartOutputPath(), sheetWidth, sheetHeight);
    const int sheets = int(m_combined->shownPages().size());
    m_spinBox->blockSignals(true);
    m_spinBox->setMaximum(std::max(sheets, 1));
    m_spinBox->blockSignals(false);
    m_spinBox->setEnabled(sheets > 1);
    m_sheetCount->setText(QStringLiteral("   ")
                          + translateReplacingToQString("OF %1", {"%1", std::to_string(sheets)}, std::string()));
    const int stored = data.combinedPreviewPageIndex();
    if (stored >= m_spinBox->minimum() && stored <= m_spinBox->maximum())
        m_spinBox->setValue(stored);
    if (!m_run->dialog()->isResuming())
        updatePreview();
}

void RSCPrintVariationsPage::onPressSheetChanged(int value)
{
    m_run->wizardData()->setCombinedPreviewPageIndex(value);
    scheduleUpdate();
}

void RSCPrintVariationsPage::scheduleUpdate()
{
    m_status->setText(translateToQString("UPDATING..."));
    m_stack->setCurrentWidget(m_status);
    m_timer->start(kUpdateDelayMs);
}

void RSCPrintVariationsPage::updatePreview()
{
    if (m_run->dialog()->currentPage() != this)
        return;
    m_timer->stop();
    m_status->setText(translateToQString("UPDATING..."));
    m_stack->setCurrentWidget(m_status);
    if (m_combined)
        m_combined->writePage(m_view->chartView(), unsigned(m_spinBox->value() - 1));
    m_stack->setCurrentWidget(m_view);
    updateSizeLabels();
}

void RSCPrintVariationsPage::updateSizeLabels()
{
    const unsigned index = unsigned(std::max(m_spinBox->value() - 1, 0));
    const double width = m_combined ? m_combined->pageWidth(index) : 0.0;
    const double height = m_combined ? m_combined->pageHeight(index) : 0.0;
    const auto [sheetWidth, sheetHeight] = pressSheet(m_run);
    const auto preferences = m_run->printingPreferences();
    QString pressTip;
    const RSCChartSizeCheck check =
        showVariationPageSize(m_sizeLabel, width, height, preferences && preferences->rotationSwapsSides(), sheetWidth,
                              sheetHeight, &pressTip);
    m_tooLarge->setVisible(check.tooLarge);
    m_warningIcon->setVisible(check.tooLarge);
    m_tooLarge->setToolTip(pressTip);
}

void RSCPrintVariationsPage::onPrintSettings()
{
    const auto configuration = m_run->wizardData()->pressConfiguration();
    if (!configuration || !configuration->press())
        return;
    const int sheets = m_combined ? int(m_combined->shownPages().size()) : 0;
    showDevicePreferencesDialog(true, configuration, this, m_run->printingPreferences(), true, true, true,
                                std::uint32_t(sheets));
    updateSizeLabels();
}

void RSCPrintVariationsPage::printCharts(Progress* progress, std::string& error)
{
    const boost::shared_ptr<VariationChart> chart = m_combined;
    // Without a chart nothing would go to the press.
    if (!chart) {
        logErrorStream() << "No variations chart to print\n";
        throw std::runtime_error(localizeKey("THERE IS NO VARIATIONS CHART TO PRINT."));
    }
    const auto configuration = m_run->wizardData()->pressConfiguration();
    if (!configuration)
        throw std::runtime_error(localizeKey("COULD NOT PRINT CHART"));
    if (progress)
        progress->setText(localizeKey("CHECKING HOT FOLDER..."));
    const std::string hotFolder = reachableHotFolder(configuration->press().get());
    if (progress)
        progress->setText(localizeKey("GENERATING PDF FILES..."));
    const std::vector<std::string>& allFiles = chart->outputFileNames;
    // Without the colour settings' folder the names would be relative.
    if (allFiles.empty() || !std::filesystem::path(allFiles.front()).is_absolute())
        throw std::runtime_error(localizeKey("ERROR GENERATING GRID CHARTS"));
    std::error_code ec;
    std::filesystem::create_directories(std::filesystem::path(allFiles.front()).parent_path(), ec);
    const auto preferences = m_run->printingPreferences();
    // The sheets chosen in the print settings (0-based), none for all.
    const std::vector<std::int32_t> chosen = preferences ? preferences->valuesForJob() : std::vector<std::int32_t>();
    // The library's result is not reported; a file that is not there
    // must not be handed over as printed.
    const auto written = [&ec](const std::vector<std::string>& files) {
        for (const auto& file : files)
            if (!std::filesystem::is_regular_file(file, ec))
                throw std::runtime_error("could not write " + file);
    };
    const auto sizesOf = [](const std::vector<std::string>& files) {
        std::vector<double> sizes;
        for (const auto& file : files) {
            int pages = 0;
            double width = 0.0, height = 0.0;
            TCMS_ChartFileGetSize(file.c_str(), &pages, &width, &height);
            sizes.push_back(height);
        }
        return sizes;
    };
    const auto moveToHotFolder = [&](const std::vector<std::string>& files, const std::string& name) {
        try {
            return configuration->moveChartToHotfolder(files, name, true, preferences, sizesOf(files), nullptr, false,
                                                       false);
        } catch (const std::exception& e) {
            throw handOverFailed(hotFolder, e.what());
        }
    };
    bool handedOver = true;
    if (chosen.empty()) {
        chart->write();
        written(allFiles);
        if (progress)
            progress->setText(localizeKey("MOVING PDF FILES TO HOT FOLDER..."));
        handedOver = moveToHotFolder(allFiles, kChartName);
    } else {
        // Each sheet chosen goes alone, named by its number in the chart, as
        // it is named when every sheet goes.
        const std::size_t sheets = chart->shownPages().size();
        bool anySheet = false;
        for (const std::int32_t sheet : chosen) {
            if (sheet < 0 || std::size_t(sheet) >= sheets) {
                logErrorStream() << "The variations chart has no sheet " << sheet + 1 << "\n";
                continue;
            }
            chart->writeSheet(unsigned(sheet));
            const std::vector<std::string> files = chart->sheetFileNames(unsigned(sheet));
            written(files);
            if (progress)
                progress->setText(localizeKey("MOVING PDF FILES TO HOT FOLDER..."));
            const std::string name =
                sheets > 1 ? std::string(kChartName) + " (page " + std::to_string(sheet + 1) + ")" : kChartName;
            if (!moveToHotFolder(files, name))
                handedOver = false;
            anySheet = true;
        }
        // A choice of sheets the chart no longer has sends nothing: no
        // print to report.
        if (!anySheet)
            throw std::runtime_error(localizeReplace1("NOTHING OF THE CHART '%1' WENT TO THE PRESS: IT HAS NO PAGE TO "
                                                      "SEND.",
                                                      {"%1", kChartName}, std::string()));
    }
    if (!handedOver)
        error = localizeKey("FILES ALREADY EXIST IN THE HOTFOLDER");
    else
        m_run->wizardData()->setVariationsPrinted(true);
    if (progress)
        progress->setValue(100);
}

bool RSCPrintVariationsPage::validatePage()
{
    if (!QWizardPage::validatePage())
        return false;
    m_run->wizardData()->setCurrentSpotColorIndex(0);
    resetPrintWidget();
    return true;
}

void RSCPrintVariationsPage::aboutToPrint()
{
    if (QAbstractButton* quitLater = m_run->quitLaterButton())
        quitLater->setEnabled(false);
}

void RSCPrintVariationsPage::printDone()
{
    if (QAbstractButton* quitLater = m_run->quitLaterButton())
        quitLater->setEnabled(true);
}

void RSCPrintVariationsPage::onShown()
{
    m_run->showQuitLaterButton(true, kQuitLaterStage, QString());
    if (!m_timer->isActive() && m_stack->currentWidget() != m_view)
        updatePreview();
}

bool RSCPrintVariationsPage::autoAdvanceOnResume()
{
    const auto record = m_run->wizardData()->resumeRecord();
    if (!record || record->type() != IncompleteWorkRecord::VisualRefineSpotColorsRecord)
        return false;
    if (record->PrintPreferences)
        m_run->setPrintingPreferences(boost::make_shared<PrintingPreferences>(*record->PrintPreferences));
    const auto visual = boost::dynamic_pointer_cast<VisualRefineSpotColorsRecord>(record);
    // A task left after its chart went to the press goes on with that print.
    if (visual && visual->VariationsPrinted)
        m_run->wizardData()->setVariationsPrinted(true);
    const int stored = visual ? visual->CombinedPreviewPageIndex : -1;
    if (stored != m_spinBox->value() && stored >= m_spinBox->minimum() && stored <= m_spinBox->maximum())
        m_spinBox->setValue(stored);
    updatePreview();
    return record->PageId != kQuitLaterStage;
}
