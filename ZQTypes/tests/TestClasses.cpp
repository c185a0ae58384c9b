#include "TestClasses.h"

#include "ZQTypes/zq_ipacking.h"
#include "ZQTypes/zq_iunpacking.h"
#include "ZQTypes/zq_tclassinfo.h"

#include <cstring>

int TestNotPackable::constructed = 0;

namespace {
ZQ_TObject* MakePoint() { return new TestPoint(); }
ZQ_TObject* MakePoint3() { return new TestPoint3(); }
ZQ_TObject* MakeNotPackable() { return new TestNotPackable(); }
} // namespace

ZQ_TClassInfo* TestPoint::ClassInfo()
{
    return ZQ_TClassInfo::Declare(false, "TestPoint", sizeof(TestPoint), ZQ_TObject::ClassInfo(), &MakePoint, nullptr,
                                  {ZQ_IPackable::ClassInfo()});
}

void* TestPoint::FindClass(const char* name)
{
    if (!name)
        return ClassInfo();
    if (std::strcmp(name, "TestPoint") == 0)
        return this;
    if (void* p = ZQ_TObject::FindClass(name))
        return p;
    return ZQ_IPackable::FindClass(name);
}

void TestPoint::Pack(ZQ_IPacking& packing) const { packing.Pack(x).Pack(y); }

void TestPoint::Unpack(ZQ_IUnpacking& unpacking) { unpacking.Unpack(x).Unpack(y); }

bool TestPoint::Equals(const ZQ_IPackable& other) const
{
    const auto* p = static_cast<const TestPoint*>(other.Cast("TestPoint"));
    return p && p->x == x && p->y == y;
}

ZQ_TClassInfo* TestPoint3::ClassInfo()
{
    return ZQ_TClassInfo::Declare(false, "TestPoint3", sizeof(TestPoint3), TestPoint::ClassInfo(), &MakePoint3, nullptr,
                                  {});
}

void* TestPoint3::FindClass(const char* name)
{
    if (!name)
        return ClassInfo();
    if (std::strcmp(name, "TestPoint3") == 0)
        return this;
    return TestPoint::FindClass(name);
}

void TestPoint3::Pack(ZQ_IPacking& packing) const
{
    packing.BeginClass("TestPoint");
    TestPoint::Pack(packing);
    packing.EndClass("TestPoint");
    packing.Pack(z);
}

void TestPoint3::Unpack(ZQ_IUnpacking& unpacking)
{
    unpacking.UnpackBeginClass("TestPoint");
    TestPoint::Unpack(unpacking);
    unpacking.UnpackEndClass("TestPoint");
    unpacking.Unpack(z);
}

ZQ_TClassInfo* TestNotPackable::ClassInfo()
{
    return ZQ_TClassInfo::Declare(false, "TestNotPackable", sizeof(TestNotPackable), ZQ_TObject::ClassInfo(),
                                  &MakeNotPackable, nullptr, {});
}

void* TestNotPackable::FindClass(const char* name)
{
    if (!name)
        return ClassInfo();
    if (std::strcmp(name, "TestNotPackable") == 0)
        return this;
    return ZQ_TObject::FindClass(name);
}
