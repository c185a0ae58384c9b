// Screens of a job's output colours over one shared screen-selection
// instance, counted by use.
#include "dotsim/ColourScreens.h"

#include "dotsim/ColorConversion.h"
#include "dotsim/Feedback.h"
#include "dotsim/ScreenSelection.h"
#include "dotsim/SoftScreen.h"

#include "Imported/CommonDefsShared/LogicalNames.h"
#include "Imported/HueCoreShared/InkModel.h"

#include <cstdint>
#include <cstdlib>
#include <vector>

namespace dotsim {

namespace {

// Turns contone lines of a job's output colours into screened dots. Colours that are set up share
// one screen-selection instance, made by the first setup and deleted when the last release brings
// the use count to zero. A colour goes through fill, setup, its lines and release, in that order.
// Setup and lines both work on screening(), which hands back the soft screen of the calling thread
// while a ScreeningThread lives there, and the job's otherwise.
scrsel_instance* gInstance = nullptr;
int gUsers = 0;

SoftScreen& jobScreening()
{
    static SoftScreen s;
    return s;
}

thread_local SoftScreen* tThreadScreening = nullptr;

SoftScreen& screening() { return tThreadScreening ? *tThreadScreening : jobScreening(); }

int sourcePixels(const ColourScreen& s, int width)
{
    // The fraction is dropped: 1001 output pixels at 600 in and 1200 out take 500 source bytes. An
    // output resolution of zero gives none.
    return s.outputResolution > 0 ? int(double(width) * s.inputResolution / s.outputResolution) : 0;
}

// Screens count source bytes into words (width output pixels at line y).
void screen(ColourScreen& s, const unsigned char* source, int count, uint32_t* words, int width, int y)
{
    SoftScreen& ss = screening();
    OutputLine line{words, 1};
    ss.lineStart(&line, y, width);
    Span span;
    span.descr = s.descriptor;
    span.source.data = source;
    span.source.count = count;
    span.source.num = s.inputResolution > 0 ? s.inputResolution : 1;
    span.source.den = s.outputResolution > 0 ? int(s.outputResolution) : 1;
    ss.screenSpan(span, 0, width);
}

} // namespace

int colourScreenUsers() { return gUsers; }

int screenLineDraws(const ColourScreen& s) { return screening().drawsChainOffset(s.descriptor) ? 1 : 0; }

struct ScreeningThread::Screen
{
    SoftScreen soft;
};

// Copies the job's soft screen as it stands now and makes the copy current for this thread. The
// pointer is thread-local, so the object must be destroyed on the thread that made it, and a
// thread holds one at a time.
ScreeningThread::ScreeningThread() : screen_(new Screen{jobScreening()}) { tThreadScreening = &screen_->soft; }

ScreeningThread::~ScreeningThread()
{
    tThreadScreening = nullptr;
    delete screen_;
}

// Overwrites the whole record, instance and descriptor included, without releasing them, so a
// colour that was set up must be released first or its use stays counted. An empty dot-gain name
// later makes the colour pass through.
void fillColourScreen(ColourScreen* s, int outputResolution, int inputResolution, int ruling, const char* dot,
                      double angle, const char* dotGainName, int bitsPerSample, const char* suffix)
{
    if (!s)
        return;
    *s = ColourScreen{};
    s->outputResolution = outputResolution;
    s->inputResolution = inputResolution;
    s->ruling = ruling;
    s->dot = dot ? dot : "";
    s->angle = angle;
    s->dotGainName = dotGainName ? dotGainName : "";
    s->bitsPerSample = bitsPerSample;
    s->suffix = suffix ? suffix : "";
}

int setUpColourScreen(ColourScreen* s, const char* colourGroup, const char* colourShortName)
{
    if (!s)
        return -1;
    if (gUsers == 0) {
        gInstance = scrsel_init();
        if (!gInstance) {
            logf(FEEDBACK_ERROR, 0, "Error in fuction : scrsel_init \n");
            logf(FEEDBACK_ERROR, 0, "Cannot initialise screening software \n\n");
            return -1;
        }
        // Levels, gamma and mode are taken from the first colour only; later colours share what it
        // set.
        if (const int v = scrsel_params(gInstance, s->levels, s->gammaValue, nullptr, s->dgcMode, 0, 0); v != 0) {
            logf(FEEDBACK_ERROR, 0, "Error while setting screenparameters \n\n");
            logf(FEEDBACK_ERROR, 0, "Function scrsel_params returned with error value %d\n", v);
            scrsel_delete(gInstance);
            gInstance = nullptr;
            return v;
        }
    }
    // Counted before the descriptor is fetched, so a setup that fails from here on still holds its
    // use, and releaseColourScreen gives it back. Failures above leave the count as it was.
    ++gUsers;
    s->instance = gInstance;
    scrsel_set_debug(gInstance, std::atoi(lognamOr("SCRDEBUG").c_str()));
    screening().setup(s->bitsPerSample, nullptr);
    char colour[128] = "";
    TIDB_Shrt2Cn(colourGroup, colourShortName, colour, sizeof colour);
    s->descriptor = scrsel_get_classic_screen(gInstance, s->dot.c_str(), s->bitsPerSample, s->outputResolution,
                                              s->ruling, s->angle, s->jrot, 0, 0, s->suffix.c_str(),
                                              s->dotGainName.c_str(), "", colour, colourGroup ? colourGroup : "");
    if (!s->descriptor) {
        logf(FEEDBACK_ERROR, 0, "Error while getting screen\n");
        return -1;
    }
    s->intensityMap = scrsel_descr_intensity_map_ct(gInstance, s->descriptor);
    if (!s->intensityMap) {
        logf(FEEDBACK_ERROR, 0, "Error while calculating the intensity map for DGC %s \n", s->dotGainName.c_str());
        return -1;
    }
    scrsel_unload(gInstance);
    if (scrsel_load(gInstance) != 0)
        return -1;
    if (s->dotGainName.empty()) {
        // Entry 256 wraps to 0, the same source value the ramp below has at that place.
        for (int i = 0; i < 257; ++i)
            s->transfer[i] = (unsigned char)i;
        s->passThrough = 1;
        return 0;
    }
    // The transfer table: the ramp as a line of the colour, through its
    // intensity map, screened at line 0, so a copied line takes the press
    // compensation a screened one takes. It is screened one source pixel per
    // device pixel whatever the colour's ratio: the table serves only lines
    // that are not resampled, and at another ratio its entries would be
    // other ramp values or bytes past the ramp's end.
    s->passThrough = 0;
    unsigned char ramp[257];
    for (int i = 0; i < 256; ++i)
        ramp[i] = (unsigned char)i;
    ramp[256] = 0;
    for (unsigned char& v : ramp)
        v = (unsigned char)(s->intensityMap[v] & 0xFF);
    const int saved = s->inputResolution;
    const double savedOut = s->outputResolution;
    std::vector<uint32_t> words((257 * size_t(s->bitsPerSample) + 31) / 32 + 1, 0);
    // screen() takes its ratio from the record, so both resolutions are set to 1 for the ramp and
    // must be put back before the colour's real lines are screened.
    s->inputResolution = 1;
    s->outputResolution = 1;
    screen(*s, ramp, 257, words.data(), 257, 0);
    s->inputResolution = saved;
    s->outputResolution = savedOut;
    const int bps = s->bitsPerSample, top = (1 << bps) - 1;
    for (int i = 0; i < 257; ++i) {
        // Samples lie from the lowest bit of each word up. With 2 bits, sample 20 starts at bit
        // 40, that is word 1 shifted by 8, and a value of 2 becomes 2 * 255 / 3 = 170.
        const size_t bit = size_t(i) * size_t(bps);
        const unsigned v = (words[bit / 32] >> (bit % 32)) & unsigned(top);
        s->transfer[i] = (unsigned char)(v * 255 / unsigned(top));
    }
    return 0;
}

int screenColourLine(ColourScreen* s, unsigned char* line, ScanLine* out, int width, int y)
{
    if (!s || !s->descriptor || !line || !out || !out->data || width < 0)
        return -1;
    const int count = sourcePixels(*s, width);
    // The map is applied in place, so a line passed in twice would be mapped twice.
    if (!s->passThrough && s->intensityMap)
        for (int i = 0; i < count; ++i)
            line[i] = (unsigned char)(s->intensityMap[line[i]] & 0xFF);
    // Block lines are word-aligned slots of the scan-line block.
    screen(*s, line, count, reinterpret_cast<uint32_t*>(out->data), width, y);
    // Set without looking at the dots: 1 here does not prove that the line holds ink.
    out->inked = 1;
    return 0;
}

void releaseColourScreen(ColourScreen* s)
{
    if (!s)
        return;
    // No instance means no use was taken, so the count stays. The descriptor is given up before
    // the instance, which may be deleted just below.
    if (s->instance) {
        if (s->descriptor)
            scrsel_unselect(s->instance, s->descriptor);
        scrsel_unload(s->instance);
        if (--gUsers == 0) {
            scrsel_delete(gInstance);
            gInstance = nullptr;
        }
    }
    s->instance = nullptr;
    s->descriptor = nullptr;
    s->suffix.clear();
}

} // namespace dotsim
