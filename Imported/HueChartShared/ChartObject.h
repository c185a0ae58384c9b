// A generated measurement chart as the chart library hands it over; callers
// only ask its size.
#pragma once

struct TChart;

// A chart of that size in millimetres; null for a size that is not positive.
TChart* TCMS_ChartNew(double widthMm, double heightMm);
void TCMS_ChartKill(TChart* chart);
// 0, or -1 without a chart or outputs.
int TCMS_ChartGetSize(const TChart* chart, double* widthMm, double* heightMm);
