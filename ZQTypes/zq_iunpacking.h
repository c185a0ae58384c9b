// Source of typed packed values, the counterpart of ZQ_IPacking. Unless
// stated, every operation returns the unpacking stream.
#pragma once

#include "ZQTypes/zq_classdecl.h"
#include "ZQTypes/zq_iinterface.h"

#include <cstdint>

class ZQ_IPackable;

class ZQ_IUnpacking : public virtual ZQ_IInterface
{
    ZQ_DECLARE_INTERFACE(ZQ_IUnpacking)
public:
    // A packed object into an existing instance.
    virtual ZQ_IUnpacking& Unpack(ZQ_IPackable& object) = 0;
    virtual ZQ_IUnpacking& Unpack(double& value) = 0;
    virtual ZQ_IUnpacking& Unpack(float& value) = 0;
    virtual ZQ_IUnpacking& Unpack(char& value) = 0;
    virtual ZQ_IUnpacking& Unpack(bool& value) = 0;
    virtual ZQ_IUnpacking& Unpack(uint64_t& value) = 0;
    virtual ZQ_IUnpacking& Unpack(uint32_t& value) = 0;
    virtual ZQ_IUnpacking& Unpack(uint16_t& value) = 0;
    virtual ZQ_IUnpacking& Unpack(uint8_t& value) = 0;
    virtual ZQ_IUnpacking& Unpack(int64_t& value) = 0;
    virtual ZQ_IUnpacking& Unpack(int32_t& value) = 0;
    virtual ZQ_IUnpacking& Unpack(int16_t& value) = 0;
    virtual ZQ_IUnpacking& Unpack(int8_t& value) = 0;
    // Tagged bytes whose length lies in [minimum, maximum]; gives the length.
    virtual uint32_t UnpackBytes(void* buffer, uint32_t minimum, uint32_t maximum) = 0;
    // Tagged bytes of exactly the length.
    virtual ZQ_IUnpacking& UnpackBytes(void* buffer, uint32_t length);
    // Raw bytes without tag.
    virtual ZQ_IUnpacking& ReadBytes(void* buffer, uint32_t length) = 0;
    // A section start naming exactly className. (Named apart from the
    // packing side's BeginClass/EndClass so that one stream can be both.)
    virtual ZQ_IUnpacking& UnpackBeginClass(const char* className) = 0;
    // The section's end byte.
    virtual ZQ_IUnpacking& UnpackEndClass(const char* className) = 0;
    virtual ZQ_IUnpacking& SkipValue() = 0;
    virtual uint8_t PeekTag() = 0;
    // The next packed object, made from its class index or name; the caller
    // owns it.
    virtual ZQ_IPackable* UnpackObject(bool keepUnregistered) = 0;
    virtual ZQ_IPackable* UnpackObject();
};
