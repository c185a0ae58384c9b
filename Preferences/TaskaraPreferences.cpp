// Loading and saving the workflow-server log-on ("TkServer", "TkUserName",
// "TkPassword" scrambled).
#include "Preferences/TaskaraPreferences.h"
#include "Preferences/PasswordScrambler.h"
#include "Preferences/SettingsFileAccess.h"
#include "Preferences/SettingsValues.h"

#include <mutex>

using namespace preferences_detail;

namespace {

// One lock for every object: copies and comparisons touch two objects, and
// the texts are short, so the lock is held only for moments.
std::mutex& fieldsMutex()
{
    static std::mutex m;
    return m;
}

} // namespace

TaskaraPreferences::TaskaraPreferences(const TaskaraPreferences& other)
{
    // The members are assigned in the body because an initialiser list would read the other object
    // before the lock is taken.
    std::lock_guard<std::mutex> lock(fieldsMutex());
    m_server = other.m_server;
    m_userName = other.m_userName;
    m_password = other.m_password;
}

TaskaraPreferences& TaskaraPreferences::operator=(const TaskaraPreferences& other)
{
    if (this == &other)
        return *this;
    // One mutex covers both objects, so a = b on one thread and b = a on another cannot deadlock,
    // as a lock per object could.
    std::lock_guard<std::mutex> lock(fieldsMutex());
    m_server = other.m_server;
    m_userName = other.m_userName;
    m_password = other.m_password;
    return *this;
}

TaskaraPreferences* TaskaraPreferences::instance() { return loadedInstance<TaskaraPreferences>(); }

void TaskaraPreferences::load()
{
    QSettings s;
    std::string server = storedString(s, "TkServer");
    std::string userName = storedString(s, "TkUserName");
    // Store access and unscrambling are done on locals before the lock, so readers wait only for
    // three moves. A password that cannot be unscrambled arrives here as an empty string.
    std::string password = unscramblePassword(storedString(s, "TkPassword"));
    std::lock_guard<std::mutex> lock(fieldsMutex());
    m_server = std::move(server);
    m_userName = std::move(userName);
    m_password = std::move(password);
}

void TaskaraPreferences::save() const
{
    // The snapshot releases the lock before the slow file work and keeps the three texts
    // consistent with each other.
    const LogOn values = logOn();
    QSettings s;
    s.setValue("TkServer", toStored(values.server));
    s.setValue("TkUserName", toStored(values.userName));
    writeScrambledPassword(s, "TkPassword", values.password);
}

TaskaraPreferences::LogOn TaskaraPreferences::logOn() const
{
    std::lock_guard<std::mutex> lock(fieldsMutex());
    // Calling server(), userName() and password() in turn could pair an old server with a new user
    // name when a setter runs in between. Those getters cannot be called here either: the mutex is
    // not recursive.
    return LogOn{m_server, m_userName, m_password};
}

std::string TaskaraPreferences::server() const
{
    std::lock_guard<std::mutex> lock(fieldsMutex());
    return m_server;
}

void TaskaraPreferences::setServer(std::string v)
{
    std::lock_guard<std::mutex> lock(fieldsMutex());
    // The swap leaves the old text in the parameter, which is destroyed after the lock is
    // released.
    m_server.swap(v);
}

std::string TaskaraPreferences::userName() const
{
    std::lock_guard<std::mutex> lock(fieldsMutex());
    return m_userName;
}

void TaskaraPreferences::setUserName(std::string v)
{
    std::lock_guard<std::mutex> lock(fieldsMutex());
    m_userName.swap(v);
}

std::string TaskaraPreferences::password() const
{
    std::lock_guard<std::mutex> lock(fieldsMutex());
    return m_password;
}

void TaskaraPreferences::setPassword(std::string v)
{
    std::lock_guard<std::mutex> lock(fieldsMutex());
    m_password.swap(v);
}

bool TaskaraPreferences::isEmpty() const
{
    std::lock_guard<std::mutex> lock(fieldsMutex());
    return m_server.empty() && m_userName.empty() && m_password.empty();
}

bool TaskaraPreferences::isComplete() const
{
    std::lock_guard<std::mutex> lock(fieldsMutex());
    // Not the opposite of isEmpty: with just the server set, both return false.
    return !m_server.empty() && !m_userName.empty() && !m_password.empty();
}

bool TaskaraPreferences::operator==(const TaskaraPreferences& other) const
{
    std::lock_guard<std::mutex> lock(fieldsMutex());
    // Comparing an object with itself works because the shared mutex is locked once, not once per
    // operand.
    return m_server == other.m_server && m_userName == other.m_userName && m_password == other.m_password;
}
