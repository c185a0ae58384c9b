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

namespace proofsim {

class StoreJournal
{
public:
    StoreJournal(std::filesystem::path snapshot, std::filesystem::path journal);
    ~StoreJournal();
    StoreJournal(const StoreJournal&) = delete;
    StoreJournal& operator=(const StoreJournal&) = delete;

    // Loads snapshot and journal into store, writes a fresh snapshot, empties
    // the journal and starts recording the store's changes. Throws
    // std::runtime_error (a broken file names its line).
    void open(TicketStore& store);

    // Records one change; called in the order the changes happen (under the
    // server lock). Returns the record's sequence number.
    uint64_t add(const std::string& record);
    uint64_t lastAdded() const;

    // Writes and syncs every record up to at least seq (other callers'
    // records travel along). False with a reason when the disk refused; the
    // records stay queued and go with the next successful commit.
    bool commit(uint64_t seq, std::string& error);
    // The same; on a failure onFailure runs before any other commit can
    // write the queued records, so what it adds travels with them.
    bool commit(uint64_t seq, std::string& error, const std::function<void()>& onFailure);

    // Replaces the snapshot with snapshotText (a dump taken when seq was the
    // last record) and drops the journal records it holds.
    bool compact(const std::string& snapshotText, uint64_t seq, std::string& error);

    uint64_t journalBytes() const;

private:
    bool flushLocked(std::string& error);
    std::filesystem::path snapshot_;
    std::filesystem::path journal_;
    int fd_ = -1;
    mutable std::mutex queueMutex_; // pending_, nextSeq_
    std::string pending_;
    uint64_t lastAdded_ = 0;
    std::mutex fileMutex_; // the files, durable_
    uint64_t durable_ = 0;
    std::atomic<uint64_t> size_{0};
};

} // namespace proofsim
