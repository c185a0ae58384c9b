// What the simulated instrument reads when the user measures an ink: the ink
// maker's drawdown of it, a sample the print world holds (made once, from
// the colour the ink's book states when it is first measured, with the
// maker's printing variation, and kept as made). It never reads the book's
// value itself.
#pragma once

#include <boost/shared_ptr.hpp>

#include <string>

class InkModel;
class MeasureSampleDialog;

// The world's name of the drawdown: the ink's book (as stored) and its name.
std::string drawdownName(const InkModel& ink);
// Gives the dialog's simulated instrument the drawdown of the ink to read;
// without an ink it reads nothing and says that only an ink's drawdown can
// be read.
void setDrawdownReader(MeasureSampleDialog& dialog, const boost::shared_ptr<InkModel>& ink);
