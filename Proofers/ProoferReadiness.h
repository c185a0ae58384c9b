// Whether a proofer can refine inks or be checked and recalibrated, as a
// code its callers turn into their own messages. The codes keep their
// values: refine inks 3 not ready or no output profile, 6 plain ICC
// profile, 4 no ink set, 5 paper linearisation differs from the profile's,
// 7 ready; recalibration 3 no output profile, 2 old XYZ profile, 1 device
// disabled, 0 device locked, 8 its recalibration cannot be loaded, 7 ready.
#pragma once

#include <boost/shared_ptr.hpp>

#include <string>

class ProoferModel;

int prooferRefineInksReadiness(const boost::shared_ptr<ProoferModel>& proofer);
// With reason, why for code 8, for the refusal to tell: "recalibration
// <name>: " and the colour library's reason it cannot be loaded (its file
// cannot be read, its profile cannot be opened, ...); empty for other codes.
int prooferRecalibrationReadiness(const boost::shared_ptr<ProoferModel>& proofer, std::string* reason = nullptr);
