// Bodies of the root interface shared by every object, and its checked casts.
#include "ZQTypes/zq_iinterface.h"

#include "ZQTypes/zq_exceptions.h"
#include "ZQTypes/zq_tclassinfo.h"
#include "ZQTypes/zq_tstring.h"

#include <cstring>

namespace {
const char* const kSource = "ZQTypes/Private/Source/zq_iinterface";
}

ZQ_TClassInfo* ZQ_IInterface::ClassInfo()
{
    return ZQ_TClassInfo::Declare(true, "ZQ_IInterface", 0, nullptr, nullptr, nullptr, {});
}

void* ZQ_IInterface::Self() { return dynamic_cast<void*>(this); }

void* ZQ_IInterface::FindClass(const char* name)
{
    if (!name)
        return ClassInfo();
    if (std::strcmp(name, "ZQ_IInterface") == 0)
        return this;
    return nullptr;
}

ZQ_TClassInfo* ZQ_IInterface::GetClassInfo() { return static_cast<ZQ_TClassInfo*>(FindClass(nullptr)); }

const char* ZQ_IInterface::GetClassName() { return GetClassInfo()->GetName(); }

bool ZQ_IInterface::IsA(const char* name) { return GetClassInfo()->IsA(name); }

bool ZQ_IInterface::Implements(const char* name) { return GetClassInfo()->Implements(name); }

void* ZQ_IInterface::Cast(const char* name) { return name ? FindClass(name) : nullptr; }

const void* ZQ_IInterface::Cast(const char* name) const { return const_cast<ZQ_IInterface*>(this)->Cast(name); }

ZQ_TClassInfo* ZQ_IInterface::GetClassInfo() const { return const_cast<ZQ_IInterface*>(this)->GetClassInfo(); }

const char* ZQ_IInterface::GetClassName() const { return const_cast<ZQ_IInterface*>(this)->GetClassName(); }

bool ZQ_IInterface::IsA(const char* name) const { return const_cast<ZQ_IInterface*>(this)->IsA(name); }

bool ZQ_IInterface::Implements(const char* name) const { return const_cast<ZQ_IInterface*>(this)->Implements(name); }

void* ZQ_IInterface::CheckedCast(const char* name, const char* file, int line)
{
    if (void* p = Cast(name))
        return p;
    zq_raise<ZQ_EIllegalCast>(
        file, line, ZQ_TString::Format("Illegal cast from \"%s\" to \"%s\"", GetClassName(), name ? name : "(null)"));
}

const void* ZQ_IInterface::CheckedCast(const char* name, const char* file, int line) const
{
    return const_cast<ZQ_IInterface*>(this)->CheckedCast(name, file, line);
}

void* ZQ_IInterface::CheckedCast(const char* name) { return CheckedCast(name, kSource, 19); }

const void* ZQ_IInterface::CheckedCast(const char* name) const
{
    return const_cast<ZQ_IInterface*>(this)->CheckedCast(name, kSource, 31);
}
