// The crash-safety writer process (KeywordsCrashWriter) as seen by a test:
// started with its arguments, read line by line, killed with SIGKILL.
#pragma once

#include <csignal>
#include <poll.h>
#include <spawn.h>
#include <string>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

extern char** environ;

namespace KeywordsTest {

inline const std::string writerPath = std::string(ZQ_BIN_DIR) + "/KeywordsCrashWriter";

class Writer
{
public:
    explicit Writer(const std::vector<std::string>& arguments)
    {
        int fds[2];
        if (pipe(fds) != 0)
            return;
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_adddup2(&actions, fds[1], 1);
        posix_spawn_file_actions_addclose(&actions, fds[0]);
        std::vector<std::string> all{writerPath};
        all.insert(all.end(), arguments.begin(), arguments.end());
        std::vector<char*> argv;
        for (auto& a : all)
            argv.push_back(a.data());
        argv.push_back(nullptr);
        if (posix_spawn(&m_pid, writerPath.c_str(), &actions, nullptr, argv.data(), environ) != 0)
            m_pid = -1;
        posix_spawn_file_actions_destroy(&actions);
        close(fds[1]);
        m_out = fds[0];
    }

    ~Writer()
    {
        kill();
        if (m_out >= 0)
            close(m_out);
    }

    bool started() const { return m_pid > 0 && m_out >= 0; }

    // The next reported line, or empty at the end or after the time-out.
    std::string readLine(int timeoutMs = 10000)
    {
        std::string line;
        for (;;) {
            // Unbuffered, so that poll sees every byte not yet taken.
            pollfd p{m_out, POLLIN, 0};
            if (poll(&p, 1, timeoutMs) <= 0)
                return std::string();
            char c = 0;
            if (read(m_out, &c, 1) != 1)
                return std::string();
            if (c == '\n')
                return line;
            line += static_cast<char>(c);
        }
    }

    void kill()
    {
        if (m_pid <= 0)
            return;
        ::kill(m_pid, SIGKILL);
        int status = 0;
        waitpid(m_pid, &status, 0);
        m_pid = -1;
    }

private:
    pid_t m_pid = -1;
    int m_out = -1;
};

} // namespace KeywordsTest
