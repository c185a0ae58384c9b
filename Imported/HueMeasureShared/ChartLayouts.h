// Chart layouts and measurements of the measurement library, kept on the
// colour-management library's CGATS charts.
#pragma once

struct TCGATS;

// Gives the chart the layout a measuring instrument reads it by: rows of
// columns patches, the instrument's code and the chart's ink set. 0, or -1.
int TCMS_CGATSAddLayoutInfo(TCGATS* chart, int rows, int columns, int instrument, int inkSet);

// A measurement as the instrument layer hands it over: the measured colour
// (D50 XYZ, Y of the paper white 1) of one patch.
struct TCMSMeasurement
{
    double xyz[3] = {0, 0, 0};
};
// Copies the measurement's XYZ; 0, or -1 without a measurement.
int TCMS_MeasurementGetXYZ(const void* measurement, double xyz[3]);
