#include "Octavane/Views/OctavaneProfileEditorModel.h"

#include "AppServices/LogStreams.h"
#include "Imported/HueCoreShared/ProfileAdding.h"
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
#include "View/ColorObjectsLinksDialog.h"
#include "View/NameRules.h"
#include "View/TranslatedTexts.h"

#include <QInputDialog>
#include <QUuid>

#include <stdexcept>

namespace {

boost::shared_ptr<ProfilesModel> profilesCollection()
{
    const ColorObjectDatabaseModelPtr& database = colorObjectDatabaseModel();
    return database ? database->profiles() : boost::shared_ptr<ProfilesModel>();
}

std::string newRecordIdentifier() { return QUuid::createUuid().toString(QUuid::WithoutBraces).toStdString(); }

std::runtime_error saveFailure()
{
    return std::runtime_error(translateToQString("COULD NOT SAVE OCTAVANE PROFILE").toStdString());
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
    if (TCMSDB_ProcAdd(colorLibrary(), name.c_str(), int(inks.size()), bookTexts.data(), nameTexts.data(),
                       identifier.c_str())
        != 0) {
        logErrorStream() << "Error in createOctavaneProfile() - error calling TCMSDB_ProcAdd()" << std::endl;
        return {};
    }
    TCMSDB_ProcFlush(colorLibrary());
    const auto profiles = profilesCollection();
    return profiles ? profiles->refreshProfile(name) : boost::shared_ptr<ProfileModel>();
}

bool createOctavaneProfileRecord(const boost::shared_ptr<ProfileModel>& profile,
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

std::string askOctavaneProfileName(QWidget* parent, const std::string& proposedName)
{
    QInputDialog dialog(parent);
    dialog.setObjectName("OctavaneRenameDialog");
    dialog.setWindowTitle(translateToQString("SAVE OCTAVANE PROFILE"));
    dialog.setLabelText(translateToQString("PROFILE NAME:"));
    dialog.setTextValue(QString::fromUtf8(proposedName));
    dialog.setOkButtonText(translateToQString("OK"));
    dialog.setCancelButtonText(translateToQString("CANCEL"));
    while (dialog.exec() == QDialog::Accepted) {
        const std::string name = dialog.textValue().trimmed().toStdString();
        // The profile's own name is free for it; another must pass the rules.
        if (!name.empty()
            && (name == proposedName || checkProfileName(&dialog, name, false, true, proposedName, QString()) == 0))
            return name;
    }
    return std::string();
}

OctavaneProfileEditorModel::OctavaneProfileEditorModel(const std::string& name, int inkSet,
                                                       const std::vector<boost::shared_ptr<InkModel>>& inks,
                                                       const OctavaneDesiredCurveMap& desiredCurves, int workflow,
                                                       const std::string& curveSetName)
{
    m_profile = createOctavaneProfile(name, inkSet, inks, newRecordIdentifier());
    if (!m_profile)
        throw std::runtime_error("Could not create octavane profile");
    if (!createOctavaneProfileRecord(m_profile, desiredCurves, workflow, curveSetName))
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
        newName = askOctavaneProfileName(parent, newName);
        if (newName.empty())
            return false;
    }

    OctavaneProfileRecordPtr record = createProfileRecord(*m_workData);
    record->named = true;
    incompleteWorkModel()->storeOctavaneProfileRecord(m_profile, record);
    m_record = record;

    bool checkInkSet = true;
    if (m_workData->allSectionsProcessed() && (m_forced || !fresh.equals(*m_savedState, true))) {
        if (!rebuildProfile())
            throw saveFailure();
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

bool OctavaneProfileEditorModel::rebuildProfile()
{
    const std::string name = m_workData->profileName();
    const auto profiles = profilesCollection();
    if (!profiles || !profiles->findProfile(name))
        return false;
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
    }
    // The colour library of this build cannot yet make an extended-gamut
    // profile from section charts; the stored profile stays as it is.
    logErrorStream() << "Error in OvSaveProfilePage::saveProfile() - error importing octavane profile" << std::endl;
    return false;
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
