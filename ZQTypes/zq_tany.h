// The tagged value: one value of one of nineteen kinds told apart by a type
// code. It is transparent: asked for its class it reports the class of what
// it holds, and cast by name it answers for itself and then for its content.
#pragma once

#include "ZQTypes/zq_classdecl.h"
#include "ZQTypes/zq_ihashable.h"
#include "ZQTypes/zq_ihumanreadable.h"
#include "ZQTypes/zq_iprintable.h"
#include "ZQTypes/zq_tobject.h"

#include <cstdint>

class ZQ_TAny : public ZQ_TObject,
                public virtual ZQ_IHashable,
                public virtual ZQ_IPrintable,
                public virtual ZQ_IHumanReadable
{
    ZQ_DECLARE_CLASS(ZQ_TAny)
public:
    enum Code : int32_t {
        Illegal_ = 0,
        Null_ = 1,
        Int8 = 2,
        Int16 = 3,
        Int32 = 4,
        Int64 = 5,
        UInt8 = 6,
        UInt16 = 7,
        UInt32 = 8,
        UInt64 = 9,
        Bool = 10,
        Char = 11,
        Float = 12,
        Double = 13,
        Pointer = 14,
        ConstPointer = 15,
        Interface = 16,
        ConstInterface = 17,
        Object = 18,
    };

    ZQ_TAny();
    ZQ_TAny(int8_t v);
    ZQ_TAny(int16_t v);
    ZQ_TAny(int32_t v);
    ZQ_TAny(int64_t v);
    ZQ_TAny(uint8_t v);
    ZQ_TAny(uint16_t v);
    ZQ_TAny(uint32_t v);
    ZQ_TAny(uint64_t v);
    ZQ_TAny(bool v);
    ZQ_TAny(char v);
    ZQ_TAny(float v);
    ZQ_TAny(double v);
    ZQ_TAny(void* v);
    ZQ_TAny(const void* v);
    ZQ_TAny(ZQ_IInterface* v);
    ZQ_TAny(const ZQ_IInterface* v);
    // Text becomes an owned ZQ_TString.
    ZQ_TAny(const char* utf8);
    ZQ_TAny(const wchar_t* wide);
    // Holds a clone of the object.
    ZQ_TAny(const ZQ_IPackable& object);
    ZQ_TAny(const ZQ_TAny& other);
    ~ZQ_TAny() override;

    static const ZQ_TAny& Null();
    static const ZQ_TAny& Illegal();

    int32_t GetCode() const { return m_cell.code; }

    // The held value viewed as the named type, or null (see Cast).
    virtual void* CastValue(const char* typeName);

    // Every assignment is safe when the source lies inside what this value
    // owns: the new content is made before the old one is released.
    ZQ_TAny& operator=(const ZQ_TAny& other);
    ZQ_TAny& operator=(const ZQ_IPackable& object);
    ZQ_TAny& operator=(const wchar_t* wide);
    ZQ_TAny& operator=(const char* utf8);
    ZQ_TAny& operator=(const ZQ_IInterface* v);
    ZQ_TAny& operator=(ZQ_IInterface* v);
    ZQ_TAny& operator=(const void* v);
    ZQ_TAny& operator=(void* v);
    ZQ_TAny& operator=(double v);
    ZQ_TAny& operator=(float v);
    ZQ_TAny& operator=(char v);
    ZQ_TAny& operator=(bool v);
    ZQ_TAny& operator=(uint64_t v);
    ZQ_TAny& operator=(uint32_t v);
    ZQ_TAny& operator=(uint16_t v);
    ZQ_TAny& operator=(uint8_t v);
    ZQ_TAny& operator=(int64_t v);
    ZQ_TAny& operator=(int32_t v);
    ZQ_TAny& operator=(int16_t v);
    ZQ_TAny& operator=(int8_t v);

    // Getters accept only the codes of their own kind (and narrower kinds of
    // the same signedness); any other raises ZQ_EIllegalCastFromAny.
    int8_t ToInt8() const;
    int16_t ToInt16() const;
    int32_t ToInt32() const;
    int64_t ToInt64() const;
    uint8_t ToUInt8() const;
    uint16_t ToUInt16() const;
    uint32_t ToUInt32() const;
    uint64_t ToUInt64() const;
    bool ToBool() const;
    char ToChar() const;
    float ToFloat() const;
    double ToDouble() const;
    void* ToPointer() const;
    const void* ToConstPointer() const;
    ZQ_IInterface* ToInterface() const;
    const ZQ_IInterface* ToConstInterface() const;
    // The owned string's text as a temporary of the ring.
    const char* ToUTF8() const;
    const wchar_t* ToWide() const;
    // The owned object, as the result or into a pointer of the caller's.
    ZQ_IPackable* GetObject();
    const ZQ_IPackable* GetObject() const;
    void GetObject(ZQ_IPackable*& object);
    void GetObject(const ZQ_IPackable*& object) const;

    // Takes this very object (no clone); the value owns it from now on.
    ZQ_TAny& Adopt(ZQ_IPackable* object);
    ZQ_TAny& Swap(ZQ_TAny& other);
    bool operator==(const ZQ_TAny& other) const;
    bool operator!=(const ZQ_TAny& other) const { return !(*this == other); }

    // The class of the held value.
    ZQ_TClassInfo* GetClassInfo() override;
    // The value itself, a part of it, then CastValue.
    void* Cast(const char* name) override;
    using ZQ_IInterface::Cast;
    using ZQ_IInterface::GetClassInfo;

    void Pack(ZQ_IPacking& packing) const override;
    // A failed unpack leaves the illegal value.
    void Unpack(ZQ_IUnpacking& unpacking) override;
    ZQ_IPackable* Clone() const override;
    bool Equals(const ZQ_IPackable& other) const override;
    // Packed under its own class, whatever it holds.
    ZQ_TClassInfo* GetPackingClassInfo() const override { return ClassInfo(); }
    uint32_t Hash(uint32_t seed) const override;
    std::ostream& Print(std::ostream& stream) const override;
    // Written and read as the value alone, without class name or braces.
    void WriteBody(ZQ_THumanReadableStream& stream) const override;
    bool ReadBody(ZQ_THumanReadableStream& stream) override;
    void WriteTo(ZQ_THumanReadableStream& stream) const override { WriteBody(stream); }
    void ReadFrom(ZQ_THumanReadableStream& stream) override { ReadBody(stream); }

private:
    // Reads and writes the cell of numbers and short strings directly.
    friend class ZQ_TDataStream;

    struct Cell
    {
        int32_t code = 0;
        union
        {
            int8_t i8;
            int16_t i16;
            int32_t i32;
            int64_t i64;
            uint8_t u8;
            uint16_t u16;
            uint32_t u32;
            uint64_t u64;
            bool b;
            char c;
            float f;
            double d;
            void* p;
            const void* cp;
            ZQ_IInterface* ref;
            const ZQ_IInterface* cref;
            ZQ_IPackable* owned;
        } value{};
    };
    void Release();
    // Held in place: a value costs no allocation of its own, and swapping
    // two values swaps their cells.
    Cell m_cell;
};
