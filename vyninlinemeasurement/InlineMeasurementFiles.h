// File names of an inline measurement in its working folder: the reference
// chart the instrument's readings are matched against and the job document
// the proofer prints. The desktop program's inline check and the
// recalibration library both write them.
#pragma once

#include <string>

inline const std::string kInlineReferenceChartFileName = "inline-measurement-reference.it8";
inline const std::string kInlineJobFileName = "inline-measurement-job.pdf";
