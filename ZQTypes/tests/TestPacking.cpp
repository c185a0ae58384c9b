#include "TestPacking.h"

TestPacking::TestPacking(const std::vector<uint8_t>& bytes)
{
    if (!bytes.empty()) {
        m_memory.Write(bytes.data(), uint32_t(bytes.size()));
        m_memory.Seek(0);
    }
    SetStream(&m_memory);
}

std::vector<uint8_t> TestPacking::Bytes() const
{
    return std::vector<uint8_t>(m_memory.GetData(), m_memory.GetData() + m_memory.GetSize());
}

std::vector<uint8_t> Hex(const char* text)
{
    std::vector<uint8_t> out;
    unsigned value = 0;
    int digits = 0;
    for (const char* p = text; *p; ++p) {
        const char c = *p;
        int d = -1;
        if (c >= '0' && c <= '9')
            d = c - '0';
        else if (c >= 'a' && c <= 'f')
            d = c - 'a' + 10;
        else if (c >= 'A' && c <= 'F')
            d = c - 'A' + 10;
        if (d < 0)
            continue;
        value = value * 16 + unsigned(d);
        if (++digits == 2) {
            out.push_back(uint8_t(value));
            value = 0;
            digits = 0;
        }
    }
    return out;
}
