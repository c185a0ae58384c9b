// The kernel library's measurement records: one measured colour as a
// reflectance spectrum or as XYZ, and the weighting tables of an illuminant
// and observer that turn a spectrum into XYZ and Lab.
#pragma once

#include <vector>

// Illuminants and observers the tables know. Other numbers fall back to
// D50 and the 2-degree observer.
enum TCMSIlluminant {
    TCMS_ILLUMINANT_D50 = 0
};
enum TCMSObserver {
    TCMS_OBSERVER_2DEG = 0
};

// Spectra run from 380 nm in steps of 10 nm.
constexpr int kSpectralBands = 36;
constexpr double kFirstWavelength = 380.0;
constexpr double kWavelengthStep = 10.0;

class TIlluminantAndObserver
{
public:
    // bands: the number of 10-nm bands from 380 nm the spectra hold (at
    // most 36).
    TIlluminantAndObserver(int illuminant, int observer, int bands);
    // XYZ of the perfect reflector, Y = 1.
    void GetXYZWhite(double xyz[3]) const;
    // XYZ (Y of the white = 1) of a reflectance spectrum of the given bands.
    void SpectrumToXYZ(const double* reflectance, double xyz[3]) const;
    // A smooth reflectance spectrum of a colour: the quadratic in wavelength
    // that gives the XYZ (a neutral colour a flat spectrum), each band kept
    // within 0..1 (which a colour beyond what such a spectrum can give then
    // misses a little).
    std::vector<double> SmoothReflectance(const double xyz[3]) const;
    int GetNrBands() const { return bands_; }

private:
    int bands_;
    double weights_[kSpectralBands][3];
    double white_[3];
};

class TOneMeasurement
{
public:
    // A measurement of a reflectance spectrum (fractions, kSpectralBands
    // values from 380 nm).
    static TOneMeasurement FromSpectrum(const std::vector<double>& reflectance);
    // A measurement known only by XYZ (Y of the white = 1, D50).
    static TOneMeasurement FromXYZ(const double xyz[3]);
    // A measurement of XYZ with a spectrum that stands for it: the spectrum
    // is given, its colour stays the XYZ.
    static TOneMeasurement FromXYZAndSpectrum(const double xyz[3], const std::vector<double>& reflectance);

    // A copy on the heap (the measurement editor takes plain pointers).
    TOneMeasurement* Clone() const { return new TOneMeasurement(*this); }
    // The spectrum, null when the measurement holds none.
    const double* GetSpectralData() const { return spectrum_.empty() ? nullptr : spectrum_.data(); }
    int GetNrSpectralBands() const { return int(spectrum_.size()); }
    // Lab under an illuminant and observer, relative to the given white.
    void GetLab(int illuminant, int observer, const double white[3], double lab[3]) const;
    // Densities through the red, green, blue and visual filters (indexes 0
    // to 3: the filters of cyan, magenta, yellow and black) against the
    // reference measurement (the perfect white when null), and the index of
    // the densest. The stand-in takes X, Y, Z and Y as the filters'
    // responses; the density function is not used. 0, or 1 when a response
    // is not positive.
    int GetDensities(int densityFunction, const TOneMeasurement* reference, int illuminant, int observer,
                     double densities[4], int* densest) const;

private:
    // The colour: XYZ, or the spectrum when it was measured from one.
    bool colourOfSpectrum() const { return !spectrum_.empty() && !xyzGiven_; }

    std::vector<double> spectrum_;
    double xyz_[3] = {0, 0, 0};
    bool xyzGiven_ = false;
};

// The measuring geometry and observer of a Lab measurement. Geometries: 0
// 45/0, 1 d/8 with the gloss included, 2 d/8 with the gloss excluded; the
// observer this library knows is 0 (2 degrees).
class TMeasGeom
{
public:
    explicit TMeasGeom(int geometry) : geometry_(geometry) {}
    int Get() const { return geometry_; }

private:
    int geometry_;
};

class TObserver
{
public:
    explicit TObserver(int observer) : observer_(observer) {}
    int Get() const { return observer_; }

private:
    int observer_;
};

// One measured colour as Lab under a white, with the conditions it was
// measured in and, when known, its reflectance spectrum.
class TLABMeasurement
{
public:
    TLABMeasurement(double l, double a, double b, const double white[3], const TMeasGeom& geometry, int illuminant,
                    const TObserver& observer);
    // count spectral values from 380 nm in 10-nm steps (at most
    // kSpectralBands are kept; values null or count below 1: none).
    TLABMeasurement(double l, double a, double b, const double white[3], const TMeasGeom& geometry, int illuminant,
                    const TObserver& observer, int count, const double* spectrum);

    void GetLab(double lab[3]) const;
    void GetWhite(double xyz[3]) const;
    int GetIlluminant() const { return illuminant_; }
    int GetGeometry() const { return geometry_; }
    int GetObserver() const { return observer_; }
    const std::vector<double>& GetSpectrum() const { return spectrum_; }

private:
    double lab_[3];
    double white_[3];
    int geometry_;
    int illuminant_;
    int observer_;
    std::vector<double> spectrum_;
};
