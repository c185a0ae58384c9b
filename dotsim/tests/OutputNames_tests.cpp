/*
 * Checks how a free file name is found for an output file and how paper sizes, paper keywords and
 * printer description files are looked up. The name tests build a scratch folder with the files
 * that should be in the way, ask for a name and compare the full path. The paper tests read a PPD
 * file from the test data or write a broken one. Most are tables, with the log lines recorded
 * wherever a failure has to be reported as well as returned.
 */
#include "dotsim/OutputNames.h"

#include "OutputFixtures.h"

#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;
using outputtest::LineRecorder;
using outputtest::ScratchFolder;

// The macro has to be a string literal, as it is joined to the file name by the compiler. The
// tables below keep pointers into this string, which lives as long as the program.
const std::string kPpd = ZQ_TEST_DATA_DIR "/proofer.ppd";

} // namespace

TEST(UniqueOutputName, TakesTheFirstFreeNumberedName)
{
    // A name is taken if a file of that name exists in any case: "Proof.TIF" blocks "proof.tif".
    // With the extension "*" or none, a file with the same stem and another extension blocks it
    // too. A name's own extension is kept while the name is free, but a numbered name gets the
    // configured one: "proof.001" becomes "proof_c001.tif".
    struct Case
    {
        std::vector<std::string> existing;
        std::string name, extension, expected;
    };
    // clang-format off
    const Case cases[] = {
        {{},                                "proof",     "tif", "proof.tif"},
        {{"proof.tif"},                     "proof",     "tif", "proof_c001.tif"},
        {{"proof.tif", "proof_c001.tif"},   "proof",     "tif", "proof_c002.tif"},
        {{"proof.tif"},                     "proof.tif", "tif", "proof_c001.tif"},
        {{},                                "proof.tif", "tif", "proof.tif"},
        {{"proof.pdf"},                     "proof",     "tif", "proof.tif"},
        {{"proof.pdf"},                     "proof",     "*",   "proof_c001"},
        {{},                                "proof",     "*",   "proof"},
        {{"proof.pdf"},                     "proof",     "",    "proof_c001"},
        {{"Proof.TIF"},                     "proof",     "tif", "proof_c001.tif"},
        // Only a point four characters from the end marks a name's own
        // extension: a longer one of the configuration is added again.
        {{"proof.tiff"},                    "proof.tiff", "tiff", "proof.tiff.tiff"},
        {{},                                "proof",     "tiff", "proof.tiff"},
        {{"proof.tiff"},                    "proof",     "tiff", "proof_c001.tiff"},
        {{"proof.tiff.tiff"},               "proof.tiff", "tiff", "proof_c001.tiff"},
        {{},                                "proof.001", "tif", "proof.001"},
        {{},                                "a.bcd",     "tif", "a.bcd"},
        {{},                                ".._.._bs",  "tif", ".._.._bs"},
        {{"proof.001"},                     "proof.001", "tif", "proof_c001.tif"},
        {{},                                "proof.ti",  "tif", "proof.ti.tif"},
    };
    // clang-format on
    for (const auto& c : cases) {
        // A new folder for each row, so files from one row can't block a name in the next.
        ScratchFolder dir;
        for (const auto& f : c.existing)
            dir.touch(f);
        // Filled beforehand to show that the old content of the buffer has no influence.
        char out[dotsim::kOutputNameSize] = "garbage";
        ASSERT_EQ(dotsim::makeUniqueOutputName(dir.file(c.name).c_str(), out, c.extension.c_str()), 0) << c.name;
        EXPECT_EQ(std::string(out), dir.file(c.expected)) << c.name << " ." << c.extension;
    }
}

TEST(UniqueOutputName, NumbersStopAt999)
{
    struct Case
    {
        int taken; // proof.tif and proof_c001.tif up to this number exist
        int result;
        const char* expected;
    };
    // With 998 numbers taken the last one, 999, is still free. With 999 taken the search gives up
    // with result 6.
    const Case cases[] = {{998, 0, "proof_c999.tif"}, {999, 6, ""}};
    for (const Case& c : cases) {
        ScratchFolder dir;
        dir.touch("proof.tif");
        for (int i = 1; i <= c.taken; ++i) {
            char name[32];
            // Three digits with leading zeroes, the form the search itself uses.
            std::snprintf(name, sizeof name, "proof_c%03d.tif", i);
            dir.touch(name);
        }
        LineRecorder lines;
        char out[dotsim::kOutputNameSize] = "";
        EXPECT_EQ(dotsim::makeUniqueOutputName(dir.file("proof").c_str(), out, "tif"), c.result) << c.taken;
        if (c.result == 0) {
            EXPECT_EQ(std::string(out), dir.file(c.expected));
            EXPECT_FALSE(lines.saw("TESSALIN: Error finding unique output file"));
        } else {
            EXPECT_TRUE(lines.saw("TESSALIN: Error finding unique output file (" + dir.file("proof") + ")"));
        }
    }
}

// Tries names around the limit of the buffer. The longest result is 255 characters: 250 with
// ".tiff" just fits, and 256 is refused with 6.
TEST(UniqueOutputName, RefusesANameThatDoesNotFitRatherThanCuttingIt)
{
    struct Case
    {
        size_t length; // of the whole name
        const char* extension;
        bool exists;
        int result;
        // Empty for 251 and 255 characters, where the name comes back without an extension. At 252
        // with the file already there, a number would be needed, and the result is 6.
        const char* added; // to the name in the result
    };
    const Case cases[] = {
        {250, "tif", false, 0, ".tif"},       {250, "tiff", false, 0, ".tiff"}, {251, "tif", false, 0, ""},
        {255, "tif", false, 0, ""},           {256, "tif", false, 6, ""},       {300, "tif", false, 6, ""},
        {250, "longextension", false, 6, ""}, {252, "tif", true, 6, ""},
    };
    for (const Case& c : cases) {
        ScratchFolder dir;
        // The limit applies to the whole path, so the folder's length, which differs from run to
        // run, is taken off first. With a folder part of 20 characters, a length of 250 leaves 230
        // times "n".
        const std::string name = dir.file(std::string(c.length - dir.file("").size(), 'n'));
        ASSERT_EQ(name.size(), c.length);
        if (c.exists)
            dir.touch(fs::path(name).filename().string() + "." + c.extension);
        char out[dotsim::kOutputNameSize] = "unchanged";
        EXPECT_EQ(dotsim::makeUniqueOutputName(name.c_str(), out, c.extension), c.result) << c.length;
        if (c.result == 0)
            EXPECT_EQ(std::string(out), name + c.added) << c.length;
    }
}

// Looks up the printable width and height by display name, in any case. An unknown paper, one
// without an area, or no file name gives -1, and a file that can't be read gives -2.
TEST(PpdPaperFormats, ImageableSizeOfADisplayName)
{
    struct Case
    {
        const char* ppd;
        const char* paper;
        int result;
        double width, height;
    };
    // clang-format off
    const Case cases[] = {
        {kPpd.c_str(), "A4 210 x 297 mm", 0,  571.0, 818.0},
        {kPpd.c_str(), "us letter",       0,  576.0, 756.0},
        {kPpd.c_str(), "Tabloid",         -1, 0.0,   0.0},
        {kPpd.c_str(), "Roll 24 inch",    -1, 0.0,   0.0}, // listed without an imageable area
        {"",           "A4 210 x 297 mm", -1, 0.0,   0.0},
        {nullptr,      "A4 210 x 297 mm", -1, 0.0,   0.0},
        {ZQ_TEST_DATA_DIR "/missing.ppd", "A4", -2, 0.0, 0.0},
    };
    // clang-format on
    for (const auto& c : cases) {
        // Starts at 99, so the zeroes expected from the failing rows prove that both values were
        // written.
        double width = 99, height = 99;
        EXPECT_EQ(dotsim::paperImageableSize(c.ppd, c.paper, &width, &height), c.result) << c.paper;
        EXPECT_DOUBLE_EQ(width, c.width) << c.paper;
        EXPECT_DOUBLE_EQ(height, c.height) << c.paper;
    }
}

TEST(PpdPaperFormats, UnknownPaperIsReported)
{
    LineRecorder lines;
    double width = 0, height = 0;
    dotsim::paperImageableSize(kPpd.c_str(), "Tabloid", &width, &height);
    EXPECT_TRUE(lines.saw("The paperformat \"job\" is not found in the list of available papers"));
}

TEST(PpdPaperFormats, CustomSizePutsTheFirstNumberIntoTheThirdArgument)
{
    double second = 1, third = 1;
    // The second argument receives the height and the third the width. These are the full sheet,
    // 595 by 842; the printable area of the same paper is 571 by 818.
    ASSERT_EQ(dotsim::customPaperSize(kPpd.c_str(), &second, &third, "a4 210 X 297 MM"), 0);
    EXPECT_DOUBLE_EQ(third, 595.0);
    EXPECT_DOUBLE_EQ(second, 842.0);
}

TEST(PpdPaperFormats, CustomSizeFailuresReportTheirCause)
{
    ScratchFolder dir;
    // Readable but not a PPD file, which gives -2, whereas an empty file name gives -1.
    dir.touch("bad.ppd", "not a description\n");
    const std::string bad = dir.file("bad.ppd");
    struct Case
    {
        const char* ppd;
        const char* paper;
        int result;
        // One call can log several lines. The two "Tabloid" rows make the same call and look for
        // one line each.
        const char* line;
    };
    // clang-format off
    const Case cases[] = {
        {kPpd.c_str(), nullptr,   -1, "papersize not initialized"},
        {"",           "A4",      -1, "No PPD file specified - Top and Left margins will be set to zero"},
        {bad.c_str(),  "A4",      -2, "Error while getting the options from the PPD file "},
        {kPpd.c_str(), "Tabloid", -1, "The custom paperformat is not found in the list of available papers."},
        {kPpd.c_str(), "Tabloid", -1, "The margins of the imageable area will be set to zero."},
    };
    // clang-format on
    for (const auto& c : cases) {
        LineRecorder lines;
        // Not zero to begin with, so the checks below show that a failure resets both values.
        double second = 5, third = 5;
        EXPECT_EQ(dotsim::customPaperSize(c.ppd, &second, &third, c.paper), c.result) << c.line;
        EXPECT_EQ(second, 0.0);
        EXPECT_EQ(third, 0.0);
        EXPECT_TRUE(lines.saw(c.line)) << c.line;
    }
}

// Finds the PPD keyword for a display name. If the paper is unknown, or the file is missing or not
// named, the name itself comes back, so the caller still gets a string.
TEST(PpdPaperFormats, KeywordOfADisplayNameOrTheNameItself)
{
    struct Case
    {
        const char* ppd;
        const char* paper;
        const char* keyword;
    };
    // clang-format off
    const Case cases[] = {
        {kPpd.c_str(),          "US LETTER",    "Letter"},
        {kPpd.c_str(),          "Roll 24 inch", "Roll"},
        {kPpd.c_str(),          "Tabloid",      "Tabloid"},
        {"",                    "US Letter",    "US Letter"},
        {"/no/such/file.ppd",   "US Letter",    "US Letter"},
    };
    // clang-format on
    for (const auto& c : cases) {
        char* keyword = dotsim::paperKeyword(c.ppd, c.paper);
        ASSERT_NE(keyword, nullptr);
        EXPECT_STREQ(keyword, c.keyword);
        // Each call returns a string that the caller has to release with free.
        std::free(keyword);
    }
}

TEST(PpdPaperFormats, PpdFileOfAnInstalledPrinter)
{
    ScratchFolder dir;
    const std::string ppd = dir.file("proofer.ppd");
    // A small printer registry with one printer. The environment variable set next points the
    // lookup at it, and is removed at the end of the test.
    dir.touch("printers.ini", "[Proofer 1]\ndriver = Test driver\nppd = " + ppd + "\n");
    ::setenv("ZQ_PRINTER_REGISTRY", dir.file("printers.ini").c_str(), 1);

    char buffer[256] = "";
    // The section is called "Proofer 1": printer names are compared without regard to case.
    EXPECT_EQ(dotsim::printerPpdFile("proofer 1", buffer, sizeof buffer), 0);
    EXPECT_EQ(std::string(buffer), ppd);

    struct Case
    {
        const char* printer;
        // The third row passes exactly the length of the path, which leaves no room for the
        // terminating zero, so the call fails.
        std::size_t capacity;
        const char* line;
    };
    // clang-format off
    const Case cases[] = {
        {"",          sizeof buffer, "invalid printername "},
        {"Proofer 9", sizeof buffer, "Error while getting info of printer Proofer 9"},
        {"Proofer 1", ppd.size(),    "the filespec of the ppd filename is longer than the number of allocated characters"},
    };
    // clang-format on
    for (const auto& c : cases) {
        LineRecorder lines;
        EXPECT_EQ(dotsim::printerPpdFile(c.printer, buffer, c.capacity), -1) << c.line;
        EXPECT_TRUE(lines.saw(c.line)) << c.line;
    }
    ::unsetenv("ZQ_PRINTER_REGISTRY");
}
