#include "Imported/PrintWorld/ChartSheets.h"
#include "Imported/PrintWorld/PrintWorld.h"
#include "cmake/testmain/ZqScratchFolders.h"

#include <gtest/gtest.h>

#include <cstdlib>

#include <algorithm>
#include <optional>
#include <functional>
#include <atomic>
#include <filesystem>
#include <fstream>
#include <set>
#include <sstream>
#include <thread>

#include <csignal>
#include <fcntl.h>
#include <sys/stat.h>
#include <map>
#include <sys/wait.h>
#include <unistd.h>

namespace {

namespace fs = std::filesystem;
using namespace printworld;

const char* kChart = "CGATS.17\n"
                     "ORIGINATOR \"test\"\n"
                     "NUMBER_OF_FIELDS 7\n"
                     "BEGIN_DATA_FORMAT\n"
                     "SAMPLE_ID CMYK_C CMYK_M CMYK_Y CMYK_K LAB_L LAB_A\n"
                     "END_DATA_FORMAT\n"
                     "NUMBER_OF_SETS 3\n"
                     "BEGIN_DATA\n"
                     "P1 0 0 0 0 95 0\n"
                     "P2 100 0 0 0 55 -37\n"
                     "P3 20 40 60 10 60 10\n"
                     "END_DATA\n";

class PrintWorldTest : public ::testing::Test
{
protected:
    void SetUp() override { m_dir = zq_test_scratch::MakeFolder("printworld-"); }
    void TearDown() override { fs::remove_all(m_dir); }
    std::string writeChart(const std::string& name, const std::string& text)
    {
        std::ofstream((m_dir / name).string()) << text;
        return (m_dir / name).string();
    }
    fs::path m_dir;
};

TEST_F(PrintWorldTest, AWorldIsSetUpByItsLogicalNameOrByTheProcess)
{
    const char* before = std::getenv("ZQ_PRINT_WORLD");
    const std::string saved = before ? before : "";
    ::unsetenv("ZQ_PRINT_WORLD");
    setFolder(std::string());
    EXPECT_FALSE(isSetUp());
    ::setenv("ZQ_PRINT_WORLD", "", 1);
    EXPECT_FALSE(isSetUp());
    ::setenv("ZQ_PRINT_WORLD", m_dir.c_str(), 1);
    EXPECT_TRUE(isSetUp());
    ::unsetenv("ZQ_PRINT_WORLD");
    setFolder(m_dir.string());
    EXPECT_TRUE(isSetUp());
    setFolder(std::string());
    if (before)
        ::setenv("ZQ_PRINT_WORLD", saved.c_str(), 1);
}

TEST_F(PrintWorldTest, ChartIdIsTheKeywordElseTheFileName)
{
    EXPECT_EQ(chartId(kChart, "/x/Proof chart.it8"), "Proof chart");
    const std::string stamped = withChartId(kChart, "abc-1");
    EXPECT_EQ(chartId(stamped, "/x/Proof chart.it8"), "abc-1");
    const std::string again = withChartId(stamped, "second \"one\"");
    EXPECT_EQ(chartId(again, "/x/y.it8"), "second _one_");
    EXPECT_EQ(again.find("abc-1"), std::string::npos) << "an earlier identity is replaced";
    const auto table = readChart(again, "y.it8", nullptr);
    ASSERT_TRUE(table);
    EXPECT_EQ(table->inks, (std::vector<std::string>{"CMYK_C", "CMYK_M", "CMYK_Y", "CMYK_K"}));
    EXPECT_EQ(table->samples, (std::vector<std::string>{"P1", "P2", "P3"}));
    EXPECT_EQ(table->values[2], (std::vector<double>{20, 40, 60, 10}));
    EXPECT_NE(newChartId(), newChartId());
}

TEST_F(PrintWorldTest, BrokenChartsAreRefusedWithTheReason)
{
    // clang-format off
    const struct { const char* text; const char* reason; } cases[] = {
        {"CGATS.17\nBEGIN_DATA_FORMAT\nSAMPLE_ID CMYK_C\nEND_DATA_FORMAT\nBEGIN_DATA\nP1 x\nEND_DATA\n", "the device value 'x' is no number"},
        {"CGATS.17\nBEGIN_DATA_FORMAT\nSAMPLE_ID CMYK_C\nEND_DATA_FORMAT\nBEGIN_DATA\nP1 1 2\nEND_DATA\n", "a data line has 3 values, not 2"},
        {"CGATS.17\nBEGIN_DATA_FORMAT\nSAMPLE_ID LAB_L\nEND_DATA_FORMAT\nBEGIN_DATA\nP1 1\nEND_DATA\n", "no device values"},
        {"CGATS.17\nBEGIN_DATA\nP1 1\nEND_DATA\n", "data before its format"},
        {"CGATS.17\nBEGIN_DATA_FORMAT\nSAMPLE_ID CMYK_C\nEND_DATA_FORMAT\nBEGIN_DATA\nP1 1\n", "no complete data section"},
    };
    // clang-format on
    for (const auto& c : cases) {
        std::string error;
        EXPECT_FALSE(readChart(c.text, "c.it8", &error));
        EXPECT_EQ(error, std::string("'c.it8': ") + c.reason);
    }
    std::string error;
    EXPECT_FALSE(readChartFile((m_dir / "missing.tif").string(), &error));
    EXPECT_FALSE(error.empty());
}

// A chart of five samples, two a page: pages 1 and 2 full, page 3 one sample.
const char* kPagedChart = "CGATS.17\n"
                          "KEYWORD \"PATCHES_PER_PAGE\"\n"
                          "PATCHES_PER_PAGE 2\n"
                          "BEGIN_DATA_FORMAT\n"
                          "SAMPLE_ID CMYK_C CMYK_M\n"
                          "END_DATA_FORMAT\n"
                          "BEGIN_DATA\n"
                          "P1 10 0\n"
                          "P2 20 0\n"
                          "P3 30 0\n"
                          "P4 40 0\n"
                          "P5 50 0\n"
                          "END_DATA\n";

TEST_F(PrintWorldTest, APagesReferenceHoldsThatPagesSamplesAndItsNumber)
{
    // clang-format off
    const struct { int page; std::vector<std::string> samples; std::vector<double> cyan; } cases[] = {
        {1, {"P1", "P2"}, {10, 20}},
        {2, {"P3", "P4"}, {30, 40}},
        {3, {"P5"},       {50}}, // the last page holds the rest
    };
    // clang-format on
    const std::string identified = withChartId(kPagedChart, "paged-1");
    for (const auto& c : cases) {
        // A page named again replaces the page named before.
        const std::string text = withChartPage(withChartPage(identified, 7), c.page);
        const auto table = readChart(text, "Paged (page).it8", nullptr);
        ASSERT_TRUE(table) << c.page;
        EXPECT_EQ(table->id, "paged-1");
        EXPECT_EQ(table->page, c.page);
        EXPECT_EQ(table->samples, c.samples);
        std::vector<double> cyan;
        for (const auto& v : table->values)
            cyan.push_back(v[0]);
        EXPECT_EQ(cyan, c.cyan);
    }
    const auto whole = readChart(identified, "Paged.it8", nullptr);
    ASSERT_TRUE(whole);
    EXPECT_EQ(whole->page, 0);
    EXPECT_EQ(whole->samples.size(), 5u);

    // A page the chart does not have, one of a chart that does not say how
    // it pages, and page numbers that are none.
    const std::string unpaged =
        std::string(kPagedChart).replace(std::string(kPagedChart).find("PATCHES_PER_PAGE 2"), 18, "NUMBER_OF_SETS 5");
    // clang-format off
    const struct { std::string text; std::string reason; } refused[] = {
        {withChartPage(kPagedChart, 4),      "the chart has no page 4"},
        {withChartPage(kPagedChart, 100000), "the chart has no page 100000"},
        {withChartPage(kPagedChart, 100001), "CHART_PAGE is not a whole number from 1 to 100000"},
        {withChartPage(kPagedChart, 0),      "CHART_PAGE is not a whole number from 1 to 100000"},
        {withChartPage(kPagedChart, -2),     "CHART_PAGE is not a whole number from 1 to 100000"},
        {withChartPage(unpaged, 1),          "page 1 of a chart without PATCHES_PER_PAGE"},
        {std::string(kPagedChart).replace(std::string(kPagedChart).find("PATCHES_PER_PAGE 2"), 18,
                                          "PATCHES_PER_PAGE two"), "PATCHES_PER_PAGE is not a whole number from 1 to 100000"},
    };
    // clang-format on
    for (const auto& r : refused) {
        std::string error;
        EXPECT_FALSE(readChart(r.text, "p.it8", &error)) << r.reason;
        EXPECT_EQ(error, "'p.it8': " + r.reason);
    }
}

// A page printed alone is recorded as the sheet of that page: its samples
// read as printed there, the chart's other pages as they were printed
// before (or as paper when they never were).
TEST_F(PrintWorldTest, APagePrintedAloneIsReadWhereItLiesAndTheOtherPagesAsBefore)
{
    World world(m_dir.string());
    DeviceSpec spec;
    spec.name = "Press";
    spec.drift = 0.0;
    ASSERT_TRUE(world.setDevice(spec));
    const std::string text = withChartId(kPagedChart, "paged-2");
    std::string error;

    // Page 2 alone, the chart never printed whole: the other pages are paper.
    const auto alone = readChart(withChartPage(text, 2), "page 2.it8", &error);
    ASSERT_TRUE(alone) << error;
    const auto first = printChart(world, "Press", *alone, &error);
    ASSERT_TRUE(first) << error;
    EXPECT_EQ(first->page, 2);
    EXPECT_EQ(first->samples, (std::vector<std::string>{"P3", "P4"}));
    {
        ChartReader reader(world, "paged-2");
        ASSERT_TRUE(reader.printed());
        EXPECT_LT(deltaE76(reader.read("P3"), world.predict("Press", {30, 0})), 0.6);
        EXPECT_LT(deltaE76(reader.read("P1"), Lab{95, 0, -2}), 0.6) << "a page never printed reads as paper";
    }

    // The whole chart, then page 2 again alone with other values.
    const auto whole = readChart(text, "whole.it8", &error);
    ASSERT_TRUE(whole) << error;
    ASSERT_TRUE(printChart(world, "Press", *whole, &error)) << error;
    ChartTable again = *alone;
    again.values = {{0, 100}, {0, 50}};
    const auto reprinted = printChart(world, "Press", again, &error);
    ASSERT_TRUE(reprinted) << error;
    ChartReader reader(world, "paged-2");
    EXPECT_LT(deltaE76(reader.read("P3"), world.predict("Press", {0, 100})), 0.6) << "the page as reprinted";
    EXPECT_LT(deltaE76(reader.read("P4"), world.predict("Press", {0, 50})), 0.6);
    for (const auto& [sample, cyan] : std::vector<std::pair<std::string, double>>{{"P1", 10}, {"P2", 20}, {"P5", 50}})
        EXPECT_LT(deltaE76(reader.read(sample), world.predict("Press", {cyan, 0})), 0.6) << sample;
    // A sample of no page reads as the paper.
    EXPECT_LT(deltaE76(reader.read("P9"), Lab{95, 0, -2}), 0.6);

    // The sheets keep their pages in their files.
    std::vector<int> pages;
    for (const PrintedSheet& sheet : World(m_dir.string()).sheets("paged-2"))
        pages.push_back(sheet.page);
    EXPECT_EQ(pages, (std::vector<int>{2, 0, 2}));
    // A sheet printed after the reader was made plays no part in its run.
    again.values = {{100, 0}, {100, 0}};
    ASSERT_TRUE(printChart(world, "Press", again, &error));
    EXPECT_LT(deltaE76(reader.read("P3"), world.predict("Press", {0, 100})), 0.6);
}

TEST_F(PrintWorldTest, ANeverPrintedChartReadsAsBlankPaper)
{
    World world(m_dir.string());
    ChartReader reader(world, "never");
    EXPECT_FALSE(reader.printed());
    EXPECT_LT(deltaE76(reader.read("P2"), blankPaper()), 0.5);
}

TEST_F(PrintWorldTest, TheInstrumentReadsTheLatestSheetThroughItsDeviceModel)
{
    World world(m_dir.string());
    DeviceSpec spec;
    spec.name = "Proofer One";
    spec.drift = 0.0;
    ASSERT_TRUE(world.setDevice(spec));
    const std::string file = writeChart("Chart.it8", withChartId(kChart, "chart-7"));
    std::string error;
    // A page image prints from the reference file beside it.
    const auto sheet = printChartFile(world, "Proofer One", (m_dir / "Chart.tif").string(), &error);
    ASSERT_TRUE(sheet) << error;
    EXPECT_EQ(sheet->chart, "chart-7");
    EXPECT_EQ(world.prints("Proofer One"), 1);
    ChartReader reader(world, "chart-7");
    ASSERT_TRUE(reader.printed());
    const Lab cyan = reader.read("P2");
    EXPECT_LT(deltaE76(cyan, Lab{55, -37, -50}), 0.6) << cyan.L << " " << cyan.a << " " << cyan.b;
    // The reading repeats within the instrument's repeatability and a sample
    // not on the sheet reads as the paper.
    EXPECT_LT(deltaE76(reader.read("P2"), cyan), 1e-9);
    EXPECT_LT(deltaE76(reader.read("P99"), Lab{95, 0, -2}), 0.5);
    // A later sheet of other values is what the instrument reads next.
    ChartTable changed = *readChartFile(file, nullptr);
    changed.values[1] = {0, 100, 0, 0};
    ASSERT_TRUE(printChart(world, "Proofer One", changed, &error));
    ChartReader next(world, "chart-7");
    EXPECT_LT(deltaE76(next.read("P2"), Lab{48, 74, -3}), 0.6);
    EXPECT_EQ(world.sheets("chart-7").size(), 2u);
    EXPECT_EQ(World(m_dir.string()).prints("Proofer One"), 2) << "the record lives in files";
    // The same readings as CGATS, for the places that hand them on.
    const std::string cgats = measuredCgats(world, file);
    EXPECT_NE(cgats.find("NUMBER_OF_SETS 3\n"), std::string::npos);
    const auto measured = cgats.find("\nP2 ");
    ASSERT_NE(measured, std::string::npos);
    EXPECT_NEAR(std::stod(cgats.substr(measured + 4)), next.read("P2").L, 1e-3);
    EXPECT_TRUE(measuredCgats(world, (m_dir / "none.it8").string()).empty());
}

TEST_F(PrintWorldTest, DriftOfADeviceReachesThePaperAndGrowsWithAge)
{
    World world(m_dir.string());
    DeviceSpec spec;
    spec.name = "Drifting";
    spec.drift = 1.0;
    spec.seed = 3;
    ASSERT_TRUE(world.setDevice(spec));
    DeviceSpec still = spec;
    still.name = "Still";
    still.drift = 0.0;
    ASSERT_TRUE(world.setDevice(still));
    const std::vector<double> tone{20, 40, 60, 10};
    const double first = deltaE76(world.predict("Drifting", tone), world.predict("Still", tone));
    EXPECT_GT(first, 1.0);
    ASSERT_TRUE(world.age("Drifting", 240.0));
    EXPECT_GT(deltaE76(world.predict("Drifting", tone), world.predict("Still", tone)), first);
    ChartTable chart{"c", {"C", "M", "Y", "K"}, {"A"}, {tone}};
    const auto sheet = printChart(world, "Drifting", chart, nullptr);
    ASSERT_TRUE(sheet);
    EXPECT_NE(sheet->values[0], tone) << "the record holds the ink that reached the paper";
    // A device the world never saw gets process inks and its own drift.
    const DeviceSpec unknown = world.device("Someone's press");
    EXPECT_GT(unknown.drift, 0.0);
    EXPECT_TRUE(world.hasDevice("Someone's press"));
}

// The files of one device: its own file and those of its configurations.
std::vector<fs::path> deviceFiles(const fs::path& world)
{
    std::vector<fs::path> out;
    for (const auto& entry : fs::directory_iterator(world / "devices"))
        if (entry.path().extension() == ".ini")
            out.push_back(entry.path());
    std::sort(out.begin(), out.end());
    return out;
}

TEST_F(PrintWorldTest, EachConfigurationOfADevicePrintsThroughItsOwnModelWithTheDevicesDrift)
{
    World world(m_dir.string());
    DeviceSpec press;
    press.name = "Press";
    press.seed = 11;
    press.drift = 1.0;
    ASSERT_TRUE(world.setDevice(press));
    struct Configuration
    {
        const char* name;
        Lab paper;
    };
    const Configuration kConfigurations[] = {{"ink set 0 on Gloss", {96.0, 0.0, -4.0}},
                                             {"ink set 2 on Matte", {91.0, 1.0, 4.0}}};
    const ChartTable chart{"", {"C", "M", "Y", "K"}, {"W", "T"}, {{0, 0, 0, 0}, {40, 20, 10, 0}}};
    std::vector<PrintedSheet> printed;
    for (const Configuration& c : kConfigurations) {
        DeviceSpec spec = world.device("Press");
        spec.configuration = c.name;
        spec.paper = c.paper;
        ASSERT_TRUE(world.setDevice(spec));
        EXPECT_EQ(world.device("Press").configuration, c.name) << "a configuration set is the one printing";
        ChartTable page = chart;
        page.id = std::string("page on ") + c.name;
        std::string error;
        const auto sheet = printChart(world, "Press", page, &error);
        ASSERT_TRUE(sheet) << error;
        EXPECT_EQ(sheet->configuration, c.name);
        printed.push_back(*sheet);
    }
    // The device's own model stays as it was, and the drift is the device's
    // in each configuration: the same ink lies on the paper the same way.
    EXPECT_LT(deltaE76(world.device("Press", "").paper, Lab{95.0, 0.0, -2.0}), 1e-9);
    const DeviceSpec gloss = world.device("Press", kConfigurations[0].name);
    const DeviceSpec matte = world.device("Press", kConfigurations[1].name);
    EXPECT_EQ(gloss.seed, 11u);
    EXPECT_EQ(matte.seed, 11u);
    EXPECT_EQ(gloss.since, matte.since);
    EXPECT_EQ(PrintingModel(gloss).laidDown({40, 20, 10, 0}, 30.0, 7),
              PrintingModel(matte).laidDown({40, 20, 10, 0}, 30.0, 7));
    EXPECT_EQ(world.prints("Press"), 2) << "prints count for the device in every configuration";
    ASSERT_TRUE(world.age("Press", 48.0));
    EXPECT_DOUBLE_EQ(world.device("Press", kConfigurations[0].name).ageHours, 48.0);
    EXPECT_LT(deltaE76(world.device("Press").paper, kConfigurations[1].paper), 1e-9) << "ageing keeps the model";

    // Each sheet reads through the configuration that printed it, in this
    // world and in one opened later, whichever configuration prints now.
    World later(m_dir.string());
    for (World* reading : {&world, &later})
        for (std::size_t i = 0; i < printed.size(); ++i) {
            const Lab white = reading->measure(printed[i], "W");
            EXPECT_LT(deltaE76(white, kConfigurations[i].paper), 0.5) << kConfigurations[i].name;
            const auto again = reading->latestSheet(printed[i].chart);
            ASSERT_TRUE(again);
            EXPECT_EQ(again->configuration, kConfigurations[i].name);
            // (the file keeps six digits of the ink laid down)
            EXPECT_LT(deltaE76(reading->measure(*again, "T"), reading->measure(printed[i], "T")), 1e-3);
        }
    EXPECT_GT(deltaE76(world.measure(printed[0], "W"), world.measure(printed[1], "W")), 8.0);
    EXPECT_GT(deltaE76(world.measure(printed[0], "T"), world.measure(printed[1], "T")), 1.0);

    // Back to a configuration it knows; none it does not.
    ASSERT_TRUE(world.useConfiguration("Press", kConfigurations[0].name));
    EXPECT_LT(deltaE76(world.device("Press").paper, kConfigurations[0].paper), 1e-9);
    std::string error;
    EXPECT_FALSE(world.useConfiguration("Press", "ink set 9 on Foil", &error));
    EXPECT_EQ(error, "the device 'Press' has no configuration 'ink set 9 on Foil'");
    EXPECT_EQ(world.device("Press").configuration, kConfigurations[0].name);
    EXPECT_FALSE(world.hasConfiguration("Press", ""));
    ASSERT_TRUE(world.useConfiguration("Press", ""));
    EXPECT_LT(deltaE76(world.device("Press").paper, Lab{95.0, 0.0, -2.0}), 1e-9);
    EXPECT_EQ(deviceFiles(m_dir).size(), 3u) << "the device and its two configurations";
}

TEST_F(PrintWorldTest, AWorldFromBeforeConfigurationsLoadsAsItPrinted)
{
    // The files as a world kept them before devices had configurations.
    World world(m_dir.string());
    DeviceSpec old;
    old.name = "Old Press";
    ASSERT_TRUE(world.setDevice(old));
    const auto sheet =
        printChart(world, "Old Press", {"old page", {"C", "M", "Y", "K"}, {"W"}, {{0, 0, 0, 0}}}, nullptr);
    ASSERT_TRUE(sheet);
    const std::vector<fs::path> files = deviceFiles(m_dir);
    ASSERT_EQ(files.size(), 1u);
    std::ofstream(files[0]) << "name=Old Press\nprofile=\ninks=C;M;Y;K\nsolids=\npaper=93 1 -3\ntvi=\nseed=5\n"
                               "drift=0\nageHours=0\nsince=1700000000\n";
    fs::path written;
    for (const auto& folder : fs::directory_iterator(m_dir / "sheets"))
        for (const auto& entry : fs::directory_iterator(folder.path()))
            written = entry.path();
    ASSERT_FALSE(written.empty());
    std::ofstream(written) << "#printworld sheet 1\nchart\told page\ndevice\tOld Press\ntime\t1700000000000\n"
                              "print\t0\ninks\tC\tM\tY\tK\npatch\tW\t0\t0\t0\t0\n";

    World loaded(m_dir.string());
    const DeviceSpec spec = loaded.device("Old Press");
    EXPECT_EQ(spec.configuration, "");
    EXPECT_EQ(spec.seed, 5u);
    EXPECT_EQ(spec.inks, (std::vector<std::string>{"C", "M", "Y", "K"}));
    const auto kept = loaded.latestSheet("old page");
    ASSERT_TRUE(kept);
    EXPECT_EQ(kept->configuration, "");
    EXPECT_LT(deltaE76(loaded.measure(*kept, "W"), Lab{93, 1, -3}), 0.5);
    // A configuration joining later leaves the old sheet read as printed.
    DeviceSpec matte = spec;
    matte.configuration = "ink set 2 on Matte";
    matte.paper = Lab{90, 2, 5};
    ASSERT_TRUE(loaded.setDevice(matte));
    EXPECT_LT(deltaE76(loaded.measure(*kept, "W"), Lab{93, 1, -3}), 0.5);
    EXPECT_LT(deltaE76(loaded.device("Old Press", "").paper, Lab{93, 1, -3}), 1e-9);
    EXPECT_EQ(loaded.device("Old Press").seed, 5u);
}

TEST_F(PrintWorldTest, ConcurrentPrintersLoseNoSheet)
{
    const ChartTable chart{"shared", {"C", "M", "Y", "K"}, {"A", "B"}, {{10, 20, 30, 40}, {50, 0, 0, 0}}};
    std::vector<pid_t> children;
    for (int p = 0; p < 3; ++p) {
        const pid_t pid = ::fork();
        if (pid == 0) {
            World world(m_dir.string());
            bool ok = true;
            for (int i = 0; i < 15; ++i)
                ok = printChart(world, "Shared", chart, nullptr).has_value() && ok;
            ::_exit(ok ? 0 : 1);
        }
        children.push_back(pid);
    }
    std::vector<std::thread> threads;
    for (int t = 0; t < 2; ++t)
        threads.emplace_back([&] {
            World world(m_dir.string());
            for (int i = 0; i < 15; ++i)
                printChart(world, "Shared", chart, nullptr);
        });
    for (auto& t : threads)
        t.join();
    for (pid_t pid : children) {
        int status = 0;
        ASSERT_EQ(::waitpid(pid, &status, 0), pid);
        EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
    }
    World world(m_dir.string());
    const auto sheets = world.sheets("shared");
    EXPECT_EQ(sheets.size(), 75u);
    // Each sheet has its own print number: the first 75 of the device.
    std::set<std::int64_t> numbers;
    for (const auto& s : sheets) {
        EXPECT_EQ(s.samples.size(), 2u);
        numbers.insert(s.printNumber);
    }
    EXPECT_EQ(numbers.size(), 75u) << "print numbers given twice: " << 75 - numbers.size();
    EXPECT_EQ(*numbers.begin(), 0);
    EXPECT_EQ(*numbers.rbegin(), 74);
    EXPECT_EQ(world.prints("Shared"), 75);
}

// The lines of a device file as the world writes it, one of them replaced.
std::string withLine(const std::string& text, int number, const std::string& line)
{
    std::istringstream in(text);
    std::string out, kept;
    for (int n = 1; std::getline(in, kept); ++n)
        out += (n == number ? line : kept) + "\n";
    return out;
}

std::string contentOf(const fs::path& file)
{
    std::ifstream in(file, std::ios::binary);
    std::ostringstream out;
    out << in.rdbuf();
    return out.str();
}

// The print log of the one device that printed in a world's folder; empty
// when there is none.
fs::path printLogIn(const fs::path& world)
{
    fs::path log;
    for (const auto& entry : fs::directory_iterator(world / "devices"))
        if (entry.path().extension() == ".log")
            log = entry.path();
    return log;
}

// A print stopped between its sheet and its line in the device's print log
// (a kill, a log that cannot be written) must not leave a sheet whose print
// number the next print takes again: two sheets of one number read with the
// same instrument noise and drift, as one sheet.
TEST_F(PrintWorldTest, APrintCutShortLeavesNoSheetAndGivesNoPrintNumberTwice)
{
    const ChartTable chart{"cut", {"C", "M", "Y", "K"}, {"A"}, {{10, 20, 30, 40}}};
    World world(m_dir.string());
    ASSERT_TRUE(printChart(world, "Cut", chart, nullptr));
    const fs::path log = printLogIn(m_dir);
    ASSERT_FALSE(log.empty());
    const std::string kept = contentOf(log);
    // A log that cannot be appended to fails the print, and nothing of it
    // stays on paper.
    fs::remove(log);
    fs::create_directory(log);
    std::string error;
    EXPECT_FALSE(printChart(world, "Cut", chart, &error));
    EXPECT_EQ(error, log.string() + ": the log is not a regular file");
    EXPECT_EQ(world.sheets("cut").size(), 1u) << "the failed print left a sheet";
    fs::remove(log);
    std::ofstream(log, std::ios::binary) << kept;
    const auto next = printChart(world, "Cut", chart, nullptr);
    ASSERT_TRUE(next);
    EXPECT_EQ(next->printNumber, 1);

    // Printers killed at any moment of a print: every sheet they left has
    // a number of its own, one the log counts. Each is killed only once it
    // has printed a sheet, however slowly a busy machine lets it start, and
    // then at some moment of the prints after it.
    const auto sheetsOnPaper = [&] {
        std::size_t n = 0;
        std::error_code ec;
        for (fs::recursive_directory_iterator it(m_dir / "sheets", ec), end; !ec && it != end; it.increment(ec))
            n += it->path().extension() == ".sheet" ? 1 : 0;
        return n;
    };
    for (int k = 0; k < 40; ++k) {
        const std::size_t before = sheetsOnPaper();
        const pid_t pid = ::fork();
        ASSERT_GE(pid, 0);
        if (pid == 0) {
            World printer(m_dir.string());
            for (;;)
                printChart(printer, "Killed", chart, nullptr);
        }
        for (int i = 0; i < 120000 && sheetsOnPaper() <= before; ++i)
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        std::this_thread::sleep_for(std::chrono::microseconds((k * 7919) % 23000));
        ::kill(pid, SIGKILL);
        ASSERT_EQ(::waitpid(pid, nullptr, 0), pid);
    }
    World after(m_dir.string());
    std::map<std::int64_t, int> numbers;
    int given = 0;
    for (const auto& s : after.sheets("cut")) {
        if (s.device != "Killed")
            continue;
        EXPECT_LT(s.printNumber, after.prints("Killed"));
        given += ++numbers[s.printNumber] > 1;
    }
    EXPECT_GE(numbers.size(), 40u) << "a printer was killed before it printed";
    EXPECT_EQ(given, 0) << "print numbers given again, of " << numbers.size() + given << " sheets";
}

// A printing system that lost track of a print asks again with the same
// job: the world prints a job's chart once and answers with that sheet.
TEST_F(PrintWorldTest, AJobsChartIsPrintedOnceHoweverOftenItIsAsked)
{
    World world(m_dir.string());
    const ChartTable chart{"ordered", {"C", "M", "Y", "K"}, {"A", "B"}, {{10, 20, 30, 40}, {0, 0, 0, 100}}};
    const auto first = printJobChart(world, "Proofer", chart, "job 7 run a", nullptr);
    ASSERT_TRUE(first);
    EXPECT_EQ(first->job, "job 7 run a");
    World other(m_dir.string());
    const auto again = printJobChart(other, "Proofer", chart, "job 7 run a", nullptr);
    ASSERT_TRUE(again);
    EXPECT_EQ(again->stamp, first->stamp);
    EXPECT_EQ(again->printNumber, 0);
    EXPECT_EQ(world.sheets("ordered").size(), 1u);
    // Another run of the job, and a print of no job, print anew.
    EXPECT_EQ(printJobChart(world, "Proofer", chart, "job 7 run b", nullptr)->printNumber, 1);
    EXPECT_EQ(printChart(world, "Proofer", chart, nullptr)->printNumber, 2);
    EXPECT_EQ(printChart(world, "Proofer", chart, nullptr)->printNumber, 3);
    const auto all = world.sheets("ordered");
    ASSERT_EQ(all.size(), 4u);
    EXPECT_EQ(all[0].job, "job 7 run a");
    EXPECT_EQ(all[1].job, "job 7 run b");
    EXPECT_EQ(all[2].job, "");
    EXPECT_EQ(world.prints("Proofer"), 4);

    // What the world would refuse to read, it does not print.
    // clang-format off
    const struct { ChartTable chart; std::string says; } refused[] = {
        {{"bad", {"C", "M"}, {"A", "B"}, {{1, 2}, {3}}},  "the patch 'B' has 1 ink values, not 2"},
        {{"bad", {"C"}, {"A", "B", "A"}, {{1}, {2}, {3}}}, "the patch 'A' appears a second time"},
        {{"bad", {"C"}, {"A\tB", "A B"}, {{1}, {2}}},      "the patch 'A B' appears a second time"},
        {{"bad", {"C"}, {"A", "B"}, {{1}}},                "2 samples with 1 lists of ink values"},
    };
    // clang-format on
    for (const auto& r : refused) {
        std::string error;
        EXPECT_FALSE(printChart(world, "Proofer", r.chart, &error)) << r.says;
        EXPECT_EQ(error, "the sheet of 'bad' cannot be kept: " + r.says);
    }
    EXPECT_TRUE(world.sheets("bad").empty());
    EXPECT_EQ(world.prints("Proofer"), 4);
}

// A device's print log that is no log (a pipe, a folder, a file larger than
// any log) fails its prints and its count with the log's name, and stalls
// nothing; the device prints again once the log is one.
TEST_F(PrintWorldTest, APrintLogThatIsNoBoundedFileIsRefusedWithItsName)
{
    const ChartTable chart{"logged", {"C", "M", "Y", "K"}, {"A"}, {{10, 20, 30, 40}}};
    World world(m_dir.string());
    ASSERT_TRUE(printChart(world, "Logged", chart, nullptr));
    const fs::path log = printLogIn(m_dir);
    ASSERT_FALSE(log.empty());
    const std::string kept = contentOf(log);
    // clang-format off
    const struct { const char* what; std::function<void()> make; std::string says; } cases[] = {
        {"pipe",   [&] { ASSERT_EQ(::mkfifo(log.c_str(), 0644), 0); }, ": the log is not a regular file"},
        {"folder", [&] { fs::create_directory(log); },                  ": the log is not a regular file"},
        {"huge",   [&] { std::ofstream(log) << kept; fs::resize_file(log, (std::uintmax_t(64) << 20) + 1); },
                   ": the log is larger than 67108864 bytes"},
    };
    // clang-format on
    for (const auto& c : cases) {
        fs::remove(log);
        c.make();
        std::atomic<bool> done{false};
        std::string error;
        std::optional<PrintedSheet> printed;
        std::thread printer([&] {
            printed = printChart(world, "Logged", chart, &error);
            done = true;
        });
        for (int wait = 0; wait < 6000 && !done; ++wait)
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        int reader = -1;
        if (!done) {
            ADD_FAILURE() << c.what << ": the print waits on its log";
            // A writer that comes and goes lets the counting go on, and a
            // reader kept open lets the appending go on.
            const int writer = ::open(log.c_str(), O_WRONLY | O_NONBLOCK);
            reader = ::open(log.c_str(), O_RDONLY | O_NONBLOCK);
            ::close(writer);
        }
        printer.join();
        if (reader >= 0)
            ::close(reader);
        EXPECT_FALSE(printed) << c.what;
        EXPECT_EQ(error, log.string() + c.says) << c.what;
        try {
            world.prints("Logged");
            ADD_FAILURE() << c.what << ": counted";
        } catch (const WorldFileError& e) {
            EXPECT_EQ(std::string(e.what()), log.string() + c.says) << c.what;
        }
        EXPECT_EQ(world.sheets("logged").size(), 1u) << c.what;
    }
    fs::remove(log);
    std::ofstream(log, std::ios::binary) << kept << std::string(100000, 'x') << "\n";
    const auto next = printChart(world, "Logged", chart, nullptr);
    ASSERT_TRUE(next);
    EXPECT_EQ(next->printNumber, 2) << "a long damaged line counts as one print";
    EXPECT_EQ(world.prints("Logged"), 3);
}

// A job's print asks the world for its own sheet only: another sheet of the
// chart that is damaged is passed by, and a job whose own sheet is damaged
// prints anew.
TEST_F(PrintWorldTest, AJobsPrintLooksUpItsOwnSheetAndPassesADamagedOneBy)
{
    World world(m_dir.string());
    const ChartTable chart{"looked", {"C", "M", "Y", "K"}, {"A"}, {{10, 20, 30, 40}}};
    const auto first = printJobChart(world, "Proofer", chart, "job 1 run a", nullptr);
    const auto second = printJobChart(world, "Proofer", chart, "job 2 run a", nullptr);
    ASSERT_TRUE(first && second);
    fs::path firstFile;
    for (const auto& folder : fs::directory_iterator(m_dir / "sheets"))
        for (const auto& entry : fs::directory_iterator(folder.path()))
            if (entry.path().stem() == first->stamp)
                firstFile = entry.path();
    ASSERT_FALSE(firstFile.empty());
    std::ofstream(firstFile, std::ios::trunc) << "#printworld sheet 1\nchart\tlooked\nprint\tsoon\n";
    std::string error;
    const auto third = printJobChart(world, "Proofer", chart, "job 3 run a", &error);
    ASSERT_TRUE(third) << error;
    EXPECT_EQ(third->printNumber, 2);
    const auto secondAgain = printJobChart(world, "Proofer", chart, "job 2 run a", &error);
    ASSERT_TRUE(secondAgain) << error;
    EXPECT_EQ(secondAgain->stamp, second->stamp) << "printed once";
    const auto firstAgain = printJobChart(world, "Proofer", chart, "job 1 run a", &error);
    ASSERT_TRUE(firstAgain) << error;
    EXPECT_NE(firstAgain->stamp, first->stamp);
    EXPECT_EQ(firstAgain->printNumber, 3);
    EXPECT_EQ(world.prints("Proofer"), 4);
}

// The instrument reads the latest sheet of a chart, and only that one: an
// older damaged sheet never stops the reading; the latest one damaged fails
// it with its name.
TEST_F(PrintWorldTest, TheLatestSheetIsReadPastDamagedOnes)
{
    World world(m_dir.string());
    const ChartTable chart{"read", {"C", "M", "Y", "K"}, {"A"}, {{10, 20, 30, 40}}};
    std::vector<PrintedSheet> printed;
    for (int i = 0; i < 3; ++i) {
        const auto sheet = printJobChart(world, "Proofer", chart, "job " + std::to_string(i) + " run a", nullptr);
        ASSERT_TRUE(sheet);
        printed.push_back(*sheet);
    }
    auto fileOf = [&](const PrintedSheet& sheet) {
        for (const auto& folder : fs::directory_iterator(m_dir / "sheets"))
            for (const auto& entry : fs::directory_iterator(folder.path()))
                if (entry.path().stem() == sheet.stamp && entry.path().extension() == ".sheet")
                    return entry.path();
        return fs::path();
    };
    const fs::path oldest = fileOf(printed[0]), newest = fileOf(printed[2]);
    ASSERT_FALSE(oldest.empty());
    ASSERT_FALSE(newest.empty());
    std::ofstream(oldest, std::ios::trunc) << "#printworld sheet 1\nchart\tread\nprint\tsoon\n";
    auto latest = world.latestSheet("read");
    ASSERT_TRUE(latest);
    EXPECT_EQ(latest->stamp, printed[2].stamp);
    fs::remove(newest);
    fs::create_directory(newest);
    try {
        world.latestSheet("read");
        ADD_FAILURE() << "a latest sheet that is no file was read";
    } catch (const WorldFileError& e) {
        EXPECT_NE(std::string(e.what()).find(newest.string()), std::string::npos) << e.what();
    }
}

// A device file damaged or edited to hold a value outside its range is
// refused with its file and line: the reading fails instead of measuring a
// guess (paper of NaN read every patch as black, a huge drift read cyan as
// paper), and the file stays as it is.
TEST_F(PrintWorldTest, ADeviceFileWithABadValueIsRefusedWithItsLine)
{
    DeviceSpec press;
    press.name = "Press";
    press.inks = {"C", "M", "Y", "K"};
    press.solids = {Lab{55, -37, -50}};
    press.tvi = {14};
    press.drift = 1.0;
    World world(m_dir.string());
    ASSERT_TRUE(world.setDevice(press));
    const auto printed = printChart(world, "Press", {"page", {"C", "M", "Y", "K"}, {"C"}, {{100, 0, 0, 0}}}, nullptr);
    ASSERT_TRUE(printed);
    const fs::path file = deviceFiles(m_dir).at(0);
    const std::string good = contentOf(file);
    // Lines: 1 name, 2 profile, 3 inks, 4 solids, 5 paper, 6 tvi, 7 seed,
    // 8 drift, 9 ageHours, 10 since, 11 configuration.
    struct Case
    {
        int line;
        std::string text; // the line's new text
        std::string says;
    };
    const std::string labRange = "is not an L from 0 to 100 and a, b from -128 to 128";
    // clang-format off
    const Case cases[] = {
        {5, "paper=nan nan nan",   "the paper 'nan nan nan' " + labRange},
        {5, "paper=1e400 0 0",     "the paper '1e400 0 0' " + labRange},
        {5, "paper=101 0 0",       "the paper '101 0 0' " + labRange},
        {5, "paper=95 0",          "the paper '95 0' " + labRange},
        {5, "paper=95 0 -2 7",     "the paper '95 0 -2 7' " + labRange},
        {5, "paper=95 0x -2",      "the paper '95 0x -2' " + labRange},
        {4, "solids=nan 0 0",      "the solid 'nan 0 0' " + labRange},
        {4, "solids=55 -37 -500",  "the solid '55 -37 -500' " + labRange},
        {6, "tvi=60",              "the tone value increase '60' is not a number from 0 to 50"},
        {6, "tvi=-1",              "the tone value increase '-1' is not a number from 0 to 50"},
        {7, "seed=-1",             "the seed '-1' is not a whole number from 0 to 4294967295"},
        {7, "seed=4294967296",     "the seed '4294967296' is not a whole number from 0 to 4294967295"},
        {8, "drift=1e308",         "the drift '1e308' is not a number from 0 to 5"},
        {8, "drift=nan",           "the drift 'nan' is not a number from 0 to 5"},
        {8, "drift=inf",           "the drift 'inf' is not a number from 0 to 5"},
        {8, "drift=-0.5",          "the drift '-0.5' is not a number from 0 to 5"},
        {8, "drift=",              "the drift '' is not a number from 0 to 5"},
        {9, "ageHours=1e308",      "the age '1e308' is not a number of hours from 0 to 1000000"},
        {9, "ageHours=-3",         "the age '-3' is not a number of hours from 0 to 1000000"},
        {10, "since=-1",           "the start '-1' is not a time in seconds"},
        {10, "since=1e9",          "the start '1e9' is not a time in seconds"},
        {3, "inks=1;2;3;4;5;6;7;8;9;10;11;12;13;14;15;16", "more than 15 inks"},
        {8, "not a line of keys",  "'not a line of keys' is no key=value line"},
        {8, "colour=red",          "unknown key 'colour'"},
        {9, "drift=1",             "'drift' appears a second time"},
    };
    // clang-format on
    for (const Case& c : cases) {
        std::ofstream(file, std::ios::trunc) << withLine(good, c.line, c.text);
        const std::string expected = file.string() + " line " + std::to_string(c.line) + ": " + c.says;
        try {
            World(m_dir.string()).device("Press");
            ADD_FAILURE() << c.text << " was read";
        } catch (const WorldFileError& e) {
            EXPECT_EQ(std::string(e.what()), expected);
        }
        World again(m_dir.string());
        std::string error;
        EXPECT_FALSE(printChart(again, "Press", {"page", {"C"}, {"C"}, {{100}}}, &error)) << c.text;
        EXPECT_EQ(error, expected);
        EXPECT_THROW(again.measure(*printed, "C"), WorldFileError) << c.text;
        EXPECT_FALSE(again.age("Press", 1.0, &error)) << c.text;
        EXPECT_EQ(contentOf(file), withLine(good, c.line, c.text)) << "left as it was: " << c.text;
    }
    // Damage that is no line of its own: an empty or binary file, one cut
    // short. Neither is taken for a device never set (a fresh drift of 0
    // where 1 was kept).
    const struct
    {
        std::string content;
        std::string says;
    } whole[] = {
        {"", file.string() + ": the file is empty"},
        {std::string("name=Press\n\0\x01\x02\xff\n", 16), file.string() + ": the file holds binary data"},
        {good.substr(0, good.find("drift=")), file.string() + ": the file lacks its 'drift' line"},
    };
    for (const auto& w : whole) {
        std::ofstream(file, std::ios::trunc | std::ios::binary) << w.content;
        World again(m_dir.string());
        std::string error;
        EXPECT_FALSE(printChart(again, "Press", {"page", {"C"}, {"C"}, {{100}}}, &error));
        EXPECT_EQ(error, w.says);
        EXPECT_EQ(contentOf(file), w.content) << w.says;
    }
    // Mended, it prints again; a world older than configurations (no
    // configuration line) still reads.
    std::ofstream(file, std::ios::trunc) << good.substr(0, good.find("configuration="));
    EXPECT_DOUBLE_EQ(World(m_dir.string()).device("Press").drift, 1.0);
    EXPECT_TRUE(printChart(world, "Press", {"page", {"C"}, {"C"}, {{100}}}, nullptr));
}

TEST_F(PrintWorldTest, AConfigurationOrSheetWithABadValueFailsTheReadingWithItsLine)
{
    World world(m_dir.string());
    DeviceSpec press;
    press.name = "Press";
    ASSERT_TRUE(world.setDevice(press));
    DeviceSpec matte = press;
    matte.configuration = "matte";
    ASSERT_TRUE(world.setDevice(matte));
    fs::path configuration;
    for (const fs::path& f : deviceFiles(m_dir))
        if (!f.stem().extension().empty()) // <device key>.<configuration key>.ini
            configuration = f;
    ASSERT_FALSE(configuration.empty());
    const std::string good = contentOf(configuration);
    std::ofstream(configuration, std::ios::trunc) << withLine(good, 5, "paper=nan nan nan");
    std::string error;
    EXPECT_FALSE(printChart(world, "Press", {"page", {"C"}, {"A"}, {{50}}}, &error));
    EXPECT_EQ(error, configuration.string()
                         + " line 5: the paper 'nan nan nan' is not an L from 0 to 100 and a, b "
                           "from -128 to 128");
    std::ofstream(configuration, std::ios::trunc) << good;

    const auto sheet = printChart(world, "Press", {"page", {"C"}, {"A"}, {{50}}}, nullptr);
    ASSERT_TRUE(sheet);
    fs::path sheetFile;
    for (const auto& folder : fs::directory_iterator(m_dir / "sheets"))
        for (const auto& entry : fs::directory_iterator(folder.path()))
            sheetFile = entry.path();
    const std::string kept = contentOf(sheetFile);
    const std::string chartFile = writeChart("page.it8", "CGATS.17\nBEGIN_DATA_FORMAT\nSAMPLE_ID CMYK_C\n"
                                                         "END_DATA_FORMAT\nBEGIN_DATA\nA 50\nEND_DATA\n");
    // Lines: 1 header, 2 chart, 3 device, 4 time, 5 print, 6 configuration,
    // 7 inks, 8 patch. A text of two lines puts a line after the one it
    // replaces, and the second is the one named.
    // clang-format off
    const struct { int line; std::string text; std::string says; } cases[] = {
        {8, "patch\tA\tnan",   "the ink value 'nan' is not a percentage from 0 to 100"},
        {8, "patch\tA\t1e400", "the ink value '1e400' is not a percentage from 0 to 100"},
        {8, "patch\tA\t101",   "the ink value '101' is not a percentage from 0 to 100"},
        {8, "patch\tA\t-1",    "the ink value '-1' is not a percentage from 0 to 100"},
        {8, "patch\tA",         "the patch 'A' has 0 ink values, not 1"},
        {8, "patch\tA\t50\t50", "the patch 'A' has 2 ink values, not 1"},
        {8, "patch\tA\t50\npatch\tA\t50", "the patch 'A' appears a second time"},
        {4, "time\tsoon",       "the time 'soon' is not a whole number"},
        {5, "print\t-3",        "the print number '-3' is not a whole number"},
        {5, "print\t0\nprint\t1", "'print' appears a second time"},
        {3, "device\tPress\ndevice\tPress", "'device' appears a second time"},
        {7, "inks\tC\ninks\tC", "'inks' appears a second time"},
        {5, "colour\tred",      "unknown entry 'colour'"},
        {5, "print\t0\npage\t0",      "the page '0' is not a whole number from 1 to 100000"},
        {5, "print\t0\npage\t100001", "the page '100001' is not a whole number from 1 to 100000"},
        {5, "print\t0\npage\tone",    "the page 'one' is not a whole number from 1 to 100000"},
        {5, "print\t0\npage\t1\npage\t1", "'page' appears a second time"},
        {1, "#another sheet",   "not a sheet of the print world"},
    };
    // clang-format on
    for (const auto& c : cases) {
        std::ofstream(sheetFile, std::ios::trunc) << withLine(kept, c.line, c.text);
        const int named = c.line + int(std::count(c.text.begin(), c.text.end(), '\n'));
        const std::string expected = sheetFile.string() + " line " + std::to_string(named) + ": " + c.says;
        try {
            ChartReader reader(world, "page");
            ADD_FAILURE() << c.text << " was read";
        } catch (const WorldFileError& e) {
            EXPECT_EQ(std::string(e.what()), expected);
        }
        EXPECT_EQ(measuredCgats(world, chartFile, &error), "") << c.text;
        EXPECT_EQ(error, expected);
    }
    // The highest page a sheet may be of reads.
    std::ofstream(sheetFile, std::ios::trunc) << withLine(kept, 5, "print\t0\npage\t100000");
    EXPECT_EQ(World(m_dir.string()).latestSheet("page")->page, 100000);
    std::ofstream(sheetFile, std::ios::trunc) << kept;
    EXPECT_NE(measuredCgats(world, chartFile, &error), "");
}

// One world reads its device and configuration files again on every
// reading: another process may change them in place between two patches.
TEST_F(PrintWorldTest, EveryReadingFollowsTheDeviceAndConfigurationFilesAsTheyAreNow)
{
    World world(m_dir.string());
    DeviceSpec press;
    press.name = "Press";
    press.seed = 3;
    press.drift = 1.0;
    ASSERT_TRUE(world.setDevice(press));
    DeviceSpec matte = press;
    matte.configuration = "matte";
    matte.paper = Lab{91.0, 1.0, 4.0};
    ASSERT_TRUE(world.setDevice(matte));
    std::string error;
    const auto sheet = printChart(world, "Press", {"page", {"C"}, {"W"}, {{0}}}, &error);
    ASSERT_TRUE(sheet) << error;
    fs::path deviceFile, configurationFile;
    for (const fs::path& f : deviceFiles(m_dir))
        (f.stem().extension().empty() ? deviceFile : configurationFile) = f;
    ASSERT_FALSE(deviceFile.empty() || configurationFile.empty());
    const std::string device = contentOf(deviceFile), configuration = contentOf(configurationFile);
    const Lab white = world.measure(*sheet, "W");
    EXPECT_LT(deltaE76(white, matte.paper), 0.5);

    // Rewritten in place, as long as before: the next reading is the new paper.
    std::ofstream(configurationFile, std::ios::trunc) << withLine(configuration, 5, "paper=81 1 4");
    EXPECT_LT(deltaE76(world.measure(*sheet, "W"), Lab{81.0, 1.0, 4.0}), 0.5);
    std::ofstream(deviceFile, std::ios::trunc) << withLine(device, 8, "drift=2");
    EXPECT_DOUBLE_EQ(world.device("Press", "matte").drift, 2.0);
    EXPECT_DOUBLE_EQ(world.device("Press").drift, 2.0);

    // Damage is refused at every reading, not only the first.
    const struct
    {
        fs::path file;
        std::string good;
        std::string bad;
        std::string says;
    } cases[] = {
        {configurationFile, configuration, withLine(configuration, 5, "paper=nan nan nan"),
         " line 5: the paper 'nan nan nan' is not an L from 0 to 100 and a, b from -128 to 128"},
        {deviceFile, device, withLine(device, 8, "drift=9"), " line 8: the drift '9' is not a number from 0 to 5"},
    };
    for (const auto& c : cases)
        for (int reading = 0; reading < 2; ++reading) {
            std::ofstream(c.file, std::ios::trunc) << c.bad;
            try {
                world.measure(*sheet, "W");
                ADD_FAILURE() << c.bad << " was read";
            } catch (const WorldFileError& e) {
                EXPECT_EQ(std::string(e.what()), c.file.string() + c.says);
            }
            std::ofstream(c.file, std::ios::trunc) << c.good;
            EXPECT_EQ(deltaE76(world.measure(*sheet, "W"), white), 0.0) << reading;
        }
    EXPECT_EQ(world.device("Press").drift, 1.0);
}

} // namespace
