// Label colour choice on the Lab estimates of the patch colours.
#include "RirAreviLib/layout/LabelColors.h"

#include "RirAreviLib/colormath/ChartColorEstimate.h"
#include "RirAreviLib/colormath/ColorDifference.h"

namespace est = RirAreviLib::estimate;
namespace ref = RirAreviLib::ref;

namespace {

// The paper that chooseLabelColor1 measures both patches against.
const LabRecord& paperA()
{
    // Built on the first call and kept, so the returned reference stays valid and the conversion
    // runs once, not for each pair of patches.
    static const LabRecord lab = est::labFromXYZ(83, 85, 72.5, 0);
    return lab;
}
const LabRecord& paperB()
{
    // Differs from paper A only in the third value, 80 instead of 72.5; rules 2 and 3 use it.
    static const LabRecord lab = est::labFromXYZ(83, 85, 80, 0);
    return lab;
}
double deltaE(const LabRecord& x, const LabRecord& y, int formula)
{
    return RirAreviLib::colormath::getDeltaE(&x, &y, formula);
}
// Yellow isn't passed in, so a patch with C, M and K at 0 passes with whatever amount of yellow it
// has.
bool noProcessInkButYellow(uint8_t c, uint8_t m, uint8_t k) { return c == 0 && m == 0 && k == 0; }

} // namespace

// The header declares this specialization for each writer in the list, so a new writer must get
// its own definition here and one of isPaperOrYellow, or linking fails.
template <>
LabRecord estimateLab<WriteCMYK>(const CMYKColor& v)
{
    return est::estimateLabFromCMYK(v.C, v.M, v.Y, v.K);
}
template <>
LabRecord estimateLab<WriteCMYKO>(const CMYKOColor& v)
{
    // The braces fill the value by position, so the channel order here must match the struct's
    // member order.
    return est::estimateLabFromCMYKO(ref::CMYKOValue{v.C, v.M, v.Y, v.K, v.O});
}
template <>
LabRecord estimateLab<WriteCMYKOG>(const CMYKOGColor& v)
{
    return est::estimateLabFromCMYKOG(ref::CMYKOGValue{v.C, v.M, v.Y, v.K, v.O, v.G});
}
template <>
LabRecord estimateLab<WriteCMYKRGB>(const CMYKRGBColor& v)
{
    return est::estimateLabFromCMYKRGB(ref::CMYKRGBValue{v.C, v.M, v.Y, v.K, v.R, v.G, v.B});
}
template <>
LabRecord estimateLab<WriteLAB>(const LabColor& v)
{
    return est::labFromLabColor(ref::LabValue{v.L, v.a, v.b});
}
template <>
LabRecord estimateLab<WriteRGB>(const RGBColor& v)
{
    return est::estimateLabFromRGB(ref::RGBValue{v.R, v.G, v.B});
}
template <>
LabRecord estimateLab<WriteSpotColor>(const SpotColor& v)
{
    ref::SpotValue value;
    value.c = v.C;
    value.m = v.M;
    value.y = v.Y;
    value.k = v.K;
    value.channels = v.channels;
    value.channelCount = v.count;
    return est::estimateLabFromSpotColor(value);
}

template <>
bool isPaperOrYellow<WriteCMYK>(const CMYKColor& v)
{
    return noProcessInkButYellow(v.C, v.M, v.K);
}
template <>
bool isPaperOrYellow<WriteSpotColor>(const SpotColor& v)
{
    return noProcessInkButYellow(v.C, v.M, v.K);
}
template <>
bool isPaperOrYellow<WriteCMYKO>(const CMYKOColor& v)
{
    // The extra channel must be 255 where C, M and K must be 0: (0, 0, 90, 0) with O = 255 passes,
    // with O = 0 it doesn't.
    return noProcessInkButYellow(v.C, v.M, v.K) && v.O == 255;
}
template <>
bool isPaperOrYellow<WriteCMYKOG>(const CMYKOGColor& v)
{
    return noProcessInkButYellow(v.C, v.M, v.K) && v.O == 255 && v.G == 255;
}
template <>
bool isPaperOrYellow<WriteCMYKRGB>(const CMYKRGBColor& v)
{
    return noProcessInkButYellow(v.C, v.M, v.K) && v.R == 255 && v.G == 255 && v.B == 255;
}
template <>
bool isPaperOrYellow<WriteLAB>(const LabColor& v)
{
    // Exact values only: b = 127 passes but b = 60 doesn't, unlike the CMYK writers, which accept
    // every yellow amount.
    return v.L == 255 && v.a == 0 && (v.b == 0 || v.b == 127);
}
template <>
bool isPaperOrYellow<WriteRGB>(const RGBColor& v)
{
    return v.R == 255 && v.G == 255 && (v.B == 255 || v.B == 0);
}

template <class W>
typename W::Color chooseLabelColor1(const typename W::Color& a, const typename W::Color& b)
{
    // Tested before the distances because a strong yellow lies far from paper A and would
    // otherwise turn the label white. Both patches must pass; paper beside cyan goes on to the
    // distances.
    if (isPaperOrYellow<W>(a) && isPaperOrYellow<W>(b))
        return blackColor<W>();
    const double d1 = deltaE(estimateLab<W>(a), paperA(), 0);
    const double d2 = deltaE(estimateLab<W>(b), paperA(), 0);
    // One distant patch is enough: 3 and 16 give white, while exactly 15 and 15 still give black.
    return d1 > 15 || d2 > 15 ? whiteColor<W>() : blackColor<W>();
}

template <class W>
typename W::Color chooseLabelColor2(const typename W::Color& a, const typename W::Color& b)
{
    const LabRecord ea = estimateLab<W>(a), eb = estimateLab<W>(b);
    const double d1 = deltaE(ea, paperB(), 1), d2 = deltaE(eb, paperB(), 1), d3 = deltaE(ea, eb, 1);
    // Distances of 30, 30 and 45 fail here on the third, and the choice then falls to lightness.
    if (d1 < 40 && d2 < 40 && d3 < 40)
        return blackColor<W>();
    // One light patch decides: L of 80 and 20 gives black, while 75 and 75 gives white because the
    // comparison is strict.
    return ea.L > 75 || eb.L > 75 ? blackColor<W>() : whiteColor<W>();
}

template <class W>
typename W::Color chooseLabelColor3(const typename W::Color& a, const typename W::Color& b)
{
    const LabRecord ea = estimateLab<W>(a), eb = estimateLab<W>(b);
    const double d1 = deltaE(ea, paperB(), 1), d2 = deltaE(eb, paperB(), 1), d3 = deltaE(ea, eb, 1);
    // No lightness fallback here: distances of 10, 25 and 20 give white however light the patches
    // are.
    return d1 < 20 && d2 < 20 && d3 < 50 ? blackColor<W>() : whiteColor<W>();
}

// The header declares these three templates extern, so other units rely on the copies emitted
// here.
#define RIRAREVI_INSTANTIATE_LABEL_COLORS(W)                                                                           \
    template typename W::Color chooseLabelColor1<W>(const typename W::Color&, const typename W::Color&);               \
    template typename W::Color chooseLabelColor2<W>(const typename W::Color&, const typename W::Color&);               \
    template typename W::Color chooseLabelColor3<W>(const typename W::Color&, const typename W::Color&);
RIRAREVI_FOR_EACH_WRITER(RIRAREVI_INSTANTIATE_LABEL_COLORS)
