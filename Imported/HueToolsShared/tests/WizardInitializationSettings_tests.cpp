#include "Imported/HueToolsShared/WizardInitializationSettings.h"

#include "cmake/testmain/ZqNotFiles.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cerrno>
#include <cstring>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <vector>
#include <sys/stat.h>
#include <unistd.h>

namespace fs = std::filesystem;

namespace {

std::string readAll(const fs::path& p)
{
    std::ifstream in(p, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

class WizardSettingsTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        dir = fs::temp_directory_path() / ("wizsettings-" + std::to_string(::getpid()));
        fs::remove_all(dir);
        fs::create_directories(dir);
    }
    void TearDown() override { fs::remove_all(dir); }
    fs::path copyOf(const char* name)
    {
        const fs::path target = dir / fs::path(name).filename();
        fs::copy_file(fs::path(ZQ_TEST_DATA_DIR) / name, target);
        return target;
    }
    fs::path dir;
};

TEST_F(WizardSettingsTest, ReadsEveryItemOfAFullFile)
{
    WizardInitializationSettings s(copyOf("full.ini").string());
    ASSERT_TRUE(s.loadFromFile());
    EXPECT_EQ(s.getWizardType(), 2);
    EXPECT_EQ(s.getLogPath(), "/tmp/logs");
    EXPECT_EQ(s.getPreferredSpectro(), "Dummy");
    EXPECT_EQ(s.getMonitorProfile(), "demo-monitor");
    EXPECT_EQ(s.getDifferenceFunction(), 3);
    EXPECT_EQ(s.measurementMode, 1);
    EXPECT_TRUE(s.relinearize);
    EXPECT_EQ(s.getCMSLocation(), "/tmp/cms");
    EXPECT_EQ(s.getDGCRecources(), "/tmp/dgc");
    EXPECT_EQ(s.getIP(), "127.0.0.1");
    EXPECT_EQ(s.getStrategyCMSIdentifier(), "S1");
    EXPECT_EQ(s.getStrategyGUIName(), "Strategy one");
    EXPECT_EQ(s.getPreferredInkBook(), "designer");
    EXPECT_DOUBLE_EQ(s.getInGamutTolerance(), 1.0);
    EXPECT_DOUBLE_EQ(s.getOutOfGamutTolerance(), 3.0);
    EXPECT_TRUE(s.getHasPantoneLiveSupport());
    EXPECT_EQ(s.getRotation(), 90);
    EXPECT_TRUE(s.getWhiteUnderprint());
    EXPECT_TRUE(s.getUseExtendedFeedback());
    EXPECT_FALSE(s.getGeneratePreview());
    EXPECT_EQ(s.getProoferName(), "DemoProofer");
    int df;
    bool ua, um, us, up, ug;
    double a, m, su, p, g;
    s.getProoferRecalibrationSettings(df, ua, a, um, m, us, su, up, p, ug, g);
    EXPECT_EQ(df, 2);
    EXPECT_TRUE(ua);
    EXPECT_DOUBLE_EQ(a, 1.5);
    EXPECT_FALSE(um);
    EXPECT_DOUBLE_EQ(m, 4.5);
    EXPECT_TRUE(us); // absent: defaults
    EXPECT_DOUBLE_EQ(su, 1.0);
    double dh, de;
    s.getProoferRelinearizationSettings(dh, de);
    EXPECT_DOUBLE_EQ(dh, 1.0);
    EXPECT_DOUBLE_EQ(de, 2.0);
    EXPECT_EQ(s.getMaxNrOfCycli(), 5);
}

TEST_F(WizardSettingsTest, MissingOrEmptyPathKeepsTheDefaults)
{
    for (const std::string& path : {std::string(), (dir / "missing.ini").string()}) {
        WizardInitializationSettings s(path);
        EXPECT_FALSE(s.loadFromFile());
        EXPECT_EQ(s.getWizardType(), 0);
        EXPECT_EQ(s.getLogPath(), "");
        EXPECT_EQ(s.getDifferenceFunction(), -1);
        EXPECT_EQ(s.measurementMode, -1);
    }
    EXPECT_FALSE(WizardInitializationSettings().writeToFile());
}

TEST_F(WizardSettingsTest, MalformedValuesFallBackToDefaults)
{
    for (const char* name : {"bad/malformed-values.ini", "bad/garbage.ini"}) {
        WizardInitializationSettings s((fs::path(ZQ_TEST_DATA_DIR) / name).string());
        EXPECT_TRUE(s.loadFromFile()) << name;
        EXPECT_EQ(s.getWizardType(), 0) << name;
        EXPECT_EQ(s.getDifferenceFunction(), -1) << name;
        int df;
        bool ua, um, us, up, ug;
        double a, m, su, p, g;
        s.getProoferRecalibrationSettings(df, ua, a, um, m, us, su, up, p, ug, g);
        EXPECT_TRUE(ua) << name;
        EXPECT_DOUBLE_EQ(a, 2.0) << name;
        EXPECT_DOUBLE_EQ(m, 4.0) << name;
        double dh, de;
        s.getProoferRelinearizationSettings(dh, de);
        EXPECT_DOUBLE_EQ(dh, 4.0) << name;
    }
}

TEST_F(WizardSettingsTest, ValuesThatDoNotReadAreToldWithKeyAndLineAndKeptOnRewrite)
{
    const fs::path file = dir / "settings.ini";
    std::ofstream(file) << "[Wizard]\nLogPath=/tmp\n[Recalibration]\nAverage=true,2,95\nMaximum=true,4.5\n"
                           "MaxCycles=3.5\nRelinDeltaH=4,5\nRelinearize=maybe\nGrey=true,2.5\n";
    WizardInitializationSettings s(file.string());
    ASSERT_TRUE(s.loadFromFile());
    const std::vector<std::string> expected = {
        "The settings file " + file.string()
            + ", line 4: [Recalibration] Average=true,2,95 is not true or false, a comma and a number with a decimal "
              "point; true,2 is used in its place and the line is kept as it stands",
        "The settings file " + file.string()
            + ", line 6: [Recalibration] MaxCycles=3.5 is not a whole number of 0 or more; 3 is used in its place and the line is "
              "kept as it stands",
        "The settings file " + file.string()
            + ", line 7: [Recalibration] RelinDeltaH=4,5 is not a number with a decimal point; 4 is used in its place "
              "and the line is kept as it stands",
        "The settings file " + file.string()
            + ", line 8: [Recalibration] Relinearize=maybe is not true or false; false is used in its place and the "
              "line is kept as it stands",
    };
    // The problems come in the order of the keys the settings know.
    std::vector<std::string> got = s.readProblems();
    std::sort(got.begin(), got.end());
    std::vector<std::string> want = expected;
    std::sort(want.begin(), want.end());
    EXPECT_EQ(got, want);

    // Written back as read: the unreadable lines stay, the readable ones
    // (Maximum, Grey, just past the refusal) are written as they read.
    int df;
    bool ua, um, us, up, ug;
    double a, m, su, p, g;
    s.getProoferRecalibrationSettings(df, ua, a, um, m, us, su, up, p, ug, g);
    EXPECT_DOUBLE_EQ(a, 2.0);
    EXPECT_DOUBLE_EQ(m, 4.5);
    EXPECT_DOUBLE_EQ(g, 2.5);
    s.setProoferRecalibrationSettings(df, ua, a, um, m, us, su, up, p, ug, g);
    double dh, de;
    s.getProoferRelinearizationSettings(dh, de);
    s.setProoferRelinearizationSettings(dh, de);
    s.setMaxNrOfCycli(s.getMaxNrOfCycli());
    ASSERT_TRUE(s.writeToFile());
    const std::string text = readAll(file);
    for (const char* kept : {"Average=true,2,95\n", "MaxCycles=3.5\n", "RelinDeltaH=4,5\n", "Relinearize=maybe\n",
                             "Maximum=true,4.5\n", "Grey=true,2.5\n"})
        EXPECT_NE(text.find(kept), std::string::npos) << kept << " in\n" << text;

    // A value the user sets in place of an unreadable one is written.
    s.setProoferRecalibrationSettings(df, true, 2.75, um, m, us, su, up, p, ug, g);
    ASSERT_TRUE(s.writeToFile());
    EXPECT_NE(readAll(file).find("Average=true,2.75\n"), std::string::npos);
}

// No tolerance is "nan" or infinite and no count is negative: each is told
// with its key and line and the key's default used, as the preferences do;
// the values just inside are taken.
TEST_F(WizardSettingsTest, NonFiniteTolerancesAndNegativeCountsAreToldAndTheDefaultUsed)
{
    // clang-format off
    const struct { const char* section; const char* line; const char* expected; const char* fallback; double value; } cases[] = {
        {"RefineInks",    "InGamutTolerance=nan",       "a number with a decimal point", "1.5", 1.5},
        {"RefineInks",    "OutOfGamutTolerance=inf",    "a number with a decimal point", "2",   2.0},
        {"Recalibration", "RelinDeltaH=infinity",       "a number with a decimal point", "4",   4.0},
        {"Recalibration", "RelinDeltaE=-inf",           "a number with a decimal point", "4",   4.0},
        {"Recalibration", "Average=true,nan",
         "true or false, a comma and a number with a decimal point", "true,2", 2.0},
        {"Recalibration", "Maximum=true,INFINITY",
         "true or false, a comma and a number with a decimal point", "true,4", 4.0},
        {"Recalibration", "MaxCycles=-1",               "a whole number of 0 or more",   "3",   3.0},
        {"Recalibration", "MaxCycles=0",                "",                              "",    0.0},
        {"Recalibration", "MaxCycles=12",               "",                              "",    12.0},
        {"RefineInks",    "InGamutTolerance=0.25",      "",                              "",    0.25},
        {"Recalibration", "Average=true,1e3",           "",                              "",    1000.0},
    };
    // clang-format on
    for (const auto& c : cases) {
        SCOPED_TRACE(c.line);
        const fs::path file = dir / "settings.ini";
        std::ofstream(file) << "[Wizard]\nType=1\n[" << c.section << "]\n" << c.line << "\n";
        WizardInitializationSettings s(file.string());
        ASSERT_TRUE(s.loadFromFile());
        const std::string key = std::string(c.line).substr(0, std::string(c.line).find('='));
        double got = 0;
        if (key == "InGamutTolerance")
            got = s.getInGamutTolerance();
        else if (key == "OutOfGamutTolerance")
            got = s.getOutOfGamutTolerance();
        else if (key == "MaxCycles")
            got = s.getMaxNrOfCycli();
        else if (key == "RelinDeltaH" || key == "RelinDeltaE") {
            double dh = 0, de = 0;
            s.getProoferRelinearizationSettings(dh, de);
            got = key == "RelinDeltaH" ? dh : de;
        } else {
            int df;
            bool ua, um, us, up, ug;
            double a, m, su, p, g;
            s.getProoferRecalibrationSettings(df, ua, a, um, m, us, su, up, p, ug, g);
            got = key == "Average" ? a : m;
        }
        EXPECT_DOUBLE_EQ(got, c.value);
        if (!*c.fallback) {
            EXPECT_TRUE(s.readProblems().empty());
            continue;
        }
        ASSERT_EQ(s.readProblems().size(), 1u);
        EXPECT_EQ(s.readProblems()[0], "The settings file " + file.string() + ", line 4: [" + c.section + "] " + c.line
                                           + " is not " + c.expected + "; " + c.fallback
                                           + " is used in its place and the line is kept as it stands");
    }
}

TEST_F(WizardSettingsTest, RewriteChangesOnlyWhatWasSetAndKeepsTheRest)
{
    const fs::path file = copyOf("full.ini");
    ::chmod(file.c_str(), 0640);
    WizardInitializationSettings s(file.string());
    ASSERT_TRUE(s.loadFromFile());
    s.setProoferRecalibrationSettings(1, false, 0.5, true, 3.25, false, 1, true, 2, false, 2.5);
    s.setProoferRelinearizationSettings(0.75, 1.25);
    s.setMaxNrOfCycli(7);
    s.setStrategy("S2", "Strategy two");
    ASSERT_TRUE(s.writeToFile());

    const std::string text = readAll(file);
    EXPECT_NE(text.find("; written by the calling program\n[Wizard]\nType=2\n"), std::string::npos);
    EXPECT_NE(text.find("Custom=kept"), std::string::npos);
    EXPECT_NE(text.find("Maximum=true,3.25"), std::string::npos);
    EXPECT_NE(text.find("Substrate=false,1\n"), std::string::npos);
    struct stat st
    {};
    ASSERT_EQ(::stat(file.c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0640u);
    EXPECT_EQ(std::distance(fs::directory_iterator(dir), fs::directory_iterator()), 1); // no temp left

    WizardInitializationSettings back(file.string());
    ASSERT_TRUE(back.loadFromFile());
    int df;
    bool ua, um, us, up, ug;
    double a, m, su, p, g;
    back.getProoferRecalibrationSettings(df, ua, a, um, m, us, su, up, p, ug, g);
    EXPECT_EQ(df, 1);
    EXPECT_FALSE(ua);
    EXPECT_DOUBLE_EQ(a, 0.5);
    EXPECT_DOUBLE_EQ(m, 3.25);
    EXPECT_FALSE(ug);
    EXPECT_DOUBLE_EQ(g, 2.5);
    double dh, de;
    back.getProoferRelinearizationSettings(dh, de);
    EXPECT_DOUBLE_EQ(dh, 0.75);
    EXPECT_DOUBLE_EQ(de, 1.25);
    EXPECT_EQ(back.getMaxNrOfCycli(), 7);
    EXPECT_EQ(back.getStrategyCMSIdentifier(), "S2");
    EXPECT_EQ(back.getStrategyGUIName(), "Strategy two");
    EXPECT_EQ(back.getWizardType(), 2);
    EXPECT_TRUE(back.relinearize);
}

TEST_F(WizardSettingsTest, AddsMissingSectionsAndRefusesHugeFiles)
{
    const fs::path file = dir / "small.ini";
    std::ofstream(file) << "[Wizard]\nType=4\n";
    WizardInitializationSettings s(file.string());
    ASSERT_TRUE(s.loadFromFile());
    s.setMaxNrOfCycli(2);
    ASSERT_TRUE(s.writeToFile());
    EXPECT_EQ(readAll(file),
              "[Wizard]\nType=4\nMeasurementMode=-1\n\n[Recalibration]\nMaxCycles=2\nRelinearize=false\n");

    const fs::path huge = dir / "huge.ini";
    {
        std::ofstream out(huge);
        out << "[Wizard]\nType=1\n" << std::string(2 << 20, ';');
    }
    WizardInitializationSettings h(huge.string());
    EXPECT_FALSE(h.loadFromFile());
    EXPECT_EQ(h.getWizardType(), 0);
}

// The file the program starts with is read only when it is a regular file
// (or a link to one) of at most 1 MiB; anything else is refused at once, by
// name and why, and the settings keep their defaults.
TEST_F(WizardSettingsTest, OnlyARegularFileIsReadAndAnythingElseIsRefusedByNameAtOnce)
{
    const std::string head = "[Wizard]\nType=2\nLogPath=/tmp/logs\n";
    const fs::path atBound = dir / "at-bound.ini";
    std::ofstream(atBound) << head << std::string((1 << 20) - head.size() - 1, ';') << '\n';
    ASSERT_EQ(fs::file_size(atBound), 1u << 20);
    const fs::path overBound = dir / "over-bound.ini";
    std::ofstream(overBound) << head << std::string((1 << 20) - head.size(), ';') << '\n';
    fs::create_symlink(atBound, dir / "link.ini");
    struct Case
    {
        std::string what;
        fs::path path;
        std::string said; // type, log folder and why not read
    };
    std::vector<Case> cases = {
        {"a file at the bound", atBound, "2 /tmp/logs "},
        {"a link to it", dir / "link.ini", "2 /tmp/logs "},
        {"a file one byte over", overBound, "0  '" + overBound.string() + "' is larger than 1048576 bytes"},
        {"no file", dir / "absent.ini",
         "0  '" + (dir / "absent.ini").string() + "' cannot be read: No such file or directory"},
    };
    for (const auto& n : zq_test_scratch::NotFiles()) {
        const fs::path at = dir / (std::string(n.what) + ".ini");
        n.place(at);
        cases.push_back({n.what, at, "0  '" + at.string() + "' is not a regular file"});
    }
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const auto run = zq_test_scratch::RunGuarded([&] {
            WizardInitializationSettings s(c.path.string());
            s.loadFromFile();
            return std::to_string(s.getWizardType()) + " " + s.getLogPath() + " " + s.loadError();
        });
        EXPECT_TRUE(run.ended) << "the settings file was waited on";
        EXPECT_EQ(run.said, c.said);
    }
}

TEST_F(WizardSettingsTest, FailedRewriteLeavesNothingBehind)
{
    const fs::path file = dir / "s.ini";
    std::ofstream(file) << "[Wizard]\nType=1\n";
    WizardInitializationSettings s(file.string());
    ASSERT_TRUE(s.loadFromFile());
    // The file's place is taken by a non-empty folder: the final rename fails.
    fs::remove(file);
    fs::create_directories(file / "inside");
    s.setMaxNrOfCycli(9);
    EXPECT_FALSE(s.writeToFile());
    EXPECT_EQ(s.writeError(), std::strerror(EISDIR));
    EXPECT_TRUE(fs::is_directory(file / "inside"));
    EXPECT_EQ(std::distance(fs::directory_iterator(dir), fs::directory_iterator()), 1); // no temp left
}

} // namespace
