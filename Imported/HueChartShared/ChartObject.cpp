/*
 * Creates, measures and frees a bare chart; what TCMS_ChartNew returns belongs to the caller until
 * it is passed to TCMS_ChartKill.
 */
#include "Imported/HueChartShared/ChartObject.h"

#include "Imported/HueChartShared/ChartData.h"

TChart* TCMS_ChartNew(double widthMm, double heightMm)
{
    // The negated comparison also refuses NaN, which compares false with everything.
    if (!(widthMm > 0.0) || !(heightMm > 0.0))
        return nullptr;
    auto* chart = new TChart;
    chart->width = widthMm;
    chart->height = heightMm;
    return chart;
}

void TCMS_ChartKill(TChart* chart) { delete chart; }

int TCMS_ChartGetSize(const TChart* chart, double* widthMm, double* heightMm)
{
    if (!chart || !widthMm || !heightMm)
        return -1;
    *widthMm = chart->width;
    *heightMm = chart->height;
    return 0;
}
