// Screen density curves: the tone (in contone levels 0..L) each screen step
// 0..M prints with, by a square-root formula, a geometric dot model (coded
// in the gamma value or fitted to a calibration string) or a linear curve.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

struct CCurveContext;

namespace dotsim {

struct DensityInputs
{
    int gamPix = 0; // P, pixels per cell
    int gamType = 0;
    int gammaValue = 0; // c
    bool hasBlock = false;
    int maxLevel = 255; // M of the block
    std::string dot;    // block key
    int isb = 0;
    double ruling = 0, angle = 0, resolution = 0;
    std::string calibration; // "scrsel_gamma_calibinfo"
    int levels = 255;        // L
    int dgcMode = 0;         // g: dot loss instead of gain
    int debug = 0;
    int methodOverride = 0;
    CCurveContext* curves = nullptr;             // curve library of the measurement-based curve
    std::string screenFile;                      // the block's screen file (per-level data of GAMTYPE 3)
    const struct LevelData* generated = nullptr; // per-level data of a generated screen, instead of the file
};

// Per-level data of a screen: per level the area and four geometry values,
// over a cell of `pixels` pixels.
struct LevelData
{
    double pixels = 0;
    std::vector<std::array<int32_t, 5>> records;
};
// Reads the per-level records of a screen file; 0 or kDensityNoLevelData.
int readLevelData(const std::string& path, LevelData& out);

constexpr int kDensityNoMemory = 401;
constexpr int kModelNoMemory = 602;
constexpr int kMeasuredTableNoMemory = 1002;
constexpr int kMeasuredCurveNoMemory = 1004;
constexpr int kCalibrationNoMemory = 24001;
// More screen steps (or contone levels) than this are refused as out of memory.
constexpr long long kMaxDensitySteps = 1 << 20;
constexpr int kDensityTooFewSteps = 405;
constexpr int kDensityNoLevelData = 605;
constexpr int kDensityUnknownMethod = 3456;
constexpr int kMeasuredTableUnreadable = 1003;
constexpr int kMeasuredBadMaxLevel = 1005;
constexpr int kMeasuredResourceNotOpened = 29537;
constexpr int kCalibrationSetupFailed = 35405;
constexpr int kIllegalCalibration = 7913;

// The method the inputs select (1 formula, 2 coded model, 3 measurement,
// 4 classic calibration, 5 linear, 6 natural calibration).
int densityMethod(const DensityInputs& in);
// Computes the curve (M + 1 values); 0 or an error code.
int densityCurve(const DensityInputs& in, std::vector<double>& curve);

// Geometry of the classic dot model at dot area a in a cell of b pixels:
// periv, perih, inang, outang.
void classicGeometry(const std::string& dot, double a, double b, int isb, int dgcMode, double out[4]);
// Geometry of the natural dot model at dot area a in a cell of b pixels:
// peri, touchings, lowlaser, fillin.
void naturalGeometry(const std::string& dot, double a, double b, int dgcMode, double out[4]);
// Coefficients (Sv, Sh, Si, So) of a coded gamma value.
void codedCoefficients(int c, double s[4]);
// Fits (Sv, Sh, Si, So) to a calibration string; 0 or an error code.
int fitClassicCalibration(const std::string& calibration, const std::string& dot, double ruling, double resolution,
                          int dgcMode, int debug, double s[4]);

// Fits the natural-model coefficients to a calibration string; a fit
// without enough measurements gives zeros. 0 or an error code.
int fitNaturalCalibration(const std::string& calibration, const std::string& dot, double ruling, double resolution,
                          int dgcMode, int debug, double s[4]);

} // namespace dotsim
