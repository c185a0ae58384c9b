#include "Imported/CallJournal/CallJournal.h"

namespace standin {

bool CallJournal::enter(const std::string& function, const std::string& arguments)
{
    std::lock_guard<std::mutex> guard(m_lock);
    if (m_lines.size() >= kMaxLines)
        m_lines.erase(m_lines.begin(), m_lines.begin() + kMaxLines / 2);
    m_lines.push_back(arguments.empty() ? function : function + " " + arguments);
    auto it = m_failAt.find(function);
    if (it == m_failAt.end() || --it->second > 0)
        return false;
    m_failAt.erase(it);
    return true;
}

std::vector<std::string> CallJournal::lines() const
{
    std::lock_guard<std::mutex> guard(m_lock);
    return m_lines;
}

void CallJournal::clear()
{
    std::lock_guard<std::mutex> guard(m_lock);
    m_lines.clear();
}

void CallJournal::failCall(const char* function, int n)
{
    std::lock_guard<std::mutex> guard(m_lock);
    if (!function)
        return;
    if (n <= 0)
        m_failAt.erase(function);
    else
        m_failAt[function] = n;
}

} // namespace standin
