// The accessor exports on local configurations: setters that round-trip
// through the configuration file, which setters mark a configuration
// changed, and the values each Part pins (extensions, duplex and the
// DEVMODE fields, dimensions, resolutions, PDF and PPD options, screening,
// inks, paths, paper), with bounded text outputs.
#include "ttessalinconfig/ConfigLibrary.h"
#include "ttessalinconfig/tests/TestSupport.h"

#include "Imported/CommonDefsShared/LogicalNames.h"

#include <array>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <string>
#include <vector>

using namespace ttc;
using namespace ttctest;

namespace {

class LocalAccessors : public ConfigTest
{
protected:
    void SetUp() override
    {
        ConfigTest::SetUp();
        spit(dir / "VEXAConfig.cfg", "#RDB 1\n[_internal_]\nNumber of configs = 1\n[Proof1]\nConfigName = Proof1\n"
                                     "OutputType = RTL file\n");
    }
    void TearDown() override
    {
        while (state().initCount > 0)
            TTESSALIN_Config_End();
        ConfigTest::TearDown();
    }
    void init() { ASSERT_EQ(TTESSALIN_Config_Init_NoConnect(), 0); }
    void reopen()
    {
        ASSERT_EQ(TTESSALIN_Config_End(), 0);
        init();
    }
    static bool changed() { return state().list->Is_Changed(); }
    static std::string getText(int (*f)(const char*, char*), const char* name = "Proof1")
    {
        char buffer[TTESSALIN_TEXT_SIZE] = {};
        EXPECT_EQ(f(name, buffer), 0);
        return buffer;
    }
    // Stdout of a call, which must not be lost between tests.
    template <class F>
    static std::string quietly(F&& f)
    {
        testing::internal::CaptureStdout();
        f();
        return testing::internal::GetCapturedStdout();
    }
};

std::string owned(char* text)
{
    std::unique_ptr<char, decltype(&std::free)> hold(text, &std::free);
    return text ? std::string(text) : std::string("<none>");
}

// A DEVMODE-like block with dmScale, dmCopies, dmColor and dmDuplex set.
std::vector<unsigned char> devMode(int scale, int copies, int color, int duplex, std::size_t size = 156)
{
    std::vector<unsigned char> b(size, 0);
    auto put16 = [&](std::size_t at, int v) {
        if (at + 1 < b.size()) {
            b[at] = static_cast<unsigned char>(v & 0xff);
            b[at + 1] = static_cast<unsigned char>((v >> 8) & 0xff);
        }
    };
    put16(52, scale);
    put16(54, copies);
    put16(60, color);
    put16(62, duplex);
    return b;
}

} // namespace

TEST_F(LocalAccessors, SettersRoundTripThroughTheConfigurationFile)
{
    init();
    struct Step
    {
        const char* what;
        std::function<int()> set;
        std::function<std::string()> get;
        const char* want;
    };
    // clang-format off
    const std::vector<Step> steps = {
        {"output settings", [] { return TTESSALIN_Config_Set_Output_Settings("Proof1", "Tiff (Screened)", "ftp", "/out", "Big Printer", "HP 5500", 720.0, "LZW", 1, 1); },
                            [] { return getText(TTESSALIN_Config_Get_OutputType) + "|" + getText(TTESSALIN_Config_Get_OutputTo) + "|" + getText(TTESSALIN_Config_Get_OutputFilePath) + "|" + getText(TTESSALIN_Config_Get_Compression); },
                            "Tiff (Screened)|FTP|/out|LZW"},
        {"cms id",          [] { return TTESSALIN_Config_Set_CmsID("proof1", 5); },
                            [] { int v = 0; TTESSALIN_Config_Get_CmsID("Proof1", &v); return std::to_string(v); }, "5"},
        {"encoding",        [] { return TTESSALIN_Config_Set_Encoding("Proof1", "ASCII85"); },
                            [] { return getText(TTESSALIN_Config_Get_Encoding); }, "ASCII85"},
        {"ink limit",       [] { return TTESSALIN_Config_Set_InkLimit("Proof1", "Limit 320"); },
                            [] { return getText(TTESSALIN_Config_Get_InkLimit); }, "Limit 320"},
        {"monochrome",      [] { return TTESSALIN_Config_Set_Monochrome("Proof1", 1); },
                            [] { int v = 0; TTESSALIN_Config_Get_Monochrome("Proof1", &v); return std::to_string(v); }, "1"},
        {"split page",      [] { return TTESSALIN_Config_Set_SplitPage("Proof1", 0); },
                            [] { int v = 9; TTESSALIN_Config_Get_SplitPage("Proof1", &v); return std::to_string(v); }, "0"},
        {"dimlight",        [] { return TTESSALIN_Config_Set_Dimlight("Proof1", 1); },
                            [] { int v = 0; TTESSALIN_Config_Get_Dimlight("Proof1", &v); return std::to_string(v); }, "1"},
        {"output space",    [] { return TTESSALIN_Config_Set_OutputSpace("Proof1", 4); },
                            [] { int v = 0; TTESSALIN_Config_Get_OutputSpace("Proof1", &v); return std::to_string(v); }, "4"},
        {"duplex",          [] { return TTESSALIN_Config_Set_Duplex("Proof1", 1, 1); },
                            [] { char d = 0; int m = 0; TTESSALIN_Config_Get_Duplex("Proof1", &d, &m); return std::to_string(d) + "," + std::to_string(m); }, "1,1"},
        {"ftp",             [] { return TTESSALIN_Config_Set_FTP_Settings("Proof1", "ftp.example", "/in", "proofer", "s3cret"); },
                            [] { return getText(TTESSALIN_Config_Get_FTP_ServerName) + "|" + getText(TTESSALIN_Config_Get_FTP_Path) + "|" + getText(TTESSALIN_Config_Get_FTP_Login) + "|" + getText(TTESSALIN_Config_Get_FTP_Password); },
                            "ftp.example|/in|proofer|s3cret"},
        {"proofer profile", [] { return TTESSALIN_Config_Set_ProoferProfile("Proof1", "Proofer.icc"); },
                            [] { return getText(TTESSALIN_Config_Get_ProoferProfile); }, "Proofer.icc"},
        {"refinement",      [] { return TTESSALIN_Config_Set_Refinement("Proof1", "Refined A"); },
                            [] { return getText(TTESSALIN_Config_Get_Refinement); }, "Refined A"},
        {"rtl type",        [] { return TTESSALIN_Config_Set_RTLProoferType("Proof1", "MUTOH"); },
                            [] { return getText(TTESSALIN_Config_Get_RTLProoferType); }, "MUTOH"},
        {"colour",          [] { return TTESSALIN_Config_Add_Color("Proof1", "Cyan", "Process"); },
                            [] { int v = 0; TTESSALIN_Config_Get_NumberOfInks("Proof1", &v); return std::to_string(v); }, "1"},
        {"screening dgc",   [] { return TTESSALIN_Config_Set_Screening_DGC("Proof1", 0, "Gain12.dgc"); },
                            [] { char t[TTESSALIN_TEXT_SIZE] = {}; TTESSALIN_Config_Get_Screening_DGC("Proof1", 0, t); return std::string(t); }, "Gain12.dgc"},
        {"resolution",      [] { return TTESSALIN_Config_Set_Resolution("Proof1", 1440.0); },
                            [] { double v = 0; TTESSALIN_Config_Get_Resolution("Proof1", &v); return std::to_string(static_cast<int>(v)); }, "1440"},
        {"device dims",     [] { return TTESSALIN_Config_Set_Device_Dimensions("Proof1", 1, "", 297.0, 210.0, 0, 1); },
                            [] { double w = 0, h = 0; TTESSALIN_Config_Get_Device_Dimensions_Width("Proof1", &w); TTESSALIN_Config_Get_Device_Dimensions_Height("Proof1", &h); return std::to_string(static_cast<int>(w)) + "x" + std::to_string(static_cast<int>(h)); }, "210x297"},
        {"paper tray",      [] { return TTESSALIN_Config_Set_Papertray("Proof1", "Tray 2"); },
                            [] { char* t = nullptr; TTESSALIN_Config_Get_Papertray("Proof1", &t); return owned(t); }, "Tray 2"},
        {"proofer name",    [] { return TTESSALIN_Config_Set_ProoferName("Proof1", "Proofer 9"); },
                            [] { return getText(TTESSALIN_Config_Get_ProoferName); }, "Proofer 9"},
    };
    // clang-format on
    for (const Step& s : steps)
        EXPECT_EQ(quietly([&] { EXPECT_EQ(s.set(), 0) << s.what; }), "") << s.what;
    for (const Step& s : steps)
        EXPECT_EQ(s.get(), s.want) << s.what << " in memory";
    reopen();
    for (const Step& s : steps)
        EXPECT_EQ(s.get(), s.want) << s.what << " after the file was written and read";
    // The password is in the file, but not in clear.
    EXPECT_EQ(slurp(dir / "VEXAConfig.cfg").find("s3cret"), std::string::npos);
}

TEST_F(LocalAccessors, OnlySomeSettersMarkTheConfigurationChanged)
{
    struct Case
    {
        const char* what;
        std::function<int()> set;
        bool marks;
    };
    const std::uint8_t block[64] = {};
    const char* pairs[] = {"PageSize", "A4"};
    // clang-format off
    const std::vector<Case> cases = {
        {"centre page",     [] { return TTESSALIN_Config_Set_Center_Page("Proof1", 1); },                     false},
        {"resolution",      [] { return TTESSALIN_Config_Set_Resolution("Proof1", 300.0); },                  false},
        {"device dims",     [] { return TTESSALIN_Config_Set_Device_Dimensions("Proof1", 0, "A4", 1, 1, 0, 0); }, false},
        {"paper supply",    [] { return TTESSALIN_Config_Set_Paper_Supply("Proof1", 0); },                    false},
        {"paper tray",      [] { return TTESSALIN_Config_Set_Papertray("Proof1", "T"); },                     false},
        {"driver name",     [] { return TTESSALIN_Config_Set_DriverName("Proof1", "Driver"); },               false},
        {"driver settings", [&] { return TTESSALIN_Config_Set_Driver_Settings("Proof1", 64, block); },        false},
        {"driver version",  [] { return TTESSALIN_Config_Set_Driver_Version("Proof1", 3); },                  false},
        {"ppd file",        [] { return TTESSALIN_Config_Set_PPDFileSpec("Proof1", "/ppd/x.ppd"); },          false},
        {"ppd settings",    [&] { return TTESSALIN_Config_Set_PPDSettings("Proof1", 1, pairs); },             false},
        {"screening",       [] { return TTESSALIN_Config_Set_Screening_Params("Proof1", 0, 150, 45, "Round", ""); }, false},
        {"duplex",          [] { return TTESSALIN_Config_Set_Duplex("Proof1", 1, 0); },                       true},
        {"cms id",          [] { return TTESSALIN_Config_Set_CmsID("Proof1", 2); },                           true},
        {"tiff preview",    [] { return TTESSALIN_Config_Set_Tiff_Preview("Proof1", 1); },                    true},
        {"screening dgc",   [] { return TTESSALIN_Config_Set_Screening_DGC("Proof1", 0, ""); },               true},
        {"pdf version",     [] { return TTESSALIN_Config_Set_PDFVersion("Proof1", "1.4"); },                  true},
        {"pdf options",     [] { return TTESSALIN_Config_Set_PDFSpecificOptions("Proof1", 0, "", 0, "", 1, 1); }, true},
        {"vyn rip+print",   [] { return TTESSALIN_Config_Set_VynRipAndPrint("Proof1", 1); },                  true},
        {"vyn options",     [] { return TTESSALIN_Config_Set_VynSpecificOptions("Proof1", "M", "P", "H", "I", "Me", "Q"); }, true},
        {"indigo m1",       [] { return TTESSALIN_Config_Set_HPINDIGO_M1Option("Proof1", 1); },               true},
        {"indigo screen",   [] { return TTESSALIN_Config_Set_HPINDIGO_Screen("Proof1", "S"); },               true},
        {"output space",    [] { return TTESSALIN_Config_Set_OutputSpace("Proof1", 1); },                     true},
    };
    // clang-format on
    for (const Case& c : cases) {
        init();
        TTESSALIN_Config_Add_Color("Proof1", "Cyan", "Process");
        ASSERT_FALSE(changed()) << c.what;
        quietly([&] { EXPECT_EQ(c.set(), 0) << c.what; });
        EXPECT_EQ(changed(), c.marks) << c.what;
        state().list->configs.front().changed = 0;
        TTESSALIN_Config_End();
    }
}

TEST_F(LocalAccessors, ExtensionFollowsTheOutputType)
{
    init();
    // clang-format off
    const std::vector<std::pair<const char*, const char*>> table = {
        {"RTL file", "rtl"}, {"Tiff (Screened)", "tif"}, {"tiff (unscreened)", "tif"}, {"HP Indigo", "tif"},
        {"PS (Screened)", "ps"}, {"PS (Unscreened)", "ps"}, {"PCL file", "pcl"}, {"Windows Printer", "prn"},
        {"PDF (Screened)", "pdf"}, {"PDF (Unscreened)", "pdf"}, {"E Printer", "rpf"}, {"LUMISTRAND output", "rtl"},
        {"Something else", ""}, {"", "?"},
    };
    // clang-format on
    for (const auto& [type, extension] : table) {
        state().list->configs.front().outputType = std::string(type);
        char buffer[16] = "?";
        EXPECT_EQ(TTESSALIN_Config_Get_Outputfile_Extention("proof1", buffer), 0) << type;
        EXPECT_STREQ(buffer, extension) << type;
    }
    state().list->configs.front().outputType = std::string("LUMISTRAND output");
    ASSERT_EQ(TTESSALIN_Config_Set_Tiff_Preview("Proof1", 1), 0);
    EXPECT_EQ(getText(TTESSALIN_Config_Get_Outputfile_Extention), "tif");
}

TEST_F(LocalAccessors, WindowsPrinterAnswersFromItsDriverSettings)
{
    init();
    state().list->configs.front().outputType = std::string("Windows Printer");
    struct Case
    {
        int dmDuplex;
        int duplex, mode;
    };
    for (const Case& c : {Case{1, 0, 0}, Case{2, 1, 1}, Case{3, 1, 0}, Case{7, 1, 1}}) {
        const auto block = devMode(80, 3, 1, c.dmDuplex);
        ASSERT_EQ(TTESSALIN_Config_Set_Driver_Settings("Proof1", static_cast<int>(block.size()), block.data()), 0);
        char duplex = 9;
        int mode = 9;
        ASSERT_EQ(TTESSALIN_Config_Get_Duplex("Proof1", &duplex, &mode), 0);
        EXPECT_EQ(duplex, c.duplex) << c.dmDuplex;
        EXPECT_EQ(mode, c.mode) << c.dmDuplex;
    }
    EXPECT_EQ(TTESSALIN_Get_Copies_From_Driver_Settings("Proof1"), 3);
    EXPECT_EQ(TTESSALIN_Get_Greyscale_From_Driver_Settings("Proof1"), 1);
    EXPECT_DOUBLE_EQ(TTESSALIN_Get_Scale_From_Driver_Settings("Proof1"), 80.0);
    const auto colour = devMode(100, 1, 2, 1);
    ASSERT_EQ(TTESSALIN_Config_Set_Driver_Settings("Proof1", static_cast<int>(colour.size()), colour.data()), 0);
    EXPECT_EQ(TTESSALIN_Get_Greyscale_From_Driver_Settings("Proof1"), 0);

    // A block too short for the duplex field is refused, not read beyond.
    const auto shortBlock = devMode(100, 2, 1, 3, 40);
    ASSERT_EQ(TTESSALIN_Config_Set_Driver_Settings("Proof1", 40, shortBlock.data()), 0);
    char duplex = 9;
    int mode = 9;
    quietly([&] { EXPECT_EQ(TTESSALIN_Config_Get_Duplex("Proof1", &duplex, &mode), -12); });
    EXPECT_EQ(duplex, 9);
    quietly([&] { EXPECT_EQ(TTESSALIN_Get_Copies_From_Driver_Settings("Proof1"), -10); });
    quietly([&] { EXPECT_DOUBLE_EQ(TTESSALIN_Get_Scale_From_Driver_Settings("Proof1"), -12.0); });

    // Count 0 keeps the former settings.
    quietly([&] { EXPECT_EQ(TTESSALIN_Config_Set_Driver_Settings("Proof1", 0, shortBlock.data()), -12); });
    void* settings = nullptr;
    int count = 0;
    ASSERT_EQ(TTESSALIN_Config_Get_Driver_Settings("Proof1", &settings, &count), 0);
    EXPECT_EQ(count, 40);
    std::free(settings);

    // A one-character driver name is refused by both getters.
    ASSERT_EQ(TTESSALIN_Config_Set_DriverName("Proof1", "X"), 0);
    int length = 0;
    quietly([&] { EXPECT_EQ(TTESSALIN_Config_Get_DriverName_Length("Proof1", &length), -12); });
    EXPECT_EQ(length, 1);
    char* name = nullptr;
    quietly([&] { EXPECT_EQ(TTESSALIN_Config_Get_DriverName("Proof1", &name), -12); });
    EXPECT_EQ(name, nullptr);
    ASSERT_EQ(TTESSALIN_Config_Set_DriverName("Proof1", "Proof Driver"), 0);
    ASSERT_EQ(TTESSALIN_Config_Get_DriverName("Proof1", &name), 0);
    EXPECT_EQ(owned(name), "Proof Driver");

    // Other output types answer from their own two fields.
    state().list->configs.front().outputType = std::string("Tiff (Screened)");
    ASSERT_EQ(TTESSALIN_Config_Set_Duplex("Proof1", 1, 1), 0);
    ASSERT_EQ(TTESSALIN_Config_Get_Duplex("Proof1", &duplex, &mode), 0);
    EXPECT_EQ(duplex, 1);
    EXPECT_EQ(mode, 1);
    const std::string out = quietly([] { EXPECT_EQ(TTESSALIN_Get_Copies_From_Driver_Settings("Proof1"), -10); });
    EXPECT_EQ(out, "Configuration Proof1 is not a windows printer configuration\n");
}

TEST_F(LocalAccessors, RecordWithoutDriverSettingsHandsOutABufferAndRefuses)
{
    init();
    void* settings = nullptr;
    int count = 7;
    quietly([&] { EXPECT_EQ(TTESSALIN_Config_Get_Driver_Settings("Proof1", &settings, &count), -12); });
    EXPECT_EQ(count, 0);
    EXPECT_NE(settings, nullptr);
    std::free(settings);
}

TEST_F(LocalAccessors, DeviceDimensionsAreGivenInMillimetres)
{
    init();
    ASSERT_EQ(TTESSALIN_Config_Set_Device_Dimensions("Proof1", 0, "Letter", 11.0, 8.5, 2, 0), 0);
    int standard = -1, unit = -1;
    char* format = nullptr;
    double width = 0, height = 0;
    ASSERT_EQ(TTESSALIN_Config_Get_Device_Dimensions("Proof1", &standard, &format, &width, &height, &unit), 0);
    EXPECT_EQ(standard, 1);
    EXPECT_EQ(owned(format), "Letter");
    EXPECT_DOUBLE_EQ(width, 215.9);
    EXPECT_DOUBLE_EQ(height, 279.4);
    EXPECT_EQ(unit, 2);
    // An unknown unit and an empty format leave the size and format alone.
    ASSERT_EQ(TTESSALIN_Config_Set_Device_Dimensions("Proof1", 1, "", 1.0, 1.0, 3, 1), 0);
    ASSERT_EQ(TTESSALIN_Config_Get_Device_Dimensions("Proof1", &standard, &format, &width, &height, &unit), 0);
    EXPECT_EQ(standard, 0);
    EXPECT_EQ(owned(format), "Letter");
    EXPECT_DOUBLE_EQ(width, 215.9);
    int supply = -1;
    ASSERT_EQ(TTESSALIN_Config_Get_Paper_Supply("Proof1", &supply), 0);
    EXPECT_EQ(supply, 0); // roll fed
    // The paper size is given as stored.
    int custom = -1;
    ASSERT_EQ(TTESSALIN_Config_Get_Paper_Size("Proof1", &custom, &format, &height, &width, &unit), 0);
    EXPECT_EQ(custom, 1);
    EXPECT_EQ(format, nullptr);
    EXPECT_DOUBLE_EQ(width, 8.5);
    EXPECT_EQ(TTESSALIN_Config_Set_Paper_Supply("Proof1", 5), 0);
    ASSERT_EQ(TTESSALIN_Config_Get_Paper_Supply("Proof1", &supply), 0);
    EXPECT_EQ(supply, 0);
}

TEST_F(LocalAccessors, PapertrayRefusesAnEmptyTrayBeforeInitialisation)
{
    EXPECT_EQ(TTESSALIN_Config_Set_Papertray("Proof1", ""), -10);
    EXPECT_EQ(TTESSALIN_Config_Set_Papertray("Proof1", nullptr), -10);
    EXPECT_EQ(TTESSALIN_Config_Set_Papertray("Proof1", "T1"), -7);
}

TEST_F(LocalAccessors, ResolutionsAreDistinctAndTheListIsBounded)
{
    init();
    int count = -1;
    char list[TTESSALIN_RESOLUTIONS_SIZE];
    std::memset(list, 'x', sizeof list);
    TTESSALIN_Create_Config("Second");
    TTESSALIN_Create_Config("Third");
    TTESSALIN_Config_Set_Resolution("Second", 720.0);
    ASSERT_EQ(TTESSALIN_Config_Get_All_Resolutions(&count, list), 0);
    EXPECT_EQ(count, 2);
    EXPECT_STREQ(list, "600|720");

    // 200 distinct values need more room than the list has.
    for (int i = 0; i < 200; ++i) {
        const std::string name = "Many" + std::to_string(i);
        TTESSALIN_Create_Config(name.c_str());
        TTESSALIN_Config_Set_Resolution(name.c_str(), 1000.123456789 + i);
    }
    std::vector<char> guarded(TTESSALIN_RESOLUTIONS_SIZE + 16, 'x');
    ASSERT_EQ(TTESSALIN_Config_Get_All_Resolutions(&count, guarded.data()), 0);
    const std::string text(guarded.data());
    EXPECT_LT(text.size(), static_cast<std::size_t>(TTESSALIN_RESOLUTIONS_SIZE));
    EXPECT_EQ(guarded[TTESSALIN_RESOLUTIONS_SIZE], 'x');
    EXPECT_GT(count, 2);
    EXPECT_LT(count, 202);
    EXPECT_EQ(static_cast<int>(std::count(text.begin(), text.end(), '|')), count - 1);
}

TEST_F(LocalAccessors, TextOutputsAreCutToTheirCapacityAndTerminated)
{
    init();
    const std::string longName(400, 'n');
    ASSERT_EQ(TTESSALIN_Config_Set_ProoferName("Proof1", longName.c_str()), 0);
    std::vector<char> proofer(TTESSALIN_SHORT_TEXT_SIZE + 8, 'x');
    ASSERT_EQ(TTESSALIN_Config_Get_ProoferName("Proof1", proofer.data()), 0);
    EXPECT_EQ(std::string(proofer.data()), std::string(TTESSALIN_SHORT_TEXT_SIZE - 1, 'n'));
    EXPECT_EQ(proofer[TTESSALIN_SHORT_TEXT_SIZE], 'x');

    const std::string longRefinement(900, 'r');
    ASSERT_EQ(TTESSALIN_Config_Set_Refinement("Proof1", longRefinement.c_str()), 0);
    std::vector<char> refinement(TTESSALIN_TEXT_SIZE + 8, 'x');
    ASSERT_EQ(TTESSALIN_Config_Get_Refinement("Proof1", refinement.data()), 0);
    EXPECT_EQ(std::string(refinement.data()).size(), static_cast<std::size_t>(TTESSALIN_TEXT_SIZE - 1));
    EXPECT_EQ(refinement[TTESSALIN_TEXT_SIZE], 'x');
}

TEST_F(LocalAccessors, PdfOptionsOnlyForPdfOutputTypes)
{
    int open = 9, permission = 9, printing = 9, change = 9;
    char openPassword[TTESSALIN_TEXT_SIZE] = "?", permissionPassword[TTESSALIN_TEXT_SIZE] = "?";
    EXPECT_EQ(TTESSALIN_Config_Get_PDFSpecificOptions("Proof1", &open, openPassword, &permission, permissionPassword,
                                                      &printing, &change),
              -7);
    EXPECT_EQ(open, 0);
    EXPECT_STREQ(openPassword, "");
    init();
    ASSERT_EQ(TTESSALIN_Config_Set_PDFSpecificOptions("Proof1", 1, "open-pw", 0, nullptr, 1, 0), 0);
    ASSERT_EQ(TTESSALIN_Config_Set_PDFVersion("Proof1", "1.6"), 0);
    for (const char* type : {"PDF (Screened)", "pdf (screened)", "Tiff (Screened)"}) {
        state().list->configs.front().outputType = std::string(type);
        const bool pdf = std::strcmp(type, "PDF (Screened)") == 0;
        ASSERT_EQ(TTESSALIN_Config_Get_PDFSpecificOptions("Proof1", &open, openPassword, &permission,
                                                          permissionPassword, &printing, &change),
                  0);
        EXPECT_EQ(open, pdf ? 1 : 0) << type;
        EXPECT_STREQ(openPassword, pdf ? "open-pw" : "") << type;
        EXPECT_EQ(permission, 0) << type;
        EXPECT_STREQ(permissionPassword, "") << type;
        EXPECT_EQ(printing, pdf ? 1 : 0) << type;
        EXPECT_EQ(getText(TTESSALIN_Config_Get_PDFVersion), pdf ? "1.6" : "") << type;
    }
}

TEST_F(LocalAccessors, PpdSettingsAreNamedAfterTheFileAndCutToTheRowLength)
{
    init();
    ASSERT_EQ(TTESSALIN_Config_Set_PPDFileSpec("Proof1", "C:\\data\\printers\\proofer.ppd"), 0);
    const char* pairs[] = {"PageSize", "A4", "Resolution", "600dpi"};
    ASSERT_EQ(TTESSALIN_Config_Set_PPDSettings("Proof1", 2, pairs), 0);
    EXPECT_EQ(state().list->configs.front().ppdSettingsName, std::string("Proof1_proofer.ppd"));
    int count = 0;
    ASSERT_EQ(TTESSALIN_Config_Get_Nr_PPDSettingsKeys("Proof1", &count), 0);
    ASSERT_EQ(count, 2);
    std::array<std::array<char, 8>, 4> rows{};
    for (auto& r : rows)
        r.fill('x');
    std::array<char*, 4> list{rows[0].data(), rows[1].data(), rows[2].data(), rows[3].data()};
    ASSERT_EQ(TTESSALIN_Config_Get_PPDSettings("Proof1", list.data(), 8), 0);
    EXPECT_STREQ(list[0], "PageSiz");
    EXPECT_STREQ(list[1], "A4");
    EXPECT_EQ(rows[1][6], '\0'); // zero-filled after a shorter text
    EXPECT_STREQ(list[2], "Resolut");
    char spec[TTESSALIN_SHORT_TEXT_SIZE];
    ASSERT_EQ(TTESSALIN_Config_Get_PPDFileSpec("Proof1", spec), 0);
    EXPECT_STREQ(spec, "C:\\data\\printers\\proofer.ppd");
    EXPECT_EQ(quietly([] { EXPECT_EQ(TTESSALIN_Config_Set_PPDFileSpec("Proof1", ""), 0); }),
              "Error : new ppd filespec is an empty string\n");
    quietly([&] { EXPECT_EQ(TTESSALIN_Config_Get_PPDSettings("Proof1", nullptr, 8), -10); });
}

TEST_F(LocalAccessors, ScreeningOfEachColourAndItsBounds)
{
    init();
    for (const char* ink : {"Cyan", "Magenta", "Yellow", "Black"})
        ASSERT_EQ(TTESSALIN_Config_Add_Color("Proof1", ink, "Process"), 0);
    ASSERT_EQ(TTESSALIN_Config_Set_Screening_Params("Proof1", 3, 175.0, 45.0, "Ellipse", nullptr), 0);
    double angle = 0, lpi = 0;
    char dot[TTESSALIN_TEXT_SIZE] = {}, dgc[TTESSALIN_TEXT_SIZE] = {};
    ASSERT_EQ(TTESSALIN_Config_Get_Screening_Angle("Proof1", 3, &angle), 0);
    ASSERT_EQ(TTESSALIN_Config_Get_Screening_LinesPerInch("Proof1", 3, &lpi), 0);
    ASSERT_EQ(TTESSALIN_Config_Get_Screening_DotShape("Proof1", 3, dot), 0);
    ASSERT_EQ(TTESSALIN_Config_Get_Screening_DGC("Proof1", 3, dgc), 0);
    EXPECT_DOUBLE_EQ(angle, 45.0);
    EXPECT_DOUBLE_EQ(lpi, 175.0);
    EXPECT_STREQ(dot, "Ellipse");
    EXPECT_STREQ(dgc, "<None>");
    for (int outside : {4, -1}) {
        ASSERT_EQ(TTESSALIN_Config_Get_Screening_Angle("Proof1", outside, &angle), 0);
        ASSERT_EQ(TTESSALIN_Config_Get_Screening_LinesPerInch("Proof1", outside, &lpi), 0);
        ASSERT_EQ(TTESSALIN_Config_Get_Screening_DotShape("Proof1", outside, dot), 0);
        EXPECT_DOUBLE_EQ(angle, -1.0);
        EXPECT_DOUBLE_EQ(lpi, -1.0);
        EXPECT_STREQ(dot, "");
        // A colour outside the list is not touched.
        EXPECT_EQ(TTESSALIN_Config_Set_Screening_DGC("Proof1", outside, "x"), -10);
        EXPECT_EQ(TTESSALIN_Config_Set_Screening_Params("Proof1", outside, 1, 1, "d", "x"), -10);
    }
    EXPECT_FALSE(changed());
}

TEST_F(LocalAccessors, InksOfALocalConfigurationInColourOrder)
{
    init();
    int count = -1;
    char** names = nullptr;
    char** books = nullptr;
    ASSERT_EQ(TTESSALIN_Config_Get_NameAndGroupOfInks("Proof1", &count, &names, &books), 0);
    EXPECT_EQ(count, 0);
    freeInks(count, names, books);
    const char* inks[][2] = {{"Cyan", "Process"},  {"Magenta", "Process"}, {"Yellow", "Process"},
                             {"Black", "Process"}, {"Warm Red", "Spots"},  {"Reflex Blue", "Spots"}};
    for (const auto& ink : inks)
        ASSERT_EQ(TTESSALIN_Config_Add_Color("Proof1", ink[0], ink[1]), 0);
    ASSERT_EQ(TTESSALIN_Config_Get_NameAndGroupOfInks("Proof1", &count, &names, &books), 0);
    ASSERT_EQ(count, 6);
    for (int i = 0; i < count; ++i) {
        EXPECT_STREQ(names[i], inks[i][0]);
        EXPECT_STREQ(books[i], inks[i][1]);
    }
    freeInks(count, names, books);
}

TEST_F(LocalAccessors, PathOfTheOutputAndOfConfigurationsElsewhere)
{
    deflognam("TMP", "/tmp/fallback");
    init();
    ASSERT_EQ(TTESSALIN_Config_Set_Output_Settings("Proof1", "Tiff (Screened)", "device", "/out", "P", "T", 600.0,
                                                   "LZW", 0, 0),
              0);
    EXPECT_EQ(getText(TTESSALIN_Config_Get_OutputTo), "DEVICE");
    EXPECT_EQ(getText(TTESSALIN_Config_Get_OutputFilePath), "");
    EXPECT_EQ(getText(TTESSALIN_Config_Get_Path), lognamOr("ZQ_TESSALIN_TMP"));
    deflognam("ZQ_TESSALIN_TMP", "");
    EXPECT_EQ(getText(TTESSALIN_Config_Get_Path), "/tmp/fallback");
    // Without a proof-server name any other name is a proof folder of this computer.
    EXPECT_EQ(getText(TTESSALIN_Config_Get_Path, "No Such Workflow"), "\\\\TESTHOST\\ProofFolder");
    // Missing texts keep their fields; the other steps still run.
    quietly([] {
        EXPECT_EQ(TTESSALIN_Config_Set_Output_Settings("Proof1", nullptr, "FILE", nullptr, nullptr, nullptr, 300.0,
                                                       nullptr, 1, 1),
                  0);
    });
    EXPECT_EQ(getText(TTESSALIN_Config_Get_OutputType), "Tiff (Screened)");
    EXPECT_EQ(getText(TTESSALIN_Config_Get_Path), "/out");
    // A file configuration's stored path is taken as it stands; only an
    // empty answer falls back to TMP.
    deflognam("ZQ_TESSALIN_TMP", "/tmp/tessalin");
    ASSERT_EQ(TTESSALIN_Config_Set_OutputFilePath("Proof1", ""), 0);
    EXPECT_EQ(getText(TTESSALIN_Config_Get_Path), "/tmp/fallback");
    deflognam("TMP", nullptr);
}

TEST_F(LocalAccessors, ServerOptionsOfALocalConfigurationNeedExactlyEPrinter)
{
    init();
    ASSERT_EQ(TTESSALIN_Config_Set_VynMediaType("Proof1", "Glossy"), 0);
    ASSERT_EQ(TTESSALIN_Config_Set_VynLINTicket("Proof1", "Lin A"), 0);
    const std::string missing = quietly(
        [] { TTESSALIN_Config_Set_VynSpecificOptions("Proof1", "Maker", nullptr, "HT", "Ink", "Glossy", "q.qlf"); });
    EXPECT_EQ(missing, "Error in function Set_Proofer_Type\nRTL proofertype is not initialized\n");
    for (const char* type : {"E Printer", "e printer"}) {
        state().list->configs.front().outputType = std::string(type);
        const bool on = std::strcmp(type, "E Printer") == 0;
        EXPECT_EQ(getText(TTESSALIN_Config_Get_VynMediaType), on ? "Glossy" : "") << type;
        EXPECT_EQ(getText(TTESSALIN_Config_Get_VynLINTicket), on ? "Lin A" : "") << type;
        EXPECT_EQ(getText(TTESSALIN_Config_Get_VynRotationMode), on ? "0" : "minimal media consumption") << type;
        char m[TTESSALIN_TEXT_SIZE], p[TTESSALIN_TEXT_SIZE], h[TTESSALIN_TEXT_SIZE], i[TTESSALIN_TEXT_SIZE],
            me[TTESSALIN_TEXT_SIZE], q[TTESSALIN_TEXT_SIZE];
        ASSERT_EQ(TTESSALIN_Config_Get_VynSpecificOptions("Proof1", m, p, h, i, me, q), 0);
        EXPECT_STREQ(m, on ? "Maker" : "");
        EXPECT_STREQ(q, on ? "q.qlf" : "");
        EXPECT_STREQ(p, "");
    }
}

TEST_F(LocalAccessors, IndigoValuesNeedExactlyHpIndigo)
{
    init();
    ASSERT_EQ(TTESSALIN_Config_Set_HPINDIGO_Screen("Proof1", "Screen 175"), 0);
    ASSERT_EQ(TTESSALIN_Config_Set_HPINDIGO_M1Option("Proof1", 1), 0);
    EXPECT_EQ(quietly([] { TTESSALIN_Config_Set_HPINDIGO_Screen("Proof1", nullptr); }),
              "Error in function Set_Indigo_Screen\nThe IndigoScreen is not initialized \n");
    for (const char* type : {"HP Indigo", "HP INDIGO", "RTL file"}) {
        state().list->configs.front().outputType = std::string(type);
        const bool on = std::strcmp(type, "HP Indigo") == 0;
        EXPECT_EQ(getText(TTESSALIN_Config_Get_HPINDIGO_Screen), on ? "Screen 175" : "") << type;
        int m1 = 9;
        ASSERT_EQ(TTESSALIN_Config_Get_HPINDIGO_M1Option("Proof1", &m1), 0);
        EXPECT_EQ(m1, on ? 1 : 0) << type;
    }
    // FTP values answer whatever the output type.
    ASSERT_EQ(TTESSALIN_Config_Set_FTP_Settings("Proof1", "srv", "/up", nullptr, nullptr), 0);
    EXPECT_EQ(getText(TTESSALIN_Config_Get_FTP_ServerName), "srv");
    EXPECT_EQ(getText(TTESSALIN_Config_Get_FTP_Login), "");
    EXPECT_TRUE(changed());
}
