#include "Proofers/RIPrintTargetPage.h"

#include "WizardParts/ChartInstance.h"
#include "Proofers/ProofServerCharts.h"
#include "Proofers/RIData.h"
#include "Proofers/RIPageSupport.h"
#include "Proofers/RIRun.h"

#include "AppServices/LocalDateTime.h"
#include "AppServices/PathHelpers.h"
#include "AppServices/Progress.h"
#include "AppServices/SignalForwarding.h"
#include "AppServices/TextLookup.h"
#include "WizardParts/ChartGeometry.h"
#include "WizardParts/TemporaryLayout.h"
#include "Controller/VynWorkflow.h"
#include "Imported/FaultJournal/ErrorLogger.h"
#include "Imported/HueCoreShared/CgatsCharts.h"
#include "Imported/HueKernelShared/Cgats.h"
#include "Imported/HueMeasureUiShared/Meter.h"
#include "IncompleteWork/RefineInksRecord.h"
#include "IncompleteWork/RefineInksRecorder.h"
#include "Models/DevicePreferencesModel.h"
#include "Models/InkModel.h"
#include "Models/PrintDeviceInfo.h"
#include "Models/ProoferModel.h"
#include "Models/StrategyModel.h"
#include "View/LengthUnit.h"
#include "View/ProgressDialog.h"
#include "View/ProgressQObject.h"
#include "View/TranslatedTexts.h"
#include "WizardParts/ChartPreviewWidget.h"
#include "WizardParts/FeedBackPrintImplementation.h"
#include "WizardParts/InkRefinementModel.h"
#include "WizardParts/InksRefinement.h"
#include "WizardParts/MeasureChartWizardPages.h"
#include "View/ProoferPreferencesWidget.h"
#include "WizardParts/ResumedIteration.h"
#include "Widgets/ScopedConnection.h"

#include <boost/make_shared.hpp>

#include <QAbstractButton>
#include <QMessageBox>

#include <algorithm>
#include <stdexcept>
#include <utility>

namespace {

QString replaced(const char* key, const std::string& value)
{
    return translateReplacingToQString(key, {"%1", value}, std::string());
}

void info(const std::string& line) { FaultJournal::ErrorLogger::instance().writeInfo(line); }

StrategyModelPtr strategyOf(RIRun* run) { return boost::dynamic_pointer_cast<StrategyModel>(run->data()->strategy()); }

boost::shared_ptr<RefineInksRecord> recordOf(RIRun* run)
{
    return run->recorder() ? run->recorder()->record() : nullptr;
}

void showRecordFailure(RIRun* run, const std::exception& e)
{
    run->reportRecordFailure(e, "FAILED TO WRITE RECORD %1");
}

// The inks to refine, in the order of the selected inks, each with its
// own refinement entry: every selected ink that is not out of gamut, and
// the out-of-gamut colours the user chose to refine all the same. These
// are the inks the chart-size page counts. The same colour object counts,
// not an equal key.
InksRefinement::ItemList refineItems(RIData& data)
{
    auto among = [](const InksRefinementWizardModel::InkList& list, const InksRefinementWizardModel::InkPtr& ink) {
        return std::any_of(list.begin(), list.end(),
                           [&ink](const auto& other) { return other && ink && other->isSameObject(*ink); });
    };
    InksRefinement::ItemList items;
    for (const auto& ink : data.selectedInks()) {
        if (among(data.spotColors(), ink) && !among(data.outOfGamutColors(), ink))
            continue;
        if (auto item = data.inkData(ink))
            items.push_back(item);
    }
    return items;
}

void copyPreferences(ProoferPreferencesModel& target, const ProoferPreferencesModel& source)
{
    target.assign(source.underprint(), source.rotation(), source.generatePreview(), source.resumeCondition(),
                  source.verticalMargin());
}

} // namespace

ChartCgatsPair refinementChartPair(const boost::shared_ptr<ProoferModel>& proofer, const RefinementChart& chart,
                                   bool refine)
{
    if (chart.patchCount() == 0) {
        info("Invalid chart specified for creating chart patch definitions");
        return ChartCgatsPair();
    }
    const std::size_t channels = chart.patch(0).values.values.size();
    std::vector<std::vector<double>> percent, labs;
    std::vector<double> flat;
    for (int i = 0; i < chart.patchCount(); ++i) {
        std::vector<double> values = chart.patch(i).values.values;
        values.resize(channels, 0.0);
        for (double& v : values) {
            v *= 100.0;
            flat.push_back(v);
        }
        percent.push_back(std::move(values));
        labs.push_back(chart.patch(i).predictedLab.values);
    }
    auto raw = makePatchCgats(percent, labs);
    auto printed = raw;
    if (refine && proofer) {
        boost::shared_ptr<TCGATS> values(TCMS_CGATSNew(flat.data(), 100, chart.patchCount(), int(channels), nullptr,
                                                       nullptr, proofer->inkSetNumber()),
                                         TCMS_CGATSKill);
        auto refined = values ? proofer->applyRefinement(values) : values;
        std::vector<double> fractions;
        if (refined && refined != values && TCMS_CGATSGetSampleList(refined.get(), fractions) == 0
            && fractions.size() == flat.size()) {
            // The library's sample list holds 1 for no ink.
            std::vector<std::vector<double>> refinedPercent(percent.size());
            for (std::size_t i = 0; i < percent.size(); ++i)
                for (std::size_t c = 0; c < channels; ++c)
                    refinedPercent[i].push_back((1.0 - fractions[i * channels + c]) * 100.0);
            printed = makePatchCgats(refinedPercent, labs);
        }
    }
    return ChartCgatsPair(printed, raw);
}

RIPrintTargetPage::RIPrintTargetPage(RIRun* run) : PrintPage(run->dialog()), m_run(run)
{
    setNextId(RIRun::FirstMeasurePageId);
    m_preview = new ChartPreviewWidget(this);
    m_preview->setObjectName(QStringLiteral("CHART PREVIEW"));
    setContentWidget(m_preview);
    m_implementation = boost::make_shared<FeedBackPrintImplementation>(1);
    m_implementation->setLinkText(translateToQString("PROOF SETTINGS..."));
    m_implementation->setPrintFunction([this](Progress* progress, std::string& message) { print(progress, message); },
                                       true);
    setImplementation(m_implementation);
    m_connections.push_back(boost::make_shared<ScopedConnection>(
        sigfwd::connect(run->dialog(), &QWizard::currentIdChanged, [this](int id) { onCurrentIdChanged(id); })));
    m_connections.push_back(boost::make_shared<ScopedConnection>(
        m_implementation->settingsRequested.connect([this] { onSettingsRequested(); })));
}

RIPrintTargetPage::~RIPrintTargetPage() = default;

void RIPrintTargetPage::onSettingsRequested()
{
    auto proofer = m_run->data()->proofer();
    showProofPreferencesDialog(this, m_run->prooferPreferences(), proofer ? proofer->prooferName() : std::string());
}

void RIPrintTargetPage::onCurrentIdChanged(int id)
{
    if (m_run->dialog()->page(id) != this) {
        m_storedOnEntering = false;
        return;
    }
    if (auto* back = m_run->dialog()->button(QWizard::BackButton))
        m_backConnection = boost::make_shared<ScopedConnection>(
            sigfwd::connect(back, &QAbstractButton::clicked, [this] { onBackClicked(); }));
}

void RIPrintTargetPage::onBackClicked()
{
    auto data = m_run->data();
    if (data->iteration() <= 0) {
        m_backConnection.reset();
        return;
    }
    try {
        if (auto refinement = data->refinement())
            refinement->undoLastIteration();
    } catch (const std::exception& e) {
        setWarning(replaced("ERROR RESTORING REFINEMENT: %1", e.what()));
        return;
    }
    data->setIteration(data->iteration() - 1);
    m_run->dialog()->next();
}

void RIPrintTargetPage::lockExtraControls()
{
    if (auto* quit = m_run->quitLaterButton()) {
        m_quitLaterEnabled = quit->isEnabled();
        quit->setEnabled(false);
    }
}

void RIPrintTargetPage::unlockExtraControls()
{
    if (auto* quit = m_run->quitLaterButton())
        quit->setEnabled(m_quitLaterEnabled);
    m_workflow.reset();
    if (m_printFailed.exchange(false))
        m_run->data()->forgetTemporaryWorkflow();
}

void RIPrintTargetPage::aboutToPrint()
{
    // The run's data belongs to the GUI thread: the workflow is made here,
    // not on the print's worker.
    m_workflow = m_run->data()->temporaryWorkflow();
}

void RIPrintTargetPage::onShown()
{
    m_run->setQuitLaterButtonVisible(true, QString());
    // Entering the page wrote the record moments ago; showing it after a
    // page further on (no entering then) writes it.
    if (!std::exchange(m_storedOnEntering, false))
        storeInRecord();
}

void RIPrintTargetPage::storeInRecord() { storeRecord(); }

bool RIPrintTargetPage::storeRecord()
{
    auto record = recordOf(m_run);
    if (!record)
        return true;
    try {
        record->PageId = RIRun::recordPageOf(RIRun::PrintPageId);
        // The instrument the chart is laid out for: a resumed chart keeps the
        // one it was printed for, whichever is connected now.
        if (m_chart)
            record->SpectroName = Measure::Meter::meterName(m_chart->description().meterType);
        else if (resumingRecordedChart())
            record->SpectroName = m_run->resumedRecord()->SpectroName;
        else
            record->SpectroName = Measure::Meter::instance()->meterName();
        if (auto preferences = m_run->prooferPreferences()) {
            auto copy = boost::make_shared<ProoferPreferencesModel>();
            copyPreferences(*copy, *preferences);
            record->ProoferPreferences = copy;
        }
        if (auto refinement = m_run->data()->refinement()) {
            const auto tints = refinement->tintRefinements();
            const int iteration = m_run->data()->iteration();
            if (iteration < 0 || std::size_t(iteration) >= tints.size())
                throw std::runtime_error("Index out of range");
            m_run->recorder()->writeTintRefinement(iteration, tints[std::size_t(iteration)]);
        }
        if (m_chart) {
            const std::size_t iteration = std::size_t(std::max(m_run->data()->iteration(), 0));
            if (record->IterationChartIds.size() <= iteration)
                record->IterationChartIds.resize(iteration + 1);
            record->IterationChartIds[iteration] = m_chart->chartId();
        }
        m_run->recorder()->writeRecordFile();
    } catch (const std::exception& e) {
        showRecordFailure(m_run, e);
        return false;
    }
    return true;
}

bool RIPrintTargetPage::autoAdvanceOnResume()
{
    auto record = m_run->resumedRecord();
    // The resume stops where what it recorded could not be read.
    if (!record || m_restoreFailed || m_measurementsLost)
        return false;
    if (record->ProoferPreferences && m_run->prooferPreferences())
        copyPreferences(*m_run->prooferPreferences(), *record->ProoferPreferences);
    return std::size_t(m_run->data()->iteration() + 1) < record->TintRefinementFileNames.size()
           || record->PageId != RIRun::recordPageOf(RIRun::PrintPageId);
}

bool RIPrintTargetPage::validatePage()
{
    if (!QWizardPage::validatePage())
        return false;
    if (m_restoreFailed)
        return false;
    m_backConnection.reset();
    if (!m_run->data()->chartModel())
        return false;
    setWarning(QString());
    resetPrintWidget();
    if (auto record = recordOf(m_run)) {
        try {
            record->PageId = RIRun::recordPageOf(RIRun::FirstMeasurePageId);
            m_run->recorder()->writeRecordFile();
        } catch (const std::exception& e) {
            showRecordFailure(m_run, e);
        }
    }
    return true;
}

bool RIPrintTargetPage::makeRefinement()
{
    auto data = m_run->data();
    const auto items = refineItems(*data);
    const auto [mediaWidth, mediaHeight] =
        data->proofer() ? data->proofer()->outputDeviceDimensions() : std::pair<double, double>(0.0, 0.0);
    m_fillPageSeen = data->fillPage();
    // The chart is laid out on the page of WizardParts/ChartInstance, which
    // stands in for media the server does not report.
    const auto [pageWidth, pageHeight] = chartPageSize(mediaWidth, mediaHeight);
    const int patches =
        data->fillPage()
            ? int(patchesPerChartPage(Measure::Meter::instance()->meterType(), pageWidth, pageHeight, true))
                  * data->numChartPages()
            : data->patchesPerInk() * int(items.size());
    ProgressQObject progress(static_cast<QObject*>(nullptr));
    progress.setText(localize("INITIALIZING REFINEMENT...", std::string()));
    boost::shared_ptr<InksRefinement> refinement;
    const auto strategy = strategyOf(m_run);
    const int difference = data->differenceFunction();
    const double onTarget = data->secondDeltaELimit();
    try {
        runWithProgressDialog(m_run->dialog(), &progress, std::function<void()>([&] {
                                  refinement = boost::make_shared<InksRefinement>(1, strategy, items, &progress,
                                                                                  difference, onTarget, patches);
                              }),
                              false, false, nullptr, 1000);
    } catch (const std::exception& e) {
        setWarning(replaced("COULD NOT CREATE REFINEMENT: %1", e.what()));
        return false;
    }
    data->setRefinement(refinement);
    setWarning(QString());
    return true;
}

bool RIPrintTargetPage::resumingRecordedChart() const
{
    const auto resumed = m_run->resumedRecord();
    const int iteration = m_run->data()->iteration();
    return resumed && (m_run->dialog()->isResuming() || m_run->dialog()->justResumed()) && iteration >= 0
           && std::size_t(iteration) < resumed->IterationChartIds.size();
}

bool RIPrintTargetPage::makeChart(int iteration)
{
    auto data = m_run->data();
    const auto strategy = strategyOf(m_run);
    const std::string title =
        localizeReplace1("REFINE INKS, ITERATION %1", {"%1", std::to_string(iteration)}, std::string());
    const std::string name = "Refine Inks Iteration Chart";
    const ChartCgatsPair pair = data->refinement() && data->refinement()->chart()
                                    ? refinementChartPair(data->proofer(), *data->refinement()->chart(), true)
                                    : ChartCgatsPair();
    // A resumed run's chart is the one the quit run made, so that its
    // measuring reads the sheet printed from it: laid out for the instrument
    // the run recorded, which need not be the one connected now.
    std::string chartId;
    int meterType = Measure::Meter::instance()->meterType();
    if (resumingRecordedChart()) {
        const auto resumed = m_run->resumedRecord();
        chartId = resumed->IterationChartIds[std::size_t(data->iteration())];
        if (const int recorded = Measure::Meter::instance()->meterType(resumed->SpectroName))
            meterType = recorded;
    }
    std::string error;
    for (bool chartOption : {true, false}) {
        ChartDescription description(meterType, data->printDeviceInfo(), strategy ? strategy->inkSetNumber() : -1,
                                     std::string(), title, name, true, chartOption);
        m_chart = description.createInstance(pair, &error, chartId);
        if (m_chart)
            return true;
    }
    setWarning(replaced("COULD NOT CREATE LAYOUT: %1", error));
    setPrintEnabled(false);
    return false;
}

void RIPrintTargetPage::describeSize()
{
    double width = 0.0, height = 0.0;
    if (!m_chart->getSize(width, height))
        return;
    const LengthFormatter formatter(LengthMillimeters, 0);
    const QString size =
        translateReplacingToQString("CHART SIZE: %1 x %2", {"%1", formatter.formatNumber(width).toStdString()},
                                    {"%2", formatter.formatWithUnit(height).toStdString()}, std::string());
    auto proofer = m_run->data()->proofer();
    const auto [mediaWidth, mediaHeight] =
        proofer ? proofer->outputDeviceDimensions() : std::pair<double, double>(0.0, 0.0);
    QString warning, detail;
    // Media the server does not report cannot be compared with.
    if (mediaWidth > 0.0 && mediaHeight > 0.0 && (width > mediaWidth || height > mediaHeight)) {
        warning = translateToQString("CHART DIMENSIONS ARE TOO LARGE FOR THIS PROOFER");
        detail = translateReplacingToQString(
            "PROOFER DIMENSIONS: %1 X %2.", {"%1", formatter.formatNumber(mediaWidth).toStdString()},
            {"%2", formatter.formatWithUnit(mediaHeight).toStdString()}, std::string());
    }
    m_preview->setSizeInfo(size, warning, detail);
}

void RIPrintTargetPage::initializePage()
{
    QWizardPage::initializePage();
    auto data = m_run->data();
    const int n = data->iteration() + 1;
    setBottomText(translateReplacingToQString(
        "CLICK %1 AND CLICK %2.", {"%1", translateToQString("PROOF TEST CHART").toStdString()},
        {"%2", wizardButtonName(m_run->dialog(), QWizard::NextButton).toStdString()}, std::string()));
    setTitle(iterationTitle(n, translateToQString("PROOF TEST CHART"), QString()));
    setSubTitle(QString());
    setPrintEnabled(true);

    m_restoreFailed = false;
    m_measurementsLost = false;
    Q_EMIT completeChanged();
    QString lostMeasurements;
    auto resumed = m_run->resumedRecord();
    if (m_run->dialog()->isResuming() && resumed) {
        if (!data->refinement()) {
            try {
                auto tint = resumed->loadTintRefinement(0, nullptr);
                Progress progress;
                data->setRefinement(
                    boost::make_shared<InksRefinement>(strategyOf(m_run), refineItems(*data), &progress,
                                                       std::vector<boost::shared_ptr<TTintRefinement>>{tint}));
            } catch (const std::exception& e) {
                setWarning(replaced("FAILED TO RESTORE REFINEMENT OBJECT: %1", e.what()));
                setPrintEnabled(false);
                m_restoreFailed = true;
                // Without the refinement there is no chart and no way on.
                Q_EMIT completeChanged();
                return;
            }
            // The restored refinement stands for the recorded one.
            m_fillPageSeen = data->fillPage();
        }
        try {
            const auto params = data->measureParams();
            resumeIterationMeasurements(*m_run->measurePages(), *resumed, data->iteration(),
                                        params ? params->firstPageId() : 0);
        } catch (const std::exception& e) {
            // No earlier iteration's measurements stand in for the ones that
            // could not be read. The refinement stands: the way on is to
            // print this iteration's chart again and measure it anew.
            m_run->measurePages()->setSavedMeasurements({});
            m_measurementsLost = true;
            lostMeasurements =
                replaced("FAILED TO RESTORE MEASUREMENTS: %1", e.what()) + QStringLiteral("\n")
                + translateReplacingToQString(
                    "TO GO ON, PRINT THE CHART OF THIS ITERATION AGAIN: CLICK %1, THEN CLICK %2 TO MEASURE IT.",
                    {"%1", translateToQString("PROOF TEST CHART").toStdString()},
                    {"%2", wizardButtonName(m_run->dialog(), QWizard::NextButton).toStdString()}, std::string());
        }
    }

    if ((!data->refinement() || data->fillPage() != m_fillPageSeen) && !makeRefinement())
        return;
    if (!makeChart(n))
        return;
    data->chartChanged(m_chart->temporaryLayout() ? m_chart->temporaryLayout()->name() : std::string());
    if (!data->chartModel()) {
        setWarning(translateToQString("COULD NOT CREATE CHART"));
        return;
    }
    m_preview->setModel(data->chartModel());
    describeSize();
    if (!lostMeasurements.isEmpty())
        setWarning(lostMeasurements);
    m_storedOnEntering = storeRecord();
}

bool RIPrintTargetPage::isComplete() const { return !m_restoreFailed && PrintPage::isComplete(); }

void RIPrintTargetPage::print(Progress* progress, std::string&)
{
    progress->setText(localize("CHECKING HOT FOLDER...", std::string()));
    auto proofer = m_run->data()->proofer();
    const std::string folder = proofer ? proofer->proofFolder() : std::string();
    if (folder.empty())
        throw std::runtime_error("Could not get mounted hot folder");
    if (!m_chart)
        throw std::runtime_error(localize("COULD NOT CREATE CHART", std::string()));
    const std::string fileName = m_chart->name() + " " + currentTimeStamp();
    info("New chart file name without extension = " + fileName);
    try {
        sendChartToProofServer(*m_chart, *proofer, folder, fileName, m_run->prooferPreferences(), m_workflow, progress);
    } catch (...) {
        m_printFailed = true;
        throw;
    }
}
