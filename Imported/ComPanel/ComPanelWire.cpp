// Frame encoding and blocking frame I/O shared by the client library and the
// simulated proof server.
#include "Imported/ComPanel/ComPanelWire.h"

#include <cerrno>
#include <cstring>
#include <sys/socket.h>
#include <unistd.h>

namespace companel {

namespace {
void putLe(std::vector<uint8_t>& b, uint64_t v, int n)
{
    for (int i = 0; i < n; ++i)
        b.push_back(static_cast<uint8_t>(v >> (8 * i)));
}
} // namespace

WireWriter& WireWriter::u8(uint8_t v) { buf_.push_back(v); return *this; }
WireWriter& WireWriter::i32(int32_t v) { putLe(buf_, static_cast<uint32_t>(v), 4); return *this; }
WireWriter& WireWriter::u32(uint32_t v) { putLe(buf_, v, 4); return *this; }

WireWriter& WireWriter::f64(double v)
{
    uint64_t bits;
    std::memcpy(&bits, &v, sizeof bits);
    putLe(buf_, bits, 8);
    return *this;
}

WireWriter& WireWriter::str(std::string_view s) { return bytes(s.data(), static_cast<uint32_t>(s.size())); }

WireWriter& WireWriter::bytes(const void* data, uint32_t size)
{
    if (size > kMaxFieldBytes)
        throw WireError("field too long for the wire");
    u32(size);
    const auto* p = static_cast<const uint8_t*>(data);
    buf_.insert(buf_.end(), p, p + size);
    return *this;
}

void WireReader::need(size_t n) const
{
    if (static_cast<size_t>(end_ - p_) < n)
        throw WireError("truncated frame");
}

uint8_t WireReader::u8() { need(1); return *p_++; }

uint32_t WireReader::u32()
{
    need(4);
    uint32_t v = uint32_t(p_[0]) | uint32_t(p_[1]) << 8 | uint32_t(p_[2]) << 16 | uint32_t(p_[3]) << 24;
    p_ += 4;
    return v;
}

int32_t WireReader::i32() { return static_cast<int32_t>(u32()); }

double WireReader::f64()
{
    need(8);
    uint64_t bits = 0;
    for (int i = 0; i < 8; ++i)
        bits |= uint64_t(p_[i]) << (8 * i);
    p_ += 8;
    double v;
    std::memcpy(&v, &bits, sizeof v);
    return v;
}

std::string WireReader::str()
{
    uint32_t n = u32();
    if (n > kMaxFieldBytes)
        throw WireError("field too long in frame");
    need(n);
    std::string s(reinterpret_cast<const char*>(p_), n);
    p_ += n;
    return s;
}

std::vector<uint8_t> WireReader::bytes()
{
    uint32_t n = u32();
    if (n > kMaxFieldBytes)
        throw WireError("field too long in frame");
    need(n);
    std::vector<uint8_t> v(p_, p_ + n);
    p_ += n;
    return v;
}

uint32_t WireReader::count(uint32_t minItemBytes)
{
    uint32_t n = u32();
    if (minItemBytes == 0)
        minItemBytes = 1;
    if (n > left() / minItemBytes)
        throw WireError("item count exceeds frame");
    return n;
}

namespace {
void writeAll(int fd, const uint8_t* p, size_t n)
{
    while (n > 0) {
        ssize_t w = ::send(fd, p, n, MSG_NOSIGNAL);
        if (w < 0) {
            if (errno == EINTR)
                continue;
            throw WireError(std::string("send failed: ") + std::strerror(errno));
        }
        p += w;
        n -= static_cast<size_t>(w);
    }
}

// Reads exactly n bytes; returns false when the peer closed before the first byte.
bool readAll(int fd, uint8_t* p, size_t n, bool allowCleanEof)
{
    size_t got = 0;
    while (got < n) {
        ssize_t r = ::recv(fd, p + got, n - got, 0);
        if (r == 0) {
            if (got == 0 && allowCleanEof)
                return false;
            throw WireError("connection closed inside a frame");
        }
        if (r < 0) {
            if (errno == EINTR)
                continue;
            throw WireError(std::string("receive failed: ") + std::strerror(errno));
        }
        got += static_cast<size_t>(r);
    }
    return true;
}
} // namespace

void sendFrame(int fd, const std::vector<uint8_t>& payload)
{
    if (payload.size() > kMaxFrameBytes)
        throw WireError("frame too large to send");
    uint8_t head[4];
    uint32_t n = static_cast<uint32_t>(payload.size());
    for (int i = 0; i < 4; ++i)
        head[i] = static_cast<uint8_t>(n >> (8 * i));
    // One buffer, one send sequence: callers serialise writers per socket.
    std::vector<uint8_t> all;
    all.reserve(4 + payload.size());
    all.insert(all.end(), head, head + 4);
    all.insert(all.end(), payload.begin(), payload.end());
    writeAll(fd, all.data(), all.size());
}

bool recvFrame(int fd, std::vector<uint8_t>& payload)
{
    uint8_t head[4];
    if (!readAll(fd, head, 4, true))
        return false;
    uint32_t n = uint32_t(head[0]) | uint32_t(head[1]) << 8 | uint32_t(head[2]) << 16 | uint32_t(head[3]) << 24;
    if (n > kMaxFrameBytes)
        throw WireError("frame length over the limit");
    payload.resize(n);
    if (n > 0)
        readAll(fd, payload.data(), n, false);
    return true;
}

} // namespace companel
