/*
 * Runs the printed-sample way of refining spot colours against a simulated press and a simulated
 * instrument, from one measurement up to the wizard page that sums up a cycle. The fixture builds
 * a wizard with two spot inks, and its model holds three sets of values per ink: original (0),
 * previous (1) and proposed (2). A test prints patches, queues an action for the modal dialog,
 * then makes the blocking call and checks the sample and the proposed values. The page tests start
 * the wizard directly at page 214 and drive its buttons. The action has to be queued before the
 * blocking call, because that call returns once the dialog is closed.
 */
#include "DigitalPresses/RSCMeasureSampleSummaryPage.h"

#include "DigitalPresses/DigitalPressRefineSpotColorsWizard.h"
#include "DigitalPresses/RSCRefineSpotColorsModel.h"
#include "DigitalPresses/RSCSelectRefiningMethodPage.h"
#include "DigitalPresses/RSCSpotConversions.h"
#include "DigitalPresses/RSCSpotConversionsSummaryWidget.h"
#include "DigitalPresses/RSCPageSupport.h"
#include "DigitalPresses/tests/PressSessionFixture.h"
#include "Widgets/tests/EventLoop.h"

#include "AppServices/ProcessHandles.h"
#include "Imported/HueCoreShared/InkSets.h"
#include "Imported/HueCoreShared/Library.h"
#include "Imported/HueDfeLinkShared/FrontEnd.h"
#include "Imported/HueMeasureUiShared/MeasureController.h"
#include "Imported/HueMeasureUiShared/Meter.h"
#include "Imported/PrintWorld/PrintingModel.h"
#include "IncompleteWork/RefineSpotColorsRecord.h"
#include "Models/ColorLibraryContext.h"
#include "Models/DigitalPressCalibrationModel.h"
#include "Models/InkModel.h"
#include "Models/tests/ColourSettingsFixture.h"
#include "Models/StrategyModel.h"
#include "Preferences/SpectroPreferences.h"
#include "View/ColorObjectListView.h"
#include "View/MeasureSampleDialog.h"
#include "View/TranslatedTexts.h"
#include "View/tests/EnglishTexts.h"
#include "View/tests/ShownWhole.h"
#include "Widgets/Style.h"
#include "WizardParts/InkRefinementModel.h"
#include "WizardParts/InksRefinement.h"

#include <boost/make_shared.hpp>

#include <QAbstractButton>
#include <QApplication>
#include <QImage>
#include <QLabel>
#include <QPushButton>
#include <QTimer>

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>
#include <functional>

namespace {

using namespace PressSessionsTest;

QString trKey(const char* key) { return translateToQString(key); }

// Acts on the sample dialog once it runs; a dialog that is not there is
// closed so that the test cannot hang.
void whenSampleDialogRuns(const std::function<void(MeasureSampleDialog*)>& act)
{
    // The zero timer fires once an event loop runs, which is the loop of the modal dialog the
    // caller opens next. The lambda holds its own copy of act, but whatever act captured by
    // reference has to live until the dialog has closed.
    QTimer::singleShot(0, [act] {
        auto* dialog = dynamic_cast<MeasureSampleDialog*>(QApplication::activeModalWidget());
        if (!dialog) {
            ADD_FAILURE() << "no sample dialog";
            // Another kind of dialog may have come up instead. Rejecting it ends its loop, so the
            // blocked call returns and the recorded failure gets reported.
            if (auto* other = dynamic_cast<QDialog*>(QApplication::activeModalWidget()))
                other->reject();
            return;
        }
        act(dialog);
    });
}

void simulateSample(MeasureSampleDialog* dialog)
{
    // A failed ASSERT leaves this helper alone, not the test that called it, so callers still have
    // to cope with a dialog that took no reading.
    ASSERT_TRUE(dialog->simulateButton());
    dialog->simulateButton()->click();
}

// The simulated instrument reads a sample the press printed; a reading it
// cannot take closes the dialog so that the test cannot hang.
void simulatePrintedSample(MeasureSampleDialog* dialog)
{
    simulateSample(dialog);
    // A reading normally accepts and hides the dialog at once. A dialog that is still visible with
    // OK enabled has its reading and waits for confirmation; visible with OK disabled means that
    // nothing was read.
    if (dialog->isVisible() && !dialog->okButton()->isEnabled()) {
        ADD_FAILURE() << "no simulated reading";
        dialog->reject();
    }
}

// Sets up two spot inks without stored exceptions, the wizard that refines them and its data
// model. The instrument preference and the ready check outlive a test, so TearDown puts both back.
class MeasureSampleTest : public SessionTest
{
protected:
    void SetUp() override
    {
        SessionTest::SetUp();
        // The preference belongs to a shared instance, so the old setting is kept for TearDown
        // instead of being assumed to be off.
        m_savedDummy = SpectroPreferences::instance()->useDummySpectro();
        SpectroPreferences::instance()->setUseDummySpectro(true);
        // Reports the instrument as ready without any connection, so the dialog opens straight
        // away. Single tests install another check where readiness matters.
        MeasureSampleDialog::setSpectroReadyCheck([](QWidget*, int, bool) { return true; });
        strategy = findStrategyByName("Offset to Proof");
        ASSERT_TRUE(strategy);
        inks = {findInk("Spot", "Deep Red"), findInk("Spot", "Leaf")};
        // A fatal failure here skips the test body but not TearDown, which therefore has to work
        // with a wizard that was never made.
        ASSERT_TRUE(inks[0] && inks[1]);
        // A stored exception would replace the strategy's own conversion of the ink, and with it
        // the starting values computed below. A negative index means that the ink has none.
        for (const auto& ink : inks)
            if (const int index = strategy->exceptionInkIndex(ink); index >= 0)
                strategy->removeException(index);
        wizard =
            std::make_unique<DigitalPressRefineSpotColorsWizard>(nullptr, configuration("WS-1", 2), strategy, inks);
        // The pages have to exist before page(214) is looked up further down.
        wizard->setUpRefineSpotColorsPages();
        data = wizard->wizardData();
        for (const auto& ink : inks) {
            // The starting values are the strategy's conversion into the inks for multicolour.
            // They seed the refinement model, and the tests read them back as values(0) and
            // values(1).
            std::vector<double> values;
            strategy->convertSpotColor(ink, strategy->inksForMC(), values, nullptr);
            data->setInkData(ink, boost::make_shared<InkRefinementModel>(data.get(), ink, values));
        }
        data->setCycleSpotColors(inks);
        // The press prints as the front end knows it, as in the program,
        // where every path that prints on it has it join the world first.
        ASSERT_TRUE(data->pressJoinsPrintWorld());
        page = dynamic_cast<RSCMeasureSampleSummaryPage*>(wizard->page(214));
        ASSERT_TRUE(page);
    }
    void TearDown() override
    {
        // The wizard goes first, while the preference and the instrument set up for it are still
        // in place. The page pointer dangles from here on.
        wizard.reset();
        MeasureSampleDialog::setSpectroReadyCheck({});
        SpectroPreferences::instance()->setUseDummySpectro(m_savedDummy);
        Measure::finalize();
        SessionTest::TearDown();
    }
    boost::shared_ptr<InkRefinementModel> conversion(int index) const
    {
        // The index follows the order of inks: 0 is Deep Red, 1 is Leaf.
        return data->inkData(inks[std::size_t(index)]);
    }
    std::array<double, 3> labOf(const std::vector<double>& values) const
    {
        // The zeros are a defined start for the call to fill. No ink is named, so the colour comes
        // from the values alone; the widget test passes the ink as well.
        std::array<double, 3> lab{0.0, 0.0, 0.0};
        strategy->exceptionLab(values, lab.data(), nullptr);
        return lab;
    }
    // How far the strategy predicts the values from a colour.
    double predictedFrom(const std::vector<double>& values, const double lab[3]) const
    {
        // Plain distance in Lab, which is the CIE76 delta E. A prediction that is off by 3 in L
        // and 4 in a gives 5.
        const auto predicted = labOf(values);
        return std::hypot(predicted[0] - lab[0], predicted[1] - lab[1], predicted[2] - lab[2]);
    }
    // The press prints both spot colours with their previous values.
    printworld::PrintedSheet printPreviousValues() const
    {
        // The order of the patches matters: the first is read back as "S1", so "S1" belongs to
        // conversion(0) and "S2" to conversion(1).
        return printOnPress(data->pressConfiguration()->pressId(), {conversion(0)->solidModel()->values(1).values,
                                                                    conversion(1)->solidModel()->values(1).values});
    }
    // The widget shows one spot colour at a time. After startHere() the tests treat it as the view
    // of conversion(0).
    RSCSpotConversionWidget* conversionWidget() const { return page->summaryWidget()->conversionWidget(); }
    template <class T>
    T* child(const char* name) const
    {
        // Widgets are found by object name, and a missing name or a wrong type gives null.
        // Renaming one in the widget therefore breaks the tests that ask for it.
        return conversionWidget()->findChild<T*>(QString::fromLatin1(name));
    }
    // The panel that is shown or hidden sits two levels above the swatch. Another container put
    // between them would make this return the wrong widget.
    QWidget* samplePanel() const { return child<QWidget>("SAMPLE SWATCH")->parentWidget()->parentWidget(); }
    QPushButton* measureButton() const { return child<QPushButton>("REMEASURE SAMPLE"); }
    void startHere()
    {
        // restart() enters the start page as a forward step, so page 214 gets initialised without
        // the pages before it being walked through. Events are then processed for a moment to let
        // queued work finish.
        wizard->setStartId(214);
        wizard->restart();
        processEventsFor(30);
        ASSERT_EQ(wizard->currentId(), 214);
    }

    bool m_savedDummy = false;
    StrategyModelPtr strategy;
    std::vector<InkModelPtr> inks;
    // Owns the pages, so it has to outlive each use of the page pointer.
    std::unique_ptr<DigitalPressRefineSpotColorsWizard> wizard;
    // Shared with the wizard. Changes the tests make through it are the ones the pages see.
    boost::shared_ptr<RSCRefineSpotColorsModel> data;
    RSCMeasureSampleSummaryPage* page = nullptr;
};

TEST_F(MeasureSampleTest, AMeasuredSampleCorrectsThePreviousValues)
{
    // Has to stay in scope while the dialog is open, because the check for texts shown whole
    // depends on the length of the real texts.
    const TextLayout::EnglishTexts english(ZQ_SOURCE_DIR "/../ChromacoreAssistant/Resources");
    const auto item = conversion(0);
    const std::vector<double> previous = item->solidModel()->values(1).values;
    const auto predicted = labOf(previous);
    // Printed before the dialog opens, so that the reading has a known patch to be compared with.
    printworld::PrintedSheet sheet = printPreviousValues();
    const printworld::Lab printed = printworld::World().measure(sheet, "S1");
    QString instruction;
    // The reading accepts the dialog at once: the user reads it as opened.
    QStringList notShownWhole;
    // Everything about the dialog is read inside the callback, since the accepted dialog is gone
    // by the time the measuring call returns.
    whenSampleDialogRuns([&](MeasureSampleDialog* dialog) {
        instruction = dialog->instructionLabel()->text();
        // Lets pending layout and paint events run first; otherwise the check would look at sizes
        // that are not final.
        QCoreApplication::processEvents();
        notShownWhole = ShownWhole::faultsOf(dialog);
        EXPECT_EQ(dialog->windowModality(), Qt::WindowModal);
        EXPECT_TRUE(dialog->quitLaterButton());
        simulatePrintedSample(dialog);
    });
    // The result is 0 when a sample was taken, 1 when there is none because the dialog was closed
    // or the instrument was not ready, and 2 when the user quits for later. The last argument
    // decides whether the dialog has a button for quitting.
    ASSERT_EQ(measureSpotColorSample(wizard.get(), item, true), 0);
    EXPECT_NE(instruction.indexOf(QString::fromStdString(inks[0]->name())), -1) << instruction.toStdString();
    EXPECT_TRUE(notShownWhole.isEmpty()) << notShownWhole.join("; ").toStdString();

    // The simulated instrument reads the patch the press printed with the
    // previous values, not the reference the dialog was given.
    const ColorValues& sample = item->solidModel()->sampleLab();
    EXPECT_FALSE(sample.unset);
    ASSERT_EQ(sample.values.size(), 3u);
    const double read[3] = {printed.L, printed.a, printed.b};
    for (int c = 0; c < 3; ++c)
        EXPECT_NEAR(sample.values[std::size_t(c)], read[c], 1e-3) << c;
    // New values aim off the prediction by what the sample misses of the
    // spot colour, stepping from the previous values: they keep their
    // separation, closer to them than a fresh conversion of the aim.
    double reference[3] = {0.0, 0.0, 0.0};
    ASSERT_TRUE(strategy->referenceLab(inks[0], reference));
    // The aim moves by the error that was seen. With a predicted L of 50, a wanted L of 52 and a
    // sample of 49, the target is 50 + 52 - 49 = 53: the press came out 3 too dark, so the
    // strategy is asked for 3 more than it predicted before.
    double target[3];
    for (int c = 0; c < 3; ++c)
        target[c] = predicted[std::size_t(c)] + reference[c] - sample.values[std::size_t(c)];
    std::vector<double> fresh;
    strategy->convertLabColor(target, strategy->inksForMC(), fresh);
    // The conversion may give fewer values than the recipe has. Padding with zeros keeps the
    // comparison per ink below within bounds.
    fresh.resize(previous.size(), 0.0);
    const std::vector<double> refined = item->solidModel()->values(2).values;
    ASSERT_EQ(refined.size(), previous.size());
    EXPECT_FALSE(item->solidModel()->values(2).unset);
    // The refinement must not end farther from the aim than where it started, and may trail a
    // conversion from scratch by no more than 0.05.
    EXPECT_LE(predictedFrom(refined, target), predictedFrom(previous, target));
    EXPECT_LE(predictedFrom(refined, target), predictedFrom(fresh, target) + 0.05)
        << predictedFrom(refined, target) << " " << predictedFrom(fresh, target) << " "
        << predictedFrom(previous, target);
    // Sums of ink movement. Both recipes come near the aim, so the smaller sum shows that the
    // refinement kept the separation instead of making a new one.
    double moved = 0.0, reseparated = 0.0;
    for (std::size_t i = 0; i < previous.size(); ++i) {
        moved += std::fabs(refined[i] - previous[i]);
        reseparated += std::fabs(fresh[i] - previous[i]);
    }
    EXPECT_LE(moved, reseparated);
    EXPECT_EQ(item->solidModel()->values(1).values, previous) << "previous values change only on leaving forward";
}

TEST(SpotSampleReference, IsShiftedAndLimited)
{
    // The rows show a shift of +1.3, -1.6 and +1.1, followed by limits of 0 to 100 for L and -128
    // to 127 for a and b. An L of 99.5 becomes 100.8 and is cut to 100; an a of -127 becomes
    // -128.6 and is cut to -128; a b of 126.5 becomes 127.6 and is cut to 127. Limiting before the
    // shift would give other results.
    struct Case
    {
        double l, a, b;
        std::array<double, 3> expected;
    };
    // clang-format off
    const Case cases[] = {
        {50.0,    10.0,  -20.0, {51.3,     8.4,  -18.9}},
        {99.5,     0.0,    0.0, {100.0,   -1.6,    1.1}},
        {-2.0,  -127.0,  126.5, {0.0,   -128.0,  127.0}},
        {20.0,   130.0, -130.0, {21.3,   127.0, -128.0}},
    };
    // clang-format on
    for (const Case& c : cases) {
        const std::array<double, 3> ref = spotSampleReferenceOf(c.l, c.a, c.b);
        for (std::size_t i = 0; i < 3; ++i)
            EXPECT_NEAR(ref[i], c.expected[i], 1e-9) << c.l << ' ' << c.a << ' ' << c.b;
    }
}

// The dialog's reference is made from the colour the previous values should
// print. In a run on the press the instrument reads the press's print of
// them (see above); outside one nothing was printed and it reads blank
// paper, never the reference.
TEST_F(MeasureSampleTest, TheDialogHasThePreviousValuesReferenceAndOutsideARunReadsPaper)
{
    const auto item = conversion(0);
    const auto predicted = labOf(item->solidModel()->values(1).values);
    const std::array<double, 3> reference = spotSampleReferenceOf(predicted[0], predicted[1], predicted[2]);
    // The parent tells the two situations apart: the wizard stands for a run on its press, null
    // for none. The casts give both entries one type, which the braced list needs.
    for (QWidget* parent : {static_cast<QWidget*>(wizard.get()), static_cast<QWidget*>(nullptr)}) {
        SCOPED_TRACE(parent ? "in the run" : "outside a run");
        std::array<double, 3> given{};
        whenSampleDialogRuns([&](MeasureSampleDialog* dialog) {
            given = dialog->referenceValues();
            simulatePrintedSample(dialog);
        });
        ASSERT_EQ(measureSpotColorSample(parent, item, false), 0);
        // Exact equality is meant here: both sides come from the same function and the same
        // prediction, so there is no rounding to allow for.
        EXPECT_EQ(given, reference);
        const ColorValues& sample = item->solidModel()->sampleLab();
        ASSERT_EQ(sample.values.size(), 3u);
        // Unless a limit cuts it, the shift alone puts the reference about 2.3 away from the
        // prediction, the length of (1.3, -1.6, 1.1). A reading of the real print therefore clears
        // 0.5, while a reading that echoes the reference gives 0.
        const double off = std::hypot(sample.values[0] - reference[0], sample.values[1] - reference[1],
                                      sample.values[2] - reference[2]);
        EXPECT_GT(off, 0.5) << "the press's print or paper, not the reference";
        if (!parent)
            EXPECT_LT(std::hypot(sample.values[0] - 95.0, sample.values[1], sample.values[2] + 2.0), 0.5);
    }
}

// A later cycle starts from the values the one before refined: its sample is
// corrected towards the spot colour's own colour (the prediction of its
// original values), not towards the aim of the cycle before.
TEST_F(MeasureSampleTest, ALaterCycleAimsAtTheSpotColourNotAtTheCycleBefore)
{
    const auto item = conversion(0);
    const auto solid = item->solidModel();
    const std::vector<double> original = solid->values(0).values;
    std::vector<double> moved = original;
    // Scaling every ink to 80 percent stands in for an earlier cycle that left the original
    // recipe, so that values(0) and values(1) differ.
    for (double& v : moved)
        v *= 0.8;
    // Setting the current values fills slot 2 and applying them copies slot 2 into slot 1, as
    // leaving the page forward does. The Lab passed along is marked unset: no measurement came
    // with these values.
    solid->setCurrentValues(ColorValues{moved, false});
    solid->applyCurrentValues(2, ColorValues{{0.0, 0.0, 0.0}, true});
    ASSERT_EQ(solid->values(1).values, moved);
    std::array<double, 3> wanted{};
    ASSERT_TRUE(strategy->referenceLab(inks[0], wanted.data()));
    const auto predicted = labOf(moved);
    // Has to come after the values were applied, because the sheet is printed from slot 1.
    printPreviousValues();
    whenSampleDialogRuns(simulatePrintedSample);
    ASSERT_EQ(measureSpotColorSample(wizard.get(), item, true), 0);
    const ColorValues& sample = solid->sampleLab();
    ASSERT_FALSE(sample.unset);
    ASSERT_EQ(sample.values.size(), 3u);
    // The target aims at the spot colour, chasing at the prediction of the previous values. With
    // predicted 60, wanted 50 and sample 58 they are 60 + 50 - 58 = 52 and 120 - 58 = 62. The
    // sample cancels out of their difference, which is wanted minus predicted.
    double target[3];
    double chasing[3];
    for (std::size_t c = 0; c < 3; ++c) {
        target[c] = predicted[c] + wanted[c] - sample.values[c];
        chasing[c] = 2.0 * predicted[c] - sample.values[c];
    }
    const std::vector<double> refined = solid->values(2).values;
    ASSERT_EQ(refined.size(), moved.size());
    EXPECT_LT(predictedFrom(refined, target), 0.5);
    EXPECT_LT(predictedFrom(refined, target), predictedFrom(refined, chasing));
    // The two aims lie apart: the case tells them from each other.
    EXPECT_GT(std::hypot(target[0] - chasing[0], target[1] - chasing[1], target[2] - chasing[2]), 2.0);
}

// One recipe printed on a test chart among variations a fraction of a
// percent apart, as the automatic method prints it: the printed-sample
// method reads the patch of that recipe, as the chart's measuring reads it,
// and so both methods agree on it within the instrument's noise.
TEST_F(MeasureSampleTest, BothMethodsReadOnePrintedRecipeAlike)
{
    const auto item = conversion(0);
    const std::vector<double> previous = item->solidModel()->values(1).values;
    // The unchanged recipe goes first so that it is patch "S1"; the variations follow it.
    std::vector<std::vector<double>> chart{previous};
    // Each ink above one percent adds two patches, so a recipe with two such inks gives 1 + 2 * 2
    // = 5. The threshold also keeps the lower variation from going below zero.
    for (std::size_t c = 0; c < previous.size(); ++c)
        if (previous[c] > 0.01)
            for (const double step : {-0.003, 0.003}) {
                std::vector<double> v = previous;
                v[c] += step;
                chart.push_back(v);
            }
    // More than two patches means that at least one ink was varied. Without neighbours on the
    // chart, picking the right patch would prove nothing.
    ASSERT_GT(chart.size(), 2u);
    const printworld::PrintedSheet sheet = printOnPress(data->pressConfiguration()->pressId(), chart);
    double onChart[3] = {0.0, 0.0, 0.0};
    // Reads the patch through the chart, by its name, while the dialog below has to find it by the
    // recipe's values.
    ASSERT_TRUE(Measure::simulatedPatchReading(sheet.chart, "S1", onChart));
    whenSampleDialogRuns(simulatePrintedSample);
    ASSERT_EQ(measureSpotColorSample(wizard.get(), item, false), 0);
    const ColorValues& sample = item->solidModel()->sampleLab();
    ASSERT_EQ(sample.values.size(), 3u);
    const double apart =
        std::hypot(sample.values[0] - onChart[0], sample.values[1] - onChart[1], sample.values[2] - onChart[2]);
    EXPECT_LT(apart, 1e-3) << "sample " << sample.values[0] << " " << sample.values[1] << " " << sample.values[2]
                           << ", chart " << onChart[0] << " " << onChart[1] << " " << onChart[2];
}

// Values the press prints as the spot colour's own colour, found on the
// simulated press by Newton steps over printed patches (each ink moved by
// one percent); true when found within a tenth of a unit of delta E.
bool pressRecipeOnTarget(const std::string& press, std::vector<double>& values, const double reference[3])
{
    const auto distance = [&](const printworld::Lab& lab) {
        return std::hypot(lab.L - reference[0], lab.a - reference[1], lab.b - reference[2]);
    };
    for (int step = 0; step < 12; ++step) {
        std::vector<std::size_t> inks;
        // Patch "S1" is the recipe as it stands, followed by one patch per ink in use. Inks at or
        // near zero are left out, so the search does not bring new inks into the recipe.
        std::vector<std::vector<double>> chart{values};
        for (std::size_t i = 0; i < values.size(); ++i)
            if (values[i] > 0.001) {
                inks.push_back(i);
                std::vector<double> moved = values;
                // Steps down where a step up would pass full coverage: 0.50 is tried at 0.51, but
                // 0.995 at 0.985.
                moved[i] += moved[i] + 0.01 <= 1.0 ? 0.01 : -0.01;
                chart.push_back(moved);
            }
        const printworld::PrintedSheet sheet = printOnPress(press, chart);
        printworld::World world;
        const printworld::Lab now = world.measure(sheet, "S1");
        if (distance(now) < 0.1)
            return true;
        std::vector<std::array<double, 3>> j;
        for (std::size_t k = 0; k < inks.size(); ++k) {
            // Patch names count from 1 and "S1" is the unmoved recipe, so ink k is patch k + 2
            // while its values are chart[k + 1]. For k = 0 that is "S2" and chart[1].
            const printworld::Lab lab = world.measure(sheet, "S" + std::to_string(k + 2));
            // The step keeps its sign, so an ink that was moved down still gives the right slope.
            const double h = chart[k + 1][inks[k]] - values[inks[k]];
            j.push_back({(lab.L - now.L) / h, (lab.a - now.a) / h, (lab.b - now.b) / h});
        }
        // The least change d = J^T (J J^T)^-1 r.
        double m[3][3] = {};
        // J J^T stays 3 by 3 however many inks there are, which is why any number of them can
        // share the correction.
        for (int p = 0; p < 3; ++p)
            for (int q = 0; q < 3; ++q)
                for (const auto& column : j)
                    m[p][q] += column[std::size_t(p)] * column[std::size_t(q)];
        const double det = m[0][0] * (m[1][1] * m[2][2] - m[1][2] * m[2][1])
                           - m[0][1] * (m[1][0] * m[2][2] - m[1][2] * m[2][0])
                           + m[0][2] * (m[1][0] * m[2][1] - m[1][1] * m[2][0]);
        // Fewer than three inks that act independently cannot steer L, a and b, and the matrix has
        // no inverse. Written as a negation, the test also catches a determinant that is not a
        // number.
        if (!(std::fabs(det) > 0.0))
            return false;
        const double r[3] = {reference[0] - now.L, reference[1] - now.a, reference[2] - now.b};
        double y[3] = {};
        for (int p = 0; p < 3; ++p)
            for (int q = 0; q < 3; ++q) {
                // The cyclic indices pick the cofactor with its sign already right, and p and q
                // trade places for the transpose. For p = 0 and q = 1 the term is m[2][1] *
                // m[0][2] - m[2][2] * m[0][1].
                const int p1 = (q + 1) % 3, p2 = (q + 2) % 3, q1 = (p + 1) % 3, q2 = (p + 2) % 3;
                y[p] += (m[p1][q1] * m[p2][q2] - m[p1][q2] * m[p2][q1]) / det * r[q];
            }
        // Applies J^T y to the inks that were varied and keeps each within 0 to 1. What clamping
        // or the press's curvature leaves over is measured and corrected in the next round.
        for (std::size_t k = 0; k < inks.size(); ++k)
            values[inks[k]] = std::clamp(values[inks[k]] + j[k][0] * y[0] + j[k][1] * y[1] + j[k][2] * y[2], 0.0, 1.0);
    }
    return false;
}

// A printed sample corrects the recipe by what it misses of the spot
// colour's own colour: read on target, the recipe stays within the
// instrument's noise; read off target, the recipe comes closer. So whether
// the recipe came from test charts (kept with what it measured) or from a
// manual cycle (nothing measured), from the colour the program first
// converted, the sample's cycle never makes a good recipe worse.
TEST_F(MeasureSampleTest, ASampleCorrectsTheRecipeByWhatItMissesOfTheSpotColour)
{
    const auto item = conversion(0);
    const auto solid = item->solidModel();
    const std::string press = data->pressConfiguration()->pressId();
    double reference[3] = {0.0, 0.0, 0.0};
    // Taken before the loop stores exceptions for the ink, so every case is judged against the
    // same colour.
    ASSERT_TRUE(strategy->referenceLab(inks[0], reference));
    std::vector<double> onTarget = solid->values(0).values;
    ASSERT_TRUE(pressRecipeOnTarget(press, onTarget, reference));
    // Judges a recipe by printing and measuring it, not by the strategy's prediction, which is
    // what the sample is there to correct.
    const auto printedMiss = [&](const std::vector<double>& values) {
        const printworld::PrintedSheet sheet = printOnPress(press, {values});
        const printworld::Lab lab = printworld::World().measure(sheet, "S1");
        return std::hypot(lab.L - reference[0], lab.a - reference[1], lab.b - reference[2]);
    };
    // clang-format off
    const struct { const char* what; bool onTarget; bool measuredByCharts; } cases[] = {
        {"on target after test charts",   true,  true},
        {"on target after manual cycles", true,  false},
        {"off target after test charts",  false, true},
        {"off target after manual cycles", false, false},
    };
    // clang-format on
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // Every case starts again from the recipe that was found on target. The cases off target
        // scale it to 85 percent, which keeps the inks' proportions but prints another colour.
        std::vector<double> previous = onTarget;
        if (!c.onTarget)
            for (double& v : previous)
                v *= 0.85;
        // The case before may have left an exception, and the cases for manual cycles need the ink
        // to have none.
        if (const int index = strategy->exceptionInkIndex(inks[0]); index >= 0)
            strategy->removeException(index);
        const printworld::PrintedSheet sheet = printOnPress(press, {previous});
        const printworld::Lab printed = printworld::World().measure(sheet, "S1");
        if (c.measuredByCharts) {
            std::vector<double> stored = previous;
            // The exception takes as many values as the strategy counts for one, so the recipe is
            // padded with zeros to that length before its data pointer is handed over.
            stored.resize(std::size_t(std::max(strategy->exceptionValueCount(), 0)), 0.0);
            const double lab[3] = {printed.L, printed.a, printed.b};
            ASSERT_TRUE(strategy->setException(inks[0], stored.data(), 2, lab));
        }
        solid->setCurrentValues(ColorValues{previous, false});
        solid->applyCurrentValues(2, ColorValues{{0.0, 0.0, 0.0}, true});
        ASSERT_EQ(solid->values(1).values, previous);

        whenSampleDialogRuns(simulatePrintedSample);
        ASSERT_EQ(measureSpotColorSample(wizard.get(), item, false), 0);
        const ColorValues& sample = solid->sampleLab();
        ASSERT_EQ(sample.values.size(), 3u);
        const double missed = std::hypot(sample.values[0] - reference[0], sample.values[1] - reference[1],
                                         sample.values[2] - reference[2]);
        const std::vector<double> refined = solid->values(2).values;
        ASSERT_EQ(refined.size(), previous.size());
        const double after = printedMiss(refined);
        std::printf("%s: sample %.2f, the refined recipe prints %.2f\n", c.what, missed, after);
        // The asserts on missed check the premise first: on target the sample is within 0.5, off
        // target more than 2 away. Then a good recipe may move by at most 0.005 per ink, and a
        // poor one has to lose more than half its error, from 6 to below 3 for example.
        if (c.onTarget) {
            ASSERT_LT(missed, 0.5);
            for (std::size_t i = 0; i < previous.size(); ++i)
                EXPECT_NEAR(refined[i], previous[i], 0.005) << i;
            EXPECT_LT(after, 0.5);
        } else {
            ASSERT_GT(missed, 2.0);
            EXPECT_LT(after, missed / 2.0);
        }
    }
}

TEST_F(MeasureSampleTest, CancellingOrQuittingBeforeASampleChangesNothing)
{
    const auto item = conversion(0);
    // A copy, since values(2) is read again after every case to show that it has not changed.
    const ColorValues before = item->solidModel()->values(2);
    // clang-format off
    const struct { bool allowQuitLater; bool quit; int result; } cases[] = {
        {true, false, 1},  // closed without a sample
        {false, false, 1},
        {true, true, 2},   // quit later asked for before measuring
    };
    // clang-format on
    for (const auto& c : cases) {
        bool hadQuitButton = false;
        whenSampleDialogRuns([&](MeasureSampleDialog* dialog) {
            hadQuitButton = dialog->quitLaterButton() != nullptr;
            if (c.quit)
                dialog->quitLaterButton()->click();
            else
                dialog->cancelButton()->click();
        });
        // All cases run on one conversion, so a change left by any of them would also show in the
        // next.
        EXPECT_EQ(measureSpotColorSample(wizard.get(), item, c.allowQuitLater), c.result);
        EXPECT_EQ(hadQuitButton, c.allowQuitLater);
        EXPECT_TRUE(sameValueSet(item->solidModel()->values(2), before));
        EXPECT_TRUE(item->solidModel()->sampleLab().unset);
    }
    // The instrument not ready: nothing is shown and nothing measured.
    MeasureSampleDialog::setSpectroReadyCheck([](QWidget*, int, bool) { return false; });
    // No action is queued for a dialog here: the call has to return by itself, with the same
    // result as a dialog that was cancelled.
    EXPECT_EQ(measureSpotColorSample(wizard.get(), item, true), 1);
}

TEST_F(MeasureSampleTest, ASpotColourThePressNeverPrintedIsReadFromTheSampleTheUserPrintsOnIt)
{
    const auto item = conversion(0);
    const std::string press = data->pressConfiguration()->pressId();
    // The press printed only the other spot colour.
    printOnPress(press, {conversion(1)->solidModel()->values(1).values});
    // The model keeps ink values as fractions, while the world's prediction works in percent: 0.42
    // becomes 42.
    std::vector<double> percent;
    for (double v : item->solidModel()->values(1).values)
        percent.push_back(v * 100.0);
    printworld::World world;
    const printworld::Lab predicted = world.predict(press, percent);
    whenSampleDialogRuns([](MeasureSampleDialog* dialog) { simulatePrintedSample(dialog); });
    EXPECT_EQ(measureSpotColorSample(wizard.get(), item, true), 0);
    const ColorValues sample = item->solidModel()->sampleLab();
    ASSERT_FALSE(sample.unset);
    ASSERT_EQ(sample.values.size(), 3u);
    // What the press prints for the values, within the instrument's repeatability.
    const printworld::Lab read{sample.values[0], sample.values[1], sample.values[2]};
    // The limit leaves room for the instrument's scatter around the predicted colour, so the two
    // are not compared for equality.
    EXPECT_LT(printworld::deltaE76(read, predicted), 1.5) << read.L << " " << read.a << " " << read.b << " against "
                                                          << predicted.L << " " << predicted.a << " " << predicted.b;
    // The user's sample is on record as a sheet of that press.
    double again[3] = {0.0, 0.0, 0.0};
    // Looks the sheet up by press and recipe. It succeeds because measuring through the dialog
    // recorded the user's print, as this test itself printed only the other colour.
    EXPECT_TRUE(Measure::simulatedPrintedValuesReading(press, percent, again));
}

// The sample is printed on the press as its configuration prints: with the
// configuration's profile and the ink set's inks, in a world that never saw
// the press and in one that knew it only by the usual process inks (whose
// drift it keeps).
TEST_F(MeasureSampleTest, TheSampleIsPrintedAsThePressConfigurationPrints)
{
    const auto item = conversion(0);
    const std::string press = data->pressConfiguration()->pressId();
    std::vector<double> percent;
    for (double v : item->solidModel()->values(1).values)
        percent.push_back(v * 100.0);
    // The 2 is the configuration number that SetUp gives to the wizard, so the ink set compared
    // below is the one the wizard prints with.
    const int inkSet = CMSDFE_GetConfigSpec(frontEndConnectionHandle(), press, 2).inkSet;
    for (const bool printedBefore : {false, true}) {
        SCOPED_TRACE(printedBefore);
        // Each case gets a world folder of its own. SetUp has already made the press join a world,
        // so without the change neither case would start as described.
        printworld::setFolder((m_dir / (printedBefore ? "world-by-default" : "world-new")).string());
        std::uint32_t seed = 0;
        if (printedBefore) {
            printOnPress(press, {{10.0, 20.0, 30.0, 0.0}});
            const printworld::DeviceSpec before = printworld::World().device(press);
            ASSERT_TRUE(before.profile.empty());
            // Remembered to show that the press is brought up to date and not made anew: a new
            // seed would mean another drift.
            seed = before.seed;
        } else {
            ASSERT_FALSE(printworld::World().hasDevice(press));
        }
        whenSampleDialogRuns(simulatePrintedSample);
        ASSERT_EQ(measureSpotColorSample(wizard.get(), item, true), 0);
        printworld::World world;
        const printworld::DeviceSpec spec = world.device(press);
        EXPECT_EQ(spec.profile, TCMSDB_ProcGetFilePath(m_library, "Proof Paper"));
        EXPECT_EQ(spec.inks.size(), TIDB_GetInksInInkSet(inkSet).size());
        if (printedBefore)
            EXPECT_EQ(spec.seed, seed);
        const ColorValues sample = item->solidModel()->sampleLab();
        ASSERT_EQ(sample.values.size(), 3u);
        const printworld::Lab read{sample.values[0], sample.values[1], sample.values[2]};
        EXPECT_LT(printworld::deltaE76(read, world.predict(press, percent)), 1.5);
    }
}

// The instruction of every cycle's dialog speaks of the instrument that
// measures, also in the first cycle, before any instrument was connected.
TEST_F(MeasureSampleTest, EveryCycleDescribesTheInstrumentThatMeasures)
{
    // The premise of the test: if an instrument were already connected, the first cycle would not
    // differ from the second.
    ASSERT_FALSE(Measure::Meter::instance()->connected());
    // Connects inside the ready check, so the first cycle's dialog can name the right instrument
    // only if its instruction is made after the check. In the second cycle the meter is already
    // connected and the check just confirms it.
    MeasureSampleDialog::setSpectroReadyCheck([](QWidget*, int, bool) {
        auto* meter = Measure::Meter::instance();
        if (!meter->connected()) {
            meter->setDummy(Measure::Meter::Table);
            meter->reconnect(true);
        }
        return meter->connected();
    });
    printPreviousValues();
    QStringList instructions;
    for (int cycle = 0; cycle < 2; ++cycle) {
        whenSampleDialogRuns([&](MeasureSampleDialog* dialog) {
            instructions << dialog->instructionLabel()->text();
            simulatePrintedSample(dialog);
        });
        ASSERT_EQ(measureSpotColorSample(wizard.get(), conversion(0), true), 0) << cycle;
    }
    ASSERT_EQ(instructions.size(), 2);
    EXPECT_EQ(instructions[0], instructions[1]);
    const QString table = trKey("PLACE %1 ON THE MEASUREMENT TABLE, MOVE THE SPECTROPHOTOMETER TO %2 AND PRESS THE "
                                "MEASURE BUTTON ON THE SPECTROPHOTOMETER.");
    const QString handheld =
        trKey("PLACE THE SPECTROPHOTOMETER ON %1 AND PRESS THE MEASURE BUTTON ON THE SPECTROPHOTOMETER.");
    // Only the fixed text around the placeholders is compared, the part before %1 for the handheld
    // wording and the part after %2 for the table wording, so the sample names filled in do not
    // matter here.
    EXPECT_FALSE(instructions[0].startsWith(handheld.left(handheld.indexOf("%1")))) << instructions[0].toStdString();
    EXPECT_TRUE(instructions[0].endsWith(table.mid(table.indexOf("%2") + 2).arg(trKey("THE SAMPLE (LOWERCASE)"))))
        << instructions[0].toStdString();
}

TEST_F(MeasureSampleTest, MeasuringThenQuittingKeepsTheSample)
{
    const auto item = conversion(1);
    printPreviousValues();
    whenSampleDialogRuns([](MeasureSampleDialog* dialog) {
        // With confirmation on, the dialog stays open after the reading, which leaves time to
        // press the quit button. The result is then 2 as for quitting without a sample, but the
        // reading is kept.
        dialog->setConfirmMeasurement(true);
        simulatePrintedSample(dialog);
        dialog->quitLaterButton()->click();
    });
    EXPECT_EQ(measureSpotColorSample(wizard.get(), item, true), 2);
    EXPECT_FALSE(item->solidModel()->sampleLab().unset);
}

TEST_F(MeasureSampleTest, PageListsTheCycleAndOffersTheFinish)
{
    startHere();
    // Page 2 is the one where the method is chosen, so going on from the summary starts another
    // cycle.
    EXPECT_EQ(page->nextId(), 2);
    // The title counts cycles from 1 while the model's cycle() counts from 0, so the first cycle
    // shows 1 here and is still 0 in the model below.
    EXPECT_EQ(page->title(), cycleTitle(1, trKey("REFINE AUTOMATICALLY BY MEASURING A PRINTED SAMPLE"), QString()));
    // clang-format off
    const struct { QLabel* label; QString text; } labels[] = {
        {page->cycleLabel(), translateReplacingToQString("REFINING CYCLE %1 HAS BEEN COMPLETED.", {"%1", "1"}, std::string())},
        {page->anotherCycleLabel(), translateReplacingToQString("TO START ANOTHER REFINING CYCLE CLICK %1.",
            {"%1", wizardButtonName(wizard.get(), QWizard::NextButton).toStdString()}, std::string())},
        {page->finishLabel(), translateReplacingToQString("TO FINALIZE REFINING OF THE SPOT COLORS CLICK %1.",
            {"%1", trKey("FINISH").toStdString()}, std::string())},
    };
    // clang-format on
    for (const auto& l : labels)
        EXPECT_EQ(l.label->text(), l.text);
    EXPECT_EQ(page->summaryWidget()->spotConversions().size(), 2u);
    ASSERT_TRUE(wizard->finishButton());
    EXPECT_FALSE(wizard->finishButton()->isHidden());
    // The same stage number is what a resume record has to carry for this page to stop the
    // automatic advance.
    EXPECT_EQ(wizard->quitLaterStage(), 1);
    EXPECT_FALSE(wizard->quitLaterButton()->isHidden());

    // Back hides the finish button and changes nothing.
    page->cleanupPage();
    EXPECT_TRUE(wizard->finishButton()->isHidden());
    EXPECT_EQ(data->cycle(), 0);
}

TEST_F(MeasureSampleTest, LeavingForwardAcceptsTheCycleAsRefinedValues)
{
    ColorValues proposed = conversion(0)->solidModel()->values(2);
    // A value that can be recognised again once it has moved from slot 2 to slot 1.
    proposed.values[0] = 0.42;
    conversion(0)->solidModel()->setCurrentValues(proposed);
    // Put in place only to show that going forward drops it; a record left behind could make later
    // pages react to the resume again.
    data->setResumeRecord(boost::make_shared<MeasureSampleRefineSpotColorsRecord>(-1, 3, Keywords::DateTime()));
    startHere();
    wizard->next();
    EXPECT_EQ(wizard->currentId(), 2);
    EXPECT_EQ(data->cycle(), 1);
    EXPECT_FALSE(data->resumeRecord());
    const auto solid = conversion(0)->solidModel();
    // Accepting moves the proposed values to the previous ones, which is where the next cycle
    // starts.
    EXPECT_EQ(solid->values(1).values, proposed.values);
    EXPECT_EQ(solid->conversionOption(), 2);
    EXPECT_TRUE(solid->measuredLab().unset);
    // The method page offers FINISH again from the second cycle on.
    EXPECT_FALSE(wizard->finishButton()->isHidden());
}

TEST_F(MeasureSampleTest, FinishAcceptsTheCycleAndGoesToTheSummary)
{
    startHere();
    // The button does not close the wizard: it accepts the cycle like going forward does, then
    // jumps to page 215.
    wizard->finishButton()->click();
    EXPECT_EQ(wizard->currentId(), 215);
    EXPECT_EQ(data->cycle(), 1);
    // Checked on the second spot colour, since accepting the cycle covers every colour in it and
    // not just the one on view.
    EXPECT_EQ(conversion(1)->solidModel()->conversionOption(), 2);
    EXPECT_TRUE(wizard->finishButton()->isHidden());
}

TEST_F(MeasureSampleTest, ResumeStopsHereOnlyForItsOwnStage)
{
    auto record = boost::make_shared<MeasureSampleRefineSpotColorsRecord>(-1, 3, Keywords::DateTime());
    data->setResumeRecord(record);
    // clang-format off
    const struct { int pageId; bool advances; } cases[] = {{1, false}, {0, true}, {2, true}, {-1, true}};
    // clang-format on
    for (const auto& c : cases) {
        // The model holds the same record object, so changing it through this pointer is enough
        // and it need not be set again.
        record->PageId = c.pageId;
        EXPECT_EQ(page->autoAdvanceOnResume(), c.advances) << c.pageId;
    }
    data->setResumeRecord(nullptr);
    EXPECT_TRUE(page->autoAdvanceOnResume()) << "an earlier summary forgot the record";
}

TEST_F(MeasureSampleTest, ConversionWidgetShowsTheSampleOnlyOnceMeasured)
{
    startHere();
    const auto item = conversion(0);
    const auto solid = item->solidModel();
    auto* list = child<ColorObjectListView>("SPOT CONVERSIONS LIST VIEW");
    ASSERT_TRUE(list);
    ASSERT_TRUE(measureButton());
    // Values plus one column per output ink outside the inks for multicolour.
    int channels = 0;
    for (const auto& ink : strategy->outputInks())
        channels += strategy->inksForMC().count(ink) ? 0 : 1;
    EXPECT_EQ(list->model()->columnCount(), 1 + channels);

    // clang-format off
    const struct { std::vector<double> lab; bool marked; bool panel; const char* button; } cases[] = {
        {{0.0, 0.0, 0.0},   false, false, "MEASURE ORIGINAL SAMPLE"},   // never measured
        {{0.0, 0.0, 0.0},   true,  false, "MEASURE ORIGINAL SAMPLE"},   // 0, 0, 0 counts as none
        {{52.0, 40.0, 9.0}, true,  true,  "REMEASURE ORIGINAL SAMPLE"},
        {{52.0, 40.0, 9.0}, false, false, "MEASURE ORIGINAL SAMPLE"},   // unmarked numbers are no sample
    };
    // clang-format on
    for (const auto& c : cases) {
        // The second member of ColorValues says unset, hence the negation of marked.
        solid->setSampleLab(ColorValues{c.lab, !c.marked});
        // Announces the change, so that the panel and the button text are brought up to date
        // before they are read.
        item->changed();
        EXPECT_EQ(!samplePanel()->isHidden(), c.panel) << c.lab[0];
        EXPECT_EQ(measureButton()->text(), trKey(c.button)) << c.lab[0];
    }
    double original[3];
    // The distance shown is measured from the colour of the original values, not of the previous
    // ones, so it tells how far the sample is from the spot colour itself.
    strategy->exceptionLab(solid->values(0).values, original, item->ink());
    const double sample[3] = {52.0, 40.0, 9.0};
    solid->setSampleLab(ColorValues{{52.0, 40.0, 9.0}, false});
    item->changed();
    EXPECT_EQ(child<QLabel>("SAMPLE DELTA E")->text(),
              "dE " + QString::fromStdString(formatDoubleStd(item->deltaE(original, sample), 1, 0)));

    // Previous equal to the original: two rows, no way back to the previous.
    EXPECT_EQ(list->model()->rowCount(), 2);
    EXPECT_TRUE(child<QPushButton>("RESET TO PREVIOUS VALUES")->isHidden());
    // Gives the previous values a difference from the original ones, which adds the third row and
    // makes the way back to them worth offering.
    ColorValues proposed = solid->values(2);
    proposed.values[1] += 0.05;
    solid->setCurrentValues(proposed);
    solid->applyCurrentValues(2, ColorValues{{0.0, 0.0, 0.0}, true});
    item->changed();
    EXPECT_EQ(list->model()->rowCount(), 3);
    EXPECT_FALSE(child<QPushButton>("RESET TO PREVIOUS VALUES")->isHidden());

    // Back to the original: the sample is forgotten too.
    solid->setSampleLab(ColorValues{{52.0, 40.0, 9.0}, false});
    child<QPushButton>("RESET TO ORIGINAL VALUES")->click();
    EXPECT_EQ(solid->values(2).values, solid->values(0).values);
    EXPECT_TRUE(solid->sampleLab().unset);
    EXPECT_TRUE(samplePanel()->isHidden());
    EXPECT_EQ(measureButton()->text(), trKey("MEASURE ORIGINAL SAMPLE"));

    // The reset above cleared the sample, so a new one is needed to see that this reset clears it
    // as well.
    solid->setSampleLab(ColorValues{{52.0, 40.0, 9.0}, false});
    child<QPushButton>("RESET TO PREVIOUS VALUES")->click();
    EXPECT_EQ(solid->values(2).values, solid->values(1).values);
    EXPECT_TRUE(solid->sampleLab().unset);
}

TEST_F(MeasureSampleTest, RemeasuringFromTheWidgetUpdatesTheConversion)
{
    startHere();
    const auto solid = conversion(0)->solidModel();
    printPreviousValues();
    // Queued before the click, because the click does not return until the dialog has closed.
    whenSampleDialogRuns([](MeasureSampleDialog* dialog) {
        EXPECT_FALSE(dialog->quitLaterButton()) << "no quitting from the summary page";
        simulatePrintedSample(dialog);
    });
    measureButton()->click();
    EXPECT_FALSE(solid->sampleLab().unset);
    EXPECT_FALSE(samplePanel()->isHidden());
    EXPECT_EQ(measureButton()->text(), trKey("REMEASURE ORIGINAL SAMPLE"));
}

TEST_F(MeasureSampleTest, TheSwatchSplitsItsAreaBetweenOriginalAndSample)
{
    startHere();
    // Colours on the monitor need a display link.
    ColorLibraryContext::instance().setLabToRgbLink(ModelsTest::displayLink(m_library, "sRGB"));
    // The colours are converted while changed() runs. The swatch keeps the result, so the link can
    // be taken away again before the widget is painted.
    conversion(0)->solidModel()->setSampleLab(ColorValues{{30.0, -40.0, 20.0}, false});
    conversion(0)->changed();
    ColorLibraryContext::instance().setLabToRgbLink(nullptr);
    // Out of its layout, so that it keeps the size it is given.
    std::unique_ptr<QWidget> swatch(child<QWidget>("SAMPLE SWATCH"));
    ASSERT_TRUE(swatch);
    // Detached so that the unique pointer is its sole owner; otherwise the old parent would delete
    // it a second time.
    swatch->setParent(nullptr);
    EXPECT_EQ(swatch->sizeHint(), QSize(55, 58));
    EXPECT_EQ(swatch->sizePolicy().horizontalPolicy(), QSizePolicy::Fixed);
    swatch->resize(55, 58);
    const QImage image = swatch->grab().toImage();
    ASSERT_EQ(image.size(), QSize(55, 58));
    // One pixel from each end of the filled area gives the two colours, and everything below is
    // compared with them. If they were equal, the comparisons could not tell the halves apart.
    const QRgb left = image.pixel(1, 1);
    const QRgb right = image.pixel(51, 54);
    ASSERT_NE(left, right);
    // clang-format off
    const struct { int x, y; bool isLeft; bool isRight; } pixels[] = {
        {1, 1, true, false}, {25, 30, true, false}, {25, 54, true, false},
        {26, 1, false, true}, {51, 30, false, true}, {51, 54, false, true},
        {0, 0, false, false}, {52, 30, false, false}, {30, 55, false, false},
    };
    // clang-format on
    for (const auto& p : pixels) {
        // The pixels put the filled area at x 1 to 51 and y 1 to 54, with the change of colour
        // between x 25 and 26. The points at (0, 0), (52, 30) and (30, 55) lie just outside and
        // must match neither colour.
        EXPECT_EQ(image.pixel(p.x, p.y) == left, p.isLeft) << p.x << "," << p.y;
        EXPECT_EQ(image.pixel(p.x, p.y) == right, p.isRight) << p.x << "," << p.y;
    }
}

} // namespace
