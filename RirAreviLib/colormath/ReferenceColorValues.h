#pragma once
// Colour values that the reference-colour readers produce, one per colour
// writer, as plain channel bytes. The chart writers' own colour value types
// are built from these: the channel conventions are the ones the writers use.
//
//  - C, M, Y, K are ink bytes: 0 no ink, 255 full ink.
//  - Every other ink channel (orange, green, red, blue, named extra inks and
//    spot channels from the fifth on) is complemented: 255 means no ink.
//  - Lab: L as L* x 2.55 rounded (0..255), a and b as signed bytes.

#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "RirAreviLib/core/ChartColor.h"

namespace RirAreviLib::ref {

struct CMYKValue
{
    std::uint8_t c = 0, m = 0, y = 0, k = 0;
    bool operator==(const CMYKValue&) const = default;
};

struct CMYKOValue
{
    std::uint8_t c = 0, m = 0, y = 0, k = 0, o = 255;
    bool operator==(const CMYKOValue&) const = default;
};

struct CMYKOGValue
{
    std::uint8_t c = 0, m = 0, y = 0, k = 0, o = 255, g = 255;
    bool operator==(const CMYKOGValue&) const = default;
};

struct CMYKRGBValue
{
    std::uint8_t c = 0, m = 0, y = 0, k = 0, r = 255, g = 255, b = 255;
    bool operator==(const CMYKRGBValue&) const = default;
};

struct LabValue
{
    std::uint8_t L = 0;
    std::int8_t a = 0, b = 0;
    bool operator==(const LabValue&) const = default;
};

struct RGBValue
{
    std::uint8_t r = 0, g = 0, b = 0;
    bool operator==(const RGBValue&) const = default;
};

// Spot colour: C, M, Y, K plus one byte per spot channel; channels 1..4 are
// ink bytes, channels from 5 on complemented.
struct SpotValue
{
    std::uint8_t c = 0, m = 0, y = 0, k = 0;
    std::vector<std::uint8_t> channels;
    int channelCount = 0;
    bool operator==(const SpotValue&) const = default;
};

// Writer tags: IT8Data::readReferenceColors<Tag> fills a list of Tag::Value.
struct CMYKWriter
{
    using Value = CMYKValue;
};
struct CMYKOWriter
{
    using Value = CMYKOValue;
};
struct CMYKOGWriter
{
    using Value = CMYKOGValue;
};
struct CMYKRGBWriter
{
    using Value = CMYKRGBValue;
};
struct LabWriter
{
    using Value = LabValue;
};
struct RGBWriter
{
    using Value = RGBValue;
};
struct SpotColorWriter
{
    using Value = SpotValue;
};

// Ink byte of a percentage: floor(p x 255 / 100 + 0.5), clamped to 0..255.
std::uint8_t inkByteFromPercent(double percent) noexcept;

// L byte of L*: floor(clamp(L* x 2.55, 0, 255) + 0.5).
std::uint8_t labLByte(double lStar) noexcept;

// a or b byte: floor(clamp(v + 128, 0, 255) + 0.5) - 128.
std::int8_t labABByte(double value) noexcept;

// Low eight bits of the number truncated toward zero (RGB cells are not
// scaled or clamped).
std::uint8_t rgbByte(double value) noexcept;

} // namespace RirAreviLib::ref
