// The measured dot-gain curve of one channel of a chart's measurement data,
// as the CURVES tab of the measurement view shows it. The profile-creation
// helpers that make these curves in the curve store install the maker at
// start-up; until then the tab stays empty.
#pragma once

#include <boost/function.hpp>
#include <boost/shared_ptr.hpp>

class CurveModel;
class TCgats;

// (measurement data, channel, metric, ink of the model's numbering) → the
// curve, empty when it cannot be made.
using OvMeasuredCurveMaker =
    boost::function<boost::shared_ptr<CurveModel>(const boost::shared_ptr<TCgats>&, int, int, int)>;

void setOvMeasuredCurveMaker(const OvMeasuredCurveMaker& maker);
boost::shared_ptr<CurveModel> makeOvMeasuredCurve(const boost::shared_ptr<TCgats>& data, int channel, int metric,
                                                  int ink);
