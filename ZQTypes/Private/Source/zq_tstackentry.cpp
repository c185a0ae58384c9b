// The stack-trace entry.
#include "ZQTypes/zq_tstackentry.h"

#include "ZQTypes/zq_ipacking.h"
#include "ZQTypes/zq_iunpacking.h"

#include <cstring>
#include <ostream>

namespace {
ZQ_TObject* CreateStackEntry() { return new ZQ_TStackEntry(); }
} // namespace

ZQ_TClassInfo* ZQ_TStackEntry::ClassInfo()
{
    return ZQ_TClassInfo::Declare(false, "ZQ_TStackEntry", sizeof(ZQ_TStackEntry), ZQ_TObject::ClassInfo(),
                                  &CreateStackEntry, nullptr, {ZQ_IPackable::ClassInfo(), ZQ_IPrintable::ClassInfo()});
}

void* ZQ_TStackEntry::FindClass(const char* name)
{
    if (!name)
        return ClassInfo();
    if (std::strcmp(name, "ZQ_TStackEntry") == 0)
        return this;
    if (void* p = ZQ_TObject::FindClass(name))
        return p;
    if (void* p = ZQ_IPackable::FindClass(name))
        return p;
    return ZQ_IPrintable::FindClass(name);
}

ZQ_TStackEntry::ZQ_TStackEntry(const ZQ_TStackEntry& other)
    : ZQ_IInterface(other), ZQ_IPackable(other), ZQ_IPrintable(other), ZQ_TObject(other), m_function(other.m_function),
      m_file(other.m_file), m_line(other.m_line)
{}

ZQ_TStackEntry::ZQ_TStackEntry(const char* function, const char* file, int32_t line)
    : m_function(function), m_file(file), m_line(line)
{}

ZQ_TStackEntry::ZQ_TStackEntry(const ZQ_TString& function, const ZQ_TString& file, int32_t line)
    : m_function(function), m_file(file), m_line(line)
{}

ZQ_TStackEntry& ZQ_TStackEntry::operator=(const ZQ_TStackEntry& other)
{
    m_function = other.m_function;
    m_file = other.m_file;
    m_line = other.m_line;
    return *this;
}

bool ZQ_TStackEntry::operator==(const ZQ_TStackEntry& other) const
{
    return m_line == other.m_line && m_function == other.m_function && m_file == other.m_file;
}

void ZQ_TStackEntry::Pack(ZQ_IPacking& packing) const { packing.Pack(m_function).Pack(m_file).Pack(uint32_t(m_line)); }

void ZQ_TStackEntry::Unpack(ZQ_IUnpacking& unpacking)
{
    uint32_t line = 0;
    unpacking.Unpack(m_function).Unpack(m_file).Unpack(line);
    m_line = int32_t(line);
}

bool ZQ_TStackEntry::Equals(const ZQ_IPackable& other) const
{
    const auto* e = static_cast<const ZQ_TStackEntry*>(other.Cast("ZQ_TStackEntry"));
    return e && *this == *e;
}

std::ostream& ZQ_TStackEntry::Print(std::ostream& stream) const
{
    stream << (m_function.IsEmpty() ? "<unnamed>" : m_function.ToUTF8());
    if (!m_file.IsEmpty())
        stream << " in " << m_file.ToUTF8();
    if (m_line != 0)
        stream << " at line " << uint32_t(m_line);
    return stream;
}
