/*
 * Checks how ink names, keys, chart files, PDF jobs, measurements and ink set numbers are turned
 * into ink models and back. The fixture writes small ink books into the test's library folder and
 * then builds the colour object database model, so books must be on disk before that model is
 * created. Lookups then run through the books in search order, with the preferred ink book, a
 * global preference, deciding between books that share an ink name. Charts and jobs are written as
 * text by helpers, read back through inksOfChartFile, and compared as "book/ink" strings.
 */
#include "ColourSettingsFixture.h"

#include "Models/ColorObjectDatabaseModel.h"
#include "Models/InkBooksModel.h"
#include "Models/InkLookups.h"

#include "Imported/HueChartShared/ChartInks.h"
#include "Imported/HueCoreShared/InkBooks.h"
#include "Imported/HueCoreShared/InkModel.h"
#include "Imported/HueKernelShared/Measurement.h"
#include "Preferences/GeneralPreferences.h"

#include <gtest/gtest.h>

#include "Imported/FaultJournal/ErrorLogger.h"

#include <fstream>
#include <mutex>
#include <stdexcept>
#include <string>
#include <vector>

using namespace ModelsTest;

namespace {

// Gives each test two books that share the ink name "Warm Red C" with slightly different colours,
// so a test can tell from the book name which one a lookup chose.
class InkLookupsTest : public ColourSettingsTest
{
protected:
    void SetUp() override
    {
        ColourSettingsTest::SetUp();
        // A spot book of the maker's Pantone kind, and a book of the user's.
        writeBook("pms1000c.ini", "type=1\nprotected=1\npages=1\nrows=2\ncolumns=2\n"
                                  "ink=0 0 0|Warm Red C|lab|WR|55 71 56|PANTONE Warm Red C\n"
                                  "ink=0 1 0|Reflex Blue C|lab|RB|24 23 -63|PANTONE Reflex Blue C\n");
        writeBook("My Spots.ini", "type=1\npages=1\nrows=1\ncolumns=2\n"
                                  "ink=0 0 0|Warm Red C|lab|MWR|54 70 55\n");
        // Created after the books are written, so that both are there when it is built; a test
        // that rewrites a book has to release and create it again.
        ASSERT_TRUE(createColorObjectDatabaseModel(true));
        m_preferred = GeneralPreferences::instance()->preferredInkBook();
    }
    void TearDown() override
    {
        // The preference lives in a singleton that outlasts the test, so the value saved in SetUp
        // is put back before the base fixture is torn down.
        GeneralPreferences::instance()->setPreferredInkBook(m_preferred);
        ColourSettingsTest::TearDown();
    }
    void writeBook(const std::string& file, const std::string& text)
    {
        // Drops the four characters of ".ini", as "pms1000c.ini" becomes "pms1000c", because the
        // library call takes a book name and yields the path itself. The argument must therefore
        // end in ".ini".
        const std::string name = file.substr(0, file.size() - std::string(".ini").size());
        std::ofstream(TIDB_BookFile(m_library, name.c_str())) << text;
    }
    std::string writeChart(const std::string& text)
    {
        // The file name is fixed, so a second call in the same test replaces the first chart. The
        // CGATS line is put in front of the text given.
        const auto path = m_dir / "chart.txt";
        std::ofstream(path) << "CGATS.17\n" << text;
        return path.string();
    }

    std::string m_preferred;
};

// Turns a lookup result into one comparable string, with "(none)" for a null pointer, so a failed
// lookup shows up as a readable mismatch and not as a crash.
std::string where(const InkModelPtr& ink) { return ink ? ink->bookName() + "/" + ink->inkName() : "(none)"; }

// A PDF job of one page whose resources name the colour spaces given (PDF
// objects as text), with its cross-reference table.
std::string pdfJob(const std::vector<std::string>& spaces)
{
    std::string names;
    // Numbers the spaces from 0, so two of them become "/CS0 ... /CS1 ...", each a distinct
    // resource name in the page's dictionary.
    for (std::size_t i = 0; i < spaces.size(); ++i)
        names += "/CS" + std::to_string(i) + " " + spaces[i] + " ";
    // The order matters: an object's number is its index plus one, and the references inside the
    // texts (2 0 R, 3 0 R, 4 0 R) and the trailer's root, 1 0 R, rely on it.
    const std::string objects[] = {
        "<< /Type /Catalog /Pages 2 0 R >>",
        "<< /Type /Pages /Kids [3 0 R] /Count 1 >>",
        "<< /Type /Page /Parent 2 0 R /MediaBox [0 0 100 100] /Contents 4 0 R /Resources << /ColorSpace << " + names
            + ">> >> >>",
        "<< /Length 3 >>\nstream\nq Q\nendstream",
    };
    std::string pdf = "%PDF-1.4\n";
    std::vector<std::size_t> offsets;
    for (std::size_t i = 0; i < std::size(objects); ++i) {
        // Taken before the object is appended, so it is the byte position where "1 0 obj" and so
        // on begins, which is what the cross-reference table has to hold.
        offsets.push_back(pdf.size());
        pdf += std::to_string(i + 1) + " 0 obj\n" + objects[i] + "\nendobj\n";
    }
    const std::size_t xref = pdf.size();
    // The table has one entry more than there are objects, since number 0 is the head of the free
    // list: four objects give "0 5" and later a /Size of 5.
    pdf += "xref\n0 " + std::to_string(offsets.size() + 1) + "\n0000000000 65535 f \n";
    for (std::size_t offset : offsets) {
        // An entry is exactly 20 bytes: ten digits, a space, five digits, a space, the letter, a
        // space and the newline. With the terminating zero that is 21, which fits in 24.
        char entry[24];
        std::snprintf(entry, sizeof entry, "%010zu 00000 n \n", offset);
        pdf += entry;
    }
    pdf += "trailer\n<< /Size " + std::to_string(offsets.size() + 1) + " /Root 1 0 R >>\nstartxref\n"
           + std::to_string(xref) + "\n%%EOF\n";
    return pdf;
}

// Keeps error messages for a test to inspect and drops informational ones. The lock guards the
// list, so a reader must take the same mutex.
struct RecordingLogger : FaultJournal::ErrorLogger
{
    void writeInfo(const std::string&) override {}
    void writeError(const std::string& m) override
    {
        std::lock_guard<std::mutex> lock(mutex);
        errors.push_back(m);
    }
    std::mutex mutex;
    std::vector<std::string> errors;
};

} // namespace

// The wanted text comes first and may be the shorter one: with prefix on, "sky" matches "Sky
// Blue", but "Sky Blue" does not match "Sky". An empty wanted text is a prefix of anything, so
// callers get a match for it.
TEST(InkNames, MatchWithoutRegardToCaseAndByPrefixOnlyForLongerCandidates)
{
    const struct
    {
        const char* wanted;
        const char* candidate;
        bool prefix;
        bool match;
    } cases[] = {
        {"Sky Blue", "sky blue", false, true},
        {"Sky", "Sky Blue", false, false},
        {"sky", "Sky Blue", true, true},
        {"Sky Blue", "Sky", true, false},
        {"Sky", "sky", true, true},
        {"Skz", "Sky Blue", true, false},
        {"", "anything", true, true},
        {"", "", false, true},
    };
    for (const auto& c : cases)
        EXPECT_EQ(inkNamesMatch(c.wanted, c.candidate, c.prefix), c.match)
            << c.wanted << " / " << c.candidate << " prefix " << c.prefix;
}

TEST(InkKeys, BookAndInkOfAKey)
{
    using Keywords::ObjectKey;
    using Keywords::ObjectKeyPath;
    // The ink is the last part of the name path. A book is reported only for a path of exactly two
    // parts: "Spot", "Leaf" gives "Spot", while one part or three give an empty book. A default
    // key gives two empty strings.
    const struct
    {
        ObjectKey key;
        const char* book;
        const char* ink;
    } cases[] = {
        {ObjectKey(ObjectKeyPath{"Ink", "Vantrel"}, ObjectKeyPath{"Spot", "Leaf"}), "Spot", "Leaf"},
        {ObjectKey(ObjectKeyPath{"Ink"}, ObjectKeyPath{"Leaf"}), "", "Leaf"},
        {ObjectKey(ObjectKeyPath{"Ink"}, ObjectKeyPath{"a", "b", "Leaf"}), "", "Leaf"},
        {ObjectKey(), "", ""},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(bookOfInkKey(c.key), c.book);
        EXPECT_EQ(inkOfInkKey(c.key), c.ink);
    }
}

TEST_F(InkLookupsTest, SearchesThePreferredBookFirstAndEveryBookOnce)
{
    // "designer" is also one of the fixed books, so moving it to the front must not leave a second
    // copy further down; the counts below check that.
    const auto order = inkSearchBookOrder(std::string("designer"));
    ASSERT_GE(order.size(), 13u);
    EXPECT_EQ(order[0], "designer");
    EXPECT_EQ(order[1], "pms1000c");
    EXPECT_EQ(std::count(order.begin(), order.end(), "designer"), 1);
    EXPECT_EQ(std::count(order.begin(), order.end(), "process"), 1);
    EXPECT_EQ(std::count(order.begin(), order.end(), "pms1000c"), 1);
    // The collection's books that are none of the fixed names come last.
    EXPECT_EQ(order[13], "My Spots");
    EXPECT_EQ(order.back(), "Spot");
    // With no preferred book the fixed order starts directly at its first entry.
    EXPECT_EQ(inkSearchBookOrder(std::nullopt).front(), "pms1000c");
}

TEST_F(InkLookupsTest, FindsExactNamesBeforePrefixesAcrossBooks)
{
    // The exact pass runs over the books before the prefix pass does. "SB" is found as a short
    // name in the first, while "Sky" equals no name and is found only in the second.
    const struct
    {
        const char* wanted;
        const char* found;
    } cases[] = {
        {"deep red", "Spot/Deep Red"},       // exact ink name
        {"SB", "Spot/Sky Blue"},             // short name
        {"Sky", "Spot/Sky Blue"},            // prefix pass
        {"cyan", "process/cyan"},            // fixed book before the collection's
        {"Warm Red", "pms1000c/Warm Red C"}, // Pantone: ink name without its paper letter
        {"No Such Ink", "(none)"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(where(findInkInAllBooks(c.wanted, {}, std::nullopt)), c.found) << c.wanted;

    // The preferred book wins over the fixed ones.
    EXPECT_EQ(where(findInkInAllBooks("warm red c", {}, std::string("My Spots"))), "My Spots/Warm Red C");
    // A skipped ink is passed over in both passes.
    const InkSkipPredicate skipSky = [](const InkModelPtr& ink) { return ink->inkName() == "Sky Blue"; };
    EXPECT_EQ(findInkInAllBooks("Sky", skipSky, std::nullopt), InkModelPtr());
}

TEST_F(InkLookupsTest, PantoneBooksMatchTheShownNameWithoutItsPrefixInTheExactPass)
{
    // The last argument turns prefix matching off, so the shortened "Reflex Blue" below is found
    // by the Pantone rule for the paper letter and not as a prefix.
    EXPECT_EQ(where(findInkInBook("pms1000c", "reflex blue c", {}, false)), "pms1000c/Reflex Blue C");
    EXPECT_EQ(where(findInkInBook("pms1000c", "Reflex Blue", {}, false)), "pms1000c/Reflex Blue C");
    EXPECT_EQ(where(findInkInBook("pms1000c", "PANTONE Reflex Blue C", {}, false)), "pms1000c/Reflex Blue C");
    // Other books take neither form.
    EXPECT_EQ(findInkInBook("My Spots", "Warm Red", {}, false), InkModelPtr());
    // A book that does not exist gives a null pointer, not an exception.
    EXPECT_EQ(findInkInBook("no such book", "Warm Red C", {}, false), InkModelPtr());
}

TEST_F(InkLookupsTest, ChartInksBecomeBookInksColourInksOrPlaceholders)
{
    GeneralPreferences::instance()->setPreferredInkBook("Spot");
    // Each ink takes another route: by book and ink name, by its own name, by its Pantone name, by
    // calibrator values, and by nothing that can be resolved. The result keeps the chart's order,
    // so the indices below match the ink numbers less one.
    const std::string chart = writeChart("NUMBER_OF_INKS 5\n"
                                         "INK_1_NAME \"Red of the book\"\nINK_1_BOOK \"Spot\"\nINK_1_INK \"deep red\"\n"
                                         "INK_2_NAME \"Magenta\"\n"
                                         "INK_3_NAME \"PANTONE Reflex Blue C\"\n"
                                         "INK_4_NAME \"Calibrated\"\nINK_4_CALIBRATOR \"0.0 1.0 1.0\"\n"
                                         "INK_5_NAME \"Nothing known\"\n");
    const InkModelList inks = inksOfChartFile(chart);
    ASSERT_EQ(inks.size(), 5u);
    EXPECT_EQ(where(inks[0]), "Spot/Deep Red");
    EXPECT_EQ(where(inks[1]), "process/magenta");
    EXPECT_EQ(where(inks[2]), "pms1000c/Reflex Blue C");
    // Values of kind 1 only: a "calibrator" colour ink of the chart's name;
    // 1 - v turns the chart's values into red.
    ASSERT_TRUE(inks[3]->tinkHandle());
    EXPECT_EQ(inks[3]->inkName(), "Calibrated");
    EXPECT_FALSE(inks[3]->isMissing());
    // From "0.0 1.0 1.0", 1 - v gives 1, 0, 0: full red with no green or blue, hence a strongly
    // positive a*.
    EXPECT_GT(inks[3]->lab()[1], 50.0);
    // An ink that cannot be resolved is not dropped. It stays in the list as a missing,
    // write-protected placeholder that keeps the chart's name.
    EXPECT_EQ(where(inks[4]), "<unknown>/Nothing known");
    EXPECT_TRUE(inks[4]->isMissing());
    EXPECT_TRUE(inks[4]->isWriteProtected());
}

TEST_F(InkLookupsTest, SeparationOfAnUnprotectedBookPrefersThePreferredBooksInk)
{
    // "My Spots" is not protected; the separation name finds its ink, and
    // the preferred book's ink of the same name is taken instead.
    writeBook("pms1000c.ini", "type=1\npages=1\nrows=1\ncolumns=1\n"
                              "ink=0 0 0|Warm Red C|lab|WR|55 71 56|PANTONE Warm Red C\n");
    // The book was just rewritten without its protected entry, so the database model is rebuilt to
    // take the change in.
    releaseColorObjectDatabaseModel();
    ASSERT_TRUE(createColorObjectDatabaseModel(true));
    const struct
    {
        const char* preferred;
        const char* found;
    } cases[] = {{"My Spots", "My Spots/Warm Red C"}, {"Spot", "pms1000c/Warm Red C"}};
    for (const auto& c : cases) {
        GeneralPreferences::instance()->setPreferredInkBook(c.preferred);
        VEDEvive::FileInkInfo info;
        info.name = "PANTONE Warm Red C";
        EXPECT_EQ(where(inkFromFileInkInfo(info)), c.found) << c.preferred;
        // A run's own book wins over the preferences'.
        GeneralPreferences::instance()->setPreferredInkBook("no such book");
        EXPECT_EQ(where(inkFromFileInkInfo(info, c.preferred)), c.found) << c.preferred;
    }
}

TEST_F(InkLookupsTest, UnreadableChartRaises)
{
    // The message is fixed and does not name the file; the reason goes to the error log, as the
    // truncated job further down shows.
    try {
        inksOfChartFile((m_dir / "missing.txt").string());
        FAIL() << "no exception";
    } catch (const std::runtime_error& e) {
        EXPECT_STREQ(e.what(), "error retrieving ink info");
    }
}

TEST_F(InkLookupsTest, APdfJobsSpotInksBecomeBookInksUnregisteredColourInksOrPlaceholders)
{
    const auto path = m_dir / "job.pdf";
    // Binary mode keeps newlines as single bytes. Where text mode expands them, the offsets in the
    // cross-reference table would no longer fit the file.
    std::ofstream(path, std::ios::binary) << pdfJob({
        "[/Separation /PANTONE#20Reflex#20Blue#20C /DeviceCMYK << /FunctionType 2 /Domain [0 1] /C0 [0 0 0 0] /C1 [1 "
        "0.7 0 0.1] /N 1 >>]",
        "[/Separation /Job#20Green /DeviceCMYK << /FunctionType 2 /Domain [0 1] /C0 [0 0 0 0] /C1 [1 0 1 0] /N 1 >>]",
        "[/Separation /Bare#20Varnish /DeviceGray << /FunctionType 4 /Domain [0 1] /Range [0 1] >>]",
        "[/Separation /Cyan /DeviceCMYK << /FunctionType 2 /Domain [0 1] /C0 [0 0 0 0] /C1 [1 0 0 0] /N 1 >>]",
    });
    const InkModelList inks = inksOfChartFile(path.string());
    // Four separations give three inks: the one named Cyan is a process colour and is not listed
    // as a spot ink.
    ASSERT_EQ(inks.size(), 3u);
    EXPECT_EQ(where(inks[0]), "pms1000c/Reflex Blue C");
    // No book knows it: a colour ink of the job's full tint, unregistered.
    EXPECT_EQ(where(inks[1]), "<unregistered>/Job Green");
    ASSERT_TRUE(inks[1]->tinkHandle());
    EXPECT_TRUE(inks[1]->isInUnsaveableBook());
    EXPECT_EQ(inks[1]->name(), "Job Green");
    // The full tint is C 1, M 0, Y 1, K 0, cyan over yellow, which is green and so has a clearly
    // negative a*.
    EXPECT_LT(inks[1]->lab()[1], -20.0);
    // Neither a book nor a colour the job gives.
    EXPECT_EQ(where(inks[2]), "<unknown>/Bare Varnish");
    EXPECT_TRUE(inks[2]->isMissing());
}

TEST_F(InkLookupsTest, AnUnreadableJobRaisesAndLogsItsReason)
{
    const std::string whole = pdfJob({"[/Separation /Job#20Green /DeviceCMYK << /FunctionType 4 >>]"});
    const auto path = m_dir / "truncated.pdf";
    // Cutting the file in half loses the end, where startxref stands, so the reader cannot find
    // the cross-reference table.
    std::ofstream(path, std::ios::binary) << whole.substr(0, whole.size() / 2);
    auto* logger = new RecordingLogger;
    FaultJournal::ErrorLogger::install(logger);
    try {
        // The handler catches only runtime_error, and the plain failure macro does not return, so
        // the code below still takes the logger out again if nothing is thrown.
        inksOfChartFile(path.string());
        ADD_FAILURE() << "no exception";
    } catch (const std::runtime_error& e) {
        EXPECT_STREQ(e.what(), "error retrieving ink info");
    }
    std::vector<std::string> errors;
    {
        std::lock_guard<std::mutex> lock(logger->mutex);
        // Copied under the lock and before the logger is uninstalled; the checks below use only
        // the copy and do not touch the logger again.
        errors = logger->errors;
    }
    FaultJournal::ErrorLogger::install(nullptr);
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_NE(errors[0].find("Error retrieving inks from " + path.string() + ": "), std::string::npos) << errors[0];
    EXPECT_NE(errors[0].find(path.string() + ": a cross-reference the reader cannot follow: no startxref at its end"),
              std::string::npos)
        << errors[0];
}

TEST_F(InkLookupsTest, ColourInksFromLabAndMeasurementsCarryTheirColour)
{
    const double lab[3] = {50.0, 20.0, -30.0};
    const InkModelPtr ink = labInkModel(lab, "Mine");
    ASSERT_TRUE(ink);
    EXPECT_EQ(ink->inkName(), "Mine");
    EXPECT_NEAR(ink->lab()[0], 50.0, 1e-9);
    EXPECT_NEAR(ink->lab()[1], 20.0, 1e-9);
    EXPECT_NEAR(ink->lab()[2], -30.0, 1e-9);

    // A flat 18 % reflector is the mid grey of L* 49.5; a measurement
    // known by XYZ only goes through the library's default illuminant.
    const TOneMeasurement grey = TOneMeasurement::FromSpectrum(std::vector<double>(36, 0.18));
    double white[3];
    TIlluminantAndObserver(TCMS_ILLUMINANT_D50, TCMS_OBSERVER_2DEG, 36).GetXYZWhite(white);
    // The same grey as XYZ: the white point scaled by 0.18. Y is written as plain 0.18 because the
    // white's Y is 1 on this scale.
    const double xyz[3] = {white[0] * 0.18, 0.18, white[2] * 0.18};
    for (const TOneMeasurement& m : {grey, TOneMeasurement::FromXYZ(xyz)}) {
        std::string libraryName;
        TInk* tink = colorInkFromMeasurement(m, "Grey", &libraryName);
        ASSERT_TRUE(tink);
        EXPECT_EQ(libraryName, "Grey");
        // The raw ink belongs to the caller and has to be killed here, while the model below is
        // held by a smart pointer.
        TInk_Kill(tink);
        const InkModelPtr model = inkModelFromMeasurement(m, "Grey");
        ASSERT_TRUE(model);
        EXPECT_NEAR(model->lab()[0], 49.5, 0.05);
        EXPECT_NEAR(model->lab()[1], 0.0, 0.05);
        // With or without a spectrum, an ink of one measurement.
        EXPECT_EQ(model->definitionType(), 2);
    }
}

TEST_F(InkLookupsTest, InkSetsAndTheirInksConvertBothWays)
{
    // A set number of -1 means no set and gives an empty list; the reverse lookup below returns
    // the same -1 when no set fits.
    EXPECT_TRUE(inksOfInkSet(-1).empty());
    const InkModelList cmyk = inksOfInkSet(0);
    ASSERT_EQ(cmyk.size(), 4u);
    const char* names[] = {"process/cyan", "process/magenta", "process/yellow", "process/black"};
    for (int i = 0; i < 4; ++i) {
        EXPECT_EQ(where(cmyk[size_t(i)]), names[i]);
        EXPECT_TRUE(cmyk[size_t(i)]->tinkHandle());
    }
    EXPECT_EQ(inkSetNumberOfInks(cmyk, true), 0);
    EXPECT_EQ(inkSetNumberOfInks(inksOfInkSet(18), false), 18);
    // The flag changes the answer for the same inks: set 18 comes back as 18 with false but as 15
    // with true. A caller that needs the number it started from must pass false.
    EXPECT_EQ(inkSetNumberOfInks(inksOfInkSet(18), true), 15);
    EXPECT_EQ(inkSetNumberOfInks(inksOfInkSet(15), false), 15);
    const InkModelList spot = {findInk("Spot", "Deep Red")};
    EXPECT_EQ(inkSetNumberOfInks(spot, true), -1);

    const auto setInks = inkSetInksOfInks(cmyk);
    ASSERT_EQ(setInks.size(), 4u);
    for (int i = 0; i < 4; ++i)
        EXPECT_EQ(setInks[size_t(i)].ink, i);
    // A spot ink has no place in an ink set, so the result is an empty list and not a partly
    // filled one.
    EXPECT_TRUE(inkSetInksOfInks(spot).empty());
}
