// The root class: its record and its checked casts.
#include "ZQTypes/zq_tobject.h"

#include "ZQTypes/zq_tclassinfo.h"

#include <cstring>

namespace {
const char* const kSource = "ZQTypes/Private/Source/zq_tobject";
}

ZQ_TClassInfo* ZQ_TObject::ClassInfo()
{
    // Records are never removed, so the getters that packing asks on every
    // value keep theirs instead of looking it up again.
    static ZQ_TClassInfo* const record =
        ZQ_TClassInfo::Declare(false, "ZQ_TObject", sizeof(ZQ_TObject), nullptr, nullptr, nullptr, {});
    return record;
}

void* ZQ_TObject::FindClass(const char* name)
{
    if (!name)
        return ClassInfo();
    if (std::strcmp(name, "ZQ_TObject") == 0)
        return this;
    return nullptr;
}

void* ZQ_TObject::CheckedCast(const char* name) { return ZQ_IInterface::CheckedCast(name, kSource, 40); }

const void* ZQ_TObject::CheckedCast(const char* name) const { return ZQ_IInterface::CheckedCast(name, kSource, 52); }
