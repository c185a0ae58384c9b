// The program's link to the proof server: making the control makes the
// process-wide connection model, releasing it clears the connection. Around
// that: the start-up step that (re)connects and loads the proofers, a
// connection test, the workflow settings of an output device and the
// temporary workflows that charts are printed through.
#pragma once

#include <boost/shared_ptr.hpp>

#include <chrono>
#include <functional>
#include <string>

class Progress;
class VynConnectionModel;
class VynWorkflow;

namespace boost::signals2 {
class connection;
}

// The per-workflow values of an output device that a temporary workflow
// copies ("Process/Noise", "Process/MissingDots", "Process/FirstPrintableDot",
// "Workflow/Speedfactor", "Output/Prn/Specific/PrintDirection").
struct DeviceWorkflowSettings
{
    int noise = 0;
    int missingDots = 0;
    int firstPrintableDot = 0;
    int speedFactor = 0;
    bool bidirectional = false;
};

class VynConnectControl
{
public:
    // Connects; throws std::exception when the server cannot be reached.
    explicit VynConnectControl(const std::string& serverName);
    ~VynConnectControl();
    VynConnectControl(const VynConnectControl&) = delete;
    VynConnectControl& operator=(const VynConnectControl&) = delete;

    // Makes the one instance unless it exists (a second call with another
    // server does not reconnect) and announces the outcome.
    static bool create(const std::string& serverName);
    static void destroy();
    // The program's end: waits for the server work still running off the
    // GUI thread (a workflow's delete, a list's read), up to the limit, and
    // logs by name what it could not wait for; then destroy.
    static void release(std::chrono::milliseconds limit = std::chrono::seconds(35));
    // Null, with a line on the error stream, when there is none.
    static VynConnectControl* instance();
    static bool isInitialized();
    static bool initializationRequested();
    // Connects to the server and clears the current connection again.
    static bool testConnection(const std::string& serverName);
    // Start-up step: (re)connects as the preferences say and loads the
    // proofers. For a worker thread behind a progress dialog, or a user's
    // action on the GUI thread (AppServices/OffGuiThread.h), which goes on
    // with its events while the server is asked.
    static void connectAndLoadProofers(Progress* parent);
    // The server connectAndLoadProofers connects to when there is no
    // instance: the one its last reconnection lost (the server the control
    // was made for), else the one the preferences name ("" for this
    // computer's).
    static std::string serverToConnect();
    // Both ask the server off the GUI thread in a user's action there
    // (AppServices/OffGuiThread.h).
    static bool deviceWorkflowSettings(boost::shared_ptr<VynConnectionModel> connection, const std::string& deviceName,
                                       DeviceWorkflowSettings* out);
    // An internal workflow for the device with the settings written into
    // it; empty without a connection or when the server refuses.
    static boost::shared_ptr<VynWorkflow> makeTemporaryWorkflow(boost::shared_ptr<VynConnectionModel> connection,
                                                                const std::string& deviceName,
                                                                const DeviceWorkflowSettings& settings);

    // How long connectAndLoadProofers waits for a stopping local proof
    // server before it goes on (the service may hang in that state).
    static void setStopWaitLimit(std::chrono::milliseconds limit);
    // Whether the local proof server's service is stopping; tests replace it.
    static void setLocalServerStoppingProbe(std::function<bool()> probe);

private:
    // The connecting half of connectAndLoadProofers: it asks the server.
    static void connectToServer(Progress& progress);
};

// Listens to the outcome of every VynConnectControl::create. The listener
// runs on the GUI thread, queued through the poster, whatever thread
// connected.
boost::signals2::connection connectProofServerConnected(std::function<void(bool)> slot);
// Announces a connection outcome (the preference pane does after its test).
void announceProofServerConnected(bool connected);

bool isLocalProofServerInstalled();
