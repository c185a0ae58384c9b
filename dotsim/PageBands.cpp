// Pages in bands: the lines read in page order, sampled, converted and
// screened on worker threads, and handed to the output module in order on
// a thread of their own.
#include "dotsim/PageBands.h"

#include "dotsim/ColourScreens.h"
#include "dotsim/Feedback.h"
#include "dotsim/JobRun.h"
#include "dotsim/ScreenDownload.h"

#include "Imported/CommonDefsShared/LogicalNames.h"

#include <algorithm>
#include <cmath>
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

std::size_t JobBand::bytes() const { return contone.bytes() + oneBit.bytes() + block.storage.size(); }

int prepareJobBand(JobBand* band, int firstLine, int lineCount, SamplingState* state, int stopAfter, bool exact)
{
    ProofJob* job = band->job;
    const int colours = band->block.colourCount;
    band->random = softScreenRandom();
    int n = 0, draws = 0;
    if (job->jobCase >= 2) {
        n = prepareContoneBand(job, &band->contone, firstLine, lineCount, band->buffers, state, false, stopAfter,
                               exact);
        draws = contoneRowDraws(job, colours);
    } else {
        // One-bit lines carry their sampling from row to row: a piece is
        // any number of rows.
        if (stopAfter >= 0)
            lineCount = std::min(lineCount, std::max(stopAfter, 1));
        n = prepareOneBitBand(job, &band->oneBit, firstLine, lineCount, band->buffers, state);
        draws = oneBitRowDraws(job, colours, int(band->buffers->input.size()), int(band->buffers->output.size()));
    }
    band->rows = std::max(n, 0);
    for (int row = 0; row < band->rows * draws; ++row)
        softScreenRandom().next();
    return n;
}

int allocateJobBand(JobBand* band, int colours, int rows, std::size_t lineWords)
{
    if (allocateScanLineBlock(&band->block, colours, rows, lineWords) != 0)
        return -1;
    try {
        if (band->job->jobCase >= 2)
            reserveContoneBand(band->job, &band->contone, rows, int(band->buffers->output.size()));
        else
            reserveOneBitBand(band->job, &band->oneBit, rows, *band->buffers);
    } catch (const std::bad_alloc&) {
        return -1;
    }
    return 0;
}

int bandCapacity(const ProofJob& job, int stopAfter, int lineCount)
{
    if (stopAfter < 0 || job.jobCase < 2)
        return stopAfter < 0 ? lineCount : std::min(lineCount, std::max(stopAfter, 1));
    // A contone piece ends after the rows of its last read line: up to two
    // lines' worth of rows (the first takes what the block before owed).
    const double perLine = job.step1 > 0 ? std::ceil(1.0 / job.step1) : double(lineCount);
    return int(std::min<double>(lineCount, stopAfter + 2 * perLine + 2));
}

int bandRows(const ProofJob& job, const LineBuffers& buffers, int colours, std::size_t lineWords)
{
    // A row's block lines, and its share of the read lines.
    double row = double(colours) * double(lineWords * 4 + 32);
    if (job.jobCase >= 2) {
        const double lineBytes = double((std::size_t(std::max(job.inputWidth, 0)) + 3) / 4 * 4 + 32);
        row += double(job.separationCount + colours) * lineBytes * std::min(1.0, std::max(job.step1, 0.0));
    } else {
        const double words = buffers.unsampled.empty()
                                 ? 0.0
                                 : double(buffers.unsampledStorage.size()) / double(buffers.unsampled.size());
        row += double(job.separationCount) * words * 4 * std::max(1.0, job.step1);
    }
    const double rows = row > 0 ? double(kBandBytes) / row : double(kScanLinesPerBlock);
    return int(std::clamp(rows, double(kMinBandRows), double(kScanLinesPerBlock)));
}

int bandsInFlight(int threads, int capacity)
{
    const int least = threads + 2, most = 2 * threads + 4;
    return std::clamp(least * kScanLinesPerBlock / std::max(capacity, 1), least, most);
}

struct BandWorkers::Shared
{
    std::vector<std::thread> threads;
    std::mutex lock;
    std::condition_variable wake, done;
    std::deque<JobBand*> queue;
    bool stop = false;
};

namespace {

// A worker's lines for one job: the intermediate stage's lines of a contone
// job, the sampled and converted lines of a one-bit job.
struct WorkerLines
{
    IntermediateLines between;
    OneBitLines bits;
    bool ok = false;
};

bool screenBand(JobBand* band, WorkerLines& lines)
{
    ProofJob* job = band->job;
    bool ok = lines.ok;
    bindSoftScreenRandom(&band->random);
    if (job->jobCase >= 2)
        ok = ok && convertContoneBand(job, &band->contone, lines.between.lines) == 0
             && screenContoneBand(job, band->contone, &band->block) == 0;
    else
        ok = ok && screenOneBitBand(job, band->oneBit, &lines.bits, &band->block) == 0;
    bindSoftScreenRandom(nullptr);
    return ok;
}

void work(BandWorkers::Shared* s)
{
    ScreeningThread screening;
    // Lines of this thread's own for each job it screens (a merged sheet
    // has several), made on first use.
    std::vector<std::pair<const ProofJob*, std::unique_ptr<WorkerLines>>> lines;
    for (;;) {
        JobBand* band = nullptr;
        {
            std::unique_lock<std::mutex> g(s->lock);
            s->wake.wait(g, [s] { return s->stop || !s->queue.empty(); });
            if (s->queue.empty())
                return;
            band = s->queue.front();
            s->queue.pop_front();
        }
        auto it = std::find_if(lines.begin(), lines.end(), [band](const auto& l) { return l.first == band->job; });
        if (it == lines.end()) {
            auto made = std::make_unique<WorkerLines>();
            made->ok = band->job->jobCase >= 2
                           ? allocateIntermediateLines(&made->between, *band->buffers) == 0
                           : allocateOneBitLines(&made->bits, *band->buffers, band->job->output.cc) == 0;
            lines.emplace_back(band->job, std::move(made));
            it = lines.end() - 1;
        }
        const bool ok = screenBand(band, *it->second);
        {
            std::lock_guard<std::mutex> g(s->lock);
            band->failed = !ok;
            band->screened = true;
        }
        s->done.notify_all();
    }
}

} // namespace

BandWorkers::BandWorkers(int threads) : shared_(new Shared)
{
    for (int i = 0; i < threads; ++i)
        shared_->threads.emplace_back([s = shared_] { work(s); });
}

BandWorkers::~BandWorkers()
{
    {
        std::lock_guard<std::mutex> g(shared_->lock);
        shared_->stop = true;
    }
    shared_->wake.notify_all();
    for (std::thread& t : shared_->threads)
        t.join();
    delete shared_;
}

void BandWorkers::submit(JobBand* band)
{
    {
        std::lock_guard<std::mutex> g(shared_->lock);
        band->screened = band->failed = false;
        shared_->queue.push_back(band);
    }
    shared_->wake.notify_one();
}

bool BandWorkers::wait(JobBand* band)
{
    std::unique_lock<std::mutex> g(shared_->lock);
    shared_->done.wait(g, [band] { return band->screened; });
    return !band->failed;
}

struct OrderedWriter::Shared
{
    std::function<bool(int, bool)> write;
    std::vector<char> written; // per slot: handed over (or given up), so free to be reused
    std::mutex lock;
    std::condition_variable wake, done;
    std::deque<int> queue;
    bool stop = false, failed = false;
    std::thread thread;
};

OrderedWriter::OrderedWriter(std::function<bool(int, bool)> write, int slots) : shared_(new Shared)
{
    shared_->write = std::move(write);
    shared_->written.assign(size_t(std::max(slots, 0)), 1);
    shared_->thread = std::thread([s = shared_] {
        for (;;) {
            int slot = 0;
            bool skip = false;
            {
                std::unique_lock<std::mutex> g(s->lock);
                s->wake.wait(g, [s] { return s->stop || !s->queue.empty(); });
                if (s->queue.empty())
                    return;
                slot = s->queue.front();
                s->queue.pop_front();
                skip = s->failed || s->stop;
            }
            const bool ok = s->write(slot, skip);
            {
                std::lock_guard<std::mutex> g(s->lock);
                s->failed = s->failed || !ok;
                s->written[size_t(slot)] = 1;
            }
            s->done.notify_all();
        }
    });
}

OrderedWriter::~OrderedWriter()
{
    {
        std::lock_guard<std::mutex> g(shared_->lock);
        shared_->stop = true;
    }
    shared_->wake.notify_all();
    shared_->thread.join();
    delete shared_;
}

void OrderedWriter::push(int slot)
{
    {
        std::lock_guard<std::mutex> g(shared_->lock);
        shared_->written[size_t(slot)] = 0;
        shared_->queue.push_back(slot);
    }
    shared_->wake.notify_one();
}

bool OrderedWriter::wait(int slot)
{
    std::unique_lock<std::mutex> g(shared_->lock);
    shared_->done.wait(g, [this, slot] { return shared_->written[size_t(slot)] != 0; });
    return !shared_->failed;
}

namespace {

// A band of the page in flight.
struct BandSlot
{
    JobBand band;
    int count = 0;          // the lines it hands over
    bool blank = false;     // the blank rest of a cancelled page
    bool endsBlock = false; // the last band of a block
};

} // namespace

int renderPageBands(ProofJob* job, OutputModule* module, const OutputJob& settings, LineBuffers* buffers,
                    SamplingState* state, int done, int toProduce, int threads, int blocks, std::size_t lineWords)
{
    const int colours = settings.colourCount, limit = job->outputLineCount;
    // Bands of a few rows keep what is in flight the same for any page
    // width; a block's lines are still sampled as one block.
    const int pieceRows = bandRows(*job, *buffers, colours, lineWords);
    const int capacity = bandCapacity(*job, pieceRows, kScanLinesPerBlock);
    std::vector<std::unique_ptr<BandSlot>> slots;
    for (int i = 0, n = bandsInFlight(threads, capacity); i < n; ++i) {
        auto slot = std::make_unique<BandSlot>();
        slot->band.job = job;
        slot->band.buffers = buffers;
        if (allocateJobBand(&slot->band, colours, capacity, lineWords) != 0) {
            setLastError("Error while allocating buffer for scanlines");
            logf(FEEDBACK_ERROR, 0, "Error while allocating buffer for scanlines \n\n");
            return -1;
        }
        slots.push_back(std::move(slot));
    }
    BandWorkers workers(threads);
    // The module sees the single-threaded render's calls, in its order, one
    // at a time.
    OrderedWriter writer(
        [&](int index, bool skip) {
            BandSlot* slot = slots[size_t(index)].get();
            bool ok = true;
            if (slot->blank)
                ok = skip
                     || writeBlankLines(module, slot->count, job->outputWidth, colours, settings.bitsPerSample) == 0;
            else
                ok = workers.wait(&slot->band)
                     && (skip || handOverBlock(job, module, settings, &slot->band.block, slot->count) >= 0);
            clearScanLineBlock(&slot->band.block);
            return ok;
        },
        int(slots.size()));
    std::deque<int> inOrder;
    size_t next = 0;
    int produced = done, k = 0, block = 0, inBlock = 0;
    bool ended = false;
    auto progress = [&] { TESSALINFEEDBACK_Update_ProgressValue(100 * (++k + 1) / (blocks + 1)); };
    // The oldest band in flight, once handed over, frees its slot.
    auto handOverNext = [&]() -> int {
        const int slot = inOrder.front();
        inOrder.pop_front();
        if (!writer.wait(slot))
            return -1;
        if (slots[size_t(slot)]->endsBlock)
            progress();
        return 0;
    };
    // Rows of the block that are read but not handed over.
    JobBand unused;
    unused.job = job;
    unused.buffers = buffers;
    unused.block.colourCount = colours;
    auto restOfBlock = [&](int from, int rows) { return rows > 0 ? prepareJobBand(&unused, from, rows, state) : 0; };
    // The block is over: its last band in flight (or handed over) counts it.
    auto endBlock = [&] {
        if (inBlock == 0)
            return;
        if (!inOrder.empty())
            slots[size_t(inOrder.back())]->endsBlock = true;
        else
            progress();
        inBlock = 0;
    };
    while (!ended || !inOrder.empty()) {
        if (ended || inOrder.size() == slots.size()) {
            if (handOverNext() != 0)
                return -1;
            continue;
        }
        const int index = int(next++ % slots.size());
        BandSlot* slot = slots[size_t(index)].get();
        slot->endsBlock = false;
        if (inBlock == 0) {
            logf(FEEDBACK_INFO, 1, "Processing block %d\n", ++block);
            if (TESSALINFEEDBACK_CancelClicked()) {
                TESSALINFEEDBACK_Set_ProgressCaption(const_cast<char*>("Cancelling Job...."));
                const int rest = std::max(0, limit - produced);
                slot->blank = true;
                slot->count = rest;
                slot->endsBlock = true;
                writer.push(index);
                inOrder.push_back(index);
                produced += rest;
                ended = true;
                continue;
            }
        }
        slot->blank = false;
        const int rest = kScanLinesPerBlock - inBlock, wanted = std::min(pieceRows, rest);
        const int read = prepareJobBand(&slot->band, produced, rest, state, pieceRows);
        if (read < 0)
            return -1;
        // Rows past the block's would be lost: never screened.
        if (slot->band.rows > slot->band.block.lineCount) {
            logf(FEEDBACK_ERROR, 0, "Internal error: a band read %d rows for a block of %d\n", slot->band.rows,
                 slot->band.block.lineCount);
            return -1;
        }
        // A band short of its rows ended its block (the input ended).
        const bool blockEnds = read < wanted || inBlock + read >= kScanLinesPerBlock;
        inBlock += read;
        int n = std::min(read, job->outputImageHeight - produced);
        n = std::min(n, limit - job->topOffset - produced);
        const int readTo = produced + read;
        if (n >= 1) {
            slot->count = n;
            workers.submit(&slot->band);
            writer.push(index);
            inOrder.push_back(index);
            produced += n;
        } else {
            --next;
        }
        if (n < 1 || n < read || produced >= toProduce) {
            // The page ends within the block: its other rows are read as
            // the block would have read them, for the generators' sake.
            if (!blockEnds && restOfBlock(readTo, kScanLinesPerBlock - inBlock) < 0)
                return -1;
            endBlock();
            ended = true;
        } else if (blockEnds) {
            endBlock();
        }
    }
    // What the bands hold: their blocks and their read lines, reused from
    // band to band, and each thread's own lines, so neither the page's
    // height nor its width changes it much.
    const std::size_t own =
        job->jobCase >= 2
            ? buffers->intermediateStorage.size()
            : buffers->inputStorage.size() + buffers->outputStorage.size()
                  + (job->output.cc.expanded ? size_t(std::max(job->output.cc.n, 0)) * job->output.cc.expandedWidth
                                             : 0);
    std::size_t held = std::size_t(threads) * own;
    for (const auto& slot : slots)
        held += slot->band.bytes();
    logf(FEEDBACK_INFO, 1,
         " DEBUG:  Bands               : %d of %d lines on %d threads, %zu bytes held, in %d bands of up to %d rows\n",
         block, kScanLinesPerBlock, threads, held, int(next), pieceRows);
    return produced - done;
}

int handOverBlock(ProofJob* job, OutputModule* module, const OutputJob& settings, ScanLineBlock* block, int n)
{
    const int colours = settings.colourCount;
    const double start = nowSeconds();
    int rc = 0;
    // The way of the hand-over follows the output's samples, its failure
    // text the job's input: multi-bit input (cases 2 and 3) or one-bit.
    const char* failure = job->jobCase >= 2 ? "error in transferring Contone lines to output\n"
                                            : "Error while handing over data to the output module\n";
    if (settings.bitsPerSample == 8) {
        const int moduleBytes = job->outputWidth;
        rc = handOverContone(block, n, module, colours, job->leftOffset, job->outputImageWidth, moduleBytes);
        if (rc != 0)
            logf(FEEDBACK_ERROR, 0, "%s", failure);
    } else {
        rc = handOverOneBit(block, n, module, colours, job->leftOffset, job->outputImageWidth, 0, job->outputWidth,
                            job->outputWidth);
        if (rc != 0)
            logf(FEEDBACK_ERROR, 0, "%s", failure);
    }
    addWritingSeconds(nowSeconds() - start);
    return rc != 0 ? -1 : n;
}

} // namespace dotsim
