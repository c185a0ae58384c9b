// Interface of objects with a printed (diagnostic) form.
#pragma once

#include "ZQTypes/zq_classdecl.h"
#include "ZQTypes/zq_iinterface.h"

#include <iosfwd>

class ZQ_IPrintable : public virtual ZQ_IInterface
{
    ZQ_DECLARE_INTERFACE(ZQ_IPrintable)
public:
    virtual std::ostream& Print(std::ostream& stream) const = 0;
};

std::ostream& operator<<(std::ostream& stream, const ZQ_IPrintable& object);
