// Reference colours per colour writer, from the reader's channel records.
#include "RirAreviLib/cgats/WriterReferenceColors.h"

namespace {

namespace ref = RirAreviLib::ref;

CMYKColor toWriter(const ref::CMYKValue& v) { return {v.c, v.m, v.y, v.k}; }
CMYKOColor toWriter(const ref::CMYKOValue& v) { return {v.c, v.m, v.y, v.k, v.o}; }
CMYKOGColor toWriter(const ref::CMYKOGValue& v) { return {v.c, v.m, v.y, v.k, v.o, v.g}; }
CMYKRGBColor toWriter(const ref::CMYKRGBValue& v) { return {v.c, v.m, v.y, v.k, v.r, v.g, v.b}; }
LabColor toWriter(const ref::LabValue& v) { return {v.L, v.a, v.b}; }
RGBColor toWriter(const ref::RGBValue& v) { return {v.r, v.g, v.b}; }

// Up to four spot channels travel in C, M, Y, K, as the spot writer draws
// them from there; taking the CMYK columns instead would lose the spot data
// of a one- to four-channel chart. Five or more go in the channel list.
SpotColor toWriter(const ref::SpotValue& v)
{
    SpotColor out;
    out.count = static_cast<uint8_t>(v.channelCount);
    if (v.channelCount <= 4) {
        uint8_t* inks[4] = {&out.C, &out.M, &out.Y, &out.K};
        for (std::size_t i = 0; i < 4; ++i)
            *inks[i] = i < v.channels.size() ? v.channels[i] : 0;
    } else {
        out.C = v.c;
        out.M = v.m;
        out.Y = v.y;
        out.K = v.k;
        out.channels = v.channels;
    }
    return out;
}

template <class Tag, class Color>
void takeAs(const IT8Data& record, std::vector<Color>& list)
{
    std::vector<typename Tag::Value> plain;
    record.referenceColors<Tag>(plain);
    list.clear();
    list.reserve(plain.size());
    for (const auto& v : plain)
        list.push_back(toWriter(v));
}

} // namespace

template <>
void IT8Data::referenceColors<WriteCMYK>(std::vector<CMYKColor>& list) const
{
    takeAs<ref::CMYKWriter>(*this, list);
}
template <>
void IT8Data::referenceColors<WriteCMYKO>(std::vector<CMYKOColor>& list) const
{
    takeAs<ref::CMYKOWriter>(*this, list);
}
template <>
void IT8Data::referenceColors<WriteCMYKOG>(std::vector<CMYKOGColor>& list) const
{
    takeAs<ref::CMYKOGWriter>(*this, list);
}
template <>
void IT8Data::referenceColors<WriteCMYKRGB>(std::vector<CMYKRGBColor>& list) const
{
    takeAs<ref::CMYKRGBWriter>(*this, list);
}
template <>
void IT8Data::referenceColors<WriteLAB>(std::vector<LabColor>& list) const
{
    takeAs<ref::LabWriter>(*this, list);
}
template <>
void IT8Data::referenceColors<WriteRGB>(std::vector<RGBColor>& list) const
{
    takeAs<ref::RGBWriter>(*this, list);
}
template <>
void IT8Data::referenceColors<WriteSpotColor>(std::vector<SpotColor>& list) const
{
    takeAs<ref::SpotColorWriter>(*this, list);
}
