/*
 * Runs the explorer over the ink books in three interchangeable views: list, icons, and inks
 * grouped by book. List and icons share one item list that is filled on first show, while the
 * grouped view has its own ink model, filled separately. Initialization builds models, views and
 * bars before wiring their signals to the commands object. When a view is shown it becomes the
 * current item view, and the view type with its selected rows then decides which actions get
 * handlers. Name edits pass through a validate and a commit method, which share the remembered
 * name of a freshly made book.
 */
#include "InkBooks/InkBooksExplorerController.h"

#include "AppServices/NameConstants.h"

#include "InkBooks/InkBooksCollection.h"
#include "InkBooks/InkBooksCommands.h"
#include "Keywords/ObjectMetaData.h"

#include "AppServices/LogStreams.h"
#include "AppServices/PostedCalls.h"
#include "AppServices/TextLookup.h"
#include "AppServices/TextUtilities.h"
#include "Controller/ActionBroker.h"
#include "Controller/ActionIds.h"
#include "Controller/Actions.h"
#include "Controller/ContextArea.h"
#include "Controller/WindowController.h"
#include "Imported/HueCoreShared/InkBooks.h"
#include "InkBooks/InkBookActions.h"
#include "InkBooks/InkBookExport.h"
#include "InkBooks/InkBookExplorerController.h"
#include "InkBooks/InkBooksGamutCheck.h"
#include "InkBooks/InkBooksViews.h"
#include "InkBooks/InkCopy.h"
#include "InkBooks/PrintSelection.h"
#include "InkBooks/InksCompareControl.h"
#include "Models/ColorLibraryContext.h"
#include "Models/ColorObjectDatabaseModel.h"
#include "Models/ContextContents.h"
#include "Models/InkBookModel.h"
#include "Models/InkBooksModel.h"
#include "Models/InkModel.h"
#include "Models/LibrarySelectionModels.h"
#include "View/ColorObjectIcons.h"
#include "View/ColorObjectItem.h"
#include "View/ColorObjectListColumns.h"
#include "View/ColorObjectNameColumn.h"
#include "View/ColorObjectSearchModel.h"
#include "View/ColumnWidthRememberer.h"
#include "View/CompareActionButton.h"
#include "View/GamutActionButton.h"
#include "View/InkColumnDelegates.h"
#include "View/LibrarySectionLists.h"
#include "View/MainWindow.h"
#include "View/ProgressDialog.h"
#include "View/ProgressQObject.h"
#include "View/TranslatedTexts.h"
#include "View/ViewHelpers.h"
#include "View/WidgetFactories.h"
#include "Widgets/IconItemDelegate.h"
#include "Widgets/PopupMenu.h"
#include "Widgets/RangeValueModel.h"
#include "Widgets/ScaleControls.h"
#include "Widgets/SearchModel.h"
#include "Widgets/SortFilterProxyQtModel.h"

#include <QActionGroup>
#include <QCoreApplication>
#include <QHeaderView>
#include <QItemSelectionModel>
#include <QMessageBox>
#include <QSettings>
#include <QTimer>

#include <boost/make_shared.hpp>
#include <boost/weak_ptr.hpp>

#include <algorithm>
#include <ostream>
#include <vector>

// The view type key goes to the base class in the constructor, the two width keys to the width
// rememberers of the list and the grouped list. Changing a string makes the program start from its
// defaults, because the values stored under the old key are no longer read.
const char* const InkBooksExplorerController::kViewTypeKey = "InkBooks/ViewType";
const char* const InkBooksExplorerController::kListWidthsKey = "InkBooks/ListView/ColumnWidths";
const char* const InkBooksExplorerController::kGroupedWidthsKey = "InkBooks/GroupedListView/ColumnWidths";

namespace {

using Handler = boost::function<void()>;

// A search matches every ink's shown name, which the first asking takes from
// the library and later askings from the ink. Asked while the program waits
// for the user, a few hundred at a time, the first keystroke finds them known.
void askInkNamesWhenIdle(const boost::shared_ptr<AllInksModel>& inks, int from)
{
    // With 1200 inks the passes cover 0 to 499, 500 to 999 and 1000 to 1199, and then the chain
    // ends.
    constexpr int kChunk = 500;
    // A zero timer runs once the event loop is reached again, so the call returns at once. Only a
    // weak pointer is captured, since a shared one would keep the whole ink model alive for as
    // long as a pass is pending.
    sigfwd::singleShot(0, QCoreApplication::instance(), [weak = boost::weak_ptr<AllInksModel>(inks), from] {
        // Nothing is loaded for it: inks unloaded since wait for their view.
        const boost::shared_ptr<AllInksModel> all = weak.lock();
        if (!all || !all->isLoaded())
            return;
        // The count is read anew in each pass because the list can change between passes. If it
        // has shrunk below from, end equals count, the loop does not run and no further pass is
        // posted.
        const int count = all->childCount();
        const int end = std::min(count, from + kChunk);
        // The returned name is dropped on purpose: the call is made only so that the ink knows its
        // name afterwards. Rows that are empty or hold something other than an ink are skipped.
        for (int i = from; i < end; ++i)
            if (const ColorObjectModelPtr ink = all->childAt(i); ink && ink->isInk())
                ink->name();
        // The next chunk is posted as a new timer call instead of being handled in a longer loop,
        // so that key presses and repaints get their turn in between.
        if (end < count)
            askInkNamesWhenIdle(all, end);
    });
}

// Gives the search model the kind of a book as extra text to match. An ink or an empty row yields
// no text, so it can still be found by the other match items but not by this one.
std::vector<QString> inkBookKindSearchText(const ColorObjectModelPtr& object)
{
    if (object && object->isInkBook())
        return {QString::fromStdString(object->typeName())};
    return {};
}

// The counterpart for inks, used by the same search model: it offers the text of how the ink is
// defined. Both the isInk test and the cast must succeed, otherwise the row adds no text.
std::vector<QString> inkDefinitionSearchText(const ColorObjectModelPtr& object)
{
    if (object && object->isInk())
        if (const auto ink = boost::dynamic_pointer_cast<InkModel>(object))
            return {QString::fromStdString(ink->definitionTypeText())};
    return {};
}

// A row may change when it holds no object, or a writable one that is not
// the "designer" book.
bool isModifiableRow(const ColorObjectModelPtr& object)
{
    return !object || (!object->isWriteProtected() && !isDesignerInkBook(object));
}

// Builds the name column shared by the list of books and the grouped list of inks. SelectedClicked
// starts an edit on a click on an already selected item, so a first click only selects. The
// validator and the setter are left to the caller, because books and inks are renamed by different
// methods.
boost::shared_ptr<ColumnDelegate> editableNameColumn(const char* titleKey, const char* identifier)
{
    auto name = createColorObjectNameColumnDelegate();
    name->setShowStateIcons(true);
    name->setTitle(translateToQString(titleKey));
    name->setIdentifier(identifier);
    name->setEditable(true);
    name->setEditTriggers(QAbstractItemView::SelectedClicked);
    return name;
}

// Sets the identifier through the concrete column type and returns the same object as a
// ColumnDelegate pointer, so that differently typed columns can be written side by side in one
// initializer list.
template <class Column>
boost::shared_ptr<ColumnDelegate> identified(const boost::shared_ptr<Column>& column, const char* identifier)
{
    column->setIdentifier(identifier);
    return column;
}

} // namespace

// ---------------------------------------------------------------------------

InkBooksExplorerController::InkBooksExplorerController(Controller* parent)
    : ExplorerController(parent, kViewTypeKey), m_child(boost::make_shared<InkBookExplorerController>(this)),
      m_zoomModel(boost::make_shared<RangeValueModel>(0.25, 4.0, 1.0)),
      m_booksItemList(boost::make_shared<ColorObjectItemListModel>()),
      m_commands(std::make_unique<InkBooksCommands>(*this))
{}

bool InkBooksExplorerController::showsGroupedList() const { return viewType() == ViewType::GroupedList; }

// Returns null until the context area exists, so callers must be ready for that.
QWidget* InkBooksExplorerController::currentContextWidget() const
{
    return contextArea() ? contextArea()->currentWidget() : nullptr;
}

// Destroying m_connections disconnects the slots held there. They capture this, so a button or
// model that outlives the controller must not go on calling them.
InkBooksExplorerController::~InkBooksExplorerController() = default;

void InkBooksExplorerController::createActions(Actions* actions)
{
    // The base class makes its actions first; the ones added below join the same Actions object.
    ExplorerController::createActions(actions);
    // clang-format off
    const struct { int id; const char* icon; } own[] = {
        {ActionId::AddLabColor,    ":/AddLabInkToolIcon.png"},
        {ActionId::AddMeasuredInk, ":/MeasureInkToolIcon.png"},
        {ActionId::RemeasureInk,   ":/MeasureInkToolIcon.png"},
        {ActionId::NewInkBook,     ":/AddInkBookToolIcon.png"},
    };
    // clang-format on
    for (const auto& spec : own) {
        auto* action = new QAction(translateToQString(ActionId::textKey(spec.id)), actions);
        action->setIcon(QIcon(QPixmap(QString::fromLatin1(spec.icon))));
        // An action that could not be registered is deleted at once. Its parent would otherwise
        // keep it until the window's actions go, although nobody could look it up by its id.
        if (!actions->registerAction(spec.id, action))
            delete action;
    }
    // Kind and name form an exclusive group, so checking one unchecks the other. The arrange
    // actions are not registered under an id; the members are the way to reach them from
    // connectActions and fillContextMenu.
    m_arrangeGroup = new QActionGroup(actions);
    m_arrangeGroup->setExclusive(true);
    m_arrangeByKind = new QAction(translateToQString("KIND"), actions);
    m_arrangeByName = new QAction(translateToQString("NAME"), actions);
    for (QAction* action : {m_arrangeByKind, m_arrangeByName}) {
        action->setCheckable(true);
        m_arrangeGroup->addAction(action);
    }
    // Matches the order createIconView gives the icons at the start. If one of the two changes,
    // the other must follow, or the menu shows a check mark that does not fit the order on screen.
    m_arrangeByName->setChecked(true);
    // Stands outside the group and is not checkable: the grouped list has just this one
    // arrangement to offer, so the action is a plain command.
    m_arrangeByPosition = new QAction(translateToQString("INK BOOK POSITION"), actions);
}

// The order matters here. The three create methods set the models and views that the signal
// connections further down dereference without a test, and the tool bar must exist before its
// buttons are asked for.
void InkBooksExplorerController::initialize()
{
    ExplorerController::initialize();
    ContextArea* area = contextArea();
    createListView();
    area->addWidget(m_listView);
    createGroupedListView();
    area->addWidget(m_groupedView);
    createIconView();
    area->addWidget(m_iconView);

    m_titleBar = new InkBooksTitleBar(area->titleArea(), this);
    area->titleArea()->addWidget(m_titleBar);
    setTitleBar(m_titleBar);
    m_toolBar = new InkBooksToolBar(area->toolArea(), this);
    area->toolArea()->addWidget(m_toolBar);
    setToolBar(m_toolBar);

    // The tool bar hands out its buttons under a more general type, so the cast finds out whether
    // this one has the drop signals. If it has not, only the drop handling is left out; a click
    // still runs through the action bound in connectActions.
    if (auto* gamut = dynamic_cast<GamutActionButton*>(m_toolBar->gamutButton())) {
        m_connections.push_back(boost::make_shared<boost::signals2::scoped_connection>(
            gamut->strategiesDropped.connect([this](const GamutActionButton::Strategies& strategies) {
                m_commands->gamutCheckDroppedStrategies(strategies);
            })));
        m_connections.push_back(boost::make_shared<boost::signals2::scoped_connection>(gamut->inksDropped.connect(
            [this](const GamutActionButton::Inks& inks) { m_commands->gamutCheckDroppedInks(inks); })));
    }
    // Besides drops, this button reports the choice of a new comparison or of an existing one, the
    // latter by its id.
    if (auto* compare = dynamic_cast<CompareActionButton*>(m_toolBar->compareButton())) {
        m_connections.push_back(boost::make_shared<boost::signals2::scoped_connection>(compare->inksDropped.connect(
            [this](const std::vector<InkModelPtr>& inks) { m_commands->compareDroppedInks(inks); })));
        m_connections.push_back(boost::make_shared<boost::signals2::scoped_connection>(
            compare->newComparisonRequested.connect([this] { m_commands->openNewCompareSession(); })));
        m_connections.push_back(boost::make_shared<boost::signals2::scoped_connection>(
            compare->comparisonSelected.connect([this](int id) { m_commands->openCompareSession(id); })));
    }
    if (auto* print = dynamic_cast<PrintInkBookActionButton*>(m_toolBar->printButton())) {
        m_connections.push_back(boost::make_shared<boost::signals2::scoped_connection>(print->inksDropped.connect(
            [this](const std::vector<InkModelPtr>& inks) { m_commands->printDroppedInks(inks); })));
        m_connections.push_back(boost::make_shared<boost::signals2::scoped_connection>(print->inkBooksDropped.connect(
            [this](const std::vector<InkBookModelPtr>& books) { m_commands->printDroppedInkBooks(books); })));
    }

    // A shortcut works through the widgets its action has been added to, so the area gets the
    // editing actions itself. Ids that are not registered are passed over.
    if (Actions* actions = windowActions())
        for (const int id : {int(ActionId::Copy), int(ActionId::Paste), int(ActionId::Delete)})
            if (QAction* action = actions->action(id))
                area->addAction(action);

    // One handler serves all three models, because onInksCopied looks at the current view type
    // itself.
    const auto copied = [this](const std::vector<InkModelPtr>& inks) { onInksCopied(inks); };
    for (InkBooksCopiedSignal* signal :
         {&m_iconModel->inksCopied, &m_listModel->inksCopied, &m_groupedModel->inksCopied})
        m_connections.push_back(boost::make_shared<boost::signals2::scoped_connection>(signal->connect(copied)));

    // These two add to what the search already matches. The search model is shared by the three
    // views, so both items are needed: one speaks for rows with books, the other for rows with
    // inks.
    searchModel()->addMatchAgainstItem(createColorObjectMatchAgainstTextItem(&inkBookKindSearchText, nullptr));
    searchModel()->addMatchAgainstItem(createColorObjectMatchAgainstTextItem(&inkDefinitionSearchText, nullptr));
}

// Falls back to the context area while no item view has been set.
QWidget* InkBooksExplorerController::parentForDialogs() const
{
    if (QAbstractItemView* view = itemView())
        return view;
    return contextArea();
}

// Sets up the view without reading any books. The model takes its rows from m_booksItemList, which
// stays without a parent model until loadInkBooks gives it one.
void InkBooksExplorerController::createListView()
{
    m_listModel = boost::make_shared<InkBooksListModel>(0);
    m_listView = new InkBooksListView(contextArea());
    WindowController* window = windowController();
    m_listView->setObjectName(
        qualifiedObjectName(window ? window->mainWindow() : nullptr, QStringLiteral("INK BOOKS EXPLORER LIST VIEW")));
    m_listView->setSortIndicatorMode(2);
    auto name = editableNameColumn("INK BOOK NAME", "Name");
    // The validator judges the typed text before the setter carries out the rename. The same pair
    // is installed on the icon delegate, so both views rename a book by the same rules.
    name->setEditValidator([this](const QModelIndex& i, const QVariant& v) { return validateInkBookNameEdit(i, v); });
    name->setDataSetter([this](const QModelIndex& i, const QVariant& v) { return commitInkBookNameEdit(i, v); });
    const std::vector<ColumnDelegatePtr> columns = {name, identified(createKindColumnDelegate(), "Kind"),
                                                    identified(createKeywordsColumnDelegate(), "Keywords")};
    m_listModel->setColumns(columns);
    // Made for the view and its settings key here, but the widths are read and written only in
    // restoreSettings and saveSettings.
    m_listWidths = createColumnWidthRememberer(m_listView, kListWidthsKey);
    addColumnDelegates(m_listWidths, columns);
    m_listModel->setSourceListModel(m_booksItemList);
    m_listView->setListModel(m_listModel);
    m_listView->setFilter(searchModelAsItemModel());
    m_listView->setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    m_listView->setHorizontalScrollMode(QAbstractItemView::ScrollPerPixel);
}

// Differs from the other two views in that its rows are inks, not books. It therefore does not use
// m_booksItemList; its parent model is set in showGroupedListView, when the view is first needed.
void InkBooksExplorerController::createGroupedListView()
{
    m_groupedModel = boost::make_shared<InkBooksListModel>(1);
    m_groupedView = new InkBooksListView(contextArea());
    WindowController* window = windowController();
    m_groupedView->setObjectName(qualifiedObjectName(window ? window->mainWindow() : nullptr,
                                                     QStringLiteral("INK BOOKS EXPLORER GROUPED LIST VIEW")));
    m_groupedView->setSortIndicatorMode(1);
    auto group = createGroupColumnDelegate();
    group->setTitle(translateToQString("INK BOOK NAME"));
    group->setIdentifier("BookName");
    auto name = editableNameColumn("INK NAME", "InkName");
    name->setEditValidator([this](const QModelIndex& i, const QVariant& v) { return validateInkNameEdit(i, v); });
    name->setDataSetter([this](const QModelIndex& i, const QVariant& v) { return commitInkNameEdit(i, v); });
    // The order in this list is the order of the columns, with the book in front of the ink name.
    const std::vector<ColumnDelegatePtr> columns = {group, name,
                                                    identified(makeInkDefinedByColumnDelegate(), "DefinedBy"),
                                                    identified(createKeywordsColumnDelegate(), "Keywords")};
    m_groupedModel->setColumns(columns);
    m_groupedWidths = createColumnWidthRememberer(m_groupedView, kGroupedWidthsKey);
    addColumnDelegates(m_groupedWidths, columns);
    m_groupedModel->setItemGrouper(boost::make_shared<InkBookItemGrouper>());
    m_groupedView->setListModel(m_groupedModel);
    // The same order that arrangeListByPosition sets, so that command brings back the initial
    // arrangement.
    m_groupedView->setLessThan(NaturalKeyOrder(&inkBookPositionKey), 1);
    m_groupedView->setFilter(searchModelAsItemModel());
    m_groupedView->setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    m_groupedView->setHorizontalScrollMode(QAbstractItemView::ScrollPerPixel);
}

void InkBooksExplorerController::createIconView()
{
    m_iconModel = boost::make_shared<InkBooksIconListModel>();
    m_iconView = new InkBooksIconListView(contextArea());
    WindowController* window = windowController();
    m_iconView->setObjectName(qualifiedObjectName(window ? window->mainWindow() : nullptr,
                                                  QStringLiteral("INK BOOKS EXPLORER ICON LIST VIEW")));
    if (ColorObjectIconItemDelegate* delegate = m_iconView->iconDelegate()) {
        delegate->setShowReadOnlyBadge(true);
        delegate->setEditValidator(
            [this](const QModelIndex& i, const QVariant& v) { return validateInkBookNameEdit(i, v); });
        delegate->setDataSetter(
            [this](const QModelIndex& i, const QVariant& v) { return commitInkBookNameEdit(i, v); });
    }
    // The same item list as in the list view, so whichever of the two is shown first loads the
    // books for both.
    m_iconModel->setSourceListModel(m_booksItemList);
    m_iconView->setSourceModel(m_iconModel);
    m_iconView->setZoomModel(m_zoomModel);
    m_iconView->setFilter(searchModelAsItemModel());
    m_iconView->setLessThan(&colorObjectLessByName);
    m_iconView->setEditTriggers(QAbstractItemView::SelectedClicked);
}

// Gives handlers only to the actions that make sense for the current view type and selection. The
// tests go from the general to the particular: first what needs no selection, then what needs a
// row, last what depends on the objects in the rows.
void InkBooksExplorerController::connectActions(Actions* actions, ActionBroker* broker)
{
    ExplorerController::connectActions(actions, broker);
    broker->connectTriggered(actions->action(ActionId::CheckGamut), Handler([this] { m_commands->gamutCheck(); }));
    broker->connectTriggered(actions->action(ActionId::PrintInkBook),
                             Handler([this] { m_commands->printSelection(); }));
    broker->connectTriggered(actions->action(ActionId::CompareInks),
                             Handler([this] { m_commands->openNewCompareSession(); }));
    const ViewType type = viewType();
    if (type == ViewType::Icon) {
        broker->connectTriggered(m_arrangeByName, Handler([this] { arrangeIconsByName(); }));
        broker->connectTriggered(m_arrangeByKind, Handler([this] { arrangeIconsByKind(); }));
    }
    // New books can be made from the list and the icons but not from the grouped list, which
    // offers arranging by position in that place.
    if (type == ViewType::GroupedList)
        broker->connectTriggered(m_arrangeByPosition, Handler([this] { arrangeListByPosition(); }));
    else
        broker->connectTriggered(actions->action(ActionId::NewInkBook),
                                 Handler([this] { m_commands->createInkBook(); }));

    // Everything below acts on selected rows, so with none selected the remaining actions get no
    // handler here.
    const QModelIndexList rows = selectedRowsOf(itemView());
    if (rows.isEmpty())
        return;
    broker->connectTriggered(actions->action(ActionId::GamutCheck), Handler([this] { m_commands->gamutCheck(); }));
    if (rows.size() == 1 && type != ViewType::GroupedList)
        broker->connectTriggered(actions->action(ActionId::Open), Handler([this] { openSelectedInkBook(); }));
    // One suitable row is enough for both flags. With three rows selected, two write-protected and
    // one writable, anyModifiable ends up true and Delete is bound; the command then receives the
    // whole selection and has to sort out the rows itself.
    bool anyModifiable = false;
    bool anyExportable = false;
    for (const QModelIndex& index : rows) {
        const ColorObjectModelPtr object = colorObjectAt(index);
        anyModifiable = anyModifiable || isModifiableRow(object);
        // An ink never counts as exportable, and neither does a book that is not complete.
        anyExportable = anyExportable || (object && object->isInkBook() && object->isComplete());
    }
    if (anyExportable && inkBookExportService())
        broker->connectTriggered(actions->action(ActionId::Export),
                                 Handler([this] { m_commands->exportSelectedInkBooks(); }));
    // Rename and Duplicate take exactly one row. They are tested separately, because a
    // write-protected book cannot be renamed but may well be copyable.
    if (rows.size() == 1) {
        const ColorObjectModelPtr object = colorObjectAt(rows.front());
        if (isModifiableRow(object))
            broker->connectTriggered(actions->action(ActionId::Rename),
                                     Handler([this] { m_commands->renameSelectedObject(); }));
        if (object && object->isCopyable())
            broker->connectTriggered(actions->action(ActionId::Duplicate),
                                     Handler([this] { m_commands->duplicateSelectedObject(); }));
    }
    if (anyModifiable)
        broker->connectTriggered(actions->action(ActionId::Delete),
                                 Handler([this] { m_commands->deleteSelectedObjects(); }));
}

std::string InkBooksExplorerController::title() const { return translateToQString("INK BOOKS").toStdString(); }

QPixmap InkBooksExplorerController::smallIcon() const { return QPixmap(QStringLiteral(":/SmallInkBooksIcon.png")); }

void InkBooksExplorerController::attachViews()
{
    ExplorerController::attachViews();
    setContextContentsFactory(makeInksContextContentsFactory(ColorObjectFilter()));
    showSelectedObjectAndNavigatorAreas();
}

// The width rememberers exist only once the views have been created, hence the tests; the zoom
// model is made in the constructor and can be saved at any time.
void InkBooksExplorerController::saveSettings()
{
    ExplorerController::saveSettings();
    QSettings().setValue(kInkBooksZoomKey, m_zoomModel->value());
    if (m_listWidths)
        m_listWidths->save();
    if (m_groupedWidths)
        m_groupedWidths->save();
}

void InkBooksExplorerController::restoreSettings()
{
    ExplorerController::restoreSettings();
    // Without a stored value the zoom becomes 1.0, the value the constructor starts with. The
    // model was made for the range 0.25 to 4.0.
    m_zoomModel->setValue(QSettings().value(kInkBooksZoomKey, 1.0).toDouble());
    if (m_listWidths)
        m_listWidths->restore();
    if (m_groupedWidths)
        m_groupedWidths->restore();
}

int InkBooksExplorerController::librarySection() const { return InkBooksSection; }

bool InkBooksExplorerController::isViewTypeSupported(ViewType type) const
{
    return type == ViewType::List || type == ViewType::GroupedList || type == ViewType::Icon;
}

// Books are read on the GUI thread the first time the list or the icons are
// shown; the dialog appears only when that takes a second or more.
void InkBooksExplorerController::loadInkBooks(QWidget* dialogParent)
{
    // A parent model marks the books as loaded, so switching between list and icons reads them
    // once. When the collection is not available the mark stays unset, and the next showing tries
    // again.
    if (m_booksItemList->parentModel())
        return;
    const boost::shared_ptr<InkBooksModel> books = inkBooksCollection();
    if (!books)
        return;
    // Must be declared before the dialog, which holds a pointer to it: locals are destroyed in
    // reverse order, so the dialog goes first. The cast tells the compiler which type of null
    // pointer is meant.
    ProgressQObject progress(static_cast<QObject*>(nullptr));
    progress.setTitle(localizeKey("LOADING INK BOOKS..."));
    progress.setText(localizeKey("LOADING INK BOOKS..."));
    ProgressDialog dialog(&progress, dialogParent);
    // The load offers no way to stop half way, so the user gets no button for it.
    dialog.setCancelButton(nullptr);
    dialog.setWindowModality(Qt::ApplicationModal);
    dialog.setProcessEvents(true);
    dialog.setMinimumDuration(1000);
    m_booksItemList->setParentModel(books, &progress);
}

// Makes a view current in the places that keep track of it: the base class's context widget, the
// area's visible page and the item view. The last is what itemView() returns, on which selection,
// dialogs and focus depend.
void InkBooksExplorerController::showBooksView(QWidget* view, bool iconView)
{
    if (!view)
        return;
    setContextWidget(view);
    contextArea()->setCurrentWidget(view);
    // The cast is unchecked, so only item views may be passed in. The three callers pass the list,
    // grouped and icon views.
    setItemView(static_cast<QAbstractItemView*>(view));
    if (m_titleBar)
        m_titleBar->slider()->setVisible(iconView);
    // The title band holds only the icon-size slider; the tools serve every
    // view.
    contextArea()->titleArea()->setVisible(iconView);
    contextArea()->toolArea()->show();
}

// The view is switched before the load, so it is already the current one when the books arrive or
// a progress dialog appears.
void InkBooksExplorerController::showListView()
{
    showBooksView(m_listView, false);
    loadInkBooks(m_listView);
}

void InkBooksExplorerController::showIconView()
{
    showBooksView(m_iconView, true);
    loadInkBooks(nullptr);
}

void InkBooksExplorerController::showGroupedListView()
{
    showBooksView(m_groupedView, false);
    // A set m_allInks means the grouped model already has its inks. As with the books, a missing
    // collection leaves it null and the next call tries again.
    if (m_allInks)
        return;
    const boost::shared_ptr<InkBooksModel> books = inkBooksCollection();
    if (!books)
        return;
    ProgressQObject progress(static_cast<QObject*>(nullptr));
    progress.setText(localizeKey("LOADING INKS..."));
    ProgressDialog dialog(&progress, nullptr);
    dialog.setCancelButton(nullptr);
    dialog.setWindowModality(Qt::ApplicationModal);
    dialog.setProcessEvents(true);
    dialog.setMinimumDuration(1000);
    // Assigned before the load begins, so a further call that arrives while the load is running
    // returns at the test above instead of starting a second one.
    m_allInks = books->allInks();
    m_groupedModel->setParentModel(m_allInks, &progress);
    // Comes after the load because a pass that finds the inks not loaded ends the chain.
    askInkNamesWhenIdle(m_allInks, 0);
}

// Rows of the grouped list are inks, so a double click there opens nothing. Elsewhere the click
// happened in this explorer, which is why it is passed as already active.
void InkBooksExplorerController::colorObjectDoubleClicked(boost::shared_ptr<ColorObjectModel> object)
{
    if (viewType() == ViewType::GroupedList)
        return;
    openInkBook(inkBookOfRow(object), true);
}

void InkBooksExplorerController::childControllers(std::vector<boost::shared_ptr<Controller>>& children)
{
    ExplorerController::childControllers(children);
    children.push_back(m_child);
}

// Leads to the child explorer in two steps when this one is not active: first this context, then
// the child. With a null book the first step still takes place, so the user ends up in the list of
// books.
void InkBooksExplorerController::openInkBook(const boost::shared_ptr<InkBookModel>& book, bool alreadyActive)
{
    WindowController* window = windowController();
    if (!alreadyActive && window)
        window->activateContext(this);
    if (!book || !window)
        return;
    // The child gets its book before it is activated, so that it does not come up empty or with
    // the book shown last.
    m_child->setInkBook(book);
    window->activateContext(m_child.get());
}

// Uses the same distinctions of view type and row count as connectActions, which provides the
// handlers; a change to the conditions in one usually needs the same change in the other.
void InkBooksExplorerController::fillContextMenu(PopupMenu* menu, Actions* actions, QItemSelectionModel* selection)
{
    const QModelIndexList rows = selection ? selection->selectedRows(0) : QModelIndexList();
    const ViewType type = viewType();
    // Ids without a registered action simply leave no entry in the menu.
    const auto add = [&](int id) {
        if (QAction* action = actions->action(id))
            menu->addAction(action);
    };
    if (rows.size() == 1 && type != ViewType::GroupedList) {
        add(ActionId::OpenBold);
        menu->addSeparator();
        add(ActionId::PrintInkBook);
    }
    add(ActionId::GamutCheck);
    menu->addSeparator();
    if (!rows.isEmpty()) {
        if (type == ViewType::GroupedList)
            add(ActionId::Copy);
        add(ActionId::Delete);
        add(ActionId::Rename);
        add(ActionId::Duplicate);
        menu->addSeparator();
        add(ActionId::Export);
    }
    add(ActionId::Import);
    menu->addSeparator();
    if (type == ViewType::GroupedList) {
        QMenu* arrange = menu->addMenu(translateToQString("ARRANGE BY"));
        arrange->addAction(m_arrangeByPosition);
        // For icons the submenu appears only with nothing selected, as after a click on the
        // background; with a selection the menu keeps to commands on the books.
        menu->addSeparator();
    } else if (type == ViewType::Icon && rows.isEmpty()) {
        QMenu* arrange = menu->addMenu(translateToQString("ARRANGE BY"));
        arrange->addAction(m_arrangeByName);
        arrange->addAction(m_arrangeByKind);
        menu->addSeparator();
    }
    // Called last so that the entries of the base class follow the ones added here.
    ExplorerController::fillContextMenu(menu, actions, selection);
}

InkBookModelPtr InkBooksExplorerController::inkBookAt(const QModelIndex& index) const
{
    return index.isValid() ? inkBookOfRow(colorObjectFromIndex(index)) : InkBookModelPtr();
}

// An answer of 2 also drops the remembered name of a new book. After other answers it is kept,
// because the commit that may follow needs it to recognize the book.
int InkBooksExplorerController::validateInkBookNameEdit(const QModelIndex& index, const QVariant& value)
{
    const InkBookModelPtr book = inkBookAt(index);
    if (!book) {
        m_newBookName.clear();
        return 2;
    }
    const int answer = validateInkBookRename(itemView(), book, value.toString().toStdString());
    if (answer == 2)
        m_newBookName.clear();
    return answer;
}

bool InkBooksExplorerController::commitInkBookNameEdit(const QModelIndex& index, const QVariant& value)
{
    const InkBookModelPtr book = inkBookAt(index);
    if (!book)
        return false;
    // Suppose a command noted "Book A" and the user types "Spring" over it. The names match, so
    // renameInkBook gets false as its last argument. Renaming "Spring" again finds the note empty
    // and passes true.
    const bool justMade = !m_newBookName.empty() && book->bookName() == m_newBookName;
    // Cleared before the rename is tried, so the note serves a single commit even if that one
    // fails. The comparison above has to come first.
    m_newBookName.clear();
    if (!renameInkBook(itemView(), book, value.toString().toStdString(), !justMade))
        return false;
    // Refreshes under the name the book itself reports after the rename, not under the typed text.
    // The selection follows, so that it is made on the refreshed rows.
    if (const boost::shared_ptr<InkBooksModel> books = inkBooksCollection())
        books->refreshInkBook(book->bookName());
    selectObjects({book});
    return true;
}

// Rows without an ink get the answer 2, as do rows without a book in validateInkBookNameEdit, so
// both validators treat an unsuitable row alike.
int InkBooksExplorerController::validateInkNameEdit(const QModelIndex& index, const QVariant& value)
{
    const ColorObjectModelPtr object = index.isValid() ? colorObjectFromIndex(index) : ColorObjectModelPtr();
    const auto ink = object && object->isInk() ? boost::dynamic_pointer_cast<InkModel>(object) : InkModelPtr();
    if (!ink)
        return 2;
    return validateInkRename(itemView(), ink, value.toString().toStdString());
}

bool InkBooksExplorerController::commitInkNameEdit(const QModelIndex& index, const QVariant& value)
{
    const ColorObjectModelPtr object = index.isValid() ? colorObjectFromIndex(index) : ColorObjectModelPtr();
    const auto ink = object && object->isInk() ? boost::dynamic_pointer_cast<InkModel>(object) : InkModelPtr();
    if (!ink || !renameInk(m_groupedView, ink, value.toString().toStdString(), true))
        return false;
    // Works on the grouped view directly, because selectObjects would select nothing there.
    m_groupedView->setFocus();
    m_groupedView->selectColorObjects({ink}, 1, QAbstractItemView::EnsureVisible);
    return true;
}

// Complements selectedInks: this one is empty in the grouped list and the other is empty
// everywhere else, so at most one of them returns anything at a given moment. Commands can tell
// from that what they are to work on.
std::vector<InkBookModelPtr> InkBooksExplorerController::selectedInkBooks() const
{
    std::vector<InkBookModelPtr> books;
    if (viewType() == ViewType::GroupedList)
        return books;
    for (const ColorObjectModelPtr& object : selectedColorObjects())
        if (const InkBookModelPtr book = inkBookOfRow(object))
            books.push_back(book);
    return books;
}

std::vector<InkModelPtr> InkBooksExplorerController::selectedInks() const
{
    std::vector<InkModelPtr> inks;
    if (viewType() != ViewType::GroupedList)
        return inks;
    for (const ColorObjectModelPtr& object : selectedColorObjects())
        if (object->isInk())
            if (const auto ink = boost::dynamic_pointer_cast<InkModel>(object))
                inks.push_back(ink);
    return inks;
}

void InkBooksExplorerController::selectObjects(const std::vector<ColorObjectModelPtr>& objects)
{
    if (viewType() == ViewType::List && m_listView)
        m_listView->selectColorObjects(objects, 1, QAbstractItemView::EnsureVisible);
    else if (viewType() == ViewType::Icon && m_iconView)
        m_iconView->selectColorObjects(objects, 1, QAbstractItemView::EnsureVisible);
    // Reached in the grouped list too, which then gets the focus while its selection stays as it
    // is.
    if (QAbstractItemView* view = itemView())
        view->setFocus();
}

// Checks the selection again, since it may differ from the one present when connectActions bound
// the action.
void InkBooksExplorerController::openSelectedInkBook()
{
    const QModelIndexList rows = selectedRowsOf(itemView());
    if (rows.size() != 1 || viewType() == ViewType::GroupedList)
        return;
    openInkBook(inkBookOfRow(colorObjectAt(rows.front())), true);
}

// This and the next two methods check the view type when they run, so a call made while another
// view is current changes no order.
void InkBooksExplorerController::arrangeIconsByName()
{
    if (viewType() == ViewType::Icon && m_iconView)
        m_iconView->setLessThan(&colorObjectLessByName);
}

void InkBooksExplorerController::arrangeIconsByKind()
{
    if (viewType() == ViewType::Icon && m_iconView)
        m_iconView->setLessThan(&colorObjectLessByKind);
}

void InkBooksExplorerController::arrangeListByPosition()
{
    if (viewType() == ViewType::GroupedList && m_groupedView)
        m_groupedView->setLessThan(NaturalKeyOrder(&inkBookPositionKey), 1);
}

// The view regains the focus in all cases, but only the grouped list has rows for inks and can
// select the copies.
void InkBooksExplorerController::onInksCopied(const std::vector<InkModelPtr>& inks)
{
    if (QAbstractItemView* view = itemView())
        view->setFocus();
    // A vector of ink pointers does not convert to one of object pointers, even though the single
    // pointers do, so a new vector is built from the range.
    if (viewType() == ViewType::GroupedList && m_groupedView)
        m_groupedView->selectColorObjects(std::vector<ColorObjectModelPtr>(inks.begin(), inks.end()), 1,
                                          QAbstractItemView::EnsureVisible);
}
