// The program's view of one proof server: its output devices with their
// cached settings, its workflows, and the device-manager records the
// program keeps for those devices. Proofer models ask it about "their"
// device by name, through the virtual questions below (a test may answer
// them itself). Its devices are read on any thread and taken into its
// cache on the thread that reads the cache, the GUI thread once the program
// runs. It emits nothing and touches no widget. In a user's action on the GUI thread (AppServices/
// OffGuiThread.h), the questions it asks the server (the connection check,
// a device's state and inline instrument, the three settings it writes) go
// to the server off that thread.
#pragma once

#include "Models/VynDeviceSettings.h"

#include <boost/enable_shared_from_this.hpp>
#include <boost/noncopyable.hpp>
#include <boost/shared_ptr.hpp>

#include <set>
#include <string>
#include <utility>
#include <vector>

class Progress;
struct TDM_LinearizationInfo;
struct TDM_Registry;

class VynConnectionModel;
using VynConnectionModelPtr = boost::shared_ptr<VynConnectionModel>;

class VynConnectionModel : public boost::enable_shared_from_this<VynConnectionModel>, boost::noncopyable
{
public:
    // Connects (light login); throws std::runtime_error when that fails.
    static VynConnectionModelPtr create(const std::string& serverName, bool refreshNow, Progress* progress);
    // The process-wide model; replacing it may happen on any thread.
    static VynConnectionModelPtr instance();
    static void setInstance(const VynConnectionModelPtr& model);

    virtual ~VynConnectionModel();

    // While one lives on a thread, a device's state and its lock are told
    // from what the last refresh read and the registry holds, without asking
    // the server or registering the device: for what runs on every focus
    // change, such as the enabling of actions, where no server may be
    // waited for and no event loop may run.
    class AnswersFromLastRead
    {
    public:
        AnswersFromLastRead();
        ~AnswersFromLastRead();
        AnswersFromLastRead(const AnswersFromLastRead&) = delete;
        AnswersFromLastRead& operator=(const AnswersFromLastRead&) = delete;
        static bool active();
    };

    bool connectionIsValid() const;
    // Reads the output devices again (progress 0 to 100); true on success.
    // In a user's action on the GUI thread the server is read off it, and
    // the read is taken on it.
    virtual bool refresh(Progress* progress);
    // A refresh in two halves. readDevices asks the server, repairs shared
    // device ids and removes temporary workflows left behind, and touches
    // no cache: for any thread. takeRead makes the read the cache, on the
    // thread that reads the cache (the GUI thread once the program runs).
    virtual VynDeviceSettingsRead readDevices(Progress* progress) const;
    virtual void takeRead(VynDeviceSettingsRead read);
    virtual std::string serverName() const;
    std::string serverNameOrComputerName() const;
    bool isLocalServer() const;
    // The program's folder in the proof-folder share of the server machine,
    // reached below the mount root in ZQ_PROOF_SHARES; empty when that is
    // not configured, the server name is not a plain host name, or the
    // folders cannot be made.
    virtual std::string proofFolder() const;
    static bool isLocalProofServiceStopPending();
    // The output devices of the last refresh, in the server's order.
    virtual std::vector<std::string> outputDeviceNames() const;
    std::set<std::string> workflowNames(bool all) const;

    // Per output device, from the cache of the last refresh.
    int vantrelId(const std::string& name) const;
    bool hasDryer(const std::string& name) const;
    virtual int whitePrintingMode(const std::string& name) const;
    bool supportsWhitePrinting(const std::string& name) const;
    // Empty when the server says "None" or knows no such device.
    virtual std::string outputProfileName(const std::string& name) const;
    virtual std::string refinementName(const std::string& name) const;
    virtual std::string qlfFileName(const std::string& name) const;
    bool hasProfileAndQlf(const std::string& name) const;
    int inkSet(const std::string& name) const;
    virtual std::string mediaSetName(const std::string& name, std::string* inlineMediaSizeName = nullptr) const;
    virtual std::pair<double, double> mediaSize(const std::string& name) const;
    bool hasInlineMeasurement(const std::string& name) const;
    // Asks the server now.
    bool isOffline(const std::string& name) const;
    // The instrument of the device's inline measurement device.
    virtual int inlineDeviceIdentification(const std::string& name) const;
    // A new record the caller frees with TDM_LinearizationInfoKill; null
    // when the device is not cached.
    TDM_LinearizationInfo* linearizationInfo(const std::string& name) const;

    virtual bool setRefinement(const std::string& name, const std::string& refinement);
    virtual bool setOutputProfile(const std::string& name, const std::string& profile);
    bool setVantrelId(const std::string& name, int id);

    // Device manager.
    bool createLocalStation() const;
    bool stationExists() const;
    // The station of this server (made when missing); 0 when it cannot be.
    virtual int stationId();
    virtual bool registerDevice(const std::string& name);
    bool devicePresent(const std::string& name);
    virtual bool isLocked(const std::string& name);
    virtual bool lock(const std::string& name);
    virtual bool unlock(const std::string& name);
    // On a read not yet taken: the ids it finds shared, and the workflows
    // the wizards left behind.
    void checkForDuplicateDevices(VynDeviceSettingsRead& read) const;
    void cleanUpTemporaryWorkflows(const VynDeviceSettingsRead& read) const;

    // The same answers under the names the proofer models ask by.
    virtual std::string hostName() const;
    virtual int deviceId(const std::string& name) const;
    virtual bool isReadyForPrinting(const std::string& name) const;
    virtual bool hasDryingTime(const std::string& name) const;
    virtual int inkSetNumber(const std::string& name) const;
    virtual bool isOutputDeviceDisabled(const std::string& name) const;
    virtual bool hasInlineMeasurementDevice(const std::string& name) const;
    virtual bool isDevicePresent(const std::string& name);

    const boost::shared_ptr<VynDeviceSettingsInterface>& settings() const { return m_settings; }

protected:
    // A model on the given connection; one without (null) knows no devices,
    // for a test's own proof server answering the virtual questions.
    VynConnectionModel(const std::string& serverName, boost::shared_ptr<VynDeviceSettingsInterface> settings);

private:
    explicit VynConnectionModel(const std::string& serverName);
    VynDeviceSettingsPtr cached(const std::string& name) const;
    static TDM_Registry* registry();

    std::string m_serverName;
    boost::shared_ptr<VynDeviceSettingsInterface> m_settings;
};

// The process-wide connection (VynConnectionModel::instance): null when none
// was set up; a copy, so a caller keeps the connection it started with.
VynConnectionModelPtr connectionModel();
