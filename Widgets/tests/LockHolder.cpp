// A second process for the lock-file tests. "hold <path> <timeout>" takes
// the lock with its keep-alive, says "held" and keeps it until standard
// input ends (or the process is killed); "try <path> <timeout>" takes and
// releases it at once. Exit codes: 0 taken, 3 refused, 4 other failure.
#include "Widgets/LockFile.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <stdexcept>
#include <unistd.h>

int main(int argc, char** argv)
{
    if (argc != 4)
        return 2;
    const bool hold = std::strcmp(argv[1], "hold") == 0;
    try {
        LockFile lock(argv[2], std::atoi(argv[3]));
        if (hold) {
            lock->setLockKeepAlive(true);
            std::printf("held\n");
            std::fflush(stdout);
            char buffer[16];
            while (::read(0, buffer, sizeof buffer) > 0) {
            }
        }
        return 0;
    } catch (const std::runtime_error& error) {
        return std::strncmp(error.what(), "Failed to create LockFile: ", 27) == 0 ? 3 : 4;
    }
}
