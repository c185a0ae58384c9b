// The fixture of the explorer tests: a colour-settings folder with its
// database, the module registered as at start-up, no proof server, empty
// settings; every main window a test opened is closed again.
#pragma once

#include "Controller/Application.h"
#include "Controller/WindowController.h"
#include "Models/ColorObjectDatabaseModel.h"
#include "Models/tests/ColourSettingsFixture.h"
#include "Preferences/ProofServerPreferences.h"
#include "View/MainWindow.h"
#include "Widgets/tests/EventLoop.h"

#include <QSettings>

#include <gtest/gtest.h>

extern "C" bool __ZQ_INITIALIZATION_FUNCTION_Chromaplan_InkBooks__();

class ExplorerWindowTest : public ModelsTest::ColourSettingsTest
{
protected:
    void SetUp() override
    {
        ColourSettingsTest::SetUp();
        prepareLibrary();
        ASSERT_TRUE(createColorObjectDatabaseModel(true));
        savedOption = ProofServerPreferences::instance()->option();
        ProofServerPreferences::instance()->setOption(ProofServerPreferences::None);
        ASSERT_TRUE(__ZQ_INITIALIZATION_FUNCTION_Chromaplan_InkBooks__());
        QSettings().clear();
    }
    void TearDown() override
    {
        Application* app = Application::instance();
        for (unsigned index = 0; index < 64; ++index)
            if (WindowController* w = app->window(index))
                w->mainWindow()->close();
        waitUntil([app] { return app->windowCount() == 0; });
        cleanUp();
        ProofServerPreferences::instance()->setOption(savedOption);
        releaseColorObjectDatabaseModel();
        ColourSettingsTest::TearDown();
    }
    // Before the database is read, and after the windows are closed.
    virtual void prepareLibrary() {}
    virtual void cleanUp() {}

    int savedOption = 0;
    WindowController* window = nullptr;
};
