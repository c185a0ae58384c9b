// The open connection to one proof server and the cached settings of its
// output devices, read through the connection library.
#pragma once

#include <boost/shared_ptr.hpp>

#include <functional>
#include <map>
#include <string>
#include <vector>

class Progress;

// One output device as the last read found it.
struct VynDeviceSettings
{
    std::string vantrelProfile;
    std::string qlfFile;
    int dryingTime = 0;
    int vantrelId = -1;
    std::string refinement;
    int whitePrintingMode = 3;
    std::vector<std::string> inkNames;
    std::vector<std::string> inkGroups;
    int inkSet = -1;
    std::string model;
    std::string mediaSetName;
    double mediaWidth = 0.0;
    double mediaHeight = 0.0;
    std::string inlineMediaSizeName;
    int onlineState = 0;
    int measurementDevice = 0;
};
using VynDeviceSettingsPtr = boost::shared_ptr<VynDeviceSettings>;

// One read of every output device: made on any thread, then taken into the
// cache on the thread that reads the cache, so no reader sees it half made.
struct VynDeviceSettingsRead
{
    // False when the connection was gone: the read is empty.
    bool connected = false;
    std::vector<std::string> names;
    std::map<std::string, VynDeviceSettingsPtr> devices;

    VynDeviceSettingsPtr find(const std::string& name) const;
};

class VynDeviceSettingsInterface
{
public:
    // Connects with the light login; throws std::runtime_error when that fails.
    explicit VynDeviceSettingsInterface(const std::string& serverName);
    ~VynDeviceSettingsInterface();
    VynDeviceSettingsInterface(const VynDeviceSettingsInterface&) = delete;
    VynDeviceSettingsInterface& operator=(const VynDeviceSettingsInterface&) = delete;

    // In a user's action on the GUI thread (AppServices/OffGuiThread.h),
    // the connection check, a device's state and the three writes ask the
    // server off that thread, so its window does not wait on a silent
    // server for them; readAll and readDeviceSettings run where called.
    bool connectionIsValid() const;
    // Asks the server for every output device, touching no cache; empty,
    // and not connected, when the connection is gone.
    VynDeviceSettingsRead readAll(Progress* progress) const;
    // The read becomes the cache (an empty one when it found no connection).
    void take(VynDeviceSettingsRead read);
    VynDeviceSettingsPtr deviceSettings(const std::string& name) const;
    std::vector<std::string> outputDeviceNames() const { return m_outputDeviceNames; }
    // Asks the server now: 0 online, 3 otherwise.
    int outputDeviceState(const std::string& name) const;
    VynDeviceSettingsPtr readDeviceSettings(const std::string& name) const;

    // Write, then re-read that device into the cache whatever the write
    // answered; true when the write succeeded.
    bool setRefinement(const std::string& name, const std::string& refinement);
    bool setOutputProfile(const std::string& name, const std::string& profile);
    bool setVantrelId(const std::string& name, int id);
    // The same write, re-read into a read not yet taken, where called.
    bool setVantrelIdInto(const std::string& name, int id, VynDeviceSettingsRead& read) const;

private:
    // Runs write and re-reads the device, then caches what it read.
    bool writeAndReread(const std::string& name, const std::function<bool()>& write);

    bool m_connected = false;
    std::string m_serverName;
    std::vector<std::string> m_outputDeviceNames;
    std::map<std::string, VynDeviceSettingsPtr> m_devices;
};

// A name list of the connection library: count rows of rowSize bytes, of
// which the bounded list call fills at most count, so a list that grew on
// the server since it was counted cannot overrun the block. Rows the call
// did not fill stay empty texts.
using VynBoundedList = int (*)(char** rows, int rowSize, int maxRows, const char* server);
std::vector<std::string> readVynNameList(int count, int rowSize, VynBoundedList list, const char* server,
                                         int* filled = nullptr);
