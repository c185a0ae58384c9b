// Log-line formatting, the log file and the listeners of the logger.
#include "AppServices/ErrorLogger.h"

#include "AppServices/LogStreams.h"
#include "AppServices/LoggingFolder.h"
#include "AppServices/PathHelpers.h"
#include "AppServices/RunOutcome.h"
#include "Imported/KestrixShared/Kestrix.h"
#include "Imported/WideFileShared/WideFile.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <iostream>

ErrorLoggerFork::~ErrorLoggerFork() = default;

std::string formatLogLine(const std::string& message)
{
    char time[2048] = {0};
    Kestrix::ISO8601Support::CurrentTime(time, sizeof time);
    std::string line = std::string(time) + " : " + message;
    if (line.back() != '\n')
        line += '\n';
    return line;
}

ErrorLogger::ErrorLogger()
{
    const std::string folder = loggingFolder(nullptr);
    if (folder.empty())
        return;
    if (!isExistingDirectory(folder) && !makeDirectories(folder)) {
        std::cerr << "Cannot create the log folder " << folder << ": " << std::strerror(errno)
                  << "; messages are not written to a log file.\n";
        return;
    }
    Kestrix::FileSpec spec(WideFile::Utf8ToUnicode(folder));
    if (!spec.ToFile(u"Chromaplan.log"))
        return;
    if (!spec.Exists())
        Kestrix::FileSpecFunctions::CreateFile(spec, Kestrix::FourCharCode("TEXT"));
    if (!spec.Exists())
        return;
    // The log may name customers' files and servers: keep it to the user.
    spec.SetPermissions(0600);
    m_logFilePath = WideFile::UnicodeToUtf8(spec.Path());
    m_logFile = std::make_unique<Kestrix::FileIO>(spec);
    if (!m_logFile->Open(Kestrix::FileIO::AppendWrite, 17, 0))
        std::cerr << "Cannot open the log file " << m_logFilePath << ": " << std::strerror(errno) << '\n';
}

ErrorLogger::~ErrorLogger() = default;

void ErrorLogger::writeInfo(const std::string& message) { write(message, false); }

void ErrorLogger::writeError(const std::string& message) { write(message, true); }

void ErrorLogger::write(const std::string& message, bool error)
{
    const std::string line = formatLogLine(message);
    std::vector<std::shared_ptr<ErrorLoggerFork>> listeners;
    {
        // One line at a time into the file; listeners are called outside
        // the lock so that one may log or unregister itself.
        std::lock_guard<std::mutex> lock(m_mutex);
        if (m_logFile && m_logFile->IsOpen() && !m_logFile->Write(line.data(), line.size()) && !m_writeFailed) {
            // Told once, where it can still be read: the log keeps its
            // whole lines and misses the later ones.
            m_writeFailed = true;
            const std::string why = std::strerror(errno);
            std::cerr << "ChromacoreAssistant: the log file " << m_logFilePath << " cannot be written (" << why
                      << "); its later lines are missing.\n";
            noteRunFailure("the log " + m_logFilePath + " could not be written: " + why
                           + "; its later lines are missing");
        }
        listeners = m_listeners;
    }
    for (const auto& l : listeners) {
        if (error)
            l->writeError(line);
        else
            l->writeInfo(line);
    }
}

void ErrorLogger::addFork(std::shared_ptr<ErrorLoggerFork> listener)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    m_listeners.push_back(std::move(listener));
}

bool ErrorLogger::removeFork(const std::shared_ptr<ErrorLoggerFork>& listener)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    const auto it =
        std::find_if(m_listeners.begin(), m_listeners.end(), [&](const auto& l) { return l.get() == listener.get(); });
    if (it == m_listeners.end())
        return false;
    m_listeners.erase(it);
    return true;
}

bool ErrorLogger::hasLogFile() const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_logFile && m_logFile->IsOpen();
}

std::ostream& logErrorStream() { return FaultJournal::ErrorLogger::instance().errorStream(); }

std::ostream& logInfoStream() { return FaultJournal::ErrorLogger::instance().infoStream(); }
