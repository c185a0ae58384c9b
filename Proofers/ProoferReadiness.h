// Whether a proofer can refine inks or be checked and recalibrated, as a
// code its callers turn into their own messages. The codes keep their
// values: refine inks 3 not ready or no output profile, 6 plain ICC
// profile, 4 no ink set, 5 paper linearisation differs from the profile's,
// 7 ready; recalibration 3 no output profile, 2 old XYZ profile, 1 device
// disabled, 0 device locked, 8 its recalibration cannot be loaded, 7 ready.
#pragma once

#include <boost/shared_ptr.hpp>

class ProoferModel;

int prooferRefineInksReadiness(const boost::shared_ptr<ProoferModel>& proofer);
int prooferRecalibrationReadiness(const boost::shared_ptr<ProoferModel>& proofer);
