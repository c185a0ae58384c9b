// Shared helpers of the desktop tests: a logger that records messages
// and a fresh temporary folder per test.
#pragma once

#include "Imported/FaultJournal/ErrorLogger.h"

#include <filesystem>
#include <mutex>
#include <string>
#include <unistd.h>
#include <vector>

// The mutex guards the writers. Tests read the vectors without it, so they must do so once no
// other thread can still log.
struct RecordedLog
{
    std::mutex mutex;
    std::vector<std::string> errors;
    std::vector<std::string> infos;
};

class RecordingLogger : public FaultJournal::ErrorLogger
{
public:
    // Keeps a reference, so the log has to outlive the logger.
    explicit RecordingLogger(RecordedLog& log) : m_log(log) {}
    void writeInfo(const std::string& m) override
    {
        std::lock_guard<std::mutex> lock(m_log.mutex);
        m_log.infos.push_back(m);
    }
    void writeError(const std::string& m) override
    {
        std::lock_guard<std::mutex> lock(m_log.mutex);
        m_log.errors.push_back(m);
    }

private:
    RecordedLog& m_log;
};

// Installs a recording logger for the life of the object.
struct ScopedRecordingLogger
{
    // Members are built before the constructor body runs, so the log exists when the logger binds
    // to it.
    ScopedRecordingLogger() { FaultJournal::ErrorLogger::install(new RecordingLogger(log)); }
    // Runs before the log is destroyed. Instances do not nest: the end of an inner one leaves no
    // logger installed for the outer.
    ~ScopedRecordingLogger() { FaultJournal::ErrorLogger::install(nullptr); }
    RecordedLog log;
};

struct TempFolder
{
    TempFolder()
    {
        static int counter = 0;
        // Process id and counter keep parallel processes and several folders in one test apart.
        path = std::filesystem::temp_directory_path()
               / ("controller-" + std::to_string(::getpid()) + "-" + std::to_string(++counter));
        std::filesystem::remove_all(path);
        std::filesystem::create_directories(path);
    }
    ~TempFolder()
    {
        std::error_code ec;
        // A test may have taken away permissions. The error code overloads keep the destructor
        // from throwing.
        std::filesystem::permissions(path, std::filesystem::perms::owner_all, std::filesystem::perm_options::add, ec);
        std::filesystem::remove_all(path, ec);
    }
    std::string str(const std::string& name = std::string()) const
    {
        return name.empty() ? path.string() : (path / name).string();
    }
    std::filesystem::path path;
};
