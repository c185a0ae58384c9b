#pragma once
// Colour-space conversions behind the exported functions: XYZ <-> Lab with
// four whites and two observers, media-relative XYZ, XYZ <-> RGB, Lab -> RGB,
// LCh, the CMYK families to RGB, and the grey veil.

#include "RirAreviLib/VynChartColorMath.h"

namespace RirAreviLib::colormath {

// White of an index (above 3: 0) and observer (1: 10 degrees, else 2).
ColorTriplex whitePoint(unsigned white, unsigned observer);

LabRecord labFromXYZ(const ColorTriplex& xyz, unsigned white, unsigned observer);
ColorTriplex xyzFromLab(const LabRecord& lab, unsigned white);
int xyzRelative(const ColorTriplex& sample, ColorTriplex* out, unsigned white, unsigned observer,
                const ColorTriplex& paper);
tagRGBRecord rgbFromXYZ(const ColorTriplex& xyz, unsigned white);
ColorTriplex xyzFromRGB(const tagRGBRecord& rgb);
LabRecord labFromRGB(const tagRGBRecord& rgb);
tagRGBRecord rgbFromLab(const LabRecord& lab);
LCHRecord lchFromLab(const LabRecord& lab);
LabRecord labFromLCH(const LCHRecord& lch);
tagRGBRecord rgbFromCMYK(const ColorQuadruple& cmykPercent);
tagRGBRecord rgbFromCMYKOG(const tagCMYKOGRecord& cmykog);
tagRGBRecord rgbFromCMYKRGB(const tagCMYKRGBRecord& cmykrgb);
tagRGBRecord addGreyVeil(const tagRGBRecord& rgb);

// Truncation toward zero into the 32-bit range; NaN gives 0.
int saturatingTrunc(double v);

} // namespace RirAreviLib::colormath
