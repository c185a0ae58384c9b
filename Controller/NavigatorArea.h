// The left column of a main window: the navigator views (the library
// installs the one with its section lists) above the selected-object area,
// which shows the colour object selected in the active context, in the
// default view or in a view the context supplies.
#pragma once

#include "View/SelectedColorObjectViews.h"

#include <QWidget>

#include <boost/shared_ptr.hpp>
#include <boost/signals2/connection.hpp>

#include <vector>

class BrowserView;
class DefaultSelectedColorObjectView;
class DevicesView;
class LibraryView;
class LineSplitter;
class QScrollArea;
class QStackedWidget;
class ResizingStackedLayout;
class SelectedColorObjectArea;
class WindowController;

class NavigatorArea : public QWidget
{
    Q_OBJECT
public:
    NavigatorArea(QWidget* parent, WindowController* windowController);
    ~NavigatorArea() override;

    // Returns the view's index in the stack.
    int addView(QWidget* view);
    void setCurrentView(QWidget* view);
    QWidget* currentView() const;
    SelectedColorObjectArea* selectedObjectArea() const { return m_selectedObjectArea; }
    LineSplitter* splitter() const { return m_splitter; }
    QScrollArea* navigatorScrollArea() const { return m_navigatorScroll; }

    QSize sizeHint() const override;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    // The selected section's row stays in sight when the lists' room
    // shrinks (the selected-object area grew) or another row is chosen.
    void keepSelectedRowVisible();

    LineSplitter* m_splitter;
    QScrollArea* m_navigatorScroll;
    QStackedWidget* m_navigatorStack;
    SelectedColorObjectArea* m_selectedObjectArea;
};

class NavigatorView : public QWidget
{
    Q_OBJECT
public:
    NavigatorView(QWidget* parent, WindowController* windowController);
    ~NavigatorView() override;

    LibraryView* libraryView() const { return m_libraryView; }
    DevicesView* devicesView() const { return m_devicesView; }
    BrowserView* browserView() const { return m_browserView; }

private:
    LibraryView* m_libraryView;
    DevicesView* m_devicesView;
    BrowserView* m_browserView;
};

class SelectedColorObjectArea : public QWidget, public SelectedColorObjectViewRegistry
{
    Q_OBJECT
public:
    SelectedColorObjectArea(QWidget* parent, WindowController* windowController);
    ~SelectedColorObjectArea() override;

    // Null is ignored.
    void addView(SelectedColorObjectView* view);
    // Null makes the default view current.
    void setCurrentView(SelectedColorObjectView* view);
    SelectedColorObjectView* currentView() const { return m_currentView; }
    DefaultSelectedColorObjectView* defaultView() const { return m_defaultView; }

    // A view made with this area as parent registers itself here.
    void registerView(SelectedColorObjectView* view) override { addView(view); }

private:
    void onSelectedObjectChanged(const boost::shared_ptr<ColorObjectModel>& object);

    WindowController* m_windowController;
    DefaultSelectedColorObjectView* m_defaultView;
    SelectedColorObjectView* m_currentView;
    ResizingStackedLayout* m_viewStack;
    boost::signals2::scoped_connection m_selectionConnection;
    std::vector<boost::signals2::scoped_connection> m_editedConnections;
};
