// The FTP peer: a listening thread, one session at a time, commands read
// line by line with a bound on their length and a time limit on silence.
#include "Peers/FtpPeer/FtpPeer.h"

#include <arpa/inet.h>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// The LF counts towards this bound: readLine accepts a line whose LF is at most the 1024th byte,
// so 1023 bytes including any CR may come before it.
constexpr size_t kMaxLine = 1024;
// Limits each single wait, not a whole command or upload: readLine and the STOR loop start it
// afresh for every read.
constexpr int kSilenceMs = 5000;

// receiveBuffer above 0: the buffer of the accepted connections, set before
// listening so that their window starts that small.
int listenLoopback(int& port, int receiveBuffer = 0)
{
    const int fd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (fd < 0)
        return -1;
    if (receiveBuffer > 0)
        ::setsockopt(fd, SOL_SOCKET, SO_RCVBUF, &receiveBuffer, sizeof receiveBuffer);
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    // Port 0 lets the system pick a free port, so getsockname has to run after bind to learn which
    // one it was.
    a.sin_port = 0;
    socklen_t len = sizeof a;
    if (::bind(fd, reinterpret_cast<sockaddr*>(&a), sizeof a) != 0 || ::listen(fd, 4) != 0
        || ::getsockname(fd, reinterpret_cast<sockaddr*>(&a), &len) != 0) {
        ::close(fd);
        return -1;
    }
    // Written only on success; on failure the caller's value stays as it was and the result is -1.
    port = ntohs(a.sin_port);
    return fd;
}

bool waitReadable(int fd, int ms)
{
    pollfd p{fd, POLLIN, 0};
    // Hang-up and error also count as readable, so the following recv reports them. A signal that
    // interrupts the wait gives false, like a time-out.
    return ::poll(&p, 1, ms) == 1;
}

// False when the client took none of it for the silence limit (the socket's
// send time-out) or is gone: its session ends.
bool reply(int fd, const std::string& text)
{
    const std::string line = text + "\r\n";
    size_t done = 0;
    while (done < line.size()) {
        // Without MSG_NOSIGNAL, writing to a connection the client has closed would raise SIGPIPE
        // and could end the whole process.
        const ssize_t n = ::send(fd, line.data() + done, line.size() - done, MSG_NOSIGNAL);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            return false;
        done += size_t(n);
    }
    return true;
}

// One command line without its CR LF; false on silence, end or overlong input.
bool readLine(int fd, std::string& line)
{
    line.clear();
    char c = 0;
    while (line.size() < kMaxLine) {
        // Reading one byte at a time leaves whatever follows the LF in the socket, so commands
        // sent in one packet are kept for the next call without a buffer here.
        if (!waitReadable(fd, kSilenceMs) || ::recv(fd, &c, 1, 0) != 1)
            return false;
        if (c == '\n') {
            if (!line.empty() && line.back() == '\r')
                line.pop_back();
            return true;
        }
        line += c;
    }
    return false;
}

// A folder or file name below the root: no empty, "." or ".." parts.
bool safeRelative(const std::string& path)
{
    size_t pos = 0;
    // The <= gives the empty path one pass, which it survives; that is how "CWD /" reaches the
    // root. In "a/.." the second pass starts at 2 and refuses the "..".
    while (pos <= path.size()) {
        size_t e = path.find('/', pos);
        if (e == std::string::npos)
            e = path.size();
        const std::string part = path.substr(pos, e - pos);
        if (part == "." || part == ".." || part.find('\\') != std::string::npos)
            return false;
        pos = e + 1;
    }
    return true;
}

} // namespace

FtpPeer::FtpPeer(Options options) : options_(std::move(options))
{
    // The port is known before the thread starts, and clients may connect as soon as the
    // constructor returns, since the socket already listens.
    listener_ = listenLoopback(port_);
    if (listener_ >= 0)
        thread_ = std::thread([this] { serve(); });
    else
        port_ = 0;
}

// The thread is joined before the listener is closed, so serve never polls a closed descriptor.
// Joining can take as long as the wait a session is currently in.
FtpPeer::~FtpPeer()
{
    stop_ = true;
    if (thread_.joinable())
        thread_.join();
    if (listener_ >= 0)
        ::close(listener_);
}

// Returns a copy under the lock because the serving thread may append meanwhile.
std::vector<std::string> FtpPeer::commands() const
{
    std::lock_guard<std::mutex> g(lock_);
    return commands_;
}

void FtpPeer::note(const std::string& line)
{
    std::lock_guard<std::mutex> g(lock_);
    commands_.push_back(line.rfind("PASS ", 0) == 0 ? "PASS ***" : line);
}

void FtpPeer::serve()
{
    while (!stop_) {
        // The short wait lets an idle loop notice stop_ about every 100 ms.
        if (!waitReadable(listener_, 100))
            continue;
        const int fd = ::accept4(listener_, nullptr, nullptr, SOCK_CLOEXEC);
        if (fd < 0)
            continue;
        // A client that stops reading its replies holds the one session no
        // longer than a silent one does.
        const timeval limit{kSilenceMs / 1000, (kSilenceMs % 1000) * 1000};
        ::setsockopt(fd, SOL_SOCKET, SO_SNDTIMEO, &limit, sizeof limit);
        session(fd);
        ::close(fd);
    }
}

void FtpPeer::session(int fd)
{
    // Once a reply fails, later ones are skipped and the loop condition ends the session, so the
    // branches need not check each send.
    bool answered = true;
    const auto reply = [&](const std::string& text) { answered = answered && ::reply(fd, text); };
    reply("220 test peer ready");
    bool user = false, in = false;
    std::string cwd; // relative to the root, "" at the top
    int data = -1;   // passive listener
    std::string line;
    while (!stop_ && answered && readLine(fd, line)) {
        // Noted before it is judged, so refused and unknown commands are recorded too.
        note(line);
        const size_t sp = line.find(' ');
        std::string verb = line.substr(0, sp), arg = sp == std::string::npos ? "" : line.substr(sp + 1);
        for (char& c : verb)
            c = char(std::toupper(static_cast<unsigned char>(c)));
        if (verb == "QUIT") {
            reply("221 bye");
            break;
        } else if (verb == "USER") {
            // A wrong name gets the same 331 and only fails at PASS. A new USER also drops an
            // earlier login.
            user = arg == options_.user;
            in = false;
            reply("331 password please");
        } else if (verb == "PASS") {
            in = user && arg == options_.password;
            reply(in ? "230 logged in" : "530 login incorrect");
        } else if (verb == "AUTH") {
            reply("502 no TLS here");
        } else if (!in) {
            reply("530 not logged in");
        } else if (verb == "PWD") {
            reply("257 \"/" + cwd + "\"");
        } else if (verb == "CWD") {
            // With cwd "a", the argument "b/" becomes "a/b", while "/b" starts again from the
            // root. cwd changes only once the folder is found.
            std::string target = !arg.empty() && arg[0] == '/' ? arg.substr(1) : (cwd.empty() ? arg : cwd + "/" + arg);
            while (!target.empty() && target.back() == '/')
                target.pop_back();
            struct stat st;
            if (safeRelative(target) && ::stat((options_.root + "/" + target).c_str(), &st) == 0
                && S_ISDIR(st.st_mode)) {
                cwd = target;
                reply("250 ok");
            } else {
                reply("550 no such folder");
            }
        } else if (verb == "TYPE") {
            reply("200 type set");
        } else if (verb == "EPSV" || verb == "PASV") {
            // A repeated EPSV or PASV replaces the earlier listener, whose descriptor would
            // otherwise leak.
            if (data >= 0)
                ::close(data);
            // PASV sends the port as two bytes: 50000 goes out as 195,80, since 195 * 256 + 80 =
            // 50000.
            int port = 0;
            // A stalling server takes little before it stops reading.
            data = listenLoopback(port, options_.stallUploads ? 4096 : 0);
            if (data < 0)
                reply("425 no data connection");
            else if (verb == "EPSV")
                reply("229 Entering Extended Passive Mode (|||" + std::to_string(port) + "|)");
            else
                reply("227 Entering Passive Mode (127,0,0,1," + std::to_string(port / 256) + ","
                      + std::to_string(port % 256) + ")");
        } else if (verb == "STOR") {
            if (data < 0) {
                reply("425 use PASV first");
                continue;
            }
            const std::string name = arg;
            const bool ok =
                !options_.refuseUploads && !name.empty() && name.find('/') == std::string::npos && safeRelative(name);
            if (!ok) {
                reply("553 not allowed");
                ::close(data);
                data = -1;
                continue;
            }
            reply("150 send it");
            const int conn = waitReadable(data, kSilenceMs) ? ::accept4(data, nullptr, nullptr, SOCK_CLOEXEC) : -1;
            ::close(data);
            // Each listener serves one STOR. Resetting it keeps the cleanup at the end from
            // closing a descriptor number that may since have been reused.
            data = -1;
            if (options_.stallUploads) {
                // Hold the connection unread until the client closes it.
                while (conn >= 0 && !stop_) {
                    // POLLRDHUP reports the client's close even while unread bytes are queued, so
                    // nothing has to be received to see it.
                    pollfd p{conn, POLLRDHUP, 0};
                    if (::poll(&p, 1, 100) == 1 && (p.revents & (POLLRDHUP | POLLHUP | POLLERR)))
                        break;
                }
                if (conn >= 0)
                    ::close(conn);
                reply("451 upload failed");
                continue;
            }
            const std::string path = options_.root + "/" + (cwd.empty() ? "" : cwd + "/") + name;
            // Opened only once the client has connected, so a missing data connection leaves an
            // existing file untouched.
            const int out = conn >= 0 ? ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600) : -1;
            bool good = out >= 0;
            char buffer[65536];
            while (good) {
                if (!waitReadable(conn, kSilenceMs)) {
                    good = false;
                    break;
                }
                const ssize_t n = ::recv(conn, buffer, sizeof buffer, 0);
                if (n == 0)
                    break;
                // The test of n comes first so that a -1 from recv is never turned into a huge
                // size for write. A short write fails the upload too.
                good = n > 0 && ::write(out, buffer, size_t(n)) == n;
            }
            if (out >= 0)
                ::close(out);
            if (conn >= 0)
                ::close(conn);
            // Sent after the file is closed, so a client that sees 226 finds all the data written.
            reply(good ? "226 stored" : "451 upload failed");
        } else {
            reply("502 not implemented");
        }
    }
    // Still open when the client asked for a passive port but no STOR used it.
    if (data >= 0)
        ::close(data);
}
