// Frame encoding and blocking frame I/O shared by the client library and the
// simulated proof server.
#include "Imported/ComPanel/ComPanelWire.h"

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <optional>
#include <poll.h>
#include <cstring>
#include <sys/socket.h>
#include <thread>
#include <unistd.h>

namespace companel {

namespace {
// Appends the low n bytes of v, lowest first, whatever the byte order of the machine: 0x0102 with
// n = 4 becomes 02 01 00 00.
void putLe(std::vector<uint8_t>& b, uint64_t v, int n)
{
    for (int i = 0; i < n; ++i)
        b.push_back(static_cast<uint8_t>(v >> (8 * i)));
}
} // namespace

WireWriter& WireWriter::u8(uint8_t v)
{
    buf_.push_back(v);
    return *this;
}
WireWriter& WireWriter::i32(int32_t v)
{
    // Goes through uint32_t so that a negative number keeps its 32-bit pattern: -1 is sent as FF
    // FF FF FF.
    putLe(buf_, static_cast<uint32_t>(v), 4);
    return *this;
}
WireWriter& WireWriter::u32(uint32_t v)
{
    putLe(buf_, v, 4);
    return *this;
}

WireWriter& WireWriter::f64(double v)
{
    uint64_t bits;
    // Copies the bit pattern, so NaNs, infinities and negative zero arrive as they were sent.
    std::memcpy(&bits, &v, sizeof bits);
    putLe(buf_, bits, 8);
    return *this;
}

WireWriter& WireWriter::str(std::string_view s) { return bytes(s.data(), static_cast<uint32_t>(s.size())); }

// Writes the length and then the bytes: "abc" becomes 03 00 00 00 61 62 63. WireReader refuses
// longer fields by the same limit.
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
    // Compares with the bytes left instead of forming p_ + n, which for a large n would point
    // outside the buffer. Each read calls this before touching p_.
    if (static_cast<size_t>(end_ - p_) < n)
        throw WireError("truncated frame");
}

uint8_t WireReader::u8()
{
    need(1);
    return *p_++;
}

uint32_t WireReader::u32()
{
    need(4);
    // Each byte is widened to uint32_t first; as a plain int, a top byte of 128 or more would be
    // shifted into the sign bit.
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
    // Checked before the string is built, so a length beyond the frame throws without allocating
    // for it.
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

// Reads an item count and checks that so many items can still follow, so a caller may size a
// container by it. With 10 bytes left and items of at least 4, a count of 2 passes and 3 throws.
// Dividing avoids the overflow that multiplying the count could cause.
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
        // send may take part of the data, hence the loop. MSG_NOSIGNAL turns a closed peer into an
        // error here instead of a SIGPIPE that would end the process.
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

using Clock = std::chrono::steady_clock;

// Waits until fd is readable or the deadline passes; false on time-out.
bool waitReadable(int fd, std::optional<Clock::time_point> deadline)
{
    // The time left is worked out anew each round, so interruptions do not extend the wait. One
    // poll lasts at most 60 s, which keeps the value within int: a 90 s wait takes two rounds.
    // Without a deadline poll waits indefinitely.
    for (;;) {
        int timeout = -1;
        if (deadline) {
            auto left = std::chrono::duration_cast<std::chrono::milliseconds>(*deadline - Clock::now()).count();
            if (left <= 0)
                return false;
            timeout = static_cast<int>(std::min<long long>(left, 60000));
        }
        pollfd p{fd, POLLIN, 0};
        int r = ::poll(&p, 1, timeout);
        // Hang-ups and socket errors count as readable too; the recv that follows reports them.
        if (r > 0)
            return true;
        if (r < 0 && errno != EINTR)
            throw WireError(std::string("poll failed: ") + std::strerror(errno));
    }
}

// Reads up to n bytes once the socket is readable; 0 means the peer closed.
size_t readSome(int fd, uint8_t* p, size_t n, std::optional<Clock::time_point> deadline, const char* overdue)
{
    for (;;) {
        // Without a deadline the wait happens in recv itself. The caller supplies the time-out
        // text, since it knows which limit was running.
        if (deadline && !waitReadable(fd, deadline))
            throw WireError(overdue);
        ssize_t r = ::recv(fd, p, n, 0);
        if (r >= 0)
            return static_cast<size_t>(r);
        if (errno != EINTR && errno != EAGAIN && errno != EWOULDBLOCK)
            throw WireError(std::string("receive failed: ") + std::strerror(errno));
    }
}

std::optional<Clock::time_point> deadlineIn(int ms)
{
    // A negative time means no limit, while 0 is a deadline that has already passed.
    if (ms < 0)
        return std::nullopt;
    return Clock::now() + std::chrono::milliseconds(ms);
}

// Bytes a frame's buffer grows by at most per step.
constexpr size_t kGrowStep = 64 * 1024;
} // namespace

void sendFrame(int fd, const std::vector<uint8_t>& payload)
{
    // Tested before the narrowing below. The length sent counts the payload without its own 4
    // bytes.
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

// Polls without sleeping for up to kBurstWait, trading processor time for a faster answer. A poll
// error also returns true, so that the read that follows meets it.
bool awaitReadableBriefly(int fd)
{
    const auto until = Clock::now() + kBurstWait;
    for (;;) {
        pollfd p{fd, POLLIN, 0};
        if (::poll(&p, 1, 0) != 0)
            return true;
        if (Clock::now() >= until)
            return false;
        std::this_thread::yield();
    }
}

bool recvFrame(int fd, std::vector<uint8_t>& payload) { return recvFrame(fd, payload, FrameLimits{}); }

// Receives one frame into payload. False means the peer closed between frames; a close inside one
// throws. A length of 0 is a valid frame and leaves payload empty.
bool recvFrame(int fd, std::vector<uint8_t>& payload, const FrameLimits& limits)
{
    payload.clear();
    uint8_t head[4];
    size_t got = 0;
    auto idle = deadlineIn(limits.idleMs);
    std::optional<Clock::time_point> frame;
    while (got < 4) {
        size_t r = readSome(fd, head + got, 4 - got, got == 0 ? idle : frame,
                            got == 0 ? "no request within the idle time" : "frame not complete in time");
        if (r == 0) {
            if (got == 0)
                return false;
            throw WireError("connection closed inside a frame");
        }
        // The frame's clock starts with its first byte and covers the rest of the head and the
        // whole body. It is not restarted as data arrives, so a slow trickle cannot stretch it;
        // the idle limit applies to the first byte alone.
        if (got == 0)
            frame = deadlineIn(limits.frameMs);
        got += r;
    }
    uint32_t n = uint32_t(head[0]) | uint32_t(head[1]) << 8 | uint32_t(head[2]) << 16 | uint32_t(head[3]) << 24;
    // The caller's limit can lower kMaxFrameBytes but not raise it.
    if (n > kMaxFrameBytes || n > limits.maxBytes)
        throw WireError("frame length over the limit");
    got = 0;
    while (got < n) {
        // The buffer grows with the bytes that arrive, not with the announced length. For n =
        // 200000 the first step asks for 65536; if 1000 arrive, payload is cut back to 1000 and
        // the next step starts there.
        size_t want = std::min<size_t>(n - got, kGrowStep);
        payload.resize(got + want);
        size_t r = readSome(fd, payload.data() + got, want, frame, "frame not complete in time");
        if (r == 0)
            throw WireError("connection closed inside a frame");
        got += r;
        payload.resize(got);
    }
    return true;
}

} // namespace companel
