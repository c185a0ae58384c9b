// Proof and merge tickets: options, stored and read back, and bad files.
#include "Imported/tessalinticket/TessalinTicket.h"

#include "cmake/testmain/ZqNotFiles.h"

#include "Imported/anydict/AnyDict.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <unistd.h>

namespace fs = std::filesystem;

namespace {

using Ticket = std::unique_ptr<TessalinTicket, void (*)(TessalinTicket*)>;
using Merge = std::unique_ptr<TessalinMergeTicket, void (*)(TessalinMergeTicket*)>;

// The deleter is a plain function pointer, so it has to be handed over with the ticket. Ownership
// here matters because a failed ASSERT returns from the test at once, and the ticket is still
// deleted on that path.
Ticket newTicket() { return Ticket(TESSALINTICKET_New_Ticket(), TESSALINTICKET_Delete_Ticket); }

// The process id keeps test runs that share one temporary folder apart. Within one process the
// same name gives the same path, so each test uses a name of its own.
std::string scratch(const std::string& name)
{
    return ::testing::TempDir() + "ticket-" + std::to_string(::getpid()) + "-" + name;
}

} // namespace

TEST(TessalinTicket, OptionsSurviveWritingAndReading)
{
    Ticket t = newTicket();
    ASSERT_EQ(TESSALINTICKET_Set_Config_Option(t.get(), "Tiff (Screened) Proof", "job 12"), 0);
    TESSALINTICKET_Set_Monochrome_Black(t.get(), 1);
    TESSALINTICKET_Set_Use_DGC(t.get(), 1);
    // 2 rather than 1, so that a value squeezed to yes or no on its way through the file would be
    // noticed.
    TESSALINTICKET_Set_ScaleToFitOption(t.get(), 2);
    TESSALINTICKET_Set_VariableDataFlag(t.get(), 1);
    ASSERT_EQ(TESSALINTICKET_Set_OutputProfileToBeEmbedded(t.get(), "ISOcoated_v2.icc"), 0);
    ASSERT_EQ(TESSALINTICKET_Set_HPIOption_Int(t.get(), "Indigo_PrintPriority", 70), 0);
    // The text holds spaces and an equals sign, so a store that splits key and value at such
    // characters would not bring it back whole.
    ASSERT_EQ(TESSALINTICKET_Set_HPIOption_Text(t.get(), "Indigo_JobComment", "rush = today"), 0);
    const std::string path = scratch("round.tct");
    ASSERT_EQ(TESSALINTICKET_Write_Ticket(t.get(), path.c_str()), 0);

    // Reading goes into a second, new ticket: whatever it returns below can only have come from
    // the file.
    Ticket back = newTicket();
    ASSERT_EQ(TESSALINTICKET_Read_Ticket(back.get(), path.c_str()), 0);
    char config[256], output[256], profile[512];
    ASSERT_EQ(TESSALINTICKET_Get_Config_Option(back.get(), config, sizeof config, output, sizeof output), 0);
    EXPECT_STREQ(config, "Tiff (Screened) Proof");
    EXPECT_STREQ(output, "job 12");
    EXPECT_EQ(TESSALINTICKET_Is_Monochrome_Black(back.get()), 1);
    EXPECT_EQ(TESSALINTICKET_Get_Use_DGC(back.get()), 1);
    EXPECT_EQ(TESSALINTICKET_Get_ScaleToFitOption(back.get()), 2);
    EXPECT_EQ(TESSALINTICKET_Get_VariableDataFlag(back.get()), 1);
    ASSERT_EQ(TESSALINTICKET_Get_OutputProfileToBeEmbedded(back.get(), profile, sizeof profile), 0);
    EXPECT_STREQ(profile, "ISOcoated_v2.icc");
    const CStringKeyDict* hpi = TESSALINTICKET_Get_HPIOptions(back.get());
    // ASSERT rather than EXPECT, because the next lines dereference the pointer. The dictionary
    // belongs to back and must not be deleted here.
    ASSERT_NE(hpi, nullptr);
    EXPECT_EQ(hpi->at("Indigo_PrintPriority").integer(), 70);
    EXPECT_EQ(hpi->at("Indigo_JobComment").text(), "rush = today");
    // The name must match the one the writer gives its temporary file; with any other suffix this
    // check would pass without testing anything.
    EXPECT_FALSE(fs::exists(path + ".tmp-" + std::to_string(::getpid()))); // renamed into place
    fs::remove(path);
}

TEST(TessalinTicket, UnsetOptionsReadAsNothing)
{
    Ticket t = newTicket();
    // The buffers start with a text, so the empty profile further down proves that the call wrote
    // the terminator itself.
    char config[16] = "x", output[16] = "x", profile[16] = "x";
    // A missing configuration is an error, while a missing profile, below, is success with an
    // empty text. Callers have to treat the two differently.
    EXPECT_EQ(TESSALINTICKET_Get_Config_Option(t.get(), config, sizeof config, output, sizeof output),
              kTicketBadArgument);
    EXPECT_EQ(TESSALINTICKET_Is_Monochrome_Black(t.get()), 0);
    EXPECT_EQ(TESSALINTICKET_Get_Use_DGC(t.get()), 0);
    EXPECT_EQ(TESSALINTICKET_Get_HPIOptions(t.get()), nullptr);
    EXPECT_EQ(TESSALINTICKET_Get_OutputProfileToBeEmbedded(t.get(), profile, sizeof profile), 0);
    EXPECT_STREQ(profile, "");
    // A null ticket reads like one whose flag is unset.
    EXPECT_EQ(TESSALINTICKET_Get_Use_DGC(nullptr), 0);
}

TEST(TessalinTicket, LongTextsAreRefusedOrReportedNotCut)
{
    Ticket t = newTicket();
    const std::string tooLong(300, 'a');
    EXPECT_EQ(TESSALINTICKET_Set_Config_Option(t.get(), tooLong.c_str(), "out"), kTicketBadArgument);
    // An empty configuration name is refused like an overlong one, even though the output name
    // beside it is good.
    EXPECT_EQ(TESSALINTICKET_Set_Config_Option(t.get(), "", "out"), kTicketBadArgument);
    EXPECT_EQ(TESSALINTICKET_Set_HPIOption_Text(t.get(), "k", tooLong.c_str()), kTicketBadArgument);
    ASSERT_EQ(TESSALINTICKET_Set_Config_Option(t.get(), "Proof", "a long output name"), 0);
    // "Proof" needs 6 bytes and fits in 16; the output name has 18 characters and needs 19, but
    // gets 8. The error therefore comes from the second buffer alone.
    char config[16], output[8];
    EXPECT_EQ(TESSALINTICKET_Get_Config_Option(t.get(), config, sizeof config, output, sizeof output), kTicketTooLong);
    // The buffer that was too small is left empty, not filled with the first 7 characters, so a
    // caller that overlooks the error does not go on with a shortened name.
    EXPECT_STREQ(output, "");
}

TEST(TessalinTicket, MergeTicketsKeepTheirConfigurationAndFlag)
{
    Merge m(TESSALINTICKET_New_MergeTicket(), TESSALINTICKET_Delete_MergeTicket);
    ASSERT_EQ(TESSALINTICKET_Set_Merge_Config_Option(m.get(), "Sheet", "sheet 1"), 0);
    TESSALINTICKET_Set_Merge_Monochrome_Black(m.get(), 1);
    const std::string path = scratch("merge.mct");
    ASSERT_EQ(TESSALINTICKET_Write_MergeTicket(m.get(), path.c_str()), 0);
    // Opening makes a new ticket that the caller owns. On failure the result is null, and
    // unique_ptr does not call its deleter for null.
    Merge back(TESSALINTICKET_Open_MergeTicket(path.c_str()), TESSALINTICKET_Delete_MergeTicket);
    ASSERT_NE(back, nullptr);
    char config[256], output[256];
    ASSERT_EQ(TESSALINTICKET_Get_Merge_Config_Option(back.get(), config, sizeof config, output, sizeof output), 0);
    EXPECT_STREQ(config, "Sheet");
    EXPECT_STREQ(output, "sheet 1");
    EXPECT_EQ(TESSALINTICKET_Is_Merge_Monochrome_Black(back.get()), 1);
    // A proof ticket is not a merge ticket.
    Ticket t = newTicket();
    EXPECT_EQ(TESSALINTICKET_Read_Ticket(t.get(), path.c_str()), kTicketUnreadable);
    fs::remove(path);
}

TEST(TessalinTicket, BadFilesAreRefusedAndLeaveTheTicketAsItWas)
{
    Ticket t = newTicket();
    // These values are the witness: after all the failed reads below, the same ticket must still
    // hold them.
    ASSERT_EQ(TESSALINTICKET_Set_Config_Option(t.get(), "Kept", "kept"), 0);
    int files = 0;
    // The macro has to be a string literal, as it is joined to "/bad" at compile time. Files come
    // in no fixed order, so no check may depend on which one is read first.
    for (const auto& entry : fs::directory_iterator(ZQ_TEST_DATA_DIR "/bad")) {
        ++files;
        EXPECT_EQ(TESSALINTICKET_Read_Ticket(t.get(), entry.path().c_str()), kTicketUnreadable) << entry.path();
        // The result needs no owner, since null is the only outcome that passes.
        EXPECT_EQ(TESSALINTICKET_Open_MergeTicket(entry.path().c_str()), nullptr) << entry.path();
    }
    // Without a lower bound, an empty folder would let the loop pass with nothing tried. Adding
    // bad files is fine; going below five fails.
    EXPECT_GE(files, 5);
    // A file that does not exist gives the same code as one with bad contents.
    EXPECT_EQ(TESSALINTICKET_Read_Ticket(t.get(), scratch("missing.tct").c_str()), kTicketUnreadable);
    char config[256], output[256];
    ASSERT_EQ(TESSALINTICKET_Get_Config_Option(t.get(), config, sizeof config, output, sizeof output), 0);
    EXPECT_STREQ(config, "Kept");
    // The writer does not create missing folders; it reports that the file could not be written.
    EXPECT_EQ(TESSALINTICKET_Write_Ticket(t.get(), "/nonexistent-folder/x.tct"), kTicketUnwritable);
}

TEST(TessalinTicket, PagesSeparationsAndColourManagementSurviveWritingAndReading)
{
    Ticket t = newTicket();
    ASSERT_EQ(TESSALINTICKET_Set_Config_Option(t.get(), "Proof", "job"), 0);
    // No call makes pages beforehand: page 0 comes into being with its first separation, and page
    // 1 with the third call.
    ASSERT_EQ(TESSALINTICKET_Add_Sep_To_Ticket(t.get(), 0, "/in/c.tif", "process", "Cyan"), 0);
    ASSERT_EQ(TESSALINTICKET_Add_Sep_To_Ticket(t.get(), 0, "/in/gold.tif", "designer", "Gold"), 0);
    ASSERT_EQ(TESSALINTICKET_Add_Sep_To_Ticket(t.get(), 1, "/in/k.tif", "process", "Black"), 0);
    // Only page 1 gets a number. Page 0 keeps what it was given when it was made, which reads back
    // as 0 below.
    ASSERT_EQ(TESSALINTICKET_Set_Page_Sequence_Number(t.get(), 1, 7), 0);
    // The array is passed as a bare pointer, so its length must suit the colour space named in the
    // call: four values for CMYK, three for RGB or Lab.
    const double cmyk[4] = {0.1, 0.2, 0.9, 0};
    ASSERT_EQ(TESSALINTICKET_Set_Color_Simulation(t.get(), 0, 1, TESSALIN_COLORSPACE_CMYK, cmyk), 0);
    ASSERT_EQ(TESSALINTICKET_Set_Plane_Number_Of_Separation(t.get(), 0, 1, 3), 0);
    TESSALINTICKET_Set_CMS_Mode(t.get(), TESSALIN_CMS_PROFILE);
    ASSERT_EQ(TESSALINTICKET_Set_Process_Info(t.get(), "NONE", "crom_offs", "Perceptual", 1), 0);
    ASSERT_EQ(TESSALINTICKET_Set_Job_Options(t.get(), TESSALIN_ALGORITHM_FAST, 50, 75.5, 2, 3), 0);
    ASSERT_EQ(TESSALINTICKET_Set_Offset(t.get(), 12, 34), 0);
    TESSALINTICKET_Set_Copies(t.get(), 3);
    TESSALINTICKET_Set_Separated_Output(t.get(), 1);
    const std::string path = scratch("pages.tct");
    ASSERT_EQ(TESSALINTICKET_Write_Ticket(t.get(), path.c_str()), 0);
    Ticket back = newTicket();
    ASSERT_EQ(TESSALINTICKET_Read_Ticket(back.get(), path.c_str()), 0);
    fs::remove(path);

    EXPECT_EQ(TESSALINTICKET_Get_Nr_Of_Pages(back.get()), 2);
    EXPECT_EQ(TESSALINTICKET_Get_Page_Sequence_Number(back.get(), 0), 0);
    EXPECT_EQ(TESSALINTICKET_Get_Page_Sequence_Number(back.get(), 1), 7);
    EXPECT_EQ(TESSALINTICKET_Get_Page_Sequence_Number(back.get(), 2), -1);
    EXPECT_EQ(TESSALINTICKET_Get_Nr_Of_Separations(back.get(), 0), 2);
    EXPECT_EQ(TESSALINTICKET_Get_Nr_Of_Separations(back.get(), 1), 1);
    char file[256], ink[128], group[128];
    // Starting values that differ from the expected ones show that the calls really fill them in.
    int values[2] = {9, 9}, plane = -1;
    ASSERT_EQ(TESSALINTICKET_Get_Separation_Name(back.get(), 0, 1, file, sizeof file), 0);
    EXPECT_STREQ(file, "/in/gold.tif");
    ASSERT_EQ(
        TESSALINTICKET_Get_Color_Info_Of_Separation(back.get(), 0, 1, ink, sizeof ink, group, sizeof group, values), 0);
    EXPECT_STREQ(ink, "Gold");
    EXPECT_STREQ(group, "designer");
    EXPECT_EQ(values[0], 0);
    ASSERT_EQ(TESSALINTICKET_Get_Plane_Number_Of_Separation(back.get(), 0, 1, &plane), 0);
    EXPECT_EQ(plane, 3);
    // Separation 0 was never given a plane. That is reported as -1 by the return value, not as
    // plane 0.
    EXPECT_EQ(TESSALINTICKET_Get_Plane_Number_Of_Separation(back.get(), 0, 0, &plane), -1);
    double got[4] = {};
    ASSERT_EQ(TESSALINTICKET_Get_CMYK_Simulation_Of_Separation(back.get(), 0, 1, got), 0);
    EXPECT_DOUBLE_EQ(got[2], 0.9);
    // The simulation was set as CMYK and is not converted: asking for another colour space fails.
    EXPECT_EQ(TESSALINTICKET_Get_RGB_Simulation_Of_Separation(back.get(), 0, 1, got), -1);
    EXPECT_EQ(TESSALINTICKET_Get_Index_Of_Color(back.get(), 0, "CYAN", "Process"), 0);
    // Black exists, but on page 1; the search stays within the page it is given.
    EXPECT_EQ(TESSALINTICKET_Get_Index_Of_Color(back.get(), 0, "Black", "process"), -1);
    EXPECT_EQ(TESSALINTICKET_Get_CMS_Mode(back.get()), TESSALIN_CMS_PROFILE);
    // This mode was never set. Its default is the intermediate stage's own constant, 10, and not
    // the 0 that means no colour management for the output.
    EXPECT_EQ(TESSALINTICKET_Get_Intermediate_CMS_Mode(back.get()), TESSALIN_INTERMEDIATE_CMS_NOCMS);
    char src[64], dst[64], intent[64];
    int flag = 0;
    ASSERT_EQ(
        TESSALINTICKET_Get_Process_Info(back.get(), src, sizeof src, dst, sizeof dst, intent, sizeof intent, &flag), 0);
    EXPECT_STREQ(dst, "crom_offs");
    EXPECT_STREQ(intent, "Perceptual");
    EXPECT_EQ(flag, 1);
    int algorithm = -1, o1 = 0, o2 = 0;
    double sx = 0, sy = 0, ox = 0, oy = 0;
    ASSERT_EQ(TESSALINTICKET_Get_Job_Options(back.get(), &algorithm, &sx, &sy, &o1, &o2), 0);
    EXPECT_EQ(algorithm, TESSALIN_ALGORITHM_FAST);
    EXPECT_DOUBLE_EQ(sy, 75.5);
    ASSERT_EQ(TESSALINTICKET_Get_Offset(back.get(), &ox, &oy), 0);
    EXPECT_DOUBLE_EQ(oy, 34);
    EXPECT_EQ(TESSALINTICKET_Get_Copies(back.get()), 3);
    EXPECT_EQ(TESSALINTICKET_Get_Separated_Output(back.get()), 1);

    // Removing and resetting renumber what is left.
    ASSERT_EQ(TESSALINTICKET_Remove_Separation(back.get(), 0, 0), 0);
    // Gold was separation 1 and moves to 0 once Cyan is gone, so an index kept from before a
    // removal must be looked up again.
    EXPECT_EQ(TESSALINTICKET_Get_Index_Of_Color(back.get(), 0, "Gold", "designer"), 0);
    ASSERT_EQ(TESSALINTICKET_Reset_Job_Layout(back.get()), 0);
    EXPECT_EQ(TESSALINTICKET_Get_Nr_Of_Pages(back.get()), 0);
    EXPECT_EQ(TESSALINTICKET_Get_Separation_Name(back.get(), 0, 0, file, sizeof file), kTicketBadArgument);
}

TEST(TessalinTicket, UnsetJobOptionsHaveTheirDefaults)
{
    Ticket t = newTicket();
    int algorithm = -1;
    double sx = 0, sy = 0;
    // The last two results are not wanted here, and null is accepted for them.
    ASSERT_EQ(TESSALINTICKET_Get_Job_Options(t.get(), &algorithm, &sx, &sy, nullptr, nullptr), 0);
    // The default algorithm is 1, not the zero value, so an unset option differs from one set to
    // TESSALIN_ALGORITHM_FAST.
    EXPECT_EQ(algorithm, TESSALIN_ALGORITHM_ACCURATE);
    EXPECT_DOUBLE_EQ(sx, 100.0);
    EXPECT_DOUBLE_EQ(sy, 100.0);
    EXPECT_EQ(TESSALINTICKET_Get_Copies(t.get()), 1);
}

TEST(TessalinTicket, MergeJobsKeepTheirPositionsAndPages)
{
    Merge m(TESSALINTICKET_New_MergeTicket(), TESSALINTICKET_Delete_MergeTicket);
    ASSERT_EQ(TESSALINTICKET_Set_Merge_Config_Option(m.get(), "Sheet", "sheet"), 0);
    TESSALINTICKET_Set_Sheet_Size(m.get(), 400, 300);
    for (int i = 0; i < 2; ++i) {
        // Each job is deleted at the end of its round. The merge ticket can still be written
        // afterwards because it holds a copy.
        Ticket job = newTicket();
        ASSERT_EQ(TESSALINTICKET_Set_Config_Option(job.get(), "Sheet", ("job" + std::to_string(i)).c_str()), 0);
        ASSERT_EQ(TESSALINTICKET_Add_Sep_To_Ticket(job.get(), 0, "/in/k.tif", "process", "Black"), 0);
        // The positions are 10 + 200 * 0 = 10 and 10 + 200 * 1 = 210, both at y = 20.
        ASSERT_EQ(TESSALINTICKET_Add_Job(m.get(), job.get(), 10 + 200 * i, 20), 0);
    }
    const std::string path = scratch("jobs.mct");
    ASSERT_EQ(TESSALINTICKET_Write_MergeTicket(m.get(), path.c_str()), 0);
    Merge back(TESSALINTICKET_Open_MergeTicket(path.c_str()), TESSALINTICKET_Delete_MergeTicket);
    // The file can go before the checks, since an opened ticket is held in memory.
    fs::remove(path);
    ASSERT_NE(back, nullptr);
    EXPECT_EQ(TESSALINTICKET_Get_Horizontal_Sheet_Size(back.get()), 400);
    EXPECT_EQ(TESSALINTICKET_Get_Vertical_Sheet_Size(back.get()), 300);
    ASSERT_EQ(TESSALINTICKET_Get_Nr_Jobs_in_MergeTicket(back.get()), 2);
    int x = 0, y = 0;
    ASSERT_EQ(TESSALINTICKET_Get_Pos_Of_Job_On_Sheet(back.get(), 1, &x, &y), 0);
    EXPECT_EQ(x, 210);
    EXPECT_EQ(y, 20);
    char config[64], output[64];
    // The job returned belongs to back, so it is used as a bare pointer and never put into a
    // Ticket, which would delete it a second time.
    ASSERT_EQ(TESSALINTICKET_Get_Config_Option(TESSALINTICKET_Get_Job(back.get(), 1), config, sizeof config, output,
                                               sizeof output),
              0);
    EXPECT_STREQ(output, "job1");
    EXPECT_EQ(TESSALINTICKET_Get_Nr_Of_Separations(TESSALINTICKET_Get_Job(back.get(), 1), 0), 1);
    Merge copy(TESSALINTICKET_Copy_MergeTicket(back.get()), TESSALINTICKET_Delete_MergeTicket);
    // Emptying the copy must leave the ticket it was made from with both its jobs.
    ASSERT_EQ(TESSALINTICKET_Remove_All_Jobs(copy.get()), 0);
    EXPECT_EQ(TESSALINTICKET_Get_Nr_Jobs_in_MergeTicket(copy.get()), 0);
    EXPECT_EQ(TESSALINTICKET_Get_Nr_Jobs_in_MergeTicket(back.get()), 2);
    // Jobs count from 0, so with two of them index 2 is the first that does not exist.
    EXPECT_EQ(TESSALINTICKET_Get_Job(back.get(), 2), nullptr);
}

// A ticket named by a job: a pipe, a folder or a device there is no ticket
// and is not waited on; a link to a ticket is read as the ticket.
TEST(TessalinTicket, APipeFolderOrDeviceIsNoTicketAndALinkToOneIs)
{
    const fs::path dir = scratch("not-files");
    // Process ids are reused, so a folder left by an earlier run may still be there.
    fs::remove_all(dir);
    fs::create_directories(dir);
    Ticket t = newTicket();
    ASSERT_EQ(TESSALINTICKET_Set_Config_Option(t.get(), "Proof", "job 1"), 0);
    ASSERT_EQ(TESSALINTICKET_Write_Ticket(t.get(), (dir / "real.tct").c_str()), 0);
    fs::create_symlink(dir / "real.tct", dir / "link.tct");
    // The result code is returned as text because the guarded runs hand back what was said as a
    // string. Each call reads into a ticket of its own.
    const auto read = [](const fs::path& path) {
        Ticket back = newTicket();
        return std::to_string(TESSALINTICKET_Read_Ticket(back.get(), path.c_str()));
    };
    // The good case runs through the same guard as the bad ones, which shows that a refusal below
    // comes from the ticket library and not from the guard.
    const auto linked = zq_test_scratch::RunGuarded([&] { return read(dir / "link.tct"); });
    EXPECT_TRUE(linked.ended);
    EXPECT_EQ(linked.said, "0");
    for (const auto& r : zq_test_scratch::ReadEachNotAFile(dir, read)) {
        SCOPED_TRACE(r.what);
        // Ending and refusing are checked separately: a read that blocks on a pipe fails here, one
        // that returns the wrong code fails on the next line.
        EXPECT_TRUE(r.run.ended) << "the ticket was waited on";
        EXPECT_EQ(r.run.said, std::to_string(kTicketUnreadable));
    }
    fs::remove_all(dir);
}
