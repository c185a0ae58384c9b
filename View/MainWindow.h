// The top-level window of one window controller: menus built from the
// window's action table, the Window menu of all open windows, file drops
// handed to the controller's import, and the close test.
#pragma once

#include <QMainWindow>
#include <QStringList>

#include <boost/shared_ptr.hpp>

class Actions;
class QAction;
class QMenu;
class QTimer;
class QToolBar;
class ScopedConnection;
class WindowController;

class MainWindow : public QMainWindow
{
    Q_OBJECT
public:
    explicit MainWindow(WindowController* windowController);
    ~MainWindow() override;

    WindowController* windowController() const { return m_windowController; }
    QAction* windowAction() const { return m_windowAction; }
    QStringList pendingFiles() const { return m_pendingFiles; }

    // Once, after the controller tree has created its actions.
    void setupActions(Actions* actions);
    void updateTitle();
    void setWarehouseVisible(bool visible);
    bool isWarehouseVisible() const { return m_warehouseVisible; }

    QSize sizeHint() const override;

    // How long a drop waits, so that a second drop replaces the first.
    static constexpr int kDropDelayMs = 500;

protected:
    void closeEvent(QCloseEvent* event) override;
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dropEvent(QDropEvent* event) override;

private:
    void createToolBar();
    void createMenus(Actions* actions);
    void rebuildWindowMenu();
    void onDropTimer();

    WindowController* m_windowController;
    bool m_menusCreated = false;
    boost::shared_ptr<ScopedConnection> m_applicationConnection;
    QAction* m_windowAction = nullptr;
    QTimer* m_dropTimer = nullptr;
    QStringList m_pendingFiles;
    QMenu* m_fileMenu = nullptr;
    QMenu* m_editMenu = nullptr;
    QMenu* m_keywordsMenu = nullptr;
    QMenu* m_windowMenu = nullptr;
    QMenu* m_helpMenu = nullptr;
    QToolBar* m_toolBar = nullptr;
    Actions* m_actions = nullptr;
    bool m_warehouseVisible = false;
};
