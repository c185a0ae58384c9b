// The proof job read from a ticket: job options, the separations of the
// current page with their input transfers, geometry and screens, and the
// colour management of the output and the intermediate stage.
#pragma once

#include "dotsim/ColorConversion.h"
#include "dotsim/ColourScreens.h"
#include "dotsim/InkSetup.h"
#include "dotsim/OutputJob.h"

#include <string>
#include <vector>

struct TessalinTicket;
class ITK_TBufferList;
class ITK_TProducer;
class ITK_TPipe;
class SBS_TImageProxy;

namespace dotsim {

// One separation read through the image-acquisition library; a transfer
// without producer is an empty separation.
struct InputTransfer
{
    ITK_TBufferList* buffers = nullptr;
    ITK_TProducer* producer = nullptr;
    ITK_TPipe* pipe = nullptr;
    SBS_TImageProxy* proxy = nullptr;
};

// How contone input samples become ink values: 0 copy, 1 invert, 2 linear.
struct TransferMapping
{
    double scale = 1.0;
    double offset = 0.0;
    int mode = 0;
};

// One separation of a page as the ticket gives it.
struct SeparationRecord
{
    std::string file;
    int plane = 0;
    std::string ink, group;
    int values[2] = {0, 0};
};

// A colour list entry of a page's separations: ink, group and value pair.
struct PageColour
{
    std::string ink, group;
    int values[2] = {0, 0};
};

// Colour management of one stage (output or intermediate).
struct CmsRecord
{
    ColorConversion cc;  // mode, names, strategy, process link, table
    int ticketMode = 0;  // the mode the ticket asked for, kept for later pages
    int flag = 0;        // the process info's flag
    bool linear = false; // the strategy was "linear"
    int outputCount = 0; // output colours
    int inputCount = 0;  // input colours
    std::vector<OutputInk> outputColours;
};

// Output type codes of the configuration's output type text, 0 for an
// unknown text.
int outputTypeCode(const char* text);
// Text from a ticket as UTF-8 (older tickets may hold the 8-bit code page).
std::string toUtf8(const std::string& text);

struct ProofJob
{
    std::vector<InputTransfer> transfers;
    int separationCount = 0;
    int algorithm = 0;
    // Geometry of the current page.
    int outputImageHeight = 0, outputImageWidth = 0;
    int inputHeight = 0, inputWidth = 0;
    int leftOffset = 0, topOffset = 0, leadingLines = 0;
    int outputLineCount = 0, outputWidth = 0;
    bool separated = false;
    int useDgc = 0, copies = 1, scaleToFit = 0;
    int offsetX = 0, offsetY = 0;
    double scale1 = 100.0, scale2 = 100.0; // percent: of the lines, of the pixels
    double verticalRatio = 1.0, horizontalRatio = 1.0;
    double resolutionX = 0.0, resolutionY = 0.0; // of the width and of the height
    int bitsPerSample = 8;
    int jobCase = 3;
    std::vector<ColourScreen> screens;
    CmsRecord output, intermediate;
    int pageCount = 0;
    std::string refinement, inkLimit;
    bool linearOptimisation = false;
    int option1 = 0, option2 = 0;
    // Sampling: input lines per output line and input pixels per output
    // pixel, the window of one-bit sampling, and the input's reading.
    double step1 = 1.0, step2 = 1.0;
    int window = 1;
    int bitOrder = 0, invert = 0, mirror = 0;
    TransferMapping mapping;
    // The separations of the current page, as inks.
    std::vector<SeparationRecord> separations;
    std::vector<InkSpec> inks;
};

// ---- reading the ticket

// Defaults; both colour-management records cleared.
void initProofJob(ProofJob* job);
// Releases what the job holds (transfers, screens, inks, conversions).
void releaseProofJob(ProofJob* job);

// What readConfigurationOutput finds out about a configuration.
struct ConfigurationOutput
{
    int typeCode = 0;
    std::vector<OutputInk> inks;
    int splitPage = 1;
    int monochrome = 0;
};
int readConfigurationOutput(const char* configName, OutputJob* settings, ConfigurationOutput* out,
                            const extra_dotsim_options* extra);

int readGeneralJobSettings(const TessalinTicket* ticket, ProofJob* job, OutputJob* settings);
// The intermediate stage of a job on a merged sheet, after its general
// settings: a "linear" or "preview" strategy converts through the device's
// default profile, a process link becomes the "linear" strategy, and on a
// monochrome configuration a job without a stage gets the process link, so
// that one too goes through "linear". All jobs of the sheet then share the
// device's colours.
void mergedIntermediateStage(ProofJob* job, const ConfigurationOutput& config, const OutputJob& settings);
int readPageSettings(const TessalinTicket* ticket, ProofJob* job, OutputJob* settings, int page);
int readSeparations(const TessalinTicket* ticket, int page, std::vector<SeparationRecord>* separations,
                    std::vector<InkSpec>* inks);
int reorderSeparations(ProofJob* job);
int makeTransfers(ProofJob* job);
int clearTransfers(ProofJob* job);
int readPageColours(const TessalinTicket* ticket, int page, std::vector<PageColour>* colours);

// The ticket's view of the colour management for the output colour check.
struct ColourCheckJob
{
    int mode = 0;
    std::string name; // strategy or profile
};
// Starts on when the intermediate mode is none; 0 when decided, -1 when a
// page's colours cannot be read.
int decideLinearOptimisation(const TessalinTicket* ticket, const ConfigurationOutput& config, const OutputJob& settings,
                             bool* on);
bool inksCompatible(int mode, int typeCode, int monochrome, const std::vector<OutputInk>& configInks,
                    const std::vector<PageColour>& separations, const std::string& name);
// The first job's output colours become the settings' colours; every other
// job must have the same. 0 or -1.
int checkOutputColourSpaces(const std::vector<ColourCheckJob>& jobs, OutputJob* settings,
                            const std::vector<std::vector<PageColour>>& pageColours);
// The mode and name of a job for the output colour check (linear
// optimisation off).
ColourCheckJob colourCheckJob(const TessalinTicket* ticket, const ConfigurationOutput& config);
// Sets the output colours of the settings (count and list). -1 when memory
// runs out.
int setOutputColours(OutputJob* settings, const std::vector<OutputInk>& colours);

// ---- set-ups of a page (colour management, screens)

int setUpColourManagement(ProofJob* job, int outputColours, OutputJob* settings);
int setUpDoubleColourManagement(ProofJob* job, int outputColours, OutputJob* settings);
int setUpScreens(ProofJob* job, OutputJob* settings);

} // namespace dotsim
