// Measuring a chart for one section of an extended-gamut profile, for
// callers that hold the section in the work data's ink numbering: the ink
// models alone cross over, and the colour library's ink-set inks are found
// for them on the measuring side.
#pragma once

#include <boost/shared_ptr.hpp>

#include <set>
#include <string>
#include <vector>

class InkModel;
class QWidget;
class TCgats;

// Runs the section's measure wizard (kind 0 CMYK ... 5 VIOLET; names: those
// of the section's data sets). True when the user finished it, with the
// measurements (possibly null), the name given to them and the folder into
// which the user saved them (empty when they were not saved to a file).
bool measureChartForSection(QWidget* parent, int kind, const std::string& sectionName,
                            const std::vector<boost::shared_ptr<InkModel>>& inks, const std::set<std::string>& names,
                            boost::shared_ptr<TCgats>* measurements, std::string* measurementName,
                            std::string* savedFolder);
