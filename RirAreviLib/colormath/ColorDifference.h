#pragma once
// Colour differences behind the exported functions, parameterised by the
// value of pi each family uses: the exported formulas take pi as the
// single-precision-derived 3.141592502593994, the library-internal getDeltaE
// the double value. Results of the two families differ in the last digits.

#include "RirAreviLib/VynChartColorMath.h"

namespace RirAreviLib::colormath {

inline constexpr double kExportPi = 3.141592502593994;
inline constexpr double kPi = 3.141592653589793;

// Hue angle of (a, b) in degrees in [0, 360); degreesPerRadian = 180 / pi.
double hueAngle(double a, double b, double degreesPerRadian);

double deltaE76(const LabRecord& r, const LabRecord& s);
double deltaE94(const LabRecord& r, const LabRecord& s);
double deltaECMC(const LabRecord& r, const LabRecord& s, double l, double c, double pi);
double deltaE2000(const LabRecord& r, const LabRecord& s, double pi);
double deltaF(const LabRecord& r, const LabRecord& s);
double deltaH(const LabRecord& r, const LabRecord& s);
double lightnessWeight(double L);

// Formula index: 0 CIE76, 1 CIE94, 2 CMC 1:1, 3 and 4 CMC 2:1, 5 CIEDE2000;
// any other index gives -1.
double getDeltaE(const LabRecord* reference, const LabRecord* sample, int formula);

double fograDarkAreaDeltaL(int count, const ColorQuadruple* cmyk, const LabRecord* first, const LabRecord* second);
double deltaT(int index, const ColorTriplex* first, const ColorTriplex* second, const ColorQuadruple* cmyk,
              unsigned count);
int deltaTArray(double* out, const ColorTriplex* first, const ColorTriplex* second, const ColorQuadruple* cmyk,
                unsigned count);

// Per cent of a 0..255 value rounded to two decimals / to whole per cent.
double percentTwoDecimals(double v);
double percentWhole(double v);

// The five CMYK combinations of the dark-area set, in per cent.
extern const ColorQuadruple kDarkAreaSet[5];

} // namespace RirAreviLib::colormath
