// A packable value holding other values in packed form: bytes in the data
// stream's format, kept in memory, filled and read like a data stream.
#pragma once

#include "ZQTypes/zq_classdecl.h"
#include "ZQTypes/zq_ipackable.h"
#include "ZQTypes/zq_ipacking.h"
#include "ZQTypes/zq_iunpacking.h"
#include "ZQTypes/zq_tdatastream.h"
#include "ZQTypes/zq_tmemorystream.h"
#include "ZQTypes/zq_tobject.h"

#include <cstdint>

class ZQ_TPackage : public ZQ_TObject,
                    public virtual ZQ_IPackable,
                    public virtual ZQ_IPacking,
                    public virtual ZQ_IUnpacking
{
    ZQ_DECLARE_CLASS(ZQ_TPackage)
public:
    ZQ_TPackage();
    ZQ_TPackage(const ZQ_TPackage& other);
    // Reads the caller's bytes in place; cannot grow beyond them.
    ZQ_TPackage(void* data, uint32_t length);
    ZQ_TPackage& operator=(const ZQ_TPackage&) = delete;
    ~ZQ_TPackage() override;

    // Clear(), then the one packed value; the position is at its end.
    template <class T>
    ZQ_TPackage& Set(const T& value)
    {
        Clear();
        m_packer.Pack(value);
        return *this;
    }
    ZQ_TPackage& CopyFrom(const ZQ_TPackage& other);
    ZQ_TPackage& Clear();
    uint32_t Seek(uint32_t position) { return m_packer.Seek(position); }
    uint32_t GetSize() const { return m_bytes.GetSize(); }
    uint32_t Tell() { return m_bytes.Tell(); }
    ZQ_TPackage& SetSize(uint32_t size);
    const unsigned char* GetData() const { return m_bytes.GetData(); }
    unsigned char* GetData() { return m_bytes.GetData(); }
    // A copy of the bytes, ready to be read from the start.
    ZQ_TPackage& SetData(const void* data, uint32_t length);
    ZQ_TPackage& Attach(void* data, uint32_t length);
    int8_t GetInt8();
    int16_t GetInt16();
    int32_t GetInt32();
    int64_t GetInt64();
    uint8_t GetUInt8();
    uint16_t GetUInt16();
    uint32_t GetUInt32();
    uint64_t GetUInt64();
    bool GetBool();
    char GetChar();
    float GetFloat();
    double GetDouble();
    // The next object; unregistered classes are kept. The caller owns it.
    ZQ_IPackable* GetObject();

    // ZQ_IPacking and ZQ_IUnpacking: the packer's, at the current position.
    ZQ_IPacking& Pack(const ZQ_IPackable& object) override;
    ZQ_IPacking& Pack(double value) override;
    ZQ_IPacking& Pack(float value) override;
    ZQ_IPacking& Pack(char value) override;
    ZQ_IPacking& Pack(bool value) override;
    ZQ_IPacking& Pack(uint64_t value) override;
    ZQ_IPacking& Pack(uint32_t value) override;
    ZQ_IPacking& Pack(uint16_t value) override;
    ZQ_IPacking& Pack(uint8_t value) override;
    ZQ_IPacking& Pack(int64_t value) override;
    ZQ_IPacking& Pack(int32_t value) override;
    ZQ_IPacking& Pack(int16_t value) override;
    ZQ_IPacking& Pack(int8_t value) override;
    ZQ_IPacking& PackBytes(const void* data, uint32_t length) override;
    ZQ_IPacking& WriteBytes(const void* data, uint32_t length) override;
    ZQ_IPacking& BeginClass(const char* className) override;
    ZQ_IPacking& EndClass(const char* className) override;
    using ZQ_IUnpacking::UnpackBytes;
    using ZQ_IUnpacking::UnpackObject;
    ZQ_IUnpacking& Unpack(ZQ_IPackable& object) override;
    ZQ_IUnpacking& Unpack(double& value) override;
    ZQ_IUnpacking& Unpack(float& value) override;
    ZQ_IUnpacking& Unpack(char& value) override;
    ZQ_IUnpacking& Unpack(bool& value) override;
    ZQ_IUnpacking& Unpack(uint64_t& value) override;
    ZQ_IUnpacking& Unpack(uint32_t& value) override;
    ZQ_IUnpacking& Unpack(uint16_t& value) override;
    ZQ_IUnpacking& Unpack(uint8_t& value) override;
    ZQ_IUnpacking& Unpack(int64_t& value) override;
    ZQ_IUnpacking& Unpack(int32_t& value) override;
    ZQ_IUnpacking& Unpack(int16_t& value) override;
    ZQ_IUnpacking& Unpack(int8_t& value) override;
    uint32_t UnpackBytes(void* buffer, uint32_t minimum, uint32_t maximum) override;
    ZQ_IUnpacking& ReadBytes(void* buffer, uint32_t length) override;
    ZQ_IUnpacking& UnpackBeginClass(const char* className) override;
    ZQ_IUnpacking& UnpackEndClass(const char* className) override;
    ZQ_IUnpacking& SkipValue() override;
    uint8_t PeekTag() override;
    ZQ_IPackable* UnpackObject(bool keepUnregistered) override;

    // ZQ_IPackable: the byte count, then all bytes as one block.
    void Pack(ZQ_IPacking& packing) const override;
    void Unpack(ZQ_IUnpacking& unpacking) override;
    ZQ_IPackable* Clone() const override { return new ZQ_TPackage(*this); }
    bool Equals(const ZQ_IPackable& other) const override;

private:
    ZQ_TMemoryStream m_bytes;
    ZQ_TDataStream m_packer;
};
