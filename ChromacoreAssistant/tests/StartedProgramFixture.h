// A test of the started program: the simulated proof server, the demo
// colour settings, the settings file naming both, the program initialised
// with every module; every main window a test opened is closed again and
// the program shut down.
#pragma once

#include "ChromacoreAssistant/ChromacoreAssistantApplication.h"
#include "ChromacoreAssistant/ModuleInitialisers.h"
#include "ChromacoreAssistant/tests/AssistantTestSupport.h"

#include "AppServices/LoggingFolder.h"
#include "AppServices/Progress.h"
#include "Controller/Application.h"
#include "Controller/VynConnectControl.h"
#include "Controller/WindowController.h"
#include "Controller/tests/MainWindowsTestSupport.h"
#include "Controller/tests/ProofingTestSupport.h"
#include "Preferences/SpectroPreferences.h"

#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <fstream>
#include <string>

class StartedProgramTest : public ProofingTest::LoggedTest
{
protected:
    void SetUp() override
    {
        LoggedTest::SetUp();
        setLoggingFolder(dir.path().toStdString());
        const std::string path = dir.path().toStdString() + "/wizard.ini";
        std::ofstream(path) << "[Wizard]\nType=1\nLogPath=" << dir.path().toStdString()
                            << "\n[Paths]\nColorSettings=" << folders.cms << "\nCurves=" << folders.dgc
                            << "\nProofServer=" << server.name() << "\n";
        WizardInitializationSettings settings(path);
        ASSERT_TRUE(settings.loadFromFile());
        app()->setSettings(settings);
        SpectroPreferences::instance()->setUseDummySpectro(true);
        Progress progress;
        ASSERT_EQ(app()->initialize(&progress), 0);
        ASSERT_TRUE(VynConnectControl::isInitialized());
        ASSERT_TRUE(__ZQ_INITIALIZATION_FUNCTION_Chromaplan_ChromacoreAssistant__());
    }
    void TearDown() override
    {
        closeAllMainWindows();
        shutDownStartedAssistant();
        LoggedTest::TearDown();
    }
    static ChromacoreAssistantApplication* app()
    {
        return static_cast<ChromacoreAssistantApplication*>(Application::instance());
    }

    QTemporaryDir dir;
    ProofingTest::ColourSettingsFolders folders;
    ProofingTest::ProofServerPeer server;
    WindowController* window = nullptr;
};
