// The spot inks a PDF job names: every colourant of a Separation or DeviceN
// colour space that a page reaches through its resources (forms, images,
// shadings, patterns, soft masks, Type 3 glyphs and the appearances of its
// annotations), each once, in the order first met.
#pragma once

#include "Imported/HueChartShared/ChartInks.h"

#include <cstddef>
#include <string>
#include <vector>

namespace huechart {

// How far a hostile file may make the reader go; each one passed is refused
// with its reason.
struct PdfInkLimits
{
    // Resource objects looked at (colour spaces, forms, patterns, ...).
    std::size_t maxVisits = 1000000;
    // Objects inside objects along one path from a page: resources, their
    // categories, a form in them, its resources, ...
    int maxDepth = 256;
    // Distinct spot inks of one file.
    std::size_t maxInks = 256;
    // Levels of the page tree below its root, and its nodes (pages and the
    // nodes between them); a root that counts more pages is refused before
    // its walk.
    int maxPageTreeDepth = 256;
    std::size_t maxPageTreeNodes = 100000;
    // Bytes that the file's object and cross-reference streams decode to,
    // all together: a small file may decode to gigabytes.
    std::size_t maxExpandedBytes = std::size_t(256) << 20;
    // Sections of the cross-reference chain (one per incremental update),
    // the objects they name together, and the object streams among them:
    // qpdf keeps each entry and each object stream it reads in memory.
    std::size_t maxCrossReferenceSections = 4096;
    std::size_t maxObjects = 500000;
    std::size_t maxObjectStreams = 10000;
    // Values (numbers, names, strings, arrays, ...) that the object streams
    // hold together, beyond one for every two bytes of the file: qpdf keeps
    // a few hundred bytes for each value it parses, and packed values
    // compress a thousandfold.
    std::size_t maxPackedValues = 1000000;
    // Bytes of one row of a predictor (/Columns x /Colors x /BitsPerComponent
    // / 8) on an object or cross-reference stream: qpdf sets two rows aside
    // before it decodes one. A cross-reference stream's row is one entry (at
    // most 24 bytes), and writers predict object streams in rows as short.
    std::size_t maxPredictorRowBytes = std::size_t(1) << 20;
};

// True when the first bytes of a file are those of a PDF ("%PDF-" in its
// first kilobyte).
bool looksLikePdf(const std::string& head);

// The spot inks of the PDF file at path. Colourants that are no spot inks
// are left out: the process colourants Cyan, Magenta, Yellow and Black (and
// those an NChannel space names as its process's components), "All" (every
// colourant at once) and "None" (never painted). An ink whose
// Separation space gives its full tint in DeviceCMYK, DeviceGray or DeviceRGB
// through an exponential tint transform carries that colour (values of kind
// 0 for CMYK and grey, 1 for RGB). Throws std::runtime_error with the file
// and the reason when the file cannot be read, is damaged (also when the
// file could be read only by repairing it), names an ink that is no
// printable UTF-8 text (a control character, also NEL, a line or paragraph
// separator or a format character: a bidirectional control, a zero-width
// space or joiner, a tag character, ...) or passes a limit.
std::vector<VEDEvive::FileInkInfo> readPdfInks(const std::string& path, const PdfInkLimits& limits = {});

} // namespace huechart
