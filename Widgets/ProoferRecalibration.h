// What the tolerances dialog needs of a running recalibration of a proofer:
// its current check-and-recalibrate tolerances, and handing it new ones.
// The recalibration session itself derives from this.
#pragma once

#include "Preferences/GeneralPreferences.h"

using CheckAndRecalibrateTolerances = CAndRTolerances;

class ProoferRecalibration
{
public:
    virtual ~ProoferRecalibration();
    virtual CheckAndRecalibrateTolerances tolerances() const = 0;
    // True when the session took the record.
    virtual bool setTolerances(const CheckAndRecalibrateTolerances& tolerances) = 0;
};
