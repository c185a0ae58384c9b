// The dictionary and its cursor.
#include "TestPacking.h"

#include "ZQTypes/zq_exceptions.h"
#include "ZQTypes/zq_moduleinit.h"
#include "ZQTypes/zq_tdatastream.h"
#include "ZQTypes/zq_tdict.h"
#include "ZQTypes/zq_titerator.h"
#include "ZQTypes/zq_tmemorystream.h"
#include "ZQTypes/zq_tstring.h"

#include <utility>
#include <gtest/gtest.h>

#include <set>
#include <sstream>
#include <string>

namespace {

ZQ_TDict Numbered(int n)
{
    ZQ_TDict d;
    for (int i = 0; i < n; ++i)
        d.Set(ZQ_TString::Format("key%d", i).ToUTF8(), ZQ_TAny(int32_t(i)));
    return d;
}

TEST(Dict, GrowsByDoublingUpTo256Buckets)
{
    ZQ_TDict d;
    EXPECT_EQ(d.BucketCount(), 8u);
    for (int i = 0; i < 8; ++i)
        d[ZQ_TString::Format("k%d", i).ToUTF8()] = int32_t(i);
    EXPECT_EQ(d.BucketCount(), 8u);
    d["ninth"] = int32_t(9);
    EXPECT_EQ(d.BucketCount(), 16u);
    ZQ_TDict three(3);
    std::vector<uint32_t> counts;
    for (int i = 0; i < 400; ++i) {
        three.Set(ZQ_TString::Format("%d", i).ToUTF8(), ZQ_TAny(int32_t(i)));
        if (counts.empty() || counts.back() != three.BucketCount())
            counts.push_back(three.BucketCount());
    }
    EXPECT_EQ(counts, (std::vector<uint32_t>{3, 6, 12, 24, 48, 96, 192, 256}));
    EXPECT_EQ(three.Size(), 400u);
    EXPECT_EQ(ZQ_TDict(0u).BucketCount(), 8u);
    for (int i = 0; i < 400; ++i)
        ASSERT_EQ(three[ZQ_TString::Format("%d", i).ToUTF8()].ToInt32(), i);
}

TEST(Dict, LooksUpByAnyFormOfTheKey)
{
    ZQ_TDict d;
    d.Set(ZQ_TString("M"), ZQ_TAny(int32_t(1)));
    EXPECT_TRUE(d.Contains("M"));
    EXPECT_TRUE(d.Contains(L"M"));
    d.Set("N", ZQ_TAny(int32_t(2)));
    EXPECT_TRUE(d.Contains(ZQ_TString("N")));
    EXPECT_TRUE(d.Contains(ZQ_TAny("N"))); // a tagged value holding the text
    const ZQ_TDict& c = d;
    EXPECT_EQ(c["absent"].GetCode(), 0);
    EXPECT_EQ(d.Size(), 2u);
    EXPECT_EQ(d["absent"].GetCode(), 0);
    EXPECT_EQ(d.Size(), 3u);
    d.Set("M", ZQ_TAny(int32_t(5)));
    EXPECT_EQ(d.Size(), 3u);
    EXPECT_EQ(d.Find("M")->ToInt32(), 5);
    EXPECT_EQ(c.Find(L"zz"), nullptr);
    d.Remove("zz").Remove("absent");
    EXPECT_EQ(d.Size(), 2u);
    EXPECT_TRUE(d.ContainsValue(ZQ_TAny(int32_t(2))));
    EXPECT_EQ(static_cast<const ZQ_TString&>(*zq_cast<ZQ_TString>(&d.KeyOf(ZQ_TAny(int32_t(2))))), "N");
    try {
        d.KeyOf(ZQ_TAny(int32_t(99)));
        ADD_FAILURE();
    } catch (const ZQ_ENoMatchingDictValue& e) {
        EXPECT_EQ(e.GetLine(), 294);
    }
}

TEST(Dict, ComparesRegardlessOfBucketCounts)
{
    ZQ_TDict a = Numbered(20);
    ZQ_TDict b(64);
    b.Merge(a);
    EXPECT_EQ(a, b);
    EXPECT_TRUE(a.Equals(b));
    EXPECT_TRUE(a.IsSubsetOf(a));
    ZQ_TDict smaller = Numbered(5);
    EXPECT_TRUE(smaller.IsSubsetOf(a));
    EXPECT_TRUE(a.IsSupersetOf(smaller));
    EXPECT_FALSE(a.IsSubsetOf(smaller));
    b.Set("key3", ZQ_TAny(int32_t(-3)));
    EXPECT_NE(a, b);
    ZQ_TDict copy(a);
    EXPECT_EQ(copy, a);
    copy = std::as_const(copy); // self-assignment
    EXPECT_EQ(copy, a);
    ZQ_TDict holder;
    holder.Set("inner", ZQ_TAny(a));
    holder = *zq_cast<ZQ_TDict>(holder["inner"].GetObject());
    EXPECT_EQ(holder, a);
}

TEST(Dict, PacksCountThenKeysAndValues)
{
    ASSERT_TRUE(__ZQ_INITIALIZATION_FUNCTION_zqtypes__());
    TestPacking empty;
    empty.Pack(ZQ_TDict());
    EXPECT_EQ(empty.Bytes(), Hex("45 07 00000000"));
    ZQ_TDict one;
    one.Set("M", ZQ_TAny(int32_t(1)));
    TestPacking out;
    out.Pack(one);
    EXPECT_EQ(out.Bytes(), Hex("45 07 00000001 41 07 00000001 0F 00000002 004D 40 05 04 03 00000001"));

    ZQ_TMemoryStream memory;
    ZQ_TDataStream data(&memory);
    ZQ_TDict request = Numbered(30);
    request.Set("nested", ZQ_TAny(Numbered(3)));
    data.Pack(request);
    memory.Seek(0);
    ZQ_TDict back(4);
    back.Set("stale", ZQ_TAny(true));
    data.Unpack(back);
    EXPECT_EQ(back, request);
    EXPECT_FALSE(back.Contains("stale"));

    // A key that is no hashable object is refused.
    ZQ_TMemoryStream bad;
    const auto bytes = Hex("45 07 00000001 47 07 00000000 40 05 00");
    bad.Write(bytes.data(), uint32_t(bytes.size()));
    bad.Seek(0);
    ZQ_TDataStream reader(&bad);
    ZQ_TDict target;
    EXPECT_THROW(reader.Unpack(target), ZQ_EIllegalCast);
    ZQ_TMemoryStream huge;
    const auto claim = Hex("45 07 10000000");
    huge.Write(claim.data(), uint32_t(claim.size()));
    huge.Seek(0);
    ZQ_TDataStream hugeReader(&huge);
    EXPECT_THROW(hugeReader.Unpack(target), ZQ_EWrongPacketSize);
}

TEST(Dict, IteratesAndRemovesEveryEntryOnce)
{
    ZQ_TDict empty;
    ZQ_TConstIterator e(&empty);
    EXPECT_TRUE(e.IsBeforeFirst() && e.IsAfterLast());
    try {
        e.Current();
        ADD_FAILURE();
    } catch (const ZQ_EIteratorOutOfBounds& x) {
        EXPECT_EQ(x.GetLine(), 161);
    }

    ZQ_TDict d = Numbered(40);
    std::set<int> seen;
    for (ZQ_TConstIterator i(&d); !i.IsDone(); i.Next())
        seen.insert(i.Current().ToInt32());
    EXPECT_EQ(seen.size(), 40u);
    std::set<int> backwards;
    ZQ_TConstIterator r(&d);
    for (r.Last(); !r.IsDone(); r.Previous())
        backwards.insert(r.Current().ToInt32());
    EXPECT_EQ(backwards, seen);

    std::set<int> removed;
    for (ZQ_TIterator i(&d); !i.IsDone(); i.Next()) {
        EXPECT_TRUE(removed.insert(i.Current().ToInt32()).second);
        i.RemoveCurrent();
    }
    EXPECT_EQ(removed, seen);
    EXPECT_TRUE(d.IsEmpty());
    EXPECT_THROW(ZQ_TDictIterationInfo().First(), ZQ_EIteratorNotInitialized);
}

TEST(Dict, PrintsEntriesBetweenBraces)
{
    ZQ_TDict d;
    d.Set("a", ZQ_TAny(int32_t(1)));
    std::ostringstream out;
    d.Print(out);
    EXPECT_EQ(out.str(), "DICT\n{\n  [a] = 1\n}");
}

} // namespace
