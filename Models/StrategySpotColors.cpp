// Spot colours through a colour strategy: one or many spots converted to
// the output inks, the reference Lab of a spot, the Lab of ink values and
// back.
#include "Models/StrategySpotColors.h"

#include "Models/InkModel.h"
#include "Models/ModelTexts.h"
#include "Models/StrategyModel.h"
#include "Models/StrategyProgress.h"

#include "AppServices/LogStreams.h"
#include "AppServices/Progress.h"
#include "AppServices/TextLookup.h"
#include "Keywords/Exception.h"

#include "Imported/HueCoreShared/ColourStrategies.h"
#include "Imported/HueCoreShared/ProcessColours.h"
#include "Imported/HueCoreShared/SpotConversion.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <map>
#include <ostream>
#include <stdexcept>

namespace {

// Sets the progress, when there is one, to 100 on every way out.
struct FinishProgress
{
    // Borrowed, not owned, and it must outlive this object.
    Progress* progress;
    ~FinishProgress()
    {
        if (progress)
            progress->setValue(100);
    }
};

std::string convertingText(const InkModelPtr& ink)
{
    return localizeReplace1("CONVERTING SPOT COLOR: %s", {"%s", ink ? ink->name() : std::string()}, std::string());
}

// Ink values near the previous ones that the strategy predicts as the
// target: Gauss-Newton steps of the least ink change from the previous
// values, over the inks they or a fresh conversion of the target use. A fresh
// conversion may separate the colour otherwise (less black and more colour,
// say), and a drifted press does not miss another separation as it missed the
// one printed: the correction would then chase that difference rather than
// the one measured. Where the previous separation cannot reach what the fresh
// conversion reaches, the fresh conversion it is.
std::vector<double> valuesTowards(const StrategySpotColors& spots, const StrategyModel& strategy,
                                  const std::vector<double>& previous, const std::set<InkModelPtr>& inks,
                                  const double target[3])
{
    // Ink i must mean the same in both vectors. convertLabColor() writes the profile inks and may
    // lengthen the vector but does not shorten it, so the resize cuts it back. With 6 previous
    // values and a 4-ink profile, entries 4 and 5 stay 0.
    std::vector<double> fresh(previous.size(), 0.0);
    spots.convertLabColor(target, inks, fresh);
    fresh.resize(previous.size(), 0.0);
    // Predicts the Lab of the values into lab and returns its straight-line distance from the
    // target, the measure that every decision below compares.
    const auto labOf = [&](const std::vector<double>& values, std::array<double, 3>& lab) {
        lab = {0.0, 0.0, 0.0};
        strategy.exceptionLab(values, lab.data(), InkModelPtr());
        return std::hypot(lab[0] - target[0], lab[1] - target[1], lab[2] - target[2]);
    };
    std::vector<std::size_t> used;
    // Inks at or below 0.1 percent in both separations are left out, so the steps cannot bring in
    // an ink that neither of them uses.
    for (std::size_t i = 0; i < previous.size(); ++i)
        if (previous[i] > 1e-3 || fresh[i] > 1e-3)
            used.push_back(i);
    std::vector<double> values = previous;
    std::array<double, 3> now{};
    double best = labOf(values, now);
    // Ends after six steps, or sooner when within 0.05 of the target. Each step costs one
    // prediction per used ink and one more for the trial values.
    for (int step = 0; step < 6 && best > 0.05 && !used.empty(); ++step) {
        // J (3 x inks) by forward differences of one percent.
        std::vector<std::array<double, 3>> j(used.size());
        for (std::size_t k = 0; k < used.size(); ++k) {
            std::vector<double> moved = values;
            // Steps down where there is no room above: 0.995 is tried at 0.985. Dividing by the
            // signed h keeps the slope's sign right.
            const double h = moved[used[k]] + 0.01 <= 1.0 ? 0.01 : -0.01;
            moved[used[k]] += h;
            std::array<double, 3> lab{};
            labOf(moved, lab);
            for (int c = 0; c < 3; ++c)
                j[k][std::size_t(c)] = (lab[std::size_t(c)] - now[std::size_t(c)]) / h;
        }
        // The least change d = J^T (J J^T)^-1 r, slightly damped.
        double m[3][3] = {};
        // J J^T is 3 x 3 however many inks are used, so the system to solve stays the same size
        // for four inks or seven.
        for (int p = 0; p < 3; ++p)
            for (int q = 0; q < 3; ++q)
                for (const auto& column : j)
                    m[p][q] += column[std::size_t(p)] * column[std::size_t(q)];
        // With fewer than three used inks, or inks that move the colour alike, J J^T has no
        // inverse. The damping grows with the matrix, and the small constant keeps the diagonal
        // above zero even when no ink changes the colour.
        const double damping = 1e-6 * (m[0][0] + m[1][1] + m[2][2]) + 1e-12;
        for (int p = 0; p < 3; ++p)
            m[p][p] += damping;
        const double det = m[0][0] * (m[1][1] * m[2][2] - m[1][2] * m[2][1])
                           - m[0][1] * (m[1][0] * m[2][2] - m[1][2] * m[2][0])
                           + m[0][2] * (m[1][0] * m[2][1] - m[1][1] * m[2][0]);
        // Written as a negation so that a NaN determinant ends the steps as well as a zero one.
        if (!(std::fabs(det) > 0.0))
            break;
        const double r[3] = {target[0] - now[0], target[1] - now[1], target[2] - now[2]};
        double y[3] = {};
        for (int p = 0; p < 3; ++p)
            for (int q = 0; q < 3; ++q) {
                // The cyclic indices give each cofactor its sign without a separate factor, and
                // taking rows from q and columns from p transposes them as the inverse needs. For
                // p = 0, q = 1 the term is m[2][1] * m[0][2] - m[2][2] * m[0][1].
                const int p1 = (q + 1) % 3, p2 = (q + 2) % 3, q1 = (p + 1) % 3, q2 = (p + 2) % 3;
                y[p] += (m[p1][q1] * m[p2][q2] - m[p1][q2] * m[p2][q1]) / det * r[q];
            }
        std::vector<double> next = values;
        // Held to 0..1, the range of an ink value. What the limit takes off a step is left to the
        // next one, which measures its slopes anew from the limited values.
        for (std::size_t k = 0; k < used.size(); ++k)
            next[used[k]] = std::clamp(values[used[k]] + j[k][0] * y[0] + j[k][1] * y[1] + j[k][2] * y[2], 0.0, 1.0);
        std::array<double, 3> lab{};
        const double d = labOf(next, lab);
        // Only a strictly closer result is taken, so values is the best found so far; a NaN
        // distance stops here too.
        if (!(d < best))
            break;
        // These three describe the same point and must change together, since the next slopes are
        // taken from now.
        best = d;
        values = next;
        now = lab;
    }
    std::array<double, 3> freshLab{};
    // The fresh conversion must be closer by more than 0.5 to win. With the fresh one 0.4 off, a
    // best of 1.2 gives way to it (1.2 > 0.9), while a best of 0.8 is kept.
    return best > labOf(fresh, freshLab) + 0.5 ? fresh : values;
}

} // namespace

TColTransf* StrategySpotColors::handle() const { return m_strategy.handle(); }

bool StrategySpotColors::referenceLab(const InkModelPtr& ink, double* lab) const
{
    // On these early returns lab is left as it was, so the caller must look at the result before
    // using it.
    if (!handle() || !ink || !ink->tinkHandle() || !lab)
        return false;
    if (TCMS_ColTransfGetReferenceLab(handle(), ink->tinkHandle(), lab) != 0) {
        logErrorStream() << "TCMS_ColTransfGetReferenceLab() failed for spot color: " << ink->inkName() << '\n';
        return false;
    }
    return true;
}

void StrategySpotColors::convertSpotColor(const InkModelPtr& ink, std::vector<double>& output, Progress* progress) const
{
    convertSpotColor(ink, std::set<InkModelPtr>(), output, progress);
}

void StrategySpotColors::convertSpotColor(const InkModelPtr& ink, const std::set<InkModelPtr>& inksForMC,
                                          std::vector<double>& output, Progress* progress) const
{
    // Without a handle the output stays as the caller passed it, and nothing is thrown.
    if (!handle())
        return;
    if (!ink || ink->isMissing())
        throw std::runtime_error("Could not convert missing spot color: " + (ink ? ink->name() : std::string()));
    TInk* channel = ink->tinkHandle();
    const std::string usage = m_strategy.inkUsageText(inksForMC);
    if (TCMS_ColTransfInitOutputSpace(handle(), &channel, 1) != 0)
        throw Exceptions::Exception(m_strategy.errorText());
    // channels is the order in which the transform writes its bytes, targets the order the caller
    // gets its values in; the loop at the end maps one to the other. The checked form throws for a
    // missing ink before the conversion is set up.
    const std::vector<InkModelPtr> channels = m_strategy.transformOutputInks(false);
    const std::vector<InkModelPtr> targets = m_strategy.outputInks();

    const double opacity = 0.0;
    int status = 0;
    {
        // Held just for the set-up call, so that the thread's earlier progress is active again as
        // soon as it returns.
        ActiveStrategyProgress active(progress);
        status =
            TCMS_ColTransfInitConvert(handle(), &channel, &opacity, 1, 1, 0, 255, int(channels.size()), 0, 255, 1, 1,
                                      strategyProgressCallback, usage.c_str(), progress, nullptr, nullptr, true);
    }
    // Whatever was set up is ended on every way out.
    struct EndConvert
    {
        // Stands before the cancel and status tests, so their return and throw also end the
        // conversion.
        TColTransf* handle;
        ~EndConvert() { TCMS_ColTransfEndConvert(handle); }
    } end{handle()};
    // Tested before the status, so that a set-up stopped by the user returns quietly, with output
    // unchanged, instead of being raised as an error.
    if (progress && progress->isCancelled())
        return;
    if (status != 0)
        throw Exceptions::Exception(m_strategy.errorText());

    // One pixel with the spot at 255; the answer is one byte for each output channel.
    unsigned char input[2] = {255, 0};
    std::vector<unsigned char> bytes(channels.size(), 0);
    if (TCMS_ColTransfConvertAligned(handle(), input, bytes.data(), 1) != 0)
        throw Exceptions::Exception(m_strategy.errorText());
    const std::map<int, int> doubleStrike = TCMS_ColTransfGetDoubleStrikeInksInOutput(handle());

    std::vector<double> result(targets.size(), 0.0);
    for (std::size_t k = 0; k < targets.size(); ++k) {
        // Compares the shared pointers, not the names, so both lists must hold the same model
        // object for an ink. A target the transform does not print keeps its 0.
        const auto found = std::find(channels.begin(), channels.end(), targets[k]);
        if (found == channels.end())
            continue;
        const int i = int(found - channels.begin());
        result[k] = bytes[std::size_t(i)] / 255.0;
        // The map leads from a channel to the index of a second one whose amount is added to it.
        // The sum may pass 1: bytes 255 and 51 give 1.0 + 0.2 = 1.2.
        if (const auto hit = doubleStrike.find(i);
            hit != doubleStrike.end() && hit->second >= 0 && std::size_t(hit->second) < bytes.size())
            result[k] += bytes[std::size_t(hit->second)] / 255.0;
    }
    // Swapped in only once everything has succeeded, so a throw above leaves the caller's values
    // alone.
    output.swap(result);
    if (progress)
        progress->setValue(100);
}

void StrategySpotColors::convertSpotColors(const std::vector<InkModelPtr>& inks, std::vector<std::vector<double>>& rows,
                                           Progress* progress) const
{
    convertSpotColors(inks, std::set<InkModelPtr>(), rows, progress);
}

void StrategySpotColors::convertSpotColors(const std::vector<InkModelPtr>& inks, const std::set<InkModelPtr>& inksForMC,
                                           std::vector<std::vector<double>>& rows, Progress* progress) const
{
    // These zero rows are what the caller gets without a handle; a converted row is replaced whole
    // by convertSpotColor().
    const std::size_t n = std::size_t(std::max(0, m_strategy.numOutputInks()));
    rows.assign(inks.size(), std::vector<double>(n, 0.0));
    // Must come before the first return, so that the empty case also ends at 100.
    FinishProgress finish{progress};
    if (!handle() || inks.empty())
        return;
    {
        // The first spot has the range 0 to 25 to itself and reports through this child. The
        // others share the rest: with 4 inks the values set are 43.75, 62.5 and 81.25.
        Progress first(progress, 0.0, 25.0, true);
        first.setText(localizeKey("INITIALIZING CONVERSION"));
        if (progress)
            progress->setText(convertingText(inks[0]));
        convertSpotColor(inks[0], inksForMC, rows[0], &first);
    }
    for (std::size_t i = 1; i < inks.size(); ++i) {
        if (progress && progress->isCancelled()) {
            // Drops the rows not yet begun: cancelled before the third of 5 inks, 2 rows remain,
            // so a caller must not expect one row per ink.
            rows.resize(i);
            return;
        }
        if (progress) {
            progress->setText(convertingText(inks[i]));
            progress->setValue(double(i) / double(inks.size()) * 75.0 + 25.0);
        }
        // Gets no progress, because convertSpotColor() would set it to 100 after each ink. A
        // cancel is therefore noticed between inks, not within one.
        convertSpotColor(inks[i], inksForMC, rows[i], nullptr);
    }
}

bool StrategySpotColors::profileInkValuesToLab(const std::vector<double>& values, double* lab) const
{
    // The source profile comes first; the destination profile serves only where there is none.
    ProfileModelPtr profile = m_strategy.sourceProfileOrNull();
    if (!profile)
        profile = m_strategy.destinationProfileOrNull();
    if (!profile || !profile->handle() || !lab)
        return false;
    // The profile counts the other way round, with 1 for no ink: an ink value of 0.3 goes in as
    // 0.7. Inks without a value stay at 1, and values beyond the profile's inks are ignored.
    std::vector<double> device(std::size_t(std::max(0, profile->numInks())), 1.0);
    for (std::size_t k = 0; k < device.size() && k < values.size(); ++k)
        device[k] = 1.0 - values[k];
    if (TCMS_ProcToLAB(profile->handle(), false, device.data(), lab, nullptr, 1, nullptr) != 0) {
        logErrorStream() << "Could not convert ink values to Lab" << '\n';
        return false;
    }
    return true;
}

int StrategySpotColors::convertLabColor(const double* lab, const std::set<InkModelPtr>&,
                                        std::vector<double>& output) const
{
    const ProfileModelPtr profile = m_strategy.effectiveProfile();
    if (!profile || !profile->handle() || !lab)
        throw std::runtime_error("StrategyModel::convertLabColor() could not get print proc");
    const int m = std::max(0, profile->numInks());
    std::vector<double> device(std::size_t(m), 1.0);
    const std::string usage = m_strategy.inkUsageText(m_strategy.inksForMC());
    if (TCMS_ProcFromLAB(profile->handle(), false, lab, device.data(), nullptr, nullptr, 0, usage.c_str(), 1, nullptr,
                         0, 0.0, 0)
        != 0)
        throw std::runtime_error(m_strategy.errorText());
    // Only ever lengthened: entries after the profile's inks keep what the caller had in them, so
    // a caller who wants zeros there must set them first.
    if (output.size() < device.size())
        output.resize(device.size(), 0.0);
    for (std::size_t i = 0; i < device.size(); ++i)
        output[i] = 1.0 - device[i];
    // The number of profile inks written, which can be less than output.size().
    return m;
}

int StrategySpotColors::correctedInkValues(const std::vector<double>& values, const double* measuredLab,
                                           const std::set<InkModelPtr>& excluded, std::vector<double>& output) const
{
    double predicted[3] = {0.0, 0.0, 0.0};
    m_strategy.exceptionLab(values, predicted, InkModelPtr());
    double target[3];
    // Mirrors the measured error about the prediction: predicted L 50 and measured 53 give a
    // target of 47, so a print that is off by the same 3 lands on 50.
    for (int c = 0; c < 3; ++c)
        target[c] = 2.0 * predicted[c] - measuredLab[c];
    return convertLabColor(target, excluded, output);
}

int StrategySpotColors::refineFromSample(const std::vector<double>& previous, const double* measuredLab,
                                         const std::set<InkModelPtr>& inks, std::vector<double>& output,
                                         const double* aimLab) const
{
    double predicted[3] = {0.0, 0.0, 0.0};
    m_strategy.exceptionLab(previous, predicted, InkModelPtr());
    // Without an aim the prediction itself is the aim, which gives the same target as
    // correctedInkValues().
    const double* aim = aimLab ? aimLab : predicted;
    // The aim moved by the press error: predicted 50, aim 52 and measured 53 give 49. measuredLab
    // must point to three values, as it is read unchecked.
    const double target[3] = {predicted[0] + aim[0] - measuredLab[0], predicted[1] + aim[1] - measuredLab[1],
                              predicted[2] + aim[2] - measuredLab[2]};
    // Unlike correctedInkValues(), which separates the target afresh, this stays near the previous
    // values where it can. The result has as many entries as previous, and that is the count
    // returned.
    output = valuesTowards(*this, m_strategy, previous, inks, target);
    return int(output.size());
}
