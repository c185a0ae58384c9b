// Interface of objects with a printed (diagnostic) form.
#pragma once

#include "ZQTypes/zq_classdecl.h"
#include "ZQTypes/zq_iinterface.h"

#include <cstdint>
#include <iosfwd>

class ZQ_IPrintable : public virtual ZQ_IInterface
{
    ZQ_DECLARE_INTERFACE(ZQ_IPrintable)
public:
    virtual std::ostream& Print(std::ostream& stream) const = 0;

    // The printing indentation shared by every Print, one level per thread,
    // in steps of 2 blanks.
    static uint32_t GetIndentation();
    static void SetIndentation(uint32_t level);
    static void Indent();
    // 0 when the level is below 3.
    static void Unindent();
    // The level as blanks; above 40 a temporary of the ring.
    static const char* IndentText();
};

std::ostream& operator<<(std::ostream& stream, const ZQ_IPrintable& object);
