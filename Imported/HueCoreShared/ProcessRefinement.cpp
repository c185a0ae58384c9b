// Process refinement: observations (printed device values, measured Lab and
// what the profile's inverse says was printed), drift curves per channel
// made monotone by pooling, a coarse 3-point-per-channel residual grid over
// all channels, the correction that inverts both, and the refinement file.
#include "Imported/HueCoreShared/ProcessRefinement.h"
#include "Imported/HueCoreShared/ProcessRefinementHistory.h"
#include "Imported/HueKernelShared/CNumbers.h"
#include "Imported/WideFileShared/RegularFile.h"

#include "Imported/CommonBitsShared/CommonBits.h"
#include "Imported/HueCoreShared/CgatsCharts.h"
#include "Imported/HueCoreShared/InkSets.h"
#include "Imported/HueCoreShared/Library.h"
#include "Imported/HueCoreShared/Private/DeviceToLab.h"
#include "Imported/HueCoreShared/ProcessProfiles.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <fstream>
#include <memory>
#include <mutex>
#include <sstream>
#include <string>
#include <sys/stat.h>
#include <locale.h>

namespace {

// Ink counts are held to 1..15 by parse and TCMS_ProcRefinementNew, because drift, correct,
// forward and the converter keep per-channel values in stack arrays of this size.
constexpr int kMaxInks = 15;
// At six inks the grid has 3^6 = 729 nodes of six residuals each. With more inks fit leaves the
// grid empty and the correction rests on the channel curves alone.
constexpr int kGridInks = 6; // the residual grid has 3^inks nodes
constexpr size_t kMaxObservations = 200000;
constexpr off_t kMaxFileBytes = 64 << 20;
// Coverage up to half a percent counts as no ink. The same figure is the tolerance when device
// values are compared to find a patch again.
constexpr double kInked = 0.005;
// A patch measured this close to the profile's aim needs no refining; one
// that comes no closer than this from one cycle to the next is held.
constexpr double kOnTargetDeltaE = 1.0;
constexpr double kNoProgressDeltaE = 0.1;

// Coverage is 1 minus the device value, so a device value of 1 means no ink. printed is what was
// sent to the printer after correction, while expected is the Lab aim of the coverages that were
// wanted before it. cycle is the iteration count at the time of measuring.
struct Observation
{
    int single = -1;                   // the one inked channel, -1 several, -2 none
    std::vector<double> printed, seen; // coverages 0..1
    std::array<double, 3> measured{}, expected{};
    int cycle = 0;
};

// p and q have the same length, and an empty curve means the channel prints as asked. fit keeps
// both strictly increasing, which is what lets drift and undrift divide by the width of a segment.
struct Curve
{
    std::vector<double> p, q; // printed -> seen, both increasing
};

// Guards the log folder as well as the writing, so lines from several threads do not mix and the
// folder cannot change halfway through a line.
std::mutex gLogLock;
std::string& logFolder()
{
    static std::string s;
    return s;
}

double dist(const std::array<double, 3>& a, const std::array<double, 3>& b)
{
    return std::sqrt((a[0] - b[0]) * (a[0] - b[0]) + (a[1] - b[1]) * (a[1] - b[1]) + (a[2] - b[2]) * (a[2] - b[2]));
}

// Example: {0.4, 0.003, 0} gives 0, since 0.003 is below the ink threshold; {0.4, 0.1, 0} gives
// -1; all zeros give -2.
int inkedChannel(const std::vector<double>& coverage)
{
    int found = -2;
    for (size_t k = 0; k < coverage.size(); ++k) {
        if (coverage[k] > kInked) {
            if (found != -2)
                return -1;
            found = int(k);
        }
    }
    return found;
}

} // namespace

// State of one refinement. The observations are the source: fit derives curves and grid from them,
// and correct uses those two to turn wanted coverages into printed ones. The usual cycle is to
// learn each measured patch, which needs the correction the chart was printed with, and then to
// iterate, which refits and opens the next cycle.
struct TProcRefinement
{
    int inks = 0;
    std::string text, name, process, kind;
    int inkSet = -1;
    std::vector<Observation> observations;
    // Holds one entry per ink before drift or undrift is called, because both index it without a
    // check. TCMS_ProcRefinementNew fills it with empty curves and fit rebuilds it.
    std::vector<Curve> curves;
    std::vector<double> grid; // nodes x inks residuals
    int iterations = 0;
    bool finalised = false;
    // Shared between a refinement and its copies; the last owner releases the chart.
    std::shared_ptr<TCGATS> base;
    std::vector<TCMSRefinementGridPoints> gridSets;
    // A convCount of -1 means no conversion is open, and TCMS_ProcRefinementConvert then refuses
    // to run. Zero is a valid count that converts nothing.
    int convMin = 0, convMax = 255, convCount = -1;
    // Made on the first successful openProcess and kept from then on. Changing process needs a
    // reset here, otherwise openProcess returns at once with the evaluator it already has.
    std::shared_ptr<huecore::DeviceToLab> eval;
    // One per patch learnt, with the cycle of its latest step.
    std::vector<TCMS::TProcRefinementPairHistory> history;
    // Runs parallel to history, so an entry added to one must be added to the other.
    std::vector<int> historyCycles;

    bool openProcess()
    {
        if (eval)
            return true;
        TProc* proc = TCMS_ProcDBNew(process.c_str());
        if (!proc)
            return false;
        auto e = std::make_shared<huecore::DeviceToLab>(proc);
        TCMS_ProcKill(proc);
        // The channel count must match, because the evaluator is handed arrays of exactly inks
        // values.
        if (!e->ok() || e->channels() != inks)
            return false;
        eval = e;
        return true;
    }

    // Piecewise linear from printed to seen coverage. Below the first point the line runs through
    // zero, and above the last it goes on with that point's q/p ratio, capped at 1. With points
    // (0.5, 0.6) and (1.0, 0.9), p = 0.25 gives 0.25 * 0.6 / 0.5 = 0.3 and p = 0.75 gives 0.6 +
    // 0.25 * 0.3 / 0.5 = 0.75.
    double drift(int c, double p) const
    {
        const Curve& k = curves[size_t(c)];
        if (k.p.empty())
            return p;
        if (p <= k.p.front())
            return k.p.front() > 0 ? p * k.q.front() / k.p.front() : k.q.front();
        for (size_t i = 1; i < k.p.size(); ++i)
            if (p <= k.p[i])
                return k.q[i - 1] + (p - k.p[i - 1]) * (k.q[i] - k.q[i - 1]) / (k.p[i] - k.p[i - 1]);
        double slope = k.p.back() > 0 ? k.q.back() / k.p.back() : 1.0;
        return std::min(1.0, k.q.back() + (p - k.p.back()) * slope);
    }

    // Inverse of drift over the same points: with (0.5, 0.6) and (1.0, 0.9), seen 0.3 goes back to
    // printed 0.25. When the first seen value is 0 the ratio cannot be formed and the first
    // printed value is returned instead.
    double undrift(int c, double d) const
    {
        const Curve& k = curves[size_t(c)];
        if (k.p.empty())
            return d;
        if (d <= k.q.front())
            return k.q.front() > 0 ? d * k.p.front() / k.q.front() : k.p.front();
        for (size_t i = 1; i < k.q.size(); ++i)
            if (d <= k.q[i])
                return k.p[i - 1] + (d - k.q[i - 1]) * (k.p[i] - k.p[i - 1]) / (k.q[i] - k.q[i - 1]);
        // Past the last point the result can exceed full coverage and is clamped: a last point
        // (0.8, 0.6) has slope 0.75, so d = 0.9 gives 0.8 + 0.3 / 0.75 = 1.2, hence 1. The floor
        // on the slope avoids a division by zero when the last seen value is 0.
        double slope = k.p.back() > 0 ? k.q.back() / k.p.back() : 1.0;
        return std::clamp(k.p.back() + (d - k.q.back()) / std::max(slope, 1e-3), 0.0, 1.0);
    }

    // Multilinear interpolation of the residual grid at drift-space point u.
    void residual(const double* u, double* out) const
    {
        std::fill(out, out + inks, 0.0);
        // This return also protects forEachNode, whose arrays hold kGridInks values: with more
        // inks than that the grid is empty and the walk is not reached.
        if (grid.empty())
            return;
        forEachNode(u, [&](size_t node, double w) {
            for (int k = 0; k < inks; ++k)
                out[k] += w * grid[node * size_t(inks) + size_t(k)];
        });
    }

    // Calls f with each corner of the grid cell around u and its interpolation weight; the weights
    // add up to 1. residual reads the grid through it and fit fills the grid through it, so both
    // agree on node order and weights. Callers must make sure that inks does not exceed kGridInks.
    template <class F>
    void forEachNode(const double* u, F&& f) const
    {
        int lower[kGridInks];
        double frac[kGridInks];
        for (int k = 0; k < inks; ++k) {
            // The nodes lie at 0, 0.5 and 1, so doubling u gives the cell. The minimum puts u = 1
            // in the upper cell with fraction 1 instead of in a third cell that does not exist.
            double x = std::clamp(u[k], 0.0, 1.0) * 2.0;
            lower[k] = std::min(1, int(x));
            frac[k] = x - lower[k];
        }
        for (int corner = 0; corner < (1 << inks); ++corner) {
            double w = 1.0;
            size_t node = 0;
            // The node number is written in base 3 with channel 0 as the lowest digit. For two
            // inks at u = (0.25, 1.0) the cells are (0, 1) and the fractions (0.5, 1.0), so nodes
            // 6 and 7 get weight 0.5 each and the two other corners drop out with weight 0.
            for (int k = inks - 1; k >= 0; --k) {
                int bit = (corner >> k) & 1;
                w *= bit ? frac[k] : 1.0 - frac[k];
                node = node * 3 + size_t(lower[k] + bit);
            }
            if (w > 0)
                f(node, w);
        }
    }

    // What the printer prints for coverages p, in the profile's terms.
    void forward(const double* p, double* seen) const
    {
        double u[kMaxInks], r[kMaxInks];
        for (int k = 0; k < inks; ++k)
            u[k] = drift(k, p[k]);
        // The residual is looked up at the drifted point, not at p, because fit files the
        // residuals under drifted coverages.
        residual(u, r);
        for (int k = 0; k < inks; ++k)
            seen[k] = std::clamp(u[k] + r[k], 0.0, 1.0);
    }

    // The coverages to print so that the printer gives d.
    void correct(const double* d, double* p) const
    {
        double u[kMaxInks], r[kMaxInks];
        std::copy(d, d + inks, u);
        // Solves u + residual(u) = d by repeated substitution, as the residual depends on the u
        // being sought. With a residual of 0.05 everywhere and d = 0.5 the first step gives 0.45
        // and later steps keep it. Without a grid u stays equal to d.
        for (int step = 0; step < 8 && !grid.empty(); ++step) {
            residual(u, r);
            for (int k = 0; k < inks; ++k)
                u[k] = std::clamp(d[k] - r[k], 0.0, 1.0);
        }
        // A channel that wants no ink gets none. Otherwise a negative residual, or a curve whose
        // first seen value is 0, would put ink where the patch has none.
        for (int k = 0; k < inks; ++k)
            p[k] = d[k] <= 0.0 ? 0.0 : undrift(k, u[k]);
    }

    // device holds the wanted device values of the patch, not the corrected ones that were
    // printed. Returns -1 on missing input, an unopenable process or a full list, and then nothing
    // is recorded.
    int learn(const double* device, const double* lab, bool final)
    {
        if (!device || !lab || !openProcess() || observations.size() >= kMaxObservations)
            return -1;
        Observation o;
        std::vector<double> d(static_cast<size_t>(inks));
        for (int k = 0; k < inks; ++k)
            d[size_t(k)] = std::clamp(1.0 - device[k], 0.0, 1.0);
        o.printed.resize(size_t(inks));
        // The printed coverages are worked out again here instead of being passed in. They are
        // right only while curves and grid are those the chart was printed with, so all patches of
        // a chart must be learnt before the next iteration refits.
        correct(d.data(), o.printed.data());
        eval->lab(d.data(), o.expected.data());
        // Has to come before record, which takes the observation over by move.
        keepHistory(device, o, lab);
        return record(std::move(o), lab, final);
    }

    // The patch's entry is the first of the same device values not yet
    // measured in this cycle, so that a chart that repeats a patch keeps
    // one entry per repetition.
    void keepHistory(const double* device, const Observation& o, const double* lab)
    {
        const auto n = size_t(inks);
        std::size_t at = history.size();
        for (std::size_t i = 0; i < history.size() && at == history.size(); ++i) {
            // An entry that already has a step in this cycle is passed over. If a chart holds a
            // patch twice, its first measurement makes entry 0 and the second entry 1; in the next
            // cycle they go to entries 0 and 1 again, in the order measured.
            bool same = historyCycles[i] != iterations;
            for (std::size_t k = 0; k < n && same; ++k)
                same = std::fabs(history[i].channels[k] - device[k]) <= kInked;
            if (same)
                at = i;
        }
        if (at == history.size()) {
            TCMS::TProcRefinementPairHistory entry;
            entry.channels.assign(device, device + n);
            entry.revertedChannels = entry.channels;
            entry.target.assign(o.expected.begin(), o.expected.end());
            history.push_back(std::move(entry));
            historyCycles.push_back(-1);
        }
        TCMS::TProcRefinementPairHistory& entry = history[at];
        historyCycles[at] = iterations;
        TCMS::TProcRefinementPairHistory::Step step;
        // Steps keep device values like the rest of the history, so the coverage is turned back.
        for (double printedCoverage : o.printed)
            step.channels.push_back(1.0 - printedCoverage);
        step.lab.assign(lab, lab + 3);
        const std::array<double, 3> measured{lab[0], lab[1], lab[2]};
        const double now = dist(o.expected, measured);
        // Negative means there is no earlier step. A first measurement off target therefore gets
        // state 1, never 2.
        double before = -1.0;
        if (!entry.steps.empty()) {
            const auto& last = entry.steps.back().lab;
            before = dist(o.expected, {last[0], last[1], last[2]});
        }
        // State 0 is on target, 2 is held for lack of progress and 1 is still being refined. After
        // a difference of 3.00, a new one of 2.95 gives 2 because it is above 2.90, while 2.85
        // gives 1. Anything up to 1.0 gives 0 whatever came before.
        if (now <= kOnTargetDeltaE)
            entry.state = 0;
        else if (before >= 0.0 && now > before - kNoProgressDeltaE)
            entry.state = 2;
        else
            entry.state = 1;
        // The step keeps the verdict of its own cycle, while entry.state is overwritten by each
        // later measurement.
        step.action = entry.state == 0 ? 0 : entry.state == 2 ? 2 : 1;
        entry.steps.push_back(std::move(step));
    }

    // Works out what the profile says was printed and appends the observation. Grid probes come
    // here directly, since their printed coverages are already known and must not be corrected
    // again.
    int record(Observation o, const double* lab, bool final)
    {
        o.measured = {lab[0], lab[1], lab[2]};
        o.single = inkedChannel(o.printed);
        o.seen.assign(size_t(inks), 0.0);
        // One ink is inverted along its own channel, so the other channels stay at 0 and the point
        // can feed that channel's curve. Several inks need the full inversion, started from what
        // the present curves and grid predict. A patch without ink keeps zeros.
        if (o.single >= 0) {
            eval->invertAlong(o.single, lab, o.seen[size_t(o.single)]);
        } else if (o.single == -1) {
            std::vector<double> start(static_cast<size_t>(inks));
            forward(o.printed.data(), start.data());
            eval->invert(lab, start.data(), o.seen.data());
        }
        o.cycle = iterations;
        observations.push_back(std::move(o));
        // A measurement that is not final clears the flag, but a final one does not set it;
        // TCMS_ProcRefinementIterate does that.
        finalised = finalised && final;
        return 0;
    }

    // Rebuilds curves and grid from the observations of all cycles, so the result does not depend
    // on earlier fits. The curves come first because the grid holds what is left over after them.
    void fit()
    {
        // A channel without patches of its own ink alone keeps an empty curve and passes coverages
        // unchanged.
        curves.assign(size_t(inks), Curve{});
        for (int c = 0; c < inks; ++c) {
            std::vector<std::pair<double, double>> pts;
            for (const auto& o : observations)
                if (o.single == c)
                    pts.emplace_back(o.printed[size_t(c)], o.seen[size_t(c)]);
            if (pts.empty())
                continue;
            std::sort(pts.begin(), pts.end());
            // Pool adjacent violators into blocks of mean printed and seen
            // values, so the drift curve rises and can be inverted.
            struct Block
            {
                double p, q, w;
            };
            std::vector<Block> blocks;
            for (auto& [p, q] : pts) {
                blocks.push_back({p, q, 1.0});
                // Points (0.2, 0.25), (0.4, 0.5), (0.6, 0.46) end as (0.2, 0.25) and (0.5, 0.48):
                // the last two are out of order and merge with weight 2. Equal seen values merge
                // too, so q rises strictly and undrift does not divide by zero. The loop repeats
                // because a merged block can fall below the one before it.
                while (blocks.size() > 1 && blocks[blocks.size() - 2].q >= blocks.back().q) {
                    Block b = blocks.back();
                    blocks.pop_back();
                    Block& a = blocks.back();
                    a.p = (a.p * a.w + b.p * b.w) / (a.w + b.w);
                    a.q = (a.q * a.w + b.q * b.w) / (a.w + b.w);
                    a.w += b.w;
                }
            }
            Curve& k = curves[size_t(c)];
            for (auto& b : blocks) {
                // Two blocks can share a printed value when their seen values rise. A second point
                // there would make a segment of no width, by which drift would divide.
                if (!k.p.empty() && b.p <= k.p.back() + 1e-9)
                    continue;
                k.p.push_back(b.p);
                k.q.push_back(b.q);
            }
        }
        // Cleared before any of the returns below, so that residuals measured against the previous
        // curves are not left in use.
        grid.clear();
        // What a patch of several inks printed is judged against the
        // channels' curves just fitted: found near what they predict, it
        // differs from them only by what they do not explain. Judged once
        // against the curves of its own cycle it would also carry the part
        // of the tone error that those curves have since learnt, split
        // over the inks in another way, and the grid would correct it twice.
        if (openProcess())
            for (auto& o : observations) {
                if (o.single != -1)
                    continue;
                std::vector<double> start(static_cast<size_t>(inks));
                for (int k = 0; k < inks; ++k)
                    start[size_t(k)] = drift(k, o.printed[size_t(k)]);
                o.seen.assign(size_t(inks), 0.0);
                eval->invert(o.measured.data(), start.data(), o.seen.data());
            }
        // Has to stay ahead of the forEachNode call below, whose arrays have room for kGridInks
        // channels.
        if (inks > kGridInks)
            return;
        size_t nodes = 1;
        for (int k = 0; k < inks; ++k)
            nodes *= 3;
        std::vector<double> sum(nodes * size_t(inks), 0.0), weight(nodes, 0.0);
        bool any = false;
        for (const auto& o : observations) {
            if (o.single != -1)
                continue;
            double u[kMaxInks];
            for (int k = 0; k < inks; ++k)
                u[k] = drift(k, o.printed[size_t(k)]);
            // Each patch spreads its residual, seen minus drifted coverage, over the corners of
            // its cell in proportion to their weights. Dividing by the summed weight later gives
            // each node a weighted mean.
            forEachNode(u, [&](size_t node, double w) {
                weight[node] += w;
                for (int k = 0; k < inks; ++k)
                    sum[node * size_t(inks) + size_t(k)] += w * (o.seen[size_t(k)] - u[k]);
            });
            any = true;
        }
        // With no patch of several inks the grid stays empty, and correct then skips its iteration
        // altogether.
        if (!any)
            return;
        grid.assign(nodes * size_t(inks), 0.0);
        for (size_t node = 0; node < nodes; ++node) {
            if (weight[node] <= 0)
                continue;
            // Nodes that few patches reach move less.
            double trust = weight[node] / (weight[node] + 1.0);
            for (int k = 0; k < inks; ++k)
                grid[node * size_t(inks) + size_t(k)] = trust * sum[node * size_t(inks) + size_t(k)] / weight[node];
        }
    }

    // The cycle is taken from the newest observation and not from iterations, so the figure still
    // describes the last measured chart after the iteration count has moved on. Without
    // observations both mean and count are 0.
    double lastCycleMeanDeltaE(int& count) const
    {
        double s = 0;
        count = 0;
        int last = observations.empty() ? 0 : observations.back().cycle;
        for (const auto& o : observations)
            if (o.cycle == last)
                s += dist(o.expected, o.measured), ++count;
        return count ? s / count : 0.0;
    }
};

namespace {

void logLine(const TProcRefinement& r, const std::string& line)
{
    std::lock_guard<std::mutex> g(gLogLock);
    // Logging is off while no folder is set.
    if (logFolder().empty())
        return;
    std::ofstream out(logFolder() + "/refinement.log", std::ios::app);
    out << r.name << ": " << line << "\n";
}

// The refinement file holds one key per line. A name with a line break would be saved as two
// lines, and parse would refuse the second for want of an equals sign. Null becomes an empty
// string.
std::string oneLine(const char* s)
{
    std::string t = s ? s : "";
    for (auto& c : t)
        if (c == '\n' || c == '\r')
            c = ' ';
    return t;
}

// False with the file and the system's reason in why.
bool readFile(const char* path, std::string& text, std::string& why)
{
    if (!path) {
        why = "no file";
        return false;
    }
    std::string reason;
    const WideFile::RegularFileRead read = WideFile::ReadRegularFile(path, kMaxFileBytes, text, reason);
    if (read == WideFile::RegularFileRead::Ok)
        return true;
    why = WideFile::RegularFileProblem(path, read, reason);
    return false;
}

// Reads the format written by TCMS_ProcRefinementSave. Unknown keys are ignored, and a key that
// occurs twice takes its last value. On failure r may be partly filled, so the caller has to
// discard it.
bool parse(const std::string& text, TProcRefinement& r, std::string& why)
{
    std::istringstream in(text);
    std::string line;
    int lineNo = 0;
    int numbering = 0;
    if (!std::getline(in, line) || line != "HUECORE-REFINEMENT 1") {
        why = "line 1: not a refinement file";
        return false;
    }
    ++lineNo;
    while (std::getline(in, line)) {
        ++lineNo;
        if (line.empty())
            continue;
        // Returns false itself, so that a caller can report and leave in one statement.
        auto bad = [&] {
            why = "line " + std::to_string(lineNo) + ": '" + line.substr(0, 60) + "'";
            return false;
        };
        if (line.rfind("obs ", 0) == 0) {
            // The length of an observation line depends on the ink count, so the inks key must
            // come before the first one.
            if (r.inks <= 0 || r.observations.size() >= kMaxObservations)
                return bad();
            std::istringstream f(line.substr(4));
            Observation o;
            o.printed.resize(size_t(r.inks));
            o.seen.resize(size_t(r.inks));
            // With four inks a line holds 1 + 4 + 4 + 3 + 3 = 15 numbers: cycle, printed, seen,
            // measured, expected. A failed read leaves the stream failed, so the single check
            // after the loops covers them all.
            f >> o.cycle;
            for (auto& v : o.printed)
                f >> v;
            for (auto& v : o.seen)
                f >> v;
            for (auto& v : o.measured)
                f >> v;
            for (auto& v : o.expected)
                f >> v;
            if (f.fail())
                return bad();
            // Not stored in the file but derived again from the printed coverages.
            o.single = inkedChannel(o.printed);
            r.observations.push_back(std::move(o));
            continue;
        }
        auto eq = line.find('=');
        if (eq == std::string::npos)
            return bad();
        std::string key = line.substr(0, eq), value = line.substr(eq + 1);
        if (key == "name")
            r.name = value;
        else if (key == "text")
            r.text = value;
        else if (key == "process")
            r.process = value;
        else if (key == "kind")
            r.kind = value;
        else if (key == "inks")
            r.inks = std::atoi(value.c_str());
        else if (key == "inkset")
            r.inkSet = std::atoi(value.c_str());
        else if (key == "inksetnumbering")
            numbering = std::atoi(value.c_str());
        else if (key == "iterations")
            r.iterations = std::atoi(value.c_str());
        else if (key == "finalised")
            r.finalised = value == "1";
        // Checked after each key, so an ink count out of range is refused before an observation
        // line sizes its vectors by it.
        if (r.inks < 0 || r.inks > kMaxInks)
            return bad();
    }
    if (r.inks <= 0 || r.process.empty()) {
        why = "the file names no process";
        return false;
    }
    // Converted after the loop because the numbering key may follow the ink set key. A file
    // without that key passes numbering 0.
    r.inkSet = TIDB_InkSetOfStoredNumber(r.inkSet, numbering);
    return true;
}

// Gives the caller ownership, or null with the error set. The file holds neither curves nor grid,
// so fit derives them here. The file also carries no history, which therefore starts empty. A
// process that cannot be opened is not an error at this point; callers test it themselves.
TProcRefinement* load(const char* file)
{
    std::string text, why;
    if (!readFile(file, text, why)) {
        error_set(("TCMS_ProcRefinementDBNew: " + why).c_str());
        return nullptr;
    }
    auto r = std::make_unique<TProcRefinement>();
    if (!parse(text, *r, why)) {
        error_set((std::string("TCMS_ProcRefinementDBNew: '") + file + "' " + why).c_str());
        return nullptr;
    }
    r->fit();
    return r.release();
}

} // namespace

// Starts an empty refinement, or takes over the observations of a refinement file. In both cases
// text, name, process, kind and ink set come from the arguments and replace what the file said.
TProcRefinement* TCMS_ProcRefinementNew(int inks, const char* text, const char* name, const char*,
                                        const char* processProfile, const char*, int, const char* kind, int inkSet,
                                        const char* refinementFile)
{
    if (inks <= 0 || inks > kMaxInks || !processProfile || !*processProfile) {
        error_set("TCMS_ProcRefinementNew: bad ink count or no process");
        return nullptr;
    }
    std::unique_ptr<TProcRefinement> r;
    if (refinementFile && *refinementFile) {
        r.reset(load(refinementFile));
        if (!r)
            return nullptr;
        // Curves and observations are sized by the file's ink count, so they cannot serve a
        // refinement with another one.
        if (r->inks != inks) {
            error_set("TCMS_ProcRefinementNew: the refinement file is for another ink count");
            return nullptr;
        }
    } else {
        r = std::make_unique<TProcRefinement>();
        r->inks = inks;
        r->curves.assign(size_t(inks), Curve{});
    }
    r->text = oneLine(text);
    r->name = oneLine(name);
    r->process = oneLine(processProfile);
    r->kind = oneLine(kind);
    r->inkSet = inkSet;
    if (!r->openProcess()) {
        error_set("TCMS_ProcRefinementNew: the process cannot be opened");
        return nullptr;
    }
    return r.release();
}

std::string TCMS_ProcRefinementFile(const TCMSLibraryPtr& library, const char* name)
{
    // An empty result stands for no library, no name or a name that encodes to nothing, and
    // callers test for it. library is read again below only when the encoded name is not empty,
    // hence not null.
    const std::string file = library && name ? huecore::encodeName(name) : std::string();
    return file.empty() ? file : library->cmsFolder + "/refinements/" + file + ".ini";
}

TProcRefinement* TCMS_ProcRefinementDBNew(const TCMSLibraryPtr& library, const char* name)
{
    const std::string file = TCMS_ProcRefinementFile(library, name);
    if (file.empty()) {
        error_set("TCMS_ProcRefinementDBNew: not a refinement name");
        return nullptr;
    }
    std::unique_ptr<TProcRefinement> r(load(file.c_str()));
    if (!r)
        return nullptr;
    // The refinement's process is a profile of these colour settings.
    std::string why;
    if (!r->openProcess()) {
        // Cleared first so that the reason read afterwards belongs to this attempt. The profile
        // opened through the library is released at once; the second openProcess then tries again,
        // and the reason is reported only if that fails too.
        error_clear();
        TCMS_ProcKill(TCMS_ProcDBNew(library, r->process.c_str()));
        if (const char* reason = error_get(); reason && *reason)
            why = std::string(": ") + reason;
    }
    if (!r->openProcess()) {
        error_set(
            ("TCMS_ProcRefinementDBNew: the refinement's process " + r->process + " cannot be opened" + why).c_str());
        return nullptr;
    }
    return r.release();
}

TProcRefinement* TCMS_ProcRefinementDBNew(const char* file)
{
    std::unique_ptr<TProcRefinement> r(load(file));
    if (r && !r->openProcess()) {
        error_set("TCMS_ProcRefinementDBNew: the refinement's process cannot be opened");
        return nullptr;
    }
    return r.release();
}

// The copy gets its own observations, curves, grid and history, but shares the base chart and, for
// the same process, the evaluator.
TProcRefinement* TCMS_ProcRefinementCopy(const TProcRefinement* refinement, const char* processName, const char*, int,
                                         void*)
{
    if (!refinement)
        return nullptr;
    auto copy = std::make_unique<TProcRefinement>(*refinement);
    if (processName && *processName && copy->process != processName) {
        copy->process = processName;
        // Without the reset openProcess would return the evaluator of the old process. Curves and
        // grid are carried over as fitted; the next fit inverts the patches of several inks
        // through the new process.
        copy->eval.reset();
        if (!copy->openProcess())
            return nullptr;
    }
    return copy.release();
}

void TCMS_ProcRefinementKill(TProcRefinement* refinement) { delete refinement; }

int TCMS_ProcRefinementGenerate(TProcRefinement* refinement, const double* device, const double* lab)
{
    return refinement ? refinement->learn(device, lab, false) : -1;
}

// Differs from TCMS_ProcRefinementGenerate only in leaving a finalised refinement marked as such.
int TCMS_ProcRefinementFinalize(TProcRefinement* refinement, const double* device, const double* lab)
{
    return refinement ? refinement->learn(device, lab, true) : -1;
}

// Takes the measured Labs of the probes that TCMS_ProcRefinementGetGridPoints proposed for one
// patch, in the order of the set. device is the patch itself, not a probe. Returns -1 when no set
// belongs to it.
int TCMS_ProcRefinementProcessGridPoint(TProcRefinement* refinement, const double* device,
                                        const std::vector<std::array<double, 3>>& labs, bool finalise)
{
    if (!refinement || !device || !refinement->base || !refinement->openProcess())
        return -1;
    std::vector<double> values;
    TCMS_CGATSGetSampleList(refinement->base.get(), values);
    const auto n = size_t(refinement->inks);
    for (const auto& set : refinement->gridSets) {
        // The index counts patches of the base chart for which the sets were made.
        const double* ref = &values[size_t(set.referenceIndex) * n];
        bool same = true;
        for (size_t k = 0; k < n; ++k)
            same = same && std::fabs(ref[k] - device[k]) <= kInked;
        if (!same)
            continue;
        // Surplus Labs are ignored, and fewer than the set has are accepted.
        for (size_t i = 0; i < labs.size() && int(i) < set.patches; ++i) {
            Observation o;
            o.printed.resize(n);
            // Probes are printed with exactly the values in the set, so these are the printed
            // coverages and correct is not applied.
            for (size_t k = 0; k < n; ++k)
                o.printed[k] = 1.0 - set.device[i * n + k];
            std::vector<double> d(n);
            for (size_t k = 0; k < n; ++k)
                d[k] = 1.0 - device[k];
            // The aim is that of the reference patch, not of the probe's shifted coverages.
            refinement->eval->lab(d.data(), o.expected.data());
            if (refinement->record(std::move(o), labs[i].data(), finalise) != 0)
                return -1;
        }
        return 0;
    }
    return -1;
}

// Closes a cycle. The fit does not touch measured or expected, so the logged mean shows how the
// chart came out before the new correction. Raising iterations afterwards makes the next
// measurements count as a new cycle.
int TCMS_ProcRefinementIterate(TProcRefinement* refinement, bool finalise)
{
    if (!refinement)
        return -1;
    refinement->fit();
    int count = 0;
    double mean = refinement->lastCycleMeanDeltaE(count);
    ++refinement->iterations;
    refinement->finalised = finalise;
    char line[160];
    const InCNumbers inC;
    std::snprintf(line, sizeof line, "iteration %d%s: %d patches, mean colour difference %.2f", refinement->iterations,
                  finalise ? " (final)" : "", count, mean);
    logLine(*refinement, line);
    return 0;
}

// minimum and maximum are the byte values for no ink and full ink, and count is the number of
// samples per channel. maximum must be greater because the converter divides by the difference.
int TCMS_ProcRefinementInitConvert(TProcRefinement* refinement, int minimum, int maximum, int count)
{
    if (!refinement || maximum <= minimum || count < 0)
        return -1;
    refinement->convMin = minimum;
    refinement->convMax = maximum;
    refinement->convCount = count;
    return 0;
}

// Each channel is a plane of its own, in[k][i] being sample i of channel k. All channels of a
// sample are read before any is written, so the output planes may be the input planes.
int TCMS_ProcRefinementConvert(TProcRefinement* refinement, const unsigned char* const* in, unsigned char** out)
{
    if (!refinement || refinement->convCount < 0 || !in || !out)
        return -1;
    const int n = refinement->inks;
    const double span = refinement->convMax - refinement->convMin;
    for (int k = 0; k < n; ++k)
        if (!in[k] || !out[k])
            return -1;
    double d[kMaxInks], p[kMaxInks];
    for (int i = 0; i < refinement->convCount; ++i) {
        for (int k = 0; k < n; ++k)
            d[k] = std::clamp((in[k][i] - refinement->convMin) / span, 0.0, 1.0);
        refinement->correct(d, p);
        // With a range of 0 to 255, byte 51 is coverage 0.2; if that is corrected to 0.25, the
        // result 63.75 is rounded to 64.
        for (int k = 0; k < n; ++k)
            out[k][i] = static_cast<unsigned char>(std::lround(refinement->convMin + p[k] * span));
    }
    return 0;
}

int TCMS_ProcRefinementEndConvert(TProcRefinement* refinement)
{
    if (!refinement)
        return -1;
    refinement->convCount = -1;
    return 0;
}

int TCMS_ProcRefinementGetIndicesToRefine(const TProcRefinement* refinement, std::vector<int>& indices)
{
    indices.clear();
    if (!refinement || !refinement->base)
        return -1;
    // Every base patch is judged again in each cycle, so that a correction
    // that spoils one patch while mending another shows up.
    for (int i = 0; i < TCMS_CGATSGetNrSamples(refinement->base.get()); ++i)
        indices.push_back(i);
    return 0;
}

// Proposes extra patches around the worst ones of the last cycle and remembers them, so that
// TCMS_ProcRefinementProcessGridPoint can match their measurements. Each call replaces the earlier
// sets, even when it finds none.
int TCMS_ProcRefinementGetGridPoints(TProcRefinement* refinement, std::vector<TCMSRefinementGridPoints>& sets)
{
    sets.clear();
    if (!refinement)
        return -1;
    refinement->gridSets.clear();
    if (!refinement->base || refinement->observations.empty())
        return 0;
    std::vector<double> values;
    TCMS_CGATSGetSampleList(refinement->base.get(), values);
    const auto n = size_t(refinement->inks);
    const int last = refinement->observations.back().cycle;
    // The worst patches of several inks in the last cycle get probes.
    std::vector<std::pair<double, int>> worst;
    for (int i = 0; i < TCMS_CGATSGetNrSamples(refinement->base.get()); ++i) {
        std::vector<double> d(n);
        for (size_t k = 0; k < n; ++k)
            d[k] = 1.0 - values[size_t(i) * n + k];
        // The grid learns from patches of several inks only, so probes around others would not
        // help it.
        if (inkedChannel(d) != -1)
            continue;
        for (const auto& o : refinement->observations) {
            if (o.cycle != last || o.single != -1)
                continue;
            std::vector<double> p(n);
            refinement->correct(d.data(), p.data());
            double e = dist(o.expected, o.measured);
            bool same = true;
            double lab[3];
            refinement->eval->lab(d.data(), lab);
            // Base patch and observation are matched by their aim colour, as the observation keeps
            // corrected coverages that need not equal those of the chart.
            same = std::fabs(lab[0] - o.expected[0]) < 1e-6 && std::fabs(lab[1] - o.expected[1]) < 1e-6
                   && std::fabs(lab[2] - o.expected[2]) < 1e-6;
            if (same && e > 2.0)
                worst.emplace_back(e, i);
            if (same)
                break;
        }
    }
    // Sorting through reverse iterators puts the largest difference first; at most four patches
    // get probes.
    std::sort(worst.rbegin(), worst.rend());
    for (size_t w = 0; w < worst.size() && w < 4; ++w) {
        TCMSRefinementGridPoints set;
        set.referenceIndex = worst[w].second;
        set.patches = 2;
        std::vector<double> d(n), p(n);
        for (size_t k = 0; k < n; ++k)
            d[k] = 1.0 - values[size_t(set.referenceIndex) * n + k];
        refinement->correct(d.data(), p.data());
        // One probe lies 4 % of coverage below the corrected patch and one above. Corrected
        // coverages (0.50, 0.30, 0) give (0.46, 0.26, 0) and (0.54, 0.34, 0), stored as device
        // values (0.54, 0.74, 1) and (0.46, 0.66, 1). Inks that are not in the patch stay off.
        for (double step : {-0.04, 0.04})
            for (size_t k = 0; k < n; ++k)
                set.device.push_back(1.0 - (p[k] > kInked ? std::clamp(p[k] + step, 0.0, 1.0) : 0.0));
        sets.push_back(set);
    }
    refinement->gridSets = sets;
    return 0;
}

// Picks up to patches samples of the chart. Patches with one ink, no ink or equal amounts of the
// first three come first, and the remaining places are spread over the rest. The caller keeps its
// chart, as the base is a new one.
int TCMS_ProcRefinementSetBaseChart(TProcRefinement* refinement, const TCGATS* chart, int patches)
{
    if (!refinement || !chart || patches <= 0 || TCMS_CGATSGetNrChannels(chart) != refinement->inks)
        return -1;
    std::vector<double> values;
    TCMS_CGATSGetSampleList(chart, values);
    const int total = TCMS_CGATSGetNrSamples(chart);
    const auto n = size_t(refinement->inks);
    std::vector<int> first, rest;
    for (int i = 0; i < total; ++i) {
        std::vector<double> c(n);
        for (size_t k = 0; k < n; ++k)
            c[k] = 1.0 - values[size_t(i) * n + k];
        // Equal coverage of the first three channels with nothing in the others, such as (0.4,
        // 0.4, 0.4, 0).
        bool grey =
            n >= 3 && inkedChannel(c) == -1 && std::fabs(c[0] - c[1]) <= kInked && std::fabs(c[0] - c[2]) <= kInked;
        for (size_t k = 3; k < n && grey; ++k)
            grey = c[k] <= kInked;
        (inkedChannel(c) != -1 || grey ? first : rest).push_back(i);
    }
    std::vector<int> chosen(first.begin(),
                            first.begin() + std::min<std::ptrdiff_t>(patches, std::ptrdiff_t(first.size())));
    const size_t want = size_t(patches) - chosen.size();
    // Spreads the picks evenly: 4 places and 12 patches give 0, 3, 6 and 9. If the rest is smaller
    // than the places left, each is taken once. With no place left the loop is not entered, so the
    // divisor is not zero.
    for (size_t j = 0; j < want && j < rest.size(); ++j)
        chosen.push_back(rest[j * rest.size() / std::min(want, rest.size())]);
    // Puts the two groups back into chart order.
    std::sort(chosen.begin(), chosen.end());
    chosen.erase(std::unique(chosen.begin(), chosen.end()), chosen.end());
    TCGATS* base = TCMS_CGATSMap(chart, chosen.data(), int(chosen.size()));
    if (!base)
        return -1;
    refinement->base.reset(base, TCMS_CGATSKill);
    return 0;
}

// The pointer still belongs to the refinement and must not be released by the caller.
const TCGATS* TCMS_ProcRefinementGetBaseChart(const TProcRefinement* refinement)
{
    return refinement ? refinement->base.get() : nullptr;
}

// Writes what parse reads, with the ink count ahead of the observations that depend on it. Curves
// and grid are left out because load fits them again; the base chart and the history are not kept.
int TCMS_ProcRefinementSave(const TProcRefinement* r, const char* path)
{
    if (!r || !path || !*path)
        return -1;
    std::ostringstream out;
    out.precision(9);
    out << "HUECORE-REFINEMENT 1\nname=" << r->name << "\ntext=" << r->text << "\nprocess=" << r->process
        << "\nkind=" << r->kind << "\ninks=" << r->inks << "\ninkset=" << r->inkSet
        << "\ninksetnumbering=" << TIDB_INKSET_NUMBERING << "\niterations=" << r->iterations
        << "\nfinalised=" << (r->finalised ? 1 : 0) << "\n";
    for (const auto& o : r->observations) {
        out << "obs " << o.cycle;
        for (const auto* list : {&o.printed, &o.seen})
            for (double v : *list)
                out << ' ' << v;
        for (const auto* list : {&o.measured, &o.expected})
            for (double v : *list)
                out << ' ' << v;
        out << "\n";
    }
    if (!huecore::writeFileAtomically(path, out.str())) {
        error_set((std::string("TCMS_ProcRefinementSave: cannot write '") + path + "'").c_str());
        return -1;
    }
    return 0;
}

int TCMS_ProcRefinementSaveReport(const TProcRefinement* r, const char* path)
{
    if (!r || !path || !*path)
        return -1;
    std::ostringstream out;
    char line[256];
    out << "Refinement \"" << r->name << "\" (" << r->kind << ") of process \"" << r->process << "\"\n";
    out << "Text: " << r->text << "\n";
    int count = 0;
    double mean = r->lastCycleMeanDeltaE(count);
    const InCNumbers inC;
    std::snprintf(line, sizeof line, "Iterations: %d  Measurements: %zu  Last cycle: %d patches, mean dE %.2f\n",
                  r->iterations, r->observations.size(), count, mean);
    out << line << "\nCorrection per channel (coverage in %, printed for wanted):\n";
    for (int c = 0; c < r->inks; ++c) {
        out << "  channel " << c + 1 << ":";
        // Each channel is corrected alone with the others at 0, in steps of 10 %, so the row
        // includes what the residual grid adds there as well as the curve.
        for (int step = 0; step <= 10; ++step) {
            double d[kMaxInks] = {}, p[kMaxInks];
            d[c] = step / 10.0;
            r->correct(d, p);
            std::snprintf(line, sizeof line, " %5.1f", p[c] * 100.0);
            out << line;
        }
        out << "\n";
    }
    // The grid holds inks values per node, so four inks report 81 nodes.
    out << "Residual grid: " << (r->grid.empty() ? "none" : std::to_string(r->grid.size() / size_t(r->inks)) + " nodes")
        << "\n";
    if (!huecore::writeFileAtomically(path, out.str()))
        return -1;
    return 0;
}

// The folder is shared by all refinements in the program. Null or an empty string turns logging
// off.
void TCMS_ProcRefinementSetLogPath(const char* folder)
{
    std::lock_guard<std::mutex> g(gLogLock);
    logFolder() = folder ? folder : "";
}

int TCMS_ProcRefinementGetNrMeasurements(const TProcRefinement* r) { return r ? int(r->observations.size()) : 0; }
int TCMS_ProcRefinementGetNrIterations(const TProcRefinement* r) { return r ? r->iterations : 0; }

// Hands out a copy that later measurements do not change. The list is emptied even when the call
// fails.
int TCMS_ProcRefinementGetHistory(const TProcRefinement* refinement,
                                  std::vector<TCMS::TProcRefinementPairHistory>& histories)
{
    histories.clear();
    if (!refinement)
        return -1;
    histories = refinement->history;
    return 0;
}
