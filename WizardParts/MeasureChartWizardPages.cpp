// The measure pages of a wizard: chart loading, page and step creation, and
// the routing of the controller's reports to the current page.
#include "WizardParts/MeasureChartWizardPages.h"

#include "WizardParts/MeasurePageWizardPage.h"

#include "AppServices/LocalDateTime.h"
#include "AppServices/LogStreams.h"
#include "AppServices/LoggingFolder.h"
#include "AppServices/OffGuiThread.h"
#include "AppServices/PathHelpers.h"
#include "AppServices/PostedCalls.h"
#include "AppServices/Progress.h"
#include "AppServices/SignalForwarding.h"
#include "Imported/HueMeasureUiShared/MeasureController.h"
#include "Imported/HueCoreShared/InkModel.h"
#include "Imported/HueMeasureUiShared/MeasureModel.h"
#include "Models/InkModel.h"
#include "View/ProgressDialog.h"
#include "View/ProgressQObject.h"
#include "View/TranslatedTexts.h"
#include "Widgets/ScopedConnection.h"
#include "Widgets/WizardHistory.h"
#include "Widgets/WizardSteps.h"

#include <QAbstractButton>
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QTimer>
#include <QWizard>

#include <boost/make_shared.hpp>

#include <algorithm>
#include <array>
#include <chrono>
#include <cmath>
#include <future>
#include <ostream>
#include <thread>

namespace {

QString pathText(const std::string& path) { return QString::fromUtf8(path.c_str()); }

} // namespace

// ---- params ---------------------------------------------------------------

MeasureChartWizardPagesParams::MeasureChartWizardPagesParams(int firstPageId, int pageIdRange, int nextPageId,
                                                             boost::shared_ptr<WizardStepGroup> stepGroup,
                                                             int stepIndex, int maxSeparateSteps, bool compactView)
    : m_firstPageId(firstPageId), m_pageIdRange(pageIdRange), m_nextPageId(nextPageId),
      m_stepGroup(std::move(stepGroup)), m_stepIndex(stepIndex), m_maxSeparateSteps(maxSeparateSteps),
      m_timeStamp(currentTimeStamp()), m_compactView(compactView)
{}

MeasureChartWizardPagesParams::MeasureChartWizardPagesParams(std::string chartPath,
                                                             boost::shared_ptr<Measure::Model> model, int firstPageId,
                                                             int pageIdRange, int nextPageId,
                                                             boost::shared_ptr<WizardStepGroup> stepGroup,
                                                             int stepIndex, int maxSeparateSteps, bool compactView)
    : m_chartPath(std::move(chartPath)), m_model(std::move(model)), m_firstPageId(firstPageId),
      m_pageIdRange(pageIdRange), m_nextPageId(nextPageId), m_stepGroup(std::move(stepGroup)), m_stepIndex(stepIndex),
      m_maxSeparateSteps(maxSeparateSteps), m_compactView(compactView)
{}

MeasureChartWizardPagesParams::~MeasureChartWizardPagesParams() = default;

int MeasureChartWizardPagesParams::numPages() const { return m_model ? m_model->nrPages(2) : 0; }

int MeasureChartWizardPagesParams::numSamples() const { return m_model ? m_model->nrSamples() : 0; }

bool MeasureChartWizardPagesParams::loadChart(const std::string& path, QWidget* parent, std::string second)
{
    return loadChartWith(
        path, parent, [path, second] { return Measure::Model::newFromLayout(path, second); }, 1000);
}

bool MeasureChartWizardPagesParams::loadChartWith(const std::string& path, QWidget* parent,
                                                  const std::function<boost::shared_ptr<Measure::Model>()>& load,
                                                  int delayMs)
{
    m_chartPath.clear();
    m_model.reset();
    bool exitAsked = false;
    if (!path.empty()) {
        QWidget* dialogParent = parent;
        if (dialogParent && !dialogParent->isVisible())
            dialogParent = dialogParent->parentWidget();
        m_timeStamp = currentTimeStamp();
        boost::shared_ptr<Measure::Model> model = runWithBusyDialog(
            dialogParent, QString(), translateToQString("LOADING CHART..."), load, nullptr, delayMs, &exitAsked);
        // A chart read while the application's exit was asked is not taken
        // into a run that is ending.
        if (!exitAsked && model && !model->loadError()) {
            m_model = model;
            m_chartPath = path;
        }
    }
    m_timeStamp = currentTimeStamp();
    return !exitAsked;
}

boost::shared_ptr<Measure::Model> runWithBusyDialog(QWidget* parent, const QString& title, const QString& label,
                                                    const std::function<boost::shared_ptr<Measure::Model>()>& function,
                                                    boost::shared_ptr<ProgressDialog>* dialogOut, int delayMs,
                                                    bool* exitAsked)
{
    auto dialog = boost::make_shared<ProgressDialog>(nullptr, label, QString(), parent);
    dialog->setWindowTitle(title);
    dialog->setWindowModality(Qt::ApplicationModal);
    std::packaged_task<boost::shared_ptr<Measure::Model>()> task(function);
    std::future<boost::shared_ptr<Measure::Model>> result = task.get_future();
    std::thread worker(std::move(task));
    QElapsedTimer clock;
    clock.start();
    while (result.wait_for(std::chrono::milliseconds(100)) != std::future_status::ready) {
        if (clock.elapsed() > delayMs) {
            dialog->show();
            break;
        }
    }
    // The events go on while the dialog shows; the application's exit ends
    // that wait once the function has ended, so that nothing is left half
    // done, and the caller is told.
    bool exiting = false;
    if (result.wait_for(std::chrono::seconds(0)) != std::future_status::ready) {
        const KeepGuiEventsGoing wait;
        runOffGuiThread([&result] { result.wait(); });
        exiting = wait.endedByExit();
    }
    worker.join();
    if (exitAsked)
        *exitAsked = exiting;
    if (dialogOut)
        *dialogOut = dialog;
    else
        dialog->hide();
    return result.get();
}

// ---- the owner ----------------------------------------------------------

MeasureChartWizardPages::MeasureChartWizardPages(QWizard* wizard,
                                                 boost::shared_ptr<MeasureChartWizardPagesParams> params)
    : m_imp(new MCWPImp(wizard, std::move(params), this))
{}

MeasureChartWizardPages::~MeasureChartWizardPages() { delete m_imp; }

void MeasureChartWizardPages::setup(Progress* progress) { m_imp->setup(progress); }

void MeasureChartWizardPages::setupShowingProgress(QWidget* parent)
{
    ProgressQObject progress(static_cast<QObject*>(nullptr));
    ProgressDialog dialog(&progress, QString(), QString(), parent);
    dialog.setWindowModality(Qt::ApplicationModal);
    dialog.setProcessEvents(true);
    progress.setTitle(translateToQString("ADDING CHART PAGES...").toStdString());
    // The pages are made on this thread: waiting for them here first would
    // only delay them. The dialog shows when making them, which lets events
    // through as it goes, still runs after a second.
    sigfwd::singleShot(1000, &dialog, [&dialog, &progress] {
        if (progress.value() < 100.0 && !progress.isCancelled())
            dialog.show();
    });
    setup(&progress);
}
void MeasureChartWizardPages::setPageCallback(const TitleFunction& f) { m_imp->m_titleFunction = f; }
void MeasureChartWizardPages::setInstructionCallback(const InstructionFunction& f) { m_imp->m_instructionFunction = f; }
void MeasureChartWizardPages::setBaseNameCallback(const BaseNameFunction& f) { m_imp->m_baseNameFunction = f; }
void MeasureChartWizardPages::setLastPageCallback(const LastPageFunction& f) { m_imp->m_lastPageFunction = f; }
void MeasureChartWizardPages::setPageMeasuredCallback(const PageMeasuredFunction& f)
{
    m_imp->m_pageMeasuredFunction = f;
}
void MeasureChartWizardPages::setAutoSaveMeasurements(bool on) { m_imp->m_autoSave = on; }
void MeasureChartWizardPages::setSavedMeasurements(const std::vector<boost::shared_ptr<TCgats>>& measurements)
{
    m_imp->m_savedMeasurements = measurements;
}
void MeasureChartWizardPages::setSavedMeasurementsText(const std::string& meterName)
{
    m_imp->m_savedMeterName = meterName;
}
void MeasureChartWizardPages::setResumePageId(int page) { m_imp->m_resumePage = page; }
void MeasureChartWizardPages::setDummyMeasurements(const boost::shared_ptr<TCgats>& measurements)
{
    if (m_imp->m_controller)
        m_imp->m_controller->setDummyMeasurements(measurements);
}

// ---- implementation -----------------------------------------------------

MCWPImp::MCWPImp(QWizard* wizard, boost::shared_ptr<MeasureChartWizardPagesParams> params,
                 MeasureChartWizardPages* owner)
    : m_wizard(wizard), m_params(std::move(params)), m_numSteps(m_params ? m_params->initialStepCount() : 0),
      m_owner(owner)
{
    if (m_wizard)
        m_idConnection = makeScopedQtConnection(
            sigfwd::connect(m_wizard, &QWizard::currentIdChanged, [this](int id) { onCurrentIdChanged(id); }));
}

MCWPImp::~MCWPImp()
{
    m_idConnection.reset();
    m_buttonsConnection.disconnect();
    m_messageConnection.disconnect();
}

bool MCWPImp::grouped() const { return m_numPages > m_params->maxSeparateSteps(); }

void MCWPImp::setup(Progress* progress)
{
    Progress child(progress);
    child.setValue(0);
    m_controller = boost::make_shared<Measure::Controller>(m_params->chartPath(), nullptr, m_params->model());
    m_buttonsConnection = m_controller->buttonsChanged.connect(
        [this](bool next, bool pause, bool back) { onButtonsChanged(next, pause, back); });
    m_messageConnection =
        m_controller->messageReported.connect([this](int message, std::string text) { onMessage(message, text); });

    const boost::shared_ptr<WizardStepGroup> group = m_params->stepGroup();
    for (int i = 0; i < m_numSteps && group; ++i)
        group->removeStepAt(m_params->stepIndex());
    m_numSteps = 0;
    for (int i = 0; i < m_numPages; ++i) {
        const int id = m_params->firstPageId() + i;
        QWizardPage* page = m_wizard->page(id);
        m_wizard->removePage(id);
        delete page;
    }
    m_currentPage = nullptr;

    child.setValue(5);
    Progress pagesProgress(&child, 5, 100, false);
    m_numPages = m_params->numPages();
    const int first = m_params->firstPageId();
    if (grouped()) {
        m_numSteps = 1;
        const QString title =
            m_numPages == 1
                ? translateToQString("MEASURE CHART")
                : translateToQString("MEASURE PAGE %1 OF %2").arg(QString::number(1), QString::number(m_numPages));
        auto step = boost::make_shared<WizardStep>(title);
        for (int i = 0; i < m_numPages; ++i) {
            pagesProgress.setValue(100.0 * i / m_numPages);
            auto* page = new MeasurePageWizardPage(i + 1, this);
            m_wizard->setPage(first + i, page);
            step->addPage(boost::make_shared<WizardStepPage>(WizardStepPage{first + i, page}));
        }
        if (group)
            group->insertStep(step, m_params->stepIndex());
    } else {
        m_numSteps = m_numPages;
        for (int i = 0; i < m_numPages; ++i) {
            pagesProgress.setValue(100.0 * i / m_numPages);
            auto* page = new MeasurePageWizardPage(i + 1, this);
            m_wizard->setPage(first + i, page);
            const QString title = m_numPages == 1 ? translateToQString("MEASURE CHART")
                                                  : translateToQString("MEASURE PAGE %1").arg(QString::number(i + 1));
            if (group)
                group->insertStep(boost::make_shared<WizardStep>(title, first + i, page), m_params->stepIndex() + i);
        }
    }
    pagesProgress.setValue(100);
    child.setValue(100);
}

void MCWPImp::onCurrentIdChanged(int id)
{
    const int first = m_params->firstPageId();
    if (id < first || id >= first + m_params->pageIdRange()) {
        if (m_currentPage && m_controller && (m_controller->state() == 1 || m_controller->state() == 2)) {
            m_restartPending = true;
            m_controller->stop();
        }
        m_currentPage = nullptr;
        return;
    }
    m_currentPageNumber = id - first + 1;
    if (grouped()) {
        const boost::shared_ptr<WizardStep> step = stepForPage(m_currentPageNumber);
        if (step) {
            const QString title = m_numPages == 1
                                      ? translateToQString("MEASURE CHART")
                                      : translateToQString("MEASURE PAGE %1").arg(QString::number(m_currentPageNumber));
            auto renamed = boost::make_shared<WizardStep>(title);
            for (int i = 0; i < step->pageCount(); ++i)
                renamed->addPage(step->pageEntryAt(i));
            m_params->stepGroup()->removeStepAt(m_params->stepIndex());
            m_params->stepGroup()->insertStep(renamed, m_params->stepIndex());
            if (auto* history = dynamic_cast<WizardWithHistory*>(m_wizard))
                history->refreshSteps();
        }
    }
    if (m_wizard->page(id))
        setCurrentPage(dynamic_cast<MeasurePageWizardPage*>(m_wizard->page(id)));
}

void MCWPImp::setCurrentPage(MeasurePageWizardPage* page)
{
    if (m_currentPage && m_controller && (m_controller->state() == 1 || m_controller->state() == 2)) {
        m_restartPending = true;
        m_controller->stop();
    }
    m_currentPage = page;
    if (page && !m_restartPending)
        page->startMeasuring();
}

void MCWPImp::onButtonsChanged(bool next, bool pause, bool back)
{
    if (m_restartPending)
        return;
    if (QAbstractButton* nextButton = m_wizard->button(QWizard::NextButton)) {
        nextButton->setEnabled(next);
        if (next)
            nextButton->setFocus(Qt::OtherFocusReason);
    }
    if (QAbstractButton* backButton = m_wizard->button(QWizard::BackButton))
        backButton->setEnabled(back);
    if (m_currentPage)
        m_currentPage->setPlayPauseEnabled(next, pause);
}

void MCWPImp::onMessage(int message, const std::string& text)
{
    if (m_restartPending && m_controller && m_controller->state() == 4) {
        m_restartPending = false;
        if (m_currentPage)
            m_currentPage->startMeasuring();
    }
    if (m_currentPage)
        m_currentPage->showMessage(message, text);
}

boost::shared_ptr<WizardStep> MCWPImp::stepForPage(int pageNumber) const
{
    const boost::shared_ptr<WizardStepGroup> group = m_params->stepGroup();
    if (!group)
        return nullptr;
    return group->stepAt(grouped() ? m_params->stepIndex() : m_params->stepIndex() + pageNumber - 1);
}

QString MCWPImp::pageTitle(int page) const
{
    if (m_titleFunction)
        return m_titleFunction(page, m_numPages);
    const QString path = pathText(m_params->chartPath());
    if (m_numPages == 1)
        return translateToQString("MEASURE CHART '%1'").arg(path);
    return translateToQString("MEASURE PAGE %1 OF CHART '%2'").arg(QString::number(page), path);
}

QString MCWPImp::pageInstruction(int page, const QString& nextName) const
{
    if (m_instructionFunction)
        return m_instructionFunction(page, m_numPages, nextName);
    if (m_numPages == 1)
        return translateToQString("PLACE CHART ON TABLE AND CLICK %1.").arg(nextName);
    return translateToQString("PLACE PAGE %1 ON TABLE AND CLICK %2.").arg(QString::number(page), nextName);
}

QString MCWPImp::baseName() const
{
    if (m_baseNameFunction)
        return m_baseNameFunction();
    return pathText(m_params->chartPath());
}

void MCWPImp::lastPageCallback() const
{
    if (m_lastPageFunction)
        m_lastPageFunction();
}

void MCWPImp::pageMeasured(int pageIndex, const boost::shared_ptr<Measure::Model>& model) const
{
    if (m_pageMeasuredFunction)
        m_pageMeasuredFunction(pageIndex, model);
}

// ---- free functions -------------------------------------------------------

std::string measurementsFolder()
{
    std::string error;
    const std::string logging = loggingFolder(&error);
    const std::string folder = appendPath(logging, "measurements");
    if (logging.empty() || (!isExistingDirectory(folder) && !makeDirectories(folder))) {
        logErrorStream() << "Could not create measurements folder: " << folder << std::endl;
        return std::string();
    }
    return folder;
}

bool pageHasMeasurements(const boost::shared_ptr<Measure::Model>& model, int pageIndex)
{
    if (!model)
        return false;
    for (Measure::Sample* sample : model->pageIterator(2, pageIndex))
        if (sample->measurement(4)->measurement())
            return true;
    return false;
}

bool pageFullyMeasured(const boost::shared_ptr<Measure::Model>& model, int pageIndex)
{
    if (!model)
        return true;
    for (Measure::Sample* sample : model->pageIterator(2, pageIndex))
        if (!sample->measurement(4)->measurement())
            return false;
    return true;
}

void clearPageMeasurements(const boost::shared_ptr<Measure::Model>& model, int pageIndex)
{
    if (!model)
        return;
    for (Measure::Sample* sample : model->pageIterator(2, pageIndex))
        sample->clearMeasurements({4});
}

blanksheet::Verdict pageSheetVerdict(const boost::shared_ptr<Measure::Model>& model, int pageIndex,
                                     const blanksheet::PatchPrediction& predict)
{
    if (!model)
        return blanksheet::Verdict::Taken;
    std::vector<BlankSheetPatch> patches;
    for (Measure::Sample* sample : model->pageIterator(2, pageIndex)) {
        const double* lab = sample->measurement(4)->measurement();
        if (!lab)
            return blanksheet::Verdict::Taken;
        patches.push_back({sample->device(), {lab[0], lab[1], lab[2]}});
    }
    // Each channel's solid as the chart's inks name it in the ink books,
    // else among the colour library's own inks (its process inks are known
    // without a colour-settings database).
    std::vector<std::optional<blanksheet::Lab>> solids;
    for (const auto& [book, name] : model->channelInks()) {
        const InkModelPtr ink = book.empty() || name.empty() ? InkModelPtr() : findInk(book, name);
        if (ink && ink->tinkHandle() && !ink->isMissing()) {
            solids.emplace_back(ink->lab());
        } else if (TInk* own = book.empty() || name.empty() ? nullptr : TIDB_GetInk(book.c_str(), name.c_str())) {
            solids.emplace_back(blanksheet::Lab{own->lab[0], own->lab[1], own->lab[2]});
            TInk_Kill(own);
        } else {
            solids.emplace_back(std::nullopt);
        }
    }
    return sheetVerdict(patches, solids, predict);
}

bool pageHoldsRefusedSheet(const MeasureChartWizardPagesParams& params, int pageIndex)
{
    return params.refusesBlankSheets()
           && pageSheetVerdict(params.model(), pageIndex, params.patchPrediction()) == blanksheet::Verdict::Refused;
}

bool isWizardResuming(QWidget* page)
{
    // A page's wizard is the QWizard among its ancestors.
    for (QWidget* w = page ? page->parentWidget() : nullptr; w; w = w->parentWidget())
        if (auto* wizard = qobject_cast<QWizard*>(w)) {
            auto* history = dynamic_cast<WizardWithHistory*>(wizard);
            return history && history->isResuming();
        }
    return false;
}

std::string fileNameComponent(const std::string& text)
{
    std::string out;
    for (unsigned char c : text) {
        const bool refused = c < 0x20 || c == 0x7f || c == '/' || c == '\\' || c == ':' || c == '*' || c == '?'
                             || c == '"' || c == '<' || c == '>' || c == '|';
        out += refused ? '_' : char(c);
    }
    if (!out.empty() && out[0] == '.')
        out[0] = '_';
    // Room for the time stamp and page suffix within 255 bytes; a cut never
    // splits a UTF-8 sequence.
    constexpr std::size_t kMaxBytes = 200;
    if (out.size() > kMaxBytes) {
        std::size_t cut = kMaxBytes;
        while (cut > 0 && (static_cast<unsigned char>(out[cut]) & 0xC0) == 0x80)
            --cut;
        out.resize(cut);
    }
    return out;
}
