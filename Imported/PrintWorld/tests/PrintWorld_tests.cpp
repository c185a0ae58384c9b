#include "Imported/PrintWorld/ChartSheets.h"
#include "Imported/PrintWorld/PrintWorld.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <thread>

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
    void SetUp() override
    {
        m_dir = fs::temp_directory_path()
                / ("printworld-" + std::to_string(::getpid()) + "-"
                   + ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(m_dir);
        fs::create_directories(m_dir);
    }
    void TearDown() override { fs::remove_all(m_dir); }
    std::string writeChart(const std::string& name, const std::string& text)
    {
        std::ofstream((m_dir / name).string()) << text;
        return (m_dir / name).string();
    }
    fs::path m_dir;
};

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
    for (const auto& s : sheets)
        EXPECT_EQ(s.samples.size(), 2u);
    EXPECT_EQ(world.prints("Shared"), 75);
}

} // namespace
