// The measurement view over real temporary profiles of a colour-settings
// copy: registry and selectors, statistics and highlight sets against
// values worked out by hand (CIE76, so a difference in L alone is the
// delta E), patch repair requests, zoom steps and scroll memory.
#include "Octavane/Views/OvMeasurementView.h"

#include "Imported/HueKernelShared/Cgats.h"
#include "Imported/HueToolsShared/ProcEditor.h"
#include "Imported/HueMeasureUiShared/MeasureModel.h"
#include "Imported/HueMeasureUiShared/MeasureView.h"
#include "Imported/HueMeasureUiShared/Meter.h"
#include "Models/ColorLibraryContext.h"
#include "Models/ProfileModel.h"
#include "Octavane/OvInks.h"
#include "Octavane/OvWizardData.h"
#include "Octavane/OvnSection.h"
#include "Octavane/Views/tests/OctavaneViewsFixture.h"
#include "View/ChartViewDetailsWidget.h"
#include "Widgets/Style.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QPushButton>
#include <QScrollBar>
#include <QSpinBox>

#include <boost/make_shared.hpp>

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <fstream>
#include <numeric>

namespace {

constexpr int kPatches = 25;

// Device values of the 25 patches: paper, the four solids, a CMY grey and
// nineteen mixed patches.
std::array<double, 4> deviceOf(int i)
{
    // Patches 6 to 24 share magenta, yellow and black and differ in cyan alone, so no two of the
    // 25 patches have the same device values. That matters because layouts and the editor find a
    // patch by its device values, not by its number.
    switch (i) {
    case 0: return {0, 0, 0, 0};
    case 1: return {100, 0, 0, 0};
    case 2: return {0, 100, 0, 0};
    case 3: return {0, 0, 100, 0};
    case 4: return {0, 0, 0, 100};
    case 5: return {50, 50, 50, 0};
    default: return {double(i), 20, 30, 5};
    }
}

// The difference in L* between the first and second data set: 1 to 4,
// with the largest (9) tied at patches 7 and 12.
double differenceOf(int i) { return i == 7 || i == 12 ? 9.0 : 1.0 + i % 4; }

// A chart of the CMYK ink set whose L* is 40 + i, shifted by shift(i).
std::string chartText(int patches, const std::function<double(int)>& shift, int perPage = 0)
{
    // The header is put together in the order a CGATS file needs: field names before the data, and
    // a set count equal to the rows that follow. A patch count other than the number of rows
    // written would make the file contradict itself.
    std::string text = "CGATS.17\nINK_SET 0\n";
    // The page keywords are left out when perPage is 0, as it is for the charts behind the data
    // sets. The layout file asks for 10 per page, so its 25 patches fill pages of 10, 10 and 5.
    if (perPage)
        text += "PATCHES_PER_PAGE " + std::to_string(perPage) + "\nNUMBER_OF_COLS 5\n";
    text += "NUMBER_OF_FIELDS 8\nBEGIN_DATA_FORMAT\nSAMPLE_ID CMYK_C CMYK_M CMYK_Y CMYK_K LAB_L LAB_A LAB_B\n"
            "END_DATA_FORMAT\nNUMBER_OF_SETS "
            + std::to_string(patches) + "\nBEGIN_DATA\n";
    for (int i = 0; i < patches; ++i) {
        const auto d = deviceOf(i);
        char line[200];
        // SAMPLE_ID counts from 1 while the tests count patches from 0, so patch 7 is written as
        // sample 8. Its L* is 47 without a shift and 56 with differenceOf.
        std::snprintf(line, sizeof line, "%d %g %g %g %g %.4f 0 0\n", i + 1, d[0], d[1], d[2], d[3],
                      40.0 + i + shift(i));
        text += line;
    }
    return text + "END_DATA\n";
}

class MeasurementView : public OctavaneViewsTest::ViewsTest
{
protected:
    void SetUp() override
    {
        ViewsTest::SetUp();
        const TCMSLibraryPtr library = colorLibrary();
        ASSERT_TRUE(library);
        // The measurement interface takes a std::shared_ptr.
        std::shared_ptr<TCMSLibrary> shared(library.get(), [keep = library](TCMSLibrary*) mutable { keep.reset(); });
        // The deleter of shared holds its own copy of the library pointer and merely drops that
        // copy. The std::shared_ptr therefore keeps the library alive without deleting an object
        // that another kind of smart pointer owns.
        ASSERT_TRUE(Measure::initialize(shared));
        data = boost::make_shared<OvWizardData>();
        data->setInkSet(static_cast<TCMS::InkSet>(0), inkModelsOfInkSet(0), true, false);
        data->setDifferenceFunction(0);
        section = data->section(SectionCMYK);
        ASSERT_TRUE(section);
        layoutPath = (m_dir / "layout.it8").string();
        // The stream is a temporary, destroyed at the end of the statement, so the layout is
        // flushed and closed before a test opens it. The zero shift gives it L* values that differ
        // from those of a shifted profile.
        std::ofstream(layoutPath) << chartText(
            kPatches, [](int) { return 0.0; }, 10);
    }
    void TearDown() override
    {
        // What the tests built is let go before the measurement interface is finalized, and the
        // base fixture goes last. Views are locals of the test bodies, so they are already gone
        // here. One test builds its section on a raw pointer to data, hence section before data.
        sets.clear();
        section.reset();
        data.reset();
        Measure::finalize();
        ViewsTest::TearDown();
    }

    OvnDatasetPtr addSet(const std::string& name, int patches, const std::function<double(int)>& shift)
    {
        auto cgats = boost::make_shared<TCgats>(TCgats::FromText(chartText(patches, shift)));
        auto set = boost::make_shared<OvnDatasetStruct>(-1, cgats, name, "/m", QDateTime(), "", true);
        // EXPECT is used because the ASSERT macros return without a value and so do not compile in
        // a function that returns one. If the profile is not created, the test goes on and the
        // uses of temporaryProfile further down are not protected.
        EXPECT_TRUE(set->createTemporaryProfile());
        data->addDataSet(section, set);
        sets.push_back(set);
        return set;
    }

    // The view loaded on the first set with every set added in order.
    std::unique_ptr<OvMeasurementView> loadedView(bool beforeAndAfter = false)
    {
        auto view = std::make_unique<OvMeasurementView>(data, section, nullptr, beforeAndAfter);
        EXPECT_TRUE(view->loadDataSet(sets.front()->temporaryProfile, layoutPath, section));
        // The position in sets becomes the data set's id, which is what showDataSets takes and
        // shownDataSets returns. Each set is registered with the flag both ways under one name,
        // and the selector must still list it once.
        for (std::size_t i = 0; i < sets.size(); ++i) {
            const std::string profile = sets[i]->temporaryProfile->profileName();
            view->addDataSet(profile, int(i), sets[i]->name, true);
            view->addDataSet(profile, int(i), sets[i]->name, false);
        }
        return view;
    }

    QComboBox* combo(OvMeasurementView& view, const char* name)
    {
        // Returns null when the view has no combo box of that object name, so a renamed widget
        // ends in a null dereference in tests that do not check first.
        return view.findChild<QComboBox*>(QString::fromLatin1(name));
    }

    OvWizardDataPtr data;
    OvnSectionPtr section;
    std::string layoutPath;
    std::vector<OvnDatasetPtr> sets;
};

TEST_F(MeasurementView, RegistersDataSetsOnceByNameAndOffersComparison)
{
    addSet("A", kPatches, [](int) { return 0.0; });
    auto view = loadedView();
    QComboBox* show = combo(*view, "BEFORE AND AFTER COMBOBOX");
    // The check box and a combo box share the object name "COMPARE WITH:", and only the type given
    // to findChild tells them apart.
    auto* check = view->findChild<QCheckBox*>(QStringLiteral("COMPARE WITH:"));
    ASSERT_TRUE(show && check);
    EXPECT_EQ(show->count(), 1);
    // One data set: nothing to compare with.
    EXPECT_FALSE(check->isEnabled());
    // The view is never shown here, so isVisible would be false for every child. isHidden tells
    // whether the widget itself was hidden, and so works without a window.
    EXPECT_TRUE(check->isHidden());

    addSet("B", kPatches, [](int) { return 1.0; });
    const std::string profile = sets[1]->temporaryProfile->profileName();
    // This set was added after the view was loaded, so the view learns of it from these calls. The
    // flags come in the opposite order to loadedView, and the count must again rise by one only.
    view->addDataSet(profile, 1, "B", false);
    view->addDataSet(profile, 1, "B", true);
    EXPECT_EQ(show->count(), 2);
    EXPECT_TRUE(check->isEnabled());
    // Ids 0 and 1 are registered, so an unknown id is refused both as the shown set and as the
    // compared one. A compared id of -1 means no comparison.
    EXPECT_FALSE(view->showDataSets(2, -1));
    EXPECT_FALSE(view->showDataSets(0, 5));
    EXPECT_TRUE(view->showDataSets(0, 1));
    EXPECT_EQ(view->shownDataSets(), std::make_pair(0, 1));
    EXPECT_TRUE(check->isChecked());
    EXPECT_EQ(combo(*view, "COMPARE WITH:")->currentText(), QStringLiteral("B"));
}

// An owner that shows another data set moves the SHOW selector, which tells
// its listeners; the pair shown is the one the owner asked for.
TEST_F(MeasurementView, ShowingAnotherDataSetMovesTheSelectorAndTellsItsListeners)
{
    addSet("A", kPatches, [](int) { return 0.0; });
    addSet("B", kPatches, [](int) { return 1.0; });
    addSet("C", kPatches, [](int) { return 2.0; });
    auto view = loadedView();
    // The first set is shown before the listener is connected, so whatever loading announces stays
    // out of the recorded list.
    ASSERT_TRUE(view->showDataSets(0, -1));
    std::vector<std::pair<int, std::string>> shown;
    auto connection =
        view->shownDataSetChanged.connect([&](int id, std::string name) { shown.emplace_back(id, name); });
    ASSERT_TRUE(view->showDataSets(1, -1));
    EXPECT_EQ(view->shownDataSets(), std::make_pair(1, -1));
    EXPECT_EQ(combo(*view, "BEFORE AND AFTER COMBOBOX")->currentText(), QStringLiteral("B"));
    ASSERT_TRUE(view->showDataSets(2, 0));
    EXPECT_EQ(view->shownDataSets(), std::make_pair(2, 0));
    EXPECT_EQ(combo(*view, "COMPARE WITH:")->currentText(), QStringLiteral("A"));
    // The same data set again changes no selector and tells nobody.
    ASSERT_TRUE(view->showDataSets(2, 0));
    // Three calls lead to two entries. The listener gets the shown set's id and name; the compared
    // set, 0 in the second call, is not passed on.
    const std::vector<std::pair<int, std::string>> expected = {{1, "B"}, {2, "C"}};
    EXPECT_EQ(shown, expected);
    // Locals are destroyed in reverse order, so the view outlives shown. Disconnecting first makes
    // sure the slot cannot write to a vector that is gone.
    connection.disconnect();
}

TEST_F(MeasurementView, StatisticsAndHighlightSetsOfTwentyFivePatches)
{
    addSet("first", kPatches, [](int) { return 0.0; });
    addSet("second", kPatches, differenceOf);
    auto view = loadedView();
    ASSERT_TRUE(view->showDataSets(0, 1));

    // The total is 74: six rounds of 1+2+3+4 give 60, patch 24 adds 1, and the two 9s replace a 4
    // and a 1, adding 13. The average is thus 2.96.
    double total = 0;
    for (int i = 0; i < kPatches; ++i)
        total += differenceOf(i);
    const std::vector<double> stats = view->statistics();
    ASSERT_EQ(stats.size(), 7u);
    // The four solids differ by 2, 3, 4 and 1, which gives 2.5. The greys below are paper, black
    // and the CMY grey with 1, 1 and 2, which gives 1.333.
    const double primaries = (differenceOf(1) + differenceOf(2) + differenceOf(3) + differenceOf(4)) / 4;
    const double greys = (differenceOf(0) + differenceOf(4) + differenceOf(5)) / 3;
    const struct
    {
        const char* name;
        double expected;
    } figures[] = {
        {"average", total / kPatches}, {"maximum", 9.0}, {"best 90 percent", 4.0},       {"primaries", primaries},
        {"primaries hue", 0.0},        {"greys", greys}, {"substrate", differenceOf(0)},
    };
    // The order of the table is the order of the statistics vector. The best 90 percent is the
    // largest difference left once the worst tenth is dropped: without the two 9s it is 4. The hue
    // figure is 0 because a* and b* are 0 in both charts.
    for (std::size_t i = 0; i < 7; ++i)
        EXPECT_NEAR(stats[i], figures[i].expected, 1e-3) << figures[i].name;

    // With an average of 2.96 these are the patches that differ by 3, 4 or 9: those whose number
    // leaves 2 or 3 when divided by 4, and patch 12.
    std::set<unsigned> aboveAverage;
    for (int i = 0; i < kPatches; ++i)
        if (differenceOf(i) >= total / kPatches)
            aboveAverage.insert(unsigned(i));
    std::set<unsigned> all;
    for (unsigned i = 0; i < kPatches; ++i)
        all.insert(i);
    // The keys are the entries of the highlight selector. Entry 2 holds both patches of the worst
    // tenth, while entry 6, the maximum, holds just the first of the tied pair.
    const std::map<int, std::set<unsigned>> expected = {
        {0, all}, {1, aboveAverage}, {2, {7, 12}}, {3, {0}}, {4, {1, 2, 3, 4}}, {5, {0, 4, 5}}, {6, {7}},
    };
    EXPECT_EQ(view->highlightSets(), expected);
    QComboBox* highlight = combo(*view, "HIGHLIGHT COMBOBOX");
    for (int i = 0; i < 7; ++i)
        EXPECT_TRUE(isComboItemEnabled(highlight, i)) << i;

    // Choosing an entry highlights its patches in the chart.
    EXPECT_TRUE(view->setHighlightIndex(6));
    EXPECT_EQ(view->measureView()->highlightedPatches(), (std::set<unsigned>{7}));
}

TEST_F(MeasurementView, WithoutComparisonOnlyPatchClassesCanBeHighlighted)
{
    addSet("first", kPatches, [](int) { return 0.0; });
    addSet("same", kPatches, [](int) { return 0.0; });
    auto view = loadedView();
    QComboBox* highlight = combo(*view, "HIGHLIGHT COMBOBOX");
    const struct
    {
        int compared;
        std::array<bool, 7> enabled;
    } cases[] = {
        {-1, {true, false, false, true, true, true, false}},
        // Identical data: every delta E is 0.
        {1, {true, false, false, true, true, true, false}},
    };
    // Entries 1, 2 and 6 are picked by delta E and have nothing to show when no set is compared or
    // all differences are 0. Entries 3 to 5 follow from the device values alone and stay enabled.
    for (const auto& c : cases) {
        ASSERT_TRUE(view->showDataSets(0, c.compared));
        for (int i = 0; i < 7; ++i)
            EXPECT_EQ(isComboItemEnabled(highlight, i), c.enabled[size_t(i)]) << c.compared << " entry " << i;
    }
    EXPECT_TRUE(view->statistics().size() == 7 && view->statistics()[0] == 0.0);
    // An empty set falls back to "NONE".
    highlight->setCurrentIndex(3);
    // Entry 3 was selected just before so that the fall back to 0 is a visible change. Entry 2 is
    // empty here because the two data sets are identical.
    view->applyHighlight(2);
    EXPECT_EQ(highlight->currentIndex(), 0);
}

TEST_F(MeasurementView, GreyPatchesDependOnTheSectionKind)
{
    addSet("first", kPatches, [](int) { return 0.0; });
    addSet("second", kPatches, differenceOf);
    // The same patches as an extra-ink section: only the black solid is grey.
    section = boost::make_shared<OvnSectionStruct>(data.get(), inkModelsOfInkSet(3).back(), SectionOrange);
    // addSet put the sets under the CMYK section. They have to be added to the new one as well,
    // because loadedView works with whatever section now points to.
    for (const auto& set : sets)
        data->addDataSet(section, set);
    auto view = loadedView();
    ASSERT_TRUE(view->showDataSets(0, 1));
    // In the CMYK section this entry is {0, 4, 5}. Here paper and the CMY grey drop out, yet paper
    // is still found as the substrate below.
    EXPECT_EQ(view->highlightSets().at(5), (std::set<unsigned>{4}));
    EXPECT_EQ(view->highlightSets().at(3), (std::set<unsigned>{0}));
}

TEST_F(MeasurementView, PatchesMissingFromTheComparedSetDoNotEnterTheFigures)
{
    addSet("first", kPatches, [](int) { return 0.0; });
    // The second chart ends after 20 patches.
    addSet("short", 20, [](int) { return 2.0; });
    auto view = loadedView();
    ASSERT_TRUE(view->showDataSets(0, 1));
    // The average runs over the 20 patches both charts have. Counting the five missing ones as 0
    // would give 40 / 25 = 1.6 instead of 2.
    EXPECT_NEAR(view->statistics()[0], 2.0, 1e-3);
    EXPECT_NEAR(view->statistics()[1], 2.0, 1e-3);
}

TEST_F(MeasurementView, BeforeAndAfterComparesTheFirstTwoWhateverIsShown)
{
    addSet("before", kPatches, [](int) { return 0.0; });
    addSet("after", kPatches, [](int) { return 3.0; });
    auto view = loadedView(true);
    QComboBox* show = combo(*view, "BEFORE AND AFTER COMBOBOX");
    // Two data sets give three entries, since the combined one comes first. An entry's index is
    // therefore the data set's id plus one.
    ASSERT_EQ(show->count(), 3);
    EXPECT_EQ(show->itemText(0), QStringLiteral("BEFORE AND AFTER"));
    EXPECT_EQ(show->itemText(1), QStringLiteral("before"));
    EXPECT_EQ(show->itemText(2), QStringLiteral("after"));

    std::vector<std::pair<int, std::string>> shown;
    auto connection =
        view->shownDataSetChanged.connect([&](int id, std::string name) { shown.emplace_back(id, name); });
    const struct
    {
        int index;
        std::pair<int, int> pair;
    } cases[] = {{1, {0, -1}}, {2, {1, -1}}, {0, {0, 1}}};
    // The combined entry is tried last, so that each step changes the selection and is announced.
    // The average stays 3 even when one set is shown alone, where the other mode would have no
    // comparison to compute.
    for (const auto& c : cases) {
        EXPECT_TRUE(view->setBeforeAndAfterIndex(c.index));
        view->computeStatistics();
        EXPECT_EQ(view->shownDataSets(), c.pair) << c.index;
        ASSERT_EQ(view->statistics().size(), 7u);
        EXPECT_NEAR(view->statistics()[0], 3.0, 1e-3) << c.index;
    }
    ASSERT_EQ(shown.size(), 3u);
    EXPECT_EQ(shown[1], std::make_pair(1, std::string("after")));
    // The combined entry reports the first set's id with its own caption in place of a data set
    // name, so a listener cannot tell it from entry 1 by id alone.
    EXPECT_EQ(shown[2], std::make_pair(0, std::string("BEFORE AND AFTER")));
}

TEST_F(MeasurementView, RepairIsRequestedWithTheShownPatchAndIds)
{
    addSet("first", kPatches, [](int) { return 0.0; });
    addSet("second", kPatches, differenceOf);
    auto view = loadedView();
    std::vector<std::tuple<int, std::vector<double>, int>> requests;
    auto connection = view->repairRequested.connect(
        [&](int shown, std::vector<double> device, int compared) { requests.emplace_back(shown, device, compared); });
    auto* button = view->findChild<QPushButton*>(QStringLiteral("REPAIR SELECTED PATCH"));
    ASSERT_TRUE(button);

    ASSERT_TRUE(view->showDataSets(0, 1));
    view->measureView()->selectSample(5, false, true);
    EXPECT_FALSE(button->isEnabled());
    // The slot is called directly because a click on a disabled button does nothing. This shows
    // that the slot itself also refuses while two sets are compared.
    view->onRepairClicked();
    EXPECT_TRUE(requests.empty());

    view->setRepairWhileComparing(true);
    view->onRepairClicked();
    ASSERT_EQ(requests.size(), 1u);
    // The request carries the shown id, the device values of patch 5 in percent and the compared
    // id.
    EXPECT_EQ(requests.back(), std::make_tuple(0, std::vector<double>{50, 50, 50, 0}, 1));

    ASSERT_TRUE(view->showDataSets(1, -1));
    EXPECT_TRUE(button->isEnabled());
    view->measureView()->selectSample(1, false, true);
    // With a single set shown the button is enabled, so a real click goes through, and -1 takes
    // the place of the compared id.
    button->click();
    ASSERT_EQ(requests.size(), 2u);
    EXPECT_EQ(requests.back(), std::make_tuple(1, std::vector<double>{100, 0, 0, 0}, -1));

    view->setRepairEnabled(false);
    EXPECT_TRUE(button->isHidden());
}

TEST_F(MeasurementView, LayoutViewPagesTheChartAndFollowsTheSelectedPatch)
{
    addSet("first", kPatches, [](int) { return 0.0; });
    auto view = loadedView();
    auto* pageBox = view->findChild<QSpinBox*>(QStringLiteral("PAGE SPINBOX"));
    ASSERT_TRUE(pageBox);
    EXPECT_TRUE(pageBox->isHidden());
    // Patch 23 lies on the third page of ten, which holds patches 20 to 24. Selecting it before
    // the switch shows that the layout view opens on the page of the current selection.
    view->measureView()->selectSample(23, false, true);
    ASSERT_TRUE(view->setViewType(1));
    EXPECT_FALSE(pageBox->isHidden());
    EXPECT_EQ(pageBox->maximum(), 3);
    // The spin box counts pages from 1 and the view's page() from 0, hence 3 here and 2 below.
    // nrSamples still covers the whole chart, not the page on display.
    EXPECT_EQ(pageBox->value(), 3);
    EXPECT_EQ(view->measureView()->page(), 2);
    EXPECT_EQ(view->measureView()->model()->nrSamples(), kPatches);
    ASSERT_TRUE(view->setViewType(0));
    EXPECT_TRUE(pageBox->isHidden());
}

TEST_F(MeasurementView, LoadFailsForAProfileWithoutMeasurementData)
{
    OvMeasurementView view(data, section, nullptr, false);
    // A null profile must be turned down with false. The second call has a good profile and fails
    // because its layout file does not exist.
    EXPECT_FALSE(view.loadDataSet(boost::shared_ptr<ProfileModel>(), layoutPath, section));
    addSet("first", kPatches, [](int) { return 0.0; });
    EXPECT_FALSE(view.loadDataSet(sets.front()->temporaryProfile, (m_dir / "missing.it8").string(), section));
}

TEST_F(MeasurementView, ProfilesKeepTheirChartForTheDisplayAndTheEditor)
{
    addSet("first", kPatches, [](int) { return 1.0; });
    const std::string profile = sets.front()->temporaryProfile->profileName();

    // The profile's own patches in data order, Lab as measured.
    const auto own = Measure::Model::newFromProfile(profile);
    ASSERT_TRUE(own);
    ASSERT_EQ(own->nrSamples(), kPatches);
    // The chart was shifted by 1, so patch 3 has 40 + 3 + 1 = 44.
    EXPECT_DOUBLE_EQ(own->sample(3)->measurement(1)->measurement()[0], 44.0);
    // The encoding is inverted and scaled to 0 to 1: full cyan becomes 0 and the inks not printed
    // become 1.
    EXPECT_EQ(own->sample(1)->deviceCoordinatesCMSEncoded(), (std::vector<double>{0.0, 1.0, 1.0, 1.0}));
    EXPECT_EQ(own->sampleNr(own->sample(7)), 7u);
    EXPECT_EQ(own->sampleNr(nullptr), Measure::Sample::sInvalidNr);
    EXPECT_FALSE(Measure::Model::newFromProfile("no such profile"));

    // The layout filled from the profile by device values.
    const auto layout = Measure::Model::newFromLayout(layoutPath, profile);
    ASSERT_FALSE(layout->loadError());
    EXPECT_EQ(layout->nrPages(2), 3);
    // The layout file itself has 60 for patch 20. Reading 61 proves that the value came from the
    // profile, which was matched to the layout by device values.
    EXPECT_DOUBLE_EQ(layout->sample(20)->measurement(2)->measurement()[0], 61.0);
    EXPECT_TRUE(Measure::Model::newFromLayout(layoutPath, "")->sample(20)->measurement(2)->empty());

    // The editor opens the same data, whole or for a layout's patches.
    TProcEditor editor(profile, colorLibrary());
    ASSERT_EQ(editor.GetOpenResult(), 0);
    // A null chart asks for all patches; a chart passed in picks the patches whose device values
    // it lists, three in the case below.
    const auto all = editor.GetCgats(nullptr);
    ASSERT_TRUE(all);
    EXPECT_EQ(all->GetNrSamples(0), kPatches);
    const TCgats part = TCgats::FromText(chartText(3, [](int) { return 0.0; }));
    const auto picked = editor.GetCgats(&part);
    ASSERT_TRUE(picked);
    EXPECT_EQ(picked->GetNrSamples(0), 3);
    std::string moved = chartText(1, [](int) { return 0.0; });
    // The replacement keeps the sample number and changes cyan from 0 to 3. No patch of the
    // profile has 3 0 0 0, so the editor must return nothing even though sample 1 exists.
    moved.replace(moved.find("1 0 0 0 0 "), 10, "1 3 0 0 0 ");
    const TCgats unknown = TCgats::FromText(moved);
    EXPECT_FALSE(editor.GetCgats(&unknown));
}

class MeasurementZoom : public MeasurementView
{
protected:
    // Returns a reference into the settings kept by data, so a test can preset them before a view
    // is built and read back what the view stored.
    OvMeasurementViewGUISettings& settings() { return *data->measurementViewSettings(); }
};

TEST_F(MeasurementZoom, StepsThroughTheNineScalingsAndStoresThem)
{
    OvMeasurementView view(data, section, nullptr, false);
    // A start between two steps, such as 0.3 or 1.2, moves to the nearest step in the direction
    // asked for. At either end, 4.0 and 0.25, the scaling stays put and nothing is stored.
    const struct
    {
        double start;
        bool in;
        double expected;
        double stored;
    } cases[] = {
        {0.3, true, 0.3333, 0.3333}, {0.3333, true, 0.5, 0.5},  {1.2, false, 1.0, 1.0},
        {4.0, true, 4.0, -1.0},      {0.25, false, 0.25, -1.0}, {1.0, false, 0.6667, 0.6667},
    };
    for (const auto& c : cases) {
        // Reset for each row, so a stored value can only come from this step. -1 stands for no
        // stored scaling.
        settings().sectionScaling = -1.0;
        view.measureView()->setScaling(c.start);
        c.in ? view.zoomIn() : view.zoomOut();
        EXPECT_DOUBLE_EQ(view.measureView()->scaling(), c.expected) << c.start;
        EXPECT_DOUBLE_EQ(settings().sectionScaling, c.stored) << c.start;
        EXPECT_DOUBLE_EQ(settings().layoutScaling, -1.0);
    }
}

TEST_F(MeasurementZoom, FitForgetsTheScalingAndTheLayoutPositions)
{
    OvMeasurementView view(data, section, nullptr, false);
    // The values are, in order, the section and layout scalings, then the horizontal and vertical
    // scroll of the section and of the layout.
    settings() = {2.0, 3.0, 10, 20, 30, 40};
    view.zoomToFit();
    EXPECT_EQ(view.measureView()->scalingMode(), 1);
    // Fitting drops the scaling of the view on display and keeps the other one, but it is the
    // layout's scroll positions that are forgotten, not the section's.
    EXPECT_DOUBLE_EQ(settings().sectionScaling, -1.0);
    EXPECT_DOUBLE_EQ(settings().layoutScaling, 3.0);
    EXPECT_EQ(settings().sectionHorizontalScroll, 10);
    EXPECT_EQ(settings().sectionVerticalScroll, 20);
    EXPECT_EQ(settings().layoutHorizontalScroll, -1);
    EXPECT_EQ(settings().layoutVerticalScroll, -1);

    // With no VIEW entry selected nothing is stored.
    combo(view, "VIEW COMBOBOX")->setCurrentIndex(-1);
    settings() = {2.0, 3.0, 10, 20, 30, 40};
    view.zoomToFit();
    view.measureView()->setScaling(1.0);
    view.zoomIn();
    // Zooming itself still works without a VIEW entry; only the storing is left out, so the
    // section scaling below stays at 2.0.
    EXPECT_DOUBLE_EQ(view.measureView()->scaling(), 1.5);
    EXPECT_DOUBLE_EQ(settings().sectionScaling, 2.0);
    EXPECT_EQ(settings().layoutHorizontalScroll, 30);
}

TEST_F(MeasurementZoom, ANewViewOpensAtTheStoredScalingAndKeepsItsScrollPosition)
{
    addSet("first", kPatches, [](int) { return 0.0; });
    settings() = {4.0, -1.0, 15, 25, -1, -1};
    auto view = loadedView();
    // A small window at scaling 4 makes the chart overflow. It has to be shown and its events
    // processed before the scroll bars have a range to test.
    view->resize(300, 300);
    view->show();
    QApplication::processEvents();
    view->restoreZoom();
    EXPECT_DOUBLE_EQ(view->measureView()->scaling(), 4.0);
    QScrollBar* vertical = view->measureView()->verticalScrollBar();
    // A scroll bar limits its value to its maximum, so with a shorter range the stored position 25
    // could not be reached and the checks below would mean nothing.
    ASSERT_GT(vertical->maximum(), 25);
    // Any change other than a released drag goes back to the stored place.
    vertical->setValue(5);
    EXPECT_EQ(vertical->value(), 25);
    // A released drag is stored.
    Q_EMIT vertical->sliderReleased();
    // Emitting sliderReleased stands in for the end of a drag. The next change of value is then
    // accepted and replaces the stored 25 with 7.
    vertical->setValue(7);
    EXPECT_EQ(vertical->value(), 7);
    EXPECT_EQ(settings().sectionVerticalScroll, 7);

    // Without a stored position the bar moves freely.
    settings().sectionHorizontalScroll = -1;
    QScrollBar* horizontal = view->measureView()->horizontalScrollBar();
    // Whether the chart also overflows sideways depends on its width, so the check is skipped when
    // the bar cannot reach 3.
    if (horizontal->maximum() > 3) {
        horizontal->setValue(3);
        EXPECT_EQ(horizontal->value(), 3);
    }
}

} // namespace
