// Screen set-up of a page: one screen record per output colour, chosen by
// the job case (resampling one-bit input, screening contone input, or the
// descriptor of contone output) and loaded through the screen selection.
#include "dotsim/Feedback.h"
#include "dotsim/OutputJob.h"
#include "dotsim/ProofJob.h"

#include "Imported/CommonDefsShared/LogicalNames.h"

#include <cmath>
#include <cstdlib>
#include <string>

namespace dotsim {

namespace {

constexpr double kDefaultAngles[4] = {15, 45, 90, 75};

// The ruling of the older proofing product's screens: the logical name, 300
// when it is undefined, empty or 0.
int pastelleRuling()
{
    std::string text;
    const int v = lognam("ZQ_DIMLIGHT_LIN_PASTELLE_SCREENS", text) ? std::atoi(text.c_str()) : 0;
    return v != 0 ? v : 300;
}

} // namespace

int setUpScreens(ProofJob* job, OutputJob* settings)
{
    TESSALINFEEDBACK_Set_ProgressCaption(const_cast<char*>("Loading Screens..."));
    for (ColourScreen& s : job->screens)
        releaseColourScreen(&s);
    job->screens.clear();
    const int colours = settings->colourCount;
    if (colours < 1 || !settings->outputInks) {
        logf(FEEDBACK_ERROR, 0, "Cannot allocate array of four screen-structures for screens\n");
        return -1;
    }
    job->screens.resize(size_t(colours));
    // The input resolution of a screen is the one its lines are resampled
    // across: the resolution of the width at the job's pixel scale, so its
    // ratio to the output resolution is the job's pixel step and a line is
    // screened over its whole width (the height's resolution would take
    // part of the line, or read past it).
    const int y = int(job->resolutionX / job->scale2 * 100.0);
    const int r = int(settings->resolution);
    const bool dimlight = settings->dimlightMode != 0;
    for (int i = 0; i < colours; ++i) {
        ColourScreen& s = job->screens[size_t(i)];
        const ScreenInfo* info = settings->screenInfo ? &settings->screenInfo[i] : nullptr;
        const char* d = info ? info->dgcFile : "";
        const double a = kDefaultAngles[i % 4];
        switch (job->jobCase) {
        case 0:
            if (dimlight)
                fillColourScreen(&s, 4000, 4000, pastelleRuling(), "M", a, d, 1, "_SIS");
            else
                fillColourScreen(&s, 4000, 4000, 900, "M", a, d, 1, "_inkjet");
            break;
        case 1: fillColourScreen(&s, 600, 600, 300, "q", a, d, 8, "_inkjet"); break;
        case 2:
            if (dimlight)
                fillColourScreen(&s, r, y, int(r * pastelleRuling() / 4000), info ? info->dotShape : "",
                                 info ? info->angle : a, d, 1, "_SIS");
            else
                fillColourScreen(&s, r, y, info ? int(info->linesPerInch) : 0, info ? info->dotShape : "",
                                 info ? info->angle : a, d, 1, "_inkjet");
            break;
        default: fillColourScreen(&s, r, y, 600, "q", 0.0, d, settings->bitsPerSample, "_inkjet"); break;
        }
        if (setUpColourScreen(&s, settings->outputInks[i].group, settings->outputInks[i].name) != 0) {
            logf(FEEDBACK_ERROR, 0, "Error while loading Pastelle-screen !\n");
            return -1;
        }
        TESSALINFEEDBACK_Update_ProgressValue(100 * (i + 1) / colours);
    }
    return 0;
}

} // namespace dotsim
