// The demo's proofers registered with the device registry of a demo
// colour-settings folder, as on a station where they were set up: each
// proofer the proof server's store configures keeps there the device id the
// store gives it, on the station named after the server. Without this the
// ids of the store are ids the registry never gave, and the program takes
// each proofer for one whose registration was lost.
#pragma once

#include <string>

// Registers the output devices of a proof server's store dump (their names
// and device ids) under the station serverName; what is registered already
// stays as it is. False with a reason when the store cannot be read or the
// registry refuses.
bool registerDemoProofers(const std::string& cmsFolder, const std::string& storeDump, const std::string& serverName,
                          std::string* error);

// The name the demo's proof server goes by in every run, whatever loopback
// port the run gives it: the device registry keeps a station per server
// name, so the history of the demo's proofers outlives the port.
const char* demoProofServerName();
// Writes the connection library's hosts file (the file COMPANEL_HOSTS
// names) that maps demoProofServerName to address ("host" or "host:port"),
// replacing the file whole. False with a reason when the address is no
// host and port or the file cannot be written.
bool writeDemoProofServerHosts(const std::string& hostsFile, const std::string& address, std::string* error);
