// The cycle reports' file names and fields, whatever the proofer is called,
// and the log line of a report that cannot be written.
#include "Imported/HueDeviceRegistryUi_RecalShared/RecalReports.h"

#include "Imported/FaultJournal/ErrorLogger.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include <unistd.h>

namespace {

namespace fs = std::filesystem;

class CapturingLogger : public FaultJournal::ErrorLogger
{
public:
    explicit CapturingLogger(std::vector<std::string>* errors) : errors_(errors) {}
    void writeError(const std::string& message) override { errors_->push_back(message); }

private:
    std::vector<std::string>* errors_;
};

class RecalReportsTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        dir_ = fs::temp_directory_path()
               / ("recal-reports-" + std::to_string(::getpid()) + "-"
                  + ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(dir_);
        fs::create_directories(dir_);
        FaultJournal::ErrorLogger::install(new CapturingLogger(&errors_));
    }
    void TearDown() override
    {
        FaultJournal::ErrorLogger::install(nullptr);
        fs::remove_all(dir_);
    }

    static RecalCycleReport report(const std::string& proofer, int cycle)
    {
        RecalCycleReport r;
        r.proofer = proofer;
        r.profile = "SP24 Semimatte";
        r.cycle = cycle;
        r.printed = {{0, 0, 0, 0}, {1, 0, 0, 0}};
        r.reference = {{95, 0, -2}, {55, -37, -50}};
        r.measured = {{94.5, 0.1, -2.2}, {56, -36, -49}};
        r.deltas = {0.6, 1.7};
        return r;
    }
    std::vector<std::string> files() const
    {
        std::vector<std::string> names;
        for (const auto& e : fs::directory_iterator(dir_))
            names.push_back(e.path().filename().string());
        return names;
    }
    static std::string slurp(const fs::path& path)
    {
        std::ifstream in(path);
        std::stringstream text;
        text << in.rdbuf();
        return text.str();
    }

    fs::path dir_;
    std::vector<std::string> errors_;
};

// A name of any length gives a file: a long one is cut, with the digest of
// the whole name, so two long names with one beginning stay apart.
TEST_F(RecalReportsTest, ALongProoferNameGivesAShortenedFileNameOfItsOwn)
{
    const std::string beginning(230, 'P');
    // clang-format off
    const struct { std::string proofer; bool cut; } cases[] = {
        {"Proofer One", false},
        {std::string(120, 'Q'), false},
        {beginning + " A", true},
        {beginning + " B", true},
        {std::string(100, 'x') + std::string(60, '\xc3') + "\xa9", true}, // multi-byte text cut
        {std::string(300, 'Z') + "/\n:", true},
    };
    // clang-format on
    std::vector<std::string> stems;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.proofer.substr(0, 20));
        const std::string stem = recalReportStem(dir_.string(), c.proofer);
        EXPECT_LE(stem.size() + std::string(" Cycle 1000.txt").size(), 255u) << stem;
        EXPECT_EQ(stem.find_first_of("/\n:"), std::string::npos) << stem;
        if (c.cut)
            EXPECT_NE(stem.find('~'), std::string::npos) << stem;
        else
            EXPECT_EQ(stem.rfind(c.proofer + " ", 0), 0u) << stem;
        ASSERT_TRUE(writeRecalCycleReport(dir_.string(), stem, report(c.proofer, 0))) << stem;
        EXPECT_TRUE(fs::is_regular_file(dir_ / (stem + " Check.txt"))) << stem;
        stems.push_back(stem);
    }
    EXPECT_NE(stems[2].substr(0, stems[2].size() - 20), stems[3].substr(0, stems[3].size() - 20));
    EXPECT_EQ(files().size(), std::size(cases));
    EXPECT_TRUE(errors_.empty());

    // A second session of the same long name never takes the first one's
    // file, also within the same second.
    for (int n = 0; n < 3; ++n) {
        const std::string again = recalReportStem(dir_.string(), cases[2].proofer);
        EXPECT_FALSE(fs::exists(dir_ / (again + " Check.txt"))) << again;
        ASSERT_TRUE(writeRecalCycleReport(dir_.string(), again, report(cases[2].proofer, 0)));
    }
    EXPECT_EQ(files().size(), std::size(cases) + 3);
}

// Where the cut comes: a name of up to 120 bytes stays whole; a longer one
// keeps as many bytes as leave room for "~" and the eight digits of its
// digest within 120, fewer when that would split a UTF-8 sequence.
TEST_F(RecalReportsTest, AProoferNamePast120BytesIsCutTo120BytesWithItsDigest)
{
    // clang-format off
    const struct { std::string proofer; std::string part; } cases[] = {
        {std::string(120, 'Q'),                                       std::string(120, 'Q')},
        {std::string(121, 'Q'),                                       std::string(111, 'Q') + "~e3a70524"},
        {std::string(200, 'Q'),                                       std::string(111, 'Q') + "~b40929cd"},
        {std::string(110, 'x') + "\xc3\xa9" + std::string(10, 'y'),   std::string(110, 'x') + "~63a7ccc3"},
    };
    // clang-format on
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.proofer.size()) + " bytes");
        const std::string stem = recalReportStem(dir_.string(), c.proofer);
        EXPECT_EQ(stem.substr(0, stem.rfind(' ')), c.part);
    }
}

// A quote or a line end in a name stays inside its field: the report keeps
// the lines it is made of.
TEST_F(RecalReportsTest, QuotesAndLineEndsInANameStayInsideTheField)
{
    RecalCycleReport r = report("Proofer \"One\"\nNUMBER_OF_SETS 99", 1);
    r.profile = "Profile\r\n\"B\"";
    const std::string stem = recalReportStem(dir_.string(), r.proofer);
    ASSERT_TRUE(writeRecalCycleReport(dir_.string(), stem, r));
    const std::string text = slurp(dir_ / (stem + " Cycle 2.txt"));
    EXPECT_NE(text.find("\nPROOFER \"Proofer  One  NUMBER_OF_SETS 99\"\n"), std::string::npos) << text;
    EXPECT_NE(text.find("\nPROFILE \"Profile   B \"\n"), std::string::npos) << text;
    EXPECT_EQ(text.find("\nNUMBER_OF_SETS 99"), std::string::npos) << text;
    std::istringstream lines(text);
    std::string line;
    int count = 0;
    while (std::getline(lines, line))
        ++count;
    // The header's 22 lines, the format's 4, the data's 3 and 2 patches.
    EXPECT_EQ(count, 31) << text;
}

// A report that cannot be written is named in the error log and to the
// caller.
TEST_F(RecalReportsTest, AReportThatCannotBeWrittenIsLogged)
{
    const std::string stem = recalReportStem(dir_.string(), "Proofer One");
    // clang-format off
    const struct { const char* what; fs::path folder; const char* reason; } cases[] = {
        {"a folder that is gone", dir_ / "gone", "the folder does not exist"},
        {"a folder in the file's place", dir_, "Is a directory"},
    };
    // clang-format on
    fs::create_directories(dir_ / (stem + " Check.txt"));
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        errors_.clear();
        std::string problem = "left from before";
        EXPECT_FALSE(writeRecalCycleReport(c.folder.string(), stem, report("Proofer One", 0), &problem));
        ASSERT_EQ(errors_.size(), 1u);
        const std::string file = (c.folder / (stem + " Check.txt")).string();
        const std::string expected =
            "Could not write the check and recalibrate report " + file + ": " + c.reason + "\n";
        EXPECT_EQ(errors_[0], expected);
        // The caller hears of it too, with the file and the reason.
        EXPECT_EQ(problem, file + ": " + c.reason);
    }
    // A report written says nothing is amiss.
    fs::remove_all(dir_ / (stem + " Check.txt"));
    std::string problem = "left from before";
    EXPECT_TRUE(writeRecalCycleReport(dir_.string(), stem, report("Proofer One", 0), &problem));
    EXPECT_EQ(problem, "");
}

} // namespace
