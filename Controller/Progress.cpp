// Value acceptance, mapping to the parent, texts and cancelling.
#include "Controller/Progress.h"

#include <cmath>

// Passes values, texts and cancel requests up a chain of raw parent pointers, each node announcing
// its own changes through virtual emit methods, while log messages go straight to the root. A
// parent must outlive its children unless they detach first.
Progress::Progress() = default;

Progress::Progress(Progress* parent)
    : m_parent(parent), m_from(parent ? parent->value() : 0.0), m_to(100.0), m_forwardText(true)
{
}

Progress::Progress(Progress* parent, double from, double to, bool forwardText)
    : m_parent(parent), m_from(from), m_to(to), m_forwardText(forwardText)
{
}

Progress::~Progress() = default;

void Progress::setTitle(const std::string& title)
{
    if (title == m_title)
        return;
    m_title = title;
    emitTitleSet(m_title);
}

void Progress::setValue(double x)
{
    // Written as a negation because every comparison with NaN is false.
    if (!(x <= 100.0))
        return; // above 100 or not a number
    // Values never go backwards; an equal one is accepted and announced again.
    if (x < m_value.load()) {
        if (m_started || x < 0.0)
            return;
    }
    m_value.store(x);
    // With a range of 20 to 60, a child at 50 puts the parent at 40.
    if (m_parent)
        m_parent->setValue((m_to - m_from) * (x / 100.0) + m_from);
    // Listeners see a start at 0 even if the first value is, say, 30.
    if (!m_started && x > 0.0)
        emitValueSet(0.0);
    m_started = true;
    emitValueSet(m_value.load());
}

void Progress::acceptValue(double x)
{
    setValue(x);
}

void Progress::setText(const std::string& text)
{
    if (text == m_text)
        return;
    m_text = text;
    if (m_parent && m_forwardText)
        m_parent->setText(text);
    emitTextSet(m_text);
}

void Progress::cancel()
{
    // The exchange lets only the first call through, which also stops repeated climbs.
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

void Progress::log(LogMessageType type, const std::string& text)
{
    root()->emitMessageLogged(type, text);
}

bool Progress::detach()
{
    if (!m_parent)
        return false;
    // From here on this node is its own root, and an ancestor's cancel no longer reaches it.
    m_parent = nullptr;
    return true;
}

boost::signals2::signal<void()>& Progress::cancelSignal()
{
    return root()->cancelled;
}

Progress* Progress::root()
{
    Progress* p = this;
    while (p->m_parent)
        p = p->m_parent;
    return p;
}

void Progress::emitTitleSet(const std::string& title) { titleSet(title); }
void Progress::emitValueSet(double percent) { valueSet(percent); }
void Progress::emitTextSet(const std::string& text) { textSet(text); }
void Progress::emitCancelled() { cancelled(); }
void Progress::emitMessageLogged(LogMessageType type, const std::string& text) { messageLogged(type, text); }
