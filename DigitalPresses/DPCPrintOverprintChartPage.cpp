#include "DigitalPresses/DPCPrintOverprintChartPage.h"

#include "DigitalPresses/DPCSelectOverprintChartPage.h"
#include "DigitalPresses/InlineMeasurementSessions.h"
#include "DigitalPresses/PressHotFolder.h"
#include "DigitalPresses/UnfinishedPressTasks.h"

#include "AppServices/LoggingFolder.h"
#include "AppServices/PathHelpers.h"
#include "AppServices/Progress.h"
#include "AppServices/TextLookup.h"
#include "AppServices/TextUtilities.h"
#include "Imported/CommonBitsShared/CommonBits.h"
#include "Imported/HueChartShared/InkBookChart.h"
#include "Imported/HueChartShared/MergedPdf.h"
#include "Imported/HueCoreShared/InkBooks.h"
#include "Imported/HueCoreShared/Library.h"
#include "Imported/HueMeasureShared/Layouts.h"
#include "Imported/PrintWorld/ChartSheets.h"
#include "Imported/FaultJournal/ErrorLogger.h"
#include "Imported/HueKernelShared/Cgats.h"
#include "Imported/HueMeasureUiShared/MeasureModel.h"
#include "Imported/HueMeasureUiShared/Meter.h"
#include "IncompleteWork/IncompleteWorkModel.h"
#include "View/DevicePreferencesWidget.h"
#include "Widgets/LockFile.h"
#include "Widgets/ScopedConnection.h"
#include "WizardParts/SimplePrintImplementation.h"
#include "IncompleteWork/IncompleteProfileRecord.h"
#include "Models/DigitalPressCalibrationModel.h"
#include "Models/DigitalPressModel.h"
#include "Models/PrintingPreferences.h"
#include "View/NameRules.h"
#include "View/TranslatedTexts.h"
#include "View/WidgetFactories.h"
#include "Widgets/Style.h"

#include <boost/make_shared.hpp>

#include <QAbstractButton>

#include <algorithm>
#include <filesystem>

namespace {

// The chart's print files in page order, when every file its layout records
// is there: a chart with a file missing cannot go to the press whole.
std::vector<std::string> printFilesOfLayout(const std::string& layout)
{
    std::string folder;
    std::vector<std::string> files;
    for (const std::string& name : TCMS_GetPdfFileNames(layout.c_str(), &folder)) {
        files.push_back(appendPath(folder, name));
        if (!isExistingFile(files.back()))
            return {};
    }
    return files;
}

// Where the chart's print files are merged for a print of all pages: a
// folder of this print's own, removed with whatever is left in it. Other
// instances of the program merge their charts in the same temporary folder
// at the same moment, and a shared name there would hand their merge to
// this press, or take this one away before it reached the hot folder.
class MergedChartFolder
{
public:
    MergedChartFolder() : m_folder(newPrivateTempFolder("print-")) {}
    ~MergedChartFolder()
    {
        if (!m_folder.empty())
            removeFolderTree(m_folder);
    }
    MergedChartFolder(const MergedChartFolder&) = delete;
    MergedChartFolder& operator=(const MergedChartFolder&) = delete;

    // The merged file keeps the name the press's operator knows it by.
    std::string chartPath() const
    {
        return m_folder.empty() ? std::string() : appendPath(m_folder, "profiling_chart.pdf");
    }
    std::string filePath(const std::string& name) const
    {
        return m_folder.empty() ? std::string() : appendPath(m_folder, name);
    }

private:
    std::string m_folder;
};

// Sets the print preferences' sheet layout to mode 1 for one job when asked,
// and to mode 0 once the job has gone, whatever its outcome.
class SheetLayoutForJob
{
public:
    SheetLayoutForJob(boost::shared_ptr<PrintingPreferences> preferences, bool onePagePerSheet)
        : m_preferences(std::move(preferences))
    {
        if (m_preferences && onePagePerSheet)
            m_preferences->setOffsets(true, 0.0, 0.0);
    }
    ~SheetLayoutForJob()
    {
        if (m_preferences)
            m_preferences->setOffsets(false, 0.0, 0.0);
    }
    SheetLayoutForJob(const SheetLayoutForJob&) = delete;
    SheetLayoutForJob& operator=(const SheetLayoutForJob&) = delete;

private:
    boost::shared_ptr<PrintingPreferences> m_preferences;
};

// The number of pages of each print file, or nothing when a file's count
// cannot be read.
std::vector<int> pageCountsOf(const std::vector<std::string>& files)
{
    std::vector<int> counts;
    for (const std::string& file : files) {
        int pages = 0;
        double width = 0.0, height = 0.0;
        if (TCMS_ChartFileGetSize(file.c_str(), &pages, &width, &height) != 0 || pages < 1)
            return {};
        counts.push_back(pages);
    }
    return counts;
}

// The chart reference of the layout, carrying the chart's identity (its
// CHART_ID, else the reference's name) as every print of the chart does;
// empty when it cannot be read.
std::string chartReferenceOfLayout(const std::string& layout)
{
    const std::unique_ptr<TCgats> chart = layout.empty() ? nullptr : TCMS_LayoutGetCgats(layout.c_str());
    if (!chart || !chart->IsValid() || chart->GetText().empty()) {
        FaultJournal::ErrorLogger::instance().writeError("Could not read the chart reference of the layout " + layout
                                                         + "\n");
        return std::string();
    }
    const std::string& text = chart->GetText();
    return printworld::withChartId(text, printworld::chartId(text, layout + ".it8"));
}

std::string noPrintFileText(const std::string& chartName)
{
    return localizeReplace1("THE OVERPRINT CHART '%1' HAS NO PRINT FILE.", {"%1", chartName}, std::string());
}

} // namespace

// ---- print overprint chart

DPCPrintOverprintChartPage::DPCPrintOverprintChartPage(const DPCWizardDataPtr& data)
    : InlineMeasurementPrintPage(data ? data->wizard() : nullptr), m_data(data),
      m_printOnly(boost::make_shared<SimplePrintImplementation>(0))
{
    m_printOnly->setPrintText(translateToQString("PRINT OVERPRINT CHART"));
    m_printOnly->setSuccessText(translateToQString("THE CHART WENT TO THE PRESS."));
    m_printOnly->setPrintFunction([this](Progress* progress, std::string& error) { print(progress, error); }, 1, 1);
    setOfflinePrintImplementation(m_printOnly);
    const auto printAndMeasure = inlinePrintImplementation();
    printAndMeasure->setPlacement(0);
    printAndMeasure->setPrintText(translateToQString("PRINT AND MEASURE OVERPRINT CHART"));
    printAndMeasure->setBusyText(translateToQString("PRINTING OVERPRINT CHART..."));
    for (const auto& implementation : {m_printOnly, printAndMeasure})
        m_connections.push_back(
            makeScopedConnection(implementation->settingsRequested.connect([this] { showPrintSettings(); })));
}

DPCPrintOverprintChartPage::~DPCPrintOverprintChartPage() { m_connections.clear(); }

void DPCPrintOverprintChartPage::initializePage()
{
    InlineMeasurementPrintPage::initializePage();
    const QString chart = field(QStringLiteral("overprintChartName")).toString();
    const bool inlineMode = usesInlineMeasurement();
    setTitle(
        translateToQString(inlineMode ? "PRINT AND MEASURE THE OVERPRINT CHART %1" : "PRINT THE OVERPRINT CHART %1")
            .arg(chart));
    if (inlineMode) {
        setDescription(
            translateToQString("PRINT OVERPRINT CHART '%1' AND WAIT FOR MEASUREMENTS FROM THE PRESS.").arg(chart));
        setBottomText(QString());
    } else {
        setDescription(translateToQString("PRINT OVERPRINT CHART '%1'.").arg(chart));
        setBottomText(translateToQString("PRINT OVERPRINT CHART AND CLICK %1.")
                          .arg(wizardButtonName(wizard(), QWizard::NextButton)));
    }
    if (const auto prefs = printingPreferences()) {
        prefs->setMode(0);
        prefs->setValues({}, std::string());
    }
    // A chart without its print file is told before the print, which could
    // only fail.
    const bool printable = inlineMode || !m_data || !printFilesOfLayout(layoutNameOfChart(m_data->chartPath())).empty();
    setWarning(printable ? QString() : QString::fromStdString(noPrintFileText(chart.toStdString())));
    setPrintEnabled(printable);
    // The instruction to print does not stand beside the reason it cannot.
    if (!printable)
        setBottomText(QString());
}

bool DPCPrintOverprintChartPage::validatePage()
{
    if (wizard())
        wizard()->button(QWizard::NextButton)->setEnabled(true);
    return InlineMeasurementPrintPage::validatePage();
}

int DPCPrintOverprintChartPage::nextId() const
{
    return m_data && m_data->inlineMeasurement() ? DPCPageIds::CheckMeasurementsPageId : DPCPageIds::FirstMeasurePage;
}

void DPCPrintOverprintChartPage::onShown()
{
    InlineMeasurementPrintPage::onShown();
    if (usesInlineMeasurement() && m_data)
        m_data->setSessionLock({});
}

bool DPCPrintOverprintChartPage::usesInlineMeasurement() { return m_data && m_data->inlineMeasurement(); }

boost::shared_ptr<PrintingPreferences> DPCPrintOverprintChartPage::printingPreferences()
{
    return m_data ? m_data->printingPreferences() : nullptr;
}

InlineMeasurementSessionControlPtr DPCPrintOverprintChartPage::startSession()
{
    if (!m_data)
        return {};
    boost::shared_ptr<Measure::Model> model;
    const std::string path = m_data->chosenChartPath();
    runTaskProcessingEvents([&] { model = Measure::Model::newFromLayout(path, std::string()); });
    InlineMeasurementSessionControlPtr session =
        inlineMeasurementSessionSignal().createSession(m_data->configuration(), m_data->simulateInline(), model);
    m_data->setInlineSession(session);
    return session;
}

InlineMeasurementSessionControlPtr DPCPrintOverprintChartPage::resumableSession()
{
    if (!usesInlineMeasurement())
        return {};
    const auto record = m_data->resumedRecord();
    if (!record || record->inlineSessionId.empty() || isCancelledInlineSession(record->inlineSessionId))
        return {};
    InlineMeasurementControl& control = inlineMeasurementSessionSignal();
    InlineMeasurementSessionControlPtr session = control.findSession(record->inlineSessionId);
    if (!session)
        session = control.makeSession(m_data->configuration(), record->inlineSessionId);
    if (!session)
        setWarning(translateToQString("COULD NOT RESUME INLINE MEASUREMENT SESSION."));
    m_data->setInlineSession(session);
    return session;
}

bool DPCPrintOverprintChartPage::taskRecordHook()
{
    IncompleteWorkModel* store = incompleteWorkModel();
    return store && m_data && store->removeIncompleteProfileRecord(m_data->configuration());
}

void DPCPrintOverprintChartPage::print(Progress* progress, std::string& error)
{
    error.clear();
    if (!printChart(progress))
        error = localizeKey("FILES ALREADY EXIST IN THE HOTFOLDER");
}

bool DPCPrintOverprintChartPage::printChart(Progress* progress)
{
    const std::string chart = m_data ? m_data->chartPath() : std::string();
    if (progress)
        progress->setText(
            translateToQString("PRINTING OVERPRINT CHART %1").arg(QString::fromUtf8(chart.c_str())).toStdString());
    const auto configuration = m_data ? m_data->configuration() : nullptr;
    if (!configuration)
        throw std::runtime_error(localizeKey("COULD NOT PRINT CHART"));
    const std::string layout = layoutNameOfChart(chart);
    const std::string chartName = TCMS_LayoutGetGUIName(layout.c_str());
    const std::vector<std::string> pages = printFilesOfLayout(layout);
    if (pages.empty()) {
        FaultJournal::ErrorLogger::instance().writeError("The chart has no print file: " + layout + "\n");
        throw std::runtime_error(noPrintFileText(chartName));
    }
    const auto prefs = printingPreferences();
    const std::vector<std::int32_t> selected = prefs ? prefs->valuesForJob() : std::vector<std::int32_t>();
    const std::string hotFolder = reachableHotFolder(configuration->press().get());
    bool handedOver = false;
    if (!selected.empty()) {
        std::vector<std::string> files;
        const std::vector<int> counts = pageCountsOf(pages);
        const bool onePagePerFile =
            counts.empty() || std::all_of(counts.begin(), counts.end(), [](int n) { return n == 1; });
        // Each page chosen goes as a file of its own (cut from a chart file
        // of several pages), with the reference of that page beside it: the
        // press prints that page's patches alone, and the sheet is the
        // page's.
        const MergedChartFolder pageFolder;
        const std::string reference = chartReferenceOfLayout(layout);
        const auto cannotPrint = [](const std::string& why) {
            FaultJournal::ErrorLogger::instance().writeError(why + "\n");
            return std::runtime_error(localizeKey("COULD NOT PRINT CHART"));
        };
        for (const std::int32_t page : selected) {
            // Pages whose files cannot be counted go as the layout's own files,
            // a file a page, without a reference of their own.
            if (counts.empty()) {
                if (page >= 0 && std::size_t(page) < pages.size())
                    files.push_back(pages[std::size_t(page)]);
                continue;
            }
            // The file holding the page, the page's place in it, and the name
            // it goes under: a file of one page keeps its own.
            std::string source, name;
            int inFile = 0;
            int first = 0;
            for (std::size_t file = 0; file < pages.size() && source.empty(); first += counts[file], ++file) {
                if (page < first || page >= first + counts[file])
                    continue;
                source = pages[file];
                inFile = page - first;
                name = onePagePerFile ? std::filesystem::path(source).filename().string()
                                      : std::filesystem::path(source).stem().string() + " (page "
                                            + std::to_string(page + 1) + ").pdf";
            }
            if (source.empty())
                continue;
            const std::string pageFile = pageFolder.filePath(name);
            int cutError = MergedPdfOk;
            if (pageFile.empty() || TCMS_ChartMakePdfOfPages(pageFile.c_str(), {source}, {inFile}, &cutError) != 0
                || cutError != MergedPdfOk) {
                const char* why = error_get();
                throw cannotPrint("Could not cut page " + std::to_string(page + 1) + " from " + source + ": "
                                  + (why ? why : "no temporary folder"));
            }
            // A layout whose reference cannot be read sends its page alone,
            // as before; the page then reads as paper when measured.
            if (!reference.empty()) {
                const std::string beside =
                    (std::filesystem::path(pageFile).parent_path() / std::filesystem::path(pageFile).stem()).string()
                    + ".it8";
                if (!huecore::writeFileAtomically(beside, printworld::withChartPage(reference, page + 1)))
                    throw cannotPrint("Could not write the reference of page " + std::to_string(page + 1) + ": "
                                      + beside);
            }
            files.push_back(pageFile);
        }
        if (files.empty())
            throw noChosenPageInChart(chartName);
        // The layout keeps its own PDF files: the hot folder gets copies.
        try {
            handedOver = configuration->copyChartToHotfolder(files, layout, true, prefs, m_data->chartLength(), nullptr,
                                                             false, false);
        } catch (const std::exception& e) {
            throw handOverFailed(hotFolder, e.what());
        }
        if (progress)
            progress->setValue(100);
        return handedOver;
    }
    // The whole chart goes as one job: its files merged into one.
    const MergedChartFolder mergeFolder;
    const std::string merged = mergeFolder.chartPath();
    int mergeError = MergedPdfOk;
    if (merged.empty() || TCMS_ChartMakeMergedPdf(merged.c_str(), pages, &mergeError) != 0
        || mergeError != MergedPdfOk) {
        const char* why = error_get();
        FaultJournal::ErrorLogger::instance().writeError("Could not merge the chart's print files into " + merged + ": "
                                                         + (why ? why : "no temporary folder") + "\n");
        if (progress)
            progress->setValue(100);
        return false;
    }
    {
        // Several files merged lie one page a sheet; the layout is this
        // job's alone.
        const SheetLayoutForJob sheets(prefs, pages.size() > 1);
        try {
            handedOver = configuration->moveChartToHotfolder({merged}, layout, true, prefs, {m_data->chartLength()},
                                                             nullptr, false, false);
        } catch (const std::exception& e) {
            throw handOverFailed(hotFolder, e.what());
        }
    }
    if (progress)
        progress->setValue(100);
    return handedOver;
}

void DPCPrintOverprintChartPage::showPrintSettings()
{
    const auto configuration = m_data ? m_data->configuration() : nullptr;
    if (!configuration || !configuration->press())
        return;
    const bool inlineMode = usesInlineMeasurement();
    const int pages = m_data->pageCount();
    showDevicePreferencesDialog(true, configuration, this, m_data->printingPreferences(), !inlineMode, !inlineMode,
                                !inlineMode && pages > 1, std::uint32_t(std::max(pages, 0)));
}

void DPCPrintOverprintChartPage::printDone() { takeInlineMeasurements(); }

void DPCPrintOverprintChartPage::takeInlineMeasurements()
{
    if (!usesInlineMeasurement())
        return;
    const auto session = boost::dynamic_pointer_cast<PressInlineMeasurementSession>(m_data->inlineSession());
    const ReturnedMeasurements taken =
        takeReturnedMeasurements(this, wizard(), session, m_data->measureModel(),
                                 [this](const boost::shared_ptr<LockFile>& lock) { m_data->setSessionLock(lock); });
    if (taken == ReturnedMeasurements::NotLoaded)
        setWarning(translateToQString("COULD NOT LOAD MEASUREMENTS"));
}

bool DPCPrintOverprintChartPage::autoAdvanceOnResume()
{
    const auto record = m_data ? m_data->resumedRecord() : nullptr;
    if (record && record->digitalPressPreferences && m_data->printingPreferences())
        *m_data->printingPreferences() = *record->digitalPressPreferences;
    else
        FaultJournal::ErrorLogger::instance().writeError("Could not restore print preferences.\n");
    if (!m_data || !m_data->shouldContinueResume())
        return false;
    if (wizard())
        wizard()->button(QWizard::NextButton)->setEnabled(true);
    if (m_data->inlineMeasurement() && !m_data->simulateInline()) {
        try {
            IncompleteWorkModel* store = incompleteWorkModel();
            const auto files = store ? store->incompleteProfileCharts(m_data->configuration())
                                     : std::vector<boost::shared_ptr<TCgats>>();
            if (files.empty() || !files.front())
                throw std::runtime_error("No cgats file found");
            const auto model = m_data->measureModel();
            int missing = 0;
            if (!model || !model->loadPageMeasurementsFromCgats(*files.front(), -1, missing, std::string()))
                throw std::runtime_error("Could not load the saved measurements");
        } catch (const std::exception& error) {
            FaultJournal::ErrorLogger::instance().writeError(std::string(error.what()) + "\n");
            setErrorMessage(translateToQString("COULD NOT LOAD CGATS FILES"));
            return false;
        }
    }
    return true;
}
