// Buffer helpers of the string: capacity rule and unit blocks from the
// base library's allocator.
#pragma once

#include <cstdint>

namespace zq_tstring {

inline const char* const kSource = "ZQTypes/Private/Source/zq_tstring";

// The smallest multiple of 16 (of 64 above 2048) strictly greater than n;
// raises ZQ_EOutOfMemory when that many units cannot be addressed.
unsigned CapacityFor(unsigned length);
char16_t* Allocate(unsigned units);
char16_t* Resize(char16_t* block, unsigned units);
void Free(char16_t* block);
unsigned WideLength(const wchar_t* text);

} // namespace zq_tstring
