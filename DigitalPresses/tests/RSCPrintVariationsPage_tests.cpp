/*
 * Drives wizard page 106 of the spot colour refinement against a real press folder on disk, from
 * building the merged variations chart to finding its PDF files in the hot folder. A typical test
 * chooses the spot colours, then enters the page so that it makes its chart from them, and only
 * then changes preferences or prints. Printing is exercised in two ways: printCharts called
 * directly, where a failure arrives as an exception, and a click on the print button, where the
 * same failure is read from the warning widget. The wizard, its session data and the hot folder
 * are shared between the page and the checks, so steps that change them must come in the order
 * given.
 */
#include "DigitalPresses/RSCPrintVariationsPage.h"

#include "DigitalPresses/DigitalPressRefineSpotColorsWizard.h"
#include "DigitalPresses/RSCRefineSpotColorsModel.h"
#include "DigitalPresses/RSCSelectRefiningMethodPage.h"
#include "DigitalPresses/RSCVariationsChart.h"
#include "DigitalPresses/RSCVariationsView.h"
#include "DigitalPresses/RSCPageSupport.h"
#include "DigitalPresses/tests/RefineWizardFixture.h"
#include "Widgets/tests/EventLoop.h"
#include "WizardParts/tests/KeyPresses.h"
#include "WizardParts/tests/SimplePrintByKeys.h"

#include "AppServices/Progress.h"
#include "AppServices/TextLookup.h"
#include "IncompleteWork/RefineSpotColorsRecord.h"
#include "Models/DigitalPressCalibrationModel.h"
#include "Models/DigitalPressModel.h"
#include "Models/InkModel.h"
#include "Models/PrintingPreferences.h"
#include "Models/StrategyModel.h"
#include "Models/VariationChartSettings.h"
#include "View/LengthUnit.h"
#include "View/TranslatedTexts.h"
#include "Widgets/WarningWidget.h"
#include "WizardParts/InkRefinementModel.h"
#include "WizardParts/InksRefinement.h"
#include "WizardParts/SimplePrintImplementation.h"

#include <boost/make_shared.hpp>

#include <QAbstractButton>
#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QStackedLayout>
#include <QTimer>

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <fstream>
#include <thread>

namespace {

using namespace PressSessionsTest;

QString trKey(const char* key) { return translateToQString(key); }

// Fixture that gives each test a fresh wizard and a typed pointer to its page 106. SetUp does not
// enter the page, so a test that needs a chart calls chooseSpotColors and then startHere.
class RSCPrintVariationsTest : public RefineWizardTest
{
protected:
    // Runs SessionTest's set-up and builds the wizard itself. The fatal failure check ends SetUp
    // if makeWizard failed, because the next line already dereferences the wizard.
    void SetUp() override
    {
        SessionTest::SetUp();
        ASSERT_NO_FATAL_FAILURE(makeWizard());
        // The cast gives null both for a missing page and for a page of another type; the
        // assertion then keeps the test body from running with it.
        page = dynamic_cast<RSCPrintVariationsPage*>(wizard->page(106));
        ASSERT_TRUE(page);
    }
    // Fixes the number of steps at 3, which keeps the charts small. With withEntries false the
    // colours are chosen but have nothing to put on a chart, so the page ends up without a
    // combined chart.
    void chooseSpotColors(const std::vector<const char*>& names, bool withEntries = true)
    {
        chooseCycleSpotColors(names, 3, withEntries);
    }
    // Enters the wizard directly at page 106 by making it the start page and restarting, which
    // runs initializePage. A failed assertion in here returns only from this helper, which is one
    // reason why callers still check combinedChart() before they dereference it.
    void startHere()
    {
        wizard->setStartId(106);
        wizard->restart();
        processEventsFor(30);
        ASSERT_EQ(wizard->currentId(), 106);
    }
    fs::path hotFolder() const { return data->pressConfiguration()->press()->hotfolderPath(); }
    // Collects the PDF files at any depth, since a print puts its pages into a subfolder of the
    // hot folder. The list is complete before it is returned, so callers may delete the files
    // while looping over it. The order is whatever the file system gives.
    std::vector<fs::path> pdfFilesIn(const fs::path& folder) const
    {
        std::vector<fs::path> files;
        // With an error code the iterator reports trouble instead of throwing: a missing folder
        // makes it equal to the end at once, and the result is an empty list.
        std::error_code ec;
        for (fs::recursive_directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec))
            if (it->path().extension() == ".pdf")
                files.push_back(it->path());
        return files;
    }

    // Owned by the wizard, so it must not be deleted here and is valid only as long as the wizard
    // is.
    RSCPrintVariationsPage* page = nullptr;
};

TEST_F(RSCPrintVariationsTest, IsTheWizardsPrintPageAndTheMethodPagesMaker)
{
    // Checks what the constructor alone sets up: the page has not been entered here, so no chart
    // is involved.
    EXPECT_EQ(page->nextId(), 107);
    // clang-format off
    const struct { QObject* object; const char* name; } named[] = {
        {page->sheetSpinBox(), "PRINT PAGE SPINBOX"},
        {page->variationsView(), "CHART PREVIEW"},
    };
    // clang-format on
    for (const auto& n : named)
        EXPECT_EQ(n.object->objectName().toStdString(), n.name);
    EXPECT_EQ(page->sheetSpinBox()->minimum(), 1);
    EXPECT_EQ(page->statusLabel()->alignment(), Qt::AlignCenter);
    EXPECT_TRUE(page->updateTimer()->isSingleShot());
    EXPECT_EQ(page->tooLargeLabel()->styleSheet(), "QLabel { color : red; }");
    EXPECT_EQ(page->previewStack()->currentWidget(), page->variationsView());
    EXPECT_EQ(page->variationsView()->segmentIds(), (std::vector<int>{2, 4, 8}));
    auto* widget = dynamic_cast<SimplePrintWidget*>(page->printWidget());
    ASSERT_TRUE(widget);
    EXPECT_EQ(widget->printButton()->text(), trKey("PRINT VARIATIONS CHARTS"));
    EXPECT_TRUE(widget->linkLabel()->text().contains(trKey("PRINT SETTINGS...")))
        << widget->linkLabel()->text().toStdString();

    ASSERT_TRUE(rscMethodHooks().makePrintPage);
    // clang-format off
    const struct { int given; int next; } cases[] = {{8, 8}, {-1, 107}, {-5, 107}};
    // clang-format on
    for (const auto& c : cases) {
        // The page gets the wizard as its parent but is deleted by the unique_ptr. That is no
        // double deletion, because a QObject takes itself off its parent when it is destroyed. A
        // given next id of 8 is kept, while the negative ids -1 and -5 both fall back to 107.
        std::unique_ptr<QWizardPage> made(rscMethodHooks().makePrintPage(wizard.get(), c.given));
        ASSERT_TRUE(dynamic_cast<RSCPrintVariationsPage*>(made.get()));
        EXPECT_EQ(made->nextId(), c.next) << c.given;
    }
}

TEST_F(RSCPrintVariationsTest, MergesTheChartsOfTheCycleAndRemembersTheSheetShown)
{
    chooseSpotColors({"Deep Red", "Leaf", "Sky Blue"});
    // Has to be stored before the page is entered, because the page takes up the remembered sheet
    // while it initializes. 50 is meant to lie beyond the chart's last sheet, so the spin box must
    // show 1.
    data->setCombinedPreviewPageIndex(50);
    startHere();
    ASSERT_TRUE(page->combinedChart());
    EXPECT_EQ(page->combinedChart()->parts.size(), 3u);
    const int sheets = int(page->combinedChart()->shownPages().size());
    ASSERT_GE(sheets, 1);
    // The spin box counts sheets from 1 while the chart's lists count from 0. With a single sheet
    // the range is 1 to 1 and the box is disabled, as there is nothing to choose.
    EXPECT_EQ(page->sheetSpinBox()->maximum(), sheets);
    EXPECT_EQ(page->sheetSpinBox()->isEnabled(), sheets > 1);
    EXPECT_EQ(page->sheetSpinBox()->value(), 1) << "a stored sheet beyond the last is ignored";
    EXPECT_EQ(page->sheetCountLabel()->text(),
              "   " + translateReplacingToQString("OF %1", {"%1", std::to_string(sheets)}, std::string()));
    EXPECT_EQ(page->combinedChart()->outputFileNames.size(), std::size_t(sheets));
    // rfind with start position 0 can match only at the beginning, so a result of 0 means that the
    // name starts with the output path.
    for (const auto& name : page->combinedChart()->outputFileNames)
        EXPECT_EQ(name.rfind(variationsChartOutputPath(), 0), 0u) << name;
    EXPECT_EQ(page->previewStack()->currentWidget(), page->variationsView());
    EXPECT_EQ(page->title(), cycleTitle(1, trKey("REFINE VISUALLY BY PRINTING A NUMBER OF VARIATIONS"), QString()));
    EXPECT_EQ(wizard->quitLaterStage(), 1);

    // Called directly because the spin box already stands at 1, and setting a QSpinBox to the
    // value it has emits no change. The call stores the sheet at once but puts the status text in
    // front of the preview until the update has run.
    page->onPressSheetChanged(1);
    EXPECT_EQ(data->combinedPreviewPageIndex(), 1);
    EXPECT_EQ(page->previewStack()->currentWidget(), page->statusLabel());
    EXPECT_EQ(page->statusLabel()->text(), trKey("UPDATING..."));
    EXPECT_EQ(page->updateTimer()->interval(), 500);
    // Does by hand what would otherwise wait for the 500 ms timer, so the test needs no event loop
    // to see the preview return.
    page->updatePreview();
    EXPECT_EQ(page->previewStack()->currentWidget(), page->variationsView());
    EXPECT_TRUE(page->tooLargeLabel()->isHidden());

    // Index 2 is the last of the three colours. Leaving the page must put the index back to 0, so
    // that what follows starts with the first colour again.
    data->setCurrentSpotColorIndex(2);
    EXPECT_TRUE(page->validatePage());
    EXPECT_EQ(data->currentSpotColorIndex(), 0);
}

// Compares the size label before and after a rotation of 3, which swaps width and height. The
// chart itself is not made again in between; only the labels are refreshed.
TEST_F(RSCPrintVariationsTest, AQuarterTurnExchangesTheSidesOfTheSheet)
{
    chooseSpotColors({"Deep Red"});
    startHere();
    ASSERT_TRUE(page->combinedChart());
    const double width = page->combinedChart()->pageWidth(0);
    const double height = page->combinedChart()->pageHeight(0);
    ASSERT_GT(width, 0.0);
    const LengthFormatter formatter(LengthMillimeters, 0);
    // Builds the expected label: the first number stands without its unit and the second with it,
    // so the unit appears once.
    const auto sizeText = [&](double a, double b) {
        return translateReplacingToQString("CHART SIZE: %1 x %2", {"%1", formatter.formatNumber(a).toStdString()},
                                           {"%2", formatter.formatWithUnit(b).toStdString()}, std::string());
    };
    EXPECT_EQ(page->sizeLabel()->text(), sizeText(width, height));
    const auto preferences = wizard->printingPreferences();
    // Hands back the present value of each setting except the rotation, so any difference in the
    // labels comes from the turn alone.
    preferences->setFromPress(preferences->mirror(), preferences->magentaOne(), preferences->whiteUnderprint(), 3,
                              preferences->mode());
    page->updateSizeLabels();
    EXPECT_EQ(page->sizeLabel()->text(), sizeText(height, width));
    const auto [pressWidth, pressHeight] = data->pressConfiguration()->printDimensions();
    // The turned sheet is what must fit, so its height is held against the press width and its
    // width against the press height. A sheet of 300 x 500 on a press of 450 x 600 fits upright,
    // but turned it is 500 wide and the label shows. Equal sizes still fit.
    EXPECT_EQ(page->tooLargeLabel()->isHidden(), !(height > pressWidth || width > pressHeight));
    EXPECT_EQ(page->tooLargeLabel()->toolTip(),
              translateReplacingToQString("PRESS DIMENSIONS: %1 X %2.",
                                          {"%1", formatter.formatNumber(pressWidth).toStdString()},
                                          {"%2", formatter.formatWithUnit(pressHeight).toStdString()}, std::string()));
}

TEST_F(RSCPrintVariationsTest, PrintingWritesThePdfFilesIntoTheHotFolder)
{
    chooseSpotColors({"Deep Red", "Leaf"});
    startHere();
    ASSERT_TRUE(page->combinedChart());
    // Taken before printing as the expected number of files: one PDF for each output file name of
    // the chart.
    const std::size_t sheets = page->combinedChart()->outputFileNames.size();
    Progress progress;
    std::string error;
    page->printCharts(&progress, error);
    EXPECT_TRUE(error.empty()) << error;
    EXPECT_EQ(progress.value(), 100);
    const auto handedOver = pdfFilesIn(hotFolder());
    ASSERT_EQ(handedOver.size(), sheets);
    for (const auto& file : handedOver) {
        EXPECT_NE(file.filename().string().find("Refine Spot Colors Variations Chart"), std::string::npos) << file;
        // Needs the qpdf program on the search path of the shell; without it the command returns a
        // non-zero status and the check fails just as for a damaged file.
        EXPECT_EQ(std::system(("qpdf --check '" + file.string() + "' >/dev/null 2>&1").c_str()), 0) << file;
    }
    // Moved, not copied.
    for (const auto& name : page->combinedChart()->outputFileNames)
        EXPECT_FALSE(fs::exists(name)) << name;
}

// The user chooses one page per sheet and a range of the chart's sheets in
// the print settings: only those sheets go to the press, each named by its
// number in the chart; with all pages again every sheet goes.
TEST_F(RSCPrintVariationsTest, PrintsTheSheetsChosenInThePrintSettings)
{
    // Charts of fifteen steps each way: a sheet each at the least.
    chooseCycleSpotColors({"Deep Red", "Leaf", "Sky Blue"}, 15);
    startHere();
    ASSERT_TRUE(page->combinedChart());
    // Copied before printing, as the names are needed afterwards to tell which sheet each
    // handed-over file came from.
    const std::vector<std::string> names = page->combinedChart()->outputFileNames;
    ASSERT_GE(names.size(), 3u);
    // Opens the print settings, fills them in and accepts them. A null range chooses the optimized
    // layout. Returns false if a control was missing or the dialog was never answered.
    const auto settingsTo = [&](const char* range) {
        // onPrintSettings does not return until the dialog is closed, so the answer must come from
        // a timer that runs in the dialog's own event loop. Being local, the timer stops when this
        // lambda returns.
        QTimer answer;
        bool answered = false;
        QObject::connect(&answer, &QTimer::timeout, [&] {
            auto* dialog = qobject_cast<QDialog*>(QApplication::activeModalWidget());
            // Until the expected dialog is the active modal widget, this tick does nothing and the
            // next one, 10 ms later, looks again.
            if (!dialog || dialog->objectName() != QLatin1String("DEVICE PREFERENCES DIALOG"))
                return;
            auto* onePage = dialog->findChild<QAbstractButton*>(QStringLiteral("ONE PAGE PER SHEET:"));
            auto* optimize = dialog->findChild<QAbstractButton*>(
                QStringLiteral("OPTIMIZE SHEET LAYOUT FOR MINIMAL SUBSTRATE CONSUMPTION."));
            auto* edit = dialog->findChild<QLineEdit*>(QStringLiteral("DIGITAL PRESS PREFERENCES PAGE SELECTOR EDIT"));
            // If a control is missing or the range edit is not visible, the dialog is rejected.
            // That lets onPrintSettings return and the assertion fail, where an open dialog would
            // block the test.
            answered = onePage && optimize && edit && edit->isVisible();
            if (!answered)
                return dialog->reject();
            // No range: the optimised layout, which prints every sheet.
            if (!range) {
                optimize->click();
            } else {
                onePage->click();
                edit->setText(QString::fromLatin1(range));
                // setText does not emit editingFinished, which a line edit sends on Return or on
                // losing focus, so the signal is sent by hand for the range to be taken over.
                Q_EMIT edit->editingFinished();
            }
            QMetaObject::invokeMethod(dialog, "accept");
        });
        // Must be started before the settings open, since the next call blocks.
        answer.start(10);
        page->onPrintSettings();
        return answered;
    };
    ASSERT_TRUE(settingsTo("3,1"));
    const auto preferences = wizard->printingPreferences();
    // The user counts sheets from 1 and the job from 0, in the order typed: "3,1" becomes 2, 0.
    ASSERT_EQ(preferences->valuesForJob(), (std::vector<std::int32_t>{2, 0}));
    Progress progress;
    std::string error;
    page->printCharts(&progress, error);
    EXPECT_TRUE(error.empty()) << error;
    EXPECT_EQ(progress.value(), 100);
    EXPECT_TRUE(data->variationsPrinted());
    std::vector<std::string> handedOver;
    for (const auto& file : pdfFilesIn(hotFolder()))
        handedOver.push_back(file.filename().string());
    // Directory order is not fixed. After sorting, the file of sheet 1 comes before that of sheet
    // 3, which the pairs below rely on.
    std::sort(handedOver.begin(), handedOver.end());
    ASSERT_EQ(handedOver.size(), 2u);
    // The sheet's own file, with the time stamp of the hand-over.
    for (const auto& [handed, sheet] : {std::pair{handedOver[0], 0}, std::pair{handedOver[1], 2}}) {
        // The space after the stem closes the sheet's number: without it, a stem ending in 1 would
        // also match a file whose number is 10.
        const std::string stem = fs::path(names[std::size_t(sheet)]).stem().string();
        EXPECT_EQ(handed.rfind(stem + " ", 0), 0u) << handed << " of sheet " << sheet + 1;
    }
    // Sheets 1 and 3 are gone because they were moved to the press, whereas sheet 2 was not
    // written in the first place.
    EXPECT_FALSE(fs::exists(names[0]));
    EXPECT_FALSE(fs::exists(names[2]));
    EXPECT_FALSE(fs::exists(names[1])) << "a sheet not chosen is not written";

    // Empties the hot folder, so that the count at the end covers the second print alone.
    for (const auto& file : pdfFilesIn(hotFolder()))
        fs::remove(file);
    ASSERT_TRUE(settingsTo(nullptr));
    // An empty list stands for no selection, and the print then takes all sheets of the chart.
    ASSERT_TRUE(preferences->valuesForJob().empty());
    page->printCharts(&progress, error);
    EXPECT_TRUE(error.empty()) << error;
    EXPECT_EQ(pdfFilesIn(hotFolder()).size(), names.size());
}

// A range chosen for a chart of more sheets than the one made since: the
// sheets the chart has go, and a range of none of them sends nothing and
// says so; the last sheet is one it has.
TEST_F(RSCPrintVariationsTest, ARangeBeyondTheChartsSheetsSendsOnlyTheSheetsItHas)
{
    chooseSpotColors({"Deep Red"});
    startHere();
    ASSERT_TRUE(page->combinedChart());
    // Valid indices run from 0 to sheets - 1. For a chart of one sheet the cases are {0}, {1, 0},
    // {1} and {-1}: the first two send sheet 0, the others hold no existing sheet and send
    // nothing. In the second case the bad index is passed over without spoiling the good one.
    const auto sheets = std::int32_t(page->combinedChart()->outputFileNames.size());
    const auto preferences = wizard->printingPreferences();
    // clang-format off
    const struct { std::vector<std::int32_t> chosen; std::size_t sent; } cases[] = {
        {{sheets - 1},         1},
        {{sheets, sheets - 1}, 1},
        {{sheets},             0},
        {{-1},                 0},
    };
    // clang-format on
    for (const auto& c : cases) {
        SCOPED_TRACE(::testing::PrintToString(c.chosen));
        // Files of the case before would be counted again otherwise.
        for (const auto& file : pdfFilesIn(hotFolder()))
            fs::remove(file);
        // Keeps the other settings and sets the mode to 1, then stores the range as it might have
        // been left from a larger chart.
        preferences->setFromPress(preferences->mirror(), preferences->magentaOne(), preferences->whiteUnderprint(),
                                  preferences->rotate(), 1);
        preferences->setValues(c.chosen, "as chosen before");
        Progress progress;
        std::string error;
        std::string thrown;
        try {
            page->printCharts(&progress, error);
        } catch (const std::runtime_error& e) {
            thrown = e.what();
        }
        EXPECT_EQ(pdfFilesIn(hotFolder()).size(), c.sent);
        // The string stays empty in the failing cases too: a print that sends nothing reports it
        // by throwing, not through this argument.
        EXPECT_TRUE(error.empty()) << error;
        EXPECT_EQ(thrown, c.sent ? std::string()
                                 : localizeReplace1("NOTHING OF THE CHART '%1' WENT TO THE PRESS: IT HAS NO PAGE TO "
                                                    "SEND.",
                                                    {"%1", "Refine Spot Colors Variations Chart"}, std::string()));
    }
}

// Without a chart nothing can go to the press: the print fails and says
// why, rather than telling that the chart went.
TEST_F(RSCPrintVariationsTest, WithoutAnyEntryThePrintSendsNothingAndSaysSo)
{
    // Without entries no chart is made, so the null combinedChart() below is the expected state
    // and not a failed set-up.
    chooseSpotColors({"Deep Red"}, false);
    startHere();
    EXPECT_FALSE(page->combinedChart());
    Progress progress;
    std::string error;
    try {
        page->printCharts(&progress, error);
        // Reached only when printCharts returns normally, which would mean that a print without a
        // chart passed as a success.
        ADD_FAILURE() << "a print without a chart went through";
    } catch (const std::runtime_error& e) {
        EXPECT_EQ(std::string(e.what()), localizeKey("THERE IS NO VARIATIONS CHART TO PRINT."));
    }
    EXPECT_TRUE(pdfFilesIn(hotFolder()).empty());
    // As the user prints: the page's print button shows the failure.
    auto* widget = dynamic_cast<SimplePrintWidget*>(page->printWidget());
    ASSERT_TRUE(widget);
    widget->printButton()->click();
    EXPECT_TRUE(widget->warningWidget()->hasWarning());
    EXPECT_EQ(widget->warningWidget()->label()->text(), trKey("THERE IS NO VARIATIONS CHART TO PRINT."));
}

// The press's hot folder gone: the print names the folder and what to do, as
// the other press print pages do, and writes no chart for nothing.
TEST_F(RSCPrintVariationsTest, AMissingHotFolderFailsThePrintAndNamesIt)
{
    chooseSpotColors({"Deep Red"});
    startHere();
    ASSERT_TRUE(page->combinedChart());
    // Kept in a variable because the expected message must name this same path after the folder is
    // gone.
    const fs::path hot = hotFolder();
    fs::remove_all(hot);
    Progress progress;
    std::string error;
    try {
        page->printCharts(&progress, error);
        ADD_FAILURE() << "printed into a hot folder that is not there";
    } catch (const std::runtime_error& e) {
        // The message has two parts: a fixed English sentence, then the translated one with the
        // folder's path.
        EXPECT_EQ(std::string(e.what()), "Hotfolder does not exist. "
                                             + localizeReplace1("THE HOT FOLDER %1 OF THE PRESS CANNOT BE REACHED.",
                                                                {"%1", hot.string()}, std::string()));
    }
    // The print must not create the missing folder itself, since a folder made that way would hide
    // that the press cannot be reached.
    EXPECT_FALSE(fs::exists(hot));
    for (const auto& name : page->combinedChart()->outputFileNames)
        EXPECT_FALSE(fs::exists(name)) << name;
}

// A hand-over that cannot put the chart into the folder is told in the
// hand-over's own words first, then with the folder and what to do.
TEST_F(RSCPrintVariationsTest, AFailedCopyIsToldInItsOwnWordsThenWithTheFolder)
{
    chooseSpotColors({"Deep Red"});
    startHere();
    ASSERT_TRUE(page->combinedChart());
    // The folder the pages go into cannot be made: a file stands there.
    const fs::path hot = hotFolder();
    // Clears the way first, as a file cannot be created where a folder stands. The temporary
    // stream is closed at the end of its statement, so the file is on disk before the print
    // starts.
    fs::remove_all(hot / "pdf");
    std::ofstream(hot / "pdf") << "in the way";
    auto* widget = dynamic_cast<SimplePrintWidget*>(page->printWidget());
    ASSERT_TRUE(widget);
    widget->printButton()->click();
    ASSERT_TRUE(widget->warningWidget()->hasWarning());
    EXPECT_EQ(widget->warningWidget()->label()->text().toStdString(),
              "Error copying file. "
                  + localizeReplace1("THE CHART COULD NOT BE PUT INTO THE HOT FOLDER %1 OF THE PRESS.",
                                     {"%1", hot.string()}, std::string()));
}

// Leaving with Next lets the print control take over its state: what the
// last print told is not shown again when the user comes back.
TEST_F(RSCPrintVariationsTest, NextClearsWhatThePrintToldOnThePage)
{
    chooseSpotColors({"Deep Red"});
    startHere();
    auto* widget = dynamic_cast<SimplePrintWidget*>(page->printWidget());
    ASSERT_TRUE(widget);
    // Prints with success to leave a message on the page; without it the check after validatePage
    // would pass on a label that was empty all along.
    widget->printButton()->click();
    EXPECT_EQ(widget->warningWidget()->label()->text(), trKey("THE CHART WENT TO THE PRESS."));
    EXPECT_TRUE(page->validatePage());
    EXPECT_TRUE(widget->warningWidget()->label()->text().isEmpty());
}

// Only a chart that went to the press counts as this cycle's print: a print
// that failed does not, nor one of a chart made again since; a task resumed
// after its print was recorded does.
TEST_F(RSCPrintVariationsTest, OnlyAChartThatWentToThePressIsTheCyclesPrint)
{
    chooseSpotColors({"Deep Red"});
    startHere();
    ASSERT_TRUE(page->combinedChart());
    EXPECT_FALSE(data->variationsPrinted());
    auto* widget = dynamic_cast<SimplePrintWidget*>(page->printWidget());
    ASSERT_TRUE(widget);
    // The path is copied so that the folder can be renamed away and back. The new name lies beside
    // the old one, which keeps the rename within one parent folder.
    const fs::path hot = hotFolder();
    fs::rename(hot, hot.string() + "-away");
    widget->printButton()->click();
    EXPECT_TRUE(widget->warningWidget()->hasWarning());
    EXPECT_FALSE(data->variationsPrinted());
    fs::rename(hot.string() + "-away", hot);
    // The same button now prints again, which shows that the failure before left the print control
    // usable and its warning is cleared by a success.
    widget->printButton()->click();
    EXPECT_FALSE(widget->warningWidget()->hasWarning()) << widget->warningWidget()->label()->text().toStdString();
    EXPECT_TRUE(data->variationsPrinted());
    // Made again from the settings: not printed.
    page->initializePage();
    EXPECT_FALSE(data->variationsPrinted());
    // clang-format off
    const struct { bool recorded; bool printed; } cases[] = {{false, false}, {true, true}};
    // clang-format on
    for (const auto& c : cases) {
        // PageId 2 is a stage past this page, so resuming moves on from here, and the recorded
        // flag alone decides whether the cycle counts as printed.
        auto record = boost::make_shared<VisualRefineSpotColorsRecord>(-1, 3, Keywords::DateTime(2026, 5, 6, 0));
        record->PageId = 2;
        record->VariationsPrinted = c.recorded;
        data->setResumeRecord(record);
        // initializePage clears the printed flag, as shown above, so it must run first;
        // autoAdvanceOnResume then takes the flag from the record. In the other order a recorded
        // print would be lost.
        page->initializePage();
        page->autoAdvanceOnResume();
        EXPECT_EQ(data->variationsPrinted(), c.printed) << c.recorded;
    }
}

TEST_F(RSCPrintVariationsTest, PrintingLocksTheQuitLaterButton)
{
    chooseSpotColors({"Deep Red"});
    startHere();
    QAbstractButton* quitLater = wizard->quitLaterButton();
    ASSERT_TRUE(quitLater);
    EXPECT_TRUE(quitLater->isEnabled());
    // Starts as true so that the test fails if the print function is never called.
    bool enabledWhilePrinting = true;
    // Replaces the real print by a function that only looks at the button, so no file is written.
    // It captures locals by reference and therefore must not be called after this test ends.
    page->printImplementation()->setPrintFunction(
        [&](Progress*, std::string&) { enabledWhilePrinting = quitLater->isEnabled(); }, 0, 1);
    auto* widget = dynamic_cast<SimplePrintWidget*>(page->printWidget());
    ASSERT_TRUE(widget);
    widget->printButton()->click();
    EXPECT_FALSE(enabledWhilePrinting);
    // The lock has to end with the print, or the user could no longer leave the wizard for later.
    EXPECT_TRUE(quitLater->isEnabled());
}

// By keys alone, after Next onto the page: it opens on its print button, not
// on Next (Space or Return would skip the print); Space prints, a Return
// pressed while the charts go to the press neither goes on nor prints again,
// and once they went, Return goes on.
TEST_F(RSCPrintVariationsTest, ByKeysThePageOpensOnItsPrintButtonAndReturnGoesOnOnceItPrinted)
{
    chooseSpotColors({"Deep Red"});
    wizard->show();
    // Keyboard focus goes to widgets of the active window, so the wizard is shown and activated
    // before any key is pressed.
    QApplication::setActiveWindow(wizard.get());
    // The page before it: the variations of the one spot colour.
    wizard->setStartId(105);
    wizard->restart();
    processEventsFor(30);
    ASSERT_NE(wizard->currentId(), 106);
    // Puts the focus on Next, so that Return leaves the page before by key alone, as a user would.
    wizard->button(QWizard::NextButton)->setFocus(Qt::OtherFocusReason);
    KeyPresses::pressKeyIn(*wizard, Qt::Key_Return);
    processEventsFor(30);
    ASSERT_EQ(wizard->currentId(), 106);
    auto* widget = dynamic_cast<SimplePrintWidget*>(page->printWidget());
    ASSERT_TRUE(widget);
    // The focus must have moved from Next to the print button on entry, because the helper below
    // begins with Space.
    ASSERT_EQ(KeyPresses::keyboardOf(*wizard), widget->printButton());

    // The helper receives the real print as its function, so the charts do go to the hot folder
    // while it presses Return in the middle of the print.
    const KeyPresses::PrintByKeys keys = KeyPresses::spaceThenReturnWhileSending(
        *wizard, *widget, *page->printImplementation(),
        [&](Progress* progress, std::string& message) { page->printCharts(progress, message); });
    EXPECT_TRUE(keys.busyMeanwhile);
    EXPECT_EQ(keys.prints(), 1);
    EXPECT_TRUE(data->variationsPrinted());
    EXPECT_EQ(wizard->currentId(), 106);
    // Once the print is done the focus moves on to Next, and this is what makes the following
    // Return go to page 107 instead of printing a second time.
    EXPECT_EQ(KeyPresses::keyboardOf(*wizard), wizard->button(QWizard::NextButton));
    KeyPresses::pressKeyIn(*wizard, Qt::Key_Return);
    processEventsFor(30);
    EXPECT_EQ(wizard->currentId(), 107);
    // Counted again after the last Return: still one print, so that key press reached Next and not
    // the print button.
    EXPECT_EQ(keys.prints(), 1);
}

TEST_F(RSCPrintVariationsTest, ResumingTakesThePrintSettingsAndStopsAtItsStage)
{
    chooseSpotColors({"Deep Red", "Leaf"});
    auto record = boost::make_shared<VisualRefineSpotColorsRecord>(-1, 3, Keywords::DateTime(2026, 5, 6, 0));
    // Values that the checks below can recognize again: mirrored, with a rotation of 3.
    record->PrintPreferences = boost::make_shared<PrintingPreferences>(true, false, false, 3);
    record->CombinedPreviewPageIndex = 1;
    data->setResumeRecord(record);
    startHere();
    // clang-format off
    const struct { int pageId; bool advances; } cases[] = {{1, false}, {0, true}, {2, true}};
    // clang-format on
    for (const auto& c : cases) {
        // The record is shared with the session data, so changing it here changes what the page
        // reads on its next call.
        record->PageId = c.pageId;
        // Stage 1 is the one this page reports as its quit-later stage, so a task left there stays
        // here. For 0 and 2 the page passes on.
        EXPECT_EQ(page->autoAdvanceOnResume(), c.advances) << c.pageId;
    }
    ASSERT_TRUE(wizard->printingPreferences());
    EXPECT_TRUE(wizard->printingPreferences()->mirror());
    EXPECT_EQ(wizard->printingPreferences()->rotate(), 3);
    EXPECT_EQ(page->sheetSpinBox()->value(), 1);
    // A record of the other kind, for manual refinement, does not make this page advance.
    data->setResumeRecord(boost::make_shared<ManualRefineSpotColorsRecord>(-1, 3, Keywords::DateTime(2026, 5, 6, 0)));
    EXPECT_FALSE(page->autoAdvanceOnResume());
}

} // namespace
