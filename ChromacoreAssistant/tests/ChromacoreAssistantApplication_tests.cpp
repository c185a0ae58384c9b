// The assistant's start-up sequence on the demo colour settings and the
// simulated proof server: every service started once, released at
// shutdown, and the failure of each step that the test can bring about.
#include "ChromacoreAssistant/ChromacoreAssistantApplication.h"
#include "ChromacoreAssistant/tests/AssistantTestSupport.h"

#include "AppServices/LoggingFolder.h"
#include "AppServices/OffGuiThread.h"
#include "AppServices/ProcessHandles.h"
#include "AppServices/Progress.h"
#include "AppServices/TextLookup.h"
#include "Controller/ColorSettingsControl.h"
#include "Controller/SpectroControl.h"
#include "View/TranslatedTexts.h"
#include "Controller/VynConnectControl.h"
#include "Controller/tests/ProofingTestSupport.h"
#include "Imported/HueDeviceRegistryShared/DeviceRegistry.h"
#include "Imported/HueDeviceRegistryUi_RecalShared/RecalSetup.h"
#include "Imported/HueMeasureUiShared/Meter.h"
#include "IncompleteWork/IncompleteWorkModel.h"
#include "Models/ColorObjectDatabaseModel.h"
#include "Models/ProoferModel.h"
#include "Models/RecentlyUsedRegistry.h"
#include "Models/VynConnectionModel.h"
#include "Preferences/SpectroPreferences.h"
#include "View/ProgressDialog.h"
#include "View/ProgressQObject.h"

#include "Imported/HueDfeLinkShared/FrontEnd.h"

#include <QSettings>
#include <QTemporaryDir>
#include <QTimer>
#include <gtest/gtest.h>

#include <boost/signals2/connection.hpp>

#include <filesystem>
#include <fstream>
#include <utility>

#include <csignal>
#include <sys/wait.h>

namespace {

using namespace ProofingTest;

QString tr(const char* key) { return translateToQString(key); }

class AssistantInitialisationTest : public LoggedTest
{
protected:
    void SetUp() override
    {
        LoggedTest::SetUp();
        setLoggingFolder(dir.path().toStdString());
    }
    void TearDown() override
    {
        shutDownStartedAssistant();
        LoggedTest::TearDown();
    }
    // The settings file the calling program would write.
    void useSettings(const std::string& cms, const std::string& dgc, const std::string& proofServer)
    {
        const std::string path = dir.path().toStdString() + "/wizard.ini";
        std::ofstream(path) << "[Wizard]\nType=1\nLogPath=" << dir.path().toStdString()
                            << "\n[Paths]\nColorSettings=" << cms << "\nCurves=" << dgc
                            << "\nProofServer=" << proofServer << "\n";
        WizardInitializationSettings settings(path);
        ASSERT_TRUE(settings.loadFromFile());
        app()->setSettings(settings);
    }
    static ChromacoreAssistantApplication* app()
    {
        return static_cast<ChromacoreAssistantApplication*>(Application::instance());
    }
    int run(Progress& progress) { return app()->initialize(&progress); }

    QTemporaryDir dir;
    ColourSettingsFolders folders;
};

TEST_F(AssistantInitialisationTest, ConnectsToTheProofServerAndLoadsTheDemoColourSettings)
{
    ProofServerPeer server;
    useSettings(folders.cms, folders.dgc, server.name());
    SpectroPreferences::instance()->setUseDummySpectro(true);
    std::filesystem::create_directories(std::filesystem::path(folders.cms) / "dfe");
    std::ofstream(std::filesystem::path(folders.cms) / "dfe" / "frontend.ini")
        << "[press WS-1]\nname = Press One\nmodel = ws6000\ninklimitation = 1\ninkstations = C M Y K\n";
    {
        QSettings store;
        store.beginWriteArray("Used");
        store.setArrayIndex(0);
        store.setValue("Class", "Strategy");
        store.setValue("Item", "Demo strategy #1");
        store.setValue("Date", "2026 5 9");
        store.endArray();
    }
    Progress progress;
    std::vector<std::string> texts;
    boost::signals2::scoped_connection c = progress.connectTextSet([&](const std::string& t) { texts.push_back(t); });
    ASSERT_EQ(run(progress), 0);
    EXPECT_DOUBLE_EQ(progress.value(), 100.0);
    EXPECT_TRUE(alerts().isEmpty()) << alerts().join("\n").toStdString();

    // The sequence's own texts, in order (the models add theirs between).
    const std::vector<std::string> steps = {
        "INITIALIZING...",  "INITIALIZING PROOF SERVER...",  "INITIALIZING CHROMACORE...", "INITIALIZING...",
        "LOADING FONTS...", "SYNCHRONIZING COLOR OBJECTS..."};
    auto at = texts.begin();
    for (const auto& step : steps) {
        at = std::find(at, texts.end(), tr(step.c_str()).toStdString());
        ASSERT_NE(at, texts.end()) << step;
        ++at;
    }

    // The proof server of the settings file, and its output devices as the
    // proofers of the colour-object models.
    ASSERT_TRUE(VynConnectControl::isInitialized());
    ASSERT_TRUE(VynConnectionModel::instance());
    EXPECT_EQ(VynConnectionModel::instance()->serverName(), server.name());
    const ColorObjectDatabaseModelPtr root = colorObjectDatabaseModel();
    ASSERT_TRUE(root);
    ASSERT_TRUE(root->proofers());
    EXPECT_EQ(root->proofers()->numProofers(), 3);
    EXPECT_TRUE(root->proofers()->findProofer("sim proofer 24"));
    // The press front end of the colour settings, for the main window.
    std::vector<std::string> presses;
    ASSERT_EQ(CMSDFE_GetListOfPresses(frontEndConnectionHandle(), &presses), 0);
    EXPECT_EQ(presses, std::vector<std::string>{"WS-1"});

    // The colour settings of the settings file, and the services on them.
    std::string cms;
    EXPECT_TRUE(ColorSettingsControl::instance()->colorSettingsFolder(cms));
    EXPECT_EQ(cms, folders.cms + "/");
    EXPECT_NE(curveLibraryHandle(), nullptr);
    EXPECT_NE(deviceManagerHandle(), nullptr);
    EXPECT_TRUE(Measure::isInitialized());
    EXPECT_EQ(TRECAL_ReportFolder(), dir.path().toStdString() + "/checkandrecalibrate");
    EXPECT_NE(SpectroControl::instance(), nullptr);
    EXPECT_NE(incompleteWorkModel(), nullptr);
    // The task records have their write folder, so the start reports no
    // missing one and a task can be stored.
    EXPECT_TRUE(std::filesystem::is_directory(folders.cms + "/w"));
    for (const auto& line : log->errors())
        EXPECT_EQ(line.find("cms w folder does not exist"), std::string::npos) << line;
    std::string recordFolder;
    EXPECT_NO_THROW(
        incompleteWorkModel()->newRecordFolderForType(IncompleteWorkRecord::RefineInksRecord, recordFolder));
    // The recently used objects of the settings store.
    const auto& used = RecentlyUsedRegistry::instance().entries();
    ASSERT_EQ(used.size(), 1u);
    EXPECT_EQ(used.begin()->first,
              Keywords::ObjectKey(Keywords::ObjectKeyPath{"Strategy"}, Keywords::ObjectKeyPath{"Demo strategy 1"}));
    EXPECT_EQ(used.begin()->second.day(), 9u);

    // A second run starts neither the measurement nor the device manager.
    TDM_Registry* manager = deviceManagerHandle();
    Progress again;
    EXPECT_EQ(run(again), 0);
    EXPECT_EQ(deviceManagerHandle(), manager);
    EXPECT_TRUE(log->hasError("TDM already initialized\n"));

    // Shutdown releases what the start-up made, in the order of the services.
    Application::shutdownServices();
    EXPECT_FALSE(VynConnectControl::isInitialized());
    EXPECT_FALSE(VynConnectionModel::instance());
    EXPECT_FALSE(ColorSettingsControl::instance()->cmsLibrary());
    EXPECT_FALSE(colorObjectDatabaseModel());
    EXPECT_EQ(incompleteWorkModel(), nullptr);
    EXPECT_EQ(curveLibraryHandle(), nullptr);
}

TEST_F(AssistantInitialisationTest, AProofServerThatCannotBeReachedEndsWithTwo)
{
    uint16_t port = 0;
    {
        ProofServerPeer gone;
        port = gone.port();
    }
    useSettings(folders.cms, folders.dgc, "127.0.0.1:" + std::to_string(port));
    Progress progress;
    EXPECT_EQ(run(progress), 2);
    // The server the settings file names, and what to do.
    const std::string server = "127.0.0.1:" + std::to_string(port);
    EXPECT_EQ(alerts(), QStringList{startupAlert("COULD NOT INITIALIZE PROOF SERVER") + "\n\n"
                                    + QString::fromStdString(
                                        localizeReplace1("THE PROOF SERVER %1 OF THE SETTINGS FILE CANNOT BE REACHED.",
                                                         Placeholder("%1", server), std::string()))});
    EXPECT_FALSE(ColorSettingsControl::instance()->cmsLibrary());
    EXPECT_LT(progress.value(), 100.0);
}

// The start-up as the program runs it, with its progress window up, on a
// proof server that was stopped (SIGSTOP) before the program connects: the
// window's events go on while the connection waits for the server's reply.
// Ticks of a 10-ms timer are counted while the step says it initialises the
// proof server and before any alert; the server goes on from such a tick,
// or stays stopped until the reply bound gives the connection up.
TEST_F(AssistantInitialisationTest, StartingOnAStoppedProofServerKeepsTheProgressWindowsEventsGoing)
{
    struct Case
    {
        const char* name;
        bool serverGoesOn;
        const char* replyBoundMs;
        int expected;
    };
    // The bound of the first case is far above what the start-up needs, so
    // a busy machine cannot end it before the timer has let the server go.
    for (const Case& c : {Case{"the server goes on during the wait", true, "30000", 0},
                          Case{"the server stays stopped", false, "2000", 2}}) {
        SCOPED_TRACE(c.name);
        prepareEnvironment();
        StoppableServer server;
        ASSERT_FALSE(server.name.empty());
        useSettings(folders.cms, folders.dgc, server.name);
        SpectroPreferences::instance()->setUseDummySpectro(true);
        const ShortReplyBoundWhileStopped bound(server.pid, c.replyBoundMs);
        int status = 0;
        kill(server.pid, SIGSTOP);
        waitpid(server.pid, &status, WUNTRACED);

        const qsizetype alertsBefore = alerts().size();
        const std::string step = tr("INITIALIZING PROOF SERVER...").toStdString();
        ProgressQObject progress(static_cast<QObject*>(nullptr));
        int ticksInTheWait = 0;
        bool stopped = true;
        QTimer timer;
        timer.setInterval(10);
        QObject::connect(&timer, &QTimer::timeout, [&] {
            if (progress.text() != step || alerts().size() != alertsBefore)
                return;
            ++ticksInTheWait;
            if (stopped && c.serverGoesOn) {
                kill(server.pid, SIGCONT);
                stopped = false;
            }
        });
        timer.start();
        ProgressDialog dialog(nullptr, tr("INITIALIZING CHECK AND RECALIBRATE WIZARD"), QString(), nullptr);
        dialog.show();
        EXPECT_EQ(app()->runInitialization(&progress, &dialog), c.expected);
        timer.stop();
        EXPECT_GT(ticksInTheWait, 0) << "the progress window's events stood still while the server was waited for";
        if (c.serverGoesOn) {
            EXPECT_EQ(alerts().size(), alertsBefore) << alerts().join("\n").toStdString();
            EXPECT_DOUBLE_EQ(progress.value(), 100.0);
            EXPECT_TRUE(VynConnectControl::isInitialized());
        } else {
            EXPECT_EQ(alerts().mid(alertsBefore),
                      QStringList{startupAlert("COULD NOT INITIALIZE PROOF SERVER") + "\n\n"
                                  + QString::fromStdString(
                                      localizeReplace1("THE PROOF SERVER %1 OF THE SETTINGS FILE CANNOT BE REACHED.",
                                                       Placeholder("%1", server.name), std::string()))});
            EXPECT_FALSE(ColorSettingsControl::instance()->cmsLibrary());
            EXPECT_LT(progress.value(), 100.0);
        }
        kill(server.pid, SIGCONT);
        EXPECT_TRUE(waitForOffGuiWork(std::chrono::seconds(60)));
        shutDownStartedAssistant();
    }
}

TEST_F(AssistantInitialisationTest, ColourSettingsThatCannotBeLoadedEndWithTwoBeforeTheCurves)
{
    ProofServerPeer server;
    useSettings(folders.cms + "-missing", folders.dgc, server.name());
    Progress progress;
    EXPECT_EQ(run(progress), 2);
    // Only the control's own alert.
    EXPECT_EQ(alerts(), QStringList{startupAlert("COULD NOT INITIALIZE CHROMACORE")});
    EXPECT_EQ(curveLibraryHandle(), nullptr);
    EXPECT_EQ(deviceManagerHandle(), nullptr);
}

TEST_F(AssistantInitialisationTest, AReportFolderThatCannotBeMadeFailsWithFour)
{
    ProofServerPeer server;
    useSettings(folders.cms, folders.dgc, server.name());
    // A plain file where the folder should be: no one can make folders in it.
    const std::string blocked = dir.path().toStdString() + "/blocked";
    std::ofstream(blocked) << "x";
    setLoggingFolder(blocked);
    Progress progress;
    EXPECT_EQ(run(progress), 4);
    EXPECT_LT(progress.value(), 100.0);
    EXPECT_EQ(alerts(), QStringList{startupAlert("COULD NOT INITIALIZE LOGGING")});
    ASSERT_FALSE(log->errors().empty());
    EXPECT_EQ(log->errors().back(),
              "Could not create logging folder for Check and Recalibrate: " + blocked + "/checkandrecalibrate\n");
}

TEST_F(AssistantInitialisationTest, CurveLibraryMessagesGoToTheRightStream)
{
    curveLibraryLogCallback(0, "curve info");
    curveLibraryLogCallback(2, "curve error");
    curveLibraryLogCallback(7, "odd type");
    curveLibraryLogCallback(1, nullptr);
    EXPECT_EQ(log->infos(), std::vector<std::string>{"curve info\n"});
    EXPECT_EQ(log->errors(),
              (std::vector<std::string>{"curve error\n", "unrecognised CCurve message type\n", "odd type\n"}));
}

} // namespace
