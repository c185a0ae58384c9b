// File-type detection: recognises an image file from a file URL and fills
// the image proxy with what its header says.
#pragma once

#include <string>

class SBS_TImageProxy;

// Fill levels and image types the caller may ask for (only their presence
// matters to this detection).
constexpr int FDX_FILL_HEADER = 6;
constexpr int FDX_IMAGE_TYPES_ALL = 7;

class FDX_TCore
{
public:
    // The detection cache: where earlier results would be read from and
    // written to. Process-wide switches.
    static void SetReadFromCache(bool on);
    static void SetWriteToCache(bool on);
    static bool ReadsFromCache();
    static bool WritesToCache();
    // Fills proxy with one ticket per image of the file the URL names
    // ("file://" and a percent-encoded path, or a plain path). 0, or -1 when
    // the file cannot be read or is of no known type (proxy emptied).
    static int FillImageProxy(SBS_TImageProxy& proxy, const std::string& url, int fillLevel, int imageTypes);
};

class FDX_TMagic
{
public:
    // Resets the selection of known types to the default (TIFF).
    static void UpdateDefaultSelection();
    static int DefaultSelectionUpdates();
};

// The local path of a file URL ("%XX" decoded), or the text as it is when it
// is no file URL.
std::string FDX_PathOfUrl(const std::string& url);

// Module initialisation: selects the default file types once; true on
// success, and at once on every later call.
extern "C" bool __ZQ_INITIALIZATION_FUNCTION_fdx__();
// How many times the initialisation has done its work (0 before it ran).
int FDX_InitializationCount();
