// The tree: key and path lookups, inclusion and merge, packed, printed and
// human-readable forms, bounded input and its cursor.
#include "TestPacking.h"
#include "TextForm.h"

#include "ZQTypes/zq_exceptions.h"
#include "ZQTypes/zq_moduleinit.h"
#include "ZQTypes/zq_titerator.h"
#include "ZQTypes/zq_tstring.h"
#include "ZQTypes/zq_ttree.h"

#include <utility>
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <set>
#include <sstream>
#include <string>
#include <vector>

namespace {

ZQ_TAny I(int32_t v) { return ZQ_TAny(v); }

// Runs f and returns the number carried by the expected exception, or -1 if nothing was thrown. An
// exception of another type is not caught and fails the calling test.
template <class E>
int RaisedLine(const std::function<void()>& f)
{
    try {
        f();
    } catch (const E& e) {
        // The number means something only together with its source, so an error raised elsewhere
        // with the same number is noticed too.
        EXPECT_EQ(e.GetFile(), ZQ_TString("ZQTypes/Private/Source/zq_ttree"));
        return e.GetLine();
    }
    return -1;
}

// Collects the keys of the top level only. The set sorts them, so tests need not know the order in
// which the tree hands them out.
std::set<std::string> Keys(const ZQ_TTree& tree)
{
    std::set<std::string> out;
    for (ZQ_TConstIterator i(&tree); !i.IsDone(); i.Next())
        out.insert(zq_cast<ZQ_TString>(&i.CurrentKey())->ToUTF8());
    return out;
}

// A tree that also counts its own level, as a derived class may.
class CountingTree : public ZQ_TTree
{
public:
    int32_t Size() const override { return ZQ_TTree::Size() + 1; }
    bool IsEmpty() const override { return false; }
};

TEST(Tree, ADerivedTreeAnswersThroughABaseReference)
{
    CountingTree derived;
    derived.Set("a", ZQ_TAny(int32_t(1)));
    const ZQ_TTree& base = derived;
    // One leaf plus the one added by the override: the call through the base type must reach the
    // derived Size.
    EXPECT_EQ(base.Size(), 2);
    EXPECT_FALSE(base.IsEmpty());
    ZQ_TTree plain;
    plain.Set("a", ZQ_TAny(int32_t(1)));
    EXPECT_EQ(static_cast<const ZQ_TTree&>(plain).Size(), 1);
}

TEST(Tree, TextKeysOfBothWidthsReachTheSameEntry)
{
    ZQ_TTree t;
    t.Set("key", I(1));
    EXPECT_EQ(t.Get(L"key").ToInt32(), 1);
    t.Set(L"wide", I(2));
    EXPECT_EQ(t.Get(ZQ_TString("wide")).ToInt32(), 2);
    EXPECT_TRUE(t.Contains(L"key") && t.Contains("wide") && t.Contains(ZQ_TString("key")));
    EXPECT_TRUE(t.ContainsValue(I(2)));
    EXPECT_FALSE(t.ContainsValue(I(3)));
    // Searches by value and hands back the key as an object, hence the cast before comparing.
    EXPECT_EQ(*zq_cast<ZQ_TString>(&t.KeyOf(I(2))), ZQ_TString("wide"));
    t.Set("key", I(5)); // replaces
    EXPECT_EQ(t.Size(), 2);
    EXPECT_EQ(t.Get("key").ToInt32(), 5);
    t.Remove(L"wide").Remove("missing"); // no match is no error
    EXPECT_EQ(Keys(t), (std::set<std::string>{"key"}));
    EXPECT_NE(t.Find("key"), nullptr);
    EXPECT_EQ(t.Find("wide"), nullptr);
}

TEST(Tree, CreatingPathBuildsSubtreesAndALeaf)
{
    ZQ_TTree t;
    // On a modifiable tree this creates the subtrees a and b and an entry c without a value yet.
    // The returned reference lets the caller fill it in.
    ZQ_TAny& leaf = t.GetPath("a/b/c");
    EXPECT_EQ(leaf.GetCode(), ZQ_TAny::Illegal_);
    EXPECT_EQ(t.Size(), 1);
    // Levels of trees are counted, that is the root, a and b; the leaf c adds none. Size on the
    // other hand counts only the leaf.
    EXPECT_EQ(t.Depth(), 3);
    EXPECT_FALSE(t.IsEmpty());
    leaf = I(7);
    // Through a const reference the lookups that create nothing are chosen; the same call on t
    // would add missing levels.
    const ZQ_TTree& c = t;
    // Runs of separators and separators at the ends change nothing.
    for (const char* path : {"a/b/c", "a//b/c/", "/a/b/c", "//a///b//c//"})
        EXPECT_EQ(c.GetPath(path).ToInt32(), 7) << path;
    EXPECT_EQ(c.GetPath(L"a/b/c").ToInt32(), 7);
    EXPECT_TRUE(c.ContainsPath("a/b/c"));
    EXPECT_FALSE(c.ContainsPath("a/b/x"));
    // A path without any key names the tree itself, which always exists.
    EXPECT_TRUE(c.ContainsPath(""));
    EXPECT_EQ(c.FindPath("a/b/c")->ToInt32(), 7);
    EXPECT_EQ(c.FindPath("a/b/nothing"), nullptr);
    EXPECT_EQ(&c.SubtreePath("a/b"), &c.Subtree("a").Subtree("b"));
    EXPECT_EQ(&c.SubtreePath("///"), &c);
    EXPECT_EQ(&t.SubtreePath(""), &t);
    // The modifying find creates the levels above the last key only.
    EXPECT_EQ(t.FindPath("x/y/z"), nullptr);
    // x and y were made by the failed find above, while z was not. Depth stays at 3, as the new
    // branch is no deeper than the first.
    EXPECT_TRUE(c.ContainsPath("x/y"));
    EXPECT_EQ(t.Depth(), 3);
    EXPECT_TRUE(t.Subtree("x").IsEmpty());
    // SubtreePath creates the last key as a subtree too, so a leaf can be set in it directly.
    t.SubtreePath(L"p/q").Set("leaf", I(1));
    EXPECT_EQ(c.GetPath("p/q/leaf").ToInt32(), 1);
}

TEST(Tree, RaisingFormsNameTheirRaisePoints)
{
    ZQ_TTree t;
    t.Set("leaf", I(1));
    t.Subtree("sub").Set("x", I(2));
    // The same calls behave differently on c and t: through c a missing level raises, through t it
    // is created.
    const ZQ_TTree& c = t;
    struct Case
    {
        std::function<void()> call;
        int line;
    };
    // 506 stands for a missing last key and 520 for a missing subtree on the way. ContainsPath and
    // FindPath therefore answer quietly only about the last key; a missing level before it raises.
    const Case missingKey[] = {
        {[&] { c.Get("none"); }, 506},
        {[&] { c.Get(L"none"); }, 506},
        {[&] { c.GetPath("sub/none"); }, 506},
        {[&] { c.Subtree("none"); }, 520},
        {[&] { c.ContainsPath("none/y"); }, 520},
        {[&] { c.GetPath("none/y"); }, 520},
        {[&] { c.FindPath("none/y"); }, 520},
        {[&] { c.SubtreePath("sub/none"); }, 520},
    };
    for (const Case& k : missingKey)
        EXPECT_EQ(RaisedLine<ZQ_ENoMatchingTreeKey>(k.call), k.line);
    // A leaf where a subtree is needed raises in both forms, at 517 for the const calls and at 352
    // for the modifying ones. A creating call does not overwrite the leaf.
    const Case notASubtree[] = {
        {[&] { c.Subtree("leaf"); }, 517}, {[&] { c.GetPath("leaf/x"); }, 517}, {[&] { c.SubtreePath("leaf"); }, 517},
        {[&] { t.Subtree("leaf"); }, 352}, {[&] { t.GetPath("leaf/x"); }, 352}, {[&] { t.RemovePath("leaf/x"); }, 352},
    };
    for (const Case& k : notASubtree)
        EXPECT_EQ(RaisedLine<ZQ_EEntryIsNotASubtree>(k.call), k.line);
    // A value held only inside a subtree is not found on this level.
    EXPECT_EQ(RaisedLine<ZQ_ENoMatchingTreeValue>([&] { c.KeyOf(I(2)); }), 329);
    // The raising forms changed nothing.
    EXPECT_EQ(Keys(t), (std::set<std::string>{"leaf", "sub"}));
}

TEST(Tree, AFailedCreatingPathLeavesWhatExisted)
{
    ZQ_TTree t;
    t.SubtreePath("a").Set("leaf", I(1));
    // The walk passes a and stops at the leaf, before x or y could be created, so size and depth
    // stay as they were.
    EXPECT_THROW(t.GetPath("a/leaf/x/y"), ZQ_EEntryIsNotASubtree);
    EXPECT_THROW(t.SubtreePath("a/leaf"), ZQ_EEntryIsNotASubtree);
    EXPECT_EQ(static_cast<const ZQ_TTree&>(t).GetPath("a/leaf").ToInt32(), 1);
    EXPECT_EQ(t.Size(), 1);
    EXPECT_EQ(t.Depth(), 2);
}

TEST(Tree, RemovePathCreatesTheLevelsItWalks)
{
    ZQ_TTree t;
    // Nothing is there to remove, but walking to the last key creates x.
    t.RemovePath("x/y");
    EXPECT_TRUE(t.Contains("x"));
    EXPECT_TRUE(t.Subtree("x").IsEmpty());
    t.GetPath("x/y") = I(3);
    // The wide form with extra separators removes the leaf and leaves the now empty subtree x in
    // place.
    t.RemovePath(L"/x/y/");
    EXPECT_TRUE(t.Subtree("x").IsEmpty());
    t.Set("z", I(1));
    t.RemovePath("z");
    EXPECT_FALSE(t.Contains("z"));
}

TEST(Tree, EmptinessCountsOnlyLeaves)
{
    ZQ_TTree t;
    EXPECT_TRUE(t.IsEmpty());
    EXPECT_EQ(t.Size(), 0);
    // The root counts as a level even without entries.
    EXPECT_EQ(t.Depth(), 1);
    t.SubtreePath("a/b");
    t.Subtree("c");
    // The tree has the keys a and c, but no leaf anywhere below them, so it still counts as empty.
    EXPECT_TRUE(t.IsEmpty());
    EXPECT_EQ(t.Size(), 0);
    EXPECT_EQ(t.Depth(), 3);
    EXPECT_FALSE(t.IsMultiLine());
    t.SubtreePath("a/b").Set("l1", I(1)).Set("l2", I(2));
    t.Set("top", I(0));
    // Leaves of all levels are added up: l1, l2 and top.
    EXPECT_EQ(t.Size(), 3);
    EXPECT_TRUE(t.IsMultiLine());
}

TEST(Tree, CopiesDeeplyAndComparesRecursively)
{
    ZQ_TTree t(3);
    EXPECT_EQ(t.BucketCount(), 3u);
    // A request for 0 buckets gives the default of 8.
    EXPECT_EQ(ZQ_TTree(0u).BucketCount(), 8u);
    t.GetPath("a/b") = I(1);
    t.Set("c", ZQ_TAny("text"));
    ZQ_TTree copy(t, 16);
    EXPECT_EQ(copy.BucketCount(), 16u);
    // The number of buckets, 16 against 3, plays no part in equality.
    EXPECT_EQ(copy, t);
    copy.GetPath("a/b") = I(2); // the copy's subtree is its own
    EXPECT_EQ(static_cast<const ZQ_TTree&>(t).GetPath("a/b").ToInt32(), 1);
    EXPECT_NE(copy, t);
    copy.GetPath("a/b") = I(1);
    copy.Set("extra", I(0));
    // Compared in both directions: the extra entry must be noticed whichever side holds it, not
    // only when the left side has more.
    EXPECT_NE(copy, t);
    EXPECT_NE(t, copy);

    ZQ_TTree assigned;
    assigned = t;
    // Assignment takes over the bucket count of the source, while the clone below starts with the
    // default of 8.
    EXPECT_EQ(assigned.BucketCount(), 3u);
    EXPECT_EQ(assigned, t);
    assigned = std::as_const(assigned); // self-assignment
    EXPECT_EQ(assigned, t);
    std::unique_ptr<ZQ_IPackable> clone(t.Clone());
    EXPECT_TRUE(clone->Equals(t));
    EXPECT_EQ(zq_cast<ZQ_TTree>(clone.get())->BucketCount(), 8u);
    EXPECT_FALSE(t.Equals(ZQ_TString("x")));
    // Assigning from one of our own subtrees.
    assigned = assigned.Subtree("a");
    EXPECT_EQ(static_cast<const ZQ_TTree&>(assigned).Get("b").ToInt32(), 1);
}

TEST(Tree, InclusionFollowsSubtrees)
{
    ZQ_TTree big;
    big.GetPath("a/b") = I(1);
    big.GetPath("a/c") = I(2);
    big.Set("d", I(3));
    ZQ_TTree small;
    small.GetPath("a/b") = I(1);
    EXPECT_TRUE(ZQ_TTree().IsSubsetOf(big));
    EXPECT_TRUE(ZQ_TTree().IsSubsetOf(ZQ_TTree()));
    // Subtrees are compared by inclusion, not equality: a in small has only b, while a in big has
    // b and c.
    EXPECT_TRUE(small.IsSubsetOf(big));
    EXPECT_TRUE(big.IsSupersetOf(small));
    EXPECT_FALSE(big.IsSubsetOf(small));
    // The key still matches, but a different value is enough to break the inclusion.
    small.GetPath("a/b") = I(9);
    EXPECT_FALSE(small.IsSubsetOf(big));
    ZQ_TTree leafWhereSubtree;
    leafWhereSubtree.Set("a", I(1));
    EXPECT_FALSE(leafWhereSubtree.IsSubsetOf(big));
    ZQ_TTree subtreeWhereLeaf;
    // Even an empty subtree is not included where the other tree holds a leaf under the same key.
    subtreeWhereLeaf.Subtree("d");
    EXPECT_FALSE(subtreeWhereLeaf.IsSubsetOf(big));
}

TEST(Tree, MergeJoinsSubtreesAndReplacesLeaves)
{
    ZQ_TTree into;
    into.GetPath("s/x") = I(1);
    into.Set("a", I(0));
    into.Set("keep", I(5));
    ZQ_TTree from;
    from.GetPath("s/y") = I(2);
    from.GetPath("a/inner") = I(3); // a subtree over a leaf: replaces it
    from.Set("keep", I(6));
    // s is a subtree on both sides, so x and y end up together; a and keep are replaced.
    into.Merge(from);
    const ZQ_TTree& c = into;
    EXPECT_EQ(c.GetPath("s/x").ToInt32(), 1);
    EXPECT_EQ(c.GetPath("s/y").ToInt32(), 2);
    EXPECT_EQ(c.GetPath("a/inner").ToInt32(), 3);
    EXPECT_EQ(c.Get("keep").ToInt32(), 6);
    // A leaf over a subtree replaces the subtree.
    ZQ_TTree leaf;
    leaf.Set("s", I(4));
    into.Merge(leaf);
    EXPECT_EQ(c.Get("s").ToInt32(), 4);
    // The leaves are now s, a/inner and keep; x and y went away with the old subtree.
    EXPECT_EQ(into.Size(), 3);
    // Merging a tree into itself must not lose or double entries while it is read and written at
    // once.
    into.Merge(into);
    EXPECT_EQ(into.Size(), 3);
    EXPECT_TRUE(from.IsSubsetOf(from));
}

TEST(Tree, PacksWithItsCompactIndexAndEntryCountsPerLevel)
{
    // ASSERT stops the test here if initialisation fails, as the packed forms below could not be
    // judged then.
    ASSERT_TRUE(__ZQ_INITIALIZATION_FUNCTION_zqtypes__());
    ZQ_TTree t;
    t.Set("a", I(5));
    TestPacking out;
    out.Pack(t);
    // After the leading 49 comes the number of entries, then the key and the value. The empty tree
    // below consists of just 49 and a count of 0.
    EXPECT_EQ(out.Bytes(), Hex("49 07 00000001 41 07 00000001 0F 00000002 0061 40 05 04 03 00000005"));

    ZQ_TTree nested;
    nested.Subtree("s");
    TestPacking sub;
    sub.Pack(nested);
    // The subtree travels as an object inside its tagged value.
    EXPECT_EQ(sub.Bytes(), Hex("49 07 00000001 41 07 00000001 0F 00000002 0073 40 05 12 49 07 00000000"));
    TestPacking empty;
    empty.Pack(ZQ_TTree());
    EXPECT_EQ(empty.Bytes(), Hex("49 07 00000000"));

    // Mixes nested subtrees, a text and a floating point number, so that the round trip covers
    // several kinds of value and more than one level.
    ZQ_TTree full;
    full.GetPath("a/b/c") = I(1);
    full.GetPath("a/d") = ZQ_TAny("text");
    full.Set(L"e", ZQ_TAny(2.5));
    TestPacking round;
    round.Pack(full);
    TestPacking in(round.Bytes());
    std::unique_ptr<ZQ_IPackable> back(in.UnpackObject());
    ASSERT_NE(zq_cast<ZQ_TTree>(back.get()), nullptr);
    EXPECT_EQ(*zq_cast<ZQ_TTree>(back.get()), full);
    EXPECT_EQ(zq_cast<ZQ_TTree>(back.get())->Depth(), 3);
}

TEST(Tree, RefusesHostilePackedInput)
{
    ASSERT_TRUE(__ZQ_INITIALIZATION_FUNCTION_zqtypes__());
    // A count the input cannot hold allocates nothing.
    ZQ_TTree t;
    // The old entry shows whether a failed Unpack keeps earlier content: the tree must be empty
    // afterwards.
    t.Set("old", I(1));
    // Announces 7FFFFFFF entries but supplies only one, so the count must be checked against the
    // input that is left.
    TestPacking count(Hex("07 7FFFFFFF 41 07 00000001 0F 00000002 0061 40 05 04 03 00000005"));
    EXPECT_THROW(t.Unpack(count), ZQ_EWrongPacketSize);
    EXPECT_TRUE(t.IsEmpty());

    // A key that cannot be hashed (a list) raises the cast error.
    TestPacking unhashable(Hex("07 00000001 47 07 00000000 40 05 04 03 00000005"));
    // The error comes up after the key was read, and the half-read entry must not stay in the
    // tree.
    EXPECT_EQ(RaisedLine<ZQ_EIllegalCast>([&] { t.Unpack(unhashable); }), 673);
    EXPECT_TRUE(t.IsEmpty());

    // Deep nesting is refused before the recursion can exhaust the stack,
    // while moderate nesting reads back.
    auto nestedBytes = [](int levels) {
        // Each level is a tree with one entry whose value begins right where the bytes stop, so
        // repeating them nests the trees. The empty tree at the end closes the innermost one.
        std::vector<uint8_t> bytes;
        const auto level = Hex("49 07 00000001 41 07 00000001 0F 00000002 0061 40 05 12");
        for (int i = 0; i < levels; ++i)
            bytes.insert(bytes.end(), level.begin(), level.end());
        const auto leaf = Hex("49 07 00000000");
        bytes.insert(bytes.end(), leaf.begin(), leaf.end());
        return bytes;
    };
    TestPacking moderate(nestedBytes(40));
    std::unique_ptr<ZQ_IPackable> ok(moderate.UnpackObject());
    // 40 levels with one entry each plus the empty innermost tree.
    EXPECT_EQ(zq_cast<ZQ_TTree>(ok.get())->Depth(), 41);
    TestPacking deep(nestedBytes(5000));
    EXPECT_THROW(std::unique_ptr<ZQ_IPackable>(deep.UnpackObject()), ZQ_EWrongPackedType);
}

TEST(Tree, PrintsEntriesWithTheirKeys)
{
    ZQ_TTree t;
    t.Set("a", I(1));
    std::ostringstream out;
    t.Print(out);
    EXPECT_EQ(out.str(), "TREE\n{\n  [a] = 1\n}");
    ZQ_TTree nested;
    nested.Subtree("s");
    std::ostringstream deep;
    nested.Print(deep);
    // The nested tree starts on the line of its key, and its braces are indented below it.
    EXPECT_EQ(deep.str(), "TREE\n{\n  [s] = TREE\n      {\n      }\n}");
    // The indentation is shared by all printing, so a nested print must set it back to 0 or later
    // output would be shifted.
    EXPECT_EQ(ZQ_IPrintable::GetIndentation(), 0u);
}

TEST(Tree, WritesAndReadsTheHumanReadableForm)
{
    ZQ_TTree t;
    t.Set("a", I(1));
    EXPECT_EQ(TextOf(t), "ZQ_TTree {\n  [ \"a\" ] = 1\n}");
    t.GetPath("s/t") = ZQ_TAny("deep");
    // Holds a leaf next to a nested subtree, so reading back has to rebuild both kinds of entry.
    const std::string text = TextOf(t);
    std::unique_ptr<ZQ_IHumanReadable> back(ObjectOf(text));
    ASSERT_NE(zq_cast<ZQ_TTree>(back.get()), nullptr) << text;
    EXPECT_EQ(*zq_cast<ZQ_TTree>(back.get()), t);

    // Only empty subtrees: written on one line.
    ZQ_TTree hollow;
    // Such a tree has no leaf and so counts as neither multi-line nor filled, yet the key e must
    // survive the round trip.
    hollow.Subtree("e");
    const std::string one = TextOf(hollow);
    EXPECT_EQ(one.find('\n'), std::string::npos) << one;
    std::unique_ptr<ZQ_IHumanReadable> hollowBack(ObjectOf(one));
    EXPECT_EQ(*zq_cast<ZQ_TTree>(hollowBack.get()), hollow);

    // In turn: an entry without a key, a missing closing bracket, a missing equals sign, and a
    // list as key, which is refused here as a syntax error.
    for (const char* bad :
         {"ZQ_TTree { 5 }", "ZQ_TTree { [ \"a\" 1 }", "ZQ_TTree { [ \"a\" ] 1 }", "ZQ_TTree { [ ZQ_TList {  } ] = 1 }"})
        EXPECT_THROW(std::unique_ptr<ZQ_IHumanReadable>(ObjectOf(bad)), ZQ_EHRSyntaxError) << bad;
    // Deep text nesting is refused.
    std::string deep;
    for (int i = 0; i < 5000; ++i)
        deep += "ZQ_TTree { [ \"a\" ] = ";
    EXPECT_THROW(std::unique_ptr<ZQ_IHumanReadable>(ObjectOf(deep)), ZQ_EHRSyntaxError);
}

TEST(Tree, CursorWalksOneLevelAndRemoves)
{
    // Six keys are put into a tree created with 2 buckets, so the cursor has to cope with entries
    // that share a bucket.
    ZQ_TTree t(2);
    for (const char* k : {"a", "b", "c", "d", "e"})
        t.Set(k, ZQ_TAny(k));
    t.SubtreePath("sub/inner").Set("x", I(1));
    // The key sub appears once; inner and x lie deeper and are not visited.
    EXPECT_EQ(Keys(t), (std::set<std::string>{"a", "b", "c", "d", "e", "sub"}));

    // Backwards gives the same six in reverse.
    std::vector<std::string> forward, backward;
    for (ZQ_TConstIterator i(&t); !i.IsDone(); i.Next())
        forward.push_back(zq_cast<ZQ_TString>(&i.CurrentKey())->ToUTF8());
    // Walking back starts with Last and ends with IsBeforeFirst, the counterpart of IsDone.
    // Inserting at the front undoes the reversal, so the two lists can be compared directly.
    ZQ_TConstIterator r(&t);
    for (r.Last(); !r.IsBeforeFirst(); r.Previous())
        backward.insert(backward.begin(), zq_cast<ZQ_TString>(&r.CurrentKey())->ToUTF8());
    EXPECT_EQ(forward, backward);

    // Entries are removed during the walk, and Next must still reach each remaining one. A skipped
    // entry would show up in the key set below.
    for (ZQ_TIterator i(&t); !i.IsDone(); i.Next())
        if (!zq_cast<ZQ_TTree>(i.Current().GetObject()))
            i.RemoveCurrent();
    EXPECT_EQ(Keys(t), (std::set<std::string>{"sub"}));

    // These cursors have no tree at all, so every movement and the removal must raise instead of
    // following a null pointer.
    struct Case
    {
        std::function<void()> call;
        int line;
    } unbound[] = {
        {[] { ZQ_TTreeIterationInfo().First(); }, 61},          {[] { ZQ_TTreeIterationInfo().Next(); }, 76},
        {[] { ZQ_TTreeIterationInfo().Previous(); }, 102},      {[] { ZQ_TTreeIterationInfo().Last(); }, 136},
        {[] { ZQ_TTreeIterationInfo().RemoveCurrent(); }, 168},
    };
    for (const Case& c : unbound)
        EXPECT_EQ(RaisedLine<ZQ_EIteratorNotInitialized>(c.call), c.line);
    ZQ_TTree empty;
    // This cursor does have a tree, but no entry to stand on. Reading or removing is therefore out
    // of bounds, a different error from the uninitialised cursor above.
    ZQ_TTreeIterationInfo off(&empty);
    EXPECT_EQ(RaisedLine<ZQ_EIteratorOutOfBounds>([&] { off.CurrentKey(); }), 156);
    EXPECT_EQ(RaisedLine<ZQ_EIteratorOutOfBounds>([&] { off.CurrentValue(); }), 162);
    EXPECT_EQ(RaisedLine<ZQ_EIteratorOutOfBounds>([&] { off.RemoveCurrent(); }), 169);
}

} // namespace
