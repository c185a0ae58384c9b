// Screen selection (Qrnscrsel): a request (dot shape, ruling, angle,
// resolution) becomes a screen descriptor shared by identical requests, over
// screen blocks shared by every descriptor of the same chain data; load and
// unload drive the download and keep the screen cache.
#pragma once

#include "dotsim/ScreenDescr.h"
#include "dotsim/ScreenResources.h"

#include <functional>
#include <string>
#include <vector>

struct scrsel_instance;

namespace dotsim {
// Opens a resource database file and gives its values; false when it
// cannot be read. The record-database reader of the screen folder plugs in
// here.
using ResourceFileReader = std::function<bool(const std::string& path, ResourceLookup& lookup)>;
void setResourceFileReader(ResourceFileReader reader);
constexpr int kMaxInstances = 16;
constexpr int kMaxBlocks = 256;
// Module state for tests: live instances, blocks, descriptors, cache bytes.
int liveInstances();
int blockCount();
int descriptorCount();
size_t cacheSize();
} // namespace dotsim

scrsel_instance* scrsel_init();
int scrsel_params(scrsel_instance* inst, int levels, int gammaValue, const char* dgcFile, int dgcMode, int cacheLimit,
                  int loadModeRequest);
int scrsel_set_option(scrsel_instance* inst, const char* key, const char* value);
int scrsel_set_debug(scrsel_instance* inst, int level);
screen_descr* scrsel_get_classic_screen(scrsel_instance* inst, const char* dot, int colourGroup, double resolution,
                                        double ruling, double angle, int jrot, int vreg, int hreg, const char* suffix,
                                        const char* pressFile, const char* plateFile, const char* colourName,
                                        const char* colourGroupName);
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
