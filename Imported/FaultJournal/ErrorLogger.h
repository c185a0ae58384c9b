// Error-log library: the process-wide logger object and the two text
// streams through which the whole program writes its messages. A text
// written to a stream and ended by a line end is delivered as one message.
#pragma once

#include <iosfwd>
#include <memory>
#include <string>

namespace FaultJournal {

class ErrorLogger
{
public:
    ErrorLogger();
    virtual ~ErrorLogger();
    ErrorLogger(const ErrorLogger&) = delete;
    ErrorLogger& operator=(const ErrorLogger&) = delete;

    // One message each; the text usually ends with a line end.
    virtual void writeInfo(const std::string& message);
    virtual void writeError(const std::string& message);

    // Takes ownership and makes logger the process-wide one; the previous
    // logger is destroyed. Null returns to the built-in logger (standard error).
    static void install(ErrorLogger* logger);
    // The installed logger, or the built-in one that writes to standard error.
    static ErrorLogger& instance();

    // This thread's stream handles; each line ended by '\n' becomes one
    // message of the logger installed when the line is complete.
    std::ostream& errorStream();
    std::ostream& infoStream();
};

// Delivers text as one information message of the installed logger.
void infoPrint(const std::string& text);

} // namespace FaultJournal
