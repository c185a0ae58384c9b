// A small service manager for local servers. A service is a definition file
// <root>/services/<name>.service with one "exec=<absolute path>" line and one
// "arg=<argument>" line per argument; starting runs exactly that argument
// vector (never a shell) in its own session and records the pid in
// <name>.pid; stopping ends only a process that runs the defined program as
// our user. Results are 0 or the error code a service manager gives.
#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace platform {

enum ServiceError : int {
    kServiceOk = 0,
    kErrorFileNotFound = 2,
    kErrorAccessDenied = 5,
    kErrorServiceRequestTimeout = 1053,
    kErrorServiceAlreadyRunning = 1056,
    kErrorServiceDoesNotExist = 1060,
    kErrorServiceNotActive = 1062,
    kErrorShutdownInProgress = 1115,
};

struct ServiceDefinition
{
    std::string executable;
    std::vector<std::string> arguments; // after the program name
};

class ServiceManager
{
public:
    // Fails when the services folder is missing or not usable by us.
    static std::optional<ServiceManager> open();

    int start(const std::string& service) const;
    int stop(const std::string& service) const;
    bool running(const std::string& service) const;
    // True while a stop has signalled the service and its process still
    // runs (the stop-pending state of a service manager).
    bool stopPending(const std::string& service) const;

    bool define(const std::string& service, const ServiceDefinition& definition) const;
    std::optional<ServiceDefinition> definition(const std::string& service) const;

    const std::filesystem::path& folder() const { return folder_; }

private:
    explicit ServiceManager(std::filesystem::path folder) : folder_(std::move(folder)) {}
    std::filesystem::path file(const std::string& service, const char* extension) const;
    // The recorded pid when that process is alive, runs the defined program
    // and belongs to us; else 0.
    int ownPid(const std::string& service, const ServiceDefinition& def) const;

    std::filesystem::path folder_;
};

} // namespace platform
