// The press calibration wizard: its frame and pages, loading the chart into
// the measure pages, quitting to continue later and resuming.
#include "DigitalPresses/DigitalPressCalibrateWizard.h"

#include "WizardParts/RecordFailureReporter.h"

#include "DigitalPresses/CheckMeasurementsPage.h"
#include "DigitalPresses/DPCPrintOverprintChartPage.h"
#include "DigitalPresses/DPCSelectOverprintChartPage.h"
#include "DigitalPresses/SelectProfileNamePage.h"
#include "DigitalPresses/DPCCreateStrategyPage.h"
#include "DigitalPresses/DPCSummaryPage.h"
#include "DigitalPresses/DPCWizardData.h"
#include "DigitalPresses/InlineMeasurementSessions.h"
#include "DigitalPresses/UnfinishedPressTasks.h"

#include "AppServices/PathHelpers.h"
#include "AppServices/Progress.h"
#include "AppServices/SignalForwarding.h"
#include "Imported/FaultJournal/ErrorLogger.h"
#include "Imported/HueKernelShared/Cgats.h"
#include "Imported/HueMeasureShared/LayoutStore.h"
#include "Imported/HueMeasureUiShared/MeasureModel.h"
#include "Imported/HueMeasureUiShared/Meter.h"
#include "IncompleteWork/IncompleteProfileRecord.h"
#include "IncompleteWork/IncompleteWorkModel.h"
#include "Models/DigitalPressCalibrationModel.h"
#include "Models/DigitalPressModel.h"
#include "Models/PrintingPreferences.h"
#include "View/DetectSpectroDialog.h"
#include "View/ProgressDialog.h"
#include "View/ProgressQObject.h"
#include "View/TranslatedTexts.h"
#include "Widgets/ScopedConnection.h"
#include "Widgets/WizardSteps.h"
#include "WizardParts/MeasureChartWizardPages.h"

#include <QAbstractButton>
#include <QMessageBox>
#include <QPixmap>

#include <boost/make_shared.hpp>

#include <exception>

namespace {

std::function<bool(QWidget*)>& spectroCheck()
{
    static std::function<bool(QWidget*)> check;
    return check;
}

int currentMeasurementCondition()
{
    const Measure::Meter* meter = Measure::Meter::instance();
    return meter ? int(meter->getMeasurementCondition()) : -1;
}

std::string currentMeterName()
{
    const Measure::Meter* meter = Measure::Meter::instance();
    return meter ? meter->meterName() : std::string();
}

// The instrument a saved calibration names: the chart a resumed calibration
// printed is one of the instrument it recorded, whichever is connected now.
std::string recordedMeterName(const DPCWizardData& data)
{
    const auto resumed = data.resumedRecord();
    const Measure::Meter* meter = Measure::Meter::instance();
    if (resumed && meter && !data.chartPath().empty() && resumed->chartName == data.chartPath())
        if (const int type = meter->meterType(resumed->spectroName))
            return Measure::Meter::meterName(type);
    return currentMeterName();
}

int removalMode(const WizardWithHistory& wizard)
{
    return wizard.wasResumed() ? NoQuestion : ConfirmRunningMeasurement;
}

} // namespace

void setCalibrationSpectroCheck(std::function<bool(QWidget*)> check) { spectroCheck() = std::move(check); }

std::vector<int> savedMeasurementPages(bool inlineMeasurement, int pageId, int pageCount)
{
    std::vector<int> pages;
    if (inlineMeasurement) {
        pages.push_back(0);
        return pages;
    }
    if (pageCount <= 0 || pageId < DigitalPressCalibrateWizard::FirstMeasurePage)
        return pages;
    int count = pageCount;
    if (pageId < DigitalPressCalibrateWizard::FirstMeasurePage + DigitalPressCalibrateWizard::MeasurePageRange - 1)
        count = std::min(pageCount, pageId - 1);
    for (int page = 0; page < count; ++page)
        pages.push_back(page);
    return pages;
}

DigitalPressCalibrateWizard::DigitalPressCalibrateWizard(
    QWidget* parent, const boost::shared_ptr<DigitalPressCalibrationModel>& configuration, bool inlineMeasurement)
    : WizardWithHistory(parent), m_condition(currentMeasurementCondition)
{
    setDefaultSize(QSize(1024, 768), 0);
    setSecondSize(QSize(800, 728));
    m_measureStepGroup = boost::make_shared<WizardStepGroup>(translateToQString("MEASURE PROFILE"));
    auto params = boost::make_shared<MeasureChartWizardPagesParams>(
        FirstMeasurePage, MeasurePageRange, CheckMeasurementsPageId, m_measureStepGroup, 0, 3, false);
    // The wizard prints the chart itself: a profile is never made from a
    // sheet the press did not print. Inline, the press measures what it
    // printed.
    params->setRefusesBlankSheets(!inlineMeasurement);
    m_data = boost::make_shared<DPCWizardData>(this, configuration, params);
    if (inlineMeasurement) {
        m_data->setInlineMeasurement(true);
        // The press measures the whole chart: no measure step is listed.
        m_measureStepGroup = boost::make_shared<WizardStepGroup>(translateToQString("MEASURE PROFILE"));
        setWindowTitle(translateToQString("MEASURE PROFILE USING INLINE SPECTROPHOTOMETER"));
    } else {
        setWindowTitle(translateToQString("MEASURE PROFILE"));
    }
    setOption(QWizard::NoBackButtonOnLastPage, true);
    sigfwd::connect(this, &QWizard::currentIdChanged, this, [this](int id) { onCurrentIdChanged(id); });
}

DigitalPressCalibrateWizard::~DigitalPressCalibrateWizard() = default;

void DigitalPressCalibrateWizard::setUpCalibratePages()
{
    setPixmap(QWizard::BackgroundPixmap, QPixmap(QStringLiteral(":/background_chromacore.png")));

    auto* select = new DPCSelectOverprintChartPage(m_data);
    select->setChartLoader([this](const std::string& layout) {
        return loadChart(appendPath(huemeasure::layoutFolder(), layout + ".it8"));
    });
    setPage(SelectChartPage, select);
    auto started = boost::make_shared<WizardStepGroup>(translateToQString("GET STARTED"));
    started->addStep(
        boost::make_shared<WizardStep>(translateToQString("SELECT OVERPRINT CHART"), SelectChartPage, select));
    auto* print = new DPCPrintOverprintChartPage(m_data);
    setPage(PrintChartPage, print);
    started->addStep(
        boost::make_shared<WizardStep>(translateToQString("PRINT OVERPRINT CHART"), PrintChartPage, print));
    m_stepGroups.push_back(started);

    m_measurePages = boost::make_shared<MeasureChartWizardPages>(this, m_data->measurePagesParams());
    // The pages are headed with the chart's layout name, as the print page
    // names it, not with the path of its reference file.
    m_measurePages->setPageCallback([this](int page, int pages) {
        const QString chart = QString::fromStdString(layoutNameOfChart(m_data->measurePagesParams()->chartPath()));
        return pages == 1 ? translateToQString("MEASURE CHART '%1'").arg(chart)
                          : translateToQString("MEASURE PAGE %1 OF CHART '%2'").arg(QString::number(page), chart);
    });
    if (const auto record = m_data->savedRecord())
        restoreSavedMeasurements(record);

    auto* check = new CheckMeasurementsPage(m_data);
    setPage(CheckMeasurementsPageId, check);
    m_measureStepGroup->addStep(
        boost::make_shared<WizardStep>(translateToQString("CHECK MEASUREMENTS"), CheckMeasurementsPageId, check));
    auto* name = new SelectProfileNamePage(m_data);
    setPage(SelectProfileNamePageId, name);
    m_measureStepGroup->addStep(
        boost::make_shared<WizardStep>(translateToQString("SELECT PROFILE NAME"), SelectProfileNamePageId, name));
    m_stepGroups.push_back(m_measureStepGroup);

    auto finish = boost::make_shared<WizardStepGroup>(translateToQString("FINISH"));
    auto* strategies = new CreateStrategyPage(m_data);
    setPage(CreateStrategyPageId, strategies);
    finish->addStep(boost::make_shared<WizardStep>(translateToQString("CREATE COLOR STRATEGIES"), CreateStrategyPageId,
                                                   strategies));
    auto* summary = new DPCSummaryPage(m_data);
    setPage(SummaryPageId, summary);
    finish->addStep(boost::make_shared<WizardStep>(translateToQString("SUMMARY"), SummaryPageId, summary));
    m_stepGroups.push_back(finish);
    setSteps(&m_stepGroups, false);
    setStepsVisible(true);
}

void DigitalPressCalibrateWizard::restoreSavedMeasurements(const boost::shared_ptr<IncompleteProfileRecord>& record)
{
    IncompleteWorkModel* store = incompleteWorkModel();
    const auto configuration = m_data->configuration();
    if (store && configuration) {
        const std::vector<boost::shared_ptr<TCgats>> charts = store->incompleteProfileCharts(configuration);
        if (!charts.empty())
            m_measurePages->setSavedMeasurements(charts);
    }
    m_measurePages->setResumePageId(record->pageId - FirstMeasurePage + 1);
    m_measurePages->setSavedMeasurementsText(record->spectroName);
    if (record->usingInlineSpectro)
        return;
    const int current = m_condition ? m_condition() : -1;
    const int saved = record->measurementCondition;
    if (current >= 0 && saved >= 0 && current != saved)
        QMessageBox::warning(
            parentWidget(), translateToQString("WARNING"),
            translateToQString("THE MEASUREMENT CONDITION OF THE ATTATCHED SPECTROPHOTOMETER IS CURRENTLY M%1 "
                               "WHILE IT WAS M%2 DURING THE RECORDING OF THE SESSION THAT IS BEING RESTORED.")
                .arg(current)
                .arg(saved),
            QMessageBox::Ok);
}

boost::shared_ptr<Measure::Model> DigitalPressCalibrateWizard::loadChart(const std::string& chartPath)
{
    const auto params = m_data->measurePagesParams();
    // The profile the configuration prints with now tells of inks no ink
    // book knows; a configuration without one leaves such inks to the user.
    const auto configuration = m_data->configuration();
    params->setPatchPrediction(profilePatchPrediction(configuration ? configuration->profile() : nullptr));
    params->loadChart(chartPath, this, std::string());
    m_data->setChosenChartPath(chartPath);
    addChartPages();
    return params->model();
}

void DigitalPressCalibrateWizard::addChartPages()
{
    ProgressQObject progress(static_cast<QObject*>(nullptr));
    progress.setText(translateToQString("ADDING CHART PAGES...").toStdString());
    ProgressDialog dialog(&progress, QString(), QString(), this);
    dialog.setWindowModality(Qt::ApplicationModal);
    dialog.setProcessEvents(true);
    dialog.setMinimumDuration(1000);
    m_measurePages->setup(&progress);
    if (stepsPanel())
        refreshSteps();
}

void DigitalPressCalibrateWizard::onCurrentIdChanged(int id) { setQuitLaterButtonVisible(id != SummaryPageId); }

void DigitalPressCalibrateWizard::setQuitLaterButtonVisible(bool visible)
{
    setCustomButtonVisible(1, visible);
    m_quitLaterConnection.reset();
    if (!visible)
        return;
    const QString text = translateToQString("QUIT NOW AND CONTINUE LATER");
    setCustomButtonText(1, text);
    QAbstractButton* quit = button(QWizard::WizardButton(customButtonId(1)));
    quit->setObjectName(QStringLiteral("QUIT NOW AND CONTINUE LATER"));
    m_quitLaterConnection =
        makeScopedQtConnection(sigfwd::connect(quit, &QAbstractButton::clicked, [this] { quitLater(); }));
}

void DigitalPressCalibrateWizard::cancelWizard()
{
    if (QMessageBox::question(
            this, translateToQString("CHROMAPLAN"),
            translateToQString("THE PROFILE WILL NOT BE SAVED. ARE YOU SURE YOU WANT TO EXIT THE WIZARD?"),
            QMessageBox::Yes | QMessageBox::No, QMessageBox::Yes)
        != QMessageBox::Yes)
        return;
    m_data->setInlineSession({});
    QDialog::reject();
}

void DigitalPressCalibrateWizard::done(int result)
{
    if (result == QDialog::Accepted) {
        // Nothing is ended or removed while the page refuses to finish.
        if (!validateCurrentPage())
            return;
        finishInlineSession(m_data->inlineSession());
        if (removeUnfinishedTask(this, m_data->configuration(), removalMode(*this)) == UnfinishedTaskKept)
            return;
    }
    WizardWithHistory::done(result);
}

void DigitalPressCalibrateWizard::quitLater()
{
    const QString intro =
        translateToQString("THIS WILL SAVE YOUR WORK AND CLOSE THE WIZARD.") + "\n\n"
        + translateToQString("YOU WILL BE GIVEN AN OPTION TO RESUME YOUR WORK NEXT TIME YOU OPEN THE WIZARD.");
    const QString question = translateToQString("DO YOU WANT TO CONTINUE?");
    const auto session = m_data->inlineMeasurement() ? m_data->inlineSession() : nullptr;
    const auto press = boost::dynamic_pointer_cast<PressInlineMeasurementSession>(session);
    // While the question is open the press's reply must not end the wait.
    struct Hold
    {
        boost::shared_ptr<PressInlineMeasurementSession> session;
        ~Hold()
        {
            if (session)
                session->setHold(false);
        }
    } hold{press};
    if (press)
        press->setHold(true);
    QString text = intro + " " + question;
    if (session
        && (session->state() == InlineMeasurementSessionModel::Created
            || session->state() == InlineMeasurementSessionModel::Waiting))
        text = intro + "\n\n"
               + translateToQString(
                   "THIS TASK IS CURRENTLY WAITING FOR MEASUREMENTS FROM THE PRESS. THE BADGE ON THE PRESS "
                   "CONFIGURATION WILL SHOW A 'WAITING' ICON UNTIL THE MEASUREMENTS ARRIVE.")
               + "\n\n" + question;
    if (QMessageBox::question(this, translateToQString("WARNING"), text, QMessageBox::Yes | QMessageBox::No,
                              QMessageBox::No)
        != QMessageBox::Yes)
        return;
    // Replacing the earlier task must neither end, question nor cancel the
    // session being saved, which may be that task's own.
    const InlineMeasurementSessionBlockPtr block = press ? press->block() : nullptr;
    UnfinishedTaskReplacement earlier;
    if (!askToReplaceUnfinishedTask(this, m_data->configuration(), removalMode(*this), earlier))
        return;
    if (press)
        press->stopWaiting();
    saveInPlaceOf(earlier);
}

bool DigitalPressCalibrateWizard::saveUnfinishedCalibration()
{
    const auto press = boost::dynamic_pointer_cast<PressInlineMeasurementSession>(
        m_data->inlineMeasurement() ? m_data->inlineSession() : nullptr);
    const InlineMeasurementSessionBlockPtr block = press ? press->block() : nullptr;
    UnfinishedTaskReplacement earlier;
    if (!askToReplaceUnfinishedTask(this, m_data->configuration(), removalMode(*this), earlier))
        return false;
    return saveInPlaceOf(earlier);
}

bool DigitalPressCalibrateWizard::saveInPlaceOf(const UnfinishedTaskReplacement& earlier)
{
    IncompleteWorkModel* store = incompleteWorkModel();
    const auto configuration = m_data->configuration();
    const int id = currentId();
    if (id == SelectProfileNamePageId || id == CreateStrategyPageId)
        if (QWizardPage* current = currentPage())
            current->validatePage();

    std::vector<boost::shared_ptr<TCgats>> files;
    const auto model = m_data->measureModel();
    for (const int page : savedMeasurementPages(m_data->inlineMeasurement(), id, m_data->pageCount()))
        // A sheet refused as blank paper is not kept: the resumed page
        // measures the printed chart afresh.
        if (pageHasMeasurements(model, page) && !pageHoldsRefusedSheet(*m_data->measurePagesParams(), page))
            if (const auto cgats = model->saveMeasurementsToCgats(page, 4, false, ""))
                files.push_back(boost::make_shared<TCgats>(*cgats));

    IncompleteProfileRecord::Strategies strategies;
    for (const auto& strategy : m_data->strategies())
        strategies.emplace_back(strategy.name, strategy.inkSetNumber);
    const auto press = configuration ? configuration->press() : nullptr;
    auto record = boost::make_shared<IncompleteProfileRecord>(
        m_data->profileName(), recordedMeterName(*m_data), m_data->inkSetNumber(), unsigned(files.size()),
        configuration ? configuration->pressId() : std::string(), configuration ? configuration->cmsId() : -1, id,
        m_data->chartPath(), m_data->largeChart(), m_data->profileKeywords(), m_data->profileDescription(),
        m_data->createStrategies(), strategies, m_condition ? m_condition() : -1);
    record->addWhiteInkToStrategy = m_data->addWhiteInk();
    record->usingInlineSpectro = m_data->inlineMeasurement();
    if (const auto session = m_data->inlineSession())
        if (session->state() != InlineMeasurementSessionModel::CancelledByUser)
            record->inlineSessionId = session->sessionKey();
    record->useDummyInlineMeasurements = m_data->simulateInline();
    if (const auto prefs = m_data->printingPreferences())
        record->digitalPressPreferences = boost::make_shared<PrintingPreferences>(*prefs);

    try {
        if (!store || !configuration)
            throw std::runtime_error("no task store");
        // The store replaces the configuration's earlier task only once the
        // new record is written, so a failed save keeps what was saved; a
        // session the earlier record waited for goes with that record.
        store->storeIncompleteProfileRecord(configuration, record, files);
    } catch (const std::exception& error) {
        FaultJournal::ErrorLogger::instance().writeError(std::string(error.what()) + "\n");
        QMessageBox::warning(
            this, translateToQString("ERROR"),
            withRecordWriteProblem(translateToQString("COULD NOT SAVE THE UNFINISHED CALIBRATION."), error),
            QMessageBox::Ok);
        return false;
    }
    completeUnfinishedTaskReplacement(earlier);
    QDialog::reject();
    return true;
}

int startCalibrationWizard(QWidget* parent, const boost::shared_ptr<DigitalPressCalibrationModel>& configuration,
                           bool inlineRequested)
{
    IncompleteWorkModel* store = incompleteWorkModel();
    const auto record = store && configuration ? store->findIncompleteProfileRecord(configuration) : nullptr;
    const bool resumable = record && record->isResumable();
    const bool inlineMeasurement = resumable ? record->usingInlineSpectro : inlineRequested;
    if (!inlineMeasurement) {
        const auto& check = spectroCheck();
        if (!(check ? check(parent) : ensureSpectroReady(parent, 0, 0, 0)))
            return -1;
    }
    auto* wizard = new DigitalPressCalibrateWizard(parent, configuration, inlineMeasurement);
    wizard->setAttribute(Qt::WA_DeleteOnClose);
    wizard->setUpCalibratePages();
    if (resumable) {
        wizard->data()->setResumedRecord(record);
        wizard->data()->setInlineMeasurement(record->usingInlineSpectro);
        return wizard->execResuming(record->pageId, QString(), QString());
    }
    return wizard->exec();
}
