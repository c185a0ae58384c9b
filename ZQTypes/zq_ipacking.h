// Sink of typed packed values. Every operation returns the packing stream so
// that calls chain; the byte form belongs to the data stream.
#pragma once

#include "ZQTypes/zq_classdecl.h"
#include "ZQTypes/zq_iinterface.h"

#include <cstdint>

class ZQ_IPackable;

class ZQ_IPacking : public virtual ZQ_IInterface
{
    ZQ_DECLARE_INTERFACE(ZQ_IPacking)
public:
    // The object with its class index or name, its fields and, after a name,
    // the end byte.
    virtual ZQ_IPacking& Pack(const ZQ_IPackable& object) = 0;
    virtual ZQ_IPacking& Pack(double value) = 0;
    virtual ZQ_IPacking& Pack(float value) = 0;
    virtual ZQ_IPacking& Pack(char value) = 0;
    virtual ZQ_IPacking& Pack(bool value) = 0;
    virtual ZQ_IPacking& Pack(uint64_t value) = 0;
    virtual ZQ_IPacking& Pack(uint32_t value) = 0;
    virtual ZQ_IPacking& Pack(uint16_t value) = 0;
    virtual ZQ_IPacking& Pack(uint8_t value) = 0;
    virtual ZQ_IPacking& Pack(int64_t value) = 0;
    virtual ZQ_IPacking& Pack(int32_t value) = 0;
    virtual ZQ_IPacking& Pack(int16_t value) = 0;
    virtual ZQ_IPacking& Pack(int8_t value) = 0;
    // Tag, length and the bytes.
    virtual ZQ_IPacking& PackBytes(const void* data, uint32_t length) = 0;
    // The bytes alone.
    virtual ZQ_IPacking& WriteBytes(const void* data, uint32_t length) = 0;
    // Start of a section holding a base class's part.
    virtual ZQ_IPacking& BeginClass(const char* className) = 0;
    // End of that section; the name is not written.
    virtual ZQ_IPacking& EndClass(const char* className) = 0;
};
