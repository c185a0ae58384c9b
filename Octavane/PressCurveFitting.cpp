// Fits press curves of the press-curve library to dot-gain tables.
#include "Octavane/PressCurveFitting.h"

#include "AppServices/ProcessHandles.h"
#include "Imported/TandemaCalcShared/PressCurves.h"
#include "Imported/ToneCurveShared/ToneCurve.h"

using namespace TandemaCalculator;

// Turns tone tables into press-curve parameters. tandemaParametersOfCurve reads a dot-gain curve
// at 101 whole percents, scales it to 0..1 and hands it to fitTandemaCurve, which lets the library
// look for the closest curve and copies out its family, midpoint and range. A failed fit travels
// back as a result with invalid set, which the table reader turns into false.
TandemaCurveParameters fitTandemaCurve(const std::vector<double>& inputs, const std::vector<double>& outputs,
                                       bool advanced)
{
    TandemaCurveParameters failed;
    failed.invalid = true;
    if (inputs.size() != outputs.size())
        return failed;
    CErrorHandler handler(0);
    TDCALC_CTandemaCurve curve(&handler);
    std::vector<CCurvePoint> points;
    points.reserve(inputs.size());
    // Each point takes the output first and the input second: input 0.5 with output 0.7 becomes
    // (0.7, 0.5).
    for (size_t i = 0; i < inputs.size(); ++i)
        points.emplace_back(outputs[i], inputs[i], 0.0);
    int mode = 2;
    if (advanced) {
        curve.SetTDAdvancedParameters(0.0, 10, 1.0, 90);
        mode = 12;
    }
    double residual = 0.0;
    if (curve.FitTandemaCurveToPoints(points, mode, residual) != 0)
        return failed;
    TandemaCurveParameters result;
    result.family = curve.GetTDFamily();
    result.midpoint = curve.GetTDMidpoint();
    result.minimum = curve.GetTDMinimum();
    result.maximum = curve.GetTDMaximum();
    // Without the advanced values the plain parameters still count; only the flag stays down.
    if (advanced
        && curve.GetTDAdvancedParameters(result.advanced1, result.advanced2, result.advanced3, result.advanced4))
        result.hasAdvancedParameters = true;
    return result;
}

bool tandemaParametersOfCurve(CCurveResource* curve, TandemaCurveParameters* out, bool advanced)
{
    std::vector<double> inputs(101), outputs(101);
    for (int i = 0; i <= 100; ++i)
        inputs[i] = i;
    if (!out || CCurveDGCGetDotGainTableAdvanced(curveLibraryHandle(), curve, 101, inputs.data(), outputs.data()) != 0)
        return false;
    // The table is in percent, the fit works on fractions: 50 becomes 0.5.
    for (int i = 0; i <= 100; ++i) {
        inputs[i] /= 100.0;
        outputs[i] /= 100.0;
    }
    const TandemaCurveParameters fitted = fitTandemaCurve(inputs, outputs, advanced);
    if (fitted.invalid)
        return false;
    *out = fitted;
    return true;
}
