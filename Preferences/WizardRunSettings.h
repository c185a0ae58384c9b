// The values one refine-inks run works with. A run the program opens itself
// starts from the user's preferences; a run that a wizard-initialisation
// settings file starts takes the file's values instead. The wizard reads
// them here, never back from the preferences, so that the run's limits never
// become the user's when the preferences are saved during the run. (The
// check-and-recalibrate runs of a settings file put the file's tolerances
// into the general preferences, where they stay; the block here carries
// what the start-up writes back into the file.)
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
