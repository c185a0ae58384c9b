// One colour strategy: opening its stored document in the library, its
// type and questions, saving, renaming and removal, its profiles, device
// link and policies, validation, and the starting values of a spot (which
// may save the strategy). Inks, ink subset, exceptions and spot conversion
// are their own classes, reached through the forwarders of the header.
#include "AppServices/TextLookup.h"
#include "Models/StrategyModel.h"

#include "Models/ColorLibraryContext.h"
#include "Models/ColorObjectDatabaseModel.h"
#include "Models/DeviceLinkModel.h"
#include "Models/InkModel.h"
#include "Models/ModelTexts.h"
#include "Models/OrEmpty.h"
#include "Models/ProfilesModel.h"

#include "AppServices/LogStreams.h"
#include "AppServices/Progress.h"
#include "AppServices/TextUtilities.h"

#include "Keywords/Exception.h"

#include "Imported/CommonBitsShared/CommonBits.h"
#include "Imported/HueCoreShared/ColourStrategies.h"
#include "Imported/HueCoreShared/SpotConversion.h"
#include "Imported/HueCoreShared/StrategyDatabase.h"
#include "Imported/HueCoreShared/StrategyInks.h"

#include <algorithm>
#include <stdexcept>

namespace {

// Opens a colour strategy in the library and keeps its handle and its database key in step through
// saving, renaming, removal and replacement. The constructor opens the document by the key's name,
// and releaseHandle closes the held handle before another one takes its place. Profiles and the
// device link are looked up by the names stored in the open document; a name that cannot be
// resolved throws, except in effectiveProfile, which logs it. The starting values of a spot come
// straight from the library for a digital strategy, and otherwise from a spot conversion with the
// ink's own exception taken out for the time being.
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

// Sets the progress, when there is one, to 100 on every way out.
struct FinishProgress
{
    Progress* progress;
    ~FinishProgress()
    {
        if (progress)
            progress->setValue(100);
    }
};

} // namespace

// The class path carries the type and the item path the name: type 2 with the name Poster gives
// ColorStrategy, Octavane and then Poster. A type without an element, such as 0, is logged and
// gives a default-constructed key instead of an exception.
Keywords::ObjectKey makeStrategyKey(const std::string& name, int type)
{
    const char* element = classElement(type);
    if (!element) {
        logErrorStream() << "Unrecognised strategy type = " << type << '\n';
        return Keywords::ObjectKey();
    }
    return Keywords::ObjectKey(Keywords::ObjectKeyPath{"ColorStrategy", element}, Keywords::ObjectKeyPath{name});
}

StrategyModel::StrategyModel(const Keywords::ObjectKey& key, int type) : ColorObjectModel(key), m_type(type)
{
    if (type == 1)
        setFlag(ProofingStrategy, true);
    // A failed open is only logged. The object is still built, and the methods that check m_handle
    // then answer with null, false or 0.
    m_handle = TCMS_ColTransfDBNew(colorLibrary(), key.name().c_str());
    if (!m_handle)
        logErrorStream() << "Failed to open strategy: " << key.name() << '\n';
}

StrategyModel::~StrategyModel() { releaseHandle(); }

void StrategyModel::releaseHandle()
{
    if (m_handle)
        TCMS_ColTransfKill(m_handle);
    // Cleared after closing, so a second call, such as the destructor's after remove, closes
    // nothing twice.
    m_handle = nullptr;
}

bool StrategyModel::isStrategy() const { return true; }
bool StrategyModel::isProofingStrategy() const { return m_type == 1; }
bool StrategyModel::isOctavaneStrategy() const { return m_type == 2; }
bool StrategyModel::isDigitalStrategy() const { return m_type == 3; }
bool StrategyModel::doIsComplete() const { return true; }
std::string StrategyModel::doIconPath() const { return ":/SmallStrategyIcon.png"; }
std::string StrategyModel::doBigIconPath() const { return ":/BigStrategyIcon.png"; }
bool StrategyModel::doIsRecentlyUsable() const { return true; }

bool StrategyModel::doIsWriteProtected() const
{
    // Either source is enough: the model's own flag is tested first, and the library is asked only
    // when the flag is not set.
    return testFlag(WriteProtected) || TCMSDB_ColTransfGetIsWriteProtected(colorLibrary(), strategyName().c_str()) != 0;
}

std::string StrategyModel::doTypeName() const
{
    if (isProofingStrategy())
        return localizeKey("CLASSIC COLOR STRATEGY");
    if (isOctavaneStrategy())
        return localizeKey("OCTAVANE COLOR STRATEGY");
    if (isDigitalStrategy())
        return localizeKey("DIGITAL PRINTING COLOR STRATEGY");
    if (m_type == -1)
        return localizeKey("UNKNOWN COLOR STRATEGY");
    return localizeKey("COLOR STRATEGY");
}

// Takes over a named handle and derives a new key from its name and its stored type. The held
// handle is closed first, so the argument must be a different one. A null argument opens the
// document stored under the current name again, which drops unsaved changes of the closed handle.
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
    // The open strategy's own message is asked for only when lastErrorText has none, so this also
    // works after the handle has been released.
    std::string text = lastErrorText();
    if (text.empty() && m_handle)
        text = TCMS_ColTransfGetError(m_handle);
    // Line breaks become spaces, which keeps the reason on one line in logs and exception texts.
    std::replace(text.begin(), text.end(), '\n', ' ');
    return text;
}

int StrategyModel::save(Progress* progress)
{
    if (!m_handle)
        return 0;
    // The document is saved under the name it carries itself. The name is copied first, as it goes
    // back to the library in a call that works on the same document.
    const std::string name = TCMS_ColTransfGetName(m_handle);
    ActiveStrategyProgress active(progress);
    if (TCMS_ColTransfSave(m_handle, name.c_str(), strategyProgressCallback) != 0)
        throw Exceptions::Exception(errorText());
    return 0;
}

// Renaming is a save under the new name followed by the removal of the old document. Only after
// both is the new document opened and the database record moved, so a failure in either step
// leaves the key as it was.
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
    // From Gold to GOLD the old name is not removed, since that would delete the document just
    // saved; from Gold to Silver it is.
    if (!caseOnly && TCMSDB_ColTransfRemove(library, oldName.c_str()) != 0) {
        // Read before the second removal, which could replace the error text. That removal takes
        // the new copy away again, so that a failed rename does not leave the strategy stored
        // twice.
        const std::string reason = errorText();
        if (TCMSDB_ColTransfRemove(library, newName.c_str()) != 0)
            logErrorStream() << "TCMSDB_ColTransfRemove() failed for strategy: " << newName << '\n';
        throw std::runtime_error(reason);
    }
    TColTransf* renamed = TCMS_ColTransfDBNew(library, newName.c_str());
    // The key is built from the name the library reports for the opened document, not from the
    // argument.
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
    // The handle is closed before the stored document is removed, so errorText below can draw only
    // on lastErrorText.
    releaseHandle();
    const int r = TCMSDB_ColTransfRemove(colorLibrary(), name.c_str());
    const std::string reason = r != 0 ? errorText() : std::string();
    if (r != 0)
        logErrorStream() << "TCMSDB_ColTransfRemove() failed for strategy: " << name << '\n';
    // The refresh also runs after a failed removal, so that the collection follows what is really
    // stored.
    if (refreshCollection)
        if (const auto& root = colorObjectDatabaseModel())
            root->strategies()->refreshStrategy(name);
    if (r != 0) {
        // After a failed removal the strategy is opened again before the exception goes out, so
        // that the model is not left closed.
        m_handle = TCMS_ColTransfDBNew(colorLibrary(), name.c_str());
        throw std::runtime_error(reason);
    }
}

// Null means that the strategy is not open or names no profile for the role; a name that cannot be
// resolved throws. Keeping the two apart lets validate accept an absent role and still report a
// broken reference.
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
    // An empty destination name counts as none, and then the source is used. A destination that is
    // named but not found gives null: there is no second try with the source.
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
    // The library sets both names in one call, so the destination in force is read and passed back
    // unchanged. A null source profile goes in as an empty name.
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
    // Here the source is the role passed back unchanged.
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
    // Both pointers start as null, so a call that sets nothing ends as a strategy without a device
    // link.
    const char* linkName = nullptr;
    const char* product = nullptr;
    TCMS_ColTransfGetDeviceLinkPolicy(m_handle, &linkName, &product);
    if (!linkName || !*linkName)
        return DeviceLinkModelPtr();
    const auto& root = colorObjectDatabaseModel();
    // The link is looked up through a refresh of the collection. Without a database root it counts
    // as not found and throws below.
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
    // The separator goes before each name but the first, so two curves read as "A, B". A null name
    // keeps its place as an empty text.
    for (int i = 0; i < count; ++i)
        joined += (i ? ", " : "") + std::string(names[i] ? names[i] : "");
    throw std::runtime_error("Missing DGC curves: " + joined);
}

// The getters are called for their exceptions and their results are dropped. An absent source,
// destination or device link passes, since those getters return null for it.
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

bool StrategyModel::colorimetricConversion(const InkModelPtr& ink, std::vector<double>& output, Progress* progress)
{
    FinishProgress finish{progress};
    if (!handle() || !ink || !ink->tinkHandle())
        return false;
    if (isDigitalStrategy()) {
        // The library's values are turned round on the way out: 0.25 becomes 0.75. The entries
        // start at 1.0, so one that the library does not write ends as 0.0, no ink.
        double buffer[7] = {1.0, 1.0, 1.0, 1.0, 1.0, 1.0, 1.0};
        if (TCMS_ColtransfGetColorimetricConversion(handle(), ink->tinkHandle(), buffer, nullptr) < 0) {
            logErrorStream() << "TCMS_ColtransfGetCmsConversion() failed" << '\n';
            return false;
        }
        // The buffer holds seven values, so the count is kept within 0 to 7. A longer output
        // vector keeps its size and its values from n on.
        const std::size_t n = std::size_t(std::clamp(numProfileInks(), 0, 7));
        if (output.size() < n)
            output.resize(n, 0.0);
        for (std::size_t i = 0; i < n; ++i)
            output[i] = 1.0 - buffer[i];
        return true;
    }

    // A custom or converted exception of the ink would decide the result;
    // it is taken out of the open strategy only. Nothing is saved until it
    // is back, so a failure on the way never loses it from the stored
    // strategy.
    struct SetAside
    {
        bool held = false;
        std::vector<double> values;
        ExceptionType type = 8;
        ExceptionMeasuredLab lab;
    } aside;
    if (const int index = exceptionInkIndex(ink); index >= 0) {
        const ExceptionType type = exceptionOption(index);
        if (type == 0 || type == 5) {
            // Values, type and Lab are read while the index still refers to the exception, so the
            // removal has to come last. At least one element is allocated, which gives data() a
            // usable address even for a count of 0.
            aside.values.assign(std::size_t(std::max(1, exceptionValueCount())), 0.0);
            exceptionValues(index, aside.values.data(), nullptr);
            aside.type = type;
            aside.lab = exceptionMeasuredLab(index);
            // When the removal fails, held stays false and putBack has nothing to restore or save.
            aside.held = removeException(index);
        }
    }
    // Puts the exception back; the strategy is saved only with it.
    auto putBack = [&] {
        if (!aside.held)
            return;
        aside.held = false;
        // Only a Lab of kind 0 is passed back; for other kinds setException gets null.
        if (!setException(ink, aside.values.data(), aside.type, aside.lab.kind == 0 ? aside.lab.lab.data() : nullptr))
            throw Exceptions::Exception("Could not restore the exception of " + ink->name() + " in strategy "
                                        + strategyName());
        save(nullptr);
    };
    try {
        convertSpotColor(ink, inksForMC(), output, progress);
    } catch (...) {
        // The failed conversion is what the caller must hear of, so an error while restoring is
        // logged here and the first exception is thrown on.
        try {
            putBack();
        } catch (const std::exception& e) {
            logErrorStream() << e.what() << '\n';
        }
        throw;
    }
    // After a successful conversion an error in restoring or saving does reach the caller, though
    // output is filled by then.
    putBack();
    return true;
}
