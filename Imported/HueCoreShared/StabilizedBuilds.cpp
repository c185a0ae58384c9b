// Stabilised colour builds: the profile's inversion of the colour, limited
// by the caller's ceiling and ink usage, then the stabilise rules that apply
// to every ink (the "other inks" drop and force-to-solid rule and the
// limit on the number of inks).
#include "Imported/HueCoreShared/StabilizedBuilds.h"

#include "Imported/CommonBitsShared/CommonBits.h"
#include "Imported/HueCoreShared/Private/CallControl.h"
#include "Imported/HueCoreShared/ProcessColours.h"
#include "Imported/HueCoreShared/ProcessProfiles.h"
#include "Imported/HueCoreShared/StrategyInks.h"

#include <algorithm>
#include <numeric>
#include <string>
#include <vector>

// The build is worked out in a local vector, and values is written only at the end. The entry
// values therefore stay readable as ceilings, and a failing call leaves both values and count as
// they were.
int TCMS_ProcGenerateStabilizedColorBuild(const TProc* proc, const void* par, const double* lab, double* values,
                                          int* count, const char* inkUsage, int policy, double tolerance)
{
    if (huecore::enterCall("TCMS_ProcGenerateStabilizedColorBuild", inkUsage ? inkUsage : ""))
        return 1;
    if (!proc || !lab || !values || !count) {
        error_set("no process, colour or values");
        return 1;
    }
    const int channels = TCMS_ProcGetChannels(proc);
    if (channels <= 0) {
        error_set("process without channels");
        return 1;
    }
    // Device values run the other way from ink fractions: 1.0 is no ink, so a device value of 0.3
    // becomes an ink of 0.7 below.
    std::vector<double> device(std::size_t(channels), 1.0);
    if (TCMS_ProcFromLAB(proc, lab, 1, device.data(), nullptr, inkUsage) != 0)
        return 1;
    const std::string usage = inkUsage ? inkUsage : "";
    std::vector<double> build(std::size_t(channels), 0.0);
    for (int c = 0; c < channels; ++c) {
        // Channels past the end of a short inkUsage count as usable; only an explicit '-' forces
        // 0.
        const bool usable = std::size_t(c) >= usage.size() || usage[std::size_t(c)] != '-';
        const double ink = std::clamp(1.0 - device[std::size_t(c)], 0.0, 1.0);
        build[std::size_t(c)] = usable ? std::min(ink, std::clamp(values[c], 0.0, 1.0)) : 0.0;
    }
    // The tolerance is a percentage: 5 drops an ink of 0.04 and keeps one of exactly 0.05.
    if (policy == 1 && tolerance > 0.0)
        for (double& ink : build)
            if (ink < tolerance / 100.0)
                ink = 0.0;
    if (par) {
        std::vector<TCMS::DropForceRule> rules;
        TCMS_StabilizeParGetDropForceRules(par, rules);
        for (const TCMS::DropForceRule& rule : rules) {
            if (rule.inkKind != 1)
                continue;
            // Drop comes before force, and both comparisons are strict. With a drop limit of 5 and
            // a solid limit of 95, 0.04 becomes 0, 0.97 becomes 1, and 0.05 and 0.95 stay.
            for (double& ink : build) {
                if (rule.drop && ink > 0.0 && ink * 100.0 < rule.dropPercentage)
                    ink = 0.0;
                if (rule.forceSolid && ink * 100.0 > rule.forceSolidPercentage)
                    ink = 1.0;
            }
        }
        bool limited = false;
        int maxInks = 0;
        TCMS_StabilizeParGetMaxNrInks(par, &limited, &maxInks, nullptr);
        if (limited && maxInks >= 0) {
            // Channel indices are sorted instead of the inks, so build keeps its channel order.
            // The stable sort lets the lower channel win a tie: {0.2, 0.7, 0.2, 0.5} with a limit
            // of 3 loses channel 2.
            std::vector<std::size_t> order(build.size());
            std::iota(order.begin(), order.end(), std::size_t(0));
            std::stable_sort(order.begin(), order.end(),
                             [&build](std::size_t a, std::size_t b) { return build[a] > build[b]; });
            for (std::size_t k = std::size_t(maxInks); k < order.size(); ++k)
                build[order[k]] = 0.0;
        }
    }
    std::copy(build.begin(), build.end(), values);
    *count = int(std::count_if(build.begin(), build.end(), [](double ink) { return ink > 0.0; }));
    return 0;
}
