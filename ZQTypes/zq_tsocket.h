// IPv4 TCP sockets: the socket (a byte stream with optional write buffering,
// read and write time-outs and three modes), the set of sockets waited on
// together, and a connected pair on the loopback.
#pragma once

#include "ZQTypes/zq_classdecl.h"
#include "ZQTypes/zq_istream.h"
#include "ZQTypes/zq_tobject.h"
#include "ZQTypes/zq_tstring.h"

#include <cstdint>
#include <vector>

struct ZQ_TSocketHandle;

class ZQ_TSocket : public ZQ_TObject, public virtual ZQ_IStream
{
    ZQ_DECLARE_CLASS(ZQ_TSocket)
public:
    // Mode 0: a read waits for its minimum; 1: a read returns after one
    // receive; 2: as 1, and the socket does not block.
    enum Mode : int32_t {
        WaitForMinimum = 0,
        SingleReceive = 1,
        NonBlocking = 2
    };
    static constexpr uint32_t kLoopback = 0x7F000001;
    static constexpr uint32_t kAnyAddress = 0;

    ZQ_TSocket();
    // Shares the other's connection; copies its waiting bytes.
    ZQ_TSocket(const ZQ_TSocket& other);
    // Sends what is buffered (ignoring failures) and lets go of the connection.
    ~ZQ_TSocket() override;

    virtual ZQ_TSocket& operator=(const ZQ_TSocket& other);
    // A fresh, unconnected socket in place of this one.
    virtual ZQ_TSocket& Reset();
    using ZQ_IStream::Reset;
    // Binds to every local address; port 0 lets the system choose.
    virtual ZQ_TSocket& Bind(uint16_t port, bool reuseAddress);
    // Binds to one local address (host order), e.g. kLoopback.
    virtual ZQ_TSocket& Bind(uint16_t port, bool reuseAddress, uint32_t address);
    virtual ZQ_TSocket& Listen(int backlog);
    virtual bool Connect(uint32_t address, uint16_t port);
    // An empty host means "localhost"; false when it cannot be resolved or
    // connected.
    virtual bool Connect(const ZQ_TString& host, uint16_t port);
    virtual ZQ_TSocket Accept();
    virtual uint32_t GetRemoteAddress() const;
    virtual uint16_t GetRemotePort() const;
    // Looks at waiting bytes without taking them; 0 when the peer has closed.
    virtual int32_t Peek(void* buffer, int32_t size);
    // The receive loop for n bytes (see the modes); gives the count received.
    virtual uint32_t Receive(void* buffer, uint32_t n);
    // Unbuffered: one send, gives the count accepted. Buffered: appends.
    virtual uint32_t Send(const void* data, uint32_t n);
    virtual int32_t GetMode() const;
    // Gives the previous mode.
    virtual int32_t SetMode(int32_t mode);
    virtual bool IsBuffered() const { return m_buffered; }
    // Sends what waits when the flag changes; gives the previous flag.
    virtual bool SetBuffered(bool buffered);
    // Milliseconds; 0 for none, -1 when it cannot be read.
    virtual int32_t GetReadTimeOut() const;
    // A negative value means no time-out, 0 becomes 1; gives the previous value.
    virtual int32_t SetReadTimeOut(int32_t milliseconds);
    virtual int32_t GetWriteTimeOut() const;
    virtual int32_t SetWriteTimeOut(int32_t milliseconds);
    virtual uint16_t GetLocalPort() const;
    virtual bool HasData() const;
    virtual bool IsClosed() const;
    virtual bool SetKeepAlive(bool on);

    uint32_t GetBufferCapacity() const { return m_capacity; }
    uint32_t GetBufferedLength() const { return m_length; }
    // The descriptor, -1 when there is none.
    int GetDescriptor() const;

    // ZQ_IStream
    bool Close() override;
    bool Flush() override;
    bool IsReadable() override { return true; }
    bool IsWritable() override { return true; }
    uint32_t Available() override;
    uint32_t Read(void* buffer, uint32_t minimum, uint32_t maximum) override;
    ZQ_IStream& Read(void* buffer, uint32_t length) override;
    uint8_t Read() override;
    bool Skip(uint32_t count) override;
    ZQ_IStream& Write(const void* data, uint32_t length) override;
    ZQ_IStream& Write(uint8_t value) override;

    // This machine's name, read once.
    static ZQ_TString GetLocalHostName();
    // Cut before the first dot (not at the start) when shortName is true.
    static ZQ_TString GetHostName(bool shortName);
    // The host's canonical name, "localhost" when it cannot be found. A
    // lookup leaves its result code in errno: 0, or the EAI_ code of the
    // failure (the system's errno for EAI_SYSTEM).
    static ZQ_TString GetCanonicalHostName(const ZQ_TString& host);
    static bool StartNetworking();

private:
    friend class ZQ_TSocketPair;
    explicit ZQ_TSocket(ZQ_TSocketHandle* adopted);
    uint32_t ReceiveLoop(void* buffer, uint32_t minimum, uint32_t maximum);
    uint32_t SendNow(const void* data, uint32_t length);
    void CopyBufferFrom(const ZQ_TSocket& other);
    void FreeBuffer();

    bool m_buffered = false;
    uint8_t* m_buffer = nullptr;
    uint32_t m_capacity = 0;
    uint32_t m_length = 0;
    ZQ_TSocketHandle* m_handle = nullptr;
};

// Sockets waited on together for readability. Holds descriptors only, so it
// keeps no socket alive; it has no limit on its size.
class ZQ_TSocketSet : public ZQ_TObject
{
    ZQ_DECLARE_CLASS(ZQ_TSocketSet)
public:
    ZQ_TSocketSet() = default;
    explicit ZQ_TSocketSet(const ZQ_TSocket& socket);
    ZQ_TSocketSet(const ZQ_TSocketSet& other);

    virtual ZQ_TSocketSet operator+(const ZQ_TSocketSet& other) const;
    virtual ZQ_TSocketSet operator+(const ZQ_TSocket& socket) const;
    virtual ZQ_TSocketSet operator-(const ZQ_TSocketSet& other) const;
    virtual ZQ_TSocketSet operator-(const ZQ_TSocket& socket) const;
    virtual ZQ_TSocketSet& operator=(const ZQ_TSocketSet& other);
    virtual ZQ_TSocketSet& operator=(const ZQ_TSocket& socket);
    virtual ZQ_TSocketSet& operator+=(const ZQ_TSocketSet& other);
    virtual ZQ_TSocketSet& operator+=(const ZQ_TSocket& socket);
    virtual ZQ_TSocketSet& operator-=(const ZQ_TSocketSet& other);
    virtual ZQ_TSocketSet& operator-=(const ZQ_TSocket& socket);
    virtual ZQ_TSocketSet& ClearResults();
    // Waits at most the given time (negative: without limit); true when a
    // member is readable or has an error.
    virtual bool Select(int32_t milliseconds);
    virtual bool IsReadable(const ZQ_TSocket& socket) const;
    virtual bool HasError(const ZQ_TSocket& socket) const;

    uint32_t Size() const { return uint32_t(m_members.size()); }

private:
    void Add(int descriptor);
    void RemoveDescriptor(int descriptor);

    std::vector<int> m_members;
    std::vector<int> m_readable;
    std::vector<int> m_errors;
};

// Two sockets connected to each other through the loopback.
class ZQ_TSocketPair : public ZQ_TObject
{
    ZQ_DECLARE_CLASS(ZQ_TSocketPair)
public:
    ZQ_TSocketPair();
    ZQ_TSocketPair(const ZQ_TSocketPair&) = delete;
    ZQ_TSocketPair& operator=(const ZQ_TSocketPair&) = delete;
    ~ZQ_TSocketPair() override;
    // Index above 0: the connecting end; any other: the accepted end.
    virtual ZQ_TSocket* Get(int index);

private:
    ZQ_TSocket* m_sockets[2] = {nullptr, nullptr};
};
