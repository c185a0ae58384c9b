// Durability of the simulated server's store: a snapshot (store.tsv, the
// dump format behind a "#seq" line) plus an append-only journal of every
// change since, synced before a change is acknowledged. The journal is
// replayed and folded into a new snapshot at start, and compacted when it
// grows; a torn last record (a crash inside an unacknowledged write) is
// dropped.
#pragma once

#include "Peers/ProofServer/TicketStore.h"

#include <atomic>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <mutex>
#include <string>
#include <string_view>
#include <vector>

namespace proofsim {

class StoreJournal
{
public:
    // A snapshot is written through a temporary file in temporaries (beside
    // the snapshot when it is empty).
    StoreJournal(std::filesystem::path snapshot, std::filesystem::path journal, std::filesystem::path temporaries = {});
    ~StoreJournal();
    StoreJournal(const StoreJournal&) = delete;
    StoreJournal& operator=(const StoreJournal&) = delete;

    // Loads snapshot and journal into store, writes a fresh snapshot, empties
    // the journal and starts recording the store's changes. Throws
    // std::runtime_error (a broken file names its line).
    void open(TicketStore& store);

    // Records one change; called in the order the changes happen (under the
    // server lock). Returns the record's sequence number.
    uint64_t add(std::string record);
    uint64_t lastAdded() const;

    // Writes and syncs every record up to at least seq (other callers'
    // records travel along). False with a reason when the disk refused; the
    // records stay queued and go with the next successful commit.
    bool commit(uint64_t seq, std::string& error);
    // The same; on a failure onFailure runs before any other commit can
    // write the queued records, so what it adds travels with them.
    bool commit(uint64_t seq, std::string& error, const std::function<void()>& onFailure);

    // What a snapshot taken when seq was the last record starts with; the
    // dump follows.
    static std::string snapshotHeader(uint64_t seq);
    // Replaces the snapshot with text (snapshotHeader(seq) and a dump taken
    // when seq was the last record) and drops the journal records it holds.
    // Commits go on meanwhile: they wait only while the journal is swapped
    // for the records the snapshot does not hold, not while it is written.
    bool compact(std::string_view text, uint64_t seq, std::string& error);
    // Whether the journal has grown enough to be folded into a snapshot:
    // past 8 MiB and past the last snapshot's size, so that the store is
    // rewritten once for as many bytes of changes as it holds, not for each
    // large change.
    bool wantsCompaction() const;

    uint64_t journalBytes() const;
    uint64_t snapshotBytes() const { return snapshotBytes_; }

    // Runs while compact writes a snapshot, the journal's lock let go (a
    // test's look at a save under way).
    void setWhileWritingSnapshot(std::function<void()> hook) { whileWriting_ = std::move(hook); }

    static constexpr uint64_t kCompactBytes = 8u << 20;

private:
    bool flushLocked(std::string& error);
    // The journal without the records up to seq, once they are in the
    // snapshot; size is the journal's size when the snapshot was taken.
    bool dropRecordsUpTo(uint64_t seq, uint64_t size, std::string& error);
    std::filesystem::path swapFile() const;
    std::filesystem::path snapshot_;
    std::filesystem::path journal_;
    std::filesystem::path temporaries_;
    int fd_ = -1;
    mutable std::mutex queueMutex_; // pending_, pendingBytes_, backOpen_, lastAdded_
    // The records not written yet, in order: small ones gathered, large
    // ones as they were handed over.
    std::vector<std::string> pending_;
    uint64_t pendingBytes_ = 0;
    bool backOpen_ = false; // the last part gathers small records
    void queue(std::string text);
    uint64_t lastAdded_ = 0;
    std::mutex fileMutex_; // the files, durable_
    uint64_t durable_ = 0;
    std::atomic<uint64_t> size_{0};
    std::atomic<uint64_t> snapshotBytes_{0};
    std::mutex compactMutex_; // one compaction at a time
    std::function<void()> whileWriting_;
};

} // namespace proofsim
