/*
 * Runs an explorer that shows its objects as a flat or a grouped list. createLists() makes a model
 * and a view for each and adds them to the context area, with makeView() of the derived class
 * supplying the view. Renaming and row selection then work on whichever view itemView() returns,
 * and the column widths are saved and restored along with the base settings.
 */
#include "Controller/ListsExplorerController.h"

#include "Controller/ContextArea.h"
#include "Controller/ExplorerListViews.h"
#include "Models/LibrarySelectionModels.h"
#include "View/ColorObjectListView.h"
#include "View/ColumnWidthRememberer.h"

#include <QAbstractItemView>
#include <QItemSelectionModel>

ListsExplorerController::ListsExplorerController(Controller* parent, const char* viewTypeKey)
    : ExplorerController(parent, viewTypeKey)
{}

ListsExplorerController::~ListsExplorerController() = default;

// makeView() is pure virtual here, so this class's constructor cannot make the lists; a derived
// class has to call this itself.
void ListsExplorerController::createLists(const std::function<void(ColorObjectListQtModel&)>& prepare)
{
    m_listModel.reset(new ColorObjectListQtModel(0));
    if (prepare)
        prepare(*m_listModel);
    m_listView = makeView(m_listModel, false);
    contextArea()->addWidget(m_listView);
    m_groupedListModel.reset(new ColorObjectListQtModel(1));
    if (prepare)
        prepare(*m_groupedListModel);
    m_groupedListView = makeView(m_groupedListModel, true);
    contextArea()->addWidget(m_groupedListView);
}

void ListsExplorerController::saveSettings()
{
    ExplorerController::saveSettings();
    // A rememberer is null until the derived class has filled it through widths(), so settings can
    // be saved before the lists exist.
    if (m_listWidths)
        m_listWidths->save();
    if (m_groupedListWidths)
        m_groupedListWidths->save();
}

void ListsExplorerController::restoreSettings()
{
    ExplorerController::restoreSettings();
    if (m_listWidths)
        m_listWidths->restore();
    if (m_groupedListWidths)
        m_groupedListWidths->restore();
}

bool ListsExplorerController::isViewTypeSupported(ViewType type) const
{
    return type == ViewType::List || type == ViewType::GroupedList;
}

void ListsExplorerController::showListView() { showExplorerListView(this, m_listView); }

void ListsExplorerController::showGroupedListView() { showExplorerListView(this, m_groupedListView); }

void ListsExplorerController::startRename()
{
    QAbstractItemView* view = itemView();
    if (!view || !view->selectionModel())
        return;
    const QModelIndexList rows = view->selectionModel()->selectedRows(0);
    if (rows.size() != 1)
        return;
    // The name is in column 1 of the grouped list and in column 0 of the flat one. With row 4
    // selected in the grouped list, selectedRows(0) yields row 4, column 0, and the sibling at
    // column 1 is edited.
    const int column = view == m_groupedListView ? 1 : 0;
    const QModelIndex index = rows.front().sibling(rows.front().row(), column);
    view->edit(index);
}

bool ListsExplorerController::selectFirstRow(const std::function<bool(const QModelIndex&)>& matches)
{
    QAbstractItemView* view = itemView();
    QAbstractItemModel* model = view ? view->model() : nullptr;
    if (!model || !view->selectionModel())
        return false;
    for (int row = 0; row < model->rowCount(); ++row) {
        // The predicate is given the index in column 0, and only top-level rows are tried.
        const QModelIndex index = model->index(row, 0);
        if (!matches(index))
            continue;
        view->scrollTo(index);
        view->selectionModel()->select(index, QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
        // The row was selected just above, so NoUpdate moves the current index without changing
        // that selection. If no row matches, the selection stays as it was.
        view->selectionModel()->setCurrentIndex(index, QItemSelectionModel::NoUpdate);
        return true;
    }
    return false;
}
