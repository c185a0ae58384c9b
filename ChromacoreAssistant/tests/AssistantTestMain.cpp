// Test main of the program folder: the program's own application object,
// offscreen, with a private settings store and the program's resources.
#include "AppServices/Resources.h"
#include "ChromacoreAssistant/ChromacoreAssistantApplication.h"

#include <QSettings>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <cstdlib>

int main(int argc, char** argv)
{
    ::setenv("QT_QPA_PLATFORM", "offscreen", 0);
    ::setenv("LC_ALL", "en_GB.UTF-8", 1);
    QTemporaryDir settingsDir;
    QCoreApplication::setOrganizationName("Vantrel");
    QCoreApplication::setApplicationName("Chromaplan");
    QSettings::setDefaultFormat(QSettings::IniFormat);
    QSettings::setPath(QSettings::IniFormat, QSettings::UserScope, settingsDir.path());
    bool alreadyRunning = false;
    WizardInitializationSettings settings;
    ChromacoreAssistantApplication app(argc, argv, &alreadyRunning, settings);
    registerResourcesPackage();
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
