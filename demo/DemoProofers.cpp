/*
 * Copies the output devices of a proof server's store dump into the device registry of a
 * colour-settings folder, and separately writes the one-line hosts file that maps the demo
 * server's fixed name to an address. Registration collects all name and id pairs first, so a bad
 * dump fails before the registry is opened; it then makes sure of the station, adds the absent
 * devices and saves once at the end. Both jobs report failure as false with a text in *error, so
 * error must not be null.
 */
#include "demo/DemoProofers.h"

#include "Imported/WideFileShared/RegularFile.h"

#include "Imported/CommonBitsShared/CommonBits.h"
#include "Imported/HueCoreShared/Library.h"
#include "Imported/HueDeviceRegistryShared/DeviceRegistry.h"
#include "Peers/ProofServer/TicketStore.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <sstream>
#include <memory>
#include <utility>
#include <vector>

namespace {

// The store's ticket type of an output device and the keys of its name and
// device id.
constexpr int kOutputDevice = 7;
constexpr const char* kNameKey = "Output/Prn/Info/Manufacturer/PrnName";
constexpr const char* kIdKey = "Output/Prn/Config/vantrelID";

struct RegistryEnd
{
    // Run by unique_ptr on each return path once the registry has opened; unique_ptr skips its
    // deleter for a null pointer.
    void operator()(TDM_Registry* registry) const { TDM_End(registry); }
};

} // namespace

bool registerDemoProofers(const std::string& cmsFolder, const std::string& storeDump, const std::string& serverName,
                          std::string* error)
{
    std::string text, why;
    const WideFile::RegularFileRead read = WideFile::ReadRegularFile(storeDump, 256 << 20, text, why);
    std::istringstream in(text);
    proofsim::TicketStore store;
    try {
        // A failed read is thrown as a DumpError so that it shares the handler with a failed load,
        // and both messages start with the dump's path.
        if (read != WideFile::RegularFileRead::Ok)
            throw proofsim::DumpError(read == WideFile::RegularFileRead::Missing ? "cannot be read" : why);
        store.load(in);
    } catch (const proofsim::DumpError& e) {
        *error = storeDump + ": " + e.what();
        return false;
    }
    std::vector<std::pair<std::string, int>> devices;
    for (const int32_t id : store.ids(kOutputDevice)) {
        const auto name = store.get(kOutputDevice, id, kNameKey, 4, 0);
        const auto device = store.get(kOutputDevice, id, kIdKey, 2, 0);
        // An entry without a name or an id, or with a negative id, is passed over and does not
        // fail the run; id 0 counts as valid.
        if (name && device && device->i >= 0)
            devices.emplace_back(name->s, device->i);
    }
    TCMSLibraryPtr library(new TCMSLibrary);
    library->cmsFolder = cmsFolder;
    std::unique_ptr<TDM_Registry, RegistryEnd> registry(TDM_Init(library, 0));
    if (!registry) {
        *error = std::string("the device registry of ") + cmsFolder + " does not open: " + error_get();
        return false;
    }
    if (TDM_GetStationID(registry.get(), serverName.c_str()) < 0
        && TDM_AddStation(registry.get(), serverName.c_str()) < 0) {
        *error = "the station " + serverName + " cannot be added: " + error_get();
        return false;
    }
    // Looked up again because the id is needed whether the station was already there or has just
    // been added.
    const int station = TDM_GetStationID(registry.get(), serverName.c_str());
    // The presence test lets a repeated run skip devices already there. A failure returns before
    // the save below.
    for (const auto& [name, id] : devices)
        if (!TDM_DevicePresent(registry.get(), station, id)
            && TDM_AddDevice(registry.get(), station, id, name.c_str()) != 0) {
            *error = "the proofer " + name + " cannot be registered: " + error_get();
            return false;
        }
    if (TDM_Save(registry.get(), 0) != 0) {
        *error = std::string("the device registry cannot be saved: ") + error_get();
        return false;
    }
    return true;
}

const char* demoProofServerName() { return "demo-proof-server"; }

bool writeDemoProofServerHosts(const std::string& hostsFile, const std::string& address, std::string* error)
{
    std::string host = address;
    std::string port;
    // "proof:9100" splits into host "proof" and port "9100"; without a colon the port stays empty
    // and is left out of the line.
    if (const auto colon = address.rfind(':'); colon != std::string::npos) {
        host = address.substr(0, colon);
        port = address.substr(colon + 1);
        if (port.empty() || port.size() > 5 || port.find_first_not_of("0123456789") != std::string::npos) {
            *error = "the proof server address " + address + " has no port number";
            return false;
        }
    }
    if (host.empty() || host.find_first_of(" \t\n#") != std::string::npos) {
        *error = "the proof server address " + address + " has no host";
        return false;
    }
    // Written into a new file beside it, created exclusively so that a link
    // planted there is never followed, and renamed over it: a reader never
    // sees half a line.
    std::string text = std::string(demoProofServerName()) + ' ' + host;
    if (!port.empty())
        text += ' ' + port;
    text += '\n';
    // Cleared so that the message below adds a system reason only if this write set one, not a
    // stale one from an earlier call.
    errno = 0;
    if (!huecore::writeFileAtomically(hostsFile, text)) {
        *error = hostsFile + " cannot be written" + (errno ? std::string(": ") + std::strerror(errno) : std::string());
        return false;
    }
    return true;
}
