// The desktop program's application object: keeps a copy of the wizard
// settings and runs the assistant's own start-up sequence.
#pragma once

#include "Controller/Application.h"
#include "Controller/StartupSteps.h"
#include "Imported/HueToolsShared/WizardInitializationSettings.h"

class ProgressDialog;

class ChromacoreAssistantApplication : public Application
{
    Q_OBJECT
public:
    ChromacoreAssistantApplication(int& argc, char** argv, bool* alreadyRunning,
                                   const WizardInitializationSettings& settings);
    ~ChromacoreAssistantApplication() override;

    int initialize(Progress* progress) override;
    const WizardInitializationSettings& settings() const { return m_settings; }
    // The settings the next start-up reads (the tests start it on several).
    void setSettings(const WizardInitializationSettings& settings) { m_settings = settings; }

    // The launchers of wizard types 2 and 3: the file's recalibration
    // tolerances go into the general preferences, the proofer the file names
    // is checked, and the check-and-recalibrate wizard or the inline dialog
    // runs in the program's event loop; the progress window closes once it
    // is shown. 0 when it ended accepted, -1 when it was cancelled or could
    // not start, or the event loop's own value when that is not 0.
    int runCheckAndRecalibrate(WizardInitializationSettings& settings, ProgressDialog& dialog);
    int runInlineCheckAndRecalibrate(WizardInitializationSettings& settings, ProgressDialog& dialog);

private:
    WizardInitializationSettings m_settings;
};
