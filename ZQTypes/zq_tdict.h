// Hash dictionary from hashable keys (in practice strings) to ZQ_TAny values;
// the unit of remote-call requests. It owns a copy of every key and value.
// 8 buckets at first, doubling while entries reach the bucket count, up to 256.
#pragma once

#include "ZQTypes/zq_classdecl.h"
#include "ZQTypes/zq_ihashable.h"
#include "ZQTypes/zq_ihumanreadable.h"
#include "ZQTypes/zq_iiteration.h"
#include "ZQTypes/zq_iprintable.h"
#include "ZQTypes/zq_tany.h"
#include "ZQTypes/zq_tstring.h"
#include "ZQTypes/zq_tobject.h"

#include <cstdint>

class ZQ_TDataStream;
class ZQ_TDictIterationInfo;

class ZQ_TDict : public ZQ_TObject,
                 public virtual ZQ_IPackable,
                 public virtual ZQ_IIteratable,
                 public virtual ZQ_IPrintable,
                 public virtual ZQ_IHumanReadable
{
    ZQ_DECLARE_CLASS(ZQ_TDict)
public:
    static constexpr uint32_t MaxGrownBuckets = 256;

    // One entry of a bucket's chain; it owns its key unless the key is a
    // lasting one (see AtLastingKey).
    struct Entry
    {
        Entry* next = nullptr;
        ZQ_IHashable* key = nullptr;
        ZQ_TAny value;
        bool lastingKey = false;
    };

    ZQ_TDict();
    explicit ZQ_TDict(uint32_t buckets);
    ZQ_TDict(const ZQ_TDict& other, uint32_t buckets = 0);
    ~ZQ_TDict() override;

    ZQ_TDict& operator=(const ZQ_TDict& other);
    bool IsEmpty() const { return m_count == 0; }
    uint32_t Size() const { return m_count; }
    uint32_t BucketCount() const { return m_bucketCount; }
    bool Contains(const wchar_t* key) const;
    bool Contains(const char* key) const;
    bool Contains(const ZQ_IHashable& key) const;
    bool ContainsValue(const ZQ_TAny& value) const;
    // Raises ZQ_ENoMatchingDictValue when no entry holds the value.
    const ZQ_IHashable& KeyOf(const ZQ_TAny& value) const;
    // Const lookups give a shared illegal value for an absent key; the
    // others insert an illegal value.
    const ZQ_TAny& operator[](const wchar_t* key) const;
    ZQ_TAny& operator[](const wchar_t* key);
    const ZQ_TAny& operator[](const char* key) const;
    ZQ_TAny& operator[](const char* key);
    const ZQ_TAny& operator[](const ZQ_IHashable& key) const;
    ZQ_TAny& operator[](const ZQ_IHashable& key);
    const ZQ_TAny& Get(const char* key) const { return (*this)[key]; }
    ZQ_TAny* Find(const wchar_t* key);
    const ZQ_TAny* Find(const wchar_t* key) const;
    ZQ_TAny* Find(const char* key);
    const ZQ_TAny* Find(const char* key) const;
    ZQ_TAny* Find(const ZQ_IHashable& key);
    const ZQ_TAny* Find(const ZQ_IHashable& key) const;
    ZQ_TDict& Set(const wchar_t* key, const ZQ_TAny& value);
    ZQ_TDict& Set(const char* key, const ZQ_TAny& value);
    ZQ_TDict& Set(const ZQ_IHashable& key, const ZQ_TAny& value);
    ZQ_TDict& Remove(const wchar_t* key);
    ZQ_TDict& Remove(const char* key);
    ZQ_TDict& Remove(const ZQ_IHashable& key);
    bool operator==(const ZQ_TDict& other) const;
    bool operator!=(const ZQ_TDict& other) const { return !(*this == other); }
    bool IsSubsetOf(const ZQ_TDict& other) const;
    bool IsSupersetOf(const ZQ_TDict& other) const { return other.IsSubsetOf(*this); }
    ZQ_TDict& Merge(const ZQ_TDict& other);
    void Clear();

    void Pack(ZQ_IPacking& packing) const override;
    // Entries arrive in the sender's order; a failure leaves those read so far.
    void Unpack(ZQ_IUnpacking& unpacking) override;
    ZQ_IPackable* Clone() const override { return new ZQ_TDict(*this, 0); }
    bool Equals(const ZQ_IPackable& other) const override;
    ZQ_IIterationInfo* CreateIterationInfo() const override;
    std::ostream& Print(std::ostream& stream) const override;
    void WriteBody(ZQ_THumanReadableStream& stream) const override;
    bool ReadBody(ZQ_THumanReadableStream& stream) override;
    bool IsMultiLine() const override { return !IsEmpty(); }

    // A key looked up again and again (the same few names on every
    // request): the string with its hash worked out once.
    class Key
    {
    public:
        explicit Key(const char* text);
        const ZQ_TString& Text() const { return m_text; }
        uint32_t Hash() const { return m_hash; }

    private:
        ZQ_TString m_text;
        uint32_t m_hash;
    };
    const ZQ_TAny* Find(const Key& key) const;
    ZQ_TAny& operator[](const Key& key);
    // As operator[], but a new entry refers to the key's own text instead
    // of a copy of it: for keys that outlive every dictionary they are put
    // in (made once for the whole program). A copy of the dictionary copies
    // the key as usual.
    ZQ_TAny& AtLastingKey(const Key& key);

    // What one reading into a dictionary made, kept for the next reading
    // into the same dictionary (UnpackAgain).
    class Reading
    {
    public:
        // The next reading takes the general path.
        void Forget() { m_count = 0; }
        // Whether the next reading may keep the entries of the last.
        bool IsKept() const { return m_count != 0; }

    private:
        friend class ZQ_TDict;
        // Requests have a handful of entries; larger dictionaries are read
        // afresh each time.
        static constexpr uint32_t kMaxEntries = 16; // ZQ_TDataStream::kMaxEntriesAgain
        uint32_t m_count = 0;                       // entries read, in order; 0: nothing kept
        uint32_t m_size = 0;                        // the dictionary's size right after
        const ZQ_TString* m_keys[kMaxEntries] = {};
        ZQ_TAny* m_values[kMaxEntries] = {};
    };
    // Reads a dictionary packed as an object at the stream's position, as
    // stream.Unpack(d) reads it into a new dictionary d. When the dictionary was last
    // read by this call with `reading` and has since changed only in its
    // values and by entries at lasting keys, and the entries ahead have the
    // same keys in the same order, each a short text with a number or a
    // short text, the entries are kept and their values read in place; the
    // entries at lasting keys then stay, and the caller sets them again.
    // Entries not kept go to retired when it is given and empty, for the
    // caller to free when it suits it (the server: after the reply).
    // True when the entries were kept, so that every entry, and every
    // reference to one, is the one the last reading left; false when the
    // dictionary was read afresh.
    bool UnpackAgain(ZQ_TDataStream& stream, Reading& reading, ZQ_TDict* retired = nullptr);

    // The bytes a data stream's Pack(ZQ_IPackable&) writes for this
    // dictionary when it is exactly a dictionary of a few entries, each a
    // short text with a number or a short text, into bytes (room bytes), in
    // one pass and without a stream: their length, or 0 when the dictionary
    // takes the general path or the bytes do not fit.
    uint32_t PackedShortForm(uint8_t* bytes, uint32_t room) const;

private:
    friend class ZQ_TDictIterationInfo;
    // Unpack's entries; made, when not null, gets each entry read, in order.
    void UnpackEntries(ZQ_IUnpacking& unpacking, Reading* made);
    // Looks up ASCII text as the string of the same units, without making
    // it; false when the string must be made (other text, or a key in the
    // way that is not exactly a string).
    bool LookupText(const char* text, Entry*& found) const;
    ZQ_TAny& Create(const ZQ_IHashable& key, uint32_t hash);
    Entry* Lookup(const ZQ_IHashable& key) const;
    Entry* Lookup(const ZQ_IHashable& key, uint32_t hash) const;
    ZQ_TAny& Create(const ZQ_IHashable& key);
    // The value under the key, taking the key object itself for a new entry
    // (the pointer is then cleared) instead of a clone.
    ZQ_TAny& CreateAdopting(ZQ_IPackable*& owner, ZQ_IHashable& key);
    Entry* Insert(ZQ_IHashable* key, uint32_t hash);
    void Grow();
    void DeleteEntries();
    // Visits every entry, buckets from the last to the first.
    template <class F>
    void Walk(F f) const;

    uint32_t m_bucketCount;
    uint32_t m_count = 0;
    Entry** m_buckets;
};

// Cursor over a dictionary, bucket 0 upwards.
class ZQ_TDictIterationInfo : public ZQ_TObject, public virtual ZQ_IIterationInfo
{
    ZQ_DECLARE_CLASS(ZQ_TDictIterationInfo)
public:
    ZQ_TDictIterationInfo() = default;
    explicit ZQ_TDictIterationInfo(ZQ_TDict* dict);

    ZQ_IIterationInfo* Clone() const override;
    ZQ_IIterationInfo& First() override;
    ZQ_IIterationInfo& Next() override;
    ZQ_IIterationInfo& Previous() override;
    ZQ_IIterationInfo& Last() override;
    bool IsBeforeFirst() const override { return m_beforeFirst; }
    bool IsAfterLast() const override { return m_afterLast; }
    const ZQ_IPackable& CurrentKey() override;
    ZQ_TAny& CurrentValue() override;
    ZQ_IIterationInfo& RemoveCurrent() override;

private:
    bool m_beforeFirst = true;
    bool m_afterLast = true;
    ZQ_TDict* m_dict = nullptr;
    uint32_t m_bucket = 0;
    ZQ_TDict::Entry* m_current = nullptr;
};
