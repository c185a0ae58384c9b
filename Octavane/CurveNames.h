// Free names in the curve store for temporary curves.
#pragma once

#include <string>

// The name itself when neither an ordinary nor a reference curve file of
// that name exists in the store below the root; else the first free
// "<name>_(<n>)", n counting from 1.
std::string makeUniqueCurveName(const std::string& curveRoot, const std::string& curveName);
// The same in the curve store of the colour library.
std::string makeUniqueCurveName(const std::string& curveName);
