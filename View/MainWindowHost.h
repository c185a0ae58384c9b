// What a main window needs from the program around it, declared on the
// window's side so that the window knows nothing of its controller: the
// layout of its menus, handed in once, and the host it asks for actions,
// for the close test, for imports and for the program's window list.
#pragma once

#include "Widgets/ActionSource.h"

#include <QtCore/qcontainerfwd.h>

#include <boost/shared_ptr.hpp>

#include <functional>
#include <string>
#include <vector>

class QAction;
class QWidget;
class ScopedConnection;
class SearchTermModel;
class ViewTypeSelectorModel;

// One menu of the menu bar. Its title key is translated for the title and
// is the menu's object name.
struct MainWindowMenu
{
    const char* titleKey = nullptr; // null: a separator in the menu bar
    std::vector<int> ids;           // action ids in order; kMenuSeparator between groups
    bool windowList = false;        // the Window menu, rebuilt whenever the window list changes
};

struct MainWindowLayout
{
    static constexpr int kMenuSeparator = -1;

    // Actions whose shortcuts must work wherever the focus is in the window.
    std::vector<int> windowWideIds;
    std::vector<MainWindowMenu> menus;
    // The first entry of the Window menu, and the entry it ends with when
    // the instrument preferences ask for the press simulator.
    int newWindowId = kMenuSeparator;
    int pressSimulatorId = kMenuSeparator;
};

// The actions by id come through the toolkit's ActionSource, which the
// window also hands to its status-bar widgets.
class MainWindowHost : public ActionSource
{
public:
    // Whether the window may close now; the host announces the closing
    // when it may.
    virtual bool prepareClose() = 0;
    // Whether files dropped on the window are taken now.
    virtual bool acceptsDroppedFiles() const = 0;
    virtual void importFiles(const QStringList& files) = 0;

    // The program's window list, which every Window menu shows.
    virtual void addToWindowList(QWidget* window, QAction* action) = 0;
    virtual void removeFromWindowList(QWidget* window) = 0;
    // The entries by group: main windows, compare windows, tool windows.
    virtual std::vector<std::vector<QAction*>> windowListGroups() const = 0;
    // Calls onChange whenever the window list changes, until the returned
    // connection goes away; null when there is no list to follow.
    virtual boost::shared_ptr<ScopedConnection> connectWindowListChanged(std::function<void()> onChange) = 0;

    // The window's body between tool bar and status bar, made once for the
    // window (its parent); by default an empty widget.
    virtual QWidget* createCentralWidget(QWidget* window);
    // Shows or hides the warehouse inside the body.
    virtual void showWarehouseInBody(bool visible);
    // The body's left column, whose width the tool bar follows; may be null.
    virtual QWidget* navigatorAreaWidget() const;
    // The library's models behind the tool bar; null gives the window models
    // of its own that nothing else shares.
    virtual boost::shared_ptr<ViewTypeSelectorModel> viewTypeSelectorModel() const;
    virtual boost::shared_ptr<SearchTermModel> searchTermModel() const;
    // The title of the context on screen (UTF-8), appended to the window's
    // title; empty for none.
    virtual std::string currentContextTitle() const;
    // The user pressed or released the warehouse button.
    virtual void warehouseButtonToggled(bool wanted);

protected:
    ~MainWindowHost() = default;
};
