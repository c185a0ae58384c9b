/*
 * Answers questions about an opened profile from the sidecar map held in its data, and changes
 * single entries of that map. The text getters share one lookup, and the number getters convert
 * its result. The setters pass through one store step that updates the map, writes the .ini file
 * where there is one, and undoes the change in memory if that fails. Queries about ICC data go to
 * Little CMS through the open profile handle, while two functions start from a library and a name.
 * Setters that return a status give 0 on success, or 1 after leaving a message with error_set.
 */
#include "Imported/HueCoreShared/ProfileQueries.h"

#include "Imported/CommonBitsShared/CommonBits.h"
#include "Imported/HueCoreShared/Private/IccFiles.h"
#include "Imported/HueCoreShared/Private/ProcessData.h"
#include "Imported/HueCoreShared/Private/SettingsFiles.h"
#include "Imported/HueCoreShared/ProcessProfiles.h"

#include <lcms2.h>

#include <cstdio>
#include <cstdlib>
#include <string>

namespace {

// The pointer returned refers to the string inside the map, so changing or erasing that entry ends
// its validity. A missing key gives null, whereas an entry stored as empty text gives an empty
// string.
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
    // A missing entry and text without a leading number both read as 0, so callers cannot tell
    // them from a stored "0".
    return t ? std::atoi(t) : 0;
}

// Changes one sidecar entry and writes the profile back under its name.
int storeSidecarEntry(TProc* proc, const char* key, const std::string& value)
{
    if (!proc || !proc->data) {
        error_set("no profile");
        return 1;
    }
    // Both the old text and its presence are taken before the assignment below, which creates the
    // entry if it is missing. The text alone could not tell an absent key from an empty one.
    const std::string previous = proc->data->sidecar.count(key) ? proc->data->sidecar[key] : std::string();
    const bool had = proc->data->sidecar.count(key) != 0;
    proc->data->sidecar[key] = value;
    // Only the sidecar changes: saving the whole profile would also clear
    // its write protection.
    int rc = 0;
    // Tested before the folder, so a detached profile without a database folder still accepts the
    // change instead of being refused.
    if (proc->data->detached) {
        // Stored with the profile by its first save.
    } else if (proc->data->databaseFolder.empty()) {
        error_set("not a profile of the colour settings");
        rc = 1;
    } else {
        // Type and format come from fields of the profile data, so they are added to a copy for
        // the file and the map in memory stays free of them.
        huecore::Sidecar stored = proc->data->sidecar;
        stored["type"] = proc->data->type;
        stored["format"] = proc->data->icc ? "icc" : "vantrel";
        const auto path =
            huecore::profilesFolder(proc->data->databaseFolder) / (huecore::encodeName(proc->data->name) + ".ini");
        if (!huecore::writeFileAtomically(path.string(), huecore::sidecarText(stored))) {
            error_set(("could not write profile: " + proc->data->name).c_str());
            rc = 1;
        }
    }
    if (rc != 0) {
        // Keeps memory in step with the file after a failure: a "version" that was "2" becomes "2"
        // again, and a key that was absent is removed so its getter returns null as before.
        if (had)
            proc->data->sidecar[key] = previous;
        else
            proc->data->sidecar.erase(key);
    }
    return rc;
}

} // namespace

const char* TCMS_ProcGetSpectrophotometerName(const TProc* proc) { return sidecarText(proc, "spectro"); }
const char* TCMS_ProcGetGeometryName(const TProc* proc) { return sidecarText(proc, "geometry"); }
const char* TCMS_ProcGetInkLimit(const TProc* proc) { return sidecarText(proc, "inklimit"); }
int TCMS_ProcIsIlluminantIndependent(const TProc* proc) { return sidecarInt(proc, "spectral"); }
int TCMS_ProcGetIsEditedProc(const TProc* proc) { return sidecarInt(proc, "edited"); }
int TCMS_ProcSetIsEditedProc(TProc* proc, bool edited) { return storeSidecarEntry(proc, "edited", edited ? "1" : "0"); }

int TCMS_ProcSetSpectrophotometerName(TProc* proc, const char* name)
{
    // Null is stored as empty text, so the entry remains and the getter then returns an empty
    // string, not null.
    return storeSidecarEntry(proc, "spectro", name ? name : "");
}

int TCMS_ProcSetChartName(TProc* proc, const char* name) { return storeSidecarEntry(proc, "chart", name ? name : ""); }

namespace {

// Marks the opened profile and, for a profile of the colour settings, its
// ICC file; a profile opened from a package keeps the mark in memory until
// its first save writes the file.
int storeExtendedGamutTag(TProc* proc, const std::string& id)
{
    // Dereferenced without a check: the caller must have run storeSidecarEntry first, which
    // refuses a null profile or null data.
    const auto& data = proc->data;
    if (!data->profile)
        return 0; // beyond the ICC ink limit there is no ICC data to mark
    if (!huecore::writeExtendedGamutTag(data->profile, id)) {
        error_set("Little CMS could not write the extended-gamut tag");
        return 1;
    }
    if (data->detached || data->databaseFolder.empty())
        return 0;
    // The first call has no buffer and only reports the size needed; the second fills a string of
    // that size.
    cmsUInt32Number size = 0;
    std::string icc;
    bool ok = cmsSaveProfileToMem(data->profile, nullptr, &size) && size > 0;
    if (ok) {
        icc.resize(size);
        ok = cmsSaveProfileToMem(data->profile, icc.data(), &size) != 0;
    }
    const auto folder = huecore::profilesFolder(data->databaseFolder);
    // When serializing failed, the short circuit skips the write and the existing ICC file is left
    // as it was.
    if (!ok || !huecore::writeFileAtomically(huecore::profileIccFile(folder, data->name).string(), icc)) {
        error_set(("could not write profile: " + data->name).c_str());
        return 1;
    }
    return 0;
}

} // namespace

int TCMS_ProcSetOctavaneID(TProc* proc, const char* id)
{
    if (!id || !*id) {
        error_set("empty extended-gamut identifier");
        return 1;
    }
    // The sidecar goes first because this step also rejects missing data and profiles outside the
    // database, before the ICC data is touched.
    if (int rc = storeSidecarEntry(proc, "octavane", id); rc != 0)
        return rc;
    return storeExtendedGamutTag(proc, id);
}

int TCMS_ProcIsICCProcWithPrivateTag(const TProc* proc)
{
    // Asked of the ICC data as Little CMS read it from the profile's file.
    return proc && proc->data && huecore::hasExtendedGamutTag(proc->data->profile) ? 1 : 0;
}

int TCMS_ProcSetMeasurementCondition(TProc* proc, const char* condition)
{
    return storeSidecarEntry(proc, "measurement", condition ? condition : "");
}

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
    if (!proc || !proc->data)
        return;
    // Without a database folder the mark is set directly in memory, since the store step would
    // refuse such a profile unless it is detached.
    if (proc->data->databaseFolder.empty())
        proc->data->sidecar["standardized"] = "1";
    else
        storeSidecarEntry(proc, "standardized", "1");
}

int TCMS_ProcSetVersionNumber(TProc* proc, int version)
{
    return storeSidecarEntry(proc, "version", std::to_string(version));
}

std::string TCMSDB_ProcMeasurementPath(const TCMSLibraryPtr& library, const char* name)
{
    if (!library || !name)
        return std::string();
    const auto folder = huecore::profilesFolder(library->cmsFolder);
    // The path is built from the name as stored, not as the caller spelled it, so it matches the
    // profile's own files.
    const std::string stored = huecore::findProfile(folder, name);
    return stored.empty() ? std::string() : (folder / (huecore::encodeName(stored) + ".meas.txt")).string();
}

int TCMS_ProcICCGetHeaderData(const TProc* proc, char texts[6][256], unsigned dateTime[6])
{
    // An open handle is not enough: a profile whose icc flag is unset is refused even though
    // Little CMS could read its header.
    if (!proc || !proc->data || !proc->data->profile || !proc->data->icc) {
        error_set("not an ICC profile");
        return 1;
    }
    cmsHPROFILE h = proc->data->profile;
    const cmsInfoType kinds[4] = {cmsInfoDescription, cmsInfoManufacturer, cmsInfoModel, cmsInfoCopyright};
    for (int i = 0; i < 4; ++i) {
        // Terminated beforehand so that a text Little CMS cannot supply reads as empty.
        texts[i][0] = 0;
        cmsGetProfileInfoASCII(h, kinds[i], "en", "US", texts[i], 256);
    }
    // The signatures are written as eight hexadecimal digits, not as letters: an RGB colour space
    // gives "52474220".
    std::snprintf(texts[4], 256, "%08X", unsigned(cmsGetDeviceClass(h)));
    std::snprintf(texts[5], 256, "%08X", unsigned(cmsGetColorSpace(h)));
    struct tm when = {};
    // On this failure the six texts are already filled in, but dateTime has not been written.
    if (!cmsGetHeaderCreationDateTime(h, &when)) {
        error_set("profile has no creation date");
        return 1;
    }
    // struct tm counts years from 1900 and months from 0, so 113 and 2 become 2013 and 3.
    dateTime[0] = unsigned(when.tm_year + 1900);
    dateTime[1] = unsigned(when.tm_mon + 1);
    dateTime[2] = unsigned(when.tm_mday);
    dateTime[3] = unsigned(when.tm_hour);
    dateTime[4] = unsigned(when.tm_min);
    dateTime[5] = unsigned(when.tm_sec);
    return 0;
}
