// Every file the system writes reads back the same whatever locale wrote it
// and whatever locale reads it: each writer's file written in one locale,
// read in another, against the same file written and read in the C locale.
#include "tests/e2e/E2ESupport.h"

#include "Imported/HueKernelShared/Cgats.h"
#include "Imported/PrintWorld/ChartSheets.h"
#include "Imported/PrintWorld/PrintWorld.h"
#include "Imported/tessalinticket/TessalinTicket.h"
#include "Peers/ProofServer/TicketStore.h"

#include <QString>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <array>
#include <exception>
#include <clocale>
#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

// A figure in full, the same in every locale.
std::string full(double v) { return QString::number(v, 'g', 17).toStdString(); }

// The C library's numbers in a locale for a while (the process runs alone
// here), back to what they were after.
class NumbersIn
{
public:
    // setlocale with a null name changes nothing and returns the current name. That string may be
    // overwritten by the next setlocale call, so it is copied into previous_ before the body
    // switches locale.
    explicit NumbersIn(const std::string& locale) : previous_(std::setlocale(LC_NUMERIC, nullptr))
    {
        // LC_NUMERIC alone changes, which moves the decimal sign of printf and strtod. A name that
        // is not installed leaves the locale as it was, hence SetUp's check of both names before a
        // test uses them.
        std::setlocale(LC_NUMERIC, locale.c_str());
    }
    ~NumbersIn() { std::setlocale(LC_NUMERIC, previous_.c_str()); }

private:
    std::string previous_;
};

// One row of the table: two functions that share nothing but the folder. Each builds its own
// objects, so what the reader returns has to come from the file and not from memory the writer
// left.
struct Writer
{
    const char* name;
    // Writes the writer's file in the folder.
    std::function<void(const fs::path&)> write;
    // What the reader reads of it, every figure in full; a failure text when
    // it does not read.
    std::function<std::string(const fs::path&)> read;
};

// A new row needs a fixed file name below the folder, and figures with a fraction so that a
// changed decimal sign shows. The write functions return void and may use ASSERT; the read
// functions return a string, so they tell a failure in that text instead.
std::vector<Writer> writers()
{
    return {
        {"print-world device",
         [](const fs::path& folder) {
             printworld::World world((folder / "world").string());
             printworld::DeviceSpec spec = world.device("Proofer A");
             spec.drift = 0.375;
             spec.ageHours = 12.5;
             std::string error;
             ASSERT_TRUE(world.setDevice(spec, &error)) << error;
         },
         [](const fs::path& folder) {
             printworld::World world((folder / "world").string());
             const printworld::DeviceSpec spec = world.device("Proofer A");
             std::string out = full(spec.drift) + " " + full(spec.ageHours);
             // The writer leaves tvi as the world gave it; these figures are compared along with
             // the two it set.
             for (double t : spec.tvi)
                 out += " " + full(t);
             return out;
         }},
        {"print-world sheet",
         [](const fs::path& folder) {
             printworld::World world((folder / "world").string());
             printworld::PrintedSheet sheet;
             sheet.chart = "chart";
             sheet.device = "Proofer A";
             sheet.inks = {"CMYK_C", "CMYK_M", "CMYK_Y", "CMYK_K"};
             sheet.samples = {"1", "2"};
             // One row for each sample, one value for each ink in the order of inks: sample "2"
             // has 50 of CMYK_M.
             sheet.values = {{99.5896, 0, 0, 0}, {12.25, 50, 0.5, 3.125}};
             std::string error;
             ASSERT_TRUE(world.print(sheet, &error)) << error;
         },
         [](const fs::path& folder) {
             // An exception becomes the text returned, so a read that throws in one locale alone
             // differs from the C result.
             try {
                 printworld::World world((folder / "world").string());
                 const auto sheet = world.latestSheet("chart");
                 if (!sheet)
                     return std::string("no sheet");
                 std::string out;
                 for (const auto& values : sheet->values)
                     for (double v : values)
                         out += full(v) + " ";
                 // Measuring takes the values just read through a calculation too. The comparison
                 // relies on the same sheet giving the same Lab in each fresh world.
                 const printworld::Lab lab = world.measure(*sheet, "1");
                 return out + full(lab.L) + " " + full(lab.a) + " " + full(lab.b);
             } catch (const std::exception& e) {
                 return std::string(e.what());
             }
         }},
        {"chart measured by the instrument (CGATS)",
         [](const fs::path& folder) {
             std::ofstream chart(folder / "chart.it8");
             // The numbers are literal text, so this chart has decimal points in any writing
             // locale; what varies is how the steps below read it and write their own files.
             chart << "CGATS.17\nNUMBER_OF_FIELDS 5\nBEGIN_DATA_FORMAT\nSAMPLE_ID CMYK_C CMYK_M CMYK_Y CMYK_K\n"
                      "END_DATA_FORMAT\nNUMBER_OF_SETS 1\nBEGIN_DATA\n1 99.5896 0 0 0\nEND_DATA\n";
             // Closed here because readChartFile opens the file by name next, and buffered text
             // might not be in it yet.
             chart.close();
             printworld::World world((folder / "world").string());
             std::string error;
             const auto table = printworld::readChartFile((folder / "chart.it8").string(), &error);
             ASSERT_TRUE(table) << error;
             ASSERT_TRUE(printworld::printJobChart(world, "Proofer A", *table, "job 1", &error)) << error;
             const std::string measured = printworld::measuredCgats(world, (folder / "chart.it8").string(), &error);
             ASSERT_FALSE(measured.empty()) << error;
             // The unnamed stream is destroyed at the end of the statement, which flushes and
             // closes the file before the reader opens it.
             std::ofstream(folder / "measured.txt") << measured;
         },
         [](const fs::path& folder) {
             const TCgats chart((folder / "measured.txt").string().c_str());
             if (!chart.IsValid())
                 return chart.GetErrorText();
             double lab[3] = {};
             if (chart.GetLab(0, 0, lab) != 0)
                 return std::string("no Lab");
             return full(lab[0]) + " " + full(lab[1]) + " " + full(lab[2]);
         }},
        {"proof-server store",
         [](const fs::path& folder) {
             proofsim::TicketStore store;
             // One figure with 17 significant digits, and below it a negative one small enough to
             // be written with an exponent in the 'g' form.
             store.set(3, 7, "Remote/Measurement/Values/Preset", -1,
                       companel::WireValue::ofDouble(0.12345678901234567));
             store.set(3, 7, "Workflow/Verify/DeltaE", -1, companel::WireValue::ofDouble(-2.5e-7));
             std::ofstream out(folder / "store.tsv");
             store.dump(out);
         },
         [](const fs::path& folder) {
             try {
                 proofsim::TicketStore store;
                 std::ifstream in(folder / "store.tsv");
                 store.load(in);
                 const auto a = store.get(3, 7, "Remote/Measurement/Values/Preset", 3, -1);
                 const auto b = store.get(3, 7, "Workflow/Verify/DeltaE", 3, -1);
                 return a && b ? full(a->d) + " " + full(b->d) : std::string("unset");
             } catch (const std::exception& e) {
                 return std::string(e.what());
             }
         }},
        {"ticket",
         [](const fs::path& folder) {
             TessalinTicket* ticket = TESSALINTICKET_New_Ticket();
             ASSERT_EQ(TESSALINTICKET_Set_Offset(ticket, 12.75, -3.0625), 0);
             // EXPECT and not ASSERT: a failed write must still reach the delete below.
             EXPECT_EQ(TESSALINTICKET_Write_Ticket(ticket, (folder / "job.ticket").string().c_str()), 0);
             TESSALINTICKET_Delete_Ticket(ticket);
         },
         [](const fs::path& folder) {
             TessalinTicket* ticket = TESSALINTICKET_New_Ticket();
             double x = 0, y = 0;
             // Stays "unread" unless both calls return 0; the offset is not asked for after a
             // failed read. The ticket is deleted on either path.
             std::string out = "unread";
             if (TESSALINTICKET_Read_Ticket(ticket, (folder / "job.ticket").string().c_str()) == 0
                 && TESSALINTICKET_Get_Offset(ticket, &x, &y) == 0)
                 out = full(x) + " " + full(y);
             TESSALINTICKET_Delete_Ticket(ticket);
             return out;
         }},
    };
}

class NumberForms : public ::testing::Test
{
protected:
    // A fatal failure here keeps the test body from running, so the tests can take both locale
    // names as set and installed.
    void SetUp() override
    {
        comma = e2e::decimalCommaLocale();
        ASSERT_FALSE(comma.empty()) << "no locale with a decimal comma is installed (scripts/install-deps makes "
                                       "de_DE.UTF-8): the files cannot be checked in one";
        french = e2e::frenchCommaLocale();
        ASSERT_FALSE(french.empty()) << "fr_FR.UTF-8 is not installed (scripts/install-deps makes it): the files "
                                        "cannot be checked where a narrow no-break space groups the thousands";
    }

    // What the reader reads of the file written in one locale and read in
    // another.
    static std::string writeAndRead(const Writer& w, const std::string& writing, const std::string& reading)
    {
        // A new folder for each call, removed on return, so a file from an earlier pair of locales
        // cannot be read by mistake.
        QTemporaryDir folder;
        EXPECT_TRUE(folder.isValid());
        const fs::path path = folder.path().toStdString();
        try {
            {
                // The inner block puts the old locale back before the reading one is set. For
                // writing "C" and reading comma, the file is finished under "C" before the comma
                // locale starts.
                const NumbersIn in(writing);
                w.write(path);
            }
            const NumbersIn in(reading);
            return w.read(path);
        } catch (const std::exception& e) {
            // The prefix is what the test looks for in the C result.
            return std::string("failed: ") + e.what();
        }
    }

    std::string comma;
    std::string french;
};

TEST_F(NumberForms, EveryWritersFileReadsTheSameInEveryLocale)
{
    for (const Writer& w : writers()) {
        const std::string inC = writeAndRead(w, "C", "C");
        // An ASSERT inside a write function leaves that function only, so the test has to ask for
        // the failure itself. Going on would make a failure text the baseline, which the same
        // failure elsewhere would match.
        ASSERT_FALSE(::testing::Test::HasFatalFailure()) << w.name;
        // rfind from position 0 can match at the start alone, so this tests for the prefix.
        ASSERT_EQ(inC.rfind("failed: ", 0), std::string::npos) << w.name << ": " << inC;
        // With the C pair above, these eight make up the nine pairs of three locales.
        const std::pair<std::string, std::string> locales[] = {{"C", comma},    {comma, "C"},   {comma, comma},
                                                               {"C", french},   {french, "C"},  {french, french},
                                                               {comma, french}, {french, comma}};
        for (const auto& [writing, reading] : locales)
            EXPECT_EQ(writeAndRead(w, writing, reading), inC)
                << w.name << ": written in " << writing << ", read in " << reading;
    }
}

// A measurement file a decimal-comma locale once wrote reads as no numbers:
// it is refused with its file and line, never read as zeros.
TEST_F(NumberForms, RefusesACommaDecimalWithItsFileAndLine)
{
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    const std::string file = folder.path().toStdString() + "/iteration 1.txt";
    // The data row is the ninth line: CGATS.17, ORIGINATOR, NUMBER_OF_FIELDS, three lines of
    // format, NUMBER_OF_SETS, BEGIN_DATA, then the row. Its first comma value, 95,0683, is the one
    // the message names.
    std::ofstream(file) << "CGATS.17\nORIGINATOR \"ink refinement\"\nNUMBER_OF_FIELDS 4\nBEGIN_DATA_FORMAT\n"
                           "SAMPLE_ID LAB_L LAB_A LAB_B\nEND_DATA_FORMAT\nNUMBER_OF_SETS 1\nBEGIN_DATA\n"
                           "1 95,0683 0,1485 -2,0431\nEND_DATA\n";
    // The comma locales matter most here: strtod would take 95,0683 whole in them, yet stop at 95
    // in C. The refusal must be the same in all three.
    for (const std::string& locale : {std::string("C"), comma, french}) {
        const NumbersIn in(locale);
        const TCgats chart(file.c_str());
        EXPECT_FALSE(chart.IsValid()) << locale;
        EXPECT_EQ(chart.GetErrorText(), file
                                            + " line 9: the value '95,0683' has a decimal comma; the numbers of a "
                                              "CGATS file have a decimal point")
            << locale;
    }
}

// Just past the refusal: a comma in a quoted text or a comment, a list of
// values with commas, negative numbers and exponents all read as before.
TEST_F(NumberForms, ReadsCommasInTextsNegativeNumbersAndExponents)
{
    // The quoted name holds spaces and commas but counts as one value, which gives the row its
    // five fields. 9.50683e1 stands for 95.0683.
    const std::string text = "CGATS.17\nORIGINATOR \"Proofer 6, 2,5 m\"\n# tried 1,5 first\nKEYWORD \"INKS\"\n"
                             "INKS 1,2,3\nNUMBER_OF_FIELDS 5\nBEGIN_DATA_FORMAT\nSAMPLE_ID SAMPLE_NAME LAB_L LAB_A "
                             "LAB_B\nEND_DATA_FORMAT\nNUMBER_OF_SETS 1\nBEGIN_DATA\n1 \"Rose, 0,5 %\" 9.50683e1 "
                             "-0.1485 -2.0431E0\nEND_DATA\n";
    for (const std::string& locale : {std::string("C"), comma, french}) {
        const NumbersIn in(locale);
        // Parsed inside the loop, so that each locale is in force while the text is turned into
        // numbers.
        const TCgats chart = TCgats::FromText(text);
        ASSERT_TRUE(chart.IsValid()) << locale << ": " << chart.GetErrorText();
        double lab[3] = {};
        ASSERT_EQ(chart.GetLab(0, 0, lab), 0) << locale;
        // Equal within a few units in the last place, as the exponent form may round differently
        // from the literal.
        EXPECT_DOUBLE_EQ(lab[0], 95.0683) << locale;
        EXPECT_DOUBLE_EQ(lab[1], -0.1485) << locale;
        EXPECT_DOUBLE_EQ(lab[2], -2.0431) << locale;
    }
}

} // namespace
