// The output set-up of proof and merge tickets against a configuration
// written by the test and a journaling module in place of the RTL module.
#include "dotsim/OutputJob.h"
#include "dotsim/OutputModule.h"
#include "dotsim/OutputSetup.h"

#include "OutputFixtures.h"

#include "Imported/CommonDefsShared/LogicalNames.h"
#include "Imported/anydict/AnyDict.h"
#include "Imported/tessalinticket/TessalinTicket.h"

#include <cstring>
#include <fstream>
#include <string>

namespace {

namespace fs = std::filesystem;
using outputtest::Journal;
using outputtest::LineRecorder;
using outputtest::ScratchFolder;

// The tests fill a ticket, run the set-up and then look at job, at the calls the journal noted and
// at the logged lines. The set-up writes through the addresses of job, module and jobSettings, and
// TearDown cleans up after it whether the set-up succeeded or stopped half-way.
class OutputSetUp : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(journal.ready());
        // The last argument is the text the module gives as its version; it comes back in the
        // logged identification line.
        journal.reset(nullptr, nullptr, 0, "RTL journal 2");
        out = scratch.path() / "proofs";
        fs::create_directories(out);
        fs::create_directories(scratch.path() / "config");
        fs::create_directories(scratch.path() / "dgc");
        deflognam("COMPUTERNAME", "TESTHOST");
        deflognam("ZQ_TESSALIN_TMP", (scratch.path() / "tmp").c_str());
        deflognam("ZQ_DATA_TESSALIN", (scratch.path() / "config").c_str());
        deflognam("ZQ_SERVER", "");
        deflognam("ZQ_DATA_DGC", (scratch.path() / "dgc").c_str());
        // The temporary stream lives until the end of this statement, so the file is complete
        // before a test starts the set-up.
        std::ofstream(scratch.path() / "config" / "VEXAConfig.cfg")
            << "#RDB 1\n[_internal_]\nNumber of configs = 1\nVersion Number = 7\n[Proof]\nConfigName = Proof\n"
            << "OutputType = RTL file\nOutput to = File\nFileName = " << out.string() << "\n"
            << "ProoferName = Not Specified\nOutputColorSpace = 0\nResolution = 600\nCompression = None\n"
            << "Paper Feed = Sheet Fed\nPaper Selection Mode = Paper Standard Size\nPaper Format = Job\n"
            << "Device Width = 210\nDevice Height = 297\nDevice Dimension Units = mm\n"
            << "NrOutputColors = 1\nColorInfo1 = Black,Process,150,Round,45,<None>\n";
        std::memset(&job, 0, sizeof job);
        ticket = TESSALINTICKET_New_Ticket();
        merge = TESSALINTICKET_New_MergeTicket();
    }
    void TearDown() override
    {
        // Unloading is handed the job as well, so it comes before releaseOutputJob empties it.
        dotsim::unloadOutputModule(&module, &job);
        dotsim::releaseOutputJob(&job);
        // Deleting null does nothing, so a set-up that failed before making the settings needs no
        // test here.
        delete jobSettings;
        TESSALINTICKET_Delete_Ticket(ticket);
        TESSALINTICKET_Delete_MergeTicket(merge);
        for (const char* n : {"COMPUTERNAME", "ZQ_TESSALIN_TMP", "ZQ_DATA_TESSALIN", "ZQ_SERVER", "ZQ_DATA_DGC"})
            deflognam(n, nullptr);
    }
    int setUpJob() { return dotsim::setUpJobOutput(ticket, &job, &module, &jobSettings, &factory, nullptr, nullptr); }

    // Declared first and so destroyed last, after the other members. Its library answers for the
    // module that the configuration's type names as QrnoutHP.dll.
    Journal journal{"libQrnoutHP.so"};
    ScratchFolder scratch;
    fs::path out;
    OutputJob job;
    // Value-initialised, so that TearDown has a defined module to unload even when no set-up has
    // filled it.
    OutputModule module{};
    CStringKeyDict* jobSettings = nullptr;
    CDictContainerFactory factory;
    TessalinTicket* ticket = nullptr;
    TessalinMergeTicket* merge = nullptr;
};

} // namespace

TEST(OutputNameRule, ReplacesWhatAFileNameCannotCarry)
{
    // An array and not a literal, because the name is changed in place. Ten characters, the
    // vertical tab among them, become one underscore each, so the length stays the same; the blank
    // and the dot are kept.
    char name[] = "a\\b/c:d*e?f\"g<h>i|j\vk l.m";
    dotsim::sanitiseOutputName(name);
    EXPECT_STREQ(name, "a_b_c_d_e_f_g_h_i_j_k l.m");
}

TEST_F(OutputSetUp, TicketsConfigurationStartsItsModule)
{
    ASSERT_EQ(TESSALINTICKET_Set_Config_Option(ticket, "Proof", "../job:7"), 0);
    TESSALINTICKET_Set_VariableDataFlag(ticket, 1);
    ASSERT_EQ(TESSALINTICKET_Set_OutputProfileToBeEmbedded(ticket, "press.icc"), 0);
    deflognam("ZQ_TESSALIN_DEBUG", "1");
    LineRecorder lines;
    const int rc = setUpJob();
    // Undefined before the ASSERT, which would otherwise return with the debug name still set for
    // later tests.
    deflognam("ZQ_TESSALIN_DEBUG", nullptr);
    ASSERT_EQ(rc, 0);
    EXPECT_STREQ(job.moduleFile, "QrnoutHP.dll");
    // The name's folder and colon are gone: the file stays in the output folder.
    EXPECT_EQ(std::string(job.outputFile), (out / "cold" / ".._job_7.rtl").string()) << job.outputFile;
    EXPECT_EQ(job.variableData, 1);
    EXPECT_STREQ(job.embeddedProfile, "press.icc");
    // The whole list is compared, so order and number of calls are fixed: feedback is asked for
    // right after opening, the settings arrive before the job starts, and the version is read
    // last. One more call would fail the test.
    EXPECT_EQ(journal.calls(), (std::vector<std::string>{"open", "get_param feedback none", "jobsettings", "startjob",
                                                         "get_param version"}));
    EXPECT_TRUE(lines.saw("Output identification (RTL journal 2)"));
    EXPECT_TRUE(lines.saw("Loading output module QrnoutHP.dll succesful"));
}

TEST_F(OutputSetUp, FailuresNameTheirStep)
{
    {
        // Each block has a recorder of its own, so a line logged by an earlier step cannot satisfy
        // a later check.
        LineRecorder lines;
        EXPECT_EQ(setUpJob(), -1); // no configuration in the ticket
        EXPECT_TRUE(lines.saw("Cannot read configfile from ticket.  Check validity of the config-file and the "
                              "selected configuration"));
    }
    {
        ASSERT_EQ(TESSALINTICKET_Set_Config_Option(ticket, "Nobody", "x"), 0);
        LineRecorder lines;
        EXPECT_EQ(setUpJob(), -1);
        EXPECT_TRUE(lines.saw("Error while getting the Tessalin configuration settings"));
        EXPECT_TRUE(lines.saw("Check validity of configuration Nobody !"));
    }
    {
        // The job of the previous step is given back and zeroed, so that the third attempt starts
        // like a first one.
        dotsim::releaseOutputJob(&job);
        std::memset(&job, 0, sizeof job);
        ASSERT_EQ(TESSALINTICKET_Set_Config_Option(ticket, "Proof", "x"), 0);
        // Naming "open" makes that call of the module fail. The configuration is valid this time,
        // so the set-up gets as far as loading the module.
        journal.reset("open");
        LineRecorder lines;
        EXPECT_EQ(setUpJob(), -1);
        EXPECT_TRUE(lines.saw("Error while loading and initializing output module"));
    }
}

TEST_F(OutputSetUp, MergeTicketStartsTheModuleOfItsConfiguration)
{
    ASSERT_EQ(TESSALINTICKET_Set_Merge_Config_Option(merge, "Proof", "sheet/1"), 0);
    ASSERT_EQ(dotsim::setUpMergeOutput(merge, &job, &module, &jobSettings, &factory, nullptr), 0);
    // The slash of "sheet/1" becomes an underscore, as in a proof ticket's name, so no subfolder
    // is addressed.
    EXPECT_EQ(std::string(job.outputFile), (out / "cold" / "sheet_1.rtl").string()) << job.outputFile;
    EXPECT_EQ(job.variableData, 0);
    EXPECT_EQ(journal.calls().front(), "open");
    // The same job and module are used again below, so they are unloaded, released and zeroed in
    // that order.
    dotsim::unloadOutputModule(&module, &job);
    dotsim::releaseOutputJob(&job);
    std::memset(&job, 0, sizeof job);

    TessalinMergeTicket* empty = TESSALINTICKET_New_MergeTicket();
    LineRecorder lines;
    // A merge ticket without a configuration ends in the settings message, where a proof ticket
    // has a message of its own. EXPECT lets the test go on to delete the ticket.
    EXPECT_EQ(dotsim::setUpMergeOutput(empty, &job, &module, &jobSettings, &factory, nullptr), -1);
    EXPECT_TRUE(lines.saw("Error while getting the Tessalin configuration settings"));
    TESSALINTICKET_Delete_MergeTicket(empty);
}
