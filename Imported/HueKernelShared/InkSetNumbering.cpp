// The first numbering of stored ink sets, turned into today's numbers.
#include "Imported/HueKernelShared/InkSetNumbering.h"

#include <utility>

int TIDB_InkSetOfFirstNumbering(int stored)
{
    // clang-format off
    static const std::pair<int, int> kFirst[] = {
        {0, 0}, {1, 1}, {2, 3}, {4, 4}, {5, 6}, {7, 10}, {8, 12}, {13, 14}, {15, 18}};
    // clang-format on
    for (const auto& [first, now] : kFirst)
        if (first == stored)
            return now;
    return -1;
}

int TIDB_InkSetOfStoredNumber(int stored, int numbering)
{
    if (numbering >= TIDB_INKSET_NUMBERING)
        return stored;
    return stored == -1 ? -1 : TIDB_InkSetOfFirstNumbering(stored);
}
