// The TCP socket on BSD sockets. Every descriptor is close-on-exec, sends
// never raise SIGPIPE, and waits use poll, which has no limit on descriptor
// numbers.
#include "ZQTypes/zq_tsocket.h"

#include "zq_tsocket_handle.h"

#include "ZQTypes/zq_exceptions.h"
#include "ZQTypes/zq_memalloc.h"

#include <arpa/inet.h>
#include <fcntl.h>
#include <netdb.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <poll.h>
#include <sys/ioctl.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <map>
#include <mutex>
#include <string>

namespace {

// Wraps an IPv4 stream socket as a stream object whose copies share one reference-counted record
// holding the descriptor, mode, time-outs and peer, while each copy keeps its own send buffer. The
// reading methods, except Peek, go through ReceiveLoop, where the mode decides how long to wait.
// Writes go through Send, which either calls SendNow at once or collects bytes until Flush. A
// server socket needs Bind, then Listen, then Accept, because the later two test the flag that
// Bind sets. I/O failures are raised as exceptions, while Connect, Close and the queries answer
// with a value. The last part looks up host names and caches the answers for the process.
const char kFile[] = "ZQTypes/Private/Source/zq_tsocket";

ZQ_TObject* CreateSocket() { return new ZQ_TSocket(); }
bool InitializeSocket() { return ZQ_TSocket::StartNetworking(); }

bool Valid(const ZQ_TSocketHandle* h) { return h && h->descriptor >= 0; }

void SetInt(int fd, int level, int option, int value) { setsockopt(fd, level, option, &value, sizeof(value)); }

void AbortiveClose(int fd)
{
    // Lingering switched on with a time of zero makes close discard unsent data and reset the
    // connection instead of finishing it in the background.
    linger l{1, 0};
    setsockopt(fd, SOL_SOCKET, SO_LINGER, &l, sizeof(l));
    close(fd);
}

// Returns a reference so that one helper serves both reading and updating. An option other than
// SO_RCVTIMEO selects the write time-out.
int32_t& Stored(ZQ_TSocketHandle* h, int option) { return option == SO_RCVTIMEO ? h->readTimeOut : h->writeTimeOut; }

[[gnu::hot]] int32_t GetTimeOut(const ZQ_TSocketHandle* h, int option)
{
    // With no open descriptor the answer is -1, which cannot be mistaken for a stored time-out,
    // since SetTimeOut stores nothing below 0.
    if (!Valid(h))
        return -1;
    return Stored(const_cast<ZQ_TSocketHandle*>(h), option);
}

[[gnu::hot]] int32_t SetTimeOut(ZQ_TSocketHandle* h, int option, int32_t milliseconds)
{
    const int32_t previous = GetTimeOut(h, option);
    // The system reads a zero time-out as no limit, so a negative request is stored as 0 and a
    // request for 0 becomes 1 millisecond, the shortest wait that can be expressed here.
    const int32_t stored = milliseconds < 0 ? 0 : milliseconds == 0 ? 1 : milliseconds;
    // Every descriptor starts without time-outs and only this sets them, so
    // the stored value is the system's: setting it again is a wasted call.
    if (Valid(h) && Stored(h, option) != stored) {
        // Splits milliseconds into seconds and microseconds: 1500 becomes 1 second and 500000
        // microseconds. The stored value changes only if the system accepts the setting, so the
        // two stay equal.
        timeval tv{stored / 1000, (stored % 1000) * 1000};
        if (setsockopt(h->descriptor, SOL_SOCKET, option, &tv, sizeof(tv)) == 0)
            Stored(h, option) = stored;
    }
    return previous;
}

} // namespace

ZQ_TSocketHandle* zq_NewSocketHandle()
{
    ZQ_TSocket::StartNetworking();
    // Close-on-exec is requested in the same call, so a program started from another thread cannot
    // inherit the descriptor in between.
    const int fd = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (fd < 0)
        zq_raise<ZQ_ECouldNotCreateSocket>(kFile, __LINE__);
    auto* h = new ZQ_TSocketHandle;
    h->descriptor = fd;
    zq_SetSocketDefaults(fd);
    return h;
}

void zq_SetSocketDefaults(int fd)
{
    const int flags = fcntl(fd, F_GETFL);
    if (flags >= 0)
        fcntl(fd, F_SETFL, flags & ~O_NONBLOCK);
    SetInt(fd, IPPROTO_TCP, TCP_NODELAY, 1);
    SetInt(fd, SOL_SOCKET, SO_KEEPALIVE, 1);
}

void zq_ReleaseSocketHandle(ZQ_TSocketHandle* h)
{
    // fetch_sub returns the count before the subtraction, so 1 identifies the last holder. Testing
    // the counter in a separate step would let two threads both miss, or both claim, the final
    // release.
    if (!h || h->references.fetch_sub(1) != 1)
        return;
    if (h->descriptor >= 0)
        AbortiveClose(h->descriptor);
    delete h;
}

ZQ_TClassInfo* ZQ_TSocket::ClassInfo()
{
    return ZQ_TClassInfo::Declare(false, "ZQ_TSocket", sizeof(ZQ_TSocket), ZQ_TObject::ClassInfo(), &CreateSocket,
                                  &InitializeSocket, {ZQ_IStream::ClassInfo()});
}

// A null name asks for the class description instead of an object. Otherwise the result is an
// untyped pointer to the part that bears the name, so the caller must cast it to exactly that
// class. With several bases these addresses can differ, which is why each base answers for itself.
void* ZQ_TSocket::FindClass(const char* name)
{
    if (!name)
        return ClassInfo();
    if (std::strcmp(name, "ZQ_TSocket") == 0)
        return this;
    if (void* p = ZQ_TObject::FindClass(name))
        return p;
    return ZQ_IStream::FindClass(name);
}

bool ZQ_TSocket::StartNetworking()
{
    // Nothing to start on this platform; sends use MSG_NOSIGNAL.
    return true;
}

ZQ_TSocket::ZQ_TSocket() : m_handle(zq_NewSocketHandle()) {}

// Takes over the reference that a new record already counts, so the counter is not raised here.
// Accept relies on this.
ZQ_TSocket::ZQ_TSocket(ZQ_TSocketHandle* adopted) : m_handle(adopted) {}

ZQ_TSocket::ZQ_TSocket(const ZQ_TSocket& other)
    : ZQ_IInterface(other), ZQ_IStream(other), ZQ_TObject(other), m_handle(other.m_handle)
{
    CopyBufferFrom(other);
    if (m_handle)
        ++m_handle->references;
}

ZQ_TSocket::~ZQ_TSocket()
{
    // Flush needs the descriptor, so it runs before the handle is released. It can raise, and an
    // exception leaving a destructor would end the program, so a failed last send is dropped
    // silently.
    try {
        Flush();
    } catch (...) {
    }
    FreeBuffer();
    zq_ReleaseSocketHandle(m_handle);
}

// Clears pointer, capacity and length together. Send can then start again from an empty buffer,
// and Flush finds nothing to send.
void ZQ_TSocket::FreeBuffer()
{
    if (m_buffer)
        zq_free(m_buffer);
    m_buffer = nullptr;
    m_capacity = 0;
    m_length = 0;
}

// Expects the target to hold no buffer, since the old pointer is overwritten without being freed.
// The copy constructor starts that way and operator= calls FreeBuffer first.
void ZQ_TSocket::CopyBufferFrom(const ZQ_TSocket& other)
{
    m_buffered = other.m_buffered;
    if (other.m_buffered && other.m_buffer) {
        m_buffer = static_cast<uint8_t*>(zq_malloc(other.m_capacity));
        m_capacity = other.m_capacity;
        m_length = other.m_length;
        std::memcpy(m_buffer, other.m_buffer, m_length);
    }
}

ZQ_TSocket& ZQ_TSocket::operator=(const ZQ_TSocket& other)
{
    if (this == &other)
        return *this;
    // Buffered bytes belong to the old connection, so they leave before the handle changes. If the
    // send raises, this socket still has its old handle.
    Flush();
    FreeBuffer();
    CopyBufferFrom(other);
    ZQ_TSocketHandle* old = m_handle;
    m_handle = other.m_handle;
    if (m_handle)
        ++m_handle->references;
    zq_ReleaseSocketHandle(old);
    return *this;
}

// Leaves the shared record and starts with a new one, so mode, time-outs, peer and bound flag
// return to their starting values. Other copies keep the old connection.
ZQ_TSocket& ZQ_TSocket::Reset()
{
    Flush();
    FreeBuffer();
    m_buffered = false;
    // Opened before the old record is released: if no socket can be created, the exception leaves
    // m_handle pointing at a record that is still held.
    ZQ_TSocketHandle* fresh = zq_NewSocketHandle();
    zq_ReleaseSocketHandle(m_handle);
    m_handle = fresh;
    return *this;
}

ZQ_TSocket& ZQ_TSocket::Bind(uint16_t port, bool reuseAddress) { return Bind(port, reuseAddress, kAnyAddress); }

// Takes port and address in host byte order and converts them. Port 0 lets the system choose a
// free one, which GetLocalPort then reports.
ZQ_TSocket& ZQ_TSocket::Bind(uint16_t port, bool reuseAddress, uint32_t address)
{
    if (!Valid(m_handle))
        zq_raise<ZQ_ECouldNotBindSocket>(kFile, __LINE__);
    SetInt(m_handle->descriptor, SOL_SOCKET, SO_REUSEADDR, reuseAddress ? 1 : 0);
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_port = htons(port);
    a.sin_addr.s_addr = htonl(address);
    if (bind(m_handle->descriptor, reinterpret_cast<sockaddr*>(&a), sizeof(a)) != 0)
        zq_raise<ZQ_ECouldNotBindSocket>(kFile, __LINE__);
    // The flag lives in the shared record, so all copies may Listen and Accept. IsClosed also uses
    // it to tell a listener from a connection.
    m_handle->bound = true;
    return *this;
}

ZQ_TSocket& ZQ_TSocket::Listen(int backlog)
{
    if (!m_handle || !m_handle->bound || listen(m_handle->descriptor, backlog) != 0)
        zq_raise<ZQ_ECouldNotListenOnSocket>(kFile, __LINE__);
    return *this;
}

bool ZQ_TSocket::Connect(uint32_t address, uint16_t port)
{
    if (!Valid(m_handle))
        return false;
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_port = htons(port);
    a.sin_addr.s_addr = htonl(address);
    int rc;
    do
        rc = connect(m_handle->descriptor, reinterpret_cast<sockaddr*>(&a), sizeof(a));
    while (rc != 0 && errno == EINTR);
    if (rc != 0)
        return false;
    // Recorded only after success, in host byte order, so a failed attempt leaves the previous
    // peer details alone.
    m_handle->remoteAddress = address;
    m_handle->remotePort = port;
    return true;
}

// Resolves the name to IPv4 and tries only the first address found. An empty host means the local
// machine. Failures to resolve or connect both answer false.
bool ZQ_TSocket::Connect(const ZQ_TString& host, uint16_t port)
{
    const std::string name = host.IsEmpty() ? std::string("localhost") : std::string(host.ToUTF8());
    addrinfo hints{};
    hints.ai_family = AF_INET;
    hints.ai_socktype = SOCK_STREAM;
    addrinfo* found = nullptr;
    if (getaddrinfo(name.c_str(), nullptr, &hints, &found) != 0 || !found)
        return false;
    uint32_t address = 0;
    const bool ok = found->ai_family == AF_INET;
    // The address is copied out here because freeaddrinfo releases the memory it lies in.
    if (ok)
        address = ntohl(reinterpret_cast<sockaddr_in*>(found->ai_addr)->sin_addr.s_addr);
    freeaddrinfo(found);
    return ok && Connect(address, port);
}

// Waits for a connection and returns it as a new socket with a record of its own. Mode and
// time-outs set on the listener are not carried over to it.
ZQ_TSocket ZQ_TSocket::Accept()
{
    if (!m_handle || !m_handle->bound)
        zq_raise<ZQ_ENoConnectionForAccept>(kFile, __LINE__);
    sockaddr_in peer{};
    socklen_t n = sizeof(peer);
    int fd;
    do
        fd = accept4(m_handle->descriptor, reinterpret_cast<sockaddr*>(&peer), &n, SOCK_CLOEXEC);
    while (fd < 0 && errno == EINTR);
    if (fd < 0)
        zq_raise<ZQ_ENoConnectionForAccept>(kFile, __LINE__);
    auto* h = new ZQ_TSocketHandle;
    h->descriptor = fd;
    h->remoteAddress = ntohl(peer.sin_addr.s_addr);
    h->remotePort = ntohs(peer.sin_port);
    zq_SetSocketDefaults(fd);
    return ZQ_TSocket(h);
}

uint32_t ZQ_TSocket::GetRemoteAddress() const { return m_handle ? m_handle->remoteAddress : 0; }
uint16_t ZQ_TSocket::GetRemotePort() const { return m_handle ? m_handle->remotePort : 0; }

// Looks at waiting bytes without removing them, so the next read gets them again. The answer is 0
// for a size of 0 or less and also when the peer has finished sending. Without a handle, recv gets
// -1 and fails, which raises the read exception.
int32_t ZQ_TSocket::Peek(void* buffer, int32_t size)
{
    if (size <= 0)
        return 0;
    ssize_t r;
    do
        r = recv(m_handle ? m_handle->descriptor : -1, buffer, size_t(size), MSG_PEEK);
    while (r < 0 && errno == EINTR);
    if (r < 0) {
        if ((errno == EAGAIN || errno == EWOULDBLOCK) && GetMode() != NonBlocking)
            zq_raise<ZQ_ESocketTimeOutException>(kFile, __LINE__);
        zq_raise<ZQ_ECouldNotReadFromSocket>(kFile, __LINE__);
    }
    return int32_t(r);
}

// Reads at least minimum and at most maximum bytes in WaitForMinimum mode; the other modes return
// after the first successful recv. With limits 10 and 100 and pieces of 4 and 30 bytes,
// WaitForMinimum returns 34 and the others return 4. A minimum of 0, or one above maximum, returns
// 0 without touching the socket.
[[gnu::hot]] uint32_t ZQ_TSocket::ReceiveLoop(void* buffer, uint32_t minimum, uint32_t maximum)
{
    if (minimum == 0 || minimum > maximum)
        return 0;
    auto* bytes = static_cast<uint8_t*>(buffer);
    uint32_t total = 0;
    const int fd = m_handle ? m_handle->descriptor : -1;
    for (;;) {
        ssize_t r;
        do
            r = recv(fd, bytes + total, maximum - total, 0);
        while (r < 0 && errno == EINTR);
        if (r <= 0) {
            // A blocking receive that gives up with EAGAIN ran into the
            // receive time-out.
            if (r < 0 && (errno == EAGAIN || errno == EWOULDBLOCK) && GetMode() != NonBlocking)
                zq_raise<ZQ_ESocketTimeOutException>(kFile, __LINE__);
            // An orderly end of the stream does not set errno, so an older value would otherwise
            // remain beside the exception. Zero marks the end as no system error.
            if (r == 0)
                errno = 0;
            zq_raise<ZQ_ECouldNotReadFromSocket>(kFile, __LINE__);
        }
        total += uint32_t(r);
        if (total >= minimum || GetMode() != WaitForMinimum)
            return total;
    }
}

uint32_t ZQ_TSocket::Receive(void* buffer, uint32_t n) { return ReceiveLoop(buffer, n, n); }

// Makes one successful send at most and may return less than length, so callers that need
// everything sent must compare the count. A missing or closed descriptor makes send fail and
// raises.
[[gnu::hot]] uint32_t ZQ_TSocket::SendNow(const void* data, uint32_t length)
{
    if (length == 0)
        return 0;
    ssize_t r;
    do
        r = send(m_handle ? m_handle->descriptor : -1, data, length, MSG_NOSIGNAL);
    while (r < 0 && errno == EINTR);
    if (r < 0)
        zq_raise<ZQ_ECouldNotWriteToSocket>(kFile, __LINE__);
    return uint32_t(r);
}

// In buffered mode the bytes are only copied, and the buffer grows instead of sending when full.
// They go out on Flush, which is also run by SetBuffered on a change, Reset, assignment and the
// destructor.
[[gnu::hot]] uint32_t ZQ_TSocket::Send(const void* data, uint32_t n)
{
    if (!m_buffered)
        return SendNow(data, n);
    if (uint64_t(m_length) + n > m_capacity) {
        // Rounds up to whole blocks of 1024: 1000 bytes held plus 100 new ones need 1100, giving
        // 2048. The 64-bit sum cannot wrap, so the limit check below sees the true size.
        const uint64_t wanted = (uint64_t(m_length) + n + 1023) / 1024 * 1024;
        if (wanted > UINT32_MAX)
            zq_raise<ZQ_ECouldNotWriteToSocket>(kFile, __LINE__);
        m_buffer = static_cast<uint8_t*>(zq_realloc(m_buffer, unsigned(wanted)));
        m_capacity = uint32_t(wanted);
    }
    if (n)
        std::memcpy(m_buffer + m_length, data, n);
    m_length += n;
    return n;
}

[[gnu::hot]] int32_t ZQ_TSocket::GetMode() const { return m_handle ? m_handle->mode : 0; }

// Changes the mode for all copies, as it is kept in the shared record. Only NonBlocking sets the
// descriptor's flag; the other modes differ just in how ReceiveLoop treats a short read.
int32_t ZQ_TSocket::SetMode(int32_t mode)
{
    if (!m_handle)
        return 0;
    const int32_t previous = m_handle->mode;
    m_handle->mode = mode;
    if (m_handle->descriptor >= 0) {
        const int flags = fcntl(m_handle->descriptor, F_GETFL);
        if (flags >= 0)
            fcntl(m_handle->descriptor, F_SETFL, mode == NonBlocking ? flags | O_NONBLOCK : flags & ~O_NONBLOCK);
        SetInt(m_handle->descriptor, IPPROTO_TCP, TCP_NODELAY, 1);
    }
    return previous;
}

bool ZQ_TSocket::SetBuffered(bool buffered)
{
    const bool previous = m_buffered;
    // Sends what is held before buffering is turned off, otherwise later direct sends would
    // overtake earlier bytes. If Flush raises, the setting stays as it was.
    if (buffered != m_buffered)
        Flush();
    m_buffered = buffered;
    return previous;
}

int32_t ZQ_TSocket::GetReadTimeOut() const { return GetTimeOut(m_handle, SO_RCVTIMEO); }
[[gnu::hot]] int32_t ZQ_TSocket::SetReadTimeOut(int32_t ms) { return SetTimeOut(m_handle, SO_RCVTIMEO, ms); }
int32_t ZQ_TSocket::GetWriteTimeOut() const { return GetTimeOut(m_handle, SO_SNDTIMEO); }
int32_t ZQ_TSocket::SetWriteTimeOut(int32_t ms) { return SetTimeOut(m_handle, SO_SNDTIMEO, ms); }

uint16_t ZQ_TSocket::GetLocalPort() const
{
    if (!Valid(m_handle))
        return 0;
    sockaddr_in a{};
    socklen_t n = sizeof(a);
    if (getsockname(m_handle->descriptor, reinterpret_cast<sockaddr*>(&a), &n) != 0)
        return 0;
    return ntohs(a.sin_port);
}

// False does not mean a read would wait: at the end of the stream no bytes are queued, yet a read
// returns at once. IsClosed covers that case.
bool ZQ_TSocket::HasData() const
{
    int count = 0;
    return Valid(m_handle) && ioctl(m_handle->descriptor, FIONREAD, &count) == 0 && count > 0;
}

bool ZQ_TSocket::IsClosed() const
{
    if (!Valid(m_handle))
        return true;
    // Polls with a zero time-out, so the check does not wait.
    pollfd p{m_handle->descriptor, POLLIN | POLLPRI, 0};
    if (poll(&p, 1, 0) < 0)
        return true;
    if (p.revents & (POLLERR | POLLNVAL))
        return true;
    if (!(p.revents & (POLLIN | POLLHUP)))
        return false;
    // A readable listener has a connection pending, not data, so the one-byte test below does not
    // apply to it.
    if (m_handle->bound)
        return false;
    char c;
    // One byte peeked means data is still waiting, so the socket counts as open even if the peer
    // has already finished. Zero means the stream has ended. The byte stays queued for the next
    // read.
    return recv(m_handle->descriptor, &c, 1, MSG_PEEK | MSG_DONTWAIT) != 1;
}

bool ZQ_TSocket::SetKeepAlive(bool on)
{
    const int v = on ? 1 : 0;
    return Valid(m_handle) && setsockopt(m_handle->descriptor, SOL_SOCKET, SO_KEEPALIVE, &v, sizeof(v)) == 0;
}

[[gnu::hot]] int ZQ_TSocket::GetDescriptor() const { return m_handle ? m_handle->descriptor : -1; }

bool ZQ_TSocket::Close()
{
    if (!Valid(m_handle))
        return true;
    linger l{1, 0};
    setsockopt(m_handle->descriptor, SOL_SOCKET, SO_LINGER, &l, sizeof(l));
    if (close(m_handle->descriptor) != 0 && errno != EINTR)
        return false;
    // Stored in the shared record, so the other copies see the socket as closed too. The last
    // release then cannot close a number the system has since given to another file.
    m_handle->descriptor = -1;
    return true;
}

[[gnu::hot]] bool ZQ_TSocket::Flush()
{
    if (m_length == 0)
        return true;
    const uint32_t waiting = m_length;
    const uint32_t sent = SendNow(m_buffer, waiting);
    // Cleared only after SendNow returns: if that raises, the bytes stay buffered for another
    // Flush.
    m_length = 0;
    if (sent != waiting)
        zq_raise<ZQ_ECouldNotWriteToSocket>(kFile, __LINE__);
    return true;
}

uint32_t ZQ_TSocket::Available()
{
    int count = 0;
    if (!Valid(m_handle) || ioctl(m_handle->descriptor, FIONREAD, &count) != 0 || count < 0)
        return 0;
    return uint32_t(count);
}

// Raises when fewer than minimum bytes arrive, which can happen outside WaitForMinimum mode, and
// when minimum exceeds maximum. A minimum of 0 returns 0 without reading.
[[gnu::hot]] uint32_t ZQ_TSocket::Read(void* buffer, uint32_t minimum, uint32_t maximum)
{
    const uint32_t n = ReceiveLoop(buffer, minimum, maximum);
    if (n < minimum || (minimum > maximum))
        zq_raise<ZQ_ECouldNotReadFromSocket>(kFile, __LINE__);
    return n;
}

ZQ_IStream& ZQ_TSocket::Read(void* buffer, uint32_t length)
{
    if (ReceiveLoop(buffer, length, length) != length)
        zq_raise<ZQ_ECouldNotReadFromSocket>(kFile, __LINE__);
    return *this;
}

uint8_t ZQ_TSocket::Read()
{
    uint8_t b = 0;
    if (ReceiveLoop(&b, 1, 1) != 1)
        zq_raise<ZQ_ECouldNotReadFromSocket>(kFile, __LINE__);
    return b;
}

// Reads and discards in pieces of up to 4096 bytes, so 10000 takes 4096, 4096 and 1808. A short
// piece answers false, with the bytes read so far already gone from the stream.
bool ZQ_TSocket::Skip(uint32_t count)
{
    uint8_t piece[4096];
    uint32_t left = count;
    while (left > 0) {
        const uint32_t n = std::min<uint32_t>(left, sizeof(piece));
        const uint32_t got = ReceiveLoop(piece, n, n);
        if (got == 0)
            return false;
        left -= std::min(got, left);
        if (got < n)
            return left == 0;
    }
    return true;
}

[[gnu::hot]] ZQ_IStream& ZQ_TSocket::Write(const void* data, uint32_t length)
{
    if (Send(data, length) != length)
        zq_raise<ZQ_ECouldNotWriteToSocket>(kFile, __LINE__);
    return *this;
}

ZQ_IStream& ZQ_TSocket::Write(uint8_t value)
{
    if (Send(&value, 1) != 1)
        zq_raise<ZQ_ECouldNotWriteToSocket>(kFile, __LINE__);
    return *this;
}

ZQ_TString ZQ_TSocket::GetLocalHostName()
{
    static std::string cache;
    static std::once_flag once;
    std::call_once(once, [] {
        char name[80] = {};
        // One byte less than the array is offered, so the final zero survives even when a long
        // name is cut without a terminator.
        if (gethostname(name, 79) != 0 || !name[0])
            cache = "localhost";
        else
            cache = name;
    });
    return ZQ_TString(cache.c_str());
}

ZQ_TString ZQ_TSocket::GetHostName(bool shortName)
{
    ZQ_TString name = GetLocalHostName();
    if (shortName) {
        const int dot = name.Find('.');
        // Cuts at the first dot, so "alpha.example" gives "alpha". A name that starts with a dot
        // is returned whole, not as an empty string.
        if (dot > 0)
            return name.SubString(0, dot);
    }
    return name;
}

ZQ_TString ZQ_TSocket::GetCanonicalHostName(const ZQ_TString& host)
{
    // One answer per host: a single cached answer would be given for every
    // host asked afterwards.
    static std::mutex lock;
    // Allocated once and not deleted, so the map outlives the destruction of static objects at
    // exit.
    static std::map<std::string, std::string>* cache = new std::map<std::string, std::string>;
    const std::string key = host.ToUTF8();
    {
        // The lock covers just the map, not the lookup, which may wait on the network. Two threads
        // asking for the same new host may both look it up, and the later answer replaces the
        // earlier.
        std::lock_guard guard(lock);
        auto it = cache->find(key);
        if (it != cache->end())
            return ZQ_TString(it->second.c_str());
    }
    addrinfo hints{};
    hints.ai_flags = AI_CANONNAME;
    hints.ai_family = AF_UNSPEC;
    hints.ai_socktype = SOCK_STREAM;
    addrinfo* found = nullptr;
    std::string answer = "localhost";
    const int rc = getaddrinfo(key.c_str(), "http", &hints, &found);
    // Saved at once, because freeing the result, locking or building strings may change errno.
    const int systemError = errno;
    if (rc == 0 && found) {
        if (found->ai_canonname && found->ai_canonname[0])
            answer = found->ai_canonname;
        freeaddrinfo(found);
    }
    {
        std::lock_guard guard(lock);
        (*cache)[key] = answer;
    }
    ZQ_TString result(answer.c_str());
    // The lookup's answer is the caller's last error; for a system failure
    // it is the system's reason.
    errno = rc == EAI_SYSTEM ? systemError : rc;
    return result;
}
