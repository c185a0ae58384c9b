// The one progress reporter of the program: title, percentage 0..100,
// status text, cancel request and log messages. A child maps its 0..100
// onto a share of its parent's scale, so nested work drives one bar.
#pragma once

#include <boost/signals2/signal.hpp>

#include <atomic>
#include <string>

class Progress
{
public:
    enum LogMessageType { Information = 0, Warning = 1, Error = 2 };

    boost::signals2::signal<void(const std::string&)> titleSet;
    boost::signals2::signal<void(double)> valueSet;
    boost::signals2::signal<void(const std::string&)> textSet;
    boost::signals2::signal<void()> cancelled;
    boost::signals2::signal<void(LogMessageType, const std::string&)> messageLogged;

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
    std::string title() const { return m_title; }
    std::string text() const { return m_text; }
    // Safe to read from another thread than the one that sets it.
    double value() const { return m_value.load(); }

    void setValue(double percent);
    void setText(const std::string& text);
    void cancel();
    bool isCancelled() const;
    void log(LogMessageType type, const std::string& text);
    bool detach();
    boost::signals2::signal<void()>& cancelSignal();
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
    Progress* m_parent = nullptr;
    double m_from = 0.0;
    double m_to = 0.0;
    bool m_forwardText = false;
    bool m_started = false;
    std::atomic<double> m_value{0.0};
    std::string m_title;
    std::string m_text;
    std::atomic<bool> m_cancelFlag{false};
};
