// Digital presses explorer: the grouped list of configurations and the
// press cards, the press verbs and their connections, the search filters,
// the arrange actions of the cards and the remembered view settings.
#include "DigitalPresses/DigitalPressesExplorerController.h"

#include "AppServices/NameConstants.h"

#include "DigitalPresses/ConfigurationActions.h"
#include "DigitalPresses/ConfigurationGrouper.h"
#include "DigitalPresses/DigitalPressChooseProfileDialog.h"
#include "DigitalPresses/DigitalPressColumns.h"
#include "DigitalPresses/DigitalPressExplorerController.h"
#include "DigitalPresses/DigitalPressIconWidgets.h"
#include "DigitalPresses/DigitalPressViews.h"
#include "DigitalPresses/PressVerbs.h"
#include "DigitalPresses/RSCOpenWizard.h"
#include "DigitalPresses/UnfinishedPressTasks.h"

#include "Controller/ActionBroker.h"
#include "Controller/ActionIds.h"
#include "Controller/Actions.h"
#include "Controller/ContextArea.h"
#include "Controller/ExplorerListViews.h"
#include "Controller/LibraryController.h"
#include "Controller/NavigatorArea.h"
#include "Controller/WindowController.h"
#include "Models/ColorObjectDatabaseModel.h"
#include "Models/ColorObjectGroupModel.h"
#include "Models/DigitalPressCalibrationModel.h"
#include "Models/DigitalPressModel.h"
#include "Models/LibrarySelectionModels.h"
#include "Models/ProfileModel.h"
#include "View/ColorObjectIconListView.h"
#include "View/ColorObjectItem.h"
#include "View/ColorObjectListColumns.h"
#include "View/ColorObjectListView.h"
#include "View/ColumnWidthRememberer.h"
#include "View/LibrarySectionLists.h"
#include "View/MainWindow.h"
#include "View/TranslatedTexts.h"
#include "View/ViewHelpers.h"
#include "View/WidgetFactories.h"
#include "Widgets/PopupMenu.h"
#include "Widgets/SearchModel.h"
#include "Widgets/RangeValueModel.h"

#include <QAbstractItemView>
#include <QAction>
#include <QActionGroup>
#include <QDialog>
#include <QIcon>
#include <QItemSelectionModel>
#include <QSettings>

#include <boost/function.hpp>
#include <boost/make_shared.hpp>

// Shows the presses of the library either as a list of configurations under their press or as
// zoomable press cards. initialize builds both views with models that have no parent yet; the two
// show methods attach the database's presses when first needed and switch the context widget, the
// title area and the selected-object view. The target of a verb depends on the current view: a
// list row stands for its own configuration, a card for the current configuration of its press.
// createActions has to run before connectActions and fillContextMenu, which use the arrange
// actions it makes. Opening a card hands its press to the child explorer and activates that one.
const char* const DigitalPressesExplorerController::kViewTypeKey = "DigitalPresses/ViewType";
const char* const DigitalPressesExplorerController::kGroupedListColumnWidthsKey =
    "DigitalPresses/GroupedListView/ColumnWidths";

namespace {

using Handler = boost::function<void()>;

// The cards' order: by the name or the kind text, case ignored.
bool lessByText(const QModelIndex& left, const QModelIndex& right, bool byKind)
{
    const auto l = colorObjectFromIndex(left);
    const auto r = colorObjectFromIndex(right);
    // Rows without an object sort before those with one, and two such rows count as equal, which
    // keeps the order consistent for sorting.
    if (!l || !r)
        return !l && r;
    // Equal texts give false in both directions, so "Press A" and "press a" tie and neither is
    // placed before the other.
    const QString a = QString::fromUtf8((byKind ? l->typeName() : l->name()).c_str());
    const QString b = QString::fromUtf8((byKind ? r->typeName() : r->name()).c_str());
    return a.compare(b, Qt::CaseInsensitive) < 0;
}

// The views take a comparison of two indexes, so these two wrappers fix the third argument.
bool lessByName(const QModelIndex& left, const QModelIndex& right) { return lessByText(left, right, false); }
bool lessByKind(const QModelIndex& left, const QModelIndex& right) { return lessByText(left, right, true); }

} // namespace

// The configuration actions get a callback instead of a configuration, so they can ask for the
// selection as it is at the moment of use.
DigitalPressesExplorerController::DigitalPressesExplorerController(Controller* parent)
    : ExplorerController(parent, kViewTypeKey), m_zoomModel(boost::make_shared<RangeValueModel>(1.0, 1.5, 1.0)),
      m_child(boost::make_shared<DigitalPressExplorerController>(this)),
      m_configurationActions(std::make_unique<ConfigurationActions>(*this, [this] { return selectedConfiguration(); }))
{}

// Both handlers capture this controller, while their senders are held by shared pointers and the
// card delegate is also handed to the view. Disconnecting first keeps a late signal from reaching
// a destroyed controller.
DigitalPressesExplorerController::~DigitalPressesExplorerController()
{
    m_cardConnection.disconnect();
    m_buttonConnection.disconnect();
}

void DigitalPressesExplorerController::createActions(Actions* actions)
{
    ExplorerController::createActions(actions);
    // clang-format off
    static const struct { int id; const char* text; const char* icon; const char* tip; } verbs[] = {
        {ActionId::SetProfile,                 "SET PROFILE...",               ":/SetProfileToolIcon.png",        "SET PROFILE TIP"},
        {ActionId::ClearUnfinishedRefinement,  "CLEAR UNFINISHED REFINEMENT",  ":/RefineSpotColorsToolIcon.png",  "CLEAR UNFINISHED REFINEMENT TIP"},
        {ActionId::RefineSpotColors,           "REFINE SPOT COLORS...",        ":/RefineSpotColorsToolIcon.png",  "REFINE SPOT COLORS TIP"},
        {ActionId::RemoveProfile,              "REMOVE PROFILE",               nullptr,                           nullptr},
        {ActionId::MakeCurrentConfiguration,   "MAKE CURRENT CONFIGURATION",   ":/SmallFlagIcon.png",             nullptr},
        {ActionId::ChangeCurrentConfiguration, "CHANGE CURRENT CONFIGURATION", ":/SmallFlagIcon.png",             nullptr},
        {ActionId::EditPrintSettings,          "EDIT PRINT SETTINGS...",       nullptr,                           nullptr},
        {ActionId::OpenColorStrategy,          "OPEN COLOR STRATEGY...",       nullptr,                           nullptr},
        {ActionId::ClearUnfinishedProfile,     "CLEAR UNFINISHED PROFILE",     ":/ToolIconCalibrate.png",         "CLEAR UNFINISHED PROFILE TIP"},
        {ActionId::SetInkLimits,               "SET INK LIMITS...",            ":/SetInkLimitationToolIcon.png",  nullptr},
        {ActionId::RemoveInkLimitation,        "REMOVE INK LIMITATION",        nullptr,                           nullptr},
    };
    // clang-format on
    for (const auto& verb : verbs) {
        // The action belongs to the window's actions, not to this controller, and lives as long as
        // they do unless it is deleted below.
        auto* action = new QAction(translateToQString(verb.text), actions);
        // A null icon or tip in the table means the verb has none, as for REMOVE PROFILE.
        if (verb.icon)
            action->setIcon(QIcon(QString::fromLatin1(verb.icon)));
        if (verb.tip) {
            action->setToolTip(translateToQString(verb.tip));
            action->setStatusTip(translateToQString(verb.tip));
        }
        // When the id is refused, nothing else refers to the new action, so it is deleted at once
        // instead of lingering as a child of the actions.
        if (!actions->registerAction(verb.id, action))
            delete action;
    }
    // The arrange actions are kept as members and not registered under an id, so connectActions
    // and fillContextMenu use the pointers directly. The group is exclusive by default: checking
    // one unchecks the other.
    m_arrangeGroup = new QActionGroup(actions);
    m_byName = new QAction(translateToQString("NAME"), actions);
    m_byName->setStatusTip(translateToQString("ARRANGE VIEW BY NAME"));
    m_byKind = new QAction(translateToQString("KIND"), actions);
    m_byKind->setStatusTip(translateToQString("ARRANGE VIEW BY KIND"));
    for (QAction* action : {m_byName, m_byKind}) {
        action->setCheckable(true);
        m_arrangeGroup->addAction(action);
    }
    // This matches the name order that initialize gives the cards; change the two together.
    m_byName->setChecked(true);
}

void DigitalPressesExplorerController::initialize()
{
    ExplorerController::initialize();
    ContextArea* area = contextArea();
    WindowController* window = windowController();
    // The window can be missing, so everything below that depends on it is guarded.
    const QObject* owner = window ? window->mainWindow() : nullptr;

    m_listModel.reset(new ColorObjectListQtModel(1));
    // The substrate column is kept in a variable because it is used twice: as one of the list's
    // columns and by the button manager further down.
    auto substrate = withIdentifier(createDigitalPressSubstrateColumnDelegate(), "Substrate");
    std::vector<ColumnDelegatePtr> columns = {withIdentifier(createGroupColumnDelegate(), "Name")};
    columns.front()->setTitle(translateToQString("PRESS NAME"));
    const std::vector<ColumnDelegatePtr> configuration = configurationListColumns(substrate);
    columns.insert(columns.end(), configuration.begin(), configuration.end());
    // This retitles whatever column configurationListColumns puts last. Were that list empty, the
    // group column would be the last one and lose its PRESS NAME title.
    columns.back()->setTitle(translateToQString("CONFIGURATION KEYWORDS"));
    m_listView = makeExplorerListView(this, m_listModel, QStringLiteral("DIGITAL PRESSES EXPLORER GROUPED LIST VIEW"),
                                      columns, kGroupedListColumnWidthsKey, m_listWidths);
    // Columns count from 0, so 2 is the third column: the group column is 0 and the configuration
    // columns start at 1.
    m_listView->setSortIndicator(2, Qt::AscendingOrder);
    // selectedConfiguration and selectedPress give a result for exactly one selected row, which
    // this mode suits.
    m_listView->setSelectionMode(QAbstractItemView::SingleSelection);
    m_listModel->setItemGrouper(boost::make_shared<DigitalPressCalibrationGrouper>());
    m_buttons = boost::make_shared<DigitalPressSubstrateItemButtonManager>(m_listView, substrate, 0);
    // The handler is not told which row was pressed. The connection is kept so that the destructor
    // can cut it.
    m_buttonConnection = m_buttons->buttonPressed.connect(
        [this](const QModelIndex&) { m_configurationActions->onConfigurationButtonClicked(); });
    area->addWidget(m_listView);

    m_iconModel = boost::make_shared<ColorObjectIconListQtModel>();
    m_iconView = new ColorObjectIconListWidgetView(area);
    m_iconView->setObjectName(qualifiedObjectName(owner, QStringLiteral("DIGITAL PRESSES EXPLORER ICON LIST VIEW")));
    m_iconDelegate = boost::make_shared<DigitalPressIconIndexWidgetDelegate>(m_iconView);
    m_iconView->setIconDelegate(m_iconDelegate);
    // Here the index is passed on, because a button on a card acts on the press of that card.
    m_cardConnection = m_iconDelegate->actionTriggered.connect(
        [this](const QModelIndex& index, int code) { onPressCardEvent(index, code); });
    // The title bar's slider works on the explorer's zoom model too, which is how moving it scales
    // the cards.
    m_iconView->setZoomModel(m_zoomModel);
    m_iconView->setFilter(searchModelAsItemModel());
    m_iconView->setSourceModel(m_iconModel);
    m_iconView->setLessThan(&lessByName);
    area->addWidget(m_iconView);

    // The details view is made only when the window provides an area to hold it; the show methods
    // repeat this test before they touch the area.
    if (window && window->selectedObjectAreaProvider)
        m_selectedView = new DigitalPressCalibrationSelectedItemView(window->selectedObjectArea());
    m_titleBar = new DigitalPressesTitleBar(area->titleArea(), this);
    area->titleArea()->addWidget(m_titleBar);
    setTitleBar(m_titleBar);
    // The tool bar reads the window's actions while it is constructed, so the verbs have to be
    // registered by then.
    m_toolBar = new DigitalPressesToolBar(area->toolArea(), this);
    area->toolArea()->addWidget(m_toolBar);
    setToolBar(m_toolBar);
    addPressSearchFilters(searchModel().get(), window ? static_cast<QObject*>(window->actions()) : nullptr, true,
                          false);
}

void DigitalPressesExplorerController::childControllers(std::vector<boost::shared_ptr<Controller>>& children)
{
    ExplorerController::childControllers(children);
    // The child is the explorer of a single press that openColorObject fills and activates.
    children.push_back(m_child);
}

std::string DigitalPressesExplorerController::title() const
{
    return translateToQString("DIGITAL PRESSES").toStdString();
}

QPixmap DigitalPressesExplorerController::smallIcon() const
{
    return QPixmap(QStringLiteral(":/SmallDigitalPressesIcon.png"));
}

void DigitalPressesExplorerController::attachViews()
{
    ExplorerController::attachViews();
    clearContextContentsFactory();
    showSelectedObjectAndNavigatorAreas();
}

void DigitalPressesExplorerController::saveSettings()
{
    ExplorerController::saveSettings();
    QSettings().setValue(kDigitalPressesZoomKey, m_zoomModel->value());
    // The column widths exist only once initialize has made the list view, so saving or restoring
    // before that skips them.
    if (m_listWidths)
        m_listWidths->save();
}

void DigitalPressesExplorerController::restoreSettings()
{
    ExplorerController::restoreSettings();
    // With nothing stored the zoom is 1.0, the same value the constructor passes.
    m_zoomModel->setValue(QSettings().value(kDigitalPressesZoomKey, 1.0).toDouble());
    if (m_listWidths)
        m_listWidths->restore();
}

int DigitalPressesExplorerController::librarySection() const { return DigitalPressesSection; }

// The settings may name a view type, but only these two have a view here; selectedConfiguration
// also has a case for the plain list.
bool DigitalPressesExplorerController::isViewTypeSupported(ViewType type) const
{
    return type == ViewType::GroupedList || type == ViewType::Icon;
}

// The presses are asked for their configurations the first time a view
// shows them, not when the window opens.
void DigitalPressesExplorerController::showGroupedListView()
{
    if (!m_listView)
        return;
    // The parent is set once. If there is no database yet, the model stays without one and the
    // next showing tries again.
    if (!m_listModel->parentModel())
        if (const ColorObjectDatabaseModelPtr& database = colorObjectDatabaseModel())
            m_listModel->setParentModel(
                boost::make_shared<ColorObjectNextGenerationGroupModel>(database->digitalPresses(), std::string()));
    showExplorerListView(this, m_listView);
    // The icon-size slider is of no use to the list.
    if (m_titleBar)
        m_titleBar->hide();
    // The bar and the area around it are both hidden; showIconView has to show both again.
    contextArea()->titleArea()->hide();
    contextArea()->toolArea()->show();
    // The controller and the window's area are told separately which view shows the selection, and
    // showIconView resets both.
    setSelectedObjectView(m_selectedView);
    WindowController* window = windowController();
    if (window && window->selectedObjectAreaProvider)
        window->selectedObjectArea()->setCurrentView(m_selectedView);
}

void DigitalPressesExplorerController::showIconView()
{
    if (!m_iconView)
        return;
    // As in the list, the presses are attached on the first showing only, but directly, without
    // the group model that wraps them there.
    if (!m_iconModel->parentModel())
        if (const ColorObjectDatabaseModelPtr& database = colorObjectDatabaseModel())
            m_iconModel->setParentModel(database->digitalPresses(), nullptr);
    setContextWidget(m_iconView);
    contextArea()->setCurrentWidget(m_iconView);
    // selectedRows reads the item view, so leaving this out would make the verbs follow the
    // selection of the view shown before.
    setItemView(m_iconView);
    if (m_titleBar)
        m_titleBar->show();
    contextArea()->titleArea()->show();
    contextArea()->toolArea()->show();
    // Cards have no details view, so the one left by the grouped list is taken away.
    setSelectedObjectView(nullptr);
    WindowController* window = windowController();
    if (window && window->selectedObjectAreaProvider)
        window->selectedObjectArea()->setCurrentView(nullptr);
}

bool DigitalPressesExplorerController::iconViewIsCurrent() const
{
    // The answer comes from the widget on display and not from viewType(), and is false before
    // initialize has made the view.
    return m_iconView && contextArea()->currentWidget() == m_iconView;
}

bool DigitalPressesExplorerController::groupedListIsCurrent() const
{
    return m_listView && contextArea()->currentWidget() == m_listView;
}

QModelIndexList DigitalPressesExplorerController::selectedRows() const
{
    QAbstractItemView* view = itemView();
    // Asking for column 0 gives one index per selected row, however many columns the row has;
    // without a view or selection model the list is empty.
    return view && view->selectionModel() ? view->selectionModel()->selectedRows(0) : QModelIndexList();
}

boost::shared_ptr<DigitalPressCalibrationModel> DigitalPressesExplorerController::selectedConfiguration() const
{
    const QModelIndexList rows = selectedRows();
    if (rows.size() != 1)
        return {};
    const auto object = colorObjectAt(rows.front());
    if (!object)
        return {};
    // The same verb reaches a configuration by two ways. In the grouped list a selected press
    // heading is no configuration and gives null; in the card view a selected press gives its
    // current configuration, which can itself be null.
    switch (viewType()) {
    case ViewType::GroupedList:
        return object->isDigitalPressCalibration() ? boost::dynamic_pointer_cast<DigitalPressCalibrationModel>(object)
                                                   : nullptr;
    case ViewType::List:
    case ViewType::Icon:
        if (object->isDigitalPress())
            if (const auto press = boost::dynamic_pointer_cast<DigitalPressModel>(object))
                return press->currentCalibration();
        return {};
    default: return {};
    }
}

// Unlike selectedConfiguration, this makes no difference between list and cards: what counts is
// that the one selected row holds a press.
boost::shared_ptr<DigitalPressModel> DigitalPressesExplorerController::selectedPress() const
{
    const QModelIndexList rows = selectedRows();
    if (rows.size() != 1 || viewType() == ViewType::Page)
        return {};
    const auto object = colorObjectAt(rows.front());
    return object && object->isDigitalPress() ? boost::dynamic_pointer_cast<DigitalPressModel>(object) : nullptr;
}

void DigitalPressesExplorerController::connectActions(Actions* actions, ActionBroker* broker)
{
    ExplorerController::connectActions(actions, broker);
    if (!actions || !broker)
        return;
    // An id without an action is skipped and gives null, so the calls below need no check of their
    // own.
    const auto connect = [actions, broker](int id, Handler handler) -> ActionLock* {
        QAction* action = actions->action(id);
        return action ? broker->connectTriggered(action, handler) : nullptr;
    };
    // The arrange actions work on the cards alone, so they are connected only while the cards are
    // on display.
    if (iconViewIsCurrent()) {
        broker->connectTriggered(m_byName, Handler([this] { arrangeIconsByName(); }));
        broker->connectTriggered(m_byKind, Handler([this] { arrangeIconsByKind(); }));
    }
    const int selected = selectedRows().size();
    // The grouped list is left out because openColorObject opens nothing from it.
    if (!groupedListIsCurrent() && selected == 1)
        connect(ActionId::Open, [this] { openSelectedPress(); });
    // The selected configuration may be null here, for example with no row or several rows
    // selected.
    m_configurationActions->connect(actions, broker, selectedConfiguration(), true);
    if (selectedPress())
        connect(ActionId::ChangeCurrentConfiguration, [this] { changeCurrentConfigurationOfSelection(); });
    // This is connected whatever is selected; editPrintSettingsOfSelection does nothing when there
    // is no configuration.
    connect(ActionId::EditPrintSettings, [this] { editPrintSettingsOfSelection(); });
}

void DigitalPressesExplorerController::fillContextMenu(PopupMenu* menu, Actions* actions,
                                                       QItemSelectionModel* selection)
{
    const auto add = [menu, actions](int id) {
        if (QAction* action = actions ? actions->action(id) : nullptr)
            menu->addAction(action);
    };
    // A selection brings up the verbs; ARRANGE BY is offered only when nothing is selected in the
    // card view.
    if (selection && selection->hasSelection()) {
        if (selection->selectedRows(0).size() == 1 && !groupedListIsCurrent()) {
            add(ActionId::OpenBold);
            menu->addSeparator();
        }
        // A list row is itself a configuration that can be made current, while a card stands for a
        // press, for which one has to be chosen.
        m_configurationActions->addMenuEntries(menu, actions,
                                               groupedListIsCurrent() ? ActionId::MakeCurrentConfiguration
                                                                      : ActionId::ChangeCurrentConfiguration);
    } else if (iconViewIsCurrent()) {
        QMenu* arrange = menu->addMenu(translateToQString("ARRANGE BY"));
        arrange->addAction(m_byName);
        arrange->addAction(m_byKind);
    }
    menu->addSeparator();
    // The entries common to explorers come last, below the separator.
    ExplorerController::fillContextMenu(menu, actions, selection);
}

void DigitalPressesExplorerController::colorObjectDoubleClicked(boost::shared_ptr<ColorObjectModel> object)
{
    openColorObject(object);
}

void DigitalPressesExplorerController::openColorObject(const boost::shared_ptr<ColorObjectModel>& object)
{
    // Rows of the grouped list do not open, so a double click there ends here.
    if (viewType() == ViewType::GroupedList)
        return;
    const auto press = object && object->isDigitalPress() ? boost::dynamic_pointer_cast<DigitalPressModel>(object)
                                                          : DigitalPressModelPtr();
    WindowController* window = windowController();
    if (!press || !window)
        return;
    // The child gets its press before it is activated, so that it does not come up with the press
    // opened before.
    m_child->setPress(press);
    window->activateContext(m_child.get());
}

void DigitalPressesExplorerController::openSelectedPress()
{
    if (const DigitalPressModelPtr press = selectedPress())
        openColorObject(press);
}

void DigitalPressesExplorerController::changeCurrentConfigurationOfSelection()
{
    if (const DigitalPressModelPtr press = selectedPress())
        chooseCurrentConfiguration(press);
}

void DigitalPressesExplorerController::chooseCurrentConfiguration(const DigitalPressModelPtr& press)
{
    // For a card, selectedConfiguration follows the current configuration, so the window's actions
    // are brought up to date after a change; any other result leaves them alone.
    if (chooseCurrentConfigurationOfPress(itemView(), press) == CurrentConfigurationSet)
        updateWindowActions();
}

void DigitalPressesExplorerController::editPrintSettingsOfSelection()
{
    const auto configuration = selectedConfiguration();
    if (!configuration)
        return;
    WindowController* window = windowController();
    // The main window is the parent of choice, with the item view in its place when there is no
    // window.
    editPrintSettingsOfConfiguration(window ? static_cast<QWidget*>(window->mainWindow()) : itemView(), configuration);
}

void DigitalPressesExplorerController::arrangeIconsByName()
{
    // The view keeps the chosen order, so cards arranged by kind stay so until the other action is
    // triggered.
    if (iconViewIsCurrent())
        m_iconView->setLessThan(&lessByName);
}

void DigitalPressesExplorerController::arrangeIconsByKind()
{
    if (iconViewIsCurrent())
        m_iconView->setLessThan(&lessByKind);
}

void DigitalPressesExplorerController::onPressCardEvent(const QModelIndex& index, int code)
{
    const auto object = colorObjectFromIndex(index);
    const auto press = object && object->isDigitalPress() ? boost::dynamic_pointer_cast<DigitalPressModel>(object)
                                                          : DigitalPressModelPtr();
    if (!press)
        return;
    // The press comes from the card that sent the event, not from the selection, so a button works
    // on a card that is not selected.
    const DigitalPressCalibrationModelPtr current = press->currentCalibration();
    switch (code) {
    case PressCardSetProfile: m_configurationActions->setProfile(current); break;
    case PressCardSelectCurrentConfiguration: chooseCurrentConfiguration(press); break;
    // Ink limits are stored for a configuration, so a press without a current one is passed over
    // here.
    case PressCardSetInkLimits:
        if (current)
            assignInkLimitationToConfiguration(itemView(), current);
        break;
    default: break;
    }
}
