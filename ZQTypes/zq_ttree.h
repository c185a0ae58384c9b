// Hierarchical key-value store: each level is a fixed-size hash table from
// hashable keys (most often strings) to ZQ_TAny values, and a value holding a
// ZQ_TTree is a subtree. Entries are reached one key at a time or by a path of
// keys separated by "/". Const lookups raise on a missing key; the others
// create what is missing.
#pragma once

#include "ZQTypes/zq_classdecl.h"
#include "ZQTypes/zq_ihashable.h"
#include "ZQTypes/zq_ihumanreadable.h"
#include "ZQTypes/zq_iiteration.h"
#include "ZQTypes/zq_iprintable.h"
#include "ZQTypes/zq_tany.h"
#include "ZQTypes/zq_tobject.h"

#include <cstdint>

class ZQ_TString;
class ZQ_TTreeIterationInfo;

class ZQ_TTree : public ZQ_TObject,
                 public virtual ZQ_IPackable,
                 public virtual ZQ_IIteratable,
                 public virtual ZQ_IPrintable,
                 public virtual ZQ_IHumanReadable
{
    ZQ_DECLARE_CLASS(ZQ_TTree)
public:
    // Deepest nesting of subtrees that unpacking and the text reader accept.
    static constexpr int MaxInputDepth = 100;

    // One entry of a bucket's chain; it owns its key and its value.
    struct Entry
    {
        Entry* next = nullptr;
        ZQ_IHashable* key = nullptr;
        ZQ_TAny value;
    };

    ZQ_TTree();
    // A bucket count of 0 means 8; the count never changes afterwards.
    explicit ZQ_TTree(uint32_t bucketCount);
    ZQ_TTree(const ZQ_TTree& other, uint32_t bucketCount = 0);
    ~ZQ_TTree() override;

    // From here to Merge the operations are virtual, in the order of the
    // class's slots, so that a derived tree answers through a base reference.
    virtual ZQ_TTree& operator=(const ZQ_TTree& other);
    uint32_t BucketCount() const { return m_bucketCount; }
    // True when every entry is an empty subtree.
    virtual bool IsEmpty() const;
    // Leaf values, counted through every subtree.
    virtual int32_t Size() const;
    // 1 + the greatest depth of the direct subtrees.
    virtual int32_t Depth() const;

    // The path forms take a selector that only tells them from the key forms.
    // Each group comes as the UTF-16 forms, the UTF-8 forms, then the general
    // ones, as the slots are numbered.
    virtual bool ContainsPath(const wchar_t* path, bool selector = true) const;
    virtual bool Contains(const wchar_t* key) const;
    virtual bool ContainsPath(const char* path, bool selector = true) const;
    virtual bool Contains(const char* key) const;
    virtual bool ContainsPath(const ZQ_TString& path, bool selector = true) const;
    virtual bool Contains(const ZQ_IHashable& key) const;
    virtual bool ContainsValue(const ZQ_TAny& value) const;
    // Raises ZQ_ENoMatchingTreeValue when no entry of this level holds the value.
    virtual const ZQ_IHashable& KeyOf(const ZQ_TAny& value) const;

    virtual const ZQ_TAny& Get(const wchar_t* key) const;
    virtual ZQ_TAny& Get(const wchar_t* key);
    virtual const ZQ_TAny& Get(const char* key) const;
    virtual ZQ_TAny& Get(const char* key);
    virtual const ZQ_TAny& Get(const ZQ_IHashable& key) const;
    virtual ZQ_TAny& Get(const ZQ_IHashable& key);
    virtual const ZQ_TAny& GetPath(const wchar_t* path, bool selector = true) const;
    virtual ZQ_TAny& GetPath(const wchar_t* path, bool selector = true);
    virtual const ZQ_TTree& Subtree(const wchar_t* key) const;
    virtual ZQ_TTree& Subtree(const wchar_t* key);
    virtual const ZQ_TAny& GetPath(const char* path, bool selector = true) const;
    virtual ZQ_TAny& GetPath(const char* path, bool selector = true);
    virtual const ZQ_TTree& Subtree(const char* key) const;
    virtual ZQ_TTree& Subtree(const char* key);
    virtual const ZQ_TAny& GetPath(const ZQ_TString& path, bool selector = true) const;
    virtual ZQ_TAny& GetPath(const ZQ_TString& path, bool selector = true);
    virtual const ZQ_TTree& Subtree(const ZQ_IHashable& key) const;
    virtual ZQ_TTree& Subtree(const ZQ_IHashable& key);
    virtual const ZQ_TAny* FindPath(const wchar_t* path, bool selector = true) const;
    virtual ZQ_TAny* FindPath(const wchar_t* path, bool selector = true);
    virtual ZQ_TAny* Find(const wchar_t* key);
    virtual const ZQ_TAny* FindPath(const char* path, bool selector = true) const;
    virtual ZQ_TAny* FindPath(const char* path, bool selector = true);
    virtual const ZQ_TAny* Find(const char* key) const;
    virtual ZQ_TAny* Find(const char* key);
    virtual const ZQ_TAny* FindPath(const ZQ_TString& path, bool selector = true) const;
    virtual ZQ_TAny* FindPath(const ZQ_TString& path, bool selector = true);
    virtual const ZQ_TAny* Find(const ZQ_IHashable& key) const;
    virtual ZQ_TAny* Find(const ZQ_IHashable& key);
    // Has no slot of its own.
    const ZQ_TAny* Find(const wchar_t* key) const;
    virtual const ZQ_TTree& SubtreePath(const wchar_t* path, bool selector = true) const;
    virtual ZQ_TTree& SubtreePath(const wchar_t* path, bool selector = true);
    virtual const ZQ_TTree& SubtreePath(const char* path, bool selector = true) const;
    virtual ZQ_TTree& SubtreePath(const char* path, bool selector = true);
    virtual const ZQ_TTree& SubtreePath(const ZQ_TString& path, bool selector = true) const;
    virtual ZQ_TTree& SubtreePath(const ZQ_TString& path, bool selector = true);
    virtual ZQ_TTree& Set(const wchar_t* key, const ZQ_TAny& value);
    virtual ZQ_TTree& Set(const char* key, const ZQ_TAny& value);
    virtual ZQ_TTree& Set(const ZQ_IHashable& key, const ZQ_TAny& value);
    // RemovePath walks to the last key with creating steps, then removes it
    // there; Remove of a key that matches nothing is no error.
    virtual ZQ_TTree& RemovePath(const wchar_t* path, bool selector = true);
    virtual ZQ_TTree& Remove(const wchar_t* key);
    virtual ZQ_TTree& RemovePath(const char* path, bool selector = true);
    virtual ZQ_TTree& Remove(const char* key);
    virtual ZQ_TTree& RemovePath(const ZQ_TString& path, bool selector = true);
    virtual ZQ_TTree& Remove(const ZQ_IHashable& key);
    virtual bool operator==(const ZQ_TTree& other) const;
    virtual bool operator!=(const ZQ_TTree& other) const { return !(*this == other); }
    virtual bool IsSubsetOf(const ZQ_TTree& other) const;
    virtual bool IsSupersetOf(const ZQ_TTree& other) const { return other.IsSubsetOf(*this); }
    virtual ZQ_TTree& Merge(const ZQ_TTree& other);
    void Clear();

    void Pack(ZQ_IPacking& packing) const override;
    // A failed unpack leaves the tree empty.
    void Unpack(ZQ_IUnpacking& unpacking) override;
    ZQ_IPackable* Clone() const override { return new ZQ_TTree(*this, 0); }
    bool Equals(const ZQ_IPackable& other) const override;
    ZQ_IIterationInfo* CreateIterationInfo() const override;
    std::ostream& Print(std::ostream& stream) const override;
    void WriteBody(ZQ_THumanReadableStream& stream) const override;
    bool ReadBody(ZQ_THumanReadableStream& stream) override;
    bool IsMultiLine() const override { return Size() != 0; }

private:
    friend class ZQ_TTreeIterationInfo;
    Entry* Lookup(const ZQ_IHashable& key) const;
    // The entry's value, inserted as the illegal value when missing.
    ZQ_TAny& Create(const ZQ_IHashable& key);
    const ZQ_TTree& RaisingSubtree(const ZQ_IHashable& key) const;
    ZQ_TTree& CreatingSubtree(const ZQ_IHashable& key);
    // Steps through every key of the path but the last; gives the level
    // reached and the last key (empty for a path without keys).
    const ZQ_TTree& RaisingWalk(const ZQ_TString& path, ZQ_TString& last) const;
    ZQ_TTree& CreatingWalk(const ZQ_TString& path, ZQ_TString& last);
    void DeleteEntries();
    // Visits every entry, buckets from the last to the first.
    template <class F>
    void Walk(F f) const;

    uint32_t m_bucketCount;
    Entry** m_buckets;
};

// Cursor over one level of a tree, bucket 0 upwards; a subtree is one element.
class ZQ_TTreeIterationInfo : public ZQ_TObject, public virtual ZQ_IIterationInfo
{
    ZQ_DECLARE_CLASS(ZQ_TTreeIterationInfo)
public:
    ZQ_TTreeIterationInfo() = default;
    explicit ZQ_TTreeIterationInfo(ZQ_TTree* tree);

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
    ZQ_TTree* m_tree = nullptr;
    uint32_t m_bucket = 0;
    ZQ_TTree::Entry* m_current = nullptr;
};
