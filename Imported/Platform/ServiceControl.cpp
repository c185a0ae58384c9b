// Service start and stop on POSIX: posix_spawn with a fixed argument vector,
// a pid file, and SIGTERM only to a process that is provably the service.
#include "Imported/Platform/ServiceControl.h"

#include "Imported/WideFileShared/RegularFile.h"

#include "Imported/Platform/PlatformState.h"

#include <cerrno>
#include <chrono>
#include <csignal>
#include <fcntl.h>
#include <fstream>
#include <spawn.h>
#include <sstream>
#include <sys/stat.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

extern char** environ;

namespace fs = std::filesystem;

namespace platform {
namespace {

bool validServiceName(const std::string& s)
{
    return !s.empty() && s.size() < 200 && s.find('/') == std::string::npos && s != "." && s != "..";
}

// Alive and not a zombie; our own zombie children are reaped here.
bool processAlive(pid_t pid)
{
    if (pid <= 0)
        return false;
    int status = 0;
    if (waitpid(pid, &status, WNOHANG) == pid)
        return false;
    if (kill(pid, 0) != 0 && errno == ESRCH)
        return false;
    std::ifstream stat("/proc/" + std::to_string(pid) + "/stat");
    std::string line;
    std::getline(stat, line);
    auto close = line.rfind(')');
    return close == std::string::npos || close + 2 >= line.size() || line[close + 2] != 'Z';
}

bool ownedByUs(pid_t pid)
{
    struct stat st
    {};
    return ::stat(("/proc/" + std::to_string(pid)).c_str(), &st) == 0 && st.st_uid == getuid();
}

bool runsProgram(pid_t pid, const std::string& executable)
{
    std::error_code ec1, ec2;
    fs::path running = fs::read_symlink("/proc/" + std::to_string(pid) + "/exe", ec1);
    fs::path defined = fs::canonical(executable, ec2);
    return !ec1 && !ec2 && running == defined;
}

} // namespace

std::optional<ServiceManager> ServiceManager::open()
{
    fs::path folder = stateRoot() / "services";
    std::error_code ec;
    if (!fs::is_directory(folder, ec) || access(folder.c_str(), R_OK | W_OK | X_OK) != 0)
        return std::nullopt;
    return ServiceManager(folder);
}

fs::path ServiceManager::file(const std::string& service, const char* extension) const
{
    return folder_ / (service + extension);
}

bool ServiceManager::define(const std::string& service, const ServiceDefinition& def) const
{
    if (!validServiceName(service) || def.executable.empty() || def.executable[0] != '/')
        return false;
    for (const auto& a : def.arguments)
        if (a.find('\n') != std::string::npos)
            return false;
    fs::path tmp = file(service, ".service.tmp");
    {
        std::ofstream out(tmp, std::ios::trunc);
        out << "exec=" << def.executable << "\n";
        for (const auto& a : def.arguments)
            out << "arg=" << a << "\n";
        if (!out)
            return false;
    }
    std::error_code ec;
    fs::rename(tmp, file(service, ".service"), ec);
    return !ec;
}

std::optional<ServiceDefinition> ServiceManager::definition(const std::string& service) const
{
    if (!validServiceName(service))
        return std::nullopt;
    std::string text, why;
    if (WideFile::ReadRegularFile(file(service, ".service"), 64 << 10, text, why) != WideFile::RegularFileRead::Ok)
        return std::nullopt;
    std::istringstream in(text);
    ServiceDefinition def;
    std::string line;
    while (std::getline(in, line)) {
        if (line.rfind("exec=", 0) == 0)
            def.executable = line.substr(5);
        else if (line.rfind("arg=", 0) == 0)
            def.arguments.push_back(line.substr(4));
    }
    if (def.executable.empty() || def.executable[0] != '/')
        return std::nullopt;
    return def;
}

int ServiceManager::ownPid(const std::string& service, const ServiceDefinition& def) const
{
    std::string text, why;
    WideFile::ReadRegularFile(file(service, ".pid"), 64, text, why);
    std::istringstream in(text);
    long pid = 0;
    if (!(in >> pid) || pid <= 0 || pid > 0x3fffffff)
        return 0;
    pid_t p = static_cast<pid_t>(pid);
    if (!processAlive(p) || !ownedByUs(p) || !runsProgram(p, def.executable))
        return 0;
    return p;
}

bool ServiceManager::running(const std::string& service) const
{
    auto def = definition(service);
    return def && ownPid(service, *def) > 0;
}

int ServiceManager::start(const std::string& service) const
{
    auto def = definition(service);
    if (!def)
        return kErrorServiceDoesNotExist;
    if (ownPid(service, *def) > 0)
        return kErrorServiceAlreadyRunning;
    if (access(def->executable.c_str(), X_OK) != 0)
        return kErrorFileNotFound;
    std::error_code stale;
    fs::remove(file(service, ".stopping"), stale); // of a process that has ended since

    std::vector<std::string> args;
    args.push_back(def->executable);
    args.insert(args.end(), def->arguments.begin(), def->arguments.end());
    std::vector<char*> argv;
    for (auto& a : args)
        argv.push_back(a.data());
    argv.push_back(nullptr);

    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    std::string log = file(service, ".log").string();
    posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
    posix_spawn_file_actions_addopen(&actions, 1, log.c_str(), O_WRONLY | O_CREAT | O_APPEND, 0600);
    posix_spawn_file_actions_adddup2(&actions, 1, 2);
    posix_spawnattr_t attr;
    posix_spawnattr_init(&attr);
    posix_spawnattr_setflags(&attr, POSIX_SPAWN_SETSID);
    pid_t pid = 0;
    int rc = posix_spawn(&pid, def->executable.c_str(), &actions, &attr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    posix_spawnattr_destroy(&attr);
    if (rc != 0)
        return rc == EACCES ? kErrorAccessDenied : kErrorFileNotFound;

    // A service that ends at once did not start.
    std::this_thread::sleep_for(std::chrono::milliseconds(150));
    if (!processAlive(pid))
        return kErrorServiceRequestTimeout;
    fs::path tmp = file(service, ".pid.tmp");
    {
        std::ofstream out(tmp, std::ios::trunc);
        out << pid << "\n";
    }
    std::error_code ec;
    fs::rename(tmp, file(service, ".pid"), ec);
    return kServiceOk;
}

int ServiceManager::stop(const std::string& service) const
{
    auto def = definition(service);
    if (!def)
        return kErrorServiceDoesNotExist;
    pid_t pid = ownPid(service, *def);
    std::error_code ec;
    if (pid <= 0) {
        // Nothing of ours runs; a stale record goes.
        fs::remove(file(service, ".pid"), ec);
        return kErrorServiceNotActive;
    }
    std::ofstream(file(service, ".stopping")) << pid;
    if (kill(pid, SIGTERM) != 0) {
        fs::remove(file(service, ".stopping"), ec);
        return errno == EPERM ? kErrorAccessDenied : kErrorServiceNotActive;
    }
    auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (processAlive(pid)) {
        // The marker stays: the process is still stopping.
        if (std::chrono::steady_clock::now() > deadline)
            return kErrorServiceRequestTimeout;
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    fs::remove(file(service, ".pid"), ec);
    fs::remove(file(service, ".stopping"), ec);
    return kServiceOk;
}

bool ServiceManager::stopPending(const std::string& service) const
{
    std::error_code ec;
    if (!fs::is_regular_file(file(service, ".stopping"), ec))
        return false;
    auto def = definition(service);
    return def && ownPid(service, *def) > 0;
}

} // namespace platform
