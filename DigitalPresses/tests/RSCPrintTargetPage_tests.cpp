#include "DigitalPresses/RSCPrintTargetPage.h"

#include "DigitalPresses/DigitalPressRefineSpotColorsWizard.h"
#include "DigitalPresses/RSCIterationResultPage.h"
#include "DigitalPresses/RSCRefineSpotColorsModel.h"
#include "DigitalPresses/RSCPageSupport.h"
#include "DigitalPresses/RSCRefineManuallyPage.h"
#include "DigitalPresses/RSCSelectRefiningMethodPage.h"
#include "DigitalPresses/tests/RefineWizardFixture.h"
#include "Widgets/tests/EventLoop.h"
#include "WizardParts/tests/KeyPresses.h"
#include "WizardParts/tests/SimplePrintByKeys.h"

#include "AppServices/Progress.h"
#include "Controller/tests/MessageBoxAnswerer.h"
#include "Imported/HueMeasureShared/LayoutStore.h"
#include "Imported/HueMeasureUiShared/Meter.h"
#include "IncompleteWork/RefineSpotColorsRecord.h"
#include "Models/InkModel.h"
#include "Models/PrintingPreferences.h"
#include "Models/StrategyModel.h"
#include "View/TranslatedTexts.h"
#include "Widgets/WarningWidget.h"
#include "WizardParts/MeasureChartWizardPages.h"
#include "WizardParts/ChartPreviewWidget.h"
#include "WizardParts/InkRefinementModel.h"
#include "WizardParts/InksRefinement.h"
#include "WizardParts/SimplePrintImplementation.h"

#include <boost/make_shared.hpp>
#include <boost/signals2/connection.hpp>

#include <QAbstractButton>
#include <QApplication>
#include <QGridLayout>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QTimer>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cmath>
#include <fstream>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

namespace {

using namespace PressSessionsTest;
using InkList = InksRefinementWizardModel::InkList;

TEST(RSCChartSize, FitsUpToThePrintableAreaEitherWayRound)
{
    // clang-format off
    const struct { double w, h; bool turn; double maxW, maxH; double shownW, shownH; bool tooLarge; } cases[] = {
        {300, 500, false, 300, 500, 300, 500, false}, // exactly as large fits
        {301, 500, false, 300, 500, 301, 500, true},  // one millimetre wider does not
        {300, 501, false, 300, 500, 300, 501, true},
        {300, 500, true,  500, 300, 500, 300, false}, // a quarter turn swaps the sides
        {300, 500, true,  300, 500, 500, 300, true},
        {10,  10,  false, -1,  -1,  10,  10,  true},  // an unknown press fits nothing
    };
    // clang-format on
    for (const auto& c : cases) {
        const RSCChartSizeCheck check = checkChartSize(c.w, c.h, c.turn, c.maxW, c.maxH);
        EXPECT_DOUBLE_EQ(check.width, c.shownW);
        EXPECT_DOUBLE_EQ(check.height, c.shownH);
        EXPECT_EQ(check.tooLarge, c.tooLarge) << c.w << "x" << c.h << " turn " << c.turn;
    }
}

TEST(RSCInlinePreview, ShowsBothCountsInAGridWithVerticalMargins)
{
    RSCInlinePreviewWidget preview;
    preview.setCounts(4, 40);
    EXPECT_EQ(preview.spotColorsLabel()->text().toStdString(), "4");
    EXPECT_EQ(preview.patchesLabel()->text().toStdString(), "40");
    auto* grid = qobject_cast<QGridLayout*>(preview.layout());
    ASSERT_TRUE(grid);
    EXPECT_EQ(grid->contentsMargins(), QMargins(0, 8, 0, 8));
    EXPECT_EQ(grid->rowCount(), 2);
    EXPECT_EQ(grid->columnCount(), 2);
    auto* caption = qobject_cast<QLabel*>(grid->itemAtPosition(1, 0)->widget());
    ASSERT_TRUE(caption);
    EXPECT_EQ(caption->text(), translateToQString("NUMBER OF PATCHES:"));
}

class RSCPrintTargetPageTest : public RefineWizardTest
{
protected:
    void SetUp() override
    {
        SessionTest::SetUp();
        // The test charts are registered as temporary layouts.
        std::filesystem::create_directories(m_dir / "layouts");
        huemeasure::setLayoutFolder((m_dir / "layouts").string());
        ASSERT_NO_FATAL_FAILURE(makeWizard());
        for (const char* name : {"Deep Red", "Leaf", "Sky Blue"}) {
            const auto ink = findInk("Spot", name);
            ASSERT_TRUE(ink) << name;
            data->setInkData(ink, boost::make_shared<InkRefinementModel>(data.get(), ink, 0));
        }
        page = dynamic_cast<RSCPrintTargetPage*>(wizard->page(111));
        ASSERT_TRUE(page);
    }
    static InkList spots(const std::vector<std::string>& names)
    {
        InkList inks;
        for (const auto& name : names)
            inks.push_back(findInk("Spot", name));
        return inks;
    }
    static std::vector<std::string> inkNames(const std::vector<boost::shared_ptr<InkRefinementModel>>& items)
    {
        std::vector<std::string> out;
        for (const auto& item : items)
            out.push_back(item->ink()->inkName());
        return out;
    }

    RSCPrintTargetPage* page = nullptr;
};

TEST_F(RSCPrintTargetPageTest, RefinesTheChosenColoursLessUntickedOutOfGamutOnes)
{
    // clang-format off
    const struct {
        std::vector<std::string> chosen, candidates, ticked, refined;
    } cases[] = {
        {{"Deep Red", "Leaf", "Sky Blue"}, {"Leaf", "Sky Blue"}, {"Sky Blue"}, {"Deep Red", "Sky Blue"}},
        {{"Sky Blue", "Deep Red"},         {},                   {},           {"Sky Blue", "Deep Red"}},
        {{"Leaf"},                         {"Leaf"},             {},           {}},
    };
    // clang-format on
    for (const auto& c : cases) {
        data->setCycleSpotColors(spots(c.chosen));
        data->setSpotColors(spots(c.candidates));
        data->setOutOfGamutColors(spots(c.ticked));
        EXPECT_EQ(inkNames(spotColorsToRefine(*data)), c.refined);
    }
}

TEST_F(RSCPrintTargetPageTest, NextPageFollowsTheMeasuringMode)
{
    // clang-format off
    const struct { bool inline_; int next; } cases[] = {
        {false, 112},
        {true,  213},
    };
    // clang-format on
    for (const auto& c : cases) {
        data->setUseInlineSpectro(c.inline_);
        EXPECT_EQ(page->nextId(), c.next);
        EXPECT_EQ(page->usesInlineMeasurement(), c.inline_);
    }
    EXPECT_EQ(page->printingPreferences(), wizard->printingPreferences());
}

TEST_F(RSCPrintTargetPageTest, GoingBackStepsTheIterationOrDropsTheRefinement)
{
    data->setCycleSpotColors(spots({"Deep Red"}));
    boost::shared_ptr<InksRefinement> refinement;
    ASSERT_NO_THROW(
        refinement = boost::make_shared<InksRefinement>(0, boost::dynamic_pointer_cast<StrategyModel>(data->strategy()),
                                                        spotColorsToRefine(*data), nullptr, 0, 1.0, 10));
    data->setRefinement(refinement);
    data->setIteration(2);
    page->onCleanedUp();
    EXPECT_EQ(data->iteration(), 1);
    EXPECT_TRUE(wizard->isTaskFlagSet());
    EXPECT_TRUE(data->refinement());
    wizard->resetResultPage();
    EXPECT_FALSE(wizard->isTaskFlagSet());
    data->setIteration(0);
    page->onCleanedUp();
    EXPECT_EQ(data->iteration(), 0);
    EXPECT_FALSE(data->refinement());
}

TEST_F(RSCPrintTargetPageTest, GoingBackFromALaterIterationKeepsTheResultPagesBackOffUntilTheNextMeasuring)
{
    auto* result = dynamic_cast<RSCIterationResultPage*>(wizard->page(213));
    ASSERT_TRUE(result);
    QAbstractButton* back = wizard->button(QWizard::BackButton);
    ASSERT_TRUE(back);
    result->onShown();
    EXPECT_TRUE(back->isEnabled());

    data->setIteration(1);
    page->onCleanedUp();
    result->onShown();
    EXPECT_FALSE(back->isEnabled());

    // Each way the measuring can end clears it: the measure pages' last
    // page, or the print-target page going on with inline measurement.
    for (const bool inline_ : {false, true}) {
        data->setIteration(1);
        page->onCleanedUp();
        ASSERT_TRUE(wizard->isTaskFlagSet());
        if (inline_)
            wizard->resetResultPage();
        else
            wizard->onMeasuringFinished();
        result = dynamic_cast<RSCIterationResultPage*>(wizard->page(213));
        ASSERT_TRUE(result);
        result->onShown();
        EXPECT_TRUE(back->isEnabled()) << inline_;
    }
}

TEST_F(RSCPrintTargetPageTest, RefusesToGoOnWithoutAChart)
{
    EXPECT_FALSE(page->validatePage());
    Progress progress;
    std::string error;
    EXPECT_THROW(page->print(&progress, error), std::runtime_error);
}

TEST_F(RSCPrintTargetPageTest, ResumeTakesThePrintPreferencesAndStopsOnlyOnTheSavedPage)
{
    auto manual = boost::make_shared<ManualRefineSpotColorsRecord>(-1, 3, Keywords::DateTime(2026, 5, 6, 0));
    data->setResumeRecord(manual);
    EXPECT_FALSE(page->autoAdvanceOnResume());

    // clang-format off
    const struct { int pageId; int refinements; int iteration; bool advances; } cases[] = {
        {2, 1, 0, false}, // saved here in the first iteration
        {3, 1, 0, true},  // saved on a later page
        {2, 3, 1, true},  // saved here in a later iteration
        {2, 3, 2, false},
    };
    // clang-format on
    for (const auto& c : cases) {
        auto record = boost::make_shared<AutomaticRefineSpotColorsRecord>(-1, 3, Keywords::DateTime(2026, 5, 6, 0));
        record->PageId = c.pageId;
        record->SpotColorRefinementFileNames.assign(std::size_t(c.refinements), "r.xml");
        auto prefs = boost::make_shared<PrintingPreferences>();
        prefs->setFromPress(true, false, false, 1, 0);
        record->PrintPreferences = prefs;
        data->setResumeRecord(record);
        data->setIteration(c.iteration);
        EXPECT_EQ(page->autoAdvanceOnResume(), c.advances) << c.pageId << " " << c.iteration;
        ASSERT_TRUE(wizard->printingPreferences());
        EXPECT_NE(wizard->printingPreferences(), prefs) << "the wizard keeps a copy";
        EXPECT_TRUE(wizard->printingPreferences()->mirror());
        EXPECT_EQ(wizard->printingPreferences()->rotate(), 1);
    }
}

TEST_F(RSCPrintTargetPageTest, ShowingThePageOffersQuitLaterAtStageTwo)
{
    page->onShown();
    EXPECT_EQ(wizard->quitLaterStage(), 2);
}

std::string warningText(QWidget& page)
{
    std::string text;
    for (auto* child : page.findChildren<QWidget*>())
        if (auto* warning = dynamic_cast<WarningWidget*>(child))
            text += warning->label()->text().toStdString() + ";";
    return text;
}

// Everything in the hot folder, below it, as relative paths.
std::vector<std::string> listing(const std::string& folder)
{
    std::vector<std::string> out;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(folder))
        if (entry.is_regular_file())
            out.push_back(std::filesystem::relative(entry.path(), folder).string());
    std::sort(out.begin(), out.end());
    return out;
}

// A strip reader is connected while the test runs, as on a real run.
struct ConnectedStripReader
{
    ConnectedStripReader()
    {
        Measure::Meter::instance()->setDummy(Measure::Meter::Strip);
        Measure::Meter::instance()->reconnect(true);
    }
    ~ConnectedStripReader()
    {
        Measure::Meter::instance()->setDummy(0);
        Measure::Meter::instance()->reconnect(true);
    }
};

TEST_F(RSCPrintTargetPageTest, MakesTheRefinementAndChartThenHandsSelectedPagesToTheHotFolder)
{
    ConnectedStripReader meter;
    data->setCycleSpotColors(spots({"Deep Red", "Leaf"}));
    data->setPatchesPerInk(5);
    data->setNumChartPages(1);
    page->initializePage();
    ASSERT_FALSE(page->hasWarning()) << warningText(*page);
    ASSERT_TRUE(data->refinement());
    ASSERT_TRUE(page->chartInstance());
    ASSERT_TRUE(data->chartModel());
    EXPECT_EQ(page->chartPreview()->model(), data->chartModel());
    EXPECT_FALSE(page->chartPreview()->sizeLabel()->text().isEmpty());
    const QString text = translateToQString("REFINE AUTOMATICALLY BY MEASURING TEST CHART ITERATIONS") + " "
                         + translateReplacingToQString("(ITERATION %1)", {"%1", "1"}, std::string());
    EXPECT_EQ(page->title(), cycleTitle(1, text, QString()));
    EXPECT_EQ(wizard->printingPreferences()->mode(), 0);

    // Page 1 and a page the chart does not have.
    wizard->printingPreferences()->setMode(1);
    wizard->printingPreferences()->setValues({0, 2}, "1,3");
    Progress progress;
    std::string error;
    page->print(&progress, error);
    EXPECT_TRUE(error.empty()) << error;
    EXPECT_EQ(progress.value(), 100);
    EXPECT_TRUE(std::filesystem::is_directory(std::filesystem::path(m_hot) / "cold"));
    const auto files = listing(m_hot);
    const auto handed = std::count_if(files.begin(), files.end(), [](const std::string& f) {
        return f.find("cold") != 0 && f.find("Refine Spot Colors Iteration Chart (page 1)") != std::string::npos;
    });
    EXPECT_GE(handed, 1) << ::testing::PrintToString(files);
    EXPECT_EQ(std::count_if(
                  files.begin(), files.end(),
                  [](const std::string& f) { return f.find("(page 3)") != std::string::npos && f.find("cold") != 0; }),
              0)
        << ::testing::PrintToString(files);
    // The press printed the handed-over page: the instrument finds its sheet.
    const auto sheet = printworld::World().latestSheet(data->chartModel()->chartId());
    ASSERT_TRUE(sheet) << data->chartModel()->chartId();
    EXPECT_EQ(sheet->device, "WS-1");
    EXPECT_EQ(sheet->samples.size(), std::size_t(data->chartModel()->nrSamples()));

    // Going back from the first iteration drops the refinement; entering again makes a new one.
    const auto first = data->refinement();
    page->onCleanedUp();
    EXPECT_FALSE(data->refinement());
    page->initializePage();
    EXPECT_TRUE(data->refinement());
    EXPECT_NE(data->refinement(), first);
}

// A colour's values given by a cycle of any method, or read back from the
// task a run resumes, are where the next cycle's refinement starts and what
// its chart prints; values fresh from the strategy give way to its
// conversion of the colour.
TEST_F(RSCPrintTargetPageTest, TheNextRefinementStartsFromTheValuesTheLastCycleGaveAColour)
{
    ConnectedStripReader meter;
    const auto deepRed = findInk("Spot", "Deep Red");
    const auto strategy = boost::dynamic_pointer_cast<StrategyModel>(data->strategy());
    ASSERT_TRUE(strategy);
    std::vector<double> converted(std::size_t(strategy->numOutputInks()), 0.0);
    ASSERT_TRUE(strategy->colorimetricConversion(deepRed, converted, nullptr));
    ASSERT_GE(converted.size(), 2u);
    std::vector<double> typed = converted;
    typed[1] = std::min(1.0, typed[1] + 0.042);
    const std::size_t channels = std::size_t(strategy->numProfileInks());
    enum How {
        FreshFromStrategy,
        ManualCycle,
        VisualCycle,
        SampleCycle,
        FromTask
    };
    // clang-format off
    const struct { const char* what; How how; bool startsTyped; } cases[] = {
        {"fresh from the strategy", FreshFromStrategy, false},
        {"manual cycle",            ManualCycle,       true},
        {"visual cycle",            VisualCycle,       true},
        {"measured sample",         SampleCycle,       true},
        {"resumed task",            FromTask,          true},
    };
    // clang-format on
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        auto item = boost::make_shared<InkRefinementModel>(
            data.get(), deepRed, c.how == FreshFromStrategy || c.how == FromTask ? typed : converted);
        const auto solid = item->solidModel();
        if (c.how == FromTask)
            solid->setValuesFromTask();
        if (c.how == ManualCycle || c.how == VisualCycle || c.how == SampleCycle) {
            solid->setCurrentValues(ColorValues{typed, false});
            data->setInkData(deepRed, item);
            data->setCycleSpotColors({deepRed});
            data->commitNewValues({deepRed}, c.how == SampleCycle ? 2 : 0);
        }
        data->setInkData(deepRed, item);
        data->setCycleSpotColors({deepRed});
        data->setPatchesPerInk(5);
        data->setNumChartPages(1);
        data->setRefinement(nullptr);
        page->initializePage();
        ASSERT_FALSE(page->hasWarning()) << warningText(*page);
        ASSERT_TRUE(data->refinement());
        std::vector<double> start = c.startsTyped ? typed : converted;
        start.resize(channels);
        const auto& entry = data->refinement()->entry(0);
        ASSERT_EQ(entry.startValues.values.size(), channels);
        for (std::size_t i = 0; i < channels; ++i)
            EXPECT_NEAR(entry.startValues.values[i], start[i], 1e-9) << i;
        // The chart's first patch is the recipe the cycle starts from.
        const auto chart = data->refinement()->chart();
        ASSERT_TRUE(chart);
        ASSERT_GT(chart->patchCount(), 0);
        const auto& first = chart->patch(0).values.values;
        ASSERT_GE(first.size(), channels);
        for (std::size_t i = 0; i < channels; ++i)
            EXPECT_NEAR(first[i], start[i], 1e-6) << i;
    }
}

// A colour refined by hand and finished is kept by the strategy; the next
// run, refining it automatically, starts from what the strategy holds:
// patch 1 of its first test chart prints those values, as the method page
// shows them, not the strategy's own conversion of the colour.
TEST_F(RSCPrintTargetPageTest, TheNextRunRefiningAutomaticallyStartsFromTheValuesTheLastRunLeftInTheStrategy)
{
    ConnectedStripReader meter;
    MessageBoxAnswerer answerer(QMessageBox::No);
    const auto deepRed = findInk("Spot", "Deep Red");
    ASSERT_TRUE(deepRed);
    const auto start = [&] {
        page = nullptr;
        ASSERT_NO_FATAL_FAILURE(makeWizard(1, {deepRed}));
        page = dynamic_cast<RSCPrintTargetPage*>(wizard->page(111));
        ASSERT_TRUE(page);
    };
    ASSERT_NO_FATAL_FAILURE(start());
    const auto held = boost::dynamic_pointer_cast<StrategyModel>(data->strategy());
    ASSERT_TRUE(held);
    if (const int index = held->exceptionInkIndex(deepRed); index >= 0)
        held->removeException(index);
    const std::size_t outputs = std::size_t(held->numOutputInks());
    const std::size_t channels = std::size_t(held->numProfileInks());
    ASSERT_GE(channels, 4u);
    std::vector<double> converted(outputs, 0.0);
    ASSERT_TRUE(held->colorimetricConversion(deepRed, converted, nullptr));
    // The values typed in the first run, far from the conversion.
    std::vector<double> typed(outputs, 0.0);
    const double byHand[] = {0.0866, 0.2919, 0.0915, 0.1912};
    for (std::size_t i = 0; i < 4; ++i)
        typed[i] = byHand[i];
    for (std::size_t i = 0; i < 4; ++i)
        ASSERT_GT(std::fabs(converted[i] - typed[i]), 0.01) << i;

    // The first run: one manual cycle, then the summary, which writes the
    // strategy.
    auto* methods = dynamic_cast<RSCSelectRefiningMethodPage*>(wizard->page(2));
    auto* manual = dynamic_cast<RSCRefineManuallyPage*>(wizard->page(3));
    ASSERT_TRUE(methods && manual);
    methods->initializePage();
    ASSERT_TRUE(methods->validatePage());
    manual->initializePage();
    data->inkData(deepRed)->solidModel()->setCurrentValues(ColorValues{typed, false});
    ASSERT_TRUE(manual->validatePage());
    wizard->page(DigitalPressRefineSpotColorsWizard::SummaryPageId)->initializePage();
    const int index = held->exceptionInkIndex(deepRed);
    ASSERT_GE(index, 0) << "the refined colour is in the strategy";

    // The next run, automatically from its first cycle.
    wizard.reset();
    ASSERT_NO_FATAL_FAILURE(start());
    methods = dynamic_cast<RSCSelectRefiningMethodPage*>(wizard->page(2));
    ASSERT_TRUE(methods);
    methods->initializePage();
    const auto& shown = data->inkData(deepRed)->solidModel()->values(1).values;
    ASSERT_GE(shown.size(), channels);
    for (std::size_t i = 0; i < channels; ++i)
        EXPECT_NEAR(shown[i], typed[i], 1e-4) << "the method page shows the strategy's values, channel " << i;
    methods->methodButton(Automatic)->setChecked(true);
    ASSERT_TRUE(methods->validatePage()) << methods->messageWarning()->label()->text().toStdString();
    data->setPatchesPerInk(5);
    data->setNumChartPages(1);
    page->initializePage();
    ASSERT_FALSE(page->hasWarning()) << warningText(*page);
    ASSERT_TRUE(data->refinement());
    const auto chart = data->refinement()->chart();
    ASSERT_TRUE(chart);
    ASSERT_GT(chart->patchCount(), 0);
    const auto& first = chart->patch(0).values.values;
    ASSERT_GE(first.size(), channels);
    for (std::size_t i = 0; i < channels; ++i)
        EXPECT_NEAR(first[i], typed[i], 1e-4) << "patch 1, channel " << i;
}

// What the print shows while it hands the chart over: the steps' texts, then
// for chosen pages the share of the pages done after each one, and at the
// end a full bar without a text. (A progress's first value starts its bar
// at 0.)
TEST_F(RSCPrintTargetPageTest, ThePrintShowsItsStepsAndEachPagesShare)
{
    ConnectedStripReader meter;
    data->setCycleSpotColors(spots({"Deep Red", "Leaf"}));
    data->setPatchesPerInk(5);
    data->setNumChartPages(1);
    page->initializePage();
    ASSERT_TRUE(page->chartInstance()) << warningText(*page);
    // clang-format off
    const struct { const char* what; std::vector<std::int32_t> pages; std::vector<std::string> shown; } cases[] = {
        {"all pages", {}, {"CHECKING HOT FOLDER...", "GENERATING PDF FILES...", "MOVING PDF FILES TO HOT FOLDER...",
                           "0", "100", ""}},
        {"pages 1 and 3", {0, 2}, {"CHECKING HOT FOLDER...", "GENERATING PDF FILES...", "0", "50", "100", "100", ""}},
    };
    // clang-format on
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        wizard->printingPreferences()->setMode(c.pages.empty() ? 0 : 1);
        wizard->printingPreferences()->setValues(c.pages, c.pages.empty() ? std::string() : "1,3");
        Progress progress;
        std::vector<std::string> shown;
        boost::signals2::scoped_connection texts =
            progress.connectTextSet([&](const std::string& text) { shown.push_back(text); });
        boost::signals2::scoped_connection values =
            progress.connectValueSet([&](double value) { shown.push_back(std::to_string(int(value))); });
        std::string error;
        page->print(&progress, error);
        EXPECT_EQ(shown, c.shown);
    }
}

// By keys alone: the automatic method's print page opens on its print
// button; Space hands the chart to the press, a Return pressed meanwhile
// neither goes on nor prints again, and once it went, Return goes on to the
// measuring.
TEST_F(RSCPrintTargetPageTest, ByKeysThePageOpensOnItsPrintButtonAndReturnGoesOnOnceItPrinted)
{
    ConnectedStripReader meter;
    data->setCycleSpotColors(spots({"Deep Red", "Leaf"}));
    data->setPatchesPerInk(5);
    data->setNumChartPages(1);
    wizard->show();
    QApplication::setActiveWindow(wizard.get());
    wizard->setStartId(111);
    wizard->restart();
    processEventsFor(30);
    ASSERT_EQ(wizard->currentId(), 111);
    ASSERT_TRUE(page->chartInstance()) << warningText(*page);
    auto* widget = dynamic_cast<SimplePrintWidget*>(page->printWidget());
    ASSERT_TRUE(widget);
    ASSERT_EQ(KeyPresses::keyboardOf(*wizard), widget->printButton());

    const KeyPresses::PrintByKeys keys = KeyPresses::spaceThenReturnWhileSending(
        *wizard, *widget, *page->printOnlyImplementation(),
        [&](Progress* progress, std::string& error) { page->print(progress, error); });
    EXPECT_TRUE(keys.busyMeanwhile);
    EXPECT_EQ(keys.prints(), 1);
    EXPECT_FALSE(widget->warningWidget()->hasWarning()) << widget->warningWidget()->label()->text().toStdString();
    EXPECT_EQ(wizard->currentId(), 111);
    EXPECT_EQ(KeyPresses::keyboardOf(*wizard), wizard->button(QWizard::NextButton));
    KeyPresses::pressKeyIn(*wizard, Qt::Key_Return);
    processEventsFor(30);
    EXPECT_EQ(wizard->currentId(), page->nextId());
    EXPECT_EQ(keys.prints(), 1);
}

// A hot folder the press's front end does not serve is named to the user,
// and no folder is made in its place.
TEST_F(RSCPrintTargetPageTest, AHotFolderThatIsNotThereIsNamedAndNotMade)
{
    ConnectedStripReader meter;
    data->setCycleSpotColors(spots({"Deep Red", "Leaf"}));
    data->setPatchesPerInk(5);
    data->setNumChartPages(1);
    page->initializePage();
    ASSERT_TRUE(page->chartInstance());
    std::filesystem::remove_all(m_hot);
    Progress progress;
    std::string error;
    try {
        page->print(&progress, error);
        ADD_FAILURE() << "printed into a hot folder that is not there";
    } catch (const std::runtime_error& e) {
        EXPECT_EQ(std::string(e.what()),
                  "Hotfolder does not exist. "
                      + localizeReplace1("THE HOT FOLDER %1 OF THE PRESS CANNOT BE REACHED.",
                                         {"%1", std::filesystem::path(m_hot).string()}, std::string()));
    }
    EXPECT_FALSE(std::filesystem::exists(m_hot));
}

// The print told on the page (its success, or a copy that failed in the
// hand-over's own words, then the folder): Next clears it, so that coming
// back does not show the last print's word as this one's.
TEST_F(RSCPrintTargetPageTest, APrintsWordIsToldOnThePageAndClearedByNext)
{
    ConnectedStripReader meter;
    data->setCycleSpotColors(spots({"Deep Red", "Leaf"}));
    data->setPatchesPerInk(5);
    data->setNumChartPages(1);
    page->initializePage();
    ASSERT_TRUE(page->chartInstance()) << warningText(*page);
    auto* widget = dynamic_cast<SimplePrintWidget*>(page->printWidget());
    ASSERT_TRUE(widget);
    const std::filesystem::path hot(m_hot);
    // clang-format off
    const struct { const char* what; bool blocked; std::string told; } cases[] = {
        {"a copy that fails", true,
         "Error copying file. " + localizeReplace1("THE CHART COULD NOT BE PUT INTO THE HOT FOLDER %1 OF THE PRESS.",
                                                   {"%1", hot.string()}, std::string())},
        {"a print that went", false, localizeKey("THE CHART WENT TO THE PRESS.")},
    };
    // clang-format on
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        std::filesystem::remove_all(hot);
        std::filesystem::create_directories(hot);
        if (c.blocked)
            std::ofstream(hot / "pdf") << "in the way";
        widget->printButton()->click();
        EXPECT_EQ(widget->warningWidget()->label()->text().toStdString(), c.told);
        EXPECT_TRUE(page->validatePage());
        EXPECT_TRUE(widget->warningWidget()->label()->text().isEmpty());
    }
}

// A page selection that holds no page of the test chart sends nothing and
// says so; a selection of its one page sends it.
TEST_F(RSCPrintTargetPageTest, APageSelectionWithoutAPageOfTheChartSendsNothingAndSaysSo)
{
    ConnectedStripReader meter;
    data->setCycleSpotColors(spots({"Deep Red", "Leaf"}));
    data->setPatchesPerInk(5);
    data->setNumChartPages(1);
    page->initializePage();
    ASSERT_TRUE(page->chartInstance()) << warningText(*page);
    const auto handedOver = [this] {
        const auto files = listing(m_hot);
        // The pages in the ticket folder, beside their tickets and references.
        return std::count_if(files.begin(), files.end(), [](const std::string& f) {
            const auto extension = std::filesystem::path(f).extension();
            return f.find("pdf/") == 0 && extension != ".xml" && extension != ".it8";
        });
    };
    // clang-format off
    const struct { std::vector<std::int32_t> pages; long sent; } cases[] = {
        {{1},    0},
        {{4, 9}, 0},
        {{0},    1},
    };
    // clang-format on
    for (const auto& c : cases) {
        SCOPED_TRACE(::testing::PrintToString(c.pages));
        std::filesystem::remove_all(m_hot);
        std::filesystem::create_directories(m_hot);
        wizard->printingPreferences()->setMode(1);
        wizard->printingPreferences()->setValues(c.pages, "");
        Progress progress;
        std::string error;
        if (c.sent > 0) {
            page->print(&progress, error);
            EXPECT_TRUE(error.empty()) << error;
        } else {
            try {
                page->print(&progress, error);
                ADD_FAILURE() << "a print of no page went through";
            } catch (const std::runtime_error& e) {
                EXPECT_EQ(std::string(e.what()),
                          localizeReplace1("NO PAGE CHOSEN IN THE PRINT SETTINGS IS A PAGE OF THE CHART '%1'.",
                                           {"%1", "Refine Spot Colors Iteration Chart"}, std::string()));
            }
        }
        EXPECT_EQ(handedOver(), c.sent) << ::testing::PrintToString(listing(m_hot));
    }
}

TEST_F(RSCPrintTargetPageTest, InlineModeShowsTheCountsOfTheRefinement)
{
    data->setCycleSpotColors(spots({"Deep Red", "Leaf", "Sky Blue"}));
    data->setPatchesPerInk(4);
    data->setUseInlineSpectro(true);
    page->initializePage();
    ASSERT_TRUE(data->refinement());
    ASSERT_TRUE(data->refinement()->chart());
    EXPECT_EQ(page->inlinePreview()->spotColorsLabel()->text().toStdString(), "3");
    EXPECT_EQ(page->inlinePreview()->patchesLabel()->text().toInt(), data->refinement()->chart()->patchCount());
    EXPECT_FALSE(page->hasWarning()) << warningText(*page);
    EXPECT_TRUE(page->chartInstance());
}

} // namespace
