// The tree: key and path lookups, inclusion and merge, its packed, printed
// and human-readable forms, and its cursor.
#include "ZQTypes/zq_ttree.h"

#include "ZQTypes/Private/Source/zq_bucketwalk.h"
#include "ZQTypes/Private/Source/zq_keyedtext.h"
#include "ZQTypes/zq_exceptions.h"
#include "ZQTypes/zq_ipacking.h"
#include "ZQTypes/zq_iunpacking.h"
#include "ZQTypes/zq_packedclasses.h"
#include "ZQTypes/zq_tdatastream.h"
#include "ZQTypes/zq_thumanreadablestream.h"
#include "ZQTypes/zq_tstring.h"

#include <cstring>
#include <memory>
#include <ostream>
#include <vector>

namespace {

// Names this source in errors. Most raising calls pair it with a fixed number; a few use __LINE__
// and change when code moves.
const char* const kSource = "ZQTypes/Private/Source/zq_ttree";

ZQ_TObject* CreateTree() { return new ZQ_TTree(); }
ZQ_TObject* CreateTreeInfo() { return new ZQ_TTreeIterationInfo(); }

// Run through Declare, as the class's initializer, rather than called directly here.
bool InitializeTree()
{
    zq_SetPackedClass(73, ZQ_TTree::ClassInfo());
    return true;
}

// The empty parentheses set all slots to null. Lookup and Walk take null as the end of a chain, so
// an array without them would send both along wild pointers.
ZQ_TTree::Entry** NewBuckets(uint32_t count) { return new ZQ_TTree::Entry*[count](); }

// The subtree a value holds, or null for a leaf.
const ZQ_TTree* TreeOf(const ZQ_TAny& value)
{
    // An object of another class is a leaf too; the cast tells it from a tree.
    if (value.GetCode() != ZQ_TAny::Object)
        return nullptr;
    return zq_cast<ZQ_TTree>(value.GetObject());
}

// Gives write access to the subtree inside the value, so that CreatingSubtree and Merge can work
// on it in place.
ZQ_TTree* TreeOf(ZQ_TAny& value)
{
    if (value.GetCode() != ZQ_TAny::Object)
        return nullptr;
    return zq_cast<ZQ_TTree>(value.GetObject());
}

// The keys of a path: runs of "/" separate, leading and trailing ones are ignored.
std::vector<ZQ_TString> SplitPath(const ZQ_TString& path)
{
    std::vector<ZQ_TString> keys;
    const char16_t* units = path.Units();
    const unsigned length = path.Length();
    unsigned start = 0;
    // Runs one step past the last unit so that the final key is closed without a trailing "/". The
    // test for the end must come first, as it keeps that step from reading a unit.
    for (unsigned i = 0; i <= length; ++i) {
        if (i == length || units[i] == u'/') {
            // Equal positions mean an empty piece, which is dropped: "/a//bc/" gives "a" and "bc".
            if (i > start)
                keys.emplace_back(units + start, i - start);
            start = i + 1;
        }
    }
    return keys;
}

// Nesting of trees read by this thread from packed or text input; a peer
// must not be able to make the recursive operations overflow the stack.
thread_local int t_inputDepth = 0;

// Counts one level for as long as it lives, also when an exception ends the scope. The counter
// rises even when the limit is exceeded, so the destructor's decrement always matches. A copy
// would decrement twice, hence none is allowed.
struct InputDepth
{
    bool exceeded;
    InputDepth() : exceeded(++t_inputDepth > ZQ_TTree::MaxInputDepth) {}
    ~InputDepth() { --t_inputDepth; }
    InputDepth(const InputDepth&) = delete;
    InputDepth& operator=(const InputDepth&) = delete;
};

} // namespace

ZQ_TClassInfo* ZQ_TTree::ClassInfo()
{
    return ZQ_TClassInfo::Declare(false, "ZQ_TTree", sizeof(ZQ_TTree), ZQ_TObject::ClassInfo(), &CreateTree,
                                  &InitializeTree,
                                  {ZQ_IPackable::ClassInfo(), ZQ_IIteratable::ClassInfo(), ZQ_IPrintable::ClassInfo(),
                                   ZQ_IHumanReadable::ClassInfo()});
}

// Looks a class up by name: this class first, then its bases in turn. A null name yields the class
// description instead of the object.
void* ZQ_TTree::FindClass(const char* name)
{
    if (!name)
        return ClassInfo();
    if (std::strcmp(name, "ZQ_TTree") == 0)
        return this;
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

ZQ_TTree::ZQ_TTree() : ZQ_TTree(8u) {}

// A count of 0 is replaced by 8, because the hash is taken modulo the count. Adding entries does
// not change the count, so a large tree gets longer chains unless it starts with more buckets.
ZQ_TTree::ZQ_TTree(uint32_t bucketCount)
    : m_bucketCount(bucketCount ? bucketCount : 8), m_buckets(NewBuckets(m_bucketCount))
{}

// Entries are hashed anew for the count given here, which may differ from the other tree's. Create
// inserts at the head of a chain, so keys that share a bucket can be walked in another order than
// in the original.
ZQ_TTree::ZQ_TTree(const ZQ_TTree& other, uint32_t bucketCount)
    : ZQ_IInterface(other), ZQ_IPackable(other), ZQ_IIteratable(other), ZQ_IPrintable(other), ZQ_IHumanReadable(other),
      ZQ_TObject(other), m_bucketCount(bucketCount ? bucketCount : 8), m_buckets(NewBuckets(m_bucketCount))
{
    try {
        other.Walk([this](const Entry* e) { Create(*e->key) = e->value; });
    } catch (...) {
        // The destructor does not run for an object whose constructor throws, so the entries made
        // so far and the array are freed here.
        DeleteEntries();
        delete[] m_buckets;
        throw;
    }
}

ZQ_TTree::~ZQ_TTree()
{
    DeleteEntries();
    delete[] m_buckets;
}

// The one traversal behind the whole-tree methods: last bucket first, each chain from its head. It
// cannot stop early, so callers that have their answer keep a flag and let the rest pass. The
// callback must not delete the entry it is given, since its next pointer is read afterwards.
template <class F>
void ZQ_TTree::Walk(F f) const
{
    for (uint32_t b = m_bucketCount; b > 0; --b)
        for (const Entry* e = m_buckets[b - 1]; e; e = e->next)
            f(e);
}

void ZQ_TTree::DeleteEntries()
{
    for (uint32_t b = m_bucketCount; b > 0; --b) {
        Entry* e = m_buckets[b - 1];
        // The chain is detached before anything in it is destroyed, so the bucket never shows
        // entries that are already gone.
        m_buckets[b - 1] = nullptr;
        while (e) {
            // The successor is read first because the entry is about to be deleted. Entries own
            // their keys; the value goes with the entry.
            Entry* next = e->next;
            delete e->key;
            delete e;
            e = next;
        }
    }
}

// The bucket array and its count stay, so the tree can be filled again at once.
void ZQ_TTree::Clear() { DeleteEntries(); }

ZQ_TTree& ZQ_TTree::operator=(const ZQ_TTree& other)
{
    if (this == &other)
        return *this;
    // The copy is finished before anything here is deleted, so a failure while copying leaves this
    // tree as it was.
    ZQ_TTree copy(other, other.m_bucketCount); // other may live inside one of our subtrees
    DeleteEntries();
    delete[] m_buckets;
    m_buckets = copy.m_buckets;
    m_bucketCount = copy.m_bucketCount;
    // The copy's destructor deletes the array it holds. It gets a small one of its own, because
    // the array it built now belongs to this tree.
    copy.m_buckets = NewBuckets(1);
    copy.m_bucketCount = 1;
    return *this;
}

// Looks for leaves, not keys: a tree whose values are all empty subtrees is empty as well, at any
// depth.
bool ZQ_TTree::IsEmpty() const
{
    bool empty = true;
    Walk([&](const Entry* e) {
        if (empty) {
            const ZQ_TTree* sub = TreeOf(e->value);
            empty = sub && sub->IsEmpty();
        }
    });
    return empty;
}

// Counts the leaves of all levels. A subtree is not counted itself: {a: 1, b: {c: 2, d: {}}} has
// size 2.
int32_t ZQ_TTree::Size() const
{
    int32_t size = 0;
    Walk([&](const Entry* e) {
        const ZQ_TTree* sub = TreeOf(e->value);
        size += sub ? sub->Size() : 1;
    });
    return size;
}

// An empty tree, or one with leaves only, has depth 1; {a: {b: 1}} has depth 2.
int32_t ZQ_TTree::Depth() const
{
    int32_t deepest = 0;
    Walk([&](const Entry* e) {
        if (const ZQ_TTree* sub = TreeOf(e->value)) {
            const int32_t d = sub->Depth();
            if (d > deepest)
                deepest = d;
        }
    });
    return 1 + deepest;
}

// Create and Remove pick the bucket by the same formula; if one of them differed, stored keys
// could no longer be found. A shared bucket proves nothing, so Equals decides.
ZQ_TTree::Entry* ZQ_TTree::Lookup(const ZQ_IHashable& key) const
{
    const uint32_t b = key.Hash(0) % m_bucketCount;
    for (Entry* e = m_buckets[b]; e; e = e->next)
        if (e->key->Equals(key))
            return e;
    return nullptr;
}

// Returns the value under the key and adds an empty one if there is none. The tree keeps its own
// clone of the key, so the caller's key may go away afterwards.
ZQ_TAny& ZQ_TTree::Create(const ZQ_IHashable& key)
{
    if (Entry* e = Lookup(key))
        return e->value;
    // The smart pointer owns the clone until the entry exists, as both the cast and the allocation
    // may throw.
    std::unique_ptr<ZQ_IPackable> clone(key.Clone());
    auto* hashable = static_cast<ZQ_IHashable*>(clone->CheckedCast("ZQ_IHashable", kSource, __LINE__));
    auto* entry = new Entry;
    clone.release();
    entry->key = hashable;
    const uint32_t b = hashable->Hash(0) % m_bucketCount;
    // New entries go to the head of the chain. Existing entries are not moved, so references to
    // their values stay valid.
    entry->next = m_buckets[b];
    m_buckets[b] = entry;
    return entry->value;
}

// ---------------------------------------------------------------- single keys

bool ZQ_TTree::Contains(const wchar_t* key) const { return Lookup(ZQ_TString(key)) != nullptr; }
// Narrow and wide keys both become a ZQ_TString, so the same text reaches the same entry.
bool ZQ_TTree::Contains(const char* key) const { return Lookup(ZQ_TString(key)) != nullptr; }
bool ZQ_TTree::Contains(const ZQ_IHashable& key) const { return Lookup(key) != nullptr; }

// Compares the values of this level with the argument; it does not search inside subtrees. All
// entries are visited, as values are not hashed.
bool ZQ_TTree::ContainsValue(const ZQ_TAny& value) const
{
    bool found = false;
    Walk([&](const Entry* e) { found = found || e->value == value; });
    return found;
}

// If several keys hold an equal value, the first in the order of Walk is returned. The reference
// points to the entry's own key and ends with that entry.
const ZQ_IHashable& ZQ_TTree::KeyOf(const ZQ_TAny& value) const
{
    const ZQ_IHashable* key = nullptr;
    Walk([&](const Entry* e) {
        if (!key && e->value == value)
            key = e->key;
    });
    if (!key)
        zq_raise<ZQ_ENoMatchingTreeValue>(kSource, 329);
    return *key;
}

const ZQ_TAny& ZQ_TTree::Get(const wchar_t* key) const { return Get(ZQ_TString(key)); }
ZQ_TAny& ZQ_TTree::Get(const wchar_t* key) { return Get(ZQ_TString(key)); }
const ZQ_TAny& ZQ_TTree::Get(const char* key) const { return Get(ZQ_TString(key)); }
ZQ_TAny& ZQ_TTree::Get(const char* key) { return Get(ZQ_TString(key)); }

// A missing key raises here, whereas the non-const overload adds it.
const ZQ_TAny& ZQ_TTree::Get(const ZQ_IHashable& key) const
{
    const Entry* e = Lookup(key);
    if (!e)
        zq_raise<ZQ_ENoMatchingTreeKey>(kSource, 506);
    return e->value;
}

// Calling this on a key that is missing adds an empty value under it. Find, Contains or the const
// overload look without adding.
ZQ_TAny& ZQ_TTree::Get(const ZQ_IHashable& key) { return Create(key); }

// Tells its two failures apart by exception: the key is missing, or it holds a leaf.
const ZQ_TTree& ZQ_TTree::RaisingSubtree(const ZQ_IHashable& key) const
{
    const Entry* e = Lookup(key);
    if (!e)
        zq_raise<ZQ_ENoMatchingTreeKey>(kSource, 520);
    const ZQ_TTree* sub = TreeOf(e->value);
    if (!sub)
        zq_raise<ZQ_EEntryIsNotASubtree>(kSource, 517);
    return *sub;
}

ZQ_TTree& ZQ_TTree::CreatingSubtree(const ZQ_IHashable& key)
{
    if (Entry* e = Lookup(key)) {
        ZQ_TTree* sub = TreeOf(e->value);
        // A leaf is not replaced by a subtree; the caller has to remove it first.
        if (!sub)
            zq_raise<ZQ_EEntryIsNotASubtree>(kSource, 352);
        return *sub;
    }
    auto fresh = std::make_unique<ZQ_TTree>();
    // Taken before release() empties the smart pointer. It remains valid because the value takes
    // over this very object.
    ZQ_TTree* sub = fresh.get();
    Create(key).Adopt(fresh.release());
    return *sub;
}

const ZQ_TTree& ZQ_TTree::Subtree(const wchar_t* key) const { return RaisingSubtree(ZQ_TString(key)); }
ZQ_TTree& ZQ_TTree::Subtree(const wchar_t* key) { return CreatingSubtree(ZQ_TString(key)); }
const ZQ_TTree& ZQ_TTree::Subtree(const char* key) const { return RaisingSubtree(ZQ_TString(key)); }
ZQ_TTree& ZQ_TTree::Subtree(const char* key) { return CreatingSubtree(ZQ_TString(key)); }
const ZQ_TTree& ZQ_TTree::Subtree(const ZQ_IHashable& key) const { return RaisingSubtree(key); }
ZQ_TTree& ZQ_TTree::Subtree(const ZQ_IHashable& key) { return CreatingSubtree(key); }

const ZQ_TAny* ZQ_TTree::Find(const wchar_t* key) const { return Find(ZQ_TString(key)); }
ZQ_TAny* ZQ_TTree::Find(const wchar_t* key) { return Find(ZQ_TString(key)); }
const ZQ_TAny* ZQ_TTree::Find(const char* key) const { return Find(ZQ_TString(key)); }
ZQ_TAny* ZQ_TTree::Find(const char* key) { return Find(ZQ_TString(key)); }

// Answers a missing key with null, not with an exception. The pointer is valid while the entry
// exists.
const ZQ_TAny* ZQ_TTree::Find(const ZQ_IHashable& key) const
{
    const Entry* e = Lookup(key);
    return e ? &e->value : nullptr;
}

// Unlike the non-const Get, this adds nothing.
ZQ_TAny* ZQ_TTree::Find(const ZQ_IHashable& key)
{
    Entry* e = Lookup(key);
    return e ? &e->value : nullptr;
}

ZQ_TTree& ZQ_TTree::Set(const wchar_t* key, const ZQ_TAny& value) { return Set(ZQ_TString(key), value); }
ZQ_TTree& ZQ_TTree::Set(const char* key, const ZQ_TAny& value) { return Set(ZQ_TString(key), value); }

// Overwrites whatever the key held, a whole subtree included; Merge is the way to keep one.
ZQ_TTree& ZQ_TTree::Set(const ZQ_IHashable& key, const ZQ_TAny& value)
{
    Create(key) = value;
    return *this;
}

ZQ_TTree& ZQ_TTree::Remove(const wchar_t* key) { return Remove(ZQ_TString(key)); }
ZQ_TTree& ZQ_TTree::Remove(const char* key) { return Remove(ZQ_TString(key)); }

ZQ_TTree& ZQ_TTree::Remove(const ZQ_IHashable& key)
{
    const uint32_t b = key.Hash(0) % m_bucketCount;
    // Follows the address of each link instead of the entry, so the first entry of a bucket and a
    // later one are unhooked by the same assignment. A missing key changes nothing.
    for (Entry** link = &m_buckets[b]; *link; link = &(*link)->next) {
        Entry* e = *link;
        if (e->key->Equals(key)) {
            *link = e->next;
            delete e->key;
            delete e;
            break;
        }
    }
    return *this;
}

// ---------------------------------------------------------------- paths

const ZQ_TTree& ZQ_TTree::RaisingWalk(const ZQ_TString& path, ZQ_TString& last) const
{
    // Descends through all keys but the last, which is handed back for the caller's own operation:
    // for "a/b/c" the result is the level under a and b, with last set to "c".
    const std::vector<ZQ_TString> keys = SplitPath(path);
    const ZQ_TTree* level = this;
    // The test is i + 1 < size because size - 1 would wrap around for a path without keys. Such a
    // path stays at this tree.
    for (size_t i = 0; i + 1 < keys.size(); ++i)
        level = &level->RaisingSubtree(keys[i]);
    last = keys.empty() ? ZQ_TString() : keys.back();
    return *level;
}

// Same descent as RaisingWalk, but missing levels are added as empty subtrees. A leaf in the
// middle of the path still raises ZQ_EEntryIsNotASubtree.
ZQ_TTree& ZQ_TTree::CreatingWalk(const ZQ_TString& path, ZQ_TString& last)
{
    const std::vector<ZQ_TString> keys = SplitPath(path);
    ZQ_TTree* level = this;
    for (size_t i = 0; i + 1 < keys.size(); ++i)
        level = &level->CreatingSubtree(keys[i]);
    last = keys.empty() ? ZQ_TString() : keys.back();
    return *level;
}

bool ZQ_TTree::ContainsPath(const wchar_t* path, bool s) const { return ContainsPath(ZQ_TString(path), s); }
bool ZQ_TTree::ContainsPath(const char* path, bool s) const { return ContainsPath(ZQ_TString(path), s); }

// False means that the last key is missing. A missing level before it raises
// ZQ_ENoMatchingTreeKey, and a leaf there raises ZQ_EEntryIsNotASubtree. The empty path stands for
// the tree itself.
bool ZQ_TTree::ContainsPath(const ZQ_TString& path, bool) const
{
    if (path.IsEmpty())
        return true;
    ZQ_TString last;
    return RaisingWalk(path, last).Contains(last);
}

const ZQ_TAny& ZQ_TTree::GetPath(const wchar_t* path, bool s) const { return GetPath(ZQ_TString(path), s); }
ZQ_TAny& ZQ_TTree::GetPath(const wchar_t* path, bool s) { return GetPath(ZQ_TString(path), s); }
const ZQ_TAny& ZQ_TTree::GetPath(const char* path, bool s) const { return GetPath(ZQ_TString(path), s); }
ZQ_TAny& ZQ_TTree::GetPath(const char* path, bool s) { return GetPath(ZQ_TString(path), s); }

// The bool has no name and no effect in the path methods.
const ZQ_TAny& ZQ_TTree::GetPath(const ZQ_TString& path, bool) const
{
    ZQ_TString last;
    // The cast selects the overload for a hashed key; last is used as one key and not split again.
    return RaisingWalk(path, last).Get(static_cast<const ZQ_IHashable&>(last));
}

// Adds the missing levels and, through Create, the last key with an empty value.
ZQ_TAny& ZQ_TTree::GetPath(const ZQ_TString& path, bool)
{
    ZQ_TString last;
    return CreatingWalk(path, last).Create(last);
}

const ZQ_TAny* ZQ_TTree::FindPath(const wchar_t* path, bool s) const { return FindPath(ZQ_TString(path), s); }
ZQ_TAny* ZQ_TTree::FindPath(const wchar_t* path, bool s) { return FindPath(ZQ_TString(path), s); }
const ZQ_TAny* ZQ_TTree::FindPath(const char* path, bool s) const { return FindPath(ZQ_TString(path), s); }
ZQ_TAny* ZQ_TTree::FindPath(const char* path, bool s) { return FindPath(ZQ_TString(path), s); }

// Null covers the last key alone; a missing level before it raises.
const ZQ_TAny* ZQ_TTree::FindPath(const ZQ_TString& path, bool) const
{
    ZQ_TString last;
    return RaisingWalk(path, last).Find(static_cast<const ZQ_IHashable&>(last));
}

// The levels before the last key are created if missing, but the last key itself is not: "a/b" on
// an empty tree leaves an empty subtree under a and returns null.
ZQ_TAny* ZQ_TTree::FindPath(const ZQ_TString& path, bool)
{
    ZQ_TString last;
    return CreatingWalk(path, last).Find(static_cast<const ZQ_IHashable&>(last));
}

const ZQ_TTree& ZQ_TTree::SubtreePath(const wchar_t* path, bool s) const { return SubtreePath(ZQ_TString(path), s); }
ZQ_TTree& ZQ_TTree::SubtreePath(const wchar_t* path, bool s) { return SubtreePath(ZQ_TString(path), s); }
const ZQ_TTree& ZQ_TTree::SubtreePath(const char* path, bool s) const { return SubtreePath(ZQ_TString(path), s); }
ZQ_TTree& ZQ_TTree::SubtreePath(const char* path, bool s) { return SubtreePath(ZQ_TString(path), s); }

// Here the last key must be a subtree too, so all keys are followed; a path without keys gives
// this tree.
const ZQ_TTree& ZQ_TTree::SubtreePath(const ZQ_TString& path, bool) const
{
    const ZQ_TTree* level = this;
    for (const ZQ_TString& key : SplitPath(path))
        level = &level->RaisingSubtree(key);
    return *level;
}

ZQ_TTree& ZQ_TTree::SubtreePath(const ZQ_TString& path, bool)
{
    ZQ_TTree* level = this;
    for (const ZQ_TString& key : SplitPath(path))
        level = &level->CreatingSubtree(key);
    return *level;
}

ZQ_TTree& ZQ_TTree::RemovePath(const wchar_t* path, bool s) { return RemovePath(ZQ_TString(path), s); }
ZQ_TTree& ZQ_TTree::RemovePath(const char* path, bool s) { return RemovePath(ZQ_TString(path), s); }

// Goes through CreatingWalk, so missing levels before the last key come into being on the way. The
// result is this tree, not the level where the entry was removed, so calls can be chained from the
// root.
ZQ_TTree& ZQ_TTree::RemovePath(const ZQ_TString& path, bool)
{
    ZQ_TString last;
    CreatingWalk(path, last).Remove(static_cast<const ZQ_IHashable&>(last));
    return *this;
}

// ---------------------------------------------------------------- whole trees

bool ZQ_TTree::operator==(const ZQ_TTree& other) const
{
    // Keys are unique within a level, so equal counts and a match for each of our entries prove
    // equality without a second search from the other side. Bucket counts and the order of entries
    // do not matter.
    size_t mine = 0;
    size_t theirs = 0;
    Walk([&](const Entry*) { ++mine; });
    other.Walk([&](const Entry*) { ++theirs; });
    if (mine != theirs)
        return false;
    bool equal = true;
    Walk([&](const Entry* e) {
        if (equal) {
            const ZQ_TAny* v = other.Find(*e->key);
            equal = v && e->value.Equals(*v);
        }
    });
    return equal;
}

// Each entry must have its match in the other tree, which may hold more. Subtrees are compared by
// inclusion and not by equality: {a: {x: 1}} is a subset of {a: {x: 1, y: 2}}. An empty tree is a
// subset of any tree.
bool ZQ_TTree::IsSubsetOf(const ZQ_TTree& other) const
{
    bool all = true;
    Walk([&](const Entry* e) {
        if (!all)
            return;
        const ZQ_TAny* v = other.Find(*e->key);
        if (!v) {
            all = false;
        } else if (const ZQ_TTree* theirs = TreeOf(*v)) {
            // Where the other tree has a subtree and this one a leaf, mine is null and the answer
            // is false.
            const ZQ_TTree* mine = TreeOf(e->value);
            all = mine && mine->IsSubsetOf(*theirs);
        } else {
            all = e->value.Equals(*v);
        }
    });
    return all;
}

// The other tree wins on conflict, except that two subtrees under one key are merged level by
// level: {a: {x: 1}} with {a: {y: 2}, b: 3} becomes {a: {x: 1, y: 2}, b: 3}.
ZQ_TTree& ZQ_TTree::Merge(const ZQ_TTree& other)
{
    if (this == &other)
        return *this;
    other.Walk([this](const Entry* e) {
        const ZQ_TTree* theirs = TreeOf(e->value);
        // Searched only if the other side has a subtree, since a leaf from there replaces whatever
        // is here.
        ZQ_TAny* mine = theirs ? Find(*e->key) : nullptr;
        ZQ_TTree* mineTree = mine ? TreeOf(*mine) : nullptr;
        if (mineTree)
            mineTree->Merge(*theirs);
        else
            Set(*e->key, e->value);
    });
    return *this;
}

bool ZQ_TTree::Equals(const ZQ_IPackable& other) const
{
    const auto* tree = static_cast<const ZQ_TTree*>(other.Cast("ZQ_TTree"));
    return tree && *this == *tree;
}

// ---------------------------------------------------------------- forms

void ZQ_TTree::Pack(ZQ_IPacking& packing) const
{
    // The number of entries goes first because Unpack needs it to know how many pairs of key and
    // value follow. It counts this level; a subtree packs its own number as part of its value.
    uint32_t n = 0;
    Walk([&](const Entry*) { ++n; });
    packing.Pack(n);
    Walk([&](const Entry* e) { packing.Pack(*e->key).Pack(e->value); });
}

void ZQ_TTree::Unpack(ZQ_IUnpacking& unpacking)
{
    Clear();
    // A subtree among the values is read by a nested call of this method, so one object per active
    // call measures the nesting.
    InputDepth depth;
    if (depth.exceeded)
        zq_raise<ZQ_EWrongPackedType>(kSource, __LINE__, "Tree nested too deeply");
    try {
        uint32_t n = 0;
        unpacking.Unpack(n);
        // Each entry takes at least four bytes on the wire.
        zq_RequireUnpackable(unpacking, uint64_t(n) * 4);
        ZQ_TAny value;
        for (uint32_t i = 0; i < n; ++i) {
            // Owned here for one round: Create stores a clone, so the key that was read is freed
            // at the end of each pass.
            std::unique_ptr<ZQ_IPackable> key(unpacking.UnpackObject(true));
            auto* hashable = static_cast<ZQ_IHashable*>(key->CheckedCast("ZQ_IHashable", kSource, 673));
            // After the swap, value holds what the entry had before, which is the older value if a
            // key occurs twice. It is emptied so that nothing of that carries over; the later of
            // two equal keys wins.
            value = ZQ_TAny();
            unpacking.Unpack(value);
            Create(*hashable).Swap(value); // no deep copy of a subtree
        }
    } catch (...) {
        // A failure leaves an empty tree, not the part read so far, and the error goes on to the
        // caller.
        Clear();
        throw;
    }
}

ZQ_IIterationInfo* ZQ_TTree::CreateIterationInfo() const
{
    // The cursor can change values and remove entries, so it needs a non-const tree even when it
    // is asked for through a const one. It points to this tree without owning it, and the tree
    // must outlive it.
    return new ZQ_TTreeIterationInfo(const_cast<ZQ_TTree*>(this));
}

std::ostream& ZQ_TTree::Print(std::ostream& stream) const
{
    stream << "TREE\n" << IndentText() << "{\n";
    Indent();
    Walk([&](const Entry* e) {
        stream << IndentText() << "[";
        Indent();
        // A key need only be hashable, so whether it can print is asked by name; the placeholder
        // stands in for one that cannot.
        if (const auto* p =
                static_cast<const ZQ_IPrintable*>(static_cast<const ZQ_IInterface*>(e->key)->Cast("ZQ_IPrintable")))
            p->Print(stream);
        else
            stream << "<NON-PRINTABLE>";
        stream << "] = ";
        // The second step sets the lines of a nested tree deeper than its key. Both steps are
        // undone after the entry, so the next one starts at the same depth.
        Indent();
        e->value.Print(stream);
        stream << "\n";
        Unindent();
        Unindent();
    });
    Unindent();
    return stream << IndentText() << "}";
}

void ZQ_TTree::WriteBody(ZQ_THumanReadableStream& stream) const
{
    // Tells the helper which entry opens the list; it must be false from the second one on.
    bool first = true;
    Walk([&](const Entry* e) {
        zq_WriteKeyedEntry(stream, *e->key, e->value, first);
        first = false;
    });
}

bool ZQ_TTree::ReadBody(ZQ_THumanReadableStream& stream)
{
    Clear();
    // Shares the counter with Unpack, so trees nested through either form on one thread count
    // towards the same limit.
    InputDepth depth;
    if (depth.exceeded)
        stream.RaiseSyntaxError();
    zq_ReadKeyedEntries(
        stream, [this](const ZQ_IHashable& key, ZQ_TAny& value) { Create(key).Swap(value); }, [this] { Clear(); });
    return true;
}

// ---------------------------------------------------------------- cursor

ZQ_TClassInfo* ZQ_TTreeIterationInfo::ClassInfo()
{
    return ZQ_TClassInfo::Declare(false, "ZQ_TTreeIterationInfo", sizeof(ZQ_TTreeIterationInfo),
                                  ZQ_TObject::ClassInfo(), &CreateTreeInfo, nullptr, {ZQ_IIterationInfo::ClassInfo()});
}

void* ZQ_TTreeIterationInfo::FindClass(const char* name)
{
    if (!name)
        return ClassInfo();
    if (std::strcmp(name, "ZQ_TTreeIterationInfo") == 0)
        return this;
    if (void* p = ZQ_TObject::FindClass(name))
        return p;
    return ZQ_IIterationInfo::FindClass(name);
}

// A new cursor stands on the first entry at once. One made without a tree has none to move
// through, and its moves raise ZQ_EIteratorNotInitialized.
ZQ_TTreeIterationInfo::ZQ_TTreeIterationInfo(ZQ_TTree* tree) : m_tree(tree) { First(); }

// Copies the position, not the tree: both cursors then move independently over the same entries.
// It starts from the default constructor, since the one taking a tree would go to the first entry.
ZQ_IIterationInfo* ZQ_TTreeIterationInfo::Clone() const
{
    auto* copy = new ZQ_TTreeIterationInfo();
    copy->m_beforeFirst = m_beforeFirst;
    copy->m_afterLast = m_afterLast;
    copy->m_tree = m_tree;
    copy->m_bucket = m_bucket;
    copy->m_current = m_current;
    return copy;
}

// All four moves build a short-lived walk over the cursor's own fields. Nothing is copied back
// afterwards, so the walk has to change those fields directly, and their order in the braces must
// match its members.
ZQ_IIterationInfo& ZQ_TTreeIterationInfo::First()
{
    if (!m_tree)
        zq_raise<ZQ_EIteratorNotInitialized>(kSource, 61);
    ZQ_TBucketWalk<ZQ_TTree::Entry>{m_tree->m_buckets, m_tree->m_bucketCount, m_bucket,
                                    m_current,         m_beforeFirst,         m_afterLast}
        .First();
    return *this;
}

ZQ_IIterationInfo& ZQ_TTreeIterationInfo::Next()
{
    if (!m_tree)
        zq_raise<ZQ_EIteratorNotInitialized>(kSource, 76);
    ZQ_TBucketWalk<ZQ_TTree::Entry>{m_tree->m_buckets, m_tree->m_bucketCount, m_bucket,
                                    m_current,         m_beforeFirst,         m_afterLast}
        .Next();
    return *this;
}

ZQ_IIterationInfo& ZQ_TTreeIterationInfo::Previous()
{
    if (!m_tree)
        zq_raise<ZQ_EIteratorNotInitialized>(kSource, 102);
    ZQ_TBucketWalk<ZQ_TTree::Entry>{m_tree->m_buckets, m_tree->m_bucketCount, m_bucket,
                                    m_current,         m_beforeFirst,         m_afterLast}
        .Previous();
    return *this;
}

ZQ_IIterationInfo& ZQ_TTreeIterationInfo::Last()
{
    if (!m_tree)
        zq_raise<ZQ_EIteratorNotInitialized>(kSource, 136);
    ZQ_TBucketWalk<ZQ_TTree::Entry>{m_tree->m_buckets, m_tree->m_bucketCount, m_bucket,
                                    m_current,         m_beforeFirst,         m_afterLast}
        .Last();
    return *this;
}

// The cursor keeps a plain pointer to the entry. If the entry is removed by other means than this
// cursor, or the tree is cleared, the cursor must be positioned again before use.
const ZQ_IPackable& ZQ_TTreeIterationInfo::CurrentKey()
{
    if (!m_current || m_beforeFirst || m_afterLast)
        zq_raise<ZQ_EIteratorOutOfBounds>(kSource, 156);
    return *m_current->key;
}

// The value may be changed through the reference, while CurrentKey is const: a key that changed
// its hash would sit in the wrong bucket.
ZQ_TAny& ZQ_TTreeIterationInfo::CurrentValue()
{
    if (!m_current || m_beforeFirst || m_afterLast)
        zq_raise<ZQ_EIteratorOutOfBounds>(kSource, 162);
    return m_current->value;
}

// Removes the entry and leaves the cursor one step before it, so a following Next goes on with the
// entry after the removed one.
ZQ_IIterationInfo& ZQ_TTreeIterationInfo::RemoveCurrent()
{
    if (!m_tree)
        zq_raise<ZQ_EIteratorNotInitialized>(kSource, 168);
    if (!m_current || m_beforeFirst || m_afterLast)
        zq_raise<ZQ_EIteratorOutOfBounds>(kSource, 169);
    // Remembered before the step back, which must happen while the entry is still linked;
    // afterwards m_current no longer points to what Remove deletes.
    ZQ_TTree::Entry* removed = m_current;
    Previous();
    // The key is cloned first: Remove deletes the entry's own key object.
    std::unique_ptr<ZQ_IPackable> key(removed->key->Clone());
    m_tree->Remove(*static_cast<ZQ_IHashable*>(key->Cast("ZQ_IHashable")));
    return *this;
}
