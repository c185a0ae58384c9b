// Every test of the settings groups gets its own empty INI store (and with
// it its own password key file beside it).
#pragma once

#include "Preferences/GeneralPreferences.h"

#include <QCoreApplication>
#include <QSettings>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <cstdlib>

class PreferencesTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(dir.isValid());
        ::unsetenv("CHROMAPLAN_PASSWORD_KEY_FILE");
        QCoreApplication::setOrganizationName("Vantrel");
        QCoreApplication::setApplicationName("Chromaplan");
        QSettings::setDefaultFormat(QSettings::IniFormat);
        QSettings::setPath(QSettings::IniFormat, QSettings::UserScope, dir.path());
        GeneralPreferences::setSystemFontListProvider({});
    }
    void TearDown() override { GeneralPreferences::setSystemFontListProvider({}); }
    QTemporaryDir dir;
};
