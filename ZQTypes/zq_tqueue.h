// Priority queue of ZQ_TAny values: a doubly linked sequence kept in order of
// non-increasing priority from head to tail. Equal priorities keep the order
// in which they were appended unless a caller asks for a place ahead of them.
// Positions are node handles; node operations check the node's owner.
#pragma once

#include "ZQTypes/zq_classdecl.h"
#include "ZQTypes/zq_ihumanreadable.h"
#include "ZQTypes/zq_iiteration.h"
#include "ZQTypes/zq_ipackable.h"
#include "ZQTypes/zq_iprintable.h"
#include "ZQTypes/zq_tany.h"
#include "ZQTypes/zq_tobject.h"

#include <cstdint>

class ZQ_TQueue;

struct ZQ_TQueueNode
{
    ZQ_TQueue* owner = nullptr;
    ZQ_TAny value;
    int32_t priority = 0;
    ZQ_TQueueNode* next = nullptr;
    ZQ_TQueueNode* previous = nullptr;

    // Moves the node to the place the new priority gives it in its queue.
    ZQ_TQueueNode* SetPriority(int32_t priority);
};

class ZQ_TQueue : public ZQ_TObject,
                  public virtual ZQ_IPackable,
                  public virtual ZQ_IIteratable,
                  public virtual ZQ_IPrintable,
                  public virtual ZQ_IHumanReadable
{
    ZQ_DECLARE_CLASS(ZQ_TQueue)
public:
    ZQ_TQueue();
    ZQ_TQueue(const ZQ_TQueue& other);
    ~ZQ_TQueue() override;

    ZQ_TQueue& operator=(const ZQ_TQueue& other);
    bool IsEmpty() const { return m_count == 0; }
    uint32_t Size() const { return m_count; }
    bool Contains(const ZQ_TAny& value) const;
    // Indexes at or past the size raise ZQ_EOutOfBoundsOfQueue.
    ZQ_TQueueNode* NodeAt(uint32_t index);
    const ZQ_TQueueNode* NodeAt(uint32_t index) const;
    // The first node with an equal value; none raises ZQ_EElementNotInQueue.
    ZQ_TQueueNode* FindNode(const ZQ_TAny& value);
    const ZQ_TQueueNode* FindNode(const ZQ_TAny& value) const;
    int32_t GetPriority(uint32_t index) const;
    int32_t GetPriority(const ZQ_TAny& value) const;
    ZQ_TAny& At(uint32_t index);
    const ZQ_TAny& At(uint32_t index) const;
    ZQ_TAny& operator[](uint32_t index) { return At(index); }
    const ZQ_TAny& operator[](uint32_t index) const { return At(index); }
    ZQ_TQueueNode* FirstNode();
    const ZQ_TQueueNode* FirstNode() const;
    ZQ_TQueueNode* LastNode();
    const ZQ_TQueueNode* LastNode() const;
    ZQ_TAny& First();
    const ZQ_TAny& First() const;
    ZQ_TAny& Last();
    const ZQ_TAny& Last() const;

    ZQ_TQueueNode* Add(const ZQ_TAny& value, int32_t priority) { return Append(value, priority); }
    ZQ_TQueueNode* Add(const ZQ_TAny& value) { return Append(value); }
    // Ahead of every node whose priority is not above the given one.
    ZQ_TQueueNode* Prepend(const ZQ_TAny& value, int32_t priority);
    // The new head, with the old head's priority (0 when empty).
    ZQ_TQueueNode* Prepend(const ZQ_TAny& value);
    // Behind every node whose priority is not below the given one.
    ZQ_TQueueNode* Append(const ZQ_TAny& value, int32_t priority);
    // The new tail, with the old tail's priority (0 when empty).
    ZQ_TQueueNode* Append(const ZQ_TAny& value);
    // Beside the position, with its priority. A null position appends
    // (InsertBefore) or prepends (InsertAfter); a position of another queue
    // raises ZQ_EElementNotInQueue.
    ZQ_TQueueNode* InsertBefore(ZQ_TQueueNode* position, const ZQ_TAny& value);
    ZQ_TQueueNode* InsertAfter(ZQ_TQueueNode* position, const ZQ_TAny& value);
    ZQ_TQueue& operator+=(const ZQ_TAny& value);
    ZQ_TQueue& Remove(const ZQ_TAny& value);
    ZQ_TQueue& RemoveNode(ZQ_TQueueNode* node);
    ZQ_TQueue& RemoveAt(uint32_t index);
    ZQ_TQueue& RemoveFirst();
    ZQ_TQueue& RemoveLast();
    ZQ_TQueue& operator-=(ZQ_TQueueNode* node) { return RemoveNode(node); }
    ZQ_TQueue& operator-=(const ZQ_TAny& value) { return Remove(value); }
    ZQ_TQueue& SetPriority(const ZQ_TAny& value, int32_t priority);
    // Moves the node behind every node whose priority is not below the new one.
    ZQ_TQueue& SetPriority(ZQ_TQueueNode* node, int32_t priority);
    ZQ_TQueue& Clear();
    bool operator==(const ZQ_TQueue& other) const;
    bool operator!=(const ZQ_TQueue& other) const { return !(*this == other); }

    void Pack(ZQ_IPacking& packing) const override;
    // A failed unpack leaves the queue empty.
    void Unpack(ZQ_IUnpacking& unpacking) override;
    ZQ_IPackable* Clone() const override { return new ZQ_TQueue(*this); }
    bool Equals(const ZQ_IPackable& other) const override;
    ZQ_IIterationInfo* CreateIterationInfo() const override;
    std::ostream& Print(std::ostream& stream) const override;
    void WriteBody(ZQ_THumanReadableStream& stream) const override;
    bool ReadBody(ZQ_THumanReadableStream& stream) override;
    bool IsMultiLine() const override { return !IsEmpty(); }

private:
    ZQ_TQueueNode* NewNode(const ZQ_TAny& value, int32_t priority);
    void Unlink(ZQ_TQueueNode* node);
    void LinkBefore(ZQ_TQueueNode* position, ZQ_TQueueNode* node);
    void LinkAfter(ZQ_TQueueNode* position, ZQ_TQueueNode* node);
    // Links a node behind every node whose priority is not below its own.
    void LinkByPriority(ZQ_TQueueNode* node);

    ZQ_TQueueNode* m_head = nullptr;
    ZQ_TQueueNode* m_tail = nullptr;
    uint32_t m_count = 0;
};

// Cursor over a queue, head to tail.
class ZQ_TQueueIterationInfo : public ZQ_TObject, public virtual ZQ_IIterationInfo
{
    ZQ_DECLARE_CLASS(ZQ_TQueueIterationInfo)
public:
    ZQ_TQueueIterationInfo() = default;
    explicit ZQ_TQueueIterationInfo(ZQ_TQueue* queue) : m_queue(queue) {}

    ZQ_IIterationInfo* Clone() const override;
    ZQ_IIterationInfo& First() override;
    ZQ_IIterationInfo& Next() override;
    ZQ_IIterationInfo& Previous() override;
    ZQ_IIterationInfo& Last() override;
    bool IsBeforeFirst() const override { return m_beforeFirst; }
    bool IsAfterLast() const override { return m_afterLast; }
    // A pointer value (code 14) holding the current node.
    const ZQ_IPackable& CurrentKey() override;
    ZQ_TAny& CurrentValue() override;
    ZQ_IIterationInfo& RemoveCurrent() override;

private:
    bool m_beforeFirst = true;
    bool m_afterLast = true;
    ZQ_TQueue* m_queue = nullptr;
    ZQ_TQueueNode* m_current = nullptr;
    ZQ_TAny m_key;
};
