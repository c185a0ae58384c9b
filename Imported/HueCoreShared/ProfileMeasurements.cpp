// Measured printer profiles. The AToB0 table is a CLUT whose grid lies on
// the chart's own device levels (input curves map each level onto a grid
// node), so a chart laid out as a full grid is reproduced exactly at its
// patches; nodes no patch hits are interpolated from the patches by inverse
// distance. BToA0 inverts that table per Lab node by a damped least-squares
// search that prefers little ink.
#include "Imported/HueCoreShared/ProfileMeasurements.h"

#include "Imported/CommonBitsShared/CommonBits.h"
#include "Imported/HueCoreShared/ProfileAdding.h"
#include "Imported/HueCoreShared/Private/ProcessData.h"
#include "Imported/HueCoreShared/Private/SettingsFiles.h"

#include <lcms2.h>

#include <algorithm>
#include <cmath>
#include <map>
#include <sstream>
#include <utility>

using namespace huecore;

namespace {

// The description texts the database entry keeps, by field number.
const std::map<int, const char*>& infoKeys()
{
    static const std::map<int, const char*> keys = {
        {1, "inklimit"}, {3, "proofer"},  {4, "device"},   {5, "substrate"},    {6, "screening"}, {7, "inktype"},
        {8, "chart"},    {9, "geometry"}, {12, "spectro"}, {13, "measurement"}, {15, "octavane"},
    };
    return keys;
}

// Empty texts are skipped, so a value stored when the entry was added stays if the later text is
// empty.
void putInfo(Sidecar& sidecar, const TCMS::ProcInfo& info)
{
    for (const auto& [field, key] : infoKeys())
        if (!info.text[std::size_t(field)].empty())
            sidecar[key] = info.text[std::size_t(field)];
}

bool safeText(const std::string& text) { return text.find_first_of("\n\r") == std::string::npos; }

std::filesystem::path entryBase(const TCMSLibraryPtr& library, const std::string& stored)
{
    return profilesFolder(library->cmsFolder) / encodeName(stored);
}

// Counts separators: "P/Cyan;P/Magenta;P/Black" holds two, so three inks. This relies on
// TCMSDB_ProcAdd refusing names that contain ';'. A missing or empty list gives 0, which the
// callers refuse.
int inkCountOf(const Sidecar& sidecar)
{
    const auto it = sidecar.find("inks");
    if (it == sidecar.end() || it->second.empty())
        return 0;
    return int(std::count(it->second.begin(), it->second.end(), ';')) + 1;
}

// Three channels are declared as CMY, not RGB, since the values are ink coverages. Counts without
// a case take a multi-channel signature whose last character is the digit: n = 6 gives MCH1 + 5 =
// MCH6.
cmsColorSpaceSignature spaceOf(int n)
{
    switch (n) {
    case 1: return cmsSigGrayData;
    case 3: return cmsSigCmyData;
    case 4: return cmsSigCmykData;
    default: return static_cast<cmsColorSpaceSignature>(cmsSigMCH1Data + cmsUInt32Number(n - 1));
    }
}

// Sizes the fixed arrays in Grid::lab and backwardSampler, so TCMS_ProcDataNew must refuse
// profiles with more inks.
constexpr int kMaxChannels = 8;
constexpr int kMaxGridPoints = 17;
// Coverages no further apart than this count as one level. It is also the slack for device values
// just outside 0..1.
constexpr double kSameLevel = 1e-4;

} // namespace

// Measurements gathered for one incomplete profile. TCMS_ProcDataNew makes the object,
// TCMS_ProcMeasSetSamp adds samples one at a time, TCMS_ProcMeasSave turns them into the profile's
// files and TCMS_ProcKill frees it. Saving does not free it.
struct TCMSProcData
{
    TCMSLibraryPtr library;
    std::string name;
    int channels = 0;
    int colorModel = 0;
    std::vector<int> waveLengths;
    TCMS::ProcInfo info;
    // Coverages (0 = no ink) and Lab by sample number.
    std::map<int, std::pair<std::vector<double>, std::array<double, 3>>> samples;
};

namespace {

// The measured device space as a grid: per channel its sorted levels, and
// the Lab of every node (first channel varying slowest).
struct Grid
{
    int channels = 0;
    std::vector<std::vector<double>> levels;
    // makeGrid, lab and forwardSampler must agree on the node order. With 3 and 5 levels, node (2,
    // 1) lies at 2 * 5 + 1 = 11.
    std::vector<std::array<double, 3>> nodes;

    std::size_t nodeCount() const
    {
        std::size_t n = 1;
        for (const auto& l : levels)
            n *= l.size();
        return n;
    }
    // The position of a coverage between the levels of a channel: index of
    // the lower level and the fraction towards the next.
    void locate(int channel, double value, int& index, double& fraction) const
    {
        const auto& l = levels[std::size_t(channel)];
        value = std::clamp(value, l.front(), l.back());
        auto upper = std::upper_bound(l.begin(), l.end(), value);
        // The first level above the value; at the top level there is none, so the last is taken
        // and the fraction becomes 1. With levels 0, 0.4 and 1, value 0.7 gives index 1 and
        // fraction 0.3 / 0.6 = 0.5. At least two levels are needed, as index + 1 is read.
        int hi = int(upper - l.begin());
        if (hi >= int(l.size()))
            hi = int(l.size()) - 1;
        index = std::max(hi - 1, 0);
        const double span = l[std::size_t(index + 1)] - l[std::size_t(index)];
        fraction = span > 0 ? (value - l[std::size_t(index)]) / span : 0.0;
    }
    // Multilinear interpolation of the node table.
    void lab(const double* coverage, double out[3]) const
    {
        int index[kMaxChannels];
        double fraction[kMaxChannels];
        for (int c = 0; c < channels; ++c)
            locate(c, coverage[c], index[c], fraction[c]);
        out[0] = out[1] = out[2] = 0.0;
        // Each bit of corner picks the lower or upper level of one channel, the first channel in
        // the highest bit. The corner weights add up to 1, and on a node a single corner carries
        // the full weight, so the node's own Lab comes out.
        for (int corner = 0; corner < (1 << channels); ++corner) {
            double weight = 1.0;
            std::size_t offset = 0;
            for (int c = 0; c < channels; ++c) {
                const bool up = corner & (1 << (channels - 1 - c));
                weight *= up ? fraction[c] : 1.0 - fraction[c];
                offset = offset * levels[std::size_t(c)].size() + std::size_t(index[c] + (up ? 1 : 0));
            }
            if (weight == 0.0)
                continue;
            for (int k = 0; k < 3; ++k)
                out[k] += weight * nodes[offset][std::size_t(k)];
        }
    }
};

// A value is compared with the last level kept, so the smallest of a close group stands for it:
// 0.5, 0.50004 and 0.50008 give the one level 0.5.
std::vector<double> channelLevels(const TCMSProcData& data, int channel)
{
    std::vector<double> values;
    for (const auto& [nr, sample] : data.samples)
        values.push_back(sample.first[std::size_t(channel)]);
    std::sort(values.begin(), values.end());
    std::vector<double> levels;
    for (double v : values)
        if (levels.empty() || v - levels.back() > kSameLevel)
            levels.push_back(v);
    // The table covers the whole device range.
    if (!levels.empty() && levels.front() > kSameLevel)
        levels.insert(levels.begin(), 0.0);
    // Levels 0.2 and 0.8 become 0, 0.2, 0.8 and 1. No patch lies on the added ends, so makeGrid
    // interpolates the nodes there.
    if (!levels.empty() && levels.back() < 1.0 - kSameLevel)
        levels.push_back(1.0);
    if (levels.size() >= 2 && levels.size() <= std::size_t(kMaxGridPoints))
        return levels;
    // Too few or too many levels for a grid on them: an even grid.
    levels.clear();
    // Up to five inks get 9 points, six get floor(2^(16/6)) = 6, seven and eight get 4. Eight inks
    // thus make 4^8 = 65536 nodes.
    const int points = std::clamp(int(std::floor(std::pow(2.0, 16.0 / data.channels))), 3, 9);
    for (int i = 0; i < points; ++i)
        levels.push_back(double(i) / (points - 1));
    return levels;
}

// Chooses the levels of each channel, then finds a Lab for each node by going through all patches.
// It needs at least one sample, as a node without a hit divides by the sum of weights;
// TCMS_ProcMeasSave asks for two.
bool makeGrid(const TCMSProcData& data, Grid& grid)
{
    grid.channels = data.channels;
    grid.levels.clear();
    for (int c = 0; c < data.channels; ++c)
        grid.levels.push_back(channelLevels(data, c));
    // Very fine charts of many inks would make tables too large to build.
    while (grid.nodeCount() > (1u << 20)) {
        // The channel with the most levels loses one per round, and the rest are spaced evenly
        // instead of lying on the chart's levels. Five channels of 17 make 1419857 nodes; five
        // rounds bring them to 16 each and the table to 1048576, which is allowed.
        auto widest = std::max_element(grid.levels.begin(), grid.levels.end(),
                                       [](const auto& a, const auto& b) { return a.size() < b.size(); });
        const std::size_t points = widest->size() - 1;
        widest->clear();
        for (std::size_t i = 0; i < points; ++i)
            widest->push_back(double(i) / double(points - 1));
    }
    std::vector<std::pair<const std::vector<double>*, const std::array<double, 3>*>> patches;
    for (const auto& [nr, sample] : data.samples)
        patches.emplace_back(&sample.first, &sample.second);
    grid.nodes.assign(grid.nodeCount(), {0.0, 0.0, 0.0});
    std::vector<double> node(std::size_t(data.channels));
    for (std::size_t n = 0; n < grid.nodes.size(); ++n) {
        // Splits the node number into level indices from the last channel, which varies fastest.
        std::size_t rest = n;
        for (int c = data.channels - 1; c >= 0; --c) {
            const auto& l = grid.levels[std::size_t(c)];
            node[std::size_t(c)] = l[rest % l.size()];
            rest /= l.size();
        }
        // Patches printed on the node are averaged; otherwise the node is
        // the inverse-distance mean of all patches.
        double exact[3] = {0, 0, 0}, weighted[3] = {0, 0, 0};
        int hits = 0;
        double weights = 0.0;
        for (const auto& [device, lab] : patches) {
            double d2 = 0.0;
            for (int c = 0; c < data.channels; ++c) {
                const double d = (*device)[std::size_t(c)] - node[std::size_t(c)];
                d2 += d * d;
            }
            // Compares squares, which spares the root. A patch that goes on to the other branch
            // has d2 of at least 1e-8, so the division there cannot be by zero.
            if (d2 < kSameLevel * kSameLevel) {
                ++hits;
                for (int k = 0; k < 3; ++k)
                    exact[k] += (*lab)[std::size_t(k)];
            } else if (hits == 0) {
                // The weight falls with the fourth power of the distance: a patch at 0.1 weighs 1
                // / 0.01^2 = 10000, one at 0.2 only 1 / 0.04^2 = 625. After a hit the weighted sum
                // is no longer used, so it is not kept up.
                const double w = 1.0 / (d2 * d2);
                weights += w;
                for (int k = 0; k < 3; ++k)
                    weighted[k] += w * (*lab)[std::size_t(k)];
            }
        }
        for (int k = 0; k < 3; ++k)
            grid.nodes[n][std::size_t(k)] = hits ? exact[k] / hits : weighted[k] / weights;
    }
    return true;
}

// Little CMS calls this for each CLUT node with inputs spread evenly over 0..65535. They are node
// positions, not coverages, as the level curves ahead of the CLUT have made that change. With 3
// points, 32768 * 2 / 65535 rounds to index 1. Returning 1 lets the sampling go on.
int forwardSampler(const cmsUInt16Number in[], cmsUInt16Number out[], void* cargo)
{
    const Grid* grid = static_cast<const Grid*>(cargo);
    std::size_t offset = 0;
    for (int c = 0; c < grid->channels; ++c) {
        const std::size_t points = grid->levels[std::size_t(c)].size();
        const auto k = std::size_t(std::lround(in[c] * double(points - 1) / 65535.0));
        offset = offset * points + std::min(k, points - 1);
    }
    const auto& lab = grid->nodes[offset];
    cmsCIELab l{lab[0], lab[1], lab[2]};
    cmsFloat2LabEncoded(out, &l);
    return 1;
}

// Maps a channel's coverage onto the grid's node positions (0..1). A
// 16-bit table: the profile writer stores only tabulated curves as such.
cmsToneCurve* levelCurve(const std::vector<double>& levels)
{
    constexpr int kEntries = 4096;
    std::vector<cmsUInt16Number> table(kEntries);
    const double last = double(levels.size() - 1);
    for (int i = 0; i < kEntries; ++i) {
        const double v = double(i) / (kEntries - 1);
        auto upper = std::upper_bound(levels.begin(), levels.end(), v);
        int hi = std::min(int(upper - levels.begin()), int(levels.size()) - 1);
        const int lo = std::max(hi - 1, 0);
        const double span = levels[std::size_t(hi)] - levels[std::size_t(lo)];
        const double f = span > 0 ? std::clamp((v - levels[std::size_t(lo)]) / span, 0.0, 1.0) : 0.0;
        // lo + f is a fractional level index. With levels 0, 0.4 and 1, coverage 0.7 lies halfway
        // between indices 1 and 2 and gives 1.5 / 2 = 0.75 of full scale. The levels must be those
        // the nodes were computed for, or colours land on the wrong nodes.
        table[std::size_t(i)] = cmsUInt16Number(std::lround((lo + f) / last * 65535.0));
    }
    return cmsBuildTabulatedToneCurve16(nullptr, kEntries, table.data());
}

struct Inverter
{
    const Grid* grid;
    std::vector<double> guess; // warm start from the previous Lab node
};

// The interpolated grid is the forward model, so BToA0 inverts the same nodes that AToB0 is
// written from.
void invert(Inverter& inv, const double target[3], double* coverage)
{
    const Grid* grid = inv.grid;
    huecore::invertToLab([grid](const double* c, double* lab) { grid->lab(c, lab); }, grid->channels, target, inv.guess,
                         coverage, 16);
}

// The inputs are an encoded Lab, decoded here to real L*, a* and b*; the outputs are the coverages
// found for it, 0 for no ink and 65535 for solid.
int backwardSampler(const cmsUInt16Number in[], cmsUInt16Number out[], void* cargo)
{
    Inverter* inv = static_cast<Inverter*>(cargo);
    cmsCIELab l;
    cmsLabEncoded2Float(&l, in);
    const double target[3] = {l.L, l.a, l.b};
    double coverage[kMaxChannels];
    invert(*inv, target, coverage);
    for (int i = 0; i < inv->grid->channels; ++i)
        out[i] = cmsUInt16Number(std::lround(coverage[i] * 65535.0));
    return 1;
}

// Takes over the pipeline and frees it whether or not the tag was written, as cmsWriteTag keeps
// its own copy. With ok false nothing is written, so a half-built or null pipeline may be passed.
bool writePipelineTag(cmsHPROFILE h, cmsTagSignature tag, cmsPipeline* pipeline, bool ok)
{
    ok = ok && cmsWriteTag(h, tag, pipeline);
    if (pipeline)
        cmsPipelineFree(pipeline);
    return ok;
}

// The ICC bytes of the profile, empty when Little CMS refused.
std::string profileBytes(const TCMSProcData& data, const Grid& grid)
{
    const int n = data.channels;
    cmsHPROFILE h = cmsCreateProfilePlaceholder(nullptr);
    if (!h)
        return std::string();
    cmsSetProfileVersion(h, 4.3);
    cmsSetDeviceClass(h, cmsSigOutputClass);
    cmsSetColorSpace(h, spaceOf(n));
    cmsSetPCS(h, cmsSigLabData);
    cmsWriteTag(h, cmsSigMediaWhitePointTag, cmsD50_XYZ());
    cmsMLU* desc = cmsMLUalloc(nullptr, 1);
    cmsMLUsetASCII(desc, "en", "US", data.name.c_str());
    cmsWriteTag(h, cmsSigProfileDescriptionTag, desc);
    cmsMLUfree(desc);

    std::vector<cmsToneCurve*> curves;
    for (const auto& levels : grid.levels)
        curves.push_back(levelCurve(levels));
    bool ok = std::all_of(curves.begin(), curves.end(), [](cmsToneCurve* c) { return c != nullptr; });
    std::vector<cmsUInt32Number> points;
    for (const auto& levels : grid.levels)
        points.push_back(cmsUInt32Number(levels.size()));
    cmsPipeline* a2b = cmsPipelineAlloc(nullptr, cmsUInt32Number(n), 3);
    // The stage copies the curves, so the originals are freed right after it, on success and
    // failure alike.
    cmsStage* input = ok ? cmsStageAllocToneCurves(nullptr, cmsUInt32Number(n), curves.data()) : nullptr;
    for (cmsToneCurve* c : curves)
        if (c)
            cmsFreeToneCurve(c);
    // Each channel has its own number of grid points, which must equal its number of levels, as
    // forwardSampler counts with those.
    cmsStage* clut = cmsStageAllocCLut16bitGranular(nullptr, points.data(), cmsUInt32Number(n), 3, nullptr);
    ok = a2b && input && clut && cmsStageSampleCLut16bit(clut, forwardSampler, const_cast<Grid*>(&grid), 0);
    // Stages the pipeline took over are freed with it.
    ok = ok && cmsPipelineInsertStage(a2b, cmsAT_END, input);
    if (!ok && input)
        cmsStageFree(std::exchange(input, nullptr));
    ok = ok && cmsPipelineInsertStage(a2b, cmsAT_END, clut);
    if (!ok && clut)
        cmsStageFree(std::exchange(clut, nullptr));
    // Null curves stand for identity. They change no value, but the version 4 table type needs
    // curves on the Lab side of the CLUT.
    ok = ok && cmsPipelineInsertStage(a2b, cmsAT_END, cmsStageAllocToneCurves(nullptr, 3, nullptr));
    ok = writePipelineTag(h, cmsSigAToB0Tag, a2b, ok);

    if (ok) {
        cmsPipeline* b2a = cmsPipelineAlloc(nullptr, 3, cmsUInt32Number(n));
        // 17 points per axis make 4913 searches. Seven or eight inks, where one interpolation goes
        // over 128 or 256 corners, get 11 points and 1331 searches.
        const cmsUInt32Number lab = n <= 6 ? 17 : 11;
        cmsStage* inverse = cmsStageAllocCLut16bit(nullptr, lab, 3, cmsUInt32Number(n), nullptr);
        Inverter state{&grid, std::vector<double>(std::size_t(n), 0.0)};
        // The stages run in the mirrored order of AToB0: Lab curves, CLUT, device curves. Both
        // curve sets are identity, as backwardSampler gives coverages directly.
        ok = b2a && inverse && cmsStageSampleCLut16bit(inverse, backwardSampler, &state, 0)
             && cmsPipelineInsertStage(b2a, cmsAT_END, cmsStageAllocToneCurves(nullptr, 3, nullptr));
        ok = ok && cmsPipelineInsertStage(b2a, cmsAT_END, inverse);
        if (!ok && inverse)
            cmsStageFree(inverse);
        ok =
            ok && cmsPipelineInsertStage(b2a, cmsAT_END, cmsStageAllocToneCurves(nullptr, cmsUInt32Number(n), nullptr));
        ok = writePipelineTag(h, cmsSigBToA0Tag, b2a, ok);
    }
    std::string bytes;
    cmsUInt32Number size = 0;
    if (ok && cmsSaveProfileToMem(h, nullptr, &size) && size > 0) {
        bytes.assign(size, '\0');
        if (!cmsSaveProfileToMem(h, bytes.data(), &size))
            bytes.clear();
    }
    cmsCloseProfile(h);
    return bytes;
}

// Writes the samples as measured, not the grid, in order of sample number. Coverages become
// percent, so 0.75 is written as 75. The field count is the inks plus SAMPLE_ID and three Lab
// values, 8 for four inks, and must match the format line and the rows.
std::string measurementText(const TCMSProcData& data)
{
    std::ostringstream out;
    out.precision(10);
    out << "CGATS.17\nORIGINATOR\t\"measured profile\"\nNUMBER_OF_FIELDS\t" << (data.channels + 4)
        << "\nBEGIN_DATA_FORMAT\nSAMPLE_ID";
    for (int c = 0; c < data.channels; ++c)
        out << "\tCHANNEL_" << (c + 1);
    out << "\tLAB_L\tLAB_A\tLAB_B\nEND_DATA_FORMAT\nNUMBER_OF_SETS\t" << data.samples.size() << "\nBEGIN_DATA\n";
    for (const auto& [nr, sample] : data.samples) {
        out << nr;
        for (double v : sample.first)
            out << '\t' << v * 100.0;
        for (double v : sample.second)
            out << '\t' << v;
        out << '\n';
    }
    out << "END_DATA\n";
    return out.str();
}

} // namespace

// Adds the entry through the other TCMSDB_ProcAdd, then extends its sidecar. Ink names come before
// book names here but after them there, so the call swaps the two. The unnamed parameters are
// ignored.
int TCMSDB_ProcAdd(const TCMSLibraryPtr& library, const char* name, const char* type, double, double, int count, int,
                   const double*, const char* const* inkNames, const char* const* bookNames, int blackGeneration,
                   int second, int third, const TCMS::ProcInfo& info)
{
    if (!type || std::string(type) != "print") {
        error_set("only printer profiles can be added");
        return 1;
    }
    for (const std::string& text : info.text)
        if (!safeText(text)) {
            error_set("a profile description text holds a line break");
            return 1;
        }
    if (TCMSDB_ProcAdd(library, name, count, bookNames, inkNames, nullptr) != 0)
        return 1;
    const std::string base = entryBase(library, name).string();
    // Read back and added to, not made anew, so the inks and complete=0 that the other function
    // wrote stay in it.
    Sidecar sidecar = readSidecar(base + ".ini");
    putInfo(sidecar, info);
    // Kept with the entry as given.
    sidecar["flags"] = std::to_string(blackGeneration) + ' ' + std::to_string(second) + ' ' + std::to_string(third);
    if (!writeFileAtomically(base + ".ini", sidecarText(sidecar))) {
        error_set((std::string("could not write profile ") + name).c_str());
        return 1;
    }
    return 0;
}

std::unique_ptr<TCMS::ProcSeriesList>
TCMS_ProcFileDataSeriesStructureToList(int seriesCount, int inkCount, const std::vector<std::string>& keys,
                                       const std::vector<int>& channels, const std::vector<int>& levels,
                                       const std::vector<double>& first, const std::vector<double>& last)
{
    const auto n = std::size_t(std::max(seriesCount, 0));
    // One series per ink is expected, and the five lists run in parallel. A negative count is
    // refused here; above it became 0 so that it would not turn into a huge size.
    if (seriesCount <= 0 || seriesCount != inkCount || keys.size() != n || channels.size() != n || levels.size() != n
        || first.size() != n || last.size() != n) {
        error_set("the chart's series do not describe the profile's inks");
        return nullptr;
    }
    auto list = std::make_unique<TCMS::ProcSeriesList>();
    list->keys = keys;
    list->channels = channels;
    list->levels = levels;
    list->first = first;
    list->last = last;
    return list;
}

// Starts the measurements for an entry that is stored but still incomplete. Nothing is written to
// disk. The caller owns the result and releases it with TCMS_ProcKill; null means refused.
TCMSProcData* TCMS_ProcDataNew(const TCMSLibraryPtr& library, const char* name, int colorModel, int seriesCount,
                               const TCMS::ProcSeriesList& series, int waveLengthCount, const int* waveLengths,
                               const TCMS::ProcInfo& info, int, int)
{
    if (!validLibrary(library) || !name)
        return nullptr;
    const auto folder = profilesFolder(library->cmsFolder);
    const std::string stored = findProfile(folder, name);
    if (stored.empty()) {
        error_set((std::string("profile not found: ") + name).c_str());
        return nullptr;
    }
    const Sidecar sidecar = readSidecar(folder / (encodeName(stored) + ".ini"));
    if (truthy(sidecar, "complete", true)) {
        error_set((std::string("profile is complete already: ") + name).c_str());
        return nullptr;
    }
    const int channels = inkCountOf(sidecar);
    if (channels < 1 || channels > kMaxChannels) {
        error_set("measured profiles take between 1 and 8 inks");
        return nullptr;
    }
    if (seriesCount != channels || int(series.channels.size()) != channels) {
        error_set("the chart's series do not match the profile's inks");
        return nullptr;
    }
    if (waveLengthCount < 0 || (waveLengthCount > 0 && !waveLengths)) {
        error_set("no wavelengths");
        return nullptr;
    }
    for (const std::string& text : info.text)
        if (!safeText(text)) {
            error_set("a profile description text holds a line break");
            return nullptr;
        }
    auto* data = new TCMSProcData;
    data->library = library;
    data->name = stored;
    data->channels = channels;
    data->colorModel = colorModel;
    data->waveLengths.assign(waveLengths, waveLengths + waveLengthCount);
    data->info = info;
    return data;
}

// device holds one value per channel. Nothing is stored until the device values and the Lab have
// both passed, so a refused sample leaves earlier ones as they were.
int TCMS_ProcMeasSetSamp(TCMSProcData* data, int sampleNr, const double* device, const double* lab)
{
    if (!data || sampleNr < 0 || !device || !lab) {
        error_set("no sample");
        return 1;
    }
    std::vector<double> coverage;
    for (int c = 0; c < data->channels; ++c) {
        // NaN would pass both comparisons, hence the separate test. A slight overshoot such as
        // 1.00005 is accepted and clamped below.
        if (!std::isfinite(device[c]) || device[c] < -kSameLevel || device[c] > 1.0 + kSameLevel) {
            error_set(("device value out of range in sample " + std::to_string(sampleNr)).c_str());
            return 1;
        }
        // Device values have 1 for no ink, so 0.25 becomes coverage 0.75. From here on more means
        // more ink.
        coverage.push_back(std::clamp(1.0 - device[c], 0.0, 1.0));
    }
    if (!std::isfinite(lab[0]) || !std::isfinite(lab[1]) || !std::isfinite(lab[2]) || lab[0] < 0.0 || lab[0] > 110.0
        || std::fabs(lab[1]) > 200.0 || std::fabs(lab[2]) > 200.0) {
        error_set(("Lab out of range in sample " + std::to_string(sampleNr)).c_str());
        return 1;
    }
    // A sample number that comes again replaces the earlier measurement. Equal device values under
    // different numbers are both kept, and makeGrid averages them where they meet a node.
    data->samples[sampleNr] = {coverage, {lab[0], lab[1], lab[2]}};
    return 0;
}

int TCMS_ProcMeasSave(TCMSProcData* data, const char* name, int flags)
{
    if (!data || !name || flags != 1) {
        error_set("nothing to save");
        return 1;
    }
    if (data->samples.size() < 2) {
        error_set("a measured profile needs at least two samples");
        return 1;
    }
    const auto folder = profilesFolder(data->library->cmsFolder);
    // The name is looked up again and may differ from the one the data was made for, so the ink
    // count is compared with this entry's sidecar below.
    const std::string stored = findProfile(folder, name);
    if (stored.empty()) {
        error_set((std::string("profile not found: ") + name).c_str());
        return 1;
    }
    const std::string base = (folder / encodeName(stored)).string();
    Sidecar sidecar = readSidecar(base + ".ini");
    if (inkCountOf(sidecar) != data->channels) {
        error_set("the profile's inks do not match the measurements");
        return 1;
    }
    Grid grid;
    makeGrid(*data, grid);
    const std::string bytes = profileBytes(*data, grid);
    if (bytes.empty()) {
        error_set("Little CMS could not make the profile");
        return 1;
    }
    // Keys not set from here on, such as the inks, keep the values read from the sidecar.
    putInfo(sidecar, data->info);
    sidecar["format"] = "icc";
    sidecar["complete"] = "1";
    sidecar["colormodel"] = std::to_string(data->colorModel);
    std::string waves;
    // Wavelengths 400, 410 and 420 become "400 410 420". With none given, the sidecar's key is
    // left as it was.
    for (int w : data->waveLengths)
        waves += (waves.empty() ? "" : " ") + std::to_string(w);
    if (!waves.empty())
        sidecar["wavelengths"] = waves;
    // The measurements and the table first: the entry reads as complete
    // only once its sidecar says so.
    if (!writeFileAtomically(base + ".meas.txt", measurementText(*data))
        || !writeFileAtomically(profileIccFile(folder, stored).string(), bytes)
        || !writeFileAtomically(base + ".ini", sidecarText(sidecar))) {
        error_set((std::string("could not write profile ") + name).c_str());
        return 1;
    }
    return 0;
}

void TCMS_ProcKill(TCMSProcData* data) { delete data; }
