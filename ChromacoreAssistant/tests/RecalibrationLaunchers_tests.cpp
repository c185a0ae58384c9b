// The check-and-recalibrate launchers of a settings-file run on the started
// program: the file's tolerances go into the preferences first, the proofer
// is found whatever the case of its name, and a missing one is told.
#include "ChromacoreAssistant/tests/StartedProgramFixture.h"

#include "Controller/Application.h"
#include "Imported/HueToolsShared/WizardInitializationSettings.h"
#include "Models/ColorObjectDatabaseModel.h"
#include "Models/ProoferModel.h"
#include "Preferences/GeneralPreferences.h"
#include "View/ProgressDialog.h"
#include "View/TranslatedTexts.h"

#include <QString>
#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <vector>

namespace {

class RecalibrationLaunchersTest : public StartedProgramTest
{
protected:
    void SetUp() override
    {
        StartedProgramTest::SetUp();
        Application::setAlertPresenter([this](Application::AlertIcon, const QString& title, const QString& text) {
            alerts.push_back(title + "|" + text);
        });
    }
    void TearDown() override
    {
        Application::setAlertPresenter(Application::AlertPresenter());
        StartedProgramTest::TearDown();
    }
    // A settings file of the type naming the proofer, with tolerances no
    // preference holds.
    WizardInitializationSettings settingsFor(int type, const std::string& proofer)
    {
        const std::string path = dir.path().toStdString() + "/recalibration.ini";
        std::ofstream(path) << "[Wizard]\nType=" << type << "\nLogPath=" << dir.path().toStdString()
                            << "\n[Paths]\nColorSettings=" << folders.cms << "\nCurves=" << folders.dgc
                            << "\nProofServer=" << server.name() << "\n[Recalibration]\nProoferName=" << proofer
                            << "\nDifferenceFunction=3\nAverage=true,1.75\nMaximum=false,4.5\nSubstrate=true,1.25\n"
                               "Primaries=true,2.5\nGrey=false,2.25\nRelinDeltaH=1.5\nRelinDeltaE=2.5\nMaxCycles=7\n";
        WizardInitializationSettings settings(path);
        EXPECT_TRUE(settings.loadFromFile());
        return settings;
    }
    std::string firstProoferName() const
    {
        const auto proofers = colorObjectDatabaseModel()->proofers();
        return proofers && proofers->numProofers() > 0 ? proofers->proofer(0)->prooferName() : std::string();
    }

    std::vector<QString> alerts;
};

TEST_F(RecalibrationLaunchersTest, AProoferTheServerDoesNotHaveIsToldAfterTheFilesTolerancesWentIntoThePreferences)
{
    for (int type : {2, 3}) {
        SCOPED_TRACE(type);
        GeneralPreferences::instance()->setCheckAndRecalibrateTolerances(CAndRTolerances());
        const int cyclesBefore = GeneralPreferences::instance()->checkAndRecalibrateTolerances().maxNrInlineCycli;
        alerts.clear();
        WizardInitializationSettings settings = settingsFor(type, "No Such Proofer");
        ProgressDialog progress(nullptr, QString(), QString(), nullptr);
        const int result = type == 2 ? app()->runCheckAndRecalibrate(settings, progress)
                                     : app()->runInlineCheckAndRecalibrate(settings, progress);
        EXPECT_EQ(result, -1);
        ASSERT_EQ(alerts.size(), 1u);
        EXPECT_TRUE(alerts[0].startsWith(translateToQString("INITIALIZATION ERROR") + "|"
                                         + translateToQString("PROOFER NOT FOUND")))
            << alerts[0].toStdString();
        const CAndRTolerances t = GeneralPreferences::instance()->checkAndRecalibrateTolerances();
        EXPECT_EQ(t.differenceFunction, 3);
        EXPECT_TRUE(t.useAverageDE);
        EXPECT_EQ(t.averageDE, 1.75);
        EXPECT_FALSE(t.useMaximumDE);
        EXPECT_EQ(t.maximumDE, 4.5);
        EXPECT_EQ(t.substrateDE, 1.25);
        EXPECT_EQ(t.primariesDE, 2.5);
        EXPECT_FALSE(t.useGreyDE);
        EXPECT_EQ(t.greyDE, 2.25);
        EXPECT_EQ(t.relinearizationDeltaH, 1.5);
        EXPECT_EQ(t.relinearizationDeltaE, 2.5);
        // Only the inline run takes the file's cycle limit.
        EXPECT_EQ(t.maxNrInlineCycli, type == 3 ? 7 : cyclesBefore);
    }
}

TEST_F(RecalibrationLaunchersTest, AProoferNamedInOtherCapitalsIsFound)
{
    const std::string name = firstProoferName();
    ASSERT_FALSE(name.empty());
    std::string shouted = QString::fromStdString(name).toUpper().toStdString();
    ASSERT_NE(shouted, name);
    WizardInitializationSettings settings = settingsFor(3, shouted);
    ProgressDialog progress(nullptr, QString(), QString(), nullptr);
    EXPECT_EQ(app()->runInlineCheckAndRecalibrate(settings, progress), -1);
    // The demo's proofer has no output profile yet: it is refused under its
    // own name, not as one the server does not have.
    ASSERT_EQ(alerts.size(), 1u);
    EXPECT_TRUE(alerts[0].startsWith(
        translateToQString("INITIALIZATION ERROR") + "|"
        + translateToQString("ERROR: UNABLE TO CHECK AND RECALIBRATE DEVICE %1").arg(QString::fromStdString(name))))
        << alerts[0].toStdString();
}

} // namespace
