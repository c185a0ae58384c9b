// The editor model of one extended-gamut profile: the profile of the
// colour-management database, its task record and the work data that the
// sections view and the per-section wizard change. It knows whether the
// work data differs from what was last saved and how to save it.
#pragma once

#include "AppServices/Signals.h"
#include "Octavane/OctavaneTypes.h"

#include <boost/shared_ptr.hpp>

#include <map>
#include <stdexcept>
#include <string>
#include <vector>

class InkModel;
class OctavaneProfileRecord;
class OvWizardData;
class OvnProfileState;
class ProfileModel;
class QWidget;

// A profile that could not be stored: what() is the text for the user.
class OctavaneProfileSaveFailure : public std::runtime_error
{
public:
    using std::runtime_error::runtime_error;
};

using OctavaneDesiredCurveMap = std::map<TCMS::InkSetInk, OctavaneDesiredCurvePtr>;

class OctavaneProfileEditorModel
{
public:
    boost::signals2::signal<void(bool)> modifiedChanged;
    boost::signals2::signal<void(bool)> processedChanged;

    // A new profile in the database with its first task record; both throw
    // std::runtime_error.
    OctavaneProfileEditorModel(const std::string& name, int inkSet,
                               const std::vector<boost::shared_ptr<InkModel>>& inks,
                               const OctavaneDesiredCurveMap& desiredCurves, int workflow,
                               const std::string& curveSetName);
    explicit OctavaneProfileEditorModel(const boost::shared_ptr<ProfileModel>& profile);
    ~OctavaneProfileEditorModel();
    OctavaneProfileEditorModel(const OctavaneProfileEditorModel&) = delete;
    OctavaneProfileEditorModel& operator=(const OctavaneProfileEditorModel&) = delete;

    boost::shared_ptr<ProfileModel> profile() const { return m_profile; }
    boost::shared_ptr<OvWizardData> workData() const { return m_workData; }
    boost::shared_ptr<OctavaneProfileRecord> record() const { return m_record; }

    bool isModified() const { return m_modified; }
    // With force every later save treats the work data as changed.
    bool updateModified(bool force);
    bool isProcessed() const { return m_processed; }
    bool updateProcessed();
    bool isNamed() const;
    // False, with the links shown when asked, for a built profile that
    // other objects reference.
    bool canEdit(bool showLinks, QWidget* parent) const;
    // False when the user cancelled the name; OctavaneProfileSaveFailure
    // when the profile could not be stored (the new task record is kept).
    bool save(QWidget* parent);
    void recreateWorkData();
    // Makes the profile again from the sections' synchronized data, keeping
    // the earlier profile when it cannot be saved; then false, with the
    // profile's file and the system's error number when they are known.
    bool rebuildProfile(std::string* failedFile = nullptr, int* systemError = nullptr);

private:
    void setModified(bool modified);
    void loadRecordAndWorkData();

    bool m_modified = false;
    bool m_processed = false;
    bool m_forced = false;
    boost::shared_ptr<OvnProfileState> m_savedState;
    boost::shared_ptr<OvWizardData> m_workData;
    boost::shared_ptr<ProfileModel> m_profile;
    boost::shared_ptr<OctavaneProfileRecord> m_record;
};

using OctavaneProfileEditorModelPtr = boost::shared_ptr<OctavaneProfileEditorModel>;

OctavaneProfileEditorModelPtr makeNewOctavaneProfileEditorModel(const std::string& name, int inkSet,
                                                                const std::vector<boost::shared_ptr<InkModel>>& inks,
                                                                const OctavaneDesiredCurveMap& desiredCurves,
                                                                int workflow, const std::string& curveSetName);
OctavaneProfileEditorModelPtr makeOctavaneProfileEditorModel(const boost::shared_ptr<ProfileModel>& profile);

// What the editor model needs of the database and the records.
// A new, not yet complete extended-gamut profile; null (logged) for the ink
// set -1 or when the database refuses.
boost::shared_ptr<ProfileModel> createOctavaneProfile(const std::string& name, int inkSet,
                                                      const std::vector<boost::shared_ptr<InkModel>>& inks,
                                                      const std::string& identifier);
bool saveOctavaneProfileRecord(const boost::shared_ptr<ProfileModel>& profile,
                               const OctavaneDesiredCurveMap& desiredCurves, int workflow,
                               const std::string& curveSetName);
boost::shared_ptr<ProfileModel> recreateOctavaneProfile(const boost::shared_ptr<ProfileModel>& profile, int inkSet,
                                                        const std::vector<boost::shared_ptr<InkModel>>& inks);
