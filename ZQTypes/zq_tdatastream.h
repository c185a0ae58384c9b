// The packing stream whose tagged big-endian byte form is the middleware's
// wire format. It is bound to another stream (never owned) and forwards its
// own stream operations to it, with a push-back stack for look-ahead.
//
// Input is untrusted: every length is checked against what the bound stream
// can still deliver before anything is allocated for it, nesting is bounded,
// and a class named by the input is created only when it is registered and
// packable.
#pragma once

#include "ZQTypes/zq_pushback.h"
#include "ZQTypes/zq_classdecl.h"
#include "ZQTypes/zq_ipacking.h"
#include "ZQTypes/zq_istream.h"
#include "ZQTypes/zq_iunpacking.h"
#include "ZQTypes/zq_tobject.h"

#include <cstdint>
#include <vector>

class ZQ_IHashable;
class ZQ_TAny;
class ZQ_TDataBlock;
class ZQ_TMemoryStream;
class ZQ_TString;

class ZQ_TDataStream : public ZQ_TObject,
                       public virtual ZQ_IStream,
                       public virtual ZQ_IPacking,
                       public virtual ZQ_IUnpacking
{
    ZQ_DECLARE_CLASS(ZQ_TDataStream)
public:
    // Deepest nesting of objects and sections that unpacking accepts.
    static constexpr int MaxDepth = 200;
    // Longest class name that unpacking accepts.
    static constexpr uint32_t MaxNameLength = 4096;

    ZQ_TDataStream();
    explicit ZQ_TDataStream(ZQ_IStream* stream);
    ZQ_TDataStream(const ZQ_TDataStream&) = delete;
    ZQ_TDataStream& operator=(const ZQ_TDataStream&) = delete;
    ~ZQ_TDataStream() override;

    // Enters a class in the packed-class table (index modulo 256).
    static ZQ_TClassInfo* SetPackedClass(uint32_t index, ZQ_TClassInfo* record);

    virtual ZQ_TDataStream& SetStream(ZQ_IStream* stream);
    ZQ_IStream* GetStream() const { return m_stream; }
    // Drops what a read left pushed back, as SetStream does: the bound
    // stream's bytes at its position come next.
    void Restart()
    {
        m_pushBack.Clear();
        m_recordCount = 0;
    }
    // Bytes to be read again, the first of them first.
    virtual ZQ_TDataStream& Unread(const void* bytes, uint32_t count);
    virtual ZQ_TDataStream& Unread(uint8_t byte);

    // ZQ_IStream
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

    // ZQ_IPacking
    ZQ_IPacking& Pack(const ZQ_IPackable& object) override;
    ZQ_IPacking& Pack(double value) override;
    ZQ_IPacking& Pack(float value) override;
    ZQ_IPacking& Pack(char value) override;
    ZQ_IPacking& Pack(bool value) override;
    ZQ_IPacking& Pack(uint64_t value) override;
    ZQ_IPacking& Pack(uint32_t value) override;
    ZQ_IPacking& Pack(uint16_t value) override;
    ZQ_IPacking& Pack(uint8_t value) override;
    ZQ_IPacking& Pack(int64_t value) override;
    ZQ_IPacking& Pack(int32_t value) override;
    ZQ_IPacking& Pack(int16_t value) override;
    ZQ_IPacking& Pack(int8_t value) override;
    ZQ_IPacking& PackBytes(const void* data, uint32_t length) override;
    ZQ_IPacking& WriteBytes(const void* data, uint32_t length) override;
    ZQ_IPacking& BeginClass(const char* className) override;
    ZQ_IPacking& EndClass(const char* className) override;

    // ZQ_IUnpacking
    using ZQ_IUnpacking::UnpackBytes;
    using ZQ_IUnpacking::UnpackObject;
    ZQ_IUnpacking& Unpack(ZQ_IPackable& object) override;
    ZQ_IUnpacking& Unpack(double& value) override;
    ZQ_IUnpacking& Unpack(float& value) override;
    ZQ_IUnpacking& Unpack(char& value) override;
    ZQ_IUnpacking& Unpack(bool& value) override;
    ZQ_IUnpacking& Unpack(uint64_t& value) override;
    ZQ_IUnpacking& Unpack(uint32_t& value) override;
    ZQ_IUnpacking& Unpack(uint16_t& value) override;
    ZQ_IUnpacking& Unpack(uint8_t& value) override;
    ZQ_IUnpacking& Unpack(int64_t& value) override;
    ZQ_IUnpacking& Unpack(int32_t& value) override;
    ZQ_IUnpacking& Unpack(int16_t& value) override;
    ZQ_IUnpacking& Unpack(int8_t& value) override;
    uint32_t UnpackBytes(void* buffer, uint32_t minimum, uint32_t maximum) override;
    ZQ_IUnpacking& ReadBytes(void* buffer, uint32_t length) override;
    ZQ_IUnpacking& UnpackBeginClass(const char* className) override;
    ZQ_IUnpacking& UnpackEndClass(const char* className) override;
    ZQ_IUnpacking& SkipValue() override;
    uint8_t PeekTag() override;
    ZQ_IPackable* UnpackObject(bool keepUnregistered) override;

    // A dictionary entry whose key is a short string and whose value is a
    // number or a short string, in one piece on a plain memory stream: the
    // same bytes as Pack(key) then Pack(value). False, with nothing written,
    // when the entry takes the general path.
    // indices keeps the class indices looked up, for the next entries.
    struct ShortIndices
    {
        static constexpr int kUnknown = -2;
        int string = kUnknown;
        int any = kUnknown;
    };
    bool PackShortEntry(const ZQ_IPackable& key, const ZQ_TAny& value, ShortIndices& indices);
    // The n entries of a dictionary (keys[i] with *values[i], each value a
    // dictionary's own) when every one is such an entry, in one piece: the
    // bytes of PackShortEntry for each in turn, after the entry count as
    // Pack(uint32_t) writes it when withCount is set. False, with nothing
    // written, when any takes the general path.
    bool PackShortEntries(const ZQ_IHashable* const* keys, const ZQ_TAny* const* values, uint32_t n,
                          bool withCount = false);
    // The same bytes into bytes (room bytes) rather than a stream: their
    // length, or 0 when any entry takes the general path or they do not fit.
    static uint32_t PackedShortEntries(uint8_t* bytes, uint32_t room, const ZQ_IHashable* const* keys,
                                       const ZQ_TAny* const* values, uint32_t n, bool withCount);
    // Reads such an entry: its key, the value into value; null, with
    // nothing read, when the bytes ahead are anything else.
    ZQ_TString* UnpackShortEntry(ZQ_TAny& value);
    // Reads an object of the class `record` (a dictionary) packed as its
    // entry count n, then n such entries whose keys are exactly keys[i], in
    // that order, giving values[i] each value; a text goes into the string
    // a value holds when it takes it (ZQ_TString::TakeBigEndianUnits).
    // False, with nothing read or changed, when the bytes ahead are
    // anything else, are not whole in a plain memory stream, or n is above
    // kMaxEntriesAgain.
    static constexpr uint32_t kMaxEntriesAgain = 16;
    bool UnpackShortEntriesAgain(const ZQ_TClassInfo* record, const ZQ_TString* const* keys, ZQ_TAny* const* values,
                                 uint32_t n);

    // Room for the packed form of a number or a short text (PackedShortValue).
    static constexpr uint32_t kShortValueRoom = 4 + 11 + 2 * 64;
    // The bytes Pack(value) writes when the value is a number or a short
    // text, into bytes (room for kShortValueRoom); 0 for any other value.
    static uint32_t PackedShortValue(uint8_t* bytes, const ZQ_TAny& value);
    // The two bytes Pack(bool) writes.
    static uint32_t PackedBool(uint8_t* bytes, bool value);
    // The index Pack writes for an object of the class (zq_GetPackedIndexFromTop),
    // the request's own classes without a look in the table.
    static int PackedIndexOf(const ZQ_TClassInfo* record);
    // Their inverses over bytes received whole: what Unpack(value) reads when
    // the bytes at `bytes` are a number or a short text (a value exactly of
    // ZQ_TAny), and what Unpack(bool&) reads. The bytes taken, or 0, with
    // nothing changed, where Unpack would take another path or raise.
    static uint32_t UnpackedShortValue(const uint8_t* bytes, uint32_t available, ZQ_TAny& value);
    static uint32_t UnpackedBool(const uint8_t* bytes, uint32_t available, bool& value);

    // The 32- and 64-bit patterns of the wire's float and double forms.
    static uint32_t FloatBits(float value);
    static float FloatFromBits(uint32_t bits);
    static uint64_t DoubleBits(double value);
    static double DoubleFromBits(uint64_t bits);

private:
    ZQ_IStream& Bound();
    // The bound stream's bytes, in place when it is a plain memory stream
    // and nothing is pushed back or recorded; else through its interface.
    void Put(const void* data, uint32_t length);
    void Put(uint8_t byte);
    void Take(void* buffer, uint32_t length);
    uint8_t Take();
    void Record(const uint8_t* bytes, uint32_t count);
    uint64_t ReadTagged(uint8_t tag, int width);
    ZQ_TDataStream& WriteTagged(uint8_t tag, uint64_t value, int width);
    uint32_t ReadLength();
    // Raises ZQ_EWrongPacketSize when fewer than count bytes can still come.
    void RequireAvailable(uint64_t count);
    bool UnpackNamedInto(ZQ_IPackable& object);
    ZQ_IPackable* CreatePackable(ZQ_TClassInfo* record);
    ZQ_IPackable* UnpackUnregistered(uint8_t tag, uint32_t length, const char* name);
    // Whether the bytes ahead can be read in place.
    bool InPlace() const { return m_memory && !m_recorder && m_pushBack.Empty(); }
    // A value's packed form when it is a number or a short string, into
    // bytes; 0 when it takes the general path.
    static uint32_t ShortValueForm(uint8_t* bytes, const ZQ_TAny& value, ShortIndices& indices);
    // A number value's tag and big-endian bytes at p, as Pack writes them;
    // their length, or 0 when the value is not a number.
    static uint32_t NumberValueForm(uint8_t* p, const ZQ_TAny& value);
    static uint32_t FloatingValueForm(uint8_t* p, const ZQ_TAny& value);
    // The length of the short value form at p (0: none) and its string's
    // unit count; SetShortValue then gives the value what was read.
    static uint32_t ShortValueAt(const uint8_t* p, uint32_t available, uint32_t& unitCount);
    static void SetShortValue(ZQ_TAny& value, const uint8_t* p, ZQ_TString* text);

    ZQ_IStream* m_stream = nullptr;
    // The bound stream when it is exactly a memory stream, else null.
    ZQ_TMemoryStream* m_memory = nullptr;
    ZQ_PushBack m_pushBack;
    uint32_t m_recordCount = 0;
    ZQ_TDataBlock* m_recorder = nullptr;
};

// True when the class or one of its bases declares ZQ_IPackable: the only
// classes that input may create by name.
bool zq_IsPackableClass(const ZQ_TClassInfo* record);

// Raises ZQ_EWrongPacketSize when the unpacking stream is a stream that can
// no longer deliver count bytes; lets a value check a length it read before
// allocating for it.
void zq_RequireUnpackable(ZQ_IUnpacking& unpacking, uint64_t count);
