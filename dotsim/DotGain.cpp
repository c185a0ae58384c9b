// Compensation maps of screen descriptors and the download by load mode.
#include "dotsim/DotGain.h"

#include "dotsim/ScreenDownload.h"
#include "dotsim/ScreenMessages.h"
#include "dotsim/ScreenSteps.h"

#include "Imported/CommonDefsShared/LogicalNames.h"
#include "Imported/ToneCurveShared/ToneCurve.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <strings.h>

namespace dotsim {

namespace {

// Builds the table that changes nothing: levels + 1 entries with entry i equal to i, so levels 255
// gives 256 entries from 0 to 255. The values are already in contone levels, not percent, so this
// table must not go through scaleToLevels.
std::vector<double> identityTable(int levels)
{
    std::vector<double> t(size_t(levels) + 1);
    for (int i = 0; i <= levels; ++i)
        t[size_t(i)] = i;
    return t;
}

// Rounds to the nearest whole number with halves going away from zero: 2.5 gives 3, and -2.5 gives
// -3 through ceil(-3.0).
long roundHalfAway(double v) { return long(v < 0 ? std::ceil(v - 0.5) : std::floor(v + 0.5)); }

std::vector<int> rounded(const std::vector<double>& v, double scale = 1.0)
{
    std::vector<int> out(v.size());
    for (size_t i = 0; i < v.size(); ++i)
        out[i] = int(roundHalfAway(v[i] * scale));
    return out;
}

// The fallback applies when lognam reports no positive length. A name that is set but holds no
// number gives 0 through atoi, not the fallback.
int envInt(const char* name, int fallback)
{
    char v[80];
    return lognam(name, v, sizeof v) > 0 ? std::atoi(v) : fallback;
}

// Closing a resource needs the context it was opened with, so the deleter carries that pointer
// along. unique_ptr does not call the deleter for a null resource, so a failed open needs no
// special handling.
struct ResourceCloser
{
    CCurveContext* context;
    void operator()(CCurveResource* r) const { CCurveResourceClose(context, r); }
};
using Resource = std::unique_ptr<CCurveResource, ResourceCloser>;

Resource openResource(CCurveContext* context, const std::string& name)
{
    return Resource(CCurveResourceOpenOld(context, name.c_str()), ResourceCloser{context});
}

void scaleToLevels(std::vector<double>& t, int L)
{
    if (L == 100)
        return;
    for (double& v : t)
        v *= double(L) / 100.0;
}

// Silent below debug level 8. Levels 8 and 9 print every sixteenth entry, so a table of 256 ends
// its listing at index 240; from level 10 every entry is printed.
void logTable(const char* title, const std::vector<double>& t, int debug)
{
    if (debug < 8)
        return;
    SCREEN_TRACE("DGCGAM", "%s", title);
    for (size_t i = 0; i < t.size(); ++i)
        if (debug >= 10 || i % 16 == 0)
            SCREEN_TRACE("DGCGAM", "%d -> %3.3f", int(i), t[i]);
}

// Indexed by the bit mask built in chainedTable: 1 for press, 2 for the global curve (called
// "single" here), 4 for plate. Press with plate gives 1 + 4 = 5. The order must match those bits,
// here and in the LW titles.
const char* const kCtTitles[8] = {
    "No compensation curve for CT",
    "Press compensation curve for CT",
    "Single compensation curve for CT",
    "Press + single compensation curve for CT",
    "Platemaking compensation curve for CT",
    "Press + platemaking compensation curve for CT",
    "Single + platemaking compensation curve for CT",
    "Press + single + platemaking compensation curve for CT",
};
const char* const kLwTitles[8] = {
    "No compensation curve for LW",
    "Press compensation curve for LW",
    "Single compensation curve for LW",
    "Press + single compensation curve for LW",
    "Platemaking compensation curve for LW",
    "Press + platemaking compensation curve for LW",
    "Single + platemaking compensation curve for LW",
    "Press + single + platemaking compensation curve for LW",
};

// One table from the press, global and plate curves that are present,
// chained in that order.
int chainedTable(const dgc_set& set, const std::string& press, const std::string& plate, const char* kind,
                 std::vector<double>& out)
{
    // Each slot starts empty but already holds the right context. The three arrays below share one
    // index order of press, global, plate, which sets the error code, the title bit and the
    // chaining order alike.
    Resource resources[3] = {Resource(nullptr, ResourceCloser{set.curves}),
                             Resource(nullptr, ResourceCloser{set.curves}),
                             Resource(nullptr, ResourceCloser{set.curves})};
    const std::string* names[3] = {&press, &set.globalFile, &plate};
    const int codes[3] = {kPressResourceNotOpened, kGlobalResourceNotOpened, kPlateResourceNotOpened};
    int combination = 0;
    // All named curves are opened before anything is computed, so a curve that cannot be opened
    // returns its own code with out untouched. Curves opened earlier in the loop are closed by
    // their owners on that return.
    for (int k = 0; k < 3; ++k) {
        if (names[k]->empty())
            continue;
        resources[k] = openResource(set.curves, *names[k]);
        if (!resources[k]) {
            DGCGAM_ERROR("Cannot open compensation curve %s (File %s line %d dd %s)", names[k]->c_str());
            return codes[k];
        }
        combination |= 1 << k;
    }
    const char* title = (std::strcmp(kind, "LW") == 0 ? kLwTitles : kCtTitles)[combination];
    // With no curve named, the result is the identity in contone levels, so it returns before the
    // percent scaling further down.
    if (combination == 0) {
        out = identityTable(set.levels);
        logTable(title, out, set.debug);
        return 0;
    }
    const int n = set.tableSize;
    out.assign(size_t(n), 0.0);
    bool first = true;
    for (Resource& r : resources) {
        if (!r)
            continue;
        // The first curve present fills out directly. Each later one gets out as both input and
        // output, so it works on the result of the curves before it. Swapping the slots would
        // therefore change the result. If a call fails, out is left unscaled and its contents
        // should not be used.
        const int rc = first ? CCurveResourceGetCompensationTable(set.curves, r.get(), n, out.data(), "k", "process",
                                                                  "r", 0, 0, 0, 0, 0)
                             : CCurveResourceGetCompensationTableAdvanced(
                                 set.curves, r.get(), n, out.data(), out.data(), "k", "process", "r", 0, 0, 0, 0, 0);
        if (rc != 0)
            return rc;
        first = false;
    }
    // Scaling waits until the whole chain is done, because the intermediate tables must stay in
    // the library's percent range.
    scaleToLevels(out, set.levels);
    logTable(title, out, set.debug);
    return 0;
}

bool isNoneName(const char* name) { return strcasecmp(name, "none") == 0 || strcasecmp(name, "<none>") == 0; }

} // namespace

// Returns a set that the caller owns and must hand to dgcSetRelease, or null when levels is below
// 1 or the global curve cannot be opened or read. Without a global file the global table is the
// identity. Early returns free the half-built set and close the resource through their owners.
dgc_set* dgcSetCreate(CCurveContext* curves, int gammaValue, const char* globalFile, int dgcMode, int levels, int debug)
{
    if (levels < 1)
        return nullptr;
    auto set = std::make_unique<dgc_set>();
    set->gammaValue = gammaValue;
    set->dgcMode = dgcMode;
    set->debug = debug;
    set->levels = levels;
    // One entry per level including both ends: levels 255 needs 256. Library calls write this many
    // values, so buffers passed to them must be at least this long.
    set->tableSize = levels + 1;
    set->curves = curves;
    set->scratch.assign(size_t(levels) + 1, 0.0);
    if (globalFile && *globalFile) {
        set->globalFile = globalFile;
        Resource r = openResource(curves, set->globalFile);
        set->global.assign(size_t(levels) + 1, 0.0);
        if (!r
            || CCurveResourceGetCompensationTable(curves, r.get(), set->tableSize, set->global.data(), "k", "process",
                                                  "r", 0, 0, 0, 0, 0)
                   != 0)
            return nullptr;
        scaleToLevels(set->global, levels);
    } else {
        set->global = identityTable(levels);
    }
    if (debug > 9) {
        SCREEN_TRACE("DGCGAM", "GLOBAL DGC DATA:");
        for (double v : set->global)
            SCREEN_TRACE("DGCGAM", "%3.3f", v);
    }
    // Gives up ownership, so the set survives the function; until here any return would have
    // destroyed it.
    return set.release();
}

void dgcSetRelease(dgc_set* set) { delete set; }

void dgcSetDebug(dgc_set* set, int level)
{
    if (!set)
        return;
    set->debug = level;
    if (level > 0)
        SCREEN_TRACE("DGCGAM", "dgc debug level set to %d", level);
}

void dgcSetMethodOverride(dgc_set* set, int method)
{
    if (set)
        set->methodOverride = method;
}

// Looks up which compensation curves a screen should use, one name for CT and one for LW. An empty
// name means no compensation, which is also the successful result when no file is given. Returns
// 0, kDgcFileNotFound or the library's own code.
int getscrdgcnam(const dgc_set& set, bool log, const char* file, char* ctName, char* lwName, const char* dot,
                 double ruling, double angle, int colourGroup, const char* colourName, const char* colourGroupName,
                 bool plate)
{
    const char* module = plate ? "platedgc" : "lumaset";
    if (set.debug > 2)
        SCREEN_TRACE("DGCGAM", "getscrdgcnam scrdgc %s dot %s lin %g ang %g bps %d color %s colorgroup %s",
                     file ? file : "", dot ? dot : "", ruling, angle, colourGroup, colourName ? colourName : "",
                     colourGroupName ? colourGroupName : "");
    // Cleared before the first possible return, so callers find empty names when there is no file
    // or it cannot be opened.
    ctName[0] = lwName[0] = '\0';
    if (!file || !*file) {
        if (log)
            printModuleInfo(39, 0, module, "No compensation");
        return 0;
    }
    std::string name = file;
    const size_t slash = name.rfind('/');
    // Only a dot after the last slash counts as an extension. "a.b/press" becomes
    // "a.b/press.scrdgc", while "a.b/press.dgc" stays as it is.
    if (name.find('.', slash == std::string::npos ? 0 : slash) == std::string::npos)
        name += ".scrdgc";
    Resource r = openResource(set.curves, name);
    if (!r) {
        DGCGAM_ERROR("Cannot open DGC, SCRDGC or Lumaset file %s at (File %s line %d dd %s)", name.c_str());
        return kDgcFileNotFound;
    }
    const char* colour = colourName && *colourName ? colourName : "k";
    const char* group = colourGroupName && *colourGroupName ? colourGroupName : "process";
    const char* d = dot ? dot : "";
    // The last argument selects the kind, 1 for CT and 2 for LW. The LW lookup runs only if the CT
    // lookup succeeded.
    int rc = CCurveResourceGetCompensationName(set.curves, r.get(), ctName, colour, group, d, ruling, angle, 1);
    if (rc == 0)
        rc = CCurveResourceGetCompensationName(set.curves, r.get(), lwName, colour, group, d, ruling, angle, 2);
    if (rc != 0)
        return rc;
    if (isNoneName(ctName))
        ctName[0] = '\0';
    if (isNoneName(lwName))
        lwName[0] = '\0';
    if (log) {
        const char* c = colourName && *colourName ? colourName : "(no color)";
        const char* shown = *d ? d : "(no dotshape)";
        if (std::strcmp(ctName, lwName) != 0) {
            printModuleInfo(39, 0, module, "Color %s Dotshape %s Ruling %g Angle %g CT", c, shown, ruling, angle);
            printModuleInfo(39, 0, module, "%s", *ctName ? ctName : "No dgc");
            printModuleInfo(39, 0, module, "Color %s Dotshape %s Ruling %g Angle %g LW", c, shown, ruling, angle);
            printModuleInfo(39, 0, module, "%s", *lwName ? lwName : "No dgc");
        } else {
            printModuleInfo(39, 0, module, "Color %s Dotshape %s Ruling %g Angle %g", c, shown, ruling, angle);
            printModuleInfo(39, 0, module, "%s", *ctName ? ctName : "No dgc");
        }
    }
    return 0;
}

// The global curve is not compared, since chainedTable applies the same one to CT and LW and it
// cannot make them differ.
bool lineWorkDiffers(const std::string& pressCT, const std::string& pressLW, const std::string& plateCT,
                     const std::string& plateLW)
{
    // The same rule decides the load mode of the selection: letter case
    // does not count.
    return strcasecmp(pressCT.c_str(), pressLW.c_str()) != 0 || strcasecmp(plateCT.c_str(), plateLW.c_str()) != 0;
}

// An empty lw on success means that line work uses the CT table; descriptorMaps relies on this to
// decide whether to build LW maps. It is cleared first so that no table from an earlier call
// remains.
int compensationTables(const dgc_set* set, std::vector<double>& ct, std::vector<double>& lw, const std::string& pressCT,
                       const std::string& pressLW, const std::string& plateCT, const std::string& plateLW)
{
    lw.clear();
    if (!set) {
        DGCGAM_ERROR("Invalid handle (File %s line %d dd %s)");
        return kNoDgcSet;
    }
    if (int rc = chainedTable(*set, pressCT, plateCT, "CT", ct); rc != 0)
        return rc;
    if (!lineWorkDiffers(pressCT, pressLW, plateCT, plateLW)) {
        if (set->debug > 7)
            SCREEN_TRACE("DGCGAM", "ALL DGC DATA for LW equal to CT");
        return 0;
    }
    return chainedTable(*set, pressLW, plateLW, "LW", lw);
}

// Distributes the compensation over the descriptor according to loadMode. The densities must
// already be in place, with at least two entries. An empty ct stands for the identity, and an
// empty lw leaves the LW maps empty.
int descriptorMaps(screen_descr& d, int L, int loadMode, bool threshold, int ditherMode, const std::vector<double>& ct,
                   const std::vector<double>& lw, int debug)
{
    const bool haveLw = !lw.empty();
    d.gammaTableCT = ct.empty() ? identityTable(L) : ct;
    d.gammaTableLW = haveLw ? lw : std::vector<double>{};
    d.intensityMapLW.clear();
    d.flipLW.clear();
    d.flipRealLW.clear();
    const std::vector<double>& S = d.densities;
    if (S.size() < 2)
        return kWrongCompensationMethod;
    switch (loadMode) {
    case 0:
        if (!(threshold && envInt("NO_GAMMA_THRESHOLD", 0) != 0)) {
            // The compensation moves into the intensity map together with the screen densities.
            // The gamma table is reset only afterwards, because the map is computed from it;
            // leaving it in place would keep the same correction in two places.
            d.intensityMapCT = intensityMap(S, d.gammaTableCT, debug);
            d.gammaTableCT = identityTable(L);
            if (haveLw) {
                d.intensityMapLW = intensityMap(S, d.gammaTableLW, debug);
                d.gammaTableLW = identityTable(L);
            }
            d.flipCT = d.intensityMapCT;
            d.flipLW = d.intensityMapLW;
            return 0;
        }
        [[fallthrough]]; // threshold screens without gamma: as mode 1 without flip tables
    case 1: {
        // False when a threshold screen arrives here from mode 0, which then gets the rounded maps
        // only.
        const bool flips = loadMode == 1;
        if (flips) {
            d.flipCT = intensityMap(S, d.gammaTableCT, debug);
            d.flipRealCT.assign(d.flipCT.begin(), d.flipCT.end());
            if (haveLw) {
                d.flipLW = intensityMap(S, d.gammaTableLW, debug);
                d.flipRealLW.assign(d.flipLW.begin(), d.flipLW.end());
            }
        }
        // Here the map holds just the rounded compensation, without the densities; those go into
        // the flip tables above, which must be computed before the gamma table is reset.
        d.intensityMapCT = rounded(d.gammaTableCT);
        d.gammaTableCT = identityTable(L);
        if (haveLw) {
            d.intensityMapLW = rounded(d.gammaTableLW);
            d.gammaTableLW = identityTable(L);
        }
        return 0;
    }
    case 2: {
        // The size check above guarantees M is at least 1, so the division below is defined. Steps
        // run over 0..M and are stretched to 0..L: with M = 100 and L = 255, step 40 becomes 102.
        const int M = int(S.size()) - 1;
        d.flipRealCT = screenStepsFromDensities(d.gammaTableCT, S, ditherMode, debug);
        for (double& v : d.flipRealCT)
            v *= double(L) / M;
        d.flipCT = rounded(d.flipRealCT);
        if (haveLw) {
            d.flipRealLW = screenStepsFromDensities(d.gammaTableLW, S, ditherMode, debug);
            d.flipLW = rounded(d.flipRealLW);
        }
        // The intensity map is the identity in this mode, and the gamma tables keep the
        // compensation instead of being reset.
        d.intensityMapCT.assign(size_t(L) + 1, 0);
        for (int i = 0; i <= L; ++i)
            d.intensityMapCT[size_t(i)] = i;
        return 0;
    }
    default: DGCGAM_ERROR("Wrong compensation method (File %s line %d dd %s)"); return kWrongCompensationMethod;
    }
}

// Returns 1 on success and 0 on failure, unlike the functions above, where 0 means success. A
// nonzero loadMode selects the accurate load, which takes the compensation from gammaTableCT and
// the densities.
int downloadScreen(screen_descr& d, int loadMode, const ScreenHeader& header, int levels, int nosolidOverride,
                   int debug)
{
    int ok = 0;
    if (loadMode == 0) {
        if (debug > 2)
            SCREEN_TRACE("SCRDWL", "Screen downloading using normal load");
        if (header.identification == kCsbRuns) {
            ok = screenLoadRuns(d, levels, nullptr, debug);
        } else {
            ok = screenLoadThreshold(d, levels, nullptr, 0, 0, debug);
            d.accurate = 0;
        }
    } else {
        if (debug > 2)
            SCREEN_TRACE("SCRDWL", "Screen downloading using accurate load");
        if (d.gammaTableCT.empty()) {
            if (d.gammaTableLW.empty())
                SCRDWL_ERROR("Screen Loading internal error (File %s line %d dd %s)");
            d.accurate = 1;
            return 1;
        }
        // Run screens take an integer flip map, threshold screens take fractional screen steps, so
        // each kind converts the same table and densities in its own way.
        if (header.identification == kCsbRuns) {
            std::vector<int> flip = gamdens_to_flipvalmap(d.gammaTableCT, d.densities, d.MAXLEV, levels, debug);
            ok = screenLoadRuns(d, levels, flip.data(), debug);
        } else {
            char v[80];
            const int dither = lognam("ARCWISE_DITHER", v, sizeof v) > 0 ? std::atoi(v) : 0;
            if (dither)
                std::printf("arcwise_dither %i \n", dither);
            std::vector<double> steps = screenStepsFromDensities(d.gammaTableCT, d.densities, dither, debug);
            ok = screenLoadThreshold(d, levels, steps.data(), 1, dither, debug);
        }
        d.accurate = 1;
    }
    if (!ok)
        return 0;
    // A nosolidOverride of 0 or more replaces the derived value; a negative one asks for
    // derivation.
    if (nosolidOverride >= 0) {
        d.NOSOLID = nosolidOverride;
    } else {
        const std::vector<double>& lw = d.gammaTableLW.empty() ? d.gammaTableCT : d.gammaTableLW;
        // Set when an accurate load has a table whose entry 255 rounds below 255: 254.4 gives 1,
        // 254.5 rounds to 255 and gives 0. Tables of 255 entries or fewer give 0. The LW table is
        // preferred, with CT as the substitute when LW is empty.
        d.NOSOLID = d.accurate && lw.size() > 255 && roundHalfAway(lw[255]) < 255 ? 1 : 0;
    }
    // Tested last, so this header bit wins even over an override of 0.
    if (header.flags & 8)
        d.NOSOLID = 1;
    return 1;
}

} // namespace dotsim
