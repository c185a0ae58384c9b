// Job options written between creation and start, and the measured values
// read back after verification. Each export stops at the first failing
// operation; earlier writes stay.
#include "vynconnect/ConnectionSlots.h"
#include "vynconnect/ExportGuard.h"
#include "vynconnect/VynConnect.h"

#include <cstdio>

using namespace vyn;

namespace {

constexpr int32_t kJob = KRN_TICKET_JOB;

// Runs body(slot) on a connected full-login slot for a job id >= 0;
// body answers true when every step succeeded.
template <class F>
int onJob(const char* fn, int jobId, const char* server, F&& body)
{
    return guarded(fn, 0, [&] {
        if (jobId < 0)
            return 0;
        SlotUse u = useSlot(server, 1, true);
        if (!u)
            return 0;
        return body(*u.dll) ? 1 : 0;
    });
}

bool seti(CDllInterface& d, int job, const char* key, int32_t v) { return d.SetIntParameter(kJob, job, key, v) == 0; }
bool setd(CDllInterface& d, int job, const char* key, double v) { return d.SetDoubleParameter(kJob, job, key, v) == 0; }
bool sets(CDllInterface& d, int job, const char* key, const char* v)
{
    return v && d.SetStringParameter(kJob, job, key, v) == 0;
}

int mirrorValue(int first, int second)
{
    bool flags = (first == 0 || first == 1) && (second == 0 || second == 1);
    return flags ? 2 * first + second : 0;
}

} // namespace

extern "C" {

int VynConnect_resetJobOptions(int jobId, const char* server)
{
    return onJob("VynConnect_resetJobOptions", jobId, server, [&](CDllInterface& d) {
        int32_t mirror = 0;
        bool keepFirst = d.GetIntParameter(kJob, jobId, "Edit/Mirror", &mirror, 0) == 0 && mirror != 0 && mirror != 1;
        return seti(d, jobId, "Output/ActivateCopyCount", 1) && seti(d, jobId, "Output/CopyCount", 1)
               && seti(d, jobId, "Process/PrintSeparations", 0) && seti(d, jobId, "Edit/Invert", 0)
               && seti(d, jobId, "Edit/Mirror", keepFirst ? 2 : 0) && seti(d, jobId, "Edit/RotationMode", 0)
               && seti(d, jobId, "Edit/ScaleMode", 0) && setd(d, jobId, "Edit/ScaleFactorX", 100.0)
               && setd(d, jobId, "Edit/ScaleFactorY", 100.0) && setd(d, jobId, "Edit/ScaleWidth", 0.0)
               && setd(d, jobId, "Edit/ScaleHeight", 0.0);
    });
}

int VynConnect_setJobCMMActivation(int jobId, bool active, const char* server)
{
    return onJob("VynConnect_setJobCMMActivation", jobId, server,
                 [&](CDllInterface& d) { return seti(d, jobId, "CMM/Active", active ? 1 : 0); });
}

int VynConnect_setJobNbrCopies(int jobId, int copies, const char* server)
{
    return onJob("VynConnect_setJobNbrCopies", jobId, server, [&](CDllInterface& d) {
        return seti(d, jobId, "Output/ActivateCopyCount", 1) && seti(d, jobId, "Output/CopyCount", copies);
    });
}

int VynConnect_setJobMirror(int jobId, int first, int second, const char* server)
{
    return onJob("VynConnect_setJobMirror", jobId, server,
                 [&](CDllInterface& d) { return seti(d, jobId, "Edit/Mirror", mirrorValue(first, second)); });
}

int VynConnect_setJobRotation(int jobId, int mode, const char* server)
{
    return onJob("VynConnect_setJobRotation", jobId, server, [&](CDllInterface& d) {
        bool known = (mode >= 0 && mode <= 3) || mode == 16;
        return known && seti(d, jobId, "Edit/RotationMode", mode);
    });
}

int VynConnect_setJobMargins(int jobId, double horizontal, double vertical, const char* server)
{
    return onJob("VynConnect_setJobMargins", jobId, server, [&](CDllInterface& d) {
        return setd(d, jobId, "Edit/HorizontalMargin", horizontal) && setd(d, jobId, "Edit/VerticalMargin", vertical);
    });
}

int VynConnect_setJobStopOnCrop(int jobId, bool stop, const char* server)
{
    return onJob("VynConnect_setJobStopOnCrop", jobId, server,
                 [&](CDllInterface& d) { return setd(d, jobId, "Workflow/Processing/StopOnCrop", stop ? 1.0 : 0.0); });
}

int VynConnect_setJobScaling(int jobId, int mode, double vertical, double horizontal, const char* server)
{
    return onJob("VynConnect_setJobScaling", jobId, server, [&](CDllInterface& d) {
        if (!seti(d, jobId, "Edit/ScaleMode", mode))
            return false;
        switch (mode) {
        case 2: return setd(d, jobId, "Edit/ScaleWidth", horizontal / 100) && setd(d, jobId, "Edit/ScaleHeight", 0);
        case 3: return setd(d, jobId, "Edit/ScaleWidth", 0) && setd(d, jobId, "Edit/ScaleHeight", vertical / 100);
        case 4:
            return setd(d, jobId, "Edit/ScaleFactorX", horizontal / 100)
                   && setd(d, jobId, "Edit/ScaleFactorY", vertical / 100);
        case 5:
            return setd(d, jobId, "Edit/ScaleWidth", horizontal / 100)
                   && setd(d, jobId, "Edit/ScaleHeight", vertical / 100);
        default: return true;
        }
    });
}

int VynConnect_setJobControlStrip(int jobId, const char* stripFile, int patches, int device, const char* server)
{
    return onJob("VynConnect_setJobControlStrip", jobId, server, [&](CDllInterface& d) {
        return seti(d, jobId, "Footer/ControlstripMode", 1) && sets(d, jobId, "Footer/ControlstripFile", stripFile)
               && seti(d, jobId, "Footer/ControlstripCMM", 0) && seti(d, jobId, "Footer/Dynstrip/UseDynstrip", 0)
               && seti(d, jobId, "Remote/Measurement/Reference/Numpatches", patches)
               && seti(d, jobId, "Footer/Dynstrip/Device", device);
    });
}

int VynConnect_setJobReferenceValues(int jobId, int measurementWorkflow, const char* referenceFile,
                                     const char* characterisationData, const char* server)
{
    return onJob("VynConnect_setJobReferenceValues", jobId, server, [&](CDllInterface& d) {
        return seti(d, jobId, "Workflow/Verify/MeasurementWorkflow", measurementWorkflow)
               && sets(d, jobId, "Workflow/Verify/CharacterizationData", characterisationData)
               && sets(d, jobId, "Footer/ControlstripIT8", referenceFile);
    });
}

int VynConnect_setJobToleranceValues(int jobId, const double* values, int count, const char* server)
{
    return onJob("VynConnect_setJobToleranceValues", jobId, server, [&](CDllInterface& d) {
        if (count != 15 || !values)
            return false;
        for (int i = 0; i < 15; ++i)
            if (d.SetDoubleArrayParameter(kJob, jobId, "Remote/Measurement/Values/Preset", values[i], i) != 0)
                return false;
        for (int i = 15; i <= 20; ++i)
            if (d.SetDoubleArrayParameter(kJob, jobId, "Remote/Measurement/Values/Preset", -1.0, i) != 0)
                return false;
        return true;
    });
}

int VynConnect_setJobDeltaEFormula(int jobId, int formula, const char* server)
{
    return onJob("VynConnect_setJobDeltaEFormula", jobId, server, [&](CDllInterface& d) {
        const char* format = formula == 2 ? "CMC" : formula == 3 ? "CIE94" : formula == 4 ? "CIE2000" : "CIELAB";
        return seti(d, jobId, "Workflow/Verify/DeltaEMode", formula)
               && sets(d, jobId, "Remote/Measurement/Format", format);
    });
}

int VynConnect_getJobDeltaEFormula(int jobId, int* formula, const char* server)
{
    if (formula)
        *formula = 0;
    return onJob("VynConnect_getJobDeltaEFormula", jobId, server, [&](CDllInterface& d) {
        int32_t v = 0;
        if (!formula || d.GetIntParameter(kJob, jobId, "Workflow/Verify/DeltaEMode", &v, 0) != 0)
            return false;
        *formula = v;
        return true;
    });
}

int VynConnect_setJobPreview(int jobId, const char* baseName, const char* server)
{
    return onJob("VynConnect_setJobPreview", jobId, server, [&](CDllInterface& d) {
        if (!baseName)
            return false;
        // The server numbers preview pages from 1: the file carries job id + 1.
        char file[512];
        std::snprintf(file, sizeof file, "%s_%d_0001.jpg", baseName, jobId + 1);
        char path[600];
        std::snprintf(path, sizeof path, "$(PREVIEW)\\%s", file);
        return seti(d, jobId, "Workflow/AutomaticPreview", 1) && seti(d, jobId, "Workflow/PreviewType", 9021)
               && seti(d, jobId, "Workflow/PreviewMode", 0) && setd(d, jobId, "Workflow/PreviewResolution", 72.0)
               && sets(d, jobId, "Output/Preview/Filename", file) && sets(d, jobId, "Process/OutputFilePath", path)
               && sets(d, jobId, "System/Folders/Preview", "$(PREVIEW)");
    });
}

int VynConnect_setJobToBoVerified(int jobId, bool verify, const char* server)
{
    return onJob("VynConnect_setJobToBoVerified", jobId, server,
                 [&](CDllInterface& d) { return seti(d, jobId, "Workflow/Verify/Active", verify ? 1 : 0); });
}

int VynConnect_getJobMeasuredValues(int jobId, double* measured, double* preset, bool* approved, int count,
                                    const char* server)
{
    return onJob("VynConnect_getJobMeasuredValues", jobId, server, [&](CDllInterface& d) {
        if (count != 15 || !measured || !preset || !approved)
            return false;
        for (int i = 0; i < 15; ++i) {
            double approval = 0;
            if (d.GetDoubleParameter(kJob, jobId, "Remote/Measurement/Values/Measured", &measured[i], i) != 0
                || d.GetDoubleParameter(kJob, jobId, "Remote/Measurement/Values/Preset", &preset[i], i) != 0
                || d.GetDoubleParameter(kJob, jobId, "Remote/Measurement/Values/Approval", &approval, i) != 0)
                return false;
            approved[i] = approval == 1.0;
        }
        return true;
    });
}

int VynConnect_getJobMeasuredValuesLAB(int jobId, double* l, double* a, double* b, int count, const char* server)
{
    return onJob("VynConnect_getJobMeasuredValuesLAB", jobId, server, [&](CDllInterface& d) {
        if (!l || !a || !b)
            return false;
        for (int i = 0; i < count; ++i)
            if (d.GetDoubleParameter(kJob, jobId, "Remote/Measurement/LabValues/LValues", &l[i], i) != 0
                || d.GetDoubleParameter(kJob, jobId, "Remote/Measurement/LabValues/AValues", &a[i], i) != 0
                || d.GetDoubleParameter(kJob, jobId, "Remote/Measurement/LabValues/BValues", &b[i], i) != 0)
                return false;
        return true;
    });
}

int VynConnect_setJobWhiteColoring(int jobId, double c, double m, double y, double k, const char* server)
{
    return onJob("VynConnect_setJobWhiteColoring", jobId, server, [&](CDllInterface& d) {
        return setd(d, jobId, "Output/WhiteColor/C", c) && setd(d, jobId, "Output/WhiteColor/M", m)
               && setd(d, jobId, "Output/WhiteColor/Y", y) && setd(d, jobId, "Output/WhiteColor/K", k);
    });
}

int VynConnect_setWhiteColoringStrip(int jobId, int value, int position, const char* server)
{
    return onJob("VynConnect_setWhiteColoringStrip", jobId, server, [&](CDllInterface& d) {
        return d.SetIntArrayParameter(kJob, jobId, "Output/ControlStripWhite", value, position) == 0;
    });
}

int VynConnect_setJobPrintInlineLabel(int jobId, int printLabel, int printLabelPassed, const char* server)
{
    return onJob("VynConnect_setJobPrintInlineLabel", jobId, server, [&](CDllInterface& d) {
        return seti(d, jobId, "Workflow/Verify/PrintLabel", printLabel)
               && seti(d, jobId, "Workflow/Verify/PrintLabelPassed", printLabelPassed);
    });
}

int VynConnect_setJobPrintInlineLabelValues(int jobId, const char* controlStrip, const char* referenceData,
                                            const char* referenceProfile, const char* prooferProfile,
                                            const char* server)
{
    return onJob("VynConnect_setJobPrintInlineLabelValues", jobId, server, [&](CDllInterface& d) {
        return sets(d, jobId, "Job/Vantrel/ControlStrip", controlStrip)
               && sets(d, jobId, "Job/Vantrel/ReferenceData", referenceData)
               && sets(d, jobId, "Job/Vantrel/ReferenceProfile", referenceProfile)
               && sets(d, jobId, "Job/Vantrel/ProoferProfile", prooferProfile);
    });
}

int VynConnect_setJobImageDescription(int jobId, const char* text, const char* server)
{
    return onJob("VynConnect_setJobImageDescription", jobId, server, [&](CDllInterface& d) {
        return sets(d, jobId, "Footer/ControlstripDescription", text) && sets(d, jobId, "Input/ImageDescription", text);
    });
}

} // extern "C"
