// n-ink process profiles: the ink model sampled into an AToB CLUT (inks to
// Lab) and inverted into a BToA CLUT (Lab to inks) by a damped least-squares
// search per grid point, written as a Little CMS output profile.
#include "Imported/HueCoreShared/ProcessProfiles.h"

#include "Imported/CommonBitsShared/CommonBits.h"
#include "Imported/HueCoreShared/InkBooks.h"
#include "Imported/HueCoreShared/InkModel.h"
#include "Imported/HueCoreShared/OctavaneCharts.h"
#include "Imported/HueCoreShared/InkSetInks.h"
#include "Imported/HueCoreShared/ProfileAdding.h"
#include "Imported/HueCoreShared/ProfileQueries.h"
#include "Imported/HueKernelShared/Cgats.h"
#include "Imported/HueCoreShared/Private/CallControl.h"
#include "Imported/HueCoreShared/Private/IccFiles.h"
#include "Imported/HueCoreShared/Private/ProcessData.h"
#include "Imported/HueCoreShared/Private/SettingsFiles.h"

#include <lcms2.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <strings.h>
#include <system_error>
#include <thread>
#include <utility>
#include <vector>

namespace huecore {

ProcessData::~ProcessData()
{
    if (profile)
        cmsCloseProfile(profile);
}

void ProcessData::inkToLab(const double* coverage, double lab[3]) const
{
    mixFilters(filters.data(), coverage, channels, lab);
}

namespace {

std::mutex gLock;
std::map<std::string, std::shared_ptr<ProcessData>>& registry()
{
    static std::map<std::string, std::shared_ptr<ProcessData>> r;
    return r;
}
std::string& settingsFolder()
{
    static std::string s;
    return s;
}
std::atomic<int> gCounter{0};

cmsColorSpaceSignature spaceOf(int n)
{
    static const cmsColorSpaceSignature kSpaces[] = {
        cmsSigGrayData,    cmsSigGrayData,    cmsSig2colorData,  cmsSigCmyData,    cmsSigCmykData,    cmsSig5colorData,
        cmsSig6colorData,  cmsSig7colorData,  cmsSig8colorData,  cmsSig9colorData, cmsSig10colorData, cmsSig11colorData,
        cmsSig12colorData, cmsSig13colorData, cmsSig14colorData, cmsSig15colorData};
    return kSpaces[std::clamp(n, 0, 15)];
}

int forwardSampler(const cmsUInt16Number in[], cmsUInt16Number out[], void* cargo)
{
    const ProcessData* p = static_cast<const ProcessData*>(cargo);
    double cov[kMaxProfileInks];
    for (int i = 0; i < p->channels; ++i)
        cov[i] = in[i] / 65535.0;
    double lab[3];
    p->inkToLab(cov, lab);
    cmsCIELab l{lab[0], lab[1], lab[2]};
    cmsFloat2LabEncoded(out, &l);
    return 1;
}

// Solves the n x n system a x = b in place (partial pivoting); false when
// singular.
bool solve(double* a, double* b, int n)
{
    for (int c = 0; c < n; ++c) {
        int p = c;
        for (int r = c + 1; r < n; ++r)
            if (std::fabs(a[size_t(r * n + c)]) > std::fabs(a[size_t(p * n + c)]))
                p = r;
        if (std::fabs(a[size_t(p * n + c)]) < 1e-14)
            return false;
        if (p != c) {
            for (int k = 0; k < n; ++k)
                std::swap(a[size_t(c * n + k)], a[size_t(p * n + k)]);
            std::swap(b[size_t(c)], b[size_t(p)]);
        }
        for (int r = c + 1; r < n; ++r) {
            double f = a[size_t(r * n + c)] / a[size_t(c * n + c)];
            for (int k = c; k < n; ++k)
                a[size_t(r * n + k)] -= f * a[size_t(c * n + k)];
            b[size_t(r)] -= f * b[size_t(c)];
        }
    }
    for (int r = n - 1; r >= 0; --r) {
        double s = b[size_t(r)];
        for (int k = r + 1; k < n; ++k)
            s -= a[size_t(r * n + k)] * b[size_t(k)];
        b[size_t(r)] = s / a[size_t(r * n + r)];
    }
    return true;
}

struct Inverter
{
    const ProcessData* p;
    std::vector<double> guess; // warm start from the previous grid point
};

void invert(Inverter& inv, const double target[3], double* cov)
{
    const ProcessData* process = inv.p;
    invertToLab([process](const double* coverage, double* lab) { process->inkToLab(coverage, lab); }, process->channels,
                target, inv.guess, cov, 14);
}

int backwardSampler(const cmsUInt16Number in[], cmsUInt16Number out[], void* cargo)
{
    Inverter* inv = static_cast<Inverter*>(cargo);
    cmsCIELab l;
    cmsLabEncoded2Float(&l, in);
    double target[3] = {l.L, l.a, l.b};
    double cov[kMaxProfileInks];
    invert(*inv, target, cov);
    for (int i = 0; i < inv->p->channels; ++i)
        out[i] = cmsUInt16Number(std::lround(cov[i] * 65535.0));
    return 1;
}

// Writes a table's node values, computed before, in Little CMS's order.
bool writeNodes(cmsStage* clut, const std::vector<cmsUInt16Number>& values, int outputs)
{
    struct Written
    {
        const std::vector<cmsUInt16Number>* values;
        int count;
        size_t next;
    } written{&values, outputs, 0};
    const auto write = [](const cmsUInt16Number[], cmsUInt16Number out[], void* c) -> cmsInt32Number {
        auto* w = static_cast<Written*>(c);
        if ((w->next + 1) * size_t(w->count) > w->values->size())
            return 0;
        std::copy_n(w->values->data() + w->next * size_t(w->count), w->count, out);
        ++w->next;
        return 1;
    };
    return cmsStageSampleCLut16bit(clut, write, &written, 0) && written.next * size_t(outputs) == values.size();
}

// Samples a table whose nodes do not depend on each other (the forward
// sampler's) with its nodes shared out over the machine's cores, at most
// eight: Little CMS hands out the nodes' inputs in its order once, the
// nodes are computed apart, and a second pass writes them in that order,
// so the table is the one a single pass makes.
bool sampleNodesApart(cmsStage* clut, cmsSAMPLER16 sampler, void* cargo, int inputs, int outputs,
                      std::vector<cmsUInt16Number>& values)
{
    struct Inputs
    {
        std::vector<cmsUInt16Number> values;
        int count;
    } gathered{{}, inputs};
    const auto gather = [](const cmsUInt16Number in[], cmsUInt16Number[], void* c) -> cmsInt32Number {
        auto* g = static_cast<Inputs*>(c);
        g->values.insert(g->values.end(), in, in + g->count);
        return 1;
    };
    if (!cmsStageSampleCLut16bit(clut, gather, &gathered, SAMPLER_INSPECT))
        return false;
    const size_t nodes = gathered.values.size() / size_t(inputs);
    values.assign(nodes * size_t(outputs), 0);
    std::atomic<bool> failed{false};
    auto compute = [&](size_t from, size_t to) {
        for (size_t k = from; k < to && !failed; ++k)
            if (!sampler(&gathered.values[k * size_t(inputs)], &values[k * size_t(outputs)], cargo))
                failed = true;
    };
    const size_t threads = std::clamp<size_t>(std::thread::hardware_concurrency(), 1, 8);
    std::vector<std::thread> helpers;
    const size_t share = (nodes + threads - 1) / threads;
    for (size_t t = 1; t < threads && t * share < nodes; ++t) {
        try {
            helpers.emplace_back(compute, t * share, std::min(nodes, (t + 1) * share));
        } catch (const std::system_error&) {
            compute(t * share, std::min(nodes, (t + 1) * share));
        }
    }
    compute(0, std::min(nodes, share));
    for (std::thread& h : helpers)
        h.join();
    return !failed && writeNodes(clut, values, outputs);
}

// Samples a table whose nodes depend on the ones before (the backward
// sampler's warm start) in Little CMS's order, keeping the values written.
bool sampleNodesInOrder(cmsStage* clut, cmsSAMPLER16 sampler, void* cargo, int outputs,
                        std::vector<cmsUInt16Number>& values)
{
    struct Recorder
    {
        cmsSAMPLER16 sampler;
        void* cargo;
        int count;
        std::vector<cmsUInt16Number>* values;
    } recorder{sampler, cargo, outputs, &values};
    const auto record = [](const cmsUInt16Number in[], cmsUInt16Number out[], void* c) -> cmsInt32Number {
        auto* r = static_cast<Recorder*>(c);
        if (!r->sampler(in, out, r->cargo))
            return 0;
        r->values->insert(r->values->end(), out, out + r->count);
        return 1;
    };
    values.clear();
    return cmsStageSampleCLut16bit(clut, record, &recorder, 0) != 0;
}

// The sampled tables of an ink model depend on its inks' filters alone.
// Joining the print world again, or making another process of the same
// inks, would sample and invert the same model again: the last few models'
// tables are kept, so the profile is the one sampling makes.
struct SampledTables
{
    std::vector<cmsUInt16Number> forward, backward;
};

class SampledTablesCache
{
public:
    std::shared_ptr<const SampledTables> find(const std::string& key)
    {
        std::lock_guard<std::mutex> g(m_lock);
        for (const auto& [k, tables] : m_entries)
            if (k == key)
                return tables;
        return nullptr;
    }
    void keep(const std::string& key, std::shared_ptr<const SampledTables> tables)
    {
        std::lock_guard<std::mutex> g(m_lock);
        for (const auto& entry : m_entries)
            if (entry.first == key)
                return;
        // About 1.6 MB each at most: the forward table has about 2^18 nodes.
        constexpr size_t kKept = 8;
        if (m_entries.size() == kKept)
            m_entries.erase(m_entries.begin());
        m_entries.emplace_back(key, std::move(tables));
    }

private:
    std::mutex m_lock;
    std::vector<std::pair<std::string, std::shared_ptr<const SampledTables>>> m_entries;
};

SampledTablesCache& sampledTables()
{
    static SampledTablesCache cache;
    return cache;
}

std::string tablesKey(const ProcessData& p)
{
    std::string key(reinterpret_cast<const char*>(p.filters.data()), p.filters.size() * sizeof(double));
    key.append(reinterpret_cast<const char*>(&p.channels), sizeof p.channels);
    return key;
}

int forwardGrid(int n)
{
    // About 2^18 grid nodes: fine tables for few inks, coarse ones for many.
    int g = int(std::floor(std::pow(2.0, 18.0 / n)));
    return std::clamp(g, 2, 17);
}

cmsHPROFILE buildProfile(ProcessData& p)
{
    const int n = p.channels;
    cmsHPROFILE h = cmsCreateProfilePlaceholder(nullptr);
    if (!h)
        return nullptr;
    cmsSetProfileVersion(h, 4.3);
    cmsSetDeviceClass(h, cmsSigOutputClass);
    cmsSetColorSpace(h, spaceOf(n));
    cmsSetPCS(h, cmsSigLabData);
    cmsWriteTag(h, cmsSigMediaWhitePointTag, cmsD50_XYZ());
    cmsMLU* desc = cmsMLUalloc(nullptr, 1);
    cmsMLUsetASCII(desc, "en", "US", p.name.c_str());
    cmsWriteTag(h, cmsSigProfileDescriptionTag, desc);
    cmsMLUfree(desc);

    bool ok = true;
    const std::string key = tablesKey(p);
    const std::shared_ptr<const SampledTables> kept = sampledTables().find(key);
    auto sampled = std::make_shared<SampledTables>();
    cmsPipeline* a2b = cmsPipelineAlloc(nullptr, cmsUInt32Number(n), 3);
    cmsStage* clut = cmsStageAllocCLut16bit(nullptr, cmsUInt32Number(forwardGrid(n)), cmsUInt32Number(n), 3, nullptr);
    // An AToB table is curves, CLUT, curves; the curves stay identities.
    ok = a2b && clut
         && (kept ? writeNodes(clut, kept->forward, 3)
                  : sampleNodesApart(clut, forwardSampler, &p, n, 3, sampled->forward))
         && cmsPipelineInsertStage(a2b, cmsAT_END, cmsStageAllocToneCurves(nullptr, cmsUInt32Number(n), nullptr))
         && cmsPipelineInsertStage(a2b, cmsAT_END, clut)
         && cmsPipelineInsertStage(a2b, cmsAT_END, cmsStageAllocToneCurves(nullptr, 3, nullptr));
    if (!ok && clut && a2b && cmsPipelineStageCount(a2b) < 2)
        cmsStageFree(clut);
    ok = ok && cmsWriteTag(h, cmsSigAToB0Tag, a2b);
    if (a2b)
        cmsPipelineFree(a2b);

    if (ok) {
        cmsPipeline* b2a = cmsPipelineAlloc(nullptr, 3, cmsUInt32Number(n));
        cmsUInt32Number grid = n <= 6 ? 17 : 11;
        cmsStage* inv = cmsStageAllocCLut16bit(nullptr, grid, 3, cmsUInt32Number(n), nullptr);
        Inverter state{&p, std::vector<double>(size_t(n), 0.0)};
        ok = b2a && inv
             && (kept ? writeNodes(inv, kept->backward, n)
                      : sampleNodesInOrder(inv, backwardSampler, &state, n, sampled->backward))
             && cmsPipelineInsertStage(b2a, cmsAT_END, cmsStageAllocToneCurves(nullptr, 3, nullptr))
             && cmsPipelineInsertStage(b2a, cmsAT_END, inv)
             && cmsPipelineInsertStage(b2a, cmsAT_END, cmsStageAllocToneCurves(nullptr, cmsUInt32Number(n), nullptr));
        if (!ok && inv && b2a && cmsPipelineStageCount(b2a) < 2)
            cmsStageFree(inv);
        ok = ok && cmsWriteTag(h, cmsSigBToA0Tag, b2a);
        if (b2a)
            cmsPipelineFree(b2a);
    }
    if (!ok) {
        cmsCloseProfile(h);
        return nullptr;
    }
    if (!kept)
        sampledTables().keep(key, std::move(sampled));
    // Serialise and reopen so that the profile behaves as one read from disk.
    cmsUInt32Number size = 0;
    cmsSaveProfileToMem(h, nullptr, &size);
    std::vector<unsigned char> bytes(size);
    bool saved = size && cmsSaveProfileToMem(h, bytes.data(), &size);
    cmsCloseProfile(h);
    return saved ? cmsOpenProfileFromMem(bytes.data(), size) : nullptr;
}

std::shared_ptr<ProcessData> makeProcess(const std::string& name, const TInk* const* inks, int count)
{
    auto p = std::make_shared<ProcessData>();
    p->name = name;
    p->channels = count;
    p->filters.resize(size_t(3 * count));
    for (int i = 0; i < count; ++i) {
        inkFilter(*inks[i], &p->filters[size_t(3 * i)]);
        p->inkNames.push_back(inks[i]->name);
        p->inkGroups.push_back(inks[i]->group);
    }
    if (count <= kMaxProfileInks) {
        p->profile = buildProfile(*p);
        if (!p->profile)
            return nullptr;
    }
    return p;
}

std::shared_ptr<ProcessData> builtIn(const std::string& name)
{
    static const struct
    {
        const char* name;
        const char* inks[7];
        int count;
    } kBuiltIns[] = {
        {"crom_offs", {"cyan", "magenta", "yellow", "black"}, 4},
        {"crom_offs_k", {"black"}, 1},
        {"gray_cmy.icc", {"cyan", "magenta", "yellow"}, 3},
        {"cmykog", {"cyan", "magenta", "yellow", "black", "orange", "green"}, 6},
        {"cmykogv", {"cyan", "magenta", "yellow", "black", "orange", "green", "violet"}, 7},
    };
    for (const auto& b : kBuiltIns) {
        if (strcasecmp(b.name, name.c_str()) != 0)
            continue;
        TInk* inks[7];
        for (int i = 0; i < b.count; ++i)
            inks[i] = TIDB_GetInk("process", b.inks[i]);
        auto p = makeProcess(b.name, inks, b.count);
        for (int i = 0; i < b.count; ++i)
            TInk_Kill(inks[i]);
        return p;
    }
    return nullptr;
}

std::shared_ptr<ProcessData> fromFile(const std::string& name)
{
    const std::string folder = colourSettingsFolder();
    if (folder.empty() || name.find('/') != std::string::npos || name.find("..") != std::string::npos)
        return nullptr;
    for (const std::string& file : {folder + "/" + name, folder + "/" + name + ".icc"}) {
        std::string problem;
        cmsHPROFILE h = huecore::openIccFile(file, problem);
        if (!h)
            continue;
        auto p = std::make_shared<ProcessData>();
        p->name = name;
        p->profile = h;
        p->channels = int(cmsChannelsOf(cmsGetColorSpace(h)));
        return p;
    }
    return nullptr;
}

} // namespace

std::string colourSettingsFolder()
{
    std::string folder = settingsFolder();
    if (folder.empty())
        if (const char* env = std::getenv("ZQ_COLOR_SETTINGS"))
            folder = env;
    return folder;
}

std::shared_ptr<ProcessData> findProcess(const char* name)
{
    if (!name || !*name)
        return nullptr;
    std::lock_guard<std::mutex> g(gLock);
    auto& r = registry();
    auto it = r.find(name);
    if (it != r.end())
        return it->second;
    std::shared_ptr<ProcessData> p = builtIn(name);
    if (!p)
        p = fromFile(name);
    if (p)
        r[name] = p;
    return p;
}

void rememberProcess(const std::string& name, const std::shared_ptr<ProcessData>& process)
{
    if (name.empty() || !process || builtIn(name))
        return;
    std::lock_guard<std::mutex> g(gLock);
    registry()[name] = process;
}

std::shared_ptr<ProcessData> processOf(const TProc* proc) { return proc ? proc->data : nullptr; }

bool solveLinear(std::vector<double>& a, std::vector<double>& b, int n)
{
    return a.size() >= size_t(n * n) && b.size() >= size_t(n) && solve(a.data(), b.data(), n);
}

void invertToLab(const std::function<void(const double*, double*)>& forward, int channels, const double target[3],
                 std::vector<double>& guess, double* coverage, int iterations)
{
    const int n = channels;
    // Called for every node of a profile's backward table: the work space
    // of a profile's inks is on the stack, only more inks take the heap.
    double small[kMaxProfileInks * (2 + 3 + kMaxProfileInks)];
    std::vector<double> large;
    double* space = small;
    if (n > kMaxProfileInks) {
        large.resize(size_t(n) * size_t(2 + 3 + n));
        space = large.data();
    }
    double* t = space;
    double* g = t + n;
    double* jac = g + n;
    double* a = jac + 3 * n;
    std::fill(space, a + n * n, 0.0);
    std::copy_n(guess.data(), std::min(n, int(guess.size())), t);
    const double reg = 0.02;
    double lab[3], lab2[3];
    double mu = 1.0;
    for (int iter = 0; iter < iterations; ++iter) {
        forward(t, lab);
        const double r[3] = {lab[0] - target[0], lab[1] - target[1], lab[2] - target[2]};
        for (int i = 0; i < n; ++i) {
            const double keep = t[size_t(i)];
            const double h = keep > 0.5 ? -1e-3 : 1e-3;
            t[size_t(i)] = keep + h;
            forward(t, lab2);
            t[size_t(i)] = keep;
            for (int c = 0; c < 3; ++c)
                jac[size_t(c * n + i)] = (lab2[c] - lab[c]) / h;
        }
        for (int i = 0; i < n; ++i) {
            for (int k = 0; k < n; ++k) {
                double s = 0;
                for (int c = 0; c < 3; ++c)
                    s += jac[size_t(c * n + i)] * jac[size_t(c * n + k)];
                a[size_t(i * n + k)] = s + (i == k ? mu + reg : 0.0);
            }
            double s = 0;
            for (int c = 0; c < 3; ++c)
                s += jac[size_t(c * n + i)] * r[c];
            g[size_t(i)] = -(s + reg * t[size_t(i)]);
        }
        if (!solve(a, g, n))
            break;
        for (int i = 0; i < n; ++i)
            t[size_t(i)] = std::clamp(t[size_t(i)] + g[size_t(i)], 0.0, 1.0);
        mu *= 0.5;
    }
    guess.assign(t, t + n);
    for (int i = 0; i < n; ++i)
        coverage[i] = t[size_t(i)];
}

std::shared_ptr<ProcessData> newInkProcess(const TInk* const* inks, int count, std::string* name)
{
    if (!inks || count <= 0)
        return nullptr;
    for (int i = 0; i < count; ++i)
        if (!inks[i])
            return nullptr;
    char buf[64];
    std::snprintf(buf, sizeof buf, "qrnu_proc_%d", ++gCounter);
    auto p = makeProcess(buf, inks, count);
    if (!p)
        return nullptr;
    std::lock_guard<std::mutex> g(gLock);
    registry()[buf] = p;
    if (name)
        *name = buf;
    return p;
}

} // namespace huecore

void TCMS_SetSettingsFolder(const char* folder)
{
    std::lock_guard<std::mutex> g(huecore::gLock);
    huecore::settingsFolder() = folder ? folder : "";
}

TProc* TCMS_ProcNew(TInk** inks, int count, int, const char* profileName, char* nameOut, int capacity, int illuminant)
{
    huecore::throwIfAsked("TCMS_ProcNew");
    std::shared_ptr<huecore::ProcessData> p;
    if (profileName && *profileName) {
        p = huecore::findProcess(profileName);
        if (p && p->channels != count)
            p = nullptr;
    }
    std::string name;
    if (!p) {
        p = huecore::newInkProcess(inks, count, &name);
        // A process named by profileName is shared and keeps its own white;
        // a made one is the caller's alone.
        if (p)
            p->illuminant = illuminant;
    } else {
        name = p->name;
    }
    if (!p)
        return nullptr;
    if (nameOut && capacity > 0)
        std::snprintf(nameOut, size_t(capacity), "%s", name.c_str());
    return new TProc{p};
}

TProc* TCMS_ProcNew(const TCMSLibraryPtr& library, TInk** inks, int count, int kind, const char* profileName,
                    char* nameOut, int capacity, int illuminant, bool)
{
    if (!huecore::validLibrary(library))
        return nullptr;
    if (illuminant < 0) {
        error_set("no illuminant of the library");
        return nullptr;
    }
    return TCMS_ProcNew(inks, count, kind, profileName, nameOut, capacity, illuminant);
}

TProc* TCMS_ProcNewImportCGATS(const TCMSLibraryPtr& library, const TCgats* chart, int, const char* name, int,
                               TInk** inks)
{
    // Every refusal says why: the extended-gamut views show it.
    const auto refuse = [](const std::string& why) -> TProc* {
        error_set(why.c_str());
        return nullptr;
    };
    if (!library || !name || !*name || inks)
        return refuse("no colour library, no profile name or inks of the caller's");
    if (!chart || !chart->IsValid() || chart->GetNrPatches() <= 0)
        return refuse("the chart holds no patches that can be read");
    int count = 0;
    const char* const* names = nullptr;
    const char* const* books = nullptr;
    // A section chart of an extra ink names its inks instead of an ink set.
    std::vector<std::string> listedNames, listedBooks;
    std::vector<const char*> namePointers, bookPointers;
    if (chart->GetInkSetNumber() < 0) {
        listedNames = TCMS_CGATSGetInkNames(chart);
        for (const std::string& ink : listedNames) {
            const char* book = nullptr;
            for (const char* candidate : {"process", "rgb"})
                if (TInk* found = TIDB_GetInk(library, candidate, ink.c_str())) {
                    TInk_Kill(found);
                    book = candidate;
                    break;
                }
            if (!book)
                return refuse("the chart's ink " + ink + " is in neither the process nor the rgb ink book");
            listedBooks.push_back(book);
        }
        for (std::size_t i = 0; i < listedNames.size(); ++i) {
            namePointers.push_back(listedNames[i].c_str());
            bookPointers.push_back(listedBooks[i].c_str());
        }
        count = int(listedNames.size());
        names = namePointers.data();
        books = bookPointers.data();
        if (count <= 0 || count != chart->GetNrProcessColors(0))
            return refuse("the chart names " + std::to_string(count) + " inks for "
                          + std::to_string(chart->GetNrProcessColors(0)) + " channels");
    } else if (!TIDB_GetInksInInkSet(chart->GetInkSetNumber(), &count, &names, &books) || count <= 0) {
        return refuse("the chart's ink set " + std::to_string(chart->GetInkSetNumber()) + " is not known");
    }
    if (TCMSDB_ProcAdd(library, name, count, books, names, nullptr) != 0) {
        const char* reason = error_get();
        return refuse(std::string("the profile ") + name + " could not be added"
                      + (reason && *reason ? std::string(": ") + reason : std::string()));
    }
    TCMSDB_ProcFlush(library);
    // The chart stays with the profile as its measurement data, which the
    // profile editor and the measurement display open by the profile's name.
    const std::string measurements = TCMSDB_ProcMeasurementPath(library, name);
    std::string failure;
    TProc* made = nullptr;
    errno = 0;
    if (measurements.empty())
        failure = std::string("the profile ") + name + " has no place for its measurements";
    else if (!huecore::writeFileAtomically(measurements, chart->GetText()))
        failure =
            "the measurements could not be written to " + measurements + ": " + std::strerror(errno ? errno : EIO);
    else if (!(made = TCMS_ProcDBNew(library, name)))
        failure = std::string("the profile ") + name + " does not open";
    // A profile without its measurements, or one that does not open, is
    // nobody's: it leaves the database again.
    if (!made) {
        TCMSDB_ProcRem(library, name);
        error_set(failure.c_str());
    }
    return made;
}

TProc* TCMS_ProcDBNew(const char* name)
{
    auto p = huecore::findProcess(name);
    return p ? new TProc{p} : nullptr;
}

void TCMS_ProcKill(TProc* proc) { delete proc; }

int TCMSDB_ProcGetNrs(const char* name)
{
    huecore::throwIfAsked("TCMSDB_ProcGetNrs");
    auto p = huecore::findProcess(name);
    return p ? p->channels : -1;
}

int TCMSDB_ProcGetInkSetNumber(const char* name) { return TCMSDB_ProcGetNrs(name); }

int TCMS_ProcGetChannels(const TProc* proc) { return proc && proc->data ? proc->data->channels : 0; }

const char* TCMS_ProcGetName(const TProc* proc) { return proc && proc->data ? proc->data->name.c_str() : ""; }

cmsHPROFILE TCMS_ProcGetProfile(const TProc* proc) { return proc && proc->data ? proc->data->profile : nullptr; }

bool TCMS_ProcInkToLab(const TProc* proc, const unsigned char* values, double lab[3])
{
    if (!proc || !proc->data || proc->data->filters.empty())
        return false;
    double cov[64];
    int n = std::min(proc->data->channels, 64);
    for (int i = 0; i < n; ++i)
        cov[i] = values[i] / 255.0;
    proc->data->inkToLab(cov, lab);
    return true;
}
