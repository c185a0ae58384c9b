// Helpers of the preferences-pane tests: a pane added to a fresh dialog, and
// the children the panes name by their keys.
#pragma once

#include "Widgets/PreferencesDialog.h"

#include <gtest/gtest.h>

#include <arpa/inet.h>
#include <cstdint>
#include <memory>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

// Replaces dialog by a new one holding a new pane of the type; the dialog
// loads the pane and makes it current.
template <class Pane>
Pane* openPaneInNewDialog(std::unique_ptr<PreferencesDialog>& dialog)
{
    dialog = std::make_unique<PreferencesDialog>(nullptr, PreferencesDialog::IconStyle);
    auto* pane = new Pane(dialog.get());
    dialog->addPane(pane);
    return pane;
}

// The child of that name (a failure when there is none).
template <class T>
T* namedChild(QWidget* in, const char* name)
{
    T* found = in->findChild<T*>(QString::fromLatin1(name));
    EXPECT_NE(found, nullptr) << name;
    return found;
}

// A loopback listener that takes connections and never answers, as a server
// that stopped answering does; port() is 0 when it could not be made.
class SilentListener
{
public:
    SilentListener()
    {
        m_fd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        socklen_t length = sizeof address;
        if (m_fd < 0 || ::bind(m_fd, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0
            || ::listen(m_fd, 8) != 0 || ::getsockname(m_fd, reinterpret_cast<sockaddr*>(&address), &length) != 0)
            return;
        m_port = ntohs(address.sin_port);
    }
    ~SilentListener() { close(); }
    SilentListener(const SilentListener&) = delete;
    SilentListener& operator=(const SilentListener&) = delete;
    uint16_t port() const { return m_port; }
    // Ends it: the connections it took are refused from now on.
    void close()
    {
        if (m_fd >= 0)
            ::close(m_fd);
        m_fd = -1;
    }

private:
    int m_fd = -1;
    uint16_t m_port = 0;
};
