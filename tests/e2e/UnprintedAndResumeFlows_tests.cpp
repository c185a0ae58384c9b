// The wizards off their main road on the demo world as run.sh makes it: a
// chart measured that was never printed, a refinement quit after its chart
// was printed and resumed, and the question on leaving once the strategy
// has been written. The child side's scenarios are found by name through
// unprintedAndResumeScenario; the tests drive them in a child process of
// the e2e.Wizards executable.
#include "Imported/PrintWorld/PrintWorld.h"
#include "tests/e2e/E2ESupport.h"
#include "tests/e2e/WizardDriver.h"

#include <QAbstractButton>
#include <QCoreApplication>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QMessageBox>
#include <QRegularExpression>
#include <QWizard>
#include <QWizardPage>
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace {

constexpr const char* kRunOption = "--wizard-run";
constexpr const char* kProofServerUser = "e2e-wizards";
constexpr const char* kProofServerDigest = "00112233445566778899aabbccddeeff";
constexpr int kChildLimitMs = 480000;
// The demo's proofers: the refine-inks runs print on the first one listed.
const char* const kProofers[] = {"Sim Proofer 24", "Sim Proofer 6"};
constexpr const char* kBlankSheet = "The sheet reads as blank paper";

// ---- The scenarios, inside the program -----------------------------------------

// The sheets the demo's proofers have printed.
std::int64_t demoPrints()
{
    printworld::World world;
    std::int64_t n = 0;
    for (const char* proofer : kProofers)
        n += world.prints(proofer);
    return n;
}

// Prints once and goes on once the sheet is on the proofer's tray: the
// server reports a job sent when it is previewed and prints it a moment
// later, and a user measures the sheet the proofer put out.
e2e::PageHandler printAndWaitForTheSheet()
{
    auto before = std::make_shared<std::int64_t>(-1);
    return [before](e2e::PageContext& c) {
        if (c.ticks == 1)
            *before = demoPrints();
        if (c.ticks < 3)
            return;
        if (c.ticks == 3) {
            if (!c.click("Proof test chart"))
                e2e::report("FAIL", "the print button is not there: " + c.texts());
            return;
        }
        if (c.texts().contains("Chart successfully sent to proofer.") && demoPrints() > *before && c.next())
            c.done = true;
    };
}

// Next on a print page without printing, as a user who prints elsewhere.
void nextWithoutPrinting(e2e::PageContext& c)
{
    if (c.ticks == 3 && !c.next())
        e2e::report("FAIL", "Next is not offered before printing: " + c.texts());
    if (c.ticks >= 3)
        c.done = true;
}

// Measures the page; once it says the sheet reads as paper, leaves it with
// the action given.
e2e::PageHandler measureBlankThen(std::function<void(e2e::PageContext&)> leave)
{
    auto since = std::make_shared<int>(-1);
    return [since, leave](e2e::PageContext& c) {
        e2e::measureWithSimulatedInstrument(c);
        if (!c.texts().contains(kBlankSheet))
            return;
        if (*since < 0)
            *since = c.ticks;
        // The page is left a while to show that it waits.
        if (c.ticks - *since == 10) {
            e2e::report("BLANK-PAGE", c.texts());
            leave(c);
            c.done = true;
            *since = -1;
        }
    };
}

// The demo's refine-inks run as WizardFlows drives it: two designer colours,
// the proposed chart size, two iterations, then the cycle finished. The
// result page finishes the cycle on the second iteration, whichever visit of
// the page that is (a resumed run replays the first).
e2e::Scenario demoRefineInks(const std::string& name)
{
    e2e::Scenario s;
    s.name = name;
    s.pages["RISelectProoferPage"] = e2e::chooseFirstProofer;
    e2e::chooseTheDemosDesignerInks(s);
    s.pages["RIPrintTargetPage"] = printAndWaitForTheSheet();
    s.pages["RIResultPage"] = [](e2e::PageContext& c) {
        if (c.ticks < 3)
            return;
        if (!c.page->title().contains("Iteration 2")) {
            c.done = c.next();
            return;
        }
        if (c.ticks == 3)
            c.click("Finish cycle");
        else if (c.ticks > 6 && c.next())
            c.done = true;
    };
    s.answerBox = [](QMessageBox* box) { return box->text().contains("save a report") ? QString("No") : QString(); };
    s.pages["RISummaryPage"] = [](e2e::PageContext& c) {
        if (c.ticks > 2 && c.finish())
            c.done = true;
    };
    return s;
}

// Refine inks: Next before printing, the blank sheet measured and refused,
// Back to print, then the main road.
e2e::Scenario unprintedRefineInks()
{
    e2e::Scenario s = demoRefineInks("unprinted-refine-inks");
    const e2e::PageHandler print = s.pages["RIPrintTargetPage"];
    s.pages["RIPrintTargetPage"] = [print](e2e::PageContext& c) {
        if (c.visit == 1)
            nextWithoutPrinting(c);
        else
            print(c);
    };
    const e2e::PageHandler back = measureBlankThen([](e2e::PageContext& c) {
        if (!c.click("< Back") && !c.click("Back"))
            e2e::report("FAIL", "no way back to print: " + e2e::buttonsIn(c.wizard));
    });
    s.pages["MeasurePageWizardPage"] = [back](e2e::PageContext& c) {
        if (c.visit == 1)
            back(c);
        else
            e2e::measureWithSimulatedInstrument(c);
    };
    return s;
}

// Check and recalibrate: Next before printing, the blank sheet measured and
// refused, then the run cancelled.
e2e::Scenario unprintedCheck()
{
    e2e::Scenario s;
    s.name = "unprinted-check";
    s.pages["CRPrintPage"] = nextWithoutPrinting;
    s.pages["MeasurePageWizardPage"] = measureBlankThen(
        [](e2e::PageContext& c) { QMetaObject::invokeMethod(c.wizard, "reject", Qt::QueuedConnection); });
    return s;
}

// Refine inks quit on the second iteration's measure page once its chart
// is on paper.
e2e::Scenario quitAfterPrint()
{
    e2e::Scenario s = demoRefineInks("quit-after-print");
    s.pages["MeasurePageWizardPage"] = [](e2e::PageContext& c) {
        if (c.visit == 1) {
            e2e::measureWithSimulatedInstrument(c);
            return;
        }
        if (c.ticks == 5) {
            e2e::report("QUIT-PAGE", c.page->title());
            e2e::reportMeasuredLayout(c);
            c.done = c.click("Quit now and continue later");
        }
    };
    s.answerBox = [](QMessageBox* box) {
        for (QAbstractButton* b : box->buttons())
            if (QString(b->text()).remove('&').compare("Save and quit", Qt::CaseInsensitive) == 0)
                return QString("Save and quit");
        return box->text().contains("save a report") ? QString("No") : QString();
    };
    return s;
}

// The run again: the unfinished refinement resumed and measured.
e2e::Scenario resumeAfterPrint()
{
    e2e::Scenario s = demoRefineInks("resume-after-print");
    s.answerBox = [](QMessageBox* box) {
        for (QAbstractButton* b : box->buttons())
            if (QString(b->text()).remove('&').compare("Resume", Qt::CaseInsensitive) == 0)
                return QString("Resume");
        return box->text().contains("save a report") ? QString("No") : QString();
    };
    s.pages["MeasurePageWizardPage"] = [](e2e::PageContext& c) {
        if (c.ticks == 1)
            e2e::reportMeasuredLayout(c);
        e2e::measureWithSimulatedInstrument(c);
    };
    return s;
}

// Refine inks to its summary, where the user closes the window.
e2e::Scenario closeOnSummary()
{
    e2e::Scenario s = demoRefineInks("close-on-summary");
    s.pages["RISummaryPage"] = [](e2e::PageContext& c) {
        if (c.ticks == 4) {
            QMetaObject::invokeMethod(c.wizard, "reject", Qt::QueuedConnection);
            c.done = true;
        }
    };
    return s;
}

} // namespace

namespace e2e {

std::optional<Scenario> unprintedAndResumeScenario(const std::string& name)
{
    if (name == "unprinted-refine-inks")
        return unprintedRefineInks();
    if (name == "unprinted-check")
        return unprintedCheck();
    if (name == "quit-after-print")
        return quitAfterPrint();
    if (name == "resume-after-print")
        return resumeAfterPrint();
    if (name == "close-on-summary")
        return closeOnSummary();
    return std::nullopt;
}

} // namespace e2e

namespace {

// ---- The tests ------------------------------------------------------------------

QString readText(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? QString::fromUtf8(f.readAll()) : QString();
}

// The current average a refine-inks result page shows; -1 without one.
double averageShown(const QString& result)
{
    const QRegularExpressionMatch m =
        QRegularExpression("\\| ([0-9.]+) \\| Initial average measured delta E: \\| Current average measured delta E:")
            .match(result);
    return m.hasMatch() ? m.captured(1).toDouble() : -1.0;
}

// The last cell of an ink's row on a result page, and its delta E figures.
QString inkRow(const QString& result, const QString& ink)
{
    const int at = result.indexOf("row:  ; " + ink + " ; ");
    return at < 0 ? QString() : result.mid(at).section(" | ", 0, 0);
}

QString inkState(const QString& result, const QString& ink) { return inkRow(result, ink).section(" ; ", -1).trimmed(); }

std::vector<double> inkFigures(const QString& result, const QString& ink)
{
    std::vector<double> out;
    for (const QString& cell : inkRow(result, ink).split(" ; ")) {
        bool number = false;
        const double v = cell.trimmed().toDouble(&number);
        if (number)
            out.push_back(v);
    }
    return out;
}

// The last visit of a page class in the log.
QString lastTextsOf(const e2e::WizardLog& log, const std::string& className)
{
    const int n = log.visits(className);
    return n == 0 ? QString() : log.textsOf(className, n - 1);
}

class UnprintedAndResumeFlowsOnTheDemo : public e2e::DrivenRunTest
{
protected:
    UnprintedAndResumeFlowsOnTheDemo() : DrivenRunTest(kRunOption, kChildLimitMs, kProofServerUser, kProofServerDigest)
    {}
    void SetUp() override
    {
        DrivenRunTest::SetUp();
        home.setAutoRemove(!qEnvironmentVariableIsSet("E2E_KEEP_HOME"));
        ASSERT_NO_FATAL_FAILURE(startTheDemoAsRunShDoes());
    }

    // A run whose measure pages are not all measured to their end (one quit
    // or cancelled on, one replayed from its record): DrivenRunTest::run
    // less its check that every visit of a measure page was measured.
    e2e::WizardLog runUnmeasured(const std::string& name, const QStringList& arguments, QString* errOut = nullptr)
    {
        const std::map<QString, QString> env = {{"ZQ_PRINT_WORLD", printWorld()}, {"ZQ_PROOF_SHARES", shares}};
        const QString err =
            runChild(QCoreApplication::applicationFilePath(),
                     QStringList{kRunOption, QString::fromStdString(name)} + arguments, kChildLimitMs, env)
                .err;
        std::fputs(err.toUtf8().constData(), stderr);
        expectNoSanitizerReport(err, false);
        if (errOut)
            *errOut = err;
        e2e::WizardLog log(err);
        EXPECT_TRUE(log.failures.isEmpty()) << log.failures.join('\n').toStdString();
        return log;
    }

    // The one run folder of the refine-inks logs.
    QString refineInksRun() const
    {
        const QString logs = home.path() + "/logs/refine-inks";
        const QStringList runs = QDir(logs).entryList(QDir::Dirs | QDir::NoDotAndDotDot, QDir::Name);
        return runs.isEmpty() ? QString() : logs + "/" + runs.last();
    }
};

QStringList reportsOf(const QString& err, const QString& what)
{
    QStringList found;
    const QRegularExpression line("E2E-" + QRegularExpression::escape(what) + " ([^\n]*)");
    for (auto it = line.globalMatch(err); it.hasNext();)
        found << it.next().captured(1);
    return found;
}

// SAMPLE_ID to Lab of a measurement file.
std::map<QString, std::vector<double>> readingsOf(const QString& cgats)
{
    std::map<QString, std::vector<double>> out;
    const int begin = cgats.indexOf("BEGIN_DATA_FORMAT"), end = cgats.indexOf("END_DATA_FORMAT");
    if (begin < 0 || end < begin)
        return out;
    const QStringList fields = cgats.mid(begin + 17, end - begin - 17).simplified().split(' ');
    const int id = int(fields.indexOf("SAMPLE_ID")), l = int(fields.indexOf("LAB_L")), a = int(fields.indexOf("LAB_A")),
              b = int(fields.indexOf("LAB_B"));
    const int data = cgats.indexOf("BEGIN_DATA\n"), dataEnd = cgats.indexOf("END_DATA\n", data);
    if (id < 0 || l < 0 || a < 0 || b < 0 || data < 0 || dataEnd < data)
        return out;
    for (const QString& row : cgats.mid(data + 11, dataEnd - data - 11).split('\n', Qt::SkipEmptyParts)) {
        const QStringList cells = row.simplified().split(' ');
        if (cells.size() == fields.size())
            out[cells[id]] = {cells[l].toDouble(), cells[a].toDouble(), cells[b].toDouble()};
    }
    return out;
}

// The refinement's figures of the second iteration, as the main road of
// the demo gives them (3.25 -> 0.30, both colours on target).
void expectTheMainRoadsSecondIteration(const QString& result)
{
    const double average = averageShown(result);
    EXPECT_GT(average, 0.0) << result.toStdString();
    EXPECT_LT(average, 0.6) << result.toStdString();
    for (const char* ink : {"Warm Sand", "Dusty Rose"}) {
        const std::vector<double> figures = inkFigures(result, ink);
        ASSERT_EQ(figures.size(), 2u) << ink << "\n" << result.toStdString();
        EXPECT_GT(figures[0], 1.0) << ink;
        EXPECT_LE(figures[1], 0.5) << ink;
        EXPECT_EQ(inkState(result, ink), "On target") << ink;
    }
}

TEST_F(UnprintedAndResumeFlowsOnTheDemo, AChartMeasuredBeforeItWasPrintedIsRefusedUntilTheSheetIsPrinted)
{
    // Refine inks: Next before printing, the sheet measured as it lies.
    const e2e::WizardLog log = run("unprinted-refine-inks", {writeDemoSettings(1)});
    EXPECT_EQ(log.result, 0);
    const std::vector<std::string> pages = {
        "RISelectProoferPage",   "RISelectSpotColorsPage", "RIChoosePatchesPerInkPage",
        "RIPrintTargetPage",     "MeasurePageWizardPage",  "RIPrintTargetPage",
        "MeasurePageWizardPage", "RIResultPage",           "RIPrintTargetPage",
        "MeasurePageWizardPage", "RIResultPage",           "RISummaryPage"};
    EXPECT_EQ(log.classesVisited(), pages);
    // The page says what it read and waits.
    const QString blank = log.textsOf("MeasurePageWizardPage", 0);
    EXPECT_TRUE(blank.contains("The sheet reads as blank paper: the chart is not printed on it. To print the chart, "
                               "click Back. To measure the printed chart, put it on the measurement table and "
                               "click Next."))
        << blank.toStdString();
    // The refinement starts from the printed sheet: the main road's figures.
    const QString first = log.textsOf("RIResultPage", 0);
    EXPECT_GT(averageShown(first), 1.0) << first.toStdString();
    for (const char* ink : {"Warm Sand", "Dusty Rose"})
        EXPECT_LT(inkFigures(first, ink).front(), 10.0) << ink << "\n" << first.toStdString();
    expectTheMainRoadsSecondIteration(log.textsOf("RIResultPage", 1));
    std::fprintf(stderr, "E2E-UNPRINTED-FIGURES %.2f -> %.2f\n", averageShown(first),
                 averageShown(log.textsOf("RIResultPage", 1)));

    // Check and recalibrate: nothing is checked or recalibrated from it.
    const QString history = readText(cms() + "/devices/tdm-0.ini");
    ASSERT_NO_FATAL_FAILURE(restartProofServer());
    // The run ends on the measure page, which it leaves unmeasured.
    const e2e::WizardLog check = runUnmeasured("unprinted-check", {writeDemoSettings(2)});
    EXPECT_EQ(check.result, -1);
    EXPECT_EQ(check.visits("CRResultPage"), 0);
    EXPECT_TRUE(check.textsOf("MeasurePageWizardPage").contains(kBlankSheet))
        << check.textsOf("MeasurePageWizardPage").toStdString();
    EXPECT_EQ(readText(cms() + "/devices/tdm-0.ini"), history);
}

TEST_F(UnprintedAndResumeFlowsOnTheDemo, ARefinementQuitAfterItsChartWasPrintedMeasuresThatSheetWhenResumed)
{
    const QString settings = writeDemoSettings(1);
    const e2e::WizardLog quit = runUnmeasured("quit-after-print", {settings});
    EXPECT_EQ(quit.result, -1);
    ASSERT_EQ(quit.visits("RIResultPage"), 1);
    ASSERT_EQ(quit.visits("MeasurePageWizardPage"), 2);
    EXPECT_EQ(quit.boxes.filter("Quit now and continue later").size(), 1) << quit.boxes.join('\n').toStdString();
    const QString firstResult = quit.textsOf("RIResultPage");
    const double firstAverage = averageShown(firstResult);
    ASSERT_GT(firstAverage, 1.0) << firstResult.toStdString();

    ASSERT_NO_FATAL_FAILURE(restartProofServer());
    const e2e::WizardLog resumed = runUnmeasured("resume-after-print", {settings});
    EXPECT_EQ(resumed.result, 0);
    EXPECT_EQ(resumed.boxes.filter("unfinished inks refinement").size(), 1) << resumed.boxes.join('\n').toStdString();
    for (int visit = 0; visit < resumed.visits("MeasurePageWizardPage"); ++visit)
        EXPECT_FALSE(resumed.textsOf("MeasurePageWizardPage", visit).contains(kBlankSheet)) << visit;
    // The resumed second iteration reads the sheet the quit run printed:
    // the figures of the run without the quit.
    const QString result = lastTextsOf(resumed, "RIResultPage");
    ASSERT_TRUE(result.contains("(Iteration 1)")) << result.toStdString();
    EXPECT_TRUE(result.contains(QString("| %1 (Iteration 1) |").arg(firstAverage, 0, 'f', 2))) << result.toStdString();
    expectTheMainRoadsSecondIteration(result);
    std::fprintf(stderr, "E2E-RESUMED-FIGURES %.2f -> %.2f\n", firstAverage, averageShown(result));
    const QString summary = lastTextsOf(resumed, "RISummaryPage");
    EXPECT_TRUE(summary.startsWith("Congratulations! Your inks have been refined successfully!"))
        << summary.toStdString();
    // The second iteration's measurements in the resumed run's folder are of
    // the printed chart, not of paper.
    const QString cgats = readText(refineInksRun() + "/Iteration1/chart0.cgats");
    ASSERT_FALSE(cgats.isEmpty()) << refineInksRun().toStdString();
    EXPECT_FALSE(cgats.contains(QRegularExpression("\\b9[45]\\.\\d+\\s+-?0\\.\\d+\\s+-2\\.\\d+")))
        << cgats.toStdString();
}

// Quit with a strip instrument after the second chart was printed, resumed
// with a handheld one: the resumed run measures the sheet as the chart was
// laid out for the strip instrument, reads what the proofer printed, and
// its record goes on naming the strip instrument.
TEST_F(UnprintedAndResumeFlowsOnTheDemo, ARefinementResumedWithAnotherInstrumentMeasuresTheSheetAsItWasLaidOut)
{
    const QString settings = writeDemoSettings(1);
    ASSERT_TRUE(preferInstrument(2)); // strip
    QString quitErr;
    const e2e::WizardLog quit = runUnmeasured("quit-after-print", {settings}, &quitErr);
    EXPECT_EQ(quit.result, -1);
    ASSERT_EQ(quit.visits("MeasurePageWizardPage"), 2);
    const QString quitRun = refineInksRun();
    EXPECT_TRUE(readText(quitRun + "/record.xml").contains("STRIP SPECTROPHOTOMETER")) << quitRun.toStdString();
    const QStringList printed = reportsOf(quitErr, "MEASURED-LAYOUT");
    ASSERT_EQ(printed.size(), 1) << quitErr.right(3000).toStdString();
    const QString chartId = printed[0].section(" | ", 0, 0);
    ASSERT_FALSE(chartId.isEmpty());

    ASSERT_TRUE(preferInstrument(1)); // handheld
    ASSERT_NO_FATAL_FAILURE(restartProofServer());
    QString err;
    const e2e::WizardLog resumed = runUnmeasured("resume-after-print", {settings}, &err);
    EXPECT_EQ(resumed.result, 0);
    EXPECT_EQ(resumed.boxes.filter("unfinished inks refinement").size(), 1) << resumed.boxes.join('\n').toStdString();
    // The pages the resumed run measured of the printed chart are laid out
    // as the quit run's page of that chart was.
    const QStringList layouts = reportsOf(err, "MEASURED-LAYOUT");
    const QStringList ofThePrintedChart = layouts.filter(chartId + " | ");
    ASSERT_FALSE(ofThePrintedChart.isEmpty()) << layouts.join('\n').toStdString();
    for (const QString& layout : ofThePrintedChart)
        EXPECT_EQ(layout.toStdString(), printed[0].toStdString());
    const int pages = printed[0].section(" | ", 1, 1).section(' ', 1).toInt();
    int measuredOfIt = 0;
    for (const e2e::PageSeen& page : resumed.pages)
        if (page.className == "MeasurePageWizardPage" && page.title.contains("Iteration 2")) {
            ++measuredOfIt;
            EXPECT_TRUE(page.title.contains(QRegularExpression(QString("page \\d+ of %1\\b").arg(pages))))
                << page.title.toStdString();
        }
    EXPECT_EQ(measuredOfIt, pages);
    std::fprintf(stderr, "E2E-RESUMED-LAYOUT printed: %s; resumed: %s\n", qPrintable(printed[0]),
                 qPrintable(ofThePrintedChart.join(" / ")));

    // Its readings are what the proofer printed of that chart.
    printworld::World world(printWorld().toStdString());
    const auto sheet = world.latestSheet(chartId.toStdString());
    ASSERT_TRUE(sheet);
    const QString run = refineInksRun();
    ASSERT_NE(run, quitRun);
    std::map<QString, std::vector<double>> read;
    for (int page = 0; page < pages; ++page)
        read.merge(readingsOf(readText(run + QString("/Iteration1/chart%1.cgats").arg(page))));
    EXPECT_EQ(read.size(), sheet->samples.size()) << run.toStdString();
    int apart = 0;
    double largest = 0.0;
    for (const auto& [sample, lab] : read) {
        const printworld::Lab expected = world.measure(*sheet, sample.toStdString());
        const double d = std::hypot(lab[0] - expected.L, lab[1] - expected.a, lab[2] - expected.b);
        largest = std::max(largest, d);
        apart += d > 0.01;
    }
    EXPECT_EQ(apart, 0) << "largest difference " << largest;
    expectTheMainRoadsSecondIteration(lastTextsOf(resumed, "RIResultPage"));
    // The resumed run's record names the instrument the chart was laid out for.
    const QString record = readText(run + "/record.xml");
    EXPECT_TRUE(record.contains("STRIP SPECTROPHOTOMETER")) << record.toStdString();
    EXPECT_FALSE(record.contains("HANDHELD SPECTROPHOTOMETER")) << record.toStdString();
}

TEST_F(UnprintedAndResumeFlowsOnTheDemo, LeavingOnTheSummarySaysTheRefinementsWereSaved)
{
    const QString before = readText(cms() + "/strategies/Demo strategy.ini");
    const e2e::WizardLog log = run("close-on-summary", {writeDemoSettings(1)});
    const QString summary = log.textsOf("RISummaryPage");
    EXPECT_TRUE(summary.contains("The color strategy 'Demo strategy' has been updated.")) << summary.toStdString();
    EXPECT_FALSE(summary.contains("will be updated")) << summary.toStdString();
    std::fprintf(stderr, "E2E-CLOSE-FIGURES %.2f -> %.2f\n", averageShown(log.textsOf("RIResultPage", 0)),
                 averageShown(log.textsOf("RIResultPage", 1)));
    const QString after = readText(cms() + "/strategies/Demo strategy.ini");
    EXPECT_NE(after, before);
    const QStringList questions = log.boxes.filter("exit the wizard");
    ASSERT_EQ(questions.size(), 1) << log.boxes.join('\n').toStdString();
    EXPECT_EQ(questions[0].toStdString(), "Chromaplan | The refinements have been saved in the color strategy 'Demo "
                                          "strategy'. Do you want to exit the wizard?");
    // What was kept stays kept, and the run ends as finished.
    EXPECT_EQ(log.result, 0);
}

} // namespace
