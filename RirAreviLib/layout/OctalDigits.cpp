// Octal digits of a number as a decimal number.
#include "RirAreviLib/layout/OctalDigits.h"

int32_t octalDigits(int32_t n)
{
    if (n < 0)
        return -1;
    int64_t result = 0;
    int64_t place = 1;
    for (int32_t rest = n; rest > 0; rest /= 8) {
        result += (rest % 8) * place;
        place *= 10;
        if (result > INT32_MAX)
            return -1;
    }
    return static_cast<int32_t>(result);
}
