// Socket sets waited on with poll, and the loopback socket pair.
#include "ZQTypes/zq_tsocket.h"

#include "zq_tsocket_handle.h"
#include "zq_tsocketpair.h"

#include "ZQTypes/zq_exceptions.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>

namespace {

// Waits on many sockets at once and builds a connected pair of sockets over loopback. A set holds
// descriptor numbers, not sockets: Select polls them and sorts the outcome into a readable and an
// error list, which IsReadable and HasError then search. Those lists describe the latest Select
// and are replaced by the next one. The pair opens a temporary listener, connects to it, accepts
// that connection and owns both ends.
const char kFile[] = "ZQTypes/Private/Source/zq_tsocket";

ZQ_TObject* CreateSet() { return new ZQ_TSocketSet(); }
ZQ_TObject* CreatePair() { return new ZQ_TSocketPair(); }

bool Has(const std::vector<int>& v, int d) { return std::find(v.begin(), v.end(), d) != v.end(); }

} // namespace

ZQ_TClassInfo* ZQ_TSocketSet::ClassInfo()
{
    return ZQ_TClassInfo::Declare(false, "ZQ_TSocketSet", sizeof(ZQ_TSocketSet), ZQ_TObject::ClassInfo(), &CreateSet,
                                  nullptr, {});
}

void* ZQ_TSocketSet::FindClass(const char* name)
{
    if (!name)
        return ClassInfo();
    if (std::strcmp(name, "ZQ_TSocketSet") == 0)
        return this;
    return ZQ_TObject::FindClass(name);
}

ZQ_TSocketSet::ZQ_TSocketSet(const ZQ_TSocket& socket) { Add(socket.GetDescriptor()); }

// Copies the members but not the results, so a copied or combined set reports nothing until its
// own Select.
ZQ_TSocketSet::ZQ_TSocketSet(const ZQ_TSocketSet& other)
    : ZQ_IInterface(other), ZQ_TObject(other), m_members(other.m_members)
{}

void ZQ_TSocketSet::Add(int d)
{
    // Refuses the -1 of a closed socket and keeps each number once, so a descriptor is polled once
    // and RemoveDescriptor can stop at the first match.
    if (d >= 0 && !Has(m_members, d))
        m_members.push_back(d);
}

void ZQ_TSocketSet::RemoveDescriptor(int d)
{
    auto it = std::find(m_members.begin(), m_members.end(), d);
    if (it != m_members.end())
        m_members.erase(it);
}

ZQ_TSocketSet ZQ_TSocketSet::operator+(const ZQ_TSocketSet& o) const
{
    ZQ_TSocketSet s(*this);
    s += o;
    return s;
}
ZQ_TSocketSet ZQ_TSocketSet::operator+(const ZQ_TSocket& o) const
{
    ZQ_TSocketSet s(*this);
    s += o;
    return s;
}
ZQ_TSocketSet ZQ_TSocketSet::operator-(const ZQ_TSocketSet& o) const
{
    ZQ_TSocketSet s(*this);
    s -= o;
    return s;
}
ZQ_TSocketSet ZQ_TSocketSet::operator-(const ZQ_TSocket& o) const
{
    ZQ_TSocketSet s(*this);
    s -= o;
    return s;
}

ZQ_TSocketSet& ZQ_TSocketSet::operator=(const ZQ_TSocketSet& other)
{
    if (this == &other)
        return *this;
    // The old results were found for the previous members, so they are dropped with them.
    m_members = other.m_members;
    m_readable.clear();
    m_errors.clear();
    return *this;
}

ZQ_TSocketSet& ZQ_TSocketSet::operator=(const ZQ_TSocket& socket)
{
    m_members.clear();
    m_readable.clear();
    m_errors.clear();
    Add(socket.GetDescriptor());
    return *this;
}

ZQ_TSocketSet& ZQ_TSocketSet::operator+=(const ZQ_TSocketSet& other)
{
    for (int d : std::vector<int>(other.m_members))
        Add(d);
    return *this;
}

ZQ_TSocketSet& ZQ_TSocketSet::operator+=(const ZQ_TSocket& socket)
{
    Add(socket.GetDescriptor());
    return *this;
}

ZQ_TSocketSet& ZQ_TSocketSet::operator-=(const ZQ_TSocketSet& other)
{
    // Walks a copy because other may be this same set. With members 3, 4 and 5, subtracting the
    // set from itself removes all three; erasing from the vector being walked would invalidate the
    // loop.
    for (int d : std::vector<int>(other.m_members))
        RemoveDescriptor(d);
    return *this;
}

ZQ_TSocketSet& ZQ_TSocketSet::operator-=(const ZQ_TSocket& socket)
{
    // Looks up the socket's present descriptor, which is -1 after Close. Remove a socket before
    // closing it, or its old number stays in the set.
    RemoveDescriptor(socket.GetDescriptor());
    return *this;
}

ZQ_TSocketSet& ZQ_TSocketSet::ClearResults()
{
    m_readable.clear();
    m_errors.clear();
    return *this;
}

// A negative time waits without limit and 0 only checks the present state. An empty set has
// nothing to become ready, so it waits out the time and answers false.
bool ZQ_TSocketSet::Select(int32_t milliseconds)
{
    m_readable.clear();
    m_errors.clear();
    std::vector<pollfd> polled;
    polled.reserve(m_members.size());
    for (int d : m_members)
        polled.push_back(pollfd{d, POLLIN | POLLPRI, 0});
    int rc;
    do
        rc = poll(polled.data(), nfds_t(polled.size()), milliseconds < 0 ? -1 : milliseconds);
    while (rc < 0 && errno == EINTR);
    if (rc < 0)
        zq_raise<ZQ_ECouldNotListenOnSocket>(kFile, __LINE__);
    for (const pollfd& p : polled) {
        // A closed peer and a pending connection count as readable, as a
        // read then does not wait.
        if (p.revents & (POLLIN | POLLHUP))
            m_readable.push_back(p.fd);
        // Urgent data is listed here as well as real errors. POLLNVAL marks a number that is no
        // longer open. One descriptor may land in both lists.
        if (p.revents & (POLLERR | POLLNVAL | POLLPRI))
            m_errors.push_back(p.fd);
    }
    // The count includes descriptors that only have errors, so true does not promise that anything
    // is readable.
    return rc > 0;
}

// A closed socket gives -1, which Add does not admit, so the answer is false even if its old
// number was reported.
bool ZQ_TSocketSet::IsReadable(const ZQ_TSocket& socket) const { return Has(m_readable, socket.GetDescriptor()); }

bool ZQ_TSocketSet::HasError(const ZQ_TSocket& socket) const { return Has(m_errors, socket.GetDescriptor()); }

// ---------------------------------------------------------------- ZQ_TSocketPair

ZQ_TClassInfo* ZQ_TSocketPair::ClassInfo()
{
    return ZQ_TClassInfo::Declare(false, "ZQ_TSocketPair", sizeof(ZQ_TSocketPair), ZQ_TObject::ClassInfo(), &CreatePair,
                                  nullptr, {});
}

void* ZQ_TSocketPair::FindClass(const char* name)
{
    if (!name)
        return ClassInfo();
    if (std::strcmp(name, "ZQ_TSocketPair") == 0)
        return this;
    return ZQ_TObject::FindClass(name);
}

bool zq_ConnectPairEnd(ZQ_TSocket& connector, uint16_t port)
{
    if (connector.Connect(ZQ_TSocket::kLoopback, port))
        return true;
    std::fputs("Unable to connect ...\n", stderr);
    return false;
}

// The connecting end connects before the listener accepts: the system
// completes a loopback connection into the listen queue, so no helper
// thread is needed, and a connection that fails ends the construction
// instead of leaving the accept waiting for it.
ZQ_TSocketPair::ZQ_TSocketPair()
{
    ZQ_TSocket listener;
    // Port 0 lets the system pick a free port, which must be read back before the other end can
    // connect.
    listener.Bind(0, false, ZQ_TSocket::kLoopback);
    const uint16_t port = listener.GetLocalPort();
    listener.Listen(1);
    auto* connector = new ZQ_TSocket();
    try {
        if (!zq_ConnectPairEnd(*connector, port))
            zq_raise<ZQ_ECouldNotCreateSocket>(kFile, __LINE__);
        auto* accepted = new ZQ_TSocket(listener.Accept());
        // Only the connection from our own connecting end is taken.
        if (accepted->GetRemoteAddress() != ZQ_TSocket::kLoopback
            || accepted->GetRemotePort() != connector->GetLocalPort()) {
            // The handler below frees only the connector, so the accepted end must be deleted
            // before raising.
            delete accepted;
            zq_raise<ZQ_ENoConnectionForAccept>(kFile, __LINE__);
        }
        m_sockets[0] = accepted;
        m_sockets[1] = connector;
    } catch (...) {
        // A constructor that throws does not get its destructor run, so the connector has to be
        // freed here. Both members are assigned last, after everything that can raise.
        delete connector;
        throw;
    }
}

ZQ_TSocketPair::~ZQ_TSocketPair()
{
    delete m_sockets[0];
    delete m_sockets[1];
}

// Any index above 0 gives the connecting end, and 0 or less the accepted one. The pair keeps
// ownership, so the pointers end with it and callers must not delete them.
ZQ_TSocket* ZQ_TSocketPair::Get(int index) { return index > 0 ? m_sockets[1] : m_sockets[0]; }
