// The desktop program's application object: keeps a copy of the wizard
// settings and runs the assistant's own start-up sequence.
#pragma once

#include "Controller/Application.h"
#include "Imported/HueToolsShared/WizardInitializationSettings.h"

class ChromacoreAssistantApplication : public Application
{
    Q_OBJECT
public:
    ChromacoreAssistantApplication(int& argc, char** argv, bool* alreadyRunning,
                                   const WizardInitializationSettings& settings);
    ~ChromacoreAssistantApplication() override;

    int initialize(Progress* progress) override;
    const WizardInitializationSettings& settings() const { return m_settings; }

private:
    WizardInitializationSettings m_settings;
};

// The curve library's log function: type 0 is information, 1 to 3 errors.
void curveLibraryLogCallback(int type, const char* text);
