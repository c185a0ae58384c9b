// Logger installation and line-buffered stream handles. Messages from all
// threads are delivered one at a time, so no two lines interleave.
#include "Imported/FaultJournal/ErrorLogger.h"

#include <iostream>
#include <mutex>
#include <streambuf>

namespace FaultJournal {
namespace {

std::recursive_mutex& deliveryMutex()
{
    static std::recursive_mutex m;
    return m;
}

std::unique_ptr<ErrorLogger>& installed()
{
    static std::unique_ptr<ErrorLogger> logger;
    return logger;
}

ErrorLogger& builtIn()
{
    static ErrorLogger logger;
    return logger;
}

enum class Kind {
    Info,
    Error
};

void deliver(Kind kind, const std::string& message)
{
    std::lock_guard<std::recursive_mutex> lock(deliveryMutex());
    ErrorLogger& target = installed() ? *installed() : builtIn();
    if (kind == Kind::Error)
        target.writeError(message);
    else
        target.writeInfo(message);
}

// Collects characters until a line end, then delivers the line.
class LineBuffer : public std::streambuf
{
public:
    explicit LineBuffer(Kind kind) : m_kind(kind) {}
    ~LineBuffer() override
    {
        // A thread that ends with an unfinished line still gets it logged.
        if (!m_line.empty())
            deliver(m_kind, m_line);
    }

protected:
    int_type overflow(int_type ch) override
    {
        if (traits_type::eq_int_type(ch, traits_type::eof()))
            return traits_type::not_eof(ch);
        put(traits_type::to_char_type(ch));
        return ch;
    }
    std::streamsize xsputn(const char* s, std::streamsize n) override
    {
        for (std::streamsize i = 0; i < n; ++i)
            put(s[i]);
        return n;
    }

private:
    void put(char c)
    {
        m_line += c;
        if (c == '\n') {
            std::string line;
            line.swap(m_line);
            deliver(m_kind, line);
        }
    }

    Kind m_kind;
    std::string m_line;
};

struct ThreadStreams
{
    LineBuffer errorBuffer{Kind::Error};
    LineBuffer infoBuffer{Kind::Info};
    std::ostream error{&errorBuffer};
    std::ostream info{&infoBuffer};
};

ThreadStreams& threadStreams()
{
    thread_local ThreadStreams streams;
    return streams;
}

} // namespace

ErrorLogger::ErrorLogger() = default;
ErrorLogger::~ErrorLogger() = default;

void ErrorLogger::writeInfo(const std::string& message) { std::cerr << message << std::flush; }

void ErrorLogger::writeError(const std::string& message) { std::cerr << message << std::flush; }

void ErrorLogger::install(ErrorLogger* logger)
{
    std::unique_ptr<ErrorLogger> previous;
    {
        std::lock_guard<std::recursive_mutex> lock(deliveryMutex());
        previous = std::move(installed());
        installed().reset(logger);
    }
}

ErrorLogger& ErrorLogger::instance()
{
    std::lock_guard<std::recursive_mutex> lock(deliveryMutex());
    return installed() ? *installed() : builtIn();
}

std::ostream& ErrorLogger::errorStream() { return threadStreams().error; }

std::ostream& ErrorLogger::infoStream() { return threadStreams().info; }

void infoPrint(const std::string& text) { deliver(Kind::Info, text); }

} // namespace FaultJournal
