// Whether the readings of a measured chart page are those of a sheet with
// nothing printed on it: the rule's limits, the patches it weighs, and what
// tells how the chart's inks print (their solids in the ink books, else the
// chart's own profile or strategy).
#pragma once

#include <boost/shared_ptr.hpp>

#include <array>
#include <cstddef>
#include <functional>
#include <optional>
#include <vector>

class ColorObjectModel;
class ProfileModel;

// The rule's limits, in delta E (CIE 1976) and percent of ink.
namespace blanksheet {
// Every reading of bare paper lies within this of the page's mean: a few
// times the instrument's repeatability of a few tenths.
constexpr double kSameReading = 1.0;
// Amounts of an ink that differ by this much between the patches of a page
// are expected to read apart (a test chart of variations around one recipe
// spans some 16 % of each ink)...
constexpr double kDifferentInk = 12.0;
// ...unless what is known of the ink (its solid, or what the chart's
// profile says of its amounts) expects less than this over that range.
constexpr double kPredictedDifference = 2.5;
constexpr std::size_t kFewestPatches = 3;
using Lab = std::array<double, 3>;

// What the chart's own profile or strategy says a patch prints as: the Lab
// of its device values (percent, in the chart's channel order); nullopt
// where it cannot tell.
using PatchPrediction = std::function<std::optional<Lab>(const std::vector<double>& device)>;

enum class Verdict {
    // The readings differ, or read alike as the chart expects them to (a
    // clear coat, a pale ink at low amounts): the page is taken.
    Taken,
    // They read alike where the chart's inks are expected to show: the
    // chart was not printed on the sheet.
    Refused,
    // They read alike, and nothing tells whether an ink of the chart would
    // show: the page is the user's to take, with a warning.
    Unforeseen,
};
} // namespace blanksheet

// One measured patch: the ink amounts asked for (percent per channel) and
// what was read.
struct BlankSheetPatch
{
    std::vector<double> device;
    blanksheet::Lab lab;
};

// The verdict on a page's readings. They count as paper when every reading
// lies within kSameReading of the page's mean. A channel whose amounts
// differ by kDifferentInk or more is expected to show when, over that
// range, its solid (one per channel, nullopt where no book knows the ink)
// differs from the mean read by kPredictedDifference or more; without a
// solid, when the prediction puts the patch with the most of that ink that
// far from the same patch with the least of it. A channel neither tells
// about leaves the page Unforeseen unless another is expected to show.
// Fewer than kFewestPatches patches are always taken.
blanksheet::Verdict sheetVerdict(const std::vector<BlankSheetPatch>& patches,
                                 const std::vector<std::optional<blanksheet::Lab>>& solids,
                                 const blanksheet::PatchPrediction& predict = {});

// Predictions through a profile's device-to-Lab conversion, for a chart in
// the profile's inks (as many channels, in its order): nullopt for another
// channel count or once the profile is closed. Empty without a profile.
blanksheet::PatchPrediction profilePatchPrediction(const boost::shared_ptr<ProfileModel>& profile);
// The same through a colour strategy's effective profile, the one its
// output prints in; empty for no strategy or one without a profile.
blanksheet::PatchPrediction strategyPatchPrediction(const boost::shared_ptr<ColorObjectModel>& strategy);
