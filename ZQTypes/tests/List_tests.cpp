// The list, its cursor, the iterators and the printing indentation.
#include "TestPacking.h"

#include "ZQTypes/zq_exceptions.h"
#include "ZQTypes/zq_moduleinit.h"
#include "ZQTypes/zq_tdatastream.h"
#include "ZQTypes/zq_titerator.h"
#include "ZQTypes/zq_tlist.h"
#include "ZQTypes/zq_tmemorystream.h"
#include "ZQTypes/zq_tstring.h"
#include "ZQTypes/zq_tthread.h"

#include <utility>
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <sstream>
#include <vector>

namespace {

// Every element is stored as an int32_t value. The type matters, because values of different
// integer types do not compare equal.
ZQ_TList Of(std::initializer_list<int32_t> values)
{
    ZQ_TList list;
    for (int32_t v : values)
        list.Append(ZQ_TAny(v));
    return list;
}

// Walks the list front to back through the const iterator, which stands on the first element as
// soon as it is built, so no First() call is needed.
std::vector<int32_t> Values(const ZQ_TList& list)
{
    std::vector<int32_t> out;
    for (ZQ_TConstIterator i(&list); !i.IsDone(); i.Next())
        out.push_back(i.Current().ToInt32());
    return out;
}

// Returns the line the exception carries, or -1 if f returns normally; an exception that is no E
// passes through and fails the test. E has to offer GetFile and GetLine.
template <class E>
int RaisedLine(const std::function<void()>& f)
{
    try {
        f();
    } catch (const E& e) {
        EXPECT_EQ(e.GetFile(), ZQ_TString("ZQTypes/Private/Source/zq_tlist"));
        return e.GetLine();
    }
    return -1;
}

TEST(List, InsertsAtBothEndsAndBesideNodes)
{
    ZQ_TList list;
    // The returned node remains usable as an anchor while other nodes are added around it.
    ZQ_TListNode* two = list.Append(ZQ_TAny(int32_t(2)));
    list.Prepend(ZQ_TAny(int32_t(1)));
    // The list is now 1, 2, 4, so the insertion before the last node puts 3 in its place.
    list.InsertAfter(two, ZQ_TAny(int32_t(4)));
    list.InsertBefore(list.LastNode(), ZQ_TAny(int32_t(3)));
    list.InsertBefore(nullptr, ZQ_TAny(int32_t(5))); // appends
    list.InsertAfter(nullptr, ZQ_TAny(int32_t(0)));  // prepends
    list += ZQ_TAny(int32_t(6));
    EXPECT_EQ(Values(list), (std::vector<int32_t>{0, 1, 2, 3, 4, 5, 6}));
    EXPECT_EQ(list.Size(), 7u);
    EXPECT_EQ(list.At(6).ToInt32(), 6);
    EXPECT_EQ(list[0].ToInt32(), 0);
    EXPECT_EQ(list.First().ToInt32(), 0);
    EXPECT_EQ(list.Last().ToInt32(), 6);
    EXPECT_TRUE(list.Contains(ZQ_TAny(int32_t(3))));
    // The number matches but the type does not: an int64_t 3 is not equal to the stored int32_t 3.
    EXPECT_FALSE(list.Contains(ZQ_TAny(int64_t(3))));
}

TEST(List, RaisesOutOfBoundsWithItsRaisePoints)
{
    ZQ_TList list = Of({1});
    // The const references select the const overloads, which have raise points of their own.
    const ZQ_TList& c = list;
    ZQ_TList empty;
    const ZQ_TList& ce = empty;
    // The list holds one element, so index 1 is the first one out of range. The expected numbers
    // are those the exceptions report and have to be kept in step with the raise points in the
    // list's source.
    EXPECT_EQ(RaisedLine<ZQ_EOutOfBoundsOfList>([&] { list.NodeAt(1); }), 167);
    EXPECT_EQ(RaisedLine<ZQ_EOutOfBoundsOfList>([&] { c.NodeAt(1); }), 176);
    EXPECT_EQ(RaisedLine<ZQ_EOutOfBoundsOfList>([&] { list.At(1); }), 198);
    EXPECT_EQ(RaisedLine<ZQ_EOutOfBoundsOfList>([&] { c.At(1); }), 206);
    EXPECT_EQ(RaisedLine<ZQ_EOutOfBoundsOfList>([&] { empty.FirstNode(); }), 214);
    EXPECT_EQ(RaisedLine<ZQ_EOutOfBoundsOfList>([&] { ce.FirstNode(); }), 220);
    EXPECT_EQ(RaisedLine<ZQ_EOutOfBoundsOfList>([&] { empty.LastNode(); }), 226);
    EXPECT_EQ(RaisedLine<ZQ_EOutOfBoundsOfList>([&] { ce.LastNode(); }), 232);
    EXPECT_EQ(RaisedLine<ZQ_EOutOfBoundsOfList>([&] { empty.First(); }), 238);
    EXPECT_EQ(RaisedLine<ZQ_EOutOfBoundsOfList>([&] { ce.First(); }), 244);
    EXPECT_EQ(RaisedLine<ZQ_EOutOfBoundsOfList>([&] { empty.Last(); }), 250);
    EXPECT_EQ(RaisedLine<ZQ_EOutOfBoundsOfList>([&] { ce.Last(); }), 256);
    // Reports the same number as the non-const FirstNode above, because the empty list is detected
    // there.
    EXPECT_EQ(RaisedLine<ZQ_EOutOfBoundsOfList>([&] { empty.RemoveFirst(); }), 214);
    // Removing a value that is absent raises and leaves the list as it was.
    EXPECT_EQ(RaisedLine<ZQ_EElementNotInList>([&] { list.Remove(ZQ_TAny(int32_t(9))); }), 366);
    EXPECT_EQ(list.Size(), 1u);
}

TEST(List, RemovesTheFirstEqualValueAndChecksNodeOwnership)
{
    ZQ_TList list = Of({1, 2, 1});
    // Only the first 1 goes; the later one stays behind the 2.
    list.Remove(ZQ_TAny(int32_t(1)));
    EXPECT_EQ(Values(list), (std::vector<int32_t>{2, 1}));
    ZQ_TList other = Of({7});
    EXPECT_THROW(list.RemoveNode(other.FirstNode()), ZQ_EElementNotInList);
    // A null node is refused here, whereas InsertBefore and InsertAfter take null as a place at an
    // end of the list.
    EXPECT_THROW(list.RemoveNode(nullptr), ZQ_EElementNotInList);
    // Inserting or moving beside another list's node would corrupt both.
    EXPECT_THROW(list.InsertBefore(other.FirstNode(), ZQ_TAny(int32_t(5))), ZQ_EElementNotInList);
    EXPECT_THROW(list.InsertAfter(other.FirstNode(), ZQ_TAny(int32_t(5))), ZQ_EElementNotInList);
    EXPECT_THROW(list.MoveAfter(other.FirstNode(), list.FirstNode()), ZQ_EElementNotInList);
    EXPECT_THROW(list.MoveAfter(list.FirstNode(), other.FirstNode()), ZQ_EElementNotInList);
    // The refused calls must have changed neither list, so the check has to come before any
    // relinking.
    EXPECT_EQ(Values(list), (std::vector<int32_t>{2, 1}));
    EXPECT_EQ(Values(other), (std::vector<int32_t>{7}));
    // The removal methods return the list, so calls can be chained.
    list.RemoveLast().RemoveFirst();
    EXPECT_TRUE(list.IsEmpty());
    list = Of({4, 5, 6});
    // Index 1 drops the 5, the next statement drops the 6 by value, and the last drops the 4 by
    // its node.
    list.RemoveAt(1);
    list -= ZQ_TAny(int32_t(6));
    list -= list.FirstNode();
    EXPECT_TRUE(list.IsEmpty());
}

TEST(List, MovesNodesWithinTheList)
{
    ZQ_TList list = Of({1, 2, 3});
    // The first argument is the place and the second the node that moves: putting 3 before 1 turns
    // 1, 2, 3 into 3, 1, 2.
    list.MoveBefore(list.FirstNode(), list.LastNode());
    EXPECT_EQ(Values(list), (std::vector<int32_t>{3, 1, 2}));
    EXPECT_EQ(list.Size(), 3u);
    list.MoveAfter(list.LastNode(), list.FirstNode());
    EXPECT_EQ(Values(list), (std::vector<int32_t>{1, 2, 3}));
    // A node moved beside itself has to stay put; unlinking it first would lose the place it
    // should return to.
    list.MoveBefore(list.NodeAt(1), list.NodeAt(1));
    EXPECT_EQ(Values(list), (std::vector<int32_t>{1, 2, 3}));
    list.MoveBefore(nullptr, list.FirstNode()); // to the end
    EXPECT_EQ(Values(list), (std::vector<int32_t>{2, 3, 1}));
    // After relinking, the outer links of both end nodes must be null again, or a walk along them
    // would run past the list.
    EXPECT_EQ(list.LastNode()->next, nullptr);
    EXPECT_EQ(list.FirstNode()->previous, nullptr);
}

TEST(List, CopiesComparesAndAssignsIncludingFromItsOwnValues)
{
    ZQ_TList a = Of({1, 2});
    ZQ_TList b(a);
    EXPECT_EQ(a, b);
    b.Append(ZQ_TAny(int32_t(3)));
    EXPECT_NE(a, b);
    EXPECT_TRUE(b.Equals(ZQ_TList(b)));
    EXPECT_FALSE(b.Equals(ZQ_TString("x")));
    // as_const yields a const reference to the same list, so this goes through copy assignment.
    // Clearing the target before copying would lose both values.
    a = std::as_const(a); // self-assignment
    EXPECT_EQ(Values(a), (std::vector<int32_t>{1, 2}));
    ZQ_TList outer;
    outer.Append(ZQ_TAny(Of({8, 9})));
    // The source is a list stored inside the target's own first element. Assignment has to copy it
    // before releasing the old elements, or it would read from a destroyed list.
    outer = *zq_cast<ZQ_TList>(outer.First().GetObject());
    EXPECT_EQ(Values(outer), (std::vector<int32_t>{8, 9}));
    // Each node points back to its list, so copied nodes must name the new list and not the
    // source.
    EXPECT_EQ(outer.FirstNode()->owner, &outer);
}

TEST(List, PacksCountThenValues)
{
    // Packing needs the class indexes that module initialisation gives out; without them the list
    // would be packed under its class's name and the bytes below would differ.
    ASSERT_TRUE(__ZQ_INITIALIZATION_FUNCTION_zqtypes__());
    TestPacking out;
    out.Pack(Of({1, 2}));
    // After the two leading bytes comes the count, 00000002, high byte first. Each element then
    // repeats the same four bytes, followed by its value in four more.
    EXPECT_EQ(out.Bytes(), Hex("47 07 00000002 40 05 04 03 00000001 40 05 04 03 00000002"));
    TestPacking empty;
    empty.Pack(ZQ_TList());
    EXPECT_EQ(empty.Bytes(), Hex("47 07 00000000"));

    ZQ_TMemoryStream memory;
    ZQ_TDataStream data(&memory);
    ZQ_TList nested = Of({5});
    nested.Append(ZQ_TAny("text"));
    nested.Append(ZQ_TAny(Of({6})));
    data.Pack(nested);
    memory.Seek(0);
    // Starts with three unrelated values, so equality with the source also shows that unpacking
    // replaces the old content.
    ZQ_TList back = Of({1, 2, 3});
    data.Unpack(back);
    EXPECT_EQ(back, nested);

    // A count the input cannot hold leaves an empty list and allocates nothing.
    ZQ_TMemoryStream hostile;
    // Announces 2147483647 elements but supplies one.
    const auto bytes = Hex("47 07 7FFFFFFF 40 05 04 03 00000001");
    hostile.Write(bytes.data(), uint32_t(bytes.size()));
    hostile.Seek(0);
    ZQ_TDataStream reader(&hostile);
    // Filled beforehand, so that an empty list after the failure shows the old value was dropped
    // too.
    ZQ_TList target = Of({1});
    EXPECT_THROW(reader.Unpack(target), ZQ_EWrongPacketSize);
    EXPECT_TRUE(target.IsEmpty());

    // Three elements announced, the third cut short: the two read before it
    // stay in the list, and the error goes on to the caller.
    ZQ_TMemoryStream cut;
    // The third element ends after two of its four value bytes.
    const auto cutBytes = Hex("47 07 00000003 40 05 04 03 00000001 40 05 04 03 00000002 40 05 04 03 0000");
    cut.Write(cutBytes.data(), uint32_t(cutBytes.size()));
    cut.Seek(0);
    ZQ_TDataStream cutReader(&cut);
    // The 9 must be gone afterwards: the old content is cleared before the first element is read.
    ZQ_TList partial = Of({9});
    EXPECT_ANY_THROW(cutReader.Unpack(partial));
    EXPECT_EQ(partial, Of({1, 2}));
}

// Before module initialisation no class has an index: a list is packed under
// its class's name. The registry is filled once per process, so the case
// runs in a process of its own.
TEST(List, PacksByNameBeforeModuleInitialisation)
{
    // In this style the child runs the test binary anew instead of continuing from a fork, so it
    // does not inherit a registry that an earlier test has filled.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(PackInAFreshProcess(
                    [] {
                        // The expected bytes hold a name length of 00000008 and then the eight
                        // ASCII letters of ZQ_TList, where the initialised form above has a short
                        // code. The count of 0 follows.
                        TestPacking out;
                        out.Pack(ZQ_TList());
                        return out.Bytes();
                    },
                    Hex("0D 00000008 5A515F544C697374 07 00000000 FF")),
                ::testing::ExitedWithCode(0), "");
}

TEST(List, IteratesRemovesAndStopsAtBothEnds)
{
    // With no element to stand on, the iterator is before the first and after the last at once,
    // and reading the current value raises.
    ZQ_TList empty;
    ZQ_TConstIterator e(&empty);
    EXPECT_TRUE(e.IsBeforeFirst() && e.IsAfterLast() && e.IsDone());
    EXPECT_THROW(e.Current(), ZQ_EIteratorOutOfBounds);

    ZQ_TList list = Of({1, 2, 3});
    ZQ_TIterator i(&list);
    // Stepping past the end is idempotent: a second Next stays in the same state, so one Previous
    // is enough to return to the 3. The front end behaves the same way below.
    i.Last();
    i.Next();
    EXPECT_TRUE(i.IsAfterLast());
    i.Next();
    EXPECT_TRUE(i.IsAfterLast());
    i.Previous();
    EXPECT_EQ(i.Current().ToInt32(), 3);
    i.First();
    i.Previous();
    EXPECT_TRUE(i.IsBeforeFirst());
    i++;
    EXPECT_EQ(i.Current().ToInt32(), 1);
    // A list has no keys of its own, so the iterator gives the address of the current node,
    // wrapped in a ZQ_TAny.
    EXPECT_EQ(zq_cast<ZQ_TAny>(&i.CurrentKey())->ToPointer(), list.FirstNode());

    ZQ_TIterator copy(i);
    copy.Next();
    EXPECT_EQ(copy.Current().ToInt32(), 2); // continues from the source's place
    // Starts unbound and is bound by the assignment, which takes over the list but not the
    // position.
    ZQ_TIterator assigned;
    assigned = copy;
    EXPECT_EQ(assigned.Current().ToInt32(), 1); // starts again

    // Removing in a loop that still calls Next works because RemoveCurrent leaves the iterator
    // before the following element: Next then reaches it and skips none. Once the last element is
    // gone, the iterator is before the first.
    for (ZQ_TIterator r(&list); !r.IsDone(); r.Next()) {
        r.RemoveCurrent();
        if (list.IsEmpty()) {
            EXPECT_TRUE(r.IsBeforeFirst());
        }
    }
    EXPECT_TRUE(list.IsEmpty());
}

TEST(List, UnboundIteratorsRaiseNotInitialized)
{
    // Each call builds an iterator bound to no list and uses it at once. The three classes check
    // for this separately, so each row has its own expected number.
    struct Case
    {
        std::function<void()> call;
        int line;
    } cases[] = {
        {[] { ZQ_TConstIterator().First(); }, 63},
        {[] { ZQ_TConstIterator().Next(); }, 70},
        {[] { ZQ_TConstIterator().IsDone(); }, 91},
        {[] { ZQ_TConstIterator().Current(); }, 109},
        {[] { ZQ_TIterator().First(); }, 165},
        {[] { ZQ_TIterator().IsAfterLast(); }, 199},
        {[] { ZQ_TIterator().RemoveCurrent(); }, 217},
        {[] { ZQ_TListIterationInfo().First(); }, 45},
        {[] { ZQ_TListIterationInfo().RemoveCurrent(); }, 93},
    };
    for (const Case& c : cases) {
        try {
            c.call();
            // Reached only if the call returned without raising; an exception of another type
            // would leave the loop and fail the test.
            ADD_FAILURE() << c.line;
        } catch (const ZQ_EIteratorNotInitialized& e) {
            EXPECT_EQ(e.GetLine(), c.line);
        }
    }
}

TEST(List, PrintsWithThePerThreadIndentation)
{
    std::ostringstream out;
    Of({1, 2}).Print(out);
    EXPECT_EQ(out.str(), "LIST\n{\n  1\n  2\n}");
    ZQ_TList outer;
    // The inner list is a value of the outer one, so the level rises twice before the 3 is
    // printed.
    outer.Append(ZQ_TAny(Of({3})));
    std::ostringstream nested;
    outer.Print(nested);
    // A nested value prints one level deeper than its own line.
    EXPECT_EQ(nested.str(), "LIST\n{\n  LIST\n    {\n      3\n    }\n}");
    // Printing has to undo its own steps, or the next print on this thread would start indented.
    EXPECT_EQ(ZQ_IPrintable::GetIndentation(), 0u);

    // Sets the level in single spaces, while Indent and Unindent move it by two.
    ZQ_IPrintable::SetIndentation(44);
    EXPECT_EQ(std::string(ZQ_IPrintable::IndentText()), std::string(44, ' '));
    ZQ_IPrintable::SetIndentation(2);
    ZQ_IPrintable::Unindent();
    EXPECT_EQ(ZQ_IPrintable::GetIndentation(), 0u);
    // From 1, a step of two stops at 0; an unsigned level would otherwise wrap round to a huge
    // number.
    ZQ_IPrintable::SetIndentation(1);
    ZQ_IPrintable::Unindent();
    EXPECT_EQ(ZQ_IPrintable::GetIndentation(), 0u);
    ZQ_IPrintable::Indent();
    EXPECT_STREQ(ZQ_IPrintable::IndentText(), "  ");
    // The level outlives the test, so it is put back for whatever runs next on this thread.
    ZQ_IPrintable::SetIndentation(0);
}

// The level is a property of the calling thread's object, under its own key.
TEST(List, KeepsTheIndentationAsAPropertyOfTheThread)
{
    ZQ_TThread* self = ZQ_TThread::CurrentThread();
    ZQ_IPrintable::SetIndentation(6);
    // The wide name here and the narrow one used with the brackets below refer to the same
    // property.
    const ZQ_TAny* stored = self->Find(L"ZQ_IPrintable_Indentation");
    ASSERT_NE(stored, nullptr);
    EXPECT_EQ(stored->GetCode(), ZQ_TAny::UInt32);
    EXPECT_EQ(stored->ToUInt32(), 6u);
    (*self)["ZQ_IPrintable_Indentation"] = uint32_t(4);
    // A value stored directly in the property takes effect at once, so the level is read from
    // there on each use.
    EXPECT_STREQ(ZQ_IPrintable::IndentText(), "    ");
    // Any other kind of value reads as no indentation.
    (*self)["ZQ_IPrintable_Indentation"] = ZQ_TString("deep");
    EXPECT_EQ(ZQ_IPrintable::GetIndentation(), 0u);
    // Also replaces the string, so later tests find a number again.
    ZQ_IPrintable::SetIndentation(0);
}

} // namespace
