// A layout's measurement chart: what the holder keeps of the layout, the
// chart page sized for its largest page, a layout whose instrument has no
// chart geometry, and the provider the colour-settings control installs
// for the layout models.
#include "Controller/LayoutChart.h"

#include "ProofingTestSupport.h"

#include "Controller/ColorSettingsControl.h"
#include "Imported/HueChartShared/ChartObject.h"
#include "Imported/HueChartShared/MeasureChartGeometry.h"
#include "Imported/HueMeasureShared/MeasureLibrary.h"
#include "Imported/HueMeasureShared/Layouts.h"
#include "Imported/TandemaCalcShared/PressCurveCalculator.h"
#include "Models/LayoutModel.h"

#include <boost/shared_ptr.hpp>

#include <fstream>
#include <vector>

namespace {

using namespace ProofingTest;

class LayoutChartTest : public LoggedTest
{
protected:
    void SetUp() override
    {
        LoggedTest::SetUp();
        library = ColorSettingsControl::instance()->loadCMS(folders.cms, folders.dgc);
        ASSERT_TRUE(library);
        ASSERT_EQ(TCMS_MeasureInit(library), 0);
        layouts = fs::path(folders.cms) / "layouts";
        fs::create_directories(layouts);
    }
    void TearDown() override
    {
        TCMS_MeasureEnd();
        ColorSettingsControl::destroy();
        LayoutModel::setChartGenerator(LayoutModel::ChartGenerator());
        LoggedTest::TearDown();
    }
    void addLayout(const std::string& name, const std::string& settings)
    {
        std::ofstream(layouts / (name + ".layout")) << settings;
        fs::copy_file(fs::path(ZQ_TEST_DATA_DIR) / "chart-twopages.it8", layouts / (name + ".it8"));
    }

    ColourSettingsFolders folders;
    TCMSLibraryPtr library;
    fs::path layouts;
};

// A layout written before the settings named their numbering (the demo's
// press chart among them) keeps the set it stored: its 2 was CMYK + orange.
TEST_F(LayoutChartTest, AnEarlierLayoutKeepsTheInkSetItStored)
{
    // clang-format off
    const struct { const char* settings; int inkSet; } cases[] = {
        {"inkset = 2\n", 3}, {"inkset = 15\n", 18}, {"inkset = 0\n", 0},
        {"inkset = 2\ninksetnumbering = 2\n", 2}, {"inksetnumbering = 2\ninkset = 18\n", 18},
    };
    // clang-format on
    int n = 0;
    for (const auto& c : cases) {
        const std::string name = "earlier" + std::to_string(n++);
        addLayout(name,
                  std::string("gui = Earlier\ninks = 4\n") + c.settings + "spectro = HANDHELD SPECTROPHOTOMETER\n");
        EXPECT_EQ(TCMS_LayoutGetInkSet(name.c_str()), c.inkSet) << c.settings;
    }
}

TEST_F(LayoutChartTest, HoldsTheLayoutAndAChartPageForItsLargestPage)
{
    addLayout("hand",
              "gui = Hand Chart\ninks = 4\ninkset = 3\ninksetnumbering = 2\nspectro = HANDHELD SPECTROPHOTOMETER\n");
    const boost::shared_ptr<LayoutChart> holder = loadLayoutChart("hand");
    ASSERT_TRUE(holder);
    EXPECT_EQ(holder->layoutName, "hand");
    EXPECT_EQ(holder->guiName, "Hand Chart");
    EXPECT_EQ(holder->spectrophotometer, "HANDHELD SPECTROPHOTOMETER");
    EXPECT_EQ(holder->inkSet, 3);
    EXPECT_EQ(holder->patchCount, 10);
    ASSERT_EQ(holder->pages.size(), 2u);
    // Two rows of three 12 mm patches with 2 mm gaps inside 10 mm margins.
    ASSERT_TRUE(holder->chart);
    double width = 0.0, height = 0.0;
    ASSERT_EQ(TCMS_ChartGetSize(holder->chart.get(), &width, &height), 0);
    EXPECT_DOUBLE_EQ(width, 60.0);
    EXPECT_DOUBLE_EQ(height, 46.0);
    EXPECT_TRUE(log->errors().empty());
}

// A chart the overprint-chart dialog saved records the grid and the patch
// size it was laid out with, here finer patches than the instrument's own,
// in more columns than its own patches allow: the chart page is the one the
// dialog made for that grid, whatever the number of patches in it.
TEST_F(LayoutChartTest, AChartThatRecordsItsGridAndPatchSizeGetsThePageOfThatGrid)
{
    const char* meter = "STRIP SPECTROPHOTOMETER";
    const int rows = 83, columns = 48;
    const double patchWidth = 6.0, patchHeight = 8.0;
    std::ofstream(layouts / "grid.layout") << "spectro = " << meter << "\n";
    std::ofstream grid(layouts / "grid.it8");
    grid
        << "CGATS.17\nKEYWORD \"LAYOUT_ROWS\"\nLAYOUT_ROWS " << rows << "\nKEYWORD \"LAYOUT_COLUMNS\"\nLAYOUT_COLUMNS "
        << columns << "\nKEYWORD \"LAYOUT_PATCH_WIDTH\"\nLAYOUT_PATCH_WIDTH " << patchWidth
        << "\nKEYWORD \"LAYOUT_PATCH_HEIGHT\"\nLAYOUT_PATCH_HEIGHT " << patchHeight
        << "\nKEYWORD \"PATCHES_PER_PAGE\"\nPATCHES_PER_PAGE " << rows * columns
        << "\nKEYWORD \"NUMBER_OF_COLS\"\nNUMBER_OF_COLS " << columns
        << "\nNUMBER_OF_FIELDS 2\nBEGIN_DATA_FORMAT\nSAMPLE_ID CMYK_C\nEND_DATA_FORMAT\nNUMBER_OF_SETS 16\nBEGIN_DATA\n";
    std::vector<std::vector<double>> patches;
    for (int i = 1; i <= 16; ++i) {
        grid << i << ' ' << i * 5 << '\n';
        patches.push_back({i * 5.0});
    }
    grid << "END_DATA\n";
    grid.close();
    // The dialog's chart of the same grid and patches.
    const boost::shared_ptr<TChart> made(
        TCMS_MeasureChartNewWithPatches(meter, rows, columns, patchWidth, patchHeight, 0, 0, -1.0, patches, "grid"),
        TCMS_ChartKill);
    ASSERT_TRUE(made) << TCMS_MeasureChartGetLastErrorText();
    double madeWidth = 0.0, madeHeight = 0.0;
    ASSERT_EQ(TCMS_ChartGetSize(made.get(), &madeWidth, &madeHeight), 0);

    const boost::shared_ptr<LayoutChart> holder = loadLayoutChart("grid");
    ASSERT_TRUE(holder);
    ASSERT_TRUE(holder->chart);
    double width = 0.0, height = 0.0;
    ASSERT_EQ(TCMS_ChartGetSize(holder->chart.get(), &width, &height), 0);
    EXPECT_DOUBLE_EQ(width, madeWidth);
    EXPECT_DOUBLE_EQ(height, madeHeight);
    EXPECT_GT(width, 48 * patchWidth);
    EXPECT_TRUE(log->errors().empty());
    // The list's layout model shows that size.
    const LayoutModelPtr layout = createLayoutModel("grid", false);
    ASSERT_TRUE(layout->chartIsGenerated());
    EXPECT_EQ(layout->chartDimensions(), std::make_pair(int(madeWidth), int(madeHeight)));
}

TEST_F(LayoutChartTest, AnInstrumentWithoutChartGeometryGivesNoChart)
{
    addLayout("dtp", "spectro = DTP41\n");
    const boost::shared_ptr<LayoutChart> holder = loadLayoutChart("dtp");
    ASSERT_TRUE(holder);
    EXPECT_EQ(holder->spectrophotometer, "DTP41");
    EXPECT_FALSE(holder->chart);
    EXPECT_TRUE(log->hasError("Could not make the measurement chart of layout dtp: TCMS_MeasureChartNew: unknown "
                              "measuring instrument \"DTP41\"\n"));
    EXPECT_FALSE(layoutChartProvider("dtp"));
    // No layout at all: no holder and no chart.
    EXPECT_FALSE(loadLayoutChart("missing"));
    EXPECT_FALSE(layoutChartProvider("missing"));
}

TEST_F(LayoutChartTest, LoadingTheLibraryInstallsTheProviderAndTellsThePressCurveCalculator)
{
    addLayout("auto", "readonly = 1\nautogenerate = 1\nspectro = TABLE SPECTROPHOTOMETER\n");
    const LayoutModelPtr layout = createLayoutModel("auto", false);
    ASSERT_TRUE(layout->chartIsGenerated());
    // Two rows of three 8 mm patches, 1 mm gaps, a 6 mm run-up and 12 mm
    // margins: 6 + 24 + 2 + 24 by 8 + 9 + 24 millimetres.
    EXPECT_EQ(layout->chartDimensions(), std::make_pair(56, 41));
    EXPECT_EQ(TandemaCalculator::pscalc_getCMSRoot(), folders.cms + "/");
}

} // namespace
