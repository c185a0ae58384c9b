// The inline measurement library: prints a measurement strip as the control
// strip of a job on a proof-server workflow whose printer measures its own
// prints, waits for the measurement and hands the Lab values back; and
// identifies the measuring instrument built into a workflow's printer.
//
// Built twice from one source: libVynInlineMeasurementShared.so (desktop,
// VYNIM_CPP_LINKAGE: C++ linkage, VynIM_ names) and libvyninlinemeasurement.so
// (host: C linkage, fewer exports). Callers of the desktop build define
// VYNIM_CPP_LINKAGE before including this header.
#pragma once

#include "RirAreviLib/VynChartInterface.h"

#define VYNIM_API __attribute__((visibility("default")))

#ifdef VYNIM_CPP_LINKAGE
#define VYNIM_EXTERN_BEGIN
#define VYNIM_EXTERN_END
#else
#define VYNIM_EXTERN_BEGIN extern "C" {
#define VYNIM_EXTERN_END }
#endif

// Progress of a job: job id, context (null), percent, connection name.
typedef void (*VynIMProgressCallback)(int jobId, void* context, int percent, char* server);

VYNIM_EXTERN_BEGIN

#ifdef VYNIM_CPP_LINKAGE

// -1 for exactly "SpectroProofer", 45 for any other name.
VYNIM_API int VynIM_getInlineDeviceIdentification(char* device);
VYNIM_API IdMeasureInstrument VynIM_getInlineDeviceIdentificationFromWorkflow(char* server, char* workflow);
VYNIM_API IdMeasureInstrument VynIM_getInlineDeviceIdentificationFromOutputDevice(const char* server,
                                                                                  const char* device);
// Writes the strip of the IT8 file for the workflow's instrument as a TIFF
// file; on success the IT8 file's patch count goes to *patches. 1 or 0.
VYNIM_API int VynIM_createTiffFromIt8(char* server, char* workflow, char* tiff, char* it8, int* patches);
// 1 when all Lab triples were read; *lab then holds one new[] row of three
// doubles per patch in a new[] array, which the caller deletes row by row
// and then itself. On 0 nothing is handed out (*lab is null).
VYNIM_API int VynIM_inlineMeasurement(char* server, char* workflow, char* it8, char* input, double*** lab);
VYNIM_API int VynIM_inlineMeasurementWithFeedback(char* server, char* workflow, char* it8, char* input, int* jobId,
                                                  double*** lab, VynIMProgressCallback outputProgress,
                                                  VynIMProgressCallback printProgress);
// 1 when the job has a session (then it is cancelled or deleted), else 0.
VYNIM_API int VynIM_inlineMeasurementCancel(char* server, int jobId, bool erase);
// The last status text of the job's measurement; empty for an unknown job.
VYNIM_API char* VynIM_getLastInlineMeasurementStatus(int jobId);

#else

VYNIM_API int GetInlineDeviceIdentification(char* device);
VYNIM_API int inlineMeasurement(char* server, char* workflow, char* it8, char* input, double*** lab);
VYNIM_API int inlineMeasurementWithFeedback(char* server, char* workflow, char* it8, char* input, int* jobId,
                                            double*** lab, VynIMProgressCallback outputProgress,
                                            VynIMProgressCallback printProgress);
VYNIM_API int inlineMeasurementCancel(char* server, int jobId, bool erase);
VYNIM_API char* getLastInlineMeasurementStatus(int jobId);

#endif

VYNIM_EXTERN_END
