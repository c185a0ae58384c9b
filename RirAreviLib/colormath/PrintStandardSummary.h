#pragma once
// Evaluation of a measured proof or print against its reference by
// print-standard criteria.

#include "RirAreviLib/VynChartColorMath.h"

namespace RirAreviLib::printstandard {

int wholeSummary(tagMeasuredDataRecord* record);
double grayColorPatches(int count, const ColorQuadruple* cmyk, int capacity, int set, uint16_t* patches);
int psdResult(double value, const double* thresholds);

} // namespace RirAreviLib::printstandard
