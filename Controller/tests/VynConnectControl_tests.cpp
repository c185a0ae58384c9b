// The proof-server control against the simulated proof server on a
// loopback port: connecting, the outcome announced on the GUI thread, a
// lost server, a restarted one, waiting for a stopping local server, and
// the workflow settings of an output device.
#include "Controller/VynConnectControl.h"

#include "ProofingTestSupport.h"

#include "AppServices/Progress.h"
#include "AppServices/TextLookup.h"
#include "Models/VynConnectionModel.h"
#include "Preferences/ProofServerPreferences.h"
#include "vynconnect/VynConnect.h"

#include <QCoreApplication>
#include <QThread>
#include <boost/signals2/connection.hpp>

#include <atomic>
#include <thread>

namespace {

using namespace ProofingTest;

class VynConnectControlTest : public LoggedTest
{
protected:
    void SetUp() override
    {
        LoggedTest::SetUp();
        m_listener = connectProofServerConnected([this](bool connected) {
            announcements.push_back(connected);
            onGuiThread.push_back(QThread::currentThread() == QCoreApplication::instance()->thread());
        });
    }
    void TearDown() override
    {
        VynConnectControl::destroy();
        VynConnectControl::setLocalServerStoppingProbe({});
        VynConnectControl::setStopWaitLimit(std::chrono::minutes(2));
        ProofServerPreferences::instance()->setOption(ProofServerPreferences::None);
        QCoreApplication::processEvents();
        LoggedTest::TearDown();
    }
    // The announcements are queued to this (the GUI) thread.
    void deliverAnnouncements() { QCoreApplication::processEvents(); }
    void useRemoteServer(const std::string& name)
    {
        ProofServerPreferences::instance()->setOption(ProofServerPreferences::Remote);
        ProofServerPreferences::instance()->setRemoteServer(name);
    }
    void texts(Progress& p)
    {
        m_textConnection = p.connectTextSet([this](const std::string& t) { m_texts.push_back(t); });
    }

    std::vector<bool> announcements;
    std::vector<bool> onGuiThread;
    std::vector<std::string> m_texts;

private:
    boost::signals2::scoped_connection m_listener;
    boost::signals2::scoped_connection m_textConnection;
};

TEST_F(VynConnectControlTest, ConnectsOnceAndAnnouncesOnTheGuiThread)
{
    ProofServerPeer server;
    EXPECT_FALSE(VynConnectControl::isInitialized());
    ASSERT_TRUE(VynConnectControl::create(server.name()));
    EXPECT_TRUE(VynConnectControl::initializationRequested());
    ASSERT_NE(VynConnectControl::instance(), nullptr);
    const VynConnectionModelPtr connection = VynConnectionModel::instance();
    ASSERT_TRUE(connection);
    EXPECT_EQ(connection->serverName(), server.name());
    EXPECT_TRUE(connection->connectionIsValid());

    // A second call keeps the connection it has, whatever server it names.
    EXPECT_TRUE(VynConnectControl::create("127.0.0.1:1"));
    EXPECT_EQ(VynConnectionModel::instance(), connection);

    EXPECT_TRUE(announcements.empty()); // queued, not run inside create
    deliverAnnouncements();
    EXPECT_EQ(announcements, (std::vector<bool>{true, true}));
    EXPECT_EQ(onGuiThread, (std::vector<bool>{true, true}));

    VynConnectControl::destroy();
    EXPECT_FALSE(VynConnectionModel::instance());
}

TEST_F(VynConnectControlTest, AServerThatIsNotThereLeavesNoControl)
{
    uint16_t port = 0;
    {
        ProofServerPeer gone;
        port = gone.port();
    }
    // Created on a worker, as the start-up does: the listener still runs on
    // the GUI thread.
    std::atomic<bool> created{true};
    std::thread worker([&] { created = VynConnectControl::create("127.0.0.1:" + std::to_string(port)); });
    worker.join();
    EXPECT_FALSE(created.load());
    EXPECT_FALSE(VynConnectControl::isInitialized());
    EXPECT_EQ(VynConnectControl::instance(), nullptr);
    EXPECT_TRUE(log->hasError("VynConnectControl::instance() not initialized\n"));
    EXPECT_FALSE(VynConnectionModel::instance());
    deliverAnnouncements();
    EXPECT_EQ(announcements, std::vector<bool>{false});
    EXPECT_EQ(onGuiThread, std::vector<bool>{true});
}

TEST_F(VynConnectControlTest, TestingAConnectionLeavesNoCurrentConnection)
{
    ProofServerPeer server;
    ASSERT_TRUE(VynConnectControl::create(server.name()));
    EXPECT_TRUE(VynConnectControl::testConnection(server.name()));
    // The test clears the current connection, the control stays.
    EXPECT_FALSE(VynConnectionModel::instance());
    EXPECT_TRUE(VynConnectControl::isInitialized());
    server.stop();
    EXPECT_FALSE(VynConnectControl::testConnection(server.name()));
}

TEST_F(VynConnectControlTest, WithoutAProofServerOptionNothingIsConnected)
{
    ProofServerPeer server;
    ProofServerPreferences::instance()->setOption(ProofServerPreferences::None);
    ProofServerPreferences::instance()->setRemoteServer(server.name());
    Progress progress;
    texts(progress);
    VynConnectControl::connectAndLoadProofers(&progress);
    EXPECT_DOUBLE_EQ(progress.value(), 100.0);
    EXPECT_FALSE(VynConnectControl::isInitialized());
    EXPECT_TRUE(m_texts.empty());
}

TEST_F(VynConnectControlTest, ReconnectsAfterTheServerWasLostAndRestarted)
{
    auto server = std::make_unique<ProofServerPeer>();
    const uint16_t port = server->port();
    const std::string name = server->name();
    useRemoteServer(name);

    Progress first;
    texts(first);
    VynConnectControl::connectAndLoadProofers(&first);
    EXPECT_TRUE(VynConnectControl::isInitialized());
    EXPECT_EQ(m_texts, std::vector<std::string>{localize("CONNECTING TO PROOF SERVER...", "")});
    EXPECT_DOUBLE_EQ(first.value(), 100.0);

    // Lost: the invalid connection is dropped and no new one can be made.
    // The connection library trusts a live answer for a while and gives a
    // silent server several checks; its reset stands for it giving up.
    server->stop();
    VynConnect_reset(true, name.c_str());
    m_texts.clear();
    Progress second;
    texts(second);
    VynConnectControl::connectAndLoadProofers(&second);
    EXPECT_EQ(m_texts, std::vector<std::string>{localize("RECONNECTING TO PROOF SERVER...", "")});
    EXPECT_FALSE(VynConnectControl::isInitialized());
    EXPECT_FALSE(VynConnectionModel::instance());

    // Restarted on the same port: the next run connects again.
    server = std::make_unique<ProofServerPeer>(port);
    m_texts.clear();
    Progress third;
    texts(third);
    VynConnectControl::connectAndLoadProofers(&third);
    EXPECT_EQ(m_texts, std::vector<std::string>{localize("CONNECTING TO PROOF SERVER...", "")});
    ASSERT_TRUE(VynConnectControl::isInitialized());
    EXPECT_TRUE(VynConnectionModel::instance()->connectionIsValid());

    deliverAnnouncements();
    EXPECT_EQ(announcements, (std::vector<bool>{true, false, true}));
}

// The assistant connects to the server its settings file names, which the
// preferences need not name: a lost connection is made again to that server,
// never to the preferences' one, and a reconnection that could not reach it
// tries that server again the next time.
TEST_F(VynConnectControlTest, AReconnectionReturnsToTheServerTheControlWasMadeFor)
{
    auto settingsFiles = std::make_unique<ProofServerPeer>();
    const uint16_t port = settingsFiles->port();
    const std::string name = settingsFiles->name();
    ProofServerPeer preferences;
    ASSERT_NE(preferences.name(), name);
    useRemoteServer(preferences.name());
    ASSERT_TRUE(VynConnectControl::create(name));
    ASSERT_EQ(VynConnectionModel::instance()->serverName(), name);

    settingsFiles->stop();
    VynConnect_reset(true, name.c_str());
    Progress lost;
    texts(lost);
    VynConnectControl::connectAndLoadProofers(&lost);
    EXPECT_EQ(m_texts, std::vector<std::string>{localize("RECONNECTING TO PROOF SERVER...", "")});
    EXPECT_FALSE(VynConnectControl::isInitialized()) << "connected to the preferences' server";
    EXPECT_FALSE(VynConnectionModel::instance());

    settingsFiles = std::make_unique<ProofServerPeer>(port);
    m_texts.clear();
    Progress back;
    texts(back);
    VynConnectControl::connectAndLoadProofers(&back);
    EXPECT_EQ(m_texts, std::vector<std::string>{localize("CONNECTING TO PROOF SERVER...", "")});
    ASSERT_TRUE(VynConnectControl::isInitialized());
    EXPECT_EQ(VynConnectionModel::instance()->serverName(), name);
    EXPECT_TRUE(VynConnectionModel::instance()->connectionIsValid());

    // Released from outside (the preferences changed), the next run takes
    // the preferences' server.
    VynConnectControl::destroy();
    VynConnectControl::connectAndLoadProofers(nullptr);
    ASSERT_TRUE(VynConnectControl::isInitialized());
    EXPECT_EQ(VynConnectionModel::instance()->serverName(), preferences.name());
}

// The connection library still trusts a server that has just gone: the
// reload asks the server itself, drops the connection and says so, instead
// of loading an empty list over a dead connection.
TEST_F(VynConnectControlTest, AServerJustGoneIsFoundGoneThoughTheLibraryStillTrustsIt)
{
    auto server = std::make_unique<ProofServerPeer>();
    const uint16_t port = server->port();
    useRemoteServer(server->name());
    Progress first;
    VynConnectControl::connectAndLoadProofers(&first);
    ASSERT_TRUE(VynConnectControl::isInitialized());

    server->stop();
    m_texts.clear();
    Progress second;
    texts(second);
    VynConnectControl::connectAndLoadProofers(&second);
    EXPECT_EQ(m_texts, std::vector<std::string>{localize("RECONNECTING TO PROOF SERVER...", "")});
    EXPECT_FALSE(VynConnectControl::isInitialized());
    EXPECT_DOUBLE_EQ(second.value(), 100.0);

    server = std::make_unique<ProofServerPeer>(port);
    Progress third;
    VynConnectControl::connectAndLoadProofers(&third);
    EXPECT_TRUE(VynConnectControl::isInitialized());
    deliverAnnouncements();
    EXPECT_EQ(announcements, (std::vector<bool>{true, false, true}));
}

TEST_F(VynConnectControlTest, WaitsForAStoppingLocalServerUpToItsLimit)
{
    ProofServerPeer server; // 127.0.0.1 counts as this computer
    useRemoteServer(server.name());
    ASSERT_TRUE(VynConnectControl::create(server.name()));

    // A service that stops after three looks: the step waits, then finds
    // the connection valid and keeps it.
    std::atomic<int> looks{0};
    VynConnectControl::setLocalServerStoppingProbe([&] { return ++looks <= 3; });
    const VynConnectionModelPtr before = VynConnectionModel::instance();
    Progress progress;
    texts(progress);
    VynConnectControl::connectAndLoadProofers(&progress);
    EXPECT_EQ(looks.load(), 4);
    EXPECT_EQ(m_texts, std::vector<std::string>{localize("WAITING FOR PROOF SERVER...", "")});
    EXPECT_EQ(VynConnectionModel::instance(), before);

    // A service that never stops: the wait ends at its limit.
    VynConnectControl::setLocalServerStoppingProbe([] { return true; });
    VynConnectControl::setStopWaitLimit(std::chrono::milliseconds(300));
    const auto start = std::chrono::steady_clock::now();
    Progress again;
    VynConnectControl::connectAndLoadProofers(&again);
    const auto waited = std::chrono::steady_clock::now() - start;
    EXPECT_GE(waited, std::chrono::milliseconds(300));
    // The limit set here, not the two minutes the program waits by default.
    EXPECT_LT(waited, std::chrono::seconds(60));
    EXPECT_TRUE(log->hasError("The local proof server is still stopping; going on without waiting\n"));
    EXPECT_DOUBLE_EQ(again.value(), 100.0);
}

TEST_F(VynConnectControlTest, ReadsTheWorkflowSettingsTheDevicesWorkflowsAgreeOn)
{
    ProofServerPeer server;
    ASSERT_TRUE(VynConnectControl::create(server.name()));
    auto& sim = server.sim();
    // The demo's workflow 1 prints on device 1; a second one joins it.
    const int32_t second = sim.createTicket(2);
    ASSERT_TRUE(sim.write(2, second, "Workflow/Name", 0, companel::WireValue::ofString("Second on Sim Proofer")));
    ASSERT_TRUE(sim.write(2, second, "Workflow/ConnectedPrinter/ID", 0, companel::WireValue::ofInt(1)));
    auto set = [&](int32_t id, const char* key, int v) {
        ASSERT_TRUE(sim.write(2, id, key, 0, companel::WireValue::ofInt(v)));
    };
    // Both visible to the user.
    set(1, "Workflow/ConnectedUser/ID", 1);
    set(second, "Workflow/ConnectedUser/ID", 1);
    // clang-format off
    set(1, "Process/Noise", 3);             set(second, "Process/Noise", 4);
    set(1, "Process/MissingDots", 2);       set(second, "Process/MissingDots", 2);
    set(1, "Process/FirstPrintableDot", 5); set(second, "Process/FirstPrintableDot", 5);
    set(1, "Workflow/Speedfactor", 7);      set(second, "Workflow/Speedfactor", 8);
    set(1, "Output/Prn/Specific/PrintDirection", 0);
    // clang-format on

    DeviceWorkflowSettings s;
    s.noise = 9;
    s.speedFactor = 11;
    s.bidirectional = false;
    ASSERT_TRUE(VynConnectControl::deviceWorkflowSettings(VynConnectionModel::instance(), "Sim Proofer 24", &s));
    EXPECT_EQ(s.noise, 0);             // 3 and 4 disagree
    EXPECT_EQ(s.missingDots, 2);       // both 2
    EXPECT_EQ(s.firstPrintableDot, 5); // both 5
    EXPECT_EQ(s.speedFactor, 11);      // 7 and 8: the caller's value stays
    EXPECT_FALSE(s.bidirectional);     // unread on the second: the caller's value stays

    set(second, "Output/Prn/Specific/PrintDirection", 0);
    set(1, "Output/Prn/Specific/PrintDirection", 2);
    set(second, "Output/Prn/Specific/PrintDirection", 2);
    ASSERT_TRUE(VynConnectControl::deviceWorkflowSettings(VynConnectionModel::instance(), "Sim Proofer 24", &s));
    EXPECT_TRUE(s.bidirectional); // any value but 0

    set(second, "Process/Noise", 3);
    ASSERT_TRUE(VynConnectControl::deviceWorkflowSettings(VynConnectionModel::instance(), "Sim Proofer 24", &s));
    EXPECT_EQ(s.noise, 3);

    // A device without workflows: true, the three values cleared.
    DeviceWorkflowSettings other;
    other.noise = 4;
    other.speedFactor = 6;
    ASSERT_TRUE(VynConnectControl::deviceWorkflowSettings(VynConnectionModel::instance(), "LFUV54_0", &other));
    EXPECT_EQ(other.noise, 0);
    EXPECT_EQ(other.speedFactor, 6);

    EXPECT_FALSE(VynConnectControl::deviceWorkflowSettings(VynConnectionModel::instance(), "Sim Proofer 24", nullptr));
}

} // namespace
