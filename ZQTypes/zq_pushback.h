// Bytes handed back to a stream, to be read again before those of the
// stream it is bound to; the data and text streams keep one each.
#pragma once

#include <cstdint>
#include <vector>

class ZQ_PushBack
{
public:
    bool Empty() const { return m_bytes.empty(); }
    uint32_t Size() const { return uint32_t(m_bytes.size()); }
    void Clear() { m_bytes.clear(); }
    void Push(uint8_t byte) { m_bytes.push_back(byte); }
    uint8_t Top() const { return m_bytes.back(); }
    uint8_t Pop()
    {
        const uint8_t b = m_bytes.back();
        m_bytes.pop_back();
        return b;
    }
    // Moves up to max bytes into out, the next one first; gives the count.
    uint32_t Take(void* out, uint32_t max)
    {
        auto* p = static_cast<uint8_t*>(out);
        uint32_t taken = 0;
        while (taken < max && !m_bytes.empty())
            p[taken++] = Pop();
        return taken;
    }

private:
    std::vector<uint8_t> m_bytes; // the next byte to read at the back
};
