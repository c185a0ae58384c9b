// A layout's measurement chart: what the holder keeps of the layout, the
// chart page sized for its largest page, a layout whose instrument has no
// chart geometry, and the provider the colour-settings control installs
// for the layout models.
#include "Controller/LayoutChart.h"

#include "ProofingTestSupport.h"

#include "Controller/ColorSettingsControl.h"
#include "Imported/HueChartShared/ChartObject.h"
#include "Imported/HueMeasureShared/MeasureLibrary.h"
#include "Imported/TandemaCalcShared/PressCurveCalculator.h"
#include "Models/LayoutModel.h"

#include <boost/shared_ptr.hpp>

#include <fstream>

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

TEST_F(LayoutChartTest, HoldsTheLayoutAndAChartPageForItsLargestPage)
{
    addLayout("hand", "gui = Hand Chart\ninks = 4\ninkset = 3\nspectro = HANDHELD SPECTROPHOTOMETER\n");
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
