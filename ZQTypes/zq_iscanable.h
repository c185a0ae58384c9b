// Interface of objects that read their value from one line of a text stream.
#pragma once

#include "ZQTypes/zq_classdecl.h"
#include "ZQTypes/zq_iinterface.h"

#include <iosfwd>

class ZQ_IScanable : public virtual ZQ_IInterface
{
    ZQ_DECLARE_INTERFACE(ZQ_IScanable)
public:
    // Reads up to a line feed, which is consumed.
    virtual std::istream& Scan(std::istream& stream) = 0;
};
