// Contone pages in bands: the lines read in page order, converted and
// screened on worker threads, and handed to the output module in order on
// a thread of their own.
#include "dotsim/PageBands.h"

#include "dotsim/ColourScreens.h"
#include "dotsim/Feedback.h"
#include "dotsim/JobRun.h"
#include "dotsim/ScreenDownload.h"

#include "Imported/CommonDefsShared/LogicalNames.h"

#include <algorithm>
#include <condition_variable>
#include <cstdlib>
#include <deque>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace dotsim {

int renderThreads()
{
    std::string asked;
    int n = lognam("ZQ_TESSALIN_RENDER_THREADS", asked) ? std::atoi(asked.c_str()) : 0;
    if (n < 1)
        n = int(std::thread::hardware_concurrency());
    return std::clamp(n, 1, 64);
}

namespace {

// A band in flight: its read lines, its block, the generator state at its
// first line.
struct BandSlot
{
    ContoneBand band;
    ScanLineBlock block;
    Lcg16 random{0};
    int count = 0;      // the lines it hands over
    bool blank = false; // the blank rest of a cancelled page
    bool screened = false, failed = false;
    bool written = true; // handed over (or given up), so free to be reused
};

class BandWorkers
{
public:
    BandWorkers(ProofJob* job, LineBuffers* buffers, int threads) : job_(job), buffers_(buffers)
    {
        for (int i = 0; i < threads; ++i)
            threads_.emplace_back([this] { work(); });
    }
    ~BandWorkers()
    {
        {
            std::lock_guard<std::mutex> g(lock_);
            stop_ = true;
        }
        wake_.notify_all();
        for (std::thread& t : threads_)
            t.join();
    }
    void submit(BandSlot* slot)
    {
        {
            std::lock_guard<std::mutex> g(lock_);
            slot->screened = slot->failed = false;
            queue_.push_back(slot);
        }
        wake_.notify_one();
    }
    // Waits until the slot is screened; false when it failed.
    bool wait(BandSlot* slot)
    {
        std::unique_lock<std::mutex> g(lock_);
        done_.wait(g, [slot] { return slot->screened; });
        return !slot->failed;
    }

private:
    void work()
    {
        ScreeningThread screening;
        // The intermediate stage's lines of this thread: its bands convert
        // while the other threads convert theirs.
        IntermediateLines between;
        const bool scratch = allocateIntermediateLines(&between, *buffers_) == 0;
        for (;;) {
            BandSlot* slot = nullptr;
            {
                std::unique_lock<std::mutex> g(lock_);
                wake_.wait(g, [this] { return stop_ || !queue_.empty(); });
                if (queue_.empty())
                    return;
                slot = queue_.front();
                queue_.pop_front();
            }
            bool ok = scratch && convertContoneBand(job_, &slot->band, between.lines) == 0;
            bindSoftScreenRandom(&slot->random);
            ok = ok && screenContoneBand(job_, slot->band, &slot->block) == 0;
            bindSoftScreenRandom(nullptr);
            {
                std::lock_guard<std::mutex> g(lock_);
                slot->failed = !ok;
                slot->screened = true;
            }
            done_.notify_all();
        }
    }

    ProofJob* job_;
    LineBuffers* buffers_;
    std::vector<std::thread> threads_;
    std::mutex lock_;
    std::condition_variable wake_, done_;
    std::deque<BandSlot*> queue_;
    bool stop_ = false;
};

// Hands the bands to the module in page order on a thread of its own, so
// that the render's thread reads the next bands while the module writes.
// The module sees the single-threaded render's calls, in its order, one at
// a time.
class BandWriter
{
public:
    BandWriter(ProofJob* job, OutputModule* module, const OutputJob& settings, BandWorkers& workers)
        : job_(job), module_(module), settings_(settings), workers_(workers), thread_([this] { work(); })
    {}
    // Bands still queued are given up: only a failed render leaves any.
    ~BandWriter()
    {
        {
            std::lock_guard<std::mutex> g(lock_);
            stop_ = true;
        }
        wake_.notify_all();
        thread_.join();
    }
    void push(BandSlot* slot)
    {
        {
            std::lock_guard<std::mutex> g(lock_);
            slot->written = false;
            queue_.push_back(slot);
        }
        wake_.notify_one();
    }
    // Waits until the slot is handed over; false once it or a band before
    // it failed.
    bool wait(BandSlot* slot)
    {
        std::unique_lock<std::mutex> g(lock_);
        written_.wait(g, [slot] { return slot->written; });
        return !failed_;
    }

private:
    void work()
    {
        for (;;) {
            BandSlot* slot = nullptr;
            bool skip = false;
            {
                std::unique_lock<std::mutex> g(lock_);
                wake_.wait(g, [this] { return stop_ || !queue_.empty(); });
                if (queue_.empty())
                    return;
                slot = queue_.front();
                queue_.pop_front();
                skip = failed_ || stop_;
            }
            bool ok = true;
            const int colours = settings_.colourCount;
            if (slot->blank)
                ok = skip
                     || writeBlankLines(module_, slot->count, job_->outputWidth, colours, settings_.bitsPerSample) == 0;
            else
                ok = workers_.wait(slot)
                     && (skip || handOverBlock(job_, module_, settings_, &slot->block, slot->count) >= 0);
            clearScanLineBlock(&slot->block);
            {
                std::lock_guard<std::mutex> g(lock_);
                failed_ = failed_ || !ok;
                slot->written = true;
            }
            written_.notify_all();
        }
    }

    ProofJob* job_;
    OutputModule* module_;
    const OutputJob& settings_;
    BandWorkers& workers_;
    std::mutex lock_;
    std::condition_variable wake_, written_;
    std::deque<BandSlot*> queue_;
    bool stop_ = false, failed_ = false;
    std::thread thread_; // last: it starts once the rest is made
};

} // namespace

int renderContoneBands(ProofJob* job, OutputModule* module, const OutputJob& settings, LineBuffers* buffers,
                       SamplingState* state, int done, int toProduce, int threads, int blocks, std::size_t lineWords)
{
    const int colours = settings.colourCount, limit = job->outputLineCount;
    std::vector<std::unique_ptr<BandSlot>> slots;
    for (int i = 0; i < threads + 2; ++i) {
        auto slot = std::make_unique<BandSlot>();
        if (allocateScanLineBlock(&slot->block, colours, kScanLinesPerBlock, lineWords) != 0) {
            setLastError("Error while allocating buffer for scanlines");
            logf(FEEDBACK_ERROR, 0, "Error while allocating buffer for scanlines \n\n");
            return -1;
        }
        slots.push_back(std::move(slot));
    }
    const int draws = contoneRowDraws(job, colours);
    BandWorkers workers(job, buffers, threads);
    BandWriter writer(job, module, settings, workers);
    std::deque<BandSlot*> inOrder;
    size_t next = 0;
    int produced = done, k = 0;
    bool ended = false;
    // The oldest band in flight, once handed over, frees its slot.
    auto handOverNext = [&]() -> int {
        BandSlot* slot = inOrder.front();
        inOrder.pop_front();
        if (!writer.wait(slot))
            return -1;
        TESSALINFEEDBACK_Update_ProgressValue(100 * (++k + 1) / (blocks + 1));
        return 0;
    };
    while (!ended || !inOrder.empty()) {
        if (ended || inOrder.size() == slots.size()) {
            if (handOverNext() != 0)
                return -1;
            continue;
        }
        BandSlot* slot = slots[next++ % slots.size()].get();
        logf(FEEDBACK_INFO, 1, "Processing block %d\n", int(next));
        if (TESSALINFEEDBACK_CancelClicked()) {
            TESSALINFEEDBACK_Set_ProgressCaption(const_cast<char*>("Cancelling Job...."));
            const int rest = std::max(0, limit - produced);
            slot->blank = true;
            slot->count = rest;
            writer.push(slot);
            inOrder.push_back(slot);
            produced += rest;
            ended = true;
            continue;
        }
        slot->blank = false;
        slot->random = softScreenRandom();
        int n = prepareContoneBand(job, &slot->band, produced, kScanLinesPerBlock, buffers, state, false);
        if (n < 0)
            return -1;
        for (int row = 0; row < slot->band.rows * draws; ++row)
            softScreenRandom().next();
        n = std::min(n, job->outputImageHeight - produced);
        n = std::min(n, limit - job->topOffset - produced);
        if (n < 1) {
            ended = true;
            continue;
        }
        slot->count = n;
        workers.submit(slot);
        writer.push(slot);
        inOrder.push_back(slot);
        produced += n;
        if (produced >= toProduce)
            ended = true;
    }
    // What the bands hold: their blocks and their read lines, reused from
    // band to band, and each thread's intermediate lines, so the page's
    // height does not change it.
    std::size_t held = std::size_t(threads) * buffers->intermediateStorage.size();
    for (const auto& slot : slots)
        held += slot->band.bytes() + slot->block.storage.size();
    logf(FEEDBACK_INFO, 1, " DEBUG:  Bands               : %d of %d lines on %d threads, %zu bytes held\n", int(next),
         kScanLinesPerBlock, threads, held);
    return produced - done;
}

int handOverBlock(ProofJob* job, OutputModule* module, const OutputJob& settings, ScanLineBlock* block, int n)
{
    const int colours = settings.colourCount;
    const double start = nowSeconds();
    int rc = 0;
    if (settings.bitsPerSample == 8) {
        const int moduleBytes = job->outputWidth;
        rc = handOverContone(block, n, module, colours, job->leftOffset, job->outputImageWidth, moduleBytes);
        if (rc != 0)
            logf(FEEDBACK_ERROR, 0, "error in transferring Contone lines to output\n");
    } else {
        rc = handOverOneBit(block, n, module, colours, job->leftOffset, job->outputImageWidth, 0, job->outputWidth,
                            job->outputWidth);
        if (rc != 0)
            logf(FEEDBACK_ERROR, 0, "Error while handing over data to the output module\n");
    }
    addWritingSeconds(nowSeconds() - start);
    return rc != 0 ? -1 : n;
}

} // namespace dotsim
