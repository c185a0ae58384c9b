// File-name escapes: "%XX" per byte of the caller's set, and back.
#include "Imported/HueKernelShared/IllegalCharacters.h"

#include <cstring>

namespace {

int hexValue(char c)
{
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    return -1;
}

int fail(char* buffer, std::size_t size)
{
    // The -1 can be returned straight on, and a caller that ignores it still finds a terminated
    // text; a null buffer or a size of 0 is left untouched.
    if (buffer && size > 0)
        buffer[0] = '\0';
    return -1;
}

} // namespace

int TCMS_EncodeIllegalCharacters(const char* text, char* buffer, std::size_t size, const char* illegal)
{
    static const char digits[] = "0123456789ABCDEF";
    if (!text || !buffer || size == 0)
        return fail(buffer, size);
    std::size_t out = 0;
    for (const char* p = text; *p; ++p) {
        const bool escape = illegal && std::strchr(illegal, *p) != nullptr;
        const std::size_t need = escape ? 3 : 1;
        // Keeps one byte free for the terminator: one escape needs size 4 (0 + 3 >= 4 is false),
        // and size 3 fails.
        if (out + need >= size)
            return fail(buffer, size);
        if (escape) {
            // A plain char may be negative, which would index before the digits; as unsigned, byte
            // 0xE9 gives digits 14 and 9, so "%E9".
            const auto b = static_cast<unsigned char>(*p);
            buffer[out++] = '%';
            buffer[out++] = digits[b >> 4];
            buffer[out++] = digits[b & 0x0F];
        } else {
            buffer[out++] = *p;
        }
    }
    buffer[out] = '\0';
    return 0;
}

int TCMS_DecodeIllegalCharacters(const char* text, char* buffer, std::size_t size)
{
    if (!text || !buffer || size == 0)
        return fail(buffer, size);
    std::size_t out = 0;
    for (const char* p = text; *p;) {
        if (out + 1 >= size)
            return fail(buffer, size);
        // The second digit is read only when the first is one, so a text ending in "%" or "%4" is
        // not read past its terminator and is copied as it stands.
        if (p[0] == '%' && hexValue(p[1]) >= 0 && hexValue(p[2]) >= 0) {
            buffer[out++] = static_cast<char>(hexValue(p[1]) * 16 + hexValue(p[2]));
            p += 3;
        } else {
            buffer[out++] = *p++;
        }
    }
    buffer[out] = '\0';
    return 0;
}
