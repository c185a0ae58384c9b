// Screen selection: module-wide tables of instances, blocks and descriptors;
// classic screens from the screen resources and screen files of the screen
// folder (logical name ZQ_DATA_SCREENS).
#include "dotsim/ScreenSelection.h"

#include "Imported/WideFileShared/RegularFile.h"

#include "dotsim/DensityCurves.h"
#include "dotsim/DotGain.h"
#include "dotsim/ScreenDownload.h"
#include "dotsim/ScreenFiles.h"
#include "dotsim/ScreenMessages.h"
#include "dotsim/ScreenTechnology.h"

#include "Imported/CommonDefsShared/LogicalNames.h"
#include "Imported/HalftoneInfoShared/ScreenInfo.h"
#include "Imported/HalftoneLibShared/ScreenLibrary.h"
#include "Imported/RecordBaseShared/RecordBase.h"
#include "Imported/ToneCurveShared/ToneCurve.h"

#include <algorithm>
#include <cmath>
#include <cinttypes>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <optional>
#include <strings.h>
#include <sys/stat.h>
#include <locale.h>
#include <stdlib.h>

namespace {

// Numbers of stored and sent texts are read in the C form, whatever locale
// the process runs in (a host program may set any).
double cStrtod(const char* text, char** end)
{
    // One locale object serves the whole process; it is made when the first real-valued option is
    // read and is not freed. The result does not depend on setlocale calls of the host program.
    static const locale_t c = newlocale(LC_ALL_MASK, "C", locale_t(0));
    return strtod_l(text, end, c);
}

} // namespace

// The state of one user of the module. Descriptors are borrowed from the module table, while the
// curve context and the compensation set belong to the instance and are given back in
// scrsel_delete.
struct scrsel_instance
{
    // Stays -1 until scrsel_params; a value of 0 or less is replaced by 255 wherever a screen is
    // generated or a descriptor is placed.
    int levels = -1;
    int debug = -1;
    int logNames = 1;
    // Possible beam counts of the selected screens, newest node first; none
    // once the list has been closed.
    std::optional<std::vector<std::vector<int>>> beams = std::vector<std::vector<int>>{};
    // Borrowed pointers. Another instance's unload may destroy a descriptor listed here, which is
    // why scrsel_unload runs dropForeign over the lists.
    std::vector<screen_descr*> descriptors;
    // counts[j] is the number of selections this instance holds on descriptors[j]; the two vectors
    // must grow and shrink together. An entry with count 0 stays listed until scrsel_unload
    // removes it.
    std::vector<int> counts;
    int gammaValue = 0;
    CCurveContext* curves = nullptr;
    // Null until scrsel_params succeeds, and null again after a call of it that failed; no screen
    // can be selected in that state.
    dgc_set* dgc = nullptr;
    std::string dgcFile;
    // Tells a null file name from an empty one, which dgcFile alone cannot do.
    bool hasDgcFile = false;
    int dgcMode = 0;
    // Options.
    int angleConvention = 0, seamlessPixels = 0, fillMethod = 1, centreScheme = 2, sampleSize = 512;
    // vortelLoadMode is the load mode asked for dot-shape screens; classic ones take theirs from
    // the module. yellowMode 0 switches the separate yellow off, and 2 sends it to the "ys"
    // resource. yellowSteps has an effect from -2 to 2.
    int vortelLoadMode = 2, maxSupercell = 512, quellan = 0, yellowMode = 0, yellowSteps = 0;
    std::string calibration;
    // A template: newDescriptor copies it into the descriptor and then sets the technology number
    // of the request, so a later option change leaves existing descriptors alone.
    technology_params technology;
};

namespace dotsim {

namespace {

// State shared by the instances of the process. A descriptor names its block by index, a block
// names its first descriptor by pointer, and both live here. There is no locking, so calls into
// the module must not overlap.
struct Module
{
    // Owned: scrsel_init adds an instance once it is complete, and scrsel_delete takes it out
    // before destroying it.
    std::vector<scrsel_instance*> instances;
    int createdSinceEmpty = 0;
    // The position in this vector is the SCREENDATNUM of the descriptors, so erasing a block means
    // renumbering them. The blocks are held by pointer, which keeps their addresses fixed while
    // the vector grows.
    std::vector<std::unique_ptr<screen_block>> blocks;
    std::vector<std::unique_ptr<screen_descr>> descriptors; // creation order
    // Filled by findResource and kept until the last instance goes. Growth moves the elements, so
    // a pointer to one must not be held across another findResource call.
    std::vector<screen_resource> resources;
    // cacheSize is the sum of BITMAPLEN over the loaded bit tables, a table shared by several
    // descriptors being counted once. The limit is applied in scrsel_unload, not when tables are
    // loaded.
    size_t cacheLimit = 0, cacheSize = 0;
    // A value above 0 asks for load mode 0, other values for load mode 2; see
    // scrsel_beamselect_add.
    int loadModeRequest = 1;
    // Read from ARCWISE_DITHER when the first instance is made, so a change of that name is not
    // seen while instances live.
    int dither = 0;
    SCRINFO* info = nullptr; // screen information of the screen folder
};

// The static is built on first use, so the tables exist whichever function is called first.
Module& module()
{
    static Module m;
    return m;
}

// Changes A to Z alone, whatever the locale; null gives an empty string.
std::string lower(const char* text)
{
    std::string s = text ? text : "";
    for (char& c : s)
        if (c >= 'A' && c <= 'Z')
            c = char(c - 'A' + 'a');
    return s;
}

// The logical name is asked for on each call rather than stored; an unset name gives an empty
// folder.
std::string screenFolder()
{
    char v[2048];
    return lognam("ZQ_DATA_SCREENS", v, sizeof v) > 0 ? std::string(v) : std::string();
}

// The screen file of a lineature entry; ".csb" when it has no extension.
std::string screenFilePath(const std::string& file)
{
    // The extension is looked for in the entry's name alone, so a point in the folder name does
    // not count: "r150" becomes "r150.csb", while "r150.isb" stays.
    std::string path = screenFolder() + "/" + file;
    if (file.find('.') == std::string::npos)
        path += ".csb";
    return path;
}

// A directory or device of that name counts as absent. stat follows links, so a link to a regular
// file counts as present.
bool fileExists(const std::string& path)
{
    struct stat st;
    return ::stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode);
}

// Finds the resource, reading it on first use; null after an error message.
screen_resource* findResource(const std::string& name, const std::string& dot, bool restricted, double R, int debug)
{
    Module& m = module();
    // A name found with no rows is one whose reading failed before: it gives null at once, without
    // a second attempt or message.
    for (screen_resource& r : m.resources)
        if (r.name == name)
            return r.rows.empty() ? nullptr : &r;
    // The entry goes into the table before it is read, so that a failure is remembered under its
    // name too.
    m.resources.push_back(screen_resource{});
    screen_resource& res = m.resources.back();
    res.name = name;
    const std::string folder = screenFolder();
    std::string tried;
    // The first candidate that exists decides. If it cannot be opened or read, the search ends
    // there instead of going on to the next form.
    for (const ResourceFile& f : resourceFileCandidates(name)) {
        tried = folder + "/" + f.file;
        if (!fileExists(tried))
            continue;
        if (debug > 0)
            SCREEN_TRACE("SCRSEL", "RES_GET: %s", tried.c_str());
        // The database is read whole; its values are looked up by topic and key.
        std::unique_ptr<RDB, void (*)(RDB*)> db(rdb_open_push(tried.c_str(), nullptr), rdb_close);
        if (!db) {
            // Gone since it was found is the database's "not found" (2); any
            // other refusal is a damaged file.
            if (!fileExists(tried))
                SCRSEL_ERROR("Screen resource file '%s' not found (File %s line %d dd %s)", tried.c_str());
            else
                SCRSEL_ERROR("Screen database error: Open %s gave %d (File %s line %d dd %s)", tried.c_str(), 1);
            return nullptr;
        }
        // Turns the database's return code into found or not found. The lambda borrows db and is
        // used within this pass of the loop alone, while db is open.
        const ResourceLookup lookup = [&db](const std::string& topic, const std::string& key, std::string& value) {
            char buffer[rdb::kMaxText + 1];
            if (rdb_search_string(db.get(), topic.c_str(), key.c_str(), buffer, sizeof buffer) != 0)
                return false;
            value = buffer;
            return true;
        };
        if (readScreenResource(res, lookup, restricted, f.scaled, f.base, R, debug) != 0) {
            // Rows read before the error would make this name look usable to the next request,
            // since the search above judges by empty rows.
            res.rows.clear();
            return nullptr;
        }
        return &res;
    }
    // None of the candidates existed; the text names the last one tried.
    SCRSEL_ERROR("Dotshape '%s' not installed ? Screen resource file '%s' not found (File %s line %d dd %s)",
                 dot.c_str(), tried.c_str());
    return nullptr;
}

// A failed first initialisation leaves no screen information open.
void closeScreenInfoWhenIdle()
{
    Module& m = module();
    // With a live instance the screen information is in use and must stay open.
    if (m.instances.empty() && m.info) {
        scrinfo_close(m.info);
        m.info = nullptr;
    }
}

// Searches by address; -1 for a block that is not in the table.
int blockIndex(const screen_block* b)
{
    Module& m = module();
    for (size_t i = 0; i < m.blocks.size(); ++i)
        if (m.blocks[i].get() == b)
            return int(i);
    return -1;
}

// Compares addresses and does not read *d, so a pointer to a descriptor that has been destroyed
// may be passed in.
bool inModule(const screen_descr* d)
{
    for (const auto& p : module().descriptors)
        if (p.get() == d)
            return true;
    return false;
}

// Destroys the descriptor. Pointers to it in the instance lists or in a block's first must be
// cleared or replaced by the caller.
void releaseDescriptor(screen_descr* d)
{
    Module& m = module();
    m.descriptors.erase(std::remove_if(m.descriptors.begin(), m.descriptors.end(),
                                       [d](const std::unique_ptr<screen_descr>& p) { return p.get() == d; }),
                        m.descriptors.end());
}

// Null when the number lies outside the table. The result holds until a block is erased, after
// which numbers are shifted.
screen_block* blockOf(const screen_descr* d)
{
    Module& m = module();
    return d->SCREENDATNUM >= 0 && d->SCREENDATNUM < int(m.blocks.size()) ? m.blocks[size_t(d->SCREENDATNUM)].get()
                                                                          : nullptr;
}

void dropForeign(scrsel_instance* inst)
{
    // Runs from the end, so an erasure does not shift entries still to be looked at. The count
    // goes with its descriptor.
    for (size_t j = inst->descriptors.size(); j-- > 0;)
        if (!inModule(inst->descriptors[j])) {
            inst->descriptors.erase(inst->descriptors.begin() + long(j));
            inst->counts.erase(inst->counts.begin() + long(j));
        }
}

} // namespace

int liveInstances() { return int(module().instances.size()); }

int blockCount() { return int(module().blocks.size()); }

int descriptorCount() { return int(module().descriptors.size()); }

size_t cacheSize() { return module().cacheSize; }

} // namespace dotsim

using namespace dotsim;

// Builds the instance in steps and enters it in the module table at the end, so a failure on the
// way leaves no half-made instance listed. Returns null after an error message.
scrsel_instance* scrsel_init()
{
    Module& m = module();
    if (int(m.instances.size()) >= kMaxInstances) {
        SCRSEL_ERROR("Too many scrsel instances active (File %s line %d dd %s)");
        return nullptr;
    }
    char v[2048];
    // DGCDIR comes first and ZQ_DATA_DGC is asked when it is unset or empty. v keeps the folder
    // that was found and is passed to the curve library below.
    if (lognam("DGCDIR", v, sizeof v) <= 0 && lognam("ZQ_DATA_DGC", v, sizeof v) <= 0) {
        SCRSEL_ERROR("DGC data directory unknown (File %s line %d dd %s)");
        return nullptr;
    }
    // Shared settings are made for the first instance and then used by the later ones. info may
    // still be open here, in which case it is not opened twice.
    if (m.instances.empty()) {
        if (!m.info)
            m.info = scrinfo_open("%ZQ_DATA_SCREENS%");
        if (!m.info) {
            SCRSEL_ERROR("Could not initialize screeninfo library (File %s line %d dd %s)");
            return nullptr;
        }
        char d[80];
        m.dither = lognam("ARCWISE_DITHER", d, sizeof d) > 0 ? std::atoi(d) : 0;
    }
    auto* inst = new scrsel_instance;
    inst->curves = CCurveInitByRootDir(v);
    if (!inst->curves) {
        delete inst;
        SCRSEL_ERROR("Cannot open Lumaset library (File %s line %d dd %s)");
        // The instance was not yet listed, so if it would have been the first, the information
        // opened above is closed again.
        closeScreenInfoWhenIdle();
        return nullptr;
    }
    CCurveSetTandemaSupport(inst->curves, 1);
    // Room for 256 entries to save early reallocations; it is no limit.
    inst->descriptors.reserve(256);
    m.instances.push_back(inst);
    ++m.createdSinceEmpty;
    return inst;
}

// Sets the parameters and builds the compensation set, unless nothing that shapes the set has
// changed. It must succeed before a screen is requested. A failed build returns -1 and leaves the
// instance without a set.
int scrsel_params(scrsel_instance* inst, int levels, int gammaValue, const char* dgcFile, int dgcMode, int cacheLimit,
                  int loadModeRequest)
{
    if (!inst) {
        SCRSEL_ERROR("Invalid handle (File %s line %d dd %s)");
        return -1;
    }
    Module& m = module();
    // Taken before the test for unchanged parameters, so a new limit counts even when the call
    // returns early. It applies to the whole module; 0 or less means that no unused table is kept.
    m.cacheLimit = cacheLimit > 0 ? size_t(cacheLimit) : 0;
    // Same means both null or both given with equal text: null after an empty name is a change,
    // since hasDgcFile differs.
    const bool sameFile = (dgcFile != nullptr) == inst->hasDgcFile && (!dgcFile || inst->dgcFile == dgcFile);
    if (inst->dgc && inst->levels == levels && inst->gammaValue == gammaValue && inst->dgcMode == dgcMode && sameFile)
        return 0;
    inst->levels = levels;
    inst->gammaValue = gammaValue;
    inst->dgcMode = dgcMode;
    inst->hasDgcFile = dgcFile != nullptr;
    inst->dgcFile = dgcFile ? dgcFile : "";
    m.loadModeRequest = loadModeRequest;
    // The old set goes before the new one is made, so a failure below leaves dgc null and not the
    // set of the former parameters.
    dgcSetRelease(inst->dgc);
    inst->dgc = dgcSetCreate(inst->curves, gammaValue, dgcFile, dgcMode, levels, inst->debug);
    if (!inst->dgc) {
        SCRSEL_ERROR("DGC file read problem (File %s line %d dd %s)");
        return -1;
    }
    return 0;
}

namespace {

// The options: key, and where an integer or a real value goes.
struct Option
{
    // Written in lower case, because scrsel_set_option compares it with a lowered copy of the
    // caller's key.
    const char* key;
    // Pointers to members. Each row of the table fills exactly one of the three, and that one
    // decides both the target and how the text is read.
    int scrsel_instance::*intField;
    int technology_params::*intParam;
    double technology_params::*realParam;
};

// clang-format off
const Option kOptions[] = {
    {"scrsel_angleconvention", &scrsel_instance::angleConvention, nullptr, nullptr},
    {"scrsel_seamless_pixels", &scrsel_instance::seamlessPixels, nullptr, nullptr},
    {"scrsel_fill_method", &scrsel_instance::fillMethod, nullptr, nullptr},
    {"scrsel_centerscheme", &scrsel_instance::centreScheme, nullptr, nullptr},
    {"scrsel_samplesize", &scrsel_instance::sampleSize, nullptr, nullptr},
    {"scrsel_vortel_accurateload", &scrsel_instance::vortelLoadMode, nullptr, nullptr},
    {"scrsel_swinglelpi", nullptr, nullptr, &technology_params::swingleRuling},
    {"scrsel_swingleangle", nullptr, nullptr, &technology_params::swingleAngle},
    {"scrsel_swingleshape", nullptr, &technology_params::swingleShape, nullptr},
    {"scrsel_mindot_highlight", nullptr, &technology_params::minDotHighlight, nullptr},
    {"scrsel_mindot_shadow", nullptr, &technology_params::minDotShadow, nullptr},
    {"scrsel_rumbo_progressive_highlight", nullptr, &technology_params::rumboProgressiveHighlight, nullptr},
    {"scrsel_rumbo_progressive_shadow", nullptr, &technology_params::rumboProgressiveShadow, nullptr},
    {"scrsel_rumbo_dist_highlight", nullptr, nullptr, &technology_params::rumboDistHighlight},
    {"scrsel_rumbo_dist_shadow", nullptr, nullptr, &technology_params::rumboDistShadow},
    {"scrsel_rumbo_scafpixels_highlight", nullptr, &technology_params::rumboScaffoldHighlight, nullptr},
    {"scrsel_rumbo_scafpixels_shadow", nullptr, &technology_params::rumboScaffoldShadow, nullptr},
    {"scrsel_quellan", &scrsel_instance::quellan, nullptr, nullptr},
    {"scrsel_ymoire", &scrsel_instance::yellowMode, nullptr, nullptr},
    {"scrsel_ymsteps", &scrsel_instance::yellowSteps, nullptr, nullptr},
};
// clang-format on

} // namespace

// Returns 1 for a known key and 0 for an unknown one or a null argument. A known key returns 1
// whatever its value, since values are not reported as errors.
int scrsel_set_option(scrsel_instance* inst, const char* key, const char* value)
{
    if (!inst || !key)
        return 0;
    // The key is compared on a copy: the caller's text stays as it is.
    const std::string k = lower(key);
    // A null value or a text without a leading number reads as 0, so a switch given without a
    // value is turned off.
    const int iv = value ? std::atoi(value) : 0;
    if (k == "scrsel_gamma_calibinfo") {
        inst->calibration = value ? value : "";
        return 1;
    }
    if (k == "scrsel_maxsupercell") {
        // Outside 3 to 65535 the default 512 is put in: "2" gives 512, "1000" gives 1000. A null
        // value reads as 0 and so gives 512 as well.
        if (iv < 3 || iv > 65535) {
            inst->maxSupercell = 512;
            SCREEN_TRACE("SCRSEL", "scrsel_maxsupercell did not change maxsupercell since value was out of range");
        } else {
            inst->maxSupercell = iv;
        }
        return 1;
    }
    // The table is short enough for a plain search. The real-valued options are read again from
    // the text, as iv has lost the fraction.
    for (const Option& o : kOptions) {
        if (k != o.key)
            continue;
        if (o.intField)
            inst->*o.intField = iv;
        else if (o.intParam)
            inst->technology.*o.intParam = iv;
        else
            inst->technology.*o.realParam = value ? cStrtod(value, nullptr) : 0.0;
        return 1;
    }
    return 0;
}

// The flag is stored as given and is passed on as true for any value but 0 when compensation names
// are looked up.
int scrsel_set_dgc_logging(scrsel_instance* inst, int flag)
{
    if (!inst) {
        SCRSEL_ERROR("Invalid handle (File %s line %d dd %s)");
        return -1;
    }
    inst->logNames = flag;
    return 0;
}

namespace {

// The curve library's messages in the module log.
void curveMessage(void*, int type, const char* message)
{
    // Type 0 is information and 1 a warning; other types are logged as errors together with their
    // number.
    if (type == 0)
        SCREEN_TRACE("SCRSEL", "Lumaset Ccurve library info : %s \n", message);
    else if (type == 1)
        SCREEN_TRACE("SCRSEL", "Lumaset Ccurve library warning message : %s \n", message);
    else
        SCREEN_TRACE("SCRSEL", "Lumaset Ccurve library returned error with type %d message : %s \n", type, message);
}

} // namespace

int scrsel_set_debug(scrsel_instance* inst, int level)
{
    if (!inst)
        return -1;
    // Kept as well as passed on, because scrsel_params hands it to compensation sets made later.
    inst->debug = level;
    dgcSetDebug(inst->dgc, level);
    // The curve library gets 3 at the most: level 5 arrives there as 3, while level 2 passes
    // unchanged.
    CCurveSetLogLevel(inst->curves, std::min(level, 3));
    CCurveSetLogFunction(inst->curves, curveMessage, nullptr);
    return 0;
}

namespace {

// Lets optional C texts be stored and compared as strings, null counting as empty.
std::string text(const char* t) { return t ? t : ""; }

// The load mode of a block from a requested mode: an accurate load bakes
// one compensation into the bit tables, so line work with compensation of
// its own needs the normal load.
int blockLoadMode(int requested, const screen_descr& d)
{
    // Modes 0 and 1 pass unchanged. Mode 2 becomes 0 when line work and continuous tone use
    // different compensation, so the names in d must be filled in before this is called.
    if (requested <= 1)
        return requested;
    return lineWorkDiffers(d.pressCT, d.pressLW, d.plateCT, d.plateLW) ? 0 : requested;
}

// Compensation names of the press and the plate file; false when a lookup fails.
bool compensationNames(scrsel_instance* inst, screen_descr& d, const char* dot, double ruling, double angle, int group,
                       const char* colourName, const char* groupName)
{
    // The four names go into local buffers first and are copied when both lookups have succeeded,
    // so a failure leaves the descriptor as it was.
    char pressCT[256], pressLW[256], plateCT[256], plateLW[256];
    const char* press = d.pressAsked.c_str();
    const char* plate = d.plateAsked.c_str();
    // The last argument separates the two lookups: false for the press file, true for the plate
    // file.
    if (getscrdgcnam(*inst->dgc, inst->logNames != 0, press, pressCT, pressLW, dot, ruling, angle, group, colourName,
                     groupName, false)
            != 0
        || getscrdgcnam(*inst->dgc, inst->logNames != 0, plate, plateCT, plateLW, dot, ruling, angle, group, colourName,
                        groupName, true)
               != 0)
        return false;
    d.pressCT = pressCT;
    d.pressLW = pressLW;
    d.plateCT = plateCT;
    d.plateLW = plateLW;
    return true;
}

// The names rule of the block search: a block whose first descriptor has
// the same compensation names shares only its own load mode; with other
// names only normal loads can be shared.
bool loadModeFits(const screen_block& b, const screen_descr& d, int loadMode)
{
    // A block that has no descriptor yet counts as having the same names. As an example, a request
    // in mode 2 with other names cannot share a mode 2 block and gets its own, because that
    // block's tables carry the first names' compensation.
    const screen_descr* f = b.first;
    const bool sameNames =
        !f
        || (f->pressCT == d.pressCT && f->pressLW == d.pressLW && f->plateCT == d.plateCT && f->plateLW == d.plateLW);
    return sameNames ? b.loadMode == loadMode : (loadMode <= 1 && b.loadMode <= 1);
}

bool sameMatrix(const std::vector<uint16_t>& kept, const uint16_t* matrix, size_t count)
{
    // A null matrix matches nothing. The count is compared first; the caller's matrix must hold at
    // least count values.
    return matrix && kept.size() == count && std::equal(kept.begin(), kept.end(), matrix);
}

// The first block of the request's type that can carry it, or null.
screen_block* findBlock(const ScreenRequest& r, const screen_descr& d, const std::string& file, int rotation,
                        const std::string& key, size_t matrixValues, int loadMode)
{
    // Searches in the order of creation and returns the first fit. What must agree depends on the
    // type, and it has to match the values that newBlock stores, or a block would not be found
    // again.
    for (const auto& bp : module().blocks) {
        const screen_block& b = *bp;
        if (b.type != r.type)
            continue;
        bool fits = false;
        switch (r.type) {
        case 1:
            // Rotation counts for an asymmetric screen alone; a symmetric block serves both
            // placements. The block is known by the file name of its lineature entry, not by the
            // requested ruling or angle.
            fits = (!b.asymmetric || b.rotated == rotation) && b.entryFile == file
                   && compareTechnology(b.technology, d.technology) == 0 && loadModeFits(b, d, loadMode);
            break;
        case 2:
            // Ruling and angle are compared as whole numbers, as the block stores them: 133.2 and
            // 133.7 both look for 133. The matrix must agree value by value.
            fits = b.ruling == int(r.ruling) && b.angle == int(d.angle) && b.xCount == r.xCount && b.yCount == r.yCount
                   && b.accuracy == r.accuracy && compareTechnology(b.technology, d.technology) == 0
                   && sameMatrix(b.matrix, r.matrix, matrixValues);
            break;
        case 4:
            // A threshold matrix carries its own geometry, so neither ruling nor angle is
            // compared, just the sizes, the steps and the values.
            fits = b.xCount == r.xCount && b.yCount == r.yCount && b.xStep == r.xStep && b.yStep == r.yStep
                   && sameMatrix(b.matrix, r.matrix, matrixValues);
            break;
        case 8:
            // Uses the ruling of the descriptor and not that of the request, since a yellow step
            // may have changed it; newBlock stores the same one.
            fits = b.ruling == int(d.screenRuling) && b.angle == int(d.angle) && b.accuracy == r.accuracy
                   && compareTechnology(b.technology, d.technology) == 0 && key == b.key
                   && loadModeFits(b, d, loadMode);
            break;
        default: SCRSEL_ERROR("Unsupported screen type (File %s line %d dd %s)"); break;
        }
        if (fits)
            return bp.get();
    }
    return nullptr;
}

// First two bytes of a screen file: the ISB identification or not.
bool isIsbFile(const std::string& path)
{
    // A file that cannot be opened or holds fewer than two bytes counts as not ISB; no error is
    // logged here.
    WideFile::RegularFileRead opened = WideFile::RegularFileRead::Failed;
    std::string why;
    FILE* f = WideFile::OpenRegularFileStream(path, WideFile::kAnyFileSize, opened, why);
    if (!f)
        return false;
    unsigned char id[2] = {};
    // The low byte comes first, whatever the byte order of the machine: the bytes 0x34 0x12 are
    // compared as 0x1234.
    const bool isb = std::fread(id, 1, 2, f) == 2 && uint16_t(id[0] | id[1] << 8) == kIsbIdentification;
    std::fclose(f);
    return isb;
}

// A generated screen into a new block's header and data (rotated when the
// screen is asymmetric and the placement asks for it). 0, or -1 logged.
int takeGeneratedScreen(screen_block& b, const ScreenHeader& header, unsigned char* data, int rotation)
{
    // The function owns data from the moment it is called: it either frees it or leaves it in the
    // block. The caller has let go of the pointer by then.
    if (header.version != 1 && header.version != 19) {
        std::free(data);
        SCRSEL_ERROR("Screen file %s: illegal version (File %s line %d dd %s)", b.SCRFN);
        return -1;
    }
    b.header = header;
    b.chainData = data;
    b.SCRDATLEN = header.SCRDATLEN;
    // The level records are made from the data as generated, before the rotation further down
    // replaces it.
    if (header.GAMTYPE == 3) {
        int32_t* records = nullptr;
        if (const int rc = ScrGenLevelData(&header, data, &records); rc != 0) {
            // The block is cleared of the freed data, so that its later release does not meet the
            // same pointer again.
            std::free(b.chainData);
            b.chainData = nullptr;
            SCRSEL_ERROR("Screen data of a generated screen: error %d (File %s line %d dd %s)", rc);
            return -1;
        }
        b.generatedLevels.pixels = double(header.NC) * double(header.CL);
        // One record of five values for each level, laid end to end in the library's array: record
        // 2 is copied from positions 10 to 14.
        b.generatedLevels.records.resize(size_t(header.MAXLEVEL));
        for (size_t k = 0; k < b.generatedLevels.records.size(); ++k)
            std::copy(records + k * 5, records + k * 5 + 5, b.generatedLevels.records[k].begin());
        std::free(records);
    }
    // Bit 0 of the flags marks a screen that looks different when rotated; the other bits are
    // ignored here.
    b.asymmetric = header.flags & 1;
    // A symmetric screen is stored as not rotated, whatever was asked.
    b.rotated = b.asymmetric ? rotation : 0;
    if (b.rotated) {
        unsigned char* out = nullptr;
        const int length = SsbRotate(nullptr, &b.header, b.chainData, &out);
        // The rotated copy replaces the data when the library reports a length of at least 1. The
        // block and its header both carry the length and are changed together.
        if (length >= 1) {
            std::free(b.chainData);
            b.chainData = out;
            b.SCRDATLEN = length;
            b.header.SCRDATLEN = length;
        }
    }
    return 0;
}

void traceDescriptor(const screen_descr& d)
{
    SCREEN_TRACE("SCRSEL", "SCREEN_DESCR : A=%d B=%d N=%d M=%d NCHAINS=%d CHAINLEN=%d", d.A, d.B, d.N, d.M, d.NCHAINS,
                 d.CHAINLEN);
    SCREEN_TRACE("SCRSEL", "MAXLEV=%d GAMPIX=%d GAMTYPE=%d NOMLIN10K=%g", d.MAXLEV, d.GAMPIX, d.GAMTYPE, d.NOMLIN10K);
    SCREEN_TRACE("SCRSEL", "LIN=%g SCRLIN=%g ANG=%g TABANG=%g DOT=%s", d.requestedRuling, d.screenRuling, d.angle,
                 d.tableAngle, d.dotName);
    SCREEN_TRACE("SCRSEL", "VSHIFT=%d HSHIFT=%d CHAINSTEP=%d REVSTEP=%d ZMODSCALE=%d REVFLAG=%d", d.VSHIFT, d.HSHIFT,
                 d.CHAINSTEP, d.REVSTEP, d.ZMODSCALE, d.REVFLAG);
    SCREEN_TRACE("SCRSEL", "SCREENDATNUM=%d SCRDATLEN=%d BYTESPERPIXEL=%d TECHNOLOGY=%d", d.SCREENDATNUM, d.SCRDATLEN,
                 d.bytesPerPixel, d.technology.technology);
    SCREEN_TRACE("SCRSEL", "PRESS COMPENSATION ASKED=%s", d.pressAsked.c_str());
    SCREEN_TRACE("SCRSEL", "PLATE COMPENSATION ASKED=%s", d.plateAsked.c_str());
    SCREEN_TRACE("SCRSEL", "PRESS DGC FOR CT IN DESCRIPTOR=%s", d.pressCT.c_str());
    SCREEN_TRACE("SCRSEL", "PRESS DGC FOR LW IN DESCRIPTOR=%s", d.pressLW.c_str());
    SCREEN_TRACE("SCRSEL", "PLATE DGC FOR CT IN DESCRIPTOR=%s", d.plateCT.c_str());
    SCREEN_TRACE("SCRSEL", "PLATE DGC FOR LW IN DESCRIPTOR=%s", d.plateLW.c_str());
}

// Position in the module table, as used in the trace lines; -1 when d is not there.
int descriptorIndex(const screen_descr* d)
{
    const Module& m = module();
    for (size_t i = 0; i < m.descriptors.size(); ++i)
        if (m.descriptors[i].get() == d)
            return int(i);
    return -1;
}

// The density curve, the compensation tables and the maps of a new descriptor.
int buildMaps(scrsel_instance* inst, screen_descr& d, const screen_block& block, double resolution, int loadMode)
{
    // Gathers the inputs from three places: the geometry from the descriptor, the dot and the file
    // from the block, the curve settings from the instance. Returns -1 as soon as one of the steps
    // below fails.
    DensityInputs in;
    in.gamPix = d.GAMPIX;
    in.gamType = d.GAMTYPE;
    in.gammaValue = inst->gammaValue;
    in.hasBlock = true;
    in.maxLevel = d.MAXLEV;
    in.dot = block.key;
    in.isb = block.isb;
    in.ruling = d.screenRuling;
    in.angle = d.angle;
    in.resolution = resolution;
    in.calibration = inst->calibration;
    in.levels = d.levels;
    in.dgcMode = inst->dgcMode;
    in.debug = inst->debug;
    in.methodOverride = inst->dgc->methodOverride;
    in.curves = inst->curves;
    // A classic screen names its screen file. A generated one has no file and passes its level
    // records instead, when it has any.
    if (block.type == 1)
        in.screenFile = screenFilePath(block.entryFile);
    else if (!block.generatedLevels.records.empty())
        in.generated = &block.generatedLevels;
    // The order matters: densityCurve fills d.densities and compensationTables fills ct and lw,
    // and descriptorMaps then builds on these. The || stops at the first failure, so later steps
    // do not run on unfinished tables.
    std::vector<double> ct, lw;
    if (densityCurve(in, d.densities) != 0
        || compensationTables(inst->dgc, ct, lw, d.pressCT, d.pressLW, d.plateCT, d.plateLW) != 0
        || descriptorMaps(d, d.levels, loadMode, block.type == 4, module().dither, ct, lw, inst->debug) != 0)
        return -1;
    return 0;
}

// What a request selects before its block is found or made: the lineature
// entry, a block already loaded, or a generated screen's data.
struct Selection
{
    // A copy, so it stays valid when the resource table grows.
    lineature_entry entry;
    // Set when a generated or dot-shape screen finds a block to reuse. It stays null for classic
    // screens, whose search has to wait until the rotation is known.
    screen_block* block = nullptr;
    ScreenHeader generated;
    // Memory to be released with free. Until scrsel_beamselect_add puts it under a guard, a
    // selecting function that fails after generation must free it itself.
    unsigned char* generatedData = nullptr;
    // The mode after blockLoadMode. For a classic screen, newBlock sets it anew once the file has
    // been read.
    int entryLoadMode = 0;
};

// A process yellow that the instance screens apart (its own steps or the
// "ys" dot).
bool yellowApart(const scrsel_instance* inst, const ScreenRequest& r)
{
    // Colour and group names are compared without regard to case. With mode 1 and steps 0 the
    // yellow is treated like the other colours; with mode 2 it is apart even at steps 0.
    return (r.type == 1 || r.type == 8) && r.group == 1 && r.groupName && strcasecmp(r.groupName, "process") == 0
           && r.colourName && strcasecmp(r.colourName, "yellow") == 0 && inst->yellowMode != 0
           && (inst->yellowSteps != 0 || inst->yellowMode == 2);
}

// Brings the angle into 0 up to but not including 360: -45 gives 315, 765 gives 45 and 360 gives
// 0.
double normalisedAngle(double angle)
{
    while (angle >= 360)
        angle -= 360;
    while (angle < 0)
        angle += 360;
    return angle;
}

std::unique_ptr<screen_descr> newDescriptor(const scrsel_instance* inst, const ScreenRequest& r,
                                            const std::string& dotName, double angle)
{
    auto d = std::make_unique<screen_descr>();
    std::snprintf(d->dotName, sizeof d->dotName, "%s", dotName.c_str());
    d->angle = angle;
    d->requestedRuling = r.ruling;
    d->technology = inst->technology;
    // The options carry the parameters, the request says which technology they are for.
    d->technology.technology = r.technology;
    // Technology 0 takes no minimum dots from the options: both are set to 1 whatever the instance
    // holds.
    if (r.technology == 0) {
        d->technology.minDotHighlight = 1;
        d->technology.minDotShadow = 1;
    }
    d->pressAsked = text(r.pressFile);
    d->plateAsked = text(r.plateFile);
    return d;
}

// Values of a sampled (x by y) or threshold (x by y and the steps) matrix.
size_t matrixValueCount(const ScreenRequest& r)
{
    // Negative counts are taken as 0, and the product is formed in size_t. A threshold matrix of 8
    // by 8 with steps 2 by 3 has 64 + 6 = 70 values; classic and dot-shape screens have none.
    const size_t cells = size_t(std::max(0, r.xCount)) * size_t(std::max(0, r.yCount));
    if (r.type == 2)
        return cells;
    if (r.type == 4)
        return cells + size_t(std::max(0, r.xStep)) * size_t(std::max(0, r.yStep));
    return 0;
}

// A classic screen: the lineature entry of the resource database.
bool selectClassic(scrsel_instance* inst, const ScreenRequest& r, screen_descr& d, const std::string& dotName,
                   const std::string& resourceDot, double angle, bool yellow, int loadMode, Selection& s)
{
    const int debug = inst->debug;
    if (debug > 2)
        SCREEN_TRACE("SCRSEL", "BEGIN RES_FIND");
    const std::string sfx = text(r.suffix);
    // Below 1 means restricted. That is the case for an empty dot name, unless the suffix is _sis
    // or _inkjet; a named dot has the full set of angles and rulings.
    int restriction = dotName.empty() ? -1 : 1;
    if (strcasecmp(sfx.c_str(), "_sis") == 0 || strcasecmp(sfx.c_str(), "_inkjet") == 0)
        restriction = 1;
    // Built from resourceDot, which is "ys" for a yellow apart, while messages and compensation go
    // by the dot that was asked for.
    const std::string name = resourceName(r.resolution, resourceDot, r.group, sfx);
    screen_resource* res = findResource(name, dotName, restriction < 1, r.resolution, debug);
    if (!res)
        return false;
    int row = 0, tableAngle = 0;
    const int index = chooseLineature(*res, angle, r.ruling, inst->yellowSteps, yellow, &row, &tableAngle, debug);
    if (index < 0) {
        SCRSEL_ERROR("No fitting screen found (File %s line %d dd %s)");
        return false;
    }
    // Copied out at once, because res points into a vector that a later request may reallocate.
    s.entry = res->rows[size_t(row)].rulings[size_t(index)];
    d.tableAngle = tableAngle;
    d.screenRuling = s.entry.ruling;
    // An ISB file cannot carry the other technologies, so the descriptor is put back to technology
    // 0 with the same minimum dots as in newDescriptor. This has to happen before the block
    // search, which compares the technology.
    if (r.technology != 0 && isIsbFile(screenFilePath(s.entry.file))) {
        SCREEN_TRACE("SCRSEL",
                     "%s does not work for this dotshape, falling back on the Brenmoor Classic Screens (dot = %s, "
                     "angle = %.10g)",
                     technologyName(r.technology), dotName.c_str(), angle);
        d.technology.minDotHighlight = 1;
        d.technology.minDotShadow = 1;
        d.technology.technology = 0;
    }
    // The names are looked up with the requested ruling and not with that of the table entry.
    if (!compensationNames(inst, d, dotName.c_str(), r.ruling, angle, r.group, r.colourName, r.groupName))
        return false;
    // Depends on the four names just found.
    s.entryLoadMode = blockLoadMode(loadMode, d);
    return true;
}

// A sampled or threshold-matrix screen: a block made of the same matrix,
// else one the screen library generates.
bool selectGenerated(scrsel_instance* inst, const ScreenRequest& r, screen_descr& d, const std::string& dotName,
                     double angle, size_t matrixValues, Selection& s)
{
    const int debug = inst->debug;
    const bool sampled = r.type == 2;
    d.tableAngle = angle;
    d.screenRuling = r.ruling;
    // A generated screen of this kind is matched by its matrix, without rotation. Finding a block
    // here saves the generation, which is why the search comes first.
    s.block = findBlock(r, d, "", 0, dotName, matrixValues, 0);
    if (!s.block) {
        GeneratedScreenFlags flags;
        // The same rule as in placeDescriptor, so the screen is generated for the number of levels
        // its descriptor will have.
        const int levels = inst->levels > 0 ? inst->levels : 255;
        const int rc =
            sampled ? ScrGenSampled2(nullptr, r.resolution, r.ruling, angle, r.accuracy, r.xCount, r.yCount, r.matrix,
                                     levels, inst->maxSupercell, debug, inst->centreScheme, inst->fillMethod,
                                     inst->seamlessPixels, &s.generated, &s.generatedData, &flags)
                    : ScrGenThreshold(nullptr, r.xStep, r.yStep, r.xCount, r.yCount, r.matrix, levels, debug,
                                      &s.generated, &s.generatedData);
        if (rc != 0) {
            if (sampled)
                SCRSEL_ERROR("Sampled screen error %d (File %s line %d dd %s)", rc);
            else
                SCRSEL_ERROR("Threshold matrix error %d (File %s line %d dd %s)", rc);
            return false;
        }
        // The flags take the place of the columns of a resource entry, so that rotation, shift and
        // reversal are worked out in one way for generated and classic screens.
        s.entry.REV = flags.reversal;
        s.entry.SHIFT = flags.shift;
        s.entry.SWAPCHAINDIR = flags.swap;
        if (sampled)
            SCREEN_TRACE("SCRSEL", "Sampled screens: a=%d, b=%d, m=%d, n=%d", s.generated.A, s.generated.B,
                         s.generated.M, s.generated.N);
        else
            SCREEN_TRACE("SCRSEL", "Threshold screens: a=%d, b=%d, m=%d, n=%d", s.generated.A, s.generated.B,
                         s.generated.M, s.generated.N);
        // NOMLIN counts ten-thousandths of the resolution: 500 at 2400 gives 500 * 2400 / 10000 =
        // 120.
        s.entry.ruling = double(s.generated.NOMLIN) * r.resolution / 10000.0;
    } else {
        // The stored entry brings the reversal, shift and swap found when the block was generated.
        s.entry = s.block->entry;
        if (sampled)
            SCREEN_TRACE("SCRSEL", "Sampled screens: reused existing screen block");
        else
            SCREEN_TRACE("SCRSEL", "Threshold screens: reused existing screen block");
    }
    // Here the compensation goes by the ruling the screen really has, not the requested one. A
    // threshold screen has no angle to offer and passes 0; both kinds pass group 0.
    const bool ok =
        sampled ? compensationNames(inst, d, dotName.c_str(), s.entry.ruling, angle, 0, r.colourName, r.groupName)
                : compensationNames(inst, d, dotName.c_str(), s.entry.ruling, 0, 0, r.colourName, r.groupName);
    if (!ok) {
        // scrsel_beamselect_add takes over the data after success only, so it is freed here.
        std::free(s.generatedData);
        s.generatedData = nullptr;
        return false;
    }
    s.entryLoadMode = 0;
    return true;
}

// A dot-shape (Vortel) screen: a block of the same dot, else one the screen
// library generates; a yellow apart at its stepped ruling.
bool selectDotShape(scrsel_instance* inst, const ScreenRequest& r, screen_descr& d, const std::string& dotName,
                    const std::string& resourceDot, double angle, bool yellow, Selection& s)
{
    const int debug = inst->debug;
    // Comes first because the load mode depends on the names, and the block search in turn on the
    // load mode. The ruling passed is the one before a yellow step.
    if (!compensationNames(inst, d, dotName.c_str(), r.ruling, angle, r.group, r.colourName, r.groupName))
        return false;
    s.entryLoadMode = blockLoadMode(inst->vortelLoadMode, d);
    d.tableAngle = angle;
    d.screenRuling = r.ruling;
    // Step -2 turns a ruling of 150 into 127.5. A yellow in mode 2 does not get here, as it has
    // been turned into a classic screen.
    if (yellow && inst->yellowMode != 0) {
        static const double kFactors[] = {0.85, 0.93, 1.0, 1.07, 1.15}; // steps -2..2
        if (inst->yellowSteps >= -2 && inst->yellowSteps <= 2)
            d.screenRuling *= kFactors[inst->yellowSteps + 2];
    }
    // Follows the yellow step, since the block is compared with the stepped ruling. The
    // placement's rotation is not part of the search.
    s.block = findBlock(r, d, "", 0, resourceDot, 0, s.entryLoadMode);
    if (!s.block) {
        GeneratedScreenFlags flags;
        // The call below passes 4 by itself; the instance keeps the value too, so its later
        // sampled screens use fill method 4 until the option is set again.
        inst->fillMethod = 4;
        const int rc = ScrGenSampled_ZQDot2(nullptr, r.resolution, d.screenRuling, angle, r.accuracy, dotName.c_str(),
                                            -1, inst->maxSupercell, debug, inst->centreScheme, 4, inst->angleConvention,
                                            inst->seamlessPixels, &s.generated, &s.generatedData, &flags);
        if (rc != 0) {
            SCRSEL_ERROR("Sampled screen error %d (File %s line %d dd %s)", rc);
            return false;
        }
        s.entry.REV = flags.reversal;
        s.entry.SHIFT = flags.shift;
        s.entry.SWAPCHAINDIR = flags.swap;
        // The stepped ruling is passed on in the entry, from which newBlock may derive NOMLIN.
        s.entry.ruling = d.screenRuling;
        SCREEN_TRACE("SCRSEL", "Vortel bgdot screens: a=%d, b=%d, m=%d, n=%d", s.generated.A, s.generated.B,
                     s.generated.M, s.generated.N);
    } else {
        s.entry = s.block->entry;
        SCREEN_TRACE("SCRSEL", "Vortel screens: reused existing screen block");
    }
    return true;
}

// The beams of a multi-beam imager that the screen can be written with.
bool addPossibleBeams(scrsel_instance* inst, const lineature_entry& entry)
{
    // An empty optional means the list was closed by scrsel_delete, which is different from an
    // open list without nodes.
    if (!inst->beams) {
        DOTSIM_SCREEN_ERROR(kScrselModule, "BEAMSEL", 11, "Module not initialized (File %s line %d dd %s)");
        return false;
    }
    // An entry without beam counts adds no node and so puts no limit on the choice in
    // scrsel_beamselect_getbeams.
    if (!entry.beams.empty()) {
        // Put at the front: the newest screen's list is the one whose order decides between
        // several common counts.
        inst->beams->insert(inst->beams->begin(), entry.beams);
        if (inst->debug > 2)
            SCREEN_TRACE("BEAMSEL", "scrsel_beamselect_add: %d possible beams", int(entry.beams.size()));
    } else if (inst->debug > 2) {
        SCREEN_TRACE("BEAMSEL", "scrsel_beamselect_add: no possible beams");
    }
    return true;
}

// ISB screens may be kept to the normal load whatever the request asks:
// ARCWISE_ISB_CONVENTIONAL set to a non-zero integer.
void conventionalIsbLoad(screen_block& b, int debug)
{
    char v[80];
    // Looks at b.isb, so it has to run after readScreenFile has filled in the block.
    if (!b.isb || lognam("ARCWISE_ISB_CONVENTIONAL", v, sizeof v) <= 0 || std::atoi(v) == 0)
        return;
    // Changes the block and not the request; newBlock copies the mode back from here.
    b.loadMode = 0;
    if (debug > 0)
        SCREEN_TRACE("SCRSEL", "Using conventional screen loading for ISB files");
}

// The block of a classic screen already loaded (its tables read again
// when they were unloaded); null when there is none.
screen_block* loadedClassicBlock(const ScreenRequest& r, const screen_descr& d, const Selection& s,
                                 const std::string& key, int rot, int debug, bool* failed)
{
    screen_block* block = findBlock(r, d, s.entry.file, rot, key, 0, s.entryLoadMode);
    if (!block)
        return nullptr;
    SCREEN_TRACE("SCRSEL", "ZQ screens: reused existing screen block");
    // Chains are missing after scrsel_load has turned them into bit tables, which is fine while
    // the first descriptor still has these. If the cache has dropped the tables as well, the block
    // is empty and its file is read again.
    if (!block->chainData && !(block->first && block->first->bitTable)) {
        const std::string path = screenFilePath(s.entry.file);
        // The file gives the plain chains, so the technology has to be applied again, as it was
        // for the new block.
        if (readScreenFile(*block, path.c_str(), rot, debug) != 0 || applyTechnology(*block, r.resolution, debug) != 0)
            *failed = true;
        else
            conventionalIsbLoad(*block, debug);
    }
    return block;
}

// A new block: of the screen file, or of the generated screen (whose data
// it takes). Null on failure.
screen_block* newBlock(const ScreenRequest& r, const screen_descr& d, Selection& s,
                       std::unique_ptr<unsigned char, void (*)(void*)>& pendingData, const std::string& key, int rot,
                       double angle, size_t matrixValues, int debug)
{
    Module& m = module();
    // Checked before a block is made. The limit is on blocks and not on descriptors, so requests
    // that reuse a block still succeed when the table is full.
    if (int(m.blocks.size()) >= kMaxBlocks) {
        SCRSEL_ERROR("Too many screens to load (File %s line %d dd %s)");
        return nullptr;
    }
    auto b = std::make_unique<screen_block>();
    b->type = r.type;
    // Sampled and threshold screens are loaded in mode 0; the other two take the mode worked out
    // during selection.
    b->loadMode = r.type == 8 || r.type == 1 ? s.entryLoadMode : 0;
    // Stored as a whole number and from a different source for each type: the table entry for a
    // classic screen, the stepped ruling for a dot shape, otherwise the request. findBlock
    // compares types 2 and 8 with the same expressions.
    b->ruling = int(r.type == 1 ? s.entry.ruling : r.type == 8 ? d.screenRuling : r.ruling);
    b->angle = int(angle);
    b->xCount = r.xCount;
    b->yCount = r.yCount;
    b->xStep = r.xStep;
    b->yStep = r.yStep;
    b->accuracy = r.accuracy;
    // The name by which later classic requests find this block; it is empty for generated screens.
    b->entryFile = s.entry.file;
    std::snprintf(b->key, sizeof b->key, "%s", key.c_str());
    if (r.type == 1) {
        const std::string path = screenFilePath(s.entry.file);
        if (readScreenFile(*b, path.c_str(), rot, debug) != 0)
            return nullptr;
        conventionalIsbLoad(*b, debug);
        // The ISB rule may have lowered the mode, and the selection has to agree with the block.
        s.entryLoadMode = b->loadMode;
    } else {
        // Kept so that a request which reuses the block gets its reversal, shift, swap and ruling
        // back without generating the screen.
        b->entry = s.entry;
        b->entry.file.clear();
        // A copy of the values: the caller's matrix need not outlive the request, and findBlock
        // compares later ones with this copy.
        if (r.matrix)
            b->matrix.assign(r.matrix, r.matrix + matrixValues);
        // release() gives the data away for good; takeGeneratedScreen frees it if it fails.
        if (takeGeneratedScreen(*b, s.generated, pendingData.release(), rot) != 0)
            return nullptr;
    }
    // For these three dots NOMLIN is derived from the entry's ruling: 150 at 2400 gives 150 *
    // 10000 / 2400 = 625. The resolution must be above 0 for the division.
    if ((key == "m" || key == "mf" || key == "ys") && r.resolution > 0)
        b->header.NOMLIN = int32_t(s.entry.ruling * 10000.0 / r.resolution);
    // Must be set before applyTechnology, which is given nothing but the block and the resolution.
    b->technology = d.technology;
    if (applyTechnology(*b, r.resolution, debug) != 0) {
        // The block is not yet in the table, so nobody else would release its chains.
        releaseScreenBlock(*b);
        return nullptr;
    }
    // Entered last, so the table holds finished blocks. The position gained here becomes the
    // SCREENDATNUM of its descriptors.
    m.blocks.push_back(std::move(b));
    return m.blocks.back().get();
}

// The descriptor from its block, placed by the entry's shifts and the
// request's registration.
void placeDescriptor(const scrsel_instance* inst, screen_descr& d, const screen_block& block,
                     const lineature_entry& entry, const ScreenRequest& r, int rev, int rot)
{
    // Fills in the descriptor from the block first; the lines after it adjust the shifts it has
    // set.
    describeFromBlock(d, block, rev, rot);
    // A reversed screen takes the pair RVHD and RHHD, another one VHD and HHD. With VSHIFT 10, VHD
    // 4 and vreg 3 the result is 10 + 4 - 3 = 11.
    if (entry.SHIFT) {
        d.VSHIFT += rev ? block.header.RVHD : block.header.VHD;
        d.HSHIFT += rev ? block.header.RHHD : block.header.HHD;
    }
    d.VSHIFT -= r.vreg;
    d.HSHIFT -= r.hreg;
    // The block has to be in the module table by now, or the number would be -1.
    d.SCREENDATNUM = blockIndex(&block);
    d.levels = inst->levels > 0 ? inst->levels : 255;
    d.gammaValue = inst->gammaValue;
    d.dgcFile = inst->dgcFile;
    d.dgcMode = inst->dgcMode;
    // Counts the request being served. If an equal descriptor is found, this one is dropped and
    // the other's count goes up instead.
    d.REFCOUNT = 1;
    if (inst->debug > 2)
        traceDescriptor(d);
}

// An equal descriptor of the same block, shared rather than made again.
screen_descr* equalDescriptor(const screen_descr& d)
{
    // Equal means the same block, placement and compensation, both as asked for and as resolved.
    // Real values may differ by 0.00001, and dot names are compared without regard to case.
    for (const auto& o : module().descriptors)
        if (o->SCREENDATNUM == d.SCREENDATNUM && o->VSHIFT == d.VSHIFT && o->HSHIFT == d.HSHIFT
            && o->REVFLAG == d.REVFLAG && std::fabs(o->angle - d.angle) <= 0.00001
            && std::fabs(o->tableAngle - d.tableAngle) <= 0.00001
            && std::fabs(o->requestedRuling - d.requestedRuling) <= 0.00001
            && std::fabs(o->screenRuling - d.screenRuling) <= 0.00001 && strcasecmp(o->dotName, d.dotName) == 0
            && o->pressAsked == d.pressAsked && o->plateAsked == d.plateAsked && o->pressCT == d.pressCT
            && o->pressLW == d.pressLW && o->plateCT == d.plateCT && o->plateLW == d.plateLW)
            return o.get();
    return nullptr;
}

// The descriptor shared or added with its maps; null on failure.
screen_descr* shareOrAdd(scrsel_instance* inst, std::unique_ptr<screen_descr> d, screen_block& block, bool isNew,
                         int resolution)
{
    const int debug = inst->debug;
    // A new block cannot have a descriptor yet, so the search is skipped for it.
    if (screen_descr* same = isNew ? nullptr : equalDescriptor(*d)) {
        ++same->REFCOUNT;
        if (debug > 2)
            SCREEN_TRACE("SCRSEL", "SAME SCREEN_DESCR AS %d", descriptorIndex(same));
        return same;
    }
    if (buildMaps(inst, *d, block, resolution, block.loadMode) != 0) {
        // Takes back the count that scrsel_beamselect_add added before the call. The block stays
        // in the table.
        --block.refCount;
        return nullptr;
    }
    // The object does not move when its owner is moved into the vector, so the plain pointer stays
    // good.
    screen_descr* chosen = d.get();
    module().descriptors.push_back(std::move(d));
    if (debug > 2) {
        if (isNew)
            SCREEN_TRACE("SCRSEL", "NEW SCREEN_DESCR %d NEW BLOCK %d", descriptorIndex(chosen), chosen->SCREENDATNUM);
        else
            SCREEN_TRACE("SCRSEL", "NEW SCREEN_DESCR %d OLD BLOCK %d", descriptorIndex(chosen), chosen->SCREENDATNUM);
    }
    // The first descriptor holds the bit tables for the whole block: scrsel_load fills them there
    // and copies the pointer to the others.
    if (!block.first)
        block.first = chosen;
    return chosen;
}

// The instance's use of the descriptor, counted.
void countUse(scrsel_instance* inst, screen_descr* chosen)
{
    // This count is the instance's own, next to the module-wide REFCOUNT. One descriptor selected
    // three times is one entry with count 3, and has to be unselected three times.
    auto it = std::find(inst->descriptors.begin(), inst->descriptors.end(), chosen);
    if (it == inst->descriptors.end()) {
        inst->descriptors.push_back(chosen);
        inst->counts.push_back(1);
    } else {
        ++inst->counts[size_t(it - inst->descriptors.begin())];
    }
}

} // namespace

// Common path of the screen requests: select an entry or generate a screen, find or make its
// block, place a descriptor on it, then share or add that descriptor. The result belongs to the
// module and is given back with scrsel_unselect. Null after a failure.
screen_descr* scrsel_beamselect_add(scrsel_instance* inst, const ScreenRequest& request)
{
    // A successful scrsel_params call is needed first, since the compensation names and tables
    // come from dgc.
    if (!inst || !inst->dgc) {
        SCRSEL_ERROR("Invalid handle (File %s line %d dd %s)");
        return nullptr;
    }
    // A copy, because the yellow rule below may change the type.
    ScreenRequest r = request;
    const int debug = inst->debug;
    // Applies to classic screens. Dot shapes use the mode of the instance, and the matrix screens
    // use 0.
    const int loadMode = module().loadModeRequest > 0 ? 0 : 2;
    if (!r.dot) {
        SCRSEL_ERROR("No dotshape defined (File %s line %d dd %s)");
        return nullptr;
    }
    const std::string dotName = lower(r.dot);
    const bool yellow = yellowApart(inst, r);
    std::string resourceDot = dotName;
    // In mode 2 a dot-shape request is also turned into a classic one, which takes its entry from
    // the "ys" resource.
    if (yellow && inst->yellowMode == 2) {
        r.type = 1;
        resourceDot = "ys";
    }
    const double angle = normalisedAngle(r.angle);
    std::unique_ptr<screen_descr> d = newDescriptor(inst, r, dotName, angle);

    // The lineature entry, found in the resources or made for a generated screen.
    Selection s;
    const size_t matrixValues = matrixValueCount(r);
    bool selected = false;
    // The test uses r and not the caller's request, so the change of type made for a yellow counts
    // here.
    if (r.type == 1)
        selected = selectClassic(inst, r, *d, dotName, resourceDot, angle, yellow, loadMode, s);
    else if (r.type == 2 || r.type == 4)
        selected = selectGenerated(inst, r, *d, dotName, angle, matrixValues, s);
    else if (r.type == 8)
        selected = selectDotShape(inst, r, *d, dotName, resourceDot, angle, yellow, s);
    else
        SCRSEL_ERROR("Unsupported screen type (File %s line %d dd %s)");
    if (!selected)
        return nullptr;
    // From here on a generated screen's data belongs to the block made of it.
    std::unique_ptr<unsigned char, void (*)(void*)> pendingData(s.generatedData, std::free);
    // Comes after the guard, so a failure here also frees generated data that no block has taken.
    if (!addPossibleBeams(inst, s.entry))
        return nullptr;

    // Reversal and rotation.
    const int J = r.jrot & 1;
    const int rev = s.entry.REV ? 1 : 0;
    // A reversed entry takes the parity of jrot alone. Otherwise the swap flag and the parity
    // cancel out: swap 1 with jrot 1 gives 0, swap 1 with jrot 2 gives 1.
    const int rot = s.entry.REV ? J : ((s.entry.SWAPCHAINDIR ? 1 : 0) ^ J);
    if (debug > 2) {
        SCREEN_TRACE("SCRSEL", "REV=%d SWAPCHAIN=%d JROT=%d", s.entry.REV, s.entry.SWAPCHAINDIR, r.jrot);
        SCREEN_TRACE("SCRSEL", "--> REV=%d ROT=%d", rev, rot);
    }

    // The block: found, or made from the screen file or the generated screen.
    const std::string key = r.type == 1 || r.type == 8 ? resourceDot : dotName;
    screen_block* block = s.block;
    if (r.type == 1) {
        bool failed = false;
        // The search for classic screens is made here, because it needs the rotation, which in
        // turn needs the chosen entry.
        block = loadedClassicBlock(r, *d, s, key, rot, debug, &failed);
        if (failed)
            return nullptr;
    }
    const bool isNew = !block;
    // Covers both cases: a classic screen whose file is not loaded, and a generated one for which
    // no block was found during selection.
    if (isNew) {
        block = newBlock(r, *d, s, pendingData, key, rot, angle, matrixValues, debug);
        if (!block)
            return nullptr;
    }
    // Counted before the descriptor exists; shareOrAdd takes it back if the maps cannot be built.
    ++block->refCount;

    placeDescriptor(inst, *d, *block, s.entry, r, rev, rot);
    screen_descr* chosen = shareOrAdd(inst, std::move(d), *block, isNew, r.resolution);
    if (!chosen)
        return nullptr;
    countUse(inst, chosen);
    return chosen;
}

namespace {

// A request placed on the page: classic and dot-shape screens.
ScreenRequest placedRequest(int type, int technology, const char* dot, int group, double R, double ruling, double angle,
                            int jrot, int vreg, int hreg, const char* suffix, const char* pressFile,
                            const char* plateFile, const char* colourName, const char* groupName)
{
    // Leaves the matrix, its sizes and the accuracy at their defaults; scrsel_zqdot_vortel sets
    // the accuracy afterwards.
    ScreenRequest r;
    r.type = type;
    r.technology = technology;
    r.dot = dot;
    r.group = group;
    r.resolution = R;
    r.ruling = ruling;
    r.angle = angle;
    r.jrot = jrot;
    r.vreg = vreg;
    r.hreg = hreg;
    r.suffix = suffix;
    r.pressFile = pressFile;
    r.plateFile = plateFile;
    r.colourName = colourName;
    r.groupName = groupName;
    return r;
}

} // namespace

screen_descr* scrsel_get_classic_screen(scrsel_instance* inst, const char* dot, int group, double R, double ruling,
                                        double angle, int jrot, int vreg, int hreg, const char* suffix,
                                        const char* pressFile, const char* plateFile, const char* colourName,
                                        const char* groupName)
{
    if (!inst) {
        SCRSEL_ERROR("Invalid handle (File %s line %d dd %s)");
        return nullptr;
    }
    if (inst->debug > 0)
        SCREEN_TRACE("SCRSEL", "ZQ screen: ppi %g, lin %g, ang %g, dot %s, jrot %d", R, ruling, angle, dot ? dot : "",
                     jrot);
    // Seamless pixels win over quellan: with both set the technology is 3, with quellan alone 1,
    // with neither 0.
    const int technology = inst->seamlessPixels > 0 ? 3 : inst->quellan > 0 ? 1 : 0;
    return scrsel_beamselect_add(inst, placedRequest(1, technology, dot, group, R, ruling, angle, jrot, vreg, hreg,
                                                     suffix, pressFile, plateFile, colourName, groupName));
}

// The short form asks for no plate compensation. Its empty colour and group names also mean that
// the screen is not treated as a yellow apart.
screen_descr* scrsel_get_classic_screen(scrsel_instance* inst, const char* dot, int group, double R, double ruling,
                                        double angle, int jrot, int vreg, int hreg, const char* suffix,
                                        const char* pressFile)
{
    return scrsel_get_classic_screen(inst, dot, group, R, ruling, angle, jrot, vreg, hreg, suffix, pressFile, nullptr,
                                     "", "");
}

namespace {

// Sampled and dot-shape screens need four pixels a line at least.
double limitRuling(double ruling, double resolution)
{
    // At 2400 a ruling of 700 is lowered to 600, which the trace reports; a ruling of exactly 600
    // passes.
    if (ruling > resolution / 4) {
        SCREEN_TRACE("SCRSEL", "Lin %4.2f at %g ppi --> changed to lin %4.2f", ruling, resolution, resolution / 4);
        return resolution / 4;
    }
    return ruling;
}

} // namespace

// Fills in a type 2 request with technology 0. A fixed dot name is given because a request without
// one is refused; in lower case it also becomes the key of the block.
screen_descr* scrsel_get_sampled_screen(scrsel_instance* inst, double R, double ruling, double angle, int accuracy,
                                        int xCount, int yCount, const uint16_t* matrix, const char* pressFile,
                                        const char* plateFile, const char* colourName, const char* groupName)
{
    if (!inst) {
        SCRSEL_ERROR("Invalid handle (File %s line %d dd %s)");
        return nullptr;
    }
    SCREEN_TRACE("SCRSEL", "Sampled screen: ppi %g, lin %g, ang %g, accuracy %d, xCount %d, yCount %d", R, ruling,
                 angle, accuracy, xCount, yCount);
    return scrsel_beamselect_add(inst, {.type = 2,
                                        .technology = 0,
                                        .dot = "DEF",
                                        .resolution = R,
                                        .ruling = limitRuling(ruling, R),
                                        .angle = angle,
                                        .pressFile = pressFile,
                                        .plateFile = plateFile,
                                        .colourName = colourName,
                                        .groupName = groupName,
                                        .accuracy = accuracy,
                                        .xCount = xCount,
                                        .yCount = yCount,
                                        .matrix = matrix});
}

// Short form without plate compensation and with empty colour and group names.
screen_descr* scrsel_get_sampled_screen(scrsel_instance* inst, double R, double ruling, double angle, int accuracy,
                                        int xCount, int yCount, const uint16_t* matrix, const char* pressFile)
{
    return scrsel_get_sampled_screen(inst, R, ruling, angle, accuracy, xCount, yCount, matrix, pressFile, nullptr, "",
                                     "");
}

// Fills in a type 4 request. The matrix has to hold xCount * yCount values followed by xStep *
// yStep more, as counted in matrixValueCount. Resolution, ruling and angle are left at their
// defaults.
screen_descr* scrsel_get_threshold_screen(scrsel_instance* inst, int xStep, int yStep, int xCount, int yCount,
                                          const uint16_t* matrix, const char* pressFile, const char* plateFile,
                                          const char* colourName, const char* groupName)
{
    if (!inst) {
        SCRSEL_ERROR("Invalid handle (File %s line %d dd %s)");
        return nullptr;
    }
    SCREEN_TRACE("SCRSEL", "Threshold screen: xCount %d, yCount %d xStep %d, yStep %d", xCount, yCount, xStep, yStep);
    return scrsel_beamselect_add(inst, {.type = 4,
                                        .technology = 0,
                                        .dot = "99",
                                        .pressFile = pressFile,
                                        .plateFile = plateFile,
                                        .colourName = colourName,
                                        .groupName = groupName,
                                        .xCount = xCount,
                                        .yCount = yCount,
                                        .xStep = xStep,
                                        .yStep = yStep,
                                        .matrix = matrix});
}

screen_descr* scrsel_get_threshold_screen(scrsel_instance* inst, int xStep, int yStep, int xCount, int yCount,
                                          const uint16_t* matrix, const char* pressFile)
{
    return scrsel_get_threshold_screen(inst, xStep, yStep, xCount, yCount, matrix, pressFile, nullptr, "", "");
}

screen_descr* scrsel_zqdot_vortel(scrsel_instance* inst, const char* dot, int bps, double R, double ruling,
                                  double angle, int jrot, int vreg, int hreg, const char* suffix, const char* pressFile,
                                  const char* plateFile, const char* colourName, const char* groupName, int accuracy)
{
    if (!inst) {
        SCRSEL_ERROR("Invalid handle (File %s line %d dd %s)");
        return nullptr;
    }
    if (inst->debug > 0)
        SCREEN_TRACE("SCRSEL",
                     "Vortel screen with ZQ dot shape: ppi %g, lin %g, ang %g, accuracy %d, dot %s, jrot %d, vreg %d, "
                     "hreg %d bps %d scrdgc %s",
                     R, ruling, angle, accuracy, dot ? dot : "", jrot, vreg, hreg, bps, pressFile ? pressFile : "");
    // One bit per pixel is the one depth supported; the refusal is written as a trace line and not
    // as an error.
    if (bps != 1) {
        SCREEN_TRACE("SCRSEL", "Software error: scrsel_zqdot_vortel does not support bps values different from 1");
        return nullptr;
    }
    // The same order as for classic screens but with other numbers: seamless pixels give 3,
    // otherwise quellan gives 4 and its absence 2.
    const int technology = inst->seamlessPixels > 0 ? 3 : inst->quellan <= 0 ? 2 : 4;
    // The ruling is limited before a yellow step is applied to it. Group is fixed at 1, one of the
    // conditions for a yellow apart.
    ScreenRequest r = placedRequest(8, technology, dot, 1, R, limitRuling(ruling, R), angle, jrot, vreg, hreg, suffix,
                                    pressFile, plateFile, colourName, groupName);
    r.accuracy = accuracy;
    return scrsel_beamselect_add(inst, r);
}

screen_descr* scrsel_zqdot_vortel(scrsel_instance* inst, const char* dot, int bps, double R, double ruling,
                                  double angle, int jrot, int vreg, int hreg, const char* suffix, const char* pressFile,
                                  const char* plateFile, int accuracy)
{
    return scrsel_zqdot_vortel(inst, dot, bps, R, ruling, angle, jrot, vreg, hreg, suffix, pressFile, plateFile, "", "",
                               accuracy);
}

// Returns a beam count that the screens selected since the last call have in common, or 0 when
// there is none or no list was added. The lists are used up by the call.
int scrsel_beamselect_getbeams(scrsel_instance* inst)
{
    if (!inst) {
        SCRSEL_ERROR("Invalid handle (File %s line %d dd %s)");
        return -1;
    }
    if (!inst->beams) {
        DOTSIM_SCREEN_ERROR(kScrselModule, "BEAMSEL", 11, "Module not initialized (File %s line %d dd %s)");
        return -1;
    }
    int result = 0;
    std::vector<std::vector<int>>& nodes = *inst->beams;
    if (!nodes.empty()) {
        // Starts from the newest list and strikes out, as -1, what another list lacks. With {32,
        // 16, 8} newest and {16, 8} before it, 32 is struck out and 16 is returned.
        std::vector<int> candidates = nodes.front();
        for (size_t i = 1; i < nodes.size(); ++i)
            for (int& c : candidates)
                if (std::find(nodes[i].begin(), nodes[i].end(), c) == nodes[i].end())
                    c = -1;
        // The first one left wins, so the order within the newest list is an order of preference,
        // not of size.
        for (int c : candidates)
            if (c > 0) {
                result = c;
                break;
            }
    }
    // Empties the list but leaves it open, so the next selection starts afresh.
    nodes.clear();
    if (inst->debug > 2)
        SCREEN_TRACE("BEAMSEL", "scrsel_beamselect_getbeams: %d beams", result);
    return result;
}

// Lowers the three counts that a selection raised: descriptor, instance entry and block. Nothing
// is freed here; scrsel_unload decides what goes.
int scrsel_unselect(scrsel_instance* inst, screen_descr* d)
{
    if (!inst) {
        SCRSEL_ERROR("Invalid handle (File %s line %d dd %s)");
        return -1;
    }
    // Searched in the instance's own list, so d is not read before it is known to belong there.
    auto it = std::find(inst->descriptors.begin(), inst->descriptors.end(), d);
    if (it == inst->descriptors.end()) {
        SCRSEL_ERROR("Unselected screen specified (File %s line %d dd %s)");
        return -1;
    }
    screen_block* b = blockOf(d);
    // Captures by reference and therefore shows the counts as they are at the moment of the call,
    // before and after the change.
    const auto traceCounts = [&](const char* when) {
        if (inst->debug > 1)
            SCREEN_TRACE("SCRSEL", "%s refcounts: scrdescr 0x%08" PRIXPTR " %d, scrblock 0x%08" PRIXPTR " %d", when,
                         uintptr_t(d), d->REFCOUNT, uintptr_t(b), b ? b->refCount : 0);
    };
    traceCounts("Old");
    --d->REFCOUNT;
    --inst->counts[size_t(it - inst->descriptors.begin())];
    if (b)
        --b->refCount;
    traceCounts("New");
    return 0;
}

// Makes the bit tables of the selected screens. Tables are made once for a block, on its first
// descriptor, and the other descriptors get copies of the pointer and sizes. A screen that cannot
// be loaded is passed over, and the call still returns 0.
int scrsel_load(scrsel_instance* inst)
{
    if (!inst) {
        SCRSEL_ERROR("Invalid handle (File %s line %d dd %s)");
        return -1;
    }
    Module& m = module();
    char v[80];
    // -1 means the name is not set and leaves the choice to the download; a set name gives 0 or 1.
    const int override = lognam("ARCWISE_LWNOSOLID", v, sizeof v) > 0 ? (std::atoi(v) != 0 ? 1 : 0) : -1;
    if (override >= 0 && inst->debug > 0)
        SCREEN_TRACE("SCRDWL", "ZQ screens: putting nosolid to %d", override);
    for (size_t j = 0; j < inst->descriptors.size(); ++j) {
        // Entries that were unselected but not yet unloaded need no tables.
        if (inst->counts[j] == 0)
            continue;
        screen_descr* d = inst->descriptors[j];
        screen_block* b = blockOf(d);
        if (!b)
            continue;
        // Where the block's tables live, or will live after this call.
        screen_descr* f = b->first ? b->first : d;
        // Already loaded, perhaps through another descriptor or instance: counting is enough, and
        // the cache size does not change.
        if (b->loadCount > 0 && f->bitTable) {
            ++b->loadCount;
        } else {
            if (inst->debug > 2)
                SCREEN_TRACE("SCRDWL", "SCREEN DESCR %d BLOCK DOWNLOAD %d", int(j), d->SCREENDATNUM);
            // The download works from the descriptor's pointer, which may have been cleared or be
            // out of date since the block was read.
            f->chainData = b->chainData;
            if (!downloadScreen(*f, b->loadMode, b->header, f->levels, override, inst->debug))
                continue; // the separation's screening fails later
            // A screen file's chains are read again should the block be
            // needed after its tables are gone; a generated screen's cannot
            // be made again and stay.
            if (b->type == 1) {
                releaseScreenBlock(*b);
                // The chains are gone now, so the descriptors of this block must not keep pointing
                // at them.
                for (const auto& o : m.descriptors)
                    if (o->SCREENDATNUM == d->SCREENDATNUM)
                        o->chainData = nullptr;
            }
            ++b->loadCount;
            // Added where a table is made and not where it is copied, so a shared table counts
            // once.
            m.cacheSize += f->BITMAPLEN;
            if (inst->debug > 0)
                SCREEN_TRACE("SCRDWL", "Screen cache add: old %zu, new %zu", m.cacheSize - f->BITMAPLEN, m.cacheSize);
        }
        // The table itself is not copied: d points at the one of f. scrsel_unload has to clear
        // such pointers when it frees the table.
        if (d != f) {
            if (inst->debug > 2)
                SCREEN_TRACE("SCRDWL", "SCREEN DESCR %d BLOCK COPY %d", int(j), d->SCREENDATNUM);
            d->NUMLONGCHAIN = f->NUMLONGCHAIN;
            d->NUMINTENS = f->NUMINTENS;
            d->NUMCHAINS = f->NUMCHAINS;
            d->CHAINBITMAPLEN = f->CHAINBITMAPLEN;
            d->BITMAPLEN = f->BITMAPLEN;
            d->bitTable = f->bitTable;
            d->RCHAINLEN = f->RCHAINLEN;
            d->bytesPerPixel = f->bytesPerPixel;
            d->NOSOLID = f->NOSOLID;
            d->chainData = b->chainData;
        }
        if (inst->debug > 2)
            SCREEN_TRACE("SCRDWL", "               NOSOLID=%d", d->NOSOLID);
    }
    if (inst->debug > 1) {
        SCREEN_TRACE("SCRDWL", "********** Loaded screens after load **********");
        scrsel_dump(inst);
    }
    return 0;
}

// Works in two stages: it first frees unused bit tables while the cache is over its limit, then
// removes unused descriptors and blocks that have no tables left. Screens kept by the cache stay
// listed with count 0.
int scrsel_unload(scrsel_instance* inst)
{
    if (!inst) {
        SCRSEL_ERROR("Invalid handle (File %s line %d dd %s)");
        return -1;
    }
    Module& m = module();
    // Must come first: the loops below read the listed descriptors, and some may have been
    // destroyed by another instance's unload.
    dropForeign(inst);
    // Cache: tables nobody uses go while the cache is above its limit.
    for (size_t j = 0; j < inst->descriptors.size(); ++j) {
        screen_descr* d = inst->descriptors[j];
        screen_block* b = blockOf(d);
        // A table goes when neither this instance nor another uses it. The size is tested anew for
        // each entry, so freeing ends once the cache is down to its limit; with limit 0 the unused
        // tables of this list all go.
        if (!b || inst->counts[j] != 0 || d->REFCOUNT != 0 || b->refCount != 0 || b->loadCount == 0
            || m.cacheSize <= m.cacheLimit)
            continue;
        screen_descr* f = b->first ? b->first : d;
        // Size and address are noted before the release, as both are needed after it.
        const size_t bytes = f->BITMAPLEN;
        uint32_t* table = f->bitTable;
        releaseBitTables(*f);
        // The other descriptors of the block hold copies of the same pointer, which would now
        // point at freed memory.
        for (const auto& o : m.descriptors)
            if (o.get() != f && o->bitTable == table) {
                o->bitTable = nullptr;
                o->BITMAPLEN = 0;
            }
        // The smaller of the two is taken off, so the unsigned size stops at 0 instead of wrapping
        // round.
        m.cacheSize -= std::min(bytes, m.cacheSize);
        // Opens the way for the second stage, which keeps an entry as long as its block is loaded.
        b->loadCount = 0;
        if (inst->debug > 0)
            SCREEN_TRACE("SCRDWL", "Screen cache del: old %zu, new %zu", m.cacheSize + bytes, m.cacheSize);
    }
    // From the end, since entries are erased on the way.
    for (size_t j = inst->descriptors.size(); j-- > 0;) {
        screen_descr* d = inst->descriptors[j];
        screen_block* b = blockOf(d);
        // Still selected by this instance, or kept in the cache for reuse.
        if (inst->counts[j] > 0 || (b && b->loadCount > 0))
            continue;
        // The block may be used by descriptors of other instances; its fate is decided here when
        // no request counts on it any more.
        if (d->REFCOUNT == 0 && b && b->refCount == 0) {
            if (b->first == d) {
                // If d was the first, another descriptor of the same block takes over the part.
                // Should none remain, first stays null and the block is removed below.
                b->first = nullptr;
                for (const auto& o : m.descriptors)
                    if (o.get() != d && o->SCREENDATNUM == d->SCREENDATNUM) {
                        b->first = o.get();
                        break;
                    }
            }
            if (!b->first) {
                const int index = d->SCREENDATNUM;
                releaseScreenBlock(*b);
                m.blocks.erase(m.blocks.begin() + index);
                // Numbers above the erased position move down by one: with block 2 gone, 3 and 4
                // become 2 and 3. Without this, descriptors would point at the wrong block.
                for (const auto& o : m.descriptors)
                    if (o->SCREENDATNUM > index)
                        --o->SCREENDATNUM;
            }
        }
        // With a count left, another instance still uses the descriptor, and it just leaves this
        // instance's list.
        if (d->REFCOUNT == 0)
            releaseDescriptor(d);
        inst->descriptors.erase(inst->descriptors.begin() + long(j));
        inst->counts.erase(inst->counts.begin() + long(j));
    }
    // Clears pointers to descriptors destroyed above from the lists of the other instances.
    for (scrsel_instance* other : m.instances)
        if (other != inst)
            dropForeign(other);
    if (inst->debug > 1) {
        SCREEN_TRACE("SCRDWL", "********** Screens after unload **********");
        scrsel_dump(inst);
    }
    return 0;
}

// Unselects what is still selected, unloads, and destroys the instance; inst must not be used
// after a return of 0. The last instance also takes the shared tables and the screen information
// with it.
int scrsel_delete(scrsel_instance* inst)
{
    if (!inst) {
        SCRSEL_ERROR("Invalid handle (File %s line %d dd %s)");
        return -1;
    }
    Module& m = module();
    if (!inst->beams) {
        // This one text has no blank before its location.
        reportModuleMessage(2, 11, &kScrselModule, "BEAMSEL", "Module not initialized(File %s line %d dd %s)",
                            kScrselModule.name, __LINE__, __DATE__);
        return -1;
    }
    if (inst->debug > 2)
        SCREEN_TRACE("BEAMSEL", "scrsel_beamselect_delete: closing beamselect library");
    // Closes the beam list for good, which differs from emptying it.
    inst->beams.reset();
    // With limit 0 the unload below frees the unused tables of this instance instead of caching
    // them. The limit is module-wide and stays 0 until scrsel_params sets it again.
    m.cacheLimit = 0;
    // scrsel_unselect lowers the count that the loop tests, so descriptors selected several times
    // are given back as often.
    for (size_t j = 0; j < inst->descriptors.size(); ++j)
        while (inst->counts[j] > 0)
            scrsel_unselect(inst, inst->descriptors[j]);
    scrsel_unload(inst);
    auto it = std::find(m.instances.begin(), m.instances.end(), inst);
    if (it == m.instances.end()) {
        SCRSEL_ERROR("Could not find instance in list (File %s line %d dd %s)");
        return -1;
    }
    // After the unload, which goes through the list of instances, and before the test for the last
    // one below.
    m.instances.erase(it);
    // The set was created from the curve context and therefore goes before it.
    dgcSetRelease(inst->dgc);
    CCurveExit(inst->curves);
    delete inst;
    if (m.instances.empty()) {
        for (const auto& d : m.descriptors)
            releaseBitTables(*d);
        for (const auto& b : m.blocks)
            releaseScreenBlock(*b);
        m.descriptors.clear();
        m.blocks.clear();
        // Forgets failed names too, so the next first instance reads the resource files anew.
        m.resources.clear();
        m.cacheSize = 0;
        m.createdSinceEmpty = 0;
        // info is set to null whether or not closing succeeds, so that scrsel_init opens it again
        // next time.
        if (scrinfo_close(m.info) != 0) {
            m.info = nullptr;
            SCRSEL_ERROR("Could not close screeninfo library (File %s line %d dd %s)");
            return -1;
        }
        m.info = nullptr;
    }
    return 0;
}

// The pointer leads into the descriptor's own vector and holds as long as the descriptor does.
// Null when there is no map.
const int* scrsel_descr_intensity_map_ct(scrsel_instance* inst, screen_descr* d)
{
    return inst && d && !d->intensityMapCT.empty() ? d->intensityMapCT.data() : nullptr;
}

const int* scrsel_descr_intensity_map_lw(scrsel_instance* inst, screen_descr* d)
{
    if (!inst || !d)
        return nullptr;
    // Line work without a map of its own uses the one for continuous tone, so null here means that
    // neither exists.
    return !d->intensityMapLW.empty() ? d->intensityMapLW.data() : scrsel_descr_intensity_map_ct(inst, d);
}

namespace {

int mapLevel(const screen_descr* d, const std::vector<double>& table, int level)
{
    // Levels pass unchanged when the descriptor is not accurate, when they are negative, or when
    // they lie beyond the table, which also covers an empty table.
    if (!d->accurate || level < 0 || size_t(level) >= table.size())
        return level;
    const double v = table[size_t(level)];
    // Rounds to the nearest whole number, halves away from zero: 2.5 gives 3 and -2.5 gives -3.
    return int(v < 0 ? std::ceil(v - 0.5) : std::floor(v + 0.5));
}

} // namespace

int scrsel_descr_map_level_ct(screen_descr* d, int level) { return d ? mapLevel(d, d->gammaTableCT, level) : level; }

// Falls back on the continuous-tone table like the intensity maps do.
int scrsel_descr_map_level_lw(screen_descr* d, int level)
{
    return d ? mapLevel(d, d->gammaTableLW.empty() ? d->gammaTableCT : d->gammaTableLW, level) : level;
}

int scrsel_descr_nomlin10k(scrsel_instance* inst, screen_descr* d) { return inst && d ? int(d->NOMLIN10K) : -1; }

// The index counts the module's descriptors in order of creation, not those of this instance. It
// may name another screen after an unload, since positions close up.
screen_descr* scrsel_descr_at(scrsel_instance* inst, int index)
{
    Module& m = module();
    if (!inst || index < 0 || size_t(index) >= m.descriptors.size()) {
        SCRSEL_ERROR("Screen selection out of range (File %s line %d dd %s)");
        return nullptr;
    }
    return m.descriptors[size_t(index)].get();
}

// The output pointers may be null for values that are not wanted. The key points into the block
// and holds as long as the block does.
int scrsel_descr_block_info(scrsel_instance* inst, screen_descr* d, const char** key, int* ruling, int* angle,
                            int* loadCount, int* type, int* nosolid)
{
    // inModule goes before blockOf, which reads the descriptor; a descriptor already destroyed
    // therefore gives -1.
    const screen_block* b = inst && d && inModule(d) ? blockOf(d) : nullptr;
    if (!b)
        return -1;
    if (key)
        *key = b->key;
    if (ruling)
        *ruling = b->ruling;
    if (angle)
        *angle = b->angle;
    if (loadCount)
        *loadCount = b->loadCount;
    if (type)
        *type = b->type;
    if (nosolid)
        *nosolid = d->NOSOLID;
    return 0;
}

const uint32_t* scrsel_descr_bitmap(scrsel_instance* inst, screen_descr* d)
{
    return inst && d ? d->bitTable : nullptr;
}

int scrsel_descr_maxlevel(scrsel_instance* inst, screen_descr* d) { return inst && d ? d->MAXLEV : -1; }

int scrsel_descr_gamma_tables_ct(scrsel_instance* inst, screen_descr* d, int* count, const int** ints,
                                 const double** reals)
{
    if (!inst || !d || d->gammaTableCT.empty())
        return -1;
    // The tables run from level 0 to levels, so 255 levels give 256 entries.
    if (count)
        *count = d->levels + 1;
    // The real values may exist without an integer map; *ints is then null although the call
    // returns 0.
    if (ints)
        *ints = d->intensityMapCT.empty() ? nullptr : d->intensityMapCT.data();
    if (reals)
        *reals = d->gammaTableCT.data();
    return 0;
}

int scrsel_descr_gamma_tables_lw(scrsel_instance* inst, screen_descr* d, int* count, const int** ints,
                                 const double** reals)
{
    if (!inst || !d)
        return -1;
    // Without a line-work table the whole answer comes from the continuous-tone one, so integers
    // and real values stay a pair.
    if (d->gammaTableLW.empty())
        return scrsel_descr_gamma_tables_ct(inst, d, count, ints, reals);
    if (count)
        *count = d->levels + 1;
    if (ints)
        *ints = scrsel_descr_intensity_map_lw(inst, d);
    if (reals)
        *reals = d->gammaTableLW.data();
    return 0;
}

// Apart from displayName, the texts point into the descriptor, the block and the instance and must
// not be freed by the caller. They hold as long as those objects do.
int scrsel_descr_info(scrsel_instance* inst, screen_descr* d, ScreenDescrInfo* info, bool wantDisplayName)
{
    const screen_block* b = inst && d && info && inModule(d) ? blockOf(d) : nullptr;
    if (!b)
        return -1;
    info->dot = d->dotName;
    info->key = b->key;
    info->requestedRuling = d->requestedRuling;
    info->screenRuling = d->screenRuling;
    info->angle = d->angle;
    info->tableAngle = d->tableAngle;
    info->loadCount = b->loadCount;
    info->type = b->type;
    info->displayName = nullptr;
    if (wantDisplayName) {
        // Dots unknown to the screen information are shown by their key. The name is copied with
        // strdup, so the receiver has to free it.
        const char* shown = scrinfo_dotname(module().info, b->key);
        info->displayName = strdup(shown ? shown : b->key);
        if (!info->displayName) {
            reportModuleMessage(2, 6, &kScrselModule, "SCRSEL", "(File %s line %d dd %s)", kScrselModule.name, __LINE__,
                                __DATE__);
            return -1;
        }
    }
    // Null, and not an empty text, when no file was given to scrsel_params.
    info->dgcFile = inst->hasDgcFile ? inst->dgcFile.c_str() : nullptr;
    info->pressAsked = d->pressAsked.c_str();
    info->plateAsked = d->plateAsked.c_str();
    info->pressCT = d->pressCT.c_str();
    info->pressLW = d->pressLW.c_str();
    info->plateCT = d->plateCT.c_str();
    info->plateLW = d->plateLW.c_str();
    return 0;
}

namespace {

void traceBlock(const screen_block& b, int index)
{
    SCREEN_TRACE("SCRSEL", "SCREEN_BLOCK %d AT 0x%08" PRIXPTR, index, uintptr_t(&b));
    SCREEN_TRACE("SCRSEL", "SCRFN=%s", b.SCRFN);
    SCREEN_TRACE("SCRSEL", "ISBFORMAT=%d ISBASYM=%d ROTATED=%d", b.isb, b.asymmetric, b.rotated);
    SCREEN_TRACE("SCRSEL", "PCHAINDATA=0x%08" PRIXPTR, uintptr_t(b.chainData));
    SCREEN_TRACE("SCRSEL", " CSBHEADER DATA: FLAGS=%d", b.header.flags);
    SCREEN_TRACE("SCRSEL", "VSH=%d HSH=%d RVSH=%d RHSH=%d", b.header.VSH, b.header.HSH, b.header.RVSH, b.header.RHSH);
    SCREEN_TRACE("SCRSEL", "V9SH=%d H9SH=%d RV9SH=%d RH9SH=%d", b.header.V9SH, b.header.H9SH, b.header.RV9SH,
                 b.header.RH9SH);
    SCREEN_TRACE("SCRSEL", "VHD=%d HHD=%d RVHD=%d RHHD=%d", b.header.VHD, b.header.HHD, b.header.RVHD, b.header.RHHD);
    SCREEN_TRACE("SCRSEL", "CHAINSTEP=%d REVSTEP=%d", b.header.CHAINSTEP, b.header.REVSTEP);
    SCREEN_TRACE("SCRSEL", "REFCOUNT=%d", b.refCount);
}

} // namespace

// Writes the whole module, not just the screens of this instance: first the descriptors, each
// followed by its block, then the blocks by themselves.
int scrsel_dump(scrsel_instance* inst)
{
    if (!inst) {
        SCRSEL_ERROR("Invalid handle (File %s line %d dd %s)");
        return -1;
    }
    const Module& m = module();
    SCREEN_TRACE("SCRSEL", "-------------------------");
    for (size_t i = 0; i < m.descriptors.size(); ++i) {
        const screen_descr& d = *m.descriptors[i];
        SCREEN_TRACE("SCRSEL", "SCREEN_DESCR %d AT 0x%08" PRIXPTR, int(i), uintptr_t(&d));
        traceDescriptor(d);
        // There is no chain of pointers; PNEXT is worked out from the next place in the table, 0
        // for the last.
        SCREEN_TRACE("SCRSEL", "PNEXT=0x%08" PRIXPTR " PCHAINDATA=0x%08" PRIXPTR " INTENSMAP=%s %s",
                     uintptr_t(i + 1 < m.descriptors.size() ? m.descriptors[i + 1].get() : nullptr),
                     uintptr_t(d.chainData), d.intensityMapCT.empty() ? "NO" : "CT",
                     d.intensityMapLW.empty() ? "NO" : "LW");
        SCREEN_TRACE("SCRSEL", "NUMLONGCHAIN=%d NUMINTENS=%d NUMCHAINS=%d CHAINBITMAPLEN=%d", d.NUMLONGCHAIN,
                     d.NUMINTENS, d.NUMCHAINS, d.CHAINBITMAPLEN);
        SCREEN_TRACE("SCRSEL", "BITMAPLEN=%zu PBITMAP=0x%08" PRIXPTR " RCHAINLEN=%d", d.BITMAPLEN,
                     uintptr_t(d.bitTable), d.RCHAINLEN);
        SCREEN_TRACE("SCRSEL", "REFCOUNT=%d", d.REFCOUNT);
        // A block shared by several descriptors is written once for each of them.
        if (const screen_block* b = blockOf(&d))
            traceBlock(*b, d.SCREENDATNUM);
    }
    SCREEN_TRACE("SCRSEL", "-------------------------");
    SCREEN_TRACE("SCRSEL", "  List of blocks");
    // This list also shows blocks that have no descriptor at the moment.
    for (size_t i = 0; i < m.blocks.size(); ++i)
        traceBlock(*m.blocks[i], int(i));
    SCREEN_TRACE("SCRSEL", "-------------------------");
    return 0;
}
