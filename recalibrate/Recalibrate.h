// The recalibration library (librecalibrate.so): recalibration sessions that
// print, measure inline and refine a proofer's process profile in cycles
// (TRECAL_), the profile-refinement interface beneath them (RefineProfile_),
// and the image generators and profile comparison (do_generate_*,
// compare_profiles). Every export has C linkage; nothing throws across it.
//
// The desktop program imports another library with TRECAL_ names of other
// signatures: never declare both in one translation unit or link both into
// one program.
#pragma once

#include <array>
#include <string>
#include <vector>

#define RECAL_API __attribute__((visibility("default")))

// A grid-point set of a refinement: the index of a reference patch, its
// device values (fractions, 1 no ink) and one measured Lab triple per
// grid-point patch printed around it.
struct TGridPointSet
{
    int index = -1;
    std::vector<double> device;
    std::vector<std::array<double, 3>> labs;
};

struct TRecalibration;

typedef void (*TRecalProgressCallback)(void* context, int percent);
typedef void (*TRecalTextCallback)(void* context, const char* text);
typedef int (*TRecalCancelProgress)(void* context, int percent);
typedef int (*TImageProgress)(void* context, int total, int current);

extern "C" {

// ---- recalibration sessions
RECAL_API int TRECAL_Setup(const char* logFolder, const char* firstCycleJobFile, const char* laterCycleJobFile);
RECAL_API TRecalibration* TRECAL_CreateSession(const char* connection, const char* sessionText, const char* workflow,
                                               const char* processProfile, const char* refinementFile);
RECAL_API void TRECAL_KillSession(TRecalibration* session);
RECAL_API int TRECAL_SetProgressCallback(TRecalibration* session, void* context, TRecalProgressCallback callback);
RECAL_API int TRECAL_SetStatusCallback(TRecalibration* session, void* context, TRecalTextCallback callback);
RECAL_API int TRECAL_SetWarningCallback(TRecalibration* session, void* context, TRecalTextCallback callback);
RECAL_API int TRECAL_SetThresholds(TRecalibration* session, int formula, bool averageOn, bool maximumOn, bool paperOn,
                                   bool singleInksOn, bool greyOn, double average, double maximum, double paper,
                                   double singleInks, double grey);
RECAL_API int TRECAL_GetThresholds(const TRecalibration* session, int* formula, bool* averageOn, bool* maximumOn,
                                   bool* paperOn, bool* singleInksOn, bool* greyOn, double* average, double* maximum,
                                   double* paper, double* singleInks, double* grey);
// 0 done, 1 cancelled, -1 failed (the next call resumes at the failed step).
RECAL_API int TRECAL_Recalibrate(TRecalibration* session);
RECAL_API int TRECAL_Cancel(TRecalibration* session);
RECAL_API int TRECAL_ImportExternalData(TRecalibration* session, const void* measurementChart);
RECAL_API int TRECAL_GetStatistics(const TRecalibration* session, int cycle, int* passed, int* formula, double* average,
                                   double* maximum, double* paper, double* singleInks, double* grey);
RECAL_API int TRECAL_GetChannels(const TRecalibration* session, int cycle, std::vector<double*>& maxima,
                                 std::vector<double*>& averages);
RECAL_API void* TRECAL_GetProcRefinement(const TRecalibration* session);
// The host is C++ and takes the text as a string, although the name is unmangled.
#if defined(__clang__)
#pragma clang diagnostic push
#pragma clang diagnostic ignored "-Wreturn-type-c-linkage"
#endif
RECAL_API std::string TRECAL_GetRecalibrationError(TRecalibration* session);
#if defined(__clang__)
#pragma clang diagnostic pop
#endif
RECAL_API int TRECAL_Revert(TRecalibration* session, const char* profilePath);
RECAL_API int TRECAL_FinalizeAndSave(TRecalibration* session, const char* profilePath);

// ---- profile refinement
RECAL_API void* RefineProfile_New(const char* processProfile, const char* secondProcess, const char* refinementName,
                                  const char* text, const char* refinementKind, const char* refinementFile);
RECAL_API void RefineProfile_Kill(void* session);
RECAL_API int RefineProfile_Measure(void* session, const double* device, void* measurement, double* expectedLab,
                                    double* measuredLab, double* deviceOfExpected, double* deviceOfMeasured);
RECAL_API int RefineProfile_Refine(void* session, const void* measuredChart, bool finalise,
                                   const std::vector<TGridPointSet*>& gridPoints, void* context,
                                   TRecalCancelProgress progress);
RECAL_API void* RefineProfile_Revert(void* session);
RECAL_API void* RefineProfile_GetRefinement(void* session);
RECAL_API const void* RefineProfile_GetBaseChart(void* session);
RECAL_API int RefineProfile_SetBaseChart(void* session, const void* chart, int patches);
RECAL_API int RefineProfile_SaveReport(void* session, const char* path);

// ---- image generators and profile comparison
RECAL_API double* do_generate_devicecoordinates_image(const char* profile, int* points, int* channels, int* inkSet,
                                                      bool layout, TImageProgress progress);
RECAL_API int* do_generate_image_map(const char* profile, int* points, int* height, int* width,
                                     TImageProgress progress);
RECAL_API double* do_generate_lab_image(const char* profile, int* points, bool layout, TImageProgress progress);
RECAL_API unsigned char* do_generate_rgb_data(const char* profile, const char* rgbProfile, int* bytes, bool layout,
                                              TImageProgress progress);
RECAL_API int do_generate_B2A_image(const char* iccProfile, const char* rgbProfile, int* points, int* channels,
                                    double** device, unsigned char** targetRgb, unsigned char** roundTripRgb,
                                    double** targetLab, double** roundTripLab, int** positions, int* height, int* width,
                                    TImageProgress progress);
RECAL_API int do_kill_devicecoordinates_image(double* image);
RECAL_API int do_kill_image_map(int* map);
RECAL_API int do_kill_lab_image(double* image);
RECAL_API int do_kill_rgb_image(unsigned char* image);
RECAL_API int compare_profiles(const char* profileA, const char* profileB);

} // extern "C"
