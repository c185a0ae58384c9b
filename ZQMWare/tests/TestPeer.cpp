/*
 * Builds and takes apart raw protocol frames, and plays a server whose moves a test scripts. Body
 * builders such as GreetingBody and PackReply give bare bodies; Frame puts the length in front,
 * SendAll writes the result, and ReceiveFrame strips the length off again. TestPeer accepts
 * connections on its own thread and hands them one after another to the script, which usually
 * starts with Handshake. Bodies are either spelled out by hand, which checks the wire form
 * independently of the library, or packed by the library's data stream.
 */
#include "TestPeer.h"

#include "ZQMWare/zqm_moduleinit.h"
#include "ZQTypes/zq_eexception.h"
#include "ZQTypes/zq_tdatastream.h"
#include "ZQTypes/zq_tmemorystream.h"

#include <gtest/gtest.h>

#include <cstring>

namespace {
class MiddlewareEnvironment : public ::testing::Environment
{
public:
    void SetUp() override { ASSERT_TRUE(__ZQ_INITIALIZATION_FUNCTION_ZQMWare__()); }
};
// Registered during static initialisation, so it is in place before the tests run. GoogleTest owns
// the object and deletes it.
const auto* const g_environment = ::testing::AddGlobalTestEnvironment(new MiddlewareEnvironment);

Bytes ToBytes(const ZQ_TMemoryStream& stream) { return Bytes(stream.GetData(), stream.GetData() + stream.GetSize()); }
} // namespace

// The length is big-endian and does not count its own four bytes: a 5-byte body goes out as 00 00
// 00 05 and then the body, 9 bytes in all.
Bytes Frame(const Bytes& body)
{
    uint32_t n = uint32_t(body.size());
    Bytes out = {uint8_t(n >> 24), uint8_t(n >> 16), uint8_t(n >> 8), uint8_t(n)};
    out.insert(out.end(), body.begin(), body.end());
    return out;
}

// The text must be ASCII, since each character becomes one two-byte unit with a zero high byte.
// Both counts are written: "Echo" gives 4 units and 8 bytes, then 00 45 00 63 00 68 00 6F.
Bytes StringObject(const char* ascii)
{
    uint32_t units = uint32_t(std::strlen(ascii));
    uint32_t bytes = units * 2;
    Bytes out = {0x41,           0x07, uint8_t(units >> 24), uint8_t(units >> 16), uint8_t(units >> 8),
                 uint8_t(units), 0x0F, uint8_t(bytes >> 24), uint8_t(bytes >> 16), uint8_t(bytes >> 8),
                 uint8_t(bytes)};
    for (const char* p = ascii; *p; ++p) {
        out.push_back(0);
        out.push_back(uint8_t(*p));
    }
    return out;
}

Bytes GreetingBody(uint16_t major, uint16_t minor, const char* name)
{
    Bytes out = {0x06, uint8_t(major >> 8), uint8_t(major), 0x06, uint8_t(minor >> 8), uint8_t(minor)};
    Bytes text = StringObject(name);
    out.insert(out.end(), text.begin(), text.end());
    return out;
}

Bytes PackReply(bool success, const ZQ_TAny& value)
{
    ZQ_TMemoryStream memory;
    ZQ_TDataStream stream(&memory);
    stream.Pack(success);
    stream.Pack(static_cast<const ZQ_IPackable&>(value));
    return ToBytes(memory);
}

Bytes PackObject(const ZQ_IPackable& object)
{
    ZQ_TMemoryStream memory;
    ZQ_TDataStream stream(&memory);
    stream.Pack(object);
    return ToBytes(memory);
}

ZQ_TDataBlock PatternBlock(size_t n)
{
    ZQ_TDataBlock block{static_cast<unsigned>(n)};
    for (size_t i = 0; i < n; ++i)
        block.GetData()[i] = uint8_t(i * 131u + (i >> 16));
    return block;
}

void SendAll(ZQ_TSocket& socket, const Bytes& bytes)
{
    socket.Write(bytes.data(), uint32_t(bytes.size()));
    socket.Flush();
}

Bytes ReceiveFrame(ZQ_TSocket& socket, bool* ok)
{
    // Cleared first, so that each early return and a failed read leave it false.
    if (ok)
        *ok = false;
    try {
        uint8_t header[4];
        socket.Read(header, 4);
        uint32_t n = (uint32_t(header[0]) << 24) | (uint32_t(header[1]) << 16) | (uint32_t(header[2]) << 8) | header[3];
        // Refuses a length above 16 MiB before allocating for it; exactly 16777216 still passes.
        if (n > (1u << 24))
            return {};
        Bytes body(n);
        if (n)
            socket.Read(body.data(), n);
        // An empty frame also gives an empty body, so only this flag tells it from a failure.
        if (ok)
            *ok = true;
        return body;
    } catch (const ZQ_EException&) {
        return {};
    }
}

ZQ_TDict UnpackRequest(const Bytes& body)
{
    ZQ_TMemoryStream memory;
    memory.Write(body.data(), uint32_t(body.size()));
    // Back to the start, so that unpacking begins at the body's first byte.
    memory.Seek(0);
    ZQ_TDataStream stream(&memory);
    ZQ_TDict request;
    stream.Unpack(static_cast<ZQ_IPackable&>(request));
    return request;
}

ZQ_TString MethodOf(const ZQ_TDict& request)
{
    const ZQ_TAny* method = request.Find("M");
    return method ? ZQ_TString(method->ToUTF8()) : ZQ_TString();
}

TestPeer::TestPeer(std::function<void(ZQ_TSocket&, int)> script, int connections)
{
    m_listen.Bind(0, true, ZQ_TSocket::kLoopback);
    m_listen.Listen(5);
    // Port 0 in Bind lets the system choose, so the number is known only now. Listening starts
    // before the thread does, so a client may connect as soon as the constructor returns.
    m_port = m_listen.GetLocalPort();
    m_thread = std::thread([this, script, connections] {
        for (int i = 0; i < connections; ++i) {
            ZQ_TSocketSet set(m_listen);
            // Ends the thread when no client comes in time, so that Join does not wait forever for
            // a missing connection.
            if (!set.Select(10000))
                return;
            ZQ_TSocket connection = m_listen.Accept();
            // Counted before the script runs, so a connection whose script throws is still
            // included.
            ++m_accepted;
            try {
                script(connection, i);
            } catch (const ZQ_EException&) {
            }
            connection.Close();
        }
    });
}

void TestPeer::Join()
{
    // Lets a test join early and the destructor call this again.
    if (m_thread.joinable())
        m_thread.join();
}

TestPeer::~TestPeer()
{
    // The thread uses the listening socket and the members, so it must end before they go.
    Join();
    m_listen.Close();
}

ZQ_TDict Handshake(ZQ_TSocket& connection, const char* name)
{
    // The client expects the greeting before it identifies itself, so this order is fixed.
    SendAll(connection, Frame(GreetingBody(1, 0, name)));
    ZQ_TDict request = UnpackRequest(ReceiveFrame(connection));
    SendAll(connection, Frame(PackReply(true, ZQ_TAny(true))));
    return request;
}

const Bytes& EchoRequestBody()
{
    // The request's own bytes, spelled out: a dictionary (0x45) of three
    // entries, each a string key (0x41) and a tagged value (0x40); the entry
    // order is the dictionary's bucket order.
    static const Bytes body = {
        0x45, 0x07, 0x00, 0x00, 0x00, 0x03,                                     // dictionary, 3 entries
        0x41, 0x07, 0x00, 0x00, 0x00, 0x01, 0x0F, 0x00, 0x00, 0x00, 0x02, 0x00, // "M"
        0x4D,                                                                   //
        0x40, 0x05, 0x12, 0x41, 0x07, 0x00, 0x00, 0x00, 0x04, 0x0F, 0x00, 0x00, // object: "Echo"
        0x00, 0x08, 0x00, 0x45, 0x00, 0x63, 0x00, 0x68, 0x00, 0x6F,             //
        0x41, 0x07, 0x00, 0x00, 0x00, 0x02, 0x0F, 0x00, 0x00, 0x00, 0x04, 0x00, // "P2"
        0x50, 0x00, 0x32,                                                       //
        0x40, 0x05, 0x12, 0x41, 0x07, 0x00, 0x00, 0x00, 0x0A, 0x0F, 0x00, 0x00, // object: "small text"
        0x00, 0x14, 0x00, 0x73, 0x00, 0x6D, 0x00, 0x61, 0x00, 0x6C, 0x00, 0x6C, //
        0x00, 0x20, 0x00, 0x74, 0x00, 0x65, 0x00, 0x78, 0x00, 0x74,             //
        0x41, 0x07, 0x00, 0x00, 0x00, 0x02, 0x0F, 0x00, 0x00, 0x00, 0x04, 0x00, // "P1"
        0x50, 0x00, 0x31,                                                       //
        0x40, 0x05, 0x04, 0x03, 0x00, 0x00, 0x00, 0x2A,                         // int32 42
    };
    return body;
}
