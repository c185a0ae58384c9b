// The blank-sheet rule and the predictions it takes from a chart's profile.
#include "WizardParts/BlankSheetCheck.h"

#include "Imported/HueCoreShared/ProcessColours.h"
#include "Imported/HueCoreShared/ProcessProfiles.h"
#include "Models/ProfileModel.h"
#include "Models/StrategyModel.h"

#include <boost/pointer_cast.hpp>

#include <algorithm>
#include <cmath>

namespace {

using blanksheet::Lab;

double deltaE(const Lab& x, const Lab& y)
{
    const double dL = x[0] - y[0], da = x[1] - y[1], db = x[2] - y[2];
    return std::sqrt(dL * dL + da * da + db * db);
}

} // namespace

blanksheet::Verdict sheetVerdict(const std::vector<BlankSheetPatch>& patches,
                                 const std::vector<std::optional<blanksheet::Lab>>& solids,
                                 const blanksheet::PatchPrediction& predict)
{
    using namespace blanksheet;
    if (patches.size() < kFewestPatches)
        return Verdict::Taken;
    Lab mean{0.0, 0.0, 0.0};
    for (const BlankSheetPatch& patch : patches)
        for (std::size_t k = 0; k < 3; ++k)
            mean[k] += patch.lab[k] / double(patches.size());
    for (const BlankSheetPatch& patch : patches)
        if (deltaE(patch.lab, mean) > kSameReading)
            return Verdict::Taken;
    // The readings are alike. The chart expects them apart where an ink's
    // amounts differ clearly between the patches, unless what is known of
    // that ink expects too little to show over that range (a clear coat, a
    // pale ink at low amounts): a printed page of such inks reads alike and
    // is the user's to take.
    std::size_t channels = 0;
    for (const BlankSheetPatch& patch : patches)
        channels = std::max(channels, patch.device.size());
    bool unforeseen = false;
    for (std::size_t c = 0; c < channels; ++c) {
        double low = 1e9, high = -1e9;
        const BlankSheetPatch* most = nullptr;
        for (const BlankSheetPatch& patch : patches) {
            const double amount = c < patch.device.size() ? patch.device[c] : 0.0;
            low = std::min(low, amount);
            if (amount > high) {
                high = amount;
                most = &patch;
            }
        }
        if (high - low < kDifferentInk)
            continue;
        std::optional<double> expected;
        if (const std::optional<Lab> solid = c < solids.size() ? solids[c] : std::nullopt) {
            expected = std::min(high - low, 100.0) / 100.0 * deltaE(*solid, mean);
        } else if (predict && most) {
            // The patch with the most of the ink against the same patch with
            // the least of it: over other inks (a pale ink over black) an ink
            // may show less than on paper.
            std::vector<double> least = most->device;
            least.resize(channels, 0.0);
            least[c] = low;
            const std::optional<Lab> withMost = predict(most->device);
            const std::optional<Lab> withLeast = predict(least);
            if (withMost && withLeast)
                expected = deltaE(*withMost, *withLeast);
        }
        if (!expected) {
            unforeseen = true;
            continue;
        }
        if (*expected >= kPredictedDifference)
            return Verdict::Refused;
    }
    return unforeseen ? Verdict::Unforeseen : Verdict::Taken;
}

blanksheet::PatchPrediction profilePatchPrediction(const boost::shared_ptr<ProfileModel>& profile)
{
    if (!profile)
        return {};
    return [profile](const std::vector<double>& device) -> std::optional<Lab> {
        const TProc* handle = profile->handle();
        if (!handle || device.empty() || int(device.size()) != TCMS_ProcGetChannels(handle))
            return std::nullopt;
        // The colour library takes each channel as 1 - coverage.
        std::vector<double> encoded;
        for (double percent : device)
            encoded.push_back(1.0 - std::clamp(percent, 0.0, 100.0) / 100.0);
        double lab[3] = {0.0, 0.0, 0.0};
        if (TCMS_ProcToLAB(handle, encoded.data(), 1, lab, nullptr) != 0 || !std::isfinite(lab[0])
            || !std::isfinite(lab[1]) || !std::isfinite(lab[2]))
            return std::nullopt;
        return Lab{lab[0], lab[1], lab[2]};
    };
}

blanksheet::PatchPrediction strategyPatchPrediction(const boost::shared_ptr<ColorObjectModel>& strategy)
{
    const auto model = boost::dynamic_pointer_cast<StrategyModel>(strategy);
    return model ? profilePatchPrediction(model->effectiveProfile()) : blanksheet::PatchPrediction();
}
