// Writes the library's values and objects as readable text and reads that
// text back: numbers with type suffixes, quoted characters and strings,
// class names in front of braces, hexadecimal blocks for objects that can
// only pack themselves, and one generic reader that recognises any value
// from its first character. Syntax errors name the line.
#pragma once

#include "ZQTypes/zq_classdecl.h"
#include "ZQTypes/zq_istream.h"
#include "ZQTypes/zq_tobject.h"
#include "ZQTypes/zq_tstring.h"
#include "ZQTypes/zq_ttextstream.h"

#include <cstdint>

class ZQ_IHumanReadable;
class ZQ_IPackable;

class ZQ_THumanReadableStream : public ZQ_TObject, public virtual ZQ_IStream
{
    ZQ_DECLARE_CLASS(ZQ_THumanReadableStream)
public:
    using Manipulator = ZQ_THumanReadableStream& (*)(ZQ_THumanReadableStream&);
    // Deepest nesting of values that the reader accepts.
    static constexpr int MaxDepth = 200;

    ZQ_THumanReadableStream() = default;
    explicit ZQ_THumanReadableStream(ZQ_IStream* stream);
    ~ZQ_THumanReadableStream() override = default;

    virtual ZQ_THumanReadableStream& Bind(ZQ_IStream* stream);
    uint16_t ReadChar(uint16_t& c) { return m_text.ReadChar(c); }
    ZQ_THumanReadableStream& UnreadChar(uint16_t c);
    ZQ_THumanReadableStream& UnreadBytes(const char* p, uint32_t n);
    ZQ_THumanReadableStream& UnreadByte(char c);
    ZQ_THumanReadableStream& WriteText(const char* text);
    ZQ_TString ReadUntil(uint32_t max, const ZQ_TString& delimiters) { return m_text.ReadUntil(max, delimiters); }
    ZQ_TString ReadUntil(const ZQ_TString& delimiters) { return m_text.ReadUntil(delimiters); }
    ZQ_TString ReadWhile(uint32_t max, const ZQ_TString& set) { return m_text.ReadWhile(max, set); }
    ZQ_TString ReadWhile(const ZQ_TString& set) { return m_text.ReadWhile(set); }
    ZQ_TString ReadWhileNoCase(uint32_t max, const ZQ_TString& set) { return m_text.ReadWhileNoCase(max, set); }
    ZQ_TString ReadWhileNoCase(const ZQ_TString& set) { return m_text.ReadWhileNoCase(set); }
    uint32_t GetLine() const { return m_text.GetLine(); }
    uint32_t GetIndentation() const { return m_indent; }
    ZQ_THumanReadableStream& Indent();
    // A level of 0 or 1 becomes 0.
    ZQ_THumanReadableStream& Outdent();
    ZQ_THumanReadableStream& WriteIndentation();
    // Skips space, tab, line feed and carriage return; at the end of input
    // it simply stops.
    void SkipWhiteSpace();

    ZQ_THumanReadableStream& operator<<(Manipulator manipulator) { return manipulator(*this); }
    ZQ_THumanReadableStream& operator<<(const ZQ_IHumanReadable& object);
    ZQ_THumanReadableStream& operator<<(const char* text);
    ZQ_THumanReadableStream& operator<<(double value);
    ZQ_THumanReadableStream& operator<<(float value);
    ZQ_THumanReadableStream& operator<<(char value);
    ZQ_THumanReadableStream& operator<<(bool value);
    ZQ_THumanReadableStream& operator<<(uint64_t value);
    ZQ_THumanReadableStream& operator<<(uint32_t value);
    ZQ_THumanReadableStream& operator<<(uint16_t value);
    ZQ_THumanReadableStream& operator<<(uint8_t value);
    ZQ_THumanReadableStream& operator<<(int64_t value);
    ZQ_THumanReadableStream& operator<<(int32_t value);
    ZQ_THumanReadableStream& operator<<(int16_t value);
    ZQ_THumanReadableStream& operator<<(int8_t value);
    // The object's packed bytes in hexadecimal, 64 bytes a line.
    ZQ_THumanReadableStream& WritePackable(const ZQ_IPackable& object);

    ZQ_THumanReadableStream& operator>>(ZQ_IHumanReadable& object);
    ZQ_THumanReadableStream& operator>>(double& value);
    ZQ_THumanReadableStream& operator>>(float& value);
    ZQ_THumanReadableStream& operator>>(char& value);
    ZQ_THumanReadableStream& operator>>(bool& value);
    ZQ_THumanReadableStream& operator>>(uint64_t& value);
    ZQ_THumanReadableStream& operator>>(uint32_t& value);
    ZQ_THumanReadableStream& operator>>(uint16_t& value);
    ZQ_THumanReadableStream& operator>>(uint8_t& value);
    ZQ_THumanReadableStream& operator>>(int64_t& value);
    ZQ_THumanReadableStream& operator>>(int32_t& value);
    ZQ_THumanReadableStream& operator>>(int16_t& value);
    ZQ_THumanReadableStream& operator>>(int8_t& value);
    // Reads any value; a new object that the caller owns.
    ZQ_IHumanReadable* ReadObject();
    // ZQ_EHRSyntaxError with the message " at line N".
    [[noreturn]] void RaiseSyntaxError();

    bool Close() override { return m_text.Close(); }
    bool Flush() override { return m_text.Flush(); }
    bool IsReadable() override { return m_text.IsReadable(); }
    bool IsWritable() override { return m_text.IsWritable(); }
    bool IsMarkable() override { return m_text.IsMarkable(); }
    bool IsSeekable() override { return m_text.IsSeekable(); }
    uint32_t Available() override { return m_text.Available(); }
    uint32_t Read(void* buffer, uint32_t minimum, uint32_t maximum) override;
    ZQ_IStream& Read(void* buffer, uint32_t length) override;
    uint8_t Read() override { return m_text.Read(); }
    bool Skip(uint32_t count) override { return m_text.Skip(count); }
    ZQ_IStream& Write(const void* data, uint32_t length) override;
    ZQ_IStream& Write(uint8_t value) override;
    ZQ_IStream& Mark(uint32_t index, uint32_t limit = 0) override;
    ZQ_IStream& Unmark(uint32_t index) override;
    ZQ_IStream& Reset(uint32_t index) override;
    uint32_t Tell() override { return m_text.Tell(); }
    uint32_t Seek(uint32_t position) override { return m_text.Seek(position); }

private:
    ZQ_TString Token(const char* set);
    ZQ_IHumanReadable* ReadNumber();
    ZQ_IHumanReadable* ReadWord();
    void Expect(char c);

    uint32_t m_indent = 0;
    ZQ_TTextStream m_text;
};

ZQ_THumanReadableStream& zq_flush(ZQ_THumanReadableStream& stream);
ZQ_THumanReadableStream& zq_endl(ZQ_THumanReadableStream& stream);
ZQ_THumanReadableStream& zq_indent(ZQ_THumanReadableStream& stream);
ZQ_THumanReadableStream& zq_outdent(ZQ_THumanReadableStream& stream);
ZQ_THumanReadableStream& zq_indentation(ZQ_THumanReadableStream& stream);
ZQ_THumanReadableStream& zq_newline(ZQ_THumanReadableStream& stream);
