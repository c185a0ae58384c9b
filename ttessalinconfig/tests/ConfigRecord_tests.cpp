// The configuration record: defaults, file keys, setters, queries, rows.
#include "ttessalinconfig/TConfig.h"
#include "ttessalinconfig/tests/TestSupport.h"

#include "Imported/CommonDefsShared/LogicalNames.h"

#include <algorithm>
#include <vector>

using namespace ttc;
using namespace ttctest;

// Checks a single TConfig: what a new record holds, how file keys and setters alter it, how it
// copies, and what it answers about extension, validity and display rows. Values arrive either
// through Apply_Key, which reads configuration file text and leaves the changed flag alone, or
// through setters, several of which report missing text with -1 and a printed message. The row
// tests share rowsOf and labels, which turn the caller-owned buffers of Get_Attributes into pairs
// that can be searched by label.
class ConfigRecord : public ConfigTest
{};

TEST_F(ConfigRecord, NewRecordHoldsItsDefaults)
{
    TConfig c;
    EXPECT_EQ(c.outputType, std::string("RTL file"));
    EXPECT_EQ(c.portId, 9100);
    EXPECT_EQ(c.resolution, 600.0);
    EXPECT_EQ(c.splitPages, 1);
    EXPECT_EQ(c.cmsId, -1);
    EXPECT_EQ(c.prooferName, std::string("Not Specified"));
    // The default folder comes from the logical name, so it depends on the environment at the time
    // the record is built.
    EXPECT_EQ(c.outputPath, lognamOr("ZQ_TESSALIN_TMP"));
    EXPECT_EQ(c.colours.capacity(), 6);
    // Filling in the defaults does not count as a change.
    EXPECT_EQ(c.changed, 0);
}

TEST_F(ConfigRecord, AppliesFileKeys)
{
    struct Case
    {
        const char* key;
        const char* value;
        // A pointer to member lets one table check different integer fields.
        int TConfig::*field;
        int expected;
    } ints[] = {
        {"Output to", "ftp", &TConfig::outputTo, 2},
        {"output TO", "Printer", &TConfig::outputTo, 0},
        {"Output to", "DEVICE", &TConfig::outputTo, 1},
        {"PortID", "515abc", &TConfig::portId, 515},
        {"CMS ID", "x", &TConfig::cmsId, 0},
        {"Split Pages", "0", &TConfig::splitPages, 0},
    };
    // Keys and words match without regard to case. Numbers are read up to the first character that
    // does not fit, so "515abc" gives 515 and "x" gives 0. A fresh record per case keeps one key
    // from hiding the effect of another.
    for (const auto& c : ints) {
        TConfig record;
        record.Apply_Key(c.key, c.value, std::nullopt);
        EXPECT_EQ(record.*c.field, c.expected) << c.key << "=" << c.value;
        // Loading from a file must not make the record look edited, or an untouched list would
        // count as changed.
        EXPECT_EQ(record.changed, 0);
    }
    TConfig r;
    r.Apply_Key("Resolution", "1200.5dpi", std::nullopt);
    r.Apply_Key("Duplex", "2", std::nullopt);
    r.Apply_Key("output path", "/old/out", std::nullopt);
    // A key that is not known is passed over without disturbing the fields set around it.
    r.Apply_Key("Unknown", "x", std::nullopt);
    // Percent sequences are decoded as hexadecimal character codes: %20 becomes a space and %2E a
    // dot, giving "ink limit.1".
    r.Apply_Key("Ink Limit", "ink%20limit%2E1", std::nullopt);
    EXPECT_EQ(r.resolution, 1200.5);
    EXPECT_TRUE(r.duplex);
    EXPECT_EQ(r.outputPath, std::string("/old/out"));
    EXPECT_EQ(r.inkLimit, std::string("ink limit.1"));
}

TEST_F(ConfigRecord, ShortensProoferNamesOfThisComputer)
{
    struct Case
    {
        const char* value;
        const char* stored;
    } cases[] = {
        {"\\\\testhost\\P1", "P1"},
        {"\\\\OTHER\\P1", "\\\\OTHER\\P1"},
        {"\\\\TESTHOST", "\\\\TESTHOST"},
        {"P2", "P2"},
    };
    // The computer prefix is dropped when it names this host, in either case, and a printer name
    // follows: "\\testhost\P1" becomes "P1". Another host's prefix stays, and so does a bare
    // "\\TESTHOST", which has no printer part to keep.
    for (const auto& c : cases) {
        TConfig r;
        r.Apply_Key("ProoferName", c.value, std::nullopt);
        EXPECT_EQ(r.prooferName, std::string(c.stored)) << c.value;
    }
}

TEST_F(ConfigRecord, PpdFilespecMovesIntoThePrintersFolder)
{
    TConfig r;
    // The folder in the value is discarded and the file name alone is joined to the printers
    // folder under the given folder. Backslashes count as separators here, so "C:\somewhere\x.ppd"
    // leaves "x.ppd".
    r.Apply_Key("PPD Filespec", "C:\\somewhere\\x.ppd", std::string("/cfg"));
    EXPECT_EQ(r.ppdFileSpec, std::string("/cfg/printers/x.ppd"));
    TConfig noFolder;
    // With no folder given, the data folder of the test takes its place.
    noFolder.Apply_Key("PPD Filespec", "y.ppd", std::nullopt);
    EXPECT_EQ(noFolder.ppdFileSpec, (dir / "printers" / "y.ppd").string());
    TConfig empty;
    empty.Apply_Key("PPD Filespec", "", std::string("/cfg"));
    // An empty value leaves the field unset; it does not become the bare printers folder.
    EXPECT_FALSE(empty.ppdFileSpec);

    Text folder, file;
    // Splitting goes by the forward slash. This text has none, so the whole of it, backslash
    // included, is the file and the folder stays unset.
    r.ppdFileSpec = "\\only.ppd";
    EXPECT_TRUE(r.Split_PPDFileSpec(folder, file));
    EXPECT_FALSE(folder);
    EXPECT_EQ(file, std::string("\\only.ppd"));
    r.ppdFileSpec = "/a/b.ppd";
    r.Split_PPDFileSpec(folder, file);
    EXPECT_EQ(folder, std::string("/a"));
    EXPECT_EQ(file, std::string("b.ppd"));
}

TEST_F(ConfigRecord, SettersComplainAboutMissingTextsAndMarkChanges)
{
    TConfig r;
    testing::internal::CaptureStdout();
    EXPECT_EQ(r.Set_Config_Name(nullptr), -1);
    EXPECT_EQ(r.Set_Encoding(nullptr), -1);
    EXPECT_EQ(r.Set_Output_To(nullptr), -1);
    // A number outside the known modes prints a complaint but is stored, and the call answers 0.
    EXPECT_EQ(r.Set_Output_To(5), 0);
    EXPECT_EQ(testing::internal::GetCapturedStdout(),
              "Error in function Set_Config_Name\nName of the configuration is not initialized \n"
              "Error in function Set_Encoding\n"
              "Error in function Set_Output_To: output mode is not initialized\n"
              "Error : invalid number for the output mode\n");
    EXPECT_EQ(r.outputTo, 5);
    EXPECT_EQ(r.changed, 0);
    // Choosing the output mode leaves the changed flag at 0 even when it succeeds, unlike
    // Set_InkLimit below.
    EXPECT_EQ(r.Set_Output_To("device"), 0);
    EXPECT_EQ(r.outputTo, 1);
    EXPECT_EQ(r.changed, 0);
    EXPECT_EQ(r.Set_InkLimit("Limit 300"), 0);
    EXPECT_EQ(r.changed, 1);
    EXPECT_EQ(r.Set_PPDFileSpec(""), -1);
}

TEST_F(ConfigRecord, CopiesAreDeepAndSelfAssignmentKeepsTheRecord)
{
    TConfig a;
    a.Set_Config_Name("A");
    a.Add_Color("Cyan", nullptr);
    TConfig b = a;
    b.Set_Config_Name("B");
    // The colour list is altered in the copy as well as the name, since a shared list would show
    // "Std" in the original too.
    b.colours.Set_DGC(0, "Std");
    EXPECT_EQ(a.configName, std::string("A"));
    EXPECT_EQ(a.colours.Get_DGC(0), std::nullopt);
    TConfig& alias = a;
    // The reference makes source and target the same object. An assignment that released its texts
    // before copying them would lose the name here.
    a = alias;
    EXPECT_EQ(a.configName, std::string("A"));
}

TEST_F(ConfigRecord, ExtensionFollowsTheOutputType)
{
    struct Case
    {
        const char* type;
        int preview;
        const char* extension;
    } cases[] = {
        {"RTL file", 0, "rtl"},          {"tiff (screened)", 0, "tif"},   {"Tiff (Unscreened)", 0, "tif"},
        {"HP Indigo", 0, "tif"},         {"PS (Screened)", 0, "ps"},      {"PS (Unscreened)", 0, "ps"},
        {"LUMISTRAND output", 1, "tif"}, {"LUMISTRAND output", 0, "rtl"}, {"PCL file", 0, "pcl"},
        {"Windows Printer", 0, "prn"},   {"PDF (Screened)", 0, "pdf"},    {"PDF (Unscreened)", 0, "pdf"},
        {"E Printer", 0, "rpf"},         {"Digital Press", 0, ""},
    };
    // The type is matched without regard to case. "LUMISTRAND output" is the one type tested with
    // both preview settings: tif with the preview on, rtl with it off. "Digital Press" succeeds
    // with an empty extension, so a caller cannot take an empty text as failure.
    for (const auto& c : cases) {
        TConfig r;
        r.outputType = c.type;
        r.tiffPreview = c.preview;
        std::string extension;
        EXPECT_EQ(r.Get_Extension(extension), 0);
        EXPECT_EQ(extension, c.extension) << c.type;
    }
    TConfig none;
    none.outputType.reset();
    std::string extension;
    // A record without an output type is the failing case, told apart from an empty extension by
    // the result -1.
    EXPECT_EQ(none.Get_Extension(extension), -1);
}

TEST_F(ConfigRecord, ValidityDependsOnTheListFlavour)
{
    struct Case
    {
        const char* type;
        bool f_1, f0, f1, f2;
    } cases[] = {
        {"RTL file", true, true, false, false},         {"E Printer", true, true, false, false},
        {"HP Indigo", true, false, true, false},        {"Digital Press", false, false, false, false},
        {"pdf (unscreened)", true, true, false, false}, {"PCL file", false, false, false, false},
    };
    // In these cases flavour -1 accepts what flavour 0 or flavour 1 accepts. "Digital Press" is
    // refused by each flavour, including 2, the one used to generate the press list.
    for (const auto& c : cases) {
        TConfig r;
        r.outputType = c.type;
        EXPECT_EQ(r.Is_Valid_For_Flavour(-1), c.f_1) << c.type;
        EXPECT_EQ(r.Is_Valid_For_Flavour(0), c.f0) << c.type;
        EXPECT_EQ(r.Is_Valid_For_Flavour(1), c.f1) << c.type;
        EXPECT_EQ(r.Is_Valid_For_Flavour(2), c.f2) << c.type;
        EXPECT_FALSE(r.Is_Valid_For_Flavour(3));
    }
}

TEST_F(ConfigRecord, CanonicalOutputTypeAndDgcFile)
{
    char buffer[16];
    // The text has 15 characters and needs a sixteenth byte for its terminator, so 16 just fits
    // and 15 gives -2.
    EXPECT_EQ(TConfig::Canonical_Output_Type("Tiff (Screened)", buffer, 16), 0);
    EXPECT_STREQ(buffer, "Tiff (Screened)");
    EXPECT_EQ(TConfig::Canonical_Output_Type("Tiff (Screened)", buffer, 15), -2);
    // This lookup does respect case, unlike Get_Extension. Both texts refused with -3 would fit
    // the buffer, so size is not the reason.
    EXPECT_EQ(TConfig::Canonical_Output_Type("tiff (screened)", buffer, 16), -3);
    EXPECT_EQ(TConfig::Canonical_Output_Type("PS (Unscreened)", buffer, 16), -3);
    EXPECT_EQ(TConfig::Canonical_Output_Type(nullptr, buffer, 16), -1);
    deflognam("ZQ_DATA_DGC", "/dgc");
    EXPECT_EQ(TConfig::DGC_File("Std"), "/dgc/Std.scrdgc");
    // "<None>" and an empty name both mean that there is no file, and no path is built from them.
    EXPECT_EQ(TConfig::DGC_File("<None>"), "");
    EXPECT_EQ(TConfig::DGC_File(""), "");
}

namespace {

// Collects the rows as label and value pairs. Get_Attributes fills 2 * n buffers in which row i
// has its label at 2 * i and its value at 2 * i + 1. It leaves the last byte of each buffer
// untouched, so the buffers start zeroed to make sure that the texts end.
std::vector<std::pair<std::string, std::string>> rowsOf(const TConfig& c, int max = 64)
{
    const int n = c.Get_Number_Of_Attributes();
    std::vector<std::vector<char>> buffers(static_cast<std::size_t>(2 * n),
                                           std::vector<char>(static_cast<std::size_t>(max), '\0'));
    std::vector<char*> rows;
    for (auto& b : buffers)
        rows.push_back(b.data());
    // The row count is given by two methods that must agree, because callers size their buffers
    // from the first before calling the second.
    EXPECT_EQ(c.Get_Attributes(rows.data(), max), n);
    std::vector<std::pair<std::string, std::string>> out;
    for (int i = 0; i < n; ++i)
        out.emplace_back(rows[static_cast<std::size_t>(2 * i)], rows[static_cast<std::size_t>(2 * i + 1)]);
    return out;
}

std::vector<std::string> labels(const std::vector<std::pair<std::string, std::string>>& rows)
{
    std::vector<std::string> out;
    for (const auto& r : rows)
        out.push_back(r.first);
    return out;
}

} // namespace

TEST_F(ConfigRecord, NewConfigurationShowsTenRows)
{
    TConfig c;
    c.Set_Config_Name("New");
    const auto rows = rowsOf(c);
    EXPECT_EQ(labels(rows),
              (std::vector<std::string>{"ConfigName", "OutputType", "Resolution", "Output to", "Outdir", "Proofertype",
                                        "Paper Format", "PaperWidth", "PaperHeight", "Proofer Profile"}));
    // A whole resolution is shown without decimals, although the field holds 600.0.
    EXPECT_EQ(rows[2].second, "600");
    EXPECT_EQ(rows[3].second, "File");
    EXPECT_EQ(rows[7].second, "0 mm");
}

TEST_F(ConfigRecord, RowsFollowTheOutputType)
{
    TConfig indigo;
    indigo.outputType = "HP Indigo";
    for (int i = 0; i < 5; ++i)
        indigo.Add_Color("Ink", "Book");
    auto names = labels(rowsOf(indigo));
    EXPECT_EQ(std::count(names.begin(), names.end(), "Indichrome"), 0);
    // Five inks do not bring up the Indichrome row; the sixth does.
    indigo.Add_Color("Sixth", "Book");
    names = labels(rowsOf(indigo));
    EXPECT_EQ(std::count(names.begin(), names.end(), "Indichrome"), 1);

    TConfig tiff;
    tiff.outputType = "Tiff (Screened)";
    tiff.paper.Set_Format("A3");
    tiff.paper.Set_Dimensions(420, 297, 0);
    auto rows = rowsOf(tiff);
    // Captures rows by reference, so it searches the PDF rows once they replace the TIFF ones. An
    // absent label gives a text that no expectation matches.
    auto at = [&](const std::string& label) {
        for (const auto& r : rows)
            if (r.first == label)
                return r.second;
        return std::string("<missing>");
    };
    // The format was set to A3, yet this type shows "User Defined" beside the actual dimensions.
    EXPECT_EQ(at("Paper Format"), "User Defined");
    EXPECT_EQ(at("PaperWidth"), "420 mm");
    EXPECT_EQ(at("PaperHeight"), "297 mm");

    TConfig pdf;
    pdf.outputType = "PDF (Screened)";
    pdf.paper.Set_Format("A3");
    pdf.paper.Set_Dimensions(420, 297, 0);
    pdf.pdfOpenRequired = 1;
    pdf.Set_PDFOpenPassword("very secret");
    rows = rowsOf(pdf);
    names = labels(rows);
    const auto height = std::find(names.begin(), names.end(), "PaperHeight");
    ASSERT_NE(height, names.end());
    // PDF types list the height before the width, and the first dimension, 420, appears as the
    // height; for the TIFF type above the same 420 was the width.
    EXPECT_EQ(*(height + 1), "PaperWidth");
    EXPECT_EQ(at("PaperHeight"), "420 mm");
    // The mask has eight stars for an eleven character password, so its length does not give away
    // that of the password.
    EXPECT_EQ(at("PDF Open Password"), "********");
    for (const auto& r : rows)
        EXPECT_EQ(r.second.find("very secret"), std::string::npos);
}

TEST_F(ConfigRecord, RowsAreCutPaddedAndCountedAlike)
{
    TConfig c;
    c.Set_Config_Name("A configuration with a long name");
    const int n = c.Get_Number_Of_Attributes();
    // Filling with 'x' makes each byte that Get_Attributes writes visible, padding included. The
    // block is cut into slots of 8 bytes.
    std::vector<char> block(static_cast<std::size_t>(2 * n) * 8, 'x');
    std::vector<char*> rows;
    for (int i = 0; i < 2 * n; ++i)
        rows.push_back(block.data() + i * 8);
    EXPECT_EQ(c.Get_Attributes(rows.data(), 8), n);
    // With a size of 8, seven bytes are written and no terminator is added to a cut text, so the
    // strings here are built with an explicit length.
    EXPECT_EQ(std::string(rows[1], 7), "A confi");
    EXPECT_EQ(rows[1][7], 'x'); // the last byte stays the caller's
    EXPECT_EQ(std::string(rows[0], 7), std::string("ConfigN"));
    EXPECT_EQ(std::string(rows[4], 7), std::string("Resolut"));
    // A value shorter than the slot is padded with zeros up to the seventh byte: "600" and four
    // zeros.
    EXPECT_EQ(std::string(rows[5], 7), std::string("600\0\0\0\0", 7));
    EXPECT_EQ(c.Get_Attributes(nullptr, 8), -1);
    EXPECT_EQ(c.Get_Attributes(rows.data(), -2), -1);
}
