// The one progress reporter of the program: title, percentage 0..100,
// status text, cancel request and log messages. A child maps its 0..100
// onto a share of its parent's scale, so nested work drives one bar.
#pragma once

#include <atomic>
#include <functional>
#include <memory>
#include <mutex>
#include <string>

// The signals live in the source file; a caller that keeps a connection
// includes <boost/signals2/connection.hpp>.
namespace boost::signals2 {
class connection;
}

class Progress
{
public:
    enum LogMessageType {
        Information = 0,
        Warning = 1,
        Error = 2
    };

    using TextSlot = std::function<void(const std::string&)>;

    // Listeners of the signals titleSet, valueSet, textSet, cancelled and
    // messageLogged; each returns the connection that ends the listening.
    boost::signals2::connection connectTitleSet(TextSlot slot);
    boost::signals2::connection connectValueSet(std::function<void(double)> slot);
    boost::signals2::connection connectTextSet(TextSlot slot);
    boost::signals2::connection connectCancelled(std::function<void()> slot);
    boost::signals2::connection connectMessageLogged(std::function<void(LogMessageType, const std::string&)> slot);

    // A root.
    Progress();
    // A child over the rest of the parent's scale, forwarding its texts.
    explicit Progress(Progress* parent);
    // A child over [from, to] of the parent's scale.
    Progress(Progress* parent, double from, double to, bool forwardText);
    virtual ~Progress();
    Progress(const Progress&) = delete;
    Progress& operator=(const Progress&) = delete;

    void setTitle(const std::string& title);
    // Both safe to read from another thread than the one that sets them
    // (a dialog on the GUI thread over work on a worker).
    std::string title() const;
    std::string text() const;
    // Safe to read from another thread than the one that sets it.
    double value() const { return m_value.load(); }

    void setValue(double percent);
    void setText(const std::string& text);
    void cancel();
    bool isCancelled() const;
    void log(LogMessageType type, const std::string& text);
    bool detach();
    // The cancel signal of the root of the chain (this one's own for a
    // root): a listener connected through any progress of a tree runs when
    // the root is cancelled.
    boost::signals2::connection connectCancelSignal(std::function<void()> slot);
    Progress* root();

protected:
    virtual void emitTitleSet(const std::string& title);
    virtual void emitValueSet(double percent);
    virtual void emitTextSet(const std::string& text);
    virtual void emitCancelled();
    virtual void emitMessageLogged(LogMessageType type, const std::string& text);

    // setValue's rules applied to an already mapped value (used by sequences).
    void acceptValue(double percent);

private:
    struct Signals;

    std::unique_ptr<Signals> m_signals;
    Progress* m_parent = nullptr;
    double m_from = 0.0;
    double m_to = 0.0;
    bool m_forwardText = false;
    bool m_started = false;
    std::atomic<double> m_value{0.0};
    mutable std::mutex m_textsLock;
    std::string m_title;
    std::string m_text;
    std::atomic<bool> m_cancelFlag{false};
};
