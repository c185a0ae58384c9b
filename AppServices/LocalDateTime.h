// Local date-time records and the helpers that make, compare and read them.
#pragma once

#include <cstdint>
#include <string>

struct LocalDateTime
{
    std::int32_t year = 0;
    std::int32_t month = 0;
    std::int32_t day = 0;
    std::int32_t hour = 0;
    std::int32_t minute = 0;
    std::int32_t second = 0;

    LocalDateTime() = default;
    LocalDateTime(std::int32_t y, std::int32_t mo, std::int32_t d, std::int32_t h, std::int32_t mi, std::int32_t s)
        : year(y), month(mo), day(d), hour(h), minute(mi), second(s)
    {}

    bool isZero() const;
    bool isUnset() const;
    bool operator==(const LocalDateTime& o) const;
    bool operator<(const LocalDateTime& o) const;
    // Moves back by seconds through the C library's local calendar.
    void minusSeconds(int seconds);
};

bool getLocalDateTime(LocalDateTime& out);
void localDateTimeFromTime(std::int64_t time, LocalDateTime& out);
bool fileTimes(const std::string& path, LocalDateTime& created, LocalDateTime& modified);
// Reads a profile date such as "Fri  7-MAR-14 09:05:41" by positions from
// its end. Text it cannot read gives the unset record and an error line.
LocalDateTime parseProfileDate(const std::string& text);
// 1..12 for "JAN".."DEC" in any case, 255 otherwise.
std::uint8_t monthFromAbbreviation(const std::string& text);
// "YYYY-MM-DD_hh-mm-ss" of the current local time.
std::string currentTimeStamp();
