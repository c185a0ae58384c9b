// The link to digital-press front ends: one process-wide handle, opened on a
// colour-management library in an I/O mode.
#pragma once

#include <memory>

struct TCMSLibrary;
struct CMSDFE_Link;

// A new handle, or null when no link can be made.
CMSDFE_Link* CMSDFE_Init(const std::shared_ptr<TCMSLibrary>& library, int ioMode);
// Releases a handle of CMSDFE_Init; null is allowed.
void CMSDFE_End(CMSDFE_Link* link);
int CMSDFE_OpenCount();

// ---- presses of the front end, from a press file
#include <string>
#include <utility>
#include <vector>

// What the front end knows of one press. Resolutions are (x, y) pairs in
// dots per millimetre; sizes in millimetres.
struct CMSDFE_PressInfo
{
    std::string station;
    std::string hotFolder;
    std::string manufacturer;
    std::string model;
    std::vector<std::pair<double, double>> resolutions;
    double maxPrintableWidth = 0.0;
    double maxPrintableHeight = 0.0;
    bool printsWhite = false;
    bool doubleStrike = false;
};

// Opens the presses of a press file (path; an empty path takes the logical
// name ZQ_DFE_PRESSES). The file holds one section per press, named by its
// full press name:
//   [Press 1 (Offset)]
//   id = 1
//   cms = 3
//   station = ST1, hotfolder = \\host\hot, manufacturer = M, model = X
//   resolutions = 23.622x23.622 47.244x47.244
//   maxwidth = 330.2, maxheight = 482.6
//   inklimit = Limit 300, profile = Press.icc, inkset = Book:Cyan;Book:Magenta
//   white = 1, doublestrike = 0, refinement = R1, inksetnumber = 0
// (one key a line; the keys of PressInks.h are read there).
// Null when the file cannot be read.
CMSDFE_Link* CMSDFE_Init(const char* path);
// The presses of a link opened on a press file, or null.
struct CMSDFE_PressList;
const CMSDFE_PressList* CMSDFE_Presses(CMSDFE_Link* link);
// The full press names in file order (withInternal is accepted and unused).
std::vector<std::string> CMSDFE_GetListOfFullPressNames(CMSDFE_Link* link, bool withInternal);
// 0 with the press and CMS identifiers of a full press name (cmsId may be
// null), else -1.
int CMSDFE_GetPressIdAndCMSID(CMSDFE_Link* link, const char* fullName, int* pressId, int* cmsId);
// 0 with info filled, else -1.
int CMSDFE_GetPressInfo(CMSDFE_Link* link, int pressId, CMSDFE_PressInfo* info);
std::string CMSDFE_GetFullPressName(CMSDFE_Link* link, int pressId, int cmsId);
std::string CMSDFE_GetInkLimit(CMSDFE_Link* link, int pressId, int cmsId);
std::string CMSDFE_GetProfile(CMSDFE_Link* link, int pressId, int cmsId);
