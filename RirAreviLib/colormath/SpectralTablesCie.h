#pragma once
// The CIE tables of the spectral evaluation, generated from the published
// CIE data (scripts/gen-spectral-tables): the 1931 and 1964 standard
// observers at 1 nm, 360 to 830 nm; D50 and D65 at 5 nm, 300 to 830 nm;
// illuminant C at 5 nm, 320 to 780 nm.

namespace RirAreviLib::spectral::cie {

extern const double kCie1931X[471];
extern const double kCie1931Y[471];
extern const double kCie1931Z[471];
extern const double kCie1964X[471];
extern const double kCie1964Y[471];
extern const double kCie1964Z[471];
extern const double kD50[107];
extern const double kD65[107];
extern const double kC[93];

} // namespace RirAreviLib::spectral::cie
