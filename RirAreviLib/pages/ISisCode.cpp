// Building the iSis identifier code.
#include "RirAreviLib/pages/ISisCode.h"

#include <cmath>
#include <cstdio>

#include "RirAreviLib/core/ColorCtrlErrors.h"

namespace {

std::string twoHexDigits(int64_t value)
{
    // "%02X" is only a minimum width: 256 would print as "100", which does not fit the buffer's
    // two digits and terminator.
    if (value < 0 || value > 255)
        throw eInvalidPageSize;
    char text[3];
    std::snprintf(text, sizeof text, "%02X", static_cast<unsigned>(value));
    return text;
}

} // namespace

int32_t isisPatchSizeCode(double patchMm)
{
    // The divisor is negative, so quarters counts down: 8 mm gives -32 and a code of -24 + 32 = 8.
    // The negated range test below also refuses NaN.
    const double quarters = std::trunc(patchMm * 100 / -25);
    if (!(quarters > -1e9 && quarters < 1e9))
        throw eInvalidPageSize;
    const int64_t code = -24 - static_cast<int64_t>(quarters);
    return code < 0 ? 0 : static_cast<int32_t>(code > 0x7FFFFFFF ? 0x7FFFFFFF : code);
}

std::string isisCodeHead(int32_t rows, int32_t columns, double patchWidthMm, double patchHeightMm)
{
    return twoHexDigits(rows) + twoHexDigits(columns) + twoHexDigits(isisPatchSizeCode(patchWidthMm))
           + twoHexDigits(isisPatchSizeCode(patchHeightMm)) + "00EX";
}

std::string isisCodeWithCheckSum(const std::string& headAndIdentifier)
{
    std::string code = headAndIdentifier + "0*";
    int64_t sum = 0;
    // Summed as unsigned char so that bytes above 127 cannot count as negative.
    for (unsigned char ch : code)
        sum += ch;
    std::string digits = std::to_string(sum);
    if (digits.size() < 3)
        digits.insert(0, 3 - digits.size(), '0');
    code += digits;
    // The space is added after the sum and is not part of it.
    if (code.size() % 2 != 0)
        code += ' ';
    return code;
}
