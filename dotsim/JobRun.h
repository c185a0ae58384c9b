// Rendering of one proof ticket: every page into the output module in
// blocks of lines (composite), or one single-separation job per ink
// (separated); and the page fitting and merged sheets of merge tickets.
#pragma once

#include "dotsim/LineSampling.h"
#include "dotsim/OutputDelivery.h"
#include "dotsim/OutputModule.h"
#include "dotsim/OutputJob.h"
#include "dotsim/ProofJob.h"

class CDictContainerFactory;
class CStringKeyDict;
struct FeedbackContext;
struct OutputModule;
struct TessalinTicket;
struct TessalinMergeTicket;

namespace dotsim {

// The output side of a render, released on every way out: the module
// closed, the file it did not finish removed (no half-written proof is left
// for delivery), settings and factory freed; the colour library is started
// with it and ended once.
struct OutputSession
{
    OutputJob settings;
    OutputModule module{};
    CStringKeyDict* jobSettings = nullptr;
    CDictContainerFactory* factory = nullptr;
    bool moduleOpen = false, finished = false;

    OutputSession();
    ~OutputSession();
    OutputSession(const OutputSession&) = delete;
    OutputSession& operator=(const OutputSession&) = delete;
};

int renderComposite(const TessalinTicket* ticket, const FeedbackContext* feedback, const extra_dotsim_options* extra);
int renderSeparated(const TessalinTicket* ticket, const FeedbackContext* feedback, const extra_dotsim_options* extra);

// Sets the page's output width and line count from its image and the
// paper. Returns 0.
int fitPage(ProofJob* job, OutputJob settings);
int renderMergedComposite(const TessalinMergeTicket* ticket, const FeedbackContext* feedback);
int renderMergedSeparated(const TessalinMergeTicket* ticket, const FeedbackContext* feedback);

// ---- shared by the single and the merged renders

// The output modules' dictionary factory of a render, from the logical
// names that ask for checked dictionaries. Null after an ERR line.
CDictContainerFactory* createDictFactory();
// The separations dictionary of the output colours.
CStringKeyDict separationsDictionary(const OutputJob& settings);
// Words of one scan line of the block for a line of width pixels.
std::size_t scanLineWords(const OutputJob& settings, int jobCase, int width);
// The shape of a page's line buffers.
LineBufferShape bufferShape(const ProofJob& job);
// The short name of an ink for output names: the abbreviation of the
// library, else the name cut to 49 characters.
std::string separationShortName(const char* group, const char* ink);
// The end of a page, of an output job (with the delivery of its file when
// asked; the finished file is kept when the delivery fails) and of the
// module with the times of the render, the sampling time among them when
// one-bit input was sampled (job cases 0 and 1). 0 or -1.
int endOutputPage(OutputModule* module);
int endOutputJob(OutputSession& session, const DeliveryJob& delivery, int page, bool deliver);
int closeOutput(OutputModule* module, double preprocessing, double processing, bool sampled);
// Where the processing of a job's lines starts: the sampling time of one-bit
// input (job cases 0 and 1) starts again.
void resetTimeCounters(int jobCase);
// Times of a render, and the sum of the time spent handing lines over.
double writingSeconds();
void addWritingSeconds(double seconds);
void resetWritingSeconds();
double nowSeconds();

} // namespace dotsim
