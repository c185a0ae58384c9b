#include "TestPacking.h"

#include "ZQTypes/zq_tclassinfo.h"

#include <cstdio>
#include <cstdlib>
#include <string>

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

namespace {

std::string HexText(const std::vector<uint8_t>& bytes)
{
    std::string text;
    char two[4];
    for (uint8_t b : bytes) {
        std::snprintf(two, sizeof two, "%02X", unsigned(b));
        text += text.empty() ? "" : " ";
        text += two;
    }
    return text;
}

} // namespace

void PackInAFreshProcess(const std::function<std::vector<uint8_t>()>& pack, const std::vector<uint8_t>& expected)
{
    if (ZQ_TClassInfo::IsRegistryInitialized()) {
        std::fprintf(stderr, "module initialisation already ran in this process\n");
        std::_Exit(2);
    }
    const std::vector<uint8_t> packed = pack();
    if (ZQ_TClassInfo::IsRegistryInitialized()) {
        std::fprintf(stderr, "packing ran module initialisation\n");
        std::_Exit(2);
    }
    if (packed != expected) {
        std::fprintf(stderr, "packed   %s\nexpected %s\n", HexText(packed).c_str(), HexText(expected).c_str());
        std::_Exit(1);
    }
    std::_Exit(0);
}
