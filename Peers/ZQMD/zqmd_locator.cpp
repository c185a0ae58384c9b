#include "Peers/ZQMD/zqmd_locator.h"

#include "ZQMWare/zqm_exceptions.h"
#include "ZQTypes/zq_exceptions.h"
#include "ZQTypes/zq_tdatastream.h"
#include "ZQTypes/zq_tlist.h"
#include "ZQTypes/zq_tmemorystream.h"

#include <algorithm>
#include <arpa/inet.h>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <netinet/in.h>
#include <string>
#include <sys/socket.h>
#include <unistd.h>

namespace {
const char* const kFile = "Peers/ZQMD/zqmd_locator";
constexpr size_t kMaxServices = 4096;
constexpr size_t kMaxNameLength = 256;

std::string TextOf(const ZQ_TAny& value)
{
    const ZQ_TString* text = nullptr;
    try {
        text = zq_cast<ZQ_TString>(value.GetObject());
    } catch (const ZQ_EException&) {
    }
    if (!text)
        zq_raise<ZQ_EIllegalCast>(kFile, __LINE__, ZQ_TString("Expected a text"));
    std::string result = text->ToUTF8();
    if (result.empty() || result.size() > kMaxNameLength)
        zq_raise<ZQ_EIllegalCast>(kFile, __LINE__, ZQ_TString("Name empty or too long"));
    return result;
}

uint16_t PortOf(const ZQ_TAny& value) { return value.ToUInt16(); }

uint32_t PeerOf(const ZQ_TDict& request)
{
    ZQ_TSocket* socket = ZQM_TServer::GetClientSocket(request);
    return socket ? socket->GetRemoteAddress() : 0;
}

// An address as the kernel's socket tables print it: each 32-bit word of
// the address's bytes in hexadecimal, then the port.
std::string TableEnd(const uint8_t* bytes, size_t length, uint16_t port)
{
    std::string text;
    char word[16];
    for (size_t i = 0; i + 4 <= length; i += 4) {
        uint32_t value = 0;
        std::memcpy(&value, bytes + i, 4);
        std::snprintf(word, sizeof word, "%08X", value);
        text += word;
    }
    std::snprintf(word, sizeof word, ":%04X", unsigned(port));
    return text + word;
}

// The user who made the connecting socket of a connection from this machine,
// from the kernel's tables of TCP sockets: the established entry whose local
// end is the peer's and whose remote end is ours (in the IPv6 table when the
// peer came as a mapped IPv4 address). -1 when there is none, as for a peer
// of another network namespace or one that has closed.
int64_t ConnectingUser(int descriptor)
{
    sockaddr_in peer{};
    sockaddr_in own{};
    socklen_t peerLength = sizeof peer;
    socklen_t ownLength = sizeof own;
    if (getpeername(descriptor, reinterpret_cast<sockaddr*>(&peer), &peerLength) != 0
        || getsockname(descriptor, reinterpret_cast<sockaddr*>(&own), &ownLength) != 0 || peer.sin_family != AF_INET
        || own.sin_family != AF_INET)
        return -1;
    struct Table
    {
        const char* path;
        bool mapped;
    };
    for (const Table table : {Table{"/proc/net/tcp", false}, Table{"/proc/net/tcp6", true}}) {
        uint8_t peerBytes[16] = {};
        uint8_t ownBytes[16] = {};
        size_t length = 4;
        if (table.mapped) {
            peerBytes[10] = peerBytes[11] = ownBytes[10] = ownBytes[11] = 0xFF;
            std::memcpy(peerBytes + 12, &peer.sin_addr.s_addr, 4);
            std::memcpy(ownBytes + 12, &own.sin_addr.s_addr, 4);
            length = 16;
        } else {
            std::memcpy(peerBytes, &peer.sin_addr.s_addr, 4);
            std::memcpy(ownBytes, &own.sin_addr.s_addr, 4);
        }
        const std::string local = TableEnd(peerBytes, length, ntohs(peer.sin_port));
        const std::string remote = TableEnd(ownBytes, length, ntohs(own.sin_port));
        std::ifstream in(table.path);
        std::string line;
        std::getline(in, line); // the column names
        while (std::getline(in, line)) {
            // "sl: local remote st tx:rx tr:when retrnsmt uid timeout inode"
            char localText[64] = {};
            char remoteText[64] = {};
            unsigned state = 0;
            long long uid = -1;
            unsigned long long inode = 0;
            if (std::sscanf(line.c_str(), " %*u: %63s %63s %X %*s %*s %*s %lld %*s %llu", localText, remoteText, &state,
                            &uid, &inode)
                != 5)
                continue;
            // Established and still held by a process: a closed socket's
            // entry no longer tells its owner.
            constexpr unsigned kEstablished = 1;
            if (local == localText && remote == remoteText && state == kEstablished && inode != 0)
                return uid;
        }
    }
    return -1;
}
} // namespace

ZQMD_TLocator::ZQMD_TLocator()
{
    SetIdleTimeout(60000);
    RegisterMethod(
        "RegisterEx",
        [this](const ZQ_TDict& r, ZQ_TAny& reply) {
            if (!m_registerExKnown)
                zq_raise<ZQM_ENoSuchServerMethod>(kFile, __LINE__, ZQ_TString("RegisterEx"), ZQ_TAny());
            Service s;
            s.host = TextOf(r["P1"]);
            s.name = TextOf(r["P2"]);
            s.port = PortOf(r["P3"]);
            s.pid = r["P5"].ToUInt32();
            s.peerAddress = PeerOf(r);
            s.socket = GetClientSocket(r);
            reply = Enter(s, r["P4"].ToUInt16());
            KeepConnectionOpen(r);
        },
        false);
    RegisterMethod(
        "Register",
        [this](const ZQ_TDict& r, ZQ_TAny& reply) {
            Service s;
            s.name = TextOf(r["P1"]);
            s.port = PortOf(r["P2"]);
            s.pid = r["P4"].ToUInt32();
            s.peerAddress = PeerOf(r);
            s.socket = GetClientSocket(r);
            reply = Enter(s, r["P3"].ToUInt16());
            KeepConnectionOpen(r);
        },
        false);
    RegisterMethod(
        "LocateEx",
        [this](const ZQ_TDict& r, ZQ_TAny& reply) {
            const Service* s = FindService(ZQ_TString(TextOf(r["P1"]).c_str()), r["P2"].ToUInt16());
            reply = ZQ_TAny(Url(*s, IsLoopback(PeerOf(r))));
        },
        false);
    RegisterMethod(
        "Locate",
        [this](const ZQ_TDict& r, ZQ_TAny& reply) {
            reply = FindService(ZQ_TString(TextOf(r["P1"]).c_str()), r["P2"].ToUInt16())->port;
        },
        false);
    RegisterMethod(
        "GetServices",
        [this](const ZQ_TDict& r, ZQ_TAny& reply) {
            ZQ_TList list;
            for (const Service& s : m_services)
                list.Append(ZQ_TAny(Url(s, IsLoopback(PeerOf(r)))));
            reply = ZQ_TAny(static_cast<const ZQ_IPackable&>(list));
        },
        false);
    RegisterMethod(
        "Shutdown",
        [this](const ZQ_TDict& r, ZQ_TAny& reply) {
            RequireOwnUser(r);
            m_shutdownAsked = true;
            reply = true;
            Shutdown();
        },
        false);
    RegisterMethod(
        "SetDebugLevel",
        [this](const ZQ_TDict& r, ZQ_TAny& reply) {
            RequireLocal(r);
            SetDebugLevel(r["P1"].ToInt32());
            reply = true;
        },
        false);
    // Writes a command (and its int32 argument for "DEBUGLEVEL") on a
    // service's registration connection, queued as replies are: a service
    // that does not read its commands holds up no other caller and loses
    // its registration with its connection.
    RegisterMethod(
        "SendCommand",
        [this](const ZQ_TDict& r, ZQ_TAny& reply) {
            RequireOwnUser(r);
            const Service* s = FindService(ZQ_TString(TextOf(r["P1"]).c_str()), r["P2"].ToUInt16());
            std::string command = TextOf(r["P3"]);
            ZQ_TMemoryStream bytes;
            ZQ_TDataStream stream(&bytes);
            stream.Pack(static_cast<const ZQ_IPackable&>(ZQ_TString(command.c_str())));
            if (command == "DEBUGLEVEL")
                stream.Pack(r["P4"].ToInt32());
            SendBytes(s->socket, bytes.GetData(), bytes.GetSize());
            reply = true;
        },
        false);
}

void ZQMD_TLocator::RequireLocal(const ZQ_TDict& request)
{
    if (!IsLoopback(PeerOf(request)))
        zq_raise<ZQM_EException>(kFile, __LINE__, ZQ_TString("Refused: only local clients may do this"), ZQ_TAny());
}

void ZQMD_TLocator::RequireOwnUser(const ZQ_TDict& request)
{
    RequireLocal(request);
    ZQ_TSocket* socket = GetClientSocket(request);
    const int64_t user = socket ? ConnectingUser(socket->GetDescriptor()) : -1;
    if (user != int64_t(::geteuid()))
        zq_raise<ZQM_EException>(
            kFile, __LINE__, ZQ_TString("Refused: only processes of the locator's own user may do this"), ZQ_TAny());
}

ZQ_TString ZQMD_TLocator::Url(const Service& s, bool localCaller)
{
    // A service on this machine is reached on the loopback by local callers;
    // others get the name it reported, or the address it came from.
    std::string host;
    if (IsLoopback(s.peerAddress))
        host = localCaller || s.host.empty() ? "127.0.0.1" : s.host;
    else {
        char dotted[32];
        std::snprintf(dotted, sizeof dotted, "%u.%u.%u.%u", s.peerAddress >> 24, (s.peerAddress >> 16) & 0xFF,
                      (s.peerAddress >> 8) & 0xFF, s.peerAddress & 0xFF);
        host = dotted;
    }
    std::string url = "tcp://" + host + ":" + std::to_string(s.port) + "/" + s.name;
    return ZQ_TString(url.c_str());
}

uint16_t ZQMD_TLocator::Enter(Service service, uint16_t wanted)
{
    // A service registering again on its connection replaces its entry.
    m_services.erase(
        std::remove_if(m_services.begin(), m_services.end(),
                       [&](const Service& s) { return s.socket == service.socket && s.name == service.name; }),
        m_services.end());
    if (m_services.size() >= kMaxServices)
        zq_raise<ZQM_EException>(kFile, __LINE__, ZQ_TString("Too many services"), ZQ_TAny());
    if (size_t(std::count_if(m_services.begin(), m_services.end(),
                             [&](const Service& s) { return s.socket == service.socket; }))
        >= kMaxServicesPerConnection)
        zq_raise<ZQM_EException>(kFile, __LINE__, ZQ_TString("Too many services on one connection"), ZQ_TAny());
    auto taken = [&](uint16_t instance) {
        return std::any_of(m_services.begin(), m_services.end(),
                           [&](const Service& s) { return s.name == service.name && s.instance == instance; });
    };
    uint16_t instance = wanted;
    if (instance == 0 || taken(instance)) {
        instance = 1;
        while (taken(instance))
            ++instance;
    }
    service.instance = instance;
    m_services.push_back(service);
    return instance;
}

const ZQMD_TLocator::Service* ZQMD_TLocator::FindService(const ZQ_TString& name, uint16_t instance) const
{
    std::string wanted = name.ToUTF8();
    for (const Service& s : m_services)
        if (s.name == wanted && (instance == 0 || s.instance == instance))
            return &s;
    zq_raise<ZQM_EException>(kFile, __LINE__, ZQ_TString("Service not registered"), ZQ_TAny(name));
}

void ZQMD_TLocator::OnConnectionClosed(ZQ_TSocket* socket)
{
    m_services.erase(
        std::remove_if(m_services.begin(), m_services.end(), [&](const Service& s) { return s.socket == socket; }),
        m_services.end());
}

std::vector<ZQMD_TLocator::Service> ZQMD_TLocator::Services() { return m_services; }

void ZQMD_TLocator::Start(uint16_t port, uint32_t address)
{
    if (port == 0) {
        ZQ_TSocket probe;
        probe.Bind(0, true, address);
        port = probe.GetLocalPort();
        probe.Close();
    }
    SetListenAddress(address);
    Launch(ZQ_TString(), 0, port, true);
}

void ZQMD_TLocator::Serve()
{
    while (!m_shutdownAsked)
        Run();
}
