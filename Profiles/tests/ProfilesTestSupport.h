// A main window over a real colour-settings folder with the profiles
// module started, as the program starts it.
#pragma once

#include "Controller/Application.h"
#include "Controller/LibraryController.h"
#include "Controller/WindowController.h"
#include "Models/ColorObjectDatabaseModel.h"
#include "Models/ProfileModel.h"
#include "Models/ProfilesModel.h"
#include "Models/tests/ColourSettingsFixture.h"
#include "Preferences/ProofServerPreferences.h"
#include "Profiles/ModuleInitialisers.h"
#include "Profiles/ProfilesExplorerController.h"
#include "View/LibrarySectionLists.h"
#include "View/MainWindow.h"
#include "Widgets/tests/EventLoop.h"

#include <QSettings>
#include <gtest/gtest.h>

#include <fstream>
#include <string>

class ProfilesTest : public ModelsTest::ColourSettingsTest
{
protected:
    void SetUp() override
    {
        ColourSettingsTest::SetUp();
        ASSERT_TRUE(createColorObjectDatabaseModel(true));
        savedOption = ProofServerPreferences::instance()->option();
        ProofServerPreferences::instance()->setOption(ProofServerPreferences::None);
        ASSERT_TRUE(__ZQ_INITIALIZATION_FUNCTION_Chromaplan_Profiles__());
        QSettings().clear();
    }
    void TearDown() override
    {
        closeWindows();
        ProofServerPreferences::instance()->setOption(savedOption);
        releaseColorObjectDatabaseModel();
        ColourSettingsTest::TearDown();
    }
    ProfilesExplorerController* open()
    {
        window = Application::instance()->createWindow();
        auto* explorer =
            dynamic_cast<ProfilesExplorerController*>(window->libraryController()->sectionExplorer(ProfilesSection));
        if (explorer && explorer->listView()) {
            window->mainWindow()->show();
            explorer->showView(explorer->viewType());
        }
        return explorer;
    }
    static void closeWindows()
    {
        Application* app = Application::instance();
        for (unsigned index = 0; index < 64; ++index)
            if (WindowController* w = app->window(index))
                w->mainWindow()->close();
        waitUntil([app] { return app->windowCount() == 0; });
    }
    static ProfileModelPtr profile(const std::string& name)
    {
        return colorObjectDatabaseModel()->profiles()->findProfile(name);
    }
    // Sets a "key=value" line of the profile's sidecar in the settings
    // folder and lets the database read the profile again.
    ProfileModelPtr withSidecarLine(const std::string& name, const std::string& line)
    {
        const auto path = m_dir / "cms" / "profiles" / (name + ".ini");
        const std::string key = line.substr(0, line.find('=') + 1);
        std::ifstream in(path);
        std::string kept, text;
        while (std::getline(in, text))
            if (text.compare(0, key.size(), key) != 0)
                kept += text + "\n";
        in.close();
        std::ofstream(path) << kept << line << "\n";
        return colorObjectDatabaseModel()->profiles()->refreshProfile(name);
    }
    std::filesystem::path profileFile(const std::string& name, const char* extension) const
    {
        return m_dir / "cms" / "profiles" / (name + extension);
    }

    int savedOption = 0;
    WindowController* window = nullptr;
};
