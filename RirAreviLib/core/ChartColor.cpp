// Tests of the generic chart colour and the named colour table.
#include "RirAreviLib/core/ChartColor.h"

// Classifies a colour by exact comparison of its ink bytes. A pure test accepts any non-zero
// amount of its own ink, so C = 1 is as pure a cyan as C = 255, and one non-zero value in the
// extra ink map defeats it.
bool ChartColor::extraInksZero() const
{
    for (const auto& [name, value] : extraInks)
        if (value != 0)
            return false;
    return true;
}

bool ChartColor::isPureBlack() const { return C == 0 && M == 0 && Y == 0 && K != 0 && extraInksZero(); }
bool ChartColor::isPureCyan() const { return M == 0 && Y == 0 && K == 0 && C != 0 && extraInksZero(); }
bool ChartColor::isPureMagenta() const { return C == 0 && Y == 0 && K == 0 && M != 0 && extraInksZero(); }
bool ChartColor::isPureYellow() const { return C == 0 && M == 0 && K == 0 && Y != 0 && extraInksZero(); }
bool ChartColor::isPaperWhite() const { return C == 0 && M == 0 && Y == 0 && K == 0 && extraInksZero(); }

// Entries are C, M, Y, K and their order is part of the interface: 1 is full yellow, 7 full black.
const std::array<ChartColor, 8> kNamedChartColors = {
    ChartColor(0, 0, 0, 0),   ChartColor(0, 0, 255, 0),   ChartColor(0, 255, 0, 0),   ChartColor(0, 255, 255, 0),
    ChartColor(255, 0, 0, 0), ChartColor(160, 0, 255, 0), ChartColor(224, 196, 0, 0), ChartColor(0, 0, 0, 255),
};
