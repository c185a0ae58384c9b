// Lab space and colour differences on Little CMS's formulas.
#include "Imported/HueKernelShared/LabSpace.h"

#include <lcms2.h>

#include <cmath>
#include <numbers>

TLabSpace::TLabSpace(const double white[3]) : white_{white[0], white[1], white[2]} {}

void TLabSpace::XYZToLab(const double xyz[3], double lab[3]) const
{
    cmsCIEXYZ w{white_[0], white_[1], white_[2]}, x{xyz[0], xyz[1], xyz[2]};
    cmsCIELab l;
    cmsXYZ2Lab(&w, &l, &x);
    lab[0] = l.L, lab[1] = l.a, lab[2] = l.b;
}

void TLabSpace::LabToXYZ(const double lab[3], double xyz[3]) const
{
    cmsCIEXYZ w{white_[0], white_[1], white_[2]}, x;
    cmsCIELab l{lab[0], lab[1], lab[2]};
    cmsLab2XYZ(&w, &x, &l);
    xyz[0] = x.X, xyz[1] = x.Y, xyz[2] = x.Z;
}

double TLabSpace::CalcSquareDeltaEConvertedStatic(const double* lab1, const double* lab2, int formula)
{
    // Both inputs are copied, and no white enters: the two Lab values must already be relative to
    // the same one.
    cmsCIELab a{lab1[0], lab1[1], lab1[2]}, b{lab2[0], lab2[1], lab2[2]};
    double d;
    switch (formula) {
    case 1: d = cmsCIE94DeltaE(&a, &b); break;
    case 2: d = cmsCIE2000DeltaE(&a, &b, 1.0, 1.0, 1.0); break;
    case 3: d = cmsCMCdeltaE(&a, &b, 1.0, 1.0); break;
    case 4: d = cmsCMCdeltaE(&a, &b, 2.0, 1.0); break;
    default: d = cmsDeltaE(&a, &b); break;
    }
    // Squared for every formula, so a limit compared with the result must be squared too: a
    // difference of 2 comes back as 4.
    return d * d;
}

void TLabSpace::LabToLHC(const double* lab, double* lhc)
{
    // atan2 gives -pi to pi; a = 0, b = -1 gives -pi/2, which the added turn makes 3 pi/2.
    double hue = std::atan2(lab[2], lab[1]);
    if (hue < 0)
        hue += 2 * std::numbers::pi;
    const double chroma = std::hypot(lab[1], lab[2]);
    lhc[0] = lab[0];
    // A grey has no hue, but atan2 can still give pi for a negative zero a, so 0 is forced.
    lhc[1] = chroma > 0 ? hue : 0.0;
    lhc[2] = chroma;
}

void TLabSpace::LHCToLab(const double* lhc, double* lab)
{
    // All three are read before anything is written, so both pointers may name the same array.
    const double l = lhc[0], h = lhc[1], c = lhc[2];
    lab[0] = l;
    lab[1] = c * std::cos(h);
    lab[2] = c * std::sin(h);
}
