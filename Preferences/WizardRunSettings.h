// The values one run of a wizard works with. A run the program opens itself
// starts from the user's preferences; a run that a wizard-initialisation
// settings file starts takes the file's values instead. The wizards read
// them here, never back from the preferences, so that a run's values never
// become the user's when the preferences are saved during the run.
#pragma once

#include "Preferences/CAndRTolerances.h"

#include <string>

struct WizardRunSettings
{
    // The check-and-recalibrate tolerances (its formula also the refine-inks
    // wizard's for out-of-gamut colours).
    CAndRTolerances tolerances;
    // The refine-inks wizard's limits.
    double riOutOfGamutDeltaE = 0.0;
    double riOnTargetDeltaE = 0.0;
    // The ink book whose inks the refine-inks wizard takes for same-named
    // inks of a user's own book.
    std::string preferredInkBook;
    // The colour settings' colour-difference formula, with which the
    // refine-inks wizard compares its measurements and shows its results.
    int differenceFunction = 0;

    // The user's current preferences.
    static WizardRunSettings fromPreferences();
};
