#include "DigitalPresses/DigitalPressRefineSpotColorsWizard.h"

#include "AppServices/SignalForwarding.h"
#include "DigitalPresses/InlineMeasurementSessions.h"
#include "DigitalPresses/RSCIterationResultPage.h"
#include "DigitalPresses/RSCAutomaticMethodPages.h"
#include "DigitalPresses/RSCChooseVariationsPage.h"
#include "DigitalPresses/RSCMeasureSampleSummaryPage.h"
#include "DigitalPresses/RSCPageSupport.h"
#include "DigitalPresses/RSCPrintVariationsPage.h"
#include "DigitalPresses/RSCPrintTargetPage.h"
#include "DigitalPresses/RSCRefineVisuallySummaryPage.h"
#include "DigitalPresses/RSCSelectBestVariationPage.h"
#include "DigitalPresses/RSCSummaryPage.h"
#include "DigitalPresses/RSCQuitLater.h"
#include "DigitalPresses/RSCRefineManuallyPage.h"
#include "DigitalPresses/RSCRefineSpotColorsModel.h"
#include "DigitalPresses/RSCSelectRefiningMethodPage.h"
#include "DigitalPresses/RSCSelectionPages.h"
#include "DigitalPresses/UnfinishedPressTasks.h"

#include "AppServices/LogStreams.h"
#include "IncompleteWork/IncompleteWorkModel.h"
#include "IncompleteWork/RefineSpotColorsRecord.h"
#include "Models/DigitalPressCalibrationModel.h"
#include "Models/DigitalPressModel.h"
#include "Models/InkModel.h"
#include "Models/PrintingPreferences.h"
#include "Models/StrategyModel.h"
#include "View/TranslatedTexts.h"
#include "View/ViewHelpers.h"
#include "Widgets/Labels.h"
#include "Widgets/ScopedConnection.h"
#include "Widgets/WizardSteps.h"
#include "WizardParts/InkRefinementModel.h"
#include "WizardParts/InksRefinement.h"
#include "WizardParts/MeasureChartWizardPages.h"

#include <boost/make_shared.hpp>

#include <QAbstractButton>
#include <QFont>
#include <QLabel>
#include <QMessageBox>
#include <QPixmap>
#include <QVBoxLayout>

#include <exception>

namespace {

void closeLogged(const boost::shared_ptr<PressInlineMeasurementSession>& session)
{
    try {
        session->close();
    } catch (const std::exception& e) {
        logErrorStream() << e.what() << "\n";
    }
}

} // namespace

DigitalPressRefineSpotColorsWizard::DigitalPressRefineSpotColorsWizard(
    QWidget* parent, const boost::shared_ptr<DigitalPressCalibrationModel>& configuration,
    const boost::shared_ptr<ColorObjectModel>& strategy, const std::vector<boost::shared_ptr<InkModel>>& spotColors)
    : WizardWithHistory(parent)
{
    setWindowTitle(translateToQString("REFINE SPOT COLORS"));
    setWindowFlags((windowFlags() | Qt::CustomizeWindowHint) & ~Qt::WindowContextHelpButtonHint);
    setDefaultSize(QSize(1300, 900), 0);
    setSecondSize(QSize(800, 600));
    m_extraInfo = new RSCExtraInfoWidget(this);
    setSidePanelWidget(m_extraInfo);
    setTitleFormat(Qt::RichText);
    m_refineCyclesGroup = boost::make_shared<WizardStepGroup>(translateToQString("REFINE CYCLES(S)"));
    m_printingPreferences = configuration
                                ? boost::make_shared<PrintingPreferences>(configuration->printingPreferences())
                                : makeDefaultPrintingPreferences();

    auto params = boost::make_shared<MeasureChartWizardPagesParams>(
        FirstMeasurePageId, MeasurePageIdRange, IterationResultPageId, m_refineCyclesGroup, 2, 3, true);
    // Each iteration prints its test chart first: a sheet that reads as paper
    // was not printed, and nothing is refined from it.
    params->setRefusesBlankSheets(true);
    m_measurePages = boost::make_shared<MeasureChartWizardPages>(this, params);
    m_measurePages->setPageCallback([this](int page, int pages) { return measurePageTitle(page, pages); });
    m_measurePages->setBaseNameCallback([this] { return measurementFileBaseName(); });
    m_measurePages->setLastPageCallback([this] { onMeasuringFinished(); });

    m_wizardData = boost::make_shared<RSCRefineSpotColorsModel>();
    m_wizardData->setPressConfiguration(configuration);
    m_wizardData->setMeasureParams(params);
    if (strategy) {
        m_wizardData->setStrategy(strategy, false, nullptr, nullptr, nullptr);
        m_wizardData->setStartFlags(m_wizardData->startFlags() | StrategyGiven);
    }
    if (!spotColors.empty()) {
        m_wizardData->setInks(spotColors, true, nullptr, nullptr, nullptr);
        m_wizardData->setStartFlags(m_wizardData->startFlags() | SpotColorsGiven);
    }
    setOption(QWizard::NoBackButtonOnLastPage, true);

    m_connections.push_back(boost::make_shared<ScopedConnection>(
        m_wizardData->chartFileChanged.connect([this](const std::string& path) { onChartFileChanged(path); })));
    m_connections.push_back(boost::make_shared<ScopedConnection>(
        sigfwd::connect(this, &QWizard::currentIdChanged, [this](int id) { onPageChanged(id); })));
}

DigitalPressRefineSpotColorsWizard::~DigitalPressRefineSpotColorsWizard()
{
    // The pages reach the data while they go; drop the connections first.
    m_connections.clear();
    m_quitLaterConnection.reset();
}

void DigitalPressRefineSpotColorsWizard::setUpRefineSpotColorsPages()
{
    setPixmap(QWizard::BackgroundPixmap, QPixmap(QStringLiteral(":/background_chromacore.png")));
    setPage(SelectSpotColorsPageId, new RSCSelectSpotColorsPage(this));
    setPage(SelectStrategyPageId, new RSCSelectStrategyAndInkSetPage(this));
    setPage(SelectRefiningMethodPageId, new RSCSelectRefiningMethodPage(this));
    setPage(RefineManuallyPageId, new RSCRefineManuallyPage(this));
    setPage(FirstMethodPageId, new RSCChooseVariationsPage(this, -1, -1));
    setPage(PrintVariationsPageId, new RSCPrintVariationsPage(this, -1));
    setPage(SelectBestVariationPageId, new RSCSelectBestVariationPage(this));
    setPage(RefineVisuallySummaryPageId, new RSCRefineVisuallySummaryPage(this));
    setPage(SelectOutOfGamutColorsPageId, new RSCSelectOutOfGamutColorsPage(this));
    setPage(ChooseNumberOfChartPagesPageId, new RSCChooseNumberOfChartPagesPage(this));
    setPage(PrintTargetPageId, new RSCPrintTargetPage(this));
    setPage(MeasureSampleSummaryPageId, new RSCMeasureSampleSummaryPage(this));
    setPage(IterationResultPageId, new RSCIterationResultPage(this));
    setPage(SummaryPageId, new RSCSummaryPage(this));
    // The refining-method page makes the fixed-index variation pages and
    // measures the samples of the measure-sample method.
    RSCMethodHooks& hooks = rscMethodHooks();
    if (!hooks.makeChoosePage)
        hooks.makeChoosePage = [](RSCRun* run, int nextId, int index) {
            return new RSCChooseVariationsPage(run, nextId, index);
        };
    if (!hooks.makePrintPage)
        hooks.makePrintPage = [](RSCRun* run, int nextId) { return new RSCPrintVariationsPage(run, nextId); };
    if (!hooks.makeSelectBestPage)
        hooks.makeSelectBestPage = [](RSCRun* run, int nextId, int index) {
            return new RSCSelectBestVariationPage(run, nextId, index);
        };
    if (!hooks.measureSpotColorSample)
        hooks.measureSpotColorSample = [](RSCRun* run, const boost::shared_ptr<InkRefinementModel>& conversion,
                                          bool allowQuitLater) {
            return measureSpotColorSample(run->dialog(), conversion, allowQuitLater);
        };
    // A step of a page the wizard has; pages not built are left out.
    const auto addPage = [this](const boost::shared_ptr<WizardStep>& step, int id) {
        if (QWizardPage* p = page(id)) {
            auto entry = boost::make_shared<WizardStepPage>();
            entry->id = id;
            entry->page = p;
            step->addPage(entry);
        }
    };
    m_stepGroups.clear();
    auto getStarted = boost::make_shared<WizardStepGroup>(translateToQString("GET STARTED"));
    auto spotColors = boost::make_shared<WizardStep>(translateToQString("SELECT SPOT COLORS"));
    addPage(spotColors, SelectSpotColorsPageId);
    getStarted->addStep(spotColors);
    auto strategy = boost::make_shared<WizardStep>(translateToQString("SELECT A COLOR STRATEGY"));
    addPage(strategy, SelectStrategyPageId);
    getStarted->addStep(strategy);
    m_stepGroups.push_back(getStarted);

    auto method = boost::make_shared<WizardStep>(translateToQString("SELECT REFINING METHOD"));
    addPage(method, SelectRefiningMethodPageId);
    m_refineCyclesGroup->addStep(method);
    auto refine = boost::make_shared<WizardStep>(translateToQString("REFINE"));
    for (const int id : {int(RefineManuallyPageId), int(FirstMethodPageId), int(PrintVariationsPageId),
                         int(SelectBestVariationPageId), int(RefineVisuallySummaryPageId),
                         int(ChooseNumberOfChartPagesPageId), int(PrintTargetPageId), int(MeasureSampleSummaryPageId)})
        addPage(refine, id);
    m_refineCyclesGroup->addStep(refine);
    m_stepGroups.push_back(m_refineCyclesGroup);

    auto finish = boost::make_shared<WizardStepGroup>(translateToQString("FINISH"));
    auto summary = boost::make_shared<WizardStep>(translateToQString("SUMMARY"));
    addPage(summary, SummaryPageId);
    finish->addStep(summary);
    m_stepGroups.push_back(finish);
    setSteps(&m_stepGroups, false);
}

QAbstractButton* DigitalPressRefineSpotColorsWizard::quitLaterButton() const
{
    return button(QWizard::WizardButton(customButtonId(1)));
}

QAbstractButton* DigitalPressRefineSpotColorsWizard::finishButton() const
{
    return button(QWizard::WizardButton(customButtonId(2)));
}

void DigitalPressRefineSpotColorsWizard::showQuitLaterButton(bool show, int stage, const QString& text)
{
    m_quitLaterStage = stage;
    setCustomButtonVisible(1, show);
    m_quitLaterConnection.reset();
    if (!show)
        return;
    setCustomButtonText(1, text.isEmpty() ? translateToQString("QUIT NOW AND CONTINUE LATER") : text);
    if (QAbstractButton* button = quitLaterButton())
        m_quitLaterConnection = boost::make_shared<ScopedConnection>(
            sigfwd::connect(button, &QAbstractButton::clicked, [this] { onQuitLaterClicked(); }));
}

void DigitalPressRefineSpotColorsWizard::onQuitLaterClicked()
{
    if (m_wizardData->useInlineSpectro())
        confirmQuitLaterInline(this);
    else
        confirmQuitLater(this);
}

void DigitalPressRefineSpotColorsWizard::showFinishButton(bool show, const QString& text)
{
    if (show)
        setCustomButtonText(2, text.isEmpty() ? translateToQString("FINISH") : text);
    setCustomButtonVisible(2, show);
}

void DigitalPressRefineSpotColorsWizard::resetResultPage()
{
    if (page(IterationResultPageId))
        reinsertPage(IterationResultPageId);
    m_taskFlag = false;
}

void DigitalPressRefineSpotColorsWizard::onMeasuringFinished()
{
    if (page(IterationResultPageId))
        reinsertPage(IterationResultPageId);
    m_taskFlag = false;
}

void DigitalPressRefineSpotColorsWizard::onChartFileChanged(const std::string& chartPath)
{
    const auto params = m_wizardData->measureParams();
    if (!params)
        return;
    const bool inline_ = m_wizardData->useInlineSpectro();
    // The chart is made in the strategy's inks: what its profile says the
    // patches print as tells of inks no ink book knows.
    auto prediction = strategyPatchPrediction(m_wizardData->strategy());
    if (!prediction && m_wizardData->pressConfiguration())
        prediction = profilePatchPrediction(m_wizardData->pressConfiguration()->profile());
    params->setPatchPrediction(std::move(prediction));
    if (inline_) {
        params->loadChart(std::string(), this, std::string());
        m_measurePages->setup(nullptr);
    }
    params->loadChart(chartPath, this, std::string());
    if (!inline_) {
        if (chartPath.empty())
            m_measurePages->setup(nullptr);
        else
            m_measurePages->setupShowingProgress(this);
    }
    const bool hasChart = bool(params->model());
    const int last = m_refineCyclesGroup->stepCount() - 1;
    const auto lastStep = m_refineCyclesGroup->stepAt(last);
    if (lastStep && lastStep->pageCount() > 0 && lastStep->pageIdAt(0) == IterationResultPageId) {
        if (!hasChart)
            m_refineCyclesGroup->removeStepAt(last);
    } else if (hasChart) {
        m_refineCyclesGroup->addStep(boost::make_shared<WizardStep>(
            translateToQString("MEASURE ITERATION RESULT"), IterationResultPageId, page(IterationResultPageId)));
    }
    refreshSteps();
}

void DigitalPressRefineSpotColorsWizard::onPageChanged(int id)
{
    const auto params = m_wizardData->measureParams();
    if (params && id >= params->firstPageId() && id < params->firstPageId() + params->pageIdRange()) {
        showQuitLaterButton(true, MeasurePagesStage, QString());
    } else {
        m_quitLaterStage = NoQuitLaterStage;
        setCustomButtonVisible(1, false);
        m_quitLaterConnection.reset();
    }
    m_extraInfo->setModel(*m_wizardData);
}

QString DigitalPressRefineSpotColorsWizard::measurePageTitle(int page, int pageCount) const
{
    const QString title =
        translateToQString("REFINE AUTOMATICALLY BY MEASURING TEST CHART ITERATIONS") + QLatin1Char(' ')
        + translateReplacingToQString("(ITERATION %1)", {"%1", std::to_string(m_wizardData->iteration() + 1)},
                                      std::string());
    const QString subtitle = translateReplacingToQString("MEASURE PAGE %1 OF %2", {"%1", std::to_string(page)},
                                                         {"%2", std::to_string(pageCount)}, std::string());
    return cycleTitle(m_wizardData->cycle() + 1, title, subtitle);
}

QString DigitalPressRefineSpotColorsWizard::measurementFileBaseName() const
{
    const auto strategy = boost::dynamic_pointer_cast<StrategyModel>(m_wizardData->strategy());
    const std::string name = strategy ? strategy->strategyName() : std::string();
    return QString::fromStdString(name) + QStringLiteral("_it") + QString::number(m_wizardData->iteration() + 1);
}

void DigitalPressRefineSpotColorsWizard::cancelWizard()
{
    const auto answer = QMessageBox::question(
        this, translateToQString("CHROMAPLAN"),
        translateToQString("ANY REFINED SPOT COLORS WILL NOT BE SAVED. ARE YOU SURE YOU WANT TO EXIT THE WIZARD?"),
        QMessageBox::Yes | QMessageBox::No, QMessageBox::Yes);
    if (answer != QMessageBox::Yes)
        return;
    m_wizardData->setInlineSession(nullptr);
    QDialog::reject();
}

void DigitalPressRefineSpotColorsWizard::done(int result)
{
    if (result == QDialog::Accepted) {
        const auto configuration = m_wizardData->pressConfiguration();
        const int mode = wasResumed() ? NoQuestion : ConfirmRunningMeasurement;
        IncompleteWorkModel* store = incompleteWorkModel();
        const auto record = store && configuration ? store->findRefineSpotColorsRecord(configuration) : nullptr;
        int removal = UnfinishedTaskRemoved;
        if (record) {
            bool refinedHere = false;
            // The task's spot colours: its cycle's and the run's others.
            std::vector<RefineSpotColorRecordPtr> entries = record->SpotColors;
            entries.insert(entries.end(), record->OtherSpotColors.begin(), record->OtherSpotColors.end());
            for (const auto& entry : entries) {
                const auto ink = entry ? findInk(entry->InkBookName, entry->InkName) : nullptr;
                const auto item = ink ? m_wizardData->inkData(ink) : nullptr;
                const auto solid = item ? item->solidModel() : nullptr;
                if (solid && solid->isModified()) {
                    refinedHere = true;
                    break;
                }
            }
            if (refinedHere) {
                removal = removeUnfinishedRefineSession(this, configuration, mode);
            } else {
                QMessageBox::information(
                    this, translateToQString("MESSAGE"),
                    translateToQString("THE EXISTING UNFINISHED REFINE SPOT COLORS TASK WAS NOT REMOVED "
                                       "BECAUSE DIFFERENT INKS WERE REFINED."),
                    QMessageBox::Ok);
            }
        } else if (configuration) {
            removal = removeUnfinishedTask(this, configuration, mode);
        }
        if (removal == UnfinishedTaskKept)
            return;
        // Closed only once the old task's question is answered, so that a
        // declined removal keeps the session of the open wizard.
        if (const auto session = m_wizardData->inlineSession())
            closeLogged(session);
    }
    WizardWithHistory::done(result);
}

bool DigitalPressRefineSpotColorsWizard::keepPageOnHistoryJump(int id)
{
    if (id != IterationResultPageId)
        return WizardWithHistory::keepPageOnHistoryJump(id);
    // The result keeps its iteration while the automatic cycle goes on, so
    // that Back from the next chart's print page finds it as it was. Once
    // it has closed its cycle the jump leads to the method page of a new
    // one, and the result goes with the cycle's other pages: left in the
    // history, Back from a later cycle's method page would land on it and
    // Next would close that old cycle once more.
    const auto* result = dynamic_cast<const WizardWithHistoryPage*>(page(id));
    return !(currentId() == id && result && result->nextId() == SelectRefiningMethodPageId);
}

RSCExtraInfoWidget::RSCExtraInfoWidget(QWidget* parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("RSCExtraInfoWidget"));
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(5);
    m_press = addPair("DIGITAL PRESS:");
    m_configuration = addPair("CONFIGURATION:");
    m_strategy = addPair("COLOR STRATEGY:");
    setSizePolicy(QSizePolicy::Maximum, QSizePolicy::Minimum);
}

RSCExtraInfoWidget::Pair RSCExtraInfoWidget::addPair(const char* caption)
{
    Pair pair;
    pair.box = new QWidget(this);
    pair.box->setObjectName(QString::fromLatin1(caption));
    auto* box = new QVBoxLayout(pair.box);
    box->setContentsMargins(0, 0, 0, 0);
    box->setSpacing(0);
    auto* label = new QLabel(translateToQString(caption), pair.box);
    applyDefaultFontSize(label);
    // The panel is narrow and tall: a long name goes on over lines rather
    // than lose its end.
    pair.value = new QLabel(pair.box);
    pair.value->setWordWrap(true);
    pair.value->setObjectName(QStringLiteral("value"));
    applyDefaultFontSize(pair.value);
    QFont bold = pair.value->font();
    bold.setBold(true);
    pair.value->setFont(bold);
    box->addWidget(label);
    box->addWidget(pair.value);
    static_cast<QVBoxLayout*>(layout())->addWidget(pair.box);
    return pair;
}

void RSCExtraInfoWidget::show(const Pair& pair, const std::string& value, bool visible)
{
    pair.value->setText(QString::fromStdString(value));
    pair.box->setVisible(visible);
}

void RSCExtraInfoWidget::setModel(RSCRefineSpotColorsModel& model)
{
    const auto configuration = model.pressConfiguration();
    const auto press = configuration ? configuration->press() : nullptr;
    show(m_press, press ? press->pressName() : std::string(), bool(press));
    show(m_configuration, configuration ? configuration->name() + ", " + configuration->inkSetName() : std::string(),
         bool(configuration));
    const auto strategy = model.strategy();
    show(m_strategy, strategy ? strategy->name() : std::string(), bool(strategy));
}
