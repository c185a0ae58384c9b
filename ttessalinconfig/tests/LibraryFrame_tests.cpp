// The library frame: initialisation and its count, the end, the file's
// location, the proof-server host, lookups, error texts, type strings.
#include "ttessalinconfig/ConfigLibrary.h"
#include "ttessalinconfig/tests/TestSupport.h"

#include "Imported/CommonDefsShared/LogicalNames.h"

#include <cstdlib>
#include <cstring>
#include <memory>

using namespace ttc;
using namespace ttctest;

namespace {

class LibraryFrame : public ConfigTest
{
protected:
    void configFile(const std::string& body) { spit(dir / "VEXAConfig.cfg", body); }
};

std::string allocated(char* text)
{
    std::unique_ptr<char, decltype(&std::free)> owner(text, &std::free);
    return text ? std::string(text) : std::string("<none>");
}

const char* const kTwoConfigs = "#RDB 1\n[_internal_]\nNumber of configs = 2\n[Proof]\nConfigName = Proof\n"
                                "OutputType = RTL file\nFileName = /first\n[PROOF]\nConfigName = PROOF\n"
                                "OutputType = RTL file\nFileName = /second\n";

} // namespace

TEST_F(LibraryFrame, CountsInitialisationsAndWritesOnEveryEnd)
{
    EXPECT_EQ(TTESSALIN_Config_End(), 0); // nothing to end
    EXPECT_EQ(TTESSALIN_Config_Check_Configuration_Exist("x"), -7);
    ASSERT_EQ(TTESSALIN_Config_Init_NoConnect(), 0);
    ASSERT_EQ(TTESSALIN_Config_Init_NoConnect(), 0);
    EXPECT_EQ(state().initCount, 2);
    ASSERT_EQ(TTESSALIN_Create_Config("New"), 0);
    EXPECT_EQ(TTESSALIN_Config_End(), 0);
    EXPECT_TRUE(fs::exists(dir / "VEXAConfig.cfg"));
    EXPECT_EQ(state().initCount, 1);
    EXPECT_EQ(TTESSALIN_Config_Check_Configuration_Exist("new"), 0);
    EXPECT_EQ(TTESSALIN_Config_End(), 0);
    EXPECT_EQ(TTESSALIN_Config_Check_Configuration_Exist("new"), -7);
}

TEST_F(LibraryFrame, ConnectingLaterReadsTheListAnew)
{
    configFile(kTwoConfigs);
    ASSERT_EQ(TTESSALIN_Config_Init_NoConnect(), 0);
    EXPECT_FALSE(state().serverName);
    TTESSALIN_Delet_Config("Proof");
    ASSERT_EQ(TTESSALIN_Config_Init(), 0);
    EXPECT_EQ(state().initCount, 2);
    ASSERT_TRUE(state().serverName);
    EXPECT_EQ(*state().serverName, "TESTHOST");
    EXPECT_EQ(TTESSALIN_Config_Get_Number_Of_Configs_Of_ConfigFile(), 2); // the deletion was discarded
}

TEST_F(LibraryFrame, RefreshDiscardsUnsavedChanges)
{
    configFile(kTwoConfigs);
    ASSERT_EQ(TTESSALIN_Config_Init_Flavour_Refresh_Connect(-1, nullptr, 0, 0), 0);
    TTESSALIN_Create_Config("Unsaved");
    ASSERT_EQ(TTESSALIN_Config_Init_Flavour_Refresh_Connect(-1, nullptr, 1, 0), 0);
    EXPECT_EQ(TTESSALIN_Config_Check_Configuration_Exist("Unsaved"), -9);
    EXPECT_EQ(state().initCount, 2);
}

TEST_F(LibraryFrame, IncompatibleFlavourLeavesTheLibraryUninitialised)
{
    configFile("#RDB 1\n[_internal_]\nNumber of configs = 1\nRip Flavour = 1\n[I]\nConfigName = I\n");
    testing::internal::CaptureStdout();
    EXPECT_EQ(TTESSALIN_Config_Init_Flavour_Refresh_Connect(0, nullptr, 0, 0), -18);
    testing::internal::GetCapturedStdout();
    EXPECT_EQ(state().initCount, 0);
    EXPECT_EQ(TTESSALIN_Config_Check_Configuration_Exist("x"), -7);
}

TEST_F(LibraryFrame, NoLocationFailsTheInitialisation)
{
    deflognam("ZQ_DATA_TESSALIN", "");
    testing::internal::CaptureStdout();
    EXPECT_EQ(TTESSALIN_Config_Init_NoConnect(), -1);
    EXPECT_EQ(TTESSALIN_Config_Get_VexaConfigPath(), nullptr);
    const std::string out = testing::internal::GetCapturedStdout();
    EXPECT_EQ(out, "Environment var ZQ_DATA_TESSALIN is also not set\nCan not load configurations\n "
                   "TTESSALIN_Config_Get_VexaConfigPath: Environment var ZQ_DATA_TESSALIN is also not set\n");
}

TEST_F(LibraryFrame, LocatesTheFileFromPathOrLogicalNames)
{
    ASSERT_EQ(TTESSALIN_Config_Init_Flavour_Refresh_Connect(0, scratch.c_str(), 0, 0), 0);
    EXPECT_EQ(state().list->filePath, (scratch / "VEXAConfig.cfg").string());
    EXPECT_EQ(allocated(TTESSALIN_Config_Get_VexaConfigPath()), scratch.string());
    TTESSALIN_Config_End();
    ASSERT_EQ(TTESSALIN_Config_Init_Flavour_Refresh_Connect(0, (scratch / "my.cfg").c_str(), 0, 0), 0);
    EXPECT_EQ(state().list->filePath, (scratch / "my.cfg").string());
    TTESSALIN_Config_End();
    deflognam("ZQ_Tessalin_Config_File", (scratch / "named.cfg").c_str());
    ASSERT_EQ(TTESSALIN_Config_Init_NoConnect(), 0);
    EXPECT_EQ(state().list->filePath, (scratch / "named.cfg").string());
    EXPECT_EQ(TTESSALIN_Change_ConfigFile_Spec(""), -5);
    EXPECT_EQ(TTESSALIN_Change_ConfigFile_Spec((scratch / "other.cfg").c_str()), 0);
    EXPECT_EQ(state().list->filePath, (scratch / "other.cfg").string());
    TTESSALIN_Config_End();
    EXPECT_EQ(TTESSALIN_Change_ConfigFile_Spec("x"), -7);
}

TEST_F(LibraryFrame, FindsTheProofServerHost)
{
    deflognam("ZQ_TESSALIN_CONFIGURATION", "\\\\srv01\\configs");
    ASSERT_EQ(TTESSALIN_Config_Init_Flavour_Refresh_Connect(0, dir.c_str(), 0, 1), 0);
    EXPECT_EQ(*state().serverName, "TESTHOST"); // a path was given
    TTESSALIN_Config_End();
    deflognam("ZQ_Tessalin_Config_File", (dir / "VEXAConfig.cfg").c_str());
    ASSERT_EQ(TTESSALIN_Config_Init(), 0);
    EXPECT_EQ(*state().serverName, "srv01");
    TTESSALIN_Config_End();
    EXPECT_FALSE(state().serverName);
}

TEST_F(LibraryFrame, LookupTakesTheFirstNameWithoutRegardToCase)
{
    configFile(kTwoConfigs);
    ASSERT_EQ(TTESSALIN_Config_Init(), 0);
    Found f;
    ASSERT_EQ(lookup("PROOF", f), 0);
    EXPECT_EQ(f.index, 0);
    EXPECT_EQ(state().list->configs[0].outputPath, std::string("/first"));
    EXPECT_EQ(TTESSALIN_Config_Check_Configuration_Exist("nothing"), -9);
    TTESSALIN_Config_End();
    deflognam("ZQ_VEXARIPINDIGO_CONFIGURATION", dir.c_str());
    ASSERT_EQ(TTESSALIN_Config_Init_Flavour_Refresh_Connect(1, nullptr, 0, 0), 0);
    EXPECT_EQ(TTESSALIN_Config_Check_Configuration_Exist("nothing"), -9);
}

TEST_F(LibraryFrame, GivesErrorTextsByCode)
{
    struct Case
    {
        int code;
        const char* text;
    } cases[] = {
        {0, "No Errors"},
        {-1, "Configuration file not found"},
        {-2, "Configuration file is corrupt"},
        {-3, "An Unknown error number!!!"},
        {-4, "No Shared Printer available for the configuration"},
        {-5, "No Output directory exist for the configuration"},
        {-6, "No PPD available for the configuration"},
        {-7, "Configurations are not initialized"},
        {-8, "An unknown exception is occured"},
        {-9, "Specified configuration not found"},
        {-10, "An error occured"},
        {-11, "An error occured while allocating memory"},
        {-12, "An error occured while dealing with driver settings"},
        {-13, "An error occured while dealing with Lumistrand options"},
        {-14, "Specified Printer in the configuration can not be accessed"},
        {-15, "Printer specified in the configuration is not installed"},
        {-16, "No Connection to the Proofer server could be established"},
        {-17, "No output device is connected to the workflow on the Proof server"},
        {-18, "An incompatible flavour error occured"},
        {-19, "An Unknown error number!!!"},
        {1, "An Unknown error number!!!"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(allocated(TTESSALIN_Get_Config_Error(c.code)), c.text) << c.code;
    EXPECT_EQ(TTESSALIN_CONFIG_OK, 0);
    EXPECT_EQ(TTESSALIN_CONFIG_ERROR_NO_DIR, -5);
    EXPECT_EQ(TTESSALIN_CONFIG_ERROR_INVALID_PPD, -6);
    EXPECT_EQ(TTESSALIN_CONFIG_ERROR_NO_PRINTER, -14);
}

TEST_F(LibraryFrame, CopiesTypeStringsByIndex)
{
    struct Case
    {
        int index;
        const char* text;
    } cases[] = {
        {0, "RTL file"},      {1, "RTL file"},        {2, "Tiff (Screened)"},   {3, "Tiff (Unscreened)"},
        {4, "PS (Screened)"}, {5, "PS (Unscreened)"}, {6, "LUMISTRAND output"}, {7, "Windows Printer"},
        {8, "HP Indigo"},     {9, "RTL file"},
    };
    for (const auto& c : cases) {
        char buffer[32];
        std::memset(buffer, 'x', sizeof buffer);
        EXPECT_EQ(TTESSALIN_Get_OutputType_Exported_String(c.index, buffer, sizeof buffer), 0);
        EXPECT_STREQ(buffer, c.text);
        EXPECT_EQ(buffer[sizeof buffer - 1], '\0'); // zero-filled
    }
    char exact[8];
    std::memset(exact, 'x', sizeof exact);
    TTESSALIN_Get_OutputType_Exported_String(1, exact, 8);
    EXPECT_EQ(std::string(exact, 8), "RTL file"); // no room, no terminator
    EXPECT_STREQ(TTESSALIN_CONFIG_PDF_UNSCREENED_TYPE, "PDF (Unscreened)");
    EXPECT_STREQ(TTESSALIN_CONFIG_RTL_PROOFERTYPE_COLRPROGA, "HP ColorPro GA");
}

TEST_F(LibraryFrame, EmptyConfigAndConfigShareReplaceTheList)
{
    configFile(kTwoConfigs);
    ASSERT_EQ(TTESSALIN_Config_Init_Flavour_Refresh_Connect(-1, scratch.c_str(), 0, 0), 0);
    EXPECT_EQ(TTESSALIN_Config_Get_Number_Of_Configs_Of_ConfigFile(), 0);
    EXPECT_EQ(TTESSALIN_Init_Empty_Config(), 0);
    EXPECT_EQ(state().initCount, 1);
    EXPECT_EQ(TTESSALIN_Config_Get_Number_Of_Configs_Of_ConfigFile(), 2);
    ASSERT_TRUE(state().serverName);
    EXPECT_EQ(*state().serverName, "");
    EXPECT_STREQ(TTESSALIN_Config_Get_ProoferConfigShare(), (dir / "VEXAConfig.cfg").c_str());
}

TEST_F(LibraryFrame, PressFlavoursNeedTheirFrontEnd)
{
    const fs::path shares = scratch / "shares";
    fs::create_directories(shares / "TESTHOST" / "hot_folders" / "prismoracharts");
    ::setenv("ZQ_SHARE_ROOT", shares.c_str(), 1);
    ASSERT_EQ(TTESSALIN_Config_Init_Flavour_Refresh_Connect(2, nullptr, 0, 0), 0);
    EXPECT_EQ(TTESSALIN_Config_Check_Configuration_Exist("hpindigo_cmykovg"), 0);
    EXPECT_EQ(TTESSALIN_Config_Set_Changed_Flag(1), 0);
    TTESSALIN_Config_End(); // a press list is never written
    EXPECT_FALSE(fs::exists(dir / "VEXAConfig.cfg"));
    ::unsetenv("ZQ_SHARE_ROOT");
    testing::internal::CaptureStdout();
    EXPECT_EQ(TTESSALIN_Config_Init_Flavour_Refresh_Connect(2, nullptr, 0, 0), -1);
    testing::internal::GetCapturedStdout();
}
