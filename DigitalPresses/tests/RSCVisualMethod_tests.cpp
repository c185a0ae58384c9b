// The visual and measure-sample methods driven through the wizard from the
// refining-method page, as the user goes.
#include "DigitalPresses/DigitalPressRefineSpotColorsWizard.h"
#include "DigitalPresses/RSCChooseVariationsPage.h"
#include "DigitalPresses/RSCMeasureSampleSummaryPage.h"
#include "DigitalPresses/RSCOpenWizard.h"
#include "DigitalPresses/RSCQuitLater.h"
#include "DigitalPresses/RSCPrintVariationsPage.h"
#include "DigitalPresses/RSCRefineSpotColorsModel.h"
#include "DigitalPresses/RSCRefineVisuallySummaryPage.h"
#include "DigitalPresses/RSCSelectBestVariationPage.h"
#include "DigitalPresses/RSCSelectRefiningMethodPage.h"
#include "DigitalPresses/RSCSpotConversions.h"
#include "DigitalPresses/RSCSummaryPage.h"
#include "DigitalPresses/RSCVariationsChart.h"
#include "DigitalPresses/tests/RefineWizardFixture.h"
#include "Widgets/tests/EventLoop.h"

#include "AppServices/Progress.h"
#include "Imported/HueMeasureUiShared/Meter.h"
#include "IncompleteWork/IncompleteWorkModel.h"
#include "IncompleteWork/RefineSpotColorsRecord.h"
#include "Models/VariationChartSettings.h"
#include "Models/DigitalPressCalibrationModel.h"
#include "Models/DigitalPressModel.h"
#include "Models/InkModel.h"
#include "Models/StrategyModel.h"
#include "Preferences/SpectroPreferences.h"
#include "View/ColorObjectListView.h"
#include "View/MeasureSampleDialog.h"
#include "View/TranslatedTexts.h"
#include "WizardParts/InkRefinementModel.h"
#include "WizardParts/InksRefinement.h"

#include <QAbstractButton>
#include <QApplication>
#include <QMessageBox>
#include <QPushButton>
#include <QRadioButton>
#include <QTimer>

#include <gtest/gtest.h>

#include <typeinfo>

namespace {

using namespace PressSessionsTest;

// Runs a wizard for two spot colours from its refining-method page on. The tests move with next(),
// back() and the wizard's own buttons. Modal dialogs block those calls, so they are answered by
// timers started beforehand.
class RSCMethodsThroughTheWizardTest : public RefineWizardTest
{
protected:
    void SetUp() override
    {
        // Calls SessionTest directly, so any set-up of RefineWizardTest's own is passed over; the
        // wizard is made on the next line.
        SessionTest::SetUp();
        // A fatal failure inside the helper only leaves the helper. The macro stops SetUp() too,
        // before wizard is used.
        ASSERT_NO_FATAL_FAILURE(makeWizardForTwoSpotColors());
        // The start page takes effect on restart(), which puts the wizard on page 2 without going
        // through earlier pages.
        wizard->setStartId(2);
        wizard->restart();
        processEventsFor(30);
        ASSERT_EQ(wizard->currentId(), 2);
        methodPage = dynamic_cast<RSCSelectRefiningMethodPage*>(wizard->currentPage());
        ASSERT_TRUE(methodPage);
    }
    // Null when the current page is of another type, which the visual cycle uses to tell its pages
    // apart.
    template <class Page>
    Page* current() const
    {
        return dynamic_cast<Page*>(wizard->currentPage());
    }
    // The press prints every spot colour with its previous values, so that
    // the simulated instrument has the samples to read.
    void printPreviousValues() const
    {
        std::vector<std::vector<double>> sets;
        for (const auto& ink : inks) {
            const auto conversion = data->inkData(ink);
            ASSERT_TRUE(conversion) << ink->name();
            // Set 1 holds the previous values and set 2 the new ones, which a method chooses or
            // proposes.
            sets.push_back(conversion->solidModel()->values(1).values);
        }
        printOnPress(data->pressConfiguration()->pressId(), sets);
    }
    // Chooses the printed-sample method and goes on: the press prints the
    // previous values, and each sample dialog that opens is answered with
    // its simulated instrument's reading. The number of dialogs answered.
    int measureTheSamplesBySimulation()
    {
        // The preference is shared beyond this test, so its value is kept and put back at the end.
        const bool savedDummy = SpectroPreferences::instance()->useDummySpectro();
        SpectroPreferences::instance()->setUseDummySpectro(true);
        // Reports the instrument as ready without asking a real one. The empty function set after
        // the measurement takes this answer away again.
        MeasureSampleDialog::setSpectroReadyCheck([](QWidget*, int, bool) { return true; });
        int dialogs = 0;
        // The sample dialogs are modal and open during the move to the next page, so they can only
        // be answered from a timer running in their event loops.
        QTimer answer;
        answer.setInterval(20);
        QObject::connect(&answer, &QTimer::timeout, [&] {
            auto* dialog = dynamic_cast<MeasureSampleDialog*>(QApplication::activeModalWidget());
            // The timer fires every 20 ms while a dialog may stay open. The property marks a
            // dialog as answered, so it is clicked and counted once.
            if (dialog && dialog->simulateButton() && dialog->isVisible() && !dialog->property("answered").toBool()) {
                dialog->setProperty("answered", true);
                ++dialogs;
                dialog->simulateButton()->click();
            } else if (dialog && dialog->isVisible() && dialog->property("answered").toBool()
                       && !dialog->okButton()->isEnabled()) {
                ADD_FAILURE() << "no simulated reading";
                dialog->reject(); // the test must not hang
            }
        });
        answer.start();
        // Printing comes before next(), because the dialogs that next() opens read these samples.
        printPreviousValues();
        methodPage->methodButton(MeasureSample)->setChecked(true);
        wizard->next();
        processEventsFor(30);
        answer.stop();
        MeasureSampleDialog::setSpectroReadyCheck({});
        SpectroPreferences::instance()->setUseDummySpectro(savedDummy);
        Measure::finalize();
        return dialogs;
    }
    // Exception values of the strategy, fractions, one per output ink.
    std::vector<double> exceptionOf(const InkModelPtr& ink) const
    {
        // A negative index means that the ink has no exception. The empty result then fails the
        // size checks of the callers.
        const int index = strategy->exceptionInkIndex(ink);
        if (index < 0)
            return {};
        // The vector gets its full size first, because exceptionValues() writes straight into its
        // memory.
        std::vector<double> values(std::size_t(strategy->exceptionValueCount()), 0.0);
        strategy->exceptionValues(index, values.data(), nullptr);
        return values;
    }

    RSCSelectRefiningMethodPage* methodPage = nullptr;
};

TEST_F(RSCMethodsThroughTheWizardTest, BothSampleAndVisualMethodsCanBeChosen)
{
    // clang-format off
    const struct { int method; int nextId; } cases[] = {
        {Visual, 4}, {MeasureSample, 214}, {Automatic, -2}, {Manual, 3},
    };
    // clang-format on
    for (const auto& c : cases) {
        QRadioButton* button = methodPage->methodButton(c.method);
        EXPECT_TRUE(button->isEnabled()) << c.method;
        button->setChecked(true);
        // The -2 is a mark of this table: for Automatic only the button is checked, not the page
        // that follows.
        if (c.nextId != -2)
            EXPECT_EQ(methodPage->nextId(), c.nextId) << c.method;
    }
}

TEST_F(RSCMethodsThroughTheWizardTest, VisualCycleRunsFromTheVariationsToTheStrategy)
{
    methodPage->methodButton(Visual)->setChecked(true);
    wizard->next();
    processEventsFor(30);
    // Two pages per spot colour and one for printing, counted from page 4: 4 to 8 for two colours.
    EXPECT_EQ(methodPage->lastVariationPageId(), 8);
    // Two spot colours: choose 4, 5; print 6; best 7, 8; then the summary.
    // clang-format off
    const struct { int id; const std::type_info& type; int index; } chain[] = {
        {4, typeid(RSCChooseVariationsPage), 0},
        {5, typeid(RSCChooseVariationsPage), 1},
        {6, typeid(RSCPrintVariationsPage), 2},
        {7, typeid(RSCSelectBestVariationPage), 0},
        {8, typeid(RSCSelectBestVariationPage), 1},
        {108, typeid(RSCRefineVisuallySummaryPage), 2},
    };
    // clang-format on
    std::vector<std::vector<double>> chosen;
    for (const auto& step : chain) {
        ASSERT_EQ(wizard->currentId(), step.id);
        QWizardPage* shown = wizard->currentPage();
        // Compares the exact class of the page; a dynamic_cast would also accept a derived one.
        ASSERT_EQ(typeid(*shown), step.type) << step.id;
        // The index counts through the colours twice: 0 and 1 while choosing, then 2, one past the
        // last, on the print page. It starts again at 0 for the best patches and ends at 2 on the
        // summary.
        EXPECT_EQ(data->currentSpotColorIndex(), step.index) << step.id;
        if (auto* choose = current<RSCChooseVariationsPage>()) {
            ASSERT_TRUE(choose->chart()) << step.id;
            EXPECT_FALSE(choose->chart()->shownPages().empty()) << step.id;
            // The stage tells where in the cycle a quit would be saved: 0 while choosing
            // variations, 1 on the print page, 2 while picking the best patch.
            EXPECT_EQ(wizard->quitLaterStage(), 0);
        } else if (auto* print = current<RSCPrintVariationsPage>()) {
            ASSERT_TRUE(print->combinedChart());
            EXPECT_EQ(print->combinedChart()->parts.size(), 2u);
            EXPECT_EQ(wizard->quitLaterStage(), 1);
            Progress progress;
            std::string error;
            print->printCharts(&progress, error);
            EXPECT_TRUE(error.empty()) << error;
            std::size_t handedOver = 0;
            // Counts the PDF files anywhere below the hot folder. The comparison needs the folder
            // to hold none before printCharts() runs.
            for (const auto& entry :
                 fs::recursive_directory_iterator(data->pressConfiguration()->press()->hotfolderPath()))
                handedOver += entry.path().extension() == ".pdf" ? 1 : 0;
            EXPECT_EQ(handedOver, print->combinedChart()->outputFileNames.size());
        } else if (auto* best = current<RSCSelectBestVariationPage>()) {
            EXPECT_EQ(wizard->quitLaterStage(), 2);
            // The user clicks a patch: a little more of the first channels.
            const auto solid = data->inkData(inks[std::size_t(step.index)])->solidModel();
            // A click delivers values for chart channels, not for all outputs, so the previous
            // values are first brought into that form.
            std::vector<double> clicked = chartChannelValues(solid->values(1).values, solid->freeChannels());
            for (double& v : clicked)
                v = std::min(1.0, v + 0.02);
            best->onVariationSelected(clicked);
            // Pages 7 and 8 come in the order of inks, so chosen[k] belongs to inks[k] in the
            // comparison at the end.
            chosen.push_back(solid->values(2).values);
            EXPECT_NE(solid->values(2).values, solid->values(1).values);
        }
        // The chain ends on page 108, which is left by the Finish button and not by next().
        if (step.id != 108) {
            wizard->next();
            // Pages hear that they are shown once the wizard has settled.
            processEventsFor(30);
        }
    }
    auto* summary = current<RSCRefineVisuallySummaryPage>();
    ASSERT_TRUE(summary);
    EXPECT_EQ(summary->listModel()->size(), 2);
    ASSERT_TRUE(wizard->finishButton());
    // Finish does not close the wizard here but leads to page 215. That page writes the accepted
    // values into the strategy and sets the result when it is initialised.
    wizard->finishButton()->click();
    ASSERT_EQ(wizard->currentId(), 215);
    EXPECT_EQ(data->cycle(), 1);
    for (std::size_t k = 0; k < inks.size(); ++k) {
        const auto written = exceptionOf(inks[k]);
        // The loop below runs over the chosen values, so the exception must have at least as many.
        ASSERT_GE(written.size(), chosen[k].size()) << k;
        for (std::size_t c = 0; c < chosen[k].size(); ++c)
            EXPECT_NEAR(written[c], chosen[k][c], 1e-3) << k << " " << c;
    }
    EXPECT_EQ(wizard->result(), int(QDialog::Accepted));
}

TEST_F(RSCMethodsThroughTheWizardTest, QuittingOnAVariationsPageSavesTheVisualTaskAtItsStage)
{
    methodPage->methodButton(Visual)->setChecked(true);
    wizard->next();
    processEventsFor(30);
    // One more step, from page 4 to page 5, so that the saved index is 1 and differs from a start
    // at the first colour.
    wizard->next();
    processEventsFor(30);
    ASSERT_EQ(wizard->currentId(), 5);
    ASSERT_EQ(wizard->quitLaterStage(), 0);
    QTimer answer;
    QObject::connect(&answer, &QTimer::timeout, [] {
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        // The timer may fire before the question is on screen; the next tick tries again.
        if (!box || !box->isVisible())
            return;
        for (QAbstractButton* b : box->buttons())
            if (b->text() == translateToQString("SAVE AND QUIT"))
                return b->click();
    });
    answer.start(5);
    // Blocks until the timer has answered the question, so the wizard's result can be read right
    // after it.
    wizard->quitLaterButton()->click();
    answer.stop();
    EXPECT_EQ(wizard->result(), int(QDialog::Rejected));
    const auto record = incompleteWorkModel()->findRefineSpotColorsRecord(data->pressConfiguration());
    ASSERT_TRUE(record);
    EXPECT_EQ(record->type(), int(IncompleteWorkRecord::VisualRefineSpotColorsRecord));
    // PageId holds the quit stage, 0 for choosing variations, and not the wizard's page number 5.
    EXPECT_EQ(record->PageId, 0);
    EXPECT_EQ(record->CurrentSpotColorIndex, 1);
    ASSERT_EQ(record->SpotColors.size(), 2u);
    for (const auto& entry : record->SpotColors) {
        const auto visual = boost::dynamic_pointer_cast<VisualRefineSpotColorRecord>(entry);
        ASSERT_TRUE(visual);
        EXPECT_GT(visual->VariationChartSettings.NumInks, 0) << visual->InkName;
    }
    // The record is kept outside the wizard, so it is removed here to keep it from being offered
    // to a later one.
    incompleteWorkModel()->removeRefineSpotColorsRecord(data->pressConfiguration());
}

TEST_F(RSCMethodsThroughTheWizardTest, ASavedVisualTaskResumesOnTheSpotColourWhereItWasLeft)
{
    methodPage->methodButton(Visual)->setChecked(true);
    wizard->next();
    processEventsFor(30);
    wizard->next();
    processEventsFor(30);
    ASSERT_EQ(wizard->currentId(), 5);
    saveRefineTaskAndQuit(wizard.get());
    ASSERT_EQ(wizard->result(), int(QDialog::Rejected));
    // The first wizard is gone before the second opens, so what the second shows has to come from
    // the saved record.
    wizard.reset();

    DigitalPressRefineSpotColorsWizard resumed(nullptr, configuration("WS-1", 2), nullptr, {});
    int landedOn = -1;
    int index = -1;
    bool choosePage = false;
    QTimer timer;
    // One timer handles both windows in turn: it answers message boxes first, then looks at the
    // resumed wizard and closes it.
    QObject::connect(&timer, &QTimer::timeout, [&] {
        QWidget* modal = QApplication::activeModalWidget();
        if (auto* box = qobject_cast<QMessageBox*>(modal)) {
            for (QAbstractButton* b : box->buttons())
                if (b->text() == translateToQString("RESUME"))
                    return b->click();
            // A box without a Resume button is answered with its first button, so that opening can
            // go on.
            return box->buttons().value(0)->click();
        }
        // Waits until the wizard is the active window, has finished resuming and shows a page.
        // Looking earlier could record a page that is merely passed on the way.
        if (modal == &resumed && !resumed.isResuming() && resumed.currentId() >= 0) {
            landedOn = resumed.currentId();
            index = resumed.wizardData()->currentSpotColorIndex();
            choosePage = dynamic_cast<RSCChooseVariationsPage*>(resumed.currentPage()) != nullptr;
            // Closes the wizard after its state was noted, which lets the opening call below
            // return.
            resumed.done(QDialog::Rejected);
        }
    });
    timer.start(10);
    openRefineSpotColorsWizard(resumed, configuration("WS-1", 2));
    timer.stop();
    // Page 5 is the choosing page of the second colour, the one on which the first wizard was
    // left.
    EXPECT_EQ(landedOn, 5);
    EXPECT_TRUE(choosePage);
    EXPECT_EQ(index, 1);
    incompleteWorkModel()->removeRefineSpotColorsRecord(configuration("WS-1", 2));
}

TEST_F(RSCMethodsThroughTheWizardTest, GoingBackToTheMethodPageBuildsTheVariationPagesAnew)
{
    methodPage->methodButton(Visual)->setChecked(true);
    wizard->next();
    ASSERT_EQ(wizard->currentId(), 4);
    // Kept only to compare addresses. It must not be used as a page after going back, since the
    // pages are built anew.
    QWizardPage* first = wizard->page(4);
    wizard->back();
    ASSERT_EQ(wizard->currentId(), 2);
    wizard->next();
    ASSERT_EQ(wizard->currentId(), 4);
    EXPECT_NE(wizard->page(4), first);
    EXPECT_TRUE(dynamic_cast<RSCChooseVariationsPage*>(wizard->page(4)));
    // Two colours need pages 4 to 8. A page 9 would mean that the new pages were added behind the
    // old ones.
    EXPECT_FALSE(wizard->page(9));
}

TEST_F(RSCMethodsThroughTheWizardTest, MeasureSampleCycleMeasuresEverySpotColourAndReachesItsSummary)
{
    const int dialogs = measureTheSamplesBySimulation();

    // One sample dialog for each of the two spot colours.
    EXPECT_EQ(dialogs, 2);
    ASSERT_EQ(wizard->currentId(), 214);
    EXPECT_EQ(data->refiningMethod(), MeasureSample);
    // The dialogs went through both colours, and the index stands at the first again on the
    // summary.
    EXPECT_EQ(data->currentSpotColorIndex(), 0);
    auto* summary = current<RSCMeasureSampleSummaryPage>();
    ASSERT_TRUE(summary);
    EXPECT_EQ(wizard->quitLaterStage(), 1);
    for (const auto& ink : inks) {
        const auto solid = data->inkData(ink)->solidModel();
        EXPECT_FALSE(solid->sampleLab().unset) << ink->name();
        EXPECT_FALSE(solid->values(2).unset) << ink->name();
    }
    // The proposals are copied before Finish is clicked, so the strategy is compared with what the
    // summary offered.
    std::vector<std::vector<double>> proposed;
    for (const auto& ink : inks)
        proposed.push_back(data->inkData(ink)->solidModel()->values(2).values);
    wizard->finishButton()->click();
    ASSERT_EQ(wizard->currentId(), 215);
    for (std::size_t k = 0; k < inks.size(); ++k) {
        // Option 2 says that the new values, set 2, were accepted, not the previous ones in set 1.
        EXPECT_EQ(data->inkData(inks[k])->solidModel()->conversionOption(), 2) << k;
        const auto written = exceptionOf(inks[k]);
        ASSERT_GE(written.size(), proposed[k].size()) << k;
        for (std::size_t c = 0; c < proposed[k].size(); ++c)
            EXPECT_NEAR(written[c], proposed[k][c], 1e-3) << k << " " << c;
    }
}

} // namespace

namespace {

TEST_F(RSCMethodsThroughTheWizardTest, ASavedMeasureSampleTaskResumesOnItsSummaryWithTheSamples)
{
    measureTheSamplesBySimulation();
    ASSERT_EQ(wizard->currentId(), 214);
    ASSERT_EQ(wizard->quitLaterStage(), 1);
    // The resumed wizard is asked for Leaf by name, so the comparison rests on Leaf being the
    // second of inks.
    const std::vector<double> proposed = data->inkData(inks[1])->solidModel()->values(2).values;
    saveRefineTaskAndQuit(wizard.get());
    ASSERT_EQ(wizard->result(), int(QDialog::Rejected));
    wizard.reset();

    DigitalPressRefineSpotColorsWizard resumed(nullptr, configuration("WS-1", 2), nullptr, {});
    int landedOn = -1;
    std::vector<double> shown;
    bool sampleKept = false;
    QTimer timer;
    QObject::connect(&timer, &QTimer::timeout, [&] {
        QWidget* modal = QApplication::activeModalWidget();
        if (auto* box = qobject_cast<QMessageBox*>(modal)) {
            for (QAbstractButton* b : box->buttons())
                if (b->text() == translateToQString("RESUME"))
                    return b->click();
            return box->buttons().value(0)->click();
        }
        if (modal == &resumed && !resumed.isResuming() && resumed.currentId() >= 0) {
            landedOn = resumed.currentId();
            // The resumed wizard has data of its own, so the ink is looked up there, and its
            // values are copied before done() ends the wizard.
            if (const auto item = resumed.wizardData()->inkData(findInk("Spot", "Leaf"))) {
                shown = item->solidModel()->values(2).values;
                sampleKept = !item->solidModel()->sampleLab().unset;
            }
            resumed.done(QDialog::Rejected);
        }
    });
    timer.start(10);
    openRefineSpotColorsWizard(resumed, configuration("WS-1", 2));
    timer.stop();
    EXPECT_EQ(landedOn, int(DigitalPressRefineSpotColorsWizard::MeasureSampleSummaryPageId));
    // If the timer never saw the resumed page, shown is still empty and the test stops here
    // instead of comparing nothing.
    ASSERT_EQ(shown.size(), proposed.size());
    for (std::size_t c = 0; c < shown.size(); ++c)
        EXPECT_NEAR(shown[c], proposed[c], 1e-6) << c;
    EXPECT_TRUE(sampleKept);
    incompleteWorkModel()->removeRefineSpotColorsRecord(configuration("WS-1", 2));
}

} // namespace
