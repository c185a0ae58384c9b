#include "Octavane/Views/OctavaneProfileEditorModel.h"

#include "AppServices/LogStreams.h"
#include "Imported/HueCoreShared/ProcessProfiles.h"
#include "Imported/HueCoreShared/ProfileAdding.h"
#include "Imported/HueCoreShared/ProfileMeasurements.h"
#include "Imported/HueKernelShared/Cgats.h"
#include "Imported/HueCoreShared/ProfileQueries.h"
#include "Imported/HueCoreShared/ProfilePackages.h"
#include "Imported/HueCoreShared/OctavaneCharts.h"
#include "IncompleteWork/IncompleteWorkModel.h"
#include "IncompleteWork/OctavaneProfileRecord.h"
#include "IncompleteWork/OctavaneWorkDataRecords.h"
#include "Models/ColorLibraryContext.h"
#include "Models/ColorObjectDatabaseModel.h"
#include "Models/InkModel.h"
#include "Models/ProfileModel.h"
#include "Models/ProfilesModel.h"
#include "Octavane/OvWizardData.h"
#include "Octavane/OvnProfileState.h"
#include "Octavane/Views/OctavaneRenameDialog.h"
#include "View/ColorObjectsLinksDialog.h"
#include "View/NameRules.h"
#include "View/TranslatedTexts.h"

#include <QUuid>

#include <cerrno>
#include <stdexcept>

namespace {

boost::shared_ptr<ProfilesModel> profilesCollection()
{
    const ColorObjectDatabaseModelPtr& database = colorObjectDatabaseModel();
    return database ? database->profiles() : boost::shared_ptr<ProfilesModel>();
}

std::string newRecordIdentifier() { return QUuid::createUuid().toString(QUuid::WithoutBraces).toStdString(); }

OctavaneProfileSaveFailure saveFailure(const std::string& file = std::string(), int systemError = 0)
{
    const QString message = translateToQString("COULD NOT SAVE OCTAVANE PROFILE");
    return OctavaneProfileSaveFailure(
        (file.empty() ? message : withFileNotWritten(message, QString::fromStdString(file), systemError))
            .toStdString());
}

} // namespace

boost::shared_ptr<ProfileModel> createOctavaneProfile(const std::string& name, int inkSet,
                                                      const std::vector<boost::shared_ptr<InkModel>>& inks,
                                                      const std::string& identifier)
{
    if (inkSet == -1) {
        logErrorStream() << "Error in createOctavaneProfile() - invalid ink set selected" << std::endl;
        return {};
    }
    if (inks.empty()) {
        logErrorStream() << "Error in createOctavaneProfile() - invalid ink set from layout (2)" << std::endl;
        return {};
    }
    std::vector<std::string> books, names;
    for (const auto& ink : inks) {
        books.push_back(ink ? ink->bookName() : std::string());
        names.push_back(ink ? ink->inkName() : std::string());
    }
    std::vector<const char*> bookTexts, nameTexts;
    for (size_t i = 0; i < inks.size(); ++i) {
        bookTexts.push_back(books[i].c_str());
        nameTexts.push_back(names[i].c_str());
    }
    TCMS::ProcInfo info;
    info.text[15] = identifier;
    const int count = int(inks.size());
    if (TCMSDB_ProcAdd(colorLibrary(), name.c_str(), "print", 0.0, 200.0, count, 0, nullptr, nameTexts.data(),
                       bookTexts.data(), count > 3 ? 3 : 0, 0, 0, info)
        != 0) {
        logErrorStream() << "Error in createOctavaneProfile() - error calling TCMSDB_ProcAdd()" << std::endl;
        return {};
    }
    TCMSDB_ProcFlush(colorLibrary());
    const auto profiles = profilesCollection();
    return profiles ? profiles->refreshProfile(name) : boost::shared_ptr<ProfileModel>();
}

bool saveOctavaneProfileRecord(const boost::shared_ptr<ProfileModel>& profile,
                               const OctavaneDesiredCurveMap& desiredCurves, int workflow,
                               const std::string& curveSetName)
{
    try {
        if (!incompleteWorkModel())
            throw std::runtime_error("the task-record store is not open");
        OctavaneProfileRecordPtr record = newOctavaneProfileRecord(profile, desiredCurves);
        record->workflow = workflow;
        record->curveSet = curveSetName;
        incompleteWorkModel()->storeOctavaneProfileRecord(profile, record);
        return true;
    } catch (const std::exception& e) {
        logErrorStream() << "Failed to save OctavaneProfileRecord: " << e.what() << std::endl;
        return false;
    }
}

boost::shared_ptr<ProfileModel> recreateOctavaneProfile(const boost::shared_ptr<ProfileModel>& profile, int inkSet,
                                                        const std::vector<boost::shared_ptr<InkModel>>& inks)
{
    if (!profile)
        return {};
    try {
        const std::string name = profile->profileName();
        const std::string identifier = profile->octavaneId();
        profile->remove(true);
        return createOctavaneProfile(name, inkSet, inks, identifier);
    } catch (const std::exception& e) {
        logErrorStream() << e.what() << std::endl;
        return {};
    }
}

OctavaneProfileEditorModel::OctavaneProfileEditorModel(const std::string& name, int inkSet,
                                                       const std::vector<boost::shared_ptr<InkModel>>& inks,
                                                       const OctavaneDesiredCurveMap& desiredCurves, int workflow,
                                                       const std::string& curveSetName)
{
    m_profile = createOctavaneProfile(name, inkSet, inks, newRecordIdentifier());
    if (!m_profile)
        throw std::runtime_error("Could not create octavane profile");
    if (!saveOctavaneProfileRecord(m_profile, desiredCurves, workflow, curveSetName))
        throw std::runtime_error("Could not create octavane profile record");
    loadRecordAndWorkData();
}

OctavaneProfileEditorModel::OctavaneProfileEditorModel(const boost::shared_ptr<ProfileModel>& profile)
{
    if (!profile)
        throw std::runtime_error("No profile");
    m_profile = profile;
    loadRecordAndWorkData();
    m_processed = m_workData->allSectionsProcessed();
    if (m_processed)
        processedChanged(m_processed);
}

void OctavaneProfileEditorModel::loadRecordAndWorkData()
{
    if (incompleteWorkModel())
        m_record = incompleteWorkModel()->findOctavaneProfileRecord(m_profile);
    if (!m_record)
        throw std::runtime_error("Could not find octavane profile record");
    m_workData = makeOvWizardData(m_profile, *incompleteWorkModel());
    m_savedState.reset(new OvnProfileState(m_workData));
}

OctavaneProfileEditorModel::~OctavaneProfileEditorModel()
{
    m_record.reset();
    m_profile.reset();
    m_workData.reset();
    m_savedState.reset();
}

void OctavaneProfileEditorModel::setModified(bool modified)
{
    if (modified == m_modified)
        return;
    m_modified = modified;
    modifiedChanged(m_modified);
}

bool OctavaneProfileEditorModel::updateModified(bool force)
{
    const OvnProfileState fresh(m_workData);
    if (force)
        m_forced = true;
    setModified(force || !fresh.equals(*m_savedState, false));
    return m_modified;
}

bool OctavaneProfileEditorModel::updateProcessed()
{
    const bool processed = m_workData->allSectionsProcessed();
    if (processed != m_processed) {
        m_processed = processed;
        processedChanged(m_processed);
    }
    return m_processed;
}

bool OctavaneProfileEditorModel::isNamed() const { return m_record && m_record->named; }

bool OctavaneProfileEditorModel::canEdit(bool showLinks, QWidget* parent) const
{
    if (!m_profile || !m_profile->isComplete())
        return true;
    if (!m_profile->isReferenced())
        return true;
    if (showLinks && parent) {
        ColorObjectsLinksDialog links(parent, {m_profile}, Qt::WindowFlags());
        links.setMessageText(translateToQString(
            "THIS PROFILE CANNOT BE EDITED BECAUSE IT IS REFERENCED FROM OTHER ITEMS IN THE DATABASE:"));
        links.execIfLinked(false);
    }
    return false;
}

bool OctavaneProfileEditorModel::save(QWidget* parent)
{
    const OvnProfileState fresh(m_workData);
    if (m_profile->isComplete() && !m_forced && fresh.equals(*m_savedState, false))
        return true;
    std::string newName = m_profile->profileName();
    const std::string oldName = newName;
    if (!isNamed()) {
        newName = runRenameDialog(parent, newName);
        if (newName.empty())
            return false;
    }

    OctavaneProfileRecordPtr record = createProfileRecord(*m_workData);
    record->named = true;
    incompleteWorkModel()->storeOctavaneProfileRecord(m_profile, record);
    m_record = record;

    bool checkInkSet = true;
    if (m_workData->allSectionsProcessed() && (m_forced || !fresh.equals(*m_savedState, true))) {
        std::string file;
        int error = 0;
        if (!rebuildProfile(&file, &error))
            throw saveFailure(file, error);
        checkInkSet = false;
    }
    if (checkInkSet && m_profile->inkSetNumber() != m_workData->inkSet()) {
        const auto recreated = recreateOctavaneProfile(m_profile, m_workData->inkSet(), m_workData->inks());
        if (!recreated)
            throw saveFailure();
        m_profile = recreated;
    }

    m_savedState.reset(new OvnProfileState(m_workData));
    m_modified = false;
    if (newName != oldName) {
        m_profile->rename(newName);
        m_profile->notifyChanged();
        m_workData->setProfileName(newName);
    }
    return true;
}

void OctavaneProfileEditorModel::recreateWorkData()
{
    m_workData = makeOvWizardData(m_profile, *incompleteWorkModel());
    m_savedState.reset(new OvnProfileState(m_workData));
}

bool OctavaneProfileEditorModel::rebuildProfile(std::string* failedFile, int* systemError)
{
    const std::string name = m_workData->profileName();
    const auto profiles = profilesCollection();
    const ProfileModelPtr existing = profiles ? profiles->findProfile(name) : ProfileModelPtr();
    if (!existing)
        return false;
    std::vector<boost::shared_ptr<TCgats>> charts;
    for (const auto& section : m_workData->sections()) {
        const OvnDatasetPtr synchronized = m_workData->synchronizedData(section);
        if (!synchronized) {
            logErrorStream() << "Error in ShowProfileSectionsWidget::saveProfile() - processed data missing for section"
                             << std::endl;
            return false;
        }
        if (!synchronized->currentCgats()) {
            logErrorStream()
                << "Error in ShowProfileSectionsWidget::saveProfile() - measurement data missing for section"
                << std::endl;
            return false;
        }
        charts.push_back(synchronized->currentCgats());
    }
    const std::string identifier = existing->octavaneId();
    // A profile that other objects use or that is protected is not replaced.
    if (existing->isWriteProtected() || existing->isReferenced()) {
        logErrorStream() << "Could not replace profile: " << name << std::endl;
        return false;
    }

    // The new profile is made under a private name and saved over the
    // earlier one only once it is whole, so that a save that fails keeps
    // the user's earlier profile. A failure names the profile's file and
    // the system's reason.
    const TCMSLibraryPtr library = colorLibrary();
    const std::string file = TCMSDB_ProcGetFilePath(library, name.c_str());
    const std::string privateName = uniqueProfileName("_tmp_" + name, false, {name});
    int error = 0;
    const auto fail = [&error](const std::string& what) {
        error = errno;
        throw std::runtime_error(what);
    };
    try {
        std::vector<TCgats*> sectionCharts;
        for (const auto& chart : charts)
            sectionCharts.push_back(chart.get());
        errno = 0;
        TProc* handle =
            TCMS_ProcNewImportOctavane(library, sectionCharts, m_workData->inkSet(), 0, privateName.c_str(), 0);
        if (!handle)
            fail("Error in OvSaveProfilePage::saveProfile() - error importing octavane profile");
        const ProfileModelPtr rebuilt = ProfileModel::fromHandle(handle, ProfileModel::Owned);
        errno = 0;
        if (TCMS_ProcSetOctavaneID(handle, identifier.c_str()) != 0)
            fail("Could not set octavane ID for profile: " + name);

        std::vector<std::string> inkNames, bookNames;
        for (const auto& ink : m_workData->inks()) {
            inkNames.push_back(ink ? ink->inkName() : std::string());
            bookNames.push_back(ink ? ink->bookName() : std::string());
        }
        std::vector<const char*> inkTexts, bookTexts;
        for (size_t i = 0; i < inkNames.size(); ++i) {
            inkTexts.push_back(inkNames[i].c_str());
            bookTexts.push_back(bookNames[i].c_str());
        }
        // The library reads one name per channel of the profile.
        errno = 0;
        if (int(inkTexts.size()) < TCMS_ProcGetChannels(handle)
            || TCMS_ProcSetInkNGpN(handle, inkTexts.data(), bookTexts.data()) != 0)
            fail("Error in OvSaveProfilePage::saveProfile() - error overruling ink and book names");

        // The profile names a measurement condition only when every data
        // set was measured under the same one.
        std::string condition;
        bool common = true;
        for (const auto& section : m_workData->sections()) {
            for (const auto& dataSet : m_workData->dataSets(section)) {
                const std::string own = dataSet && dataSet->originalCgats
                                            ? dataSet->originalCgats->GetMeasurementCondition()
                                            : std::string();
                if (condition.empty())
                    condition = own;
                if (own.empty() || own != condition) {
                    common = false;
                    break;
                }
            }
            if (!common)
                break;
        }
        if (common)
            TCMS_ProcSetMeasurementCondition(handle, condition.c_str());

        errno = 0;
        if (TCMS_ProcSave(handle, name.c_str(), true, nullptr, nullptr) != 0)
            fail("Error in OvSaveProfilePage::saveProfile() - error saving profile to file");
        if (TCMSDB_ProcRem(library, privateName.c_str()) != 0)
            logErrorStream() << "Could not remove profile: " << privateName << std::endl;
        TCMSDB_ProcFlush(colorLibrary());
        profiles->refreshProfile(name);
        return true;
    } catch (const std::exception& e) {
        if (!TCMSDB_ProcGetFilePath(library, privateName.c_str()).empty())
            TCMSDB_ProcRem(library, privateName.c_str());
        profiles->refreshProfile(name);
        logErrorStream() << e.what() << std::endl;
        // Only a refused write is told as a file that could not be written.
        if (failedFile && error != 0)
            *failedFile = file;
        if (systemError)
            *systemError = error;
        return false;
    }
}

OctavaneProfileEditorModelPtr makeNewOctavaneProfileEditorModel(const std::string& name, int inkSet,
                                                                const std::vector<boost::shared_ptr<InkModel>>& inks,
                                                                const OctavaneDesiredCurveMap& desiredCurves,
                                                                int workflow, const std::string& curveSetName)
{
    return OctavaneProfileEditorModelPtr(
        new OctavaneProfileEditorModel(name, inkSet, inks, desiredCurves, workflow, curveSetName));
}

OctavaneProfileEditorModelPtr makeOctavaneProfileEditorModel(const boost::shared_ptr<ProfileModel>& profile)
{
    return OctavaneProfileEditorModelPtr(new OctavaneProfileEditorModel(profile));
}
