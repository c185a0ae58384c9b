// The curves, ink limitations and layouts collections of the root over the
// curve store, the ink-limit sets and the layouts of the test's settings.
#include "ColourSettingsFixture.h"

#include "Models/ColorObjectDatabaseModel.h"
#include "Models/CurvesModel.h"
#include "Models/InkLimitationsModel.h"
#include "Models/LayoutsModel.h"
#include "Models/SectionLists.h"

#include "AppServices/ProcessHandles.h"
#include "AppServices/Progress.h"

#include "Imported/HueInkCapShared/InkLimitSets.h"
#include "Imported/HueMeasureShared/Layouts.h"
#include "Imported/HueMeasureShared/MeasureLibrary.h"
#include "Imported/ToneCurveShared/ToneCurve.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>

namespace fs = std::filesystem;
using namespace ModelsTest;

namespace {

// Walks the children by index and takes the names from their keys, so a comparison with a literal
// list checks count and order along with the names. An empty collection gives an empty vector.
template <class Collection>
std::vector<std::string> namesOf(Collection& c)
{
    std::vector<std::string> names;
    for (int i = 0; i < c.numChildren(); ++i)
        names.push_back(c.child(i)->key().name());
    return names;
}

// Builds the root over real stores in the test's directory. The tests write their first files
// after SetUp() and before they ask the root for a collection; findCurve(), for one, does not pick
// up a file that appears later.
class CollectionsTest : public ColourSettingsTest
{
protected:
    void SetUp() override
    {
        // The base goes first because m_dir and m_library are used right below. The curve and
        // measurement libraries are opened before the root is created over them.
        ColourSettingsTest::SetUp();
        curveLibraryHandle() = CCurveInitByRootDir((m_dir / "dgc").c_str());
        ASSERT_NE(curveLibraryHandle(), nullptr);
        ASSERT_EQ(TCMS_MeasureInit(m_library), 0);
        fs::create_directories(m_dir / "cms" / "layouts");
        fs::create_directories(m_dir / "cms" / "inklimit");
        ASSERT_TRUE(createColorObjectDatabaseModel(true));
        root = colorObjectDatabaseModel();
    }
    void TearDown() override
    {
        // The fixture's own reference is dropped first, so that it cannot keep the root alive past
        // the release. The root goes while the libraries it was built over are still open.
        root.reset();
        releaseColorObjectDatabaseModel();
        TCMS_MeasureEnd();
        // std::exchange clears the shared handle before CCurveExit() runs, so the closed library
        // is not left behind in it for the next test.
        CCurveExit(std::exchange(curveLibraryHandle(), nullptr));
        ColourSettingsTest::TearDown();
    }
    void writeCurve(const std::string& file)
    {
        // The temporary stream closes at the end of the statement, so the file is complete on disk
        // when the helper returns.
        std::ofstream(m_dir / "dgc" / file)
            << "#RDB 1\n[_internal_]\ntype = dgc\n[curve]\npoints = 0:0 50:60 100:100\n";
    }
    // A layout needs two files with the same stem: the settings and the chart. copy_file() throws
    // when its target exists, so a name can be added once per test.
    void addLayout(const std::string& name, const std::string& settings)
    {
        std::ofstream(m_dir / "cms" / "layouts" / (name + ".layout")) << settings;
        fs::copy_file(fs::path(ZQ_TEST_DATA_DIR) / "chart-twopages.it8", m_dir / "cms" / "layouts" / (name + ".it8"));
    }
    void addSet(const std::string& name, const std::string& text)
    {
        // The library names the file, so the test does not depend on where or under which
        // extension the sets are kept.
        std::ofstream(TCMSIL_InkLimitFile(m_library, name.c_str())) << text;
    }

    ColorObjectDatabaseModelPtr root;
};

} // namespace

TEST_F(CollectionsTest, CurvesStartWithTheLinearCurveAndFollowTheStore)
{
    writeCurve("press.dgc");
    writeCurve("proof.dgc.dgc");
    // Has no ".dgc" ending and must not show up among the curves.
    writeCurve("notes.txt");
    CurvesModel& curves = *root->curves();
    EXPECT_EQ(curves.name(), "");
    EXPECT_EQ(curves.iconPath(), ":/SmallCurvesIcon.png");
    // Cut at the last ".dgc" only.
    EXPECT_EQ(namesOf(curves), (std::vector<std::string>{"", "press", "proof.dgc"}));
    // Index 0 is the linear curve under the empty name, so the stored curves start at index 1.
    EXPECT_EQ(curves.curve(0), linearCurve());
    EXPECT_EQ(curves.findCurve(""), linearCurve());
    // Curve names are found regardless of case, and the lookup returns the very model the
    // collection holds.
    EXPECT_EQ(curves.findCurve("PRESS"), curves.curve(1));
    EXPECT_EQ(findCurve("press"), curves.curve(1)); // the models reach the collection

    writeCurve("late.dgc");
    // A lookup does not load: the new file is noticed and logged, but the result stays null until
    // refreshCurve() adds the curve.
    EXPECT_FALSE(curves.findCurve("late"));
    EXPECT_TRUE(logged("Failed to find curve which exists: late"));
    const CurveModelPtr late = curves.refreshCurve("late");
    ASSERT_TRUE(late);
    // A second refresh must hand back the same model, since others may hold pointers to it.
    EXPECT_EQ(curves.refreshCurve("late"), late);
    EXPECT_EQ(curves.findCurve("Late"), late);

    // A reload keeps the models; a removed curve leaves the collection.
    const CurveModelPtr press = curves.curve(1);
    curves.loadChildren(true, nullptr, nullptr);
    EXPECT_EQ(curves.findCurve("press"), press);
    // The curve models refresh a deleted curve through the installed collection.
    fs::remove(m_dir / "dgc" / "late.dgc");
    ASSERT_TRUE(curveCollection());
    // Refreshing a name whose file is gone takes the model out of the collection. The calls below
    // show that repeating this, or refreshing a name that never had a file, gives null.
    curveCollection()->refreshCurve("late");
    EXPECT_FALSE(curves.findCurve("late"));
    EXPECT_FALSE(curves.refreshCurve("late"));
    EXPECT_FALSE(curves.refreshCurve("never"));

    // Owned, reachable by key, but no child of the root.
    const auto found = root->findColorObject(makeCurveKey("press"));
    EXPECT_EQ(found.first, press);
    // The second value is the position in the collection: "press" comes after the linear curve at
    // 0.
    EXPECT_EQ(found.second, 1);
    const auto& children = root->children();
    EXPECT_EQ(std::find(children.begin(), children.end(), root->curves()), children.end());
}

TEST_F(CollectionsTest, CurvesSectionListHasRecentlyUsedAndAllCurves)
{
    writeCurve("press.dgc");
    // An empty title gives the second section its default heading "ALL"; the title passed further
    // down replaces it.
    const auto list = makeCurvesSectionList(ColorObjectFilter(), "");
    EXPECT_EQ(list->name(), "DOT GAIN CURVES");
    ASSERT_EQ(list->numChildren(), 2);
    EXPECT_EQ(list->child(0)->name(), "RECENTLY USED");
    EXPECT_EQ(list->child(1)->name(), "ALL");
    const auto all = boost::dynamic_pointer_cast<ColorObjectWithChildrenModel>(list->child(1));
    ASSERT_TRUE(all);
    // The linear curve and "press": the empty filter lets both through.
    EXPECT_EQ(all->numChildren(), 2);
    const auto own =
        makeCurvesSectionList([](const ColorObjectModelPtr& m) { return m && !m->name().empty(); }, "EVERY CURVE");
    EXPECT_EQ(own->child(1)->name(), "EVERY CURVE");
}

TEST_F(CollectionsTest, InkLimitationsAreListedFoundRefreshedAndGroupedByInkSet)
{
    addSet("Press 300", "inkset = 0\ntotal = 300\n");
    addSet("Wide 280", "inkset = 2\ntotal = 280\n");
    InkLimitationsModel& sets = *root->inkLimitations();
    EXPECT_EQ(sets.name(), "INK LIMITATIONS");
    EXPECT_EQ(sets.iconPath(), ":/SmallInkLimitationSetIcon.png");
    EXPECT_EQ(namesOf(sets), (std::vector<std::string>{"Press 300", "Wide 280"}));
    // As with curves, the case of the name does not matter here.
    const InkLimitationModelPtr press = sets.findInkLimitation("press 300");
    ASSERT_TRUE(press);
    EXPECT_EQ(findInkLimitation("Press 300"), press);
    EXPECT_EQ(root->findColorObject(inkLimitationKey("Wide 280")).second, 1);

    addSet("New 250", "inkset = 0\ntotal = 250\n");
    // The refresh adds the new set, so the count goes from 2 to 3. Once the file is removed, the
    // same call returns null and the count falls back to 2.
    const InkLimitationModelPtr added = sets.refreshInkLimitation("New 250");
    ASSERT_TRUE(added);
    EXPECT_EQ(sets.numInkLimitations(), 3);
    EXPECT_EQ(sets.refreshInkLimitation("New 250"), added);
    fs::remove(TCMSIL_InkLimitFile(m_library, "New 250"));
    EXPECT_FALSE(sets.refreshInkLimitation("New 250"));
    EXPECT_EQ(sets.numInkLimitations(), 2);
    sets.loadChildren(true, nullptr, nullptr);
    EXPECT_EQ(sets.findInkLimitation("Press 300"), press);

    // clang-format off
    const struct { int inkSet; bool containing; std::vector<std::string> names; } cases[] = {
        {0, false, {"Press 300"}}, {0, true, {"Press 300", "Wide 280"}},
        {2, false, {"Wide 280"}},  {2, true, {"Wide 280"}},
    };
    // clang-format on
    for (const auto& c : cases) {
        // With containing set, a group also takes the sets whose ink set includes the one asked
        // for. Ink set 2 includes 0, so asking for 0 yields "Wide 280" as well; 0 does not include
        // 2, so asking for 2 yields "Wide 280" alone.
        const auto group = makeInkLimitationsWithInkSetGroup(c.inkSet, c.containing);
        EXPECT_EQ(namesOf(*group), c.names) << c.inkSet << c.containing;
        // The placeholder for the ink set must have been filled in.
        EXPECT_EQ(group->name().find("%1"), std::string::npos);
        EXPECT_NE(group->name().find("INK LIMITATIONS"), std::string::npos);
    }
}

TEST_F(CollectionsTest, LayoutsOfBothInstrumentsWithoutTheRetiredOnes)
{
    addLayout("Beta", std::string("spectro = ") + HueMeasure::gGretagNameIO + "\n");
    addLayout("Alpha", std::string("spectro = ") + HueMeasure::gGretagNameI1 + "\n");
    // This layout and the next name a supported instrument, so it is their names that keep them
    // out. "Other Instrument" is left out for its instrument.
    addLayout("Octavane Layout (legacy)", std::string("spectro = ") + HueMeasure::gGretagNameI1 + "\n");
    addLayout("ECI 2002, Classic layout (patch measurement only)",
              std::string("spectro = ") + HueMeasure::gGretagNameIO + "\n");
    addLayout("Other Instrument", "spectro = DTP41\n");
    LayoutsModel& layouts = *root->layouts();
    EXPECT_EQ(layouts.name(), "");
    EXPECT_EQ(layouts.iconPath(), ":/SmallOverprintChartIcon.png");
    Progress progress;
    layouts.loadChildren(true, &progress, nullptr);
    // The load must bring the progress to exactly 100, also with layouts that are skipped.
    EXPECT_EQ(progress.value(), 100.0);
    EXPECT_EQ(namesOf(layouts), (std::vector<std::string>{"Alpha", "Beta"}));
    EXPECT_EQ(layouts.layout(0)->numPages(), 2);
    // Found exactly; a forced reload lists each layout once, same models.
    const LayoutModelPtr alpha = layouts.findLayout("Alpha");
    // Unlike curves and ink limitations, layouts are looked up with case.
    EXPECT_FALSE(layouts.findLayout("alpha"));
    layouts.loadChildren(true, nullptr, nullptr);
    EXPECT_EQ(namesOf(layouts), (std::vector<std::string>{"Alpha", "Beta"}));
    EXPECT_EQ(layouts.findLayout("Alpha"), alpha);
    EXPECT_EQ(findLayout("Alpha"), alpha);

    addLayout("Gamma", std::string("spectro = ") + HueMeasure::gGretagNameI1 + "\n");
    const LayoutModelPtr gamma = layouts.refreshLayout("Gamma");
    ASSERT_TRUE(gamma);
    EXPECT_EQ(layouts.refreshLayout("Gamma"), gamma);
    const auto found = root->findColorObject(layoutKey("Gamma"));
    EXPECT_EQ(found.first, gamma);
    EXPECT_EQ(found.second, 2);
    // Just the settings file goes and the chart stays behind; that is enough for the refresh to
    // drop the layout.
    fs::remove(m_dir / "cms" / "layouts" / "Gamma.layout");
    EXPECT_FALSE(layouts.refreshLayout("Gamma"));
    EXPECT_EQ(layouts.numLayouts(), 2);
}
