// A standard library stream seen as a ZQ_IStream. The standard stream is
// never owned, flushed on destruction or cleared: a set state flag makes
// every later write or move fail.
#pragma once

#include "ZQTypes/zq_classdecl.h"
#include "ZQTypes/zq_istream.h"
#include "ZQTypes/zq_tobject.h"

#include <cstdint>
#include <iosfwd>

class ZQ_TCxxStream : public ZQ_TObject, public virtual ZQ_IStream
{
    ZQ_DECLARE_CLASS(ZQ_TCxxStream)
public:
    enum Mode : uint8_t {
        Unbound = 0,
        InOut = 1,
        In = 2,
        Out = 3
    };

    ZQ_TCxxStream() = default;
    explicit ZQ_TCxxStream(std::iostream& stream) { Bind(stream); }
    explicit ZQ_TCxxStream(std::istream& stream) { Bind(stream); }
    explicit ZQ_TCxxStream(std::ostream& stream) { Bind(stream); }
    ZQ_TCxxStream(const ZQ_TCxxStream& other) = default;
    ~ZQ_TCxxStream() override;

    virtual ZQ_TCxxStream& operator=(const ZQ_TCxxStream& other);
    virtual ZQ_TCxxStream& Bind(std::ostream& stream);
    virtual ZQ_TCxxStream& Bind(std::istream& stream);
    virtual ZQ_TCxxStream& Bind(std::iostream& stream);
    Mode GetMode() const { return m_mode; }

    bool Close() override;
    bool Flush() override;
    bool IsReadable() override;
    bool IsWritable() override;
    uint32_t Available() override;
    uint32_t Read(void* buffer, uint32_t minimum, uint32_t maximum) override;
    ZQ_IStream& Read(void* buffer, uint32_t length) override;
    uint8_t Read() override;
    bool Skip(uint32_t count) override;
    ZQ_IStream& Write(const void* data, uint32_t length) override;
    ZQ_IStream& Write(uint8_t value) override;

private:
    void RequireBound() const;
    std::istream& Input();
    std::ostream& Output();

    Mode m_mode = Unbound;
    std::ios* m_stream = nullptr;
    std::istream* m_in = nullptr;
    std::ostream* m_out = nullptr;
};
