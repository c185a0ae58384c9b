// A scripted peer on 127.0.0.1 that speaks raw frames, so that the client's
// wire form is checked byte for byte against hand-written vectors.
#pragma once

#include "ZQTypes/zq_tany.h"
#include "ZQTypes/zq_tdatablock.h"
#include "ZQTypes/zq_tdict.h"
#include "ZQTypes/zq_tsocket.h"

#include <atomic>
#include <cstdint>
#include <functional>
#include <thread>
#include <vector>

using Bytes = std::vector<uint8_t>;

Bytes Frame(const Bytes& body);
// The greeting body: uint16 major, uint16 minor, the name as a string object.
Bytes GreetingBody(uint16_t major, uint16_t minor, const char* name);
// A string object: 41, uint32 unit count, then the units as bytes.
Bytes StringObject(const char* ascii);
// Packs values with the library's data stream (for bodies that the tests
// do not spell out byte by byte).
Bytes PackReply(bool success, const ZQ_TAny& value);
Bytes PackObject(const ZQ_IPackable& object);
// A data block of n bytes in a pattern that shows a cut or a shift.
ZQ_TDataBlock PatternBlock(size_t n);

// The body of the request {"M": "Echo", "P1": int32 42, "P2": "small text"},
// spelled out byte by byte.
const Bytes& EchoRequestBody();

void SendAll(ZQ_TSocket& socket, const Bytes& bytes);
// One frame's body; empty with ok false when the peer has closed.
Bytes ReceiveFrame(ZQ_TSocket& socket, bool* ok = nullptr);
ZQ_TDict UnpackRequest(const Bytes& body);
ZQ_TString MethodOf(const ZQ_TDict& request);

class TestPeer
{
public:
    // Runs script(connection, index) for each of up to `connections` accepts.
    TestPeer(std::function<void(ZQ_TSocket&, int)> script, int connections);
    ~TestPeer();
    uint16_t Port() const { return m_port; }
    int Accepted() const { return m_accepted.load(); }
    void Join();

private:
    ZQ_TSocket m_listen;
    uint16_t m_port = 0;
    std::atomic<int> m_accepted{0};
    std::thread m_thread;
};

// The usual opening of a connection: greet, then answer the client's
// identification with true. Gives the identification request.
ZQ_TDict Handshake(ZQ_TSocket& connection, const char* name);
