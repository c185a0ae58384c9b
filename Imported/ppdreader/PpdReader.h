// A small reader of PostScript printer description (PPD) files: the paper
// formats with their sizes and imageable areas, and the default format.
// Enough for checking that a file is a PPD and for looking papers up.
#pragma once

#include <optional>
#include <string>
#include <vector>

namespace ppd {

// Bounds against hostile input.
constexpr std::size_t kMaxFileBytes = 8u << 20;
constexpr std::size_t kMaxLineBytes = 4096;
constexpr std::size_t kMaxPapers = 4096;

struct Paper
{
    std::string name;        // option keyword, e.g. "A4"
    std::string translation; // text after "/", may be empty
    bool hasDimension = false;
    double width = 0.0, height = 0.0; // points
    bool hasImageableArea = false;
    double imageable[4] = {0.0, 0.0, 0.0, 0.0}; // llx lly urx ury, points
};

struct File
{
    std::string defaultPageSize;
    std::vector<Paper> papers; // in the order their first entry appears
    const Paper* find(const std::string& name) const;
};

// Reads a PPD file. nullopt with error set ("file:line: what") when it
// cannot be read, is not a PPD or is damaged.
std::optional<File> read(const std::string& path, std::string* error = nullptr);
std::optional<File> parse(const std::string& text, const std::string& name, std::string* error = nullptr);

} // namespace ppd

// ---- the reader's option interface: a set of options made empty, filled
// from a file, and released.

struct PPDOptions;
// An empty option set, or null when it cannot be had.
PPDOptions* PPDInitOpt();
// Reads the PPD file into the set; options given as text (empty for none)
// narrow nothing here. 0, or -1 when the file cannot be read, is no PPD or
// is damaged (PPDOptError says why).
int PPDParseOpt(PPDOptions* options, const char* path, const char* optionText);
// The papers read, or null before a successful parse.
const ppd::File* PPDOptFile(const PPDOptions* options);
const char* PPDOptError(const PPDOptions* options);
void PPDFreeOpt(PPDOptions* options);
