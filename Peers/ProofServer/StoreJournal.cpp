// Snapshot plus synced journal: the store's changes survive a kill.
#include "Peers/ProofServer/StoreJournal.h"

#include "Imported/ComPanel/ComPanelFiles.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sstream>
#include <stdexcept>
#include <climits>
#include <sys/uio.h>
#include <unistd.h>
#include <vector>

namespace fs = std::filesystem;

namespace proofsim {

namespace {

// Large enough for any store the server can hold.
constexpr size_t kMaxStoreFileBytes = size_t(2) << 30;

uint64_t snapshotSequence(const std::string& text)
{
    if (text.rfind("#seq\t", 0) != 0)
        return 0;
    return std::strtoull(text.c_str() + 5, nullptr, 10);
}

int openJournal(const fs::path& file)
{
    return ::open(file.c_str(), O_WRONLY | O_APPEND | O_CREAT | O_NOFOLLOW | O_CLOEXEC, 0600);
}

} // namespace

StoreJournal::StoreJournal(fs::path snapshot, fs::path journal, fs::path temporaries)
    : snapshot_(std::move(snapshot)), journal_(std::move(journal)), temporaries_(std::move(temporaries))
{}

StoreJournal::~StoreJournal()
{
    if (fd_ >= 0)
        ::close(fd_);
}

void StoreJournal::open(TicketStore& store)
{
    // Loading is no change to record, and an earlier journal may be gone.
    store.setRecorder(nullptr);
    std::string error;
    uint64_t seq = 0;
    std::error_code ec;
    if (fs::exists(fs::symlink_status(snapshot_, ec))) {
        auto text = companel::readRegularFile(snapshot_, kMaxStoreFileBytes, error);
        if (!text)
            throw std::runtime_error(error);
        std::istringstream in(*text);
        try {
            store.load(in);
        } catch (const DumpError& e) {
            throw std::runtime_error("cannot load '" + snapshot_.string() + "': " + e.what());
        }
        seq = snapshotSequence(*text);
    }
    if (fs::exists(fs::symlink_status(journal_, ec))) {
        auto text = companel::readRegularFile(journal_, kMaxStoreFileBytes, error);
        if (!text)
            throw std::runtime_error(error);
        // A record without its newline was never acknowledged.
        text->resize(text->rfind('\n') == std::string::npos ? 0 : text->rfind('\n') + 1);
        try {
            seq = store.replay(*text, seq);
        } catch (const DumpError& e) {
            throw std::runtime_error("cannot replay '" + journal_.string() + "': " + e.what());
        }
    }
    std::string dump = snapshotHeader(seq);
    store.dump(dump);
    if (!companel::writeFileAtomically(snapshot_, dump, error, temporaries_))
        throw std::runtime_error("cannot save the store: " + error);
    snapshotBytes_ = dump.size();
    dump = std::string();
    // A swap a kill cut short: the journal itself holds every record.
    ::unlink(swapFile().c_str());
    fd_ = openJournal(journal_);
    if (fd_ < 0 || ::ftruncate(fd_, 0) != 0 || ::fsync(fd_) != 0)
        throw std::runtime_error("cannot open the journal '" + journal_.string() + "': " + std::strerror(errno));
    lastAdded_ = durable_ = seq;
    size_ = 0;
    store.setRecorder([this](std::string record) { add(std::move(record)); });
}

namespace {
// Records from this size on wait as they are, not copied into the batch:
// a change of megabytes is recorded under the server's lock.
constexpr size_t kRecordKeptWhole = 64 * 1024;
} // namespace

void StoreJournal::queue(std::string text)
{
    pendingBytes_ += text.size();
    if (text.size() >= kRecordKeptWhole) {
        pending_.push_back(std::move(text));
        backOpen_ = false;
        return;
    }
    if (!backOpen_ || pending_.empty()) {
        pending_.emplace_back();
        backOpen_ = true;
    }
    pending_.back() += text;
}

uint64_t StoreJournal::add(std::string record)
{
    std::lock_guard<std::mutex> lk(queueMutex_);
    ++lastAdded_;
    queue(std::to_string(lastAdded_) + "\t");
    queue(std::move(record));
    queue("\n");
    return lastAdded_;
}

uint64_t StoreJournal::lastAdded() const
{
    std::lock_guard<std::mutex> lk(queueMutex_);
    return lastAdded_;
}

uint64_t StoreJournal::journalBytes() const
{
    std::lock_guard<std::mutex> lk(queueMutex_);
    return size_.load() + pendingBytes_;
}

bool StoreJournal::flushLocked(std::string& error)
{
    std::vector<std::string> batch;
    uint64_t bytes;
    uint64_t upTo;
    {
        std::lock_guard<std::mutex> lk(queueMutex_);
        batch.swap(pending_);
        bytes = pendingBytes_;
        pendingBytes_ = 0;
        backOpen_ = false;
        upTo = lastAdded_;
    }
    if (batch.empty()) {
        durable_ = upTo;
        return true;
    }
    auto fail = [&](const char* what, int err) {
        // Cut a partial record away, so later records still line up, and
        // keep the batch for the next attempt, before what came since.
        if (::ftruncate(fd_, static_cast<off_t>(size_.load())) != 0) {
        }
        std::lock_guard<std::mutex> lk(queueMutex_);
        pending_.insert(pending_.begin(), std::make_move_iterator(batch.begin()), std::make_move_iterator(batch.end()));
        pendingBytes_ += bytes;
        error = std::string(what) + " '" + journal_.string() + "': " + std::strerror(err);
        return false;
    };
    if (fd_ < 0)
        return fail("no journal open at", EBADF);
    std::vector<iovec> parts;
    parts.reserve(batch.size());
    for (const std::string& part : batch)
        if (!part.empty())
            parts.push_back(iovec{const_cast<char*>(part.data()), part.size()});
    for (size_t next = 0; next < parts.size();) {
        const int count = static_cast<int>(std::min<size_t>(parts.size() - next, IOV_MAX));
        ssize_t w = ::writev(fd_, &parts[next], count);
        if (w < 0) {
            if (errno == EINTR)
                continue;
            return fail("cannot write", errno);
        }
        // Past what went out, partly written parts included.
        while (next < parts.size() && static_cast<size_t>(w) >= parts[next].iov_len) {
            w -= static_cast<ssize_t>(parts[next].iov_len);
            ++next;
        }
        if (next < parts.size() && w > 0) {
            parts[next].iov_base = static_cast<char*>(parts[next].iov_base) + w;
            parts[next].iov_len -= static_cast<size_t>(w);
        }
    }
    if (::fdatasync(fd_) != 0)
        return fail("cannot flush", errno);
    size_ += bytes;
    durable_ = upTo;
    return true;
}

bool StoreJournal::commit(uint64_t seq, std::string& error) { return commit(seq, error, {}); }

bool StoreJournal::commit(uint64_t seq, std::string& error, const std::function<void()>& onFailure)
{
    std::lock_guard<std::mutex> lk(fileMutex_);
    if (durable_ >= seq || flushLocked(error))
        return true;
    if (onFailure)
        onFailure();
    return false;
}

std::string StoreJournal::snapshotHeader(uint64_t seq) { return "#seq\t" + std::to_string(seq) + "\n"; }

fs::path StoreJournal::swapFile() const { return fs::path(journal_.string() + ".swap"); }

bool StoreJournal::wantsCompaction() const
{
    const uint64_t bytes = journalBytes();
    return bytes > kCompactBytes && bytes > snapshotBytes_;
}

bool StoreJournal::compact(std::string_view text, uint64_t seq, std::string& error)
{
    std::lock_guard<std::mutex> one(compactMutex_);
    uint64_t size;
    {
        // The snapshot holds only what the journal holds on disk already: a
        // change whose save fails is taken back by records written after it,
        // which a snapshot holding the change would outlive.
        std::lock_guard<std::mutex> lk(fileMutex_);
        if (!flushLocked(error))
            return false;
        size = size_;
    }
    if (whileWriting_)
        whileWriting_();
    // Until the journal is swapped, it holds every record: a start after a
    // kill replays those the new snapshot does not hold.
    if (!companel::writeFileAtomically(snapshot_, text, error, temporaries_))
        return false;
    snapshotBytes_ = text.size();
    return dropRecordsUpTo(seq, size, error);
}

namespace {

bool readAt(int fd, char* to, size_t n, uint64_t at)
{
    while (n > 0) {
        const ssize_t r = ::pread(fd, to, n, static_cast<off_t>(at));
        if (r < 0 && errno == EINTR)
            continue;
        if (r <= 0)
            return false;
        to += r;
        n -= static_cast<size_t>(r);
        at += static_cast<uint64_t>(r);
    }
    return true;
}

bool writeAll(int fd, const char* from, size_t n)
{
    while (n > 0) {
        const ssize_t w = ::write(fd, from, n);
        if (w < 0 && errno == EINTR)
            continue;
        if (w <= 0)
            return false;
        from += w;
        n -= static_cast<size_t>(w);
    }
    return true;
}

// Copies bytes [from, to) of one file to the end of another.
bool copyRange(int in, int out, uint64_t from, uint64_t to)
{
    std::string chunk(size_t(1) << 20, '\0');
    while (from < to) {
        const size_t n = static_cast<size_t>(std::min<uint64_t>(chunk.size(), to - from));
        if (!readAt(in, chunk.data(), n, from) || !writeAll(out, chunk.data(), n))
            return false;
        from += n;
    }
    return true;
}

} // namespace

bool StoreJournal::dropRecordsUpTo(uint64_t seq, uint64_t size, std::string& error)
{
    // The journal's first size bytes stay as they are (it only grows, and a
    // failed write is cut back to what was there), so the records up to seq
    // are found and what follows them is copied without the lock; only what
    // was added since is copied with it.
    const auto fail = [&](const std::string& what, int err) {
        error = what + ": " + std::strerror(err);
        return false;
    };
    const int in = ::open(journal_.c_str(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC);
    if (in < 0)
        return fail("cannot read the journal '" + journal_.string() + "'", errno);
    // Records are in sequence: the first one past seq ends the look, and
    // the records before it are passed over by their newlines.
    uint64_t cut = size;
    {
        std::string chunk(size_t(1) << 20, '\0');
        std::string number;
        bool atLineStart = true;
        uint64_t lineStart = 0;
        for (uint64_t at = 0; at < size && cut == size;) {
            const size_t n = static_cast<size_t>(std::min<uint64_t>(chunk.size(), size - at));
            if (!readAt(in, chunk.data(), n, at)) {
                const int err = errno ? errno : EIO;
                ::close(in);
                return fail("cannot read the journal '" + journal_.string() + "'", err);
            }
            for (size_t i = 0; i < n;) {
                if (atLineStart) {
                    const char c = chunk[i];
                    if (c >= '0' && c <= '9' && number.size() < 24) {
                        number += c;
                        ++i;
                        continue;
                    }
                    if (std::strtoull(number.c_str(), nullptr, 10) > seq) {
                        cut = lineStart;
                        break;
                    }
                    number.clear();
                    atLineStart = false;
                }
                const void* nl = std::memchr(chunk.data() + i, '\n', n - i);
                if (!nl)
                    break;
                i = static_cast<size_t>(static_cast<const char*>(nl) - chunk.data()) + 1;
                atLineStart = true;
                lineStart = at + i;
            }
            at += n;
        }
    }
    const fs::path swap = swapFile();
    ::unlink(swap.c_str());
    const int out = ::open(swap.c_str(), O_RDWR | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
    if (out < 0) {
        const int err = errno;
        ::close(in);
        return fail("cannot create '" + swap.string() + "'", err);
    }
    const auto abandon = [&](const std::string& what) {
        const int err = errno ? errno : EIO;
        ::close(in);
        ::close(out);
        ::unlink(swap.c_str());
        return fail(what, err);
    };
    uint64_t copied = size_;
    if (!copyRange(in, out, cut, copied) || ::fdatasync(out) != 0)
        return abandon("cannot write '" + swap.string() + "'");
    std::lock_guard<std::mutex> lk(fileMutex_);
    std::string flushError;
    if (!flushLocked(flushError)) {
        ::close(in);
        ::close(out);
        ::unlink(swap.c_str());
        error = flushError;
        return false;
    }
    errno = 0;
    if (!copyRange(in, out, copied, size_) || ::fdatasync(out) != 0)
        return abandon("cannot write '" + swap.string() + "'");
    const uint64_t kept = size_ - cut;
    ::close(in);
    // The swapped file's descriptor appends from here on.
    if (::fcntl(out, F_SETFL, O_APPEND) != 0 || ::rename(swap.c_str(), journal_.c_str()) != 0) {
        const int err = errno;
        ::close(out);
        ::unlink(swap.c_str());
        return fail("cannot replace the journal '" + journal_.string() + "'", err);
    }
    companel::syncFolder(journal_.parent_path());
    ::close(fd_);
    fd_ = out;
    size_ = kept;
    return true;
}

} // namespace proofsim
