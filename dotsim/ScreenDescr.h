// The records of the screening engine: a screen block (the chain data of one
// screen file or generated screen) and a screen descriptor (a placed screen
// with its compensation maps and, once loaded, its bit tables).
#pragma once

#include "dotsim/DensityCurves.h"
#include "dotsim/ScreenResources.h"

#include "Imported/HalftoneLibShared/ScreenHeader.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

struct screen_descr;

// Screen technology of a selection: travels unchanged from the instance into
// descriptors and blocks and on to the screen library.
struct technology_params
{
    double swingleRuling = 0.0;
    double swingleAngle = 0.0;
    int swingleShape = 18;
    int minDotHighlight = 0;
    int minDotShadow = 0;
    int rumboProgressiveHighlight = 0;
    int rumboProgressiveShadow = 0;
    int gap = 0;
    double rumboDistHighlight = 0.0;
    double rumboDistShadow = 0.0;
    int rumboScaffoldHighlight = 0;
    int rumboScaffoldShadow = 0;
    int technology = 0; // 0 classic, 1 QuellanXM, 2 Vortel, 3 Seamless, 4 VortelXM
    unsigned char rest[4824 - 68] = {};
};
static_assert(sizeof(technology_params) == 4824);
static_assert(offsetof(technology_params, rumboDistHighlight) == 40);
static_assert(offsetof(technology_params, technology) == 64);

struct screen_block
{
    char SCRFN[80] = {};
    ScreenHeader header;
    int isb = 0;
    int asymmetric = 0;
    int rotated = 0;
    unsigned char* chainData = nullptr; // malloc'ed
    int SCRDATLEN = 0;
    int loadCount = 0;
    int refCount = 0;
    int type = 1;
    int ruling = 0;
    int angle = 0;
    int loadMode = 0;
    char key[64] = {};
    std::string entryFile; // the screen file of the lineature entry
    screen_descr* first = nullptr;
    // Generated screens (types 2, 4, 8): the request values they were made
    // for, a copy of their lineature entry and of the matrix (the caller's
    // matrix may be gone by the next request that compares with it).
    int xCount = 0, yCount = 0, accuracy = 0, xStep = 0, yStep = 0;
    dotsim::lineature_entry entry;
    std::vector<uint16_t> matrix;
    technology_params technology;
    // The generator's per-level data (GAMTYPE 3), freed with the block.
    dotsim::LevelData generatedLevels;
};

struct screen_descr
{
    screen_descr* next = nullptr;
    int A = 0, B = 0, N = 0, M = 0;
    int NCHAINS = 0, CHAINLEN = 0, MAXLEV = 0, GAMPIX = 0, GAMTYPE = 0;
    double NOMLIN10K = 0;
    double requestedRuling = 0, screenRuling = 0, angle = 0, tableAngle = 0;
    int VSHIFT = 0, HSHIFT = 0, CHAINSTEP = 0, REVSTEP = 0, ZMODSCALE = 1, REVFLAG = 0, NOSOLID = 0;
    int SCREENDATNUM = 0;
    const unsigned char* chainData = nullptr;
    int SCRDATLEN = 0;
    // Compensation (Qrndgcgam): maps and tables over the levels 0..L, the
    // density curve over the screen steps 0..MAXLEV. Empty LW members fall
    // back to the CT ones.
    std::vector<int> intensityMapCT, intensityMapLW;
    std::vector<double> gammaTableCT, gammaTableLW;
    std::vector<double> densities;
    std::vector<int> flipCT, flipLW;
    std::vector<double> flipRealCT, flipRealLW;
    std::string pressCT, pressLW, plateCT, plateLW; // compensation names, empty for none
    std::string pressAsked, plateAsked;             // compensation files requested
    char dotName[64] = {};
    // Loaded bit tables.
    int NUMLONGCHAIN = 0, NUMINTENS = 0, NUMCHAINS = 0, CHAINBITMAPLEN = 0;
    size_t BITMAPLEN = 0; // bytes
    uint32_t* bitTable = nullptr;
    int RCHAINLEN = 0;
    int bytesPerPixel = 1;
    int accurate = 0;
    int REFCOUNT = 0;
    int levels = 255;
    int gammaValue = 0, dgcMode = 0;
    std::string dgcFile;
    technology_params technology;
};

namespace dotsim {

// Copies the screen geometry of a block's header into a descriptor
// (placement rev/rot selects the shift pair).
void describeFromBlock(screen_descr& d, const screen_block& b, int rev, int rot);

} // namespace dotsim
