// A character layer over any byte stream: UTF-8 decoding into 16-bit
// characters, token readers over character sets, a push-back store for
// look-ahead, and a line counter.
#pragma once

#include "ZQTypes/zq_pushback.h"
#include "ZQTypes/zq_classdecl.h"
#include "ZQTypes/zq_istream.h"
#include "ZQTypes/zq_tobject.h"
#include "ZQTypes/zq_tstring.h"

#include <cstdint>
#include <vector>

class ZQ_TTextStream : public ZQ_TObject, public virtual ZQ_IStream
{
    ZQ_DECLARE_CLASS(ZQ_TTextStream)
public:
    static constexpr uint32_t NoLimit = 0xFFFFFFFFu;

    ZQ_TTextStream() = default;
    explicit ZQ_TTextStream(ZQ_IStream* stream);
    ZQ_TTextStream(const ZQ_TTextStream&) = delete;
    ZQ_TTextStream& operator=(const ZQ_TTextStream&) = delete;
    ~ZQ_TTextStream() override = default;

    virtual ZQ_TTextStream& Bind(ZQ_IStream* stream);
    virtual uint16_t ReadChar(uint16_t& c);
    virtual uint16_t ReadChar();
    // The character's UTF-8 bytes; the character 0 pushes nothing.
    virtual ZQ_TTextStream& UnreadChar(uint16_t c);
    // p[0] is read first.
    virtual ZQ_TTextStream& UnreadBytes(const char* p, uint32_t n);
    virtual ZQ_TTextStream& UnreadByte(char c);
    virtual ZQ_TTextStream& WriteText(const char* text);
    virtual ZQ_TString ReadUntil(uint32_t max, const ZQ_TString& delimiters);
    ZQ_TString ReadUntil(const ZQ_TString& delimiters) { return ReadUntil(NoLimit, delimiters); }
    virtual ZQ_TString ReadWhile(uint32_t max, const ZQ_TString& set);
    ZQ_TString ReadWhile(const ZQ_TString& set) { return ReadWhile(NoLimit, set); }
    virtual ZQ_TString ReadWhileNoCase(uint32_t max, const ZQ_TString& set);
    ZQ_TString ReadWhileNoCase(const ZQ_TString& set) { return ReadWhileNoCase(NoLimit, set); }
    virtual uint32_t GetLine() const { return m_line; }
    ZQ_IStream* GetStream() const { return m_stream; }

    bool Close() override;
    bool Flush() override;
    bool IsReadable() override { return m_stream && m_stream->IsReadable(); }
    bool IsWritable() override { return m_stream && m_stream->IsWritable(); }
    bool IsMarkable() override { return m_stream && m_stream->IsMarkable(); }
    bool IsSeekable() override { return m_stream && m_stream->IsSeekable(); }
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
    enum class Mode {
        Until,
        While,
        WhileNoCase
    };
    ZQ_TString ReadToken(uint32_t max, const ZQ_TString& set, Mode mode);
    ZQ_IStream& Bound();
    void CountLines(const void* bytes, uint32_t n);

    ZQ_IStream* m_stream = nullptr;
    uint32_t m_line = 0;
    ZQ_PushBack m_pushBack;
};
