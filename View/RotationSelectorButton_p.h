// The four-choice rotation selector of the print and proof settings: the
// checked index (0-3) is the rotation value. Private to the toolkit.
#pragma once

#include "Widgets/PseudoSegmentedButton.h"

class DevicePreferencesModel;
class DigitalPressCalibrationModel;
class PrintingPreferences;

class RotationSelectorButton : public PseudoSegmentedButton
{
public:
    // For a proofer: centred, checked at the preferences' rotation.
    RotationSelectorButton(QWidget* parent, const DevicePreferencesModel& preferences);
    // For a digital press: left-aligned, checked at the given preferences'
    // rotation when they are set, else at the calibration's own; at 0 when
    // the press cannot rotate.
    RotationSelectorButton(QWidget* parent, const DigitalPressCalibrationModel& calibration,
                           const PrintingPreferences& preferences);
    ~RotationSelectorButton() override;

    // The rotation to store: the checked choice, 0 (none) when no choice is
    // checked because the given rotation was out of range.
    int rotationToStore() const;

private:
    void addChoices(const char* const (&icons)[4], int checked);
};
