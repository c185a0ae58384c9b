// Profiles explorer: its two lists, its tool bar, the connection of the
// library verbs by selection and focus, the context menu and opening a
// profile in the viewer.
#include "Profiles/ProfilesExplorerController.h"

#include "AppServices/InkSetNames.h"
#include "AppServices/LogStreams.h"
#include "Controller/ActionBroker.h"
#include "Controller/ActionIds.h"
#include "Controller/Actions.h"
#include "Controller/ContextArea.h"
#include "Controller/ExplorerListViews.h"
#include "Controller/WindowController.h"
#include "Models/ColorObjectDatabaseModel.h"
#include "Models/LibrarySelectionModels.h"
#include "Models/ProfileModel.h"
#include "Models/ProfilesModel.h"
#include "View/ProfileListColumns.h"
#include "Profiles/ProfileViewerController.h"
#include "Profiles/ProfilesListView.h"
#include "View/ColorObjectItem.h"
#include "View/ColorObjectListColumns.h"
#include "View/ColorObjectListView.h"
#include "View/ColorObjectSearchModel.h"
#include "View/ColumnWidthRememberer.h"
#include "View/ContextToolBar.h"
#include "View/InkSetFilterActionGroup.h"
#include "View/LibrarySectionLists.h"
#include "View/TranslatedTexts.h"
#include "Widgets/PopupMenu.h"

#include <QApplication>
#include <QItemSelectionModel>
#include <QMenu>
#include <QMessageBox>

namespace {

// Runs the explorer of the profile library: a flat and a grouped list over the same database, with
// search, verbs and a child controller that shows an opened profile. Selection drives the verbs:
// connectActions reads the selected profiles and connects just those verbs that suit their number
// and write protection. Opening goes through the viewer, which must accept the profile before its
// context is made current. Extended-gamut profiles also need a reference profile in the database,
// checked before they are created or opened. Their creator is supplied from outside through a
// registration function and kept in this function's static, which exists from its first use and so
// can be filled during start-up.
OctavaneProfileCreator& octavaneProfileCreator()
{
    static OctavaneProfileCreator creator;
    return creator;
}

// The explorer's tool bar: the one action that needs no selection.
class ProfilesToolBar : public ContextToolBar
{
public:
    ProfilesToolBar(QWidget* parent, Actions* actions) : ContextToolBar(parent)
    {
        // The window may have no such action, and the bar then stays empty. The icon is set on the
        // shared action, so it shows wherever else that action appears.
        if (QAction* add = actions ? actions->action(ActionId::NewOctavaneProfile) : nullptr) {
            add->setIcon(QIcon(QStringLiteral(":/AddOctavaneProfileToolIcon.png")));
            addAction(add);
        }
    }
};

// The test handed to the ink set filter. An object that isn't a profile has no ink set and so
// never passes.
bool inkSetFilter(const boost::shared_ptr<ColorObjectModel>& object, int inkSet, bool standardise)
{
    const auto* profile = dynamic_cast<const ProfileModel*>(object.get());
    if (!profile)
        return false;
    return inkSetMatchesEntry(profile->inkSetNumber(), inkSet, standardise);
}

} // namespace

const char* const ProfilesExplorerController::kViewTypeKey = "Profiles/ViewType";
// Each list has a key of its own because their columns stand in a different order: the grouped one
// begins with the kind, the flat one with the name.
const char* const ProfilesExplorerController::kListColumnWidthsKey = "Profiles/ListView/ColumnWidths";
const char* const ProfilesExplorerController::kGroupedListColumnWidthsKey = "Profiles/GroupedListView/ColumnWidths";
const char* const ProfilesExplorerController::kReferenceProfileName = "GRACoL2006_Coated1_GCR_bas.icc";

// A later registration replaces the earlier one. Until there is one the function is empty, which
// newOctavaneProfile tests before calling it.
void registerOctavaneProfileCreator(const OctavaneProfileCreator& creator) { octavaneProfileCreator() = creator; }

// The viewer is created once and reused for each profile opened; openProfile only gives it another
// one.
ProfilesExplorerController::ProfilesExplorerController(Controller* parent)
    : ListsExplorerController(parent, kViewTypeKey), m_viewer(new ProfileViewerController(this))
{}

ProfilesExplorerController::~ProfilesExplorerController() = default;

void ProfilesExplorerController::initialize()
{
    ExplorerController::initialize();
    createLists();

    m_toolBar = new ProfilesToolBar(contextArea()->toolArea(), windowActions());
    contextArea()->toolArea()->addWidget(m_toolBar);
    setToolBar(m_toolBar);

    const boost::shared_ptr<ColorObjectSearchModel> search = searchModel();
    search->addFilterSection(
        boost::shared_ptr<FilterByItemSection>(new InkSetFilterActionGroup(windowActions(), &inkSetFilter)));
    // Lets a typed search find profiles by the name of their ink set, which the model holds only
    // as a number. Objects of another kind offer no text here.
    search->addMatchAgainstItem(createColorObjectMatchAgainstTextItem(
        [](const boost::shared_ptr<ColorObjectModel>& object) {
            std::vector<QString> texts;
            if (const auto* profile = dynamic_cast<const ProfileModel*>(object.get()))
                texts.push_back(QString::fromStdString(inkSetName(profile->inkSetNumber(), 1)));
            return texts;
        },
        nullptr));
    search->addMatchAgainstItem(createColorObjectMatchAgainstTextItem(nullptr));
}

// Builds one of the two lists. Both share the name, ink set and keywords columns; they differ in
// the first two columns, the grouper, the object name and the key for the column widths.
ColorObjectListView* ProfilesExplorerController::makeView(const boost::shared_ptr<ColorObjectListQtModel>& model,
                                                          bool grouped)
{
    auto name = makeExplorerNameColumn("PROFILE NAME");
    name->setEditable(true);
    name->setEditTriggers(4); // SelectedClicked only
    // Editing the name in place runs through this controller: the validator judges the typed
    // value, the setter applies it, and the closing of the editor is reported afterwards.
    name->setEditValidator([this](const QModelIndex& i, const QVariant& v) { return validateProfileName(i, v); });
    name->setDataSetter([this](const QModelIndex& i, const QVariant& v) { return applyProfileName(i, v); });
    name->editorClosed.connect([this](const QModelIndex& i) { onNameEditorClosed(i); });

    std::vector<ColumnDelegatePtr> columns;
    if (grouped) {
        // Both lists call this column "Kind", though different delegates draw it: here it carries
        // the groups and so must come first.
        columns.push_back(withIdentifier(createGroupColumnDelegate(), "Kind"));
        columns.back()->setTitle(translateToQString("PROFILE KIND"));
        columns.push_back(name);
    } else {
        columns.push_back(name);
        columns.push_back(withIdentifier(createKindColumnDelegate(), "Kind"));
    }
    columns.push_back(withIdentifier(createProfileInkSetColumnDelegate(), "InkSet"));
    columns.push_back(withIdentifier(createKeywordsColumnDelegate(), "Keywords"));
    // The grouper belongs to this list's model alone, so the flat list stays ungrouped.
    if (grouped)
        model->setItemGrouper(boost::shared_ptr<ItemGrouper>(new ProfileItemGrouper));
    ColorObjectListView* view = setUpExplorerListView(
        this, new ProfilesListView(contextArea()), model,
        grouped ? QStringLiteral("PROFILES EXPLORER GROUPED LIST VIEW") : QStringLiteral("PROFILES EXPLORER LIST VIEW"),
        columns, grouped ? kGroupedListColumnWidthsKey : kListColumnWidthsKey, widths(grouped));
    // The profiles are attached last, when the grouper, columns and view are ready for them.
    // Without a database the list is still built, but has no parent model.
    if (const ColorObjectDatabaseModelPtr& database = colorObjectDatabaseModel())
        model->setParentModel(database->profiles());
    return view;
}

// Connects the verbs that suit the present selection and leaves the others without a handler. With
// three profiles selected, two of them write-protected, Delete and Export are connected, but
// Rename, Open and Duplicate are not, as they need exactly one. With one write-protected profile,
// Open, Duplicate and Export remain.
void ProfilesExplorerController::connectActions(Actions* actions, ActionBroker* broker)
{
    ExplorerController::connectActions(actions, broker);
    using Handler = boost::function<void()>;
    QAbstractItemView* view = itemView();
    // An open menu takes the focus from the list. Counting it as focus keeps the verbs connected
    // while the context menu is up; otherwise its entries would have no handlers.
    const bool focused = (view && view->hasFocus()) || qobject_cast<QMenu*>(QApplication::focusWidget());
    if (focused) {
        const auto profiles = selectedProfiles();
        std::size_t writable = 0;
        for (const auto& profile : profiles)
            if (!profile->isWriteProtected())
                ++writable;
        if (profiles.size() == 1) {
            // Rename alone of the single-profile verbs changes the profile itself, so it also
            // needs a writable one.
            if (writable == 1)
                broker->connectTriggered(actions->action(ActionId::Rename), Handler([this] { renameSelected(); }));
            broker->connectTriggered(actions->action(ActionId::Open), Handler([this] { openSelected(); }));
        }
        // One writable profile is enough, so a mixed selection reaches deleteSelected with its
        // write-protected profiles still in it.
        if (!profiles.empty() && writable > 0)
            broker->connectTriggered(actions->action(ActionId::Delete), Handler([this] { deleteSelected(); }));
        if (profiles.size() == 1)
            broker->connectTriggered(actions->action(ActionId::Duplicate), Handler([this] { duplicateSelected(); }));
        if (!profiles.empty())
            broker->connectTriggered(actions->action(ActionId::Export), Handler([this] { exportSelected(); }));
    }
    // Stands outside the focus test because creating a profile needs neither a selection nor the
    // focus in the list.
    broker->connectTriggered(actions->action(ActionId::NewOctavaneProfile), Handler([this] { newOctavaneProfile(); }));
}

void ProfilesExplorerController::childControllers(std::vector<boost::shared_ptr<Controller>>& children)
{
    children.push_back(m_viewer);
}

std::string ProfilesExplorerController::title() const { return translateToQString("PROFILES").toStdString(); }

void ProfilesExplorerController::attachViews()
{
    ExplorerController::attachViews();
    ContextArea* area = contextArea();
    area->titleArea()->hide();
    clearContextContentsFactory();
    showSelectedObjectAndNavigatorAreas();
}

// Each list brings the explorer's tools back, whichever section hid the band
// before.
void ProfilesExplorerController::showListView()
{
    ListsExplorerController::showListView();
    contextArea()->toolArea()->show();
}

void ProfilesExplorerController::showGroupedListView()
{
    ListsExplorerController::showGroupedListView();
    contextArea()->toolArea()->show();
}

int ProfilesExplorerController::librarySection() const { return ProfilesSection; }

void ProfilesExplorerController::colorObjectDoubleClicked(boost::shared_ptr<ColorObjectModel> object)
{
    // The cast gives null for an object that isn't a profile, and openProfile ignores null.
    openProfile(boost::dynamic_pointer_cast<ProfileModel>(object));
}

void ProfilesExplorerController::fillContextMenu(PopupMenu* menu, Actions* actions, QItemSelectionModel* selection)
{
    // Opening is offered for exactly one profile, the same condition under which connectActions
    // connects it.
    if (selectedProfiles().size() == 1) {
        menu->addAction(actions->action(ActionId::OpenBold));
        menu->addSeparator();
    }
    // These verbs are listed whatever the selection; connectActions decides which of them have a
    // handler.
    for (const int id : {ActionId::Delete, ActionId::Rename, ActionId::Duplicate, ActionId::Export})
        if (QAction* action = actions->action(id))
            menu->addAction(action);
    menu->addSeparator();
    ExplorerController::fillContextMenu(menu, actions, selection);
}

boost::shared_ptr<ProfileModel> ProfilesExplorerController::profileAt(const QModelIndex& index) const
{
    return boost::dynamic_pointer_cast<ProfileModel>(colorObjectAt(index));
}

// The selected profiles of the list now shown, or an empty vector when there is no view or
// selection model. Rows that hold no profile are left out, so the result can be shorter than the
// selection; callers count profiles, not rows.
std::vector<boost::shared_ptr<ProfileModel>> ProfilesExplorerController::selectedProfiles() const
{
    std::vector<boost::shared_ptr<ProfileModel>> profiles;
    QAbstractItemView* view = itemView();
    if (!view || !view->selectionModel())
        return profiles;
    // Asking for column 0 gives one index per selected row; the plain list of indexes would name a
    // profile once for each column.
    for (const QModelIndex& row : view->selectionModel()->selectedRows(0))
        if (auto profile = profileAt(row))
            profiles.push_back(profile);
    return profiles;
}

// Stops at the first row whose profile has exactly this name. Rows without a profile are passed
// over.
bool ProfilesExplorerController::selectProfileByName(const std::string& name)
{
    return selectFirstRow([&](const QModelIndex& index) {
        const auto profile = profileAt(index);
        return profile && profile->profileName() == name;
    });
}

void ProfilesExplorerController::openSelected()
{
    const auto profiles = selectedProfiles();
    // Counts again at the moment of the call, since the selection may differ from the one the
    // action was connected for.
    if (profiles.size() == 1)
        openProfile(profiles.front());
}

void ProfilesExplorerController::openProfile(const boost::shared_ptr<ProfileModel>& profile)
{
    if (!profile)
        return;
    // The reference profile matters to extended-gamut profiles only, so for others the check, and
    // its message box, is never reached.
    if (profile->isOctavaneProfile() && octavaneReferenceProfileMissing(itemView()))
        return;
    // When the viewer doesn't take the profile, the explorer stays the current context.
    if (m_viewer->setProfile(profile))
        windowController()->activateContext(m_viewer.get());
}

// Opens the profile in the viewer and goes straight on to its sections. A null profile or one of
// another kind is ignored without a message.
void ProfilesExplorerController::openOctavaneProfileSections(const boost::shared_ptr<ProfileModel>& profile)
{
    if (!profile || !profile->isOctavaneProfile() || octavaneReferenceProfileMissing(itemView()))
        return;
    // The order counts: the viewer must hold the profile and be the current context before it can
    // lead on to the sections. The result of showSections isn't used, so when the sections can't
    // be shown the user is left in the viewer.
    if (m_viewer->setProfile(profile) && windowController()->activateContext(m_viewer.get()))
        m_viewer->showSections();
}

void ProfilesExplorerController::newOctavaneProfile()
{
    QWidget* parent = itemView();
    // Checked before the creator runs, so the user isn't taken through creating a profile that
    // couldn't be opened afterwards.
    if (octavaneReferenceProfileMissing(parent))
        return;
    boost::shared_ptr<ProfileModel> profile;
    try {
        // Thrown inside the try block so that an absent module ends like a failed creation: one
        // log entry and one warning. Calling the empty function would throw too, but with a less
        // telling text.
        if (!octavaneProfileCreator())
            throw std::runtime_error("no extended-gamut module is available");
        profile = octavaneProfileCreator()(parent);
    } catch (const std::exception& e) {
        logErrorStream() << e.what() << std::endl;
        QMessageBox::warning(parent, translateToQString("MESSAGE"),
                             translateToQString("COULD NOT CREATE OCTAVANE PROFILE"), QMessageBox::Ok);
        return;
    }
    // A null result without an exception means no profile was made, and it ends here without a
    // message.
    if (!profile)
        return;
    // Selected before the context changes, so the new profile is the selected row in the list
    // behind the viewer.
    selectProfileByName(profile->profileName());
    openOctavaneProfileSections(profile);
}

// Answers the question and also tells the user: each call that returns true has shown a modal
// warning first. Callers therefore just return and add no message of their own.
bool octavaneReferenceProfileMissing(QWidget* parent)
{
    const ColorObjectDatabaseModelPtr& database = colorObjectDatabaseModel();
    // Without a database, or without its profiles, the reference stays null and counts as missing.
    const ProfileModelPtr reference =
        database && database->profiles()
            ? database->profiles()->findProfile(ProfilesExplorerController::kReferenceProfileName)
            : ProfileModelPtr();
    // The name alone isn't enough: a profile found under it that isn't an ICC profile counts as
    // missing too.
    if (reference && reference->isICCProfile())
        return false;
    QMessageBox::warning(parent, translateToQString("MESSAGE"),
                         translateToQString("TO CREATE OR VIEW AN OCTAVANE PROFILE THE FOLLOWING REFERENCE PROFILE "
                                            "MUST BE PRESENT IN THE DATABASE: %1.\n PLEASE UPGRADE TO THE LATEST "
                                            "VERSION OF THE MERIDEX TO CONTINUE.")
                             .arg(QString::fromUtf8(ProfilesExplorerController::kReferenceProfileName)),
                         QMessageBox::Ok);
    return true;
}
