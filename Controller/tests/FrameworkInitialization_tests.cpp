// The framework's own start-up sequence on explicit colour-settings folders
// and the simulated proof server: what it starts, the fix-up run of every
// fifth start, and the failures it reports with 1 and 2.
#include "Controller/Application.h"

#include "ProofingTestSupport.h"

#include "AppServices/LoggingFolder.h"
#include "AppServices/ProcessHandles.h"
#include "AppServices/Progress.h"
#include "AppServices/TextLookup.h"
#include "Controller/ColorSettingsControl.h"
#include "Controller/TonalisControl.h"
#include "View/TranslatedTexts.h"
#include "Controller/VynConnectControl.h"
#include "Controller/WorkflowServerAccess.h"
#include "Imported/HueDeviceRegistryShared/DeviceRegistry.h"
#include "Imported/HueDfeLinkShared/DfeLink.h"
#include "Imported/HueDfeLinkShared/FrontEnd.h"
#include "Imported/HueMeasureUiShared/Meter.h"
#include "Imported/TandemaCalcShared/PressCurveCalculator.h"
#include "Models/ColorObjectDatabaseModel.h"
#include "Models/DigitalPressModel.h"
#include "Models/ColorObjectWithChildrenModel.h"
#include "Models/KeywordsDatabase.h"
#include "Models/ProoferModel.h"
#include "Models/RecentlyUsedRegistry.h"
#include "Preferences/ColorSettingsPreferences.h"
#include "Preferences/ProofServerPreferences.h"

#include <QSettings>
#include <boost/signals2/connection.hpp>

#include <filesystem>
#include <fstream>
#include <stdexcept>
#include <utility>

namespace {

using namespace ProofingTest;

QString tr(const char* key) { return translateToQString(key); }

class FrameworkInitialisationTest : public LoggedTest
{
protected:
    void SetUp() override
    {
        LoggedTest::SetUp();
        m_saved = *ColorSettingsPreferences::instance();
        auto prefs = ColorSettingsPreferences::instance();
        prefs->setSource(ColorSettingsControl::ExplicitFolders);
        prefs->setCmsFolderPath(folders.cms);
        prefs->setDgcFolderPath(folders.dgc);
        prefs->setMonitorProfile("demo-monitor");
        setLoggingFolder((folders.base / "logs").string());
        QSettings().remove("RunCount");
        // A fresh store means the local proof server; these runs use none
        // unless a test chooses one.
        ProofServerPreferences::instance()->setOption(ProofServerPreferences::None);
    }
    void TearDown() override
    {
        Application::shutdownServices();
        TDM_End(std::exchange(deviceManagerHandle(), nullptr));
        CMSDFE_End(std::exchange(frontEndConnectionHandle(), nullptr));
        Measure::finalize();
        setWorkflowServerAccess({});
        ProofServerPreferences::instance()->setOption(ProofServerPreferences::None);
        *ColorSettingsPreferences::instance() = m_saved;
        LoggingFolderSetting::reset();
        QSettings().remove("RunCount");
        QSettings().remove("Used");
        RecentlyUsedRegistry::instance().entries().clear();
        LoggedTest::TearDown();
    }
    int run(Progress& progress, std::vector<std::string>* texts = nullptr)
    {
        boost::signals2::scoped_connection c;
        if (texts)
            c = progress.connectTextSet([texts](const std::string& t) { texts->push_back(t); });
        return Application::instance()->Application::initialize(&progress);
    }
    // One recently used profile in the settings store.
    static void storeRecentlyUsedProfile(const char* itemText)
    {
        QSettings s;
        s.beginWriteArray("Used");
        s.setArrayIndex(0);
        s.setValue("Class", "Profile");
        s.setValue("Item", itemText);
        s.setValue("Date", "2026 5 9");
        s.endArray();
    }
    static bool contains(const std::vector<std::string>& texts, const char* key)
    {
        return std::find(texts.begin(), texts.end(), localize(key, "")) != texts.end();
    }

    ColourSettingsFolders folders;

private:
    ColorSettingsPreferences m_saved;
};

TEST_F(FrameworkInitialisationTest, StartsEveryServiceAndConnectsToTheProofServerInTheBackground)
{
    ProofServerPeer server;
    ProofServerPreferences::instance()->setOption(ProofServerPreferences::Remote);
    ProofServerPreferences::instance()->setRemoteServer(server.name());
    storeRecentlyUsedProfile("FOGRA#3#9");
    Progress progress;
    std::vector<std::string> texts;
    ASSERT_EQ(run(progress, &texts), 0) << alerts().join("\n").toStdString();
    EXPECT_DOUBLE_EQ(progress.value(), 100.0);
    EXPECT_TRUE(alerts().isEmpty()) << alerts().join("\n").toStdString();
    for (const char* key : {"INITIALIZING...", "INITIALIZING KEYWORDS...", "INITIALIZING CHROMACORE...",
                            "CONNECTING TO PROOF SERVER...", "LOADING FONTS...", "SYNCHRONIZING COLOR OBJECTS..."})
        EXPECT_TRUE(contains(texts, key)) << key;

    EXPECT_TRUE(KeywordsDatabase::isInitialized());
    EXPECT_TRUE(VynConnectControl::isInitialized());
    ASSERT_TRUE(colorObjectDatabaseModel());
    EXPECT_EQ(colorObjectDatabaseModel()->proofers()->numProofers(), 3);
    EXPECT_NE(deviceManagerHandle(), nullptr);
    EXPECT_NE(frontEndConnectionHandle(), nullptr);
    EXPECT_FALSE(colorObjectSynchronization());
    // The curves module's control on the curve folder, the recently used
    // objects of the settings store, and the press-curve calculator's root.
    ASSERT_NE(TonalisControl::instance(), nullptr);
    EXPECT_EQ(TonalisControl::instance()->curveFolder(), folders.dgc + "/");
    EXPECT_EQ(RecentlyUsedRegistry::instance().entries().count(
                  Keywords::ObjectKey(Keywords::ObjectKeyPath{"Profile"}, Keywords::ObjectKeyPath{"FOGRA39"})),
              1u);
    EXPECT_EQ(TandemaCalculator::pscalc_getCMSRoot(), folders.cms + "/");

    // A second run finds both device managers started.
    Progress again;
    EXPECT_EQ(run(again), 0);
    const auto errors = log->errors();
    EXPECT_EQ(std::count(errors.begin(), errors.end(), "TDM already initialized\n"), 2);

    Application::shutdownServices();
    EXPECT_FALSE(KeywordsDatabase::isInitialized());
    EXPECT_FALSE(VynConnectControl::isInitialized());
}

TEST_F(FrameworkInitialisationTest, ThePressFrontEndOfTheColourSettingsIsReadWithItsPresses)
{
    fs::create_directories(fs::path(folders.cms) / "dfe");
    std::ofstream(fs::path(folders.cms) / "dfe" / "frontend.ini")
        << "[press WS-1]\nname = Press One\nmodel = ws6000\ninklimitation = 1\ninkstations = C M Y K\n\n"
           "[configuration WS-1 1]\ninkset = 0\nsubstrate = Gloss\nscreening = HDI\ninktype = Std\n"
           "profile = None\ninklimit = None\n";
    Progress progress;
    ASSERT_EQ(run(progress), 0) << alerts().join("\n").toStdString();
    std::vector<std::string> presses;
    ASSERT_EQ(CMSDFE_GetListOfPresses(frontEndConnectionHandle(), &presses), 0);
    EXPECT_EQ(presses, std::vector<std::string>{"WS-1"});
    ASSERT_TRUE(colorObjectDatabaseModel());
    const auto model = colorObjectDatabaseModel()->digitalPresses();
    ASSERT_TRUE(model);
    model->loadChildren(false, nullptr, nullptr);
    ASSERT_EQ(model->numChildren(), 1);
    ASSERT_TRUE(model->press(0));
    EXPECT_EQ(model->press(0)->pressName(), "Press One");
    model->unloadChildren();
}

TEST_F(FrameworkInitialisationTest, ACurvesControlThatCannotBeMadeEndsWithFourWithoutAnAlert)
{
    TonalisControl::setInstallationLookup([]() -> std::string { throw std::runtime_error("no curve product"); });
    Progress progress;
    EXPECT_EQ(run(progress), 4);
    TonalisControl::setInstallationLookup({});
    EXPECT_TRUE(alerts().isEmpty()) << alerts().join("\n").toStdString();
    EXPECT_TRUE(log->hasError("no curve product\n"));
    EXPECT_NE(curveLibraryHandle(), nullptr); // the step before it ran
    EXPECT_FALSE(Measure::isInitialized());   // the step after it did not
}

TEST_F(FrameworkInitialisationTest, WithoutAProofServerOptionNothingConnects)
{
    Progress progress;
    std::vector<std::string> texts;
    ASSERT_EQ(run(progress, &texts), 0);
    EXPECT_FALSE(contains(texts, "CONNECTING TO PROOF SERVER..."));
    EXPECT_FALSE(VynConnectControl::initializationRequested() && VynConnectControl::isInitialized());
}

TEST_F(FrameworkInitialisationTest, EveryFifthRunChecksTheCatalogue)
{
    int fixups = 0;
    QObject::connect(Application::instance(), &Application::fixupHasStarted, [&] { ++fixups; });
    // clang-format off
    const std::pair<int, bool> cases[] = {{-1, false}, {3, false}, {4, true}, {9, true}, {10, false}};
    // clang-format on
    for (const auto& [runCount, fixup] : cases) {
        SCOPED_TRACE(runCount);
        if (runCount >= 0)
            QSettings().setValue("RunCount", runCount);
        fixups = 0;
        Progress progress;
        ASSERT_EQ(run(progress), 0);
        EXPECT_EQ(fixups, fixup ? 1 : 0);
        EXPECT_FALSE(colorObjectSynchronization()); // cleared by a successful run
        Application::shutdownServices();
    }
    // The program never writes the count.
    EXPECT_EQ(QSettings().value("RunCount").toInt(), 10);
}

TEST_F(FrameworkInitialisationTest, FoldersThatCannotBeUsedEndTheSequence)
{
    auto prefs = ColorSettingsPreferences::instance();
    prefs->setCmsFolderPath(folders.cms + "-missing");
    Progress progress;
    EXPECT_EQ(run(progress), 2);
    EXPECT_EQ(alerts().size(), 1);
    EXPECT_FALSE(KeywordsDatabase::isInitialized());

    // Colour settings from a workflow server that refuses the logon.
    prefs->setSource(ColorSettingsControl::WorkflowServer);
    WorkflowServerAccess refusing;
    refusing.login = [] { return 2; };
    setWorkflowServerAccess(refusing);
    Progress second;
    EXPECT_EQ(run(second), 1);
    EXPECT_EQ(alerts().last(), "2|" + tr("MESSAGE") + "|" + tr("COULD NOT LOGIN TO VANTREL SERVER."));
}

} // namespace
