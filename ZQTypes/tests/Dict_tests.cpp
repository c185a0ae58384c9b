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

#include <algorithm>
#include <set>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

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

// An entry lies in the bucket of its hash's remainder by the bucket count,
// whether the count is a power of two or one given at construction: the
// walk goes bucket by bucket, and every key is found again.
TEST(Dict, PlacesEachEntryInTheBucketOfItsHashsRemainder)
{
    for (uint32_t count : {3u, 5u, 7u, 8u, 12u, 16u, 64u}) {
        ZQ_TDict d(count);
        for (uint32_t i = 0; i < count; ++i) {
            const ZQ_TString key = ZQ_TString::Format("b%u", i);
            d.Set(key, ZQ_TAny(key.Hash(0) % count));
        }
        ASSERT_EQ(d.BucketCount(), count);
        std::vector<uint32_t> walked;
        for (ZQ_TConstIterator i(&d); !i.IsDone(); i.Next())
            walked.push_back(i.Current().ToUInt32());
        EXPECT_EQ(walked.size(), count);
        EXPECT_TRUE(std::is_sorted(walked.begin(), walked.end()) || std::is_sorted(walked.rbegin(), walked.rend()))
            << count;
        EXPECT_GT(std::set<uint32_t>(walked.begin(), walked.end()).size(), 1u) << count;
        for (uint32_t i = 0; i < count; ++i) {
            const ZQ_TString key = ZQ_TString::Format("b%u", i);
            const ZQ_TAny* found = d.Find(ZQ_TDict::Key(key.ToUTF8()));
            ASSERT_NE(found, nullptr) << count << " " << i;
            EXPECT_EQ(found->ToUInt32(), key.Hash(0) % count);
            EXPECT_EQ(d[key.ToUTF8()].ToUInt32(), key.Hash(0) % count);
        }
    }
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

// A request as a client sends it: a method name and one parameter of every
// kind a value holds, text beyond ASCII and a nested dictionary. The bytes
// are those every peer reads; they must not change with the implementation.
ZQ_TDict RequestOfEveryKind()
{
    ZQ_TDict nested;
    nested.Set("a", ZQ_TAny(int32_t(1)));
    ZQ_TDict request;
    request.Set("M", ZQ_TAny("Echo"));
    request.Set("P1", ZQ_TAny(int8_t(-5)));
    request.Set("P2", ZQ_TAny(int16_t(-300)));
    request.Set("P3", ZQ_TAny(int32_t(42)));
    request.Set("P4", ZQ_TAny(int64_t(-1099511627776)));
    request.Set("P5", ZQ_TAny(uint8_t(200)));
    request.Set("P6", ZQ_TAny(uint16_t(60000)));
    request.Set("P7", ZQ_TAny(uint32_t(4000000000u)));
    request.Set("P8", ZQ_TAny(uint64_t(0x8000000000000001ull)));
    request.Set("P9", ZQ_TAny(true));
    request.Set("P10", ZQ_TAny('x'));
    request.Set("P11", ZQ_TAny(1.5f));
    request.Set("P12", ZQ_TAny(-0.25));
    request.Set("P13", ZQ_TAny::Null());
    request.Set("P14", ZQ_TAny());
    request.Set("P15", ZQ_TAny(""));
    request.Set("P16", ZQ_TAny("Gr\xc3\xb6\xc3\x9f"
                               "e \xe2\x82\xac"));
    request.Set("P17", ZQ_TAny(nested));
    return request;
}

// The count, then each entry as its key (string class 41) and its value
// (class 40, code, tagged value), in the order of the buckets.
const char* const kRequestOfEveryKind =
    "45 0700000012 "
    "4107000000010F00000002004D 4005124107000000040F00000008004500630068006F "
    "4107000000020F0000000400500039 40050A0901 "
    "4107000000030F00000006005000310037 4005124507000000014107000000010F0000000200614005040300000001 "
    "4107000000020F0000000400500038 400509088000000000000001 "
    "4107000000030F00000006005000310036 4005124107000000070F0000000E0047007200F600DF0065002020AC "
    "4107000000020F0000000400500037 40050807EE6B2800 "
    "4107000000020F0000000400500036 40050706EA60 "
    "4107000000030F00000006005000310035 4005124107000000000F00000000 "
    "4107000000020F0000000400500035 40050605C8 "
    "4107000000030F00000006005000310034 400500 "
    "4107000000020F0000000400500034 40050504FFFFFF0000000000 "
    "4107000000030F00000006005000310033 400501 "
    "4107000000020F0000000400500033 400504030000002A "
    "4107000000030F00000006005000310032 40050D0CBFD0000000000000 "
    "4107000000020F0000000400500032 40050302FED4 "
    "4107000000030F00000006005000310031 40050C0B3FC00000 "
    "4107000000020F0000000400500031 40050201FB "
    "4107000000030F00000006005000310030 40050B0A78";

TEST(Dict, PacksAndUnpacksARequestOfEveryKindByteForByte)
{
    ASSERT_TRUE(__ZQ_INITIALIZATION_FUNCTION_zqtypes__());
    const ZQ_TDict request = RequestOfEveryKind();
    TestPacking out;
    out.Pack(request);
    EXPECT_EQ(out.Bytes(), Hex(kRequestOfEveryKind));

    // Read twice through the same stream, into a dictionary that holds
    // other entries: each read gives exactly the request.
    std::vector<uint8_t> twice = Hex(kRequestOfEveryKind);
    twice.insert(twice.end(), twice.begin(), twice.end());
    TestPacking in(twice);
    ZQ_TDict back(2);
    back.Set("stale", ZQ_TAny(true));
    for (int pass = 0; pass < 2; ++pass) {
        in.Unpack(back);
        EXPECT_EQ(back, request) << pass;
        EXPECT_EQ(back.Size(), 18u) << pass;
        EXPECT_FALSE(back.Contains("stale"));
        EXPECT_STREQ(back["P16"].ToUTF8(), "Gr\xc3\xb6\xc3\x9f"
                                           "e \xe2\x82\xac");
        EXPECT_EQ(back["P14"].GetCode(), ZQ_TAny::Illegal_);
    }
    EXPECT_EQ(in.Position(), twice.size());

    // What is read packs again to a dictionary equal to the request (its
    // entries in the order they were read, so not the same bytes).
    TestPacking once(Hex(kRequestOfEveryKind));
    ZQ_TDict read;
    once.Unpack(read);
    TestPacking again;
    again.Pack(read);
    TestPacking reread(again.Bytes());
    ZQ_TDict second;
    reread.Unpack(second);
    EXPECT_EQ(second, request);
    EXPECT_EQ(again.Bytes().size(), Hex(kRequestOfEveryKind).size());
}

// Memory that a data stream cannot read in place: every byte goes through
// the stream's interface, the general path for every entry and value.
class InterfaceOnlyMemory : public ZQ_TMemoryStream
{};

// Packs through a plain data stream over plain memory (entries and values
// written in one piece where they can be) or over interface-only memory.
std::vector<uint8_t> Packed(const ZQ_IPackable& object, bool inPlace)
{
    ZQ_TMemoryStream plain;
    InterfaceOnlyMemory general;
    ZQ_TMemoryStream& memory = inPlace ? plain : general;
    ZQ_TDataStream data(&memory);
    data.Pack(object);
    return std::vector<uint8_t>(memory.GetData(), memory.GetData() + memory.GetSize());
}

// Reads bytes into a dictionary the same two ways; the exception's class
// name when the read fails, else "".
std::string Unpacked(const std::vector<uint8_t>& bytes, bool inPlace, ZQ_TDict& into)
{
    ZQ_TMemoryStream plain;
    InterfaceOnlyMemory general;
    ZQ_TMemoryStream& memory = inPlace ? plain : general;
    if (!bytes.empty())
        memory.Write(bytes.data(), uint32_t(bytes.size()));
    memory.Seek(0);
    ZQ_TDataStream data(&memory);
    try {
        data.Unpack(into);
    } catch (const ZQ_EException& e) {
        return const_cast<ZQ_EException&>(e).GetClassName();
    }
    return "";
}

// A text of n units, none of them zero.
std::string Letters(int n) { return std::string(size_t(n), 'q'); }

TEST(Dict, ReadsAndWritesInPlaceTheBytesOfTheGeneralPath)
{
    ASSERT_TRUE(__ZQ_INITIALIZATION_FUNCTION_zqtypes__());
    // Entries at the edges of what goes in one piece: texts of 64 units do,
    // of 65 do not; a key that is no string, a nested dictionary.
    ZQ_TDict edges;
    edges.Set(Letters(64).c_str(), ZQ_TAny(Letters(64).c_str()));
    edges.Set(Letters(65).c_str(), ZQ_TAny(Letters(65).c_str()));
    edges.Set("k64", ZQ_TAny(Letters(65).c_str()));
    edges.Set(ZQ_TAny(int32_t(7)), ZQ_TAny("number key"));
    edges.Set("n", ZQ_TAny(Numbered(2)));
    // Requests whose entries are all short, written all at once: every
    // number kind and texts up to 64 units; sixteen entries, and seventeen
    // (written one by one).
    ZQ_TDict shortKinds;
    shortKinds.Set("M", ZQ_TAny("Echo"));
    shortKinds.Set("P1", ZQ_TAny(int8_t(-5)));
    shortKinds.Set("P2", ZQ_TAny(int16_t(-300)));
    shortKinds.Set("P3", ZQ_TAny(int32_t(42)));
    shortKinds.Set("P4", ZQ_TAny(int64_t(-1099511627776)));
    shortKinds.Set("P5", ZQ_TAny(uint8_t(200)));
    shortKinds.Set("P6", ZQ_TAny(uint16_t(60000)));
    shortKinds.Set("P7", ZQ_TAny(uint32_t(4000000000u)));
    shortKinds.Set("P8", ZQ_TAny(uint64_t(0x8000000000000001ull)));
    shortKinds.Set("P9", ZQ_TAny(false));
    shortKinds.Set("P10", ZQ_TAny('x'));
    shortKinds.Set("P11", ZQ_TAny(1.5f));
    shortKinds.Set("P12", ZQ_TAny(-0.25));
    shortKinds.Set("P13", ZQ_TAny(""));
    shortKinds.Set(Letters(64).c_str(), ZQ_TAny(Letters(64).c_str()));
    shortKinds.Set("P15", ZQ_TAny("Gr\xc3\xb6\xc3\x9f"));
    ZQ_TDict seventeen(shortKinds);
    seventeen.Set("P16", ZQ_TAny(int32_t(16)));
    ZQ_TDict oneLong;
    oneLong.Set("M", ZQ_TAny("Echo"));
    oneLong.Set("P1", ZQ_TAny(Letters(65).c_str()));
    struct Case
    {
        const char* name;
        ZQ_TDict dict;
    } cases[] = {{"every kind", RequestOfEveryKind()},
                 {"edges", edges},
                 {"empty", ZQ_TDict()},
                 {"short kinds", shortKinds},
                 {"seventeen", seventeen},
                 {"one text too long", oneLong},
                 {"one entry", Numbered(1)}};
    for (const Case& c : cases) {
        const std::vector<uint8_t> general = Packed(c.dict, false);
        EXPECT_EQ(Packed(c.dict, true), general) << c.name;
        ZQ_TDict back(2);
        back.Set("stale", ZQ_TAny(true));
        EXPECT_EQ(Unpacked(general, true, back), "") << c.name;
        EXPECT_EQ(back, c.dict) << c.name;
    }
    EXPECT_EQ(Packed(RequestOfEveryKind(), true), Hex(kRequestOfEveryKind));
}

// A request framed in one pass, without a stream, must be the bytes the
// stream writes; what that pass cannot write is left to the stream.
TEST(Dict, PacksAFewShortEntriesInOnePassAsTheStreamDoes)
{
    ASSERT_TRUE(__ZQ_INITIALIZATION_FUNCTION_zqtypes__());
    ZQ_TDict request;
    request.Set("M", ZQ_TAny("Echo"));
    request.Set("P1", ZQ_TAny(int32_t(42)));
    request.Set("P2", ZQ_TAny("small text"));
    ZQ_TDict sixteen;
    for (int i = 0; i < 16; ++i)
        sixteen.Set(ZQ_TString::Format("P%d", i).ToUTF8(), ZQ_TAny(uint16_t(i)));
    ZQ_TDict seventeen(sixteen);
    seventeen.Set("P16", ZQ_TAny(int32_t(16)));
    ZQ_TDict longest;
    longest.Set(Letters(64).c_str(), ZQ_TAny(Letters(64).c_str()));
    ZQ_TDict longKey;
    longKey.Set(Letters(65).c_str(), ZQ_TAny(int32_t(1)));
    ZQ_TDict longText;
    longText.Set("M", ZQ_TAny(Letters(65).c_str()));
    ZQ_TDict numberKey;
    numberKey.Set(ZQ_TAny(int32_t(7)), ZQ_TAny("number key"));
    ZQ_TDict nested;
    nested.Set("n", ZQ_TAny(Numbered(2)));
    ZQ_TDict null;
    null.Set("P1", ZQ_TAny::Null());
    struct Case
    {
        const char* name;
        ZQ_TDict dict;
        bool onePass;
    } cases[] = {{"request", request, true},
                 {"empty", ZQ_TDict(), true},
                 {"one entry", Numbered(1), true},
                 {"sixteen", sixteen, true},
                 {"64 units", longest, true},
                 {"seventeen", seventeen, false},
                 {"key of 65 units", longKey, false},
                 {"text of 65 units", longText, false},
                 {"number key", numberKey, false},
                 {"nested dictionary", nested, false},
                 {"null", null, false},
                 {"every kind", RequestOfEveryKind(), false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::vector<uint8_t> streamed = Packed(c.dict, true);
        EXPECT_EQ(Packed(c.dict, false), streamed);
        std::vector<uint8_t> bytes(4096, 0xEE);
        const uint32_t n = c.dict.PackedShortForm(bytes.data(), uint32_t(bytes.size()));
        EXPECT_EQ(n != 0, c.onePass);
        if (!n)
            continue;
        EXPECT_EQ(std::vector<uint8_t>(bytes.begin(), bytes.begin() + n), streamed);
        // Exactly the room it needs is enough; a byte less is not.
        std::vector<uint8_t> exact(n);
        EXPECT_EQ(c.dict.PackedShortForm(exact.data(), n), n);
        EXPECT_EQ(exact, streamed);
        EXPECT_EQ(c.dict.PackedShortForm(exact.data(), n - 1), 0u);
    }
    EXPECT_EQ(request.PackedShortForm(nullptr, 0), 0u);
}

TEST(Dict, ReadsEveryCutOfARequestInPlaceAsTheGeneralPathDoes)
{
    ASSERT_TRUE(__ZQ_INITIALIZATION_FUNCTION_zqtypes__());
    // Cut anywhere, and with a zero unit or a wrong tag put into a text,
    // a request fails, or reads, the same way in place as through the
    // stream's interface.
    std::vector<std::vector<uint8_t>> inputs;
    const std::vector<uint8_t> whole = Hex(kRequestOfEveryKind);
    for (size_t n = 0; n < whole.size(); ++n)
        inputs.emplace_back(whole.begin(), whole.begin() + std::ptrdiff_t(n));
    const char* const altered[] = {
        // "Echo" with a zero unit, then with a wrong bytes tag.
        "45 07 00000001 41 07 00000001 0F 00000002 004D 40 05 12 41 07 00000002 0F 00000004 0045 0000",
        "45 07 00000001 41 07 00000001 0F 00000002 004D 40 05 12 41 07 00000002 0E 00000004 0045 0063",
        // A unit count that does not match the byte count.
        "45 07 00000001 41 07 00000002 0F 00000002 004D 40 05 04 03 00000001",
        // An int32 value with the tag of an int16.
        "45 07 00000001 41 07 00000001 0F 00000002 004D 40 05 04 02 00000001",
    };
    for (const char* a : altered)
        inputs.push_back(Hex(a));
    for (const std::vector<uint8_t>& bytes : inputs) {
        ZQ_TDict general;
        ZQ_TDict inPlace;
        const std::string expected = Unpacked(bytes, false, general);
        EXPECT_EQ(Unpacked(bytes, true, inPlace), expected) << bytes.size() << " bytes";
        EXPECT_EQ(inPlace, general) << bytes.size() << " bytes";
    }
}

// One entry as a peer packs it: a text key (or a number key) and a value.
struct WireEntry
{
    std::string key;
    ZQ_TAny value;
    bool numberKey = false;
};

// A dictionary packed with these entries in this order (a dictionary packs
// its own in the order of its buckets), through the general path.
std::vector<uint8_t> DictBytes(const std::vector<WireEntry>& entries)
{
    InterfaceOnlyMemory memory;
    ZQ_TDataStream data(&memory);
    data.Pack(uint8_t(0x45));
    data.Pack(uint32_t(entries.size()));
    for (const WireEntry& e : entries) {
        if (e.numberKey)
            data.Pack(static_cast<const ZQ_IPackable&>(ZQ_TAny(int32_t(std::stoi(e.key)))));
        else
            data.Pack(static_cast<const ZQ_IPackable&>(ZQ_TString(e.key.c_str())));
        data.Pack(static_cast<const ZQ_IPackable&>(e.value));
    }
    // Pack(uint8_t) wrote a tagged byte: the object's index stands alone.
    std::vector<uint8_t> bytes(memory.GetData() + 1, memory.GetData() + memory.GetSize());
    return bytes;
}

// Reads bytes with UnpackAgain into kept over plain memory; the exception's
// class name when the read fails, else "", and where the read stopped.
std::string ReadAgain(const std::vector<uint8_t>& bytes, ZQ_TDict& kept, ZQ_TDict::Reading& reading,
                      uint32_t* stopped = nullptr, ZQ_TDict* retired = nullptr)
{
    ZQ_TMemoryStream memory;
    if (!bytes.empty())
        memory.Write(bytes.data(), uint32_t(bytes.size()));
    memory.Seek(0);
    ZQ_TDataStream data(&memory);
    std::string raised;
    try {
        kept.UnpackAgain(data, reading, retired);
    } catch (const ZQ_EException& e) {
        raised = const_cast<ZQ_EException&>(e).GetClassName();
    }
    if (stopped)
        *stopped = memory.Tell();
    return raised;
}

// The general path's read of the same bytes, and where it stopped.
std::string ReadGenerally(const std::vector<uint8_t>& bytes, ZQ_TDict& into, uint32_t* stopped)
{
    InterfaceOnlyMemory memory;
    if (!bytes.empty())
        memory.Write(bytes.data(), uint32_t(bytes.size()));
    memory.Seek(0);
    ZQ_TDataStream data(&memory);
    try {
        data.Unpack(static_cast<ZQ_IPackable&>(into));
    } catch (const ZQ_EException& e) {
        *stopped = memory.Tell();
        return const_cast<ZQ_EException&>(e).GetClassName();
    }
    *stopped = memory.Tell();
    return "";
}

// The two keys the server adds to every request it reads.
const ZQ_TDict::Key& LastingA()
{
    static const ZQ_TDict::Key key("ZQM_ASYNC");
    return key;
}
const ZQ_TDict::Key& LastingB()
{
    static const ZQ_TDict::Key key("ZQM_CLIENT_URL");
    return key;
}
void AddLasting(ZQ_TDict& d)
{
    d.AtLastingKey(LastingA()) = int32_t(1);
    d.AtLastingKey(LastingB()) = ZQ_TAny("url");
}

// The printed form and the packed bytes of a dictionary, or the exception
// raised making them: a value of a pointer code, or of a code no kind has
// (as an altered request can leave, read alike by both paths), is neither
// printed nor packed.
std::string Forms(const ZQ_TDict& d)
{
    std::ostringstream text;
    try {
        text << d;
    } catch (const ZQ_EException& e) {
        text << "print: " << const_cast<ZQ_EException&>(e).GetClassName();
    }
    text << "\npacked: ";
    try {
        for (uint8_t b : Packed(d, false))
            text << int(b) << ' ';
    } catch (const ZQ_EException& e) {
        text << const_cast<ZQ_EException&>(e).GetClassName();
    }
    return text.str();
}

// Equal entries in the same order, each text with the capacity a fresh
// read gives it.
void ExpectSameAs(const ZQ_TDict& kept, const ZQ_TDict& fresh, const std::string& what)
{
    EXPECT_EQ(kept.Size(), fresh.Size()) << what;
    EXPECT_EQ(kept.BucketCount(), fresh.BucketCount()) << what;
    EXPECT_EQ(Forms(kept), Forms(fresh)) << what;
    // Such a value equals nothing, itself included.
    if (fresh == fresh)
        EXPECT_EQ(kept, fresh) << what;
    for (ZQ_TConstIterator i(&fresh); !i.IsDone(); i.Next()) {
        const auto* key = zq_cast<ZQ_TString>(&i.CurrentKey());
        const auto* text =
            i.Current().GetCode() == ZQ_TAny::Object ? zq_cast<ZQ_TString>(i.Current().GetObject()) : nullptr;
        if (!key || !text)
            continue;
        const ZQ_TAny* mine = kept.Find(*key);
        ASSERT_NE(mine, nullptr) << what;
        const auto* myText = zq_cast<ZQ_TString>(mine->GetObject());
        ASSERT_NE(myText, nullptr) << what;
        EXPECT_EQ(myText->Capacity(), text->Capacity()) << what << " " << key->ToUTF8();
    }
}

std::vector<WireEntry> Echo(const char* m, ZQ_TAny p1, ZQ_TAny p2)
{
    return {{"M", ZQ_TAny(m)}, {"P1", p1}, {"P2", p2}};
}

TEST(Dict, ReadsAgainIntoItsEntriesWhatTheGeneralPathReads)
{
    ASSERT_TRUE(__ZQ_INITIALIZATION_FUNCTION_zqtypes__());
    const std::vector<uint8_t> first = DictBytes(Echo("Echo", int32_t(42), ZQ_TAny("small text")));
    ZQ_TDict nested;
    nested.Set("a", ZQ_TAny(int32_t(1)));
    struct Case
    {
        const char* name;
        std::vector<uint8_t> bytes;
        bool entriesKept; // the strings of the first read hold the new texts
    } cases[] = {
        {"other values", DictBytes(Echo("Other", int32_t(-7), ZQ_TAny("x"))), true},
        {"int8", DictBytes(Echo("Echo", int8_t(-5), ZQ_TAny("t"))), true},
        {"int16", DictBytes(Echo("Echo", int16_t(-300), ZQ_TAny("t"))), true},
        {"int64", DictBytes(Echo("Echo", int64_t(-1099511627776), ZQ_TAny("t"))), true},
        {"uint8", DictBytes(Echo("Echo", uint8_t(200), ZQ_TAny("t"))), true},
        {"uint16", DictBytes(Echo("Echo", uint16_t(60000), ZQ_TAny("t"))), true},
        {"uint32", DictBytes(Echo("Echo", uint32_t(4000000000u), ZQ_TAny("t"))), true},
        {"uint64", DictBytes(Echo("Echo", uint64_t(0x8000000000000001ull), ZQ_TAny("t"))), true},
        {"bool", DictBytes(Echo("Echo", true, ZQ_TAny("t"))), true},
        {"char", DictBytes(Echo("Echo", 'x', ZQ_TAny("t"))), true},
        {"float", DictBytes(Echo("Echo", 1.5f, ZQ_TAny("t"))), true},
        {"double", DictBytes(Echo("Echo", -0.25, ZQ_TAny("t"))), true},
        {"text for number, number for text", DictBytes(Echo("Echo", ZQ_TAny("now text"), int32_t(5))), true},
        {"empty text", DictBytes(Echo("", int32_t(1), ZQ_TAny(""))), true},
        {"text beyond ASCII",
         DictBytes(Echo("Gr\xc3\xb6\xc3\x9f"
                        "e \xe2\x82\xac",
                        int32_t(1), ZQ_TAny("t"))),
         true},
        {"15 units, inline", DictBytes(Echo(Letters(15).c_str(), int32_t(1), ZQ_TAny("t"))), true},
        {"16 units, a buffer of its own", DictBytes(Echo(Letters(16).c_str(), int32_t(1), ZQ_TAny("t"))), false},
        {"64 units", DictBytes(Echo(Letters(64).c_str(), int32_t(1), ZQ_TAny("t"))), false},
        {"65 units, the general path", DictBytes(Echo(Letters(65).c_str(), int32_t(1), ZQ_TAny("t"))), false},
        {"null", DictBytes(Echo("Echo", ZQ_TAny::Null(), ZQ_TAny("t"))), false},
        {"illegal", DictBytes(Echo("Echo", ZQ_TAny(), ZQ_TAny("t"))), false},
        {"nested dictionary", DictBytes(Echo("Echo", ZQ_TAny(nested), ZQ_TAny("t"))), false},
        {"keys in another order",
         DictBytes({{"P1", ZQ_TAny(int32_t(1))}, {"M", ZQ_TAny("Echo")}, {"P2", ZQ_TAny("t")}}), false},
        {"a key fewer", DictBytes({{"M", ZQ_TAny("Echo")}, {"P1", ZQ_TAny(int32_t(1))}}), false},
        {"a key more",
         DictBytes(
             {{"M", ZQ_TAny("Echo")}, {"P1", ZQ_TAny(int32_t(1))}, {"P2", ZQ_TAny("t")}, {"P3", ZQ_TAny(int32_t(3))}}),
         false},
        {"another key", DictBytes({{"M", ZQ_TAny("Echo")}, {"P1", ZQ_TAny(int32_t(1))}, {"P3", ZQ_TAny("t")}}), false},
        {"a key met twice", DictBytes({{"M", ZQ_TAny("Echo")}, {"M", ZQ_TAny("Again")}, {"P2", ZQ_TAny("t")}}), false},
        {"a number key", DictBytes({{"M", ZQ_TAny("Echo")}, {"1", ZQ_TAny(int32_t(1)), true}, {"P2", ZQ_TAny("t")}}),
         false},
        {"no entries", Hex("45 07 00000000"), false},
        {"no object", Hex("00"), false},
    };
    for (const Case& c : cases) {
        ZQ_TDict kept;
        ZQ_TDict::Reading reading;
        // The second read of the same keys keeps the entries, as the
        // server's next request does after it added its own two keys.
        ASSERT_EQ(ReadAgain(first, kept, reading), "") << c.name;
        const ZQ_IPackable* method = kept.Find("M")->GetObject();
        AddLasting(kept);
        ASSERT_EQ(ReadAgain(first, kept, reading), "") << c.name;
        EXPECT_EQ(kept.Find("M")->GetObject(), method) << c.name;
        AddLasting(kept);
        ZQ_TDict fresh;
        uint32_t stopped = 0;
        ASSERT_EQ(ReadGenerally(first, fresh, &stopped), "");
        AddLasting(fresh);
        ExpectSameAs(kept, fresh, std::string(c.name) + ", the first request again");

        uint32_t keptStopped = 0;
        ZQ_TDict retired;
        const std::string raised = ReadAgain(c.bytes, kept, reading, &keptStopped, &retired);
        AddLasting(kept);
        // Entries not read again in place are handed over whole, not freed.
        const std::set<std::string> readAfresh = {"65 units, the general path",
                                                  "null",
                                                  "illegal",
                                                  "nested dictionary",
                                                  "keys in another order",
                                                  "a key fewer",
                                                  "a key more",
                                                  "another key",
                                                  "a key met twice",
                                                  "a number key",
                                                  "no entries",
                                                  "no object"};
        if (readAfresh.count(c.name))
            ExpectSameAs(retired, fresh, std::string(c.name) + ", the entries handed over");
        else
            EXPECT_TRUE(retired.IsEmpty()) << c.name;
        ZQ_TDict freshSecond;
        EXPECT_EQ(raised, ReadGenerally(c.bytes, freshSecond, &stopped)) << c.name;
        AddLasting(freshSecond);
        EXPECT_EQ(keptStopped, stopped) << c.name;
        ExpectSameAs(kept, freshSecond, c.name);
        const ZQ_TAny* m = kept.Find("M");
        EXPECT_EQ(m && m->GetCode() == ZQ_TAny::Object && m->GetObject() == method, c.entriesKept) << c.name;

        // And back to the first request's keys.
        ASSERT_EQ(ReadAgain(first, kept, reading), "") << c.name;
        AddLasting(kept);
        ExpectSameAs(kept, fresh, std::string(c.name) + ", then the first request");
    }
}

// Reads first twice, then second cut anywhere or with any byte changed,
// into the kept entries: each as the general path reads it.
void ExpectEveryCutOrAlteredReadAsGenerally(const std::vector<uint8_t>& first, const std::vector<uint8_t>& second)
{
    std::vector<std::vector<uint8_t>> inputs;
    for (size_t n = 0; n < second.size(); ++n)
        inputs.emplace_back(second.begin(), second.begin() + std::ptrdiff_t(n));
    for (size_t at = 0; at < second.size(); ++at)
        for (const uint8_t change : {uint8_t(0x00), uint8_t(0x01), uint8_t(0xFF)}) {
            std::vector<uint8_t> altered = second;
            altered[at] = uint8_t(altered[at] + change) == altered[at] ? uint8_t(altered[at] ^ 0x80)
                                                                       : uint8_t(altered[at] + change);
            if (change == 0x00)
                altered[at] = 0x00;
            inputs.push_back(altered);
        }
    ZQ_TDict expected;
    uint32_t stopped = 0;
    ASSERT_EQ(ReadGenerally(first, expected, &stopped), "");
    AddLasting(expected);
    ZQ_TDict kept;
    ZQ_TDict::Reading reading;
    for (size_t i = 0; i < inputs.size(); ++i) {
        const std::vector<uint8_t>& bytes = inputs[i];
        ASSERT_EQ(ReadAgain(first, kept, reading), "") << i;
        AddLasting(kept);
        ASSERT_EQ(ReadAgain(first, kept, reading), "") << i;
        AddLasting(kept);
        ExpectSameAs(kept, expected, "before input " + std::to_string(i));
        uint32_t keptStopped = 0;
        const std::string raised = ReadAgain(bytes, kept, reading, &keptStopped);
        ZQ_TDict fresh;
        EXPECT_EQ(raised, ReadGenerally(bytes, fresh, &stopped)) << "input " << i;
        EXPECT_EQ(keptStopped, stopped) << "input " << i;
        if (raised.empty()) {
            AddLasting(kept);
            AddLasting(fresh);
        }
        // A failed read leaves what the general path leaves.
        ExpectSameAs(kept, fresh, "input " + std::to_string(i));
    }
}

// A request of a text and every number kind.
std::vector<WireEntry> EveryKind()
{
    return {{"M", ZQ_TAny("Echo")},         {"P1", ZQ_TAny(int8_t(-5))},
            {"P2", ZQ_TAny(int16_t(-300))}, {"P3", ZQ_TAny(int32_t(42))},
            {"P4", ZQ_TAny(int64_t(-7))},   {"P5", ZQ_TAny(uint8_t(200))},
            {"P6", ZQ_TAny(uint16_t(9))},   {"P7", ZQ_TAny(uint32_t(4000000000u))},
            {"P8", ZQ_TAny(uint64_t(3))},   {"P9", ZQ_TAny(true)},
            {"P10", ZQ_TAny('x')},          {"P11", ZQ_TAny(1.5f)},
            {"P12", ZQ_TAny(-0.25)},        {"P13", ZQ_TAny("small text")}};
}

TEST(Dict, ReadsEveryCutOrAlteredRequestAgainAsTheGeneralPathDoes)
{
    ASSERT_TRUE(__ZQ_INITIALIZATION_FUNCTION_zqtypes__());
    // The same keys with other values, the texts of other lengths.
    std::vector<WireEntry> entries = EveryKind();
    const std::vector<uint8_t> first = DictBytes(entries);
    entries[0].value = ZQ_TAny("Other");
    entries[3].value = ZQ_TAny(int32_t(-1));
    entries[13].value = ZQ_TAny("more text");
    ExpectEveryCutOrAlteredReadAsGenerally(first, DictBytes(entries));
}

TEST(Dict, ReadsEveryCutOrAlteredRequestOfTheLastOnesFormAsTheGeneralPathDoes)
{
    ASSERT_TRUE(__ZQ_INITIALIZATION_FUNCTION_zqtypes__());
    // The same keys with other values of the same kinds and text lengths,
    // a request of a few entries as most are.
    std::vector<WireEntry> entries = {{"M", ZQ_TAny("Echo")},        {"P1", ZQ_TAny(int8_t(-5))},
                                      {"P3", ZQ_TAny(int32_t(42))},  {"P4", ZQ_TAny(int64_t(-7))},
                                      {"P11", ZQ_TAny(1.5f)},        {"P12", ZQ_TAny(-0.25)},
                                      {"P13", ZQ_TAny("small text")}};
    const std::vector<uint8_t> first = DictBytes(entries);
    entries[0].value = ZQ_TAny("Ohce");
    entries[1].value = ZQ_TAny(int8_t(7));
    entries[2].value = ZQ_TAny(int32_t(-1));
    entries[5].value = ZQ_TAny(1e300);
    entries[6].value = ZQ_TAny("SMALL TEXT");
    const std::vector<uint8_t> second = DictBytes(entries);
    ASSERT_EQ(second.size(), first.size());
    ExpectEveryCutOrAlteredReadAsGenerally(first, second);
}

TEST(Dict, ReadsARequestThatDiffersFromTheLastInItsFormAsTheGeneralPathDoes)
{
    ASSERT_TRUE(__ZQ_INITIALIZATION_FUNCTION_zqtypes__());
    const std::vector<uint8_t> first = DictBytes(Echo("Echo", int32_t(42), ZQ_TAny("small text")));
    struct Case
    {
        const char* name;
        std::vector<uint8_t> bytes;
        bool entriesKept; // the strings of the first read hold the new texts
    } cases[] = {
        {"the same form", DictBytes(Echo("Ohce", int32_t(-1), ZQ_TAny("SMALL TEXT"))), true},
        {"a key's byte",
         DictBytes({{"N", ZQ_TAny("Echo")}, {"P1", ZQ_TAny(int32_t(42))}, {"P2", ZQ_TAny("small text")}}), false},
        {"a key's last byte",
         DictBytes({{"M", ZQ_TAny("Echo")}, {"P1", ZQ_TAny(int32_t(42))}, {"P3", ZQ_TAny("small text")}}), false},
        {"a key one unit longer",
         DictBytes({{"M", ZQ_TAny("Echo")}, {"P10", ZQ_TAny(int32_t(42))}, {"P2", ZQ_TAny("small text")}}), false},
        {"float for int32, of the same width", DictBytes(Echo("Echo", 1.5f, ZQ_TAny("small text"))), true},
        {"uint32 for int32", DictBytes(Echo("Echo", uint32_t(42), ZQ_TAny("small text"))), true},
        {"int64 for int32", DictBytes(Echo("Echo", int64_t(42), ZQ_TAny("small text"))), true},
        {"text for number", DictBytes(Echo("Echo", ZQ_TAny("42"), ZQ_TAny("small text"))), true},
        {"number for text", DictBytes(Echo("Echo", int32_t(42), int32_t(7))), true},
        {"a text one unit longer", DictBytes(Echo("Echo", int32_t(42), ZQ_TAny("small text!"))), true},
        {"a text one unit shorter", DictBytes(Echo("Ech", int32_t(42), ZQ_TAny("small text"))), true},
        {"an empty text", DictBytes(Echo("Echo", int32_t(42), ZQ_TAny(""))), true},
        {"null", DictBytes(Echo("Echo", ZQ_TAny::Null(), ZQ_TAny("small text"))), false},
    };
    for (const Case& c : cases) {
        ZQ_TDict kept;
        ZQ_TDict::Reading reading;
        // The second read keeps the entries of the first.
        ASSERT_EQ(ReadAgain(first, kept, reading), "") << c.name;
        const ZQ_IPackable* method = kept.Find("M")->GetObject();
        AddLasting(kept);
        ASSERT_EQ(ReadAgain(first, kept, reading), "") << c.name;
        AddLasting(kept);
        uint32_t keptStopped = 0;
        ASSERT_EQ(ReadAgain(c.bytes, kept, reading, &keptStopped), "") << c.name;
        AddLasting(kept);
        ZQ_TDict fresh;
        uint32_t stopped = 0;
        ASSERT_EQ(ReadGenerally(c.bytes, fresh, &stopped), "") << c.name;
        AddLasting(fresh);
        EXPECT_EQ(keptStopped, stopped) << c.name;
        ExpectSameAs(kept, fresh, c.name);
        const ZQ_TAny* m = kept.Find("M");
        EXPECT_EQ(m && m->GetCode() == ZQ_TAny::Object && m->GetObject() == method, c.entriesKept) << c.name;
        // The same request again, then the first.
        ASSERT_EQ(ReadAgain(c.bytes, kept, reading, &keptStopped), "") << c.name;
        AddLasting(kept);
        EXPECT_EQ(keptStopped, stopped) << c.name;
        ExpectSameAs(kept, fresh, std::string(c.name) + ", again");
        ZQ_TDict freshFirst;
        ASSERT_EQ(ReadGenerally(first, freshFirst, &stopped), "");
        AddLasting(freshFirst);
        ASSERT_EQ(ReadAgain(first, kept, reading), "") << c.name;
        AddLasting(kept);
        ExpectSameAs(kept, freshFirst, std::string(c.name) + ", then the first request");
    }
}

TEST(Dict, FindsKeysGivenAsTextOrAsKeysMadeOnce)
{
    ZQ_TDict d;
    d.Set("M", ZQ_TAny(int32_t(1)));
    d.Set("", ZQ_TAny(int32_t(2)));
    d.Set("Gr\xc3\xb6\xc3\x9f"
          "e",
          ZQ_TAny(int32_t(3)));
    d.Set(ZQ_TAny("held"), ZQ_TAny(int32_t(4))); // a key that is a value holding text
    for (int i = 0; i < 40; ++i)                 // enough keys to share buckets
        d.Set(ZQ_TString::Format("P%d", i).ToUTF8(), ZQ_TAny(int32_t(100 + i)));
    const ZQ_TDict& c = d;
    struct Case
    {
        const char* text;
        int32_t value; // 0: absent
    } cases[] = {{"M", 1},
                 {"", 2},
                 {"Gr\xc3\xb6\xc3\x9f"
                  "e",
                  3},
                 {"held", 4},
                 {"P0", 100},
                 {"P39", 139},
                 {"P40", 0},
                 {"m", 0},
                 {"MM", 0}};
    for (const Case& k : cases) {
        const ZQ_TAny* byString = c.Find(ZQ_TString(k.text));
        const ZQ_TAny* byText = c.Find(k.text);
        EXPECT_EQ(byText, byString) << k.text;
        EXPECT_EQ(c.Contains(k.text), k.value != 0) << k.text;
        EXPECT_EQ(c[k.text].GetCode(), k.value ? int32_t(ZQ_TAny::Int32) : int32_t(ZQ_TAny::Illegal_)) << k.text;
        const ZQ_TDict::Key key(k.text);
        EXPECT_EQ(c.Find(key), byString) << k.text;
        if (k.value) {
            EXPECT_EQ(byText->ToInt32(), k.value) << k.text;
            EXPECT_EQ(d.Find(k.text), byString) << k.text;
        }
    }
    EXPECT_EQ(c.Find(static_cast<const char*>(nullptr)), c.Find(ZQ_TString()));
    // A key made once inserts as text does.
    const uint32_t size = d.Size();
    d[ZQ_TDict::Key("ZQM_ASYNC")] = int32_t(9);
    d[ZQ_TDict::Key("M")] = int32_t(10);
    EXPECT_EQ(d.Size(), size + 1);
    EXPECT_EQ(d["ZQM_ASYNC"].ToInt32(), 9);
    EXPECT_EQ(d["M"].ToInt32(), 10);
}

TEST(Dict, RefersToALastingKeyWithoutOwningOrFreeingIt)
{
    ASSERT_TRUE(__ZQ_INITIALIZATION_FUNCTION_zqtypes__());
    const ZQ_TDict::Key lasting("ZQM_CLIENT_URL");
    ZQ_TDict copied;
    {
        ZQ_TDict d;
        d.Set("M", ZQ_TAny("Echo"));
        d.AtLastingKey(lasting) = int32_t(5);
        d.AtLastingKey(lasting) = int32_t(6); // the same entry again
        EXPECT_EQ(d.Size(), 2u);
        EXPECT_EQ(d.Find(lasting)->ToInt32(), 6);
        EXPECT_EQ(d["ZQM_CLIENT_URL"].ToInt32(), 6);
        EXPECT_EQ(d[ZQ_TDict::Key("ZQM_CLIENT_URL")].ToInt32(), 6);
        // An entry under an existing key stays that key's.
        d.Set("P1", ZQ_TAny(int32_t(1)));
        EXPECT_EQ(d.AtLastingKey(ZQ_TDict::Key("P1")).ToInt32(), 1);
        // The same bytes as a dictionary that owns its keys.
        ZQ_TDict owning;
        owning.Set("M", ZQ_TAny("Echo"));
        owning.Set("ZQM_CLIENT_URL", ZQ_TAny(int32_t(6)));
        owning.Set("P1", ZQ_TAny(int32_t(1)));
        EXPECT_EQ(Packed(d, true), Packed(owning, true));
        EXPECT_EQ(Packed(d, false), Packed(owning, false));
        copied = d;
        // Growing moves the entry, which stays the key's.
        for (int i = 0; i < 300; ++i)
            d.Set(ZQ_TString::Format("key%d", i).ToUTF8(), ZQ_TAny(int32_t(i)));
        EXPECT_EQ(d.Find(lasting)->ToInt32(), 6);
    }
    // Freeing the dictionary left the key alone; the copy has its own.
    EXPECT_EQ(lasting.Text(), ZQ_TString("ZQM_CLIENT_URL"));
    EXPECT_EQ(copied.Find(lasting)->ToInt32(), 6);
    {
        ZQ_TDict d;
        d.AtLastingKey(lasting) = int32_t(7);
        d.Remove("ZQM_CLIENT_URL");
        EXPECT_EQ(d.Find(lasting), nullptr);
        d.AtLastingKey(lasting) = int32_t(8);
        d.Clear();
        EXPECT_TRUE(d.IsEmpty());
    }
    EXPECT_EQ(lasting.Text(), ZQ_TString("ZQM_CLIENT_URL"));
    EXPECT_EQ(lasting.Hash(), ZQ_TString("ZQM_CLIENT_URL").Hash(0));
}

TEST(Dict, UnpacksAKeyMetTwiceAsItsLastValue)
{
    ASSERT_TRUE(__ZQ_INITIALIZATION_FUNCTION_zqtypes__());
    struct Case
    {
        const char* bytes;
        int32_t m;
        uint32_t count;
    } cases[] = {
        // M = 1, then M = 2.
        {"45 07 00000002 41 07 00000001 0F 00000002 004D 40 05 04 03 00000001"
         " 41 07 00000001 0F 00000002 004D 40 05 04 03 00000002",
         2, 1},
        // M = "x" (an owned text), then M = 3, then P = 4.
        {"45 07 00000003 41 07 00000001 0F 00000002 004D 40 05 12 41 07 00000001 0F 00000002 0078"
         " 41 07 00000001 0F 00000002 004D 40 05 04 03 00000003"
         " 41 07 00000001 0F 00000002 0050 40 05 04 03 00000004",
         3, 2},
    };
    for (const Case& c : cases) {
        TestPacking in(Hex(c.bytes));
        ZQ_TDict back;
        in.Unpack(back);
        EXPECT_EQ(back.Size(), c.count) << c.bytes;
        EXPECT_EQ(back["M"].ToInt32(), c.m) << c.bytes;
        EXPECT_EQ(in.Position(), Hex(c.bytes).size()) << c.bytes;
    }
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

// Entries freed by one dictionary are taken again by the next, on this
// thread and on others; every value stays its own.
TEST(Dict, KeepsEveryEntryWholeWhileEntriesAreFreedAndTakenAgain)
{
    auto fill = [](ZQ_TDict& dict, int round) {
        for (int i = 0; i < 40; ++i)
            dict.Set(ZQ_TString::Format("key %d", i).ToUTF8(), ZQ_TAny(int32_t(round * 100 + i)));
    };
    auto check = [](const ZQ_TDict& dict, int round) {
        EXPECT_EQ(dict.Size(), 40u);
        for (int i = 0; i < 40; ++i)
            EXPECT_EQ(dict[ZQ_TString::Format("key %d", i).ToUTF8()].ToInt32(), round * 100 + i);
    };
    std::vector<std::thread> threads;
    for (int t = 0; t < 3; ++t)
        threads.emplace_back([&, t] {
            for (int round = 0; round < 20; ++round) {
                ZQ_TDict dict;
                fill(dict, round + t);
                for (int i = 0; i < 40; i += 2)
                    dict.Remove(ZQ_TString::Format("key %d", i).ToUTF8());
                for (int i = 0; i < 40; i += 2)
                    dict.Set(ZQ_TString::Format("key %d", i).ToUTF8(), ZQ_TAny(int32_t((round + t) * 100 + i)));
                check(dict, round + t);
                ZQ_TDict copy(dict);
                dict.Clear();
                check(copy, round + t);
            }
        });
    for (std::thread& thread : threads)
        thread.join();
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
