// A point in time with microsecond resolution, stored as UTC seconds since
// 1970 in 32 bits (so up to 2106-02-07 06:28:15 UTC) and microseconds.
// Local time exists only in the conversions, which follow the C library's
// zone rules (TZ).
#pragma once

#include "ZQTypes/zq_classdecl.h"
#include "ZQTypes/zq_ihumanreadable.h"
#include "ZQTypes/zq_ipackable.h"
#include "ZQTypes/zq_iprintable.h"
#include "ZQTypes/zq_tinterval.h"
#include "ZQTypes/zq_tobject.h"
#include "ZQTypes/zq_tstring.h"

#include <cstdint>
#include <ctime>

class ZQ_TTime : public ZQ_TObject,
                 public virtual ZQ_IPackable,
                 public virtual ZQ_IPrintable,
                 public virtual ZQ_IHumanReadable
{
    ZQ_DECLARE_CLASS(ZQ_TTime)
public:
    enum Zone {
        Local = 0,
        UTC = 1
    };

    // Now, from the system clock (right also in the repeated hour at the end
    // of daylight saving time).
    ZQ_TTime();
    ZQ_TTime(const ZQ_TTime& other);
    // A broken-down local time; ZQ_EIllegalTime when it lies outside the
    // range of this class.
    explicit ZQ_TTime(const std::tm& local);
    // A C time value; -1 and values outside the range raise ZQ_EIllegalTime.
    explicit ZQ_TTime(const int64_t& value);
    // Local fields; out-of-range fields are normalised as the C library does.
    ZQ_TTime(uint16_t year, uint8_t month, uint8_t day, uint8_t hour, uint8_t minute, uint8_t second,
             uint32_t microseconds);
    // The same with a zone: UTC (1) or local (any other value).
    ZQ_TTime(int zone, uint16_t year, uint8_t month, uint8_t day, uint8_t hour, uint8_t minute, uint8_t second,
             uint32_t microseconds);
    // Whole seconds are carried out of the microseconds.
    ZQ_TTime(int32_t seconds, uint32_t microseconds);

    virtual ZQ_TTime& operator=(const ZQ_TTime& other);
    virtual ZQ_TTime operator-(const ZQ_TInterval& interval) const;
    virtual ZQ_TInterval operator-(const ZQ_TTime& other) const;
    virtual ZQ_TTime& operator+=(const ZQ_TInterval& interval);
    virtual ZQ_TTime& operator-=(const ZQ_TInterval& interval);
    virtual ZQ_TTime operator+(const ZQ_TInterval& interval) const;
    virtual bool operator==(const ZQ_TTime& other) const;
    virtual bool operator!=(const ZQ_TTime& other) const;
    virtual bool operator<=(const ZQ_TTime& other) const;
    virtual bool operator>=(const ZQ_TTime& other) const;
    virtual bool operator<(const ZQ_TTime& other) const;
    virtual bool operator>(const ZQ_TTime& other) const;
    // Less than one second apart.
    virtual bool IsNear(const ZQ_TTime& other) const;
    // Local date and time in the current locale's form ("%x %X").
    virtual ZQ_TString ToString() const;
    // strftime of the local (UTC) time; empty when the text passes 255 bytes.
    virtual ZQ_TString Format(const ZQ_TString& pattern) const;
    virtual ZQ_TString FormatUTC(const ZQ_TString& pattern) const;

    virtual uint8_t Day() const;
    virtual uint8_t Month() const;
    virtual uint16_t Year() const;
    virtual uint8_t Hour() const;
    virtual uint8_t Minute() const;
    virtual uint8_t Second() const;
    virtual uint32_t Microseconds() const { return m_microseconds; }
    // 1 = Sunday to 7 = Saturday.
    virtual uint8_t WeekDay() const;
    virtual ZQ_TTime& SetDay(uint8_t day);
    virtual ZQ_TTime& SetMonth(uint8_t month);
    virtual ZQ_TTime& SetYear(uint16_t year);
    virtual ZQ_TTime& SetHour(uint8_t hour);
    virtual ZQ_TTime& SetMinute(uint8_t minute);
    virtual ZQ_TTime& SetSecond(uint8_t second);
    virtual ZQ_TTime& SetMicroseconds(uint32_t microseconds);
    virtual uint8_t DayUTC() const;
    virtual uint8_t MonthUTC() const;
    virtual uint16_t YearUTC() const;
    virtual uint8_t HourUTC() const;
    virtual uint8_t MinuteUTC() const;
    virtual uint8_t SecondUTC() const;
    virtual uint32_t MicrosecondsUTC() const { return m_microseconds; }
    virtual uint8_t WeekDayUTC() const;
    virtual ZQ_TTime& SetDayUTC(uint8_t day);
    virtual ZQ_TTime& SetMonthUTC(uint8_t month);
    virtual ZQ_TTime& SetYearUTC(uint16_t year);
    virtual ZQ_TTime& SetHourUTC(uint8_t hour);
    virtual ZQ_TTime& SetMinuteUTC(uint8_t minute);
    virtual ZQ_TTime& SetSecondUTC(uint8_t second);
    virtual ZQ_TTime& SetMicrosecondsUTC(uint32_t microseconds);

    uint32_t GetSeconds() const { return m_seconds; }
    // The C library's standard offset, seconds west of UTC.
    static long TimeZone();

    // The human-readable body: "day/month/year hh:mm:ss.uuuuuu", local time.
    ZQ_TString ToBodyText() const;

    void Pack(ZQ_IPacking& packing) const override;
    void Unpack(ZQ_IUnpacking& unpacking) override;
    ZQ_IPackable* Clone() const override { return new ZQ_TTime(*this); }
    bool Equals(const ZQ_IPackable& other) const override;
    std::ostream& Print(std::ostream& stream) const override;
    // ToBodyText(). Reading takes the same form, the seconds with or without
    // their fraction or missing; a date alone followed by the closing brace
    // leaves the time as it was.
    void WriteBody(ZQ_THumanReadableStream& stream) const override;
    bool ReadBody(ZQ_THumanReadableStream& stream) override;
    bool IsMultiLine() const override { return false; }

private:
    std::tm LocalFields() const;
    std::tm UTCFields() const;
    void SetLocal(std::tm fields, int line);
    void SetUTC(std::tm fields, int line);

    uint32_t m_seconds = 0;
    uint32_t m_microseconds = 0;
};
