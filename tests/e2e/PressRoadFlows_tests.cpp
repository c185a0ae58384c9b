// The press roads one step off the main one, as a user meets them from the
// main window on the demo world as run.sh makes it: refine spot colours
// whose test chart could not go to the press, measured all the same. The
// flows run in child processes of the library flows' executable
// (LibraryFlows_tests.cpp dispatches them by name).
#include "tests/e2e/LibraryFlowScenarios.h"

#include "Controller/ActionIds.h"
#include "Controller/LibraryController.h"
#include "Controller/WindowController.h"
#include "Controller/ExplorerController.h"
#include "DigitalPresses/RSCSelectBestVariationPage.h"
#include "Imported/PrintWorld/PrintWorld.h"
#include "Strategies/StrategyGamutCheckController.h"
#include "Strategies/StrategyGamutCheckWidget.h"
#include "View/GamutCheckStrategiesList.h"
#include "View/GamutCheckStrategiesView.h"
#include "View/LibrarySectionLists.h"

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QApplication>
#include <QDialogButtonBox>
#include <QProgressBar>
#include <QTimer>
#include <QUrl>
#include <QCoreApplication>
#include <QFile>
#include <QDir>
#include <QDirIterator>
#include <QFileInfo>
#include <QMessageBox>
#include <QRegularExpression>
#include <QWizard>
#include <QWizardPage>

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <csignal>
#include <cstdio>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace e2e {

namespace {

constexpr const char* kBlankSheet = "The sheet reads as blank paper";
constexpr const char* kUnreachable = "cannot be reached";

// The press's hot folder beside the demo's colour settings, and where the
// flows put it while the press is away.
QString hotFolder() { return QDir::homePath() + "/hotfolder"; }
QString hotFolderAway() { return QDir::homePath() + "/hotfolder-away"; }

bool movePressAway() { return QDir().rename(hotFolder(), hotFolderAway()); }
bool bringPressBack() { return !QDir(hotFolderAway()).exists() || QDir().rename(hotFolderAway(), hotFolder()); }

// The print page's first visit: the press's hot folder gone, "Print" tried,
// its error read, then Next as a user who thinks the chart went out.
PageHandler printToAnAbsentPressThenNext(const QString& button)
{
    return [button](PageContext& c) {
        if (c.ticks == 2 && !movePressAway())
            report("FAIL", "the hot folder cannot be moved away: " + hotFolder());
        if (c.ticks == 3 && !c.click(button))
            report("FAIL", "no print button " + button + ": " + buttonsIn(c.wizard));
        if (c.ticks < 4 || c.texts().contains("Printing"))
            return;
        if (c.texts().contains(kUnreachable)) {
            report("PRINT-FAILED", c.texts());
            if (c.next())
                c.done = true;
        } else if (c.ticks > 60) {
            report("FAIL", "the print did not fail: " + c.texts());
            c.done = c.next();
        }
    };
}

} // namespace

LibraryFlow refineSpotColoursUnprintedFlow()
{
    LibraryFlow f = refineSpotColoursFlow();
    f.scenario.name = "refine-spot-colours-unprinted";
    const PageHandler print = f.scenario.pages["RSCPrintTargetPage"];
    f.scenario.pages["RSCPrintTargetPage"] = [print](PageContext& c) {
        static const PageHandler failing = printToAnAbsentPressThenNext("Print test chart");
        if (c.visit == 1) {
            failing(c);
            return;
        }
        if (c.ticks == 1 && !bringPressBack())
            report("FAIL", "the hot folder cannot be brought back: " + hotFolder());
        print(c);
    };
    // The sheet never printed is measured as it lies; once the page says it
    // reads as paper, the user goes back to print.
    f.scenario.pages["MeasurePageWizardPage"] = [](PageContext& c) {
        static int since = -1;
        if (c.ticks == 1)
            since = -1;
        measureWithSimulatedInstrument(c);
        if (c.visit > 1 || !c.texts().contains(kBlankSheet))
            return;
        if (since < 0)
            since = c.ticks;
        if (c.ticks - since == 10) {
            report("BLANK-PAGE", c.texts());
            if (!c.click("< Back") && !c.click("Back"))
                report("FAIL", "no way back to print: " + buttonsIn(c.wizard));
            c.done = true;
        }
    };
    const PageHandler result = f.scenario.pages["RSCIterationResultPage"];
    f.scenario.pages["RSCIterationResultPage"] = [result](PageContext& c) {
        if (c.ticks == 1)
            report("ITERATION-PRINTS", QString::number(printworld::World().prints("DEMO-PRESS")));
        result(c);
    };
    return f;
}

// The visual method with the press's hot folder gone: "Print variations
// charts" fails and says so, the user clicks Next all the same, and the
// best-variation page tells that the chart was not printed and keeps the
// user there; the user leaves the refinement to go on later.
LibraryFlow refineSpotColoursVisuallyUnprintedFlow()
{
    LibraryFlow f = refineSpotColoursVisuallyFlow();
    f.scenario.name = "refine-spot-colours-visually-unprinted";
    f.scenario.pages["RSCPrintVariationsPage"] = printToAnAbsentPressThenNext("Print variations charts");
    f.scenario.pages["RSCSelectBestVariationPage"] = [](PageContext& c) {
        if (c.ticks == 3) {
            report("BEST-PAGE", c.texts());
            if (!c.next())
                report("FAIL", "no Next button: " + buttonsIn(c.wizard));
        }
        if (c.ticks == 8) {
            report("BEST-PAGE-AFTER-NEXT",
                   dynamic_cast<RSCSelectBestVariationPage*>(c.wizard->currentPage()) ? "stays" : "left");
            if (!bringPressBack())
                report("FAIL", "the hot folder cannot be brought back: " + hotFolder());
        }
        if (c.ticks > 8 && c.click("Quit now and continue later"))
            c.done = true;
    };
    return f;
}

// The press calibration of the demo's gloss configuration as a new user
// starts it: Set Profile, a new profile, the first chart offered printed
// with the page's print button and its page measured, then the wizard left
// on the check page. A print page that refuses to print before the print,
// and a measure page that refuses its sheet as blank paper, are reported
// and the wizard is left there.
LibraryFlow pressCalibrationOnDemoGlossFlow()
{
    LibraryFlow f = pressCalibrationFlow();
    f.scenario.name = "press-calibration-demo-gloss";
    f.object = "Demo Gloss - Demo Press (demo-press-server)";
    auto printed = std::make_shared<bool>(false);
    f.scenario.pages["DPCPrintOverprintChartPage"] = [printed](PageContext& c) {
        if (c.ticks < 3)
            return;
        if (!*printed) {
            QAbstractButton* print = c.button("Print overprint chart");
            if (print && !print->isEnabled()) {
                report("PRINT-REFUSED", c.texts());
                QMetaObject::invokeMethod(c.wizard, "reject", Qt::QueuedConnection);
                c.done = true;
                return;
            }
            *printed = c.click("Print overprint chart");
            if (!*printed && c.ticks > 40) {
                report("FAIL", "no print button: " + buttonsIn(c.wizard));
                c.done = true;
            }
            return;
        }
        if (c.texts().contains("Printing"))
            return;
        report("PRINT-DONE", c.texts());
        c.done = c.next();
    };
    auto since = std::make_shared<int>(-1);
    f.scenario.pages["MeasurePageWizardPage"] = [since](PageContext& c) {
        measureWithSimulatedInstrument(c);
        if (!c.texts().contains(kBlankSheet))
            return;
        if (*since < 0)
            *since = c.ticks;
        if (c.ticks - *since == 10) {
            report("BLANK-PAGE", c.page->title() + " | " + c.texts());
            QMetaObject::invokeMethod(c.wizard, "reject", Qt::QueuedConnection);
            c.done = true;
        }
    };
    f.scenario.pages["CheckMeasurementsPage"] = [](PageContext& c) {
        if (c.ticks == 3) {
            report("CHECK-PAGE", c.texts());
            QMetaObject::invokeMethod(c.wizard, "reject", Qt::QueuedConnection);
            c.done = true;
        }
    };
    return f;
}

namespace {

// The answer a user gives to the wizard's questions: the quit saved, the
// unfinished refinement resumed, no report.
QString saveOrResume(QMessageBox* box)
{
    for (QAbstractButton* b : box->buttons())
        for (const char* wanted : {"Save and quit", "Resume"})
            if (QString(b->text()).remove('&').compare(wanted, Qt::CaseInsensitive) == 0)
                return QString(wanted);
    return box->text().contains("save a report") ? QString("No") : QString();
}

} // namespace

LibraryFlow refineSpotColoursQuitOnABlankSheetFlow()
{
    LibraryFlow f = refineSpotColoursFlow();
    f.scenario.name = "refine-spot-colours-quit-on-blank";
    f.scenario.answerBox = saveOrResume;
    f.scenario.pages["RSCPrintTargetPage"] = printToAnAbsentPressThenNext("Print test chart");
    auto since = std::make_shared<int>(-1);
    f.scenario.pages["MeasurePageWizardPage"] = [since](PageContext& c) {
        measureWithSimulatedInstrument(c);
        if (!c.texts().contains(kBlankSheet))
            return;
        if (*since < 0)
            *since = c.ticks;
        if (c.ticks - *since == 10) {
            report("BLANK-PAGE", c.page->title() + " | " + c.texts());
            c.done = c.click("Quit now and continue later");
            if (!c.done)
                report("FAIL", "no way to quit: " + buttonsIn(c.wizard));
        }
    };
    return f;
}

LibraryFlow refineSpotColoursResumedAfterABlankSheetFlow()
{
    LibraryFlow f = refineSpotColoursFlow();
    f.scenario.name = "refine-spot-colours-resumed-after-blank";
    f.scenario.answerBox = saveOrResume;
    // The resume replays the method's choice hidden: the method page the
    // user sees is the cycle's end.
    f.scenario.pages["RSCSelectRefiningMethodPage"] = [](PageContext& c) {
        if (c.ticks > 3)
            c.done = c.click("Finish");
    };
    const PageHandler print = printThenNext("Print test chart");
    f.scenario.pages["RSCPrintTargetPage"] = [print](PageContext& c) {
        if (c.ticks == 1 && c.visit == 1 && !bringPressBack())
            report("FAIL", "the hot folder cannot be brought back: " + hotFolder());
        print(c);
    };
    auto refused = std::make_shared<bool>(false);
    auto since = std::make_shared<int>(-1);
    f.scenario.pages["MeasurePageWizardPage"] = [refused, since](PageContext& c) {
        measureWithSimulatedInstrument(c);
        if (*refused || !c.texts().contains(kBlankSheet))
            return;
        if (*since < 0)
            *since = c.ticks;
        if (c.ticks - *since == 10) {
            report("BLANK-PAGE", c.page->title() + " | " + c.texts());
            *refused = true;
            if (!c.click("< Back") && !c.click("Back"))
                report("FAIL", "no way back to print: " + buttonsIn(c.wizard));
            c.done = true;
        }
    };
    const PageHandler result = f.scenario.pages["RSCIterationResultPage"];
    f.scenario.pages["RSCIterationResultPage"] = [result](PageContext& c) {
        if (c.ticks == 1)
            report("ITERATION-PRINTS", QString::number(printworld::World().prints("DEMO-PRESS")));
        result(c);
    };
    return f;
}

// Refine spot colours quit with "Quit now and continue later" on the
// measure page of its first test chart once the press printed it, the
// layout measured reported first.
LibraryFlow refineSpotColoursQuitAfterPrintFlow()
{
    LibraryFlow f = refineSpotColoursFlow();
    f.scenario.name = "refine-spot-colours-quit-after-print";
    f.scenario.answerBox = saveOrResume;
    f.scenario.pages["MeasurePageWizardPage"] = [](PageContext& c) {
        if (c.ticks != 5)
            return;
        reportMeasuredLayout(c);
        c.done = c.click("Quit now and continue later");
        if (!c.done)
            report("FAIL", "no way to quit: " + buttonsIn(c.wizard));
    };
    return f;
}

// That refinement resumed and quit again on the page it stopped on, before
// measuring.
LibraryFlow refineSpotColoursResumedAndQuitAgainFlow()
{
    LibraryFlow f = refineSpotColoursQuitAfterPrintFlow();
    f.scenario.name = "refine-spot-colours-resumed-and-quit-again";
    return f;
}

// The refinement resumed once more and measured: the cycle to its end.
LibraryFlow refineSpotColoursResumedAfterPrintFlow()
{
    LibraryFlow f = refineSpotColoursFlow();
    f.scenario.name = "refine-spot-colours-resumed-after-print";
    f.scenario.answerBox = saveOrResume;
    // The resume replays the method's choice hidden: the method page the
    // user sees is the cycle's end.
    f.scenario.pages["RSCSelectRefiningMethodPage"] = [](PageContext& c) {
        if (c.ticks > 3)
            c.done = c.click("Finish");
    };
    f.scenario.pages["MeasurePageWizardPage"] = [](PageContext& c) {
        if (c.ticks == 1)
            reportMeasuredLayout(c);
        measureWithSimulatedInstrument(c);
    };
    const PageHandler result = f.scenario.pages["RSCIterationResultPage"];
    f.scenario.pages["RSCIterationResultPage"] = [result](PageContext& c) {
        if (c.ticks == 1)
            report("ITERATION-PRINTS", QString::number(printworld::World().prints("DEMO-PRESS")));
        result(c);
    };
    return f;
}

// Refine spot colours killed on the measure page of its first test chart,
// as a user's kill -9 or a crash ends it: the temporary chart it measures
// was registered and never removed.
LibraryFlow refineSpotColoursKilledFlow()
{
    LibraryFlow f = refineSpotColoursFlow();
    f.scenario.name = "refine-spot-colours-killed";
    f.scenario.pages["MeasurePageWizardPage"] = [](PageContext& c) {
        if (c.ticks < 3)
            return;
        QStringList held;
        for (const QFileInfo& file :
             QDir(QDir::homePath() + "/cms/layouts").entryInfoList({"*.layout"}, QDir::Files, QDir::Name))
            held << file.completeBaseName();
        report("LAYOUTS-HELD", held.join(", "));
        std::raise(SIGKILL);
    };
    return f;
}

// The chart "Demo Overprint IO" duplicated with the window's Duplicate verb,
// as from the Edit menu; the copy's name editor is left as it opens.
LibraryFlow duplicateOverprintIoFlow()
{
    LibraryFlow f;
    f.scenario.name = "duplicate-overprint-io";
    f.section = LayoutsSection;
    f.object = QStringLiteral("Demo Overprint IO");
    f.start = [](WindowController* w) { triggerLater(w, ActionId::Duplicate); };
    return f;
}

// The overprint charts the library lists, read once the main window is up.
LibraryFlow overprintChartsListFlow()
{
    LibraryFlow f;
    f.scenario.name = "overprint-charts-list";
    f.section = LayoutsSection;
    f.object = QStringLiteral("Demo Press Chart");
    f.start = [](WindowController* w) {
        ExplorerController* explorer = w->libraryController()->sectionExplorer(LayoutsSection);
        report("OVERPRINT-CHARTS", explorer ? textsIn(explorer->itemView()) : QString());
    };
    return f;
}

// Check Gamut of the ink book "Designer Colours" through the strategy
// "Gloss Spots": the inks' rows and the strategy's figures, once it has run.
LibraryFlow glossSpotsGamutCheckFlow()
{
    LibraryFlow f;
    f.scenario.name = "gamut-check-gloss-spots";
    f.section = InkBooksSection;
    f.object = QStringLiteral("Designer Colours");
    f.scenario.dialogs["ColorObjectsSelectorDialog"] = [](QWidget* dialog) {
        static int ticks = 0;
        ++ticks;
        if (ticks == 3 && !selectRowsNamed(dialog, {"Gloss Spots"}, "SELECTOR DIALOG ITEM LIST VIEW"))
            report("FAIL", "Gloss Spots is not offered: " + textsIn(dialog));
        if (ticks == 5) {
            auto* buttons = dialog->findChild<QDialogButtonBox*>();
            QAbstractButton* accept = nullptr;
            for (QAbstractButton* b : buttons ? buttons->buttons() : QList<QAbstractButton*>())
                if (buttons->buttonRole(b) == QDialogButtonBox::AcceptRole)
                    accept = b;
            if (!accept || !accept->isEnabled())
                report("FAIL", "the chooser cannot accept: " + buttonsIn(dialog));
            else
                clickButtonIn(dialog, accept->text().remove('&'));
        }
        if (ticks == 40) {
            report("FAIL", "the chooser stayed open: " + textsIn(dialog));
            QMetaObject::invokeMethod(dialog, "reject", Qt::QueuedConnection);
        }
    };
    static int step = 0;
    f.running = [] { return step > 0 && step < 100; };
    f.start = [](WindowController* w) {
        step = 1;
        triggerLater(w, ActionId::CheckGamut);
        auto* stepper = new QTimer(w);
        QObject::connect(stepper, &QTimer::timeout, w, [w, stepper] {
            static int waited = 0;
            if (QApplication::activeModalWidget() || step >= 100)
                return;
            auto* check = dynamic_cast<StrategyGamutCheckController*>(w->currentContext());
            StrategyGamutCheckWidget* tool = check ? check->tool() : nullptr;
            const bool ready = tool && tool->isInitialized() && !tool->progressBar()->isVisible()
                               && tool->strategiesView()->listModel()->rowCount() > 0;
            if (!ready && ++waited < 200)
                return;
            if (!ready) {
                report("FAIL", "no gamut check opened");
            } else {
                report("GAMUT-STRATEGIES", textsIn(tool->strategiesView()->listView()));
                report("GAMUT-INKS", textsIn(tool->conversionTable()));
            }
            step = 100;
            stepper->stop();
        });
        stepper->start(100);
    };
    return f;
}

} // namespace e2e

namespace {

constexpr const char* kRunOption = "--library-run";
constexpr const char* kProofServerUser = "e2e-library";
constexpr const char* kProofServerDigest = "2233445566778899aabbccddeeff0011";
constexpr int kChildLimitMs = 300000;

QStringList reportsOf(const QString& err, const QString& what)
{
    QStringList found;
    const QRegularExpression line("E2E-" + QRegularExpression::escape(what) + " ([^\n]*)");
    for (auto it = line.globalMatch(err); it.hasNext();)
        found << it.next().captured(1);
    return found;
}

// The cells of the first list row of the texts that starts with the given
// cells, without the "row:" mark; empty when there is none.
QStringList rowStarting(const QString& texts, const QString& start)
{
    for (const QString& part : texts.split(" | "))
        if (part.startsWith("row: ") && part.mid(5).startsWith(start))
            return part.mid(5).split(" ; ");
    return {};
}

// The first iteration's result is of a sheet the press printed: what the
// press prints of the recipe, within the instrument's noise.
void expectTheFirstResultOfAPrintedSheet(const e2e::WizardLog& log, const QString& err, const char* when)
{
    const QStringList prints = reportsOf(err, "ITERATION-PRINTS");
    ASSERT_FALSE(prints.isEmpty());
    EXPECT_GE(prints[0].toInt(), 1);
    const QString result = log.textsOf("RSCIterationResultPage", 0);
    const QRegularExpressionMatch shown =
        QRegularExpression("C: \\| ([0-9.]+) \\| % \\| M: \\| ([0-9.]+) \\| % \\| Y: \\| ([0-9.]+) \\| % \\| K: \\| "
                           "([0-9.]+) \\| % .*\\| Target \\| L: \\| ([0-9.-]+) \\| a: \\| ([0-9.-]+) \\| b: \\| "
                           "([0-9.-]+) \\|")
            .match(result);
    ASSERT_TRUE(shown.hasMatch()) << result.toStdString();
    std::vector<double> recipe;
    for (int channel = 1; channel <= 4; ++channel)
        recipe.push_back(shown.captured(channel).toDouble());
    const printworld::Lab printed = printworld::World().predict("DEMO-PRESS", recipe);
    const double dL = shown.captured(5).toDouble() - printed.L, da = shown.captured(6).toDouble() - printed.a,
                 db = shown.captured(7).toDouble() - printed.b;
    const double off = std::sqrt(dL * dL + da * da + db * db);
    std::printf("refine spot colours %s: Dusty Rose %s measured %s %s %s, the press prints "
                "%.1f %.1f %.1f (%.2f apart)\n",
                when, qPrintable(rowStarting(result, " ; Dusty Rose ; ").value(4)), qPrintable(shown.captured(5)),
                qPrintable(shown.captured(6)), qPrintable(shown.captured(7)), printed.L, printed.a, printed.b, off);
    EXPECT_LT(off, 1.0) << result.toStdString();
}

class PressRoadFlows : public e2e::DrivenRunTest
{
protected:
    PressRoadFlows() : DrivenRunTest(kRunOption, kChildLimitMs, kProofServerUser, kProofServerDigest) {}
    void SetUp() override
    {
        DrivenRunTest::SetUp();
        ASSERT_NO_FATAL_FAILURE(startTheDemoAsRunShDoes());
    }
    e2e::WizardLog run(const std::string& flow, QString* errOut)
    {
        QString err;
        e2e::WizardLog log = DrivenRunTest::run(flow, {writeDemoSettings(1), "--main-window"}, {}, &err);
        EXPECT_TRUE(err.contains("E2E-DONE flow")) << err.right(3000).toStdString();
        *errOut = err;
        return log;
    }
};

// The press's hot folder, as the demo's front end names it.
QString pressHotFolder(const QString& cms)
{
    QFile frontEnd(cms + "/dfe/frontend.ini");
    if (!frontEnd.open(QIODevice::ReadOnly))
        return QString();
    const QString text = QString::fromUtf8(frontEnd.readAll());
    return QUrl(QRegularExpression("\\nhotfolder = (file://[^\\n]*)\\n").match(text).captured(1)).toLocalFile();
}

// The files below a folder, by their paths from it.
QStringList filesBelow(const QString& folder)
{
    QStringList files;
    for (QDirIterator it(folder, QDir::Files, QDirIterator::Subdirectories); it.hasNext();)
        files << QDir(folder).relativeFilePath(it.next());
    files.sort();
    return files;
}

// The gloss configuration's calibration prints the chart it offers first,
// "Demo Overprint IO": its page reaches the press's hot folder with its
// ticket, the press prints it, and the measure page reads the printed
// sheet.
TEST_F(PressRoadFlows, PressCalibrationOnDemoGlossPrintsItsChartAndReadsThePrintedSheet)
{
    const QString hot = pressHotFolder(cms());
    ASSERT_TRUE(QDir(hot).exists()) << hot.toStdString();
    ASSERT_TRUE(filesBelow(hot).isEmpty()) << filesBelow(hot).join(", ").toStdString();
    QString err;
    const e2e::WizardLog log = run("press-calibration-demo-gloss", &err);
    EXPECT_EQ(log.result, 0);
    const std::vector<std::string> pages = {"DPCSelectOverprintChartPage", "DPCPrintOverprintChartPage",
                                            "MeasurePageWizardPage", "CheckMeasurementsPage"};
    EXPECT_EQ(log.classesVisited(), pages);
    ASSERT_GE(log.pages.size(), 2u);
    EXPECT_EQ(log.pages[1].title, "Print the overprint chart Demo Overprint IO");
    const QStringList done = reportsOf(err, "PRINT-DONE");
    ASSERT_EQ(done.size(), 1) << err.right(3000).toStdString();
    EXPECT_TRUE(done[0].contains("The chart went to the press.")) << done[0].toStdString();

    // The chart merged into one file, its ticket and its chart reference are
    // in the hot folder; the ticket names the chart and, for a chart of one
    // file, the press's own sheet layout.
    const QStringList handed = filesBelow(hot);
    std::printf("hot folder after the print: %s\n", qPrintable(handed.join(", ")));
    const QRegularExpression page("^pdf/profiling_chart [0-9_-]+\\.(pdf|xml|it8)$");
    EXPECT_EQ(handed.filter(page).size(), 3) << handed.join(", ").toStdString();
    EXPECT_EQ(handed.filter(QRegularExpression("\\.pdf$")).size(), 1) << handed.join(", ").toStdString();
    const QStringList tickets = handed.filter(QRegularExpression("\\.xml$"));
    ASSERT_EQ(tickets.size(), 1);
    QFile ticket(hot + "/" + tickets[0]);
    ASSERT_TRUE(ticket.open(QIODevice::ReadOnly));
    const QString ticketText = QString::fromUtf8(ticket.readAll());
    EXPECT_TRUE(ticketText.contains("name=\"Demo Overprint IO\"")) << ticketText.toStdString();
    EXPECT_TRUE(ticketText.contains("<StepAndRepeat enabled=\"0\"")) << ticketText.toStdString();

    // The press printed every patch of the chart, and the measure page read
    // that sheet, not blank paper.
    QFile reference(cms() + "/layouts/Demo Overprint IO.it8");
    ASSERT_TRUE(reference.open(QIODevice::ReadOnly));
    const int patches =
        QRegularExpression("NUMBER_OF_SETS (\\d+)").match(QString::fromUtf8(reference.readAll())).captured(1).toInt();
    ASSERT_GT(patches, 0);
    printworld::World world;
    const auto sheet = world.latestSheet("Demo Overprint IO");
    ASSERT_TRUE(sheet);
    EXPECT_EQ(sheet->device, "DEMO-PRESS");
    EXPECT_EQ(sheet->samples.size(), std::size_t(patches));
    EXPECT_TRUE(reportsOf(err, "BLANK-PAGE").isEmpty()) << reportsOf(err, "BLANK-PAGE").join('\n').toStdString();
    ASSERT_GE(log.pages.size(), 3u);
    EXPECT_EQ(log.pages[2].patches, patches);
    EXPECT_EQ(log.pages[2].readWhenLeft, patches);
    EXPECT_EQ(reportsOf(err, "CHECK-PAGE").size(), 1);
}

// The same chart without its print file (a layout whose PDF was cleared):
// the print page says so before any print and offers no print, and nothing
// reaches the press.
TEST_F(PressRoadFlows, PressCalibrationTellsBeforeThePrintThatItsChartHasNoPrintFile)
{
    const QString layout = cms() + "/layouts/Demo Overprint IO.layout";
    QFile file(layout);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    QStringList kept;
    for (const QString& line : QString::fromUtf8(file.readAll()).split('\n'))
        if (!line.startsWith("pdf =") && !line.startsWith("pdffolder ="))
            kept << line;
    file.close();
    ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    file.write(kept.join('\n').toUtf8());
    file.close();
    const QString hot = pressHotFolder(cms());
    QString err;
    const e2e::WizardLog log = run("press-calibration-demo-gloss", &err);
    EXPECT_EQ(log.result, 0);
    const std::vector<std::string> pages = {"DPCSelectOverprintChartPage", "DPCPrintOverprintChartPage"};
    EXPECT_EQ(log.classesVisited(), pages);
    const QStringList refused = reportsOf(err, "PRINT-REFUSED");
    ASSERT_EQ(refused.size(), 1) << err.right(3000).toStdString();
    EXPECT_TRUE(refused[0].contains("The overprint chart 'Demo Overprint IO' has no print file, so nothing of it can "
                                    "go to the press. Click Back and choose another chart."))
        << refused[0].toStdString();
    EXPECT_FALSE(refused[0].contains("The chart went to the press.")) << refused[0].toStdString();
    EXPECT_FALSE(refused[0].contains("Print overprint chart and click Next.")) << refused[0].toStdString();
    EXPECT_TRUE(filesBelow(hot).isEmpty()) << filesBelow(hot).join(", ").toStdString();
    EXPECT_FALSE(printworld::World().latestSheet("Demo Overprint IO"));
}

// A chart duplicated in the library prints in press calibration from print
// files of its own, also once its original is gone.
TEST_F(PressRoadFlows, ADuplicatedChartPrintsInPressCalibrationWithoutItsOriginal)
{
    QString duplicated;
    run("duplicate-overprint-io", &duplicated);
    const QString layouts = cms() + "/layouts/";
    ASSERT_TRUE(QFile::exists(layouts + "Demo Overprint IO_(2).layout")) << duplicated.right(3000).toStdString();
    ASSERT_TRUE(QFile::remove(layouts + "Demo Overprint IO.layout"));
    ASSERT_TRUE(QFile::remove(layouts + "Demo Overprint IO.it8"));
    QFile::remove(layouts + "pdf/Demo Overprint IO.pdf");
    const QString hot = pressHotFolder(cms());
    QString err;
    const e2e::WizardLog log = run("press-calibration-demo-gloss", &err);
    EXPECT_EQ(log.result, 0);
    EXPECT_TRUE(reportsOf(err, "PRINT-REFUSED").isEmpty()) << reportsOf(err, "PRINT-REFUSED").join('\n').toStdString();
    ASSERT_GE(log.pages.size(), 2u);
    EXPECT_EQ(log.pages[1].title, "Print the overprint chart Demo Overprint IO_(2)");
    const QStringList done = reportsOf(err, "PRINT-DONE");
    ASSERT_EQ(done.size(), 1) << err.right(3000).toStdString();
    EXPECT_TRUE(done[0].contains("The chart went to the press.")) << done[0].toStdString();
    // The copy's own print file went, merged into the one file a print of
    // all pages sends, under a ticket that names the copy.
    const QStringList handed = filesBelow(hot);
    EXPECT_EQ(handed.filter(QRegularExpression("^pdf/profiling_chart [0-9_-]+\\.pdf$")).size(), 1)
        << handed.join(", ").toStdString();
    const QStringList tickets = handed.filter(QRegularExpression("\\.xml$"));
    ASSERT_EQ(tickets.size(), 1) << handed.join(", ").toStdString();
    QFile ticket(hot + "/" + tickets[0]);
    ASSERT_TRUE(ticket.open(QIODevice::ReadOnly));
    const QString ticketText = QString::fromUtf8(ticket.readAll());
    EXPECT_TRUE(ticketText.contains("name=\"Demo Overprint IO_(2)\"")) << ticketText.toStdString();
}

TEST_F(PressRoadFlows, RefineSpotColoursRefusesATestChartThatNeverReachedThePress)
{
    QString err;
    const e2e::WizardLog log = run("refine-spot-colours-unprinted", &err);
    EXPECT_EQ(log.result, 0);
    // The print says why it failed.
    const QStringList failed = reportsOf(err, "PRINT-FAILED");
    ASSERT_EQ(failed.size(), 1) << err.right(3000).toStdString();
    EXPECT_TRUE(failed[0].contains("The press's hot folder")) << failed[0].toStdString();
    // Nothing is refined from the sheet never printed: the page says it reads
    // as paper, and the user goes back to print.
    const std::vector<std::string> pages = log.classesVisited();
    const std::vector<std::string> start = {"RSCSelectSpotColorsPage",         "RSCSelectStrategyAndInkSetPage",
                                            "RSCSelectRefiningMethodPage",     "RSCSelectOutOfGamutColorsPage",
                                            "RSCChooseNumberOfChartPagesPage", "RSCPrintTargetPage",
                                            "MeasurePageWizardPage",           "RSCPrintTargetPage",
                                            "MeasurePageWizardPage",           "RSCIterationResultPage"};
    ASSERT_GE(pages.size(), start.size());
    EXPECT_EQ(std::vector<std::string>(pages.begin(), pages.begin() + std::ptrdiff_t(start.size())), start);
    const QString blank = log.textsOf("MeasurePageWizardPage", 0);
    EXPECT_TRUE(blank.contains("The sheet reads as blank paper: the chart is not printed on it. To print the chart, "
                               "click Back. To measure the printed chart, put it on the measurement table and "
                               "click Next."))
        << blank.toStdString();
    ASSERT_EQ(reportsOf(err, "BLANK-PAGE").size(), 1);
    // The first result is of the sheet printed after the press came back.
    expectTheFirstResultOfAPrintedSheet(log, err, "after a failed print");
    const QString summary = log.textsOf("RSCSummaryPage");
    EXPECT_TRUE(summary.startsWith("Congratulations! Your spot colors have been refined successfully!"))
        << summary.toStdString();
}

// A variations chart that never reached the press offers no variation to
// choose: the best-variation page says so and how to print it, Next keeps
// the user there, and the task left for later keeps no choice.
TEST_F(PressRoadFlows, RefineSpotColoursVisuallyOffersNoChoiceFromAChartNeverPrinted)
{
    QString err;
    const e2e::WizardLog log = run("refine-spot-colours-visually-unprinted", &err);
    const QStringList failed = reportsOf(err, "PRINT-FAILED");
    ASSERT_EQ(failed.size(), 1) << err.right(3000).toStdString();
    EXPECT_TRUE(failed[0].contains("Hotfolder does not exist. The press's hot folder")) << failed[0].toStdString();
    const QStringList best = reportsOf(err, "BEST-PAGE");
    ASSERT_EQ(best.size(), 1) << err.right(3000).toStdString();
    EXPECT_TRUE(best[0].contains("The variations chart of this cycle was not printed, so no variation can be chosen "
                                 "from it. To print it, click Back until the chart is shown, then click Print "
                                 "variations charts."))
        << best[0].toStdString();
    EXPECT_FALSE(best[0].contains("Select the best matching spot color variation")) << best[0].toStdString();
    EXPECT_EQ(reportsOf(err, "BEST-PAGE-AFTER-NEXT"), QStringList{"stays"}) << err.right(3000).toStdString();
    const std::vector<std::string> pages = log.classesVisited();
    EXPECT_EQ(std::count(pages.begin(), pages.end(), std::string("RSCRefineVisuallySummaryPage")), 0);
    EXPECT_EQ(pages.back(), "RSCSelectBestVariationPage");
}

// A refinement quit on the measure page that refused its unprinted sheet
// keeps nothing of that sheet: resumed, the page waits with nothing read,
// refuses the sheet again, and once the chart is printed the cycle goes on
// with the printed sheet's readings.
TEST_F(PressRoadFlows, RefineSpotColoursQuitOnARefusedSheetResumesWithoutIt)
{
    const std::map<QString, QString> env = {{"ZQ_PRINT_WORLD", printWorld()}, {"ZQ_PROOF_SHARES", shares}};
    // The quit page is left by closing the wizard, not measured to its end:
    // the driven run less its check that every measure page was.
    const e2e::ChildRun quit = runChild(
        QCoreApplication::applicationFilePath(),
        {kRunOption, "refine-spot-colours-quit-on-blank", writeDemoSettings(1), "--main-window"}, kChildLimitMs, env);
    std::fputs(quit.err.toUtf8().constData(), stderr);
    expectNoSanitizerReport(quit.err, false);
    EXPECT_TRUE(quit.err.contains("E2E-DONE flow")) << quit.err.right(3000).toStdString();
    const e2e::WizardLog quitLog(quit.err);
    EXPECT_TRUE(quitLog.failures.isEmpty()) << quitLog.failures.join('\n').toStdString();
    ASSERT_EQ(reportsOf(quit.err, "PRINT-FAILED").size(), 1) << quit.err.right(3000).toStdString();
    EXPECT_EQ(quitLog.visits("MeasurePageWizardPage"), 1);
    EXPECT_EQ(quitLog.visits("RSCIterationResultPage"), 0);
    ASSERT_EQ(reportsOf(quit.err, "BLANK-PAGE").size(), 1);
    EXPECT_EQ(quitLog.boxes.filter("This will save your work").size(), 1) << quitLog.boxes.join('\n').toStdString();
    EXPECT_EQ(printworld::World().prints("DEMO-PRESS"), 0);

    // Every measure page of the resumed run waited with nothing read (the
    // driven run checks it).
    QString err;
    const e2e::WizardLog resumed = run("refine-spot-colours-resumed-after-blank", &err);
    EXPECT_EQ(resumed.result, 0);
    EXPECT_EQ(resumed.boxes.filter("resume it or start a new one").size(), 1) << resumed.boxes.join('\n').toStdString();
    // The resume replays the pages before, hidden, and shows the page it was
    // quit on first; it refuses the sheet again, and Back prints.
    const std::vector<std::string> pages = resumed.classesVisited();
    const std::vector<std::string> start = {"MeasurePageWizardPage", "RSCPrintTargetPage", "MeasurePageWizardPage",
                                            "RSCIterationResultPage"};
    ASSERT_GE(pages.size(), start.size());
    EXPECT_EQ(std::vector<std::string>(pages.begin(), pages.begin() + std::ptrdiff_t(start.size())), start);
    EXPECT_EQ(pages.back(), "RSCSummaryPage");
    ASSERT_GE(resumed.pages.size(), 1u);
    EXPECT_EQ(resumed.pages[0].readWhileWaiting, 0);
    EXPECT_TRUE(resumed.textsOf("MeasurePageWizardPage", 0).contains("The sheet reads as blank paper"))
        << resumed.textsOf("MeasurePageWizardPage", 0).toStdString();
    EXPECT_EQ(reportsOf(err, "BLANK-PAGE").size(), 1);
    expectTheFirstResultOfAPrintedSheet(resumed, err, "resumed after a refused sheet");
    const QString summary = resumed.textsOf("RSCSummaryPage");
    EXPECT_TRUE(summary.startsWith("Congratulations! Your spot colors have been refined successfully!"))
        << summary.toStdString();
}

// Quit with a table instrument once the press printed the first test chart,
// resumed with a strip instrument and quit again before measuring, then
// resumed once more: every resume measures the printed sheet as the chart
// was laid out for the table instrument, and the first result is of it.
TEST_F(PressRoadFlows, RefineSpotColoursResumedWithAnotherInstrumentKeepsTheLayoutItPrinted)
{
    const std::map<QString, QString> env = {{"ZQ_PRINT_WORLD", printWorld()}, {"ZQ_PROOF_SHARES", shares}};
    // The quit runs leave their page unmeasured: the driven run less its
    // check that every measure page was.
    const auto quitRun = [&](const char* flow) {
        const e2e::ChildRun r = runChild(QCoreApplication::applicationFilePath(),
                                         {kRunOption, flow, writeDemoSettings(1), "--main-window"}, kChildLimitMs, env);
        std::fputs(r.err.toUtf8().constData(), stderr);
        expectNoSanitizerReport(r.err, false);
        EXPECT_TRUE(r.err.contains("E2E-DONE flow")) << r.err.right(3000).toStdString();
        const e2e::WizardLog log(r.err);
        EXPECT_TRUE(log.failures.isEmpty()) << log.failures.join('\n').toStdString();
        EXPECT_EQ(log.visits("MeasurePageWizardPage"), 1);
        EXPECT_EQ(log.boxes.filter("This will save your work").size(), 1) << log.boxes.join('\n').toStdString();
        return reportsOf(r.err, "MEASURED-LAYOUT");
    };
    ASSERT_TRUE(preferInstrument(3)); // table
    const QStringList printed = quitRun("refine-spot-colours-quit-after-print");
    ASSERT_EQ(printed.size(), 1);
    ASSERT_EQ(printworld::World().prints("DEMO-PRESS"), 1);

    ASSERT_TRUE(preferInstrument(2)); // strip
    const QStringList again = quitRun("refine-spot-colours-resumed-and-quit-again");
    EXPECT_EQ(again.join('\n').toStdString(), printed.join('\n').toStdString());

    QString err;
    const e2e::WizardLog resumed = run("refine-spot-colours-resumed-after-print", &err);
    EXPECT_EQ(resumed.result, 0);
    const QStringList layouts = reportsOf(err, "MEASURED-LAYOUT");
    ASSERT_FALSE(layouts.isEmpty());
    EXPECT_EQ(layouts[0].toStdString(), printed[0].toStdString());
    std::printf("refine spot colours resumed with another instrument: printed %s, measured %s\n",
                qPrintable(printed[0]), qPrintable(layouts[0]));
    // The first result is of the sheet printed before the first quit.
    const QStringList prints = reportsOf(err, "ITERATION-PRINTS");
    ASSERT_FALSE(prints.isEmpty());
    EXPECT_EQ(prints[0], "1");
    expectTheFirstResultOfAPrintedSheet(resumed, err, "resumed with another instrument");
    const QString summary = resumed.textsOf("RSCSummaryPage");
    EXPECT_TRUE(summary.startsWith("Congratulations! Your spot colors have been refined successfully!"))
        << summary.toStdString();
}

// A run killed in the middle of refine spot colours leaves its temporary
// chart behind; the next start lists the user's overprint charts only, and
// has cleared the chart away.
TEST_F(PressRoadFlows, AKilledRefinementsTemporaryChartIsNeverListedAmongTheOverprintCharts)
{
    const std::map<QString, QString> env = {{"ZQ_PRINT_WORLD", printWorld()}, {"ZQ_PROOF_SHARES", shares}};
    const e2e::ChildRun killed =
        runChild(QCoreApplication::applicationFilePath(),
                 {kRunOption, "refine-spot-colours-killed", writeDemoSettings(1), "--main-window"}, kChildLimitMs, env);
    std::fputs(killed.err.toUtf8().constData(), stderr);
    EXPECT_EQ(killed.exitCode, -200);
    const QStringList held = reportsOf(killed.err, "LAYOUTS-HELD");
    ASSERT_EQ(held.size(), 1) << killed.err.right(3000).toStdString();
    EXPECT_TRUE(held[0].contains("external0")) << held[0].toStdString();
    ASSERT_TRUE(QFile::exists(cms() + "/layouts/external0.layout"));

    QString err;
    run("overprint-charts-list", &err);
    const QStringList lists = reportsOf(err, "OVERPRINT-CHARTS");
    ASSERT_EQ(lists.size(), 1) << err.right(3000).toStdString();
    EXPECT_TRUE(lists[0].contains("Demo Press Chart")) << lists[0].toStdString();
    EXPECT_FALSE(lists[0].contains("external")) << lists[0].toStdString();
    EXPECT_FALSE(lists[0].contains("2501")) << lists[0].toStdString();
    EXPECT_FALSE(QFile::exists(cms() + "/layouts/external0.layout"));
    EXPECT_FALSE(QFile::exists(cms() + "/layouts/external0.it8"));
}

// The strategy "Gloss Spots" prints its own inks, Warm Sand and Signal Red,
// as themselves: the gamut check says they are kept in the output, and
// leaves them out of the strategy's figures, instead of comparing them
// with the paper their process inks leave.
TEST_F(PressRoadFlows, TheGamutCheckOfAStrategyKeepsItsOwnInksInTheOutput)
{
    QString err;
    run("gamut-check-gloss-spots", &err);
    const QStringList inks = reportsOf(err, "GAMUT-INKS");
    const QStringList strategies = reportsOf(err, "GAMUT-STRATEGIES");
    ASSERT_EQ(inks.size(), 1) << err.right(3000).toStdString();
    ASSERT_EQ(strategies.size(), 1);
    std::printf("gamut check of Gloss Spots: %s\n%s\n", qPrintable(strategies[0]), qPrintable(inks[0]));
    for (const char* ink : {"Warm Sand", "Signal Red"}) {
        const QStringList row = rowStarting(inks[0], QString(ink) + " ; Designer Colours ; ");
        ASSERT_FALSE(row.isEmpty()) << ink << "\n" << inks[0].toStdString();
        EXPECT_TRUE(row.contains("Kept in output")) << ink << ": " << row.join(" ; ").toStdString();
    }
    // The strategy's average and largest delta E are those of the inks it
    // reproduces.
    double sum = 0.0, largest = 0.0;
    int reproduced = 0;
    for (const QString& part : inks[0].split(" | ")) {
        const QStringList row = part.mid(5).split(" ; ");
        bool number = false;
        const double deltaE = row.value(9).toDouble(&number);
        if (!number)
            continue;
        sum += deltaE;
        largest = std::max(largest, deltaE);
        ++reproduced;
    }
    ASSERT_EQ(reproduced, 5) << inks[0].toStdString();
    const QStringList gloss = rowStarting(strategies[0], " ; Gloss Spots ; ");
    ASSERT_GE(gloss.size(), 6) << strategies[0].toStdString();
    EXPECT_NEAR(gloss[4].toDouble(), sum / reproduced, 0.051) << strategies[0].toStdString();
    EXPECT_NEAR(gloss[5].toDouble(), largest, 0.051) << strategies[0].toStdString();
}

} // namespace
