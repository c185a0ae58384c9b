/*
 * Exercises a store of typed values addressed by ticket type, ticket id, key and position,
 * together with its text dump, its change records, its undo log and its copies. Since a dump
 * writes out the store's contents as text, many tests compare two stores by their dumps. Journals
 * are built from recorder output by putting a sequence number before each record, then replayed
 * into a second store. Failed loads and replays must leave the earlier contents in place.
 */
#include "Peers/ProofServer/TicketStore.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <sstream>

using namespace proofsim;
using companel::WireValue;

namespace {

// Writing does not create a ticket, so the tests need one in place before their first set.
TicketStore storeWithTicket(int32_t type, int32_t id)
{
    TicketStore s;
    s.createWithId(type, id);
    return s;
}

} // namespace

TEST(TicketStore, ReadsWholeValueAndElementZeroAlike)
{
    auto s = storeWithTicket(2, 1);
    // Position -1 addresses the whole value, which is kept as a single element at position 0. The
    // fourth argument of get is the kind wanted: 2 is an integer read from i, 3 a double from d, 4
    // a string and 5 raw bytes, both from s.
    ASSERT_TRUE(s.set(2, 1, "Edit/Mirror", -1, WireValue::ofInt(3)));
    EXPECT_EQ(s.get(2, 1, "Edit/Mirror", 2, -1)->i, 3);
    EXPECT_EQ(s.get(2, 1, "Edit/Mirror", 2, 0)->i, 3);
    EXPECT_FALSE(s.get(2, 1, "Edit/Mirror", 2, 1));
}

TEST(TicketStore, ArrayWritesGrowAndWholeWriteLeavesOneElement)
{
    auto s = storeWithTicket(5, 101);
    // Each write lands just past the current end and so grows the array: 360, 720, 1080, 1440. The
    // whole write further down must drop the three elements behind the first, or old resolutions
    // would remain readable.
    for (int i = 0; i < 4; ++i)
        ASSERT_TRUE(s.set(5, 101, "Output/Prn/Info/Resolution/X", i, WireValue::ofInt(360 * (i + 1))));
    EXPECT_EQ(s.get(5, 101, "Output/Prn/Info/Resolution/X", 2, 3)->i, 1440);
    EXPECT_FALSE(s.get(5, 101, "Output/Prn/Info/Resolution/X", 2, 4));
    ASSERT_TRUE(s.set(5, 101, "Output/Prn/Info/Resolution/X", -1, WireValue::ofInt(720)));
    EXPECT_EQ(s.get(5, 101, "Output/Prn/Info/Resolution/X", 2, 0)->i, 720);
    EXPECT_FALSE(s.get(5, 101, "Output/Prn/Info/Resolution/X", 2, 1));
}

TEST(TicketStore, RefusesOtherKindsUnlessDeclared)
{
    auto s = storeWithTicket(7, 1);
    ASSERT_TRUE(s.set(7, 1, "Output/Prn/Printer/Model", -1, WireValue::ofString("Sim")));
    EXPECT_FALSE(s.get(7, 1, "Output/Prn/Printer/Model", 2, 0));
    ASSERT_TRUE(s.set(7, 1, "Array", 0, WireValue::ofInt(1)));
    ASSERT_TRUE(s.set(7, 1, "Array", 1, WireValue::ofInt(2)));
    // The array holds integers, so a double is refused for one of its positions, even one that
    // already exists.
    EXPECT_FALSE(s.set(7, 1, "Array", 1, WireValue::ofDouble(2.5)));

    // A key declared as a double still accepts an integer, and can then be read as either kind:
    // 720.0 or 720.
    s.declareKind("Output/Input/RipResolutionX", 3);
    ASSERT_TRUE(s.set(7, 1, "Output/Input/RipResolutionX", -1, WireValue::ofInt(720)));
    EXPECT_DOUBLE_EQ(s.get(7, 1, "Output/Input/RipResolutionX", 3, 0)->d, 720.0);
    EXPECT_EQ(s.get(7, 1, "Output/Input/RipResolutionX", 2, 0)->i, 720);
}

TEST(TicketStore, FailsOnMissingTicketKeyOrHugePosition)
{
    auto s = storeWithTicket(3, 4);
    EXPECT_FALSE(s.get(3, 4, "Job/Identification/Status", 2, 0));
    // Ticket 5 was never made, and set reports failure instead of making it.
    EXPECT_FALSE(s.set(3, 5, "Job/Identification/Status", -1, WireValue::ofInt(0)));
    EXPECT_FALSE(s.set(3, 4, "Big", TicketStore::kMaxPosition + 1, WireValue::ofInt(0)));
    EXPECT_FALSE(s.set(3, 4, "", -1, WireValue::ofInt(0)));
}

TEST(TicketStore, CreatesIdsFromOneAndSkipsSeededIds)
{
    TicketStore s;
    s.createWithId(3, 1);
    // Id 1 is taken by the seeded ticket, so counting goes on at 2. Each type counts for itself,
    // and type 5 begins at 101.
    EXPECT_EQ(s.create(3), 2);
    EXPECT_EQ(s.create(3), 3);
    EXPECT_EQ(s.create(2), 1);
    EXPECT_EQ(s.create(5), 101);
    EXPECT_EQ(s.ids(3), (std::vector<int32_t>{1, 2, 3}));
    EXPECT_TRUE(s.remove(3, 2));
    EXPECT_EQ(s.ids(3), (std::vector<int32_t>{1, 3}));
}

TEST(TicketStore, DumpRoundTripsEveryKindAndAwkwardText)
{
    auto s = storeWithTicket(0, 0);
    s.createWithId(8, 2); // an empty ticket survives too
    // Tab and newline separate the fields and lines of a dump, and the backslash starts an escape,
    // so each would break the text if written raw.
    s.set(0, 0, "Text", -1, WireValue::ofString("tab\there\nnew line \\ back"));
    s.set(0, 0, "Num", 0, WireValue::ofDouble(0.1));
    s.set(0, 0, "Num", 1, WireValue::ofDouble(-1e300));
    // The smallest 32-bit integer is written as a subtraction because 2147483648 does not fit an
    // int before the minus sign is applied.
    s.set(0, 0, "Int", -1, WireValue::ofInt(-2147483647 - 1));
    WireValue blob;
    blob.kind = 5;
    // The length is given because the first byte is zero; without it the string would end up
    // empty.
    blob.s = std::string("\x00\x01\xff", 3);
    s.set(0, 0, "Blob", -1, blob);
    std::ostringstream out;
    s.dump(out);

    TicketStore t;
    std::istringstream in(out.str());
    t.load(in);
    std::ostringstream again;
    t.dump(again);
    // Equal dumps alone would not reveal something the first dump had already lost, so the values
    // and the empty ticket are also checked directly.
    EXPECT_EQ(out.str(), again.str());
    EXPECT_EQ(t.get(0, 0, "Text", 4, 0)->s, "tab\there\nnew line \\ back");
    EXPECT_EQ(t.get(0, 0, "Blob", 5, 0)->s, blob.s);
    EXPECT_TRUE(t.exists(8, 2));
}

TEST(TicketStore, RejectsBrokenDumpsNamingTheLineAndKeepsState)
{
    struct Case
    {
        const char* text;
        const char* line;
    } cases[] = {
        {"0\t0\tKey\t2\t0\tnotanumber\n", "line 1"},
        {"#next\t3\t1\n0\t0\tKey\t2\n", "line 2"},
        {"0\t0\tKey\t12\t0\t1\n", "line 1"},
        {"0\t0\tKey\t4\t0\tbad\\escape\n", "line 1"},
        {"0\t-1\tKey\t2\t0\t1\n", "line 1"},
        {"0\t0\tKey\t2\t999999999\t1\n", "line 1"},
        {"0\t0\tKey\t5\t0\tzz\n", "line 1"},
        {"0\t0\t\t2\t0\t1\n", "line 1"},
        {"3\t2147483647\tKey\t2\t0\t1\n", "line 1"},
        {"#ticket\t3\t2147483647\n", "line 1"},
        {"#next\t3\t-5\n", "line 1"},
    };
    for (const auto& c : cases) {
        auto s = storeWithTicket(1, 0);
        s.set(1, 0, "Keep", -1, WireValue::ofInt(7));
        std::istringstream in(c.text);
        try {
            s.load(in);
            ADD_FAILURE() << "accepted: " << c.text;
        } catch (const DumpError& e) {
            EXPECT_NE(std::string(e.what()).find(c.line), std::string::npos) << e.what();
        }
        // A failed load must not have cleared or half replaced the store, so the value set before
        // it is still there.
        EXPECT_EQ(s.get(1, 0, "Keep", 2, 0)->i, 7) << c.text;
    }
}

TEST(TicketStore, SnapshotListsElementsByPosition)
{
    auto s = storeWithTicket(2, 1);
    s.set(2, 1, "B", 0, WireValue::ofInt(1));
    s.set(2, 1, "B", 1, WireValue::ofInt(2));
    // Written last but listed first: the snapshot is ordered by key, then by position, not by time
    // of writing.
    s.set(2, 1, "A", -1, WireValue::ofString("x"));
    auto snap = s.snapshot(2, 1);
    ASSERT_EQ(snap.size(), 3u);
    EXPECT_EQ(snap[0].key, "A");
    EXPECT_EQ(snap[1].key, "B");
    EXPECT_EQ(snap[1].pos, 0);
    EXPECT_EQ(snap[2].pos, 1);
}

TEST(TicketStore, IdsStopBeforeTheLargestIntegerWithoutOverflow)
{
    TicketStore s;
    EXPECT_FALSE(s.createWithId(3, 2147483647));
    ASSERT_TRUE(s.createWithId(3, TicketStore::kMaxId));
    // No usable id follows kMaxId, so create returns -1 and adds no ticket instead of counting
    // past the integer range.
    EXPECT_EQ(s.create(3), -1);
    EXPECT_EQ(s.ids(3), (std::vector<int32_t>{TicketStore::kMaxId}));
}

TEST(TicketStore, APositionFarPastTheEndAllocatesNothing)
{
    auto s = storeWithTicket(3, 4);
    // The gap is measured from the end of the array, which is 0 for a new key. Position kMaxGap is
    // therefore still allowed and kMaxGap + 1 is not.
    EXPECT_FALSE(s.set(3, 4, "Far", TicketStore::kMaxGap + 1, WireValue::ofInt(1)));
    EXPECT_FALSE(s.get(3, 4, "Far", 2, 0));
    ASSERT_TRUE(s.set(3, 4, "Near", TicketStore::kMaxGap, WireValue::ofInt(1)));
    // The skipped positions count as elements too. The array now ends at kMaxGap + 1, so the next
    // write at 2 * kMaxGap lies kMaxGap - 1 past the end and is accepted.
    EXPECT_EQ(s.elementCount(), static_cast<size_t>(TicketStore::kMaxGap) + 1);
    // Growing step by step reaches far positions as arrays really grow.
    ASSERT_TRUE(s.set(3, 4, "Near", 2 * TicketStore::kMaxGap, WireValue::ofInt(2)));
    EXPECT_EQ(s.get(3, 4, "Near", 2, 2 * TicketStore::kMaxGap)->i, 2);
    EXPECT_TRUE(s.remove(3, 4));
    EXPECT_EQ(s.elementCount(), 0u);
}

TEST(TicketStore, ReplayingTheRecordedChangesRebuildsTheStore)
{
    std::vector<std::string> records;
    TicketStore s;
    // The recorder holds a reference to records, which is declared before the store and so
    // outlives it.
    s.setRecorder([&](std::string r) { records.push_back(std::move(r)); });
    s.createWithId(0, 0);
    int32_t job = s.create(3);
    s.set(3, job, "Arr", 0, WireValue::ofInt(1));
    s.set(3, job, "Arr", 1, WireValue::ofInt(2));
    s.set(3, job, "Arr", -1, WireValue::ofInt(9)); // the whole value again
    s.set(3, job, "Text", -1, WireValue::ofString("tab\there"));
    // Made last and then removed, so the highest id ever given belongs to no living ticket. Here
    // job is 1 and gone is 2; the replayed store must give 3 next, which it can know just from the
    // records.
    int32_t gone = s.create(3);
    s.set(3, gone, "X", -1, WireValue::ofDouble(1.5));
    s.remove(3, gone);
    s.erase(3, job, "Text");
    std::istringstream seed("2\t5\tWorkflow/Name\t4\t0\tProof\n");
    // Merged lines have to reach the recorder as well, or the replayed store would lack them and
    // the dumps would differ.
    s.merge(seed);

    std::string journal;
    // A journal line is the sequence number, counted from 1, a tab, the record and a newline.
    for (size_t i = 0; i < records.size(); ++i)
        journal += std::to_string(i + 1) + "\t" + records[i] + "\n";
    TicketStore t;
    EXPECT_EQ(t.replay(journal, 0), records.size());
    std::ostringstream a, b;
    s.dump(a);
    t.dump(b);
    EXPECT_EQ(a.str(), b.str());
    EXPECT_EQ(t.create(3), gone + 1) << "ids of removed tickets are not handed out again";

    // Records up to a sequence already in a snapshot are skipped.
    TicketStore u;
    // All records are skipped here, yet the result is the same as for a full replay: replay
    // returns the last sequence number reached, not the number of records applied.
    EXPECT_EQ(u.replay(journal, records.size()), records.size());
    EXPECT_FALSE(u.exists(0, 0));

    TicketStore broken;
    broken.createWithId(1, 0);
    // The first record is valid and the second has text where an integer belongs. Ticket 3/1 from
    // the first must not appear, so nothing may be applied before the whole journal has been read.
    EXPECT_THROW(broken.replay("1\t#ticket\t3\t1\n2\t#set\t3\t1\tK\t2\t0\tx\n", 0), DumpError);
    EXPECT_FALSE(broken.exists(3, 1)) << "a broken journal changes nothing";
}

// Every kind of change a thread kept is taken back: the store is as before
// and its records, replayed over the store they started from, give it too.
TEST(TicketStore, TakesBackTheChangesItKeptAndRecordsTheWayBack)
{
    // clang-format off
    const struct { const char* what; std::function<void(TicketStore&)> change; } cases[] = {
        {"a new key",        [](TicketStore& s) { s.set(3, 1, "New", -1, WireValue::ofInt(5)); }},
        {"a key written",    [](TicketStore& s) { s.set(3, 1, "Arr", -1, WireValue::ofString("one")); }},
        {"a position",       [](TicketStore& s) { s.set(3, 1, "Arr", 4, WireValue::ofInt(8)); }},
        {"a key erased",     [](TicketStore& s) { s.erase(3, 1, "Arr"); }},
        {"a ticket made",    [](TicketStore& s) { s.set(3, s.create(3), "K", -1, WireValue::ofInt(1)); }},
        {"a ticket removed", [](TicketStore& s) { s.remove(3, 1); }},
        {"an id given",      [](TicketStore& s) { s.createWithId(3, 90); }},
        {"the store loaded", [](TicketStore& s) { std::istringstream in("0\t0\tK\t2\t0\t1\n"); s.load(in); }},
        {"the store cleared", [](TicketStore& s) { s.clear(); }},
    };
    // clang-format on
    for (const auto& c : cases) {
        TicketStore s;
        s.createWithId(0, 0);
        s.createWithId(3, 1);
        for (int32_t i = 0; i < 3; ++i)
            s.set(3, 1, "Arr", i, WireValue::ofInt(i + 1));
        // Taken before the recorder is set, so the records describe just the steps from this state
        // onwards.
        std::ostringstream before;
        s.dump(before);
        std::vector<std::string> records;
        s.setRecorder([&](std::string r) { records.push_back(std::move(r)); });
        TicketStore::UndoLog undo;
        // The log belongs to the caller and is filled through this pointer until keepUndo(nullptr)
        // detaches it; it has to stay alive that long.
        s.keepUndo(&undo);
        c.change(s);
        // A second change makes the undo cover more than one step. In the cases that removed
        // ticket 3/1 this write is refused, and the undo must still restore everything.
        s.set(3, 1, "Also", -1, WireValue::ofDouble(2.5));
        s.keepUndo(nullptr);
        // Changes after the keeping stops stay.
        s.set(0, 0, "After", -1, WireValue::ofInt(1));
        ASSERT_FALSE(undo.empty()) << c.what;
        // The recorder is still set, so the steps back are recorded like ordinary changes. The
        // journal thus holds the change and its reversal, and a reader who replays it ends at the
        // starting state.
        s.undo(undo);
        EXPECT_TRUE(undo.empty()) << c.what;
        // The undo does not cover this key, so it is erased by hand before the dumps are compared.
        s.erase(0, 0, "After");
        std::ostringstream after;
        s.dump(after);
        EXPECT_EQ(after.str(), before.str()) << c.what;

        std::string journal;
        for (size_t i = 0; i < records.size(); ++i)
            journal += std::to_string(i + 1) + "\t" + records[i] + "\n";
        TicketStore replayed;
        // The records assume the starting contents, so the replay runs over the loaded first dump
        // and not over an empty store.
        std::istringstream start(before.str());
        replayed.load(start);
        replayed.replay(journal, 0);
        std::ostringstream again;
        replayed.dump(again);
        EXPECT_EQ(again.str(), before.str()) << c.what;
    }
    // A store of another thread's keeping, or of none, keeps nothing.
    TicketStore s, other;
    s.createWithId(3, 1);
    TicketStore::UndoLog undo;
    // The log is attached to the other store, so a write to s must leave it empty.
    other.keepUndo(&undo);
    s.set(3, 1, "K", -1, WireValue::ofInt(1));
    other.keepUndo(nullptr);
    EXPECT_TRUE(undo.empty());
}

// Escaping by cases: every special character alone, at either end, in runs,
// beside ordinary text, and in a value of megabytes; each comes back as it
// was, and the escaped form holds no raw tab, newline or carriage return.
TEST(TicketStore, EscapesEveryFieldSoThatItReadsBackAsItWas)
{
    std::string large(5u << 20, 'x');
    // 4093 leaves a remainder of 1 when divided by 4, so successive hits cycle through tab,
    // newline, carriage return and backslash and spread all four over the 5 MiB text.
    for (size_t i = 0; i < large.size(); i += 4093)
        large[i] = "\t\n\r\\"[i % 4];
    const struct
    {
        std::string text;
        std::string escaped; // empty: not compared
    } cases[] = {
        {"", ""},
        {"plain", "plain"},
        {"\t", "\\t"},
        {"\n", "\\n"},
        {"\r", "\\r"},
        {"\\", "\\\\"},
        {"\\t", "\\\\t"},
        {"a\tb\nc\rd\\e", "a\\tb\\nc\\rd\\\\e"},
        {"\t\t\n\n\\\\", "\\t\\t\\n\\n\\\\\\\\"},
        {std::string("nul\0inside", 10), std::string("nul\0inside", 10)},
        {"\xff\x80 high bytes", "\xff\x80 high bytes"},
        {large, ""},
    };
    for (const auto& c : cases) {
        const std::string escaped = escapeField(c.text);
        // An empty expected form means "not compared", as for the large text, except where the
        // text itself is empty: there the escaped form really must be empty.
        if (!c.escaped.empty() || c.text.empty())
            EXPECT_EQ(escaped, c.escaped) << c.text.substr(0, 40);
        EXPECT_EQ(escaped.find_first_of("\t\n\r"), std::string::npos) << c.text.substr(0, 40);
        // Compared inside EXPECT_TRUE, since EXPECT_EQ would print both strings on failure,
        // megabytes of them for the large case.
        EXPECT_TRUE(unescapeField(escaped) == c.text) << c.text.substr(0, 40);
        // Appending must keep what the string already holds and add exactly what escapeField
        // returns.
        std::string appended = "before ";
        appendEscaped(appended, c.text);
        EXPECT_TRUE(appended == "before " + escaped) << c.text.substr(0, 40);
    }
}

// A copy of the store, taken to be saved while the store goes on, keeps the
// store as it was: no change of a key (whole, at a position, erased), of a
// ticket (made, removed) or taken back reaches it; the store has each.
TEST(TicketStore, ACopyKeepsTheStoreAsItWasWhileTheStoreGoesOn)
{
    auto s = storeWithTicket(2, 1);
    s.createWithId(3, 4);
    s.set(2, 1, "Whole", -1, WireValue::ofString(std::string(1u << 20, 'w')));
    s.set(2, 1, "Array", 0, WireValue::ofInt(1));
    s.set(2, 1, "Array", 1, WireValue::ofInt(2));
    s.set(2, 1, "Gone", -1, WireValue::ofInt(3));
    s.set(3, 4, "Job", -1, WireValue::ofInt(4));
    std::string before;
    s.dump(before);
    // From here on the store and the copy must not affect each other, even if they share storage
    // for unchanged values.
    const TicketStore copy = s.copy();

    TicketStore::UndoLog undo;
    s.keepUndo(&undo);
    s.set(2, 1, "Array", 0, WireValue::ofInt(9));
    s.keepUndo(nullptr);
    // Puts "Array" position 0 back from 9 to 1. An undo writes to the store by its own route, so
    // it too must leave the copy alone.
    s.undo(undo);
    s.set(2, 1, "Whole", -1, WireValue::ofString("changed"));
    s.set(2, 1, "Array", 1, WireValue::ofInt(20));
    s.set(2, 1, "Array", 2, WireValue::ofInt(30));
    s.erase(2, 1, "Gone");
    s.remove(3, 4);
    // This ticket exists just in the store; its id is kept to show that the copy does not know it.
    const int32_t made = s.create(2);
    s.set(2, made, "New", -1, WireValue::ofInt(5));

    std::string kept;
    copy.dump(kept);
    EXPECT_TRUE(kept == before) << "the copy changed with the store";
    EXPECT_EQ(copy.get(2, 1, "Whole", 4, 0)->s.size(), 1u << 20);
    EXPECT_EQ(copy.get(2, 1, "Array", 2, 1)->i, 2);
    EXPECT_TRUE(copy.exists(3, 4));
    EXPECT_FALSE(copy.exists(2, made));

    EXPECT_EQ(s.get(2, 1, "Whole", 4, 0)->s, "changed");
    EXPECT_EQ(s.get(2, 1, "Array", 2, 0)->i, 1) << "taken back";
    EXPECT_EQ(s.get(2, 1, "Array", 2, 1)->i, 20);
    EXPECT_EQ(s.get(2, 1, "Array", 2, 2)->i, 30);
    EXPECT_FALSE(s.get(2, 1, "Gone", 2, 0));
    EXPECT_FALSE(s.exists(3, 4));
    EXPECT_EQ(s.get(2, made, "New", 2, 0)->i, 5);
    // The store holds "Whole" with 1 element, "Array" with 3 and "New" with 1. The copy still has
    // "Whole" 1, "Array" 2, "Gone" 1 and "Job" 1, so each side keeps its own count.
    EXPECT_EQ(s.elementCount(), 1u + 3u + 1u);
    EXPECT_EQ(copy.elementCount(), 1u + 2u + 1u + 1u);
}
