// The list, its packed and printed forms, and its cursor.
#include "ZQTypes/zq_tlist.h"

#include "ZQTypes/zq_exceptions.h"
#include "ZQTypes/zq_ipacking.h"
#include "ZQTypes/zq_iunpacking.h"
#include "ZQTypes/zq_packedclasses.h"
#include "ZQTypes/zq_tdatastream.h"
#include "ZQTypes/zq_thumanreadablestream.h"

#include <cstring>
#include <ostream>

namespace {

// Keeps ZQ_TAny values in a doubly linked list whose nodes each name their owner, so that a node
// of another list can be refused. Adding runs through NewNode, a link helper and the count, in
// that order, so a value that fails to copy leaves the list untouched. Head and tail are both null
// exactly when the count is 0. The packed form is the count followed by the values; the text form
// is read up to a closing brace. The cursor points straight at a node, which must stay in the list
// while the cursor stands on it.
const char* const kSource = "ZQTypes/Private/Source/zq_tlist";

ZQ_TObject* CreateList() { return new ZQ_TList(); }
ZQ_TObject* CreateListInfo() { return new ZQ_TListIterationInfo(); }

bool InitializeList()
{
    zq_SetPackedClass(71, ZQ_TList::ClassInfo());
    return true;
}

[[noreturn]] void OutOfBounds(int line) { zq_raise<ZQ_EOutOfBoundsOfList>(kSource, line); }

[[noreturn]] void NotInList(int line) { zq_raise<ZQ_EElementNotInList>(kSource, line); }

} // namespace

ZQ_TClassInfo* ZQ_TList::ClassInfo()
{
    return ZQ_TClassInfo::Declare(false, "ZQ_TList", sizeof(ZQ_TList), ZQ_TObject::ClassInfo(), &CreateList,
                                  &InitializeList,
                                  {ZQ_IPackable::ClassInfo(), ZQ_IIteratable::ClassInfo(), ZQ_IPrintable::ClassInfo(),
                                   ZQ_IHumanReadable::ClassInfo()});
}

void* ZQ_TList::FindClass(const char* name)
{
    if (!name)
        return ClassInfo();
    // The pointer leaves here as void*, so the caller must cast it to exactly the type it named.
    // With several base classes their addresses can differ, which is why each base is asked to
    // answer for itself.
    if (std::strcmp(name, "ZQ_TList") == 0)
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

ZQ_TList::ZQ_TList() = default;

ZQ_TList::ZQ_TList(const ZQ_TList& other)
    : ZQ_IInterface(other), ZQ_IPackable(other), ZQ_IIteratable(other), ZQ_IPrintable(other), ZQ_IHumanReadable(other),
      ZQ_TObject(other)
{
    // The destructor does not run for an object whose constructor throws, so the nodes copied so
    // far have to be freed here.
    try {
        for (const ZQ_TListNode* n = other.m_head; n; n = n->next)
            Append(n->value);
    } catch (...) {
        Clear();
        throw;
    }
}

ZQ_TList::~ZQ_TList() { Clear(); }

ZQ_TList& ZQ_TList::Clear()
{
    ZQ_TListNode* n = m_head;
    // The list is made empty before the first node is deleted, so a value whose destructor looks
    // back at this list finds no half-freed chain.
    m_head = m_tail = nullptr;
    m_count = 0;
    while (n) {
        ZQ_TListNode* next = n->next;
        delete n;
        n = next;
    }
    return *this;
}

ZQ_TList& ZQ_TList::operator=(const ZQ_TList& other)
{
    if (this != &other) {
        ZQ_TList copy(other); // the source may live inside one of our values
        Clear();
        m_head = copy.m_head;
        m_tail = copy.m_tail;
        m_count = copy.m_count;
        // The nodes were made by the copy and still name it as owner. Without this pass, later
        // calls such as RemoveNode or InsertBefore would refuse them.
        for (ZQ_TListNode* n = m_head; n; n = n->next)
            n->owner = this;
        // The nodes now belong to this list; the copy must forget them or its destructor would
        // delete them.
        copy.m_head = copy.m_tail = nullptr;
        copy.m_count = 0;
    }
    return *this;
}

bool ZQ_TList::Contains(const ZQ_TAny& value) const { return FindNode(value) != nullptr; }

ZQ_TListNode* ZQ_TList::NodeAt(uint32_t index)
{
    if (index >= m_count)
        OutOfBounds(167);
    ZQ_TListNode* n = m_head;
    // Walks from the head, one link per step, so the cost grows with the index: index 2 follows
    // two links and stops on the third node.
    while (index--)
        n = n->next;
    return n;
}

const ZQ_TListNode* ZQ_TList::NodeAt(uint32_t index) const
{
    if (index >= m_count)
        OutOfBounds(176);
    // Sharing the walk through const_cast is sound because the other overload changes nothing.
    return const_cast<ZQ_TList*>(this)->NodeAt(index);
}

ZQ_TListNode* ZQ_TList::FindNode(const ZQ_TAny& value)
{
    for (ZQ_TListNode* n = m_head; n; n = n->next)
        if (n->value == value)
            return n;
    return nullptr;
}

const ZQ_TListNode* ZQ_TList::FindNode(const ZQ_TAny& value) const
{
    return const_cast<ZQ_TList*>(this)->FindNode(value);
}

ZQ_TAny& ZQ_TList::At(uint32_t index)
{
    // NodeAt makes the same test, but checking here first lets the exception carry this accessor's
    // number (198) instead of NodeAt's (167).
    if (index >= m_count)
        OutOfBounds(198);
    return NodeAt(index)->value;
}

const ZQ_TAny& ZQ_TList::At(uint32_t index) const
{
    if (index >= m_count)
        OutOfBounds(206);
    return NodeAt(index)->value;
}

ZQ_TAny& ZQ_TList::operator[](uint32_t index) { return At(index); }
const ZQ_TAny& ZQ_TList::operator[](uint32_t index) const { return At(index); }

ZQ_TListNode* ZQ_TList::FirstNode()
{
    // An empty list raises instead of giving null, so code that merely wants to look, like the
    // cursor, has to ask IsEmpty first.
    if (!m_head)
        OutOfBounds(214);
    return m_head;
}

const ZQ_TListNode* ZQ_TList::FirstNode() const
{
    if (!m_head)
        OutOfBounds(220);
    return m_head;
}

ZQ_TListNode* ZQ_TList::LastNode()
{
    if (!m_tail)
        OutOfBounds(226);
    return m_tail;
}

const ZQ_TListNode* ZQ_TList::LastNode() const
{
    if (!m_tail)
        OutOfBounds(232);
    return m_tail;
}

ZQ_TAny& ZQ_TList::First()
{
    if (!m_head)
        OutOfBounds(238);
    return m_head->value;
}

const ZQ_TAny& ZQ_TList::First() const
{
    if (!m_head)
        OutOfBounds(244);
    return m_head->value;
}

ZQ_TAny& ZQ_TList::Last()
{
    if (!m_tail)
        OutOfBounds(250);
    return m_tail->value;
}

const ZQ_TAny& ZQ_TList::Last() const
{
    if (!m_tail)
        OutOfBounds(256);
    return m_tail->value;
}

// Returns a node that is owned but neither linked nor counted; the caller must do both. Copying
// the value may throw, and the node is then freed before the exception goes on.
ZQ_TListNode* ZQ_TList::NewNode(const ZQ_TAny& value)
{
    auto* node = new ZQ_TListNode;
    try {
        node->value = value;
    } catch (...) {
        delete node;
        throw;
    }
    node->owner = this;
    return node;
}

void ZQ_TList::CheckPosition(const ZQ_TListNode* position, int line) const
{
    // Null passes, because the link helpers take it to mean an end of the list.
    if (position && position->owner != this)
        NotInList(line);
}

void ZQ_TList::LinkBefore(ZQ_TListNode* position, ZQ_TListNode* node)
{
    // Null stands for the place behind the last node, so InsertBefore with a null position
    // appends. In an empty list the node becomes both head and tail.
    if (!position) {
        node->previous = m_tail;
        node->next = nullptr;
        if (m_tail)
            m_tail->next = node;
        else
            m_head = node;
        m_tail = node;
        return;
    }
    // The old predecessor is read from position->previous, so that link is overwritten last.
    // Putting B before C in A, C sets B's links to A and C, then A's next to B, then C's previous
    // to B.
    node->next = position;
    node->previous = position->previous;
    if (position->previous)
        position->previous->next = node;
    else
        m_head = node;
    position->previous = node;
}

void ZQ_TList::LinkAfter(ZQ_TListNode* position, ZQ_TListNode* node)
{
    // The mirror of LinkBefore: null stands for the place in front of the first node, so
    // InsertAfter with a null position prepends.
    if (!position) {
        node->next = m_head;
        node->previous = nullptr;
        if (m_head)
            m_head->previous = node;
        else
            m_tail = node;
        m_head = node;
        return;
    }
    node->previous = position;
    node->next = position->next;
    if (position->next)
        position->next->previous = node;
    else
        m_tail = node;
    position->next = node;
}

// Leaves the owner and the count alone, so a move can link the node again at once; RemoveNode
// adjusts the count itself.
void ZQ_TList::Unlink(ZQ_TListNode* node)
{
    if (node->previous)
        node->previous->next = node->next;
    else
        m_head = node->next;
    if (node->next)
        node->next->previous = node->previous;
    else
        m_tail = node->previous;
    node->next = node->previous = nullptr;
}

ZQ_TListNode* ZQ_TList::Prepend(const ZQ_TAny& value)
{
    ZQ_TListNode* node = NewNode(value);
    LinkAfter(nullptr, node);
    ++m_count;
    return node;
}

ZQ_TListNode* ZQ_TList::Append(const ZQ_TAny& value)
{
    ZQ_TListNode* node = NewNode(value);
    LinkBefore(nullptr, node);
    ++m_count;
    return node;
}

ZQ_TListNode* ZQ_TList::InsertBefore(ZQ_TListNode* position, const ZQ_TAny& value)
{
    CheckPosition(position, __LINE__);
    ZQ_TListNode* node = NewNode(value);
    LinkBefore(position, node);
    ++m_count;
    return node;
}

ZQ_TListNode* ZQ_TList::InsertAfter(ZQ_TListNode* position, const ZQ_TAny& value)
{
    CheckPosition(position, __LINE__);
    ZQ_TListNode* node = NewNode(value);
    LinkAfter(position, node);
    ++m_count;
    return node;
}

ZQ_TListNode* ZQ_TList::MoveBefore(ZQ_TListNode* position, ZQ_TListNode* moved)
{
    if (!moved || moved->owner != this)
        NotInList(324);
    CheckPosition(position, 324);
    // Unlinking a node clears its links, so placing it next to itself would make it its own
    // neighbour and cut it off from the list. A node moved onto itself therefore stays put.
    if (position == moved)
        return moved;
    // The node itself is kept, so pointers to it stay valid and the count does not change. In A,
    // B, C, moving C before A gives C, A, B.
    Unlink(moved);
    LinkBefore(position, moved);
    return moved;
}

ZQ_TListNode* ZQ_TList::MoveAfter(ZQ_TListNode* position, ZQ_TListNode* moved)
{
    if (!moved || moved->owner != this)
        NotInList(345);
    CheckPosition(position, 345);
    if (position == moved)
        return moved;
    Unlink(moved);
    LinkAfter(position, moved);
    return moved;
}

ZQ_TList& ZQ_TList::operator+=(const ZQ_TAny& value)
{
    Add(value);
    return *this;
}

// Removes the first equal value only. If there is none, FindNode gives null and RemoveNode raises
// ZQ_EElementNotInList.
ZQ_TList& ZQ_TList::Remove(const ZQ_TAny& value) { return RemoveNode(FindNode(value)); }

ZQ_TList& ZQ_TList::RemoveNode(ZQ_TListNode* node)
{
    if (!node || node->owner != this)
        NotInList(366);
    Unlink(node);
    --m_count;
    delete node;
    return *this;
}

ZQ_TList& ZQ_TList::RemoveAt(uint32_t index) { return RemoveNode(NodeAt(index)); }
ZQ_TList& ZQ_TList::RemoveFirst() { return RemoveNode(FirstNode()); }
ZQ_TList& ZQ_TList::RemoveLast() { return RemoveNode(LastNode()); }

bool ZQ_TList::operator==(const ZQ_TList& other) const
{
    // The loop tests only its own node for null, so equal counts are what keep the other list's
    // pointer from running off the end.
    if (m_count != other.m_count)
        return false;
    for (const ZQ_TListNode *a = m_head, *b = other.m_head; a; a = a->next, b = b->next)
        if (a->value != b->value)
            return false;
    return true;
}

bool ZQ_TList::Equals(const ZQ_IPackable& other) const
{
    // Cast gives null when the other object is no ZQ_TList, and the two then compare as unequal.
    const auto* list = static_cast<const ZQ_TList*>(other.Cast("ZQ_TList"));
    return list && *this == *list;
}

void ZQ_TList::Pack(ZQ_IPacking& packing) const
{
    packing.Pack(m_count);
    for (const ZQ_TListNode* n = m_head; n; n = n->next)
        packing.Pack(n->value);
}

void ZQ_TList::Unpack(ZQ_IUnpacking& unpacking)
{
    Clear();
    uint32_t n = 0;
    // The count comes first, as Pack wrote it. It is widened before doubling because a count of
    // 3,000,000,000 doubled does not fit in 32 bits.
    unpacking.Unpack(n);
    // Each element takes at least two bytes on the wire.
    zq_RequireUnpackable(unpacking, uint64_t(n) * 2);
    // An element that cannot be read ends the unpack; those before it stay.
    ZQ_TAny scratch;
    for (uint32_t i = 0; i < n; ++i) {
        unpacking.Unpack(scratch);
        Append(scratch);
    }
}

ZQ_IIterationInfo* ZQ_TList::CreateIterationInfo() const
{
    // The cursor can also remove elements and so needs a modifiable list; ZQ_TConstIterator hands
    // out its values as const. The caller owns the returned cursor.
    auto* info = new ZQ_TListIterationInfo(const_cast<ZQ_TList*>(this));
    info->First();
    return info;
}

std::ostream& ZQ_TList::Print(std::ostream& stream) const
{
    stream << "LIST\n" << IndentText() << "{\n";
    Indent();
    for (const ZQ_TListNode* n = m_head; n; n = n->next) {
        stream << IndentText();
        // One more level while the value prints, so that the lines of a nested list stand deeper
        // than this list's own. Every Indent needs its Unindent, or later output stays shifted.
        Indent();
        n->value.Print(stream);
        stream << "\n";
        Unindent();
    }
    Unindent();
    return stream << IndentText() << "}";
}

void ZQ_TList::WriteBody(ZQ_THumanReadableStream& stream) const
{
    for (const ZQ_TListNode* n = m_head; n; n = n->next) {
        // The line break goes between elements, so there is none after the last and an empty list
        // writes nothing.
        if (n != m_head)
            stream << zq_newline;
        stream << n->value;
    }
}

bool ZQ_TList::ReadBody(ZQ_THumanReadableStream& stream)
{
    Clear();
    stream.SkipWhiteSpace();
    for (;;) {
        const char c = char(stream.Read());
        // The closing brace is consumed and is the only normal way out; running out of input has
        // to end the loop by an exception from the stream.
        if (c == '}')
            return true;
        // The character was read only to look for the brace. It already belongs to the next value
        // and must go back before that value is read.
        stream.UnreadByte(c);
        ZQ_TAny value;
        stream >> value;
        Append(value);
        stream.SkipWhiteSpace();
    }
}

// ---------------------------------------------------------------- cursor

ZQ_TClassInfo* ZQ_TListIterationInfo::ClassInfo()
{
    return ZQ_TClassInfo::Declare(false, "ZQ_TListIterationInfo", sizeof(ZQ_TListIterationInfo),
                                  ZQ_TObject::ClassInfo(), &CreateListInfo, nullptr, {ZQ_IIterationInfo::ClassInfo()});
}

void* ZQ_TListIterationInfo::FindClass(const char* name)
{
    if (!name)
        return ClassInfo();
    if (std::strcmp(name, "ZQ_TListIterationInfo") == 0)
        return this;
    if (void* p = ZQ_TObject::FindClass(name))
        return p;
    return ZQ_IIterationInfo::FindClass(name);
}

// The clone stands on the same node of the same list but moves on its own. The key is left out
// because CurrentKey sets it anew on each call.
ZQ_IIterationInfo* ZQ_TListIterationInfo::Clone() const
{
    auto* copy = new ZQ_TListIterationInfo(m_list);
    copy->m_beforeFirst = m_beforeFirst;
    copy->m_afterLast = m_afterLast;
    copy->m_current = m_current;
    return copy;
}

ZQ_IIterationInfo& ZQ_TListIterationInfo::First()
{
    if (!m_list)
        zq_raise<ZQ_EIteratorNotInitialized>(kSource, 45);
    m_current = m_list->IsEmpty() ? nullptr : m_list->FirstNode();
    // An empty list counts as before the first and after the last at once, so a loop that runs
    // until IsAfterLast ends without a step.
    m_beforeFirst = m_afterLast = (m_current == nullptr);
    return *this;
}

ZQ_IIterationInfo& ZQ_TListIterationInfo::Next()
{
    if (!m_list)
        zq_raise<ZQ_EIteratorNotInitialized>(kSource, 53);
    // From before the first, a step forward lands on the first element, so the null current
    // pointer is not mistaken for the end.
    if (m_beforeFirst)
        return First();
    if (m_current)
        m_current = m_current->next;
    m_afterLast = (m_current == nullptr);
    return *this;
}

ZQ_IIterationInfo& ZQ_TListIterationInfo::Previous()
{
    if (!m_list)
        zq_raise<ZQ_EIteratorNotInitialized>(kSource, 62);
    if (m_afterLast)
        return Last();
    if (m_current)
        m_current = m_current->previous;
    m_beforeFirst = (m_current == nullptr);
    return *this;
}

ZQ_IIterationInfo& ZQ_TListIterationInfo::Last()
{
    if (!m_list)
        zq_raise<ZQ_EIteratorNotInitialized>(kSource, 71);
    m_current = m_list->IsEmpty() ? nullptr : m_list->LastNode();
    m_beforeFirst = m_afterLast = (m_current == nullptr);
    return *this;
}

const ZQ_IPackable& ZQ_TListIterationInfo::CurrentKey()
{
    if (!m_current)
        zq_raise<ZQ_EIteratorOutOfBounds>(kSource, 80);
    // The key is the node's address, kept in a member so that a reference can be returned. The
    // next CurrentKey call on this cursor overwrites it.
    m_key = static_cast<void*>(m_current);
    return m_key;
}

ZQ_TAny& ZQ_TListIterationInfo::CurrentValue()
{
    if (!m_current)
        zq_raise<ZQ_EIteratorOutOfBounds>(kSource, 87);
    return m_current->value;
}

ZQ_IIterationInfo& ZQ_TListIterationInfo::RemoveCurrent()
{
    if (!m_list)
        zq_raise<ZQ_EIteratorNotInitialized>(kSource, 93);
    if (!m_current)
        zq_raise<ZQ_EIteratorOutOfBounds>(kSource, 94);
    ZQ_TListNode* removed = m_current;
    // Must come before the removal, which frees the node whose links are needed here. In A, B, C
    // with the cursor on B, it steps to A, B goes, and Next reaches C. On A it steps before the
    // first, so Next gives the new first element, B.
    Previous();
    m_list->RemoveNode(removed);
    return *this;
}
