// The priority queue, its packed, printed and human-readable forms, and its cursor.
#include "ZQTypes/zq_tqueue.h"

#include "ZQTypes/zq_exceptions.h"
#include "ZQTypes/zq_ipacking.h"
#include "ZQTypes/zq_iunpacking.h"
#include "ZQTypes/zq_tdatastream.h"
#include "ZQTypes/zq_thumanreadablestream.h"

#include <cstring>
#include <ostream>

namespace {

const char* const kSource = "ZQTypes/Private/Source/zq_tqueue";

ZQ_TObject* CreateQueue() { return new ZQ_TQueue(); }
ZQ_TObject* CreateQueueInfo() { return new ZQ_TQueueIterationInfo(); }

[[noreturn]] void OutOfBounds(int line) { zq_raise<ZQ_EOutOfBoundsOfQueue>(kSource, line); }

[[noreturn]] void NotInQueue(int line) { zq_raise<ZQ_EElementNotInQueue>(kSource, line); }

} // namespace

ZQ_TQueueNode* ZQ_TQueueNode::SetPriority(int32_t p)
{
    if (!owner)
        NotInQueue(456);
    owner->SetPriority(this, p);
    return this;
}

ZQ_TClassInfo* ZQ_TQueue::ClassInfo()
{
    return ZQ_TClassInfo::Declare(false, "ZQ_TQueue", sizeof(ZQ_TQueue), ZQ_TObject::ClassInfo(), &CreateQueue, nullptr,
                                  {ZQ_IPackable::ClassInfo(), ZQ_IIteratable::ClassInfo(), ZQ_IPrintable::ClassInfo(),
                                   ZQ_IHumanReadable::ClassInfo()});
}

void* ZQ_TQueue::FindClass(const char* name)
{
    if (!name)
        return ClassInfo();
    if (std::strcmp(name, "ZQ_TQueue") == 0)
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

ZQ_TQueue::ZQ_TQueue() = default;

ZQ_TQueue::ZQ_TQueue(const ZQ_TQueue& other)
    : ZQ_IInterface(other), ZQ_IPackable(other), ZQ_IIteratable(other), ZQ_IPrintable(other), ZQ_IHumanReadable(other),
      ZQ_TObject(other)
{
    try {
        for (const ZQ_TQueueNode* n = other.m_head; n; n = n->next)
            Append(n->value, n->priority);
    } catch (...) {
        Clear();
        throw;
    }
}

ZQ_TQueue::~ZQ_TQueue() { Clear(); }

ZQ_TQueue& ZQ_TQueue::Clear()
{
    ZQ_TQueueNode* n = m_head;
    m_head = m_tail = nullptr;
    m_count = 0;
    while (n) {
        ZQ_TQueueNode* next = n->next;
        delete n;
        n = next;
    }
    return *this;
}

ZQ_TQueue& ZQ_TQueue::operator=(const ZQ_TQueue& other)
{
    if (this != &other) {
        ZQ_TQueue copy(other); // the source may live inside one of our values
        Clear();
        m_head = copy.m_head;
        m_tail = copy.m_tail;
        m_count = copy.m_count;
        for (ZQ_TQueueNode* n = m_head; n; n = n->next)
            n->owner = this;
        copy.m_head = copy.m_tail = nullptr;
        copy.m_count = 0;
    }
    return *this;
}

bool ZQ_TQueue::Contains(const ZQ_TAny& value) const
{
    for (const ZQ_TQueueNode* n = m_head; n; n = n->next)
        if (n->value == value)
            return true;
    return false;
}

ZQ_TQueueNode* ZQ_TQueue::NodeAt(uint32_t index)
{
    if (index >= m_count)
        OutOfBounds(180);
    ZQ_TQueueNode* n = m_head;
    while (index--)
        n = n->next;
    return n;
}

const ZQ_TQueueNode* ZQ_TQueue::NodeAt(uint32_t index) const
{
    if (index >= m_count)
        OutOfBounds(189);
    return const_cast<ZQ_TQueue*>(this)->NodeAt(index);
}

ZQ_TQueueNode* ZQ_TQueue::FindNode(const ZQ_TAny& value)
{
    for (ZQ_TQueueNode* n = m_head; n; n = n->next)
        if (n->value == value)
            return n;
    NotInQueue(200);
}

const ZQ_TQueueNode* ZQ_TQueue::FindNode(const ZQ_TAny& value) const
{
    for (const ZQ_TQueueNode* n = m_head; n; n = n->next)
        if (n->value == value)
            return n;
    NotInQueue(208);
}

int32_t ZQ_TQueue::GetPriority(uint32_t index) const
{
    if (index >= m_count)
        OutOfBounds(214);
    return NodeAt(index)->priority;
}

int32_t ZQ_TQueue::GetPriority(const ZQ_TAny& value) const
{
    for (const ZQ_TQueueNode* n = m_head; n; n = n->next)
        if (n->value == value)
            return n->priority;
    NotInQueue(225);
}

ZQ_TAny& ZQ_TQueue::At(uint32_t index)
{
    if (index >= m_count)
        OutOfBounds(231);
    return NodeAt(index)->value;
}

const ZQ_TAny& ZQ_TQueue::At(uint32_t index) const
{
    if (index >= m_count)
        OutOfBounds(240);
    return NodeAt(index)->value;
}

ZQ_TQueueNode* ZQ_TQueue::FirstNode()
{
    if (!m_head)
        OutOfBounds(249);
    return m_head;
}

const ZQ_TQueueNode* ZQ_TQueue::FirstNode() const
{
    if (!m_head)
        OutOfBounds(255);
    return m_head;
}

ZQ_TQueueNode* ZQ_TQueue::LastNode()
{
    if (!m_tail)
        OutOfBounds(261);
    return m_tail;
}

const ZQ_TQueueNode* ZQ_TQueue::LastNode() const
{
    if (!m_tail)
        OutOfBounds(267);
    return m_tail;
}

ZQ_TAny& ZQ_TQueue::First()
{
    if (!m_head)
        OutOfBounds(273);
    return m_head->value;
}

const ZQ_TAny& ZQ_TQueue::First() const
{
    if (!m_head)
        OutOfBounds(279);
    return m_head->value;
}

ZQ_TAny& ZQ_TQueue::Last()
{
    if (!m_tail)
        OutOfBounds(285);
    return m_tail->value;
}

const ZQ_TAny& ZQ_TQueue::Last() const
{
    if (!m_tail)
        OutOfBounds(291);
    return m_tail->value;
}

ZQ_TQueueNode* ZQ_TQueue::NewNode(const ZQ_TAny& value, int32_t priority)
{
    auto* node = new ZQ_TQueueNode;
    try {
        node->value = value;
    } catch (...) {
        delete node;
        throw;
    }
    node->owner = this;
    node->priority = priority;
    return node;
}

void ZQ_TQueue::LinkBefore(ZQ_TQueueNode* position, ZQ_TQueueNode* node)
{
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
    node->next = position;
    node->previous = position->previous;
    if (position->previous)
        position->previous->next = node;
    else
        m_head = node;
    position->previous = node;
}

void ZQ_TQueue::LinkAfter(ZQ_TQueueNode* position, ZQ_TQueueNode* node)
{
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

void ZQ_TQueue::Unlink(ZQ_TQueueNode* node)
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

void ZQ_TQueue::LinkByPriority(ZQ_TQueueNode* node)
{
    ZQ_TQueueNode* at = m_tail;
    while (at && at->priority < node->priority)
        at = at->previous;
    LinkAfter(at, node); // null: the new head
}

ZQ_TQueueNode* ZQ_TQueue::Prepend(const ZQ_TAny& value, int32_t priority)
{
    ZQ_TQueueNode* node = NewNode(value, priority);
    ZQ_TQueueNode* at = m_head;
    while (at && at->priority > priority)
        at = at->next;
    LinkBefore(at, node); // null: the new tail
    ++m_count;
    return node;
}

ZQ_TQueueNode* ZQ_TQueue::Prepend(const ZQ_TAny& value)
{
    ZQ_TQueueNode* node = NewNode(value, m_head ? m_head->priority : 0);
    LinkAfter(nullptr, node);
    ++m_count;
    return node;
}

ZQ_TQueueNode* ZQ_TQueue::Append(const ZQ_TAny& value, int32_t priority)
{
    ZQ_TQueueNode* node = NewNode(value, priority);
    LinkByPriority(node);
    ++m_count;
    return node;
}

ZQ_TQueueNode* ZQ_TQueue::Append(const ZQ_TAny& value)
{
    ZQ_TQueueNode* node = NewNode(value, m_tail ? m_tail->priority : 0);
    LinkBefore(nullptr, node);
    ++m_count;
    return node;
}

ZQ_TQueueNode* ZQ_TQueue::InsertBefore(ZQ_TQueueNode* position, const ZQ_TAny& value)
{
    if (!position)
        return Append(value);
    // Linking beside another queue's node would corrupt both queues.
    if (position->owner != this)
        NotInQueue(__LINE__);
    ZQ_TQueueNode* node = NewNode(value, position->priority);
    LinkBefore(position, node);
    ++m_count;
    return node;
}

ZQ_TQueueNode* ZQ_TQueue::InsertAfter(ZQ_TQueueNode* position, const ZQ_TAny& value)
{
    if (!position)
        return Prepend(value);
    if (position->owner != this)
        NotInQueue(__LINE__);
    ZQ_TQueueNode* node = NewNode(value, position->priority);
    LinkAfter(position, node);
    ++m_count;
    return node;
}

ZQ_TQueue& ZQ_TQueue::operator+=(const ZQ_TAny& value)
{
    Add(value);
    return *this;
}

ZQ_TQueue& ZQ_TQueue::Remove(const ZQ_TAny& value) { return RemoveNode(FindNode(value)); }

ZQ_TQueue& ZQ_TQueue::RemoveNode(ZQ_TQueueNode* node)
{
    if (!node || node->owner != this)
        NotInQueue(435);
    Unlink(node);
    --m_count;
    delete node;
    return *this;
}

ZQ_TQueue& ZQ_TQueue::RemoveAt(uint32_t index) { return RemoveNode(NodeAt(index)); }
ZQ_TQueue& ZQ_TQueue::RemoveFirst() { return RemoveNode(FirstNode()); }
ZQ_TQueue& ZQ_TQueue::RemoveLast() { return RemoveNode(LastNode()); }

ZQ_TQueue& ZQ_TQueue::SetPriority(const ZQ_TAny& value, int32_t priority)
{
    return SetPriority(FindNode(value), priority);
}

ZQ_TQueue& ZQ_TQueue::SetPriority(ZQ_TQueueNode* node, int32_t priority)
{
    if (!node || node->owner != this)
        NotInQueue(456);
    Unlink(node);
    node->priority = priority;
    LinkByPriority(node);
    return *this;
}

bool ZQ_TQueue::operator==(const ZQ_TQueue& other) const
{
    if (m_count != other.m_count)
        return false;
    for (const ZQ_TQueueNode *a = m_head, *b = other.m_head; a; a = a->next, b = b->next)
        if (a->priority != b->priority || a->value != b->value)
            return false;
    return true;
}

bool ZQ_TQueue::Equals(const ZQ_IPackable& other) const
{
    const auto* queue = static_cast<const ZQ_TQueue*>(other.Cast("ZQ_TQueue"));
    return queue && *this == *queue;
}

void ZQ_TQueue::Pack(ZQ_IPacking& packing) const
{
    packing.Pack(m_count);
    for (const ZQ_TQueueNode* n = m_head; n; n = n->next)
        packing.Pack(n->priority).Pack(n->value);
}

void ZQ_TQueue::Unpack(ZQ_IUnpacking& unpacking)
{
    Clear();
    try {
        uint32_t n = 0;
        unpacking.Unpack(n);
        // Each element takes at least seven bytes on the wire: a tagged
        // priority and a value.
        zq_RequireUnpackable(unpacking, uint64_t(n) * 7);
        ZQ_TAny scratch;
        for (uint32_t i = 0; i < n; ++i) {
            int32_t priority = 0;
            unpacking.Unpack(priority);
            unpacking.Unpack(scratch);
            Append(scratch, priority);
        }
    } catch (...) {
        Clear();
        throw;
    }
}

ZQ_IIterationInfo* ZQ_TQueue::CreateIterationInfo() const
{
    auto* info = new ZQ_TQueueIterationInfo(const_cast<ZQ_TQueue*>(this));
    info->First();
    return info;
}

std::ostream& ZQ_TQueue::Print(std::ostream& stream) const
{
    stream << "QUEUE\n" << IndentText() << "{\n";
    Indent();
    for (const ZQ_TQueueNode* n = m_head; n; n = n->next) {
        if (n == m_head || n->priority != n->previous->priority)
            stream << IndentText() << "Priority " << n->priority << ":\n";
        Indent();
        stream << IndentText();
        n->value.Print(stream);
        stream << "\n";
        Unindent();
    }
    Unindent();
    return stream << IndentText() << "}";
}

void ZQ_TQueue::WriteBody(ZQ_THumanReadableStream& stream) const
{
    for (const ZQ_TQueueNode* n = m_head; n; n = n->next) {
        if (n != m_head)
            stream << zq_newline;
        stream << n->priority;
        stream.WriteText(": ");
        stream << n->value;
    }
}

bool ZQ_TQueue::ReadBody(ZQ_THumanReadableStream& stream)
{
    Clear();
    stream.SkipWhiteSpace();
    for (;;) {
        const char c = char(stream.Read());
        if (c == '}')
            return true;
        stream.UnreadByte(c);
        int32_t priority = 0;
        stream >> priority;
        stream.SkipWhiteSpace();
        if (char(stream.Read()) != ':')
            stream.RaiseSyntaxError();
        ZQ_TAny value;
        stream >> value;
        Append(value, priority);
        stream.SkipWhiteSpace();
    }
}

// ---------------------------------------------------------------- cursor

ZQ_TClassInfo* ZQ_TQueueIterationInfo::ClassInfo()
{
    return ZQ_TClassInfo::Declare(false, "ZQ_TQueueIterationInfo", sizeof(ZQ_TQueueIterationInfo),
                                  ZQ_TObject::ClassInfo(), &CreateQueueInfo, nullptr, {ZQ_IIterationInfo::ClassInfo()});
}

void* ZQ_TQueueIterationInfo::FindClass(const char* name)
{
    if (!name)
        return ClassInfo();
    if (std::strcmp(name, "ZQ_TQueueIterationInfo") == 0)
        return this;
    if (void* p = ZQ_TObject::FindClass(name))
        return p;
    return ZQ_IIterationInfo::FindClass(name);
}

ZQ_IIterationInfo* ZQ_TQueueIterationInfo::Clone() const
{
    auto* copy = new ZQ_TQueueIterationInfo(m_queue);
    copy->m_beforeFirst = m_beforeFirst;
    copy->m_afterLast = m_afterLast;
    copy->m_current = m_current;
    return copy;
}

ZQ_IIterationInfo& ZQ_TQueueIterationInfo::First()
{
    if (!m_queue)
        zq_raise<ZQ_EIteratorNotInitialized>(kSource, 48);
    m_current = m_queue->IsEmpty() ? nullptr : m_queue->FirstNode();
    m_beforeFirst = m_afterLast = (m_current == nullptr);
    return *this;
}

ZQ_IIterationInfo& ZQ_TQueueIterationInfo::Next()
{
    if (!m_queue)
        zq_raise<ZQ_EIteratorNotInitialized>(kSource, 56);
    if (m_beforeFirst)
        return First();
    if (m_current)
        m_current = m_current->next;
    m_afterLast = (m_current == nullptr);
    return *this;
}

ZQ_IIterationInfo& ZQ_TQueueIterationInfo::Previous()
{
    if (!m_queue)
        zq_raise<ZQ_EIteratorNotInitialized>(kSource, 65);
    if (m_afterLast)
        return Last();
    if (m_current)
        m_current = m_current->previous;
    m_beforeFirst = (m_current == nullptr);
    return *this;
}

ZQ_IIterationInfo& ZQ_TQueueIterationInfo::Last()
{
    if (!m_queue)
        zq_raise<ZQ_EIteratorNotInitialized>(kSource, 74);
    m_current = m_queue->IsEmpty() ? nullptr : m_queue->LastNode();
    m_beforeFirst = m_afterLast = (m_current == nullptr);
    return *this;
}

const ZQ_IPackable& ZQ_TQueueIterationInfo::CurrentKey()
{
    if (!m_current)
        zq_raise<ZQ_EIteratorOutOfBounds>(kSource, 83);
    m_key = static_cast<void*>(m_current);
    return m_key;
}

ZQ_TAny& ZQ_TQueueIterationInfo::CurrentValue()
{
    if (!m_current)
        zq_raise<ZQ_EIteratorOutOfBounds>(kSource, 90);
    return m_current->value;
}

ZQ_IIterationInfo& ZQ_TQueueIterationInfo::RemoveCurrent()
{
    if (!m_queue)
        zq_raise<ZQ_EIteratorNotInitialized>(kSource, 96);
    if (!m_current)
        zq_raise<ZQ_EIteratorOutOfBounds>(kSource, 97);
    ZQ_TQueueNode* removed = m_current;
    Previous();
    m_queue->RemoveNode(removed);
    return *this;
}
