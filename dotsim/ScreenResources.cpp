// Screen resources of the screen folder: which screen file realises a
// ruling at an angle for a dot shape and resolution.
#include "dotsim/ScreenResources.h"

#include "dotsim/ScreenFiles.h"
#include "dotsim/ScreenMessages.h"

#include "Imported/CommonDefsShared/LogicalNames.h"

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <sstream>
#include <strings.h>
#include <locale.h>
#include <stdlib.h>

namespace {

// Numbers of stored and sent texts are read in the C form, whatever locale
// the process runs in (a host program may set any).
double cStrtod(const char* text, char** end)
{
    // The locale object is made on the first call and kept for the life of the process. Under a
    // locale with a decimal comma, plain strtod would stop at the point and read "133.5" as 133.
    static const locale_t c = newlocale(LC_ALL_MASK, "C", locale_t(0));
    return strtod_l(text, end, c);
}

} // namespace

namespace dotsim {

namespace {

// Splits at white space first and at commas within a word, drops empty pieces and stops at limit
// pieces. "0, 15,,75" gives 0, 15 and 75.
std::vector<std::string> tokens(const std::string& text, size_t limit)
{
    std::vector<std::string> out;
    std::string t;
    std::istringstream in(text);
    while (out.size() < limit && in >> t) {
        // Tokens may also be separated by commas.
        size_t start = 0;
        // start may equal the length after a trailing comma; substr is still valid there and gives
        // an empty piece, which is dropped.
        while (start <= t.size() && out.size() < limit) {
            size_t comma = t.find(',', start);
            std::string piece = t.substr(start, comma == std::string::npos ? std::string::npos : comma - start);
            if (!piece.empty())
                out.push_back(piece);
            if (comma == std::string::npos)
                break;
            start = comma + 1;
        }
    }
    return out;
}

// An unset name and a text that does not begin with a number both give 0, so callers can treat 0
// as the switch being off.
int envInt(const char* name)
{
    char v[80];
    return lognam(name, v, sizeof v) > 0 ? std::atoi(v) : 0;
}

// Swaps the digits after "scr" for the base: "scr2400x8_def" with 4000 becomes "scr4000x8_def".
// Names with another beginning come back unchanged.
std::string withBase(const std::string& name, const char* base)
{
    if (name.compare(0, 3, "scr") != 0)
        return name;
    size_t end = 3;
    while (end < name.size() && std::isdigit((unsigned char)name[end]))
        ++end;
    return "scr" + std::string(base) + name.substr(end);
}

} // namespace

// The resolution is cut to a whole number, so 2539.8 gives 2539, and group 1 adds no number: group
// 2 of dot "c" at 2400 starts with "scr2400c2", group 1 with "scr2400c".
std::string resourceName(double resolution, const std::string& dot, int group, const std::string& suffix)
{
    char text[160];
    if (group == 1)
        std::snprintf(text, sizeof text, "scr%d%s", int(resolution), dot.c_str());
    else
        std::snprintf(text, sizeof text, "scr%d%s%d", int(resolution), dot.c_str(), group);
    return std::string(text) + (dot == "ys" ? "_def" : suffix);
}

std::vector<ResourceFile> resourceFileCandidates(const std::string& name)
{
    const std::string scaled = withBase(name, "4000");
    std::vector<ResourceFile> out = {{name + ".re2", false, 0},
                                     {scaled + ".re2", true, 4000},
                                     {name + ".res", false, 0},
                                     {scaled + ".res", true, 4000}};
    // "scr2400x8_def" thus gets a fifth candidate, "scr600x8_def.res", with base 600. For a name
    // already at 4000 the plain form stands first in the list and so is read without scaling.
    if (scaled.find("scr4000x8") != std::string::npos)
        out.push_back({withBase(name, "600") + ".res", true, 600});
    return out;
}

// Works in two passes: first a row for each kept angle from its "lin_" section, then the rows that
// refer to another angle. res.name must be set by the caller. On failure res may hold a part of
// the rows, which findResource clears.
int readScreenResource(screen_resource& res, const ResourceLookup& lookup, bool restricted, bool scaled, int scaleBase,
                       double R, int debug)
{
    const char* name = res.name.c_str();
    std::string value;
    if (!lookup("angles", "modulo", value)) {
        SCRSEL_ERROR("Screen database error: %s MODULO gave %d (File %s line %d dd %s)", name, 1);
        return -1;
    }
    res.modulo = std::atoi(value.c_str());
    std::string angleText;
    if (!lookup("angles", "ang", angleText)) {
        SCRSEL_ERROR("Screen database error: %s ANG gave %d (File %s line %d dd %s)", name, 1);
        return -1;
    }
    std::vector<std::string> angleTokens = tokens(angleText, 30);
    if (angleTokens.empty()) {
        SCRSEL_ERROR("Screen database error: %s NUMANG = 0 (File %s line %d dd %s)", name);
        return -1;
    }
    if (debug > 4)
        SCREEN_TRACE("SCRSEL", " MODULO=%d ANG: %s", res.modulo, angleText.c_str());
    std::vector<int> angles;
    const bool keep3060 = !restricted || envInt("ALLOW_3060_ANGLES") >= 1;
    for (const std::string& t : angleTokens) {
        int a = std::atoi(t.c_str());
        if (!keep3060 && (a == 30 || a == 60 || a == 120 || a == 150))
            continue;
        angles.push_back(a);
    }
    if (angles.empty()) {
        SCRSEL_ERROR("All angles filtered out (30o, 60o, 120o, 150o): %s (File %s line %d dd %s)", name);
        return -1;
    }
    // angleRow searches ascending angles, so the order is checked once the filter is done. Equal
    // neighbours pass; a negative angle fails.
    for (size_t i = 0; i < angles.size(); ++i)
        if (angles[i] < 0 || (i > 0 && angles[i] < angles[i - 1])) {
            SCRSEL_ERROR("Screen database error: %s ANG not sorted (File %s line %d dd %s)", name);
            return -1;
        }
    res.angles = angles;
    res.rows.clear();
    // Rows are added in the order of the angles, so one index serves both res.angles and res.rows;
    // chooseLineature relies on this.
    for (int a : angles) {
        angle_row row;
        row.angle = a;
        const std::string topic = "lin_" + std::to_string(a);
        // A row with "idem" takes its rulings from another angle and needs no "num"; the copying
        // waits until the rows are complete.
        if (lookup(topic, "idem", value)) {
            row.reference = std::atoi(value.c_str());
            if (debug > 4)
                SCREEN_TRACE("SCRSEL", " %s: IDEM=%d", topic.c_str(), row.reference);
            res.rows.push_back(row);
            continue;
        }
        if (!lookup(topic, "num", value)) {
            SCRSEL_ERROR("Screen database error: %s / %s-NUM gave %d (File %s line %d dd %s)", name, topic.c_str(), 1);
            return -1;
        }
        const int num = std::atoi(value.c_str());
        if (debug > 4)
            SCREEN_TRACE("SCRSEL", " %s: NUM=%d", topic.c_str(), num);
        for (int k = 1; k <= num; ++k) {
            if (!lookup(topic, std::to_string(k), value)) {
                SCRSEL_ERROR("Screen database error: %s / %s-LIN%d gave %d (File %s line %d dd %s)", name,
                             topic.c_str(), k, 1);
                return -1;
            }
            // An entry is the ruling, the file, REV, SHIFT and SWAPCHAINDIR, then beam counts; 29
            // tokens are room for those five and 24 beams.
            std::vector<std::string> t = tokens(value, 29);
            if (t.size() < 5) {
                SCRSEL_ERROR("Screen database error: %s / %s-LIN%d gave %d (File %s line %d dd %s)", name,
                             topic.c_str(), k, 2);
                return -1;
            }
            lineature_entry e;
            e.ruling = cStrtod(t[0].c_str(), nullptr);
            // A ruling of 200 in a 4000 file becomes 120 at R = 2400, since 200 * 2400 / 4000 =
            // 120.
            if (scaled)
                e.ruling *= R / scaleBase;
            e.file = t[1].substr(0, 79);
            e.REV = std::atoi(t[2].c_str());
            e.SHIFT = std::atoi(t[3].c_str());
            e.SWAPCHAINDIR = std::atoi(t[4].c_str());
            for (size_t b = 5; b < t.size() && e.beams.size() < 24; ++b)
                e.beams.push_back(std::atoi(t[b].c_str()));
            if (debug > 2) {
                SCREEN_TRACE("SCRSEL", "Entry %d: %d possible beams", k, int(e.beams.size()));
                for (size_t b = 0; b < e.beams.size(); ++b)
                    SCREEN_TRACE("SCRSEL", "Possibility %d: %d beams", int(b + 1), e.beams[b]);
            }
            if (debug > 4)
                SCREEN_TRACE("SCRSEL", "  NOMLIN=%g (%s) REV=%d SHIFT=%d SWAPCHAINDIR=%d", e.ruling, e.file.c_str(),
                             e.REV, e.SHIFT, e.SWAPCHAINDIR);
            // The limit is 216 at R = 2400. As rulings ascend, the first one above it ends the
            // row. The first entry is kept whatever its ruling, so the limit cannot empty a row.
            if (restricted && k > 1 && e.ruling > R * 360 / 4000)
                break;
            // rulingIndex needs ascending rulings, and smallest and largest are taken from the two
            // ends of the list.
            if (!row.rulings.empty() && e.ruling < row.rulings.back().ruling) {
                if (scaled)
                    SCRSEL_ERROR("Screen database error: Cannot convert 4000 ppi to low res (File %s line %d dd %s)");
                else
                    SCRSEL_ERROR("Screen database error: %s / %s-LIN not sorted (File %s line %d dd %s)", name,
                                 topic.c_str());
                return -1;
            }
            row.rulings.push_back(e);
        }
        if (!row.rulings.empty()) {
            row.smallest = row.rulings.front().ruling;
            row.largest = row.rulings.back().ruling;
        }
        res.rows.push_back(row);
    }
    // A second pass lets a row refer to an angle that comes later in the list.
    for (angle_row& row : res.rows) {
        if (row.reference < 0)
            continue;
        const angle_row* source = nullptr;
        // The source must have rulings of its own: a reference to a row that is itself a
        // reference, or to an angle the filter removed, ends in the error below.
        for (const angle_row& other : res.rows)
            if (other.angle == row.reference && other.reference < 0)
                source = &other;
        if (!source) {
            SCRSEL_ERROR("Screen database error: %s / IDEM = %d(File %s line %d dd %s)", name, row.reference);
            return -1;
        }
        row.rulings = source->rulings;
        row.smallest = source->smallest;
        row.largest = source->largest;
    }
    return 0;
}

// Returns an index into the rulings of the chosen row. A yellow step acts in one of two ways: with
// SCRSEL_OLD_YELLOW_MOIRE it scales the requested ruling before the search, otherwise it moves
// along the table after the search.
int chooseLineature(const screen_resource& res, double angle, double ruling, int steps, bool yellow, int* rowIndex,
                    int* tableAngle, int debug)
{
    if (res.rows.empty())
        return -1; // a resource whose reading failed has no rows
    const int r = angleRow(res.angles, res.modulo, angle, envInt("SCRSEL_OLD_ANGLE_LOOKUP") != 0);
    if (debug > 2)
        SCREEN_TRACE("SCRSEL", "LOOKUP_ANGLE : ANG=%g -> %d (%d)", angle, res.angles[size_t(r)], r);
    const angle_row& row = res.rows[size_t(r)];
    if (rowIndex)
        *rowIndex = r;
    if (tableAngle)
        *tableAngle = row.angle;
    if (row.rulings.empty()) {
        SCRSEL_ERROR("Screen database error: NUMLIN = 0 (File %s line %d dd %s)");
        return -1;
    }
    const bool oldYellow = envInt("SCRSEL_OLD_YELLOW_MOIRE") != 0;
    double requested = ruling;
    // Step 1 on a ruling of 133 asks for 142.31. Steps outside -2 to 2 leave the ruling as it is.
    if (oldYellow && yellow) {
        static const double kFactor[] = {0.85, 0.93, 1.0, 1.07, 1.15};
        if (steps >= -2 && steps <= 2)
            requested *= kFactor[steps + 2];
    }
    // The fraction is cut off before the search: 142.31 is looked up as 142.
    requested = double(long(requested));
    std::vector<double> rulings;
    for (const lineature_entry& e : row.rulings)
        rulings.push_back(e.ruling);
    int i = rulingIndex(rulings, requested);
    const int n = int(rulings.size());
    // Steps count table entries and stop at either end: with 4 rulings, step 2 from index 2 gives
    // index 3.
    if (!oldYellow && yellow) {
        switch (steps) {
        case 1: i = std::min(i + 1, n - 1); break;
        case 2: i = std::min(i + 2, n - 1); break;
        case -1: i = std::max(i - 1, 0); break;
        case -2: i = std::max(i - 2, 0); break;
        case 0: i = 0; break; // kept as the system does it: step 0 takes the first entry
        default: break;
        }
    }
    if (debug > 2) {
        const lineature_entry& e = row.rulings[size_t(i)];
        SCREEN_TRACE("SCRSEL", "LINEATURE ENTRY: LIN=%g (%s) REV=%d SHI=%d R90=%d", e.ruling, e.file.c_str(), e.REV,
                     e.SHIFT, e.SWAPCHAINDIR);
    }
    return i;
}

} // namespace dotsim
