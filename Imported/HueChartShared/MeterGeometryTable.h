// The chart geometry of each instrument family the measuring library knows,
// in millimetres. Private to the chart library.
#pragma once

struct MeterGeometry
{
    const char* name;    // the measuring library's name of the family
    double minimumWidth; // smallest patch the aperture reads reliably
    double minimumHeight;
    double defaultWidth; // the patch it reads best
    double defaultHeight;
    double gapX;      // between neighbouring patches of a row
    double gapY;      // between rows
    double margin;    // page edge to the first patch
    double areaWidth; // largest area the instrument can measure
    double areaHeight;
    double stripPitch;  // rows ride on a fixed pitch (0: free grid)
    double runUp;       // optimum layout: free run at the start of a row
    int optimumColumns; // optimum layout: most patches per row (0: any)
};

// The geometry of a family name, compared without regard to case; null
// for an unknown or empty name.
const MeterGeometry* findMeterGeometry(const char* name);
