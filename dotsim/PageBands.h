// The lines of a page rendered in bands on several threads, and the
// hand-over of a block of screened lines to the output module.
#pragma once

#include "dotsim/LineBuffers.h"
#include "dotsim/LineSampling.h"
#include "dotsim/OutputJob.h"
#include "dotsim/ProofJob.h"
#include "dotsim/ScreenDownload.h"

#include <cstddef>
#include <functional>

struct OutputModule;

namespace dotsim {

// Threads that screen the bands of a page: ZQ_TESSALIN_RENDER_THREADS,
// else the machine's cores; 1 renders on the render's thread alone.
int renderThreads();

// Hands the first n lines of the block to the module. n, or -1.
int handOverBlock(ProofJob* job, OutputModule* module, const OutputJob& settings, ScanLineBlock* block, int n);

// A band of one job's lines in flight: its lines read in page order, then
// sampled, converted and screened into its block on a worker, from the
// soft-screening generator's state at its first line.
struct JobBand
{
    ProofJob* job = nullptr;
    LineBuffers* buffers = nullptr;
    ContoneBand contone; // 8-bit input
    OneBitBand oneBit;   // one-bit input
    ScanLineBlock block;
    Lcg16 random{0};
    int rows = 0; // the rows read
    bool screened = true, failed = false;
    std::size_t bytes() const;
};
// Reads up to lineCount lines of the band's job from firstLine and moves the
// job's soft-screening generator past the rows, as screening them would.
// With stopAfter the band is a piece of those lines: about stopAfter rows,
// at most bandCapacity's (with exact, stopAfter rows), after which a call
// for the rest goes on as one call for all of them would. The rows read, or
// -1.
int prepareJobBand(JobBand* band, int firstLine, int lineCount, SamplingState* state, int stopAfter = -1,
                   bool exact = false);
// Makes a band's lines and block for up to rows rows at once. 0 or -1.
int allocateJobBand(JobBand* band, int colours, int rows, std::size_t lineWords);
// The rows a band read with stopAfter may hold (lineCount at most).
int bandCapacity(const ProofJob& job, int stopAfter, int lineCount);
// The rows of a band piece of a page: as many as keep a band's lines
// within a fixed number of bytes, whatever the page's width (at least
// kMinBandRows, at most a block).
constexpr std::size_t kBandBytes = 256 * 1024;
constexpr int kMinBandRows = 16;
int bandRows(const ProofJob& job, const LineBuffers& buffers, int colours, std::size_t lineWords);
// Bands held at once, of capacity rows each: threads + 2 of whole blocks;
// smaller bands, more of them (up to 2 * threads + 4) for the workers'
// slack, never more rows than threads + 2 blocks.
int bandsInFlight(int threads, int capacity);

// Worker threads that screen bands, each in lines of its own.
class BandWorkers
{
public:
    explicit BandWorkers(int threads);
    ~BandWorkers();
    BandWorkers(const BandWorkers&) = delete;
    BandWorkers& operator=(const BandWorkers&) = delete;
    void submit(JobBand* band);
    // Waits until the band is screened; false when it failed.
    bool wait(JobBand* band);
    struct Shared; // the threads and their queue

private:
    Shared* shared_;
};

// The lines of a page from output line done until toProduce lines are done,
// in blocks of kScanLinesPerBlock lines, each in bands of bandRows rows: the
// render's thread reads each band's lines in page order, threads workers
// sample, convert and screen them, and a writer thread hands the screened
// bands to the module in that order while the next are read. The file is
// the single-threaded render's byte for byte. The lines produced, or -1.
int renderPageBands(ProofJob* job, OutputModule* module, const OutputJob& settings, LineBuffers* buffers,
                    SamplingState* state, int done, int toProduce, int threads, int blocks, std::size_t lineWords);

// Hands slots to a writer of their own in the order they are pushed: the
// render's thread goes on reading while the module writes.
class OrderedWriter
{
public:
    // write(slot, skip): hands the slot over (skip: a band before it
    // failed, only wait for it and give it up); false when it failed.
    explicit OrderedWriter(std::function<bool(int slot, bool skip)> write, int slots);
    // Slots still queued are given up: only a failed render leaves any.
    ~OrderedWriter();
    OrderedWriter(const OrderedWriter&) = delete;
    OrderedWriter& operator=(const OrderedWriter&) = delete;
    void push(int slot);
    // Waits until the slot is handed over; false once it or a slot before it
    // failed.
    bool wait(int slot);

private:
    struct Shared;
    Shared* shared_;
};

} // namespace dotsim
