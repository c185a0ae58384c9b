// Proof and merge tickets: options, stored and read back, and bad files.
#include "Imported/tessalinticket/TessalinTicket.h"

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

Ticket newTicket() { return Ticket(TESSALINTICKET_New_Ticket(), TESSALINTICKET_Delete_Ticket); }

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
    TESSALINTICKET_Set_ScaleToFitOption(t.get(), 2);
    TESSALINTICKET_Set_VariableDataFlag(t.get(), 1);
    ASSERT_EQ(TESSALINTICKET_Set_OutputProfileToBeEmbedded(t.get(), "ISOcoated_v2.icc"), 0);
    ASSERT_EQ(TESSALINTICKET_Set_HPIOption_Int(t.get(), "Indigo_PrintPriority", 70), 0);
    ASSERT_EQ(TESSALINTICKET_Set_HPIOption_Text(t.get(), "Indigo_JobComment", "rush = today"), 0);
    const std::string path = scratch("round.tct");
    ASSERT_EQ(TESSALINTICKET_Write_Ticket(t.get(), path.c_str()), 0);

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
    ASSERT_NE(hpi, nullptr);
    EXPECT_EQ(hpi->at("Indigo_PrintPriority").integer(), 70);
    EXPECT_EQ(hpi->at("Indigo_JobComment").text(), "rush = today");
    EXPECT_FALSE(fs::exists(path + ".tmp-" + std::to_string(::getpid()))); // renamed into place
    fs::remove(path);
}

TEST(TessalinTicket, UnsetOptionsReadAsNothing)
{
    Ticket t = newTicket();
    char config[16] = "x", output[16] = "x", profile[16] = "x";
    EXPECT_EQ(TESSALINTICKET_Get_Config_Option(t.get(), config, sizeof config, output, sizeof output),
              kTicketBadArgument);
    EXPECT_EQ(TESSALINTICKET_Is_Monochrome_Black(t.get()), 0);
    EXPECT_EQ(TESSALINTICKET_Get_Use_DGC(t.get()), 0);
    EXPECT_EQ(TESSALINTICKET_Get_HPIOptions(t.get()), nullptr);
    EXPECT_EQ(TESSALINTICKET_Get_OutputProfileToBeEmbedded(t.get(), profile, sizeof profile), 0);
    EXPECT_STREQ(profile, "");
    EXPECT_EQ(TESSALINTICKET_Get_Use_DGC(nullptr), 0);
}

TEST(TessalinTicket, LongTextsAreRefusedOrReportedNotCut)
{
    Ticket t = newTicket();
    const std::string tooLong(300, 'a');
    EXPECT_EQ(TESSALINTICKET_Set_Config_Option(t.get(), tooLong.c_str(), "out"), kTicketBadArgument);
    EXPECT_EQ(TESSALINTICKET_Set_Config_Option(t.get(), "", "out"), kTicketBadArgument);
    EXPECT_EQ(TESSALINTICKET_Set_HPIOption_Text(t.get(), "k", tooLong.c_str()), kTicketBadArgument);
    ASSERT_EQ(TESSALINTICKET_Set_Config_Option(t.get(), "Proof", "a long output name"), 0);
    char config[16], output[8];
    EXPECT_EQ(TESSALINTICKET_Get_Config_Option(t.get(), config, sizeof config, output, sizeof output), kTicketTooLong);
    EXPECT_STREQ(output, "");
}

TEST(TessalinTicket, MergeTicketsKeepTheirConfigurationAndFlag)
{
    Merge m(TESSALINTICKET_New_MergeTicket(), TESSALINTICKET_Delete_MergeTicket);
    ASSERT_EQ(TESSALINTICKET_Set_Merge_Config_Option(m.get(), "Sheet", "sheet 1"), 0);
    TESSALINTICKET_Set_Merge_Monochrome_Black(m.get(), 1);
    const std::string path = scratch("merge.mct");
    ASSERT_EQ(TESSALINTICKET_Write_MergeTicket(m.get(), path.c_str()), 0);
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
    ASSERT_EQ(TESSALINTICKET_Set_Config_Option(t.get(), "Kept", "kept"), 0);
    int files = 0;
    for (const auto& entry : fs::directory_iterator(ZQ_TEST_DATA_DIR "/bad")) {
        ++files;
        EXPECT_EQ(TESSALINTICKET_Read_Ticket(t.get(), entry.path().c_str()), kTicketUnreadable) << entry.path();
        EXPECT_EQ(TESSALINTICKET_Open_MergeTicket(entry.path().c_str()), nullptr) << entry.path();
    }
    EXPECT_GE(files, 5);
    EXPECT_EQ(TESSALINTICKET_Read_Ticket(t.get(), scratch("missing.tct").c_str()), kTicketUnreadable);
    char config[256], output[256];
    ASSERT_EQ(TESSALINTICKET_Get_Config_Option(t.get(), config, sizeof config, output, sizeof output), 0);
    EXPECT_STREQ(config, "Kept");
    EXPECT_EQ(TESSALINTICKET_Write_Ticket(t.get(), "/nonexistent-folder/x.tct"), kTicketUnwritable);
}
