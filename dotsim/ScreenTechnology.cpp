// Screen technologies: parameter comparison and the treatments of new
// blocks through the screen library.
#include "dotsim/ScreenTechnology.h"

#include "dotsim/ScreenMessages.h"

#include "Imported/HalftoneLibShared/ScreenLibrary.h"

#include <cmath>
#include <cstdlib>
#include <cstring>

namespace dotsim {

// The tests run in ascending order of their codes and stop at the first difference, so a smaller
// code hides later ones: blocks that differ in both the Swingle angle and the technology give 2,
// and 21 means that everything before it matched.
int compareTechnology(const technology_params& a, const technology_params& b)
{
    // The tolerance is absolute, not relative: 45.00005 and 45 count as equal, 45.001 and 45 do
    // not.
    auto differ = [](double x, double y) { return std::fabs(x - y) > 0.0001; };
    // clang-format off
    if (differ(a.swingleRuling, b.swingleRuling)) return 1;
    if (differ(a.swingleAngle, b.swingleAngle)) return 2;
    if (a.swingleShape != b.swingleShape) return 3;
    if (a.minDotHighlight != b.minDotHighlight) return 10;
    if (a.minDotShadow != b.minDotShadow) return 11;
    if (a.rumboProgressiveHighlight != b.rumboProgressiveHighlight) return 12;
    if (a.rumboProgressiveShadow != b.rumboProgressiveShadow) return 13;
    if (differ(a.rumboDistHighlight, b.rumboDistHighlight)) return 14;
    if (differ(a.rumboDistShadow, b.rumboDistShadow)) return 15;
    if (a.rumboScaffoldHighlight != b.rumboScaffoldHighlight) return 16;
    if (a.rumboScaffoldShadow != b.rumboScaffoldShadow) return 17;
    if (a.technology != b.technology) return 21;
    // clang-format on
    return 0;
}

const char* technologyName(int technology)
{
    static const char* const kNames[] = {"", "QuellanXM", "Vortel", "Seamless", "VortelXM"};
    return technology >= 0 && technology < 5 ? kNames[technology] : "";
}

namespace {

// The treated data replaces the block's chain data.
void replaceData(screen_block& block, unsigned char* data, int length)
{
    // The block owns its chain data, so the old buffer is freed here and the new one must be fit
    // for free() as well.
    std::free(block.chainData);
    block.chainData = data;
    // The treatments are given the header and not the block, so both lengths must follow the data
    // or the next treatment works with a stale one.
    block.SCRDATLEN = length;
    block.header.SCRDATLEN = length;
}

bool takesMinimumDots(const char* key)
{
    static const char* const kPlain[] = {"m", "mf", "ys", "o", "k"};
    for (const char* p : kPlain)
        if (std::strcmp(key, p) == 0)
            return false;
    return true;
}

} // namespace

int applyTechnology(screen_block& block, double resolution, int debug)
{
    const technology_params& t = block.technology;
    // Counts of 0 and 1 ask for nothing; a 2 at either end of the scale is enough to start the
    // treatment.
    if (takesMinimumDots(block.key) && block.header.word104 != 25 && (t.minDotHighlight > 1 || t.minDotShadow > 1)) {
        unsigned char* out = nullptr;
        const int length = SsbRumbo(nullptr, &block.header, block.chainData, &out, &t, debug);
        if (length < 0)
            SCRSEL_ERROR(
                "Error applying QuellanXM on Dot %s, Angle %d, Ruling %d, Highlights %d, Shadows %d (File %s line %d dd %s)",
                block.key, block.angle, block.ruling, t.minDotHighlight, t.minDotShadow);
        else
            replaceData(block, out, length);
    }
    // This step comes second and reads the chain data afresh, so it works on the result of the
    // minimum dots where they were applied.
    if (std::fabs(t.swingleRuling) > 0.00001) {
        unsigned char* out = nullptr;
        const int length = SsbSwingle(nullptr, &block.header, block.chainData, &out, &t, resolution, debug);
        if (length < 1) {
            SCRSEL_ERROR("Error applying Swingle on Dot %s, Angle %d, Ruling %d (File %s line %d dd %s)", block.key,
                         block.angle, block.ruling);
            // The block still has the data it had before this step, minimum dots included.
            return -1;
        }
        replaceData(block, out, length);
    }
    return 0;
}

} // namespace dotsim
