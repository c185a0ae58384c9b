// A reflectance spectrum for an instrument reading that carries only Lab
// values (the simulated instrument reads no spectra), so that a reading
// stored with a spectrum has one of its own colour: an ink made from it is a
// single-measurement ink, and a remeasured patch keeps a spectrum that
// matches its reading.
#pragma once

#include <optional>
#include <vector>

namespace Measure {

// A smooth reflectance of kSpectralBands values from 380 nm whose Lab under
// D50 and the 2-degree observer is the one given (within 0.05 delta E); none
// for a colour no reflectance between 0 and 1 of that form reaches. Given a
// shape of kSpectralBands values (the spectrum of a reference of the same
// sample), the result is that shape corrected by three smooth bands, so it
// keeps the reference's form; any other shape is not used.
std::optional<std::vector<double>> reflectanceForLab(const double lab[3], const std::vector<double>& shape = {});

} // namespace Measure
