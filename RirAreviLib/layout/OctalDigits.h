#pragma once
// Base-8 digits of a number, readable with decimal arithmetic: the result's
// decimal digits are the octal digits of n (8 -> 10, 63 -> 77, 511 -> 777),
// so result % 10 is the last octal digit and, below 64, result / 10 the first.
#include <cstdint>

// -1 for a negative n or one whose octal digits do not fit a 32-bit int read
// as a decimal number.
int32_t octalDigits(int32_t n);
