// One inline measurement session with a press front end, and the process-
// wide list of the sessions that are open, found by their session key.
#pragma once

#include <boost/shared_ptr.hpp>

#include <functional>
#include <string>

class InlineMeasurementSessionModel
{
public:
    enum State {
        Created = 0,
        Waiting = 1,
        Measured = 2,
        ErrorReply = 3,
        CancelledAtPress = 4,
        CancelledByUser = 5,
        Failed = 6,
    };

    explicit InlineMeasurementSessionModel(std::string key, std::function<void()> notification = {});

    const std::string& key() const { return m_key; }
    int state() const { return m_state; }
    void setState(int state) { m_state = state; }
    const std::string& errorText() const { return m_errorText; }
    void setErrorText(const std::string& text) { m_errorText = text; }
    // States 2 to 6: the session got its last answer.
    bool isFinished() const { return m_state >= Measured; }
    // Runs the notification function given at construction, when there is one.
    void notify();

private:
    std::string m_key;
    int m_state = Created;
    std::string m_errorText;
    std::function<void()> m_notification;
};

using InlineMeasurementSessionModelPtr = boost::shared_ptr<InlineMeasurementSessionModel>;

// The list holds the sessions weakly: a session that no longer exists counts
// as closed even before it is erased.
void openInlineMeasurementSession(const InlineMeasurementSessionModelPtr& session);
void closeInlineMeasurementSession(const std::string& key);
InlineMeasurementSessionModelPtr findInlineMeasurementSessionModel(const std::string& key);
bool isInlineMeasurementSessionOpen(const std::string& key);

// The session key of a UUID text: its bytes as 32-bit little-endian words
// (nine for the 36-character form), combined with exclusive or, in decimal.
std::string inlineSessionKeyOf(const std::string& uuidText);
