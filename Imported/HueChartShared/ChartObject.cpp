#include "Imported/HueChartShared/ChartObject.h"

struct TChart
{
    double width = 0.0;
    double height = 0.0;
};

TChart* TCMS_ChartNew(double widthMm, double heightMm)
{
    if (!(widthMm > 0.0) || !(heightMm > 0.0))
        return nullptr;
    return new TChart{widthMm, heightMm};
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
