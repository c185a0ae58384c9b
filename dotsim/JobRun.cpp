// The run of one proof ticket: configuration, job and output module set
// up, then page by page the lines in blocks of 125 into the module, the
// output job ended and its file delivered; the separated render runs the
// composite render once per separation.
#include "dotsim/JobRun.h"

#include "dotsim/BitLineSampling.h"
#include "dotsim/Feedback.h"
#include "dotsim/InkSetup.h"
#include "dotsim/OutputDelivery.h"
#include "dotsim/OutputLogicalNames.h"
#include "dotsim/OutputModule.h"
#include "dotsim/OutputSetup.h"
#include "dotsim/PageBands.h"
#include "dotsim/RenderSequence.h"
#include "dotsim/ScreenDownload.h"

#include "Imported/CommonDefsShared/LogicalNames.h"
#include "Imported/HueCoreShared/ColourStrategies.h"
#include "Imported/HueCoreShared/InkModel.h"
#include "Imported/anydict/AnyDict.h"
#include "Imported/tessalinticket/TessalinTicket.h"

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <exception>
#include <memory>
#include <string>
#include <sys/stat.h>
#include <unistd.h>

namespace dotsim {

namespace {

// Running total for the whole process. CompositePath sets it to zero when a render begins, so in a
// separated render each separation reports its own writing time.
double gWritingSeconds = 0;

// A composite render: its output session and the job.
struct CompositeRender : OutputSession
{
    ProofJob job;
    // Runs before the OutputSession destructor, so the job is released while the colour management
    // that TCMS_Init started is still up.
    ~CompositeRender() { releaseProofJob(&job); }
};

// Stores the text as the last error as well as logging it. The result is -1, so a caller can
// return it directly.
int failWithLastError(const char* text)
{
    setLastError("%s", text);
    logf(FEEDBACK_ERROR, 0, "%s\n", text);
    return -1;
}

// The block step of a page.
int processBlock(ProofJob* job, OutputModule* module, const OutputJob& settings, LineBuffers* buffers,
                 ScanLineBlock* block, SamplingState* state, int firstLine)
{
    // Produces one block starting at image line firstLine and hands it to the module. The result
    // is the number of lines to advance, 0 when nothing is left and -1 on an error; renderLines
    // adds it to its line count and stops on 0.
    const int colours = settings.colourCount;
    const int limit = job->outputLineCount;
    if (TESSALINFEEDBACK_CancelClicked()) {
        TESSALINFEEDBACK_Set_ProgressCaption(const_cast<char*>("Cancelling Job...."));
        // After a cancel, blank lines stand in for everything from firstLine up to
        // outputLineCount. Returning their number carries the caller's count to at least
        // toProduce_, which ends its loop without a special case.
        const int rest = std::max(0, limit - firstLine);
        if (writeBlankLines(module, rest, job->outputWidth, colours, settings.bitsPerSample) != 0)
            return -1;
        return rest;
    }
    int n = 0;
    // Job cases from 2 up are contone input; 0 and 1 are one-bit input, the only cases that go
    // through the timed sampling.
    if (job->jobCase >= 2) {
        n = contoneBlock(job, block, firstLine, buffers, state);
        if (n < 0)
            return -1;
        if (n < 1)
            return 0;
    } else {
        n = oneBitBlock(job, block, firstLine, buffers, state);
        if (n < 0)
            return -1;
        if (n < 1)
            return 0;
    }
    // A block may offer more lines than the image or the page still takes. With 125 lines offered
    // at firstLine 250, an image height of 300 cuts them to 50; a limit of 400 with a topOffset of
    // 120 then leaves 400 - 120 - 250 = 30.
    n = std::min(n, job->outputImageHeight - firstLine);
    n = std::min(n, limit - job->topOffset - firstLine);
    if (n < 1)
        return 0;
    return handOverBlock(job, module, settings, block, n);
}

} // namespace

// The separations are ended before the page that holds them. If that fails, the page end is not
// tried.
int endOutputPage(OutputModule* module)
{
    if (int s = module->qrnout_endseparations(); s != 0) {
        logf(FEEDBACK_ERROR, 0, "Error in Output module while ending the page (qrnout endseparations : %d)\n\n", s);
        return -1;
    }
    if (int s = module->qrnout_endpage(); s != 0) {
        logf(FEEDBACK_ERROR, 0, "Error in Output module while ending the page (qrnout endpage : %d)\n\n", s);
        return -1;
    }
    return 0;
}

// Ends the module's job and, when deliver is set, passes the file on. The session's finished flag
// is what keeps its destructor from deleting the output file, so it is set between the two steps:
// after the module's success, before delivery can fail.
int endOutputJob(OutputSession& session, const DeliveryJob& delivery, int page, bool deliver)
{
    if (int s = session.module.qrnout_endjob(); s != 0) {
        logf(FEEDBACK_ERROR, 0, "Error in Output module while closing job (qrnout endjob : %d)\n\n", s);
        return -1;
    }
    // The module has finished its file: a delivery that fails leaves it
    // where it is, for the user to take.
    session.finished = true;
    const OutputJob& settings = session.settings;
    if (deliver && postProcessOutput(&settings, delivery, page) != 0) {
        logf(FEEDBACK_ERROR, 0, "Error while post-processing the job\n");
        struct stat st;
        // The message is given only when a regular file is really there, so a device or a missing
        // path is not reported as a kept file.
        if (settings.outputFile && ::stat(settings.outputFile, &st) == 0 && S_ISREG(st.st_mode))
            logf(FEEDBACK_ERROR, 0, "The finished output file is kept as %s\n", settings.outputFile);
        setLastError("Error while post-processing the job");
        return -1;
    }
    return 0;
}

// Sampling time is gathered only for the one-bit cases, 0 and 1, so contone pages leave the
// counter alone.
void resetTimeCounters(int jobCase)
{
    if (jobCase == 0 || jobCase == 1)
        resetSamplingTime();
}

// Both time arguments are clock readings from nowSeconds, not durations: preprocessing is when the
// render began and processing is when the lines began. Readings of 10.0 and 12.5 with the clock
// now at 20.0 are logged as 2.50 and 7.50 seconds.
int closeOutput(OutputModule* module, double preprocessing, double processing, bool sampled)
{
    if (int s = module->qrnout_close(); s != 0) {
        logf(FEEDBACK_ERROR, 0, "Error in Output module while closing (qrnout close : %d)\n\n", s);
        return -1;
    }
    const double now = nowSeconds();
    logf(FEEDBACK_INFO, 1, " DEBUG:  Preprocessing time  : %7.2f seconds\n", processing - preprocessing);
    logf(FEEDBACK_INFO, 1, " DEBUG:  Processing time     : %7.2f seconds\n", now - processing);
    // Reported first, then reset, so that the next render in this process starts its sampling time
    // from zero.
    if (sampled) {
        reportSamplingTime();
        resetSamplingTime();
    }
    logf(FEEDBACK_INFO, 1, " DEBUG:    Writing time      : %7.2f seconds\n", writingSeconds());
    logf(FEEDBACK_INFO, 1, "End Proofing Job\n");
    return 0;
}

OutputSession::OutputSession()
{
    // The destructor tests and frees pointers in settings even if no configuration was ever read,
    // so they must start as null.
    std::memset(&settings, 0, sizeof settings);
    TCMS_Init();
}

OutputSession::~OutputSession()
{
    // The module is closed before its file is unlinked. moduleOpen is false after a regular close
    // and after a failed opening, and then neither step runs.
    if (moduleOpen && module.qrnout_close)
        module.qrnout_close();
    // A file the module did not finish is never left for delivery.
    // Separated output never writes the job's own name, so a file there is
    // someone else's; the module removes the separation files it began.
    if (moduleOpen && !finished && settings.outputFile && *settings.outputFile && !splitsSeparations(settings))
        ::unlink(settings.outputFile);
    delete jobSettings;
    // With a loaded module the settings are freed together with it; if loading never got that far,
    // only the settings are released.
    if (module.qrnout_open)
        freeOutputJob(&settings, &module);
    else
        releaseOutputJob(&settings);
    // The registered factory pointer is cleared before the object is deleted, so nobody can fetch
    // a dangling one.
    setOutputDictFactory(nullptr);
    delete factory;
    // Matches the TCMS_Init of the constructor and comes last, after everything that might still
    // use colour management.
    TCMS_End();
}

double nowSeconds()
{
    using namespace std::chrono;
    // Read from the steady clock in whole milliseconds, so changes of the system time do not
    // disturb it. The value has no meaning as a date; only differences count.
    return double(duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count()) / 1000.0;
}
double writingSeconds() { return gWritingSeconds; }
void addWritingSeconds(double seconds) { gWritingSeconds += seconds; }
void resetWritingSeconds() { gWritingSeconds = 0; }

// Builds the dictionary factory from logical names. A description file is looked for only when
// qrn_DictContainerCheck is a non-zero number: qrn_DictContainerXml wins, otherwise the path is
// put together from zq_prog_ravelo. The caller owns the result; null means the reason has been
// logged.
CDictContainerFactory* createDictFactory()
{
    std::string check, xml, folder, debug;
    std::string file;
    if (lognam("qrn_DictContainerCheck", check) && std::atoi(check.c_str()) != 0) {
        if (lognam("qrn_DictContainerXml", xml) && !xml.empty()) {
            file = xml;
        } else if (lognam("zq_prog_ravelo", folder)) {
            if (!folder.empty())
                file = folder + (folder.back() == '/' ? "" : "/") + "dat/qrnoutapi.xml";
        } else {
            logf(FEEDBACK_ERROR, 0,
                 "Cannot create dict container factory. Reason: Environment variable \"zq_prog_ravelo\" is not set");
            return nullptr;
        }
    }
    const int level = lognam("qrn_DictContainerDebug", debug) ? std::atoi(debug.c_str()) : 0;
    // Exceptions end here as a null result, which openModule turns into a failed stage.
    try {
        return new CDictContainerFactory(file, level);
    } catch (const std::exception& e) {
        logf(FEEDBACK_ERROR, 0, "%s", *e.what() ? e.what() : "Tessalin internal error");
        return nullptr;
    } catch (...) {
        logf(FEEDBACK_ERROR, 0, "%s", "Tessalin internal error");
        return nullptr;
    }
}

// Describes the output inks for the module's start of separations. The result is a dictionary with
// a list "separations", one entry per output colour in order; each entry has a list "colorinfo"
// with a single dictionary of groupname and inkname.
CStringKeyDict separationsDictionary(const OutputJob& settings)
{
    CStringKeyDict sepinfo;
    sepinfo["separations"].list();
    // The ink names come from outputInkNames and the groups straight from the settings; both are
    // indexed by the same colour number, so names needs at least colourCount entries.
    const std::vector<std::string> names = outputInkNames(settings);
    for (int c = 0; c < settings.colourCount; ++c) {
        CStringKeyDict colour;
        colour["groupname"] = settings.outputInks[c].group;
        colour["inkname"] = names[size_t(c)];
        CStringKeyDict separation;
        separation["colorinfo"].list().emplace_back();
        separation["colorinfo"].list().back() = colour;
        sepinfo["separations"].list().emplace_back();
        sepinfo["separations"].list().back() = separation;
    }
    return sepinfo;
}

// Length of one block line in 32-bit words. Job case 1 takes a byte per pixel, rounded up: width
// 10 gives 3 words. Other cases pack bitsPerSample bits per pixel and add a spare word: 8 bits at
// width 10 are 80 bits, so 3 words plus 1. A negative width counts as 0, and fewer than 1 bit as
// 1.
std::size_t scanLineWords(const OutputJob& settings, int jobCase, int width)
{
    const std::size_t w = std::size_t(std::max(width, 0));
    if (jobCase == 1)
        return (w + 3) / 4;
    return (std::size_t(std::max(settings.bitsPerSample, 1)) * w + 31) / 32 + 1;
}

LineBufferShape bufferShape(const ProofJob& job)
{
    LineBufferShape s;
    // Anything that is not one-bit is buffered as 8 bits, whatever depth the job states.
    s.bitsPerSample = job.bitsPerSample == 1 ? 1 : 8;
    s.lineWidth = job.inputWidth;
    s.verticalRatio = job.verticalRatio;
    s.separations = job.separationCount;
    s.jobCase = job.jobCase;
    // The width of the sampled image, not of the page, which is known only after fitPage.
    s.outputWidth = job.outputImageWidth;
    s.inputWidth = job.inputWidth;
    // Filled by the two-stage colour set-up, so the page must have been read before the shape is
    // taken.
    s.intermediateColours = int(job.intermediate.outputColours.size());
    return s;
}

// Name of a separation for use in output names. When shortInkName fails or gives nothing, the
// first 49 characters of the ink name are used, and a null ink gives an empty string.
std::string separationShortName(const char* group, const char* ink)
{
    char shortName[51] = "";
    if (shortInkName(group, ink, shortName, sizeof shortName) == 0 && shortName[0])
        return shortName;
    return std::string(ink ? ink : "").substr(0, 49);
}

namespace {

// The stages of a proof ticket's composite render.
class CompositePath final : public RenderPath
{
public:
    CompositePath(const TessalinTicket* ticket, const extra_dotsim_options* extra) : ticket_(ticket), extra_(extra)
    {
        // Start of the time reported as preprocessing; everything up to the first line of a page
        // counts towards it.
        preprocessing_ = nowSeconds();
        resetWritingSeconds();
    }
    ~CompositePath() override
    {
        // Covers renders that stop in the middle of a page. After a complete page endPage has
        // already freed the same buffers, so the free functions must accept buffers that are
        // released twice. doubleBuffers_ must still hold the value used for allocating, since it
        // picks the matching function.
        freeScanLineBlock(&block_);
        doubleBuffers_ ? freeLineBuffersDouble(&buffers_) : freeLineBuffers(&buffers_);
    }

    StageResult readConfiguration() override
    {
        if (TESSALINTICKET_Get_Config_Option(ticket_, configName_, sizeof configName_, outputName_, sizeof outputName_)
            != 0) {
            logf(FEEDBACK_ERROR, 0, "Error while getting output settings from ticket\n");
            return StageResult::Fail;
        }
        if (readConfigurationOutput(configName_, &r_.settings, &config_, extra_) != 0)
            return StageResult::Fail;
        // The job is initialised only after the configuration has been read, and before
        // checkColours writes linearOptimisation into it.
        initProofJob(&r_.job);
        return StageResult::Next;
    }
    StageResult checkColours() override
    {
        bool linear = false;
        if (decideLinearOptimisation(ticket_, config_, r_.settings, &linear) != 0)
            return StageResult::Fail;
        r_.job.linearOptimisation = linear;
        if (linear)
            logf(FEEDBACK_INFO, 0, "Linear Optimization is active");
        // The configuration's inks stand for the output colours until the
        // check or the page's separations say otherwise.
        if (setOutputColours(&r_.settings, config_.inks) != 0)
            return StageResult::Fail;
        // With linear optimisation neither the page colours are read nor the colour spaces
        // checked, so the configuration's inks stay in force.
        if (!linear) {
            std::vector<PageColour> colours;
            if (readPageColours(ticket_, 0, &colours) != 0)
                return StageResult::Fail;
            if (checkOutputColourSpaces({colourCheckJob(ticket_, config_)}, &r_.settings, {colours}) != 0)
                return StageResult::Fail;
        }
        return StageResult::Next;
    }
    StageResult openModule() override
    {
        // The factory has to exist before the module is set up, because setUpJobOutput is handed
        // it. The session owns it from here on.
        r_.factory = createDictFactory();
        if (!r_.factory)
            return StageResult::Fail;
        if (setUpJobOutput(ticket_, &r_.settings, &r_.module, &r_.jobSettings, r_.factory, nullptr, extra_) != 0) {
            logf(FEEDBACK_ERROR, 0, "Error while initializing output module\n");
            failWithLastError("Error while reading settings from config file - initializing output module");
            return StageResult::Fail;
        }
        // Set only after a successful set-up, so the session's destructor never closes a module
        // that failed to open.
        r_.moduleOpen = true;
        return StageResult::Next;
    }
    StageResult readJobs() override
    {
        if (readGeneralJobSettings(ticket_, &r_.job, &r_.settings) != 0) {
            logf(FEEDBACK_ERROR, 0, "Error while getting general job settings\n");
            setLastError("Error while getting general job settings");
            return StageResult::Fail;
        }
        pages_ = r_.job.pageCount;
        if (pages_ < 1) {
            logf(FEEDBACK_ERROR, 0, "Number of pages is negative\n");
            return StageResult::Fail;
        }
        logf(FEEDBACK_INFO, 1, "Number of pages %d\n", pages_);
        delivery_.copies = r_.job.copies;
        delivery_.pages = pages_;
        delivery_.separated = r_.job.separated;
        // Delivery needs the number of every page in the ticket's order, so they are gathered once
        // here, before any page is rendered.
        for (int p = 0; p < pages_; ++p)
            delivery_.pageNumbers.push_back(TESSALINTICKET_Get_Page_Sequence_Number(ticket_, p));
        // With split_ each page, or each duplex job, ends its own output file in endPage;
        // otherwise endJob ends the single file.
        split_ = config_.splitPage != 0;
        processing_ = nowSeconds();
        return StageResult::Next;
    }
    int pageCount() const override { return pages_; }
    StageResult readPage(int p) override
    {
        if (readPageSettings(ticket_, &r_.job, &r_.settings, p) != 0) {
            logf(FEEDBACK_ERROR, 0, "Error while getting page settings \n");
            return StageResult::Fail;
        }
        logf(FEEDBACK_INFO, 1, "Number of proof (output) colors %d\n", r_.settings.colourCount);
        // One-bit input is sampled through tables. They are filled again for each page because the
        // jitter table depends on that page's vertical ratio.
        if (r_.job.bitsPerSample == 1) {
            fillSamplingTables(0, 1);
            fillJitterTable(r_.job.verticalRatio);
        }
        return StageResult::Next;
    }
    StageResult allocatePage(int) override
    {
        const LineBufferShape shape = bufferShape(r_.job);
        const int colours = r_.settings.colourCount;
        // Modes 0 and 10 both mean that no intermediate conversion is set: 10 is the offset of
        // intermediate modes with nothing added. Any other mode needs the buffers with room for
        // intermediate colours.
        doubleBuffers_ = r_.job.intermediate.cc.mode != 10 && r_.job.intermediate.cc.mode != 0;
        const int rc = doubleBuffers_ ? allocateLineBuffersDouble(&buffers_, shape, colours)
                                      : allocateLineBuffers(&buffers_, shape, colours);
        if (rc != 0) {
            logf(FEEDBACK_ERROR, 0, "Error while allocating buffers - job is possibly too big \n");
            setLastError("Error while allocating buffer for unsampled data");
            return StageResult::Fail;
        }
        // The page's width is known once it is fitted; a block line holds
        // the image or the page, whichever is wider.
        fitPage(&r_.job, r_.settings);
        lineWidth_ = std::max(r_.job.outputWidth, r_.job.outputImageWidth);
        // Bands on several threads have blocks of their own.
        if (renderThreads() > 1)
            return StageResult::Next;
        if (allocateScanLineBlock(&block_, colours, kScanLinesPerBlock,
                                  scanLineWords(r_.settings, r_.job.jobCase, lineWidth_))
            != 0) {
            setLastError("Error while allocating buffer for scanlines");
            logf(FEEDBACK_ERROR, 0, "Error while allocating buffer for scanlines \n\n");
            return StageResult::Fail;
        }
        clearScanLineBlock(&block_);
        return StageResult::Next;
    }
    StageResult startPage(int) override
    {
        // Rounded up to whole blocks of 125 lines, and at least one: 1000 lines give 8 blocks and
        // 1001 give 9. The figure serves the progress display, not the end of the loop.
        blocks_ = std::max(1, (r_.job.outputImageHeight + 124) / 125);
        logf(FEEDBACK_INFO, 1, "Total number of blocks %d\n", blocks_);
        toProduce_ = r_.job.outputLineCount;
        // A centred page has blank space of topOffset above and below the image, so 1000 output
        // lines with an offset of 100 leave 800 to produce.
        if (r_.settings.centerPage && r_.job.topOffset >= 1)
            toProduce_ -= 2 * r_.job.topOffset;
        if (TESSALINFEEDBACK_CancelClicked()) {
            // Calls the module directly instead of endOutputJob, so the session is not marked as
            // finished and nothing is delivered.
            r_.module.qrnout_endjob();
            return StageResult::Finish;
        }
        // The module makes the copies itself only below its limit: with a limit of 10, 3 copies
        // are passed as 3, while 10 or more are passed as 1.
        const int copies = r_.job.copies < r_.settings.copyLimit ? r_.job.copies : 1;
        if (int s = startOutputPage(&r_.module, r_.job.outputLineCount, r_.job.outputWidth, copies); s != 0) {
            setLastError("Error in Output module while initializing device/file (qrnout startpage : %d)", s);
            return StageResult::Fail;
        }
        logf(FEEDBACK_NEWPAGE, 0, "%s", "");
        try {
            CStringKeyDict sepinfo = separationsDictionary(r_.settings);
            if (int s = startOutputSeparations(&r_.module, &sepinfo); s != 0) {
                setLastError("Error in Output module while initializing device/file (qrnout_startseparations : %d)", s);
                return StageResult::Fail;
            }
        } catch (const std::exception& e) {
            logf(FEEDBACK_ERROR, 0, "%s", e.what());
            return StageResult::Fail;
        } catch (...) {
            // An exception without a text stops nothing: the module carries on with the page.
            logf(FEEDBACK_ERROR, 0, "%s", "Tessalin internal error");
        }
        TESSALINFEEDBACK_Set_ProgressCaption(const_cast<char*>("Processing Job..."));
        TESSALINFEEDBACK_Update_ProgressValue(0);
        return StageResult::Next;
    }
    StageResult renderLines(int) override
    {
        const int colours = r_.settings.colourCount;
        int done = 0;
        // The blank lines at the top are the larger of the two offsets, not their sum.
        const int leading = std::max(r_.job.topOffset, r_.job.leadingLines);
        if (leading > 0) {
            if (writeBlankLines(&r_.module, leading, r_.job.outputWidth, colours, r_.settings.bitsPerSample) != 0)
                return StageResult::Fail;
            if (r_.job.leadingLines > r_.job.topOffset)
                done = r_.job.leadingLines - r_.job.topOffset;
        }
        // Moved forward on every page, so the times logged at the end split at the start of the
        // last page's lines.
        processing_ = nowSeconds();
        resetTimeCounters(r_.job.jobCase);
        // The generator goes on from the job before: the page's draws are what
        // lies between this state and the one after its lines.
        logf(FEEDBACK_INFO, 1, " DEBUG:  Screening generator : %u before the page's lines\n",
             unsigned(softScreenRandom().s));
        // Lives outside the loop because sampling carries over from one block to the next; it is
        // reset once per page.
        SamplingState state;
        resetLineState(&state);
        const int threads = renderThreads();
        // On several threads renderPageBands takes the place of the block loop. It gets the same
        // start line and state, and its result is likewise a count of lines or a negative number
        // for an error.
        if (threads > 1) {
            const int n = renderPageBands(&r_.job, &r_.module, r_.settings, &buffers_, &state, done, toProduce_,
                                          threads, blocks_, scanLineWords(r_.settings, r_.job.jobCase, lineWidth_));
            if (n < 0)
                return StageResult::Fail;
            done += n;
        } else {
            for (int k = 1;; ++k) {
                logf(FEEDBACK_INFO, 1, "Processing block %d\n", k);
                const int n = processBlock(&r_.job, &r_.module, r_.settings, &buffers_, &block_, &state, done);
                if (n < 0)
                    return StageResult::Fail;
                TESSALINFEEDBACK_Update_ProgressValue(100 * (k + 1) / (blocks_ + 1));
                // The same block is used again, so the lines just handed over are wiped before the
                // next ones are made.
                clearScanLineBlock(&block_);
                done += n;
                // Stops when a block gives no lines, which covers an image shorter than planned,
                // or when enough lines have been produced.
                if (n < 1 || done >= toProduce_)
                    break;
            }
        }
        // Where the screening's generator stands decides every later band:
        // a banded render must leave it where the line-by-line one does.
        logf(FEEDBACK_INFO, 1, " DEBUG:  Screening generator : %u after the page's lines\n",
             unsigned(softScreenRandom().s));
        // The lines below the image: what centring leaves, and what the
        // image did not fill.
        const int written = leading + done;
        // With 1000 output lines, a topOffset of 100 and no leadingLines, a centred page produces
        // 800 lines and gets (1000 - 800) / 2 = 100 blanks below. If the image gave only 750
        // lines, 850 are written and the bottom grows to 150.
        int bottom = toProduce_ < r_.job.outputLineCount ? (r_.job.outputLineCount - toProduce_) / 2 : 0;
        bottom = std::max(bottom, r_.job.outputLineCount - written);
        if (bottom > 0
            && writeBlankLines(&r_.module, bottom, r_.job.outputWidth, colours, r_.settings.bitsPerSample) != 0)
            return StageResult::Fail;
        return StageResult::Next;
    }
    StageResult endPage(int p) override
    {
        if (endOutputPage(&r_.module) != 0)
            return StageResult::Fail;
        const bool last = p == pages_ - 1;
        // Duplex keeps all pages in one output job, so only the last page ends it. Without duplex
        // every page ends its own.
        if (split_ && !(r_.settings.duplex && !last)) {
            // In dimlightMode the split files are finished but not handed to postProcessOutput.
            if (endOutputJob(r_, delivery_, p, !r_.settings.dimlightMode) != 0)
                return StageResult::Fail;
            if (!last) {
                if (startNextOutputJob(&r_.module, &r_.settings, configName_) != 0)
                    return StageResult::Fail;
                // Puts back the protection against unfinished files: from here a failure lets the
                // session's destructor delete the new file again.
                r_.finished = false; // the next file is begun
            }
        }
        // Buffers are released after each page because the next one may differ in size, colours
        // and job case; allocatePage makes them anew.
        freeScanLineBlock(&block_);
        doubleBuffers_ ? freeLineBuffersDouble(&buffers_) : freeLineBuffers(&buffers_);
        clearTransfers(&r_.job);
        return StageResult::Next;
    }
    StageResult endJob() override
    {
        // A split job has already been ended page by page, and ending it again here would close a
        // job that is not open.
        if (!split_ && endOutputJob(r_, delivery_, 0, true) != 0)
            return StageResult::Fail;
        return StageResult::Next;
    }
    StageResult closeOutput() override
    {
        // Cleared before the close is tried, so the session's destructor does not close the module
        // a second time even if this close fails.
        r_.moduleOpen = false;
        const bool sampled = r_.job.jobCase == 0 || r_.job.jobCase == 1;
        return dotsim::closeOutput(&r_.module, preprocessing_, processing_, sampled) == 0 ? StageResult::Next
                                                                                          : StageResult::Fail;
    }

private:
    const TessalinTicket* ticket_;
    const extra_dotsim_options* extra_;
    // Declared before the buffers and the block, so it is destroyed after them; the module and the
    // colour management go last.
    CompositeRender r_;
    char configName_[256] = "", outputName_[256] = "";
    ConfigurationOutput config_;
    DeliveryJob delivery_;
    LineBuffers buffers_;
    bool doubleBuffers_ = false; // with the intermediate set
    ScanLineBlock block_;
    double preprocessing_ = 0, processing_ = 0;
    int pages_ = 0, blocks_ = 0, toProduce_ = 0, lineWidth_ = 0;
    bool split_ = false;
};

} // namespace

// Runs the stages of CompositePath in sequence. A cancel before the start counts as success and
// opens nothing. The path is a local object, so its destructor and that of the session clean up on
// every result.
int renderComposite(const TessalinTicket* ticket, const FeedbackContext*, const extra_dotsim_options* extra)
{
    if (TESSALINFEEDBACK_CancelClicked())
        return 0;
    CompositePath path(ticket, extra);
    return runRenderSequence(path);
}

namespace {

// A separation's simulation colour space and its values.
struct Simulation
{
    int space = 0;
    double values[4] = {0, 0, 0, 0};
};

Simulation simulationOf(const TessalinTicket* t, int page, int sep)
{
    // The first colour space that the ticket has values for wins, in the order RGB, CMYK, Lab. A
    // space of 0 means that none was found, and addSeparation then sets no simulation.
    Simulation s;
    if (TESSALINTICKET_Get_RGB_Simulation_Of_Separation(t, page, sep, s.values) == 0)
        s.space = TESSALIN_COLORSPACE_RGB;
    else if (TESSALINTICKET_Get_CMYK_Simulation_Of_Separation(t, page, sep, s.values) == 0)
        s.space = TESSALIN_COLORSPACE_CMYK;
    else if (TESSALINTICKET_Get_Lab_Simulation_Of_Separation(t, page, sep, s.values) == 0)
        s.space = TESSALIN_COLORSPACE_LAB;
    return s;
}

using TicketPtr = std::unique_ptr<TessalinTicket, void (*)(TessalinTicket*)>;

// Adds one separation to page of the working ticket, with its simulation.
int addSeparation(TessalinTicket* work, int page, const std::string& file, bool monochrome, const char* group,
                  const char* ink, const Simulation& sim)
{
    // In a monochrome job every separation is added as process black, whatever ink it had in the
    // ticket.
    if (TESSALINTICKET_Add_Sep_To_Ticket(work, page, file.c_str(), monochrome ? "process" : group,
                                         monochrome ? "black" : ink)
        != 0) {
        logf(FEEDBACK_ERROR, 0, "Cannot set the separation %s to the ticket \n", file.c_str());
        return -1;
    }
    if (sim.space != 0) {
        // The separation just added is the last one of its page, so its index is the count minus
        // one.
        const int index = TESSALINTICKET_Get_Nr_Of_Separations(work, page) - 1;
        if (TESSALINTICKET_Set_Color_Simulation(work, page, index, sim.space, sim.values) != 0) {
            logf(FEEDBACK_ERROR, 0, "Cannot set color simulation value of the color space: %d \n", sim.space);
            return -1;
        }
    }
    return 0;
}

} // namespace

// Renders each separation as a job of its own. In a ticket of two pages, separations of the same
// colour are paired into one job of two pages; colours found only on the second page follow by
// themselves. The given ticket is never changed: work is rebuilt for every render and remainder
// loses each second-page separation that has found its partner.
int renderSeparated(const TessalinTicket* ticket, const FeedbackContext* feedback, const extra_dotsim_options* extra)
{
    TicketPtr remainder(TESSALINTICKET_Copy_Ticket(ticket), TESSALINTICKET_Delete_Ticket);
    TicketPtr work(TESSALINTICKET_Copy_Ticket(ticket), TESSALINTICKET_Delete_Ticket);
    if (!remainder || !work)
        return -1;
    char configName[256] = "", outputName[256] = "";
    if (TESSALINTICKET_Get_Config_Option(ticket, configName, sizeof configName, outputName, sizeof outputName) != 0) {
        logf(FEEDBACK_ERROR, 0, "Error while getting output settings from ticket\n");
        return -1;
    }
    logf(FEEDBACK_INFO, 0, "Used configuration: %s\n", configName);
    const int pages = TESSALINTICKET_Get_Nr_Of_Pages(ticket);
    const int seq0 = TESSALINTICKET_Get_Page_Sequence_Number(ticket, 0);
    const int seq1 = pages >= 2 ? TESSALINTICKET_Get_Page_Sequence_Number(ticket, 1) : -1;
    const int count = TESSALINTICKET_Get_Nr_Of_Separations(ticket, 0);
    const bool monochrome = TESSALINTICKET_Get_CMS_Mode(ticket) == TESSALIN_CMS_GREYSCALE;
    // Each working job holds only black separations then, so its greyscale mode is replaced by one
    // without colour management.
    if (monochrome)
        TESSALINTICKET_Set_CMS_Mode(work.get(), TESSALIN_CMS_NOCMS);
    // Renders separation sep of page as one job. A non-empty name2 fixes the output name;
    // secondFromRemainder of 0 or more asks for the partner on the second page. The result is that
    // of renderComposite, or -1 if the job could not be put together.
    auto renderOne = [&](int page, int sep, const std::string& name2, int secondFromRemainder) -> int {
        char file[4096] = "", ink[128] = "", group[128] = "";
        int values[2];
        // Second-page indexes refer to remainder, since removing partners has shifted them against
        // the original ticket.
        const TessalinTicket* source = page == 0 ? ticket : remainder.get();
        if (TESSALINTICKET_Get_Separation_Name(source, page, sep, file, sizeof file) != 0) {
            logf(FEEDBACK_ERROR, 0, "Error while getting filename of separation %d of page %d\n", sep, page);
            return -1;
        }
        if (!file[0]) {
            logf(FEEDBACK_ERROR, 0, "Error while getting name of separation %d\n", sep);
            return -1;
        }
        // Missing colour information is accepted only in a monochrome job, where the ink is
        // replaced by process black anyway.
        if ((TESSALINTICKET_Get_Color_Info_Of_Separation(source, page, sep, ink, sizeof ink, group, sizeof group,
                                                         values)
                 != 0
             || !ink[0])
            && !monochrome) {
            logf(FEEDBACK_ERROR, 0, "Error while getting the colorinfo of separation %d in page %d", sep, page);
            return -1;
        }
        const Simulation sim = simulationOf(source, page, sep);
        std::string secondFile;
        Simulation secondSim;
        if (secondFromRemainder >= 0) {
            const int idx = TESSALINTICKET_Get_Index_Of_Color(remainder.get(), 1, ink, group);
            if (idx >= 0) {
                char f2[4096] = "";
                if (TESSALINTICKET_Get_Separation_Name(remainder.get(), 1, idx, f2, sizeof f2) == 0 && f2[0]) {
                    secondFile = f2;
                    // The simulation is read before the removal, because afterwards idx would
                    // point at another separation.
                    secondSim = simulationOf(remainder.get(), 1, idx);
                    TESSALINTICKET_Remove_Separation(remainder.get(), 1, idx);
                } else {
                    logf(FEEDBACK_ERROR, 0, "Error while getting filename of separation on second page\n");
                }
            }
        }
        const std::string shortName = separationShortName(group, ink);
        char named[1024];
        const int seq = page == 0 ? seq0 : seq1;
        // Sequence numbers are printed from 1. With output name "job", short name "Cyan" and pages
        // 0 and 1, a pair becomes "job_1-2_Cyan" and a single separation of the second page
        // "job_2_Cyan". A ticket with one page and a sequence number of 0 or less gets plain
        // "job_Cyan".
        if (!name2.empty())
            std::snprintf(named, sizeof named, "%s", name2.c_str());
        else if (!secondFile.empty())
            std::snprintf(named, sizeof named, "%s_%d-%d_%s", outputName, seq0 + 1, seq1 + 1, shortName.c_str());
        else if (pages == 1 && seq <= 0)
            std::snprintf(named, sizeof named, "%s_%s", outputName, shortName.c_str());
        else
            std::snprintf(named, sizeof named, "%s_%d_%s", outputName, seq + 1, shortName.c_str());
        if (TESSALINTICKET_Set_Config_Option(work.get(), configName, named) != 0) {
            logf(FEEDBACK_ERROR, 0, "Error while setting output filename \n");
            return -1;
        }
        // work still carries the separations of the render before, so its layout is reset before
        // new ones are added.
        TESSALINTICKET_Reset_Job_Layout(work.get());
        // The first separation always lands on page 0 of work, even if it came from the second
        // page of the ticket; page 1 is used only for a partner.
        if (addSeparation(work.get(), 0, file, monochrome, group, ink, sim) != 0)
            return -1;
        if (!secondFile.empty() && addSeparation(work.get(), 1, secondFile, monochrome, group, ink, secondSim) != 0)
            return -1;
        return renderComposite(work.get(), feedback, extra);
    };
    // Partners are looked for only when the ticket has exactly two pages. The first failure ends
    // the whole run.
    for (int i = 0; i < count; ++i)
        if (int rc = renderOne(0, i, std::string(), pages == 2 ? 1 : -1); rc != 0)
            return rc;
    if (pages == 2) {
        // What is left on the second page had no partner on the first. These calls pass -1 and so
        // remove nothing, which keeps the indexes steady while the loop runs.
        for (int i = 0; i < TESSALINTICKET_Get_Nr_Of_Separations(remainder.get(), 1); ++i) {
            char ink[128] = "", group[128] = "";
            int values[2];
            TESSALINTICKET_Get_Color_Info_Of_Separation(remainder.get(), 1, i, ink, sizeof ink, group, sizeof group,
                                                        values);
            char named[1024];
            std::snprintf(named, sizeof named, "%s_%d_%s", outputName, seq1 + 1,
                          separationShortName(group, ink).c_str());
            // Unlike in the first loop, a failure here is logged and the remaining separations are
            // still rendered.
            if (renderOne(1, i, named, -1) != 0)
                logf(FEEDBACK_ERROR, 0, "error while proofing separation %s\n", ink);
        }
    }
    return 0;
}

} // namespace dotsim
