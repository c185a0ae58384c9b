// Input transfers over the separation files and the geometry of a page:
// the files' size and resolution, the sampling steps to the output
// resolution, scaling to the printable area and centring on the proofer.
#include "dotsim/InputTransfers.h"

#include "dotsim/Feedback.h"
#include "dotsim/OutputJob.h"
#include "dotsim/OutputNames.h"

#include "ZQTypes/zq_eexception.h"
#include "ZQTypes/zq_tstring.h"
#include "ZQTypes/zq_turl.h"

#include "Imported/WideFileShared/WideFile.h"
#include "Imported/fdx/FileTypes.h"
#include "Imported/intake/Intake.h"
#include "Imported/printer_query_gdi/PrinterQuery.h"
#include "Imported/streambase/ImageProxy.h"
#include "Imported/tessalinticket/TessalinTicket.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <memory>
#include <string>
#include <strings.h>

namespace dotsim {

namespace {

// A step this close to 1 counts as 1 for the output size.
constexpr double kNearOne = 1.0 / (1 << 23);

// Five decimals remove the noise of the unit conversion, so a resolution of 299.9999997 becomes
// 300.
double round5(double x) { return std::floor(x * 100000.0 + 0.5) / 100000.0; }

// Factor of a file's unit that turns pixels per extent into dots per inch.
double unitFactor(int unit, bool* known)
{
    *known = true;
    // Unit 0 is known but gives 0, which transferSize refuses as no physical size. An unknown unit
    // gives 1 with known cleared, so the caller can report it and still calculate as for inches.
    switch (unit) {
    case 0: return 0.0;
    case 1: return 25.4;
    case 2:
    case 4: return 2.54;
    case 3: return 1.0;
    default: *known = false; return 1.0;
    }
}

// Valid UTF-8, plain ASCII included, passes unchanged; other names are converted from the local
// code page. When that fails the name is returned as it came and opening is still tried.
std::string utf8Name(const char* fileName)
{
    if (!fileName) {
        logf(FEEDBACK_ERROR, 0, "Input string is invalid\n");
        return std::string();
    }
    if (!*fileName || IsValidUTF8String(fileName))
        return fileName;
    // Characters of the code page take up to three bytes in UTF-8.
    std::string out(std::strlen(fileName) * 3 + 2, '\0');
    if (LocalEncodingToUTF8(fileName, out.data(), int(out.size())) != 0) {
        logf(FEEDBACK_ERROR, 0, "Could not do the convertion from local string '%s' to UTF8 string\n", fileName);
        logf(FEEDBACK_ERROR, 1, "Error while converting filename to local encoded name\n");
        return fileName;
    }
    // The buffer was sized for the longest result, so the unused tail after the terminator is cut
    // off.
    out.resize(std::strlen(out.c_str()));
    return out;
}

// What the renderer can place and screen: one or eight bits per sample
// (Job cases 0 to 3), ink values (a file of several samples that are not
// inks, RGB, is no separation) and a physical size in a known unit. Each
// refusal says why.
bool renderable(const SBS_TImageTicket& t, const std::string& name)
{
    if (t.bitsPerSample != 1 && t.bitsPerSample != 8) {
        logf(FEEDBACK_ERROR, 0, "The input file %s has %d bits per sample: only 1 or 8 can be rendered\n", name.c_str(),
             t.bitsPerSample);
        return false;
    }
    // A file with a single plane passes without ink information, since its one plane can be taken
    // as a separation.
    if (t.planes > 1 && !t.hasInkInfo) {
        logf(FEEDBACK_ERROR, 0, "The input file %s has %d samples per pixel that are no ink separations\n",
             name.c_str(), t.planes);
        return false;
    }
    // Before any line buffer is sized by the header's claim.
    if (!t.dataShortfall.empty()) {
        logf(FEEDBACK_ERROR, 0, "The input file %s of %d x %d pixels %s\n", name.c_str(), t.width, t.height,
             t.dataShortfall.c_str());
        return false;
    }
    if (t.unknownUnit != 0) {
        logf(FEEDBACK_ERROR, 0, "The input file %s has the unknown resolution unit %d: its size is unknown\n",
             name.c_str(), t.unknownUnit);
        return false;
    }
    return true;
}

// The objects stay in unique_ptrs until the last step, so the early returns and the caught
// exceptions free what was made so far. The transfer is emptied first and filled at the end: after
// a failure it holds nothing to release.
int open(const char* fileName, int plane, InputTransfer* transfer)
{
    if (!transfer)
        return -1;
    *transfer = InputTransfer{};
    // No file name is not an error: the result is 0 with an empty transfer. Callers therefore look
    // at producer as well, as fileBitDepth and fitPageGeometry do.
    if (!fileName)
        return 0;
    __ZQ_INITIALIZATION_FUNCTION_DOTSIM__();
    // These are static settings of the library, not of this one file, so each opening sets them
    // again.
    FDX_TCore::SetReadFromCache(true);
    FDX_TCore::SetWriteToCache(false);
    FDX_TMagic::UpdateDefaultSelection();
    const std::string name = utf8Name(fileName);
    auto proxy = std::make_unique<SBS_TImageProxy>();
    std::unique_ptr<ITK_TProducer> producer;
    std::unique_ptr<ITK_TPipe> pipe;
    try {
        const ZQ_TURL url = ZQ_TURL::LocalToURL(ZQ_TString(name.c_str()));
        if (FDX_TCore::FillImageProxy(*proxy, url.GetText().ToUTF8(), FDX_FILL_HEADER, FDX_IMAGE_TYPES_ALL) != 0) {
            std::fprintf(stderr, "%s: no image of a known type\n", name.c_str());
            return -1;
        }
        // The header is judged before a producer is made, so a refused file gets no further than
        // its ticket.
        if (!proxy->GetTicket(0) || !renderable(*proxy->GetTicket(0), name))
            return -1;
        producer.reset(ITK_TFactory::Create(*proxy));
        if (!producer || ITK_TProducerInit(producer.get(), ITK_TProducerFlags(ITK_TProducerFlags::LineByLine)) != 0)
            return -1;
        // Plane 0, which openTransfer passes, means no selection. A positive plane gets a pipe,
        // and its number is entered in the producer's dictionary before Open is called.
        if (plane > 0) {
            pipe.reset(ITK_TPipeFactory(proxy->GetTicket(0), 3, 1).Create());
            producer->Dictionary()["PlaneSelection"] = plane;
        }
        if (producer->Open() != 0) {
            std::fprintf(stderr, "%s: the image cannot be read line by line\n", name.c_str());
            return -1;
        }
    } catch (const ZQ_EException& e) {
        std::fprintf(stderr, "%s\n", e.GetMessage().ToUTF8());
        return -1;
    } catch (const std::exception& e) {
        std::fprintf(stderr, "%s\n", e.what());
        return -1;
    }
    // The buffers are part of the producer and last as long as it does. Their address is taken
    // first, because producer is null after release.
    transfer->buffers = &producer->Buffers();
    transfer->producer = producer.release();
    transfer->pipe = pipe.release();
    transfer->proxy = proxy.release();
    return 0;
}

} // namespace

int openTransfer(const char* fileName, InputTransfer* transfer) { return open(fileName, 0, transfer); }

int openTransferPlane(const char* fileName, int plane, InputTransfer* transfer)
{
    return open(fileName, plane, transfer);
}

// Deleting null does nothing and the transfer is emptied afterwards, so an empty transfer or a
// second call is fine. The buffers are not deleted here, as they belong to the producer.
int releaseTransfer(InputTransfer* transfer)
{
    if (!transfer)
        return 0;
    delete transfer->producer;
    delete transfer->pipe;
    delete transfer->proxy;
    *transfer = InputTransfer{};
    return 0;
}

int transferSize(const InputTransfer& transfer, TransferSize* size)
{
    if (!transfer.producer || !size)
        return -1;
    const ITK_TImageInfo& info = transfer.producer->ImageInfo();
    bool known = true;
    const double factor = unitFactor(info.unit, &known);
    if (!known)
        logf(FEEDBACK_ERROR, 0, "Unknown Global units \n\n");
    // Without a physical size every resolution would be 0 and each step
    // after it a division by zero: such a file cannot be placed.
    if (factor == 0.0 || info.extentX <= 0.0 || info.extentY <= 0.0) {
        logf(FEEDBACK_ERROR, 0, "The input file has no physical size (unit %d): its resolution is unknown\n",
             info.unit);
        return -1;
    }
    size->width = info.width;
    size->height = info.height;
    // For example, 2000 pixels over an extent of 20 in unit 2 give 2000 / 20 * 2.54 = 254 dots per
    // inch.
    size->resolutionX = round5(info.width / info.extentX * factor);
    size->resolutionY = round5(info.height / info.extentY * factor);
    // The first plane speaks for the whole file; without planes the depth is reported as 0.
    size->bitsPerSample = info.planes.empty() ? 0 : info.planes[0].BitsPerPlane();
    // The plane's own byte: 1 when the bits of each byte are reversed to
    // put the first pixel in bit 0, where sampled lines hold it.
    size->bitOrder = info.planes.empty() ? 0 : info.planes[0].bitOrder;
    return 0;
}

int transferKind(const InputTransfer& transfer, int* lineByLine)
{
    if (!transfer.producer) {
        logf(FEEDBACK_ERROR, 0, "Job-Pixel_Transfer is not initialized in function Get_Transfer_Type\n");
        return -1;
    }
    *lineByLine = transfer.producer->DataInfo().lineByLine ? 1 : 0;
    return 0;
}

// The defaults 0 and 255 are written before the first test, so a caller can ignore the result, as
// fitPageGeometry does, and still has a usable pair when the file has no ink information.
int dotValues(const InputTransfer& transfer, int* dot0, int* dot100)
{
    *dot0 = 0;
    *dot100 = 255;
    if (!transfer.producer) {
        logf(FEEDBACK_ERROR, 0, "job-Pixel_Transfer is not initialized in function Get_Transfer_Type\n");
        return -1;
    }
    const ITK_TImageInfo& info = transfer.producer->ImageInfo();
    if (info.planes.empty() || !info.planes[0].hasInkInfo)
        return -1;
    *dot0 = info.planes[0].inkInfo.Dot_0;
    *dot100 = info.planes[0].inkInfo.Dot_100;
    return 0;
}

int fileBitDepth(const char* fileName, int* bits)
{
    InputTransfer t;
    // A null name opens without error but leaves no producer, hence the second test.
    if (openTransfer(fileName, &t) != 0 || !t.producer) {
        releaseTransfer(&t);
        logf(FEEDBACK_ERROR, 0, "Error while initializing aqcuire structures \n");
        return -1;
    }
    TransferSize size;
    const int rc = transferSize(t, &size);
    // The size has been copied out, so the file is closed before the result is looked at and both
    // returns below are covered.
    releaseTransfer(&t);
    if (rc != 0) {
        logf(FEEDBACK_ERROR, 0, "Error while getting the size specification\n");
        return -1;
    }
    *bits = size.bitsPerSample;
    return 0;
}

int jobCaseOfFile(const char* fileName, const OutputJob& settings, int* jobCase)
{
    // The case is 2 for input that is not one-bit plus 1 for output that is not one-bit: an
    // eight-bit file on a one-bit output gives 2. fitPageGeometry uses the same rule, so the two
    // have to stay alike.
    int bits = 0;
    if (fileBitDepth(fileName, &bits) != 0)
        return -1;
    const bool oneBitOut = settings.bitsPerSample == 1;
    *jobCase = bits == 1 ? (oneBitOut ? 0 : 1) : (oneBitOut ? 2 : 3);
    return 0;
}

int transferMapping(TransferMapping* m, int d0, int d100, int invert)
{
    // Files that use the full range need no scale or offset: mode 0 when values rise with the ink,
    // mode 1 when they fall, and invert swaps the two. So 255 for no ink and 0 for full ink with
    // invert gives mode 0. A top value of 254 counts as full range too.
    if (d0 == 0 && (d100 == 255 || d100 == 254)) {
        m->mode = invert ? 1 : 0;
    } else if (d100 == 0 && (d0 == 255 || d0 == 254)) {
        m->mode = invert ? 0 : 1;
    } else if (d0 == d100) {
        // Equal values would make the divisors below zero. The mapping is left untouched, and
        // fitPageGeometry resets it to its defaults.
        return -1;
    } else {
        m->mode = 2;
        if (!invert) {
            m->scale = 255 / (d100 - d0);
            m->offset = -255 * d0 / (d100 - d0);
        } else {
            // Inverting exchanges the roles of the two dot values.
            m->scale = 255 / (d0 - d100);
            m->offset = -255 * d100 / (d0 - d100);
        }
    }
    return 0;
}

int centreJob(ProofJob* job, const OutputJob& s)
{
    // Factor from the paper's unit to inches: millimetres for 0, centimetres for 1, inches for
    // other values.
    const double u = s.paperUnit == 0 ? 1 / 25.4 : s.paperUnit == 1 ? 1 / 2.54 : 1.0;
    const double r = s.resolution;
    const long paperWidth = long(std::floor(s.paperWidth * u * r));
    const long paperHeight = long(std::floor(s.paperHeight * u * r));
    // Half of the free width goes to the left: paper of 10 inches at 300 dots per inch has 3000
    // pixels, so a job of 2400 starts at 300. A paper width of 0 leaves the job at the edge.
    long left = paperWidth > 0 ? long(std::floor((paperWidth - job->outputImageWidth) / 2.0)) : 0;
    // Centring in height needs a sheet of known height. On a roll the job starts at 0.
    long top =
        s.paperSupply == 1 && s.paperHeight > 0 ? long(std::floor((paperHeight - job->outputImageHeight) / 2.0)) : 0;
    // A negative offset means the job is larger than the paper. It is moved to the edge with a
    // warning and not refused.
    if (top < 0) {
        logf(FEEDBACK_WARNING, 0, " WARNING : job is too high to fit on proofer\n");
        logf(FEEDBACK_WARNING, 0, "           job height will be clipped\n");
        top = 0;
    }
    if (left < 0) {
        logf(FEEDBACK_WARNING, 0, " WARNING : job is too wide to fit on proofer\n");
        logf(FEEDBACK_WARNING, 0, "           job width will be clipped\n");
        left = 0;
    }
    job->leftOffset = int(left);
    job->topOffset = int(top);
    return 0;
}

int fitJob(ProofJob* job, const OutputJob& s)
{
    // Scales are percentages. These values stand when the function returns before a factor is set.
    job->scale1 = job->scale2 = 100.0;
    double areaHeight = 0, areaWidth = 0;
    const int type = s.outputKind;
    if (type == 2 || type == 3 || type == 12 || type == 10 || type == 11) {
        // A paper called job has no size of its own to fit to, so the scale stays at 100.
        if (s.paperName && strcasecmp(s.paperName, "job") == 0)
            return 0;
        // Areas are compared in millimetres, so the branches convert their sizes to that.
        const double mm = s.paperUnit == 0 ? 1.0 : s.paperUnit == 1 ? 10.0 : 25.4;
        areaHeight = s.paperHeight * mm;
        areaWidth = s.paperWidth * mm;
    } else if (type == 4 || type == 5) {
        double w = 0, h = 0;
        if (paperImageableSize(s.ppdFile, s.paperName ? s.paperName : "", &w, &h) != 0) {
            logf(FEEDBACK_ERROR, 0, "Cannot get the imageable area for the PPD %s \nwith papersize %s\n", s.ppdFile,
                 s.paperName ? s.paperName : "");
            logf(FEEDBACK_ERROR, 0, "    Job will not be scaled to fit on output paper\n");
            return -1;
        }
        // The PPD gives points.
        areaWidth = w * 25.4 / 72.0;
        areaHeight = h * 25.4 / 72.0;
    } else if (type == 8 || type == 1) {
        // Type 8 is queried by paper supply with an empty paper name, type 1 by paper name with
        // supply 0.
        const char* paper = type == 8 ? "" : (s.paperName ? s.paperName : "");
        if (PRINTERINFOGDI_Get_Imageable_Area(s.deviceName, paper, type == 8 ? s.paperSupply : 0, &areaWidth,
                                              &areaHeight)
            != 0) {
            logf(FEEDBACK_ERROR, 0, "Error : cannot get the imageable area for printer %s \n with papersize %s\n",
                 s.deviceName, paper);
            logf(FEEDBACK_ERROR, 0, "    Job will not be scaled to fit on output paper\n");
            return -1;
        }
    }
    const double r = s.resolution;
    const double w = job->outputImageWidth * 25.4 / r, h = job->outputImageHeight * 25.4 / r;
    // The area is taken 1 mm smaller and the job 1 mm larger, which leaves a little room: a job of
    // 199 mm on an area of 201 mm gives 200 / 200 = 1.
    const double fw = (areaWidth - 1) / (w + 1), fh = (areaHeight - 1) / (h + 1);
    const bool sheetFed = s.paperSupply == 1;
    double factor = 1.0;
    bool byWidth = true;
    if (sheetFed) {
        // On sheets a job with room both ways keeps its size, so the factor below is at most 1:
        // sheets reduce and do not enlarge.
        if (fw > 1 && fh > 1)
            return 0;
        byWidth = fw <= fh;
        factor = std::min(fw, fh);
    } else {
        // On a roll the width decides, and a narrow job is enlarged: fw = 2 gives a scale of 200.
        // An area height of 0 means no limit; otherwise the height takes over where it is the
        // tighter one.
        factor = fw;
        if (areaHeight > 0 && fw > fh) {
            factor = fh;
            byWidth = false;
        }
    }
    job->scale1 = job->scale2 = 100.0 * factor;
    const double area = byWidth ? areaWidth : areaHeight, side = byWidth ? w : h;
    if (sheetFed && byWidth)
        logf(FEEDBACK_INFO, 1, "Sheet Fed: Imageable_Area_Width: %.2f \n Job width: %.2f Scale factor: %.2f\n", area,
             side, job->scale1);
    else if (sheetFed)
        logf(FEEDBACK_INFO, 1, "Sheet Fed: Imageable_Area_Height: %.2f \n Job height: %.2f Scale factor: %.2f\n", area,
             side, job->scale1);
    else if (byWidth)
        logf(FEEDBACK_INFO, 1, "Roll Fed: Imageable_Area_Width: %.2f \n Job width: %.2f Scale factor: %.2f\n", area,
             side, job->scale1);
    else
        logf(FEEDBACK_INFO, 1, "Roll Fed: Imageable_Area_Height: %.2f \n Job height: %.2f Scale factor: %.2f\n", area,
             side, job->scale1);
    return 0;
}

namespace {

// Steps and output size from the resolutions and scales. The line step
// follows the resolution of the height, the pixel step that of the width.
void computeSteps(ProofJob* job, double r, bool snap)
{
    // A step is the number of input lines or pixels per output one. Input of 600 dots per inch on
    // an output of 300 gives 2 at 100 percent and 4 at 50 percent.
    job->step1 = job->resolutionY / r * 100.0 / job->scale1;
    job->step2 = job->resolutionX / r * 100.0 / job->scale2;
    if (!snap)
        return;
    // The near-1 rule affects the output size alone, so noise in a step cannot change the size by
    // a pixel; step1 and step2 keep their calculated values.
    const double s1 = std::fabs(job->step1 - 1.0) < kNearOne ? 1.0 : job->step1;
    const double s2 = std::fabs(job->step2 - 1.0) < kNearOne ? 1.0 : job->step2;
    job->outputImageHeight = int(std::floor(job->inputHeight / s1 + 0.5));
    job->outputImageWidth = int(std::floor(job->inputWidth / s2 + 0.5));
}

} // namespace

int setUpPageGeometry(ProofJob* job, OutputJob* settings, bool skipFitting)
{
    // The geometry comes first, so the screens are set up for a job whose sizes and steps are
    // final.
    if (fitPageGeometry(job, settings, skipFitting) != 0)
        return -1;
    if (setUpScreens(job, settings) != 0) {
        logf(FEEDBACK_ERROR, 0, "Error occured when loading the screens of the job \n");
        return -1;
    }
    return 0;
}

int fitPageGeometry(ProofJob* job, OutputJob* settings, bool skipFitting)
{
    // Size, resolution and dot values come from the first separation with an open file; empty
    // transfers before it are skipped.
    const InputTransfer* first = nullptr;
    for (const InputTransfer& t : job->transfers)
        if (t.producer) {
            first = &t;
            break;
        }
    if (!first) {
        logf(FEEDBACK_ERROR, 0, "Job has no valid transfer\n");
        return -1;
    }
    int lineByLine = 0;
    if (transferKind(*first, &lineByLine) != 0) {
        logf(FEEDBACK_ERROR, 0, "Error occured while getting the transfer type\n");
        return -1;
    }
    TransferSize size;
    if (transferSize(*first, &size) != 0) {
        logf(FEEDBACK_ERROR, 0, "Error occured while getting the separation dimensions\n");
        return -1;
    }
    if (!lineByLine) {
        logf(FEEDBACK_ERROR, 0, "The files can not read line by line\n");
        logf(FEEDBACK_ERROR, 0, "        this type of transfer is not supported by the software. \n");
        return -1;
    }
    // The negated comparison refuses NaN as well as 0 and negative values. The resolution is a
    // divisor in the steps below.
    if (!(settings->resolution > 0)) {
        logf(FEEDBACK_ERROR, 0, "The output resolution (%g) is not usable\n", settings->resolution);
        return -1;
    }
    job->bitOrder = size.bitOrder;
    job->bitsPerSample = size.bitsPerSample;
    job->inputWidth = size.width;
    job->inputHeight = size.height;
    job->resolutionX = size.resolutionX;
    job->resolutionY = size.resolutionY;
    job->leftOffset = job->topOffset = 0;
    const bool oneBitOut = settings->bitsPerSample == 1;
    job->jobCase = job->bitsPerSample == 1 ? (oneBitOut ? 0 : 1) : (oneBitOut ? 2 : 3);

    const double r = settings->resolution;
    // This pass uses the scales the job came with and yields the output size that fitJob measures.
    // fitJob replaces the scales, so steps and size are then worked out again.
    computeSteps(job, r, true);
    if (job->scaleToFit && !skipFitting) {
        if (fitJob(job, *settings) != 0)
            return -1;
        computeSteps(job, r, true);
    }
    computeSteps(job, r, false);
    // A step out of all proportion (a tiny scale, an absurd resolution)
    // would make the line loop spin: such a job is refused.
    for (double step : {job->step1, job->step2})
        if (!std::isfinite(step) || step <= 1e-4 || step > 1e4) {
            logf(FEEDBACK_ERROR, 0, "The job's scaling (step %g) cannot be rendered\n", step);
            return -1;
        }
    if ((job->step1 < 1 || job->step2 < 1) && job->bitsPerSample == 1) {
        // Both steps go to 1 even when just one of them was below it.
        job->step1 = job->step2 = 1.0;
        // The output then has the input's size: nothing is scaled.
        job->outputImageHeight = job->inputHeight;
        job->outputImageWidth = job->inputWidth;
        logf(FEEDBACK_WARNING, 0, "Upscaling screened data is not possible, copying the data without scaling");
    }
    // The ratios are taken after the reset above, so they agree with the steps in use.
    job->verticalRatio = job->step1;
    job->horizontalRatio = job->step2;
    // The output size is final here, which centring relies on. Duplex pages and the output kinds 4
    // and 5 keep the zero offsets set earlier.
    if (settings->centerPage && !settings->duplex && settings->outputKind != 4 && settings->outputKind != 5)
        centreJob(job, *settings);
    // The larger step is rounded up to whole lines or pixels, with a tolerance of a millionth: 2.5
    // gives 3, while 2.0000000001 stays at 2.
    job->window = std::max(1, int(std::floor(std::max(job->step1, job->step2) + 0.999999)));
    if (job->step1 == 1.0)
        job->algorithm = TESSALIN_ALGORITHM_FAST;
    int d0 = 0, d100 = 255;
    dotValues(*first, &d0, &d100);
    if (job->bitsPerSample == 1) {
        // A set bit of a min-is-black line is no ink.
        job->invert = d0 > d100 ? 1 : 0;
    } else {
        // For eight-bit data the job's invert is an input and is worked into the mapping; the
        // one-bit branch above sets it from the file instead.
        if (transferMapping(&job->mapping, d0, d100, job->invert) != 0) {
            logf(FEEDBACK_WARNING, 0, "The input gives one value (%d) for no ink and full ink: copied as it is\n", d0);
            job->mapping = TransferMapping{};
        }
    }
    return 0;
}

} // namespace dotsim
