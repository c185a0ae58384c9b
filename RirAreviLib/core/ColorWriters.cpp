// Conversions of the writers' colour values: from the generic chart colour,
// into page-output blocks and into raster pixel bytes.
#include "RirAreviLib/core/ColorWriters.h"

#include <cmath>

namespace {

// Carries a chart colour to its two outputs. Each fromChartColor turns the generic colour into a
// writer's own value; toPageColorBlock then scales that value to percentages for vector pages, and
// channelBytes lays it out as bytes for raster pixels. The conversions share the small helpers
// below, and the CMYK page conversion fills the first four slots for the types with extra inks.
// The fixed paper and mark colours and the colour types' special members follow at the end.
const uint8_t* findInk(const ChartColor& c, const char* name)
{
    auto it = c.extraInks.find(name);
    return it == c.extraInks.end() ? nullptr : &it->second;
}

// Maps 0..255 to 0..100: 51 gives about 20.
double pct(uint8_t b) { return b / 2.55; }

// Writes exactly n bytes, so out must have room for them. A smaller n cuts the trailing channels
// and a larger one pads with 255: CMYK with n = 5 gives C, M, Y, K, 255.
void copyBytes(const uint8_t* src, int have, int n, uint8_t* out)
{
    for (int i = 0; i < n; ++i)
        out[i] = i < have ? src[i] : 255;
}

} // namespace

// Only the four process inks are carried over; the extra ink map is ignored.
CMYKColor CMYKColor::fromChartColor(const ChartColor& c) { return CMYKColor(c.C, c.M, c.Y, c.K); }

PageColorBlock CMYKColor::toPageColorBlock() const
{
    PageColorBlock b;
    b.v[0] = pct(C);
    b.v[1] = pct(M);
    b.v[2] = pct(Y);
    b.v[3] = pct(K);
    return b;
}

void CMYKColor::channelBytes(int n, uint8_t* out) const
{
    const uint8_t v[] = {C, M, Y, K};
    copyBytes(v, 4, n, out);
}

// Orange comes from the map only when it names exactly the extra inks of a
// CMYKO reference colour, as the CMYKOG conversion does for its two inks.
CMYKOColor CMYKOColor::fromChartColor(const ChartColor& c)
{
    CMYKOColor r(c.C, c.M, c.Y, c.K, 255);
    if (c.extraInks.size() == 2)
        if (const uint8_t* o = findInk(c, "ORANGE"))
            r.O = *o;
    return r;
}

PageColorBlock CMYKOColor::toPageColorBlock() const
{
    PageColorBlock b = CMYKColor(C, M, Y, K).toPageColorBlock();
    // The stored byte is complemented, so the percentage is turned round: 255 gives 0 and 204
    // gives about 20 percent ink.
    b.v[4] = 100 - pct(O);
    return b;
}

void CMYKOColor::channelBytes(int n, uint8_t* out) const
{
    const uint8_t v[] = {C, M, Y, K, O};
    copyBytes(v, 5, n, out);
}

CMYKOGColor CMYKOGColor::fromChartColor(const ChartColor& c)
{
    CMYKOGColor r(c.C, c.M, c.Y, c.K, 255, 255);
    // With any other number of extra inks both stay at 255, no ink. With two, each name is looked
    // up on its own, so an absent one keeps 255. Names must match exactly, including case.
    if (c.extraInks.size() == 2) {
        if (const uint8_t* o = findInk(c, "ORANGE"))
            r.O = *o;
        if (const uint8_t* g = findInk(c, "GREEN"))
            r.G = *g;
    }
    return r;
}

PageColorBlock CMYKOGColor::toPageColorBlock() const
{
    PageColorBlock b = CMYKColor(C, M, Y, K).toPageColorBlock();
    b.v[4] = 100 - pct(O);
    b.v[5] = 100 - pct(G);
    return b;
}

void CMYKOGColor::channelBytes(int n, uint8_t* out) const
{
    const uint8_t v[] = {C, M, Y, K, O, G};
    copyBytes(v, 6, n, out);
}

CMYKRGBColor CMYKRGBColor::fromChartColor(const ChartColor& c)
{
    CMYKRGBColor r(c.C, c.M, c.Y, c.K, 255, 255, 255);
    // All three inks are read only from a map of exactly three entries; a name that is not among
    // them leaves its ink at 255.
    if (c.extraInks.size() == 3) {
        if (const uint8_t* v = findInk(c, "RED"))
            r.R = *v;
        if (const uint8_t* v = findInk(c, "GREEN"))
            r.G = *v;
        if (const uint8_t* v = findInk(c, "BLUE"))
            r.B = *v;
    }
    return r;
}

PageColorBlock CMYKRGBColor::toPageColorBlock() const
{
    PageColorBlock b = CMYKColor(C, M, Y, K).toPageColorBlock();
    b.v[4] = 100 - pct(R);
    b.v[5] = 100 - pct(G);
    b.v[6] = 100 - pct(B);
    return b;
}

void CMYKRGBColor::channelBytes(int n, uint8_t* out) const
{
    const uint8_t v[] = {C, M, Y, K, R, G, B};
    copyBytes(v, 7, n, out);
}

// A fixed Lab value per recognised solid or overprint; tints fall to white.
LabColor LabColor::fromChartColor(const ChartColor& c)
{
    // The pure tests look at which inks are present, not how much: C = 10 alone gets the same Lab
    // value as C = 255.
    if (c.isPureBlack())
        return LabColor(0, 0, 0);
    if (c.isPureCyan())
        return LabColor(158, -44, -50);
    if (c.isPureMagenta())
        return LabColor(132, 81, -7);
    if (c.isPureYellow())
        return LabColor(255, 0, 127);
    if (c.isPaperWhite())
        return LabColor(255, 0, 0);
    // From here on only presence counts. The two-ink cases require K to be zero, while the
    // three-ink case accepts any K.
    const bool C = c.C != 0, M = c.M != 0, Y = c.Y != 0, K = c.K != 0;
    if (C && M && !Y && !K)
        return LabColor(53, 29, -53);
    if (C && !M && Y && !K)
        return LabColor(224, -79, 81);
    if (!C && M && Y && !K)
        return LabColor(122, 74, 61);
    if (C && M && Y)
        return LabColor(128, 0, 0);
    // Reached, for instance, by black combined with just one or two of the other inks.
    return LabColor(255, 0, 0);
}

PageColorBlock LabColor::toPageColorBlock() const
{
    PageColorBlock b;
    // Only L is scaled, so 158 becomes about 62; a and b go out as their signed values.
    b.v[0] = pct(L);
    b.v[1] = a;
    b.v[2] = this->b;
    return b;
}

void LabColor::channelBytes(int n, uint8_t* out) const
{
    // The casts keep the two's complement bit pattern: -44 is written as 212.
    const uint8_t v[] = {L, static_cast<uint8_t>(a), static_cast<uint8_t>(b)};
    copyBytes(v, 3, n, out);
}

RGBColor RGBColor::fromChartColor(const ChartColor& c)
{
    const double x = c.K / 255.0;
    // Equivalent to (1 - ink) * (1 - black) on a 0..1 scale, truncated to a byte. With C = 128 and
    // K = 128 the red value is 63.25, stored as 63; K = 255 gives 0 whatever the ink.
    auto conv = [x](uint8_t ink) { return static_cast<uint8_t>(std::trunc((1 - (ink / 255.0 * (1 - x) + x)) * 255)); };
    return RGBColor(conv(c.C), conv(c.M), conv(c.Y));
}

PageColorBlock RGBColor::toPageColorBlock() const
{
    PageColorBlock b;
    b.v[0] = pct(R);
    b.v[1] = pct(G);
    b.v[2] = pct(B);
    return b;
}

void RGBColor::channelBytes(int n, uint8_t* out) const
{
    const uint8_t v[] = {R, G, B};
    copyBytes(v, 3, n, out);
}

// The result keeps the default count of 4 and an empty channel list, so both output methods take
// their four-ink path.
SpotColor SpotColor::fromChartColor(const ChartColor& c) { return SpotColor(c.C, c.M, c.Y, c.K); }

PageColorBlock SpotColor::toPageColorBlock() const
{
    if (count <= 4)
        return CMYKColor(C, M, Y, K).toPageColorBlock();
    PageColorBlock b;
    // At most eight slots are filled; channels beyond the eighth do not reach page output.
    const int n = count > 8 ? 8 : count;
    for (int i = 0; i < n; ++i) {
        // A channel the list lacks counts as no ink, which is 0 for the first four and 255 for the
        // complemented rest. Both come out as 0 percent on the next line.
        const uint8_t v = i < static_cast<int>(channels.size()) ? channels[i] : (i < 4 ? 0 : 255);
        b.v[i] = i < 4 ? pct(v) : 100 - pct(v);
    }
    return b;
}

void SpotColor::channelBytes(int n, uint8_t* out) const
{
    for (int i = 0; i < n; ++i) {
        // The list is used only for counts above four, and C, M, Y, K only for counts up to four.
        // Positions past the count or the list get 255, so four inks with n = 6 end in 255, 255.
        if (count > 4 && i < count && i < static_cast<int>(channels.size()))
            out[i] = channels[i];
        else if (count <= 4 && i < 4)
            out[i] = i == 0 ? C : i == 1 ? M : i == 2 ? Y : K;
        else
            out[i] = 255;
    }
}

// White is the default value of each colour type, so the member initialisers in the header decide
// the paper colour: no process ink, 255 for extra inks, L = 255, or full RGB. The primary template
// has no definition, so a new writer needs its own specialisation of all five colours.
template <>
CMYKColor whiteColor<WriteCMYK>()
{
    return {};
}
template <>
CMYKOColor whiteColor<WriteCMYKO>()
{
    return {};
}
template <>
CMYKOGColor whiteColor<WriteCMYKOG>()
{
    return {};
}
template <>
CMYKRGBColor whiteColor<WriteCMYKRGB>()
{
    return {};
}
template <>
LabColor whiteColor<WriteLAB>()
{
    return {};
}
template <>
RGBColor whiteColor<WriteRGB>()
{
    return {};
}
template <>
SpotColor whiteColor<WriteSpotColor>()
{
    return {};
}

// Black is K alone for the ink writers; the trailing 255 values mean that no extra ink is printed.
template <>
CMYKColor blackColor<WriteCMYK>()
{
    return {0, 0, 0, 255};
}
template <>
CMYKOColor blackColor<WriteCMYKO>()
{
    return {0, 0, 0, 255, 255};
}
template <>
CMYKOGColor blackColor<WriteCMYKOG>()
{
    return {0, 0, 0, 255, 255, 255};
}
template <>
CMYKRGBColor blackColor<WriteCMYKRGB>()
{
    return {0, 0, 0, 255, 255, 255, 255};
}
template <>
LabColor blackColor<WriteLAB>()
{
    return {0, 0, 0};
}
template <>
RGBColor blackColor<WriteRGB>()
{
    return {0, 0, 0};
}
template <>
SpotColor blackColor<WriteSpotColor>()
{
    return {0, 0, 0, 255};
}

template <>
CMYKColor yellowColor<WriteCMYK>()
{
    return {0, 0, 255, 0};
}
template <>
CMYKOColor yellowColor<WriteCMYKO>()
{
    return {0, 0, 255, 0, 255};
}
template <>
CMYKOGColor yellowColor<WriteCMYKOG>()
{
    return {0, 0, 255, 0, 255, 255};
}
template <>
CMYKRGBColor yellowColor<WriteCMYKRGB>()
{
    return {0, 0, 255, 0, 255, 255, 255};
}
// Same Lab value that LabColor::fromChartColor gives for pure yellow; the Lab white, black and
// blue also agree with that function.
template <>
LabColor yellowColor<WriteLAB>()
{
    return {255, 0, 127};
}
template <>
RGBColor yellowColor<WriteRGB>()
{
    return {255, 255, 0};
}
template <>
SpotColor yellowColor<WriteSpotColor>()
{
    return {0, 0, 255, 0};
}

// For the ink writers blue is the overprint of full cyan and full magenta.
template <>
CMYKColor blueColor<WriteCMYK>()
{
    return {255, 255, 0, 0};
}
template <>
CMYKOColor blueColor<WriteCMYKO>()
{
    return {255, 255, 0, 0, 255};
}
template <>
CMYKOGColor blueColor<WriteCMYKOG>()
{
    return {255, 255, 0, 0, 255, 255};
}
template <>
CMYKRGBColor blueColor<WriteCMYKRGB>()
{
    return {255, 255, 0, 0, 255, 255, 255};
}
template <>
LabColor blueColor<WriteLAB>()
{
    return {53, 29, -53};
}
template <>
RGBColor blueColor<WriteRGB>()
{
    return {0, 0, 255};
}
template <>
SpotColor blueColor<WriteSpotColor>()
{
    return {255, 255, 0, 0};
}

// 125 is used on every scale, though it means ink in one and lightness in another: about 49
// percent black ink, L of about 49, or RGB 125. Converting K = 125 through
// RGBColor::fromChartColor would give about 130 instead.
template <>
CMYKColor greyColor<WriteCMYK>()
{
    return {0, 0, 0, 125};
}
template <>
CMYKOColor greyColor<WriteCMYKO>()
{
    return {0, 0, 0, 125, 255};
}
template <>
CMYKOGColor greyColor<WriteCMYKOG>()
{
    return {0, 0, 0, 125, 255, 255};
}
template <>
CMYKRGBColor greyColor<WriteCMYKRGB>()
{
    return {0, 0, 0, 125, 255, 255, 255};
}
template <>
LabColor greyColor<WriteLAB>()
{
    return {125, 0, 0};
}
template <>
RGBColor greyColor<WriteRGB>()
{
    return {125, 125, 125};
}
template <>
SpotColor greyColor<WriteSpotColor>()
{
    return {0, 0, 0, 125};
}

// Defines what RIRAREVI_COLOR_SPECIAL_MEMBERS declares in the header, so the signatures and
// noexcept must match in both. A new colour type needs a line below, or its copies and destruction
// fail to link. The noexcept moves let std::vector move colours instead of copying them when it
// grows.
#define RIRAREVI_DEFINE_COLOR_SPECIAL_MEMBERS(T)                                                                       \
    T::T(const T&) = default;                                                                                          \
    T::T(T&&) noexcept = default;                                                                                      \
    T& T::operator=(const T&) = default;                                                                               \
    T& T::operator=(T&&) noexcept = default;                                                                           \
    T::~T() = default;
RIRAREVI_DEFINE_COLOR_SPECIAL_MEMBERS(CMYKColor)
RIRAREVI_DEFINE_COLOR_SPECIAL_MEMBERS(CMYKOColor)
RIRAREVI_DEFINE_COLOR_SPECIAL_MEMBERS(CMYKOGColor)
RIRAREVI_DEFINE_COLOR_SPECIAL_MEMBERS(CMYKRGBColor)
RIRAREVI_DEFINE_COLOR_SPECIAL_MEMBERS(LabColor)
RIRAREVI_DEFINE_COLOR_SPECIAL_MEMBERS(RGBColor)
RIRAREVI_DEFINE_COLOR_SPECIAL_MEMBERS(SpotColor)
#undef RIRAREVI_DEFINE_COLOR_SPECIAL_MEMBERS
