// Input transfers of a job's separations (the image-acquisition library's
// producers over the separation files) and the job geometry of a page:
// sampling steps, output size, fitting on the printable area, centring.
#pragma once

#include "dotsim/ProofJob.h"

struct OutputJob;

namespace dotsim {

struct TransferSize
{
    int width = 0, height = 0;
    double resolutionX = 0, resolutionY = 0; // of the width and of the height
    int bitsPerSample = 0;
    int bitOrder = 0;
};

int openTransfer(const char* fileName, InputTransfer* transfer);
int openTransferPlane(const char* fileName, int plane, InputTransfer* transfer);
int releaseTransfer(InputTransfer* transfer);
// Size, resolutions and bits of the transfer's image. 0, or -1 when the
// transfer has no producer or its file gives no physical size (a unit of 0
// would make every resolution 0).
int transferSize(const InputTransfer& transfer, TransferSize* size);
int transferKind(const InputTransfer& transfer, int* lineByLine);
// 0 with the file's values, -1 with the defaults 0 and 255.
int dotValues(const InputTransfer& transfer, int* dot0, int* dot100);
int fileBitDepth(const char* fileName, int* bits);
int jobCaseOfFile(const char* fileName, const OutputJob& settings, int* jobCase);

int setUpPageGeometry(ProofJob* job, OutputJob* settings, bool skipFitting);
// The geometry of setUpPageGeometry without the screens.
int fitPageGeometry(ProofJob* job, OutputJob* settings, bool skipFitting);
int centreJob(ProofJob* job, const OutputJob& settings);
int fitJob(ProofJob* job, const OutputJob& settings);
int transferMapping(TransferMapping* mapping, int dot0, int dot100, int invert);

} // namespace dotsim
