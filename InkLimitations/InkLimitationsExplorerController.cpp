// Ink limitations explorer: its list, actions by selection, context menu
// and verbs.
#include "InkLimitations/InkLimitationsExplorerController.h"

#include "Keywords/ObjectMetaData.h"

#include "AppServices/LogStreams.h"
#include "AppServices/TextLookup.h"
#include "AppServices/TextUtilities.h"
#include "Controller/ActionBroker.h"
#include "Controller/ActionIds.h"
#include "Controller/Actions.h"
#include "Controller/ContextArea.h"
#include "Controller/ExplorerListViews.h"
#include "Controller/NavigatorArea.h"
#include "Controller/WindowController.h"
#include "InkLimitations/InkLimitationDetails.h"
#include "InkLimitations/NewInkLimitationSet.h"
#include "Models/ColorObjectDatabaseModel.h"
#include "Models/DigitalPressCalibrationModel.h"
#include "Models/InkLimitationModel.h"
#include "Models/InkLimitationsModel.h"
#include "Models/LibrarySelectionModels.h"
#include "View/ColorObjectErrorItems.h"
#include "View/ColorObjectListColumns.h"
#include "View/ColorObjectListView.h"
#include "View/ColorObjectNameColumn.h"
#include "View/ColumnWidthRememberer.h"
#include "View/DeleteWarnings.h"
#include "View/LibrarySectionLists.h"
#include "View/NameRules.h"
#include "View/TranslatedTexts.h"
#include "View/ViewHelpers.h"
#include "Widgets/MultipleErrorsDialog.h"
#include "Widgets/PopupMenu.h"

#include "Imported/HueInkCapShared/InkLimitSets.h"

#include <QAction>
#include <QIcon>
#include <QItemSelectionModel>
#include <QMessageBox>

#include <ostream>

namespace {

InkLimitationModelPtr asInkLimitation(const ColorObjectModelPtr& object)
{
    return boost::dynamic_pointer_cast<InkLimitationModel>(object);
}

std::string utf8(const QVariant& text) { return text.toString().toUtf8().toStdString(); }

QModelIndexList selectedRowsOf(QAbstractItemView* view)
{
    return view && view->selectionModel() ? view->selectionModel()->selectedRows(0) : QModelIndexList();
}

} // namespace

InkLimitationsToolBar::InkLimitationsToolBar(QWidget* parent, InkLimitationsExplorerController* explorer)
    : ContextToolBar(parent)
{
    WindowController* window = explorer ? explorer->windowController() : nullptr;
    if (Actions* actions = window ? window->actions() : nullptr)
        if (QAction* action = actions->toolBarAction(ActionId::AddInkLimitationSet))
            addAction(action);
}

InkLimitationsToolBar::~InkLimitationsToolBar() = default;

const char* const InkLimitationsExplorerController::kViewTypeKey = "InkLimitations/ViewType";
const char* const InkLimitationsExplorerController::kListColumnWidthsKey = "InkLimitations/ListView/ColumnWidths";

InkLimitationsExplorerController::InkLimitationsExplorerController(Controller* parent)
    : ExplorerController(parent, kViewTypeKey)
{}

InkLimitationsExplorerController::~InkLimitationsExplorerController() = default;

void InkLimitationsExplorerController::createActions(Actions* actions)
{
    ExplorerController::createActions(actions);
    if (actions->action(ActionId::AddInkLimitationSet))
        return;
    auto* action = new QAction(QIcon(QStringLiteral(":/AddInkLimitationSetToolIcon.png")),
                               translateToQString("ADD INK LIMITATION SET..."), actions);
    const QString tip = translateToQString("THIS WILL START A WIZARD TO CREATE A NEW INK LIMITATION");
    action->setToolTip(tip);
    action->setStatusTip(tip);
    actions->registerAction(ActionId::AddInkLimitationSet, action);
}

void InkLimitationsExplorerController::initialize()
{
    ExplorerController::initialize();
    m_listModel.reset(new ColorObjectListQtModel(0));

    auto name = createColorObjectNameColumnDelegate();
    name->setShowStateIcons(true);
    name->setTitle(translateToQString("INK LIMITATION NAME"));
    name->setIdentifier("Name");
    name->setEditable(true);
    name->setEditTriggers(4);
    name->setEditValidator(
        [this](const QModelIndex& index, const QVariant& text) { return validateInkLimitationName(index, text); });
    name->setDataSetter(
        [this](const QModelIndex& index, const QVariant& text) { return applyInkLimitationName(index, text); });
    name->editCancelled.connect([this](const QModelIndex&) { onNameEditAbandoned(); });
    const std::vector<ColumnDelegatePtr> columns = {
        name,
        withIdentifier(createInkLimitationsInkSetColumnDelegate(), "Ink Set"),
        withIdentifier(createDateModifiedColumnDelegate(), "DateModified"),
        withIdentifier(createKeywordsColumnDelegate(), "Keywords"),
    };
    m_listView = makeExplorerListView(this, m_listModel, QStringLiteral("INK LIMITATIONS EXPLORER LIST VIEW"), columns,
                                      kListColumnWidthsKey, m_listWidths);
    if (const ColorObjectDatabaseModelPtr& database = colorObjectDatabaseModel())
        m_listModel->setParentModel(database->inkLimitations());
    ContextArea* area = contextArea();
    area->addWidget(m_listView);

    m_toolBar = new InkLimitationsToolBar(area->toolArea(), this);
    area->toolArea()->addWidget(m_toolBar);
    setToolBar(m_toolBar);

    if (windowController()->selectedObjectAreaProvider) {
        m_selectedItemView = new InkLimitationSelectedItemView(windowController()->selectedObjectArea());
        setSelectedObjectView(m_selectedItemView);
    }
}

std::string InkLimitationsExplorerController::title() const { return localizeKey("ALL INK LIMITATIONS"); }

void InkLimitationsExplorerController::saveSettings()
{
    ExplorerController::saveSettings();
    if (m_listWidths)
        m_listWidths->save();
}

void InkLimitationsExplorerController::restoreSettings()
{
    ExplorerController::restoreSettings();
    if (m_listWidths)
        m_listWidths->restore();
}

int InkLimitationsExplorerController::librarySection() const { return InkLimitationsSection; }

bool InkLimitationsExplorerController::isViewTypeSupported(ViewType type) const { return type == ViewType::List; }

void InkLimitationsExplorerController::showListView()
{
    showExplorerListView(this, m_listView);
    // Its own tool, whichever section showed the band before.
    contextArea()->toolArea()->show();
}

void InkLimitationsExplorerController::colorObjectDoubleClicked(boost::shared_ptr<ColorObjectModel>) {}

void InkLimitationsExplorerController::connectActions(Actions* actions, ActionBroker* broker)
{
    ExplorerController::connectActions(actions, broker);
    using Handler = boost::function<void()>;
    broker->connectTriggered(actions->action(ActionId::AddInkLimitationSet),
                             Handler([this] { addInkLimitationSet(); }));
    const QModelIndexList rows = selectedRowsOf(itemView());
    if (rows.size() != 1)
        return;
    const ColorObjectModelPtr object = colorObjectFromIndex(rows.front());
    if (!object)
        return;
    broker->connectTriggered(actions->action(ActionId::Duplicate), Handler([this] { duplicateSelected(); }));
    if (!object->isWriteProtected()) {
        broker->connectTriggered(actions->action(ActionId::Rename), Handler([this] { startRename(); }));
        broker->connectTriggered(actions->action(ActionId::Delete), Handler([this] { deleteSelected(); }));
    }
}

void InkLimitationsExplorerController::fillContextMenu(PopupMenu* menu, Actions* actions,
                                                       QItemSelectionModel* selection)
{
    if (selection && selection->hasSelection()) {
        for (const int id : {ActionId::Delete, ActionId::Rename, ActionId::Duplicate})
            if (QAction* action = actions->action(id))
                menu->addAction(action);
        menu->addSeparator();
    }
    ExplorerController::fillContextMenu(menu, actions, selection);
}

std::vector<ColorObjectModelPtr> InkLimitationsExplorerController::selectedInkLimitations() const
{
    std::vector<ColorObjectModelPtr> objects;
    for (const QModelIndex& index : selectedRowsOf(itemView()))
        if (ColorObjectModelPtr object = colorObjectFromIndex(index))
            objects.push_back(object);
    return objects;
}

bool InkLimitationsExplorerController::selectInkLimitationByName(const std::string& name)
{
    QAbstractItemView* view = itemView();
    if (!view || !view->model())
        return false;
    QAbstractItemModel* model = view->model();
    for (int row = 0; row < model->rowCount(); ++row) {
        const QModelIndex index = model->index(row, 0);
        const ColorObjectModelPtr object = colorObjectFromIndex(index);
        if (!object || object->name() != name)
            continue;
        view->scrollTo(index, QAbstractItemView::EnsureVisible);
        view->selectionModel()->select(index, QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
        view->selectionModel()->setCurrentIndex(index, QItemSelectionModel::NoUpdate);
        return true;
    }
    return false;
}

void InkLimitationsExplorerController::startRename()
{
    const QModelIndexList rows = selectedRowsOf(itemView());
    if (rows.size() == 1)
        itemView()->edit(rows.front());
}

void InkLimitationsExplorerController::selectColorObjects(const std::vector<ColorObjectModelPtr>& objects)
{
    if (!m_listView)
        return;
    m_listView->selectColorObjects(objects, 1, QAbstractItemView::EnsureVisible);
    m_listView->setFocus(Qt::OtherFocusReason);
}

QWidget* InkLimitationsExplorerController::dialogParent() const
{
    if (QAbstractItemView* view = itemView())
        return view;
    return contextArea();
}

void InkLimitationsExplorerController::addInkLimitationSet()
{
    const InkLimitationModelPtr made = createInkLimitationSet(contextArea(), {});
    if (!made)
        return;
    const ColorObjectDatabaseModelPtr& database = colorObjectDatabaseModel();
    InkLimitationModelPtr model = database ? database->inkLimitations()->refreshInkLimitation(made->name()) : made;
    if (!model)
        model = made;
    refreshAndFocus();
    if (itemView() && itemView()->selectionModel())
        itemView()->selectionModel()->clearSelection();
    selectColorObjects({model});
}

void InkLimitationsExplorerController::duplicateSelected()
{
    QAbstractItemView* view = itemView();
    const QModelIndexList rows = selectedRowsOf(view);
    if (!view || rows.size() != 1)
        return;
    const InkLimitationModelPtr limitation = asInkLimitation(colorObjectFromIndex(rows.front()));
    if (!limitation)
        return;
    const std::string newName = makeUniqueInkLimitationName(limitation->name());
    if (newName.empty() || TCMSIL_InkLimitSave(limitation->handle(), newName.c_str()) != 0) {
        logErrorStream() << "TCMSIL_InkLimitSave() failed for ink limitation: " << limitation->name() << std::endl;
        QMessageBox::warning(
            view, translateToQString("MESSAGE"),
            translateToQString("ERROR DUPLICATING INK LIMITATION: %1").arg(QString::fromUtf8(lastErrorText().c_str())),
            QMessageBox::Ok);
        return;
    }
    const ColorObjectDatabaseModelPtr& database = colorObjectDatabaseModel();
    if (const InkLimitationModelPtr copy =
            database ? database->inkLimitations()->refreshInkLimitation(newName) : InkLimitationModelPtr())
        copy->storeKeywordsAndCollections(limitation->databaseRecord(), true);
    if (selectInkLimitationByName(newName)) {
        m_confirmRename = false;
        startRename();
    }
}

void InkLimitationsExplorerController::deleteSelected()
{
    std::vector<ColorObjectModelPtr> limitations = selectedInkLimitations();
    if (limitations.empty())
        return;
    QWidget* parent = dialogParent();
    const int answer = confirmDeleteColorObjects(parent, limitations, true);
    if (answer == DeleteCancelled)
        return;
    if (answer == DeleteUnlinked) {
        const char* question = limitations.size() >= 2 ? "ARE YOU SURE YOU WANT TO DELETE THE SELECTED INK LIMITATIONS?"
                                                       : "ARE YOU SURE YOU WANT TO DELETE THE SELECTED INK LIMITATION?";
        if (QMessageBox::question(parent, translateToQString("MESSAGE"), translateToQString(question),
                                  QMessageBox::Yes | QMessageBox::No)
            != QMessageBox::Yes)
            return;
    }
    std::vector<ErrorItemPtr> errors;
    for (const ColorObjectModelPtr& object : limitations) {
        if (object->isWriteProtected()) {
            errors.push_back(createColorObjectErrorItem(
                0, object, translateToQString("THE INK LIMITATION IS READ ONLY AND CANNOT BE DELETED")));
            continue;
        }
        try {
            if (const InkLimitationModelPtr limitation = asInkLimitation(object))
                limitation->remove(true);
        } catch (const std::exception& error) {
            errors.push_back(createColorObjectErrorItem(
                1, object,
                translateToQString("ERROR DELETING INK LIMITAION: %1").arg(translateToQString(error.what()))));
        }
    }
    if (errors.empty())
        return;
    MultipleErrorsDialog dialog(parent);
    dialog.setWindowTitle(translateToQString("ERROR DELETING INK LIMITATIONS"));
    dialog.setMessage(translateToQString("THE FOLLOWING INK LIMITATIONS WERE NOT DELETED:"));
    dialog.addErrors(errors);
    dialog.exec();
}

int InkLimitationsExplorerController::validateInkLimitationName(const QModelIndex& index, const QVariant& text)
{
    const ColorObjectModelPtr object = colorObjectFromIndex(index.sibling(index.row(), 0));
    return checkInkLimitationName(dialogParent(), utf8(text), false, object ? object->name() : std::string(),
                                  translateToQString("RENAME INK LIMITATION"));
}

bool InkLimitationsExplorerController::applyInkLimitationName(const QModelIndex& index, const QVariant& text)
{
    const InkLimitationModelPtr limitation = asInkLimitation(colorObjectFromIndex(index.sibling(index.row(), 0)));
    const std::string newName = utf8(text);
    if (!limitation || newName == limitation->name())
        return false;
    if (m_confirmRename
        && QMessageBox::question(dialogParent(), translateToQString("QUESTION"),
                                 translateToQString("ARE YOU SURE YOU WANT TO RENAME THE SELECTED INK LIMITATION SET?"),
                                 QMessageBox::Yes | QMessageBox::No)
               == QMessageBox::No)
        return false;
    try {
        limitation->rename(newName);
        limitation->notifyChanged();
        selectInkLimitationByName(newName);
        return true;
    } catch (const std::exception& error) {
        const std::string reason = *error.what() ? std::string(error.what()) : lastErrorText();
        QMessageBox::warning(
            dialogParent(), translateToQString("MESSAGE"),
            translateToQString("ERROR RENAMING INK LIMITATION: %1").arg(QString::fromUtf8(reason.c_str())),
            QMessageBox::Ok);
        return false;
    }
}

void InkLimitationsExplorerController::onNameEditAbandoned() { m_confirmRename = true; }
