// The context of the main window that shows one opened profile, with the
// profile verbs: export, view measurements, shrink gamut, linearize and
// standardize.
#pragma once

#include "Controller/ContextController.h"

#include <boost/function.hpp>
#include <boost/shared_ptr.hpp>

#include <functional>
#include <string>

class ProfileInfoToolBar;
class ProfileMeasurementViewController;
class ProfileModel;
class ProfileViewerWidget;
class Progress;
class QScrollArea;

class ProfileViewerController;

// The context in which an extended-gamut profile is edited section by
// section. The extended-gamut module sits above this one: it registers the
// maker at start-up, and the viewer makes the context once, as its child.
class ProfileSectionsContext : public ContextController
{
public:
    explicit ProfileSectionsContext(Controller* parent) : ContextController(parent) {}
    // False when the profile cannot be edited here (the user was told why).
    virtual bool openProfile(const boost::shared_ptr<ProfileModel>& profile) = 0;
};

using ProfileSectionsContextMaker =
    boost::function<boost::shared_ptr<ProfileSectionsContext>(ProfileViewerController*)>;
void registerProfileSectionsContextMaker(const ProfileSectionsContextMaker& maker);
const ProfileSectionsContextMaker& profileSectionsContextMaker();

// Restores the editing data of an extended-gamut profile from its task
// record, registered by the extended-gamut module; true when the data holds
// a task record. Throws std::exception when the data cannot be restored.
using OctavaneEditingDataRestorer = boost::function<bool(const boost::shared_ptr<ProfileModel>&)>;
void registerOctavaneEditingDataRestorer(const OctavaneEditingDataRestorer& restorer);

class ProfileViewerController : public ContextController
{
public:
    explicit ProfileViewerController(Controller* parent);
    ~ProfileViewerController() override;

    void connectActions(Actions* actions, ActionBroker* broker) override;
    void childControllers(std::vector<boost::shared_ptr<Controller>>& children) override;
    std::string title() const override;
    QPixmap smallIcon() const override;
    QPixmap stateIcon() const override;
    void attachViews() override;
    void deactivate() override;
    int librarySection() const override;
    std::string stateText() const override;

    // True when the viewer now has a profile.
    bool setProfile(const boost::shared_ptr<ProfileModel>& profile);
    boost::shared_ptr<ProfileModel> profile() const { return m_profile; }
    // Makes the sections context of an extended-gamut profile current; false
    // for another profile, without the extended-gamut module, or when the
    // profile cannot be opened there.
    bool showSections();
    ProfileSectionsContext* sectionsContext() const { return m_sections.get(); }

    // The verbs.
    void exportProfile();
    void viewMeasurements();
    void linearize();
    void shrinkGamut();
    void standardize();

    ProfileViewerWidget* viewerWidget() const { return m_widget; }
    ProfileInfoToolBar* infoToolBar() const { return m_infoToolBar; }
    ProfileMeasurementViewController* measurementView() const { return m_measurementView.get(); }

private:
    // After an edit: the profile's model read again, and fresh widgets.
    void refreshAndReattach();
    void removeWidgets();

    boost::shared_ptr<ProfileMeasurementViewController> m_measurementView;
    boost::shared_ptr<ProfileSectionsContext> m_sections;
    boost::shared_ptr<ProfileModel> m_profile;
    // Whether the profile's sections may be opened: its editing data was
    // restored with a task record (or no module restores it here).
    bool m_sectionsAvailable = false;
    QScrollArea* m_scrollArea = nullptr; // holds the viewer widget
    ProfileViewerWidget* m_widget = nullptr;
    ProfileInfoToolBar* m_infoToolBar = nullptr;
};

// One run of the profile editor on a worker thread: constructs the editor on
// the profile, hands its percentages to the progress, runs the edit and
// saves. The error text of the editor, empty on success.
using ProfileEdit = std::function<int(class TProcEditor& editor)>;
std::string runProfileEdit(const std::string& profileName, Progress* progress, const ProfileEdit& edit);
