// The ink refinement shared by the tint and spot-colour refinements. Per
// ink: a centre recipe and probes around it; the centre's reading decides
// the best recipe, the probes a Jacobian (the profile's, corrected by a
// least-squares fit to them); the next centre is a damped Gauss-Newton step
// from the best recipe towards the target, refined on that linear model
// under the difference formula.
#include "Imported/HueCoreShared/InkRefinement.h"

#include "Imported/CommonBitsShared/CommonBits.h"
#include "Imported/HueCoreShared/ProcessColours.h"
#include "Imported/HueCoreShared/ProcessProfiles.h"
#include "Imported/HueCoreShared/Private/InkRefinementState.h"
#include "Imported/HueKernelShared/LabSpace.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <limits>
#include <locale>
#include <sstream>
#include <memory>
#include <string>

namespace huecore {

using Lab = std::array<double, 3>;

namespace {

// Solves a x = b for a square system of b's size (a row major) by Gauss
// elimination with partial pivoting; x replaces b. False when singular.
bool solveInPlace(std::vector<double> a, std::vector<double>& b)
{
    // The matrix is taken by value because the elimination destroys it; learn passes the same one
    // for three right-hand sides. When false is returned, b may already be partly changed and must
    // not be used.
    const std::size_t m = b.size();
    for (std::size_t col = 0; col < m; ++col) {
        std::size_t pivot = col;
        for (std::size_t row = col + 1; row < m; ++row)
            if (std::fabs(a[row * m + col]) > std::fabs(a[pivot * m + col]))
                pivot = row;
        // The largest remaining entry of the column is practically zero, so dividing by it would
        // blow up rounding errors instead of giving a solution.
        if (std::fabs(a[pivot * m + col]) < 1e-12)
            return false;
        for (std::size_t k = 0; k < m; ++k)
            std::swap(a[col * m + k], a[pivot * m + k]);
        std::swap(b[col], b[pivot]);
        for (std::size_t row = col + 1; row < m; ++row) {
            const double f = a[row * m + col] / a[col * m + col];
            for (std::size_t k = col; k < m; ++k)
                a[row * m + k] -= f * a[col * m + k];
            b[row] -= f * b[col];
        }
    }
    // Back substitution from the last row up. The decrement sits in the condition because the
    // index is unsigned and could not go below zero to end the loop.
    for (std::size_t i = m; i-- > 0;) {
        double s = b[i];
        for (std::size_t k = i + 1; k < m; ++k)
            s -= a[i * m + k] * b[k];
        b[i] = s / a[i * m + i];
    }
    return true;
}

} // namespace

// The state behind both public refinement types. Inside it, recipes are coverages, 0 for no ink
// and 1 for full; the public functions take and return 1 - coverage. A round runs iterate, which
// sets the patches, then processPoints with their readings, then iterate again, which learns from
// them and steps on.
class InkRefinementCore
{
public:
    struct Ink
    {
        Lab target{};
        std::vector<double> start;  // coverage 0..1
        std::vector<double> centre; // recipe the current patches surround
        // Entry 0 is the centre itself, the others are probes around it; learn and makePatches
        // both depend on that order.
        std::vector<std::vector<double>> patches;
        // Matches patches entry by entry. A round counts as measured only when both have the same
        // length, so whatever replaces the patches must clear this.
        std::vector<Lab> measured; // of the current patches once processed
        std::vector<double> raster;
        int status = TCMS_RefinementRefining;
        // The wish of the caller. It turns into a status only in the next iterate, so the two can
        // differ in between.
        bool paused = false;
        bool hasFirst = false;
        Lab first{};
        // Starts as the start recipe, with a Lab predicted by the profile. From the first measured
        // round on, both come from a reading.
        std::vector<double> best;
        Lab bestLab{};
        // Infinity means nothing is measured yet, so the first reading wins whatever its distance.
        double bestDeltaE = std::numeric_limits<double>::infinity();
        int iterations = 0;
        int clamps = 0;
        // Row r, channel c is at r * channels + c and holds the change of that Lab component per
        // unit of coverage. Masked channels keep their columns, so the index does not depend on
        // the mask.
        std::vector<double> jacobian; // 3 x channels, row major
        // Filled on request by the grid chart function, apart from the rounds of the refinement.
        std::vector<std::vector<double>> grid;
    };

    std::shared_ptr<TProc> proc;
    std::string profileName;
    int channels = 0;
    std::string mask;
    double onTarget = 1.0;
    int maxPatches = 1;
    int formula = 0;
    bool finalized = false;
    std::vector<Ink> inks;

    // A '-' in the mask closes the channel at that position. Channels beyond the end of the mask
    // are open, so an empty mask opens all of them.
    bool usable(int channel) const { return channel >= int(mask.size()) || mask[std::size_t(channel)] != '-'; }
    double deltaE(const Lab& a, const Lab& b) const
    {
        // The maximum keeps a tiny negative square from rounding, or from the formula, out of the
        // square root, where it would become NaN.
        return std::sqrt(std::max(0.0, TLabSpace::CalcSquareDeltaEConvertedStatic(a.data(), b.data(), formula)));
    }
    Lab toLab(const std::vector<double>& coverage) const
    {
        std::vector<double> device(coverage.size());
        // The profile takes device values, where 1 is no ink, so the coverage is clamped and
        // turned round here.
        for (std::size_t i = 0; i < coverage.size(); ++i)
            device[i] = 1.0 - std::clamp(coverage[i], 0.0, 1.0);
        Lab lab{};
        TCMS_ProcToLAB(proc.get(), device.data(), 1, lab.data(), nullptr);
        return lab;
    }
    std::vector<double> profileJacobian(const std::vector<double>& at) const;
    void learn(Ink& ink) const;
    bool step(Ink& ink, double scale) const;
    void makePatches(Ink& ink, int count) const;
    void assignPatches();
};

std::vector<double> InkRefinementCore::profileJacobian(const std::vector<double>& at) const
{
    // Starts at zero, so a masked channel has no effect on any prediction made with the matrix.
    std::vector<double> j(std::size_t(3 * channels), 0.0);
    const Lab base = toLab(at);
    for (int c = 0; c < channels; ++c) {
        if (!usable(c))
            continue;
        std::vector<double> moved = at;
        // The step points inwards, so that toLab does not clamp it away: from 0.98 it goes to
        // 0.97, from 0.0 to 0.01. The difference is divided by the signed step, so the slope comes
        // out the right way round in both cases.
        const double h = at[std::size_t(c)] > 0.5 ? -0.01 : 0.01;
        moved[std::size_t(c)] += h;
        const Lab lab = toLab(moved);
        for (int r = 0; r < 3; ++r)
            j[std::size_t(r * channels + c)] = (lab[std::size_t(r)] - base[std::size_t(r)]) / h;
    }
    return j;
}

// The first reading, the best recipe put forward so far, and the Jacobian.
// Only the centre is a recipe the refinement puts forward: the steps around
// it are probes, so a recipe's figure is always the reading of that recipe.
// The Jacobian is the profile's (or the one learnt before) corrected by a
// least-squares fit to every probe around the centre: a single probe, read
// with the instrument's noise over a small step, would decide it alone.
void InkRefinementCore::learn(Ink& ink) const
{
    // An incomplete round teaches nothing: readings and patches could not be paired.
    if (ink.measured.size() != ink.patches.size() || ink.patches.empty())
        return;
    if (!ink.hasFirst) {
        ink.hasFirst = true;
        ink.first = ink.measured.front();
    }
    const double centre = deltaE(ink.measured.front(), ink.target);
    // A centre that reads worse than the best changes neither recipe nor figure, and iterate then
    // sees a gain of zero.
    if (centre < ink.bestDeltaE) {
        ink.bestDeltaE = centre;
        ink.best = ink.patches.front();
        ink.bestLab = ink.measured.front();
    }
    // The profile is asked once per ink. Later rounds correct the matrix they find, so what
    // earlier probes taught is kept.
    if (ink.jacobian.empty())
        ink.jacobian = profileJacobian(ink.centre);
    // Maps the compact index used in the equations to the real channel, so the systems hold no
    // rows for masked inks.
    std::vector<int> free;
    for (int c = 0; c < channels; ++c)
        if (usable(c))
            free.push_back(c);
    const std::size_t m = free.size();
    // With the centre alone there is no difference to fit, and the matrix stays as it was.
    if (m == 0 || ink.patches.size() < 2)
        return;
    // Normal equations of the correction, one right-hand side per Lab row;
    // the small ridge keeps channels without a probe at the prior.
    constexpr double kRidge = 1e-5;
    std::vector<double> a(m * m, 0.0), b(3 * m, 0.0);
    for (std::size_t i = 0; i < m; ++i)
        a[i * m + i] = kRidge;
    const std::vector<double>& v0 = ink.patches.front();
    const Lab& l0 = ink.measured.front();
    for (std::size_t p = 1; p < ink.patches.size(); ++p) {
        std::vector<double> dv(m);
        // Both the recipe and the reading are taken relative to the centre of the same round, so
        // an error common to all readings of the round cancels out.
        for (std::size_t i = 0; i < m; ++i)
            dv[i] = ink.patches[p][std::size_t(free[i])] - v0[std::size_t(free[i])];
        for (std::size_t i = 0; i < m; ++i)
            for (std::size_t k = 0; k < m; ++k)
                a[i * m + k] += dv[i] * dv[k];
        for (int r = 0; r < 3; ++r) {
            double predicted = 0;
            for (std::size_t i = 0; i < m; ++i)
                predicted += ink.jacobian[std::size_t(r * channels + free[i])] * dv[i];
            // What the probe showed beyond the current matrix's prediction. The fit therefore
            // yields a correction to the matrix, not a new matrix.
            const double miss = (ink.measured[p][std::size_t(r)] - l0[std::size_t(r)]) - predicted;
            for (std::size_t i = 0; i < m; ++i)
                b[std::size_t(r) * m + i] += miss * dv[i];
        }
    }
    for (int r = 0; r < 3; ++r) {
        std::vector<double> x(b.begin() + std::ptrdiff_t(std::size_t(r) * m),
                              b.begin() + std::ptrdiff_t(std::size_t(r + 1) * m));
        // Whether the system is singular depends on the matrix alone, which is the same for the
        // three rows. A failure thus shows at the first row, before any of the Jacobian is
        // changed.
        if (!solveInPlace(a, x))
            return;
        // For one channel with a single probe 0.04 away, the matrix is 0.0016 + 0.00001, so the
        // correction takes up about 99.4 % of the observed miss. A much smaller probe step would
        // be held back far more by the ridge.
        for (std::size_t i = 0; i < m; ++i)
            ink.jacobian[std::size_t(r * channels + free[i])] += x[i];
    }
}

// Solves (JtJ + lambda I) d = Jt r over the usable channels and moves the
// centre from the best recipe by scale times d; false when clamping leaves
// it where it was.
bool InkRefinementCore::step(Ink& ink, double scale) const
{
    // How far one step may move an ink.
    constexpr double kReach = 0.3;
    std::vector<int> free;
    for (int c = 0; c < channels; ++c)
        if (usable(c))
            free.push_back(c);
    const std::size_t m = free.size();
    // Copying the whole recipe first keeps masked channels at their values, since the code below
    // moves the usable ones only. It also means that a false return leaves the centre on the best
    // recipe.
    ink.centre = ink.best;
    if (m == 0)
        return false;
    Lab residual{};
    // Measured from the best recipe's reading, not the latest centre's, so a failed step is not
    // built upon.
    for (int r = 0; r < 3; ++r)
        residual[std::size_t(r)] = ink.target[std::size_t(r)] - ink.bestLab[std::size_t(r)];
    std::vector<double> a(m * m, 0.0), d(m, 0.0);
    double trace = 0;
    for (std::size_t i = 0; i < m; ++i) {
        for (std::size_t k = 0; k < m; ++k) {
            double s = 0;
            for (int r = 0; r < 3; ++r)
                s += ink.jacobian[std::size_t(r * channels + free[i])]
                     * ink.jacobian[std::size_t(r * channels + free[k])];
            a[i * m + k] = s;
        }
        for (int r = 0; r < 3; ++r)
            d[i] += ink.jacobian[std::size_t(r * channels + free[i])] * residual[std::size_t(r)];
        trace += a[i * m + i];
    }
    // The damping follows the average diagonal, so it suits weak and strong inks alike. The small
    // constant keeps the system solvable even when the Jacobian is all zero; the step is then zero
    // as well.
    const double lambda = 1e-3 * trace / double(m) + 1e-6;
    for (std::size_t i = 0; i < m; ++i)
        a[i * m + i] += lambda;
    if (!solveInPlace(a, d))
        return false;
    for (std::size_t i = 0; i < m; ++i) {
        const std::size_t c = std::size_t(free[i]);
        // The inner clamp limits the step, the outer one keeps a printable coverage. From 0.9 with
        // a wish of +0.5 the reach allows 1.2, and the result is 1.0.
        ink.centre[c] = std::clamp(ink.best[c] + scale * std::clamp(d[i], -kReach, kReach), 0.0, 1.0);
    }
    // The Gauss-Newton step minimises the Lab distance; the figure that
    // counts is the difference formula's, which weighs lightness, chroma and
    // hue otherwise. Far from the gamut the two part ways, so the step is
    // refined on the same linear model by a pattern search on that formula,
    // within the step's reach of the best recipe.
    const auto predicted = [&](const std::vector<double>& v) {
        // Starts from the measured Lab of the best recipe and adds the modelled change, so at that
        // recipe the prediction equals the reading. No profile call is made, which keeps the many
        // trials below cheap.
        Lab lab = ink.bestLab;
        for (int r = 0; r < 3; ++r)
            for (std::size_t i = 0; i < m; ++i) {
                const std::size_t c = std::size_t(free[i]);
                lab[std::size_t(r)] += ink.jacobian[std::size_t(r * channels + free[i])] * (v[c] - ink.best[c]);
            }
        return deltaE(lab, ink.target);
    };
    // The search starts at the damped step and accepts improvements only, so its result is not
    // predicted worse than that step.
    double value = predicted(ink.centre);
    // Coarse moves come first and fine ones last. For each size the passes go on until one brings
    // no gain, with 20 as the upper bound.
    for (double h : {0.08, 0.04, 0.02, 0.01, 0.005}) {
        for (int pass = 0; pass < 20; ++pass) {
            bool better = false;
            const auto tryMove = [&](std::size_t i, double di, std::size_t k, double dk) {
                std::vector<double> v = ink.centre;
                // Two moves are applied together; a single-ink trial passes a second move of 0.0,
                // which changes nothing.
                for (auto [j, dj] : {std::pair<std::size_t, double>{i, di}, {k, dk}}) {
                    const std::size_t c = std::size_t(free[j]);
                    // Bounded around the best recipe, not the current centre, so that many small
                    // accepted moves cannot add up to more than the reach.
                    v[c] =
                        std::clamp(v[c] + dj, std::max(0.0, ink.best[c] - kReach), std::min(1.0, ink.best[c] + kReach));
                }
                const double f = predicted(v);
                // The margin keeps rounding noise from counting as progress. An accepted trial
                // becomes the centre at once, and the next trial in the same pass starts from it.
                if (f < value - 1e-9) {
                    value = f;
                    ink.centre = std::move(v);
                    better = true;
                }
            };
            // One ink at a time, then one ink for another: a light colour
            // may need a darker ink only where a lighter one gives way.
            for (std::size_t i = 0; i < m; ++i)
                for (double sign : {1.0, -1.0})
                    tryMove(i, sign * h, i, 0.0);
            for (std::size_t i = 0; i < m; ++i)
                for (std::size_t k = 0; k < m; ++k)
                    if (k != i)
                        tryMove(i, h, k, -h);
            if (!better)
                break;
        }
    }
    // A change of at most 0.0001 in each usable ink counts as no new recipe; iterate then ends the
    // refinement of this ink.
    for (std::size_t i = 0; i < m; ++i)
        if (std::fabs(ink.centre[std::size_t(free[i])] - ink.best[std::size_t(free[i])]) > 1e-4)
            return true;
    return false;
}

// The centre first, then steps up and down along each usable ink.
void InkRefinementCore::makePatches(Ink& ink, int count) const
{
    ink.patches.clear();
    // The old readings belong to the old patches. If they stayed and the count happened to match,
    // the next iterate would take them for the new round.
    ink.measured.clear();
    ink.patches.push_back(ink.centre);
    std::vector<int> free;
    for (int c = 0; c < channels; ++c)
        if (usable(c))
            free.push_back(c);
    for (int k = 1; k < count && !free.empty(); ++k) {
        // Probes come in pairs per ink. With two usable inks and a count of 6 the list is the
        // centre, first ink up and down, second ink up and down, then the first ink up again.
        const int c = free[std::size_t((k - 1) / 2) % free.size()];
        // A round is complete once every usable ink has had its pair. The step grows with it from
        // 0.04 by 0.01 and stays at 0.08 from round 4 on.
        const int round = (k - 1) / int(2 * free.size());
        // Later rounds probe a little further rather than closer: a smaller
        // step would read more of the instrument's noise than of the ink.
        const double delta = std::min(0.04 + 0.01 * round, 0.08) * ((k - 1) % 2 == 0 ? 1.0 : -1.0);
        std::vector<double> patch = ink.centre;
        double v = patch[std::size_t(c)] + delta;
        // A probe that would leave the range goes to the other side instead of being clamped,
        // which would shrink its distance: from 0.98 the step of +0.04 becomes 0.94.
        if (v < 0.0 || v > 1.0)
            v = patch[std::size_t(c)] - delta;
        patch[std::size_t(c)] = std::clamp(v, 0.0, 1.0);
        ink.patches.push_back(std::move(patch));
    }
}

// The patch budget split over the inks still refined: at least one each.
void InkRefinementCore::assignPatches()
{
    int refining = 0;
    for (const Ink& ink : inks)
        if (ink.status == TCMS_RefinementRefining)
            ++refining;
    // The division rounds down: 20 patches over 3 inks give 6 each and 2 stay unused. With more
    // inks than patches the minimum of one applies, and the total exceeds maxPatches.
    const int each = refining ? std::max(1, maxPatches / refining) : 0;
    for (Ink& ink : inks) {
        if (ink.status == TCMS_RefinementRefining)
            makePatches(ink, each);
        else {
            // An ink that is done or paused offers nothing to measure, and processPoints refuses
            // readings for it.
            ink.patches.clear();
            ink.measured.clear();
        }
    }
}

namespace {

constexpr int kMaxChannels = 15;
constexpr std::size_t kMaxInks = 1000;
constexpr std::size_t kMaxRows = 10000;

void writeValues(std::ostream& out, const char* tag, const std::vector<double>& values)
{
    // The count goes before the values so that the reader can check it against its limit before it
    // reserves memory.
    out << tag << ' ' << values.size();
    for (double v : values)
        out << ' ' << v;
    out << '\n';
}

void writeRows(std::ostream& out, const char* tag, const std::vector<std::vector<double>>& rows)
{
    out << tag << ' ' << rows.size() << '\n';
    for (const auto& row : rows)
        writeValues(out, "row", row);
}

// One line of "tag value..." with a count first when counted.
class StateReader
{
public:
    // The line counter is the caller's own and goes up with each line read, so after a failure it
    // tells how far the reading got.
    StateReader(std::istream& in, int& line) : m_in(in), m_line(line) {}

    bool next(const char* tag, std::istringstream& fields)
    {
        std::string text, word;
        if (!std::getline(m_in, text))
            return false;
        ++m_line;
        fields.str(text);
        // The same stream object is used for line after line. Without clearing, the end-of-text
        // flag of the last line would make every further extraction fail.
        fields.clear();
        // Numbers are read with a decimal point whatever locale the program has set, to match the
        // writer.
        fields.imbue(std::locale::classic());
        // The tag must be the expected one, so the lines have to come in exactly the order they
        // were written. The stream is left just behind the tag for the caller to go on.
        return bool(fields >> word) && word == tag;
    }
    // The limit is an upper bound only, as an empty list is allowed here. Callers that need an
    // exact length check it themselves.
    bool values(const char* tag, std::vector<double>& out, std::size_t limit)
    {
        std::istringstream fields;
        std::size_t count = 0;
        if (!next(tag, fields) || !(fields >> count) || count > limit)
            return false;
        out.assign(count, 0.0);
        for (double& v : out)
            if (!(fields >> v) || !std::isfinite(v))
                return false;
        return true;
    }
    bool lab(const char* tag, Lab& out)
    {
        std::vector<double> v;
        if (!values(tag, v, 3) || v.size() != 3)
            return false;
        std::copy(v.begin(), v.end(), out.begin());
        return true;
    }
    bool rows(const char* tag, std::vector<std::vector<double>>& out, std::size_t width)
    {
        std::istringstream fields;
        std::size_t count = 0;
        if (!next(tag, fields) || !(fields >> count) || count > kMaxRows)
            return false;
        out.assign(count, {});
        // The limit refuses a row that is too long and the size check one that is too short, so
        // later code can index a row by channel without asking.
        for (auto& row : out)
            if (!values("row", row, width) || row.size() != width)
                return false;
        return true;
    }

private:
    std::istream& m_in;
    int& m_line;
};

} // namespace

std::string inkRefinementStateText(const InkRefinementCore& core)
{
    std::ostringstream out;
    // Fixes the decimal point and prevents digit grouping, either of which would otherwise follow
    // the program's locale and make the text unreadable elsewhere.
    out.imbue(std::locale::classic());
    // Seventeen significant digits bring a double back exactly, so a refinement that is stored and
    // read again continues with the same numbers.
    out.precision(17);
    out << "profile " << core.profileName << '\n';
    out << "params " << core.channels << ' ' << core.onTarget << ' ' << core.maxPatches << ' ' << core.formula << ' '
        << int(core.finalized) << '\n';
    // An empty mask would leave nothing to extract after the tag and the read would fail, so a
    // star stands for it.
    out << "mask " << (core.mask.empty() ? "*" : core.mask) << '\n';
    out << "inks " << core.inks.size() << '\n';
    for (const auto& ink : core.inks) {
        // Infinity, meaning not measured yet, is written as -1, because streams do not read back
        // the text they write for it. A real distance is not negative, so the two cannot be
        // confused.
        out << "ink " << ink.status << ' ' << int(ink.paused) << ' ' << int(ink.hasFirst) << ' ' << ink.iterations
            << ' ' << ink.clamps << ' ' << (std::isfinite(ink.bestDeltaE) ? ink.bestDeltaE : -1.0) << '\n';
        writeValues(out, "target", {ink.target.begin(), ink.target.end()});
        writeValues(out, "first", {ink.first.begin(), ink.first.end()});
        writeValues(out, "bestlab", {ink.bestLab.begin(), ink.bestLab.end()});
        writeValues(out, "start", ink.start);
        writeValues(out, "centre", ink.centre);
        writeValues(out, "best", ink.best);
        writeValues(out, "raster", ink.raster);
        writeValues(out, "jacobian", ink.jacobian);
        writeRows(out, "patches", ink.patches);
        // The readings are turned into plain rows so that they share one format with patches and
        // grid. Storing both lets a round be resumed between measuring and iterating.
        std::vector<std::vector<double>> measured;
        for (const Lab& lab : ink.measured)
            measured.push_back({lab.begin(), lab.end()});
        writeRows(out, "measured", measured);
        writeRows(out, "grid", ink.grid);
    }
    return out.str();
}

std::shared_ptr<InkRefinementCore> readInkRefinementState(std::istream& in, const TCMSLibraryPtr& library, int& line)
{
    StateReader reader(in, line);
    auto core = std::make_shared<InkRefinementCore>();
    std::istringstream fields;
    if (!reader.next("profile", fields))
        return nullptr;
    // Takes the rest of the line rather than one word, since a profile name may contain spaces.
    std::getline(fields >> std::ws, core->profileName);
    int finalized = 0;
    std::size_t inks = 0;
    // The channel count is checked before it is used as the limit for the lists below, and the ink
    // count before the loop that reads them.
    if (!reader.next("params", fields)
        || !(fields >> core->channels >> core->onTarget >> core->maxPatches >> core->formula >> finalized)
        || core->channels < 1 || core->channels > kMaxChannels || !reader.next("mask", fields)
        || !(fields >> core->mask) || !reader.next("inks", fields) || !(fields >> inks) || inks > kMaxInks)
        return nullptr;
    if (core->mask == "*")
        core->mask.clear();
    core->finalized = finalized != 0;
    const std::size_t channels = std::size_t(core->channels);
    for (std::size_t i = 0; i < inks; ++i) {
        InkRefinementCore::Ink ink;
        int paused = 0, hasFirst = 0;
        std::vector<std::vector<double>> measured;
        if (!reader.next("ink", fields)
            || !(fields >> ink.status >> paused >> hasFirst >> ink.iterations >> ink.clamps >> ink.bestDeltaE)
            || !reader.lab("target", ink.target) || !reader.lab("first", ink.first)
            || !reader.lab("bestlab", ink.bestLab) || !reader.values("start", ink.start, channels)
            || !reader.values("centre", ink.centre, channels) || !reader.values("best", ink.best, channels)
            || !reader.values("raster", ink.raster, kMaxRows) || !reader.values("jacobian", ink.jacobian, 3 * channels)
            || !reader.rows("patches", ink.patches, channels) || !reader.rows("measured", measured, 3)
            || !reader.rows("grid", ink.grid, channels))
            return nullptr;
        // The recipes must cover all channels, and the Jacobian is either complete or absent. An
        // absent one is made from the profile when the ink first learns.
        if (ink.start.size() != channels || ink.centre.size() != channels || ink.best.size() != channels
            || (!ink.jacobian.empty() && ink.jacobian.size() != 3 * channels))
            return nullptr;
        ink.paused = paused != 0;
        ink.hasFirst = hasFirst != 0;
        if (ink.bestDeltaE < 0)
            ink.bestDeltaE = std::numeric_limits<double>::infinity();
        for (const auto& lab : measured)
            ink.measured.push_back({lab[0], lab[1], lab[2]});
        core->inks.push_back(std::move(ink));
    }
    // The profile is opened last, after the whole text has proved readable. Its channel count must
    // agree with the stored one, because the recipes are passed to it by that length.
    TProc* proc = TCMS_ProcDBNew(library, core->profileName.c_str());
    if (!proc || TCMS_ProcGetChannels(proc) != core->channels) {
        if (proc)
            TCMS_ProcKill(proc);
        return nullptr;
    }
    // Copies of the core share the profile through this pointer, and the last one to go releases
    // it.
    core->proc = std::shared_ptr<TProc>(proc, TCMS_ProcKill);
    return core;
}

} // namespace huecore

namespace {

using huecore::InkRefinementCore;

bool reportProgress(void* context, TCMS_RefinementProgressFunction progress, double percentage)
{
    // Exactly 1 cancels; any other answer, or no callback at all, lets the work go on.
    if (progress && progress(context, percentage) == 1) {
        error_set("refinement cancelled");
        return false;
    }
    return true;
}

std::shared_ptr<InkRefinementCore> newCore(const TCMSLibraryPtr& library, const char* profileName, const char* mask,
                                           double onTarget, int maxPatches, int formula, int n, const double* start,
                                           const double* targets, const int* rasterCounts,
                                           const double* rasterPercentages, void* context,
                                           TCMS_RefinementProgressFunction progress)
{
    // With no inks the arrays may be null. A patch budget of 0 is accepted, as assignPatches still
    // gives each refining ink one patch.
    if (!profileName || n < 0 || (n > 0 && (!start || !targets)) || maxPatches < 0) {
        error_set("invalid refinement arguments");
        return nullptr;
    }
    TProc* proc = TCMS_ProcDBNew(library, profileName);
    if (!proc)
        return nullptr;
    auto core = std::make_shared<InkRefinementCore>();
    core->proc = std::shared_ptr<TProc>(proc, TCMS_ProcKill);
    core->profileName = profileName;
    core->channels = TCMS_ProcGetChannels(proc);
    core->mask = mask ? mask : "";
    core->onTarget = onTarget;
    core->maxPatches = maxPatches;
    core->formula = formula;
    const std::size_t channels = std::size_t(core->channels);
    const double* raster = rasterPercentages;
    for (int i = 0; i < n; ++i) {
        InkRefinementCore::Ink ink;
        for (int r = 0; r < 3; ++r)
            ink.target[std::size_t(r)] = targets[std::size_t(i) * 3 + std::size_t(r)];
        ink.start.resize(channels);
        // Start values come in as 1 - coverage and are turned into coverage here: 0.25 becomes
        // 0.75.
        for (std::size_t c = 0; c < channels; ++c)
            ink.start[c] = std::clamp(1.0 - start[std::size_t(i) * channels + c], 0.0, 1.0);
        if (rasterCounts && raster && rasterCounts[i] > 0) {
            ink.raster.assign(raster, raster + rasterCounts[i]);
            // The percentages of all inks lie one after the other, and the pointer moves on by
            // what each ink used. With counts 2, 0 and 3, the third ink takes entries 2 to 4.
            raster += rasterCounts[i];
        }
        ink.centre = ink.start;
        ink.best = ink.start;
        // A prediction that stands in until the first reading. The distance stays infinite, so it
        // cannot beat a measured recipe. No patches are made here; the first iterate does that.
        ink.bestLab = core->toLab(ink.start);
        core->inks.push_back(std::move(ink));
        if (!reportProgress(context, progress, n ? 100.0 * (i + 1) / n : 100.0))
            return nullptr;
    }
    return core;
}

int processPoints(InkRefinementCore* core, int index, const double** labs)
{
    // labs must hold one pointer per current patch, in the order of the patches, with the centre's
    // reading first.
    if (!core || index < 0 || index >= int(core->inks.size()) || !labs) {
        error_set("unknown ink of the refinement");
        return -1;
    }
    InkRefinementCore::Ink& ink = core->inks[std::size_t(index)];
    if (ink.patches.empty()) {
        error_set("the ink has no test patches");
        return -1;
    }
    ink.measured.clear();
    for (std::size_t p = 0; p < ink.patches.size(); ++p) {
        // Stopping here leaves fewer readings than patches, so iterate will not treat the round as
        // measured.
        if (!labs[p])
            return -1;
        ink.measured.push_back({labs[p][0], labs[p][1], labs[p][2]});
    }
    return 0;
}

// An ink leaves the refinement on target, when a measured round no longer
// gains 5 %, when clamping leaves its recipe where it was, or after eight
// measured rounds: an ink still refined always gets a recipe that differs
// from the last, so no round repeats a figure while it is refined.
int iterate(InkRefinementCore* core, int final, void* context, TCMS_RefinementProgressFunction progress)
{
    if (!core) {
        error_set("no refinement");
        return -1;
    }
    // The final call sets the flag and reports progress; it leaves recipes, statuses and patches
    // as they are.
    if (final) {
        core->finalized = true;
        return reportProgress(context, progress, 100) ? 0 : -1;
    }
    const std::size_t n = core->inks.size();
    for (std::size_t i = 0; i < n; ++i) {
        InkRefinementCore::Ink& ink = core->inks[i];
        // False on the very first call, when there are no patches. The loop then changes no
        // recipe, and assignPatches sets the first patches around the start recipes.
        const bool processed = !ink.patches.empty() && ink.measured.size() == ink.patches.size();
        if (ink.status == TCMS_RefinementRefining && processed) {
            // Must be taken before learn, which may lower the figure; the gain is the difference
            // between the two.
            const double before = ink.bestDeltaE;
            core->learn(ink);
            ++ink.iterations;
            // From 4.0 to 3.9 is a gain of 2.5 % and ends the ink, from 4.0 to 3.0 is 25 % and
            // goes on. After the first reading the earlier figure is infinite, so this rule cannot
            // end an ink in its first round.
            const bool gainedLittle = std::isfinite(before) && before > 0 && (before - ink.bestDeltaE) / before < 0.05;
            // Tested before the gain, so an ink that reaches the target by a small last
            // improvement is still reported as on target.
            if (ink.bestDeltaE <= core->onTarget)
                ink.status = TCMS_RefinementOnTarget;
            else if (gainedLittle || ink.iterations >= 8)
                ink.status = TCMS_RefinementCannotImprove;
            else if (!core->step(ink, 1.0)) {
                ++ink.clamps;
                ink.status = TCMS_RefinementCannotImprove;
            }
        }
        // Pausing comes after learning, so readings already delivered are not lost. An ink that
        // has just finished keeps its final status.
        if (ink.paused && ink.status == TCMS_RefinementRefining)
            ink.status = TCMS_RefinementPaused;
        else if (!ink.paused && ink.status == TCMS_RefinementPaused) {
            ink.status = TCMS_RefinementRefining;
            // A resumed ink starts again from the best recipe; a step worked out before the pause
            // is dropped.
            ink.centre = ink.best;
        }
        if (!reportProgress(context, progress, 100.0 * double(i + 1) / double(n)))
            return -1;
    }
    // Runs after the loop because the share of each ink depends on how many are still refining
    // once all statuses are settled.
    core->assignPatches();
    return 0;
}

TCMSRefinementInfo* info(const InkRefinementCore* core, void* context, TCMS_RefinementProgressFunction progress)
{
    if (!core)
        return nullptr;
    auto invert = [](const std::vector<double>& values) {
        std::vector<double> out(values.size());
        for (std::size_t c = 0; c < values.size(); ++c)
            out[c] = 1.0 - values[c];
        return out;
    };
    // Held by a smart pointer so that a cancelled report frees the half-built result. On success
    // the caller owns it and releases it with TCMS_RefinementInfoKill.
    auto result = std::make_unique<TCMSRefinementInfo>();
    for (std::size_t i = 0; i < core->inks.size(); ++i) {
        const InkRefinementCore::Ink& ink = core->inks[i];
        TCMSRefinementInkInfo out;
        out.status = ink.status;
        out.hasFirstLab = ink.hasFirst;
        std::copy(ink.first.begin(), ink.first.end(), out.firstLab);
        std::copy(ink.bestLab.begin(), ink.bestLab.end(), out.bestLab);
        out.bestValues = invert(ink.best);
        // Patches are listed in the order in which their readings must be handed back to the
        // process-points call.
        if (ink.status == TCMS_RefinementRefining)
            for (const auto& patch : ink.patches)
                out.patches.push_back(invert(patch));
        result->inks.push_back(std::move(out));
        if (!reportProgress(context, progress, 100.0 * double(i + 1) / double(core->inks.size())))
            return nullptr;
    }
    return result.release();
}

template <class T>
T* copyOf(const T* refinement)
{
    if (!refinement || !refinement->core) {
        error_set("no refinement to copy");
        return nullptr;
    }
    T* copy = new T(*refinement);
    // Copying the outer object copies only the pointer to the core. Without a core of its own,
    // iterating the copy would change the original too.
    copy->core = std::make_shared<InkRefinementCore>(*refinement->core);
    return copy;
}

InkRefinementCore* coreOf(const TTintRefinement* r) { return r ? r->core.get() : nullptr; }
InkRefinementCore* coreOf(const TSpotColorRefinement* r) { return r ? r->core.get() : nullptr; }

InkRefinementCore::Ink* inkOf(const TSpotColorRefinement* r, int index)
{
    InkRefinementCore* core = coreOf(r);
    if (!core || index < 0 || index >= int(core->inks.size()))
        return nullptr;
    return &core->inks[std::size_t(index)];
}

} // namespace

void TCMS_RefinementInfoKill(TCMSRefinementInfo* info) { delete info; }

TTintRefinement* TCMS_TintRefinementNew(const TCMSLibraryPtr& library, const char* profileName, const char* mask,
                                        double onTargetDeltaE, int maxNrPatches, int differenceFunction, int n,
                                        const double* startValues, const double* targetLabs, const int* rasterCounts,
                                        const double* rasterPercentages, void* context,
                                        TCMS_RefinementProgressFunction progress)
{
    auto core = newCore(library, profileName, mask, onTargetDeltaE, maxNrPatches, differenceFunction, n, startValues,
                        targetLabs, rasterCounts, rasterPercentages, context, progress);
    if (!core)
        return nullptr;
    // The name cannot be null at this point, as newCore has refused that case.
    auto* refinement = new TTintRefinement{profileName, {}, {}, core};
    // The rasters are strung together in ink order, and the corrections get one zero for each
    // entry, so both lists share an index.
    for (const auto& ink : core->inks)
        refinement->tints.insert(refinement->tints.end(), ink.raster.begin(), ink.raster.end());
    refinement->corrections.assign(refinement->tints.size(), 0.0);
    return refinement;
}

TSpotColorRefinement* TCMS_SpotColorRefinementNew(const TCMSLibraryPtr& library, const char* profileName,
                                                  const char* mask, double onTargetDeltaE, int maxNrPatches,
                                                  int differenceFunction, int n, const double* startValues,
                                                  const double* targetLabs, void* context,
                                                  TCMS_RefinementProgressFunction progress, int, int)
{
    // Spot colours have no tint raster, so both raster arguments are null and each ink's list
    // stays empty.
    auto core = newCore(library, profileName, mask, onTargetDeltaE, maxNrPatches, differenceFunction, n, startValues,
                        targetLabs, nullptr, nullptr, context, progress);
    if (!core)
        return nullptr;
    return new TSpotColorRefinement{profileName, {}, {}, core};
}

TTintRefinement* TCMS_TintRefinementCopy(const TTintRefinement* refinement) { return copyOf(refinement); }
TSpotColorRefinement* TCMS_SpotColorRefinementCopy(const TSpotColorRefinement* refinement)
{
    return copyOf(refinement);
}

// The getters answer -1 when there is no refinement, while the ink count answers 0, so a loop over
// the inks simply does not run.
int TCMS_TintRefinementGetDifferenceFunction(const TTintRefinement* r) { return coreOf(r) ? coreOf(r)->formula : -1; }
double TCMS_TintRefinementGetOnTargetDeltaE(const TTintRefinement* r) { return coreOf(r) ? coreOf(r)->onTarget : -1; }
int TCMS_TintRefinementGetMaxNrPatches(const TTintRefinement* r) { return coreOf(r) ? coreOf(r)->maxPatches : -1; }
int TCMS_TintRefinementGetNrSpotColors(const TTintRefinement* r) { return coreOf(r) ? int(coreOf(r)->inks.size()) : 0; }
int TCMS_SpotColorRefinementGetDifferenceFunction(const TSpotColorRefinement* r)
{
    return coreOf(r) ? coreOf(r)->formula : -1;
}
double TCMS_SpotColorRefinementGetOnTargetDeltaE(const TSpotColorRefinement* r)
{
    return coreOf(r) ? coreOf(r)->onTarget : -1;
}
int TCMS_SpotColorRefinementGetMaxNrPatches(const TSpotColorRefinement* r)
{
    return coreOf(r) ? coreOf(r)->maxPatches : -1;
}
int TCMS_SpotColorRefinementGetNrSpotColors(const TSpotColorRefinement* r)
{
    return coreOf(r) ? int(coreOf(r)->inks.size()) : 0;
}

int TCMS_TintRefinementProcessPoints(TTintRefinement* r, int ink, const double** labs)
{
    return processPoints(coreOf(r), ink, labs);
}
int TCMS_SpotColorRefinementProcessPoints(TSpotColorRefinement* r, int ink, const double** labs)
{
    return processPoints(coreOf(r), ink, labs);
}

int TCMS_TintRefinementIterate(TTintRefinement* r, int final, void* context, TCMS_RefinementProgressFunction progress)
{
    return iterate(coreOf(r), final, context, progress);
}
int TCMS_SpotColorRefinementIterate(TSpotColorRefinement* r, int final)
{
    return iterate(coreOf(r), final, nullptr, nullptr);
}

TCMSRefinementInfo* TCMS_TintRefinementGetInfo(const TTintRefinement* r, void* context,
                                               TCMS_RefinementProgressFunction progress)
{
    return info(coreOf(r), context, progress);
}
TCMSRefinementInfo* TCMS_SpotColorRefinementGetInfo(const TSpotColorRefinement* r, void* context,
                                                    TCMS_RefinementProgressFunction progress)
{
    return info(coreOf(r), context, progress);
}

int TCMS_SpotColorRefinementPauseRefinement(TSpotColorRefinement* r, int index)
{
    auto* ink = inkOf(r, index);
    if (!ink)
        return -1;
    // Only the wish is noted. The patches remain valid and can still be measured until the next
    // iterate changes the status.
    ink->paused = true;
    return 0;
}

int TCMS_SpotColorRefinementResumeRefinement(TSpotColorRefinement* r, int index)
{
    auto* ink = inkOf(r, index);
    if (!ink)
        return -1;
    ink->paused = false;
    return 0;
}

int TCMS_SpotColorRefinementIsPaused(const TSpotColorRefinement* r, int index)
{
    const auto* ink = inkOf(r, index);
    return ink && ink->paused ? 1 : 0;
}

int TCMS_SpotColorRefinementGenerateGridCharts(TSpotColorRefinement* r, void* context,
                                               TCMS_RefinementProgressFunction progress)
{
    InkRefinementCore* core = coreOf(r);
    if (!core)
        return -1;
    for (std::size_t i = 0; i < core->inks.size(); ++i) {
        InkRefinementCore::Ink& ink = core->inks[i];
        // Replaces any earlier grid and puts the best recipe first, as patch 0.
        ink.grid.assign(1, ink.best);
        for (int c = 0; c < core->channels; ++c) {
            if (!core->usable(c))
                continue;
            // Two patches per usable channel: four open channels give 1 + 8 = 9. At the edge the
            // clamp shortens the step, so 0.98 gives 1.0 and 0.93.
            for (double delta : {0.05, -0.05}) {
                std::vector<double> patch = ink.best;
                patch[std::size_t(c)] = std::clamp(patch[std::size_t(c)] + delta, 0.0, 1.0);
                ink.grid.push_back(std::move(patch));
            }
        }
        if (!reportProgress(context, progress, 100.0 * double(i + 1) / double(core->inks.size())))
            return -1;
    }
    return 0;
}

int TCMS_SpotColorRefinementGetNrGridPatches(const TSpotColorRefinement* r, int index)
{
    const auto* ink = inkOf(r, index);
    return ink ? int(ink->grid.size()) : 0;
}

int TCMS_SpotColorRefinementGetGridPatch(const TSpotColorRefinement* r, int index, int patch, double* values)
{
    const auto* ink = inkOf(r, index);
    if (!ink || !values || patch < 0 || patch >= int(ink->grid.size()))
        return -1;
    for (std::size_t c = 0; c < ink->grid[std::size_t(patch)].size(); ++c)
        values[c] = 1.0 - ink->grid[std::size_t(patch)][c];
    return 0;
}

std::vector<std::vector<double>> TCMS_TintRefinementGetModifications(const TTintRefinement* r, int index)
{
    // The three rows for L, a and b exist even for an unknown ink; they are then empty.
    std::vector<std::vector<double>> rows(3);
    const InkRefinementCore* core = coreOf(r);
    if (!core || index < 0 || index >= int(core->inks.size()))
        return rows;
    const InkRefinementCore::Ink& ink = core->inks[std::size_t(index)];
    for (double percentage : ink.raster) {
        std::vector<double> tint = ink.best;
        for (double& v : tint)
            v *= percentage / 100.0;
        const huecore::Lab lab = core->toLab(tint);
        for (std::size_t row = 0; row < 3; ++row)
            rows[row].push_back(lab[row]);
    }
    return rows;
}

std::vector<double> TCMS_TintRefinementGetPercentageList(const TTintRefinement* r, int index)
{
    const InkRefinementCore* core = coreOf(r);
    if (!core || index < 0 || index >= int(core->inks.size()))
        return {};
    return core->inks[std::size_t(index)].raster;
}
