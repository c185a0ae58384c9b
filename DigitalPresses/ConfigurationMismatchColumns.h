// The profile-list columns that warn where a profile's settings differ from
// a press configuration's.
#pragma once

#include <boost/shared_ptr.hpp>

#include <vector>

class ColumnDelegate;
class DigitalPressCalibrationModel;

// SUBSTRATE, INK TYPE and SCREENING: each shows the warning icon, and names
// the configuration's value in its tool tip, on a profile whose stored
// value differs from the configuration's.
std::vector<boost::shared_ptr<ColumnDelegate>>
configurationMismatchColumns(const boost::shared_ptr<DigitalPressCalibrationModel>& configuration);
