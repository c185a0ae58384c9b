// The tagged value: construction, assignment, getters, casts, comparison,
// hash, packed and printed forms.
#include "ZQTypes/zq_tany.h"

#include "ZQTypes/zq_exceptions.h"
#include "ZQTypes/zq_ipacking.h"
#include "ZQTypes/zq_iunpacking.h"
#include "ZQTypes/zq_packedclasses.h"
#include "ZQTypes/zq_thumanreadablestream.h"
#include "ZQTypes/zq_tstring.h"

#include <cinttypes>
#include <cmath>
#include <cstring>
#include <memory>
#include <ostream>
#include <string>

namespace {

// Holds one value of many kinds in a cell made of a type code and a union, and gives it the
// copying, comparing, hashing, packing and printing of a full object. The code says which union
// field is live, so methods test it before touching the union. Under the Object code alone the
// value owns what it points to: copies clone it, Release deletes it and Adopt takes it over;
// pointers and interface references are borrowed. An Object code can go with a null pointer, so
// code that follows the pointer tests it first.
const char* const kSource = "ZQTypes/Private/Source/zq_tany";

ZQ_TObject* CreateAny() { return new ZQ_TAny(); }

bool InitializeAny()
{
    // Claims index 64 of the packed-class table for this class. It asks ClassInfo() for the
    // record, so it has to run after Declare has returned; entering the same static's
    // initialisation again would be undefined.
    zq_SetPackedClass(64, ZQ_TAny::ClassInfo());
    return true;
}

// Being noreturn, it lets a getter end in this call without a return value. Each call site passes
// a fixed number of its own, so the line in the exception tells which check refused and does not
// move when the file is edited.
[[noreturn]] void IllegalCast(int line) { zq_raise<ZQ_EIllegalCastFromAny>(kSource, line); }

// The type records of codes 0 to 15.
const char* const kTypeNames[16] = {
    // clang-format off
    "ILLEGAL",   "NULL",       "ZQ_TInt8",   "ZQ_TInt16",  "ZQ_TInt32",  "ZQ_TInt64",
    "ZQ_TUInt8", "ZQ_TUInt16", "ZQ_TUInt32", "ZQ_TUInt64", "ZQ_TBool",   "ZQ_TChar",
    // clang-format on
    "ZQ_TFloat",
    "ZQ_TDouble",
    "ZQ_TPointer",
    "ZQ_TCPointer",
};

ZQ_TClassInfo* TypeRecord(int32_t code)
{
    // Looked up by name once and then kept; the second static makes the fill happen a single time
    // even with several threads. A code outside 0 to 15 gets the record of code 0.
    static ZQ_TClassInfo* records[16] = {};
    static const bool filled = [] {
        for (int i = 0; i < 16; ++i)
            records[i] = ZQ_TClassInfo::Find(kTypeNames[i]);
        return true;
    }();
    (void)filled;
    return (code >= 0 && code < 16) ? records[code] : records[0];
}

// Turns a floating value into hash bits: scaled by 65521, cut towards zero, low 32 bits kept, so
// 0.5 gives 32760. Values that compare equal get equal keys, 0.0 and -0.0 included.
uint32_t FloatKey(double v)
{
    const double product = v * 65521.0;
    // Converting a double outside the int64_t range is undefined, hence the test before the cast.
    // The upper bound is excluded, as 2^63 itself does not fit; the lower is allowed, as -2^63
    // does. NaN and the infinities give 0 too.
    if (!std::isfinite(product) || product >= 9223372036854775808.0 || product < -9223372036854775808.0)
        return 0;
    return uint32_t(uint64_t(int64_t(product)));
}

uint32_t Low32(const void* p) { return uint32_t(reinterpret_cast<uintptr_t>(p)); }

// The name with trailing blanks removed; whether it names a pointer type.
std::string Trimmed(const char* name)
{
    std::string s(name);
    while (!s.empty() && s.back() == ' ')
        s.pop_back();
    return s;
}

} // namespace

ZQ_TClassInfo* ZQ_TAny::ClassInfo()
{
    static ZQ_TClassInfo* const record =
        ZQ_TClassInfo::Declare(false, "ZQ_TAny", sizeof(ZQ_TAny), ZQ_TObject::ClassInfo(), &CreateAny, &InitializeAny,
                               {ZQ_IHashable::ClassInfo(), ZQ_IPrintable::ClassInfo(), ZQ_IHumanReadable::ClassInfo()});
    return record;
}

void* ZQ_TAny::FindClass(const char* name)
{
    if (!name)
        return ClassInfo();
    // The result is the bare address of the part that was named, and with several bases the parts
    // can lie at different offsets, so the caller must cast it to exactly the type it asked for.
    if (std::strcmp(name, "ZQ_TAny") == 0)
        return this;
    if (void* p = ZQ_TObject::FindClass(name))
        return p;
    if (void* p = ZQ_IHashable::FindClass(name))
        return p;
    if (void* p = ZQ_IPrintable::FindClass(name))
        return p;
    return ZQ_IHumanReadable::FindClass(name);
}

const ZQ_TAny& ZQ_TAny::Null()
{
    // Not deleted at exit, so the reference stays good while other statics are being destroyed.
    static const ZQ_TAny* value = [] {
        auto* v = new ZQ_TAny();
        v->m_cell.code = Null_;
        return v;
    }();
    return *value;
}

const ZQ_TAny& ZQ_TAny::Illegal()
{
    static const ZQ_TAny* value = new ZQ_TAny();
    return *value;
}

// ---------------------------------------------------------------- construction

[[gnu::hot]] ZQ_TAny::ZQ_TAny() = default;

// Sets the code and the one field that goes with it; the two must be chosen as a pair, as later
// reads trust the code. Pointers and interface references are stored as they come, so what they
// point to must live as long as the value is used to reach it.
#define ZQ_TANY_CONSTRUCTOR(TYPE, CODE, FIELD)                                                                         \
    ZQ_TAny::ZQ_TAny(TYPE v)                                                                                           \
    {                                                                                                                  \
        m_cell.code = CODE;                                                                                            \
        m_cell.value.FIELD = v;                                                                                        \
    }

ZQ_TANY_CONSTRUCTOR(int8_t, Int8, i8)
ZQ_TANY_CONSTRUCTOR(int16_t, Int16, i16)
ZQ_TANY_CONSTRUCTOR(int32_t, Int32, i32)
ZQ_TANY_CONSTRUCTOR(int64_t, Int64, i64)
ZQ_TANY_CONSTRUCTOR(uint8_t, UInt8, u8)
ZQ_TANY_CONSTRUCTOR(uint16_t, UInt16, u16)
ZQ_TANY_CONSTRUCTOR(uint32_t, UInt32, u32)
ZQ_TANY_CONSTRUCTOR(uint64_t, UInt64, u64)
ZQ_TANY_CONSTRUCTOR(bool, Bool, b)
ZQ_TANY_CONSTRUCTOR(char, Char, c)
ZQ_TANY_CONSTRUCTOR(float, Float, f)
ZQ_TANY_CONSTRUCTOR(double, Double, d)
ZQ_TANY_CONSTRUCTOR(void*, Pointer, p)
ZQ_TANY_CONSTRUCTOR(const void*, ConstPointer, cp)
ZQ_TANY_CONSTRUCTOR(ZQ_IInterface*, Interface, ref)
ZQ_TANY_CONSTRUCTOR(const ZQ_IInterface*, ConstInterface, cref)

#undef ZQ_TANY_CONSTRUCTOR

ZQ_TAny::ZQ_TAny(const char* utf8) : ZQ_TAny() { Adopt(new ZQ_TString(utf8)); }

ZQ_TAny::ZQ_TAny(const wchar_t* wide) : ZQ_TAny() { Adopt(new ZQ_TString(wide)); }

// Keeps a clone, so the caller's object stays the caller's. Delegating to the default constructor
// first gives Adopt a valid cell to release.
ZQ_TAny::ZQ_TAny(const ZQ_IPackable& object) : ZQ_TAny() { Adopt(object.Clone()); }

ZQ_TAny::ZQ_TAny(const ZQ_TAny& other)
    : ZQ_IInterface(other), ZQ_IPackable(other), ZQ_IHashable(other), ZQ_IPrintable(other), ZQ_IHumanReadable(other),
      ZQ_TObject(other)
{
    // The object is cloned so that two values do not delete the same one. The other branch copies
    // the cell, which shares borrowed pointers and also covers an Object code without an object.
    if (other.m_cell.code == Object && other.m_cell.value.owned) {
        m_cell.value.owned = other.m_cell.value.owned->Clone();
        m_cell.code = Object;
    } else {
        m_cell = other.m_cell;
    }
}

[[gnu::hot]] ZQ_TAny::~ZQ_TAny() { Release(); }

[[gnu::hot]] void ZQ_TAny::Release()
{
    if (m_cell.code == Object && m_cell.value.owned) {
        ZQ_IPackable* owned = m_cell.value.owned;
        // Emptied before the delete, so that a destructor reaching back to this value finds it
        // illegal rather than half gone.
        m_cell.value.owned = nullptr;
        m_cell.code = Illegal_;
        delete owned;
    }
}

// ---------------------------------------------------------------- assignment

[[gnu::hot]] ZQ_TAny& ZQ_TAny::operator=(const ZQ_TAny& other)
{
    if (this == &other)
        return *this;
    if (other.m_cell.code != Object || !other.m_cell.value.owned) {
        // A number, text-free value or pointer is its cell alone: taken
        // before the old value goes, which may hold the other one.
        const Cell cell = other.m_cell;
        Release();
        m_cell = cell;
        return *this;
    }
    // The clone is made first, so a failing one leaves this value unchanged. After the swap the
    // old object sits in copy and is deleted as copy goes out of scope, when other is no longer
    // needed.
    ZQ_TAny copy(other);
    Swap(copy);
    return *this;
}

// The clone exists before Adopt releases the old value, so object may be part of what this value
// holds now. The text assignments below build their string first, with the same effect.
ZQ_TAny& ZQ_TAny::operator=(const ZQ_IPackable& object) { return Adopt(object.Clone()); }

ZQ_TAny& ZQ_TAny::operator=(const wchar_t* wide) { return Adopt(new ZQ_TString(wide)); }

ZQ_TAny& ZQ_TAny::operator=(const char* utf8) { return Adopt(new ZQ_TString(utf8)); }

#define ZQ_TANY_ASSIGN(TYPE, CODE, FIELD)                                                                              \
    ZQ_TAny& ZQ_TAny::operator=(TYPE v)                                                                                \
    {                                                                                                                  \
        Release();                                                                                                     \
        m_cell.code = CODE;                                                                                            \
        m_cell.value.FIELD = v;                                                                                        \
        return *this;                                                                                                  \
    }

ZQ_TANY_ASSIGN(const ZQ_IInterface*, ConstInterface, cref)
ZQ_TANY_ASSIGN(ZQ_IInterface*, Interface, ref)
ZQ_TANY_ASSIGN(const void*, ConstPointer, cp)
ZQ_TANY_ASSIGN(void*, Pointer, p)
ZQ_TANY_ASSIGN(double, Double, d)
ZQ_TANY_ASSIGN(float, Float, f)
ZQ_TANY_ASSIGN(char, Char, c)
ZQ_TANY_ASSIGN(bool, Bool, b)
ZQ_TANY_ASSIGN(uint64_t, UInt64, u64)
ZQ_TANY_ASSIGN(uint32_t, UInt32, u32)
ZQ_TANY_ASSIGN(uint16_t, UInt16, u16)
ZQ_TANY_ASSIGN(uint8_t, UInt8, u8)
ZQ_TANY_ASSIGN(int64_t, Int64, i64)
ZQ_TANY_ASSIGN(int32_t, Int32, i32)
ZQ_TANY_ASSIGN(int16_t, Int16, i16)
ZQ_TANY_ASSIGN(int8_t, Int8, i8)

#undef ZQ_TANY_ASSIGN

ZQ_TAny& ZQ_TAny::Adopt(ZQ_IPackable* object)
{
    if (m_cell.code == Object && m_cell.value.owned == object)
        return *this; // already ours: deleting it first would lose it
    // Ownership passes to this value. A null is accepted and gives the Object code without an
    // object.
    Release();
    m_cell.code = Object;
    m_cell.value.owned = object;
    return *this;
}

ZQ_TAny& ZQ_TAny::Swap(ZQ_TAny& other)
{
    const Cell c = m_cell;
    m_cell = other.m_cell;
    other.m_cell = c;
    return *this;
}

// ---------------------------------------------------------------- getters

int8_t ZQ_TAny::ToInt8() const
{
    if (m_cell.code == Int8)
        return m_cell.value.i8;
    IllegalCast(621);
}

int16_t ZQ_TAny::ToInt16() const
{
    // Accepts its own width and narrower ones of the same signedness, so the number does not
    // change: an Int8 of -5 gives -5, while an Int32 of 5 or a UInt8 of 5 raises. The other
    // integer getters follow the same rule.
    switch (m_cell.code) {
    case Int8: return m_cell.value.i8;
    case Int16: return m_cell.value.i16;
    }
    IllegalCast(628);
}

int32_t ZQ_TAny::ToInt32() const
{
    switch (m_cell.code) {
    case Int8: return m_cell.value.i8;
    case Int16: return m_cell.value.i16;
    case Int32: return m_cell.value.i32;
    }
    IllegalCast(636);
}

int64_t ZQ_TAny::ToInt64() const
{
    switch (m_cell.code) {
    case Int8: return m_cell.value.i8;
    case Int16: return m_cell.value.i16;
    case Int32: return m_cell.value.i32;
    case Int64: return m_cell.value.i64;
    }
    IllegalCast(645);
}

uint8_t ZQ_TAny::ToUInt8() const
{
    if (m_cell.code == UInt8)
        return m_cell.value.u8;
    IllegalCast(651);
}

uint16_t ZQ_TAny::ToUInt16() const
{
    switch (m_cell.code) {
    case UInt8: return m_cell.value.u8;
    case UInt16: return m_cell.value.u16;
    }
    IllegalCast(658);
}

uint32_t ZQ_TAny::ToUInt32() const
{
    switch (m_cell.code) {
    case UInt8: return m_cell.value.u8;
    case UInt16: return m_cell.value.u16;
    case UInt32: return m_cell.value.u32;
    }
    IllegalCast(666);
}

uint64_t ZQ_TAny::ToUInt64() const
{
    switch (m_cell.code) {
    case UInt8: return m_cell.value.u8;
    case UInt16: return m_cell.value.u16;
    case UInt32: return m_cell.value.u32;
    case UInt64: return m_cell.value.u64;
    }
    IllegalCast(675);
}

bool ZQ_TAny::ToBool() const
{
    if (m_cell.code == Bool)
        return m_cell.value.b;
    IllegalCast(681);
}

char ZQ_TAny::ToChar() const
{
    if (m_cell.code == Char)
        return m_cell.value.c;
    IllegalCast(687);
}

float ZQ_TAny::ToFloat() const
{
    const auto& v = m_cell.value;
    switch (m_cell.code) {
    case Int8: return float(v.i8);
    case Int16: return float(v.i16);
    case Int32: return float(v.i32);
    case Int64: return float(double(v.i64));
    case UInt8: return float(v.u8);
    case UInt16: return float(v.u16);
    case UInt32: return float(v.u32);
    case UInt64: return float(double(v.u64));
    case Float: return v.f;
    case Double: return float(v.d);
    }
    IllegalCast(722);
}

double ZQ_TAny::ToDouble() const
{
    const auto& v = m_cell.value;
    switch (m_cell.code) {
    case Int8: return v.i8;
    case Int16: return v.i16;
    case Int32: return v.i32;
    // Exact up to 2^53; beyond that the value is rounded, so 9007199254740993 comes back as
    // 9007199254740992. Bool and Char do not count as numbers here and raise.
    case Int64: return double(v.i64);
    case UInt8: return v.u8;
    case UInt16: return v.u16;
    case UInt32: return v.u32;
    case UInt64: return double(v.u64);
    case Float: return v.f;
    case Double: return v.d;
    }
    IllegalCast(757);
}

void* ZQ_TAny::ToPointer() const
{
    if (m_cell.code == Pointer)
        return m_cell.value.p;
    IllegalCast(763);
}

const void* ZQ_TAny::ToConstPointer() const
{
    // Adding const is allowed, so both codes pass; ToPointer takes Pointer alone, since it would
    // otherwise drop const.
    if (m_cell.code == Pointer || m_cell.code == ConstPointer)
        return m_cell.value.cp;
    IllegalCast(775);
}

ZQ_IInterface* ZQ_TAny::ToInterface() const
{
    if (m_cell.code == Interface)
        return m_cell.value.ref;
    IllegalCast(781);
}

const ZQ_IInterface* ZQ_TAny::ToConstInterface() const
{
    if (m_cell.code == Interface || m_cell.code == ConstInterface)
        return m_cell.value.cref;
    IllegalCast(793);
}

const char* ZQ_TAny::ToUTF8() const
{
    if (m_cell.code != Object || !m_cell.value.owned)
        IllegalCast(799);
    return static_cast<ZQ_TString*>(m_cell.value.owned->CheckedCast("ZQ_TString", kSource, 800))->ToUTF8();
}

const wchar_t* ZQ_TAny::ToWide() const
{
    if (m_cell.code != Object || !m_cell.value.owned)
        IllegalCast(806);
    return static_cast<ZQ_TString*>(m_cell.value.owned->CheckedCast("ZQ_TString", kSource, 807))->ToWide();
}

ZQ_IPackable* ZQ_TAny::GetObject()
{
    // The object remains owned by this value: the caller must not delete it, and assigning a new
    // value deletes it. Null is returned for an Object code without an object.
    if (m_cell.code == Object)
        return m_cell.value.owned;
    IllegalCast(825);
}

const ZQ_IPackable* ZQ_TAny::GetObject() const
{
    if (m_cell.code == Object)
        return m_cell.value.owned;
    IllegalCast(813);
}

void ZQ_TAny::GetObject(ZQ_IPackable*& object)
{
    if (m_cell.code != Object)
        IllegalCast(831);
    object = m_cell.value.owned;
}

void ZQ_TAny::GetObject(const ZQ_IPackable*& object) const
{
    if (m_cell.code != Object)
        IllegalCast(819);
    object = m_cell.value.owned;
}

// ---------------------------------------------------------------- class questions

ZQ_TClassInfo* ZQ_TAny::GetClassInfo()
{
    // Describes the held value, not ZQ_TAny: an Int32 gives the ZQ_TInt32 record, a reference the
    // class of the object it refers to, and a null reference the NULL record.
    const int32_t code = m_cell.code;
    if (code >= 0 && code < 16)
        return TypeRecord(code);
    if (code == Interface || code == ConstInterface) {
        const ZQ_IInterface* ref = m_cell.value.cref;
        return ref ? ref->GetClassInfo() : TypeRecord(Null_);
    }
    if (code == Object && m_cell.value.owned)
        return m_cell.value.owned->GetClassInfo();
    return TypeRecord(Illegal_);
}

void* ZQ_TAny::Cast(const char* name)
{
    if (!name)
        return nullptr;
    // Own parts win over the value's: with a string inside, "ZQ_IHashable" gives this object's
    // part, and "ZQ_TString" goes on to the string.
    if (void* p = FindClass(name))
        return p;
    return CastValue(name);
}

void* ZQ_TAny::CastValue(const char* typeName)
{
    if (!typeName)
        return FindClass(nullptr);
    const int32_t code = m_cell.code;
    if (code > Object || code < 0)
        return nullptr;
    // These codes hold plain values, so just the exact type name fits, with no blanks trimmed and
    // no widening: an Int16 is not found as ZQ_TInt32. Illegal and null have no value to point at.
    if (code <= Double) {
        if (code <= Null_)
            return nullptr;
        return std::strcmp(typeName, kTypeNames[code]) == 0 ? &m_cell.value : nullptr;
    }
    const std::string name = Trimmed(typeName);
    const bool pointerName = !name.empty() && name.back() == '*';
    // A raw pointer carries no class, so any name ending in '*' is accepted. The result is the
    // address of the stored pointer, not the pointer itself.
    if (code == Pointer || code == ConstPointer) {
        if (pointerName || name == kTypeNames[code])
            return &m_cell.value.p;
        return nullptr;
    }
    if (code == Object)
        return m_cell.value.owned ? m_cell.value.owned->Cast(typeName) : nullptr;

    // Object references: a class name gives the referenced object's part, a
    // pointer type name the address of a per-thread pointer to that part.
    const bool isConst = code == ConstInterface;
    ZQ_IInterface* ref = const_cast<ZQ_IInterface*>(m_cell.value.cref);
    // A class name the referenced object does not know, or a null reference, falls back to the
    // parts of this ZQ_TAny.
    if (!pointerName) {
        if (ref)
            if (void* p = ref->Cast(name.c_str()))
                return p;
        return FindClass(name.c_str());
    }
    // For "const ZQ_TString *" the star goes here, then "const " and the blanks, and "ZQ_TString"
    // is what the object is asked for.
    std::string target = name.substr(0, name.size() - 1);
    if (target.find_first_not_of(' ') == std::string::npos)
        IllegalCast(isConst ? 216 : 183);
    // The name may add const to a plain reference; a const reference without it in the name
    // raises, as the cast would drop const.
    if (target.compare(0, 6, "const ") == 0) {
        target.erase(0, 6);
        while (!target.empty() && target.front() == ' ')
            target.erase(0, 1);
        if (target.empty())
            IllegalCast(isConst ? 223 : 190);
    } else if (isConst) {
        IllegalCast(225);
    }
    while (!target.empty() && target.back() == ' ')
        target.pop_back();
    thread_local void* referencePart = nullptr;
    thread_local void* constReferencePart = nullptr;
    void*& slot = isConst ? constReferencePart : referencePart;
    // The slot is overwritten by the next such cast on this thread, so the pointer has to be read
    // out before that. The address returned is not null even when the cast finds nothing; a null
    // reference or an unknown class shows as a null in the slot.
    slot = ref ? ref->Cast(target.c_str()) : nullptr;
    return &slot;
}

// ---------------------------------------------------------------- comparison

bool ZQ_TAny::operator==(const ZQ_TAny& other) const
{
    const int32_t code = m_cell.code;
    // No conversion takes place: an Int32 of 5 and an Int64 of 5 are unequal.
    if (code != other.m_cell.code || code > Object || code < 0)
        return false;
    const auto& a = m_cell.value;
    const auto& b = other.m_cell.value;
    switch (code) {
    case Illegal_:
    case Null_: return true;
    case Int8:
    case UInt8:
    case Bool:
    case Char: return a.u8 == b.u8;
    case Int16:
    case UInt16: return a.u16 == b.u16;
    case Int32:
    case UInt32: return a.u32 == b.u32;
    case Int64:
    case UInt64: return a.u64 == b.u64;
    // Compared as numbers and not as bits, so 0.0 equals -0.0 and a NaN differs from itself.
    case Float: return a.f == b.f;
    case Double: return a.d == b.d;
    case Object:
        if (!a.owned || !b.owned)
            return a.owned == b.owned;
        return a.owned->Equals(*b.owned);
    default: return a.cp == b.cp;
    }
}

bool ZQ_TAny::Equals(const ZQ_IPackable& other) const
{
    // An owned object answers for the value, so the comparison is with what is held and not with
    // the wrapper.
    if (m_cell.code == Object && m_cell.value.owned)
        return m_cell.value.owned->Equals(other);
    const auto* any = static_cast<const ZQ_TAny*>(const_cast<ZQ_IPackable&>(other).FindClass("ZQ_TAny"));
    return any && *this == *any;
}

uint32_t ZQ_TAny::Hash(uint32_t seed) const
{
    const auto& v = m_cell.value;
    // The added constant helps to keep kinds apart, yet equal hashes prove nothing: sums wrap at
    // 32 bits, so an Int8 of -1 gives seed + 1, just as null does.
    switch (m_cell.code) {
    case Illegal_: return seed;
    case Null_: return seed + 1;
    case Int8: return seed + 2 + uint32_t(int32_t(v.i8));
    case Int16: return seed + 3 + uint32_t(int32_t(v.i16));
    case Int32: return seed + 4 + v.u32;
    case Int64: return seed + 4 + uint32_t(v.u64);
    case UInt8: return seed + 5 + v.u8;
    case UInt16: return seed + 6 + v.u16;
    case UInt32: return seed + 7 + v.u32;
    case UInt64: return seed + 7 + uint32_t(v.u64);
    case Bool: return seed + 8 + (v.u8 != 0 ? 1 : 0);
    // Taken through signed char, so that byte 0xE9 counts as -23 whether or not the platform's
    // char is signed.
    case Char: return seed + 9 + uint32_t(int32_t(static_cast<signed char>(v.c)));
    // The key is reduced below 62191 before it is added: 1.0 has the key 65521, which leaves 3330,
    // so a seed of 0 gives 3340.
    case Float: return seed + 10 + FloatKey(v.f) % 62191u;
    case Double: return seed + 11 + FloatKey(v.d) % 62191u;
    case Pointer: return seed + 12 + Low32(v.cp);
    case ConstPointer: return seed + 13 + Low32(v.cp);
    case Interface: return seed + 14 + Low32(v.cp);
    case ConstInterface: return seed + 15 + Low32(v.cp);
    case Object:
        // Nothing is added for the wrapping, so the value hashes like the bare object, in step
        // with Equals.
        if (v.owned)
            if (auto* h = static_cast<ZQ_IHashable*>(v.owned->FindClass("ZQ_IHashable")))
                return h->Hash(seed);
        break;
    }
    zq_raise<ZQ_EAnyContainsUnhashableType>(kSource, 1013);
}

// ---------------------------------------------------------------- packed form

void ZQ_TAny::Pack(ZQ_IPacking& packing) const
{
    const int32_t code = m_cell.code;
    packing.Pack(uint8_t(code));
    const auto& v = m_cell.value;
    switch (code) {
    case Int8: packing.Pack(v.i8); break;
    case Int16: packing.Pack(v.i16); break;
    case Int32: packing.Pack(v.i32); break;
    case Int64: packing.Pack(v.i64); break;
    case UInt8: packing.Pack(v.u8); break;
    case UInt16: packing.Pack(v.u16); break;
    case UInt32: packing.Pack(v.u32); break;
    case UInt64: packing.Pack(v.u64); break;
    case Bool: packing.Pack(v.b); break;
    case Char: packing.Pack(v.c); break;
    case Float: packing.Pack(v.f); break;
    case Double: packing.Pack(v.d); break;
    case Pointer:
    case ConstPointer:
    case Interface:
    case ConstInterface: zq_raise<ZQ_EAnyContainsUnpackableType>(kSource, 907);
    case Object:
        if (!v.owned)
            zq_raise<ZQ_EAnyContainsUnpackableType>(kSource, 907);
        packing.Pack(*v.owned);
        break;
    default: break;
    }
}

void ZQ_TAny::Unpack(ZQ_IUnpacking& unpacking)
{
    Release();
    // Release leaves a number in place, so the cell is cleared by hand, and the code stays illegal
    // until the read is done.
    m_cell.code = Illegal_;
    m_cell.value.u64 = 0;
    try {
        uint8_t code = 0;
        unpacking.Unpack(code);
        auto& v = m_cell.value;
        switch (code) {
        case Int8: unpacking.Unpack(v.i8); break;
        case Int16: unpacking.Unpack(v.i16); break;
        case Int32: unpacking.Unpack(v.i32); break;
        case Int64: unpacking.Unpack(v.i64); break;
        case UInt8: unpacking.Unpack(v.u8); break;
        case UInt16: unpacking.Unpack(v.u16); break;
        case UInt32: unpacking.Unpack(v.u32); break;
        case UInt64: unpacking.Unpack(v.u64); break;
        case Bool: unpacking.Unpack(v.b); break;
        case Char: unpacking.Unpack(v.c); break;
        case Float: unpacking.Unpack(v.f); break;
        case Double: unpacking.Unpack(v.d); break;
        case Pointer:
        case ConstPointer:
        case Interface:
        case ConstInterface: v.p = nullptr; break;
        case Object: v.owned = unpacking.UnpackObject(true); break;
        case Illegal_:
        case Null_: break;
        default:
            // No sender writes such a code, and what follows it has no
            // known length: read on, the rest would be taken for other
            // values.
            zq_raise<ZQ_EWrongPackedType>(kSource, __LINE__, "Unknown type code", ZQ_TAny(uint32_t(code)));
        }
        // Set last, so the code does not name a field that has yet to be read.
        m_cell.code = code;
    } catch (...) {
        // Nothing half-read stays: the value is the illegal value.
        m_cell.code = Illegal_;
        m_cell.value.u64 = 0;
        throw;
    }
}

ZQ_IPackable* ZQ_TAny::Clone() const { return new ZQ_TAny(*this); }

// ---------------------------------------------------------------- printed form

std::ostream& ZQ_TAny::Print(std::ostream& stream) const
{
    const auto& v = m_cell.value;
    // Room for the longest 64-bit number, -9223372036854775808, which takes 20 characters and the
    // terminator.
    char buffer[32];
    switch (m_cell.code) {
    case Illegal_: return stream << "[ZQ_TANY::ILLEGAL]";
    case Null_: return stream << "[ZQ_TANY::NULL]";
    case Int8: return stream << char(v.i8);
    case UInt8: return stream << char(v.u8);
    case Char: return stream << v.c;
    case Int16: return stream << v.i16;
    case Int32: return stream << v.i32;
    case UInt16: return stream << v.u16;
    case UInt32: return stream << v.u32;
    // Formatted apart from the stream, so std::hex and the like change the 16 and 32-bit numbers
    // but not these.
    case Int64: std::snprintf(buffer, sizeof buffer, "%" PRId64, v.i64); return stream << buffer;
    case UInt64: std::snprintf(buffer, sizeof buffer, "%" PRIu64, v.u64); return stream << buffer;
    case Bool: return stream << (v.b ? "TRUE" : "FALSE");
    case Float: return stream << v.f;
    case Double: return stream << v.d;
    case Pointer:
    case ConstPointer: return stream << v.cp;
    case Interface:
    case ConstInterface: {
        if (!v.cref)
            return m_cell.code == Interface ? stream << "NULL" : stream;
        if (const auto* p = static_cast<const ZQ_IPrintable*>(v.cref->Cast("ZQ_IPrintable")))
            return p->Print(stream);
        return stream << "<NON-PRINTABLE>";
    }
    case Object: {
        if (v.owned)
            if (const auto* p = static_cast<const ZQ_IPrintable*>(
                    static_cast<const ZQ_IInterface*>(v.owned)->Cast("ZQ_IPrintable")))
                return p->Print(stream);
        return stream << "<NON-PRINTABLE>";
    }
    }
    return stream;
}

// ---------------------------------------------------------------- human-readable form

void ZQ_TAny::WriteBody(ZQ_THumanReadableStream& stream) const
{
    const auto& v = m_cell.value;
    switch (m_cell.code) {
    case Illegal_: stream.WriteText("ILLEGAL"); break;
    case Null_: stream.WriteText("NULL"); break;
    case Int8: stream << v.i8; break;
    case Int16: stream << v.i16; break;
    case Int32: stream << v.i32; break;
    case Int64: stream << v.i64; break;
    case UInt8: stream << v.u8; break;
    case UInt16: stream << v.u16; break;
    case UInt32: stream << v.u32; break;
    case UInt64: stream << v.u64; break;
    case Bool: stream << v.b; break;
    case Char: stream << v.c; break;
    case Float: stream << v.f; break;
    case Double: stream << v.d; break;
    case Object:
        if (v.owned) {
            // An object without a text form of its own is written as its packed bytes, as keyed
            // containers do with their keys.
            if (const auto* h = static_cast<const ZQ_IHumanReadable*>(
                    static_cast<const ZQ_IInterface*>(v.owned)->Cast("ZQ_IHumanReadable")))
                stream << *h;
            else
                stream.WritePackable(*v.owned);
            break;
        }
        // There is no object to write, so this ends in the same exception as the pointer codes.
        [[fallthrough]];
    default: zq_raise<ZQ_EAnyContainsUnpackableType>(kSource, 1095);
    }
}

bool ZQ_TAny::ReadBody(ZQ_THumanReadableStream& stream)
{
    // The object read belongs to this function; the value takes a copy, and the original is
    // deleted on return or when the copy raises.
    std::unique_ptr<ZQ_IHumanReadable> read(stream.ReadObject());
    // Tested before ZQ_IPackable, which a ZQ_TAny also is: the other assignment would clone it in
    // as an object and give an any inside an any.
    if (auto* any = static_cast<ZQ_TAny*>(read->Cast("ZQ_TAny")))
        *this = *any;
    else if (auto* packable = static_cast<ZQ_IPackable*>(read->Cast("ZQ_IPackable")))
        *this = *packable;
    return true;
}
