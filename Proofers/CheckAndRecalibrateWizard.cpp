// The check-and-recalibrate wizard: stages, page ids, side panel and the
// lock on the output device.
#include "Proofers/CheckAndRecalibrateWizard.h"

#include "Imported/HueMeasureUiShared/MeasureController.h"

#include "Imported/PrintWorld/ChartSheets.h"

#include "AppServices/OffGuiThread.h"
#include "AppServices/SignalForwarding.h"
#include "Proofers/CRPrintPage.h"
#include "Proofers/CRRelinResultPage.h"
#include "Proofers/CRResultPage.h"
#include "Proofers/CRSummaryPage.h"
#include "Proofers/CRWizardData.h"
#include "Proofers/ProoferRecalibrationSession.h"

#include "WizardParts/MeasureChartWizardPages.h"

#include "View/ProgressDialog.h"
#include "View/TranslatedTexts.h"
#include "Widgets/WizardSteps.h"

#include "AppServices/Progress.h"
#include "Models/DevicePreferencesModel.h"
#include "Models/ProoferModel.h"

#include "Imported/FaultJournal/ErrorLogger.h"
#include "Imported/HueCoreShared/ProfileQueries.h"
#include "Imported/HueKernelShared/Cgats.h"

#include <QAbstractButton>
#include <QPointer>
#include <QMessageBox>
#include <QPixmap>

#include <boost/make_shared.hpp>

#include <cstdio>

namespace {

// The proofer's name in single quotes for the refusal messages of setupPages. A null proofer gives
// '' so that the message can still be built.
QString quotedName(const boost::shared_ptr<ProoferModel>& proofer)
{
    return QStringLiteral("'%1'").arg(QString::fromStdString(proofer ? proofer->prooferName() : std::string()));
}

} // namespace

// Moves the cycle's ids behind the current result page, so a cycle takes range + 3 ids. With
// cycleResult 20 and a range of 10, the print page becomes 21, the measure pages start at 22 and
// end at 32, and the result page is 33, which is where the next call starts from. Whoever calls it
// has to ask canAdvance() first, since nothing is checked here.
int CRPageIds::advance()
{
    const int c = cycleResult;
    cyclePrint = c + 1;
    cycleFirstMeasure = c + 2;
    cycleMeasureEnd = c + range + 2;
    cycleResult = c + range + 3;
    return cycleResult;
}

// Computes the result id that advance() would give and requires it to be strictly below the
// summary's, because an equal id would put two pages on one number. With cycleResult 20 and a
// range of 10, the summary must be 34 or more.
bool CRPageIds::canAdvance() const { return cycleResult + range + 3 < summary; }

// The id of a stage by its CRPageKind. An unknown kind gives -1, the value that also stands for a
// stage without a page.
int CRPageIds::pageId(int kind) const
{
    switch (kind) {
    case RelinearizationPrint: return relinearizationPrint;
    case RelinearizationFirstMeasure: return relinearizationFirstMeasure;
    case RelinearizationResult: return relinearizationResult;
    case CycleFirstMeasure: return cycleFirstMeasure;
    case CycleMeasureEnd: return cycleMeasureEnd;
    case CyclePrint: return cyclePrint;
    case CycleResult: return cycleResult;
    case Summary: return summary;
    default: return -1;
    }
}

CheckAndRecalibrateWizard::CheckAndRecalibrateWizard(QWidget* parent, const boost::shared_ptr<ProoferModel>& proofer,
                                                     CRWizardMode mode)
    : WizardWithHistory(parent), m_steps(boost::make_shared<WizardStepGroups>()), m_proofer(proofer), m_mode(mode)
{
    // The pages get only the raw pointer to this object, so the wizard keeps it alive for them.
    // Their requests for another cycle come back through the callback set on the next line.
    m_data = boost::make_shared<CRWizardData>(this, int(mode));
    m_data->connectAddCycle([this] { return addRecalibrationCycle(); });
    m_data->setProofer(proofer);
    syncPageIds();
    setWindowTitle(translateToQString("CHECK AND RECALIBRATE"));
    setButtonText(QWizard::NextButton, translateToQString("NEXT"));
    setOptions(QWizard::NoBackButtonOnLastPage);
    setDefaultSize(QSize(1024, 800), 0);
    setMinimumFrameSize(QSize(800, 600));
}

CheckAndRecalibrateWizard::~CheckAndRecalibrateWizard()
{
    // m_locked is set only after setupPages got the lock, so a wizard that was refused it does not
    // release a lock held by somebody else.
    if (m_locked && m_proofer)
        m_proofer->unlock();
}

// A position past the end appends, so callers can name a group's final place before the groups
// ahead of it exist. In a full run the check group (1) and the cycles group (2) are appended to an
// empty list, and the relinearization group then goes in at 0, in front of both.
void CheckAndRecalibrateWizard::insertGroup(const boost::shared_ptr<WizardStepGroup>& group, int position)
{
    if (position >= int(m_steps->size()))
        m_steps->push_back(group);
    else
        m_steps->insert(m_steps->begin() + position, group);
}

// Builds the pages and the side panel, then registers and locks the device. Call it once before
// exec(); on false the wizard must not be run. The missing drying time is only a warning and does
// not stop the setup.
bool CheckAndRecalibrateWizard::setupPages(bool includeRelinearization)
{
    setPixmap(QWizard::BackgroundPixmap, QPixmap(QStringLiteral(":/background_chromacore.png")));
    if (m_proofer && !m_proofer->hasDryingTime())
        QMessageBox::warning(parentWidget(), translateToQString("WARNING"),
                             translateToQString("THIS PROOFER DOES NOT HAVE DRYING TIME SPECIFIED"), QMessageBox::Ok);

    // A linearization-only run has this stage and no check or cycles. Other runs get their check
    // stage first, and this one only when it was asked for and the output profile has an open
    // handle with a process version above 0.
    bool relinearization = m_mode == LinearizationOnly;
    if (!relinearization) {
        addRecalibrationCycle();
        const auto profile = m_proofer ? m_proofer->outputProfile() : nullptr;
        relinearization =
            includeRelinearization && profile && profile->handle() && TCMS_ProcGetVersionNumber(profile->handle()) > 0;
    }
    if (relinearization) {
        auto group = boost::make_shared<WizardStepGroup>(translateToQString("RELINEARIZATION"));
        insertGroup(group, 0);
        auto* print = new CRPrintPage(m_data.get(), false);
        setPage(m_pageIds.relinearizationPrint, print);
        group->addStep(
            boost::make_shared<WizardStep>(translateToQString("PROOF CHART"), m_pageIds.relinearizationPrint, print));
        auto* result = new CRRelinResultPage(m_data.get());
        setPage(m_pageIds.relinearizationResult, result);
        group->addStep(
            boost::make_shared<WizardStep>(translateToQString("RESULTS"), m_pageIds.relinearizationResult, result));
        m_relinearizationMeasureParams = boost::make_shared<MeasureChartWizardPagesParams>(
            m_pageIds.relinearizationFirstMeasure, m_pageIds.range, m_pageIds.relinearizationResult, group, 1, 3, true);
        // The wizard prints each chart before measuring it: nothing is
        // checked or recalibrated from a sheet that reads as paper.
        m_relinearizationMeasureParams->setRefusesBlankSheets(true);
        // The pages object is made now, but its measure pages are set up in onChartReady, once the
        // print page has written a chart.
        m_relinearizationMeasurePages =
            boost::make_shared<MeasureChartWizardPages>(this, m_relinearizationMeasureParams);
        m_relinearizationMeasurePages->setPageCallback(
            [this](int page, int pages) { return relinearizationMeasurePageTitle(page, pages); });
        m_data->setRelinearizationMeasureParams(m_relinearizationMeasureParams);
    }
    auto finish = boost::make_shared<WizardStepGroup>(translateToQString("FINISH"));
    auto* summary = new CRSummaryPage(m_data.get());
    setPage(m_pageIds.summary, summary);
    finish->addStep(boost::make_shared<WizardStep>(translateToQString("SUMMARY"), m_pageIds.summary, summary));
    // Appended last, after all the other groups are in place, so that FINISH closes the panel.
    m_steps->push_back(finish);
    // Every page is already in the wizard; the panel only shows them.
    setSteps(m_steps.get(), false);
    m_data->connectChartReady([this](const std::string& chartPath, bool isCycle) { onChartReady(chartPath, isCycle); });
    sigfwd::connect(this, &QWizard::currentIdChanged, this, [this](int id) { onCurrentIdChanged(id); });
    // Starting values for the print options. They have to exist when setupPages returns, because
    // the settings-file run then assigns its own values to this object.
    m_data->setPreferences(boost::make_shared<ProoferPreferencesModel>(false, 0, true, 0, 60.0));

    // Registering a device without an id asks the proof server for one, and
    // the first page's session asks it for the proofer's inline instrument:
    // the window's events go on while they are waited for, and the page
    // opens without asking.
    bool registered = false, locked = false, ended = false;
    // Events handled during the wait can destroy the wizard. The guarded pointer tells whether
    // that happened, and the local copy of the proofer allows the lock to be released without
    // touching a member.
    const QPointer<CheckAndRecalibrateWizard> self(this);
    const boost::shared_ptr<ProoferModel> proofer = m_proofer;
    {
        const KeepGuiEventsGoing registering;
        registered = proofer && proofer->registerDevice();
        // The lock is tried only on a registered device. The two flags stay apart because each
        // failure has its own message below.
        locked = registered && proofer->lock();
        // The wizard is tested again because the calls above may have let it be destroyed. Without
        // a lock no session is prepared, as the run is refused anyway.
        if (self && locked)
            if (auto* first = dynamic_cast<CRPrintPage*>(page(startId())))
                first->prepareSession();
        // Read inside the block, since the object that knows of the exit ends with it.
        ended = registering.endedByExit();
    }
    // From here to the return only locals may be used: the destructor ran before m_locked was set,
    // so the lock has to be released by hand.
    if (!self) {
        if (locked)
            proofer->unlock();
        return false;
    }
    // Set before the returns below, so that the destructor releases the lock also when the program
    // is being exited.
    if (locked)
        m_locked = true;
    // An exit during the wait ends the setup without a message box, which would hold the closing
    // program up.
    if (ended)
        return false;
    if (!registered) {
        QMessageBox::warning(
            parentWidget(), translateToQString("MESSAGE"),
            translateToQString("UNABLE TO REGISTER PROOFER %1 IN DEVICE DATABASE.").arg(quotedName(m_proofer)),
            QMessageBox::Ok);
        return false;
    }
    if (!locked) {
        QMessageBox::warning(
            parentWidget(), translateToQString("ERROR"),
            translateToQString("UNABLE TO GET A LOCK ON THE OUTPUT DEVICE %1.").arg(quotedName(m_proofer)) + " "
                + translateToQString("THIS COULD BE BECAUSE A DIFFERENT USER IS RECALIBRATING THIS DEVICE."),
            QMessageBox::Ok);
        return false;
    }
    return true;
}

// Adds the pages of the next cycle and makes them the current ones. It serves setupPages for the
// check stage and, through the shared data, a result page that wants another cycle. The room for
// ids is tested before anything changes, so a refused call leaves the wizard as it was.
bool CheckAndRecalibrateWizard::addRecalibrationCycle()
{
    // The cycle ids must stay below the summary page's.
    if (!m_pageIds.canAdvance())
        return false;
    ++m_cycleCount;
    m_pageIds.advance();
    // The shared data holds a copy of the ids, which would go on naming the previous cycle's pages
    // without this call.
    syncPageIds();
    // A count of 0 is the check stage and 1 the first recalibration cycle. The cycles group is
    // made together with the check group and filled with steps that have no page, so the panel
    // shows from the start what may follow.
    if (m_cycleCount <= 0) {
        if (!m_checkGroup) {
            m_checkGroup = boost::make_shared<WizardStepGroup>(translateToQString("CHECK CALIBRATION"));
            insertGroup(m_checkGroup, 1);
        }
        if (!m_cyclesGroup) {
            m_cyclesGroup = boost::make_shared<WizardStepGroup>(translateToQString("RECALIBRATION CYCLES"));
            insertGroup(m_cyclesGroup, 2);
            for (const char* key : {"PROOF CHART", "MEASURE CHART", "RESULTS"})
                m_cyclesGroup->addStep(boost::make_shared<WizardStep>(translateToQString(key)));
        }
    }
    const auto group = m_cycleCount <= 0 ? m_checkGroup : m_cyclesGroup;
    // Clears the placeholders or the previous cycle's steps, as all recalibration cycles share one
    // group. Going backwards keeps the remaining indices valid. Only the panel's steps go; the
    // earlier cycle's pages stay in the wizard.
    for (int i = group->stepCount() - 1; i >= 0; --i)
        group->removeStepAt(i);
    m_cycleMeasureParams = boost::make_shared<MeasureChartWizardPagesParams>(
        m_pageIds.cycleFirstMeasure, m_pageIds.range, m_pageIds.cycleResult, group, 1, 3, true);
    m_cycleMeasureParams->setInitialStepCount(1);
    m_cycleMeasureParams->setRefusesBlankSheets(true);
    auto pages = boost::make_shared<MeasureChartWizardPages>(this, m_cycleMeasureParams);
    pages->setPageCallback([this](int page, int count) { return cycleMeasurePageTitle(page, count); });
    // Keeps the list indexed by cycle count, which is how onChartReady and onCurrentIdChanged find
    // the current pages. With count 0 and an empty list the entry is appended and becomes index 0.
    if (m_cycleCount >= int(m_cycleMeasurePages.size()))
        m_cycleMeasurePages.push_back(pages);
    else
        m_cycleMeasurePages[std::size_t(m_cycleCount)] = pages;
    m_data->setCycleMeasureParams(m_cycleMeasureParams);
    auto* print = new CRPrintPage(m_data.get(), true);
    setPage(m_pageIds.cyclePrint, print);
    auto* result = new CRResultPage(m_data.get());
    setPage(m_pageIds.cycleResult, result);
    group->addStep(boost::make_shared<WizardStep>(translateToQString("PROOF CHART"), m_pageIds.cyclePrint, print));
    // This step has no page yet, because the measure pages are only set up once the chart is
    // ready.
    group->addStep(boost::make_shared<WizardStep>(translateToQString("MEASURE CHART")));
    group->addStep(boost::make_shared<WizardStep>(translateToQString("RESULTS"), m_pageIds.cycleResult, result));
    // The first cycle is added by setupPages before the panel has been given its steps; later
    // cycles have to refresh it themselves.
    if (stepsPanel())
        refreshSteps();
    return true;
}

// The recorded statistics decide the title: as long as there are none, this is the check stage.
// Once the check is recorded and a cycle added, the count is 1 and the title says iteration 1.
QString CheckAndRecalibrateWizard::cycleMeasurePageTitle(int, int) const
{
    if (!m_data->cycleStatistics.empty())
        return translateToQString("CHECK AND RECALIBRATE") + ", "
               + translateToQString("(ITERATION %1)").arg(m_cycleCount);
    return translateToQString("CHECK AND RECALIBRATE") + ", " + translateToQString("(CHECK STAGE)");
}

QString CheckAndRecalibrateWizard::relinearizationMeasurePageTitle(int, int) const
{
    return translateToQString("CHECK AND RECALIBRATE") + ", "
           + (m_mode == LinearizationOnly ? QStringLiteral("(Linearization)")
                                          : translateToQString("(RELINEARIZATION STAGE)"));
}

// Called through the shared data when a print page has written its chart. It loads the chart into
// the stage's parameters first and then sets up the measure pages built on them. A stage that was
// not set up has no parameters and is ignored.
void CheckAndRecalibrateWizard::onChartReady(const std::string& chartPath, bool isCycle)
{
    const auto params = isCycle ? m_cycleMeasureParams : m_relinearizationMeasureParams;
    if (!params)
        return;
    // The charts are printed in the proofer's inks: its output profile tells
    // of inks no ink book knows.
    params->setPatchPrediction(profilePatchPrediction(m_proofer ? m_proofer->outputProfile() : nullptr));
    params->loadChart(chartPath, this, std::string());
    Progress progress;
    progress.setText(translateToQString("ADDING CHART PAGES...").toStdString());
    // Declared after the progress it watches, so it is destroyed before it.
    ProgressDialog dialog(&progress, QString(), QString(), this);
    if (isCycle) {
        // Guards the index into the list of measure pages; a count outside it is logged and no
        // pages are set up.
        if (m_cycleCount >= 0 && m_cycleCount < int(m_cycleMeasurePages.size())) {
            const auto& pages = m_cycleMeasurePages[std::size_t(m_cycleCount)];
            pages->setup(&progress);
            // A host with no print world reads the session's own chart.
            if (m_data->recalibration() && m_data->chart && !Measure::simulatedWorldExists())
                pages->setDummyMeasurements(boost::make_shared<TCgats>(*m_data->chart));
        } else
            FaultJournal::ErrorLogger::instance().writeError("Could not initialise measure pages for CR wizard");
    } else if (m_relinearizationMeasurePages) {
        m_relinearizationMeasurePages->setup(&progress);
    }
    refreshSteps();
}

void CheckAndRecalibrateWizard::syncPageIds()
{
    // The position in the list is the page kind, so the loop must follow the enum from 0 to 7:
    // entry 3 is the first measure page of the current cycle. Call this again after each change of
    // m_pageIds.
    std::vector<int> ids;
    for (int kind = RelinearizationPrint; kind <= Summary; ++kind)
        ids.push_back(m_pageIds.pageId(kind));
    m_data->setPageIds(ids);
}

// Reacts only to the current cycle's pages, since m_pageIds no longer knows the ids of earlier
// ones.
void CheckAndRecalibrateWizard::onCurrentIdChanged(int id)
{
    // The simulated meter is handed what the printed sheet of this cycle's
    // chart measures in the print world: the chart has been printed by now.
    if (id == m_pageIds.cycleFirstMeasure && m_cycleMeasureParams && m_cycleCount >= 0
        && m_cycleCount < int(m_cycleMeasurePages.size()) && Measure::simulatedWorldExists()) {
        printworld::World world;
        std::string error;
        const std::string measured = printworld::measuredCgats(world, m_cycleMeasureParams->chartPath(), &error);
        // An unreadable chart is reported on stderr only; the page stays open and is handed no
        // simulated measurements.
        if (measured.empty())
            std::fprintf(stderr, "The simulated instrument cannot read the chart: %s\n", error.c_str());
        else
            m_cycleMeasurePages[std::size_t(m_cycleCount)]->setDummyMeasurements(
                boost::make_shared<TCgats>(TCgats::FromText(measured)));
    }
    // There is no way back from a cycle's print page to the stage before it. QWizard sets its
    // buttons anew when the page changes, so this is repeated on each entry.
    if (id == m_pageIds.cyclePrint)
        if (QAbstractButton* back = button(QWizard::BackButton))
            back->setEnabled(false);
}

// Leaves only on an explicit Yes, which is also the default button. The dialog then ends as
// rejected, which the settings-file run returns as 0; the device lock is released later, by the
// destructor.
void CheckAndRecalibrateWizard::cancelWizard()
{
    if (QMessageBox::question(
            this, translateToQString("CHROMAPLAN"),
            translateToQString("YOUR WORK WILL NOT BE SAVED. ARE YOU SURE YOU WANT TO EXIT THE WIZARD?"),
            QMessageBox::Yes | QMessageBox::No, QMessageBox::Yes)
        == QMessageBox::Yes)
        QDialog::reject();
}
