/*
 * Checks the system font list against what the fc-list command reports and against a folder of
 * known fonts. The fixture supplies a temporary root for caches and configuration, and the tests
 * call refresh() before they compare names. The list and the font library's configuration are
 * shared by the whole process, so the environment has to be set before the first refresh.
 */
#include "AppServices/SystemFontList.h"

#include "Preferences/GeneralPreferences.h"

#include "AppServices/tests/CommandOutput.h"

#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

namespace fs = std::filesystem;

namespace {

// Splits at newlines: a final newline adds no empty line, and empty text gives no lines.
std::vector<std::string> lines(const std::string& text)
{
    std::vector<std::string> result;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);)
        result.push_back(line);
    return result;
}

// Fonts of the test only: a configuration naming one folder, set before the
// font library first reads its configuration (each case runs in a process
// of its own).
class SystemFontListTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_dir.isValid());
        m_root = m_dir.path().toStdString();
        ::setenv("XDG_CACHE_HOME", (m_root / "cache").c_str(), 1);
    }
    void TearDown() override { GeneralPreferences::setSystemFontListProvider({}); }
    // A TrueType font file of the system and its family, by fc-list.
    bool systemTrueType(std::string& file, std::string& family)
    {
        for (const std::string& line :
             lines(commandOutput("fc-list --format '%{fontformat}\\t%{file}\\t%{family[0]}\\n'"))) {
            // For "TrueType", a tab, "/f/a.ttf", a tab and "Ink", a is 8 and b is 17: the file is
            // the 8 characters from 9 on, the family everything from 18.
            const size_t a = line.find('\t'), b = line.find('\t', a + 1);
            if (line.compare(0, a, "TrueType") == 0 && line.compare(a + 1, b - a - 1, "") != 0) {
                file = line.substr(a + 1, b - a - 1);
                family = line.substr(b + 1);
                return fs::path(file).extension() == ".ttf";
            }
        }
        return false;
    }
    // Has to run before the first refresh in the process, since the font library does not look at
    // the variable again for a configuration it has already loaded.
    void useOnlyFontsIn(const fs::path& folder)
    {
        const fs::path config = m_root / "fonts.conf";
        // The temporary stream closes at the end of the statement, so the file is complete before
        // the variable names it. The cache folder inside the root keeps the font library's cache
        // files within the temporary folder.
        std::ofstream(config) << "<?xml version=\"1.0\"?>\n<fontconfig>\n<dir>" << folder.string()
                              << "</dir>\n<cachedir>" << (m_root / "fc-cache").string()
                              << "</cachedir>\n</fontconfig>\n";
        ::setenv("FONTCONFIG_FILE", config.c_str(), 1);
    }

    // Removes the folder with everything in it when the fixture is destroyed.
    QTemporaryDir m_dir;
    fs::path m_root;
};

} // namespace

TEST_F(SystemFontListTest, MatchesTheFirstFamilyOfEveryFontFileFcListKnows)
{
    std::vector<std::string> expected;
    for (const std::string& line :
         lines(commandOutput("fc-list --format '%{index}\\t%{fontformat}\\t%{file}\\t%{family[0]}\\n'"))) {
        std::vector<std::string> f;
        std::stringstream parts(line);
        for (std::string field; std::getline(parts, field, '\t');)
            f.push_back(field);
        // Index 0 counts a font collection once, however many faces it holds. A line with an empty
        // family splits into three fields and is left out.
        if (f.size() == 4 && f[0] == "0" && (f[1] == "TrueType" || f[1] == "Type 1" || f[1] == "CFF"))
            expected.push_back(f[3]);
    }
    // The list is expected in sorted order, while fc-list prints in an order of its own.
    // Duplicates stay: two files of one family give two entries.
    std::sort(expected.begin(), expected.end());

    SystemFontList& list = systemFontList();
    // Until the first refresh the list is empty, and asking for its first name gives an empty
    // string.
    EXPECT_TRUE(list.names().empty());
    EXPECT_EQ(list.firstName(), "");
    list.refresh();
    EXPECT_EQ(list.names(), expected);
    EXPECT_TRUE(fs::exists(m_root / "cache" / "Chromaplan" / "SystemFontCache.dat"));
    EXPECT_TRUE(std::is_sorted(list.names().begin(), list.names().end()));
}

TEST_F(SystemFontListTest, CountsEachFileAndComparesNamesExactly)
{
    std::string file, family;
    // fc-list runs as a separate process, so asking it does not make this process load its font
    // configuration too early.
    if (!systemTrueType(file, family))
        GTEST_SKIP() << "no TrueType font installed";
    const fs::path fonts = m_root / "fonts";
    fs::create_directories(fonts);
    fs::copy_file(file, fonts / "one.ttf");
    fs::copy_file(file, fonts / "two.ttf");
    std::ofstream(fonts / "notes.ttf") << "not a font";
    useOnlyFontsIn(fonts);

    SystemFontList& list = systemFontList();
    list.refresh();
    EXPECT_EQ(list.names(), (std::vector<std::string>{family, family}));
    EXPECT_EQ(list.firstName(), family);
    EXPECT_TRUE(list.contains(family));
    std::string upper = family;
    std::transform(upper.begin(), upper.end(), upper.begin(), ::toupper);
    EXPECT_FALSE(list.contains(upper));
    EXPECT_FALSE(list.contains(family + " "));
    EXPECT_FALSE(list.contains("No Such Font"));

    // The chart-font preference checks against the list.
    GeneralPreferences p;
    p.setChartFont("No Such Font");
    // A chosen font that is not in the list comes back as an empty name.
    EXPECT_EQ(p.availableChartFont(), "");
    p.setChartFont(family);
    EXPECT_EQ(p.availableChartFont(), family);

    // A rebuild replaces the whole content.
    fs::remove(fonts / "two.ttf");
    list.refresh();
    EXPECT_EQ(list.names(), std::vector<std::string>{family});
}
