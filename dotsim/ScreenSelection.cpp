// Screen selection: module-wide tables of instances, blocks and descriptors;
// classic screens from the screen resources and screen files of the screen
// folder (logical name ZQ_DATA_SCREENS).
#include "dotsim/ScreenSelection.h"

#include "dotsim/DensityCurves.h"
#include "dotsim/DotGain.h"
#include "dotsim/ScreenDownload.h"
#include "dotsim/ScreenFiles.h"
#include "dotsim/ScreenMessages.h"

#include "Imported/CommonDefsShared/LogicalNames.h"
#include "Imported/ToneCurveShared/ToneCurve.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <strings.h>
#include <sys/stat.h>

struct scrsel_instance
{
    int levels = -1;
    int debug = -1;
    int logNames = 1;
    std::vector<screen_descr*> descriptors;
    std::vector<int> counts;
    int gammaValue = 0;
    CCurveContext* curves = nullptr;
    dgc_set* dgc = nullptr;
    std::string dgcFile;
    bool hasDgcFile = false;
    int dgcMode = 0;
    int yellowMode = 0, yellowSteps = 0, maxSupercell = 512;
    std::string calibration;
};

namespace dotsim {

namespace {

struct Module
{
    std::vector<scrsel_instance*> instances;
    int createdSinceEmpty = 0;
    std::vector<std::unique_ptr<screen_block>> blocks;
    std::vector<std::unique_ptr<screen_descr>> descriptors; // creation order
    std::vector<screen_resource> resources;
    size_t cacheLimit = 0, cacheSize = 0;
    int loadModeRequest = 1;
    int dither = 0;
    ResourceFileReader reader;
};

Module& module()
{
    static Module m;
    return m;
}

std::string lower(const char* text)
{
    std::string s = text ? text : "";
    for (char& c : s)
        if (c >= 'A' && c <= 'Z')
            c = char(c - 'A' + 'a');
    return s;
}

std::string screenFolder()
{
    char v[2048];
    return lognam("ZQ_DATA_SCREENS", v, sizeof v) > 0 ? std::string(v) : std::string();
}

// The screen file of a lineature entry; ".csb" when it has no extension.
std::string screenFilePath(const std::string& file)
{
    std::string path = screenFolder() + "/" + file;
    if (file.find('.') == std::string::npos)
        path += ".csb";
    return path;
}

bool fileExists(const std::string& path)
{
    struct stat st;
    return ::stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode);
}

// Finds the resource, reading it on first use; null after an error message.
screen_resource* findResource(const std::string& name, const std::string& dot, bool restricted, double R, int debug)
{
    Module& m = module();
    for (screen_resource& r : m.resources)
        if (r.name == name)
            return r.rows.empty() ? nullptr : &r;
    m.resources.push_back(screen_resource{});
    screen_resource& res = m.resources.back();
    res.name = name;
    const std::string folder = screenFolder();
    std::string tried;
    for (const ResourceFile& f : resourceFileCandidates(name)) {
        tried = folder + "/" + f.file;
        if (!fileExists(tried))
            continue;
        if (debug > 0)
            SCREEN_TRACE("SCRSEL", "RES_GET: %s", tried.c_str());
        ResourceLookup lookup;
        if (!m.reader || !m.reader(tried, lookup)) {
            SCRSEL_ERROR("Screen resource file '%s' not found", tried.c_str());
            return nullptr;
        }
        if (readScreenResource(res, lookup, restricted, f.scaled, f.base, R, debug) != 0) {
            res.rows.clear();
            return nullptr;
        }
        return &res;
    }
    SCRSEL_ERROR("Dotshape '%s' not installed ? Screen resource file '%s' not found", dot.c_str(), tried.c_str());
    return nullptr;
}

int blockIndex(const screen_block* b)
{
    Module& m = module();
    for (size_t i = 0; i < m.blocks.size(); ++i)
        if (m.blocks[i].get() == b)
            return int(i);
    return -1;
}

bool inModule(const screen_descr* d)
{
    for (const auto& p : module().descriptors)
        if (p.get() == d)
            return true;
    return false;
}

void releaseDescriptor(screen_descr* d)
{
    Module& m = module();
    m.descriptors.erase(std::remove_if(m.descriptors.begin(), m.descriptors.end(),
                                       [d](const std::unique_ptr<screen_descr>& p) { return p.get() == d; }),
                        m.descriptors.end());
}

screen_block* blockOf(const screen_descr* d)
{
    Module& m = module();
    return d->SCREENDATNUM >= 0 && d->SCREENDATNUM < int(m.blocks.size()) ? m.blocks[size_t(d->SCREENDATNUM)].get()
                                                                          : nullptr;
}

void dropForeign(scrsel_instance* inst)
{
    for (size_t j = inst->descriptors.size(); j-- > 0;)
        if (!inModule(inst->descriptors[j])) {
            inst->descriptors.erase(inst->descriptors.begin() + long(j));
            inst->counts.erase(inst->counts.begin() + long(j));
        }
}

} // namespace

void setResourceFileReader(ResourceFileReader reader) { module().reader = std::move(reader); }

int liveInstances() { return int(module().instances.size()); }

int blockCount() { return int(module().blocks.size()); }

int descriptorCount() { return int(module().descriptors.size()); }

size_t cacheSize() { return module().cacheSize; }

} // namespace dotsim

using namespace dotsim;

scrsel_instance* scrsel_init()
{
    Module& m = module();
    if (int(m.instances.size()) >= kMaxInstances) {
        SCRSEL_ERROR("Too many scrsel instances active");
        return nullptr;
    }
    char v[2048];
    if (lognam("DGCDIR", v, sizeof v) <= 0 && lognam("ZQ_DATA_DGC", v, sizeof v) <= 0) {
        SCRSEL_ERROR("DGC data directory unknown");
        return nullptr;
    }
    if (m.instances.empty()) {
        char d[80];
        m.dither = lognam("ARCWISE_DITHER", d, sizeof d) > 0 ? std::atoi(d) : 0;
    }
    auto* inst = new scrsel_instance;
    inst->curves = CCurveInitByRootDir(v);
    if (!inst->curves) {
        delete inst;
        SCRSEL_ERROR("Cannot open Lumaset library");
        return nullptr;
    }
    inst->descriptors.reserve(256);
    m.instances.push_back(inst);
    ++m.createdSinceEmpty;
    return inst;
}

int scrsel_params(scrsel_instance* inst, int levels, int gammaValue, const char* dgcFile, int dgcMode, int cacheLimit,
                  int loadModeRequest)
{
    if (!inst) {
        SCRSEL_ERROR("Invalid handle");
        return -1;
    }
    Module& m = module();
    m.cacheLimit = cacheLimit > 0 ? size_t(cacheLimit) : 0;
    const bool sameFile = (dgcFile != nullptr) == inst->hasDgcFile && (!dgcFile || inst->dgcFile == dgcFile);
    if (inst->dgc && inst->levels == levels && inst->gammaValue == gammaValue && inst->dgcMode == dgcMode && sameFile)
        return 0;
    inst->levels = levels;
    inst->gammaValue = gammaValue;
    inst->dgcMode = dgcMode;
    inst->hasDgcFile = dgcFile != nullptr;
    inst->dgcFile = dgcFile ? dgcFile : "";
    m.loadModeRequest = loadModeRequest;
    dgcSetRelease(inst->dgc);
    inst->dgc = dgcSetCreate(inst->curves, gammaValue, dgcFile, dgcMode, levels, inst->debug);
    if (!inst->dgc) {
        SCRSEL_ERROR("DGC file read problem");
        return -1;
    }
    return 0;
}

int scrsel_set_option(scrsel_instance* inst, const char* key, const char* value)
{
    if (!inst || !key)
        return 0;
    // The key is compared on a copy: the caller's text stays as it is.
    const std::string k = lower(key);
    const int iv = value ? std::atoi(value) : 0;
    if (k == "scrsel_ymoire")
        inst->yellowMode = iv;
    else if (k == "scrsel_ymsteps")
        inst->yellowSteps = iv;
    else if (k == "scrsel_gamma_calibinfo")
        inst->calibration = value ? value : "";
    else if (k == "scrsel_maxsupercell") {
        if (iv < 3 || iv > 65535) {
            inst->maxSupercell = 512;
            SCREEN_TRACE("SCRSEL", "scrsel_maxsupercell did not change maxsupercell since value was out of range");
        } else {
            inst->maxSupercell = iv;
        }
    } else {
        return 0;
    }
    return 1;
}

int scrsel_set_debug(scrsel_instance* inst, int level)
{
    if (!inst)
        return -1;
    inst->debug = level;
    dgcSetDebug(inst->dgc, level);
    return 0;
}

screen_descr* scrsel_get_classic_screen(scrsel_instance* inst, const char* dot, int group, double R, double ruling,
                                        double angle, int jrot, int vreg, int hreg, const char* suffix,
                                        const char* pressFile, const char* plateFile, const char* colourName,
                                        const char* groupName)
{
    if (!inst) {
        SCRSEL_ERROR("Invalid handle");
        return nullptr;
    }
    Module& m = module();
    const int debug = inst->debug;
    if (debug > 0)
        SCREEN_TRACE("SCRSEL", "ZQ screen: ppi %g, lin %g, ang %g, dot %s, jrot %d", R, ruling, angle, dot ? dot : "",
                     jrot);
    if (!dot) {
        SCRSEL_ERROR("No dotshape defined");
        return nullptr;
    }
    const std::string dotName = lower(dot);
    const bool yellow = group == 1 && groupName && strcasecmp(groupName, "process") == 0 && colourName
                        && strcasecmp(colourName, "yellow") == 0 && inst->yellowMode != 0
                        && (inst->yellowSteps != 0 || inst->yellowMode == 2);
    const std::string resourceDot = yellow && inst->yellowMode == 2 ? "ys" : dotName;
    while (angle >= 360)
        angle -= 360;
    while (angle < 0)
        angle += 360;
    if (!inst->dgc) {
        SCRSEL_ERROR("Invalid handle");
        return nullptr;
    }
    // Compensation names of the press and the plate file.
    char pressCT[256], pressLW[256], plateCT[256], plateLW[256];
    if (getscrdgcnam(*inst->dgc, inst->logNames != 0, pressFile, pressCT, pressLW, dotName.c_str(), ruling, angle,
                     group, colourName, groupName, false)
            != 0
        || getscrdgcnam(*inst->dgc, inst->logNames != 0, plateFile, plateCT, plateLW, dotName.c_str(), ruling, angle,
                        group, colourName, groupName, true)
               != 0)
        return nullptr;
    // Resource and lineature entry.
    const std::string sfx = suffix ? suffix : "";
    int restriction = dotName.empty() ? -1 : 1;
    if (strcasecmp(sfx.c_str(), "_sis") == 0 || strcasecmp(sfx.c_str(), "_inkjet") == 0)
        restriction = 1;
    const std::string name = resourceName(R, resourceDot, group, sfx);
    screen_resource* res = findResource(name, dotName, restriction < 1, R, debug);
    if (!res)
        return nullptr;
    int row = 0, tableAngle = 0;
    const int index = chooseLineature(*res, angle, ruling, inst->yellowSteps, yellow, &row, &tableAngle, debug);
    if (index < 0) {
        SCRSEL_ERROR("No fitting screen found");
        return nullptr;
    }
    const lineature_entry& entry = res->rows[size_t(row)].rulings[size_t(index)];
    // An accurate load bakes one compensation into the bit tables: line work
    // with compensation of its own needs the normal load.
    int loadMode = m.loadModeRequest > 0 ? 0 : 2;
    if (loadMode > 1 && lineWorkDiffers(pressCT, pressLW, plateCT, plateLW))
        loadMode = 0;
    // Reversal and rotation.
    const int J = jrot & 1;
    const int rev = entry.REV ? 1 : 0;
    const int rot = entry.REV ? J : (entry.SWAPCHAINDIR ^ J);
    // Block: shared by file, rotation and load mode.
    screen_block* block = nullptr;
    for (const auto& b : m.blocks)
        if (b->type == 1 && (!b->asymmetric || b->rotated == rot) && entry.file == b->entryFile
            && b->loadMode == loadMode)
            block = b.get();
    bool newBlock = false;
    if (!block) {
        if (int(m.blocks.size()) >= kMaxBlocks) {
            SCRSEL_ERROR("Too many screens to load");
            return nullptr;
        }
        auto b = std::make_unique<screen_block>();
        const std::string path = screenFilePath(entry.file);
        if (readScreenFile(*b, path.c_str(), rot, debug) != 0)
            return nullptr;
        b->type = 1;
        b->loadMode = loadMode;
        b->ruling = int(entry.ruling);
        b->angle = int(angle);
        b->entryFile = entry.file;
        std::snprintf(b->key, sizeof b->key, "%s", resourceDot.c_str());
        block = b.get();
        m.blocks.push_back(std::move(b));
        newBlock = true;
    } else if (debug > 0) {
        SCREEN_TRACE("SCRSEL", "ZQ screens: reused existing screen block");
    }
    ++block->refCount;
    auto d = std::make_unique<screen_descr>();
    describeFromBlock(*d, *block, rev, rot);
    if (entry.SHIFT) {
        d->VSHIFT += rev ? block->header.RVHD : block->header.VHD;
        d->HSHIFT += rev ? block->header.RHHD : block->header.HHD;
    }
    d->VSHIFT -= vreg;
    d->HSHIFT -= hreg;
    d->angle = angle;
    d->tableAngle = tableAngle;
    d->requestedRuling = ruling;
    d->screenRuling = entry.ruling;
    std::snprintf(d->dotName, sizeof d->dotName, "%s", dotName.c_str());
    d->pressCT = pressCT;
    d->pressLW = pressLW;
    d->plateCT = plateCT;
    d->plateLW = plateLW;
    d->SCREENDATNUM = blockIndex(block);
    d->levels = inst->levels > 0 ? inst->levels : 255;
    d->REFCOUNT = 1;
    screen_descr* chosen = nullptr;
    if (!newBlock) {
        for (const auto& o : m.descriptors)
            if (o->SCREENDATNUM == d->SCREENDATNUM && o->VSHIFT == d->VSHIFT && o->HSHIFT == d->HSHIFT
                && o->REVFLAG == d->REVFLAG && std::fabs(o->angle - d->angle) <= 0.00001
                && std::fabs(o->tableAngle - d->tableAngle) <= 0.00001
                && std::fabs(o->requestedRuling - d->requestedRuling) <= 0.00001
                && std::fabs(o->screenRuling - d->screenRuling) <= 0.00001 && strcasecmp(o->dotName, d->dotName) == 0
                && o->pressCT == d->pressCT && o->pressLW == d->pressLW && o->plateCT == d->plateCT
                && o->plateLW == d->plateLW) {
                chosen = o.get();
                break;
            }
    }
    if (chosen) {
        ++chosen->REFCOUNT;
        if (debug > 2)
            for (size_t i = 0; i < m.descriptors.size(); ++i)
                if (m.descriptors[i].get() == chosen)
                    SCREEN_TRACE("SCRSEL", "SAME SCREEN_DESCR AS %d", int(i));
    } else {
        // The density curve, the compensation tables and the maps.
        DensityInputs in;
        in.gamPix = d->GAMPIX;
        in.gamType = d->GAMTYPE;
        in.gammaValue = inst->gammaValue;
        in.hasBlock = true;
        in.maxLevel = d->MAXLEV;
        in.dot = resourceDot;
        in.isb = block->isb;
        in.ruling = d->screenRuling;
        in.angle = d->angle;
        in.resolution = R;
        in.calibration = inst->calibration;
        in.levels = d->levels;
        in.dgcMode = inst->dgcMode;
        in.debug = debug;
        in.methodOverride = inst->dgc->methodOverride;
        in.curves = inst->curves;
        in.screenFile = screenFilePath(block->entryFile);
        std::vector<double> ct, lw;
        if (densityCurve(in, d->densities) != 0
            || compensationTables(inst->dgc, ct, lw, d->pressCT, d->pressLW, d->plateCT, d->plateLW) != 0
            || descriptorMaps(*d, d->levels, loadMode, false, m.dither, ct, lw, debug) != 0) {
            --block->refCount;
            return nullptr;
        }
        chosen = d.get();
        if (!block->first)
            block->first = chosen;
        m.descriptors.push_back(std::move(d));
    }
    auto it = std::find(inst->descriptors.begin(), inst->descriptors.end(), chosen);
    if (it == inst->descriptors.end()) {
        inst->descriptors.push_back(chosen);
        inst->counts.push_back(1);
    } else {
        ++inst->counts[size_t(it - inst->descriptors.begin())];
    }
    return chosen;
}

int scrsel_unselect(scrsel_instance* inst, screen_descr* d)
{
    if (!inst) {
        SCRSEL_ERROR("Invalid handle");
        return -1;
    }
    auto it = std::find(inst->descriptors.begin(), inst->descriptors.end(), d);
    if (it == inst->descriptors.end()) {
        SCRSEL_ERROR("Unselected screen specified");
        return -1;
    }
    screen_block* b = blockOf(d);
    --d->REFCOUNT;
    --inst->counts[size_t(it - inst->descriptors.begin())];
    if (b)
        --b->refCount;
    return 0;
}

int scrsel_load(scrsel_instance* inst)
{
    if (!inst) {
        SCRSEL_ERROR("Invalid handle");
        return -1;
    }
    Module& m = module();
    char v[80];
    const int override = lognam("ARCWISE_LWNOSOLID", v, sizeof v) > 0 ? (std::atoi(v) != 0 ? 1 : 0) : -1;
    for (size_t j = 0; j < inst->descriptors.size(); ++j) {
        if (inst->counts[j] == 0)
            continue;
        screen_descr* d = inst->descriptors[j];
        screen_block* b = blockOf(d);
        if (!b)
            continue;
        screen_descr* f = b->first ? b->first : d;
        if (b->loadCount > 0 && f->bitTable) {
            ++b->loadCount;
        } else {
            if (!downloadScreen(*f, b->loadMode, b->header, f->levels, override, inst->debug))
                continue; // the separation's screening fails later
            ++b->loadCount;
            m.cacheSize += f->BITMAPLEN;
            if (inst->debug > 0)
                SCREEN_TRACE("SCRDWL", "Screen cache add: old %zu, new %zu", m.cacheSize - f->BITMAPLEN, m.cacheSize);
        }
        if (d != f) {
            d->NUMLONGCHAIN = f->NUMLONGCHAIN;
            d->NUMINTENS = f->NUMINTENS;
            d->NUMCHAINS = f->NUMCHAINS;
            d->CHAINBITMAPLEN = f->CHAINBITMAPLEN;
            d->BITMAPLEN = f->BITMAPLEN;
            d->bitTable = f->bitTable;
            d->RCHAINLEN = f->RCHAINLEN;
            d->bytesPerPixel = f->bytesPerPixel;
            d->NOSOLID = f->NOSOLID;
        }
    }
    return 0;
}

int scrsel_unload(scrsel_instance* inst)
{
    if (!inst) {
        SCRSEL_ERROR("Invalid handle");
        return -1;
    }
    Module& m = module();
    dropForeign(inst);
    // Cache: tables nobody uses go while the cache is above its limit.
    for (size_t j = 0; j < inst->descriptors.size(); ++j) {
        screen_descr* d = inst->descriptors[j];
        screen_block* b = blockOf(d);
        if (!b || inst->counts[j] != 0 || d->REFCOUNT != 0 || b->refCount != 0 || b->loadCount == 0
            || m.cacheSize <= m.cacheLimit)
            continue;
        screen_descr* f = b->first ? b->first : d;
        const size_t bytes = f->BITMAPLEN;
        uint32_t* table = f->bitTable;
        releaseBitTables(*f);
        for (const auto& o : m.descriptors)
            if (o.get() != f && o->bitTable == table) {
                o->bitTable = nullptr;
                o->BITMAPLEN = 0;
            }
        m.cacheSize -= std::min(bytes, m.cacheSize);
        b->loadCount = 0;
        if (inst->debug > 0)
            SCREEN_TRACE("SCRDWL", "Screen cache del: old %zu, new %zu", m.cacheSize + bytes, m.cacheSize);
    }
    for (size_t j = inst->descriptors.size(); j-- > 0;) {
        screen_descr* d = inst->descriptors[j];
        screen_block* b = blockOf(d);
        if (inst->counts[j] > 0 || (b && b->loadCount > 0))
            continue;
        if (d->REFCOUNT == 0 && b && b->refCount == 0) {
            if (b->first == d) {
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
                for (const auto& o : m.descriptors)
                    if (o->SCREENDATNUM > index)
                        --o->SCREENDATNUM;
            }
        }
        if (d->REFCOUNT == 0)
            releaseDescriptor(d);
        inst->descriptors.erase(inst->descriptors.begin() + long(j));
        inst->counts.erase(inst->counts.begin() + long(j));
    }
    for (scrsel_instance* other : m.instances)
        if (other != inst)
            dropForeign(other);
    return 0;
}

int scrsel_delete(scrsel_instance* inst)
{
    if (!inst) {
        SCRSEL_ERROR("Invalid handle");
        return -1;
    }
    Module& m = module();
    m.cacheLimit = 0;
    for (size_t j = 0; j < inst->descriptors.size(); ++j)
        while (inst->counts[j] > 0)
            scrsel_unselect(inst, inst->descriptors[j]);
    scrsel_unload(inst);
    auto it = std::find(m.instances.begin(), m.instances.end(), inst);
    if (it == m.instances.end()) {
        SCRSEL_ERROR("Could not find instance in list");
        return -1;
    }
    m.instances.erase(it);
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
        m.resources.clear();
        m.cacheSize = 0;
        m.createdSinceEmpty = 0;
    }
    return 0;
}

const int* scrsel_descr_intensity_map_ct(scrsel_instance* inst, screen_descr* d)
{
    return inst && d && !d->intensityMapCT.empty() ? d->intensityMapCT.data() : nullptr;
}

const int* scrsel_descr_intensity_map_lw(scrsel_instance* inst, screen_descr* d)
{
    if (!inst || !d)
        return nullptr;
    return !d->intensityMapLW.empty() ? d->intensityMapLW.data() : scrsel_descr_intensity_map_ct(inst, d);
}

namespace {

int mapLevel(const screen_descr* d, const std::vector<double>& table, int level)
{
    if (!d->accurate || level < 0 || size_t(level) >= table.size())
        return level;
    const double v = table[size_t(level)];
    return int(v < 0 ? std::ceil(v - 0.5) : std::floor(v + 0.5));
}

} // namespace

int scrsel_descr_map_level_ct(screen_descr* d, int level) { return d ? mapLevel(d, d->gammaTableCT, level) : level; }

int scrsel_descr_map_level_lw(screen_descr* d, int level)
{
    return d ? mapLevel(d, d->gammaTableLW.empty() ? d->gammaTableCT : d->gammaTableLW, level) : level;
}

int scrsel_descr_nomlin10k(scrsel_instance* inst, screen_descr* d) { return inst && d ? int(d->NOMLIN10K) : -1; }

screen_descr* scrsel_descr_at(scrsel_instance* inst, int index)
{
    Module& m = module();
    if (!inst || index < 0 || size_t(index) >= m.descriptors.size()) {
        SCRSEL_ERROR("Screen selection out of range");
        return nullptr;
    }
    return m.descriptors[size_t(index)].get();
}

int scrsel_descr_block_info(scrsel_instance* inst, screen_descr* d, const char** key, int* ruling, int* angle,
                            int* loadCount, int* type, int* nosolid)
{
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
