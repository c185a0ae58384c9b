// Records and FindClass of the interface catalogue, and the default bodies
// of the packing interfaces.
#include "ZQTypes/zq_ihashable.h"
#include "ZQTypes/zq_ihumanreadable.h"
#include "ZQTypes/zq_iiteration.h"
#include "ZQTypes/zq_ipackable.h"
#include "ZQTypes/zq_ipacking.h"
#include "ZQTypes/zq_iprintable.h"
#include "ZQTypes/zq_irunnable.h"
#include "ZQTypes/zq_iscanable.h"
#include "ZQTypes/zq_istream.h"
#include "ZQTypes/zq_ithrowable.h"
#include "ZQTypes/zq_iunpacking.h"

#include <cstring>
#include <ostream>

// An interface answers its own name with its own part and passes any other
// name to its base interface.
#define ZQ_DEFINE_INTERFACE(I, BASE)                                                                                   \
    ZQ_TClassInfo* I::ClassInfo()                                                                                      \
    {                                                                                                                  \
        static ZQ_TClassInfo* const record =                                                                           \
            ZQ_TClassInfo::Declare(true, #I, 0, nullptr, nullptr, nullptr, {BASE::ClassInfo()});                       \
        return record;                                                                                                 \
    }                                                                                                                  \
    void* I::FindClass(const char* name)                                                                               \
    {                                                                                                                  \
        if (!name)                                                                                                     \
            return ClassInfo();                                                                                        \
        if (std::strcmp(name, #I) == 0)                                                                                \
            return static_cast<I*>(this);                                                                              \
        return BASE::FindClass(name);                                                                                  \
    }

ZQ_DEFINE_INTERFACE(ZQ_IThrowable, ZQ_IInterface)
ZQ_DEFINE_INTERFACE(ZQ_IPackable, ZQ_IInterface)
ZQ_DEFINE_INTERFACE(ZQ_IHashable, ZQ_IPackable)
ZQ_DEFINE_INTERFACE(ZQ_IPrintable, ZQ_IInterface)
ZQ_DEFINE_INTERFACE(ZQ_IScanable, ZQ_IInterface)
ZQ_DEFINE_INTERFACE(ZQ_IHumanReadable, ZQ_IInterface)
ZQ_DEFINE_INTERFACE(ZQ_IRunnable, ZQ_IInterface)
ZQ_DEFINE_INTERFACE(ZQ_IPacking, ZQ_IInterface)
ZQ_DEFINE_INTERFACE(ZQ_IUnpacking, ZQ_IInterface)
ZQ_DEFINE_INTERFACE(ZQ_IStream, ZQ_IInterface)

ZQ_IPacking& ZQ_IPackable::PackInto(ZQ_IPacking& packing) const { return packing.Pack(*this); }

ZQ_TClassInfo* ZQ_IPackable::GetPackingClassInfo() const { return GetClassInfo(); }

const char* ZQ_IPackable::GetPackingClassName() const
{
    ZQ_TClassInfo* record = GetPackingClassInfo();
    return record ? record->GetName() : GetClassName();
}

ZQ_IUnpacking& ZQ_IUnpacking::UnpackBytes(void* buffer, uint32_t length)
{
    UnpackBytes(buffer, length, length);
    return *this;
}

ZQ_IPackable* ZQ_IUnpacking::UnpackObject() { return UnpackObject(true); }

std::ostream& operator<<(std::ostream& stream, const ZQ_IPrintable& object) { return object.Print(stream); }

ZQ_DEFINE_INTERFACE(ZQ_IIteratable, ZQ_IInterface)
ZQ_DEFINE_INTERFACE(ZQ_IIterationInfo, ZQ_IInterface)
