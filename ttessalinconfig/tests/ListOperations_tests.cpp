// Operations on the configuration list as a whole.
#include "ttessalinconfig/ConfigLibrary.h"
#include "ttessalinconfig/tests/TestSupport.h"

#include <array>
#include <cstdlib>
#include <vector>

using namespace ttc;
using namespace ttctest;

namespace {

class ListOperations : public ConfigTest
{
protected:
    std::vector<std::string> names()
    {
        const int n = TTESSALIN_Config_Get_Number_Of_Configs();
        std::vector<std::array<char, 256>> buffers(static_cast<std::size_t>(n > 0 ? n : 0));
        std::vector<char*> rows;
        for (auto& b : buffers) {
            b.fill('\0');
            rows.push_back(b.data());
        }
        EXPECT_EQ(TTESSALIN_Config_Get_Names(rows.data()), 0);
        return std::vector<std::string>(rows.begin(), rows.end());
    }
    // Names of the configurations in a file, read apart from the library.
    std::vector<std::string> namesIn(const fs::path& file)
    {
        TConfig_Array list(-1, file.c_str(), true);
        std::vector<std::string> out;
        for (int i = 0; i < list.count; ++i)
            out.push_back(list.configs[static_cast<std::size_t>(i)].configName.value_or(""));
        return out;
    }
    void writeFile(const fs::path& file, std::initializer_list<const char*> configNames)
    {
        TConfig_Array list(0, file.c_str(), false);
        for (const char* n : configNames)
            list.Add_Config(TConfig(), n);
        ASSERT_EQ(list.Write_File(), 0);
    }
};

} // namespace

TEST_F(ListOperations, CreatesDeletesDuplicatesAndRenames)
{
    ASSERT_EQ(TTESSALIN_Config_Init_NoConnect(), 0);
    EXPECT_EQ(TTESSALIN_Create_Config("Proof A"), 0);
    EXPECT_EQ(TTESSALIN_Create_Config("Proof B"), 0);
    char copy[256] = {};
    EXPECT_EQ(TTESSALIN_Duplicate_Config("proof a", copy), 0);
    EXPECT_STREQ(copy, "CopyOfproof a");
    EXPECT_EQ(TTESSALIN_Duplicate_Config("Proof A", copy), 0);
    EXPECT_EQ(TTESSALIN_Duplicate_Config("Missing", copy), 0);
    EXPECT_EQ(TTESSALIN_Rename_Config("proof b", "Proof C"), 0);
    EXPECT_EQ(TTESSALIN_Rename_Config("unknown", "x"), 0);
    EXPECT_EQ(TTESSALIN_Delet_Config("PROOF A"), 0);
    EXPECT_EQ(TTESSALIN_Delet_Config("unknown"), 0);
    EXPECT_EQ(names(), (std::vector<std::string>{"Proof C", "CopyOfproof a", "CopyOfProof A", "CopyOfMissing"}));
    EXPECT_EQ(TTESSALIN_Config_Get_Number_Of_Configs(), 4);
    EXPECT_EQ(TTESSALIN_Write_Configs_To_File(), 0);
    EXPECT_EQ(namesIn(dir / "VEXAConfig.cfg"), names());
}

TEST_F(ListOperations, LongNamesNeverOverrunTheirBuffers)
{
    ASSERT_EQ(TTESSALIN_Config_Init_NoConnect(), 0);
    const std::string longName(253, 'n');
    ASSERT_EQ(TTESSALIN_Create_Config(longName.c_str()), 0);
    std::vector<char> buffer(256 + 16, 'z');
    EXPECT_EQ(TTESSALIN_Duplicate_Config(longName.c_str(), buffer.data()), 0);
    EXPECT_EQ(std::string(buffer.data()), ("CopyOf" + longName).substr(0, 255));
    EXPECT_EQ(buffer[256], 'z');
    const auto all = names();
    ASSERT_EQ(all.size(), 2u);
    EXPECT_EQ(all[1].size(), 255u);
}

TEST_F(ListOperations, NamesByTypeAndChangedFlagAndVersions)
{
    ASSERT_EQ(TTESSALIN_Config_Init_NoConnect(), 0);
    TTESSALIN_Create_Config("R1");
    TTESSALIN_Create_Config("R2");
    state().list->configs[1].outputType = "Tiff (Screened)";
    EXPECT_EQ(TTESSALIN_Config_Get_Number_Of_Configs_Of_Type("RTL file"), 1);
    EXPECT_EQ(TTESSALIN_Config_Get_Number_Of_Configs_Of_Type("rtl file"), 0);
    EXPECT_EQ(TTESSALIN_Config_Get_Number_Of_Configs_Of_Type("E Printer"), 0);
    EXPECT_EQ(TTESSALIN_Config_Get_Number_Of_Configs_Of_Type("e printer"), 0);
    char name[256] = {};
    char* rows[] = {name};
    EXPECT_EQ(TTESSALIN_Config_Get_Names_Of_Type("Tiff (Screened)", rows), 0);
    EXPECT_STREQ(name, "R2");

    int changed = -1;
    EXPECT_EQ(TTESSALIN_Config_Get_Changed_Flag(&changed), 0);
    EXPECT_EQ(changed, 1);
    EXPECT_EQ(TTESSALIN_Config_Set_Changed_Flag(0), 0);
    TTESSALIN_Config_Get_Changed_Flag(&changed);
    EXPECT_EQ(changed, 0);

    double version = 0;
    TTESSALIN_Config_Get_ConfigSoftwareVersion(&version);
    EXPECT_EQ(version, 7.0);
    EXPECT_EQ(TTESSALIN_Config_Set_ConfigfileVersion(-1.0), -1);
    TTESSALIN_Config_Get_ConfigfileVersion(&version);
    EXPECT_EQ(version, 1.2);
    TTESSALIN_Config_End(); // unchanged: nothing written
    EXPECT_FALSE(fs::exists(dir / "VEXAConfig.cfg"));
    EXPECT_EQ(TTESSALIN_Config_Get_Changed_Flag(&changed), -7);
    EXPECT_EQ(TTESSALIN_Config_Get_Number_Of_Configs(), -7);
    EXPECT_EQ(TTESSALIN_Create_Config("x"), -7);
    EXPECT_EQ(TTESSALIN_Write_Configs_To_File(), -7);
}

TEST_F(ListOperations, ListsProoferProfiles)
{
    ASSERT_EQ(TTESSALIN_Config_Init_NoConnect(), 0);
    TTESSALIN_Create_Config("A");
    TTESSALIN_Create_Config("B");
    state().list->configs[0].prooferProfile = "Proofer.icc";
    char** profiles = nullptr;
    ASSERT_EQ(TTESSALIN_Config_Get_List_Of_ProoferProfilec(&profiles), 0);
    EXPECT_STREQ(profiles[0], "Proofer.icc");
    EXPECT_STREQ(profiles[1], "");
    std::free(profiles[0]);
    std::free(profiles[1]);
    std::free(profiles);
}

TEST_F(ListOperations, MergesConfigurationsOfTwoFiles)
{
    const fs::path target = scratch / "target.cfg", source = scratch / "source.cfg", out = scratch / "out.cfg";
    writeFile(target, {"A"});
    writeFile(source, {"a", "B"});
    testing::internal::CaptureStdout();
    EXPECT_EQ(TTESSALIN_Merge_Configurations(target.c_str(), source.c_str(), out.c_str(), true), 0);
    EXPECT_EQ(testing::internal::GetCapturedStdout(),
              "+ - adding existing configuration after renaming: a_Restored\n+ - adding configuration: B\n");
    EXPECT_EQ(namesIn(out), (std::vector<std::string>{"A", "a_Restored", "B"}));
    EXPECT_EQ(namesIn(target), (std::vector<std::string>{"A"}));

    testing::internal::CaptureStdout();
    EXPECT_EQ(TTESSALIN_Merge_Configurations(target.c_str(), source.c_str(), nullptr, false), 0);
    EXPECT_EQ(testing::internal::GetCapturedStdout(),
              "- - adding configuration: a ------ already exists: not added\n+ - adding configuration: B\n");
    EXPECT_EQ(namesIn(target), (std::vector<std::string>{"A", "B"}));

    const fs::path empty = scratch / "empty.cfg";
    testing::internal::CaptureStdout();
    EXPECT_EQ(TTESSALIN_Merge_Configurations(empty.c_str(), source.c_str(), out.c_str(), true), 0);
    testing::internal::GetCapturedStdout();
    EXPECT_EQ(namesIn(empty), (std::vector<std::string>{"a", "B"}));

    spit(scratch / "broken.cfg", "#RDB 1\n[_internal_\n");
    testing::internal::CaptureStdout();
    EXPECT_EQ(TTESSALIN_Merge_Configurations(target.c_str(), (scratch / "broken.cfg").c_str(), nullptr, true), -2);
    EXPECT_NE(testing::internal::GetCapturedStdout().find("Error while reading configuration file"), std::string::npos);
    EXPECT_EQ(state().list, nullptr); // the library's own list is untouched
}

TEST_F(ListOperations, MakesGlobalConfigurationsLocal)
{
    const fs::path global = scratch / "global.cfg", local = scratch / "local.cfg";
    {
        TConfig_Array list(0, global.c_str(), false);
        TConfig tiff;
        tiff.outputType = "Tiff (Screened)";
        tiff.outputPath = (scratch / "missing-folder").string();
        // The third P1 is put into the file by hand below: another
        // computer's file may hold a name twice, which no write here makes.
        for (const char* n : {"P1", "p1", "P1-third"})
            list.Add_Config(TConfig(), n);
        list.Add_Config(tiff, "NoFolder");
        TConfig printer;
        printer.outputType = "Windows Printer";
        printer.prooferName = "Absent Printer";
        list.Add_Config(printer, "NoPrinter");
        ASSERT_EQ(list.Write_File(), 0);
    }
    std::string text = slurp(global);
    for (std::size_t at; (at = text.find("P1-third")) != std::string::npos;)
        text.replace(at, 8, "P1");
    spit(global, text);
    testing::internal::CaptureStdout();
    ASSERT_EQ(TTESSALIN_Make_Global_Configurations_To_Local(global.c_str(), local.c_str()), 0);
    const std::string out = testing::internal::GetCapturedStdout();
    EXPECT_NE(out.find("+--  This configuration is removed: NoFolder\n     As output path specified for the "
                       "configuration doesn't exist\n"),
              std::string::npos);
    EXPECT_NE(out.find("+--  This configuration is removed: NoPrinter\n     As there is no valid printer for "
                       "configuration\n"),
              std::string::npos);
    EXPECT_EQ(namesIn(scratch / "local.cfg_keep"),
              (std::vector<std::string>{"P1", "p1_1", "P1_1_1", "NoFolder", "NoPrinter"}));
    EXPECT_EQ(namesIn(local), (std::vector<std::string>{"P1", "p1_1", "P1_1_1"}));
    EXPECT_EQ(state().initCount, 0);
    // Read as a configuration file, the global one is damaged.
    testing::internal::CaptureStdout();
    const TConfig_Array asRead(-1, global.c_str(), true);
    testing::internal::GetCapturedStdout();
    EXPECT_EQ(asRead.error, kReadFailed);
}

TEST_F(ListOperations, PressesOfTheFrontEndAreConfigurations)
{
    const fs::path presses = scratch / "presses.ini";
    spit(presses, "[Press One]\nid = 1\ncms = 3\nstation = ST1\nhotfolder = \\\\dfe\\hot\nmanufacturer = Maker\n"
                  "model = M1\nresolutions = 23.622x23.622\nmaxwidth = 330.25\nmaxheight = 482.6\n"
                  "inklimit = Limit 300\nprofile = Press.icc\n[Press Two]\nid = 2\ncms = 4\n");
    ASSERT_EQ(TTESSALIN_Config_Init_Flavour_Refresh_Connect(3, presses.c_str(), 0, 0), 0);
    EXPECT_EQ(TTESSALIN_Config_Get_Number_Of_Configs(), 2);
    EXPECT_EQ(names(), (std::vector<std::string>{"Press One", "Press Two"}));
    EXPECT_EQ(TTESSALIN_Config_Check_Configuration_Exist("press one"), 0);
    EXPECT_EQ(TTESSALIN_Config_Check_Configuration_Exist("Press Three"), -9);
    EXPECT_EQ(TTESSALIN_Config_Set_Changed_Flag(1), -18);
    EXPECT_EQ(TTESSALIN_Config_Check_Output_Device("Press One"), 0);
    EXPECT_EQ(TTESSALIN_Get_Number_Of_Attributes("Press One"), 0);
    EXPECT_EQ(TTESSALIN_Get_Number_Of_UI_List_Attributes("Press One"), 10);

    std::vector<std::array<char, 64>> buffers(20);
    std::vector<char*> rows;
    for (auto& b : buffers) {
        b.fill('\0');
        rows.push_back(b.data());
    }
    ASSERT_EQ(TTESSALIN_Get_List_Of_UI_Attributes("Press One", rows.data(), 64), 10);
    const char* expected[][2] = {
        {"Configuration:", "Press One"},
        {"Station:", "ST1"},
        {"Hotfolder:", "\\\\dfe\\hot"},
        {"Manufacturer:", "Maker"},
        {"Model:", "M1"},
        {"Resolutions:", "599x599 "},
        {"Maximum printable width:", "330.2"},
        {"Maximum printable height:", "482.6"},
        {"Ink Limitation Set:", "Limit 300"},
        {"Press Profile:", "Press.icc"},
    };
    for (int i = 0; i < 10; ++i) {
        EXPECT_STREQ(rows[static_cast<std::size_t>(2 * i)], expected[i][0]);
        EXPECT_STREQ(rows[static_cast<std::size_t>(2 * i + 1)], expected[i][1]);
    }

    char** profiles = nullptr;
    ASSERT_EQ(TTESSALIN_Config_Get_List_Of_ProoferProfilec(&profiles), 0);
    EXPECT_STREQ(profiles[0], "Press.icc");
    EXPECT_EQ(profiles[1], nullptr);
    std::free(profiles[0]);
    std::free(profiles);
    TTESSALIN_Config_End();

    testing::internal::CaptureStdout();
    EXPECT_EQ(TTESSALIN_Config_Init_Flavour_Refresh_Connect(3, (scratch / "none.ini").c_str(), 0, 0), -1);
    testing::internal::GetCapturedStdout();
    EXPECT_EQ(state().initCount, 0);
}

TEST_F(ListOperations, BoundedNameListsFillNoMoreRowsThanTheyAreGiven)
{
    ASSERT_EQ(TTESSALIN_Config_Init_NoConnect(), 0);
    for (const char* n : {"Proof A", "Proof B", "Proof C"})
        ASSERT_EQ(TTESSALIN_Create_Config(n), 0);
    struct Case
    {
        int (*list)(char**, int);
        int maxNames;
        int written;
    };
    // clang-format off
    const Case cases[] = {
        {&TTESSALIN_Config_Get_Names_Bounded, 0, 0},
        {&TTESSALIN_Config_Get_Names_Bounded, 2, 2},
        {&TTESSALIN_Config_Get_Names_Bounded, 5, 3},
        {&TTESSALIN_Config_Get_Names_Of_ConfigFile_Bounded, 1, 1},
        {&TTESSALIN_Config_Get_Names_Of_ConfigFile_Bounded, 3, 3},
    };
    // clang-format on
    for (const Case& c : cases) {
        std::vector<std::array<char, 256>> buffers(5);
        std::vector<char*> rows;
        for (auto& b : buffers) {
            b.fill('#');
            rows.push_back(b.data());
        }
        ASSERT_EQ(c.list(rows.data(), c.maxNames), c.written) << c.maxNames;
        const char* expected[] = {"Proof A", "Proof B", "Proof C"};
        for (int k = 0; k < c.written; ++k)
            EXPECT_STREQ(rows[size_t(k)], expected[k]);
        for (int k = c.written; k < 5; ++k)
            EXPECT_EQ(rows[size_t(k)][0], '#') << "row " << k << " untouched";
    }
    TTESSALIN_Config_End();
    std::array<char, 256> row{};
    char* one = row.data();
    EXPECT_LT(TTESSALIN_Config_Get_Names_Bounded(&one, 1), 0) << "no list";
}
