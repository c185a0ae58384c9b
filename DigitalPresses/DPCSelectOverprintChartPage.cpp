#include "DigitalPresses/DPCSelectOverprintChartPage.h"

#include "DigitalPresses/InlineMeasurementSessions.h"
#include "DigitalPresses/UnfinishedPressTasks.h"

#include "AppServices/InkSetNames.h"
#include "AppServices/Progress.h"
#include "AppServices/TextLookup.h"
#include "AppServices/TextUtilities.h"
#include "Imported/HueChartShared/InkBookChart.h"
#include "Imported/HueCoreShared/InkBooks.h"
#include "Imported/HueMeasureShared/Layouts.h"
#include "Imported/HueMeasureUiShared/MeasureView.h"
#include "Imported/FaultJournal/ErrorLogger.h"
#include "Imported/HueMeasureUiShared/MeasureModel.h"
#include "Imported/HueMeasureUiShared/Meter.h"
#include "IncompleteWork/IncompleteWorkModel.h"
#include "Widgets/ScopedConnection.h"
#include "WizardParts/SimplePrintImplementation.h"
#include "IncompleteWork/IncompleteProfileRecord.h"
#include "Models/DigitalPressCalibrationModel.h"
#include "Models/DigitalPressModel.h"
#include "Models/InkLookups.h"
#include "Models/PrintingPreferences.h"
#include "View/NameRules.h"
#include "View/TranslatedTexts.h"
#include "View/WidgetFactories.h"
#include "Widgets/Style.h"
#include "Widgets/WizardHistory.h"

#include <boost/make_shared.hpp>

#include <QDir>

namespace {

bool isResumingWizard(const DPCWizardDataPtr& data) { return data && data->wizard() && data->wizard()->isResuming(); }

} // namespace

std::string layoutNameOfChart(const std::string& chartPath)
{
    std::string layout = chartPath;
    const std::size_t slash = layout.find_last_of('/');
    if (slash != std::string::npos)
        layout.erase(0, slash + 1);
    if (layout.size() > 4 && layout.compare(layout.size() - 4, 4, ".it8") == 0)
        layout.erase(layout.size() - 4);
    return layout;
}

// ---- select overprint chart

const char* const DPCSelectOverprintChartPage::kExcludedChart = "ECI 2002, Classic layout (patch measurement only)";

DPCSelectOverprintChartPage::DPCSelectOverprintChartPage(const DPCWizardDataPtr& data)
    : SelectProfileLayoutPage(data && data->inlineMeasurement() ? 1 : 0, 3, 3, false, data ? data->wizard() : nullptr),
      m_data(data)
{
    preview()->setFixedSize(240, 160);
    chartSizeChanged.connect([this](ChartSize size) {
        if (m_data)
            m_data->setLargeChart(size == LargeChartSize);
    });
    // The first dimension lies along the press's first one already.
    chartDimensionsChanged.connect([this](double, double second) {
        if (m_data)
            m_data->setChartLength(second);
    });
}

DPCSelectOverprintChartPage::~DPCSelectOverprintChartPage() = default;

void DPCSelectOverprintChartPage::setChartLoader(
    std::function<boost::shared_ptr<Measure::Model>(const std::string&)> loader)
{
    setPreviewModelFactory(std::move(loader));
}

std::string DPCSelectOverprintChartPage::instrumentName() const
{
    if (m_data && m_data->inlineMeasurement())
        return "Generic";
    const Measure::Meter* meter = Measure::Meter::instance();
    // A resumed calibration measures the chart it printed, one of the
    // instrument it recorded, which need not be the one connected now.
    if (const auto record = meter && isResumingWizard(m_data) ? m_data->resumedRecord() : nullptr)
        if (const int type = meter->meterType(record->spectroName))
            return Measure::Meter::meterName(type);
    return meter ? meter->meterName() : std::string();
}

std::vector<std::string> DPCSelectOverprintChartPage::mainCharts(ChartSize size)
{
    std::vector<std::string> names;
    if (!m_data || size == NoChartSize)
        return names;
    const std::string instrument = instrumentName();
    const int resolution = size == LargeChartSize ? 1 : 0;
    if (auto it = TCMS_LayoutIterator(0, instrument.c_str(), -1, m_data->standardInkSetNumber(), resolution, false,
                                      false, false, 0))
        while (const char* name = it->Next()) {
            const std::string display = TCMS_LayoutGetGUIName(name);
            if (display != kExcludedChart)
                names.push_back(display);
        }
    return names;
}

std::vector<TCMS::InkSetInk> DPCSelectOverprintChartPage::inkSetInks()
{
    return TIDB_GetInkSetInksInInkSet(m_data ? m_data->inkSetNumber() : -1);
}

int DPCSelectOverprintChartPage::inkSet() { return m_data ? m_data->inkSetNumber() : -1; }

QString DPCSelectOverprintChartPage::noChartsMessage()
{
    return translateToQString("NO CHARTS ARE AVAILABLE FOR THE '%1' INK SET ON THE '%2' SPECTROPHOTOMETER.")
        .arg(QString::fromUtf8(inkSetName(m_data ? m_data->standardInkSetNumber() : -1, 1).c_str()),
             QString::fromUtf8(localizeKey(instrumentName()).c_str()));
}

std::pair<double, double> DPCSelectOverprintChartPage::pressDimensions()
{
    const auto configuration = m_data ? m_data->configuration() : nullptr;
    return configuration ? configuration->printDimensions() : std::pair<double, double>(-1.0, -1.0);
}

bool DPCSelectOverprintChartPage::swapChartDimensions()
{
    const auto prefs = m_data ? m_data->printingPreferences() : nullptr;
    return prefs && (prefs->rotate() == 1 || prefs->rotate() == 3);
}

std::pair<double, double> DPCSelectOverprintChartPage::chartDimensions(const std::string& layoutName)
{
    // The press gets the chart's printed page: its size is that of the
    // first PDF file, 0 by 0 when there is none or it cannot be read.
    double first = 0.0, second = 0.0;
    std::string folder;
    const std::vector<std::string> files = TCMS_GetPdfFileNames(layoutName.c_str(), &folder);
    if (!files.empty()) {
        const QString path =
            QDir(QString::fromUtf8(folder.c_str())).absoluteFilePath(QString::fromUtf8(files.front().c_str()));
        int pages = 0;
        if (TCMS_ChartFileGetSize(path.toUtf8().constData(), &pages, &first, &second) != 0)
            first = second = 0.0;
    }
    return {first, second};
}

int DPCSelectOverprintChartPage::nextId() const { return DPCPageIds::PrintChartPage; }

void DPCSelectOverprintChartPage::initializePage()
{
    // Automation finds the wizard's buttons by these names from its first page on.
    nameWizardButtons(wizard());
    SelectProfileLayoutPage::initializePage();
}

void DPCSelectOverprintChartPage::onShown()
{
    SelectProfileLayoutPage::onShown();
    if (m_data && m_data->inlineMeasurement() && !isResumingWizard(m_data))
        m_data->setSimulateInline(askSimulateInlineSpectro(wizard()));
}

bool DPCSelectOverprintChartPage::autoAdvanceOnResume()
{
    const auto record = m_data ? m_data->resumedRecord() : nullptr;
    if (!record)
        return false;
    // The record keeps the chart file; its stem is the layout's name.
    const std::string layout = layoutNameOfChart(record->chartName);
    if (!selectChartSize(record->chartSize ? LargeChartSize : NormalChartSize) || !selectChart(layout, true)) {
        setErrorMessage(translateToQString("CHART IS NOT AVAILABLE: '%1'").arg(QString::fromUtf8(layout.c_str())));
        return false;
    }
    if (m_data->inlineMeasurement())
        m_data->setSimulateInline(record->useDummyInlineMeasurements);
    return m_data->shouldContinueResume();
}
