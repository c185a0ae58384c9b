// Clamping and change notification of the range value model.
#include "Widgets/RangeValueModel.h"

RangeValueModel::RangeValueModel(double minimum, double maximum, double value)
    : minimum_(minimum), maximum_(maximum), value_(value)
{}

void RangeValueModel::setValue(double x)
{
    if (x < minimum_)
        x = minimum_;
    if (x > maximum_)
        x = maximum_;
    if (x == value_)
        return;
    value_ = x;
    valueChanged(x);
}

void RangeValueModel::setMinimum(double x)
{
    if (x == minimum_)
        return;
    minimum_ = x;
    rangeChanged(minimum_, maximum_);
}

void RangeValueModel::setMaximum(double x)
{
    if (x == maximum_)
        return;
    maximum_ = x;
    rangeChanged(minimum_, maximum_);
}

void RangeValueModel::setRange(double min, double max)
{
    if (min > max)
        max = min;
    if (min == minimum_ && max == maximum_)
        return;
    minimum_ = min;
    maximum_ = max;
    rangeChanged(min, max);
}
