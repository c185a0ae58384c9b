// The exceptions tab's menus: when each action is enabled, the action menu
// with the extra-ink columns, the context menu of the list, and the
// drop-down menus of the ink-book and type cells. The entries call the
// tab's handlers.
#pragma once

#include "Strategies/ExceptionsList.h"

#include <boost/shared_ptr.hpp>

#include <vector>

class ExceptionsSelection;
class ExceptionsWidget;
class PopupMenu;
class QAction;
class QMenu;
class QMouseEvent;
class QPoint;
class ScopedConnection;

class ExceptionsMenus
{
public:
    // The actions and menus are children of the tab.
    ExceptionsMenus(ExceptionsWidget* tab, const ExceptionsSelection& selection, ConversionActionButton* actionButton,
                    ExceptionsListView* listView, boost::shared_ptr<ConvertSpotColorsModel> convertModel,
                    boost::shared_ptr<ExceptionsListModel> listModel);
    ~ExceptionsMenus();

    // The fill functions build a menu as it is shown, the show functions
    // fill and run it.
    void updateActions();
    // Button 0 adds chosen inks, button 1 deletes the selected exceptions,
    // button 2 shows the action menu.
    void onActionButtonClicked(int index);
    void fillActionMenu();
    void showActionMenu();
    void fillContextMenu();
    void showContextMenu(const QPoint& position);
    // The drop-down menus of the ink-book and type cells; false when the
    // cell offers none.
    bool fillInkBookMenu(const QModelIndex& index);
    bool fillTypeMenu(const QModelIndex& index);
    void onCellPressed(const QModelIndex& index, QMouseEvent* event);
    void onCellReleased(const QModelIndex& index, QMouseEvent* event);

    PopupMenu* actionMenu() const { return m_actionMenu; }
    PopupMenu* contextMenu() const { return m_contextMenu; }
    PopupMenu* inkBookMenu() const { return m_inkBookMenu; }
    PopupMenu* typeMenu() const { return m_typeMenu; }
    QMenu* columnsMenu() const { return m_columnsMenu; }
    QMenu* recalculateMenu() const { return m_recalculateMenu; }
    QAction* addInkBookAction() const { return m_addInkBookAction; }
    QAction* quickRefineAction() const { return m_quickRefineAction; }
    QAction* refineAction() const { return m_refineAction; }
    QAction* exportToCsvAction() const { return m_exportToCsvAction; }
    QAction* addInkByNameAction() const { return m_addInkByNameAction; }
    QAction* addInkAction() const { return m_addInkAction; }
    QAction* deleteAction() const { return m_deleteAction; }
    QAction* assignInkAction() const { return m_assignInkAction; }
    QAction* arrangeByIndexAction() const { return m_arrangeByIndexAction; }
    QAction* recalculateAllAction() const { return m_recalculateAllAction; }
    QAction* recalculateOutputProfileAction() const { return m_recalculateOutputProfileAction; }
    QAction* recalculateSelectedAction() const { return m_recalculateSelectedAction; }
    QAction* loadConversionValuesAction() const { return m_loadConversionValuesAction; }

private:
    using Connections = std::vector<boost::shared_ptr<ScopedConnection>>;

    ExceptionsWidget* m_tab;
    const ExceptionsSelection& m_selection;
    ConversionActionButton* m_actionButton;
    ExceptionsListView* m_listView;
    boost::shared_ptr<ConvertSpotColorsModel> m_convertModel;
    boost::shared_ptr<ExceptionsListModel> m_listModel;
    PopupMenu* m_actionMenu;
    QMenu* m_columnsMenu;
    QAction* m_addInkBookAction;
    QAction* m_quickRefineAction;
    QAction* m_refineAction;
    QAction* m_exportToCsvAction;
    QAction* m_addInkByNameAction;
    QAction* m_addInkAction;
    QAction* m_deleteAction;
    QAction* m_assignInkAction;
    QAction* m_arrangeByIndexAction;
    QAction* m_recalculateAllAction;
    QAction* m_recalculateOutputProfileAction;
    QAction* m_recalculateSelectedAction;
    PopupMenu* m_contextMenu;
    QAction* m_loadConversionValuesAction;
    PopupMenu* m_inkBookMenu;
    PopupMenu* m_typeMenu;
    QMenu* m_recalculateMenu;
    Connections m_columnsMenuConnections;
    Connections m_inkBookMenuConnections;
    Connections m_typeMenuConnections;
};
