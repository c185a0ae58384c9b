#pragma once
// Writer-independent chart colour and page position, shared by the page
// layouts and the reference reader.
#include <array>
#include <cstdint>
#include <map>
#include <string>

struct ChartColor
{
    ChartColor() = default;
    ChartColor(uint8_t c, uint8_t m, uint8_t y, uint8_t k) : C(c), M(m), Y(y), K(k) {}

    uint8_t C = 0, M = 0, Y = 0, K = 0;
    // Extra inks by name, complemented (255 means no ink).
    std::map<std::string, uint8_t> extraInks;

    bool operator==(const ChartColor&) const = default;

    bool isPureBlack() const;
    bool isPureCyan() const;
    bool isPureMagenta() const;
    bool isPureYellow() const;
    bool isPaperWhite() const;

private:
    bool extraInksZero() const;
};

// A page position in tenths of a millimetre (one raster pixel).
struct ChartPoint
{
    ChartPoint() = default;
    ChartPoint(int32_t px, int32_t py) : x(px), y(py) {}
    int32_t x = 0;
    int32_t y = 0;
    bool operator==(const ChartPoint&) const = default;
};

// Colours the DTP20 layouts index by colour number.
extern const std::array<ChartColor, 8> kNamedChartColors;
