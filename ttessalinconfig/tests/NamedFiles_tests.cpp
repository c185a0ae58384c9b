// Every file the library reads by a name it is given or finds beside the
// configuration file: only a regular file (or a link to one) is read; a
// pipe, a folder or a device in its place is refused by name and why, at
// once, and the library goes on.
#include "ttessalinconfig/ConfigLibrary.h"
#include "ttessalinconfig/DriverSettings.h"
#include "ttessalinconfig/PpdSettings.h"
#include "ttessalinconfig/TConfigArray.h"
#include "ttessalinconfig/tests/TestSupport.h"

#include "Imported/RecordBaseShared/RecordBase.h"
#include "cmake/testmain/ZqNotFiles.h"

#include <fstream>
#include <functional>

using namespace ttc;
using namespace ttctest;

namespace {

// Drives several file readers through one table, so a single test body covers them alike. Each row
// can make a real file, read it back into one text and give the text expected when something other
// than a file lies there. The result code and the printed output share that text, so one
// comparison catches a wrong result, a wrong message or an unexpected line.
class NamedFiles : public ConfigTest
{
protected:
    // `read` takes no path: it has to look at `file` by itself, through a captured path or through
    // the configuration folder. `make` and `refused` get the path from the test, which passes
    // `file`.
    struct Reader
    {
        const char* what;
        fs::path file;                                       // where the reader looks
        std::function<void(const fs::path&)> make;           // a real file of its kind
        std::function<std::string()> read;                   // what it gave and printed
        std::function<std::string(const fs::path&)> refused; // what it prints for a file that is none
    };

    // Call this from a test body, since it builds on `dir` and `scratch`, which SetUp fills. The
    // lambdas copy the paths they need, because the locals here are gone by the time the test runs
    // them.
    std::vector<Reader> readers()
    {
        const fs::path side = dir / "VEXAConfigDrvset.drs";
        const fs::path ppdDatabase = dir / "VEXAConfigPPDSet.drs";
        const fs::path ppdFile = scratch / "proofer.ppd";
        return {
            {"the configuration file", dir / "VEXAConfig.cfg",
             [](const fs::path& at) {
                 spit(at, "#RDB 1\n[_internal_]\nNumber of configs = 1\nVersion Number = 7\nRip Flavour = 0\n"
                          "[Proof]\nConfigName = Proof\nOutputType = RTL file\nFileName = /out/rtl\n");
             },
             [] {
                 // Capturing starts before the list is built, because the constructor itself reads
                 // the file and prints any complaint.
                 testing::internal::CaptureStdout();
                 TConfig_Array list(0, nullptr, true);
                 const std::string out = testing::internal::GetCapturedStdout();
                 return "error " + std::to_string(list.error) + ", " + std::to_string(list.count) + " configurations\n"
                        + out;
             },
             [](const fs::path& at) {
                 // The path appears twice: once in the outer sentence and once, quoted, in the
                 // reason.
                 return "error 4, 0 configurations\nFile " + at.string() + " could not be read: '" + at.string()
                        + "' is not a regular file\n";
             }},
            {"the driver settings", side,
             [](const fs::path& at) {
                 DriverSettings d;
                 // The 156 bytes match the "Driver Nr Bytes" value that `read` applies below.
                 const std::vector<std::uint8_t> bytes(156, 7);
                 d.Set_Driver_Settings(static_cast<int>(bytes.size()), bytes.data());
                 RDB* db = rdb_open();
                 rdb_add_topic(db, nullptr, "A", nullptr);
                 std::ofstream out(at, std::ios::binary);
                 // Write puts the bytes in the stream and the matching items in the topic. The
                 // database is then dropped, because `read` supplies the items itself;
                 // "Settings_0" fits as this is the first entry in the file.
                 d.Write(db, "A", out);
                 rdb_close(db);
             },
             [side] {
                 DriverSettings d;
                 testing::internal::CaptureStdout();
                 d.Apply_Key("Driver Nr Bytes", "156", side.string());
                 d.Apply_Key("Driver Settings", "Settings_0", side.string());
                 const std::string out = testing::internal::GetCapturedStdout();
                 return std::to_string(d.Settings().size()) + " bytes\n" + out;
             },
             [](const fs::path& at) {
                 // Two lines are expected here, the general error and then the reason, unlike the
                 // single line of the PPD settings.
                 return "0 bytes\nError : Can not open tessalin driversetting configuration file " + at.string() + "\n'"
                        + at.string() + "' is not a regular file\n";
             }},
            {"the PPD settings", ppdDatabase,
             [](const fs::path& at) {
                 PpdSettings p;
                 const char* pairs[] = {"*PageSize", "A4"};
                 // The 1 counts pairs, not array elements: one key and its value.
                 p.Set(std::string("Proof_x.ppd"), 1, pairs);
                 p.Save(std::string("Proof_x.ppd"), at.string());
             },
             [ppdDatabase] {
                 PpdSettings p;
                 testing::internal::CaptureStdout();
                 p.Load(std::string("Proof_x.ppd"), ppdDatabase.string());
                 const std::string out = testing::internal::GetCapturedStdout();
                 return std::to_string(p.count()) + " settings\n" + out;
             },
             [](const fs::path& at) {
                 return "0 settings\nError : the PPD settings database '" + at.string() + "' is not a regular file\n";
             }},
            {"the PPD file", ppdFile, [](const fs::path& at) { spit(at, "*PPD-Adobe: \"4.3\"\n"); },
             [ppdFile] {
                 // This text equals neither the good result nor a refusal, so a failed start shows
                 // up as a mismatch in the test.
                 if (TTESSALIN_Config_Init_NoConnect() != 0)
                     return std::string("no library");
                 TTESSALIN_Create_Config("C");
                 // Index 0 relies on C being the first configuration in the list. The test has
                 // removed VEXAConfig.cfg by the time this row runs.
                 TConfig& c = state().list->configs[0];
                 c.Set_Output_Type("PS (Unscreened)");
                 c.Set_PPDFileSpec(ppdFile.c_str());
                 // Only the output of the check counts, so capturing begins after the
                 // configuration is set up.
                 testing::internal::CaptureStdout();
                 const int r = TTESSALIN_Config_Check_Output_Device("C");
                 const std::string out = testing::internal::GetCapturedStdout();
                 return "check " + std::to_string(r) + "\n" + out;
             },
             [](const fs::path& at) {
                 // A PPD file that cannot be used turns the check's result from 0 into -6.
                 return "check -6\n+--  Error : The PPD file " + at.string() + " cannot be used: " + at.string()
                        + ":0: is not a regular file\n";
             }},
        };
    }
};

// clang-format off
TEST_F(NamedFiles, APipeFolderOrDeviceInPlaceOfAFileIsRefusedByNameAtOnce)
{
    const std::vector<Reader> all = readers();
    // What each reads from a real file, and from a link to one.
    std::vector<std::string> whole;
    for (const auto& r : all) {
        SCOPED_TRACE(r.what);
        r.make(r.file);
        const auto run = zq_test_scratch::RunGuarded(r.read);
        ASSERT_TRUE(run.ended);
        whole.push_back(run.said);
        // The prefix keeps the link and its target apart: the PPD file already lives in the
        // scratch folder, so proofer.ppd becomes real-proofer.ppd beside it.
        const fs::path real = scratch / ("real-" + r.file.filename().string());
        // The real file moves away first, so that the link can take the very name the reader looks
        // for.
        fs::rename(r.file, real);
        fs::create_symlink(real, r.file);
        const auto linked = zq_test_scratch::RunGuarded(r.read);
        ASSERT_TRUE(linked.ended);
        EXPECT_EQ(linked.said, run.said) << "through a link";
        // This removes the link and not its target, and frees the name for the things placed there
        // later.
        fs::remove(r.file);
    }
    // The order is that of the rows in readers(). Nothing follows the first line of each text, so
    // a good read must print nothing.
    EXPECT_EQ(whole, (std::vector<std::string>{"error 0, 1 configurations\n", "156 bytes\n", "1 settings\n",
                                                "check 0\n"}));
    for (const auto& n : zq_test_scratch::NotFiles())
        for (const auto& r : all) {
            SCOPED_TRACE(std::string(r.what) + " as " + n.what);
            n.place(r.file);
            const auto run = zq_test_scratch::RunGuarded(r.read);
            // An expectation, not an assertion, so the loop still clears the name and goes on to
            // the next reader after a failure.
            EXPECT_TRUE(run.ended) << "the reader waited";
            EXPECT_EQ(run.said, r.refused(r.file));
            // The next kind is placed under the same name, so it has to be free again.
            fs::remove(r.file);
        }
}
// clang-format on

// The configuration file is held whole up to its bound: one of just that
// size is read, one byte more is refused by name.
TEST_F(NamedFiles, AConfigurationFileAtItsBoundIsReadAndOneByteMoreIsRefused)
{
    std::string text = "#RDB 1\n[_internal_]\nNumber of configs = 1\nVersion Number = 7\nRip Flavour = 0\n"
                       "[Proof]\nConfigName = Proof\nOutputType = RTL file\n";
    const std::string note(200, 'n');
    // A note line takes 209 bytes for i = 0 and 213 once i has five digits, which is below the
    // margin of 230. The loop therefore cannot pass the bound, and it leaves between 18 and 230
    // bytes for the last line.
    for (int i = 0; text.size() + 230 < rdb::kMaxFileBytes; ++i)
        text += "Note" + std::to_string(i) + " = " + note + "\n";
    // The 8 stands for the seven characters of "Last = " and the line end. With 100 bytes left, 92
    // letters fill the file exactly.
    text += "Last = " + std::string(rdb::kMaxFileBytes - text.size() - 8, 'r') + "\n";
    ASSERT_EQ(text.size(), rdb::kMaxFileBytes);
    const fs::path file = dir / "VEXAConfig.cfg";
    spit(file, text);
    testing::internal::CaptureStdout();
    {
        // The inner scope ends the list before the output is fetched, so anything its destructor
        // prints would be caught too.
        TConfig_Array list(0, nullptr, true);
        EXPECT_EQ(list.error, 0);
        ASSERT_EQ(list.count, 1);
    }
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "");
    // A bare line end adds no item, so size is the one thing that changes, to 16777217 bytes.
    spit(file, text + "\n");
    testing::internal::CaptureStdout();
    TConfig_Array list(0, nullptr, true);
    EXPECT_EQ(list.error, 4);
    // The bound is written out as a number here, so a change of rdb::kMaxFileBytes needs a change
    // of this text as well.
    EXPECT_EQ(testing::internal::GetCapturedStdout(),
              "File " + file.string() + " could not be read: '" + file.string() + "' is larger than 16777216 bytes\n");
}

} // namespace
