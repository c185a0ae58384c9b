// The section measuring wizard: its model prepared for the section, the
// section's texts, the chart buttons around the legacy layout and the exit
// question of its mode.
#include "Octavane/Views/OctavaneMeasureWizard.h"

#include "Imported/HueCoreShared/InkBooks.h"
#include "Imported/HueMeasureShared/MeasureLibrary.h"
#include "Imported/HueMeasureUiShared/MeasureController.h"
#include "Imported/HueMeasureUiShared/MeasureModel.h"
#include "Imported/HueMeasureUiShared/Measurement.h"
#include "Imported/HueMeasureUiShared/Meter.h"
#include "Imported/PrintWorld/ChartSheets.h"
#include "WizardParts/MeasureChartWizardPages.h"
#include "WizardParts/tests/MeasurePagesTestSupport.h"
#include "Widgets/tests/EventLoop.h"
#include "Models/InkModel.h"
#include "Models/LayoutNames.h"
#include "Octavane/Views/OctavaneMeasureSection.h"
#include "Octavane/Views/tests/OctavaneViewsFixture.h"
#include "Widgets/Labels.h"

#include <QApplication>
#include <QMessageBox>
#include <QPushButton>
#include <QTimer>
#include <QWizard>

#include <boost/make_shared.hpp>

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

namespace {

using MeasureWizardTest = OctavaneViewsTest::ViewsTest;

// Builds a wizard model with no inks, so tests that use it depend on kind, name and mode alone.
// The used names are fixed, and one of them equals the default name of the CMYK section. Mode 1 is
// the default because the exit question is tested in that mode.
boost::shared_ptr<OctavaneMeasureWizardModel> model(int kind, const std::string& name, int mode = 1)
{
    return boost::make_shared<OctavaneMeasureWizardModel>(kind, name, std::vector<TCMS::InkSetInk>{},
                                                          std::vector<boost::shared_ptr<InkModel>>{},
                                                          std::set<std::string>{"CMYK MEASURED", "Old"}, mode);
}

TEST_F(MeasureWizardTest, ModelIsPreparedForTheSection)
{
    const struct
    {
        int kind;
        const char* name;
        // Kind 0 has an empty suffix although its section has a name. The other two kinds take a
        // space and the name, so kind 1 with "RED" gives " RED".
        const char* suffix;
    } cases[] = {{0, "CMYK", ""}, {1, "RED", " RED"}, {5, "VIOLET", " VIOLET"}};
    for (const auto& c : cases) {
        const auto m = model(c.kind, c.name);
        EXPECT_EQ(m->sectionKind(), c.kind);
        EXPECT_EQ(m->sectionName(), c.name);
        EXPECT_EQ(m->nameSuffix(), c.suffix) << c.name;
        // The default name does not avoid used names: for "CMYK" it is still "CMYK MEASURED",
        // which the used set already holds.
        EXPECT_EQ(m->defaultMeasurementName(), std::string(c.name) + " MEASURED");
        EXPECT_EQ(m->usedNames(), (std::set<std::string>{"CMYK MEASURED", "Old"}));
        EXPECT_EQ(m->mode(), 1);
    }
}

TEST_F(MeasureWizardTest, TextsNameTheSection)
{
    OctavaneMeasureWizard wizard(nullptr, model(2, "ORANGE"));
    EXPECT_EQ(wizard.windowTitle(), QStringLiteral("MEASURE DATA FOR SECTION 'ORANGE'"));
    EXPECT_TRUE(wizard.saveInstructionsText().startsWith(QStringLiteral("MEASUREMENTS FOR SECTION ORANGE MADE")));
    // A second update must give the same title, so the text is built afresh and not added to what
    // stands there.
    wizard.updateWindowTitle();
    EXPECT_EQ(wizard.windowTitle(), QStringLiteral("MEASURE DATA FOR SECTION 'ORANGE'"));
}

TEST_F(MeasureWizardTest, LegacyLayoutTurnsTheChartButtonsOff)
{
    OctavaneMeasureWizard wizard(nullptr, model(0, "CMYK"));
    MWChooseLayoutPage* page = wizard.chooseLayoutPage();
    ASSERT_NE(page, nullptr);
    QWidget* buttons[] = {page->viewChartLink(), page->showFileInfoLink(), page->saveAsPdfButton()};
    // The legacy name goes first so that the second round also proves that the buttons come back
    // on. With the order turned round, a page that never enabled them again would pass.
    for (const std::string& name : {std::string(legacyLayoutName()), std::string("Chart A")}) {
        page->layoutChanged(name);
        for (QWidget* button : buttons)
            if (button)
                EXPECT_EQ(button->isEnabled(), name != legacyLayoutName()) << name;
    }
}

TEST_F(MeasureWizardTest, CancelAsksTheExtendedGamutQuestionInModeOne)
{
    OctavaneMeasureWizard wizard(nullptr, model(0, "CMYK"));
    wizard.show();
    // One wizard serves both answers, so No has to come first: it leaves the wizard on screen for
    // the next round, while Yes hides it.
    for (auto answer : {QMessageBox::No, QMessageBox::Yes}) {
        QString question;
        // The answer is queued before reject(), because reject() blocks in the message box's own
        // event loop. The zero timer fires inside that loop, when the box is the active modal
        // widget, and its click lets reject() return.
        QTimer::singleShot(0, [answer, &question] {
            auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
            ASSERT_NE(box, nullptr);
            question = box->text();
            box->button(answer)->click();
        });
        wizard.reject();
        EXPECT_TRUE(question.startsWith(QStringLiteral("YOU WILL NOT BE ABLE TO USE ANY MEASUREMENTS")));
        EXPECT_EQ(wizard.isVisible(), answer == QMessageBox::No);
    }
}

TEST_F(MeasureWizardTest, RunningGivesNoModelWhenTheUserLeaves)
{
    // The wizard settles its size before it becomes the modal window: wait
    // for it.
    QString title;
    // A repeating timer is used since a single shot could fire before the wizard is modal. Each
    // tick that finds no wizard returns and leaves the next one to look again.
    auto* poll = new QTimer;
    QObject::connect(poll, &QTimer::timeout, [poll, &title] {
        auto* wizard = qobject_cast<QWizard*>(QApplication::activeModalWidget());
        if (!wizard)
            return;
        // Stopped before reject(), whose question box runs a nested event loop in which the timer
        // would go on ticking.
        poll->stop();
        title = wizard->windowTitle();
        // Queued ahead of reject() for the same reason as in the cancel test: nothing after
        // reject() runs until the box is answered.
        QTimer::singleShot(0, [] {
            if (auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget()))
                box->button(QMessageBox::Yes)->click();
        });
        wizard->reject();
    });
    poll->start(20);
    EXPECT_FALSE(runOctavaneMeasureWizard(nullptr, 3, "GREEN", {}, {}, {}));
    EXPECT_EQ(title, QStringLiteral("MEASURE DATA FOR SECTION 'GREEN'"));
    // The timer has no parent, so nothing else deletes it. Its callback writes to the local title
    // and must not outlive this test.
    delete poll;
}

// One colour on every patch is what a blank sheet gives; a chart with inks
// spreads; patches not measured yet take no part.
TEST(MeasuresAsOneColour, TellsABlankSheetFromAPrintedChart)
{
    // A folder of this run's own: runs beside it make and remove theirs.
    std::string pattern = (std::filesystem::temp_directory_path() / "one-colour-chart-XXXXXX").string();
    // mkdtemp() replaces the X characters inside the string's own buffer, so the folder's path can
    // be taken from the pattern only after this call.
    ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
    const std::filesystem::path dir = pattern;
    // The stream is a temporary that closes at the end of the statement, so the file is complete
    // on disk before a chart is loaded from it.
    std::ofstream(dir / "Chart.it8")
        << "CGATS.17\nKEYWORD \"PATCHES_PER_PAGE\"\nPATCHES_PER_PAGE 4\nNUMBER_OF_FIELDS 5\n"
           "BEGIN_DATA_FORMAT\nSAMPLE_ID\tCMYK_C\tCMYK_M\tCMYK_Y\tCMYK_K\nEND_DATA_FORMAT\n"
           "NUMBER_OF_SETS 4\nBEGIN_DATA\n1\t0\t0\t0\t0\n2\t100\t0\t0\t0\n"
           "3\t0\t100\t0\t0\n4\t0\t0\t0\t100\nEND_DATA\n";
    // clang-format off
    const struct { const char* what; std::vector<std::vector<double>> labs; bool one; } cases[] = {
        {"blank sheet with noise", {{95.0, 0.1, -1.9}, {95.3, -0.2, -2.1}, {94.8, 0.3, -1.7}, {95.1, 0.0, -2.0}}, true},
        {"printed chart",          {{95.0, 0.1, -1.9}, {55.0, -37, -50}, {48, 74, -3}, {16, 0, 0}},                false},
        {"one patch off",          {{95.0, 0.1, -1.9}, {95.0, 0.1, -1.9}, {95.0, 0.1, -1.9}, {91.0, 0.1, -1.9}},    false},
        {"one patch measured",     {{95.0, 0.1, -1.9}},                                                            false},
        {"two alike, two not yet", {{95.0, 0.1, -1.9}, {95.2, 0.1, -1.9}},                                          true},
    };
    // clang-format on
    for (const auto& c : cases) {
        // Each case loads the chart again, so no readings are left over from the case before.
        // Patches that a case gives no values for stay unmeasured.
        const boost::shared_ptr<Measure::Model> chart = Measure::Model::newFromLayout((dir / "Chart.it8").string(), "");
        ASSERT_FALSE(chart->loadError()) << chart->loadErrorText();
        ASSERT_EQ(chart->nrSamples(), 4);
        // A case may list fewer values than the four patches. The last one measures patches 1 and
        // 2 and leaves 3 and 4 out, yet still counts as one colour, whereas a single measured
        // patch does not.
        for (std::size_t i = 0; i < c.labs.size(); ++i) {
            Measure::Measurement m;
            m.set(c.labs[i].data());
            ASSERT_TRUE(chart->addMeasurement(unsigned(i), 4, m, true, "")) << c.what;
        }
        // Starts at values that no case holds, so a result that was never written cannot pass for
        // a reading.
        double lab[3] = {-1, -1, -1};
        // Small noise is accepted: lightness from 94.8 to 95.3 is still one colour. A single patch
        // at 91.0 among three at 95.0, a difference of 4, is enough to refuse it.
        EXPECT_EQ(measuresAsOneColour(*chart, lab), c.one) << c.what;
        // The colour reported is the first patch's own reading, not a mean. In the noisy case L
        // must be exactly 95.0, while the mean of the four would be 95.05.
        if (c.one)
            EXPECT_EQ(std::vector<double>(lab, lab + 3), c.labs[0]) << c.what;
    }
    std::filesystem::remove_all(dir);
}

} // namespace

namespace {

// The section's ink models reach the wizard with the colour library's
// ink-set inks found for them, whatever numbering the caller keeps.
TEST_F(MeasureWizardTest, ASectionIsMeasuredWithTheLibraryInkSetInksOfItsInks)
{
    // Deliberately out of numeric order, so a wizard that sorted the inks would fail the
    // comparison at the end.
    const std::vector<int> numbers{4, 1, 2, 3};
    std::vector<boost::shared_ptr<InkModel>> inks;
    for (int number : numbers) {
        const TCMS::InkSetInk ink{number};
        // Turns the number into a book and an ink name and finds the model by these. The wizard
        // gets only the models and has to find its way back to the same numbers.
        inks.push_back(
            findOrCreateInkModel(TIDB_GetInkBookFromInkSetInk(ink), TIDB_GetInkNameFromInkSetInk(ink), false));
        ASSERT_TRUE(inks.back());
    }
    std::vector<int> seen;
    QString title;
    auto* poll = new QTimer;
    QObject::connect(poll, &QTimer::timeout, [poll, &seen, &title] {
        // Cast to the project's wizard class and not to QWizard, because the inks are read from
        // its model while it is still open.
        auto* wizard = dynamic_cast<MeasureWizard*>(QApplication::activeModalWidget());
        if (!wizard)
            return;
        poll->stop();
        title = wizard->windowTitle();
        for (const TCMS::InkSetInk& ink : wizard->model()->inkSetInks())
            seen.push_back(ink.ink);
        QTimer::singleShot(0, [] {
            if (auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget()))
                box->button(QMessageBox::Yes)->click();
        });
        wizard->reject();
    });
    poll->start(20);
    boost::shared_ptr<TCgats> measurements;
    // The outputs are filled beforehand so that leaving the wizard can be shown to write nothing,
    // not even an empty string.
    std::string name = "untouched";
    std::string folder = "untouched";
    EXPECT_FALSE(measureChartForSection(nullptr, 2, "ORANGE", inks, {}, &measurements, &name, &folder));
    delete poll;
    EXPECT_EQ(title, QStringLiteral("MEASURE DATA FOR SECTION 'ORANGE'"));
    EXPECT_EQ(seen, numbers);
    EXPECT_FALSE(measurements);
    EXPECT_EQ(name, "untouched");
    EXPECT_EQ(folder, "untouched");
}

} // namespace

namespace {

// The section measuring wizard reads what was printed of its chart: the
// latest sheet in the print world, extra inks included.
class SectionMeasuringTest : public OctavaneViewsTest::ViewsTest
{
protected:
    void SetUp() override
    {
        // The base fixture goes first, since the library and the folder used below belong to it.
        // TearDown() ends with the base for the same reason.
        ViewsTest::SetUp();
        ASSERT_EQ(TCMS_MeasureInit(m_library), 0);
        m_layouts = m_dir / "cms" / "layouts";
        std::filesystem::create_directories(m_layouts);
        printworld::setFolder((m_dir / "world").string());
        // A dummy strip meter takes the place of a device. The meter is reached through a shared
        // instance, so TearDown() sets the dummy back to 0 and reconnects, or later tests would
        // inherit it.
        Measure::Meter::instance()->setDummy(Measure::Meter::Strip);
        Measure::Meter::instance()->reconnect(true);
    }
    void TearDown() override
    {
        Measure::Meter::instance()->setDummy(0);
        Measure::Meter::instance()->reconnect(true);
        printworld::setFolder(std::string());
        TCMS_MeasureEnd();
        ViewsTest::TearDown();
    }
    // A layout of the orange section: process inks and orange.
    void addOrangeLayout()
    {
        // The layout records the name of the current meter, so it has to be written after SetUp()
        // has switched to the dummy. Its five inks match the five ink columns of the chart file
        // beside it.
        std::ofstream(m_layouts / "Orange Section.layout")
            << "gui = Orange Section\nspectro = " << Measure::Meter::instance()->meterName()
            << "\ninkset = " << OctavaneViewsTest::kCmykogv << "\ninks = 5\nhighres = 0\nreadonly = 0\n";
        // Five patches at three to a page make two pages, with three and two patches. The first
        // three are bare paper, full orange and half orange, and the test relies on that order
        // when it compares them by index.
        std::ofstream(m_layouts / "Orange Section.it8")
            << "CGATS.17\nKEYWORD \"PATCHES_PER_PAGE\"\nPATCHES_PER_PAGE 3\nNUMBER_OF_FIELDS 6\nBEGIN_DATA_FORMAT\n"
               "SAMPLE_ID\tCMYK_C\tCMYK_M\tCMYK_Y\tCMYK_K\tORANGE\nEND_DATA_FORMAT\nNUMBER_OF_SETS 5\nBEGIN_DATA\n"
               "1\t0\t0\t0\t0\t0\n2\t0\t0\t0\t0\t100\n3\t0\t0\t0\t0\t50\n4\t0\t0\t100\t0\t100\n5\t0\t100\t0\t0\t0\n"
               "END_DATA\n";
    }

    std::filesystem::path m_layouts;
};

TEST_F(SectionMeasuringTest, ReadsThePrintedSheetOfTheSectionChartWithItsExtraInk)
{
    addOrangeLayout();
    printworld::World world;
    printworld::DeviceSpec press;
    press.name = "Extended Press";
    // Inks and solids are matched by position: the fifth ink, Orange, has the fifth solid, 66, 52,
    // 72.
    press.inks = {"Cyan", "Magenta", "Yellow", "Black", "Orange"};
    press.solids = {{55, -37, -50}, {48, 74, -3}, {89, -5, 93}, {16, 0, 0}, {66, 52, 72}};
    press.seed = 5;
    press.drift = 1.0;
    ASSERT_TRUE(world.setDevice(press));

    // clang-format off
    const struct { bool printed; } cases[] = {{false}, {true}};
    // clang-format on
    for (const auto& c : cases) {
        // The round without a print must run first. Once a sheet exists, the world finds it as the
        // latest one for this chart, and the blank case could no longer be reached.
        if (c.printed) {
            std::string error;
            ASSERT_TRUE(printworld::printChartFile(world, "Extended Press", (m_layouts / "Orange Section.it8").string(),
                                                   &error))
                << error;
        }
        OctavaneMeasureWizard wizard(nullptr, model(2, "ORANGE"));
        wizard.show();
        const boost::shared_ptr<Measure::Model> chart = wizard.onChartSelected("Orange Section");
        ASSERT_TRUE(chart);
        ASSERT_EQ(chart->nrSamples(), 5);
        measureEveryPage(*wizard.measurePages(), 10000);
        const auto sheet = world.latestSheet(chart->chartId());
        ASSERT_EQ(bool(sheet), c.printed);
        for (int i = 0; i < chart->nrSamples(); ++i) {
            Measure::Sample* sample = chart->sample(unsigned(i));
            const double* lab = sample->measurement(4)->measurement();
            ASSERT_TRUE(lab) << i;
            // With a sheet, the expected value is what the world measures for that patch. Without
            // one, it is blank paper for every patch, so both rounds share the same checks and the
            // same tolerance.
            const printworld::Lab expected = sheet ? world.measure(*sheet, sample->id()) : printworld::blankPaper();
            EXPECT_NEAR(lab[0], expected.L, 0.5) << "printed " << c.printed << " patch " << sample->id();
            EXPECT_NEAR(lab[1], expected.a, 0.5) << "printed " << c.printed << " patch " << sample->id();
            EXPECT_NEAR(lab[2], expected.b, 0.5) << "printed " << c.printed << " patch " << sample->id();
        }
        // The check page's own check: a chart never printed reads as its
        // paper everywhere, which the user is told, and the page is kept.
        QString warning;
        QTimer::singleShot(0, [&warning] {
            if (auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget())) {
                warning = box->text();
                box->button(QMessageBox::Ok)->click();
            }
        });
        // The check passes for the printed chart and fails for the blank one. Only the failure
        // opens a box, which the timer queued above reads and closes.
        EXPECT_EQ(wizard.checkMeasuredChart(), c.printed);
        if (!c.printed) {
            // The paper as the first patch read it, noise and all.
            const double* first = chart->sample(0)->measurement(4)->measurement();
            // The expected text uses the first patch's actual reading and not the nominal paper,
            // because noise can change the one decimal shown.
            const printworld::Lab paper{first[0], first[1], first[2]};
            EXPECT_NEAR(paper.L, printworld::blankPaper().L, 0.5);
            EXPECT_EQ(warning.toStdString(),
                      QString("EVERY PATCH OF THE CHART MEASURES THE SAME COLOR (L %1, A %2, B %3). THE "
                              "CHART HAS NOT BEEN PRINTED, OR ANOTHER SHEET WAS MEASURED. PRINT THE CHART, "
                              "THEN MEASURE IT AGAIN.")
                          .arg(paper.L, 0, 'f', 1)
                          .arg(paper.a, 0, 'f', 1)
                          .arg(paper.b, 0, 'f', 1)
                          .toStdString());
        } else {
            EXPECT_TRUE(warning.isEmpty()) << warning.toStdString();
        }
        // In the printed round no box opens, so the queued timer may still be pending. It is run
        // here while the warning string it refers to is alive; left for later, it would write to a
        // string that is gone.
        QCoreApplication::processEvents();
        if (c.printed) {
            // Orange on paper reads as orange, and half of it between.
            const double* paper = chart->sample(0)->measurement(4)->measurement();
            const double* orange = chart->sample(1)->measurement(4)->measurement();
            const double* half = chart->sample(2)->measurement(4)->measurement();
            // The limits are wide on purpose, to show the direction of the colour and not its
            // exact value. Half orange must lie more than 10 above paper and more than 5 below
            // full orange in a.
            EXPECT_GT(orange[1], paper[1] + 30.0);
            EXPECT_GT(orange[2], paper[2] + 40.0);
            EXPECT_GT(half[1], paper[1] + 10.0);
            EXPECT_LT(half[1], orange[1] - 5.0);
        }
        // Hidden and not rejected, since reject() would ask the exit question in mode 1 and block
        // with no answer queued.
        wizard.hide();
    }
}

} // namespace
