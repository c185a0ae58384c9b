// Press-curve parameters fitted to dot-gain curves: the family, midpoint,
// range and optional advanced values of the press-curve library's curve
// that comes closest to measured (tint, tone value) points.
#pragma once

#include <vector>

struct CCurveResource;

struct TandemaCurveParameters
{
    char family = 'E';
    int midpoint = 50;
    double minimum = 0.0;
    double maximum = 1.0;
    bool hasAdvancedParameters = false;
    double advanced1 = 0.0;
    int advanced2 = 0;
    double advanced3 = 0.0;
    int advanced4 = 0;
    bool invalid = false;
};

// Inputs and outputs on the scale 0..1. The defaults with invalid set when
// the lists differ in length or the library cannot fit them.
TandemaCurveParameters fitTandemaCurve(const std::vector<double>& inputs, const std::vector<double>& outputs,
                                       bool advanced);
// The curve's table at 0..100 percent, fitted; false (out untouched) when the
// table cannot be read or not fitted.
bool tandemaParametersOfCurve(CCurveResource* curve, TandemaCurveParameters* out, bool advanced);
