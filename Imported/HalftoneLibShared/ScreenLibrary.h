// The screen library: CSB screen files (header, data check), rotation of
// chain data, the technology treatments and screen generation.
#pragma once

#include "Imported/HalftoneLibShared/ScreenHeader.h"

#include <cstddef>
#include <cstdint>
#include <cstdio>

// Reads the 256-byte CSB header from the start of file; 0 on success, text
// (at least 256 bytes, may be null) gets the reason otherwise.
int load_csbheader_from_screenlib(const char* fileName, ScreenHeader* header, FILE* file, char* text);
// 0 when the data's check word (header word 108, CRC-32 of SCRDATLEN
// bytes) matches.
int check_csbdata(const ScreenHeader* header, const unsigned char* data);
// Writes a CSB file of the header and data (the check word and data
// position are set here); 0 on success.
int write_csb_file(const char* path, ScreenHeader header, const unsigned char* data);
// The 256 header bytes as stored.
void encode_csbheader(const ScreenHeader& header, unsigned char bytes[256]);
bool decode_csbheader(const unsigned char bytes[256], ScreenHeader* header);

// Rotation of NC chains of CL pixels (ZMODSC values of bytesPerValue bytes
// each) into out, which holds as many bytes as the data.
void SsbRotateChains(const ScreenHeader* header, const unsigned char* data, int bytesPerValue, unsigned char* out);
// Rotated chain data (1, 2 or 4 bytes per value) into a new malloc'ed block
// (*out); returns its length, or 0 when it cannot. Run-coded data (0x7301)
// comes back with every pixel's run ended by a 0, so its length can change.
int SsbRotate(void* zone, const ScreenHeader* header, const unsigned char* data, unsigned char** out);
// Technology treatments: the stand-in passes the data through unchanged
// (a copy in *out) and says so on standard output; the length or -1.
int SsbSwingle(void* zone, const ScreenHeader* header, const unsigned char* data, unsigned char** out,
               const void* technology, double resolution, int debug);
int SsbRumbo(void* zone, const ScreenHeader* header, const unsigned char* data, unsigned char** out,
             const void* technology, int debug);

// Placement flags of a generated screen: its chains are walked in reverse
// (reversal), take the half-dot shift (shift) or swap their direction (swap).
struct GeneratedScreenFlags
{
    int reversal = 0, shift = 0, swap = 0;
};

// Error codes of the generators (0 is success).
constexpr int kScrGenBadArgument = 1;
constexpr int kScrGenNoMemory = 2;
constexpr int kScrGenSupercellTooLarge = 3;
constexpr int kScrGenUnknownDot = 4;

// A screen from a spot function sampled on xCount x yCount points over one
// cell (matrix row-major, larger values darken later) at the given
// resolution (dpi), ruling (lpi) and angle (degrees): the rational-tangent
// supercell nearest to the request, no larger than maxSupercell pixels a
// side, as a square tile of one chain per row with one-byte thresholds
// 1..levels, GAMTYPE 3 (per-level data by ScrGenLevelData). Accuracy, centre scheme, fill method and seamless pixels are
// taken and not used by this library. 0, or an error code.
int ScrGenSampled2(void* zone, double resolution, double ruling, double angle, int accuracy, int xCount, int yCount,
                   const uint16_t* matrix, int levels, int maxSupercell, int debug, int centreScheme, int fillMethod,
                   int seamlessPixels, ScreenHeader* header, unsigned char** data, GeneratedScreenFlags* flags);
// The same, without per-level data (GAMTYPE 0), for a dot shape named by the system's dot names (first letter
// "e" ellipse, "l" line, "s" square, any other round); levels -1 takes 255.
// A non-zero angle convention measures the angle clockwise.
int ScrGenSampled_ZQDot2(void* zone, double resolution, double ruling, double angle, int accuracy, const char* dot,
                         int levels, int maxSupercell, int debug, int centreScheme, int fillMethod, int angleConvention,
                         int seamlessPixels, ScreenHeader* header, unsigned char** data, GeneratedScreenFlags* flags);

// Per-level data of a generated screen (its extra data): for each level
// 1..MAXLEVEL five words, the area of the dot (pixels whose threshold is at
// most the level), its vertical and horizontal edges, and its inner and
// outer corners, counted over the tile as it repeats. One-byte threshold
// chains of NC x CL pixels only. *records gets MAXLEVEL * 5 malloc'ed words;
// 0, or an error code.
int ScrGenLevelData(const ScreenHeader* header, const unsigned char* data, int32_t** records);

// A threshold screen from a threshold matrix of xCount x yCount values
// (1..levels) tiled with steps (xStep, yStep): header (GAMTYPE 3) and
// one-byte chain data (malloc'ed). 0, or a non-zero error code.
int ScrGenThreshold(void* zone, int xStep, int yStep, int xCount, int yCount, const uint16_t* matrix, int levels,
                    int debug, ScreenHeader* header, unsigned char** data);
