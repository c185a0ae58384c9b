/* Compiled alone by e2e.FormatCheck: in a C unit too, a value of the wrong
   type for its format fails the build. */
#include "ZQTypes/zq_format.h"

void writeLine(const char* format, ...) ZQ_PRINTF_FORMAT(1, 2);

void countItems(void) { writeLine("%d items\n", "three"); }
