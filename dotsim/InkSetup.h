// Separations as inks of the colour-management library, and the set-up of
// a job's colour strategy or process link for conversion.
#pragma once

#include "dotsim/OutputJob.h"

#include <cstddef>

struct ColorConversion;
struct TProcLink;

// One separation of a job.
struct InkSpec
{
    char* group = nullptr; // ink book, "process", "designer" or empty
    char* name = nullptr;
    double opacity = 0.0;
    int hasRgb = 0;
    double rgb[3] = {0, 0, 0};
    int hasCmyk = 0;
    double cmyk[4] = {0, 0, 0, 0};
    int hasLab = 0;
    double lab[3] = {0, 0, 0};
};

namespace dotsim {

void clearInkSpec(InkSpec& ink);
int copyInkSpec(InkSpec& to, const InkSpec& from);
void releaseInkSpec(InkSpec& ink);
// Sets group and name (owned copies); -1 when a copy fails.
int setInkSpecNames(InkSpec& ink, const char* group, const char* name);
void setRgbSimulation(InkSpec& ink, double r, double g, double b);
void setCmykSimulation(InkSpec& ink, double c, double m, double y, double k);
void setLabSimulation(InkSpec& ink, double l, double a, double b);

// Sets up cc (strategy, inks, opacities, conversion) for n separations.
// 0; -1 on failure; -2 when memory runs out.
int setupStrategy(ColorConversion& cc, const InkSpec* inks, int n, int pixelsPerCall, int tableMode,
                  int fromOutputSpace, int prooferInkCount, const InkSpec* prooferInks);
// Mode 4: a process link from the separations to the output process.
int Get_Process_Link(TProcLink** result, int m, int n, const InkSpec* inks, ColorConversion& cc);
int readStrategyOutputInks(const char* strategy, int n, const InkSpec* inks, OutputInk* list, int capacity, int* count);
int shortInkName(const char* group, const char* name, char* result, size_t capacity);
int indexOfProcessBlack(const InkSpec* inks, int n);
int allProcess(InkSpec* inks, int n);
int profileChannelCheck(int n, const char* profile);
const char* defaultProfileName(int outputColour, int greyscale);

} // namespace dotsim
