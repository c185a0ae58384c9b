// Exported colour maths of the chart libraries: thin C entry points over the
// internal implementations. Nothing here throws; bad input is answered
// through the results the functions document.

#include "RirAreviLib/colormath/ColorConversion.h"
#include "RirAreviLib/colormath/ColorDifference.h"
#include "RirAreviLib/colormath/PrintStandardSummary.h"
#include "RirAreviLib/colormath/SpectralEvaluation.h"
#include "RirAreviLib/VynChartColorMath.h"

using namespace RirAreviLib::colormath;

extern "C" {

// Gives C callers the colour maths as flat functions: each packs its arguments into the internal
// record types where needed, calls one implementation and hands the result back. Differences come
// back as the return value; conversions either return a record or write through pointers and
// return a status. The wrappers hold no state of their own. Where an internal function takes a
// setting that the C signature lacks, such as the CMC ratio, pi or the illuminant of a spectrum,
// the wrapper fixes it, so changing that constant changes the result for every caller of the
// export.
VYNCHART_API double GetDeltaE_CIE76(double L1, double a1, double b1, double L2, double a2, double b2)
{
    return deltaE76({L1, a1, b1}, {L2, a2, b2});
}

VYNCHART_API double GetDeltaE_CIE94(double L1, double a1, double b1, double L2, double a2, double b2)
{
    return deltaE94({L1, a1, b1}, {L2, a2, b2});
}

// The two 1.0 arguments fix the l:c ratio at 1:1, so a caller cannot ask for 2:1. Formula 2 of the
// summary passes the same arguments, which keeps single values and summary values equal.
VYNCHART_API double GetDeltaE_CIECMC(double L1, double a1, double b1, double L2, double a2, double b2)
{
    return deltaECMC({L1, a1, b1}, {L2, a2, b2}, 1.0, 1.0, kExportPi);
}

VYNCHART_API double GetDeltaE_CIE2000(double L1, double a1, double b1, double L2, double a2, double b2)
{
    return deltaE2000({L1, a1, b1}, {L2, a2, b2}, kExportPi);
}

VYNCHART_API double GetDeltaF(double L1, double a1, double b1, double L2, double a2, double b2)
{
    return deltaF({L1, a1, b1}, {L2, a2, b2});
}

VYNCHART_API double GetDeltaH(double L1, double a1, double b1, double L2, double a2, double b2)
{
    return deltaH({L1, a1, b1}, {L2, a2, b2});
}

// Scales by one minus the weight of L and keeps the sign of dCh: with a weight of 0.25, a
// difference of -4 becomes -3.
VYNCHART_API double GetWeightedDeltaCh(double dCh, double L) { return dCh * (1.0 - lightnessWeight(L)); }

// Takes the absolute lightness difference before weighting, so swapping L1 and L2 changes nothing:
// 50 against 54 with a weight of 0.25 gives 3.
VYNCHART_API double GetWeightedDeltaL(double L1, double L2, double L)
{
    return (L1 > L2 ? L1 - L2 : L2 - L1) * (1.0 - lightnessWeight(L));
}

VYNCHART_API double GetDeltaLFograMediaRelativeDarkAreas(int count, const ColorQuadruple* cmyk, const LabRecord* first,
                                                         const LabRecord* second)
{
    return fograDarkAreaDeltaL(count, cmyk, first, second);
}

VYNCHART_API double GetDeltaT(int index, const ColorTriplex* first, const ColorTriplex* second,
                              const ColorQuadruple* cmyk, unsigned int count)
{
    return deltaT(index, first, second, cmyk, count);
}

VYNCHART_API int GetDeltaTArray(double* out, const ColorTriplex* first, const ColorTriplex* second,
                                const ColorQuadruple* cmyk, unsigned int count)
{
    return deltaTArray(out, first, second, cmyk, count);
}

// Same conversion as the _Ex form with observer index 0, the index wholeSummary also uses for its
// Lab values.
VYNCHART_API int GetLABfromXYZ(double X, double Y, double Z, double* L, double* a, double* b, unsigned int white)
{
    return GetLABfromXYZ_Ex(X, Y, Z, L, a, b, white, 0);
}

VYNCHART_API int GetLABfromXYZ_Ex(double X, double Y, double Z, double* L, double* a, double* b, unsigned int white,
                                  unsigned int observer)
{
    const LabRecord lab = labFromXYZ({X, Y, Z}, white, observer);
    // Each output pointer is optional: a null one is skipped and the others are still written. The
    // status is 0 in every case, so it says nothing about the input.
    if (L != nullptr)
        *L = lab.L;
    if (a != nullptr)
        *a = lab.a;
    if (b != nullptr)
        *b = lab.b;
    return 0;
}

VYNCHART_API int GetXYZfromLAB(double L, double a, double b, double* X, double* Y, double* Z, unsigned int white)
{
    const ColorTriplex xyz = xyzFromLab({L, a, b}, white);
    if (X != nullptr)
        *X = xyz.X;
    if (Y != nullptr)
        *Y = xyz.Y;
    if (Z != nullptr)
        *Z = xyz.Z;
    return 0;
}

VYNCHART_API int GetXYZrelative(ColorTriplex sample, ColorTriplex* out, unsigned int white, unsigned int observer,
                                ColorTriplex paper)
{
    return xyzRelative(sample, out, white, observer, paper);
}

VYNCHART_API int GetRGBfromXYZ(double X, double Y, double Z, int32_t* R, int32_t* G, int32_t* B, unsigned int white)
{
    const tagRGBRecord rgb = rgbFromXYZ({X, Y, Z}, white);
    if (R != nullptr)
        *R = rgb.R;
    if (G != nullptr)
        *G = rgb.G;
    if (B != nullptr)
        *B = rgb.B;
    return 0;
}

VYNCHART_API ColorTriplex GetXYZFromRGB(tagRGBRecord rgb) { return xyzFromRGB(rgb); }

VYNCHART_API LabRecord GetLABFromRGB(tagRGBRecord rgb) { return labFromRGB(rgb); }

VYNCHART_API tagRGBRecord GetRGBFromLab(LabRecord lab) { return rgbFromLab(lab); }

VYNCHART_API LCHRecord GetLCHFromLab(LabRecord lab) { return lchFromLab(lab); }

VYNCHART_API LabRecord GetLabFromLCH(LCHRecord lch) { return labFromLCH(lch); }

VYNCHART_API tagRGBRecord GetRGBFromCMYK(ColorQuadruple cmykPercent) { return rgbFromCMYK(cmykPercent); }

VYNCHART_API tagRGBRecord GetRGBFromCMYKOG(tagCMYKOGRecord cmykog) { return rgbFromCMYKOG(cmykog); }

VYNCHART_API tagRGBRecord GetRGBFromCMYKRGB(tagCMYKRGBRecord cmykrgb) { return rgbFromCMYKRGB(cmykrgb); }

VYNCHART_API tagRGBRecord AddGreyVeilToRGB(tagRGBRecord rgb) { return addGreyVeil(rgb); }

// Fixed to illuminant 5 and observer 3, the pair wholeSummary uses. The status is dropped: a
// refused spectrum comes back as 0, 0, 0, just like a sample that reflects nothing. Use the _Ex
// form to tell them apart.
VYNCHART_API ColorTriplex GetXYZfromSPECTRAL(SpectRecord spectrum)
{
    ColorTriplex out{};
    RirAreviLib::spectral::xyzFromSpectrum(spectrum, &out, 5, 3);
    return out;
}

// Returns -1 for a null output, an unknown table index or unusable sampling; a non-null output is
// set to zero first, so it never keeps old values.
VYNCHART_API int GetXYZfromSPECTRAL_Ex(SpectRecord spectrum, ColorTriplex* out, unsigned int illuminant,
                                       unsigned int observer)
{
    return RirAreviLib::spectral::xyzFromSpectrum(spectrum, out, illuminant, observer);
}

VYNCHART_API ColorQuadruple GetDesityfromSPECTRAL(long type, SpectRecord spectrum)
{
    return RirAreviLib::spectral::densityFromSpectrum(type, spectrum);
}

VYNCHART_API int GetWholeSummary(tagMeasuredDataRecord* record)
{
    return RirAreviLib::printstandard::wholeSummary(record);
}

VYNCHART_API double GetGrayColorPatches(int count, const ColorQuadruple* cmyk, int capacity, int set, uint16_t* patches)
{
    return RirAreviLib::printstandard::grayColorPatches(count, cmyk, capacity, set, patches);
}

// The [3] in the signature is only a hint to the reader, since the parameter is a plain pointer:
// the caller must supply three readable values or null.
VYNCHART_API int GetPSDResult(double value, const double thresholds[3])
{
    return RirAreviLib::printstandard::psdResult(value, thresholds);
}

} // extern "C"
