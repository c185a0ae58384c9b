/*
 * Registers a printer profile whose inks are known but whose colour tables are not. TCMSDB_ProcAdd
 * makes its checks and builds a bare ICC file in memory before it writes, so a refused request
 * stores nothing. The entry is then two files, written in this order: a sidecar that lists the
 * inks and says complete=0, and the ICC file. If the second write fails, the sidecar is taken away
 * again.
 */
#include "Imported/HueCoreShared/ProfileAdding.h"

#include "Imported/CommonBitsShared/CommonBits.h"
#include "Imported/HueCoreShared/Private/SettingsFiles.h"

#include <lcms2.h>

#include <cerrno>
#include <cstring>
#include <string>

using namespace huecore;

namespace {

cmsColorSpaceSignature spaceOfChannels(int count)
{
    switch (count) {
    case 1: return cmsSigGrayData;
    case 3: return cmsSigCmyData;
    case 4: return cmsSigCmykData;
    default: return static_cast<cmsColorSpaceSignature>(cmsSigMCH1Data + (count - 1));
    }
}

bool placeholderBytes(int channels, std::string& bytes)
{
    cmsHPROFILE profile = cmsCreateProfilePlaceholder(nullptr);
    if (!profile)
        return false;
    cmsSetDeviceClass(profile, cmsSigOutputClass);
    cmsSetColorSpace(profile, spaceOfChannels(channels));
    cmsSetPCS(profile, cmsSigLabData);
    // The first save has no buffer and only reports the size needed; the second fills a buffer of
    // that size.
    cmsUInt32Number size = 0;
    bool ok = cmsSaveProfileToMem(profile, nullptr, &size) && size > 0;
    if (ok) {
        bytes.assign(size, '\0');
        ok = cmsSaveProfileToMem(profile, bytes.data(), &size);
    }
    cmsCloseProfile(profile);
    return ok;
}

bool safeInkText(const char* text)
{
    const std::string t = text ? text : "";
    return t.find_first_of(";/\n\r") == std::string::npos;
}

} // namespace

int TCMSDB_ProcAdd(const TCMSLibraryPtr& library, const char* name, int count, const char* const* bookNames,
                   const char* const* inkNames, const char* octavaneId)
{
    if (!validLibrary(library))
        return 1;
    const std::string stored = name ? name : "";
    const std::string file = encodeName(stored);
    if (file.empty()) {
        error_set(("not a valid profile name: " + stored).c_str());
        return 1;
    }
    // Up to 15 channels fit the ICC multi-channel spaces.
    if (count < 1 || count > 15 || !bookNames || !inkNames) {
        error_set("a profile needs between 1 and 15 inks");
        return 1;
    }
    const auto folder = profilesFolder(library->cmsFolder);
    if (!findProfile(folder, stored).empty()) {
        error_set(("a profile of that name exists: " + stored).c_str());
        return 1;
    }
    // The look-up above finds the name itself. This refuses a name that differs from a stored one
    // by the extension .icc, as both could claim the same ICC file.
    if (refuseSharedProfileFile(folder, stored))
        return 1;
    Sidecar sidecar;
    sidecar["format"] = "vantrel";
    sidecar["type"] = "print";
    sidecar["complete"] = "0";
    std::string inks;
    for (int i = 0; i < count; ++i) {
        // The sidecar separates inks by ';' and book from ink by '/'.
        if (!safeInkText(bookNames[i]) || !safeInkText(inkNames[i])) {
            error_set("an ink name holds a separator character");
            return 1;
        }
        // Book P with the inks Cyan and Black gives "P/Cyan;P/Black".
        inks += (i ? ";" : "") + std::string(bookNames[i] ? bookNames[i] : "") + "/" + (inkNames[i] ? inkNames[i] : "");
    }
    sidecar["inks"] = inks;
    if (octavaneId && *octavaneId)
        sidecar["octavane"] = octavaneId;
    std::string bytes;
    if (!placeholderBytes(count, bytes)) {
        error_set("Little CMS could not make the profile");
        return 1;
    }
    // The sidecar first: a profile file without it would read as complete.
    const std::string base = (folder / file).string();
    // The file and the system's reason: a full disk or a closed folder is
    // told as such.
    const auto notWritten = [&stored](const std::string& path) {
        error_set(
            ("could not write profile " + stored + ": " + path + ": " + std::strerror(errno ? errno : EIO)).c_str());
        return 1;
    };
    // Cleared so that an error left by an earlier call is not told as the reason; notWritten falls
    // back to EIO when errno is still 0.
    errno = 0;
    if (!writeFileAtomically(base + ".ini", sidecarText(sidecar)))
        return notWritten(base + ".ini");
    if (!writeFileAtomically(profileIccFile(folder, stored).string(), bytes)) {
        // Removing the sidecar may change errno, so the reason of the failed write is kept and put
        // back for the message.
        const int reason = errno;
        std::error_code ec;
        std::filesystem::remove(base + ".ini", ec);
        errno = reason;
        return notWritten(profileIccFile(folder, stored).string());
    }
    return 0;
}

// TCMSDB_ProcAdd has written its files by the time it returns, so only the library is checked.
int TCMSDB_ProcFlush(const TCMSLibraryPtr& library) { return validLibrary(library) ? 0 : 1; }
