// Snapshot plus synced journal: the store's changes survive a kill.
#include "Peers/ProofServer/StoreJournal.h"

#include "Imported/ComPanel/ComPanelFiles.h"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sstream>
#include <stdexcept>
#include <unistd.h>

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

StoreJournal::StoreJournal(fs::path snapshot, fs::path journal)
    : snapshot_(std::move(snapshot)), journal_(std::move(journal))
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
    std::ostringstream dump;
    store.dump(dump);
    if (!companel::writeFileAtomically(snapshot_, "#seq\t" + std::to_string(seq) + "\n" + dump.str(), error))
        throw std::runtime_error("cannot save the store: " + error);
    fd_ = openJournal(journal_);
    if (fd_ < 0 || ::ftruncate(fd_, 0) != 0 || ::fsync(fd_) != 0)
        throw std::runtime_error("cannot open the journal '" + journal_.string() + "': " + std::strerror(errno));
    lastAdded_ = durable_ = seq;
    size_ = 0;
    store.setRecorder([this](std::string record) { add(record); });
}

uint64_t StoreJournal::add(const std::string& record)
{
    std::lock_guard<std::mutex> lk(queueMutex_);
    ++lastAdded_;
    pending_ += std::to_string(lastAdded_);
    pending_ += '\t';
    pending_ += record;
    pending_ += '\n';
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
    return size_.load() + pending_.size();
}

bool StoreJournal::flushLocked(std::string& error)
{
    std::string batch;
    uint64_t upTo;
    {
        std::lock_guard<std::mutex> lk(queueMutex_);
        batch.swap(pending_);
        upTo = lastAdded_;
    }
    if (batch.empty()) {
        durable_ = upTo;
        return true;
    }
    auto fail = [&](const char* what, int err) {
        // Cut a partial record away, so later records still line up, and
        // keep the batch for the next attempt.
        if (::ftruncate(fd_, static_cast<off_t>(size_.load())) != 0) {
        }
        std::lock_guard<std::mutex> lk(queueMutex_);
        pending_.insert(0, batch);
        error = std::string(what) + " '" + journal_.string() + "': " + std::strerror(err);
        return false;
    };
    if (fd_ < 0)
        return fail("no journal open at", EBADF);
    size_t done = 0;
    while (done < batch.size()) {
        ssize_t w = ::write(fd_, batch.data() + done, batch.size() - done);
        if (w < 0) {
            if (errno == EINTR)
                continue;
            return fail("cannot write", errno);
        }
        done += static_cast<size_t>(w);
    }
    if (::fdatasync(fd_) != 0)
        return fail("cannot flush", errno);
    size_ += batch.size();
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

bool StoreJournal::compact(const std::string& snapshotText, uint64_t seq, std::string& error)
{
    std::lock_guard<std::mutex> lk(fileMutex_);
    if (!flushLocked(error))
        return false;
    if (!companel::writeFileAtomically(snapshot_, "#seq\t" + std::to_string(seq) + "\n" + snapshotText, error))
        return false;
    // Keep the records the snapshot does not hold yet.
    auto text = companel::readRegularFile(journal_, kMaxStoreFileBytes, error);
    if (!text)
        return false;
    std::string keep;
    size_t start = 0;
    while (start < text->size()) {
        size_t nl = text->find('\n', start);
        if (nl == std::string::npos)
            break;
        if (std::strtoull(text->c_str() + start, nullptr, 10) > seq)
            keep.append(*text, start, nl + 1 - start);
        start = nl + 1;
    }
    if (!companel::writeFileAtomically(journal_, keep, error))
        return false;
    int fd = openJournal(journal_);
    if (fd < 0) {
        error = "cannot reopen the journal '" + journal_.string() + "': " + std::strerror(errno);
        return false;
    }
    ::close(fd_);
    fd_ = fd;
    size_ = keep.size();
    return true;
}

} // namespace proofsim
