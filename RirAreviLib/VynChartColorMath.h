#pragma once
/* Colour maths exported by the chart libraries (libvynchartinterface.so and
 * libVynChartInterfaceShared.so): colour differences, conversions between
 * XYZ, Lab, LCh, RGB and the CMYK families, spectral evaluation and
 * densities, and a print-standard summary.
 *
 * Both libraries export these functions under their plain C names. Every
 * function is pure: no state, safe on any thread at once. Bad input is
 * answered through results (negative sentinels), never by an exception.
 *
 * Scales: XYZ 0..100 (Y of the perfect white = 100); Lab as CIELAB; RGB
 * 0..255; CMYK of patch lists 0..255, single CMYK colours in per cent where a
 * function says so.
 */

#include "RirAreviLib/VynChartExport.h"

#include <stdint.h>

#ifdef __cplusplus
extern "C" {
#endif

typedef struct tagRGBRecord
{
    int32_t R, G, B;
} tagRGBRecord;

typedef struct ColorTriplex
{
    double X, Y, Z;
} ColorTriplex;

/* CMYK (0..255 in patch lists, per cent for GetRGBFromCMYK) or four densities
 * (cyan, magenta, yellow, visual). */
typedef struct ColorQuadruple
{
    double C, M, Y, K;
} ColorQuadruple;

typedef struct LabRecord
{
    double L, a, b;
} LabRecord;

typedef struct LCHRecord
{
    double L, C, h; /* h in degrees */
} LCHRecord;

typedef struct tagCMYKOGRecord
{
    double C, M, Y, K, O, G; /* per cent */
} tagCMYKOGRecord;

typedef struct tagCMYKRGBRecord
{
    double C, M, Y, K; /* per cent */
    int32_t R, G, B;   /* per cent */
} tagCMYKRGBRecord;

/* One reflectance spectrum: values[i] at start + i * step nm, 1.0 = perfect
 * white; count valid samples, at most 36. */
typedef struct SpectRecord
{
    double values[36];
    int32_t start;
    int32_t step;
    int32_t count;
    int32_t reserved;
} SpectRecord;

/* Input and result of GetWholeSummary. The caller owns every list; each
 * list holds count entries. Lists that GetWholeSummary allocates itself (CMYK
 * from RGB or RGB from CMYK) are left in the record, allocated with malloc:
 * the caller releases them with free(). */
typedef struct tagMeasuredDataRecord
{
    int32_t count;
    SpectRecord* referenceSpectra; /* or NULL */
    ColorTriplex* referenceXYZ;    /* or NULL */
    LabRecord* referenceLab;       /* or NULL: differences are then skipped */
    SpectRecord* measuredSpectra;  /* or NULL */
    ColorTriplex* measuredXYZ;     /* required */
    LabRecord* measuredLab;        /* required */
    ColorQuadruple* cmyk;          /* 0..255, or NULL */
    tagRGBRecord* rgb;             /* 0..255, or NULL */
    double tolerances[36];         /* one per result slot */
    int32_t deltaEFormula;         /* 1 CIE76, 2 CMC 1:1, 3 CIE94, 4 CIEDE2000 */
    uint8_t checkSwitches[28];     /* non-zero: the check counts for the verdict */
    int32_t whiteIndex;            /* white of the Lab conversions (2 degrees) */
    double* deltaE;                /* output list or NULL */
    double* deltaH;                /* output list or NULL */
    double* deltaT;                /* output list or NULL */
    double results[36];            /* -1: not computed */
    int32_t resultPatches[80];     /* -1: none */
    uint8_t passFlags[28];
    uint8_t verdict; /* 1 when no switched-on check failed */
} tagMeasuredDataRecord;

/* ---- colour differences (reference first, sample second) ---------------- */
VYNCHART_API double GetDeltaE_CIE76(double L1, double a1, double b1, double L2, double a2, double b2);
VYNCHART_API double GetDeltaE_CIE94(double L1, double a1, double b1, double L2, double a2, double b2);
VYNCHART_API double GetDeltaE_CIECMC(double L1, double a1, double b1, double L2, double a2, double b2);
VYNCHART_API double GetDeltaE_CIE2000(double L1, double a1, double b1, double L2, double a2, double b2);
VYNCHART_API double GetDeltaF(double L1, double a1, double b1, double L2, double a2, double b2);
VYNCHART_API double GetDeltaH(double L1, double a1, double b1, double L2, double a2, double b2);
VYNCHART_API double GetWeightedDeltaCh(double dCh, double L);
VYNCHART_API double GetWeightedDeltaL(double L1, double L2, double L);
/* -1 unless five patches of the dark-area set are found. */
VYNCHART_API double GetDeltaLFograMediaRelativeDarkAreas(int count, const ColorQuadruple* cmyk, const LabRecord* first,
                                                         const LabRecord* second);
/* Tone-value difference of one patch; -101 where none can be computed. */
VYNCHART_API double GetDeltaT(int index, const ColorTriplex* first, const ColorTriplex* second,
                              const ColorQuadruple* cmyk, unsigned int count);
VYNCHART_API int GetDeltaTArray(double* out, const ColorTriplex* first, const ColorTriplex* second,
                                const ColorQuadruple* cmyk, unsigned int count);

/* ---- conversions --------------------------------------------------------- */
/* White index: 0 D50, 1 D65, 2 C, 3 A (others: 0). Observer 1: 10 degrees,
 * anything else: 2 degrees. */
VYNCHART_API int GetLABfromXYZ(double X, double Y, double Z, double* L, double* a, double* b, unsigned int white);
VYNCHART_API int GetLABfromXYZ_Ex(double X, double Y, double Z, double* L, double* a, double* b, unsigned int white,
                                  unsigned int observer);
VYNCHART_API int GetXYZfromLAB(double L, double a, double b, double* X, double* Y, double* Z, unsigned int white);
/* Media-relative XYZ; -1 (output zeroed) when a paper component is not above 0. */
VYNCHART_API int GetXYZrelative(ColorTriplex sample, ColorTriplex* out, unsigned int white, unsigned int observer,
                                ColorTriplex paper);
VYNCHART_API int GetRGBfromXYZ(double X, double Y, double Z, int32_t* R, int32_t* G, int32_t* B, unsigned int white);
VYNCHART_API ColorTriplex GetXYZFromRGB(tagRGBRecord rgb);
VYNCHART_API LabRecord GetLABFromRGB(tagRGBRecord rgb);
VYNCHART_API tagRGBRecord GetRGBFromLab(LabRecord lab);
VYNCHART_API LCHRecord GetLCHFromLab(LabRecord lab);
VYNCHART_API LabRecord GetLabFromLCH(LCHRecord lch);
VYNCHART_API tagRGBRecord GetRGBFromCMYK(ColorQuadruple cmykPercent);
VYNCHART_API tagRGBRecord GetRGBFromCMYKOG(tagCMYKOGRecord cmykog);
VYNCHART_API tagRGBRecord GetRGBFromCMYKRGB(tagCMYKRGBRecord cmykrgb);
VYNCHART_API tagRGBRecord AddGreyVeilToRGB(tagRGBRecord rgb);

/* ---- spectra and densities ---------------------------------------------- */
/* Illuminant: 0 and 5 D50, 1 equal energy (absolute, k = 0.683), 3 A, 4 C,
 * 6 D65, 7 equal energy, 8 to 11 lamp spectra. Observer: 0 and 3 CIE 1931
 * 2 degrees, 4 CIE 1964 10 degrees, 5 to 7 further 2-degree sets. */
VYNCHART_API ColorTriplex GetXYZfromSPECTRAL(SpectRecord spectrum); /* D50, 2 degrees; zeros on failure */
VYNCHART_API int GetXYZfromSPECTRAL_Ex(SpectRecord spectrum, ColorTriplex* out, unsigned int illuminant,
                                       unsigned int observer);
/* Density type 0..6; (-1, 0, 0, 0) unless sampled 380..730 nm at 10 nm. */
VYNCHART_API ColorQuadruple GetDesityfromSPECTRAL(long type, SpectRecord spectrum);

/* ---- print-standard summary --------------------------------------------- */
/* 0; -1 without measured XYZ; -2 without measured Lab. */
VYNCHART_API int GetWholeSummary(tagMeasuredDataRecord* record);
/* Patches of a control set (0/1 grey A, 2 grey B, 3 grey C, 4 black tints,
 * 5 dark areas) in list order, at most capacity; returns how many. */
VYNCHART_API double GetGrayColorPatches(int count, const ColorQuadruple* cmyk, int capacity, int set,
                                        uint16_t* patches);
/* 1, 2 or 3 for the first threshold the value does not exceed, else 0. */
VYNCHART_API int GetPSDResult(double value, const double thresholds[3]);

#ifdef __cplusplus
}
#endif
