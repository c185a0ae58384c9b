#include "Preferences/TaskaraPreferences.h"

#include <QCoreApplication>
#include <QSettings>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

class TaskaraPreferencesTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(dir.isValid());
        QCoreApplication::setOrganizationName("Vantrel");
        QCoreApplication::setApplicationName("Chromaplan");
        QSettings::setDefaultFormat(QSettings::IniFormat);
        QSettings::setPath(QSettings::IniFormat, QSettings::UserScope, dir.path());
    }
    QTemporaryDir dir;
};

} // namespace

TEST_F(TaskaraPreferencesTest, KeepsServerAndUserUnderTheirKeysAndNeverStoresThePassword)
{
    TaskaraPreferences p;
    p.setServer("wf.local");
    p.setUserName("anna");
    p.setPassword("s3cret");
    p.save();
    QSettings s;
    EXPECT_EQ(s.value("TkServer").toString(), QString("wf.local"));
    EXPECT_EQ(s.value("TkUserName").toString(), QString("anna"));
    EXPECT_FALSE(s.contains("TkPassword"));
    s.sync();
    QFile file(s.fileName());
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_FALSE(file.readAll().contains("s3cret"));

    TaskaraPreferences loaded;
    loaded.load();
    EXPECT_EQ(loaded.server(), "wf.local");
    EXPECT_EQ(loaded.userName(), "anna");
    EXPECT_EQ(loaded.password(), "");
}

TEST_F(TaskaraPreferencesTest, EmptyAndCompleteLookAtAllThreeFields)
{
    struct Case
    {
        const char* server;
        const char* user;
        const char* password;
        bool empty;
        bool complete;
    };
    // clang-format off
    const Case cases[] = {
        {"", "", "", true, false},       {"wf", "", "", false, false},
        {"wf", "anna", "", false, false}, {"wf", "anna", "x", false, true},
    };
    // clang-format on
    for (const Case& c : cases) {
        TaskaraPreferences p;
        p.setServer(c.server);
        p.setUserName(c.user);
        p.setPassword(c.password);
        EXPECT_EQ(p.isEmpty(), c.empty) << c.server << c.user << c.password;
        EXPECT_EQ(p.isComplete(), c.complete) << c.server << c.user << c.password;
    }
    TaskaraPreferences a, b;
    a.setPassword("x");
    EXPECT_FALSE(a == b);
    b.setPassword("x");
    EXPECT_TRUE(a == b);
}
