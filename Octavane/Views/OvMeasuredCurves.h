// The measured dot-gain curve of one channel of a chart's measurement data,
// as the CURVES tab of the measurement view shows it. The module's start-up
// installs makeMeasuredDgcCurve as the maker; until then the tab stays
// empty.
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

// A temporary dot-gain curve "tmp_OVX_DGC_<channel>" (made unique in the
// curve store, not saved) from the single-ink ramp of the channel position
// in a section's measurements: metrics 0 and 1 take the dot area from
// densities in the ink's filter, 2 and 3 the colour difference from paper.
// Empty, logged, for another metric or when the curve library refuses.
boost::shared_ptr<CurveModel> makeMeasuredDgcCurve(const boost::shared_ptr<TCgats>& data, int channel, int metric,
                                                   int ink);
// The same against a reference curve (empty: none), which the measured
// values are then compensated onto. Empty, logged, when the curve library
// has no curve of the reference's name.
boost::shared_ptr<CurveModel> makeMeasuredDgcCurve(const boost::shared_ptr<TCgats>& data, int channel, int metric,
                                                   int ink, const boost::shared_ptr<CurveModel>& reference);
