// A read buffer and a write buffer in front of another stream, so that many
// small reads and writes become few large ones; marks and positions on top of
// a bound stream that can seek. The bound stream is never owned. The read
// side and the write side keep their own base and position.
#pragma once

#include "ZQTypes/zq_classdecl.h"
#include "ZQTypes/zq_istream.h"
#include "ZQTypes/zq_tobject.h"

#include <cstdint>

class ZQ_TBufferedStream : public ZQ_TObject, public virtual ZQ_IStream
{
    ZQ_DECLARE_CLASS(ZQ_TBufferedStream)
public:
    static constexpr uint32_t DefaultSize = 4096;
    // Smaller buffer sizes are raised to this.
    static constexpr uint32_t MinimumSize = 256;

    ZQ_TBufferedStream();
    ZQ_TBufferedStream(uint32_t readSize, uint32_t writeSize);
    ZQ_TBufferedStream(ZQ_IStream* stream, uint32_t readSize = DefaultSize, uint32_t writeSize = DefaultSize);
    ZQ_TBufferedStream(const ZQ_TBufferedStream& other);
    // Flushes; a failure to deliver the last bytes cannot be reported here.
    ~ZQ_TBufferedStream() override;

    virtual ZQ_TBufferedStream& operator=(const ZQ_TBufferedStream& other);
    // Flushes the stream bound before; both buffers restart empty at the new
    // stream's position.
    virtual ZQ_TBufferedStream& Bind(ZQ_IStream* stream);
    ZQ_IStream* GetStream() const { return m_stream; }
    uint32_t GetReadBufferSize() const { return m_readSize; }
    uint32_t GetWriteBufferSize() const { return m_writeSize; }

    bool Close() override;
    bool Flush() override;
    bool IsReadable() override;
    bool IsWritable() override;
    bool IsMarkable() override;
    bool IsSeekable() override;
    uint32_t Available() override;
    uint32_t Read(void* buffer, uint32_t minimum, uint32_t maximum) override;
    ZQ_IStream& Read(void* buffer, uint32_t length) override;
    uint8_t Read() override;
    bool Skip(uint32_t count) override;
    ZQ_IStream& Write(const void* data, uint32_t length) override;
    ZQ_IStream& Write(uint8_t value) override;
    ZQ_IStream& Mark(uint32_t index, uint32_t limit = 0) override;
    ZQ_IStream& Unmark(uint32_t index) override;
    ZQ_IStream& Reset(uint32_t index) override;
    uint32_t Tell() override;
    uint32_t Seek(uint32_t position) override;

private:
    ZQ_IStream& Bound();
    void Refill();
    void WriteOut();
    void Release();

    ZQ_IStream* m_stream = nullptr;
    uint8_t* m_readBuffer = nullptr;
    uint8_t* m_writeBuffer = nullptr;
    uint32_t m_readSize = DefaultSize;
    uint32_t m_writeSize = DefaultSize;
    uint32_t m_readFill = 0;
    uint32_t m_writeFill = 0;
    uint32_t m_readPosition = 0;
    uint32_t m_writePosition = 0;
    uint32_t m_readBase = 0;
    uint32_t m_writeBase = 0;
    uint32_t* m_marks = nullptr;
};
