// Interface of objects that can be thrown as their own class.
#pragma once

#include "ZQTypes/zq_classdecl.h"
#include "ZQTypes/zq_iinterface.h"

class ZQ_IThrowable : public virtual ZQ_IInterface
{
    ZQ_DECLARE_INTERFACE(ZQ_IThrowable)
public:
    // Throws a copy of the complete object typed as its own class.
    [[noreturn]] virtual void Raise() const = 0;
};
