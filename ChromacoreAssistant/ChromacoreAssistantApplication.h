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

    // The launchers of wizard types 2 and 3, on main's own settings object:
    // the file's recalibration tolerances go into the general preferences
    // and stay there (main writes them back into the file), then the file's
    // proofer is checked and the wizard or dialog run. 0 when it ended
    // accepted, -1 otherwise.
    static int runCheckAndRecalibrate(WizardInitializationSettings& settings, ProgressDialog& dialog);
    static int runInlineCheckAndRecalibrate(WizardInitializationSettings& settings, ProgressDialog& dialog);

private:
    WizardInitializationSettings m_settings;
};
