/*
 * These tests hand chart pages from a local folder to a press's hot folder and check what arrives:
 * the page, its XML ticket and, where a chart reference exists, an .it8 file beside them. The
 * fixture makes the pages and the configuration that sends them; results are read back from the
 * disk, the return value, the exception text and the log. Pages go to the pdf subfolder, or to
 * json when inline settings are passed. A page already in the hot folder is skipped, so cases that
 * repeat a name clear the subfolder first.
 */
#include "Models/tests/PressFixture.h"
#include "Models/tests/DigitPattern.h"

#include "AppServices/TextLookup.h"
#include "Imported/HueCoreShared/InkSets.h"
#include "Imported/HueCoreShared/Library.h"
#include "Imported/PrintWorld/PrintWorld.h"

#include <gtest/gtest.h>

#include <fstream>
#include <set>
#include <sstream>

using namespace ModelsTest;
namespace fs = std::filesystem;

namespace {

// Pages are made in m_charts, apart from the hot folder m_hot, so that a test can tell a copy,
// which leaves its source, from a move, which takes it away.
class HandOffTest : public PressTest
{
protected:
    void SetUp() override
    {
        // The base class goes first because m_dir is needed on the next line. A failed ASSERT in
        // SetUp makes GoogleTest skip the test body, which is why the tests use conf without
        // checking it.
        PressTest::SetUp();
        m_charts = m_dir / "charts";
        fs::create_directories(m_charts);
        conf = configuration("WS-1", 2);
        ASSERT_TRUE(conf);
    }
    // The temporary stream is destroyed, and so flushed and closed, at the end of its statement,
    // before the caller gets the path. Writing a name a second time replaces its text.
    std::string page(const std::string& name, const std::string& text = "%PDF-1.4 page\n")
    {
        std::ofstream(m_charts / name) << text;
        return (m_charts / name).string();
    }
    // With the error code, a missing folder gives an end iterator instead of an exception, so a
    // folder that does not exist and an empty one both come back as an empty set.
    std::set<std::string> filesIn(const std::string& sub) const
    {
        std::set<std::string> names;
        std::error_code ec;
        for (const auto& e : fs::directory_iterator(fs::path(m_hot) / sub, ec))
            names.insert(e.path().filename().string());
        return names;
    }
    // A missing ticket reads as an empty string, in which find() gives npos, so the EXPECT_NE
    // checks made on it fail rather than pass unnoticed.
    std::string ticket(const std::string& sub, const std::string& base) const
    {
        std::ifstream in(fs::path(m_hot) / sub / (base + ".xml"));
        std::stringstream s;
        s << in.rdbuf();
        return s.str();
    }
    static boost::shared_ptr<PrintingPreferences> unset()
    {
        return boost::shared_ptr<PrintingPreferences>(new PrintingPreferences);
    }

    fs::path m_charts;
    DigitalPressCalibrationModelPtr conf;
};

using Files = std::set<std::string>;

} // namespace

TEST_F(HandOffTest, NamesPagesAfterTheJobAndKeepsThemInTheFolder)
{
    // clang-format off
    const struct { std::vector<std::string> pages; std::string job; bool afterJob; Files files; } cases[] = {
        {{"a.pdf"},                   "Job",        true,  {"Job.pdf", "Job.xml"}},
        {{"b1.pdf", "b2.pdf", "b3"},  "Run",        true,  {"Run (page 1).pdf", "Run (page 1).xml", "Run (page 2).pdf",
                                                            "Run (page 2).xml", "Run (page 3)", "Run (page 3).xml"}},
        {{"c.pdf"},                   "ignored",    false, {"c.pdf", "c.xml"}},
        {{"d.pdf"},                   "../../evil", true,  {"%2E%2E%2F%2E%2E%2Fevil.pdf", "%2E%2E%2F%2E%2E%2Fevil.xml"}},
        {{"e.pdf"},                   " . ",        true,  {"_.pdf", "_.xml"}},
    };
    // clang-format on
    for (const auto& c : cases) {
        // Files of the case before must not count in the sets compared below. It also means that
        // the hand-off has to make the pdf folder again by itself.
        fs::remove_all(fs::path(m_hot) / "pdf");
        std::vector<std::string> files;
        for (const auto& p : c.pages)
            files.push_back(page(p));
        // The last argument picks the naming: true names the files after the job, with "(page n)"
        // counted from 1 when there are several pages, false keeps the page's own name. The
        // extension stays the page's: b3 has none, so it becomes "Run (page 3)" with the ticket
        // "Run (page 3).xml".
        EXPECT_TRUE(conf->copyChartToHotfolder(files, c.job, false, unset(), 10.0, nullptr, false, c.afterJob));
        const Files found = filesIn("pdf");
        // Encoded names may differ in how they escape; what matters is
        // that every file stays one name inside the folder.
        if (c.job == "../../evil") {
            EXPECT_EQ(found.size(), 2u);
            for (const auto& f : found)
                EXPECT_EQ(f.find('/'), std::string::npos);
            EXPECT_FALSE(fs::exists(m_dir / "evil.pdf"));
            // Taken literally, the job name would give m_hot/pdf/../../evil.pdf, which resolves to
            // the parent folder of m_hot.
            EXPECT_FALSE(fs::exists(fs::path(m_hot).parent_path() / "evil.pdf"));
        } else
            EXPECT_EQ(found, c.files) << c.job;
        // The null settings pointer keeps these jobs out of the json folder.
        EXPECT_TRUE(filesIn("json").empty());
    }
    // Copies leave the pages where they were.
    EXPECT_TRUE(fs::exists(m_charts / "a.pdf"));
}

TEST_F(HandOffTest, TimeStampGoesBeforeTheExtension)
{
    // The third argument asks for the time stamp. The last one is false, so the stamp joins the
    // page's own name "chart" and not the job "J".
    ASSERT_TRUE(conf->copyChartToHotfolder({page("chart.pdf")}, "J", true, unset(), 1.0, nullptr, false, false));
    const Files files = filesIn("pdf");
    ASSERT_EQ(files.size(), 2u);
    // Page and ticket share their stem, and the set sorts ".pdf" before ".xml", so the first name
    // is the page's. The time cannot be known beforehand, hence a pattern instead of a fixed name.
    EXPECT_TRUE(ModelsTest::matchesDigitPattern(*files.begin(), "chart ####-##-##_##-##-##.pdf")) << *files.begin();
}

TEST_F(HandOffTest, InlineJobsGoToJsonWithTheirSettings)
{
    fs::remove_all(fs::path(m_hot) / "json");
    const DigitalPressCalibrationModel::InlineSettings settings{4, 9};
    // Passing settings is what sends the job to json. The empty list of sizes leaves the page
    // without one, which the ticket writes as chartSize="-1".
    ASSERT_TRUE(conf->moveChartToHotfolder({page("m.pdf")}, "Inline", false, unset(), {}, &settings, false, false));
    EXPECT_EQ(filesIn("json"), (Files{"m.pdf", "m.xml"}));
    EXPECT_FALSE(fs::exists(m_charts / "m.pdf"));
    const std::string xml = ticket("json", "m");
    // The whole element is looked for as one string, so the order and spelling of its attributes
    // are checked along with the 4 and 9 given above.
    EXPECT_NE(xml.find("<InlineMeasurement first=\"4\" second=\"9\" third=\"1\"/>"), std::string::npos) << xml;
    EXPECT_NE(xml.find("chartSize=\"-1\""), std::string::npos) << xml;
    EXPECT_NE(xml.find("inkLimitation=\"Limit 300\""), std::string::npos) << xml;
}

TEST_F(HandOffTest, ChartSizesAndPreferencesOfEachPage)
{
    auto given = unset();
    // These values differ from the configuration's own, so the two cases can be told apart: the
    // ticket shows mirror 1 and rotation 2 here, but mirror 0 and rotation 1 for p3, which brings
    // no preferences.
    given->setFromPress(true, true, false, 2, 0);
    ASSERT_TRUE(
        conf->moveChartToHotfolder({page("p1.pdf"), page("p2.pdf")}, "S", false, given, {12.5}, nullptr, false, false));
    // A move takes a list of sizes, matched to the pages by index: 12.5 goes to p1, while p2 has
    // no entry and gets -1. A copy takes a single number instead.
    EXPECT_NE(ticket("pdf", "p1").find("chartSize=\"12.5\""), std::string::npos);
    EXPECT_NE(ticket("pdf", "p2").find("chartSize=\"-1\""), std::string::npos);
    // The job name in the ticket is numbered although the files keep their own names p1 and p2.
    EXPECT_NE(ticket("pdf", "p1").find("name=\"S (page 1)\""), std::string::npos);
    EXPECT_NE(ticket("pdf", "p1").find("magentaOne=\"1\" whiteUnderprint=\"0\" mirror=\"1\" rotation=\"2\""),
              std::string::npos)
        << ticket("pdf", "p1");
    // Unset preferences: the configuration's own (rotation 1, magenta one).
    ASSERT_TRUE(conf->copyChartToHotfolder({page("p3.pdf")}, "S", false, unset(), 1.0, nullptr, false, false));
    EXPECT_NE(ticket("pdf", "p3").find("magentaOne=\"1\" whiteUnderprint=\"0\" mirror=\"0\" rotation=\"1\""),
              std::string::npos)
        << ticket("pdf", "p3");
}

TEST_F(HandOffTest, PagesAlreadyThereAreSkipped)
{
    const std::string a = page("a.pdf", "first"), b = page("b.pdf", "first");
    ASSERT_TRUE(conf->copyChartToHotfolder({a, b}, "J", false, unset(), 1.0, nullptr, false, false));
    // The source now differs from the copy already sent, so the text read from the hot folder
    // shows whether the second hand-off overwrote it.
    page("a.pdf", "second");
    EXPECT_FALSE(conf->copyChartToHotfolder({a, b}, "J", false, unset(), 1.0, nullptr, false, false));
    std::ifstream in(fs::path(m_hot) / "pdf" / "a.pdf");
    std::string text;
    std::getline(in, text);
    EXPECT_EQ(text, "first");
    // The results differ by cause: 1 for a name that is already there, 2 for a name that would
    // leave the folder. Neither adds to m_errors.
    EXPECT_EQ(conf->sendChartFile(a, m_hot, "a.pdf", true, unset(), "J", 1.0, nullptr), 1);
    EXPECT_EQ(conf->sendChartFile(a, m_hot, "../a.pdf", true, unset(), "J", 1.0, nullptr), 2);
    EXPECT_TRUE(m_errors.empty());
}

TEST_F(HandOffTest, PageWhoseTicketFailsIsTakenBack)
{
    // A folder in the ticket's place makes opening that file for writing fail, and unlike file
    // permissions it does so for a privileged user too.
    fs::create_directories(fs::path(m_hot) / "pdf" / "late.xml"); // the ticket cannot be written
    const std::string early = page("early.pdf"), late = page("late.pdf");
    try {
        conf->moveChartToHotfolder({early, late}, "J", false, unset(), {}, nullptr, false, false);
        ADD_FAILURE() << "no error";
    } catch (const std::runtime_error& e) {
        EXPECT_STREQ(e.what(), "Error copying file");
    }
    EXPECT_TRUE(logged("Could not move chart to hotfolder: " + m_hot));
    // The page before stays sent; the failed one is back where it was.
    EXPECT_TRUE(fs::exists(fs::path(m_hot) / "pdf" / "early.pdf"));
    // Pages go one after another, and the failure of a later one does not undo those before it:
    // early.pdf has left its source, and late.pdf, whose ticket failed, has not.
    EXPECT_FALSE(fs::exists(early));
    EXPECT_TRUE(fs::exists(late));
    EXPECT_FALSE(fs::exists(fs::path(m_hot) / "pdf" / "late.pdf"));

    // A copy whose ticket fails leaves no page behind either.
    EXPECT_EQ(conf->sendChartFile(late, m_hot, "late.pdf", true, unset(), "J", 1.0, nullptr), 2);
    EXPECT_FALSE(fs::exists(fs::path(m_hot) / "pdf" / "late.pdf"));
    EXPECT_TRUE(fs::exists(late));
    // No temporary file is left in the hot folder.
    for (const auto& f : filesIn("pdf"))
        EXPECT_NE(f[0], '.') << f;
}

TEST_F(HandOffTest, MissingHotFolderAndUnusablePagesRaise)
{
    try {
        // The path "/" has an empty file name, so there is nothing to name the sent page by. The
        // next case has a usable name but no file behind it, and fails with the other message.
        conf->copyChartToHotfolder({"/"}, "J", false, unset(), 1.0, nullptr, false, false);
        ADD_FAILURE() << "no error";
    } catch (const std::runtime_error& e) {
        EXPECT_STREQ(e.what(), "Error getting filename from file path");
    }
    EXPECT_TRUE(logged("Could not get file name from file path: /"));
    try {
        conf->copyChartToHotfolder({(m_charts / "none.pdf").string()}, "J", false, unset(), 1.0, nullptr, false, false);
        ADD_FAILURE() << "no error";
    } catch (const std::runtime_error& e) {
        EXPECT_STREQ(e.what(), "Error copying file");
    }
    // This comes last because the hot folder is gone afterwards. Unlike the pdf and json
    // subfolders, the hot folder itself is not created on demand: its absence is an error.
    fs::remove_all(m_hot);
    try {
        conf->copyChartToHotfolder({page("y.pdf")}, "J", false, unset(), 1.0, nullptr, false, false);
        ADD_FAILURE() << "no error";
    } catch (const std::runtime_error& e) {
        EXPECT_STREQ(e.what(), "Hotfolder does not exist");
    }
    EXPECT_TRUE(logged("Hot folder does not exist: " + m_hot));
}

// A hand-off of no page sends nothing: it fails with the chart's name and
// what to do, whichever way the pages go, and one page goes as before.
TEST_F(HandOffTest, AHandOffOfNoPageFailsAndNamesTheChart)
{
    const std::string told = localizeReplace1("NOTHING OF THE CHART '%1' WENT TO THE PRESS: IT HAS NO PAGE TO SEND.",
                                              {"%1", "Demo Chart"}, std::string());
    // clang-format off
    const struct { const char* what; bool copy; std::vector<std::string> pages; } cases[] = {
        {"copy of no page", true,  {}},
        {"move of no page", false, {}},
        {"copy of a page",  true,  {"one.pdf"}},
        {"move of a page",  false, {"one.pdf"}},
    };
    // clang-format on
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // Both cases with a page use the name one.pdf. Left in place, the copied page would make
        // the move after it skip its own and return false.
        fs::remove_all(fs::path(m_hot) / "pdf");
        m_errors.clear();
        std::vector<std::string> files;
        for (const auto& p : c.pages)
            files.push_back(page(p));
        // The lambda gives both ways of sending one call. It reads files and c by reference, so it
        // serves the case the loop is at.
        const auto handOff = [&] {
            return c.copy ? conf->copyChartToHotfolder(files, "Demo Chart", false, unset(), 1.0, nullptr, false, false)
                          : conf->moveChartToHotfolder(files, "Demo Chart", false, unset(), {}, nullptr, false, false);
        };
        if (!files.empty()) {
            EXPECT_TRUE(handOff());
            EXPECT_EQ(filesIn("pdf"), (Files{"one.pdf", "one.xml"}));
            continue;
        }
        try {
            handOff();
            ADD_FAILURE() << "a hand-off of no page went through";
        } catch (const std::runtime_error& e) {
            // The exception carries the localised text meant for the user, while the log gets a
            // separate fixed English line.
            EXPECT_EQ(std::string(e.what()), told);
        }
        EXPECT_TRUE(logged("No chart pages to hand over: Demo Chart"));
        EXPECT_TRUE(filesIn("pdf").empty());
    }
}

TEST_F(HandOffTest, PrintsThePageOnThePressFromTheChartReferenceBesideIt)
{
    // The folder is set through a free function and so outlives the test's own objects. It is set
    // again at the end, so that later tests do not go on using this test's directory.
    printworld::setFolder((m_dir / "world").string());
    // The reference has five fields, the sample's name and four inks, and two samples: A1 with 100
    // C, and A2 with 40 M and 20 K. It carries no CHART_ID, so the one found in the sent file must
    // have been added by the hand-off.
    const std::string chart =
        "CGATS.17\nNUMBER_OF_FIELDS 5\nBEGIN_DATA_FORMAT\nSAMPLE_ID\tCMYK_C\tCMYK_M\tCMYK_Y\tCMYK_K\n"
        "END_DATA_FORMAT\nNUMBER_OF_SETS 2\nBEGIN_DATA\nA1\t100\t0\t0\t0\nA2\t0\t40\t0\t20\n"
        "END_DATA\n";
    // clang-format off
    const struct { std::string page, reference, id; } cases[] = {
        {"own.pdf", "own.it8", "own"},            // the page's own reference
        {"sheet_2.pdf", "sheet.it8", "sheet"},    // a numbered page of a chart
    };
    // clang-format on
    for (const auto& c : cases) {
        std::ofstream(m_charts / c.reference) << chart;
        // For sheet_2.pdf there is no sheet_2.it8, so the number is dropped and sheet.it8 is
        // taken. The sent file is still named after the page, sheet_2.it8, but its CHART_ID is
        // "sheet".
        ASSERT_TRUE(conf->copyChartToHotfolder({page(c.page)}, "J", false, unset(), 1.0, nullptr, false, false));
        const fs::path beside = fs::path(m_hot) / "pdf" / (fs::path(c.page).stem().string() + ".it8");
        std::ifstream in(beside);
        std::stringstream text;
        text << in.rdbuf();
        EXPECT_NE(text.str().find("CHART_ID \"" + c.id + "\""), std::string::npos) << text.str();

        // The world is opened after the hand-off, and the sheet is looked up by the chart's id,
        // not by the page's file name.
        printworld::World world;
        const auto sheet = world.latestSheet(c.id);
        ASSERT_TRUE(sheet) << c.page;
        EXPECT_EQ(sheet->device, "WS-1");
        EXPECT_EQ(sheet->samples, (std::vector<std::string>{"A1", "A2"}));
        ASSERT_EQ(sheet->values.size(), 2u);
        EXPECT_EQ(sheet->values[1].size(), 4u);
    }
    // A page without any reference prints nothing the instrument finds.
    ASSERT_TRUE(conf->copyChartToHotfolder({page("bare.pdf")}, "J", false, unset(), 1.0, nullptr, false, false));
    EXPECT_FALSE(fs::exists(fs::path(m_hot) / "pdf" / "bare.it8"));
    EXPECT_FALSE(printworld::World().latestSheet("bare"));
    // The press the world had not seen prints as the front end knows it:
    // its configuration's profile and its ink set's inks with their solids.
    const printworld::DeviceSpec press = printworld::World().device("WS-1");
    EXPECT_EQ(press.profile, TCMSDB_ProcGetFilePath(m_library, "Proof Paper"));
    const std::vector<TCMS::InkInfo> inks = TIDB_GetInksInInkSet(2);
    // The checks below read the first ink and the first solid, so both lists must be known to have
    // one; the size checks make the test stop before that otherwise.
    ASSERT_FALSE(inks.empty());
    ASSERT_EQ(press.inks.size(), inks.size());
    ASSERT_EQ(press.solids.size(), inks.size());
    EXPECT_EQ(press.inks[0], inks[0].bookName + "/" + inks[0].inkName);
    // A cyan-like first ink is no paper.
    EXPECT_LT(press.solids[0].L, 90.0);
    printworld::setFolder(std::string());
}

// The name check the tests above rely on: a digit for each '#', every other
// character as it stands, and the whole name.
TEST(DigitPattern, MatchesDigitsWhereThePatternHasHashes)
{
    // The failing rows each break one rule: a letter in a digit's place, text left over after the
    // pattern, a digit too few, a wrong separator, a different fixed digit, and a '#' in the text,
    // which is no digit itself.
    const struct
    {
        const char* text;
        const char* pattern;
        bool matches;
    } cases[] = {
        {"chart 2026-12-29_14-05-09.pdf", "chart ####-##-##_##-##-##.pdf", true},
        {"chart 2026-12-29_14-05-0x.pdf", "chart ####-##-##_##-##-##.pdf", false},
        {"chart 2026-12-29_14-05-09.pdfx", "chart ####-##-##_##-##-##.pdf", false},
        {"chart 2026-12-29_14-05-9.pdf", "chart ####-##-##_##-##-##.pdf", false},
        {"chart 2026_12-29_14-05-09.pdf", "chart ####-##-##_##-##-##.pdf", false},
        {"proofhost_0_20261229-140509", "proofhost_0_########-######", true},
        {"proofhost_1_20261229-140509", "proofhost_0_########-######", false},
        {"", "", true},
        {"#", "#", false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(ModelsTest::matchesDigitPattern(c.text, c.pattern), c.matches) << c.text;
}
