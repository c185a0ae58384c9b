// An array of tagged values over any signed 32-bit index range whose bounds
// can move either way. An unfixed bound grows on access, with storage ends
// rounded to multiples of 8; a fixed bound raises instead. Elements never
// given a value are unset (the illegal value) and skipped by iteration.
#pragma once

#include "ZQTypes/zq_classdecl.h"
#include "ZQTypes/zq_ihumanreadable.h"
#include "ZQTypes/zq_iiteration.h"
#include "ZQTypes/zq_ipackable.h"
#include "ZQTypes/zq_iprintable.h"
#include "ZQTypes/zq_tany.h"
#include "ZQTypes/zq_tobject.h"

#include <cstdint>

class ZQ_TArray : public ZQ_TObject,
                  public virtual ZQ_IPackable,
                  public virtual ZQ_IIteratable,
                  public virtual ZQ_IPrintable,
                  public virtual ZQ_IHumanReadable
{
    ZQ_DECLARE_CLASS(ZQ_TArray)
public:
    ZQ_TArray();
    explicit ZQ_TArray(int32_t n);
    ZQ_TArray(int32_t first, int32_t last);
    ZQ_TArray(const ZQ_TArray& other);
    ~ZQ_TArray() override;

    virtual ZQ_TArray& operator=(const ZQ_TArray& other);
    virtual int32_t Size() const { return int32_t(m_high - m_low); }
    virtual int32_t Low() const { return m_low; }
    virtual int32_t High() const { return int32_t(m_high - 1); }
    virtual ZQ_TArray& SetSize(int32_t n);
    virtual ZQ_TArray& SetLow(int32_t first, bool fixed);
    virtual ZQ_TArray& SetHigh(int32_t last, bool fixed);
    virtual bool IsLowFixed() const { return m_lowFixed; }
    virtual bool IsHighFixed() const { return m_highFixed; }
    virtual ZQ_TArray& SetLowFixed(bool flag);
    virtual ZQ_TArray& SetHighFixed(bool flag);
    virtual const ZQ_TAny& At(int32_t index) const;
    virtual ZQ_TAny& At(int32_t index);
    virtual ZQ_TArray& Append(const ZQ_TAny& value);
    virtual bool operator==(const ZQ_TArray& other) const;
    virtual bool operator!=(const ZQ_TArray& other) const { return !(*this == other); }
    const ZQ_TAny& operator[](int32_t index) const { return At(index); }
    ZQ_TAny& operator[](int32_t index) { return At(index); }

    // Storage window, for tests and diagnostics.
    int64_t StorageBase() const { return m_base; }
    int64_t StorageEnd() const { return m_capacityEnd; }
    bool HasStorage() const { return m_storage != nullptr; }

    // The largest range a peer may send; larger ranges are refused before
    // anything is allocated.
    static constexpr int64_t MaxUnpackedRange = int64_t(1) << 24;

    void Pack(ZQ_IPacking& packing) const override;
    void Unpack(ZQ_IUnpacking& unpacking) override;
    ZQ_IPackable* Clone() const override { return new ZQ_TArray(*this); }
    bool Equals(const ZQ_IPackable& other) const override;
    ZQ_IIterationInfo* CreateIterationInfo() const override;
    std::ostream& Print(std::ostream& stream) const override;
    void WriteBody(ZQ_THumanReadableStream& stream) const override;
    bool ReadBody(ZQ_THumanReadableStream& stream) override;
    bool IsMultiLine() const override { return Size() != 0; }

    bool IsSet(int32_t index) const;

private:
    void Reallocate(int64_t base, int64_t end);
    void Release();
    void Unset(int64_t from, int64_t to);
    ZQ_TAny& Element(int64_t index) const { return m_storage[index - m_base]; }

    ZQ_TAny* m_storage = nullptr;
    int64_t m_base = 0;
    int64_t m_capacityEnd = 0; // 64 bits: ceil8 of the top index overflows 32
    int32_t m_low = 0;
    int64_t m_high = 0; // one past the last index, which may be the top one
    bool m_lowFixed = false;
    bool m_highFixed = false;
};

class ZQ_TArrayIterationInfo : public ZQ_TObject, public virtual ZQ_IIterationInfo
{
    ZQ_DECLARE_CLASS(ZQ_TArrayIterationInfo)
public:
    ZQ_TArrayIterationInfo() = default;
    explicit ZQ_TArrayIterationInfo(ZQ_TArray* array) : m_array(array) {}

    ZQ_IIterationInfo* Clone() const override;
    ZQ_IIterationInfo& First() override;
    ZQ_IIterationInfo& Next() override;
    ZQ_IIterationInfo& Previous() override;
    ZQ_IIterationInfo& Last() override;
    bool IsBeforeFirst() const override;
    bool IsAfterLast() const override;
    // An int32 value holding the current index, kept in the ring of
    // temporaries (zq_tempkeep): valid until 2048 further temporaries of
    // this thread, whatever the cursor does meanwhile.
    const ZQ_IPackable& CurrentKey() override;
    ZQ_TAny& CurrentValue() override;
    ZQ_IIterationInfo& RemoveCurrent() override;

private:
    bool OnElement() const;

    ZQ_TArray* m_array = nullptr;
    int64_t m_current = 0;
};
