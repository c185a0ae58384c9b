// The screen of each output colour of a job: a descriptor of the shared
// screen-selection instance, the colour's intensity map and transfer table,
// and the screening of one contone line into a block line.
#pragma once

#include <string>

struct ScanLine;
struct scrsel_instance;
struct screen_descr;

namespace dotsim {

struct ColourScreen
{
    scrsel_instance* instance = nullptr;
    screen_descr* descriptor = nullptr;
    double angle = 0, ruling = 0, outputResolution = 0;
    int inputResolution = 0;
    std::string dot, dotGainName;
    int jrot = 0, reserved[2] = {0, 0};
    int levels = 255, gammaValue = 0, dgcMode = 0;
    const int* intensityMap = nullptr;
    int bitsPerSample = 1;
    std::string suffix;
    unsigned char transfer[257] = {};
    int passThrough = 1;
};

void fillColourScreen(ColourScreen* s, int outputResolution, int inputResolution, int ruling, const char* dot,
                      double angle, const char* dotGainName, int bitsPerSample, const char* suffix);
// Selects the colour's screen (the shared instance made on first use). 0,
// -1, or the error value of scrsel_params.
int setUpColourScreen(ColourScreen* s, const char* colourGroup, const char* colourShortName);
// Screens the first width * input / output resolution bytes of line (changed
// in place by the intensity map unless the colour passes through) into the
// block line at line number y, width output pixels. 0 or -1.
int screenColourLine(ColourScreen* s, unsigned char* line, ScanLine* out, int width, int y);
void releaseColourScreen(ColourScreen* s);
// Generator draws of one line screened by screenColourLine.
int screenLineDraws(const ColourScreen& s);

// A band worker's own soft screen, a copy of the job's, used by
// screenColourLine on the thread that holds it.
class ScreeningThread
{
public:
    ScreeningThread();
    ~ScreeningThread();
    ScreeningThread(const ScreeningThread&) = delete;
    ScreeningThread& operator=(const ScreeningThread&) = delete;

private:
    struct Screen;
    Screen* screen_;
};

// Users of the shared instance (for the tests).
int colourScreenUsers();

} // namespace dotsim
