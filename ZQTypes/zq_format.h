// The compiler's check of printf-like functions: with -Werror=format a format
// whose arguments do not match it fails the build. Plain preprocessor text,
// so C units and the libraries' C interfaces use it as well.
// ZQ_PRINTF_FORMAT(f, a): argument f is the format and the values start at
// argument a; a is 0 for a function that takes them as a va_list. In a
// non-static member function the object is argument 1.
#pragma once

#if defined(__GNUC__) || defined(__clang__)
#define ZQ_PRINTF_FORMAT(formatIndex, firstValue) __attribute__((__format__(__printf__, formatIndex, firstValue)))
#else
#define ZQ_PRINTF_FORMAT(formatIndex, firstValue)
#endif
