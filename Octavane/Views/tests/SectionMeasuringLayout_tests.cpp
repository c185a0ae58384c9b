#include "Octavane/Views/SectionMeasuringLayout.h"

#include "Imported/FaultJournal/ErrorLogger.h"
#include "Imported/HueCoreShared/OctavaneCharts.h"
#include "Imported/HueKernelShared/Cgats.h"
#include "Imported/HueMeasureShared/LayoutStore.h"
#include "Imported/HueMeasureShared/Layouts.h"
#include "Models/ColorObjectDatabaseModel.h"
#include "Models/LayoutModel.h"
#include "Models/LayoutNames.h"
#include "Models/LayoutsModel.h"
#include "Octavane/Views/tests/OctavaneViewsFixture.h"

#include <gtest/gtest.h>

namespace {

const char* const kSource = "ECI 2002, EyeOne IO layout";

// Paper, then one patch per process ink.
const char* const kChart =
    "CGATS.17\nINK_SET 0\nKEYWORD \"PATCHES_PER_PAGE\"\nPATCHES_PER_PAGE 5\n"
    "KEYWORD \"NUMBER_OF_COLS\"\nNUMBER_OF_COLS 5\nNUMBER_OF_FIELDS 5\nBEGIN_DATA_FORMAT\nSAMPLE_ID CMYK_C CMYK_M CMYK_Y "
    "CMYK_K\nEND_DATA_FORMAT\nNUMBER_OF_SETS 5\nBEGIN_DATA\n1 0 0 0 0\n2 100 0 0 0\n"
    "3 0 100 0 0\n4 0 0 100 0\n5 0 0 0 100\nEND_DATA\n";

class MeasuringLayoutTest : public OctavaneViewsTest::ViewsTest
{
protected:
    void SetUp() override
    {
        ViewsTest::SetUp();
        std::filesystem::create_directories(m_dir / "layouts");
        huemeasure::setLayoutFolder((m_dir / "layouts").string());
    }
    void TearDown() override
    {
        huemeasure::setLayoutFolder(std::string());
        ViewsTest::TearDown();
    }
    boost::shared_ptr<LayoutsModel> layouts() const { return colorObjectDatabaseModel()->layouts(); }
    void addSource()
    {
        ASSERT_EQ(TCMS_LayoutAddFromCgats(kSource, TCgats::FromText(kChart), "i1Pro", {}, false), 0);
        ASSERT_TRUE(layouts()->refreshLayout(kSource));
    }
};

TEST_F(MeasuringLayoutTest, ChannelMapsPutTheExtraInkInItsPlace)
{
    // clang-format off
    const struct { int kind; std::vector<int> map; } table[] = {
        {1, {2, 0, 1, 3}},  // red
        {2, {2, 0, 1, 3}},  // orange
        {3, {0, 2, 1, 3}},  // green
        {4, {0, 1, 2, 3}},  // blue
        {5, {0, 1, 2, 3}},  // violet
    };
    // clang-format on
    for (const auto& row : table)
        EXPECT_EQ(sectionMeasuringChannelMap(row.kind, 4), row.map) << row.kind;
}

TEST_F(MeasuringLayoutTest, WithoutTheSourceLayoutNothingChanges)
{
    ASSERT_EQ(TCMS_LayoutAddFromCgats(legacyLayoutName(), TCgats::FromText(kChart), "i1Pro", {}, false), 0);
    layouts()->refreshLayout(legacyLayoutName());
    EXPECT_EQ(createSectionMeasuringLayout(1), nullptr);
    EXPECT_NE(layouts()->findLayout(legacyLayoutName()), nullptr);
}

TEST_F(MeasuringLayoutTest, EachCallReplacesTheLegacyLayout)
{
    addSource();
    ASSERT_NE(createSectionMeasuringLayout(0), nullptr);
    // CMYK: the source data unchanged, all five patches.
    EXPECT_EQ(TCMS_LayoutGetNrSamples(legacyLayoutName()), 5);
    ASSERT_NE(createSectionMeasuringLayout(1), nullptr);
    ASSERT_NE(createSectionMeasuringLayout(3), nullptr);
    int legacy = 0;
    for (const std::string& name : TCMS_LayoutList())
        legacy += name == legacyLayoutName() ? 1 : 0;
    EXPECT_EQ(legacy, 1);
    // GREEN: the first patch left out, the channels moved by the map.
    const auto chart = TCMS_LayoutGetCgats(legacyLayoutName());
    ASSERT_TRUE(chart);
    EXPECT_EQ(chart->GetNrSamples(0), 4);
    EXPECT_EQ(TCMS_CGATSGetInkNames(chart.get()), (std::vector<std::string>{"cyan", "green", "yellow", "black"}));
}

// The section's chart stays until its section is measured, then goes with
// its reference file; removing when there is none is no error.
TEST_F(MeasuringLayoutTest, TheLayoutStaysUntilRemovedOnceMeasured)
{
    addSource();
    ASSERT_NE(createSectionMeasuringLayout(2), nullptr);
    const std::filesystem::path file = m_dir / "layouts" / "Octavane Layout (legacy).it8";
    EXPECT_TRUE(std::filesystem::exists(file));
    removeSectionMeasuringLayout();
    EXPECT_EQ(TCMS_LayoutExists(legacyLayoutName()), 0);
    EXPECT_EQ(layouts()->findLayout(legacyLayoutName()), nullptr);
    EXPECT_FALSE(std::filesystem::exists(file));
    EXPECT_NO_THROW(removeSectionMeasuringLayout());
    EXPECT_NE(layouts()->findLayout(kSource), nullptr);
}

// A chart the store refuses to delete stays, with the line in the error log.
TEST_F(MeasuringLayoutTest, ALayoutThatCannotBeDeletedIsLoggedAndKept)
{
    addSource();
    ASSERT_NE(createSectionMeasuringLayout(2), nullptr);
    std::vector<std::string> errors;
    FaultJournal::ErrorLogger::install(new ModelsTest::ErrorRecorder(errors));
    TCMS_LayoutFailCall("TCMS_LayoutRemove", 1);
    EXPECT_NO_THROW(removeSectionMeasuringLayout());
    FaultJournal::ErrorLogger::install(nullptr);
    TCMS_LayoutFailCall("TCMS_LayoutRemove", 0);
    ASSERT_FALSE(errors.empty());
    EXPECT_EQ(errors.back().rfind("Could not delete the legacy Octavane layout: ", 0), 0u) << errors.back();
    EXPECT_NE(layouts()->findLayout(legacyLayoutName()), nullptr);
    removeSectionMeasuringLayout();
    EXPECT_EQ(layouts()->findLayout(legacyLayoutName()), nullptr);
}

// Each colour section's chart names the section's own inks in its channels,
// the extra ink where the values of the source's third channel went.
TEST_F(MeasuringLayoutTest, TheChartOfASectionNamesTheSectionsInks)
{
    addSource();
    // clang-format off
    const struct { int kind; std::vector<std::string> inks; std::vector<double> solid; } table[] = {
        {0, {"cyan", "magenta", "yellow", "black"}, {100, 0, 0, 0}},
        {1, {"red", "magenta", "yellow", "black"}, {0, 100, 0, 0}},
        {2, {"orange", "magenta", "yellow", "black"}, {0, 100, 0, 0}},
        {3, {"cyan", "green", "yellow", "black"}, {100, 0, 0, 0}},
        {4, {"cyan", "magenta", "blue", "black"}, {100, 0, 0, 0}},
        {5, {"cyan", "magenta", "violet", "black"}, {100, 0, 0, 0}},
    };
    // clang-format on
    for (const auto& row : table) {
        ASSERT_NE(createSectionMeasuringLayout(row.kind), nullptr) << row.kind;
        const auto chart = TCMS_LayoutGetCgats(legacyLayoutName());
        ASSERT_TRUE(chart) << row.kind;
        EXPECT_EQ(TCMS_CGATSGetInkNames(chart.get()), row.inks) << row.kind;
        // The first patch the chart keeps: the source's cyan solid for a
        // colour section (the paper patch is left out), paper for CMYK.
        std::vector<double> values(4, -1.0);
        ASSERT_EQ(chart->GetCoordinates(0, 0, values.data()), 0) << row.kind;
        EXPECT_EQ(values, row.kind == 0 ? std::vector<double>(4, 0.0) : row.solid) << row.kind;
    }
}

} // namespace
