#include "WizardParts/ChartInstance.h"

#include "AppServices/PathHelpers.h"
#include "AppServices/TextLookup.h"
#include "WizardParts/TemporaryLayout.h"
#include "Imported/FaultJournal/ErrorLogger.h"
#include "Imported/HueChartShared/ChartData.h"
#include "Imported/HueChartShared/ChartObject.h"
#include "Imported/HueChartShared/InkBookChart.h"
#include "Imported/HueCoreShared/InkBooks.h"
#include "Imported/HueKernelShared/Cgats.h"
#include "Imported/HueMeasureShared/LayoutStore.h"
#include "Imported/HueMeasureShared/Layouts.h"
#include "Imported/HueMeasureUiShared/Meter.h"
#include "Imported/PrintWorld/ChartSheets.h"
#include "Models/PrintDeviceInfo.h"
#include "WizardParts/ChartGeometry.h"
#include "WizardParts/InksRefinement.h"

#include "AppServices/tests/WriteFailures.h"

#include <QFileInfo>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <boost/make_shared.hpp>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <memory>
#include <set>
#include <sstream>
#include <vector>

namespace {

constexpr int kStrip = Measure::Meter::Strip;

class ChartInstanceTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_layouts.isValid());
        ASSERT_TRUE(m_output.isValid());
        huemeasure::setLayoutFolder(m_layouts.path().toStdString());
    }
    void TearDown() override { huemeasure::setLayoutFolder(std::string()); }

    // Three CMYK patches as fractions of full ink.
    static RefinementChart threePatches()
    {
        RefinementChart chart{boost::shared_ptr<StrategyModel>()};
        chart.addPatch(ColorValues{{0.0, 0.0, 0.0, 0.0}, false}, 0);
        chart.addPatch(ColorValues{{0.5, 0.2, 0.0, 0.0}, false}, 0);
        chart.addPatch(ColorValues{{0.0, 1.0, 0.25, 0.1}, false}, 1);
        return chart;
    }
    static ChartDescription description(boost::shared_ptr<PrintDeviceInfo> device = {})
    {
        return ChartDescription(kStrip, device, 3, std::string(), "Title", "Test: Chart?", true, true);
    }

    QTemporaryDir m_layouts;
    QTemporaryDir m_output;
};

TEST_F(ChartInstanceTest, RefinementChartBecomesOneSharedCgatsOfItsPatchesInPercent)
{
    const ChartCgatsPair pair = ChartCgatsPair::fromRefinementChart(threePatches());
    ASSERT_TRUE(pair.chartCgats);
    EXPECT_EQ(pair.chartCgats, pair.layoutCgats);
    ASSERT_EQ(pair.chartCgats->GetErrorCode(), 0) << pair.chartCgats->GetErrorText();
    ASSERT_EQ(pair.chartCgats->GetNrSamples(0), 3);
    ASSERT_EQ(pair.chartCgats->GetNrProcessColors(0), 4);
    double values[4] = {};
    ASSERT_EQ(pair.chartCgats->GetCoordinates(0, 2, values), 0);
    // clang-format off
    const double expected[4] = {0.0, 100.0, 25.0, 10.0};
    // clang-format on
    for (int c = 0; c < 4; ++c)
        EXPECT_NEAR(values[c], expected[c], 1e-9) << c;
}

TEST_F(ChartInstanceTest, ChartWithoutPatchesGivesAnEmptyPairThatIsAnInvalidCgats)
{
    const ChartCgatsPair pair =
        ChartCgatsPair::fromRefinementChart(RefinementChart{boost::shared_ptr<StrategyModel>()});
    EXPECT_FALSE(pair.chartCgats);
    EXPECT_FALSE(pair.layoutCgats);
    std::string error = "stale";
    EXPECT_FALSE(description().createInstance(pair, &error));
    EXPECT_EQ(error, localize("INVALID CGATS", ""));
}

TEST_F(ChartInstanceTest, EachFailureIsAnEmptyResultWithItsText)
{
    const ChartCgatsPair good = ChartCgatsPair::fromRefinementChart(threePatches());
    auto broken = boost::make_shared<TCgats>(TCgats::FromText("not a chart"));
    ChartDescription unknownMeter = description();
    unknownMeter.meterType = 0;
    struct Case
    {
        const char* what;
        ChartDescription description;
        ChartCgatsPair pair;
        bool withLayoutFolder;
        const char* text;
    };
    // clang-format off
    const Case cases[] = {
        {"no chart CGATS",     description(), ChartCgatsPair(nullptr, good.chartCgats), true,  "INVALID CGATS"},
        {"a broken CGATS",     description(), ChartCgatsPair(good.chartCgats, broken),   true,  "INVALID CGATS"},
        {"an unknown meter",   unknownMeter,  good,                                      true,  "FAILED TO ADD LAYOUT INFO"},
        {"no layouts folder",  description(), good,                                      false, "FAILED TO CREATE LAYOUT"},
        {"no instrument",      ChartDescription(), good,                                 true,  "FAILED TO CREATE CHART"},
    };
    // clang-format on
    for (const Case& c : cases) {
        huemeasure::setLayoutFolder(c.withLayoutFolder ? m_layouts.path().toStdString() : std::string());
        std::string error;
        EXPECT_FALSE(c.description.createInstance(c.pair, &error)) << c.what;
        EXPECT_EQ(error, localize(c.text, "")) << c.what;
        EXPECT_FALSE(c.description.createInstance(c.pair, nullptr)) << c.what;
    }
}

// Keeps the information lines while installed.
class InfoRecorder : public FaultJournal::ErrorLogger
{
public:
    explicit InfoRecorder(std::vector<std::string>& lines) : m_lines(lines) {}
    void writeInfo(const std::string& message) override { m_lines.push_back(message); }

private:
    std::vector<std::string>& m_lines;
};

TEST_F(ChartInstanceTest, TheInstancesChartHoldsEveryPatchInItsInksAndEachStepIsLogged)
{
    std::vector<std::string> lines;
    FaultJournal::ErrorLogger::install(new InfoRecorder(lines));
    std::string error;
    ChartDescription processInks = description();
    processInks.inkSetInks = {0, 1, 2, 3};
    auto instance = processInks.createInstance(ChartCgatsPair::fromRefinementChart(threePatches()), &error);
    FaultJournal::ErrorLogger::install(nullptr);
    ASSERT_TRUE(instance) << error;
    const std::shared_ptr<TChart> chart = instance->chartObject();
    ASSERT_TRUE(chart);
    EXPECT_EQ(TCMS_ChartGetError(chart.get()), 0);
    ASSERT_EQ(chart->patches.size(), 3u);
    EXPECT_EQ(chart->channels, 4);
    EXPECT_EQ(chart->title, "Title");
    EXPECT_EQ(chart->fileName, "Test: Chart?");
    // The process inks, as the library names them.
    std::vector<std::string> names;
    for (int ink : processInks.inkSetInks)
        names.push_back(TIDB_GetInkNameFromInkSetInk(TCMS::InkSetInk{ink}));
    EXPECT_EQ(names.front(), "cyan");
    EXPECT_EQ(chart->inkNames, names);
    // The chart holds 1 for no ink: the third patch of 0, 100, 25 and 10 %.
    const std::vector<double> third{1.0, 0.0, 0.75, 0.9};
    ASSERT_EQ(chart->patches[2].values.size(), 4u);
    for (std::size_t c = 0; c < 4; ++c)
        EXPECT_NEAR(chart->patches[2].values[c], third[c], 1e-9) << c;
    double width = 0, height = 0, chartWidth = 0, chartHeight = 0;
    ASSERT_TRUE(instance->getSize(width, height));
    ASSERT_EQ(TCMS_ChartGetSize(chart.get(), &chartWidth, &chartHeight), 0);
    EXPECT_EQ(width, chartWidth);
    EXPECT_EQ(height, chartHeight);

    std::string text;
    for (const auto& l : lines)
        text += l;
    // clang-format off
    const char* const expected[] = {
        "createChart()\n", "Number of inks = 4\n", "Measure::Meter::instance().meterName()\n",
        "Spectro name = STRIP SPECTROPHOTOMETER\n", "Chart title = Title\n", "Building coordinates list...\n",
        "Number of samples = 3\n", "Calling TCMS_MeasureChartNew()...\n",
    };
    // clang-format on
    std::size_t at = 0;
    for (const char* line : expected) {
        const std::size_t found = text.find(line, at);
        EXPECT_NE(found, std::string::npos) << line;
        if (found != std::string::npos)
            at = found;
    }
}

TEST_F(ChartInstanceTest, InstanceRegistersItsMeasurementLayoutAndFitsThePage)
{
    std::string error = "stale";
    auto instance = description().createInstance(ChartCgatsPair::fromRefinementChart(threePatches()), &error);
    ASSERT_TRUE(instance) << error;
    EXPECT_TRUE(error.empty());
    ASSERT_TRUE(instance->temporaryLayout());
    EXPECT_EQ(TCMS_LayoutExists(instance->temporaryLayout()->name().c_str()), 1);
    EXPECT_EQ(TCMS_LayoutGetNrSamples(instance->temporaryLayout()->name().c_str()), 3);
    EXPECT_EQ(instance->name(), "Test: Chart?");
    EXPECT_FALSE(instance->writeOption());
    double width = 0, height = 0;
    ASSERT_TRUE(instance->getSize(width, height));
    EXPECT_GT(width, 0.0);
    EXPECT_GT(height, 0.0);
    EXPECT_LE(width, 1000.0);
    EXPECT_LE(height, 1000.0);

    // A narrow device page bounds the chart.
    auto narrow = description(makeDummyPrintDeviceInfo(100.0, 300.0, false))
                      .createInstance(ChartCgatsPair::fromRefinementChart(threePatches()), &error);
    ASSERT_TRUE(narrow) << error;
    ASSERT_TRUE(narrow->getSize(width, height));
    EXPECT_LE(width, 100.0);

    // A device that reports no size is laid out on the default page.
    auto unknown = description(makeDummyPrintDeviceInfo(0.0, 0.0, false))
                       .createInstance(ChartCgatsPair::fromRefinementChart(threePatches()), &error);
    ASSERT_TRUE(unknown) << error;
    EXPECT_TRUE(unknown->getSize(width, height));
}

// The chart and its measuring layout carry one identity and the paging
// keywords once, whether the pair is one text (a refinement chart) or two.
// A chart that asks for larger patches than the instrument's least keeps them
// in the chart and in the layout; one that asks for none gets the grid's.
TEST_F(ChartInstanceTest, TheLayoutKeepsTheLargerOfTheChartsAndTheGridsPatchSize)
{
    const auto plain = makePatchCgats({{0, 0, 0, 0}, {50, 20, 0, 0}, {0, 100, 25, 10}}, {});
    std::string text = plain->GetText();
    const std::size_t format = text.find("BEGIN_DATA_FORMAT");
    ASSERT_NE(format, std::string::npos);
    text.insert(format, "KEYWORD \"LAYOUT_PATCH_WIDTH\"\nLAYOUT_PATCH_WIDTH 31\n"
                        "KEYWORD \"LAYOUT_PATCH_HEIGHT\"\nLAYOUT_PATCH_HEIGHT 23\n");
    const auto large = boost::make_shared<TCgats>(TCgats::FromText(text));
    ASSERT_EQ(large->GetErrorCode(), 0) << large->GetErrorText();
    ASSERT_DOUBLE_EQ(large->GetPatchWidth(), 31.0);
    ASSERT_DOUBLE_EQ(large->GetPatchHeight(), 23.0);
    const MeasureChartLayout least(kStrip, 3, 210.0, 297.0, true, 0.0, 0.0);
    ASSERT_LT(least.patchWidth(), 31.0);
    ASSERT_LT(least.patchHeight(), 23.0);
    const struct
    {
        const char* name;
        boost::shared_ptr<TCgats> chart;
        double width, height;
    } cases[] = {
        {"chart asks for large patches", large, 31.0, 23.0},
        {"chart asks for none", plain, least.patchWidth(), least.patchHeight()},
    };
    for (const auto& c : cases) {
        std::string error;
        auto instance = description().createInstance(ChartCgatsPair(c.chart, c.chart), &error);
        ASSERT_TRUE(instance) << c.name << ": " << error;
        ASSERT_TRUE(instance->temporaryLayout()) << c.name;
        const auto layout = TCMS_LayoutGetCgats(instance->temporaryLayout()->name().c_str());
        ASSERT_TRUE(layout) << c.name;
        for (const TCgats* cgats : {instance->cgats().get(), layout.get()}) {
            EXPECT_DOUBLE_EQ(cgats->GetPatchWidth(), c.width) << c.name;
            EXPECT_DOUBLE_EQ(cgats->GetPatchHeight(), c.height) << c.name;
        }
    }
}

TEST_F(ChartInstanceTest, ChartAndLayoutCarryOneIdentityAndThePagingOnce)
{
    const auto occurrences = [](const std::string& text, const std::string& word) {
        int n = 0;
        for (auto at = text.find(word); at != std::string::npos; at = text.find(word, at + 1))
            ++n;
        return n;
    };
    const auto withLab =
        makePatchCgats({{0, 0, 0, 0}, {50, 20, 0, 0}, {0, 100, 25, 10}}, {{95, 0, 0}, {60, 10, 5}, {40, 50, 10}});
    const auto withoutLab = makePatchCgats({{0, 0, 0, 0}, {50, 20, 0, 0}, {0, 100, 25, 10}}, {});
    const struct
    {
        const char* name;
        ChartCgatsPair pair;
        int layoutLabFields;
    } cases[] = {
        {"one text", ChartCgatsPair(withLab, withLab), 1},
        {"two texts", ChartCgatsPair(withLab, withoutLab), 0},
    };
    for (const auto& c : cases) {
        std::string error;
        auto instance = description().createInstance(c.pair, &error);
        ASSERT_TRUE(instance) << c.name << ": " << error;
        ASSERT_TRUE(instance->temporaryLayout()) << c.name;
        const std::string chart = instance->cgats()->GetText();
        const auto layoutCgats = TCMS_LayoutGetCgats(instance->temporaryLayout()->name().c_str());
        ASSERT_TRUE(layoutCgats) << c.name;
        const std::string layout = layoutCgats->GetText();
        for (const std::string& text : {chart, layout}) {
            EXPECT_EQ(occurrences(text, "\nPATCHES_PER_PAGE "), 1) << c.name << "\n" << text;
            EXPECT_EQ(occurrences(text, "\nNUMBER_OF_COLS "), 1) << c.name << "\n" << text;
            EXPECT_EQ(occurrences(text, "CHART_ID"), occurrences(chart, "CHART_ID")) << c.name;
        }
        EXPECT_GE(occurrences(chart, "CHART_ID"), 1) << c.name;
        EXPECT_EQ(printworld::chartId(chart, ""), printworld::chartId(layout, "")) << c.name;
        EXPECT_EQ(occurrences(chart, " LAB_L"), 1) << c.name;
        EXPECT_EQ(occurrences(layout, " LAB_L"), c.layoutLabFields) << c.name;
        EXPECT_EQ(instance->cgats()->GetNrSamples(0), 3) << c.name;
        EXPECT_EQ(layoutCgats->GetNrSamples(0), 3) << c.name;
    }
}

TEST_F(ChartInstanceTest, ASettingsFolderWithoutLayoutsGetsItsLayoutsFolderWithTheFirstChart)
{
    const QString layouts = m_layouts.path() + "/settings/layouts";
    huemeasure::setLayoutFolder(layouts.toStdString());
    std::string error;
    auto instance = description().createInstance(ChartCgatsPair::fromRefinementChart(threePatches()), &error);
    ASSERT_TRUE(instance) << error;
    EXPECT_TRUE(QFileInfo(layouts).isDir());
    ASSERT_TRUE(instance->temporaryLayout());
    EXPECT_EQ(TCMS_LayoutExists(instance->temporaryLayout()->name().c_str()), 1);
}

TEST_F(ChartInstanceTest, WritesThePrintablePageUnderTheEncodedChartName)
{
    auto instance = description().createInstance(ChartCgatsPair::fromRefinementChart(threePatches()), nullptr);
    ASSERT_TRUE(instance);
    const std::string folder = m_output.path().toStdString();
    std::string error = "stale";
    const auto files = instance->writeToFolder(folder, &error);
    ASSERT_EQ(files.size(), 1u) << error;
    EXPECT_TRUE(error.empty());
    const std::string base = appendPath(folder, encodeIllegalFileNameCharacters("Test: Chart?"));
    EXPECT_EQ(files[0], base + ".tif");
    EXPECT_EQ(std::filesystem::path(files[0]).filename().string().find_first_of(":?"), std::string::npos);
    EXPECT_TRUE(isExistingFile(files[0]));
    EXPECT_TRUE(isExistingFile(base + ".it8"));

    const auto named = instance->write(folder, "Iteration 1", &error);
    ASSERT_EQ(named.size(), 1u) << error;
    EXPECT_EQ(named[0], appendPath(folder, "Iteration 1.tif"));

    const auto nowhere = instance->write(appendPath(folder, "missing/deeper"), "x", &error);
    EXPECT_TRUE(nowhere.empty());
    EXPECT_EQ(error, "FAILED TO WRITE CHART. THE FILE x.it8 COULD NOT BE WRITTEN IN THE FOLDER "
                         + appendPath(folder, "missing/deeper") + " (" + std::strerror(ENOENT) + ").");
}

// A chart that cannot be made, with its page's place taken, in a folder that
// takes no file or on a full disk, is told with the file, its folder and the
// system's reason, and leaves the user's earlier reference file as it was
// and nothing of its own; one that can replaces it with its own reference,
// and leaves nothing else.
TEST_F(ChartInstanceTest, AChartThatFailsKeepsTheEarlierReferenceFile)
{
    auto instance = description().createInstance(ChartCgatsPair::fromRefinementChart(threePatches()), nullptr);
    ASSERT_TRUE(instance);
    enum Fault {
        PageTaken,
        DiskFull,
        ReadOnly,
        Room
    };
    for (const Fault fault : {PageTaken, DiskFull, ReadOnly, Room}) {
        SCOPED_TRACE(int(fault));
        const std::filesystem::path folder =
            std::filesystem::path(m_output.path().toStdString()) / ("run" + std::to_string(int(fault)));
        std::filesystem::create_directories(folder);
        std::unique_ptr<FullDisk> disk;
        std::unique_ptr<ReadOnlyFolder> readOnly;
        int readOnlyError = 0;
        if (fault == DiskFull) {
            disk = std::make_unique<FullDisk>(folder.string());
            if (!disk->available()) {
                ADD_FAILURE() << "no full disk can be made here";
                continue;
            }
        }
        {
            std::ofstream(folder / "Chart.it8") << "earlier";
        }
        std::set<std::string> expected{"Chart.it8"};
        if (fault == PageTaken) {
            // A folder of the user's where the page would go.
            std::filesystem::create_directories(folder / "Chart.tif" / "kept");
            expected.insert("Chart.tif");
        } else if (fault == DiskFull) {
            ASSERT_TRUE(disk->fill());
        } else if (fault == ReadOnly) {
            readOnly = std::make_unique<ReadOnlyFolder>(folder.string());
            readOnlyError = readOnly->errorNumber;
            if (readOnlyError == 0) {
                ADD_FAILURE() << "no read-only folder can be made here";
                continue;
            }
        } else {
            // Beside the page the chart writer puts its preview.
            expected.insert({"Chart.tif", "Chart.tif_0.jpg"});
        }
        std::string error;
        const auto files = instance->write(folder.string(), "Chart", &error);
        readOnly.reset();
        std::set<std::string> left;
        for (const auto& entry : std::filesystem::directory_iterator(folder))
            if (entry.path().filename() != FullDisk::kFiller)
                left.insert(entry.path().filename().string());
        EXPECT_EQ(left, expected);
        std::ifstream in(folder / "Chart.it8");
        std::stringstream reference;
        reference << in.rdbuf();
        if (fault == Room) {
            ASSERT_EQ(files, std::vector<std::string>{(folder / "Chart.tif").string()}) << error;
            EXPECT_TRUE(error.empty());
            EXPECT_EQ(TCgats::FromText(reference.str()).GetNrSamples(0), 3);
            continue;
        }
        EXPECT_TRUE(files.empty());
        // The page's place is taken by a folder; the reference cannot be
        // staged in a closed folder nor written on a full disk.
        const std::string file = fault == PageTaken ? "Chart.tif" : "Chart.it8";
        const int reason = fault == PageTaken ? EISDIR : fault == DiskFull ? ENOSPC : readOnlyError;
        EXPECT_EQ(error, "FAILED TO WRITE CHART. THE FILE " + file + " COULD NOT BE WRITTEN IN THE FOLDER "
                             + folder.string() + " (" + std::strerror(reason) + ").");
        EXPECT_EQ(reference.str(), "earlier");
    }
}

TEST_F(ChartInstanceTest, StoredLayoutBecomesAnInstanceWithItsOwnOrTheGivenInks)
{
    const ChartCgatsPair pair = ChartCgatsPair::fromRefinementChart(threePatches());
    ASSERT_EQ(TCMS_LayoutAddFromCgats("Stored", *pair.chartCgats, Measure::Meter::meterName(kStrip), {}, false), 0);
    // The layout names its four inks as the chart generator's layouts do.
    std::ofstream(m_layouts.filePath("Stored.layout").toStdString(), std::ios::app) << "inks = 4\n";
    const int inks = TCMS_LayoutGetNrInks("Stored");
    ASSERT_EQ(inks, 4);

    std::string error = "stale";
    EXPECT_FALSE(ChartDescription::fromLayout("Missing", {}, &error));
    EXPECT_EQ(error, "Layout has no CGATS");
    EXPECT_FALSE(ChartDescription::fromLayout("Stored", std::vector<int>(std::size_t(inks) + 1, 7), &error));
    EXPECT_EQ(error, "Wrong number of inks in ink set");

    auto own = ChartDescription::fromLayout("Stored", {}, &error);
    ASSERT_TRUE(own) << error;
    EXPECT_EQ(own->name(), "Stored");
    EXPECT_TRUE(own->description().inkSetInks.empty());
    EXPECT_FALSE(own->temporaryLayout()); // a stored layout needs no second one
    EXPECT_EQ(own->cgats()->GetNrSamples(0), 3);

    auto given = ChartDescription::fromLayout("Stored", std::vector<int>(std::size_t(inks), 7), &error);
    ASSERT_TRUE(given) << error;
    EXPECT_EQ(given->description().inkSetInks, std::vector<int>(std::size_t(inks), 7));
}

} // namespace
