// Planar 8-bit formatters for Little CMS: its generic planar unroller walks
// every format flag per pixel, while separations of a scan line are plain
// one-byte planes. These unrolled forms give the same values.
#include "Imported/HueCoreShared/Private/LineConverter.h"

#include <lcms2.h>
#include <lcms2_plugin.h>

#include <mutex>

namespace huecore {

namespace {

template <int N>
cmsUInt8Number* unrollPlanar(struct _cmstransform_struct*, cmsUInt16Number values[], cmsUInt8Number* buffer,
                             cmsUInt32Number stride)
{
    for (int i = 0; i < N; ++i) {
        const cmsUInt16Number b = buffer[size_t(i) * stride];
        values[i] = cmsUInt16Number((b << 8) | b);
    }
    return buffer + 1;
}

template <int N>
cmsUInt8Number* packPlanar(struct _cmstransform_struct*, cmsUInt16Number values[], cmsUInt8Number* buffer,
                           cmsUInt32Number stride)
{
    for (int i = 0; i < N; ++i)
        buffer[size_t(i) * stride] = cmsUInt8Number((cmsUInt32Number(values[i]) * 65281u + 8388608u) >> 24);
    return buffer + 1;
}

template <int N>
cmsFormatter pick(cmsFormatterDirection direction)
{
    cmsFormatter f;
    f.Fmt16 = direction == cmsFormatterInput ? unrollPlanar<N> : packPlanar<N>;
    return f;
}

cmsFormatter factory(cmsUInt32Number type, cmsFormatterDirection direction, cmsUInt32Number flags)
{
    cmsFormatter none;
    none.Fmt16 = nullptr;
    if ((flags & CMS_PACK_FLAGS_FLOAT) || !T_PLANAR(type) || T_BYTES(type) != 1 || T_EXTRA(type) || T_DOSWAP(type)
        || T_SWAPFIRST(type) || T_FLAVOR(type) || T_ENDIAN16(type) || T_FLOAT(type))
        return none;
    switch (T_CHANNELS(type)) {
    case 1: return pick<1>(direction);
    case 2: return pick<2>(direction);
    case 3: return pick<3>(direction);
    case 4: return pick<4>(direction);
    case 5: return pick<5>(direction);
    case 6: return pick<6>(direction);
    case 7: return pick<7>(direction);
    case 8: return pick<8>(direction);
    default: return none;
    }
}

} // namespace

void registerPlanarFormatters()
{
    static std::once_flag once;
    std::call_once(once, [] {
        static cmsPluginFormatters plugin{};
        plugin.base.Magic = cmsPluginMagicNumber;
        plugin.base.ExpectedVersion = 2080;
        plugin.base.Type = cmsPluginFormattersSig;
        plugin.base.Next = nullptr;
        plugin.FormattersFactory = factory;
        cmsPlugin(&plugin);
    });
}

} // namespace huecore
