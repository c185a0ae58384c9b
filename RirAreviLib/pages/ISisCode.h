#pragma once
// The identifier code printed on iSis pages: rows, columns and the two patch
// sizes as two hexadecimal digits each, "00EX", the chart identifier, "0*"
// and a check sum of the characters before it, e.g.
// 1E14080800EX100007F0030*1283.
#include <cstdint>
#include <string>

// The first twelve characters. A count or patch-size code above 255 does
// not fit its two digits and is refused with eInvalidPageSize, as is a
// negative count.
std::string isisCodeHead(int32_t rows, int32_t columns, double patchWidthMm, double patchHeightMm);

// Quarter millimetres above 6 mm, truncated; 0 below 6 mm.
int32_t isisPatchSizeCode(double patchMm);

// head + identifier + "0*" + the check sum ("%03d", or four digits above
// 999), padded with one space to an even length.
std::string isisCodeWithCheckSum(const std::string& headAndIdentifier);
