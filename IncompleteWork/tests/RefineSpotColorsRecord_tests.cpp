#include "IncompleteWork/RefineSpotColorsRecord.h"
#include "IncompleteWork/tests/TestHelpers.h"

#include "AppServices/tests/TestSupport.h"
#include "Imported/HueCoreShared/TintRefinement.h"
#include "Imported/HueKernelShared/Cgats.h"
#include "Models/PrintingPreferences.h"
#include "Models/InkBookModel.h"
#include "Models/InkModel.h"
#include "Models/InlineMeasurementSessionModel.h"
#include "Models/ProfileModel.h"
#include "Models/StrategyModel.h"

#include <boost/make_shared.hpp>
#include <gtest/gtest.h>

#include <fstream>

namespace {

using Keywords::ObjectKey;
using Keywords::ObjectKeyPath;

boost::shared_ptr<AutomaticRefineSpotColorsRecord> automaticRecord()
{
    std::vector<boost::shared_ptr<AutomaticRefineSpotColorRecord>> entries{
        boost::make_shared<AutomaticRefineSpotColorRecord>("Book A", "Warm Red", std::array<double, 3>{50, 60, 40},
                                                           std::vector<double>{10, 20}, 3),
        boost::make_shared<AutomaticRefineSpotColorRecord>("Book B", "Blue 072", std::array<double, 3>{30, 10, -60},
                                                           std::vector<double>{}, 0),
    };
    return boost::make_shared<AutomaticRefineSpotColorsRecord>("Strategy", 3, "Press Paper", "press-7", 12, entries, 2,
                                                               nullptr, 5, "dummy", 9, 2.5, 0.75, 1, true, false, "77");
}

TEST(RefineSpotColorsRecord, MadeByTheWizardIsResumableWithItsValues)
{
    const auto record = automaticRecord();
    EXPECT_EQ(record->recordNumber(), -1);
    EXPECT_EQ(record->versionNumber(), 3);
    EXPECT_FALSE(record->creationDate().isNull());
    EXPECT_TRUE(record->isResumable());
    EXPECT_EQ(record->type(), 1);
    EXPECT_EQ(record->title(), "REFINE SPOT COLORS");
    EXPECT_EQ(record->SpotColors.size(), 2u);
    EXPECT_EQ(record->SpotColors[0]->type(), 1);
    EXPECT_EQ(record->DifferenceFunction, 2);
    EXPECT_EQ(record->PageId, 5);
    EXPECT_EQ(record->CurrentSpotColorIndex, -1);
    EXPECT_TRUE(record->SpotColorRefinementFileNames.empty());

    const ManualRefineSpotColorsRecord manual("S", 0, "P", "press", 1, {}, 4);
    EXPECT_FALSE(manual.PrintPreferences);
    EXPECT_EQ(manual.DifferenceFunction, 4);
    EXPECT_EQ(manual.type(), 2);
    const MeasureSampleRefineSpotColorsRecord sample("S", 0, "P", "press", 1, {}, 1, 6, 2);
    EXPECT_FALSE(sample.PrintPreferences);
    EXPECT_EQ(sample.PageId, 6);
    EXPECT_EQ(sample.CurrentSpotColorIndex, 2);
    EXPECT_EQ(sample.type(), 3);
    auto preferences = boost::make_shared<PrintingPreferences>();
    const VisualRefineSpotColorsRecord visual("S", 0, "P", "press", 1, {}, preferences, 2, 1, 4);
    EXPECT_EQ(visual.PrintPreferences, preferences);
    EXPECT_EQ(visual.DifferenceFunction, 0);
    EXPECT_EQ(visual.CombinedPreviewPageIndex, 4);
    EXPECT_EQ(visual.type(), 0);
}

TEST(RefineSpotColorsRecord, ResumesOnlyItsCurrentVersion)
{
    for (int version : {0, 1, 2, 4})
        EXPECT_FALSE(ManualRefineSpotColorsRecord(1, version, {}).isResumable()) << version;
    EXPECT_TRUE(ManualRefineSpotColorsRecord(1, 3, {}).isResumable());
    const VisualRefineSpotColorsRecord read(1, 3, {});
    EXPECT_EQ(read.PageId, -1);
    EXPECT_EQ(read.CurrentSpotColorIndex, -1);
    EXPECT_EQ(read.CombinedPreviewPageIndex, -1);
    EXPECT_FALSE(read.PrintPreferences);
}

TEST(RefineSpotColorsRecord, EntriesStartWithTheirStatedDefaults)
{
    const VisualRefineSpotColorRecord visual;
    EXPECT_EQ(visual.type(), 0);
    EXPECT_EQ(visual.ChoosePreviewPageIndex, -1);
    EXPECT_EQ(visual.SelectPreviewPageIndex, -1);
    EXPECT_EQ(visual.VariationChartSettings.PatchSize, VariationChartSettings::Medium);
    EXPECT_EQ(AutomaticRefineSpotColorRecord().type(), 1);
    EXPECT_EQ(ManualRefineSpotColorRecord().type(), 2);
    EXPECT_EQ(MeasureSampleRefineSpotColorRecord().type(), 3);
    EXPECT_TRUE(MeasureSampleRefineSpotColorRecord().MeasuredLabValues.empty());
}

TEST(RefineSpotColorsRecord, TellsWhichColourObjectsItUsesIgnoringCase)
{
    auto record = automaticRecord();
    auto profile = [](const std::string& name) {
        return boost::shared_ptr<ColorObjectModel>(
            new ProfileModel(ObjectKey(ObjectKeyPath{"ICCProfile", "prn"}, ObjectKeyPath{name})));
    };
    auto strategy = [](const std::string& name) {
        return boost::shared_ptr<ColorObjectModel>(
            new StrategyModel(ObjectKey(ObjectKeyPath{"ColorStrategy", "Proof"}, ObjectKeyPath{name}), 1));
    };
    auto ink = [](const std::string& book, const std::string& name) {
        return boost::shared_ptr<ColorObjectModel>(new InkModel(nullptr, inkKey(book, name, 1), nullptr));
    };
    auto book = [](const std::string& name) {
        return boost::shared_ptr<ColorObjectModel>(
            new InkBookModel(ObjectKey(ObjectKeyPath{"InkBook"}, ObjectKeyPath{name}), 1));
    };
    // clang-format off
    const struct { boost::shared_ptr<ColorObjectModel> object; bool used; const char* what; } cases[] = {
        {profile("PRESS PAPER"), true, "profile in other case"},
        {profile("Proof Paper"), false, "other profile"},
        {strategy("strategy"), true, "strategy in other case"},
        {strategy("Other"), false, "other strategy"},
        {ink("book b", "BLUE 072"), true, "ink in other case"},
        {ink("Book A", "Blue 072"), false, "book matches, name does not"},
        {book("BOOK A"), true, "ink book of a spot colour"},
        {book("Book C"), false, "other ink book"},
    };
    // clang-format on
    for (const auto& c : cases)
        EXPECT_EQ(record->usesObject(c.object), c.used) << c.what;
    EXPECT_FALSE(record->usesObject({}));

    // A spot colour of the run outside the quit cycle is used as well.
    record->OtherSpotColors.push_back(boost::make_shared<AutomaticRefineSpotColorRecord>(
        "Book C", "Leaf", std::array<double, 3>{40, -30, 20}, std::vector<double>{50, 0, 60}, 0));
    EXPECT_TRUE(record->usesObject(ink("BOOK C", "leaf")));
    EXPECT_TRUE(record->usesObject(book("book c")));
    EXPECT_FALSE(record->usesObject(ink("Book C", "Fern")));
}

class RefineSpotColorsRecordFiles : public ::testing::Test
{
protected:
    std::string folder() const { return temp.path.string(); }
    TempFolder temp;
};

TEST_F(RefineSpotColorsRecordFiles, LoadsSpotColourRefinementsByIndex)
{
    auto record = automaticRecord();
    record->SpotColorRefinementFileNames = {"0.txt", "1.txt", "2.txt"};
    EXPECT_EQ(messageOf([&] { record->loadSpotColorRefinement(-1, nullptr); }), "Wrong index");
    EXPECT_EQ(messageOf([&] { record->loadSpotColorRefinement(3, nullptr); }), "Wrong index");
    EXPECT_EQ(messageOf([&] { record->loadSpotColorRefinement(0, nullptr); }), "Record folder path unknown");
    EXPECT_EQ(messageOf([&] { record->loadSpotColorRefinements(0, nullptr); }), "Record folder path unknown");
    record->setFolder(folder());
    TSpotColorRefinement refinement{"Warm Red", {50}, {1.5}, {}};
    ASSERT_EQ(TCMS_SpotColorRefinementWriteToFile(&refinement, (folder() + "/0.txt").c_str()), 0);
    ASSERT_EQ(TCMS_SpotColorRefinementWriteToFile(&refinement, (folder() + "/1.txt").c_str()), 0);
    std::ofstream(folder() + "/2.txt") << "SPOT_COLOR_REFINEMENT 9\nx\n";
    EXPECT_EQ(record->loadSpotColorRefinement(1, nullptr)->spotColorName, "Warm Red");
    EXPECT_EQ(messageOf([&] { record->loadSpotColorRefinement(2, nullptr); }),
              "THE FILE IS NOT SUPPORTED BY THIS VERSION OF THE SOFTWARE.");
    EXPECT_TRUE(record->loadSpotColorRefinements(0, nullptr).empty());
    EXPECT_EQ(record->loadSpotColorRefinements(2, nullptr).size(), 2u);
    EXPECT_EQ(messageOf([&] { record->loadSpotColorRefinements(10, nullptr); }),
              "THE FILE IS NOT SUPPORTED BY THIS VERSION OF THE SOFTWARE.");
    record->SpotColorRefinementFileNames = {"0.txt", "1.txt", "missing.txt"};
    EXPECT_EQ(messageOf([&] { record->loadSpotColorRefinements(10, nullptr); }),
              "Failed to load spot color refinement file");
    record->SpotColorRefinementFileNames.pop_back();
    EXPECT_EQ(record->loadSpotColorRefinements(10, nullptr).size(), 2u) << "a count past the list reads every file";
}

TEST_F(RefineSpotColorsRecordFiles, NeverReadsOutsideItsFolder)
{
    auto record = automaticRecord();
    record->setFolder((temp.path / "record").string());
    std::filesystem::create_directories(temp.path / "record");
    TSpotColorRefinement refinement{"Outside", {50}, {1.5}, {}};
    ASSERT_EQ(TCMS_SpotColorRefinementWriteToFile(&refinement, (folder() + "/0.txt").c_str()), 0);
    record->SpotColorRefinementFileNames = {"../0.txt"};
    EXPECT_EQ(messageOf([&] { record->loadSpotColorRefinement(0, nullptr); }),
              "Failed to load spot color refinement file");
    std::ofstream(folder() + "/chart0.cgats") << kChart;
    record->IterationCgatsFileNames = {{"../../chart0.cgats"}};
    EXPECT_EQ(messageOf([&] { record->loadIterationCgats(0, nullptr); }), "Could not load cgats file");
}

TEST_F(RefineSpotColorsRecordFiles, LoadsTheChartsOfAnIteration)
{
    auto record = automaticRecord();
    record->setFolder(folder());
    record->IterationCgatsFileNames = {{"chart0.cgats", "chart1.cgats"}, {}};
    std::filesystem::create_directories(temp.path / "Iteration0");
    std::ofstream(folder() + "/Iteration0/chart0.cgats") << kChart;
    // The missing chart is named.
    EXPECT_EQ(messageOf([&] { record->loadIterationCgats(0, nullptr); }),
              "Could not load cgats file: Could not read CGATS file: '" + folder()
                  + "/Iteration0/chart1.cgats' cannot be read: No such file or directory");
    std::ofstream(folder() + "/Iteration0/chart1.cgats") << kChart;
    EXPECT_EQ(record->loadIterationCgats(0, nullptr).size(), 2u);
    for (int iteration : {1, 2, -1})
        EXPECT_TRUE(record->loadIterationCgats(iteration, nullptr).empty()) << iteration;
}

TEST(RefineSpotColorsRecord, FindsItsInlineSessionOnlyWhenMeasuringInline)
{
    auto record = automaticRecord();
    auto session = makeInlineMeasurementSession("77");
    openInlineMeasurementSession(session);
    session->setState(InlineMeasurementSessionModel::Waiting);
    EXPECT_EQ(record->openInlineSession(), session);
    EXPECT_TRUE(record->isInlineSessionWaiting());
    session->setState(InlineMeasurementSessionModel::Received);
    EXPECT_FALSE(record->isInlineSessionWaiting());
    record->UseInlineSpectro = false;
    EXPECT_FALSE(record->openInlineSession());
    closeInlineMeasurementSession("77");
}

} // namespace
