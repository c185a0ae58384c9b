// Ink limitation from a named limitation file.
#include "Imported/HueInkCapShared/InkCap.h"

#include "Imported/WideFileShared/RegularFile.h"

#include "Imported/CommonDefsShared/LogicalNames.h"
#include "Imported/HueCoreShared/InkSets.h"
#include "Imported/HueInkCapShared/Private/InkLimitRecord.h"

#include <cstdio>
#include <cstdlib>
#include <sstream>
#include <string>
#include <locale.h>
#include <stdlib.h>

namespace {

// Numbers of stored and sent texts are read in the C form, whatever locale
// the process runs in (a host program may set any).
double cStrtod(const char* text, char** end)
{
    static const locale_t c = newlocale(LC_ALL_MASK, "C", locale_t(0));
    return strtod_l(text, end, c);
}

TCMSIL_LogCallBack g_info = nullptr, g_error = nullptr;

void error(const std::string& text)
{
    if (g_error)
        g_error(text.c_str());
}

std::string trim(const std::string& s)
{
    // The carriage return counts as blank because getline leaves it on lines that end in CRLF.
    const size_t b = s.find_first_not_of(" \t\r");
    if (b == std::string::npos)
        return {};
    return s.substr(b, s.find_last_not_of(" \t\r") - b + 1);
}

} // namespace

void TCMSIL_SetLogCallBacks(TCMSIL_LogCallBack info, TCMSIL_LogCallBack err)
{
    g_info = info;
    g_error = err;
}

// The caller owns the result and frees it with TCMSIL_InkLimitKill. Null, after a message to the
// error callback, when the file cannot be read or lacks an ink set or a positive total.
TCMSIL_InkLimit* readInkLimitFile(const std::string& path)
{
    // A limitation file is a few lines.
    std::string text, why;
    if (const WideFile::RegularFileRead read = WideFile::ReadRegularFile(path, 1 << 20, text, why);
        read != WideFile::RegularFileRead::Ok) {
        error("ink limitation: cannot read " + WideFile::RegularFileProblem(path, read, why));
        return nullptr;
    }
    std::istringstream in(text);
    auto* limit = new TCMSIL_InkLimit;
    bool haveSet = false, haveTotal = false;
    // Stays 0 for a file without the inksetnumbering key.
    int numbering = 0;
    std::string line;
    while (std::getline(in, line)) {
        // The comment is cut off before trimming, so a line with nothing else becomes empty and is
        // skipped.
        const size_t hash = line.find('#');
        line = trim(hash == std::string::npos ? line : line.substr(0, hash));
        if (line.empty())
            continue;
        const size_t eq = line.find('=');
        if (eq == std::string::npos)
            break;
        const std::string key = trim(line.substr(0, eq)), value = trim(line.substr(eq + 1));
        char* end = nullptr;
        const double v = cStrtod(value.c_str(), &end);
        // strtod stops at the first character it cannot use: "300%" leaves end at the percent sign
        // and is refused. An empty text leaves end at its terminator, so it needs its own test.
        if (value.empty() || *end)
            break;
        if (key == "inkset") {
            limit->inkSet = int(v);
            haveSet = true;
        } else if (key == "total") {
            limit->total = v;
            haveTotal = true;
        } else if (key == "readonly") {
            limit->readOnly = v != 0;
        } else if (key == "inksetnumbering") {
            numbering = int(v);
        }
    }
    // Translated after the loop because inksetnumbering may stand before or after inkset in the
    // file.
    limit->inkSet = TIDB_InkSetOfStoredNumber(limit->inkSet, numbering);
    if (!haveSet || !haveTotal || limit->total <= 0) {
        delete limit;
        error("ink limitation: " + path + " is not a limitation");
        return nullptr;
    }
    return limit;
}

TCMSIL_InkLimit* TCMSIL_InkLimitDBNew(const char* name)
{
    // A null name becomes the empty one and is refused. The name enters the path unencoded, so a
    // slash would lead to another folder.
    const std::string n = name ? name : "";
    if (n.empty() || n.find('/') != std::string::npos || n == "." || n == "..") {
        error("ink limitation: illegal name '" + n + "'");
        return nullptr;
    }
    char folder[2048];
    if (lognam("ZQ_DATA_INKLIMIT", folder, sizeof folder) <= 0) {
        error("ink limitation: ZQ_DATA_INKLIMIT is not set");
        return nullptr;
    }
    TCMSIL_InkLimit* limit = readInkLimitFile(std::string(folder) + "/" + n + ".inklimit");
    if (limit && g_info)
        g_info(("ink limitation " + n + " opened").c_str());
    return limit;
}

int TCMSIL_InkLimitGetInkSetNumber(const TCMSIL_InkLimit* limit) { return limit ? limit->inkSet : -1; }

int TCMSIL_InkLimitInitConvert(TCMSIL_InkLimit* limit, int inMin, int inMax, int outMin, int outMax, int pixels,
                               int whiteIndex)
{
    // Only the range 0 to 255 is taken on both sides. The pixel count is checked but not kept, as
    // each conversion brings its own.
    if (!limit || inMin != 0 || inMax != 255 || outMin != 0 || outMax != 255 || pixels <= 0)
        return 1;
    limit->white = whiteIndex;
    limit->outMax = outMax;
    limit->ready = true;
    return 0;
}

int TCMSIL_InkLimitSetInkCount(TCMSIL_InkLimit* limit, int inks)
{
    if (!limit || inks <= 0)
        return 1;
    limit->inks = inks;
    return 0;
}

// The handle must point to a TCMSIL_InkLimit. One that is not ready or has no ink count gives 1
// and leaves the lines untouched.
int TCMSIL_InkLimitConvert(void* handle, unsigned char** lines, int pixels)
{
    auto* limit = static_cast<TCMSIL_InkLimit*>(handle);
    if (!limit || !limit->ready || limit->inks <= 0 || !lines || pixels < 0)
        return 1;
    // The total is a percentage summed over the inks: 300 gives a cap of 765. Four inks at 255 sum
    // to 1020, the factor is 0.75 and each becomes 191 (191.25 cut down), 764 together.
    const double cap = limit->total / 100.0 * limit->outMax;
    for (int p = 0; p < pixels; ++p) {
        double sum = 0;
        // The white ink neither counts towards the sum nor is reduced. With index -1 no line is
        // left out.
        for (int k = 0; k < limit->inks; ++k)
            if (k != limit->white)
                sum += lines[k][p];
        if (sum <= cap)
            continue;
        const double factor = cap / sum;
        for (int k = 0; k < limit->inks; ++k)
            if (k != limit->white)
                lines[k][p] = static_cast<unsigned char>(lines[k][p] * factor); // down: never above the cap
    }
    return 0;
}

void TCMSIL_InkLimitKill(TCMSIL_InkLimit* limit) { delete limit; }
