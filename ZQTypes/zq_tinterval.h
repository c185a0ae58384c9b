// The signed distance between two times, in seconds and microseconds.
#pragma once

#include "ZQTypes/zq_classdecl.h"
#include "ZQTypes/zq_ihumanreadable.h"
#include "ZQTypes/zq_ipackable.h"
#include "ZQTypes/zq_iprintable.h"
#include "ZQTypes/zq_tobject.h"
#include "ZQTypes/zq_tstring.h"

#include <cstdint>

class ZQ_TTime;

// Normal form: |microseconds| below 1,000,000 and the two fields never of
// opposite signs. Every change leaves it so, except SetSeconds and Unpack,
// which store what they are given.
class ZQ_TInterval : public ZQ_TObject,
                     public virtual ZQ_IPackable,
                     public virtual ZQ_IPrintable,
                     public virtual ZQ_IHumanReadable
{
    ZQ_DECLARE_CLASS(ZQ_TInterval)
public:
    ZQ_TInterval() = default;
    ZQ_TInterval(const ZQ_TInterval& other);
    // first - second.
    ZQ_TInterval(const ZQ_TTime& first, const ZQ_TTime& second);
    ZQ_TInterval(int32_t seconds, int32_t microseconds);

    virtual ZQ_TInterval& operator=(const ZQ_TInterval& other);
    virtual ZQ_TInterval& operator+=(const ZQ_TInterval& other);
    virtual ZQ_TInterval& operator-=(const ZQ_TInterval& other);
    virtual ZQ_TTime operator+(const ZQ_TTime& time) const;
    virtual ZQ_TInterval operator+(const ZQ_TInterval& other) const;
    virtual ZQ_TInterval operator-(const ZQ_TInterval& other) const;
    virtual bool operator==(const ZQ_TInterval& other) const;
    virtual bool operator!=(const ZQ_TInterval& other) const;
    virtual bool operator<=(const ZQ_TInterval& other) const;
    virtual bool operator>=(const ZQ_TInterval& other) const;
    virtual bool operator<(const ZQ_TInterval& other) const;
    virtual bool operator>(const ZQ_TInterval& other) const;
    // Minutes, a double quote, a colon, two-digit seconds, a point, six-digit
    // microseconds and an apostrophe; a minus sign in front when negative.
    virtual ZQ_TString ToString() const;
    virtual int32_t Seconds() const { return m_seconds; }
    virtual int32_t Microseconds() const { return m_microseconds; }
    virtual ZQ_TInterval& SetSeconds(int32_t seconds);
    virtual ZQ_TInterval& SetMicroseconds(int32_t microseconds);

    // The human-readable body: seconds with their fraction.
    double ToDouble() const;
    // Reading truncates to whole microseconds, then normalises.
    static ZQ_TInterval FromDouble(double value);

    void Pack(ZQ_IPacking& packing) const override;
    void Unpack(ZQ_IUnpacking& unpacking) override;
    ZQ_IPackable* Clone() const override { return new ZQ_TInterval(*this); }
    bool Equals(const ZQ_IPackable& other) const override;
    std::ostream& Print(std::ostream& stream) const override;
    // Seconds with their fraction as a number.
    void WriteBody(ZQ_THumanReadableStream& stream) const override;
    bool ReadBody(ZQ_THumanReadableStream& stream) override;
    bool IsMultiLine() const override { return false; }

private:
    void Normalize();

    int32_t m_seconds = 0;
    int32_t m_microseconds = 0;
};
