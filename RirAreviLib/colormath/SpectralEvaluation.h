#pragma once
// Evaluation of one reflectance spectrum: tristimulus values under a chosen
// illuminant and observer, and the four densities.

#include "RirAreviLib/VynChartColorMath.h"

namespace RirAreviLib::spectral {

// 0, or -1 (out zeroed) for an unknown illuminant or observer or a spectrum
// that cannot be sampled (fewer than 2 or more than 36 samples, step not
// above 0).
int xyzFromSpectrum(const SpectRecord& spectrum, ColorTriplex* out, unsigned illuminant, unsigned observer);

// Cyan, magenta, yellow and visual density; (-1, 0, 0, 0) unless the spectrum
// runs from 380 nm in 36 steps of 10 nm.
ColorQuadruple densityFromSpectrum(long type, const SpectRecord& spectrum);

struct SpectralTable;
// Value of a table at a wavelength (clamped to its range): linear between
// samples for intervals below 5.01 nm, else 4-point Lagrange; never negative.
double lookup(const SpectralTable& table, double wavelength);

} // namespace RirAreviLib::spectral
