// A reflectance spectrum for an instrument reading that carries only Lab
// values (the simulated instrument reads no spectra), so that an ink made
// from the reading is a single-measurement ink, as one made from a
// spectrophotometer's reading is.
#pragma once

#include <optional>
#include <vector>

// A smooth reflectance of kSpectralBands values from 380 nm whose Lab under
// D50 and the 2-degree observer is the one given (within 0.05 delta E); none
// for a colour no reflectance between 0 and 1 of that form reaches.
std::optional<std::vector<double>> reflectanceForLab(const double lab[3]);
