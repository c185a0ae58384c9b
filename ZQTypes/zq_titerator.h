// Iterators over every container: they own a cursor from the container and
// forward each step to it. The usual walk: construct from the container
// (already on the first element), loop while !IsDone(), read Current(),
// call Next().
#pragma once

#include "ZQTypes/zq_classdecl.h"
#include "ZQTypes/zq_iiteration.h"
#include "ZQTypes/zq_tobject.h"

class ZQ_TIterator;

class ZQ_TConstIterator : public ZQ_TObject
{
    ZQ_DECLARE_CLASS(ZQ_TConstIterator)
public:
    ZQ_TConstIterator() = default;
    ZQ_TConstIterator(const ZQ_IIteratable* container);
    ZQ_TConstIterator(const ZQ_TConstIterator& other);
    ZQ_TConstIterator(const ZQ_TIterator& other);
    ~ZQ_TConstIterator() override;

    // Starts again at the first element of the other's container.
    ZQ_TConstIterator& operator=(const ZQ_TConstIterator& other);
    ZQ_TConstIterator& operator=(const ZQ_IIteratable* container);
    ZQ_TConstIterator& First();
    ZQ_TConstIterator& Next();
    ZQ_TConstIterator& Previous();
    ZQ_TConstIterator& Last();
    bool IsBeforeFirst() const;
    bool IsAfterLast() const;
    bool IsDone() const { return IsBeforeFirst() || IsAfterLast(); }
    const ZQ_IPackable& CurrentKey() const;
    const ZQ_TAny& Current() const;
    ZQ_TConstIterator& operator++(int) { return Next(); }
    ZQ_TConstIterator& operator++() { return Next(); }
    ZQ_TConstIterator& operator--(int) { return Previous(); }
    ZQ_TConstIterator& operator--() { return Previous(); }
    const ZQ_IIteratable* Container() const { return m_container; }

private:
    friend class ZQ_TIterator;
    const ZQ_IIteratable* m_container = nullptr;
    ZQ_IIterationInfo* m_info = nullptr;
};

class ZQ_TIterator : public ZQ_TObject
{
    ZQ_DECLARE_CLASS(ZQ_TIterator)
public:
    ZQ_TIterator() = default;
    ZQ_TIterator(ZQ_IIteratable* container);
    ZQ_TIterator(const ZQ_TIterator& other);
    ~ZQ_TIterator() override;

    ZQ_TIterator& operator=(const ZQ_TIterator& other);
    ZQ_TIterator& operator=(ZQ_IIteratable* container);
    ZQ_TIterator& First();
    ZQ_TIterator& Next();
    ZQ_TIterator& Previous();
    ZQ_TIterator& Last();
    bool IsBeforeFirst() const;
    bool IsAfterLast() const;
    bool IsDone() const { return IsBeforeFirst() || IsAfterLast(); }
    const ZQ_IPackable& CurrentKey() const;
    ZQ_TAny& Current() const;
    ZQ_TIterator& operator++(int) { return Next(); }
    ZQ_TIterator& operator++() { return Next(); }
    ZQ_TIterator& operator--(int) { return Previous(); }
    ZQ_TIterator& operator--() { return Previous(); }
    // Removes the current element; the cursor steps back first, so Next()
    // reaches the element that followed it.
    ZQ_TIterator& RemoveCurrent();
    ZQ_IIteratable* Container() const { return m_container; }

private:
    friend class ZQ_TConstIterator;
    ZQ_IIteratable* m_container = nullptr;
    ZQ_IIterationInfo* m_info = nullptr;
};
