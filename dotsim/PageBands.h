// The lines of a contone page rendered in bands on several threads, and the
// hand-over of a block of screened lines to the output module.
#pragma once

#include "dotsim/LineBuffers.h"
#include "dotsim/LineSampling.h"
#include "dotsim/OutputJob.h"
#include "dotsim/ProofJob.h"

#include <cstddef>

struct OutputModule;

namespace dotsim {

// Threads that screen the bands of a contone page: ZQ_TESSALIN_RENDER_THREADS,
// else the machine's cores; 1 renders on the render's thread alone.
int renderThreads();

// Hands the first n lines of the block to the module. n, or -1.
int handOverBlock(ProofJob* job, OutputModule* module, const OutputJob& settings, ScanLineBlock* block, int n);

// The lines of a contone page from output line done until toProduce lines
// are done, in bands of kScanLinesPerBlock lines: the render's thread reads
// each band's lines in page order, threads workers convert and screen them,
// and a writer thread hands the screened bands to the module in that order
// while the next are read. The file is the single-threaded render's byte
// for byte. The lines produced, or -1.
int renderContoneBands(ProofJob* job, OutputModule* module, const OutputJob& settings, LineBuffers* buffers,
                       SamplingState* state, int done, int toProduce, int threads, int blocks, std::size_t lineWords);

} // namespace dotsim
