// Planes through Lab space for the two-dimensional viewer: the plane's
// geometry, its colours on the display (BackgroundGenerator) and the part of
// it that a profile can print (TGamutGenerator).
#pragma once

#include "Imported/HueCoreShared/Library.h"

#include <boost/shared_array.hpp>
#include <boost/make_shared.hpp>
#include <boost/shared_ptr.hpp>

#include <string>
#include <vector>

// A plane of width x height samples, first row at the top. Type 0: the a*b*
// plane at lightness value, a* = x - 128 and b* = 128 - y (in units of a
// 256-sample plane). Type 3: the lightness/chroma plane at hue value
// (degrees), L* = (256 - y) / 2.56 and signed chroma x - 128 along the hue.
struct TPlane
{
    enum PlaneType {
        LabAB = 0,
        LightnessChroma = 3
    };
    int width = 0;
    int height = 0;
    PlaneType type = LabAB;
    double value = 0.0;

    // D50 Lab of the sample at column x, row y.
    void labAt(int x, int y, double lab[3]) const;
};
using TPlanePtr = boost::shared_ptr<TPlane>;

class BackgroundGenerator
{
public:
    // product and name select the display link; empty names draw for an
    // sRGB display.
    static boost::shared_ptr<BackgroundGenerator> Create(const TCMSLibraryPtr& library, const std::string& product,
                                                         const std::string& name);
    static TPlanePtr CreatePlane(int width, int height, TPlane::PlaneType type, double value);
    // The display link of the colour-settings database the program draws
    // Lab colours through by default.
    static std::string GetDefaultProclLinkProduct();
    static std::string GetDefaultProclLinkName();

    ~BackgroundGenerator();
    BackgroundGenerator(const BackgroundGenerator&) = delete;
    BackgroundGenerator& operator=(const BackgroundGenerator&) = delete;

    // Red, green, blue bytes of every sample, row by row; null for an empty
    // or oversized plane.
    boost::shared_array<unsigned char> PlaneGetRgbValues(int width, int height, TPlane::PlaneType type,
                                                         double value) const;

private:
    BackgroundGenerator();
    void* transform_ = nullptr; // cmsHTRANSFORM, Lab (D50) to sRGB bytes
};

// The gamut of one profile of the colour-settings database cut by planes:
// a sample lies inside when its colour, taken to the profile's device
// values and back, moves by less than 2 (CIE76).
class TGamutGenerator
{
public:
    // illuminant: the library's number of the white that the plane's Lab
    // values refer to (TCMS_GetDefaultIlluminant).
    TGamutGenerator(const TCMSLibraryPtr& library, const char* profileName, int illuminant);
    ~TGamutGenerator();
    TGamutGenerator(const TGamutGenerator&) = delete;
    TGamutGenerator& operator=(const TGamutGenerator&) = delete;

    // Computes the mask of the plane: variant false marks every sample
    // inside the gamut, variant true only its rim (inside samples with a
    // neighbour outside or at the plane's edge). channelMask (may be null):
    // one character per channel, '-' holds that ink at no ink. 0 on
    // success, -1 without a profile or plane.
    int GenerateGamutPlane(const TPlanePtr& plane, bool variant, const char* channelMask);
    // The mask computed last for the variant (one value per sample, row by
    // row, non-zero inside) and its sample count; null before the first
    // successful computation. Each variant keeps its own mask.
    const unsigned int* GetLabPlane(int* count, bool variant, const char* channelMask) const;

private:
    const std::vector<unsigned int>& inside(const TPlane& plane, const std::string& mask);

    TProc* proc_ = nullptr;
    double white_[3] = {0, 0, 0};
    std::vector<unsigned int> masks_[2];
    bool computed_[2] = {false, false};
    // The last inside mask and what it was computed for: the two variants of
    // one plane share it.
    std::vector<unsigned int> inside_;
    std::string insideKey_;
};
