// The check-and-recalibrate result page: measurements to the session,
// statistics, highlights, details and the decision between another cycle
// and saving the outcome.
#include "Proofers/CRResultPage.h"

#include "Proofers/CRWizardData.h"
#include "Proofers/ProoferRecalibrationSession.h"
#include "Proofers/RecalibrationReportDialog.h"

#include "AppServices/SignalForwarding.h"
#include "Imported/HueKernelShared/Cgats.h"
#include "Imported/HueKernelShared/LabSpace.h"
#include "Imported/HueMeasureUiShared/MeasureModel.h"
#include "Imported/HueMeasureUiShared/MeasureView.h"
#include "Models/ProoferModel.h"
#include "View/PatchDetailsWidget.h"
#include "View/ProgressDialog.h"
#include "View/ProgressQObject.h"
#include "View/TranslatedTexts.h"
#include "Widgets/NumberEntry.h"
#include "Widgets/CAndRTolerancesWidgets.h"
#include "Widgets/ScopedConnection.h"
#include "Widgets/SearchWidget.h"
#include "Widgets/WarningWidget.h"
#include "Widgets/Labels.h"
#include "Widgets/WizardHistory.h"
#include "Widgets/WizardServerWait.h"

#include <QAbstractButton>
#include <QApplication>
#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPointer>
#include <QSpinBox>
#include <QStackedLayout>
#include <QStackedWidget>
#include <QVBoxLayout>

#include <boost/make_shared.hpp>

#include <cmath>

namespace {

// Takes one cycle's chart measurements to the recalibration session and lets the user go on to
// another cycle or save the outcome. On first entry initializePage passes the measurements on and
// records the cycle, then fills the metrics, highlights and finish controls from the session.
// updateFinishControls sets the next page id, and leaveWithTheOutcome later reads that id to
// choose between adding a cycle and saving, so the id carries the user's decision. The Back and
// finish buttons belong to the wizard, so the page keeps its connections to them and drops them
// when they no longer apply.
QLabel* keyLabel(const char* key, QWidget* parent)
{
    auto* label = new QLabel(translateToQString(key), parent);
    // The object name is the untranslated key, so a label can be found by the same name in
    // whatever language it is shown.
    label->setObjectName(QString::fromLatin1(key));
    return label;
}

// Gives null when there is no wizard data, when no recalibration is set, or when the one set is
// not a ProoferRecalibrationSession. Callers test the result before using it.
boost::shared_ptr<ProoferRecalibrationSession> sessionOf(CRWizardData* data)
{
    return data ? boost::dynamic_pointer_cast<ProoferRecalibrationSession>(data->recalibration()) : nullptr;
}

bool modifierHeld()
{
    return QApplication::keyboardModifiers() & (Qt::ShiftModifier | Qt::ControlModifier | Qt::AltModifier);
}

} // namespace

// Both highlight lists start with seven empty sets, one for each entry of the highlight combo box,
// so an index from the combo is valid even before updateHighlights has run.
CRResultPage::CRResultPage(CRWizardData* data) : CRWizardPage(data), m_sampleHighlights(7), m_patchHighlights(7)
{
    auto* top = new QHBoxLayout;
    top->setContentsMargins(0, 0, 0, 0);
    top->setSpacing(0);
    top->addWidget(keyLabel("VIEW:", this));
    top->addSpacing(4);
    m_viewCombo = new QComboBox(this);
    m_viewCombo->setObjectName(QStringLiteral("VIEW COMBOBOX"));
    // The order matters: setViewIndex uses the combo's index directly, with 0 for the measured
    // chart and 1 for the sample list. The pages of m_stack and m_selectorStack are added in that
    // same order.
    m_viewCombo->addItem(translateToQString("MEASUREMENTS"));
    m_viewCombo->addItem(translateToQString("SAMPLES"));
    top->addWidget(m_viewCombo);
    top->addSpacing(24);
    m_contentsLabel = keyLabel("CONTENTS:", this);
    top->addWidget(m_contentsLabel);
    top->addSpacing(4);
    m_highlightCombo = new QComboBox(this);
    m_highlightCombo->setObjectName(QStringLiteral("HIGHLIGHT COMBOBOX"));
    // The position of a key is its index into the highlight sets. updateHighlights fills sets 1 to
    // 6 in this order and leaves 0 empty for NONE, so a new entry needs a matching set and a
    // larger set count.
    for (const char* key : {"NONE", "PATCHES WITH ABOVE AVERAGE DELTA E", "WORST 10 PERCENT", "SUBSTRATE", "PRIMARIES",
                            "GREYS", "MAXIMUM DELTA E"})
        m_highlightCombo->addItem(translateToQString(key));
    top->addWidget(m_highlightCombo);
    top->addStretch(1);
    auto* selectors = new QWidget(this);
    m_selectorStack = new QStackedLayout(selectors);
    m_selectorStack->setContentsMargins(0, 0, 0, 0);
    auto* pageSelector = new QWidget(selectors);
    auto* pageRow = new QHBoxLayout(pageSelector);
    pageRow->setContentsMargins(0, 0, 0, 0);
    pageRow->addStretch();
    pageRow->addWidget(keyLabel("PAGE:", pageSelector));
    m_pageSpin = new WholeNumberSpinBox(pageSelector);
    m_pageSpin->setObjectName(QStringLiteral("PAGE SPINBOX"));
    m_pageSpin->setRange(1, 1);
    pageRow->addWidget(m_pageSpin);
    m_selectorStack->addWidget(pageSelector);
    auto* search = new SearchWidget(selectors, QString());
    search->setObjectName(QStringLiteral("SEARCH FIELD"));
    m_selectorStack->addWidget(search);
    top->addWidget(selectors);

    m_stack = new QStackedWidget(this);
    m_measureView = new Measure::View(m_stack);
    m_measureView->setObjectName(QStringLiteral("MEASURE VIEW"));
    m_measureView->setGreyOutMode(3);
    m_measureView->setSelectionMode(2);
    m_measureView->setSelectionUnit(0);
    m_measureView->setMeasurementType(2, 4, std::string(), std::string());
    m_measureView->setViewMode(1);
    m_measureView->setShowPatchBorders(true);
    m_stack->addWidget(m_measureView);
    // The statistics widget gets the search field that sits in the selector stack, so the field
    // the user sees in the samples view is the one the list works with.
    m_statistics = new CheckAndRecalibrateStatisticsWidget(m_stack, search);
    m_stack->addWidget(m_statistics);

    auto* left = new QVBoxLayout;
    left->setSpacing(6);
    auto* generalRow = new QHBoxLayout;
    generalRow->addWidget(keyLabel("GENERAL STATISTICS", this));
    generalRow->addStretch();
    auto* tolerancesLink = new QLabel(
        QStringLiteral("<a href=\"change tolerances\">%1</a>").arg(translateToQString("CHANGE TOLERANCES")), this);
    tolerancesLink->setObjectName(QStringLiteral("CHANGE TOLERANCES"));
    generalRow->addWidget(tolerancesLink);
    left->addLayout(generalRow);
    m_metrics = new CheckAndRecalibrateCycleMetricsWidget(this);
    left->addWidget(m_metrics);
    auto* right = new QVBoxLayout;
    m_detailsLabel = keyLabel("DETAILS", this);
    right->addWidget(m_detailsLabel);
    m_details = new PatchDetailsWidget(this, QString(), QString(), Qt::Horizontal);
    m_details->setSizePolicy(QSizePolicy::Minimum, QSizePolicy::MinimumExpanding);
    right->addWidget(m_details);
    auto* statisticsRow = new QHBoxLayout;
    statisticsRow->setContentsMargins(0, 0, 0, 0);
    statisticsRow->setSpacing(8);
    statisticsRow->addLayout(left);
    statisticsRow->addLayout(right);

    m_hint = new QWidget(this);
    m_hint->setObjectName(QStringLiteral("RECALIBRATION HINT"));
    auto* hintRow = new QHBoxLayout(m_hint);
    hintRow->setContentsMargins(0, 0, 0, 0);
    auto* arrow = new QLabel(m_hint);
    arrow->setPixmap(QPixmap(QStringLiteral(":/ArrowRight.png")));
    hintRow->addWidget(arrow);
    hintRow->addWidget(keyLabel("GOING THROUGH ONE OR MORE RECALIBRATION CYCLES MAY IMPROVE COLOR ACCURACY!", m_hint));
    hintRow->addStretch();
    m_nextText = new QLabel(this);
    m_nextText->setObjectName(QStringLiteral("NEXT INSTRUCTION"));
    m_finishText = new QLabel(this);
    m_finishText->setObjectName(QStringLiteral("FINISH INSTRUCTION"));
    m_warning = new WarningWidget(this);

    auto* layout = new QVBoxLayout(this);
    layout->setSpacing(0);
    layout->addLayout(top);
    layout->addSpacing(4);
    layout->addWidget(m_stack, 1);
    layout->addSpacing(10);
    layout->addLayout(statisticsRow);
    layout->addSpacing(4);
    layout->addWidget(m_hint);
    layout->addSpacing(12);
    layout->addWidget(m_nextText);
    layout->addSpacing(4);
    layout->addWidget(m_finishText);
    layout->addSpacing(12);
    layout->addWidget(m_warning);

    // This signal is connected through its own connect call and not through Qt, so the page holds
    // the connection object in m_connections for as long as it lives.
    m_connections.push_back(boost::make_shared<ScopedConnection>(
        m_measureView->sampleSelected.connect([this](unsigned sample) { showSampleDetails(sample); })));
    sigfwd::connect(m_statistics, &CheckAndRecalibrateStatisticsWidget::sampleSelected, this,
                    [this](boost::shared_ptr<MeasuredSampleItem> item) { showStatisticsItemDetails(item); });
    makeLinksKeyboardAccessible(tolerancesLink);
    sigfwd::connect(tolerancesLink, &QLabel::linkActivated, this, [this] { onChangeTolerances(); });
    sigfwd::connect(m_viewCombo, &QComboBox::currentIndexChanged, this, [this](int i) { setViewIndex(i); });
    sigfwd::connect(m_highlightCombo, &QComboBox::currentIndexChanged, this, [this](int i) { setHighlightIndex(i); });
    // The spin box counts pages from 1 and the view from 0, so page 3 on screen is page 2 for the
    // view.
    sigfwd::connect(m_pageSpin, &QSpinBox::valueChanged, this,
                    [this](int value) { m_measureView->setPage(value - 1); });
}

CRResultPage::~CRResultPage() { dropFinishConnection(); }

// Counts the recorded cycles, the first check included: 1 means a check alone, 3 means a check and
// two recalibrations. The newest cycle therefore has the index cycleCount() - 1.
int CRResultPage::cycleCount() const { return int(wizardData()->cycleStatistics.size()); }

bool CRResultPage::relinearized() const { return bool(wizardData()->relinearizationMeasureParams()); }

void CRResultPage::dropBackConnection() { QObject::disconnect(m_backConnection); }

// Disconnecting a connection that was never made or is already gone does nothing, so callers need
// not test it first.
void CRResultPage::dropFinishConnection() { QObject::disconnect(m_finishConnection); }

void CRResultPage::onShown()
{
    if (QWizard* w = wizard())
        if (QAbstractButton* back = w->button(QWizard::BackButton))
            back->setEnabled(false);
}

// Runs on each entry, but the measurements are handed over only on the first. What follows
// rebuilds the display from the wizard data and the session, and has to come after
// processMeasurements because the title, metrics and highlights depend on the cycle it records.
void CRResultPage::initializePage()
{
    if (QWizard* w = wizard())
        if (QAbstractButton* back = w->button(QWizard::BackButton)) {
            // Drops the connection of an earlier entry first. Otherwise two connections would be
            // live and one click would lower currentCycle twice.
            dropBackConnection();
            m_backConnection = sigfwd::connect(back, &QAbstractButton::clicked, this, [this] { onBackClicked(); });
        }
    // The flag keeps a second entry from sending the same measurements to the session again and
    // recording the cycle twice.
    if (!m_processed) {
        processMeasurements();
        m_processed = true;
    }
    const int cycles = cycleCount();
    // The first cycle is the check and has no number, so with 3 recorded cycles the title says
    // iteration 2.
    setTitle(cycles == 1 ? translateToQString("RESULT OF CHECK AND RECALIBRATE: CHECK ITERATION")
                         : translateToQString("RESULT OF CHECK AND RECALIBRATE: ITERATION %1").arg(cycles - 1));
    updateCycleMetrics();
    const auto proofer = wizardData()->proofer();
    m_details->setProfile(proofer ? proofer->outputProfile() : nullptr, {});
    const auto model = wizardData()->measureModel(true);
    m_measureView->setModel(model);
    dropFinishConnection();
    setFinishButton(false, QString());
    updateFinishControls();
    // No model, or a model with no pages, still counts as one page, so the spin box never gets a
    // range whose end lies below its start.
    const int pages = model ? std::max(1, model->nrPages(0)) : 1;
    m_pageSpin->setRange(1, pages);
    m_pageSpin->setEnabled(pages > 1);
    m_pageSpin->setValue(1);
    m_measureView->setPage(0);
    m_measureView->selectSample(0, false, true);
    m_viewCombo->setCurrentIndex(1);
    // Called directly because the combo box signals only a real change. If it already stood at 1,
    // setCurrentIndex alone would leave the stacks and the details as they were.
    setViewIndex(1);
    m_highlightCombo->setCurrentIndex(0);
    if (!m_sampleHighlights.empty() && !m_patchHighlights.empty()) {
        m_statistics->setHighlightedSamples({});
        m_measureView->setHighlightedPatches(m_patchHighlights[0]);
    }
    updateHighlights();
    // The sets have just been rebuilt while the combo index may be unchanged, so the chosen set is
    // applied to both views by hand.
    setHighlightIndex(m_highlightCombo->currentIndex());
    m_statistics->setRecalibrationData(wizardData());
}

// Does nothing without a session. On an error the text goes to the warning widget and no cycle is
// recorded; since validatePage refuses to leave while a warning stands, the wizard cannot go on
// from measurements that were not accepted.
void CRResultPage::processMeasurements()
{
    if (!sessionOf(wizardData()))
        return;
    ProgressQObject progress(static_cast<QObject*>(nullptr));
    ProgressDialog dialog(&progress, QString(), QString(), this);
    dialog.setProcessEvents(true);
    dialog.showAfterDelay(1000);
    const std::string error = applyChartMeasurements(&progress);
    if (!error.empty()) {
        m_warning->setWarning(
            translateReplacingToQString("ERROR SETTING CHART MEASUREMENTS: %1", {"%1", error}, std::string()));
        return;
    }
    m_warning->setWarning(QString());
    // Comes only after the session has accepted the measurements, because recordCycle reads the
    // new cycle's statistics and history back from it.
    wizardData()->recordCycle();
}

// Turns a missing session, model or measurement set, and a std::exception thrown by the session,
// into the returned text, so the caller has one place to look for failure.
std::string CRResultPage::applyChartMeasurements(Progress* progress)
{
    try {
        if (progress)
            progress->setValue(0);
        const auto session = sessionOf(wizardData());
        const auto model = wizardData()->measureModel(true);
        if (!session || !model)
            throw std::runtime_error("No measurements");
        const auto measurements = model->saveMeasurementsToCgats(-1, 4, false, std::string());
        if (!measurements)
            throw std::runtime_error("No measurements");
        const TCgats copy(*measurements);
        session->processMeasurements(&copy, progress);
    } catch (const std::exception& e) {
        return e.what();
    }
    return std::string();
}

// Reads the current cycle's statistics again before showing them, since the tolerances may have
// changed since it was recorded. Without a recorded cycle there is nothing to show and the widget
// is left alone.
void CRResultPage::updateCycleMetrics()
{
    if (cycleCount() == 0)
        return;
    wizardData()->refreshCycleStatistics(-1);
    const auto session = sessionOf(wizardData());
    m_metrics->setCycles(wizardData()->cycleStatistics,
                         session ? session->tolerances() : CheckAndRecalibrateTolerances());
}

void CRResultPage::updateHighlights()
{
    // Emptied first, so that without a session no highlights of an earlier state remain and all
    // seven indexes stay valid.
    m_sampleHighlights.assign(7, {});
    m_patchHighlights.assign(7, {});
    const auto session = sessionOf(wizardData());
    if (!session)
        return;
    const int cycle = cycleCount() - 1;
    auto& s = m_sampleHighlights;
    auto& p = m_patchHighlights;
    // Two calls with the same cycle: the first fills the sets used by the sample list, the second
    // those used by the measured chart. Set 0 is left out of both.
    session->highlights(false, s[1], s[2], s[3], s[4], s[5], s[6], cycle);
    session->highlights(true, p[1], p[2], p[3], p[4], p[5], p[6], cycle);
}

// Applies one choice to both views at once, so switching the view keeps the highlight. An index
// outside the sets is ignored, which covers the -1 a combo box reports when nothing is selected.
void CRResultPage::setHighlightIndex(int index)
{
    if (index < 0 || index >= int(m_sampleHighlights.size()) || index >= int(m_patchHighlights.size()))
        return;
    const auto& samples = m_sampleHighlights[std::size_t(index)];
    m_statistics->setHighlightedSamples(std::set<int>(samples.begin(), samples.end()));
    m_measureView->setHighlightedPatches(m_patchHighlights[std::size_t(index)]);
}

// Shows the chart or the sample list together with its selector, the page number or the search
// field, and refreshes the details from that view's own selection. The stack is switched before
// the details are asked for, because both detail methods return at once when their view is not the
// current one.
void CRResultPage::setViewIndex(int index)
{
    if (index == 0) {
        m_contentsLabel->setText(translateToQString("HIGHLIGHT:"));
        m_stack->setCurrentWidget(m_measureView);
        m_selectorStack->setCurrentIndex(0);
        if (m_measureView->selectedSample() >= 0)
            showSampleDetails(unsigned(m_measureView->selectedSample()));
    } else if (index == 1) {
        m_contentsLabel->setText(translateToQString("CONTENTS:"));
        m_stack->setCurrentWidget(m_statistics);
        m_selectorStack->setCurrentIndex(1);
        showStatisticsItemDetails(m_statistics->selectedSample());
    }
    m_stack->setCurrentIndex(index);
}

// Fills the details from the chart model. It is skipped when the chart is not the visible view, so
// a selection there cannot overwrite the details of the sample list.
void CRResultPage::showSampleDetails(unsigned n)
{
    const auto model = wizardData()->measureModel(true);
    if (m_stack->currentWidget() != m_measureView || !model)
        return;
    Measure::Sample* sample = model->sample(n);
    if (!sample)
        return;
    std::vector<double> values;
    // The model's device values are brought to a scale where 1 is full: 40 becomes 0.4.
    for (double v : sample->device())
        values.push_back(v / 100.0);
    // Types 2 and 4 are the pair given to the measure view in the constructor, and 4 is also the
    // type applyChartMeasurements saves. Either pointer may be null, which leaves its Lab list
    // empty and the difference at 0.
    const double* reference = sample->measurement(2)->measurement();
    const double* measured = sample->measurement(4)->measurement();
    std::vector<double> target, lab;
    if (reference)
        target.assign(reference, reference + 3);
    if (measured)
        lab.assign(measured, measured + 3);
    const auto session = sessionOf(wizardData());
    const int formula = session ? session->tolerances().differenceFunction : 0;
    // The library gives the squared difference, so a result of 6.25 is shown as 2.5. The formula
    // is the one set in the session's tolerances, or 0 without a session.
    const double deltaE = reference && measured
                              ? std::sqrt(TLabSpace::CalcSquareDeltaEConvertedStatic(measured, reference, formula))
                              : 0.0;
    // Samples are counted from 0 inside and from 1 on screen.
    m_detailsLabel->setText(translateToQString("DETAILS SAMPLE %1:").arg(n + 1));
    m_details->showValues(values, target, lab, deltaE);
}

// The sample list's counterpart of showSampleDetails. An item holds one measurement and one
// difference per cycle, and the last of each is shown; an item with none yet shows no Lab and a
// difference of 0.
void CRResultPage::showStatisticsItemDetails(const boost::shared_ptr<MeasuredSampleItem>& item)
{
    if (m_stack->currentWidget() != m_statistics || !item)
        return;
    const std::vector<double> measured = item->measured.empty() ? std::vector<double>() : item->measured.back();
    const double deltaE = item->colourDifferences.empty() ? 0.0 : item->colourDifferences.back();
    m_detailsLabel->setText(translateToQString("DETAILS SAMPLE %1:").arg(item->sampleNumber + 1));
    m_details->showValues(item->channels, item->reference, measured, deltaE);
}

// Decides what Next and the finish button mean. Outside the tolerances Next leads to another cycle
// and the finish button saves and leaves; within them the finish button is hidden and Next itself
// leads to the summary. It must run again whenever the tolerances change, as the same figures may
// then fall on the other side.
void CRResultPage::updateFinishControls()
{
    const auto session = sessionOf(wizardData());
    const int cycles = cycleCount();
    const auto statistics = session ? session->statistics(cycles - 1, false) : nullptr;
    // Missing statistics count as not within tolerance, so the user is still offered another
    // cycle.
    const bool within = statistics && statistics->allOnTarget;
    const bool checkOnly = cycles == 1;
    const bool relin = relinearized();
    QWizard* w = wizard();
    const QString next = w ? wizardButtonName(w, QWizard::NextButton) : QString();
    // The text names what will be saved: one cycle without relinearization saves no recalibration,
    // one cycle with it saves the relinearization, and from two cycles on the recalibration is
    // saved as well. %1 becomes the finish button's name outside the tolerances and the Next
    // button's name within them.
    const char* leaveKey = checkOnly
                               ? (relin ? "CLICK %1 TO SAVE THE RELINEARIZATION AND LEAVE THE WIZARD."
                                        : "CLICK %1 TO LEAVE THE WIZARD. NO RECALIBRATION WILL BE PERFORMED.")
                               : (relin ? "CLICK %1 TO SAVE THE RELINEARIZATION AND RECALIBRATION AND LEAVE THE WIZARD"
                                        : "CLICK %1 TO SAVE THE RECALIBRATION AND LEAVE THE WIZARD.");
    if (!within) {
        const QString finish = translateToQString(checkOnly ? "FINISH CHECK" : "FINISH");
        m_nextText->setText(
            translateToQString(checkOnly ? "CLICK %1 TO START RECALIBRATING" : "CLICK %1 TO CONTINUE RECALIBRATING")
                .arg(next));
        m_finishText->setText(translateToQString(leaveKey).arg(finish));
        // This method runs on entry and after each tolerance change, so the earlier connection
        // goes first; otherwise one click would call onFinishClicked several times.
        dropFinishConnection();
        if (QAbstractButton* button = finishButton())
            m_finishConnection =
                sigfwd::connect(button, &QAbstractButton::clicked, this, [this] { onFinishClicked(); });
        setFinishButton(true, finish);
        setNextId(wizardData()->pageId(CyclePrint));
    } else {
        m_nextText->setText(translateToQString(leaveKey).arg(next));
        m_finishText->setText(QString());
        dropFinishConnection();
        setFinishButton(false, QString());
        setNextId(wizardData()->pageId(Summary));
    }
}

void CRResultPage::setFinishButton(bool visible, const QString& text) { showFinishButton(visible, text); }

void CRResultPage::onFinishClicked()
{
    // The id has to be changed before next() is called. next() runs validatePage, and
    // leaveWithTheOutcome would add a cycle if the id still pointed to the print page.
    setNextId(wizardData()->pageId(Summary));
    if (QWizard* w = wizard())
        w->next();
}

void CRResultPage::onBackClicked()
{
    --wizardData()->currentCycle;
    dropBackConnection();
}

void CRResultPage::onChangeTolerances()
{
    const auto session = sessionOf(wizardData());
    if (!session)
        return;
    // With Shift, Ctrl or Alt held, the link opens the report dialog instead and the tolerances
    // stay as they are.
    if (modifierHeld()) {
        RecalibrationReportDialog report(session, this, false, true);
        report.exec();
        return;
    }
    // Kept from before the dialog, to tell afterwards whether the difference formula itself was
    // changed.
    const int formula = session->tolerances().differenceFunction;
    execTolerancesDialog(session, this, true, 0);
    updateCycleMetrics();
    updateHighlights();
    updateFinishControls();
    // Back from the dialog Return means Next, not the link again.
    focusButtonThatGoesOn(wizard());
    // New limits alone do not alter a sample's colour difference, but a new formula does. Only
    // then are the list's differences and the details in view worked out again.
    if (session->tolerances().differenceFunction != formula) {
        m_statistics->refreshColourDifferences();
        if (m_stack->currentWidget() == m_measureView && m_measureView->selectedSample() >= 0)
            showSampleDetails(unsigned(m_measureView->selectedSample()));
        else
            showStatisticsItemDetails(m_statistics->selectedSample());
    }
}

bool CRResultPage::validatePage()
{
    if (m_warning->hasWarning() || m_saving)
        return false;
    // Not a rollback: the save waits on the proof server, and what this page
    // does afterwards is asked of a page that is still there.
    const QPointer<CRResultPage> self(this);
    m_saving = true;
    const bool done = leaveWithTheOutcome();
    // The page may have been deleted during the save, so its member is touched only if the pointer
    // still holds. The result is a local variable and can be returned either way.
    if (self)
        m_saving = false;
    return done;
}

// Takes one of three ways: add a cycle and go to its print page, record a lone check in the
// proofer's history, or finalize the session and record the new refinement. False keeps the wizard
// on this page.
bool CRResultPage::leaveWithTheOutcome()
{
    dropBackConnection();
    setFinishButton(false, QString());
    dropFinishConnection();
    CRWizardData* data = wizardData();
    // The next id is how the user's choice arrives here: Next outside the tolerances leaves it on
    // the print page, while the finish button has moved it to the summary.
    if (data->canAddCycle() && nextId() == data->pageId(CyclePrint)) {
        if (!data->addCycle()) {
            // No further cycle fits below the summary page.
            setNextId(data->pageId(Summary));
        } else {
            setNextId(data->pageId(CyclePrint));
            return true;
        }
    }
    const auto session = sessionOf(data);
    const auto proofer = data->proofer();
    const int cycles = cycleCount();
    const bool relin = relinearized();
    // Without a session or a proofer there is nothing to save or to save it to, so the wizard may
    // go on.
    if (!session || !proofer)
        return true;
    const CheckAndRecalibrateTolerances tolerances = session->tolerances();
    // A single check without relinearization creates no refinement; only its figures and the
    // tolerances they were judged by are recorded.
    if (cycles <= 1 && !relin) {
        const auto last = session->statistics(cycles - 1, false);
        if (!last || !proofer->recordCheck(historyStatistics(*last, tolerances.differenceFunction), tolerances)) {
            m_warning->setWarning(translateToQString("ERROR SAVING CHECK HISTORY TO DEVICE"));
            return false;
        }
        return true;
    }
    std::string name;
    // The application's exit asked during the save: the save goes on to its
    // end, but the wizard does not go on to its next page.
    bool exitAsked = false;
    try {
        ProgressQObject progress(static_cast<QObject*>(nullptr));
        ProgressDialog dialog(&progress, QString(), QString(), this);
        dialog.setProcessEvents(true);
        dialog.showAfterDelay(1000);
        name = proofer->newRefinementName();
        // True only for a check that followed a relinearization, and the two last arguments of
        // finalize are always opposites. One cycle with relinearization passes false and true;
        // three cycles pass true and false, relinearized or not.
        const bool flag = cycles == 1 && relin;
        session->finalize(name, &progress, !flag, flag);
        exitAsked = dialog.exitAsked();
        m_warning->setWarning(QString());
    } catch (const std::exception& e) {
        m_warning->setWarning(
            translateReplacingToQString("ERROR FINALIZING RECALIBRATION: %1", {"%1", e.what()}, std::string()));
        return false;
    }
    const auto first = session->statistics(0, true);
    // The history receives the first check and the last cycle as before and after. With a single
    // cycle both come from index 0.
    const CycleStatistics check = historyStatistics(*first, tolerances.differenceFunction);
    const auto lastStatistics = session->statistics(cycles - 1, true);
    const CycleStatistics last = historyStatistics(*lastStatistics, tolerances.differenceFunction);
    // The proofer's new refinement is written on the proof server: the
    // window's events go on meanwhile, with everything the write uses held
    // here.
    bool applied = false;
    {
        const WizardServerWait applying(this);
        applied = proofer->recordCheckAndRecalibration(name, &check, &last, cycles, tolerances, relin);
        // Comes before the test of applied: once the run has ended or an exit was asked, the
        // wizard must not go on, and no warning is set.
        if (applying.runEnded() || exitAsked)
            return false;
    }
    if (!applied) {
        m_warning->setWarning(translateToQString("ERROR APPLYING RECALIBRATION TO DEVICE"));
        return false;
    }
    return true;
}

void CRResultPage::cleanupPage()
{
    setFinishButton(false, QString());
    dropFinishConnection();
}
