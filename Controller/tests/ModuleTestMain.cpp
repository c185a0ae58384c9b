// Test main of the module folders whose tests open main windows: one
// application object, offscreen, with its settings store in a private
// temporary folder.
#include "Controller/Application.h"

#include <QSettings>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <cstdlib>

int main(int argc, char** argv)
{
    ::setenv("QT_QPA_PLATFORM", "offscreen", 0);
    QTemporaryDir settingsDir;
    QCoreApplication::setOrganizationName("Vantrel");
    QCoreApplication::setApplicationName("Chromaplan");
    QSettings::setDefaultFormat(QSettings::IniFormat);
    QSettings::setPath(QSettings::IniFormat, QSettings::UserScope, settingsDir.path());
    bool alreadyRunning = false;
    Application app(argc, argv, &alreadyRunning, 0);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
