// The configuration built-ins through the host stand-in, over a temporary
// configuration folder holding six proofer configurations: each row of the
// table with its arguments and the value the script receives, the failures
// each row turns into its own result, and a host script that reads and
// changes a configuration and writes the file.
#include "BltinTestSupport.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <array>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

using namespace bltintest;
namespace fs = std::filesystem;

namespace {

Value flt(double v) { return Value::real(v); }
Value arr(std::vector<Value> v) { return Value::array(std::move(v)); }

std::string slurp(const fs::path& path)
{
    std::ifstream in(path, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

class ConfigBuiltins : public ::testing::Test
{
protected:
    void SetUp() override
    {
        const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
        root = fs::temp_directory_path() / ("bltin-config-" + std::to_string(::getpid()) + "-" + info->name());
        fs::remove_all(root);
        dir = root / "config";
        fs::create_directories(dir);
        for (const char* f : {"VEXAConfig.cfg", "vexaconfigui.lst"})
            fs::copy_file(fs::path(ZQ_TEST_DATA_DIR) / "config" / f, dir / f);
        // The library finds its folder and this computer through logical
        // names; no login setting, so no proof server is reached.
        ::setenv("ZQ_DATA_TESSALIN", dir.c_str(), 1);
        ::setenv("ZQ_TESSALIN_TMP", (root / "tmp").c_str(), 1);
        ::setenv("COMPUTERNAME", "TESTHOST", 1);
        ::setenv("ZQ_PLATFORM_ROOT", (root / "platform").c_str(), 1);
        ::setenv("ZQ_PRINTER_REGISTRY", (root / "printers.ini").c_str(), 1);
        for (const char* n : {"KRN_LOGIN_USER", "KRN_LOGIN_DIGEST", "KRN_LOGIN_FILE", "ZQ_SERVER",
                              "ZQ_TESSALIN_CONFIGURATION", "ZQ_Tessalin_Config_File"})
            ::unsetenv(n);
    }
    void TearDown() override
    {
        for (int k = 0; k < 4 && call("TTESSALIN_Config_End", {}) == Value::nil(); ++k) {
        }
        for (const char* n :
             {"ZQ_DATA_TESSALIN", "ZQ_TESSALIN_TMP", "COMPUTERNAME", "ZQ_PLATFORM_ROOT", "ZQ_PRINTER_REGISTRY"})
            ::unsetenv(n);
        fs::remove_all(root);
    }

    static Value call(const std::string& name, const std::vector<Value>& args,
                      plugkit::Host::Checks checks = plugkit::Host::Checks::Host)
    {
        return configHost().call(name, args, checks);
    }
    void init() { ASSERT_EQ(call("TTESSALIN_Config_Init_Flavour", {num(0), num(0)}), Value::nil()); }
    // Standard output of a call, where the built-ins print their complaints.
    template <class F>
    static std::string printed(F&& f)
    {
        testing::internal::CaptureStdout();
        f();
        return testing::internal::GetCapturedStdout();
    }

    fs::path root, dir;
};

const std::vector<Value> kFileNames = {str("Proof RTL"),     str("Tiff Proof"),   str("PS Proof"),
                                       str("Printer Proof"), str("Server Proof"), str("Lumi")};

} // namespace

TEST_F(ConfigBuiltins, TableHoldsTheFortyFourConfigurationBuiltinsInOrder)
{
    // clang-format off
    const char* const names[] = {
        "TTESSALIN_Config_Init_Flavour", "TTESSALIN_Config_End", "TTESSALIN_Config_Set_Changed_Flag",
        "TTESSALIN_Config_Get_Names", "TTESSALIN_Config_Get_Names_Of_ConfigFile", "TTESSALIN_Config_Get_Resolution",
        "TTESSALIN_Config_Get_SupportsWhite", "TTESSALIN_Config_Get_SupportsDoubleStrike",
        "TTESSALIN_Config_Get_OutputType", "TTESSALIN_Config_Get_ProoferProfile", "TTESSALIN_Config_Get_OutputSpace",
        "TTESSALIN_Config_Get_OutputFilePath", "TTESSALIN_Config_Set_OutputFilePath",
        "TTESSALIN_Config_Get_FTP_ServerName", "TTESSALIN_Config_Set_ProoferProfile",
        "TTESSALIN_Config_Set_OutputSpace", "TTESSALIN_Config_Set_ScreenDGC", "TTESSALIN_Config_Get_Output_Specs",
        "TTESSALIN_Config_Set_PDFVersion", "TTESSALIN_Config_Get_Device_Dimensions",
        "TTESSALIN_Config_Set_Device_Dimensions", "TTESSALIN_Config_Is_Sheet_Fed",
        "TTESSALIN_Config_Is_Windows_Printer", "TTESSALIN_Config_Get_Number_Of_Output_Colors",
        "TTESSALIN_Config_Get_NameAndGroupOfInks", "TTESSALIN_Config_Set_Output_Specs", "TTESSALIN_Create_Config",
        "TTESSALIN_Write_Configs_To_File", "TTESSALIN_Set_Configuration_Settings", "TTESSALIN_Config_Add_Color",
        "TTESSALIN_Config_Set_Screening_Params", "TTESSALIN_Config_Get_Refinement", "TTESSALIN_Config_Set_Refinement",
        "TTESSALIN_Config_Get_InkLimit", "TTESSALIN_Config_Set_InkLimit", "TTESSALIN_Config_Get_CmsID",
        "TTESSALIN_Config_Set_CmsID", "TTESSALIN_Config_Get_HPINDIGO_Screen", "TTESSALIN_Config_Get_HPINDIGO_JobLUT",
        "TTESSALIN_Get_List_Of_Attributes", "TTESSALIN_Delet_Config", "TTESSALIN_Config_Get_VynQlfFile",
        "TTESSALIN_Config_Get_VynProoferType", "TTESSALIN_Config_Get_VynRotationMode"};
    struct Shape { int row; uint32_t argc; std::array<uint8_t, 4> types; };
    const Shape shapes[] = {
        {0, 2, {0, 0, 0, 0}}, {1, 0, {0, 0, 0, 0}}, {3, 0, {0, 0, 0, 0}}, {5, 1, {4, 0, 0, 0}},
        {12, 2, {4, 4, 0, 0}}, {15, 2, {4, 0, 0, 0}}, {16, 3, {4, 0, 4, 0}}, {20, 0xFFFF, {0, 0, 0, 0}},
        {28, 0xFFFF, {0, 0, 0, 0}}, {29, 3, {4, 4, 4, 0}}, {30, 0xFFFF, {0, 0, 0, 0}}, {36, 2, {4, 0, 0, 0}},
        {43, 1, {4, 0, 0, 0}}};
    // clang-format on
    const auto& entries = configHost().entries();
    ASSERT_EQ(entries.size(), 44u);
    for (size_t k = 0; k < entries.size(); ++k)
        EXPECT_STREQ(entries[k].name, names[k]) << "row " << k;
    for (const Shape& s : shapes) {
        EXPECT_EQ(entries[size_t(s.row)].argc, s.argc) << "row " << s.row;
        for (int t = 0; t < 4; ++t)
            EXPECT_EQ(entries[size_t(s.row)].types[t], s.types[size_t(t)]) << "row " << s.row << " type " << t;
    }
}

TEST_F(ConfigBuiltins, ReadersGiveTheConfigurationValuesAndTheirFailureResults)
{
    init();
    struct Case
    {
        const char* builtin;
        std::vector<Value> args;
        Value expected;
    };
    // clang-format off
    const Case cases[] = {
        {"TTESSALIN_Config_Get_Names_Of_ConfigFile", {}, arr(kFileNames)},
        {"TTESSALIN_Config_Get_Resolution", {str("Tiff Proof")}, flt(1270.0)},
        {"TTESSALIN_Config_Get_Resolution", {str("nowhere")}, num(-1)},
        {"TTESSALIN_Config_Get_SupportsWhite", {str("nowhere")}, num(0)},
        {"TTESSALIN_Config_Get_SupportsDoubleStrike", {str("nowhere")}, num(0)},
        {"TTESSALIN_Config_Get_OutputType", {str("Tiff Proof")}, str("Tiff (Screened)")},
        {"TTESSALIN_Config_Get_OutputType", {str("nowhere")}, num(-1)},
        {"TTESSALIN_Config_Get_ProoferProfile", {str("Proof RTL")}, str("My Profile 1.icc")},
        {"TTESSALIN_Config_Get_OutputSpace", {str("Proof RTL")}, num(0)},
        {"TTESSALIN_Config_Get_OutputSpace", {str("nowhere")}, num(-1)},
        {"TTESSALIN_Config_Get_OutputFilePath", {str("nowhere")}, num(-1)},
        {"TTESSALIN_Config_Is_Sheet_Fed", {str("nowhere")}, num(-1)},
        {"TTESSALIN_Config_Is_Windows_Printer", {str("Printer Proof")}, num(1)},
        {"TTESSALIN_Config_Is_Windows_Printer", {str("Proof RTL")}, num(0)},
        {"TTESSALIN_Config_Is_Windows_Printer", {str("nowhere")}, num(0)},
        {"TTESSALIN_Config_Get_Number_Of_Output_Colors", {str("Tiff Proof")}, num(3)},
        {"TTESSALIN_Config_Get_NameAndGroupOfInks", {str("Tiff Proof")},
         arr({arr({str("Process"), str("Designer"), str("Process")}), arr({str("Cyan"), str("Orange"), str("Black")})})},
        {"TTESSALIN_Config_Get_NameAndGroupOfInks", {str("nowhere")}, num(-1)},
        {"TTESSALIN_Config_Get_Refinement", {str("nowhere")}, Value::nil()},
        {"TTESSALIN_Config_Get_InkLimit", {str("Proof RTL")}, str("Limit: 300%")},
        {"TTESSALIN_Config_Get_InkLimit", {str("nowhere")}, Value::nil()},
        {"TTESSALIN_Config_Get_CmsID", {str("Tiff Proof")}, num(4)},
        {"TTESSALIN_Config_Get_CmsID", {str("nowhere")}, num(-1)},
        {"TTESSALIN_Config_Get_HPINDIGO_Screen", {str("nowhere")}, num(-1)},
        {"TTESSALIN_Config_Get_HPINDIGO_JobLUT", {str("nowhere")}, num(-1)},
        {"TTESSALIN_Config_Get_FTP_ServerName", {str("nowhere")}, num(-1)},
        {"TTESSALIN_Config_Get_VynQlfFile", {str("Server Proof")}, str("")},
        {"TTESSALIN_Config_Get_VynQlfFile", {str("nowhere")}, str("")},
        {"TTESSALIN_Config_Get_VynProoferType", {str("nowhere")}, Value::nil()},
        {"TTESSALIN_Config_Get_VynRotationMode", {str("nowhere")}, Value::nil()},
        {"TTESSALIN_Config_Get_Device_Dimensions", {str("nowhere")}, num(-1)},
        {"TTESSALIN_Config_Get_Output_Specs", {str("nowhere")}, num(-1)},
    };
    // clang-format on
    for (const Case& c : cases)
        EXPECT_EQ(call(c.builtin, c.args), c.expected)
            << c.builtin << "(" << (c.args.empty() ? Value() : c.args[0]) << ")";
}

TEST_F(ConfigBuiltins, OutputSpecsAreFourteenElementsEndingInNil)
{
    init();
    Value specs = call("TTESSALIN_Config_Get_Output_Specs", {str("Tiff Proof")});
    ASSERT_EQ(specs.kind, Value::Array) << specs;
    ASSERT_EQ(specs.items.size(), 14u);
    EXPECT_EQ(specs.items[0], str("Tiff (Screened)"));
    EXPECT_EQ(specs.items[1], str("FILE")) << "the destination as the library names it";
    EXPECT_EQ(specs.items[5], flt(1270.0));
    EXPECT_EQ(specs.items[6].kind, Value::Int);
    EXPECT_EQ(specs.items[7], str("LZW"));
    EXPECT_EQ(specs.items[8].kind, Value::Int);
    for (int k : {1, 2, 3, 4, 7, 9, 10, 11, 12})
        EXPECT_EQ(specs.items[size_t(k)].kind, Value::String) << k;
    EXPECT_EQ(specs.items[13], Value::nil());
}

TEST_F(ConfigBuiltins, DeviceDimensionsComeAsFlagNameHeightWidthUnit)
{
    init();
    Value d = call("TTESSALIN_Config_Get_Device_Dimensions", {str("Proof RTL")});
    ASSERT_EQ(d.kind, Value::Array) << d;
    ASSERT_EQ(d.items.size(), 5u);
    EXPECT_EQ(d.items[0].kind, Value::Int);
    EXPECT_EQ(d.items[1], str("A4"));
    EXPECT_EQ(d.items[2], flt(297.0)) << "height before width";
    EXPECT_EQ(d.items[3], flt(210.0));
    EXPECT_EQ(d.items[4].kind, Value::Int);
}

TEST_F(ConfigBuiltins, InitialisationAndEndAnswerNilOnSuccessAndTheirCodeOnFailure)
{
    ::unsetenv("ZQ_DATA_TESSALIN");
    Value failed = call("TTESSALIN_Config_Init_Flavour", {num(0), num(0)});
    ASSERT_EQ(failed.kind, Value::Int) << failed;
    EXPECT_NE(failed.i, 0);
    ::setenv("ZQ_DATA_TESSALIN", dir.c_str(), 1);
    init();
    EXPECT_EQ(call("TTESSALIN_Config_Get_Names_Of_ConfigFile", {}).items.size(), 6u);
    EXPECT_EQ(call("TTESSALIN_Config_End", {}), Value::nil());
    EXPECT_EQ(call("TTESSALIN_Config_Get_Names", {}), num(-1)) << "no list once ended";
    EXPECT_EQ(call("TTESSALIN_Config_Get_Names_Of_ConfigFile", {}), num(-1));
}

TEST_F(ConfigBuiltins, UncheckedVariadicRowsRefuseMissingOrMistypedArguments)
{
    init();
    struct Case
    {
        const char* builtin;
        std::vector<Value> args;
    };
    // clang-format off
    const Case cases[] = {
        {"TTESSALIN_Config_Set_Device_Dimensions", {str("Proof RTL"), num(0), str("A4"), flt(210.0)}},
        {"TTESSALIN_Config_Set_Device_Dimensions", {num(1), num(0), str("A4"), flt(1), flt(2), num(3), num(0)}},
        {"TTESSALIN_Set_Configuration_Settings", {str("Proof RTL"), str("a")}},
        {"TTESSALIN_Set_Configuration_Settings",
         {str("Proof RTL"), str("a"), str("b"), str("c"), str("d"), str("e"), str("f"), str("g"), num(1), num(2)}},
        {"TTESSALIN_Config_Set_Screening_Params", {str("Tiff Proof"), num(1), num(15)}},
        {"TTESSALIN_Config_Set_Screening_Params",
         {str("Tiff Proof"), num(1), flt(15.0), flt(150.0), str("Round"), str("x.dgc")}},
    };
    // clang-format on
    for (const Case& c : cases) {
        Value r;
        std::string out = printed([&] { r = call(c.builtin, c.args); });
        EXPECT_EQ(r, num(0)) << c.builtin;
        EXPECT_EQ(out,
                  std::string("Bltin '") + c.builtin + "' has been called with invalid number/type of arguments.\n");
    }
    EXPECT_EQ(call("TTESSALIN_Config_Get_Resolution", {str("Proof RTL")}), flt(600.0)) << "nothing changed";
}

TEST_F(ConfigBuiltins, AttributeListIsFlatNameValuePairsOrNilWithItsMessage)
{
    init();
    // The fixture's list file names two rows for the screened TIFF type.
    EXPECT_EQ(call("TTESSALIN_Get_List_Of_Attributes", {str("Tiff Proof")}),
              arr({str("Packing:"), str("LZW"), str("Name:"), str("Tiff Proof")}));
    Value none;
    std::string out = printed([&] { none = call("TTESSALIN_Get_List_Of_Attributes", {str("nowhere")}); });
    EXPECT_EQ(none, Value::nil());
    EXPECT_EQ(out, "Error while getting the number of attributes for configuration nowhere\n");
    out = printed([&] { none = call("TTESSALIN_Get_List_Of_Attributes", {str("Proof RTL")}); });
    EXPECT_EQ(none, Value::nil()) << "no rows listed for its type";
    EXPECT_EQ(out, "Error while getting the number of attributes for configuration Proof RTL\n");
}

TEST_F(ConfigBuiltins, HostScriptReadsChangesAndWritesAConfiguration)
{
    init();
    // What a host script does: create a proofer configuration, set it up,
    // read it back, write the file, and find it again after a new start.
    EXPECT_EQ(call("TTESSALIN_Create_Config", {str("Script Proof")}), num(0));
    EXPECT_EQ(call("TTESSALIN_Set_Configuration_Settings",
                   {str("Script Proof"), str("Tiff (Unscreened)"), str("File"), str("/out/script"),
                    str("Not Specified"), str(""), flt(720.0), str("LZW"), num(0), num(0)}),
              num(0));
    EXPECT_EQ(call("TTESSALIN_Config_Set_OutputFilePath", {str("Script Proof"), str("/out/elsewhere")}), num(0));
    EXPECT_EQ(call("TTESSALIN_Config_Set_ProoferProfile", {str("Script Proof"), str("Proofer 7.icc")}), num(0));
    EXPECT_EQ(call("TTESSALIN_Config_Set_OutputSpace", {str("Script Proof"), num(0)}), num(0));
    EXPECT_EQ(call("TTESSALIN_Config_Set_InkLimit", {str("Script Proof"), str("Limit: 280%")}), num(0));
    EXPECT_EQ(call("TTESSALIN_Config_Set_CmsID", {str("Script Proof"), num(4)}), num(0));
    EXPECT_EQ(call("TTESSALIN_Config_Add_Color", {str("Script Proof"), str("Cyan"), str("Process")}), num(0));
    EXPECT_EQ(call("TTESSALIN_Config_Set_Refinement", {str("Script Proof"), str("Refined 2")}), num(0));
    EXPECT_EQ(call("TTESSALIN_Config_Get_Refinement", {str("Script Proof")}), str("Refined 2"));
    EXPECT_EQ(call("TTESSALIN_Config_Set_Output_Specs", {str("Script Proof")}), num(0));
    // The angle is a whole number, the ruling a float: the written colour
    // line shows both where they belong.
    EXPECT_EQ(call("TTESSALIN_Config_Set_Screening_Params",
                   {str("Tiff Proof"), num(0), num(45), flt(133.0), str("Ellipse"), str("x.dgc")}),
              num(0));
    EXPECT_EQ(call("TTESSALIN_Config_Set_Changed_Flag", {num(1)}), Value::nil());
    EXPECT_EQ(call("TTESSALIN_Write_Configs_To_File", {}), num(0));

    const std::string file = slurp(dir / "VEXAConfig.cfg");
    EXPECT_NE(file.find("[Script Proof]"), std::string::npos) << file;
    EXPECT_NE(file.find("/out/elsewhere"), std::string::npos) << file;
    EXPECT_NE(file.find("ColorInfo1 = Cyan,Process,133,Ellipse,45,x.dgc"), std::string::npos) << file;

    EXPECT_EQ(call("TTESSALIN_Config_End", {}), Value::nil());
    init();
    Value names = call("TTESSALIN_Config_Get_Names_Of_ConfigFile", {});
    ASSERT_EQ(names.kind, Value::Array);
    EXPECT_EQ(names.items.size(), 7u);
    EXPECT_EQ(names.items.back(), str("Script Proof"));
    EXPECT_EQ(call("TTESSALIN_Config_Get_OutputType", {str("Script Proof")}), str("Tiff (Unscreened)"));
    EXPECT_EQ(call("TTESSALIN_Config_Get_OutputFilePath", {str("Script Proof")}), str("/out/elsewhere"));
    EXPECT_EQ(call("TTESSALIN_Config_Get_ProoferProfile", {str("Script Proof")}), str("Proofer 7.icc"));
    EXPECT_EQ(call("TTESSALIN_Config_Get_InkLimit", {str("Script Proof")}), str("Limit: 280%"));
    EXPECT_EQ(call("TTESSALIN_Config_Get_CmsID", {str("Script Proof")}), num(4));
    EXPECT_EQ(call("TTESSALIN_Config_Get_Resolution", {str("Script Proof")}), flt(720.0));

    EXPECT_EQ(call("TTESSALIN_Delet_Config", {str("Script Proof")}), num(0));
    EXPECT_EQ(call("TTESSALIN_Config_Get_OutputType", {str("Script Proof")}), num(-1));
    EXPECT_EQ(call("TTESSALIN_Config_Get_Names_Of_ConfigFile", {}), arr(kFileNames));
}
