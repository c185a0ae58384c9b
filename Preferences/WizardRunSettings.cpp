// A wizard run's values taken from the user's preferences.
#include "Preferences/WizardRunSettings.h"

#include "Preferences/ColorSettingsPreferences.h"
#include "Preferences/GeneralPreferences.h"

WizardRunSettings WizardRunSettings::fromPreferences()
{
    // The values are copied, so preferences changed later do not reach a run already started. A
    // member added to the struct needs its line here, or it keeps its default, such as a limit of
    // 0.0.
    const GeneralPreferences* general = GeneralPreferences::instance();
    WizardRunSettings run;
    run.tolerances = general->checkAndRecalibrateTolerances();
    run.riOutOfGamutDeltaE = general->riOutOfGamutDeltaE();
    run.riOnTargetDeltaE = general->riOnTargetDeltaE();
    run.preferredInkBook = general->preferredInkBook();
    run.differenceFunction = ColorSettingsPreferences::instance()->differenceFunction();
    return run;
}
