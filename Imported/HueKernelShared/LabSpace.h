// The kernel library's Lab space: XYZ to Lab under one white, and the
// squared colour differences by formula number.
#pragma once

class TLabSpace
{
public:
    // The colour-difference formulas by their stored numbers.
    enum DifferenceFunction {
        CIE76 = 0,
        CIE94 = 1,
        CIEDE2000 = 2,
        CMC11 = 3,
        CMC21 = 4
    };

    // white: XYZ of the white (Y = 1).
    explicit TLabSpace(const double white[3]);
    void XYZToLab(const double xyz[3], double lab[3]) const;
    void LabToXYZ(const double lab[3], double xyz[3]) const;

    // Squared difference of two Lab values by formula 0 CIE76, 1 CIE94,
    // 2 CIEDE2000, 3 CMC 1:1, 4 CMC 2:1 (any other: CIE76).
    static double CalcSquareDeltaEConvertedStatic(const double* lab1, const double* lab2, int formula);
    // Lab to L, hue angle in radians (0 up to 2 pi, 0 for a grey) and
    // chroma, and back.
    static void LabToLHC(const double* lab, double* lhc);
    static void LHCToLab(const double* lhc, double* lab);

private:
    double white_[3];
};
