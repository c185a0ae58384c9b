#include "Octavane/Views/OvMeasuredCurves.h"

namespace {

OvMeasuredCurveMaker& maker()
{
    static OvMeasuredCurveMaker installed;
    return installed;
}

} // namespace

void setOvMeasuredCurveMaker(const OvMeasuredCurveMaker& curveMaker) { maker() = curveMaker; }

boost::shared_ptr<CurveModel> makeOvMeasuredCurve(const boost::shared_ptr<TCgats>& data, int channel, int metric,
                                                  int ink)
{
    return maker() && data ? maker()(data, channel, metric, ink) : boost::shared_ptr<CurveModel>();
}
