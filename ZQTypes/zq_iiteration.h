// Iteration: a container hands out a cursor (ZQ_IIterationInfo) that walks
// its elements between two off-end positions.
#pragma once

#include "ZQTypes/zq_classdecl.h"
#include "ZQTypes/zq_iinterface.h"

class ZQ_IPackable;
class ZQ_TAny;
class ZQ_IIterationInfo;

class ZQ_IIteratable : public virtual ZQ_IInterface
{
    ZQ_DECLARE_INTERFACE(ZQ_IIteratable)
public:
    // A new cursor standing on the first element; the caller owns it.
    virtual ZQ_IIterationInfo* CreateIterationInfo() const = 0;
};

class ZQ_IIterationInfo : public virtual ZQ_IInterface
{
    ZQ_DECLARE_INTERFACE(ZQ_IIterationInfo)
public:
    virtual ZQ_IIterationInfo* Clone() const = 0;
    virtual ZQ_IIterationInfo& First() = 0;
    virtual ZQ_IIterationInfo& Next() = 0;
    virtual ZQ_IIterationInfo& Previous() = 0;
    virtual ZQ_IIterationInfo& Last() = 0;
    virtual bool IsBeforeFirst() const = 0;
    virtual bool IsAfterLast() const = 0;
    // Off the ends both raise ZQ_EIteratorOutOfBounds.
    virtual const ZQ_IPackable& CurrentKey() = 0;
    virtual ZQ_TAny& CurrentValue() = 0;
    virtual ZQ_IIterationInfo& operator++(int) { return Next(); }
    virtual ZQ_IIterationInfo& operator++() { return Next(); }
    virtual ZQ_IIterationInfo& operator--(int) { return Previous(); }
    virtual ZQ_IIterationInfo& operator--() { return Previous(); }
    virtual ZQ_IIterationInfo& RemoveCurrent() = 0;
};
