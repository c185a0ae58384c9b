// Ticket operations through the exported table against the simulated server.
#include "KrnTestSupport.h"

#include <gtest/gtest.h>

#include <cstring>
#include <fstream>

namespace fs = std::filesystem;
using namespace krntest;
using proofsim::WireValue;

namespace {
// The member order matters: the server has to run before the connection asks for its name, and
// members are destroyed in reverse, so the connection is closed while the server still runs. Each
// test gets a new fixture and checks c.result first, because the constructor only records a failed
// connect.
struct TicketTest : ::testing::Test
{
    Server s;
    Connection c{s.name()};
    KrnInterface& k = krn();
};
} // namespace

// Only the exact values -9999, -1000.0 and "not set" read as unset, with the same code as a
// missing key. The near values -9998 and -998.0 must come through unchanged. The values are stored
// at position -1 and read at position 0, so both address a plain value.
TEST_F(TicketTest, SentinelValuesReadAsUnset)
{
    ASSERT_EQ(c.result, KRN_OK);
    int32_t wf = s.sim->createTicket(2);
    s.sim->write(2, wf, "I", -1, WireValue::ofInt(-9999));
    s.sim->write(2, wf, "I2", -1, WireValue::ofInt(-9998));
    s.sim->write(2, wf, "D1", -1, WireValue::ofDouble(-1000.0));
    s.sim->write(2, wf, "D2", -1, WireValue::ofDouble(-998.0));
    s.sim->write(2, wf, "S", -1, WireValue::ofString("not set"));
    int32_t i = 0;
    double d = 0;
    char buf[32];
    EXPECT_EQ(k.GetIntParameter(c.h, 2, wf, "I", &i, 0), KRN_ERR_NOT_SET);
    EXPECT_EQ(k.GetIntParameter(c.h, 2, wf, "I2", &i, 0), KRN_OK);
    EXPECT_EQ(i, -9998);
    EXPECT_EQ(k.GetIntParameter(c.h, 2, wf, "Missing", &i, 0), KRN_ERR_NOT_SET);
    EXPECT_EQ(k.GetDoubleParameter(c.h, 2, wf, "D1", &d, 0), KRN_ERR_NOT_SET);
    EXPECT_EQ(k.GetDoubleParameter(c.h, 2, wf, "D2", &d, 0), KRN_OK);
    EXPECT_EQ(d, -998.0);
    EXPECT_EQ(k.GetStringParameter(c.h, 2, wf, "S", buf, sizeof buf - 1, 0), KRN_ERR_NOT_SET);
    EXPECT_EQ(k.GetStringParameter(c.h, 2, wf, "Missing", buf, sizeof buf - 1, 0), KRN_ERR_NOT_SET);
}

TEST_F(TicketTest, StringReadsRespectTheMaxLength)
{
    ASSERT_EQ(c.result, KRN_OK);
    int32_t wf = s.sim->createTicket(2);
    s.sim->write(2, wf, "Ten", -1, WireValue::ofString("0123456789"));
    s.sim->write(2, wf, "Eleven", -1, WireValue::ofString("0123456789A"));
    // The maximum passed to the call excludes the terminator, so a limit of 10 needs 11 bytes. Ten
    // characters just fit; eleven must be refused, not cut off.
    char buf[11];
    std::memset(buf, 'x', sizeof buf);
    EXPECT_EQ(k.GetStringParameter(c.h, 2, wf, "Ten", buf, 10, 0), KRN_OK);
    EXPECT_STREQ(buf, "0123456789");
    // Filled again so that a partial write by the failing call would show.
    std::memset(buf, 'x', sizeof buf);
    EXPECT_EQ(k.GetStringParameter(c.h, 2, wf, "Eleven", buf, 10, 0), KRN_ERR_TOO_LONG);
    EXPECT_EQ(buf[0], 'x') << "nothing is written on failure";
}

TEST_F(TicketTest, WritesPlainAndArrayValues)
{
    ASSERT_EQ(c.result, KRN_OK);
    int32_t wf = s.sim->createTicket(2);
    EXPECT_EQ(k.SetStringParameter(c.h, 2, wf, "Workflow/Name", "Proof"), KRN_OK);
    EXPECT_EQ(k.SetIntParameter(c.h, 2, wf, "Edit/Mirror", 2), KRN_OK);
    EXPECT_EQ(k.SetDoubleParameter(c.h, 2, wf, "Edit/ScaleFactorX", 1.5), KRN_OK);
    // Position p holds p * 10, p + 0.5 and the text of p, so each read below proves its position:
    // Ints at 2 is 20 and Doubles at 1 is 1.5.
    for (int p = 0; p < 3; ++p) {
        EXPECT_EQ(k.SetIntArrayParameter(c.h, 2, wf, "Ints", p * 10, p), KRN_OK);
        EXPECT_EQ(k.SetDoubleArrayParameter(c.h, 2, wf, "Doubles", p + 0.5, p), KRN_OK);
        EXPECT_EQ(k.SetStringArrayParameter(c.h, 2, wf, "Texts", std::to_string(p).c_str(), p), KRN_OK);
    }
    int32_t i;
    double d;
    char buf[16];
    EXPECT_EQ(k.GetIntParameter(c.h, 2, wf, "Ints", &i, 2), KRN_OK);
    EXPECT_EQ(i, 20);
    EXPECT_EQ(k.GetDoubleParameter(c.h, 2, wf, "Doubles", &d, 1), KRN_OK);
    EXPECT_EQ(d, 1.5);
    EXPECT_EQ(k.GetStringParameter(c.h, 2, wf, "Texts", buf, 15, 2), KRN_OK);
    EXPECT_STREQ(buf, "2");
    // Positions 0 to 2 were written, so 3 is the first one past the end and reads as unset instead
    // of failing differently.
    EXPECT_EQ(k.GetIntParameter(c.h, 2, wf, "Ints", &i, 3), KRN_ERR_NOT_SET);
    // A ticket that was never created and a null text both end in the write error.
    EXPECT_EQ(k.SetIntParameter(c.h, 2, wf + 50, "X", 1), KRN_ERR_WRITE);
    EXPECT_EQ(k.SetStringParameter(c.h, 2, wf, "X", nullptr), KRN_ERR_WRITE);
}

TEST_F(TicketTest, CountsAndListsTicketsWithinTheCallersRoom)
{
    ASSERT_EQ(c.result, KRN_OK);
    // A type without tickets gives an error code, not a count of 0, so callers must check for it
    // before using the result as a size.
    EXPECT_EQ(k.GetTicketCount(c.h, 11), KRN_ERR_NO_TICKETS);
    // The filler -7 shows which elements were touched: none on failure, and only the first three
    // when three tickets exist.
    int32_t ids[4] = {-7, -7, -7, -7};
    EXPECT_EQ(k.GetTicketIDs(c.h, 11, ids, 4), KRN_ERR_NO_TICKETS);
    EXPECT_EQ(ids[0], -7);
    for (int i = 0; i < 3; ++i)
        s.sim->createTicket(11);
    EXPECT_EQ(k.GetTicketCount(c.h, 11), 3);
    EXPECT_EQ(k.GetTicketIDs(c.h, 11, ids, 4), KRN_OK);
    EXPECT_EQ(ids[0], 1);
    EXPECT_EQ(ids[2], 3);
    EXPECT_EQ(ids[3], -7);
    // A ticket made after counting does not overrun the array.
    s.sim->createTicket(11);
    // Four tickets now meet room for three: the call still succeeds and delivers 1, 2 and 3.
    int32_t small[3] = {0, 0, 0};
    EXPECT_EQ(k.GetTicketIDs(c.h, 11, small, 3), KRN_OK);
    EXPECT_EQ(small[2], 3);
    // Type 0 has one ticket although the test created none of that type.
    EXPECT_EQ(k.GetTicketCount(c.h, 0), 1);
}

TEST_F(TicketTest, CreatesClonesMergesAndDeletesTickets)
{
    ASSERT_EQ(c.result, KRN_OK);
    int32_t tpl = 0;
    ASSERT_EQ(k.CreateTicket(c.h, 8, &tpl), KRN_OK);
    EXPECT_GT(tpl, 0);
    k.SetIntParameter(c.h, 8, tpl, "Edit/Mirror", 3);
    k.SetStringParameter(c.h, 8, tpl, "Workflow/Name", "Template");
    int32_t clone = 0;
    ASSERT_EQ(k.CloneTicket(c.h, 8, tpl, &clone), KRN_OK);
    EXPECT_NE(clone, tpl);
    EXPECT_EQ(s.sim->read(8, clone, "Edit/Mirror", 2)->i, 3);

    int32_t wf = 0;
    ASSERT_EQ(k.CreateTicket(c.h, 2, &wf), KRN_OK);
    // Unlike the clone, which stays in type 8, the merge copies into an existing ticket of another
    // type.
    EXPECT_EQ(k.MergeTicket(c.h, 8, tpl, 2, wf), KRN_OK);
    EXPECT_EQ(s.sim->read(2, wf, "Workflow/Name", 4)->s, "Template");
    EXPECT_EQ(k.MergeTicket(c.h, 8, 999, 2, wf), KRN_ERR_MERGE);
    // A clone from a missing source reports the merge error, not a create error, because the
    // values are copied by a merge after the new ticket is made.
    EXPECT_EQ(k.CloneTicket(c.h, 8, 999, &clone), KRN_ERR_MERGE);

    EXPECT_EQ(k.DeleteTicket(c.h, 8, tpl), KRN_OK);
    EXPECT_FALSE(s.sim->ticketExists(8, tpl));
    // The first delete removed the ticket, so repeating it is an error and not a silent success.
    EXPECT_EQ(k.DeleteTicket(c.h, 8, tpl), KRN_ERR_DELETE);
}

TEST_F(TicketTest, FetchesServerFilesInsideTheRootOnly)
{
    ASSERT_EQ(c.result, KRN_OK);
    fs::path local = tempDir("getfile");
    {
        // The temporary stream closes at the end of the statement, so the content is on disk
        // before the server is asked for it. The $(CONTROLSTRIP) prefix stands for this folder
        // below the server's root.
        std::ofstream(s.sim->root() / "controlstrip" / "strip.it8") << "CGATS.17\n";
    }
    EXPECT_EQ(k.GetFile(c.h, (local / "strip.it8").c_str(), "$(CONTROLSTRIP)/strip.it8"), 0);
    EXPECT_TRUE(fs::exists(local / "strip.it8"));
    // The path climbs out of the root with "..", so the call must fail and also leave no local
    // file behind.
    EXPECT_NE(k.GetFile(c.h, (local / "passwd").c_str(), "$(CONTROLSTRIP)/../../../../etc/passwd"), 0);
    EXPECT_FALSE(fs::exists(local / "passwd"));
    fs::remove_all(local);
}

TEST_F(TicketTest, IsAliveAsksTheServer)
{
    ASSERT_EQ(c.result, KRN_OK);
    EXPECT_TRUE(k.IsAlive(c.h));
    // Refuses a single call. The answer goes to false and back to true on the same connection,
    // which shows that each call asks the server and keeps no earlier result.
    s.sim->refuseRemote("remote.system.isalive", 1);
    EXPECT_FALSE(k.IsAlive(c.h));
    EXPECT_TRUE(k.IsAlive(c.h));
}

TEST_F(TicketTest, BacksUpWithDefaultComponentsAndRestores)
{
    ASSERT_EQ(c.result, KRN_OK);
    fs::path local = tempDir("backup");
    s.sim->write(0, 0, "System/OEMID", -1, WireValue::ofInt(42));
    // An empty component list is replaced by the default one, which the first line of the backup
    // shows as "PAP, TIK".
    ASSERT_EQ(k.Backup(c.h, (local / "server.bak").c_str(), ""), KRN_OK);
    std::ifstream in(local / "server.bak");
    std::string first;
    std::getline(in, first);
    EXPECT_EQ(first, "# components\tPAP, TIK");

    // Changed after the backup, so the 42 read later can only come from the restore. Clearing the
    // journal likewise ties the file.put line to the restore.
    s.sim->write(0, 0, "System/OEMID", -1, WireValue::ofInt(7));
    s.sim->clearJournal();
    ASSERT_EQ(k.Restore(c.h, (local / "server.bak").c_str()), KRN_OK);
    EXPECT_EQ(s.sim->read(0, 0, "System/OEMID", 2)->i, 42);
    bool put = false;
    for (const auto& line : s.sim->journal())
        put = put || line == "file.put 0 0 $(BACKUP)/server.bak";
    EXPECT_TRUE(put);

    // The codes tell the stages apart: an empty or 300-character file name is rejected as a bad
    // backup file, while a usable name without a file behind it fails as a restore.
    EXPECT_EQ(k.Restore(c.h, ""), KRN_ERR_BACKUP_FILE);
    EXPECT_EQ(k.Restore(c.h, (local / std::string(300, 'n')).c_str()), KRN_ERR_BACKUP_FILE);
    EXPECT_EQ(k.Restore(c.h, (local / "missing.bak").c_str()), KRN_ERR_RESTORE);
    // An overlong component list gives the same backup error as a refusal by the server.
    EXPECT_EQ(k.Backup(c.h, (local / "x.bak").c_str(), std::string(300, 'c').c_str()), KRN_ERR_BACKUP);
    s.sim->refuseRemote("remote.system.backup", 1);
    EXPECT_EQ(k.Backup(c.h, (local / "y.bak").c_str(), "PAP"), KRN_ERR_BACKUP);
    fs::remove_all(local);
}

TEST_F(TicketTest, RestoreUsesTheFileNameAfterTheLastSeparator)
{
    ASSERT_EQ(c.result, KRN_OK);
    fs::path local = tempDir("restore");
    std::string dump = s.sim->dump();
    // On this platform a backslash is an ordinary character, so this is one file in the local
    // folder whose name contains backslashes. Restore still has to cut at the last one and send
    // only server.bak.
    std::ofstream(local / "C:\\backups\\server.bak") << dump;
    std::ofstream(local / "plain.bak") << dump;
    fs::path cwd = fs::current_path();
    // A name without any separator is looked up in the current folder, so the test moves there for
    // plain.bak and goes back before the folder is removed.
    fs::current_path(local);
    s.sim->clearJournal();
    EXPECT_EQ(k.Restore(c.h, (local / "C:\\backups\\server.bak").c_str()), KRN_OK);
    EXPECT_EQ(k.Restore(c.h, "plain.bak"), KRN_OK);
    fs::current_path(cwd);
    std::vector<std::string> puts;
    for (const auto& line : s.sim->journal())
        if (line.rfind("file.put", 0) == 0)
            puts.push_back(line);
    EXPECT_EQ(puts,
              (std::vector<std::string>{"file.put 0 0 $(BACKUP)/server.bak", "file.put 0 0 $(BACKUP)/plain.bak"}));
    fs::remove_all(local);
}

TEST_F(TicketTest, CreatedIdZeroCountsAsFailure)
{
    ASSERT_EQ(c.result, KRN_OK);
    // Makes the server hand out 0 as the next id of type 8. Creating accepts only ids above 0, so
    // it reports an error, yet the id is still written and replaces the -5.
    s.sim->forceNextId(8, 0);
    int32_t id = -5;
    EXPECT_EQ(k.CreateTicket(c.h, 8, &id), KRN_ERR_TICKET_CREATE);
    EXPECT_EQ(id, 0);
    // Cloning treats only a negative id as failure; the merge still runs.
    int32_t src = 0;
    ASSERT_EQ(k.CreateTicket(c.h, 10, &src), KRN_OK);
    k.SetIntParameter(c.h, 10, src, "Edit/Mirror", 1);
    // Forced only after the source exists, or the source itself would take the 0. The value 1
    // found in ticket 0 of type 10 proves that the merge ran.
    s.sim->forceNextId(10, 0);
    int32_t clone = -5;
    EXPECT_EQ(k.CloneTicket(c.h, 10, src, &clone), KRN_OK);
    EXPECT_EQ(clone, 0);
    EXPECT_EQ(s.sim->read(10, 0, "Edit/Mirror", 2)->i, 1);
}
