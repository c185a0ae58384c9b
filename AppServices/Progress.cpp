// Value acceptance, mapping to the parent, texts and cancelling.
#include "AppServices/Progress.h"

#include <boost/signals2/signal.hpp>

#include <cmath>

struct Progress::Signals
{
    boost::signals2::signal<void(const std::string&)> titleSet;
    boost::signals2::signal<void(double)> valueSet;
    boost::signals2::signal<void(const std::string&)> textSet;
    boost::signals2::signal<void()> cancelled;
    boost::signals2::signal<void(LogMessageType, const std::string&)> messageLogged;
};

Progress::Progress() : m_signals(std::make_unique<Signals>()) {}

Progress::Progress(Progress* parent)
    : m_signals(std::make_unique<Signals>()), m_parent(parent), m_from(parent ? parent->value() : 0.0), m_to(100.0),
      m_forwardText(true)
{}

Progress::Progress(Progress* parent, double from, double to, bool forwardText)
    : m_signals(std::make_unique<Signals>()), m_parent(parent), m_from(from), m_to(to), m_forwardText(forwardText)
{}

Progress::~Progress() = default;

void Progress::setTitle(const std::string& title)
{
    {
        std::lock_guard<std::mutex> lock(m_textsLock);
        if (title == m_title)
            return;
        m_title = title;
    }
    emitTitleSet(title);
}

void Progress::setValue(double x)
{
    if (!(x <= 100.0))
        return; // above 100 or not a number
    if (x < m_value.load()) {
        if (m_started || x < 0.0)
            return;
    }
    m_value.store(x);
    if (m_parent)
        m_parent->setValue((m_to - m_from) * (x / 100.0) + m_from);
    if (!m_started && x > 0.0)
        emitValueSet(0.0);
    m_started = true;
    emitValueSet(m_value.load());
}

void Progress::acceptValue(double x) { setValue(x); }

void Progress::setText(const std::string& text)
{
    {
        std::lock_guard<std::mutex> lock(m_textsLock);
        if (text == m_text)
            return;
        m_text = text;
    }
    if (m_parent && m_forwardText)
        m_parent->setText(text);
    emitTextSet(text);
}

std::string Progress::title() const
{
    std::lock_guard<std::mutex> lock(m_textsLock);
    return m_title;
}

std::string Progress::text() const
{
    std::lock_guard<std::mutex> lock(m_textsLock);
    return m_text;
}

void Progress::cancel()
{
    if (m_cancelFlag.exchange(true))
        return;
    if (m_parent)
        m_parent->cancel();
    emitCancelled();
}

bool Progress::isCancelled() const
{
    for (const Progress* p = this; p; p = p->m_parent)
        if (p->m_cancelFlag.load())
            return true;
    return false;
}

void Progress::log(LogMessageType type, const std::string& text) { root()->emitMessageLogged(type, text); }

bool Progress::detach()
{
    if (!m_parent)
        return false;
    m_parent = nullptr;
    return true;
}

boost::signals2::connection Progress::connectTitleSet(TextSlot slot)
{
    return m_signals->titleSet.connect(std::move(slot));
}

boost::signals2::connection Progress::connectValueSet(std::function<void(double)> slot)
{
    return m_signals->valueSet.connect(std::move(slot));
}

boost::signals2::connection Progress::connectTextSet(TextSlot slot)
{
    return m_signals->textSet.connect(std::move(slot));
}

boost::signals2::connection Progress::connectCancelled(std::function<void()> slot)
{
    return m_signals->cancelled.connect(std::move(slot));
}

boost::signals2::connection Progress::connectMessageLogged(std::function<void(LogMessageType, const std::string&)> slot)
{
    return m_signals->messageLogged.connect(std::move(slot));
}

boost::signals2::connection Progress::connectCancelSignal(std::function<void()> slot)
{
    return root()->connectCancelled(std::move(slot));
}

Progress* Progress::root()
{
    Progress* p = this;
    while (p->m_parent)
        p = p->m_parent;
    return p;
}

void Progress::emitTitleSet(const std::string& title) { m_signals->titleSet(title); }
void Progress::emitValueSet(double percent) { m_signals->valueSet(percent); }
void Progress::emitTextSet(const std::string& text) { m_signals->textSet(text); }
void Progress::emitCancelled() { m_signals->cancelled(); }
void Progress::emitMessageLogged(LogMessageType type, const std::string& text) { m_signals->messageLogged(type, text); }
