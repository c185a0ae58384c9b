// An observable number kept inside a range, shared by a zoom slider and the
// view it zooms without either knowing the other.
#pragma once

#include "AppServices/Signals.h"

class RangeValueModel
{
public:
    boost::signals2::signal<void(double value)> valueChanged;
    boost::signals2::signal<void(double minimum, double maximum)> rangeChanged;

    // Stored as given; the first setValue clamps.
    RangeValueModel(double minimum, double maximum, double value);

    void setValue(double x);
    double value() const { return value_; }
    double minimum() const { return minimum_; }
    double maximum() const { return maximum_; }
    // A new range leaves the value where it is until the next setValue.
    void setMinimum(double x);
    void setMaximum(double x);
    void setRange(double min, double max);

private:
    double minimum_;
    double maximum_;
    double value_;
};
