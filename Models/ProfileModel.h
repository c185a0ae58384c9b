// The model of one profile of the colour-management database: an opened
// profile of the library, the questions the views ask about it, and its
// deletion and renaming in the database.
#pragma once

#include "Models/ColorObjectModel.h"

#include <string>
#include <vector>

struct LocalDateTime;
struct TProc;

class InkModel;
class ProfileModel;
using InkModelPtr = boost::shared_ptr<InkModel>;
using ProfileModelPtr = boost::shared_ptr<ProfileModel>;

class ProfileModel : public ColorObjectModel
{
public:
    // Who closes the handle: nobody, the model, or the model after deleting
    // the (scratch) profile from the database.
    enum Ownership {
        NotOwned = 0,
        Owned = 1,
        Temporary = 2
    };

    explicit ProfileModel(const Keywords::ObjectKey& key);
    explicit ProfileModel(TProc* handle);
    ~ProfileModel() override;
    static ProfileModelPtr fromHandle(TProc* handle, int ownership);

    TProc* handle() const { return m_handle; }
    int ownership() const { return m_ownership; }
    std::string profileName() const { return key().name(); }
    std::string profileType() const { return key().classPath().lastElement(); }

    bool isProfile() const override;
    bool isVantrelProfile() const override;
    bool isICCProfile() const override;
    void releaseHandle() override;
    // Strategies and device links using the profile.
    // Strategies and device links the database names, then the press
    // configurations that print with this profile.
    ColorObjectModelList referencingObjects() const override;
    // Whether a press configuration names this profile.
    bool isUsedByDigitalPress() const;

    int numInks() const;
    std::vector<InkModelPtr> inks() const;
    int inkSetNumber() const;
    int standardizedInkSetNumber() const;
    std::vector<std::string> inkAbbreviations() const;
    std::string inkSetDisplayName() const;
    bool isRgbDeviceProfile() const;
    bool isMonitorProfile() const;
    bool isScannerProfile() const;
    bool isPrintProfile() const;
    bool isProofProfile() const;
    bool isPressProfile() const;
    std::string octavaneId() const;
    bool isOctavaneProfile() const;
    bool isStandardEpmProfile() const;
    int versionNumberValue() const;
    bool versionNumber() const;
    void setStandardized();
    std::string chartName() const;
    LocalDateTime creationDate() const;
    std::string substrate() const;
    std::string screening() const;
    std::string inkType() const;
    std::string substrateDisplayName() const;
    std::string screeningDisplayName() const;
    std::string inkTypeDisplayName() const;
    std::string qlfName() const;
    const char* measurementCondition() const;
    const char* prooferName() const;
    bool isXyzDeviceProfile() const;

    void setHandle(TProc* handle);
    // Both throw std::runtime_error with the library's reason on failure;
    // the model then stays open on its old name.
    void remove(bool skipCollectionRefresh);
    void rename(const std::string& newName);

protected:
    bool doIsWriteProtected() const override;
    bool doIsIncomplete() const override;
    bool doIsComplete() const override;
    bool doIsReferenced() const override;
    std::string doIconPath() const override;
    std::string doBigIconPath() const override;
    std::string doTypeName() const override;
    bool doIsRecentlyUsable() const override;

private:
    void renameThroughTemporaryName(const std::string& newName);
    // Takes the profile now stored under name: re-keys the model (moving its
    // keyword record along) and opens it.
    void adoptRenamed(const std::string& name);
    void closeHandle();

    TProc* m_handle = nullptr;
    int m_ownership = Owned;
};

// The key of the profile of that name; empty when it cannot be opened.
Keywords::ObjectKey createProfileModel(const std::string& name);
// The shared placeholder of a missing profile (write protected, missing).
ProfileModelPtr missingProfileModel(const std::string& name);
TProc* openProfileHandle(const std::string& name);
bool isProfileNameFree(const std::string& name);
std::string forbiddenNameCharacters(bool fileSystemNames);
// The first of base, base_(2), ... (a profile extension kept at the end)
// that is neither among takenNames nor a profile, without regard to case.
std::string uniqueProfileName(const std::string& baseName, bool profileExtensions,
                              const std::vector<std::string>& takenNames);
// The inks of an imported profile: channels without an ink of the ink
// database become colour inks named after their channel, or, when all of
// them are and they make a known ink set, that set's inks.
std::vector<InkModelPtr> inksForImport(const ProfileModelPtr& profile);
