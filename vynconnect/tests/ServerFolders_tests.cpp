// Server folders, control strips, characterisation data, copies of server
// files, and backups restored to the same server state.
#include "VynTestSupport.h"

#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {

using proofsim::WireValue;
// The ticket class of workflows, passed to the simulator together with a ticket id.
constexpr int kWf = 2;

// A caller's buffer of n rows in one block, row i starting at i * size. base exists because the
// functions take the address of a char pointer. It points into this object's own block, so a copy
// of a Rows would still point into the original.
struct Rows
{
    // block has to be declared before base, because members are initialised in that order and base
    // takes its address from block. The '#' filling makes a missing terminator visible in a
    // comparison.
    Rows(int n, int size) : size(size), block(static_cast<size_t>(n * size), '#'), base(block.data()) {}
    // Reads up to the first zero byte, so it may only be called for rows that the function
    // reported as written.
    std::string at(int i) const { return std::string(block.data() + i * size); }
    int size;
    std::vector<char> block;
    char* base;
};

// Opened in binary mode so that the bytes are compared unchanged. A file that cannot be opened
// gives an empty string.
std::string readFile(const fs::path& p)
{
    std::ifstream in(p, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

// A dump without the lines of one key.
std::string without(const std::string& dump, const std::string& key)
{
    // The key has to stand between two tabs, so a longer key that merely contains it keeps its
    // lines. Both dumps of a comparison must pass through here, since every kept line gets a
    // newline.
    std::istringstream in(dump);
    std::string out, line;
    while (std::getline(in, line))
        if (line.find("\t" + key + "\t") == std::string::npos)
            out += line + "\n";
    return out;
}

// Each test gets a simulated server filled from the same two data files, an open connection and a
// local folder for the caller's side.
class Folders : public ::testing::Test
{
protected:
    // The server is seeded before the connection is opened, so the client starts with the complete
    // state. If the assertion fails, the test body is skipped but TearDown still runs.
    void SetUp() override
    {
        const fs::path data(ZQ_TEST_DATA_DIR);
        server.sim->seedFile(data / "devices.tsv");
        server.sim->seedFile(data / "workflows.tsv");
        s = server.name();
        local = vyntest::tempDir("folders-local");
        ASSERT_EQ(VynConnect_init(s.c_str(), 0), 1);
    }
    void TearDown() override
    {
        VynConnect_end(s.c_str());
        fs::remove_all(local);
    }
    // Writes to the system ticket. Position -1 addresses a key with a single value; 0 and up
    // address the entries of a list.
    void setSystemText(const char* key, const std::string& value, int pos = -1)
    {
        server.sim->write(0, 0, key, pos, WireValue::ofString(value));
    }
    vyntest::Server server;
    std::string s;
    fs::path local;
};

TEST_F(Folders, SystemFolders)
{
    char out[2048] = "junk";
    ASSERT_EQ(VynConnect_getPaperProfilesFolder(out, s.c_str()), 1);
    EXPECT_STREQ(out, "$(PAPER)");
    ASSERT_EQ(VynConnect_getApplicationFolder(out, s.c_str()), 1);
    // The server reports its root with links resolved, so the expected path has to be made
    // canonical too.
    EXPECT_EQ(fs::path(out), fs::canonical(server.root));
    setSystemText("System/Folders/PaperProfiles", "D:\\Profiles");
    ASSERT_EQ(VynConnect_getPaperProfilesFolder(out, s.c_str()), 1);
    EXPECT_STREQ(out, "D:\\Profiles");
    EXPECT_EQ(VynConnect_getPaperProfilesFolder(nullptr, s.c_str()), 0);
    EXPECT_EQ(VynConnect_getApplicationFolder(out, "127.0.0.1:1"), 0);
    // A failed call empties the buffer; the folder from the call before must not remain in it.
    EXPECT_STREQ(out, "");
}

TEST_F(Folders, ControlStripOfAWorkflow)
{
    setSystemText("System/Folders/ControlStrip", "D:\\Strips");
    int wf = VynConnect_getWorkflowID("Plain Sheet", s.c_str());
    ASSERT_GT(wf, 0);
    server.sim->write(kWf, wf, "Footer/ControlstripMode", -1, WireValue::ofInt(2));
    server.sim->write(kWf, wf, "Footer/ControlstripCMM", -1, WireValue::ofInt(1));
    // The placeholder is replaced by the server's folder whatever its case, and slashes then
    // become backslashes. A path without the placeholder stays as it is. The full result has 9 + 6
    // + 10 = 25 characters, so with its terminator it needs a capacity of 26. With 25 the call
    // still returns 1 but gives an empty text.
    struct Case
    {
        const char* file;
        int capacity;
        const char* expected;
    } cases[] = {
        {"$(CONTROLSTRIP)/Fogra/strip.txt", 256, "D:\\Strips\\Fogra\\strip.txt"},
        {"$(controlstrip)\\a/b.txt", 256, "D:\\Strips\\a\\b.txt"},
        {"/strips/own.txt", 256, "/strips/own.txt"},
        {"$(CONTROLSTRIP)/Fogra/strip.txt", 25, ""}, // 25 characters do not fit
        {"$(CONTROLSTRIP)/Fogra/strip.txt", 26, "D:\\Strips\\Fogra\\strip.txt"},
    };
    for (const auto& c : cases) {
        server.sim->write(kWf, wf, "Footer/ControlstripFile", -1, WireValue::ofString(c.file));
        char out[256] = "junk";
        int mode = -1, cmm = -1;
        ASSERT_EQ(VynConnect_getControlStripData("Plain Sheet", out, c.capacity, &mode, &cmm, s.c_str()), 1) << c.file;
        EXPECT_STREQ(out, c.expected) << c.file;
        EXPECT_EQ(mode, 2);
        EXPECT_EQ(cmm, 1);
    }
    // Mode and strategy stay set when the file cannot be read.
    char out[256] = "";
    // Neither -1 is ever written to the server, so the 1 and 0 found below must have come from it.
    int mode = -1, cmm = -1;
    ASSERT_EQ(VynConnect_getControlStripData("Managed Gloss", out, 256, &mode, &cmm, s.c_str()), 0);
    server.sim->write(kWf, 33, "Footer/ControlstripMode", -1, WireValue::ofInt(1));
    server.sim->write(kWf, 33, "Footer/ControlstripCMM", -1, WireValue::ofInt(0));
    // The result is 0 because of the file alone. A caller must not conclude from it that mode and
    // cmm were left untouched.
    EXPECT_EQ(VynConnect_getControlStripData("Managed Gloss", out, 256, &mode, &cmm, s.c_str()), 0);
    EXPECT_EQ(mode, 1);
    EXPECT_EQ(cmm, 0);
    EXPECT_EQ(VynConnect_getControlStripData("No Such", out, 256, &mode, &cmm, s.c_str()), 0);
}

TEST_F(Folders, ControlStripsAsLocations)
{
    const std::vector<std::string> entries = {"$(CONTROLSTRIP)/Fogra/strip.txt", "", "exactly-16-chars",
                                              "$(CONTROLSTRIP)/a", "strips/plain-name.txt"};
    for (size_t i = 0; i < entries.size(); ++i)
        setSystemText("System/ControlStrip", entries[i], static_cast<int>(i));
    int count = -1;
    // The count includes the entries that getControlStrips skips, so it is an upper bound for the
    // rows needed.
    ASSERT_EQ(VynConnect_getNbrControlStrips(&count, s.c_str()), 1);
    EXPECT_EQ(count, 5);

    const std::string url = "file://" + s + "/$(CONTROLSTRIP)/";
    Rows rows(5, 128);
    // An entry must be longer than 16 characters, the length of "$(CONTROLSTRIP)/", so
    // "exactly-16-chars" gives no row while "$(CONTROLSTRIP)/a" with 17 does. The rows are filled
    // without gaps: entries 0, 3 and 4 land in rows 0, 1 and 2.
    ASSERT_EQ(VynConnect_getControlStrips(&rows.base, rows.size, s.c_str()), 3);
    EXPECT_EQ(rows.at(0), url + "Fogra/strip.txt");
    EXPECT_EQ(rows.at(1), url + "a");
    EXPECT_EQ(rows.at(2), "strips/plain-name.txt");
    // Entries must be shorter than the row less the URL.
    Rows small(5, static_cast<int>(url.size()) + 18);
    // This leaves 18 characters beside the URL. The entry of 17 fits, the one of 31 does not. The
    // plain name of 21 is refused as well, although it would be written without the URL.
    ASSERT_EQ(VynConnect_getControlStrips(&small.base, small.size, s.c_str()), 1);
    EXPECT_EQ(small.at(0), url + "a");

    setSystemText("System/Folders/ControlStrip", "");
    EXPECT_EQ(VynConnect_getControlStrips(&rows.base, rows.size, s.c_str()), 0);
    EXPECT_EQ(VynConnect_getNbrControlStrips(&count, "127.0.0.1:1"), 0);
}

TEST_F(Folders, CharacterisationDataOfAVersion)
{
    fs::path install = fs::canonical(server.root) / "install" / "IT8_CharacterizationData";
    for (const char* name : {"RefA.it8", "RefC.it8", "refB.IT8", "notes.txt"})
        std::ofstream(install / "Fogra_MKCheck10" / name) << "CGATS.17\n";
    std::ofstream(install / "Fogra_MKCheck11" / "Ref30.it8") << "CGATS.17\n";

    int count = -1;
    // The version selects the folder: 2.2 leads to Fogra_MKCheck10 and 3.0 to Fogra_MKCheck11. An
    // unknown version fails and leaves the count as it was.
    ASSERT_EQ(VynConnect_getNbrCharacterizationData(&count, "2.2", s.c_str()), 1);
    EXPECT_EQ(count, 3); // the pattern matches without regard to case
    ASSERT_EQ(VynConnect_getNbrCharacterizationData(&count, "3.0", s.c_str()), 1);
    EXPECT_EQ(count, 1);
    count = -1;
    EXPECT_EQ(VynConnect_getNbrCharacterizationData(&count, "3.1", s.c_str()), 0);
    EXPECT_EQ(count, -1);

    const std::string url = "file://" + s + (install / "Fogra_MKCheck10").string() + "/";
    Rows rows(4, 512);
    // The list takes only names ending in lower-case .it8, so refB.IT8 is counted above but gets
    // no row here.
    ASSERT_EQ(VynConnect_getCharacterizationData(&rows.base, rows.size, "2.2", s.c_str()), 2);
    EXPECT_EQ(rows.at(0), url + "RefA.it8");
    EXPECT_EQ(rows.at(1), url + "RefC.it8");
    // Each name has 8 characters, so URL plus 8 has no room for the terminator, and URL plus 9 is
    // the smallest row that works.
    Rows tight(4, static_cast<int>(url.size()) + 8);
    EXPECT_EQ(VynConnect_getCharacterizationData(&tight.base, tight.size, "2.2", s.c_str()), 0);
    Rows fits(4, static_cast<int>(url.size()) + 9);
    EXPECT_EQ(VynConnect_getCharacterizationData(&fits.base, fits.size, "2.2", s.c_str()), 2);
    EXPECT_EQ(VynConnect_getCharacterizationData(&rows.base, rows.size, "1.0", s.c_str()), 0);

    // Without an install folder there is nothing to search.
    server.sim->write(0, 0, "System/InstallFolder", -1, WireValue::ofString(""));
    EXPECT_EQ(VynConnect_getNbrCharacterizationData(&count, "2.2", s.c_str()), 0);
}

TEST_F(Folders, CopiesServerFilesOnlyFromInsideTheRoot)
{
    fs::path root = fs::canonical(server.root);
    std::ofstream(root / "output" / "report.txt") << "printed";
    // This file lies beside the root, but its path begins with the same characters. Comparing the
    // bare text would count it as inside, so the check has to respect the folder boundary.
    std::ofstream(root.parent_path() / (root.filename().string() + "-secret.txt")) << "secret";

    fs::path copy = local / "copy.txt";
    ASSERT_EQ(VynConnect_getFile(copy.c_str(), "$(OUTPUT)/report.txt", s.c_str()), 1);
    EXPECT_EQ(readFile(copy), "printed");
    // Removed so that the loop below can tell whether a refused call created the target file.
    fs::remove(copy);

    const std::string outside = "../" + root.filename().string() + "-secret.txt";
    for (const std::string& bad : {outside, std::string("$(BACKUP)/../../") + root.filename().string() + "-secret.txt",
                                   (root.parent_path() / (root.filename().string() + "-secret.txt")).string(),
                                   std::string("/etc/hostname"), std::string("output/missing.txt")}) {
        EXPECT_EQ(VynConnect_getFile(copy.c_str(), bad.c_str(), s.c_str()), 0) << bad;
        EXPECT_FALSE(fs::exists(copy)) << bad;
    }
    fs::remove(root.parent_path() / (root.filename().string() + "-secret.txt"));

    // A name the code page cannot express is used as given; one it can is
    // handed on in the code page.
    const std::string euro = (local / "copy-\xe2\x82\xac.txt").string();
    ASSERT_EQ(VynConnect_getFile(euro.c_str(), "output/report.txt", s.c_str()), 1);
    EXPECT_TRUE(fs::exists(euro));
    const std::string eAcute = (local / "copy-\xc3\xa9.txt").string();
    ASSERT_EQ(VynConnect_getFile(eAcute.c_str(), "output/report.txt", s.c_str()), 1);
    // The two bytes c3 a9 become the single byte e9, so the copy is looked for under that name and
    // not under eAcute.
    EXPECT_TRUE(fs::exists(local / "copy-\xe9.txt"));
    EXPECT_EQ(VynConnect_getFile(nullptr, "output/report.txt", s.c_str()), 0);
}

TEST_F(Folders, BackupThenRestoreGivesTheSameState)
{
    // Restore writes System/RestoreFilename itself, so that key is left out of every comparison.
    const std::string before = without(server.sim->dump(), "System/RestoreFilename");
    const fs::path backup = local / "Mon.tsv";
    ASSERT_EQ(VynConnect_Backup(backup.c_str(), "PAP, TIK", s.c_str()), 1);
    ASSERT_TRUE(fs::exists(backup));

    // Change the server: a workflow gone, a key changed, a printer added.
    ASSERT_EQ(VynConnect_deleteWorkflow("Plain Sheet", s.c_str()), 1);
    server.sim->write(7, 11, "Output/Prn/Printer/OnlineState", -1, WireValue::ofInt(0));
    int device = server.sim->createTicket(7);
    server.sim->write(7, device, "Output/Prn/Info/Manufacturer/PrnName", -1, WireValue::ofString("Added"));
    // Makes sure that the changes show in the dump; otherwise the equality after the restore would
    // prove nothing.
    ASSERT_NE(without(server.sim->dump(), "System/RestoreFilename"), before);

    const std::string caller = backup.string();
    ASSERT_EQ(VynConnect_Restore(caller.c_str(), s.c_str()), 1);
    EXPECT_EQ(caller, backup.string());
    // Equality also requires that the added printer is gone, not just that the deleted workflow is
    // back.
    EXPECT_EQ(without(server.sim->dump(), "System/RestoreFilename"), before);
    auto restored = server.sim->read(0, 0, "System/RestoreFilename", 4);
    ASSERT_TRUE(restored);
    // The local path is reduced to its last part and placed in the server's backup folder.
    EXPECT_EQ(restored->s, "$(BACKUP)/Mon.tsv");
    EXPECT_GT(VynConnect_getWorkflowID("Plain Sheet", s.c_str()), 0);
}

TEST_F(Folders, RestoreByWindowsNameAndBrokenBackups)
{
    const fs::path backup = local / "first.tsv";
    ASSERT_EQ(VynConnect_Backup(backup.c_str(), nullptr, s.c_str()), 1);
    // The Windows name below does not exist as a local file, so the backup must already lie in the
    // server's folder. Its content is still the plain text dump, so the extension does not decide
    // how it is read.
    fs::copy_file(backup, fs::canonical(server.root) / "backup" / "Mon.zip");
    // Only the last part of the caller's name reaches the server.
    std::string caller = "C:\\Backups\\Mon.zip";
    ASSERT_EQ(VynConnect_Restore(caller.c_str(), s.c_str()), 1);
    EXPECT_EQ(caller, "C:\\Backups\\Mon.zip");
    EXPECT_EQ(server.sim->read(0, 0, "System/RestoreFilename", 4)->s, "$(BACKUP)/Mon.zip");

    // A broken backup changes nothing.
    const std::string state = server.sim->dump();
    const fs::path broken = local / "broken.tsv";
    std::ofstream(broken) << "#ticket\t2\tnot-a-number\n";
    EXPECT_EQ(VynConnect_Restore(broken.c_str(), s.c_str()), 0);
    EXPECT_EQ(server.sim->dump(), state);
    EXPECT_EQ(VynConnect_Restore((local / "missing.tsv").c_str(), s.c_str()), 0);
    EXPECT_EQ(VynConnect_Restore("", s.c_str()), 0);
    EXPECT_EQ(VynConnect_Restore(nullptr, s.c_str()), 0);
    EXPECT_EQ(VynConnect_Backup(nullptr, nullptr, s.c_str()), 0);
    EXPECT_EQ(server.sim->dump(), state);
}

} // namespace
