#include "InkBooks/InkBookExplorerController.h"

#include "AppServices/NameConstants.h"

#include "Keywords/ObjectMetaData.h"

#include "AppServices/LogStreams.h"
#include "AppServices/PathHelpers.h"
#include "AppServices/SignalForwarding.h"
#include "Controller/ActionBroker.h"
#include "Controller/ActionIds.h"
#include "Controller/Actions.h"
#include "Controller/ContextArea.h"
#include "AppServices/FolderArchive.h"
#include "Controller/WindowController.h"
#include "InkBooks/InkBookCommands.h"
#include "InkBooks/InkBookActions.h"
#include "InkBooks/InkBookBars.h"
#include "InkBooks/InkBookExport.h"
#include "InkBooks/InkBookPagesView.h"
#include "InkBooks/InkBooksGamutCheck.h"
#include "InkBooks/InkBooksViews.h"
#include "InkBooks/InkCopy.h"
#include "InkBooks/PrintInkBookDialog.h"
#include "InkBooks/PrintSelection.h"
#include "InkBooks/InksCompareControl.h"
#include "InkBooks/InksOfBookViews.h"
#include "Models/ContextContents.h"
#include "Models/InkBookModel.h"
#include "Models/InkModel.h"
#include "Models/LibrarySelectionModels.h"
#include "Models/PlaceholderModels.h"
#include "Preferences/GeneralPreferences.h"
#include "View/ColorObjectClipboard.h"
#include "View/ColorObjectIcons.h"
#include "View/ColorObjectItem.h"
#include "View/GamutActionButton.h"
#include "View/ColorObjectKeys.h"
#include "View/ColorObjectListColumns.h"
#include "View/ColorObjectNameColumn.h"
#include "View/ColorObjectSearchModel.h"
#include "View/ColumnWidthRememberer.h"
#include "View/CompareActionButton.h"
#include "View/InkColumnDelegates.h"
#include "View/MeasureSampleDialog.h"
#include "View/MainWindow.h"
#include "View/ProgressDialog.h"
#include "View/TranslatedTexts.h"
#include "View/ViewHelpers.h"
#include "View/WidgetFactories.h"
#include "Widgets/PopupMenu.h"
#include "Widgets/RangeValueModel.h"
#include "Widgets/SearchModel.h"
#include "Widgets/SortFilterProxyQtModel.h"

#include <QActionGroup>
#include <QFileDialog>
#include <QItemSelectionModel>
#include <QMenu>
#include <QMessageBox>
#include <QPushButton>
#include <QSettings>

#include <boost/make_shared.hpp>

#include <functional>
#include <memory>
#include <ostream>

const char* const InkBookExplorerController::kViewTypeKey = "InkBook/ViewType";
const char* const InkBookExplorerController::kListWidthsKey = "InkBook/ListView/ColumnWidths";

namespace {

using Handler = boost::function<void()>;

ColorObjectModelPtr rowObject(const QModelIndex& index)
{
    return index.isValid() ? colorObjectFromIndex(index) : ColorObjectModelPtr();
}

std::vector<QString> inkDefinitionTexts(const ColorObjectModelPtr& object)
{
    if (object && object->isInk())
        if (const auto ink = boost::dynamic_pointer_cast<InkModel>(object))
            return {QString::fromStdString(ink->definitionTypeText())};
    return {};
}

} // namespace

bool checkInkBookIntegrity(QWidget* parent, const InkBookModelPtr& book)
{
    std::string logPath;
    if (!book || !book->checkCorruption(logPath))
        return false;
    logErrorStream() << "Ink book " << book->bookName() << " found damaged; log: " << logPath << std::endl;
    QMessageBox box(QMessageBox::Critical, translateToQString("INKBOOK ERROR"),
                    translateToQString("A ROUTINE CHECK FOUND ERRORS IN THE INK BOOK `%1`. TO PREVENT DATA LOSS, THE "
                                       "INK BOOK HAS BEEN MADE READ-ONLY.\n\nTO RESOLVE THESE ERRORS, PLEASE SAVE THE "
                                       "LOG FILE AND CONTACT VANTREL SUPPORT FOR ASSISTANCE.")
                        .arg(QString::fromStdString(book->name())),
                    QMessageBox::NoButton, parent, Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint);
    QPushButton* saveLog = nullptr;
    if (!logPath.empty())
        saveLog = box.addButton(translateToQString("SAVE LOG FILE..."), QMessageBox::AcceptRole);
    box.addButton(translateToQString("OK"), QMessageBox::RejectRole);
    box.exec();
    if (saveLog && box.clickedButton() == saveLog) {
        std::string logName;
        fileNameOfPath(logPath, logName);
        const std::string proposed = appendPath(GeneralPreferences::instance()->exportFolderPath(), logName) + ".zip";
        const QString chosen = QFileDialog::getSaveFileName(parent, translateToQString("EXPORT LOGGING FILES..."),
                                                            QString::fromStdString(proposed), "(*.zip)");
        if (!chosen.isEmpty() && !zipPath(logPath, chosen.toStdString()))
            logErrorStream() << "Could not write the log of ink book " << book->bookName() << " to "
                             << chosen.toStdString() << std::endl;
    }
    return true;
}

InkBookExplorerController::InkBookExplorerController(Controller* parent)
    : ExplorerController(parent, kViewTypeKey), m_zoomModel(boost::make_shared<RangeValueModel>(0.5, 4.0, 1.0)),
      m_itemList(boost::make_shared<ColorObjectItemListModel>()),
      m_pageModel(boost::make_shared<InkBookCurrentPageModel>()), m_commands(std::make_unique<InkBookCommands>(*this))
{}

InkBookExplorerController::~InkBookExplorerController() { delete m_compareMenu; }

InkBookModelPtr InkBookExplorerController::inkBook() const { return boost::dynamic_pointer_cast<InkBookModel>(m_book); }

QWidget* InkBookExplorerController::currentContextWidget() const
{
    WindowController* window = windowController();
    return window && window->contextArea() ? contextArea()->currentWidget() : nullptr;
}

void InkBookExplorerController::createActions(Actions* actions)
{
    ExplorerController::createActions(actions);
    m_arrangeGroup = new QActionGroup(actions);
    m_arrangeGroup->setExclusive(true);
    m_iconPosition = new QAction(translateToQString("INK BOOK POSITION"), actions);
    m_iconName = new QAction(translateToQString("NAME"), actions);
    for (QAction* action : {m_iconPosition, m_iconName}) {
        action->setCheckable(true);
        m_arrangeGroup->addAction(action);
    }
    m_iconPosition->setChecked(true);
    m_listPosition = new QAction(translateToQString("INK BOOK POSITION"), actions);
}

void InkBookExplorerController::initialize()
{
    ExplorerController::initialize();
    ContextArea* area = contextArea();
    WindowController* window = windowController();
    const QObject* owner = window ? window->mainWindow() : nullptr;
    const auto validator = [this](const QModelIndex& i, const QVariant& v) { return validateInkNameEdit(i, v); };
    const auto setter = [this](const QModelIndex& i, const QVariant& v) { return commitInkNameEdit(i, v); };

    m_listModel = boost::make_shared<InksListModel>();
    m_listModel->setSourceListModel(m_itemList);
    m_listView = new InksListView(area);
    m_listView->setObjectName(qualifiedObjectName(owner, QStringLiteral("INK BOOK EXPLORER LIST VIEW")));
    m_listView->setSortIndicatorMode(1);
    m_listView->setLessThan(NaturalKeyOrder(&inkBookPositionKey), 1);
    auto name = createColorObjectNameColumnDelegate();
    name->setTitle(translateToQString("INK NAME"));
    name->setIdentifier("Name");
    name->setShowStateIcons(true);
    name->setEditable(true);
    name->setEditTriggers(QAbstractItemView::SelectedClicked);
    name->setEditValidator(validator);
    name->setDataSetter(setter);
    auto definedBy = makeInkDefinedByColumnDelegate();
    definedBy->setIdentifier("DefinedBy");
    auto keywords = createKeywordsColumnDelegate();
    keywords->setIdentifier("Keywords");
    const std::vector<ColumnDelegatePtr> columns = {name, definedBy, keywords};
    m_listModel->setColumns(columns);
    m_listWidths = createColumnWidthRememberer(m_listView, kListWidthsKey);
    addColumnDelegates(m_listWidths, columns);
    m_listView->setListModel(m_listModel);
    m_listView->setFilter(searchModelAsItemModel());
    m_listView->setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    m_listView->setHorizontalScrollMode(QAbstractItemView::ScrollPerPixel);
    area->addWidget(m_listView);

    m_iconModel = boost::make_shared<InksIconListModel>();
    m_iconModel->setSourceListModel(m_itemList);
    m_iconView = new InksIconListView(area);
    m_iconView->setObjectName(qualifiedObjectName(owner, QStringLiteral("INK BOOK EXPLORER ICON LIST VIEW")));
    auto* delegate = new InkIconItemDelegate(m_iconView);
    delegate->setEditValidator(validator);
    delegate->setDataSetter(setter);
    delegate->setShowReadOnlyBadge(true);
    m_iconView->setItemDelegate(delegate);
    m_iconView->setEditTriggers(QAbstractItemView::SelectedClicked);
    m_iconView->setSourceModel(m_iconModel);
    m_iconView->setLessThan(NaturalKeyOrder(&inkBookPositionKey));
    m_iconView->setZoomModel(m_zoomModel);
    m_iconView->setFilter(searchModelAsItemModel());
    area->addWidget(m_iconView);

    m_pagesView = new InkBookPagesView(area, m_pageModel);
    m_pagesView->setObjectName(qualifiedObjectName(owner, QStringLiteral("INK BOOK EXPLORER PAGES ICON LIST VIEW")));
    m_pagesView->setFilter(searchModelAsItemModel());
    if (m_pagesView->entryDelegate()) {
        m_pagesView->entryDelegate()->setEditValidator(validator);
        m_pagesView->entryDelegate()->setDataSetter(setter);
    }
    m_pagesView->setCopySource(false);
    area->addWidget(m_pagesView);

    m_titleBar = new InkBookTitleBar(area->titleArea(), m_zoomModel, m_pageModel);
    area->titleArea()->addWidget(m_titleBar);
    setTitleBar(m_titleBar);
    if (Actions* actions = windowActions()) {
        m_toolBar = new InkBookToolBar(area->toolArea(), *actions);
        area->toolArea()->addWidget(m_toolBar);
        setToolBar(m_toolBar);
    }
    const auto keep = [this](const boost::signals2::connection& c) {
        m_connections.push_back(boost::make_shared<boost::signals2::scoped_connection>(c));
    };
    if (auto* gamut = m_toolBar ? dynamic_cast<GamutActionButton*>(m_toolBar->gamutButton()) : nullptr) {
        keep(gamut->strategiesDropped.connect([this](const GamutActionButton::Strategies& strategies) {
            m_commands->gamutCheckDroppedStrategies(strategies);
        }));
        keep(gamut->inksDropped.connect(
            [this](const GamutActionButton::Inks& inks) { m_commands->gamutCheckDroppedInks(inks); }));
    }
    if (auto* compare = m_toolBar ? dynamic_cast<CompareActionButton*>(m_toolBar->compareButton()) : nullptr) {
        keep(compare->inksDropped.connect(
            [this](const std::vector<InkModelPtr>& inks) { m_commands->compareDroppedInks(inks); }));
        keep(compare->newComparisonRequested.connect([this] { m_commands->openNewCompareSession(true); }));
        keep(compare->comparisonSelected.connect([this](int id) { m_commands->openCompareSession(id, false); }));
    }
    if (auto* print = m_toolBar ? dynamic_cast<PrintInkBookActionButton*>(m_toolBar->printButton()) : nullptr) {
        keep(print->inkBooksDropped.connect(
            [this](const std::vector<InkBookModelPtr>& books) { m_commands->printDroppedInkBooks(books); }));
        keep(print->inksDropped.connect(
            [this](const std::vector<InkModelPtr>& inks) { m_commands->printDroppedInks(inks); }));
        keep(print->inkBookEntriesDropped.connect(
            [this](const std::vector<boost::shared_ptr<InkBookEntryModel>>& entries) {
                m_commands->printDroppedEntries(entries);
            }));
    }
    keep(searchModel()->changed.connect([this] { updateViewForSearch(); }));
    const auto copied = [this](const std::vector<InkModelPtr>& inks) { onInksCopied(inks); };
    keep(m_listModel->inksCopied.connect(copied));
    keep(m_iconModel->inksCopied.connect(copied));
    if (m_pagesView->pagesModel())
        keep(m_pagesView->pagesModel()->inksCopied.connect(copied));
    searchModel()->addMatchAgainstItem(createColorObjectMatchAgainstTextItem(nullptr));
    searchModel()->addMatchAgainstItem(createColorObjectMatchAgainstTextItem(&inkDefinitionTexts, nullptr));
}

void InkBookExplorerController::setInkBook(const ColorObjectModelPtr& object)
{
    const InkBookModelPtr book = boost::dynamic_pointer_cast<InkBookModel>(object);
    checkInkBookIntegrity(currentContextWidget(), book);
    m_pageModel->setInkBook(book, 0);
    m_book = object;
    m_itemList->setParentModel(book, nullptr);
    if (m_pagesView)
        m_pagesView->setInkBook(book);
    if (m_titleBar)
        m_titleBar->setInkBook(book, m_pageModel);
}

std::string InkBookExplorerController::title() const { return m_book ? m_book->name() : std::string(); }

QPixmap InkBookExplorerController::smallIcon() const
{
    if (!m_book)
        return QPixmap(QStringLiteral(":/SmallInkBookIcon.png"));
    return ColorObjectItem(m_book).smallIconPixmap();
}

QPixmap InkBookExplorerController::stateIcon() const
{
    return m_book && m_book->isWriteProtected() ? QPixmap(QStringLiteral(":/ReadOnlyIcon.png")) : QPixmap();
}

void InkBookExplorerController::attachViews()
{
    ExplorerController::attachViews();
    setContextContentsFactory(makeInksContextContentsFactory(ColorObjectFilter()));
    showSelectedObjectAndNavigatorAreas();
}

void InkBookExplorerController::saveSettings()
{
    ExplorerController::saveSettings();
    QSettings settings;
    settings.setValue(kInkBookViewTypeKey, viewType() == ViewType::Page ? 1 : 0);
    settings.setValue(kInkBookZoomKey, m_zoomModel->value());
    if (m_listWidths)
        m_listWidths->save();
}

void InkBookExplorerController::restoreSettings()
{
    ExplorerController::restoreSettings();
    QSettings settings;
    if (settings.value(kInkBookViewTypeKey, 0).toInt() == 1)
        setViewType(ViewType::Page);
    m_zoomModel->setValue(settings.value(kInkBookZoomKey, 1.0).toDouble());
    if (m_listWidths)
        m_listWidths->restore();
}

bool InkBookExplorerController::isViewTypeSupported(ViewType type) const
{
    return type == ViewType::List || type == ViewType::Icon || type == ViewType::Page;
}

void InkBookExplorerController::showBookView(QWidget* view, bool slider, bool spinner)
{
    if (!view)
        return;
    // Both bands serve every view of one book, whatever the ink-books list
    // left hidden; the title band is laid out again around what it shows.
    contextArea()->toolArea()->show();
    contextArea()->titleArea()->hide();
    if (m_titleBar) {
        m_titleBar->setSliderVisible(slider);
        m_titleBar->setSpinnerVisible(spinner);
    }
    contextArea()->titleArea()->show();
    setContextWidget(view);
    contextArea()->setCurrentWidget(view);
    setItemView(static_cast<QAbstractItemView*>(view));
}

void InkBookExplorerController::showListView() { showBookView(m_listView, false, false); }

void InkBookExplorerController::showIconView() { showBookView(m_iconView, true, false); }

void InkBookExplorerController::showPageView()
{
    showBookView(m_pagesView, false, true);
    updateViewForSearch();
}

// A search in the page view shows its matches as icons; clearing it brings
// the pages back. The view type stays the page view.
void InkBookExplorerController::updateViewForSearch()
{
    if (!isActive() || viewType() != ViewType::Page)
        return;
    if (searchModel()->isInactive())
        showBookView(m_pagesView, false, true);
    else
        showBookView(m_iconView, true, false);
}

ColorObjectModelPtr InkBookExplorerController::colorObjectAt(const QModelIndex& index) const
{
    const ColorObjectModelPtr object = ExplorerController::colorObjectAt(index);
    if (m_pagesView && currentContextWidget() == m_pagesView && object && object->isInkBookEntry())
        if (const auto entry = boost::dynamic_pointer_cast<InkBookEntryModel>(object))
            return entry->ink();
    return object;
}

std::vector<InkModelPtr> InkBookExplorerController::selectedInks() const
{
    std::vector<InkModelPtr> inks;
    QAbstractItemView* view = nullptr;
    const ViewType type = viewType();
    if (type == ViewType::List)
        view = m_listView;
    else if (type == ViewType::Icon && currentContextWidget() == m_iconView)
        view = m_iconView;
    else if (type == ViewType::Page)
        view = m_pagesView;
    for (const QModelIndex& index : selectedRowsOf(view)) {
        const ColorObjectModelPtr object = rowObject(index);
        if (!object)
            continue;
        if (type == ViewType::Page ? object->isInkBookEntry() : object->isInk())
            if (const InkModelPtr ink = InkBookCommands::inkOf(object))
                inks.push_back(ink);
    }
    return inks;
}

void InkBookExplorerController::selectionCounts(int& inks, int& emptyPositions) const
{
    inks = 0;
    emptyPositions = 0;
    const ViewType type = viewType();
    if (type == ViewType::List || (type == ViewType::Icon && currentContextWidget() == m_iconView)) {
        inks = selectedRowsOf(type == ViewType::List ? static_cast<QAbstractItemView*>(m_listView) : m_iconView).size();
    } else if (type == ViewType::Page) {
        for (const QModelIndex& index : selectedRowsOf(m_pagesView))
            if (const auto entry = boost::dynamic_pointer_cast<InkBookEntryModel>(rowObject(index)))
                ++(entry->isEmpty() ? emptyPositions : inks);
    }
}

std::vector<boost::shared_ptr<InkBookEntryModel>> InkBookExplorerController::selectedEntries() const
{
    std::vector<boost::shared_ptr<InkBookEntryModel>> entries;
    if (itemView() != m_pagesView) {
        for (const InkModelPtr& ink : selectedInks())
            if (const auto entry = ink->positionInBook())
                entries.push_back(entry);
    } else if (viewType() == ViewType::Page) {
        for (const QModelIndex& index : selectedRowsOf(m_pagesView))
            if (const auto entry = boost::dynamic_pointer_cast<InkBookEntryModel>(rowObject(index)))
                entries.push_back(entry);
    }
    return entries;
}

InkModelPtr InkBookExplorerController::inkAt(const QModelIndex& index) const
{
    return InkBookCommands::inkOf(rowObject(index));
}

void InkBookExplorerController::selectInks(const std::vector<InkModelPtr>& inks)
{
    QAbstractItemView* view = itemView();
    std::vector<ColorObjectModelPtr> objects;
    if (view == m_pagesView) {
        for (const InkModelPtr& ink : inks)
            if (const auto entry = ink->positionInBook())
                objects.push_back(entry);
        m_pagesView->selectColorObjects(objects, 1, QAbstractItemView::EnsureVisible);
    } else if (view == m_listView || view == m_iconView) {
        objects.assign(inks.begin(), inks.end());
        if (view == m_listView)
            m_listView->selectColorObjects(objects, 1, QAbstractItemView::EnsureVisible);
        else
            m_iconView->selectColorObjects(objects, 1, QAbstractItemView::EnsureVisible);
    }
    if (view)
        view->setFocus(Qt::OtherFocusReason);
}

void InkBookExplorerController::integrityTail()
{
    const InkBookModelPtr book = inkBook();
    if (book && checkInkBookIntegrity(currentContextWidget(), book))
        setInkBook(book);
}

int InkBookExplorerController::validateInkNameEdit(const QModelIndex& index, const QVariant& value)
{
    const InkModelPtr ink = inkAt(index);
    if (!ink) {
        m_lastAddedInkName.clear();
        return 2;
    }
    const int answer = validateInkRename(itemView(), ink, value.toString().toStdString());
    if (answer == 2)
        m_lastAddedInkName.clear();
    return answer;
}

bool InkBookExplorerController::commitInkNameEdit(const QModelIndex& index, const QVariant& value)
{
    const InkModelPtr ink = inkAt(index);
    if (!ink)
        return false;
    const bool isNew = !m_lastAddedInkName.empty() && ink->inkName() == m_lastAddedInkName;
    m_lastAddedInkName.clear();
    const bool ok = renameInk(itemView(), ink, value.toString().toStdString(), !isNew);
    if (ok)
        selectInks({ink});
    integrityTail();
    return ok;
}

void InkBookExplorerController::connectActions(Actions* actions, ActionBroker* broker)
{
    ExplorerController::connectActions(actions, broker);
    const InkBookModelPtr book = inkBook();
    const bool writable = book && !book->isWriteProtected();
    const std::vector<InkModelPtr> inks = selectedInks();
    broker->connectTriggered(actions->action(ActionId::CheckGamut), Handler([this] { m_commands->gamutCheck(); }));
    broker->connectTriggered(actions->action(ActionId::PrintInkBook), Handler([this] { m_commands->printInkBook(); }));
    if (writable) {
        broker->connectTriggered(actions->action(ActionId::AddLabColor),
                                 Handler([this] { m_commands->addLabColor(); }));
        broker->connectTriggered(actions->action(ActionId::AddMeasuredInk),
                                 Handler([this] { m_commands->addMeasuredInk(); }));
        if (!inks.empty() && inks.front()->definitionType() == 2)
            broker->connectTriggered(actions->action(ActionId::RemeasureInk),
                                     Handler([this] { m_commands->remeasureInk(); }));
    }
    if (book && book->isComplete() && inkBookExportService())
        broker->connectTriggered(actions->action(ActionId::Export), Handler([this] { m_commands->exportInkBook(); }));
    broker->connectTriggered(actions->action(ActionId::CompareInks),
                             Handler([this] { m_commands->openNewCompareSession(true); }));
    QAbstractItemView* view = itemView();
    if (!view || !view->hasFocus())
        return;
    QWidget* current = currentContextWidget();
    if (current == m_listView)
        broker->connectTriggered(m_listPosition, Handler([this] { arrangeListByPosition(); }));
    if (current == m_iconView) {
        broker->connectTriggered(m_iconPosition, Handler([this] { arrangeIconsByPosition(); }));
        broker->connectTriggered(m_iconName, Handler([this] { arrangeIconsByName(); }));
    }
    if (!inks.empty())
        broker->connectTriggered(actions->action(ActionId::GamutCheck), Handler([this] { m_commands->gamutCheck(); }));
    if (!inks.empty() && view == m_pagesView) {
        bool selectable = false;
        for (const InkModelPtr& ink : inks)
            selectable = selectable || ink->isSelectable();
        if (selectable)
            broker->connectTriggered(actions->action(ActionId::Copy),
                                     Handler([this] { m_commands->copySelectedInks(); }));
    }
    if (!writable)
        return;
    if (!inks.empty())
        broker->connectTriggered(actions->action(ActionId::Delete),
                                 Handler([this] { m_commands->deleteSelectedInks(); }));
    bool pasteable = false;
    for (const ColorObjectModelPtr& object : ColorObjectClipboard::instance()->objects())
        pasteable = pasteable || (object && object->isCopyable());
    if (pasteable)
        broker->connectTriggered(actions->action(ActionId::Paste), Handler([this] { m_commands->pasteInks(); }));
    if (inks.size() == 1) {
        broker->connectTriggered(actions->action(ActionId::Duplicate),
                                 Handler([this] { m_commands->duplicateSelectedInk(); }));
        broker->connectTriggered(actions->action(ActionId::Rename),
                                 Handler([this] { m_commands->renameSelectedInk(); }));
    }
}

QMenu* InkBookExplorerController::compareMenu()
{
    QAction* compare = windowActions() ? windowActions()->action(ActionId::CompareInks) : nullptr;
    if (!m_compareMenu) {
        m_compareMenu = new QMenu();
        if (compare) {
            m_compareMenu->setTitle(compare->text());
            m_compareMenu->setIcon(compare->icon());
        }
    } else {
        m_compareMenu->clear();
    }
    QAction* newWindow = m_compareMenu->addAction(translateToQString("NEW WINDOW"));
    sigfwd::connect(newWindow, &QAction::triggered, this, [this] { m_commands->openNewCompareSession(true); });
    InksCompareControl* control = InksCompareControl::instance();
    const std::vector<int> ids = control ? control->sessionIds() : std::vector<int>();
    if (!ids.empty())
        m_compareMenu->addSeparator();
    for (const int id : ids)
        if (const InksCompareSessionPtr session = control->getSession(id)) {
            QAction* entry = m_compareMenu->addAction(session->title());
            sigfwd::connect(entry, &QAction::triggered, this, [this, id] { m_commands->openCompareSession(id, true); });
        }
    return m_compareMenu;
}

void InkBookExplorerController::fillContextMenu(PopupMenu* menu, Actions* actions, QItemSelectionModel* selection)
{
    const auto add = [&](int id) {
        if (QAction* action = actions->action(id))
            menu->addAction(action);
    };
    add(ActionId::GamutCheck);
    menu->addMenu(compareMenu());
    add(ActionId::PrintInkBook);
    menu->addSeparator();
    const bool selected = selection && selection->hasSelection();
    if (selected) {
        for (const int id : {int(ActionId::Copy), int(ActionId::Paste), int(ActionId::Delete), int(ActionId::Rename),
                             int(ActionId::Duplicate)})
            add(id);
        menu->addSeparator();
        for (const int id : {int(ActionId::AddLabColor), int(ActionId::AddMeasuredInk), int(ActionId::RemeasureInk)})
            add(id);
    } else {
        add(ActionId::Paste);
    }
    menu->addSeparator();
    add(ActionId::Export);
    menu->addSeparator();
    QWidget* current = currentContextWidget();
    if (current == m_listView) {
        menu->addMenu(translateToQString("ARRANGE BY"))->addAction(m_listPosition);
        menu->addSeparator();
    } else if (current == m_iconView && !selected) {
        QMenu* arrange = menu->addMenu(translateToQString("ARRANGE BY"));
        arrange->addAction(m_iconPosition);
        arrange->addAction(m_iconName);
        menu->addSeparator();
    }
    ExplorerController::fillContextMenu(menu, actions, selection);
}

void InkBookExplorerController::arrangeListByPosition()
{
    if (currentContextWidget() == m_listView)
        m_listView->setLessThan(NaturalKeyOrder(&inkBookPositionKey), 1);
}

void InkBookExplorerController::arrangeIconsByPosition()
{
    if (currentContextWidget() == m_iconView)
        m_iconView->setLessThan(NaturalKeyOrder(&inkBookPositionKey));
}

void InkBookExplorerController::arrangeIconsByName()
{
    if (currentContextWidget() == m_iconView)
        m_iconView->setLessThan(&colorObjectLessByName);
}

void InkBookExplorerController::onInksCopied(const std::vector<InkModelPtr>& inks)
{
    if (QAbstractItemView* view = itemView())
        view->setFocus(Qt::OtherFocusReason);
    selectInks(inks);
    integrityTail();
}
