// Chart identifiers from the host address and a locked counter file.
#include "RirAreviLib/layout/ChartIdCounter.h"

#include <atomic>
#include <cctype>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <mutex>
#include <random>

#include <arpa/inet.h>
#include <fcntl.h>
#include <ifaddrs.h>
#include <net/if.h>
#include <netinet/in.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

std::atomic<int32_t (*)(uint32_t&)> hostSourceOverride{nullptr};

std::string upper(std::string s)
{
    for (char& c : s)
        c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return s;
}

std::string lowerHex(uint32_t v)
{
    char buf[16];
    std::snprintf(buf, sizeof buf, "%x", static_cast<unsigned>(v));
    return buf;
}

// Opens the counter file for reading and writing: never through a symbolic
// link, only a regular file of this user (in a shared temporary folder another
// user could otherwise plant the file and steer the identifiers). `created`
// tells whether this call made it.
int openCounterFile(const std::filesystem::path& path, bool& created)
{
    created = false;
    for (int attempt = 0; attempt < 3; ++attempt) {
        int fd = ::open(path.c_str(), O_RDWR | O_NOFOLLOW | O_CLOEXEC);
        if (fd < 0 && errno == ENOENT) {
            fd = ::open(path.c_str(), O_RDWR | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
            if (fd < 0 && errno == EEXIST)
                continue; // another process made it first
            created = fd >= 0;
        }
        if (fd < 0)
            return -1;
        struct stat st
        {};
        if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode) || st.st_uid != ::geteuid()) {
            ::close(fd);
            return -1;
        }
        return fd;
    }
    return -1;
}

// Reads the last counter value and stores the next one; returns the value
// to use. Falls back to `fresh` when the file is missing or unusable.
uint8_t advanceCounter(const std::filesystem::path& path, uint8_t fresh)
{
    bool created = false;
    const int fd = openCounterFile(path, created);
    if (fd < 0)
        return fresh;
    uint8_t n = fresh;
    if (::flock(fd, LOCK_EX) == 0) {
        if (!created) {
            uint8_t b = 255; // an empty file counts as 255, so the next value is 1
            if (::pread(fd, &b, 1, 0) != 1)
                b = 255;
            n = static_cast<uint8_t>(b == 255 ? 1 : b + 1);
        }
        // The byte is written in place before any further bytes are cut off:
        // truncating first would leave an empty file, and so a repeated value,
        // when the write then fails. A failed write leaves the identifier valid.
        if (::pwrite(fd, &n, 1, 0) == 1) {
            const int cut = ::ftruncate(fd, 1);
            (void)cut; // stray bytes behind the first are ignored when read
        }
        ::flock(fd, LOCK_UN);
    }
    ::close(fd);
    return n;
}

} // namespace

int32_t getLocalHostAddress(uint32_t& address)
{
    ifaddrs* list = nullptr;
    if (::getifaddrs(&list) != 0)
        return -1;
    int32_t status = -1;
    for (const ifaddrs* it = list; it != nullptr; it = it->ifa_next) {
        if (it->ifa_addr == nullptr || it->ifa_addr->sa_family != AF_INET)
            continue;
        if ((it->ifa_flags & IFF_UP) == 0 || (it->ifa_flags & IFF_LOOPBACK) != 0)
            continue;
        const auto* in = reinterpret_cast<const sockaddr_in*>(it->ifa_addr);
        const auto* bytes = reinterpret_cast<const unsigned char*>(&in->sin_addr.s_addr);
        address = static_cast<uint32_t>(bytes[0]) | static_cast<uint32_t>(bytes[1]) << 8
                  | static_cast<uint32_t>(bytes[2]) << 16 | static_cast<uint32_t>(bytes[3]) << 24;
        status = 0;
        break;
    }
    ::freeifaddrs(list);
    return status;
}

uint32_t chartIdRandom()
{
    static std::mutex mutex;
    static std::minstd_rand engine{std::random_device{}()};
    std::lock_guard<std::mutex> lock(mutex);
    return static_cast<uint32_t>(engine() % 32768u);
}

std::filesystem::path chartIdTempFolder()
{
    for (const char* name : {"ZQ_TMP", "TMPDIR"}) {
        const char* value = std::getenv(name);
        if (value != nullptr && *value != '\0')
            return value;
    }
    return "/tmp";
}

std::string makeChartIdentifier(const ChartIdSources& sources)
{
    const auto random = [&]() -> uint32_t { return sources.random ? sources.random() % 32768u : chartIdRandom(); };
    uint32_t host = 0;
    if (!sources.hostAddress || sources.hostAddress(host) != 0)
        host = random();
    std::string id = lowerHex(host);
    while (id.size() < 8)
        id += '0';
    id = upper(id);
    uint8_t n = static_cast<uint8_t>(random() & 0xFF);
    if (!sources.tempFolder.empty())
        n = advanceCounter(sources.tempFolder / "kqrstcid.dat", n);
    if (n < 16)
        id += '0';
    id += lowerHex(n);
    return upper(id);
}

ChartIdSources defaultChartIdSources()
{
    ChartIdSources sources;
    if (auto* source = hostSourceOverride.load())
        sources.hostAddress = source;
    sources.tempFolder = chartIdTempFolder();
    return sources;
}

void setChartIdHostAddressSource(int32_t (*source)(uint32_t&)) { hostSourceOverride.store(source); }
