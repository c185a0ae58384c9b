#include "WizardParts/OverprintChartServices.h"
#include "WizardParts/SelectProfileLayoutPage.h"
#include "WizardParts/tests/RefinementFixture.h"

#include "AppServices/PathHelpers.h"
#include "Imported/HueMeasureShared/MeasureLibrary.h"
#include "Imported/HueMeasureUiShared/MeasureModel.h"
#include "Imported/HueMeasureUiShared/MeasureView.h"
#include "Imported/UiExtrasShared/PlatformOpen.h"
#include "Models/LayoutModel.h"
#include "Preferences/HiddenPreferences.h"
#include "Widgets/Labels.h"
#include "Widgets/PopupMenu.h"
#include "Widgets/Style.h"
#include "Widgets/WarningWidget.h"

#include <QComboBox>
#include <QLabel>
#include <QPushButton>
#include <QStandardItemModel>
#include <QWizard>

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>

namespace fs = std::filesystem;

namespace {

class Layouts : public LayoutCollection
{
public:
    LayoutModelPtr findLayout(const std::string& name) override
    {
        auto& found = models[name];
        if (!found)
            found = createLayoutModel(name, false);
        return found->exists() ? found : LayoutModelPtr();
    }
    void refreshLayout(const std::string&) override {}
    std::map<std::string, LayoutModelPtr> models;
};

class TestLayoutPage : public SelectProfileLayoutPage
{
public:
    using SelectProfileLayoutPage::SelectProfileLayoutPage;
    std::map<int, std::vector<std::string>> main, preferred, extra;
    std::vector<std::string> sectionNames;
    std::pair<double, double> press{0.0, 0.0};
    bool swap = false;
    std::vector<std::pair<int, std::string>> sectionCalls;

    std::vector<std::string> mainCharts(ChartSize size) override { return main[size]; }
    std::vector<std::string> preferredCharts(ChartSize size) override { return preferred[size]; }
    std::vector<std::string> extraCharts(ChartSize size) override { return extra[size]; }
    std::vector<TCMS::InkSetInk> inkSetInks() override { return {{0}, {1}, {2}, {3}}; }
    int inkSet() override { return 1; }
    std::pair<double, double> pressDimensions() override { return press; }
    bool swapChartDimensions() override { return swap; }
    std::vector<std::string> sections() override { return sectionNames; }
    void onSectionChanged(int index, const std::string& name) override { sectionCalls.emplace_back(index, name); }
};

// A derived page that makes its own selection while the base page fills
// its lists, then refreshes the chart, as the measure wizard's page does.
class SelectingLayoutPage : public TestLayoutPage
{
public:
    using TestLayoutPage::TestLayoutPage;
    std::string layoutToSelect;
    void initializePage() override
    {
        ++m_updating;
        TestLayoutPage::initializePage();
        if (!layoutToSelect.empty())
            selectChart(layoutToSelect, true);
        --m_updating;
        refreshChart();
    }
};

class LayoutPageTest : public RefinementTest::RefinementModelTest
{
protected:
    void SetUp() override
    {
        RefinementModelTest::SetUp();
        ASSERT_EQ(TCMS_MeasureInit(m_library), 0);
        m_folder = m_dir / "cms" / "layouts";
        fs::create_directories(m_folder);
        setLayoutCollection(&m_layouts);
        addLayout("chart_a", "Chart A", 10);
        addLayout("chart_b", "Chart B", 9);
    }
    void TearDown() override
    {
        setOverprintChartServices({});
        setLayoutCollection(nullptr);
        m_layouts.models.clear();
        TCMS_MeasureEnd();
        RefinementModelTest::TearDown();
    }
    void addLayout(const std::string& name, const std::string& gui, int colorModel)
    {
        // Read-only: a chart of the library, measured from its reference file.
        std::ofstream(m_folder / (name + ".layout"))
            << "gui = " << gui << "\ncolormodel = " << colorModel << "\nreadonly = 1\n";
        fs::copy_file(fs::path(ZQ_TEST_DATA_DIR) / "overprint-330x200.it8", m_folder / (name + ".it8"),
                      fs::copy_options::overwrite_existing);
    }
    std::unique_ptr<TestLayoutPage> makePage(int mode = 0, int sizes = 0)
    {
        auto page = std::make_unique<TestLayoutPage>(mode, sizes, 7, true);
        page->setPreviewModelFactory([this](const std::string& name) {
            factoryCalls.push_back(name);
            return Measure::Model::newFromLayout((m_folder / (name + ".it8")).string(), "");
        });
        page->layoutChanged.connect([this](const std::string& name) { layouts.push_back(name); });
        page->chartDimensionsChanged.connect([this](double w, double h) { dimensions.emplace_back(w, h); });
        return page;
    }
    static std::vector<std::string> entries(QComboBox* box)
    {
        std::vector<std::string> out;
        for (int i = 0; i < box->count(); ++i)
            out.push_back(box->itemData(i, Qt::AccessibleDescriptionRole).toString() == "separator"
                              ? "--"
                              : box->itemText(i).toStdString());
        return out;
    }

    fs::path m_folder;
    Layouts m_layouts;
    std::vector<std::string> factoryCalls, layouts;
    std::vector<std::pair<double, double>> dimensions;
};

TEST_F(LayoutPageTest, BuildsTheSelectorsFactsAndActions)
{
    auto page = makePage();
    EXPECT_EQ(page->title(), "SELECT OVERPRINT CHART SETTINGS");
    EXPECT_EQ(page->sizeSelector()->objectName(), "CHART SIZE COMBOBOX");
    EXPECT_EQ(page->chartSelector()->objectName(), "OVERPRINT CHART COMBOBOX");
    EXPECT_EQ(page->preview()->objectName(), "OVERPRINT CHART PREVIEW");
    EXPECT_EQ(page->preview()->scalingMode(), 1);
    EXPECT_EQ(page->sizeSelector()->count(), 2);
    EXPECT_EQ(page->sizeSelector()->itemText(1), "LARGE");
    EXPECT_TRUE(page->sizeSelector()->isHidden());
    // clang-format off
    const std::pair<QLabel*, const char*> values[] = {
        {page->pagesValue(), "1"}, {page->widthValue(), "320.0 mm"}, {page->heightValue(), "230.0 mm"},
        {page->chartTypeValue(), "AUTOMATIC"}, {page->dataTypeValue(), "SPECTRAL"}};
    // clang-format on
    for (const auto& [label, text] : values)
        EXPECT_EQ(label->text(), text);
    EXPECT_EQ(page->exportAction()->text(), "Export auto generate chart...");
    EXPECT_EQ(page->saveAsPdfButton()->text(), "SAVE CHART AS PDF...");
    for (int mask : {0, 5}) {
        page->setActionsState(mask, false);
        EXPECT_EQ(!page->viewChartLink()->isHidden(), bool(mask & 1));
        EXPECT_EQ(!page->showFileInfoLink()->isHidden(), bool(mask & 2));
        EXPECT_EQ(!page->saveAsPdfButton()->isHidden(), bool(mask & 4));
    }
    page->setActionsState(2, true);
    EXPECT_FALSE(page->viewChartLink()->isEnabled());
    EXPECT_TRUE(page->showFileInfoLink()->isEnabled());

    auto compact = makePage(1, 3);
    EXPECT_TRUE(compact->preview()->isHidden());
    EXPECT_TRUE(compact->widthValue()->isHidden());
    EXPECT_FALSE(compact->sizeSelector()->isHidden());
    EXPECT_EQ(compact->viewChartLink(), nullptr);
}

TEST_F(LayoutPageTest, ListsNewPreferredMainAndExtraChartsAndFollowsTheMainOne)
{
    auto page = makePage();
    page->preferred[0] = {"Chart B"};
    page->main[0] = {"Chart A"};
    page->extra[0] = {"Spare"};
    WizardWithHistory wizard;
    wizard.setPage(1, page.release());
    auto* shown = static_cast<TestLayoutPage*>(wizard.page(1));
    wizard.show();
    EXPECT_EQ(entries(shown->chartSelector()),
              (std::vector<std::string>{"NEW OVERPRINT CHART...", "--", "Chart B", "--", "Chart A", "--", "Spare"}));
    EXPECT_EQ(shown->chartSelector()->currentText(), "Chart A");
    EXPECT_EQ(wizard.field("overprintChartName").toString(), "Chart A");
    EXPECT_EQ(layouts.back(), "chart_a");
    EXPECT_EQ(shown->currentLayoutName(), "chart_a");
    EXPECT_EQ(factoryCalls.back(), "chart_a");
    EXPECT_EQ(dimensions.back(), (std::pair<double, double>{330.0, 200.0}));
    EXPECT_EQ(shown->dataTypeValue()->text(), "SPECTRAL");
    EXPECT_TRUE(shown->validatePage());
    EXPECT_EQ(
        shown->hintLabel()->text(),
        QString("SELECT OVERPRINT CHART SETTINGS AND CLICK %1.").arg(wizardButtonName(&wizard, QWizard::NextButton)));
    EXPECT_TRUE(shown->selectChart("chart_b", false));
    EXPECT_EQ(layouts.back(), "chart_b");
    EXPECT_EQ(shown->dataTypeValue()->text(), "XYZ");
    EXPECT_FALSE(shown->chartSelector()->isEnabled());
    EXPECT_FALSE(shown->selectChart("nowhere", true));
}

TEST_F(LayoutPageTest, PressSizeCheckColoursTheDimensions)
{
    struct Case
    {
        std::pair<double, double> press;
        bool swap;
        bool wideRed, tallRed;
    };
    // clang-format off
    const Case cases[] = {
        {{0.0,   0.0},   false, false, false},
        {{320.0, 230.0}, false, true,  false},
        {{320.0, 230.0}, true,  false, true},
        {{400.0, 400.0}, false, false, false},
    };
    // clang-format on
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.press.first << ' ' << c.swap);
        auto page = makePage();
        page->main[0] = {"Chart A"};
        page->press = c.press;
        page->swap = c.swap;
        page->initializePage();
        const auto red = [](QLabel* label) { return label->styleSheet() == "QLabel { color : red; }"; };
        EXPECT_EQ(red(page->widthValue()), c.wideRed);
        EXPECT_EQ(red(page->heightValue()), c.tallRed);
        EXPECT_EQ(page->dimensionWarning()->hasWarning(), c.wideRed || c.tallRed);
        if (c.wideRed || c.tallRed)
            EXPECT_EQ(page->dimensionWarning()->label()->text(), "CHART DIMENSIONS ARE TOO LARGE FOR THIS PRESS");
        EXPECT_TRUE(page->dimensionWarning()->toolTip().startsWith("PRESS DIMENSIONS: "));
        EXPECT_EQ(dimensions.back(), c.swap ? std::make_pair(200.0, 330.0) : std::make_pair(330.0, 200.0));
    }
}

TEST_F(LayoutPageTest, TheNewChartEntryRunsTheCreateDialog)
{
    struct Case
    {
        bool accept;
        bool chartBefore; // "Chart A" listed and chosen before the entry is picked
        int dialogsOnEntry;
        std::string expectedCurrent;
        int expectedIndex;
        bool valid;
    };
    // clang-format off
    const Case cases[] = {
        // Only the new-chart entry: the dialog opens as the page is entered.
        {false, false, 1, "",        -1, false},
        {true,  false, 1, "Chart B",  1, true},
        // A chart to default to: the dialog waits for the user's pick.
        {false, true,  0, "Chart A",  1, true},
        {true,  true,  0, "Chart B",  2, true},
    };
    // clang-format on
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.accept << c.chartBefore);
        layouts.clear();
        auto page = makePage();
        if (c.chartBefore)
            page->main[0] = {"Chart A"};
        int dialogs = 0;
        OverprintChartServices services;
        TestLayoutPage* raw = page.get();
        services.createOverprintChart = [&](QWidget* parent, int inkSet, const std::vector<TCMS::InkSetInk>& inks,
                                            std::string& name) {
            ++dialogs;
            EXPECT_EQ(parent, raw);
            EXPECT_EQ(inkSet, 1);
            EXPECT_EQ(inks.size(), 4u);
            // The entry is current while the dialog runs.
            EXPECT_EQ(raw->chartSelector()->currentText(), "NEW OVERPRINT CHART...");
            if (!c.accept)
                return false;
            raw->main[0].push_back("Chart B");
            name = "Chart B";
            return true;
        };
        setOverprintChartServices(services);
        WizardWithHistory wizard;
        wizard.setPage(1, page.release());
        wizard.setPage(2, new QWizardPage);
        wizard.show();
        EXPECT_EQ(dialogs, c.dialogsOnEntry);
        if (c.chartBefore) {
            EXPECT_EQ(raw->chartSelector()->currentText(), "Chart A");
            raw->chartSelector()->setCurrentIndex(0);
        }
        EXPECT_EQ(dialogs, 1);
        EXPECT_EQ(raw->chartSelector()->currentText().toStdString(), c.expectedCurrent);
        EXPECT_EQ(raw->chartSelector()->currentIndex(), c.expectedIndex);
        EXPECT_EQ(raw->validatePage(), c.valid);
        EXPECT_EQ(raw->isComplete(), c.valid);
        EXPECT_EQ(wizard.button(QWizard::NextButton)->isEnabled(), c.valid);
        if (c.accept) {
            ASSERT_FALSE(layouts.empty());
            EXPECT_EQ(layouts.back(), "chart_b");
            EXPECT_EQ(factoryCalls.back(), "chart_b");
            EXPECT_EQ(raw->currentLayoutName(), "chart_b");
            EXPECT_EQ(raw->dataTypeValue()->text(), "XYZ");
        } else {
            EXPECT_EQ(raw->currentLayoutName(), c.chartBefore ? "chart_a" : "");
        }
        EXPECT_EQ(wizard.field("overprintChartName").toString().toStdString(), c.expectedCurrent);
    }
}

TEST_F(LayoutPageTest, CancellingTheDialogWithoutAChosenChartLeavesNoEntryCurrent)
{
    struct Case
    {
        const char* what;
        std::vector<std::string> extraBefore, extraAfter;
    };
    // The charts listed without one to default to: the new-chart entry is
    // current on entering, a separator follows it.
    const Case cases[] = {
        {"none chosen yet", {}, {"Chart A"}},
        {"the chosen chart is no longer listed", {"Chart A"}, {"Chart B"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        auto page = makePage();
        int dialogs = 0;
        OverprintChartServices services;
        services.createOverprintChart = [&](QWidget*, int, const std::vector<TCMS::InkSetInk>&, std::string&) {
            ++dialogs;
            return false;
        };
        setOverprintChartServices(services);
        WizardWithHistory wizard;
        wizard.setPage(1, page.release());
        wizard.setPage(2, new QWizardPage);
        auto* shown = static_cast<TestLayoutPage*>(wizard.page(1));
        if (!c.extraBefore.empty()) {
            shown->extra[0] = c.extraBefore;
            shown->initializePage();
            shown->chartSelector()->setCurrentIndex(2);
            ASSERT_EQ(shown->currentLayoutName(), "chart_a");
            dialogs = 0;
        }
        shown->extra[0] = c.extraAfter;
        wizard.show();
        EXPECT_EQ(dialogs, 1);
        EXPECT_EQ(entries(shown->chartSelector()),
                  (std::vector<std::string>{"NEW OVERPRINT CHART...", "--", c.extraAfter.front()}));
        EXPECT_EQ(shown->chartSelector()->currentIndex(), -1) << "not the separator";
        EXPECT_FALSE(shown->validatePage());
        EXPECT_FALSE(wizard.button(QWizard::NextButton)->isEnabled());
        // The chart past the separator is one to go on with.
        shown->chartSelector()->setCurrentIndex(2);
        EXPECT_EQ(dialogs, 1);
        EXPECT_TRUE(shown->validatePage());
        EXPECT_TRUE(wizard.button(QWizard::NextButton)->isEnabled());
    }
}

TEST_F(LayoutPageTest, NeitherTheNewChartEntryNorASeparatorIsAChartToGoOnWith)
{
    auto page = makePage();
    page->preferred[0] = {"Chart B"};
    page->main[0] = {"Chart A"};
    WizardWithHistory wizard;
    wizard.setPage(1, page.release());
    wizard.setPage(2, new QWizardPage);
    auto* shown = static_cast<TestLayoutPage*>(wizard.page(1));
    wizard.show();
    ASSERT_EQ(entries(shown->chartSelector()),
              (std::vector<std::string>{"NEW OVERPRINT CHART...", "--", "Chart B", "--", "Chart A"}));
    // What a page derived from this one may leave current while it updates.
    const std::pair<int, bool> rows[] = {{0, false}, {1, false}, {2, true}, {3, false}, {4, true}, {-1, false}};
    for (const auto& [row, chart] : rows) {
        SCOPED_TRACE(row);
        {
            const QSignalBlocker blocker(shown->chartSelector());
            shown->chartSelector()->setCurrentIndex(row);
        }
        EXPECT_EQ(shown->validatePage(), chart);
        EXPECT_EQ(shown->isComplete(), chart);
    }
}

TEST_F(LayoutPageTest, EnteringThePageAgainKeepsAnExistingChartTheUserChoseAndAsksForNoNewOne)
{
    auto page = makePage();
    page->extra[0] = {"Chart A"};
    int dialogs = 0;
    OverprintChartServices services;
    services.createOverprintChart = [&](QWidget*, int, const std::vector<TCMS::InkSetInk>&, std::string&) {
        ++dialogs;
        return false;
    };
    setOverprintChartServices(services);
    for (int visit = 0; visit < 3; ++visit) {
        SCOPED_TRACE(visit);
        page->initializePage();
        if (visit == 0) {
            // No chart to default to: the dialog asks for a new one, and
            // cancelled it leaves nothing chosen.
            EXPECT_EQ(dialogs, 1);
            EXPECT_EQ(page->chartSelector()->currentIndex(), -1);
            EXPECT_FALSE(page->validatePage());
            page->chartSelector()->setCurrentIndex(page->chartSelector()->findText("Chart A"));
        }
        EXPECT_EQ(page->chartSelector()->currentText(), "Chart A");
        EXPECT_TRUE(page->validatePage());
        ASSERT_FALSE(layouts.empty());
        EXPECT_EQ(layouts.back(), "chart_a");
        // The page's own refresh (a section chosen) asks nothing either.
        page->refreshChart();
    }
    EXPECT_EQ(dialogs, 1);
}

TEST_F(LayoutPageTest, TheRefreshAfterADerivedPagesSelectionOpensTheDialogWhenNoChartIsCurrent)
{
    struct Case
    {
        std::vector<std::string> extra;
        std::string select;
        int dialogs;
        int current;
    };
    // clang-format off
    const Case cases[] = {
        {{},          "",        1, -1},
        {{"Chart A"}, "",        1, -1},
        {{"Chart A"}, "chart_a", 0,  2},
    };
    // clang-format on
    for (const Case& c : cases) {
        SCOPED_TRACE(c.select + std::to_string(c.extra.size()));
        SelectingLayoutPage page(0, 0, 7, true);
        page.extra[0] = c.extra;
        page.layoutToSelect = c.select;
        int dialogs = 0;
        OverprintChartServices services;
        services.createOverprintChart = [&](QWidget*, int, const std::vector<TCMS::InkSetInk>&, std::string&) {
            ++dialogs;
            return false;
        };
        setOverprintChartServices(services);
        page.initializePage();
        // Once, from the refresh: the base page's own end is still inside
        // the derived page's update.
        EXPECT_EQ(dialogs, c.dialogs);
        EXPECT_EQ(page.chartSelector()->currentIndex(), c.current);
        EXPECT_EQ(page.validatePage(), c.current >= 0);
    }
}

TEST_F(LayoutPageTest, SizesAreOfferedByTheirCharts)
{
    auto page = makePage(0, 3);
    page->main[SelectProfileLayoutPage::LargeChartSize] = {"Chart B"};
    std::vector<SelectProfileLayoutPage::ChartSize> sizes;
    page->chartSizeChanged.connect([&](SelectProfileLayoutPage::ChartSize size) { sizes.push_back(size); });
    page->initializePage();
    EXPECT_FALSE(isComboItemEnabled(page->sizeSelector(), 0));
    EXPECT_TRUE(isComboItemEnabled(page->sizeSelector(), 1));
    EXPECT_EQ(page->currentChartSize(), SelectProfileLayoutPage::LargeChartSize);
    EXPECT_EQ(sizes, (std::vector<SelectProfileLayoutPage::ChartSize>{SelectProfileLayoutPage::LargeChartSize}));
    EXPECT_FALSE(page->selectChartSize(SelectProfileLayoutPage::NormalChartSize));
    EXPECT_TRUE(page->selectChartSize(SelectProfileLayoutPage::LargeChartSize));
    EXPECT_EQ(page->chartSelector()->currentText(), "Chart B");
}

TEST_F(LayoutPageTest, SectionsShowOnlyWhenThereAreAny)
{
    auto page = makePage();
    page->main[0] = {"Chart A"};
    page->initializePage();
    EXPECT_TRUE(page->sectionLabel()->isHidden());
    EXPECT_TRUE(page->sectionSelector()->isHidden());
    EXPECT_TRUE(page->sectionCalls.empty());
    page->sectionNames = {"Front", "Back"};
    page->initializePage();
    EXPECT_FALSE(page->sectionSelector()->isHidden());
    EXPECT_TRUE(page->sectionCalls.empty()) << "filling is no change of the user's";
    page->sectionSelector()->setCurrentIndex(1);
    EXPECT_EQ(page->sectionCalls, (std::vector<std::pair<int, std::string>>{{1, "Back"}}));
}

TEST_F(LayoutPageTest, WithoutChartsTheMessageNamesInkSetAndInstrument)
{
    auto page = std::make_unique<TestLayoutPage>(0, 0, 7, false);
    page->initializePage();
    EXPECT_TRUE(page->noChartsWarning()->hasWarning());
    EXPECT_TRUE(page->noChartsWarning()->label()->text().startsWith("NO CHARTS ARE AVAILABLE FOR THE '"));
    EXPECT_FALSE(page->validatePage());
}

TEST_F(LayoutPageTest, PreviewMenuNeedsTheDevelopmentTools)
{
    auto page = makePage();
    page->main[0] = {"Chart A"};
    page->initializePage();
    HiddenPreferences::instance()->setEnableDevelopmentTools(false);
    page->onPreviewContextMenu();
    EXPECT_TRUE(page->previewMenu()->actions().isEmpty());
}

} // namespace

TEST_F(LayoutPageTest, ViewChartOpensEachPdfAndOffersTheChooserWhenNoApplicationTakesIt)
{
    const fs::path pdfFolder = m_dir / "pdf";
    fs::create_directories(pdfFolder);
    for (const char* name : {"one.pdf", "two.pdf"})
        std::ofstream(pdfFolder / name) << "%PDF-1.4\n";
    struct Case
    {
        bool opens;
        std::vector<std::string> chooser;
    };
    const std::string one = (pdfFolder / "one.pdf").string();
    const std::string two = (pdfFolder / "two.pdf").string();
    for (const Case& c : {Case{true, {}}, Case{false, {one, two}}}) {
        auto page = makePage();
        page->main[0] = {"Chart A"};
        WizardWithHistory wizard;
        wizard.setPage(1, page.release());
        auto* shown = static_cast<TestLayoutPage*>(wizard.page(1));
        wizard.show();
        ASSERT_EQ(shown->currentLayoutName(), "chart_a");
        m_layouts.models["chart_a"]->setPdfFileNames(pdfFolder.string(), {"one.pdf", "two.pdf"});

        std::vector<std::string> opened, chooser;
        UiExtras::setLauncher([&](const std::string&, const std::vector<std::string>& arguments) {
            opened.push_back(arguments.at(0));
            return c.opens;
        });
        setProgramLauncher([&](const std::string&, const std::vector<std::string>& arguments) {
            chooser.push_back(arguments.at(0));
            return true;
        });
        Q_EMIT shown->viewChartLink()->linkActivated("ViewChart");
        UiExtras::setLauncher({});
        setProgramLauncher({});
        EXPECT_EQ(opened, (std::vector<std::string>{one, two}));
        EXPECT_EQ(chooser, c.chooser);
    }
}
