#pragma once
// Locale-free number reading for IT8/CGATS texts. The grammar is the one the
// files use: leading white space, an optional sign, digits with an optional
// decimal point, an optional exponent; whatever follows is ignored and a text
// without a number reads as 0. Unlike the C library there is no INF, NAN or
// hexadecimal form, and no dependence on the process's numeric locale.

#include <string_view>

namespace RirAreviLib::it8 {

// Decimal number at the start of the text. Magnitudes beyond the double range
// read as the largest finite double of that sign, so the result is always
// finite.
double parseNumber(std::string_view text) noexcept;

// Integer at the start of the text (sign and digits only); values beyond the
// 32-bit range saturate, as a 32-bit strtol does.
int parseInteger(std::string_view text) noexcept;

// Integer as a stream extraction reads it: optional white space, sign and
// digits. False (and 0) when no digits follow or the value does not fit.
bool extractInteger(std::string_view text, int& value) noexcept;

// Truncation toward zero of a finite double into the 32-bit range
// (saturating), for values that the files give as integers in decimal form.
int truncateToInt(double value) noexcept;

} // namespace RirAreviLib::it8
