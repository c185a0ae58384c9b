// Screen selection (Qrnscrsel): a request (dot shape, ruling, angle,
// resolution) becomes a screen descriptor shared by identical requests, over
// screen blocks shared by every descriptor of the same chain data; load and
// unload drive the download and keep the screen cache.
#pragma once

#include "dotsim/ScreenDescr.h"
#include "dotsim/ScreenResources.h"

#include <cstdint>
#include <string>
#include <vector>

struct scrsel_instance;

namespace dotsim {
constexpr int kMaxInstances = 16;
constexpr int kMaxBlocks = 256;
// Module state for tests: live instances, blocks, descriptors, cache bytes.
int liveInstances();
int blockCount();
int descriptorCount();
size_t cacheSize();

// One request of the common selection: screen type (1 classic, 2 sampled,
// 4 threshold matrix, 8 Vortel) and technology, with the values of the
// request that type uses.
struct ScreenRequest
{
    int type = 1;
    int technology = 0;
    const char* dot = nullptr;
    int group = 1;
    double resolution = 0, ruling = 0, angle = 0;
    int jrot = 0, vreg = 0, hreg = 0;
    const char* suffix = nullptr;
    const char* pressFile = nullptr;
    const char* plateFile = nullptr;
    const char* colourName = nullptr;
    const char* groupName = nullptr;
    int accuracy = 0, xCount = 0, yCount = 0, xStep = 0, yStep = 0;
    // Sampled: xCount * yCount spot values; threshold: xCount * yCount
    // thresholds followed by xStep * yStep values.
    const uint16_t* matrix = nullptr;
};

// What scrsel_descr_info tells of a descriptor. The texts stay valid while
// the descriptor is selected; displayName is malloc'ed for the caller.
struct ScreenDescrInfo
{
    const char* dot = nullptr;
    const char* key = nullptr;
    double requestedRuling = 0, screenRuling = 0, angle = 0, tableAngle = 0;
    int loadCount = 0, type = 0;
    char* displayName = nullptr;
    const char* dgcFile = nullptr;
    const char *pressAsked = nullptr, *plateAsked = nullptr;
    const char *pressCT = nullptr, *pressLW = nullptr, *plateCT = nullptr, *plateLW = nullptr;
};
} // namespace dotsim

scrsel_instance* scrsel_init();
int scrsel_params(scrsel_instance* inst, int levels, int gammaValue, const char* dgcFile, int dgcMode, int cacheLimit,
                  int loadModeRequest);
int scrsel_set_option(scrsel_instance* inst, const char* key, const char* value);
int scrsel_set_debug(scrsel_instance* inst, int level);
// Whether every compensation-name lookup is logged.
int scrsel_set_dgc_logging(scrsel_instance* inst, int flag);
screen_descr* scrsel_get_classic_screen(scrsel_instance* inst, const char* dot, int colourGroup, double resolution,
                                        double ruling, double angle, int jrot, int vreg, int hreg, const char* suffix,
                                        const char* pressFile, const char* plateFile, const char* colourName,
                                        const char* colourGroupName);
// The shorter form: no plate file, empty colour names.
screen_descr* scrsel_get_classic_screen(scrsel_instance* inst, const char* dot, int colourGroup, double resolution,
                                        double ruling, double angle, int jrot, int vreg, int hreg, const char* suffix,
                                        const char* pressFile);
screen_descr* scrsel_get_sampled_screen(scrsel_instance* inst, double resolution, double ruling, double angle,
                                        int accuracy, int xCount, int yCount, const uint16_t* matrix,
                                        const char* pressFile, const char* plateFile, const char* colourName,
                                        const char* colourGroupName);
screen_descr* scrsel_get_sampled_screen(scrsel_instance* inst, double resolution, double ruling, double angle,
                                        int accuracy, int xCount, int yCount, const uint16_t* matrix,
                                        const char* pressFile);
screen_descr* scrsel_get_threshold_screen(scrsel_instance* inst, int xStep, int yStep, int xCount, int yCount,
                                          const uint16_t* matrix, const char* pressFile, const char* plateFile,
                                          const char* colourName, const char* colourGroupName);
screen_descr* scrsel_get_threshold_screen(scrsel_instance* inst, int xStep, int yStep, int xCount, int yCount,
                                          const uint16_t* matrix, const char* pressFile);
// A screen generated for a dot shape; bits per sample must be 1.
screen_descr* scrsel_zqdot_vortel(scrsel_instance* inst, const char* dot, int bitsPerSample, double resolution,
                                  double ruling, double angle, int jrot, int vreg, int hreg, const char* suffix,
                                  const char* pressFile, const char* plateFile, const char* colourName,
                                  const char* colourGroupName, int accuracy);
screen_descr* scrsel_zqdot_vortel(scrsel_instance* inst, const char* dot, int bitsPerSample, double resolution,
                                  double ruling, double angle, int jrot, int vreg, int hreg, const char* suffix,
                                  const char* pressFile, const char* plateFile, int accuracy);
// The common worker of the four requests.
screen_descr* scrsel_beamselect_add(scrsel_instance* inst, const dotsim::ScreenRequest& request);
// A beam count every selected screen can be written with, 0 when there is
// none, -1 on failure; empties the beam list.
int scrsel_beamselect_getbeams(scrsel_instance* inst);
int scrsel_unselect(scrsel_instance* inst, screen_descr* descr);
int scrsel_load(scrsel_instance* inst);
int scrsel_unload(scrsel_instance* inst);
int scrsel_delete(scrsel_instance* inst);
const int* scrsel_descr_intensity_map_ct(scrsel_instance* inst, screen_descr* descr);
// The LW map, or the CT map when the line work has none of its own.
const int* scrsel_descr_intensity_map_lw(scrsel_instance* inst, screen_descr* descr);
// The level itself, or on an accurate descriptor its compensation-table value rounded.
int scrsel_descr_map_level_ct(screen_descr* descr, int level);
int scrsel_descr_map_level_lw(screen_descr* descr, int level);
int scrsel_descr_nomlin10k(scrsel_instance* inst, screen_descr* descr);
// The descriptor at a position of the module list, or null.
screen_descr* scrsel_descr_at(scrsel_instance* inst, int index);
// Key, ruling, angle, load count, type of the descriptor's block and its
// NOSOLID; 0, or -1 for an unknown descriptor.
int scrsel_descr_block_info(scrsel_instance* inst, screen_descr* descr, const char** key, int* ruling, int* angle,
                            int* loadCount, int* type, int* nosolid);
const uint32_t* scrsel_descr_bitmap(scrsel_instance* inst, screen_descr* descr);
int scrsel_descr_maxlevel(scrsel_instance* inst, screen_descr* descr);
// Count (levels + 1), intensity map and compensation table; the LW form
// falls back to the CT tables. 0, or -1 when there are none.
int scrsel_descr_gamma_tables_ct(scrsel_instance* inst, screen_descr* descr, int* count, const int** ints,
                                 const double** reals);
int scrsel_descr_gamma_tables_lw(scrsel_instance* inst, screen_descr* descr, int* count, const int** ints,
                                 const double** reals);
// The selection values of a descriptor; with wantDisplayName a copy of the
// dot's display name (the block key when the screen information has none).
// 0, or -1 for an unknown descriptor.
int scrsel_descr_info(scrsel_instance* inst, screen_descr* descr, dotsim::ScreenDescrInfo* info, bool wantDisplayName);
// Logs every descriptor and every block.
int scrsel_dump(scrsel_instance* inst);
