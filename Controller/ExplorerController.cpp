// Explorer base: view types and their settings, the item view's signals,
// the selected object, the context menu and the keyword actions.
#include "Controller/ExplorerController.h"

#include "AppServices/LogStreams.h"
#include "AppServices/SignalForwarding.h"
#include "Controller/ActionBroker.h"
#include "Controller/ActionIds.h"
#include "Controller/Actions.h"
#include "Controller/ContextArea.h"
#include "Controller/LibraryController.h"
#include "Controller/NavigatorArea.h"
#include "Controller/WindowController.h"
#include "Keywords/TransactionGuard.h"
#include "Models/ColorObjectModel.h"
#include "Models/KeywordsDatabase.h"
#include "Models/LibrarySelectionModels.h"
#include "Models/PlaceholderModels.h"
#include "View/ColorObjectItem.h"
#include "View/ColorObjectSearchModel.h"
#include "View/GetKeywordNamesDialog.h"
#include "View/MainWindow.h"
#include "View/TranslatedTexts.h"
#include "Widgets/KeyboardContextMenu.h"
#include "Widgets/PopupMenu.h"
#include "Widgets/ScopedConnection.h"
#include "Widgets/SearchWidget.h"

#include <QAbstractItemView>
#include <QCursor>
#include <QItemSelectionModel>
#include <QMessageBox>
#include <QSettings>

#include <boost/function.hpp>

#include <algorithm>
#include <ostream>
#include <vector>

const char* const ExplorerController::kNoViewTypeMessage = "Could not find acceptable ViewType for ExplorerController";

namespace {

QString settingsKeyOf(const std::string& key) { return QString::fromStdString(key); }

QModelIndexList selectedRows(QItemSelectionModel* selection)
{
    return selection ? selection->selectedRows(0) : QModelIndexList();
}

// The item's object straight from the row, not through an explorer's hook.
boost::shared_ptr<ColorObjectModel> rowObject(const QModelIndex& index)
{
    const ColorObjectItemPtr item = index.data(ColorObjectItemRole).value<ColorObjectItemPtr>();
    return item ? item->colorObject() : boost::shared_ptr<ColorObjectModel>();
}

// A database that is not open cannot take keywords: the actions answer
// without touching any object instead of ending the program.
Keywords::ObjectDatabase* openKeywordsDatabase()
{
    return KeywordsDatabase::isInitialized() ? KeywordsDatabase::instance().database() : nullptr;
}

// Runs the keyword-names dialog; the names the user entered, empty when the
// dialog was cancelled, nothing was entered or the database is closed.
std::set<std::string> askKeywordNames(const char* titleKey, const char* promptKey, const std::set<std::string>& preset)
{
    GetKeywordNamesDialog dialog(translateToQString(titleKey), translateToQString(promptKey), preset);
    if (dialog.exec() != QDialog::Accepted || !openKeywordsDatabase())
        return {};
    return dialog.keywordNames();
}

} // namespace

ExplorerController::ExplorerController(Controller* parent, std::string settingsKey)
    : ContextController(parent), m_searchModel(new ColorObjectSearchModel), m_settingsKey(std::move(settingsKey)),
      m_viewType(ViewType::List), m_contextMenu(new PopupMenu(nullptr))
{}

ExplorerController::~ExplorerController()
{
    dropItemViewConnections();
    m_selectedObjectConnection.reset();
    delete m_contextMenu;
}

boost::shared_ptr<SearchModel> ExplorerController::searchModelAsItemModel() const { return m_searchModel; }

LibraryController* ExplorerController::library() const
{
    WindowController* window = windowController();
    return window ? window->libraryController() : nullptr;
}

void ExplorerController::dropItemViewConnections()
{
    QObject::disconnect(m_selectionConnection);
    QObject::disconnect(m_doubleClickConnection);
    QObject::disconnect(m_contextMenuConnection);
    QObject::disconnect(m_viewDestroyedConnection);
    delete m_keyboardMenu;
}

void ExplorerController::setItemView(QAbstractItemView* view)
{
    dropItemViewConnections();
    m_itemView = view;
    if (!view) {
        if (LibraryController* lib = library())
            lib->selectedColorObjectModel()->setSelected({});
        return;
    }
    view->setContextMenuPolicy(Qt::CustomContextMenu);
    if (QItemSelectionModel* selection = view->selectionModel())
        m_selectionConnection =
            sigfwd::connect(selection, &QItemSelectionModel::selectionChanged, this, [this] { onSelectionChanged(); });
    m_doubleClickConnection = sigfwd::connect(view, &QAbstractItemView::doubleClicked, this,
                                              [this](const QModelIndex& index) { onDoubleClicked(index); });
    m_contextMenuConnection = sigfwd::connect(view, &QWidget::customContextMenuRequested, this,
                                              [this](const QPoint& position) { onContextMenuRequested(position); });
    const QPointer<ExplorerController> self(this);
    m_keyboardMenu = openContextMenuByKeyboard(view, [self](const QPoint& global) {
        if (self)
            self->showContextMenuAt(global);
    });
    // The derived explorer's widgets own the view: never keep a dead one.
    m_viewDestroyedConnection = sigfwd::connect(view, &QObject::destroyed, this, [this] {
        dropItemViewConnections();
        m_itemView = nullptr;
    });
}

void ExplorerController::setViewType(ViewType type)
{
    if (isViewTypeSupported(type)) {
        m_viewType = type;
        return;
    }
    for (const int t : explorerViewTypes()) {
        if (isViewTypeSupported(static_cast<ViewType>(t))) {
            m_viewType = static_cast<ViewType>(t);
            return;
        }
    }
    logErrorStream() << kNoViewTypeMessage << '\n';
    m_viewType = type;
}

void ExplorerController::showView(ViewType type)
{
    setItemView(nullptr);
    switch (type) {
    case ViewType::List: showListView(); break;
    case ViewType::GroupedList: showGroupedListView(); break;
    case ViewType::Icon: showIconView(); break;
    case ViewType::Page: showPageView(); break;
    }
}

void ExplorerController::refreshAndFocus()
{
    m_searchModel->clearItemFilter();
    if (LibraryController* lib = library())
        lib->searchTermModel()->changed();
    if (m_itemView)
        m_itemView->setFocus(Qt::OtherFocusReason);
}

bool ExplorerController::isViewTypeSupported(ViewType type) const { return type != ViewType::Page; }

void ExplorerController::showListView() {}

void ExplorerController::showGroupedListView() {}

void ExplorerController::showIconView() {}

void ExplorerController::showPageView() {}

void ExplorerController::colorObjectDoubleClicked(boost::shared_ptr<ColorObjectModel>) {}

void ExplorerController::selectedColorObjectChanged(const ColorObjectModel&) {}

boost::shared_ptr<ColorObjectModel> ExplorerController::colorObjectAt(const QModelIndex& index) const
{
    return rowObject(index);
}

void ExplorerController::fillContextMenu(PopupMenu* menu, Actions* actions, QItemSelectionModel* selection)
{
    if (!selection || !selection->hasSelection())
        return;
    for (const QModelIndex& index : selectedRows(selection)) {
        const boost::shared_ptr<ColorObjectModel> object = rowObject(index);
        if (object && object->isCataloguedInDatabase()) {
            if (QAction* add = actions->action(ActionId::AddKeywords))
                menu->addAction(add);
            if (QAction* remove = actions->action(ActionId::RemoveKeywords))
                menu->addAction(remove);
            return;
        }
    }
}

void ExplorerController::connectActions(Actions* actions, ActionBroker* broker)
{
    ContextController::connectActions(actions, broker);
    if (!m_itemView || !m_itemView->hasFocus() || !m_itemView->selectionModel()
        || !m_itemView->selectionModel()->hasSelection())
        return;
    using Handler = boost::function<void()>;
    broker->connectTriggered(actions->action(ActionId::AddKeywords), Handler([this] { addKeywords(); }));
    broker->connectTriggered(actions->action(ActionId::RemoveKeywords), Handler([this] { removeKeywords(); }));
    broker->connectTriggered(actions->action(ActionId::FlagAsUsed), Handler([this] { flagAsUsed(); }));
}

void ExplorerController::showWidgets()
{
    ContextController::showWidgets();
    WindowController* window = windowController();
    // An explorer uses the title band only with a title bar of its own (one
    // that shows it without one shows it with its view), and the navigator
    // and selected-object areas always: whatever the context before showed
    // or hid, an explorer that overrides nothing starts from its own areas.
    if (!titleBar())
        contextArea()->titleArea()->hide();
    showSelectedObjectAndNavigatorAreas();
    if (MainWindow* main = window ? window->mainWindow() : nullptr) {
        main->setSearchWidgetVisible(true);
        main->setViewWidgetVisible(true);
    }
    if (LibraryController* lib = library()) {
        const boost::shared_ptr<ViewTypeSelectorModel> model = lib->viewTypeSelectorModel();
        for (const int t : explorerViewTypes())
            model->setViewTypeSupported(static_cast<ViewType>(t), isViewTypeSupported(static_cast<ViewType>(t)));
        model->setCurrentViewType(m_viewType);
    }
}

void ExplorerController::showSelectedObjectAndNavigatorAreas()
{
    WindowController* window = windowController();
    if (window->selectedObjectAreaProvider)
        if (SelectedColorObjectArea* area = window->selectedObjectArea())
            area->show();
    if (window->navigatorAreaProvider)
        if (QWidget* area = window->navigatorAreaWidget())
            area->show();
}

void ExplorerController::attachViews()
{
    ContextController::attachViews();
    if (m_clearSearch) {
        m_searchModel->setText(QString());
        m_searchModel->clearItemFilter();
        m_clearSearch = false;
    }
    showView(m_viewType);
    if (LibraryController* lib = library()) {
        connectionStore()->add(
            lib->viewTypeSelectorModel()->chosen.connect([this](ViewType t) { onViewTypeChosen(t); }));
        connectionStore()->add(lib->selectedColorObjectModel()->changed.connect(
            [this](const boost::shared_ptr<ColorObjectModel>& object) { onSelectedObjectChanged(object); }));
    }
    WindowController* window = windowController();
    if (MainWindow* main = window ? window->mainWindow() : nullptr)
        main->searchWidget()->setSearchModel(m_searchModel);
}

void ExplorerController::focusView()
{
    if (m_itemView)
        m_itemView->setFocus(Qt::OtherFocusReason);
    onSelectionChanged();
}

void ExplorerController::deactivate()
{
    ContextController::deactivate();
    WindowController* window = windowController();
    if (MainWindow* main = window ? window->mainWindow() : nullptr)
        main->searchWidget()->setSearchModel({});
    m_selectedObjectConnection.reset();
}

void ExplorerController::onPopped() { m_clearSearch = true; }

void ExplorerController::saveSettings()
{
    ContextController::saveSettings();
    QSettings settings;
    const int type = static_cast<int>(m_viewType);
    // A build that knows three view types reads only the plain key.
    settings.setValue(settingsKeyOf(m_settingsKey), type == 3 ? 2 : type);
    settings.setValue(settingsKeyOf(m_settingsKey + "_v2"), type);
}

void ExplorerController::restoreSettings()
{
    ContextController::restoreSettings();
    QSettings settings;
    const QString v2 = settingsKeyOf(m_settingsKey + "_v2");
    int type =
        settings.contains(v2) ? settings.value(v2, 0).toInt() : settings.value(settingsKeyOf(m_settingsKey), 0).toInt();
    const std::vector<int> types = explorerViewTypes();
    if (std::find(types.begin(), types.end(), type) == types.end())
        type = 0;
    setViewType(static_cast<ViewType>(type));
}

std::vector<boost::shared_ptr<ColorObjectModel>> ExplorerController::selectedColorObjects() const
{
    std::vector<boost::shared_ptr<ColorObjectModel>> objects;
    if (!m_itemView)
        return objects;
    for (const QModelIndex& index : selectedRows(m_itemView->selectionModel()))
        if (boost::shared_ptr<ColorObjectModel> object = colorObjectAt(index))
            objects.push_back(std::move(object));
    return objects;
}

void ExplorerController::onSelectionChanged()
{
    if (m_itemView && m_itemView->selectionModel()) {
        const QModelIndexList rows = selectedRows(m_itemView->selectionModel());
        if (LibraryController* lib = library())
            lib->selectedColorObjectModel()->setSelected(rows.size() == 1 ? colorObjectAt(rows.front())
                                                                          : boost::shared_ptr<ColorObjectModel>());
    }
    updateWindowActions();
}

void ExplorerController::onDoubleClicked(const QModelIndex& index) { colorObjectDoubleClicked(colorObjectAt(index)); }

void ExplorerController::onContextMenuRequested(const QPoint&) { showContextMenuAt(QCursor::pos()); }

void ExplorerController::showContextMenuAt(const QPoint& global)
{
    if (!m_itemView)
        return;
    m_contextMenu->clear();
    fillContextMenu(m_contextMenu, windowActions(), m_itemView->selectionModel());
    if (m_contextMenu->isEmpty())
        return;
    m_contextMenu->exec(global);
    updateWindowActions();
}

void ExplorerController::onViewTypeChosen(ViewType type)
{
    m_viewType = type;
    showView(type);
    updateWindowActions();
    saveSettings();
}

void ExplorerController::onSelectedObjectChanged(const boost::shared_ptr<ColorObjectModel>& object)
{
    m_selectedObjectConnection.reset();
    if (object)
        m_selectedObjectConnection = makeScopedConnection(
            object->changed.connect([this](const ColorObjectModel& changed) { onSelectedObjectModified(changed); }));
}

void ExplorerController::onSelectedObjectModified(const ColorObjectModel& object)
{
    updateWindowActions();
    selectedColorObjectChanged(object);
}

void ExplorerController::flagAsUsed()
{
    if (!m_itemView || !m_itemView->selectionModel())
        return;
    for (const boost::shared_ptr<ColorObjectModel>& object : selectedColorObjects())
        object->markRecentlyUsed();
}

void ExplorerController::addKeywords()
{
    if (!m_itemView || !m_itemView->selectionModel())
        return;
    const std::set<std::string> names =
        askKeywordNames("ADD KEYWORDS", "CHOOSE KEYWORDS TO ADD TO THE SELECTED ITEMS", {});
    if (names.empty())
        return;
    Keywords::TransactionGuard transaction(*openKeywordsDatabase());
    for (const boost::shared_ptr<ColorObjectModel>& object : selectedColorObjects())
        object->addKeywords(names, true);
    transaction.commit();
}

void ExplorerController::removeKeywords()
{
    if (!m_itemView || !m_itemView->selectionModel())
        return;
    const std::vector<boost::shared_ptr<ColorObjectModel>> objects = selectedColorObjects();
    const std::set<std::string> names = askKeywordNames(
        "REMOVE KEYWORDS", "CHOOSE KEYWORDS TO REMOVE FROM THE SELECTED ITEMS", commonKeywords(objects));
    if (names.empty())
        return;
    bool anyRemoved = false;
    {
        Keywords::TransactionGuard transaction(*openKeywordsDatabase());
        for (const boost::shared_ptr<ColorObjectModel>& object : objects) {
            bool removed = false;
            object->removeKeywords(names, true, &removed);
            anyRemoved = anyRemoved || removed;
        }
        transaction.commit();
    }
    if (!anyRemoved)
        QMessageBox::warning(m_itemView, translateToQString("CHROMAPLAN"),
                             translateToQString("NO ITEMS IN THE SELECTION HAD KEYWORDS REMOVED."), QMessageBox::Ok);
}

std::set<std::string> commonKeywords(const std::vector<boost::shared_ptr<ColorObjectModel>>& objects)
{
    std::set<std::string> common;
    bool started = false;
    for (const boost::shared_ptr<ColorObjectModel>& object : objects) {
        if (!object || !object->isCataloguedInDatabase())
            continue;
        const std::set<std::string> keywords = object->databaseRecord().keywords();
        if (keywords.empty())
            continue;
        if (!started) {
            common = keywords;
            started = true;
        } else {
            for (auto it = common.begin(); it != common.end();)
                it = keywords.count(*it) ? std::next(it) : common.erase(it);
        }
        if (common.empty())
            break;
    }
    return common;
}
