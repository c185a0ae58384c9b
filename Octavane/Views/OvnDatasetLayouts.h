// The chart geometry and measurement-layout store through which the data
// sets of extended-gamut profiles lay out and register their charts.
#pragma once

// Installs them for every data set; the module's start-up calls it.
void installOvnDatasetLayouts();
