// An owned, growable run of raw bytes. Capacity grows in steps of 1024 bytes
// and never shrinks; every growth happens before size and capacity change,
// so a failed growth leaves the block as it was.
#pragma once

#include "ZQTypes/zq_classdecl.h"
#include "ZQTypes/zq_ihumanreadable.h"
#include "ZQTypes/zq_ipackable.h"
#include "ZQTypes/zq_tobject.h"

#include <cstdint>

class ZQ_TDataBlock : public ZQ_TObject, public virtual ZQ_IPackable, public virtual ZQ_IHumanReadable
{
    ZQ_DECLARE_CLASS(ZQ_TDataBlock)
public:
    static constexpr uint32_t Granule = 1024;

    ZQ_TDataBlock();
    // size bytes of undefined content.
    explicit ZQ_TDataBlock(unsigned size);
    ZQ_TDataBlock(const ZQ_TDataBlock& other);
    ~ZQ_TDataBlock() override;

    ZQ_TDataBlock& operator=(const ZQ_TDataBlock& other);
    bool operator==(const ZQ_TDataBlock& other) const;
    bool operator!=(const ZQ_TDataBlock& other) const;

    unsigned char* GetData() { return m_data; }
    const unsigned char* GetData() const { return m_data; }
    // Gives up the bytes; the caller frees them with zq_free.
    unsigned char* Release();
    // The byte at the index, growing the block to reach it; bytes between the
    // old size and the index are undefined.
    unsigned char& At(unsigned index);
    ZQ_TDataBlock& Write(unsigned offset, const void* source, unsigned length);
    ZQ_TDataBlock& Append(const void* source, unsigned length);
    ZQ_TDataBlock& Append(char byte);
    unsigned GetSize() const { return m_size; }
    unsigned GetCapacity() const { return m_capacity; }
    // Shortens to at most length bytes; the capacity is kept.
    ZQ_TDataBlock& Truncate(unsigned length);
    // size = length; the bytes are copied when source is not null.
    ZQ_TDataBlock& Set(const void* source, unsigned length);

    // The size, then (when not empty) the bytes as one block. A size the
    // input cannot deliver is refused before anything is allocated; a failed
    // unpack leaves the block empty.
    void Pack(ZQ_IPacking& packing) const override;
    void Unpack(ZQ_IUnpacking& unpacking) override;
    ZQ_IPackable* Clone() const override { return new ZQ_TDataBlock(*this); }
    bool Equals(const ZQ_IPackable& other) const override;
    // Four hexadecimal digits per pair of bytes, eight groups a line.
    void WriteBody(ZQ_THumanReadableStream& stream) const override;
    bool ReadBody(ZQ_THumanReadableStream& stream) override;

private:
    // Grows the storage to at least the given capacity (a multiple of 1024).
    void Grow(uint64_t capacity);

    uint32_t m_size = 0;
    uint32_t m_capacity = 0;
    unsigned char* m_data = nullptr;
};
