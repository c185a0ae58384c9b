// Screen resources: for every angle of a screen set the rulings available
// and the screen file of each; names, file candidates, the reading of the
// "angles" and "lin_<a>" sections, and the choice of a lineature entry.
#pragma once

#include <functional>
#include <string>
#include <vector>

namespace dotsim {

struct lineature_entry
{
    double ruling = 0;
    std::string file;
    int REV = 0, SHIFT = 0, SWAPCHAINDIR = 0;
    std::vector<int> beams; // at most 24
};

struct angle_row
{
    int angle = 0;
    double smallest = 0, largest = 0;
    int reference = -1; // the angle whose rulings this row shares
    std::vector<lineature_entry> rulings;
};

struct screen_resource
{
    std::string name;
    int modulo = 0;
    std::vector<int> angles;
    std::vector<angle_row> rows;
};

// A value of the resource database: topic and key to text; false when absent.
using ResourceLookup = std::function<bool(const std::string& topic, const std::string& key, std::string& value)>;

// "scr<R><dot>[<group>]<suffix>", the dot "ys" taking "_def" for the suffix.
std::string resourceName(double resolution, const std::string& resourceDot, int colourGroup, const std::string& suffix);

struct ResourceFile
{
    std::string file;
    bool scaled; // found under the 4000 or 600 form: rulings scale by R / base
    int base;    // 4000 or 600 for scaled files
};
// The files to try, first hit wins: name.re2, 4000-form.re2, name.res,
// 4000-form.res, and the 600 form .res when the 4000 form is a scr4000x8 one.
std::vector<ResourceFile> resourceFileCandidates(const std::string& name);

// Reads the sections into res. restricted: drop the 30/60/120/150 angles
// (unless ALLOW_3060_ANGLES) and rulings above R * 360 / 4000. 0 or -1
// after an error message.
int readScreenResource(screen_resource& res, const ResourceLookup& lookup, bool restricted, bool scaled, int scaleBase,
                       double resolution, int debug);

// The lineature entry for a request: row of the angle, ruling choice, and
// the yellow moiré steps (0 = not a yellow request). -1 when the row has no
// rulings; tableAngle receives the row's angle.
int chooseLineature(const screen_resource& res, double angle, double ruling, int yellowSteps, bool yellow,
                    int* rowIndex, int* tableAngle, int debug);

} // namespace dotsim
