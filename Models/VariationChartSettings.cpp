// Axis look-up of the variation chart settings.
#include "Models/VariationChartSettings.h"

InkVariationSettings& VariationChartSettings::axis(int n)
{
    return n == 2 ? Ink2Settings : n == 3 ? Ink3Settings : Ink1Settings;
}

const InkVariationSettings& VariationChartSettings::axis(int n) const
{
    return n == 2 ? Ink2Settings : n == 3 ? Ink3Settings : Ink1Settings;
}
