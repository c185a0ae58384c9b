// A data stream over its own memory, for tests: packs into a byte vector
// and reads a given byte vector back.
#pragma once

#include "ZQTypes/zq_tdatastream.h"
#include "ZQTypes/zq_tmemorystream.h"

#include <cstdint>
#include <vector>

class TestPacking : public ZQ_TDataStream
{
public:
    explicit TestPacking(const std::vector<uint8_t>& bytes = {});

    std::vector<uint8_t> Bytes() const;
    uint32_t Position() { return m_memory.Tell(); }

private:
    ZQ_TMemoryStream m_memory;
};

// "41 07 00" -> bytes.
std::vector<uint8_t> Hex(const char* text);
