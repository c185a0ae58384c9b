// The check-and-recalibrate print page: session creation, the stage's
// chart, its measurement layout, preview and printing.
#include "Proofers/CRPrintPage.h"

#include "WizardParts/ChartInstance.h"
#include "Proofers/CRWizardData.h"
#include "Proofers/ProofServerCharts.h"
#include "Proofers/ProoferRecalibrationSession.h"

#include "AppServices/LocalDateTime.h"
#include "AppServices/PathHelpers.h"
#include "AppServices/Progress.h"
#include "AppServices/TextLookup.h"
#include "WizardParts/ChartGeometry.h"
#include "WizardParts/TemporaryLayout.h"
#include "Controller/VynConnectControl.h"
#include "Controller/VynWorkflow.h"
#include "Imported/FaultJournal/ErrorLogger.h"
#include "Imported/HueKernelShared/Cgats.h"
#include "Imported/HueMeasureShared/LayoutStore.h"
#include "Imported/HueMeasureUiShared/Meter.h"
#include "Models/DevicePreferencesModel.h"
#include "Models/PrintDeviceInfo.h"
#include "Models/ProoferModel.h"
#include "View/ProgressQObject.h"
#include "View/TranslatedTexts.h"
#include "WizardParts/ChartPreviewWidget.h"
#include "WizardParts/FeedBackPrintImplementation.h"
#include "View/ProoferPreferencesWidget.h"
#include "Widgets/ScopedConnection.h"

#include <QPointer>
#include <QScrollArea>

#include <boost/make_shared.hpp>

#include <filesystem>
#include <stdexcept>

namespace fs = std::filesystem;

namespace {

void info(const std::string& line) { FaultJournal::ErrorLogger::instance().writeInfo(line); }

QString layoutError(const std::string& reason)
{
    return translateReplacingToQString("COULD NOT CREATE LAYOUT: %1", {"%1", reason}, std::string());
}

} // namespace

CRPrintPage::CRPrintPage(CRWizardData* data, bool isCycle) : PrintPage(nullptr), m_data(data), m_isCycle(isCycle)
{
    m_preview = new ChartPreviewWidget(this);
    m_preview->setObjectName(QStringLiteral("CHART PREVIEW"));
    for (auto* area : m_preview->findChildren<QAbstractScrollArea*>()) {
        area->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        area->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    }
    setContentWidget(m_preview);
    m_printImplementation = boost::make_shared<FeedBackPrintImplementation>(1);
    m_printImplementation->setLinkText(translateToQString("PROOF SETTINGS..."));
    m_printImplementation->setPrintFunction(
        [this](Progress* progress, std::string& message) { printChart(progress, message); }, true);
    setImplementation(m_printImplementation);
    m_settingsConnection = boost::make_shared<ScopedConnection>(
        m_printImplementation->settingsRequested.connect([this] { showProofSettings(); }));
}

CRPrintPage::~CRPrintPage() = default;

int CRPrintPage::nextId() const { return m_data->pageId(m_isCycle ? CycleFirstMeasure : RelinearizationFirstMeasure); }

void CRPrintPage::updateTexts()
{
    const int recorded = int(m_data->cycleStatistics.size());
    const char* titleKey = !m_isCycle     ? "PROOF RELINEARIZATION CHART"
                           : recorded > 0 ? "PROOF RECALIBRATION CHART"
                                          : "PROOF CHECK CHART";
    QWizard* wizard = m_data->wizard();
    setBottomText(translateReplacingToQString(
        "CLICK %1 AND CLICK %2.", {"%1", translateToQString(titleKey).toStdString()},
        {"%2", wizard ? wizardButtonName(wizard, QWizard::NextButton).toStdString() : std::string()}, std::string()));
    setPrintButtonText(titleKey);
    if (m_isCycle && recorded > 0)
        setTitle(translateToQString(titleKey) + ": " + translateToQString("ITERATION %1").arg(recorded));
    else
        setTitle(translateToQString(titleKey));
}

void CRPrintPage::chartHeading(std::string& text) const
{
    const auto proofer = m_data->proofer();
    text = (proofer ? proofer->prooferName() : std::string()) + "\n";
    const std::size_t recorded = m_data->cycleStatistics.size();
    if (recorded > 0)
        text += "Recalibration Chart - Iteration " + std::to_string(recorded);
    else
        text += m_isCycle ? "Check Chart" : "Relinearization Chart";
}

void CRPrintPage::prepareSession()
{
    if (m_sessionTried || m_data->recalibration())
        return;
    m_sessionTried = true;
    // Copies: the wait for the server may outlast this page.
    const auto proofer = m_data->proofer();
    if (!proofer)
        return;
    const auto [width, height] = proofer->outputDeviceDimensions();
    const int patches = int(patchesPerChartPage(Measure::Meter::instance()->meterType(), width, height, false));
    const CheckAndRecalibrateTolerances tolerances = m_data->tolerances;
    const bool linearization = m_data->mode() == CRWizardData::CreateLinearizationMode;
    const std::vector<double> inkValues = m_data->relinearizationInkValues;
    const bool startsWithCheck = m_isCycle;
    const QPointer<CRPrintPage> self(this);
    boost::shared_ptr<ProoferRecalibrationSession> session;
    try {
        session = linearization
                      ? ProoferRecalibrationSession::createForLinearization(proofer, tolerances, inkValues, patches)
                      : ProoferRecalibrationSession::createForWizard(proofer, tolerances, patches, startsWithCheck);
    } catch (const std::exception& e) {
        // The missing session is reported as the page opens.
        info(std::string("Could not create the recalibration session: ") + e.what());
    }
    if (self && session)
        m_data->setRecalibration(session);
}

void CRPrintPage::makeChart()
{
    const auto session = boost::dynamic_pointer_cast<ProoferRecalibrationSession>(m_data->recalibration());
    const auto proofer = m_data->proofer();
    ProgressQObject progress(static_cast<QObject*>(nullptr));
    progress.setText(translateToQString("GENERATING TEST CHART...").toStdString());
    const TCgats* chart = nullptr;
    if (m_isCycle) {
        chart = session->generateChart(&progress);
    } else {
        const auto [width, height] = proofer->outputDeviceDimensions();
        chart = session->createRelinearizationChart(
            maximumChartColumns(Measure::Meter::instance()->meterType(), width, 8.0));
    }
    m_data->chart = chart;
    if (!chart)
        return;
    auto chartData = boost::make_shared<TCgats>(*chart);
    boost::shared_ptr<TCgats> reference;
    if (m_isCycle) {
        const auto generated = session->generateReferenceChart();
        reference = boost::make_shared<TCgats>(*generated);
    } else {
        reference = boost::make_shared<TCgats>(*chart);
    }
    std::string heading;
    chartHeading(heading);
    const std::string name = m_isCycle ? "Check and Recalibrate Chart" : "Relinearization Chart";
    std::string error;
    m_chartInstance.reset();
    for (bool chartOption : {true, false}) {
        ChartDescription description(Measure::Meter::instance()->meterType(), makePrintDeviceInfo(proofer),
                                     proofer->inkSetNumber(), std::string(), heading, name, false, chartOption);
        m_chartInstance = description.createInstance(ChartCgatsPair(chartData, reference), &error);
        if (m_chartInstance)
            break;
    }
    if (!m_chartInstance) {
        setWarning(layoutError(error));
        return;
    }
    const auto layout = m_chartInstance->temporaryLayout();
    // The measure pages read the layout's chart reference file.
    m_data->chartReady(layout ? appendPath(huemeasure::layoutFolder(), layout->name() + ".it8") : std::string(),
                       m_isCycle);
    if (!m_data->measureModel(m_isCycle))
        setWarning(layoutError("Creating model failed."));
}

void CRPrintPage::initializePage()
{
    QWizardPage::initializePage();
    setWarning(QString());
    setPrintEnabled(true);
    updateTexts();
    prepareSession();
    if (!boost::dynamic_pointer_cast<ProoferRecalibrationSession>(m_data->recalibration()) || !m_data->proofer()) {
        setWarning(translateToQString("COULD NOT FIND RECALIBRATION"));
    } else {
        try {
            makeChart();
        } catch (const std::exception& e) {
            setWarning(layoutError(e.what()));
            setPrintEnabled(false);
            return;
        }
    }
    // Without a chart there is nothing to print; the warning says why.
    setPrintEnabled(m_chartInstance != nullptr);
    m_preview->setModel(m_data->measureModel(m_isCycle));
}

bool CRPrintPage::validatePage()
{
    if (!QWizardPage::validatePage() || !m_data->measureModel(m_isCycle))
        return false;
    setWarning(QString());
    resetPrintWidget();
    return true;
}

void CRPrintPage::aboutToPrint()
{
    // The proof-server connection belongs to the GUI thread: the workflow
    // is made here, not on the print's worker.
    m_workflow = makeProoferTemporaryWorkflow(m_data->proofer());
}

void CRPrintPage::unlockExtraControls() { m_workflow.reset(); }

bool CRPrintPage::printChart(Progress* progress, const std::string&)
{
    progress->setText(localize("CHECKING HOT FOLDER...", std::string()));
    const auto proofer = m_data->proofer();
    const std::string folder = proofer ? proofer->proofFolder() : std::string();
    if (folder.empty())
        throw std::runtime_error("Could not get mounted hot folder");
    info("Generating file name...");
    const std::string fileName = (m_chartInstance ? m_chartInstance->name() : std::string()) + " " + currentTimeStamp();
    info("Check and Recalibrate Chart file name without extension = " + fileName);
    if (!m_data->chart || !m_chartInstance)
        throw std::runtime_error(
            localize("THERE IS NO CHART TO PRINT: THE CHART FOR THIS PROOFER COULD NOT BE MADE.", std::string()));
    sendChartToProofServer(*m_chartInstance, *proofer, folder, fileName, m_data->preferences(), m_workflow, progress);
    return true;
}

void CRPrintPage::showProofSettings()
{
    const auto proofer = m_data->proofer();
    showProofPreferencesDialog(this, m_data->preferences(), proofer ? proofer->prooferName() : std::string());
}
