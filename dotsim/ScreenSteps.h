// Maps between contone levels and screen steps: the intensity map applied
// to contone values before screening, the real screen steps an accurate load
// builds into the bit tables, and the flip values of run-coded screens.
#pragma once

#include <vector>

namespace dotsim {

// Screen level per contone level: inverts the density curve S[0..M] at the
// targets t[0..L]; the result has L + 1 entries.
std::vector<int> intensityMap(const std::vector<double>& S, const std::vector<double>& t, int debug = 0);
// Real screen step per rip level (r[0..n] rip densities, s[0..M] screen
// densities), spread over equal steps with dither mode 1.
std::vector<double> screenStepsFromDensities(const std::vector<double>& r, const std::vector<double>& s, int dither,
                                             int debug = 0);
// The rip level from which each screen step 0..M is on; r or s may be empty
// (missing), n the rip levels.
std::vector<int> gamdens_to_flipvalmap(const std::vector<double>& r, const std::vector<double>& s, int M, int n,
                                       int debug = 0);

} // namespace dotsim
