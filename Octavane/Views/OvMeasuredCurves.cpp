#include "Octavane/Views/OvMeasuredCurves.h"

#include "AppServices/LogStreams.h"
#include "AppServices/ProcessHandles.h"
#include "Imported/ToneCurveShared/ToneCurve.h"
#include "Models/CurveModel.h"
#include "Octavane/CurveNames.h"
#include "Octavane/ToneValues.h"

#include <string>
#include <vector>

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

boost::shared_ptr<CurveModel> makeMeasuredDgcCurve(const boost::shared_ptr<TCgats>& data, int channel, int metric,
                                                   int ink)
{
    return makeMeasuredDgcCurve(data, channel, metric, ink, boost::shared_ptr<CurveModel>());
}

boost::shared_ptr<CurveModel> makeMeasuredDgcCurve(const boost::shared_ptr<TCgats>& data, int channel, int metric,
                                                   int ink, const boost::shared_ptr<CurveModel>& reference)
{
    std::vector<double> inputs, outputs;
    if (metric == 0 || metric == 1) {
        densityToneValues(data, channel, &inputs, &outputs, ink);
    } else if (metric == 2 || metric == 3) {
        deltaEToneValues(data, channel, &inputs, &outputs);
    } else {
        logErrorStream() << "Unkown metric requested" << std::endl;
        return {};
    }
    const std::string name = makeUniqueCurveName("tmp_OVX_DGC_" + std::to_string(channel));
    CCurveResource* curve = CCurveDGCNew(curveLibraryHandle(), name.c_str());
    if (!curve)
        return {};
    // Without its aim the curve would be the measured behaviour itself.
    if (reference && !reference->isLinear()
        && CCurveDGCSetReference(curveLibraryHandle(), curve, reference->curveName().c_str()) != 0) {
        logErrorStream() << "Error in CCurveDGCSetReference() - no reference curve " << reference->curveName()
                         << std::endl;
        CCurveResourceClose(curveLibraryHandle(), curve);
        return {};
    }
    if (CCurveDGCAddMeasuredValues(curveLibraryHandle(), curve, int(inputs.size()), inputs.data(), outputs.data(), 0)
        != 0) {
        logErrorStream() << "Error in CCurveDGCAddMeasuredValues() - could not add measurements " << std::endl;
        CCurveResourceClose(curveLibraryHandle(), curve);
        return {};
    }
    // The model closes the curve when it goes; the curve is never saved.
    return makeCurveModel(curve, CurveModel::Ordinary);
}
