// Cases about file permissions mean nothing to the superuser, who opens and
// removes every file, and CI runs the suites as root. Such a case runs its
// body through runUnprivileged: as it is when the process is not the
// superuser, else in a child process as the unprivileged user "nobody",
// after handing that user the case's folder.
#pragma once

#include <gtest/gtest.h>

#include <cerrno>
#include <cstdio>
#include <filesystem>
#include <functional>
#include <grp.h>
#include <pwd.h>
#include <string>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

namespace unprivileged {

// Runs body unprivileged and records a failure of the child as this test's.
// False, with the reason in why, where the machine has no user "nobody".
inline bool runUnprivileged(const std::filesystem::path& folder, const std::function<void()>& body, std::string& why)
{
    if (::geteuid() != 0) {
        body();
        return true;
    }
    const passwd* user = ::getpwnam("nobody");
    if (!user) {
        why = "the superuser opens every file, and this machine has no user \"nobody\" to run the case as";
        return false;
    }
    const uid_t uid = user->pw_uid;
    const gid_t gid = user->pw_gid;
    if (::lchown(folder.c_str(), uid, gid) != 0) {
        ADD_FAILURE() << "cannot hand " << folder << " to the user nobody";
        return true;
    }
    for (const auto& entry : std::filesystem::recursive_directory_iterator(folder))
        if (::lchown(entry.path().c_str(), uid, gid) != 0)
            ADD_FAILURE() << "cannot hand " << entry.path() << " to the user nobody";
    std::fflush(nullptr);
    const pid_t child = ::fork();
    if (child < 0) {
        ADD_FAILURE() << "cannot start the unprivileged child";
        return true;
    }
    if (child == 0) {
        if (::setgroups(0, nullptr) != 0 || ::setgid(gid) != 0 || ::setuid(uid) != 0 || ::geteuid() == 0) {
            std::fprintf(stderr, "cannot become the user nobody\n");
            ::_exit(2);
        }
        // Keeps /proc/self readable for the sanitizers after the change of user.
        ::prctl(PR_SET_DUMPABLE, 1);
        body();
        std::fflush(nullptr);
        ::_exit(::testing::Test::HasFailure() ? 1 : 0);
    }
    int status = 0;
    while (::waitpid(child, &status, 0) < 0 && errno == EINTR) {
    }
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0)
        << "the case failed as the user nobody (wait status " << status << ")";
    return true;
}

} // namespace unprivileged
