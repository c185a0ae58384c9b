// The base of every explorer of colour objects: a context that lists the
// objects of one kind in an item view of the derived class, filters them
// through the tool bar's search field, offers its view types to the tool
// bar's view buttons and remembers the chosen one, publishes the selected
// object to the library and handles the library's keyword actions.
//
// A derived explorer:
// - passes its settings key (such as "Strategies/ViewType") to the base;
// - builds its widgets in initialize() and adds them to the context area;
// - answers isViewTypeSupported() and implements the show...View() hooks of
//   the types it supports, each of which shows the view and installs it
//   with setItemView();
// - overrides colorObjectDoubleClicked(), fillContextMenu() and the other
//   hooks as it needs, calling the base first where the base does work
//   (connectActions, attachViews, showWidgets, deactivate, saveSettings,
//   restoreSettings, fillContextMenu).
#pragma once

#include "Controller/ContextController.h"

#include <QMetaObject>
#include <QPointer>

#include <boost/shared_ptr.hpp>

#include <set>
#include <string>

class ColorObjectModel;
class ColorObjectSearchModel;
class LibraryController;
class PopupMenu;
class QAbstractItemView;
class QItemSelectionModel;
class QModelIndex;
class QPoint;
class ScopedConnection;
class SearchModel;

// List, grouped list, icon or page view (declared with the library's models).
enum class ViewType;

class ExplorerController : public ContextController
{
    Q_OBJECT
public:
    ExplorerController(Controller* parent, std::string settingsKey);
    ~ExplorerController() override;

    boost::shared_ptr<ColorObjectSearchModel> searchModel() const { return m_searchModel; }
    boost::shared_ptr<SearchModel> searchModelAsItemModel() const;
    const std::string& settingsKey() const { return m_settingsKey; }
    ViewType viewType() const { return m_viewType; }
    QAbstractItemView* itemView() const { return m_itemView; }
    PopupMenu* contextMenu() const { return m_contextMenu; }

    // Installs the view the explorer shows now; null detaches the old one
    // and clears the library's selected object.
    void setItemView(QAbstractItemView* view);
    // Makes a supported type current (else the first supported one); does
    // not switch the view.
    void setViewType(ViewType type);
    // Detaches the item view and lets the derived explorer show the type.
    void showView(ViewType type);
    // Empties the search field and focuses the item view, after objects
    // were added or imported.
    void refreshAndFocus();

    virtual bool isViewTypeSupported(ViewType type) const;
    virtual void showListView();
    virtual void showGroupedListView();
    virtual void showIconView();
    virtual void showPageView();
    virtual void colorObjectDoubleClicked(boost::shared_ptr<ColorObjectModel> object);
    virtual void selectedColorObjectChanged(const ColorObjectModel& object);
    // The row's colour object; null for a row without one.
    virtual boost::shared_ptr<ColorObjectModel> colorObjectAt(const QModelIndex& index) const;
    // The base adds the keyword actions when a selected object is catalogued.
    virtual void fillContextMenu(PopupMenu* menu, Actions* actions, QItemSelectionModel* selection);

    void connectActions(Actions* actions, ActionBroker* broker) override;
    void showWidgets() override;
    void attachViews() override;
    void focusView() override;
    void deactivate() override;
    void onPopped() override;
    void saveSettings() override;
    void restoreSettings() override;

    // The handlers of the item view, the tool bar and the library actions;
    // public so that derived explorers and tests can reach them.
    void onSelectionChanged();
    void onDoubleClicked(const QModelIndex& index);
    void onContextMenuRequested(const QPoint& position);
    // The item view's context menu at a global point: where the mouse asked
    // for it, or beside the current item when the keyboard did.
    void showContextMenuAt(const QPoint& global);
    void onViewTypeChosen(ViewType type);
    void onSelectedObjectChanged(const boost::shared_ptr<ColorObjectModel>& object);
    void onSelectedObjectModified(const ColorObjectModel& object);
    void addKeywords();
    void removeKeywords();
    void flagAsUsed();

    // The line written when no view type at all is supported.
    static const char* const kNoViewTypeMessage;

protected:
    LibraryController* library() const;
    // Shows the window's selected-object and navigator areas, where the
    // window has them.
    void showSelectedObjectAndNavigatorAreas();
    // The selected objects of column 0, rows without an object skipped.
    std::vector<boost::shared_ptr<ColorObjectModel>> selectedColorObjects() const;

private:
    void dropItemViewConnections();

    boost::shared_ptr<ColorObjectSearchModel> m_searchModel;
    std::string m_settingsKey;
    ViewType m_viewType;
    QAbstractItemView* m_itemView = nullptr;
    PopupMenu* m_contextMenu;
    bool m_clearSearch = false;
    QMetaObject::Connection m_selectionConnection;
    QMetaObject::Connection m_doubleClickConnection;
    QMetaObject::Connection m_contextMenuConnection;
    QMetaObject::Connection m_viewDestroyedConnection;
    QPointer<QObject> m_keyboardMenu; // the item view's Menu key and Shift+F10
    boost::shared_ptr<ScopedConnection> m_selectedObjectConnection;
};

// The keywords the catalogued objects that have any share; empty when none
// has keywords or they share none.
std::set<std::string> commonKeywords(const std::vector<boost::shared_ptr<ColorObjectModel>>& objects);
