// Layouts explorer: its two lists, its actions by selection, its context
// menu and its verbs.
#include "Layouts/LayoutsExplorerController.h"

#include "Models/LayoutNames.h"

#include "Keywords/ObjectMetaData.h"

#include "AppServices/LogStreams.h"
#include "AppServices/PostedCalls.h"
#include "AppServices/TextLookup.h"
#include "AppServices/TextUtilities.h"
#include "Controller/ActionBroker.h"
#include "Controller/ActionIds.h"
#include "Controller/Actions.h"
#include "Controller/ContextArea.h"
#include "Controller/ExplorerListViews.h"
#include "Controller/NavigatorArea.h"
#include "Controller/WindowController.h"
#include "Layouts/LayoutChartPdfFiles.h"
#include "Layouts/LayoutDetailsView.h"
#include "Layouts/LayoutListColumns.h"
#include "Models/ColorObjectDatabaseModel.h"
#include "Models/LayoutsModel.h"
#include "Models/LibraryRefusal.h"
#include "Models/LibrarySelectionModels.h"
#include "View/ColorObjectErrorItems.h"
#include "View/ColorObjectItemListModel.h"
#include "View/ColorObjectListColumns.h"
#include "View/ColorObjectListView.h"
#include "View/ColorObjectNameColumn.h"
#include "View/ColumnWidthRememberer.h"
#include "View/DetectSpectroDialog.h"
#include "View/LibrarySectionLists.h"
#include "View/MainWindow.h"
#include "View/NameRules.h"
#include "View/ProgressDialog.h"
#include "View/ProgressQObject.h"
#include "View/TranslatedTexts.h"
#include "View/ViewHelpers.h"
#include "Widgets/MultipleErrorsDialog.h"
#include "Widgets/PopupMenu.h"
#include "WizardParts/OverprintChartServices.h"

#include "Imported/HueMeasureShared/Layouts.h"
#include "Imported/HueMeasureUiShared/Meter.h"

#include <QAction>
#include <QIcon>
#include <QItemSelectionModel>
#include <QMessageBox>
#include <QTimer>

#include <ostream>

namespace {

LayoutsExplorerServices& services()
{
    static LayoutsExplorerServices installed;
    return installed;
}

LayoutMeasureRunner& measureRunner()
{
    static LayoutMeasureRunner installed;
    return installed;
}

LayoutModelPtr asLayout(const ColorObjectModelPtr& object) { return boost::dynamic_pointer_cast<LayoutModel>(object); }

void warn(QWidget* parent, const char* titleKey, const QString& text)
{
    QMessageBox::warning(parent, translateToQString(titleKey), text, QMessageBox::Ok);
}

// The library keeps one layout per name whatever its capitals, so a copy's
// name must be free there as well as among the listed models.
// No chart stores or shows the name, and the library holds no layout of it.
bool isFreeLayoutName(const std::string& name)
{
    return !findLayout(name) && !isLayoutNameTaken(name) && !TCMS_LayoutExists(name.c_str());
}

std::string utf8(const QVariant& text) { return text.toString().toUtf8().toStdString(); }

} // namespace

void setLayoutsExplorerServices(const LayoutsExplorerServices& installed) { services() = installed; }
const LayoutsExplorerServices& layoutsExplorerServices() { return services(); }
void setLayoutMeasureRunner(const LayoutMeasureRunner& runner) { measureRunner() = runner; }

const char* const LayoutsExplorerController::kViewTypeKey = "Layouts/ViewType";
const char* const LayoutsExplorerController::kListColumnWidthsKey = "Layouts/ListView/ColumnWidths";
const char* const LayoutsExplorerController::kGroupedListColumnWidthsKey = "Layouts/GroupedListView/ColumnWidths";

LayoutsExplorerController::LayoutsExplorerController(Controller* parent) : ListsExplorerController(parent, kViewTypeKey)
{}

LayoutsExplorerController::~LayoutsExplorerController() = default;

void LayoutsExplorerController::createActions(Actions* actions)
{
    ExplorerController::createActions(actions);
    // clang-format off
    const struct { int id; const char* icon; const char* tip; } rows[] = {
        {ActionId::NewOverprintChart,     ":/AddOverprintChartToolIcon.png",     "ADD CHART (TOOLTIP)"},
        {ActionId::MeasureOverprintChart, ":/MeasureOverprintChartToolIcon.png", "MEASURE CHART (TOOLTIP)"},
        {ActionId::SaveChartAsPdf,        ":/SaveAsPDPToolIcon.png",             "SAVE CHART AS PDF (TOOLTIP)"},
    };
    // clang-format on
    for (const auto& row : rows) {
        if (actions->action(row.id))
            continue;
        auto* action =
            new QAction(QIcon(QString::fromLatin1(row.icon)), translateToQString(ActionId::textKey(row.id)), actions);
        action->setToolTip(translateToQString(row.tip));
        action->setStatusTip(translateToQString(row.tip));
        actions->registerAction(row.id, action);
    }
}

void LayoutsExplorerController::initialize()
{
    ExplorerController::initialize();
    m_itemList.reset(new ColorObjectItemListModel);
    // The reserved layouts stay in the library (the section measuring chart
    // among them) but are never listed as overprint charts.
    m_itemList->setHiddenChildren([](const boost::shared_ptr<ColorObjectModel>& object) {
        return object && isReservedLayoutName(object->name());
    });
    ContextArea* area = contextArea();
    m_toolBar = new LayoutsToolBar(area->toolArea(), this);
    area->toolArea()->addWidget(m_toolBar);
    setToolBar(m_toolBar);

    // Both lists show the one item list.
    createLists([this](ColorObjectListQtModel& model) { model.setSourceListModel(m_itemList); });

    if (windowController()->selectedObjectAreaProvider) {
        m_selectedItemView = new LayoutSelectedItemView(windowController()->selectedObjectArea());
        setSelectedObjectView(m_selectedItemView);
    }
}

ColorObjectListView* LayoutsExplorerController::makeView(const boost::shared_ptr<ColorObjectListQtModel>& model,
                                                         bool grouped)
{
    auto name = createColorObjectNameColumnDelegate();
    name->setWidth(400);
    name->setShowStateIcons(true);
    name->setTitle(translateToQString("CHART NAME"));
    name->setIdentifier("Name");
    name->setEditable(true);
    name->setEditTriggers(4);
    name->setEditValidator(
        [this](const QModelIndex& index, const QVariant& text) { return validateLayoutName(index, text); });
    name->setDataSetter(
        [this](const QModelIndex& index, const QVariant& text) { return applyLayoutName(index, text); });

    std::vector<ColumnDelegatePtr> columns;
    if (grouped) {
        ColumnDelegatePtr group = withIdentifier(createGroupColumnDelegate(), "Spectro");
        group->setTitle(translateToQString("SPECTROPHOTOMETER"));
        group->setWidth(instrumentColumnWidth(group->width(), true));
        columns.push_back(group);
        columns.push_back(name);
    } else {
        columns.push_back(name);
        columns.push_back(withIdentifier(ColumnDelegatePtr(new LayoutSpectroColumnDelegate), "Spectro"));
    }
    columns.push_back(withIdentifier(ColumnDelegatePtr(new LayoutPagesColumnDelegate), "Pages"));
    columns.push_back(withIdentifier(ColumnDelegatePtr(new LayoutPatchesColumnDelegate), "Patches"));
    columns.push_back(withIdentifier(ColumnDelegatePtr(new LayoutDimensionsColumnDelegate), "Dimensions"));
    columns.push_back(withIdentifier(createKeywordsColumnDelegate(), "Keywords"));
    if (grouped)
        model->setItemGrouper(boost::shared_ptr<ItemGrouper>(new GroupLayoutsBySpectro));
    return makeExplorerListView(this, model,
                                grouped ? QStringLiteral("LAYOUTS EXPLORER GROUPED LIST VIEW")
                                        : QStringLiteral("LAYOUTS EXPLORER LIST VIEW"),
                                columns, grouped ? kGroupedListColumnWidthsKey : kListColumnWidthsKey, widths(grouped));
}

std::string LayoutsExplorerController::title() const { return localizeKey("OVERPRINT CHARTS"); }

void LayoutsExplorerController::attachViews()
{
    ExplorerController::attachViews();
    contextArea()->titleArea()->hide();
    clearContextContentsFactory();
    showSelectedObjectAndNavigatorAreas();
}

int LayoutsExplorerController::librarySection() const { return LayoutsSection; }

void LayoutsExplorerController::showListView() { showLayoutsView(m_listView); }
void LayoutsExplorerController::showGroupedListView() { showLayoutsView(m_groupedListView); }

// Both views show the one item list, so the layouts load once, when the
// first of them shows.
void LayoutsExplorerController::showLayoutsView(ColorObjectListView* view)
{
    if (!view)
        return;
    showExplorerListView(this, view);
    contextArea()->toolArea()->setVisible(true);
    if (m_itemList->parentModel())
        return;
    const ColorObjectDatabaseModelPtr& database = colorObjectDatabaseModel();
    if (!database)
        return;
    ProgressQObject progress(static_cast<QObject*>(nullptr));
    progress.setTitle(localizeKey("LOADING OVERPRINT CHARTS..."));
    progress.setText(localizeKey("LOADING OVERPRINT CHARTS..."));
    ProgressDialog dialog(&progress, QString(), QString(), view);
    dialog.setWindowModality(Qt::ApplicationModal);
    dialog.setProcessEvents(true);
    // The loading runs on this thread: waiting for it here first would only
    // delay it. The dialog shows when the loading, which lets events through
    // as it goes, still runs after a second.
    sigfwd::singleShot(1000, &dialog, [&dialog, &progress] {
        if (progress.value() < 100.0 && !progress.isCancelled())
            dialog.show();
    });
    m_itemList->setParentModel(database->layouts(), &progress);
}

void LayoutsExplorerController::connectActions(Actions* actions, ActionBroker* broker)
{
    ExplorerController::connectActions(actions, broker);
    using Handler = boost::function<void()>;
    const QModelIndexList rows =
        itemView() && itemView()->selectionModel() ? itemView()->selectionModel()->selectedRows(0) : QModelIndexList();
    if (overprintChartServices().createOverprintChart)
        broker->connectTriggered(actions->action(ActionId::NewOverprintChart),
                                 Handler([this] { newOverprintChart(); }));
    if (rows.size() == 1) {
        if (measureRunner())
            broker->connectTriggered(actions->action(ActionId::MeasureOverprintChart),
                                     Handler([this] { measureSelected(); }));
        const ColorObjectModelPtr layout = selectedLayout();
        if (layout && !layout->isWriteProtected()) {
            broker->connectTriggered(actions->action(ActionId::Duplicate), Handler([this] { duplicateSelected(); }));
            broker->connectTriggered(actions->action(ActionId::Rename), Handler([this] { startRename(); }));
        }
        broker->connectTriggered(actions->action(ActionId::SaveChartAsPdf), Handler([this] { saveSelectedAsPdf(); }));
    }
    if (!rows.isEmpty())
        for (const ColorObjectModelPtr& layout : selectedLayouts())
            if (!layout->isWriteProtected()) {
                broker->connectTriggered(actions->action(ActionId::Delete), Handler([this] { deleteSelected(); }));
                broker->connectTriggered(actions->action(ActionId::Export), Handler([this] { exportSelected(); }));
                break;
            }
}

void LayoutsExplorerController::fillContextMenu(PopupMenu* menu, Actions* actions, QItemSelectionModel* selection)
{
    const auto add = [&](int id) {
        if (QAction* action = actions->action(id))
            menu->addAction(action);
    };
    if (selectedLayout()) {
        add(ActionId::MeasureOverprintChart);
        add(ActionId::SaveChartAsPdf);
        menu->addSeparator();
    }
    for (const int id : {ActionId::Delete, ActionId::Rename, ActionId::Duplicate})
        add(id);
    menu->addSeparator();
    add(ActionId::Export);
    add(ActionId::Import);
    menu->addSeparator();
    ExplorerController::fillContextMenu(menu, actions, selection);
}

void LayoutsExplorerController::colorObjectDoubleClicked(boost::shared_ptr<ColorObjectModel> object)
{
    measureLayout(object);
}

ColorObjectModelPtr LayoutsExplorerController::selectedLayout() const
{
    QAbstractItemView* view = itemView();
    if (!view || !view->selectionModel())
        return ColorObjectModelPtr();
    const QModelIndexList rows = view->selectionModel()->selectedRows(0);
    return rows.size() == 1 ? colorObjectFromIndex(rows.front()) : ColorObjectModelPtr();
}

std::vector<ColorObjectModelPtr> LayoutsExplorerController::selectedLayouts() const
{
    std::vector<ColorObjectModelPtr> layouts;
    QAbstractItemView* view = itemView();
    if (!view || !view->selectionModel())
        return layouts;
    for (const QModelIndex& index : view->selectionModel()->selectedRows(0))
        if (ColorObjectModelPtr object = colorObjectFromIndex(index))
            layouts.push_back(object);
    return layouts;
}

bool LayoutsExplorerController::selectLayoutByName(const std::string& name)
{
    const LayoutModelPtr wanted = findLayout(name);
    return wanted && selectFirstRow([&](const QModelIndex& index) { return colorObjectFromIndex(index) == wanted; });
}

QWidget* LayoutsExplorerController::dialogParent() const
{
    if (QAbstractItemView* view = itemView())
        return view;
    return contextArea();
}

void LayoutsExplorerController::newOverprintChart()
{
    const OverprintChartServices& chartServices = overprintChartServices();
    if (!chartServices.createOverprintChart)
        return;
    std::string chartName;
    chartServices.createOverprintChart(contextArea(), 0, {}, chartName);
    if (!chartName.empty())
        selectLayoutByName(chartName);
}

void LayoutsExplorerController::measureSelected() { measureLayout(selectedLayout()); }

void LayoutsExplorerController::measureLayout(boost::shared_ptr<ColorObjectModel> object)
{
    QWidget* parent = dialogParent();
    if (!measureRunner() || !ensureSpectroReady(parent, 0, 0, 0))
        return;
    const LayoutModelPtr layout = asLayout(object);
    if (layout && layout->spectrophotometer() != Measure::Meter::instance()->meterName()) {
        warn(parent, "MESSAGE",
             translateToQString(
                 "THE SELECTED OVERPRINT CHART CANNOT BE MEASURED WITH THE CONNECTED SPECTROPHOTOMETER."));
        object.reset();
    }
    measureRunner()(parent, object);
}

void LayoutsExplorerController::saveSelectedAsPdf()
{
    if (const ColorObjectModelPtr layout = selectedLayout())
        saveChartAsPdf(dialogParent(), layout, {}, std::string());
}

void LayoutsExplorerController::deleteSelected()
{
    const std::vector<ColorObjectModelPtr> layouts = selectedLayouts();
    if (layouts.empty())
        return;
    QWidget* parent = dialogParent();
    const char* question = layouts.size() >= 2 ? "ARE YOU SURE YOU WANT TO DELETE THE SELECTED OVERPRINT CHARTS?"
                                               : "ARE YOU SURE YOU WANT TO DELETE THE SELECTED OVERPRINT CHART?";
    if (QMessageBox::question(parent, translateToQString("MESSAGE"), translateToQString(question),
                              QMessageBox::Yes | QMessageBox::No)
        != QMessageBox::Yes)
        return;
    std::vector<ErrorItemPtr> errors;
    for (const ColorObjectModelPtr& object : layouts) {
        if (object->isWriteProtected()) {
            errors.push_back(createColorObjectErrorItem(
                0, object, translateToQString("OVERPRINT CHART IS READ ONLY AND CANNOT BE DELETED")));
            continue;
        }
        try {
            if (const LayoutModelPtr layout = asLayout(object))
                layout->remove(false);
        } catch (const std::exception& error) {
            errors.push_back(createColorObjectErrorItem(
                1, object,
                translateToQString("ERROR DELETING OVERPRINT CHART: %1").arg(translateToQString(error.what()))));
        }
    }
    if (errors.empty())
        return;
    MultipleErrorsDialog dialog(parent);
    dialog.setWindowTitle(translateToQString("ERROR DELETING OVERPRINT CHARTS"));
    dialog.setMessage(translateToQString("THE FOLLOWING OVERPRINT CHARTS WERE NOT DELETED:"));
    dialog.addErrors(errors);
    dialog.exec();
}

void LayoutsExplorerController::duplicateSelected()
{
    QAbstractItemView* view = itemView();
    const LayoutModelPtr layout = asLayout(selectedLayout());
    if (!view || !layout)
        return;
    if (layout->isWriteProtected()) {
        warn(view, "MESSAGE", translateToQString("THIS OVERPRINT CHART IS READ-ONLY AND CANNOT BE DUPLICATED."));
        return;
    }
    const std::string newName = makeUniqueName(layout->layoutName(), {}, {}, isFreeLayoutName);
    if (newName.empty() || TCMS_LayoutCopy(layout->layoutName().c_str(), newName.c_str()) != 0) {
        warn(view, "MESSAGE", translateToQString("COULD NOT DUPLICATE OVERPRINT CHART."));
        return;
    }
    const ColorObjectDatabaseModelPtr& database = colorObjectDatabaseModel();
    const LayoutModelPtr copy = database ? database->layouts()->refreshLayout(newName) : LayoutModelPtr();
    if (!copy) {
        warn(view, "MESSAGE", translateToQString("COULD NOT DUPLICATE OVERPRINT CHART."));
        return;
    }
    copy->storeKeywordsAndCollections(layout->databaseRecord(), true);
    if (selectLayoutByName(newName))
        startRename();
}

int LayoutsExplorerController::validateLayoutName(const QModelIndex& index, const QVariant& text)
{
    const LayoutModelPtr layout = asLayout(colorObjectFromIndex(index.sibling(index.row(), 0)));
    return checkLayoutName(dialogParent(), utf8(text), false, layout ? layout->layoutName() : std::string(),
                           translateToQString("RENAME OVERPRINT CHART"));
}

bool LayoutsExplorerController::applyLayoutName(const QModelIndex& index, const QVariant& text)
{
    const LayoutModelPtr layout = asLayout(colorObjectFromIndex(index.sibling(index.row(), 0)));
    const std::string newName = utf8(text);
    if (!layout || newName == layout->layoutName())
        return false;
    try {
        layout->rename(newName);
        layout->notifyChanged();
        selectLayoutByName(newName);
        return true;
    } catch (const std::exception& error) {
        // The library's own reason says why; the model's text only that it
        // failed.
        const auto* refusal = dynamic_cast<const LibraryRefusal*>(&error);
        const std::string reason = refusal && !refusal->reason().empty() ? refusal->reason()
                                   : *error.what()                       ? std::string(error.what())
                                                                         : lastErrorText();
        warn(dialogParent(), "MESSAGE",
             translateToQString("ERROR RENAMING PROFILE: %1").arg(QString::fromUtf8(reason.c_str())));
        return false;
    }
}

void LayoutsExplorerController::exportSelected()
{
    const std::vector<ColorObjectModelPtr> layouts = selectedLayouts();
    std::vector<boost::shared_ptr<AbstractExporter>> exporters;
    const LayoutsExplorerServices& installed = services();
    for (const ColorObjectModelPtr& layout : layouts) {
        if (!layout->isComplete())
            continue;
        std::string errorText = "no exporter of overprint charts";
        boost::shared_ptr<AbstractExporter> exporter;
        if (installed.createLayoutExporter)
            exporter = installed.createLayoutExporter(layout, errorText);
        if (exporter)
            exporters.push_back(exporter);
        else
            logErrorStream() << "Error creating layoutexporter: " << errorText << std::endl;
    }
    if (exporters.size() < layouts.size())
        warn(dialogParent(), "CHROMAPLAN",
             translateToQString("SOME OF THE SELECTED OVERPRINT CHARTS CANNOT BE EXPORTED."));
    if (!exporters.empty() && installed.exportColorObjects)
        installed.exportColorObjects(windowController()->mainWindow(), exporters);
}
