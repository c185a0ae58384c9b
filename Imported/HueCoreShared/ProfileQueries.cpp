#include "Imported/HueCoreShared/ProfileQueries.h"

#include "Imported/CommonBitsShared/CommonBits.h"
#include "Imported/HueCoreShared/Private/ProcessData.h"
#include "Imported/HueCoreShared/ProcessProfiles.h"

#include <lcms2.h>

#include <cstdio>
#include <cstdlib>

namespace {

const char* sidecarText(const TProc* proc, const char* key)
{
    if (!proc || !proc->data)
        return nullptr;
    auto it = proc->data->sidecar.find(key);
    return it == proc->data->sidecar.end() ? nullptr : it->second.c_str();
}

int sidecarInt(const TProc* proc, const char* key)
{
    const char* t = sidecarText(proc, key);
    return t ? std::atoi(t) : 0;
}

} // namespace

int TCMS_ProcGetNrInks(const TProc* proc) { return proc && proc->data ? proc->data->channels : -1; }

int TCMSDB_ProcGetProofProc(const TCMSLibraryPtr& library, const char* name)
{
    return huecore::profileFlag(library, name, "proof", false, false) ? 1 : 0;
}

const char* TCMS_ProcGetOctavaneID(const TProc* proc) { return sidecarText(proc, "octavane"); }
const char* TCMS_ProcGetChartName(const TProc* proc) { return sidecarText(proc, "chart"); }
const char* TCMS_ProcGetSubstrate(const TProc* proc) { return sidecarText(proc, "substrate"); }
const char* TCMS_ProcGetScreening(const TProc* proc) { return sidecarText(proc, "screening"); }
const char* TCMS_ProcGetInkType(const TProc* proc) { return sidecarText(proc, "inktype"); }
const char* TCMS_ProcGetQlfName(const TProc* proc) { return sidecarText(proc, "qlf"); }
const char* TCMS_ProcGetMeasurementCondition(const TProc* proc) { return sidecarText(proc, "measurement"); }
const char* TCMS_ProcGetProoferName(const TProc* proc) { return sidecarText(proc, "proofer"); }
const char* TCMS_ProcGetDate(const TProc* proc) { return sidecarText(proc, "date"); }
int TCMS_ProcGetVersionNumber(const TProc* proc) { return sidecarInt(proc, "version"); }
int TCMS_ProcIsXYZDevProc(const TProc* proc) { return sidecarInt(proc, "xyzdevice"); }
int TCMS_ProcGetIsStandardized(const TProc* proc) { return sidecarInt(proc, "standardized"); }

void TCMS_ProcSetIsStandardized(TProc* proc)
{
    if (proc && proc->data)
        proc->data->sidecar["standardized"] = "1";
}

int TCMS_ProcICCGetHeaderData(const TProc* proc, char texts[6][256], unsigned dateTime[6])
{
    if (!proc || !proc->data || !proc->data->profile || !proc->data->icc) {
        error_set("not an ICC profile");
        return 1;
    }
    cmsHPROFILE h = proc->data->profile;
    const cmsInfoType kinds[4] = {cmsInfoDescription, cmsInfoManufacturer, cmsInfoModel, cmsInfoCopyright};
    for (int i = 0; i < 4; ++i) {
        texts[i][0] = 0;
        cmsGetProfileInfoASCII(h, kinds[i], "en", "US", texts[i], 256);
    }
    std::snprintf(texts[4], 256, "%08X", unsigned(cmsGetDeviceClass(h)));
    std::snprintf(texts[5], 256, "%08X", unsigned(cmsGetColorSpace(h)));
    struct tm when = {};
    if (!cmsGetHeaderCreationDateTime(h, &when)) {
        error_set("profile has no creation date");
        return 1;
    }
    dateTime[0] = unsigned(when.tm_year + 1900);
    dateTime[1] = unsigned(when.tm_mon + 1);
    dateTime[2] = unsigned(when.tm_mday);
    dateTime[3] = unsigned(when.tm_hour);
    dateTime[4] = unsigned(when.tm_min);
    dateTime[5] = unsigned(when.tm_sec);
    return 0;
}
