#include "Models/StrategyModel.h"

#include "Models/ColorLibraryContext.h"
#include "Models/ColorObjectDatabaseModel.h"
#include "Models/DigitalPressCalibrationModel.h"
#include "Models/DeviceLinkModel.h"
#include "Models/HeldGroup.h"
#include "Models/InkLookups.h"
#include "Models/InkModel.h"
#include "Models/InkSetNames.h"
#include "Models/ModelTexts.h"
#include "Models/ProfilesModel.h"
#include "Models/StrategyProgress.h"

#include "AppServices/LogStreams.h"
#include "AppServices/Progress.h"
#include "AppServices/TextUtilities.h"

#include "Keywords/Exception.h"
#include "Keywords/SearchCriteria.h"

#include "Imported/CommonBitsShared/CommonBits.h"
#include "Imported/HueCoreShared/ColourStrategies.h"
#include "Imported/HueCoreShared/InkBooks.h"
#include "Imported/HueCoreShared/InkModel.h"
#include "Imported/HueCoreShared/InkSets.h"
#include "Imported/HueCoreShared/StrategyDatabase.h"
#include "Imported/HueCoreShared/StrategyInks.h"

#include <algorithm>
#include <map>
#include <memory>
#include <mutex>
#include <stdexcept>

namespace {

// The answer of a raising query, or an empty one when it raises.
template <class Query>
auto orEmpty(Query query) -> decltype(query())
{
    try {
        return query();
    } catch (const std::exception&) {
        return {};
    }
}

const char* classElement(int type)
{
    switch (type) {
    case 1: return "Proof";
    case 2: return "Octavane";
    case 3: return "Digital";
    case -1: return "Unknkown";
    default: return nullptr;
    }
}

} // namespace

// The progress of the strategy operation running on this thread; the
// library calls back on the thread that called it, so operations on
// different threads never see each other's progress.
static thread_local Progress* activeStrategyProgress = nullptr;

ActiveStrategyProgress::ActiveStrategyProgress(Progress* progress) : m_previous(activeStrategyProgress)
{
    activeStrategyProgress = progress;
}

ActiveStrategyProgress::~ActiveStrategyProgress() { activeStrategyProgress = m_previous; }

int strategyProgressCallback(void* context, int total, int done)
{
    Progress* progress = context ? static_cast<Progress*>(context) : activeStrategyProgress;
    if (!progress)
        return 0;
    if (total > 0)
        progress->setValue(double(done) / double(total) * 100.0);
    return progress->isCancelled() ? 1 : 0;
}

Keywords::ObjectKey makeStrategyKey(const std::string& name, int type)
{
    const char* element = classElement(type);
    if (!element) {
        logErrorStream() << "Unrecognised strategy type = " << type << '\n';
        return Keywords::ObjectKey();
    }
    return Keywords::ObjectKey(Keywords::ObjectKeyPath{"ColorStrategy", element}, Keywords::ObjectKeyPath{name});
}

StrategyModelPtr findStrategyByName(const std::string& name)
{
    const auto& root = colorObjectDatabaseModel();
    return root ? root->strategies()->findStrategy(name) : StrategyModelPtr();
}

StrategyModelPtr findStrategyOrPlaceholder(const std::string& name)
{
    if (StrategyModelPtr found = findStrategyByName(name))
        return found;
    logErrorStream() << "Could not find strategy: " << name << '\n';
    // Models are made on several threads; the cache is shared by all.
    static std::mutex lock;
    static std::map<std::string, boost::weak_ptr<StrategyModel>> placeholders;
    std::lock_guard<std::mutex> guard(lock);
    if (auto it = placeholders.find(name); it != placeholders.end()) {
        if (StrategyModelPtr alive = it->second.lock())
            return alive;
        placeholders.erase(it);
    }
    StrategyModelPtr model(new StrategyModel(makeStrategyKey(name, -1), -1));
    model->setFlags(ColorObjectModel::WriteProtected | ColorObjectModel::Missing);
    placeholders[name] = model;
    return model;
}

StrategyModelPtr findStrategyForConfiguration(const DigitalPressCalibrationModelPtr& configuration,
                                              const ColorObjectFilter& filter)
{
    const ProfileModelPtr profile = configuration ? configuration->profile() : ProfileModelPtr();
    const auto root = colorObjectDatabaseModel();
    if (!profile || !root || !root->strategies())
        return StrategyModelPtr();
    StrategiesModel& strategies = *root->strategies();
    for (int i = 0; i < strategies.numStrategies(); ++i) {
        const StrategyModelPtr s = strategies.strategy(i);
        const ProfileModelPtr effective = s ? s->effectiveProfile() : ProfileModelPtr();
        if (effective && effective->isSameObject(profile) && applyFilter(filter, s))
            return s;
    }
    return StrategyModelPtr();
}

std::vector<StrategyModelPtr> strategiesWithDestinationProfile(StrategiesModel& strategies,
                                                               const ProfileModelPtr& profile)
{
    std::vector<StrategyModelPtr> result;
    const int n = strategies.numStrategies();
    for (int i = 0; i < n; ++i) {
        StrategyModelPtr s = strategies.strategy(i);
        if (s->destinationProfileOrNull() == profile)
            result.push_back(s);
    }
    return result;
}

bool isStrategyNameFree(const std::string& name) { return !findStrategyByName(name); }

std::string uniqueStrategyName(const std::string& baseName, const std::vector<std::string>& takenNames)
{
    return makeUniqueName(baseName, {}, takenNames, isStrategyNameFree);
}

StrategyModel::StrategyModel(const Keywords::ObjectKey& key, int type) : ColorObjectModel(key), m_type(type)
{
    if (type == 1)
        setFlag(ProofingStrategy, true);
    m_handle = TCMS_ColTransfDBNew(colorLibrary(), key.name().c_str());
    if (!m_handle)
        logErrorStream() << "Failed to open strategy: " << key.name() << '\n';
}

StrategyModel::~StrategyModel() { releaseHandle(); }

void StrategyModel::releaseHandle()
{
    if (m_handle)
        TCMS_ColTransfKill(m_handle);
    m_handle = nullptr;
}

bool StrategyModel::isStrategy() const { return true; }
bool StrategyModel::isProofingStrategy() const { return m_type == 1; }
bool StrategyModel::isOctavaneStrategy() const { return m_type == 2; }
bool StrategyModel::isDigitalStrategy() const { return m_type == 3; }
bool StrategyModel::doIsComplete() const { return true; }
std::string StrategyModel::doIconPath() const { return ":/SmallStrategyIcon.png"; }
bool StrategyModel::doIsRecentlyUsable() const { return true; }

bool StrategyModel::doIsWriteProtected() const
{
    return testFlag(WriteProtected) || TCMSDB_ColTransfGetIsWriteProtected(colorLibrary(), strategyName().c_str()) != 0;
}

std::string StrategyModel::doTypeName() const
{
    if (isProofingStrategy())
        return modelText("CLASSIC COLOR STRATEGY");
    if (isOctavaneStrategy())
        return modelText("OCTAVANE COLOR STRATEGY");
    if (isDigitalStrategy())
        return modelText("DIGITAL PRINTING COLOR STRATEGY");
    if (m_type == -1)
        return modelText("UNKNOWN COLOR STRATEGY");
    return modelText("COLOR STRATEGY");
}

void StrategyModel::setHandle(TColTransf* handle)
{
    releaseHandle();
    if (!handle) {
        m_handle = TCMS_ColTransfDBNew(colorLibrary(), strategyName().c_str());
        return;
    }
    const char* name = TCMS_ColTransfGetName(handle);
    if (!name || !*name) {
        TCMS_ColTransfKill(handle); // not taken, so not leaked either
        return;
    }
    const Keywords::ObjectKey newKey = makeStrategyKey(name, TCMSDB_ColTransfGetType(colorLibrary(), name));
    m_handle = handle;
    setKey(newKey);
}

std::string StrategyModel::errorText() const
{
    std::string text = lastErrorText();
    if (text.empty() && m_handle)
        text = TCMS_ColTransfGetError(m_handle);
    std::replace(text.begin(), text.end(), '\n', ' ');
    return text;
}

int StrategyModel::save(Progress* progress)
{
    if (!m_handle)
        return 0;
    const std::string name = TCMS_ColTransfGetName(m_handle);
    ActiveStrategyProgress active(progress);
    if (TCMS_ColTransfSave(m_handle, name.c_str(), strategyProgressCallback) != 0)
        throw Exceptions::Exception(errorText());
    return 0;
}

void StrategyModel::rename(const std::string& newName)
{
    const std::string oldName = strategyName();
    const auto library = colorLibrary();
    if (TCMS_ColTransfSave(m_handle, newName.c_str(), nullptr) != 0) {
        logErrorStream() << "TCMS_ColTransfSave() failed: oldName = " << oldName << ", newName = " << newName << '\n';
        throw std::runtime_error(errorText());
    }
    // A save under a name that differs only in case has replaced the file.
    const bool caseOnly = strcmp_ci(oldName.c_str(), newName.c_str()) == 0;
    releaseHandle();
    if (!caseOnly && TCMSDB_ColTransfRemove(library, oldName.c_str()) != 0) {
        const std::string reason = errorText();
        if (TCMSDB_ColTransfRemove(library, newName.c_str()) != 0)
            logErrorStream() << "TCMSDB_ColTransfRemove() failed for strategy: " << newName << '\n';
        throw std::runtime_error(reason);
    }
    TColTransf* renamed = TCMS_ColTransfDBNew(library, newName.c_str());
    const char* stored = renamed ? TCMS_ColTransfGetName(renamed) : nullptr;
    if (!stored) {
        setHandle(nullptr);
        return;
    }
    // The record moves inside the database's own transaction, so keywords
    // this model never cached move along too.
    renameInDatabase(makeStrategyKey(stored, TCMSDB_ColTransfGetType(library, stored)));
    m_handle = renamed;
}

void StrategyModel::remove(bool refreshCollection)
{
    const std::string name = strategyName();
    releaseHandle();
    const int r = TCMSDB_ColTransfRemove(colorLibrary(), name.c_str());
    const std::string reason = r != 0 ? errorText() : std::string();
    if (r != 0)
        logErrorStream() << "TCMSDB_ColTransfRemove() failed for strategy: " << name << '\n';
    if (refreshCollection)
        if (const auto& root = colorObjectDatabaseModel())
            root->strategies()->refreshStrategy(name);
    if (r != 0) {
        m_handle = TCMS_ColTransfDBNew(colorLibrary(), name.c_str());
        throw std::runtime_error(reason);
    }
}

ProfileModelPtr StrategyModel::profileByRole(bool source) const
{
    if (!m_handle)
        return ProfileModelPtr();
    const char* sourceName = nullptr;
    const char* destinationName = nullptr;
    if (TCMS_ColTransfGetSrcDstProfileNames(m_handle, &sourceName, &destinationName, false) != 0)
        throw Exceptions::Exception(errorText());
    const char* name = source ? sourceName : destinationName;
    if (!name || !*name)
        return ProfileModelPtr();
    ProfileModelPtr profile = findProfile(name);
    if (!profile)
        throw Exceptions::Exception(
            std::string(source ? "Could not find source profile: " : "Could not find destination profile: ") + name);
    return profile;
}

ProfileModelPtr StrategyModel::sourceProfile() const { return profileByRole(true); }
ProfileModelPtr StrategyModel::destinationProfile() const { return profileByRole(false); }

ProfileModelPtr StrategyModel::sourceProfileOrNull() const
{
    return orEmpty([this] { return sourceProfile(); });
}

ProfileModelPtr StrategyModel::destinationProfileOrNull() const
{
    return orEmpty([this] { return destinationProfile(); });
}

ProfileModelPtr StrategyModel::effectiveProfile() const
{
    if (!m_handle)
        return ProfileModelPtr();
    const char* source = nullptr;
    const char* destination = nullptr;
    if (TCMS_ColTransfGetSrcDstProfileNames(m_handle, &source, &destination, false) != 0) {
        logErrorStream() << "Could not get names of src and dst profiles for strategy: " << strategyName() << '\n';
        return ProfileModelPtr();
    }
    const bool useDestination = destination && *destination;
    const char* name = useDestination ? destination : source;
    if (!name || !*name)
        return ProfileModelPtr();
    ProfileModelPtr profile = findProfile(name);
    if (!profile)
        logErrorStream() << (useDestination ? "Could not find destination profile: "
                                            : "Could not find source profile: ")
                         << name << '\n';
    return profile;
}

bool StrategyModel::setSourceProfile(const ProfileModelPtr& profile, Progress* progress)
{
    const char* source = nullptr;
    const char* destination = nullptr;
    if (!m_handle || TCMS_ColTransfGetSrcDstProfileNames(m_handle, &source, &destination, false) != 0)
        return false;
    const std::string keptDestination = destination ? destination : "";
    const std::string name = profile ? profile->profileName() : std::string();
    ActiveStrategyProgress active(progress);
    TCMS_ColTransfSetSrcDstProfiles(m_handle, name.c_str(), keptDestination.c_str(), 0, strategyProgressCallback,
                                    progress, {0, false});
    return true;
}

bool StrategyModel::setDestinationProfile(const ProfileModelPtr& profile, bool flag, Progress* progress)
{
    const char* source = nullptr;
    const char* destination = nullptr;
    if (!m_handle || TCMS_ColTransfGetSrcDstProfileNames(m_handle, &source, &destination, false) != 0)
        return false;
    const std::string keptSource = source ? source : "";
    const std::string name = profile ? profile->profileName() : std::string();
    ActiveStrategyProgress active(progress);
    TCMS_ColTransfSetSrcDstProfiles(m_handle, keptSource.c_str(), name.c_str(), flag ? 0 : 2, strategyProgressCallback,
                                    progress, {1, false});
    return true;
}

DeviceLinkModelPtr StrategyModel::deviceLink() const
{
    if (!m_handle)
        return DeviceLinkModelPtr();
    const char* linkName = nullptr;
    const char* product = nullptr;
    TCMS_ColTransfGetDeviceLinkPolicy(m_handle, &linkName, &product);
    if (!linkName || !*linkName)
        return DeviceLinkModelPtr();
    const auto& root = colorObjectDatabaseModel();
    DeviceLinkModelPtr link =
        root ? root->deviceLinks()->refreshDeviceLink(linkName, product ? product : "") : DeviceLinkModelPtr();
    if (!link)
        throw Exceptions::Exception(std::string("Could not find device link: ") + linkName);
    return link;
}

DeviceLinkModelPtr StrategyModel::deviceLinkOrNull() const
{
    return orEmpty([this] { return deviceLink(); });
}

int StrategyModel::numProfileInks() const
{
    const ProfileModelPtr profile = effectiveProfile();
    return profile ? profile->numInks() : 0;
}

int StrategyModel::inkSetNumber() const
{
    const ProfileModelPtr profile = effectiveProfile();
    return profile ? profile->inkSetNumber() : 0;
}

std::vector<InkModelPtr> StrategyModel::profileInks() const
{
    const ProfileModelPtr profile = effectiveProfile();
    std::vector<InkModelPtr> inks(size_t(std::max(0, profile ? profile->numInks() : 0)), unknownInkModel());
    if (profile) {
        const std::vector<InkModelPtr> named = profile->inks();
        for (size_t i = 0; i < inks.size() && i < named.size(); ++i)
            inks[i] = named[i];
    }
    return inks;
}

std::vector<std::string> StrategyModel::profileInkAbbreviations() const
{
    const ProfileModelPtr profile = effectiveProfile();
    std::vector<std::string> letters(size_t(std::max(0, profile ? profile->numInks() : 0)));
    if (profile) {
        const std::vector<std::string> known = profile->inkAbbreviations();
        for (size_t i = 0; i < letters.size() && i < known.size(); ++i)
            letters[i] = known[i];
    }
    return letters;
}

int StrategyModel::numExtraOutputInks() const
{
    return m_handle ? std::max(0, TCMS_ColTransfGetNumberOfExtraOutputInks(m_handle)) : 0;
}

InkModelPtr StrategyModel::extraOutputInk(int index) const
{
    char book[256] = {}, ink[256] = {};
    if (TCMS_ColTransfGetExtraOutputInk(m_handle, index, book, ink) != 0)
        throw Exceptions::Exception(errorText());
    return findOrCreateInkModel(book, ink, false);
}

std::vector<InkModelPtr> StrategyModel::extraOutputInkList(bool skipCheck) const
{
    std::vector<InkModelPtr> inks;
    if (!m_handle)
        return inks;
    const int n = TCMS_ColTransfGetNumberOfExtraOutputInks(m_handle);
    for (int i = 0; i < n; ++i)
        inks.push_back(extraOutputInk(i));
    if (!skipCheck)
        checkInksPresent(inks);
    return inks;
}

std::vector<InkModelPtr> StrategyModel::extraOutputInkListForCustomValues(bool skipCheck) const
{
    std::vector<InkModelPtr> inks;
    const int n = numExtraOutputInks();
    if (n <= 0)
        return inks;
    std::vector<int> indices(size_t(n), 0);
    const int filled = std::min(n, TCMS_ColTransfGetExtraOutputInksForCustomValues(m_handle, indices.data()));
    for (int i = 0; i < filled; ++i)
        inks.push_back(extraOutputInk(indices[size_t(i)]));
    if (!skipCheck)
        checkInksPresent(inks);
    return inks;
}

std::vector<InkModelPtr> StrategyModel::extraOutputInks() const
{
    std::vector<InkModelPtr> inks(size_t(numExtraOutputInks()), unknownInkModel());
    try {
        const std::vector<InkModelPtr> listed = extraOutputInkList(true);
        for (size_t i = 0; i < inks.size() && i < listed.size(); ++i)
            inks[i] = listed[i];
    } catch (const std::exception&) {
    }
    return inks;
}

std::vector<InkModelPtr> StrategyModel::extraOutputInksForCustomValues() const
{
    return orEmpty([this] { return extraOutputInkListForCustomValues(true); });
}

std::vector<InkModelPtr> StrategyModel::allOutputInks(bool skipCheck) const
{
    const ProfileModelPtr profile = effectiveProfile();
    std::vector<InkModelPtr> inks = profile ? profile->inks() : std::vector<InkModelPtr>();
    const std::vector<InkModelPtr> extra = extraOutputInkListForCustomValues(skipCheck);
    inks.insert(inks.end(), extra.begin(), extra.end());
    if (!skipCheck)
        checkInksPresent(inks);
    return inks;
}

int StrategyModel::numOutputInks() const
{
    try {
        return numProfileInks() + int(extraOutputInkListForCustomValues(false).size());
    } catch (const std::exception& e) {
        logErrorStream() << "Error getting extra output inks for custom values: " << e.what() << '\n';
        return numProfileInks();
    }
}

std::vector<InkModelPtr> StrategyModel::outputInks() const
{
    std::vector<InkModelPtr> inks(size_t(std::max(0, numOutputInks())), unknownInkModel());
    try {
        const std::vector<InkModelPtr> all = allOutputInks(true);
        for (size_t i = 0; i < inks.size() && i < all.size(); ++i)
            inks[i] = all[i];
    } catch (const std::exception&) {
    }
    return inks;
}

std::vector<std::string> StrategyModel::outputInkAbbreviations() const
{
    std::vector<std::string> letters(size_t(std::max(0, numOutputInks())));
    const std::vector<std::string> profileLetters = profileInkAbbreviations();
    size_t i = 0;
    for (; i < letters.size() && i < profileLetters.size(); ++i)
        letters[i] = profileLetters[i];
    const std::vector<InkModelPtr> extra = extraOutputInksForCustomValues();
    for (size_t k = 0; i < letters.size(); ++i, ++k) {
        std::string text;
        if (k < extra.size() && extra[k]) {
            text = extra[k]->shortName();
            if (text.empty())
                text = extra[k]->displayName();
        }
        letters[i] = text.empty() ? std::to_string(k + 1) : text;
    }
    return letters;
}

std::vector<InkModelPtr> StrategyModel::transformOutputInks(bool skipCheck) const
{
    std::vector<InkModelPtr> inks;
    const int n = m_handle ? TCMS_ColTransfGetNumberOfOutputInks(m_handle) : 0;
    if (n <= 0)
        return inks;
    inks.assign(size_t(n), unknownInkModel());
    std::unique_ptr<char[][120]> names(new char[size_t(n)][120]);
    std::unique_ptr<char[][128]> books(new char[size_t(n)][128]);
    if (TCMS_ColTransfGetNamesOfOutputInks(m_handle, names.get(), books.get(), n) != n)
        throw Exceptions::Exception(errorText());
    for (int i = 0; i < n; ++i)
        inks[size_t(i)] = findOrCreateInkModel(books[size_t(i)], names[size_t(i)], false);
    if (!skipCheck)
        checkInksPresent(inks);
    return inks;
}

void StrategyModel::checkInksPresent(const std::vector<InkModelPtr>& inks)
{
    for (const auto& ink : inks)
        if (!ink || !ink->tinkHandle())
            throw std::runtime_error("Missing ink: " + (ink ? ink->bookName() + " " + ink->inkName() : std::string()));
}

std::vector<InkModelPtr> StrategyModel::inkModificationInks() const
{
    std::vector<InkModelPtr> inks;
    const int n = m_handle ? TCMS_ColTransfGetNumberOfInkModification(m_handle) : 0;
    for (int i = 0; i < n; ++i) {
        const TCMS::InkModification* m = TCMS_ColTransfGetInkModification(m_handle, i);
        inks.push_back(
            findOrCreateInkModel(TCMS_InkModificationGetBookName(m), TCMS_InkModificationGetInkName(m), false));
    }
    return inks;
}

std::vector<std::pair<InkModelPtr, InkModelPtr>> StrategyModel::inkMappings() const
{
    std::vector<std::pair<InkModelPtr, InkModelPtr>> mappings;
    const int n = m_handle ? TCMS_ColTransfGetNumberOfInkMapping(m_handle) : 0;
    const auto library = colorLibrary();
    // One side of a mapping: the ink book's model of the named ink.
    auto side = [&](const char* book, const char* ink) {
        TInk* handle = TIDB_GetInk(library, book, ink);
        InkModelPtr model = inkModelForHandle(handle);
        if (handle)
            TInk_Kill(handle);
        return model;
    };
    for (int i = 0; i < n; ++i) {
        const char *fromBook = nullptr, *fromInk = nullptr, *toBook = nullptr, *toInk = nullptr;
        if (TCMS_ColTransfGetInkMapping(m_handle, i, &fromBook, &fromInk, &toBook, &toInk) == 0) {
            // Both names first: the library keeps them only until its next answer.
            const std::string names[4] = {fromBook, fromInk, toBook, toInk};
            InkModelPtr from = side(names[0].c_str(), names[1].c_str());
            mappings.emplace_back(from, side(names[2].c_str(), names[3].c_str()));
        } else {
            logErrorStream() << "Could not get ink mapping\n";
            mappings.emplace_back(unknownInkModel(), unknownInkModel());
        }
    }
    return mappings;
}

std::set<InkModelPtr> StrategyModel::inksForMC() const
{
    std::set<InkModelPtr> inks;
    if (!m_handle)
        return inks;
    for (const TCMS::InkInfo& info : TCMS_ColTransfGetInksForMC(m_handle))
        inks.insert(findOrCreateInkModel(info.bookName, info.inkName, false));
    return inks;
}

bool StrategyModel::setInksForMC(const std::set<InkModelPtr>& inks, bool recalculate, Progress* progress)
{
    if (!m_handle)
        return false;
    std::vector<TCMS::InkInfo> infos;
    for (const auto& ink : inks) {
        TCMS::InkInfo info;
        info.Set(ink->bookName(), ink->inkName());
        infos.push_back(info);
    }
    ActiveStrategyProgress active(progress);
    if (TCMS_ColTransfSetInksForMC(m_handle, infos, recalculate ? 2 : 0, 2, strategyProgressCallback, progress) != 0) {
        logErrorStream() << "TCMS_ColTransfSetInksForMC() failed\n";
        return false;
    }
    return true;
}

bool StrategyModel::setInkSubset(int inkSet, bool recalculate, Progress* progress)
{
    const std::vector<InkModelPtr> inks = profileInks();
    const std::vector<int> own = inkSetInkCodes(inkSetNumber());
    const std::vector<int> wanted = inkSetInkCodes(inkSet);
    std::set<InkModelPtr> excluded;
    for (size_t i = 0; i < own.size() && i < inks.size(); ++i)
        if (std::find(wanted.begin(), wanted.end(), own[i]) == wanted.end())
            excluded.insert(inks[i]);
    return setInksForMC(excluded, recalculate, progress);
}

std::string StrategyModel::inkUsageText(const std::set<InkModelPtr>& inks) const
{
    const ProfileModelPtr profile = effectiveProfile();
    std::string text;
    if (inks.empty() || !profile)
        return text;
    for (const InkModelPtr& ink : profileInks())
        text += inks.count(ink) ? '-' : '+';
    return text;
}

int StrategyModel::strategyInkSetNumber() const
{
    const std::set<InkModelPtr> excluded = inksForMC();
    const ProfileModelPtr profile = effectiveProfile();
    if (excluded.empty() && profile)
        return profile->inkSetNumber();
    std::vector<InkModelPtr> remaining;
    if (profile)
        for (const InkModelPtr& ink : profile->inks())
            if (!excluded.count(ink))
                remaining.push_back(ink);
    return remaining.empty() ? -1 : inkSetNumberOfInks(remaining, false);
}

bool StrategyModel::excludesOnlyFourthInk() const
{
    const ProfileModelPtr profile = effectiveProfile();
    if (!profile)
        return false;
    const std::vector<InkModelPtr> inks = profile->inks();
    if (inks.size() < 4)
        return false;
    const std::set<InkModelPtr> excluded = inksForMC();
    return !excluded.count(inks[0]) && !excluded.count(inks[1]) && !excluded.count(inks[2]) && excluded.count(inks[3]);
}

void StrategyModel::cmykPolicy(int* first, int* second, double* value) const
{
    TCMS_ColTransfGetCMYKPolicy(m_handle, first, second, value);
}

int StrategyModel::secondaryCmykPolicy() const
{
    TCMS::CmykPolicy first = 0, second = 0;
    double value = 0.0;
    TCMS_ColTransfGetCMYKPolicy(m_handle, &first, &second, &value);
    return second;
}

int StrategyModel::inksOrSolidsMatch() const
{
    TCMS::ColTransfMatch match = 0;
    if (m_handle)
        TCMS_ColTransfGetInksOrSolidsMatch(m_handle, &match);
    return m_handle ? match : 0;
}

void StrategyModel::checkDotGainCurves() const
{
    if (!m_handle)
        return;
    int count = 0;
    const char* const* names = nullptr;
    if (TCMS_ColTransfGetMissingDGCs(m_handle, &count, &names) != 0 || count <= 0 || !names)
        return;
    std::string joined;
    for (int i = 0; i < count; ++i)
        joined += (i ? ", " : "") + std::string(names[i] ? names[i] : "");
    throw std::runtime_error("Missing DGC curves: " + joined);
}

void StrategyModel::validate() const
{
    sourceProfile();
    destinationProfile();
    deviceLink();
    allOutputInks(false);
    extraOutputInkListForCustomValues(false);
    checkDotGainCurves();
    for (const InkModelPtr& ink : exceptionInks())
        if (ink->isMissing())
            throw std::runtime_error("Missing inks.");
}

template <int Type>
StrategiesOfTypeGroup<Type>::StrategiesOfTypeGroup(const ColorObjectWithChildrenModelPtr& strategies,
                                                   const std::string& title)
    : ColorObjectFilteredGroupModel(strategies, title)
{}

template <int Type>
bool StrategiesOfTypeGroup<Type>::accepts(const ColorObjectModelPtr& model) const
{
    if (!model)
        return false;
    return Type == 1   ? model->isProofingStrategy()
           : Type == 2 ? model->isOctavaneStrategy()
                       : model->isDigitalStrategy();
}

template class StrategiesOfTypeGroup<1>;
template class StrategiesOfTypeGroup<2>;
template class StrategiesOfTypeGroup<3>;

StrategiesModel::StrategiesModel() : ColorObjectGroupModel(modelText("COLOR STRATEGIES")) {}
StrategiesModel::~StrategiesModel() = default;

std::string StrategiesModel::doIconPath() const { return ":/SmallStrategiesIcon.png"; }

void StrategiesModel::fillChildren(Progress*)
{
    const auto library = colorLibrary();
    auto present = childrenByKey();
    ColorObjectModelList strategies;
    for (int type = 1; type <= 3; ++type) {
        std::vector<std::string> names;
        TCMSDB_ColTransfListAll(library, &names, type);
        for (const std::string& name : names) {
            if (name.empty()
                || (type == 1 && (strcmp_ci(name.c_str(), "linear") == 0 || strcmp_ci(name.c_str(), "preview") == 0)))
                continue;
            const Keywords::ObjectKey key = makeStrategyKey(name, type);
            auto it = present.find(key);
            strategies.push_back(it != present.end() ? it->second : ColorObjectModelPtr(new StrategyModel(key, type)));
        }
    }
    setChildren(strategies);
}

void StrategiesModel::synchronizeKeywordDatabase()
{
    Keywords::SearchCriteria criteria;
    criteria.addClassPath(Keywords::ObjectKeyPath{Keywords::escapeLikePattern("ColorStrategy"), "%"});
    removeStaleDatabaseObjects(children(), criteria);
}

int StrategiesModel::numStrategies() { return numChildren(); }

StrategyModelPtr StrategiesModel::strategy(int index)
{
    return boost::static_pointer_cast<StrategyModel>(child(index));
}

StrategyModelPtr StrategiesModel::findStrategy(const std::string& name)
{
    const int n = numStrategies();
    for (int i = 0; i < n; ++i) {
        StrategyModelPtr s = strategy(i);
        if (strcmp_ci(s->strategyName().c_str(), name.c_str()) == 0)
            return s;
    }
    if (TColTransf* h = TCMS_ColTransfDBNew(colorLibrary(), name.c_str())) {
        TCMS_ColTransfKill(h);
        logErrorStream() << "Failed to find strategy which exists: " << name << '\n';
    }
    return StrategyModelPtr();
}

StrategyModelPtr StrategiesModel::refreshStrategy(const std::string& name)
{
    const auto library = colorLibrary();
    if (TColTransf* h = TCMS_ColTransfDBNew(library, name.c_str())) {
        TCMS_ColTransfKill(h);
        StrategyModelPtr model = findStrategy(name);
        if (!model) {
            const int type = TCMSDB_ColTransfGetType(library, name.c_str());
            model.reset(new StrategyModel(makeStrategyKey(name, type), type));
            addChild(model);
        }
        return model;
    }
    const int n = numStrategies();
    for (int i = 0; i < n; ++i)
        if (strategy(i)->strategyName() == name) {
            removeChild(i);
            break;
        }
    return StrategyModelPtr();
}

StrategyModelPtr StrategiesModel::createStrategy(const std::string& name, const std::string& profileName,
                                                 const std::string& firstProfileName,
                                                 const std::vector<InkModelPtr>& inks)
{
    if (!profileName.empty()) {
        const std::string first = firstProfileName.empty() ? profileName : firstProfileName;
        // The name texts live until the library has returned.
        std::vector<std::string> books, names;
        for (const auto& ink : inks) {
            books.push_back(ink->bookName());
            names.push_back(ink->inkName());
        }
        std::vector<const char*> bookTexts, nameTexts;
        for (size_t i = 0; i < books.size(); ++i) {
            bookTexts.push_back(books[i].c_str());
            nameTexts.push_back(names[i].c_str());
        }
        const bool none = inks.empty();
        TColTransf* handle =
            TCMS_ColTransfNew(colorLibrary(), 3, "coltrfrmpl", first.c_str(), profileName.c_str(), 0, 0, 3,
                              int(inks.size()), none ? nullptr : bookTexts.data(), none ? nullptr : nameTexts.data());
        const bool saved = handle && TCMS_ColTransfSave(handle, name.c_str(), nullptr) == 0;
        const std::string reason = saved ? std::string() : lastErrorText();
        if (handle)
            TCMS_ColTransfKill(handle);
        if (!saved) {
            logErrorStream() << "Error in StrategiesModel::createStrategy() : " << reason << '\n';
            throw Exceptions::Exception(reason);
        }
    }
    return refreshStrategy(name);
}

namespace {

template <class Group>
boost::shared_ptr<Group> typeGroup(boost::weak_ptr<Group>& held, StrategiesModel& strategies, const char* title)
{
    return heldGroup(held, [&] {
        return new Group(boost::static_pointer_cast<ColorObjectWithChildrenModel>(strategies.shared_from_this()),
                         modelText(title));
    });
}

} // namespace

boost::shared_ptr<ProofingStrategiesGroup> StrategiesModel::proofingStrategies()
{
    return typeGroup(m_proofing, *this, "CLASSIC COLOR STRATEGIES");
}

boost::shared_ptr<OctavaneStrategiesGroup> StrategiesModel::octavaneStrategies()
{
    return typeGroup(m_octavane, *this, "OCTAVANE COLOR STRATEGIES");
}

boost::shared_ptr<DigitalStrategiesGroup> StrategiesModel::digitalStrategies()
{
    return typeGroup(m_digital, *this, "DIGITAL PRINTING STRATEGIES");
}
