// The charts the demo hands a press, as a user meets them from the main
// window: the variations chart of the visual refining method, set up on
// every ink, previewed and printed; and the chart PDF the demo's press
// calibration prints. The flows run in child processes of the library
// flows' executable (LibraryFlows_tests.cpp dispatches them by name).
#include "tests/e2e/LibraryFlowScenarios.h"

#include "Controller/ActionIds.h"
#include "DigitalPresses/RSCChooseVariationsPage.h"
#include "DigitalPresses/RSCVariationsChart.h"
#include "Imported/HueChartShared/ChartData.h"
#include "View/LibrarySectionLists.h"

#include <QComboBox>
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QDirIterator>
#include <QFileInfo>
#include <QImage>
#include <QColor>
#include <QTemporaryDir>
#include <QProcess>
#include <QRadioButton>
#include <QRegularExpression>
#include <QWizard>
#include <QWizardPage>

#include <gtest/gtest.h>

#include <map>
#include <set>

namespace e2e {

namespace {

constexpr const char* kVisualInk = "Dusty Rose";
// Each axis the user sets: this many steps up and as many down.
constexpr int kVisualSteps = 2;

QComboBox* visibleCombo(QWidget* page, const QString& name)
{
    for (auto* box : page->findChildren<QComboBox*>(name))
        if (box->isVisible())
            return box;
    return nullptr;
}

// What the chart of the page holds: its patches, and per chart ink the
// values the patches take.
QString chartContents(RSCChooseVariationsPage* page)
{
    const auto chart = page->chart();
    if (!chart)
        return "no chart";
    std::size_t patches = 0;
    std::map<std::size_t, std::set<long>> values;
    std::vector<std::string> inks;
    for (const auto& shown : chart->shownPages()) {
        if (!shown)
            continue;
        if (inks.empty())
            inks = shown->inkNames;
        patches += shown->patches.size();
        for (const auto& patch : shown->patches)
            for (std::size_t c = 0; c < patch.values.size(); ++c)
                values[c].insert(std::lround(patch.values[c] * 1000.0));
    }
    QStringList varied;
    for (const auto& [channel, taken] : values)
        varied << QString("%1:%2")
                      .arg(channel < inks.size() ? QString::fromStdString(inks[channel]) : QString::number(channel))
                      .arg(taken.size());
    return QString("pages %1 patches %2 values %3").arg(chart->shownPages().size()).arg(patches).arg(varied.join(','));
}

} // namespace

LibraryFlow refineSpotColoursVisuallyFlow()
{
    LibraryFlow f = refineSpotColoursOnDemoGloss("refine-spot-colours-visually", {kVisualInk});
    f.scenario.pages["RSCSelectRefiningMethodPage"] = [](PageContext& c) {
        if (c.ticks == 2) {
            QRadioButton* visual = nullptr;
            for (auto* radio : c.page->findChildren<QRadioButton*>())
                if (radio->isVisible() && radio->text().startsWith("Visually", Qt::CaseInsensitive))
                    visual = radio;
            if (!visual || !visual->isEnabled())
                report("FAIL", "no visual method: " + buttonsIn(c.page));
            else
                visual->click();
        } else if (c.ticks > 4 && c.next()) {
            c.done = true;
        }
    };
    // Every axis on an ink of its own, each with two steps up and two down,
    // as the user picks them from the editor's boxes.
    f.scenario.pages["RSCChooseVariationsPage"] = [](PageContext& c) {
        auto* page = dynamic_cast<RSCChooseVariationsPage*>(c.page);
        if (!page) {
            report("FAIL", "the variations page is not the program's");
            c.done = true;
            return;
        }
        // The user clears the second and third axes, then picks an ink for
        // each again, one box after the other.
        auto inkBox = [&](int axis) {
            QComboBox* box = visibleCombo(c.page, QString("INK %1, INK COMBOBOX").arg(axis));
            if (!box)
                report("FAIL", QString("no ink box of axis %1: %2").arg(axis).arg(c.texts()));
            return box;
        };
        if (c.ticks == 2) {
            QStringList defaults;
            for (int axis = 1; axis <= 3; ++axis)
                if (QComboBox* box = inkBox(axis))
                    defaults << box->currentText();
            report("VARIATIONS-DEFAULT-AXES", defaults.join(" / "));
        }
        if (c.ticks == 3)
            for (int axis : {3, 2})
                if (QComboBox* box = inkBox(axis))
                    box->setCurrentIndex(0);
        if (c.ticks == 4 || c.ticks == 5)
            if (QComboBox* box = inkBox(c.ticks - 2))
                box->setCurrentIndex(box->count() > 1 ? 1 : 0);
        if (c.ticks == 7)
            for (int axis = 1; axis <= 3; ++axis)
                for (const char* direction : {"UP", "DOWN"}) {
                    QComboBox* box = visibleCombo(c.page, QString("INK %1, %2 COMBOBOX").arg(axis).arg(direction));
                    if (box && box->count() > kVisualSteps)
                        box->setCurrentIndex(kVisualSteps);
                    else
                        report("FAIL",
                               QString("axis %1 cannot step %2 by %3").arg(axis).arg(direction).arg(kVisualSteps));
                }
        // The preview follows half a second after the last change.
        if (c.ticks == 20) {
            QStringList axes;
            for (int axis = 1; axis <= 3; ++axis) {
                QStringList parts;
                for (const char* box : {"INK", "UP", "DOWN"})
                    if (QComboBox* b = visibleCombo(c.page, QString("INK %1, %2 COMBOBOX").arg(axis).arg(box)))
                        parts << b->currentText();
                axes << parts.join(' ');
            }
            report("VARIATIONS-AXES", axes.join(" / "));
            report("VARIATIONS-CHART", chartContents(page));
        }
        if (c.ticks > 20 && c.next())
            c.done = true;
    };
    f.scenario.pages["RSCPrintVariationsPage"] = printThenNext("Print variations charts");
    // The printed chart is what is looked at: the user leaves the refinement
    // there to go on with it later.
    f.scenario.pages["RSCSelectBestVariationPage"] = [](PageContext& c) {
        if (c.ticks > 3 && c.click("Quit now and continue later"))
            c.done = true;
    };
    return f;
}

} // namespace e2e

namespace {

constexpr const char* kRunOption = "--library-run";
constexpr const char* kProofServerUser = "e2e-library";
constexpr const char* kProofServerDigest = "2233445566778899aabbccddeeff0011";
constexpr int kChildLimitMs = 240000;

QStringList reportsOf(const QString& err, const QString& what)
{
    QStringList found;
    const QRegularExpression line("E2E-" + QRegularExpression::escape(what) + " ([^\n]*)");
    for (auto it = line.globalMatch(err); it.hasNext();)
        found << it.next().captured(1);
    return found;
}

// The patches of a printed chart page: each fill in the page's ink space,
// as the values it gives the inks; and per ink how many values they take.
struct PrintedPatches
{
    int patches = 0;
    std::vector<int> valuesPerInk;
};

PrintedPatches printedPatches(const QString& path)
{
    QFile file(path);
    PrintedPatches printed;
    if (!file.open(QIODevice::ReadOnly))
        return printed;
    const QString bytes = QString::fromLatin1(file.readAll());
    std::vector<std::set<QString>> taken;
    const QRegularExpression fill("/CS0 cs ((?:[-0-9.]+ )+)scn");
    for (auto it = fill.globalMatch(bytes); it.hasNext();) {
        const QStringList values = it.next().captured(1).split(' ', Qt::SkipEmptyParts);
        taken.resize(std::max(taken.size(), std::size_t(values.size())));
        for (int i = 0; i < values.size(); ++i)
            taken[std::size_t(i)].insert(values[i]);
        ++printed.patches;
    }
    for (const auto& t : taken)
        printed.valuesPerInk.push_back(int(t.size()));
    return printed;
}

// A tool's standard output, or empty when it fails.
QString toolOutput(const QString& program, const QStringList& arguments, int* exitCode = nullptr)
{
    QProcess process;
    process.start(program, arguments);
    if (!process.waitForFinished(60000)) {
        process.kill();
        process.waitForFinished();
    }
    if (exitCode)
        *exitCode = process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1;
    return QString::fromUtf8(process.readAllStandardOutput());
}

class DemoChartFlows : public e2e::DrivenRunTest
{
protected:
    DemoChartFlows() : DrivenRunTest(kRunOption, kChildLimitMs, kProofServerUser, kProofServerDigest) {}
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

TEST_F(DemoChartFlows, TheVariationsChartStepsAlongEveryInkAndPrintsItsTitle)
{
    QString err;
    const e2e::WizardLog log = run("refine-spot-colours-visually", &err);
    const QStringList axes = reportsOf(err, "VARIATIONS-AXES");
    const QStringList charts = reportsOf(err, "VARIATIONS-CHART");
    ASSERT_EQ(charts.size(), 1) << err.right(3000).toStdString();
    std::printf("variations chart of %s: axes %s; %s\n", "Dusty Rose", qPrintable(axes.value(0)),
                qPrintable(charts.front()));
    // Three axes of five steps each: five grids of five by five patches, each
    // of the three inks taking five values, the fourth staying.
    const QRegularExpressionMatch chart =
        QRegularExpression("^pages (\\d+) patches (\\d+) values (.*)$").match(charts.front());
    ASSERT_TRUE(chart.hasMatch()) << charts.front().toStdString();
    EXPECT_EQ(chart.captured(2).toInt(), 125) << charts.front().toStdString();
    QStringList varied;
    for (const QString& channel : chart.captured(3).split(','))
        if (channel.section(':', 1).toInt() > 1)
            varied << channel.section(':', 1);
    EXPECT_EQ(varied, (QStringList{"5", "5", "5"})) << charts.front().toStdString();

    // The printed pages: each a PDF that passes the checker, whose text is the
    // chart's title, never a file's path.
    QStringList printed;
    for (QDirIterator it(home.path(), {"*.pdf"}, QDir::Files, QDirIterator::Subdirectories); it.hasNext();) {
        const QString path = it.next();
        if (QFileInfo(path).fileName().startsWith("Refine Spot Colors Variations Chart"))
            printed << path;
    }
    ASSERT_FALSE(printed.isEmpty()) << err.right(3000).toStdString();
    for (const QString& page : printed) {
        int status = -1;
        toolOutput("qpdf", {"--check", page}, &status);
        EXPECT_EQ(status, 0) << page.toStdString();
        const PrintedPatches patches = printedPatches(page);
        QStringList perInk;
        for (int n : patches.valuesPerInk)
            perInk << QString::number(n);
        std::printf("printed %s: %d patches, values per ink %s\n", qPrintable(QFileInfo(page).fileName()),
                    patches.patches, qPrintable(perInk.join(' ')));
        const QString text = toolOutput("pdftotext", {page, "-"}).trimmed();
        std::printf("printed %s: \"%s\"\n", qPrintable(QFileInfo(page).fileName()), qPrintable(text));
        EXPECT_TRUE(text.contains("VARIATIONS CHART FOR INK: Dusty Rose", Qt::CaseInsensitive)) << text.toStdString();
        EXPECT_FALSE(text.contains('/')) << text.toStdString();
    }
}

// Every chart PDF the demo ships, as run.sh's world holds it: the press
// chart the calibration prints, and the program's own recalibration charts.
TEST_F(DemoChartFlows, EveryChartPdfOfTheDemoIsAWholeDocumentOfItsPages)
{
    QStringList documents;
    for (const QString& folder : {cms(), QCoreApplication::applicationDirPath() + "/Resources"})
        for (QDirIterator it(folder, {"*.pdf"}, QDir::Files, QDirIterator::Subdirectories); it.hasNext();)
            documents << it.next();
    documents.sort();
    const QString press = cms() + "/layouts/pdf/Demo Press Chart.pdf";
    ASSERT_TRUE(documents.contains(press)) << documents.join(", ").toStdString();
    for (const QString& document : documents) {
        int status = -1;
        const QString checked = toolOutput("qpdf", {"--check", document}, &status);
        EXPECT_EQ(status, 0) << document.toStdString() << ": " << checked.toStdString();
        const QString info = toolOutput("pdfinfo", {document});
        const int pages = QRegularExpression("Pages:\\s+(\\d+)").match(info).captured(1).toInt();
        EXPECT_GT(pages, 0) << document.toStdString();
        std::printf("%s: %d page(s), qpdf --check %s\n", qPrintable(QDir(home.path()).relativeFilePath(document)),
                    pages, status == 0 ? "passes" : "fails");
    }

    // The press chart is the layout's: as many pages as its reference has,
    // each titled with the layout's name and its page, the one file the
    // layout records.
    QFile layout(cms() + "/layouts/Demo Press Chart.layout");
    ASSERT_TRUE(layout.open(QIODevice::ReadOnly));
    const QString record = QString::fromUtf8(layout.readAll());
    EXPECT_TRUE(record.contains("\npdf = Demo Press Chart.pdf\n")) << record.toStdString();
    EXPECT_TRUE(record.contains("\npdffolder = " + cms() + "/layouts/pdf\n")) << record.toStdString();
    QFile reference(cms() + "/layouts/Demo Press Chart.it8");
    ASSERT_TRUE(reference.open(QIODevice::ReadOnly));
    const QString chart = QString::fromUtf8(reference.readAll());
    const int sets = QRegularExpression("NUMBER_OF_SETS (\\d+)").match(chart).captured(1).toInt();
    const int perPage = QRegularExpression("PATCHES_PER_PAGE (\\d+)").match(chart).captured(1).toInt();
    ASSERT_GT(perPage, 0);
    const int pages = (sets + perPage - 1) / perPage;
    EXPECT_EQ(pages, 3);
    const QString info = toolOutput("pdfinfo", {press});
    EXPECT_EQ(QRegularExpression("Pages:\\s+(\\d+)").match(info).captured(1).toInt(), pages) << info.toStdString();
    for (int page = 1; page <= pages; ++page) {
        const QString text =
            toolOutput("pdftotext", {"-f", QString::number(page), "-l", QString::number(page), press, "-"}).trimmed();
        EXPECT_EQ(text, QString("Demo Press Chart - page %1 of %2").arg(page).arg(pages)) << page;
    }
    // The pages hold a patch for every sample of the reference, in its inks.
    const PrintedPatches patches = printedPatches(press);
    EXPECT_EQ(patches.patches, sets);
    EXPECT_EQ(patches.valuesPerInk.size(), 5u);
    std::printf("Demo Press Chart.pdf: %d pages of %d patches, %s\n", pages, perPage,
                qPrintable(QRegularExpression("Page size:\\s+([^\n]*)").match(info).captured(1)));

    // Its inks are the press's, by name, and a viewer shows each in its own
    // colour: the solids of the first page, drawn, are the inks' colours.
    QFile document(press);
    ASSERT_TRUE(document.open(QIODevice::ReadOnly));
    const QByteArray bytes = document.readAll();
    EXPECT_TRUE(bytes.contains("/DeviceN [/Cyan /Magenta /Yellow /Black /Orange ] /DeviceCMYK"))
        << bytes.left(3000).toStdString();
    EXPECT_FALSE(bytes.contains("/Channel")) << bytes.left(3000).toStdString();
    QTemporaryDir drawn;
    ASSERT_TRUE(drawn.isValid());
    int status = -1;
    toolOutput("pdftoppm", {"-r", "20", "-png", press, drawn.filePath("page")}, &status);
    ASSERT_EQ(status, 0);
    const QStringList images = QDir(drawn.path()).entryList({"page*.png"}, QDir::Files);
    ASSERT_EQ(images.size(), pages);
    // The solids of cyan, magenta, yellow and orange by their hue.
    int cyan = 0, magenta = 0, yellow = 0, orange = 0;
    for (const QString& file : images) {
        const QImage image(drawn.filePath(file));
        ASSERT_FALSE(image.isNull()) << file.toStdString();
        for (int y = 0; y < image.height(); ++y)
            for (int x = 0; x < image.width(); ++x) {
                const QColor c = image.pixelColor(x, y);
                if (c.hsvSaturation() < 200 || c.value() < 200)
                    continue;
                const int hue = c.hsvHue();
                cyan += hue >= 180 && hue <= 210;
                magenta += hue >= 300 && hue <= 345;
                yellow += hue >= 45 && hue <= 70;
                orange += hue >= 10 && hue <= 40;
            }
    }
    std::printf("Demo Press Chart.pdf drawn: %d cyan, %d magenta, %d yellow, %d orange pixels\n", cyan, magenta, yellow,
                orange);
    EXPECT_GT(cyan, 0);
    EXPECT_GT(magenta, 0);
    EXPECT_GT(yellow, 0);
    EXPECT_GT(orange, 0);
}

// Every overprint chart of the demo a user can choose to print (each layout
// that is not a read-only one of the program's) records its print file, and
// the file is there: a document of as many pages as its reference pages,
// each titled with the chart's name and page, a patch for every sample.
TEST_F(DemoChartFlows, EveryChartAUserCanChooseHasItsPrintFile)
{
    QStringList charts;
    for (const QFileInfo& layout : QDir(cms() + "/layouts").entryInfoList({"*.layout"}, QDir::Files, QDir::Name)) {
        QFile file(layout.filePath());
        ASSERT_TRUE(file.open(QIODevice::ReadOnly)) << layout.filePath().toStdString();
        const QString record = QString::fromUtf8(file.readAll());
        if (QRegularExpression("(^|\\n)readonly = 1\\n").match(record).hasMatch())
            continue;
        const QString name = layout.completeBaseName();
        SCOPED_TRACE(name.toStdString());
        charts << name;
        const QString pdf = QRegularExpression("\\npdf = ([^\\n]*)\\n").match(record).captured(1);
        const QString folder = QRegularExpression("\\npdffolder = ([^\\n]*)\\n").match(record).captured(1);
        ASSERT_EQ(pdf, name + ".pdf") << record.toStdString();
        const QString path = folder + "/" + pdf;
        ASSERT_TRUE(QFile::exists(path)) << path.toStdString();
        int status = -1;
        toolOutput("qpdf", {"--check", path}, &status);
        EXPECT_EQ(status, 0);
        QFile reference(cms() + "/layouts/" + name + ".it8");
        ASSERT_TRUE(reference.open(QIODevice::ReadOnly));
        const QString chart = QString::fromUtf8(reference.readAll());
        const int sets = QRegularExpression("NUMBER_OF_SETS (\\d+)").match(chart).captured(1).toInt();
        const int perPage = QRegularExpression("PATCHES_PER_PAGE (\\d+)").match(chart).captured(1).toInt();
        ASSERT_GT(perPage, 0);
        const int pages = (sets + perPage - 1) / perPage;
        const QString info = toolOutput("pdfinfo", {path});
        EXPECT_EQ(QRegularExpression("Pages:\\s+(\\d+)").match(info).captured(1).toInt(), pages) << info.toStdString();
        for (int page = 1; page <= pages; ++page)
            EXPECT_EQ(toolOutput("pdftotext", {"-f", QString::number(page), "-l", QString::number(page), path, "-"})
                          .trimmed(),
                      QString("%1 - page %2 of %3").arg(name).arg(page).arg(pages));
        EXPECT_EQ(printedPatches(path).patches, sets);
        std::printf("%s: %d page(s), %d patches\n", qPrintable(pdf), pages, sets);
    }
    EXPECT_EQ(charts, (QStringList{"Demo CMYK Chart", "Demo Overprint I1", "Demo Overprint IO", "Demo Press Chart"}));
}

} // namespace
