// The proof-server connection model against the simulated proof server on
// a loopback port, through the desktop build of the connection library, with
// the device registry on the test's colour-settings folder.
#include "Models/VynConnectionModel.h"

#include "Models/ProoferModel.h"

#include "ColourSettingsFixture.h"

#include "AppServices/Progress.h"
#include "AppServices/ProcessHandles.h"
#include "Imported/HueDeviceRegistryShared/DeviceRegistry.h"
#include "Imported/Platform/ServiceControl.h"
#include "Peers/ProofServer/ProofServer.h"
#include "cmake/testmain/ZqScratchFolders.h"
#include "vynconnect/VynConnect.h"

#include <boost/make_shared.hpp>
#include <boost/signals2/connection.hpp>

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <thread>

namespace fs = std::filesystem;

namespace {

// The login goes both into the environment and into the server's settings, so the two sides agree.
constexpr const char* kUser = "models-test";
constexpr const char* kDigest = "0011223344556677aabbccddeeff8899";

// Removed when the test program ends.
fs::path scratch(const std::string& tag) { return zq_test_scratch::MakeFolder("vynmodel-" + tag + "-"); }

void prepareEnvironment()
{
    // The initialiser of a static runs once per process, so later servers share the first one's
    // platform folder. The variables unset here could otherwise carry settings of the calling
    // shell into the tests.
    static const bool done = [] {
        setenv("KRN_LOGIN_USER", kUser, 1);
        setenv("KRN_LOGIN_DIGEST", kDigest, 1);
        unsetenv("KRN_LOGIN_FILE");
        unsetenv("KRN_COMPANEL_LIBRARY");
        unsetenv("VYNCONNECT_KRN_LIBRARY");
        unsetenv("ZQ_TESSALIN_PROOFHUB");
        setenv("ZQ_PLATFORM_ROOT", scratch("platform").c_str(), 1);
        return true;
    }();
    (void)done;
}

// Owns one simulated proof server and its folder. The server runs from construction until stop()
// or destruction.
class Server
{
public:
    // Port 0 leaves the choice of a free port to the system, and port() tells which it was. A
    // given port lets a new server take the place of one that has stopped.
    explicit Server(uint16_t port = 0)
    {
        prepareEnvironment();
        m_root = scratch("server");
        proofsim::ServerConfig c;
        c.root = m_root;
        c.loginUser = kUser;
        c.loginDigest = kDigest;
        c.stepDelay = std::chrono::milliseconds(1);
        c.persist = false;
        c.port = port;
        m_sim = std::make_unique<proofsim::ProofServer>(c);
        m_sim->start();
        // Loaded into the running server, so the devices and workflows are there once the
        // constructor returns.
        m_sim->seedFile(fs::path(ZQ_TEST_DATA_DIR) / "proofserver.tsv");
    }
    ~Server()
    {
        // The server stops before its folder is removed. The removal takes an error code because
        // an exception leaving a destructor would end the program.
        stop();
        std::error_code ec;
        fs::remove_all(m_root, ec);
    }
    // May be called more than once: the pointer is empty after the first call, and the destructor
    // calls this again. port() and sim() need a server that has not been stopped.
    void stop()
    {
        if (m_sim)
            m_sim->stop();
        m_sim.reset();
    }
    // Kept from the first call, so the name can still be asked for after stop(). That first call
    // has to come while the server runs.
    std::string name() const { return m_name.empty() ? (m_name = m_sim->serverName()) : m_name; }
    uint16_t port() const { return m_sim->port(); }
    proofsim::ProofServer& sim() { return *m_sim; }

private:
    fs::path m_root;
    std::unique_ptr<proofsim::ProofServer> m_sim;
    mutable std::string m_name;
};

// Adds a device registry on the test's library and a server of its own to the colour settings of
// each test.
class VynConnectionModelTest : public ModelsTest::ColourSettingsTest
{
protected:
    void SetUp() override
    {
        ModelsTest::ColourSettingsTest::SetUp();
        // The registry works on the library of the base fixture, so the base is set up first.
        deviceManagerHandle() = TDM_Init(m_library, 0);
        ASSERT_NE(deviceManagerHandle(), nullptr);
        m_server = std::make_unique<Server>();
    }
    void TearDown() override
    {
        // Taken down in the reverse order of use: first the shared and the own reference to the
        // model, then the server, the registry and the library below it.
        VynConnectionModel::setInstance(VynConnectionModelPtr());
        m_model.reset();
        m_server.reset();
        // Takes back a planned failure that the test did not use up.
        TDM_FailCall("Save", 0);
        // The exchange empties the handle before the registry is closed, so nobody finds a closed
        // registry in it.
        TDM_End(std::exchange(deviceManagerHandle(), nullptr));
        ModelsTest::ColourSettingsTest::TearDown();
    }

    TDM_Registry* tdm() const { return deviceManagerHandle(); }
    std::string server() const { return m_server->name(); }

    // The station of the server with device 0 and device 3, whose history has
    // one check.
    int seedRegistry()
    {
        // The station has to exist before its id can be asked for, and the devices need that id.
        // With 0 and 3 taken, the lowest free device ids are 1 and 2.
        EXPECT_EQ(TDM_AddStation(tdm(), server().c_str()), 0);
        const int station = TDM_GetStationID(tdm(), server().c_str());
        EXPECT_GE(station, 0);
        EXPECT_EQ(TDM_AddDevice(tdm(), station, 0), 0);
        EXPECT_EQ(TDM_AddDevice(tdm(), station, 3), 0);
        TDM_LinearizationInfo* info = TDM_LinearizationInfoNew("Wide Model", "A3", "Semimatte.qlf");
        EXPECT_EQ(TDM_AddHistoryItem(tdm(), station, 3, "Check", "Wide Left", "", "", info, nullptr, "first"), 0);
        // Adding the item does not take the info over; it is freed here.
        TDM_LinearizationInfoKill(info);
        return station;
    }

    VynConnectionModelPtr connect(bool refreshNow)
    {
        // Held in the fixture so that TearDown can drop it before the server goes. Without
        // refreshNow the model starts with no devices in its cache.
        m_model = VynConnectionModel::create(server(), refreshNow, nullptr);
        return m_model;
    }

    std::unique_ptr<Server> m_server;
    VynConnectionModelPtr m_model;
};

TEST_F(VynConnectionModelTest, ListsOutputDevicesAndWorkflowsOfTheServer)
{
    auto model = connect(false);
    EXPECT_TRUE(model->connectionIsValid());
    EXPECT_TRUE(model->outputDeviceNames().empty()); // nothing before the first refresh
    Progress progress;
    std::vector<double> values;
    auto watch = progress.connectValueSet([&](double v) { values.push_back(v); });
    ASSERT_TRUE(model->refresh(&progress));
    // Disconnected by hand, because values is declared after the progress and is destroyed before
    // it.
    watch.disconnect();
    EXPECT_EQ(model->outputDeviceNames(), (std::vector<std::string>{"Wide Left", "Wide Right", "Desk Copy", "Fresh"}));
    ASSERT_FALSE(values.empty());
    EXPECT_DOUBLE_EQ(values.back(), 100.0);

    // Without the flag the temporary workflows, whose names end in "-VantrelInternal", are left
    // out.
    EXPECT_EQ(model->workflowNames(false), (std::set<std::string>{"Proof Desk", "Proof Wide"}));
    const auto all = model->workflowNames(true);
    EXPECT_TRUE(all.count("Proof Wide"));
    EXPECT_TRUE(all.count("Notes-VantrelInternal"));
    EXPECT_TRUE(all.count("Lost-VantrelInternal"));
}

TEST_F(VynConnectionModelTest, AnswersDeviceSettingsFromTheCache)
{
    auto model = connect(true);
    const std::string wide = "Wide Left";
    EXPECT_EQ(model->outputProfileName(wide), "WideSemimatte");
    EXPECT_EQ(model->refinementName(wide), ""); // the server's "None"
    EXPECT_EQ(model->qlfFileName(wide), "Semimatte.qlf");
    EXPECT_TRUE(model->hasProfileAndQlf(wide));
    EXPECT_TRUE(model->hasDryer(wide));
    EXPECT_FALSE(model->hasDryer("Desk Copy"));
    EXPECT_EQ(model->whitePrintingMode(wide), 1);
    EXPECT_TRUE(model->supportsWhitePrinting(wide));
    EXPECT_EQ(model->inkSet(wide), 0); // cyan, magenta, yellow, black
    // Filled beforehand to show that the call overwrites the string.
    std::string inlineName = "x";
    EXPECT_EQ(model->mediaSetName(wide, &inlineName), "A3");
    EXPECT_EQ(inlineName, "A3");
    EXPECT_EQ(model->mediaSize(wide), std::make_pair(297.0, 420.0));
    EXPECT_TRUE(model->hasInlineMeasurement(wide));
    EXPECT_FALSE(model->hasInlineMeasurement("Desk Copy"));
    EXPECT_FALSE(model->isOffline(wide));
    EXPECT_TRUE(model->isOffline("Wide Right"));
    EXPECT_EQ(model->inlineDeviceIdentification(wide), 40); // an "HP" model name
    EXPECT_EQ(model->inlineDeviceIdentification("Desk Copy"), 45);

    // The caller owns the info it gets and has to free it.
    TDM_LinearizationInfo* info = model->linearizationInfo(wide);
    ASSERT_NE(info, nullptr);
    TDM_LinearizationInfoKill(info);

    // Unknown and empty names give fixed defaults and no exception. The ink set is -1 because 0 is
    // a real one, and a device nobody knows counts as offline.
    for (const char* device : {"Unknown", ""}) {
        SCOPED_TRACE(device);
        EXPECT_EQ(model->vantrelId(device), -1);
        EXPECT_EQ(model->whitePrintingMode(device), 3);
        EXPECT_FALSE(model->supportsWhitePrinting(device));
        EXPECT_EQ(model->outputProfileName(device), "");
        EXPECT_EQ(model->qlfFileName(device), "");
        EXPECT_EQ(model->inkSet(device), -1);
        EXPECT_EQ(model->mediaSize(device), std::make_pair(0.0, 0.0));
        EXPECT_FALSE(model->hasInlineMeasurement(device));
        EXPECT_EQ(model->linearizationInfo(device), nullptr);
        EXPECT_TRUE(model->isOffline(device));
    }
}

TEST_F(VynConnectionModelTest, GivesDuplicateDevicesTheLowestFreeIdsWithCopiedHistory)
{
    const int station = seedRegistry();
    // Seeded and saved before connecting, since the repair runs within the refresh that
    // connect(true) asks for.
    ASSERT_EQ(TDM_Save(tdm(), 0), 0);
    auto model = connect(true);

    // Three devices of the server claim id 3. "Wide Left" comes first and keeps it; the station
    // already has 0, so "Wide Right" gets 1 and "Desk Copy" gets 2. "Fresh" has no id and so is no
    // duplicate.
    EXPECT_EQ(model->vantrelId("Wide Left"), 3);  // the first keeps its id
    EXPECT_EQ(model->vantrelId("Wide Right"), 1); // 0 is present on the station
    EXPECT_EQ(model->vantrelId("Desk Copy"), 2);
    EXPECT_EQ(model->vantrelId("Fresh"), -1);
    // clang-format off
    struct Case { int id; const char* device; };
    const Case cases[] = {{1, "Wide Right"}, {2, "Desk Copy"}};
    // clang-format on
    for (const auto& c : cases) {
        SCOPED_TRACE(c.device);
        // One item is copied from device 3, and one records the duplication itself.
        ASSERT_EQ(TDM_GetNrHistoryItems(tdm(), station, c.id), 2);
        ASSERT_NE(TDM_HistoryItemGetComment(tdm(), station, c.id, 0), nullptr);
        EXPECT_STREQ(TDM_HistoryItemGetComment(tdm(), station, c.id, 0), "first");
        EXPECT_STREQ(TDM_HistoryItemGetActionName(tdm(), station, c.id, 1),
                     TDM_GetActionListGUI()[TDM_REFINEACTION_DUPLICATE]);
        const char* device = nullptr;
        const char* profile = nullptr;
        const char* qlf = nullptr;
        ASSERT_EQ(TDM_HistoryItemGetDeviceInfo(tdm(), station, c.id, 1, &device, &profile, &qlf), 0);
        EXPECT_STREQ(device, c.device);
        EXPECT_STREQ(qlf, ""); // the duplicate's own settings: it has no paper-linearisation file
        EXPECT_STREQ(TDM_HistoryItemGetComment(tdm(), station, c.id, 1), "duplicate");
    }
    // Saved: a second handle on the store sees the copies.
    TDM_Registry* other = TDM_Init(m_library, 0);
    ASSERT_NE(other, nullptr);
    EXPECT_NE(TDM_DevicePresent(other, station, 2), 0);
    TDM_End(other);

    // The ids stay on the server: a fresh refresh finds nothing to repair.
    TDM_ClearCallJournal();
    ASSERT_TRUE(model->refresh(nullptr));
    for (const auto& line : TDM_CallJournal())
        EXPECT_NE(line.rfind("CopyDevice", 0), 0u) << line;
}

TEST_F(VynConnectionModelTest, StopsRepairingAGroupWhenTheRegistryCannotBeSaved)
{
    seedRegistry();
    // Plans one failure, which hits the saving for the first duplicate, "Wide Right". "Desk Copy"
    // is next in the group and so keeps the shared id 3.
    TDM_FailCall("Save", 1);
    connect(true);
    EXPECT_TRUE(logged("VynConnectionModel::checkForDuplicateDevices() - error saving history for device Wide Right"));
    // The rest of the group waits for the next refresh.
    EXPECT_EQ(m_model->vantrelId("Desk Copy"), 3);
}

TEST_F(VynConnectionModelTest, RemovesOnlyTemporaryWorkflowsOfUnlockedKnownDevices)
{
    const int station = seedRegistry();
    // Locked before connecting, because the clean-up of workflows is part of the refresh.
    ASSERT_EQ(TDM_LockDevice(tdm(), station, 3), 0); // a wizard holds "Wide Left"
    connect(true);
    const auto all = m_model->workflowNames(true);
    // clang-format off
    struct Case { const char* workflow; bool kept; };
    // A workflow goes when its name has the temporary ending, the rest leads to a device or a
    // workflow the program cloned, and that device can be read and is not locked. The rows that
    // stay each miss one of these.
    const Case cases[] = {
        {"Proof Wide", true},                     // the user's
        {"Proof Desk", true},
        {"Wide Left-VantrelInternal", true},      // its device is locked
        {"Wide Right  1-VantrelInternal", false}, // made for a device, with a counter
        {"Proof Wide-7-VantrelInternal", false},  // a clone
        {"Notes-VantrelInternal", true},          // not a name the program gives
        {"Lost-VantrelInternal", true},           // its device cannot be read
    };
    // clang-format on
    for (const auto& c : cases)
        EXPECT_EQ(all.count(c.workflow) == 1, c.kept) << c.workflow;
    EXPECT_EQ(TDM_UnlockDevice(tdm(), station, 3), 0);
}

TEST_F(VynConnectionModelTest, KeepsEverythingWithOnlyOneInternalWorkflowBeyondTheVisibleOnes)
{
    // Four of the temporary workflows become the user's: one internal
    // workflow remains beyond the visible ones.
    for (int32_t id : {43, 44, 45, 46}) {
        // Written straight into the simulated server before the model connects, so the clean-up
        // already finds the changed workflows. The test data has five names with the temporary
        // ending; four become the user's, which leaves one.
        ASSERT_TRUE(m_server->sim().write(2, id, "Workflow/Name", 0,
                                          companel::WireValue::ofString("User " + std::to_string(id))));
        ASSERT_TRUE(m_server->sim().write(2, id, "Workflow/ConnectedUser/ID", 0, companel::WireValue::ofInt(1)));
    }
    seedRegistry();
    connect(true);
    // No device is locked in this test, so it is the count that keeps this workflow.
    EXPECT_TRUE(m_model->workflowNames(true).count("Wide Left-VantrelInternal"));
}

TEST_F(VynConnectionModelTest, SettersWriteTheServerAndRereadTheDevice)
{
    auto model = connect(true);
    // A setter writes to the server and then reads that device again, so the getter shows the new
    // value without a full refresh.
    EXPECT_TRUE(model->setOutputProfile("Fresh", "Desk Gloss"));
    EXPECT_EQ(model->outputProfileName("Fresh"), "Desk Gloss");
    EXPECT_TRUE(model->setRefinement("Wide Left", "Refined 2"));
    EXPECT_EQ(model->refinementName("Wide Left"), "Refined 2");
    EXPECT_TRUE(model->setVantrelId("Fresh", 9));
    EXPECT_EQ(model->vantrelId("Fresh"), 9);
    // A device the server does not have: the write fails, the cache gains an
    // entry with the defaults.
    EXPECT_FALSE(model->setVantrelId("Ghost", 4));
    EXPECT_EQ(model->vantrelId("Ghost"), -1);
    EXPECT_EQ(model->whitePrintingMode("Ghost"), 3);
}

TEST_F(VynConnectionModelTest, RegistersLocksAndUnlocksADevice)
{
    auto model = connect(false);
    // Creating the model does not make the station.
    EXPECT_FALSE(model->stationExists());
    ASSERT_TRUE(model->refresh(nullptr));
    EXPECT_TRUE(model->stationExists()); // made by the clean-up of the refresh
    EXPECT_FALSE(model->devicePresent("Fresh"));
    ASSERT_TRUE(model->registerDevice("Fresh"));
    EXPECT_TRUE(model->stationExists());
    // "Fresh" had no id on the server; registering gives it one, which the model knows without
    // another refresh.
    const int id = model->vantrelId("Fresh");
    EXPECT_GE(id, 0);
    EXPECT_TRUE(model->devicePresent("Fresh"));
    EXPECT_FALSE(model->isLocked("Fresh"));
    EXPECT_TRUE(model->lock("Fresh"));
    EXPECT_TRUE(model->isLocked("Fresh"));

    // Another handle (as another process would have) sees the lock at once.
    TDM_Registry* other = TDM_Init(m_library, 0);
    ASSERT_NE(other, nullptr);
    EXPECT_NE(TDM_DeviceIsLocked(other, model->stationId(), id), 0);
    TDM_End(other);

    // A lock does not nest: a second attempt fails even through the model that holds it.
    EXPECT_FALSE(model->lock("Fresh"));
    EXPECT_TRUE(logged("Locking the proofer Fresh failed, because it is already locked"));
    EXPECT_TRUE(model->unlock("Fresh"));
    EXPECT_FALSE(model->isLocked("Fresh"));
    EXPECT_FALSE(model->unlock("Unknown"));
}

// What runs on every focus change (the enabling of actions) takes a device's
// state and lock from the last refresh and the registry: the server is asked
// nothing, no device is registered, and the answers are those the server and
// a registration would give.
TEST_F(VynConnectionModelTest, AnswersFromTheLastReadTellStateAndLockWithoutAskingTheServer)
{
    auto model = connect(true);
    ASSERT_TRUE(model->lock("Wide Left"));
    const std::vector<std::string> devices = {"Wide Left", "Wide Right", "Desk Copy", "Fresh", "Ghost"};
    std::map<std::string, std::pair<bool, bool>> lastRead;
    // Connecting and locking have asked the server, so the journal is emptied before the part that
    // must not.
    m_server->sim().clearJournal();
    {
        // While this object lives, the model answers from the last refresh and the registry. It
        // ends with the block, and later questions go to the server again.
        const VynConnectionModel::AnswersFromLastRead fromLastRead;
        for (const auto& d : devices)
            lastRead[d] = {model->isOffline(d), model->isLocked(d)};
    }
    // The message is built only when the check fails, so front() is not reached on an empty
    // journal.
    EXPECT_TRUE(m_server->sim().journal().empty()) << m_server->sim().journal().front();
    EXPECT_FALSE(model->devicePresent("Fresh")) << "a device without an id is not registered for it";
    EXPECT_EQ(lastRead["Wide Left"], std::make_pair(false, true));
    EXPECT_EQ(lastRead["Ghost"].first, true) << "a device the server does not have counts as disabled";
    // The same questions, now asked outside that scope, have to give the same answers.
    for (const auto& d : devices)
        EXPECT_EQ(lastRead[d], std::make_pair(model->isOffline(d), model->isLocked(d))) << d;
    // Shows that these questions do reach the server otherwise; without this the empty journal
    // above would prove little.
    EXPECT_FALSE(m_server->sim().journal().empty());
    EXPECT_TRUE(model->unlock("Wide Left"));
}

TEST_F(VynConnectionModelTest, ReportsRegistryFailuresWhileRegistering)
{
    // Connects without a refresh, because a refresh would already make the station and the planned
    // failure would not meet the registration.
    auto model = connect(false);
    TDM_FailCall("AddStation", 1);
    EXPECT_FALSE(model->registerDevice("Fresh"));
    EXPECT_TRUE(logged("Failed to create local station"));
    EXPECT_FALSE(model->stationExists());
    EXPECT_GE(model->stationId(), 0); // made on the next try
    EXPECT_TRUE(model->stationExists());
    // The station exists by now, so the registration gets as far as saving.
    TDM_FailCall("Save", 1);
    EXPECT_FALSE(model->registerDevice("Fresh"));
    EXPECT_TRUE(logged("Failed to save TDM database"));
}

TEST_F(VynConnectionModelTest, RecoversAfterTheServerRestarts)
{
    auto model = connect(true);
    VynConnectionModel::setInstance(model);
    ASSERT_EQ(model->outputDeviceNames().size(), 4u);
    // Read while the server runs, since port() cannot be asked after stop().
    const uint16_t port = m_server->port();
    m_server->stop();
    // The connection library gives the dead connection up (it does so after
    // its alive checks fail; here at once).
    VynConnect_reset(true, server().c_str());
    EXPECT_FALSE(model->connectionIsValid());
    // A failed refresh also empties the cache, so the getters answer as they do for an unknown
    // device.
    EXPECT_FALSE(model->refresh(nullptr));
    EXPECT_TRUE(model->outputDeviceNames().empty());
    EXPECT_EQ(model->vantrelId("Wide Left"), -1);
    EXPECT_EQ(model->outputProfileName("Wide Left"), "");

    // The connection control drops the model and connects again once the
    // server is back on its port.
    VynConnectionModel::setInstance(VynConnectionModelPtr());
    model.reset();
    m_model.reset();
    // The new server is built before the old object is destroyed. That works because the old one
    // was stopped above and no longer holds the port.
    m_server = std::make_unique<Server>(port);
    auto again = connect(true);
    VynConnectionModel::setInstance(again);
    EXPECT_EQ(again->outputDeviceNames().size(), 4u);
    EXPECT_EQ(VynConnectionModel::instance()->outputProfileName("Wide Left"), "WideSemimatte");
}

TEST_F(VynConnectionModelTest, FailsToConnectToAServerThatIsNotThere)
{
    // Taken from a server that is then removed, which gives a port where nobody listens any more.
    const uint16_t port = m_server->port();
    m_server.reset();
    try {
        // Called directly, because connect() would ask the removed server for its name.
        VynConnectionModel::create("127.0.0.1:" + std::to_string(port), false, nullptr);
        FAIL() << "connected to nothing";
    } catch (const std::runtime_error& e) {
        EXPECT_EQ(std::string(e.what()),
                  "Could not initialize Vyn server connection to IP address: 127.0.0.1:" + std::to_string(port));
    }
}

TEST_F(VynConnectionModelTest, SharesOneProcessWideInstance)
{
    EXPECT_FALSE(VynConnectionModel::instance());
    auto model = connect(false);
    // Set on one thread and read on another: the instance belongs to the process, not to a thread.
    std::thread worker([&] { VynConnectionModel::setInstance(model); });
    worker.join();
    EXPECT_EQ(VynConnectionModel::instance(), model);
    VynConnectionModel::setInstance(VynConnectionModelPtr());
    EXPECT_FALSE(VynConnectionModel::instance());
}

TEST_F(VynConnectionModelTest, ProofFolderLiesBelowTheConfiguredShareRoot)
{
    auto model = connect(false);
    unsetenv("ZQ_PROOF_SHARES");
    EXPECT_EQ(model->proofFolder(), "");
    const fs::path shares = m_dir / "shares";
    // The folder bears the server's host without the port. It is made here; proofFolder() creates
    // the two levels below it.
    fs::create_directories(shares / "127.0.0.1");
    setenv("ZQ_PROOF_SHARES", shares.c_str(), 1);
    EXPECT_EQ(model->proofFolder(), (shares / "127.0.0.1" / "ProofFolder" / "Chromaplan").string());
    EXPECT_TRUE(fs::is_directory(shares / "127.0.0.1" / "ProofFolder" / "Chromaplan"));
    // The environment outlives the test, so the setting is taken back for the tests that follow.
    unsetenv("ZQ_PROOF_SHARES");
    EXPECT_TRUE(model->isLocalServer());
}

TEST_F(VynConnectionModelTest, EmptyServerNameTakesTheComputerName)
{
    const char* saved = std::getenv("COMPUTERNAME");
    // Copied at once, because the setenv below may invalidate the pointer from getenv. Later the
    // pointer is just compared with null.
    const std::string keep = saved ? saved : "";
    // The connection library reaches the empty name at the hub setting: the
    // test's own server.
    setenv("ZQ_TESSALIN_PROOFHUB", server().c_str(), 1);
    setenv("COMPUTERNAME", server().c_str(), 1);
    {
        auto named = VynConnectionModel::create("", false, nullptr);
        EXPECT_EQ(named->serverName(), server());
    }
    unsetenv("COMPUTERNAME");
    {
        // A missing computer name does not stop the connection: the name stays empty, a message is
        // logged and there is no proof folder.
        auto unnamed = VynConnectionModel::create("", false, nullptr);
        EXPECT_EQ(unnamed->serverName(), "");
        EXPECT_TRUE(logged("Could not get computer name"));
        EXPECT_EQ(unnamed->proofFolder(), "");
    }
    unsetenv("ZQ_TESSALIN_PROOFHUB");
    // If the variable was not set before the test, it stays unset.
    if (saved)
        setenv("COMPUTERNAME", keep.c_str(), 1);
}

TEST_F(VynConnectionModelTest, RegistryStoreThatCannotBeReadIsNotOpened)
{
    const fs::path store = m_dir / "cms" / "devices" / "tdm-0.ini";
    fs::create_directories(store.parent_path());
    // clang-format off
    const char* const broken[] = {"station|0\n", "record|1|2\n", "item|0|1|too few\n",
                                  "item|0|0|Check|not a date||||||||||\n"};
    // clang-format on
    for (const char* text : broken) {
        // The stream is closed at the end of the statement, so TDM_Init reads the whole text.
        std::ofstream(store, std::ios::trunc) << text;
        EXPECT_EQ(TDM_Init(m_library, 0), nullptr) << text;
    }
    // The broken file is left as it was.
    {
        std::ifstream in(store);
        // The additional parentheses keep this from being read as the declaration of a function.
        std::string kept((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        // The same text as the last entry of the list above, which was written last; the two have
        // to change together.
        EXPECT_EQ(kept, "item|0|0|Check|not a date||||||||||\n");
    }
    // Neither is a store that is no file, nor one with an endless record.
    fs::remove(store);
    // A folder in the place of the file. The remove below takes empty folders only, so it also
    // shows that the failed attempt put nothing inside.
    fs::create_directories(store);
    EXPECT_EQ(TDM_Init(m_library, 0), nullptr);
    fs::remove(store);
    // A single record of more than 102400 characters.
    std::ofstream(store) << "station|0|" << std::string(100 * 1024, 'x') << "\n";
    EXPECT_EQ(TDM_Init(m_library, 0), nullptr);
    fs::remove(store);
}

TEST_F(VynConnectionModelTest, ProoferModelsAskTheConnectionModelAboutTheirDevice)
{
    auto model = connect(true);
    VynConnectionModel::setInstance(model);
    EXPECT_EQ(connectionModel(), model);
    // Takes the process-wide instance through connectionModel(), while the second proofer further
    // down is given the model directly. Both ways have to work.
    auto wide = boost::make_shared<ProoferModel>(connectionModel(), "Wide Left");
    EXPECT_EQ(wide->outputProfileName(), "WideSemimatte");
    EXPECT_EQ(wide->qlfFileName(), "Semimatte.qlf");
    EXPECT_EQ(wide->refinementName(), "");
    EXPECT_EQ(wide->deviceId(), 3);
    EXPECT_EQ(wide->inkSetNumber(), 0);
    EXPECT_EQ(wide->whitePrintingMode(), 1);
    EXPECT_TRUE(wide->hasDryingTime());
    EXPECT_TRUE(wide->hasInlineMeasurementDevice());
    EXPECT_EQ(wide->inlineDeviceIdentification(), 40);
    EXPECT_FALSE(wide->isOutputDeviceDisabled());
    std::string inlineSize;
    EXPECT_EQ(wide->mediaSetName(&inlineSize), "A3");
    EXPECT_EQ(inlineSize, "A3");
    EXPECT_EQ(wide->outputDeviceDimensions(), std::make_pair(297.0, 420.0));
    EXPECT_EQ(wide->stationId(), TDM_GetStationID(tdm(), server().c_str()));
    // A new refinement name begins with the server's name and the device id, here 3, between
    // underscores.
    EXPECT_EQ(wide->newRefinementName().rfind(server() + "_3_", 0), 0u) << wide->newRefinementName();

    auto right = boost::make_shared<ProoferModel>(model, "Wide Right");
    EXPECT_TRUE(right->isOutputDeviceDisabled());
    EXPECT_FALSE(right->hasDryingTime());

    // Registration, locks and a recorded relinearization reach the server
    // and the device registry.
    EXPECT_FALSE(wide->isDevicePresent());
    ASSERT_TRUE(wide->registerDevice());
    EXPECT_TRUE(wide->isDevicePresent());
    ASSERT_TRUE(wide->lock());
    EXPECT_TRUE(wide->isLocked());
    EXPECT_FALSE(wide->lock());
    EXPECT_TRUE(wide->unlock());
    EXPECT_FALSE(wide->isLocked());
    // Sets the refinement on the server, adds an item to the device's history and saves the
    // registry; the checks below follow these three effects.
    ASSERT_TRUE(wide->recordRelinearization("Refined 3"));
    EXPECT_EQ(model->refinementName("Wide Left"), "Refined 3");
    const int station = wide->stationId();
    const int items = TDM_GetNrHistoryItems(tdm(), station, 3);
    // Needed before items - 1 is used as the index of the newest item.
    ASSERT_GE(items, 1);
    EXPECT_EQ(ProoferModel::historyActionKind(TDM_HistoryItemGetActionName(tdm(), station, 3, items - 1)),
              ProoferModel::Relinearization);
    TDM_Registry* other = TDM_Init(m_library, 0);
    ASSERT_NE(other, nullptr);
    EXPECT_EQ(TDM_GetNrHistoryItems(other, station, 3), items); // saved
    TDM_End(other);
}

TEST_F(VynConnectionModelTest, NoStopPendingWithoutAnInstalledLocalProofServer)
{
    // Answers false where no such service is installed, and needs no model to be asked.
    EXPECT_FALSE(VynConnectionModel::isLocalProofServiceStopPending());
}

} // namespace
