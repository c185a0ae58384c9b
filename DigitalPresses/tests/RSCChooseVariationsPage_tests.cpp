/*
 * Exercises the wizard page that sets up a variations chart for each spot colour of a cycle, and
 * the check of a chart page against the press sheet. The page works in two modes: as loop page 105
 * it follows itself until the last colour and then leads to 106, while a fixed page made through a
 * hook serves one index. Both move the model's current colour index on when they are validated.
 * Edits start a timer that delays the new chart, and tests call updateChart() where they don't
 * want to wait. startAt() runs events after a restart, because pages learn late that they are
 * shown.
 */
#include "DigitalPresses/RSCChooseVariationsPage.h"

#include "DigitalPresses/DigitalPressRefineSpotColorsWizard.h"
#include "DigitalPresses/RSCRefineSpotColorsModel.h"
#include "DigitalPresses/RSCSelectRefiningMethodPage.h"
#include "DigitalPresses/RSCVariationsChart.h"
#include "DigitalPresses/RSCVariationsView.h"
#include "DigitalPresses/VariationChartSettingsEditor.h"
#include "DigitalPresses/RSCPageSupport.h"
#include "DigitalPresses/tests/RefineWizardFixture.h"
#include "Widgets/tests/EventLoop.h"

#include "IncompleteWork/RefineSpotColorsRecord.h"
#include "Models/DigitalPressCalibrationModel.h"
#include "Models/InkModel.h"
#include "Models/PrintingPreferences.h"
#include "Models/StrategyModel.h"
#include "Models/VariationChartSettings.h"
#include "View/LengthUnit.h"
#include "Widgets/ColorValueWidget.h"
#include "View/TranslatedTexts.h"
#include "WizardParts/InkRefinementModel.h"
#include "WizardParts/InksRefinement.h"

#include <boost/make_shared.hpp>

#include <QAbstractButton>
#include <QLabel>
#include <QSpinBox>
#include <QStackedLayout>
#include <QTimer>

#include <gtest/gtest.h>

namespace {

using namespace PressSessionsTest;

QString trKey(const char* key) { return translateToQString(key); }

TEST(VariationPageSize, ComparesThePrintedPageWithThePressSheet)
{
    // The expected texts are made with a formatter of the test's own, in millimetres like the
    // function's result.
    const LengthFormatter formatter(LengthMillimeters, 0);
    // clang-format off
    const struct { double w, h; bool quarterTurn; double pressW, pressH; double shownW, shownH; bool tooLarge; } cases[] = {
        {300.0, 400.0, false, 300.0, 400.0, 300.0, 400.0, false}, // exactly as large fits
        {300.1, 400.0, false, 300.0, 400.0, 300.1, 400.0, true},
        {300.0, 400.1, false, 300.0, 400.0, 300.0, 400.1, true},
        {400.0, 300.0, true,  300.0, 400.0, 300.0, 400.0, false}, // turned onto the sheet
        {300.0, 400.0, true,  300.0, 400.0, 400.0, 300.0, true},
        {0.0,   0.0,   false, 330.0, 480.0, 0.0,   0.0,   false},
    };
    // clang-format on
    for (const auto& c : cases) {
        QLabel label;
        QString tip;
        // A quarter turn exchanges the page's sides before the comparison; the press's sides stay.
        // 400 x 300 turned becomes 300 x 400 and just fits, while 300 x 400 turned is 400 wide on
        // a 300 wide sheet. One side over by 0.1 is enough to be too large, and a page of 0 x 0
        // counts as fitting.
        const RSCChartSizeCheck check =
            showVariationPageSize(&label, c.w, c.h, c.quarterTurn, c.pressW, c.pressH, &tip);
        EXPECT_DOUBLE_EQ(check.width, c.shownW);
        EXPECT_DOUBLE_EQ(check.height, c.shownH);
        EXPECT_EQ(check.tooLarge, c.tooLarge) << c.w << "x" << c.h;
        EXPECT_EQ(label.text(), translateReplacingToQString(
                                    "CHART SIZE: %1 x %2", {"%1", formatter.formatNumber(c.shownW).toStdString()},
                                    {"%2", formatter.formatWithUnit(c.shownH).toStdString()}, std::string()));
        // A page that fits sets black explicitly, which also clears the red that a reused label
        // may carry from an earlier check.
        EXPECT_EQ(label.styleSheet(), c.tooLarge ? "QLabel { color : red; }" : "QLabel { color : black; }");
        // The tip gives the sides of the press sheet, never turned, whether or not the page fits.
        EXPECT_EQ(tip, translateReplacingToQString(
                           "PRESS DIMENSIONS: %1 X %2.", {"%1", formatter.formatNumber(c.pressW).toStdString()},
                           {"%2", formatter.formatWithUnit(c.pressH).toStdString()}, std::string()));
    }
}

// Starts each test with a wizard whose cycle holds three spot colours, at indexes 0 to 2, and with
// the loop page at hand.
class RSCChooseVariationsTest : public RefineWizardTest
{
protected:
    void SetUp() override
    {
        SessionTest::SetUp();
        ASSERT_NO_FATAL_FAILURE(makeWizard());
        // Comes after the wizard is made, as it fills that wizard's data. The wrappers pass a
        // helper's fatal failure on to SetUp, which would otherwise continue.
        ASSERT_NO_FATAL_FAILURE(chooseCycleSpotColors({"Deep Red", "Leaf", "Sky Blue"}, 5));
        page = dynamic_cast<RSCChooseVariationsPage*>(wizard->page(105));
        ASSERT_TRUE(page);
    }
    static boost::shared_ptr<VariationChartSettings> settings(int axes) { return variationSettings(axes, 5); }
    boost::shared_ptr<RefineSolidModel> solid(int index) const
    {
        // index is a position among the cycle's colours and is not checked, so it must be 0 to 2
        // here.
        return data->inkData(data->cycleSpotColors()[std::size_t(index)])->solidModel();
    }
    void startAt(int id)
    {
        // Only sets where the wizard begins; restart() then goes there and initialises the page.
        wizard->setStartId(id);
        wizard->restart();
        // Pages hear that they are shown once the wizard has settled.
        processEventsFor(30);
        ASSERT_EQ(wizard->currentId(), id);
    }

    // The wizard's own page 105, not owned by the fixture.
    RSCChooseVariationsPage* page = nullptr;
};

TEST_F(RSCChooseVariationsTest, IsTheWizardsLoopPageAndTheMethodPagesMaker)
{
    EXPECT_TRUE(page->isLoopMode());
    // The first colour of three is current, so the page names itself as the next one.
    EXPECT_EQ(page->nextId(), 105);
    EXPECT_TRUE(page->continueResumeOnSamePage());
    // clang-format off
    const struct { QObject* object; const char* name; } named[] = {
        {page->pageSpinBox(), "VARIATIONS PAGE SPINBOX"},
        {page->variationsView(), "CHART PREVIEW"},
    };
    // clang-format on
    for (const auto& n : named)
        EXPECT_EQ(n.object->objectName().toStdString(), n.name);
    EXPECT_EQ(page->pageSpinBox()->minimum(), 1);
    EXPECT_EQ(page->statusLabel()->alignment(), Qt::AlignCenter);
    EXPECT_TRUE(page->updateTimer()->isSingleShot());
    EXPECT_EQ(page->tooLargeLabel()->text(), trKey("CHART DIMENSIONS ARE TOO LARGE FOR THIS PRESS"));
    EXPECT_EQ(page->tooLargeLabel()->styleSheet(), "QLabel { color : red; }");
    EXPECT_EQ(page->previewLabel()->text(), trKey("PREVIEW"));
    EXPECT_FALSE(page->warningIcon()->pixmap().isNull());
    // Pan, reset zoom, zoom in and out; no selection.
    EXPECT_EQ(page->variationsView()->segmentIds(), (std::vector<int>{2, 4, 8}));

    // Fatal, because the hook is called on the following line.
    ASSERT_TRUE(rscMethodHooks().makeChoosePage);
    // The page is not added to the wizard, so the test owns it. It gets 9 as the page to follow
    // and 1 as the colour to serve.
    std::unique_ptr<QWizardPage> made(rscMethodHooks().makeChoosePage(wizard.get(), 9, 1));
    auto* fixed = dynamic_cast<RSCChooseVariationsPage*>(made.get());
    ASSERT_TRUE(fixed);
    EXPECT_FALSE(fixed->isLoopMode());
    EXPECT_EQ(fixed->nextId(), 9);
    EXPECT_EQ(fixed->fixedIndex(), 1);
    EXPECT_FALSE(fixed->continueResumeOnSamePage());
}

TEST_F(RSCChooseVariationsTest, LoopModeServesEverySpotColourThenPrints)
{
    startAt(105);
    // One pass for each colour. For k = 0 and 1 the next page is 105 again, and for k = 2 it is
    // 106.
    for (int k = 0; k < 3; ++k) {
        ASSERT_EQ(wizard->currentId(), 105) << k;
        EXPECT_EQ(data->currentSpotColorIndex(), k);
        EXPECT_EQ(page->nextId(), k < 2 ? 105 : 106) << k;
        EXPECT_EQ(page->headingLabel()->text(),
                  translateReplacingToQString("VARIATIONS CHART FOR '%s':",
                                              {"%s", data->cycleSpotColors()[std::size_t(k)]->name()}, std::string()));
        // The heading contains an ink's name. As plain text, characters in it that look like
        // markup are shown as they are.
        EXPECT_EQ(page->headingLabel()->textFormat(), Qt::PlainText);
        ASSERT_TRUE(page->chart());
        EXPECT_FALSE(page->chart()->shownPages().empty());
        EXPECT_EQ(page->previewStack()->currentWidget(), page->preview());
        EXPECT_EQ(wizard->quitLaterStage(), 0);
        // Goes through validatePage(), which moves the index on. The events that follow let the
        // page hear that it is shown again.
        wizard->next();
        processEventsFor(30);
    }
    EXPECT_EQ(wizard->currentId(), 106);
    // After the last colour the index stays at 2, a valid position, and doesn't move past the end.
    EXPECT_EQ(data->currentSpotColorIndex(), 2);
    EXPECT_EQ(page->title(), cycleTitle(1, trKey("REFINE VISUALLY BY PRINTING A NUMBER OF VARIATIONS"), QString()));
    EXPECT_EQ(page->instructionLabel()->text(),
              translateReplacingToQString("CHOOSE THE INK PATCHES TO BE INCLUDED IN THE VARIATIONS CHART AND CLICK %1.",
                                          {"%1", wizardButtonName(wizard.get(), QWizard::NextButton).toStdString()},
                                          std::string()));
}

TEST_F(RSCChooseVariationsTest, FixedPageServesItsIndex)
{
    std::unique_ptr<QWizardPage> made(rscMethodHooks().makeChoosePage(wizard.get(), 9, 1));
    auto* fixed = static_cast<RSCChooseVariationsPage*>(made.get());
    // Being shown is what sets the model's index to the page's own, here from 0 to 1.
    fixed->onShown();
    EXPECT_EQ(data->currentSpotColorIndex(), 1);
    EXPECT_EQ(wizard->quitLaterStage(), 0);
    EXPECT_FALSE(wizard->quitLaterButton()->isHidden());
    fixed->initializePage();
    EXPECT_EQ(fixed->nextId(), 9);
    EXPECT_TRUE(fixed->validatePage());
    // Validation hands over to the next colour, so a page that follows finds index 2.
    EXPECT_EQ(data->currentSpotColorIndex(), 2);
}

TEST_F(RSCChooseVariationsTest, ChartPagesFillTheSpinBoxAndTheSettingsAreKept)
{
    startAt(105);
    ASSERT_TRUE(page->chart());
    const int pages = int(page->chart()->shownPages().size());
    // The box starts at 1, so its maximum must not fall below that even for a chart without pages.
    EXPECT_EQ(page->pageSpinBox()->maximum(), std::max(pages, 1));
    EXPECT_EQ(page->pageSpinBox()->isEnabled(), pages > 1);
    EXPECT_EQ(page->pageCountLabel()->text(),
              "   " + translateReplacingToQString("OF %1", {"%1", std::to_string(pages)}, std::string()));
    // Nothing stored settings beforehand: showing the page put its defaults into the colour's
    // model, where they survive a change of page.
    ASSERT_TRUE(solid(0)->variationSettings());
    EXPECT_EQ(solid(0)->variationSettings()->NumInks, 2);
    EXPECT_EQ(solid(0)->variationSettings()->Ink2Settings.StartAtPercent, 20.0);
    // The press's sheet holds the first page.
    const auto [pressWidth, pressHeight] = data->pressConfiguration()->printDimensions();
    // With the default settings the page fits the press, and so the warning is hidden and the
    // preview caption shown.
    EXPECT_LE(page->chart()->pageWidth(0), pressWidth);
    EXPECT_LE(page->chart()->pageHeight(0), pressHeight);
    EXPECT_TRUE(page->tooLargeLabel()->isHidden());
    EXPECT_TRUE(page->warningIcon()->isHidden());
    EXPECT_FALSE(page->previewLabel()->isHidden());
    EXPECT_TRUE(page->validatePage());
}

TEST_F(RSCChooseVariationsTest, EditsWaitForThePauseAndAChartWithoutPagesBlocksNext)
{
    startAt(105);
    // Only announces a new chart: the status text covers the preview, page 3 is remembered and the
    // timer runs for 500 ms. A series of edits thus leads to one rebuild after the pause.
    page->scheduleUpdate(3);
    EXPECT_EQ(page->statusLabel()->text(), trKey("UPDATING..."));
    EXPECT_EQ(page->previewStack()->currentWidget(), page->statusLabel());
    EXPECT_TRUE(page->updateTimer()->isActive());
    EXPECT_EQ(page->updateTimer()->interval(), 500);
    EXPECT_EQ(page->requestedPreviewPage(), 3);
    // A change of a setting asks for no page.
    page->settingsEditor()->changed();
    // The edit replaces the earlier request for page 3. -1 stands for no particular page.
    EXPECT_EQ(page->requestedPreviewPage(), -1);

    // No axis: the library makes no chart.
    VariationChartSettings none = page->settingsEditor()->settings();
    none.NumInks = 0;
    page->settingsEditor()->setSettings(none);
    // Builds at once instead of waiting, and must stop the pending timer, or the chart would be
    // built a second time.
    page->updateChart();
    EXPECT_FALSE(page->updateTimer()->isActive());
    ASSERT_TRUE(page->chart());
    // The chart object exists but has no pages, so code that uses it must test the pages and not
    // just the pointer.
    EXPECT_TRUE(page->chart()->shownPages().empty());
    EXPECT_EQ(page->statusLabel()->text(), trKey("ERROR GENERATING GRID CHARTS"));
    EXPECT_EQ(page->previewStack()->currentWidget(), page->statusLabel());
    EXPECT_EQ(page->pageSpinBox()->maximum(), 1);
    EXPECT_FALSE(page->pageSpinBox()->isEnabled());
    // Next is refused and the index stays at 0. Otherwise the colour would be skipped without a
    // chart.
    EXPECT_FALSE(page->validatePage());
    EXPECT_EQ(data->currentSpotColorIndex(), 0);
}

TEST_F(RSCChooseVariationsTest, BuildingTheChartSchedulesNothingMoreAndKeepsTheChosenPage)
{
    // Every step of a third axis is a grid of its own: more than a sheet holds.
    auto many = settings(3);
    many->Ink3Settings = {2, 30.0, 1.0, 10, 10};
    // Settings and page choice are stored before the page is shown, since it takes both from the
    // colour's model then.
    solid(0)->setVariationSettings(many);
    solid(0)->setVariationsChoice(2);
    startAt(105);
    ASSERT_TRUE(page->chart());
    const int pages = int(page->chart()->shownPages().size());
    // Fatal, because the rest needs a second page to choose.
    ASSERT_GT(pages, 1);
    EXPECT_TRUE(page->pageSpinBox()->isEnabled());
    EXPECT_EQ(page->pageSpinBox()->value(), 2);
    // Filling the spin box while building must not count as an edit. If it did, the timer would
    // start again after every chart, and the stored choice of 2 could be lost.
    EXPECT_FALSE(page->updateTimer()->isActive());
    EXPECT_EQ(solid(0)->variationsChoice(), 2);
    // A change from outside the build does count: the choice is stored at once and an update is
    // scheduled.
    page->pageSpinBox()->setValue(1);
    EXPECT_EQ(solid(0)->variationsChoice(), 1);
    EXPECT_TRUE(page->updateTimer()->isActive());
}

TEST_F(RSCChooseVariationsTest, AQuarterTurnExchangesTheSidesOfTheShownPage)
{
    startAt(105);
    const double width = page->chart()->pageWidth(0);
    const double height = page->chart()->pageHeight(0);
    // Guards the comparison below, which would prove little for an empty page.
    ASSERT_GT(width, 0.0);
    const LengthFormatter formatter(LengthMillimeters, 0);
    const auto sizeText = [&](double a, double b) {
        return translateReplacingToQString("CHART SIZE: %1 x %2", {"%1", formatter.formatNumber(a).toStdString()},
                                           {"%2", formatter.formatWithUnit(b).toStdString()}, std::string());
    };
    EXPECT_EQ(page->sizeLabel()->text(), sizeText(width, height));
    // Works on a copy, so the preferences the wizard already holds stay unchanged until the new
    // ones are set.
    auto turned = boost::make_shared<PrintingPreferences>(*wizard->printingPreferences());
    // Every value but the quarter turn is passed back as it was.
    turned->setFromPress(turned->mirror(), turned->magentaOne(), turned->whiteUnderprint(), 1, turned->mode());
    wizard->setPrintingPreferences(turned);
    page->updateChart();
    // Same chart, but the height now comes first in the text.
    EXPECT_EQ(page->sizeLabel()->text(), sizeText(height, width));
}

TEST_F(RSCChooseVariationsTest, ResumingLoadsTheSavedSettingsAndStopsWhereTheUserLeft)
{
    auto record = boost::make_shared<VisualRefineSpotColorsRecord>(-1, 3, Keywords::DateTime(2026, 5, 6, 0));
    // A copy with one axis and 3 steps up. The page's defaults have two axes, so the saved
    // settings can be recognised once loaded.
    VariationChartSettings saved = *settings(1);
    saved.Ink1Settings.NumStepsUp = 3;
    saved.Ink2Settings.ChannelIndex = -1;
    for (const auto& ink : data->cycleSpotColors())
        record->SpotColors.push_back(boost::make_shared<VisualRefineSpotColorRecord>(
            ink->bookName(), ink->inkName(), std::array<double, 3>{50, 0, 0}, std::vector<double>{0.1, 0.2, 0.3, 0.4},
            saved, std::vector<double>(), 1, -1));
    record->PageId = 0;
    // Together with stage 0 this says that the user left while setting up the second colour.
    record->CurrentSpotColorIndex = 1;
    data->setResumeRecord(record);
    startAt(105);
    // Only the saved position stops. The colours at 0 and 2 move on, the second waits for the
    // user.
    const std::vector<bool> advances = {true, false, true};
    for (int k = 0; k < 3; ++k) {
        data->setCurrentSpotColorIndex(k);
        // Loads the colour's settings from the record, which must happen for the colour that stops
        // as well.
        page->initializePage();
        EXPECT_EQ(page->autoAdvanceOnResume(), advances[std::size_t(k)]) << k;
        ASSERT_TRUE(solid(k)->variationSettings());
        EXPECT_EQ(solid(k)->variationSettings()->NumInks, 1) << k;
        EXPECT_EQ(solid(k)->variationSettings()->Ink1Settings.NumStepsUp, 3) << k;
    }
    // Saved at another stage, so even the colour at the saved index moves on.
    record->PageId = 2;
    data->setCurrentSpotColorIndex(1);
    EXPECT_TRUE(page->autoAdvanceOnResume());
    // The record has three entries, 0 to 2. Index 3 finds none, and the page stops instead of
    // reading past the end.
    data->setCurrentSpotColorIndex(3);
    EXPECT_FALSE(page->autoAdvanceOnResume()) << "fewer entries than the index";
    data->setCurrentSpotColorIndex(0);
    // A record of the manual method holds no variation settings, so the page stays for the user.
    data->setResumeRecord(boost::make_shared<ManualRefineSpotColorsRecord>(-1, 3, Keywords::DateTime(2026, 5, 6, 0)));
    EXPECT_FALSE(page->autoAdvanceOnResume());
}

} // namespace
