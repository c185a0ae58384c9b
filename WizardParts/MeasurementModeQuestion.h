// The measurement conditions M0 to M3 of a proofer profile and of the
// instrument, and the question asked before a proofer is measured in a mode
// that its profile was not made for.
#pragma once

#include <boost/shared_ptr.hpp>

class ProfileModel;
class QWidget;

// 0 to 3 when the text starts with 'M' and a digit from 0 to 3 ("M1" and
// "M1 something" both give 1); -1 for anything else or no text.
int measurementConditionOfText(const char* text);
// The condition of the profile's measurement-condition text; -1 without a
// profile.
int measurementConditionOfProfile(const boost::shared_ptr<ProfileModel>& profile);

// True when either condition is unknown (-1) or both agree; otherwise asks
// whether to go on and answers true only for "YES" (closing the box is "NO").
bool confirmMeasurementModes(QWidget* parent, int profileCondition, int instrumentCondition);
