/*
 * Pins how the wizard settings are read from an INI file, how values that do not read are
 * reported, and what a rewrite changes. Most tests write or copy a small file into a scratch
 * folder, load it, and compare the getters and the reported problems. The rewrite tests then set
 * values, write the file and examine its text or load it again with a second object. Line numbers
 * in the expected messages follow from the text each test writes, so adding a line to such a file
 * moves them.
 */
#include "Imported/HueToolsShared/WizardInitializationSettings.h"

#include "cmake/testmain/ZqNotFiles.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cerrno>
#include <cstring>

#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <vector>
#include <sys/stat.h>
#include <unistd.h>

namespace fs = std::filesystem;

namespace {

// Binary mode keeps the line ends as they are on disk, so that exact text can be compared. A file
// that cannot be opened gives an empty string.
std::string readAll(const fs::path& p)
{
    std::ifstream in(p, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

// Gives each test an empty folder named after the process and removes it afterwards. Tests that
// rewrite a data file work on a copy in it, so the shared test data never changes. Several tests
// count the folder's entries to find leftover temporary files, so anything else placed in it would
// upset them.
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
        // Only the file's own name is kept, so a file from a subfolder lands directly in the
        // scratch folder. Copying a second file of the same name in one test throws, since
        // copy_file does not overwrite by default.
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
    // Most values in the file differ from the defaults (type 2 against 0, an in-gamut tolerance of
    // 1.0 against 1.5, 5 cycles against 3), so a getter that fell back to its default would be
    // noticed.
    EXPECT_EQ(s.getWizardType(), 2);
    EXPECT_EQ(s.getLogPath(), "/tmp/logs");
    EXPECT_EQ(s.getPreferredSpectro(), "Dummy");
    EXPECT_EQ(s.getMonitorProfile(), "demo-monitor");
    EXPECT_EQ(s.getDifferenceFunction(), 3);
    // The two public fields have no getter; loadFromFile itself has to fill them.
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
    EXPECT_EQ(s.getRotation(), 3);
    EXPECT_TRUE(s.getWhiteUnderprint());
    EXPECT_TRUE(s.getUseExtendedFeedback());
    EXPECT_FALSE(s.getGeneratePreview());
    EXPECT_EQ(s.getProoferName(), "DemoProofer");
    // Left without values on purpose of the call below, which takes them by reference and is
    // relied on to fill all eleven, whether or not the file gives the key.
    int df;
    bool ua, um, us, up, ug;
    double a, m, su, p, g;
    s.getProoferRecalibrationSettings(df, ua, a, um, m, us, su, up, p, ug, g);
    EXPECT_EQ(df, 2);
    EXPECT_TRUE(ua);
    EXPECT_DOUBLE_EQ(a, 1.5);
    EXPECT_FALSE(um);
    // The limit is read even though its switch is off, so turning the switch on again brings back
    // the same number.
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
    // One path names nothing and the other names a file that does not exist. Both loads fail, and
    // the getters must still answer with their defaults.
    for (const std::string& path : {std::string(), (dir / "missing.ini").string()}) {
        WizardInitializationSettings s(path);
        EXPECT_FALSE(s.loadFromFile());
        EXPECT_EQ(s.getWizardType(), 0);
        EXPECT_EQ(s.getLogPath(), "");
        // None is -1 and not 0 because 0 is itself a valid formula number.
        EXPECT_EQ(s.getDifferenceFunction(), -1);
        EXPECT_EQ(s.measurementMode, -1);
    }
    // Without a path there is nowhere to write, so the call reports failure.
    EXPECT_FALSE(WizardInitializationSettings().writeToFile());
}

TEST_F(WizardSettingsTest, MalformedValuesFallBackToDefaults)
{
    for (const char* name : {"bad/malformed-values.ini", "bad/garbage.ini"}) {
        // Loaded straight from the test data, which is fine because nothing here writes the file.
        WizardInitializationSettings s((fs::path(ZQ_TEST_DATA_DIR) / name).string());
        // The result tells whether the file could be read, not whether its values make sense: a
        // file full of unusable values still loads.
        EXPECT_TRUE(s.loadFromFile()) << name;
        EXPECT_EQ(s.getWizardType(), 0) << name;
        EXPECT_EQ(s.getDifferenceFunction(), -1) << name;
        int df;
        bool ua, um, us, up, ug;
        double a, m, su, p, g;
        s.getProoferRecalibrationSettings(df, ua, a, um, m, us, su, up, p, ug, g);
        EXPECT_TRUE(ua) << name;
        // The default pair is true,2 for Average and true,4 for Maximum, so both the switch and
        // the limit fall back together.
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
              "point from 0 to 999; true,2 is used in its place and the line is kept as it stands",
        "The settings file " + file.string()
            + ", line 6: [Recalibration] MaxCycles=3.5 is not a whole number from 1 to 100; 3 is used in its place and "
              "the line is kept as it stands",
        "The settings file " + file.string()
            + ", line 7: [Recalibration] RelinDeltaH=4,5 is not a number with a decimal point from 0 to 999; 4 is used "
              "in its place and the line is kept as it stands",
        "The settings file " + file.string()
            + ", line 8: [Recalibration] Relinearize=maybe is not true or false; false is used in its place and the "
              "line is kept as it stands",
    };
    // The problems come in the order of the keys the settings know.
    std::vector<std::string> got = s.readProblems();
    // Both lists are sorted, so the check covers which problems are told and their wording but not
    // their order.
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
    // Hands back exactly what was read. For Average that is true,2, the text already used in place
    // of true,2,95, so store() leaves the line alone; without that rule, a plain read and write
    // would erase what the user had typed.
    s.setProoferRecalibrationSettings(df, ua, a, um, m, us, su, up, p, ug, g);
    double dh, de;
    s.getProoferRelinearizationSettings(dh, de);
    s.setProoferRelinearizationSettings(dh, de);
    // The same rule for a single number: 3 was used in place of 3.5, and setting 3 again keeps the
    // line.
    s.setMaxNrOfCycli(s.getMaxNrOfCycli());
    ASSERT_TRUE(s.writeToFile());
    const std::string text = readAll(file);
    // Each text ends with its line break, so a line that had gained extra characters at its end
    // would not match. Relinearize is written from the public field, and its unreadable line has
    // to survive as well.
    for (const char* kept : {"Average=true,2,95\n", "MaxCycles=3.5\n", "RelinDeltaH=4,5\n", "Relinearize=maybe\n",
                             "Maximum=true,4.5\n", "Grey=true,2.5\n"})
        EXPECT_NE(text.find(kept), std::string::npos) << kept << " in\n" << text;

    // A value the user sets in place of an unreadable one is written.
    s.setProoferRecalibrationSettings(df, true, 2.75, um, m, us, su, up, p, ug, g);
    ASSERT_TRUE(s.writeToFile());
    EXPECT_NE(readAll(file).find("Average=true,2.75\n"), std::string::npos);
}

// What a test file's one key reads as, through its getter.
double readBack(const WizardInitializationSettings& s, const std::string& section, const std::string& key)
{
    if (section == "Wizard" && key == "Type")
        return s.getWizardType();
    // The section matters here: DifferenceFunction also exists under [Recalibration], with another
    // default, and that one falls through to the map at the end.
    if (section == "Wizard" && key == "DifferenceFunction")
        return s.getDifferenceFunction();
    if (section == "Wizard" && key == "MeasurementMode")
        return s.measurementMode;
    if (key == "InGamutTolerance")
        return s.getInGamutTolerance();
    if (key == "OutOfGamutTolerance")
        return s.getOutOfGamutTolerance();
    if (key == "Rotation")
        return s.getRotation();
    if (key == "MaxCycles")
        return s.getMaxNrOfCycli();
    if (key == "RelinDeltaH" || key == "RelinDeltaE") {
        double dh = 0, de = 0;
        s.getProoferRelinearizationSettings(dh, de);
        return key == "RelinDeltaH" ? dh : de;
    }
    int df;
    bool ua, um, us, up, ug;
    double a, m, su, p, g;
    s.getProoferRecalibrationSettings(df, ua, a, um, m, us, su, up, p, ug, g);
    const std::map<std::string, double> values = {{"DifferenceFunction", df}, {"Average", a},   {"Maximum", m},
                                                  {"Substrate", su},          {"Primaries", p}, {"Grey", g}};
    // at() throws for a key it does not have, so a new case whose key is not handled here fails
    // instead of comparing against a made-up 0. The whole numbers become doubles without loss,
    // 2147483647 included.
    return values.at(key);
}

// Every number the file gives has its range, and a value outside it (nan and
// infinity among them) is told with its key and line, and the key's default
// is used, as for one that does not read. Each bound is pinned by the value
// on it, which is taken, and the value just past it, which is not.
TEST_F(WizardSettingsTest, EachKeysBoundIsTakenAndTheValueJustPastItIsToldAndTheDefaultUsed)
{
    // These texts are the middle part of the expected messages. In the table, value is the number
    // the getter must return and fallback is the text the message names as used. An empty fallback
    // marks a value that is accepted: Average=true,999 reads as 999 with no message, while
    // Average=true,999.001 reads as 2 and the message names true,2.
    const std::string tolerance = "a number with a decimal point from 0 to 99.99";
    const std::string limit = "true or false, a comma and a number with a decimal point from 0 to 999";
    const std::string delta = "a number with a decimal point from 0 to 999";
    // Shared by both DifferenceFunction keys. The one under [Wizard] also accepts negative numbers
    // and adds its own words, so -1 is accepted there but refused under [Recalibration].
    const std::string formula = "a whole number from 0 to 4";
    // clang-format off
    const struct { const char* section; const char* line; double value; std::string expected; const char* fallback; } cases[] = {
        // The wizard types: 0 (none asked for) and up.
        {"Wizard",        "Type=0",                        0,          "", ""},
        {"Wizard",        "Type=2147483647",               2147483647, "", ""},
        {"Wizard",        "Type=-1",                       0,          "a whole number of 0 or more", "0"},
        {"Wizard",        "Type=-5",                       0,          "a whole number of 0 or more", "0"},
        // A formula, or a negative number for none.
        {"Wizard",        "DifferenceFunction=4",          4,          "", ""},
        {"Wizard",        "DifferenceFunction=0",          0,          "", ""},
        {"Wizard",        "DifferenceFunction=-1",         -1,         "", ""},
        {"Wizard",        "DifferenceFunction=5",          -1,         formula + ", or a negative one for none", "-1"},
        {"Wizard",        "MeasurementMode=3",             3,          "", ""},
        {"Wizard",        "MeasurementMode=-1",            -1,         "", ""},
        {"Wizard",        "MeasurementMode=4",             -1,         "a whole number from 0 to 3, or a negative one for none", "-1"},
        {"RefineInks",    "InGamutTolerance=0",            0,          "", ""},
        {"RefineInks",    "InGamutTolerance=99.99",        99.99,      "", ""},
        {"RefineInks",    "InGamutTolerance=-0.001",       1.5,        tolerance, "1.5"},
        {"RefineInks",    "InGamutTolerance=99.991",       1.5,        tolerance, "1.5"},
        {"RefineInks",    "InGamutTolerance=nan",          1.5,        tolerance, "1.5"},
        {"RefineInks",    "OutOfGamutTolerance=0",         0,          "", ""},
        {"RefineInks",    "OutOfGamutTolerance=99.99",     99.99,      "", ""},
        {"RefineInks",    "OutOfGamutTolerance=-0.001",    2,          tolerance, "2"},
        {"RefineInks",    "OutOfGamutTolerance=99.991",    2,          tolerance, "2"},
        {"RefineInks",    "OutOfGamutTolerance=1e100",     2,          tolerance, "2"},
        {"RefineInks",    "OutOfGamutTolerance=inf",       2,          tolerance, "2"},
        {"Print",         "Rotation=0",                    0,          "", ""},
        {"Print",         "Rotation=3",                    3,          "", ""},
        {"Print",         "Rotation=-1",                   0,          "a whole number from 0 to 3", "0"},
        {"Print",         "Rotation=4",                    0,          "a whole number from 0 to 3", "0"},
        {"Print",         "Rotation=99999",                0,          "a whole number from 0 to 3", "0"},
        {"Recalibration", "DifferenceFunction=0",          0,          "", ""},
        {"Recalibration", "DifferenceFunction=4",          4,          "", ""},
        {"Recalibration", "DifferenceFunction=-1",         0,          formula, "0"},
        {"Recalibration", "DifferenceFunction=5",          0,          formula, "0"},
        {"Recalibration", "Average=true,0",                0,          "", ""},
        {"Recalibration", "Average=true,999",              999,        "", ""},
        {"Recalibration", "Average=true,-0.001",           2,          limit, "true,2"},
        {"Recalibration", "Average=true,999.001",          2,          limit, "true,2"},
        {"Recalibration", "Average=true,-3",               2,          limit, "true,2"},
        {"Recalibration", "Average=true,nan",              2,          limit, "true,2"},
        {"Recalibration", "Maximum=false,999",             999,        "", ""},
        {"Recalibration", "Maximum=true,999.001",          4,          limit, "true,4"},
        {"Recalibration", "Maximum=true,INFINITY",         4,          limit, "true,4"},
        {"Recalibration", "Substrate=true,0",              0,          "", ""},
        {"Recalibration", "Substrate=true,-0.001",         1,          limit, "true,1"},
        {"Recalibration", "Primaries=true,999",            999,        "", ""},
        {"Recalibration", "Primaries=true,-3",             2,          limit, "true,2"},
        {"Recalibration", "Grey=true,0",                   0,          "", ""},
        {"Recalibration", "Grey=true,999.001",             2,          limit, "true,2"},
        {"Recalibration", "RelinDeltaH=0",                 0,          "", ""},
        {"Recalibration", "RelinDeltaH=999",               999,        "", ""},
        {"Recalibration", "RelinDeltaH=-0.001",            4,          delta, "4"},
        {"Recalibration", "RelinDeltaH=infinity",          4,          delta, "4"},
        {"Recalibration", "RelinDeltaE=999",               999,        "", ""},
        {"Recalibration", "RelinDeltaE=999.001",           4,          delta, "4"},
        {"Recalibration", "RelinDeltaE=-inf",              4,          delta, "4"},
        {"Recalibration", "MaxCycles=1",                   1,          "", ""},
        {"Recalibration", "MaxCycles=100",                 100,        "", ""},
        {"Recalibration", "MaxCycles=0",                   3,          "a whole number from 1 to 100", "3"},
        {"Recalibration", "MaxCycles=101",                 3,          "a whole number from 1 to 100", "3"},
        {"Recalibration", "MaxCycles=-1",                  3,          "a whole number from 1 to 100", "3"},
    };
    // clang-format on
    for (const auto& c : cases) {
        // Adds the section and line to any failure in this round, since the checks below look the
        // same for every case.
        SCOPED_TRACE(std::string(c.section) + ": " + c.line);
        // The same name is used each time; opening the stream cuts off the text of the case
        // before.
        const fs::path file = dir / "settings.ini";
        // Another section first, so that the key's line is line 4 in every
        // case.
        std::ofstream(file) << "[Paths]\nProofServer=127.0.0.1\n[" << c.section << "]\n" << c.line << "\n";
        WizardInitializationSettings s(file.string());
        ASSERT_TRUE(s.loadFromFile());
        // The key is what stands before the first equals sign: Average=true,999 gives Average.
        const std::string key = std::string(c.line).substr(0, std::string(c.line).find('='));
        EXPECT_DOUBLE_EQ(readBack(s, c.section, key), c.value);
        if (!*c.fallback) {
            // The message is built only when the check fails, and then there is a first problem to
            // show, so the index does not reach into an empty list.
            EXPECT_TRUE(s.readProblems().empty()) << s.readProblems()[0];
            continue;
        }
        // Has to stop the test on a wrong count, because the next check reads the first entry.
        ASSERT_EQ(s.readProblems().size(), 1u);
        EXPECT_EQ(s.readProblems()[0], "The settings file " + file.string() + ", line 4: [" + c.section + "] " + c.line
                                           + " is not " + c.expected + "; " + c.fallback
                                           + " is used in its place and the line is kept as it stands");
    }
}

// A section the file begins twice is read as one, and a key it gives twice
// is read from its later line; each is told with both lines. Setting such a
// key writes every line of it, so that whatever reads the file back reads
// the value set.
TEST_F(WizardSettingsTest, ARepeatedSectionIsReadAsOneAndARepeatedKeyFromItsLaterLineAndBothAreTold)
{
    const fs::path file = dir / "settings.ini";
    // The lines that matter: [RefineInks] begins on 3, 8 and 11, InGamutTolerance stands on 4 and
    // 10, and Average on 6 and 7. The last section name is in lower case to show that case does
    // not make it a different section.
    std::ofstream(file) << "[Wizard]\nType=1\n[RefineInks]\nInGamutTolerance=1.0\n[Recalibration]\n"
                           "Average=true,1.5\nAverage=false,3\n[RefineInks]\nOutOfGamutTolerance=3.5\n"
                           "InGamutTolerance=2.5\n[refineinks]\nPreferredInkBook=designer\n";
    WizardInitializationSettings s(file.string());
    ASSERT_TRUE(s.loadFromFile());
    EXPECT_DOUBLE_EQ(s.getInGamutTolerance(), 2.5);
    EXPECT_DOUBLE_EQ(s.getOutOfGamutTolerance(), 3.5);
    EXPECT_EQ(s.getPreferredInkBook(), "designer");
    int df;
    bool ua, um, us, up, ug;
    double a, m, su, p, g;
    s.getProoferRecalibrationSettings(df, ua, a, um, m, us, su, up, p, ug, g);
    // The later line is taken as a whole pair: both the switch and the limit come from false,3.
    EXPECT_FALSE(ua);
    EXPECT_DOUBLE_EQ(a, 3.0);
    const std::string f = "The settings file " + file.string() + ", line ";
    const std::vector<std::string> told = {
        f
            + "7: [Recalibration] Average is given a second time (first on line 6); the value of this later line, "
              "false,3, is the one read",
        f
            + "8: the section [RefineInks] begins a second time (first on line 3); its keys are read as keys of that "
              "section",
        f
            + "10: [RefineInks] InGamutTolerance is given a second time (first on line 4); the value of this later "
              "line, 2.5, is the one read",
        f
            + "11: the section [refineinks] begins a second time (first on line 3); its keys are read as keys of that "
              "section",
    };
    // Compared unsorted: these messages must come in the order of the file's lines.
    EXPECT_EQ(s.readProblems(), told);

    s.setProoferRecalibrationSettings(df, true, 2.75, um, m, us, su, up, p, ug, g);
    ASSERT_TRUE(s.writeToFile());
    const std::string text = readAll(file);
    // Both Average lines now carry the new value, next to each other as before. Had only one been
    // changed, a reader that takes the other line would still see the old setting.
    EXPECT_NE(text.find("Average=true,2.75\nAverage=true,2.75\n"), std::string::npos) << text;
    // The second [RefineInks] heading keeps its place and its keys; the rewrite does not merge the
    // parts of a repeated section.
    EXPECT_NE(text.find("[RefineInks]\nOutOfGamutTolerance=3.5\nInGamutTolerance=2.5\n"), std::string::npos) << text;
}

TEST_F(WizardSettingsTest, RewriteChangesOnlyWhatWasSetAndKeepsTheRest)
{
    const fs::path file = copyOf("full.ini");
    ::chmod(file.c_str(), 0640);
    WizardInitializationSettings s(file.string());
    ASSERT_TRUE(s.loadFromFile());
    // Apart from checking the format, the values are chosen to be recognised on reading back:
    // switches are mixed and limits such as 0.5 and 3.25 differ from the defaults.
    s.setProoferRecalibrationSettings(1, false, 0.5, true, 3.25, false, 1, true, 2, false, 2.5);
    s.setProoferRelinearizationSettings(0.75, 1.25);
    s.setMaxNrOfCycli(7);
    s.setStrategy("S2", "Strategy two");
    ASSERT_TRUE(s.writeToFile());

    const std::string text = readAll(file);
    // The file's leading comment and a key nobody set must come through unchanged, as must the
    // unknown key checked next.
    EXPECT_NE(text.find("; written by the calling program\n[Wizard]\nType=2\n"), std::string::npos);
    EXPECT_NE(text.find("Custom=kept"), std::string::npos);
    EXPECT_NE(text.find("Maximum=true,3.25"), std::string::npos);
    // Substrate was absent from the file, so this line is newly added. A whole limit is written
    // without decimals, as 1.
    EXPECT_NE(text.find("Substrate=false,1\n"), std::string::npos);
    struct stat st
    {};
    ASSERT_EQ(::stat(file.c_str(), &st), 0);
    // The mask strips the file-type bits and leaves the permissions. The rewrite puts a new file
    // in place of the old one, so the mode set before loading survives only if it is carried over.
    EXPECT_EQ(st.st_mode & 0777, 0640u);
    EXPECT_EQ(std::distance(fs::directory_iterator(dir), fs::directory_iterator()), 1); // no temp left

    // A second object reads from disk, so these checks see what was really written and not what
    // the first object still holds in memory.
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
    // Settings that were not touched have to read back as before, the public field included.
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
    // The whole text is compared, which pins several rules at once. MeasurementMode and
    // Relinearize appear although nobody set them, because the public fields are written with the
    // file. A new key goes to the end of its section, and a missing section is added after a blank
    // line.
    EXPECT_EQ(readAll(file),
              "[Wizard]\nType=4\nMeasurementMode=-1\n\n[Recalibration]\nMaxCycles=2\nRelinearize=false\n");

    const fs::path huge = dir / "huge.ini";
    {
        std::ofstream out(huge);
        // 2 << 20 is 2097152 characters, twice the limit. The block closes the stream, so the full
        // size is on disk before the load.
        out << "[Wizard]\nType=1\n" << std::string(2 << 20, ';');
    }
    WizardInitializationSettings h(huge.string());
    EXPECT_FALSE(h.loadFromFile());
    // The file begins with a perfectly good Type=1; 0 shows that nothing of a refused file is
    // used, not even its readable start.
    EXPECT_EQ(h.getWizardType(), 0);
}

// The file the program starts with is read only when it is a regular file
// (or a link to one) of at most 1 MiB; anything else is refused at once, by
// name and why, and the settings keep their defaults.
TEST_F(WizardSettingsTest, OnlyARegularFileIsReadAndAnythingElseIsRefusedByNameAtOnce)
{
    const std::string head = "[Wizard]\nType=2\nLogPath=/tmp/logs\n";
    const fs::path atBound = dir / "at-bound.ini";
    // The filler makes up what the head and the final line break leave over, so the file has
    // exactly 1048576 bytes. As it starts with a semicolon, it reads as a comment. The other file
    // has one filler character more and so 1048577 bytes.
    std::ofstream(atBound) << head << std::string((1 << 20) - head.size() - 1, ';') << '\n';
    ASSERT_EQ(fs::file_size(atBound), 1u << 20);
    const fs::path overBound = dir / "over-bound.ini";
    std::ofstream(overBound) << head << std::string((1 << 20) - head.size(), ';') << '\n';
    fs::create_symlink(atBound, dir / "link.ini");
    // One path to load and the answer expected from it. The answer is the wizard type, the log
    // folder and the load error joined by single spaces. A successful load therefore ends in a
    // space, as its error is empty, and a refused one has two spaces after the 0, as its log
    // folder is empty.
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
    // The helper supplies the kinds of things that are not regular files; each is placed under its
    // own name and must be refused with the same wording.
    for (const auto& n : zq_test_scratch::NotFiles()) {
        const fs::path at = dir / (std::string(n.what) + ".ini");
        n.place(at);
        cases.push_back({n.what, at, "0  '" + at.string() + "' is not a regular file"});
    }
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // Opening a pipe for reading can wait for a writer that never comes, so the load runs
        // under a guard that reports whether it ended. What the load found comes back as one
        // string.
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
    // Loading comes first, while the file still exists, so the object holds content to write when
    // its place has been taken.
    ASSERT_TRUE(s.loadFromFile());
    // The file's place is taken by a non-empty folder: the final rename fails.
    fs::remove(file);
    fs::create_directories(file / "inside");
    s.setMaxNrOfCycli(9);
    EXPECT_FALSE(s.writeToFile());
    // Renaming a plain file onto a folder fails with EISDIR, and that reason has to reach the
    // caller unchanged by the clean-up that follows the failure.
    EXPECT_EQ(s.writeError(), std::strerror(EISDIR));
    EXPECT_TRUE(fs::is_directory(file / "inside"));
    // The one entry left is the folder that took the file's name; a second would be the temporary
    // file.
    EXPECT_EQ(std::distance(fs::directory_iterator(dir), fs::directory_iterator()), 1); // no temp left
}

} // namespace
