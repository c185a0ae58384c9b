// A file's name swapped, over and over, between the file and a pipe, as a
// hostile folder may do between a reader's look and its open. The pipe is
// one inode throughout, opened for writing around each time it holds the
// name and closed after, so that a reader that opens it never waits beyond
// the next swap and one that reads it gets its end: a reader that falls for
// the pipe then fails instead of hanging. Once stopped, the file is back.
#pragma once

#include <atomic>
#include <cstdio>
#include <string>
#include <thread>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

class PipeSwapper
{
public:
    explicit PipeSwapper(const std::string& path)
        : m_path(path), m_file(path + ".file"), m_pipe(path + ".pipe"), m_spare(path + ".spare")
    {
        m_ready = ::link(m_path.c_str(), m_file.c_str()) == 0 && ::mkfifo(m_pipe.c_str(), 0600) == 0;
        if (m_ready)
            m_thread = std::thread([this] { run(); });
    }
    ~PipeSwapper() { stop(); }

    bool ready() const { return m_ready; }
    // Waits until the name has been a pipe at least once.
    void awaitFirstSwap() const
    {
        while (m_ready && m_swaps.load() == 0)
            std::this_thread::yield();
    }
    void stop()
    {
        m_stop = true;
        if (m_thread.joinable())
            m_thread.join();
    }

private:
    void run()
    {
        while (!m_stop) {
            // Read and write: opening it does not wait for a reader.
            const int writer = ::open(m_pipe.c_str(), O_RDWR | O_CLOEXEC);
            if (writer < 0)
                return;
            const bool swapped =
                ::link(m_pipe.c_str(), m_spare.c_str()) == 0 && ::rename(m_spare.c_str(), m_path.c_str()) == 0
                && ::link(m_file.c_str(), m_spare.c_str()) == 0 && ::rename(m_spare.c_str(), m_path.c_str()) == 0;
            ::close(writer);
            if (!swapped)
                return;
            ++m_swaps;
        }
    }

    std::string m_path, m_file, m_pipe, m_spare;
    bool m_ready = false;
    std::atomic<bool> m_stop{false};
    std::atomic<unsigned long> m_swaps{0};
    std::thread m_thread;
};
