/*
 * Turns a double into fixed-point text of at most four decimals, without an exponent: 12.5000
 * becomes 12.5, 3.0000 becomes 3, and a non-finite value becomes 0.
 */
#pragma once
// Numbers in PDF syntax, independent of the process's C locale.
#include <charconv>
#include <cmath>
#include <string>

inline std::string pdfNumber(double v)
{
    if (!std::isfinite(v))
        v = 0;
    if (std::fabs(v) < 5e-5)
        v = 0;
    char buf[64];
    auto r = std::to_chars(buf, buf + sizeof buf, v, std::chars_format::fixed, 4);
    std::string s(buf, r.ptr);
    if (s.find('.') != std::string::npos) {
        while (s.back() == '0')
            s.pop_back();
        if (s.back() == '.')
            s.pop_back();
    }
    return s == "-0" ? "0" : s;
}
