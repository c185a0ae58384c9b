/*
 * Makes three kinds of thing that are not regular files and runs a reader on each in a forked
 * child. ReadEachNotAFile places each entry of NotFiles() in the folder and hands the read to
 * RunGuarded. There the child sends its text through a pipe, while the parent collects it until
 * end of file or the guard, then reaps the child so that no zombie stays.
 */
#include "cmake/testmain/ZqNotFiles.h"

#include <cerrno>
#include <exception>
#include <csignal>
#include <poll.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

namespace zq_test_scratch {

const std::vector<NotAFile>& NotFiles()
{
    static const std::vector<NotAFile> kinds = {
        {"a pipe",
         [](const std::filesystem::path& path) {
             if (::mkfifo(path.c_str(), 0600) != 0)
                 throw std::filesystem::filesystem_error("mkfifo", path,
                                                         std::error_code(errno, std::generic_category()));
         }},
        {"a folder", [](const std::filesystem::path& path) { std::filesystem::create_directory(path); }},
        {"a device", [](const std::filesystem::path& path) { std::filesystem::create_symlink("/dev/zero", path); }},
    };
    return kinds;
}

GuardedRun RunGuarded(const std::function<std::string()>& call, std::chrono::seconds guard)
{
    GuardedRun run;
    int fds[2];
    if (::pipe(fds) != 0)
        return run;
    const pid_t child = ::fork();
    if (child < 0) {
        ::close(fds[0]);
        ::close(fds[1]);
        return run;
    }
    if (child == 0) {
        ::close(fds[0]);
        // Nothing of the test goes on in the child: whatever the call does,
        // the child ends here.
        std::string said;
        // An exception becomes text, so it reaches the parent as an answer and the child still
        // exits with 0.
        try {
            said = call();
        } catch (const std::exception& e) {
            said = std::string("exception: ") + e.what();
        } catch (...) {
            said = "exception";
        }
        std::size_t done = 0;
        while (done < said.size()) {
            const ssize_t n = ::write(fds[1], said.data() + done, said.size() - done);
            if (n < 0 && errno == EINTR)
                continue;
            if (n <= 0)
                break;
            done += std::size_t(n);
        }
        ::_exit(0);
    }
    ::close(fds[1]);
    const auto until = std::chrono::steady_clock::now() + guard;
    bool open = true;
    while (open) {
        const auto left =
            std::chrono::duration_cast<std::chrono::milliseconds>(until - std::chrono::steady_clock::now());
        if (left.count() <= 0)
            break;
        pollfd p{fds[0], POLLIN, 0};
        // Each wait lasts at most a second, 1000 ms of a full 120000, and the time left is then
        // worked out afresh.
        const int r = ::poll(&p, 1, int(std::min<long long>(left.count(), 1000)));
        if (r < 0 && errno != EINTR)
            break;
        if (r <= 0)
            continue;
        char block[4096];
        const ssize_t n = ::read(fds[0], block, sizeof block);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            open = false;
        else
            run.said.append(block, std::size_t(n));
    }
    ::close(fds[0]);
    // A child still holding the pipe must be killed first, or waitpid below could block for good.
    if (open)
        ::kill(child, SIGKILL);
    int status = 0;
    while (::waitpid(child, &status, 0) < 0 && errno == EINTR) {
    }
    // A crashed child closes its pipe too, so end of file alone is not enough: the exit status
    // must also be 0.
    run.ended = !open && WIFEXITED(status) && WEXITSTATUS(status) == 0;
    return run;
}

std::vector<NotAFileRun> ReadEachNotAFile(const std::filesystem::path& folder,
                                          const std::function<std::string(const std::filesystem::path&)>& read)
{
    std::vector<NotAFileRun> runs;
    for (const NotAFile& n : NotFiles()) {
        // The kind's text is also the file name, as in "a pipe", so a second run in the same
        // folder would fail on the existing pipe.
        const std::filesystem::path at = folder / n.what;
        n.place(at);
        runs.push_back({n.what, at, RunGuarded([&] { return read(at); })});
    }
    return runs;
}

} // namespace zq_test_scratch
