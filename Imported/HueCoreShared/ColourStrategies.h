// Colour strategies and process links: conversions of separations (inks)
// to the channels of an output process, line by line or as interleaved
// pixel blocks.
#pragma once

struct TInk;
struct TProc;
struct TColTransf;
struct TProcLink;

// Ink limiting of converted output lines (the ink-limitation library's
// convert function); non-zero on failure.
typedef int (*TCMS_InkLimitFunction)(void* limitation, unsigned char** lines, int pixels);

// Intent ids: 1 perceptual, 2 saturation, 3 relative colorimetric (the
// default), 4 absolute colorimetric.
constexpr int TCMS_ICC_PERC_MATCH = 1;
constexpr int TCMS_ICC_SATU_MATCH = 2;
constexpr int TCMS_ICC_RELA_MATCH = 3;
constexpr int TCMS_ICC_ABSO_MATCH = 4;
// The id of an intent name (its constant name or "perceptual",
// "saturation", "relative", "absolute", without regard to case), or -1.
int TCMS_MatchName2MatchId(const char* name);
// The constant name of an intent id ("TCMS_ICC_RELA_MATCH" for 3), or null
// for an unknown id.
const char* TCMS_MatchId2MatchName(int id);

// Library start and end (counted); TCMS_Init also reads the colour
// settings folder.
int TCMS_Init();
void TCMS_End();
// Switches the look-up of generated names in the settings database off (1)
// and on (0); the stand-in keeps generated processes in memory either way.
void TCMS_DisableDBSearch(int disable);

// A strategy from an input process (empty: the inks handed to the
// conversion) to an output process.
TColTransf* TCMS_ColtransfNewSrcDst(const char* name, const char* source, const char* destination, int reserved1,
                                    int intentValue, int renderingIntent, int reserved2, int lastOption);
// A strategy of the colour settings by name: the built-ins "preview"
// (to "crom_offs"), "preview_cmy" (to "gray_cmy.icc"), "preview_cmykog"
// (to "cmykog") and "linear" (inks unchanged). Null when unknown.
TColTransf* TCMS_ColTransfDBNewCopy(const char* name);
void TCMS_ColTransfKill(TColTransf* strategy);
// Exports the strategy as a strategy package (StrategyPackages.h) with the
// profiles, curves and ink books it refers to. The progress
// function gets the context and a percentage; an answer of 1 stops the
// export, which then leaves no file. 0 on success, -1 on failure (errno the
// system's reason when the file could not be written, else 0), -2 when
// stopped.
int TCMS_ColTransfExport(const TColTransf* strategy, const char* path, void* context, int (*progress)(void*, float));
const char* TCMS_ColTransfGetName(const TColTransf* strategy);
// The library's last error (or message) for the strategy; empty when none.
const char* TCMS_ColTransfGetError(const TColTransf* strategy);
int TCMS_ColTransfGetSrcDstProfileNames(const TColTransf* strategy, char* source, char* destination, int capacity);
// Profile information: the destination's channel count (the stand-in's
// only information), -1 without a strategy.
int TCMS_ColTransfGetProfileInfo(const TColTransf* strategy);

// Prepares the output side for the given separations; 0 or non-zero.
int TCMS_ColTransfInitOutputSpace(TColTransf* strategy, TInk** inks, int count);
int TCMS_ColTransfGetNumberOfOutputInks(const TColTransf* strategy);
// Names and groups of the output inks (120 / 128 bytes each); returns the
// count written, 0 when the destination has no ink names.
int TCMS_ColTransfGetNamesOfOutputInks(const TColTransf* strategy, char (*names)[120], char (*groups)[128],
                                       int capacity);

// Sets up the conversion of count separations. interleaved 0: one line per
// channel of pixels pixels each (TCMS_ColTransfConvert); otherwise blocks of
// pixels pixels with their channels side by side (...ConvertAligned).
// 0 on success.
int TCMS_ColTransfInitConvertExt(TColTransf* strategy, TInk** inks, const double* opacities, int count, int inBytes,
                                 int inMin, int inMax, int outBytes, int outMin, int outMax, int interleaved,
                                 int pixels, int reserved, const char* option1, const char* option2,
                                 const char* option3, void* limitation, TCMS_InkLimitFunction limit);
// Converts one line of every channel; non-zero on failure.
int TCMS_ColTransfConvert(TColTransf* strategy, unsigned char** in, unsigned char** out, int reserved);
int TCMS_ColTransfConvertAligned(TColTransf* strategy, unsigned char* in, unsigned char* out, int reserved);
void TCMS_ColTransfEndConvert(TColTransf* strategy);

// A process link from one process to another.
TProcLink* TCMS_ProcLinkNew(const char* name, TProc* input, TProc* output, int reserved1, int inMin, int inMax,
                            int outMin, int outMax, int renderingIntent, int intentValue, int reserved2, int reserved3,
                            int reserved4, int reserved5, int reserved6);
int TCMS_ProcLinkMakeAcceleration(TProcLink* link);
// Converts width pixels of one line per channel; non-zero on failure.
int TCMS_ProcLinkConvert(TProcLink* link, unsigned char** in, int inPlanar, unsigned char** out, int outPlanar,
                         int width);
int TCMS_ProcLinkConvertAligned(TProcLink* link, unsigned char* in, int n, unsigned char* out, int m, int count);
void TCMS_ProcLinkKill(TProcLink* link);
