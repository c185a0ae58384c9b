// The program's logger: each message becomes one time-stamped line of
// "Chromaplan.log" in the logging folder and is handed to every listener.
#pragma once

#include "Imported/FaultJournal/ErrorLogger.h"

#include <memory>
#include <mutex>
#include <string>
#include <vector>

namespace Kestrix {
class FileIO;
}

// A listener of the logger; receives the formatted line, line end included.
class ErrorLoggerFork
{
public:
    virtual ~ErrorLoggerFork();
    virtual void writeInfo(const std::string& line) = 0;
    virtual void writeError(const std::string& line) = 0;
};

// The ISO 8601 time, " : ", the message and a line feed unless the message
// already ends with one.
std::string formatLogLine(const std::string& message);

class ErrorLogger : public FaultJournal::ErrorLogger
{
public:
    // Opens "Chromaplan.log" in the logging folder (created when missing),
    // readable and writable by the user only. A folder or file that cannot
    // be had is reported once on standard error; the logger then works
    // without a file.
    ErrorLogger();
    ~ErrorLogger() override;

    void writeInfo(const std::string& message) override;
    void writeError(const std::string& message) override;

    void addFork(std::shared_ptr<ErrorLoggerFork> listener);
    bool removeFork(const std::shared_ptr<ErrorLoggerFork>& listener);

    bool hasLogFile() const;
    std::string logFilePath() const { return m_logFilePath; }

private:
    void write(const std::string& message, bool error);

    mutable std::mutex m_mutex;
    std::vector<std::shared_ptr<ErrorLoggerFork>> m_listeners;
    std::unique_ptr<Kestrix::FileIO> m_logFile;
    std::string m_logFilePath;
    // A line did not fit into the log file (told once).
    bool m_writeFailed = false;
};
