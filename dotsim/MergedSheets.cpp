// Where a job's lines land: page fitting on the proofer's paper, the merged
// sheet of a merge ticket with its jobs at their positions, and one merged
// sheet per ink for separated merge output.
#include "dotsim/Feedback.h"
#include "dotsim/JobRun.h"
#include "dotsim/OutputDelivery.h"
#include "dotsim/OutputModule.h"
#include "dotsim/OutputSetup.h"
#include "dotsim/PageBands.h"
#include "dotsim/RenderSequence.h"
#include "dotsim/ScreenDownload.h"

#include "dotsim/BitLineSampling.h"

#include "Imported/CommonDefsShared/LogicalNames.h"
#include "Imported/HueCoreShared/ColourStrategies.h"
#include "Imported/anydict/AnyDict.h"
#include "Imported/tessalinticket/TessalinTicket.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <deque>
#include <memory>
#include <string>
#include <strings.h>
#include <unistd.h>
#include <vector>

namespace dotsim {

namespace {

// The proof server turns a job that does not fit but fits turned.
bool minimalMedia(const OutputJob& s)
{
    // The comparison ignores case, and it decides which branch fitPage takes for a page too large
    // for the paper: rotates true may keep the full size, rotates false cuts it.
    return s.outputKind == 12 && strcasecmp(s.vynRotationMode, "minimal media consumption") == 0;
}

// Adding a half before the truncating cast rounds to the nearest pixel for values from 0 up:
// 2480.31 gives 2480 and 3507.87 gives 3508.
long roundPixels(double v) { return long(v + 0.5); }

// Distinct inks of a merge ticket's jobs are bounded: each one is a sheet.
constexpr size_t kMaxMergeInks = 1186;

} // namespace

// Sets outputWidth and outputLineCount from the image size, its offsets and the paper. Too large a
// page is no error: it is reported as a warning, the size is settled here, and the result is 0 in
// each case.
int fitPage(ProofJob* job, OutputJob s)
{
    // Factor from paper units to inches: unit 0 is taken as millimetres, 1 as centimetres,
    // anything else as inches. A width of 210 mm at resolution 300 gives 210 / 25.4 * 300 =
    // 2480.3, so pw is 2480.
    const double unit = s.paperUnit == 0 ? 1 / 25.4 : s.paperUnit == 1 ? 1 / 2.54 : 1.0;
    const double r = s.resolution;
    long pw = roundPixels(r * s.paperWidth * unit), ph = roundPixels(r * s.paperHeight * unit);
    // For this kind the margins, in millimetres, come off the paper before the rounding, so the
    // size is rounded once. 610 mm with 5 mm on each side at resolution 300 leaves 600 mm, or 7087
    // pixels.
    if (s.outputKind == 12) {
        pw = roundPixels(r * s.paperWidth * unit - (s.vynMarginLeft + s.vynMarginRight) * r / 25.4);
        ph = roundPixels(r * s.paperHeight * unit - (s.vynMarginTop + s.vynMarginBottom) * r / 25.4);
    }
    // These two kinds are not cut to the paper size below: on an overflow they get the plain image
    // size, without the offset, and they take no part in the centring of the height.
    const bool postscript = s.outputKind == 4 || s.outputKind == 5;
    const bool rotates = minimalMedia(s);
    const long jw = long(job->leftOffset) + job->outputImageWidth;
    const long jh = long(job->topOffset) + job->outputImageHeight;
    // Overhang in whole millimetres, used in the messages alone. The cast drops the fraction and 1
    // is added, so 100 pixels too many at resolution 300 (8.47 mm) are reported as 9, and a small
    // overhang is not reported as 0.
    const int excessW = int((jw - pw) * 25.4 / r) + 1, excessH = int((jh - ph) * 25.4 / r) + 1;
    // A paper width of 0 means no limit. One pixel too many is let through as rounding: with pw at
    // 2480 a job of 2481 keeps its width and one of 2482 counts as too wide.
    if (pw != 0 && pw + 1 < jw) {
        if (!rotates) {
            logf(FEEDBACK_WARNING, 0, "Job width is bigger than paper width by %d mm, hence job is clipped \n",
                 excessW);
            // Other kinds end at the paper edge. The offset is part of jw, so it uses up paper
            // width before the image does.
            job->outputWidth = postscript ? job->outputImageWidth : int(pw);
        } else if (pw + 1 < jh || (ph != 0 && ph + 1 < jw)) {
            logf(FEEDBACK_WARNING, 0,
                 "Job width is bigger than paper width by %d mm, and rotated job does not fit on paper either, hence "
                 "job is clipped \n",
                 excessW);
            // Turned, the job's height would lie along the paper's width and its width along the
            // paper's height. One of the two does not fit here, so turning does not help and the
            // width is cut.
            job->outputWidth = int(pw);
        } else {
            // The job fits when turned, so it keeps its full width although that is more than pw.
            // Cutting it here would lose image that the turned page has room for.
            job->outputWidth = int(jw);
        }
    } else {
        job->outputWidth = int(jw);
    }
    // Centring adds the top offset a second time below the image: 3000 image lines with an offset
    // of 100 give 3200 lines instead of the 3100 in jh. Without a top offset there is nothing to
    // balance.
    const bool centred = s.centerPage && job->topOffset > 0;
    const int centredLines = job->outputImageHeight + 2 * job->topOffset;
    // The height goes through the same cases as the width, with paper height 0 as no limit and the
    // same one-pixel tolerance. Width and height are judged apart, so a job may be cut in one
    // direction and whole in the other.
    if (ph != 0 && ph + 1 < jh) {
        if (!rotates) {
            logf(FEEDBACK_WARNING, 0, "Job height is bigger than paper height by %d mm, hence job is clipped \n",
                 excessH);
            job->outputLineCount = postscript ? job->outputImageHeight : int(ph);
        } else if (ph + 1 < jw || (pw != 0 && pw + 1 < jh)) {
            logf(FEEDBACK_WARNING, 0,
                 "Job height is bigger than paper height by %d mm, and rotated job does not fit on paper either, "
                 "hence job is clipped \n",
                 excessH);
            job->outputLineCount = int(ph);
        } else {
            // The turned job fits, so all its lines stay, with the blank lines below the image
            // when it is centred.
            job->outputLineCount = centred ? centredLines : int(jh);
        }
    } else {
        job->outputLineCount = postscript || !centred ? int(jh) : centredLines;
    }
    return 0;
}

namespace {

// One job of a merged sheet.
struct MergeJobState
{
    // Borrowed from the merge ticket and not released by the destructor, so the merge ticket has
    // to outlive this state.
    const TessalinTicket* ticket = nullptr;
    ProofJob job;
    // Position of the job's left edge and first line on the sheet, in sheet pixels and lines. The
    // left edge may lie off the sheet: copyJobLine leaves out what falls outside.
    int x = 0, y = 0;
    LineBuffers buffers;
    // Records which allocation made the buffers, because the destructor must free them with the
    // matching call. It is therefore set before the buffers are allocated, so that a failed
    // allocation also ends in the right one.
    bool doubleBuffers = false; // with the intermediate set
    ScanLineBlock block;
    SamplingState state;
    // Both the next job line to sample and, added to y, the sheet line where the job goes on. It
    // has to grow by the lines counted on the sheet, or the following blocks land in the wrong
    // place.
    int done = 0;     // job lines produced so far
    int inBlock = 0;  // job lines of the current sheet block
    int firstRow = 0; // sheet line of the block's first job line
    ~MergeJobState()
    {
        // Runs for states that were set up only in part as well: a job whose settings cannot be
        // read is destroyed before its buffers and block are allocated.
        freeScanLineBlock(&block);
        doubleBuffers ? freeLineBuffersDouble(&buffers) : freeLineBuffers(&buffers);
        releaseProofJob(&job);
    }
};

// A merged render: its output session and the jobs on the sheet.
struct MergedRender : OutputSession
{
    // Held by pointer so that a state keeps its address while the vector grows; the bands of
    // renderBands point to the job and the buffers inside it. The order is that of the ticket, and
    // readPage takes the index as the job's number.
    std::vector<std::unique_ptr<MergeJobState>> jobs;
    // The jobs are released while the session's settings and module, which belong to the base
    // class, still exist.
    ~MergedRender() { jobs.clear(); }
};

// The job lines of one sheet block: at most want lines from the job's
// current line. The number produced; on a cancel the job's lines of the
// block count as done (left blank), never more than the block holds.
int processMergedBlock(MergeJobState& j, int want)
{
    ProofJob& job = j.job;
    // Nothing is sampled after a cancel. The block was cleared after its last use, so the returned
    // lines are placed on the sheet blank, and the sheet still gets its full number of lines.
    if (TESSALINFEEDBACK_CancelClicked()) {
        TESSALINFEEDBACK_Set_ProgressCaption(const_cast<char*>("Cancelling Job...."));
        return std::max(0, std::min(want, job.outputLineCount - j.done));
    }
    // The block's line count is lowered for the call so that sampling stops at want lines, for
    // instance when the job starts in the middle of a sheet block. It is put back before the error
    // check, so a failure does not leave the block shortened.
    const int saved = j.block.lineCount;
    j.block.lineCount = std::min(want, saved);
    // Job cases from 2 up are contone, those below are one-bit. Both samplers take the job line to
    // start from and go on from the state the previous block left behind.
    const int n = job.jobCase >= 2 ? contoneBlock(&job, &j.block, j.done, &j.buffers, &j.state)
                                   : oneBitBlock(&job, &j.block, j.done, &j.buffers, &j.state);
    j.block.lineCount = saved;
    if (n < 0)
        return -1;
    // Rows beyond the job's last line are dropped: with 1000 output lines, 990 of them done and 25
    // rows filled, 10 are counted.
    return std::min(n, job.outputLineCount - j.done);
}

// A job's screened lines on the sheet: count block lines from sheet line
// firstRow, the job's left edge at x.
struct PlacedLines
{
    // Not owned. The block must keep its contents until writeSheetLines has copied them, so
    // clearing it has to wait for that. A default PlacedLines has a count of 0 and stands for a
    // job with nothing on these lines.
    const ScanLineBlock* block = nullptr;
    int x = 0, firstRow = 0, count = 0;
    // In pixels for both depths; copyJobLine turns it into bytes for one-bit lines.
    long width = 0;
};

// Overwrites the sheet's pixels and does not blend them, so the blank parts of a job's line also
// replace what an earlier job put there. The const_cast is there to call at(); the block is only
// read.
void copyJobLine(const PlacedLines& j, int row, int colour, unsigned char* dst, int sheetWidth, int bits)
{
    const unsigned char* src = const_cast<ScanLineBlock*>(j.block)->at(row, colour)->data;
    const long width = j.width;
    // One-bit lines are not shifted within a byte, so a job can land up to 7 pixels away from its
    // x. An x of 10 gives byte 2, which is pixel 16; an x of -10 gives byte -2, so the first two
    // bytes of the line are left out.
    if (bits == 1) {
        // Whole bytes: position and length rounded up.
        const long pos = j.x >= 0 ? (long(j.x) + 7) / 8 : -((-long(j.x) + 7) / 8);
        const long len = (width + 7) / 8, sheetBytes = (long(sheetWidth) + 7) / 8;
        for (long b = 0; b < len; ++b) {
            // Each byte is tested against both sheet edges, so a job that hangs over the left or
            // right side is cut there and does not write outside the module's line.
            const long at = pos + b;
            if (at >= 0 && at < sheetBytes)
                dst[at] = src[b];
        }
        return;
    }
    // Contone lines hold one byte per pixel and land exactly: with x at -3 the first three pixels
    // are left out and the fourth becomes sheet pixel 0.
    for (long x = 0; x < width; ++x) {
        const long at = j.x + x;
        if (at >= 0 && at < sheetWidth)
            dst[at] = src[x];
    }
}

// The sheet's lines top to end with the jobs' lines at their places. 0 or
// -1.
int writeSheetLines(OutputModule& module, int top, int end, const std::vector<PlacedLines>& jobs, int colourCount,
                    int sheetWidth, int bits)
{
    // Rounded up to whole bytes for one-bit sheets in the same way as the limit in copyJobLine, so
    // the part that is cleared is also the part that may be written. A width of 1001 pixels takes
    // 126 bytes.
    const size_t lineBytes = bits == 1 ? (size_t(sheetWidth) + 7) / 8 : size_t(sheetWidth);
    // Time spent in the module is added up separately from the processing time. A failed line
    // returns before the sum is updated.
    const double start = nowSeconds();
    for (int line = top; line < end; ++line) {
        ScanLine* lines = nullptr;
        // The module lends one line per colour, which is filled in place and given back with
        // qrnout_putscan. A null pointer is treated like an error code, since the lines are
        // written to right away.
        if (module.qrnout_newscan(&lines) != 0 || !lines) {
            logf(FEEDBACK_ERROR, 0,
                 "Error in Output module while preparing buffers for data (qrnout_newscan, line %d)\n", line);
            return -1;
        }
        bool covered = false;
        for (int c = 0; c < colourCount; ++c) {
            // Jobs need not cover the whole width, or any of it, so the line is cleared before
            // they are copied in; otherwise the gaps between them would show whatever the buffer
            // held.
            std::memset(lines[c].data, 0, lineBytes);
            for (const PlacedLines& j : jobs) {
                if (line < j.firstRow || line >= j.firstRow + j.count)
                    continue;
                // Jobs are copied in the order of the list, so where two overlap the later one
                // wins, the same way in each colour.
                copyJobLine(j, line - j.firstRow, c, lines[c].data, sheetWidth, bits);
                covered = true;
            }
        }
        // Set for all colours as soon as one job reaches the line, even if its pixels there are
        // blank. Lines that no job reaches are marked as not inked but are still handed over,
        // because the module gets one call per sheet line.
        for (int c = 0; c < colourCount; ++c)
            lines[c].inked = covered ? 1 : 0;
        if (module.qrnout_putscan(lines) != 0) {
            logf(FEEDBACK_ERROR, 0,
                 "Error in Output module while transferring data to device/file (qrnout putscan, line %d)\n", line);
            return -1;
        }
    }
    addWritingSeconds(nowSeconds() - start);
    return 0;
}

} // namespace

namespace {

// The stages of a merge ticket's sheet: its jobs at their positions, one
// page.
class MergedSheetPath final : public RenderPath
{
public:
    // The preprocessing time starts here, with the path, and not at the first stage. The merge
    // ticket is borrowed and has to outlive the path.
    explicit MergedSheetPath(const TessalinMergeTicket* merge) : merge_(merge)
    {
        preprocessing_ = nowSeconds();
        resetWritingSeconds();
    }

    // Comes before the colour check and the reading of the jobs, which both use config_, and fills
    // part of the session's settings as well.
    StageResult readConfiguration() override
    {
        if (TESSALINTICKET_Get_Merge_Config_Option(merge_, configName_, sizeof configName_, outputName_,
                                                   sizeof outputName_)
            != 0) {
            logf(FEEDBACK_ERROR, 0, "Error while gettting Merge config options (error: %d)\n", -1);
            return StageResult::Fail;
        }
        if (readConfigurationOutput(configName_, &r_.settings, &config_, nullptr) != 0)
            return StageResult::Fail;
        return StageResult::Next;
    }
    // Collects the first page's colours and the check data of each job in two lists with the same
    // index, then checks them together against the output colours. A job that is missing or cannot
    // be read fails the whole sheet.
    StageResult checkColours() override
    {
        const int count = TESSALINTICKET_Get_Nr_Jobs_in_MergeTicket(merge_);
        std::vector<ColourCheckJob> checks;
        std::vector<std::vector<PageColour>> colours;
        for (int i = 0; i < count; ++i) {
            const TessalinTicket* t = TESSALINTICKET_Get_Job(merge_, i);
            colours.emplace_back();
            if (!t || readPageColours(t, 0, &colours.back()) != 0)
                return StageResult::Fail;
            checks.push_back(colourCheckJob(t, config_));
        }
        // The output colours are set first because the check reads them from the same settings. If
        // setting them fails, the check does not run.
        if (setOutputColours(&r_.settings, config_.inks) != 0
            || checkOutputColourSpaces(checks, &r_.settings, colours) != 0)
            return StageResult::Fail;
        return StageResult::Next;
    }
    StageResult openModule() override
    {
        // The factory is made before the module is set up, which takes it as an argument, and is
        // kept in the session along with the module.
        r_.factory = createDictFactory();
        if (!r_.factory)
            return StageResult::Fail;
        if (setUpMergeOutput(merge_, &r_.settings, &r_.module, &r_.jobSettings, r_.factory, nullptr) != 0) {
            logf(FEEDBACK_ERROR, 0, "Error while initializing output module\n");
            setLastError("Error while reading settings from config file - initializing output module");
            logf(FEEDBACK_ERROR, 0, "%s\n",
                 "Error while reading settings from config file - initializing output module");
            return StageResult::Fail;
        }
        // Set only once the module has been set up, so after an error above the session does not
        // count as having an open module.
        r_.moduleOpen = true;
        return StageResult::Next;
    }
    StageResult readJobs() override
    {
        const int count = TESSALINTICKET_Get_Nr_Jobs_in_MergeTicket(merge_);
        for (int i = 0; i < count; ++i) {
            // The state joins the session only after its settings were read; on an error the
            // pointer releases it on return.
            auto j = std::make_unique<MergeJobState>();
            j->ticket = TESSALINTICKET_Get_Job(merge_, i);
            initProofJob(&j->job);
            if (readGeneralJobSettings(j->ticket, &j->job, &r_.settings) != 0) {
                logf(FEEDBACK_ERROR, 0, "Error while getting general job settings\n");
                setLastError("Error while getting general job settings");
                return StageResult::Fail;
            }
            // Follows the general settings because it works on the job and session settings they
            // fill in. Its result decides in readPage which kind of line buffers the job gets.
            mergedIntermediateStage(&j->job, config_, r_.settings);
            logf(FEEDBACK_INFO, 1, "Number of pages %d\n", j->job.pageCount);
            r_.jobs.push_back(std::move(j));
        }
        return StageResult::Next;
    }
    // However many jobs the ticket has, they share one output page; readPage takes page 0 of each.
    int pageCount() const override { return 1; }
    // Each job's first page, placed on the sheet, with its buffers: job by
    // job, so a job's buffers follow its settings.
    StageResult readPage(int) override
    {
        // The same colour count is used for the buffers and blocks of each job, so writeSheetLines
        // can ask any job's block for any colour of the sheet.
        const int colourCount = r_.settings.colourCount;
        for (auto& jp : r_.jobs) {
            MergeJobState& j = *jp;
            // The sheet places the job: no fitting on the paper (fitted to
            // the whole paper, each job would cover the others), no centring,
            // and the job's lines are its image.
            j.job.scaleToFit = 0;
            // The setting belongs to the sheet and is shared by its jobs, so it is switched off
            // for this call only. It is put back before the result is looked at, which keeps it
            // intact on a failure too.
            const unsigned char centre = r_.settings.centerPage;
            r_.settings.centerPage = 0;
            const int rc = readPageSettings(j.ticket, &j.job, &r_.settings, 0);
            r_.settings.centerPage = centre;
            if (rc != 0) {
                logf(FEEDBACK_ERROR, 0, "Error while getting page settings \n");
                return StageResult::Fail;
            }
            logf(FEEDBACK_INFO, 1, "Number of proof (output) colors %d\n", r_.settings.colourCount);
            // The distance from the start of the vector is the job's number in the ticket, as
            // readJobs added the jobs in that order.
            TESSALINTICKET_Get_Pos_Of_Job_On_Sheet(merge_, int(&jp - &r_.jobs[0]), &j.x, &j.y);
            // Done after readPageSettings so that these values stand: x and y alone place the job,
            // and its size is that of its image. An offset left here would move the job a second
            // time.
            j.job.leftOffset = j.job.topOffset = 0;
            j.job.outputWidth = j.job.outputImageWidth;
            j.job.outputLineCount = j.job.outputImageHeight;
            if (j.job.bitsPerSample == 1) {
                fillSamplingTables(0, 1);
                fillJitterTable(j.job.verticalRatio);
            }
            const LineBufferShape shape = bufferShape(j.job);
            // Modes 0 and 10 stand for no intermediate conversion; any other mode needs the extra
            // set of lines between the two conversions.
            j.doubleBuffers = j.job.intermediate.cc.mode != 10 && j.job.intermediate.cc.mode != 0;
            const int b = j.doubleBuffers ? allocateLineBuffersDouble(&j.buffers, shape, colourCount)
                                          : allocateLineBuffers(&j.buffers, shape, colourCount);
            if (b != 0) {
                logf(FEEDBACK_ERROR, 0, "Error while allocating buffers - job is possibly too big \n");
                setLastError("Error while allocating buffer for unsampled data");
                return StageResult::Fail;
            }
            // Bands on several threads have blocks of their own.
            if (renderThreads() == 1
                && allocateScanLineBlock(&j.block, colourCount, kScanLinesPerBlock,
                                         scanLineWords(r_.settings, j.job.jobCase, j.job.outputImageWidth))
                       != 0) {
                setLastError("Error while allocating buffer for scanlines");
                logf(FEEDBACK_ERROR, 0, "Error while allocating buffer for scanlines \n\n");
                return StageResult::Fail;
            }
            clearScanLineBlock(&j.block);
            // Sampling starts afresh for each job, since the state carries fractions of lines from
            // one block to the next.
            resetLineState(&j.state);
        }
        return StageResult::Next;
    }
    StageResult allocatePage(int) override { return StageResult::Next; } // with each job's settings
    StageResult startPage(int) override
    {
        width_ = TESSALINTICKET_Get_Horizontal_Sheet_Size(merge_);
        height_ = TESSALINTICKET_Get_Vertical_Sheet_Size(merge_);
        // Rounded up and at least 1: a height of 3508 gives 3632 / 125 = 29. The number serves the
        // log and the progress display; the render loops are bounded by the height itself.
        blocks_ = std::max(1, (height_ + 124) / 125);
        logf(FEEDBACK_INFO, 1, "Total number of blocks %d\n", blocks_);
        // The page is started with its height before its width. The separations follow it, and
        // both must succeed before any line is handed over.
        if (int s = startOutputPage(&r_.module, height_, width_, 1); s != 0) {
            setLastError("Error in Output module while initializing device/file (qrnout startpage : %d)", s);
            return StageResult::Fail;
        }
        logf(FEEDBACK_NEWPAGE, 0, "%s", "");
        CStringKeyDict sepinfo = separationsDictionary(r_.settings);
        if (int s = startOutputSeparations(&r_.module, &sepinfo); s != 0) {
            setLastError("Error in Output module while initializing device/file (qrnout_startseparations : %d)", s);
            return StageResult::Fail;
        }
        TESSALINFEEDBACK_Set_ProgressCaption(const_cast<char*>("Processing Job..."));
        TESSALINFEEDBACK_Update_ProgressValue(0);
        return StageResult::Next;
    }
    StageResult renderLines(int) override
    {
        processing_ = nowSeconds();
        // Comes after the jobs were read, since the kind of counters depends on the first job's
        // case.
        resetTimeCounters(firstJobCase());
        // The generator's state is logged here and again after the lines, which shows whether two
        // renders of one sheet took the same random draws.
        logf(FEEDBACK_INFO, 1, " DEBUG:  Screening generator : %u before the page's lines\n",
             unsigned(softScreenRandom().s));
        // readPage allocated the jobs' own blocks only for a single thread, and renderBlocks
        // screens into them. The thread count must therefore not change between the two stages.
        const int threads = renderThreads();
        const StageResult result = threads > 1 ? renderBands(threads) : renderBlocks();
        logf(FEEDBACK_INFO, 1, " DEBUG:  Screening generator : %u after the page's lines\n",
             unsigned(softScreenRandom().s));
        return result;
    }
    // The sheet block by block on the render's thread.
    StageResult renderBlocks()
    {
        const int colourCount = r_.settings.colourCount;
        const int bits = r_.settings.bitsPerSample;
        // Blocks are counted along the sheet and not along a job, so a job that starts inside a
        // block gives fewer lines to it. The step is fixed and end cuts the last block at the
        // sheet's height.
        for (int k = 1, top = 0; top < height_; ++k, top += kScanLinesPerBlock) {
            logf(FEEDBACK_INFO, 1, "Processing block %d\n", k);
            const int end = std::min(height_, top + kScanLinesPerBlock);
            std::vector<PlacedLines> placed;
            for (auto& jp : r_.jobs) {
                MergeJobState& j = *jp;
                j.inBlock = 0;
                // The job's share of this block, in sheet lines. With a block from 125 to 250 and
                // a job at y 200, from is 200 and to is 250, so 50 lines are asked for; in the
                // next block the job goes on at 250.
                const int from = std::max(top, j.y + j.done), to = std::min(end, j.y + j.job.outputLineCount);
                if (from >= to)
                    continue;
                const int n = processMergedBlock(j, to - from);
                if (n < 0)
                    return StageResult::Fail;
                j.inBlock = n;
                j.firstRow = from;
                // Advances only after the first row was taken from the old value, since from
                // already contains it.
                j.done += n;
                placed.push_back(PlacedLines{&j.block, j.x, j.firstRow, j.inBlock, j.job.outputImageWidth});
            }
            if (writeSheetLines(r_.module, top, end, placed, colourCount, width_, bits) != 0)
                return StageResult::Fail;
            // Cleared after the sheet lines were written, as they are copied out of these blocks.
            // A job cancelled in the next block relies on finding its block blank.
            for (auto& jp : r_.jobs)
                clearScanLineBlock(&jp->block);
            // The added 1 on both sides lets the display move with the first block and end at 100:
            // of 29 blocks the first gives 200 / 30 = 6 and the last 3000 / 30.
            TESSALINFEEDBACK_Update_ProgressValue(100 * (k + 1) / (blocks_ + 1));
        }
        return StageResult::Next;
    }
    // The sheet in bands on the render threads: each sheet band's job lines
    // read in sheet order on this thread, screened by the workers, and the
    // sheet's lines handed to the module in order by a writer thread. The
    // file is the single-threaded render's byte for byte.
    StageResult renderBands(int threads)
    {
        const int colourCount = r_.settings.colourCount;
        const int bits = r_.settings.bitsPerSample;
        struct SheetSlot
        {
            // Allocated once per slot and reused, with the same index as the session's jobs, as
            // are placed and submitted.
            std::vector<JobBand> jobs; // one per job of the sheet
            std::vector<PlacedLines> placed;
            // Tells the writer which job bands to wait for. A job without lines in this band, or
            // one that was given up, has nothing with the workers.
            std::vector<char> submitted;
            int top = 0, end = 0;
            bool endsBlock = false; // the last band of a sheet block
        };
        // Bands of a few sheet lines keep what is in flight the same for any
        // sheet width; each job's lines of a sheet block are still sampled
        // as one block.
        int pieceRows = kScanLinesPerBlock;
        // All jobs share the smallest band height that any of them asks for, because a sheet line
        // can be written only when the lines of every job on it are ready.
        for (const auto& jp : r_.jobs)
            pieceRows =
                std::min(pieceRows, bandRows(jp->job, jp->buffers, colourCount,
                                             scanLineWords(r_.settings, jp->job.jobCase, jp->job.outputImageWidth)));
        // Slots are held by pointer so that their job bands stay in place while the workers and
        // the writer use them.
        std::vector<std::unique_ptr<SheetSlot>> slots;
        for (int i = 0, n = bandsInFlight(threads, pieceRows); i < n; ++i) {
            auto slot = std::make_unique<SheetSlot>();
            slot->jobs.resize(r_.jobs.size());
            slot->placed.resize(r_.jobs.size());
            slot->submitted.assign(r_.jobs.size(), 0);
            for (size_t n = 0; n < r_.jobs.size(); ++n) {
                MergeJobState& j = *r_.jobs[n];
                JobBand& band = slot->jobs[n];
                band.job = &j.job;
                band.buffers = &j.buffers;
                if (allocateJobBand(&band, colourCount, pieceRows,
                                    scanLineWords(r_.settings, j.job.jobCase, j.job.outputImageWidth))
                    != 0) {
                    setLastError("Error while allocating buffer for scanlines");
                    logf(FEEDBACK_ERROR, 0, "Error while allocating buffer for scanlines \n\n");
                    return StageResult::Fail;
                }
            }
            slots.push_back(std::move(slot));
        }
        // The order of these declarations matters on an early return: the writer goes first, then
        // the workers it waits on, then the slots both of them work in.
        BandWorkers workers(threads);
        OrderedWriter writer(
            [&](int index, bool skip) {
                SheetSlot& slot = *slots[size_t(index)];
                bool ok = true;
                // The wait stands to the left of the && so that it is made for each submitted band
                // even after one has failed. Otherwise the slot could be cleared while a worker
                // still writes into it.
                for (size_t n = 0; n < slot.jobs.size(); ++n)
                    if (slot.submitted[n])
                        ok = workers.wait(&slot.jobs[n]) && ok;
                std::vector<PlacedLines> placed;
                for (const PlacedLines& p : slot.placed)
                    if (p.count > 0)
                        placed.push_back(p);
                // With skip set, or after a failed band, no sheet lines go to the module, but the
                // waiting above and the clearing below still take place.
                ok =
                    ok
                    && (skip || writeSheetLines(r_.module, slot.top, slot.end, placed, colourCount, width_, bits) == 0);
                // The slot will be used again for other sheet lines, so its blocks are left blank
                // for the next band.
                for (JobBand& band : slot.jobs)
                    clearScanLineBlock(&band.block);
                return ok;
            },
            int(slots.size()));
        // Slots given to the writer and not yet waited for, the oldest at the front.
        std::deque<int> inOrder;
        int next = 0, k = 0, block = 0;
        // Waits for the oldest slot, which frees it for reuse. A false result means that its
        // screening or writing failed, and the callers then end the render.
        auto handOverNext = [&]() -> bool {
            const int index = inOrder.front();
            inOrder.pop_front();
            if (!writer.wait(index))
                return false;
            // Progress moves once per sheet block and not once per band, with the same values as
            // in renderBlocks.
            if (slots[size_t(index)]->endsBlock)
                TESSALINFEEDBACK_Update_ProgressValue(100 * (++k + 1) / (blocks_ + 1));
            return true;
        };
        // Per job: given up for the rest of the sheet block (a cancel).
        std::vector<char> skipped(r_.jobs.size(), 0);
        // Starts at 0 while the blocks are counted from 1, so a job's first block differs from it
        // and the cancel question is asked there too.
        std::vector<int> seen(r_.jobs.size(), 0); // the last sheet block a job had lines in
        for (int top = 0; top < height_; top += kScanLinesPerBlock) {
            const int blockEnd = std::min(height_, top + kScanLinesPerBlock);
            logf(FEEDBACK_INFO, 1, "Processing block %d\n", ++block);
            // Bands do not reach over the end of a sheet block. A block of 125 lines with 40 rows
            // per band gives bands of 40, 40, 40 and 5.
            for (int pieceTop = top; pieceTop < blockEnd; pieceTop += pieceRows) {
                // When all slots are in use, the oldest has to be finished first. Slots are taken
                // in turn and finished in the same order, so the one freed here is the one that
                // the next line picks.
                if (inOrder.size() == slots.size() && !handOverNext())
                    return StageResult::Fail;
                const int index = next++ % int(slots.size());
                SheetSlot& slot = *slots[size_t(index)];
                slot.top = pieceTop;
                slot.end = std::min(blockEnd, pieceTop + pieceRows);
                slot.endsBlock = slot.end == blockEnd;
                for (size_t n = 0; n < r_.jobs.size(); ++n) {
                    MergeJobState& j = *r_.jobs[n];
                    // Reset before any of the skips below. The slot still holds the entries of its
                    // last use, and the writer would otherwise place old lines or wait for a band
                    // that was not submitted.
                    slot.placed[n] = PlacedLines{};
                    slot.submitted[n] = 0;
                    // The job's lines of the sheet block, and of this band.
                    const int from = std::max(slot.top, j.y + j.done);
                    // Two ends are needed: blockTo limits what the sampling sees as one block, to
                    // limits what this band may take of it.
                    const int blockTo = std::min(blockEnd, j.y + j.job.outputLineCount);
                    const int to = std::min(slot.end, j.y + j.job.outputLineCount);
                    if (from >= to)
                        continue;
                    // A job's first band of the sheet block asks about a
                    // cancel, as the block would.
                    if (seen[n] != block) {
                        seen[n] = block;
                        skipped[n] = 0;
                        if (TESSALINFEEDBACK_CancelClicked()) {
                            TESSALINFEEDBACK_Set_ProgressCaption(const_cast<char*>("Cancelling Job...."));
                            skipped[n] = 1;
                        }
                    }
                    // The answer to the cancel question holds for all bands of the sheet block, so
                    // a job is not left out in one band and taken up again in the next one.
                    if (skipped[n]) {
                        // As the block would: the job's lines of the band count as done, left blank.
                        j.done += to - from;
                        continue;
                    }
                    JobBand& band = slot.jobs[n];
                    // Runs on this thread in sheet order because the sampling state passes from
                    // band to band. For a job that fills a 125-line block, bands of 40 ask for
                    // 125, 85, 45 and 5 lines and stop after 40, 40, 40 and 5, so the block is
                    // sampled as one.
                    int rows = prepareJobBand(&band, j.done, std::min(blockTo - from, kScanLinesPerBlock), &j.state,
                                              to - from, true);
                    if (rows < 0)
                        return StageResult::Fail;
                    rows = std::min(rows, j.job.outputLineCount - j.done);
                    // A band without rows is not given to the workers, and the flag stays 0 so
                    // that the writer does not wait for it.
                    if (band.rows > 0) {
                        workers.submit(&band);
                        slot.submitted[n] = 1;
                    }
                    // The block may not be screened yet at this point. Only its address is stored,
                    // and the writer reads it after waiting for the band.
                    slot.placed[n] = PlacedLines{&band.block, j.x, from, rows, j.job.outputImageWidth};
                    j.done += rows;
                }
                // Pushed once all jobs of the band are entered. From here on the slot belongs to
                // the writer, and this thread must not change it until handOverNext has waited for
                // it.
                writer.push(index);
                inOrder.push_back(index);
            }
        }
        // The last bands are still under way when the loop ends. They must be written before the
        // page is ended, and an error in them has to fail the stage.
        while (!inOrder.empty())
            if (!handOverNext())
                return StageResult::Fail;
        // The sheet bands' job bands, reused from band to band, and each
        // thread's own lines for each job.
        std::size_t held = 0;
        // Adds up the memory for the log line only. The second loop counts what the threads hold
        // for themselves: intermediate lines for contone jobs, input and output lines for one-bit
        // jobs.
        for (const auto& slot : slots)
            for (const JobBand& band : slot->jobs)
                held += band.bytes();
        for (const auto& jp : r_.jobs)
            held += std::size_t(threads)
                    * (jp->job.jobCase >= 2 ? jp->buffers.intermediateStorage.size()
                                            : jp->buffers.inputStorage.size() + jp->buffers.outputStorage.size());
        logf(FEEDBACK_INFO, 1,
             " DEBUG:  Bands               : %d of %d lines on %d threads, %zu bytes held, in %d bands of up to %d "
             "rows\n",
             block, kScanLinesPerBlock, threads, held, next, pieceRows);
        return StageResult::Next;
    }
    StageResult endPage(int) override { return endOutputPage(&r_.module) == 0 ? StageResult::Next : StageResult::Fail; }
    StageResult endJob() override
    {
        DeliveryJob delivery;
        // The sheet is delivered as a single page with number 0, whatever number of jobs it
        // carries.
        delivery.pageNumbers = {0};
        return endOutputJob(r_, delivery, 0, true) == 0 ? StageResult::Next : StageResult::Fail;
    }
    StageResult closeOutput() override
    {
        // Cleared before the call, so the session counts the module as closed even when closing it
        // reports an error.
        r_.moduleOpen = false;
        const int jobCase = firstJobCase();
        // The qualified name is needed because this member hides the free function of the same
        // name. The last argument tells it whether the first job is one-bit.
        return dotsim::closeOutput(&r_.module, preprocessing_, processing_, jobCase == 0 || jobCase == 1) == 0
                   ? StageResult::Next
                   : StageResult::Fail;
    }

private:
    // The sheet's time counters are those of its first job's case.
    int firstJobCase() const { return r_.jobs.empty() ? -1 : r_.jobs.front()->job.jobCase; }

    // Borrowed from the caller of renderMergedComposite, which keeps it until the render has
    // returned.
    const TessalinMergeTicket* merge_;
    MergedRender r_;
    char configName_[256] = "", outputName_[256] = "";
    ConfigurationOutput config_;
    // Starting times taken from nowSeconds, not durations; closeOutput receives both.
    double preprocessing_ = 0, processing_ = 0;
    int width_ = 0, height_ = 0, blocks_ = 0;
};

} // namespace

int renderMergedComposite(const TessalinMergeTicket* merge, const FeedbackContext*)
{
    // A cancel that is already pending ends the render before any output is opened, and it counts
    // as success.
    if (TESSALINFEEDBACK_CancelClicked())
        return 0;
    MergedSheetPath path(merge);
    return runRenderSequence(path);
}

int renderMergedSeparated(const TessalinMergeTicket* merge, const FeedbackContext* feedback)
{
    using MergePtr = std::unique_ptr<TessalinMergeTicket, void (*)(TessalinMergeTicket*)>;
    using TicketPtr = std::unique_ptr<TessalinTicket, void (*)(TessalinTicket*)>;
    // Keeps the sheet's own settings from the merge ticket but none of its jobs; for each ink it
    // is filled with the jobs of that ink's sheet and rendered.
    MergePtr work(TESSALINTICKET_Copy_MergeTicket(merge), TESSALINTICKET_Delete_MergeTicket);
    // The jobs are read from a copy of the whole ticket, in which a grey
    // one-ink job is changed in place: a ticket of only the changed jobs
    // would lose every other job's sheets.
    MergePtr source(TESSALINTICKET_Copy_MergeTicket(merge), TESSALINTICKET_Delete_MergeTicket);
    // The jobs are removed only if both copies were made, as the test stops at the first condition
    // that holds.
    if (!work || !source || TESSALINTICKET_Remove_All_Jobs(work.get()) != 0) {
        logf(FEEDBACK_ERROR, 0, "Error while removing jobs from merge ticket\n");
        return -1;
    }
    const int count = TESSALINTICKET_Get_Nr_Jobs_in_MergeTicket(merge);
    std::string onSame;
    // The logical must be defined and start with a number of at least 1. Text such as "yes" is
    // read as 0 and leaves the inks on separate sheets.
    const bool mergeInks = lognam("ZQ_TESSALIN_MERGE_INKS_ON_SAME_SHEET", onSame) && std::atoi(onSame.c_str()) >= 1;
    struct Ink
    {
        std::string name, group;
    };
    std::vector<Ink> inks;
    // Kept per job from before any change. The loop below may switch a job's colour management
    // off, after which the ticket could no longer be asked for its greyscale mode.
    std::vector<bool> monochrome(size_t(count), false);
    for (int i = 0; i < count; ++i) {
        TessalinTicket* job = TESSALINTICKET_Get_Job(source.get(), i);
        if (TESSALINTICKET_Get_Nr_Of_Pages(job) > 1) {
            logf(FEEDBACK_ERROR, 0, "Number of pages is not 1.. This is no supported in merge workflow!!\n");
            return -1;
        }
        monochrome[size_t(i)] =
            TESSALINTICKET_Get_CMS_Mode(job) == TESSALIN_CMS_GREYSCALE || TESSALINTICKET_Is_Monochrome_Black(job);
        const int seps = TESSALINTICKET_Get_Nr_Of_Separations(job, 0);
        // Such a job is renamed to process black here, before its inks are collected. Several
        // one-ink grey jobs then share the one black sheet instead of getting a sheet each.
        if (monochrome[size_t(i)] && seps == 1 && mergeInks) {
            logf(FEEDBACK_INFO, 0,
                 "Since 'ZQ_TESSALIN_MERGE_INKS_ON_SAME_SHEET' logical is set, Inks will be merged on same sheet.\n");
            char file[4096] = "";
            // The file name has to be read before the layout is reset, because the same file is
            // added again as the black separation.
            if (TESSALINTICKET_Get_Separation_Name(job, 0, 0, file, sizeof file) != 0) {
                logf(FEEDBACK_ERROR, 0, "Error while getting filename of separation %d of page %d\n", 0, 0);
                return -1;
            }
            char ink[128] = "", group[128] = "";
            int values[2];
            if (TESSALINTICKET_Get_Color_Info_Of_Separation(job, 0, 0, ink, sizeof ink, group, sizeof group, values)
                != 0) {
                logf(FEEDBACK_ERROR, 0, "Error while getting name of separation to set the color to black\n");
                return -1;
            }
            TESSALINTICKET_Reset_Job_Layout(job);
            TESSALINTICKET_Set_CMS_Mode(job, TESSALIN_CMS_NOCMS);
            if (TESSALINTICKET_Add_Sep_To_Ticket(job, 0, file, "process", "black") != 0) {
                logf(FEEDBACK_ERROR, 0, "Cannot set the separation %s to the ticket \n", file);
                return -1;
            }
        }
        // The number of separations is asked for again and not taken from seps, since the job may
        // just have been given a new layout. Separations whose colour cannot be read are passed
        // over.
        for (int s = 0; s < TESSALINTICKET_Get_Nr_Of_Separations(job, 0); ++s) {
            char ink[128] = "", group[128] = "";
            int values[2];
            if (TESSALINTICKET_Get_Color_Info_Of_Separation(job, 0, s, ink, sizeof ink, group, sizeof group, values)
                != 0)
                continue;
            bool known = false;
            // An ink is the same when name and group both match, without regard to case: "Cyan"
            // and "cyan" of one group share a sheet, while the same name in another group gets its
            // own.
            for (const Ink& k : inks)
                known = known || (strcasecmp(k.name.c_str(), ink) == 0 && strcasecmp(k.group.c_str(), group) == 0);
            if (known)
                continue;
            // Tested after the search, so an ink that is already listed does not count towards the
            // limit however many jobs use it.
            if (inks.size() >= kMaxMergeInks) {
                logf(FEEDBACK_ERROR, 0, "The jobs of the merge ticket hold more than %d inks\n", int(kMaxMergeInks));
                return -1;
            }
            inks.push_back(Ink{std::string(ink).substr(0, 127), std::string(group).substr(0, 127)});
        }
    }
    char mergeConfig[256] = "", mergeOutput[256] = "";
    for (const Ink& ink : inks) {
        // The one working ticket is emptied and filled again for each ink, so no job of the
        // previous sheet is left on it.
        TESSALINTICKET_Remove_All_Jobs(work.get());
        const std::string shortName = separationShortName(ink.group.c_str(), ink.name.c_str());
        for (int i = 0; i < count; ++i) {
            const TessalinTicket* job = TESSALINTICKET_Get_Job(source.get(), i);
            const int index = TESSALINTICKET_Get_Index_Of_Color(job, 0, ink.name.c_str(), ink.group.c_str());
            // A job without this ink has no place on its sheet and is left out; the others keep
            // their positions.
            if (index < 0)
                continue;
            // The changes below go into a copy, since the same source job is read again for the
            // other inks it contains.
            TicketPtr copy(TESSALINTICKET_Copy_Ticket(job), TESSALINTICKET_Delete_Ticket);
            if (!copy) {
                logf(FEEDBACK_ERROR, 0, "Error while duplicating job %d from merge ticket\n", i);
                return -1;
            }
            char file[4096] = "", config[256] = "", output[256] = "";
            if (TESSALINTICKET_Get_Separation_Name(job, 0, index, file, sizeof file) != 0) {
                logf(FEEDBACK_ERROR, 0, "Error while getting filename of separation %d of page %d\n", index, 0);
                return -1;
            }
            if (!file[0]) {
                logf(FEEDBACK_ERROR, 0, "Error while getting name of separation %d\n", index);
                return -1;
            }
            if (TESSALINTICKET_Get_Config_Option(job, config, sizeof config, output, sizeof output) != 0) {
                logf(FEEDBACK_ERROR, 0, "Error while getting output settings from ticket\n");
                return -1;
            }
            // The first simulation found is used, in the order RGB, CMYK, Lab; space stays 0 when
            // there is none. Four values are enough for the largest of them, CMYK.
            double sim[4];
            int space = 0;
            if (TESSALINTICKET_Get_RGB_Simulation_Of_Separation(job, 0, index, sim) == 0)
                space = TESSALIN_COLORSPACE_RGB;
            else if (TESSALINTICKET_Get_CMYK_Simulation_Of_Separation(job, 0, index, sim) == 0)
                space = TESSALIN_COLORSPACE_CMYK;
            else if (TESSALINTICKET_Get_Lab_Simulation_Of_Separation(job, 0, index, sim) == 0)
                space = TESSALIN_COLORSPACE_LAB;
            // The ink's short name is added to the output name, so one job's output differs from
            // ink to ink: "proof" with the short name "K" becomes "proof_K".
            const std::string named = std::string(output) + "_" + shortName;
            if (TESSALINTICKET_Set_Config_Option(copy.get(), config, named.c_str()) != 0) {
                logf(FEEDBACK_ERROR, 0, "Error while setting output filename \n");
                return -1;
            }
            // The copy's layout is replaced by the one separation of this sheet. That is why the
            // colour simulation is set for separation 0 below, while it was read with the
            // separation's index in the source job.
            TESSALINTICKET_Reset_Job_Layout(copy.get());
            const bool mono = monochrome[size_t(i)];
            // Monochrome jobs are printed as process black without colour management, on whichever
            // ink's sheet they are.
            if (mono)
                TESSALINTICKET_Set_CMS_Mode(copy.get(), TESSALIN_CMS_NOCMS);
            if (TESSALINTICKET_Add_Sep_To_Ticket(copy.get(), 0, file, mono ? "process" : ink.group.c_str(),
                                                 mono ? "black" : ink.name.c_str())
                != 0) {
                logf(FEEDBACK_ERROR, 0, "Cannot set the separation %s to the ticket \n", file);
                return -1;
            }
            if (space && TESSALINTICKET_Set_Color_Simulation(copy.get(), 0, 0, space, sim) != 0) {
                logf(FEEDBACK_ERROR, 0, "Cannot set color simulation value of the color space: %d \n", space);
                return -1;
            }
            int x = 0, y = 0;
            // The positions come from the full ticket under the job's own number, so a job lies at
            // the same place on each ink's sheet although its number in the working ticket may
            // differ.
            TESSALINTICKET_Get_Pos_Of_Job_On_Sheet(source.get(), i, &x, &y);
            TESSALINTICKET_Add_Job(work.get(), copy.get(), x, y);
        }
        // Read from the original ticket each time, not from the working one, whose output name was
        // changed for the previous ink. The short names would otherwise pile up, as in
        // "sheet_C_M".
        if (int rc = TESSALINTICKET_Get_Merge_Config_Option(merge, mergeConfig, sizeof mergeConfig, mergeOutput,
                                                            sizeof mergeOutput);
            rc != 0) {
            logf(FEEDBACK_ERROR, 0, "Error while gettting Merge config options (error: %d)\n", rc);
            return -1;
        }
        const std::string sheetName = std::string(mergeOutput) + "_" + shortName;
        if (TESSALINTICKET_Set_Merge_Config_Option(work.get(), mergeConfig, sheetName.c_str()) != 0) {
            logf(FEEDBACK_ERROR, 0, "Error while setting Merge config options \n");
            return -1;
        }
        // The working ticket now describes one plain sheet, so its mark for separated output is
        // taken off before it is rendered as a composite.
        TESSALINTICKET_Set_Merge_Separated_Output(work.get(), 0);
        renderMergedComposite(work.get(), feedback);
    }
    return 0;
}

} // namespace dotsim
