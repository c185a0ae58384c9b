// Escaping of characters that may not appear in file names.
#pragma once

#include <cstddef>

// Copies text into buffer with every byte that occurs in illegal written as
// "%" and two upper-case hexadecimal digits. Returns 0, or -1 when the
// buffer is too small (the buffer then holds an empty text).
int TCMS_EncodeIllegalCharacters(const char* text, char* buffer, std::size_t size, const char* illegal);

// Reverses the encoding: every "%" followed by two hexadecimal digits
// becomes that byte. Returns 0, or -1 when the buffer is too small.
int TCMS_DecodeIllegalCharacters(const char* text, char* buffer, std::size_t size);
