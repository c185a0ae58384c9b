// The strategies explorer: its views and columns, the enabling of the
// strategy verbs, the context menu and the verbs themselves.
#include "Strategies/StrategiesExplorerController.h"

#include "Keywords/ObjectMetaData.h"

#include "AppServices/InkSetNames.h"
#include "AppServices/LogStreams.h"
#include "AppServices/TextUtilities.h"
#include "Controller/ActionBroker.h"
#include "Controller/ActionIds.h"
#include "Controller/Actions.h"
#include "Controller/ContextArea.h"
#include "Controller/ExplorerListViews.h"
#include "Controller/WindowController.h"
#include "Imported/HueCoreShared/StrategyDatabase.h"
#include "Models/ColorLibraryContext.h"
#include "Models/ColorObjectDatabaseModel.h"
#include "Models/ColorObjectGroupModel.h"
#include "Models/InkModel.h"
#include "Models/LibrarySelectionModels.h"
#include "Models/ProfilesModel.h"
#include "Models/StrategyModel.h"
#include "Strategies/CreateStrategyDialog.h"
#include "Strategies/ProofToDigitalConversionDialog.h"
#include "Strategies/StrategiesToolBar.h"
#include "Strategies/StrategyEditorController.h"
#include "Strategies/StrategyGamutCheckController.h"
#include "Strategies/StrategyNames.h"
#include "View/ColorObjectErrorItems.h"
#include "View/ColorObjectItem.h"
#include "View/ColorObjectItemListModel.h"
#include "View/ColorObjectListColumns.h"
#include "View/ColorObjectListView.h"
#include "View/ColorObjectNameColumn.h"
#include "View/ColorObjectSearchModel.h"
#include "View/ColorObjectsSelectorDialog.h"
#include "View/ColumnWidthRememberer.h"
#include "View/DeleteWarnings.h"
#include "View/GamutActionButton.h"
#include "View/InkSetFilterActionGroup.h"
#include "View/LibrarySectionLists.h"
#include "View/MainWindow.h"
#include "View/StrategyLists.h"
#include "View/TranslatedTexts.h"
#include "View/ViewHelpers.h"
#include "Widgets/ItemPainting.h"
#include "Widgets/MultipleErrorsDialog.h"
#include "Widgets/PopupMenu.h"

#include <QAbstractItemView>
#include <QAction>
#include <QApplication>
#include <QItemSelectionModel>
#include <QMenu>
#include <QMessageBox>

#include <stdexcept>

// The view type key goes to the base class in the constructor. makeView() picks one of the two
// width keys by its grouped flag, so the plain and the grouped list do not share one stored set of
// widths.
const char* const StrategiesExplorerController::kViewTypeKey = "Strategies/ViewType";
const char* const StrategiesExplorerController::kListColumnWidthsKey = "Strategies/ListView/ColumnWidths";
const char* const StrategiesExplorerController::kGroupedListColumnWidthsKey = "Strategies/GroupedListView/ColumnWidths";

namespace {

// Null both for a null object and for an object that is not a StrategyModel, so the result has to
// be tested before use.
StrategyModelPtr asStrategy(const ColorObjectModelPtr& object)
{
    return boost::dynamic_pointer_cast<StrategyModel>(object);
}

// The digital printing group heads the grouped list whatever the sort order.
class StrategyGroupColumnDelegate : public GroupColumnDelegate
{
public:
    // The title is translated once, here. compareGroups() recognises the digital group by this
    // text alone, so it has to be exactly the text the grouped rows deliver.
    StrategyGroupColumnDelegate() : m_digitalGroupTitle(translateToQString("DIGITAL PRINTING COLOR STRATEGY")) {}

    // Negative puts left first, positive puts right first. Digital against another group gives -1,
    // the reverse gives 1, and digital against itself gives 0. Two other groups are compared by
    // title without regard to case, so "alpha" and "Alpha" count as the same group here.
    int compareGroups(const QModelIndex& left, const QModelIndex& right) const override
    {
        const QString a = left.data(10034).toString();
        const QString b = right.data(10034).toString();
        const bool aDigital = a == m_digitalGroupTitle;
        const bool bDigital = b == m_digitalGroupTitle;
        if (aDigital || bDigital)
            return aDigital == bDigital ? 0 : (aDigital ? -1 : 1);
        return a.compare(b, Qt::CaseInsensitive);
    }

private:
    QString m_digitalGroupTitle;
};

// Search texts for one object. It takes the effective profile and answers an empty list for an
// object that is no strategy or has no such profile, so that object offers no text from this
// source.
std::vector<QString> printProfileTexts(const ColorObjectModelPtr& object)
{
    if (const StrategyModelPtr strategy = asStrategy(object))
        if (const ProfileModelPtr profile = strategy->effectiveProfile())
            return {QString::fromStdString(profile->name())};
    return {};
}

// The searched text comes from inkSetNumber(), while inkSetFilterPredicate() below tests
// strategyInkSetNumber(). These are separate accessors, so one must not be swapped for the other
// as if they were the same.
std::vector<QString> inkSetTexts(const ColorObjectModelPtr& object)
{
    if (const StrategyModelPtr strategy = asStrategy(object))
        return {QString::fromStdString(inkSetName(strategy->inkSetNumber(), 1))};
    return {};
}

// Objects that are not strategies never pass the filter. How standardize affects the match is left
// to inkSetMatchesEntry().
bool inkSetFilterPredicate(const ColorObjectModelPtr& object, int inkSet, bool standardize)
{
    const StrategyModelPtr strategy = asStrategy(object);
    if (!strategy)
        return false;
    return inkSetMatchesEntry(strategy->strategyInkSetNumber(), inkSet, standardize);
}

// Asks the colour library by strategy name at the time of the call, rather than the model's own
// isWriteProtected(). Null answers false, so false alone does not prove that there is a strategy
// to delete.
bool isLibraryWriteProtected(const StrategyModelPtr& strategy)
{
    return strategy && TCMSDB_ColTransfGetIsWriteProtected(colorLibrary(), strategy->strategyName().c_str()) != 0;
}

// Returns the pressed standard button. Closing the box with Escape counts as No, because Qt takes
// the only No button as the escape button, so callers can test for No alone.
int askYesNo(QWidget* parent, const char* textKey)
{
    return QMessageBox::question(parent, translateToQString("MESSAGE"), translateToQString(textKey),
                                 QMessageBox::Yes | QMessageBox::No);
}

void warn(QWidget* parent, const QString& title, const QString& text)
{
    QMessageBox::warning(parent, title, text, QMessageBox::Ok);
}

} // namespace

// Both child controllers are created with this controller as parent before lists or actions exist,
// so the handlers can use them without a null check. childControllers() hands out the same two
// objects.
StrategiesExplorerController::StrategiesExplorerController(Controller* parent)
    : ListsExplorerController(parent, kViewTypeKey), m_strategyEditor(new StrategyEditorController(this)),
      m_gamutCheck(new StrategyGamutCheckController(this))
{}

StrategiesExplorerController::~StrategiesExplorerController() = default;

void StrategiesExplorerController::createActions(Actions* actions)
{
    ExplorerController::createActions(actions);
    auto* add = new QAction(QIcon(QStringLiteral(":/AddStrategyToolIcon.png")),
                            translateToQString("NEW COLOR STRATEGY"), actions);
    // False means the action was not registered under its id. It is then deleted here, since it
    // would otherwise stay behind as an unused child of actions. The two actions below follow the
    // same pattern.
    if (!actions->registerAction(ActionId::NewColorStrategy, add))
        delete add;
    auto* convert = new QAction(translateToQString("CONVERT TO DIGITAL STRATEGY"), actions);
    if (!actions->registerAction(ActionId::ConvertToDigitalStrategy, convert))
        delete convert;
    // Same text as the action above but under its own id, because a QAction has one font for all
    // the places it appears in. The context menu shows the bold one as its first entry for a
    // single proofing strategy, and connectActions() gives both the same handler.
    auto* bold = new QAction(translateToQString("CONVERT TO DIGITAL STRATEGY"), actions);
    QFont font = bold->font();
    font.setBold(true);
    bold->setFont(font);
    if (!actions->registerAction(ActionId::ConvertToDigitalStrategyOwnFont, bold))
        delete bold;
}

void StrategiesExplorerController::initialize()
{
    ExplorerController::initialize();
    createLists();

    m_toolBar = new StrategiesToolBar(contextArea()->toolArea(), this);
    contextArea()->toolArea()->addWidget(m_toolBar);
    setToolBar(m_toolBar);
    // The tool bar may have no gamut button. Dropped strategies open the gamut check directly,
    // while dropped inks first lead to a dialog that asks for the strategies to check them with.
    if (GamutActionButton* button = m_toolBar->gamutButton()) {
        button->strategiesDropped.connect([this](const GamutActionButton::Strategies& s) { onStrategiesDropped(s); });
        button->inksDropped.connect([this](const GamutActionButton::Inks& inks) { onInksDropped(inks); });
    }
    addSearchFilters();
}

// Adds the ink set filter and the texts to search in. Ink set and print profile are given as
// functions, so the texts are taken from the object and not from the list columns.
void StrategiesExplorerController::addSearchFilters()
{
    const boost::shared_ptr<ColorObjectSearchModel> search = searchModel();
    if (!search)
        return;
    search->addFilterSection(boost::shared_ptr<FilterByItemSection>(
        new InkSetFilterActionGroup(windowController()->actions(), &inkSetFilterPredicate)));
    search->addMatchAgainstItem(createColorObjectMatchAgainstTextItem(&inkSetTexts, nullptr));
    search->addMatchAgainstItem(createColorObjectMatchAgainstTextItem(&printProfileTexts, nullptr));
    search->addMatchAgainstItem(createColorObjectMatchAgainstTextItem(nullptr));
}

// Wires in-place renaming. SelectedClicked starts the editor on a click on an already selected
// row, validateNameEdit() judges the typed text and commitNameEdit() stores it. The lambdas hold
// this controller, so the column must not be used after the controller is gone.
boost::shared_ptr<ColumnDelegate> StrategiesExplorerController::makeNameColumn()
{
    boost::shared_ptr<ColumnDelegate> name = makeExplorerNameColumn("COLOR STRATEGY NAME");
    name->setEditable(true);
    name->setEditTriggers(QAbstractItemView::SelectedClicked);
    name->setEditValidator([this](const QModelIndex& i, const QVariant& v) { return validateNameEdit(i, v); });
    name->setDataSetter([this](const QModelIndex& i, const QVariant& v) { return commitNameEdit(i, v); });
    name->editCancelled.connect([this](const QModelIndex&) { onNameEditorClosed(); });
    return name;
}

// Builds one of the two lists. Each call makes its own column delegates, while both lists get the
// same group of strategies as parent model.
ColorObjectListView* StrategiesExplorerController::makeView(const boost::shared_ptr<ColorObjectListQtModel>& model,
                                                            bool grouped)
{
    std::vector<ColumnDelegatePtr> columns;
    if (grouped) {
        // The kind comes first here and the name second, so the name is column 0 in the plain list
        // but column 1 in the grouped one. That is why the name edit methods go to the sibling in
        // column 0 before they look up the strategy.
        columns.push_back(withIdentifier(ColumnDelegatePtr(new StrategyGroupColumnDelegate), "Kind"));
        columns.back()->setTitle(translateToQString("COLOR STRATEGY KIND"));
        columns.push_back(makeNameColumn());
    } else {
        columns.push_back(makeNameColumn());
        columns.push_back(withIdentifier(createKindColumnDelegate(), "Kind"));
    }
    columns.push_back(withIdentifier(createStrategyInkSubSetColumnDelegate(), "InkSubSet"));
    columns.push_back(withIdentifier(createStrategyPrintProfileColumnDelegate(), "PrintProfile"));
    columns.push_back(withIdentifier(createKeywordsColumnDelegate(), "Keywords"));
    if (grouped) {
        boost::shared_ptr<ItemGrouper> grouper(new ColorObjectItemGrouperByKind);
        grouper->setGroupPixmap(groupIcon(QPixmap(QStringLiteral(":/BigStrategyIcon.png"))));
        model->setItemGrouper(grouper);
    }
    ColorObjectListView* view =
        makeExplorerListView(this, model,
                             grouped ? QStringLiteral("STRATEGIES EXPLORER GROUPED LIST VIEW")
                                     : QStringLiteral("STRATEGIES EXPLORER LIST VIEW"),
                             columns, grouped ? kGroupedListColumnWidthsKey : kListColumnWidthsKey, widths(grouped));
    // The parent is null as long as there is no database, because strategiesGroupModel() then
    // answers an empty pointer.
    model->setParentModel(strategiesGroupModel());
    return view;
}

// Decides which strategies the explorer lists: proofing and digital ones. Other strategies of the
// database stay out of both lists, though onDuplicateStrategy() still takes their names into
// account.
bool StrategiesExplorerController::isExplorerStrategy(const ColorObjectModelPtr& object)
{
    return object && (object->isProofingStrategy() || object->isDigitalStrategy());
}

// Created on first use and then kept, so both lists share one filtered group. Without a database
// nothing is kept, and a later call tries again.
boost::shared_ptr<ColorObjectFilteredGroupModel> StrategiesExplorerController::strategiesGroupModel()
{
    if (!m_groupModel) {
        const ColorObjectDatabaseModelPtr& database = colorObjectDatabaseModel();
        if (!database)
            return {};
        m_groupModel.reset(new ColorObjectFilteredGroupModel(database->strategies(), std::string()));
        m_groupModel->setFilter(&StrategiesExplorerController::isExplorerStrategy);
    }
    return m_groupModel;
}

void StrategiesExplorerController::childControllers(std::vector<boost::shared_ptr<Controller>>& children)
{
    // Replaces what the vector held before instead of adding to it.
    children = {m_strategyEditor, m_gamutCheck};
}

std::string StrategiesExplorerController::title() const
{
    return translateToQString("ALL COLOR STRATEGIES").toStdString();
}

QPixmap StrategiesExplorerController::smallIcon() const { return QPixmap(QStringLiteral(":/SmallStrategiesIcon.png")); }

void StrategiesExplorerController::attachViews()
{
    ExplorerController::attachViews();
    contextArea()->titleArea()->hide();
    clearContextContentsFactory();
    showSelectedObjectAndNavigatorAreas();
}

int StrategiesExplorerController::librarySection() const { return StrategiesSection; }

void StrategiesExplorerController::showListView()
{
    showExplorerListView(this, m_listView);
    contextArea()->toolArea()->show();
}

void StrategiesExplorerController::showGroupedListView()
{
    showExplorerListView(this, m_groupedListView);
    contextArea()->toolArea()->show();
}

// Goes through editStrategy(), so a double click on a classic strategy opens the conversion dialog
// and not the editor.
void StrategiesExplorerController::colorObjectDoubleClicked(boost::shared_ptr<ColorObjectModel> object)
{
    editStrategy(object);
}

// Gives handlers to the verbs that fit the current selection and focus. The conditions here must
// agree with what the handlers can deal with.
void StrategiesExplorerController::connectActions(Actions* actions, ActionBroker* broker)
{
    using Handler = boost::function<void()>;
    const std::vector<ColorObjectModelPtr> selection = selectedColorObjects();
    // Open needs a single object that is not a proofing strategy, but no focus in the list. The
    // handler keeps the object itself, so it opens this one even if the selection changes before
    // it is triggered.
    if (selection.size() == 1 && !selection.front()->isProofingStrategy()) {
        const ColorObjectModelPtr object = selection.front();
        broker->connectTriggered(actions->action(ActionId::Open), Handler([this, object] { editStrategy(object); }));
    }
    ExplorerController::connectActions(actions, broker);
    broker->connectTriggered(actions->action(ActionId::CheckGamut), Handler([this] { onCheckGamut(); }));

    QAbstractItemView* view = itemView();
    // An open menu takes the focus from the list. Without the QMenu test the verbs in the context
    // menu would get no handler while the menu has the focus.
    const bool focused = (view && view->hasFocus()) || qobject_cast<QMenu*>(QApplication::focusWidget());
    if (focused && !selection.empty()) {
        // The counts are compared with the selection size to demand that all objects qualify. With
        // three selected and two of them proofing strategies, classic is 2, not 3, and conversion
        // gets no handler.
        std::size_t writable = 0, withoutFlag = 0, classic = 0;
        bool deletable = false;
        for (const ColorObjectModelPtr& object : selection) {
            writable += object->isWriteProtected() ? 0 : 1;
            withoutFlag += object->hasFlag0x20() ? 0 : 1;
            classic += object->isProofingStrategy() ? 1 : 0;
            // One deletable object is enough, unlike the counts above, because
            // onDeleteStrategies() passes over the protected ones and reports them.
            deletable = deletable || !isLibraryWriteProtected(asStrategy(object));
        }
        broker->connectTriggered(actions->action(ActionId::GamutCheck), Handler([this] { onGamutCheck(); }));
        broker->connectTriggered(actions->action(ActionId::Export), Handler([this] { onExportStrategies(); }));
        if (selection.size() == 1 && writable == 1)
            broker->connectTriggered(actions->action(ActionId::Rename), Handler([this] { onRenameStrategy(); }));
        if (deletable)
            broker->connectTriggered(actions->action(ActionId::Delete), Handler([this] { onDeleteStrategies(); }));
        if (classic == selection.size())
            for (const int id : {ActionId::ConvertToDigitalStrategy, ActionId::ConvertToDigitalStrategyOwnFont})
                broker->connectTriggered(actions->action(id), Handler([this] { onConvertToDigital(); }));
        if (selection.size() == 1 && withoutFlag == 1)
            broker->connectTriggered(actions->action(ActionId::Duplicate), Handler([this] { onDuplicateStrategy(); }));
    }
    // Creating a strategy depends on neither selection nor focus, so it stays outside the block
    // above.
    broker->connectTriggered(actions->action(ActionId::NewColorStrategy), Handler([this] { onNewStrategy(); }));
}

// A function-local static is built on first use, so the services can be installed even while other
// static objects are still being set up.
StrategyExportServices& installedExportServices()
{
    static StrategyExportServices installed;
    return installed;
}

// Copies the services into the one shared instance. A reference obtained earlier from
// strategyExportServices() therefore shows the new ones.
void setStrategyExportServices(const StrategyExportServices& services) { installedExportServices() = services; }
const StrategyExportServices& strategyExportServices() { return installedExportServices(); }

// Builds one exporter for each object that allows it and exports those together. With three
// selected, one incomplete and one without an exporter, the user is warned and the remaining one
// is still exported.
void StrategiesExplorerController::onExportStrategies()
{
    const std::vector<ColorObjectModelPtr> selection = selectedColorObjects();
    const StrategyExportServices& installed = installedExportServices();
    std::vector<boost::shared_ptr<AbstractExporter>> exporters;
    for (const ColorObjectModelPtr& object : selection) {
        // Skipped without a log entry, but the size comparison below still counts it as not
        // exportable.
        if (!object || !object->isComplete())
            continue;
        // This text is what gets logged when no creating function is installed.
        std::string errorText = "COLOR OBJECT CANNOT BE EXPORTED";
        boost::shared_ptr<AbstractExporter> exporter;
        if (installed.createStrategyExporter)
            exporter = installed.createStrategyExporter(object, errorText);
        if (exporter)
            exporters.push_back(exporter);
        else
            logErrorStream() << "Error creating strategy exporter: " << errorText << std::endl;
    }
    if (exporters.size() != selection.size())
        warn(itemView(), QString(), translateToQString("SOME OF THE SELECTED COLOR STRATEGIES CANNOT BE EXPORTED."));
    if (!exporters.empty() && installed.exportColorObjects)
        installed.exportColorObjects(windowController()->mainWindow(), exporters);
}

// Puts the entries in a fixed order and leaves it to connectActions() which of them have a
// handler. Ids without an action are left out.
void StrategiesExplorerController::fillContextMenu(PopupMenu* menu, Actions* actions, QItemSelectionModel* selection)
{
    const std::vector<ColorObjectModelPtr> objects = selectedColorObjects();
    auto add = [menu, actions](int id) {
        if (QAction* action = actions->action(id))
            menu->addAction(action);
    };
    if (objects.size() == 1) {
        // The bold first entry names what a double click does: conversion for a proofing strategy,
        // opening for the rest.
        add(objects.front()->isProofingStrategy() ? ActionId::ConvertToDigitalStrategyOwnFont : ActionId::OpenBold);
        menu->addSeparator();
    }
    add(ActionId::GamutCheck);
    menu->addSeparator();
    for (const int id : {ActionId::Delete, ActionId::Rename, ActionId::Duplicate})
        add(id);
    menu->addSeparator();
    // A single proofing strategy already has its bold conversion entry at the top, so the plain
    // one is added only for two or more objects.
    if (objects.size() >= 2) {
        add(ActionId::ConvertToDigitalStrategy);
        menu->addSeparator();
    }
    add(ActionId::Export);
    add(ActionId::Import);
    menu->addSeparator();
    ExplorerController::fillContextMenu(menu, actions, selection);
}

void StrategiesExplorerController::editStrategy(const ColorObjectModelPtr& object)
{
    if (!object)
        return;
    // Classic strategies are converted, never edited.
    if (object->hasFlag0x20()) {
        // The conversion works on the current selection, not on the object passed in, so a caller
        // must have that object selected.
        onConvertToDigital();
        return;
    }
    const StrategyModelPtr strategy = asStrategy(object);
    if (!strategy)
        return;
    m_strategyEditor->setStrategy(strategy);
    windowController()->activateContext(m_strategyEditor.get());
}

// Lets the user convert the selected strategies, then brings the models in line with the library
// and removes the classic strategies the dialog names.
void StrategiesExplorerController::onConvertToDigital()
{
    const std::vector<ColorObjectModelPtr> selection = selectedColorObjects();
    std::vector<std::string> names;
    std::vector<ColorObjectModelPtr> toRemove;
    {
        ProofToDigitalConversionDialog dialog(contextArea()->currentWidget(), selection);
        // The result of exec() is not looked at. The two lists read from the dialog alone decide
        // what is refreshed and removed, and the block ends the dialog before that work starts.
        dialog.exec();
        names = dialog.targetStrategyNames();
        toRemove = dialog.classicStrategiesToRemove();
    }
    // The converted strategies are refreshed before the classic ones are removed.
    if (const ColorObjectDatabaseModelPtr& database = colorObjectDatabaseModel())
        for (const std::string& name : names)
            database->strategies()->refreshStrategy(name);
    for (const ColorObjectModelPtr& object : toRemove) {
        const StrategyModelPtr strategy = asStrategy(object);
        if (!strategy)
            continue;
        // Copied before the removal so that the error message can still name the strategy. A
        // failed removal is reported at once and the loop goes on with the next one.
        const std::string name = strategy->strategyName();
        try {
            strategy->remove(true);
        } catch (const std::exception& e) {
            // Both placeholders at once: "%2" in a name stays as it is.
            warn(itemView(), translateToQString("MESSAGE"),
                 translateToQString("ERROR DELETING COLOR STRATEGY %1: %2")
                     .arg(QString::fromUtf8(name.c_str()), QString::fromUtf8(e.what())));
        }
    }
}

// The common end of all ways into the gamut check. Without strategies it does nothing, so the
// current context stays. Strategies and inks are handed over before the context is activated, and
// the ink list may be empty.
void StrategiesExplorerController::openGamutCheck(const std::vector<StrategyModelPtr>& strategies,
                                                  const std::vector<InkModelPtr>& inks)
{
    if (strategies.empty())
        return;
    m_gamutCheck->setStrategies(strategies);
    m_gamutCheck->setInks(inks);
    windowController()->activateContext(m_gamutCheck.get());
}

// Compares the whole name with regard to case. The answer tells onDuplicateStrategy() whether
// there is a row to start renaming in.
bool StrategiesExplorerController::selectStrategyByName(const std::string& name)
{
    return selectFirstRow([&](const QModelIndex& index) {
        const StrategyModelPtr strategy = asStrategy(colorObjectAt(index));
        return strategy && strategy->strategyName() == name;
    });
}

// Leaves out selected objects that are not strategies, so the result can be shorter than the
// selection or empty, which openGamutCheck() accepts.
std::vector<StrategyModelPtr> StrategiesExplorerController::selectedStrategyModels() const
{
    std::vector<StrategyModelPtr> strategies;
    for (const ColorObjectModelPtr& object : selectedColorObjects())
        if (const StrategyModelPtr strategy = asStrategy(object))
            strategies.push_back(strategy);
    return strategies;
}

void StrategiesExplorerController::onNewStrategy()
{
    CreateStrategyDialog dialog(ProfileModelPtr(), std::string(), 1, contextArea()->currentWidget());
    dialog.setWindowTitle(translateToQString("NEW COLOR STRATEGY"));
    if (dialog.exec() != QDialog::Accepted)
        return;
    const std::string name = dialog.strategyName();
    if (name.empty())
        return;
    // The list has to be refreshed before the selection, since the new strategy needs a row before
    // it can be found by name.
    refreshAndFocus();
    selectStrategyByName(name);
    // The strategy is looked up in the database and not through the selected row, so opening it
    // does not depend on the row being found in the list.
    if (dialog.openForEditing())
        if (const ColorObjectDatabaseModelPtr& database = colorObjectDatabaseModel())
            if (const StrategyModelPtr strategy = database->strategies()->findStrategy(name))
                editStrategy(strategy);
}

// Saves a copy under a free name, carries over keywords and collections, and then opens the name
// editor on the copy.
void StrategiesExplorerController::onDuplicateStrategy()
{
    QAbstractItemView* view = itemView();
    if (!view || !view->selectionModel() || view->selectionModel()->selectedRows(0).size() != 1)
        return;
    const StrategyModelPtr source = asStrategy(colorObjectAt(view->selectionModel()->selectedRows(0).front()));
    const ColorObjectDatabaseModelPtr& database = colorObjectDatabaseModel();
    if (!source || !database)
        return;
    // Collects names from the whole database, including strategies the explorer does not list, so
    // that the new name is checked against those too.
    std::vector<std::string> taken;
    for (int i = 0; i < database->strategies()->numStrategies(); ++i)
        if (const StrategyModelPtr s = database->strategies()->strategy(i))
            taken.push_back(s->strategyName());
    const std::string name = uniqueStrategyName(source->strategyName(), taken);
    // Writes the source's library handle under the new name. A result other than 0 is a failure,
    // and nothing has been added to the models by then.
    if (TCMS_ColTransfSave(source->handle(), name.c_str(), nullptr) != 0) {
        logErrorStream() << "TCMS_ColTransfSave() failed for strategy: " << source->strategyName() << std::endl;
        warn(view, translateToQString("MESSAGE"),
             translateToQString("ERROR DUPLICATING COLOR STRATEGY: %1").arg(QString::fromStdString(lastErrorText())));
        return;
    }
    // The models learn of the saved copy through the refresh. Keywords and collections are then
    // stored from the source's database record in a separate step, which needs the refreshed
    // model.
    if (const StrategyModelPtr copy = database->strategies()->refreshStrategy(name))
        copy->storeKeywordsAndCollections(source->databaseRecord(), true);
    if (selectStrategyByName(name)) {
        // The user did not choose the generated name, so the first rename goes without the
        // confirmation question. commitNameEdit() switches the question on again.
        m_confirmRename = false;
        startRename();
    }
}

// Removes what can be removed and collects the failures for one dialog at the end. With three
// selected and one write protected, two removals are tried and the dialog lists the protected one.
void StrategiesExplorerController::onDeleteStrategies()
{
    std::vector<ColorObjectModelPtr> list = selectedColorObjects();
    if (list.empty())
        return;
    QWidget* parent = itemView();
    const bool several = list.size() > 1;
    const int answer = confirmDeleteColorObjects(parent, list, true);
    // The second question is asked only after the answer DeleteUnlinked, and its wording follows
    // the number of objects selected at the start.
    if (answer == DeleteUnlinked
        && askYesNo(parent, several ? "ARE YOU SURE YOU WANT TO DELETE THE SELECTED COLOR STRATEGIES?"
                                    : "ARE YOU SURE YOU WANT TO DELETE THE SELECTED COLOR STRATEGY?")
               == QMessageBox::No)
        return;
    std::vector<ErrorItemPtr> errors;
    for (const ColorObjectModelPtr& object : list) {
        const StrategyModelPtr strategy = asStrategy(object);
        if (!strategy)
            continue;
        // Tested again for each strategy, because the verb is available as soon as one selected
        // object is not protected.
        if (isLibraryWriteProtected(strategy)) {
            errors.emplace_back(new ColorObjectErrorItem(
                0, object, translateToQString("COLOR STRATEGY IS READ ONLY AND CANNOT BE DELETED")));
            continue;
        }
        try {
            strategy->remove(true);
        } catch (const std::exception& e) {
            // The exception ends only this removal. Its text is passed through the translation, so
            // an error text that is a known key appears translated.
            errors.emplace_back(new ColorObjectErrorItem(
                1, object, translateToQString("ERROR DELETING COLOR STRATEGY: %1").arg(translateToQString(e.what()))));
        }
    }
    if (errors.empty())
        return;
    MultipleErrorsDialog dialog(parent);
    dialog.setWindowTitle(translateToQString("ERROR DELETING COLOR STRATEGIES"));
    dialog.setMessage(translateToQString("THE FOLLOWING COLOR STRATEGIES WERE NOT DELETED:"));
    dialog.addErrors(errors);
    dialog.exec();
}

// The edited index may lie in column 1 of the grouped list, so the object is taken from column 0
// of the same row.
int StrategiesExplorerController::validateNameEdit(const QModelIndex& index, const QVariant& value)
{
    return validateStrategyRename(itemView(), colorObjectAt(index.sibling(index.row(), 0)),
                                  value.toString().toStdString());
}

// Renames the strategy after an edit in the name column. True means the new name was stored; an
// unchanged name, a No and a failed rename all answer false.
bool StrategiesExplorerController::commitNameEdit(const QModelIndex& index, const QVariant& value)
{
    // Read before it is reset, as the exception from the question holds for one edit. Resetting it
    // ahead of the early returns means that even an edit left unchanged brings the question back
    // for the next rename.
    const bool confirm = m_confirmRename;
    // Committing closes the editor as well.
    m_confirmRename = true;
    const StrategyModelPtr strategy = asStrategy(colorObjectAt(index.sibling(index.row(), 0)));
    const std::string name = value.toString().toStdString();
    if (!strategy || name == strategy->strategyName())
        return false;
    if (confirm
        && askYesNo(itemView(), "ARE YOU SURE YOU WANT TO RENAME THE SELECTED COLOR STRATEGY?") == QMessageBox::No)
        return false;
    try {
        strategy->rename(name);
        strategy->notifyChanged();
        // The row is looked up by its new name once the change has been announced, so the renamed
        // strategy is selected wherever it now stands in the list.
        selectStrategyByName(name);
        return true;
    } catch (const std::exception& e) {
        std::string text = e.what();
        // An exception without text would leave the message without a reason, so the last error
        // text stands in for it.
        if (text.empty())
            text = lastErrorText();
        warn(itemView(), translateToQString("MESSAGE"),
             translateToQString("ERROR RENAMING COLOR STRATEGY: %1").arg(QString::fromStdString(text)));
        return false;
    }
}

// Has a handler even with nothing selected, and then asks for strategies. onGamutCheck() is the
// verb for a selection and does nothing without one.
void StrategiesExplorerController::onCheckGamut()
{
    if (selectedColorObjects().empty())
        chooseStrategiesForGamutCheck({});
    else
        openGamutCheck(selectedStrategyModels(), {});
}

void StrategiesExplorerController::onGamutCheck()
{
    // The selection is read anew, as it may have changed since the handler was connected.
    if (!selectedColorObjects().empty())
        openGamutCheck(selectedStrategyModels(), {});
}

void StrategiesExplorerController::onStrategiesDropped(const std::vector<StrategyModelPtr>& strategies)
{
    openGamutCheck(strategies, {});
}

// Inks alone are not enough for a check. The strategies are asked for even when some are selected,
// with those offered as the initial choice.
void StrategiesExplorerController::onInksDropped(const std::vector<InkModelPtr>& inks)
{
    chooseStrategiesForGamutCheck(inks);
}

void StrategiesExplorerController::chooseStrategiesForGamutCheck(const std::vector<InkModelPtr>& inks)
{
    ColorObjectsSelectorDialog dialog(itemView());
    dialog.setMessageText(translateToQString("SELECT COLOR STRATEGIES TO LOAD IN THE GAMUT CHECK TOOL:"));
    dialog.setInitialSelection(selectedColorObjects(), "COLOR STRATEGIES");
    const std::vector<StrategyModelPtr> chosen = selectColorObjects<StrategyModel>(&dialog, nullptr);
    // Choosing nothing drops the inks as well and leaves the current context in place.
    if (chosen.empty())
        return;
    openGamutCheck(chosen, inks);
}
