// Reference colours per colour writer: turns the data sets of a reference
// file into each writer's channel bytes.

#include "RirAreviLib/core/ColorCtrlErrors.h"
#include "RirAreviLib/cgats/IT8Data.h"
#include "RirAreviLib/cgats/IT8Numbers.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace RirAreviLib::ref {

// Rounds half up, unlike a plain cast: 50 % is 127.5 and becomes 128. Negative amounts end at 0
// and those above 100 % at 255.
std::uint8_t inkByteFromPercent(double percent) noexcept
{
    const double v = std::floor(percent * 255.0 / 100.0 + 0.5);
    // Clamp in floating point: huge cell values must not reach an integer
    // conversion out of range.
    return std::uint8_t(std::clamp(v, 0.0, 255.0));
}

// Maps L 0..100 onto 0..255, so 40 becomes 102. The clamp precedes the rounding, which keeps the
// largest result at 255.
std::uint8_t labLByte(double lStar) noexcept
{
    return std::uint8_t(std::floor(std::clamp(lStar * 2.55, 0.0, 255.0) + 0.5));
}

std::int8_t labABByte(double value) noexcept
{
    return std::int8_t(int(std::floor(std::clamp(value + 128.0, 0.0, 255.0) + 0.5)) - 128);
}

std::uint8_t rgbByte(double value) noexcept
{
    // The low eight bits of the truncated integer, computed without an
    // out-of-range integer conversion for huge values.
    double low = std::fmod(std::trunc(value), 256.0);
    // fmod keeps the sign of its first argument, so negatives are lifted into 0..255. Values wrap
    // and do not saturate: 300 gives 44 and -1 gives 255.
    if (low < 0)
        low += 256.0;
    return std::uint8_t(low);
}

} // namespace RirAreviLib::ref

using namespace RirAreviLib::ref;
using RirAreviLib::it8::parseNumber;

namespace {

// The process columns a reader must find before it calls getChartColor, which itself reads a
// missing column as 0 and does not complain.
const char* const kCMYKGroup[4] = {"CMYK_C", "CMYK_M", "CMYK_Y", "CMYK_K"};

} // namespace

std::uint8_t IT8Data::inkByteAt(int set, int column) const
{
    const char* cell = cellAt(set, column);
    // An absent field carries no ink.
    return cell == nullptr ? 0 : inkByteFromPercent(parseNumber(cell));
}

// C, M, Y and K are returned as ink amounts, 255 being full, but extraInks are complemented, 0
// being full. Code that mixes the two must convert one of them.
ChartColor IT8Data::getChartColor(int set) const
{
    // Tests the declared count and the rows actually held, so a file that declares more sets than
    // it holds ends in an exception, not a read past the vector.
    if (set < 0 || set >= numberOfSets || set >= int(sets.size()))
        throw eCMYKIndexOutOfRange;
    ChartColor color;
    color.C = inkByteAt(set, cmykColumn[0]);
    color.M = inkByteAt(set, cmykColumn[1]);
    color.Y = inkByteAt(set, cmykColumn[2]);
    color.K = inkByteAt(set, cmykColumn[3]);
    for (const std::string& name : spotColorFormat)
        color.extraInks[name] = inkByteAt(set, columnOf(name));
    // Complemented in a pass of its own, once per map entry. An ink whose column is missing was
    // stored as 0 and so ends at 255, no ink.
    for (auto& entry : color.extraInks)
        entry.second = std::uint8_t(255 - entry.second);
    return color;
}

// Gives the complement of the ink byte: 25 % is 64 and returns 191. A missing field returns 255,
// the same as no ink, so callers that need to tell the two apart must check the field first.
std::uint8_t IT8Data::getExtraChannel(int set, const std::string& fieldName) const
{
    return std::uint8_t(255 - inkByteAt(set, columnOf(fieldName)));
}

LabValue IT8Data::getLabColor(int set, int columnL, int columnA, int columnB) const
{
    if (set < 0 || set >= numberOfSets || set >= int(sets.size()))
        throw eLabIndexOutOfRange;
    // A missing cell counts as 0.0, which gives byte 0 for L and a neutral 0 for a and b.
    auto number = [&](int column) {
        const char* cell = cellAt(set, column);
        return cell == nullptr ? 0.0 : parseNumber(cell);
    };
    return LabValue{labLByte(number(columnL)), labABByte(number(columnA)), labABByte(number(columnB))};
}

RGBValue IT8Data::getRGBColor(int set, int columnR, int columnG, int columnB) const
{
    if (set < 0 || set >= numberOfSets || set >= int(sets.size()))
        throw eRGBIndexOutOfRange;
    // Cells hold 0..255 values and are not scaled from per cent; a missing cell gives 0.
    auto byte = [&](int column) {
        const char* cell = cellAt(set, column);
        return cell == nullptr ? std::uint8_t(0) : rgbByte(parseNumber(cell));
    };
    return RGBValue{byte(columnR), byte(columnG), byte(columnB)};
}

namespace {

std::string numberedName(const char* prefix, int i) { return std::string(prefix) + std::to_string(i); }

} // namespace

// Frame of the four CMYK-based readers. numberedPrefix is "5CLR_" etc.;
// build(value, set, numbered) fills the writer's further channels.
template <class Value, class Build>
void IT8Data::readCMYKBased(std::vector<Value>& list, const char* numberedPrefix, Build build) const
{
    // Cleared before the checks, so the list is empty when eNoCMYKData is thrown.
    list.clear();
    bool numbered = true;
    // Only the first four numbered fields decide. A missing fifth or later one does not stop the
    // read; getExtraChannel reports it as 255.
    for (int i = 1; i <= 4; ++i)
        numbered = numbered && hasField(numberedName(numberedPrefix, i));
    // The numbered group takes precedence, and the CMYK_ columns are required only when it is
    // incomplete.
    if (!numbered) {
        for (const char* name : kCMYKGroup) {
            if (!hasField(name))
                throw eNoCMYKData;
        }
    }
    list.reserve(std::size_t(numberOfSets));
    for (int set = 0; set < numberOfSets; ++set) {
        const ChartColor color = getChartColor(set);
        Value value;
        value.c = color.C;
        value.m = color.M;
        value.y = color.Y;
        value.k = color.K;
        // The prefix test keeps an empty prefix on the CMYK_ columns even if the file has fields
        // named 1 to 4.
        if (numberedPrefix[0] != '\0' && numbered) {
            // getExtraChannel returns a complement, so subtracting from 255 restores the plain ink
            // amount that the process channels use.
            value.c = std::uint8_t(255 - getExtraChannel(set, numberedName(numberedPrefix, 1)));
            value.m = std::uint8_t(255 - getExtraChannel(set, numberedName(numberedPrefix, 2)));
            value.y = std::uint8_t(255 - getExtraChannel(set, numberedName(numberedPrefix, 3)));
            value.k = std::uint8_t(255 - getExtraChannel(set, numberedName(numberedPrefix, 4)));
        }
        // Runs after the process channels are set, and is told which naming was chosen so that
        // extra inks come from the same group.
        build(value, set, numbered);
        list.push_back(std::move(value));
    }
}

template <>
void IT8Data::referenceColors<CMYKWriter>(std::vector<CMYKValue>& list) const
{
    // The CMYK writer has no numbered group: an empty prefix never matches.
    list.clear();
    // All four are checked before any row is read, since getChartColor would quietly give 0 for an
    // absent one.
    for (const char* name : kCMYKGroup) {
        if (!hasField(name))
            throw eNoCMYKData;
    }
    list.reserve(std::size_t(numberOfSets));
    for (int set = 0; set < numberOfSets; ++set) {
        const ChartColor color = getChartColor(set);
        list.push_back(CMYKValue{color.C, color.M, color.Y, color.K});
    }
}

template <>
void IT8Data::referenceColors<CMYKOWriter>(std::vector<CMYKOValue>& list) const
{
    readCMYKBased(list, "5CLR_", [this](CMYKOValue& v, int set, bool numbered) {
        // Orange stays complemented, unlike c, m, y and k: full ink is 0 and no ink is 255.
        v.o = getExtraChannel(set, numbered ? "5CLR_5" : "ORANGE");
    });
}

template <>
void IT8Data::referenceColors<CMYKOGWriter>(std::vector<CMYKOGValue>& list) const
{
    readCMYKBased(list, "6CLR_", [this](CMYKOGValue& v, int set, bool numbered) {
        v.o = getExtraChannel(set, numbered ? "6CLR_5" : "ORANGE");
        // Modes 1, 6 and 7 share this writer; the second extra ink is green,
        // blue or violet, whichever the file has, so it is never lost.
        const char* second = "GREEN";
        // The search applies only to named columns. GREEN wins if present, then BLUE, then VIOLET;
        // with none of them the name stays GREEN and the channel reads 255.
        if (!numbered && columnOf(second) < 0)
            for (const char* other : {"BLUE", "VIOLET"})
                if (columnOf(other) >= 0) {
                    second = other;
                    break;
                }
        v.g = getExtraChannel(set, numbered ? "6CLR_6" : second);
    });
}

template <>
void IT8Data::referenceColors<CMYKRGBWriter>(std::vector<CMYKRGBValue>& list) const
{
    readCMYKBased(list, "7CLR_", [this](CMYKRGBValue& v, int set, bool numbered) {
        // All three extra channels stay complemented, and any that is absent reads as 255.
        v.r = getExtraChannel(set, numbered ? "7CLR_5" : "RED");
        v.g = getExtraChannel(set, numbered ? "7CLR_6" : "GREEN");
        v.b = getExtraChannel(set, numbered ? "7CLR_7" : "BLUE");
    });
}

template <>
void IT8Data::referenceColors<LabWriter>(std::vector<LabValue>& list) const
{
    list.clear();
    const char* const names[3] = {"LAB_L", "LAB_A", "LAB_B"};
    int columns[3];
    // Columns are resolved once for all rows. One missing name throws eNoLabData before a row is
    // read, leaving the list empty.
    for (int i = 0; i < 3; ++i) {
        columns[i] = columnOf(names[i]);
        if (columns[i] < 0)
            throw eNoLabData;
    }
    list.reserve(std::size_t(numberOfSets));
    for (int set = 0; set < numberOfSets; ++set)
        list.push_back(getLabColor(set, columns[0], columns[1], columns[2]));
}

template <>
void IT8Data::referenceColors<RGBWriter>(std::vector<RGBValue>& list) const
{
    list.clear();
    const char* const names[3] = {"RGB_R", "RGB_G", "RGB_B"};
    int columns[3];
    // As with Lab, all three columns must exist, or eNoRGBData leaves the list empty.
    for (int i = 0; i < 3; ++i) {
        columns[i] = columnOf(names[i]);
        if (columns[i] < 0)
            throw eNoRGBData;
    }
    list.reserve(std::size_t(numberOfSets));
    for (int set = 0; set < numberOfSets; ++set)
        list.push_back(getRGBColor(set, columns[0], columns[1], columns[2]));
}

template <>
void IT8Data::referenceColors<SpotColorWriter>(std::vector<SpotValue>& list) const
{
    readSpotColors(list);
}

void IT8Data::readSpotColors(std::vector<SpotValue>& list) const
{
    list.clear();
    char name[32];
    int channels = 0;
    bool numbered = false;
    // Searches downwards and stops at the first hit, so a file with both 4CLR_1 and 6CLR_1 is read
    // as six channels.
    for (int h = 8; h >= 1 && channels == 0; --h) {
        std::snprintf(name, sizeof name, "%d%s", h, "CLR_1");
        if (hasField(name)) {
            channels = h;
            numbered = true;
        }
    }
    // Entered only when no CLR group was found; here the count sits inside the name, as in PC3_1.
    for (int h = 8; h >= 1 && channels == 0; --h) {
        std::snprintf(name, sizeof name, "%s%d%s", "PC", h, "_1");
        if (hasField(name))
            channels = h;
    }
    if (channels == 0)
        throw eNoCMYKData;
    std::vector<std::string> channelNames;
    // The search saw only channel 1, so every name up to the count is checked here. A file with
    // 6CLR_1 but no 6CLR_4 throws instead of yielding a blank channel.
    for (int i = 1; i <= channels; ++i) {
        if (numbered)
            std::snprintf(name, sizeof name, "%d%s%d", channels, "CLR_", i);
        else
            std::snprintf(name, sizeof name, "%s%d%s%d", "PC", channels, "_", i);
        if (!hasField(name))
            throw eNoCMYKData;
        channelNames.emplace_back(name);
    }
    list.reserve(std::size_t(numberOfSets));
    for (int set = 0; set < numberOfSets; ++set) {
        // The CMYK_ columns are optional for spot charts; where they are absent these four values
        // are 0.
        const ChartColor color = getChartColor(set);
        SpotValue value;
        value.c = color.C;
        value.m = color.M;
        value.y = color.Y;
        value.k = color.K;
        value.channelCount = channels;
        for (int i = 1; i <= channels; ++i) {
            const std::uint8_t complemented = getExtraChannel(set, channelNames[std::size_t(i - 1)]);
            // Channels 1 to 4 are turned back into ink amounts and later ones stay complemented:
            // 100 % is stored as 255 in channel 4 but as 0 in channel 5.
            value.channels.push_back(i <= 4 ? std::uint8_t(255 - complemented) : complemented);
        }
        list.push_back(std::move(value));
    }
}

void IT8Data::readReferenceChartColors(const char* path, std::vector<ChartColor>& list)
{
    // Loads the file into this object before touching the list, so an exception from readFile
    // leaves the caller's list as it was.
    readFile(path);
    list.clear();
    // From here on the list is already empty, and a missing process column throws eNoCMYKData.
    for (const char* name : kCMYKGroup) {
        if (!hasField(name))
            throw eNoCMYKData;
    }
    list.reserve(std::size_t(numberOfSets));
    for (int set = 0; set < numberOfSets; ++set)
        list.push_back(getChartColor(set));
}
