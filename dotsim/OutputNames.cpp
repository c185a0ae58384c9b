// Output names that overwrite nothing, and paper formats from PPD files
// (through the PPD reader and the printer registry).
#include "dotsim/OutputNames.h"

#include "dotsim/Feedback.h"

#include "Imported/CommonDefsShared/FileSearch.h"
#include "Imported/devprinter/DevPrinter.h"
#include "Imported/ppdreader/PpdReader.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <optional>
#include <string>
#include <strings.h>

namespace dotsim {
namespace {

bool endsWithExtension(const std::string& name, const std::string& extension)
{
    return !extension.empty() && name.size() > extension.size() + 1 && name[name.size() - extension.size() - 1] == '.'
           && strcasecmp(name.c_str() + name.size() - extension.size(), extension.c_str()) == 0;
}

bool hasExtension(const std::string& name) { return carriesExtension(name.c_str()); }

// A name exists when the file finder sees a file for it: the name itself
// when it carries an extension, else with the given one (any one when empty).
bool outputExists(const std::string& name, const std::string& extension)
{
    std::string spec = name;
    if (!hasExtension(name))
        spec += extension.empty() ? std::string(".*") : "." + extension;
    FSEARCH* search = fsinit(spec.c_str());
    bool found = search && fsearch(search) != nullptr;
    fsfree(search);
    return found;
}

void copyName(char* out, const std::string& text)
{
    std::size_t n = std::min(text.size(), kOutputNameSize - 1);
    std::memcpy(out, text.data(), n);
    out[n] = '\0';
}

std::string displayName(const ppd::Paper& paper) { return paper.translation.empty() ? paper.name : paper.translation; }

const ppd::Paper* findByDisplayName(const ppd::File& file, const char* paperName)
{
    for (const auto& paper : file.papers)
        if (strcasecmp(displayName(paper).c_str(), paperName) == 0)
            return &paper;
    return nullptr;
}

} // namespace

bool carriesExtension(const char* name)
{
    const std::size_t n = name ? std::strlen(name) : 0;
    return n >= 4 && name[n - 4] == '.';
}

int makeUniqueOutputName(const char* name, char* out, const char* extension)
{
    const std::string base = name ? name : "";
    const std::string ext = extension ? extension : "";
    std::string result = base;
    if (outputExists(base, ext)) {
        std::string stem = base;
        // The numbered names replace the extension the name ends with.
        if (endsWithExtension(stem, ext))
            stem.resize(stem.size() - ext.size() - 1);
        else if (hasExtension(stem))
            stem.resize(stem.size() - 4);
        for (int i = 1;; ++i) {
            if (i > 999) {
                logf(FEEDBACK_ERROR, 0, "TESSALIN: Error finding unique output file (%s)", base.c_str());
                return 6;
            }
            char suffix[16];
            std::snprintf(suffix, sizeof suffix, "_c%03d", i);
            result = stem + suffix;
            if (!outputExists(result, ext))
                break;
        }
    }
    // The file the module writes carries the configuration's extension; an
    // empty one adds no lone point.
    if (result.size() <= 250 && !ext.empty() && ext != "*" && !hasExtension(result))
        result += "." + ext;
    // A cut name was never looked for, so it could name another job's file:
    // a name that does not fit is refused.
    if (result.size() >= kOutputNameSize) {
        logf(FEEDBACK_ERROR, 0, "TESSALIN: Error finding unique output file (%s)", base.c_str());
        return 6;
    }
    copyName(out, result);
    return 0;
}

namespace {

// The options of a PPD file, read and released with the reader's calls.
using PpdOptions = std::unique_ptr<PPDOptions, void (*)(PPDOptions*)>;
PpdOptions readPpdOptions(const char* path)
{
    PpdOptions options(PPDInitOpt(), PPDFreeOpt);
    if (!options || PPDParseOpt(options.get(), path, "") != 0)
        return PpdOptions(nullptr, PPDFreeOpt);
    return options;
}

} // namespace

int paperImageableSize(const char* ppdPath, const char* paperName, double* width, double* height)
{
    *width = 0.0;
    *height = 0.0;
    if (!ppdPath || !*ppdPath)
        return -1;
    const PpdOptions options = readPpdOptions(ppdPath);
    if (!options)
        return -2;
    const ppd::File& file = *PPDOptFile(options.get());
    const ppd::Paper* paper = paperName ? findByDisplayName(file, paperName) : nullptr;
    if (!paper || !paper->hasImageableArea) {
        logf(FEEDBACK_INFO, 0, "The paperformat \"job\" is not found in the list of available papers\n");
        return -1;
    }
    *width = paper->imageable[2] - paper->imageable[0];
    *height = paper->imageable[3] - paper->imageable[1];
    return 0;
}

int customPaperSize(const char* ppdPath, double* height, double* width, const char* paperName)
{
    *height = 0.0;
    *width = 0.0;
    if (!paperName) {
        logf(FEEDBACK_ERROR, 0, "papersize not initialized\n");
        return -1;
    }
    if (!ppdPath || !*ppdPath) {
        logf(FEEDBACK_ERROR, 0, "No PPD file specified - Top and Left margins will be set to zero");
        return -1;
    }
    const PpdOptions options = readPpdOptions(ppdPath);
    if (!options) {
        logf(FEEDBACK_ERROR, 0, "Error while getting the options from the PPD file %s", ppdPath);
        return -2;
    }
    const ppd::Paper* paper = findByDisplayName(*PPDOptFile(options.get()), paperName);
    if (!paper || !paper->hasDimension) {
        logf(FEEDBACK_WARNING, 0, "The custom paperformat is not found in the list of available papers.\n");
        logf(FEEDBACK_WARNING, 0, "The margins of the imageable area will be set to zero.");
        return -1;
    }
    *width = paper->width;
    *height = paper->height;
    return 0;
}

int printerPpdFile(const char* printerName, char* buffer, std::size_t capacity)
{
    if (!printerName || !*printerName) {
        logf(FEEDBACK_ERROR, 0, "invalid printername \n");
        return -1;
    }
    PRNTR_INFO info{};
    if (!Prntr_GetPrinterInfo(printerName, &info)) {
        logf(FEEDBACK_ERROR, 0, "Error while getting info of printer %s\n", printerName);
        return -1;
    }
    std::size_t n = std::strlen(info.ppdFile);
    if (n >= capacity) {
        logf(FEEDBACK_ERROR, 0, "the filespec of the ppd filename is longer than the number of allocated characters\n");
        return -1;
    }
    std::memcpy(buffer, info.ppdFile, n + 1);
    return 0;
}

char* paperKeyword(const char* ppdPath, const char* paperName)
{
    const char* name = paperName ? paperName : "";
    if (!ppdPath || !*ppdPath)
        return strdup(name);
    const PpdOptions options = readPpdOptions(ppdPath);
    if (!options)
        return strdup(name);
    if (const ppd::Paper* paper = findByDisplayName(*PPDOptFile(options.get()), name))
        return strdup(paper->name.c_str());
    logf(FEEDBACK_INFO, 0, "The paperformat \"%s\" is not found in the list of available papers\n", name);
    return strdup(name);
}

} // namespace dotsim
