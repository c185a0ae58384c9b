#include "Octavane/Views/OvnDatasetLayouts.h"

#include "WizardParts/ChartGeometry.h"
#include "Imported/FaultJournal/ErrorLogger.h"
#include "Imported/HueKernelShared/Cgats.h"
#include "Imported/HueMeasureShared/LayoutStore.h"
#include "Imported/HueMeasureShared/Layouts.h"
#include "Imported/HueMeasureUiShared/MeasureModel.h"
#include "Imported/HueMeasureUiShared/Meter.h"
#include "Octavane/OvnSection.h"
#include "Octavane/Views/tests/OctavaneViewsFixture.h"

#include <boost/make_shared.hpp>

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// A CMYK chart of n patches whose recorded layout is rows x columns (none
// when both are 0); instrument 1 marks the maker's own layout.
boost::shared_ptr<TCgats> chartOf(int patches, int rows, int columns, int instrument = 0)
{
    std::string text = "CGATS.17\nNUMBER_OF_FIELDS 5\nBEGIN_DATA_FORMAT\nSAMPLE_ID CMYK_C CMYK_M CMYK_Y CMYK_K\n"
                       "END_DATA_FORMAT\nNUMBER_OF_SETS "
                       + std::to_string(patches) + "\nBEGIN_DATA\n";
    for (int i = 0; i < patches; ++i)
        text += std::to_string(i + 1) + " " + std::to_string(i % 101) + " 0 0 0\n";
    text += "END_DATA\n";
    auto chart = boost::make_shared<TCgats>(TCgats::FromText(text));
    if (rows || columns)
        chart->AddLayoutInfo(rows, columns, 1, instrument, 6.0, 6.0, 6.0, 6.0, 0, -1, -1, 0, nullptr);
    return chart;
}

OvnDatasetPtr dataSetOf(const boost::shared_ptr<TCgats>& chart)
{
    return boost::make_shared<OvnDatasetStruct>(-1, chart, "run", "/data", QDateTime(), "", true);
}

class DatasetLayoutTest : public OctavaneViewsTest::ViewsTest
{
protected:
    void SetUp() override
    {
        ViewsTest::SetUp();
        std::filesystem::create_directories(m_dir / "layouts");
        huemeasure::setLayoutFolder((m_dir / "layouts").string());
        installOvnDatasetLayouts();
    }
    void TearDown() override
    {
        TCMS_LayoutFailCall("TCMS_LayoutAddFromCgats", 0);
        huemeasure::setLayoutFolder(std::string());
        ViewsTest::TearDown();
    }
};

TEST_F(DatasetLayoutTest, ChartsAreFittedOntoAGridOfTenToSixtyRowsAndColumns)
{
    // clang-format off
    const struct { int patches, rows, columns; int wantRows, wantColumns, wantPages; } table[] = {
        {1617, 49, 33,  49, 33, 1},   // both in range: kept
        {210,   5, 40,   6, 40, 1},   // rows out of range
        {210,  40,  5,  40,  6, 1},   // columns out of range
        {150,   1, 150, 33,  5, 1},   // both out of range: 33 rows
        {100,   0,  0,  33,  4, 1},   // no layout recorded
        {61,   10, 61,  10,  7, 1},   // 61 is above the range
        {5001, 50, 50,  50, 50, 3},   // more patches than a page holds
    };
    // clang-format on
    for (const auto& row : table) {
        const OvnDatasetPtr dataSet = dataSetOf(chartOf(row.patches, row.rows, row.columns));
        const std::string name = dataSet->layoutName(0);
        ASSERT_FALSE(name.empty()) << row.patches;
        EXPECT_EQ(TCMS_LayoutExists(name.c_str()), 1) << name;
        const std::unique_ptr<TCgats> registered = TCMS_LayoutGetCgats(name.c_str());
        ASSERT_NE(registered, nullptr) << name;
        EXPECT_EQ(registered->GetNrOfRows(), row.wantRows) << row.patches;
        EXPECT_EQ(registered->GetNrOfCols(), row.wantColumns) << row.patches;
        EXPECT_EQ(registered->GetNrOfPages(), row.wantPages) << row.patches;
        EXPECT_EQ(registered->GetNrSamples(0), row.patches);
        // The data set's own chart keeps its recorded layout.
        EXPECT_EQ(dataSet->originalCgats->GetNrOfRows(), row.rows);
    }
}

TEST_F(DatasetLayoutTest, LayoutCarriesTheInstrumentAndItsPatchSize)
{
    const OvnDatasetPtr dataSet = dataSetOf(chartOf(210, 5, 40));
    const std::string name = dataSet->layoutName(0);
    ASSERT_FALSE(name.empty());
    const std::string meter = Measure::Meter::meterName(3);
    ASSERT_FALSE(meter.empty());
    EXPECT_EQ(std::string(TCMS_LayoutGetSpectrophotometer(name.c_str())), meter);
    const MeasureChartLayout geometry(3, 210, 1000.0, 1000.0, false, 0.0, 0.0);
    const std::unique_ptr<TCgats> registered = TCMS_LayoutGetCgats(name.c_str());
    ASSERT_NE(registered, nullptr);
    EXPECT_NEAR(registered->GetPatchWidth(), geometry.patchWidth(), 1e-3);
    EXPECT_NEAR(registered->GetPatchHeight(), geometry.patchHeight(), 1e-3);
    // The patch model of the sections preview reads the layout by name.
    const auto model = Measure::Model::newFromLayout(name, std::string());
    EXPECT_FALSE(model->loadError());
}

TEST_F(DatasetLayoutTest, TheMakersLayoutsNameColumnsBeforeRows)
{
    // Recorded as 5 rows and 40 columns: 6 rows and 40 columns, written
    // columns first.
    const OvnDatasetPtr dataSet = dataSetOf(chartOf(210, 5, 40, 1));
    const std::string name = dataSet->layoutName(0);
    ASSERT_FALSE(name.empty());
    const std::unique_ptr<TCgats> registered = TCMS_LayoutGetCgats(name.c_str());
    ASSERT_NE(registered, nullptr);
    EXPECT_EQ(registered->GetNrOfRows(), 40);
    EXPECT_EQ(registered->GetNrOfCols(), 6);
}

TEST_F(DatasetLayoutTest, CurrentLayoutFollowsTheRepairedChart)
{
    const OvnDatasetPtr dataSet = dataSetOf(chartOf(210, 5, 40));
    // Without a repaired chart the original layout serves: one layout only.
    const std::string original = dataSet->layoutName(0);
    EXPECT_EQ(dataSet->layoutName(1), original);
    EXPECT_EQ(dataSet->currentLayout, nullptr);
    EXPECT_EQ(dataSet->layoutName(2), "");
    EXPECT_EQ(dataSet->layoutName(-1), "");

    dataSet->setRepairedCgats(chartOf(210, 5, 40));
    const std::string current = dataSet->layoutName(1);
    ASSERT_FALSE(current.empty());
    EXPECT_NE(current, original);
    EXPECT_EQ(dataSet->layoutName(0), original);
    // Made once: asking again gives the same layout.
    EXPECT_EQ(dataSet->layoutName(1), current);

    // The layouts go with the data set.
    dataSet->originalLayout.reset();
    dataSet->currentLayout.reset();
    EXPECT_EQ(TCMS_LayoutExists(original.c_str()), 0);
    EXPECT_EQ(TCMS_LayoutExists(current.c_str()), 0);
}

TEST_F(DatasetLayoutTest, MissingChartIsReportedAndARefusedRegistrationGivesNoName)
{
    std::vector<std::string> errors;
    FaultJournal::ErrorLogger::install(new ModelsTest::ErrorRecorder(errors));
    const OvnDatasetPtr dataSet = dataSetOf(chartOf(210, 5, 40));
    EXPECT_FALSE(dataSet->createLayoutForCgats(1));
    EXPECT_FALSE(dataSet->createLayoutForCgats(5));
    FaultJournal::ErrorLogger::install(nullptr);
    ASSERT_EQ(errors.size(), 2u);
    EXPECT_EQ(errors[0].rfind("OvWizardData::createLayoutForCgats(1) : requested cgats doesn't exist", 0), 0u);
    EXPECT_EQ(errors[1].rfind("OvWizardData::createLayoutForCgats(5) : requested cgats doesn't exist", 0), 0u);

    // The layout store refuses: the grid was recorded, so the call counts
    // as done, but there is no layout to name.
    TCMS_LayoutFailCall("TCMS_LayoutAddFromCgats", 1);
    EXPECT_TRUE(dataSet->createLayoutForCgats(0));
    EXPECT_EQ(dataSet->originalLayout, nullptr);
    TCMS_LayoutFailCall("TCMS_LayoutAddFromCgats", 1);
    EXPECT_EQ(dataSet->layoutName(0), "");
    // The next request tries again.
    EXPECT_FALSE(dataSet->layoutName(0).empty());
}

} // namespace
