// Plane geometry, display colours of a plane through Little CMS, and gamut
// masks by a round trip through the profile's own tables.
#include "Imported/HueToolsShared/GamutPlanes.h"

#include "Imported/HueCoreShared/ProcessColours.h"
#include "Imported/HueCoreShared/ProcessProfiles.h"
#include "Imported/HueKernelShared/LabSpace.h"

#include <lcms2.h>

#include <cmath>
#include <cstdio>
#include <numbers>

namespace {

// Planes beyond this many samples a side are refused rather than allocated.
constexpr int kMaxSide = 4096;

// Both sides must be at least 1. The upper limit also keeps the sample count, at most 4096 * 4096
// = 16777216, within the int and 32-bit counts that the library calls take.
bool validSize(int width, int height) { return width > 0 && height > 0 && width <= kMaxSide && height <= kMaxSide; }

} // namespace

// Coordinates are first scaled to a 256-sample plane, so the same colours are covered at any size.
// At width 512, column 256 gives sx = 128, which is a* = 0 or chroma 0. Width and height must not
// be zero.
void TPlane::labAt(int x, int y, double lab[3]) const
{
    const double sx = x * 256.0 / width, sy = y * 256.0 / height;
    if (type == LightnessChroma) {
        const double h = value * std::numbers::pi / 180.0, chroma = sx - 128.0;
        // Row 0 is L* 100 and the middle row is (256 - 128) / 2.56 = 50.
        lab[0] = (256.0 - sy) / 2.56;
        lab[1] = chroma * std::cos(h);
        lab[2] = chroma * std::sin(h);
    } else {
        lab[0] = value;
        lab[1] = sx - 128.0;
        lab[2] = 128.0 - sy;
    }
}

BackgroundGenerator::BackgroundGenerator()
{
    cmsHPROFILE lab = cmsCreateLab4Profile(nullptr);
    cmsHPROFILE srgb = cmsCreate_sRGBProfile();
    transform_ = cmsCreateTransform(lab, TYPE_Lab_DBL, srgb, TYPE_RGB_8, INTENT_RELATIVE_COLORIMETRIC, 0);
    // The transform keeps what it needs from both profiles, so they can be closed at once. If its
    // creation failed, transform_ is null and PlaneGetRgbValues returns null.
    cmsCloseProfile(lab);
    cmsCloseProfile(srgb);
}

BackgroundGenerator::~BackgroundGenerator()
{
    if (transform_)
        cmsDeleteTransform(static_cast<cmsHTRANSFORM>(transform_));
}

boost::shared_ptr<BackgroundGenerator> BackgroundGenerator::Create(const TCMSLibraryPtr&, const std::string&,
                                                                   const std::string&)
{
    return boost::shared_ptr<BackgroundGenerator>(new BackgroundGenerator);
}

TPlanePtr BackgroundGenerator::CreatePlane(int width, int height, TPlane::PlaneType type, double value)
{
    auto plane = boost::make_shared<TPlane>();
    plane->width = width;
    plane->height = height;
    plane->type = type;
    plane->value = value;
    return plane;
}

std::string BackgroundGenerator::GetDefaultProclLinkProduct() { return "dic"; }

std::string BackgroundGenerator::GetDefaultProclLinkName() { return "Lab to Monitor"; }

boost::shared_array<unsigned char> BackgroundGenerator::PlaneGetRgbValues(int width, int height, TPlane::PlaneType type,
                                                                          double value) const
{
    if (!transform_ || !validSize(width, height))
        return {};
    const TPlane plane{width, height, type, value};
    const auto samples = size_t(width) * size_t(height);
    // The doubles are plain L*, a*, b* values, three per sample and tightly packed, as
    // TYPE_Lab_DBL expects. The offset is worked out in size_t so that it cannot overflow an int.
    std::vector<double> lab(samples * 3);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            plane.labAt(x, y, &lab[(size_t(y) * size_t(width) + size_t(x)) * 3]);
    boost::shared_array<unsigned char> rgb(new unsigned char[samples * 3]);
    cmsDoTransform(static_cast<cmsHTRANSFORM>(transform_), lab.data(), rgb.get(), cmsUInt32Number(samples));
    return rgb;
}

// A null name or a profile that does not open leaves proc_ null, and GenerateGamutPlane then
// answers -1. The handle belongs to this object and is released in the destructor.
TGamutGenerator::TGamutGenerator(const TCMSLibraryPtr& library, const char* profileName, int illuminant)
    : proc_(profileName ? TCMS_ProcDBNew(library, profileName) : nullptr)
{
    TCMS_IllumGetXYZ(illuminant, white_);
}

TGamutGenerator::~TGamutGenerator()
{
    if (proc_)
        TCMS_ProcKill(proc_);
}

// Returns a reference to the cached mask, which the next call for another plane or channel mask
// overwrites. An empty result means that the round trip failed. The caller must have checked proc_
// and the plane's size.
const std::vector<unsigned int>& TGamutGenerator::inside(const TPlane& plane, const std::string& mask)
{
    char key[96];
    // Seventeen significant digits tell any two different doubles apart, so planes at nearly equal
    // values never share a cached mask.
    std::snprintf(key, sizeof key, "%d %d %d %.17g ", plane.width, plane.height, int(plane.type), plane.value);
    if (!inside_.empty() && insideKey_ == key + mask)
        return inside_;
    // Both are cleared before the work starts, so a failure below leaves no old mask behind under
    // a key that still matches.
    insideKey_.clear();
    inside_.clear();
    const auto samples = size_t(plane.width) * size_t(plane.height);
    std::vector<double> lab(samples * 3), back(samples * 3);
    double d50[3];
    TCMS_IllumGetXYZ(0, d50);
    // Lab values given for another white go through XYZ to D50 Lab before the round trip. When the
    // whites agree the step is skipped, which saves work and avoids rounding.
    const bool convert = std::abs(d50[0] - white_[0]) + std::abs(d50[2] - white_[2]) > 1e-6;
    const TLabSpace own(white_), reference(d50);
    for (int y = 0; y < plane.height; ++y)
        for (int x = 0; x < plane.width; ++x) {
            double* l = &lab[(size_t(y) * size_t(plane.width) + size_t(x)) * 3];
            plane.labAt(x, y, l);
            if (convert) {
                double xyz[3];
                own.LabToXYZ(l, xyz);
                reference.XYZToLab(xyz, l);
            }
        }
    if (TCMS_ProcLabRoundTrip(proc_, lab.data(), int(samples), back.data(), mask.empty() ? nullptr : mask.c_str()) != 0)
        return inside_;
    inside_.resize(samples);
    for (size_t p = 0; p < samples; ++p) {
        const double* a = &lab[p * 3];
        const double* b = &back[p * 3];
        const double d =
            std::sqrt((a[0] - b[0]) * (a[0] - b[0]) + (a[1] - b[1]) * (a[1] - b[1]) + (a[2] - b[2]) * (a[2] - b[2]));
        // A shift of 1 in each of L*, a* and b* gives d = 1.73 and counts as inside; a shift of
        // exactly 2 is outside.
        inside_[p] = d < 2.0 ? 1u : 0u;
    }
    insideKey_ = key + mask;
    return inside_;
}

// The result is copied into the variant's own mask, so the outline and the filled area can be held
// side by side. On failure the earlier mask of that variant stays readable.
int TGamutGenerator::GenerateGamutPlane(const TPlanePtr& plane, bool variant, const char* channelMask)
{
    if (!proc_ || !plane || !validSize(plane->width, plane->height))
        return -1;
    const std::vector<unsigned int>& in = inside(*plane, channelMask ? channelMask : "");
    if (in.empty())
        return -1;
    std::vector<unsigned int>& out = masks_[variant ? 1 : 0];
    if (!variant) {
        out = in;
    } else {
        const int w = plane->width, h = plane->height;
        out.assign(in.size(), 0u);
        // Positions beyond the plane count as outside, so an area cut off by the plane's edge
        // still gets a closed rim. In a 3 x 3 plane that is wholly inside, the eight outer samples
        // are marked and the centre is not. Diagonal neighbours play no part.
        auto at = [&](int x, int y) { return x >= 0 && y >= 0 && x < w && y < h && in[size_t(y * w + x)] != 0; };
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x)
                if (at(x, y) && !(at(x - 1, y) && at(x + 1, y) && at(x, y - 1) && at(x, y + 1)))
                    out[size_t(y * w + x)] = 1u;
    }
    computed_[variant ? 1 : 0] = true;
    return 0;
}

// The pointer refers to the generator's own storage and holds only until the next
// GenerateGamutPlane for the same variant. count may be null.
const unsigned int* TGamutGenerator::GetLabPlane(int* count, bool variant, const char*) const
{
    const int v = variant ? 1 : 0;
    if (count)
        *count = computed_[v] ? int(masks_[v].size()) : 0;
    return computed_[v] ? masks_[v].data() : nullptr;
}
