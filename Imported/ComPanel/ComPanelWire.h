// The wire between the client library and the simulated proof server:
// length-prefixed frames (32-bit little-endian length, capped), each holding a
// frame type, a request id and fields written by WireWriter. Readers check
// every length against what is left, so a malformed frame is an error, never
// an over-read.
#pragma once

#include <chrono>
#include <cstdint>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace companel {

// Largest frame either side accepts; files travel whole in one frame.
constexpr uint32_t kMaxFrameBytes = 64u * 1024u * 1024u;
// Largest single text (key, path, value) inside a frame.
constexpr uint32_t kMaxFieldBytes = 16u * 1024u * 1024u;

enum class FrameType : uint8_t {
    Request = 'Q',
    Reply = 'R',
    Notify = 'N'
};

class WireError : public std::runtime_error
{
public:
    using std::runtime_error::runtime_error;
};

class WireWriter
{
public:
    WireWriter& u8(uint8_t v);
    WireWriter& i32(int32_t v);
    WireWriter& u32(uint32_t v);
    WireWriter& f64(double v);
    WireWriter& str(std::string_view s);
    WireWriter& bytes(const void* data, uint32_t size);
    const std::vector<uint8_t>& data() const { return buf_; }
    std::vector<uint8_t> take() { return std::move(buf_); }

private:
    std::vector<uint8_t> buf_;
};

class WireReader
{
public:
    WireReader(const uint8_t* data, size_t size) : p_(data), end_(data + size) {}
    explicit WireReader(const std::vector<uint8_t>& v) : WireReader(v.data(), v.size()) {}
    uint8_t u8();
    int32_t i32();
    uint32_t u32();
    double f64();
    std::string str();
    std::vector<uint8_t> bytes();
    // A count of items that each take at least minItemBytes: rejects counts
    // the rest of the frame cannot hold, so callers may reserve safely.
    uint32_t count(uint32_t minItemBytes);
    bool atEnd() const { return p_ == end_; }
    size_t left() const { return static_cast<size_t>(end_ - p_); }

private:
    void need(size_t n) const;
    const uint8_t* p_;
    const uint8_t* end_;
};

// What a reader accepts of one frame: its size, how long the stream may stay
// silent before the frame starts, and how long the whole frame may take once
// it started (negative: no limit).
struct FrameLimits
{
    uint32_t maxBytes = kMaxFrameBytes;
    int idleMs = -1;
    int frameMs = -1;
};

// Blocking frame I/O on a connected stream socket. sendFrame writes the whole
// frame or throws; recvFrame returns false on an orderly close before a
// frame starts and throws on a short, oversized or overdue frame. The buffer
// grows only as the frame's bytes arrive, so an announced length reserves
// nothing by itself.
void sendFrame(int fd, const std::vector<uint8_t>& payload);
bool recvFrame(int fd, std::vector<uint8_t>& payload);
bool recvFrame(int fd, std::vector<uint8_t>& payload, const FrameLimits& limits);

// Calls come in bursts, one after the other (a refresh of the proofers reads
// some 3,000 keys), and waking a thread that slept costs more than the round
// trip itself where processors idle, a virtual machine's most of all: every
// call paid for three wake-ups (server, client reader, caller). So the side
// that expects the next frame soon stays awake this long first, yielding the
// processor all the while, so that a busy machine loses nothing to the wait.
constexpr std::chrono::microseconds kBurstWait{100};
// Waits up to kBurstWait, awake, until fd has something to read (or hung
// up); true when it has. Never blocks longer; the caller then reads as usual.
bool awaitReadableBriefly(int fd);

} // namespace companel
