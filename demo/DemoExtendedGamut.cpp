#include "demo/DemoExtendedGamut.h"

#include "AppServices/ProcessHandles.h"
#include "Imported/HueCoreShared/Library.h"
#include "Imported/ToneCurveShared/ToneCurve.h"
#include "IncompleteWork/IncompleteWorkModel.h"
#include "IncompleteWork/OctavaneProfileRecord.h"
#include "Models/ColorLibraryContext.h"
#include "Models/ColorObjectDatabaseModel.h"
#include "Models/InkModel.h"
#include "Models/ProfileModel.h"
#include "Models/ProfilesModel.h"
#include "Octavane/OvInks.h"
#include "Octavane/OvWizardData.h"
#include "Octavane/Views/OctavaneInkSetComboBox.h"
#include "Octavane/Views/OctavaneProfileEditorModel.h"

#include <filesystem>

// On the ink set the new-profile dialog proposes (cyan, magenta, yellow,
// black, orange, green and violet), not built yet.
const char* const kDemoExtendedGamutProfile = "Demo Extended Gamut";

namespace {

// The profile's extended-gamut identifier, the same in every demo.
constexpr const char* kExtendedGamutId = "6f1c2d4e-0b7a-4c55-9a13-5e0d8e2f7a01";
// Its sections are not synchronised to desired curves of a standard.
constexpr int kNoSynchronisation = 3;

// The task record the program keeps beside an extended-gamut profile, as it
// makes one for a new profile: the desired curves of the profile's ink set
// and inks, no section started. The demo's profiles have their names, so
// that saving one does not ask for a name. Throws what the store throws.
void storeTaskRecord(const boost::shared_ptr<ProfileModel>& profile, const OvInkList& inks)
{
    OctavaneProfileRecordPtr record =
        newOctavaneProfileRecord(profile, recalculateDesiredCurves(static_cast<TCMS::InkSet>(profile->inkSetNumber()),
                                                                   inks, kNoSynchronisation, std::string(), nullptr));
    record->workflow = kNoSynchronisation;
    record->named = true;
    incompleteWorkModel()->storeOctavaneProfileRecord(profile, record);
}

// Every other extended-gamut profile of the folder (those the library's
// folder builder writes) gets the task record a profile the program made
// has, so that it opens as the user's own; one with a record keeps it.
bool storeMissingTaskRecords(std::string* error)
{
    const auto profiles = colorObjectDatabaseModel()->profiles();
    for (int i = 0; profiles && i < profiles->numProfiles(); ++i) {
        const boost::shared_ptr<ProfileModel> profile = profiles->profile(i);
        if (!profile || !profile->isOctavaneProfile() || incompleteWorkModel()->findOctavaneProfileRecord(profile))
            continue;
        try {
            storeTaskRecord(profile, profile->inks());
        } catch (const std::exception& e) {
            *error = "could not store the task record of " + profile->profileName() + ": " + e.what();
            return false;
        }
    }
    return true;
}

} // namespace

bool addDemoExtendedGamutProfile(const std::string& cmsFolder, const std::string& dgcFolder, std::string* error)
{
    TCMSLibraryPtr library = TCMS_Init(cmsFolder.c_str(), dgcFolder.c_str(), nullptr, false, false);
    if (!library) {
        *error = "the colour library does not start on " + cmsFolder;
        return false;
    }
    ColorLibraryContext::instance().setLibrary(library);
    // The desired curves live in the curve library.
    CCurveContext* curves = CCurveInitByRootDir(dgcFolder.c_str());
    curveLibraryHandle() = curves;
    bool made = false;
    if (!createColorObjectDatabaseModel(true)) {
        *error = "the colour-object database does not open";
    } else {
        std::error_code ec;
        std::filesystem::create_directories(std::filesystem::path(cmsFolder) / "w", ec);
        if (!initIncompleteWorkModel(cmsFolder, nullptr)) {
            *error = "the task-record store does not open";
        } else {
            const int inkSet = defaultOctavaneInkSet();
            const OvInkList inks = inkModelsOfInkSet(inkSet);
            const boost::shared_ptr<ProfileModel> profile =
                createOctavaneProfile(kDemoExtendedGamutProfile, inkSet, inks, kExtendedGamutId);
            if (!profile) {
                *error = std::string("could not add the profile ") + kDemoExtendedGamutProfile;
            } else {
                try {
                    storeTaskRecord(profile, inks);
                    made = storeMissingTaskRecords(error);
                } catch (const std::exception& e) {
                    *error = std::string("could not store the task record: ") + e.what();
                }
            }
            resetIncompleteWorkModel();
        }
        releaseColorObjectDatabaseModel();
    }
    curveLibraryHandle() = nullptr;
    if (curves)
        CCurveExit(curves);
    ColorLibraryContext::destroyInstance();
    library.reset();
    return made;
}
