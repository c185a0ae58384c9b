// Chart layout models over layouts of the measurement library whose chart
// reference files come from the chart generator.
#include "Models/LayoutModel.h"

#include "ColourSettingsFixture.h"

#include "Imported/HueChartShared/ChartObject.h"
#include "Imported/HueMeasureShared/Layouts.h"
#include "Imported/HueMeasureShared/MeasureLibrary.h"

#include <gtest/gtest.h>

#include <fstream>

namespace fs = std::filesystem;

namespace {

class Layouts : public LayoutCollection
{
public:
    LayoutModelPtr findLayout(const std::string& name) override
    {
        for (const auto& l : models)
            if (l->layoutName() == name)
                return l;
        return LayoutModelPtr();
    }
    void refreshLayout(const std::string& name) override { refreshed.push_back(name); }
    std::vector<LayoutModelPtr> models;
    std::vector<std::string> refreshed;
};

class LayoutModelTest : public ModelsTest::ColourSettingsTest
{
protected:
    void SetUp() override
    {
        ModelsTest::ColourSettingsTest::SetUp();
        ASSERT_EQ(TCMS_MeasureInit(m_library), 0);
        m_folder = m_dir / "cms" / "layouts";
        fs::create_directories(m_folder);
        setLayoutCollection(&m_collection);
        TCMS_LayoutClearCallJournal();
    }
    void TearDown() override
    {
        setLayoutCollection(nullptr);
        LayoutModel::setChartGenerator(LayoutModel::ChartGenerator());
        TCMS_LayoutFailCall("TCMS_LayoutGetNrPages", 0);
        m_collection.models.clear();
        TCMS_MeasureEnd();
        ModelsTest::ColourSettingsTest::TearDown();
    }
    void addLayout(const std::string& name, const std::string& settings, const std::string& chart)
    {
        std::ofstream(m_folder / (name + ".layout")) << settings;
        if (!chart.empty())
            fs::copy_file(fs::path(ZQ_TEST_DATA_DIR) / chart, m_folder / (name + ".it8"));
    }
    int calls(const std::string& function) const
    {
        int n = 0;
        for (const auto& line : TCMS_LayoutCallJournal())
            n += line.rfind(function + " ", 0) == 0;
        return n;
    }

    fs::path m_folder;
    Layouts m_collection;
};

TEST_F(LayoutModelTest, ListsPagesAndPatchesFromTheGeneratedChart)
{
    addLayout("two", "gui = Two Pages\ninks = 4\ninkset = 0\nspectro = DTP41\nhighres = 1\n", "chart-twopages.it8");
    addLayout("plain", "readonly = 1\n", "chart-plain.it8");
    // clang-format off
    struct Case { const char* name; int pages, patches; std::vector<std::pair<int, int>> rowsColumns; };
    const Case cases[] = {
        {"two",   2, 10, {{2, 3}, {2, 3}, {0, 0}}},
        {"plain", 1,  4, {{2, 2}, {0, 0}}},
    };
    // clang-format on
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        LayoutModelPtr layout = createLayoutModel(c.name, false);
        EXPECT_TRUE(layout->exists());
        EXPECT_EQ(layout->numPages(), c.pages);
        EXPECT_EQ(layout->numPatches(), c.patches);
        for (size_t page = 0; page < c.rowsColumns.size(); ++page) {
            EXPECT_EQ(layout->numRows(static_cast<int>(page)), c.rowsColumns[page].first) << page;
            EXPECT_EQ(layout->numColumns(static_cast<int>(page)), c.rowsColumns[page].second) << page;
        }
        EXPECT_EQ(layout->numRows(-1), 0);
    }
    LayoutModelPtr two = createLayoutModel("two", false);
    EXPECT_EQ(two->name(), "Two Pages");
    EXPECT_EQ(two->typeName(), "OVERPRINT CHART");
    EXPECT_EQ(two->iconPath(), ":/SmallOverprintChartIcon.png");
    EXPECT_TRUE(two->isLayout());
    EXPECT_EQ(two->numInks(), 4);
    EXPECT_EQ(two->inkSet(), 0);
    EXPECT_EQ(two->spectrophotometer(), "DTP41");
    EXPECT_EQ(two->spectrophotometerText(), "DTP41");
    EXPECT_TRUE(two->isHighResolution());
    EXPECT_FALSE(two->isWriteProtected());
    EXPECT_TRUE(two->isComplete());
    LayoutModelPtr plain = createLayoutModel("plain", false);
    EXPECT_EQ(plain->name(), "plain");
    EXPECT_TRUE(plain->isWriteProtected());
    EXPECT_FALSE(plain->isComplete());
    EXPECT_EQ(plain->spectrophotometer(), "");
}

TEST_F(LayoutModelTest, AbsentLayoutAnswersEmptyValuesWithoutAskingTheLibrary)
{
    LayoutModelPtr none = createLayoutModel("none", false);
    TCMS_LayoutClearCallJournal();
    EXPECT_FALSE(none->exists());
    EXPECT_EQ(none->numInks(), 0);
    EXPECT_EQ(none->numPages(), 0);
    EXPECT_EQ(none->numPatches(), 0);
    EXPECT_EQ(none->numRows(0), 0);
    EXPECT_EQ(none->numColumns(0), 0);
    EXPECT_EQ(none->spectrophotometer(), "");
    EXPECT_EQ(none->chartDimensions(), std::make_pair(-1, -1));
    EXPECT_EQ(none->inkSet(), -1);
    EXPECT_FALSE(none->isHighResolution());
    EXPECT_FALSE(none->chartIsGenerated());
    EXPECT_TRUE(none->pdfFileNames().empty());
    none->setPdfFileNames("/tmp", {"a.pdf"});
    none->clearPdfFileNames();
    EXPECT_TRUE(TCMS_LayoutCallJournal().empty());
}

TEST_F(LayoutModelTest, PageCountIsAskedOnceAndAFailureLogsOnce)
{
    addLayout("two", "", "chart-twopages.it8");
    LayoutModelPtr layout = createLayoutModel("two", false);
    EXPECT_EQ(layout->numPages(), 2);
    EXPECT_EQ(layout->numPages(), 2);
    EXPECT_EQ(calls("TCMS_LayoutGetNrPages"), 1);

    TCMS_LayoutFailCall("TCMS_LayoutGetNrPages", 1);
    LayoutModelPtr failing = createLayoutModel("two", false);
    EXPECT_EQ(failing->numPages(), 0);
    EXPECT_EQ(failing->numPages(), 0);
    EXPECT_EQ(calls("TCMS_LayoutGetNrPages"), 2);
    EXPECT_TRUE(logged("Could not get number of pages in layout: two"));

    addLayout("nochart", "", "");
    EXPECT_EQ(createLayoutModel("nochart", false)->numPatches(), 0);
    EXPECT_TRUE(logged("Could not get number of patches in layout: nochart"));
}

TEST_F(LayoutModelTest, FixedChartsReadTheirDimensionsEveryTime)
{
    addLayout("fixed", "readonly = 1\n", "chart-twopages.it8");
    LayoutModelPtr layout = createLayoutModel("fixed", false);
    EXPECT_FALSE(layout->chartIsGenerated());
    EXPECT_EQ(layout->chartDimensions(), std::make_pair(210, 55));
    EXPECT_EQ(layout->chartDimensions(), std::make_pair(210, 55));
    EXPECT_EQ(calls("TCMS_LayoutGetDimensions"), 2);
    fs::remove(m_folder / "fixed.it8");
    EXPECT_EQ(layout->chartDimensions(), std::make_pair(210, 55)); // the previous values stay
    EXPECT_TRUE(logged("Failed to get dimensions for layout: fixed"));
}

TEST_F(LayoutModelTest, GeneratedChartsAskTheGeneratorOnceItIsInstalled)
{
    addLayout("auto", "readonly = 1\nautogenerate = 1\n", "chart-plain.it8");
    LayoutModelPtr layout = createLayoutModel("auto", false);
    EXPECT_TRUE(layout->chartIsGenerated());
    EXPECT_EQ(layout->chartDimensions(), std::make_pair(-1, -1)); // no generator yet
    std::vector<std::string> asked;
    LayoutModel::setChartGenerator([&](const std::string& name) {
        asked.push_back(name);
        return boost::shared_ptr<TChart>(TCMS_ChartNew(297.9, 210.2), TCMS_ChartKill);
    });
    EXPECT_EQ(layout->chartDimensions(), std::make_pair(297, 210));
    EXPECT_EQ(layout->chartDimensions(), std::make_pair(297, 210));
    EXPECT_EQ(asked, std::vector<std::string>{"auto"});

    LayoutModel::setChartGenerator([](const std::string&) { return boost::shared_ptr<TChart>(); });
    LayoutModelPtr failing = createLayoutModel("auto", false);
    EXPECT_EQ(failing->chartDimensions(), std::make_pair(0, 0));
    EXPECT_TRUE(logged("Failed to generate chart for layout: auto"));
}

TEST_F(LayoutModelTest, KeepsThePdfFilesOfALayout)
{
    addLayout("two", "", "chart-twopages.it8");
    LayoutModelPtr layout = createLayoutModel("two", false);
    std::string folder = "stale";
    EXPECT_TRUE(layout->pdfFileNames(&folder).empty());
    EXPECT_EQ(folder, "");
    layout->setPdfFileNames("/charts/two", {"two_1.pdf", "two_2.pdf"});
    EXPECT_EQ(layout->pdfFileNames(&folder), (std::vector<std::string>{"two_1.pdf", "two_2.pdf"}));
    EXPECT_EQ(folder, "/charts/two");
    layout->clearPdfFileNames();
    EXPECT_TRUE(layout->pdfFileNames(&folder).empty());
    EXPECT_EQ(folder, "");
}

TEST_F(LayoutModelTest, RenamesAndRemovesWithTextsForTheUser)
{
    addLayout("old", "", "chart-twopages.it8");
    addLayout("taken", "", "");
    addLayout("fixed", "readonly = 1\n", "");
    LayoutModelPtr layout = createLayoutModel("old", false);
    layout->rename("old"); // the same name: nothing happens
    EXPECT_EQ(calls("TCMS_LayoutRename"), 0);
    try {
        layout->rename("taken");
        FAIL();
    } catch (const std::runtime_error& e) {
        // The text says what failed and the library's reason why.
        EXPECT_EQ(std::string(e.what()),
                  "ERROR RENAMING OVERPRINT CHART: an overprint chart named taken exists already");
    }
    EXPECT_TRUE(logged("TCMS_LayoutRename() failed: oldName = old, newName = taken"));
    layout->rename("new");
    EXPECT_EQ(layout->layoutName(), "new");
    EXPECT_EQ(layout->key(), layoutKey("new"));
    EXPECT_TRUE(fs::exists(m_folder / "new.it8"));
    EXPECT_EQ(layout->numPatches(), 10);

    layout->remove(false);
    EXPECT_FALSE(fs::exists(m_folder / "new.layout"));
    EXPECT_EQ(m_collection.refreshed, std::vector<std::string>{"new"});
    try {
        createLayoutModel("fixed", false)->remove(true);
        FAIL();
    } catch (const std::runtime_error& e) {
        EXPECT_EQ(std::string(e.what()), "ERROR DELETING OVERPRINT CHART fixed");
    }
    EXPECT_TRUE(logged("TCMS_LayoutRemove() failed for profile: fixed"));
}

TEST_F(LayoutModelTest, PreviewModelRemovesItsLayoutWhenReleased)
{
    addLayout("preview", "", "chart-plain.it8");
    addLayout("fixed", "readonly = 1\n", "");
    createLayoutModel("preview", true).reset();
    EXPECT_FALSE(fs::exists(m_folder / "preview.layout"));
    EXPECT_NO_THROW(createLayoutModel("fixed", true).reset()); // cannot go, never throws
    EXPECT_TRUE(fs::exists(m_folder / "fixed.layout"));
    EXPECT_TRUE(m_collection.refreshed.empty());
}

// The list shows a chart under its shown name: renamed, a chart is shown
// under the new name and keeps the rest of its settings.
TEST_F(LayoutModelTest, ARenamedChartIsShownUnderItsNewName)
{
    // clang-format off
    const struct { const char* stored; const char* settings; const char* renamed; } cases[] = {
        {"shipped", "gui = Shipped Chart\nspectro = TABLE SPECTROPHOTOMETER\n", "Mine"},
        {"plain",   "spectro = TABLE SPECTROPHOTOMETER\n",                    "Plain Chart"},
        {"same",    "gui = same\nspectro = TABLE SPECTROPHOTOMETER\n",        "Same Chart"},
    };
    // clang-format on
    for (const auto& c : cases) {
        addLayout(c.stored, c.settings, "chart-twopages.it8");
        LayoutModelPtr layout = createLayoutModel(c.stored, false);
        layout->rename(c.renamed);
        EXPECT_EQ(layout->layoutName(), c.renamed);
        EXPECT_EQ(layout->name(), c.renamed) << c.stored;
        EXPECT_STREQ(TCMS_LayoutGetSpectrophotometer(c.renamed), "TABLE SPECTROPHOTOMETER") << c.stored;
        EXPECT_EQ(layout->numPatches(), 10) << c.stored;
        EXPECT_FALSE(fs::exists(m_folder / (std::string(c.stored) + ".layout"))) << c.stored;
    }
}

TEST_F(LayoutModelTest, FindsCollectionModelsAndMakesUniqueNames)
{
    addLayout("Chart", "", "");
    m_collection.models.push_back(createLayoutModel("Chart", false));
    m_collection.models.push_back(createLayoutModel("Chart_(2)", false));
    EXPECT_EQ(findLayout("Chart"), m_collection.models.front());
    EXPECT_EQ(findOrCreateLayoutModel("Chart"), m_collection.models.front());
    LayoutModelPtr standAlone = findOrCreateLayoutModel("Other");
    EXPECT_EQ(standAlone->layoutName(), "Other");
    EXPECT_EQ(findLayout("Other"), nullptr);
    EXPECT_EQ(makeUniqueLayoutName("Chart"), "Chart_(3)");
    EXPECT_EQ(makeUniqueLayoutName("Fresh"), "Fresh");
}

TEST_F(LayoutModelTest, LayoutNamesStayInsideTheLayoutFolder)
{
    std::ofstream(m_dir / "cms" / "escape.layout") << "gui = outside\n";
    for (const char* name : {"../escape", "..", "a/b", ""})
        EXPECT_FALSE(createLayoutModel(name, false)->exists()) << name;
    addLayout("inside", "", "");
    EXPECT_NE(TCMS_LayoutRename("inside", "../escaped"), 0);
    EXPECT_TRUE(fs::exists(m_folder / "inside.layout"));
}

} // namespace
