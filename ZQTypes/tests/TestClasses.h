// Small packable classes for stream tests: a point, a derived point that
// packs its base as a class section, and a class whose constructor must not
// run for input.
#pragma once

#include "ZQTypes/zq_classdecl.h"
#include "ZQTypes/zq_ipackable.h"
#include "ZQTypes/zq_tobject.h"

#include <cstdint>

class TestPoint : public ZQ_TObject, public virtual ZQ_IPackable
{
    ZQ_DECLARE_CLASS(TestPoint)
public:
    TestPoint(int32_t x = 0, int32_t y = 0) : x(x), y(y) {}
    void Pack(ZQ_IPacking& packing) const override;
    void Unpack(ZQ_IUnpacking& unpacking) override;
    ZQ_IPackable* Clone() const override { return new TestPoint(*this); }
    bool Equals(const ZQ_IPackable& other) const override;
    int32_t x, y;
};

class TestPoint3 : public TestPoint
{
    ZQ_DECLARE_CLASS(TestPoint3)
public:
    TestPoint3(int32_t x = 0, int32_t y = 0, int32_t z = 0) : TestPoint(x, y), z(z) {}
    void Pack(ZQ_IPacking& packing) const override;
    void Unpack(ZQ_IUnpacking& unpacking) override;
    ZQ_IPackable* Clone() const override { return new TestPoint3(*this); }
    int32_t z;
};

// Registered with a factory but not packable.
class TestNotPackable : public ZQ_TObject
{
    ZQ_DECLARE_CLASS(TestNotPackable)
public:
    TestNotPackable() { ++constructed; }
    static int constructed;
};
