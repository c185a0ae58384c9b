// The proof-server connection model: answers about output devices from the
// cache of the last refresh, writes the three device settings, keeps the
// device-manager records of the devices, and after each refresh repairs
// devices that share one device-manager id and removes the temporary
// workflows the wizards left behind.
#include "Models/VynConnectionModel.h"

#include "AppServices/LogStreams.h"
#include "AppServices/OffGuiThread.h"
#include "AppServices/PathHelpers.h"
#include "AppServices/ProcessHandles.h"
#include "AppServices/Progress.h"
#include "Imported/HueDeviceRegistryShared/DeviceRegistry.h"
#include "Imported/Platform/ServiceControl.h"
#include "vynconnect/VynConnect.h"

#define VYNIM_CPP_LINKAGE
#include "vyninlinemeasurement/VynInlineMeasurement.h"

#include <cstdlib>
#include <map>
#include <mutex>
#include <ostream>
#include <strings.h>
#include <unistd.h>
#include <utility>

namespace {

// Width of one name row handed to readVynNameList. Both workflow lists read by workflowNames use
// it.
constexpr int kWorkflowRowSize = 256;
constexpr int kInlineMeasurementDevice = 65;

// A function-local static is built on first use and its construction is thread-safe, so the lock
// can be used from any thread without depending on the initialisation order of other files.
std::mutex& instanceLock()
{
    static std::mutex lock;
    return lock;
}

// Replaced on the connection control's worker thread and read on the GUI
// thread: every access goes through instanceLock.
VynConnectionModelPtr& currentInstance()
{
    static VynConnectionModelPtr model;
    return model;
}

// Only the exact text "None" becomes empty, since the comparison is case-sensitive. Callers can
// then test for a missing profile or refinement with empty().
std::string orEmptyForNone(const std::string& text) { return text == "None" ? std::string() : text; }

// The server's paths are its own, with backslashes.
std::string qlfFileOf(const VynDeviceSettings& s)
{
    // With no separator find_last_of gives npos, and npos + 1 wraps to 0, so the whole text is
    // kept. "C:\lin\matte.qlf" gives "matte.qlf", and "None" gives an empty string.
    return orEmptyForNone(s.qlfFile.substr(s.qlfFile.find_last_of("/\\") + 1));
}

// Makes a new record on each call that the receiver has to free. The temporary string from
// qlfFileOf lives until the call has returned, so its c_str() stays valid for the library.
TDM_LinearizationInfo* linearizationInfoOf(const VynDeviceSettings& s)
{
    return TDM_LinearizationInfoNew(s.model.c_str(), s.mediaSetName.c_str(), qlfFileOf(s).c_str());
}

// Cuts a port off: "proof1:8080" gives "proof1". Without a colon find gives npos and substr keeps
// the whole name.
std::string hostPart(const std::string& serverName) { return serverName.substr(0, serverName.find(':')); }

// A host name or address: letters, digits, '-', '.' and '_', not only dots.
bool isPlainHostName(const std::string& host)
{
    // The name becomes one folder level below the mount root in proofFolder, so names made only of
    // dots, such as "." and "..", are refused along with empty and overlong ones.
    if (host.empty() || host.size() > 253 || host.find_first_not_of('.') == std::string::npos)
        return false;
    // The cast matters because isalnum is undefined for negative values, which a plain char holds
    // for non-ASCII bytes on many platforms.
    for (char c : host)
        if (!(std::isalnum(static_cast<unsigned char>(c)) || c == '-' || c == '.' || c == '_'))
            return false;
    return host.find("..") == std::string::npos;
}

bool existsOrMade(const std::string& folder) { return isExistingDirectory(folder) || makeDirectory(folder); }

// The COMPUTERNAME variable wins over the system's host name. An empty result means that neither
// could be had, and isLocalServer then does not match by computer name.
std::string thisComputerName()
{
    const char* name = std::getenv("COMPUTERNAME");
    if (name && *name)
        return name;
    // The buffer is zeroed and one byte is held back from gethostname, so the text stays
    // terminated even when a long name is cut.
    char host[256] = {};
    if (gethostname(host, sizeof host - 1) == 0)
        return host;
    return std::string();
}

// Names the program gives the workflows it makes for a device ("<device>-
// VantrelInternal<suffix>", or with a three-place counter before the mark)
// or clones ("<source>-<id>-VantrelInternal"): a user's workflow that merely
// contains the word is never taken for one of them.
bool isTemporaryWorkflowName(const std::string& workflow, const std::string& device)
{
    const size_t mark = workflow.find("-VantrelInternal");
    if (mark == std::string::npos)
        return false;
    // Everything before the mark decides. For device "P1", "P1-VantrelInternal" leaves "P1" and an
    // empty counter, and "P1 12-VantrelInternal" leaves the counter " 12"; both are accepted.
    const std::string prefix = workflow.substr(0, mark);
    if (prefix.compare(0, device.size(), device) == 0) {
        const std::string counter = prefix.substr(device.size());
        if (counter.empty())
            return true;
        // The counter may be padded on the left with blanks, so "  7" and "012" both pass. Three
        // blanks give npos here and are refused.
        const size_t digits = counter.find_first_not_of(' ');
        if (counter.size() == 3 && digits != std::string::npos
            && counter.find_first_not_of("0123456789", digits) == std::string::npos)
            return true;
    }
    // The clone form is tried for prefixes that failed the device test too, because a clone starts
    // with its source's name. "Proof-42" passes since only digits follow the last dash; "Proof-"
    // and "Proof-a2" do not.
    const size_t dash = prefix.rfind('-');
    return dash != std::string::npos && dash + 1 < prefix.size()
           && prefix.find_first_not_of("0123456789", dash + 1) == std::string::npos;
}

} // namespace

VynConnectionModelPtr VynConnectionModel::create(const std::string& serverName, bool refreshNow, Progress* progress)
{
    // The constructor is private, so the object is made with new here and handed to a shared
    // pointer at once, which also sets up shared_from_this. The result of the refresh is not
    // passed on: a caller gets a model even when the read did not connect.
    VynConnectionModelPtr model(new VynConnectionModel(serverName));
    if (refreshNow)
        model->refresh(progress);
    return model;
}

VynConnectionModelPtr VynConnectionModel::instance()
{
    std::lock_guard<std::mutex> guard(instanceLock());
    return currentInstance();
}

void VynConnectionModel::setInstance(const VynConnectionModelPtr& model)
{
    // Declared outside the inner block so that it is destroyed after the guard. If the last
    // reference went while the lock was held, a destructor that called instance() would lock the
    // same non-recursive mutex twice.
    VynConnectionModelPtr old;
    {
        std::lock_guard<std::mutex> guard(instanceLock());
        old = currentInstance();
        currentInstance() = model;
    }
    // The old model (and its connection) goes outside the lock.
}

VynConnectionModelPtr connectionModel() { return VynConnectionModel::instance(); }

VynConnectionModel::VynConnectionModel(const std::string& serverName) : m_serverName(serverName)
{
    // The name is completed before the settings interface is made, so both work with the same
    // server name. It can still be empty when COMPUTERNAME is not set.
    if (m_serverName.empty())
        m_serverName = serverNameOrComputerName();
    m_settings.reset(new VynDeviceSettingsInterface(m_serverName));
}

VynConnectionModel::VynConnectionModel(const std::string& serverName,
                                       boost::shared_ptr<VynDeviceSettingsInterface> settings)
    : m_serverName(serverName), m_settings(std::move(settings))
{}

VynConnectionModel::~VynConnectionModel() = default;

TDM_Registry* VynConnectionModel::registry() { return deviceManagerHandle(); }

bool VynConnectionModel::connectionIsValid() const
{
    return offGuiThread([this] { return VynConnect_connectionIsValid(m_serverName.c_str()); });
}

bool VynConnectionModel::refresh(Progress* progress)
{
    if (!m_settings)
        return false;
    // A worker must not drive the caller's progress, whose listeners may be
    // widgets: the value goes to it once the read is back.
    Progress* const reading = KeepGuiEventsGoing::active() ? nullptr : progress;
    // readDevices runs off the GUI thread when offGuiThread decides so, but its result comes back
    // here, and the cache is replaced by takeRead on the calling thread.
    VynDeviceSettingsRead read = offGuiThread([&] { return readDevices(reading); });
    // Kept aside before the read is moved from, as its contents must not be relied on afterwards.
    const bool refreshed = read.connected;
    takeRead(std::move(read));
    // The progress ends at 100 for a failed read too, so the return value is what tells success.
    if (progress)
        progress->setValue(100.0);
    return refreshed;
}

VynDeviceSettingsRead VynConnectionModel::readDevices(Progress* progress) const
{
    if (!m_settings)
        return VynDeviceSettingsRead();
    VynDeviceSettingsRead read = m_settings->readAll(progress);
    if (read.connected) {
        // The order matters: the clean-up looks up each device's id in this read to ask whether
        // the device is locked, so shared ids have to be replaced first. Both steps are skipped
        // when the server was not reached.
        checkForDuplicateDevices(read);
        cleanUpTemporaryWorkflows(read);
    }
    return read;
}

void VynConnectionModel::takeRead(VynDeviceSettingsRead read)
{
    if (m_settings)
        m_settings->take(std::move(read));
}

std::string VynConnectionModel::serverName() const { return m_serverName; }

std::string VynConnectionModel::serverNameOrComputerName() const
{
    if (!m_serverName.empty())
        return m_serverName;
    const char* name = std::getenv("COMPUTERNAME");
    if (name && *name)
        return name;
    logErrorStream() << "Could not get computer name" << std::endl;
    return std::string();
}

bool VynConnectionModel::isLocalServer() const
{
    // The stored name is never empty unless the computer name is missing
    // too, so comparing it with serverNameOrComputerName would hold for
    // every server: compare with this computer's name instead.
    const std::string host = hostPart(m_serverName);
    // The port is already gone and case is ignored, so "LocalHost:8080" counts as local. An empty
    // host counts as local as well.
    if (host.empty() || strcasecmp(host.c_str(), "localhost") == 0 || host == "127.0.0.1")
        return true;
    const std::string computer = thisComputerName();
    return !computer.empty() && strcasecmp(host.c_str(), computer.c_str()) == 0;
}

std::string VynConnectionModel::proofFolder() const
{
    const std::string host = hostPart(serverNameOrComputerName());
    const char* shares = std::getenv("ZQ_PROOF_SHARES");
    if (host.empty() || !shares || !*shares || !isPlainHostName(host))
        return std::string();
    // With the mount root "/mnt/proof" and the server "rip1:8080" the result is
    // "/mnt/proof/rip1/ProofFolder/Chromaplan".
    const std::string machine = appendPath(shares, host);
    const std::string folder = appendPath(machine, "ProofFolder");
    // The machine's folder must exist already and is not made here; only the two levels below it
    // are. A share that is not mounted thus gives an empty answer instead of a new local folder.
    if (!isExistingDirectory(machine) || !existsOrMade(folder))
        return std::string();
    const std::string sub = appendPath(folder, "Chromaplan");
    return existsOrMade(sub) ? sub : std::string();
}

bool VynConnectionModel::isLocalProofServiceStopPending()
{
    auto manager = platform::ServiceManager::open();
    if (!manager)
        return false;
    char version[64] = {};
    if (VynConnect_IsLocalProofServerInstalled(version) == 0)
        return false;
    const std::string installed = version;
    // The service name depends on the installed version, compared as whole text: "10.0.x" and
    // "10.1" take the first name, while "10.1.2" would take the second.
    const char* service =
        installed == "10.0.x" || installed == "10.1" ? "Tressel Proof Server" : "Vantrel Proof Server";
    return manager->stopPending(service);
}

std::vector<std::string> VynConnectionModel::outputDeviceNames() const
{
    return m_settings ? m_settings->outputDeviceNames() : std::vector<std::string>();
}

std::set<std::string> VynConnectionModel::workflowNames(bool all) const
{
    const char* server = m_serverName.c_str();
    // The count and the name function must be chosen by the same flag, or the row count would
    // belong to the other list.
    const int count = all ? VynConnect_getAllNbrWorkflows(server) : VynConnect_getNbrWorkflows(server);
    int filled = 0;
    const auto rows = readVynNameList(
        count, kWorkflowRowSize, all ? &VynConnect_getAllWorkflowNamesBounded : &VynConnect_getWorkflowNamesBounded,
        server, &filled);
    // Only the rows reported as filled are taken, as fewer may arrive than were counted. The set
    // sorts the names and drops duplicates, so the server's order is lost.
    return std::set<std::string>(rows.begin(), rows.begin() + filled);
}

// The per-device getters below read through here and must cope with a null pointer, for which they
// give a neutral answer such as -1, false or an empty string.
VynDeviceSettingsPtr VynConnectionModel::cached(const std::string& name) const
{
    return m_settings ? m_settings->deviceSettings(name) : VynDeviceSettingsPtr();
}

// A negative id stands for no id: registerDevice then fetches a new one, and the lock and presence
// questions answer false.
int VynConnectionModel::vantrelId(const std::string& name) const
{
    auto s = cached(name);
    return s ? s->vantrelId : -1;
}

bool VynConnectionModel::hasDryer(const std::string& name) const
{
    auto s = cached(name);
    return s && s->dryingTime > 0;
}

int VynConnectionModel::whitePrintingMode(const std::string& name) const
{
    auto s = cached(name);
    // An uncached device answers 3, the value supportsWhitePrinting takes as no white printing.
    return s ? s->whitePrintingMode : 3;
}

bool VynConnectionModel::supportsWhitePrinting(const std::string& name) const { return whitePrintingMode(name) != 3; }

std::string VynConnectionModel::outputProfileName(const std::string& name) const
{
    auto s = cached(name);
    return s ? orEmptyForNone(s->vantrelProfile) : std::string();
}

std::string VynConnectionModel::refinementName(const std::string& name) const
{
    auto s = cached(name);
    return s ? orEmptyForNone(s->refinement) : std::string();
}

std::string VynConnectionModel::qlfFileName(const std::string& name) const
{
    auto s = cached(name);
    return s ? qlfFileOf(*s) : std::string();
}

bool VynConnectionModel::hasProfileAndQlf(const std::string& name) const
{
    return !outputProfileName(name).empty() && !qlfFileName(name).empty();
}

int VynConnectionModel::inkSet(const std::string& name) const
{
    auto s = cached(name);
    return s ? s->inkSet : -1;
}

std::string VynConnectionModel::mediaSetName(const std::string& name, std::string* inlineMediaSizeName) const
{
    auto s = cached(name);
    // The out parameter is written for an unknown device too, so a caller's string does not keep
    // the size of an earlier device.
    if (inlineMediaSizeName)
        *inlineMediaSizeName = s ? s->inlineMediaSizeName : std::string();
    return s ? s->mediaSetName : std::string();
}

std::pair<double, double> VynConnectionModel::mediaSize(const std::string& name) const
{
    auto s = cached(name);
    return s ? std::make_pair(s->mediaWidth, s->mediaHeight) : std::make_pair(0.0, 0.0);
}

bool VynConnectionModel::hasInlineMeasurement(const std::string& name) const
{
    auto s = cached(name);
    return s && s->measurementDevice == kInlineMeasurementDevice;
}

namespace {
// A count rather than a flag, so that nested guards work: with two alive, the end of the inner one
// leaves 1 and the mode stays on. Being per thread, a guard must end on the thread that made it
// and does not affect others.
thread_local int g_answersFromLastRead = 0;
} // namespace

VynConnectionModel::AnswersFromLastRead::AnswersFromLastRead() { ++g_answersFromLastRead; }
VynConnectionModel::AnswersFromLastRead::~AnswersFromLastRead() { --g_answersFromLastRead; }
bool VynConnectionModel::AnswersFromLastRead::active() { return g_answersFromLastRead > 0; }

bool VynConnectionModel::isOffline(const std::string& name) const
{
    // Inside the guard the state comes from the cache, otherwise from a question to the settings
    // interface. A device that is not cached, or a model without a connection, counts as offline.
    if (AnswersFromLastRead::active()) {
        const auto s = cached(name);
        return !s || s->onlineState == 3;
    }
    return !m_settings || m_settings->outputDeviceState(name) == 3;
}

int VynConnectionModel::inlineDeviceIdentification(const std::string& name) const
{
    return offGuiThread(
        [&] { return int(VynIM_getInlineDeviceIdentificationFromOutputDevice(m_serverName.c_str(), name.c_str())); });
}

TDM_LinearizationInfo* VynConnectionModel::linearizationInfo(const std::string& name) const
{
    auto s = cached(name);
    return s ? linearizationInfoOf(*s) : nullptr;
}

// The three setters share one pattern: the tests run left to right, so nothing is written without
// a connection object or while the connection check fails. False does not tell which step failed.
bool VynConnectionModel::setRefinement(const std::string& name, const std::string& refinement)
{
    return m_settings && connectionIsValid() && m_settings->setRefinement(name, refinement);
}

bool VynConnectionModel::setOutputProfile(const std::string& name, const std::string& profile)
{
    return m_settings && connectionIsValid() && m_settings->setOutputProfile(name, profile);
}

bool VynConnectionModel::setVantrelId(const std::string& name, int id)
{
    return m_settings && connectionIsValid() && m_settings->setVantrelId(name, id);
}

// Plain forwards. Overriding deviceId changes only what callers of that name see; registerDevice,
// lock and unlock go on using vantrelId.
std::string VynConnectionModel::hostName() const { return serverNameOrComputerName(); }
int VynConnectionModel::deviceId(const std::string& name) const { return vantrelId(name); }
bool VynConnectionModel::isReadyForPrinting(const std::string& name) const { return hasProfileAndQlf(name); }
bool VynConnectionModel::hasDryingTime(const std::string& name) const { return hasDryer(name); }
int VynConnectionModel::inkSetNumber(const std::string& name) const { return inkSet(name); }
bool VynConnectionModel::isOutputDeviceDisabled(const std::string& name) const { return isOffline(name); }
bool VynConnectionModel::hasInlineMeasurementDevice(const std::string& name) const
{
    return hasInlineMeasurement(name);
}
bool VynConnectionModel::isDevicePresent(const std::string& name) { return devicePresent(name); }

bool VynConnectionModel::createLocalStation() const
{
    // Calling this repeatedly is harmless, as an existing station ends it at once. It is const
    // although it may add to the registry, because the model's own members stay unchanged.
    if (TDM_GetStationID(registry(), m_serverName.c_str()) >= 0)
        return true;
    if (TDM_AddStation(registry(), m_serverName.c_str()) < 0) {
        logErrorStream() << "Failed to create local station" << std::endl;
        return false;
    }
    return TDM_GetStationID(registry(), m_serverName.c_str()) >= 0;
}

bool VynConnectionModel::stationExists() const { return TDM_GetStationID(registry(), m_serverName.c_str()) >= 0; }

int VynConnectionModel::stationId()
{
    if (!createLocalStation())
        return 0;
    return TDM_GetStationID(registry(), m_serverName.c_str());
}

bool VynConnectionModel::registerDevice(const std::string& name)
{
    if (!createLocalStation())
        return false;
    const int station = TDM_GetStationID(registry(), m_serverName.c_str());
    if (station < 0)
        return false;
    // Three cases follow: a device without an id gets one, a device whose id is in the registry is
    // finished, and a device whose id the registry lacks is added under that id.
    int id = vantrelId(name);
    if (id < 0) {
        id = TDM_GetUniqueDeviceID(registry(), station);
        if (id < 0) {
            logErrorStream() << "Failed to get unique device ID for station: " << station << std::endl;
            return false;
        }
        // The id goes to the server before the registry record is made, so a refused write ends
        // here with no device added.
        if (!setVantrelId(name, id)) {
            logErrorStream() << "Failed to set device ID for device: " << name << " on station " << station
                             << std::endl;
            return false;
        }
    } else if (TDM_DevicePresent(registry(), station, id) != 0) {
        return true;
    } else {
        logInfoStream() << "Could not find device '" << name << "' in huedeviceregistry with id: " << id << std::endl;
    }
    if (TDM_AddDevice(registry(), station, id, name.c_str()) != 0) {
        logErrorStream() << "Failed to add device " << name << " to station " << station << std::endl;
        return false;
    }
    // TDM_AddDevice and TDM_Save report success with 0, whereas TDM_DevicePresent and
    // TDM_DeviceIsLocked answer yes with a non-zero value.
    if (TDM_Save(registry(), 0) == 0)
        return true;
    logErrorStream() << "Failed to save TDM database" << std::endl;
    return false;
}

bool VynConnectionModel::devicePresent(const std::string& name)
{
    const int station = stationId();
    const int id = vantrelId(name);
    return station >= 0 && id >= 0 && TDM_DevicePresent(registry(), station, id) != 0;
}

bool VynConnectionModel::isLocked(const std::string& name)
{
    // Registering may write the registry and ask the server for an id; a
    // device not registered yet is locked by nobody.
    if (AnswersFromLastRead::active()) {
        const int station = TDM_GetStationID(registry(), m_serverName.c_str());
        const int id = vantrelId(name);
        return station >= 0 && id >= 0 && TDM_DeviceIsLocked(registry(), station, id) != 0;
    }
    // Outside the guard the question has side effects: an unknown device is registered first, and
    // if that fails the answer is false.
    if (!registerDevice(name))
        return false;
    const int station = stationId();
    const int id = vantrelId(name);
    return station >= 0 && id >= 0 && TDM_DeviceIsLocked(registry(), station, id) != 0;
}

bool VynConnectionModel::lock(const std::string& name)
{
    if (!registerDevice(name))
        return false;
    const int station = stationId();
    // Read after registerDevice, which may only just have given the device its id.
    const int id = vantrelId(name);
    if (station < 0 || id < 0)
        return false;
    // A lock does not nest: a device already locked is refused, whoever holds it.
    if (TDM_DeviceIsLocked(registry(), station, id) != 0) {
        logErrorStream() << "Locking the proofer " << name << " failed, because it is already locked" << std::endl;
        return false;
    }
    return TDM_LockDevice(registry(), station, id) == 0;
}

// Unlike lock, this does not register the device; one without an id just gives false.
bool VynConnectionModel::unlock(const std::string& name)
{
    const int station = stationId();
    const int id = vantrelId(name);
    return station >= 0 && id >= 0 && TDM_UnlockDevice(registry(), station, id) == 0;
}

void VynConnectionModel::checkForDuplicateDevices(VynDeviceSettingsRead& read) const
{
    const int station = TDM_GetStationID(registry(), m_serverName.c_str());
    std::map<int, std::vector<std::string>> groups;
    for (const auto& name : read.names) {
        auto s = read.find(name);
        // Devices without an id are left out, otherwise all of them would form one group under the
        // same negative value.
        if (s && s->vantrelId >= 0)
            groups[s->vantrelId].push_back(name);
    }
    for (const auto& [groupId, names] : groups) {
        // The first device in the server's order keeps the id and the later ones move. With A and
        // B on 5 and C on 7, A keeps 5, C is alone in its group, and B gets the lowest free id.
        for (size_t d = 1; d < names.size(); ++d) {
            const std::string& duplicate = names[d];
            int newId = 0;
            // An id is skipped when a device of this read uses it or the registry holds it, even
            // for a device the server no longer lists. In the example above, B gets 1 if the
            // registry holds 0.
            while (groups.count(newId) || TDM_DevicePresent(registry(), station, newId) != 0)
                ++newId;
            if (!m_settings->setVantrelIdInto(duplicate, newId, read)) {
                logErrorStream()
                    << "VynConnectionModel::checkForDuplicateDevices() - failed to set new device ID for device "
                    << duplicate << std::endl;
                continue;
            }
            // Copies the record from the shared id, so the moved device keeps the history gathered
            // under it.
            if (TDM_CopyDevice(registry(), station, groupId, newId) != 0) {
                logErrorStream()
                    << "VynConnectionModel::checkForDuplicateDevices() - failed to copy device history for device "
                    << duplicate << std::endl;
                continue;
            }
            const VynDeviceSettingsPtr settings = read.find(duplicate);
            TDM_LinearizationInfo* info = settings ? linearizationInfoOf(*settings) : nullptr;
            const std::string profile = settings ? orEmptyForNone(settings->vantrelProfile) : std::string();
            const std::string refinement = settings ? orEmptyForNone(settings->refinement) : std::string();
            const int added =
                TDM_AddHistoryItem(registry(), station, newId, TDM_GetActionListGUI()[TDM_REFINEACTION_DUPLICATE],
                                   duplicate.c_str(), profile.c_str(), refinement.c_str(), info, nullptr, "duplicate");
            // Freed before the result is looked at, so that the early continue below does not leak
            // the record.
            TDM_LinearizationInfoKill(info);
            if (added != 0) {
                logErrorStream()
                    << "VynConnectionModel::checkForDuplicateDevices() - error logging duplicateion of device "
                    << duplicate << std::endl;
                continue;
            }
            if (TDM_Save(registry(), 0) != 0) {
                logErrorStream() << "VynConnectionModel::checkForDuplicateDevices() - error saving history for device "
                                 << duplicate << std::endl;
                // A failed save gives up the rest of this group only; the outer loop goes on with
                // the next shared id. The failures above skip just the one device.
                break;
            }
        }
    }
}

void VynConnectionModel::cleanUpTemporaryWorkflows(const VynDeviceSettingsRead& read) const
{
    const int station = createLocalStation() ? TDM_GetStationID(registry(), m_serverName.c_str()) : 0;
    const std::set<std::string> all = workflowNames(true);
    const std::set<std::string> visible = workflowNames(false);
    // Goes on only when the full list is at least two names longer than the visible one: with 10
    // visible, 11 in all ends here and 12 continues.
    if (all.size() < visible.size() + 2)
        return;
    for (const auto& workflow : all) {
        // A workflow in the visible list is kept whatever its name. The plain text search spares a
        // server question for names that cannot match.
        if (visible.count(workflow) || workflow.find("VantrelInternal") == std::string::npos)
            continue;
        char device[512] = {};
        // The owning device is asked for first, because the name test below compares against it.
        // This function answers 0 for failure.
        if (VynConnect_getOutputDeviceName(workflow.c_str(), device, sizeof device, m_serverName.c_str()) == 0
            || !*device)
            continue;
        // Ends the text within the buffer even if the library filled it to the last byte.
        device[sizeof device - 1] = '\0';
        if (!isTemporaryWorkflowName(workflow, device))
            continue;
        const VynDeviceSettingsPtr settings = read.find(device);
        const int id = settings ? settings->vantrelId : -1;
        // A workflow stays when its device is not in the read, has no id or is locked, since a
        // locked device may be in use.
        if (id < 0 || TDM_DeviceIsLocked(registry(), station, id) != 0)
            continue;
        // Here 0 means failure, the opposite of the registry calls. The first failed deletion ends
        // the clean-up, and workflows left over are looked at again after the next connected read.
        if (VynConnect_deleteWorkflow(workflow.c_str(), m_serverName.c_str()) == 0) {
            logErrorStream() << "VynConnectionModel::cleanUpTemporaryWorkflows(): failed to delete temporary workflow "
                             << workflow << std::endl;
            return;
        }
    }
}
