// Output settings from a proofer configuration written by the test.
#include "dotsim/OutputJob.h"
#include "dotsim/OutputNames.h"

#include "OutputFixtures.h"

#include "Imported/CommonDefsShared/LogicalNames.h"
#include "Imported/anydict/AnyDict.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

namespace {

namespace fs = std::filesystem;
using fs::path;
using outputtest::LineRecorder;
using outputtest::ScratchFolder;

// A test calls configure to write one configuration to disk, then fill to turn it into job, and
// then compares the fields. SetUp points the logical names at folders inside scratch, so
// configuration, compensation curves and temporary files are looked up there. A test that changes
// out or a logical name has to do so before it calls fill.
class OutputSettings : public ::testing::Test
{
protected:
    void SetUp() override
    {
        out = scratch.path() / "proofs";
        dgc = scratch.path() / "dgc";
        fs::create_directories(out);
        fs::create_directories(dgc);
        fs::create_directories(scratch.path() / "config" / "printers");
        // This overload of copy_file throws when its source is absent, so missing test data shows
        // up here and not later as a failed PostScript row. The output type table names the copy
        // by its file name alone.
        fs::copy_file(ZQ_TEST_DATA_DIR "/proofer.ppd", scratch.path() / "config" / "printers" / "proofer.ppd");
        // Logical names defined in the process reach the configuration
        // library too.
        deflognam("COMPUTERNAME", "TESTHOST");
        deflognam("ZQ_TESSALIN_TMP", (scratch.path() / "tmp").c_str());
        deflognam("ZQ_DATA_TESSALIN", (scratch.path() / "config").c_str());
        deflognam("ZQ_SERVER", "");
        deflognam("ZQ_DATA_DGC", dgc.c_str());
        for (const char* n : {"KRN_LOGIN_USER", "KRN_LOGIN_DIGEST", "KRN_LOGIN_FILE"})
            ::unsetenv(n);
        ::setenv("ZQ_PLATFORM_ROOT", (scratch.path() / "platform").c_str(), 1);
        ::setenv("ZQ_PRINTER_REGISTRY", (scratch.path() / "printers.ini").c_str(), 1);
        // job has no initialiser, so its pointers are indeterminate until this line. Zeroing also
        // sets colourCount to 0, in which case fill takes the number from NrOutputColors; a test
        // that wants another number sets it after this and before fill.
        std::memset(&job, 0, sizeof job);
    }
    void TearDown() override
    {
        dotsim::releaseOutputJob(&job);
        // A null value removes a logical name. The names belong to the process, so any left
        // defined would be seen by the tests that run next.
        for (const char* n : {"COMPUTERNAME", "ZQ_TESSALIN_TMP", "ZQ_DATA_TESSALIN", "ZQ_SERVER", "ZQ_DATA_DGC"})
            deflognam(n, nullptr);
        ::unsetenv("ZQ_PLATFORM_ROOT");
        ::unsetenv("ZQ_PRINTER_REGISTRY");
    }
    // One configuration "Proof" of the given output type writing into out;
    // a line of extra replaces the line of its key (a key twice is damage).
    void configure(const std::string& outputType, const std::string& extra = "")
    {
        // extra is joined on last, so that its lines meet the default ones already stored when the
        // loop below reaches them.
        std::istringstream lines(
            "ConfigName = Proof\nOutputType = " + outputType + "\nOutput to = File\nFileName = " + out.string()
            + "\nProoferName = Not Specified\nOutputColorSpace = 0\nResolution = 1270\n"
              "Compression = LZW\nPaper Feed = Sheet Fed\nPaper Selection Mode = Paper Standard Size\n"
              "Paper Format = Job\nDevice Width = 210\nDevice Height = 297\n"
              "Device Dimension Units = mm\nNrOutputColors = 2\n"
              "ColorInfo1 = Cyan,Process,175,Round,15,Std.scrdgc\n"
              "ColorInfo2 = Black,Process,150,Ellipse,45,<None>\n"
            + extra);
        std::vector<std::pair<std::string, std::string>> items;
        for (std::string line; std::getline(lines, line);) {
            // The key is the text before the first " = ". For "Output to = FTP" in extra the key
            // "Output to" is already stored, so the line takes the place of "Output to = File",
            // while "FTP Server" is new and goes to the end. A line without the separator is its
            // own key.
            const std::string key = line.substr(0, line.find(" = "));
            auto same = std::find_if(items.begin(), items.end(), [&](const auto& item) { return item.first == key; });
            if (same == items.end())
                items.emplace_back(key, line);
            else
                same->second = line;
        }
        // Opening truncates the file, so a second call within a test replaces the configuration.
        // The stream is flushed and closed when it leaves scope, hence before fill reads the file.
        std::ofstream file(scratch.path() / "config" / "VEXAConfig.cfg");
        file << "#RDB 1\n[_internal_]\nNumber of configs = 1\nVersion Number = 7\n[Proof]\n";
        for (const auto& item : items)
            file << item.second << '\n';
    }
    int fill(const char* config, const char* name, int useDgc = 1)
    {
        // outputName goes in as the wanted name and comes back as the path of the working file.
        // strncpy pads its range with zeros, so nothing of a longer path from an earlier fill
        // stays behind the new name.
        std::strncpy(outputName, name, sizeof outputName - 1);
        return dotsim::fillOutputJob(config, outputName, 0, &job, useDgc, 0, nullptr);
    }

    ScratchFolder scratch;
    path out, dgc;
    // Holds pointers that releaseOutputJob gives up, so release it before zeroing it for another
    // fill; after the memset they can no longer be reached.
    OutputJob job;
    char outputName[dotsim::kOutputNameSize] = "";
};

} // namespace

TEST_F(OutputSettings, ScreenedTiffWritesIntoTheColdFolderUnderAUniqueName)
{
    configure("Tiff (Screened)");
    // The temporary stream closes at the semicolon and leaves proof.tif in the output folder, with
    // none in cold. The suffix _c001 below therefore shows that the final folder is searched for
    // taken names and that the working file gets the same number.
    std::ofstream(out / "proof.tif") << "taken";
    ASSERT_EQ(fill("Proof", "proof"), 0);
    EXPECT_STREQ(job.moduleFile, "QrnoutTiffcmyk.dll");
    EXPECT_EQ(job.bitsPerSample, 1);
    EXPECT_EQ(job.outputKind, 2);
    EXPECT_EQ(job.copyLimit, 1);
    EXPECT_EQ(job.outputTo, OUTPUT_TO_FILE);
    EXPECT_EQ(job.toFile, 1);
    EXPECT_EQ(std::string(job.finalOutputName), (out / "proof_c001.tif").string());
    EXPECT_EQ(std::string(job.outputFile), (out / "cold" / "proof_c001.tif").string());
    // The caller's buffer and deviceName both follow the working path in cold, not the final path.
    EXPECT_EQ(std::string(outputName), job.outputFile);
    EXPECT_EQ(std::string(job.deviceName), job.outputFile);
    EXPECT_EQ(std::string(job.coldFolder), (out / "cold").string());
    EXPECT_EQ(std::string(job.outputFolder), out.string());
    EXPECT_TRUE(fs::is_directory(out / "cold"));
    EXPECT_DOUBLE_EQ(job.resolution, 1270.0);
    EXPECT_STREQ(job.compression, "LZW");
    EXPECT_EQ(job.paperUnit, 2);
}

TEST_F(OutputSettings, ConfigurationLibraryReadsTheNamesDefinedInTheProcess)
{
    // The environment points elsewhere; the names the process defined win
    // inside the configuration library as they do in the renderer.
    ::setenv("ZQ_DATA_TESSALIN", (scratch.path() / "nowhere").c_str(), 1);
    ::setenv("ZQ_TESSALIN_TMP", (scratch.path() / "nowhere").c_str(), 1);
    // configure writes to the folder given by the logical name, so "Proof" can be found only if
    // that name wins over the environment variable.
    configure("Tiff (Screened)");
    // The result is kept and checked after the variables are unset: a failing ASSERT returns at
    // once and would leave them set for later tests.
    const int rc = fill("Proof", "proof");
    ::unsetenv("ZQ_DATA_TESSALIN");
    ::unsetenv("ZQ_TESSALIN_TMP");
    ASSERT_EQ(rc, 0);
    EXPECT_EQ(std::string(job.outputFile), (out / "cold" / "proof.tif").string());
}

TEST_F(OutputSettings, UnknownConfigurationIsReported)
{
    configure("Tiff (Screened)");
    LineRecorder lines;
    EXPECT_EQ(fill("Nobody", "proof"), -1);
    // The text is compared up to the opening parenthesis, so the reason printed inside it is left
    // open.
    EXPECT_TRUE(lines.saw("Configuration 'Nobody' is invalid ("));
}

TEST_F(OutputSettings, ScreensRepeatTheConfigurationInksAndOnlyTheFirstTakeCompensation)
{
    configure("Tiff (Unscreened)");
    // Five colours against the two inks of the configuration: screen i takes ink i modulo 2, so
    // screen 2 is Cyan again with 175 lines at 15 degrees.
    job.colourCount = 5;
    ASSERT_EQ(fill("Proof", "proof"), 0);
    ASSERT_NE(job.screenInfo, nullptr);
    struct Expected
    {
        double lpi, angle;
        const char* dot;
        std::string dgc;
    };
    // The curve does not repeat with the ink. Screen 0 gets the dgc folder joined with Std.scrdgc,
    // screen 1 has <None> in the configuration, and screens 2 and 4 stay without a curve although
    // they repeat Cyan.
    const Expected expected[] = {{175, 15, "Round", (dgc / "Std.scrdgc").string()},
                                 {150, 45, "Ellipse", ""},
                                 {175, 15, "Round", ""},
                                 {150, 45, "Ellipse", ""},
                                 {175, 15, "Round", ""}};
    for (int i = 0; i < 5; ++i) {
        const ScreenInfo& s = job.screenInfo[i];
        EXPECT_DOUBLE_EQ(s.linesPerInch, expected[i].lpi) << i;
        EXPECT_DOUBLE_EQ(s.angle, expected[i].angle) << i;
        EXPECT_STREQ(s.dotShape, expected[i].dot) << i;
        EXPECT_EQ(std::string(s.dgcFile), expected[i].dgc) << i;
        EXPECT_DOUBLE_EQ(s.resolution, 1270.0) << i;
    }
}

TEST_F(OutputSettings, WithoutCompensationNoScreenGetsACurve)
{
    configure("Tiff (Unscreened)");
    ASSERT_EQ(fill("Proof", "proof", 0), 0);
    ASSERT_EQ(job.colourCount, 2);
    // ColorInfo1 still names Std.scrdgc; it is the useDgc argument of 0 that keeps the curve out.
    EXPECT_STREQ(job.screenInfo[0].dgcFile, "");
}

TEST_F(OutputSettings, OutputTypesChooseModuleFormAndKind)
{
    // A null file marks a type that gets no module. The lower-case "tiff (unscreened)" row shows
    // that the type text is matched without regard to case.
    struct Case
    {
        const char* type;
        const char* module;
        int bits, kind, copyLimit;
        const char* file; // relative to out
    };
    // clang-format off
    const Case cases[] = {
        {"Tiff (Screened)",   "QrnoutTiffcmyk.dll", 1, 2,  1,      "cold/p.tif"},
        {"tiff (unscreened)", "QrnoutTiffcmyk.dll", 8, 3,  1,      "cold/p.tif"},
        {"RTL file",          "QrnoutHP.dll",       1, 1,  1,      "cold/p.rtl"},
        {"PDF (Screened)",    "qrnoutodl_cmyk.dll", 1, 10, 1,      "cold/p.pdf"},
        {"PDF (Unscreened)",  "qrnoutodl_cmyk.dll", 8, 11, 1,      "cold/p.pdf"},
        {"PS (Unscreened)",   "qrnoutodl_cmyk.dll", 8, 5,  100000, "cold/p.ps"},
        {"LUMISTRAND output", "",                   0, 0,  0,      nullptr},
    };
    // clang-format on
    for (const auto& c : cases) {
        // Release comes before memset, which would otherwise overwrite the pointers that release
        // needs.
        dotsim::releaseOutputJob(&job);
        std::memset(&job, 0, sizeof job);
        // PostScript output is checked for its printer description, which
        // lies in the configuration's printers folder.
        configure(c.type, "PPD Filespec = proofer.ppd\n");
        int rc = fill("Proof", "p");
        // For this row the result of fill is left unchecked; the empty module name is what tells
        // that the type is not handled.
        if (!c.file) {
            EXPECT_STREQ(job.moduleFile, "") << c.type;
            continue;
        }
        ASSERT_EQ(rc, 0) << c.type;
        EXPECT_STREQ(job.moduleFile, c.module) << c.type;
        EXPECT_EQ(job.bitsPerSample, c.bits) << c.type;
        EXPECT_EQ(job.outputKind, c.kind) << c.type;
        EXPECT_EQ(job.copyLimit, c.copyLimit) << c.type;
        // Both Tiff rows expect cold/p.tif without a number, so a fill must not leave a file of
        // that name in the output folder.
        EXPECT_EQ(std::string(job.outputFile), (out / c.file).string()) << c.type;
        if (c.kind == 5) {
            EXPECT_EQ(std::string(job.ppdFile), (scratch.path() / "config" / "printers" / "proofer.ppd").string());
        }
    }
}

TEST_F(OutputSettings, PaperSizeBecomesInches)
{
    configure("Tiff (Unscreened)", "Paper Selection Mode = Paper Custom Size\n");
    ASSERT_EQ(fill("Proof", "p"), 0);
    // Unit 2 goes with inches: 210 mm / 25.4 is about 8.2677 and 297 mm / 25.4 about 11.6929.
    EXPECT_EQ(job.paperUnit, 2);
    EXPECT_NEAR(job.paperWidth, 210 / 25.4, 1e-4);
    EXPECT_NEAR(job.paperHeight, 297 / 25.4, 1e-4);
}

TEST_F(OutputSettings, NameWithFolderKeepsItsFolder)
{
    configure("RTL file");
    fs::create_directories(scratch.path() / "elsewhere");
    const std::string name = (scratch.path() / "elsewhere" / "p").string();
    ASSERT_EQ(fill("Proof", name.c_str()), 0);
    // A folder in the name takes precedence over FileName of the configuration, and the cold
    // folder moves along with it.
    EXPECT_EQ(std::string(job.outputFolder), (scratch.path() / "elsewhere").string());
    EXPECT_EQ(std::string(job.finalOutputName), name + ".rtl");
    EXPECT_EQ(std::string(job.outputFile), (scratch.path() / "elsewhere" / "cold" / "p.rtl").string());
}

TEST_F(OutputSettings, FtpOutputReplacesBlanksInTheFileNameOnlyAndReadsTheServer)
{
    // FTP output is made in the temporary folder before the upload.
    out = scratch.path() / "tmp dir";
    fs::create_directories(out);
    deflognam("ZQ_TESSALIN_TMP", out.c_str());
    configure("PDF (Unscreened)",
              "Output to = FTP\nFTP Server = ftp.example\nFTP Path = /incoming\nFTP Login = proofer\n");
    ASSERT_EQ(fill("Proof", "my proof"), 0);
    EXPECT_EQ(job.outputTo, OUTPUT_TO_FTP);
    EXPECT_EQ(job.toFile, 1);
    // The blank in "tmp dir" has to survive while "my proof" becomes "my_proof". The path has no
    // cold part, unlike output to a file.
    EXPECT_EQ(std::string(outputName), (out / "my_proof.pdf").string());
    EXPECT_EQ(std::string(job.outputFile), (out / "my_proof.pdf").string());
    EXPECT_EQ(std::string(job.deviceName), (out / "my_proof.pdf").string());
    EXPECT_STREQ(job.ftpServer, "ftp.example");
    EXPECT_STREQ(job.ftpPath, "/incoming");
    EXPECT_STREQ(job.ftpLogin, "proofer");
}

TEST_F(OutputSettings, PdfOutputTakesVersionAndPasswordsAndReleaseWipesThem)
{
    configure("PDF (Screened)", "Encoding = Binary\nPDF Version = PDF 1.3 - Acrobat 4.0\nPDF Open Rqd = 1\n"
                                "PDF Open Password = secret\nPDF Printing Allowed = 1\n");
    ASSERT_EQ(fill("Proof", "p"), 0);
    EXPECT_STREQ(job.encoding, "Binary");
    EXPECT_STREQ(job.pdfVersion, "PDF 1.3 - Acrobat 4.0");
    EXPECT_EQ(job.pdfOpenPasswordRequired, 1);
    EXPECT_STREQ(job.pdfOpenPassword, "secret");
    EXPECT_EQ(job.pdfPermissionPasswordRequired, 0);
    EXPECT_EQ(job.pdfPrintPermission, 1);
    // TearDown releases the same job once more, so release has to leave it in a state that can be
    // released again.
    dotsim::releaseOutputJob(&job);
    EXPECT_STREQ(job.pdfOpenPassword, "");
    EXPECT_EQ(job.outputFile, nullptr);
    EXPECT_EQ(job.screenInfo, nullptr);
}
