// Interface of objects that write their fields to a packing stream and read
// them back.
#pragma once

#include "ZQTypes/zq_classdecl.h"
#include "ZQTypes/zq_iinterface.h"

class ZQ_IPacking;
class ZQ_IUnpacking;

class ZQ_IPackable : public virtual ZQ_IInterface
{
    ZQ_DECLARE_INTERFACE(ZQ_IPackable)
public:
    // The fields only, without class index or name.
    virtual void Pack(ZQ_IPacking& packing) const = 0;
    // Replaces the object's content with what Pack wrote.
    virtual void Unpack(ZQ_IUnpacking& unpacking) = 0;
    // A new equal object; the caller owns it.
    virtual ZQ_IPackable* Clone() const = 0;
    // True when other casts to this class and has equal content.
    virtual bool Equals(const ZQ_IPackable& other) const = 0;
    // The whole object with its framing: packing.Pack(*this).
    virtual ZQ_IPacking& PackInto(ZQ_IPacking& packing) const;
    // The record under which the object is packed; null makes the packer
    // write the class name.
    virtual ZQ_TClassInfo* GetPackingClassInfo() const;
    virtual const char* GetPackingClassName() const;
};
