// The PDF files the demo's presses print their overprint charts from, drawn
// from the layouts: for every chart a user can choose (each layout that is
// not a read-only one of the program's) that has none yet, one page for
// each page of the layout, its patches laid out for the layout's instrument
// as the program lays out a layout's measurement chart, joined into the one
// file the layout then names. The demo builder writes the layouts; this
// adds their charts.
#pragma once

#include <string>

// False with a reason when a chart cannot be drawn or written; nothing of a
// failed chart is left in the layouts' PDF folder.
bool addDemoPressCharts(const std::string& cmsFolder, std::string* error);
