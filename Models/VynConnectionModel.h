// The proof-server connection as the proofer models see it: the output
// devices of one proof server and what the server and the device manager
// know of each. The connection on the proof-server library implements it
// beside the proofers; tests give their own.
#pragma once

#include <boost/shared_ptr.hpp>

#include <string>
#include <utility>
#include <vector>

class Progress;

class VynConnectionModel
{
public:
    virtual ~VynConnectionModel() = default;

    // Reads the output devices again (progress 0 to 100); true on success.
    virtual bool refresh(Progress* progress) = 0;
    // The output devices of the last refresh, in the server's order.
    virtual std::vector<std::string> outputDeviceNames() const = 0;
    virtual std::string serverName() const = 0;
    // The server name, else this computer's name.
    virtual std::string hostName() const = 0;
    virtual std::string proofFolder() const = 0;
    // The device manager's station of this server (made when missing).
    virtual int stationId() = 0;
    // -1 for a device the server has no id of.
    virtual int deviceId(const std::string& device) const = 0;
    virtual bool isReadyForPrinting(const std::string& device) const = 0;
    virtual bool hasDryingTime(const std::string& device) const = 0;
    virtual int whitePrintingMode(const std::string& device) const = 0;
    // Empty when the server says "None" or knows no such device.
    virtual std::string outputProfileName(const std::string& device) const = 0;
    virtual std::string refinementName(const std::string& device) const = 0;
    virtual std::string qlfFileName(const std::string& device) const = 0;
    virtual int inkSetNumber(const std::string& device) const = 0;
    virtual std::string mediaSetName(const std::string& device, std::string* inlineMediaSize) const = 0;
    virtual std::pair<double, double> mediaSize(const std::string& device) const = 0;
    virtual bool isOutputDeviceDisabled(const std::string& device) const = 0;
    virtual bool hasInlineMeasurementDevice(const std::string& device) const = 0;
    virtual std::string inlineDeviceIdentification(const std::string& device) const = 0;
    virtual bool isDevicePresent(const std::string& device) = 0;
    virtual bool registerDevice(const std::string& device) = 0;
    virtual bool isLocked(const std::string& device) = 0;
    virtual bool lock(const std::string& device) = 0;
    virtual bool unlock(const std::string& device) = 0;
    virtual bool setRefinement(const std::string& device, const std::string& refinement) = 0;
    virtual bool setOutputProfile(const std::string& device, const std::string& profile) = 0;
};
using VynConnectionModelPtr = boost::shared_ptr<VynConnectionModel>;

// The process-wide connection (null when none was set up); a copy of the
// holder, so a caller keeps the connection it started with.
VynConnectionModelPtr connectionModel();
void setConnectionModel(const VynConnectionModelPtr& connection);
