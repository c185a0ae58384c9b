// The chart parameter record's copy, move and destruction, generated once.
#include "RirAreviLib/core/ChartParams.h"

ChartParams::ChartParams(const ChartParams&) = default;
ChartParams::ChartParams(ChartParams&&) noexcept = default;
ChartParams& ChartParams::operator=(const ChartParams&) = default;
ChartParams& ChartParams::operator=(ChartParams&&) noexcept = default;
ChartParams::~ChartParams() = default;
