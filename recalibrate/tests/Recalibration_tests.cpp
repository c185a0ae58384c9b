// Recalibration sessions on the simulated proof server, printing and
// measuring through the real libraries: a drifted proofer is brought within
// tolerance in a few cycles, and a session started from the saved refinement
// resumes at the step that failed.
#include "InlineTestSupport.h"

#include "Imported/HueCoreShared/CgatsCharts.h"
#include "recalibrate/Recalibrate.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;
using inlinetest::Server;

constexpr int kCycleLimit = 5;

struct Recorder
{
    std::vector<std::string> statuses, warnings;
    std::vector<int> percents;
};
void onStatus(void* c, const char* t) { static_cast<Recorder*>(c)->statuses.push_back(t); }
void onWarning(void* c, const char* t) { static_cast<Recorder*>(c)->warnings.push_back(t); }
void onProgress(void* c, int p) { static_cast<Recorder*>(c)->percents.push_back(p); }

// A colour-settings folder holding the proofer's own profile as the process
// profile being refined.
struct Setting
{
    explicit Setting(const Server& server)
    {
        folder = inlinetest::tempDir("colour-settings");
        fs::copy_file(server.root / "profiles/SimProofer.icc", folder / "SimProofer.icc");
        setenv("ZQ_COLOR_SETTINGS", folder.c_str(), 1);
        log = inlinetest::tempDir("recal-log");
    }
    ~Setting()
    {
        std::error_code ec;
        fs::remove_all(folder, ec);
        fs::remove_all(log, ec);
    }
    fs::path folder, log;
};

struct Statistics
{
    int passed = -1, formula = -1;
    double value[5] = {0, 0, 0, 0, 0};
};

Statistics statisticsOf(const TRecalibration* s, int cycle)
{
    Statistics st;
    EXPECT_EQ(TRECAL_GetStatistics(s, cycle, &st.passed, &st.formula, &st.value[0], &st.value[1], &st.value[2],
                                   &st.value[3], &st.value[4]),
              0);
    return st;
}

TEST(Recalibration, BringsADriftedProoferWithinToleranceAndResumesAfterAFailedStep)
{
    Server server(false, 1.0, 11);
    Setting setting(server);
    const std::string first = server.writeFile("templates/first.pdf", "%PDF-1.4\n");
    const std::string later = server.writeFile("templates/later.pdf", "%PDF-1.4\n");
    ASSERT_EQ(TRECAL_Setup(setting.log.c_str(), first.c_str(), later.c_str()), 0);

    TRecalibration* s =
        TRECAL_CreateSession(server.name().c_str(), "drifted proofer", "Inline Epson", "SimProofer", nullptr);
    ASSERT_NE(s, nullptr);
    Recorder rec;
    TRECAL_SetStatusCallback(s, &rec, onStatus);
    TRECAL_SetWarningCallback(s, &rec, onWarning);
    TRECAL_SetProgressCallback(s, &rec, onProgress);
    ASSERT_EQ(TRECAL_SetThresholds(s, 0, true, false, false, false, false, 3.0, 0.0, 3.0, 1.5, 3.0), 0);

    std::vector<double> averages;
    int passed = 0;
    for (int cycle = 0; cycle < kCycleLimit && !passed; ++cycle) {
        ASSERT_EQ(TRECAL_Recalibrate(s), 0) << TRECAL_GetRecalibrationError(s);
        Statistics st = statisticsOf(s, cycle);
        averages.push_back(st.value[0]);
        passed = st.passed;
    }
    ASSERT_GE(averages.size(), 2u) << "the drift shows in the first cycle";
    EXPECT_GT(averages.front(), 3.0);
    EXPECT_EQ(passed, 1) << "mean colour differences per cycle: " << ::testing::PrintToString(averages);
    EXPECT_LT(averages.back(), 3.0);
    EXPECT_EQ(rec.statuses.front(), "Creating test chart...");
    EXPECT_NE(std::find(rec.statuses.begin(), rec.statuses.end(), "Recalibrating..."), rec.statuses.end());
    EXPECT_NE(std::find(rec.statuses.begin(), rec.statuses.end(), "Creating recalibration chart..."),
              rec.statuses.end());
    EXPECT_NE(std::find(rec.statuses.begin(), rec.statuses.end(), "Printing and measuring chart..."),
              rec.statuses.end());
    for (int p : rec.percents)
        EXPECT_LE(p, 100);
    // Per-cycle files in the log folder.
    EXPECT_TRUE(fs::exists(setting.log / "refinement_inline Cycle 1.txt"));
    EXPECT_TRUE(fs::exists(setting.log / "report_inline Cycle 1.txt"));
    // Four channels with single-ink patches in every one.
    double max[4] = {-1, -1, -1, -1}, avg[4] = {-1, -1, -1, -1};
    std::vector<double*> maxima{&max[0], &max[1], &max[2], &max[3]}, avgs{&avg[0], &avg[1], &avg[2], &avg[3]};
    EXPECT_EQ(TRECAL_GetChannels(s, 0, maxima, avgs), 4);
    for (int k = 0; k < 4; ++k) {
        EXPECT_GT(max[k], 0.0) << k;
        EXPECT_GE(max[k], avg[k]) << k;
    }
    EXPECT_EQ(TRECAL_GetChannels(s, 99, maxima, avgs), 0);

    const std::string saved = (setting.log / "proofer.refinement").string();
    ASSERT_EQ(TRECAL_FinalizeAndSave(s, saved.c_str()), 0);
    ASSERT_TRUE(fs::exists(saved));
    TRECAL_KillSession(s);
    EXPECT_TRUE(server.sim->ticketIds(3).empty()) << "every measurement job was deleted";

    // A second run from the saved refinement, whose first job file is
    // missing: the measurement step fails and the next call resumes there.
    const std::string missing = (server.root / "templates/again.pdf").string();
    ASSERT_EQ(TRECAL_Setup(setting.log.c_str(), missing.c_str(), later.c_str()), 0);
    TRecalibration* again =
        TRECAL_CreateSession(server.name().c_str(), "resumed", "Inline Epson", "SimProofer", saved.c_str());
    ASSERT_NE(again, nullptr);
    Recorder rec2;
    TRECAL_SetStatusCallback(again, &rec2, onStatus);
    EXPECT_EQ(TRECAL_Recalibrate(again), -1);
    EXPECT_NE(TRECAL_GetRecalibrationError(again).find("cannot be copied"), std::string::npos)
        << TRECAL_GetRecalibrationError(again);
    EXPECT_EQ(rec2.statuses, (std::vector<std::string>{"Creating test chart...", "Processing chart..."}));
    rec2.statuses.clear();
    server.writeFile("templates/again.pdf", "%PDF-1.4\n");
    ASSERT_EQ(TRECAL_Recalibrate(again), 0) << TRECAL_GetRecalibrationError(again);
    EXPECT_EQ(rec2.statuses.front(), "Processing chart...") << "measured again without a new chart";
    EXPECT_EQ(std::count(rec2.statuses.begin(), rec2.statuses.end(), "Creating test chart..."), 0);
    Statistics resumed = statisticsOf(again, 0);
    EXPECT_EQ(resumed.passed, 1) << "the saved refinement already corrects the drift: " << resumed.value[0];
    TRECAL_KillSession(again);
}

TEST(Recalibration, RefusesMissingArgumentsAndNullSessions)
{
    Server server;
    Setting setting(server);
    EXPECT_EQ(TRECAL_Setup(nullptr, "", ""), -1);
    EXPECT_EQ(TRECAL_Setup("", "", ""), -1);
    const std::string name = server.name();
    // clang-format off
    const char* const cases[][4] = {
        {nullptr, "t", "Inline Epson", "SimProofer"},
        {name.c_str(), "", "Inline Epson", "SimProofer"},
        {name.c_str(), "t", nullptr, "SimProofer"},
        {name.c_str(), "t", "Inline Epson", ""},
        {name.c_str(), "t", "Inline Epson", "No Such Profile"},
    };
    // clang-format on
    for (const auto& k : cases)
        EXPECT_EQ(TRECAL_CreateSession(k[0], k[1], k[2], k[3], nullptr), nullptr);
    EXPECT_EQ(TRECAL_Recalibrate(nullptr), -1);
    EXPECT_EQ(TRECAL_Cancel(nullptr), -1);
    EXPECT_EQ(TRECAL_GetStatistics(nullptr, 0, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr), -1);
    std::vector<double*> none;
    EXPECT_EQ(TRECAL_GetChannels(nullptr, 0, none, none), 0);
    EXPECT_EQ(TRECAL_GetProcRefinement(nullptr), nullptr);
    EXPECT_EQ(TRECAL_Revert(nullptr, "x"), -1);
    EXPECT_EQ(TRECAL_FinalizeAndSave(nullptr, "x"), -1);
    TRECAL_KillSession(nullptr);
}

TEST(Recalibration, KeepsThresholdsWithTheirDefaults)
{
    Server server;
    Setting setting(server);
    ASSERT_EQ(TRECAL_Setup(setting.log.c_str(), "", ""), 0);
    TRecalibration* s = TRECAL_CreateSession(server.name().c_str(), "t", "Inline Epson", "SimProofer", "");
    ASSERT_NE(s, nullptr);
    int formula = -1;
    bool on[5] = {true, true, true, true, true};
    double limit[5] = {};
    ASSERT_EQ(TRECAL_GetThresholds(s, &formula, &on[0], &on[1], &on[2], &on[3], &on[4], &limit[0], &limit[1], &limit[2],
                                   &limit[3], &limit[4]),
              0);
    EXPECT_EQ(formula, 0);
    for (bool b : on)
        EXPECT_FALSE(b);
    const double defaults[5] = {3.0, 0.0, 3.0, 1.5, 3.0};
    for (int k = 0; k < 5; ++k)
        EXPECT_EQ(limit[k], defaults[k]) << k;
    TRECAL_SetThresholds(s, 2, true, false, true, false, true, 1, 2, 3, 4, 5);
    EXPECT_EQ(TRECAL_GetThresholds(s, &formula, nullptr, nullptr, &on[2], nullptr, nullptr, nullptr, nullptr, &limit[2],
                                   nullptr, nullptr),
              0);
    EXPECT_EQ(formula, 2);
    EXPECT_TRUE(on[2]);
    EXPECT_EQ(limit[2], 3.0);
    // Reverting right after creation is refused.
    EXPECT_EQ(TRECAL_Revert(s, (setting.log / "r").c_str()), -1);
    TRECAL_KillSession(s);
}

// The printed chart's reference lays the patches out for the instrument:
// thirty a row, ten rows for the test chart of 300.
TEST(Recalibration, ReferenceChartHoldsThirtyPatchesARowForTheInlineInstrument)
{
    Server server;
    Setting setting(server);
    // No job file: the cycle stops after saving the chart's reference,
    // which stays for the step that resumes.
    const std::string missing = (server.root / "templates/missing.pdf").string();
    ASSERT_EQ(TRECAL_Setup(setting.log.c_str(), missing.c_str(), missing.c_str()), 0);
    TRecalibration* s = TRECAL_CreateSession(server.name().c_str(), "t", "Inline Epson", "SimProofer", nullptr);
    ASSERT_NE(s, nullptr);
    EXPECT_EQ(TRECAL_Recalibrate(s), -1);
    std::vector<fs::path> references;
    for (const auto& e : fs::recursive_directory_iterator(server.root))
        if (e.path().filename() == "inline-measurement-reference.it8")
            references.push_back(e.path());
    ASSERT_EQ(references.size(), 1u);
    std::unique_ptr<TCGATS, void (*)(TCGATS*)> chart(TCMS_CGATSLoad(references[0].c_str()), TCMS_CGATSKill);
    ASSERT_TRUE(chart);
    EXPECT_EQ(TCMS_CGATSGetNrSamples(chart.get()), 300);
    const TCGATSLayout layout = TCMS_CGATSGetLayout(chart.get());
    EXPECT_EQ(layout.columns, 30);
    EXPECT_EQ(layout.rows, 10);
    EXPECT_EQ(layout.instrument, 45);
    TRECAL_KillSession(s);
}

// Imported measurements stand in for printing, cycle by cycle.
TEST(Recalibration, UsesImportedMeasurementsInPlaceOfPrinting)
{
    Server server;
    Setting setting(server);
    const std::string first = server.writeFile("templates/first.pdf", "%PDF-1.4\n");
    ASSERT_EQ(TRECAL_Setup(setting.log.c_str(), first.c_str(), first.c_str()), 0);
    TRecalibration* s = TRECAL_CreateSession(server.name().c_str(), "t", "Inline Epson", "SimProofer", nullptr);
    ASSERT_NE(s, nullptr);
    // The imported chart: every test-chart patch measured exactly as the
    // profile promises (the reference file written for the first cycle
    // holds them; its Lab is the profile's).
    ASSERT_EQ(TRECAL_Recalibrate(s), 0) << TRECAL_GetRecalibrationError(s);
    const std::string record = (setting.log / "refinement_inline Cycle 1.txt").string();
    std::unique_ptr<TCGATS, void (*)(TCGATS*)> measured(TCMS_CGATSLoad(record.c_str()), TCMS_CGATSKill);
    ASSERT_TRUE(measured);
    EXPECT_EQ(TCMS_CGATSGetNrSamples(measured.get()), 300);
    // One cycle in the history and no import: an import is still taken.
    EXPECT_EQ(TRECAL_ImportExternalData(s, measured.get()), 0);
    EXPECT_EQ(TRECAL_ImportExternalData(s, measured.get()), 0);
    EXPECT_EQ(TRECAL_ImportExternalData(s, nullptr), -1);
    TRECAL_KillSession(s);
}

// A cycle's record (and, from the second cycle on, its report) that the log
// folder does not take leaves the cycle done, and the host is warned with
// the file and the reason; a file written warns of nothing.
TEST(Recalibration, ACycleFileTheLogFolderDoesNotTakeIsWarnedOfWithItsFileAndReason)
{
    Server server;
    Setting setting(server);
    const std::string first = server.writeFile("templates/first.pdf", "%PDF-1.4\n");
    ASSERT_EQ(TRECAL_Setup(setting.log.c_str(), first.c_str(), first.c_str()), 0);
    // A folder in the record's place: the file cannot be made there.
    const fs::path record = setting.log / "refinement_inline Cycle 1.txt";
    fs::create_directories(record);
    TRecalibration* s = TRECAL_CreateSession(server.name().c_str(), "t", "Inline Epson", "SimProofer", nullptr);
    ASSERT_NE(s, nullptr);
    Recorder rec;
    TRECAL_SetWarningCallback(s, &rec, onWarning);
    ASSERT_EQ(TRECAL_Recalibrate(s), 0) << TRECAL_GetRecalibrationError(s);
    const std::vector<std::string> expected = {"The cycle's record " + record.string()
                                               + " could not be written: Is a directory."};
    EXPECT_EQ(rec.warnings, expected);
    // The next cycle's files go where they can.
    rec.warnings.clear();
    ASSERT_EQ(TRECAL_Recalibrate(s), 0) << TRECAL_GetRecalibrationError(s);
    EXPECT_TRUE(rec.warnings.empty()) << ::testing::PrintToString(rec.warnings);
    EXPECT_TRUE(fs::is_regular_file(setting.log / "refinement_inline Cycle 2.txt"));
    TRECAL_KillSession(s);
}

} // namespace
