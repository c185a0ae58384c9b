#include "Models/ProfileModel.h"

#include "Models/ColorLibraryContext.h"
#include "Models/ColorObjectDatabaseModel.h"
#include "Models/DeviceLinkModel.h"
#include "Models/DigitalPressCalibrationModel.h"
#include "Models/DigitalPressModel.h"
#include "Models/InkModel.h"
#include "Models/InkSetNames.h"
#include "Models/ModelTexts.h"
#include "Models/ProfilesModel.h"
#include "Models/StrategyModel.h"

#include "AppServices/LocalDateTime.h"
#include "AppServices/TextLookup.h"
#include "AppServices/TextUtilities.h"

#include "Imported/CommonBitsShared/CommonBits.h"
#include "Imported/FaultJournal/ErrorLogger.h"
#include "Imported/HueCoreShared/InkBooks.h"
#include "Imported/HueCoreShared/InkModel.h"
#include "Imported/HueCoreShared/InkSets.h"
#include "Imported/HueCoreShared/ProcessProfiles.h"
#include "Imported/HueCoreShared/ProfileQueries.h"

#include <boost/weak_ptr.hpp>

#include <algorithm>
#include <functional>
#include <map>
#include <mutex>
#include <ostream>
#include <stdexcept>

namespace {

std::ostream& errorLog() { return FaultJournal::ErrorLogger::instance().errorStream(); }

std::string lastLibraryError()
{
    const char* text = error_get();
    return text ? text : "";
}

std::string textOrEmpty(const char* text) { return text ? text : ""; }

[[noreturn]] void throwRemovalError(int rc)
{
    throw std::runtime_error(rc == -2 ? localizeKey("PROFILE IS REFERENCED") : lastLibraryError());
}

const char kIccKind[] = "ICCProfile";
const char kVantrelKind[] = "VantrelProfile";

} // namespace

namespace {

// The key of an open profile, from its own kind and type.
Keywords::ObjectKey keyOfOpenProfile(TProc* h, const std::string& name)
{
    const char* type = TCMS_ProcGetType(h);
    if (!type)
        return Keywords::ObjectKey();
    const bool icc = TCMS_ProcIsICCProc(h) != 0;
    return Keywords::ObjectKey(Keywords::ObjectKeyPath{icc ? kIccKind : kVantrelKind, std::string(type)},
                               Keywords::ObjectKeyPath{name});
}

// A handle's key is read from the handle: a profile made in memory (from
// inks, or imported and not saved) has no database entry to open by name.
Keywords::ObjectKey keyOfHandle(TProc* handle)
{
    const char* name = handle ? TCMS_ProcGetName(handle) : nullptr;
    if (!name)
        return createProfileModel(std::string());
    if (!TCMS_ProcGetType(handle))
        return Keywords::ObjectKey(Keywords::ObjectKeyPath{kVantrelKind, std::string()},
                                   Keywords::ObjectKeyPath{std::string(name)});
    return keyOfOpenProfile(handle, name);
}

} // namespace

Keywords::ObjectKey createProfileModel(const std::string& name)
{
    TProc* h = TCMS_ProcDBNew(colorLibrary(), name.c_str());
    if (!h) {
        errorLog() << "Could not open profile: " << name << '\n';
        return Keywords::ObjectKey();
    }
    const Keywords::ObjectKey key = keyOfOpenProfile(h, name);
    TCMS_ProcKill(h);
    return key;
}

TProc* openProfileHandle(const std::string& name)
{
    TProc* h = TCMS_ProcDBNew(colorLibrary(), name.c_str());
    if (!h)
        errorLog() << "Failed to open profile: " << name << '\n';
    return h;
}

bool isProfileNameFree(const std::string& name)
{
    TProc* h = TCMS_ProcDBNew(colorLibrary(), name.c_str());
    if (!h)
        return true;
    TCMS_ProcKill(h);
    return false;
}

std::string forbiddenNameCharacters(bool fileSystemNames) { return fileSystemNames ? "/\\*?:|<>\"" : ""; }

std::string uniqueProfileName(const std::string& baseName, bool profileExtensions,
                              const std::vector<std::string>& takenNames)
{
    static const std::vector<std::string> kExtensions = {".icc", ".icm"};
    static const std::vector<std::string> kNone;
    return makeUniqueName(baseName, profileExtensions ? kExtensions : kNone, takenNames, isProfileNameFree);
}

ProfileModelPtr missingProfileModel(const std::string& name)
{
    // Models are made on several threads; the cache is shared by all.
    static std::mutex lock;
    static std::map<std::string, boost::weak_ptr<ProfileModel>> placeholders;
    std::lock_guard<std::mutex> guard(lock);
    if (auto it = placeholders.find(name); it != placeholders.end()) {
        if (ProfileModelPtr alive = it->second.lock())
            return alive;
        placeholders.erase(it);
    }
    ProfileModelPtr model(new ProfileModel(createProfileModel(name)));
    model->setFlags(ColorObjectModel::WriteProtected | ColorObjectModel::Missing);
    placeholders[name] = model;
    return model;
}

namespace {

// The names the program gives the profiles it makes for a moment and
// deletes again: the scratch prefixes, and the chart generator's profile
// under the first of its names that was free ("Chart Generator Profile",
// then "Chart Generator Profile_(2)", "_(3)", ...).
bool isScratchProfileName(const std::string& name)
{
    if (name.rfind("_tmp_", 0) == 0 || name.rfind("_scratch_", 0) == 0)
        return true;
    const std::string chartGenerator = "Chart Generator Profile";
    if (name == chartGenerator)
        return true;
    const std::string numbered = chartGenerator + "_(";
    if (name.size() < numbered.size() + 2 || name.compare(0, numbered.size(), numbered) != 0 || name.back() != ')')
        return false;
    const std::string number = name.substr(numbered.size(), name.size() - numbered.size() - 1);
    return number[0] != '0' && std::all_of(number.begin(), number.end(), [](char c) { return c >= '0' && c <= '9'; });
}

} // namespace

ProfileModel::ProfileModel(const Keywords::ObjectKey& key)
    : ColorObjectModel(key), m_handle(openProfileHandle(key.name()))
{}

ProfileModel::ProfileModel(TProc* handle) : ColorObjectModel(keyOfHandle(handle)), m_handle(handle) {}

ProfileModelPtr ProfileModel::fromHandle(TProc* handle, int ownership)
{
    ProfileModelPtr model(new ProfileModel(handle));
    model->m_ownership = ownership;
    return model;
}

ProfileModel::~ProfileModel()
{
    if (m_handle && m_ownership == Temporary) {
        // Scratch profiles carry generated names; never delete another one.
        const std::string name = profileName();
        if (isScratchProfileName(name)) {
            try {
                remove(true);
            } catch (const std::exception&) {
            }
        } else {
            errorLog() << "Temporary profile kept, not a scratch name: " << name << '\n';
        }
    }
    if (m_ownership != NotOwned)
        closeHandle();
    m_handle = nullptr;
}

void ProfileModel::closeHandle()
{
    if (m_handle)
        TCMS_ProcKill(m_handle);
    m_handle = nullptr;
}

bool ProfileModel::isProfile() const { return true; }
bool ProfileModel::isVantrelProfile() const { return key().classPath().firstElement() == kVantrelKind; }
bool ProfileModel::isICCProfile() const { return key().classPath().firstElement() == kIccKind; }
void ProfileModel::releaseHandle() { closeHandle(); }

namespace {

// Each configuration of every press of the root, until visit answers true.
void forEachConfiguration(const std::function<bool(const DigitalPressCalibrationModelPtr&)>& visit)
{
    const auto& root = colorObjectDatabaseModel();
    if (!root || !root->digitalPresses())
        return;
    DigitalPressesModel& presses = *root->digitalPresses();
    for (int p = 0; p < presses.numChildren(); ++p) {
        const DigitalPressModelPtr press = presses.press(p);
        for (int c = 0; press && c < press->calibrationCount(); ++c)
            if (visit(press->calibration(c)))
                return;
    }
}

} // namespace

ColorObjectModelList ProfileModel::referencingObjects() const
{
    ColorObjectModelList result;
    TCMS::ProcReferences references;
    if (TCMSDB_ProcIsReferenced(colorLibrary(), profileName().c_str(), &references) != 0) {
        for (const auto& name : references.strategies)
            result.push_back(findStrategyOrPlaceholder(name));
        for (size_t i = 0; i < references.links.size() && i < references.linkProducts.size(); ++i) {
            DeviceLinkModelPtr link = findOrCreateMissingDeviceLink(references.links[i], references.linkProducts[i]);
            if (!link->isColorTransformLink())
                result.push_back(link);
        }
    }
    // Press configurations print with a profile without the database knowing.
    forEachConfiguration([&](const DigitalPressCalibrationModelPtr& configuration) {
        const ProfileModelPtr profile = configuration ? configuration->profile() : ProfileModelPtr();
        if (profile && profile->isSameObject(*this))
            result.push_back(configuration);
        return false;
    });
    return result;
}

bool ProfileModel::isUsedByDigitalPress() const
{
    bool used = false;
    forEachConfiguration([&](const DigitalPressCalibrationModelPtr& configuration) {
        const ProfileModelPtr profile = configuration ? configuration->profile() : ProfileModelPtr();
        used = profile && profile->profileName() == profileName();
        return used;
    });
    return used;
}

bool ProfileModel::doIsWriteProtected() const
{
    return !m_handle || TCMSDB_ProcGetIsWriteProtected(colorLibrary(), profileName().c_str()) != 0;
}

bool ProfileModel::doIsIncomplete() const
{
    return TCMSDB_ProcGetIsComplete(colorLibrary(), profileName().c_str()) == 0;
}

bool ProfileModel::doIsComplete() const { return TCMSDB_ProcGetIsComplete(colorLibrary(), profileName().c_str()) != 0; }

bool ProfileModel::doIsReferenced() const
{
    return m_handle && TCMSDB_ProcIsReferenced(colorLibrary(), profileName().c_str(), nullptr) != 0;
}

std::string ProfileModel::doIconPath() const
{
    if (isVantrelProfile())
        return octavaneId().empty() ? ":/SmallProfileIcon-Vantrel.png" : ":/SmallOctavaneProfileIcon.png";
    return ":/SmallProfileIcon-ICC.png";
}

std::string ProfileModel::doBigIconPath() const
{
    if (isVantrelProfile())
        return ":/BigProfileIcon.png";
    return isICCProfile() ? ":/BigProfileIcon-ICC.png" : std::string();
}

std::string ProfileModel::doTypeName() const
{
    const std::string type = profileType();
    if (type == "mon")
        return localizeKey("MONITOR PROFILE");
    if (type == "scanrf")
        return localizeKey("SCANNER PROFILE");
    if (type == "print") {
        if (isProofProfile())
            return localizeKey("OUTPUT PROFILE");
        return localizeKey(isOctavaneProfile() ? "OCTAVANE PROFILE" : "PRESS PROFILE");
    }
    return localizeKey("PROFILE");
}

bool ProfileModel::doIsRecentlyUsable() const { return true; }

int ProfileModel::numInks() const
{
    const int n = m_handle ? TCMS_ProcGetNrInks(m_handle) : 0;
    return n < 0 ? 0 : n;
}

std::vector<InkModelPtr> ProfileModel::inks() const
{
    const int n = numInks();
    std::vector<InkModelPtr> result(size_t(n), unknownInkModel());
    if (!m_handle)
        return result;
    const char* const* books = TCMS_ProcGetGpN(m_handle);
    const char* const* names = TCMS_ProcGetInkN(m_handle);
    if (!books || !names) {
        errorLog() << "Could not get inks for profile: " << profileName() << '\n';
        return result;
    }
    for (int i = 0; i < n; ++i)
        result[size_t(i)] = findOrCreateInkModel(books[i] ? books[i] : "", names[i] ? names[i] : "", true);
    return result;
}

std::vector<InkModelPtr> inksForImport(const ProfileModelPtr& profile)
{
    std::vector<InkModelPtr> inks;
    if (!profile)
        return inks;
    inks = profile->inks();
    const size_t n = inks.size();
    const auto library = colorLibrary();
    size_t replaced = 0;
    for (size_t i = 0; i < n; ++i) {
        const InkModelPtr& ink = inks[i];
        if (ink->isMissing() || ink->isRgbProcessInkModel() || ink->tinkHandle())
            continue;
        std::vector<double> values(n, 1.0);
        values[i] = 0.0;
        const std::string channelName = localizeReplace1("CHANNEL %1", {"%1", std::to_string(i)}, std::string());
        const char* storedName = nullptr;
        if (TInk* tink = TIDB_GetColorInk(library, profile->profileName().c_str(), values.data(), 0.0,
                                          channelName.c_str(), &storedName)) {
            inks[i] = inkModelFromHandle(tink, channelName);
            ++replaced;
        }
    }
    if (replaced != n)
        return inks;
    std::vector<TInk*> handles;
    for (const auto& ink : inks)
        handles.push_back(ink->tinkHandle());
    const int set = TIDB_GetInkSetNumber(library, int(n), handles.data(), true);
    if (set == -1)
        return inks;
    const std::vector<TCMS::InkInfo> infos = TIDB_GetInksInInkSet(set);
    if (infos.size() == n)
        for (size_t i = 0; i < n; ++i)
            inks[i] = findOrCreateInkModel(infos[i].bookName, infos[i].inkName, false);
    return inks;
}

int ProfileModel::inkSetNumber() const
{
    if (!m_handle)
        return -1;
    return TIDB_GetInkSetNumber(colorLibrary(), TCMS_ProcGetNrInks(m_handle), TCMS_ProcGetGpN(m_handle),
                                TCMS_ProcGetInkN(m_handle), true);
}

int ProfileModel::standardizedInkSetNumber() const { return TIDB_StandardizeInkSetNumber(inkSetNumber()); }

std::vector<std::string> ProfileModel::inkAbbreviations() const
{
    const int n = numInks();
    std::vector<std::string> result(static_cast<size_t>(n));
    const int set = inkSetNumber();
    if (!m_handle || set < 0)
        return result;
    const std::string letters = TIDB_GetInkAbbreviationsInInkSet(set);
    if (letters.empty())
        errorLog() << "Could not get ink abreviations for ink set number: " << set << '\n';
    else if (int(letters.size()) != n)
        errorLog() << "Wrong number of ink abbreviations for profile: " << profileName() << '\n';
    else
        for (int i = 0; i < n; ++i)
            result[size_t(i)] = std::string(1, letters[size_t(i)]);
    return result;
}

std::string ProfileModel::inkSetDisplayName() const
{
    const int set = inkSetNumber();
    if (set == 1 && (isMonitorProfile() || isScannerProfile()))
        return localizeKey("RGB");
    return inkSetName(set, 1);
}

bool ProfileModel::isRgbDeviceProfile() const
{
    return inkSetNumber() == 1 && (isMonitorProfile() || isScannerProfile());
}

bool ProfileModel::isMonitorProfile() const { return m_handle && profileType() == "mon"; }
bool ProfileModel::isScannerProfile() const { return m_handle && profileType() == "scanrf"; }
bool ProfileModel::isPrintProfile() const { return m_handle && profileType() == "print"; }

bool ProfileModel::isProofProfile() const
{
    return m_handle && TCMSDB_ProcGetProofProc(colorLibrary(), TCMS_ProcGetName(m_handle)) != 0;
}

bool ProfileModel::isPressProfile() const
{
    if (!m_handle)
        return profileType() == "print";
    return isPrintProfile() && !isProofProfile();
}

std::string ProfileModel::octavaneId() const { return m_handle ? textOrEmpty(TCMS_ProcGetOctavaneID(m_handle)) : ""; }
bool ProfileModel::isOctavaneProfile() const { return !octavaneId().empty(); }
bool ProfileModel::isStandardEpmProfile() const { return profileName() == "HpIndigoGlossExp05_EPMv1.icc"; }
int ProfileModel::versionNumberValue() const { return m_handle ? TCMS_ProcGetVersionNumber(m_handle) : 0; }
bool ProfileModel::versionNumber() const { return versionNumberValue() > 0; }

void ProfileModel::setStandardized()
{
    if (m_handle)
        TCMS_ProcSetIsStandardized(m_handle);
}

std::string ProfileModel::chartName() const { return m_handle ? textOrEmpty(TCMS_ProcGetChartName(m_handle)) : ""; }
std::string ProfileModel::substrate() const { return m_handle ? textOrEmpty(TCMS_ProcGetSubstrate(m_handle)) : ""; }
std::string ProfileModel::screening() const { return m_handle ? textOrEmpty(TCMS_ProcGetScreening(m_handle)) : ""; }
std::string ProfileModel::inkType() const { return m_handle ? textOrEmpty(TCMS_ProcGetInkType(m_handle)) : ""; }
LocalDateTime ProfileModel::creationDate() const
{
    LocalDateTime result;
    if (!m_handle)
        return result;
    if (TCMS_ProcIsICCProc(m_handle) != 0) {
        char texts[6][256];
        unsigned when[6] = {};
        if (TCMS_ProcICCGetHeaderData(m_handle, texts, when) == 0)
            result = LocalDateTime(int(when[0]), int(when[1]), int(when[2]), int(when[3]), int(when[4]), int(when[5]));
        return result;
    }
    if (const char* text = TCMS_ProcGetDate(m_handle))
        result = parseProfileDate(text);
    return result;
}

std::string ProfileModel::substrateDisplayName() const { return modelTextOrDefault(substrate()); }
std::string ProfileModel::screeningDisplayName() const { return modelTextOrDefault(screening()); }
std::string ProfileModel::inkTypeDisplayName() const { return modelTextOrDefault(inkType()); }
std::string ProfileModel::qlfName() const { return m_handle ? textOrEmpty(TCMS_ProcGetQlfName(m_handle)) : ""; }

const char* ProfileModel::measurementCondition() const
{
    return m_handle ? TCMS_ProcGetMeasurementCondition(m_handle) : nullptr;
}

const char* ProfileModel::prooferName() const
{
    const char* name = isProofProfile() ? TCMS_ProcGetProoferName(m_handle) : nullptr;
    return name ? name : "";
}

bool ProfileModel::isXyzDeviceProfile() const { return m_handle && TCMS_ProcIsXYZDevProc(m_handle) != 0; }

void ProfileModel::setHandle(TProc* handle)
{
    closeHandle();
    if (!handle) {
        m_handle = openProfileHandle(profileName());
        return;
    }
    const char* name = TCMS_ProcGetName(handle);
    if (!name) {
        TCMS_ProcKill(handle); // not taken, so not leaked either
        return;
    }
    const Keywords::ObjectKey newKey = keyOfHandle(handle);
    m_handle = handle;
    setKey(newKey);
}

void ProfileModel::adoptRenamed(const std::string& name)
{
    closeHandle();
    // The record is read and moved inside the database's own transaction, so
    // keywords this model never cached move along too.
    renameInDatabase(createProfileModel(name));
    m_handle = openProfileHandle(name);
}

void ProfileModel::remove(bool skipCollectionRefresh)
{
    const std::string name = profileName();
    closeHandle();
    const int rc = TCMSDB_ProcRem(colorLibrary(), name.c_str());
    if (rc != 0) {
        errorLog() << "TCMSDB_ProcRem() failed for profile: " << name << '\n';
        const std::string reason = lastLibraryError();
        setHandle(nullptr);
        error_set(reason.c_str());
        throwRemovalError(rc);
    }
    if (!skipCollectionRefresh)
        if (const auto& root = colorObjectDatabaseModel())
            root->profiles()->refreshProfile(name);
}

void ProfileModel::rename(const std::string& newName)
{
    const std::string oldName = profileName();
    if (newName == oldName)
        return;
    if (strcmp_ci(newName.c_str(), oldName.c_str()) == 0) {
        renameThroughTemporaryName(newName);
        return;
    }
    const auto library = colorLibrary();
    if (TCMS_ProcSave(m_handle, newName.c_str(), false, nullptr, nullptr) != 0) {
        errorLog() << "TCMS_ProcSave() failed: oldName = " << oldName << ", newName = " << newName << '\n';
        throw std::runtime_error(lastLibraryError());
    }
    closeHandle();
    const int rc = TCMSDB_ProcRem(library, oldName.c_str());
    if (rc == 0) {
        adoptRenamed(newName);
        return;
    }
    errorLog() << "TCMSDB_ProcRem() failed for profile: " << oldName << '\n';
    const std::string reason = lastLibraryError();
    setHandle(nullptr);
    if (TCMSDB_ProcRem(library, newName.c_str()) != 0)
        errorLog() << "TCMSDB_ProcRem() failed for profile: " << newName << '\n';
    error_set(reason.c_str());
    throwRemovalError(rc);
}

void ProfileModel::renameThroughTemporaryName(const std::string& newName)
{
    const std::string oldName = profileName();
    const auto library = colorLibrary();
    const std::string tmpName = uniqueProfileName("_tmp_" + oldName, isICCProfile(), {oldName});
    if (TCMS_ProcSave(m_handle, tmpName.c_str(), false, nullptr, nullptr) != 0)
        throw std::runtime_error(lastLibraryError());
    TProc* tmp = TCMS_ProcDBNew(library, tmpName.c_str());
    if (!tmp)
        throw std::runtime_error(lastLibraryError());
    closeHandle();
    const int rc = TCMSDB_ProcRem(library, oldName.c_str());
    std::string reason = rc != 0 ? lastLibraryError() : std::string();
    bool removeCopy = true;
    if (rc != 0) {
        setHandle(nullptr);
        errorLog() << "Could not remove profile: " << oldName << '\n';
    } else if (TCMS_ProcSave(tmp, newName.c_str(), false, nullptr, nullptr) == 0) {
        adoptRenamed(newName);
    } else {
        // The profile now lives only under the temporary name: keep it and
        // say so rather than report a rename that did not happen.
        reason = lastLibraryError();
        removeCopy = false;
        adoptRenamed(tmpName);
    }
    TCMS_ProcKill(tmp);
    if (removeCopy && TCMSDB_ProcRem(library, tmpName.c_str()) != 0)
        errorLog() << "Could not remove temporary profile: " << tmpName << '\n';
    if (rc != 0) {
        error_set(reason.c_str());
        throwRemovalError(rc);
    }
    if (!removeCopy)
        throw std::runtime_error(localizeKey("PROFILE KEPT UNDER TEMPORARY NAME") + ": " + tmpName + ": " + reason);
}
