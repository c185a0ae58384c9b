// The proof-server control: the one connection model of the process, the
// start-up step that (re)connects and loads the proofers, and the workflow
// settings of an output device.
#include "Controller/VynConnectControl.h"

#include "AppServices/LogStreams.h"
#include "AppServices/OffGuiThread.h"
#include "AppServices/Progress.h"
#include "AppServices/TextLookup.h"
#include "AppServices/PostToGuiThread.h"
#include "Models/ColorObjectDatabaseModel.h"
#include "Models/ProoferModel.h"
#include "Models/VynConnectionModel.h"
#include "Models/VynJob.h"
#include "Preferences/ProofServerPreferences.h"
#include "vynconnect/VynConnect.h"
#include "AppServices/Signals.h"

#include <array>
#include <atomic>
#include <cstring>
#include <exception>
#include <mutex>
#include <optional>
#include <stdexcept>
#include <ostream>
#include <thread>
#include <vector>

namespace {

constexpr int kNameSize = 256;

// Made and released on a worker (the start-up step, a refresh) while the
// GUI thread asks whether it is there: every access goes through
// controlLock, which is never held while the server is asked.
std::mutex& controlLock()
{
    static std::mutex lock;
    return lock;
}

boost::shared_ptr<VynConnectControl>& theInstanceLocked()
{
    static boost::shared_ptr<VynConnectControl> control;
    return control;
}

boost::shared_ptr<VynConnectControl> theInstance()
{
    std::lock_guard<std::mutex> guard(controlLock());
    return theInstanceLocked();
}

void setTheInstance(boost::shared_ptr<VynConnectControl> control)
{
    boost::shared_ptr<VynConnectControl> old;
    {
        std::lock_guard<std::mutex> guard(controlLock());
        old = theInstanceLocked();
        theInstanceLocked() = std::move(control);
    }
    // The old control (and its connection) goes outside the lock.
}

std::atomic<bool>& requested()
{
    static std::atomic<bool> flag{false};
    return flag;
}

boost::signals2::signal<void(bool)>& connectedSignal()
{
    static boost::signals2::signal<void(bool)> signal;
    return signal;
}

std::mutex& settingsLock()
{
    static std::mutex lock;
    return lock;
}

std::chrono::milliseconds& stopWaitLimit()
{
    static std::chrono::milliseconds limit{std::chrono::minutes(2)};
    return limit;
}

std::function<bool()>& stoppingProbe()
{
    static std::function<bool()> probe = [] { return VynConnectionModel::isLocalProofServiceStopPending(); };
    return probe;
}

bool localServerStopping()
{
    std::function<bool()> probe;
    {
        std::lock_guard<std::mutex> guard(settingsLock());
        probe = stoppingProbe();
    }
    return probe && probe();
}

// The server a reconnection of connectAndLoadProofers could not reach, which
// the next one tries again: it is the server the control was made for (the
// settings file's, for the assistant), which the preferences need not name.
// Empty when the last reconnection worked or the control was released from
// outside (the preferences then name the server to connect to).
struct LostServer
{
    bool lost = false;
    std::string name;
};

LostServer& lostServer()
{
    static LostServer server;
    return server;
}

// The server the instance was made for.
std::string& instanceServer()
{
    static std::string name;
    return name;
}

// Reads the named value of each workflow; the value when every read worked
// and all agree.
std::optional<int> agreedValue(const std::vector<std::string>& workflows, const char* server,
                               int (*read)(const char*, int*, const char*))
{
    std::optional<int> agreed;
    for (const auto& w : workflows) {
        int v = 0;
        if (read(w.c_str(), &v, server) != 1)
            return std::nullopt;
        if (agreed && *agreed != v)
            return std::nullopt;
        agreed = v;
    }
    return agreed;
}

} // namespace

VynConnectControl::VynConnectControl(const std::string& serverName)
{
    VynConnectionModelPtr connection = VynConnectionModel::create(serverName, false, nullptr);
    // The library hands out a link it still holds to the server, which its
    // cache calls alive for a while after the server went away.
    if (!VynJob::serverAnswers(serverName))
        throw std::runtime_error("The proof server " + connection->serverName() + " does not answer");
    VynConnectionModel::setInstance(connection);
}

VynConnectControl::~VynConnectControl() { VynConnectionModel::setInstance(VynConnectionModelPtr()); }

bool VynConnectControl::create(const std::string& serverName)
{
    requested().store(true);
    if (!theInstance()) {
        try {
            setTheInstance(boost::shared_ptr<VynConnectControl>(new VynConnectControl(serverName)));
            std::lock_guard<std::mutex> guard(settingsLock());
            instanceServer() = serverName;
        } catch (const std::exception& e) {
            logErrorStream() << e.what() << '\n';
            announceProofServerConnected(false);
            return false;
        }
    }
    announceProofServerConnected(true);
    return static_cast<bool>(theInstance());
}

void VynConnectControl::destroy()
{
    setTheInstance(nullptr);
    std::lock_guard<std::mutex> guard(settingsLock());
    lostServer() = LostServer();
}

void VynConnectControl::release(std::chrono::milliseconds limit)
{
    std::vector<std::string> running;
    if (!waitForOffGuiWork(limit, &running))
        for (const std::string& work : running)
            logErrorStream() << "The program ended while " << work << " was still under way" << '\n';
    destroy();
}

std::string VynConnectControl::serverToConnect()
{
    ProofServerPreferences* prefs = ProofServerPreferences::instance();
    std::lock_guard<std::mutex> guard(settingsLock());
    return lostServer().lost ? lostServer().name : prefs->serverName();
}

VynConnectControl* VynConnectControl::instance()
{
    const boost::shared_ptr<VynConnectControl> control = theInstance();
    if (!control)
        logErrorStream() << "VynConnectControl::instance() not initialized" << '\n';
    return control.get();
}

bool VynConnectControl::isInitialized() { return static_cast<bool>(theInstance()); }

bool VynConnectControl::initializationRequested() { return requested().load(); }

bool VynConnectControl::testConnection(const std::string& serverName)
{
    try {
        VynConnectControl probe(serverName);
    } catch (const std::exception& e) {
        logErrorStream() << e.what() << '\n';
        return false;
    }
    return true;
}

void VynConnectControl::connectAndLoadProofers(Progress* parent)
{
    Progress progress(parent);
    ProofServerPreferences* prefs = ProofServerPreferences::instance();
    if (prefs->option() == ProofServerPreferences::None) {
        progress.setValue(100);
        return;
    }
    // In a user's action on the GUI thread the server is asked off it (the
    // parent's listeners then run on the GUI thread, as a ProgressQObject's
    // do); the proofers are listed on the calling thread.
    const ColorObjectDatabaseModelPtr root = colorObjectDatabaseModel();
    const boost::shared_ptr<ProofersModel> proofers = root ? root->proofers() : boost::shared_ptr<ProofersModel>();
    VynConnectionModelPtr reading;
    VynDeviceSettingsRead read;
    offGuiThread([&] {
        connectToServer(progress);
        // The proofers are what the devices are read for.
        if (proofers && theInstance())
            reading = VynConnectionModel::instance();
        if (reading) {
            Progress loading(&progress, 25, 100, true);
            loading.setText(localizeKey("LOADING PROOFERS..."));
            read = reading->readDevices(&loading);
        }
    });
    if (reading)
        reading->takeRead(std::move(read));
    if (proofers) {
        const ProofersModel::FromLastRead listing;
        proofers->loadChildren(true, nullptr, nullptr);
    }
    progress.setValue(100);
}

void VynConnectControl::connectToServer(Progress& progress)
{
    const std::string server = serverToConnect();
    if (theInstance()) {
        VynConnectionModelPtr connection = VynConnectionModel::instance();
        if (connection && connection->isLocalServer() && localServerStopping()) {
            progress.setText(localizeKey("WAITING FOR PROOF SERVER..."));
            // A service can hang in its stop state; after the limit the
            // connection is judged as it is.
            std::chrono::milliseconds limit;
            {
                std::lock_guard<std::mutex> guard(settingsLock());
                limit = stopWaitLimit();
            }
            const auto deadline = std::chrono::steady_clock::now() + limit;
            while (localServerStopping()) {
                if (std::chrono::steady_clock::now() >= deadline) {
                    logErrorStream() << "The local proof server is still stopping; going on without waiting" << '\n';
                    break;
                }
                std::this_thread::sleep_for(std::chrono::milliseconds(100));
            }
        }
        // The library's own check answers from its cache for a while after
        // the server went away: a real request tells whether it still answers.
        if (!connection || !connection->connectionIsValid() || !VynJob::serverAnswers(connection->serverName())) {
            progress.setText(localizeKey("RECONNECTING TO PROOF SERVER..."));
            // The old connection goes with the control: one still held here
            // would keep the library's link to the server, and the new
            // connection would take that dead link over.
            connection.reset();
            // Reconnected to the server the control was made for.
            std::string again;
            {
                std::lock_guard<std::mutex> guard(settingsLock());
                again = instanceServer();
            }
            destroy();
            if (!create(again)) {
                std::lock_guard<std::mutex> guard(settingsLock());
                lostServer() = LostServer{true, again};
            }
        }
    } else {
        progress.setText(localizeKey("CONNECTING TO PROOF SERVER..."));
        if (create(server)) {
            std::lock_guard<std::mutex> guard(settingsLock());
            lostServer() = LostServer();
        }
    }
}

bool VynConnectControl::deviceWorkflowSettings(boost::shared_ptr<VynConnectionModel> connection,
                                               const std::string& deviceName, DeviceWorkflowSettings* out)
{
    // Read before a print request's workflow is made, on the GUI thread: the
    // server is asked off it.
    if (KeepGuiEventsGoing::active())
        return offGuiThread([&] { return deviceWorkflowSettings(connection, deviceName, out); });
    if (!out || !connection)
        return false;
    const std::string serverName = connection->serverName();
    const char* server = serverName.c_str();
    const int count = VynConnect_getNbrWorkflows(server);
    if (count <= 0)
        return false;
    // One block of rows, read with its row count so that a server that
    // gained workflows since the count cannot write past the block.
    std::vector<char> block(static_cast<size_t>(count) * kNameSize, '\0');
    char* rows = block.data();
    const int filled = VynConnect_getWorkflowNamesBounded(&rows, kNameSize, count, server);
    if (filled <= 0)
        return false;
    std::vector<std::string> matching;
    for (int i = 0; i < std::min(filled, count); ++i) {
        const char* row = block.data() + static_cast<size_t>(i) * kNameSize;
        const std::string workflow(row, strnlen(row, kNameSize));
        std::array<char, kNameSize> device{};
        if (VynConnect_getOutputDeviceName(workflow.c_str(), device.data(), kNameSize, server) == 1
            && std::string(device.data(), strnlen(device.data(), kNameSize)) == deviceName)
            matching.push_back(workflow);
    }
    out->noise = 0;
    out->missingDots = 0;
    out->firstPrintableDot = 0;
    if (matching.empty())
        return true;
    if (auto v = agreedValue(matching, server, &VynConnect_getNoise))
        out->noise = *v;
    if (auto v = agreedValue(matching, server, &VynConnect_getMissingDots))
        out->missingDots = *v;
    if (auto v = agreedValue(matching, server, &VynConnect_getFirstPrintableDot))
        out->firstPrintableDot = *v;
    if (auto v = agreedValue(matching, server, &VynConnect_getBidirectional))
        out->bidirectional = *v != 0;
    if (auto v = agreedValue(matching, server, &VynConnect_getSpeedFactor))
        out->speedFactor = *v;
    return true;
}

void VynConnectControl::setStopWaitLimit(std::chrono::milliseconds limit)
{
    std::lock_guard<std::mutex> guard(settingsLock());
    stopWaitLimit() = limit;
}

void VynConnectControl::setLocalServerStoppingProbe(std::function<bool()> probe)
{
    std::lock_guard<std::mutex> guard(settingsLock());
    stoppingProbe() = probe
                          ? std::move(probe)
                          : std::function<bool()>([] { return VynConnectionModel::isLocalProofServiceStopPending(); });
}

boost::signals2::connection connectProofServerConnected(std::function<void(bool)> slot)
{
    return connectedSignal().connect(std::move(slot));
}

void announceProofServerConnected(bool connected)
{
    // The listeners are views: they run on the GUI thread, after the caller
    // (a start-up or preference worker) has gone on.
    runOnGuiThread([connected] { connectedSignal()(connected); }, false);
}

bool isLocalProofServerInstalled() { return VynConnect_IsLocalProofServerInstalled(nullptr) != 0; }
