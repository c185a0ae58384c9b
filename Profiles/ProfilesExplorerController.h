// The library's explorer of profiles: every profile of the colour-object
// database in a flat list and in a list grouped by kind, with the verbs
// open, delete, rename, duplicate, export and new extended-gamut profile.
// It owns the profile viewer, its only child context.
#pragma once

#include "Controller/ListsExplorerController.h"

#include <boost/function.hpp>
#include <boost/shared_ptr.hpp>

#include <string>
#include <vector>

class ColorObjectListQtModel;
class ColorObjectListView;
class ColumnWidthRememberer;
class ContextToolBar;
class Progress;
class ProfileModel;
class ProfileViewerController;
class QModelIndex;
class QVariant;
class QWidget;

class ProfilesExplorerController : public ListsExplorerController
{
public:
    static const char* const kViewTypeKey;
    static const char* const kListColumnWidthsKey;
    static const char* const kGroupedListColumnWidthsKey;
    static const char* const kReferenceProfileName;

    explicit ProfilesExplorerController(Controller* parent);
    ~ProfilesExplorerController() override;

    void initialize() override;
    void connectActions(Actions* actions, ActionBroker* broker) override;
    void childControllers(std::vector<boost::shared_ptr<Controller>>& children) override;
    std::string title() const override;
    void attachViews() override;
    void showListView() override;
    void showGroupedListView() override;
    int librarySection() const override;
    void colorObjectDoubleClicked(boost::shared_ptr<ColorObjectModel> object) override;
    void fillContextMenu(PopupMenu* menu, Actions* actions, QItemSelectionModel* selection) override;

    std::vector<boost::shared_ptr<ProfileModel>> selectedProfiles() const;
    // Selects the first row whose profile name equals name byte for byte.
    bool selectProfileByName(const std::string& name);
    void openProfile(const boost::shared_ptr<ProfileModel>& profile);
    void openOctavaneProfileSections(const boost::shared_ptr<ProfileModel>& profile);

    // The verbs.
    void openSelected();
    void deleteSelected();
    void exportSelected();
    void duplicateSelected();
    void renameSelected();
    void newOctavaneProfile();

    // The name column's validator, data setter and editor-closed handler.
    int validateProfileName(const QModelIndex& index, const QVariant& value);
    bool applyProfileName(const QModelIndex& index, const QVariant& value);
    void onNameEditorClosed(const QModelIndex& index);

    bool askBeforeRename() const { return m_askBeforeRename; }
    ProfileViewerController* viewer() const { return m_viewer.get(); }

private:
    ColorObjectListView* makeView(const boost::shared_ptr<ColorObjectListQtModel>& model, bool grouped) override;
    boost::shared_ptr<ProfileModel> profileAt(const QModelIndex& index) const;

    boost::shared_ptr<ProfileViewerController> m_viewer;
    ContextToolBar* m_toolBar = nullptr;
    bool m_askBeforeRename = true;
};

// True, after a warning over parent, when the reference profile that
// extended-gamut profiles need is not an ICC profile of the database.
bool octavaneReferenceProfileMissing(QWidget* parent);

// The referenced and the unreferenced profiles of the selection, in order;
// both empty when the progress was cancelled.
void findProfileLinks(std::vector<boost::shared_ptr<ProfileModel>> profiles, Progress& progress,
                      std::vector<boost::shared_ptr<ProfileModel>>& referenced,
                      std::vector<boost::shared_ptr<ProfileModel>>& unreferenced);

// Gives a copy of an extended-gamut profile its own identifier and its own
// copy of the source's task record.
bool initDuplicatedOctavaneProfile(const boost::shared_ptr<ProfileModel>& source,
                                   const boost::shared_ptr<ProfileModel>& copy);

// What the new extended-gamut profile verb needs of the extended-gamut
// module, which registers it when it starts: asks for the new profile's
// properties and creates it, giving back its model (null when the user
// cancelled or left the name empty; throws std::exception when creation
// failed). Without a registration the verb says it cannot create one.
using OctavaneProfileCreator = boost::function<boost::shared_ptr<ProfileModel>(QWidget* parent)>;
void registerOctavaneProfileCreator(const OctavaneProfileCreator& creator);
