// The measure wizard on the demo's overprint charts with the simulated
// instrument: every chart the overprint-chart section lists is made for an
// instrument the program offers, the simulated instrument is offered the
// charts of its type, and measuring one reads the sheet printed last of it.
#include "Layouts/MeasureWizard.h"

#include "Layouts/tests/MeasureLibraryFixture.h"

#include "AppServices/LoggingFolder.h"
#include "Controller/LayoutChart.h"
#include "Imported/HueChartShared/ChartObject.h"
#include "Imported/HueCoreShared/SettingsFolderBuilder.h"
#include "Imported/HueKernelShared/Cgats.h"
#include "Imported/HueMeasureShared/Layouts.h"
#include "Imported/HueMeasureUiShared/MeasureModel.h"
#include "Imported/HueMeasureUiShared/Meter.h"
#include "Imported/PrintWorld/ChartSheets.h"
#include "Models/LayoutModel.h"
#include "Models/LayoutsModel.h"
#include "View/LengthUnit.h"
#include "WizardParts/MeasureChartWizardPages.h"
#include "Widgets/tests/EventLoop.h"

#include <QAbstractButton>
#include <QComboBox>
#include <QLabel>
#include <boost/make_shared.hpp>
#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <set>

namespace {

namespace fs = std::filesystem;

// The demo's overprint charts in the test's colour settings.
class MeasureWizardOnDemoTest : public MeasureLibraryTest
{
protected:
    void SetUp() override
    {
        MeasureLibraryTest::SetUp();
        const fs::path demo = m_dir / "demo";
        std::string error;
        ASSERT_TRUE(huecore::buildDemoWorld((demo / "cms").string(), (demo / "dgc").string(), &error)) << error;
        for (const auto& entry : fs::directory_iterator(demo / "cms" / "layouts"))
            if (entry.is_regular_file())
                fs::copy_file(entry.path(), m_layouts / entry.path().filename());
        ASSERT_TRUE(createColorObjectDatabaseModel(true));
        colorObjectDatabaseModel()->layouts()->loadChildren(true, nullptr, nullptr);
        setLoggingFolder((m_dir / "logging").string());
        printworld::setFolder((m_dir / "world").string());
        // The program's simulated instrument: a table instrument unless
        // another type is preferred.
        Measure::Meter::instance()->setDummy(Measure::Meter::Table);
        Measure::Meter::instance()->reconnect(true);
    }
    void TearDown() override
    {
        Measure::Meter::instance()->setDummy(0);
        Measure::Meter::instance()->reconnect(true);
        printworld::setFolder(std::string());
        setLoggingFolder(std::string());
        MeasureLibraryTest::TearDown();
    }
    static std::vector<boost::shared_ptr<LayoutModel>> listed()
    {
        std::vector<boost::shared_ptr<LayoutModel>> layouts;
        const auto collection = colorObjectDatabaseModel()->layouts();
        for (int i = 0; i < collection->numLayouts(); ++i)
            layouts.push_back(collection->layout(i));
        return layouts;
    }
    static QStringList chartsOffered(MeasureWizard& wizard)
    {
        QStringList names;
        QComboBox* charts = wizard.chooseLayoutPage()->chartSelector();
        for (int i = 0; i < charts->count(); ++i)
            names << charts->itemText(i);
        return names;
    }
};

TEST_F(MeasureWizardOnDemoTest, EveryListedChartIsForAStripOrTableInstrument)
{
    std::map<std::string, std::string> instruments;
    for (const auto& layout : listed())
        instruments[layout->layoutName()] = layout->spectrophotometer();
    // clang-format off
    const std::map<std::string, std::string> expected = {
        {"Demo CMYK Chart",            "STRIP SPECTROPHOTOMETER"},
        {"Demo Overprint I1",          "STRIP SPECTROPHOTOMETER"},
        {"Demo Overprint IO",          "TABLE SPECTROPHOTOMETER"},
        {"Demo Press Chart",           "TABLE SPECTROPHOTOMETER"},
        {"ECI 2002, EyeOne IO layout", "TABLE SPECTROPHOTOMETER"},
    };
    // clang-format on
    EXPECT_EQ(instruments, expected);
    // The two instruments a new overprint chart can be made for are the two
    // the section lists charts of.
    EXPECT_EQ(Measure::Meter::meterName(Measure::Meter::Strip), HueMeasure::gGretagNameI1);
    EXPECT_EQ(Measure::Meter::meterName(Measure::Meter::Table), HueMeasure::gGretagNameIO);
    for (const auto& [name, instrument] : instruments) {
        const int type = Measure::Meter::instance()->meterType(instrument);
        EXPECT_TRUE(type == Measure::Meter::Strip || type == Measure::Meter::Table) << name << ": " << instrument;
    }
}

TEST_F(MeasureWizardOnDemoTest, TheSimulatedInstrumentIsOfferedTheChartsOfItsTypeAndMayLeaveTheFirstPage)
{
    ASSERT_TRUE(Measure::Meter::instance()->connected());
    ASSERT_EQ(Measure::Meter::instance()->meterName(), "TABLE SPECTROPHOTOMETER");
    // clang-format off
    const struct { const char* layout; bool offered; } table[] = {
        {"Demo Overprint IO",          true},
        {"Demo Press Chart",           true},
        {"ECI 2002, EyeOne IO layout", true},
        {"Demo Overprint I1",          false},
        {"Demo CMYK Chart",            false},
    };
    // clang-format on
    for (const auto& row : table) {
        const auto layout = colorObjectDatabaseModel()->layouts()->findLayout(row.layout);
        ASSERT_TRUE(layout) << row.layout;
        auto model = boost::make_shared<MeasureWizardModel>(layout, 0);
        model->setOfferSections(true);
        MeasureWizard wizard(nullptr, model);
        wizard.show();
        ASSERT_TRUE(waitUntil([&] { return wizard.currentId() == 0; }));
        const QStringList offered = chartsOffered(wizard);
        EXPECT_EQ(offered.contains(QString::fromStdString(layout->name())), row.offered)
            << row.layout << ": " << offered.join(", ").toStdString();
        // The chart chosen is loaded with its measure pages: Next leads on.
        // A chart of another instrument is not chosen, the first offered is.
        EXPECT_EQ(model->loadedChartName() == row.layout, row.offered) << row.layout;
        EXPECT_GT(wizard.measurePages()->imp()->numPages(), 0) << row.layout;
        EXPECT_TRUE(wizard.chooseLayoutPage()->validatePage()) << row.layout;
        wizard.hide();
    }
}

// The built-in chart the sections of an extended-gamut profile measure on
// records the size its grid prints at on its instrument, and the chart page
// shows that size whichever section's inks the wizard measures.
TEST_F(MeasureWizardOnDemoTest, TheChartPageShowsTheBuiltInChartsSizeForEverySection)
{
    const char* const builtIn = "ECI 2002, EyeOne IO layout";
    const auto layout = colorObjectDatabaseModel()->layouts()->findLayout(builtIn);
    ASSERT_TRUE(layout);
    ASSERT_FALSE(layout->chartIsGenerated());
    EXPECT_EQ(layout->chartDimensions(), (std::pair<int, int>(110, 104)));
    const boost::shared_ptr<TChart> generated = layoutChartProvider(builtIn);
    ASSERT_TRUE(generated);
    double width = 0.0, height = 0.0;
    ASSERT_EQ(TCMS_ChartGetSize(generated.get(), &width, &height), 0);
    EXPECT_EQ(layout->chartDimensions(), (std::pair<int, int>(int(width), int(height))));

    const LengthFormatter formatter(LengthMillimeters, 0);
    // clang-format off
    const struct { const char* section; std::vector<int> inks; } sections[] = {
        {"CMYK",   {0, 1, 2, 3}},
        {"ORANGE", {5, 1, 2, 3}},
        {"RED",    {4, 1, 2, 3}},
        {"GREEN",  {0, 6, 2, 3}},
        {"BLUE",   {0, 1, 7, 3}},
        {"VIOLET", {0, 1, 8, 3}},
    };
    // clang-format on
    for (const auto& row : sections) {
        auto model = boost::make_shared<MeasureWizardModel>(0, 1);
        std::vector<TCMS::InkSetInk> inks;
        for (int ink : row.inks)
            inks.push_back(TCMS::InkSetInk{ink});
        model->setInks(inks, {});
        MeasureWizard wizard(nullptr, model);
        wizard.show();
        ASSERT_TRUE(waitUntil([&] { return wizard.currentId() == 0; })) << row.section;
        MWChooseLayoutPage* page = wizard.chooseLayoutPage();
        EXPECT_EQ(page->chartSelector()->currentText().toStdString(), builtIn) << row.section;
        EXPECT_EQ(page->widthValue()->text().toStdString(), formatter.formatWithUnit(110).toStdString()) << row.section;
        EXPECT_EQ(page->heightValue()->text().toStdString(), formatter.formatWithUnit(104).toStdString())
            << row.section;
        wizard.hide();
    }
}

// The patches as the check page hands them on (in the chart's order), by
// sample id.
std::map<std::string, printworld::Lab> measuredPatches(const TCgats& cgats, Measure::Model& chart)
{
    std::map<std::string, printworld::Lab> patches;
    for (int i = 0; i < cgats.GetNrSamples(0) && i < chart.nrSamples(); ++i) {
        double lab[3] = {0, 0, 0};
        if (cgats.GetLab(0, i, lab) == 0)
            patches[chart.sample(unsigned(i))->id()] = printworld::Lab{lab[0], lab[1], lab[2]};
    }
    return patches;
}

TEST_F(MeasureWizardOnDemoTest, MeasuringReadsTheSheetPrintedLastAndBlankPaperBeforeAnyPrint)
{
    const std::string chartFile = (m_layouts / "Demo Overprint IO.it8").string();
    printworld::World world;
    for (const bool printed : {false, true}) {
        if (printed) {
            std::string error;
            ASSERT_TRUE(printworld::printChartFile(world, "Demo Proofer", chartFile, &error)) << error;
            ASSERT_TRUE(world.age("Demo Proofer", 48.0, &error)) << error;
            ASSERT_TRUE(printworld::printChartFile(world, "Demo Proofer", chartFile, &error)) << error;
        }
        auto model = boost::make_shared<MeasureWizardModel>(
            colorObjectDatabaseModel()->layouts()->findLayout("Demo Overprint IO"), 0);
        model->setOfferSections(true);
        MeasureWizard wizard(nullptr, model);
        wizard.show();
        ASSERT_TRUE(waitUntil([&] { return wizard.currentId() == 0; }));
        ASSERT_EQ(model->loadedChartName(), "Demo Overprint IO");
        wizard.next();
        ASSERT_EQ(wizard.currentId(), MeasureWizard::FirstMeasurePageId);
        // The one page is measured and the wizard moves on by itself.
        ASSERT_TRUE(waitUntil(
            [&] {
                // The user starts the simulated instrument on the page.
                Measure::Meter::instance()->pressSimulatedStart();
                return wizard.currentId() == MeasureWizard::ResultsPageId;
            },
            20000))
            << printed;
        wizard.next();
        ASSERT_EQ(wizard.currentId(), MeasureWizard::SaveDataPageId) << printed;
        ASSERT_TRUE(model->measurements());
        const std::map<std::string, printworld::Lab> patches =
            measuredPatches(*model->measurements(), *model->measureParams()->model());
        ASSERT_EQ(int(patches.size()), model->measureParams()->model()->nrSamples());
        const auto sheet = world.latestSheet(model->measureParams()->model()->chartId());
        ASSERT_EQ(bool(sheet), printed);
        int inked = 0;
        for (const auto& [id, lab] : patches) {
            if (!printed) {
                EXPECT_LT(printworld::deltaE76(lab, printworld::blankPaper()), 1.0)
                    << id << " of a chart never printed";
                continue;
            }
            // What the instrument reads on the later sheet, to the digit.
            const printworld::Lab read = world.measure(*sheet, id);
            EXPECT_NEAR(lab.L, read.L, 1e-3) << id;
            EXPECT_NEAR(lab.a, read.a, 1e-3) << id;
            EXPECT_NEAR(lab.b, read.b, 1e-3) << id;
            if (printworld::deltaE76(lab, printworld::blankPaper()) > 10.0)
                ++inked;
        }
        if (printed)
            EXPECT_GT(inked, int(patches.size()) / 2);
        wizard.hide();
    }
}

// A wizard whose inks are chosen before it opens (as the section measuring
// wizard's are) makes dummy measurements of the chart when it is chosen; a
// chart printed after that, before the user measures, reads as printed.
TEST_F(MeasureWizardOnDemoTest, AChartPrintedAfterItWasChosenReadsAsPrintedWhenMeasured)
{
    const std::string chartFile = (m_layouts / "Demo Overprint IO.it8").string();
    printworld::World world;
    auto model = boost::make_shared<MeasureWizardModel>(
        colorObjectDatabaseModel()->layouts()->findLayout("Demo Overprint IO"), 0);
    model->setInks({TCMS::InkSetInk{0}, TCMS::InkSetInk{1}, TCMS::InkSetInk{2}, TCMS::InkSetInk{3}}, {});
    MeasureWizard wizard(nullptr, model);
    wizard.show();
    ASSERT_TRUE(waitUntil([&] { return wizard.currentId() == 0; }));
    ASSERT_EQ(model->loadedChartName(), "Demo Overprint IO");
    const boost::shared_ptr<Measure::Model> chart = model->measureParams()->model();
    ASSERT_TRUE(chart);
    ASSERT_FALSE(world.latestSheet(chart->chartId())) << "chosen before it was printed";

    std::string error;
    ASSERT_TRUE(printworld::printChartFile(world, "Demo Proofer", chartFile, &error)) << error;
    const auto sheet = world.latestSheet(chart->chartId());
    ASSERT_TRUE(sheet);
    wizard.next();
    ASSERT_EQ(wizard.currentId(), MeasureWizard::FirstMeasurePageId);
    ASSERT_TRUE(waitUntil(
        [&] {
            // The user starts the simulated instrument on the page.
            Measure::Meter::instance()->pressSimulatedStart();
            return wizard.currentId() == MeasureWizard::ResultsPageId;
        },
        20000));
    wizard.next();
    ASSERT_EQ(wizard.currentId(), MeasureWizard::SaveDataPageId);
    ASSERT_TRUE(model->measurements());
    const std::map<std::string, printworld::Lab> patches = measuredPatches(*model->measurements(), *chart);
    ASSERT_EQ(int(patches.size()), chart->nrSamples());
    int inked = 0;
    for (const auto& [id, lab] : patches) {
        const printworld::Lab read = world.measure(*sheet, id);
        EXPECT_NEAR(lab.L, read.L, 1e-3) << id;
        EXPECT_NEAR(lab.a, read.a, 1e-3) << id;
        EXPECT_NEAR(lab.b, read.b, 1e-3) << id;
        if (printworld::deltaE76(lab, printworld::blankPaper()) > 10.0)
            ++inked;
    }
    EXPECT_GT(inked, int(patches.size()) / 2) << "the printed sheet, not paper";
    wizard.hide();
}

} // namespace
