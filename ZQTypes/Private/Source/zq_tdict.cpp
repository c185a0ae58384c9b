// The dictionary, its packed and printed forms, and its cursor.
#include "ZQTypes/zq_tdict.h"

#include "ZQTypes/Private/Source/zq_blockcache.h"
#include "ZQTypes/Private/Source/zq_bucketwalk.h"
#include "ZQTypes/Private/Source/zq_keyedtext.h"
#include "ZQTypes/zq_exceptions.h"
#include "ZQTypes/zq_ipacking.h"
#include "ZQTypes/zq_iunpacking.h"
#include "ZQTypes/zq_packedclasses.h"
#include "ZQTypes/zq_tdatastream.h"
#include "ZQTypes/zq_thumanreadablestream.h"
#include "ZQTypes/zq_tstring.h"

#include <algorithm>
#include <cstring>
#include <memory>
#include <ostream>
#include <typeinfo>

namespace {

const char* const kSource = "ZQTypes/Private/Source/zq_tdict";

ZQ_TObject* CreateDict() { return new ZQ_TDict(); }
ZQ_TObject* CreateDictInfo() { return new ZQ_TDictIterationInfo(); }

bool InitializeDict()
{
    zq_SetPackedClass(69, ZQ_TDict::ClassInfo());
    return true;
}

// Most dictionaries keep the eight buckets they start with: those arrays
// come from the thread's cache of blocks.
constexpr uint32_t kFirstBuckets = 8;

// The bucket of a hash: its remainder by the count. Counts are powers of
// two but for one given at construction, and for those the remainder is a
// mask, without the division every look-up would otherwise wait for.
inline uint32_t BucketIndex(uint32_t hash, uint32_t count)
{
    // With count 8 a hash of 21 gives 21 & 7 = 5; with count 6 it gives 21 % 6 = 3. A count of 1
    // gives mask 0, so everything falls in bucket 0. A count of 0 must not get here, which is why
    // the constructors replace it with kFirstBuckets.
    return (count & (count - 1)) == 0 ? hash & (count - 1) : hash % count;
}
using BucketBlocks = zq_BlockCache<kFirstBuckets * sizeof(ZQ_TDict::Entry*)>;

// Returns an array of null chain heads. The count alone decides where the memory comes from, so
// FreeBuckets must be given the same count, and m_buckets and m_bucketCount have to change
// together wherever an array is replaced.
ZQ_TDict::Entry** NewBuckets(uint32_t count)
{
    if (count != kFirstBuckets)
        return new ZQ_TDict::Entry*[count]();
    auto** buckets = static_cast<ZQ_TDict::Entry**>(BucketBlocks::Take());
    // A block from the cache may have been used before; without this fill a look-up would follow
    // leftover pointers. The array form above gets its nulls from the trailing parentheses.
    std::fill(buckets, buckets + kFirstBuckets, nullptr);
    return buckets;
}

void FreeBuckets(ZQ_TDict::Entry** buckets, uint32_t count)
{
    if (count != kFirstBuckets)
        delete[] buckets;
    else
        BucketBlocks::Give(buckets);
}

using EntryBlocks = zq_BlockCache<sizeof(ZQ_TDict::Entry)>;

// Built by placement new in a cached block, so an entry must end in DeleteEntry and never in a
// plain delete.
ZQ_TDict::Entry* NewEntry() { return new (EntryBlocks::Take()) ZQ_TDict::Entry; }

// Deletes the entry with its key.
void DeleteEntry(ZQ_TDict::Entry* entry)
{
    // A lasting key belongs to the Key object given to AtLastingKey; the entry has only borrowed
    // it.
    if (!entry->lastingKey)
        delete entry->key;
    // The destructor, which ends the value too, has to run by hand before the block goes back to
    // the cache.
    entry->~Entry();
    EntryBlocks::Give(entry);
}

// Keys are strings nearly always: a string's hashable part is reached
// without the cast by name, which gives the same part.
ZQ_IHashable* HashableOf(ZQ_IPackable* key, int line)
{
    // The test is for the exact class: dynamic_cast to void* yields the address of the whole
    // object, which may be taken for a ZQ_TString only if that is what the whole object is. A
    // class derived from ZQ_TString takes the cast by name.
    if (typeid(*key) == typeid(ZQ_TString))
        return static_cast<ZQ_TString*>(dynamic_cast<void*>(key));
    return static_cast<ZQ_IHashable*>(key->CheckedCast("ZQ_IHashable", kSource, line));
}

} // namespace

ZQ_TClassInfo* ZQ_TDict::ClassInfo()
{
    static ZQ_TClassInfo* const record = ZQ_TClassInfo::Declare(
        false, "ZQ_TDict", sizeof(ZQ_TDict), ZQ_TObject::ClassInfo(), &CreateDict, &InitializeDict,
        {ZQ_IPackable::ClassInfo(), ZQ_IIteratable::ClassInfo(), ZQ_IPrintable::ClassInfo(),
         ZQ_IHumanReadable::ClassInfo()});
    return record;
}

void* ZQ_TDict::FindClass(const char* name)
{
    // A null name asks for the class record, not for a part of this object, so the result must
    // then be read as a ZQ_TClassInfo.
    if (!name)
        return ClassInfo();
    if (std::strcmp(name, "ZQ_TDict") == 0)
        return this;
    // The bases are asked in turn and the first that knows the name answers, so the pointer may
    // differ from this and must be cast to exactly the class that was named.
    if (void* p = ZQ_TObject::FindClass(name))
        return p;
    if (void* p = ZQ_IPackable::FindClass(name))
        return p;
    if (void* p = ZQ_IIteratable::FindClass(name))
        return p;
    if (void* p = ZQ_IPrintable::FindClass(name))
        return p;
    return ZQ_IHumanReadable::FindClass(name);
}

ZQ_TDict::ZQ_TDict() : ZQ_TDict(kFirstBuckets) {}

// m_buckets is built from m_bucketCount, not from the parameter, so that a count of zero has
// already become eight; this needs m_bucketCount to be declared first in the class.
ZQ_TDict::ZQ_TDict(uint32_t buckets)
    : m_bucketCount(buckets ? buckets : kFirstBuckets), m_buckets(NewBuckets(m_bucketCount))
{}

// Copies through Set, so the new dictionary owns clones of all the keys, even of those the other
// one only borrows. The bucket count is just a start: Insert enlarges the array if the entries
// outnumber it. Entries sharing a bucket can come out in another order, since Insert puts each at
// the head of its chain.
ZQ_TDict::ZQ_TDict(const ZQ_TDict& other, uint32_t buckets)
    : ZQ_IInterface(other), ZQ_IPackable(other), ZQ_IIteratable(other), ZQ_IPrintable(other), ZQ_IHumanReadable(other),
      ZQ_TObject(other), m_bucketCount(buckets ? buckets : kFirstBuckets), m_buckets(NewBuckets(m_bucketCount))
{
    try {
        other.Walk([this](const Entry* e) { Set(*e->key, e->value); });
    } catch (...) {
        // The destructor does not run for an object whose constructor throws, so what was copied
        // so far is released here.
        DeleteEntries();
        FreeBuckets(m_buckets, m_bucketCount);
        throw;
    }
}

ZQ_TDict::~ZQ_TDict()
{
    DeleteEntries();
    FreeBuckets(m_buckets, m_bucketCount);
}

template <class F>
void ZQ_TDict::Walk(F f) const
{
    // Goes from the last bucket to the first, and packing, printing and KeyOf all take their order
    // from this. The next pointer is read after the callback returns, so a callback must not
    // remove the entry it is given. Counting down to b > 0 and using b - 1 keeps the unsigned
    // index from wrapping.
    for (uint32_t b = m_bucketCount; b > 0; --b)
        for (const Entry* e = m_buckets[b - 1]; e; e = e->next)
            f(e);
}

// Empties the chains but keeps the bucket array at its present size, so a cleared dictionary that
// had grown does not have to grow again.
void ZQ_TDict::DeleteEntries()
{
    for (uint32_t b = m_bucketCount; b > 0; --b) {
        Entry* e = m_buckets[b - 1];
        // The chain is taken off its bucket before anything in it is deleted, so the array never
        // leads to a freed entry while keys and values are being destroyed.
        m_buckets[b - 1] = nullptr;
        while (e) {
            Entry* next = e->next;
            DeleteEntry(e);
            e = next;
        }
    }
    m_count = 0;
}

void ZQ_TDict::Clear() { DeleteEntries(); }

ZQ_TDict& ZQ_TDict::operator=(const ZQ_TDict& other)
{
    if (this == &other)
        return *this;
    ZQ_TDict copy(other, other.m_bucketCount); // other may live inside one of our values
    // Nothing of this dictionary has been touched up to here: if making the copy throws, the old
    // contents remain.
    DeleteEntries();
    FreeBuckets(m_buckets, m_bucketCount);
    m_buckets = copy.m_buckets;
    m_bucketCount = copy.m_bucketCount;
    m_count = copy.m_count;
    copy.m_buckets = NewBuckets(1);
    copy.m_bucketCount = 1;
    copy.m_count = 0;
    return *this;
}

ZQ_TDict::Entry* ZQ_TDict::Lookup(const ZQ_IHashable& key) const { return Lookup(key, key.Hash(0)); }

// The hash must be key.Hash(0), the one entries are filed under; any other value searches the
// wrong bucket and misses a key that is there. The overload above works it out, while callers that
// already have it pass it in.
ZQ_TDict::Entry* ZQ_TDict::Lookup(const ZQ_IHashable& key, uint32_t hash) const
{
    const uint32_t b = BucketIndex(hash, m_bucketCount);
    for (Entry* e = m_buckets[b]; e; e = e->next)
        if (e->key->Equals(key))
            return e;
    return nullptr;
}

// Entries are relinked, not copied, so pointers and references to their values stay good when the
// dictionary grows. UnpackEntries depends on this for the slots it records, and so does a caller
// holding the result of Create. The order in which Walk meets the entries can change.
void ZQ_TDict::Grow()
{
    const uint32_t count = m_bucketCount * 2 < MaxGrownBuckets ? m_bucketCount * 2 : MaxGrownBuckets;
    // The only allocation comes first; if it throws, the old array and its chains are still whole.
    Entry** fresh = NewBuckets(count);
    for (uint32_t b = m_bucketCount; b > 0; --b) {
        Entry* e = m_buckets[b - 1];
        while (e) {
            // Must be read before e->next is overwritten with the head of the new chain.
            Entry* next = e->next;
            const uint32_t nb = BucketIndex(e->key->Hash(0), count);
            e->next = fresh[nb];
            fresh[nb] = e;
            e = next;
        }
    }
    FreeBuckets(m_buckets, m_bucketCount);
    m_buckets = fresh;
    m_bucketCount = count;
}

// Files the key without looking for an equal one, so callers must have made sure it is absent;
// otherwise a second entry would hide the first. The key object passes to the entry only on
// return: if growing or allocating throws, it is still the caller's.
ZQ_TDict::Entry* ZQ_TDict::Insert(ZQ_IHashable* key, uint32_t hash)
{
    // Grows once there are as many entries as buckets: with eight of each, the ninth insertion
    // first doubles the array. At MaxGrownBuckets growth ends and the chains just get longer.
    if (m_count >= m_bucketCount && m_bucketCount < MaxGrownBuckets)
        Grow();
    Entry* entry = NewEntry();
    entry->key = key;
    // Worked out after Grow, because the bucket of a hash depends on the count: hash 13 is in
    // bucket 5 of 8 but in bucket 13 of 16.
    const uint32_t b = BucketIndex(hash, m_bucketCount);
    entry->next = m_buckets[b];
    m_buckets[b] = entry;
    ++m_count;
    return entry;
}

ZQ_TAny& ZQ_TDict::Create(const ZQ_IHashable& key) { return Create(key, key.Hash(0)); }

// Finds the value under the key, or adds a new entry under a clone of it. The caller's key is not
// kept, so it may be a temporary, as the string overloads make it.
ZQ_TAny& ZQ_TDict::Create(const ZQ_IHashable& key, uint32_t hash)
{
    if (Entry* e = Lookup(key, hash))
        return e->value;
    // Held here until Insert has returned, so the clone is deleted if the cast or the insertion
    // throws.
    std::unique_ptr<ZQ_IPackable> clone(key.Clone());
    ZQ_IHashable* hashable = HashableOf(clone.get(), 333);
    // A clone hashes as its original.
    Entry* entry = Insert(hashable, hash);
    clone.release();
    return entry->value;
}

// Like Create, but files the key object itself. key must be a part of the object owner points to.
// A null owner afterwards means the entry has taken the object; if owner is unchanged, an equal
// key was already there and the caller still has to delete its own.
ZQ_TAny& ZQ_TDict::CreateAdopting(ZQ_IPackable*& owner, ZQ_IHashable& key)
{
    const uint32_t hash = key.Hash(0);
    if (Entry* e = Lookup(key, hash))
        return e->value;
    Entry* entry = Insert(&key, hash);
    owner = nullptr;
    return entry->value;
}

namespace {
// The entry whose key is exactly a string of these units, in a bucket of
// string keys; false when a key of another kind is in the way (it may equal
// a string: that one compares itself).
template <class Unit>
[[gnu::hot]] bool FindUnits(ZQ_TDict::Entry* bucket, const Unit* text, uint32_t length, ZQ_TDict::Entry*& found)
{
    // Two results in one: true with found null means the key is certainly absent, while false
    // means undecided, and the caller must repeat the search with Lookup.
    found = nullptr;
    for (ZQ_TDict::Entry* e = bucket; e; e = e->next) {
        // The same record nearly always; a module of its own may have one
        // of its own, which compares equal by name.
        const std::type_info& type = typeid(*e->key);
        if (&type != &typeid(ZQ_TString) && type != typeid(ZQ_TString))
            return false;
        const auto* key = static_cast<const ZQ_TString*>(dynamic_cast<const void*>(e->key));
        // Lengths are compared first, which keeps the comparisons below from reading past the end
        // of a shorter key.
        if (key->Length() != length)
            continue;
        const char16_t* units = key->Units();
        bool same;
        if constexpr (sizeof(Unit) == sizeof(char16_t)) {
            // Keys are a few units: compared in place, longer ones at once.
            if (length <= 4) {
                uint32_t i = 0;
                while (i < length && units[i] == text[i])
                    ++i;
                // Holds only if the loop passed every unit; for an empty text it holds at once.
                same = i == length;
            } else {
                same = std::memcmp(units, text, length * sizeof(char16_t)) == 0;
            }
        } else {
            uint32_t i = 0;
            while (i < length && units[i] == char16_t(text[i]))
                ++i;
            same = i == length;
        }
        if (same) {
            found = e;
            return true;
        }
    }
    return true;
}
} // namespace

// Looks up plain ASCII text without making a ZQ_TString. False means the question was not settled,
// because of a null pointer, a byte outside ASCII or a key of another kind in the bucket; callers
// then build the string and use the ordinary look-up.
[[gnu::hot]] bool ZQ_TDict::LookupText(const char* text, Entry*& found) const
{
    if (!text)
        return false;
    // ZQ_TString::Hash(0) of the units the text decodes to.
    uint32_t hash = 0;
    uint32_t length = 0;
    for (const char* c = text; *c; ++c, ++length) {
        // Beyond ASCII one byte no longer stands for one unit, so both the hash and the length
        // counted here would be wrong.
        if (static_cast<unsigned char>(*c) >= 0x80)
            return false;
        // Wraps modulo 2 to the 32nd. For "ab" this gives 97 * 65521 + 98 = 6355635, which is
        // bucket 3 of 8. It has to stay in step with ZQ_TString::Hash, or text look-ups would miss
        // keys that are there.
        hash = hash * 65521u + static_cast<unsigned char>(*c);
    }
    return FindUnits(m_buckets[BucketIndex(hash, m_bucketCount)], reinterpret_cast<const unsigned char*>(text), length,
                     found);
}

// The hash is worked out once and reused in every look-up with this Key. It is taken from m_text,
// which therefore has to be declared before m_hash.
ZQ_TDict::Key::Key(const char* text) : m_text(text), m_hash(m_text.Hash(0)) {}

[[gnu::hot]] const ZQ_TAny* ZQ_TDict::Find(const Key& key) const
{
    Entry* e = nullptr;
    if (!FindUnits(m_buckets[BucketIndex(key.Hash(), m_bucketCount)], key.Text().Units(), key.Text().Length(), e))
        e = Lookup(key.Text(), key.Hash());
    return e ? &e->value : nullptr;
}

ZQ_TAny& ZQ_TDict::operator[](const Key& key)
{
    // A key made beforehand is exactly a string: found and copied without
    // a virtual comparison or clone (the server adds two to every request).
    Entry* e = nullptr;
    if (!FindUnits(m_buckets[BucketIndex(key.Hash(), m_bucketCount)], key.Text().Units(), key.Text().Length(), e))
        e = Lookup(key.Text(), key.Hash());
    if (e)
        return e->value;
    auto copy = std::make_unique<ZQ_TString>(key.Text());
    Entry* entry = Insert(copy.get(), key.Hash());
    copy.release();
    return entry->value;
}

// Files the Key's own string instead of a copy, so the Key must neither move nor be destroyed
// while the entry exists. If an equal key from elsewhere is already present, its entry is used and
// nothing is borrowed.
ZQ_TAny& ZQ_TDict::AtLastingKey(const Key& key)
{
    // The entry made at this very key, as a dictionary read again keeps it.
    const ZQ_IHashable* const lasting = &key.Text();
    // Compares addresses only; when this very key made the entry, no text has to be read.
    for (Entry* e = m_buckets[BucketIndex(key.Hash(), m_bucketCount)]; e; e = e->next)
        if (e->key == lasting)
            return e->value;
    Entry* e = nullptr;
    if (!FindUnits(m_buckets[BucketIndex(key.Hash(), m_bucketCount)], key.Text().Units(), key.Text().Length(), e))
        e = Lookup(key.Text(), key.Hash());
    if (e)
        return e->value;
    // Never changed through the entry: keys are only compared, hashed and
    // copied.
    Entry* entry = Insert(const_cast<ZQ_TString*>(&key.Text()), key.Hash());
    // Without this mark DeleteEntry would delete a string that is part of the caller's Key.
    entry->lastingKey = true;
    return entry->value;
}

bool ZQ_TDict::Contains(const wchar_t* key) const { return Lookup(ZQ_TString(key)) != nullptr; }
bool ZQ_TDict::Contains(const char* key) const
{
    Entry* e = nullptr;
    if (LookupText(key, e))
        return e != nullptr;
    return Lookup(ZQ_TString(key)) != nullptr;
}
bool ZQ_TDict::Contains(const ZQ_IHashable& key) const { return Lookup(key) != nullptr; }

bool ZQ_TDict::ContainsValue(const ZQ_TAny& value) const
{
    bool found = false;
    // Walk cannot be stopped early; once found is set, the remaining entries are passed over
    // without comparing values.
    Walk([&](const Entry* e) { found = found || e->value == value; });
    return found;
}

// If several entries hold an equal value, the first in the order of Walk gives the key. The
// reference is to the entry's own key and ends with that entry.
const ZQ_IHashable& ZQ_TDict::KeyOf(const ZQ_TAny& value) const
{
    const ZQ_IHashable* key = nullptr;
    Walk([&](const Entry* e) {
        if (!key && e->value == value)
            key = e->key;
    });
    if (!key)
        zq_raise<ZQ_ENoMatchingDictValue>(kSource, 294);
    return *key;
}

const ZQ_TAny& ZQ_TDict::operator[](const wchar_t* key) const { return (*this)[ZQ_TString(key)]; }
// Adds an entry when the key is missing, so even reading through a dictionary that is not const
// can enlarge it. The const forms return ZQ_TAny::Illegal() instead, and Find returns null.
ZQ_TAny& ZQ_TDict::operator[](const wchar_t* key) { return Create(ZQ_TString(key)); }
[[gnu::hot]] const ZQ_TAny& ZQ_TDict::operator[](const char* key) const
{
    Entry* e = nullptr;
    if (LookupText(key, e))
        return e ? e->value : ZQ_TAny::Illegal();
    return (*this)[ZQ_TString(key)];
}
ZQ_TAny& ZQ_TDict::operator[](const char* key) { return Create(ZQ_TString(key)); }

const ZQ_TAny& ZQ_TDict::operator[](const ZQ_IHashable& key) const
{
    const Entry* e = Lookup(key);
    return e ? e->value : ZQ_TAny::Illegal();
}

ZQ_TAny& ZQ_TDict::operator[](const ZQ_IHashable& key) { return Create(key); }

ZQ_TAny* ZQ_TDict::Find(const wchar_t* key) { return Find(ZQ_TString(key)); }
const ZQ_TAny* ZQ_TDict::Find(const wchar_t* key) const { return Find(ZQ_TString(key)); }
ZQ_TAny* ZQ_TDict::Find(const char* key)
{
    Entry* e = nullptr;
    if (LookupText(key, e))
        return e ? &e->value : nullptr;
    return Find(ZQ_TString(key));
}

const ZQ_TAny* ZQ_TDict::Find(const char* key) const
{
    Entry* e = nullptr;
    if (LookupText(key, e))
        return e ? &e->value : nullptr;
    return Find(ZQ_TString(key));
}

ZQ_TAny* ZQ_TDict::Find(const ZQ_IHashable& key)
{
    Entry* e = Lookup(key);
    return e ? &e->value : nullptr;
}

const ZQ_TAny* ZQ_TDict::Find(const ZQ_IHashable& key) const
{
    const Entry* e = Lookup(key);
    return e ? &e->value : nullptr;
}

ZQ_TDict& ZQ_TDict::Set(const wchar_t* key, const ZQ_TAny& value) { return Set(ZQ_TString(key), value); }
ZQ_TDict& ZQ_TDict::Set(const char* key, const ZQ_TAny& value) { return Set(ZQ_TString(key), value); }

ZQ_TDict& ZQ_TDict::Set(const ZQ_IHashable& key, const ZQ_TAny& value)
{
    // The value may itself lie in this dictionary: even if Create makes it grow, entries stay
    // where they are and the reference remains good.
    Create(key) = value;
    return *this;
}

ZQ_TDict& ZQ_TDict::Remove(const wchar_t* key) { return Remove(ZQ_TString(key)); }
ZQ_TDict& ZQ_TDict::Remove(const char* key) { return Remove(ZQ_TString(key)); }

ZQ_TDict& ZQ_TDict::Remove(const ZQ_IHashable& key)
{
    const uint32_t b = BucketIndex(key.Hash(0), m_bucketCount);
    // link is the address of the pointer that leads to the entry, be it the bucket or the previous
    // entry's next, so the head of a chain needs no case of its own.
    for (Entry** link = &m_buckets[b]; *link; link = &(*link)->next) {
        Entry* e = *link;
        if (e->key->Equals(key)) {
            *link = e->next;
            --m_count;
            DeleteEntry(e);
            // Keys are unique, so there is no second match to look for, and link must not be
            // followed through the entry just deleted.
            break;
        }
    }
    return *this;
}

bool ZQ_TDict::IsSubsetOf(const ZQ_TDict& other) const
{
    // Keys are unique, so a dictionary with more entries than the other cannot be a subset of it.
    // An empty one is a subset of any.
    if (other.m_count < m_count)
        return false;
    bool all = true;
    Walk([&](const Entry* e) {
        if (!all)
            return;
        const ZQ_TAny* v = other.Find(*e->key);
        all = v && e->value.Equals(*v);
    });
    return all;
}

// With equal counts one direction is enough: if all n distinct keys here are found in the other,
// which also has n, the other has no key left over.
bool ZQ_TDict::operator==(const ZQ_TDict& other) const { return m_count == other.m_count && IsSubsetOf(other); }

ZQ_TDict& ZQ_TDict::Merge(const ZQ_TDict& other)
{
    // For a key in both, the other's value wins: {a: 1, b: 2} merged with {b: 3, c: 4} gives {a:
    // 1, b: 3, c: 4}.
    if (this != &other)
        other.Walk([this](const Entry* e) { Set(*e->key, e->value); });
    return *this;
}

bool ZQ_TDict::Equals(const ZQ_IPackable& other) const
{
    const auto* dict = static_cast<const ZQ_TDict*>(other.Cast("ZQ_TDict"));
    return dict && *dict == *this;
}

namespace {
// Dictionaries of up to this many entries are packed in one piece when
// they can be.
constexpr uint32_t kShortPackEntries = 16;

// The data stream itself, found without comparing names, or null.
template <class Interface>
ZQ_TDataStream* DataStreamOf(Interface& stream)
{
    // Only the exact class will do, as in HashableOf; a stream derived from ZQ_TDataStream is
    // packed to through its interface.
    if (typeid(stream) != typeid(ZQ_TDataStream))
        return nullptr;
    return static_cast<ZQ_TDataStream*>(dynamic_cast<void*>(&stream));
}
} // namespace

void ZQ_TDict::Pack(ZQ_IPacking& packing) const
{
    // Entries of a short key and a number or short text, as requests are
    // made of, go to a data stream in one piece each.
    ZQ_TDataStream* stream = DataStreamOf(packing);
    // The limit is also the size of the two arrays below, which Walk fills without checking again.
    if (stream && m_count <= kShortPackEntries) {
        // A request's few entries all at once, after their count.
        const ZQ_IHashable* keys[kShortPackEntries];
        const ZQ_TAny* values[kShortPackEntries];
        uint32_t n = 0;
        Walk([&](const Entry* e) {
            keys[n] = e->key;
            values[n] = &e->value;
            ++n;
        });
        if (stream->PackShortEntries(keys, values, n, true))
            return;
    }
    // The general path starts over with the count, so it relies on a refusal above having left
    // nothing in the stream.
    packing.Pack(m_count);
    // Kept outside the walk so that one object serves all the entries of this dictionary.
    ZQ_TDataStream::ShortIndices indices;
    Walk([&](const Entry* e) {
        if (!stream || !stream->PackShortEntry(*e->key, e->value, indices))
            packing.Pack(*e->key).Pack(e->value);
    });
}

// Writes one byte of class index followed by the count and entries, and returns the length of
// both: 20 bytes of entries give 21. Zero means this form does not apply. The test of room comes
// before room - 1, which would wrap to a huge number if room were zero.
[[gnu::hot]] uint32_t ZQ_TDict::PackedShortForm(uint8_t* bytes, uint32_t room) const
{
    // A class made from the dictionary may pack itself otherwise.
    if (typeid(*this) != typeid(ZQ_TDict) || m_count > kShortPackEntries || room < 1)
        return 0;
    const int index = ZQ_TDataStream::PackedIndexOf(ClassInfo());
    if (index < 0)
        return 0;
    const ZQ_IHashable* keys[kShortPackEntries];
    const ZQ_TAny* values[kShortPackEntries];
    uint32_t n = 0;
    Walk([&](const Entry* e) {
        keys[n] = e->key;
        values[n] = &e->value;
        ++n;
    });
    const uint32_t length = ZQ_TDataStream::PackedShortEntries(bytes + 1, room - 1, keys, values, n, true);
    if (!length)
        return 0;
    bytes[0] = uint8_t(index);
    return 1 + length;
}

namespace {
// The dictionary being read by UnpackAgain on this thread and what it keeps
// of the reading: its own Unpack, called through the stream, fills it.
struct ReadingInto
{
    const ZQ_TDict* dict = nullptr;
    ZQ_TDict::Reading* reading = nullptr;
};
thread_local ReadingInto t_readingInto;
} // namespace

void ZQ_TDict::Unpack(ZQ_IUnpacking& unpacking)
{
    Reading* made = nullptr;
    // UnpackAgain leaves the reading here for one particular dictionary. Comparing addresses keeps
    // a dictionary nested in the values from recording itself in its place.
    if (t_readingInto.dict == this) {
        // Only the dictionary itself, not one nested in its values.
        made = t_readingInto.reading;
        t_readingInto = {};
    }
    UnpackEntries(unpacking, made);
}

// Reads a dictionary of the same shape as last time into the entries it already has. True means
// the values were refreshed in place; false means everything was read anew, and reading then
// describes the new entries if they qualify.
[[gnu::hot]] bool ZQ_TDict::UnpackAgain(ZQ_TDataStream& stream, Reading& reading, ZQ_TDict* retired)
{
    static_assert(Reading::kMaxEntries == ZQ_TDataStream::kMaxEntriesAgain);
    // m_size is the number of entries after the recorded reading. More than that is fine, as some
    // may have been added since; fewer shows that some recorded ones are gone.
    if (reading.m_count && m_count >= reading.m_size
        && stream.UnpackShortEntriesAgain(ClassInfo(), reading.m_keys, reading.m_values, reading.m_count))
        return true;
    // The recorded pointers lead into entries that are about to be deleted or handed over, so they
    // are dropped first.
    reading.Forget();
    // Handing the entries to an empty dictionary puts off their deletion until the caller clears
    // or destroys that one.
    if (retired && retired != this && retired->m_count == 0) {
        // The entries change hands whole; this one takes the empty buckets.
        std::swap(m_buckets, retired->m_buckets);
        std::swap(m_bucketCount, retired->m_bucketCount);
        std::swap(m_count, retired->m_count);
    } else {
        DeleteEntries();
    }
    // As a new dictionary: the buckets it starts with, in which the entries
    // fall in the order they do in a request read afresh.
    if (m_bucketCount != kFirstBuckets) {
        Entry** fresh = NewBuckets(kFirstBuckets);
        FreeBuckets(m_buckets, m_bucketCount);
        m_buckets = fresh;
        m_bucketCount = kFirstBuckets;
    }
    t_readingInto = {this, &reading};
    try {
        stream.Unpack(static_cast<ZQ_IPackable&>(*this));
    } catch (...) {
        // Cleared on failure as well, or a later Unpack of a dictionary at this address would fill
        // a reading that may no longer exist.
        t_readingInto = {};
        reading.Forget();
        throw;
    }
    t_readingInto = {};
    return false;
}

void ZQ_TDict::UnpackEntries(ZQ_IUnpacking& unpacking, Reading* made)
{
    Clear();
    uint32_t n = 0;
    // The count comes from the stream, so it is checked against what can follow before the loop
    // trusts it. The product is taken in 64 bits: 0x40000000 * 4 would be 0 in 32 bits.
    unpacking.Unpack(n);
    // Each entry takes at least four bytes on the wire.
    zq_RequireUnpackable(unpacking, uint64_t(n) * 4);
    // The key read and the value read become the entry's own, not copies;
    // a key met again replaces the value, as Set does.
    ZQ_TDataStream* stream = DataStreamOf(unpacking);
    ZQ_TAny value;
    for (uint32_t i = 0; i < n; ++i) {
        // A short entry delivers its key and fills value in one call. Null means the key and then
        // the value have to be read in the general way, in that order.
        ZQ_TString* shortKey = stream ? stream->UnpackShortEntry(value) : nullptr;
        std::unique_ptr<ZQ_IPackable> key(shortKey ? shortKey : unpacking.UnpackObject(true));
        ZQ_IHashable* hashable = shortKey ? shortKey : HashableOf(key.get(), 482);
        if (!shortKey)
            unpacking.Unpack(value);
        ZQ_IPackable* owner = key.get();
        ZQ_TAny& slot = CreateAdopting(owner, *hashable);
        // CreateAdopting has cleared owner, so the entry now has the key. Otherwise the key was a
        // repeat and the unique_ptr deletes it at the end of this round.
        if (!owner)
            key.release();
        // Moves the value in without copying. With a repeated key, the earlier value ends up in
        // the local variable and is overwritten or destroyed there.
        slot.Swap(value);
        if (made) {
            // Kept only while every key is a short text, read again in
            // place next time.
            if (!shortKey || n > Reading::kMaxEntries) {
                made = nullptr;
            } else if (!owner) {
                made->m_keys[i] = shortKey;
            } else {
                // A key met again: its entry keeps the first one's text.
                Entry* e = nullptr;
                // The key just read is about to be deleted, so the one that stays in the entry is
                // recorded instead.
                FindUnits(m_buckets[BucketIndex(shortKey->Hash(0), m_bucketCount)], shortKey->Units(),
                          shortKey->Length(), e);
                if (e)
                    made->m_keys[i] = static_cast<const ZQ_TString*>(dynamic_cast<const void*>(e->key));
                else
                    made = nullptr;
            }
            // The slot's address remains good when later keys make the dictionary grow. Records
            // are kept by position in the stream, not by entry.
            if (made)
                made->m_values[i] = &slot;
        }
    }
    // The counts are set last, so an interrupted or unsuitable reading is not taken for a complete
    // one. For the keys a, b, a the reading has m_count 3 and m_size 2, with positions 0 and 2
    // sharing one key and one slot.
    if (made && n > 0 && n <= Reading::kMaxEntries) {
        made->m_count = n;
        made->m_size = m_count;
    }
}

ZQ_IIterationInfo* ZQ_TDict::CreateIterationInfo() const
{
    // The cursor can change values and remove entries, hence the const_cast. It keeps a bare
    // pointer, so the dictionary must outlive it, and the caller owns the cursor.
    return new ZQ_TDictIterationInfo(const_cast<ZQ_TDict*>(this));
}

std::ostream& ZQ_TDict::Print(std::ostream& stream) const
{
    stream << "DICT\n" << IndentText() << "{\n";
    // Indentation is shared state that nested values print with, so each Indent here has its
    // Unindent, two of them inside the loop for key and value.
    Indent();
    Walk([&](const Entry* e) {
        stream << IndentText() << "[";
        Indent();
        if (const auto* p =
                static_cast<const ZQ_IPrintable*>(static_cast<const ZQ_IInterface*>(e->key)->Cast("ZQ_IPrintable")))
            p->Print(stream);
        else
            stream << "<NON-PRINTABLE>";
        stream << "] = ";
        Indent();
        e->value.Print(stream);
        stream << "\n";
        Unindent();
        Unindent();
    });
    Unindent();
    return stream << IndentText() << "}";
}

void ZQ_TDict::WriteBody(ZQ_THumanReadableStream& stream) const
{
    bool first = true;
    Walk([&](const Entry* e) {
        zq_WriteKeyedEntry(stream, *e->key, e->value, first);
        first = false;
    });
}

bool ZQ_TDict::ReadBody(ZQ_THumanReadableStream& stream)
{
    // Old entries must not mix with those read. Set then lets the last of several equal keys win.
    Clear();
    zq_ReadKeyedEntries(
        stream, [this](const ZQ_IHashable& key, ZQ_TAny& value) { Set(key, value); }, [this] { Clear(); });
    return true;
}

// ---------------------------------------------------------------- cursor

ZQ_TClassInfo* ZQ_TDictIterationInfo::ClassInfo()
{
    return ZQ_TClassInfo::Declare(false, "ZQ_TDictIterationInfo", sizeof(ZQ_TDictIterationInfo),
                                  ZQ_TObject::ClassInfo(), &CreateDictInfo, nullptr, {ZQ_IIterationInfo::ClassInfo()});
}

void* ZQ_TDictIterationInfo::FindClass(const char* name)
{
    if (!name)
        return ClassInfo();
    if (std::strcmp(name, "ZQ_TDictIterationInfo") == 0)
        return this;
    if (void* p = ZQ_TObject::FindClass(name))
        return p;
    return ZQ_IIterationInfo::FindClass(name);
}

// A new cursor already stands at First; a null dictionary raises here, from within the
// constructor.
ZQ_TDictIterationInfo::ZQ_TDictIterationInfo(ZQ_TDict* dict) : m_dict(dict) { First(); }

// Both cursors share the dictionary and point at the same entry, but move independently. An entry
// removed through one must not be used as the current one of the other.
ZQ_IIterationInfo* ZQ_TDictIterationInfo::Clone() const
{
    auto* copy = new ZQ_TDictIterationInfo();
    copy->m_beforeFirst = m_beforeFirst;
    copy->m_afterLast = m_afterLast;
    copy->m_dict = m_dict;
    copy->m_bucket = m_bucket;
    copy->m_current = m_current;
    return copy;
}

ZQ_IIterationInfo& ZQ_TDictIterationInfo::First()
{
    if (!m_dict)
        zq_raise<ZQ_EIteratorNotInitialized>(kSource, 60);
    // The bucket array is taken from the dictionary at each move and not kept in the cursor, since
    // Grow frees the old one.
    ZQ_TBucketWalk<ZQ_TDict::Entry>{m_dict->m_buckets, m_dict->m_bucketCount, m_bucket,
                                    m_current,         m_beforeFirst,         m_afterLast}
        .First();
    return *this;
}

ZQ_IIterationInfo& ZQ_TDictIterationInfo::Next()
{
    if (!m_dict)
        zq_raise<ZQ_EIteratorNotInitialized>(kSource, 75);
    ZQ_TBucketWalk<ZQ_TDict::Entry>{m_dict->m_buckets, m_dict->m_bucketCount, m_bucket,
                                    m_current,         m_beforeFirst,         m_afterLast}
        .Next();
    return *this;
}

ZQ_IIterationInfo& ZQ_TDictIterationInfo::Previous()
{
    if (!m_dict)
        zq_raise<ZQ_EIteratorNotInitialized>(kSource, 101);
    ZQ_TBucketWalk<ZQ_TDict::Entry>{m_dict->m_buckets, m_dict->m_bucketCount, m_bucket,
                                    m_current,         m_beforeFirst,         m_afterLast}
        .Previous();
    return *this;
}

ZQ_IIterationInfo& ZQ_TDictIterationInfo::Last()
{
    if (!m_dict)
        zq_raise<ZQ_EIteratorNotInitialized>(kSource, 135);
    ZQ_TBucketWalk<ZQ_TDict::Entry>{m_dict->m_buckets, m_dict->m_bucketCount, m_bucket,
                                    m_current,         m_beforeFirst,         m_afterLast}
        .Last();
    return *this;
}

// The key is handed out as const because its bucket follows from its hash: a key changed in place
// could no longer be found.
const ZQ_IPackable& ZQ_TDictIterationInfo::CurrentKey()
{
    if (!m_current || m_beforeFirst || m_afterLast)
        zq_raise<ZQ_EIteratorOutOfBounds>(kSource, 155);
    return *m_current->key;
}

ZQ_TAny& ZQ_TDictIterationInfo::CurrentValue()
{
    if (!m_current || m_beforeFirst || m_afterLast)
        zq_raise<ZQ_EIteratorOutOfBounds>(kSource, 161);
    return m_current->value;
}

ZQ_IIterationInfo& ZQ_TDictIterationInfo::RemoveCurrent()
{
    if (!m_dict)
        zq_raise<ZQ_EIteratorNotInitialized>(kSource, 167);
    if (!m_current || m_beforeFirst || m_afterLast)
        zq_raise<ZQ_EIteratorOutOfBounds>(kSource, 168);
    ZQ_TDict::Entry* removed = m_current;
    // Steps back while the entry is still linked; afterwards m_current would point at a deleted
    // entry and there would be nothing to step from.
    Previous();
    // The key is cloned first: Remove deletes the entry's own key object.
    std::unique_ptr<ZQ_IPackable> key(removed->key->Clone());
    m_dict->Remove(*static_cast<ZQ_IHashable*>(key->Cast("ZQ_IHashable")));
    return *this;
}
