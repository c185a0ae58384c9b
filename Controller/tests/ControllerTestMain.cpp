// Test main of the Controller folder: one application object per process,
// offscreen, with its settings store in a private temporary folder. Several
// test processes run at once, so the single-instance claim made here may
// fail; the tests that need it claim an identity of their own.
#include "TestApplication.h"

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
    TestApplication app(argc, argv, &alreadyRunning, 0);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
