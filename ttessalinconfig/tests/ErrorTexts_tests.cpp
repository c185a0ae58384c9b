// What the record, the list and their side records print when a text is
// missing or memory runs out: the texts operators find in the proofing
// logs, each provoked through the call that prints it.
#include "ttessalinconfig/ColourList.h"
#include "ttessalinconfig/TConfig.h"
#include "ttessalinconfig/TConfigArray.h"
#include "ttessalinconfig/tests/FailingAllocation.h"
#include "ttessalinconfig/tests/TestSupport.h"

#include "Imported/CommonDefsShared/LogicalNames.h"

#include <cstdlib>
#include <string>
#include <vector>

using namespace ttc;
using namespace ttctest;

namespace {

// Provokes failures in TConfig, TConfig_Array, DriverSettings and ColourList and compares the
// printed text exactly, along with the state left behind. Missing texts are simply passed as null,
// while memory failures come from FailLargeAllocation, a guard that refuses one large request
// during its lifetime. Texts and blocks of a megabyte, or exact array sizes, make the intended
// request the one that reaches the guard's limit. Most blocks therefore follow one order: prepare
// the object, capture the output, arm the guard, then make the call.
class ErrorTexts : public ConfigTest
{};

// Runs each text setter in the table with null through a pointer to member. The expected text is
// compared whole, so differences such as the space before some newlines, or the single line of
// Set_Encoding, are part of what is fixed here.
TEST_F(ErrorTexts, TextSettersNameThemselvesAndTheMissingValue)
{
    struct Case
    {
        int (TConfig::*setter)(const char*);
        const char* printed;
    } cases[] = {
        {&TConfig::Set_Config_Name,
         "Error in function Set_Config_Name\nName of the configuration is not initialized \n"},
        {&TConfig::Set_Output_Type, "Error in function Set_Output_Type\nOutput type name is not initialized\n"},
        {&TConfig::Set_Output_FilePath,
         "Error in function Set_Output_FilePath\nName of the output path is not initialized \n"},
        {&TConfig::Set_Proofer_Name, "Error in function Set_Proofer_Name\nName of the printer is not initialized \n"},
        {&TConfig::Set_Proofer_Type, "Error in function Set_Proofer_Type\nRTL proofertype is not initialized\n"},
        {&TConfig::Set_Proofer_Profile,
         "Error in function Set_Proofer_Profile\nName of the proofer profile is not initialized \n"},
        {&TConfig::Set_Compression, "Error in function Set_Compression\nThe compression mode is not initialized\n"},
        {&TConfig::Set_Encoding, "Error in function Set_Encoding\n"},
        {&TConfig::Set_Indigo_RipTiffPath,
         "Error in function Set_Indigo_RipTiffPath\nThe RipTiffPath is not initialized \n"},
        {&TConfig::Set_Indigo_PressTiffPath,
         "Error in function Set_Indigo_PressTiffPath\nThe PressTiffPath is not initialized \n"},
        {&TConfig::Set_Indigo_Screen, "Error in function Set_Indigo_Screen\nThe IndigoScreen is not initialized \n"},
        {&TConfig::Set_Indigo_JobLut, "Error in function Set_Indigo_JobLut\nThe IndigoJobLUT is not initialized \n"},
        {&TConfig::Set_PDFVersion, "Error in function Set_PDFVersion\nThe PDFVersion is not initialized \n"},
        {&TConfig::Set_PDFOpenPassword,
         "Error in function Set_PDFOpenPassword\nThe sPDFOpenPassword is not initialized \n"},
        {&TConfig::Set_PDFPermissionPassword,
         "Error in function Set_PDFPermissionPassword\nThe PDFPermissionPassword is not initialized \n"},
        {&TConfig::Set_PRNResolution,
         "Error in function Set_PRNResolution\nThe PRNResolution value is not initialized \n"},
        {&TConfig::Set_Manufacture, "Error in function Set_Manufacture\nThe Manufacture value is not initialized \n"},
        {&TConfig::Set_HalftoneMode,
         "Error in function Set_HalftoneMode\nThe HalftoneMode value is not initialized \n"},
        {&TConfig::Set_InkType, "Error in function Set_InkType\nThe InkType value is not initialized \n"},
        {&TConfig::Set_MediaType, "Error in function Set_MediaType\nThe MediaType value is not initialized \n"},
        {&TConfig::Set_PaperTray, "Error in function Set_PaperTray\nThe PaperTray value is not initialized \n"},
        {&TConfig::Set_QlfFile, "Error in function Set_QlfFile\nThe QlfFile value is not initialized \n"},
        {&TConfig::Set_LINTicket, "Error in function Set_LINTicket\nThe LINTicket value is not initialized \n"},
        {&TConfig::Set_PRNTicket, "Error in function Set_PRNTicket\nThe PRNTicket value is not initialized \n"},
        {&TConfig::Set_Refinement, "Error in function Set_Refinement\nThe refinement value is not initialized \n"},
        {&TConfig::Set_InkLimit, "Error in function Set_InkLimit\nThe ink limit value is not initialized \n"},
    };
    for (const auto& c : cases) {
        TConfig r;
        r.Set_Config_Name("Kept");
        // Naming the record may raise the flag, so it is cleared to let the check below show that
        // the refused call did not raise it.
        r.changed = 0;
        // A copy taken before the call serves as the reference for the fields that must survive
        // it.
        const TConfig before = r;
        testing::internal::CaptureStdout();
        EXPECT_EQ((r.*c.setter)(nullptr), -1) << c.printed;
        EXPECT_EQ(testing::internal::GetCapturedStdout(), c.printed);
        EXPECT_EQ(r.changed, 0) << c.printed;
        EXPECT_EQ(r.configName, before.configName);
        EXPECT_EQ(r.outputType, before.outputType);
        EXPECT_EQ(r.prooferName, before.prooferName);
    }
}

// No ZQ_TESSALIN_TMP and no TMP: the record says so and takes the system's
// temporary folder, which it names.
TEST_F(ErrorTexts, OutputFolderWithoutTemporaryFolderNamesTheFolderTaken)
{
    deflognam("ZQ_TESSALIN_TMP", "");
    deflognam("TMP", "");
    const char* old = std::getenv("TMPDIR");
    // Keeps a copy of the value, because the pointer from getenv may no longer be valid once
    // setenv has run.
    const std::string kept = old ? old : "";
    struct Case
    {
        const char* tmpdir;
        const char* taken;
    } cases[] = {{"/var/tmp/proofs", "/var/tmp/proofs"}, {nullptr, "/tmp"}};
    for (const auto& c : cases) {
        if (c.tmpdir)
            ::setenv("TMPDIR", c.tmpdir, 1);
        else
            ::unsetenv("TMPDIR");
        // The message is printed while the record is being constructed, so the capture has to
        // start before the declaration.
        testing::internal::CaptureStdout();
        TConfig r;
        EXPECT_EQ(testing::internal::GetCapturedStdout(),
                  std::string("Environment var TMP not found\n will take C drive as directory for temp files\n"
                              " (on this system: ")
                      + c.taken + ")\n");
        EXPECT_EQ(r.outputPath, std::string(c.taken));
    }
    // TMP alone is enough: the record takes it and prints nothing, although TMPDIR is unset at
    // this point.
    deflognam("TMP", "/srv/tmp");
    testing::internal::CaptureStdout();
    TConfig withTmp;
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "");
    EXPECT_EQ(withTmp.outputPath, std::string("/srv/tmp"));
    // After the changes above, the old pointer is tested for null but not read. An unset variable
    // is removed again, since setting it to an empty text would be a different state.
    if (old)
        ::setenv("TMPDIR", kept.c_str(), 1);
    else
        ::unsetenv("TMPDIR");
}

TEST_F(ErrorTexts, CopiesThatCannotBeAllocatedLeaveTheRecordAsItWas)
{
    // 1 << 20 is 1048576 bytes, far above the ordinary texts used here, so the guard's limit picks
    // out the copy of this one.
    const std::string huge(1 << 20, 'n');
    std::vector<std::uint8_t> block(1 << 20, 7);
    {
        TConfig r;
        r.Set_PPDFileSpec("/ppd/kept.ppd");
        testing::internal::CaptureStdout();
        FailLargeAllocation fail(huge.size());
        EXPECT_EQ(r.Set_PPDFileSpec(huge.c_str()), -1);
        const std::string out = testing::internal::GetCapturedStdout();
        // Confirms that the refusal really happened; a -1 for another reason would otherwise look
        // the same.
        EXPECT_TRUE(fail.failed());
        // The expected text needs a megabyte itself and is built while the guard is alive. This
        // works because the single refusal has already been used up by the setter.
        EXPECT_EQ(out, "Error while setting the PPD filespec to new value " + huge + "\n");
        EXPECT_EQ(r.ppdFileSpec, std::string("/ppd/kept.ppd"));
    }
    {
        TConfig r;
        r.Apply_Key("PPD Filespec", "kept.ppd", std::string("/cfg"));
        testing::internal::CaptureStdout();
        FailLargeAllocation fail(huge.size());
        // The result of Apply_Key is not used here, so the printed text and the path kept from the
        // first call are the evidence of the failure.
        r.Apply_Key("PPD Filespec", huge, std::string("/cfg"));
        EXPECT_EQ(testing::internal::GetCapturedStdout(), "Error while allocating memory for PPD filespec name \n");
        EXPECT_EQ(r.ppdFileSpec, std::string("/cfg/printers/kept.ppd"));
    }
    {
        // The data folder stands in for the configuration file's folder.
        deflognam("ZQ_DATA_TESSALIN", huge.c_str());
        TConfig r;
        testing::internal::CaptureStdout();
        FailLargeAllocation fail(huge.size());
        // The value is short and no folder is given, so the large request comes from duplicating
        // the data folder name set above.
        r.Apply_Key("PPD Filespec", "x.ppd", std::nullopt);
        EXPECT_EQ(testing::internal::GetCapturedStdout(), "Can duplicate the Tessalin data-directory name\n");
        EXPECT_FALSE(r.ppdFileSpec);
        // Puts the logical name back to the test folder for the blocks that follow.
        deflognam("ZQ_DATA_TESSALIN", dir.c_str());
    }
    {
        TConfig r;
        // The large name is stored before the guard is armed; otherwise this copy would use up the
        // refusal. The settings name then fails because the configuration name is the one large
        // text in the record.
        r.Set_Config_Name(huge.c_str());
        r.Set_PPDFileSpec("/ppd/x.ppd");
        const char* pairs[] = {"*Resolution", "600dpi"};
        testing::internal::CaptureStdout();
        FailLargeAllocation fail(huge.size());
        // The count is in pairs: 1 stands for the two texts, key and value.
        EXPECT_EQ(r.Set_PPDSettings(1, pairs), -1);
        EXPECT_EQ(testing::internal::GetCapturedStdout(), "Error while setting the PPD Setting key to a new value \n");
        EXPECT_FALSE(r.ppdSettingsName);
    }
    {
        DriverSettings d;
        d.Set_Driver_Name("Kept Driver");
        testing::internal::CaptureStdout();
        FailLargeAllocation fail(huge.size());
        EXPECT_EQ(d.Set_Driver_Name(huge.c_str()), -1);
        EXPECT_EQ(testing::internal::GetCapturedStdout(),
                  "Error in function Set_Driver_Name\nCopy of name " + huge + " was not succesful\n");
        char name[64];
        ASSERT_EQ(d.Get_Driver_Name(name, sizeof name), 0);
        EXPECT_STREQ(name, "Kept Driver");
        // The old name is still readable, but the status keeps a record that an operation failed.
        EXPECT_NE(d.status(), 0);
    }
    {
        DriverSettings d;
        testing::internal::CaptureStdout();
        FailLargeAllocation fail(block.size());
        EXPECT_EQ(d.Set_Driver_Settings(static_cast<int>(block.size()), block.data()), -1);
        EXPECT_EQ(testing::internal::GetCapturedStdout(),
                  "Error in function Set_Driver_Settings\nCannot allocate memory to hold 1048576 bytes \n");
        EXPECT_EQ(d.Get_Byte_Count(), 0);
        // The block just past the refusal is kept.
        EXPECT_EQ(d.Set_Driver_Settings(static_cast<int>(block.size()), block.data()), 0);
        EXPECT_EQ(d.Get_Byte_Count(), 1 << 20);
    }
}

TEST_F(ErrorTexts, KeylineListsThatCannotGrowKeepTheirNames)
{
    TConfig_Array list(0, nullptr, false);
    // Nine names join the one a new list already holds, filling the first room of ten exactly, so
    // the next add has to grow the list.
    for (int i = 1; i < 10; ++i)
        ASSERT_EQ(list.Add_Keyline(("Keyline " + std::to_string(i)).c_str()), 0);
    ASSERT_EQ(list.keylines.size(), 10u);
    {
        testing::internal::CaptureStdout();
        // Growth asks for room for 20 names at once, so the limit is the size of that whole array.
        FailLargeAllocation fail(20 * sizeof(std::string));
        EXPECT_EQ(list.Add_Keyline("Eleventh"), -1);
        EXPECT_EQ(testing::internal::GetCapturedStdout(),
                  "Error : can not allocate list of 20 elements for keyline names\n");
    }
    // The larger array is obtained before the old one is given up, so a refused growth costs
    // nothing and the same add succeeds once the guard is gone.
    EXPECT_EQ(list.keylines.size(), 10u);
    EXPECT_EQ(list.Add_Keyline("Eleventh"), 0);
    EXPECT_EQ(list.keylines.size(), 11u);

    // Built before the guard is armed. The names are short, so the array of strings is the large
    // request, not the texts themselves.
    const std::vector<const char*> many(100000, "Cut");
    {
        testing::internal::CaptureStdout();
        FailLargeAllocation fail(many.size() * sizeof(std::string));
        EXPECT_EQ(list.Set_Keylines(static_cast<int>(many.size()), many.data()), -1);
        EXPECT_EQ(testing::internal::GetCapturedStdout(),
                  "Error while allocating array of keyline names, size: 100000\n");
    }
    // Unlike a failed Add_Keyline, a failed Set_Keylines does not keep the earlier names: the
    // eleven from above are gone.
    EXPECT_TRUE(list.keylines.empty());
}

TEST_F(ErrorTexts, ColourListsThatCannotAllocateSayHowMany)
{
    ColourList list;
    // Six inks fill the first room, so the seventh makes the list ask for 12 elements.
    for (const char* ink : {"Cyan", "Magenta", "Yellow", "Black", "Orange", "Green"})
        ASSERT_EQ(list.Add_Color(ink, nullptr), 0);
    {
        testing::internal::CaptureStdout();
        FailLargeAllocation fail(12 * sizeof(ColourElement));
        EXPECT_EQ(list.Add_Color("Violet", nullptr), -1);
        EXPECT_EQ(testing::internal::GetCapturedStdout(), "Error while allocating 12 elements \n");
    }
    EXPECT_EQ(list.count(), 6);
    EXPECT_EQ(list.capacity(), 6);
    {
        testing::internal::CaptureStdout();
        FailLargeAllocation fail(6 * sizeof(ColourElement));
        // A copy constructor cannot return a code, so a failed copy ends up empty with a status
        // other than 0. A caller that looks at the count alone would take it for an empty list.
        const ColourList copy(list);
        EXPECT_EQ(testing::internal::GetCapturedStdout(), "Error while allocating array of 6 output inks\n");
        EXPECT_EQ(copy.count(), 0);
        EXPECT_NE(copy.status(), 0);
    }
    // The same source copies completely once memory is available, so the failed attempt did not
    // harm it.
    const ColourList copy(list);
    EXPECT_EQ(copy.count(), 6);
    EXPECT_EQ(copy.status(), 0);
}

TEST_F(ErrorTexts, FileThatCannotBeHeldInMemoryIsNotRead)
{
    // The content does not matter, only the size: reading the file asks for at least a megabyte,
    // which is the guard's limit.
    spit(dir / "VEXAConfig.cfg", std::string(1 << 20, '#'));
    TConfig_Array list(0, nullptr, false);
    testing::internal::CaptureStdout();
    {
        FailLargeAllocation fail(1 << 20);
        EXPECT_EQ(list.Read_File(), -1);
        EXPECT_TRUE(fail.failed());
    }
    // This message ends without a newline, so whatever is printed next continues on the same line.
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "Unable to allocate memory");
    EXPECT_EQ(list.count, 0);
}

TEST_F(ErrorTexts, ListTooLargeForMemoryReadsAsNoConfigurations)
{
    {
        // The writing list lives in its own block, so the list read below can get its records from
        // the file alone.
        TConfig_Array list(0, nullptr, false);
        for (int i = 0; i < 20; ++i) {
            TConfig c;
            c.Set_Output_FilePath(scratch.c_str());
            list.Add_Config(c, ("Proof " + std::to_string(i)).c_str());
        }
        ASSERT_EQ(list.Write_File(), 0);
    }
    TConfig_Array list(0, nullptr, false);
    testing::internal::CaptureStdout();
    {
        // The limit is 29 records although the file holds 20, so the read asks for room beyond
        // what it needs at once.
        FailLargeAllocation fail(29 * sizeof(TConfig));
        EXPECT_EQ(list.Read_File(), -1);
        EXPECT_TRUE(fail.failed());
    }
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "Error: not enough memory to allocate 19 configurations \n");
    EXPECT_EQ(list.count, 0);
    // The same list object is used again: a failed read leaves it empty but usable, and the second
    // attempt brings in the 20 records.
    EXPECT_EQ(list.Read_File(), 0);
    EXPECT_EQ(list.count, 20);
}

} // namespace
