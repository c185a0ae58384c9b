// Reading the output devices of one proof server through the connection
// library into a cache of their settings, and the three device settings the
// program writes.
#include "Models/VynDeviceSettings.h"

#include "Models/ColorLibraryContext.h"

#include "AppServices/OffGuiThread.h"
#include "AppServices/Progress.h"
#include "Imported/HueCoreShared/InkSets.h"
#include "vynconnect/VynConnect.h"

#include <boost/make_shared.hpp>

#include <algorithm>
#include <cstring>
#include <stdexcept>

namespace {

// Serves both as the buffer size for single texts and as the row size of the device name list, so
// the two share one length limit.
constexpr int kTextSize = 512;

// Reads one text through a zeroed buffer; empty when the call fails.
template <class Call>
std::string readText(Call call)
{
    char buffer[kTextSize] = {};
    if (call(buffer) == 0)
        return std::string();
    // The call may have filled the buffer without a terminator. Giving up the last byte ends the
    // conversion to a string inside the buffer, so a text keeps at most 511 bytes.
    buffer[kTextSize - 1] = '\0';
    return buffer;
}

} // namespace

// For a positive count the result has exactly count entries, and filled tells how many of them the
// call delivered. With count 5 and a call that answers 3, five names come back, the last two
// empty, and filled is 3; an answer of 7 is cut to 5.
std::vector<std::string> readVynNameList(int count, int rowSize, VynBoundedList list, const char* server, int* filled)
{
    // Set before the early return, so that a caller reads 0 and not its old value when there is
    // nothing to list.
    if (filled)
        *filled = 0;
    if (count <= 0 || rowSize <= 0)
        return {};
    // Both factors are widened before the multiplication; as a product of two ints a large list
    // could overflow.
    std::vector<char> block(static_cast<size_t>(count) * static_cast<size_t>(rowSize), '\0');
    char* base = block.data();
    const int rows = std::min(list(&base, rowSize, count, server), count);
    std::vector<std::string> names(static_cast<size_t>(count));
    for (int i = 0; i < rows; ++i) {
        const char* row = block.data() + static_cast<size_t>(i) * static_cast<size_t>(rowSize);
        // A row filled to its last byte has no terminator, and an unbounded length would run on
        // into the next row.
        names[static_cast<size_t>(i)].assign(row, strnlen(row, static_cast<size_t>(rowSize)));
    }
    // A negative answer skips the loop above and is reported as 0 rows.
    if (filled)
        *filled = std::max(rows, 0);
    return names;
}

VynDeviceSettingsInterface::VynDeviceSettingsInterface(const std::string& serverName) : m_serverName(serverName)
{
    // When this throws, the object was never constructed and its destructor does not run, so a
    // failed login is not followed by an end call.
    if (VynConnect_initSecure(m_serverName.c_str(), 0) == 0)
        throw std::runtime_error("Could not initialize Vyn server connection to IP address: " + m_serverName);
    m_connected = true;
}

VynDeviceSettingsInterface::~VynDeviceSettingsInterface()
{
    if (!m_connected)
        return;
    // The last end of a connection logs out, which waits for a server that
    // stopped answering; a destructor on the GUI thread (a list letting go
    // of its proofers, a save of the preferences) cannot wait, so the end
    // goes to a counted worker, which the program's end waits for.
    if (onGuiThread()) {
        // The worker may outlive this object, so it gets its own copy of the name and must not
        // capture this.
        const std::string server = m_serverName;
        startOffGuiThread("ending the connection to the proof server " + server,
                          [server] { VynConnect_end(server.c_str()); });
        return;
    }
    VynConnect_end(m_serverName.c_str());
}

bool VynDeviceSettingsInterface::connectionIsValid() const
{
    return offGuiThread([this] { return VynConnect_connectionIsValid(m_serverName.c_str()); });
}

VynDeviceSettingsPtr VynDeviceSettingsRead::find(const std::string& name) const
{
    auto it = devices.find(name);
    return it == devices.end() ? VynDeviceSettingsPtr() : it->second;
}

VynDeviceSettingsRead VynDeviceSettingsInterface::readAll(Progress* progress) const
{
    VynDeviceSettingsRead read;
    // An early return leaves connected false, which tells a lost connection from a server that has
    // no devices: that one gives an empty list with connected true.
    if (!connectionIsValid())
        return read;
    Progress child(progress);
    const char* server = m_serverName.c_str();
    read.names = readVynNameList(VynConnect_getNbrOutputDevices(server), kTextSize,
                                 &VynConnect_getOutputDeviceNamesBounded, server);
    for (size_t i = 0; i < read.names.size(); ++i) {
        // Set before the device is read, so it shows the share already done: four devices give 0,
        // 25, 50 and 75, and the line after the loop gives 100. An empty list never reaches the
        // division.
        child.setValue(static_cast<double>(i) / static_cast<double>(read.names.size()) * 100.0);
        read.devices[read.names[i]] = readDeviceSettings(read.names[i]);
    }
    child.setValue(100.0);
    read.connected = true;
    return read;
}

void VynDeviceSettingsInterface::take(VynDeviceSettingsRead read)
{
    // Swapping leaves the old cache in the parameter, which drops it on return. Settings that a
    // caller still holds live on through their shared pointers.
    m_outputDeviceNames.swap(read.names);
    m_devices.swap(read.devices);
}

// Hands out the cached object itself, or null for an unknown name. A later re-read puts a new
// object in the cache instead of changing this one, so a holder keeps the older values.
VynDeviceSettingsPtr VynDeviceSettingsInterface::deviceSettings(const std::string& name) const
{
    auto it = m_devices.find(name);
    return it == m_devices.end() ? VynDeviceSettingsPtr() : it->second;
}

int VynDeviceSettingsInterface::outputDeviceState(const std::string& name) const
{
    return offGuiThread([&] {
        int state = 0;
        if (VynConnect_getOutputDeviceState(name.c_str(), &state, m_serverName.c_str()) == 0)
            return 3;
        return state;
    });
}

// Asks for each setting with a call of its own, so one that fails leaves only its own fallback and
// the rest are still read. The result is never null, and the cache is not touched.
VynDeviceSettingsPtr VynDeviceSettingsInterface::readDeviceSettings(const std::string& name) const
{
    auto s = boost::make_shared<VynDeviceSettings>();
    const char* device = name.c_str();
    const char* server = m_serverName.c_str();
    s->vantrelProfile =
        readText([&](char* out) { return VynConnect_getVantrelProfile_onOutputDevice(device, out, server); });
    s->qlfFile = readText(
        [&](char* out) { return VynConnect_getVynOption_QlfFile_onOutputDevice(device, out, kTextSize, server); });
    s->dryingTime = VynConnect_getDryingTime_onOutputDevice(device, server);
    s->vantrelId = VynConnect_getVantrelID(device, server);
    s->refinement = readText([&](char* out) { return VynConnect_getRefinement_onOutputDevice(device, out, server); });

    VynConnect::WhitePrintingMode white = VynConnect::WhiteModeOther;
    // On failure the stored value is 3, the default of the struct, and not the preset the call was
    // given.
    if (VynConnect_getWhitePrintingMode_onOutputDevice(device, &white, server) != 0)
        s->whitePrintingMode = white;
    else
        s->whitePrintingMode = 3;

    int count = 0;
    const char** inkNames = nullptr;
    const char** groupNames = nullptr;
    // If the call fails, counts no inks or leaves an array null, the ink set stays -1 and both
    // lists stay empty.
    if (VynConnect_getOutputDeviceNameAndGroupOfInks(device, &count, &inkNames, &groupNames, server) != 0 && count > 0
        && inkNames && groupNames) {
        // The groups go before the names here, the reverse of the call above. Both have the same
        // type, so the compiler would not notice a swap.
        s->inkSet = TIDB_GetInkSetNumber(colorLibrary(), count, groupNames, inkNames, true);
        for (int i = 0; i < count; ++i) {
            // A null entry becomes an empty text instead of being skipped, so that index i means
            // the same ink in both lists.
            s->inkNames.emplace_back(inkNames[i] ? inkNames[i] : "");
            s->inkGroups.emplace_back(groupNames[i] ? groupNames[i] : "");
        }
    }

    s->inlineMediaSizeName = readText(
        [&](char* out) { return VynConnect_getMediaSizeNameForInlineMeasurement_onOutputDevice(device, out, server); });
    char mediaSet[kTextSize] = {};
    double width = 0.0, height = 0.0;
    // Name, width and height come from one call and are taken together; a failure leaves an empty
    // name and a size of 0 by 0.
    if (VynConnect_getMediaset_onOutputDevice(device, mediaSet, &width, &height, server) != 0) {
        mediaSet[kTextSize - 1] = '\0';
        s->mediaSetName = mediaSet;
        s->mediaWidth = width;
        s->mediaHeight = height;
    }

    int state = 0;
    // A state that cannot be read must not stay 0, which would show the device as online.
    if (VynConnect_getOutputDeviceState(device, &state, server) == 0)
        state = 3;
    s->onlineState = state;
    s->measurementDevice = VynConnect_getMeasurementDevice_onOutputDevice(device, server);
    s->model = readText([&](char* out) { return VynConnect_getVynOption_Model_onOutputDevice(device, out, server); });
    return s;
}

bool VynDeviceSettingsInterface::writeAndReread(const std::string& name, const std::function<bool()>& write)
{
    // The server is asked off the GUI thread; the cache, which the GUI
    // thread reads, is changed here.
    VynDeviceSettingsPtr fresh;
    const bool done = offGuiThread([&] {
        // The answer of the write is kept apart, because the re-read follows it either way and
        // does not change what is returned.
        const bool written = write();
        fresh = readDeviceSettings(name);
        return written;
    });
    // A name not yet cached gets an entry here, but the list of device names is left as the last
    // taken read set it.
    m_devices[name] = fresh;
    return done;
}

bool VynDeviceSettingsInterface::setRefinement(const std::string& name, const std::string& refinement)
{
    return writeAndReread(name, [&] {
        return VynConnect_setRefinement_onOutputDevice(name.c_str(), refinement.c_str(), m_serverName.c_str()) != 0;
    });
}

bool VynDeviceSettingsInterface::setOutputProfile(const std::string& name, const std::string& profile)
{
    return writeAndReread(name, [&] {
        return VynConnect_setVantrelProfile_onOutputDevice(name.c_str(), profile.c_str(), m_serverName.c_str()) != 0;
    });
}

bool VynDeviceSettingsInterface::setVantrelId(const std::string& name, int id)
{
    return writeAndReread(name, [&] { return VynConnect_setVantrelID(name.c_str(), id, m_serverName.c_str()) != 0; });
}

// Changes only the given read: the cache shows the new id once that read is passed to take. The
// names and the connected flag of the read stay as they were.
bool VynDeviceSettingsInterface::setVantrelIdInto(const std::string& name, int id, VynDeviceSettingsRead& read) const
{
    const bool written = VynConnect_setVantrelID(name.c_str(), id, m_serverName.c_str()) != 0;
    read.devices[name] = readDeviceSettings(name);
    return written;
}
