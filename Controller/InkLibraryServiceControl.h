// The program's connection to the online ink-library service: logging on
// with the stored server, account and password, the user's message for a
// refused log-on, logging off, clearing the service's local cache, and
// using the online ink books without logging on. Whether they count as
// connected is the live-ink-books model's flag, which this control sets.
// GUI thread only.
#pragma once

#include <string>

class InkLibraryServiceControl
{
public:
    // The result of a log-on that was not tried because the program has
    // no product identifier for the service ("PLProductId" is empty).
    static constexpr int kNoProductId = -100;

    // Made on first use, destroyed at program exit.
    static InkLibraryServiceControl* instance();

    bool isConnected() const;
    // Logs on (logging off first when connected); result, when given,
    // receives the service's code. Whether connected afterwards.
    bool connect(int* result);
    // True when the live ink books are no longer connected.
    bool disconnect();
    // True when the service cleared its cache; result receives its code.
    static bool clearCache(int* result);
    // Marks the live ink books connected without logging on.
    void useOffline();

    int lastResult() const { return m_lastResult; }
    std::string message() const { return m_message; }

    InkLibraryServiceControl(const InkLibraryServiceControl&) = delete;
    InkLibraryServiceControl& operator=(const InkLibraryServiceControl&) = delete;

private:
    InkLibraryServiceControl() = default;

    int m_lastResult = 0;
    std::string m_message;
};

// The message key and the detail of the error line for a log-on code (any
// code but 0).
struct InkLibraryLogonFailure
{
    const char* messageKey;
    const char* detail;
};
InkLibraryLogonFailure inkLibraryLogonFailure(int code);
