// The profile-refinement interface: a session over one process profile and
// its process refinement, fed measured charts and grid points cycle by cycle,
// with the previous cycle's refinement kept for undoing and copies kept so
// that a cancelled cycle leaves the refinement as it was.
#include "recalibrate/Recalibrate.h"

#include "Imported/CommonBitsShared/CommonBits.h"
#include "Imported/HueCoreShared/CgatsCharts.h"
#include "Imported/HueCoreShared/ProcessColours.h"
#include "Imported/HueCoreShared/ProcessProfiles.h"
#include "Imported/HueCoreShared/ProcessRefinement.h"
#include "Imported/HueKernelShared/LabSpace.h"
#include "Imported/HueMeasureShared/ChartLayouts.h"
#include "recalibrate/ExportGuard.h"

#include <cmath>
#include <cstdio>
#include <memory>
#include <string>

namespace {

struct RefineProfileSession
{
    TProc* process = nullptr;
    TProc* second = nullptr;
    std::string processName;
    int illuminant = 0;
    double white[3] = {0, 0, 0};
    TProcRefinement* refinement = nullptr;
    TProcRefinement* previous = nullptr;
    std::unique_ptr<TLabSpace> labSpace;
    int inks = 0;
    bool refined = false;

    ~RefineProfileSession()
    {
        TCMS_ProcKill(process);
        TCMS_ProcKill(second);
        TCMS_ProcRefinementKill(refinement);
        TCMS_ProcRefinementKill(previous);
    }
};

RefineProfileSession* sessionOf(void* s) { return static_cast<RefineProfileSession*>(s); }

int percentOf(int done, int total) { return total <= 1 ? 100 : int(std::lround(done * 100.0 / (total - 1))); }

using recal::guarded;

} // namespace

extern "C" {

void* RefineProfile_New(const char* processProfile, const char* secondProcess, const char* refinementName,
                        const char* text, const char* refinementKind, const char* refinementFile)
{
    return guarded<void*>("RefineProfile_New", nullptr, [&]() -> void* {
        auto s = std::make_unique<RefineProfileSession>();
        s->process = TCMS_ProcDBNew(processProfile);
        if (!s->process)
            return nullptr;
        s->processName = processProfile;
        s->inks = TCMS_ProcGetChannels(s->process);
        const int inkSet = TCMSDB_ProcGetInkSetNumber(processProfile);
        if (secondProcess && *secondProcess)
            s->second = TCMS_ProcDBNew(secondProcess);
        s->illuminant = TCMS_IllumGetDefault();
        TCMS_IllumGetXYZ(s->illuminant, s->white);
        s->labSpace = std::make_unique<TLabSpace>(s->white);
        s->refinement = TCMS_ProcRefinementNew(s->inks, text, refinementName, "", processProfile, "", 0, refinementKind,
                                               inkSet, refinementFile);
        if (!s->refinement)
            return nullptr;
        return s.release();
    });
}

void RefineProfile_Kill(void* session)
{
    recal::guardedVoid("RefineProfile_Kill", [&] { delete sessionOf(session); });
}

int RefineProfile_Measure(void* session, const double* device, void* measurement, double* expectedLab,
                          double* measuredLab, double* deviceOfExpected, double* deviceOfMeasured)
{
    return guarded("RefineProfile_Measure", -1, [&] {
        auto* s = sessionOf(session);
        if (!s || !s->second || !device || !expectedLab || !measuredLab)
            return -1;
        if (TCMS_ProcToLAB(s->process, device, 1, expectedLab, s->white) != 0)
            return -1;
        double xyz[3];
        if (TCMS_MeasurementGetXYZ(measurement, xyz) != 0)
            return -1;
        s->labSpace->XYZToLab(xyz, measuredLab);
        if (deviceOfExpected && TCMS_ProcFromLAB(s->second, expectedLab, 1, deviceOfExpected, s->white) != 0)
            return -1;
        if (deviceOfMeasured && TCMS_ProcFromLAB(s->second, measuredLab, 1, deviceOfMeasured, s->white) != 0)
            return -1;
        return 0;
    });
}

int RefineProfile_Refine(void* session, const void* measuredChart, bool finalise,
                         const std::vector<TGridPointSet*>& gridPoints, void* context, TRecalCancelProgress progress)
{
    return guarded("RefineProfile_Refine", -1, [&] {
        auto* s = sessionOf(session);
        if (!s || !s->refinement)
            return -1;
        const auto* chart = static_cast<const TCGATS*>(measuredChart);
        std::vector<double> device, lab;
        if (TCMS_CGATSGetSampleList(chart, device) != 0 || TCMS_CGATSGetLabList(chart, lab) != 0) {
            const char* why = error_get();
            std::printf("%s\n", why ? why : "RefineProfile_Refine: the measured chart cannot be read");
            std::fflush(stdout);
            return -1;
        }
        // Copies to restore on cancel. The refinement is copied in every
        // cycle, the first too, so that a cancel never leaves the session
        // without one.
        TProcRefinement* keptRefinement =
            TCMS_ProcRefinementCopy(s->refinement, s->processName.c_str(), "", 0, nullptr);
        if (!keptRefinement)
            return -1;
        TProcRefinement* keptPrevious = nullptr;
        if (s->previous) {
            keptPrevious = TCMS_ProcRefinementCopy(s->previous, s->processName.c_str(), "", 0, nullptr);
            if (!keptPrevious) {
                TCMS_ProcRefinementKill(keptRefinement);
                return -1;
            }
        }
        auto dropCopies = [&] {
            TCMS_ProcRefinementKill(keptRefinement);
            TCMS_ProcRefinementKill(keptPrevious);
        };
        if (s->refined) {
            TProcRefinement* fresh = TCMS_ProcRefinementCopy(s->refinement, s->processName.c_str(), "", 0, nullptr);
            if (!fresh) {
                dropCopies();
                return -1;
            }
            TCMS_ProcRefinementKill(s->previous);
            s->previous = fresh;
        }
        auto cancelled = [&](int percent) {
            if (!progress || progress(context, percent) == 0)
                return false;
            TCMS_ProcRefinementKill(s->refinement);
            TCMS_ProcRefinementKill(s->previous);
            s->refinement = keptRefinement;
            s->previous = keptPrevious;
            return true;
        };
        const int channels = std::max(1, TCMS_CGATSGetNrChannels(chart));
        const int n = TCMS_CGATSGetNrSamples(chart);
        const int total = n + int(gridPoints.size());
        for (int i = 0; i < n; ++i) {
            const double* d = &device[size_t(i) * size_t(channels)];
            const double* l = &lab[size_t(i) * 3];
            if (finalise) {
                TCMS_ProcRefinementFinalize(s->refinement, d, l);
            } else {
                TCMS_ProcRefinementGenerate(s->refinement, d, l);
                if (s->previous)
                    TCMS_ProcRefinementFinalize(s->previous, d, l);
            }
            if (cancelled(percentOf(i, total)))
                return 1;
        }
        for (size_t j = 0; j < gridPoints.size(); ++j) {
            const TGridPointSet* set = gridPoints[j];
            if (set && int(set->device.size()) == channels) {
                TCMS_ProcRefinementProcessGridPoint(s->refinement, set->device.data(), set->labs, finalise);
                if (s->previous)
                    TCMS_ProcRefinementProcessGridPoint(s->previous, set->device.data(), set->labs, true);
            }
            if (cancelled(percentOf(n + int(j), total)))
                return 1;
        }
        TCMS_ProcRefinementIterate(s->refinement, finalise);
        if (s->previous)
            TCMS_ProcRefinementIterate(s->previous, true);
        dropCopies();
        s->refined = true;
        return 0;
    });
}

void* RefineProfile_Revert(void* session)
{
    return guarded<void*>("RefineProfile_Revert", nullptr,
                          [&]() -> void* { return sessionOf(session) ? sessionOf(session)->previous : nullptr; });
}

void* RefineProfile_GetRefinement(void* session)
{
    return guarded<void*>("RefineProfile_GetRefinement", nullptr,
                          [&]() -> void* { return sessionOf(session) ? sessionOf(session)->refinement : nullptr; });
}

const void* RefineProfile_GetBaseChart(void* session)
{
    return guarded<const void*>("RefineProfile_GetBaseChart", nullptr, [&]() -> const void* {
        auto* s = sessionOf(session);
        return s ? TCMS_ProcRefinementGetBaseChart(s->refinement) : nullptr;
    });
}

int RefineProfile_SetBaseChart(void* session, const void* chart, int patches)
{
    return guarded("RefineProfile_SetBaseChart", -1, [&] {
        auto* s = sessionOf(session);
        return s ? TCMS_ProcRefinementSetBaseChart(s->refinement, static_cast<const TCGATS*>(chart), patches) : -1;
    });
}

int RefineProfile_SaveReport(void* session, const char* path)
{
    return guarded("RefineProfile_SaveReport", -1, [&] {
        auto* s = sessionOf(session);
        return s && s->refinement ? TCMS_ProcRefinementSaveReport(s->refinement, path) : -1;
    });
}

} // extern "C"
