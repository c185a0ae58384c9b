// A data stream over its own memory, for tests: packs into a byte vector
// and reads a given byte vector back.
#pragma once

#include "ZQTypes/zq_tdatastream.h"
#include "ZQTypes/zq_tmemorystream.h"

#include <cstdint>
#include <functional>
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

// For a death test's child, which gtest starts afresh as its own process
// ("threadsafe" style), so that no other test has run module initialisation
// in it: exits 0 when the registry is still empty and pack gives expected,
// else writes what differs and exits 1 (other bytes) or 2 (initialised).
[[noreturn]] void PackInAFreshProcess(const std::function<std::vector<uint8_t>()>& pack,
                                      const std::vector<uint8_t>& expected);
