// Doubly linked list of ZQ_TAny values. Every element is a private copy;
// positions are node handles that stay valid while other elements come and
// go. Node operations check that the node belongs to this list.
#pragma once

#include "ZQTypes/zq_classdecl.h"
#include "ZQTypes/zq_ihumanreadable.h"
#include "ZQTypes/zq_iiteration.h"
#include "ZQTypes/zq_ipackable.h"
#include "ZQTypes/zq_iprintable.h"
#include "ZQTypes/zq_tany.h"
#include "ZQTypes/zq_tobject.h"

#include <cstdint>

class ZQ_TList;

struct ZQ_TListNode
{
    ZQ_TList* owner = nullptr;
    ZQ_TAny value;
    ZQ_TListNode* next = nullptr;
    ZQ_TListNode* previous = nullptr;
};

class ZQ_TList : public ZQ_TObject,
                 public virtual ZQ_IPackable,
                 public virtual ZQ_IIteratable,
                 public virtual ZQ_IPrintable,
                 public virtual ZQ_IHumanReadable
{
    ZQ_DECLARE_CLASS(ZQ_TList)
public:
    ZQ_TList();
    ZQ_TList(const ZQ_TList& other);
    ~ZQ_TList() override;

    // The operations are virtual, in the order of the class's slots.
    virtual ZQ_TList& operator=(const ZQ_TList& other);
    virtual bool IsEmpty() const { return m_count == 0; }
    virtual uint32_t Size() const { return m_count; }
    virtual bool Contains(const ZQ_TAny& value) const;
    // Indexes at or past the size raise ZQ_EOutOfBoundsOfList.
    virtual ZQ_TListNode* NodeAt(uint32_t index);
    virtual const ZQ_TListNode* NodeAt(uint32_t index) const;
    virtual ZQ_TListNode* FindNode(const ZQ_TAny& value);
    virtual const ZQ_TListNode* FindNode(const ZQ_TAny& value) const;
    virtual ZQ_TAny& At(uint32_t index);
    virtual const ZQ_TAny& At(uint32_t index) const;
    virtual ZQ_TAny& operator[](uint32_t index);
    virtual const ZQ_TAny& operator[](uint32_t index) const;
    virtual ZQ_TListNode* FirstNode();
    virtual const ZQ_TListNode* FirstNode() const;
    virtual ZQ_TListNode* LastNode();
    virtual const ZQ_TListNode* LastNode() const;
    virtual ZQ_TAny& First();
    virtual const ZQ_TAny& First() const;
    virtual ZQ_TAny& Last();
    virtual const ZQ_TAny& Last() const;

    virtual ZQ_TListNode* Add(const ZQ_TAny& value) { return Append(value); }
    virtual ZQ_TListNode* Prepend(const ZQ_TAny& value);
    virtual ZQ_TListNode* Append(const ZQ_TAny& value);
    // A null position appends (InsertBefore) or prepends (InsertAfter); a
    // position of another list raises ZQ_EElementNotInList.
    virtual ZQ_TListNode* InsertBefore(ZQ_TListNode* position, const ZQ_TAny& value);
    virtual ZQ_TListNode* InsertAfter(ZQ_TListNode* position, const ZQ_TAny& value);
    virtual ZQ_TListNode* MoveBefore(ZQ_TListNode* position, ZQ_TListNode* moved);
    virtual ZQ_TListNode* MoveAfter(ZQ_TListNode* position, ZQ_TListNode* moved);
    virtual ZQ_TList& operator+=(const ZQ_TAny& value);
    // Removes the first equal value; none raises ZQ_EElementNotInList.
    virtual ZQ_TList& Remove(const ZQ_TAny& value);
    virtual ZQ_TList& RemoveNode(ZQ_TListNode* node);
    virtual ZQ_TList& RemoveAt(uint32_t index);
    virtual ZQ_TList& RemoveFirst();
    virtual ZQ_TList& RemoveLast();
    virtual ZQ_TList& operator-=(ZQ_TListNode* node) { return RemoveNode(node); }
    virtual ZQ_TList& operator-=(const ZQ_TAny& value) { return Remove(value); }
    virtual bool operator==(const ZQ_TList& other) const;
    virtual bool operator!=(const ZQ_TList& other) const { return !(*this == other); }

    void Pack(ZQ_IPacking& packing) const override;
    // A count the input cannot hold is refused before any element is read;
    // an element that fails leaves the elements read before it.
    void Unpack(ZQ_IUnpacking& unpacking) override;
    ZQ_IPackable* Clone() const override { return new ZQ_TList(*this); }
    bool Equals(const ZQ_IPackable& other) const override;
    ZQ_IIterationInfo* CreateIterationInfo() const override;
    std::ostream& Print(std::ostream& stream) const override;
    void WriteBody(ZQ_THumanReadableStream& stream) const override;
    bool ReadBody(ZQ_THumanReadableStream& stream) override;
    bool IsMultiLine() const override { return !IsEmpty(); }

private:
    ZQ_TListNode* NewNode(const ZQ_TAny& value);
    void Unlink(ZQ_TListNode* node);
    void LinkBefore(ZQ_TListNode* position, ZQ_TListNode* node);
    void LinkAfter(ZQ_TListNode* position, ZQ_TListNode* node);
    void CheckPosition(const ZQ_TListNode* position, int line) const;
    ZQ_TList& Clear();

    ZQ_TListNode* m_head = nullptr;
    ZQ_TListNode* m_tail = nullptr;
    uint32_t m_count = 0;
};

// Cursor over a list, head to tail.
class ZQ_TListIterationInfo : public ZQ_TObject, public virtual ZQ_IIterationInfo
{
    ZQ_DECLARE_CLASS(ZQ_TListIterationInfo)
public:
    ZQ_TListIterationInfo() = default;
    explicit ZQ_TListIterationInfo(ZQ_TList* list) : m_list(list) {}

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
    ZQ_TList* m_list = nullptr;
    ZQ_TListNode* m_current = nullptr;
    ZQ_TAny m_key;
};
