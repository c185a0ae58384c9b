// The root class of every concrete class of the base library.
#pragma once

#include "ZQTypes/zq_iinterface.h"

class ZQ_TObject : public virtual ZQ_IInterface
{
public:
    ZQ_TObject() = default;
    ZQ_TObject(const ZQ_TObject&) = default;
    ZQ_TObject& operator=(const ZQ_TObject&) = default;
    ~ZQ_TObject() override = default;

    static ZQ_TClassInfo* ClassInfo();
    static const char* StaticClassName() { return "ZQ_TObject"; }

    // Answers only "ZQ_TObject"; interfaces are not consulted, so on a class
    // that declares none a cast to "ZQ_IInterface" gives null.
    void* FindClass(const char* name) override;

    // The same answer as Implements: the interfaces of the object's own class
    // record, not those its base classes declare.
    virtual bool ImplementsInterface(const char* name) { return Implements(name); }

    using ZQ_IInterface::Cast;
    using ZQ_IInterface::CheckedCast;
    void* CheckedCast(const char* name);
    const void* CheckedCast(const char* name) const;
};
