// Server core: start and stop, the loopback listener, one thread per client
// session (capped, with read deadlines and a budget before login), request
// dispatch through the operation table, notification pushes, persistence
// through the journal, and the control calls tests use.
#include "Peers/ProofServer/ProofServerImpl.h"

#include "Imported/ComPanel/ComPanelFiles.h"

#include <algorithm>
#include <arpa/inet.h>
#include <cerrno>
#include <cstddef>
#include <fcntl.h>
#include <cstring>
#include <iostream>
#include <map>
#include <optional>
#include <poll.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <regex>
#include <sstream>
#include <sys/file.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <unistd.h>

namespace fs = std::filesystem;

namespace proofsim {

using companel::FrameType;
using companel::NotifyKind;
using companel::WireError;

bool keyMatches(const std::vector<std::string>& keys, const std::string& key)
{
    for (const auto& k : keys) {
        if (!k.empty() && k.back() == '*') {
            if (key.compare(0, k.size() - 1, k, 0, k.size() - 1) == 0)
                return true;
        } else if (k == key) {
            return true;
        }
    }
    return false;
}

// Walks the longer string to its end whatever differs, so the time taken does not tell where the
// first difference lies. Missing bytes count as zero; the length term in diff is what still tells
// "a" from "a" followed by a zero byte. Returning early on a mismatch would undo this.
bool constantTimeEquals(const std::string& a, const std::string& b)
{
    size_t n = a.size() > b.size() ? a.size() : b.size();
    unsigned diff = static_cast<unsigned>(a.size() ^ b.size());
    for (size_t i = 0; i < n; ++i) {
        unsigned char x = i < a.size() ? static_cast<unsigned char>(a[i]) : 0;
        unsigned char y = i < b.size() ? static_cast<unsigned char>(b[i]) : 0;
        diff |= static_cast<unsigned>(x ^ y);
    }
    return diff == 0;
}

bool loadLoginSetting(const std::string& prefix, std::string& user, std::string& digest, std::string& reason)
{
    const char* u = std::getenv((prefix + "_LOGIN_USER").c_str());
    const char* d = std::getenv((prefix + "_LOGIN_DIGEST").c_str());
    // The environment counts only when both variables are set and not empty. With just one of
    // them, the code goes on to the file and takes both values from there.
    if (u && *u && d && *d) {
        user = u;
        digest = d;
        return true;
    }
    const char* file = std::getenv((prefix + "_LOGIN_FILE").c_str());
    if (!file || !*file) {
        reason = "no login setting: set " + prefix + "_LOGIN_USER and " + prefix + "_LOGIN_DIGEST, or " + prefix
                 + "_LOGIN_FILE";
        return false;
    }
    struct stat st
    {};
    // lstat looks at the name itself, so a symbolic link is refused here even when it points to a
    // regular file.
    if (::lstat(file, &st) != 0 || !S_ISREG(st.st_mode)) {
        reason = std::string("login file '") + file + "' is not a regular file";
        return false;
    }
    // The mask 077 covers every group and other permission bit: 0640 & 077 is 040 and is refused,
    // while 0600 and 0400 give 0 and pass. The owner must be the effective user of this process.
    if ((st.st_mode & 077) != 0 || st.st_uid != ::geteuid()) {
        reason = std::string("login file '") + file + "' must belong to this user and be readable by it only (0600)";
        return false;
    }
    // Through the reader that opens only a regular file: a name swapped for
    // a pipe after the look is refused, never waited on.
    std::string error;
    const auto text = companel::readRegularFile(file, 64 * 1024, error);
    if (!text) {
        reason = std::string("login file '") + file + "' cannot be read: " + error;
        return false;
    }
    std::istringstream in(*text);
    std::string line;
    user.clear();
    digest.clear();
    while (std::getline(in, line)) {
        // Lines with CRLF ends would otherwise leave a carriage return in the value and fail every
        // later comparison. Spaces are kept as they stand, and if a line occurs twice the last one
        // counts.
        if (!line.empty() && line.back() == '\r')
            line.pop_back();
        if (line.rfind("user=", 0) == 0)
            user = line.substr(5);
        else if (line.rfind("digest=", 0) == 0)
            digest = line.substr(7);
    }
    if (user.empty() || digest.empty()) {
        reason = std::string("login file '") + file + "' lacks a user= or digest= line";
        return false;
    }
    return true;
}

// ------------------------------------------------------------ Impl

ProofServer::Impl::Impl(ServerConfig c)
    : config(std::move(c)), paths(config.root), proofer(config.seed, config.toneDrift)
{
    // Both numeric kinds are written to these keys; they read back either way.
    store.declareKind("Output/Input/RipResolutionX", 3);
    store.declareKind("Output/Input/RipResolutionY", 3);
    installRequests();
    installRemotes();
}

ProofServer::Impl::~Impl() { unlockRoot(); }

namespace {

// Who holds a lock file, as its holder wrote it ("<pid>\t<program>").
std::string lockHolder(int fd)
{
    // Turns "1234\tproofsimd\n" into "proofsimd (pid 1234)". Text without its newline, or whose
    // part before the tab is not all digits, gives an empty string, which lockRoot takes as not
    // written yet. pread leaves the descriptor's position alone, and at most 511 bytes are looked
    // at.
    char text[512];
    const ssize_t n = ::pread(fd, text, sizeof text - 1, 0);
    if (n <= 0)
        return {};
    const std::string line(text, static_cast<size_t>(n));
    const size_t tab = line.find('\t'), end = line.find('\n');
    if (tab == std::string::npos || end == std::string::npos || end < tab || tab == 0
        || line.find_first_not_of("0123456789") != tab)
        return {};
    return line.substr(tab + 1, end - tab - 1) + " (pid " + line.substr(0, tab) + ")";
}

} // namespace

void ProofServer::Impl::lockRoot()
{
    const fs::path file = paths.lockFile();
    // The file is opened without O_TRUNC because it may hold the name of a running server, which
    // lockHolder has to read. O_NOFOLLOW refuses a symbolic link, and O_CLOEXEC keeps an executed
    // program from inheriting the descriptor and with it the lock.
    const int fd = ::open(file.c_str(), O_RDWR | O_CREAT | O_NOFOLLOW | O_CLOEXEC, 0600);
    if (fd < 0)
        throw std::runtime_error("cannot open the lock file '" + file.string() + "': " + std::strerror(errno));
    // The kernel lets go of the lock when the process ends, however it ends:
    // a server killed leaves the root free for the next one.
    if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
        const int err = errno;
        // The name is looked for up to 100 times, 10 ms apart, so a refused start takes about a
        // second at most. Any error other than EWOULDBLOCK skips the search, since then nobody is
        // known to hold the lock.
        std::string holder;
        // A holder that has just taken the lock writes its name next.
        for (int look = 0; look < 100 && holder.empty() && err == EWOULDBLOCK; ++look) {
            holder = lockHolder(fd);
            if (holder.empty())
                std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
        ::close(fd);
        if (err != EWOULDBLOCK)
            throw std::runtime_error("cannot lock '" + file.string() + "': " + std::strerror(err));
        throw std::runtime_error("the state folder '" + paths.root().string() + "' is in use by "
                                 + (holder.empty() ? std::string("another proof server") : holder));
    }
    const std::string holder = std::to_string(::getpid()) + "\t" + program_invocation_short_name + "\n";
    // Emptied before it is written, so that a shorter line does not leave the tail of an earlier,
    // longer one behind it.
    if (::ftruncate(fd, 0) != 0
        || ::pwrite(fd, holder.data(), holder.size(), 0) != static_cast<ssize_t>(holder.size())) {
        const int err = errno;
        ::close(fd);
        throw std::runtime_error("cannot write the lock file '" + file.string() + "': " + std::strerror(err));
    }
    lockFd = fd;
}

// Closing the descriptor gives up the lock; the file stays, because removing it would let one
// server lock the old file and another a new one of the same name. lockFd becomes -1, so the
// failed start, stop() and the destructor may each call this.
void ProofServer::Impl::unlockRoot()
{
    if (lockFd >= 0)
        ::close(lockFd);
    lockFd = -1;
}

void ProofServer::Impl::note(const std::string& op, int32_t type, int32_t id, const std::string& what)
{
    std::string line =
        op + " " + std::to_string(type) + " " + std::to_string(id) + " " + what.substr(0, ProofServer::kMaxJournalText);
    // journalBytes is the sum of the line lengths in the journal and must change with it here and
    // in clearJournal(). The caller holds mutex, under which journal() copies the same lines.
    journalBytes += line.size();
    journal.push_back(std::move(line));
    while (journalBytes > ProofServer::kMaxJournalBytes && !journal.empty()) {
        journalBytes -= journal.front().size();
        journal.pop_front();
    }
}

namespace {
// Frames from this size on are kept track of, so that the largest waiting
// one can be left out of the queue's bound; a smaller largest frame counts.
constexpr size_t kTrackedFrameBytes = 64 * 1024;
} // namespace

// Counts the bytes waiting for a session, less the largest single frame among them, so one big
// reply does not use up the bound. Example: 5,000,000 bytes in pending with 1,000,000 sent, and a
// frame of 3,000,000 ending at 4,000,000, leave 4,000,000 - 3,000,000 = 1,000,000 counted. A frame
// being added to an empty queue counts as 0. The caller holds writeMutex.
size_t ProofServer::Impl::queuedBeyondLargest(const ClientSession& s, size_t adding)
{
    size_t largest = adding;
    for (const auto& f : s.largeFrames)
        if (f.end > s.pendingOffset)
            largest = std::max(largest, std::min(f.size, f.end - s.pendingOffset)); // what of it waits
    for (const auto& f : s.afterStreamFrames)
        largest = std::max(largest, f.size);
    return s.pending.size() - s.pendingOffset + s.afterStream.size() + adding - largest;
}

// The path for notifications, which are queued with mutex held. It must not wait for a peer, or
// one slow reader would stop the whole server; a session over its bound is dropped instead.
void ProofServer::Impl::sendTo(ClientSession& s, const std::vector<uint8_t>& frame) { queueFrame(s, frame, false); }

// May wait when the frame is larger than the queue's bound, so it belongs on the session's own
// thread, without mutex. heldFileBytes passes to the queue, which gives it back once the peer took
// the frame or the session is dropped.
void ProofServer::Impl::sendReply(ClientSession& s, const std::vector<uint8_t>& frame, size_t heldFileBytes)
{
    queueFrame(s, frame, true, heldFileBytes);
}

// Shares the room for file bytes among sessions by turns. The key is a round, then a running
// number that settles ties. If a session was served in round 5, its next request is in round 6; a
// session idle since round 0 enters at round 5 and so goes first. On Held, the n bytes must later
// go back through releaseFileBytes; on Busy and Stopping nothing was taken.
ProofServer::Impl::FileRoom ProofServer::Impl::holdFileBytes(ClientSession& s, size_t n)
{
    std::unique_lock<std::mutex> lk(fileBudgetMutex);
    // A session that was idle banks no rounds: it starts at the round last
    // served.
    const std::pair<uint64_t, uint64_t> key{std::max(s.fileRound, fileRoundServed), fileTurnsGiven++};
    fileWaiters.insert(key);
    // Only the first key may take room, so a large window is not overtaken forever by small ones.
    // With nothing held, a window of any size passes; without that case one larger than
    // maxFileReplyBytes could never be served.
    const bool room = fileBudgetFreed.wait_for(lk, config.fileReplyWait, [&] {
        return !running
               || (*fileWaiters.begin() == key
                   && (fileBytesHeld == 0 || fileBytesHeld + n <= config.maxFileReplyBytes));
    });
    fileWaiters.erase(key);
    // Erasing the key may have made another waiter the first, also when this one ran out of time,
    // so all are woken to look again.
    fileBudgetFreed.notify_all();
    if (!running)
        return FileRoom::Stopping;
    if (!room)
        return FileRoom::Busy;
    fileBytesHeld += n;
    s.fileRound = key.first + 1;
    fileRoundServed = std::max(fileRoundServed, key.first);
    return FileRoom::Held;
}

// Taken with writeMutex held on several paths, so code that holds fileBudgetMutex must not go on
// to lock a writeMutex. Every release wakes the waiters in holdFileBytes.
void ProofServer::Impl::releaseFileBytes(size_t n)
{
    if (n == 0)
        return;
    std::lock_guard<std::mutex> lk(fileBudgetMutex);
    fileBytesHeld -= std::min(n, fileBytesHeld);
    fileBudgetFreed.notify_all();
}

// heldFiles is in the order of the queue, and end is an offset into pending, so the search stops
// at the first reply not wholly sent. A dead session or an empty queue gives back all its entries.
// The caller holds writeMutex.
void ProofServer::Impl::releaseSentFiles(ClientSession& s)
{
    size_t sent = 0;
    const bool all = s.dead || s.pendingOffset >= s.pending.size();
    while (!s.heldFiles.empty() && (all || s.heldFiles.front().end <= s.pendingOffset)) {
        sent += s.heldFiles.front().size;
        s.heldFiles.pop_front();
    }
    releaseFileBytes(sent);
}

// Takes charge of heldFileBytes on every path: it is either released here or recorded in
// heldFiles. A frameLength above frame.size() announces a longer frame whose rest streamFile adds,
// and until then other frames go to afterStream. Locks are taken in the order mutex, writeMutex,
// then flushMutex or fileBudgetMutex; turning this round could deadlock.
void ProofServer::Impl::queueFrame(ClientSession& s, const std::vector<uint8_t>& frame, bool mayWait,
                                   size_t heldFileBytes, size_t frameLength)
{
    std::unique_lock<std::mutex> lk(s.writeMutex);
    if (s.dead || s.fd < 0) {
        releaseFileBytes(heldFileBytes);
        return;
    }
    const size_t length = std::max(frameLength, frame.size());
    if (length > companel::kMaxFrameBytes) {
        releaseFileBytes(heldFileBytes);
        dropOutput(s);
        return;
    }
    const size_t framed = frame.size() + 4;
    // Behind a reply whose file is still being read: the frame waits for
    // the reply's end, within the same bound.
    if (s.streaming) {
        // Each frame is preceded by its length in four bytes, lowest first: 300 goes out as 2C 01
        // 00 00. The length does not count these four bytes, but framed does.
        const uint32_t n = static_cast<uint32_t>(frame.size());
        for (int i = 0; i < 4; ++i)
            s.afterStream.push_back(static_cast<uint8_t>(n >> (8 * i)));
        s.afterStream.insert(s.afterStream.end(), frame.begin(), frame.end());
        // This end is an offset into afterStream, not pending. streamFile shifts it when it
        // appends the waiting frames to pending.
        if (framed >= kTrackedFrameBytes)
            s.afterStreamFrames.push_back({s.afterStream.size(), framed});
        // Only replies hold file bytes, and the session's replies are sent
        // by its own thread, which is the one reading the file.
        releaseFileBytes(heldFileBytes);
        if (queuedBeyondLargest(s) > config.maxQueuedOutput)
            dropOutput(s);
        return;
    }
    // Only a frame the bound could never hold waits: smaller replies of a
    // client that asks without reading fill the queue and end the session.
    // The flusher drops a session whose output makes no way, which ends
    // the wait too.
    if (mayWait && framed > config.maxQueuedOutput) {
        // The wait lets go of writeMutex, so the flusher can send meanwhile. With a bound of 4
        // MiB, a reply of 6 MiB is itself the largest frame and waits until the rest of the queue
        // is down to 4 MiB.
        s.outputMoved.wait(
            lk, [&] { return s.dead || s.fd < 0 || queuedBeyondLargest(s, framed) <= config.maxQueuedOutput; });
        if (s.dead || s.fd < 0) {
            releaseFileBytes(heldFileBytes);
            return;
        }
    }
    // The time of last progress starts afresh with an empty queue. Otherwise a session quiet for
    // longer than writeTimeout would be dropped by the flusher as soon as its next output did not
    // fit the socket at once.
    if (s.pendingOffset == s.pending.size()) {
        releaseSentFiles(s);
        s.pending.clear();
        s.pendingOffset = 0;
        s.largeFrames.clear();
        s.lastProgress = std::chrono::steady_clock::now();
    }
    const uint32_t n = static_cast<uint32_t>(length);
    for (int i = 0; i < 4; ++i)
        s.pending.push_back(static_cast<uint8_t>(n >> (8 * i)));
    s.pending.insert(s.pending.end(), frame.begin(), frame.end());
    if (length > frame.size()) {
        // Its file follows: what of it waits in memory counts as this frame.
        s.streaming = true;
        // The size is that of the whole announced frame, though just its first part is in memory.
        // queuedBeyondLargest caps it at what really waits, so the file bytes still on disk are
        // not subtracted.
        s.largeFrames.push_back({s.pending.size(), length + 4});
    } else if (framed >= kTrackedFrameBytes) {
        s.largeFrames.push_back({s.pending.size(), framed});
    }
    if (heldFileBytes > 0)
        s.heldFiles.push_back({s.pending.size(), heldFileBytes});
    // A client that does not read its socket loses its session once this
    // much waits for it beside its largest frame.
    if (!sendPending(s) || queuedBeyondLargest(s) > config.maxQueuedOutput) {
        dropOutput(s);
        return;
    }
    if (s.pendingOffset < s.pending.size()) {
        // What the socket did not take now is left to the flusher. The session stays in
        // waitingOutput until it is drained or dropped, which is what waitForOutput watches; the
        // shared pointer keeps it alive meanwhile.
        std::lock_guard<std::mutex> fl(flushMutex);
        waitingOutput.insert(s.shared_from_this());
        flushCv.notify_one();
    }
}

// Gives back the window that is still its own. After a finished or abandoned stream held is 0,
// because streamFile has passed it to heldFiles or released it, so nothing is counted twice.
FileStream::~FileStream()
{
    if (fd >= 0)
        ::close(fd);
    if (server)
        server->releaseFileBytes(held);
}

// Called from session threads, so a config.log function must cope with calls from several threads
// at once.
void ProofServer::Impl::logLine(const std::string& text)
{
    if (config.log)
        config.log(text);
    else
        std::cerr << "proof server: " << text << std::endl;
}

// Sends the rest of an announced file frame, a window at a time, on the session's own thread. The
// file is read without writeMutex, so notifications can still be queued behind the frame in
// afterStream. False means the session is dead and the window was given back; the caller must not
// send on it again.
bool ProofServer::Impl::streamFile(ClientSession& s, FileStream& f)
{
    // At least 1, so that a stream without held bytes still moves on: the wait then ends at an
    // empty queue and room is 1.
    const size_t window = std::max<size_t>(f.held, 1);
    const auto giveUp = [&] {
        releaseFileBytes(f.held);
        f.held = 0;
        return false;
    };
    std::vector<uint8_t> part;
    while (f.left > 0) {
        size_t room = 0;
        {
            std::unique_lock<std::mutex> lk(s.writeMutex);
            // The next part once half the window went out; a peer that
            // takes nothing is dropped by the flusher, which ends the wait.
            s.outputMoved.wait(lk,
                               [&] { return s.dead || s.fd < 0 || s.pending.size() - s.pendingOffset <= window / 2; });
            if (s.dead || s.fd < 0)
                return giveUp();
            // With a window of 256 KiB the wait ends at 128 KiB or less unsent; if 100 KiB still
            // wait, the next part may be 156 KiB. Room is never 0 here, so each round reads
            // something.
            room = window - (s.pending.size() - s.pendingOffset);
        }
        part.resize(std::min(room, f.left));
        size_t got = 0;
        int error = 0;
        while (got < part.size()) {
            const ssize_t r = ::read(f.fd, part.data() + got, part.size() - got);
            if (r < 0 && errno == EINTR)
                continue;
            // A read of 0 bytes means the file ended before the announced size; error stays 0 and
            // the log line says it was cut short. A negative result other than EINTR keeps its
            // errno for that line.
            if (r <= 0) {
                error = r < 0 ? errno : 0;
                break;
            }
            got += static_cast<size_t>(r);
        }
        if (got < part.size()) {
            // What went out announced more than the file now holds: no frame
            // could end rightly, so the session ends.
            const size_t read = f.size - f.left + got;
            logLine("file.get '" + f.name + "': the file "
                    + (error ? std::string("could not be read (") + std::strerror(error) + ")"
                             : std::string("was cut short"))
                    + " while it was being sent (" + std::to_string(read) + " of " + std::to_string(f.size)
                    + " bytes); the session is closed");
            std::lock_guard<std::mutex> lk(s.writeMutex);
            dropOutput(s);
            return giveUp();
        }
        std::lock_guard<std::mutex> lk(s.writeMutex);
        // The session may have been dropped while the file was read without the lock, so this is
        // looked at again before the queue is touched.
        if (s.dead || s.fd < 0)
            return giveUp();
        if (s.pendingOffset == s.pending.size()) {
            s.pending.clear();
            s.pendingOffset = 0;
            s.largeFrames.clear();
            s.lastProgress = std::chrono::steady_clock::now();
        } else if (s.pendingOffset > 0) {
            // What went out goes, so the session holds only what waits.
            s.pending.erase(s.pending.begin(), s.pending.begin() + std::ptrdiff_t(s.pendingOffset));
            // The stored ends are offsets into pending and must move with its start. The smaller
            // of the two is subtracted because an entry already sent may end before pendingOffset,
            // and the unsigned result would wrap round.
            for (auto& w : s.largeFrames)
                w.end -= std::min(w.end, s.pendingOffset);
            for (auto& w : s.heldFiles)
                w.end -= std::min(w.end, s.pendingOffset);
            s.pendingOffset = 0;
        }
        // The part continues the frame's entry when that still ends the queue. If the entry went
        // with bytes already sent, a new one is made with the full framed size, which
        // queuedBeyondLargest again caps at what waits.
        if (!s.largeFrames.empty() && s.largeFrames.back().end == s.pending.size())
            s.largeFrames.back().end += part.size();
        else
            s.largeFrames.push_back({s.pending.size() + part.size(), f.framed});
        s.pending.insert(s.pending.end(), part.begin(), part.end());
        f.left -= part.size();
        if (f.left == 0) {
            // The reply is whole: its window goes as the peer takes it, and
            // what waited behind it follows.
            s.heldFiles.push_back({s.pending.size(), f.held});
            f.held = 0;
            s.streaming = false;
            // Done before afterStream is appended, while pending.size() is still the offset at
            // which it will start: with 1,000 bytes in pending, an end of 70,000 becomes 71,000.
            // The entry in heldFiles above is likewise made first, so the window is given back
            // without waiting for the frames behind the reply.
            for (const auto& w : s.afterStreamFrames)
                s.largeFrames.push_back({s.pending.size() + w.end, w.size});
            s.pending.insert(s.pending.end(), s.afterStream.begin(), s.afterStream.end());
            s.afterStream.clear();
            s.afterStream.shrink_to_fit();
            s.afterStreamFrames.clear();
        }
        if (!sendPending(s)) {
            dropOutput(s);
            return giveUp();
        }
        if (s.pendingOffset < s.pending.size()) {
            std::lock_guard<std::mutex> fl(flushMutex);
            waitingOutput.insert(s.shared_from_this());
            flushCv.notify_one();
        }
    }
    return true;
}

// Sends what the socket takes without blocking; the caller holds writeMutex. True also means the
// socket is full and bytes still wait, so callers compare pendingOffset with pending.size(). False
// means the connection is broken. MSG_NOSIGNAL turns a closed peer into an error instead of a
// signal that would end the process.
bool ProofServer::Impl::sendPending(ClientSession& s)
{
    const size_t before = s.pendingOffset;
    while (s.pendingOffset < s.pending.size()) {
        const ssize_t w = ::send(s.fd, s.pending.data() + s.pendingOffset, s.pending.size() - s.pendingOffset,
                                 MSG_NOSIGNAL | MSG_DONTWAIT);
        if (w < 0) {
            if (errno == EINTR)
                continue;
            if (errno != EAGAIN && errno != EWOULDBLOCK)
                return false;
            while (!s.largeFrames.empty() && s.largeFrames.front().end <= s.pendingOffset)
                s.largeFrames.pop_front();
            releaseSentFiles(s);
            // A peer that reads, but never all: what it took goes, so the
            // queue holds only what waits.
            if (s.pendingOffset >= (size_t(1) << 20) && 2 * s.pendingOffset >= s.pending.size()) {
                // Moving the rest costs time, so it is done from 1 MiB sent on and when at least
                // half the queue is sent: of 3 MiB, 1 MiB sent is left in place and 1.5 MiB is cut
                // off. Entries ending at or before pendingOffset were removed just above, so the
                // plain subtractions below cannot wrap.
                s.pending.erase(s.pending.begin(), s.pending.begin() + std::ptrdiff_t(s.pendingOffset));
                for (auto& f : s.largeFrames)
                    f.end -= s.pendingOffset;
                for (auto& f : s.heldFiles)
                    f.end -= s.pendingOffset;
                s.pendingOffset = 0;
            }
            if (s.pendingOffset != before)
                s.outputMoved.notify_all();
            return true;
        }
        s.pendingOffset += static_cast<size_t>(w);
        s.lastProgress = std::chrono::steady_clock::now();
    }
    releaseSentFiles(s);
    s.pending.clear();
    s.pendingOffset = 0;
    s.largeFrames.clear();
    s.outputMoved.notify_all();
    return true;
}

// Ends a session's output for good; the caller holds writeMutex. dead is set first, which makes
// releaseSentFiles give back every held window and not just those sent. Waiters in queueFrame and
// streamFile are woken to see it, and leaving waitingOutput ends a waitForOutput on this session.
void ProofServer::Impl::dropOutput(ClientSession& s)
{
    s.dead = true;
    releaseSentFiles(s);
    // Shut down but not closed, because the session's thread may still be reading from this
    // descriptor. closeSession closes it at the end of serve; closing here could give its number
    // to another connection while it is in use.
    if (s.fd >= 0)
        ::shutdown(s.fd, SHUT_RDWR);
    s.pending.clear();
    s.pendingOffset = 0;
    s.largeFrames.clear();
    s.streaming = false;
    s.afterStream.clear();
    s.afterStreamFrames.clear();
    s.outputMoved.notify_all();
    std::lock_guard<std::mutex> fl(flushMutex);
    if (waitingOutput.erase(s.shared_from_this()))
        flushDrained.notify_all();
}

// One thread sends on for all sessions whose sockets were full. It copies the set and lets go of
// flushMutex before locking any writeMutex, since queueFrame and dropOutput lock them in the
// opposite order.
void ProofServer::Impl::flushLoop()
{
    for (;;) {
        std::vector<std::shared_ptr<ClientSession>> waiting;
        {
            std::unique_lock<std::mutex> fl(flushMutex);
            flushCv.wait(fl, [&] { return !flushing || !waitingOutput.empty(); });
            if (!flushing)
                return;
            waiting.assign(waitingOutput.begin(), waitingOutput.end());
        }
        std::vector<pollfd> polled;
        for (const auto& s : waiting) {
            std::lock_guard<std::mutex> lk(s->writeMutex);
            // poll passes over an entry whose descriptor is -1, so a dead session does no harm in
            // the list; it is removed in the loop below.
            polled.push_back(pollfd{s->dead ? -1 : s->fd, POLLOUT, 0});
        }
        // Short, so that new sessions with output join the next round soon.
        ::poll(polled.data(), polled.size(), 50);
        const auto now = std::chrono::steady_clock::now();
        for (const auto& s : waiting) {
            std::lock_guard<std::mutex> lk(s->writeMutex);
            // sendPending is tried whatever poll reported, as poll serves just to wait.
            // lastProgress moves whenever the socket takes a byte or more, so a slow reader stays,
            // and one that takes nothing for writeTimeout is dropped.
            if (s->dead || s->fd < 0 || !sendPending(*s) || now - s->lastProgress >= config.writeTimeout) {
                dropOutput(*s);
                continue;
            }
            if (s->pendingOffset == s->pending.size()) {
                std::lock_guard<std::mutex> fl(flushMutex);
                waitingOutput.erase(s);
                flushDrained.notify_all();
            }
        }
    }
}

// Waits until one session, or with a null pointer all of them, has left waitingOutput. Without a
// deadline it relies on flushLoop, which drops a session that makes no way, so the flusher must
// still be running. The pointer is compared and not followed.
void ProofServer::Impl::waitForOutput(const ClientSession* s,
                                      std::optional<std::chrono::steady_clock::time_point> deadline)
{
    std::unique_lock<std::mutex> fl(flushMutex);
    const auto drained = [&] {
        if (!s)
            return waitingOutput.empty();
        return std::none_of(waitingOutput.begin(), waitingOutput.end(),
                            [s](const std::shared_ptr<ClientSession>& w) { return w.get() == s; });
    };
    if (deadline)
        flushDrained.wait_until(fl, *deadline, drained);
    else
        flushDrained.wait(fl, drained);
}

// Pushes one frame per matching registration, so a session with two that match gets two, told
// apart by rid. The frame has request id 0, as it answers no request. The caller holds mutex,
// which guards the sessions and their registrations.
void ProofServer::Impl::notifyKey(int32_t type, int32_t id, const std::string& key, int32_t pos, const WireValue& v)
{
    for (auto& [sid, s] : sessions) {
        if (!s->loggedIn)
            continue;
        for (auto& [rid, reg] : s->registrations) {
            bool match = false;
            if (reg.allTickets) {
                match = !reg.hasKeys || keyMatches(reg.keys, key);
            } else if (auto it = reg.enabled.find({type, id}); it != reg.enabled.end()) {
                // A key list given for this one ticket replaces that of the registration; they are
                // not combined. Without one the registration's list holds, and if that has none
                // either, every key matches.
                if (it->second.hasKeys)
                    match = keyMatches(it->second.keys, key);
                else
                    match = !reg.hasKeys || keyMatches(reg.keys, key);
            }
            if (!match)
                continue;
            WireWriter w;
            w.u8(static_cast<uint8_t>(FrameType::Notify)).u32(0).i32(rid);
            w.u8(static_cast<uint8_t>(NotifyKind::KeyChanged)).i32(type).i32(id).str(key).i32(pos);
            companel::writeValue(w, v);
            sendTo(*s, w.data());
        }
    }
}

// Key lists play no part here: a registration hears of an operation if it is for all tickets or
// has this ticket enabled.
void ProofServer::Impl::notifyOperation(int32_t type, int32_t id, int32_t operation)
{
    for (auto& [sid, s] : sessions) {
        if (!s->loggedIn)
            continue;
        for (auto& [rid, reg] : s->registrations) {
            if (!reg.allTickets && !reg.enabled.count({type, id}))
                continue;
            WireWriter w;
            w.u8(static_cast<uint8_t>(FrameType::Notify)).u32(0).i32(rid);
            w.u8(static_cast<uint8_t>(NotifyKind::Operation)).i32(type).i32(id).i32(operation);
            sendTo(*s, w.data());
        }
    }
}

// The value the store returned is passed on, since v has been moved from. If the store refuses the
// write, nobody is notified. The caller holds mutex.
bool ProofServer::Impl::setKey(int32_t type, int32_t id, const std::string& key, int32_t pos, WireValue v)
{
    const WireValue* stored = store.set(type, id, key, pos, std::move(v));
    if (!stored)
        return false;
    notifyKey(type, id, key, pos, *stored);
    onKeyWritten(type, id, key, *stored);
    return true;
}

void ProofServer::Impl::seedDefaults()
{
    if (!store.exists(0, 0))
        store.createWithId(0, 0);
    if (!store.exists(1, 0))
        store.createWithId(1, 0);
    // A value already in the loaded store is kept, so these defaults fill gaps and do not
    // overwrite what was saved. They go straight to the store, as no session exists before the
    // server listens.
    auto setDefault = [&](const std::string& key, const WireValue& v) {
        if (!store.get(0, 0, key, v.kind, 0))
            store.set(0, 0, key, -1, v);
    };
    setDefault("System/Product/VantrelVersion", WireValue::ofString("5.0.0"));
    setDefault("System/Folders/Preview", WireValue::ofString("$(PREVIEW)"));
    setDefault("System/Folders/PaperProfiles", WireValue::ofString("$(PAPER)"));
    setDefault("System/Folders/ControlStrip", WireValue::ofString("$(CONTROLSTRIP)"));
    setDefault("System/Folders/ApplicationFolder", WireValue::ofString(paths.root().string()));
    setDefault("System/InstallFolder", WireValue::ofString(paths.install().string()));
    // Set on every start, unlike the defaults: stop() writes 0 before its last save, so a loaded
    // store would otherwise say that the server is down.
    store.set(0, 0, "System/ServerUp", -1, WireValue::ofInt(1));
}

// Without a journal this is 0 before and after a request, so serve sees no change to commit and
// answers at once.
uint64_t ProofServer::Impl::changesRecorded() const { return storeJournal ? storeJournal->lastAdded() : 0; }

bool ProofServer::Impl::commitChanges(uint64_t seq, std::string& error, const std::function<void()>& onFailure)
{
    return !storeJournal || storeJournal->commit(seq, error, onFailure);
}

namespace {
// The jobs the request on this thread changed, as they were before it
// (nothing: not listed).
thread_local std::map<int32_t, std::optional<Job>>* requestJobs = nullptr;
} // namespace

// To be called before a job is changed, with mutex held. The first copy in a request stays, so it
// is the state before the request even when the job changes twice. A job that does not exist yet
// is kept as nullopt, which makes the undo erase it. Outside a request requestJobs is null and
// nothing is kept.
void ProofServer::Impl::keepJob(int32_t id)
{
    if (!requestJobs || requestJobs->count(id))
        return;
    const auto it = jobs.find(id);
    (*requestJobs)[id] = it == jobs.end() ? std::nullopt : std::optional<Job>(it->second);
}

// Copies the store under mutex, then dumps and writes the copy without it, so requests go on
// during a long save. The caller must not hold mutex.
bool ProofServer::Impl::saveStore(std::string& error)
{
    if (!storeJournal)
        return true;
    std::unique_ptr<TicketStore> copy;
    uint64_t seq;
    {
        std::lock_guard<std::mutex> lk(mutex);
        copy = std::make_unique<TicketStore>(store.copy());
        // Read under the same lock as the copy, so the number in the snapshot's header is that of
        // the last change the copy holds. Taken later, it could claim changes the snapshot lacks.
        seq = storeJournal->lastAdded();
    }
    std::string text = StoreJournal::snapshotHeader(seq);
    copy->dump(text);
    const bool saved = storeJournal->compact(text, seq, error);
    text = std::string();
    // What the copy still shares with the store is let go of under the lock
    // the store's changes take.
    std::lock_guard<std::mutex> lk(mutex);
    copy.reset();
    // Counts saves that failed as well; the result tells them apart. Without a journal the method
    // returned above and nothing is counted.
    ++savesDone;
    return saved;
}

// Runs as the journal writes a snapshot and takes mutex itself, so saveStore must have let go of
// it by then. It also opens when running is false, or the last save in stop() would wait forever
// at a held gate.
void ProofServer::Impl::waitAtSaveGate()
{
    std::unique_lock<std::mutex> lk(mutex);
    ++savesWaiting;
    saveGate.wait(lk, [this] { return !savesHeld || !running; });
    --savesWaiting;
}

// The caller holds mutex. Joining under it cannot deadlock, because a session's thread enters
// itself in finished as its last use of mutex and then just returns.
void ProofServer::Impl::reapFinished()
{
    for (auto& f : finished)
        if (f->thread.joinable())
            f->thread.join();
    finished.clear();
}

// Drops what still waits, then closes the descriptor once. With fd at -1 a later queueFrame
// returns before it could write to a number that now belongs to another connection.
void ProofServer::Impl::closeSession(ClientSession& s)
{
    std::lock_guard<std::mutex> lk(s.writeMutex);
    dropOutput(s);
    if (s.fd >= 0) {
        ::close(s.fd);
        s.fd = -1;
    }
}

void ProofServer::Impl::acceptLoop()
{
    while (running) {
        sockaddr_in peer{};
        socklen_t len = sizeof peer;
        int fd = ::accept4(listenFd, reinterpret_cast<sockaddr*>(&peer), &len, SOCK_CLOEXEC);
        if (fd < 0) {
            if (!running)
                return;
            // Out of descriptors or buffers, or a connection that went away
            // before it was taken: these pass, so wait a little and go on.
            if (errno != EINTR && errno != ECONNABORTED)
                std::this_thread::sleep_for(std::chrono::milliseconds(
                    errno == EMFILE || errno == ENFILE || errno == ENOBUFS || errno == ENOMEM ? 50 : 10));
            continue;
        }
        if (!running) {
            ::close(fd);
            return;
        }
        std::lock_guard<std::mutex> lk(mutex);
        reapFinished();
        // Every open connection counts here, logged in or not, so clients that connect and never
        // log in use up places until loginTimeout ends them.
        if (sessions.size() >= config.maxSessions) {
            ::close(fd);
            continue;
        }
        int one = 1;
        setsockopt(fd, IPPROTO_TCP, TCP_NODELAY, &one, sizeof one);
        auto s = std::make_shared<ClientSession>();
        s->fd = fd;
        s->id = nextSession++;
        try {
            s->thread = std::thread([this, s] { serve(s); });
        } catch (const std::system_error&) {
            ::close(fd);
            continue;
        }
        // mutex has been held since before the thread was started, and serve takes it before its
        // first read. So the entry exists before the session can end; otherwise serve could find
        // nothing to erase, and a finished session would stay in the map.
        sessions[s->id] = s;
    }
}

// Runs one session: receive a frame, run its handler, commit the change, do the deferred file
// work, reply. Requests of a session are handled one after another, so their replies keep the
// order of the requests. An exception from a handler becomes an error reply, while one from
// reading the frame or its header ends the session.
void ProofServer::Impl::serve(std::shared_ptr<ClientSession> s)
{
    std::vector<uint8_t> frame;
    const auto connected = std::chrono::steady_clock::now();
    try {
        // Ends when stop() shuts the socket, so a session hears the last
        // notifications even if it sent its last request just before.
        for (;;) {
            companel::FrameLimits limits;
            limits.frameMs = static_cast<int>(config.frameTimeout.count());
            bool loggedIn;
            {
                std::lock_guard<std::mutex> lk(mutex);
                loggedIn = s->loggedIn;
            }
            if (!loggedIn) {
                // Until the login, a client gets a little room and time only.
                auto spent =
                    std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - connected);
                // What remains of loginTimeout, counted from connecting and not from the last
                // frame. After 3,000 of 10,000 ms, idleMs is 7,000 and frameMs drops from 30,000
                // to 7,000 too, so sending slowly does not stretch the time.
                limits.idleMs = static_cast<int>(std::max<long long>(0, (config.loginTimeout - spent).count()));
                limits.frameMs = std::min(limits.frameMs, limits.idleMs);
                // The next frame may have the smaller of the limit per frame and what is left of
                // the total. With 200 KiB of 256 KiB used, 56 KiB remain, which is below the 64
                // KiB per frame.
                uint64_t left = config.maxBytesBeforeLogin > s->bytesBeforeLogin
                                    ? config.maxBytesBeforeLogin - s->bytesBeforeLogin
                                    : 0;
                limits.maxBytes = static_cast<uint32_t>(std::min<uint64_t>(config.maxLoginFrameBytes, left));
            }
            // A client's next request follows soon after the last answer
            // in a burst of calls.
            if (loggedIn)
                companel::awaitReadableBriefly(s->fd);
            if (!companel::recvFrame(s->fd, frame, limits))
                break;
            if (!loggedIn)
                s->bytesBeforeLogin += frame.size() + 4;
            WireReader rd(frame);
            if (static_cast<FrameType>(rd.u8()) != FrameType::Request)
                throw WireError("expected a request frame");
            uint32_t requestId = rd.u32();
            std::string name = rd.str();
            // Before mutex is taken below, because the gate locks it itself.
            if (name == companel::op::Login)
                waitAtLoginGate();
            WireWriter body;
            RequestContext ctx{*s, rd, body, {}, 0, nullptr};
            Status status = Status::Error;
            bool reply = true;
            uint64_t before = 0, after = 0;
            TicketStore::UndoLog undo;
            std::map<int32_t, std::optional<Job>> jobsBefore;
            {
                std::unique_lock<std::mutex> lk(mutex);
                before = changesRecorded();
                store.keepUndo(&undo);
                requestJobs = &jobsBefore;
                auto it = requests.find(name);
                try {
                    if (it == requests.end()) {
                        ctx.error = "unknown operation '" + name + "'";
                    } else if (!s->loggedIn && name != companel::op::Login) {
                        ctx.error = "not logged in";
                    } else {
                        // A handler marked locked runs with mutex held. Any other runs without it,
                        // so a long one does not hold up other sessions; the lock is taken again
                        // below before the undo log and requestJobs are detached, also after an
                        // exception.
                        if (!it->second.locked)
                            lk.unlock();
                        status = it->second.handler(*this, ctx);
                        // A silenced remote operation is answered by nothing.
                        reply = !(status == Status::Error && ctx.error == "\x01silent");
                    }
                } catch (const WireError& e) {
                    status = Status::Error;
                    ctx.error = std::string("malformed request: ") + e.what();
                } catch (const std::exception& e) {
                    status = Status::Error;
                    ctx.error = e.what();
                }
                if (!lk.owns_lock())
                    lk.lock();
                store.keepUndo(nullptr);
                requestJobs = nullptr;
                after = changesRecorded();
            }
            // What a reply acknowledges is on disk first. A change the disk
            // refused is taken back before the answer says so, and before
            // a later save could write it: a client that tries again gets
            // it done once.
            std::string saveError;
            // Handed to the commit to run on failure. It locks mutex, so the commit must be called
            // without it. The store goes back by its undo log and the jobs by their copies; a job
            // that was not there before the request is erased.
            const auto takeBack = [&] {
                std::lock_guard<std::mutex> lk(mutex);
                store.undo(undo);
                for (auto& [id, job] : jobsBefore) {
                    if (job)
                        jobs[id] = *job;
                    else
                        jobs.erase(id);
                }
            };
            if (after > before && !commitChanges(after, saveError, takeBack)) {
                dropDeferredFileWork();
                status = Status::Error;
                ctx.error = "the server could not save the change: " + saveError;
            } else {
                // File work the handler put off starts once its change is on disk. After a failed
                // commit it is dropped instead, so files do not follow a change that was taken
                // back.
                runDeferredFileWork();
            }
            if (reply) {
                WireWriter w;
                w.u8(static_cast<uint8_t>(FrameType::Reply)).u32(requestId).i32(static_cast<int32_t>(status));
                if (status == Status::Error)
                    w.str(ctx.error);
                std::vector<uint8_t> out = w.take();
                // A frame is all the wire carries of one answer: a larger
                // one is refused by name, and the session goes on.
                if (status != Status::Error && out.size() + body.data().size() > companel::kMaxFrameBytes) {
                    WireWriter refusal;
                    refusal.u8(static_cast<uint8_t>(FrameType::Reply))
                        .u32(requestId)
                        .i32(static_cast<int32_t>(Status::Error))
                        .str("the answer (" + std::to_string(body.data().size())
                             + " bytes) is larger than a frame may be");
                    out = refusal.take();
                    ctx.stream.reset();
                } else if (status != Status::Error) {
                    out.insert(out.end(), body.data().begin(), body.data().end());
                }
                body = WireWriter();
                // Only a reply with status Ok carries file bytes on. For an error after 256 KiB
                // were taken, held is 0 and the next line gives all 256 KiB back at once.
                const size_t held = status == Status::Ok ? ctx.heldFileBytes : 0;
                releaseFileBytes(ctx.heldFileBytes - held);
                if (status == Status::Ok && ctx.stream) {
                    // The file's length and its first part; the rest follows
                    // as the peer takes it.
                    FileStream& f = *ctx.stream;
                    f.held = held;
                    // The announced length covers what is in out, the file's own four length bytes
                    // and the whole file: with 9 bytes in out and a file of 1,000,000 it is
                    // 1,000,013. framed adds the four bytes before the frame, giving 1,000,017.
                    const size_t length = out.size() + 4 + f.size;
                    f.framed = length + 4;
                    for (int i = 0; i < 4; ++i)
                        out.push_back(static_cast<uint8_t>(f.size >> (8 * i)));
                    out.insert(out.end(), f.firstPart.begin(), f.firstPart.end());
                    f.firstPart = {};
                    // Passes 0 held bytes, because the window belongs to the FileStream for now;
                    // streamFile moves it to heldFiles with the last part.
                    queueFrame(*s, out, true, 0, length);
                    out = {};
                    if (!streamFile(*s, f))
                        break;
                } else {
                    sendReply(*s, out, held);
                }
            } else {
                releaseFileBytes(ctx.heldFileBytes);
            }
            ctx.stream.reset();
            frame.clear();
        }
    } catch (const std::exception&) {
        // Malformed, oversized, overdue or broken stream: the session ends.
    }
    // A peer that stopped sending may still read what it was answered, as
    // long as it takes it.
    waitForOutput(s.get(), std::nullopt);
    // Locked after the wait above, not before: the peer may take long to read its last replies,
    // and holding mutex meanwhile would stop every other session.
    std::lock_guard<std::mutex> lk(mutex);
    closeSession(*s);
    // A thread cannot join itself, so the session is left in finished for reapFinished or stop()
    // to join.
    if (sessions.erase(s->id))
        finished.push_back(s);
}

void ProofServer::Impl::runnerLoop()
{
    while (running) {
        std::vector<int32_t> ids;
        {
            std::unique_lock<std::mutex> lk(mutex);
            // This wait is also the pause between job steps. stop() wakes it early; a missed wake
            // costs no more than one stepDelay.
            runnerCv.wait_for(lk, config.stepDelay);
            if (!running)
                break;
            reapFinished();
            pickUpHotFolders(lk);
            if (!config.manualJobs)
                for (auto& [id, job] : jobs)
                    if (!job.ended && !job.busy)
                        ids.push_back(id);
        }
        // Stepped from a copied list after mutex was let go, so requests can run between steps. A
        // job may end or vanish in between, which stepJobOnce has to find out for itself.
        for (int32_t id : ids)
            stepJobOnce(id);
        std::string error;
        if (storeJournal) {
            // Server-side changes need no reply; a failure here is retried.
            storeJournal->commit(storeJournal->lastAdded(), error);
            if (storeJournal->wantsCompaction())
                saveStore(error);
        }
    }
}

// ------------------------------------------------------------ ProofServer

ProofServer::ProofServer(ServerConfig config) : impl_(std::make_unique<Impl>(std::move(config))) {}

// stop() returns at once if the server never started or was stopped before. It must run before
// Impl goes, because the threads use Impl by reference.
ProofServer::~ProofServer() { stop(); }

void ProofServer::start()
{
    Impl& m = *impl_;
    if (m.running)
        return;
    if (m.config.root.empty())
        throw std::runtime_error("the proof server needs a root folder");
    // One server per root: two would hand out the same ids and each save
    // over what the other acknowledged.
    std::error_code ec;
    fs::create_directories(m.config.root, ec);
    if (ec)
        throw std::runtime_error("cannot make the state folder '" + m.config.root.string() + "': " + ec.message());
    // Locked before any state is read, since loading may already change files. If anything after
    // this throws, the lock is given back, so that a later start, here or in another process, can
    // have the root.
    m.lockRoot();
    try {
        m.paths.createFolders();
        m.startLocked();
    } catch (...) {
        m.unlockRoot();
        throw;
    }
}

namespace {

// Every file the server replaces whole is written first to
// ".<name>.<16 hex digits>.tmp" in the root's temporary folder, which no
// client can name; a kill while it is written leaves that behind. The server
// holds its root alone, so every such file there is a dead writer's. Files
// of that form elsewhere are clients' own (a client may store any name) and
// stay.
void removeLeftTemporaries(const fs::path& folder)
{
    // Matches names such as ".store.tsv.0123456789abcdef.tmp". The type is read without following
    // links, so a symbolic link of that form stays. Errors are passed over: a file that cannot be
    // removed does not keep the server from starting.
    static const std::regex kTemporary(R"(\..+\.[0-9a-f]{16}\.tmp)");
    std::error_code ec;
    for (fs::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec)) {
        const std::string name = it->path().filename().string();
        std::error_code kind;
        if (std::regex_match(name, kTemporary) && it->symlink_status(kind).type() == fs::file_type::regular) {
            std::error_code removed;
            fs::remove(it->path(), removed);
        }
    }
}

} // namespace

// Loads and completes the state before the socket listens, so no client meets a half-loaded store.
// No thread runs yet, which is why the store is used here without mutex. The caller holds the root
// lock and gives it back if this throws.
void ProofServer::Impl::startLocked()
{
    Impl& m = *this;
    removeLeftTemporaries(m.paths.temporaries());
    if (m.config.persist) {
        m.storeJournal =
            std::make_unique<StoreJournal>(m.paths.storeFile(), m.paths.journalFile(), m.paths.temporaries());
        m.storeJournal->open(m.store);
        m.storeJournal->setWhileWritingSnapshot([&m] { m.waitAtSaveGate(); });
    } else if (fs::exists(m.paths.storeFile())) {
        std::string error;
        // With persist off, an existing store is still read, up to 1 GiB, but storeJournal stays
        // null. Changes then live in memory and the file is left as it was.
        auto text = companel::readRegularFile(m.paths.storeFile(), size_t(1) << 30, error);
        if (!text)
            throw std::runtime_error(error);
        std::istringstream in(*text);
        try {
            m.store.load(in);
        } catch (const DumpError& e) {
            throw std::runtime_error("cannot load '" + m.paths.storeFile().string() + "': " + e.what());
        }
    }
    m.seedDefaults();
    m.resumeJobs();
    m.recoverHotFolderDrops();
    {
        std::string error;
        if (!m.commitChanges(m.changesRecorded(), error))
            throw std::runtime_error("cannot save the store: " + error);
    }
    m.proofer.load(m.paths.profiles() / "SimProofer.icc", m.paths.temporaries());

    in_addr addr{};
    if (inet_pton(AF_INET, m.config.bindAddress.c_str(), &addr) != 1 || (ntohl(addr.s_addr) >> 24) != 127)
        throw std::runtime_error("the proof server binds to loopback addresses only");
    int fd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (fd < 0)
        throw std::runtime_error(std::string("socket: ") + std::strerror(errno));
    int one = 1;
    // Lets a restarted server bind a fixed port again while old connections on it are still in
    // TIME_WAIT.
    setsockopt(fd, SOL_SOCKET, SO_REUSEADDR, &one, sizeof one);
    sockaddr_in sa{};
    sa.sin_family = AF_INET;
    sa.sin_addr = addr;
    sa.sin_port = htons(m.config.port);
    if (::bind(fd, reinterpret_cast<sockaddr*>(&sa), sizeof sa) != 0 || ::listen(fd, 64) != 0) {
        int err = errno;
        ::close(fd);
        throw std::runtime_error(std::string("cannot listen: ") + std::strerror(err));
    }
    socklen_t len = sizeof sa;
    // With port 0 the system picks a free port at bind; this reads it back, so port() and
    // serverName() give the real one.
    getsockname(fd, reinterpret_cast<sockaddr*>(&sa), &len);
    m.listenFd = fd;
    m.boundPort = ntohs(sa.sin_port);
    // Set before the threads start, because acceptLoop and runnerLoop return at once when it is
    // false.
    m.running = true;
    {
        std::lock_guard<std::mutex> fl(m.flushMutex);
        // A flag apart from running, because the flusher has to outlive it: stop() clears running
        // first and still needs the last notifications sent.
        m.flushing = true;
    }
    m.flushThread = std::thread([&m] { m.flushLoop(); });
    m.acceptThread = std::thread([&m] { m.acceptLoop(); });
    m.runnerThread = std::thread([&m] { m.runnerLoop(); });
}

// Ends the parts in the order in which they depend on each other: runner, listener, sessions,
// flusher, then the last save. The exchange lets a single caller through, so a second call returns
// at once, even if the first is still at work.
void ProofServer::stop()
{
    Impl& m = *impl_;
    if (!m.running.exchange(false))
        return;
    {
        // Notifying under the lock means that a waiter which has just seen running as true is
        // already asleep and gets the wake. The same holds for fileBudgetMutex below.
        std::lock_guard<std::mutex> lk(m.mutex);
        m.loginGate.notify_all();
        m.saveGate.notify_all();
    }
    {
        std::lock_guard<std::mutex> lk(m.fileBudgetMutex);
        m.fileBudgetFreed.notify_all();
    }
    m.runnerCv.notify_all();
    if (m.runnerThread.joinable())
        m.runnerThread.join();
    ::shutdown(m.listenFd, SHUT_RDWR);
    // The shutdown above wakes accept4. The listening socket is closed after the join, so the loop
    // never calls accept4 on a number that may have been given out again.
    if (m.acceptThread.joinable())
        m.acceptThread.join();
    ::close(m.listenFd);
    m.listenFd = -1;
    std::vector<std::shared_ptr<ClientSession>> all;
    {
        std::lock_guard<std::mutex> lk(m.mutex);
        // Last words to every session: the server goes down.
        m.setKey(0, 0, "System/ServerUp", -1, WireValue::ofInt(0));
    }
    // Gives peers up to writeTimeout to take the last notification; after that the sockets are
    // shut, whatever still waits.
    m.waitForOutput(nullptr, std::chrono::steady_clock::now() + m.config.writeTimeout);
    {
        std::lock_guard<std::mutex> lk(m.mutex);
        for (auto& [id, s] : m.sessions) {
            std::lock_guard<std::mutex> wl(s->writeMutex);
            if (s->fd >= 0)
                ::shutdown(s->fd, SHUT_RDWR);
            all.push_back(s);
        }
        all.insert(all.end(), m.finished.begin(), m.finished.end());
        m.finished.clear();
    }
    // Joined without mutex, because each serve needs it to close its session before it can end.
    for (auto& s : all)
        if (s->thread.joinable())
            s->thread.join();
    {
        // The flusher goes after the sessions, since serve waits in waitForOutput for it to drain
        // or drop the output.
        std::lock_guard<std::mutex> fl(m.flushMutex);
        m.flushing = false;
        m.waitingOutput.clear();
    }
    m.flushCv.notify_all();
    if (m.flushThread.joinable())
        m.flushThread.join();
    {
        std::lock_guard<std::mutex> lk(m.mutex);
        m.sessions.clear();
    }
    // All threads have ended, so this snapshot holds the final state. The root is unlocked after
    // it, or another server could load the store while it is still being written.
    std::string error;
    m.saveStore(error);
    m.unlockRoot();
}

uint16_t ProofServer::port() const { return impl_->boundPort; }
std::string ProofServer::serverName() const { return impl_->config.bindAddress + ":" + std::to_string(port()); }
const fs::path& ProofServer::root() const { return impl_->paths.root(); }

void ProofServer::seed(const std::string& dumpText)
{
    std::lock_guard<std::mutex> lk(impl_->mutex);
    std::istringstream in(dumpText);
    impl_->store.merge(in);
}

// Read before mutex is taken, so a slow disk does not hold up the server; seed() takes the lock
// itself. A file above kMaxFrameBytes or one that cannot be read throws and changes nothing.
void ProofServer::seedFile(const fs::path& file)
{
    std::string error;
    auto text = companel::readRegularFile(file, companel::kMaxFrameBytes, error);
    if (!text)
        throw std::runtime_error(error);
    seed(*text);
}

std::optional<WireValue> ProofServer::read(int32_t type, int32_t id, const std::string& key, int32_t kind,
                                           int32_t pos) const
{
    std::lock_guard<std::mutex> lk(impl_->mutex);
    return impl_->store.get(type, id, key, kind, pos);
}

// Goes through setKey, so registered clients are notified before this returns or soon after. It
// does not wait for the disk; with a journal, the runner's next pass commits the change.
bool ProofServer::write(int32_t type, int32_t id, const std::string& key, int32_t pos, const WireValue& v)
{
    std::lock_guard<std::mutex> lk(impl_->mutex);
    return impl_->setKey(type, id, key, pos, v);
}

int32_t ProofServer::createTicket(int32_t type)
{
    std::lock_guard<std::mutex> lk(impl_->mutex);
    return impl_->createTicket(type);
}

bool ProofServer::ticketExists(int32_t type, int32_t id) const
{
    std::lock_guard<std::mutex> lk(impl_->mutex);
    return impl_->store.exists(type, id);
}

std::vector<int32_t> ProofServer::ticketIds(int32_t type) const
{
    std::lock_guard<std::mutex> lk(impl_->mutex);
    return impl_->store.ids(type);
}

// Holds mutex for the whole dump, so the text is one consistent state, but requests wait
// meanwhile; saveStore works on a copy to avoid that.
std::string ProofServer::dump() const
{
    std::lock_guard<std::mutex> lk(impl_->mutex);
    std::ostringstream out;
    impl_->store.dump(out);
    return out.str();
}

std::string ProofServer::dumpTicket(int32_t type, int32_t id) const
{
    std::lock_guard<std::mutex> lk(impl_->mutex);
    std::ostringstream out;
    impl_->store.dumpTicket(out, type, id);
    return out.str();
}

std::vector<std::string> ProofServer::journal() const
{
    std::lock_guard<std::mutex> lk(impl_->mutex);
    return {impl_->journal.begin(), impl_->journal.end()};
}

void ProofServer::clearJournal()
{
    std::lock_guard<std::mutex> lk(impl_->mutex);
    impl_->journal.clear();
    impl_->journalBytes = 0;
}

void ProofServer::refuseNewTicket(int times)
{
    std::lock_guard<std::mutex> lk(impl_->mutex);
    impl_->refuseNewTicket = times;
}

void ProofServer::forceNextId(int32_t type, int32_t id)
{
    std::lock_guard<std::mutex> lk(impl_->mutex);
    impl_->forcedIds[type] = id;
}

// A forced id is used up by the first try, even when that ticket exists already; then the store
// picks an id as usual. There is one forced id per type, and a later forceNextId replaces it. The
// caller holds mutex.
int32_t ProofServer::Impl::createTicket(int32_t type)
{
    if (auto it = forcedIds.find(type); it != forcedIds.end()) {
        int32_t id = it->second;
        forcedIds.erase(it);
        if (store.createWithId(type, id))
            return id;
    }
    return store.create(type);
}

void ProofServer::refuseLogins(int times)
{
    std::lock_guard<std::mutex> lk(impl_->mutex);
    impl_->refuseLogins = times;
}

void ProofServer::holdLogins(bool hold)
{
    std::lock_guard<std::mutex> lk(impl_->mutex);
    impl_->loginsHeld = hold;
    impl_->loginGate.notify_all();
}

int ProofServer::heldLogins() const
{
    std::lock_guard<std::mutex> lk(impl_->mutex);
    return impl_->loginsWaiting;
}

// loginsWaiting changes under the same lock the wait lets go of, so a test that sees heldLogins()
// at 1 knows that the request has reached the gate. stop() opens the gate too.
void ProofServer::Impl::waitAtLoginGate()
{
    std::unique_lock<std::mutex> lk(mutex);
    ++loginsWaiting;
    loginGate.wait(lk, [this] { return !loginsHeld || !running; });
    --loginsWaiting;
}

void ProofServer::holdSaves(bool hold)
{
    std::lock_guard<std::mutex> lk(impl_->mutex);
    impl_->savesHeld = hold;
    impl_->saveGate.notify_all();
}

int ProofServer::heldSaves() const
{
    std::lock_guard<std::mutex> lk(impl_->mutex);
    return impl_->savesWaiting;
}

int ProofServer::savesFinished() const
{
    std::lock_guard<std::mutex> lk(impl_->mutex);
    return impl_->savesDone;
}

size_t ProofServer::fileReplyBytes() const
{
    std::lock_guard<std::mutex> lk(impl_->fileBudgetMutex);
    return impl_->fileBytesHeld;
}

int ProofServer::fileRepliesWaiting() const
{
    std::lock_guard<std::mutex> lk(impl_->fileBudgetMutex);
    return static_cast<int>(impl_->fileWaiters.size());
}

void ProofServer::refuseRegistrations(int times, bool allTicketsOnly)
{
    std::lock_guard<std::mutex> lk(impl_->mutex);
    impl_->refuseRegistrations = times;
    impl_->refuseAllTicketsOnly = allTicketsOnly;
}

void ProofServer::silenceRemote(const std::string& name, bool silent)
{
    std::lock_guard<std::mutex> lk(impl_->mutex);
    if (silent)
        impl_->silenced.insert(name);
    else
        impl_->silenced.erase(name);
}

void ProofServer::refuseRemote(const std::string& name, int times)
{
    std::lock_guard<std::mutex> lk(impl_->mutex);
    impl_->refusedRemote[name] = times;
}

// Sets the key and notifies, nothing more: connections stay open and requests are still served.
// The value stays 0 until something writes it or the next start sets it to 1.
void ProofServer::announceServerDown()
{
    std::lock_guard<std::mutex> lk(impl_->mutex);
    impl_->setKey(0, 0, "System/ServerUp", -1, WireValue::ofInt(0));
}

void ProofServer::setManualJobs(bool manual)
{
    std::lock_guard<std::mutex> lk(impl_->mutex);
    impl_->config.manualJobs = manual;
}

bool ProofServer::stepJob(int32_t jobId) { return impl_->stepJobOnce(jobId); }

// A step that returns false need not mean the end, so jobRunning decides. An id that is not listed
// counts as ended and gives true. With maxSteps 0 nothing is stepped and the present state is
// returned.
bool ProofServer::runJobToEnd(int32_t jobId, int maxSteps)
{
    for (int i = 0; i < maxSteps; ++i) {
        if (!stepJob(jobId))
            return !jobRunning(jobId);
    }
    return !jobRunning(jobId);
}

bool ProofServer::jobRunning(int32_t jobId) const
{
    std::lock_guard<std::mutex> lk(impl_->mutex);
    auto it = impl_->jobs.find(jobId);
    return it != impl_->jobs.end() && !it->second.ended;
}

// Counts logged-in sessions only, where connectionCount counts all: with three connections of
// which one has logged in, this gives 1 and the other 3.
int ProofServer::sessionCount() const
{
    std::lock_guard<std::mutex> lk(impl_->mutex);
    int n = 0;
    for (auto& [id, s] : impl_->sessions)
        n += s->loggedIn ? 1 : 0;
    return n;
}

int ProofServer::connectionCount() const
{
    std::lock_guard<std::mutex> lk(impl_->mutex);
    return static_cast<int>(impl_->sessions.size());
}

int32_t ProofServer::lastLoginType() const
{
    std::lock_guard<std::mutex> lk(impl_->mutex);
    return impl_->lastLoginType;
}

} // namespace proofsim
