// Image generators over profile grids (device values, image map, Lab, RGB
// preview, the ICC round trip) and the point-by-point comparison of two
// profiles.
#include "recalibrate/ExportGuard.h"
#include "recalibrate/Profiles.h"
#include "recalibrate/Recalibrate.h"

#include "Imported/HueCoreShared/Library.h"
#include "Imported/HueCoreShared/ProcessColours.h"
#include "Imported/HueCoreShared/ProcessProfiles.h"

#include <lcms2.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>

using recal::guarded;
using recal::openProfile;
using recal::Profile;

namespace {

// Size of the fixed stack buffers for device values. Profiles with more inks are turned away
// before a conversion or a walk writes into such a buffer.
constexpr int kMaxChannels = 16;

// Calls progress at each new whole percent and at least every 50 points.
class Progress
{
public:
    // A total of 0 is raised to 1 so that the percentage in at() never divides by zero.
    Progress(TImageProgress f, int total) : f_(f), total_(std::max(total, 1)) {}
    void at(int i)
    {
        if (!f_)
            return;
        // The 64-bit factor keeps 100 * i from overflowing on large grids. With 1000 points the
        // callback runs at 0, 10, 20 and so on; with 10000 points a percent takes 100 points, so
        // the 50-point rule adds calls at 50, 150 and so on. The callback's return value is
        // ignored, so it cannot stop a generator.
        const int percent = int(100LL * i / total_);
        if (percent > last_ || i - lastCall_ >= 50) {
            f_(nullptr, total_, i);
            last_ = percent;
            lastCall_ = i;
        }
    }

private:
    TImageProgress f_;
    int total_;
    int last_ = -1, lastCall_ = 0;
};

// Maps 0..1 to 0..254 and clamps what lies outside: 0.5 gives 127, 1.0 gives 254, 1.2 also 254.
// The value 255 is never produced.
unsigned char rgbByte(double v) { return static_cast<unsigned char>(std::clamp(std::lround(v * 254.0), 0L, 254L)); }

// Lab of the grid points through the colour library's Lab process of
// 5000 K.
class LabProcess
{
public:
    LabProcess() : proc_(TCMS_ProcLabNew(TCMSLibraryPtr(), 5000.0)) {}
    ~LabProcess() { TCMS_ProcKill(proc_); }
    // Not copyable, because two copies would both kill the same process in their destructors.
    LabProcess(const LabProcess&) = delete;
    LabProcess& operator=(const LabProcess&) = delete;
    bool ok() const { return proc_ != nullptr; }
    void lab(const double xyz[3], double out[3]) const
    {
        // A colour that cannot be converted becomes Lab 0, 0, 0 instead of leaving the output
        // unset, so images and delta sums go on with a defined value.
        if (TCMS_ProcFromXYZ(proc_, xyz, 1, out) != 0)
            out[0] = out[1] = out[2] = 0.0;
    }

private:
    TProc* proc_;
};

// Converts one XYZ colour to three bytes. On failure it returns false and leaves out untouched;
// the callers ignore the result and rely on their zero-filled buffers, so such a point stays
// black.
bool toRgb(TProc* rgb, const double xyz[3], unsigned char out[3])
{
    double v[kMaxChannels];
    if (!rgb || TCMS_ProcGetChannels(rgb) != 3 || TCMS_ProcFromXYZ(rgb, xyz, 1, v) != 0)
        return false;
    for (int k = 0; k < 3; ++k)
        out[k] = rgbByte(v[k]);
    return true;
}

} // namespace

extern "C" {

double* do_generate_devicecoordinates_image(const char* profile, int* points, int* channels, int* inkSet, bool layout,
                                            TImageProgress progress)
{
    return guarded<double*>("do_generate_devicecoordinates_image", nullptr, [&]() -> double* {
        auto p = openProfile(profile, layout);
        if (!p || p->inks <= 0 || p->inks > kMaxChannels)
            return nullptr;
        // One row of c percentages per grid point, zero-filled. The caller owns the array and
        // hands it back to do_kill_devicecoordinates_image, which matches the new[] here.
        const size_t c = size_t(p->inks);
        auto* out = new double[size_t(p->points) * c]();
        Progress bar(progress, p->points);
        int x, y, i = 0;
        // The bound on i is tested before the walk moves, so a walk longer than p->points cannot
        // write past the buffer. The first flag is true for one call only and starts the walk; the
        // other generators use the same pattern.
        for (bool first = true; i < p->points && p->nextDeviceValues(first, out + size_t(i) * c, &x, &y); first = false)
            bar.at(i++);
        // Reports the points actually walked, which can be fewer than p->points; the rows behind
        // them stay zero. Each output pointer may be null when the caller does not need the value.
        if (points)
            *points = i;
        if (channels)
            *channels = p->inks;
        if (inkSet)
            *inkSet = p->inkSet;
        return out;
    });
}

int* do_generate_image_map(const char* profile, int* points, int* height, int* width, TImageProgress progress)
{
    return guarded<int*>("do_generate_image_map", nullptr, [&]() -> int* {
        auto p = openProfile(profile, false);
        if (!p)
            return nullptr;
        // Two ints per point, x then y: point 3 has its position in elements 6 and 7. The walk
        // runs in position-only mode, so xyz is a mere placeholder and is not read. Release with
        // do_kill_image_map.
        auto* out = new int[size_t(p->points) * 2]();
        Progress bar(progress, p->points);
        double xyz[3];
        int i = 0;
        for (bool first = true; i < p->points && p->nextXYZ(first, xyz, &out[i * 2], &out[i * 2 + 1], true);
             first = false)
            bar.at(i++);
        if (points)
            *points = i;
        if (height)
            *height = p->height;
        if (width)
            *width = p->width;
        return out;
    });
}

double* do_generate_lab_image(const char* profile, int* points, bool layout, TImageProgress progress)
{
    return guarded<double*>("do_generate_lab_image", nullptr, [&]() -> double* {
        auto p = openProfile(profile, layout);
        const LabProcess lab;
        if (!p || !lab.ok())
            return nullptr;
        // Three doubles per point, in the order of the walk, so that entry i belongs to entry i of
        // the image map for the same profile opened without the layout flag.
        auto* out = new double[size_t(p->points) * 3]();
        Progress bar(progress, p->points);
        double xyz[3];
        int x, y, i = 0;
        for (bool first = true; i < p->points && p->nextXYZ(first, xyz, &x, &y, false); first = false) {
            lab.lab(xyz, out + size_t(i) * 3);
            bar.at(i++);
        }
        if (points)
            *points = i;
        return out;
    });
}

unsigned char* do_generate_rgb_data(const char* profile, const char* rgbProfile, int* bytes, bool layout,
                                    TImageProgress progress)
{
    return guarded<unsigned char*>("do_generate_rgb_data", nullptr, [&]() -> unsigned char* {
        auto p = openProfile(profile, layout);
        std::unique_ptr<TProc, void (*)(TProc*)> rgb(TCMS_ProcDBNew(rgbProfile), TCMS_ProcKill);
        // Unlike do_generate_B2A_image, this export fails when the RGB profile is missing or does
        // not have three channels, since the preview is all it delivers.
        if (!p || !rgb || TCMS_ProcGetChannels(rgb.get()) != 3)
            return nullptr;
        auto* out = new unsigned char[size_t(p->points) * 3]();
        Progress bar(progress, p->points);
        double xyz[3];
        int x, y, i = 0;
        for (bool first = true; i < p->points && p->nextXYZ(first, xyz, &x, &y, false); first = false) {
            toRgb(rgb.get(), xyz, out + size_t(i) * 3);
            bar.at(i++);
        }
        // Counts bytes, not points: 100 walked points give 300.
        if (bytes)
            *bytes = 3 * i;
        return out;
    });
}

int do_generate_B2A_image(const char* iccProfile, const char* rgbProfile, int* points, int* channels, double** device,
                          unsigned char** targetRgb, unsigned char** roundTripRgb, double** targetLab,
                          double** roundTripLab, int** positions, int* height, int* width, TImageProgress progress)
{
    // Returns 0 on success and 1 on failure, exceptions included. The output pointers are written
    // only at the end, so a failure return leaves them as they were.
    return guarded("do_generate_B2A_image", 1, [&] {
        auto p = openProfile(iccProfile, false, true);
        std::unique_ptr<TProc, void (*)(TProc*)> proc(TCMS_ProcDBNew(iccProfile), TCMS_ProcKill);
        std::unique_ptr<TProc, void (*)(TProc*)> rgb(TCMS_ProcDBNew(rgbProfile), TCMS_ProcKill);
        if (!p || !proc || !p->isIcc())
            return 1;
        const int n = TCMS_ProcGetChannels(proc.get());
        if (n <= 0 || n > kMaxChannels)
            return 1;
        // Device white: the colour of no ink; illuminant white: the default.
        std::vector<double> noInk(static_cast<size_t>(n), 1.0);
        // Device values are fractions in which 1 means no ink, so a vector of ones gives the
        // colour of the bare paper.
        double deviceWhite[3], illuminantWhite[3];
        TCMS_ProcToXYZ(proc.get(), noInk.data(), 1, deviceWhite);
        TCMS_IllumGetXYZ(TCMS_IllumGetDefault(), illuminantWhite);
        const size_t count = size_t(p->points);
        // These buffers come from calloc, not new[], so the caller has to release them with free()
        // and not with the do_kill_ functions, which use delete[].
        auto* dev = static_cast<double*>(std::calloc(count * size_t(n), sizeof(double)));
        auto* tRgb = static_cast<unsigned char*>(std::calloc(count * 3, 1));
        auto* rRgb = static_cast<unsigned char*>(std::calloc(count * 3, 1));
        auto* tLab = static_cast<double*>(std::calloc(count * 3, sizeof(double)));
        auto* rLab = static_cast<double*>(std::calloc(count * 3, sizeof(double)));
        auto* pos = static_cast<int*>(std::calloc(count * 2, sizeof(int)));
        if (!dev || !tRgb || !rRgb || !tLab || !rLab || !pos) {
            for (void* m : {static_cast<void*>(dev), static_cast<void*>(tRgb), static_cast<void*>(rRgb),
                            static_cast<void*>(tLab), static_cast<void*>(rLab), static_cast<void*>(pos)})
                std::free(m);
            return 1;
        }
        // The cast holds because isIcc() was checked above, and of the profile classes only
        // ProcessGridProfile and those derived from it can answer true.
        const int b = static_cast<recal::ProcessGridProfile*>(p.get())->gridPoints();
        Progress bar(progress, p->points);
        cmsCIEXYZ dw{deviceWhite[0], deviceWhite[1], deviceWhite[2]};
        cmsCIEXYZ iw{illuminantWhite[0], illuminantWhite[1], illuminantWhite[2]};
        // Walks the Lab grid with i0 (a) fastest, then i1 (b), then i2 (L). L rises from 0 to
        // 100.390625 and a from -128 to 127.996, while b falls from 127.996 to -128, so image row
        // 0 holds the highest b. The test against count keeps the index inside the buffers.
        size_t i = 0;
        for (int i2 = 0; i2 < b; ++i2)
            for (int i1 = 0; i1 < b; ++i1)
                for (int i0 = 0; i0 < b && i < count; ++i0, ++i) {
                    cmsCIELab target{i2 / double(b - 1) * 100.390625, i0 / double(b - 1) * 255.996 - 128.0,
                                     127.996 - i1 / double(b - 1) * 255.996};
                    cmsCIEXYZ xyz;
                    // The target is read relative to the device white, and both results are later
                    // expressed against the illuminant white. A target of 100, 0, 0 therefore
                    // becomes the paper's own colour, and targetLab shows the paper's tint instead
                    // of repeating the grid value.
                    cmsLab2XYZ(&dw, &xyz, &target);
                    double x[3] = {xyz.X, xyz.Y, xyz.Z}, back[3];
                    std::vector<double> d(static_cast<size_t>(n));
                    // The round trip: colour to device values, then those device values back to
                    // the colour they really give. Target and round trip differ where the profile
                    // cannot reach the colour.
                    TCMS_ProcFromXYZ(proc.get(), x, 1, d.data());
                    TCMS_ProcToXYZ(proc.get(), d.data(), 1, back);
                    cmsCIELab t, r;
                    cmsXYZ2Lab(&iw, &t, &xyz);
                    cmsCIEXYZ bx{back[0], back[1], back[2]};
                    cmsXYZ2Lab(&iw, &r, &bx);
                    // Turns fractions with 1 as no ink into ink percent: 0.25 becomes 75.
                    for (int k = 0; k < n; ++k)
                        dev[i * size_t(n) + size_t(k)] = (1.0 - d[size_t(k)]) * 100.0;
                    tLab[i * 3] = t.L, tLab[i * 3 + 1] = t.a, tLab[i * 3 + 2] = t.b;
                    rLab[i * 3] = r.L, rLab[i * 3 + 1] = r.a, rLab[i * 3 + 2] = r.b;
                    // The RGB process was not checked on opening, so without a usable one both RGB
                    // images stay zero while the other outputs are still filled.
                    toRgb(rgb.get(), x, tRgb + i * 3);
                    toRgb(rgb.get(), back, rRgb + i * 3);
                    // The L slices lie side by side, each b columns wide: with b = 33, i2 = 2 and
                    // i0 = 5 the column is 5 + 33 * 2 = 71, and the row is i1.
                    pos[i * 2] = int(size_t(i0) + size_t(b) * size_t(i2));
                    pos[i * 2 + 1] = i1;
                    bar.at(int(i));
                }
        if (points)
            *points = int(i);
        if (channels)
            *channels = n;
        if (height)
            *height = p->height;
        if (width)
            *width = p->width;
        // Passes a buffer to the caller, or frees it when the caller gave no pointer for it, so
        // optional outputs do not leak.
        auto give = [](auto** out, auto* data) {
            if (out)
                *out = data;
            else
                std::free(data);
        };
        give(device, dev);
        give(targetRgb, tRgb);
        give(roundTripRgb, rRgb);
        give(targetLab, tLab);
        give(roundTripLab, rLab);
        give(positions, pos);
        return 0;
    });
}

int do_kill_devicecoordinates_image(double* image)
{
    delete[] image;
    return 0;
}

int do_kill_image_map(int* map)
{
    delete[] map;
    return 0;
}

int do_kill_lab_image(double* image)
{
    delete[] image;
    return 0;
}

int do_kill_rgb_image(unsigned char* image)
{
    delete[] image;
    return 0;
}

int compare_profiles(const char* profileA, const char* profileB)
{
    return guarded("compare_profiles", -1, [&] {
        // Profile A is opened twice because a profile object has a single walk position: reading
        // colours and device values from one object would advance it twice per point.
        auto a = openProfile(profileA, false), b = openProfile(profileB, false), ad = openProfile(profileA, false);
        const LabProcess lab;
        if (!a || !b || !ad || a->inks > kMaxChannels || !lab.ok())
            return -1;
        double xa[3], xb[3], dv[kMaxChannels], la[3], lb[3], maximum = 0, sum = 0;
        int x, y, count = 0;
        // Points are paired by their place in the walk, not by device values, so the result means
        // something only for profiles with the same grid. The comparison ends with the shortest
        // walk.
        for (bool first = true; a->nextXYZ(first, xa, &x, &y, false) && b->nextXYZ(first, xb, &x, &y, false)
                                && ad->nextDeviceValues(first, dv, &x, &y);
             first = false) {
            lab.lab(xa, la);
            lab.lab(xb, lb);
            // Plain Euclidean distance in Lab: differences of 3, 4 and 0 give 5.
            const double de = std::sqrt((la[0] - lb[0]) * (la[0] - lb[0]) + (la[1] - lb[1]) * (la[1] - lb[1])
                                        + (la[2] - lb[2]) * (la[2] - lb[2]));
            for (int k = 0; k < a->inks; ++k)
                std::printf(" %7.1lf", dv[k]);
            std::printf(" %7.1lf %7.1lf %7.1lf   %7.1lf %7.1lf %7.1lf   %7.1lf\n", la[0], la[1], la[2], lb[0], lb[1],
                        lb[2], de);
            maximum = std::max(maximum, de);
            sum += de;
            ++count;
        }
        std::printf("\n\n");
        std::printf("Maximum deviation = %7.2lf\n", maximum);
        // With no compared points the average is printed as 0 rather than dividing by zero. The
        // return value tells only that the comparison ran, not how close the profiles are.
        std::printf("Average DeltaE    = %7.2lf\n", count ? sum / count : 0.0);
        std::fflush(stdout);
        return 0;
    });
}

} // extern "C"
