#pragma once
// Colour values of the seven colour writers and the writers themselves. A
// writer is the template argument of every chart class: it fixes the colour
// value type, the raster channels per pixel and the conversions into page
// output. C, M, Y, K are ink amounts (255 full); extra inks are stored
// complemented (255 no ink); Lab uses TIFF's 8-bit CIELab encoding.
#include <cstdint>
#include <vector>

#include "RirAreviLib/core/ChartColor.h"
#include "Imported/VectorPages/PageColorBlock.h"

// Instantiates X(W) once per colour writer.
#define RIRAREVI_FOR_EACH_WRITER(X)                                                                                    \
    X(WriteCMYK) X(WriteCMYKO) X(WriteCMYKOG) X(WriteCMYKRGB) X(WriteLAB) X(WriteRGB) X(WriteSpotColor)

// Every colour value holds a channel list, so its copy, move and destruction
// are real code: they are compiled once, in ColorWriters.cpp, rather than in
// each of the many units that pass colours around.
#define RIRAREVI_COLOR_SPECIAL_MEMBERS(T)                                                                              \
    T(const T&);                                                                                                       \
    T(T&&) noexcept;                                                                                                   \
    T& operator=(const T&);                                                                                            \
    T& operator=(T&&) noexcept;                                                                                        \
    ~T()

struct CMYKColor
{
    CMYKColor() = default;
    RIRAREVI_COLOR_SPECIAL_MEMBERS(CMYKColor);
    CMYKColor(uint8_t c, uint8_t m, uint8_t y, uint8_t k) : C(c), M(m), Y(y), K(k) {}
    uint8_t C = 0, M = 0, Y = 0, K = 0;
    std::vector<uint8_t> channels;

    bool operator==(const CMYKColor& o) const { return C == o.C && M == o.M && Y == o.Y && K == o.K; }
    static CMYKColor fromChartColor(const ChartColor& c);
    PageColorBlock toPageColorBlock() const;
    void channelBytes(int n, uint8_t* out) const;
};

struct CMYKOColor
{
    CMYKOColor() = default;
    RIRAREVI_COLOR_SPECIAL_MEMBERS(CMYKOColor);
    CMYKOColor(uint8_t c, uint8_t m, uint8_t y, uint8_t k, uint8_t o) : C(c), M(m), Y(y), K(k), O(o) {}
    uint8_t C = 0, M = 0, Y = 0, K = 0, O = 255;
    std::vector<uint8_t> channels;

    static CMYKOColor fromChartColor(const ChartColor& c);
    PageColorBlock toPageColorBlock() const;
    void channelBytes(int n, uint8_t* out) const;
};

struct CMYKOGColor
{
    CMYKOGColor() = default;
    RIRAREVI_COLOR_SPECIAL_MEMBERS(CMYKOGColor);
    CMYKOGColor(uint8_t c, uint8_t m, uint8_t y, uint8_t k, uint8_t o, uint8_t g) : C(c), M(m), Y(y), K(k), O(o), G(g)
    {}
    uint8_t C = 0, M = 0, Y = 0, K = 0, O = 255, G = 255;
    std::vector<uint8_t> channels;

    static CMYKOGColor fromChartColor(const ChartColor& c);
    PageColorBlock toPageColorBlock() const;
    void channelBytes(int n, uint8_t* out) const;
};

struct CMYKRGBColor
{
    CMYKRGBColor() = default;
    RIRAREVI_COLOR_SPECIAL_MEMBERS(CMYKRGBColor);
    CMYKRGBColor(uint8_t c, uint8_t m, uint8_t y, uint8_t k, uint8_t r, uint8_t g, uint8_t b)
        : C(c), M(m), Y(y), K(k), R(r), G(g), B(b)
    {}
    uint8_t C = 0, M = 0, Y = 0, K = 0, R = 255, G = 255, B = 255;
    std::vector<uint8_t> channels;

    static CMYKRGBColor fromChartColor(const ChartColor& c);
    PageColorBlock toPageColorBlock() const;
    void channelBytes(int n, uint8_t* out) const;
};

struct LabColor
{
    LabColor() = default;
    RIRAREVI_COLOR_SPECIAL_MEMBERS(LabColor);
    LabColor(uint8_t l, int8_t a, int8_t b) : L(l), a(a), b(b) {}
    uint8_t L = 255;
    int8_t a = 0, b = 0;
    std::vector<uint8_t> channels;

    static LabColor fromChartColor(const ChartColor& c);
    PageColorBlock toPageColorBlock() const;
    void channelBytes(int n, uint8_t* out) const;
};

struct RGBColor
{
    RGBColor() = default;
    RIRAREVI_COLOR_SPECIAL_MEMBERS(RGBColor);
    RGBColor(uint8_t r, uint8_t g, uint8_t b) : R(r), G(g), B(b) {}
    uint8_t R = 255, G = 255, B = 255;
    std::vector<uint8_t> channels;

    static RGBColor fromChartColor(const ChartColor& c);
    PageColorBlock toPageColorBlock() const;
    void channelBytes(int n, uint8_t* out) const;
};

// With a count of four or less the inks sit in C, M, Y, K and the list is
// empty; with more, the list holds every channel (the fifth on complemented).
struct SpotColor
{
    SpotColor() = default;
    RIRAREVI_COLOR_SPECIAL_MEMBERS(SpotColor);
    SpotColor(uint8_t c, uint8_t m, uint8_t y, uint8_t k) : C(c), M(m), Y(y), K(k) {}
    uint8_t C = 0, M = 0, Y = 0, K = 0;
    std::vector<uint8_t> channels;
    uint8_t count = 4;

    static SpotColor fromChartColor(const ChartColor& c);
    PageColorBlock toPageColorBlock() const;
    void channelBytes(int n, uint8_t* out) const;
};

// Writers. kChannels is the raster channel count; the spot writer's pages take
// theirs from the chart's first reference colour.
struct WriteCMYK
{
    using Color = CMYKColor;
    using Value = CMYKColor;
    static constexpr int kChannels = 4;
};
struct WriteCMYKO
{
    using Color = CMYKOColor;
    using Value = CMYKOColor;
    static constexpr int kChannels = 5;
};
struct WriteCMYKOG
{
    using Color = CMYKOGColor;
    using Value = CMYKOGColor;
    static constexpr int kChannels = 6;
};
struct WriteCMYKRGB
{
    using Color = CMYKRGBColor;
    using Value = CMYKRGBColor;
    static constexpr int kChannels = 7;
};
struct WriteLAB
{
    using Color = LabColor;
    using Value = LabColor;
    static constexpr int kChannels = 3;
};
struct WriteRGB
{
    using Color = RGBColor;
    using Value = RGBColor;
    static constexpr int kChannels = 3;
};
struct WriteSpotColor
{
    using Color = SpotColor;
    using Value = SpotColor;
    static constexpr int kChannels = 4;
};

// The fixed colours every writer needs for paper, marks and digits.
template <class W>
typename W::Color whiteColor();
template <class W>
typename W::Color blackColor();
template <class W>
typename W::Color yellowColor();
template <class W>
typename W::Color blueColor();
template <class W>
typename W::Color greyColor();

#define RIRAREVI_DECLARE_FIXED_COLORS(W)                                                                               \
    template <>                                                                                                        \
    typename W::Color whiteColor<W>();                                                                                 \
    template <>                                                                                                        \
    typename W::Color blackColor<W>();                                                                                 \
    template <>                                                                                                        \
    typename W::Color yellowColor<W>();                                                                                \
    template <>                                                                                                        \
    typename W::Color blueColor<W>();                                                                                  \
    template <>                                                                                                        \
    typename W::Color greyColor<W>();
RIRAREVI_DECLARE_FIXED_COLORS(WriteCMYK)
RIRAREVI_DECLARE_FIXED_COLORS(WriteCMYKO)
RIRAREVI_DECLARE_FIXED_COLORS(WriteCMYKOG)
RIRAREVI_DECLARE_FIXED_COLORS(WriteCMYKRGB)
RIRAREVI_DECLARE_FIXED_COLORS(WriteLAB)
RIRAREVI_DECLARE_FIXED_COLORS(WriteRGB)
RIRAREVI_DECLARE_FIXED_COLORS(WriteSpotColor)
#undef RIRAREVI_DECLARE_FIXED_COLORS

// Applies F<W>() with the writer of a colour mode; returns false when the
// mode is none (8 to 99, above 107, negative).
template <class F>
bool withWriterForMode(int32_t colorMode, F&& f)
{
    const uint32_t m = static_cast<uint32_t>(colorMode);
    switch (m) {
    case 0: f(WriteCMYK{}); return true;
    case 1:
    case 6:
    case 7: f(WriteCMYKOG{}); return true;
    case 2: f(WriteCMYKRGB{}); return true;
    case 3: f(WriteLAB{}); return true;
    case 4: f(WriteRGB{}); return true;
    case 5: f(WriteCMYKO{}); return true;
    default:
        if (m >= 100 && m <= 107) {
            f(WriteSpotColor{});
            return true;
        }
        return false;
    }
}

inline bool isChartColorMode(int32_t colorMode)
{
    const uint32_t m = static_cast<uint32_t>(colorMode);
    return m <= 7 || (m >= 100 && m <= 107);
}
