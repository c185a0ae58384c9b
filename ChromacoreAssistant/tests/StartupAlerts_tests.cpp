#include "ChromacoreAssistant/ChromacoreAssistantMain.h"
#include "AppServices/Resources.h"
#include "AppServices/tests/WriteFailures.h"
#include "Controller/Application.h"
#include "Imported/HueToolsShared/WizardInitializationSettings.h"
#include "Preferences/WizardRunSettings.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <QCoreApplication>
#include <QDialog>
#include <QTranslator>
#include <QWidget>
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include <sys/resource.h>

namespace {

struct Shown
{
    QString title;
    QString text;
    bool progressVisible;
};

// Catches what the alerts would show, with whether the progress dialog
// still stood behind them.
class StartupAlerts : public ::testing::Test
{
protected:
    void SetUp() override
    {
        Application::setAlertPresenter([this](Application::AlertIcon, const QString& title, const QString& text) {
            shown.push_back({title, text, progress.isVisible()});
        });
    }
    void TearDown() override { Application::setAlertPresenter(Application::AlertPresenter()); }

    QWidget progress;
    std::vector<Shown> shown;
};

TEST(StartupAlertScreen, IsThereWhereAPlatformDrawsOrADisplayIsNamed)
{
    // clang-format off
    const struct { const char* platform; const char* display; const char* wayland; bool screen; } cases[] = {
        {nullptr,     ":15",     nullptr,     true},
        {nullptr,     nullptr,   "wayland-0", true},
        {"",          ":0",      nullptr,     true},
        {nullptr,     nullptr,   nullptr,     false},
        {nullptr,     "",        "",          false},
        {"offscreen", ":15",     nullptr,     false},
        {"minimal",   ":15",     nullptr,     false},
        {"xcb",       nullptr,   nullptr,     true},
    };
    // clang-format on
    for (const auto& c : cases)
        EXPECT_EQ(startupAlertsHaveAScreen(c.platform, c.display, c.wayland), c.screen)
            << (c.platform ? c.platform : "-") << " " << (c.display ? c.display : "-");
}

// A settings file that cannot be read: the user who has a screen reads the
// terminal's line in a box titled as every start-up error.
TEST_F(StartupAlerts, AFailureBeforeTheApplicationShowsItsLineInABox)
{
    char name[] = "ChromacoreAssistant";
    char* argv[] = {name, nullptr};
    const std::string text = "the settings file /tmp/x.ini names no log folder (LogPath in [Wizard]) or cannot be "
                             "read; nothing was done.";
    testing::internal::CaptureStderr();
    reportEarlyStartupFailure(1, argv, text, false);
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "ChromacoreAssistant: " + text + "\n");
    EXPECT_TRUE(shown.empty()) << "no box without a screen";
    testing::internal::CaptureStderr();
    reportEarlyStartupFailure(1, argv, text, true);
    EXPECT_EQ(testing::internal::GetCapturedStderr().rfind("ChromacoreAssistant: " + text + "\n", 0), 0u);
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_EQ(shown[0].title, QStringLiteral("Start-up error"));
    // A sentence of its own in the box.
    EXPECT_EQ(shown[0].text, QStringLiteral("The settings file /tmp/x.ini names no log folder (LogPath in [Wizard]) or "
                                            "cannot be read; nothing was done."));
}

// The run is over when its result cannot be written back: the box says
// that, with the file and the reason, not that the start-up failed; the
// file keeps what it held.
TEST_F(StartupAlerts, AResultNotWrittenBackIsToldAsSuchWithTheFileAndTheReason)
{
    QTemporaryDir folder;
    const QString path = folder.filePath("wizard.ini");
    {
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write("[Wizard]\nType=2\n");
    }
    WizardInitializationSettings settings(path.toStdString());
    WizardRunSettings run;
    run.tolerances.maxNrInlineCycli = 7;
    int error = 0;
    bool written = true;
    {
        const ReadOnlyFolder readOnly(folder.path().toStdString());
        error = readOnly.errorNumber;
        if (error == 0)
            GTEST_SKIP() << "no folder can be made read-only here";
        written = writeBackRunSettings(settings, run, 2);
    }
    EXPECT_FALSE(written);
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_EQ(shown[0].title, QStringLiteral("Result not written back"));
    EXPECT_EQ(shown[0].text, "The settings file " + path + " could not be written back ("
                                 + QString::fromLocal8Bit(std::strerror(error))
                                 + "). It still holds what it held before this run, not the result of the run.");
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_EQ(file.readAll(), QByteArray("[Wizard]\nType=2\n"));

    // With a folder that takes the file, it is written and nothing is told.
    shown.clear();
    EXPECT_TRUE(writeBackRunSettings(settings, run, 2));
    EXPECT_TRUE(shown.empty());
}

// An unknown wizard type: no empty progress window behind the alert, and
// the alert says which key takes which values.
TEST_F(StartupAlerts, AnUnknownWizardIsRefusedWithoutTheProgressDialog)
{
    progress.show();
    EXPECT_EQ(refuseUnknownWizard(progress), -1);
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_FALSE(shown[0].progressVisible);
    EXPECT_EQ(shown[0].title, QStringLiteral("Start-up error"));
    EXPECT_EQ(shown[0].text, QStringLiteral("The settings file asks for a wizard that does not exist: Type in [Wizard] "
                                            "must be 1 (refine inks), 2 (check and recalibrate) or 3 (inline check "
                                            "and recalibrate)."));
}

// The Qt texts the program asks Qt to translate read as English in the
// translations the program ships, for an English locale and for one without
// a file of its own ("C", as the tests and a bare shell run it).
TEST(QtTranslations, TheProgramsEnglishTitlesAWarningWithACapital)
{
    const std::string folder = resourcePath("translations");
    ASSERT_FALSE(folder.empty());
    for (const char* locale : {"C", "en_US", "en_GB", "en", "de_DE"}) {
        QTranslator translator;
        ASSERT_TRUE(loadQtTranslations(translator, folder, QString::fromLatin1(locale))) << locale;
        EXPECT_EQ(translator.translate("QDialog", "warning"), QStringLiteral("Warning")) << locale;
        QCoreApplication::installTranslator(&translator);
        EXPECT_EQ(QDialog::tr("warning"), QStringLiteral("Warning")) << locale;
        QCoreApplication::removeTranslator(&translator);
    }
    QTranslator none;
    EXPECT_FALSE(loadQtTranslations(none, folder + "/missing", "en_US"));
}

} // namespace

namespace {

TEST(OpenFileLimit, TheSoftLimitRisesToTheHardLimitAndNoFurther)
{
    rlimit before{};
    ASSERT_EQ(getrlimit(RLIMIT_NOFILE, &before), 0);
    if (before.rlim_max < 2)
        GTEST_SKIP() << "no room below the hard limit to lower the soft one";
    rlimit lowered = before;
    lowered.rlim_cur = before.rlim_max / 2;
    ASSERT_EQ(setrlimit(RLIMIT_NOFILE, &lowered), 0);

    raiseOpenFileLimit();
    rlimit after{};
    ASSERT_EQ(getrlimit(RLIMIT_NOFILE, &after), 0);
    EXPECT_EQ(after.rlim_cur, before.rlim_max);
    EXPECT_EQ(after.rlim_max, before.rlim_max);

    raiseOpenFileLimit();
    ASSERT_EQ(getrlimit(RLIMIT_NOFILE, &after), 0);
    EXPECT_EQ(after.rlim_cur, before.rlim_max);
    setrlimit(RLIMIT_NOFILE, &before);
}

} // namespace
