// Planar 8-bit formatters for Little CMS: its generic planar unroller walks
// every format flag per pixel, while separations of a scan line are plain
// one-byte planes. These unrolled forms give the same values.
//
// The line converter's planar transform also gets a worker of its own: the
// same optimised pipeline Little CMS would make, evaluated pixel by pixel
// as its uncached worker does, with the planes read and written in the loop
// instead of through two formatter calls a pixel.
#include "Imported/HueCoreShared/Private/LineConverter.h"

#include <lcms2.h>
#include <lcms2_plugin.h>

#include <mutex>
#include <new>

// Exported by Little CMS 2 but declared only in its internal header: the
// optimisation it runs on every transform a plug-in does not take.
extern "C" cmsBool _cmsOptimizePipeline(cmsContext ContextID, cmsPipeline** PtrLut, cmsUInt32Number Intent,
                                        cmsUInt32Number* InputFormat, cmsUInt32Number* OutputFormat,
                                        cmsUInt32Number* dwFlags);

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

// One byte a channel, each channel a plane of its own, nothing swapped or
// inverted.
bool plainPlanarBytes(cmsUInt32Number type)
{
    return T_PLANAR(type) && T_BYTES(type) == 1 && !T_EXTRA(type) && !T_DOSWAP(type) && !T_SWAPFIRST(type)
           && !T_FLAVOR(type) && !T_ENDIAN16(type) && !T_FLOAT(type);
}

cmsFormatter factory(cmsUInt32Number type, cmsFormatterDirection direction, cmsUInt32Number flags)
{
    cmsFormatter none;
    none.Fmt16 = nullptr;
    if ((flags & CMS_PACK_FLAGS_FLOAT) || !plainPlanarBytes(type))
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

// The intent of the planar transform this thread is making, or -1: the
// worker takes only the line converter's own transforms.
thread_local int tPlanarIntent = -1;

// What the worker evaluates: the transform's optimised pipeline, and the
// channel counts for the worker that takes them at run time.
struct Evaluation
{
    const cmsPipeline* lut;
    int n, m;
};

void freeEvaluation(cmsContext, void* data) { delete static_cast<Evaluation*>(data); }

// The 16-bit values Little CMS's 8-bit formatters make of a pixel's bytes,
// and its rounding of the results back to bytes.
inline cmsUInt16Number toWord(cmsUInt8Number b) { return cmsUInt16Number((b << 8) | b); }
inline cmsUInt8Number toByte(cmsUInt16Number w)
{
    return cmsUInt8Number((cmsUInt32Number(w) * 65281u + 8388608u) >> 24);
}

// Every line's planes, pixel by pixel, through the pipeline's evaluation,
// as Little CMS's uncached worker does with the formatters above. N and M
// are the channel counts, 0 for the counts of the evaluation.
template <int N, int M>
void planarWorker(struct _cmstransform_struct* transform, const void* input, void* output, cmsUInt32Number pixels,
                  cmsUInt32Number lines, const cmsStride* stride)
{
    const Evaluation& e = *static_cast<const Evaluation*>(_cmsGetTransformUserData(transform));
    const int n = N ? N : e.n, m = M ? M : e.m;
    const size_t planeIn = stride->BytesPerPlaneIn, planeOut = stride->BytesPerPlaneOut;
    cmsUInt16Number in[cmsMAXCHANNELS] = {}, out[cmsMAXCHANNELS] = {};
    // The evaluation reads and writes each value on its own: one store and
    // one load of 16 bits each, never merged into wider ones, lets each
    // load take its value straight from the store before it (a merged
    // store or load costs about 5 % of a 4 -> 4 line).
    volatile cmsUInt16Number* const words = in;
    const volatile cmsUInt16Number* const results = out;
    for (cmsUInt32Number line = 0; line < lines; ++line) {
        const cmsUInt8Number* src = static_cast<const cmsUInt8Number*>(input) + size_t(line) * stride->BytesPerLineIn;
        cmsUInt8Number* dst = static_cast<cmsUInt8Number*>(output) + size_t(line) * stride->BytesPerLineOut;
        for (cmsUInt32Number x = 0; x < pixels; ++x) {
            for (int c = 0; c < n; ++c)
                words[c] = toWord(src[size_t(c) * planeIn + x]);
            cmsPipelineEval16(in, out, e.lut);
            for (int c = 0; c < m; ++c)
                dst[size_t(c) * planeOut + x] = toByte(results[c]);
        }
    }
}

// Unrolled forms for the counts of process and extended-gamut inks.
_cmsTransform2Fn workerFor(int n, int m)
{
    if (n == 4 && m == 4)
        return planarWorker<4, 4>;
    if (n == 6 && m == 6)
        return planarWorker<6, 6>;
    if (n == 7 && m == 4)
        return planarWorker<7, 4>;
    if (n == 3 && m == 4)
        return planarWorker<3, 4>;
    if (n == 4 && m == 3)
        return planarWorker<4, 3>;
    return planarWorker<0, 0>;
}

cmsBool transformFactory(_cmsTransform2Fn* xform, void** userData, _cmsFreeUserDataFn* freeUserData, cmsPipeline** lut,
                         cmsUInt32Number* inputFormat, cmsUInt32Number* outputFormat, cmsUInt32Number* flags)
{
    if (tPlanarIntent < 0 || !lut || !*lut || !plainPlanarBytes(*inputFormat) || !plainPlanarBytes(*outputFormat))
        return FALSE;
    // Without the cache, the gamut check and the null transform, Little
    // CMS's own worker is the plain evaluation this one repeats.
    if (!(*flags & cmsFLAGS_NOCACHE) || (*flags & (cmsFLAGS_GAMUTCHECK | cmsFLAGS_NULLTRANSFORM)))
        return FALSE;
    const int n = int(T_CHANNELS(*inputFormat)), m = int(T_CHANNELS(*outputFormat));
    if (n < 1 || m < 1 || n > cmsMAXCHANNELS || m > cmsMAXCHANNELS
        || cmsPipelineInputChannels(*lut) != cmsUInt32Number(n)
        || cmsPipelineOutputChannels(*lut) != cmsUInt32Number(m))
        return FALSE;
    Evaluation* e = new (std::nothrow) Evaluation{nullptr, n, m};
    if (!e)
        return FALSE;
    // The optimisation Little CMS runs on every transform no plug-in takes,
    // with the same arguments: the same pipeline, the same values.
    _cmsOptimizePipeline(cmsGetPipelineContextID(*lut), lut, cmsUInt32Number(tPlanarIntent), inputFormat, outputFormat,
                         flags);
    // The pipeline stays the transform's, which frees it.
    e->lut = *lut;
    *xform = workerFor(n, m);
    *userData = e;
    *freeUserData = freeEvaluation;
    return TRUE;
}

} // namespace

void registerPlanarFormatters()
{
    static std::once_flag once;
    std::call_once(once, [] {
        static cmsPluginFormatters formatters{};
        formatters.base.Magic = cmsPluginMagicNumber;
        formatters.base.ExpectedVersion = 2080;
        formatters.base.Type = cmsPluginFormattersSig;
        formatters.base.Next = nullptr;
        formatters.FormattersFactory = factory;
        static cmsPluginTransform transform{};
        transform.base.Magic = cmsPluginMagicNumber;
        transform.base.ExpectedVersion = 2080;
        transform.base.Type = cmsPluginTransformSig;
        transform.base.Next = nullptr;
        transform.factories.xform = transformFactory;
        formatters.base.Next = &transform.base;
        cmsPlugin(&formatters);
    });
}

void* createPlanarTransform(void* source, cmsUInt32Number sourceFormat, void* destination,
                            cmsUInt32Number destinationFormat, int intent)
{
    registerPlanarFormatters();
    tPlanarIntent = intent;
    void* t = cmsCreateTransform(source, sourceFormat, destination, destinationFormat, cmsUInt32Number(intent),
                                 cmsFLAGS_NOCACHE);
    tPlanarIntent = -1;
    return t;
}

} // namespace huecore
