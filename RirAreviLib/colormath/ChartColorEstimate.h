#pragma once
// Fixed, device-independent Lab estimates of chart colours, for choosing
// readable label colours and for neighbour contrast. CMYK goes through a
// sixteen-primary (Demichel) mixing model; the other writers are mapped onto
// it. Compare estimates with colormath::getDeltaE.

#include "RirAreviLib/colormath/ReferenceColorValues.h"
#include "RirAreviLib/VynChartColorMath.h"

namespace RirAreviLib::estimate {

LabRecord estimateLabFromCMYK(std::uint8_t c, std::uint8_t m, std::uint8_t y, std::uint8_t k);
LabRecord estimateLabFromCMYK(const RirAreviLib::ref::CMYKValue& v);
LabRecord estimateLabFromCMYKO(const RirAreviLib::ref::CMYKOValue& v);
LabRecord estimateLabFromCMYKOG(const RirAreviLib::ref::CMYKOGValue& v);
LabRecord estimateLabFromCMYKRGB(const RirAreviLib::ref::CMYKRGBValue& v);
LabRecord estimateLabFromSpotColor(const RirAreviLib::ref::SpotValue& v);
LabRecord estimateLabFromRGB(const RirAreviLib::ref::RGBValue& v);
LabRecord labFromLabColor(const RirAreviLib::ref::LabValue& v);

// Lab of XYZ against this model's whites: 0 (96.42, 100, 82.49),
// 1 (95.04, 100, 108.89), 2 (98.07, 100, 118.23), 3 (109.85, 100, 35.58);
// any other index selects 0.
LabRecord labFromXYZ(double X, double Y, double Z, int white);

} // namespace RirAreviLib::estimate
