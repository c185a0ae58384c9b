// The priority queue: placement by priority, node handles, packed, printed
// and human-readable forms, and its cursor.
#include "TestPacking.h"
#include "TextForm.h"

#include "ZQTypes/zq_exceptions.h"
#include "ZQTypes/zq_moduleinit.h"
#include "ZQTypes/zq_tdatastream.h"
#include "ZQTypes/zq_titerator.h"
#include "ZQTypes/zq_tmemorystream.h"
#include "ZQTypes/zq_tqueue.h"
#include "ZQTypes/zq_tstring.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

namespace {

using Entry = std::pair<int32_t, std::string>; // priority, value

ZQ_TAny V(const char* text) { return ZQ_TAny(text); }

// Flattens the queue into priority and value pairs by index, so one comparison covers order,
// priorities and values. The unsigned index selects the GetPriority that takes a position, not the
// one that takes a value.
std::vector<Entry> Entries(const ZQ_TQueue& queue)
{
    std::vector<Entry> out;
    for (uint32_t i = 0; i < queue.Size(); ++i)
        out.emplace_back(queue.GetPriority(i), queue.At(i).ToUTF8());
    return out;
}

// Collects the values through the cursor instead of by index, which also tests the links the
// cursor follows.
std::vector<std::string> Walked(const ZQ_TQueue& queue)
{
    std::vector<std::string> out;
    for (ZQ_TConstIterator i(&queue); !i.IsDone(); i.Next())
        out.push_back(i.Current().ToUTF8());
    return out;
}

// Gives the line recorded in the E that f throws, or -1 when f returns normally. Other exception
// types pass through to the test. The tests use the line to tell which check raised.
template <class E>
int RaisedLine(const std::function<void()>& f)
{
    try {
        f();
    } catch (const E& e) {
        // A wrong file is reported as a failure, but the line is still returned to the caller.
        EXPECT_EQ(e.GetFile(), ZQ_TString("ZQTypes/Private/Source/zq_tqueue"));
        return e.GetLine();
    }
    return -1;
}

TEST(Queue, AppendGoesBehindEqualPrioritiesAndPrependAheadOfThem)
{
    ZQ_TQueue q;
    q.Append(V("a"), 5);
    q.Append(V("b"), 5);
    q.Append(V("c"), 9);
    EXPECT_EQ(Entries(q), (std::vector<Entry>{{9, "c"}, {5, "a"}, {5, "b"}}));
    q.Prepend(V("d"), 5);
    // The new value goes ahead of both others of priority 5 but stays behind the 9: priority
    // decides first, and the end chosen settles ties.
    EXPECT_EQ(Entries(q), (std::vector<Entry>{{9, "c"}, {5, "d"}, {5, "a"}, {5, "b"}}));
    q.Prepend(V("low"), -3); // runs off the end: the new tail
    q.Append(V("top"), 100); // runs off the front: the new head
    // Lands between 9 and 5, although neither end of the queue is near.
    q.Add(V("mid"), 7);
    EXPECT_EQ(Entries(q),
              (std::vector<Entry>{{100, "top"}, {9, "c"}, {7, "mid"}, {5, "d"}, {5, "a"}, {5, "b"}, {-3, "low"}}));
    EXPECT_EQ(q.Size(), 7u);
    // The outer links must stay null after the insertions at head and tail, since walking in
    // either direction ends there.
    EXPECT_EQ(q.FirstNode()->previous, nullptr);
    EXPECT_EQ(q.LastNode()->next, nullptr);
}

TEST(Queue, UnprioritisedEndsTakeTheNeighbouringPriority)
{
    ZQ_TQueue q;
    // With no neighbour to take a priority from, it is 0.
    EXPECT_EQ(q.Append(V("x"))->priority, 0);
    q.Clear();
    EXPECT_EQ(q.Prepend(V("x"))->priority, 0);
    q.Clear();
    q.Append(V("hi"), 8);
    q.Append(V("lo"), 2);
    // Taking the tail's 2 keeps the order valid without moving anything; a default of 0 would work
    // here too, but not behind a negative tail.
    EXPECT_EQ(q.Append(V("tail"))->priority, 2);
    EXPECT_EQ(q.Prepend(V("head"))->priority, 8);
    // The operator appends like the call without a priority, so the value gets the tail's 2.
    q += V("more");
    EXPECT_EQ(Entries(q), (std::vector<Entry>{{8, "head"}, {8, "hi"}, {2, "lo"}, {2, "tail"}, {2, "more"}}));
}

TEST(Queue, InsertsBesideANodeWithItsPriority)
{
    ZQ_TQueue q;
    ZQ_TQueueNode* a = q.Append(V("a"), 4);
    q.Append(V("b"), 1);
    // The new node copies the priority of the node it is placed beside, so the order by priority
    // cannot be broken this way.
    EXPECT_EQ(q.InsertBefore(a, V("before"))->priority, 4);
    EXPECT_EQ(q.InsertAfter(a, V("after"))->priority, 4);
    q.InsertBefore(nullptr, V("end"));  // appends with the tail's priority
    q.InsertAfter(nullptr, V("start")); // prepends with the head's priority
    EXPECT_EQ(Entries(q),
              (std::vector<Entry>{{4, "start"}, {4, "before"}, {4, "a"}, {4, "after"}, {1, "b"}, {1, "end"}}));
    // A node of another queue is refused and both queues stay intact.
    ZQ_TQueue other;
    ZQ_TQueueNode* foreign = other.Append(V("f"), 3);
    EXPECT_THROW(q.InsertBefore(foreign, V("x")), ZQ_EElementNotInQueue);
    EXPECT_THROW(q.InsertAfter(foreign, V("x")), ZQ_EElementNotInQueue);
    // Two appended, two beside a and two at the ends; the refused calls added nothing.
    EXPECT_EQ(q.Size(), 6u);
    EXPECT_EQ(Entries(other), (std::vector<Entry>{{3, "f"}}));
}

TEST(Queue, SetPriorityMovesTheNodeBehindItsNewEquals)
{
    ZQ_TQueue q;
    ZQ_TQueueNode* a = q.Append(V("a"), 5);
    q.Append(V("b"), 5);
    q.Append(V("c"), 5);
    q.SetPriority(a, 5); // the same priority: behind the others of that priority
    EXPECT_EQ(Walked(q), (std::vector<std::string>{"b", "c", "a"}));
    // A node can change its own priority and still moves to its new place, here from the tail to
    // the head.
    a->SetPriority(6);
    EXPECT_EQ(Entries(q), (std::vector<Entry>{{6, "a"}, {5, "b"}, {5, "c"}}));
    // Given a value instead of a node, the queue looks the element up first and then moves it.
    q.SetPriority(V("b"), 1);
    EXPECT_EQ(Entries(q), (std::vector<Entry>{{6, "a"}, {5, "c"}, {1, "b"}}));
    EXPECT_EQ(q.Size(), 3u);
    EXPECT_EQ(q.GetPriority(V("c")), 5);

    ZQ_TQueue other;
    ZQ_TQueueNode* foreign = other.Append(V("f"), 1);
    // A foreign node and a null one raise at the same point, while a value that is not there
    // raises at 200, in the lookup.
    EXPECT_EQ(RaisedLine<ZQ_EElementNotInQueue>([&] { q.SetPriority(foreign, 2); }), 456);
    EXPECT_EQ(RaisedLine<ZQ_EElementNotInQueue>([&] { q.SetPriority(nullptr, 2); }), 456);
    EXPECT_EQ(RaisedLine<ZQ_EElementNotInQueue>([&] { q.SetPriority(V("zz"), 2); }), 200);
    EXPECT_EQ(Entries(other), (std::vector<Entry>{{1, "f"}}));
}

TEST(Queue, RaisesWithItsRaisePointsAndStaysUnchanged)
{
    ZQ_TQueue q;
    q.Append(V("a"), 1);
    // The const references select the const overloads, which have raise points of their own, such
    // as 189 beside 180 for NodeAt.
    const ZQ_TQueue& c = q;
    ZQ_TQueue empty;
    const ZQ_TQueue& ce = empty;
    struct Case
    {
        std::function<void()> call;
        int line;
    };
    // Index 1 is the first one past the end of a queue with one element. Some calls report the
    // line of the one they build on: q[1] that of At, RemoveAt that of NodeAt, and RemoveFirst and
    // RemoveLast those of FirstNode and LastNode.
    const Case bounds[] = {
        // clang-format off
        {[&] { q.NodeAt(1); }, 180},        {[&] { c.NodeAt(1); }, 189},
        {[&] { c.GetPriority(1u); }, 214},  {[&] { q.At(1); }, 231},
        {[&] { c.At(1); }, 240},            {[&] { q[1]; }, 231},
        {[&] { c[1]; }, 240},               {[&] { empty.FirstNode(); }, 249},
        {[&] { ce.FirstNode(); }, 255},     {[&] { empty.LastNode(); }, 261},
        {[&] { ce.LastNode(); }, 267},      {[&] { empty.First(); }, 273},
        {[&] { ce.First(); }, 279},         {[&] { empty.Last(); }, 285},
        {[&] { ce.Last(); }, 291},          {[&] { q.RemoveAt(1); }, 180},
        // clang-format on
        {[&] { empty.RemoveFirst(); }, 249},
        {[&] { empty.RemoveLast(); }, 261},
    };
    for (const Case& k : bounds)
        EXPECT_EQ(RaisedLine<ZQ_EOutOfBoundsOfQueue>(k.call), k.line);
    // Remove and -= raise at 200 like FindNode, since they look the value up first. A null node
    // raises at 435, in RemoveNode itself.
    const Case missing[] = {
        {[&] { q.FindNode(V("x")); }, 200}, {[&] { c.FindNode(V("x")); }, 208}, {[&] { c.GetPriority(V("x")); }, 225},
        {[&] { q.Remove(V("x")); }, 200},   {[&] { q -= V("x"); }, 200},        {[&] { q.RemoveNode(nullptr); }, 435},
    };
    for (const Case& k : missing)
        EXPECT_EQ(RaisedLine<ZQ_EElementNotInQueue>(k.call), k.line);
    // The refused calls must leave the one element and its priority in place.
    EXPECT_EQ(Entries(q), (std::vector<Entry>{{1, "a"}}));
}

TEST(Queue, RemovesByValueNodeIndexAndEnds)
{
    ZQ_TQueue q;
    for (const char* s : {"a", "b", "c", "d", "e"})
        q.Append(V(s), 1);
    q.Remove(V("c"));
    q.RemoveAt(0);
    q.RemoveLast();
    // From a b c d e the calls take out c, then a at index 0, then e at the end.
    EXPECT_EQ(Walked(q), (std::vector<std::string>{"b", "d"}));
    // The operator also takes a node, where elsewhere it takes a value.
    q -= q.FirstNode();
    q.RemoveFirst();
    EXPECT_TRUE(q.IsEmpty());
    EXPECT_FALSE(q.Contains(V("b")));
    ZQ_TQueue other;
    other.Append(V("o"), 0);
    q.Append(V("o"), 0);
    // Both queues hold an equal value, so the refusal depends on which queue the node belongs to,
    // not on what it holds.
    EXPECT_THROW(q.RemoveNode(other.FirstNode()), ZQ_EElementNotInQueue);
    EXPECT_TRUE(q.Contains(V("o")));
    EXPECT_EQ(other.Size(), 1u);
}

TEST(Queue, CopiesAssignsAndComparesWithPriorities)
{
    ZQ_TQueue a;
    a.Append(V("x"), 3);
    a.Append(V("y"), 1);
    ZQ_TQueue b;
    b = a;
    EXPECT_EQ(a, b);
    EXPECT_EQ(Entries(b), Entries(a));
    // Copied nodes must name the new queue as their owner; a copied pointer to the old queue would
    // make later calls on the node act on the wrong one.
    EXPECT_EQ(b.FirstNode()->owner, &b);
    ZQ_TQueue copy(a);
    EXPECT_TRUE(copy.Equals(a));
    EXPECT_FALSE(copy.Equals(ZQ_TString("x")));
    // Changes 1 to 2, which leaves the order as it was, so the inequality can come from the
    // priority alone.
    copy.SetPriority(V("y"), 2); // same values, another priority
    EXPECT_NE(copy, a);
    std::unique_ptr<ZQ_IPackable> clone(a.Clone());
    EXPECT_TRUE(clone->Equals(a));
    a = std::as_const(a); // self-assignment
    EXPECT_EQ(a.Size(), 2u);
    // Assigning from a queue held inside one of our own values.
    ZQ_TQueue outer;
    outer.Append(ZQ_TAny(a), 1);
    // The source is part of a value that outer itself holds. Clearing outer before the copy is
    // complete would destroy what is being copied.
    outer = *zq_cast<ZQ_TQueue>(outer.First().GetObject());
    EXPECT_EQ(outer, a);
}

TEST(Queue, PacksPriorityBeforeEachValue)
{
    ASSERT_TRUE(__ZQ_INITIALIZATION_FUNCTION_zqtypes__());
    ZQ_TQueue q;
    q.Append(ZQ_TAny(int32_t(7)), 2);
    // The negative priority travels as a signed 32-bit number, so -1 becomes FFFFFFFF in the bytes
    // below.
    q.Append(ZQ_TAny(int32_t(8)), -1);
    TestPacking out;
    out.Pack(q);
    // Travels by class name: no compact index.
    EXPECT_EQ(out.Bytes(), Hex("0D 00000009 5A515F5451756575 65"
                               " 07 00000002"
                               " 03 00000002 40 05 04 03 00000007"
                               " 03 FFFFFFFF 40 05 04 03 00000008 FF"));
    TestPacking empty;
    empty.Pack(ZQ_TQueue());
    // An empty queue still writes its count of 0 and the closing FF.
    EXPECT_EQ(empty.Bytes(), Hex("0D 00000009 5A515F5451756575 65 07 00000000 FF"));

    TestPacking in(out.Bytes());
    // Builds the object from the class name in the data, so the caller owns an instance it never
    // named. The cast is checked before the result is used.
    std::unique_ptr<ZQ_IPackable> back(in.UnpackObject());
    ASSERT_NE(zq_cast<ZQ_TQueue>(back.get()), nullptr);
    EXPECT_EQ(*zq_cast<ZQ_TQueue>(back.get()), q);
}

TEST(Queue, UnpackingRebuildsTheOrderAndBoundsTheCount)
{
    ASSERT_TRUE(__ZQ_INITIALIZATION_FUNCTION_zqtypes__());
    // Elements packed out of order are placed by their priorities.
    TestPacking in(Hex("07 00000002 03 00000001 40 05 04 03 00000001 03 00000005 40 05 04 03 00000005"));
    ZQ_TQueue q;
    q.Unpack(in);
    // The input lists priority 1 before 5; after unpacking, 5 stands at index 0.
    EXPECT_EQ(q.GetPriority(0u), 5);
    EXPECT_EQ(q.At(1).ToInt32(), 1);

    // A count the input cannot hold allocates nothing and leaves the queue empty.
    TestPacking hostile(Hex("07 7FFFFFFF 03 00000001 40 05 04 03 00000001"));
    // The count promises 2147483647 elements while the data holds one. It must be held against the
    // remaining input before memory is reserved for it.
    EXPECT_THROW(q.Unpack(hostile), ZQ_EWrongPacketSize);
    // The queue held two elements from the unpacking before, so the failure has emptied it.
    EXPECT_TRUE(q.IsEmpty());
    // A value where a priority belongs.
    TestPacking wrong(Hex("07 00000001 40 05 04 03 00000001"));
    q.Append(V("kept?"), 1);
    // The type byte 40 stands where the 03 of a priority is expected.
    EXPECT_THROW(q.Unpack(wrong), ZQ_EWrongPackedType);
    // The earlier content is gone too: a failed unpack does not restore what the queue held
    // before.
    EXPECT_TRUE(q.IsEmpty());
}

TEST(Queue, PrintsOnePriorityLinePerRun)
{
    ZQ_TQueue q;
    q.Append(ZQ_TAny(int32_t(1)), 5);
    q.Append(ZQ_TAny(int32_t(2)), 5);
    q.Append(ZQ_TAny(int32_t(3)), -2);
    std::ostringstream out;
    q.Print(out);
    // A new heading appears when the priority changes, so the two values of priority 5 share one.
    // Each level is indented by two more blanks.
    EXPECT_EQ(out.str(), "QUEUE\n{\n  Priority 5:\n    1\n    2\n  Priority -2:\n    3\n}");
    std::ostringstream empty;
    ZQ_TQueue().Print(empty);
    EXPECT_EQ(empty.str(), "QUEUE\n{\n}");
    // The indentation is shared by printable objects, not kept per queue, so it must be back at 0
    // or later output would be shifted.
    EXPECT_EQ(ZQ_IPrintable::GetIndentation(), 0u);
}

TEST(Queue, WritesAndReadsTheHumanReadableForm)
{
    ZQ_TQueue q;
    q.Append(ZQ_TAny(int32_t(1)), 5);
    q.Append(V("two"), -2);
    const std::string text = TextOf(q);
    // Each line repeats its priority, unlike the printed form, so it can be read back without its
    // neighbours.
    EXPECT_EQ(text, "ZQ_TQueue {\n  5: 1\n  -2: \"two\"\n}");
    std::unique_ptr<ZQ_IHumanReadable> back(ObjectOf(text));
    ASSERT_NE(zq_cast<ZQ_TQueue>(back.get()), nullptr);
    EXPECT_EQ(*zq_cast<ZQ_TQueue>(back.get()), q);

    // The two blanks between the braces are part of the expected form of an empty queue.
    EXPECT_EQ(TextOf(ZQ_TQueue()), "ZQ_TQueue {  }");
    std::unique_ptr<ZQ_IHumanReadable> empty(ObjectOf("ZQ_TQueue {  }"));
    EXPECT_TRUE(zq_cast<ZQ_TQueue>(empty.get())->IsEmpty());
    // Out of order in the text, placed by priority.
    std::unique_ptr<ZQ_IHumanReadable> sorted(ObjectOf("ZQ_TQueue { 1 : 10\n 3: 30 }"));
    // 30 comes first because its priority 3 is above 1. The blank before the first colon in the
    // text is accepted.
    EXPECT_EQ(zq_cast<ZQ_TQueue>(sorted.get())->First().ToInt32(), 30);
    // Without the colon the reader cannot tell the priority from the value, which is a syntax
    // error.
    EXPECT_THROW(ObjectOf("ZQ_TQueue { 1 10 }"), ZQ_EHRSyntaxError);
}

TEST(Queue, CursorWalksRemovesAndRaises)
{
    ZQ_TQueue q;
    q.Append(V("a"), 3);
    q.Append(V("b"), 2);
    q.Append(V("c"), 1);
    ZQ_TIterator i(&q);
    i.Last();
    EXPECT_STREQ(i.Current().ToUTF8(), "c");
    i.Next();
    // Stepping beyond the tail is allowed and leaves a state of its own, from which Previous
    // returns to the tail.
    EXPECT_TRUE(i.IsAfterLast());
    i.Previous();
    EXPECT_STREQ(i.Current().ToUTF8(), "c");
    i.First();
    // The key of a queue cursor is the address of the node, wrapped in a value; it is neither an
    // index nor the priority.
    EXPECT_EQ(zq_cast<ZQ_TAny>(&i.CurrentKey())->ToPointer(), q.FirstNode());
    i.Next();
    i.RemoveCurrent(); // removes "b", steps back to "a"
    EXPECT_STREQ(i.Current().ToUTF8(), "a");
    EXPECT_EQ(Walked(q), (std::vector<std::string>{"a", "c"}));

    // A cursor made without a queue raises on each of these calls; the line tells them apart.
    struct Case
    {
        std::function<void()> call;
        int line;
    } unbound[] = {
        {[] { ZQ_TQueueIterationInfo().First(); }, 48},         {[] { ZQ_TQueueIterationInfo().Next(); }, 56},
        {[] { ZQ_TQueueIterationInfo().Previous(); }, 65},      {[] { ZQ_TQueueIterationInfo().Last(); }, 74},
        {[] { ZQ_TQueueIterationInfo().RemoveCurrent(); }, 96},
    };
    for (const Case& c : unbound)
        EXPECT_EQ(RaisedLine<ZQ_EIteratorNotInitialized>(c.call), c.line);
    ZQ_TQueue empty;
    ZQ_TQueueIterationInfo off(&empty);
    // On an empty queue First succeeds but finds no current element, so the error comes with the
    // first access.
    off.First();
    EXPECT_EQ(RaisedLine<ZQ_EIteratorOutOfBounds>([&] { off.CurrentKey(); }), 83);
    EXPECT_EQ(RaisedLine<ZQ_EIteratorOutOfBounds>([&] { off.CurrentValue(); }), 90);
    EXPECT_EQ(RaisedLine<ZQ_EIteratorOutOfBounds>([&] { off.RemoveCurrent(); }), 97);
}

TEST(Queue, IsRegisteredAndMadeByName)
{
    ASSERT_TRUE(__ZQ_INITIALIZATION_FUNCTION_zqtypes__());
    ZQ_TClassInfo* record = ZQ_TClassInfo::Find("ZQ_TQueue");
    ASSERT_NE(record, nullptr);
    // The caller owns the instance that the record creates, hence the smart pointer.
    std::unique_ptr<ZQ_TObject> made(record->CreateInstance());
    ASSERT_NE(zq_cast<ZQ_TQueue>(made.get()), nullptr);
    EXPECT_TRUE(made->Implements("ZQ_IIteratable"));
    // The cursor's record comes into being when it is first asked for.
    ZQ_TQueueIterationInfo::ClassInfo();
    EXPECT_NE(ZQ_TClassInfo::Find("ZQ_TQueueIterationInfo"), nullptr);
}

} // namespace
