// The byte-stream interface. A stream that answers false to a capability
// test leaves that group of operations to the defaults here, which raise
// the group's exception.
#pragma once

#include "ZQTypes/zq_classdecl.h"
#include "ZQTypes/zq_iinterface.h"

#include <cstdint>

class ZQ_IStream : public virtual ZQ_IInterface
{
    ZQ_DECLARE_INTERFACE(ZQ_IStream)
public:
    virtual bool Close() = 0;
    virtual bool Flush() = 0;
    virtual bool IsReadable() { return false; }
    virtual bool IsWritable() { return false; }
    virtual bool IsMarkable() { return false; }
    virtual bool IsSeekable() { return false; }

    // Reading group: ZQ_EStreamIsNotReadable by default.
    virtual uint32_t Available();
    // At least minimum and at most maximum bytes; gives the count read.
    virtual uint32_t Read(void* buffer, uint32_t minimum, uint32_t maximum);
    // Exactly length bytes.
    virtual ZQ_IStream& Read(void* buffer, uint32_t length);
    virtual uint8_t Read();
    virtual bool Skip(uint32_t count);

    // Writing group: ZQ_EStreamIsNotWritable by default.
    virtual ZQ_IStream& Write(const void* data, uint32_t length);
    virtual ZQ_IStream& Write(uint8_t value);

    // Mark group (index taken modulo 256): ZQ_EStreamIsNotMarkable by default.
    virtual ZQ_IStream& Mark(uint32_t index, uint32_t limit);
    virtual ZQ_IStream& Unmark(uint32_t index);
    virtual ZQ_IStream& Reset(uint32_t index);

    // Position group: ZQ_EStreamIsNotSeekable by default.
    virtual uint32_t Tell();
    // Gives the previous position.
    virtual uint32_t Seek(uint32_t position);
};
