// A packing and unpacking stream for tests: writes the tagged big-endian
// byte form (one tag byte, then the value; objects by packed-class index or
// by name with an end byte) into a byte vector and reads it back.
#pragma once

#include "ZQTypes/zq_classdecl.h"
#include "ZQTypes/zq_ipacking.h"
#include "ZQTypes/zq_iunpacking.h"
#include "ZQTypes/zq_tobject.h"

#include <cstdint>
#include <stdexcept>
#include <string>
#include <vector>

class TestPacking : public ZQ_TObject, public virtual ZQ_IPacking, public virtual ZQ_IUnpacking
{
    ZQ_DECLARE_CLASS(TestPacking)
public:
    explicit TestPacking(std::vector<uint8_t> bytes = {}) : m_bytes(std::move(bytes)) {}

    const std::vector<uint8_t>& Bytes() const { return m_bytes; }
    size_t Position() const { return m_read; }

    ZQ_IPacking& Pack(const ZQ_IPackable& object) override;
    ZQ_IPacking& Pack(double value) override;
    ZQ_IPacking& Pack(float value) override;
    ZQ_IPacking& Pack(char value) override { return Tagged(10, uint8_t(value), 1); }
    ZQ_IPacking& Pack(bool value) override { return Tagged(9, value ? 1 : 0, 1); }
    ZQ_IPacking& Pack(uint64_t value) override { return Tagged(8, value, 8); }
    ZQ_IPacking& Pack(uint32_t value) override { return Tagged(7, value, 4); }
    ZQ_IPacking& Pack(uint16_t value) override { return Tagged(6, value, 2); }
    ZQ_IPacking& Pack(uint8_t value) override { return Tagged(5, value, 1); }
    ZQ_IPacking& Pack(int64_t value) override { return Tagged(4, uint64_t(value), 8); }
    ZQ_IPacking& Pack(int32_t value) override { return Tagged(3, uint32_t(value), 4); }
    ZQ_IPacking& Pack(int16_t value) override { return Tagged(2, uint16_t(value), 2); }
    ZQ_IPacking& Pack(int8_t value) override { return Tagged(1, uint8_t(value), 1); }
    ZQ_IPacking& PackBytes(const void* data, uint32_t length) override;
    ZQ_IPacking& WriteBytes(const void* data, uint32_t length) override;
    ZQ_IPacking& BeginClass(const char* className) override;
    ZQ_IPacking& EndClass(const char* className) override;

    using ZQ_IUnpacking::UnpackBytes;
    using ZQ_IUnpacking::UnpackObject;
    ZQ_IUnpacking& Unpack(ZQ_IPackable& object) override;
    ZQ_IUnpacking& Unpack(double& value) override;
    ZQ_IUnpacking& Unpack(float& value) override;
    ZQ_IUnpacking& Unpack(char& value) override { value = char(Expect(10, 1)); return *this; }
    ZQ_IUnpacking& Unpack(bool& value) override { value = Expect(9, 1) != 0; return *this; }
    ZQ_IUnpacking& Unpack(uint64_t& value) override { value = Expect(8, 8); return *this; }
    ZQ_IUnpacking& Unpack(uint32_t& value) override { value = uint32_t(Expect(7, 4)); return *this; }
    ZQ_IUnpacking& Unpack(uint16_t& value) override { value = uint16_t(Expect(6, 2)); return *this; }
    ZQ_IUnpacking& Unpack(uint8_t& value) override { value = uint8_t(Expect(5, 1)); return *this; }
    ZQ_IUnpacking& Unpack(int64_t& value) override { value = int64_t(Expect(4, 8)); return *this; }
    ZQ_IUnpacking& Unpack(int32_t& value) override { value = int32_t(Expect(3, 4)); return *this; }
    ZQ_IUnpacking& Unpack(int16_t& value) override { value = int16_t(Expect(2, 2)); return *this; }
    ZQ_IUnpacking& Unpack(int8_t& value) override { value = int8_t(Expect(1, 1)); return *this; }
    uint32_t UnpackBytes(void* buffer, uint32_t minimum, uint32_t maximum) override;
    ZQ_IUnpacking& ReadBytes(void* buffer, uint32_t length) override;
    ZQ_IUnpacking& UnpackBeginClass(const char* className) override;
    ZQ_IUnpacking& UnpackEndClass(const char* className) override;
    ZQ_IUnpacking& SkipValue() override { throw std::logic_error("not used by these tests"); }
    uint8_t PeekTag() override;
    ZQ_IPackable* UnpackObject(bool keepUnregistered) override;

private:
    TestPacking& Tagged(uint8_t tag, uint64_t value, int width);
    uint64_t Expect(uint8_t tag, int width);
    uint64_t Raw(int width);
    uint8_t Byte();
    std::string Name();

    std::vector<uint8_t> m_bytes;
    size_t m_read = 0;
};

// "41 07 00" -> bytes.
std::vector<uint8_t> Hex(const char* text);
