// One entry of an exception's stack trace: function, source file (or the
// module's name) and line.
#pragma once

#include "ZQTypes/zq_classdecl.h"
#include "ZQTypes/zq_ipackable.h"
#include "ZQTypes/zq_iprintable.h"
#include "ZQTypes/zq_tobject.h"
#include "ZQTypes/zq_tstring.h"

#include <cstdint>

class ZQ_TStackEntry : public ZQ_TObject, public virtual ZQ_IPackable, public virtual ZQ_IPrintable
{
    ZQ_DECLARE_CLASS(ZQ_TStackEntry)
public:
    ZQ_TStackEntry() = default;
    ZQ_TStackEntry(const ZQ_TStackEntry& other);
    // A null text gives the empty string.
    ZQ_TStackEntry(const char* function, const char* file, int32_t line);
    ZQ_TStackEntry(const ZQ_TString& function, const ZQ_TString& file, int32_t line);

    ZQ_TStackEntry& operator=(const ZQ_TStackEntry& other);
    const ZQ_TString& GetFunction() const { return m_function; }
    const ZQ_TString& GetFile() const { return m_file; }
    int32_t GetLine() const { return m_line; }
    bool operator==(const ZQ_TStackEntry& other) const;
    bool operator!=(const ZQ_TStackEntry& other) const { return !(*this == other); }

    void Pack(ZQ_IPacking& packing) const override;
    void Unpack(ZQ_IUnpacking& unpacking) override;
    ZQ_IPackable* Clone() const override { return new ZQ_TStackEntry(*this); }
    bool Equals(const ZQ_IPackable& other) const override;
    // The function or "<unnamed>", " in " and the file, " at line " and the line.
    std::ostream& Print(std::ostream& stream) const override;

private:
    ZQ_TString m_function;
    ZQ_TString m_file;
    int32_t m_line = 0;
};
