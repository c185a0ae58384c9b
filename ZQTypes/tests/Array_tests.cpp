// The array over a movable index range: bounds, growth, forms and cursor.
#include "TestPacking.h"

#include "ZQTypes/zq_exceptions.h"
#include "ZQTypes/zq_moduleinit.h"
#include "ZQTypes/zq_tarray.h"
#include "ZQTypes/zq_thumanreadablestream.h"
#include "ZQTypes/zq_titerator.h"
#include "ZQTypes/zq_tmemorystream.h"

#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

namespace {

// The raise point line of what a call raises (-1 for none).
template <class E, class F>
int RaisedAt(F f)
{
    // An exception of another type is not caught here: it leaves the helper and fails the calling
    // test, so -1 means that nothing was raised at all.
    try {
        f();
    } catch (const E& e) {
        return int(e.GetLine());
    }
    return -1;
}

TEST(Array, FixedBoundsRaise)
{
    ZQ_TArray a(3);
    EXPECT_EQ(a.Low(), 0);
    EXPECT_EQ(a.High(), 2);
    EXPECT_TRUE(a.IsLowFixed());
    EXPECT_TRUE(a.IsHighFixed());
    // Size 3 gives the indices 0 to 2, so 3 is the first one past the end. The expected numbers
    // tell which check raised: At and Append share the upper one, and the const At has a pair of
    // its own. Moving those raise points means changing these numbers.
    EXPECT_EQ(RaisedAt<ZQ_EOutOfBoundsOfArray>([&] { a.At(3); }), 324);
    EXPECT_EQ(RaisedAt<ZQ_EOutOfBoundsOfArray>([&] { a.Append(ZQ_TAny(int32_t(1))); }), 324);
    EXPECT_EQ(RaisedAt<ZQ_EOutOfBoundsOfArray>([&] { a.At(-1); }), 319);
    const ZQ_TArray& c = a;
    EXPECT_EQ(RaisedAt<ZQ_EOutOfBoundsOfArray>([&] { c.At(-1); }), 332);
    EXPECT_EQ(RaisedAt<ZQ_EOutOfBoundsOfArray>([&] { c.At(3); }), 333);
    EXPECT_EQ(RaisedAt<ZQ_EOutOfBoundsOfArray>([&] { a.SetSize(0); }), 286);
    // The refused calls must leave the range as it was.
    EXPECT_EQ(a.Size(), 3);

    // With two arguments the first is the high bound, not a size: (5, 2) spans 2 to 5, four
    // elements.
    ZQ_TArray b(5, 2);
    EXPECT_EQ(b.Low(), 2);
    EXPECT_EQ(b.High(), 5);
    EXPECT_EQ(ZQ_TArray(0).Size(), 0);
    EXPECT_EQ(ZQ_TArray(-4).Size(), 0);
}

TEST(Array, GrowsInStepsOfEight)
{
    ZQ_TArray a;
    // At on a free bound extends the range. The empty array starts as 0 to -1, so -3 moves just
    // the low bound, while storage goes down a whole step to -8.
    a.At(-3);
    EXPECT_EQ(a.Low(), -3);
    EXPECT_EQ(a.High(), -1);
    EXPECT_EQ(a.StorageBase(), -8);
    EXPECT_EQ(a.StorageEnd(), 0);
    EXPECT_FALSE(a.IsSet(-3));

    ZQ_TArray b;
    const struct
    {
        int index;
        // One past the last stored index. It is the index rounded up to a multiple of eight, plus
        // one: 8 gives 9, 9 gives 16 + 1 = 17.
        int64_t end;
    } steps[] = {{0, 1}, {1, 9}, {8, 9}, {9, 17}, {17, 25}};
    for (const auto& s : steps) {
        // The first append may land below s.index, as at step 8, where High() is still 1; the loop
        // then fills up to it. The stored values do not matter, just how far the range reaches.
        b.Append(ZQ_TAny(int32_t(s.index)));
        while (b.High() < s.index)
            b.Append(ZQ_TAny(int32_t(b.High() + 1)));
        EXPECT_EQ(b.StorageEnd(), s.end) << s.index;
        EXPECT_EQ(b.StorageBase(), 0);
    }
    ZQ_TArray c(8); // storage exactly for 0 to 7
    c.SetLowFixed(false).SetHighFixed(false);
    EXPECT_EQ(c.StorageEnd(), 8);
    c.SetHigh(8, false);
    // The new end follows from the index, not from the old end: adding eight to 8 would give 16.
    EXPECT_EQ(c.StorageEnd(), 9);
    c.SetHigh(9, false);
    EXPECT_EQ(c.StorageEnd(), 17);
}

TEST(Array, ShrinkingThenGrowingLeavesElementsUnset)
{
    ZQ_TArray a;
    for (int i = 0; i < 6; ++i)
        a.Append(ZQ_TAny(int32_t(i * 10)));
    // Drops 30, 40 and 50. When the range is opened again below, those values must not show
    // through from storage that was kept.
    a.SetHigh(2, false);
    EXPECT_EQ(a.Size(), 3);
    a.SetHigh(5, false);
    for (int i = 3; i <= 5; ++i)
        EXPECT_FALSE(a.IsSet(i)) << i;
    EXPECT_EQ(a.At(2).ToInt32(), 20);
    // The same at the low end: element 0 is dropped and comes back unset.
    a.SetLow(1, false);
    a.SetLow(0, false);
    EXPECT_FALSE(a.IsSet(0));

    // Moving one bound past the other empties the array.
    a.SetLow(100, false);
    // The high bound follows to 99, one below the new low, which is how an empty range is
    // expressed. At(101) then grows it to 100 to 101 with 100 unset.
    EXPECT_EQ(a.Size(), 0);
    EXPECT_EQ(a.Low(), 100);
    a.At(101) = int32_t(7);
    EXPECT_FALSE(a.IsSet(100));
    EXPECT_EQ(a.At(101).ToInt32(), 7);
    // The mirror case: the low bound follows to -50 + 1 = -49.
    a.SetHigh(-50, false);
    EXPECT_EQ(a.Size(), 0);
    EXPECT_EQ(a.Low(), -49);
}

TEST(Array, ComparesCopiesAndPacks)
{
    __ZQ_INITIALIZATION_FUNCTION_zqtypes__();
    ZQ_TArray a;
    a.At(-2) = int32_t(1);
    a.At(3) = ZQ_TString("x");
    ZQ_TArray b(a);
    EXPECT_TRUE(a == b);
    EXPECT_TRUE(b.Equals(a));
    // Same values and the same size of six, but every index is one higher, so equality has to
    // include the range itself.
    ZQ_TArray shifted;
    shifted.At(-1) = int32_t(1);
    shifted.At(4) = ZQ_TString("x");
    EXPECT_TRUE(a != shifted);

    TestPacking out;
    // The cast picks the overload for whole objects, which UnpackObject can read back without
    // being told the class.
    out.Pack(static_cast<const ZQ_IPackable&>(a));
    const auto bytes = out.Bytes();
    ASSERT_FALSE(bytes.empty());
    EXPECT_EQ(bytes[0], 70);
    TestPacking in(bytes);
    std::unique_ptr<ZQ_IPackable> back(in.UnpackObject());
    // A null result means that another class came back, so the assertion must precede the
    // dereference.
    const ZQ_TArray* c = zq_cast<ZQ_TArray>(back.get());
    ASSERT_NE(c, nullptr);
    EXPECT_TRUE(*c == a);
    EXPECT_EQ(c->IsLowFixed(), a.IsLowFixed());
}

TEST(Array, RefusesHugeRangesFromPeers)
{
    TestPacking out;
    // Packed by hand in the order Unpack reads: two bounds, then two flags. This range would have
    // 4,000,000,001 elements, more than 32 bits can count.
    out.Pack(int32_t(-2000000000));
    out.Pack(int32_t(2000000000));
    out.Pack(false);
    out.Pack(false);
    TestPacking in(out.Bytes());
    ZQ_TArray a;
    EXPECT_THROW(a.Unpack(in), ZQ_EException);
    EXPECT_EQ(a.Size(), 0);

    TestPacking out2;
    out2.Pack(int32_t(0));
    // A modest range of 1001 elements, but no element data follows the flags, so Unpack must raise
    // here too.
    out2.Pack(int32_t(1000));
    out2.Pack(true);
    out2.Pack(true);
    TestPacking in2(out2.Bytes());
    EXPECT_THROW(a.Unpack(in2), ZQ_EException);
}

TEST(Array, WritesAndReadsTheHumanReadableForm)
{
    ZQ_TArray a;
    a.At(2) = int32_t(5);
    a.At(4) = int32_t(6);
    a.SetLow(1, false); // the element at low is unset but still written
    ZQ_TMemoryStream memory;
    ZQ_THumanReadableStream writer(&memory);
    writer << a;
    const std::string text(reinterpret_cast<const char*>(memory.GetData()), memory.GetSize());
    // Index 1 is written although unset, because otherwise the reader could not learn the low
    // bound. The unset 3 lies inside the range and is left out.
    EXPECT_NE(text.find("[1] = "), std::string::npos) << text;
    EXPECT_EQ(text.find("[3]"), std::string::npos) << text;

    // Writing left the position at the end, so the reader needs it moved back.
    memory.Seek(0);
    ZQ_THumanReadableStream reader(&memory);
    ZQ_TArray b;
    reader >> b;
    EXPECT_EQ(b.Low(), 1);
    EXPECT_EQ(b.High(), 4);
    EXPECT_FALSE(b.IsLowFixed());
    EXPECT_EQ(b.At(4).ToInt32(), 6);

    // An index without its closing bracket, one without its opening bracket, and a jump from 0
    // that would ask for two billion elements.
    for (const char* bad :
         {"ZQ_TArray { [1 = 5 }", "ZQ_TArray { 1] = 5 }", "ZQ_TArray { [0] = 1\n[2000000000] = 2 }"}) {
        ZQ_TMemoryStream m;
        m.Write(bad, uint32_t(std::strlen(bad)));
        m.Seek(0);
        ZQ_THumanReadableStream r(&m);
        ZQ_TArray c;
        EXPECT_THROW(r >> c, ZQ_EException) << bad;
    }
}

TEST(Array, IteratesOverSetElements)
{
    ZQ_TArray a;
    a.SetHigh(9, false);
    a.At(3) = int32_t(30);
    a.At(7) = int32_t(70);
    std::vector<int> keys;
    for (ZQ_TConstIterator it(&a); !it.IsDone(); it.Next())
        keys.push_back(zq_cast<ZQ_TAny>(&it.CurrentKey())->ToInt32());
    // The range is 0 to 9, yet the eight unset elements are passed over.
    EXPECT_EQ(keys, (std::vector<int>{3, 7}));

    // A key taken before the cursor moved still names its element.
    {
        ZQ_TArrayIterationInfo cursor(&a);
        // A new cursor stands before the first set element, so one Next reaches index 3.
        cursor.Next();
        // Both references are held at once: a single key object overwritten by Next would make
        // both read 7.
        const ZQ_IPackable& first = cursor.CurrentKey();
        cursor.Next();
        const ZQ_IPackable& second = cursor.CurrentKey();
        EXPECT_EQ(zq_cast<ZQ_TAny>(&first)->ToInt32(), 3);
        EXPECT_EQ(zq_cast<ZQ_TAny>(&second)->ToInt32(), 7);
    }

    ZQ_TArrayIterationInfo info(&a);
    info.Last();
    EXPECT_EQ(info.CurrentValue().ToInt32(), 70);
    info.Previous();
    EXPECT_EQ(info.CurrentValue().ToInt32(), 30);
    info.RemoveCurrent();
    EXPECT_FALSE(a.IsSet(3));
    // Element 3 is unset now and nothing set lies below it, so the cursor runs off the front and
    // has no value to give.
    info.Previous();
    EXPECT_TRUE(info.IsBeforeFirst());
    EXPECT_THROW(info.CurrentValue(), ZQ_EIteratorOutOfBounds);

    ZQ_TArray unset;
    unset.SetHigh(4, false);
    ZQ_TConstIterator none(&unset);
    EXPECT_TRUE(none.IsDone());
    // A cursor without an array raises, unlike one over an array with nothing set, which is simply
    // done.
    ZQ_TArrayIterationInfo empty;
    EXPECT_THROW(empty.First(), ZQ_EIteratorNotInitialized);
}

TEST(Array, Prints)
{
    ZQ_TArray a;
    a.At(0) = int32_t(1);
    std::ostringstream out;
    a.Print(out);
    // Searching backwards from position 0 can match just at the start, so this checks a prefix.
    EXPECT_EQ(out.str().rfind("ARRAY\n", 0), 0u);
    EXPECT_NE(out.str().find("[0] = "), std::string::npos);
}

} // namespace
