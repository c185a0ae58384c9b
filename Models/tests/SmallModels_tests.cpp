/*
 * Checks small models that mostly hold a few values or pass a signal on. The tests share no state:
 * each makes its model, changes it and compares what it returns and how often its signals fired.
 * Much of what they fix is what stays the same, such as values kept when a flag is cleared or a
 * choice kept when its type is withdrawn.
 */
#include "ModelTestSupport.h"

#include "Models/ColorObjectsProvider.h"
#include "Models/DevicePreferencesModel.h"
#include "Models/PrintingPreferences.h"
#include "Models/LibrarySelectionModels.h"

#include <gtest/gtest.h>

using namespace ModelsTest;

TEST(ColorObjectsProvider, AsksItsFunctionEachTime)
{
    int calls = 0;
    auto provider = makeColorObjectsProviderFromFunction([&] {
        ++calls;
        return leaf("made " + std::to_string(calls));
    });
    // Nothing is kept between calls: the function runs twice and gives two different objects.
    const auto first = provider->colorObjects();
    const auto second = provider->colorObjects();
    EXPECT_EQ(calls, 2);
    EXPECT_NE(first, second);
    // An empty function is accepted here; the exception comes when the provider is asked.
    auto empty = makeColorObjectsProviderFromFunction(ColorObjectsProviderFromFunction::Function());
    EXPECT_THROW(empty->colorObjects(), boost::bad_function_call);
    const auto model = leaf("fixed");
    auto fixed = makeColorObjectsProviderFromColorObjects(model);
    EXPECT_EQ(fixed->colorObjects(), model);
    EXPECT_EQ(fixed->colorObjects(), model);
}

TEST(DevicePreferencesModel, HoldsTheSettingsAndWhetherTheyWereGiven)
{
    ProoferPreferencesModel defaults;
    EXPECT_FALSE(defaults.isSet());
    EXPECT_FALSE(defaults.underprint());
    EXPECT_EQ(defaults.rotation(), 0);
    EXPECT_EQ(defaults.resumeCondition(), 0);
    EXPECT_FALSE(defaults.generatePreview());
    EXPECT_EQ(defaults.verticalMargin(), 0.0);

    // Giving values to the constructor is what marks the settings as set; the default constructor
    // leaves them unset.
    ProoferPreferencesModel recalibration(false, 0, true, 0, 60.0);
    EXPECT_TRUE(recalibration.isSet());
    EXPECT_EQ(recalibration.verticalMargin(), 60.0);
    // Accepting the proof-settings dialog writes the margin back as 0.
    recalibration.assign(true, 3, false, 1, 0.0);
    EXPECT_TRUE(recalibration.underprint());
    EXPECT_EQ(recalibration.rotation(), 3);
    EXPECT_EQ(recalibration.resumeCondition(), 1);
    EXPECT_EQ(recalibration.verticalMargin(), 0.0);
    // Takes back the mark alone; the rotation of 3 stays readable.
    recalibration.clearSet();
    EXPECT_FALSE(recalibration.isSet());
    EXPECT_EQ(recalibration.rotation(), 3);
    EXPECT_FALSE(ProoferPreferencesModel::createUnset()->isSet());
    EXPECT_FALSE(DevicePreferencesModel::createUnset()->isSet());
    DevicePreferencesModel device(true, 1);
    EXPECT_TRUE(device.isSet());
    device.assign(false, 2);
    EXPECT_FALSE(device.underprint());
}

// The last argument of setFromPress() is the mode. With 1 the pages go to the job, with 0
// valuesForJob() is empty.
TEST(PrintingPreferences, HandsThePagesToTheJobOnlyInOnePagePerSheetMode)
{
    PrintingPreferences preferences;
    EXPECT_FALSE(preferences.isValid());
    EXPECT_EQ(preferences.mode(), 0);
    EXPECT_TRUE(preferences.valuesForJob().empty());
    EXPECT_EQ(preferences.pageRangeText(), "");

    preferences.setFromPress(true, false, true, 3, 1);
    // The values count pages from 0 and the text from 1: "7-9,4" stands for 6, 7, 8 and 3.
    preferences.setValues({6, 7, 8, 3}, "7-9,4");
    EXPECT_TRUE(preferences.isValid());
    EXPECT_EQ(preferences.mode(), 1);
    EXPECT_EQ(preferences.valuesForJob(), (std::vector<int>{6, 7, 8, 3}));
    EXPECT_EQ(preferences.pageRangeText(), "7-9,4");
    const PrintingPreferences copy = preferences;
    EXPECT_EQ(copy.valuesForJob(), preferences.valuesForJob()) << "a copy keeps the pages";

    // The switch hides the pages from the job but does not delete the text, which is still there
    // afterwards.
    preferences.setFromPress(true, false, true, 3, 0);
    EXPECT_TRUE(preferences.valuesForJob().empty()) << "the press lays out the sheet";
    EXPECT_EQ(preferences.pageRangeText(), "7-9,4");
}

// The rotation counts quarter turns, so 1 and 3 give true, while none and a half turn give false.
TEST(DevicePreferencesModel, TellsQuarterTurns)
{
    const std::pair<int, bool> cases[] = {{0, false}, {1, true}, {2, false}, {3, true}};
    for (const auto& c : cases)
        EXPECT_EQ(DevicePreferencesModel(false, c.first).isQuarterTurn(), c.second) << c.first;
}

// There is no comparison with the current selection: choosing the same model again and choosing
// none are announced too.
TEST(SelectedColorObjectModel, AnnouncesEverySelection)
{
    SelectedColorObjectModel selection;
    std::vector<ColorObjectModelPtr> seen;
    selection.changed.connect([&](const ColorObjectModelPtr& m) { seen.push_back(m); });
    const auto a = leaf("a");
    selection.setSelected(a);
    selection.setSelected(a);
    selection.setSelected(ColorObjectModelPtr());
    ASSERT_EQ(seen.size(), 3u);
    EXPECT_EQ(seen[1], a);
    EXPECT_FALSE(seen[2]);
    EXPECT_FALSE(selection.selected());
}

TEST(ViewTypeSelectorModel, ChoosesOnlyOfferedTypes)
{
    ViewTypeSelectorModel selector(ViewType::List);
    std::vector<ViewType> chosen;
    std::vector<std::pair<ViewType, bool>> offered;
    selector.chosen.connect([&](ViewType t) { chosen.push_back(t); });
    selector.offered.connect([&](ViewType t, bool on) { offered.emplace_back(t, on); });
    // Icon has not been offered yet, so the choice is refused: the result is false, the type stays
    // and no signal is sent.
    EXPECT_FALSE(selector.setCurrentViewType(ViewType::Icon));
    EXPECT_EQ(selector.currentViewType(), ViewType::List);
    EXPECT_TRUE(chosen.empty());
    selector.setViewTypeSupported(ViewType::Icon, true);
    selector.setViewTypeSupported(ViewType::Icon, true);
    // Offering the same type twice is announced twice.
    EXPECT_EQ(offered.size(), 2u);
    EXPECT_TRUE(selector.setCurrentViewType(ViewType::Icon));
    EXPECT_EQ(chosen, std::vector<ViewType>{ViewType::Icon});
    selector.setViewTypeSupported(ViewType::Icon, false);
    EXPECT_FALSE(selector.isViewTypeSupported(ViewType::Icon));
    EXPECT_EQ(selector.currentViewType(), ViewType::Icon); // withdrawn, still current
}

// The model does not tie its two signals together: whoever sets a text sends both, and each
// listener gets just its own.
TEST(SearchTermModel, PassesTheTextOn)
{
    SearchTermModel search;
    std::string text;
    int plain = 0;
    search.textChanged.connect([&](const std::string& t) { text = t; });
    search.changed.connect([&] { ++plain; });
    search.textChanged("red");
    search.changed();
    EXPECT_EQ(text, "red");
    EXPECT_EQ(plain, 1);
}
