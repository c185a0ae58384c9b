// The binary data stream: tagged values, objects by packed-class index or by
// name, class sections, and the recorder that keeps the bytes of objects of
// unregistered classes.
#include "ZQTypes/zq_tdatastream.h"

#include "ZQTypes/Private/Source/zq_bigendianunits.h"

#include "ZQTypes/zq_exceptions.h"
#include "ZQTypes/zq_ihashable.h"
#include "ZQTypes/zq_ipackable.h"
#include "ZQTypes/zq_packedclasses.h"
#include "ZQTypes/zq_tany.h"
#include "ZQTypes/zq_tdatablock.h"
#include "ZQTypes/zq_tdict.h"
#include "ZQTypes/zq_tmemorystream.h"
#include "ZQTypes/zq_tstring.h"
#include "ZQTypes/zq_tunknown.h"

#include <cmath>
#include <cstring>
#include <memory>
#include <string>
#include <typeinfo>

namespace {

const char* const kSource = "ZQTypes/Private/Source/zq_tdatastream";

enum Tag : uint8_t {
    kNoObject = 0,
    kInt8 = 1,
    kInt16 = 2,
    kInt32 = 3,
    kInt64 = 4,
    kUInt8 = 5,
    kUInt16 = 6,
    kUInt32 = 7,
    kUInt64 = 8,
    kBool = 9,
    kChar = 10,
    kFloat = 11,
    kDouble = 12,
    kObjectByName = 13,
    kClassSection = 14,
    kBytes = 15,
    kEnd = 0xFF,
};

ZQ_TObject* CreateDataStream() { return new ZQ_TDataStream(); }

[[noreturn]] void WrongType(int line) { zq_raise<ZQ_EWrongPackedType>(kSource, line); }

// Keys and most texts are at most this many units: their whole packed form
// is written, or read, in one piece on the stack.
constexpr uint32_t kShortString = 64;

uint32_t BigEndian32(const uint8_t* p)
{
    return (uint32_t(p[0]) << 24) | (uint32_t(p[1]) << 16) | (uint32_t(p[2]) << 8) | p[3];
}

void PutBigEndian32(uint8_t* p, uint32_t v)
{
    p[0] = uint8_t(v >> 24);
    p[1] = uint8_t(v >> 16);
    p[2] = uint8_t(v >> 8);
    p[3] = uint8_t(v);
}

// A short string's packed form (its index, then what ZQ_TString::Pack
// writes: the unit count, then the units high byte first as bytes) into
// bytes (room for 11 + 2 * kShortString); gives its length.
[[gnu::always_inline]] inline uint32_t ShortStringForm(uint8_t* bytes, uint8_t index, const ZQ_TString& text)
{
    const uint32_t n = text.Length();
    bytes[0] = index;
    bytes[1] = kUInt32;
    PutBigEndian32(bytes + 2, n);
    bytes[6] = kBytes;
    PutBigEndian32(bytes + 7, 2 * n);
    zq_units::SwapUnits(bytes + 11, text.Units(), n);
    return 11 + 2 * n;
}

// The same in one write to the memory stream.
void PackShortString(ZQ_TMemoryStream& memory, uint8_t index, const ZQ_TString& text)
{
    uint8_t bytes[11 + 2 * kShortString];
    memory.WriteInPlace(bytes, ShortStringForm(bytes, index, text));
}

// The ten bytes of a short string's form before its units, as two words
// read in the machine's order: kUInt32, the unit count n, kBytes, then 2 n;
// each count big-endian and below 256, so in its last byte. The machine's
// order is little-endian (zq_bigendianunits.h holds to it).
[[gnu::always_inline]] inline uint64_t ShortStringHead(uint32_t n)
{
    return uint64_t(kUInt32) | uint64_t(n) << 32 | uint64_t(kBytes) << 40;
}
[[gnu::always_inline]] inline uint16_t ShortStringTail(uint32_t n)
{
    static_assert(2 * kShortString < 256);
    return uint16_t((2 * n) << 8);
}

// The length of a short string's packed form (after its index) whole at p,
// with no zero unit, and its unit count; 0 when there is none, so that
// ZQ_TString::Unpack reads it and raises what it raises.
[[gnu::hot]] uint32_t ShortStringAt(const uint8_t* p, uint32_t available, uint32_t& count)
{
    if (available < 10 || p[0] != kUInt32 || p[5] != kBytes)
        return 0;
    const uint32_t n = BigEndian32(p + 1);
    if (n > kShortString || BigEndian32(p + 6) != 2 * n || available - 10 < 2 * n)
        return 0;
    if (zq_units::HasZeroUnit(p + 10, n))
        return 0;
    count = n;
    return 10 + 2 * n;
}

// The string of the short form at p (see ShortStringAt).
ZQ_TString* ShortStringOf(const uint8_t* p, uint32_t count) { return ZQ_TString::FromBigEndianUnits(p + 10, count); }

// The string whose packed form (after its index) lies whole in the memory
// stream, when it is short and holds no zero unit; else null, and nothing
// is taken.
ZQ_TString* ReadShortString(ZQ_TMemoryStream& memory)
{
    const uint32_t at = memory.Tell();
    const uint32_t size = memory.GetSize();
    if (at > size)
        return nullptr;
    const uint8_t* p = memory.GetData() + at;
    uint32_t n = 0;
    const uint32_t length = ShortStringAt(p, size - at, n);
    if (!length)
        return nullptr;
    ZQ_TString* text = ShortStringOf(p, n);
    memory.Seek(at + length);
    return text;
}

// The wire tag and width of a value's number, by the value's code; width 0
// for any other code.
struct NumberForm
{
    uint8_t tag;
    int width;
};

NumberForm NumberFormOf(int32_t code)
{
    // Codes Int8 to Double, in order; each tag is its code less one.
    static constexpr uint8_t kWidths[] = {1, 2, 4, 8, 1, 2, 4, 8, 1, 1, 4, 8};
    static_assert(ZQ_TAny::Double - ZQ_TAny::Int8 + 1 == sizeof kWidths);
    static_assert(kInt8 == ZQ_TAny::Int8 - 1 && kDouble == ZQ_TAny::Double - 1 && kBool == ZQ_TAny::Bool - 1);
    if (code < ZQ_TAny::Int8 || code > ZQ_TAny::Double)
        return {0, 0};
    return {uint8_t(code - 1), kWidths[code - ZQ_TAny::Int8]};
}

// Room for a short key and a short value side by side.
constexpr uint32_t kShortValueRoom = 4 + 11 + 2 * kShortString;
constexpr uint32_t kShortEntryRoom = 11 + 2 * kShortString + kShortValueRoom;

// The exact string an object is, or null.
const ZQ_TString* ExactString(const ZQ_IPackable* object)
{
    if (!object || typeid(*object) != typeid(ZQ_TString))
        return nullptr;
    return static_cast<const ZQ_TString*>(dynamic_cast<const void*>(object));
}

// The indices of the classes every request is made of, found again only
// when the table has changed since this thread last looked.
struct RequestIndices
{
    uint64_t stores = ~uint64_t(0);
    const ZQ_TClassInfo* anyRecord = nullptr;
    const ZQ_TClassInfo* stringRecord = nullptr;
    const ZQ_TClassInfo* dictRecord = nullptr;
    int any = -1;
    int string = -1;
    int dict = -1;
};
thread_local RequestIndices t_requestIndices;

[[gnu::hot]] const RequestIndices& RequestIndicesNow()
{
    RequestIndices& r = t_requestIndices;
    const uint64_t stores = zq_PackedClassStores();
    if (r.stores != stores) {
        r.anyRecord = ZQ_TAny::ClassInfo();
        r.stringRecord = ZQ_TString::ClassInfo();
        r.dictRecord = ZQ_TDict::ClassInfo();
        r.any = zq_GetPackedIndexFromTop(r.anyRecord);
        r.string = zq_GetPackedIndexFromTop(r.stringRecord);
        r.dict = zq_GetPackedIndexFromTop(r.dictRecord);
        r.stores = stores;
    }
    return r;
}

// Bounds the nesting of objects and sections read by this thread.
thread_local int t_depth = 0;

struct DepthGuard
{
    DepthGuard()
    {
        if (++t_depth > ZQ_TDataStream::MaxDepth) {
            --t_depth;
            WrongType(__LINE__);
        }
    }
    ~DepthGuard() { --t_depth; }
    DepthGuard(const DepthGuard&) = delete;
    DepthGuard& operator=(const DepthGuard&) = delete;
};

} // namespace

ZQ_TClassInfo* ZQ_TDataStream::ClassInfo()
{
    return ZQ_TClassInfo::Declare(false, "ZQ_TDataStream", sizeof(ZQ_TDataStream), ZQ_TObject::ClassInfo(),
                                  &CreateDataStream, nullptr,
                                  {ZQ_IStream::ClassInfo(), ZQ_IPacking::ClassInfo(), ZQ_IUnpacking::ClassInfo()});
}

void* ZQ_TDataStream::FindClass(const char* name)
{
    if (!name)
        return ClassInfo();
    if (std::strcmp(name, "ZQ_TDataStream") == 0)
        return this;
    if (void* p = ZQ_TObject::FindClass(name))
        return p;
    if (void* p = ZQ_IStream::FindClass(name))
        return p;
    if (void* p = ZQ_IPacking::FindClass(name))
        return p;
    return ZQ_IUnpacking::FindClass(name);
}

ZQ_TDataStream::ZQ_TDataStream() = default;

ZQ_TDataStream::ZQ_TDataStream(ZQ_IStream* stream) { SetStream(stream); }

ZQ_TDataStream::~ZQ_TDataStream() = default;

ZQ_TClassInfo* ZQ_TDataStream::SetPackedClass(uint32_t index, ZQ_TClassInfo* record)
{
    return zq_SetPackedClass(index, record);
}

ZQ_TDataStream& ZQ_TDataStream::SetStream(ZQ_IStream* stream)
{
    if (stream == static_cast<ZQ_IStream*>(this))
        return *this;
    m_stream = stream;
    // Only the class itself: a derived stream may do more in its writes.
    m_memory = stream && typeid(*stream) == typeid(ZQ_TMemoryStream)
                   ? static_cast<ZQ_TMemoryStream*>(dynamic_cast<void*>(stream))
                   : nullptr;
    m_pushBack.Clear();
    m_recordCount = 0;
    return *this;
}

ZQ_IStream& ZQ_TDataStream::Bound()
{
    if (!m_stream)
        zq_raise<ZQ_EStreamIsNotBound>(kSource, __LINE__);
    return *m_stream;
}

ZQ_TDataStream& ZQ_TDataStream::Unread(uint8_t byte)
{
    m_pushBack.Push(byte);
    if (m_recorder && m_recordCount > 0)
        --m_recordCount;
    return *this;
}

ZQ_TDataStream& ZQ_TDataStream::Unread(const void* bytes, uint32_t count)
{
    const auto* p = static_cast<const uint8_t*>(bytes);
    for (uint32_t i = count; i > 0; --i)
        m_pushBack.Push(p[i - 1]);
    if (m_recorder)
        m_recordCount = m_recordCount > count ? m_recordCount - count : 0;
    return *this;
}

inline void ZQ_TDataStream::Put(const void* data, uint32_t length)
{
    if (m_memory)
        m_memory->WriteInPlace(data, length);
    else
        Write(data, length);
}

inline void ZQ_TDataStream::Put(uint8_t byte)
{
    if (m_memory)
        m_memory->WriteInPlace(&byte, 1);
    else
        Write(byte);
}

inline void ZQ_TDataStream::Take(void* buffer, uint32_t length)
{
    if (m_memory && !m_recorder && m_pushBack.Empty())
        m_memory->ReadInPlace(buffer, length);
    else
        Read(buffer, length);
}

inline uint8_t ZQ_TDataStream::Take()
{
    if (m_memory && !m_recorder && m_pushBack.Empty())
        return m_memory->ReadInPlace();
    return Read();
}

void ZQ_TDataStream::Record(const uint8_t* bytes, uint32_t count)
{
    if (!m_recorder || count == 0)
        return;
    m_recorder->Write(m_recordCount, bytes, count);
    m_recordCount += count;
}

// ---------------------------------------------------------------- ZQ_IStream

bool ZQ_TDataStream::Close()
{
    ZQ_IStream& s = Bound();
    m_pushBack.Clear();
    m_recordCount = 0;
    return s.Close();
}

bool ZQ_TDataStream::Flush() { return Bound().Flush(); }
bool ZQ_TDataStream::IsReadable() { return m_stream && m_stream->IsReadable(); }
bool ZQ_TDataStream::IsWritable() { return m_stream && m_stream->IsWritable(); }
bool ZQ_TDataStream::IsMarkable() { return m_stream && m_stream->IsMarkable(); }
bool ZQ_TDataStream::IsSeekable() { return m_stream && m_stream->IsSeekable(); }

uint32_t ZQ_TDataStream::Available()
{
    const uint64_t n = uint64_t(Bound().Available()) + m_pushBack.Size();
    return n > UINT32_MAX ? UINT32_MAX : uint32_t(n);
}

uint8_t ZQ_TDataStream::Read()
{
    ZQ_IStream& s = Bound();
    const uint8_t b = m_pushBack.Empty() ? s.Read() : m_pushBack.Pop();
    Record(&b, 1);
    return b;
}

ZQ_IStream& ZQ_TDataStream::Read(void* buffer, uint32_t length)
{
    ZQ_IStream& s = Bound();
    auto* out = static_cast<uint8_t*>(buffer);
    const uint32_t taken = m_pushBack.Take(out, length);
    if (taken < length)
        s.Read(out + taken, length - taken);
    Record(out, length);
    return *this;
}

uint32_t ZQ_TDataStream::Read(void* buffer, uint32_t minimum, uint32_t maximum)
{
    ZQ_IStream& s = Bound();
    auto* out = static_cast<uint8_t*>(buffer);
    uint32_t taken = 0;
    if (m_pushBack.Empty()) {
        taken = s.Read(out, minimum, maximum);
    } else {
        taken = m_pushBack.Take(out, maximum);
        if (taken < maximum)
            taken += s.Read(out + taken, minimum > taken ? minimum - taken : 0, maximum - taken);
    }
    Record(out, taken);
    return taken;
}

bool ZQ_TDataStream::Skip(uint32_t count)
{
    ZQ_IStream& s = Bound();
    if (m_recorder) {
        for (uint32_t i = 0; i < count; ++i)
            Read();
        return true;
    }
    while (count > 0 && !m_pushBack.Empty()) {
        m_pushBack.Pop();
        --count;
    }
    return count == 0 ? true : s.Skip(count);
}

ZQ_IStream& ZQ_TDataStream::Write(const void* data, uint32_t length)
{
    Bound().Write(data, length);
    return *this;
}

ZQ_IStream& ZQ_TDataStream::Write(uint8_t value)
{
    Bound().Write(value);
    return *this;
}

ZQ_IStream& ZQ_TDataStream::Mark(uint32_t index, uint32_t limit)
{
    Bound().Mark(index, limit);
    return *this;
}

ZQ_IStream& ZQ_TDataStream::Unmark(uint32_t index)
{
    Bound().Unmark(index);
    return *this;
}

ZQ_IStream& ZQ_TDataStream::Reset(uint32_t index)
{
    Bound().Reset(index);
    return *this;
}

uint32_t ZQ_TDataStream::Tell() { return Bound().Tell(); }
uint32_t ZQ_TDataStream::Seek(uint32_t position) { return Bound().Seek(position); }

// ---------------------------------------------------------------- float and double

uint32_t ZQ_TDataStream::FloatBits(float value)
{
    if (std::isnan(value))
        return 0x7FC00000u;
    const uint32_t sign = std::signbit(value) ? 0x80000000u : 0;
    if (value == 0.0f)
        return 0;
    if (std::isinf(value))
        return sign | 0x7F800000u;
    const double magnitude = std::fabs(double(value));
    const int e = int(std::floor(std::logb(magnitude)));
    const int E = e + 127;
    if (E >= 255)
        return sign | 0x7F800000u;
    if (E < 0)
        return sign;
    const double scaled = std::ldexp(magnitude, 23 - e);
    const uint32_t fraction = uint32_t(uint64_t(std::floor(scaled)) % (uint64_t(1) << 23));
    return sign | (uint32_t(E) << 23) | fraction;
}

float ZQ_TDataStream::FloatFromBits(uint32_t bits)
{
    const uint32_t E = (bits >> 23) & 0xFF;
    const uint32_t fraction = bits & 0x7FFFFF;
    const bool negative = (bits & 0x80000000u) != 0;
    if (E == 255) {
        if (fraction)
            return std::nanf("");
        return negative ? -INFINITY : INFINITY;
    }
    if (bits == 0)
        return 0.0f;
    const double v = std::ldexp(double((uint64_t(1) << 23) + fraction), int(E) - 150);
    return float(negative ? -v : v);
}

uint64_t ZQ_TDataStream::DoubleBits(double value)
{
    if (std::isnan(value))
        return uint64_t(0x7FF80000u) << 32;
    const uint64_t sign = std::signbit(value) ? (uint64_t(1) << 63) : 0;
    if (value == 0.0)
        return 0;
    if (std::isinf(value))
        return sign | (uint64_t(0x7FF00000u) << 32);
    const double magnitude = std::fabs(value);
    const int e = int(std::floor(std::logb(magnitude)));
    const int E = e + 1023;
    if (E >= 2047)
        return sign | (uint64_t(0x7FF00000u) << 32);
    if (E < 0)
        return sign;
    // magnitude * 2^(52 - e) lies in [2^52, 2^53): exact in a double.
    const double scaled = std::ldexp(magnitude, 52 - e);
    const uint64_t fraction = uint64_t(std::floor(scaled)) & ((uint64_t(1) << 52) - 1);
    return sign | (uint64_t(E) << 52) | fraction;
}

double ZQ_TDataStream::DoubleFromBits(uint64_t bits)
{
    const uint32_t E = uint32_t(bits >> 52) & 0x7FF;
    const uint64_t fraction = bits & ((uint64_t(1) << 52) - 1);
    const bool negative = (bits >> 63) != 0;
    if (E == 2047) {
        if (fraction)
            return std::nan("");
        return negative ? -INFINITY : INFINITY;
    }
    if (bits == 0)
        return 0.0;
    const double v = std::ldexp(double((uint64_t(1) << 52) + fraction), int(E) - 1075);
    return negative ? -v : v;
}

// ---------------------------------------------------------------- ZQ_IPacking

ZQ_TDataStream& ZQ_TDataStream::WriteTagged(uint8_t tag, uint64_t value, int width)
{
    uint8_t bytes[9];
    bytes[0] = tag;
    for (int i = 0; i < width; ++i)
        bytes[1 + i] = uint8_t(value >> (8 * (width - 1 - i)));
    Put(bytes, uint32_t(1 + width));
    return *this;
}

ZQ_IPacking& ZQ_TDataStream::Pack(double value) { return WriteTagged(kDouble, DoubleBits(value), 8); }
ZQ_IPacking& ZQ_TDataStream::Pack(float value) { return WriteTagged(kFloat, FloatBits(value), 4); }
ZQ_IPacking& ZQ_TDataStream::Pack(char value) { return WriteTagged(kChar, uint8_t(value), 1); }
ZQ_IPacking& ZQ_TDataStream::Pack(bool value) { return WriteTagged(kBool, value ? 1 : 0, 1); }
ZQ_IPacking& ZQ_TDataStream::Pack(uint64_t value) { return WriteTagged(kUInt64, value, 8); }
ZQ_IPacking& ZQ_TDataStream::Pack(uint32_t value) { return WriteTagged(kUInt32, value, 4); }
ZQ_IPacking& ZQ_TDataStream::Pack(uint16_t value) { return WriteTagged(kUInt16, value, 2); }
ZQ_IPacking& ZQ_TDataStream::Pack(uint8_t value) { return WriteTagged(kUInt8, value, 1); }
ZQ_IPacking& ZQ_TDataStream::Pack(int64_t value) { return WriteTagged(kInt64, uint64_t(value), 8); }
ZQ_IPacking& ZQ_TDataStream::Pack(int32_t value) { return WriteTagged(kInt32, uint32_t(value), 4); }
ZQ_IPacking& ZQ_TDataStream::Pack(int16_t value) { return WriteTagged(kInt16, uint16_t(value), 2); }
ZQ_IPacking& ZQ_TDataStream::Pack(int8_t value) { return WriteTagged(kInt8, uint8_t(value), 1); }

ZQ_IPacking& ZQ_TDataStream::PackBytes(const void* data, uint32_t length)
{
    WriteTagged(kBytes, length, 4);
    Put(data, length);
    return *this;
}

ZQ_IPacking& ZQ_TDataStream::WriteBytes(const void* data, uint32_t length)
{
    Put(data, length);
    return *this;
}

ZQ_IPacking& ZQ_TDataStream::BeginClass(const char* className)
{
    const uint32_t n = uint32_t(std::strlen(className));
    WriteTagged(kClassSection, n, 4);
    Put(className, n);
    return *this;
}

ZQ_IPacking& ZQ_TDataStream::EndClass(const char*)
{
    Put(uint8_t(kEnd));
    return *this;
}

ZQ_IPacking& ZQ_TDataStream::Pack(const ZQ_IPackable& object)
{
    ZQ_TClassInfo* record = object.GetPackingClassInfo();
    if (record) {
        const int index = PackedIndexOf(record);
        // The record first: comparing the type of anything but a string or
        // a value compares the types' names.
        if (index >= 0 && m_memory && record == ZQ_TAny::ClassInfo() && typeid(object) == typeid(ZQ_TAny)) {
            uint8_t bytes[kShortValueRoom];
            ShortIndices indices;
            indices.any = index;
            const uint32_t n =
                ShortValueForm(bytes, *static_cast<const ZQ_TAny*>(dynamic_cast<const void*>(&object)), indices);
            if (n) {
                m_memory->WriteInPlace(bytes, n);
                return *this;
            }
        }
        if (index >= 0 && m_memory && record == ZQ_TString::ClassInfo() && typeid(object) == typeid(ZQ_TString)) {
            const auto& text = *static_cast<const ZQ_TString*>(dynamic_cast<const void*>(&object));
            if (text.Length() <= kShortString) {
                PackShortString(*m_memory, uint8_t(index), text);
                return *this;
            }
        }
        if (index >= 0) {
            Put(uint8_t(index));
            object.Pack(*this);
            return *this;
        }
    }
    const char* name = object.GetPackingClassName();
    const uint32_t n = uint32_t(std::strlen(name));
    WriteTagged(kObjectByName, n, 4);
    Put(name, n);
    object.Pack(*this);
    Put(uint8_t(kEnd));
    return *this;
}

// ---------------------------------------------------------------- short entries

[[gnu::hot]] uint32_t ZQ_TDataStream::ShortValueForm(uint8_t* bytes, const ZQ_TAny& value, ShortIndices& indices)
{
    // As Pack(const ZQ_IPackable&) writes a value: its class's index, then
    // ZQ_TAny::Pack's code and number, or the owned string's own form.
    if (indices.any == ShortIndices::kUnknown)
        indices.any = RequestIndicesNow().any;
    const int index = indices.any;
    if (index < 0)
        return 0;
    const int32_t code = value.m_cell.code;
    const auto& v = value.m_cell.value;
    bytes[0] = uint8_t(index);
    bytes[1] = kUInt8;
    bytes[2] = uint8_t(code);
    if (code == ZQ_TAny::Object) {
        // A string is packed under its own class: being exactly a string
        // says which.
        const ZQ_TString* text = ExactString(v.owned);
        if (!text || text->Length() > kShortString)
            return 0;
        if (indices.string == ShortIndices::kUnknown)
            indices.string = RequestIndicesNow().string;
        if (indices.string < 0)
            return 0;
        return 3 + ShortStringForm(bytes + 3, uint8_t(indices.string), *text);
    }
    const uint32_t number = NumberValueForm(bytes + 3, value);
    return number ? 3 + number : 0;
}

namespace {
// The big-endian bytes of the low `width` bytes of bits at p.
[[gnu::always_inline]] inline void PutBigEndian(uint8_t* p, uint64_t bits, int width)
{
    switch (width) {
    case 1: p[0] = uint8_t(bits); break;
    case 2:
        p[0] = uint8_t(bits >> 8);
        p[1] = uint8_t(bits);
        break;
    case 4: PutBigEndian32(p, uint32_t(bits)); break;
    default:
        PutBigEndian32(p, uint32_t(bits >> 32));
        PutBigEndian32(p + 4, uint32_t(bits));
        break;
    }
}
} // namespace

// Floating values apart: their bit patterns take more work, which the
// integers that requests mostly carry then do not wait for.
[[gnu::noinline]] uint32_t ZQ_TDataStream::FloatingValueForm(uint8_t* p, const ZQ_TAny& value)
{
    const bool single = value.m_cell.code == ZQ_TAny::Float;
    const uint64_t bits = single ? FloatBits(value.m_cell.value.f) : DoubleBits(value.m_cell.value.d);
    p[0] = single ? kFloat : kDouble;
    PutBigEndian(p + 1, bits, single ? 4 : 8);
    return single ? 5 : 9;
}

[[gnu::hot]] uint32_t ZQ_TDataStream::NumberValueForm(uint8_t* p, const ZQ_TAny& value)
{
    const int32_t code = value.m_cell.code;
    const NumberForm form = NumberFormOf(code);
    if (!form.width)
        return 0;
    if (code == ZQ_TAny::Float || code == ZQ_TAny::Double)
        return FloatingValueForm(p, value);
    // An integer or a character is the low bytes of the cell, the rest of
    // which an earlier value may have left set; a flag is 0 or 1.
    const uint64_t cell = value.m_cell.value.u64;
    const uint64_t bits = code == ZQ_TAny::Bool ? (value.m_cell.value.b ? 1 : 0) : cell;
    p[0] = form.tag;
    PutBigEndian(p + 1, bits, form.width);
    return uint32_t(1 + form.width);
}

[[gnu::hot]] uint32_t ZQ_TDataStream::PackedShortValue(uint8_t* bytes, const ZQ_TAny& value)
{
    static_assert(kShortValueRoom == ::kShortValueRoom);
    // A class made from the value may pack itself otherwise.
    if (typeid(value) != typeid(ZQ_TAny))
        return 0;
    ShortIndices indices;
    return ShortValueForm(bytes, value, indices);
}

[[gnu::hot]] uint32_t ZQ_TDataStream::PackedBool(uint8_t* bytes, bool value)
{
    bytes[0] = kBool;
    bytes[1] = value ? 1 : 0;
    return 2;
}

[[gnu::hot]] uint32_t ZQ_TDataStream::ShortValueAt(const uint8_t* p, uint32_t available, uint32_t& unitCount)
{
    // As Unpack(ZQ_IPackable&) reads a value: its class's index, the code as
    // a tagged byte, then the tagged number or a short string object.
    if (available < 4 || zq_GetPackedClass(p[0]) != ZQ_TAny::ClassInfo() || p[1] != kUInt8)
        return 0;
    const int32_t code = p[2];
    if (code == ZQ_TAny::Object) {
        if (zq_GetPackedClass(p[3]) != ZQ_TString::ClassInfo())
            return 0;
        const uint32_t n = ShortStringAt(p + 4, available - 4, unitCount);
        return n ? 4 + n : 0;
    }
    const NumberForm form = NumberFormOf(code);
    if (!form.width || p[3] != form.tag || available - 4 < uint32_t(form.width))
        return 0;
    return uint32_t(4 + form.width);
}

[[gnu::hot]] void ZQ_TDataStream::SetShortValue(ZQ_TAny& value, const uint8_t* p, ZQ_TString* text)
{
    value.Release();
    const int32_t code = p[2];
    auto& v = value.m_cell.value;
    if (code == ZQ_TAny::Object) {
        v.u64 = 0;
        v.owned = text;
    } else {
        const NumberForm form = NumberFormOf(code);
        const uint8_t* q = p + 4;
        uint64_t bits = 0;
        switch (form.width) {
        case 1: bits = q[0]; break;
        case 2: bits = (uint32_t(q[0]) << 8) | q[1]; break;
        case 4: bits = BigEndian32(q); break;
        case 8: bits = (uint64_t(BigEndian32(q)) << 32) | BigEndian32(q + 4); break;
        default: break;
        }
        // An integer or a character is its bytes in the low end of a cleared
        // cell; a flag is 1 for any byte but 0.
        if (code == ZQ_TAny::Float) {
            v.u64 = 0;
            v.f = FloatFromBits(uint32_t(bits));
        } else if (code == ZQ_TAny::Double) {
            v.d = DoubleFromBits(bits);
        } else if (code == ZQ_TAny::Bool) {
            v.u64 = 0;
            v.b = bits != 0;
        } else {
            v.u64 = bits;
        }
    }
    value.m_cell.code = code;
}

bool ZQ_TDataStream::PackShortEntry(const ZQ_IPackable& key, const ZQ_TAny& value, ShortIndices& indices)
{
    if (!m_memory || typeid(value) != typeid(ZQ_TAny))
        return false;
    // As Pack(key) writes a short string key.
    const ZQ_TString* text = ExactString(&key);
    if (!text || text->Length() > kShortString)
        return false;
    if (indices.string == ShortIndices::kUnknown)
        indices.string = zq_GetPackedIndexFromTop(ZQ_TString::ClassInfo());
    if (indices.string < 0)
        return false;
    uint8_t bytes[kShortEntryRoom];
    const uint32_t keyLength = ShortStringForm(bytes, uint8_t(indices.string), *text);
    const uint32_t valueLength = ShortValueForm(bytes + keyLength, value, indices);
    if (!valueLength)
        return false;
    m_memory->WriteInPlace(bytes, keyLength + valueLength);
    return true;
}

bool ZQ_TDataStream::PackShortEntries(const ZQ_IHashable* const* keys, const ZQ_TAny* const* values, uint32_t n,
                                      bool withCount)
{
    if (!m_memory)
        return false;
    // A request's entries fit; anything larger goes entry by entry.
    uint8_t bytes[2048];
    const uint32_t length = PackedShortEntries(bytes, sizeof bytes, keys, values, n, withCount);
    if (!length)
        return false;
    m_memory->WriteInPlace(bytes, length);
    return true;
}

[[gnu::hot]] uint32_t ZQ_TDataStream::PackedShortEntries(uint8_t* bytes, uint32_t room, const ZQ_IHashable* const* keys,
                                                         const ZQ_TAny* const* values, uint32_t n, bool withCount)
{
    const RequestIndices& indices = RequestIndicesNow();
    const int stringIndex = indices.string;
    const int anyIndex = indices.any;
    if (stringIndex < 0 || anyIndex < 0 || room < 5)
        return 0;
    uint32_t length = 0;
    if (withCount) {
        bytes[0] = kUInt32;
        PutBigEndian32(bytes + 1, n);
        length = 5;
    }
    for (uint32_t i = 0; i < n; ++i) {
        const ZQ_IHashable& key = *keys[i];
        if (typeid(key) != typeid(ZQ_TString))
            return 0;
        const auto& text = *static_cast<const ZQ_TString*>(dynamic_cast<const void*>(&key));
        const uint32_t k = text.Length();
        const int32_t code = values[i]->m_cell.code;
        const auto& v = values[i]->m_cell.value;
        const ZQ_TString* valueText = nullptr;
        int width = 0;
        if (code == ZQ_TAny::Object) {
            valueText = ExactString(v.owned);
            if (!valueText || valueText->Length() > kShortString)
                return 0;
        } else {
            width = NumberFormOf(code).width;
            if (!width)
                return 0;
        }
        const uint32_t need = 11 + 2 * k + (valueText ? 14 + 2 * valueText->Length() : 4 + uint32_t(width));
        if (k > kShortString || need > room - length)
            return 0;
        uint8_t* p = bytes + length;
        p += ShortStringForm(p, uint8_t(stringIndex), text);
        p[0] = uint8_t(anyIndex);
        p[1] = kUInt8;
        p[2] = uint8_t(code);
        if (valueText) {
            p += 3;
            p += ShortStringForm(p, uint8_t(stringIndex), *valueText);
        } else {
            p += 3 + NumberValueForm(p + 3, *values[i]);
        }
        length = uint32_t(p - bytes);
    }
    return length;
}

[[gnu::hot]] int ZQ_TDataStream::PackedIndexOf(const ZQ_TClassInfo* record)
{
    const RequestIndices& r = RequestIndicesNow();
    if (record == r.dictRecord)
        return r.dict;
    if (record == r.anyRecord)
        return r.any;
    if (record == r.stringRecord)
        return r.string;
    return zq_GetPackedIndexFromTop(record);
}

[[gnu::hot]] uint32_t ZQ_TDataStream::UnpackedShortValue(const uint8_t* bytes, uint32_t available, ZQ_TAny& value)
{
    // Where Unpack would find the value too deep it raises: the general
    // path does that.
    if (t_depth + 1 >= MaxDepth || typeid(value) != typeid(ZQ_TAny))
        return 0;
    uint32_t count = 0;
    const uint32_t n = ShortValueAt(bytes, available, count);
    if (n)
        SetShortValue(value, bytes, bytes[2] == ZQ_TAny::Object ? ShortStringOf(bytes + 4, count) : nullptr);
    return n;
}

[[gnu::hot]] uint32_t ZQ_TDataStream::UnpackedBool(const uint8_t* bytes, uint32_t available, bool& value)
{
    if (available < 2 || bytes[0] != kBool)
        return 0;
    value = bytes[1] != 0;
    return 2;
}

ZQ_TString* ZQ_TDataStream::UnpackShortEntry(ZQ_TAny& value)
{
    // The key and a value's string lie one and two levels below this one:
    // where that is too deep, the general path raises.
    if (!InPlace() || t_depth + 2 > MaxDepth || typeid(value) != typeid(ZQ_TAny))
        return nullptr;
    const uint32_t at = m_memory->Tell();
    const uint32_t size = m_memory->GetSize();
    if (at >= size)
        return nullptr;
    const uint8_t* p = m_memory->GetData() + at;
    const uint32_t available = size - at;
    if (zq_GetPackedClass(p[0]) != ZQ_TString::ClassInfo())
        return nullptr;
    uint32_t keyCount = 0;
    uint32_t valueCount = 0;
    const uint32_t keyLength = ShortStringAt(p + 1, available - 1, keyCount);
    if (!keyLength)
        return nullptr;
    const uint8_t* q = p + 1 + keyLength;
    const uint32_t valueLength = ShortValueAt(q, available - 1 - keyLength, valueCount);
    if (!valueLength)
        return nullptr;
    // Everything made before anything is taken: a failure reads nothing.
    std::unique_ptr<ZQ_TString> key(ShortStringOf(p + 1, keyCount));
    ZQ_TString* text = q[2] == ZQ_TAny::Object ? ShortStringOf(q + 4, valueCount) : nullptr;
    SetShortValue(value, q, text);
    m_memory->Seek(at + 1 + keyLength + valueLength);
    return key.release();
}

[[gnu::hot]] bool ZQ_TDataStream::UnpackShortEntriesAgain(const ZQ_TClassInfo* record, const ZQ_TString* const* keys,
                                                          ZQ_TAny* const* values, uint32_t n)
{
    // The object, its key and a value's string lie one to three levels
    // below this one: where that is too deep, the general path raises.
    if (!InPlace() || t_depth + 3 > MaxDepth || n > kMaxEntriesAgain)
        return false;
    const uint32_t at = m_memory->Tell();
    const uint32_t size = m_memory->GetSize();
    if (at >= size || size - at < 6)
        return false;
    const uint8_t* const start = m_memory->GetData() + at;
    const uint8_t* const end = m_memory->GetData() + size;
    // As Unpack(object) then the dictionary's Unpack read it: the class's
    // index, then the entry count as a tagged number.
    if (start[1] != kUInt32 || BigEndian32(start + 2) != n || zq_GetPackedClass(start[0]) != record)
        return false;
    // The class indices met are looked up once: every key and value
    // carries the same two.
    int stringIndex = -1;
    int anyIndex = -1;
    const auto isString = [&](uint8_t index) {
        if (index == stringIndex)
            return true;
        if (zq_GetPackedClass(index) != ZQ_TString::ClassInfo())
            return false;
        stringIndex = index;
        return true;
    };
    // Every entry is checked before any value is changed: where each
    // value's form begins, and its text's unit count (a number: none).
    const uint8_t* valueAt[kMaxEntriesAgain];
    uint32_t valueUnits[kMaxEntriesAgain];
    const uint8_t* p = start + 6;
    for (uint32_t i = 0; i < n; ++i) {
        // The key: exactly the short string form of keys[i], whose units
        // hold no zero.
        const uint32_t k = keys[i]->Length();
        if (k > kShortString || uint32_t(end - p) < 11 + 2 * k)
            return false;
        uint64_t head;
        uint16_t tail;
        std::memcpy(&head, p + 1, 8);
        std::memcpy(&tail, p + 9, 2);
        if (head != ShortStringHead(k) || tail != ShortStringTail(k)
            || !zq_units::SameUnits(p + 11, keys[i]->Units(), k) || !isString(p[0]))
            return false;
        const uint8_t* q = p + 11 + 2 * k;
        // The value: a number or a short string, as ShortValueAt reads it.
        if (uint32_t(end - q) < 4 || q[1] != kUInt8)
            return false;
        if (q[0] != anyIndex) {
            if (zq_GetPackedClass(q[0]) != ZQ_TAny::ClassInfo())
                return false;
            anyIndex = q[0];
        }
        const uint8_t code = q[2];
        if (code == ZQ_TAny::Object) {
            uint32_t units = 0;
            const uint32_t length = isString(q[3]) ? ShortStringAt(q + 4, uint32_t(end - q) - 4, units) : 0;
            if (!length)
                return false;
            valueUnits[i] = units;
            p = q + 4 + length;
        } else {
            const NumberForm form = NumberFormOf(code);
            if (!form.width || q[3] != form.tag || uint32_t(end - q) - 4 < uint32_t(form.width))
                return false;
            valueUnits[i] = 0;
            p = q + 4 + form.width;
        }
        valueAt[i] = q;
    }
    for (uint32_t i = 0; i < n; ++i) {
        const uint8_t* q = valueAt[i];
        ZQ_TAny& value = *values[i];
        if (q[2] == ZQ_TAny::Object) {
            ZQ_IPackable* held = value.m_cell.code == ZQ_TAny::Object ? value.m_cell.value.owned : nullptr;
            ZQ_TString* text = held && typeid(*held) == typeid(ZQ_TString)
                                   ? static_cast<ZQ_TString*>(dynamic_cast<void*>(held))
                                   : nullptr;
            if (!text || !text->TakeBigEndianUnits(q + 14, valueUnits[i]))
                SetShortValue(value, q, ShortStringOf(q + 4, valueUnits[i]));
        } else {
            SetShortValue(value, q, nullptr);
        }
    }
    m_memory->Seek(at + uint32_t(p - start));
    return true;
}

// ---------------------------------------------------------------- ZQ_IUnpacking

void ZQ_TDataStream::RequireAvailable(uint64_t count)
{
    if (count > Available())
        zq_raise<ZQ_EWrongPacketSize>(kSource, __LINE__);
}

uint64_t ZQ_TDataStream::ReadTagged(uint8_t tag, int width)
{
    uint8_t bytes[9];
    Take(bytes, uint32_t(1 + width));
    if (bytes[0] != tag)
        WrongType(__LINE__);
    uint64_t v = 0;
    for (int i = 0; i < width; ++i)
        v = (v << 8) | bytes[1 + i];
    return v;
}

uint32_t ZQ_TDataStream::ReadLength()
{
    uint8_t b[4];
    Take(b, 4);
    return (uint32_t(b[0]) << 24) | (uint32_t(b[1]) << 16) | (uint32_t(b[2]) << 8) | b[3];
}

ZQ_IUnpacking& ZQ_TDataStream::Unpack(double& value)
{
    value = DoubleFromBits(ReadTagged(kDouble, 8));
    return *this;
}

ZQ_IUnpacking& ZQ_TDataStream::Unpack(float& value)
{
    value = FloatFromBits(uint32_t(ReadTagged(kFloat, 4)));
    return *this;
}

ZQ_IUnpacking& ZQ_TDataStream::Unpack(char& value)
{
    value = char(ReadTagged(kChar, 1));
    return *this;
}
ZQ_IUnpacking& ZQ_TDataStream::Unpack(bool& value)
{
    value = ReadTagged(kBool, 1) != 0;
    return *this;
}
ZQ_IUnpacking& ZQ_TDataStream::Unpack(uint64_t& value)
{
    value = ReadTagged(kUInt64, 8);
    return *this;
}
ZQ_IUnpacking& ZQ_TDataStream::Unpack(uint32_t& value)
{
    value = uint32_t(ReadTagged(kUInt32, 4));
    return *this;
}
ZQ_IUnpacking& ZQ_TDataStream::Unpack(uint16_t& value)
{
    value = uint16_t(ReadTagged(kUInt16, 2));
    return *this;
}
ZQ_IUnpacking& ZQ_TDataStream::Unpack(uint8_t& value)
{
    value = uint8_t(ReadTagged(kUInt8, 1));
    return *this;
}
ZQ_IUnpacking& ZQ_TDataStream::Unpack(int64_t& value)
{
    value = int64_t(ReadTagged(kInt64, 8));
    return *this;
}
ZQ_IUnpacking& ZQ_TDataStream::Unpack(int32_t& value)
{
    value = int32_t(uint32_t(ReadTagged(kInt32, 4)));
    return *this;
}
ZQ_IUnpacking& ZQ_TDataStream::Unpack(int16_t& value)
{
    value = int16_t(uint16_t(ReadTagged(kInt16, 2)));
    return *this;
}
ZQ_IUnpacking& ZQ_TDataStream::Unpack(int8_t& value)
{
    value = int8_t(uint8_t(ReadTagged(kInt8, 1)));
    return *this;
}

uint32_t ZQ_TDataStream::UnpackBytes(void* buffer, uint32_t minimum, uint32_t maximum)
{
    uint8_t head[5];
    Take(head, 5);
    if (head[0] != kBytes)
        WrongType(__LINE__);
    const uint32_t n = (uint32_t(head[1]) << 24) | (uint32_t(head[2]) << 16) | (uint32_t(head[3]) << 8) | head[4];
    if (n < minimum || n > maximum)
        zq_raise<ZQ_EWrongPacketSize>(kSource, __LINE__);
    Take(buffer, n);
    return n;
}

ZQ_IUnpacking& ZQ_TDataStream::ReadBytes(void* buffer, uint32_t length)
{
    Take(buffer, length);
    return *this;
}

ZQ_IUnpacking& ZQ_TDataStream::UnpackBeginClass(const char* className)
{
    uint8_t head[5];
    Take(head, 5);
    const uint32_t expected = uint32_t(std::strlen(className));
    const uint32_t n = (uint32_t(head[1]) << 24) | (uint32_t(head[2]) << 16) | (uint32_t(head[3]) << 8) | head[4];
    if (head[0] != kClassSection)
        WrongType(746);
    if (n != expected)
        WrongType(749);
    std::string name(n, '\0');
    Take(name.data(), n);
    if (name != className)
        WrongType(752);
    return *this;
}

ZQ_IUnpacking& ZQ_TDataStream::UnpackEndClass(const char*)
{
    if (Take() != kEnd)
        WrongType(759);
    return *this;
}

uint8_t ZQ_TDataStream::PeekTag()
{
    ZQ_IStream& s = Bound();
    if (m_pushBack.Empty())
        m_pushBack.Push(s.Read());
    return m_pushBack.Top();
}

ZQ_IUnpacking& ZQ_TDataStream::SkipValue()
{
    DepthGuard depth;
    const uint8_t t = Take();
    uint32_t skip = 0;
    switch (t) {
    case kInt8:
    case kUInt8:
    case kBool:
    case kChar: skip = 1; break;
    case kInt16:
    case kUInt16: skip = 2; break;
    case kInt32:
    case kUInt32:
    case kFloat: skip = 4; break;
    case kInt64:
    case kUInt64:
    case kDouble: skip = 8; break;
    case kObjectByName:
    case kClassSection: {
        const uint32_t n = ReadLength();
        if (!Skip(n))
            WrongType(__LINE__);
        while (PeekTag() != kEnd)
            SkipValue();
        Take();
        return *this;
    }
    case kBytes: skip = ReadLength(); break;
    default:
        if (ZQ_TClassInfo* record = zq_GetPackedClass(t)) {
            std::unique_ptr<ZQ_IPackable> object(CreatePackable(record));
            object->Unpack(*this);
        }
        return *this;
    }
    if (!Skip(skip))
        WrongType(__LINE__);
    return *this;
}

ZQ_IUnpacking& ZQ_TDataStream::Unpack(ZQ_IPackable& object)
{
    DepthGuard depth;
    ZQ_TClassInfo* record = object.GetPackingClassInfo();
    // A value holding a number or a short string is read in place; its
    // string would be one level further down.
    if (record == ZQ_TAny::ClassInfo() && InPlace() && t_depth < MaxDepth && typeid(object) == typeid(ZQ_TAny)) {
        const uint32_t at = m_memory->Tell();
        const uint32_t size = m_memory->GetSize();
        uint32_t count = 0;
        const uint8_t* p = m_memory->GetData() + at;
        const uint32_t n = at < size ? ShortValueAt(p, size - at, count) : 0;
        if (n) {
            ZQ_TString* text = p[2] == ZQ_TAny::Object ? ShortStringOf(p + 4, count) : nullptr;
            SetShortValue(*static_cast<ZQ_TAny*>(dynamic_cast<void*>(&object)), p, text);
            m_memory->Seek(at + n);
            return *this;
        }
    }
    const uint8_t t = Take();
    if (t == kNoObject)
        return *this;
    if (record && zq_GetPackedClass(t) == record) {
        object.Unpack(*this);
        return *this;
    }
    if (t != kObjectByName)
        WrongType(667);
    if (!UnpackNamedInto(object))
        WrongType(668);
    return *this;
}

bool ZQ_TDataStream::UnpackNamedInto(ZQ_IPackable& object)
{
    DepthGuard depth;
    const char* expected = object.GetPackingClassName();
    const uint32_t expectedLength = uint32_t(std::strlen(expected));
    const uint32_t n = ReadLength();
    if (n == expectedLength) {
        std::string name(n, '\0');
        Take(name.data(), n);
        if (name == expected) {
            object.Unpack(*this);
            if (Take() != kEnd)
                WrongType(794);
            return true;
        }
    } else if (!Skip(n)) {
        WrongType(__LINE__);
    }
    // Search the body for a section written for the object's class.
    while (PeekTag() != kEnd) {
        if (PeekTag() == kClassSection) {
            Take();
            if (UnpackNamedInto(object)) {
                while (PeekTag() != kEnd)
                    SkipValue();
                Take();
                return true;
            }
        } else {
            SkipValue();
        }
    }
    Take();
    return false;
}

ZQ_IPackable* ZQ_TDataStream::CreatePackable(ZQ_TClassInfo* record)
{
    if (!zq_IsPackableClass(record))
        zq_raise<ZQ_EIllegalCast>(
            kSource, __LINE__,
            ZQ_TString::Format("Illegal cast from \"%s\" to \"%s\"", record->GetName(), "ZQ_IPackable"));
    ZQ_TObject* object = record->CreateInstance();
    if (!object)
        WrongType(__LINE__);
    // Most objects read are strings: their cast by name gives the string's
    // own packable part, reached here without comparing names.
    auto* packable = typeid(*object) == typeid(ZQ_TString)
                         ? static_cast<ZQ_IPackable*>(static_cast<ZQ_TString*>(object))
                         : static_cast<ZQ_IPackable*>(object->Cast("ZQ_IPackable"));
    if (!packable) {
        delete object;
        zq_raise<ZQ_EIllegalCast>(kSource, __LINE__);
    }
    return packable;
}

ZQ_IPackable* ZQ_TDataStream::UnpackObject(bool keepUnregistered)
{
    DepthGuard depth;
    const uint8_t t = Take();
    if (ZQ_TClassInfo* record = zq_GetPackedClass(t)) {
        if (record == ZQ_TString::ClassInfo() && m_memory && !m_recorder && m_pushBack.Empty())
            if (ZQ_TString* text = ReadShortString(*m_memory))
                return text;
        std::unique_ptr<ZQ_IPackable> object(CreatePackable(record));
        object->Unpack(*this);
        return object.release();
    }
    if (t != kObjectByName && t != kClassSection)
        WrongType(__LINE__);
    const uint32_t n = ReadLength();
    if (n > MaxNameLength)
        zq_raise<ZQ_EWrongPacketSize>(kSource, __LINE__);
    RequireAvailable(n);
    std::string name(n, '\0');
    Take(name.data(), n);
    // A name with a zero byte inside can name no class and could not be
    // written back unchanged.
    if (std::strlen(name.c_str()) != n)
        WrongType(__LINE__);
    ZQ_TClassInfo* record = ZQ_TClassInfo::Find(name.c_str());
    if (record && record->GetFactory()) {
        std::unique_ptr<ZQ_IPackable> object(CreatePackable(record));
        object->Unpack(*this);
        if (Take() != kEnd)
            WrongType(794);
        return object.release();
    }
    if (keepUnregistered)
        return UnpackUnregistered(t, n, name.c_str());
    std::unique_ptr<ZQ_IPackable> result;
    while (PeekTag() != kEnd) {
        if (!result && PeekTag() == kClassSection)
            result.reset(UnpackObject(false));
        else
            SkipValue();
    }
    Take();
    return result.release();
}

ZQ_IPackable* ZQ_TDataStream::UnpackUnregistered(uint8_t tag, uint32_t length, const char* name)
{
    auto holder = std::make_unique<ZQ_TUnknown>(name);
    ZQ_TDataBlock* savedRecorder = m_recorder;
    uint32_t savedCount = m_recordCount;
    ZQ_TDataBlock& block = holder->GetBlock();
    try {
        const uint8_t head[5] = {tag, uint8_t(length >> 24), uint8_t(length >> 16), uint8_t(length >> 8),
                                 uint8_t(length)};
        block.Append(head, 5);
        block.Append(name, length);
        m_recorder = &block;
        m_recordCount = block.GetSize();
        holder->SetBodyStart(m_recordCount);
        while (PeekTag() != kEnd)
            SkipValue();
        holder->SetBodyLength(m_recordCount - length - 5);
        Take();
        if (savedRecorder) {
            const uint32_t start = holder->GetBodyStart();
            const uint32_t count = m_recordCount - start;
            savedRecorder->Write(savedCount, block.GetData() + start, count);
            savedCount += count;
        }
    } catch (...) {
        m_recorder = savedRecorder;
        m_recordCount = savedCount;
        throw;
    }
    m_recorder = savedRecorder;
    m_recordCount = savedCount;
    return holder.release();
}

void zq_RequireUnpackable(ZQ_IUnpacking& unpacking, uint64_t count)
{
    // Asked for every string and container read: a data stream itself is
    // its stream, found without comparing names.
    if (typeid(unpacking) == typeid(ZQ_TDataStream)) {
        auto* stream = static_cast<ZQ_TDataStream*>(dynamic_cast<void*>(&unpacking));
        if (count > stream->ZQ_TDataStream::Available())
            zq_raise<ZQ_EWrongPacketSize>(kSource, __LINE__);
        return;
    }
    if (auto* stream = static_cast<ZQ_IStream*>(unpacking.Cast("ZQ_IStream")))
        if (count > stream->Available())
            zq_raise<ZQ_EWrongPacketSize>(kSource, __LINE__);
}

// A class is created for input only when it or one of its bases declares
// ZQ_IPackable, so no other class's constructor ever runs for a peer.
//
// Every object read asks this of its class. Records only gain interfaces and
// never lose their base, so a class once found packable stays packable: each
// thread keeps the records it found so, and asks the registry only for others.
bool zq_IsPackableClass(const ZQ_TClassInfo* record)
{
    constexpr size_t kKnown = 32;
    thread_local const ZQ_TClassInfo* known[kKnown] = {};
    const ZQ_TClassInfo*& slot = known[(reinterpret_cast<uintptr_t>(record) >> 4) % kKnown];
    if (record && slot == record)
        return true;
    for (const ZQ_TClassInfo* r = record; r; r = r->GetBase())
        if (r->ImplementsOrIs("ZQ_IPackable")) {
            slot = record;
            return true;
        }
    return false;
}
