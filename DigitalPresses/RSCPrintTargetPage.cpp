/*
 * Prints the test chart of one refinement iteration, either as PDF files through the press's hot
 * folder or through a session in which the press also measures it. On entry the page restores or
 * creates the refinement, then lays out its chart and hands the chart file to the wizard's data,
 * from which the preview, the session and the measure pages work. Refinement, iteration number and
 * session live in that data, so they outlast the page's own state. When a task is resumed, the
 * measurements are read on entry but loaded into the chart model only in autoAdvanceOnResume, once
 * the chart exists.
 */
#include "DigitalPresses/RSCPrintTargetPage.h"

#include "DigitalPresses/RSCPageSupport.h"
#include "DigitalPresses/RSCRun.h"
#include "DigitalPresses/InlineMeasurementSessions.h"
#include "DigitalPresses/PressHotFolder.h"
#include "DigitalPresses/RSCRefineSpotColorsModel.h"
#include "DigitalPresses/UnfinishedPressTasks.h"

#include "AppServices/LogStreams.h"
#include "AppServices/PathHelpers.h"
#include "AppServices/Progress.h"
#include "AppServices/TextLookup.h"
#include "WizardParts/ChartGeometry.h"
#include "WizardParts/TemporaryLayout.h"
#include "Imported/HueChartShared/InkBookChart.h"
#include "Imported/HueKernelShared/Cgats.h"
#include "Imported/HueMeasureShared/LayoutStore.h"
#include "Imported/HueMeasureUiShared/MeasureModel.h"
#include "Imported/HueMeasureUiShared/Meter.h"
#include "IncompleteWork/IncompleteWorkModel.h"
#include "IncompleteWork/RefineSpotColorsRecord.h"
#include "Models/DigitalPressCalibrationModel.h"
#include "Models/DigitalPressModel.h"
#include "Models/InkModel.h"
#include "Models/PrintDeviceInfo.h"
#include "Models/PrintingPreferences.h"
#include "Models/StrategyModel.h"
#include "WizardParts/ChartInstance.h"
#include "View/LengthUnit.h"
#include "View/ProgressDialog.h"
#include "View/ProgressQObject.h"
#include "View/TranslatedTexts.h"
#include "View/ViewHelpers.h"
#include "View/DevicePreferencesWidget.h"
#include "Widgets/LockFile.h"
#include "Widgets/ScopedConnection.h"
#include "WizardParts/ChartPreviewWidget.h"
#include "WizardParts/InkRefinementModel.h"
#include "WizardParts/InksRefinement.h"
#include "WizardParts/MeasureChartWizardPages.h"
#include "WizardParts/ResumedIteration.h"
#include "WizardParts/SimplePrintImplementation.h"

#include <boost/make_shared.hpp>

#include <QAbstractButton>
#include <QGridLayout>
#include <QLabel>

#include <algorithm>
#include <filesystem>
#include <set>
#include <stdexcept>

namespace {

QString replaced(const char* key, const std::string& value)
{
    return translateReplacingToQString(key, {"%1", value}, std::string());
}

// Null when the data holds no strategy or one of another type; makeChart then passes -1 as the ink
// set number.
boost::shared_ptr<StrategyModel> strategyOf(RSCRefineSpotColorsModel& model)
{
    return boost::dynamic_pointer_cast<StrategyModel>(model.strategy());
}

// Null both without a resumed task and for a task of another kind, so callers can use it as the
// test for resuming an automatic one.
boost::shared_ptr<AutomaticRefineSpotColorsRecord> automaticRecord(RSCRefineSpotColorsModel& model)
{
    const auto record = model.resumeRecord();
    if (!record || record->type() != IncompleteWorkRecord::AutomaticRefineSpotColorsRecord)
        return nullptr;
    return boost::dynamic_pointer_cast<AutomaticRefineSpotColorsRecord>(record);
}

// Gives 0 when there is no meter object, so a chart can be laid out before an instrument is
// connected.
int connectedMeterType()
{
    const Measure::Meter* meter = Measure::Meter::instance();
    return meter ? meter->meterType() : 0;
}

// The sheet height of a written chart file; 0 when it cannot be read.
double sheetHeight(const std::string& file)
{
    int pages = 0;
    double width = 0.0, height = 0.0;
    if (TCMS_ChartFileGetSize(file.c_str(), &pages, &width, &height) != 0)
        return 0.0;
    return height;
}

} // namespace

// The two number labels stay empty until setCounts is called, which initializePage does in inline
// mode.
RSCInlinePreviewWidget::RSCInlinePreviewWidget(QWidget* parent) : QWidget(parent)
{
    auto* grid = new QGridLayout(this);
    grid->setContentsMargins(0, 8, 0, 8);
    grid->addWidget(new QLabel(translateToQString("NUMBER OF SPOT COLORS:"), this), 0, 0);
    m_spotColors = new QLabel(this);
    m_spotColors->setObjectName(QStringLiteral("NUMBER OF SPOT COLORS"));
    grid->addWidget(m_spotColors, 0, 1);
    grid->addWidget(new QLabel(translateToQString("NUMBER OF PATCHES:"), this), 1, 0);
    m_patches = new QLabel(this);
    m_patches->setObjectName(QStringLiteral("NUMBER OF PATCHES"));
    grid->addWidget(m_patches, 1, 1);
}

void RSCInlinePreviewWidget::setCounts(int spotColors, int patches)
{
    m_spotColors->setText(QString::number(spotColors));
    m_patches->setText(QString::number(patches));
}

// A quarter turn swaps the sides of the chart, not those of the press. On a press of 500 x 350 a
// chart of 300 x 450 is too large as it stands, since 450 > 350, but fits when turned to 450 x
// 300. A side exactly equal to the limit still fits.
RSCChartSizeCheck checkChartSize(double chartWidth, double chartHeight, bool quarterTurn, double maxWidth,
                                 double maxHeight)
{
    RSCChartSizeCheck check;
    check.width = quarterTurn ? chartHeight : chartWidth;
    check.height = quarterTurn ? chartWidth : chartHeight;
    check.tooLarge = check.width > maxWidth || check.height > maxHeight;
    return check;
}

// Keeps the cycle's order and drops each colour of spotColors() that has no match in
// outOfGamutColors(). With A and B in the first list, B in the second and A, B and C in the cycle,
// the result holds B and C: C is kept because it was not in the first list at all.
std::vector<boost::shared_ptr<InkRefinementModel>> spotColorsToRefine(RSCRefineSpotColorsModel& model)
{
    // The out-of-gamut colours left unticked, by object.
    std::set<InksRefinementWizardModel::InkPtr> left;
    for (const auto& ink : model.spotColors()) {
        const auto& ticked = model.outOfGamutColors();
        if (!std::any_of(ticked.begin(), ticked.end(),
                         [&ink](const auto& t) { return t && ink && t->isSameObject(*ink); }))
            left.insert(ink);
    }
    std::vector<boost::shared_ptr<InkRefinementModel>> items;
    for (const auto& ink : model.cycleSpotColors()) {
        if (left.count(ink))
            continue;
        // A colour without refinement data is skipped, so the result can be shorter than the
        // cycle's list, or empty.
        if (auto item = model.inkData(ink))
            items.push_back(item);
    }
    return items;
}

// Sets up both ways of printing at once, because which one applies is known only from the wizard's
// data when the page is entered. The offline one calls print(); the inline one works through
// startSession and resumableSession. Both share the same settings dialog.
RSCPrintTargetPage::RSCPrintTargetPage(RSCRun* run) : InlineMeasurementPrintPage(run->dialog()), m_run(run)
{
    m_preview = new ChartPreviewWidget(this);
    m_preview->setObjectName(QStringLiteral("CHART PREVIEW"));
    setOfflineContentWidget(m_preview);
    m_printOnly = boost::make_shared<SimplePrintImplementation>(1);
    m_printOnly->setPrintText(translateToQString("PRINT TEST CHART"));
    m_printOnly->setSuccessText(translateToQString("THE CHART WENT TO THE PRESS."));
    setOfflinePrintImplementation(m_printOnly);
    m_inlinePreview = new RSCInlinePreviewWidget(this);
    setInlineContentWidget(m_inlinePreview);
    const auto printAndMeasure = inlinePrintImplementation();
    printAndMeasure->setPlacement(0);
    printAndMeasure->setPrintText(translateToQString("PRINT AND MEASURE TEST CHART"));
    printAndMeasure->setBusyText(translateToQString("PRINTING TEST CHART..."));
    m_printOnly->setPrintFunction([this](Progress* progress, std::string& error) { print(progress, error); }, 1, 1);
    for (const auto& implementation : {m_printOnly, printAndMeasure})
        m_connections.push_back(
            makeScopedConnection(implementation->settingsRequested.connect([this] { showPrintSettings(); })));
}

// The connections call back into this page, so they are cut before any of its members are
// destroyed.
RSCPrintTargetPage::~RSCPrintTargetPage() { m_connections.clear(); }

// Inline, the press delivers the measurements, so the measure pages are left out and the result
// page follows directly.
int RSCPrintTargetPage::nextId() const
{
    return m_run->wizardData()->useInlineSpectro() ? RSCRun::IterationResultPageId : RSCRun::FirstMeasurePageId;
}

bool RSCPrintTargetPage::usesInlineMeasurement() { return m_run->wizardData()->useInlineSpectro(); }

boost::shared_ptr<PrintingPreferences> RSCPrintTargetPage::printingPreferences()
{
    return m_run->printingPreferences();
}

// Blocks more than the print button: validatePage also refuses to go on while a warning is set.
void RSCPrintTargetPage::disableWithWarning(const QString& warning)
{
    setWarning(warning);
    setPrintEnabled(false);
}

void RSCPrintTargetPage::initializePage()
{
    InlineMeasurementPrintPage::initializePage();
    auto& data = *m_run->wizardData();
    // Drops what an earlier entry restored; otherwise autoAdvanceOnResume could load old
    // measurements into the new chart.
    m_restoredMeasurements.clear();
    // A failed restore has already set its warning, so the page stays without a new chart instead
    // of starting a fresh refinement over the saved one.
    if (m_run->dialog()->isResuming() && automaticRecord(data) && !restoreFromTask())
        return;
    // An existing refinement is kept, which lets later iterations build on the same object. It is
    // made only when the data has none, as on the first entry or after going back from the first
    // iteration.
    if (!data.refinement() && !makeRefinement())
        return;

    const bool inlineMode = usesInlineMeasurement();
    if (inlineMode) {
        setDescription(translateToQString("PRINT TEST CHART AND WAIT FOR MEASUREMENTS FROM THE PRESS."));
        setBottomText(QString());
        const auto chart = data.refinement() ? data.refinement()->chart() : nullptr;
        m_inlinePreview->setCounts(int(spotColorsToRefine(data).size()), chart ? chart->patchCount() : 0);
    } else {
        setDescription(QString());
        setBottomText(translateReplacingToQString(
            "CLICK %1 AND CLICK %2.", {"%1", translateToQString("PRINT TEST CHART").toStdString()},
            {"%2", wizardButtonName(wizard(), QWizard::NextButton).toStdString()}, std::string()));
    }
    const QString text =
        translateToQString("REFINE AUTOMATICALLY BY MEASURING TEST CHART ITERATIONS") + QLatin1Char(' ')
        + translateReplacingToQString("(ITERATION %1)", {"%1", std::to_string(data.iteration() + 1)}, std::string());
    setTitle(cycleTitle(data.cycle() + 1, text, QString()));
    // Comes last because the chart is taken from the refinement, which must exist by now. The
    // iteration and cycle are counted from zero, hence the + 1 in the titles above.
    makeChart();
}

// Needs an automatic task record, which initializePage checks before calling. Returns false with
// the warning already set when either the refinement or the measurements cannot be read.
bool RSCPrintTargetPage::restoreFromTask()
{
    auto& data = *m_run->wizardData();
    const auto record = automaticRecord(data);
    // The refinement is rebuilt from the first stored file only while the data has none; replaying
    // later iterations goes on with the object already there.
    if (!data.refinement()) {
        try {
            const auto stored = record->loadSpotColorRefinement(0, nullptr);
            Progress progress;
            data.setRefinement(
                boost::make_shared<InksRefinement>(strategyOf(data), spotColorsToRefine(data), &progress,
                                                   std::vector<boost::shared_ptr<TSpotColorRefinement>>{stored}));
        } catch (const std::exception& e) {
            disableWithWarning(replaced("FAILED TO RESTORE REFINEMENT OBJECT: %1", e.what()));
            return false;
        }
    }
    try {
        const auto params = data.measureParams();
        // The measurements are only kept here. There is no chart model for this iteration yet, so
        // loading them has to wait for autoAdvanceOnResume.
        m_restoredMeasurements = resumeIterationMeasurements(*m_run->measurePages(), *record, data.iteration(),
                                                             params ? params->firstPageId() : 0);
    } catch (const std::exception& e) {
        disableWithWarning(replaced("FAILED TO RESTORE MEASUREMENTS: %1", e.what()));
        return false;
    }
    return true;
}

// Returns false with a warning shown when the refinement cannot be made; the data is then left
// without one, so the next entry tries again.
bool RSCPrintTargetPage::makeRefinement()
{
    auto& data = *m_run->wizardData();
    const auto items = spotColorsToRefine(data);
    const auto configuration = data.pressConfiguration();
    const auto [width, height] = configuration ? configuration->printDimensions() : std::pair<double, double>(0, 0);
    // Inline, the patch count grows with the colours: 20 patches per ink and 3 colours give 60.
    // Otherwise it follows from the paper: 2 chart pages with room for 90 patches each give 180,
    // however many colours there are.
    const int patches =
        usesInlineMeasurement()
            ? data.patchesPerInk() * int(items.size())
            : data.numChartPages() * int(patchesPerChartPage(connectedMeterType(), width, height, true));
    ProgressQObject progress(static_cast<QObject*>(nullptr));
    progress.setText(localizeKey("INITIALIZING REFINEMENT..."));
    boost::shared_ptr<InksRefinement> refinement;
    const auto strategy = strategyOf(data);
    const int difference = data.differenceFunction();
    const double onTarget = data.secondDeltaELimit();
    try {
        // The lambda fills the local pointer by reference, and the data receives it only after the
        // call has returned without an exception. An error while creating it therefore cannot
        // leave a half-made refinement in the data.
        runWithProgressDialog(m_run->dialog(), &progress, std::function<void()>([&] {
                                  refinement = boost::make_shared<InksRefinement>(0, strategy, items, &progress,
                                                                                  difference, onTarget, patches);
                              }),
                              false, false, nullptr, 1000);
    } catch (const std::exception& e) {
        disableWithWarning(replaced("COULD NOT CREATE REFINEMENT: %1", e.what()));
        return false;
    }
    data.setRefinement(refinement);
    setWarning(QString());
    return true;
}

// Every failure in here ends in disableWithWarning, and the print button is enabled again only
// once layout and model both exist.
void RSCPrintTargetPage::makeChart()
{
    auto& data = *m_run->wizardData();
    // The previous chart is let go first, so that a failure below cannot leave the sheet of an
    // earlier iteration to be printed; print() throws when m_chart is null.
    data.chartFileChanged(std::string());
    m_chart.reset();
    const auto strategy = strategyOf(data);
    const bool inlineMode = usesInlineMeasurement();
    // Inline, the press measures the whole chart laid out on one page.
    const auto device = inlineMode ? makeDummyPrintDeviceInfo(100000.0, 100000.0, false) : data.printDeviceInfo();
    const std::string title = translateReplacingToQString("REFINE SPOT COLORS, ITERATION %1",
                                                          {"%1", std::to_string(data.iteration() + 1)}, std::string())
                                  .toStdString();
    // A resumed task's chart is the one the quit task made, so that its
    // measuring reads the sheet printed from it: laid out for the instrument
    // the task recorded, which a resume reaches before it is connected.
    std::string chartId;
    int meterType = connectedMeterType();
    const auto record = automaticRecord(data);
    // The recorded id is used only for iterations the task had reached. With two recorded ids,
    // iterations 0 and 1 take theirs, while iteration 2 keeps an empty id and the connected
    // instrument's type.
    if (record && (m_run->dialog()->isResuming() || m_run->dialog()->justResumed()) && data.iteration() >= 0
        && std::size_t(data.iteration()) < record->IterationChartIds.size()) {
        chartId = record->IterationChartIds[std::size_t(data.iteration())];
        // The instrument is looked up by its recorded name. If that gives 0, the type of the
        // connected one stays in use.
        const Measure::Meter* meter = Measure::Meter::instance();
        if (const int recorded = meter ? meter->meterType(record->SpectroName) : 0)
            meterType = recorded;
    }
    const ChartDescription description(inlineMode ? 3 : meterType, device, strategy ? strategy->inkSetNumber() : -1,
                                       std::string(), title, "Refine Spot Colors Iteration Chart", true,
                                       data.fillPage());
    // Without a refinement there is no chart to lay out; the instance stays null and is reported
    // like a failed layout.
    const auto chart = data.refinement() ? data.refinement()->chart() : nullptr;
    std::string error;
    m_chart =
        chart ? description.createInstance(ChartCgatsPair::fromRefinementChart(*chart), &error, chartId) : nullptr;
    if (!m_chart) {
        disableWithWarning(replaced("COULD NOT CREATE LAYOUT: %1", error));
        return;
    }
    // Stored under the iteration's number, the same index by which a resumed task's chart ids are
    // read above.
    data.setIterationChartId(data.iteration(), m_chart->chartId());
    // The measure pages read the temporary layout's chart reference file.
    const std::string layout = m_chart->temporaryLayout() ? m_chart->temporaryLayout()->name() : std::string();
    // A layout named "abc" gives the path of "abc.it8" in the layout folder; without a temporary
    // layout the path is empty. The file has to be announced before chartModel() is asked for,
    // since the model belongs to that file.
    data.chartFileChanged(layout.empty() ? std::string() : appendPath(huemeasure::layoutFolder(), layout + ".it8"));
    const auto model = data.chartModel();
    if (!model) {
        disableWithWarning(replaced("COULD NOT CREATE LAYOUT: %1", "Creating model failed."));
        return;
    }
    setWarning(QString());
    setPrintEnabled(true);
    m_preview->setModel(model);
    checkChartSize();
    // Clears the page choice made for an earlier chart, because print() takes the preferences'
    // values as page numbers of the current one.
    if (const auto prefs = printingPreferences()) {
        prefs->setMode(0);
        prefs->setValues({}, std::string());
    }
}

// Only informs: a chart that is too large gets a warning in the preview, but printing stays
// enabled. Without a configuration the limits are 0 x 0, so any chart with a size counts as too
// large.
void RSCPrintTargetPage::checkChartSize()
{
    double width = 0.0, height = 0.0;
    if (!m_chart || !m_chart->getSize(width, height))
        return;
    const auto prefs = printingPreferences();
    const auto configuration = m_run->wizardData()->pressConfiguration();
    const auto [maxWidth, maxHeight] =
        configuration ? configuration->printDimensions() : std::pair<double, double>(0.0, 0.0);
    // The leading :: is needed because the member function of the same name hides the free one.
    const RSCChartSizeCheck check =
        ::checkChartSize(width, height, prefs && prefs->rotationSwapsSides(), maxWidth, maxHeight);
    const LengthFormatter formatter(LengthMillimeters, 0);
    const QString size =
        translateReplacingToQString("CHART SIZE: %1 x %2", {"%1", formatter.formatNumber(check.width).toStdString()},
                                    {"%2", formatter.formatWithUnit(check.height).toStdString()}, std::string());
    QString warning, detail;
    if (check.tooLarge) {
        warning = translateToQString("CHART DIMENSIONS ARE TOO LARGE FOR THIS PRESS");
        detail = translateReplacingToQString("PRESS DIMENSIONS: %1 X %2.",
                                             {"%1", formatter.formatNumber(maxWidth).toStdString()},
                                             {"%2", formatter.formatWithUnit(maxHeight).toStdString()}, std::string());
    }
    m_preview->setSizeInfo(size, warning, detail);
}

void RSCPrintTargetPage::showPrintSettings()
{
    const auto configuration = m_run->wizardData()->pressConfiguration();
    if (!configuration || !configuration->press())
        return;
    // The extra choices are offered only for offline printing; inline, the press takes the whole
    // chart on one page.
    const bool options = !usesInlineMeasurement();
    const auto model = m_preview->model();
    const int pages = model ? int(model->nrPages(0)) : 0;
    // The page count is kept from going below zero before the cast, as a negative number would
    // turn into a huge unsigned one.
    showDevicePreferencesDialog(true, configuration, this, printingPreferences(), options, options, options,
                                std::uint32_t(std::max(pages, 0)));
    // The dialog can change the rotation, which swaps the chart's sides, so the size is compared
    // again.
    checkChartSize();
}

// Writes the chart as PDF into a "cold" subfolder and then hands the files over to the hot folder.
// Failures are thrown; the one thing told through the error text is that files of that name are
// already there. The progress object may be null.
void RSCPrintTargetPage::print(Progress* progress, std::string& error)
{
    error.clear();
    const auto configuration = m_run->wizardData()->pressConfiguration();
    const auto press = configuration ? configuration->press() : nullptr;
    if (!press || !m_chart)
        throw std::runtime_error(localizeKey("COULD NOT PRINT CHART"));
    if (progress)
        progress->setText(localizeKey("CHECKING HOT FOLDER..."));
    const std::string hotFolder = reachableHotFolder(press.get());
    // The files are written here and not in the hot folder itself, so that they are complete
    // before they are handed over.
    const std::filesystem::path cold = std::filesystem::u8path(hotFolder) / "cold";
    logInfoStream() << "Checking if cold folder exists...\n";
    std::error_code ec;
    if (!std::filesystem::is_directory(cold, ec)) {
        logInfoStream() << "Creating cold folder...\n";
        // create_directories also returns false when the folder already exists, for instance
        // because another workstation made it a moment ago. The second check accepts that case and
        // fails only when there is really no folder.
        if (!std::filesystem::create_directories(cold, ec) && !std::filesystem::is_directory(cold, ec))
            throw handOverFailed(hotFolder, "Could not create cold folder");
    }
    // A false result is what the callers report as files already existing. Exceptions are turned
    // into a hand-over error that names the hot folder.
    const auto moveToHotFolder = [&](const std::vector<std::string>& files, const std::string& name,
                                     const std::vector<double>& heights) {
        try {
            return configuration->moveChartToHotfolder(files, name, true, printingPreferences(), heights, nullptr,
                                                       false, false);
        } catch (const std::exception& e) {
            throw handOverFailed(hotFolder, e.what());
        }
    };
    if (progress)
        progress->setText(localizeKey("GENERATING PDF FILES..."));
    logInfoStream() << "Saving chart as pdf...\n";
    const auto prefs = printingPreferences();
    const std::vector<std::int32_t> pages = prefs ? prefs->valuesForJob() : std::vector<std::int32_t>();
    // Sets the text without throwing, so in the page loop below the remaining pages are still
    // handed over.
    const auto refused = [&error] { error = localizeKey("FILES ALREADY EXIST IN THE HOTFOLDER"); };
    // Without chosen pages the whole chart goes over in a single call, with one sheet height for
    // each file in the same order.
    if (pages.empty()) {
        std::string writeError;
        const std::vector<std::string> files = m_chart->write(cold.string(), std::string(), &writeError);
        if (files.empty())
            throw std::runtime_error(writeError);
        if (progress)
            progress->setText(localizeKey("MOVING PDF FILES TO HOT FOLDER..."));
        logInfoStream() << "Moving files to hot folder...\n";
        std::vector<double> heights;
        for (const auto& file : files)
            heights.push_back(sheetHeight(file));
        if (!moveToHotFolder(files, m_chart->name(), heights))
            refused();
    } else {
        bool anyPage = false;
        for (std::size_t k = 0; k < pages.size(); ++k) {
            const std::int32_t page = pages[k];
            // Pages are counted from zero in the preferences and from one in names, so page 0
            // becomes "(page 1)". The chart is written under this name for each chosen page, and
            // only the file of that page is handed over.
            const std::string base = m_chart->name() + " (page " + std::to_string(page + 1) + ")";
            std::string writeError;
            const std::vector<std::string> files = m_chart->write(cold.string(), base, &writeError);
            if (files.empty())
                throw std::runtime_error(writeError);
            // The writer gives the pages in order; a page it does not have
            // is not handed over as another one.
            if (page >= 0 && std::size_t(page) < files.size()) {
                // Set before the hand-over, so a refused page still counts as found; the user then
                // reads about the existing files and not about a missing page.
                anyPage = true;
                const std::string file = files[std::size_t(page)];
                if (!moveToHotFolder({file}, base, {sheetHeight(file)}))
                    refused();
            } else {
                logErrorStream() << "The chart has no page " << page + 1 << "\n";
            }
            // Multiplying before dividing keeps the integer result useful: 3 pages give 33, 66 and
            // 100.
            if (progress)
                progress->setValue(int(100 * (k + 1) / pages.size()));
        }
        // A print that sent no page must not read as one that went.
        if (!anyPage)
            throw noChosenPageInChart(m_chart->name());
    }
    if (progress) {
        progress->setValue(100);
        progress->setText(std::string());
    }
}

// The session is also stored in the data, because takeInlineMeasurements reads it from there when
// printing is done.
InlineMeasurementSessionControlPtr RSCPrintTargetPage::startSession()
{
    auto& data = *m_run->wizardData();
    auto session = inlineMeasurementSessionSignal().createSession(
        data.pressConfiguration(), data.useDummyMeasurementsForInline(), data.chartModel());
    data.setInlineSession(session);
    return session;
}

// Looks for the session a saved task was waiting on. An empty result means there is none to take
// up; only a session that could not be found or made again also sets a warning.
InlineMeasurementSessionControlPtr RSCPrintTargetPage::resumableSession()
{
    if (!usesInlineMeasurement())
        return {};
    auto& data = *m_run->wizardData();
    const auto record = automaticRecord(data);
    if (!record || record->InlineSessionId.empty() || isCancelledInlineSession(record->InlineSessionId))
        return {};
    InlineMeasurementControl& control = inlineMeasurementSessionSignal();
    // A session the control already knows is preferred; one is made from the recorded id only when
    // it is not found.
    PressInlineMeasurementSessionPtr session = control.findSession(record->InlineSessionId);
    if (!session)
        session = control.makeSession(data.pressConfiguration(), record->InlineSessionId);
    if (!session) {
        setWarning(translateToQString("COULD NOT RESUME INLINE MEASUREMENT SESSION."));
        data.setInlineSession(nullptr);
        return {};
    }
    // With measurements recorded for one iteration, a session in state 2 is taken at iteration 0
    // but not at 1; in another state it is taken at iterations 0 and 1 but not at 2.
    const int measured = int(record->IterationCgatsFileNames.size());
    const int iteration = data.iteration();
    // A session whose measurements this iteration already has, or one
    // still waiting for an iteration the task had not reached, is not taken.
    if ((session->state() == 2 && iteration >= measured) || (session->state() != 2 && measured < iteration))
        return {};
    data.setInlineSession(session);
    return session;
}

// True only when a record was really removed; a missing store or configuration gives false before
// anything is touched.
bool RSCPrintTargetPage::taskRecordHook()
{
    IncompleteWorkModel* store = incompleteWorkModel();
    const auto configuration = m_run->wizardData()->pressConfiguration();
    return store && configuration && store->removeRefineSpotColorsRecord(configuration);
}

void RSCPrintTargetPage::printDone() { takeInlineMeasurements(); }

void RSCPrintTargetPage::takeInlineMeasurements()
{
    if (!usesInlineMeasurement())
        return;
    // The lock handed to the callback is kept in the data, so it outlives this call and is held
    // until onShown releases it.
    auto& data = *m_run->wizardData();
    const ReturnedMeasurements taken =
        takeReturnedMeasurements(this, wizard(), data.inlineSession(), data.chartModel(),
                                 [&data](const boost::shared_ptr<LockFile>& lock) { data.setInlineSessionLock(lock); });
    // While the file is in use elsewhere the button for quitting until later is hidden; onShown
    // brings it back.
    if (taken == ReturnedMeasurements::FileInUse)
        m_run->showQuitLaterButton(false, -1, QString());
}

// Calls QWizardPage's check directly, passing over the one of the page's immediate base class. The
// print widget is reset only once leaving is certain, so a refused Next keeps what it shows.
bool RSCPrintTargetPage::validatePage()
{
    auto& data = *m_run->wizardData();
    if (!QWizardPage::validatePage() || hasWarning() || !data.chartModel())
        return false;
    resetPrintWidget();
    // Inline, the result page comes next without measure pages in between, so it is cleared here
    // of what an earlier iteration showed.
    if (usesInlineMeasurement())
        m_run->resetResultPage();
    return true;
}

// Tells the replay whether to press Next on this page. Anything but an automatic task stops it
// here, as do measurements that cannot be loaded.
bool RSCPrintTargetPage::autoAdvanceOnResume()
{
    auto& data = *m_run->wizardData();
    const auto record = automaticRecord(data);
    if (!record)
        return false;
    // Works on a copy, so changes in the settings dialog do not alter the saved record.
    if (record->PrintPreferences)
        m_run->setPrintingPreferences(boost::make_shared<PrintingPreferences>(*record->PrintPreferences));
    if (usesInlineMeasurement()) {
        const auto model = data.chartModel();
        // The position in the list is the chart page the measurements belong to. An empty list
        // passes without error, since an iteration may have been saved before it was measured.
        for (std::size_t i = 0; i < m_restoredMeasurements.size(); ++i) {
            int missing = 0;
            if (!model || !m_restoredMeasurements[i]
                || !model->loadPageMeasurementsFromCgats(*m_restoredMeasurements[i], int(i), missing, std::string())) {
                setErrorMessage(translateToQString("COULD NOT RESTORE MEASUREMENTS"));
                return false;
            }
        }
        // Nothing is printed during a replay, so Next has to be enabled by hand here for the
        // wizard to move on.
        if (wizard())
            wizard()->button(QWizard::NextButton)->setEnabled(true);
    }
    // The replay stops only on the last iteration of a task saved on page 2. With 3 refinement
    // files, iterations 0 and 1 go on and iteration 2 stays; a task saved on page 3 or 4 goes on
    // from iteration 2 as well.
    return data.iteration() + 1 < int(record->SpotColorRefinementFileNames.size()) || record->PageId != 2;
}

void RSCPrintTargetPage::onShown()
{
    InlineMeasurementPrintPage::onShown();
    auto& data = *m_run->wizardData();
    // Releases the lock taken with the last returned measurements, so that the file is not held
    // while a new chart waits to be printed.
    if (usesInlineMeasurement())
        data.setInlineSessionLock(nullptr);
    m_run->showQuitLaterButton(true, 2, QString());
    // Once a later iteration has measurements, Back is disabled so that they cannot be left behind
    // by stepping back. The first iteration keeps it.
    if (data.iteration() >= 1 && !data.iterationMeasurements(data.iteration()).empty())
        if (QAbstractButton* back = m_run->dialog()->button(QWizard::BackButton))
            back->setEnabled(false);
}

// Undoes one iteration: from iteration 2 the page goes back to 1 and keeps the refinement, while
// from iteration 0 the refinement itself is dropped.
void RSCPrintTargetPage::onCleanedUp()
{
    auto& data = *m_run->wizardData();
    if (data.iteration() > 0) {
        data.setIteration(data.iteration() - 1);
        m_run->setTaskFlag(true);
    } else {
        // The next entry makes a new refinement.
        data.setRefinement(nullptr);
    }
}
