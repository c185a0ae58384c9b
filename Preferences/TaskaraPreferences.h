// The log-on to the workflow server: its host, the user name and the
// password. The password is plain text in memory and stored only scrambled.
//
// The servers pane writes the shared object on the GUI thread as the user
// types, while log-ons read it on workers, so every access takes one lock.
// It is never held over anything but a copy of the three texts.
#pragma once

#include <string>

class TaskaraPreferences
{
public:
    // What a log-on needs, taken together under the lock.
    struct LogOn
    {
        std::string server;
        std::string userName;
        std::string password;
    };

    TaskaraPreferences() = default;
    TaskaraPreferences(const TaskaraPreferences& other);
    TaskaraPreferences& operator=(const TaskaraPreferences& other);

    // The shared object, loaded from the store on first use.
    static TaskaraPreferences* instance();
    void load();
    void save() const;

    LogOn logOn() const;
    std::string server() const;
    void setServer(std::string v);
    std::string userName() const;
    void setUserName(std::string v);
    std::string password() const;
    void setPassword(std::string v);

    bool isEmpty() const;
    bool isComplete() const;
    bool operator==(const TaskaraPreferences& other) const;

private:
    std::string m_server;
    std::string m_userName;
    std::string m_password;
};
