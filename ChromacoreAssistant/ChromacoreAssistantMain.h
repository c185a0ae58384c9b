// The program's start-up and shutdown, called by main().
#pragma once

#include <string>

class QString;
class QTranslator;
class QWidget;
class WizardInitializationSettings;
struct WizardRunSettings;

// Returns the process exit code: 0 done (also when another instance runs or
// the wizard type is above 3), -1 failure or cancellation.
//
// Arguments: the wizard-initialisation settings file, then optionally
// kMainWindowOption: instead of the wizard, a main window on the colour
// library opens, and the program ends when the last one is closed.
int chromacoreAssistantMain(int argc, char** argv);

// Raises the soft limit of open files to the hard limit: every open profile
// keeps a descriptor.
void raiseOpenFileLimit();

constexpr const char* kMainWindowOption = "--main-window";
// Whether an argument after the settings file asks for the main window.
bool mainWindowRequested(int argc, char** argv);

// Hands the program's text lookup to the widget toolkit, whose widgets turn
// their keys into display texts through it.
void installToolkitTranslator();

// Loads into the translator the program's Qt translations of a locale
// ("qt_" and the locale's name) from the folder; false when it has none.
bool loadQtTranslations(QTranslator& translator, const std::string& folder, const QString& localeName);

// Whether a start-up alert can be shown in a window: a platform that draws
// (not "offscreen" or "minimal"), or without a platform named, a display.
bool startupAlertsHaveAScreen(const char* platform, const char* display, const char* waylandDisplay);
// A start-up failure found before the application object exists: the text
// as one line on standard error and, with a screen, in a message box as
// the other start-up errors show theirs.
void reportEarlyStartupFailure(int argc, char** argv, const std::string& text, bool screen);
// The settings file asks for no wizard there is: the progress dialog goes
// before the alert says which values the file may give. Returns -1.
int refuseUnknownWizard(QWidget& progressDialog);

// Pushes the settings file's monitor profile, difference function,
// measurement mode and (unless the wizard type is 3) instrument into the
// preferences; returns the instrument type the file names, 0 for none.
int pushSettingsIntoPreferences(const WizardInitializationSettings& settings, int wizardType);

// At the end of a run the file gets the tolerances the run ended with: those
// it was read with unless the user changed them in the wizard. The calling
// program takes the file as the run's result, so a file that cannot be
// written is told, with the file and the reason, in an alert titled "RESULT
// NOT WRITTEN BACK"; false then.
bool writeBackRunSettings(WizardInitializationSettings& settings, const WizardRunSettings& run, int wizardType);
