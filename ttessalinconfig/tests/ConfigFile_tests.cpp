// The configuration file: golden files written from fixtures and read back
// byte for byte, the line format, the version rule, passwords, bad files.
#include "ttessalinconfig/ConfigLibrary.h"
#include "ttessalinconfig/TConfigArray.h"
#include "ttessalinconfig/tests/TestSupport.h"
#include "ZQTypes/tests/Unprivileged.h"

#include "Imported/CommonDefsShared/LogicalNames.h"
#include "Imported/Platform/DataProtection.h"

#include <algorithm>
#include <memory>
#include <random>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

using namespace ttc;
using namespace ttctest;

namespace {

// The tests write configuration lists to a temporary folder, read them back through new
// TConfig_Array objects or the exported calls, and compare both the values and the bytes on disk.
// The last constructor argument decides whether a list reads the existing file or starts without
// reading it. A write is expected to go through only when the text would read back and the file is
// still the one the list knows; otherwise the old bytes must stay. Several tests therefore keep a
// copy of the text before a refused write and compare it afterwards. Two tests fork writer
// processes to check the same rules under contention.
const char* const kSideFiles[] = {"VEXAConfig.cfg", "VEXAConfigDrvset.drs", "VEXAConfigPPDSet.drs"};

class ConfigFile : public ConfigTest
{
protected:
    void SetUp() override
    {
        // The base setup comes first because the steps after it use what it prepares, such as the
        // scratch folder. The printer described here is the one the fixture configurations name as
        // Proofer 1, and its scale of 90 is also the number the golden read expects in the driver
        // settings.
        ConfigTest::SetUp();
        printers("[Proofer 1]\nshare = P1\ndriver = Proof Driver\ndriverversion = 3\ncopies = 2\nscale = 90\n"
                 "color = 2\n");
        // The PPD file is placed in the scratch folder, outside the configuration folder, so a
        // test can tell that a write has copied it into the printers subfolder.
        spit(scratch / "x.ppd", "*PPD-Adobe: \"4.3\"\n");
    }

    // The list read from a configuration file of this text, and what the
    // reading printed.
    std::unique_ptr<TConfig_Array> readFrom(const std::string& text, std::string& out)
    {
        spit(dir / "VEXAConfig.cfg", text);
        // Only the construction of the list is captured, so the returned text holds nothing but
        // what the read printed. The capture ends before returning because the test framework
        // allows one capture of standard output at a time, and callers start their own afterwards.
        testing::internal::CaptureStdout();
        auto list = std::make_unique<TConfig_Array>(0, nullptr, true);
        out = testing::internal::GetCapturedStdout();
        return list;
    }

    // The fixture list of the golden files.
    void fill(TConfig_Array& list)
    {
        // The order of the six configurations matters: tests reach them by position, with 0 for
        // the RTL one, 1 for Tiff, 2 for PostScript and 3 for the Windows printer. Any changed
        // value or order here also changes the text that is compared with the golden files.
        TConfig rtl;
        rtl.Set_Output_FilePath("/out/rtl");
        rtl.Set_Proofer_Name("Proofer 1");
        rtl.Set_Proofer_Type("HP 5000");
        rtl.Set_Proofer_Profile("My Profile 1.icc");
        rtl.Set_InkLimit("Limit: 300%");
        rtl.paper.Set_Format("A4");
        rtl.paper.Set_Dimensions(297, 210, 0);
        list.Add_Config(rtl, "Proof RTL");

        TConfig tiff;
        tiff.Set_Output_Type("Tiff (Screened)");
        tiff.Set_Output_FilePath("/out/tiff");
        tiff.Set_Compression("LZW");
        tiff.splitSeparations = 1;
        tiff.cmsId = 4;
        tiff.resolution = 1270;
        tiff.Add_Color("Cyan", "Process");
        // Screening parameters address a colour by its index, so each call comes after the
        // Add_Color that created that index: Cyan is 0 and Orange is 1. Black gets no parameters
        // and no group, which covers a colour left at its defaults. The short name Std given here
        // is read back as Std.scrdgc, while Orange already carries an extension.
        tiff.Set_Screening_Params(0, 175, 15, "Round", "Std");
        tiff.Add_Color("Orange", "Designer");
        tiff.Set_Screening_Params(1, 150, 7.5, "Ellipse", "Std.dgc");
        tiff.Add_Color("Black", nullptr);
        tiff.paper.Set_Feed(0);
        tiff.paper.Set_Dimensions(1000, 610, 0);
        list.Add_Config(tiff, "Tiff Proof");

        TConfig ps;
        ps.Set_Output_Type("PS (Unscreened)");
        ps.Set_Output_FilePath("/out/ps");
        ps.Set_Encoding("Binary");
        ps.Set_Duplex(true, 1);
        ps.centrePage = true;
        ps.Set_PPDFileSpec((scratch / "x.ppd").c_str());
        const char* pairs[] = {"*PageSize", "A4", "*Resolution", "600dpi"};
        ps.Set_Config_Name("PS Proof");
        // The first argument counts pairs and not strings, so four strings are passed as 2. The
        // configuration name and the PPD file are set before this call; the section of the
        // settings database is named from both, as in PS Proof_x.ppd.
        ps.Set_PPDSettings(2, pairs);
        ps.paper.Set_Tray("Upper");
        list.Add_Config(ps, "PS Proof");

        TConfig gdi;
        gdi.Set_Output_Type("Windows Printer");
        gdi.Set_Output_To(1);
        gdi.Set_Output_FilePath("/out/gdi");
        gdi.Set_Proofer_Name("Proofer 1");
        list.Add_Config(gdi, "Printer Proof");

        TConfig server;
        server.Set_Output_Type("E Printer");
        server.Set_Output_FilePath("/out/server");
        server.Set_Manufacture("Maker");
        server.Set_InkType("Pigment");
        server.ripAndPrint = 1;
        list.Add_Config(server, "Server Proof");

        TConfig lumi;
        lumi.Set_Output_Type("LUMISTRAND output");
        lumi.Set_Output_FilePath("/out/lumi");
        lumi.tiffPreview = 1;
        list.Add_Config(lumi, "Lumi");
        list.Add_Keyline("Die");
    }
};

} // namespace

TEST_F(ConfigFile, WritesTheGoldenFilesFromFixtures)
{
    // This list does not read the folder, so the files compared below come from the fixture alone.
    TConfig_Array list(0, nullptr, false);
    fill(list);
    ASSERT_EQ(list.Write_File(), 0);
    for (const char* name : kSideFiles)
        EXPECT_EQ(slurp(dir / name), slurp(dataDir() / "golden" / name)) << name;
    EXPECT_TRUE(fs::exists(dir / "printers" / "x.ppd"));
    // A successful write clears the changed mark and removes its backups. The loop below would
    // find a backup of any of the files by its suffix.
    EXPECT_EQ(list.listChanged, 0);
    for (const auto& entry : fs::directory_iterator(dir))
        EXPECT_EQ(entry.path().string().find("_bakup"), std::string::npos) << entry.path();
}

TEST_F(ConfigFile, ReadsAndRewritesTheGoldenFilesByteForByte)
{
    for (const char* name : kSideFiles)
        fs::copy_file(dataDir() / "golden" / name, dir / name);
    // The PPD file must already lie in the printers subfolder, because the path expected for the
    // third configuration points there and not to the scratch folder.
    fs::create_directories(dir / "printers");
    fs::copy_file(scratch / "x.ppd", dir / "printers" / "x.ppd");
    ASSERT_EQ(TTESSALIN_Config_Init_Flavour_Refresh_Connect(0, dir.c_str(), 0, 0), 0);
    TConfig_Array& list = *state().list;
    ASSERT_EQ(list.count, 6);
    const TConfig& tiff = list.configs[1];
    EXPECT_EQ(tiff.colours.count(), 3);
    // The fixture gave this colour the short name Std, so the value shows that the extension is
    // part of what is stored or read, not of what the caller passed.
    EXPECT_EQ(tiff.colours.Get_DGC(0), std::string("Std.scrdgc"));
    EXPECT_EQ(tiff.colours.Get_Angle(1), 7.5);
    EXPECT_EQ(list.configs[0].inkLimit, std::string("Limit: 300%"));
    EXPECT_EQ(list.configs[0].prooferName, std::string("Proofer 1"));
    EXPECT_EQ(list.configs[2].ppdFileSpec, (dir / "printers" / "x.ppd").string());
    EXPECT_EQ(list.configs[2].ppdSettings.count(), 2);
    EXPECT_EQ(list.configs[3].driverSettings.Get_Byte_Count(), 156);
    EXPECT_EQ(list.configs[3].driverSettings.DevMode_Field(52), 90);
    EXPECT_EQ(list.keylines, (std::vector<std::string>{"*Cad*", "Die"}));
    // Nothing in the list was altered, so it is marked as changed to give the closing call a
    // reason to write. Without the mark, the comparison below could succeed on files that had
    // merely been left alone.
    ASSERT_EQ(TTESSALIN_Config_Set_Changed_Flag(1), 0);
    ASSERT_EQ(TTESSALIN_Config_End(), 0);
    for (const char* name : kSideFiles)
        EXPECT_EQ(slurp(dir / name), slurp(dataDir() / "golden" / name)) << name;
    for (const auto& entry : fs::directory_iterator(dir))
        EXPECT_EQ(entry.path().string().find("_bakup"), std::string::npos) << entry.path();
}

TEST_F(ConfigFile, ReadsTheOldLineFormatAndRewritesItAsRecordDatabase)
{
    // The fixture is stored under another name and takes the standard name only here, since the
    // list looks for that name when it is given no path.
    fs::copy_file(dataDir() / "VEXAConfig_lines.cfg", dir / "VEXAConfig.cfg");
    TConfig_Array list(0, nullptr, true);
    ASSERT_EQ(list.error, kListOk);
    ASSERT_EQ(list.count, 2);
    const TConfig& a = list.configs[0];
    EXPECT_EQ(a.configName, std::string("Old Tiff"));
    EXPECT_EQ(a.outputType, std::string("Tiff (Unscreened)"));
    EXPECT_EQ(a.outputPath, std::string("C:\\out"));
    EXPECT_EQ(a.resolution, 720.0);
    ASSERT_EQ(a.colours.count(), 2);
    EXPECT_EQ(a.colours.Get_Lpi(0), 150.0);
    EXPECT_EQ(a.colours.Get_Angle(1), 45.0);
    EXPECT_EQ(a.colours.Get_Group(1), std::string("Designer"));
    EXPECT_EQ(a.ftpPassword.value, std::string("clear old"));
    EXPECT_EQ(a.paper.unit, 1);
    EXPECT_EQ(list.configs[1].configName, std::string("Old RTL"));
    EXPECT_EQ(list.configs[1].prooferName, std::string("Plotter"));
    // The version comes from the file that was read, which is older than the 7 the library writes
    // in its own headers.
    EXPECT_EQ(list.fileVersion, 6.0);

    ASSERT_EQ(list.Write_File(), 0);
    const std::string written = slurp(dir / "VEXAConfig.cfg");
    // A search that starts at position 0 and can go no further back matches only a prefix, so this
    // checks that the rewritten file begins with the record database line.
    EXPECT_EQ(written.rfind("#RDB 1\n", 0), 0u);
    EXPECT_EQ(written.find("clear old"), std::string::npos); // stored protected now
    TConfig_Array again(0, nullptr, true);
    ASSERT_EQ(again.count, 2);
    // The password was clear text in the old file and is absent from the new one, so reading the
    // same value again proves that it was converted and not dropped.
    EXPECT_EQ(again.configs[0].ftpPassword.value, std::string("clear old"));
}

namespace {

std::string randomBytes(std::size_t n, unsigned seed)
{
    // A fixed seed gives the same bytes on each run, because the sequence of this generator is set
    // by the C++ standard. A failing case can therefore be repeated.
    std::mt19937 random(seed);
    std::string bytes(n, '\0');
    for (char& c : bytes)
        c = static_cast<char>(random() & 0xFF);
    return bytes;
}

// One text that must be refused, with a short label that the trace shows when the case fails.
struct UnreadableFile
{
    const char* what;
    std::string text;
};

std::vector<UnreadableFile> unreadableFiles()
{
    const std::string one = "[A]\nConfigName = A\nOutputType = RTL file\n";
    std::string lines = slurp(dataDir() / "VEXAConfig_lines.cfg");
    // The damaged line file is a valid one in which a single value grows to 300 characters, so
    // nothing else can explain the refusal. If the fixture lost that line, the search would fail
    // and the replacement would throw instead of quietly testing an undamaged file.
    lines.replace(lines.find("OutputType:RTL file"), std::string("OutputType:RTL file").size(),
                  "OutputType:" + std::string(300, 'x'));
    // The counts are picked against the number of sections that follow. A count of 3 stands before
    // two sections, and a count of 1 before the same section given twice, so the total alone
    // cannot be used to accept the second text.
    return {
        {"a count far above its topics", "#RDB 1\n[_internal_]\nNumber of configs = 2000000000\n" + one},
        {"a count above its topics", "#RDB 1\n[_internal_]\nNumber of configs = 3\n" + one + one},
        {"a duplicated section", "#RDB 1\n[_internal_]\nNumber of configs = 1\n" + one + one},
        {"a duplicated header", "#RDB 1\n[_internal_]\nNumber of configs = 1\n[_internal_]\n" + one},
        {"random bytes", randomBytes(4096, 53)},
        {"random bytes after the first line", "#RDB 1\n" + randomBytes(512, 7)},
        {"a damaged line file", lines},
        {"a line file naming too many configurations", "Number of configs:2000000000\nConfigName:A\n"},
        {"a single empty line", "\n"},
    };
}

} // namespace

TEST_F(ConfigFile, AnUnreadableFileFailsTheReadAndStopsEveryWriteToIt)
{
    for (const auto& [what, text] : unreadableFiles()) {
        SCOPED_TRACE(what);
        const fs::path file = dir / "VEXAConfig.cfg";
        spit(file, text);
        testing::internal::CaptureStdout();
        {
            // A list whose read failed can still take a configuration in memory, but its write
            // must return -1. Otherwise the file would be replaced by a list that holds only the
            // new entry.
            TConfig_Array list(0, nullptr, true);
            EXPECT_EQ(list.error, kReadFailed);
            list.Add_Config(TConfig(), "New");
            EXPECT_EQ(list.Write_File(), -1);
        }
        {
            // A list that never read the file may not replace it either.
            TConfig_Array other(0, nullptr, false);
            other.Add_Config(TConfig(), "Other");
            EXPECT_EQ(other.Write_File(), -1);
        }
        // The exported calls follow the same rule: initialising reports -2 and creating a
        // configuration afterwards is refused with -7. The library is still ended, so that the
        // next text starts from a fresh state and so that ending it is also shown to leave the
        // file alone.
        EXPECT_EQ(TTESSALIN_Config_Init_NoConnect(), -2);
        EXPECT_EQ(TTESSALIN_Create_Config("B"), -7);
        TTESSALIN_Config_End();
        const std::string out = testing::internal::GetCapturedStdout();
        EXPECT_NE(out.find("Error : the configuration file " + file.string() + " cannot be read; it is not replaced\n"),
                  std::string::npos);
        EXPECT_EQ(slurp(file), text);
        // The refusal comes before any backup is made, so no backup may appear beside the file.
        EXPECT_FALSE(fs::exists(dir / "VEXAConfig.cfg_bakup"));
    }
}

TEST_F(ConfigFile, AnEmptyListAndAnEmptyFileReadAsNoConfigurations)
{
    TConfig_Array list(0, nullptr, false);
    ASSERT_EQ(list.Write_File(), 0);
    // The whole text is compared, which fixes the header of an empty list: a count of 0, the
    // version and the flavour, with no section after it.
    EXPECT_EQ(slurp(dir / "VEXAConfig.cfg"), "#RDB 1\n[_internal_]\nNumber of configs = 0\nVersion Number = 7\nRip "
                                             "Flavour = 0\n");
    TConfig_Array back(0, nullptr, true);
    EXPECT_EQ(back.error, kListOk);
    EXPECT_EQ(back.count, 0);
    // A file of zero bytes counts as an empty list and not as damage. The limit is narrow: a file
    // holding a single line break is among the unreadable texts above.
    spit(dir / "VEXAConfig.cfg", "");
    TConfig_Array empty(0, nullptr, true);
    EXPECT_EQ(empty.error, kListOk);
    EXPECT_EQ(empty.count, 0);
}

TEST_F(ConfigFile, AFileThatCannotBeOpenedIsNotTakenForAMissingOne)
{
    std::string why;
    // Mode bits do not stop the superuser from reading a file, so the body runs through a helper
    // meant to work without those rights. When the helper cannot do so it returns false with a
    // reason, and the test is skipped instead of failing.
    const bool ran = unprivileged::runUnprivileged(
        dir.parent_path(),
        [&] {
            TConfig_Array list(0, nullptr, false);
            list.Add_Config(TConfig(), "Kept");
            ASSERT_EQ(list.Write_File(), 0);
            const std::string before = slurp(dir / "VEXAConfig.cfg");
            // The file exists but may not be opened. If that were taken for a missing file, the
            // list would look empty and valid, and its write would replace the kept configuration.
            fs::permissions(dir / "VEXAConfig.cfg", fs::perms::none);
            testing::internal::CaptureStdout();
            TConfig_Array locked(0, nullptr, true);
            EXPECT_EQ(locked.error, kReadFailed);
            EXPECT_EQ(locked.Write_File(), -1);
            testing::internal::GetCapturedStdout();
            // Access is given back before the comparison, as the test itself could not read the
            // file otherwise.
            fs::permissions(dir / "VEXAConfig.cfg", fs::perms::owner_read | fs::perms::owner_write);
            EXPECT_EQ(slurp(dir / "VEXAConfig.cfg"), before);
        },
        why);
    if (!ran)
        GTEST_SKIP() << why;
}

TEST_F(ConfigFile, AWriteThatDoesNotReadBackKeepsTheOldFileAndItsBackup)
{
    TConfig_Array list(0, nullptr, false);
    list.Add_Config(TConfig(), "First");
    list.Add_Config(TConfig(), "Second");
    ASSERT_EQ(list.Write_File(), 0);
    const std::string before = slurp(dir / "VEXAConfig.cfg");
    // A record without a name is left out of the file, so the count in its
    // header would not match its topics.
    list.configs[1].configName.reset();
    // The name was cleared directly on the field, so the list is marked as changed by hand to make
    // sure a write is attempted.
    list.listChanged = 1;
    testing::internal::CaptureStdout();
    EXPECT_EQ(list.Write_File(), -1);
    const std::string out = testing::internal::GetCapturedStdout();
    EXPECT_NE(out.find("does not read back; it is not replaced and its backup"), std::string::npos);
    EXPECT_EQ(slurp(dir / "VEXAConfig.cfg"), before);
    // The backup was made before the new text was checked and stays because the write failed. Both
    // it and the file must hold the old text with two configurations.
    EXPECT_EQ(slurp(dir / "VEXAConfig.cfg_bakup"), before);
    TConfig_Array back(0, nullptr, true);
    EXPECT_EQ(back.count, 2);
}

TEST_F(ConfigFile, AFileChangedByAnotherWriterSinceItWasReadIsNotReplaced)
{
    // Both lists are created before either one writes, so both know the folder as it was without a
    // file. When the second list writes, the file it finds is not the state it knows, and the
    // write must be refused.
    TConfig_Array mine(0, nullptr, true);
    TConfig_Array theirs(0, nullptr, true);
    theirs.Add_Config(TConfig(), "Theirs");
    ASSERT_EQ(theirs.Write_File(), 0);
    const std::string written = slurp(dir / "VEXAConfig.cfg");
    mine.Add_Config(TConfig(), "Mine");
    testing::internal::CaptureStdout();
    EXPECT_EQ(mine.Write_File(), -1);
    EXPECT_NE(testing::internal::GetCapturedStdout().find("was changed by another program since it was read"),
              std::string::npos);
    EXPECT_EQ(slurp(dir / "VEXAConfig.cfg"), written);
    // Written again after reading what is there now, both stay.
    TConfig_Array again(0, nullptr, true);
    again.Add_Config(TConfig(), "Mine");
    ASSERT_EQ(again.Write_File(), 0);
    TConfig_Array back(0, nullptr, true);
    ASSERT_EQ(back.count, 2);
    // The order shows that the second writer added to what it had read: the earlier entry stays at
    // index 0 and the new one follows at index 1.
    EXPECT_EQ(back.configs[0].configName, std::string("Theirs"));
    EXPECT_EQ(back.configs[1].configName, std::string("Mine"));
}

namespace {

// Waits for the children; true when each ended with 0.
bool reap(const std::vector<pid_t>& children)
{
    bool ok = true;
    for (const pid_t pid : children) {
        int status = 0;
        // The earlier result stands last in the condition, so waitpid runs for every child even
        // after one has failed. With the order reversed, the first failure would leave the
        // remaining children unreaped.
        ok = ::waitpid(pid, &status, 0) == pid && WIFEXITED(status) && WEXITSTATUS(status) == 0 && ok;
    }
    return ok;
}

// Read, change and write until a write goes through (another writer may
// have written between the read and the write); false after many tries.
template <class Change>
bool writeChange(const Change& change)
{
    for (int attempt = 0; attempt < 2000; ++attempt) {
        // A new list is read for each attempt and the change is applied to it again, so the change
        // must work on whatever another writer has left. Reusing the old list would keep failing,
        // because its view of the file stays out of date.
        TConfig_Array list(0, nullptr, true);
        // A failed read ends the attempts at once, since writers must never leave a file that
        // cannot be read. Only a refused write is tried again.
        if (list.error != kListOk)
            return false;
        change(list);
        list.listChanged = 1;
        if (list.Write_File() == 0)
            return true;
    }
    return false;
}

} // namespace

TEST_F(ConfigFile, ReadersRacingWritersAlwaysSeeAWholeFile)
{
    // Writers switch the file between a short and a long list; a reader
    // must see one of them, never a cut-off text.
    constexpr int kWriters = 3, kRounds = 25, kLong = 20;
    {
        // One configuration is written before any process starts, so even the first read finds one
        // of the two permitted lengths. Without it, an early read could see 0 configurations and
        // be counted as bad.
        TConfig_Array list(0, nullptr, false);
        list.Add_Config(TConfig(), "Only");
        ASSERT_EQ(list.Write_File(), 0);
    }
    std::vector<pid_t> children;
    for (int w = 0; w < kWriters; ++w) {
        const pid_t pid = ::fork();
        ASSERT_GE(pid, 0);
        if (pid == 0) {
            // Refused writes are expected here and print messages, so the child sends its output
            // away from that of the test.
            std::freopen("/dev/null", "w", stdout);
            for (int r = 0; r < kRounds; ++r)
                if (!writeChange([&](TConfig_Array& list) {
                        // The list is emptied from the front until nothing is left, so its length
                        // afterwards depends only on this round and not on what was read.
                        while (list.count > 0)
                            list.Remove_Config(0);
                        // Rounds alternate between 20 entries and 1, and neighbouring writers
                        // start on opposite lengths: in round 0 writer 0 writes 20, writer 1
                        // writes 1 and writer 2 writes 20.
                        const int n = (r + w) % 2 == 0 ? kLong : 1;
                        for (int i = 0; i < n; ++i)
                            list.Add_Config(TConfig(), ("Config " + std::to_string(i)).c_str());
                    }))
                    _exit(1);
            // The child leaves through _exit, so it neither continues with the rest of the test
            // nor runs the exit handlers it inherited from the parent.
            _exit(0);
        }
        children.push_back(pid);
    }
    int reads = 0, bad = 0;
    testing::internal::CaptureStdout();
    for (;;) {
        bool running = false;
        for (const pid_t pid : children) {
            siginfo_t info{};
            // A process number of 0 in the result means that the child has not ended yet. WNOHANG
            // keeps the reader from blocking, and WNOWAIT leaves an ended child waitable, which
            // the later reap needs to collect its exit status.
            running =
                (::waitid(P_PID, static_cast<id_t>(pid), &info, WEXITED | WNOHANG | WNOWAIT) == 0 && info.si_pid == 0)
                || running;
        }
        // The read comes after the check on the children, so the final round reads the file once
        // more when all writers have ended.
        TConfig_Array list(0, nullptr, true);
        ++reads;
        // Only 1 and 20 are whole lists. A list cut off in the middle would show either as a read
        // error or as some other count.
        if (list.error != kListOk || (list.count != 1 && list.count != kLong))
            ++bad;
        if (!running)
            break;
    }
    testing::internal::GetCapturedStdout();
    EXPECT_TRUE(reap(children));
    EXPECT_EQ(bad, 0) << "of " << reads << " reads";
    // More than one read means that at least one was made while a writer had not yet been seen to
    // end, so the test did not only look at the finished file.
    EXPECT_GT(reads, 1);
}

TEST_F(ConfigFile, ConcurrentWriterProcessesKeepEachOthersConfigurations)
{
    constexpr int kWriters = 4, kRounds = 8;
    std::vector<pid_t> children;
    for (int w = 0; w < kWriters; ++w) {
        const pid_t pid = ::fork();
        ASSERT_GE(pid, 0);
        if (pid == 0) {
            std::freopen("/dev/null", "w", stdout);
            for (int r = 0; r < kRounds; ++r) {
                // The name joins writer and round, from W0R0 to W3R7, so no two additions collide
                // and a lost one can be named in the failure.
                const std::string name = "W" + std::to_string(w) + "R" + std::to_string(r);
                if (!writeChange([&](TConfig_Array& list) { list.Add_Config(TConfig(), name.c_str()); }))
                    _exit(1);
            }
            _exit(0);
        }
        children.push_back(pid);
    }
    EXPECT_TRUE(reap(children));
    TConfig_Array back(0, nullptr, true);
    ASSERT_EQ(back.error, kListOk);
    // Four writers with eight rounds each must leave 32 configurations. If a writer replaced the
    // file from an outdated read, the entries added in between would vanish and the count would
    // fall short.
    EXPECT_EQ(back.count, kWriters * kRounds);
    for (int w = 0; w < kWriters; ++w)
        for (int r = 0; r < kRounds; ++r) {
            const std::string name = "W" + std::to_string(w) + "R" + std::to_string(r);
            EXPECT_GE(back.Index_Of(name.c_str()), 0) << name;
        }
    // Writes that were refused during the race must clean up after themselves too, so no temporary
    // file may remain.
    for (const auto& entry : fs::directory_iterator(dir))
        EXPECT_EQ(entry.path().filename().string().find(".tmp"), std::string::npos) << entry.path();
}

TEST_F(ConfigFile, NeverOverwritesANewerVersion)
{
    // Version 7.5 lies above the 7 that the library writes. The file can still be read and the
    // list changed in memory; only the write is refused, with -10.
    spit(dir / "VEXAConfig.cfg",
         "#RDB 1\n[_internal_]\nNumber of configs = 1\nVersion Number = 7.5\n[A]\nConfigName = A\n"
         "OutputType = RTL file\n");
    const std::string before = slurp(dir / "VEXAConfig.cfg");
    ASSERT_EQ(TTESSALIN_Config_Init_NoConnect(), 0);
    ASSERT_EQ(TTESSALIN_Create_Config("B"), 0);
    testing::internal::CaptureStdout();
    EXPECT_EQ(TTESSALIN_Write_Configs_To_File(), -10);
    // Ending the library stays inside the capture and comes before the file is compared, so a
    // write attempted at that point would be noticed as well.
    TTESSALIN_Config_End();
    const std::string out = testing::internal::GetCapturedStdout();
    EXPECT_NE(
        out.find("The version number of the configfile is higher \nthan the version of the software to write the "
                 "configfile\nIn order to not corrupt the configfile, the software will not write the configfile."),
        std::string::npos);
    EXPECT_EQ(slurp(dir / "VEXAConfig.cfg"), before);
    EXPECT_FALSE(fs::exists(dir / "VEXAConfig.cfg_bakup"));
}

TEST_F(ConfigFile, FlavourOfTheFileDecides)
{
    // The file declares flavour 1 and holds one configuration of each kind. A list that asks for
    // flavour 0 fails as incompatible, while one that asks for -1 takes the flavour of the file
    // and keeps just the configuration that fits it, giving a count of 1.
    spit(dir / "VEXAConfig.cfg", "#RDB 1\n[_internal_]\nNumber of configs = 2\nRip Flavour = 1\n[I]\nConfigName = I\n"
                                 "OutputType = HP Indigo\n[R]\nConfigName = R\nOutputType = RTL file\n");
    TConfig_Array zero(0, nullptr, true);
    EXPECT_EQ(zero.error, kIncompatibleFlavour);
    TConfig_Array any(-1, nullptr, true);
    EXPECT_EQ(any.error, kListOk);
    EXPECT_EQ(any.flavour, 1);
    ASSERT_EQ(any.count, 1);
    EXPECT_EQ(any.configs[0].configName, std::string("I"));

    // Without a flavour in the header nothing is incompatible. Asking for 0 still filters the list
    // down to one configuration, and asking for -1 keeps both.
    spit(dir / "VEXAConfig.cfg", "#RDB 1\n[_internal_]\nNumber of configs = 2\n[I]\nConfigName = I\n"
                                 "OutputType = HP Indigo\n[R]\nConfigName = R\nOutputType = RTL file\n");
    TConfig_Array noFlavourZero(0, nullptr, true);
    EXPECT_EQ(noFlavourZero.count, 1);
    TConfig_Array noFlavourAny(-1, nullptr, true);
    EXPECT_EQ(noFlavourAny.count, 2);
}

TEST_F(ConfigFile, NamesThatDifferInCaseStayApartAndARepeatedNameIsNeverWritten)
{
    TConfig_Array list(0, nullptr, false);
    TConfig a, b;
    a.Set_Output_FilePath("/first");
    b.Set_Output_FilePath("/second");
    // Names are compared with regard to case, so these two are different sections. The two paths
    // tell them apart after reading, which would reveal one section overwriting the other.
    list.Add_Config(a, "Twin");
    list.Add_Config(b, "twin");
    // An empty name is a name and is kept, unlike a missing one, which leaves the record out of
    // the file.
    list.Add_Config(a, "");
    ASSERT_EQ(list.Write_File(), 0);
    const std::string written = slurp(dir / "VEXAConfig.cfg");
    TConfig_Array back(0, nullptr, true);
    ASSERT_EQ(back.count, 3);
    EXPECT_EQ(back.configs[2].configName, std::string(""));
    EXPECT_EQ(back.configs[0].outputPath, std::string("/first"));
    EXPECT_EQ(back.configs[1].outputPath, std::string("/second"));

    // A second "Twin" would be a second section of that name: the file
    // would not read back, so it is not written and stays as it was.
    list.Add_Config(b, "Twin");
    testing::internal::CaptureStdout();
    EXPECT_EQ(list.Write_File(), -1);
    const std::string out = testing::internal::GetCapturedStdout();
    EXPECT_NE(out.find("is not written: two configurations are named Twin\n"), std::string::npos) << out;
    EXPECT_EQ(slurp(dir / "VEXAConfig.cfg"), written);

    // Nor is a name that differs from another only by trailing blanks.
    TConfig_Array blanks(0, nullptr, false);
    blanks.Add_Config(a, "Twin");
    blanks.Add_Config(b, "Twin \t");
    testing::internal::CaptureStdout();
    EXPECT_EQ(blanks.Write_File(), -1);
    const std::string said = testing::internal::GetCapturedStdout();
    EXPECT_NE(said.find("is not written: two configurations are named Twin \t\n"), std::string::npos) << said;
    EXPECT_EQ(slurp(dir / "VEXAConfig.cfg"), written);
}

TEST_F(ConfigFile, ARepeatedSectionOrNameIsRefusedAsDamage)
{
    // clang-format off
    const struct { const char* file; const char* message; } cases[] = {
        {"duplicate-section.cfg", "is damaged: the section Proof RTL appears twice\n"},
        {"duplicate-name.cfg", "is damaged: two configurations are named Proof A\n"},
        {"trailing-blank-name.cfg", "is damaged: two configurations are named Proof A \n"},
    };
    // clang-format on
    for (const auto& c : cases) {
        SCOPED_TRACE(c.file);
        // Each case uses the same target, and copying onto an existing file fails unless
        // overwriting is asked for.
        fs::copy_file(dataDir() / "bad" / c.file, dir / "VEXAConfig.cfg", fs::copy_options::overwrite_existing);
        const std::string original = slurp(dir / "VEXAConfig.cfg");
        testing::internal::CaptureStdout();
        TConfig_Array list(0, nullptr, true);
        const std::string out = testing::internal::GetCapturedStdout();
        EXPECT_EQ(list.count, 0);
        EXPECT_EQ(list.error, 4);
        // The reported name is given as it stands in the file. In the third case it ends in a
        // blank, which is the only thing that sets it apart from the name it repeats.
        EXPECT_NE(out.find(c.message), std::string::npos) << out;
        // No write-back replaces the damaged file, so neither value is lost.
        list.Add_Config(TConfig(), "Other");
        testing::internal::CaptureStdout();
        EXPECT_NE(list.Write_File(), 0);
        testing::internal::GetCapturedStdout();
        EXPECT_EQ(slurp(dir / "VEXAConfig.cfg"), original);
    }
}

// A hand-edited file: a key given twice (in any case) or aligned with extra
// blanks. Items apply in order, so the later value holds; each repeat is
// told, the file is read whole and written back with one item per key.
TEST_F(ConfigFile, ARepeatedOrBlankAlignedKeyKeepsTheFileAndTheLaterValueHolds)
{
    // The part without a count is kept separate so that one case can supply its own count lines.
    // There the count is 4 and then 1; with one section in the file, the read succeeds only if the
    // later value holds.
    const std::string head = "#RDB 1\n[_internal_]\n";
    const std::string header = head + "Number of configs = 1\nVersion Number = 7\nRip Flavour = 0\n";
    const std::string section = "[Proof RTL]\nConfigName = Proof RTL\nOutputType = RTL file\n";
    // clang-format off
    const struct { const char* what; std::string text; const char* repeated; const char* path; double resolution; } cases[] = {
        {"a key twice",               header + section + "FileName = /out/rtl\nFileName = /out/other\n",
         "the key FileName appears more than once in the section Proof RTL", "/out/other", 600},
        {"a key twice in other case", header + section + "FileName = /out/rtl\nfilename = /out/other\n",
         "the key FileName appears more than once in the section Proof RTL", "/out/other", 600},
        {"a header key twice",        head + "Number of configs = 4\nNumber of configs = 1\nVersion Number = 7\n"
                                           + section + "FileName = /out/rtl\n",
         "the key Number of configs appears more than once in the section _internal_", "/out/rtl", 600},
        {"blanks before the =",       header + section + "FileName = /out/rtl\nResolution   = 1200\n", nullptr,
         "/out/rtl", 1200},
        {"blanks around the key",     header + section + "  FileName\t  = /out/other\n", nullptr, "/out/other", 600},
        {"aligned and repeated",      header + section + "Resolution = 300\nResolution    = 1200\nFileName = /out/rtl\n",
         "the key Resolution appears more than once in the section Proof RTL", "/out/rtl", 1200},
    };
    // clang-format on
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const fs::path file = dir / "VEXAConfig.cfg";
        std::string out;
        const std::unique_ptr<TConfig_Array> read = readFrom(c.text, out);
        TConfig_Array& list = *read;
        ASSERT_EQ(list.count, 1) << out;
        EXPECT_EQ(list.error, 0);
        EXPECT_EQ(list.configs[0].outputPath, std::string(c.path));
        EXPECT_EQ(list.configs[0].resolution, c.resolution);
        EXPECT_EQ(out.find("is damaged"), std::string::npos) << out;
        // A null entry stands for a case in which the key is merely padded with blanks. Such a key
        // is no repeat, so no warning at all may be printed.
        if (c.repeated)
            EXPECT_NE(out.find("Warning : configuration file " + file.string() + ": " + c.repeated
                               + "; the last value is used\n"),
                      std::string::npos)
                << out;
        else
            EXPECT_EQ(out.find("Warning"), std::string::npos) << out;

        // The write-back keeps the value that held, once, under its own key.
        list.configs[0].changed = 1;
        testing::internal::CaptureStdout();
        // The captured text is fetched in the message only when the assertion fails, and the test
        // then returns. On success the message is not evaluated, so the next line has to end the
        // capture.
        ASSERT_EQ(list.Write_File(), 0) << testing::internal::GetCapturedStdout();
        testing::internal::GetCapturedStdout();
        const std::string written = slurp(file);
        EXPECT_NE(written.find(std::string("FileName = ") + c.path + "\n"), std::string::npos) << written;
        // Searching again from one character past the first match finds a second occurrence if
        // there is one, so a repeated key must have shrunk to a single item.
        EXPECT_EQ(written.find("FileName", written.find("FileName") + 1), std::string::npos) << written;
        // Cases without a resolution expect 600, the default, and the write puts that value into
        // the file too.
        EXPECT_NE(written.find("Resolution = " + std::to_string(static_cast<int>(c.resolution)) + "\n"),
                  std::string::npos)
            << written;
        EXPECT_EQ(written.find("Resolution", written.find("Resolution") + 1), std::string::npos) << written;
        TConfig_Array back(0, nullptr, true);
        ASSERT_EQ(back.count, 1);
        EXPECT_EQ(back.configs[0].outputPath, std::string(c.path));
        EXPECT_EQ(back.configs[0].resolution, c.resolution);
    }
}

// Items apply in order: a repeated key whose item replaces ends with its
// last value, one whose item adds (a keyline name of the header, a colour
// of a configuration) keeps every value. Each repeated key is told once.
TEST_F(ConfigFile, ARepeatedKeyAddsOrReplacesAsItsItemsDoAndIsToldOnce)
{
    // The count is fixed at 1 and each case adds either header lines before the configuration or
    // items after it, so the place where a line is appended decides which section it belongs to.
    const std::string head = "#RDB 1\n[_internal_]\nNumber of configs = 1\nVersion Number = 7\nRip Flavour = 0\n";
    const std::string lumi = "[Lumi]\nConfigName = Lumi\nOutputType = LUMISTRAND output\n";
    // The two endings tell the kinds of item apart. The ending follows the kind of key and not the
    // outcome: Keyline2 given as Left and then left is reported as added, though the list keeps a
    // single name because keyline names match in any case.
    const std::string used = "; the last value is used\n", added = "; every value is added\n";
    const std::string header = "the section _internal_", section = "the section Lumi";
    // clang-format off
    const struct {
        const char* what; std::string text;
        std::vector<std::string> told; // each warning's key, section and ending
        std::vector<std::string> keylines, colours; double resolution;
    } cases[] = {
        {"a keyline twice",               head + "Keyline1 = Left\nKeyline1 = Right\n" + lumi,
         {"the key Keyline1 appears more than once in " + header + added},
         {"*Cad*", "Left", "Right"}, {}, 600},
        {"a keyline thrice, other case",  head + "Keyline1 = Left\nkeyline1 = Right\nKEYLINE1 = Top\n" + lumi,
         {"the key Keyline1 appears more than once in " + header + added},
         {"*Cad*", "Left", "Right", "Top"}, {}, 600},
        {"one keyline name twice",        head + "Keyline2 = Left\nKeyline2 = left\n" + lumi,
         {"the key Keyline2 appears more than once in " + header + added}, {"*Cad*", "Left"}, {}, 600},
        {"a colour twice",                head + lumi + "ColorInfo1 = Cyan,Process,150,Round,15,<None>\n"
                                                      "ColorInfo1 = Orange,Designer,133,Ellipse,45,<None>\n",
         {"the key ColorInfo1 appears more than once in " + section + added},
         {"*Cad*"}, {"Cyan", "Orange,Designer"}, 600},
        {"colours numbered apart",        head + lumi + "ColorInfo1 = Cyan,Process,150,Round,15,<None>\n"
                                                      "ColorInfo2 = Black,Process,150,Round,45,<None>\n",
         {}, {"*Cad*"}, {"Cyan", "Black"}, 600},
        {"a replacing key twice",         head + lumi + "Resolution = 300\nResolution = 1200\n",
         {"the key Resolution appears more than once in " + section + used}, {"*Cad*"}, {}, 1200},
        {"both kinds in both sections",   head + "Keyline1 = Left\nBleed V = 2\nKeyline1 = Right\nBleed V = 3\n" + lumi
                                               + "Resolution = 300\nColorInfo1 = Cyan,Process,150,Round,15,<None>\n"
                                                 "resolution = 720\nColorInfo1 = Black,Process,150,Round,45,<None>\n",
         {"the key Keyline1 appears more than once in " + header + added,
          "the key Bleed V appears more than once in " + header + used,
          "the key Resolution appears more than once in " + section + used,
          "the key ColorInfo1 appears more than once in " + section + added},
         {"*Cad*", "Left", "Right"}, {"Cyan", "Black"}, 720},
    };
    // clang-format on
    const fs::path file = dir / "VEXAConfig.cfg";
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        std::string out;
        const std::unique_ptr<TConfig_Array> read = readFrom(c.text, out);
        TConfig_Array& list = *read;
        ASSERT_EQ(list.count, 1) << out;
        EXPECT_EQ(list.error, 0);
        std::string expected;
        // The warnings are joined in the order of the file, header section first, and compared as
        // a whole. A missing, additional or doubled warning therefore fails, which a search for
        // single messages would not show.
        for (const std::string& t : c.told)
            expected += "Warning : configuration file " + file.string() + ": " + t;
        EXPECT_EQ(out, expected);
        EXPECT_EQ(list.keylines, c.keylines);
        std::vector<std::string> colours;
        for (int i = 0; i < list.configs[0].colours.count(); ++i) {
            // A colour is written here as its name alone when its group is Process and as name and
            // group otherwise, for example Orange,Designer. This keeps the expected lists short
            // without hiding a wrong group.
            const Text group = list.configs[0].colours.Get_Group(i);
            colours.push_back(*list.configs[0].colours.Get_Name(i)
                              + (group == std::string("Process") ? "" : "," + *group));
        }
        EXPECT_EQ(colours, c.colours);
        EXPECT_EQ(list.configs[0].resolution, c.resolution);

        // Written back, every value that was added stands under a key of
        // its own and reads back as it was read.
        list.configs[0].changed = 1;
        testing::internal::CaptureStdout();
        ASSERT_EQ(list.Write_File(), 0) << testing::internal::GetCapturedStdout();
        testing::internal::GetCapturedStdout();
        testing::internal::CaptureStdout();
        TConfig_Array back(0, nullptr, true);
        // The silence matters: if two added values had been written under the same key again, this
        // read would warn about the repeat.
        EXPECT_EQ(testing::internal::GetCapturedStdout(), "");
        ASSERT_EQ(back.count, 1);
        EXPECT_EQ(back.keylines, c.keylines);
        EXPECT_EQ(back.configs[0].colours.count(), static_cast<int>(c.colours.size()));
        EXPECT_EQ(back.configs[0].resolution, c.resolution);
    }
}

// However often a key repeats, it is told once: a flood of one hand-edited
// line neither floods the output nor loses what the items give.
TEST_F(ConfigFile, AKeyRepeatedAHundredThousandTimesIsToldOnce)
{
    const fs::path file = dir / "VEXAConfig.cfg";
    std::string text = "#RDB 1\n[_internal_]\nNumber of configs = 1\nVersion Number = 7\nRip Flavour = 0\n";
    // The same name is given each time, so adding it again changes nothing and one Left remains
    // beside the built-in *Cad*.
    for (int i = 0; i < 100000; ++i)
        text += "Keyline1 = Left\n";
    text += "[Lumi]\nConfigName = Lumi\nOutputType = LUMISTRAND output\n";
    // The values run from 1 to 100000, so the expected resolution can come only from the last
    // line. A reader that kept the first value would give 1.
    for (int i = 1; i <= 100000; ++i)
        text += "Resolution = " + std::to_string(i) + "\n";
    std::string out;
    const std::unique_ptr<TConfig_Array> read = readFrom(text, out);
    const TConfig_Array& list = *read;
    // The output is cut to 2000 characters in the failure message for the same reason that the
    // lines are counted before the full comparison.
    ASSERT_EQ(list.count, 1) << out.substr(0, 2000);
    // Counted first, so a flood is not printed whole.
    ASSERT_EQ(std::count(out.begin(), out.end(), '\n'), 2);
    EXPECT_EQ(out, "Warning : configuration file " + file.string()
                       + ": the key Keyline1 appears more than once in the section _internal_; every value is added\n"
                         "Warning : configuration file "
                       + file.string()
                       + ": the key Resolution appears more than once in the section Lumi; the last value is used\n");
    EXPECT_EQ(list.keylines, (std::vector<std::string>{"*Cad*", "Left"}));
    EXPECT_EQ(list.configs[0].resolution, 100000);
}

TEST_F(ConfigFile, WritesLumistrandHeaderOnlyWhenNeededAndKeylinesUpToNine)
{
    TConfig_Array list(0, nullptr, false);
    list.Add_Config(TConfig(), "Plain");
    ASSERT_EQ(list.Write_File(), 0);
    // A list without a LUMISTRAND configuration leaves these header items out, and a list read
    // from such a file reports that it holds the defaults.
    EXPECT_EQ(slurp(dir / "VEXAConfig.cfg").find("Display Units"), std::string::npos);
    TConfig_Array plain(0, nullptr, true);
    EXPECT_TRUE(plain.Lumistrand_Defaults());

    TConfig lumi;
    lumi.Set_Output_Type("LUMISTRAND output");
    list.Add_Config(lumi, "Lumi");
    // The loop adds nine names, and K10 landing under Keyline10 shows that the number is the place
    // in the list, with place 1 already taken. The write puts all of them into the file, but
    // reading it back gives nine keylines in all.
    for (int i = 2; i <= 10; ++i)
        list.Add_Keyline(("K" + std::to_string(i)).c_str());
    ASSERT_EQ(list.Write_File(), 0);
    EXPECT_NE(slurp(dir / "VEXAConfig.cfg").find("Keyline10 = K10\n"), std::string::npos);
    TConfig_Array back(0, nullptr, true);
    EXPECT_EQ(back.keylines.size(), 9u);
}

TEST_F(ConfigFile, PostScriptWithoutPpdExtensionIsMarked)
{
    // The file exists but lacks the .ppd extension, so it is the name and not a missing file that
    // leads to the marker. The write still succeeds and prints a warning.
    spit(scratch / "driver.txt", "x");
    TConfig_Array list(0, nullptr, false);
    TConfig ps;
    ps.Set_Output_Type("PS (Screened)");
    ps.Set_PPDFileSpec((scratch / "driver.txt").c_str());
    list.Add_Config(ps, "PS");
    testing::internal::CaptureStdout();
    ASSERT_EQ(list.Write_File(), 0);
    EXPECT_NE(testing::internal::GetCapturedStdout().find("Warning: no PPD filespec was found\n"), std::string::npos);
    EXPECT_NE(slurp(dir / "VEXAConfig.cfg").find("PPD Filespec = NoPPDFileSpecFound\n"), std::string::npos);
}

TEST_F(ConfigFile, PasswordsAreStoredProtectedAndKeepTheirStoredForm)
{
    TConfig_Array list(0, nullptr, false);
    TConfig c;
    c.Set_Output_Type("PDF (Screened)");
    c.Set_Output_To(2);
    c.Set_FTP_Password("ftp secret");
    // The two PDF passwords are set together with the flags that say they are required, and the
    // FTP password with its output target, so that all three belong to settings that are in use.
    c.pdfOpenRequired = 1;
    c.Set_PDFOpenPassword("open secret");
    c.pdfPermissionRequired = 1;
    c.Set_PDFPermissionPassword("perm secret");
    list.Add_Config(c, "Secure");
    ASSERT_EQ(list.Write_File(), 0);
    const std::string first = slurp(dir / "VEXAConfig.cfg");
    for (const char* secret : {"ftp secret", "open secret", "perm secret"})
        EXPECT_EQ(first.find(secret), std::string::npos) << secret;

    TConfig_Array back(0, nullptr, true);
    ASSERT_EQ(back.count, 1);
    EXPECT_EQ(back.configs[0].ftpPassword.value, std::string("ftp secret"));
    EXPECT_EQ(back.configs[0].pdfOpenPassword.value, std::string("open secret"));
    EXPECT_EQ(back.configs[0].pdfPermissionPassword.value, std::string("perm secret"));
    // Setting the value it already has must not disturb the stored form, which the byte comparison
    // after the write shows. A different value, as set further down, must be stored anew.
    back.configs[0].Set_PDFOpenPassword("open secret"); // unchanged value
    ASSERT_EQ(back.Write_File(), 0);
    EXPECT_EQ(slurp(dir / "VEXAConfig.cfg"), first);

    back.configs[0].Set_FTP_Password("new secret");
    ASSERT_EQ(back.Write_File(), 0);
    TConfig_Array changed(0, nullptr, true);
    EXPECT_EQ(changed.configs[0].ftpPassword.value, std::string("new secret"));
}

TEST_F(ConfigFile, AnotherMachinesPasswordIsAnErrorAndKeptAsStored)
{
    TConfig_Array list(0, nullptr, false);
    TConfig c;
    c.Set_Output_To(2);
    c.Set_FTP_Password("ftp secret");
    list.Add_Config(c, "Remote");
    ASSERT_EQ(list.Write_File(), 0);
    const std::string written = slurp(dir / "VEXAConfig.cfg");
    // The key is removed between the write and the read, so the stored text stays intact but can
    // no longer be turned back into the password.
    fs::remove_all(fs::path(std::getenv("ZQ_PLATFORM_ROOT")) / "dataprotection"); // another machine's key

    testing::internal::CaptureStdout();
    TConfig_Array back(0, nullptr, true);
    const std::string out = testing::internal::GetCapturedStdout();
    EXPECT_NE(
        out.find("Error : the stored FTP Password of configuration Remote cannot be decrypted on this computer\n"),
        std::string::npos);
    ASSERT_EQ(back.count, 1);
    EXPECT_FALSE(back.configs[0].ftpPassword.value);
    // The list keeps an empty value together with a mark that the stored form could not be read.
    // This separates it from a password that was never set, and lets the write put the stored text
    // back unchanged.
    EXPECT_TRUE(back.configs[0].ftpPassword.unreadable);
    // Without this mark the unchanged bytes could simply mean that nothing was written.
    back.listChanged = 1;
    ASSERT_EQ(back.Write_File(), 0);
    EXPECT_EQ(slurp(dir / "VEXAConfig.cfg"), written);
}

TEST_F(ConfigFile, BadFilesFailTheReadAndAreLeftAlone)
{
    // The cases come from the folder itself, so a new .cfg file placed there is tested without a
    // change here. It must be one that makes initialising return -2.
    for (const auto& entry : fs::directory_iterator(dataDir() / "bad")) {
        if (entry.path().extension() != ".cfg")
            continue;
        SCOPED_TRACE(entry.path().filename().string());
        fs::copy_file(entry.path(), dir / "VEXAConfig.cfg", fs::copy_options::overwrite_existing);
        const std::string before = slurp(dir / "VEXAConfig.cfg");
        testing::internal::CaptureStdout();
        EXPECT_EQ(TTESSALIN_Config_Init_NoConnect(), -2);
        TTESSALIN_Config_End();
        testing::internal::GetCapturedStdout();
        EXPECT_EQ(slurp(dir / "VEXAConfig.cfg"), before);
    }
}

TEST_F(ConfigFile, ATooLongValueFailsTheWriteAndKeepsTheOldFile)
{
    TConfig_Array list(0, nullptr, false);
    list.Add_Config(TConfig(), "Short");
    ASSERT_EQ(list.Write_File(), 0);
    const std::string before = slurp(dir / "VEXAConfig.cfg");
    TConfig longPath;
    // A path of 300 characters is longer than a value may be. The first write holds only a short
    // configuration, so there is a good file to keep.
    longPath.Set_Output_FilePath(std::string(300, 'p').c_str());
    list.Add_Config(longPath, "Long");
    TConfig ps;
    ps.Set_Output_Type("PS (Screened)");
    ps.Set_PPDFileSpec((scratch / "x.ppd").c_str());
    const char* pairs[] = {"*PageSize", "A4"};
    ps.Set_Config_Name("PS");
    ps.Set_PPDSettings(1, pairs);
    // This configuration is valid and has PPD settings of its own. It shows that a failure in one
    // record also stops the settings database, which did not exist before and must not appear.
    list.Add_Config(ps, "PS");
    testing::internal::CaptureStdout();
    EXPECT_EQ(list.Write_File(), -1);
    testing::internal::GetCapturedStdout();
    EXPECT_EQ(slurp(dir / "VEXAConfig.cfg"), before);
    for (const auto& entry : fs::directory_iterator(dir))
        EXPECT_EQ(entry.path().filename().string().find(".tmp"), std::string::npos) << entry.path();
    EXPECT_FALSE(fs::exists(dir / "VEXAConfigPPDSet.drs"));
}

TEST_F(ConfigFile, BackupsAreTheFileNamesWithBakupAppended)
{
    // A write that fails after its backups were made leaves them, under
    // these names, holding what was there before.
    const struct
    {
        const char* file;
        const char* backup;
        const char* driverFile;
        const char* driverBackup;
    } cases[] = {
        {"VEXAConfig.cfg", "VEXAConfig.cfg_bakup", "VEXAConfigDrvset.drs", "VEXAConfigDrvset.drs_bakup"},
        {"my.cfg", "my.cfg_bakup", "myDrvset.drs", "myDrvset.drs_bakup"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.file);
        // The two cases share one folder but have different file names, so neither disturbs the
        // other. The fixture includes a Windows printer, which makes the write produce the driver
        // settings file whose backup is checked too.
        TConfig_Array list(0, (dir / c.file).c_str(), false);
        fill(list);
        ASSERT_EQ(list.Write_File(), 0);
        // A successful write leaves no backup, so the one found later must come from the failed
        // write.
        EXPECT_FALSE(fs::exists(dir / c.backup));
        const std::string file = slurp(dir / c.file), driver = slurp(dir / c.driverFile);
        TConfig longPath;
        longPath.Set_Output_FilePath(std::string(300, 'p').c_str());
        list.Add_Config(longPath, "Long");
        testing::internal::CaptureStdout();
        EXPECT_EQ(list.Write_File(), -1);
        testing::internal::GetCapturedStdout();
        EXPECT_EQ(slurp(dir / c.file), file);
        EXPECT_EQ(slurp(dir / c.backup), file);
        EXPECT_EQ(slurp(dir / c.driverBackup), driver);
    }
}

TEST_F(ConfigFile, ThePpdSettingsDatabaseIsNamedAfterTheConfigurationFile)
{
    // Two configuration files in one folder keep their PPD settings apart.
    const struct
    {
        const char* file;
        const char* database;
        const char* value;
    } cases[] = {
        {"VEXAConfig.cfg", "VEXAConfigPPDSet.drs", "A4"},
        {"my.cfg", "myPPDSet.drs", "A3"},
        {"other.v2.cfg", "other.v2PPDSet.drs", "A5"},
    };
    // All three files are written before any is read. If they shared one database, the last value,
    // A5, would replace the earlier ones, and the second loop would find it under the first file.
    for (const auto& c : cases) {
        TConfig_Array list(0, (dir / c.file).c_str(), false);
        TConfig ps;
        ps.Set_Output_Type("PS (Unscreened)");
        ps.Set_PPDFileSpec((scratch / "x.ppd").c_str());
        const char* pairs[] = {"*PageSize", c.value};
        ps.Set_Config_Name("PS Proof");
        ps.Set_PPDSettings(1, pairs);
        list.Add_Config(ps, "PS Proof");
        ASSERT_EQ(list.Write_File(), 0) << c.file;
    }
    for (const auto& c : cases) {
        SCOPED_TRACE(c.file);
        // The database name keeps everything before the last extension, so other.v2.cfg gives
        // other.v2PPDSet.drs and not otherPPDSet.drs. The whole text is compared, so settings of
        // another file would show up here.
        EXPECT_EQ(slurp(dir / c.database),
                  std::string("#RDB 1\n[_internal_]\n[PS Proof_x.ppd]\n*PageSize = ") + c.value + "\n");
        TConfig_Array back(0, (dir / c.file).c_str(), true);
        ASSERT_EQ(back.count, 1);
        ASSERT_EQ(back.configs[0].ppdSettings.count(), 1);
        EXPECT_EQ(back.configs[0].ppdSettings.pairs()[0].second, std::string(c.value));
    }
}

TEST_F(ConfigFile, PpdSettingsOfTheFormerFixedNameDatabaseAreStillRead)
{
    // Files written before the database was named after its file kept
    // every file's PPD settings in "VEXAConfigPPDSet.drs".
    TConfig_Array list(0, (dir / "my.cfg").c_str(), false);
    TConfig ps;
    ps.Set_Output_Type("PS (Unscreened)");
    ps.Set_PPDFileSpec((scratch / "x.ppd").c_str());
    const char* pairs[] = {"*PageSize", "A3"};
    ps.Set_Config_Name("PS Proof");
    ps.Set_PPDSettings(1, pairs);
    list.Add_Config(ps, "PS Proof");
    ASSERT_EQ(list.Write_File(), 0);
    // Renaming the new database recreates the former layout: the settings of my.cfg exist only
    // under the fixed name, so the read can find A3 nowhere else.
    fs::rename(dir / "myPPDSet.drs", dir / "VEXAConfigPPDSet.drs");
    const std::string former = slurp(dir / "VEXAConfigPPDSet.drs");

    TConfig_Array back(0, (dir / "my.cfg").c_str(), true);
    ASSERT_EQ(back.count, 1);
    ASSERT_EQ(back.configs[0].ppdSettings.count(), 1);
    EXPECT_EQ(back.configs[0].ppdSettings.pairs()[0].second, std::string("A3"));
    // The list was only read, so it is marked as changed to make the write produce the new
    // database.
    back.listChanged = 1;
    ASSERT_EQ(back.Write_File(), 0);
    EXPECT_EQ(slurp(dir / "myPPDSet.drs"), former) << "the next write gives the file its own database";
    EXPECT_EQ(slurp(dir / "VEXAConfigPPDSet.drs"), former) << "the former database is left as it is";
}

TEST_F(ConfigFile, AFolderWithADotIsAFolder)
{
    const fs::path dotted = scratch / "configs.v2";
    // The folder has to exist before the list is created, since its name alone, ending in .v2,
    // looks like a file with an extension.
    fs::create_directories(dotted);
    TConfig_Array list(0, dotted.c_str(), false);
    EXPECT_EQ(list.filePath, (dotted / "VEXAConfig.cfg").string());
    // Neither of the next two paths is created here, so the name has to decide: one ending in .cfg
    // is taken as the file itself, and one without an extension as a folder that gets the standard
    // file name.
    TConfig_Array file(0, (scratch / "my.cfg").c_str(), false);
    EXPECT_EQ(file.filePath, (scratch / "my.cfg").string());
    TConfig_Array missingFolder(0, (scratch / "notyet").c_str(), false);
    EXPECT_EQ(missingFolder.filePath, (scratch / "notyet" / "VEXAConfig.cfg").string());
}
