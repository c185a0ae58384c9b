// A small FTP server for the tests on 127.0.0.1 (port chosen by the system):
// one login, passive transfers, uploads (STOR) into a root folder. It
// speaks no TLS, so clients that would use it when offered go on in clear.
#pragma once

#include <atomic>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

class FtpPeer
{
public:
    struct Options
    {
        std::string root; // uploads land below this folder
        std::string user, password;
        bool refuseUploads = false; // STOR answers 553
        // STOR takes the data connection and never reads from it, until the
        // client gives up or the peer ends: a server that hangs an upload.
        bool stallUploads = false;
    };
    explicit FtpPeer(Options options);
    ~FtpPeer();
    FtpPeer(const FtpPeer&) = delete;
    FtpPeer& operator=(const FtpPeer&) = delete;

    // The port it listens on, 0 when it could not start.
    int port() const { return port_; }
    // Every command line received, in order, the password shown as "PASS ***".
    std::vector<std::string> commands() const;

private:
    void serve();
    void session(int fd);
    void note(const std::string& line);

    Options options_;
    int listener_ = -1;
    int port_ = 0;
    std::atomic<bool> stop_{false};
    mutable std::mutex lock_;
    std::vector<std::string> commands_;
    std::thread thread_;
};
