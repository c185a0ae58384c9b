// What a process refinement remembers of each chart patch it learnt from:
// the patch's device values, the profile's aim for it and, one step per
// cycle, what was printed and measured, with the refinement's verdict.
#pragma once

#include <vector>

struct TProcRefinement;

namespace TCMS {

struct TProcRefinementPairHistory
{
    struct GridPoint
    {
        std::vector<double> channels;
        std::vector<double> lab;
    };
    // action: 0 keep, 1 refine, 2 on hold, 3 print grid chart, 4 revert.
    struct Step
    {
        std::vector<double> channels;
        std::vector<double> lab;
        std::vector<GridPoint> gridPoints;
        int action = 0;
    };

    // Device values, one per channel, 1 standing for no ink.
    std::vector<double> channels;
    // The device values a revert went back to (the patch's own until then).
    std::vector<double> revertedChannels;
    // The profile's L*, a*, b* for the patch.
    std::vector<double> target;
    std::vector<Step> steps;
    // 0 on target, 1 can be refined, 2 refinement stopped (it cannot get
    // closer).
    int state = 0;
};

} // namespace TCMS

// One entry per patch learnt, in the order the patches first came; each
// cycle's measurement of the patch is one step. 0, or -1 without a
// refinement.
int TCMS_ProcRefinementGetHistory(const TProcRefinement* refinement,
                                  std::vector<TCMS::TProcRefinementPairHistory>& histories);
