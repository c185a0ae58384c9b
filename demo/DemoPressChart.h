// The PDF the demo press's calibration prints its overprint chart from,
// drawn from the layout "Demo Press Chart": one page for each page of the
// layout, its patches laid out for the layout's instrument as the program
// lays out a layout's measurement chart, joined into the one file the layout
// names. The demo builder writes the layout; this adds its chart.
#pragma once

#include <string>

extern const char* const kDemoPressChart;

// False with a reason when the chart cannot be drawn or written; nothing of
// a failed call is left in the layout's PDF folder.
bool addDemoPressChart(const std::string& cmsFolder, std::string* error);
