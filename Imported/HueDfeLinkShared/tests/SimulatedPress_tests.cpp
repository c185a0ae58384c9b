// The demo press in the print world: each of its configurations prints
// through its own model, with the press's drift.
#include "Imported/HueDfeLinkShared/DfeLink.h"
#include "Imported/HueDfeLinkShared/FrontEnd.h"

#include "Imported/HueCoreShared/InkSets.h"
#include "Imported/HueCoreShared/Library.h"
#include "Imported/HueCoreShared/SettingsFolderBuilder.h"
#include "Imported/PrintWorld/ChartSheets.h"
#include "Imported/PrintWorld/PrintWorld.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include <unistd.h>

namespace {

namespace fs = std::filesystem;

const char* const kPress = "DEMO-PRESS";
const char* const kGloss = "ink set CMYK on Demo Gloss";
const char* const kMatte = "ink set CMYKO on Demo Matte";

class SimulatedPress : public ::testing::Test
{
protected:
    static void SetUpTestSuite()
    {
        dir_ = fs::temp_directory_path() / ("dfe-simulated-press-" + std::to_string(::getpid()));
        fs::remove_all(dir_);
        std::string error;
        ASSERT_TRUE(huecore::buildDemoWorld((dir_ / "cms").string(), (dir_ / "dgc").string(), &error)) << error;
    }
    static void TearDownTestSuite()
    {
        printworld::setFolder(std::string());
        fs::remove_all(dir_);
    }
    void SetUp() override
    {
        world_ = dir_ / ("world-" + std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()));
        fs::remove_all(world_);
        printworld::setFolder(world_.string());
        link_ = CMSDFE_Init(TCMS_Init((dir_ / "cms").c_str(), (dir_ / "dgc").c_str(), nullptr, false, false), 0);
        ASSERT_TRUE(link_);
    }
    void TearDown() override { CMSDFE_End(link_); }

    // One page of paper white and a tint, in the ink set's channels.
    static printworld::ChartTable page(const std::string& id, int inkSet)
    {
        printworld::ChartTable chart;
        chart.id = id;
        for (const TCMS::InkInfo& ink : TIDB_GetInksInInkSet(inkSet))
            chart.inks.push_back(ink.inkName);
        const struct
        {
            const char* sample;
            double cmyk[4];
        } kPatches[] = {{"W", {0, 0, 0, 0}},     {"C", {100, 0, 0, 0}}, {"M", {0, 100, 0, 0}},
                        {"Y", {0, 0, 100, 0}},   {"K", {0, 0, 0, 100}}, {"T", {40, 30, 20, 10}},
                        {"R", {0, 100, 100, 0}}, {"Q", {50, 50, 50, 0}}};
        for (const auto& p : kPatches) {
            chart.samples.push_back(p.sample);
            std::vector<double> values(chart.inks.size(), 0.0);
            for (std::size_t i = 0; i < 4 && i < values.size(); ++i)
                values[i] = p.cmyk[i];
            chart.values.push_back(values);
        }
        return chart;
    }
    printworld::PrintedSheet printOn(int cmsId, const std::string& id, int inkSet)
    {
        EXPECT_TRUE(CMSDFE_JoinPrintWorld(link_, kPress, cmsId));
        printworld::World world;
        std::string error;
        const auto sheet = printworld::printChart(world, kPress, page(id, inkSet), &error);
        EXPECT_TRUE(sheet) << error;
        return sheet ? *sheet : printworld::PrintedSheet();
    }

    static fs::path dir_;
    fs::path world_;
    CMSDFE_Link* link_ = nullptr;
};
fs::path SimulatedPress::dir_;

TEST(SimulatedPressNames, AConfigurationIsNamedByItsInkSetAndPaper)
{
    const struct
    {
        CMSDFEConfigSpec spec;
        const char* name;
    } kCases[] = {
        {{0, "Demo Gloss", "HDI", "Standard"}, "ink set CMYK on Demo Gloss"},
        {{3, "Demo Matte", "HDI", "Standard"}, "ink set CMYKO on Demo Matte"},
        {{3, "Demo Matte", "Other", "Light"}, "ink set CMYKO on Demo Matte"},
        {{2, "Demo Matte", "HDI", "Standard"}, "ink set CMYKR on Demo Matte"},
        {{18, "", "", ""}, "ink set CMYKOGV"},
        {{19, "", "", ""}, "ink set 19"},
    };
    for (const auto& c : kCases)
        EXPECT_EQ(CMSDFE_PrintWorldConfiguration(c.spec), c.name) << c.name;
}

TEST_F(SimulatedPress, TheDemoConfigurationsPrintTheSameInkValuesAsTheirOwnColours)
{
    const printworld::PrintedSheet gloss = printOn(1, "gloss page", 0);
    const printworld::PrintedSheet matte = printOn(2, "matte page", 3);
    EXPECT_EQ(gloss.configuration, kGloss);
    EXPECT_EQ(matte.configuration, kMatte);
    printworld::World world;
    EXPECT_EQ(world.device(kPress).configuration, kMatte) << "the press prints on the paper it joined with last";
    // The demo's two papers are of one white; the configurations print the
    // tints apart: the gloss one as its profile predicts, the matte one as
    // its ink set's inks mix.
    const struct
    {
        const char* sample;
        double apart;
    } kApart[] = {{"T", 10.0}, {"Q", 10.0}, {"C", 1.0}, {"M", 1.0}, {"R", 1.0}};
    for (const auto& c : kApart) {
        const printworld::Lab g = world.measure(gloss, c.sample), m = world.measure(matte, c.sample);
        EXPECT_GT(printworld::deltaE76(g, m), c.apart)
            << c.sample << ": " << g.L << " " << g.a << " " << g.b << " / " << m.L << " " << m.a << " " << m.b;
    }
    // Each model is the configuration's: the gloss one has its profile, the
    // matte one the ink set's inks without a profile.
    const printworld::DeviceSpec glossModel = world.device(kPress, kGloss);
    const printworld::DeviceSpec matteModel = world.device(kPress, kMatte);
    EXPECT_FALSE(glossModel.profile.empty());
    EXPECT_TRUE(matteModel.profile.empty());
    EXPECT_EQ(matteModel.inks.size(), TIDB_GetInksInInkSet(3).size());
    // The drift is the press's in both.
    EXPECT_EQ(glossModel.seed, matteModel.seed);
    EXPECT_EQ(glossModel.drift, matteModel.drift);
    EXPECT_EQ(glossModel.since, matteModel.since);
    EXPECT_EQ(world.prints(kPress), 2);
}

TEST_F(SimulatedPress, ASheetReadsThroughItsOwnConfigurationAfterAnotherJoined)
{
    const printworld::PrintedSheet gloss = printOn(1, "gloss page", 0);
    printworld::World world;
    const printworld::Lab before = world.measure(gloss, "T");
    const printworld::Lab paper = printworld::PrintingModel(world.device(kPress, kGloss)).paper();
    printOn(2, "matte page", 3);
    // As another process would read it later.
    printworld::World later;
    const auto latest = later.latestSheet("gloss page");
    ASSERT_TRUE(latest);
    EXPECT_EQ(latest->configuration, kGloss);
    EXPECT_LT(printworld::deltaE76(later.measure(*latest, "T"), before), 1e-3);
    EXPECT_LT(printworld::deltaE76(later.measure(*latest, "W"), paper), 0.5);
    // Joining the gloss configuration again prints through the model it was
    // made with.
    const printworld::PrintedSheet again = printOn(1, "gloss page", 0);
    EXPECT_EQ(again.configuration, kGloss);
    EXPECT_LT(printworld::deltaE76(later.measure(again, "W"), paper), 0.5);
}

TEST_F(SimulatedPress, AnOlderWorldOfThePressLoadsAndKeepsItsSheets)
{
    // A world from before configurations: the press has the model of the
    // configuration it first joined with as its own, and its sheets name
    // no configuration.
    {
        printworld::World world;
        printworld::DeviceSpec own = world.device(kPress);
        own.paper = printworld::Lab{92.0, 1.5, 2.5};
        own.inks = {"C", "M", "Y", "K"};
        ASSERT_TRUE(world.setDevice(own));
        ASSERT_TRUE(printworld::printChart(world, kPress, page("old page", 0), nullptr));
    }
    for (const auto& entry : fs::recursive_directory_iterator(world_)) {
        if (!entry.is_regular_file())
            continue;
        std::ifstream in(entry.path());
        std::string text, line;
        while (std::getline(in, line))
            if (line.rfind("configuration", 0) != 0)
                text += line + "\n";
        in.close();
        std::ofstream(entry.path()) << text;
    }
    printworld::World world;
    EXPECT_EQ(world.device(kPress).configuration, "");
    const auto old = world.latestSheet("old page");
    ASSERT_TRUE(old);
    EXPECT_EQ(old->configuration, "");
    const printworld::Lab oldWhite{92.0, 1.5, 2.5};
    EXPECT_LT(printworld::deltaE76(world.measure(*old, "W"), oldWhite), 0.5);
    // The press joins in a configuration: new sheets print through it, the
    // old ones still read as they printed.
    const printworld::PrintedSheet matte = printOn(2, "matte page", 3);
    EXPECT_EQ(matte.configuration, kMatte);
    EXPECT_LT(printworld::deltaE76(world.measure(*old, "W"), oldWhite), 0.5);
    EXPECT_GT(printworld::deltaE76(world.measure(matte, "W"), oldWhite), 1.0);
    EXPECT_LT(printworld::deltaE76(world.device(kPress, "").paper, oldWhite), 1e-9);
}

} // namespace

namespace {

// A page handed over with its job ticket prints the chart reference beside
// it: the whole chart as one sheet, a page's reference as the sheet of that
// page alone; a page without a reference prints nothing anyone measures.
TEST_F(SimulatedPress, AHandedOverPageIsPrintedAsTheSheetOfTheReferenceBesideIt)
{
    ASSERT_TRUE(CMSDFE_JoinPrintWorld(link_, kPress, 1));
    const fs::path hot = world_ / "hot";
    fs::create_directories(hot / "pdf");
    const std::string chart = printworld::withChartId("CGATS.17\nKEYWORD \"PATCHES_PER_PAGE\"\nPATCHES_PER_PAGE 2\n"
                                                      "BEGIN_DATA_FORMAT\nSAMPLE_ID CMYK_C CMYK_M CMYK_Y CMYK_K\n"
                                                      "END_DATA_FORMAT\nBEGIN_DATA\n1 0 0 0 0\n2 100 0 0 0\n"
                                                      "3 0 100 0 0\n4 0 0 100 0\nEND_DATA\n",
                                                      "press chart");
    // clang-format off
    const struct { const char* name; std::string reference; std::size_t sheets; int page; std::vector<std::string> samples; } cases[] = {
        {"Press Chart",          chart,                               1, 0, {"1", "2", "3", "4"}},
        {"Press Chart (page 2)", printworld::withChartPage(chart, 2), 2, 2, {"3", "4"}},
        {"Press Chart (page 1)", printworld::withChartPage(chart, 1), 3, 1, {"1", "2"}},
        {"Pictures",             "",                                  3, 1, {"1", "2"}},
    };
    // clang-format on
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const fs::path pdf = hot / "pdf" / (std::string(c.name) + ".pdf");
        std::ofstream(pdf) << "%PDF-1.4\n";
        if (!c.reference.empty())
            std::ofstream(hot / "pdf" / (std::string(c.name) + ".it8")) << c.reference;
        EXPECT_EQ(CMSDFE_WriteXML(link_, kPress, c.name, "Press Chart", pdf.string(), {},
                                  CMSDFE_GetConfigSpec(link_, kPress, 1), 0.0, {}, hot.string(), {}, ""),
                  0);
        printworld::World world;
        const auto sheets = world.sheets("press chart");
        ASSERT_EQ(sheets.size(), c.sheets);
        EXPECT_EQ(sheets.back().page, c.page);
        EXPECT_EQ(sheets.back().samples, c.samples);
    }
}

} // namespace
