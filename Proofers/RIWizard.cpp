/*
 * Runs the refine-inks wizard from the first choice to the summary, with measuring, recording and
 * resuming. The data object is shared by the pages and the wizard; when its chart changes, the
 * wizard rebuilds the measure pages for the new layout. A recorder is started at the end of the
 * setup, and without it exec() refuses to run. Page states and measurements go to that recorder,
 * and each way of leaving stores the current page before the dialog closes. Resuming does not
 * change the running wizard: it checks the record, keeps it, sets a restart flag and ends the
 * dialog.
 */
#include "Proofers/RIWizard.h"

#include "Proofers/RIData.h"
#include "Proofers/RIPageSupport.h"
#include "Proofers/RIPage.h"
#include "Proofers/RIChoosePatchesPerInkPage.h"
#include "Proofers/RISelectOutOfGamutColorsPage.h"
#include "Proofers/RISelectProoferPage.h"
#include "Proofers/RISelectSpotColorsPage.h"
#include "Proofers/RISelectStrategyAndInkSetPage.h"
#include "Proofers/RIPrintTargetPage.h"
#include "Proofers/RefineInksResults.h"
#include "Proofers/RefineInksTasks.h"
#include "WizardParts/RecordFailureReporter.h"

#include "AppServices/LogStreams.h"
#include "AppServices/PathHelpers.h"
#include "Imported/HueMeasureShared/LayoutStore.h"

#include "AppServices/SignalForwarding.h"
#include "IncompleteWork/RefineInksRecord.h"
#include "IncompleteWork/RefineInksRecorder.h"
#include "Imported/HueCoreShared/InkSets.h"
#include "Imported/HueMeasureUiShared/MeasureModel.h"
#include "Models/DevicePreferencesModel.h"
#include "Models/InkModel.h"
#include "Models/ProfileModel.h"
#include "Models/ProoferModel.h"
#include "Models/StrategyModel.h"
#include "AppServices/PostToGuiThread.h"
#include "View/TranslatedTexts.h"
#include "WizardParts/MeasureChartWizardPages.h"
#include "Widgets/MessageDialog.h"
#include "Widgets/ScopedConnection.h"
#include "Widgets/WizardSteps.h"

#include <boost/bind/bind.hpp>
#include <boost/make_shared.hpp>

#include <QAbstractButton>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QMessageBox>
#include <QMimeData>
#include <QPixmap>

#include <algorithm>
#include <filesystem>

namespace {

void warn(QWidget* parent, const char* title, const QString& text)
{
    QMessageBox::warning(parent, translateToQString(title), text, QMessageBox::Ok);
}

QString replaced(const char* key, const std::string& value)
{
    // Only %1 is filled in, so a key passed here has room for one value.
    return translateReplacingToQString(key, {"%1", value}, std::string());
}

} // namespace

RIWizard::RIWizard(QWidget* parent, const boost::shared_ptr<ProoferModel>& proofer,
                   const boost::shared_ptr<ColorObjectModel>& strategy,
                   const std::vector<boost::shared_ptr<InkModel>>& inks,
                   const boost::shared_ptr<ProoferPreferencesModel>& prooferPreferences, bool selectProoferMode,
                   const std::string& strategyDisplayName, const WizardRunSettings& run)
    : WizardWithHistory(parent), m_run(run), m_selectProoferMode(selectProoferMode)
{
    // The data has to be complete before setupPages(), which hands it the measure parameters,
    // builds pages that use it and copies its strategy and proofer into the new record.
    m_data = boost::make_shared<RIData>(proofer);
    m_data->setStrategy(strategy, true, nullptr, nullptr, nullptr);
    m_data->setName(strategyDisplayName);
    m_data->setRequestedInks(inks);
    m_prooferPreferences = prooferPreferences;
    setupPages();
}

RIWizard::RIWizard(QWidget* parent, const boost::shared_ptr<RefineInksRecord>& record,
                   const boost::shared_ptr<ProoferModel>& recordProofer, bool selectProoferMode,
                   const WizardRunSettings& run)
    : WizardWithHistory(parent), m_run(run), m_selectProoferMode(selectProoferMode)
{
    // Without a record the proofer passed in is ignored, and the data starts with none.
    if (record)
        m_resumedProofer = recordProofer;
    m_data = boost::make_shared<RIData>(m_resumedProofer);
    // In this mode the wizard opens on the proofer page and has no strategy page, so the strategy
    // must be taken from the record here. In the other mode the strategy page restores it when the
    // record is replayed.
    if (record && selectProoferMode) {
        m_data->setStrategy(findStrategyByName(record->StrategyName), true, nullptr, nullptr, nullptr);
        m_data->setName(record->OriginalStrategyName);
        std::vector<boost::shared_ptr<InkModel>> inks;
        // Inks that can no longer be found are left out silently here; the inks page reports them
        // when it replays the record.
        for (const auto& ink : record->Inks)
            if (ink)
                if (auto found = findInk(ink->InkBookName, ink->InkName))
                    inks.push_back(found);
        m_data->setRequestedInks(inks);
    }
    // Set before the pages are built, so that resumedRecord is already in place for them.
    m_resumedRecord = record;
    setupPages();
}

RIWizard::~RIWizard()
{
    // The pages reach the data while they go; drop the connections first.
    m_connections.clear();
    m_resumedRecord.reset();
    m_resumedProofer.reset();
    m_recorder.reset();
    m_quitLaterConnection.reset();
}

void RIWizard::setupPages()
{
    // The run's record keeps it resumable: a record that cannot be written
    // costs the user that.
    m_recordFailures =
        new RecordFailureReporter(this, "THE REFINEMENT GOES ON, BUT THE RUN CAN NO LONGER BE RESUMED LATER.");
    setDefaultSize(QSize(1300, 900), 0);
    setSecondSize(QSize(800, 600));
    setAcceptDrops(true);
    setWindowFlags((windowFlags() | Qt::CustomizeWindowHint) & ~Qt::WindowContextHelpButtonHint);
    setTitleFormat(Qt::RichText);
    setWindowTitle(translateToQString("REFINE INKS"));

    // The group is created before its steps because the measure parameters need it; the chart size
    // and print steps join the same object further down.
    m_iterationsGroup = boost::make_shared<WizardStepGroup>(translateToQString("ITERATIONS"));
    auto params = boost::make_shared<MeasureChartWizardPagesParams>(FirstMeasurePageId, MeasurePageIdRange,
                                                                    ResultPageId, m_iterationsGroup, 2, 3, true);
    // Each iteration prints its chart first: a sheet that reads as paper was
    // not printed, and nothing is refined from it.
    params->setRefusesBlankSheets(true);
    // Setting the parameters on the data lets onChartChanged and onCurrentIdChanged reach them
    // through measureParams().
    m_data->setMeasureParams(params);

    m_data->setDifferenceFunction(m_run.differenceFunction);
    m_data->setSecondDeltaELimit(m_run.riOnTargetDeltaE);
    m_data->setOutOfGamutThreshold(m_run.riOutOfGamutDeltaE);

    // These pages must exist before chartChanged is connected below, since onChartChanged uses
    // them without a check.
    m_measurePages = boost::make_shared<MeasureChartWizardPages>(this, params);
    m_measurePages->setPageCallback([this](int page, int pages) { return measurePageTitle(page, pages); });
    m_measurePages->setInstructionCallback(
        [this](int page, int pages, QString name) { return measurePageInstruction(page, pages, name); });
    m_measurePages->setBaseNameCallback([this] { return measurementName(); });
    m_measurePages->setPageMeasuredCallback(
        [this](int page, boost::shared_ptr<Measure::Model> model) { onPageMeasured(page, model); });
    m_measurePages->setAutoSaveMeasurements(false);

    setOption(QWizard::NoBackButtonOnLastPage, true);
    // The constructor that takes a record leaves the preferences null, so default ones are made
    // here.
    if (!m_prooferPreferences)
        m_prooferPreferences = boost::make_shared<ProoferPreferencesModel>();

    // The connections are held in a list so that the destructor can drop them before the pages and
    // the data go.
    m_connections.push_back(boost::make_shared<ScopedConnection>(
        m_data->chartChanged.connect([this](const std::string& name) { onChartChanged(name); })));
    m_connections.push_back(boost::make_shared<ScopedConnection>(
        sigfwd::connect(this, &QWizard::currentIdChanged, [this](int id) { onCurrentIdChanged(id); })));
    m_connections.push_back(boost::make_shared<ScopedConnection>(
        m_measurePages->measuringChanged.connect([this](bool busy) { onMeasurePagesBusy(busy); })));

    setPixmap(QWizard::BackgroundPixmap, QPixmap(QStringLiteral(":/background_chromacore.png")));

    QWizardPage* first = nullptr;
    // The first page asks for whichever of the two is still open: the proofer when the wizard was
    // opened for a strategy, the strategy when it was opened for a proofer. firstId must follow
    // the same choice, as both the page and its step are registered under it.
    if (m_selectProoferMode)
        first = new RISelectProoferPage(this);
    else
        first = new RISelectStrategyAndInkSetPage(this);
    const int firstId = m_selectProoferMode ? SelectProoferPageId : SelectStrategyPageId;
    setPage(firstId, first);
    auto* inksPage = new RISelectSpotColorsPage(this);
    setPage(SelectInksPageId, inksPage);
    auto* gamutPage = new RISelectOutOfGamutColorsPage(this);
    setPage(OutOfGamutPageId, gamutPage);
    auto* sizePage = new RIChoosePatchesPerInkPage(this);
    setPage(ChartSizePageId, sizePage);
    auto* printPage = new RIPrintTargetPage(this);
    setPage(PrintPageId, printPage);
    setPage(ResultPageId, new RIResultPage(this));
    auto* summaryPage = new RISummaryPage(this);
    setPage(SummaryPageId, summaryPage);

    auto getStarted = boost::make_shared<WizardStepGroup>(translateToQString("GET STARTED"));
    getStarted->addStep(boost::make_shared<WizardStep>(
        translateToQString(m_selectProoferMode ? "SELECT PROOFER" : "SELECT A COLOR STRATEGY"), firstId, first));
    getStarted->addStep(boost::make_shared<WizardStep>(translateToQString("SELECT INKS"), SelectInksPageId, inksPage));
    getStarted->addStep(boost::make_shared<WizardStep>(translateToQString("SELECT OUT OF GAMUT SPOT COLORS"),
                                                       OutOfGamutPageId, gamutPage));
    m_iterationsGroup->addStep(
        boost::make_shared<WizardStep>(translateToQString("SELECT CHART SIZE"), ChartSizePageId, sizePage));
    m_iterationsGroup->addStep(
        boost::make_shared<WizardStep>(translateToQString("PROOF TEST CHART"), PrintPageId, printPage));
    auto finish = boost::make_shared<WizardStepGroup>(translateToQString("FINISH"));
    finish->addStep(boost::make_shared<WizardStep>(translateToQString("SUMMARY"), SummaryPageId, summaryPage));
    m_steps = {getStarted, m_iterationsGroup, finish};
    // The list is passed by address, which is why it is a member and not a local of this method.
    setSteps(&m_steps, false);

    // Comes last, when the data holds what the record copies from it.
    startRecording();
}

void RIWizard::startRecording()
{
    try {
        auto record = boost::make_shared<RefineInksRecord>(-1, 0, Keywords::DateTime());
        // The strategy or the proofer may not be chosen yet; its fields then keep their defaults
        // until the page concerned stores its own state.
        if (auto strategy = boost::dynamic_pointer_cast<StrategyModel>(m_data->strategy()))
            record->StrategyName = strategy->strategyName();
        if (auto proofer = m_data->proofer()) {
            record->ProoferName = proofer->prooferName();
            record->StationId = proofer->stationId();
            record->CmsId = proofer->deviceId();
        }
        m_recorder = boost::make_shared<RefineInksRecorder>(record);
        // The file is written at once, so a folder that cannot be written to shows up before the
        // user has done any work.
        m_recorder->writeRecordFile();
    } catch (const std::exception& e) {
        // A null recorder is the sign of failure that exec() looks for, so it is cleared even when
        // the object was made and only the writing failed.
        m_recorder.reset();
        // The wizard ends without being shown: the message stands on the
        // window it was opened from.
        warn(parentWidget() ? parentWidget() : this, "MESSAGE",
             replaced("COULD NOT CREATE TASK RECORDER: %1", recordFailureText(e, false).toStdString()));
    }
}

int RIWizard::exec()
{
    if (!m_recorder) {
        // The result is set as well as returned, so that result() agrees with what exec() gives
        // back.
        setResult(QDialog::Rejected);
        return QDialog::Rejected;
    }
    return WizardWithHistory::exec();
}

// Custom button 2 finishes and custom button 1 quits for later. The same numbers are used in the
// two methods below that set their text and visibility, and must be changed together.
QAbstractButton* RIWizard::finishButton() const { return button(QWizard::WizardButton(customButtonId(2))); }

QAbstractButton* RIWizard::quitLaterButton() const { return button(QWizard::WizardButton(customButtonId(1))); }

void RIWizard::setFinishButtonVisible(bool visible, const QString& text)
{
    if (visible)
        setCustomButtonText(2, text.isEmpty() ? translateToQString("FINISH") : text);
    setCustomButtonVisible(2, visible);
}

void RIWizard::setQuitLaterButtonVisible(bool visible, const QString& text)
{
    // The old connection goes first because this runs again on every change to another measure
    // page. Without the reset, moving through three measure pages would leave three connections,
    // and one click would ask the user three times.
    m_quitLaterConnection.reset();
    if (visible) {
        setCustomButtonText(1, text.isEmpty() ? translateToQString("QUIT NOW AND CONTINUE LATER") : text);
        // Undoes the disabling that onMeasurePagesBusy may have left on the button.
        quitLaterButton()->setEnabled(true);
        m_quitLaterConnection = boost::make_shared<ScopedConnection>(
            sigfwd::connect(quitLaterButton(), &QAbstractButton::clicked, [this] { saveAndQuit(); }));
    }
    setCustomButtonVisible(1, visible);
}

void RIWizard::storeCurrentPageState()
{
    // Pages of another kind have no state to store and are passed over, as is the case of no
    // current page.
    if (auto* page = dynamic_cast<WizardWithHistoryPage*>(currentPage()))
        page->storeInRecord();
}

void RIWizard::closeRecording()
{
    // A failure is reported but not passed on, so the callers go on to close the wizard whether or
    // not the last state could be written.
    try {
        storeCurrentPageState();
        if (m_recorder)
            m_recorder->deleteCrashMarker();
    } catch (const std::exception& e) {
        m_recordFailures->reportAsked(e, "FAILED TO WRITE RECORD %1", false);
    }
}

void RIWizard::warnRecordFailure(const std::exception& error)
{
    reportRecordFailure(error, "FAILED TO WRITE RECORD %1", false);
}

void RIWizard::reportRecordFailure(const std::exception& error, const char* key, bool translate)
{
    m_recordFailures->report(error, key, translate);
}

QStringList RIWizard::toldRecordFailures() const { return m_recordFailures->told(); }

void RIWizard::cancelWizard()
{
    // Once the run has written its refinements into the strategy, leaving
    // keeps them: the question says so, and the run ends as finished.
    const RIData::StrategyUpdate update = m_data->strategyUpdate();
    const std::string name = m_data->name();
    const QString text =
        update == RIData::StrategyUpdate::Written ? translateReplacingToQString(
            "THE REFINEMENTS HAVE BEEN SAVED IN THE COLOR STRATEGY '%1'. DO YOU WANT TO EXIT THE WIZARD?", {"%1", name},
            std::string())
        : update == RIData::StrategyUpdate::Failed
            ? translateReplacingToQString(
                "THERE WAS AN ERROR UPDATING THE COLOR STRATEGY '%1'. DO YOU WANT TO EXIT THE WIZARD?", {"%1", name},
                std::string())
            : translateToQString("NO REFINEMENTS WILL BE SAVED. ARE YOU SURE YOU WANT TO EXIT THE WIZARD?");
    const auto answer = QMessageBox::question(this, translateToQString("CHROMAPLAN"), text,
                                              QMessageBox::Yes | QMessageBox::No, QMessageBox::Yes);
    // Any answer but Yes leaves the wizard as it was: nothing has been stored or closed so far.
    if (answer != QMessageBox::Yes)
        return;
    // The recording is closed while the current page is still there, because its state is stored
    // first.
    closeRecording();
    // Only a run that has not tried to update the strategy ends as rejected. A failed update ends
    // as accepted, just as a written one does.
    if (update == RIData::StrategyUpdate::NotWritten)
        QDialog::reject();
    else
        // Not QWizard::done: the run is over, there is no page to validate.
        QDialog::done(QDialog::Accepted);
}

void RIWizard::saveAndQuit()
{
    const MessageDialogButton save("SAVE AND QUIT", QMessageBox::AcceptRole);
    const MessageDialogButton cancel("CANCEL", QMessageBox::RejectRole);
    MessageDialog box(
        this, QMessageBox::Question, translateToQString("QUIT NOW AND CONTINUE LATER"),
        translateToQString("THIS WILL SAVE YOUR WORK AND CLOSE THE WIZARD. YOU WILL BE GIVEN AN OPTION TO RESUME THE "
                           "REFINEMENT NEXT TIME YOU OPEN THE WIZARD.")
            + QStringLiteral("\n\n") + translateToQString("DO YOU WANT TO SAVE AND QUIT?"),
        makeButtonList(save, cancel), save, Qt::WindowFlags());
    box.exec();
    // Closing the box without a button counts as cancelling, so the null case is tested before the
    // comparison.
    if (!box.clickedButton() || box.clickedButton() != box.findButton(save))
        return;
    try {
        // The page's state must reach the record before the record is put away as incomplete work;
        // otherwise the resumed run would lack the last choices.
        storeCurrentPageState();
        // Thrown so that a missing recorder takes the same path as a failed write.
        if (!m_recorder)
            throw std::runtime_error("No task recorder");
        m_recorder->storeAsIncompleteWork(prooferLookup(m_data->proofer()));
    } catch (const std::exception& e) {
        // What the user asked for failed: told whatever was told before.
        m_recordFailures->reportAsked(e, "FAILED TO WRITE RECORD %1", false);
        // The wizard stays open, so the user can try again or carry on.
        return;
    }
    // The wizard ends as a cancel does; the log tells that the task waits.
    logInfoStream() << windowTitle().toStdString()
                    << ": the task was saved to continue later (Quit now and continue later)" << '\n';
    // Given Rejected, QWizard::done resets the wizard without validating the current page, so an
    // unfinished page cannot hold up the exit.
    QWizard::done(QDialog::Rejected);
}

void RIWizard::onCurrentIdChanged(int id)
{
    const auto params = m_data->measureParams();
    // The range includes its first id and excludes its end. With a first id of 100 and a range of
    // 50, pages 100 to 149 offer the button and page 150 does not.
    if (params && id >= params->firstPageId() && id < params->firstPageId() + params->pageIdRange()) {
        setQuitLaterButtonVisible(true, QString());
        return;
    }
    setCustomButtonVisible(1, false);
    m_quitLaterConnection.reset();
}

void RIWizard::onMeasurePagesBusy(bool busy)
{
    // The button is blocked while a measurement is going on, so the run cannot be saved and closed
    // in the middle of one.
    if (auto* button = quitLaterButton())
        button->setEnabled(!busy);
}

void RIWizard::onChartChanged(const std::string& layoutName)
{
    // Runs whenever the data reports another chart. An empty name means that there is no chart:
    // the path stays empty and the measure pages are set up with none. A layout called "abc" is
    // read from "abc.it8" in the layout folder.
    const auto params = m_data->measureParams();
    if (!params)
        return;
    // The measure pages read the layout's chart reference file.
    const std::string chartPath =
        layoutName.empty() ? std::string() : appendPath(huemeasure::layoutFolder(), layoutName + ".it8");
    // The chart is made in the strategy's inks: what its profile says the
    // patches print as tells of inks no ink book knows.
    auto prediction = strategyPatchPrediction(m_data->strategy());
    // The proofer's output profile stands in when the strategy yields no prediction. If neither
    // yields one, an empty prediction is set, which also replaces that of the previous chart.
    if (!prediction && m_data->proofer())
        prediction = profilePatchPrediction(m_data->proofer()->outputProfile());
    // Prediction and chart go into the parameters before the measure pages are set up, because the
    // pages work from those parameters.
    params->setPatchPrediction(std::move(prediction));
    params->loadChart(chartPath, this, std::string());
    if (layoutName.empty())
        m_measurePages->setup(nullptr);
    else
        m_measurePages->setupShowingProgress(this);
    // Follows the setup, so that the list of steps is refreshed with the measure pages as they are
    // now.
    refreshSteps();
}

QString RIWizard::measurePageTitle(int page, int pageCount) const
{
    const QString title = translateReplacingToQString("MEASURE PAGE %1 OF %2", {"%1", std::to_string(page)},
                                                      {"%2", std::to_string(pageCount)}, std::string());
    // The data counts iterations from 0 and the user sees them from 1, so iteration 0 is shown as
    // 1.
    return iterationTitle(m_data->iteration() + 1, title, QString());
}

QString RIWizard::measurePageInstruction(int page, int, const QString& buttonName) const
{
    return translateReplacingToQString(
        "PLACE PAGE %1 OF THE 'REFINE INKS, ITERATION %2' CHART ON THE MEASUREMENT TABLE AND CLICK %3.",
        {"%1", std::to_string(page)}, {"%2", std::to_string(m_data->iteration() + 1)}, {"%3", buttonName.toStdString()},
        std::string());
}

QString RIWizard::measurementName() const
{
    // Uses the number shown to the user: for the name "Gloss" the first iteration, counted as 0,
    // gives "Gloss_it1".
    return QString::fromStdString(m_data->name() + "_it" + std::to_string(m_data->iteration() + 1));
}

void RIWizard::onPageMeasured(int page, const boost::shared_ptr<Measure::Model>& model)
{
    try {
        // Both cases are thrown to reach the warning below. A page that cannot be stored is only
        // reported, and measuring goes on.
        if (!model || !m_recorder)
            throw std::runtime_error("No measurements to store");
        // The iteration is passed as the data counts it, from 0, unlike in the titles and the
        // measurement name.
        m_recorder->saveIterationCgats(m_data->iteration(), page, model->saveMeasurementsToCgats(page, 4, false, ""));
    } catch (const std::exception& e) {
        warnRecordFailure(e);
    }
}

void RIWizard::dragEnterEvent(QDragEnterEvent* event)
{
    // Only a drag that carries a task folder is taken here; the base class decides about the
    // others.
    if (!taskFolderFromMimeData(event->mimeData()).empty()) {
        event->acceptProposedAction();
        return;
    }
    WizardWithHistory::dragEnterEvent(event);
}

void RIWizard::dropEvent(QDropEvent* event)
{
    const std::string folder = taskFolderFromMimeData(event->mimeData());
    if (folder.empty()) {
        WizardWithHistory::dropEvent(event);
        return;
    }
    event->acceptProposedAction();
    // The wizard may be destroyed before the posted call runs. The QPointer turns null in that
    // case, where a plain pointer would dangle; the folder name is captured by value for the same
    // reason.
    QPointer<RIWizard> self(this);
    runOnGuiThread(
        [self, folder] {
            if (self)
                self->restoreFromFolder(folder);
        },
        false);
}

void RIWizard::restoreFromFolder(const std::string& folder)
{
    namespace fs = std::filesystem;
    std::error_code ec;
    // Paths are compared in normal form, so "/runs/a/../b" and "/runs/b" count as the same folder.
    // The error code keeps file system errors from being thrown.
    const auto normal = [&ec](const std::string& path) { return fs::weakly_canonical(fs::path(path), ec); };
    // This test has to come before the loading: a restart discards the folder of the current
    // recorder, which here would be the very folder to restore from.
    if (m_recorder && !folder.empty() && normal(folder) == normal(m_recorder->runFolder())) {
        warn(this, "MESSAGE", translateToQString("THIS SESSION IS CURRENTLY BEING RECORDED."));
        return;
    }
    boost::shared_ptr<RefineInksRecord> record;
    try {
        record = loadRefineInksRecordFolder(folder);
        // A null record is handled like a failed load, so the user gets the same message for both.
        if (!record)
            throw std::runtime_error("No record");
    } catch (const std::exception& e) {
        warn(this, "MESSAGE", replaced("FAILED TO RESTORE SESSION: %1", e.what()));
        return;
    }
    resumeFromRecord(record);
}

bool RIWizard::checkRecordStrategy(const boost::shared_ptr<RefineInksRecord>& record)
{
    // If either name is empty there is nothing to compare. The record is then accepted and its
    // StrategyName stays as recorded.
    if (record->OriginalStrategyName.empty() || m_data->name().empty())
        return true;
    const QString recorded = QString::fromStdString(record->OriginalStrategyName);
    // Case is ignored, so a record made for "Matte" can be resumed under "MATTE".
    if (recorded.compare(QString::fromStdString(m_data->name()), Qt::CaseInsensitive) != 0) {
        warn(this, "MESSAGE",
             replaced("CANNOT RESUME SESSION WHICH WAS RECORDED FOR A DIFFERENT COLOR STRATEGY. THE COLOR STRATEGY IN "
                      "THE RECORD IS CALLED '%1'.",
                      record->OriginalStrategyName));
        return false;
    }
    // The record is pointed at the strategy open now, whose stored name may differ from the
    // recorded one. The later search by StrategyName then finds this strategy.
    if (auto strategy = boost::dynamic_pointer_cast<StrategyModel>(m_data->strategy()))
        record->StrategyName = strategy->strategyName();
    return true;
}

bool RIWizard::resumeFromRecord(const boost::shared_ptr<RefineInksRecord>& record)
{
    // The strategy is checked first because it needs only the names at hand, and because it may
    // change the record that the later steps examine.
    if (!record || !checkRecordStrategy(record))
        return false;
    // The proofer's look-ups may wait on the server with the events going,
    // which may close this wizard.
    const QPointer<RIWizard> self(this);
    // The pointer is tested after the call as well, since a positive answer is of no use once the
    // wizard has gone.
    if (!confirmRecordProofer(this, record) || !self)
        return false;
    try {
        validateRefineInksRecord(record);
        if (!self)
            return false;
    } catch (const std::exception& e) {
        // The warning needs a living parent, so the wizard is checked here too before it is used.
        if (!self)
            return false;
        warn(this, "MESSAGE", replaced("CANNOT RESUME SESSION: %1", e.what()));
        return false;
    }
    // Reached only when all the checks have passed; up to here this session is still recording and
    // can go on after a refusal.
    restartWithRecord(record);
    return true;
}

void RIWizard::restartWithRecord(const boost::shared_ptr<RefineInksRecord>& record)
{
    // Closing stores the current page in the run folder, so it has to come before that folder is
    // discarded.
    closeRecording();
    // The resumed run records into a folder of its own: this session's
    // holds nothing but its start, and would be left as one more folder at
    // every resume.
    try {
        if (m_recorder)
            m_recorder->discardRunFolder();
    } catch (const std::exception& e) {
        // A folder that cannot be removed is only logged, because it does not stand in the way of
        // the restart.
        logErrorStream() << e.what() << '\n';
    }
    m_resumedRecord = record;
    // The dialog ends as rejected, just as after a cancel or a save for later. This flag and the
    // kept record are what tell a restart apart, so both are set before done().
    m_wantsRestart = true;
    QWizard::done(QDialog::Rejected);
}
