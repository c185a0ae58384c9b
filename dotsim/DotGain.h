// Dot-gain compensation of a screen descriptor: from its compensation table
// (contone level to wanted tone) and its density curve, the intensity map
// applied to contone values, or the step and flip tables an accurate load
// builds into the bit tables.
#pragma once

#include "dotsim/ScreenDescr.h"

#include <string>
#include <vector>

struct CCurveContext;

// The dot-gain set of a selection instance: density-model parameters and
// the global ("single") compensation curve over the levels 0..L.
struct dgc_set
{
    int gammaValue = 0;
    int methodOverride = 0; // nonzero forces that density model
    int dgcMode = 0;
    int debug = 0;
    int levels = 0;
    int tableSize = 0;
    std::vector<double> global;      // in levels; identity without a global file
    std::vector<double> scratch;     // chained curves
    CCurveContext* curves = nullptr; // the instance's, not owned
    std::string globalFile;          // empty when none
};

namespace dotsim {

constexpr int kWrongCompensationMethod = 3009;
constexpr int kNoDgcSet = 201;
constexpr int kDgcFileNotFound = 2001;
constexpr int kPressResourceNotOpened = 29436;
constexpr int kGlobalResourceNotOpened = 29437;
constexpr int kPlateResourceNotOpened = 29438;

// Creates a dot-gain set; null when the global file (if any) cannot be read.
dgc_set* dgcSetCreate(CCurveContext* curves, int gammaValue, const char* globalFile, int dgcMode, int levels,
                      int debug);
void dgcSetRelease(dgc_set* set);
void dgcSetDebug(dgc_set* set, int level);
// Forces the density model of the set's screens (0: chosen from the screen).
void dgcSetMethodOverride(dgc_set* set, int method);

// The CT and LW compensation names (256 bytes each) that one compensation
// file gives a screen; log: pass the outcome to the information printer.
// 0, kDgcFileNotFound or the curve library's error.
int getscrdgcnam(const dgc_set& set, bool log, const char* file, char* ctName, char* lwName, const char* dot,
                 double ruling, double angle, int colourGroup, const char* colourName, const char* colourGroupName,
                 bool plate);

// True when the line-work names call for tables of their own.
bool lineWorkDiffers(const std::string& pressCT, const std::string& pressLW, const std::string& plateCT,
                     const std::string& plateLW);

// The CT table (always) and the LW table (only when the LW names differ)
// from press, global and plate curves, in levels. 0 or an error code.
int compensationTables(const dgc_set* set, std::vector<double>& ct, std::vector<double>& lw, const std::string& pressCT,
                       const std::string& pressLW, const std::string& plateCT, const std::string& plateLW);

// Builds the maps of d for load mode 0 (normal), 1 or 2 (accurate). ct and
// lw are the compensation tables in levels (L + 1 values; lw empty when the
// line-work names equal the continuous-tone ones); the density curve must be
// in d.densities. threshold: the screen is a threshold screen.
int descriptorMaps(screen_descr& d, int levels, int loadMode, bool threshold, int ditherMode,
                   const std::vector<double>& ct, const std::vector<double>& lw, int debug);

// Download of the descriptor's bit tables by its block's load mode (0
// normal, 1 or 2 accurate) and identification, then NOSOLID: the override
// when given (>= 0), else 1 when an accurate LW table rounds below 255 at
// 255, always 1 when the header says so. 1 on success.
int downloadScreen(screen_descr& d, int loadMode, const ScreenHeader& header, int levels, int nosolidOverride,
                   int debug);

} // namespace dotsim
