// The output-device check of a configuration.
#include "Imported/CommonDefsShared/LogicalNames.h"
#include "ttessalinconfig/ConfigLibrary.h"
#include "ttessalinconfig/tests/TestSupport.h"

using namespace ttc;
using namespace ttctest;

namespace {

// Runs the output device check on one configuration while its type, printer, PPD file and folders
// are varied. SetUp supplies a printer list and an initialised library, config() edits the record
// in place, and check() runs the library call and captures what it prints. The negative result
// tells which part failed: -4 and -14 for printers, -5 for folders, -6 for PPD files. Some
// failures print nothing, so several tests compare the text as well as the result.
class DeviceCheck : public ConfigTest
{
protected:
    // Defines one printer with a share name and one without, before the library is initialised.
    // The configuration must be created last, since it goes into the list that initialisation sets
    // up.
    void SetUp() override
    {
        ConfigTest::SetUp();
        printers("[Shared]\nshare = SH\n[Unshared]\n");
        ASSERT_EQ(TTESSALIN_Config_Init_NoConnect(), 0);
        TTESSALIN_Create_Config("C");
    }
    // Looks the record up afresh on each call and returns a reference, so changes reach the
    // library's own list without passing through a setter.
    TConfig& config() { return state().list->configs[0]; }
    // Asks for "c" although the record was created as "C", so each check also relies on the name
    // lookup ignoring case.
    int check(std::string* out = nullptr)
    {
        testing::internal::CaptureStdout();
        const int r = TTESSALIN_Config_Check_Output_Device("c");
        const std::string printed = testing::internal::GetCapturedStdout();
        if (out)
            *out = printed;
        return r;
    }
};

} // namespace

TEST_F(DeviceCheck, ChecksPrintersOfPrinterTypes)
{
    struct Case
    {
        const char* type;
        const char* printer;
        int result;
    } cases[] = {
        {"Windows Printer", "Not Specified", 0}, {"Windows Printer", "shared", 0}, {"Windows Printer", "Unshared", -4},
        {"Windows Printer", "Absent", -14},      {"RTL file", "Absent", -14},      {"PDF (Screened)", "Absent", 0},
        {"LUMISTRAND output", "Absent", 0},      {"E Printer", "Absent", 0},
    };
    // An existing folder keeps the folder check, which would give -5, from deciding these results.
    config().outputPath = scratch.string();
    // The placeholder "Not Specified" passes, and "shared" finds [Shared] despite its case. A
    // printer without a share gives -4 and an unknown one -14. The PDF, LUMISTRAND and E Printer
    // types pass with an unknown printer, so they do not depend on it.
    for (const auto& c : cases) {
        config().outputType = c.type;
        config().prooferName = c.printer;
        EXPECT_EQ(check(), c.result) << c.type << " " << c.printer;
    }
    config().outputType = "Windows Printer";
    config().prooferName = "Unshared";
    std::string out;
    check(&out);
    EXPECT_EQ(out, "+--  The printer Unshared has no sharename, proofing to this printer will not be succesful\n");
}

TEST_F(DeviceCheck, ChecksPpdFilesAndFolders)
{
    config().outputType = "PS (Screened)";
    config().ppdFileSpec = (scratch / "missing.ppd").string();
    std::string out;
    EXPECT_EQ(check(&out), -6);
    EXPECT_EQ(out, "+--  Error : Cannot find PPD file  " + (scratch / "missing.ppd").string() + "\n");
    // The file now exists but lacks the PPD header, so the code stays -6 and only the message
    // tells the two failures apart.
    spit(scratch / "text.ppd", "not a description\n");
    config().ppdFileSpec = (scratch / "text.ppd").string();
    EXPECT_EQ(check(&out), -6);
    EXPECT_NE(out.find("cannot be used: " + (scratch / "text.ppd").string() + ":0: not a PPD file"), std::string::npos);
    spit(scratch / "good.ppd", "*PPD-Adobe: \"4.3\"\n*PaperDimension A4: \"595 842\"\n");
    config().ppdFileSpec = (scratch / "good.ppd").string();
    EXPECT_EQ(check(), 0);
    // The PPD file is still the good one; sending to a device with an unknown printer is what
    // fails now.
    config().Set_Output_To(1);
    config().prooferName = "Absent";
    EXPECT_EQ(check(), -14);

    config().outputType = "Tiff (Unscreened)";
    config().Set_Output_To(0);
    // An empty path gives -5 without a message, whereas a path that names a missing folder gives
    // -5 and prints it.
    config().outputPath = std::string();
    EXPECT_EQ(check(&out), -5);
    EXPECT_EQ(out, "");
    config().outputPath = (scratch / "nowhere").string();
    EXPECT_EQ(check(&out), -5);
    EXPECT_EQ(out, "+--  Error : The output path does not exist:  " + (scratch / "nowhere").string() + "\n");

    config().outputType = "HP Indigo";
    config().outputPath = scratch.string();
    // The output path exists, but this type also needs ripTiffPath. "Absent" is still set as the
    // printer, and the 0 below shows that it does not matter here.
    EXPECT_EQ(check(&out), -5);
    EXPECT_EQ(out, "");
    config().ripTiffPath = scratch.string();
    EXPECT_EQ(check(), 0);
}

TEST_F(DeviceCheck, FoldersAreTheOnesThePathGetterGives)
{
    // A device configuration's folder is the temporary folder of the logical
    // names; with none of them set there is no folder to check.
    config().outputType = "Tiff (Screened)";
    config().Set_Output_To(1);
    deflognam("ZQ_TESSALIN_TMP", "");
    deflognam("TMP", "");
    std::string out;
    EXPECT_EQ(check(&out), -5);
    EXPECT_EQ(out, "");
    deflognam("TMP", scratch.c_str());
    EXPECT_EQ(check(), 0);
    // ZQ_TESSALIN_TMP takes precedence over TMP: TMP still names an existing folder, yet the check
    // fails on the missing one.
    deflognam("ZQ_TESSALIN_TMP", (scratch / "nowhere").c_str());
    EXPECT_EQ(check(&out), -5);
    EXPECT_EQ(out, "+--  Error : The output path does not exist:  " + (scratch / "nowhere").string() + "\n");
}

TEST_F(DeviceCheck, ValidityReportsAFailedCheck)
{
    config().outputType = "Windows Printer";
    config().prooferName = "Absent";
    testing::internal::CaptureStdout();
    // The validity call passes on the code of the device check unchanged and adds its own line
    // with the configuration name.
    EXPECT_EQ(TTESSALIN_Config_Check_Validity_Configuration("C"), -14);
    EXPECT_NE(testing::internal::GetCapturedStdout().find(
                  "Tessalin Error : Output Device check failed for the configuration C\n"),
              std::string::npos);
    // Without a proof-server name every other name answers as a workflow
    // does; with one, a name that is no workflow is not found.
    EXPECT_EQ(TTESSALIN_Config_Check_Output_Device("unknown"), 0);
    TTESSALIN_Config_End();
    ASSERT_EQ(TTESSALIN_Config_Init(), 0);
    EXPECT_EQ(TTESSALIN_Config_Check_Output_Device("unknown"), -9);
    TTESSALIN_Config_End();
    // After the end call both checks give -7, whatever the name, so this state is distinct from a
    // name that is not found (-9).
    EXPECT_EQ(TTESSALIN_Config_Check_Validity_Configuration("C"), -7);
    EXPECT_EQ(TTESSALIN_Config_Check_Output_Device("C"), -7);
}
