// The top-level window of one window controller: menus built from the
// layout the controller hands in, the Window menu of all open windows, file
// drops handed to the host's import, and the close test. The window reaches
// its controller only through MainWindowHost.
#pragma once

#include "View/MainWindowHost.h"

#include <QMainWindow>
#include <QStringList>

#include <boost/shared_ptr.hpp>

class MainWindowToolBarWidget;
class QAction;
class QMenu;
class SearchTermModel;
class SearchWidget;
class StrutWidget;
class ViewTypeSelectorModel;
class QTimer;
class QToolBar;
class ScopedConnection;
class StatusBarSpectroWidget;

class MainWindow : public QMainWindow
{
    Q_OBJECT
public:
    // windowIndex counts the program's main windows from 0; it names the
    // window and numbers its title.
    MainWindow(MainWindowHost* host, int windowIndex);
    ~MainWindow() override;

    MainWindowHost* host() const { return m_host; }
    int windowIndex() const { return m_windowIndex; }
    QAction* windowAction() const { return m_windowAction; }
    QStringList pendingFiles() const { return m_pendingFiles; }

    // Once, after the host has created the actions the layout names.
    void setupActions(const MainWindowLayout& layout);
    void updateTitle();
    // Shows or hides the warehouse area of the body.
    void setWarehouseVisible(bool visible);
    bool isWarehouseVisible() const { return m_warehouseVisible; }
    // The tool bar's search field, view-type buttons and warehouse button.
    void setSearchWidgetVisible(bool visible);
    void setViewWidgetVisible(bool visible);
    void setWarehouseButtonVisible(bool visible);
    // The field explorers hand their search models to while active.
    SearchWidget* searchWidget() const;
    MainWindowToolBarWidget* toolBarWidget() const { return m_toolBarWidget; }
    StrutWidget* toolBarStrut() const { return m_toolBarStrut; }
    QToolBar* toolBar() const { return m_toolBar; }
    StatusBarSpectroWidget* spectroIndicator() const { return m_spectroIndicator; }

    QSize sizeHint() const override;

    // How long a drop waits, so that a second drop replaces the first.
    static constexpr int kDropDelayMs = 500;

protected:
    void closeEvent(QCloseEvent* event) override;
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dropEvent(QDropEvent* event) override;

private:
    void createToolBar();
    void createMenus();
    void rebuildWindowMenu();
    void onDropTimer();
    void onWarehouseButtonClicked(int index);
    void onSearchTextChanged(const QString& text);
    void onNavigatorResized();

    MainWindowHost* m_host;
    int m_windowIndex;
    MainWindowLayout m_layout;
    bool m_menusCreated = false;
    boost::shared_ptr<ScopedConnection> m_windowListConnection;
    QAction* m_windowAction = nullptr;
    QTimer* m_dropTimer = nullptr;
    QStringList m_pendingFiles;
    QMenu* m_windowMenu = nullptr;
    QToolBar* m_toolBar = nullptr;
    MainWindowToolBarWidget* m_toolBarWidget = nullptr;
    StrutWidget* m_toolBarStrut = nullptr;
    boost::shared_ptr<ViewTypeSelectorModel> m_viewTypeModel;
    boost::shared_ptr<SearchTermModel> m_searchTermModel;
    boost::shared_ptr<ScopedConnection> m_searchClearConnection;
    boost::shared_ptr<ScopedConnection> m_searchTextConnection;
    boost::shared_ptr<ScopedConnection> m_warehouseButtonConnection;
    bool m_warehouseVisible = false;
    StatusBarSpectroWidget* m_spectroIndicator = nullptr;
};
