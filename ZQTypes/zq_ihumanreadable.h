// Interface of objects that appear in the human-readable text form.
#pragma once

#include "ZQTypes/zq_classdecl.h"
#include "ZQTypes/zq_iinterface.h"

class ZQ_THumanReadableStream;

class ZQ_IHumanReadable : public virtual ZQ_IInterface
{
    ZQ_DECLARE_INTERFACE(ZQ_IHumanReadable)
public:
    // What stands between the braces.
    virtual void WriteBody(ZQ_THumanReadableStream& stream) const = 0;
    // True when it consumed the closing brace itself.
    virtual bool ReadBody(ZQ_THumanReadableStream& stream) = 0;
    virtual bool IsMultiLine() const { return true; }
    // The class name, then the body between braces (over several lines when
    // IsMultiLine).
    virtual void WriteTo(ZQ_THumanReadableStream& stream) const;
    // Reads what WriteTo writes; a class name other than the object's own or
    // a missing brace is a syntax error.
    virtual void ReadFrom(ZQ_THumanReadableStream& stream);
};
