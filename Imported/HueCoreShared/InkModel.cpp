// Ink database and the simple subtractive mixing model that turns ink
// coverages into Lab; the n-ink process profiles are sampled from it.
#include "Imported/HueCoreShared/InkModel.h"

#include "Imported/HueCoreShared/Private/CallControl.h"

#include <lcms2.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <iterator>
#include <cstdio>
#include <cstring>
#include <vector>
#include <strings.h>

namespace {

// The strings are literals that live as long as the program, so a table row can be handed about by
// pointer. An ink given to a caller is a copy made by makeInk and can be deleted without touching
// the table.
struct LibraryInk
{
    const char* group;
    const char* name;
    const char* shortName;
    double lab[3];
};

// Solids of the library's process inks (offset-like values).
const LibraryInk kLibrary[] = {
    {"process", "cyan", "C", {55.0, -37.0, -50.0}},     {"process", "magenta", "M", {48.0, 74.0, -3.0}},
    {"process", "yellow", "Y", {89.0, -5.0, 93.0}},     {"process", "black", "K", {16.0, 0.0, 0.0}},
    {"process", "orange", "O", {63.0, 52.0, 70.0}},     {"process", "green", "G", {55.0, -70.0, 25.0}},
    {"process", "violet", "V", {30.0, 45.0, -60.0}},    {"process", "red", "R", {47.0, 68.0, 48.0}},
    {"process", "blue", "B", {25.0, 20.0, -50.0}},      {"process", "white", "W", {95.0, 0.0, 0.0}},
    {"pms1000c", "Warm Red", "WR", {55.0, 71.0, 56.0}}, {"pms1000c", "Reflex Blue", "RB", {24.0, 23.0, -63.0}},
};

// Both the filters and the mix start from this paper. Changing it in one place only would break
// the rule that coverage 0 gives the paper and full coverage of one ink gives back its solid.
const double kPaper[3] = {95.0, 0.0, -2.0};

TInk* makeInk(const char* group, const char* name, const double lab[3])
{
    // Value initialisation clears the text arrays and the numbers first. The ink belongs to the
    // caller and is allocated with new, which is why TInk_Kill uses delete.
    TInk* ink = new TInk{};
    // A name longer than 127 characters is cut here, and the terminating null is still written.
    std::snprintf(ink->group, sizeof ink->group, "%s", group ? group : "");
    std::snprintf(ink->name, sizeof ink->name, "%s", name ? name : "");
    std::memcpy(ink->lab, lab, sizeof ink->lab);
    return ink;
}

const LibraryInk* findLibrary(const char* group, const char* name)
{
    if (!group || !name)
        return nullptr;
    // "pantone" is an alias for the group the table stores, so a found ink carries "pms1000c" as
    // its group whichever of the two was asked for.
    const char* g = strcasecmp(group, "pantone") == 0 ? "pms1000c" : group;
    for (const LibraryInk& i : kLibrary)
        if (strcasecmp(i.group, g) == 0 && strcasecmp(i.name, name) == 0)
            return &i;
    return nullptr;
}

void labToXyz(const double lab[3], double xyz[3])
{
    cmsCIELab l{lab[0], lab[1], lab[2]};
    cmsCIEXYZ x;
    // The white point must be the same D50 that mixFilters uses on its way back to Lab, or a plain
    // round trip would already shift the colour.
    cmsLab2XYZ(cmsD50_XYZ(), &x, &l);
    xyz[0] = x.X;
    xyz[1] = x.Y;
    xyz[2] = x.Z;
}

} // namespace

TInk* TIDB_GetInk(const char* group, const char* name)
{
    huecore::throwIfAsked("TIDB_GetInk");
    const LibraryInk* i = findLibrary(group, name);
    return i ? makeInk(i->group, i->name, i->lab) : nullptr;
}

// Reads three numbers of values for "calibrator" and four for "Crom_offs". The first kind goes
// through an sRGB to Lab transform, the second through the ink mix below. The two unnamed integers
// have no effect.
TInk* TIDB_GetColorInk(const char* kind, const double* values, int, int, const char* name, char* buffer)
{
    if (!kind || !values)
        return nullptr;
    double lab[3];
    if (strcasecmp(kind, "calibrator") == 0) {
        // One value above 1 switches the whole triple to the 0..100 scale: (50, 0.5, 0) becomes
        // (0.5, 0.005, 0), not (0.5, 0.5, 0).
        double scale = (values[0] > 1.0 || values[1] > 1.0 || values[2] > 1.0) ? 100.0 : 1.0;
        double rgb[3];
        for (int c = 0; c < 3; ++c)
            rgb[c] = std::clamp(values[c] / scale, 0.0, 1.0);
        cmsHPROFILE srgb = cmsCreate_sRGBProfile();
        cmsHPROFILE labp = cmsCreateLab4Profile(nullptr);
        cmsHTRANSFORM t = cmsCreateTransform(srgb, TYPE_RGB_DBL, labp, TYPE_Lab_DBL, INTENT_RELATIVE_COLORIMETRIC,
                                             cmsFLAGS_NOOPTIMIZE);
        // The transform does not need the profiles once it is created, so they are closed before
        // the null check and no path leaks them.
        cmsCloseProfile(srgb);
        cmsCloseProfile(labp);
        if (!t)
            return nullptr;
        cmsCIELab l;
        cmsDoTransform(t, rgb, &l, 1);
        cmsDeleteTransform(t);
        lab[0] = l.L;
        lab[1] = l.a;
        lab[2] = l.b;
    } else if (strcasecmp(kind, "Crom_offs") == 0) {
        static const char* kCmyk[] = {"cyan", "magenta", "yellow", "black"};
        TInk process[4];
        const TInk* ptr[4];
        double cov[4];
        for (int c = 0; c < 4; ++c) {
            const LibraryInk* li = findLibrary("process", kCmyk[c]);
            // Only the Lab is filled in, because mixInks reads nothing else of an ink.
            std::memcpy(process[c].lab, li->lab, sizeof li->lab);
            ptr[c] = &process[c];
            // The values arrive inverted: 0.3 means 70 % coverage, and 1.0 means no ink.
            cov[c] = std::clamp(1.0 - values[c], 0.0, 1.0);
        }
        huecore::mixInks(ptr, cov, 4, lab);
    } else {
        return nullptr;
    }
    if (buffer && name)
        std::snprintf(buffer, 128, "%s", name);
    return makeInk("designer", name, lab);
}

void TInk_Kill(TInk* ink) { delete ink; }

int TIDB_BookIsPantoneBook(const char* group)
{
    return group && (strcasecmp(group, "pms1000c") == 0 || strcasecmp(group, "pantone") == 0) ? 1 : 0;
}

int TIDB_Cn2Shrt(const char* group, const char* name, char* out, int capacity)
{
    if (!out || capacity <= 0)
        return 0;
    out[0] = '\0';
    const LibraryInk* i = findLibrary(group, name);
    if (!i)
        return 0;
    std::snprintf(out, size_t(capacity), "%s", i->shortName);
    // This is the length after any cutting to the capacity, not the length the full short name
    // would have had.
    return int(std::strlen(out));
}

int TIDB_Shrt2Cn(const char* group, const char* shortName, char* out, int capacity)
{
    huecore::throwIfAsked("TIDB_Shrt2Cn");
    if (!out || capacity <= 0)
        return 0;
    out[0] = '\0';
    if (!shortName)
        return 0;
    // The given text is the default result, so an unknown group or a missing match still returns
    // it unchanged.
    const char* name = shortName;
    const char* g = group && strcasecmp(group, "pantone") == 0 ? "pms1000c" : group;
    for (const LibraryInk& i : kLibrary)
        if (g && strcasecmp(i.group, g) == 0 && *i.shortName && strcasecmp(i.shortName, shortName) == 0) {
            name = i.name;
            break;
        }
    std::snprintf(out, size_t(capacity), "%s", name);
    return int(std::strlen(out));
}

namespace huecore {

void inkFilter(const TInk& ink, double filter[3])
{
    double solid[3], paper[3];
    labToXyz(ink.lab, solid);
    labToXyz(kPaper, paper);
    // The ratio is taken per XYZ component, and the clamp keeps an ink from making the paper
    // brighter. The library's white has the paper's lightness but b of 0 instead of -2, so its X
    // and Y factors are 1 and its Z factor is about 0.97.
    for (int c = 0; c < 3; ++c)
        filter[c] = std::clamp(solid[c] / paper[c], 0.0, 1.0);
}

void mixFilters(const double* filters, const double* coverage, int count, double lab[3])
{
    // Profiles are built by mixing hundreds of thousands of times: the
    // paper's colour is converted once.
    static const std::array<double, 3> paper = [] {
        std::array<double, 3> xyz{};
        labToXyz(kPaper, xyz.data());
        return xyz;
    }();
    double xyz[3] = {paper[0], paper[1], paper[2]};
    for (int i = 0; i < count; ++i) {
        double t = std::clamp(coverage[i], 0.0, 1.0);
        // Each ink multiplies what the inks before it let through, so their order does not matter.
        // A factor of 0.2 at half coverage gives 1 - 0.5 * 0.8 = 0.6. At coverage 0 the multiplier
        // is 1 and the ink drops out.
        for (int c = 0; c < 3; ++c)
            xyz[c] *= 1.0 - t * (1.0 - filters[3 * i + c]);
    }
    cmsCIEXYZ x{xyz[0], xyz[1], xyz[2]};
    cmsCIELab l;
    cmsXYZ2Lab(cmsD50_XYZ(), &l, &x);
    lab[0] = l.L;
    lab[1] = l.a;
    lab[2] = l.b;
}

void mixInks(const TInk* const* inks, const double* coverage, int count, double lab[3])
{
    std::vector<double> filters(size_t(3 * count));
    for (int i = 0; i < count; ++i)
        inkFilter(*inks[i], &filters[size_t(3 * i)]);
    mixFilters(filters.data(), coverage, count, lab);
}

} // namespace huecore

namespace {
constexpr double kRaster[] = {10.0, 25.0, 50.0, 75.0, 100.0};
}

int TInk_GetNumberOfRasterSteps(const TInk* ink) { return ink ? int(std::size(kRaster)) : 0; }

int TInk_GetRasterPercentages(const TInk* ink, double* percentages)
{
    if (!ink || !percentages)
        return -1;
    std::copy(std::begin(kRaster), std::end(kRaster), percentages);
    return 0;
}
